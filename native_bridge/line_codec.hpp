#pragma once
// The bytes on the wire: request and quit lines out, bounded response lines in.

#include "json.hpp"
#include "json_reader.hpp"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace veltrano {

// A response line may hold this many bytes, counting a leading byte-order mark and the newline.
inline constexpr std::size_t kMaxLineBytes = 1'048'576;

// Deeper nesting than this is refused while parsing: copying, printing and freeing a JSON
// value recurse, and a hostile line could otherwise exhaust the stack.
inline constexpr int kMaxNestingDepth = 512;

// Arguments that cannot be written as JSON (not an object, or a text that is not UTF-8).
class BridgeWrongType : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The compact text of a request's arguments; an absent argument object is an empty one.
std::string encode_args(const std::optional<Json>& args);

// One compact request line, keys in the order id, op, args, ended by "\n".
QByteArray request_line(std::int64_t id, std::string_view operation, std::string_view args_text);

// The quit line in the writer's default form: `{"id": 4, "op": "quit", "args": {}}` and "\n".
QByteArray quit_line(std::int64_t id);

// Decodes one line as one JSON value: drops one leading byte-order mark, then checks and parses.
// Surrounding white space (a "\r" before the newline included) is allowed. Throws LineDecodeError.
Json decode_line(std::string_view line);

// The data of a decoded response to request `id`. Throws BridgeUnavailable for a value that is not
// an object or carries another id, BridgeRejected (at most 240 characters) when `ok` is not true.
Json interpret_response(Json response, std::int64_t id);

// Splits a byte stream into lines, holding at most one line's bound of a partial line. A line over
// the bound is reported once as an overflow and its remaining bytes are dropped up to its newline.
// Only a few complete lines are kept unread: the protocol has one answer per request, so lines
// piling up beyond that are strays and are dropped.
class LineBuffer {
public:
    enum class Kind { line, overflow, end };
    struct Item {
        Kind kind;
        QByteArray bytes;  // the line with its newline, if it had one
    };

    explicit LineBuffer(std::size_t max_line_bytes = kMaxLineBytes) : max_(max_line_bytes) {}

    void append(std::string_view bytes);
    // The stream ended: a partial last line becomes a line, then the end is reported.
    void finish();

    // The next item, or nothing while the current line is still incomplete.
    std::optional<Item> take();

    bool has_item() const { return !items_.empty() || ended_; }
    // The stream has ended (its last items may still be unread).
    bool ended() const { return ended_; }

    // Drops every unread item and a partial line; true when there was anything, the bare end of the
    // stream aside. The rest of a line begun before is dropped too, up to its newline.
    bool discard();
    std::size_t held_bytes() const;

private:
    void push(Item item);

    std::size_t max_;
    QByteArray partial_;
    std::deque<Item> items_;
    bool discarding_ = false;
    bool ended_ = false;
};

}  // namespace veltrano
