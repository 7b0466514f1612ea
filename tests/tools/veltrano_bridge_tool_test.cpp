// The terminal client as backend developers use it: a real process, its output lines and status.

#include "tests/support/sim.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace veltrano {
namespace {

using namespace veltrano::testing;

// One finished run of the tool: its exit code and its standard output. Standard error is not kept,
// so a failed comparison shows only what went to standard output.
struct ToolRun {
    int status;
    std::string out;
};

// Looks for the binary in the directory of the test executable, so both must be built into the
// same place and a QCoreApplication must exist before the first call. A run that has not finished
// after 60 seconds is recorded as a failure, but the function still returns what it has.
ToolRun run_tool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QDir(QCoreApplication::applicationDirPath()).filePath("veltrano-bridge"), arguments);
    // A child process of the test, not of the client's event loop: blocking here is fine.
    EXPECT_TRUE(tool.waitForFinished(60000));
    return {tool.exitCode(), tool.readAllStandardOutput().toStdString()};
}

TEST(VeltranoBridgeTool, SendsTheStartUpSequenceAndPrintsOneLineEach) {
    // Replies are keyed by request id, which follows the order of the words: 1 is status, 2
    // settings, 3 discover. Id 4, latest, has no entry and is still answered with ok and empty
    // data.
    SimScenario sim(Json::parse(R"({"by_id": {
        "1": {"respond": {"ok": true, "data": {"authorized": false}}},
        "2": {"respond": {"ok": false, "error": "설정 거부"}},
        "3": {"respond": {"ok": true, "data": [1]}}}})"));
    const ToolRun run = run_tool({"--exe", sim_executable(), "status", "settings", "discover", "latest", "nope"});
    // The status stays 0 although two of the five operations fail; failures show only in the
    // printed lines.
    EXPECT_EQ(run.status, 0);
    // Data that is not an object is wrapped: [1] is printed as {"value":[1]}.
    EXPECT_EQ(run.out,
              "{\"op\":\"status\",\"ok\":true,\"data\":{\"authorized\":false}}\n"
              "{\"op\":\"settings\",\"ok\":false,\"kind\":\"rejected\",\"text\":\"설정 거부\"}\n"
              "{\"op\":\"discover\",\"ok\":true,\"data\":{\"value\":[1]}}\n"
              "{\"op\":\"latest\",\"ok\":true,\"data\":{}}\n"
              "{\"op\":\"nope\",\"ok\":false,\"kind\":\"invalid\",\"text\":\"알 수 없는 브리지 작업\"}\n");
    // The unknown "nope" gets its line without reaching the backend and uses up no id, so quit
    // carries 5, not 6. The comparison is exact, down to the spaces in the quit line.
    EXPECT_EQ(sim.received(),
              "{\"id\":1,\"op\":\"status\",\"args\":{}}\n{\"id\":2,\"op\":\"settings\",\"args\":{}}\n"
              "{\"id\":3,\"op\":\"discover\",\"args\":{}}\n{\"id\":4,\"op\":\"latest\",\"args\":{}}\n"
              "{\"id\": 5, \"op\": \"quit\", \"args\": {}}\n");
}

TEST(VeltranoBridgeTool, QuitLineAfterThreeRequestsCarriesId4AndArgumentsKeepTheirOrder) {
    SimScenario sim(Json::object());
    // The JSON word belongs to the operation before it: login gets the object as its args, while
    // the status after it has empty args again.
    const ToolRun run = run_tool({"--exe", sim_executable(), "--timeout", "5", "status", "login",
                              R"({"identity":"kim","password":"x","remember":false})", "status"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(sim.received(),
              "{\"id\":1,\"op\":\"status\",\"args\":{}}\n"
              "{\"id\":2,\"op\":\"login\",\"args\":{\"identity\":\"kim\",\"password\":\"x\",\"remember\":false}}\n"
              "{\"id\":3,\"op\":\"status\",\"args\":{}}\n{\"id\": 4, \"op\": \"quit\", \"args\": {}}\n");
}

TEST(VeltranoBridgeTool, MalformedCommandLinesExitWith2) {
    const QStringList malformed[] = {
        {},                                  // no operation
        {"--timeout", "zero", "status"},     // not a number
        {"--bogus", "status"},               // unknown option
        {"{\"a\":1}"},                       // arguments before any operation
        {"status", "{\"a\":1}", "{\"b\":2}"},  // two argument objects
        {"status", "{not json"},             // arguments that are not JSON
    };
    // Each row is a process of its own, and its joined words name the row that fails.
    for (const QStringList& words : malformed) EXPECT_EQ(run_tool(words).status, 2) << words.join(' ').toStdString();
}

TEST(VeltranoBridgeTool, AMissingBackendIsReportedPerRequest) {
    const ToolRun run = run_tool({"--exe", "/nonexistent/VELTRANO.Client.exe", "status"});
    // A backend that cannot be started is a failed request, not a malformed command line, so the
    // status is 0 and not 2.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "{\"op\":\"status\",\"ok\":false,\"kind\":\"unavailable\",\"text\":\"네이티브 클라이언트를 실행하지 못했습니다.\"}\n");
}

}  // namespace
}  // namespace veltrano
