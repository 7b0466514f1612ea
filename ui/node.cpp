/*
 * Builds control-tree nodes by value: each function starts from a default Node, sets its kind and
 * the few fields it has arguments for, and returns it. Fields left alone keep the defaults
 * declared in Look, and a caller can still change them on the result. Strings and children are
 * moved in, so a subtree passed as a temporary is handed over without a copy.
 */
#include "node.hpp"

namespace veltrano::ui {

Node container(Node child) {
    Node n;
    n.kind = Kind::container;
    n.children.push_back(std::move(child));
    return n;
}

Node row(std::vector<Node> children, double spacing) {
    Node n;
    n.kind = Kind::row;
    n.children = std::move(children);
    n.spacing = spacing;
    return n;
}

Node column(std::vector<Node> children, double spacing) {
    Node n;
    n.kind = Kind::column;
    n.children = std::move(children);
    n.spacing = spacing;
    return n;
}

Node responsive_row(std::vector<Node> children, double spacing, double run_spacing) {
    Node n;
    n.kind = Kind::responsive_row;
    n.children = std::move(children);
    n.spacing = spacing;
    n.run_spacing = run_spacing;
    return n;
}

Node text(std::string value, double size, std::string color, bool bold) {
    Node n;
    n.kind = Kind::text;
    n.value = std::move(value);
    n.size = size;
    n.color = std::move(color);
    n.bold = bold;
    return n;
}

Node icon(std::string name, std::string color, double size) {
    Node n;
    n.kind = Kind::icon;
    n.icon = std::move(name);
    n.color = std::move(color);
    n.size = size;
    return n;
}

Node image(std::string asset, double width, double height) {
    Node n;
    n.kind = Kind::image;
    n.value = std::move(asset);
    n.width = width;
    n.height = height;
    return n;
}

// The diameter also fixes the box: 24 gives size, width and height of 24.
Node spinner(double diameter, double stroke, std::string color) {
    Node n;
    n.kind = Kind::spinner;
    n.size = diameter;
    n.width = diameter;
    n.height = diameter;
    n.stroke = stroke;
    n.color = std::move(color);
    return n;
}

Node spacer(double height) {
    Node n;
    n.kind = Kind::spacer;
    n.height = height;
    return n;
}

// Height stays unset and expand is true, the reverse of spacer(8), which has a height of 8 and
// does not expand.
Node expanding_spacer() {
    Node n;
    n.kind = Kind::spacer;
    n.expand = true;
    return n;
}

}  // namespace veltrano::ui
