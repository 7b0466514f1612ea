/*
 * Lookups, truth tests and display text for parsed JSON, plus UTF-8 helpers that work by code
 * point. A failed lookup yields a shared null instead of throwing, so its result can go straight
 * into the tests. The UTF-8 helpers count every byte that is not a continuation byte and do not
 * validate the text.
 */
#include "json.hpp"

namespace veltrano {

namespace {
// field() returns references to this, so it must outlive every call.
const Json kNull;

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
}  // namespace

// A found member is returned by reference into `object`, so the result must not outlive it.
const Json& field(const Json& object, std::string_view key) {
    if (!object.is_object()) return kNull;
    auto it = object.find(key);
    return it == object.end() ? kNull : *it;
}

bool has_key(const Json& object, std::string_view key) {
    return object.is_object() && object.find(key) != object.end();
}

bool is_set(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        return false;
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::number_integer:
        return value.get<std::int64_t>() != 0;
    case Json::value_t::number_unsigned:
        return value.get<std::uint64_t>() != 0;
    case Json::value_t::number_float:
        // -0.0 equals 0.0 and so is not set.
        return value.get<double>() != 0.0;
    case Json::value_t::string:
        return !value.get_ref<const std::string&>().empty();
    case Json::value_t::array:
    case Json::value_t::object:
    case Json::value_t::binary:
        return !value.empty();
    }
    return false;
}

bool is_true(const Json& value) { return value.is_boolean() && value.get<bool>(); }

bool is_false(const Json& value) { return value.is_boolean() && !value.get<bool>(); }

// Invalid UTF-8 inside a dumped value is replaced; without that handler dump() would throw.
std::string display_text(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    // Numbers by their digits; other kinds as compact JSON, which at least shows what was sent.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string truncate_code_points(std::string_view text, std::size_t max_code_points) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (is_continuation(static_cast<unsigned char>(text[i]))) continue;
        // Cuts where the first character past the limit starts: "é1" with a limit of 1 stops at
        // byte 2, keeping both bytes of "é".
        if (count == max_code_points) return std::string(text.substr(0, i));
        ++count;
    }
    return std::string(text);
}

std::size_t count_code_points(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char byte : text) count += is_continuation(byte) ? 0 : 1;
    return count;
}

}  // namespace veltrano
