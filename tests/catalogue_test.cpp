/*
 * Tests for the image catalogue's loaders against the fake platform. loadAllImages must ask for
 * 220 distinct paths in a fixed order, from the title picture to ac03, and skip the scene05 and
 * scene14 thumbnails. Each catalogue field must hold the handle of its own file. The decode-soon
 * helpers must request one loader group's pictures from last to first, leaving out entries marked
 * onDemand. The stem and sprite index helpers map names to array slots and give -1 outside their
 * range.
 */
#include <gtest/gtest.h>

#include <set>

#include "assets/assets.h"
#include "platform/fake/fake.h"
#include "tests/support.h"

namespace {

// Every path the loaders ask for, in order.
std::vector<std::string> loadedPaths() {
    // Collects the text of each LoadImage call the fake recorded, in call order.
    std::vector<std::string> paths;
    for (const FakeCall& c : fakeCallsOf(FakeOp::LoadImage)) paths.push_back(c.text);
    return paths;
}

TEST(ImageCatalogue, LoadsEveryFileOnceInLoaderOrder) {
    FakeContent content;
    ImageCatalogue images;
    loadAllImages(images);
    const std::vector<std::string> paths = loadedPaths();
    // The set is as large as the list only if no path was asked for twice.
    ASSERT_EQ(paths.size(), 220u);
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), paths.size());
    EXPECT_EQ(paths.front(), "bin/pic/tit/title.png");
    EXPECT_EQ(paths.back(), "bin/pic/sys/ac03.png");
    for (const std::string& p : paths) {
        // Each of the 220 paths is checked for the two thumbnail names the loader skips.
        EXPECT_EQ(p.find("scene05"), std::string::npos);
        EXPECT_EQ(p.find("scene14"), std::string::npos);
    }
    // Nothing exists in this folder: every entry failed, the two skipped
    // thumbnails were never loaded.
    EXPECT_EQ(images.mapTiles[33], -1);
    EXPECT_EQ(images.sceneThumbnails[5], 0);
    EXPECT_EQ(images.sceneThumbnails[14], 0);
}

TEST(ImageCatalogue, EntriesHoldTheirFiles) {
    FakeContent content;
    const char* files[] = {
        "bin/pic/map/100.png", "bin/pic/map/097.png", "bin/pic/map/006.png",
        "bin/pic/p/04_8.png",  "bin/pic/p/re/02_0.png", "bin/pic/e/sd/094re.png",
        "bin/pic/sys/winbtn21.png", "bin/pic/sys/scene16.png", "bin/pic/sys/level2.png",
        "bin/pic/sys/poseCmd2off.png", "bin/pic/tit/menu04on.png", "bin/pic/opt/opt02.png",
    };
    // The body is only a marker: the fake gives each loaded file a handle, and fakeImagePath maps
    // the handle back to its path.
    for (const char* f : files) content.write(f, "png");
    ImageCatalogue im;
    loadAllImages(im);
    EXPECT_EQ(fakeImagePath(im.mapTiles[33]), files[0]);
    // Slots are not the file numbers: 100.png sits in slot 33 and 097.png in slot 32.
    EXPECT_EQ(fakeImagePath(im.mapTiles[32]), files[1]);
    EXPECT_EQ(fakeImagePath(im.mapTiles[6]), files[2]);
    // The second index chooses the folder: 0 for pic/p, 1 for pic/p/re.
    EXPECT_EQ(fakeImagePath(im.playerImages[playerStemIndex(4, 8)][0]), files[3]);
    EXPECT_EQ(fakeImagePath(im.playerImages[playerStemIndex(2, 0)][1]), files[4]);
    EXPECT_EQ(fakeImagePath(im.eventSprites[eventSpriteIndex("094re")]), files[5]);
    EXPECT_EQ(fakeImagePath(im.confirmButton.hover), files[6]);
    EXPECT_EQ(fakeImagePath(im.sceneThumbnails[16]), files[7]);
    // level2.png lands in slot 1, while poseCmd2off, menu04on and opt02 keep their own numbers as
    // slots.
    EXPECT_EQ(fakeImagePath(im.levelImages[1]), files[8]);
    EXPECT_EQ(fakeImagePath(im.pauseItemOff[2]), files[9]);
    EXPECT_EQ(fakeImagePath(im.titleItemOn[4]), files[10]);
    EXPECT_EQ(fakeImagePath(im.optionsRowOverlay[2]), files[11]);
}

// A screen's pictures are asked for from the last to the first, so that
// they reach the head of the decoder's queue in load order; no other
// group's and none decoded on demand.
TEST(ImageCatalogue, AScreensPicturesGoFirstInLoadOrder) {
    FakeContent content;
    ImageCatalogue im;
    // Every catalogue file is written, so every load succeeds and each entry has a real handle to
    // decode.
    for (const CatalogueEntry& e : catalogueEntries(im)) content.write(e.path, "png");
    loadAllImages(im);
    // soon is the helper under test; loaders is the set of loader numbers whose entries it must
    // request.
    struct Case {
        void (*soon)(ImageCatalogue&);
        std::set<int> loaders;
    };
    for (const Case& c : {Case{decodePlayImagesSoon, {2, 3, 4}}, Case{decodeMessageWindowImagesSoon, {1}}}) {
        std::vector<std::string> wanted;
        for (const CatalogueEntry& e : catalogueEntries(im))
            if (c.loaders.count(e.loader) && !e.onDemand) wanted.push_back(e.path);
        ASSERT_FALSE(wanted.empty());
        fakeClearCalls();
        c.soon(im);
        std::vector<std::string> asked;
        // Inserting each call at the front reverses the request order, so a helper that asks
        // last-to-first yields the catalogue order.
        for (const FakeCall& call : fakeCallsOf(FakeOp::DecodeSoon)) asked.insert(asked.begin(), call.imagePath);
        // The first loader number is printed to tell the two cases apart on failure.
        EXPECT_EQ(asked, wanted) << *c.loaders.begin();
    }
}

TEST(ImageCatalogue, StemIndexes) {
    // Fixed values: (1,0) gives 0, (2,3) gives 13 and (4,8) gives 32; (4,9) and (0,0) are outside
    // the table and give -1.
    EXPECT_EQ(playerStemIndex(1, 0), 0);
    EXPECT_EQ(playerStemIndex(2, 3), 13);
    EXPECT_EQ(playerStemIndex(4, 8), 32);
    EXPECT_EQ(playerStemIndex(4, 9), -1);
    EXPECT_EQ(playerStemIndex(0, 0), -1);
    // "020" is the first sprite slot and "160" is slot 39.
    EXPECT_EQ(eventSpriteIndex("020"), 0);
    EXPECT_EQ(eventSpriteIndex("160"), 39);
    EXPECT_EQ(eventSpriteIndex("090re"), -1);  // event 9 has no turned frame 0
}

}  // namespace
