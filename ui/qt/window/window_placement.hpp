#pragma once
// The window's size and place on its screen when it opens (worked out by fit_window): first with the
// frame desktops usually draw, then once more with the real one when the native window exists.

#include <QSize>

class QMargins;
class QWidget;

namespace veltrano::ui::qt {

class WindowPlacement {
public:
    explicit WindowPlacement(QWidget& window) : window_(window) {}

    // Sizes and places the window with the frame it is expected to get.
    void place();
    // The native window exists now, and with it the frame: unless someone sized the window since, it
    // is placed again with that.
    void window_created();

private:
    // The preferred size, or what of it fits the screen with `frame` round it; centred there.
    void place_on_screen(const QMargins& frame);

    QWidget& window_;
    QSize placed_size_;
};

}  // namespace veltrano::ui::qt
