/*
 * Checks how a page's window closes, reports its size, asks for attention and finds its place on
 * the screen. Some close tests hold the exit handler at a signal from a gate widget, so that the
 * time between the request and the end can be looked at. The placement rule is first checked with
 * plain numbers through fit_window, then on a real window on whatever screen the tests run on.
 */
#include "page_fixture.hpp"

#include "ui/qt/host/run_window.hpp"
#include "ui/qt/window/window_fit.hpp"

#include <QScreen>

#ifdef Q_OS_WIN
#include "tests/support/system.hpp"

#include <dwmapi.h>
#include <windows.h>
#endif

#include <qcoro/qcorosignal.h>

#include <functional>

namespace veltrano::ui::qt::testing {
namespace {

using WindowTest = PageTest;

TEST_F(WindowTest, CloseRunsTheHandlerOnceAndTheWindowWaitsForIt) {
    QWidget gate;  // the handler waits until its title changes
    int runs = 0;
    int closed = 0;
    page.set_on_close([&]() -> QCoro::Task<> {
        ++runs;
        // Only a title change that comes after this wait has begun resumes the handler, so the
        // test settles before it sets the title.
        co_await qCoro(&gate, &QWidget::windowTitleChanged);
    });
    page.set_on_closed([&] { ++closed; });

    // Three requests by two routes, all made before the handler may end, must share one run.
    page.window()->close();
    page.window()->close();
    page.close_window();
    settle();
    EXPECT_EQ(runs, 1);
    // QWidget::close() hides a window at once by default. Here it has to stay up until the handler
    // is over.
    EXPECT_TRUE(page.window()->isVisible());
    EXPECT_EQ(closed, 0);

    gate.setWindowTitle("done");
    settle();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(page.window()->isVisible());
    EXPECT_EQ(closed, 1);
}

TEST(WindowExit, EachWayOutRunsItsHandlerOnce) {
    struct Case {
        const char* how;
        std::function<void(QtPage&)> trigger;
        // When false, the page has only a close handler, and disconnect() is expected to run that
        // one instead: the last case counts 1 and 0.
        bool with_disconnect_handler;
        int close_runs;
        int disconnect_runs;
    };
    const Case cases[] = {
        {"close button", [](QtPage& p) { p.window()->close(); }, true, 1, 0},
        {"close_window", [](QtPage& p) { p.close_window(); }, true, 1, 0},
        {"disconnect", [](QtPage& p) { p.disconnect(); }, true, 0, 1},
        {"disconnect, no handler of its own", [](QtPage& p) { p.disconnect(); }, false, 1, 0},
    };
    for (const Case& c : cases) {
        // A page closes once, so each case gets a new one.
        QtPage page;
        int close_runs = 0;
        int disconnect_runs = 0;
        int closed = 0;
        page.set_on_close([&]() -> QCoro::Task<> {
            ++close_runs;
            co_return;
        });
        if (c.with_disconnect_handler) {
            page.set_on_disconnect([&]() -> QCoro::Task<> {
                ++disconnect_runs;
                co_return;
            });
        }
        page.set_on_closed([&] { ++closed; });
        page.show();

        c.trigger(page);
        // The repeat must start neither a second handler nor a second closed callback.
        c.trigger(page);
        QCoreApplication::processEvents();
        EXPECT_EQ(close_runs, c.close_runs) << c.how;
        EXPECT_EQ(disconnect_runs, c.disconnect_runs) << c.how;
        EXPECT_EQ(closed, 1) << c.how;
        EXPECT_FALSE(page.window()->isVisible()) << c.how;
    }
}

TEST(WindowExit, AHandlerThatEndsAfterThePageWentClosesNothing) {
    // The gate and the counters stand outside the block because they are used after the page is
    // gone.
    QWidget gate;  // the handler waits until its title changes
    int ended = 0;
    int closed = 0;
    {
        QtPage page;
        page.set_on_close([&]() -> QCoro::Task<> {
            co_await qCoro(&gate, &QWidget::windowTitleChanged);
            ++ended;
        });
        page.set_on_closed([&] { ++closed; });
        page.show();
        // The handler is left waiting at the gate when the block ends and the page is destroyed.
        page.close_window();
    }
    gate.setWindowTitle("done");
    QCoreApplication::processEvents();
    EXPECT_EQ(ended, 1);
    // The handler still runs to its end, but with no page left the closed callback must not be
    // called.
    EXPECT_EQ(closed, 0);
}

TEST_F(WindowTest, ResizeReportsTheContentSize) {
    std::vector<std::pair<double, double>> sizes;
    // A missing dimension is recorded as -1, which cannot equal the size asked for.
    page.set_on_resize([&](const ResizeEvent& e) { sizes.emplace_back(e.width.value_or(-1), e.height.value_or(-1)); });
    page.window()->resize(900, 700);
    settle();
    ASSERT_FALSE(sizes.empty());
    // Only the last report counts, as others may come before the window has its final size.
    EXPECT_EQ(sizes.back(), std::make_pair(900.0, 700.0));
    EXPECT_EQ(page.width(), 900);
    EXPECT_EQ(page.height(), 700);
}

TEST_F(WindowTest, TheEndOfALongActionAsksForTheUserOnlyWhenTheyLookElsewhere) {
    QWidget elsewhere;  // another program's window, as far as this one knows
    QWidget* window = page.window();
    const struct {
        const char* where;
        std::function<void()> look;
        // Activating and minimising depend on the window system and may take effect later, so the
        // test waits for this condition before it asks for attention.
        std::function<bool()> looking;
        bool asks;
    } cases[] = {
        {"at the window", [&] { window->activateWindow(); }, [&] { return window->isActiveWindow(); }, false},
        {"at another window",
         [&] {
             elsewhere.show();
             elsewhere.activateWindow();
         },
         [&] { return !window->isActiveWindow(); }, true},
        {"at nothing: the window is minimised", [&] { window->showMinimized(); }, [&] { return window->isMinimized(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // Brings the window back from the state the previous case left it in.
        window->showNormal();
        c.look();
        ASSERT_TRUE(QTest::qWaitFor(c.looking));
        // The count runs on over the cases, so each one looks only at the difference.
        const int before = page.attention_requests();
        page.request_attention();
        EXPECT_EQ(page.attention_requests() - before, c.asks ? 1 : 0);
    }
}

TEST(WindowFit, ThePreferredSizeOrWhatFitsCentredOnTheFreeArea) {
    const QSize preferred(1280, 800);
    const QSize minimum(360, 420);
    // Left, top, right and bottom: the frame adds 16 to the width and 40 to the height, so the
    // preferred window takes up 1296x840.
    const QMargins frame(8, 32, 8, 8);
    struct Case {
        const char* screen;
        QRect available;  // logical pixels, without the taskbar
        QSize size;
        // The corner of the frame, not of the content. On 3840x2112 it is (3840 - 1296) / 2 = 1272
        // and (2112 - 840) / 2 = 636. On the left display the area's own origin is added: -1920 +
        // 312 = -1608.
        QPoint corner;
        // The minimum gives way when the area is smaller still: 300 high less 40 for the frame
        // leaves 260, below the usual 420.
        QSize smallest;
    };
    const Case cases[] = {
        {"3840x2160 at 100 %", {0, 0, 3840, 2112}, {1280, 800}, {1272, 636}, {360, 420}},
        {"2560x1440 at 200 %", {0, 0, 1280, 696}, {1264, 656}, {0, 0}, {360, 420}},
        {"1920x1080 at 150 %", {0, 0, 1280, 688}, {1264, 648}, {0, 0}, {360, 420}},
        {"1366x768 at 100 %", {0, 0, 1366, 728}, {1280, 688}, {35, 0}, {360, 420}},
        {"a second display to the left", {-1920, 0, 1920, 1040}, {1280, 800}, {-1608, 100}, {360, 420}},
        {"800x600 at 200 %", {0, 0, 400, 300}, {384, 260}, {0, 0}, {360, 260}},
    };
    for (const Case& c : cases) {
        // Width and height are limited separately. On 1366x728 the full 1280 fits, 35 from the
        // left, while the height shrinks to 728 - 40 = 688.
        const Placement placement = fit_window(preferred, minimum, c.available, frame);
        EXPECT_EQ(placement.size, c.size) << c.screen;
        EXPECT_EQ(placement.frame_top_left, c.corner) << c.screen;
        EXPECT_EQ(placement.minimum, c.smallest) << c.screen;
        EXPECT_TRUE(c.available.contains(QRect(placement.frame_top_left, placement.size.grownBy(frame)))) << c.screen;
    }
}

// Run on the offscreen platform's own screen, and by CTest on displays of other sizes and scales.
TEST(WindowFit, TheWindowOpensWithinItsScreen) {
    QtPage page;
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.window()));
    QWidget* window = page.window();
    const QRect available = window->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window->frameGeometry()))
        << "frame " << window->frameGeometry().width() << "x" << window->frameGeometry().height() << " on "
        << available.width() << "x" << available.height();
    EXPECT_LE(window->width(), 1280);
    EXPECT_LE(window->height(), 800);
    // The full size is demanded only where there is room for it with 120 to spare in width and 100
    // in height for the frame. On smaller screens the upper bounds above are all that is checked.
    if (available.width() >= 1400 && available.height() >= 900) {
        EXPECT_EQ(window->size(), QSize(1280, 800));
    }
}

#ifdef Q_OS_WIN
// Run by CTest with the windows platform on a display: the title bar follows the dark window.
TEST(WindowFrame, TheTitleBarIsDarkOnWindows) {
    if (QGuiApplication::platformName() != QLatin1String("windows")) {
        GTEST_SKIP() << "the " << QGuiApplication::platformName().toStdString() << " platform has no title bar";
    }
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // The skip returns from the test, so with an older Qt the lines below are compiled but not
    // run.
    GTEST_SKIP() << "this Qt cannot ask for a dark title bar";
#endif
    QtPage page;
    ask_for_dark_frames(*page.window());
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.window()));
    constexpr DWORD kImmersiveDarkMode = 20;  // DWMWA_USE_IMMERSIVE_DARK_MODE, Windows 10 20H1 and later
    // Starts as FALSE, so the last check passes only if the read itself wrote a true value.
    BOOL dark = FALSE;
    const HRESULT read = DwmGetWindowAttribute(reinterpret_cast<HWND>(page.window()->winId()), kImmersiveDarkMode,
                                               &dark, sizeof dark);
    // A failed read is excused only under Wine. On Windows it goes on to the assertion below and
    // fails the test.
    if (FAILED(read) && veltrano::testing::under_wine()) {
        GTEST_SKIP() << "Wine keeps no immersive-dark-mode attribute: DwmGetWindowAttribute answered 0x" << std::hex
                     << static_cast<unsigned long>(read);
    }
    ASSERT_TRUE(SUCCEEDED(read)) << std::hex << static_cast<unsigned long>(read);
    EXPECT_TRUE(dark);
}
#endif

}  // namespace
}  // namespace veltrano::ui::qt::testing
