// The end of the desktop session as the page meets it: a request to save ends nothing, a session
// that really ends gets the page's exit run to its end first, and on Windows a log-off is refused
// with the reason while the page says so.

#include "ui/qt/host/qt_page.hpp"

#include <QApplication>
#include <QSessionManager>
#include <QTest>
#include <QTimer>

#include <qcoro/qcorosignal.h>

#include <gtest/gtest.h>

#include <string>

#ifdef Q_OS_WIN
#include "tests/support/system.hpp"

#include <windows.h>
#endif

namespace veltrano::ui::qt::testing {
namespace {

#ifdef Q_OS_WIN
using veltrano::testing::under_wine;
#endif

// A shown page whose close and disconnect handlers count their runs and end when told.
struct ExitingPage {
    ExitingPage() {
        const auto handler = [this](int& runs) -> QCoro::Task<> {
            ++runs;
            co_await qCoro(&gate, &QWidget::windowTitleChanged);
            ++ended;
        };
        page.set_on_close([this, handler] { return handler(close_runs); });
        page.set_on_disconnect([this, handler] { return handler(disconnect_runs); });
        page.set_on_closed([this] { ++closed; });
        page.show();
    }
    // Ends the handler a few turns of the event loop later.
    void end_soon() {
        QTimer::singleShot(0, &gate, [this] { QTimer::singleShot(0, &gate, [this] { gate.setWindowTitle("done"); }); });
    }

    QWidget gate;
    int close_runs = 0;
    int disconnect_runs = 0;
    int ended = 0;
    int closed = 0;
    QtPage page;
};

TEST(SessionEnd, ARequestToSaveEndsNothing) {
    // The application's own session manager, as the session's checkpoint or log-off hands it over.
    auto* manager = qApp->findChild<QSessionManager*>();
    ASSERT_NE(manager, nullptr);
    for (const bool blocked : {false, true}) {
        ExitingPage p;
        if (blocked) p.page.set_session_end_blocked("게임 패치가 진행 중입니다");
        emit qApp->commitDataRequest(*manager);
        QCoreApplication::processEvents();
        EXPECT_EQ(p.close_runs + p.disconnect_runs, 0) << "blocked: " << blocked;
        EXPECT_TRUE(p.page.window()->isVisible()) << "blocked: " << blocked;
        EXPECT_EQ(p.closed, 0) << "blocked: " << blocked;
    }
}

TEST(SessionEnd, WhenItReallyEndsTheExitRunsToItsEndBeforeTheProgramGoesOn) {
    ExitingPage p;
    p.end_soon();
    // How Qt tells of it on Windows: from inside the session's last message, after which the system
    // ends the process.
    QMetaObject::invokeMethod(qApp, "aboutToQuit");
    EXPECT_EQ(p.disconnect_runs, 1);
    EXPECT_EQ(p.ended, 1);
    EXPECT_EQ(p.closed, 1);
    EXPECT_FALSE(p.page.window()->isVisible());

    QMetaObject::invokeMethod(qApp, "aboutToQuit");
    EXPECT_EQ(p.disconnect_runs + p.close_runs, 1) << "an ended page is left alone";
}

#ifdef Q_OS_WIN
// Why Windows' log-off cannot reach the page here, or nothing when it can: it comes as messages to a
// native window, and the offscreen platform has none.
std::string no_native_window() {
    if (QGuiApplication::platformName() == QLatin1String("windows")) return {};
    return "the " + QGuiApplication::platformName().toStdString() +
           " platform has no native window: Windows' log-off messages and the shutdown-block reason need one "
           "(run with -platform windows on a display; under Wine, in Xvfb)";
}

// A log-off as Windows makes it: the query, then the end, which says whether the session ends.
bool log_off_allowed(HWND window, bool ends) {
    const bool allowed = SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) != 0;
    SendMessageW(window, WM_ENDSESSION, ends, ENDSESSION_LOGOFF);
    return allowed;
}

HWND native_window(QtPage& page) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(page.window()));
    return reinterpret_cast<HWND>(page.window()->winId());
}

TEST(SessionEnd, WindowsIsRefusedTheLogOffWhileBlockedAndEndsInOrderOtherwise) {
    if (const std::string why = no_native_window(); !why.empty()) GTEST_SKIP() << why;
    ExitingPage p;
    const HWND window = native_window(p.page);
    EXPECT_TRUE(log_off_allowed(window, false)) << "another program cancelled it";
    p.page.set_session_end_blocked("게임 패치가 진행 중입니다");
    EXPECT_FALSE(log_off_allowed(window, false));
    p.page.set_session_end_blocked(std::nullopt);
    EXPECT_EQ(p.close_runs + p.disconnect_runs, 0) << "refused or cancelled, a log-off ends nothing";
    EXPECT_TRUE(p.page.window()->isVisible());

    p.end_soon();
    EXPECT_TRUE(log_off_allowed(window, true));
    EXPECT_EQ(p.disconnect_runs, 1);
    EXPECT_EQ(p.ended, 1) << "the exit is over before the session's last message returns";
    EXPECT_EQ(p.closed, 1);
}

TEST(SessionEnd, WindowsShowsTheReasonWhileBlocked) {
    if (const std::string why = no_native_window(); !why.empty()) GTEST_SKIP() << why;
    if (under_wine()) {
        GTEST_SKIP() << "Wine keeps no shutdown-block reason (ShutdownBlockReasonCreate and Destroy are stubs "
                        "there): only Windows shows it";
    }
    ExitingPage p;
    const HWND window = native_window(p.page);
    const auto reason = [&] {
        wchar_t text[256] = {};
        DWORD size = 256;
        return ShutdownBlockReasonQuery(window, text, &size) ? QString::fromWCharArray(text) : QString();
    };
    p.page.set_session_end_blocked("게임 패치가 진행 중입니다");
    EXPECT_EQ(reason(), QStringLiteral("게임 패치가 진행 중입니다"));
    p.page.set_session_end_blocked(std::nullopt);
    EXPECT_EQ(reason(), QString());
}
#endif

}  // namespace
}  // namespace veltrano::ui::qt::testing
