// Where the game finds its content and keeps its saves, on folder trees
// built for each case.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files/files.h"
#include "tests/folders_system.h"
#include "tests/support.h"

namespace fs = std::filesystem;

ScopedVariable::ScopedVariable(const char* variable, const char* value) : name(variable) {
    if (const char* v = std::getenv(variable)) had = true, old = v;
    setVariable(variable, value);
}

ScopedVariable::~ScopedVariable() { setVariable(name.c_str(), had ? old.c_str() : nullptr); }

void writeContentLandmarks(const std::string& root) {
    writeTestFile(root, "bin/m/mapping.txt", "1 2 3\n");
    writeTestFile(root, "bin/e/events.txt", "0\n");
    fs::create_directories(fs::u8path(root) / "bin/pic");
}

std::string saveFolderFor(const std::string& root) {
    GameFolders f;
    std::string why;
    EXPECT_TRUE(locateGameFolders("", "", root, root, &f, &why)) << why;
    return f.saveFolder;
}

namespace {

// A temporary tree, with the player's data folder pointed into it for the
// test and put back afterwards.
struct FoldersTest : ::testing::Test {
    TempFolder tree;
    ScopedVariable playerData{kPlayerDataVariable, at("data").c_str()};

    std::string at(const std::string& relative) const { return tree.path + "/" + relative; }
    // The landmarks of the game's content under folder/bin.
    void content(const std::string& folder) { writeContentLandmarks(at(folder)); }
    GameFolders locate(const std::string& exeDir, const std::string& cwd, bool expectFound = true,
                       std::string* error = nullptr) {
        GameFolders f;
        std::string why;
        EXPECT_EQ(locateGameFolders("", "", exeDir, cwd, &f, &why), expectFound) << why;
        if (error) *error = why;
        return f;
    }
};

TEST_F(FoldersTest, OnlyAFolderWithTheGamesContentCounts) {
    content("game");
    EXPECT_TRUE(holdsContent(at("game")));
    // A system folder with a bin of its own is no content.
    writeTestFile(tree.path, "usr/bin/ls", "x");
    fs::create_directories(at("usr/bin/pic"));
    EXPECT_FALSE(holdsContent(at("usr")));
    // Nor is content without its event table.
    content("half");
    fs::remove(at("half/bin/e/events.txt"));
    EXPECT_FALSE(holdsContent(at("half")));
}

TEST_F(FoldersTest, CandidatesBesideTheProgramThenInstalledThenHere) {
    auto c = contentCandidates("/opt/x/bin/", "/home/p");
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].root, "/opt/x/bin");
    EXPECT_FALSE(c[0].installed);
    EXPECT_EQ(c[1].root, "/opt/x/share/tollavine");
    EXPECT_TRUE(c[1].installed);
    EXPECT_EQ(c[2].root, "/home/p");
    // A game of a Debian package: /usr/games beside /usr/share.
    c = contentCandidates("/usr/games", "/home/p");
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[1].root, "/usr/share/tollavine");
    EXPECT_TRUE(c[1].installed);
    // Not in a bin: no installed copy to look for; here is the program's folder.
    c = contentCandidates("/home/p/game", "/home/p/game/");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].root, "/home/p/game");
}

TEST_F(FoldersTest, ContentBesideTheProgramKeepsItsSavesInBinDat) {
    content("game");
    const GameFolders f = locate(at("game"), at("elsewhere"));
    EXPECT_EQ(f.contentRoot, at("game"));
    EXPECT_EQ(f.saveFolder, at("game/bin/dat"));
    EXPECT_TRUE(fs::is_directory(at("game/bin/dat")));
    EXPECT_FALSE(fs::exists(at("data/tollavine")));
}

TEST_F(FoldersTest, AnInstalledCopyIsNeverWrittenToEvenWhenItCouldBe) {
    content("prefix/share/tollavine");
    fs::create_directories(at("prefix/bin"));
    const GameFolders f = locate(at("prefix/bin"), at("elsewhere"));
    EXPECT_EQ(f.contentRoot, at("prefix/share/tollavine"));
    EXPECT_EQ(f.saveFolder, at("data/tollavine"));
    EXPECT_TRUE(fs::is_directory(at("data/tollavine")));
    EXPECT_FALSE(fs::exists(at("prefix/share/tollavine/bin/dat")));
}

TEST_F(FoldersTest, ContentThatCannotTakeSavesSendsThemToThePlayersFolder) {
    content("game");
    // bin/dat is taken by a file: no folder can be made there (for root too).
    writeTestFile(tree.path, "game/bin/dat", "not a folder");
    const GameFolders f = locate(at("game"), at("game"));
    EXPECT_EQ(f.saveFolder, at("data/tollavine"));
    EXPECT_TRUE(fs::is_directory(at("data/tollavine")));
    // Each system's own fallbacks are in tests/posix and tests/windows.
}

// The player's folder cannot be made (XDG_DATA_HOME or APPDATA names a
// file, say):
// the saves still point there, so that each failed write names the folder
// the player set rather than a bin/dat they never chose.
TEST_F(FoldersTest, APlayersFolderThatCannotBeMadeIsStillTheOneNamed) {
    content("game");
    writeTestFile(tree.path, "game/bin/dat", "not a folder");
    writeTestFile(tree.path, "blocked", "a file where a folder should be");
    setVariable(kPlayerDataVariable, at("blocked/data").c_str());
    EXPECT_EQ(locate(at("game"), at("game")).saveFolder, at("blocked/data/tollavine"));
}

TEST_F(FoldersTest, TheCurrentFolderIsTriedLast) {
    content("here");
    fs::create_directories(at("prefix/bin"));
    const GameFolders f = locate(at("prefix/bin"), at("here"));
    EXPECT_EQ(f.contentRoot, at("here"));
    EXPECT_EQ(f.saveFolder, at("here/bin/dat"));
}

TEST_F(FoldersTest, NoContentAnywhereNamesEveryFolderTried) {
    fs::create_directories(at("usr/bin/bin"));  // a bin beside the program, but empty
    std::string why;
    locate(at("usr/bin"), at("empty"), false, &why);
    EXPECT_NE(why.find("content was not found"), std::string::npos) << why;
    for (const char* folder : {"usr/bin", "usr/share/tollavine", "empty"})
        EXPECT_NE(why.find(at(folder)), std::string::npos) << why;
    EXPECT_FALSE(fs::exists(at("usr/bin/bin/dat")));
}

TEST_F(FoldersTest, GivenFoldersAreTakenAsTheyAre) {
    GameFolders f;
    std::string why;
    ASSERT_TRUE(locateGameFolders(at("anything"), at("saves/of/mine"), "", "", &f, &why));
    EXPECT_EQ(f.contentRoot, at("anything"));
    EXPECT_EQ(f.saveFolder, at("saves/of/mine"));
    // Made when missing, so that the first save has somewhere to go.
    EXPECT_TRUE(fs::is_directory(at("saves/of/mine")));
}

}  // namespace
