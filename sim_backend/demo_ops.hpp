#pragma once
// The demo service's operations: one handler each, found by name.

#include "demo_config.hpp"
#include "wire.hpp"

#include <QDir>

#include <string>
#include <string_view>

namespace sim {

struct Outcome {
    bool ok = true;
    Json data = Json::object();
    Json error;  // a Korean text, or {"message": ..., "code": ...}
};

// A sign-in without "remember" lasts as long as this process and is never written down: a backend
// started later against the same folder finds the device signed out.
struct Session {
    std::string identity;  // empty: none
};

// Runs `op` against the state in `state_dir` and this process's `session`. Unknown operations are
// refused, never thrown.
Outcome run_operation(const DemoConfig& config, const QDir& state_dir, Session& session, std::string_view op,
                      const Json& args);

}  // namespace sim
