/*
 * Gathers focus widgets parent first, then children in order; a mount without a view ends its
 * branch.
 */
#include "ui/qt/widgets/mount.hpp"

namespace veltrano::ui::qt {

void collect_focus_chain(const Mount& mount, std::vector<QWidget*>& out) {
    if (!mount.view) return;
    mount.view->focus_chain(out);
    for (const Mount& child : mount.children) collect_focus_chain(child, out);
}

}  // namespace veltrano::ui::qt
