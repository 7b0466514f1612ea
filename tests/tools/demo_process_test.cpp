// The demo launcher as a whole program: it starts, runs the start-up sequence against the stand-in
// backend beside it, and a termination request ends it only after the backend was asked to quit.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#endif

namespace veltrano {
namespace {

TEST(DemoProcess, TerminationEndsItAfterTheBackendWasAskedToQuit) {
#ifdef _WIN32
    GTEST_SKIP() << "termination signals are Unix's; on Windows the request to end is a close of the window, "
                    "which the package check makes under Xvfb";
#else
    QTemporaryDir state;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VELTRANO_SIM_FAST", "1");
    env.insert("VELTRANO_SIM_STATE", state.path());
    env.insert("VELTRANO_SIM_RECORD", state.filePath("received.log"));
    QProcess demo;
    demo.setProcessEnvironment(env);
    demo.start(QDir(QCoreApplication::applicationDirPath()).filePath("veltrano-demo"));
    ASSERT_TRUE(demo.waitForStarted(10000));

    const auto received = [&] {
        QFile file(state.filePath("received.log"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    };
    // A test process waiting on its child, not the client's event loop: blocking is fine here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return received().find("\"op\":\"latest\"") != std::string::npos; }, 20000));

    ::kill(static_cast<pid_t>(demo.processId()), SIGTERM);
    ASSERT_TRUE(demo.waitForFinished(20000));
    EXPECT_EQ(demo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(demo.exitCode(), 0);
    EXPECT_EQ(received(), "{\"id\":1,\"op\":\"status\",\"args\":{}}\n{\"id\":2,\"op\":\"settings\",\"args\":{}}\n"
                          "{\"id\":3,\"op\":\"discover\",\"args\":{}}\n{\"id\":4,\"op\":\"latest\",\"args\":{}}\n"
                          "{\"id\": 5, \"op\": \"quit\", \"args\": {}}\n");
#endif
}

}  // namespace
}  // namespace veltrano
