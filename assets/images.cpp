#include <cstdio>
#include <cstring>

#include "assets/assets.h"
#include "platform/platform.h"

const char* const kEventSpriteStems[40] = {
    "020", "021", "022",
    "040",
    "050", "051",
    "060", "061", "062",
    "070", "071", "072", "073", "070re", "071re", "072re", "073re",
    "080", "081", "082", "083", "080re", "081re", "082re", "083re",
    "090", "091", "092", "093", "094", "091re", "092re", "093re", "094re",
    "110",
    "120", "121", "122",
    "130",
    "160",
};

namespace {

// Parts per stem set 01..04.
constexpr int kPlayerParts[4] = {10, 4, 10, 9};

ImageHandle load(const char* format, int value) {
    char path[64];
    std::snprintf(path, sizeof path, format, value);
    return platLoadImage(path);
}

void loadButton(ButtonImages& button, int normal, int hover) {
    button.normal = load("bin/pic/sys/winbtn%02d.png", normal);
    button.hover = load("bin/pic/sys/winbtn%02d.png", hover);
}

}  // namespace

int playerStemIndex(int set, int part) {
    if (set < 1 || set > 4 || part < 0 || part >= kPlayerParts[set - 1]) return -1;
    int index = part;
    for (int s = 0; s < set - 1; ++s) index += kPlayerParts[s];
    return index;
}

int eventSpriteIndex(const char* stem) {
    if (!stem) return -1;
    for (int i = 0; i < 40; ++i)
        if (std::strcmp(kEventSpriteStems[i], stem) == 0) return i;
    return -1;
}

void loadMenuImages(ImageCatalogue& im) {
    im.titleBackground = platLoadImage("bin/pic/tit/title.png");
    for (int i = 0; i < 5; ++i) im.titleItemOn[i] = load("bin/pic/tit/menu%02don.png", i);
    for (int i = 0; i < 5; ++i) im.titleItemOff[i] = load("bin/pic/tit/menu%02doff.png", i);

    im.optionsBackground = platLoadImage("bin/pic/opt/option.png");
    for (int i = 0; i < 3; ++i) im.optionsRowOverlay[i] = load("bin/pic/opt/opt%02d.png", i);

    im.galleryBackground = platLoadImage("bin/pic/sys/gback.png");
    im.galleryBackOn = platLoadImage("bin/pic/sys/backOn.png");
    im.galleryBackOff = platLoadImage("bin/pic/sys/backOff.png");
    im.sceneFrameUnlockedOn = platLoadImage("bin/pic/sys/sceneEnaOn.png");
    im.sceneFrameUnlockedOff = platLoadImage("bin/pic/sys/sceneEnaOff.png");
    im.sceneFrameLockedOn = platLoadImage("bin/pic/sys/sceneDisOn.png");
    im.sceneFrameLockedOff = platLoadImage("bin/pic/sys/sceneDisOff.png");
    // Scenes 5 and 14 have no thumbnail; their entries stay 0.
    for (int i = 0; i < 17; ++i)
        if (i != 5 && i != 14) im.sceneThumbnails[i] = load("bin/pic/sys/scene%02d.png", i);
    im.sceneLockedThumbnail = platLoadImage("bin/pic/sys/scene99.png");

    im.pauseWindow = platLoadImage("bin/pic/sys/windowCmd.png");
    for (int i = 0; i < 3; ++i) im.pauseItemOn[i] = load("bin/pic/sys/poseCmd%don.png", i);
    for (int i = 0; i < 3; ++i) im.pauseItemOff[i] = load("bin/pic/sys/poseCmd%doff.png", i);
}

void loadMessageWindowImages(ImageCatalogue& im) {
    im.messageWindow = platLoadImage("bin/pic/sys/window.png");
    loadButton(im.nextButton, 1, 11);
    loadButton(im.backButton, 2, 12);
    loadButton(im.hideButton, 3, 13);
    loadButton(im.skipButton, 4, 14);
    loadButton(im.confirmButton, 20, 21);
    loadButton(im.declineButton, 22, 23);
    im.gameOverImage = platLoadImage("bin/pic/sys/gameover.png");
    im.finImage = platLoadImage("bin/pic/sys/fin.png");
}

void loadPlayImages(ImageCatalogue& im) {
    // Tile ids 0..34 name the files 000..006, 010, 011, 020, 021, ..., 097, 100, 101.
    static const int kTileFiles[35] = {0,  1,  2,  3,  4,  5,  6,  10, 11, 20, 21, 30,
                                       31, 40, 41, 50, 51, 52, 60, 61, 62, 70, 71, 80,
                                       81, 90, 91, 92, 93, 94, 95, 96, 97, 100, 101};
    for (int i = 0; i < 35; ++i) im.mapTiles[i] = load("bin/pic/map/%03d.png", kTileFiles[i]);

    for (int facing = 0; facing < 2; ++facing) {
        const char* folder = facing == 0 ? "bin/pic/p/" : "bin/pic/p/re/";
        for (int set = 1; set <= 4; ++set) {
            for (int part = 0; part < kPlayerParts[set - 1]; ++part) {
                char path[64];
                std::snprintf(path, sizeof path, "%s%02d_%d.png", folder, set, part);
                im.playerImages[playerStemIndex(set, part)][facing] = platLoadImage(path);
            }
        }
    }

    im.playBackground = platLoadImage("bin/pic/sys/back.png");
    im.bubbleImage = platLoadImage("bin/pic/sys/awa.png");
    im.radarImage = platLoadImage("bin/pic/sys/radar.png");
    for (int i = 0; i < 4; ++i) im.lightOverlays[i] = load("bin/pic/sys/light%d.png", i);
    for (int i = 0; i < 4; ++i) im.powerIcons[i] = load("bin/pic/sys/pow%d.png", i);
    im.horizonImage = platLoadImage("bin/pic/sys/horiz.png");
    im.levelImages[0] = platLoadImage("bin/pic/sys/level1.png");
    im.levelImages[1] = platLoadImage("bin/pic/sys/level2.png");
}

void loadStatusImages(ImageCatalogue& im) { im.oxygenIcon = platLoadImage("bin/pic/sys/oxy.png"); }

void loadEventSpriteImages(ImageCatalogue& im) {
    for (int i = 0; i < 40; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "bin/pic/e/sd/%s.png", kEventSpriteStems[i]);
        im.eventSprites[i] = platLoadImage(path);
    }
    for (int i = 0; i < 3; ++i) im.exitMarkerFrames[i] = load("bin/pic/sys/ac%02d.png", i + 1);
}

void loadAllImages(ImageCatalogue& images) {
    loadMenuImages(images);
    loadMessageWindowImages(images);
    loadPlayImages(images);
    loadStatusImages(images);
    loadEventSpriteImages(images);
}
