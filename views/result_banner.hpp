#pragma once

#include "ui/node.hpp"

#include <string>

namespace veltrano::views {

// A framed line of an icon and a text, wrapping when narrow: the notice and the result banners,
// announced as `news`.
ui::Node banner(ui::News news, ui::Node icon, ui::Node text, std::string background, std::string border);

// The green or red banner that shows the last result line of a long action; `other_target`, when not
// empty, is the installation it was for, which is not the one chosen now.
ui::Node result_banner(const std::string& line, bool ok, const std::string& other_target = {});

}  // namespace veltrano::views
