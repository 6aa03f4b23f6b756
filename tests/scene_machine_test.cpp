/*
 * Drives the game's frame loop on the fake platform and checks the scene changes and the platform
 * calls it recorded. runFrame returns -1 while the loop should go on and 0 when it ends. fakeCalls
 * and fakeCallsOf read the recorded calls, and fakeClearCalls empties them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/fake/fake.h"
#include "platform/platform.h"
#include "shell/game.h"
#include "tests/support.h"

namespace {

struct SceneMachineTest : ::testing::Test {
    FakeContent content;
    // Declared after content, so the fake content exists before the Game is made and outlives it
    // when the fixture is destroyed.
    std::unique_ptr<Game> game = std::make_unique<Game>();
};

TEST_F(SceneMachineTest, BootRunsOneFrameThenTitle) {
    startUp(*game);
    EXPECT_EQ(game->session.scene, Boot);
    EXPECT_EQ(runFrame(*game), -1);
    EXPECT_EQ(game->session.scene, Title);
    // Start-up loaded the whole catalogue: 220 images, then 13 sounds.
    EXPECT_EQ(fakeCallsOf(FakeOp::LoadImage).size(), 220u);
    EXPECT_EQ(fakeCallsOf(FakeOp::LoadSound).size(), 13u);
}

TEST_F(SceneMachineTest, StartShowsAWhiteFrameFromBeforeTheWindowOpens) {
    PlatformConfig config;
    config.contentRoot = content.root.path;
    // Clearing the recorded calls makes calls[0] the first call that startGame makes.
    fakeClearCalls();
    EXPECT_EQ(startGame(*game, config), -1);
    const std::vector<FakeCall>& calls = fakeCalls();
    ASSERT_GE(calls.size(), 3u);
    // White is set first, the platform starts, every asset loads, and the
    // one present shows that white frame: nothing clears or draws between.
    EXPECT_EQ(calls[0].op, FakeOp::BackgroundColor);
    // White is checked through the sum of the three channels, 3 * 255 = 765.
    EXPECT_EQ(calls[0].a + calls[0].b + calls[0].c, 3 * 255);
    EXPECT_EQ(calls[1].op, FakeOp::Init);
    EXPECT_EQ(calls.back().op, FakeOp::Present);
    // Every call between Init and the final Present must be a load or a volume setting.
    for (size_t i = 2; i + 1 < calls.size(); ++i)
        EXPECT_TRUE(calls[i].op == FakeOp::LoadImage || calls[i].op == FakeOp::LoadSound ||
                    calls[i].op == FakeOp::SoundVolume)
            << "call " << i;
    EXPECT_EQ(fakeCallsOf(FakeOp::LoadImage).size(), 220u);
    EXPECT_EQ(game->session.scene, Boot);
    EXPECT_EQ(game->session.firstBoot, 1);
}

TEST_F(SceneMachineTest, EscapeEndsBeforeTheSceneRuns) {
    startUp(*game);
    fakeSetEscape(1);
    // The escape is seen before the scene runs, so Boot does not advance and option.dat is not
    // written.
    EXPECT_EQ(runFrame(*game), 0);
    EXPECT_EQ(game->session.scene, Boot);  // Boot never ran
    bool exists = true;
    content.read("bin/dat/option.dat", &exists);
    EXPECT_FALSE(exists);
}

TEST_F(SceneMachineTest, ClosedWindowEndsTheLoop) {
    startUp(*game);
    fakeSetWindowClosed(1);
    EXPECT_EQ(runFrame(*game), 0);
}

TEST_F(SceneMachineTest, OptionsEnterResetsCursorsAndColours) {
    game->session.scene = OptionsEnter;
    game->session.continueAvailable = 1;
    game->menu.pauseCursor = 2;
    game->menu.savePromptOpen = 1;
    game->menu.galleryCursor = 5;
    game->menu.optionsCursor = 1;
    game->menu.titleCursor = 3;
    // One frame of OptionsEnter moves to Options, copies continueAvailable into titleContinueShown
    // and zeroes four menu fields while keeping titleCursor. It also leaves the background colour
    // at 0, 200, 200.
    EXPECT_EQ(runFrame(*game), -1);
    EXPECT_EQ(game->session.scene, Options);
    EXPECT_EQ(game->menu.titleContinueShown, 1);
    // The four fields are summed, so any one of them left nonzero fails the check.
    EXPECT_EQ(game->menu.pauseCursor + game->menu.savePromptOpen + game->menu.galleryCursor +
                  game->menu.optionsCursor, 0);
    EXPECT_EQ(game->menu.titleCursor, 3);
    auto colours = fakeCallsOf(FakeOp::BackgroundColor);
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours.back().a, 0);
    EXPECT_EQ(colours.back().b, 200);
    EXPECT_EQ(colours.back().c, 200);
}

TEST_F(SceneMachineTest, EveryPassClearsSamplesAndPresents) {
    // Even for a scene with no handler, the input is still sampled: 0x10 sets decidePressed.
    game->session.scene = 42;  // unknown: draws only the background
    fakeSetInput(0x10);
    EXPECT_EQ(runFrame(*game), -1);
    EXPECT_EQ(game->input.decidePressed, 1);
    // Exactly two calls are recorded: the Clear first, then the Present.
    ASSERT_EQ(fakeCalls().size(), 2u);
    EXPECT_EQ(fakeCalls()[0].op, FakeOp::Clear);
    EXPECT_EQ(fakeCalls()[1].op, FakeOp::Present);
    EXPECT_EQ(game->session.scene, 42);
}

}  // namespace
