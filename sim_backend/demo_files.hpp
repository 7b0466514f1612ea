#pragma once
// Small whole-file reads and writes for the demo's state folder. Writes go through a temporary
// file and a rename, so a killed backend never leaves half a file behind.

#include "wire.hpp"

#include <QString>

#include <optional>
#include <string>

namespace sim {

std::optional<std::string> read_file(const QString& path);
std::optional<Json> read_json_file(const QString& path);

// Creates the parent folders as needed; false when anything fails.
bool write_file(const QString& path, const std::string& bytes);
bool write_json_file(const QString& path, const Json& value);

}  // namespace sim
