#include "demo.hpp"

#include "demo_config.hpp"
#include "demo_ops.hpp"
#include "wire.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <exception>
#include <iostream>

namespace sim {

namespace {

// Appends every received line, exactly as it came, for tests that check what the client sent.
class Recorder {
public:
    explicit Recorder(const std::string& path) {
        if (path.empty()) return;
        file_.setFileName(QString::fromStdString(path));
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Append)) std::cerr << "demo: cannot record to " << path << "\n";
    }

    void add(const std::string& line) {
        if (!file_.isOpen()) return;
        file_.write(line.data(), static_cast<qint64>(line.size()));
        file_.flush();
    }

private:
    QFile file_;
};

Json refusal_line(const Json& id, const Json& error) {
    return Json{{"id", id}, {"ok", false}, {"error", error}};
}

// Only a plain value is echoed back: the client's ids are numbers, and a deeply nested "id"
// should not get to exhaust the stack while being written out.
Json id_of(const Json& request) {
    const auto it = request.find("id");
    if (it == request.end() || it->is_structured()) return nullptr;
    return *it;
}

// A lasting folder of the user's, so that a remembered sign-in outlives the process. Qt 6.4 has no
// location for XDG's state folder, hence the rules by hand.
QString default_state_dir() {
#ifdef Q_OS_WIN
    QString base = qEnvironmentVariable("LOCALAPPDATA");
    if (base.isEmpty()) base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(QDir::fromNativeSeparators(base)).filePath(QStringLiteral("VELTRANO/demo"));
#else
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::home().filePath(QStringLiteral(".local/state"));
    return QDir(base).filePath(QStringLiteral("veltrano/demo"));
#endif
}

// Creates `path` and the missing folders on its way, each one the user's alone: the state holds who
// is signed in. On Windows the profile's folders already are, and their children inherit that.
bool make_private_path(const QString& path) {
    if (QFileInfo(path).isDir()) return true;
    const QString parent = QFileInfo(path).absolutePath();
    if (parent == path || !make_private_path(parent)) return false;
#ifdef Q_OS_WIN
    const bool made = QDir().mkdir(path);
#else
    const bool made = QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
#endif
    return made || QFileInfo(path).isDir();  // or another process made it meanwhile
}

}  // namespace

int run_demo(const DemoOptions& options) {
    const QString state_path = QDir::cleanPath(options.state_dir.empty()
                                                   ? default_state_dir()
                                                   : QDir(QString::fromStdString(options.state_dir)).absolutePath());
    if (!make_private_path(state_path)) {
        std::cerr << "demo: cannot create the state folder " << QDir::toNativeSeparators(state_path).toStdString() << "\n";
        return 3;
    }
    const QDir state_dir(state_path);
    Session session;

    const DemoConfig config = load_demo_config(options.config_path);
    Recorder recorder(options.record_path);

    while (auto line = read_line()) {
        recorder.add(*line);

        Json request;
        try {
            request = Json::parse(*line);
        } catch (const Json::exception&) {
            write_json_line(refusal_line(nullptr, "요청을 읽을 수 없습니다."));
            continue;
        }
        if (!request.is_object()) {
            write_json_line(refusal_line(nullptr, "잘못된 요청입니다."));
            continue;
        }
        const Json id = id_of(request);
        const auto op = request.find("op");
        const auto args = request.find("args");
        if (op == request.end() || !op->is_string()) {
            write_json_line(refusal_line(id, "잘못된 요청입니다."));
            continue;
        }
        if (*op == "quit") {
            write_json_line(Json{{"id", id}, {"ok", true}});
            return 0;
        }
        // A missing or null "args" is read as no arguments.
        const Json no_args = Json::object();
        const bool args_absent = args == request.end() || args->is_null();
        if (!args_absent && !args->is_object()) {
            write_json_line(refusal_line(id, "잘못된 요청입니다."));
            continue;
        }

        Outcome outcome;
        try {
            outcome = run_operation(config, state_dir, session, op->get_ref<const std::string&>(),
                                    args_absent ? no_args : *args);
        } catch (const std::exception& e) {
            std::cerr << "demo: " << op->get_ref<const std::string&>() << " failed: " << e.what() << "\n";
            outcome = Outcome{false, Json::object(), "내부 오류가 발생했습니다."};
        }
        if (outcome.ok) write_json_line(Json{{"id", id}, {"ok", true}, {"data", outcome.data}});
        else write_json_line(refusal_line(id, outcome.error));
    }
    return 0;
}

}  // namespace sim
