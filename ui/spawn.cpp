/*
 * Runs a task inside a wrapper coroutine that catches whatever escapes it and hands the message to
 * one process-wide handler.
 */
#include "spawn.hpp"

#include <QtGlobal>

#include <exception>
#include <utility>

namespace veltrano::ui {

namespace {

std::function<void(const std::string&)>& failure_handler() {
    static std::function<void(const std::string&)> handler = [](const std::string& what) {
        qCritical("unhandled failure in an event handler: %s", what.c_str());
    };
    return handler;
}

// Takes the task by value, so the coroutine's own frame keeps it alive while suspended.
QCoro::Task<> guarded(QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        failure_handler()(e.what());
    } catch (...) {
        failure_handler()("unknown failure");
    }
}

}  // namespace

// Also applies to tasks already running; the handler must not be empty, as it is called unchecked.
void set_unhandled_failure_handler(std::function<void(const std::string&)> handler) {
    failure_handler() = std::move(handler);
}

void spawn(QCoro::Task<> task) { guarded(std::move(task)); }

}  // namespace veltrano::ui
