// What a long-running client needs from the bridge: nothing leaks across many restarts, a noisy or
// runaway backend costs bounded memory.

#include "native_bridge/backend_process.hpp"
#include "native_bridge/windows_bridge.hpp"
#include "tests/support/bridge_outcome.hpp"
#include "tests/support/peak_memory.hpp"
#include "tests/support/system.hpp"
#include "tests/support/sim.hpp"

#include <gtest/gtest.h>

#include <string>

namespace veltrano {
namespace {

using namespace veltrano::testing;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryIsMeasurable = false;  // the sanitizer's quarantine keeps freed memory around
#else
constexpr bool kMemoryIsMeasurable = true;
#endif


TEST(BridgeProcess, ManyRestartsLeaveNoHandleBehind) {
    SimScenario sim(Json::object());
    auto bridge = WindowsBridge(Platform::windows, sim_executable());
    ASSERT_EQ(call(bridge, "status").kind, "ok");
    await(bridge.close());
    deliver_posted_events();
    const int before = open_handles();
    for (int i = 0; i < 200; ++i) {
        const auto outcome = call(bridge, "status");
        ASSERT_EQ(outcome.kind, "ok") << "restart " << i << ": " << outcome.text;
        await(bridge.close());
    }
    // What a closed exchange lets go of later (deferred deletions) is waited for, not timed.
    run_until([&] { deliver_posted_events(); return open_handles() <= before; }, std::chrono::seconds(10));
    EXPECT_EQ(open_handles(), before);
}

TEST(BridgeProcess, EndlessOutputCostsBoundedMemory) {
    SimScenario sim(Json::parse(R"({"by_id": {"2": {"stream": {"bytes": 134217728}}}})"));
    // The line bound, not the read's, must end the exchange, however busy the machine.
    auto bridge = WindowsBridge(Platform::windows, sim_executable(), 120.0);
    // A first exchange pays for what any exchange needs once (the event loop's helpers, buffers).
    ASSERT_EQ(call(bridge, "status").kind, "ok");
    const long before = peak_rss_kib();
    const auto outcome = call(bridge, "status");
    EXPECT_EQ(outcome.text, texts::interrupted);
    if (kMemoryIsMeasurable) {
        // About 2 MiB here (line bound and one read block), on Linux and under Wine alike.
        EXPECT_LT(peak_rss_kib() - before, 8 * 1024) << "peak grew by KiB";
    }
    EXPECT_EQ(call(bridge, "status").kind, "ok");
    await(bridge.close());
}

TEST(BridgeProcess, BackendFloodingItsErrorStreamIsStillAnswered) {
    SimScenario sim(Json::parse(R"({"stderr_flood": true, "default": {"delay_ms": 100, "respond": {"ok": true}}})"));
    auto bridge = WindowsBridge(Platform::windows, sim_executable());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(call(bridge, "status").kind, "ok");
    await(bridge.close());
}

}  // namespace
}  // namespace veltrano
