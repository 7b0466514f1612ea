#pragma once
// The two layouts Qt lacks: a row that wraps its children onto new lines, and the twelve-column
// responsive row. Both place items in lines, one line below the other.

#include "ui/node.hpp"

#include <QLayout>

#include <map>
#include <vector>

namespace veltrano::ui::qt {

Breakpoint breakpoint_for(int width);
// The span at `bp`: its own, else the nearest smaller breakpoint's, else 12.
int span_at(const std::map<Breakpoint, int>& spans, Breakpoint bp);

// Items in lines, one line below the other; the kind of layout decides what goes on which line.
class WrappingLayout : public QLayout {
public:
    explicit WrappingLayout(QWidget* parent) : QLayout(parent) {}
    ~WrappingLayout() override;

    void insert_widget(int index, QWidget* widget);
    void set_spacings(int spacing, int run_spacing);
    void set_line_alignment(Align align);
    void set_spans(QWidget* widget, const std::map<Breakpoint, int>& spans);
    // An expanding item takes the room its line leaves (wrapping rows only).
    void set_expand(QWidget* widget, bool expand);

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(entries_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    void invalidate() override;

protected:
    struct Entry {
        QLayoutItem* item;
        std::map<Breakpoint, int> spans;
        bool expand = false;
    };
    struct Place {
        int x = 0;
        int width = 0;
    };
    // Splits the shown items into lines for a content width and gives each its x and width.
    virtual std::vector<std::vector<int>> lines_for(int width, std::vector<Place>& places) const = 0;

    std::vector<Entry> entries_;
    int spacing_ = 0;
    int run_spacing_ = 0;

private:
    Entry* entry_for(QWidget* widget);
    int item_height(const QLayoutItem* item, int width) const;
    // The height the lines need; places the items too when `place` is set.
    int arrange(const QRect& rect, bool place) const;

    Align align_ = Align::start;
    mutable int cached_width_ = -1;
    mutable int cached_height_ = 0;
};

// A row that wraps: items keep their preferred width and move to the next line when they do not fit.
class FlowLayout final : public WrappingLayout {
public:
    using WrappingLayout::WrappingLayout;

protected:
    std::vector<std::vector<int>> lines_for(int width, std::vector<Place>& places) const override;
};

// The twelve-column grid: each item spans the columns its node asks for at the row's width.
class ResponsiveLayout final : public WrappingLayout {
public:
    using WrappingLayout::WrappingLayout;

protected:
    std::vector<std::vector<int>> lines_for(int width, std::vector<Place>& places) const override;
};

}  // namespace veltrano::ui::qt
