#pragma once
// The banners on screen that announce news (a notice, a result), and which of them is news: one that
// appears, or whose words changed. The renders until the event loop runs again are one change to the
// user, who sees none of the steps between, so a banner is news when, at the turn's end, it says
// something that did not stand at its place at the turn's start: a notice taken away and put back
// with the same words within the turn is not. News is told to assistive technology wherever it
// stands on screen.

#include "ui/qt/widgets/mount.hpp"

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

namespace veltrano::ui::qt {

class Announcements {
public:
    explicit Announcements(QWidget* window) : window_(window) {}

    // A turn of the event loop begins: what the banners say, and where.
    void open_turn();
    // A render of the turn put `announced` on screen.
    void rendered(const std::vector<Announced>& announced);
    // Once the turn's renders are done: tells assistive technology the turn's news.
    void tell();
    void close_turn();

    // Every banner on screen.
    const std::vector<Announced>& banners() const { return banners_; }
    // The banners that are news this turn.
    const std::vector<QPointer<QWidget>>& appeared() const { return appeared_; }
    // The banners whose news was last told.
    const std::vector<QPointer<QWidget>>& told() const { return told_; }

private:
    // A banner's place (its parent and index there) and its words.
    struct Said {
        const QWidget* parent = nullptr;
        int place = -1;
        std::string words;
        bool operator==(const Said&) const = default;
    };
    static Said said_by(const Announced& banner);

    QWidget* window_;
    std::vector<Announced> banners_;
    std::vector<Said> turn_start_;
    std::vector<QPointer<QWidget>> appeared_;
    std::vector<QPointer<QWidget>> told_;
};

}  // namespace veltrano::ui::qt
