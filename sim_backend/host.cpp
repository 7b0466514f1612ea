#include "host.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#include <tlhelp32.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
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

#ifdef _WIN32

namespace {

std::wstring native(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

// The program file of a running process; empty when it cannot be looked up.
QString program_of(long long pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process) return {};
    wchar_t path[4096];
    DWORD size = sizeof path / sizeof path[0];
    const bool named = QueryFullProcessImageNameW(process, 0, path, &size);
    CloseHandle(process);
    return named ? QString::fromWCharArray(path, static_cast<qsizetype>(size)) : QString();
}

}  // namespace

// The helper runs from a copy in `scratch`: the installer replaces the client's folder, where the
// helper and this program lie, and Windows keeps a running program's files from being replaced.
bool restart_client_after(long long client_pid, const QString& installer, const QDir& scratch) {
    const QString client = program_of(client_pid);
    if (QFileInfo(client).fileName().compare(QLatin1String("veltrano.exe"), Qt::CaseInsensitive) != 0) return false;
    const QString helper = scratch.filePath(QStringLiteral("veltrano-demo-restart.exe"));
    QFile::remove(helper);
    if (!QDir().mkpath(scratch.path()) ||
        !QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("veltrano-demo-restart.exe")),
                     helper)) {
        return false;
    }
    std::wstring command = L"\"" + native(helper) + L"\" " + std::to_wstring(client_pid) + L" \"" + native(client) + L"\"";
    if (!installer.isEmpty()) command += L" \"" + native(installer) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // Detached and inheriting nothing: the client's pipes must not stay open in it.
    if (!CreateProcessW(native(helper).c_str(), command.data(), nullptr, nullptr, FALSE,
                        DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP, nullptr, native(scratch.path()).c_str(), &startup,
                        &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

#else

// No installer runs here; a grandchild of its own session waits for the client and starts it anew.
bool restart_client_after(long long client_pid, const QString&, const QDir&) {
    const QString client = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(client_pid));
    const QString name = QFileInfo(client).fileName();
    if (name != QLatin1String("veltrano") && name != QLatin1String("veltrano-demo")) return false;
    const QByteArray program = QFile::encodeName(client);
    const QByteArray folder = QFile::encodeName(QFileInfo(client).absolutePath());
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child > 0) {
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // Only async-signal-safe calls from here on.
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild != 0) ::_exit(grandchild < 0 ? 1 : 0);
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd) ::dup2(null, fd);
    const timespec tick{0, 100 * 1000 * 1000};
    for (int i = 0; i < 1200 && (::kill(static_cast<pid_t>(client_pid), 0) == 0 || errno == EPERM); ++i) {
        ::nanosleep(&tick, nullptr);
    }
    if (::chdir(folder.constData()) == 0) ::execl(program.constData(), program.constData(), static_cast<char*>(nullptr));
    ::_exit(127);
}

#endif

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
