#pragma once
// The window's taskbar button shows that a long action runs: on Windows as indeterminate progress
// over the button. Other systems have no such place; there it does nothing.

#include <memory>

class QWidget;

namespace veltrano::ui::qt {

class TaskbarProgress {
public:
    explicit TaskbarProgress(QWidget& window);
    ~TaskbarProgress();
    TaskbarProgress(const TaskbarProgress&) = delete;
    TaskbarProgress& operator=(const TaskbarProgress&) = delete;

    // Shows the progress or takes it away. A button that does not exist yet shows it once it does.
    void set_running(bool running);

private:
    struct Native;

    QWidget& window_;
    bool running_ = false;
    std::unique_ptr<Native> native_;
};

}  // namespace veltrano::ui::qt
