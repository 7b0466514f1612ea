/*
 * Requests pass through fixed stages: the call is recorded, availability is checked, the coroutine
 * may suspend, and then a queued reply is returned or thrown. Tests fill the per-operation queues
 * and hold counts first. A held request parks its handle in held_, which has room for one at a
 * time, until release() resumes it.
 */
#include "fake_bridge.hpp"

#include "native_bridge/failures.hpp"

#include <stdexcept>

namespace veltrano::testing {

namespace {
struct Gate {
    std::coroutine_handle<>* slot;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { *slot = handle; }
    void await_resume() const noexcept {}
};
}  // namespace

QCoro::Task<Json> FakeBridge::request(std::string operation, std::optional<Json> args) {
    // Recorded before the availability check, so refused requests appear in calls too; missing and
    // null arguments both become an empty object.
    calls.push_back(Call{operation, args && !args->is_null() ? *args : Json::object()});
    if (!available_) throw BridgeUnavailable(texts::not_installed);
    if (holds_[operation] > 0) {
        --holds_[operation];
        co_await Gate{&held_};
    }
    // Chosen after the gate, so an answer queued while the request was held still reaches it.
    Reply reply;
    auto& queue = script_[operation];
    if (!queue.empty()) {
        reply = std::move(queue.front());
        queue.pop_front();
    }
    switch (reply.kind) {
    case Kind::data:
        break;
    case Kind::unavailable:
        throw BridgeUnavailable(reply.text);
    case Kind::rejected:
        throw BridgeRejected(reply.text);
    case Kind::invalid:
        throw BridgeInvalidArgument(reply.text);
    case Kind::other:
        throw std::logic_error(reply.text);
    }
    co_return reply.data;
}

QCoro::Task<> FakeBridge::close() {
    ++closes;
    co_return;
}

void FakeBridge::answer(const std::string& op, Json data) { script_[op].push_back(Reply{Kind::data, std::move(data), {}}); }

void FakeBridge::fail(const std::string& op, Kind kind, std::string text) {
    script_[op].push_back(Reply{kind, Json::object(), std::move(text)});
}

void FakeBridge::hold(const std::string& op) { ++holds_[op]; }

void FakeBridge::release() {
    // Cleared before resuming, because the coroutine may run on into another held request that
    // stores a new handle.
    auto handle = std::exchange(held_, nullptr);
    if (handle) handle.resume();
}

std::vector<std::string> FakeBridge::ops() const {
    std::vector<std::string> out;
    for (const auto& call : calls) out.push_back(call.op);
    return out;
}

}  // namespace veltrano::testing
