/*
 * Clamps the content area to what the frame leaves free, then centres content and frame together.
 */
#include "ui/qt/window/window_fit.hpp"

#include <algorithm>

namespace veltrano::ui::qt {

Placement fit_window(QSize preferred, QSize minimum, const QRect& available, const QMargins& frame) {
    const QSize room(std::max(1, available.width() - frame.left() - frame.right()),
                     std::max(1, available.height() - frame.top() - frame.bottom()));
    Placement placement;
    // Bounded first, so that expanding the size to it cannot push the size past the room.
    placement.minimum = minimum.boundedTo(room);
    // 1280x800 on a free 1280x720 with a frame of 8, 32, 8, 8: room and size are 1264x680, the
    // outer size 1280x720, the offset 0.
    placement.size = preferred.boundedTo(room).expandedTo(placement.minimum);
    const QSize outer = placement.size.grownBy(frame);
    placement.frame_top_left = available.topLeft() + QPoint(std::max(0, (available.width() - outer.width()) / 2),
                                                            std::max(0, (available.height() - outer.height()) / 2));
    return placement;
}

}  // namespace veltrano::ui::qt
