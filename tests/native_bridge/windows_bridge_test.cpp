// The bridge against real child processes: the stand-in backend, scripted request by request.

#include "native_bridge/backend_process.hpp"
#include "native_bridge/offline_bridge.hpp"
#include "native_bridge/platform_bridge.hpp"
#include "native_bridge/windows_bridge.hpp"
#include "tests/support/bridge_outcome.hpp"
#include "tests/support/system.hpp"
#include "tests/support/sim.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <iostream>
#include <string>
#include <string_view>

namespace veltrano {
namespace {

using namespace veltrano::testing;
using StopKind = WindowsBridge::StopKind;

// A bound that no busy machine reaches, for the waits that a test is not about: a fresh backend's
// start counts in its first request's bounds, and with many tests at once, sanitized or under Wine,
// a start can take many seconds.
constexpr double kPatientSeconds = 60.0;

// Generous where a healthy backend must make it in time, small where the test waits for a bound.
Timings test_timings() {
    Timings t;
    t.write = Seconds(kPatientSeconds);
    t.medium_floor = Seconds(0.8);
    t.long_floor = Seconds(2.0);
    t.quit_write = Seconds(2.0);
    t.quit_reply = Seconds(kPatientSeconds);
    t.exit_wait = Seconds(kPatientSeconds);
    t.terminate_wait = Seconds(kPatientSeconds);
    return t;
}

WindowsBridge sim_bridge(double timeout = kPatientSeconds, Timings timings = test_timings()) {
    return WindowsBridge(Platform::windows, sim_executable(), timeout, timings);
}

const std::string kFirstStatusLine = "{\"id\":1,\"op\":\"status\",\"args\":{}}\n";

TEST(WindowsBridge, OneProcessServesRequestsWithCountingIdsUntilClosed) {
    SimScenario sim(Json::parse(R"({"default": {"respond": {"ok": true, "data": {"n": 1}}}})"));
    auto bridge = sim_bridge();
    EXPECT_TRUE(bridge.available());
    EXPECT_EQ(bridge.process(), nullptr) << "making the bridge starts nothing";

    EXPECT_EQ(call(bridge, "status").data.dump(), R"({"n":1})");
    const qint64 pid = bridge.process()->pid();
    Json args = Json::object();
    args["enabled"] = true;
    EXPECT_EQ(call(bridge, "settings").kind, "ok");
    EXPECT_EQ(call(bridge, "set-auto", args).kind, "ok");
    EXPECT_EQ(bridge.process()->pid(), pid);

    await(bridge.close());
    EXPECT_EQ(bridge.process(), nullptr);
    EXPECT_EQ(bridge.last_stop(), StopKind::orderly);
    EXPECT_TRUE(process_gone(pid));
    EXPECT_EQ(sim.received(), kFirstStatusLine + "{\"id\":2,\"op\":\"settings\",\"args\":{}}\n" +
                                  "{\"id\":3,\"op\":\"set-auto\",\"args\":{\"enabled\":true}}\n" +
                                  "{\"id\": 4, \"op\": \"quit\", \"args\": {}}\n");

    // A closed bridge stays usable; ids keep counting.
    EXPECT_EQ(call(bridge, "status").kind, "ok");
    EXPECT_NE(bridge.process()->pid(), pid);
    EXPECT_EQ(bridge.sequence(), 5);
    await(bridge.close());
}

TEST(WindowsBridge, UnknownOperationTouchesNoProcessAndUsesNoId) {
    SimScenario sim(Json::object());
    auto bridge = sim_bridge();
    auto unknown = call(bridge, "reboot");
    EXPECT_EQ(unknown.kind, "invalid");
    EXPECT_EQ(unknown.text, "알 수 없는 브리지 작업");
    EXPECT_EQ(bridge.process(), nullptr);
    EXPECT_EQ(bridge.sequence(), 0);

    EXPECT_EQ(call(bridge, "status").kind, "ok");
    EXPECT_EQ(call(bridge, "STATUS").kind, "invalid");
    EXPECT_EQ(call(bridge, "status").kind, "ok");
    EXPECT_EQ(bridge.sequence(), 2);
    await(bridge.close());
}

struct FailureRow {
    const char* name;
    const char* scenario;  // the step for request id 1; later ids get a plain success
    const char* kind;
    const char* text;
    bool process_kept;
};

TEST(WindowsBridge, EveryFailureRowEndsAsTheTableSays) {
    // The silent backend's bound is short, so that it costs little. The next request is a sign-in,
    // whose floor is patient, since a fresh backend must start and answer it however busy the
    // machine. Every other row gets a patient bound.
    const double silence_bound = 0.5;
    Timings timings = test_timings();
    timings.medium_floor = Seconds(kPatientSeconds);
    const char* const silence = "no answer in time";
    const std::string over_bound = R"({"respond": {"ok": true}, "line_bytes": 1048577})";
    const FailureRow rows[] = {
        {silence, R"({"then": "silence"})", "unavailable", texts::cannot_communicate, false},
        {"backend exits before the line", R"({"then": "exit"})", "unavailable", texts::interrupted, false},
        {"line over the bound", over_bound.c_str(), "unavailable", texts::interrupted, false},
        {"100 MiB without a newline", R"({"stream": {"bytes": 104857600}})", "unavailable", texts::interrupted, false},
        {"not UTF-8", R"({"raw_hex": "7b226964223a312c226f6b223a747275652c2278223a22ff227d0a"})", "unavailable",
         texts::cannot_communicate, false},
        {"only a newline", R"({"raw": "\n"})", "unavailable", texts::cannot_communicate, false},
        {"two values", R"({"raw": "{\"id\":%ID%,\"ok\":true} {}\n"})", "unavailable", texts::cannot_communicate, false},
        {"NUL after the value", R"({"raw_hex": "7b226964223a312c226f6b223a747275657d007878780a"})", "unavailable",
         texts::cannot_communicate, false},
        {"not an object", R"({"raw": "[%ID%]\n"})", "unavailable", texts::bad_form, false},
        {"id as text", R"({"raw": "{\"id\":\"%ID%\",\"ok\":true}\n"})", "unavailable", texts::bad_form, false},
        {"id missing", R"({"respond": {"ok": true}, "omit_id": true})", "unavailable", texts::bad_form, false},
        {"another id", R"({"respond": {"id": 7, "ok": true}})", "unavailable", texts::bad_form, false},
        {"refused", R"({"respond": {"ok": false, "error": {"message": "", "code": "E42"}}})", "rejected", "E42", true},
        {"ok as number", R"({"respond": {"ok": 1}})", "rejected", texts::refused, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Json scenario = Json::object();
        scenario["by_id"]["1"] = Json::parse(row.scenario);
        SimScenario sim(scenario);
        auto bridge =
            sim_bridge(row.name == std::string_view(silence) ? silence_bound : kPatientSeconds, timings);

        const auto failed = call(bridge, "status");
        EXPECT_EQ(failed.kind, row.kind);
        EXPECT_EQ(failed.text, row.text);
        const qint64 first_pid = bridge.process() ? bridge.process()->pid() : -1;
        EXPECT_EQ(bridge.process() != nullptr, row.process_kept);

        // The next request begins cleanly: on the same process after a refusal, a new one otherwise.
        const auto next = call(bridge, "login");
        EXPECT_EQ(next.kind, "ok") << next.text;
        if (row.process_kept) {
            EXPECT_EQ(bridge.process()->pid(), first_pid);
            EXPECT_EQ(sim.received().find("quit"), std::string::npos) << "a refusal sends no quit line";
        }
        await(bridge.close());
    }
}

TEST(WindowsBridge, OutputNobodyAskedForNeverAnswersTheNextRequest) {
    // Written together with the answer to request 1, so it is there before request 2 could be.
    const struct {
        const char* name;
        std::string extra;
    } rows[] = {
        {"the answer twice", "{\"id\":%ID%,\"ok\":true,\"data\":{\"stray\":true}}\n"},
        {"a line with the next id", "{\"id\":%NEXT_ID%,\"ok\":true,\"data\":{\"stray\":true}}\n"},
        {"part of a line", "{\"id\":%NEXT_ID%,\"ok\":tr"},
        {"a line over the bound", std::string(kMaxLineBytes + 100, 'x') + "\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Json scenario = Json::parse(R"({"default": {"respond": {"ok": true, "data": {"fresh": true}}}})");
        scenario["by_id"]["1"] = Json{{"respond", Json{{"ok", true}}}, {"extra", row.extra}};
        SimScenario sim(scenario);
        auto bridge = sim_bridge();
        ASSERT_EQ(call(bridge, "status").kind, "ok");
        const qint64 first_pid = bridge.process()->pid();

        // The conversation is out of step: the backend is stopped as after a broken exchange, and the
        // request goes to a fresh one.
        const auto next = call(bridge, "settings");
        EXPECT_EQ(next.kind, "ok") << next.text;
        EXPECT_EQ(next.data.dump(), R"({"fresh":true})");
        EXPECT_EQ(bridge.last_stop(), StopKind::orderly) << "the stray output was gone before the quit line";
        EXPECT_TRUE(process_gone(first_pid));
        EXPECT_EQ(call(bridge, "latest").kind, "ok");
        await(bridge.close());
        EXPECT_EQ(sim.received(), kFirstStatusLine + "{\"id\": 2, \"op\": \"quit\", \"args\": {}}\n" +
                                      "{\"id\":3,\"op\":\"settings\",\"args\":{}}\n" +
                                      "{\"id\":4,\"op\":\"latest\",\"args\":{}}\n" +
                                      "{\"id\": 5, \"op\": \"quit\", \"args\": {}}\n");
    }
}

TEST(WindowsBridge, BackendThatEndedAfterItsAnswerIsReplacedByTheNextRequest) {
    SimScenario sim(Json::parse(R"({"default": {"respond": {"ok": true}, "then": "exit"}})"));
    auto bridge = sim_bridge();
    // Every round starts a process, which takes Wine about 200 ms; there most of 30 rounds still meet
    // an end the client has not heard of.
    const int rounds = under_wine() ? 30 : 300;
    if (under_wine()) std::cout << "under Wine: " << rounds << " rounds, not 300 (a process start takes ~200 ms)\n";
    std::string expected;
    for (int id = 1; id <= rounds; ++id) {
        const auto outcome = call(bridge, "status");
        ASSERT_EQ(outcome.kind, "ok") << "request " << id << ": " << outcome.text;
        const BackendProcess* process = bridge.process();
        ASSERT_NE(process, nullptr);
        // Unless its end came with the answer, the backend ends now, while the event loop does not
        // run: the bridge has to find out by itself.
        if (!process->exited()) {
            ASSERT_TRUE(wait_until_ended(process->pid(), std::chrono::seconds(10)));
        }
        expected += "{\"id\":" + std::to_string(id) + ",\"op\":\"status\",\"args\":{}}\n";
    }
    await(bridge.close());
    EXPECT_EQ(sim.received(), expected) << "each request on a process of its own, and no quit line to an ended one";
}

TEST(WindowsBridge, AcceptsMarkCarriageReturnTheBoundAndACutOffLastLine) {
    const char* steps[] = {
        R"({"raw_hex": "efbbbf7b226964223a312c226f6b223a747275657d0d0a"})",
        R"({"respond": {"ok": true, "data": {"big": true}}, "line_bytes": 1048576})",
        R"({"raw": "{\"id\":%ID%.0,\"ok\":true}\n"})",
        // A last line that the backend's end cuts off before its newline is a line like any other.
        R"({"raw": "{\"id\":%ID%,\"ok\":true}", "then": "exit"})",
    };
    for (const char* step : steps) {
        SCOPED_TRACE(step);
        Json scenario = Json::object();
        scenario["default"] = Json::parse(step);
        SimScenario sim(scenario);
        auto bridge = sim_bridge();
        EXPECT_EQ(call(bridge, "status").kind, "ok");
        await(bridge.close());
    }
}

TEST(WindowsBridge, BackendClosingItsOutputWhileRunningEndsTheStream) {
    if (under_wine()) {
        GTEST_SKIP() << "under Wine a pipe breaks only when the writing process exits, not when it closes its end "
                        "(a plain ReadFile sees ERROR_BROKEN_PIPE only at the exit)";
    }
    {
        SimScenario sim(Json::parse(R"({"by_id": {"1": {"then": "close_stdout"}}})"));
        auto bridge = sim_bridge();
        const auto outcome = call(bridge, "status");
        EXPECT_EQ(outcome.text, texts::interrupted);
        EXPECT_EQ(bridge.process(), nullptr);
        EXPECT_EQ(call(bridge, "status").kind, "ok");
        await(bridge.close());
    }
    {
        SimScenario sim(Json::parse(R"({"by_id": {"1": {"raw": "{\"id\":1,\"ok\":true}", "then": "close_stdout"}}})"));
        auto bridge = sim_bridge();
        EXPECT_EQ(call(bridge, "status").kind, "ok") << "the cut-off last line is a line";
        await(bridge.close());
    }
    {
        // Closed between requests but still running: not an exit, so the next request goes to it.
        SimScenario sim(Json::parse(R"({"by_id": {"1": {"respond": {"ok": true}, "then": "close_stdout"}}})"));
        auto bridge = sim_bridge();
        EXPECT_EQ(call(bridge, "status").kind, "ok");
        EXPECT_EQ(call(bridge, "settings").text, texts::interrupted);
        EXPECT_EQ(bridge.process(), nullptr);
        EXPECT_EQ(sim.received(), kFirstStatusLine + "{\"id\":2,\"op\":\"settings\",\"args\":{}}\n" +
                                      "{\"id\": 3, \"op\": \"quit\", \"args\": {}}\n");
    }
}

TEST(WindowsBridge, LaunchFailureLeavesNoProcess) {
    auto bridge = WindowsBridge(Platform::windows, QStringLiteral("/nonexistent/VELTRANO.Client.exe"), 1.0);
    const auto outcome = call(bridge, "status");
    EXPECT_EQ(outcome.kind, "unavailable");
    EXPECT_EQ(outcome.text, texts::start_failed);
    EXPECT_EQ(bridge.process(), nullptr);
    await(bridge.close());
    EXPECT_EQ(bridge.last_stop(), StopKind::none);
}

TEST(WindowsBridge, WriteFailuresStopTheProcess) {
    Timings timings = test_timings();
    // These backends never answer: the quit line's reply is waited out too, if the line went at all.
    timings.write = Seconds(0.3);
    timings.quit_write = Seconds(0.3);
    timings.quit_reply = Seconds(0.3);
    // Patient, so that a busy machine cannot make a terminated backend look killed.
    timings.terminate_wait = Seconds(kPatientSeconds);
    {
        SimScenario sim(Json::parse(R"({"on_start": "close_stdin"})"));
        auto bridge = sim_bridge(1.0, timings);
        const auto outcome = call(bridge, "status");
        EXPECT_EQ(outcome.kind, "unavailable");
        EXPECT_EQ(outcome.text, texts::cannot_communicate);
        EXPECT_EQ(bridge.process(), nullptr);
    }
    {
        // A backend that never reads: a 4 MiB argument cannot be written within the bound.
        SimScenario sim(Json::parse(R"({"on_start": "hang"})"));
        auto bridge = sim_bridge(1.0, timings);
        Json args = Json::object();
        args["blob"] = std::string(4 << 20, 'b');
        const auto outcome = call(bridge, "set-auto", args);
        EXPECT_EQ(outcome.text, texts::cannot_communicate);
        EXPECT_EQ(bridge.process(), nullptr);
        EXPECT_EQ(bridge.last_stop(), StopKind::terminated);
    }
}

TEST(WindowsBridge, LinesLargerThanThePipeHoldsArriveWholeAndInOrder) {
    // Each line goes out over many turns, in parts the system takes as it can; the queue must keep
    // its place across them and from one line to the next.
    SimScenario sim(Json::object());
    auto bridge = sim_bridge();
    std::string expected;
    for (int id = 1; id <= 3; ++id) {
        Json args = Json::object();
        args["blob"] = std::string((1 << 20) + id * 4099, static_cast<char>('a' + id));
        const auto outcome = call(bridge, "set-auto", args);
        ASSERT_EQ(outcome.kind, "ok") << "request " << id << ": " << outcome.text;
        expected += "{\"id\":" + std::to_string(id) + ",\"op\":\"set-auto\",\"args\":" + args.dump() + "}\n";
    }
    await(bridge.close());
    EXPECT_TRUE(sim.received() == expected + "{\"id\": 4, \"op\": \"quit\", \"args\": {}}\n")
        << "received " << sim.received().size() << " bytes, expected " << expected.size() << " and the quit line";
}

TEST(WindowsBridge, ReadTimeoutFollowsTheOperationsClass) {
    // Plain operations wait `timeout`; medium and long ones at least their floors. A fresh backend
    // starts only under the long floor, which leaves its start, however slow, out of what is measured;
    // the medium answer that must come in time comes from the running one. The answers that must come
    // too late come seconds too late, so that an event loop held up by a busy machine cannot let
    // them in before its timer.
    Timings timings = test_timings();
    timings.medium_floor = Seconds(3.0);
    timings.long_floor = Seconds(kPatientSeconds);
    SimScenario sim(Json::parse(R"({"by_id": {
        "1": {"delay_ms": 5000, "respond": {"ok": true}},
        "3": {"delay_ms": 4000, "respond": {"ok": true}},
        "4": {"delay_ms": 100, "respond": {"ok": true}},
        "5": {"delay_ms": 8000, "respond": {"ok": true}}}})"));
    auto bridge = sim_bridge(0.05, timings);
    EXPECT_EQ(call(bridge, "status").text, texts::cannot_communicate);  // id 1, quit id 2
    Json args = Json::object();
    args["path"] = "C:/Games/Tacticool";
    args["confirmed"] = true;
    EXPECT_EQ(call(bridge, "patch", args).kind, "ok");                  // id 3, past the medium floor
    EXPECT_EQ(call(bridge, "login").kind, "ok");                        // id 4, past the plain bound
    EXPECT_EQ(call(bridge, "latest").text, texts::cannot_communicate);  // id 5, past the medium floor
    await(bridge.close());
}

TEST(WindowsBridge, StopEscalatesOnlyAsFarAsNeeded) {
    Timings timings = test_timings();
    timings.quit_reply = Seconds(0.3);
    timings.exit_wait = Seconds(0.3);
    timings.terminate_wait = Seconds(0.3);
    const struct {
        const char* name;
        const char* scenario;
        StopKind expected;
    } cases[] = {
        {"answers and exits", R"({})", StopKind::orderly},
        {"answers but lingers", R"({"quit": {"exit_delay_ms": 10000}})", StopKind::terminated},
        {"ignores the quit line", R"({"quit": {"reply": false, "exit": false}})", StopKind::terminated},
        {"garbage reply", R"({"quit": {"reply_raw": "nope\n", "exit": false}})", StopKind::terminated},
        // Windows has no request to end that a console program could ignore: terminating ends it.
        {"ignores quit and terminate", R"({"quit": {"reply": false, "exit": false}, "ignore_terminate": true})",
         kTerminateCanBeIgnored ? StopKind::killed : StopKind::terminated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimScenario sim(Json::parse(c.scenario));
        // The small bounds are what the escalation waits out; the step that is expected to end the
        // backend gets a generous one, so that a busy machine cannot make its stop look harsher.
        Timings bounds = c.expected == StopKind::orderly ? test_timings() : timings;
        if (c.expected == StopKind::terminated) bounds.terminate_wait = Seconds(kPatientSeconds);
        auto bridge = sim_bridge(kPatientSeconds, bounds);
        ASSERT_EQ(call(bridge, "status").kind, "ok");
        const qint64 pid = bridge.process()->pid();
        await(bridge.close());
        EXPECT_EQ(bridge.last_stop(), c.expected);
        EXPECT_TRUE(process_gone(pid)) << "no process and no zombie is left";
        await(bridge.close());  // closing twice does nothing more
        EXPECT_EQ(bridge.process(), nullptr);
    }
}

TEST(WindowsBridge, RequestsWaitForTheExchangeBeforeThemInOrder) {
    SimScenario sim(Json::parse(R"({"by_id": {"1": {"delay_ms": 200, "respond": {"ok": true, "data": {"n": 1}}}},
                                    "default": {"respond": {"ok": true, "data": {"n": 2}}}})"));
    auto bridge = sim_bridge();
    auto first = bridge.request("status");
    auto second = bridge.request("settings");
    auto closing = bridge.close();
    EXPECT_EQ(await(std::move(first)).dump(), R"({"n":1})");
    EXPECT_EQ(await(std::move(second)).dump(), R"({"n":2})");
    await(std::move(closing));
    EXPECT_EQ(sim.received(), kFirstStatusLine + "{\"id\":2,\"op\":\"settings\",\"args\":{}}\n" +
                                  "{\"id\": 3, \"op\": \"quit\", \"args\": {}}\n");
}

// What the running backend says of itself.
Json backend_facts() {
    SimScenario sim(Json::parse(R"({"default": {"report": true}})"));
    auto bridge = sim_bridge();
    const auto outcome = call(bridge, "status");
    await(bridge.close());
    EXPECT_EQ(outcome.kind, "ok") << outcome.text;
    return outcome.data;
}

TEST(WindowsBridge, BackendRunsInItsOwnFolderWithOneArgument) {
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    const Json facts = backend_facts();
    QDir::setCurrent(before);
    EXPECT_EQ(QFileInfo(QString::fromStdString(facts.value("cwd", std::string()))).canonicalFilePath(),
              QFileInfo(sim_executable()).canonicalPath());
    EXPECT_EQ(facts["arguments"], Json::parse(R"(["--bridge"])"));
    EXPECT_EQ(facts["parent_pid"], QCoreApplication::applicationPid());
}

TEST(WindowsBridge, BackendOpensNoConsoleWindow) {
    if (host_platform() != Platform::windows) GTEST_SKIP() << "only Windows opens console windows";
    if (under_wine()) {
        GTEST_SKIP() << "Wine gives no program a console window (GetConsoleWindow is null for the test itself and "
                        "for a child started without CREATE_NO_WINDOW), so the flag's effect cannot be seen here";
    }
    EXPECT_EQ(backend_facts()["console_window"], false) << "a console window opened beside the client";
}

TEST(WindowsBridge, UnavailableUnlessWindowsWithAnExecutable) {
    const QString empty_dir = QDir::tempPath() + "/veltrano-no-backend-here";
    auto on_linux = WindowsBridge(Platform::other, sim_executable());
    auto nothing_found = WindowsBridge(Platform::windows, std::nullopt, 12.0, {}, {{}, empty_dir, empty_dir, false});
    for (WindowsBridge* bridge : {&on_linux, &nothing_found}) {
        EXPECT_FALSE(bridge->available());
        for (const char* op : {"status", "patch", "reboot"}) {
            const auto outcome = call(*bridge, op);
            EXPECT_EQ(outcome.kind, "unavailable");
            EXPECT_EQ(outcome.text, "Windows 네이티브 클라이언트가 설치되지 않았습니다.");
        }
        EXPECT_EQ(bridge->process(), nullptr);
    }
}

TEST(OfflineBridge, RefusesEveryOperationTheSameWay) {
    auto bridge = platform_bridge(Platform::other);
    EXPECT_FALSE(bridge->available());
    EXPECT_NE(dynamic_cast<OfflineBridge*>(bridge.get()), nullptr);
    for (const char* op : {"status", "quit", "reboot"}) {
        const auto outcome = call(*bridge, op);
        EXPECT_EQ(outcome.kind, "unavailable");
        EXPECT_EQ(outcome.text, "이 기기에는 아직 VELTRANO 네이티브 인증·패치 연동이 없습니다.");
    }
    await(bridge->close());
}

TEST(PlatformBridge, OnWindowsSearchesOnce) {
    // The test binaries sit beside the stand-in backend, so the search finds it there.
    auto bridge = platform_bridge(Platform::windows);
    auto* windows = dynamic_cast<WindowsBridge*>(bridge.get());
    ASSERT_NE(windows, nullptr);
    EXPECT_TRUE(windows->available());
    EXPECT_EQ(windows->executable, QFileInfo(sim_executable()).canonicalFilePath());
}

}  // namespace
}  // namespace veltrano
