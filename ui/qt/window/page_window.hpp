#pragma once
// The page's window: it passes the keyboard's walk, Escape, closes, resizes and its first showing on
// to the page that shows in it.

#include <QWidget>

namespace veltrano::ui::qt {

class PageWindow final : public QWidget {
public:
    // What the window passes on.
    class Events {
    public:
        virtual ~Events() = default;
        // Tab (forward) or Shift+Tab.
        virtual void step_focus(bool forward) = 0;
        // Escape with no modifier.
        virtual void escape() = 0;
        // Whether the window may close now.
        virtual bool accept_close() = 0;
        virtual void resized() = 0;
        // The window shows for the first time: its native window exists now.
        virtual void shown_first() = 0;
    };

    explicit PageWindow(Events& events) : events_(events) {}

protected:
    // Tab and Shift+Tab walk the controls in the order the page keeps; while a render changes the
    // widgets, Qt must not move the focus on its own.
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Events& events_;
    bool shown_ = false;
};

}  // namespace veltrano::ui::qt
