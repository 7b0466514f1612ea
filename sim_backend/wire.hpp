#pragma once
// The stand-in backend's side of the JSON lines: raw reads from standard input, raw writes to
// standard output. Synchronous on purpose: the backend serves one request at a time.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace sim {

using Json = nlohmann::ordered_json;

// Puts standard input and output in binary mode where the platform distinguishes it.
void init_binary_io();

// The next line from standard input with its newline; nothing at the end of input.
std::optional<std::string> read_line();

// Writes bytes to standard output and flushes them.
void write_raw(std::string_view bytes);

// Writes one compact JSON line.
void write_json_line(const Json& value);

// Blocks for `ms` milliseconds.
void sleep_ms(long long ms);

}  // namespace sim
