// Start-up: time from process start to the first painted frame, and peak memory, of the client's
// window against a minimal Qt Widgets window, measured in the same run, alternating.
//
//   veltrano-startup-bench [RUNS]        runs both in turns and prints medians, the ratio and the
//                                        client's own added milliseconds (pair by pair, which a busy
//                                        machine disturbs far less than the ratio), then where the
//                                        client's time goes
//   veltrano-startup-bench --child client|minimal|text   (used by the runner) paints, reports, exits
//
// The third window, the minimal one with a line of text in the system font, is for reference: it
// shows what painting any text at all costs (the font system's start, shaping, rasterizing).
//
// The children run on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "controller/veltrano_ui.hpp"
#include "tests/support/peak_memory.hpp"
#include "ui/qt/host/qt_page.hpp"
#include "ui/qt/host/run_window.hpp"
#include "ui/spawn.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// Milliseconds since the child's main() began, at each phase.
struct Phases {
    QElapsedTimer clock;
    double application = 0, fonts = 0, window = 0, first_paint = 0;
    double now() const { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }
};

Phases phases;

// Reports once the window has painted, then ends the process at once.
class FirstPaint final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [] {
                phases.first_paint = phases.now();
                std::printf("%ld %.3f %.3f %.3f %.3f\n", veltrano::testing::peak_rss_kib(), phases.application,
                            phases.fonts, phases.window, phases.first_paint);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

int child(const char* mode, int argc, char** argv) {
    phases.clock.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    phases.application = phases.now();
    FirstPaint probe;
    if (std::strcmp(mode, "minimal") == 0 || std::strcmp(mode, "text") == 0) {
        QWidget window;
        window.resize(1280, 800);
        window.installEventFilter(&probe);
        std::optional<QLabel> line;
        if (std::strcmp(mode, "text") == 0) line.emplace(QStringLiteral("Veltrano patch client 0.1.8"), &window);
        window.show();
        return QApplication::exec();
    }
    // What run_window does for the client, on the offline platform: no backend takes part.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setQuitOnLastWindowClosed(false);
    veltrano::ui::qt::load_fonts();
    phases.fonts = phases.now();
    veltrano::ui::qt::QtPage page;
    page.window()->resize(1280, 800);
    page.window()->installEventFilter(&probe);
    veltrano::ui::qt::ask_for_dark_frames(*page.window());
    page.show();
    veltrano::ui::spawn(veltrano::main(page, veltrano::Platform::other));
    phases.window = phases.now();
    return QApplication::exec();
}

struct Sample {
    double ms = 0;  // process start to first paint, as the runner saw it
    long kib = 0;
    double application = 0, fonts = 0, window = 0, first_paint = 0;
};

Sample run_once(const QString& self, const char* mode) {
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(self, {QStringLiteral("--child"), QString::fromLatin1(mode)});
    // The runner's own process, not an event loop that anything else waits on.
    if (!process.waitForFinished(60000)) {
        std::fprintf(stderr, "the %s window did not report\n", mode);
        std::exit(1);
    }
    Sample s;
    s.ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const QByteArray line = process.readAllStandardOutput();
    std::sscanf(line.constData(), "%ld %lf %lf %lf %lf", &s.kib, &s.application, &s.fonts, &s.window, &s.first_paint);
    return s;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename F>
std::vector<double> each(const std::vector<Sample>& samples, F field) {
    std::vector<double> out;
    for (const Sample& s : samples) out.push_back(field(s));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) return child(argv[2], argc, argv);
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 11;
    std::vector<Sample> client, minimal, text;
    std::vector<double> added, ratios;
    run_once(self, "minimal");  // the first start of all pays for cold caches
    for (int i = 0; i < runs; ++i) {
        minimal.push_back(run_once(self, "minimal"));
        client.push_back(run_once(self, "client"));
        text.push_back(run_once(self, "text"));
        added.push_back(client.back().ms - minimal.back().ms);
        ratios.push_back(client.back().ms / minimal.back().ms);
    }
    const auto ms = [](const Sample& s) { return s.ms; };
    const auto kib = [](const Sample& s) { return static_cast<double>(s.kib); };
    std::printf("first painted frame: client %.1f ms, minimal window %.1f ms, ratio %.2f (median of %d pairs)\n",
                median(each(client, ms)), median(each(minimal, ms)), median(ratios), runs);
    std::printf("client's own time:   %.1f ms more than the minimal window (median of the pairs' differences)\n",
                median(added));
    std::printf("peak memory:         client %.0f KiB, minimal window %.0f KiB, ratio %.2f\n", median(each(client, kib)),
                median(each(minimal, kib)), median(each(client, kib)) / median(each(minimal, kib)));
    std::printf("where the client's time goes (medians, ms): before main %.1f, application %.1f, fonts %.1f, "
                "window and first tree %.1f, first layout and paint %.1f\n",
                median(each(client, [](const Sample& s) { return s.ms - s.first_paint; })),
                median(each(client, [](const Sample& s) { return s.application; })),
                median(each(client, [](const Sample& s) { return s.fonts - s.application; })),
                median(each(client, [](const Sample& s) { return s.window - s.fonts; })),
                median(each(client, [](const Sample& s) { return s.first_paint - s.window; })));
    std::printf("the minimal window (medians, ms): before main %.1f, application %.1f, window and first paint %.1f\n",
                median(each(minimal, [](const Sample& s) { return s.ms - s.first_paint; })),
                median(each(minimal, [](const Sample& s) { return s.application; })),
                median(each(minimal, [](const Sample& s) { return s.first_paint - s.application; })));
    std::printf("for reference, the minimal window with one line of text: %.1f ms, %.0f KiB (medians)\n",
                median(each(text, ms)), median(each(text, kib)));
    return 0;
}
