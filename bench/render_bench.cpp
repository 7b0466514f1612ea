// Rendering the busiest screen: building the tree and reconciling it into widgets, after the first
// render. Also reports how many widgets a render creates when nothing visible changed (target: 0).

#include "controller/veltrano_ui.hpp"
#include "native_bridge/failures.hpp"
#include "ui/qt/host/qt_page.hpp"
#include "ui/qt/host/run_window.hpp"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

using veltrano::Json;

// Stands in for a backend that is present but fails each request, so no process runs and no reply
// can change the state being rendered.
class IdleBridge final : public veltrano::Bridge {
public:
    bool available() const override { return true; }
    QCoro::Task<Json> request(std::string, std::optional<Json>) override {
        throw veltrano::BridgeUnavailable("idle");
        // Never reached, but it makes the function a coroutine: the exception is then kept in the
        // task and thrown where it is awaited, not at the call.
        co_return Json();
    }
    QCoro::Task<> close() override { co_return; }
};

// The updates screen with everything on it: notice, result banner, tiles, both progress buttons.
void fill(veltrano::VeltranoUI& ui) {
    // The state is written directly, through the same readers for the JSON parts, and nothing is
    // drawn until the caller renders.
    ui.state.status = veltrano::read_status(Json::parse(R"({"authorized": true, "identity": "demo@veltrano.test"})"));
    ui.state.settings = veltrano::read_settings(Json::parse(R"({"installed_version": "2.18.10-p2"})"));
    ui.state.latest = veltrano::read_release(Json::parse(R"({"available": true, "version": "2.18.10-p3"})"));
    ui.state.previous = veltrano::read_release(Json::parse(R"({"available": true, "version": "2.18.10-p2"})"));
    ui.state.games = {{"Tacticool", "C:/Games/Tacticool"}, {"Tacticool (Launcher)", "D:/Tacticool"}};
    // Equals the path of the first game above, so the selection refers to a listed entry.
    ui.state.selected_game = "C:/Games/Tacticool";
    ui.state.last_patch_result = "✓ 다운그레이드 완료 — 2.18.10-p2 설치됨. 게임을 실행할 수 있습니다.";
    ui.state.last_patch_ok = true;
    ui.state.notice = "서명된 Windows 패치 2.18.10-p3 확인 완료.";
    ui.state.patch_armed = true;
    ui.state.active_tab = 2;
}

// The page is declared before the client because members are built in that order and destroyed in
// reverse: the client is constructed on a finished page and goes first. The first render and its
// events run here, outside the timing.
struct Window {
    Window() : ui(page, veltrano::Platform::windows, std::make_unique<IdleBridge>()) {
        page.window()->resize(1280, 800);
        page.show();
        fill(ui);
        ui.render();
        QApplication::processEvents();
    }
    veltrano::ui::qt::QtPage page;
    veltrano::VeltranoUI ui;
};

void render_unchanged(benchmark::State& state) {
    Window window;
    const int created = window.page.census().created;
    for (auto _ : state) window.ui.render();
    // A total over the whole run, not per render: one new widget in each of 1000 renders would
    // read 1000.
    state.counters["widgets_created"] = window.page.census().created - created;
}
BENCHMARK(render_unchanged)->Unit(benchmark::kMicrosecond);

void render_with_a_changed_notice(benchmark::State& state) {
    Window window;
    int i = 0;
    for (auto _ : state) {
        // Odd turns take the first text and even turns the second. fill() leaves the second in
        // place, so the very first render already has a change to show.
        window.ui.state.notice = (++i % 2) ? "서버에서 서명된 최신 패치 정보를 확인 중입니다..." : "서명된 Windows 패치 2.18.10-p3 확인 완료.";
        window.ui.render();
    }
}
BENCHMARK(render_with_a_changed_notice)->Unit(benchmark::kMicrosecond);

// A notice coming and going above the button the user pressed, each time with the turn of the event loop
// over: the layouts run and the column keeps the button in place.
void notice_comes_and_goes_with_the_place_kept(benchmark::State& state) {
    Window window;
    window.page.window()->resize(1280, 640);
    // Lets the new size reach the layouts before the button is looked for.
    QApplication::processEvents();
    QAbstractButton* pressed = nullptr;
    for (auto* b : window.page.window()->findChildren<QAbstractButton*>()) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(b);
        // Matched by the name assistive tools read, among visible buttons; the last match wins.
        // With no match the focus stays where it was.
        if (b->isVisible() && face && face->text(QAccessible::Name) == QStringLiteral("이전 패치 확인")) pressed = b;
    }
    if (pressed) pressed->setFocus(Qt::MouseFocusReason);
    int i = 0;
    for (auto _ : state) {
        window.ui.state.notice = (++i % 2) ? "서버에서 서명된 최신 패치 정보를 확인 중입니다..." : "";
        window.ui.render();
        // Delivers the events already posted, layout requests among them, inside the timing and
        // without polling the window system.
        QCoreApplication::sendPostedEvents();
    }
}
BENCHMARK(notice_comes_and_goes_with_the_place_kept)->Unit(benchmark::kMicrosecond);

// Builds the tree and drops it, touching no widget; set against render_unchanged, it shows roughly
// what reconciling adds.
void build_tree_only(benchmark::State& state) {
    Window window;
    for (auto _ : state) benchmark::DoNotOptimize(window.ui._layout());
}
BENCHMARK(build_tree_only)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication, which picks its platform plugin when constructed; a value
    // set by the user wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    veltrano::ui::qt::load_fonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
