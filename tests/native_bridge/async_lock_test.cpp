/*
 * Checks the lock's order, hand-over and release on failure, and the wakeup's timeout, with small
 * coroutines on the Qt event loop. In the ordering tests the holders write their steps to one log
 * and park on a shared wakeup; the test turns the loop until a step is logged, notifies, and
 * compares the whole log. A called coroutine runs at once to its first suspension, so the state
 * can be checked right after the calls.
 */
#include "native_bridge/async_lock.hpp"
#include "native_bridge/wakeup.hpp"
#include "tests/support/async.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace veltrano {
namespace {

using testing::await;
using testing::run_until;

// The lock, wakeup and log are references and must outlive the coroutine; the name is a copy,
// since it is used after suspensions. The guard lives until the coroutine ends, so "releases" is
// logged just before the lock passes on.
QCoro::Task<> hold(AsyncLock& lock, Wakeup& release, std::vector<std::string>& log, std::string name) {
    log.push_back(name + " waits");
    auto guard = co_await lock.lock();
    log.push_back(name + " holds");
    co_await release.wait(std::nullopt);
    log.push_back(name + " releases");
}

// The guard is moved out to the caller, so the lock stays held after this coroutine ends, until
// the caller resets the optional.
QCoro::Task<> take(AsyncLock& lock, std::optional<AsyncLock::Guard>& guard) {
    guard.emplace(co_await lock.lock());
}

bool logged(const std::vector<std::string>& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

TEST(AsyncLock, ServesWaitersInArrivalOrderOneAtATime) {
    AsyncLock lock;
    Wakeup release;
    std::vector<std::string> log;
    auto a = hold(lock, release, log, "a");
    auto b = hold(lock, release, log, "b");
    auto c = hold(lock, release, log, "c");
    EXPECT_TRUE(lock.locked());
    // The holder is not counted: a has the lock, b and c wait.
    EXPECT_EQ(lock.waiting(), 2u);

    // Each holder is let go only once it holds and waits, so no release is lost in between.
    for (const std::string name : {"a", "b", "c"}) {
        ASSERT_TRUE(run_until([&] { return logged(log, name + " holds") && release.parked() == 1; })) << name;
        release.notify();
    }
    ASSERT_TRUE(run_until([&] { return logged(log, "c releases"); }));
    EXPECT_EQ(log, (std::vector<std::string>{"a waits", "a holds", "b waits", "c waits", "a releases", "b holds",
                                             "b releases", "c holds", "c releases"}));
    EXPECT_FALSE(lock.locked());
}

TEST(AsyncLock, NewcomerDoesNotOvertakeAWaiterBeingHandedTheLock) {
    AsyncLock lock;
    Wakeup release;
    std::vector<std::string> log;
    std::optional<AsyncLock::Guard> first;
    auto a = take(lock, first);
    ASSERT_TRUE(first.has_value());
    auto b = hold(lock, release, log, "b");
    first.reset();  // b is handed the lock; it runs on a later turn of the loop
    EXPECT_TRUE(lock.locked());
    // b has left the queue but has not run yet; the lock counts as taken in between.
    EXPECT_EQ(lock.waiting(), 0u);
    auto c = hold(lock, release, log, "c");  // arrives in between and must queue behind b
    EXPECT_EQ(lock.waiting(), 1u);

    ASSERT_TRUE(run_until([&] { return logged(log, "b holds") && release.parked() == 1; }));
    EXPECT_FALSE(logged(log, "c holds"));
    release.notify();
    ASSERT_TRUE(run_until([&] { return logged(log, "c holds") && release.parked() == 1; }));
    release.notify();
    ASSERT_TRUE(run_until([&] { return logged(log, "c releases"); }));
    EXPECT_EQ(log, (std::vector<std::string>{"b waits", "c waits", "b holds", "b releases", "c holds",
                                             "c releases"}));
    EXPECT_FALSE(lock.locked());
}

QCoro::Task<int> guarded_throw(AsyncLock& lock) {
    auto guard = co_await lock.lock();
    // Unwinding destroys the guard, which frees the lock; the exception reaches the test through
    // await.
    throw std::runtime_error("boom");
    co_return 0;
}

TEST(AsyncLock, ReleasedWhenTheHolderFails) {
    AsyncLock lock;
    EXPECT_THROW(await(guarded_throw(lock)), std::runtime_error);
    EXPECT_FALSE(lock.locked());
}

TEST(Wakeup, TimesOutWithoutANotify) {
    Wakeup wakeup;
    // The wakeup is a parameter and not a capture, since a coroutine does not copy its lambda's
    // captures into its own frame.
    const auto waited = [](Wakeup& w) -> QCoro::Task<int> {
        co_await w.wait(Seconds(0.01));
        co_return 1;
    };
    EXPECT_EQ(await(waited(wakeup)), 1);
    EXPECT_EQ(wakeup.parked(), 0u);
}

}  // namespace
}  // namespace veltrano
