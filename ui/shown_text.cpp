/*
 * Walks UTF-8 text by code point or by line and builds a cleaned copy. The decoder at the bottom
 * serves both the search for hidden characters and the search for line breaks, and each loop moves
 * on by the length these report, so that length must never be 0 where a loop adds it unchecked.
 */
#include "shown_text.hpp"

#include <array>
#include <cstdio>

namespace veltrano::ui {

namespace {

// The code point of the UTF-8 sequence starting at `at` and its length; texts here are valid UTF-8
// (the bridge refuses anything else).
std::pair<char32_t, std::size_t> decode(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1};
    // The lead byte gives the length. E2 80 AE: E2 means three bytes and leaves 2, then 80 adds 0
    // and AE adds 2E, which makes U+202E.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // A sequence cut off by the end of the text counts as one byte, so nothing is read past the
    // end.
    if (at + length > text.size()) return {lead, 1};
    char32_t cp = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < length; ++i) cp = (cp << 6) | (byte(at + i) & 0x3F);
    return {cp, length};
}

bool is_bidi_control(char32_t cp) {
    return (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0x200E || cp == 0x200F ||
           cp == 0x061C;
}

// Formatting characters that draw nothing: two texts that differ only by them look the same.
bool is_invisible_format(char32_t cp) {
    return cp == 0x00AD || cp == 0x180E || (cp >= 0x200B && cp <= 0x200D) || (cp >= 0x2060 && cp <= 0x2064) ||
           (cp >= 0x206A && cp <= 0x206F) || cp == 0xFEFF || (cp >= 0xE0000 && cp <= 0xE007F);
}

bool is_hidden_control(char32_t cp) { return is_bidi_control(cp) || is_invisible_format(cp); }

// The length of the line break at `at`, or 0.
std::size_t line_break_at(std::string_view text, std::size_t at) {
    // Tested before the single characters, so that CR LF is one break and not two.
    if (text.compare(at, 2, "\r\n") == 0) return 2;
    if (text[at] == '\n' || text[at] == '\r') return 1;
    const auto [cp, length] = decode(text, at);
    return cp == 0x2028 || cp == 0x2029 ? length : 0;
}

}  // namespace

std::string reveal_controls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto [cp, length] = decode(text, at);
        if (is_hidden_control(cp)) {
            // The longest name, U+E007F, takes seven characters and the terminator.
            std::array<char, 16> name{};
            std::snprintf(name.data(), name.size(), "U+%04X", static_cast<unsigned>(cp));
            out += "⟨";
            out += name.data();
            out += "⟩";
        } else {
            out.append(text.substr(at, length));
        }
        at += length;
    }
    return out;
}

bool has_hidden_controls(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto [cp, length] = decode(text, at);
        if (is_hidden_control(cp)) return true;
        at += length;
    }
    return false;
}

std::string one_line(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t length = line_break_at(text, at)) {
            out += ' ';
            at += length;
        } else {
            // Copies single bytes, so the search also starts inside characters. A continuation
            // byte read as a lead gives at most U+07FF, which is never mistaken for U+2028 or
            // U+2029.
            out += text[at++];
        }
    }
    return out;
}

std::string few_blank_lines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    int blank_lines = 0;  // blank lines since the last line with something on it
    // Runs at the very end too: a text that ends in a break has one more, empty line there.
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = at;
        std::size_t length = 0;
        while (end < text.size() && (length = line_break_at(text, end)) == 0) ++end;
        const std::string_view line = text.substr(at, end - at);
        // A line of only spaces and tabs counts as blank.
        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            ++blank_lines;
        } else {
            // Breaks are written only before a line with content, which drops blank lines at both
            // ends. "\n\na\n\n\nb\n" becomes "a\n\nb".
            if (!out.empty()) out += blank_lines > 0 ? "\n\n" : "\n";
            out.append(line);
            blank_lines = 0;
        }
        if (end >= text.size()) break;
        at = end + length;
    }
    return out;
}

}  // namespace veltrano::ui
