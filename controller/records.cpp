// Decoding the backend's answers into the records of client_state.hpp, once, where they arrive.

#include "controller/client_state.hpp"

namespace veltrano {

namespace {

Flag flag_of(const Json& value) {
    if (is_true(value)) return Flag::yes;
    if (is_false(value)) return Flag::no;
    return is_set(value) ? Flag::other : Flag::unset;
}

Shown shown(const Json& value) { return is_set(value) ? Shown(display_text(value)) : std::nullopt; }

}  // namespace

AccountStatus read_status(const Json& data) {
    AccountStatus status;
    // A present `authorized` decides, whatever its value; `is_authorized` only counts without it.
    status.authorized = is_set(has_key(data, "authorized") ? field(data, "authorized") : field(data, "is_authorized"));
    status.identity = shown(field(data, "identity"));
    status.status = shown(field(data, "status"));
    const Json& remembered = field(data, "remembered_identity");
    if (remembered.is_string()) status.remembered_identity = remembered.get<std::string>();
    return status;
}

Settings read_settings(const Json& data) {
    return Settings{shown(field(data, "installed_version")), is_set(field(data, "auto_update"))};
}

Release read_release(const Json& data) {
    const Json& version = field(data, "version");
    return Release{flag_of(field(data, "available")), shown(is_set(version) ? version : field(data, "latest_version"))};
}

ClientRelease read_client_release(const Json& data) {
    const Json& version = field(data, "version");
    ClientRelease release;
    release.available = flag_of(field(data, "available"));
    release.version = shown(version);
    release.current = shown(field(data, "current"));
    release.version_is_text = version.is_string();
    // Compared as JSON values; an absent `current` never equals a set version.
    release.version_equals_current = has_key(data, "current") && version == field(data, "current");
    return release;
}

InstalledPatch read_installed_patch(const Json& data) { return InstalledPatch{shown(field(data, "version"))}; }

StagedClientUpdate read_staged_client_update(const Json& data) {
    return StagedClientUpdate{is_set(field(data, "staged")), shown(field(data, "version"))};
}

ClientRestart read_client_restart(const Json& data) { return ClientRestart{is_set(field(data, "restarting"))}; }

std::vector<GameEntry> read_games(const Json& data) {
    // `locations` counts only when the key `games` is absent, whatever `games` holds.
    const Json& raw = has_key(data, "games") ? field(data, "games") : field(data, "locations");
    std::vector<GameEntry> entries;
    if (!raw.is_array()) return entries;
    for (const Json& element : raw) {
        Json object;
        if (element.is_string()) {
            object = Json::object();
            object["path"] = element;
        } else if (element.is_object()) {
            object = element;
        } else {
            continue;
        }
        const Json* path = nullptr;
        for (const char* key : {"path", "directory", "game_path"}) {
            if (is_set(field(object, key))) {
                path = &field(object, key);
                break;
            }
        }
        // The first set field decides; a later one is not consulted when it is not a text.
        if (!path || !path->is_string()) continue;
        const Json& name = field(object, "name");
        entries.push_back(GameEntry{is_set(name) ? display_text(name) : std::string("Tacticool"), path->get<std::string>()});
    }
    return entries;
}

}  // namespace veltrano
