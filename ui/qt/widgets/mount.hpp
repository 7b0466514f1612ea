#pragma once
// The widgets on screen, shaped like the tree they show.

#include "ui/qt/widgets/node_view.hpp"

#include <QPointer>

#include <string>
#include <vector>

namespace veltrano::ui::qt {

// A widget showing a node that announces news, and the node's words.
struct Announced {
    QPointer<QWidget> widget;
    std::string words;
};

// The widgets on screen, shaped like the tree they show.
struct Mount {
    NodeView* view = nullptr;
    // A persistent control's widget: it belongs to the page and is never deleted here.
    bool persistent = false;
    int placement = 0;
    std::vector<Mount> children;
};

// The widgets that may hold the focus, in tree order (see NodeView::focus_chain).
void collect_focus_chain(const Mount& mount, std::vector<QWidget*>& out);

}  // namespace veltrano::ui::qt
