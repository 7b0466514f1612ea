#include "windows_pipe_process.hpp"

#include "wipe.hpp"

#include <QRandomGenerator>
#include <QWinEventNotifier>

#include <windows.h>

#include <cwchar>
#include <functional>
#include <utility>
#include <vector>

namespace veltrano {

namespace {

// What is read at once, and what the pipe holds before a writer waits.
constexpr DWORD kBlockBytes = kReadBlockBytes;

// A read that is due (bytes are there, or the pipe has broken) completes at once; the bound only
// keeps a pipe that says otherwise from holding up the event loop.
constexpr DWORD kDueReadMs = 100;

// A named pipe, since anonymous ones cannot be used with overlapped I/O. `ours` is overlapped and
// stays with the client; `theirs` is inheritable, synchronous, and goes to the backend.
bool make_pipe(bool backend_reads, HANDLE* ours, HANDLE* theirs) {
    static unsigned serial = 0;
    wchar_t name[96];
    std::swprintf(name, sizeof name / sizeof name[0], L"\\\\.\\pipe\\veltrano-%lu-%u-%08x", GetCurrentProcessId(),
                  ++serial, QRandomGenerator::system()->generate());
    const DWORD direction = backend_reads ? PIPE_ACCESS_OUTBOUND : PIPE_ACCESS_INBOUND;
    // One instance, ours first: nobody else can take the pipe's other end.
    *ours = CreateNamedPipeW(name, direction | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                             PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
                             kBlockBytes, kBlockBytes, 0, nullptr);
    if (*ours == INVALID_HANDLE_VALUE) return false;
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    *theirs = CreateFileW(name, backend_reads ? (GENERIC_READ | FILE_WRITE_ATTRIBUTES) : GENERIC_WRITE, 0,
                          &inherited, OPEN_EXISTING, 0, nullptr);
    if (*theirs == INVALID_HANDLE_VALUE) {
        CloseHandle(*ours);
        *ours = INVALID_HANDLE_VALUE;
        return false;
    }
    return true;
}

bool is_end_of_pipe(DWORD error) {
    return error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED || error == ERROR_HANDLE_EOF;
}

}  // namespace

// The event that an overlapped operation sets when it completes, and the notifier that reports it on
// the event loop.
//
// Qt's notifier waits for the event on the system's thread pool. A wait that has seen the event set
// still calls back after the notifier was disabled (Wine's pool checks only that the wait exists),
// and that callback writes into the notifier and posts an event to it: destroyed while its event can
// be set, a notifier leaves both to freed memory. So a notifier ends only in its own last
// activation, where Qt holds no wait for it: `retire` sets the event, and the activation it brings
// disables the notifier, which then goes once that activation has returned.
class CompletionEvent {
public:
    CompletionEvent() : event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    CompletionEvent(const CompletionEvent&) = delete;
    CompletionEvent& operator=(const CompletionEvent&) = delete;
    ~CompletionEvent() { retire(); }

    HANDLE event() const { return event_; }

    // Calls `completed` on the event loop each time the event is set, until retired. The event is
    // reset first: an operation that completes meanwhile sets it again, and an event left set would
    // call back without end.
    void watch(std::function<void()> completed) {
        notifier_ = new QWinEventNotifier(event_);
        connection_ = QObject::connect(notifier_, &QWinEventNotifier::activated, notifier_,
                                       [event = event_, completed = std::move(completed)] {
                                           ResetEvent(event);
                                           completed();
                                       });
    }

    // Calls back no more. May run inside the notifier's own activation.
    void retire() {
        HANDLE event = std::exchange(event_, nullptr);
        QWinEventNotifier* notifier = std::exchange(notifier_, nullptr);
        if (!notifier) {
            if (event) CloseHandle(event);
            return;
        }
        QObject::disconnect(connection_);
        QObject::connect(notifier, &QWinEventNotifier::activated, notifier, [notifier, event] {
            notifier->setEnabled(false);
            CloseHandle(event);
            notifier->deleteLater();
        });
        SetEvent(event);
    }

private:
    HANDLE event_;
    QWinEventNotifier* notifier_ = nullptr;
    QMetaObject::Connection connection_;
};

// One end of a pipe that we own, with the operation in flight on it.
struct PipeEnd {
    HANDLE handle = INVALID_HANDLE_VALUE;
    CompletionEvent completion;
    OVERLAPPED overlapped{};
    bool pending = false;
    QByteArray buffer;  // the block being read, or the bytes being written: alive until completion

    bool open() const { return handle != INVALID_HANDLE_VALUE; }

    void arm() {
        ResetEvent(completion.event());
        overlapped = OVERLAPPED{};
        overlapped.hEvent = completion.event();
    }

    // Cancels what is in flight and waits for the cancellation, which completes at once: the
    // system writes into `overlapped` and `buffer` until then. Only then the notifier retires.
    void close() {
        if (pending) {
            CancelIoEx(handle, &overlapped);
            DWORD ignored = 0;
            GetOverlappedResult(handle, &overlapped, &ignored, TRUE);
            pending = false;
        }
        if (open()) CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
        // The bytes being written may be the password's line.
        wipe(buffer);
        completion.retire();
    }

    ~PipeEnd() { close(); }
};

struct WindowsPipeProcess::Pipes {
    PipeEnd input;   // the backend's standard input
    PipeEnd output;  // the backend's standard output
    HANDLE backend_input = INVALID_HANDLE_VALUE;
    HANDLE backend_output = INVALID_HANDLE_VALUE;
    HANDLE process = nullptr;  // our own handle, to ask whether the backend has ended

    // What the launch hands to CreateProcess, alive until it has returned.
    STARTUPINFOEXW startup{};
    HANDLE inherited[3] = {};
    std::vector<char> attributes;

    void close_backend_ends() {
        if (backend_input != INVALID_HANDLE_VALUE) CloseHandle(backend_input);
        if (backend_output != INVALID_HANDLE_VALUE) CloseHandle(backend_output);
        backend_input = backend_output = INVALID_HANDLE_VALUE;
        if (startup.lpAttributeList) DeleteProcThreadAttributeList(startup.lpAttributeList);
        startup.lpAttributeList = nullptr;
    }

    ~Pipes() {
        close_backend_ends();
        if (process) CloseHandle(process);
    }
};

WindowsPipeProcess::WindowsPipeProcess(std::size_t max_line_bytes)
    : BackendProcess(max_line_bytes), pipes_(std::make_unique<Pipes>()) {}

WindowsPipeProcess::~WindowsPipeProcess() = default;

bool WindowsPipeProcess::prepare_channels(QProcess& process) {
    Pipes& p = *pipes_;
    if (!p.input.completion.event() || !p.output.completion.event()) return false;
    if (!make_pipe(true, &p.input.handle, &p.backend_input)) return false;
    if (!make_pipe(false, &p.output.handle, &p.backend_output)) return false;

    // Qt opens the null device for both; the backend gets our pipes instead.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setCreateProcessArgumentsModifier([this](QProcess::CreateProcessArguments* args) {
        Pipes& p = *pipes_;
        // The backend is a console program: without this flag Windows would open a console window.
        args->flags |= CREATE_NO_WINDOW;
        args->inheritHandles = TRUE;
        p.startup.StartupInfo = *args->startupInfo;
        p.startup.StartupInfo.cb = sizeof p.startup;
        p.startup.StartupInfo.dwFlags |= STARTF_USESTDHANDLES;
        p.startup.StartupInfo.hStdInput = p.backend_input;
        p.startup.StartupInfo.hStdOutput = p.backend_output;
        // The backend inherits its three standard handles and nothing else the client has open.
        p.inherited[0] = p.backend_input;
        p.inherited[1] = p.backend_output;
        p.inherited[2] = p.startup.StartupInfo.hStdError;
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        p.attributes.resize(size);
        auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(p.attributes.data());
        if (InitializeProcThreadAttributeList(list, 1, 0, &size)) {
            const DWORD count = p.inherited[2] ? 3 : 2;
            if (UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, p.inherited,
                                          count * sizeof(HANDLE), nullptr, nullptr)) {
                p.startup.lpAttributeList = list;
                args->flags |= EXTENDED_STARTUPINFO_PRESENT;
            } else {
                DeleteProcThreadAttributeList(list);
                p.attributes.clear();
            }
        }
        args->startupInfo = &p.startup.StartupInfo;
    });
    return true;
}

void WindowsPipeProcess::channels_launched() {
    Pipes& p = *pipes_;
    // The backend holds its own copies once it started; without it the pipes break at once.
    p.close_backend_ends();
    // Opened while Qt still holds the process, so the id cannot name another one yet.
    if (const qint64 pid = process().processId(); pid > 0) {
        p.process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    }
    // Both retire with their pipe ends, at the latest in this object's destructor: no call reaches
    // `this` after it.
    p.input.completion.watch([this] { write_completed(); });
    p.output.completion.watch([this] { read_completed(); });
    start_read();
}

void WindowsPipeProcess::start_read() {
    PipeEnd& out = pipes_->output;
    if (!out.open() || out.pending) return;
    out.buffer.resize(kBlockBytes);
    out.arm();
    if (ReadFile(out.handle, out.buffer.data(), kBlockBytes, nullptr, &out.overlapped) ||
        GetLastError() == ERROR_IO_PENDING) {
        out.pending = true;  // completes through the event, also when it completed at once
        return;
    }
    end_output(GetLastError());
}

void WindowsPipeProcess::read_completed() {
    PipeEnd& out = pipes_->output;
    if (!out.pending) return;
    DWORD n = 0;
    if (!GetOverlappedResult(out.handle, &out.overlapped, &n, FALSE)) {
        const DWORD error = GetLastError();
        if (error == ERROR_IO_INCOMPLETE) return;
        out.pending = false;
        end_output(error);
        return;
    }
    out.pending = false;
    received(std::string_view(out.buffer.constData(), n));
    start_read();
    changed();
}

void WindowsPipeProcess::end_output(unsigned long error) {
    pipes_->output.close();
    if (is_end_of_pipe(error)) {
        output_ended();
    } else {
        read_failed();  // not the end of the stream: the reader reports an input error
        changed();
    }
}

bool WindowsPipeProcess::read_block() {
    // Only a read that is due is waited for, so none of these waits can last.
    PipeEnd& out = pipes_->output;
    if (!out.open()) return false;
    if (!out.pending) {
        start_read();
        if (!out.pending) return false;  // the pipe has ended
    }
    DWORD n = 0;
    DWORD error = ERROR_SUCCESS;
    if (!GetOverlappedResult(out.handle, &out.overlapped, &n, FALSE)) {
        error = GetLastError();
        if (error == ERROR_IO_INCOMPLETE) {
            // The read still waits: it is due if bytes are waiting or the pipe has broken.
            DWORD waiting = 0;
            if (PeekNamedPipe(out.handle, nullptr, 0, nullptr, &waiting, nullptr)) {
                if (waiting == 0) return false;
            } else if (!is_end_of_pipe(GetLastError())) {
                return false;
            }
            if (GetOverlappedResultEx(out.handle, &out.overlapped, &n, kDueReadMs, FALSE)) {
                error = ERROR_SUCCESS;
            } else {
                error = GetLastError();
                if (error == WAIT_TIMEOUT || error == ERROR_IO_INCOMPLETE) return false;
            }
        }
    }
    out.pending = false;
    if (error != ERROR_SUCCESS) {
        end_output(error);
        return false;
    }
    received(std::string_view(out.buffer.constData(), n));
    // The next read is in flight whether or not this turn takes another block.
    start_read();
    return true;
}

void WindowsPipeProcess::close_output_channel() { pipes_->output.close(); }

bool WindowsPipeProcess::exit_status_ready() {
    // The end of the output is no sign here: under Wine the pipe breaks only some time after the exit.
    return pipes_->process && WaitForSingleObject(pipes_->process, 0) == WAIT_OBJECT_0;
}

void WindowsPipeProcess::flush_input() {
    PipeEnd& in = pipes_->input;
    const std::string_view bytes = unsent();
    if (!in.open() || in.pending || bytes.empty()) return;
    // A copy of its own for the system to write from while more may be queued; the queue keeps
    // the bytes until the system has taken them.
    in.buffer = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    in.arm();
    if (WriteFile(in.handle, in.buffer.constData(), static_cast<DWORD>(in.buffer.size()), nullptr, &in.overlapped) ||
        GetLastError() == ERROR_IO_PENDING) {
        in.pending = true;
        return;
    }
    // The backend takes no more input.
    in.close();
    input_failed();
    changed();
}

void WindowsPipeProcess::write_completed() {
    PipeEnd& in = pipes_->input;
    if (!in.pending) return;
    DWORD n = 0;
    if (!GetOverlappedResult(in.handle, &in.overlapped, &n, FALSE)) {
        if (GetLastError() == ERROR_IO_INCOMPLETE) return;
        in.pending = false;
        in.close();
        input_failed();
        changed();
        return;
    }
    in.pending = false;
    wipe(in.buffer);
    sent(n);  // what the system did not take stays first in the queue
    flush_input();
    changed();
}

void WindowsPipeProcess::close_input_channel() { pipes_->input.close(); }

std::unique_ptr<BackendProcess> make_backend_process(std::size_t max_line_bytes) {
    return std::make_unique<WindowsPipeProcess>(max_line_bytes);
}

}  // namespace veltrano
