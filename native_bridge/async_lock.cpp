#include "async_lock.hpp"

#include "wakeup.hpp"

namespace veltrano {

bool AsyncLock::try_take() noexcept {
    // Newcomers never overtake a waiter: the lock stays held while it is handed over.
    if (locked_) return false;
    locked_ = true;
    return true;
}

void AsyncLock::unlock() {
    if (waiters_.empty()) {
        locked_ = false;
        return;
    }
    auto next = waiters_.front();
    waiters_.pop_front();
    // The lock passes straight to the next waiter; it runs on the next turn of the loop, not
    // inside the releasing coroutine.
    resume_later(next);
}

}  // namespace veltrano
