// Content the game goes on without is said, once a run for each file and
// reason, naming the file: a player who deleted or broke a file learns which
// one, and a game that returns to it every frame does not fill the log.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "event/event.h"
#include "map/map.h"
#include "platform/files/files.h"
#include "platform/platform.h"
#include "play/events.h"
#include "shell/game.h"
#include "tests/support.h"

namespace {

struct ContentReportsTest : ::testing::Test {
    FakeContent content;
    ContentReportsTest() { filesReportContent(true); }
    ~ContentReportsTest() override { filesReportContent(false); }
};

TEST_F(ContentReportsTest, EachFallBackIsSaidOnceNamingTheFile) {
    content.write("bin/m/mapping.txt", "2,30,40\n");
    auto game = std::make_unique<Game>();
    testing::internal::CaptureStderr();
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(lookupMapLink(1, 0, 0), 2);  // a row that is there says nothing
        EXPECT_EQ(lookupMapLink(5, 0, 0), 0);
        EXPECT_EQ(loadMapFile(game->map, game->events, game->data.save, 9), 1);
        ScriptPage page;
        loadScriptPage(page, 7, 0);
        EXPECT_EQ(loadEventTable(game->events), 1);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string bin = content.root.path + "/bin/";
    EXPECT_EQ(said,
              "tollavine: " + bin + "m/mapping.txt has no row 5; map 5's exits lead to map 0\n"
              "tollavine: " + bin + "m/09.txt is missing or cannot be read; the map is not loaded\n"
              "tollavine: " + bin + "e/7.txt is missing or cannot be read; the scene shows no text\n"
              "tollavine: " + bin + "e/events.txt is missing or cannot be read; no event is placed\n");

    // The link file gone altogether is a reason of its own.
    testing::internal::CaptureStderr();
    std::remove((bin + "m/mapping.txt").c_str());
    EXPECT_EQ(lookupMapLink(1, 0, 0), 1);
    EXPECT_EQ(lookupMapLink(1, 0, 0), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tollavine: " + bin + "m/mapping.txt is missing or cannot be read; every map link "
              "reads 1\n");
}

// A scene's first picture loaded ahead (the player near it, not in it)
// says nothing of a missing script: picture 0 is taken, and the scene says
// it when it starts.
TEST_F(ContentReportsTest, ASceneLoadedAheadSaysNothingUntilItStarts) {
    content.write(eventPicturePath(8, 0), "");
    EventSceneState scene;
    testing::internal::CaptureStderr();
    loadEventPictureAhead(scene, 8);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(scene.aheadNumber, 0);
    EXPECT_GT(scene.aheadPicture, 0);
    testing::internal::CaptureStderr();
    ScriptPage page;
    loadScriptPage(page, 8, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tollavine: " + content.root.path + "/bin/e/8.txt is missing or cannot be read; the scene shows no text\n");
    dropEventPictureAhead(scene);
}

// A map file grown past any size the game's files have (here 65 MiB, sparse)
// is refused unread, and said: the game does not take it into memory.
TEST_F(ContentReportsTest, AFileFarLargerThanAnyOfTheGamesIsRefusedUnread) {
    content.write("bin/m/09.txt", "");
    const std::string file = content.root.path + "/bin/m/09.txt";
    std::filesystem::resize_file(std::filesystem::u8path(file), 65ull << 20);
    std::string bytes = "untouched";
    testing::internal::CaptureStderr();
    EXPECT_EQ(platReadFile("bin/m/09.txt", &bytes), 1);
    EXPECT_EQ(bytes, "untouched");
    auto game = std::make_unique<Game>();
    EXPECT_EQ(loadMapFile(game->map, game->events, game->data.save, 9), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("tollavine: " + file +
                        " is larger than 64 MiB, far beyond any file of the game's; it is not read\n"),
              std::string::npos)
        << said;
    // Just under the limit is read as any file.
    std::filesystem::resize_file(std::filesystem::u8path(file), 64ull << 20);
    EXPECT_EQ(platReadFile("bin/m/09.txt", &bytes), 0);
    EXPECT_EQ(bytes.size(), size_t(64) << 20);
}

TEST_F(ContentReportsTest, HeadlessRunsAndTheFakeStaySilent) {
    filesReportContent(false);
    testing::internal::CaptureStderr();
    EXPECT_EQ(lookupMapLink(5, 0, 0), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
