// The stand-in backend's demo as separate processes, as a client closed and started again meets it:
// what a sign-in with and without "remember" leaves for the next backend started against the same
// state, and where that state lives when nobody names a folder.

#include "tests/support/private_home.hpp"
#include "tests/support/sim.hpp"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrano {
namespace {

using namespace veltrano::testing;

constexpr const char* kIdentity = "demo@veltrano.test";
constexpr const char* kPassword = "Demo-Secret-4417-비밀";
// A bound that no busy machine reaches: under Wine, with many tests at once, a start takes seconds.
constexpr int kPatientMs = 120000;

class SimState : public ::testing::Test {
protected:
    SimState() {
        QFile file(config_.filePath("sim.json"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Json{{"identity", kIdentity}, {"password", kPassword}}.dump().c_str());
    }

    // This program's environment for a backend, with the demo's account and no delays.
    QProcessEnvironment environment(QProcessEnvironment env = QProcessEnvironment::systemEnvironment()) const {
        env.insert("VELTRANO_SIM_FAST", "1");
        env.insert("VELTRANO_SIM_CONFIG", config_.filePath("sim.json"));
        env.remove("VELTRANO_SIM_STATE");
        return env;
    }

    // One backend process from start to end, started as the client starts it: the operations in
    // order (a space-separated list of "login", "login+remember" and "logout"), then a status, then
    // the end of its input. Returns that status's data.
    static Json run_backend(const QProcessEnvironment& env, const std::string& operations) {
        QProcess backend;
        backend.setProcessEnvironment(env);
        backend.start(sim_executable(), {"--bridge"});
        EXPECT_TRUE(backend.waitForStarted(kPatientMs));
        std::vector<Json> requests;
        for (const QString& word : QString::fromStdString(operations).split(' ', Qt::SkipEmptyParts)) {
            if (word.startsWith("login")) {
                requests.push_back({{"op", "login"},
                                    {"args", {{"identity", kIdentity}, {"password", kPassword},
                                              {"remember", word == "login+remember"}}}});
            } else {
                requests.push_back({{"op", word.toStdString()}});
            }
        }
        requests.push_back({{"op", "status"}});
        for (std::size_t i = 0; i < requests.size(); ++i) {
            requests[i]["id"] = i + 1;
            backend.write(QByteArray::fromStdString(requests[i].dump() + "\n"));
        }
        backend.closeWriteChannel();
        EXPECT_TRUE(backend.waitForFinished(kPatientMs));
        EXPECT_EQ(backend.exitCode(), 0) << backend.readAllStandardError().toStdString();

        const QList<QByteArray> lines = backend.readAllStandardOutput().trimmed().split('\n');
        EXPECT_EQ(static_cast<std::size_t>(lines.size()), requests.size()) << operations;
        Json last;
        for (const QByteArray& line : lines) {
            last = Json::parse(line.toStdString(), nullptr, false);
            EXPECT_EQ(last.value("ok", false), true) << operations << ": " << line.toStdString();
        }
        return last.value("data", Json::object());
    }

    static bool signed_in(const Json& status) {
        const bool authorized = status.value("authorized", false);
        if (authorized) {
            EXPECT_EQ(status.value("identity", ""), kIdentity);
        }
        return authorized;
    }

private:
    QTemporaryDir config_;
};

// Whether any file under `folder` holds `text`.
bool any_file_holds(const QString& folder, const std::string& text) {
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().toStdString().find(text) != std::string::npos) return true;
    }
    return false;
}

TEST_F(SimState, ARememberedSignInOutlastsItsProcessUntilASignOutAndAnotherLastsOnlyAsLongAsItsProcess) {
    struct Case {
        const char* what;
        std::vector<std::string> processes;  // one after the other against one state folder
        std::vector<bool> signed_in;         // at each one's end
    };
    const Case cases[] = {
        {"remembered, then signed out", {"login+remember", "", "logout", ""}, {true, true, false, false}},
        {"not remembered", {"login", ""}, {true, false}},
        {"not remembered, after a remembered one", {"login+remember", "login", ""}, {true, true, false}},
        {"remembered, after one that was not", {"login", "login+remember", ""}, {true, true, true}},
        {"not remembered, then signed out in its process", {"login logout", ""}, {false, false}},
    };
    for (const Case& c : cases) {
        QTemporaryDir state;
        QProcessEnvironment env = environment();
        env.insert("VELTRANO_SIM_STATE", state.path());
        for (std::size_t i = 0; i < c.processes.size(); ++i) {
            EXPECT_EQ(signed_in(run_backend(env, c.processes[i])), c.signed_in[i]) << c.what << ", process " << i + 1;
        }
        EXPECT_FALSE(any_file_holds(state.path(), kPassword)) << c.what << ": the password was written down";
    }
}

TEST_F(SimState, WithoutAFolderNamedTheStateLastsInTheUsersStateFolderAndIsTheUsersAlone) {
    struct Case {
        const char* what;
        const char* variable;   // set to `value`, or removed when `value` is null
        const char* value;      // "@" stands for the home's root
        const char* expected;   // under the home's root
    };
    const Case cases[] = {
#ifdef _WIN32
        {"%LOCALAPPDATA%", "LOCALAPPDATA", "@/home/AppData/Local", "home/AppData/Local/VELTRANO/demo"},
#else
        {"$XDG_STATE_HOME", "XDG_STATE_HOME", "@/elsewhere", "elsewhere/veltrano/demo"},
        {"no $XDG_STATE_HOME", "XDG_STATE_HOME", nullptr, "home/.local/state/veltrano/demo"},
        {"a relative $XDG_STATE_HOME, which counts for none", "XDG_STATE_HOME", "state", "home/.local/state/veltrano/demo"},
#endif
    };
    for (const Case& c : cases) {
        PrivateHome home;
        ASSERT_TRUE(home.valid());
        QProcessEnvironment env = environment(home.environment());
        if (c.value) {
            env.insert(c.variable, QDir::toNativeSeparators(QString(c.value).replace("@", home.root())));
        } else {
            env.remove(c.variable);
        }
        const QString expected = QDir(home.root()).filePath(c.expected);

        EXPECT_TRUE(signed_in(run_backend(env, "login+remember"))) << c.what;
        EXPECT_TRUE(signed_in(run_backend(env, ""))) << c.what << ": a later process finds the sign-in";
        EXPECT_TRUE(QFileInfo(expected + "/state.json").isFile()) << c.what;
        for (const QString& file : home.files()) {
            EXPECT_TRUE(file.startsWith(expected + "/") || expected.startsWith(file + "/") || file == expected)
                << c.what << ": " << file.toStdString() << " is outside " << expected.toStdString();
        }
#ifndef _WIN32
        const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                            QFile::WriteOther | QFile::ExeOther;
        for (const QString& folder : {expected, QFileInfo(expected).path()}) {
            EXPECT_FALSE(QFileInfo(folder).permissions() & others) << c.what << ": " << folder.toStdString();
        }
#endif
    }
}

}  // namespace
}  // namespace veltrano
