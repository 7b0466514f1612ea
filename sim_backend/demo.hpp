#pragma once
// Demo mode: a small, believable service with an account, two game installations, releases,
// settings and a client update, its state kept in a folder of its own.

#include <string>

namespace sim {

struct DemoOptions {
    std::string state_dir;    // empty: the user's demo folder (%LOCALAPPDATA%\VELTRANO\demo, or
                              // $XDG_STATE_HOME/veltrano/demo), kept between runs
    std::string config_path;  // the demo's own configuration (account, versions, delays)
    std::string record_path;  // empty: record nothing
};

// Serves requests until input ends or a quit line arrives; returns the exit code.
int run_demo(const DemoOptions& options);

}  // namespace sim
