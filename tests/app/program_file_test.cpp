// The shipped program file as Windows sees it: the window subsystem, the manifest, the icon and the
// version block, read back through Windows' own resource calls.

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace veltrano {
namespace {

// The program is expected in the same folder as the test executable.
QString program_path() { return QDir(QCoreApplication::applicationDirPath()).filePath("veltrano.exe"); }

// Points into the string's own buffer, so the string must outlive the use; a temporary lasts until
// the end of the full expression, which covers a call's argument.
const wchar_t* wide(const QString& text) { return reinterpret_cast<const wchar_t*>(text.utf16()); }

class ProgramFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Mapped as data only: the resources can be read, but no code of the program runs.
        module = LoadLibraryExW(wide(QDir::toNativeSeparators(program_path())), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, when there is nothing to free.
        if (module) FreeLibrary(module);
    }

    // Copies the bytes out of the mapped module, so the result stays valid after FreeLibrary. A
    // resource that is absent gives an empty string, which the callers check for.
    std::string resource(const wchar_t* name, const wchar_t* type) const {
        HRSRC found = FindResourceW(module, name, type);
        if (!found) return {};
        HGLOBAL loaded = LoadResource(module, found);
        const auto* bytes = static_cast<const char*>(LockResource(loaded));
        return bytes ? std::string(bytes, SizeofResource(module, found)) : std::string();
    }

    HMODULE module = nullptr;
};

TEST_F(ProgramFile, OpensNoConsoleWindow) {
    QFile file(program_path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The start of the file is enough: the DOS header at offset 0 tells in e_lfanew where the NT
    // headers begin, and both must lie within these 4096 bytes.
    const QByteArray bytes = file.read(4096);
    IMAGE_DOS_HEADER dos;
    std::memcpy(&dos, bytes.constData(), sizeof dos);
    IMAGE_NT_HEADERS64 nt;
    std::memcpy(&nt, bytes.constData() + dos.e_lfanew, sizeof nt);
    EXPECT_EQ(nt.OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

TEST_F(ProgramFile, ManifestAsksForPerMonitorScalingUtf8AndTheModernControls) {
    const std::string manifest = resource(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_FALSE(manifest.empty());
    for (const char* wanted : {
             ">PerMonitorV2</dpiAwareness>",
             ">true/pm</dpiAware>",
             ">UTF-8</activeCodePage>",
             "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",
             "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
             "level=\"asInvoker\"",
         }) {
        // Compared as literal text, so another spelling or spacing in the manifest fails here even
        // where its meaning is the same. The loop goes on after a miss and reports each absent
        // piece.
        EXPECT_NE(manifest.find(wanted), std::string::npos) << wanted;
    }
}

TEST_F(ProgramFile, IconComesInEverySizeFrom16To256) {
    const std::string group = resource(L"IDI_ICON1", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    ASSERT_GE(group.size(), 6u);
    // The count is stored low byte first: bytes 0A 00 give 10. Without the unsigned casts, a byte
    // of 128 or more would turn negative.
    const int count = static_cast<unsigned char>(group[4]) | static_cast<unsigned char>(group[5]) << 8;
    std::vector<int> sizes;
    // Each entry is 14 bytes; its first byte is the width, 0 standing for 256.
    for (int i = 0; i < count && 6 + 14 * (i + 1) <= static_cast<int>(group.size()); ++i) {
        const int width = static_cast<unsigned char>(group[6 + 14 * i]);
        sizes.push_back(width == 0 ? 256 : width);
    }
    // Compares the order as well as the sizes, so adding or reordering an image means changing
    // this list.
    EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 96, 128, 256}));
}

TEST_F(ProgramFile, VersionBlockNamesTheProduct) {
    const std::wstring path = QDir::toNativeSeparators(program_path()).toStdWString();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    // The values queried below are pointers into this buffer, so it has to outlive them.
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

    const auto text = [&block](const wchar_t* key) {
        void* value = nullptr;
        UINT length = 0;
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904b0\\") + key;
        if (!VerQueryValueW(block.data(), query.c_str(), &value, &length) || length == 0) return QString();
        // The length includes the closing zero: "0.1.8" is reported as 6 and 5 characters are
        // taken.
        return QString::fromWCharArray(static_cast<const wchar_t*>(value), static_cast<int>(length) - 1);
    };
    EXPECT_EQ(text(L"CompanyName"), "VELTRANO");
    EXPECT_EQ(text(L"ProductName"), "VELTRANO");
    EXPECT_EQ(text(L"FileDescription"), "VELTRANO Secure Game Client");
    EXPECT_EQ(text(L"FileVersion"), "0.1.8.0");
    EXPECT_EQ(text(L"ProductVersion"), "0.1.8");

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // Each half packs two 16-bit numbers, high one first: 0 and 1 here, 8 and 0 below, together
    // 0.1.8.0. A version change must update these and the strings above.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00000001u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00080000u);
}

}  // namespace
}  // namespace veltrano
