#pragma once
// What tests ask the operating system about processes, the one place where that differs by platform.

#include <QtGlobal>

#ifdef _WIN32
#include <windows.h>
#else
#include <QDir>

#include <cerrno>
#include <csignal>
#endif

namespace veltrano::testing {

// Whether a process can ignore the request to end that precedes killing it. Windows has none that a
// console program could ignore: there the request ends it.
#ifdef _WIN32
inline constexpr bool kTerminateCanBeIgnored = false;
#else
inline constexpr bool kTerminateCanBeIgnored = true;
#endif

// The process has ended and nothing of it is left: on Unix also no zombie waiting to be reaped.
inline bool process_gone(qint64 pid) {
#ifdef _WIN32
    HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!handle) return true;
    const bool ended = WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
    CloseHandle(handle);
    return ended;
#else
    return ::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH;
#endif
}

// Open descriptors (Unix) or handles (Windows) of this process.
inline int open_handles() {
#ifdef _WIN32
    DWORD count = 0;
    GetProcessHandleCount(GetCurrentProcess(), &count);
    return static_cast<int>(count);
#else
    return static_cast<int>(
        QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files).size());
#endif
}

// Whether the process really runs under Windows' own kernel, not under Wine.
inline bool under_wine() {
#ifdef _WIN32
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

}  // namespace veltrano::testing
