#pragma once
// The control tree: plain values that views build anew on every render and the page host turns
// into widgets. Colours are "#RRGGBB" texts; sizes are logical pixels.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace veltrano::ui {

class TextField;
class Checkbox;

enum class Kind {
    container,        // one optional child, painted box
    row,              // children side by side
    column,           // children one above the other
    responsive_row,   // twelve-column grid; children give their span per breakpoint
    text,
    button,           // filled button
    icon,             // Material icon by name
    image,            // SVG from the asset directory, scaled to fit its box
    spinner,          // circular progress without a value
    spacer,           // fixed height, or expanding
    dropdown,
    switch_toggle,    // a labelled switch
    navigation_bar,   // bottom navigation
    slot,             // places one of the controller's persistent input controls
};

enum class Align { start, center, end };
// How a text that holds one line is cut when it does not fit: not at all (it wraps), at its end, or in
// its middle (a path, whose two ends tell it apart).
enum class Elide { none, end, middle };
// News a node tells the user: the host brings it into view when it comes or its words change.
enum class News { none, notice, result };
enum class Breakpoint { xs, sm, md, lg, xl };  // from 0, 576, 768, 992, 1200 px wide

struct Sides {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Sides&) const = default;
};

struct Border {
    Sides width;        // per side; 0 means no line on that side
    std::string color;
    bool operator==(const Border&) const = default;
};

struct Gradient {
    double begin_x = 0, begin_y = 0.5, end_x = 1, end_y = 0.5;  // 0..1 of the box
    std::vector<std::string> colors;                              // evenly spaced
    bool operator==(const Gradient&) const = default;
};

struct Option {
    std::string key;
    std::string text;
    bool operator==(const Option&) const = default;
};

struct Destination {
    std::string icon;
    std::string label;
    bool busy = false;          // an action of that screen runs: the destination shows it
    std::string description{};  // what assistive technology reads about it beyond its label
    bool operator==(const Destination&) const = default;
};

// The look of a persistent input control where a view places it.
struct SlotStyle {
    std::string label;
    std::string hint;
    double radius = 0;
    std::string border_color;
    std::string focused_border_color;
    std::string fill;
    double text_size = 14;
    // What assistive technology reads about the field beyond its name (a note beside it).
    std::string description;
    bool operator==(const SlotStyle&) const = default;
};

enum class SlotKind { text_field, password_field, checkbox };

// A handler of a control. What a handler does is not part of what the control looks like: a render
// that only swaps handlers changes nothing on screen, so handlers always count as the same. It is
// not callable itself, so that it turns into a plain std::function (never one wrapping it) where
// the host keeps it; `run` calls it.
template <typename Signature>
class Handler {
public:
    Handler() = default;
    template <typename F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Handler> && std::is_constructible_v<std::function<Signature>, F>)
    Handler(F&& function) : function_(std::forward<F>(function)) {}

    explicit operator bool() const { return static_cast<bool>(function_); }
    operator const std::function<Signature>&() const { return function_; }
    template <typename... Args>
    void run(Args&&... args) const {
        function_(std::forward<Args>(args)...);
    }

    bool operator==(const Handler&) const { return true; }

private:
    std::function<Signature> function_;
};

// What a node shows by itself: every field but its children, which are reconciled one by one.
struct Look {
    Kind kind = Kind::column;

    // Layout shared by several kinds.
    double spacing = 0;                       // row, column, responsive_row
    double run_spacing = 0;                   // row (when wrapping), responsive_row
    bool wrap = false;                        // row
    Align vertical_alignment = Align::start;  // row
    bool expand = false;                      // takes the free space of its parent row or column
    bool scroll = false;                      // column: scrolls vertically when too tall
    std::optional<double> width;              // fixed size
    std::optional<double> height;
    std::map<Breakpoint, int> columns;        // span inside a responsive row, per breakpoint

    // Painted box (container).
    std::optional<std::string> background;
    std::optional<Border> border;
    double radius = 0;
    Sides padding;
    std::optional<Gradient> gradient;
    News announces = News::none;              // container: a notice or a result line

    // Text, button, icon, image, spinner, dropdown, switch.
    std::string value;             // text: the text; button: the label; image: asset file name
    std::string icon;              // button's icon, or the icon kind's Material name
    double size = 14;              // text size, icon size, spinner diameter
    std::string color;             // text, icon and spinner colour; a button's label colour
    bool bold = false;
    // Text: one line, cut with an ellipsis when it does not fit. An expanding one asks for no width:
    // it takes what its row leaves, and the texts beside it keep theirs.
    Elide elide = Elide::none;
    double stroke = 3;             // spinner
    bool disabled = false;
    // What assistive technology reads about the control beyond its name.
    std::string description;
    // Button: one step of two (arm, then confirm). A press within the system's double-click interval
    // of the last press that counted is part of the same gesture and does nothing.
    bool two_step = false;

    // Dropdown, switch, navigation bar. A container or a scrolled column: its name for assistive
    // technology (a panel's title, a screen's headline, what a landmark is), none for a plain box.
    std::string label;
    // Container: an entry of a navigation, and whether its screen is the one shown.
    std::optional<bool> current;
    std::vector<Option> options;
    std::optional<std::string> selected_key;   // dropdown value; none shows nothing chosen
    std::string border_color;                  // dropdown
    std::string fill;                          // dropdown
    bool on = false;                           // switch position
    std::string active_color;                  // switch
    std::vector<Destination> destinations;     // navigation bar
    int selected_index = 0;

    // Persistent input control.
    SlotKind slot_kind = SlotKind::text_field;
    TextField* text_field = nullptr;
    Checkbox* checkbox = nullptr;
    SlotStyle slot_style;

    // Handlers.
    Handler<void()> on_click;                     // container, button
    Handler<void(bool)> on_toggle;                // switch: the new position
    Handler<void(std::string)> on_select;         // dropdown: the chosen key
    Handler<void(int)> on_navigate;               // navigation bar: the chosen index

    // Every field takes part by itself: a field added above is compared without being listed
    // anywhere. Handlers count as the same (see Handler).
    bool operator==(const Look&) const = default;
};

struct Node : Look {
    std::vector<Node> children;  // container: at most one

    // Whether two nodes look the same, ignoring children and handlers.
    bool same_look(const Node& other) const { return static_cast<const Look&>(*this) == other; }
};

// Builders that keep views short.
Node container(Node child);
Node row(std::vector<Node> children, double spacing = 0);
Node column(std::vector<Node> children, double spacing = 0);
Node responsive_row(std::vector<Node> children, double spacing = 0, double run_spacing = 0);
Node text(std::string value, double size, std::string color, bool bold);
Node icon(std::string name, std::string color, double size);
Node image(std::string asset, double width, double height);
Node spinner(double diameter, double stroke, std::string color);
Node spacer(double height);
Node expanding_spacer();

}  // namespace veltrano::ui
