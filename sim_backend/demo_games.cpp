/*
 * Keeps the demo installations as folders whose version.txt holds the installed version.
 * Installations are created on demand when listed, and a path from a request is accepted only if
 * it matches one of them. A version change first saves the old version.txt as a backup, then
 * writes the new one; restore_backup reverses that, both for a failed write here and for a caller
 * whose later step fails.
 */
#include "demo_games.hpp"

#include "demo_files.hpp"

#include <QFile>
#include <QFileInfo>

#include <iostream>

namespace sim {

namespace {

struct Layout {
    const char* name;
    const char* relative_path;
};

// The paths are relative to the state folder.
constexpr Layout kLayouts[] = {
    {"Tacticool", "games/Steam/steamapps/common/Tacticool"},
    {"Tacticool (Launcher)", "games/Tacticool Launcher/Tacticool"},
};

const QString kVersionFile = QStringLiteral("version.txt");
const QString kBackupFile = QStringLiteral(".veltrano-backup/version.txt");

// Reduces both sides of a comparison to one form, so that a trailing slash or a "." or ".."
// segment does not matter.
QString comparable(const QString& path) {
    return QDir::cleanPath(QDir::fromNativeSeparators(path));
}

// A failure is only logged; the installation is still listed by the caller.
void create_installation(const QDir& dir, const std::string& version) {
    const bool made = write_file(dir.filePath(QStringLiteral("Tacticool.exe")), "Tacticool demo placeholder\n") &&
                      write_file(dir.filePath(kVersionFile), version);
    if (!made) std::cerr << "demo: cannot create " << dir.path().toStdString() << "\n";
}

}  // namespace

std::vector<Installation> demo_installations(const QDir& state_dir, const std::string& initial_version) {
    std::vector<Installation> installations;
    for (const auto& layout : kLayouts) {
        const QDir dir(state_dir.absoluteFilePath(QString::fromUtf8(layout.relative_path)));
        // Only the folder's existence is tested, so an existing installation keeps its version,
        // and a version.txt deleted by hand is not recreated.
        if (!dir.exists()) create_installation(dir, initial_version);
        installations.push_back({layout.name, QDir::toNativeSeparators(QDir::cleanPath(dir.absolutePath()))});
    }
    return installations;
}

std::optional<Installation> find_installation(const std::vector<Installation>& installations, const QString& path) {
#ifdef _WIN32
    constexpr auto sensitivity = Qt::CaseInsensitive;
#else
    constexpr auto sensitivity = Qt::CaseSensitive;
#endif
    const QString wanted = comparable(path);
    for (const auto& installation : installations) {
        if (comparable(installation.path).compare(wanted, sensitivity) == 0) return installation;
    }
    return std::nullopt;
}

// An empty result means success. Going from 2.18.10-p1 to 2.18.10-p3 leaves p1 in the backup and
// p3 in version.txt.
std::optional<std::string> install_version(const Installation& installation, const std::string& version) {
    const QDir dir(installation.path);
    const QString version_file = dir.filePath(kVersionFile);
    // A user may have deleted version.txt by hand: then no backup stands for "there was none",
    // so that a restore does not bring back an older install's file.
    if (QFileInfo::exists(version_file)) {
        // Until the backup is written, version.txt stays untouched, so stopping here needs no
        // restore.
        const auto old = read_file(version_file);
        if (!old || !write_file(dir.filePath(kBackupFile), *old)) {
            return "현재 버전을 백업하지 못해 설치를 중단했습니다.";
        }
    } else if (QFileInfo::exists(dir.filePath(kBackupFile)) && !QFile::remove(dir.filePath(kBackupFile))) {
        return "이전 백업을 정리하지 못해 설치를 중단했습니다.";
    }
    if (!write_file(version_file, version)) {
        restore_backup(installation);
        return "새 버전을 쓰지 못해 이전 버전으로 되돌렸습니다.";
    }
    return std::nullopt;
}

// Relies on install_version having just set the backup to match the state before the change: a
// backup is written back, and none means version.txt is removed.
void restore_backup(const Installation& installation) {
    const QDir dir(installation.path);
    const QString version_file = dir.filePath(kVersionFile);
    bool restored;
    if (const auto old = read_file(dir.filePath(kBackupFile))) {
        // Writes are all-or-nothing, so a failed one usually left the file as it was.
        restored = read_file(version_file) == old || write_file(version_file, *old);
    } else {
        restored = !QFileInfo::exists(version_file) || QFile::remove(version_file);
    }
    if (!restored) std::cerr << "demo: cannot restore version.txt in " << installation.path.toStdString() << "\n";
}

}  // namespace sim
