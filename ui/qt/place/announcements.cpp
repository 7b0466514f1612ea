/*
 * Works out a turn's news by comparison: open_turn() records the visible banners, each rendered()
 * compares its own list with that record, and tell() announces the result. Later renders replace
 * the result but not the record, which stands until close_turn().
 */
#include "ui/qt/place/announcements.hpp"

#include "ui/qt/widgets/accessibility.hpp"

#include <QLayout>

#include <algorithm>

namespace veltrano::ui::qt {

Announcements::Said Announcements::said_by(const Announced& banner) {
    const QWidget* parent = banner.widget->parentWidget();
    const int place = parent && parent->layout() ? parent->layout()->indexOf(banner.widget.data()) : -1;
    return Said{parent, place, banner.words};
}

void Announcements::open_turn() {
    // Drops deleted banners first, as said_by() dereferences the widget.
    std::erase_if(banners_, [this](const Announced& b) { return !b.widget || !b.widget->isVisibleTo(window_); });
    for (const Announced& banner : banners_) turn_start_.push_back(said_by(banner));
}

void Announcements::rendered(const std::vector<Announced>& announced) {
    banners_ = announced;
    // What a banner says, where it stands, against the turn's start: news is what is not there.
    appeared_.clear();
    for (const Announced& banner : banners_) {
        if (!banner.widget || !banner.widget->isVisibleTo(window_)) continue;
        // Place counts as well as words: a banner pushed from index 2 to 3 by a new sibling is
        // news even with the same text.
        if (std::find(turn_start_.begin(), turn_start_.end(), said_by(banner)) == turn_start_.end()) {
            appeared_.push_back(banner.widget);
        }
    }
}

void Announcements::tell() {
    // Without news, the list from the last telling stands.
    if (!appeared_.empty()) told_.clear();
    for (const QPointer<QWidget>& banner : appeared_) {
        if (!banner) continue;
        announce(banner);
        told_.push_back(banner);
    }
}

void Announcements::close_turn() {
    turn_start_.clear();
    appeared_.clear();
}

}  // namespace veltrano::ui::qt
