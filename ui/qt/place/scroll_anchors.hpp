#pragma once
// Scroll anchoring, as browsers do it: across the renders of a turn of the event loop, one control of
// each scrolled column (its anchor) keeps its place in the window, and the column scrolls by as much
// as the content above it grew or shrank.
//
// The anchor is the control the user last pressed or moved the focus to, while it is in view; else,
// unless the column is at its top, the first control in view. When it went, the nearest control that remains in keyboard order takes
// its place. For the user's control the place holds even where the column cannot scroll so far:
// the column holds empty room above it (where something went) or below the content (where it runs
// short), and lets the room go when the user scrolls or the column changes size; room above shrinks
// first when something comes back above.

#include <QPointer>
#include <QWidget>

#include <vector>

namespace veltrano::ui::qt {

class ScrollColumn;

class ScrollAnchors {
public:
    // The user pressed `control` or moved the focus to it.
    void user_on(QWidget* control) { user_ = control; }
    QWidget* user_control() const { return user_; }
    // `now` took the place of `went`, which a render let go: it stands where `went` stood.
    void replaced(QWidget* went, QWidget* now);

    // At the start of a turn: where `controls`, the column's controls in keyboard order, stand.
    void note(ScrollColumn* column, const std::vector<QWidget*>& controls);
    // Once the turn's layouts ran: scrolls `column` so that its anchor stands where it stood. Whether
    // it had one.
    bool keep(ScrollColumn* column);
    // The turn is over.
    void clear() { noted_.clear(); }

private:
    struct Noted {
        QPointer<ScrollColumn> column;
        int value = 0;
        // In keyboard order, with their tops in the content.
        std::vector<std::pair<QPointer<QWidget>, int>> controls;
        int user = -1;   // the user's control, when it was in view
        int first = -1;  // the first control in view
    };
    // Scrolls so that `anchor` stands `top` below the view's top, holding room where scrolling falls
    // short.
    static void hold_in_place(ScrollColumn* column, QWidget* anchor, int top);

    QPointer<QWidget> user_;
    std::vector<Noted> noted_;
};

}  // namespace veltrano::ui::qt
