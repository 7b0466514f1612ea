#pragma once
// A page without a window, for tests: it keeps what the controller sets and the last tree.

#include "ui/page.hpp"

#include <QObject>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace veltrano::ui::testing {

// Records the addresses it was asked to open; fails when told to.
class RecordingLauncher final : public UrlLauncher {
public:
    QCoro::Task<> open(std::string url) override;

    std::vector<std::string> opened;
    bool fail = false;
};

class HeadlessPage final : public Page {
public:
    explicit HeadlessPage(std::optional<double> width = 1280, std::optional<double> height = 800)
        : width_(width), height_(height) {}

    std::optional<double> width() const override { return width_; }
    std::optional<double> height() const override { return height_; }
    void set_title(std::string title) override { this->title = std::move(title); }
    void set_theme(Theme theme) override { this->theme = theme; }
    void set_background(std::string color) override { background = std::move(color); }
    void set_padding(double value) override { padding = value; }
    void set_spacing(double value) override { spacing = value; }
    void set_on_resize(std::function<void(const ResizeEvent&)> handler) override { on_resize = std::move(handler); }
    void set_on_close(std::function<QCoro::Task<>()> handler) override { on_close = std::move(handler); }
    void set_on_disconnect(std::function<QCoro::Task<>()> handler) override { on_disconnect = std::move(handler); }
    void replace_content(Node tree) override;
    void update() override;
    void start_new_screen() override { ++new_screens; }
    void set_on_escape(std::function<void()> handler) override { on_escape = std::move(handler); }
    void close_window() override { closed = true; }
    void set_session_end_blocked(std::optional<std::string> reason) override { session_end_blocks.push_back(std::move(reason)); }
    void set_long_action_running(bool running) override { long_action_changes.push_back(running); }
    void request_attention() override { ++attention_requests; }
    std::unique_ptr<UrlLauncher> create_url_launcher() override;
    void register_service(UrlLauncher& launcher) override { services.push_back(&launcher); }
    void keep_alive(std::shared_ptr<void> owner) override { kept.push_back(std::move(owner)); }

    // The host's side: the window changes size (the event carries what the host reports).
    void resize(std::optional<double> width, std::optional<double> height, ResizeEvent event);
    // The user presses Escape.
    void press_escape() const {
        if (on_escape) on_escape();
    }

    // The tree on screen (the last one pushed).
    const Node& tree() const { return content; }

    std::string title;
    std::optional<Theme> theme;
    std::string background;
    double padding = -1;
    double spacing = -1;
    std::function<void(const ResizeEvent&)> on_resize;
    std::function<QCoro::Task<>()> on_close;
    std::function<QCoro::Task<>()> on_disconnect;
    std::function<void()> on_escape;
    Node content;
    int replacements = 0;
    int updates = 0;
    // Updates that followed another one in the same turn of the event loop.
    int updates_in_a_busy_turn = 0;
    int new_screens = 0;
    bool closed = false;
    // What the controller said of the session's end, in order: a reason to refuse it, or nothing.
    std::vector<std::optional<std::string>> session_end_blocks;
    // Whether a long action runs, each time the controller said, in order.
    std::vector<bool> long_action_changes;
    int attention_requests = 0;
    std::vector<UrlLauncher*> services;
    std::vector<std::shared_ptr<void>> kept;
    // The launcher handed out by create_url_launcher (owned by whoever took it).
    RecordingLauncher* launcher = nullptr;

private:
    std::optional<double> width_;
    std::optional<double> height_;
    bool updated_this_turn_ = false;
    QObject turn_context_;  // marks the end of a turn; its pending marker dies with the page
};

}  // namespace veltrano::ui::testing
