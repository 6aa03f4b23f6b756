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
    if (result == 0 || reported) return result;
    const int why = errno;
    reported = 1;
    std::fprintf(stderr, "tollavine: cannot write %s (%s); %s\n", platResolvePath(path).c_str(),
                 std::strerror(why), lost);
    return result;
}

int readRecord(const char* path, void* record, size_t size) {
    std::string bytes;
    if (platReadFile(path, &bytes) != 0) return 1;
    std::memcpy(record, bytes.data(), bytes.size() < size ? bytes.size() : size);
    return 0;
}

}  // namespace

void loadGame(const SaveData& save, PlayerState& player) {
    static_assert(offsetof(SaveData, hasSave) == sizeof(PlayerState), "mirrored prefix");
    std::memcpy(static_cast<void*>(&player), &save, sizeof(PlayerState));
}

void storeGame(const PlayerState& player, SaveData& save) {
    std::memcpy(static_cast<void*>(&save), &player, sizeof(PlayerState));
}

void resetSaveForNewGame(SaveData& save) {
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
    for (int i = 0; i < 33; ++i)
        if (i != 12) sum += static_cast<uint32_t>(fields[i]);
    sum += 12345u;
    const int32_t total = static_cast<int32_t>(sum);
    return (total % 97) * 7;
}

int32_t isGalleryUnlocked(const GalleryData& gallery, int32_t n) {
    return (n >= 0 && n < 20) ? gallery.unlocked[n] : 0;
}

int readOptionFile(OptionData& options) { return readRecord(kOptionFile, &options, sizeof options); }
int readGalleryFile(GalleryData& gallery) { return readRecord(kGalleryFile, &gallery, sizeof gallery); }
int readSaveFile(SaveData& save) { return readRecord(kSaveFile, &save, sizeof save); }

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
    for (const char* file : {kOptionFile, kGalleryFile, kSaveFile}) platRemoveStaleWrite(file);
}
