/*
 * Tests `drawMessageWindow`, which draws the window image, four text lines and a row of buttons
 * chosen by a bit mask. It returns the bit of the button under the mouse, or 0. `SetUp` writes a
 * stub file for each catalogue entry with loader 1, loads the window images, creates a font and
 * sets full opacity. `draw` clears the recorded calls first, so each check sees the calls of one
 * draw only. Buttons are told from the window and text by their y of 737.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "event/event.h"
#include "platform/fake/fake.h"
#include "platform/platform.h"
#include "shell/game.h"
#include "tests/support.h"

namespace {


class MessageWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const CatalogueEntry& e : catalogueEntries(game.images))
            if (e.loader == 1) content.write(e.path, "png");
        loadMessageWindowImages(game.images);
        game.font.handle = platCreateFont(23);
        game.data.options.windowOpacity = 255;
        fakeClearCalls();
    }
    void TearDown() override { fakeReset(); }

    // The argument order is mouseX, lines, mouseY, mask.
    int draw(int mask, int mouseX = 0, int mouseY = 0) {
        fakeClearCalls();
        return drawMessageWindow(game, mouseX, lines, mouseY, mask);
    }
    // (x, image) of every button drawn on the slot row.
    static std::vector<std::pair<int, int>> buttonsDrawn() {
        std::vector<std::pair<int, int>> out;
        for (const FakeCall& c : fakeCallsOf(FakeOp::DrawImage))
            if (c.y == 737) out.emplace_back(c.x, c.image);
        return out;
    }

    FakeContent content;
    Game game;
    std::string lines[4] = {"one", "", "three", "four"};
};

TEST_F(MessageWindowTest, ButtonsFillSlotsFromTheRight) {
    const ImageCatalogue& im = game.images;
    struct Case { int mask; std::vector<std::pair<int, int>> slots; };
    // Slots sit at x 845, 722, 599 and 476, 123 apart, and are filled from the right in the order
    // skip (0x10), hide (0x04), back (0x02), next (0x01). Bit 0x08 takes two slots, decline then
    // confirm, so 0x0A gives back, decline, confirm.
    const Case cases[] = {
        {0x15, {{845, im.skipButton.normal}, {722, im.hideButton.normal}, {599, im.nextButton.normal}}},
        {0x17, {{845, im.skipButton.normal}, {722, im.hideButton.normal},
                {599, im.backButton.normal}, {476, im.nextButton.normal}}},
        {0x08, {{845, im.declineButton.normal}, {722, im.confirmButton.normal}}},
        {0x01, {{845, im.nextButton.normal}}},
        {0x0A, {{845, im.backButton.normal}, {722, im.declineButton.normal},
                {599, im.confirmButton.normal}}},
        {0x20, {}},  // bits without meaning draw nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(draw(c.mask), 0) << c.mask;
        EXPECT_EQ(buttonsDrawn(), c.slots) << c.mask;
    }
}

TEST_F(MessageWindowTest, WindowBlendsButtonsAndTextDrawOpaque) {
    struct Case { int opacity; int alpha; };
    // The alpha is the opacity clamped to 0..255, so 300 gives 255 and -5 gives 0. Mask 0x17 makes
    // nine calls: the window, four buttons and four text lines. Only the first call is blended.
    for (const Case& c : {Case{0, 0}, Case{128, 128}, Case{255, 255}, Case{300, 255}, Case{-5, 0}}) {
        game.data.options.windowOpacity = c.opacity;
        draw(0x17, 900, 750);
        const std::vector<FakeCall>& calls = fakeCalls();
        ASSERT_EQ(calls.size(), 9u);
        EXPECT_EQ(calls[0].op, FakeOp::DrawImage);
        EXPECT_EQ(calls[0].image, game.images.messageWindow);
        EXPECT_EQ(calls[0].x, 50);
        EXPECT_EQ(calls[0].y, 556);
        EXPECT_EQ(calls[0].blendMode, 1);
        EXPECT_EQ(calls[0].blendAlpha, c.alpha) << c.opacity;
        for (size_t i = 1; i < calls.size(); ++i) EXPECT_EQ(calls[i].blendMode, 0) << i;
    }
    const std::vector<FakeCall> texts = fakeCallsOf(FakeOp::DrawText);
    // Lines sit at x 85 with uneven y steps. The empty second line is still drawn, white, with
    // black in the `b` argument.
    const int y[4] = {580, 619, 657, 694};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(texts[i].x, 85);
        EXPECT_EQ(texts[i].y, y[i]);
        EXPECT_EQ(texts[i].text, lines[i]);
        EXPECT_EQ(texts[i].colour, platColor(255, 255, 255));
        EXPECT_EQ(texts[i].b, static_cast<int>(platColor(0, 0, 0)));
        EXPECT_EQ(texts[i].a, game.font.handle);
    }
}

TEST_F(MessageWindowTest, HoverIsStrictlyInsideASlot) {
    const ImageCatalogue& im = game.images;
    struct Case { int x, y, result, hoverImage; };
    // A slot hovers only strictly inside it: x from 846 to 967 and y from 738 to 766 for the slot
    // at 845. At x 598 the mouse is inside the slot at 476, which holds next, so the result is 1.
    const Case cases[] = {
        {845, 750, 0, 0},  {846, 750, 16, im.skipButton.hover},
        {967, 750, 16, im.skipButton.hover}, {968, 750, 0, 0},
        {900, 737, 0, 0},  {900, 738, 16, im.skipButton.hover},
        {900, 766, 16, im.skipButton.hover}, {900, 767, 0, 0},
        {722, 750, 0, 0},  {723, 750, 4, im.hideButton.hover},
        {599, 750, 0, 0},  {600, 750, 2, im.backButton.hover},
        {598, 750, 1, im.nextButton.hover},  {476, 750, 0, 0},
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(draw(0x17, c.x, c.y), c.result) << c.x << "," << c.y;
        int hovered = 0;
        for (const auto& [x, image] : buttonsDrawn())
            if (image == im.skipButton.hover || image == im.hideButton.hover ||
                image == im.backButton.hover || image == im.nextButton.hover)
                hovered = image;
        EXPECT_EQ(hovered, c.hoverImage) << c.x << "," << c.y;
    }
}

TEST_F(MessageWindowTest, AnswerButtonsReportDeclineAndConfirm) {
    // Decline, in the right-hand slot, returns 2; confirm returns 1 and is the second button
    // drawn.
    EXPECT_EQ(draw(0x08, 900, 750), 2);
    EXPECT_EQ(draw(0x08, 800, 750), 1);
    EXPECT_EQ(buttonsDrawn()[1].second, game.images.confirmButton.hover);
}

TEST_F(MessageWindowTest, MaskZeroDrawsWindowAndTextOnly) {
    EXPECT_EQ(draw(0, 900, 750), 0);
    EXPECT_TRUE(buttonsDrawn().empty());
    EXPECT_EQ(fakeCallsOf(FakeOp::DrawImage).size(), 1u);
    EXPECT_EQ(fakeCallsOf(FakeOp::DrawText).size(), 4u);
}

TEST_F(MessageWindowTest, MissingImagesStillReportHover) {
    // Handles of -1 still take part in the hover test. The fake records their draws with an empty
    // path.
    game.images.messageWindow = -1;
    game.images.skipButton = ButtonImages{-1, -1};
    EXPECT_EQ(draw(0x10, 900, 750), 16);
    for (const FakeCall& c : fakeCallsOf(FakeOp::DrawImage)) EXPECT_EQ(c.imagePath, "");
}

TEST_F(MessageWindowTest, LongLineIsDrawnWhole) {
    lines[0] = std::string(400, 'W');
    draw(0);
    EXPECT_EQ(fakeCallsOf(FakeOp::DrawText)[0].text, lines[0]);
}

}  // namespace
