#pragma once
// A strict reader for one JSON value (RFC 8259), built for large response lines.

#include "json.hpp"

#include <stdexcept>
#include <string_view>

namespace veltrano {

// A text that is not exactly one JSON value: bad syntax, not UTF-8, a NUL byte, nesting too deep.
class LineDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads `text` as exactly one JSON value with optional space, tab, CR and LF around it. Arrays and
// objects may nest `max_depth` deep. Numbers come out as nlohmann types them: a negative integer
// that fits int64 as number_integer, a non-negative one that fits uint64 as number_unsigned, any
// other as number_float. A repeated key keeps its first place and takes the last value.
// Throws LineDecodeError.
Json read_json(std::string_view text, int max_depth);

}  // namespace veltrano
