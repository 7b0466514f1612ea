#pragma once
// Whether the client runs on Windows: taken once at start and handed to what depends on it.

namespace veltrano {

enum class Platform { windows, other };

// The platform this program was built for.
constexpr Platform host_platform() {
#ifdef _WIN32
    return Platform::windows;
#else
    return Platform::other;
#endif
}

}  // namespace veltrano
