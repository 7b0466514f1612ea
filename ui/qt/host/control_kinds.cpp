/*
 * Answers the reconciler's questions about a node from one constant table of function pointers,
 * indexed by the numeric value of the node's kind. The functions at the end look up the row and
 * add the rules that hold for every kind: equal kinds before a widget is kept, a fixed width or
 * height before the kind's own answer. Some answers build on others: alike nodes must first be
 * able to share a widget, and a container asks again about its first child. Nothing here holds
 * changing state, so the answers depend on the nodes alone.
 */
#include "ui/qt/host/control_kinds.hpp"

#include "ui/qt/widgets/box_widget.hpp"
#include "ui/qt/widgets/boxes.hpp"
#include "ui/qt/widgets/scroll_column.hpp"
#include "ui/qt/widgets/dropdown.hpp"
#include "ui/qt/widgets/filled_button.hpp"
#include "ui/qt/widgets/switch_toggle.hpp"
#include "ui/qt/widgets/text_label.hpp"
#include "ui/qt/widgets/pictures.hpp"
#include "ui/qt/widgets/navigation_bar.hpp"

#include <array>

namespace veltrano::ui::qt {

namespace {

// Args are constructor arguments fixed at compile time, which leaves a plain function whose
// address fits the table: make<WrappingBox, Kind::responsive_row> runs new WrappingBox(parent,
// Kind::responsive_row). Rows that need the node or the census write their own lambda.
template <typename Widget, auto... Args>
NodeView* make(const Node&, QWidget* parent, Census&) {
    return new Widget(parent, Args...);
}

constexpr bool always(const Node&, const Node&) { return true; }
constexpr bool never(const Node&) { return false; }
constexpr bool yes(const Node&) { return true; }

// Only emptiness is compared, not the number of children: rows of 3 and 5 with equal spacing are
// alike, so a list can grow and still be matched.
bool same_spacing(const Node& a, const Node& b) { return a.spacing == b.spacing && a.children.empty() == b.children.empty(); }

// Indexed by Kind.
constexpr std::array<ControlKind, 14> kKinds{{
    {.kind = Kind::container,
     .make = make<BoxWidget>,
     .same_widget = always,
     .alike = [](const Node& a, const Node& b) {
         // The sizes are compared before front() is called, so a non-empty `a` means `b` has a
         // first child too.
         return a.background == b.background && a.border == b.border && a.radius == b.radius &&
                a.gradient == b.gradient && a.children.size() == b.children.size() &&
                (a.children.empty() || a.children.front().kind == b.children.front().kind);
     },
     .keeps_natural_width = never,
     .fills_row_height = [](const Node& n) { return !n.children.empty() && fills_row_height(n.children.front()); }},
    {.kind = Kind::row,
     .make = [](const Node& n, QWidget* parent, Census&) -> NodeView* {
         // The class is chosen once, at creation, so same_widget has to compare the same flag: a
         // row whose wrap flips gets a new widget.
         if (n.wrap) return new WrappingBox(parent, Kind::row);
         return new RowOrColumn(parent, Kind::row);
     },
     .same_widget = [](const Node& a, const Node& b) { return a.wrap == b.wrap; },
     .alike = same_spacing,
     .keeps_natural_width = never,
     .fills_row_height = never},
    {.kind = Kind::column,
     .make = [](const Node& n, QWidget* parent, Census&) -> NodeView* {
         if (n.scroll) return new ScrollColumn(parent);
         return new RowOrColumn(parent, Kind::column);
     },
     .same_widget = [](const Node& a, const Node& b) { return a.scroll == b.scroll; },
     .alike = same_spacing,
     .keeps_natural_width = never,
     .fills_row_height = yes},
    {.kind = Kind::responsive_row,
     .make = make<WrappingBox, Kind::responsive_row>,
     .same_widget = always,
     .alike = same_spacing,
     .keeps_natural_width = never,
     .fills_row_height = never},
    {.kind = Kind::text,
     .make = make<TextLabel>,
     .same_widget = always,
     .alike = [](const Node& a, const Node& b) { return a.size == b.size && a.bold == b.bold; },
     .keeps_natural_width = never,
     .fills_row_height = never},
    {.kind = Kind::button,
     .make = make<FilledButton>, .same_widget = always, .alike = always, .keeps_natural_width = yes, .fills_row_height = never},
    {.kind = Kind::icon,
     .make = make<IconView>,
     .same_widget = always,
     .alike = [](const Node& a, const Node& b) { return a.size == b.size; },
     .keeps_natural_width = yes,
     .fills_row_height = never},
    {.kind = Kind::image,
     .make = make<ImageView>, .same_widget = always, .alike = always, .keeps_natural_width = yes, .fills_row_height = never},
    {.kind = Kind::spinner,
     .make = make<Spinner>, .same_widget = always, .alike = always, .keeps_natural_width = yes, .fills_row_height = never},
    {.kind = Kind::spacer,
     .make = make<SpacerView>,
     .same_widget = always,
     .alike = [](const Node& a, const Node& b) { return a.height == b.height && a.expand == b.expand; },
     .keeps_natural_width = never,
     .fills_row_height = never},
    {.kind = Kind::dropdown,
     .make = make<Dropdown>, .same_widget = always, .alike = always, .keeps_natural_width = never, .fills_row_height = never},
    {.kind = Kind::switch_toggle,
     .make = make<SwitchToggle>, .same_widget = always, .alike = always, .keeps_natural_width = yes, .fills_row_height = never},
    {.kind = Kind::navigation_bar,
     .make = [](const Node&, QWidget* parent, Census& census) -> NodeView* { return new NavigationBar(parent, census); },
     .same_widget = always,
     .alike = always,
     .keeps_natural_width = never,
     .fills_row_height = never},
    {.kind = Kind::slot,
     // The page places its persistent controls; a slot without a model holds its place empty.
     .make = make<SpacerView>,
     .same_widget = [](const Node& a, const Node& b) {
         // A different model makes sync unmount and build again, which asks the slot keeper for
         // that model's own widget.
         return a.slot_kind == b.slot_kind && a.text_field == b.text_field && a.checkbox == b.checkbox;
     },
     .alike = always,
     .keeps_natural_width = [](const Node& n) { return n.slot_kind == SlotKind::checkbox; },
     .fills_row_height = never},
}};

// Runs at compile time. An entry without a row is zeroed and reads as container, so it fails the
// comparison at any index but 0.
constexpr bool in_kind_order() {
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        if (kKinds[i].kind != static_cast<Kind>(i)) return false;
    }
    // The count is taken from slot, which therefore has to stay the last kind.
    return static_cast<std::size_t>(Kind::slot) + 1 == kKinds.size();
}
static_assert(in_kind_order(), "one row per kind, in the order of Kind");

}  // namespace

const ControlKind& control_kind(Kind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

bool same_widget_kind(const Node& before, const Node& now) {
    return before.kind == now.kind && control_kind(now.kind).same_widget(before, now);
}

// match_children pairs alike nodes without a further check, so being alike must include being able
// to keep the widget.
bool alike(const Node& a, const Node& b) { return same_widget_kind(a, b) && control_kind(a.kind).alike(a, b); }

bool keeps_natural_width(const Node& node) {
    return node.width.has_value() || control_kind(node.kind).keeps_natural_width(node);
}

// A fixed height ends the search at any level: a container around a column fills the row, but not
// once either has a height.
bool fills_row_height(const Node& node) { return !node.height && control_kind(node.kind).fills_row_height(node); }

Fit fit_of(const Node& node) { return Fit{keeps_natural_width(node), fills_row_height(node)}; }

}  // namespace veltrano::ui::qt
