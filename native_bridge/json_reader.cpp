#include "json_reader.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace veltrano {

namespace {

// The ordered map is a vector underneath; appending to it directly skips its linear key search.
using Members = Json::object_t::Container;

// Finds a key among an object's members. Small objects are searched in place; larger ones get a
// hash index, so an object with 100,000 keys costs no more per key than a small one.
class KeyIndex {
public:
    // The position of `key`, or members.size() (recorded as the key's place) when it is new.
    std::size_t find_or_add(const Members& members, std::string_view key) {
        constexpr std::size_t kLinearLimit = 16;
        if (members.size() < kLinearLimit) {
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (members[i].first == key) return i;
            }
            return members.size();
        }
        if ((members.size() + 1) * 2 > slots_.size()) rebuild(members);
        const std::uint64_t hash = std::hash<std::string_view>{}(key);
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.place == 0) {
                slot = Slot{tag, static_cast<std::uint32_t>(members.size() + 1)};
                return members.size();
            }
            if (slot.tag == tag && members[slot.place - 1].first == key) return slot.place - 1;
        }
    }

private:
    struct Slot {
        std::uint32_t tag;    // high bits of the hash, to skip most string comparisons
        std::uint32_t place;  // position + 1; 0 marks a free slot
    };

    void rebuild(const Members& members) {
        if (members.size() >= std::numeric_limits<std::uint32_t>::max() / 4) throw LineDecodeError("object too large");
        std::size_t size = 64;
        while (size < members.size() * 4) size *= 2;
        slots_.assign(size, Slot{0, 0});
        const std::size_t mask = size - 1;
        for (std::size_t place = 0; place < members.size(); ++place) {
            const std::uint64_t hash = std::hash<std::string_view>{}(members[place].first);
            std::size_t i = hash & mask;
            while (slots_[i].place != 0) i = (i + 1) & mask;
            slots_[i] = Slot{static_cast<std::uint32_t>(hash >> 32), static_cast<std::uint32_t>(place + 1)};
        }
    }

    std::vector<Slot> slots_;
};

bool is_stop_byte(unsigned char c) { return c == '"' || c == '\\' || c < 0x20 || c >= 0x80; }

// The first byte that ends a plain run of string content: a quote, a backslash, a control
// character or a non-ASCII byte. Checks eight bytes per step.
const char* find_stop_byte(const char* p, const char* end) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHigh = 0x8080808080808080;
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        const std::uint64_t quote = word ^ (kOnes * '"');
        const std::uint64_t slash = word ^ (kOnes * '\\');
        // Per byte: high bit set, below 0x20, or zero after the XOR. A borrow can only flag bytes
        // above a real hit, so the lowest flagged byte is always a real one.
        const std::uint64_t hits =
            (word | ((word - kOnes * 0x20) & ~word) | ((quote - kOnes) & ~quote) | ((slash - kOnes) & ~slash)) & kHigh;
        if (hits != 0) {
            if constexpr (std::endian::native == std::endian::little) return p + std::countr_zero(hits) / 8;
            while (!is_stop_byte(static_cast<unsigned char>(*p))) ++p;
            return p;
        }
        p += 8;
    }
    while (p < end && !is_stop_byte(static_cast<unsigned char>(*p))) ++p;
    return p;
}

// The length of the well-formed UTF-8 sequence at `p`, or 0: no overlong forms, no surrogates,
// nothing past U+10FFFF.
std::size_t utf8_length(const unsigned char* p, const unsigned char* end) {
    const unsigned char lead = p[0];
    auto follows = [&](std::size_t i, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return end - p > static_cast<std::ptrdiff_t>(i) && p[i] >= low && p[i] <= high;
    };
    if (lead >= 0xC2 && lead <= 0xDF) return follows(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const bool ok = follows(1, lead == 0xE0 ? 0xA0 : 0x80, lead == 0xED ? 0x9F : 0xBF) && follows(2);
        return ok ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const bool ok = follows(1, lead == 0xF0 ? 0x90 : 0x80, lead == 0xF4 ? 0x8F : 0xBF) && follows(2) && follows(3);
        return ok ? 4 : 0;
    }
    return 0;
}

void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        const char bytes[] = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
        out.append(bytes, 2);
    } else if (cp < 0x10000) {
        const char bytes[] = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                              static_cast<char>(0x80 | (cp & 0x3F))};
        out.append(bytes, 3);
    } else {
        const char bytes[] = {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
                              static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
        out.append(bytes, 4);
    }
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads without recursion: open arrays and objects wait on an explicit stack, bounded by the
// depth limit, and each value is built in the place it ends up in.
class Reader {
public:
    Reader(std::string_view text, int max_depth)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()),
          max_depth_(static_cast<std::size_t>(std::max(max_depth, 0))) {}

    Json run() {
        Json root;
        Json* target = &root;
        for (;;) {
            // A value is due and goes to `target`.
            skip_blank();
            if (p_ == end_) fail("a value is missing");
            switch (*p_) {
            case '{': {
                open();
                *target = Json(Json::value_t::object);
                auto& members = static_cast<Members&>(target->get_ref<Json::object_t&>());
                ++p_;
                skip_blank();
                if (p_ < end_ && *p_ == '}') {
                    ++p_;
                    break;
                }
                stack_.push_back(Frame{nullptr, &members, {}});
                target = member_slot(stack_.back());
                continue;
            }
            case '[': {
                open();
                *target = Json(Json::value_t::array);
                auto& array = target->get_ref<Json::array_t&>();
                ++p_;
                skip_blank();
                if (p_ < end_ && *p_ == ']') {
                    ++p_;
                    break;
                }
                stack_.push_back(Frame{&array, nullptr, {}});
                target = &array.emplace_back();
                continue;
            }
            case '"': {
                ++p_;
                std::string text;
                read_string(text);
                *target = Json(std::move(text));
                break;
            }
            case 't':
                literal("true");
                *target = true;
                break;
            case 'f':
                literal("false");
                *target = false;
                break;
            case 'n':
                literal("null");
                *target = nullptr;
                break;
            default:
                read_number(*target);
                break;
            }

            // The value is complete: close finished containers, or find where the next value goes.
            for (;;) {
                skip_blank();
                if (stack_.empty()) {
                    if (p_ != end_) fail("text after the value");
                    return root;
                }
                if (p_ == end_) fail("the text ends inside an array or object");
                Frame& frame = stack_.back();
                const char c = *p_++;
                if (c == ',') {
                    target = frame.array ? &frame.array->emplace_back() : member_slot(frame);
                    break;
                }
                if (c != (frame.array ? ']' : '}')) fail("expected ',' or the end of the array or object");
                stack_.pop_back();
            }
        }
    }

private:
    struct Frame {
        Json::array_t* array;  // exactly one of these is set
        Members* members;
        KeyIndex index;
    };

    [[noreturn]] void fail(const char* what) const {
        throw LineDecodeError("not one JSON value: " + std::string(what) + " at byte " + std::to_string(p_ - begin_));
    }

    void skip_blank() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    void open() {
        if (stack_.size() >= max_depth_) fail("nesting too deep");
    }

    void literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0) {
            fail("invalid literal");
        }
        p_ += word.size();
    }

    // Reads `"key":` and returns where the member's value goes. A repeated key keeps its place.
    Json* member_slot(Frame& frame) {
        skip_blank();
        if (p_ == end_ || *p_ != '"') fail("expected a key");
        ++p_;
        read_string(key_);
        skip_blank();
        if (p_ == end_ || *p_ != ':') fail("expected ':'");
        ++p_;
        Members& members = *frame.members;
        const std::size_t place = frame.index.find_or_add(members, key_);
        if (place < members.size()) return &members[place].second;
        members.emplace_back(std::move(key_), Json());
        return &members.back().second;
    }

    // Reads string content after the opening quote, up to and past the closing one.
    void read_string(std::string& out) {
        out.clear();
        const char* run = p_;  // start of the content not yet copied to `out`
        for (;;) {
            p_ = find_stop_byte(p_, end_);
            if (p_ == end_) fail("unterminated string");
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') break;
            if (c == '\\') {
                out.append(run, p_);
                read_escape(out);
                run = p_;
            } else if (c < 0x20) {
                fail("control character in string");
            } else {
                const std::size_t length = utf8_length(reinterpret_cast<const unsigned char*>(p_),
                                                       reinterpret_cast<const unsigned char*>(end_));
                if (length == 0) fail("invalid UTF-8");
                p_ += length;
            }
        }
        out.append(run, p_);
        ++p_;
    }

    void read_escape(std::string& out) {
        ++p_;
        if (p_ == end_) fail("unterminated string");
        const char c = *p_++;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out.push_back(c);
            return;
        case 'b':
            out.push_back('\b');
            return;
        case 'f':
            out.push_back('\f');
            return;
        case 'n':
            out.push_back('\n');
            return;
        case 'r':
            out.push_back('\r');
            return;
        case 't':
            out.push_back('\t');
            return;
        case 'u':
            break;
        default:
            fail("invalid escape");
        }
        std::uint32_t cp = read_hex4();
        if (cp >= 0xDC00 && cp <= 0xDFFF) fail("lone low surrogate");
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') fail("lone high surrogate");
            p_ += 2;
            const std::uint32_t low = read_hex4();
            if (low < 0xDC00 || low > 0xDFFF) fail("lone high surrogate");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        append_utf8(out, cp);
    }

    std::uint32_t read_hex4() {
        if (end_ - p_ < 4) fail("invalid escape");
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *p_++;
            std::uint32_t digit;
            if (c >= '0' && c <= '9') digit = static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') digit = static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') digit = static_cast<std::uint32_t>(c - 'A' + 10);
            else fail("invalid escape");
            value = value * 16 + digit;
        }
        return value;
    }

    void read_number(Json& target) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !is_digit(*p_)) fail(negative ? "invalid number" : "unexpected character");

        // Integer digits, kept while they fit 64 bits.
        std::uint64_t magnitude = 0;
        bool too_big = false;
        const char* int_start = p_;
        if (*p_ == '0') {
            ++p_;
        } else {
            for (; p_ < end_ && is_digit(*p_); ++p_) {
                const auto digit = static_cast<std::uint64_t>(*p_ - '0');
                if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) too_big = true;
                magnitude = magnitude * 10 + digit;
            }
        }
        const char* int_end = p_;

        bool is_float = false;
        if (p_ < end_ && *p_ == '.') {
            ++p_;
            if (p_ == end_ || !is_digit(*p_)) fail("invalid number");
            while (p_ < end_ && is_digit(*p_)) ++p_;
            is_float = true;
        }
        const char* mantissa_end = p_;
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !is_digit(*p_)) fail("invalid number");
            while (p_ < end_ && is_digit(*p_)) ++p_;
            is_float = true;
        }

        // As nlohmann types them, so a value reads the same as before and compares equal.
        if (!is_float && !too_big) {
            constexpr std::uint64_t kMinMagnitude = std::uint64_t{1} << 63;
            if (!negative) {
                target = Json(static_cast<Json::number_unsigned_t>(magnitude));
                return;
            }
            if (magnitude <= kMinMagnitude) {
                target = Json(magnitude == kMinMagnitude ? std::numeric_limits<std::int64_t>::min()
                                                         : -static_cast<std::int64_t>(magnitude));
                return;
            }
        }

        double value = 0;
        const auto [end, error] = std::from_chars(start, p_, value);
        if (end != p_) fail("invalid number");
        if (error == std::errc::result_out_of_range) {
            // Too large or too small; only a value of magnitude 1 or more can be too large.
            if (magnitude_at_least_one(int_start, int_end, mantissa_end)) fail("number overflow");
            value = negative ? -0.0 : 0.0;
        } else if (error != std::errc()) {
            fail("invalid number");
        }
        target = Json(value);
    }

    // Whether the number whose integer digits are [int_start, int_end), followed by an optional
    // fraction up to `mantissa_end` and an optional exponent up to p_, is at least 1 in magnitude.
    bool magnitude_at_least_one(const char* int_start, const char* int_end, const char* mantissa_end) const {
        // The power of ten of the first nonzero digit.
        std::int64_t lead;
        if (*int_start != '0') {
            lead = int_end - int_start - 1;
        } else {
            const char* q = int_end;
            if (q < mantissa_end) ++q;  // past the '.'
            while (q < mantissa_end && *q == '0') ++q;
            if (q >= mantissa_end) return false;  // zero
            lead = -(q - int_end);
        }
        std::int64_t exponent = 0;
        const char* q = mantissa_end;
        if (q < p_) {
            ++q;  // 'e' or 'E'
            const bool minus = *q == '-';
            if (*q == '+' || *q == '-') ++q;
            for (; q < p_; ++q) {
                if (exponent < 1'000'000'000) exponent = exponent * 10 + (*q - '0');
            }
            if (minus) exponent = -exponent;
        }
        return lead + exponent >= 0;
    }

    const char* begin_;
    const char* p_;
    const char* end_;
    std::size_t max_depth_;
    std::vector<Frame> stack_;
    std::string key_;
};

}  // namespace

Json read_json(std::string_view text, int max_depth) { return Reader(text, max_depth).run(); }

}  // namespace veltrano
