#pragma once
// The desktop session's end as the page meets it (see qt_page.hpp): a request to save ends nothing,
// a log-off is refused while the page blocks the session's end (where the session lets a program do
// so), and when the session really ends the page's exit runs to its end, within a bound, before the
// program goes on.

#include <optional>
#include <string>

class QWidget;

namespace veltrano::ui::qt {

class Closing;

class SessionEnd {
public:
    // Meets the session's end from now on, for `window`, whose exit `closing` runs.
    SessionEnd(QWidget& window, Closing& closing);

    // What keeps the session from ending now, or nothing. Windows lists the program with it on its
    // shutdown screen; no other system has such a place, and a window of another platform (offscreen)
    // has no handle Windows knows: there the reason is only kept.
    void set_blocked(std::optional<std::string> reason);
    // The native window exists now: it is told the reason.
    void window_created();

private:
    QWidget& window_;
    std::optional<std::string> reason_;
};

}  // namespace veltrano::ui::qt
