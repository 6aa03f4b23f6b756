/*
 * Tests sound loading and music switching against a fake platform that logs each call. The fixture
 * writes thirteen placeholder .ogg files into fake content, loads them into a bank, then clears
 * the log. Each test then checks the logged load, volume and play calls, or which handles the fake
 * reports as playing.
 */
#include <gtest/gtest.h>

#include "assets/assets.h"
#include "platform/fake/fake.h"
#include "tests/support.h"

namespace {

struct SoundTest : ::testing::Test {
    FakeContent content;
    SoundBank bank;
    void SetUp() override {
        for (const char* name : {"se/enter", "se/cancel", "se/select", "se/swim", "se/page",
                                 "se/pose", "se/save", "se/bub1", "se/bub2", "se/ikitsugi",
                                 "se/gameover", "bgm/title", "bgm/event"})
            content.write(std::string("bin/sound/") + name + ".ogg", "ogg");
        loadSounds(bank);
        // Cleared so each test sees only its own calls, not the fixture's thirteen loads and
        // volume sets.
        fakeClearCalls();
    }
};

TEST_F(SoundTest, LoadOrderAndVolumes) {
    SoundBank fresh;
    // A second load after the clear leaves exactly one load's calls in the log, in file order.
    loadSounds(fresh);
    auto loads = fakeCallsOf(FakeOp::LoadSound);
    ASSERT_EQ(loads.size(), 13u);
    EXPECT_EQ(loads[0].text, "bin/sound/se/enter.ogg");
    EXPECT_EQ(loads[9].text, "bin/sound/se/ikitsugi.ogg");
    EXPECT_EQ(loads[12].text, "bin/sound/bgm/event.ogg");
    auto volumes = fakeCallsOf(FakeOp::SoundVolume);
    ASSERT_EQ(volumes.size(), 13u);
    EXPECT_EQ(volumes[0].sound, fresh.seEnter);
    EXPECT_EQ(volumes[0].a, 50);
    EXPECT_EQ(volumes[12].sound, fresh.bgmEvent);
}

// The first play logs a of 0; once seVolume is 0, a second playSe adds no PlaySound call.
TEST_F(SoundTest, EffectsAreNotStartedAtVolumeZero) {
    playSe(bank, bank.seSwim);
    ASSERT_EQ(fakeCallsOf(FakeOp::PlaySound).size(), 1u);
    EXPECT_EQ(fakeCallsOf(FakeOp::PlaySound)[0].a, 0);
    bank.seVolume = 0;
    playSe(bank, bank.seSwim);
    EXPECT_EQ(fakeCallsOf(FakeOp::PlaySound).size(), 1u);
}

// Ids 3 and 5 stop the music, yet bgmId still records 5.
TEST_F(SoundTest, ChangeBgmFollowsTheIdTable) {
    changeBgm(bank, 0);
    EXPECT_TRUE(fakeSoundPlaying(bank.bgmTitle));
    changeBgm(bank, 0);  // same id: no restart
    EXPECT_EQ(fakeCallsOf(FakeOp::PlaySound).size(), 1u);
    changeBgm(bank, 3);  // gallery: silence
    EXPECT_FALSE(fakeSoundPlaying(bank.bgmTitle));
    changeBgm(bank, 4);
    EXPECT_TRUE(fakeSoundPlaying(bank.bgmEvent));
    changeBgm(bank, 5);
    EXPECT_FALSE(fakeSoundPlaying(bank.bgmEvent));
    EXPECT_EQ(bank.bgmId, 5);
}

// At volume 0 the request is dropped, so bgmId stays 0 and asking for 0 again later logs nothing.
TEST_F(SoundTest, AtMusicVolumeZeroNothingSwitches) {
    changeBgm(bank, 0);
    bank.bgmVolume = 0;
    changeBgm(bank, 2);
    EXPECT_EQ(bank.bgmId, 0);
    EXPECT_TRUE(fakeSoundPlaying(bank.bgmTitle));  // plays on, inaudibly
    bank.bgmVolume = 100;
    fakeClearCalls();
    changeBgm(bank, 0);  // already selected: still no restart
    EXPECT_TRUE(fakeCalls().empty());
}

// Even with bgmTitle at -1, changeBgm must not leave that handle playing.
TEST_F(SoundTest, FailedHandlesAreHarmless) {
    SoundBank missing;
    FakeContent empty;
    loadSounds(missing);
    EXPECT_EQ(missing.bgmTitle, -1);
    changeBgm(missing, 0);
    EXPECT_FALSE(fakeSoundPlaying(-1));
}

}  // namespace
