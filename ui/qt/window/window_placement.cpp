#include "ui/qt/window/window_placement.hpp"

#include "ui/qt/window/window_fit.hpp"

#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace veltrano::ui::qt {

namespace {

constexpr QSize kPreferredSize(1280, 800);
constexpr QSize kMinimumSize(360, 420);
// A title bar and borders as desktops draw them, until the real frame is known.
constexpr QMargins kExpectedFrame(8, 32, 8, 8);

}  // namespace

void WindowPlacement::place() { place_on_screen(kExpectedFrame); }

void WindowPlacement::place_on_screen(const QMargins& frame) {
    const QScreen* screen = window_.screen();
    if (!screen) {
        window_.setMinimumSize(kMinimumSize);
        window_.resize(kPreferredSize);
        return;
    }
    const Placement placement = fit_window(kPreferredSize, kMinimumSize, screen->availableGeometry(), frame);
    window_.setMinimumSize(placement.minimum);
    window_.resize(placement.size);
    window_.move(placement.frame_top_left);
    placed_size_ = placement.size;
}

void WindowPlacement::window_created() {
    // The frame is only known once the window exists; unless someone sized the window since, it is
    // placed again with it.
    const QWindow* handle = window_.windowHandle();
    if (!handle || window_.size() != placed_size_) return;
    const QMargins frame = handle->frameMargins();
    if (!frame.isNull() && frame != kExpectedFrame) place_on_screen(frame);
}

}  // namespace veltrano::ui::qt
