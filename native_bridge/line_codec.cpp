/*
 * Writes requests as single JSON lines and turns the bytes that come back into response data.
 * LineBuffer cuts the incoming stream: append and finish queue items, and take hands them out in
 * order. decode_line parses a line's bytes, and interpret_response checks the id before it looks
 * at ok. Bad values leave as exceptions, while an overlong line is an item of its own kind.
 */
#include "line_codec.hpp"

#include "failures.hpp"

#include <string>

namespace veltrano {

namespace {

// Overflow reports count towards this too; the end of the stream is a flag and needs no place in
// the queue.
constexpr std::size_t kMaxQueuedLines = 2;

}  // namespace

std::string encode_args(const std::optional<Json>& args) {
    if (!args || args->is_null()) return "{}";
    if (!args->is_object()) throw BridgeWrongType("arguments must be a JSON object");
    try {
        // Indent -1 keeps the text free of raw newlines, which would split the request line; the
        // strict handler throws on invalid UTF-8 instead of replacing it.
        return args->dump(-1, ' ', false, Json::error_handler_t::strict);
    } catch (const Json::exception& e) {
        throw BridgeWrongType(e.what());
    }
}

QByteArray request_line(std::int64_t id, std::string_view operation, std::string_view args_text) {
    // The operation name comes from the fixed set, so it never needs escaping.
    QByteArray line;
    // The fixed parts take 24 bytes, leaving 8 for the id; a longer id only makes the array grow.
    line.reserve(static_cast<qsizetype>(32 + operation.size() + args_text.size()));
    line.append("{\"id\":").append(QByteArray::number(static_cast<qlonglong>(id)));
    line.append(",\"op\":\"").append(operation.data(), static_cast<qsizetype>(operation.size()));
    // Inserted as it stands, so it must already be JSON without a raw newline, as encode_args
    // returns it.
    line.append("\",\"args\":").append(args_text.data(), static_cast<qsizetype>(args_text.size()));
    line.append("}\n");
    return line;
}

QByteArray quit_line(std::int64_t id) {
    return QByteArray("{\"id\": ") + QByteArray::number(static_cast<qlonglong>(id)) +
           QByteArray(", \"op\": \"quit\", \"args\": {}}\n");
}

Json decode_line(std::string_view line) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (line.starts_with(kMark)) line.remove_prefix(kMark.size());
    // A second mark is not JSON: the reader refuses any non-ASCII byte outside a string.
    return read_json(line, kMaxNestingDepth);
}

Json interpret_response(Json response, std::int64_t id) {
    if (!response.is_object()) throw BridgeUnavailable(texts::bad_form);
    const Json& got = field(response, "id");
    bool same_id = false;
    if (got.is_number_integer()) same_id = got.get<std::int64_t>() == id;
    else if (got.is_number_unsigned()) same_id = id >= 0 && got.get<std::uint64_t>() == static_cast<std::uint64_t>(id);
    else if (got.is_number_float()) same_id = got.get<double>() == static_cast<double>(id);
    // A string "4" does not match request 4, but 4.0 does, through the float branch.
    if (!same_id) throw BridgeUnavailable(texts::bad_form);

    if (!is_true(field(response, "ok"))) {
        std::string text = texts::refused;
        // A missing member reads as null, so a null error is no reason either.
        const Json& error = field(response, "error");
        // A message wins over a code; an object with neither set keeps the general text.
        if (!error.is_null()) {
            if (error.is_object()) {
                if (is_set(field(error, "message"))) text = display_text(field(error, "message"));
                else if (is_set(field(error, "code"))) text = display_text(field(error, "code"));
            } else {
                text = display_text(error);
            }
        }
        throw BridgeRejected(truncate_code_points(text, 240));
    }

    auto data = response.find("data");
    if (data == response.end()) return Json::object();
    // Moved, not copied: a large answer would otherwise cost as much again as parsing it.
    if (data->is_object()) return std::move(*data);
    // The caller gets an object in every case: data of 7 becomes {"value": 7}, and an explicit
    // null becomes {"value": null}.
    Json wrapped = Json::object();
    wrapped["value"] = std::move(*data);
    return wrapped;
}

void LineBuffer::append(std::string_view bytes) {
    while (!bytes.empty()) {
        const auto newline = bytes.find('\n');
        if (discarding_) {
            if (newline == std::string_view::npos) return;
            bytes.remove_prefix(newline + 1);
            discarding_ = false;
            continue;
        }
        // The newline counts: with a bound of 10, nine bytes and a newline fit, ten and a newline
        // overflow.
        const std::size_t segment = newline == std::string_view::npos ? bytes.size() : newline + 1;
        if (static_cast<std::size_t>(partial_.size()) + segment > max_) {
            partial_.clear();
            partial_.squeeze();
            push(Item{Kind::overflow, {}});
            // Only when the newline has yet to come; if it is in this chunk, discarding on would
            // swallow the next line.
            discarding_ = newline == std::string_view::npos;
            bytes.remove_prefix(segment);
            continue;
        }
        partial_.append(bytes.data(), static_cast<qsizetype>(segment));
        bytes.remove_prefix(segment);
        if (newline != std::string_view::npos) {
            push(Item{Kind::line, std::move(partial_)});
            partial_ = QByteArray();
        }
    }
}

void LineBuffer::finish() {
    if (ended_) return;
    // While discarding, partial_ is empty, so the tail of an overlong line never comes out as a
    // line.
    if (!partial_.isEmpty()) push(Item{Kind::line, std::move(partial_)});
    partial_ = QByteArray();
    discarding_ = false;
    ended_ = true;
}

void LineBuffer::push(Item item) {
    if (items_.size() >= kMaxQueuedLines) return;
    items_.push_back(std::move(item));
}

std::optional<LineBuffer::Item> LineBuffer::take() {
    if (!items_.empty()) {
        Item item = std::move(items_.front());
        items_.pop_front();
        return item;
    }
    // The end is not used up: each later call returns it again.
    if (ended_) return Item{Kind::end, {}};
    return std::nullopt;
}

bool LineBuffer::discard() {
    // Read before clearing; ended_ stays as it is, so take still reports the end afterwards.
    const bool held = !items_.empty() || !partial_.isEmpty() || discarding_;
    items_.clear();
    // The rest of a line already begun belongs to it and goes too.
    if (!partial_.isEmpty()) discarding_ = true;
    partial_.clear();
    return held;
}

std::size_t LineBuffer::held_bytes() const {
    std::size_t total = static_cast<std::size_t>(partial_.size());
    for (const auto& item : items_) total += static_cast<std::size_t>(item.bytes.size());
    return total;
}

}  // namespace veltrano
