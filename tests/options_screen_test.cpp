/*
 * Tests `optionsScene`, one frame of the options screen. Rows 0 to 2 step the music volume, the
 * effect volume and the window opacity with left and right. A fourth row switches the language, up
 * and down move the cursor with wrap-around, and a button saves option.dat and returns 1. `frame`
 * presses keys, which clears the recorded calls, and then runs one scene frame, so volume calls,
 * bar boxes, sounds and text belong to that frame alone. The bars, the row overlay and the
 * description show the state the frame began with, so cursor moves appear a frame late.
 */
#include <climits>

#include "menu/menu.h"
#include "platform/platform.h"
#include "tests/menu_fixture.h"

namespace menutest {
namespace {

struct OptionsScreenTest : MenuTest {
    OptionData& options = game->data.options;

    int frame(int pad) {
        press(pad);
        return optionsScene(*game);
    }
    // Volume most recently given to the title track.
    static int lastTitleTrackVolume() {
        // Stays -1 when the title track (handle 210) gets no volume call this frame; a later call
        // overrides an earlier one.
        int volume = -1;
        for (const FakeCall& c : fakeCallsOf(FakeOp::SoundVolume))
            if (c.sound == 210) volume = c.a;
        return volume;
    }
    static std::vector<FakeCall> bars() { return fakeCallsOf(FakeOp::DrawBox); }
};

TEST_F(OptionsScreenTest, VolumeStepsFromTheDefault) {
    struct Step { int key; int value; };
    const Step steps[] = {
        {kLeft, 5},    {kLeft, 0},    {kLeft, 0},    {kRight, 5},   {kRight, 55},
        {kRight, 105}, {kRight, 155}, {kRight, 205}, {kRight, 255}, {kRight, 255},
    };
    for (int row : {0, 1}) {
        game->menu.optionsCursor = row;
        // A pointer to member lets the same steps check either row.
        int32_t OptionData::*field = row == 0 ? &OptionData::bgmVolume : &OptionData::seVolume;
        options.*field = 55;
        for (const Step& s : steps) {
            EXPECT_EQ(frame(s.key), 0);
            EXPECT_EQ(options.*field, s.value) << row;
            EXPECT_EQ(row == 0 ? game->sound.bgmVolume : game->sound.seVolume, s.value);
        }
        EXPECT_EQ(game->menu.optionsCursor, row);
    }
    // The music row was left at 255, so left gives 205, and the title track gets that volume in
    // the same frame.
    game->menu.optionsCursor = 0;
    frame(kLeft);
    EXPECT_EQ(lastTitleTrackVolume(), 205);  // heard at once
}

TEST_F(OptionsScreenTest, OpacityStepsStopAtTheEnds) {
    struct Case { int from, key, to; };
    // Opacity steps by 20 and clamps to 0..255: 15 left gives 0 and 240 right gives 255.
    const Case cases[] = {{15, kLeft, 0}, {240, kRight, 255}, {0, kRight, 20}, {255, kRight, 255},
                          {100, kLeft, 80}, {0, kLeft, 0}};
    game->menu.optionsCursor = 2;
    for (const Case& c : cases) {
        options.windowOpacity = c.from;
        frame(c.key);
        EXPECT_EQ(options.windowOpacity, c.to) << c.from;
        EXPECT_TRUE(fakeCallsOf(FakeOp::SoundVolume).empty());  // no volume touched
    }
}

TEST_F(OptionsScreenTest, ValuesOutsideTheRangeReturnOnTheFirstChange) {
    // 300 is drawn unclamped, and the sound bank keeps its own 50 until a key changes the value.
    options.bgmVolume = 300;
    game->sound.bgmVolume = 50;
    game->menu.optionsCursor = 0;
    frame(0);
    ASSERT_EQ(bars().size(), 3u);
    EXPECT_EQ(bars()[0].c, 401 + 336);  // drawn as it stands
    EXPECT_EQ(game->sound.bgmVolume, 50);

    frame(kRight);
    EXPECT_EQ(options.bgmVolume, 255);
    EXPECT_EQ(game->sound.bgmVolume, 255);

    // A damaged file cannot overflow the step or draw past the screen.
    options.seVolume = INT_MAX;
    options.windowOpacity = INT_MIN;
    game->menu.optionsCursor = 1;
    frame(0);
    // The INT_MAX bar ends at 1024 and the INT_MIN bar has zero width. A step from either clamps
    // to 255 or 0 without overflowing.
    EXPECT_EQ(bars()[1].c, 1024);
    EXPECT_EQ(bars()[2].c, 401);
    frame(kRight);
    EXPECT_EQ(options.seVolume, 255);
    game->menu.optionsCursor = 2;
    frame(kLeft);
    EXPECT_EQ(options.windowOpacity, 0);
}

TEST_F(OptionsScreenTest, BarWidthsFollowTheValues) {
    struct Case { int value, width; };
    // Each pair equals value × 112 / 100 rounded down, e.g. 205 × 1.12 = 229.6, giving 229.
    const Case cases[] = {{255, 285}, {205, 229}, {155, 173}, {105, 117},
                          {55, 61},   {5, 5},     {0, 0},     {20, 22}};
    for (const Case& c : cases) EXPECT_EQ(optionBarWidth(c.value), c.width) << c.value;

    options = OptionData{255, 5, 0};
    frame(0);
    const auto drawn = bars();
    ASSERT_EQ(drawn.size(), 3u);
    // Bars start at x 401, and their right edge is 401 plus the width: 255 gives 686.
    const int boxes[3][4] = {{401, 140, 686, 190}, {401, 210, 406, 255}, {401, 355, 401, 402}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(drawn[i].a, boxes[i][0]);
        EXPECT_EQ(drawn[i].b, boxes[i][1]);
        EXPECT_EQ(drawn[i].c, boxes[i][2]);
        EXPECT_EQ(drawn[i].d, boxes[i][3]);
        EXPECT_EQ(drawn[i].colour, 0xE6FF00u);
    }
    // The background covers the bars, the row's overlay covers the background.
    const auto& calls = fakeCalls();
    int lastBox = -1, background = -1, overlay = -1;
    for (int i = 0; i < static_cast<int>(calls.size()); ++i) {
        if (calls[i].op == FakeOp::DrawBox) lastBox = i;
        if (calls[i].op == FakeOp::DrawImage && calls[i].image == 30) background = i;
        if (calls[i].op == FakeOp::DrawImage && calls[i].image == 31) overlay = i;
    }
    EXPECT_LT(lastBox, background);
    EXPECT_LT(background, overlay);
}

TEST_F(OptionsScreenTest, RaisingSilentEffectsIsHeardFromTheNextStep) {
    options.seVolume = 0;
    game->sound.seVolume = 0;
    game->menu.optionsCursor = 1;
    // The effect volume is 0 when the step is made, so no select sound is heard; the next step, at
    // volume 5, is.
    frame(kRight);
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(game->sound.seVolume, 5);
    frame(kRight);
    EXPECT_EQ(effects(), std::vector<int>{game->sound.seSelect});
}

TEST_F(OptionsScreenTest, RowsWrapAndTheOverlayFollowsOneFrameLate) {
    // The language row comes after the three settings.
    game->menu.optionsCursor = 0;
    // Up from row 0 wraps to row 3, but the overlay drawn this frame is still 31, the overlay of
    // row 0.
    frame(kUp);
    EXPECT_EQ(game->menu.optionsCursor, 3);
    EXPECT_EQ(drawsOf(31).size(), 1u);  // still row 0 this frame
    frame(0);
    EXPECT_EQ(drawsOf(34).size(), 1u);
    frame(kDown);
    EXPECT_EQ(game->menu.optionsCursor, 0);
    // With both keys held, up moves 0 to 3 and only one select sound plays.
    frame(kDown | kUp);
    EXPECT_EQ(game->menu.optionsCursor, 3);  // up is tested first
    EXPECT_EQ(effects().size(), 1u);
}

TEST_F(OptionsScreenTest, DescriptionFollowsTheRowOneFrameLate) {
    // "BGMの音量を調整します。", "効果音の音量を調整します。",
    // "メッセージウィンドウ（この説明が書いてある枠）" "の透け具合を調整します。"
    const std::string bgm = "BGM\x82\xcc\x89\xb9\x97\xca\x82\xf0\x92\xb2\x90\xae\x82\xb5\x82\xdc\x82\xb7\x81\x42";
    const std::string window2 = "\x82\xcc\x93\xa7\x82\xaf\x8b\xef\x8d\x87\x82\xf0\x92\xb2\x90\xae\x82\xb5\x82\xdc\x82\xb7\x81\x42";
    // "文字と絵の言語を切り替えます。"
    const std::string language = "\x95\xb6\x8e\x9a\x82\xc6\x8a\x47\x82\xcc\x8c\xbe\x8c\xea\x82\xf0"
                                 "\x90\xd8\x82\xe8\x91\xd6\x82\xa6\x82\xdc\x82\xb7\x81\x42";
    // The message window's lines (the language row's name is text too).
    auto lines = [] {
        std::vector<std::string> out;
        for (const FakeCall& c : fakeCallsOf(FakeOp::DrawText))
            if (c.y >= 556) out.push_back(c.text);
        return out;
    };
    game->menu.optionsCursor = 0;
    frame(0);
    EXPECT_EQ(lines(), (std::vector<std::string>{bgm, "", "", ""}));
    // The first up moves the cursor to 3 and the second to 2. Each description trails the cursor
    // by one frame, so the frame after a move still shows the old row's text.
    frame(kUp);
    EXPECT_EQ(lines()[0], bgm);  // the move shows on the next frame
    frame(kUp);
    EXPECT_EQ(lines()[0], language);
    frame(0);
    ASSERT_EQ(lines().size(), 4u);
    EXPECT_EQ(lines()[0].size(), 46u);
    EXPECT_EQ(lines()[1], window2);
    frame(kDown);
    EXPECT_EQ(lines()[1], window2);
    frame(kDown);
    EXPECT_EQ(lines()[0], language);
    frame(kDown);
    EXPECT_EQ(lines()[0], bgm);
    frame(0);
    EXPECT_EQ(lines()[0].size(), 26u);
    EXPECT_EQ(lines()[1], "");
    // No buttons, no hover, whatever the mouse does.
    press(0, kLeftButton, 780, 750);
    EXPECT_EQ(optionsScene(*game), 0);
    EXPECT_EQ(drawsOf(60), (std::vector<std::pair<int, int>>{{50, 556}}));
    EXPECT_EQ(fakeCallsOf(FakeOp::DrawImage).size(), 3u);
}

TEST_F(OptionsScreenTest, OpacityChangeShowsOnTheWindowAtOnce) {
    game->menu.optionsCursor = 2;
    game->data.options.windowOpacity = 100;
    // 100 becomes 80, and the window uses 80 at once.
    frame(kLeft);
    const auto window = fakeCallsOf(FakeOp::DrawImage).back();
    ASSERT_EQ(window.image, 60);
    EXPECT_EQ(window.blendMode, 1);
    EXPECT_EQ(window.blendAlpha, 80);
    // The bar still shows the value the frame began with.
    EXPECT_EQ(bars()[2].c, 401 + optionBarWidth(100));
}

TEST_F(OptionsScreenTest, OneDirectionPerFrame) {
    game->menu.optionsCursor = 0;
    // Down is taken and Right is ignored. With Right and Left together, Right wins: 55 becomes
    // 105.
    frame(kDown | kRight);
    EXPECT_EQ(game->menu.optionsCursor, 1);
    EXPECT_EQ(options.bgmVolume, 55);
    EXPECT_EQ(options.seVolume, 55);
    frame(kRight | kLeft);
    EXPECT_EQ(options.seVolume, 105);
}

TEST_F(OptionsScreenTest, RightAndDecideTogetherSaveTheChangedValue) {
    game->menu.optionsCursor = 0;
    // The change is made before the save, so the file holds 105; select sounds before enter.
    EXPECT_EQ(frame(kRight | kDecide), 1);
    EXPECT_EQ(content.read("bin/dat/option.dat"), int32Bytes({105, 55, 255}));
    EXPECT_EQ(effects(), (std::vector<int>{game->sound.seSelect, game->sound.seEnter}));
}

TEST_F(OptionsScreenTest, AnyButtonLeavesAndWritesTheFileUnchanged) {
    // Each of the four buttons writes the current values over "old", returns 1 and plays the enter
    // sound.
    for (int button : {kDecide, kCancel, kButton3, kButton4}) {
        content.write("bin/dat/option.dat", "old");
        options = OptionData{0, 255, 40};
        game->sound.seVolume = 255;
        EXPECT_EQ(frame(button), 1) << button;
        EXPECT_EQ(content.read("bin/dat/option.dat"), int32Bytes({0, 255, 40}));
        EXPECT_EQ(effects(), std::vector<int>{game->sound.seEnter});
    }
}

TEST_F(OptionsScreenTest, LeavingGoesBackThroughBoot) {
    game->session.scene = Options;
    game->session.firstBoot = 0;  // the game has been through Boot before
    game->menu.titleCursor = 3;
    game->sound.bgmId = 0;
    press(0);
    fakeSetInput(kCancel);
    // Cancel writes the options and sends the game to Boot. The next frame reads the file back and
    // returns to Title with the cursor and music untouched.
    runFrame(*game);
    EXPECT_EQ(game->session.scene, Boot);
    runFrame(*game);  // Boot reads the file back
    EXPECT_EQ(game->session.scene, Title);
    EXPECT_EQ(game->data.options.bgmVolume, 55);
    EXPECT_EQ(game->menu.titleCursor, 3);
    EXPECT_TRUE(fakeCallsOf(FakeOp::StopSound).empty());  // title music goes on
}

TEST_F(OptionsScreenTest, FailedWriteStillLeaves) {
    content.write("bin/dat/option.dat", int32Bytes({1, 2, 3}));
    fakeFailNextWrite(4);
    // The write fails, yet the scene still returns 1, and the file keeps its earlier bytes.
    EXPECT_EQ(frame(kDecide), 1);
    EXPECT_EQ(content.read("bin/dat/option.dat"), int32Bytes({1, 2, 3}));
}

TEST_F(OptionsScreenTest, LanguageRowSwitchesWordsAndPicturesAtOnce) {
    // Two catalogue pictures have English copies; the rest do not.
    for (const char* f : {"bin/pic/opt/option.png", "bin/pic/tit/title.png", "bin/pic/sys/oxy.png",
                          "bin/lang/en/pic/opt/option.png", "bin/lang/en/pic/sys/oxy.png"})
        content.write(f, "png");
    loadAllImages(game->images);
    const int title = game->images.titleBackground;
    // Returns the first text above the window, which is the language row's name.
    auto shownName = [] {
        for (const FakeCall& c : fakeCallsOf(FakeOp::DrawText))
            if (c.y < 556) return c.text;
        return std::string("(none)");
    };
    game->menu.optionsCursor = kLanguageRow;
    frame(0);
    EXPECT_EQ(shownName(), "\x93\xfa\x96\x7b\x8c\xea");  // "日本語"

    // Only the two pictures with English copies are loaded again, under their usual paths;
    // `platResolvePath` now maps them into the English folder. Other handles, such as the title
    // background, keep their value.
    EXPECT_EQ(frame(kRight), 0);
    EXPECT_STREQ(platLanguage(), "en");
    EXPECT_EQ(effects(), std::vector<int>{game->sound.seSelect});
    // Reloaded at once from the overlay; what has no English copy stays.
    EXPECT_EQ(fakeImagePath(game->images.optionsBackground), "bin/pic/opt/option.png");
    EXPECT_EQ(platResolvePath("bin/pic/opt/option.png"),
              content.root.path + "/bin/lang/en/pic/opt/option.png");
    EXPECT_EQ(fakeCallsOf(FakeOp::LoadImage).size(), 2u);
    EXPECT_EQ(game->images.titleBackground, title);
    // The frame of the change began in Japanese; the next is English
    // throughout.
    frame(0);
    EXPECT_EQ(shownName(), "English");
    std::vector<std::string> window;
    for (const FakeCall& c : fakeCallsOf(FakeOp::DrawText))
        if (c.y >= 556) window.push_back(c.text);
    EXPECT_EQ(window[0], "Switches the language of the text and pictures.");

    // Round in both directions; option.dat keeps its three values only.
    frame(kRight);
    EXPECT_STREQ(platLanguage(), "ja");
    frame(kLeft);
    EXPECT_STREQ(platLanguage(), "en");
    EXPECT_EQ(frame(kDecide), 1);
    EXPECT_EQ(content.read("bin/dat/option.dat"), int32Bytes({55, 55, 255}));
}

TEST_F(OptionsScreenTest, LanguageRowWithoutAnOverlayStaysJapanese) {
    game->menu.optionsCursor = kLanguageRow;
    // Without English files, the language stays "ja", no image is loaded, and the key still plays
    // the select sound.
    frame(kRight);
    frame(kLeft);
    EXPECT_STREQ(platLanguage(), "ja");
    EXPECT_EQ(effects(), std::vector<int>{game->sound.seSelect});  // still answers the key
    EXPECT_TRUE(fakeCallsOf(FakeOp::LoadImage).empty());
}

}  // namespace
}  // namespace menutest
