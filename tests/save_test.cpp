/*
 * Tests the save module on the fake platform. It covers the byte layout of the three records,
 * reads of short, long and huge files, and that failed or killed writes leave the old file with no
 * temporary file behind. It also checks the messages printed for failures and damaged files, and
 * the new-game, check-value and gallery helpers. Each test first creates a FakeContent and
 * inspects the files by their paths under bin/dat.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/fake/fake.h"
#include "platform/platform.h"
#include "play/player.h"
#include "save/save.h"
#include "shell/game.h"
#include "tests/support.h"

namespace {

TEST(SaveRecords, FilesAreRawLittleEndianRecords) {
    FakeContent content;
    OptionData options{55, 0, 255};
    ASSERT_EQ(writeOptionFile(options), 0);
    EXPECT_EQ(content.read("bin/dat/option.dat"), int32Bytes({55, 0, 255}));

    GalleryData gallery;
    gallery.unlocked[0] = 1;
    gallery.unlocked[19] = 1;
    ASSERT_EQ(writeGalleryFile(gallery), 0);
    std::vector<int> flags(20, 0);
    flags[0] = flags[19] = 1;
    EXPECT_EQ(content.read("bin/dat/galary.dat"), int32Bytes(flags));

    SaveData save;
    resetSaveForNewGame(save);
    save.hasSave = 1;
    save.eventDone[3] = 1;
    save.checkValue = -7;
    ASSERT_EQ(writeSaveFile(save), 0);
    // The data.dat record is 13 int32 fields, then the 20 eventDone flags, then checkValue: 34
    // ints, or 136 bytes. That is the size the damage messages below expect. The check value is
    // written as given (-7), not recomputed.
    std::vector<int> fields = {1, 2400, 1000, 1000, 1000, 460, 460, 400, 1, 1, 1, 1, 1};
    for (int i = 0; i < 20; ++i) fields.push_back(i == 3 ? 1 : 0);
    fields.push_back(-7);
    EXPECT_EQ(content.read("bin/dat/data.dat"), int32Bytes(fields));
}

TEST(SaveRecords, ShortFileKeepsTheRestAndLongFileIsCut) {
    FakeContent content;
    // The five-byte file is one whole int32 (7) and one extra byte 0x09. bgmVolume becomes 7, only
    // the low byte of seVolume is overwritten (2 becomes 9), and windowOpacity keeps 3.
    content.write("bin/dat/option.dat", int32Bytes({7}) + "\x09");
    OptionData options{1, 2, 3};
    EXPECT_EQ(readOptionFile(options), 0);
    EXPECT_EQ(options.bgmVolume, 7);
    EXPECT_EQ(options.seVolume, (2 & ~0xff) | 9);  // only the first byte was replaced
    EXPECT_EQ(options.windowOpacity, 3);

    // A longer file fills all three fields from its first 12 bytes and ignores the rest, so
    // windowOpacity becomes 30.
    content.write("bin/dat/option.dat", int32Bytes({10, 20, 30, 40, 50}));
    EXPECT_EQ(readOptionFile(options), 0);
    EXPECT_EQ(options.windowOpacity, 30);

    SaveData save;
    save.hasSave = 5;
    // A missing file gives 1 instead of 0, and the record is left as it was.
    EXPECT_EQ(readSaveFile(save), 1);  // missing: untouched
    EXPECT_EQ(save.hasSave, 5);
}

TEST(SaveRecords, FailedWriteLeavesTheOldFileIntact) {
    FakeContent content;
    SaveData old;
    resetSaveForNewGame(old);
    old.hasSave = 1;
    ASSERT_EQ(writeSaveFile(old), 0);
    const std::string before = content.read("bin/dat/data.dat");

    SaveData changed = old;
    changed.mapNumber = 4;
    fakeFailNextWrite(20);  // the write dies part-way, as on a full disk
    EXPECT_NE(writeSaveFile(changed), 0);
    EXPECT_EQ(content.read("bin/dat/data.dat"), before);
    // The flag starts true, so the check passes only if read reports the temporary file absent.
    bool tempLeft = true;
    content.read("bin/dat/data.dat.tmp", &tempLeft);
    EXPECT_FALSE(tempLeft);

    // The next write goes through again.
    EXPECT_EQ(writeSaveFile(changed), 0);
    SaveData back;
    readSaveFile(back);
    EXPECT_EQ(back.mapNumber, 4);
}

TEST(SaveRecords, StartRemovesWhatAKilledWriteLeftBehind) {
    // A write killed between creating its temporary file and the rename
    // leaves the temporary file; the saves themselves are whole.
    FakeContent content;
    // Each save holds valid-looking bytes next to its own .tmp sibling, so the test can see that
    // the start removes only the siblings and leaves the saves' bytes unchanged.
    const std::string saved = int32Bytes({1, 2400, 1000});
    for (const char* name : {"option.dat", "galary.dat", "data.dat"}) {
        content.write(std::string("bin/dat/") + name, saved);
        content.write(std::string("bin/dat/") + name + ".tmp", "torn");
    }
    // This file has the .tmp extension but is not named after a save, so it must survive startUp.
    content.write("bin/dat/notes.tmp", "not ours");
    auto game = std::make_unique<Game>();
    startUp(*game);
    for (const char* name : {"option.dat", "galary.dat", "data.dat"}) {
        bool left = true;
        content.read(std::string("bin/dat/") + name + ".tmp", &left);
        EXPECT_FALSE(left) << name;
        EXPECT_EQ(content.read(std::string("bin/dat/") + name), saved) << name;
    }
    bool other = false;
    content.read("bin/dat/notes.tmp", &other);
    EXPECT_TRUE(other) << "only the saves' own temporary files go";
    EXPECT_EQ(platRemoveStaleWrite(kSaveFile), 0) << "nothing left is no failure";
}

// Every file's write is failed three times. Stderr must then name each file exactly once (its
// first and last occurrences coincide), include the text for ENOSPC, and hold three lines in all,
// so repeated failures of the same file are silent.
TEST(SaveRecords, EachFilesFailedWriteIsToldOnceWithItsPathAndWhy) {
    FakeContent content;
    PersistentData data;
    struct Case {
        int (*write)(PersistentData&);
        const char* file;
    };
    const Case cases[] = {{writeOptions, "option.dat"}, {writeGallery, "galary.dat"},
                          {writeSave, "data.dat"}};
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) {
            fakeFailNextWrite(0);
            EXPECT_NE(c.write(data), 0) << c.file;
        }
    }
    // A write that works says nothing.
    EXPECT_EQ(writeOptions(data), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    for (const Case& c : cases) {
        const std::string line = "cannot write " + content.root.path + "/bin/dat/" + c.file;
        const size_t at = said.find(line);
        EXPECT_NE(at, std::string::npos) << said;
        EXPECT_EQ(at, said.rfind(line)) << said;
    }
    EXPECT_NE(said.find(std::strerror(ENOSPC)), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 3) << said;
}

// A huge save file is read no further than its record and a byte. A link
// to /dev/zero and a FIFO nobody writes are in tests/posix.
TEST(SaveRecords, AHugeFileIsReadNoFurtherThanTheRecord) {
    FakeContent content;
    const std::string dat = content.root.path + "/bin/dat/";
    // The file is 8 MiB of 0x01 bytes, while the gallery record is 20 int32, or 80 bytes. Only the
    // record is used, so each entry reads 0x01010101.
    content.write("bin/dat/galary.dat", std::string(8 << 20, '\1'));
    PersistentData data;
    testing::internal::CaptureStderr();
    EXPECT_EQ(readGallery(data), 0);  // its first 80 bytes, said once
    EXPECT_EQ(data.gallery.unlocked[19], 0x01010101);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "tollavine: " + dat + "galary.dat is damaged (more than 80 bytes, not 80); "
                    "the gallery is read as far as it goes\n");
}

// A file of the wrong size is read as far as it goes, as before, and said
// once a run naming the file; a data.dat that offers no continue says why
// once.
TEST(SaveRecords, WrongSizedFilesAreSaidOnceAndAMissingContinueExplained) {
    FakeContent content;
    const std::string dat = content.root.path + "/bin/dat/";
    // option.dat is 8 of its 12 bytes and galary.dat is exactly 80 bytes, so it is whole and
    // silent. data.dat is 12 of its 136 bytes, and its first field sets mapNumber to 4.
    content.write("bin/dat/option.dat", int32Bytes({7, 8}));
    content.write("bin/dat/galary.dat", int32Bytes(std::vector<int>(20, 1)));
    content.write("bin/dat/data.dat", int32Bytes({4, 100, 200}));
    PersistentData data;
    testing::internal::CaptureStderr();
    // Three passes of reads still produce three lines, because each message is printed once per
    // run. data.dat gives two: one for its damage and one for the missing continue.
    for (int pass = 0; pass < 3; ++pass) {  // Boot reads them on every return
        EXPECT_EQ(readOptions(data), 0);
        EXPECT_EQ(readGallery(data), 0);
        EXPECT_EQ(readSave(data), 0);
    }
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(data.options.seVolume, 8);
    EXPECT_EQ(data.save.mapNumber, 4);
    // The 12 bytes do not reach hasSave, which stays 0; that is what the third message explains.
    EXPECT_EQ(data.save.hasSave, 0);
    EXPECT_EQ(said, "tollavine: " + dat + "option.dat is damaged (8 bytes, not 12); the options "
                    "are read as far as it goes\n"
                    "tollavine: " + dat + "data.dat is damaged (12 bytes, not 136); the saved "
                    "game is read as far as it goes\n"
                    "tollavine: " + dat + "data.dat holds no saved game (damaged: 12 bytes, not "
                    "136); the title offers no continue until the game is saved again\n");

    // A whole save says nothing.
    SaveData save;
    resetSaveForNewGame(save);
    save.hasSave = 1;
    ASSERT_EQ(writeSaveFile(save), 0);
    PersistentData fresh;
    testing::internal::CaptureStderr();
    EXPECT_EQ(readSave(fresh), 0);
    EXPECT_EQ(fresh.save.hasSave, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The reset clears hasSave, checkValue and every eventDone flag. loadGame copies the record into
// the player, and storeGame copies the player's mirrored fields back without touching hasSave or
// eventDone.
TEST(SaveRecords, NewGameResetAndMirroredFields) {
    SaveData save;
    save.hasSave = 1;
    save.checkValue = 99;
    for (int& done : save.eventDone) done = 1;
    resetSaveForNewGame(save);
    EXPECT_EQ(save.hasSave, 0);
    EXPECT_EQ(save.checkValue, 0);
    for (int done : save.eventDone) EXPECT_EQ(done, 0);

    PlayerState player;
    loadGame(save, player);
    EXPECT_EQ(player.mapNumber, 1);
    EXPECT_EQ(player.x, 2400);
    EXPECT_EQ(player.y, 1000);
    EXPECT_EQ(player.oxygen, 460);
    EXPECT_EQ(player.light, 400);
    EXPECT_EQ(player.hasRadar, 1);

    player.oxygen = 12;
    player.hasRadar = 0;
    SaveData out;
    out.hasSave = 1;
    out.eventDone[2] = 1;
    storeGame(player, out);
    EXPECT_EQ(out.oxygen, 12);
    EXPECT_EQ(out.hasRadar, 0);
    EXPECT_EQ(out.hasSave, 1);  // outside the twelve mirrored fields
    EXPECT_EQ(out.eventDone[2], 1);
}

// The base is taken with hasSave and checkValue at 0. Changing both leaves the sum alone, while an
// eventDone flag changes it.
TEST(SaveRecords, CheckValueIgnoresHasSaveAndItself) {
    SaveData save;
    resetSaveForNewGame(save);
    const int32_t base = computeCheckValue(save);
    save.hasSave = 1;
    save.checkValue = 12345;
    EXPECT_EQ(computeCheckValue(save), base);
    save.eventDone[19] = 1;
    EXPECT_NE(computeCheckValue(save), base);
    // Sums that overflow int32 wrap instead of being undefined.
    save.x = INT32_MAX;
    save.y = INT32_MAX;
    computeCheckValue(save);
}

TEST(SaveRecords, GalleryUnlockedOnlyForKnownEvents) {
    GalleryData gallery;
    gallery.unlocked[0] = 1;
    gallery.unlocked[19] = 1;
    EXPECT_EQ(isGalleryUnlocked(gallery, 0), 1);
    EXPECT_EQ(isGalleryUnlocked(gallery, 19), 1);
    EXPECT_EQ(isGalleryUnlocked(gallery, 1), 0);
    // Indices outside 0..19 return 0 in both directions.
    EXPECT_EQ(isGalleryUnlocked(gallery, -1), 0);
    EXPECT_EQ(isGalleryUnlocked(gallery, 20), 0);
    resetGallery(gallery);
    EXPECT_EQ(isGalleryUnlocked(gallery, 0), 0);
}

}  // namespace
