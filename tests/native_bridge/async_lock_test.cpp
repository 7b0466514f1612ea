#include "native_bridge/async_lock.hpp"
#include "native_bridge/wakeup.hpp"
#include "tests/support/async.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrano {
namespace {

using testing::await;
using testing::pump;

QCoro::Task<> hold(AsyncLock& lock, Wakeup& release, std::vector<std::string>& log, std::string name) {
    log.push_back(name + " waits");
    auto guard = co_await lock.lock();
    log.push_back(name + " holds");
    co_await release.wait(std::nullopt);
    log.push_back(name + " releases");
}

TEST(AsyncLock, ServesWaitersInArrivalOrderOneAtATime) {
    AsyncLock lock;
    Wakeup release;
    std::vector<std::string> log;
    auto a = hold(lock, release, log, "a");
    auto b = hold(lock, release, log, "b");
    auto c = hold(lock, release, log, "c");
    EXPECT_TRUE(lock.locked());
    EXPECT_EQ(lock.waiting(), 2u);

    for (int i = 0; i < 3; ++i) {
        pump(std::chrono::milliseconds(5));
        release.notify();
    }
    pump(std::chrono::milliseconds(5));
    EXPECT_EQ(log, (std::vector<std::string>{"a waits", "a holds", "b waits", "c waits", "a releases", "b holds",
                                             "b releases", "c holds", "c releases"}));
    EXPECT_FALSE(lock.locked());
}

TEST(AsyncLock, NewcomerDoesNotOvertakeAWaiterBeingHandedTheLock) {
    AsyncLock lock;
    Wakeup release;
    std::vector<std::string> log;
    auto a = hold(lock, release, log, "a");
    auto b = hold(lock, release, log, "b");
    release.notify();
    pump(std::chrono::milliseconds(1));  // a releases; b is handed the lock but not yet running
    auto c = hold(lock, release, log, "c");
    pump(std::chrono::milliseconds(5));
    ASSERT_GE(log.size(), 6u);
    EXPECT_EQ(log[4], "b holds");
    EXPECT_EQ(log[5], "c waits");
    release.notify();
    pump(std::chrono::milliseconds(5));
    release.notify();
    pump(std::chrono::milliseconds(5));
    EXPECT_EQ(log.back(), "c releases");
}

QCoro::Task<int> guarded_throw(AsyncLock& lock) {
    auto guard = co_await lock.lock();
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
    const auto waited = [](Wakeup& w) -> QCoro::Task<int> {
        co_await w.wait(Seconds(0.01));
        co_return 1;
    };
    EXPECT_EQ(await(waited(wakeup)), 1);
    EXPECT_EQ(wakeup.parked(), 0u);
}

}  // namespace
}  // namespace veltrano
