#include "session_end.hpp"

#include <QGuiApplication>
#include <QString>
#include <QWidget>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace veltrano::ui::qt {

void show_session_block_reason(QWidget& window, const std::optional<std::string>& reason) {
#ifdef Q_OS_WIN
    // A window not made yet gets the reason when it is (the page shows it again then).
    if (QGuiApplication::platformName() != QLatin1String("windows") || !window.testAttribute(Qt::WA_WState_Created)) {
        return;
    }
    const auto handle = reinterpret_cast<HWND>(window.winId());
    if (reason) {
        const std::wstring text = QString::fromStdString(*reason).toStdWString();
        ShutdownBlockReasonCreate(handle, text.c_str());
    } else {
        ShutdownBlockReasonDestroy(handle);
    }
#else
    (void)window;
    (void)reason;
#endif
}

}  // namespace veltrano::ui::qt
