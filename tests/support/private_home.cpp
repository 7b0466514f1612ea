/*
 * Builds a temporary folder tree and points the home, temporary and runtime variables into it. One
 * table of variable names and relative folders drives the creation, the environment for child
 * processes, the switch of this process, its undoing and the listing. The constructor makes the
 * folders, enter() saves the old values before replacing them, and the destructor restores them
 * only if enter() ran.
 */
#include "private_home.hpp"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace veltrano::testing {

namespace {

struct HomeVariable {
    const char* name;
    const char* folder;  // under the root
};

// Unix reads the first seven, Windows the rest; both are set everywhere, since a Windows program
// under Wine may also read the Unix ones through Wine itself.
constexpr std::array kVariables{
    HomeVariable{"HOME", "home"},
    HomeVariable{"XDG_CONFIG_HOME", "home/.config"},
    HomeVariable{"XDG_DATA_HOME", "home/.local/share"},
    HomeVariable{"XDG_STATE_HOME", "home/.local/state"},
    HomeVariable{"XDG_CACHE_HOME", "home/.cache"},
    HomeVariable{"XDG_RUNTIME_DIR", "runtime"},
    HomeVariable{"TMPDIR", "tmp"},
    HomeVariable{"USERPROFILE", "home"},
    HomeVariable{"APPDATA", "home/AppData/Roaming"},
    HomeVariable{"LOCALAPPDATA", "home/AppData/Local"},
    HomeVariable{"TEMP", "tmp"},
    HomeVariable{"TMP", "tmp"},
};

constexpr const char* kWork = "work";

}  // namespace

PrivateHome::PrivateHome() : dir_(QDir(QDir::tempPath()).filePath(QStringLiteral("veltrano-home-XXXXXX"))) {
    if (!dir_.isValid()) return;
    const QDir root(dir_.path());
    for (const HomeVariable& variable : kVariables) {
        if (!root.mkpath(variable.folder)) return;
    }
    if (!root.mkpath(kWork)) return;
    // Qt refuses a runtime folder that others may read.
    QFile::setPermissions(root.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Reached only once every folder exists; an early return above leaves the object invalid.
    valid_ = true;
}

QString PrivateHome::work() const { return QDir(dir_.path()).filePath(kWork); }

QProcessEnvironment PrivateHome::environment(QProcessEnvironment base) const {
    const QDir root(dir_.path());
    for (const HomeVariable& variable : kVariables) {
        base.insert(variable.name, QDir::toNativeSeparators(root.filePath(variable.folder)));
    }
    return base;
}

void PrivateHome::enter() {
    // Only the first call saves, so entering twice still restores what was in force before the
    // first.
    if (!left_) {
        left_ = QProcessEnvironment::systemEnvironment();
        left_folder_ = QDir::currentPath();
    }
    // Built from an empty environment, so the loop sets the table's variables and touches no
    // others.
    const QProcessEnvironment private_environment = environment(QProcessEnvironment());
    for (const QString& name : private_environment.keys()) {
        qputenv(name.toLocal8Bit().constData(), private_environment.value(name).toLocal8Bit());
    }
    QDir::setCurrent(work());
}

PrivateHome::~PrivateHome() {
    if (!left_) return;
    for (const HomeVariable& variable : kVariables) {
        if (left_->contains(variable.name)) {
            qputenv(variable.name, left_->value(variable.name).toLocal8Bit());
        } else {
            // A variable that was unset before is removed again, not left behind as an empty
            // string.
            qunsetenv(variable.name);
        }
    }
    // Done before dir_ is destroyed, which follows this body: Windows cannot delete a folder that
    // is a process's working folder.
    QDir::setCurrent(left_folder_);
}

QStringList PrivateHome::files() const {
    QStringList made{QDir(dir_.path()).filePath(kWork)};
    for (const HomeVariable& variable : kVariables) {
        // A made folder and the folders on its way.
        for (QString path = variable.folder; !path.isEmpty(); path = path.section('/', 0, -2)) {
            // For "home/.local/share" this adds that path, then "home/.local", then "home"; the
            // next section is empty and ends the loop.
            made << QDir(dir_.path()).filePath(path);
        }
    }
    QStringList found;
    for (QDirIterator it(dir_.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        // Directories are entries too, so an unexpected folder is listed even when it is empty.
        if (!made.contains(path)) found << path;
    }
    found.sort();
    return found;
}

void enter_private_home(PrivateHome& home) {
    if (home.valid()) home.enter();
    // Asked again after enter(), to confirm that Qt now finds the temporary folder inside the
    // home; canonical paths keep symbolic links from upsetting the prefix comparison.
    const QString temp = QDir(QDir::tempPath()).canonicalPath();
    if (!home.valid() || !temp.startsWith(QDir(home.root()).canonicalPath())) {
        std::fprintf(stderr, "no private home for this test program (temporary folder: %s)\n", qPrintable(temp));
        std::exit(1);
    }
}

}  // namespace veltrano::testing
