// The Windows rules for the player's folder, and what only Windows does to
// files: a save that cannot be replaced, line ends, names outside ASCII.
#include <gtest/gtest.h>

#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/files/files.h"
#include "platform/platform.h"
#include "tests/folders_system.h"
#include "tests/support.h"

void setVariable(const char* name, const char* value) { _putenv_s(name, value ? value : ""); }

const char* const kPlayerDataVariable = "APPDATA";

namespace {

std::wstring wide(const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, out.data(), n);
    out.resize(static_cast<size_t>(n > 0 ? n - 1 : 0));
    return out;
}

std::string backslashed(std::string path) {
    for (char& ch : path)
        if (ch == '/') ch = '\\';
    return path;
}

TEST(FoldersWindows, AppDataAsWindowsWritesItAndWhenItCannotBeUsed) {
    TempFolder tree;
    writeContentLandmarks(tree.path + "/game");
    writeTestFile(tree.path, "game/bin/dat", "not a folder");
    // %APPDATA% comes with backslashes; the game's paths use '/'.
    ScopedVariable appData("APPDATA", backslashed(tree.path + "/roaming").c_str());
    EXPECT_EQ(saveFolderFor(tree.path + "/game"), tree.path + "/roaming/tollavine");
    EXPECT_TRUE(sysIsDirectory(tree.path + "/roaming/tollavine"));
    // A relative %APPDATA% would put saves wherever the game was started.
    setVariable("APPDATA", "relative\\roaming");
    EXPECT_EQ(saveFolderFor(tree.path + "/game"), tree.path + "/game/bin/dat");
    setVariable("APPDATA", nullptr);
    EXPECT_EQ(saveFolderFor(tree.path + "/game"), tree.path + "/game/bin/dat");
}

// A save another program holds open (a backup tool, a virus scanner) cannot
// be replaced: the write fails and says why, the old save stays whole, and
// no temporary file is left behind.
TEST(FilesWindows, ASaveThatCannotBeReplacedStaysAsItWas) {
    TempFolder tree;
    filesConfigure(tree.path, tree.path + "/dat");
    ASSERT_TRUE(sysMakeFolder(tree.path + "/dat", false));
    const std::string old = "the old save";
    ASSERT_EQ(platWriteFile("bin/dat/save1.dat", old.data(), old.size()), 0);
    const HANDLE held = CreateFileW(wide(tree.path + "/dat/save1.dat").c_str(), GENERIC_READ,
                                    FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::string next = "the new save, longer";
    errno = 0;
    EXPECT_NE(platWriteFile("bin/dat/save1.dat", next.data(), next.size()), 0);
    EXPECT_NE(errno, 0);
    CloseHandle(held);
    EXPECT_EQ(readTestFile(tree.path, "dat/save1.dat"), old);
    EXPECT_FALSE(sysIsFile(tree.path + "/dat/save1.dat.tmp"));
    // Once it is let go, the save is replaced as usual.
    EXPECT_EQ(platWriteFile("bin/dat/save1.dat", next.data(), next.size()), 0);
    EXPECT_EQ(readTestFile(tree.path, "dat/save1.dat"), next);
}

// Every byte as given: no CR put before LF, as the C library's text mode
// would, and a file read back the same.
TEST(FilesWindows, FilesAreWrittenByteForByte) {
    TempFolder tree;
    filesConfigure(tree.path, tree.path + "/dat");
    ASSERT_TRUE(sysMakeFolder(tree.path + "/dat", false));
    const std::string text = "a\nb\r\nc\n\x1a" "d\n";
    ASSERT_EQ(platWriteFile("bin/dat/window.cfg", text.data(), text.size()), 0);
    std::string back;
    ASSERT_EQ(platReadFile("bin/dat/window.cfg", &back), 0);
    EXPECT_EQ(back, text);
    EXPECT_EQ(sysFileSize(tree.path + "/dat/window.cfg"), static_cast<long long>(text.size()));
}

// A content folder named in Japanese: found, listed, read and written.
TEST(FilesWindows, FoldersNamedInJapanese) {
    TempFolder tree;
    const std::string game = tree.path + "/\xe6\xb0\xb4\xe4\xb8\x8b\xe6\xb4\x9e\xe7\xaa\x9f";  // 水下洞窟
    ASSERT_TRUE(sysMakeFolder(game, false));
    ASSERT_TRUE(sysMakeFolder(game + "/bin", false));
    ASSERT_TRUE(sysMakeFolder(game + "/bin/m", false));
    ASSERT_TRUE(sysMakeFolder(game + "/bin/e", false));
    ASSERT_TRUE(sysMakeFolder(game + "/bin/pic", false));
    filesConfigure(game, "");
    const std::string mapping = "1 2 3\n", events = "0\n";
    ASSERT_EQ(platWriteFile("bin/m/mapping.txt", mapping.data(), mapping.size()), 0);
    ASSERT_EQ(platWriteFile("bin/e/events.txt", events.data(), events.size()), 0);
    EXPECT_TRUE(holdsContent(game));
    EXPECT_EQ(saveFolderFor(game), game + "/bin/dat");
    std::string back;
    ASSERT_EQ(platReadFile("bin/m/mapping.txt", &back), 0);
    EXPECT_EQ(back, mapping);
    const auto names = sysFolderFiles(game + "/bin/m");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "mapping.txt");
    // The names inside come back in UTF-8 too.
    const std::string picture = "\xe7\xb5\xb5.png";  // 絵.png
    ASSERT_EQ(platWriteFile(("bin/pic/" + picture).c_str(), "x", 1), 0);
    const auto pictures = sysFolderFiles(game + "/bin/pic");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0], picture);
}

}  // namespace
