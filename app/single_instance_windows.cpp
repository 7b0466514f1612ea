// The session's client mutex, and the hand-over of a second start to the first client's window.

#include "app/single_instance.hpp"

#include "app/version.hpp"

#include <windows.h>

#include <string>

namespace veltrano {

namespace {

// "Local\": the user's own session, so other sessions' clients never meet this one.
std::wstring object_name(const wchar_t* suffix) {
    std::wstring name = L"Local\\";
    for (const char* c = kInstanceName; *c; ++c) name += static_cast<wchar_t>(*c);
    return name + suffix;
}

struct WindowSearch {
    DWORD process = 0;
    HWND window = nullptr;
};

// The client's main window: visible, top-level and owned by no other window.
BOOL CALLBACK take_main_window(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search->process || !IsWindowVisible(window) || GetWindow(window, GW_OWNER)) return TRUE;
    search->window = window;
    return FALSE;
}

// The running client published its process id; its window is restored and brought to the front.
// This process was just started by the user, so Windows lets it hand the foreground on.
void hand_over() {
    HANDLE published = OpenFileMappingW(FILE_MAP_READ, FALSE, object_name(L".process").c_str());
    if (!published) return;
    WindowSearch search;
    if (const void* view = MapViewOfFile(published, FILE_MAP_READ, 0, 0, sizeof(DWORD))) {
        search.process = *static_cast<const DWORD*>(view);
        UnmapViewOfFile(view);
    }
    CloseHandle(published);
    if (search.process == 0) return;  // still starting: its window comes up by itself
    EnumWindows(take_main_window, reinterpret_cast<LPARAM>(&search));
    if (!search.window) return;
    if (IsIconic(search.window)) ShowWindow(search.window, SW_RESTORE);
    AllowSetForegroundWindow(search.process);
    SetForegroundWindow(search.window);
}

}  // namespace

SingleInstance::SingleInstance() {
    mutex_ = CreateMutexW(nullptr, FALSE, object_name(L"").c_str());
    if (mutex_ && GetLastError() == ERROR_ALREADY_EXISTS) {
        first_ = false;
        CloseHandle(mutex_);
        mutex_ = nullptr;
        hand_over();
        return;
    }
    // Without the mutex (an odd system) the client still runs, alone or not.
    published_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(DWORD),
                                    object_name(L".process").c_str());
    if (!published_) return;
    if (void* view = MapViewOfFile(published_, FILE_MAP_WRITE, 0, 0, sizeof(DWORD))) {
        *static_cast<DWORD*>(view) = GetCurrentProcessId();
        UnmapViewOfFile(view);
    }
}

SingleInstance::~SingleInstance() {
    if (published_) CloseHandle(published_);
    if (mutex_) CloseHandle(mutex_);
}

}  // namespace veltrano
