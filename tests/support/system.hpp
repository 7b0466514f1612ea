#pragma once
// What tests ask of the operating system, the one place where that differs by platform.

#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

#ifdef _WIN32
#include <windows.h>
#include <tlhelp32.h>
#else

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <thread>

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

// Waits until the process `pid`, a child of this one, has ended, at most `bound`. Blocks without
// running the event loop and reaps nothing, so the client has not learnt of the end yet.
inline bool wait_until_ended(qint64 pid, std::chrono::milliseconds bound) {
#ifdef _WIN32
    HANDLE handle = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!handle) return true;
    const bool ended = WaitForSingleObject(handle, static_cast<DWORD>(bound.count())) == WAIT_OBJECT_0;
    CloseHandle(handle);
    return ended;
#else
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        siginfo_t info{};
        // __WALL: Qt may start its children without the usual exit signal.
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT | __WALL) != 0) {
            return errno == ECHILD;  // already reaped
        }
        if (info.si_pid == static_cast<pid_t>(pid)) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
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

// The processes this one started that are still there: on Unix zombies too, which nobody has reaped.
inline int child_processes() {
#ifdef _WIN32
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ParentProcessID == GetCurrentProcessId()) ++count;
    }
    CloseHandle(snapshot);
    return count;
#else
    const QByteArray self = QByteArray::number(static_cast<qint64>(::getpid()));
    int count = 0;
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat("/proc/" + pid + "/stat");
        if (!stat.open(QIODevice::ReadOnly)) continue;
        // "pid (name) state ppid ...": the name may hold blanks and parentheses, so count from its end.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1] == self) ++count;
    }
    return count;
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

// A symbolic link at `link` to the directory `target`. False where the system refuses it (Windows
// without Developer Mode or elevation) or only pretends to make it (Wine 8 reports success and makes
// nothing).
inline bool make_directory_link(const QString& target, const QString& link) {
#ifdef _WIN32
    constexpr DWORD kAllowUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    const bool made = CreateSymbolicLinkW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(link).utf16()),
                                          reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(target).utf16()),
                                          SYMBOLIC_LINK_FLAG_DIRECTORY | kAllowUnprivileged) != 0;
#else
    const bool made = QFile::link(target, link);
#endif
    return made && QDir(link).exists();
}

}  // namespace veltrano::testing
