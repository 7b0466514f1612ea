#pragma once
// What the views are given to test them as the pure functions they are: intents that only note
// what was asked, the three input models they point at, and a few readable starting states.

#include "controller/client_state.hpp"
#include "controller/intents.hpp"
#include "ui/controls.hpp"

#include <string>
#include <utility>
#include <vector>

namespace veltrano::testing {

// Intents whose handlers record the intent's name and its argument, e.g. "switch_to(2)",
// "select_game(C:/A)", "toggle_auto(true)", "sign_in()". They hold pointers into themselves: one
// per test, never copied.
class RecordingIntents {
public:
    RecordingIntents() {
        intents_.switch_to = [this](int tab) { note("switch_to", std::to_string(tab)); };
        intents_.select_game = [this](std::string path) { note("select_game", std::move(path)); };
        intents_.toggle_auto = [this](bool on) { note("toggle_auto", on ? "true" : "false"); };
        for (auto [handler, name] : std::vector<std::pair<std::function<void()> Intents::*, const char*>>{
                 {&Intents::refresh_account, "refresh_account"},
                 {&Intents::sign_in, "sign_in"},
                 {&Intents::sign_out, "sign_out"},
                 {&Intents::open_portal, "open_portal"},
                 {&Intents::discover_games, "discover_games"},
                 {&Intents::check_latest, "check_latest"},
                 {&Intents::check_previous, "check_previous"},
                 {&Intents::apply_patch, "apply_patch"},
                 {&Intents::apply_downgrade, "apply_downgrade"},
                 {&Intents::refresh_settings, "refresh_settings"},
                 {&Intents::check_client, "check_client"},
                 {&Intents::apply_client_update, "apply_client_update"},
                 {&Intents::restart_client_update, "restart_client_update"}}) {
            intents_.*handler = [this, name = std::string(name)] { note(name, ""); };
        }
        intents_.identity = &identity;
        intents_.password = &password;
        intents_.remember = &remember;
    }
    RecordingIntents(const RecordingIntents&) = delete;
    RecordingIntents& operator=(const RecordingIntents&) = delete;

    operator const Intents&() const { return intents_; }

    // What was asked since the last call, in order; forgets it.
    std::vector<std::string> take() { return std::exchange(asked_, {}); }

    ui::TextField identity;
    ui::TextField password{true};
    ui::Checkbox remember;

private:
    void note(const std::string& name, const std::string& argument) { asked_.push_back(name + "(" + argument + ")"); }

    Intents intents_;
    std::vector<std::string> asked_;
};

// What the `status` answer said.
inline AccountStatus account_status(bool authorized, Shown identity = {}, Shown line = {}) {
    AccountStatus status;
    status.authorized = authorized;
    status.identity = std::move(identity);
    status.status = std::move(line);
    return status;
}

// The window on Windows with a backend, wide, before any answer.
inline ClientState with_backend() {
    ClientState s;
    s.platform = Platform::windows;
    s.bridge_available = true;
    return s;
}

// The window without a backend on `platform`.
inline ClientState without_backend(Platform platform = Platform::windows) {
    ClientState s;
    s.platform = platform;
    return s;
}

// Signed in as "pilot" with 2.1 installed, a newest (2.2) and a previous (2.1) release known and an
// installation chosen: everything in place for a patch and a rollback.
inline ClientState ready() {
    ClientState s = with_backend();
    s.status = account_status(true, "pilot");
    s.settings.installed_version = "2.1";
    s.latest = Release{Flag::yes, "2.2"};
    s.previous = Release{Flag::yes, "2.1"};
    s.games = {{"Tacticool", "C:/Games/Tacticool"}};
    s.selected_game = "C:/Games/Tacticool";
    return s;
}

// `s` showing screen `tab`.
inline ClientState on_screen(ClientState s, int tab) {
    s.active_tab = tab;
    return s;
}

}  // namespace veltrano::testing
