#pragma once
// Brings the widgets from showing one tree to showing the next: a node of the same kind at the same
// place keeps its widget and gets only what changed; children are matched by index.

#include "ui/qt/widgets/mount.hpp"
#include "ui/qt/widgets/node_view.hpp"

#include <QPointer>

#include <string>
#include <vector>

namespace veltrano::ui::qt {

// Where the widgets of the persistent input controls come from and go back to.
class SlotKeeper {
public:
    virtual ~SlotKeeper() = default;
    // The one widget for the node's model, or nullptr for a slot without one. Each call is a new
    // placement and returns its number.
    virtual NodeView* place_slot(const Node& node, int& placement) = 0;
    // The slot's widget left the tree; unless it was placed again since `placement`, it is put away.
    virtual void release_slot(NodeView* view, int placement) = 0;
};

class Reconciler {
public:
    Reconciler(Census& census, SlotKeeper& keeper) : census_(census), slots_(keeper) {}

    // `mount` shows `before` (or nothing) as child `index` of `host`; afterwards it shows `now`.
    void sync(const Node* before, const Node& now, Mount& mount, ChildHost& host, int index);
    // Takes the widgets of `mount` away from `host`.
    void unmount(Mount& mount, ChildHost& host);

    // Whether anything on screen changed since the last reset: structure, or a widget's look.
    bool changed = false;
    // The nodes on screen that announce news, with what they say, in tree order: filled by each sync
    // from the root.
    std::vector<Announced> announced;

private:
    Mount build(const Node& node, ChildHost& host, int index);
    NodeView* create(const Node& node, QWidget* parent);
    void sync_children(const Node& before, const Node& now, Mount& mount, ChildHost& host);
    void release(Mount& mount);

    Census& census_;
    SlotKeeper& slots_;
};

// Which children of `before` go on showing which children of `now`: pairs of indices, both rising.
// Children that look alike are paired first, even when others came or went between them; what is
// left between two pairs is paired in order while the kinds allow. So a banner that appears above
// three panels leaves the three panels (and the focus and text in them) where they were.
std::vector<std::pair<int, int>> match_children(const std::vector<Node>& before, const std::vector<Node>& now);

// What an announcing node says: the words of its texts, as the node gives them.
std::string words_of(const Node& node);

}  // namespace veltrano::ui::qt
