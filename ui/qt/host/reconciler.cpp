#include "ui/qt/host/reconciler.hpp"

#include "ui/qt/host/control_kinds.hpp"

namespace veltrano::ui::qt {

namespace {

// The common case: the same kinds at the same places.
bool kinds_in_place(const std::vector<Node>& before, const std::vector<Node>& now) {
    if (before.size() != now.size()) return false;
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (!same_widget_kind(before[i], now[i])) return false;
    }
    return true;
}

// Gives `widget` the node's description for assistive technology when it changed; a node without
// one leaves a fresh widget (or a persistent control's own description) alone.
void describe(QWidget* widget, const Node* before, const Node& now) {
    if (before ? before->description == now.description : now.description.empty()) return;
    widget->setAccessibleDescription(QString::fromStdString(now.description));
}

}  // namespace

std::vector<std::pair<int, int>> match_children(const std::vector<Node>& before, const std::vector<Node>& now) {
    const int m = static_cast<int>(before.size());
    const int n = static_cast<int>(now.size());
    std::vector<std::pair<int, int>> pairs;
    if (kinds_in_place(before, now)) {
        for (int i = 0; i < n; ++i) pairs.emplace_back(i, i);
        return pairs;
    }

    // The longest run of alike children in order (a table of suffix lengths).
    std::vector<int> table(static_cast<std::size_t>((m + 1) * (n + 1)), 0);
    const auto at = [&](int i, int j) -> int& { return table[static_cast<std::size_t>(i * (n + 1) + j)]; };
    for (int i = m - 1; i >= 0; --i) {
        for (int j = n - 1; j >= 0; --j) {
            at(i, j) = alike(before[i], now[j]) ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
        }
    }
    std::vector<std::pair<int, int>> anchors;
    for (int i = 0, j = 0; i < m && j < n;) {
        if (alike(before[i], now[j]) && at(i, j) == at(i + 1, j + 1) + 1) {
            anchors.emplace_back(i, j);
            ++i;
            ++j;
        } else if (at(i + 1, j + 1) == at(i, j)) {
            // One child replaced by another: the ones after stay paired with their own places, not
            // with a look-alike one place off.
            ++i;
            ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
    anchors.emplace_back(m, n);

    // Between two anchors, children that can keep their widgets keep them, in order.
    int i = 0;
    int j = 0;
    for (const auto& [ai, aj] : anchors) {
        for (; i < ai && j < aj && same_widget_kind(before[i], now[j]); ++i, ++j) pairs.emplace_back(i, j);
        if (ai < m) pairs.emplace_back(ai, aj);
        i = ai + 1;
        j = aj + 1;
    }
    return pairs;
}

namespace {
void add_words(const Node& node, std::string& out) {
    if (node.kind == Kind::text) {
        if (!out.empty()) out += ' ';
        out += node.value;
    }
    for (const Node& child : node.children) add_words(child, out);
}
}  // namespace

std::string words_of(const Node& node) {
    std::string words;
    add_words(node, words);
    return words;
}

NodeView* Reconciler::create(const Node& node, QWidget* parent) {
    ++census_.created;
    return control_kind(node.kind).make(node, parent, census_);
}

Mount Reconciler::build(const Node& node, ChildHost& host, int index) {
    Mount mount;
    if (node.kind == Kind::slot) mount.view = slots_.place_slot(node, mount.placement);
    mount.persistent = mount.view != nullptr;
    if (!mount.view) mount.view = create(node, host.host_widget());

    // The subtree is complete before it joins the parent, so the parent lays out once.
    QWidget* widget = mount.view->widget();
    mount.view->show_node(nullptr, node);
    describe(widget, nullptr, node);
    mount.view->bind(node);
    if (ChildHost* own = mount.view->child_host()) {
        mount.children.reserve(node.children.size());
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            mount.children.push_back(build(node.children[i], *own, static_cast<int>(i)));
        }
    }
    host.insert_child(index, widget);
    host.fit_child(widget, node, fit_of(node));
    widget->show();
    changed = true;
    if (node.announces != News::none) announced.push_back({widget, words_of(node)});
    return mount;
}

void Reconciler::sync(const Node* before, const Node& now, Mount& mount, ChildHost& host, int index) {
    if (!mount.view || !before || !same_widget_kind(*before, now)) {
        if (mount.view) unmount(mount, host);
        mount = build(now, host, index);
        return;
    }
    NodeView* view = mount.view;
    if (!before->same_look(now)) {
        view->show_node(before, now);
        describe(view->widget(), before, now);
        changed = true;
    }
    // Cheap when nothing changed: it only compares what the layout already holds.
    host.fit_child(view->widget(), now, fit_of(now));
    view->bind(now);
    if (ChildHost* own = view->child_host()) sync_children(*before, now, mount, *own);
    if (now.announces != News::none) announced.push_back({view->widget(), words_of(now)});
}

void Reconciler::sync_children(const Node& before, const Node& now, Mount& mount, ChildHost& host) {
    std::vector<Mount>& mounts = mount.children;
    // Each mount shows the child of `before` at its index.
    const std::vector<Node>& was = before.children;
    if (mounts.size() != was.size()) {
        // Not expected; start these children afresh.
        for (Mount& m : mounts) unmount(m, host);
        mounts.clear();
        for (std::size_t j = 0; j < now.children.size(); ++j) mounts.push_back(build(now.children[j], host, static_cast<int>(j)));
        return;
    }
    // The common case, checked without building pairs.
    if (kinds_in_place(was, now.children)) {
        for (std::size_t i = 0; i < mounts.size(); ++i) sync(&was[i], now.children[i], mounts[i], host, static_cast<int>(i));
        return;
    }
    const std::vector<std::pair<int, int>> pairs = match_children(was, now.children);

    // What no child of `now` takes goes first, so that the places left are those of the kept ones.
    std::vector<int> taken_by(was.size(), -1);
    for (const auto& [i, j] : pairs) taken_by[static_cast<std::size_t>(i)] = j;
    for (std::size_t i = 0; i < mounts.size(); ++i) {
        if (taken_by[i] < 0) unmount(mounts[i], host);
    }
    std::vector<Mount> next(now.children.size());
    std::vector<int> source(now.children.size(), -1);
    for (const auto& [i, j] : pairs) source[static_cast<std::size_t>(j)] = i;
    for (std::size_t j = 0; j < now.children.size(); ++j) {
        const int i = source[j];
        if (i >= 0) {
            next[j] = std::move(mounts[static_cast<std::size_t>(i)]);
            sync(&was[static_cast<std::size_t>(i)], now.children[j], next[j], host, static_cast<int>(j));
        } else {
            next[j] = build(now.children[j], host, static_cast<int>(j));
        }
    }
    mounts = std::move(next);
}

void Reconciler::release(Mount& mount) {
    if (mount.persistent) {
        slots_.release_slot(mount.view, mount.placement);
        return;
    }
    ++census_.removed;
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
    changed = true;
}

}  // namespace veltrano::ui::qt
