#pragma once
// Where the window opens: its preferred size, or less so that it fits, frame and all, on the
// screen's free area (the screen without the taskbar), centred there. Sizes are logical pixels, so
// this holds at any scale factor: a 2560x1440 display at 200 % has 1280x720 of them.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace veltrano::ui::qt {

struct Placement {
    QPoint frame_top_left;  // where the frame's corner goes
    QSize size;             // the content area
    QSize minimum;          // the smallest the content area may get; less than asked when the screen is
};

Placement fit_window(QSize preferred, QSize minimum, const QRect& available, const QMargins& frame);

}  // namespace veltrano::ui::qt
