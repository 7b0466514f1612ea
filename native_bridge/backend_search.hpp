#pragma once
// Finding the backend executable.

#include "platform.hpp"

#include <QString>

#include <optional>

namespace veltrano {

inline constexpr const char* kBackendFileName = "VELTRANO.Client.exe";

// Where the search looks. Tests hand in their own; the client uses current().
struct SearchPlaces {
    QString override_value;    // VELTRANO_BRIDGE_EXE as set (empty when unset)
    QString executable_dir;    // directory of the running executable
    QString program_dir;       // directory of the client's own program files
    bool development_folders;  // also look in the backend's build folders beside the program directory

    static SearchPlaces current();
};

// The absolute, link-resolved path of the backend, or nothing. Touches only the file system.
std::optional<QString> find_windows_binary(Platform platform, const SearchPlaces& places = SearchPlaces::current());

}  // namespace veltrano
