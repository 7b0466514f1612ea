#pragma once

#include "ui/node.hpp"

#include <string>

namespace veltrano::views {

// A framed line of an icon and a text, wrapping when narrow: the notice and the result banners,
// announced as `news`.
ui::Node banner(ui::News news, ui::Node icon, ui::Node text, std::string background, std::string border);

// The green or red banner that shows the last result line of a long action.
ui::Node result_banner(const std::string& line, bool ok);

}  // namespace veltrano::views
