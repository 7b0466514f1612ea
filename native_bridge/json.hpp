#pragma once
// The one JSON value type of the client and the few rules every layer applies to it.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace veltrano {

// Keys keep their insertion order: request arguments go out in the order callers wrote them.
using Json = nlohmann::ordered_json;

// The member `key` of an object; null for a missing key or a value that is not an object.
const Json& field(const Json& object, std::string_view key);

// Whether `object` is an object holding `key` at all (whatever its value).
bool has_key(const Json& object, std::string_view key);

// null, false, 0, "", [] and {} are not set; every other value is.
bool is_set(const Json& value);

// Exactly the JSON boolean true / false: a number or a text is neither.
bool is_true(const Json& value);
bool is_false(const Json& value);

// How a value reads on screen: a text unchanged, a number by its digits, anything else as compact JSON.
std::string display_text(const Json& value);

// The first `max_code_points` characters of a UTF-8 text, never splitting a character.
std::string truncate_code_points(std::string_view text, std::size_t max_code_points);

// Number of Unicode code points in a UTF-8 text.
std::size_t count_code_points(std::string_view text);

}  // namespace veltrano
