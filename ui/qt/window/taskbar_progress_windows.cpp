// Progress over the window's taskbar button through the shell's ITaskbarList3.

#include "ui/qt/window/taskbar_progress.hpp"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <windows.h>
#include <shobjidl.h>

namespace veltrano::ui::qt {

// The taskbar's interface, made on the first run so that start-up pays nothing for it, and a watch
// for the button being made anew (Explorer restarted), which forgets the progress it showed.
struct TaskbarProgress::Native final : public QAbstractNativeEventFilter {
    explicit Native(TaskbarProgress& owner) : progress(owner) {
        void* made = nullptr;
        // COM is ready on the GUI thread: Qt's Windows platform initialises OLE there.
        if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3, &made))) {
            list = static_cast<ITaskbarList3*>(made);
            if (FAILED(list->HrInit())) {
                list->Release();
                list = nullptr;
            }
        }
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~Native() override {
        if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
        if (list) list->Release();
    }

    // The window's handle, or none while the native window does not exist.
    HWND window() const { return reinterpret_cast<HWND>(progress.window_.internalWinId()); }

    void show() {
        if (list && window()) list->SetProgressState(window(), progress.running_ ? TBPF_INDETERMINATE : TBPF_NOPROGRESS);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        const auto* msg = static_cast<const MSG*>(message);
        if (type == "windows_generic_MSG" && msg->message == button_created && msg->hwnd && msg->hwnd == window()) show();
        return false;
    }

    TaskbarProgress& progress;
    const UINT button_created = RegisterWindowMessageW(L"TaskbarButtonCreated");
    ITaskbarList3* list = nullptr;
};

TaskbarProgress::TaskbarProgress(QWidget& window) : window_(window) {}

TaskbarProgress::~TaskbarProgress() = default;

void TaskbarProgress::set_running(bool running) {
    if (running == running_) return;
    running_ = running;
    // Only the Windows platform has the taskbar (not the offscreen one of the tests).
    if (QGuiApplication::platformName() != QLatin1String("windows")) return;
    if (!native_) native_ = std::make_unique<Native>(*this);
    native_->show();
}

}  // namespace veltrano::ui::qt
