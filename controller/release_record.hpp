#pragma once
// Reading a release record (the answer of `latest` or `previous`).

#include "native_bridge/json.hpp"

namespace veltrano {

// Whether `version` or `latest_version` is set.
inline bool has_release_version(const Json& record) {
    return is_set(field(record, "version")) || is_set(field(record, "latest_version"));
}

// The display text of `version` when set, else of `latest_version`.
inline std::string release_version(const Json& record) {
    const Json& version = field(record, "version");
    return display_text(is_set(version) ? version : field(record, "latest_version"));
}

}  // namespace veltrano
