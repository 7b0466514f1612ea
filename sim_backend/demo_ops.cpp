/*
 * Carries out the demo's requests. run_operation finds a handler by name and passes it a Context
 * with the configuration, the state folder, the session and the delay for that operation. Handlers
 * check their arguments, pause to imitate work, then load the state, change it and save it,
 * answering with an Outcome that holds either data or an error. The sign-in is split between the
 * state file and the in-memory session, and signed_in_identity joins the two. A client update must
 * be staged before a client restart is accepted.
 */
#include "demo_ops.hpp"

#include "demo_files.hpp"
#include "demo_games.hpp"
#include "demo_state.hpp"
#include "host.hpp"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace sim {

namespace {

// Built for a single request. It holds references to the caller's objects, so a handler must not
// keep it; the session is the one member a handler can change.
struct Context {
    const DemoConfig& config;
    const QDir& state_dir;
    Session& session;
    long long delay_ms;

    // The moment the real service would spend on the network or on disk.
    void pause() const { sleep_ms(delay_ms); }
};

using Handler = Outcome (*)(const Context&, const Json& args);

const char* const kAuthorized = "이 PC에서 인증됨";
const char* const kSignedOut = "로그인 필요";
const char* const kNotSaved = "상태를 저장하지 못했습니다.";

// The error stays JSON null on success.
Outcome success(Json data = Json::object()) {
    return Outcome{true, std::move(data), Json()};
}

Outcome refusal(const std::string& message) {
    return Outcome{false, Json::object(), message};
}

// The code lets the client tell this refusal apart without reading the message; refusals without
// one carry a plain string instead.
Outcome refusal(const std::string& message, const char* code) {
    return Outcome{false, Json::object(), Json{{"message", message}, {"code", code}}};
}

// Returns a pointer into `args`, valid only as long as `args` is, or null when the key is absent.
const Json* arg(const Json& args, const char* key) {
    const auto it = args.find(key);
    return it == args.end() ? nullptr : &*it;
}

// Only a JSON true counts; a missing key, 1 or "true" is treated as not confirmed.
bool is_confirmed(const Json& args) {
    const Json* confirmed = arg(args, "confirmed");
    return confirmed && confirmed->is_boolean() && confirmed->get<bool>();
}

Outcome bad_value(const char* key) {
    return refusal(std::string("요청 값이 올바르지 않습니다 (") + key + ").");
}

// For handlers whose last step is the save: `data` is sent only if the state reached the disk.
Outcome saved_or_refused(const Context& ctx, const DemoState& state, Json data = Json::object()) {
    if (!save_state(ctx.state_dir, state)) return refusal(kNotSaved);
    return success(std::move(data));
}

// Trimmed and, as e-mail addresses go, without regard to case.
bool same_identity(const std::string& given, const std::string& account) {
    return QString::fromStdString(given).trimmed().compare(QString::fromStdString(account).trimmed(),
                                                           Qt::CaseInsensitive) == 0;
}

// Dotted numbers compared part by part; a part's non-digit tail ("10-p3") is ignored.
bool is_newer(const std::string& candidate, const std::string& current) {
    // "2.18.10-p3" becomes {2, 18, 10}, and a part that starts with no digit counts as 0. The
    // limit of 15 digits keeps each number within a long long.
    const auto parts = [](const std::string& version) {
        std::vector<long long> numbers;
        for (const QString& part : QString::fromStdString(version).split(QLatin1Char('.'))) {
            qsizetype digits = 0;
            while (digits < part.size() && digits < 15 && part[digits].isDigit()) ++digits;
            numbers.push_back(part.left(digits).toLongLong());
        }
        return numbers;
    };
    // Vectors compare from the left, so 0.1.10 is newer than 0.1.9. 2.18.10-p3 and 2.18.10-p2 come
    // out equal, and 1.2.0 is newer than 1.2 because it has more parts.
    return parts(candidate) > parts(current);
}

// Who is signed in: a remembered sign-in, kept in the state file, or this process's own.
std::string signed_in_identity(const Context& ctx, const DemoState& state) {
    // An empty result means signed out; status and install both decide by that.
    return state.authorized ? state.identity : ctx.session.identity;
}

// Used for writing the update and for finding it again at restart, so both agree on the name.
QString staged_installer(const Context& ctx, const std::string& version) {
    return ctx.state_dir.filePath(QStringLiteral("client-update/VELTRANO-Client-%1-setup.exe")
                                      .arg(QString::fromStdString(version)));
}

// The state is loaded after the pause, so the answer reflects the file at the end of the wait. The
// remembered identity is reported even when signed out.
Outcome status(const Context& ctx, const Json&) {
    ctx.pause();
    const DemoState state = load_state(ctx.state_dir);
    const std::string identity = signed_in_identity(ctx, state);
    Json data = Json::object();
    data["authorized"] = !identity.empty();
    if (!identity.empty()) data["identity"] = identity;
    data["status"] = identity.empty() ? kSignedOut : kAuthorized;
    if (!state.remembered_identity.empty()) data["remembered_identity"] = state.remembered_identity;
    return success(std::move(data));
}

// Malformed arguments are refused at once, while wrong credentials are refused after the pause.
// Neither case touches an existing sign-in.
Outcome login(const Context& ctx, const Json& args) {
    const Json* identity = arg(args, "identity");
    const Json* password = arg(args, "password");
    const Json* remember = arg(args, "remember");
    if (!identity || !identity->is_string()) return bad_value("identity");
    if (!password || !password->is_string()) return bad_value("password");
    if (remember && !remember->is_boolean()) return bad_value("remember");

    ctx.pause();
    if (!same_identity(identity->get<std::string>(), ctx.config.identity) ||
        password->get<std::string>() != ctx.config.password) {
        return refusal("계정 정보가 올바르지 않습니다.", "AUTH_FAILED");
    }
    // Only a remembered sign-in reaches the disk; any earlier one gives way to this one.
    const bool lasting = remember && remember->get<bool>();
    DemoState state = load_state(ctx.state_dir);
    state.authorized = lasting;
    // The configured spelling of the account is stored, not what the user typed, which may differ
    // in case or surrounding spaces.
    state.identity = lasting ? ctx.config.identity : std::string();
    state.remembered_identity = state.identity;
    if (!save_state(ctx.state_dir, state)) return refusal(kNotSaved);
    // Set only after the save succeeded, so a failed save leaves the session as it was. Exactly
    // one place holds the identity: the file for a lasting sign-in, the session otherwise.
    ctx.session.identity = lasting ? std::string() : ctx.config.identity;
    return success();
}

// Ends both kinds of sign-in, the one on disk first; if that save fails, the session is kept too.
// The remembered identity is left in the state.
Outcome logout(const Context& ctx, const Json&) {
    ctx.pause();
    DemoState state = load_state(ctx.state_dir);
    state.authorized = false;
    state.identity.clear();
    if (!save_state(ctx.state_dir, state)) return refusal(kNotSaved);
    ctx.session.identity.clear();
    return success();
}

// Listing has a side effect: installations whose folders are missing are created at the configured
// game version.
Outcome discover(const Context& ctx, const Json&) {
    ctx.pause();
    Json games = Json::array();
    for (const auto& installation : demo_installations(ctx.state_dir, ctx.config.game_version)) {
        games.push_back(Json{{"name", installation.name}, {"path", installation.path.toStdString()}});
    }
    return success(Json{{"games", std::move(games)}});
}

Outcome latest(const Context& ctx, const Json&) {
    ctx.pause();
    return success(Json{{"available", true}, {"version", ctx.config.latest_version}});
}

Outcome previous(const Context& ctx, const Json&) {
    ctx.pause();
    return success(Json{{"available", true}, {"version", ctx.config.previous_version}});
}

// Shared by patch and downgrade, which differ only in the configured version they pass; a version
// in the request is not read. Confirmation, sign-in and path are checked before the pause, so a
// refused request changes no version.
Outcome install(const Context& ctx, const Json& args, const std::string& version) {
    if (!is_confirmed(args)) return refusal("설치 확인이 필요합니다.");
    DemoState state = load_state(ctx.state_dir);
    if (signed_in_identity(ctx, state).empty()) return refusal("기기 인증이 필요합니다. 계정 센터에서 먼저 로그인하세요.");
    const Json* path = arg(args, "path");
    // The request's path only selects from the known installations. What is written to is the
    // listed path, and a missing or non-string path ends in the same refusal as an unknown one.
    const auto installation =
        path && path->is_string()
            ? find_installation(demo_installations(ctx.state_dir, ctx.config.game_version),
                                QString::fromStdString(path->get<std::string>()))
            : std::nullopt;
    if (!installation) return refusal("알 수 없는 설치 경로입니다.");

    ctx.pause();
    if (const auto failure = install_version(*installation, version)) return refusal(*failure);
    state.installed_version = version;
    // version.txt has already changed here, so a failed save has to undo it; otherwise the folder
    // would hold a version that settings does not report.
    if (!save_state(ctx.state_dir, state)) {
        restore_backup(*installation);
        return refusal(kNotSaved);
    }
    return success(Json{{"version", version}});
}

Outcome patch(const Context& ctx, const Json& args) {
    return install(ctx, args, ctx.config.latest_version);
}

Outcome downgrade(const Context& ctx, const Json& args) {
    return install(ctx, args, ctx.config.previous_version);
}

// A version that was never installed through patch or downgrade is left out of the reply, not sent
// as an empty string.
Outcome settings(const Context& ctx, const Json&) {
    ctx.pause();
    const DemoState state = load_state(ctx.state_dir);
    Json data = Json::object();
    if (!state.installed_version.empty()) data["installed_version"] = state.installed_version;
    data["auto_update"] = state.auto_update;
    return success(std::move(data));
}

// Accepts only a JSON boolean, so a missing value cannot silently switch the setting off.
Outcome set_auto(const Context& ctx, const Json& args) {
    const Json* enabled = arg(args, "enabled");
    if (!enabled || !enabled->is_boolean()) return refusal("잘못된 설정 값입니다.");
    ctx.pause();
    DemoState state = load_state(ctx.state_dir);
    state.auto_update = enabled->get<bool>();
    return saved_or_refused(ctx, state);
}

// With the default versions, 0.1.9 against 0.1.8, an update is reported as available.
Outcome client_latest(const Context& ctx, const Json&) {
    ctx.pause();
    const DemoConfig& c = ctx.config;
    return success(Json{{"available", is_newer(c.client_latest_version, c.client_version)},
                        {"version", c.client_latest_version},
                        {"current", c.client_version}});
}

// Stages the installer without running it; client_restart does that later. The version check is
// repeated here, so a request sent without asking client_latest first is still refused when there
// is nothing newer.
Outcome client_update(const Context& ctx, const Json& args) {
    if (!is_confirmed(args)) return refusal("업데이트 확인이 필요합니다.");
    const DemoConfig& c = ctx.config;
    if (!is_newer(c.client_latest_version, c.client_version)) return refusal("새 클라이언트 버전이 없습니다.");

    ctx.pause();
    // A demo installer beside the stand-in is staged as the update; without one, a placeholder.
    const QString staged = staged_installer(ctx, c.client_latest_version);
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromStdString(c.client_installer));
    const std::string placeholder = "VELTRANO client " + c.client_latest_version + " installer (demo placeholder)\n";
    // QFile::copy does not overwrite an existing file, so an earlier staged installer has to go
    // first.
    QFile::remove(staged);
    // The name is tested for being empty because the joined path would then be the program's own
    // folder. Only the copy needs mkpath, as write_file creates the parent folders itself.
    const bool written = !c.client_installer.empty() && QFileInfo(beside).isFile()
                             ? QDir().mkpath(QFileInfo(staged).absolutePath()) && QFile::copy(beside, staged)
                             : write_file(staged, placeholder);
    if (!written) return refusal("업데이트 파일을 저장하지 못했습니다.");
    // The version is recorded only once the file is in place, since client_restart relies on both.
    DemoState state = load_state(ctx.state_dir);
    state.staged_client_version = c.client_latest_version;
    return saved_or_refused(ctx, state, Json{{"staged", true}, {"version", c.client_latest_version}});
}

// Needs confirmation, a plausible process id and a staged update, and checks all three before the
// pause.
Outcome client_restart(const Context& ctx, const Json& args) {
    if (!is_confirmed(args)) return refusal("재시작 확인이 필요합니다.");
    const Json* pid = arg(args, "parent_pid");
    // The id is tested as a double, so 1234 and 1234.0 pass while 0, -1 and 12.5 are refused.
    if (!pid || !pid->is_number() || pid->get<double>() < 1 || pid->get<double>() != std::floor(pid->get<double>())) {
        return refusal("잘못된 프로세스 번호입니다.");
    }
    const DemoState state = load_state(ctx.state_dir);
    // The recorded version alone is not enough, because the staged file may have been deleted
    // since.
    if (state.staged_client_version.empty() || !QFileInfo::exists(staged_installer(ctx, state.staged_client_version))) {
        return refusal("준비된 업데이트가 없습니다.");
    }

    ctx.pause();
    // The real backend waits for `parent_pid` to end before it installs: record the parent this
    // process really has, so that a wrong id shows.
    const Json request{{"parent_pid", *pid},
                       {"actual_parent_pid", parent_process_id()},
                       {"version", state.staged_client_version},
                       {"requested_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()}};
    if (!write_json_file(ctx.state_dir.filePath(QStringLiteral("restart-requested.json")), request)) {
        return refusal(kNotSaved);
    }
    // As the real backend: once the client has ended, the staged installer (a real one, not the
    // placeholder) runs silently into the client's folder, and the client starts again.
    const QString installer = staged_installer(ctx, state.staged_client_version);
    QFile staged(installer);
    // Windows executables begin with the bytes "MZ"; the placeholder begins with "VE", so it is
    // not taken for an installer.
    const bool real = staged.open(QIODevice::ReadOnly) && staged.read(2) == "MZ";
    // An empty installer path means a restart without an installation. The waiting is done in
    // another process, so this call returns and the reply can be sent while the client is still
    // running.
    restart_client_after(pid->get<long long>(), real ? installer : QString(),
                         QDir(ctx.state_dir.filePath(QStringLiteral("client-update"))));
    return success(Json{{"restarting", true}});
}

// The names must match the keys of DemoConfig::delays_ms; a name without an entry there runs
// without a delay.
const std::pair<std::string_view, Handler> kHandlers[] = {
    {"status", status},
    {"login", login},
    {"logout", logout},
    {"discover", discover},
    {"latest", latest},
    {"patch", patch},
    {"previous", previous},
    {"downgrade", downgrade},
    {"settings", settings},
    {"set-auto", set_auto},
    {"client-latest", client_latest},
    {"client-update", client_update},
    {"client-restart", client_restart},
};

}  // namespace

// Names are matched exactly, including case. `session` must be the same object for every request
// of a process, or a sign-in without "remember" would be lost between requests.
Outcome run_operation(const DemoConfig& config, const QDir& state_dir, Session& session, std::string_view op,
                      const Json& args) {
    for (const auto& [name, handler] : kHandlers) {
        if (name == op) return handler(Context{config, state_dir, session, config.delay_ms(op)}, args);
    }
    return refusal("알 수 없는 요청입니다: " + std::string(op));
}

}  // namespace sim
