// The bridge under churn: backends that break every exchange, in four ways at once, so that every
// request costs a restart. Each request ends with its failure, nothing crashes, and the restarts
// leave no process or handle behind.
//
// VELTRANO_CHURN_RESTARTS sets the restarts a way for a long run (200 by default).

#include "native_bridge/failures.hpp"
#include "native_bridge/windows_bridge.hpp"
#include "tests/support/async.hpp"
#include "tests/support/sim.hpp"
#include "tests/support/system.hpp"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace veltrano {
namespace {

using namespace veltrano::testing;

struct ChurnWay {
    const char* name;
    const char* scenario;
    const char* text;  // the failure every request of this way ends with
};

const ChurnWay kWays[] = {
    {"not JSON, then an exit", R"({"default": {"raw": "not json\n", "then": "exit"}})", texts::cannot_communicate},
    {"an array, then the output closed", R"({"default": {"raw": "[1]\n", "then": "close_stdout"}})",
     texts::bad_form},
    {"another id, and an exit without answering the quit line",
     R"({"default": {"respond": {"id": 0, "ok": true}}, "quit": {"reply": false}})", texts::bad_form},
    {"not JSON, and an exit 30 ms after answering the quit line",
     R"({"default": {"raw": "not json\n"}, "quit": {"exit_delay_ms": 30}})", texts::cannot_communicate},
};

int restarts_a_way() {
    bool given = false;
    const int count = qEnvironmentVariableIntValue("VELTRANO_CHURN_RESTARTS", &given);
    return given && count > 0 ? count : 200;
}

// Each way runs its own copy of the stand-in in a folder beside its scenario: the backend runs in
// its own folder, so one relative scenario path serves every way at once.
class ChurnBackends {
public:
    ChurnBackends() {
        for (const ChurnWay& way : kWays) {
            const QString folder = dir_.filePath(QString::number(executables_.size()));
            QDir().mkpath(folder);
            QFile scenario(folder + "/scenario.json");
            scenario.open(QIODevice::WriteOnly);
            scenario.write(way.scenario);
            scenario.close();
            executables_.push_back(folder + "/VELTRANO.Client.exe");
            QFile::copy(sim_executable(), executables_.back());
        }
        qputenv("VELTRANO_SIM_SCENARIO", "scenario.json");
    }
    ~ChurnBackends() { qunsetenv("VELTRANO_SIM_SCENARIO"); }
    ChurnBackends(const ChurnBackends&) = delete;
    ChurnBackends& operator=(const ChurnBackends&) = delete;

    const QString& executable(std::size_t way) const { return executables_[way]; }

private:
    QTemporaryDir dir_;
    std::vector<QString> executables_;
};

// How the requests of one way ended, by their failure texts (or "answered").
using Endings = std::map<std::string, int>;

QCoro::Task<Endings> request_status(WindowsBridge& bridge, int requests) {
    Endings endings;
    for (int i = 0; i < requests; ++i) {
        try {
            co_await bridge.request("status");
            ++endings["answered"];
        } catch (const BridgeUnavailable& e) {
            ++endings[e.what()];
        } catch (const std::exception& e) {
            ++endings[std::string("not unavailable: ") + e.what()];
        }
    }
    co_return endings;
}

// Runs one request loop per bridge, all of them at once.
QCoro::Task<std::vector<Endings>> all_at_once(std::vector<std::unique_ptr<WindowsBridge>>& bridges, int requests) {
    std::vector<QCoro::Task<Endings>> runs;
    for (auto& bridge : bridges) runs.push_back(request_status(*bridge, requests));
    std::vector<Endings> endings;
    for (auto& run : runs) endings.push_back(co_await std::move(run));
    co_return endings;
}

TEST(BridgeChurn, BackendsBreakingEveryExchangeInFourWaysAtOnceCostOnlyRestarts) {
    const int restarts = restarts_a_way();
    const int children_before = child_processes();
    ChurnBackends backends;
    std::vector<std::unique_ptr<WindowsBridge>> bridges;
    for (std::size_t way = 0; way < std::size(kWays); ++way) {
        bridges.push_back(std::make_unique<WindowsBridge>(Platform::windows, backends.executable(way)));
    }

    // A first round pays for what any restart needs once (the event loop's and the system's helpers).
    await(all_at_once(bridges, 1));
    run_until([&] { deliver_posted_events(); return child_processes() <= children_before; });
    const int handles_before = open_handles();

    // The bound only turns a hang into a failure; a busy machine makes the run slower, not red.
    const auto endings = await(all_at_once(bridges, restarts), std::chrono::seconds(60 + 4 * restarts));
    for (std::size_t way = 0; way < std::size(kWays); ++way) {
        SCOPED_TRACE(kWays[way].name);
        Endings expected{{kWays[way].text, restarts}};
        // Wine without its preloader (as installed here) now and then fails a new process before it runs
        // ("failed to map the shared user data"): that request ends as the table says for a backend that
        // cannot start, and the next one starts it anew. Nowhere else may a launch fail.
        const auto refused = endings[way].find(texts::start_failed);
        if (under_wine() && refused != endings[way].end()) {
            std::cout << kWays[way].name << ": " << refused->second << " launches refused by Wine\n";
            expected[kWays[way].text] -= refused->second;
            expected[texts::start_failed] = refused->second;
        }
        EXPECT_EQ(endings[way], expected);
        EXPECT_EQ(bridges[way]->process(), nullptr) << "a broken exchange leaves no process running";
    }

    // What the stops let go of later (deferred deletions, the system's reaping) is waited for.
    EXPECT_TRUE(run_until([&] { deliver_posted_events(); return child_processes() <= children_before; }))
        << child_processes() << " backend processes left, " << children_before << " before";
    EXPECT_TRUE(run_until([&] { deliver_posted_events(); return open_handles() <= handles_before; }))
        << open_handles() << " handles open, " << handles_before << " before";
}

}  // namespace
}  // namespace veltrano
