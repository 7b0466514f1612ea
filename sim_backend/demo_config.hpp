#pragma once
// The demo's account, release versions and pacing, read from veltrano-sim.json beside the binary.

#include <map>
#include <string>
#include <string_view>

namespace sim {

struct DemoConfig {
    std::string identity = "demo@veltrano.test";
    std::string password = "veltrano-demo-2026";
    std::string latest_version = "2.18.10-p3";
    std::string previous_version = "2.18.10-p2";
    std::string game_version = "2.18.10-p1";  // what the demo installations start at
    std::string client_version = "0.1.8";
    std::string client_latest_version = "0.1.9";
    // A demo installer beside the stand-in, staged by a client update when it is there.
    std::string client_installer = "veltrano-update-setup.exe";
    std::map<std::string, long long, std::less<>> delays_ms = {
        {"status", 150},  {"settings", 150},  {"discover", 150},      {"set-auto", 150},
        {"login", 600},   {"logout", 600},    {"latest", 400},        {"previous", 400},
        {"client-latest", 400}, {"patch", 2500}, {"downgrade", 2500}, {"client-update", 2000},
        {"client-restart", 300},
    };

    // How long `op` pretends to work; 0 for anything unlisted.
    long long delay_ms(std::string_view op) const;
};

// Reads `path` over the defaults; a missing file, a broken file or a key of the wrong type keeps
// the defaults. VELTRANO_SIM_FAST=1 turns every delay into 0.
DemoConfig load_demo_config(const std::string& path);

}  // namespace sim
