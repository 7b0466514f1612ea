#pragma once
// The process's peak resident memory so far, for tests and benchmarks that bound it.

#include <fstream>
#include <string>

namespace veltrano::testing {

// VmHWM from /proc/self/status, in KiB; 0 where it cannot be read.
inline long peak_rss_kib() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        std::getline(status, key);
    }
    return 0;
}

}  // namespace veltrano::testing
