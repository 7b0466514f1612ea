#pragma once
// The palette: every colour the window uses, by what it is for.

namespace veltrano::theme {

inline constexpr const char* NAVY = "#070E1B";       // page background; unselected navigation items
inline constexpr const char* PANEL = "#101C30";      // every panel
inline constexpr const char* PANEL_ALT = "#12233B";  // tiles, neutral buttons, selected navigation, field fills
inline constexpr const char* OUTLINE = "#243953";    // default borders, field borders, sidebar and footer edges
inline constexpr const char* WHITE = "#F0F8FF";      // default text, enabled button labels, headings, values
inline constexpr const char* MUTED = "#95ADC7";      // secondary text, disabled labels, tile labels
inline constexpr const char* CYAN = "#46DBFF";       // accent: spinner, focused field, selected nav icon
inline constexpr const char* BLUE = "#1D75E7";       // primary button
inline constexpr const char* GREEN = "#45E4AE";      // signed in, success, up to date
inline constexpr const char* AMBER = "#FFD38F";      // warnings and hints
inline constexpr const char* RED = "#FF8F9C";        // errors

inline constexpr const char* DISABLED_BUTTON = "#253247";  // background of every disabled button

}  // namespace veltrano::theme
