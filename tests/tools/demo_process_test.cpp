// The demo launcher as a whole program: it starts, runs the start-up sequence against the stand-in
// backend beside it, and a termination request ends it only after the backend was asked to quit.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#ifndef _WIN32
#include <csignal>
#endif

namespace veltrano {
namespace {

constexpr const char* kStartUp = "{\"id\":1,\"op\":\"status\",\"args\":{}}\n{\"id\":2,\"op\":\"settings\",\"args\":{}}\n"
                                 "{\"id\":3,\"op\":\"discover\",\"args\":{}}\n{\"id\":4,\"op\":\"latest\",\"args\":{}}\n";

// A bound that no busy machine reaches: with many tests at once, sanitized, a start can take seconds.
constexpr int kPatientMs = 120000;

class DemoProcess : public ::testing::Test {
protected:
    // Starts `program`, built beside the tests, against the stand-in backend with its state and
    // record here, and its configuration `config` when given (else it answers at once); `in_child`
    // runs in the new process before the program does.
    void start(const char* program, const std::function<void()>& in_child = nullptr, const char* config = nullptr) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("VELTRANO_SIM_FAST", config ? "0" : "1");
        env.insert("VELTRANO_SIM_STATE", state_.path());
        env.insert("VELTRANO_SIM_RECORD", state_.filePath("received.log"));
        if (config) {
            QFile file(state_.filePath("sim.json"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(config);
            env.insert("VELTRANO_SIM_CONFIG", file.fileName());
        }
        demo.setProcessEnvironment(env);
#ifndef _WIN32
        if (in_child) demo.setChildProcessModifier(in_child);
#endif
        demo.start(QDir(QCoreApplication::applicationDirPath()).filePath(program));
        ASSERT_TRUE(demo.waitForStarted(kPatientMs));
    }

    std::string received() const {
        QFile file(state_.filePath("received.log"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    // Until the backend has received the operation `op`. A test process waiting on its child, not
    // the client's event loop: blocking is fine here.
    void wait_for_request(const char* op) {
        const std::string wire = std::string("\"op\":\"") + op + "\"";
        ASSERT_TRUE(QTest::qWaitFor([&] { return received().find(wire) != std::string::npos; }, kPatientMs))
            << "the backend never received " << op << "; it received:\n" << received();
    }

    void expect_clean_exit() {
        ASSERT_TRUE(demo.waitForFinished(kPatientMs));
        EXPECT_EQ(demo.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(demo.exitCode(), 0);
    }

    QProcess demo;

private:
    QTemporaryDir state_;
};

#ifndef _WIN32
// Whether the kernel has `sig` as ignored ("SigIgn") or caught ("SigCgt") in the process `pid`.
bool signal_marked(qint64 pid, const char* field, int sig) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(QByteArray(field) + ':')) {
            return (line.mid(line.indexOf(':') + 1).trimmed().toULongLong(nullptr, 16) >> (sig - 1)) & 1;
        }
    }
    return false;
}
#endif

TEST_F(DemoProcess, TerminationEndsItAfterTheBackendWasAskedToQuit) {
#ifdef _WIN32
    GTEST_SKIP() << "termination signals are Unix's; on Windows the request to end is a close of the window, "
                    "which the package check makes under Xvfb";
#else
    start("veltrano-demo");
    wait_for_request("latest");

    ::kill(static_cast<pid_t>(demo.processId()), SIGTERM);
    expect_clean_exit();
    EXPECT_EQ(received(), std::string(kStartUp) + "{\"id\": 5, \"op\": \"quit\", \"args\": {}}\n");
#endif
}

TEST_F(DemoProcess, TerminationDuringASlowPatchSaysSoStopsTheActionsAndEndsAfterTheAnswer) {
#ifdef _WIN32
    GTEST_SKIP() << "termination signals are Unix's; on Windows a close of the window during a patch is "
                    "checked end to end (DemoWindowTest)";
#else
    // The demo with a scripted user who confirms a patch; the window's texts and buttons come out on
    // standard output once the close has begun ("closing") and once it is over ("closed").
    start("veltrano-scripted-demo", nullptr, R"({"identity": "demo@veltrano.test", "password": "veltrano-demo-2026",
        "delays_ms": {"status": 0, "settings": 0, "discover": 0, "login": 0, "latest": 0, "patch": 2500}})");
    wait_for_request("patch");

    ::kill(static_cast<pid_t>(demo.processId()), SIGTERM);
    expect_clean_exit();
    const QString out = QString::fromUtf8(demo.readAllStandardOutput());
    const qsizetype end = out.indexOf("\nclosed\n");
    ASSERT_TRUE(out.startsWith("closing\n") && end > 0) << out.toStdString();
    const QStringList closing = out.left(end).split('\n');
    const QStringList closed = out.mid(end + 1).split('\n');

    EXPECT_TRUE(closing.contains("text: 작업이 끝나면 창을 닫습니다."));
    for (const char* backend : {"확인 후 설치 실행 진행 중...", "최신 패치 확인", "이전 패치 확인"}) {
        EXPECT_TRUE(closing.contains(QStringLiteral("button off: ") + backend)) << backend;
    }
    const QStringList navigation = {"홈", "게임 관리", "패치", "계정 센터", "설정"};
    for (const QString& line : closing) {
        if (line.startsWith("button on: ")) {
            EXPECT_TRUE(navigation.contains(line.mid(11))) << line.toStdString() << " is still enabled";
        }
    }
    EXPECT_TRUE(closed.contains("text: ✓ 패치 완료 — 2.18.10-p3 설치됨. 게임을 실행할 수 있습니다."))
        << "the patch's answer was shown before the end";
    const std::string lines = received();
    const auto patch = lines.find("\"op\":\"patch\"");
    ASSERT_NE(patch, std::string::npos);
    EXPECT_EQ(lines.substr(lines.find('\n', patch) + 1), "{\"id\": 8, \"op\": \"quit\", \"args\": {}}\n")
        << "the quit line comes next, and last";
#endif
}

TEST_F(DemoProcess, StartedWithHangUpIgnoredItKeepsIgnoringIt) {
#ifdef _WIN32
    GTEST_SKIP() << "hang-up is a Unix signal; Windows has no counterpart a program could inherit as ignored";
#else
    // As nohup starts a program: the ignored disposition is inherited across exec.
    start("veltrano-demo", [] { ::signal(SIGHUP, SIG_IGN); });
    wait_for_request("latest");  // the window is up, its signal handlers in place
    const qint64 pid = demo.processId();
    EXPECT_TRUE(signal_marked(pid, "SigIgn", SIGHUP)) << "hang-up is still ignored";
    EXPECT_TRUE(signal_marked(pid, "SigCgt", SIGTERM) && signal_marked(pid, "SigCgt", SIGINT))
        << "the other termination signals are caught";

    // Ignored, the signal is dropped as it is sent: nothing of it reaches the client later.
    ::kill(static_cast<pid_t>(pid), SIGHUP);
    EXPECT_EQ(demo.state(), QProcess::Running);
    EXPECT_EQ(received(), kStartUp) << "the backend was not asked to quit";

    ::kill(static_cast<pid_t>(pid), SIGTERM);
    expect_clean_exit();
    EXPECT_EQ(received(), std::string(kStartUp) + "{\"id\": 5, \"op\": \"quit\", \"args\": {}}\n");
#endif
}

}  // namespace
}  // namespace veltrano
