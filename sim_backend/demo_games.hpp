#pragma once
// The two demo game installations under <state>/games and the version swap a patch or a
// downgrade performs on them.

#include <QDir>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace sim {

struct Installation {
    std::string name;
    QString path;  // absolute, with the platform's separators, as discover reports it
};

// Creates any installation that is missing (starting at `initial_version`) and lists them all.
std::vector<Installation> demo_installations(const QDir& state_dir, const std::string& initial_version);

// The installation at `path`, compared the way the file system would; nothing for any other path.
std::optional<Installation> find_installation(const std::vector<Installation>& installations, const QString& path);

// Backs up version.txt into .veltrano-backup and writes `version` in its place. On failure the old
// file is put back and the Korean reason is returned.
std::optional<std::string> install_version(const Installation& installation, const std::string& version);

// Puts the backed-up version.txt back, after a later step of the installation failed.
void restore_backup(const Installation& installation);

}  // namespace sim
