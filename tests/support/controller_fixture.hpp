#pragma once
// A controller on a headless page with a scripted bridge.

#include "controller/veltrano_ui.hpp"
#include "tests/support/async.hpp"
#include "tests/support/fake_bridge.hpp"
#include "ui/testing/headless_page.hpp"
#include "ui/testing/tree_queries.hpp"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace veltrano::testing {

class ControllerTest : public ::testing::Test {
protected:
    // Builds the controller; call again to start over with other settings.
    VeltranoUI& make(bool available = true, std::optional<double> width = 1280, std::optional<double> height = 800) {
        ui_.reset();
        page_ = std::make_unique<ui::testing::HeadlessPage>(width, height);
        auto fake = std::make_unique<FakeBridge>(available);
        bridge_ = fake.get();
        ui_ = std::make_unique<VeltranoUI>(*page_, Platform::windows, std::move(fake));
        return *ui_;
    }

    // A new controller signed in, with a newest and a previous release and an installation chosen:
    // everything in place for a patch and a rollback.
    VeltranoUI& ready() {
        auto& ui = make();
        ui.state.status = read_status(Json::parse(R"({"authorized": true})"));
        ui.state.latest = read_release(Json::parse(R"({"available": true, "version": "2.2"})"));
        ui.state.previous = read_release(Json::parse(R"({"available": true, "version": "2.1"})"));
        ui.state.games = {{"Tacticool", "C:/Games/Tacticool"}};
        ui.state.selected_game = "C:/Games/Tacticool";
        return ui;
    }

    VeltranoUI& ui() {
        if (!ui_) make();
        return *ui_;
    }
    FakeBridge& bridge() {
        ui();
        return *bridge_;
    }
    ui::testing::HeadlessPage& page() {
        ui();
        return *page_;
    }
    // The window as the user sees it once the current turn of the event loop has ended.
    const ui::Node& screen() {
        settle();
        return page().tree();
    }

    // Runs a controller task to its end, and the render it scheduled.
    template <typename Task>
    void run(Task task) {
        await(std::move(task));
        settle();
    }

    // Lets the turn of the event loop end: a change renders once, when the turn is over.
    static void settle() { QCoreApplication::sendPostedEvents(); }

private:
    std::unique_ptr<ui::testing::HeadlessPage> page_;
    std::unique_ptr<VeltranoUI> ui_;
    FakeBridge* bridge_ = nullptr;
};

}  // namespace veltrano::testing
