#pragma once
// The client state: everything the window shows, as a plain value. The controller is its only
// writer; views read it. Each backend answer the client reads is decoded once, when it arrives,
// into the typed record below that the rules and the views read.

#include "native_bridge/json.hpp"
#include "native_bridge/platform.hpp"

#include <optional>
#include <string>
#include <vector>

namespace veltrano {

// A flag of a backend answer as the rules read it: exactly true, exactly false, another value that
// counts as set (1, "yes"), or not set at all (missing, null, 0, "").
enum class Flag { unset, yes, no, other };

inline bool is_set(Flag flag) { return flag == Flag::yes || flag == Flag::other; }

// The display text of a field that is set; nothing when it is not.
using Shown = std::optional<std::string>;

// The `status` answer.
struct AccountStatus {
    bool authorized = false;          // `authorized` when the answer has that key, else `is_authorized`
    Shown identity;
    Shown status;                     // the backend's own status line
    std::string remembered_identity;  // a text the backend remembered; empty when none
    bool operator==(const AccountStatus&) const = default;
};

// The `settings` answer.
struct Settings {
    Shown installed_version;
    bool auto_update = false;
    bool operator==(const Settings&) const = default;
};

// The answer of `latest` or `previous`: a signed release of the game patch.
struct Release {
    Flag available = Flag::unset;
    Shown version;  // `version` when set, else `latest_version`
    // The service has this release and says which.
    bool known() const { return available == Flag::yes && version.has_value(); }
    bool operator==(const Release&) const = default;
};

// The `client-latest` answer: the newest signed client and the running one.
struct ClientRelease {
    Flag available = Flag::unset;
    Shown version;
    Shown current;
    // The check names the client up to date only when `version` is a text equal to the current
    // text; the update refuses when `version` and `current` hold the same JSON value.
    bool version_is_text = false;
    bool version_equals_current = false;
    bool operator==(const ClientRelease&) const = default;
};

// The answer of `patch` or `downgrade`: the game patch it installed.
struct InstalledPatch {
    Shown version;  // unset when the backend does not say: the result line then names the checked release
    bool operator==(const InstalledPatch&) const = default;
};

// The `client-update` answer: whether the new client was downloaded, verified and staged.
struct StagedClientUpdate {
    bool staged = false;
    Shown version;  // unset when the backend does not say: the checked version is the one shown
    bool operator==(const StagedClientUpdate&) const = default;
};

// The `client-restart` answer: whether the backend restarts to install the staged client.
struct ClientRestart {
    bool restarting = false;
    bool operator==(const ClientRestart&) const = default;
};

// One found installation of the game; `path` is its identity and never empty.
struct GameEntry {
    std::string name;
    std::string path;
    bool operator==(const GameEntry&) const = default;
};

struct ClientState {
    // Fixed for the life of the window.
    Platform platform = Platform::other;
    bool bridge_available = false;

    bool mobile = false;
    int viewport_height = 720;
    int active_tab = 0;
    AccountStatus status;
    Settings settings;
    // The installation chosen when `settings` was read; empty when none was.
    std::string settings_for;
    Release latest;
    Release previous;
    std::vector<GameEntry> games;
    std::string selected_game;
    std::string notice;
    bool notice_error = false;
    bool busy = false;
    bool patch_armed = false;
    bool downgrade_armed = false;
    bool patch_running = false;
    bool downgrade_running = false;
    std::string last_patch_result;
    bool last_patch_ok = false;
    // The installation the last patch or rollback was for.
    std::string last_patch_for;
    ClientRelease client_latest;
    bool client_armed = false;
    bool client_running = false;
    std::string client_staged;
    std::string last_client_result;
    bool last_client_ok = false;
    // The window is closing: it waits for the request in flight, and nothing new may start.
    bool closing = false;
};

// The device counts as signed in.
inline bool linked(const ClientState& state) { return state.bridge_available && state.status.authorized; }

// Whether a backend action may start now.
inline bool can_ask(const ClientState& state) { return state.bridge_available && !state.busy && !state.closing; }

// The installed version as known for the chosen installation: none when it was read while another
// one was chosen.
inline Shown installed_here(const ClientState& state) {
    if (!state.settings_for.empty() && state.settings_for != state.selected_game) return std::nullopt;
    return state.settings.installed_version;
}

// Whether the installed version is the newest one: both known and the same.
inline bool up_to_date(const Shown& installed, const Shown& newest) {
    return installed && newest && *installed == *newest;
}

// Reading the answers.
AccountStatus read_status(const Json& data);
Settings read_settings(const Json& data);
Release read_release(const Json& data);
ClientRelease read_client_release(const Json& data);
InstalledPatch read_installed_patch(const Json& data);
StagedClientUpdate read_staged_client_update(const Json& data);
ClientRestart read_client_restart(const Json& data);
// The installations in a `discover` answer, in its order, duplicates kept. Malformed elements are
// skipped one by one; a list of the wrong kind gives no entries.
std::vector<GameEntry> read_games(const Json& data);

// The notice and hint that send the user to the account screen before patching.
inline constexpr const char* SIGN_IN_FIRST = "계정 센터에서 먼저 로그인하세요.";
// What a failure line says when the backend gave no reason.
inline constexpr const char* CHECK_ENGINE_RESPONSE = "네이티브 엔진 응답을 확인하세요.";

}  // namespace veltrano
