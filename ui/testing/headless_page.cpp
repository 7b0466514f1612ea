/*
 * Stands in for the window by recording calls, and counts updates that share a turn of the event
 * loop.
 */
#include "headless_page.hpp"

#include <QMetaObject>

#include <stdexcept>

namespace veltrano::ui::testing {

QCoro::Task<> RecordingLauncher::open(std::string url) {
    // Recorded before the failure, so a failed attempt is listed too.
    opened.push_back(url);
    if (fail) throw std::runtime_error("no browser");
    co_return;
}

void HeadlessPage::update() {
    ++updates;
    if (updated_this_turn_) {
        ++updates_in_a_busy_turn;
        return;
    }
    // Three updates in one turn leave updates at 3 and updates_in_a_busy_turn at 2. The flag
    // clears only when the event loop runs.
    updated_this_turn_ = true;
    // Runs once the work queued so far is done: the next update then belongs to another turn.
    QMetaObject::invokeMethod(&turn_context_, [this] { updated_this_turn_ = false; }, Qt::QueuedConnection);
}

void HeadlessPage::replace_content(Node tree) {
    content = std::move(tree);
    ++replacements;
}

std::unique_ptr<UrlLauncher> HeadlessPage::create_url_launcher() {
    auto created = std::make_unique<RecordingLauncher>();
    // Valid only as long as the taker keeps the launcher.
    launcher = created.get();
    return created;
}

void HeadlessPage::resize(std::optional<double> width, std::optional<double> height, ResizeEvent event) {
    // Set before the handler runs, so that it reads the new size from the page.
    width_ = width;
    height_ = height;
    if (on_resize) on_resize(event);
}

}  // namespace veltrano::ui::testing
