#include "controller/game_entries.hpp"

namespace veltrano {

std::vector<GameEntry> game_entries_from(const Json& data) {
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
