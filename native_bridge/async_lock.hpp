#pragma once
// A non-reentrant mutual-exclusion lock for coroutines on one event loop, served in arrival order.

#include <coroutine>
#include <cstddef>
#include <deque>
#include <utility>

namespace veltrano {

class AsyncLock {
public:
    // Holds the lock until destroyed; movable, so it can be returned from an awaiter.
    class Guard {
    public:
        explicit Guard(AsyncLock* lock) : lock_(lock) {}
        Guard(Guard&& other) noexcept : lock_(std::exchange(other.lock_, nullptr)) {}
        Guard& operator=(Guard&&) = delete;
        Guard(const Guard&) = delete;
        ~Guard() {
            if (lock_) lock_->unlock();
        }

    private:
        AsyncLock* lock_;
    };

    class Awaiter {
    public:
        explicit Awaiter(AsyncLock& lock) : lock_(lock) {}
        bool await_ready() noexcept { return lock_.try_take(); }
        void await_suspend(std::coroutine_handle<> handle) { lock_.waiters_.push_back(handle); }
        Guard await_resume() noexcept { return Guard(&lock_); }

    private:
        AsyncLock& lock_;
    };

    AsyncLock() = default;
    AsyncLock(const AsyncLock&) = delete;
    AsyncLock& operator=(const AsyncLock&) = delete;

    // `auto guard = co_await lock.lock();` waits behind everyone who asked before.
    Awaiter lock() { return Awaiter(*this); }

    bool locked() const { return locked_; }
    std::size_t waiting() const { return waiters_.size(); }

private:
    bool try_take() noexcept;
    void unlock();

    bool locked_ = false;
    std::deque<std::coroutine_handle<>> waiters_;
};

}  // namespace veltrano
