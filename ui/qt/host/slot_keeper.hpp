#pragma once
// The widgets of the persistent input controls (text fields and checkboxes): one for each model, for
// the page's life, shown by whichever slot of the tree holds the model. While no slot does, the widget
// waits hidden in a parking place.

#include "ui/qt/host/reconciler.hpp"

#include <unordered_map>
#include <utility>
#include <vector>

class QWidget;

namespace veltrano::ui::qt {

class InputSlotKeeper final : public SlotKeeper {
public:
    // The parking place is a hidden child of `window`; the widgets made are counted in `census`.
    InputSlotKeeper(QWidget* window, Census& census);

    NodeView* place_slot(const Node& node, int& placement) override;
    void release_slot(NodeView* view, int placement) override;
    // Parks the widgets released during a render and not placed again since.
    void park_released();

private:
    struct Entry {
        NodeView* view = nullptr;
        int placement = 0;
    };

    QWidget* parking_;
    Census& census_;
    std::unordered_map<const void*, Entry> slots_;
    std::vector<std::pair<NodeView*, int>> released_;
    int placements_ = 0;
};

}  // namespace veltrano::ui::qt
