// The game's own content in bin/, run through the tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "tests/support.h"
#include "tests/tool/run_tool.h"

namespace {

const std::string kBin = std::string(TOLLAVINE_SOURCE_DIR) + "/bin";

TEST(GameContent, CheckFindsNoErrors) {
    ToolRun run = runTool("check --bin " + kBin);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // Not a warning either: every rule holds for the game's own content.
    EXPECT_EQ(run.out, "0 errors, 0 warnings\n");
}

TEST(GameContent, NewGameThroughTheOpeningSceneIntoPlay) {
    TempFolder scratch;
    // Boot, then new game (the cursor starts on it without a save); decide
    // pages through the opening scene until play begins.
    std::string recording = "2 -\n1 z\n";
    for (int i = 0; i < 40; ++i) recording += "1 -\n1 z\n";
    writeTestFile(scratch.path, "rec.txt", recording);
    ToolRun run = runTool("sim --trace --seed 1 --input " + scratch.path + "/rec.txt --bin " + kBin);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<TraceLine> trace = parseTrace(run.out);
    ASSERT_GT(trace.size(), 10u);
    EXPECT_EQ(trace[0].scene, 1);  // Boot ran in frame 1 and set Title
    EXPECT_EQ(trace[2].scene, 8);  // new game chosen: EventEnter next
    EXPECT_EQ(trace[3].scene, 9);
    EXPECT_EQ(trace[3].currentEventId, 0);
    size_t play = 0;
    while (play < trace.size() && trace[play].scene != 7) ++play;
    ASSERT_LT(play, trace.size()) << "play never began";
    // Each line shows the scene set by that frame: the scene's last frame
    // chose PlayEnter, whose one frame entered the map and chose Play.
    EXPECT_EQ(trace[play - 1].scene, 6);
    const TraceLine& first = trace[play];
    EXPECT_EQ(first.mapNumber, 1);
    EXPECT_EQ(first.x, 2400);
    EXPECT_EQ(first.y, 1000);
    EXPECT_EQ(first.oxygen, 460);
    EXPECT_EQ(first.light, 400);
    EXPECT_EQ(first.facing, 4);
    EXPECT_EQ(first.tilt, 0);
    EXPECT_EQ(first.frameCounter, 0);
}

// Scripts read bench's lines: one a scene asked for, in the asked order, then
// the limit and the start-up; a scene that is not one is refused before anything runs.
TEST(GameContent, BenchPrintsALineAScene) {
    ToolRun run = runTool("bench --frames 3 --title-wait 2 --scene pause --scene title --bin " + kBin);
    ASSERT_EQ(run.status, 0) << run.err;
    char scene[16] = {};
    int frames = 0;
    double median = -1, p90 = -1, startup = -1;
    const size_t second = run.out.find('\n') + 1;
    ASSERT_EQ(std::sscanf(run.out.c_str(), "%15s %d %lf %lf", scene, &frames, &median, &p90), 4) << run.out;
    EXPECT_STREQ(scene, "pause");
    EXPECT_EQ(frames, 3);
    EXPECT_GT(median, 0);
    EXPECT_GE(p90, median);
    ASSERT_EQ(std::sscanf(run.out.c_str() + second, "%15s %d", scene, &frames), 2) << run.out;
    EXPECT_STREQ(scene, "title");
    double limit = -1;
    const size_t limitAt = run.out.find("\nlimit ");
    ASSERT_NE(limitAt, std::string::npos) << run.out;
    EXPECT_EQ(std::sscanf(run.out.c_str() + limitAt + 1, "limit %lf", &limit), 1);
    EXPECT_GT(limit, 0);
    const size_t last = run.out.find("\nstartup ");
    ASSERT_GT(last, limitAt) << run.out;
    EXPECT_EQ(std::sscanf(run.out.c_str() + last + 1, "startup %lf", &startup), 1);
    EXPECT_GT(startup, 0);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 4) << run.out;

    for (const char* bad : {"--scene menu", "--frames 0", "--scene", "--skip", "--window --size 2560",
                            "--window --size 100x100", "--size 1920x1080", "--fullscreen",
                            "--title-wait -1", "--title-wait 36001"}) {
        ToolRun refused = runTool(std::string("bench ") + bad + " --bin " + kBin);
        EXPECT_EQ(refused.status, 2) << bad;
        EXPECT_EQ(refused.out, "") << bad;
    }
}

}  // namespace
