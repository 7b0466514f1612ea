/*
 * Turns a tree of Node values into live Qt widgets and keeps the two in step from one render to
 * the next. build makes a whole subtree, while sync walks the old and new nodes beside the Mount
 * tree, updating a view in place where the widget class still fits and replacing it where it
 * doesn't. Views come either from create, which the census counts, or from slots_, which gets them
 * back through release instead of having them deleted. Both build and unmount raise
 * structure_changed; a change of look alone leaves it as it was.
 */
#include "reconciler.hpp"

#include "containers.hpp"
#include "controls.hpp"
#include "graphics.hpp"
#include "navigation_bar.hpp"

namespace veltrano::ui::qt {

// Must agree with create: scroll and wrap choose a different class there, so a change in either
// needs a new widget. Any other difference is left to show_node and bind.
bool same_widget_kind(const Node& before, const Node& now) {
    if (before.kind != now.kind) return false;
    switch (now.kind) {
        case Kind::column: return before.scroll == now.scroll;
        case Kind::row: return before.wrap == now.wrap;
        case Kind::slot:
            return before.slot_kind == now.slot_kind && before.text_field == now.text_field &&
                   before.checkbox == now.checkbox;
        default: return true;
    }
}

NodeView* Reconciler::create(const Node& node, QWidget* parent) {
    ++census_.created;
    switch (node.kind) {
        case Kind::container: return new BoxWidget(parent);
        case Kind::row:
            if (node.wrap) return new LineBox(parent, Kind::row);
            return new LinearBox(parent, Kind::row);
        case Kind::column:
            if (node.scroll) return new ScrollColumn(parent);
            return new LinearBox(parent, Kind::column);
        case Kind::responsive_row: return new LineBox(parent, Kind::responsive_row);
        case Kind::text: return new TextLabel(parent);
        case Kind::button: return new FilledButton(parent);
        case Kind::icon: return new IconView(parent);
        case Kind::image: return new ImageView(parent);
        case Kind::spinner: return new Spinner(parent);
        case Kind::dropdown: return new Dropdown(parent);
        case Kind::switch_toggle: return new SwitchToggle(parent);
        case Kind::navigation_bar: return new NavigationBar(parent, census_);
        case Kind::spacer:
        case Kind::slot: break;  // a slot without a model holds its place empty
    }
    return new SpacerView(parent);
}

Mount Reconciler::build(const Node& node, ChildHost& host, int index) {
    Mount mount;
    // A null result leaves the mount non-persistent, and create then supplies a SpacerView for the
    // slot.
    if (node.kind == Kind::slot) mount.view = slots_.place_slot(node, mount.placement);
    mount.persistent = mount.view != nullptr;
    if (!mount.view) mount.view = create(node, host.host_widget());

    // The subtree is complete before it joins the parent, so the parent lays out once.
    QWidget* widget = mount.view->widget();
    mount.view->show_node(nullptr, node);
    mount.view->bind(node);
    if (ChildHost* own = mount.view->child_host()) {
        mount.children.reserve(node.children.size());
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            mount.children.push_back(build(node.children[i], *own, static_cast<int>(i)));
        }
    }
    host.insert_child(index, widget);
    host.fit_child(widget, node);
    widget->show();
    structure_changed = true;
    return mount;
}

void Reconciler::sync(const Node* before, const Node& now, Mount& mount, ChildHost& host, int index) {
    if (!mount.view || !before || !same_widget_kind(*before, now)) {
        if (mount.view) unmount(mount, host);
        mount = build(now, host, index);
        return;
    }
    NodeView* view = mount.view;
    // Only the look is skipped when equal; bind below runs on every sync, so the view is always
    // bound to the newest node.
    if (!before->same_look(now)) view->show_node(before, now);
    // Cheap when nothing changed: it only compares what the layout already holds.
    host.fit_child(view->widget(), now);
    view->bind(now);
    if (ChildHost* own = view->child_host()) sync_children(*before, now, mount, *own);
}

// Children are matched by position alone. Going from [A, B] to [X, A, B], mount 0 is synced to X,
// mount 1 to A, and B is built at index 2.
void Reconciler::sync_children(const Node& before, const Node& now, Mount& mount, ChildHost& host) {
    std::vector<Mount>& mounts = mount.children;
    const std::size_t common = std::min(mounts.size(), now.children.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Without an old node to compare with, sync gets null and rebuilds the child.
        const Node* was = i < before.children.size() ? &before.children[i] : nullptr;
        sync(was, now.children[i], mounts[i], host, static_cast<int>(i));
    }
    // Dropping from the back keeps the indexes of the remaining children valid.
    while (mounts.size() > now.children.size()) {
        unmount(mounts.back(), host);
        mounts.pop_back();
    }
    for (std::size_t i = mounts.size(); i < now.children.size(); ++i) {
        mounts.push_back(build(now.children[i], host, static_cast<int>(i)));
    }
}

void Reconciler::release(Mount& mount) {
    if (mount.persistent) {
        slots_.release_slot(mount.view, mount.placement);
        return;
    }
    ++census_.removed;
    // Descends even though the top widget's deletion takes its child widgets along: persistent
    // views deeper down must go back to slots_ first.
    for (Mount& child : mount.children) release(child);
}

void Reconciler::unmount(Mount& mount, ChildHost& host) {
    QWidget* widget = mount.view->widget();
    host.remove_child(widget);
    release(mount);
    if (!mount.persistent) {
        // Deleted later: the widget may be the one whose click handler is running this render.
        widget->hide();
        widget->deleteLater();
    }
    mount = Mount{};
    structure_changed = true;
}

// Parents come before their children and siblings in node order, which sets the order of the
// chain.
void collect_focus_chain(const Mount& mount, std::vector<QWidget*>& out) {
    if (!mount.view) return;
    mount.view->focus_chain(out);
    for (const Mount& child : mount.children) collect_focus_chain(child, out);
}

}  // namespace veltrano::ui::qt
