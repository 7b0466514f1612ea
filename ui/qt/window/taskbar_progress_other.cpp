// Only Windows shows a program's progress on its taskbar button.

#include "ui/qt/window/taskbar_progress.hpp"

namespace veltrano::ui::qt {

struct TaskbarProgress::Native {};

TaskbarProgress::TaskbarProgress(QWidget& window) : window_(window) {}

TaskbarProgress::~TaskbarProgress() = default;

void TaskbarProgress::set_running(bool running) { running_ = running; }

}  // namespace veltrano::ui::qt
