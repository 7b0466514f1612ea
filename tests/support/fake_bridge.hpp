#pragma once
// An in-process bridge for controller tests: it records every request, answers from a script, and
// can hold a request open until the test releases it.

#include "native_bridge/bridge.hpp"

#include <coroutine>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace veltrano::testing {

class FakeBridge final : public Bridge {
public:
    enum class Kind { data, unavailable, rejected, invalid, other };
    struct Reply {
        Kind kind = Kind::data;
        Json data = Json::object();
        std::string text;
    };
    struct Call {
        std::string op;
        Json args;
    };

    explicit FakeBridge(bool available = true) : available_(available) {}

    bool available() const override { return available_; }
    QCoro::Task<Json> request(std::string operation, std::optional<Json> args = std::nullopt) override;
    QCoro::Task<> close() override;

    // The next request for `op` gets this answer (answers queue up per operation; without one the
    // answer is an empty object).
    void answer(const std::string& op, Json data);
    void fail(const std::string& op, Kind kind, std::string text);
    // The next request for `op` stays open until release().
    void hold(const std::string& op);
    void release();
    bool holding() const { return static_cast<bool>(held_); }

    std::vector<std::string> ops() const;

    std::vector<Call> calls;
    int closes = 0;

private:
    bool available_;
    std::map<std::string, std::deque<Reply>> script_;
    std::map<std::string, int> holds_;
    std::coroutine_handle<> held_;
};

}  // namespace veltrano::testing
