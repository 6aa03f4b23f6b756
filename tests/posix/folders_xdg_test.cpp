// The XDG rules for the player's folder, and folders the player cannot
// write to, on POSIX systems.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/files/files.h"
#include "tests/folders_system.h"
#include "tests/support.h"

namespace fs = std::filesystem;

void setVariable(const char* name, const char* value) {
    if (value) setenv(name, value, 1);
    else unsetenv(name);
}

const char* const kPlayerDataVariable = "XDG_DATA_HOME";

namespace {

TEST(FoldersXdg, ReadOnlyContentAndTheXdgFallbacks) {
    TempFolder tree;
    const std::string game = tree.path + "/game", data = tree.path + "/data";
    ScopedVariable xdg("XDG_DATA_HOME", data.c_str());
    ScopedVariable home("HOME", (tree.path + "/home").c_str());
    writeContentLandmarks(game);
    // A read-only bin/dat, as for a copy owned by another user (root can
    // write anywhere, so only others can see this).
    fs::create_directories(game + "/bin/dat");
    fs::permissions(game + "/bin/dat", fs::perms::owner_write, fs::perm_options::remove);
    if (geteuid() != 0) EXPECT_EQ(saveFolderFor(game), data + "/tollavine");
    fs::permissions(game + "/bin/dat", fs::perms::owner_write, fs::perm_options::add);
    // A relative XDG_DATA_HOME is ignored, as the XDG rules say: HOME's.
    writeTestFile(tree.path, "taken/bin/dat", "not a folder");
    writeContentLandmarks(tree.path + "/taken");
    setVariable("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(saveFolderFor(tree.path + "/taken"), tree.path + "/home/.local/share/tollavine");
    EXPECT_TRUE(fs::is_directory(tree.path + "/home/.local/share/tollavine"));
    // No folder at all: bin/dat still, whose writes fail and say so.
    setVariable("XDG_DATA_HOME", nullptr);
    setVariable("HOME", nullptr);
    EXPECT_EQ(saveFolderFor(tree.path + "/taken"), tree.path + "/taken/bin/dat");
}

}  // namespace
