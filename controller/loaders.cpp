#include "controller/veltrano_ui.hpp"
#include "ui/shown_text.hpp"

#include <QString>

#include <algorithm>

namespace veltrano {

namespace {

bool only_blanks(const std::string& text) { return QString::fromStdString(text).trimmed().isEmpty(); }

}  // namespace

QCoro::Task<> VeltranoUI::bootstrap() {
    if (!state.bridge_available) co_return;
    // Strictly one after the other; each step handles its own failure and the next one runs.
    co_await refresh_account();
    co_await refresh_settings();
    co_await discover_games();
    co_await check_latest();
}

QCoro::Task<> VeltranoUI::refresh_account() {
    auto data = co_await _execute("status");
    if (!data) co_return;
    state.status = read_status(*data);
    // Never replaces what the user typed, and never unticks the box. The name goes in byte for byte;
    // the field itself names any character that would hide or reorder what it shows.
    const std::string& remembered = state.status.remembered_identity;
    if (!remembered.empty() && only_blanks(identity.text())) {
        identity.set_text(state.status.remembered_identity);
        remember.set_checked(true);
    }
    changed();
}

QCoro::Task<> VeltranoUI::refresh_settings() {
    auto data = co_await _execute("settings");
    if (!data) co_return;
    state.settings = read_settings(*data);
    state.settings_for = state.selected_game;
    changed();
}

QCoro::Task<> VeltranoUI::discover_games() {
    auto data = co_await _execute("discover");
    if (!data) co_return;
    state.games = read_games(*data);
    const bool still_there = std::any_of(state.games.begin(), state.games.end(),
                                         [this](const GameEntry& entry) { return entry.path == state.selected_game; });
    if (!still_there) state.selected_game = state.games.empty() ? std::string() : state.games.front().path;
    state.patch_armed = false;
    changed();
}

void VeltranoUI::select_game(std::optional<std::string> path) {
    const bool known = path && std::any_of(state.games.begin(), state.games.end(),
                                           [&](const GameEntry& entry) { return entry.path == *path; });
    state.selected_game = known ? *path : std::string();
    state.patch_armed = false;
    changed();
}

}  // namespace veltrano
