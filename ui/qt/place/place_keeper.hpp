#pragma once
// The user's place in the window, which a render must not move: the keyboard focus (FocusKeeper)
// and the scroll position of each scrolled column. Taken before the reconciler changes the widgets;
// the focus is put back after each render, the scroll positions once the renders of a turn of the
// event loop are done and the layouts have run, before anything paints.
//
// Each scrolled column keeps the control the user is on where it stands (see ScrollAnchors). A
// banner that is news (see Announcements) is told to assistive technology; it is brought into view
// only when the column has no control to keep in place. A new screen starts at its top.

#include "ui/qt/place/focus_keeper.hpp"
#include "ui/qt/place/announcements.hpp"
#include "ui/qt/place/press_watch.hpp"
#include "ui/qt/place/scroll_anchors.hpp"
#include "ui/qt/widgets/mount.hpp"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

namespace veltrano::ui::qt {

class ScrollColumn;

// Keeps the user's place in one window across renders.
class PlaceKeeper {
public:
    explicit PlaceKeeper(QWidget* window);

    // Before the reconciler changes the widgets of `root`.
    void before(const Mount& root);
    // After it did. Nothing moves when `changed` is false and no new screen was announced.
    // `announced`: the nodes on screen that announce news, as the reconciler found them.
    void after(const Mount& root, bool changed, const std::vector<Announced>& announced);
    // The next render shows another screen.
    void start_new_screen() { new_screen_ = true; }

    // Tab (forward) or Shift+Tab; nothing while the widgets change.
    void step_focus(bool forward);
    // The focus went somewhere by the user's hand: the control the user is on.
    void focus_changed(QWidget* now);

    // The widgets that may hold the focus, in tree order (a scrolled column counts as a place).
    const std::vector<QPointer<QWidget>>& chain() const { return focus_.chain(); }
    // The banners whose news was last told to assistive technology.
    const std::vector<QPointer<QWidget>>& told() const { return news_.told(); }

private:
    struct Column {
        QPointer<ScrollColumn> column;
        int value = 0;
    };
    void open_turn(const Mount& root);
    void close_turn();
    void restore_scroll(const Mount& root);

    QWidget* window_;
    ScrollAnchors anchors_;
    FocusKeeper focus_;
    Announcements news_;
    PressWatch press_watch_;

    // This turn of the event loop: how things stood when it began, and what its renders did.
    const Mount* root_ = nullptr;
    bool turn_open_ = false;
    bool turn_new_screen_ = false;
    bool scroll_due_ = false;
    std::vector<Column> columns_;
    bool rendering_ = false;
    bool new_screen_ = false;
};

}  // namespace veltrano::ui::qt
