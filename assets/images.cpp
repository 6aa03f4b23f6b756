/*
 * Builds one list of every catalogue image (the handle slot it fills, its file, its loader group
 * and whether it is decoded on demand), and every step that loads images walks that list instead
 * of naming files itself. catalogueEntries rebuilds the list on each call from pointers into the
 * given catalogue, so an entry is only good while that catalogue lives. The five group loaders
 * fill the handles of one group each, the decode-soon calls queue groups for the second thread,
 * and switchLanguage compares each entry's resolved file before and after a language change and
 * reloads only the entries whose file differs.
 */
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "assets/assets.h"
#include "platform/platform.h"

// The position of a stem here is its index in eventSprites, both for catalogueEntries and for
// eventSpriteIndex.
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

// The values 0..4 are the loader numbers stored in CatalogueEntry::loader; catalogueEntries lists
// the groups in this order.
enum Loader { MenuLoader, MessageLoader, PlayLoader, StatusLoader, SpriteLoader };

// Parts per stem set 01..04.
constexpr int kPlayerParts[4] = {10, 4, 10, 9};

// Tile ids 0..34 name the files 000..006, 010, 011, 020, 021, ..., 097, 100, 101.
constexpr int kTileFiles[35] = {0,  1,  2,  3,  4,  5,  6,  10, 11, 20, 21, 30,
                                31, 40, 41, 50, 51, 52, 60, 61, 62, 70, 71, 80,
                                81, 90, 91, 92, 93, 94, 95, 96, 97, 100, 101};

// Collects entries in order, stamping each with the current `loader`, which catalogueEntries
// switches before each group.
struct EntryList {
    std::vector<CatalogueEntry> entries;
    int loader = MenuLoader;

    // snprintf cuts a path longer than 39 characters and always ends it with a NUL.
    void add(ImageHandle& handle, const char* path, bool onDemand = false) {
        CatalogueEntry e{&handle, {}, loader, onDemand};
        std::snprintf(e.path, sizeof e.path, "%s", path);
        entries.push_back(e);
    }
    // Formats the path into a 40-byte buffer and hands it to add, so an entry made through addf is
    // never on demand.
    template <typename... Args>
    void addf(ImageHandle& handle, const char* format, Args... args) {
        char path[40];
        std::snprintf(path, sizeof path, format, args...);
        add(handle, path);
    }
};

// Builds the whole list on each call and keeps the entries of one group; an on-demand entry gets
// platLoadImageOnDemand, every other entry gets platLoadImage.
void loadGroup(ImageCatalogue& images, int loader) {
    for (const CatalogueEntry& e : catalogueEntries(images))
        if (e.loader == loader) *e.handle = e.onDemand ? platLoadImageOnDemand(e.path) : platLoadImage(e.path);
}

// Each asked for in turn moves to the head of the queue: from the last,
// so that they come out in load order.
void decodeGroupsSoon(ImageCatalogue& images, std::initializer_list<int> loaders) {
    // A local copy, so that the reverse iterators stay valid through the loop.
    const std::vector<CatalogueEntry> entries = catalogueEntries(images);
    // `loaders` only filters, so the queue follows catalogue order whatever order the groups are
    // passed in; on-demand entries are never queued.
    for (auto e = entries.rbegin(); e != entries.rend(); ++e)
        for (int loader : loaders)
            if (e->loader == loader && !e->onDemand) platDecodeSoon(*e->handle);
}

}  // namespace

// Adds the part counts of the earlier sets to `part`. Example: set 3, part 2 gives 10 + 4 + 2 =
// 16. Valid results run from 0 to 32.
int playerStemIndex(int set, int part) {
    // Checks `set` before it is used to index kPlayerParts.
    if (set < 1 || set > 4 || part < 0 || part >= kPlayerParts[set - 1]) return -1;
    int index = part;
    for (int s = 0; s < set - 1; ++s) index += kPlayerParts[s];
    return index;
}

// Linear search for an exact, case-sensitive match; the first match wins.
int eventSpriteIndex(const char* stem) {
    if (!stem) return -1;
    for (int i = 0; i < 40; ++i)
        if (std::strcmp(kEventSpriteStems[i], stem) == 0) return i;
    return -1;
}

// The order is deterministic, and switchLanguage depends on that: it pairs two calls' entries by
// index. The groups hold 46, 15, 115, 1 and 43 entries, which makes 220.
std::vector<CatalogueEntry> catalogueEntries(ImageCatalogue& im) {
    EntryList l;
    l.loader = MenuLoader;
    l.add(im.titleBackground, "bin/pic/tit/title.png");
    for (int i = 0; i < 5; ++i) l.addf(im.titleItemOn[i], "bin/pic/tit/menu%02don.png", i);
    for (int i = 0; i < 5; ++i) l.addf(im.titleItemOff[i], "bin/pic/tit/menu%02doff.png", i);
    l.add(im.optionsBackground, "bin/pic/opt/option.png");
    for (int i = 0; i < 4; ++i) l.addf(im.optionsRowOverlay[i], "bin/pic/opt/opt%02d.png", i);
    l.add(im.galleryBackground, "bin/pic/sys/gback.png");
    l.add(im.galleryBackOn, "bin/pic/sys/backOn.png");
    l.add(im.galleryBackOff, "bin/pic/sys/backOff.png");
    l.add(im.sceneFrameUnlockedOn, "bin/pic/sys/sceneEnaOn.png");
    l.add(im.sceneFrameUnlockedOff, "bin/pic/sys/sceneEnaOff.png");
    l.add(im.sceneFrameLockedOn, "bin/pic/sys/sceneDisOn.png");
    l.add(im.sceneFrameLockedOff, "bin/pic/sys/sceneDisOff.png");
    // Scenes 5 and 14 have no thumbnail; their entries stay 0.
    for (int i = 0; i < 17; ++i)
        if (i != 5 && i != 14) l.addf(im.sceneThumbnails[i], "bin/pic/sys/scene%02d.png", i);
    l.add(im.sceneLockedThumbnail, "bin/pic/sys/scene99.png");
    l.add(im.pauseWindow, "bin/pic/sys/windowCmd.png");
    for (int i = 0; i < 3; ++i) l.addf(im.pauseItemOn[i], "bin/pic/sys/poseCmd%don.png", i);
    for (int i = 0; i < 3; ++i) l.addf(im.pauseItemOff[i], "bin/pic/sys/poseCmd%doff.png", i);

    // The message group also holds the two on-demand end overlays.
    l.loader = MessageLoader;
    l.add(im.messageWindow, "bin/pic/sys/window.png");
    ButtonImages* buttons[6] = {&im.nextButton, &im.backButton, &im.hideButton,
                                &im.skipButton, &im.confirmButton, &im.declineButton};
    // Each row gives the file numbers of the normal and hover image of the button at the same
    // index in `buttons`.
    const int numbers[6][2] = {{1, 11}, {2, 12}, {3, 13}, {4, 14}, {20, 21}, {22, 23}};
    for (int i = 0; i < 6; ++i) {
        l.addf(buttons[i]->normal, "bin/pic/sys/winbtn%02d.png", numbers[i][0]);
        l.addf(buttons[i]->hover, "bin/pic/sys/winbtn%02d.png", numbers[i][1]);
    }
    // On demand: decoded only when a scene asks for it, and skipped by decodeGroupsSoon.
    l.add(im.gameOverImage, "bin/pic/sys/gameover.png", true);
    l.add(im.finImage, "bin/pic/sys/fin.png", true);

    l.loader = PlayLoader;
    // Tile i takes the file number kTileFiles[i]. Example: tile 7 loads "bin/pic/map/010.png".
    for (int i = 0; i < 35; ++i) l.addf(im.mapTiles[i], "bin/pic/map/%03d.png", kTileFiles[i]);
    // All right-facing images come first, then all left-facing ones. Example: set 2, part 3 is
    // index 13 and loads "bin/pic/p/02_3.png" for facing 0.
    for (int facing = 0; facing < 2; ++facing) {
        const char* folder = facing == 0 ? "bin/pic/p/" : "bin/pic/p/re/";
        for (int set = 1; set <= 4; ++set)
            for (int part = 0; part < kPlayerParts[set - 1]; ++part)
                l.addf(im.playerImages[playerStemIndex(set, part)][facing], "%s%02d_%d.png",
                       folder, set, part);
    }
    l.add(im.playBackground, "bin/pic/sys/back.png");
    l.add(im.bubbleImage, "bin/pic/sys/awa.png");
    l.add(im.radarImage, "bin/pic/sys/radar.png");
    for (int i = 0; i < 4; ++i) l.addf(im.lightOverlays[i], "bin/pic/sys/light%d.png", i);
    for (int i = 0; i < 4; ++i) l.addf(im.powerIcons[i], "bin/pic/sys/pow%d.png", i);
    l.add(im.horizonImage, "bin/pic/sys/horiz.png");
    l.add(im.levelImages[0], "bin/pic/sys/level1.png");
    l.add(im.levelImages[1], "bin/pic/sys/level2.png");

    l.loader = StatusLoader;
    l.add(im.oxygenIcon, "bin/pic/sys/oxy.png");

    l.loader = SpriteLoader;
    for (int i = 0; i < 40; ++i)
        l.addf(im.eventSprites[i], "bin/pic/e/sd/%s.png", kEventSpriteStems[i]);
    // Frames 0..2 load ac01..ac03.
    for (int i = 0; i < 3; ++i) l.addf(im.exitMarkerFrames[i], "bin/pic/sys/ac%02d.png", i + 1);
    return l.entries;
}

void loadMenuImages(ImageCatalogue& images) { loadGroup(images, MenuLoader); }
void loadMessageWindowImages(ImageCatalogue& images) { loadGroup(images, MessageLoader); }
void loadPlayImages(ImageCatalogue& images) { loadGroup(images, PlayLoader); }
void loadStatusImages(ImageCatalogue& images) { loadGroup(images, StatusLoader); }
void loadEventSpriteImages(ImageCatalogue& images) { loadGroup(images, SpriteLoader); }

// Each path is resolved under the current language before the switch, because only that comparison
// shows which files change. On-demand entries are loaded here directly as well.
int switchLanguage(ImageCatalogue& images, const char* language) {
    const std::vector<CatalogueEntry> entries = catalogueEntries(images);
    std::vector<std::string> before;
    for (const CatalogueEntry& e : entries) before.push_back(platResolvePath(e.path));
    // On failure nothing has been touched and every handle stays as it was.
    if (platSetLanguage(language) != 0) return -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        // The same resolved file serves both languages, so the handle is kept.
        if (platResolvePath(entries[i].path) == before[i]) continue;
        // The old image is freed before its slot is loaded again.
        platDeleteImage(*entries[i].handle);
        *entries[i].handle = platLoadImage(entries[i].path);
    }
    return 0;
}

// Play entries come first in the catalogue, so they leave the queue ahead of the status icon and
// the sprites.
void decodePlayImagesSoon(ImageCatalogue& images) {
    decodeGroupsSoon(images, {PlayLoader, StatusLoader, SpriteLoader});
}
void decodeMessageWindowImagesSoon(ImageCatalogue& images) { decodeGroupsSoon(images, {MessageLoader}); }

// This runs the groups in the order of their loader numbers, which is also the catalogue order.
void loadAllImages(ImageCatalogue& images) {
    loadMenuImages(images);
    loadMessageWindowImages(images);
    loadPlayImages(images);
    loadStatusImages(images);
    loadEventSpriteImages(images);
}
