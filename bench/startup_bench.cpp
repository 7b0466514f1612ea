// Start-up: time from process start to the first painted frame, and peak memory, of the client's
// window against a minimal Qt Widgets window, measured in the same run.
//
//   veltrano-startup-bench [RUNS]        runs both, alternating, and prints medians and ratios
//   veltrano-startup-bench --child client|minimal   (used by the runner) paints, reports, exits

#include "controller/veltrano_ui.hpp"
#include "ui/qt/qt_page.hpp"
#include "ui/qt/run_window.hpp"
#include "tests/support/peak_memory.hpp"
#include "ui/spawn.hpp"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {


// Reports once the widget has painted, then ends the process at once.
class FirstPaint final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [] {
                std::printf("%ld\n", veltrano::testing::peak_rss_kib());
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
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    FirstPaint probe;
    if (std::strcmp(mode, "minimal") == 0) {
        QWidget window;
        window.resize(1280, 800);
        window.installEventFilter(&probe);
        window.show();
        return QApplication::exec();
    }
    // What run_window does for the client, on the offline platform: no backend takes part.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setQuitOnLastWindowClosed(false);
    veltrano::ui::qt::load_fonts();
    veltrano::ui::qt::QtPage page;
    page.window()->resize(1280, 800);
    page.window()->installEventFilter(&probe);
    page.show();
    veltrano::ui::spawn(veltrano::main(page, veltrano::Platform::other));
    return QApplication::exec();
}

struct Sample {
    double ms;
    long kib;
};

Sample run_once(const char* self, const char* mode) {
    int out[2];
    if (::pipe(out) != 0) std::exit(1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(self), const_cast<char*>("--child"), const_cast<char*>(mode), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, self, &actions, nullptr, argv, environ) != 0) std::exit(1);
    ::close(out[1]);
    std::string text;
    char buffer[64];
    ssize_t n;
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    ::waitpid(pid, nullptr, 0);
    const auto end = std::chrono::steady_clock::now();
    ::close(out[0]);
    posix_spawn_file_actions_destroy(&actions);
    return {std::chrono::duration<double, std::milli>(end - start).count(), std::atol(text.c_str())};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) return child(argv[2], argc, argv);
    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 11;
    std::vector<double> client_ms, minimal_ms, client_kib, minimal_kib;
    for (int i = 0; i < runs; ++i) {
        const Sample m = run_once(argv[0], "minimal");
        const Sample c = run_once(argv[0], "client");
        minimal_ms.push_back(m.ms);
        minimal_kib.push_back(static_cast<double>(m.kib));
        client_ms.push_back(c.ms);
        client_kib.push_back(static_cast<double>(c.kib));
    }
    std::printf("first painted frame: client %.1f ms, minimal window %.1f ms, ratio %.2f (median of %d)\n",
                median(client_ms), median(minimal_ms), median(client_ms) / median(minimal_ms), runs);
    std::printf("peak memory:         client %.0f KiB, minimal window %.0f KiB, ratio %.2f\n", median(client_kib),
                median(minimal_kib), median(client_kib) / median(minimal_kib));
    return 0;
}
