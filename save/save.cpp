/*
 * Reads the three record files into their in-memory records, writes them back whole, and copies
 * the player's state into and out of the save record. Every read goes through readRecordBytes,
 * which copies at most the record's size and returns how much the file held. Wrong sizes, an unset
 * saved-game mark and failed writes each become one line on standard error. The once-only flags
 * for those lines live in PersistentData, so they hold across every Boot of the run.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "platform/platform.h"
#include "play/player.h"
#include "save/save.h"

const char* const kOptionFile = "bin/dat/option.dat";
const char* const kGalleryFile = "bin/dat/galary.dat";
const char* const kSaveFile = "bin/dat/data.dat";

namespace {

// The files are raw little-endian int32 records; this machine's layout is
// the same, so a record is copied as it stands.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "records are stored little-endian");

// Says once on standard error that a file could not be written.
int reportFailure(int result, const char* path, int32_t& reported, const char* lost) {
    // A success, or a file already reported, passes the result through untouched, so callers still
    // see the failure code.
    if (result == 0 || reported) return result;
    // errno is taken first because platResolvePath and fprintf may change it before strerror runs.
    const int why = errno;
    reported = 1;
    std::fprintf(stderr, "tollavine: cannot write %s (%s); %s\n", platResolvePath(path).c_str(),
                 std::strerror(why), lost);
    return result;
}

// Reads the record's bytes and one more, to see a longer file without
// reading all of it. The file's size as far as read, or -1 when it cannot be
// opened.
long readRecordBytes(const char* path, void* record, size_t size) {
    std::string bytes;
    // Asking for one byte past the record is what tells a file of exactly the record's size from a
    // longer one: a 200-byte data.dat gives 137 bytes, not 136.
    if (platReadFileUpTo(path, size + 1, &bytes) != 0) return -1;
    std::memcpy(record, bytes.data(), bytes.size() < size ? bytes.size() : size);
    return static_cast<long>(bytes.size());
}

int readRecord(const char* path, void* record, size_t size) {
    // Only a file that cannot be opened counts as a failure; a file of any size reads as 0.
    return readRecordBytes(path, record, size) < 0 ? 1 : 0;
}

// What a file of the wrong size is, for a message: "100 bytes, not 136".
std::string sizeNote(long got, size_t size) {
    // A file cut off by the extra byte is only known to be longer: got 137 with size 136 reads
    // "more than 136 bytes, not 136".
    return (got > static_cast<long>(size) ? "more than " + std::to_string(size) + " bytes"
                                          : std::to_string(got) + " bytes") +
           ", not " + std::to_string(size);
}

// Reads a record; a file of the wrong size is said once. -1, or its size.
long readReported(const char* path, void* record, size_t size, int32_t& reported,
                  const char* meaning) {
    const long got = readRecordBytes(path, record, size);
    // A missing file (-1) is never reported here; an empty file (0) is, as 0 bytes.
    if (got >= 0 && got != static_cast<long>(size) && !reported) {
        reported = 1;
        std::fprintf(stderr, "tollavine: %s is damaged (%s); %s\n",
                     platResolvePath(path).c_str(), sizeNote(got, size).c_str(), meaning);
    }
    return got;
}

}  // namespace

void loadGame(const SaveData& save, PlayerState& player) {
    // PlayerState must be exactly the twelve fields before hasSave, so the copy moves mapNumber
    // through hasRadar and nothing else; storeGame likewise leaves hasSave, eventDone and
    // checkValue as they were.
    static_assert(offsetof(SaveData, hasSave) == sizeof(PlayerState), "mirrored prefix");
    std::memcpy(static_cast<void*>(&player), &save, sizeof(PlayerState));
}

void storeGame(const PlayerState& player, SaveData& save) {
    std::memcpy(static_cast<void*>(&save), &player, sizeof(PlayerState));
}

void resetSaveForNewGame(SaveData& save) {
    // Starting from all zeros leaves hasSave, every eventDone entry and checkValue at 0.
    save = SaveData{};
    save.mapNumber = 1;
    save.x = 2400;
    save.y = 1000;
    save.spareGauge = 1000;
    save.spareGaugeMax = 1000;
    save.oxygen = 460;
    save.oxygenMax = 460;
    save.light = 400;
    save.spareFlagA = 1;
    save.spareFlagB = 1;
    save.hasAttitudeIndicator = 1;
    save.hasRadar = 1;
}

void resetGallery(GalleryData& gallery) { gallery = GalleryData{}; }

int32_t computeCheckValue(const SaveData& save) {
    const int32_t* fields = reinterpret_cast<const int32_t*>(&save);
    uint32_t sum = 0;  // wraps like the int32 sum, without the overflow
    // Sums the 33 fields before checkValue, leaving out field 12, hasSave. For the record
    // resetSaveForNewGame makes: 6725 + 12345 = 19070, 19070 % 97 = 58, times 7 gives 406; a
    // negative total gives a negative value.
    for (int i = 0; i < 33; ++i)
        if (i != 12) sum += static_cast<uint32_t>(fields[i]);
    sum += 12345u;
    const int32_t total = static_cast<int32_t>(sum);
    return (total % 97) * 7;
}

int32_t isGalleryUnlocked(const GalleryData& gallery, int32_t n) {
    // Indexes outside the 20 entries answer 0 rather than reading past the array.
    return (n >= 0 && n < 20) ? gallery.unlocked[n] : 0;
}

int readOptionFile(OptionData& options) { return readRecord(kOptionFile, &options, sizeof options); }
int readGalleryFile(GalleryData& gallery) { return readRecord(kGalleryFile, &gallery, sizeof gallery); }
int readSaveFile(SaveData& save) { return readRecord(kSaveFile, &save, sizeof save); }

int readOptions(PersistentData& data) {
    return readReported(kOptionFile, &data.options, sizeof data.options, data.readReports.options,
                        "the options are read as far as it goes") < 0;
}

int readGallery(PersistentData& data) {
    return readReported(kGalleryFile, &data.gallery, sizeof data.gallery,
                        data.readReports.gallery,
                        "the gallery is read as far as it goes") < 0;
}

int readSave(PersistentData& data) {
    const long got = readReported(kSaveFile, &data.save, sizeof data.save, data.readReports.save,
                                  "the saved game is read as far as it goes");
    if (got < 0) return 1;  // no file: no saved game, nothing to say
    // Returns 0 even without a saved game, since callers test hasSave themselves; the message
    // names the damage when the size is wrong, else the unset mark.
    if (data.save.hasSave != 1 && !data.readReports.noContinue) {
        data.readReports.noContinue = 1;
        std::fprintf(stderr, "tollavine: %s holds no saved game (%s); the title offers no "
                     "continue until the game is saved again\n",
                     platResolvePath(kSaveFile).c_str(),
                     got != static_cast<long>(sizeof data.save)
                         ? ("damaged: " + sizeNote(got, sizeof data.save)).c_str()
                         : "its saved-game mark is not set");
    }
    return 0;
}

int writeOptionFile(const OptionData& options) {
    return platWriteFile(kOptionFile, &options, sizeof options);
}
int writeGalleryFile(const GalleryData& gallery) {
    return platWriteFile(kGalleryFile, &gallery, sizeof gallery);
}
int writeSaveFile(const SaveData& save) { return platWriteFile(kSaveFile, &save, sizeof save); }

int writeOptions(PersistentData& data) {
    return reportFailure(writeOptionFile(data.options), kOptionFile, data.reports.options,
                         "the options hold until the game ends");
}

int writeGallery(PersistentData& data) {
    return reportFailure(writeGalleryFile(data.gallery), kGalleryFile, data.reports.gallery,
                         "scenes seen in this run stay unlocked until the game ends");
}

int writeSave(PersistentData& data) {
    return reportFailure(writeSaveFile(data.save), kSaveFile, data.reports.save,
                         "the game was not saved; the previous save is kept");
}

void removeStaleSaveWrites() {
    // startUp calls this before Boot reads any of the three files.
    for (const char* file : {kOptionFile, kGalleryFile, kSaveFile}) platRemoveStaleWrite(file);
}
