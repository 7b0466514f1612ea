/*
 * Translates between DemoState and the JSON in the state file. Loading tolerates missing or
 * mistyped values by falling back to empty or false, and enforces that an identity is present
 * exactly when the state is authorized. Saving rewrites the whole file.
 */
#include "demo_state.hpp"

#include "demo_files.hpp"

namespace sim {

namespace {

const QString kStateFile = QStringLiteral("state.json");

std::string text_of(const Json& json, const char* key) {
    return json.contains(key) && json[key].is_string() ? json[key].get<std::string>() : std::string();
}

bool flag_of(const Json& json, const char* key) {
    return json.contains(key) && json[key].is_boolean() && json[key].get<bool>();
}

// Empty texts are left out of the file, and text_of reads a missing key back as empty, so the
// round trip loses nothing.
void put_text(Json& json, const char* key, const std::string& value) {
    if (!value.empty()) json[key] = value;
}

}  // namespace

DemoState load_state(const QDir& state_dir) {
    DemoState state;
    const auto json = read_json_file(state_dir.filePath(kStateFile));
    if (!json || !json->is_object()) return state;
    state.identity = text_of(*json, "identity");
    // {"authorized": true} without an identity loads as signed out, and the next line drops an
    // identity that has no authorization.
    state.authorized = flag_of(*json, "authorized") && !state.identity.empty();
    if (!state.authorized) state.identity.clear();
    state.remembered_identity = text_of(*json, "remembered_identity");
    state.auto_update = flag_of(*json, "auto_update");
    state.installed_version = text_of(*json, "installed_version");
    state.staged_client_version = text_of(*json, "staged_client_version");
    return state;
}

// The file is built from the struct alone, so callers load first and change fields; keys the
// struct does not know are dropped.
bool save_state(const QDir& state_dir, const DemoState& state) {
    Json json = Json::object();
    json["authorized"] = state.authorized;
    put_text(json, "identity", state.identity);
    put_text(json, "remembered_identity", state.remembered_identity);
    json["auto_update"] = state.auto_update;
    put_text(json, "installed_version", state.installed_version);
    put_text(json, "staged_client_version", state.staged_client_version);
    return write_json_file(state_dir.filePath(kStateFile), json);
}

}  // namespace sim
