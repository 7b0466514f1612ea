#pragma once
// Text that came from outside, made fit to be shown: it is displayed, never interpreted.

#include <string>
#include <string_view>

namespace veltrano::ui {

// Bidirectional controls (U+202A–U+202E, U+2066–U+2069, U+200E, U+200F, U+061C) and the formatting
// characters that show nothing (U+00AD, U+180E, U+200B–U+200D, U+2060–U+2064, U+206A–U+206F,
// U+FEFF, the tags U+E0000–U+E007F) written out as "⟨U+202E⟩", so that they can neither reorder
// what the user reads nor hide in it. Everything else is kept.
std::string reveal_controls(std::string_view text);

// Whether `text` holds one of the characters reveal_controls writes out.
bool has_hidden_controls(std::string_view text);

// For places that hold one line: every line break (CR, LF, CR LF, U+2028, U+2029) becomes a blank.
std::string one_line(std::string_view text);

// For places that hold a few lines: no blank line before or after the text, and at most one blank
// line in a row inside it.
std::string few_blank_lines(std::string_view text);

}  // namespace veltrano::ui
