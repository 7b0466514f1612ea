#pragma once
// The demo service's operations: one handler each, found by name.

#include "demo_config.hpp"
#include "wire.hpp"

#include <QDir>

#include <string_view>

namespace sim {

struct Outcome {
    bool ok = true;
    Json data = Json::object();
    Json error;  // a Korean text, or {"message": ..., "code": ...}
};

// Runs `op` against the state in `state_dir`. Unknown operations are refused, never thrown.
Outcome run_operation(const DemoConfig& config, const QDir& state_dir, std::string_view op, const Json& args);

}  // namespace sim
