#include "ui/qt/window/session_end.hpp"

#include "ui/qt/window/closing.hpp"

#include <QGuiApplication>
#include <QString>
#include <QWidget>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <utility>

namespace veltrano::ui::qt {

namespace {

// How long the program may wait at the session's end for the exit: longer than the backend's
// orderly stop takes (its quit line, the reply, the exit, a terminate); the system ends a program
// that keeps the session waiting anyway.
constexpr int kSessionEndExitMs = 20000;

// Names `reason` as what keeps the session from ending, or takes it back (nothing), where Windows
// shows it.
void show_session_block_reason(QWidget& window, const std::optional<std::string>& reason) {
#ifdef Q_OS_WIN
    // A window not made yet gets the reason when it is (window_created() shows it again).
    if (QGuiApplication::platformName() != QLatin1String("windows") || !window.testAttribute(Qt::WA_WState_Created)) {
        return;
    }
    const auto handle = reinterpret_cast<HWND>(window.winId());
    if (reason) {
        const std::wstring text = QString::fromStdString(*reason).toStdWString();
        ShutdownBlockReasonCreate(handle, text.c_str());
    } else {
        ShutdownBlockReasonDestroy(handle);
    }
#else
    (void)window;
    (void)reason;
#endif
}

}  // namespace

SessionEnd::SessionEnd(QWidget& window, Closing& closing) : window_(window) {
#if QT_CONFIG(sessionmanager)
    // A checkpoint, or a log-off another program may still cancel: nothing ends here. On Windows a
    // cancel refuses the log-off's query.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &window_, [this](QSessionManager& manager) {
        if (reason_ && manager.allowsInteraction()) manager.cancel();
    });
#endif
    // The session really ends: Qt says the program is about to quit, on Windows from inside the
    // session's last message; the exit runs to its end first.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &window_,
                     [&closing] { closing.run_to_end(kSessionEndExitMs); });
}

void SessionEnd::set_blocked(std::optional<std::string> reason) {
    reason_ = std::move(reason);
    show_session_block_reason(window_, reason_);
}

void SessionEnd::window_created() {
    if (reason_) show_session_block_reason(window_, reason_);
}

}  // namespace veltrano::ui::qt
