#pragma once
// Running the client as a desktop program.

#include "ui/page.hpp"

#include <qcoro/qcorotask.h>

#include <QString>

class QWidget;

#include <functional>

namespace veltrano::ui::qt {

// Adds Pretendard Regular and Bold from the assets and makes them the application's font (14 px,
// weight 400). Returns the family name, or an empty text when the fonts could not be loaded.
QString load_fonts();

// Tells the platform that the window is always dark, so that Windows draws a dark title bar over
// it. Qt darkens the frames of the windows that exist when it is told, so this makes the window's
// native handle first; call it before the window shows. Needs Qt 6.8; with an older one it does
// nothing.
void ask_for_dark_frames(QWidget& window);

// Creates the application, loads the fonts, opens the page's window and starts `entry` on it, then
// runs the event loop. Returns once the window has closed, which is only after a close or disconnect
// handler has ended. Termination signals count as a disconnect; the page meets the end of the
// desktop session itself (qt_page.hpp).
int run_window(int argc, char** argv, std::function<QCoro::Task<>(Page&)> entry);

}  // namespace veltrano::ui::qt
