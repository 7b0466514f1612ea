// The controller against the stand-in backend through a real bridge.

#include "controller/veltrano_ui.hpp"
#include "native_bridge/windows_bridge.hpp"
#include "tests/support/async.hpp"
#include "tests/support/sim.hpp"
#include "ui/testing/headless_page.hpp"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace veltrano {
namespace {

using namespace veltrano::testing;

// Runs the controller over a real WindowsBridge and compares the request lines its backend process
// received, along with two start-ups that reach no backend. The constructor directs the process to
// a temporary directory through environment variables, and received() reads the log back from
// there. The destructor unsets both path variables, so that later tests are not pointed at a
// directory that is gone.
class ControllerAgainstSim : public ::testing::Test {
protected:
    ControllerAgainstSim() {
        qputenv("VELTRANO_SIM_FAST", "1");
        qputenv("VELTRANO_SIM_STATE", state_.path().toLocal8Bit());
        qputenv("VELTRANO_SIM_RECORD", state_.filePath("received.log").toLocal8Bit());
    }
    ~ControllerAgainstSim() override {
        qunsetenv("VELTRANO_SIM_STATE");
        qunsetenv("VELTRANO_SIM_RECORD");
    }
    std::string received() const {
        QFile file(state_.filePath("received.log"));
        // A log that was never created reads as empty text, which is how a test shows that nothing
        // was sent.
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }
    QTemporaryDir state_;
};

TEST_F(ControllerAgainstSim, StartUpSendsFourRequestsOneAfterTheOther) {
    ui::testing::HeadlessPage page;
    VeltranoUI ui(page, Platform::windows, std::make_unique<WindowsBridge>(Platform::windows, sim_executable()));
    await(ui.bootstrap());
    // The whole log is compared, so an extra request, a changed order or an id that does not count
    // up from 1 would fail.
    EXPECT_EQ(received(),
              "{\"id\":1,\"op\":\"status\",\"args\":{}}\n{\"id\":2,\"op\":\"settings\",\"args\":{}}\n"
              "{\"id\":3,\"op\":\"discover\",\"args\":{}}\n{\"id\":4,\"op\":\"latest\",\"args\":{}}\n");
    EXPECT_EQ(ui.state.notice, "서명된 Windows 패치 2.18.10-p3 확인 완료.");
    EXPECT_FALSE(ui.state.notice_error);
    EXPECT_EQ(ui.state.games.size(), 2u);
    EXPECT_EQ(ui.state.selected_game, ui.state.games.front().path);
    EXPECT_FALSE(ui.linked());
    await(ui.shutdown());
    // The quit message takes the next id, 5, and is searched for as written, with spaces that the
    // four requests above do not have.
    EXPECT_NE(received().find("{\"id\": 5, \"op\": \"quit\", \"args\": {}}\n"), std::string::npos);
    await(ui.shutdown());  // a second close finds no process
}

TEST_F(ControllerAgainstSim, OfflineStartUpSendsNothing) {
    ui::testing::HeadlessPage page;
    VeltranoUI ui(page, Platform::other);
    EXPECT_FALSE(ui.bridge->available());
    await(ui.bootstrap());
    EXPECT_EQ(ui.state.notice, "");
    EXPECT_EQ(received(), "");
}

TEST_F(ControllerAgainstSim, WithoutABackendEveryStartUpStepFailsAndTheLastNoticeStays) {
    ui::testing::HeadlessPage page;
    // The platform allows a backend, so each start-up step is tried, but the path leads to no
    // program.
    VeltranoUI ui(page, Platform::windows,
                  std::make_unique<WindowsBridge>(Platform::windows, QStringLiteral("/nonexistent/VELTRANO.Client.exe")));
    await(ui.bootstrap());
    EXPECT_EQ(ui.state.notice, "네이티브 클라이언트를 실행하지 못했습니다.");
    EXPECT_TRUE(ui.state.notice_error);
}

}  // namespace
}  // namespace veltrano
