/*
 * Tests how sampleInput turns pad and mouse bit masks, set through the fake platform, into
 * pressed, held and clicked flags on an InputState. Each test runs frames through the fixture's
 * frame helper, which sets the fake input and then samples into the one InputState the fixture
 * keeps, so a flag's value depends on the frames sampled before it. SetUp resets the fake before
 * each test.
 */
#include <gtest/gtest.h>

#include "platform/fake/fake.h"
#include "shell/shell.h"

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { fakeReset(); }
    InputState input;
    void frame(int pad, int mouse = 0) {
        fakeSetInput(pad, mouse);
        sampleInput(input);
    }
};

// Five more frames with 0x10 still down must give no new press while held stays 1. A release frame
// then lets the next 0x10 count as a fresh press.
TEST_F(InputTest, HeldButtonGivesOneEdgeUntilReleased) {
    frame(0x10);
    EXPECT_EQ(input.decidePressed, 1);
    for (int i = 0; i < 5; ++i) {
        frame(0x10);
        EXPECT_EQ(input.decidePressed, 0);
        EXPECT_EQ(input.decideHeld, 1);
    }
    frame(0);
    EXPECT_EQ(input.decideHeld, 0);
    frame(0x10);
    EXPECT_EQ(input.decidePressed, 1);
}

TEST_F(InputTest, EveryPadBitHasItsOwnFlag) {
    // Pointers to members let one loop check each of the eight pad bits against its own pressed
    // and held fields.
    struct Case { int bit; int32_t InputState::*pressed; int32_t InputState::*held; };
    const Case cases[] = {
        {0x1, &InputState::downPressed, &InputState::downHeld},
        {0x2, &InputState::leftPressed, &InputState::leftHeld},
        {0x4, &InputState::rightPressed, &InputState::rightHeld},
        {0x8, &InputState::upPressed, &InputState::upHeld},
        {0x10, &InputState::decidePressed, &InputState::decideHeld},
        {0x20, &InputState::cancelPressed, &InputState::cancelHeld},
        {0x40, &InputState::button3Pressed, &InputState::button3Held},
        {0x80, &InputState::button4Pressed, &InputState::button4Held},
    };
    for (const Case& c : cases) {
        // Clearing the struct first leaves no flag from the previous case, so the tested bit reads
        // as a fresh press.
        input = InputState{};
        frame(c.bit | 0x100);  // higher bits are ignored
        EXPECT_EQ(input.*c.pressed, 1) << c.bit;
        EXPECT_EQ(input.*c.held, 1) << c.bit;
        // The sum of all eight pressed flags must be exactly 1, so neither 0x100 nor the tested
        // bit sets any other button's flag.
        int flags = input.upPressed + input.downPressed + input.leftPressed + input.rightPressed +
                    input.decidePressed + input.cancelPressed + input.button3Pressed +
                    input.button4Pressed;
        EXPECT_EQ(flags, 1) << c.bit;
    }
}

TEST_F(InputTest, UpAndDownTogetherSetBoth) {
    frame(0x8 | 0x1);
    EXPECT_EQ(input.upPressed, 1);
    EXPECT_EQ(input.downPressed, 1);
}

// Mask 2|4 is right plus middle. mouseButtons keeps the raw 6, only right gets a clicked flag, and
// left, now absent, is no longer held.
TEST_F(InputTest, MouseClicksAreEdgesAndMiddleGivesNoFlag) {
    frame(0, 1);
    EXPECT_EQ(input.mouseLeftClicked, 1);
    frame(0, 1);
    EXPECT_EQ(input.mouseLeftClicked, 0);
    EXPECT_EQ(input.mouseLeftHeld, 1);
    frame(0, 2 | 4);
    EXPECT_EQ(input.mouseLeftHeld, 0);
    EXPECT_EQ(input.mouseRightClicked, 1);
    EXPECT_EQ(input.mouseButtons, 6);
    EXPECT_EQ(input.mouseLeftClicked, 0);
}

TEST_F(InputTest, MousePositionIsCopied) {
    fakeSetInput(0, 0, 845, 737);
    sampleInput(input);
    EXPECT_EQ(input.mouseX, 845);
    EXPECT_EQ(input.mouseY, 737);
}

}  // namespace
