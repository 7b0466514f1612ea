/*
 * Builds small folder trees in a temporary directory and checks which executable the search picks
 * from them. touch makes empty files, places describes an override, the application folder and
 * whether development folders count, and canonical gives the expected path. A tree must be made
 * before canonical is called, since Qt gives an empty path for a file that does not exist.
 */
#include "native_bridge/backend_search.hpp"
#include "tests/support/system.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace veltrano {
namespace {

// The file stays empty, as the search is tested on names and places, not contents. Missing parent
// folders are made first, because QFile does not create them.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// A drive letter in lower case ("c:\\…"); elsewhere the path stays as it is.
QString lower_first(QString text) {
    if (!text.isEmpty()) text[0] = text[0].toLower();
    return text;
}

class BackendSearch : public ::testing::Test {
protected:
    QString path(const QString& relative) const { return QDir(root.path()).filePath(relative); }
    QString canonical(const QString& relative) const { return QFileInfo(path(relative)).canonicalFilePath(); }

    SearchPlaces places(const QString& override_value = {}, bool development = false) const {
        return SearchPlaces{override_value, path("app"), path("app"), development};
    }

    QTemporaryDir root;
};

TEST_F(BackendSearch, OnlyWindowsSearches) {
    touch(path("app/VELTRANO.Client.exe"));
    EXPECT_FALSE(find_windows_binary(Platform::other, places()));
    EXPECT_EQ(find_windows_binary(Platform::windows, places()), canonical("app/VELTRANO.Client.exe"));
}

TEST_F(BackendSearch, OverrideIsTrimmedAndUnquoted) {
    touch(path("my tools/veltrano.CLIENT.exe"));
    touch(path("other/backend.exe"));
    // A folder bearing the executable's name, to show that an override must point to a file.
    QDir().mkpath(path("dir/VELTRANO.Client.exe"));
    touch(path("app/VELTRANO.Client.exe"));
    // An override that is blank or refused falls back to the file in app, so that path in a row
    // means it was not used: backend.exe exists but has another name. The name's case does not
    // matter, as veltrano.CLIENT.exe is accepted.
    const struct {
        QString value;
        QString expected;
    } cases[] = {
        {"  \"" + path("my tools/veltrano.CLIENT.exe") + "\"  ", canonical("my tools/veltrano.CLIENT.exe")},
        {"\"\"" + path("my tools/veltrano.CLIENT.exe") + "\"", canonical("my tools/veltrano.CLIENT.exe")},
        {path("other/backend.exe"), canonical("app/VELTRANO.Client.exe")},
        {path("dir/VELTRANO.Client.exe"), canonical("app/VELTRANO.Client.exe")},
        {path("missing/VELTRANO.Client.exe"), canonical("app/VELTRANO.Client.exe")},
        {"   ", canonical("app/VELTRANO.Client.exe")},
        // As Windows users write paths: backslashes, a drive letter in either case, quotes with blanks.
        {QDir::toNativeSeparators(path("my tools/veltrano.CLIENT.exe")), canonical("my tools/veltrano.CLIENT.exe")},
        {" \"" + lower_first(QDir::toNativeSeparators(path("my tools/veltrano.CLIENT.exe"))) + "\"\t",
         canonical("my tools/veltrano.CLIENT.exe")},
        {QDir::toNativeSeparators(path("dir/VELTRANO.Client.exe")), canonical("app/VELTRANO.Client.exe")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(find_windows_binary(Platform::windows, places(c.value)), c.expected) << c.value.toStdString();
    }
}

TEST_F(BackendSearch, DevelopmentFoldersOnlyWhenAskedAndInOrder) {
    const QString release = "desktop/Halbrook.Companion/bin/Release/net8.0-windows/VELTRANO.Client.exe";
    const QString debug = "desktop/Halbrook.Companion/bin/Debug/net8.0-windows/VELTRANO.Client.exe";
    // Debug is made first, so Release cannot win by being the older file.
    touch(path(debug));
    touch(path(release));
    // The desktop folders stand beside app, not in it, and without the flag they yield nothing.
    EXPECT_FALSE(find_windows_binary(Platform::windows, places({}, false)));
    EXPECT_EQ(find_windows_binary(Platform::windows, places({}, true)), canonical(release));
    touch(path("desktop/releases/VELTRANO.Client.exe"));
    EXPECT_EQ(find_windows_binary(Platform::windows, places({}, true)), canonical("desktop/releases/VELTRANO.Client.exe"));
}

TEST_F(BackendSearch, ResolvesLinks) {
    touch(path("real/VELTRANO.Client.exe"));
    if (!testing::make_directory_link(path("real"), path("app"))) {
        GTEST_SKIP() << "no symbolic link could be made here (Windows needs Developer Mode or elevation; "
                        "Wine 8 reports success and makes nothing)";
    }
    // app is now a link to real, and the result names the real folder rather than the link.
    EXPECT_EQ(find_windows_binary(Platform::windows, places()), canonical("real/VELTRANO.Client.exe"));
}

}  // namespace
}  // namespace veltrano
