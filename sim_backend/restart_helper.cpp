// The demo's restart into a client update, on Windows: what the real backend does once the client
// has ended. The stand-in starts it from a copy outside the client's folder, so that nothing in
// that folder is in use while the installer replaces it.
//
//   veltrano-demo-restart.exe CLIENT_PID CLIENT_EXE [INSTALLER]
//
// Waits for the client to end, runs the installer silently into the client's folder when given,
// and in any case starts the client again from that folder.

#include <windows.h>

#include <cwchar>
#include <string>

namespace {

// Bounds: the client is already closing; an installation takes seconds.
constexpr DWORD kClientEndMs = 120000;
constexpr DWORD kInstallMs = 600000;

bool run(const std::wstring& program, std::wstring command_line, const std::wstring& folder, DWORD wait_ms) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &process)) {
        return false;
    }
    if (wait_ms) WaitForSingleObject(process.hProcess, wait_ms);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 3) return 2;
    const DWORD client_pid = std::wcstoul(argv[1], nullptr, 10);
    const std::wstring client = argv[2];
    const std::wstring installer = argc > 3 ? argv[3] : L"";
    const std::wstring folder = client.substr(0, client.find_last_of(L"\\/"));

    if (HANDLE parent = OpenProcess(SYNCHRONIZE, FALSE, client_pid)) {
        WaitForSingleObject(parent, kClientEndMs);
        CloseHandle(parent);
    }
    // NSIS takes the folder unquoted and last.
    if (!installer.empty()) run(installer, L"\"" + installer + L"\" /S /D=" + folder, folder, kInstallMs);
    return run(client, L"\"" + client + L"\"", folder, 0) ? 0 : 1;
}
