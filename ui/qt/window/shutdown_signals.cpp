#include "ui/qt/window/shutdown_signals.hpp"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace veltrano::ui::qt {

#ifdef Q_OS_UNIX

namespace {
// A signal handler may only do async-signal-safe work: it writes one byte the event loop reads.
int pipe_ends[2] = {-1, -1};

void on_unix_signal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(pipe_ends[0], &byte, 1);
}

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
}  // namespace

ShutdownSignals::ShutdownSignals(std::function<void()> on_signal) : on_signal_(std::move(on_signal)) {
    // Close-on-exec: the backend must not inherit the ends.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipe_ends) != 0) return;
    notifier_ = new QSocketNotifier(pipe_ends[1], QSocketNotifier::Read);
    QObject::connect(notifier_, &QSocketNotifier::activated, [this] {
        char byte = 0;
        [[maybe_unused]] const auto got = ::read(pipe_ends[1], &byte, 1);
        if (on_signal_) on_signal_();
    });
    struct sigaction action = {};
    action.sa_handler = on_unix_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int sig : kSignals) {
        struct sigaction before = {};
        if (::sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        if (::sigaction(sig, &action, nullptr) == 0) caught_ |= 1 << sig;
    }
}

ShutdownSignals::~ShutdownSignals() {
    if (!notifier_) return;
    for (const int sig : kSignals) {
        if (caught_ & (1 << sig)) ::signal(sig, SIG_DFL);
    }
    delete notifier_;
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    pipe_ends[0] = pipe_ends[1] = -1;
}

#else

// Windows asks a program to end by a close of its window or by the end of the session, which the
// page meets itself.
ShutdownSignals::ShutdownSignals(std::function<void()> on_signal) : on_signal_(std::move(on_signal)) {}
ShutdownSignals::~ShutdownSignals() = default;

#endif

}  // namespace veltrano::ui::qt
