#pragma once
// The user's place in the window, which a render must not move: the keyboard focus and the scroll
// position of each scrolled column. Taken before the reconciler changes the widgets; the focus is put
// back after each render, the scroll positions once the renders of a turn of the event loop are done
// and the layouts have run, before anything paints.
// Also the keyboard's walk through the controls (Tab and Shift+Tab), in tree order, which is the order
// they stand on screen.
//
// After a render the focused control keeps the focus while it is still there, also when it became
// unavailable (a button waiting for its request). When it went, the control standing in its place
// takes it, unavailable or not, else the nearest one in the same part of the window (the scrolled
// content, or what lies outside it). When only a disabled control stands there, the focus stays at
// the place (the column, else the window), out of sight, and Tab goes on from it.
//
// Each scrolled column keeps the control the user is on where it stands (see ScrollAnchors). A notice
// or result banner that appears, or whose words changed, is told to assistive technology; it is
// brought into view only when the column has no control to keep in place. One taken away and put
// back unchanged within the same turn of the event loop is not news. A new screen starts at its top.

#include "ui/qt/place/scroll_anchors.hpp"
#include "ui/qt/widgets/mount.hpp"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

namespace veltrano::ui::qt {

class ScrollColumn;

// Keeps the user's place in one window across renders.
class PlaceKeeper {
public:
    explicit PlaceKeeper(QWidget* window);
    ~PlaceKeeper();

    // Before the reconciler changes the widgets of `root`.
    void before(const Mount& root);
    // After it did. Nothing moves when `changed` is false and no new screen was announced.
    // `announced`: the nodes on screen that announce news, as the reconciler found them.
    void after(const Mount& root, bool changed, const std::vector<Announced>& announced);
    // The next render shows another screen.
    void start_new_screen() { new_screen_ = true; }

    // Tab (forward) or Shift+Tab: the next control in tree order that takes the focus, round the end.
    void step_focus(bool forward);
    // While the widgets change, nothing but this keeps the focus.
    bool rendering() const { return rendering_; }
    // The focus went somewhere by the user's hand: the control the user is on.
    void focus_changed(QWidget* now);

    // The widgets that may hold the focus, in tree order (a scrolled column counts as a place).
    const std::vector<QPointer<QWidget>>& chain() const { return chain_; }
    // The banners whose news was last told to assistive technology.
    const std::vector<QPointer<QWidget>>& told() const { return told_; }

private:
    struct Column {
        QPointer<ScrollColumn> column;
        int value = 0;
    };
    // A banner's place (its parent and index there) and its words.
    struct Said {
        const QWidget* parent = nullptr;
        int place = -1;
        std::string words;
        bool operator==(const Said&) const = default;
    };
    static Said said_by(const Announced& banner);
    // A press of the pointer landed on `widget`.
    void pressed(QWidget* widget);
    void open_turn(const Mount& root);
    void close_turn();
    void rebuild_chain(const Mount& root);
    void restore_focus();
    void restore_scroll(const Mount& root);
    // The focus goes to `place` (a column, or a control that stays), else to the window.
    void put(QWidget* place);
    // The focus goes to `widget` by the render's hand; it is scrolled into view. `went`: the control
    // the user was on, which `widget` now stands in the place of.
    void take(QWidget* widget, QWidget* went);
    // What stands between `after` and `before` in `region` takes the focus; when only a disabled
    // control does, the place itself (the column, else the window); when nothing does, the nearest
    // control after the place (else before it).
    void settle_at(QWidget* region, QWidget* after, QWidget* before, QWidget* went);
    int index_of(const QWidget* widget) const;
    QWidget* region_of(const QWidget* widget) const;

    QWidget* window_;
    std::unique_ptr<QObject> press_watch_;
    ScrollAnchors anchors_;
    std::vector<QPointer<QWidget>> chain_;
    // Every banner on screen.
    std::vector<Announced> banners_;

    // This render: the keyboard order and the focus before it. Widgets a render lets go are deleted
    // later, never during it, so a plain pointer holds for the render.
    std::vector<QPointer<QWidget>> old_chain_;
    QWidget* focus_ = nullptr;
    // Where the focused control stood before the render: a control put aside leaves its part.
    QWidget* focus_region_ = nullptr;

    // This turn of the event loop: how things stood when it began, and what its renders did.
    const Mount* root_ = nullptr;
    bool turn_open_ = false;
    bool turn_new_screen_ = false;
    bool scroll_due_ = false;
    QPointer<QWidget> turn_focus_;
    std::vector<Column> columns_;
    std::vector<Said> turn_banners_;
    std::vector<QPointer<QWidget>> appeared_;
    std::vector<QPointer<QWidget>> told_;
    QPointer<QWidget> moved_to_;
    bool rendering_ = false;
    bool new_screen_ = false;
};

}  // namespace veltrano::ui::qt
