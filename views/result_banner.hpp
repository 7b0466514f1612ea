#pragma once

#include "ui/node.hpp"

#include <string>

namespace veltrano::views {

// The green or red banner that shows the last result line of a long action.
ui::Node result_banner(const std::string& line, bool ok);

}  // namespace veltrano::views
