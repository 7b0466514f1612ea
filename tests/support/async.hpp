#pragma once
// Running coroutines to their end inside a test, with a bound so a hang fails instead of stalling.

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <optional>

namespace veltrano::testing {

// An awaited task that has not ended by then never will: many tests at once, sanitized or under Wine
// on two cores, can make a task that restarts backends take minutes.
inline constexpr std::chrono::milliseconds kPatientAwait = std::chrono::minutes(5);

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
T await(QCoro::Task<T> task, std::chrono::milliseconds limit = kPatientAwait) {
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    QEventLoop loop;
    detail::drive(std::move(task), &result, &error, &done, &loop);
    detail::spin(loop, done, limit);
    if (error) std::rethrow_exception(error);
    return std::move(*result);
}

inline void await(QCoro::Task<> task, std::chrono::milliseconds limit = kPatientAwait) {
    std::exception_ptr error;
    bool done = false;
    QEventLoop loop;
    detail::drive_void(std::move(task), &error, &done, &loop);
    detail::spin(loop, done, limit);
    if (error) std::rethrow_exception(error);
}

// Delivers what is queued on the loop now, deferred deletions included, without waiting for more.
inline void deliver_posted_events() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs the event loop until `done()` holds; the bound is only the failure, never the expected wait,
// so a busy machine makes the test slower, not red.
template <typename Predicate>
bool run_until(Predicate done, std::chrono::milliseconds bound = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Wakes at least every few milliseconds to look again at conditions outside the loop
        // (a child process ending, a handle closing).
        QEventLoop loop;
        QTimer::singleShot(5, &loop, [&loop] { loop.quit(); });
        loop.exec();
    }
    return true;
}

}  // namespace veltrano::testing
