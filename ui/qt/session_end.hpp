#pragma once
// Where the system is told why the desktop session must not end now.

#include <optional>
#include <string>

class QWidget;

namespace veltrano::ui::qt {

// Names `reason` as what keeps the session from ending, or takes it back (nothing). Windows lists
// the program with it on its shutdown screen; no other system has such a place, and a window of
// another platform (offscreen) has no handle Windows knows: there this does nothing.
void show_session_block_reason(QWidget& window, const std::optional<std::string>& reason);

}  // namespace veltrano::ui::qt
