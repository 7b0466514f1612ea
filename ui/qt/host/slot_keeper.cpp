/*
 * Gives each model one view, found by the model's address, and stamps every placement with a
 * rising number. A release only queues the view with its number; park_released() later hides those
 * whose number is still current. A control that moves to another slot within a render thus keeps
 * its widget, whichever of the two calls comes first.
 */
#include "ui/qt/host/slot_keeper.hpp"

#include "ui/qt/widgets/checkbox_view.hpp"
#include "ui/qt/widgets/text_field_view.hpp"

#include <QWidget>

namespace veltrano::ui::qt {

InputSlotKeeper::InputSlotKeeper(QWidget* window, Census& census) : parking_(new QWidget(window)), census_(census) {
    // Persistent controls wait here while no slot shows them.
    parking_->hide();
}

NodeView* InputSlotKeeper::place_slot(const Node& node, int& placement) {
    const bool checkbox = node.slot_kind == SlotKind::checkbox;
    const void* key = checkbox ? static_cast<const void*>(node.checkbox) : static_cast<const void*>(node.text_field);
    if (!key) return nullptr;
    Entry& entry = slots_[key];
    if (!entry.view) {
        if (checkbox) {
            entry.view = new CheckboxView(parking_, node.checkbox);
        } else {
            entry.view = new TextFieldView(parking_, node.text_field);
        }
        ++census_.created;
    }
    entry.placement = ++placements_;
    placement = entry.placement;
    return entry.view;
}

void InputSlotKeeper::release_slot(NodeView* view, int placement) { released_.emplace_back(view, placement); }

void InputSlotKeeper::park_released() {
    // Placed as 4, then placed again as 5: a queued release of 4 matches no entry, so the widget
    // stays in its new slot.
    for (const auto& [view, placement] : released_) {
        for (const auto& [key, entry] : slots_) {
            if (entry.view == view && entry.placement == placement) {
                QWidget* widget = view->widget();
                widget->hide();
                widget->setParent(parking_);
            }
        }
    }
    released_.clear();
}

}  // namespace veltrano::ui::qt
