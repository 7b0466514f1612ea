#include "page_fixture.hpp"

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
        co_await qCoro(&gate, &QWidget::windowTitleChanged);
    });
    page.set_on_closed([&] { ++closed; });

    page.window()->close();
    page.window()->close();
    page.close_window();
    settle();
    EXPECT_EQ(runs, 1);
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
        c.trigger(page);
        QCoreApplication::processEvents();
        EXPECT_EQ(close_runs, c.close_runs) << c.how;
        EXPECT_EQ(disconnect_runs, c.disconnect_runs) << c.how;
        EXPECT_EQ(closed, 1) << c.how;
        EXPECT_FALSE(page.window()->isVisible()) << c.how;
    }
}

TEST_F(WindowTest, ResizeReportsTheContentSize) {
    std::vector<std::pair<double, double>> sizes;
    page.set_on_resize([&](const ResizeEvent& e) { sizes.emplace_back(e.width.value_or(-1), e.height.value_or(-1)); });
    page.window()->resize(900, 700);
    settle();
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back(), std::make_pair(900.0, 700.0));
    EXPECT_EQ(page.width(), 900);
    EXPECT_EQ(page.height(), 700);
}

}  // namespace
}  // namespace veltrano::ui::qt::testing
