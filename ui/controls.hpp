#pragma once
// The models of the three input controls that live as long as the window. The controller owns them
// and reads and writes them; the page host binds one widget to each, so what the user typed
// survives every render.

#include <functional>
#include <cstddef>
#include <string>

namespace veltrano::ui {

class TextField {
public:
    explicit TextField(bool password = false) : password_(password) {}

    const std::string& text() const { return text_; }
    // Written by the controller; the host shows it at the next update.
    void set_text(std::string text) { text_ = std::move(text); }
    // Empties the field and clears the memory that held its text (a password).
    void wipe_text() {
        // Grown to its capacity (no new buffer), every byte it ever held is the string's own to clear.
        text_.resize(text_.capacity());
        auto* bytes = static_cast<volatile char*>(text_.data());
        for (std::size_t i = 0; i < text_.size(); ++i) bytes[i] = 0;
        text_.clear();
    }
    // Written by the host, once for each change the user made, however it came (typing, pasting, undo,
    // assistive technology).
    void edit(std::string text) {
        text_ = std::move(text);
        if (on_edit_) on_edit_();
    }
    void set_on_edit(std::function<void()> handler) { on_edit_ = std::move(handler); }

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled) { enabled_ = enabled; }

    bool password() const { return password_; }

    // Enter in the field.
    void set_on_submit(std::function<void()> handler) { on_submit_ = std::move(handler); }
    void submit() const {
        if (on_submit_) on_submit_();
    }

private:
    std::string text_;
    bool enabled_ = true;
    bool password_;
    std::function<void()> on_submit_;
    std::function<void()> on_edit_;
};

class Checkbox {
public:
    bool checked() const { return checked_; }
    void set_checked(bool checked) { checked_ = checked; }
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled) { enabled_ = enabled; }

    // Enter on the box: it submits the form it stands in (Space ticks it).
    void set_on_submit(std::function<void()> handler) { on_submit_ = std::move(handler); }
    void submit() const {
        if (on_submit_) on_submit_();
    }

private:
    bool checked_ = false;
    bool enabled_ = true;
    std::function<void()> on_submit_;
};

}  // namespace veltrano::ui
