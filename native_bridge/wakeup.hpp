#pragma once
// Coroutines parked until something changes or their own deadline passes.
//
// Resumption always happens on a later turn of the event loop, never from inside the signal that
// caused it, so a woken coroutine may freely destroy the object that woke it.

#include "timings.hpp"

#include <coroutine>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

namespace veltrano {

// Runs `handle` on the next turn of the event loop.
void resume_later(std::coroutine_handle<> handle);

class Wakeup {
    struct Parked {
        std::coroutine_handle<> handle;
        QTimer* timer = nullptr;  // owned; deleted later because it may be the one firing
    };

public:
    Wakeup() = default;
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;
    ~Wakeup();

    class Awaiter {
    public:
        Awaiter(Wakeup& owner, std::optional<Seconds> timeout) : owner_(owner), timeout_(timeout) {}
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { owner_.park(handle, timeout_); }
        void await_resume() const noexcept {}

    private:
        Wakeup& owner_;
        std::optional<Seconds> timeout_;
    };

    // Suspends until the next notify() or until `timeout` has passed (no timeout: until notified).
    Awaiter wait(std::optional<Seconds> timeout) { return Awaiter(*this, timeout); }

    // Resumes every parked coroutine.
    void notify();

    std::size_t parked() const { return parked_.size(); }

private:
    void park(std::coroutine_handle<> handle, std::optional<Seconds> timeout);
    void release(Parked* parked);

    std::vector<std::unique_ptr<Parked>> parked_;
};

}  // namespace veltrano
