#pragma once

#include "controller/veltrano_ui.hpp"

namespace veltrano {

// The installations reported by a `discover` answer, in its order, duplicates kept. Malformed
// elements are skipped one by one; a list of the wrong kind gives no entries.
std::vector<GameEntry> game_entries_from(const Json& discover_data);

}  // namespace veltrano
