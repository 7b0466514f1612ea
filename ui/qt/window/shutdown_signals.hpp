#pragma once
// Termination requests from outside the window (Ctrl+C in the terminal, SIGTERM from the session or
// a service manager, SIGHUP when the terminal goes away) delivered on the event loop, where the
// page can shut down as it does on a close. The first one is caught; after it the signals take their
// default action again, so a second Ctrl+C ends a program whose shutdown hangs. A signal that was
// ignored when the program started (nohup) stays ignored: whoever started it asked for that.

#include <functional>

class QSocketNotifier;

namespace veltrano::ui::qt {

class ShutdownSignals {
public:
    explicit ShutdownSignals(std::function<void()> on_signal);
    ~ShutdownSignals();
    ShutdownSignals(const ShutdownSignals&) = delete;
    ShutdownSignals& operator=(const ShutdownSignals&) = delete;

private:
    std::function<void()> on_signal_;
    QSocketNotifier* notifier_ = nullptr;
    int caught_ = 0;  // a bit for each signal whose handler this installed
};

}  // namespace veltrano::ui::qt
