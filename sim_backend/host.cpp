#include "host.hpp"

#include <QDir>

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#include <tlhelp32.h>
#else
#include <unistd.h>
#endif

namespace sim {

long long parent_process_id() {
#ifdef _WIN32
    const DWORD self = GetCurrentProcessId();
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    long long parent = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == self) {
            parent = entry.th32ParentProcessID;
            break;
        }
    }
    CloseHandle(snapshot);
    return parent;
#else
    return static_cast<long long>(::getppid());
#endif
}

namespace {

#ifdef _WIN32
// The C runtime may hold a duplicate of the standard handle (Wine's does): closing its stream then
// leaves the pipe open, so the handle itself is closed too.
void close_standard(FILE* stream, DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    const bool runtime_owns_it = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))) == handle;
    std::fclose(stream);
    if (!runtime_owns_it && handle && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    SetStdHandle(which, nullptr);
}
#endif

}  // namespace

void close_standard_output() {
    std::fflush(stdout);
#ifdef _WIN32
    close_standard(stdout, STD_OUTPUT_HANDLE);
#else
    ::close(STDOUT_FILENO);
#endif
}

void close_standard_input() {
#ifdef _WIN32
    close_standard(stdin, STD_INPUT_HANDLE);
#else
    ::close(STDIN_FILENO);
#endif
}

Json process_facts(int argc, char** argv) {
    Json arguments = Json::array();
    for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
#ifdef _WIN32
    const bool console_window = GetConsoleWindow() != nullptr;
#else
    const bool console_window = false;
#endif
    return Json{{"cwd", QDir::currentPath().toStdString()},
                {"arguments", arguments},
                {"console_window", console_window},
                {"parent_pid", parent_process_id()}};
}

}  // namespace sim
