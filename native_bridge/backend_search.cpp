/*
 * Builds a list of candidate paths and returns the first that is an existing file with the
 * expected name, its links resolved. SearchPlaces::current() gathers the places from the
 * environment and the application, and find_windows_binary() turns them into candidates. List
 * order is precedence: the override, the executable's folder, the program folder, then the build
 * folders when enabled.
 */
#include "backend_search.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef VELTRANO_DEV_BACKEND_SEARCH
#define VELTRANO_DEV_BACKEND_SEARCH 0
#endif
#ifndef VELTRANO_BACKEND_TARGET_DIR
#define VELTRANO_BACKEND_TARGET_DIR "net8.0-windows"
#endif

namespace veltrano {

namespace {

// canonicalFilePath() is empty for a path that does not exist; the absolute path then stands in,
// and isFile() later rejects candidates under it.
QString resolved_dir(const QString& dir) {
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(dir).absoluteFilePath() : canonical;
}

// Blanks inside the quotes stay. A value of nothing but quotes comes out empty, so the caller adds
// no candidate for it.
QString strip_override(QString value) {
    value = value.trimmed();
    qsizetype first = 0;
    qsizetype last = value.size();
    while (first < last && value[first] == u'"') ++first;
    while (last > first && value[last - 1] == u'"') --last;
    return value.mid(first, last - first);
}

// Splits at both kinds of slash, whichever the override was written with: C:\apps/x.exe gives
// x.exe.
QString file_name_as_written(const QString& candidate) {
    QString normalized = candidate;
    normalized.replace(u'\\', u'/');
    return normalized.section(u'/', -1);
}

}  // namespace

SearchPlaces SearchPlaces::current() {
    SearchPlaces places;
    places.override_value = qEnvironmentVariable("VELTRANO_BRIDGE_EXE");
    const QString app_dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    places.executable_dir = app_dir;
    // The program files live beside the executable in every build of this client.
    places.program_dir = app_dir;
    places.development_folders = VELTRANO_DEV_BACKEND_SEARCH != 0;
    return places;
}

std::optional<QString> find_windows_binary(Platform platform, const SearchPlaces& places) {
    if (platform != Platform::windows) return std::nullopt;

    QStringList candidates;
    const QString override_path = strip_override(places.override_value);
    if (!override_path.isEmpty()) candidates << override_path;
    const QString name = QString::fromLatin1(kBackendFileName);
    const QString program_dir = resolved_dir(places.program_dir);
    candidates << resolved_dir(places.executable_dir) + u'/' + name;
    candidates << program_dir + u'/' + name;
    // Development locations only: on an installed client the parent folder may be writable by
    // other users, and a program planted there must never run.
    if (places.development_folders) {
        // The parent of the program folder: D:/src/client gives D:/src.
        const QString parent = QFileInfo(program_dir).dir().absolutePath();
        const QString build = parent + QStringLiteral("/desktop/Halbrook.Companion/bin/");
        const QString target = QStringLiteral(VELTRANO_BACKEND_TARGET_DIR);
        candidates << parent + QStringLiteral("/desktop/releases/") + name;
        candidates << build + QStringLiteral("Release/") + target + u'/' + name;
        candidates << build + QStringLiteral("Debug/") + target + u'/' + name;
    }

    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        if (!info.isFile()) continue;
        // The name is checked before links are resolved, so a link's own name counts, not its
        // target's. An override naming another file is passed over and the search goes on. The
        // literal is kBackendFileName in lower case; change both together.
        if (file_name_as_written(candidate).toLower() != QStringLiteral("veltrano.client.exe")) continue;
        return info.canonicalFilePath();
    }
    return std::nullopt;
}

}  // namespace veltrano
