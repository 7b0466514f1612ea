// The password lives in its field and in the one request that carries it: it is never printed,
// shown, kept or written by the client, whether the sign-in succeeds or fails. The client, in this
// process or as a program of its own, runs in a home of its own that must stay empty: the stand-in
// backend keeps its state elsewhere, in the folder the test gives it.

#include "tests/e2e/demo_window.hpp"
#include "tests/support/private_home.hpp"

#include "ui/spawn.hpp"

#include <QProcess>

#include <gmock/gmock.h>

#include <mutex>

namespace veltrano {
namespace {

using namespace veltrano::testing;

const QString kPassword = "Known-Secret-7731-비밀";
const QString kWrongPassword = "Wrong-Secret-5519-틀림";

std::mutex captured_lock;
std::string captured;

void capture(QtMsgType, const QMessageLogContext&, const QString& message) {
    std::lock_guard lock(captured_lock);
    captured += message.toStdString() + "\n";
}

class Secret : public DemoWindow {};

TEST_F(Secret, ThePasswordAppearsNowhereButInTheRequest) {
    PrivateHome home;
    ASSERT_TRUE(home.valid());
    home.enter();
    captured.clear();
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    std::string failures;
    ui::set_unhandled_failure_handler([&](const std::string& what) { failures += what; });

    start(0, 0, kPassword);
    ui::spawn(ui().bootstrap());
    wait_for([this] { return !ui().state.busy && ui().state.games.size() == 2; }, "start-up ends");

    submit_sign_in(kWrongPassword);  // refused
    wait_for([this] { return !ui().state.busy && ui().state.notice == "계정 정보가 올바르지 않습니다."; }, "the refusal shows");
    EXPECT_EQ(ui().password.text(), "");
    sign_in_as_demo(kPassword);
    ui().inform(ui().state.notice);  // one more render with whatever is shown

    std::string shown;
    for (QWidget* widget : page().window()->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(widget)) shown += label->text().toStdString() + "\n";
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) shown += edit->text().toStdString() + "\n";
        shown += widget->accessibleName().toStdString() + "\n";
    }
    page().close_window();
    wait_for([this] { return closed(); }, "the window closes");
    qInstallMessageHandler(previous);
    ui::set_unhandled_failure_handler([](const std::string&) {});

    for (const QString& secret : {kPassword, kWrongPassword}) {
        const std::string s = secret.toStdString();
        EXPECT_EQ(captured.find(s), std::string::npos) << "in a log message";
        EXPECT_EQ(shown.find(s), std::string::npos) << "on screen";
        EXPECT_EQ(ui().state.notice.find(s), std::string::npos);
        EXPECT_EQ(ui().state.last_patch_result.find(s), std::string::npos);
        EXPECT_EQ(failures.find(s), std::string::npos);
        EXPECT_EQ(ui().identity.text().find(s), std::string::npos);
        EXPECT_NE(received().find(s), std::string::npos) << "it did go out, in the sign-in request";
    }
    EXPECT_THAT(home.files(), ::testing::IsEmpty()) << "the client keeps no file";
}

TEST_F(Secret, AClientProcessPrintsNothingOfIt) {
    start(0, 0, kPassword);  // writes the backend's configuration with this password
    PrivateHome home;
    ASSERT_TRUE(home.valid());
    QProcess client;
    client.setProcessEnvironment(home.environment());
    client.setWorkingDirectory(home.work());
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(QDir(QCoreApplication::applicationDirPath()).filePath("veltrano-screenshot"),
                 {"--sim", "--do", "sign_in,sign_out,sign_in", "--tabs", "3", "--layouts", "wide", "--out",
                  state_path() + "/shots"});
    ASSERT_TRUE(client.waitForFinished(120000));  // no busy machine reaches it
    EXPECT_EQ(client.exitCode(), 0);
    const std::string printed = client.readAll().toStdString();
    EXPECT_EQ(printed.find(kPassword.toStdString()), std::string::npos) << printed;
    EXPECT_NE(received().find(kPassword.toStdString()), std::string::npos) << "the sign-in did happen";
    EXPECT_THAT(home.files(), ::testing::IsEmpty()) << "the client keeps no file";
}

}  // namespace
}  // namespace veltrano
