// Fixture of the menu tests: a game whose menu images and sounds carry
// distinct handles, so that the recorded calls say what was drawn and heard.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/fake/fake.h"
#include "shell/game.h"
#include "tests/support.h"

namespace menutest {

constexpr int kDown = 0x1, kLeft = 0x2, kRight = 0x4, kUp = 0x8;
constexpr int kDecide = 0x10, kCancel = 0x20, kButton3 = 0x40, kButton4 = 0x80;
constexpr int kLeftButton = 1, kRightButton = 2;

struct MenuTest : ::testing::Test {
    FakeContent content;
    std::unique_ptr<Game> game = std::make_unique<Game>();

    MenuTest() {
        ImageCatalogue& img = game->images;
        img.titleBackground = 10;
        for (int i = 0; i < 5; ++i) {
            img.titleItemOn[i] = 11 + i;
            img.titleItemOff[i] = 21 + i;
        }
        img.optionsBackground = 30;
        for (int i = 0; i < 4; ++i) img.optionsRowOverlay[i] = 31 + i;
        img.galleryBackground = 40;
        img.galleryBackOn = 41;
        img.galleryBackOff = 42;
        img.sceneFrameUnlockedOn = 43;
        img.sceneFrameUnlockedOff = 44;
        img.sceneFrameLockedOn = 45;
        img.sceneFrameLockedOff = 46;
        img.sceneLockedThumbnail = 47;
        for (int i = 0; i < 17; ++i) img.sceneThumbnails[i] = (i == 5 || i == 14) ? 0 : 100 + i;
        img.pauseWindow = 50;
        for (int i = 0; i < 3; ++i) {
            img.pauseItemOn[i] = 51 + i;
            img.pauseItemOff[i] = 55 + i;
        }
        img.messageWindow = 60;
        img.confirmButton = ButtonImages{61, 62};
        img.declineButton = ButtonImages{63, 64};
        game->font.handle = 7;
        SoundBank& s = game->sound;
        s.seEnter = 201;
        s.seCancel = 202;
        s.seSelect = 203;
        s.sePose = 204;
        s.seSave = 205;
        s.bgmTitle = 210;
        s.bgmEvent = 211;
        game->data.options = OptionData{55, 55, 255};
        s.bgmVolume = 55;
        s.seVolume = 55;
    }

    // Samples one frame of input in which the given keys and buttons go down
    // (a release is sampled first, so each is a fresh press), and forgets the
    // calls made so far.
    void press(int pad, int mouse = 0, int x = 0, int y = 0) {
        fakeSetInput(0, 0, x, y);
        sampleInput(game->input);
        fakeSetInput(pad, mouse, x, y);
        sampleInput(game->input);
        fakeClearCalls();
    }

    // Sound effects started since the last press, in order.
    static std::vector<int> effects() {
        std::vector<int> out;
        for (const FakeCall& c : fakeCallsOf(FakeOp::PlaySound))
            if (c.a == 0) out.push_back(c.sound);
        return out;
    }

    // Where an image was drawn since the last press.
    static std::vector<std::pair<int, int>> drawsOf(int image) {
        std::vector<std::pair<int, int>> out;
        for (const FakeCall& c : fakeCallsOf(FakeOp::DrawImage))
            if (c.image == image) out.emplace_back(c.x, c.y);
        return out;
    }
};

}  // namespace menutest
