#pragma once
// Running coroutines to their end inside a test, with a bound so a hang fails instead of stalling.

#include <QEventLoop>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <optional>

namespace veltrano::testing {

namespace detail {
template <typename T>
QCoro::Task<> drive(QCoro::Task<T> task, std::optional<T>* result, std::exception_ptr* error, bool* done,
                    QEventLoop* loop) {
    try {
        *result = co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    loop->quit();
}

inline QCoro::Task<> drive_void(QCoro::Task<> task, std::exception_ptr* error, bool* done, QEventLoop* loop) {
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    loop->quit();
}

inline void spin(QEventLoop& loop, const bool& done, std::chrono::milliseconds limit) {
    if (done) return;
    QTimer::singleShot(limit, &loop, [&loop] { loop.quit(); });
    loop.exec();
    if (!done) {
        // The coroutine still refers to this stack frame: stopping here is the only safe way out.
        ADD_FAILURE() << "awaited task did not finish within " << limit.count() << " ms";
        std::abort();
    }
}
}  // namespace detail

// Runs `task` on the event loop until it ends; rethrows its failure.
template <typename T>
T await(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    QEventLoop loop;
    detail::drive(std::move(task), &result, &error, &done, &loop);
    detail::spin(loop, done, limit);
    if (error) std::rethrow_exception(error);
    return std::move(*result);
}

inline void await(QCoro::Task<> task, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    std::exception_ptr error;
    bool done = false;
    QEventLoop loop;
    detail::drive_void(std::move(task), &error, &done, &loop);
    detail::spin(loop, done, limit);
    if (error) std::rethrow_exception(error);
}

// Lets the event loop run for a while (to let queued work happen), without blocking it.
inline void pump(std::chrono::milliseconds time) {
    QEventLoop loop;
    QTimer::singleShot(time, &loop, [&loop] { loop.quit(); });
    loop.exec();
}

}  // namespace veltrano::testing
