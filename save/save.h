// The three saved files in bin/dat and the records they are raw images of:
// option.dat (OptionData, 12 bytes), galary.dat (GalleryData, 80 bytes),
// data.dat (SaveData, 136 bytes); little-endian int32 fields, no padding.
#pragma once

#include <cstdint>

struct PlayerState;

struct SaveData {
    int32_t mapNumber = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t spareGauge = 0;
    int32_t spareGaugeMax = 0;
    int32_t oxygen = 0;
    int32_t oxygenMax = 0;
    int32_t light = 0;
    int32_t spareFlagA = 0;
    int32_t spareFlagB = 0;
    int32_t hasAttitudeIndicator = 0;
    int32_t hasRadar = 0;
    int32_t hasSave = 0;
    int32_t eventDone[20] = {};
    int32_t checkValue = 0;
};
static_assert(sizeof(SaveData) == 136, "data.dat record size");

struct GalleryData {
    int32_t unlocked[20] = {};
};
static_assert(sizeof(GalleryData) == 80, "galary.dat record size");

struct OptionData {
    int32_t bgmVolume = 0;
    int32_t seVolume = 0;
    int32_t windowOpacity = 0;
};
static_assert(sizeof(OptionData) == 12, "option.dat record size");

// Files whose failed write has been reported on standard error this run:
// each is reported once, however often it fails.
struct WriteReports {
    int32_t options = 0;
    int32_t gallery = 0;
    int32_t save = 0;
};

// Files found damaged (the wrong size) and said on standard error this
// run, and whether the missing continue item has been explained: each once,
// however often Boot reads them again.
struct ReadReports {
    int32_t options = 0;
    int32_t gallery = 0;
    int32_t save = 0;
    int32_t noContinue = 0;
};

struct PersistentData {
    SaveData save;
    GalleryData gallery;
    OptionData options;
    WriteReports reports;
    ReadReports readReports;
};

extern const char* const kOptionFile;   // "bin/dat/option.dat"
extern const char* const kGalleryFile;  // "bin/dat/galary.dat"
extern const char* const kSaveFile;     // "bin/dat/data.dat"

void loadGame(const SaveData& save, PlayerState& player);
void storeGame(const PlayerState& player, SaveData& save);
void resetSaveForNewGame(SaveData& save);
void resetGallery(GalleryData& gallery);
int32_t computeCheckValue(const SaveData& save);
int32_t isGalleryUnlocked(const GalleryData& gallery, int32_t n);

// Reads a record file into the first bytes of the record (a short file keeps
// the rest as it was). 0 when the file was read, 1 when it cannot be opened.
int readOptionFile(OptionData& options);
int readGalleryFile(GalleryData& gallery);
int readSaveFile(SaveData& save);
// The same for the game's records in `data`, each file read no further than
// its record and one byte more (a huge file, /dev/zero or a FIFO costs
// nothing). A file of the wrong size is read as above and said on standard
// error, naming it, once a run; readSave also explains once why a data.dat
// that is there offers no continue.
int readOptions(PersistentData& data);
int readGallery(PersistentData& data);
int readSave(PersistentData& data);
// Writes the whole record crash-safely. 0 on success.
int writeOptionFile(const OptionData& options);
int writeGalleryFile(const GalleryData& gallery);
int writeSaveFile(const SaveData& save);
// The same for the game's records in `data`; a failure is also told on
// standard error (the file, why, and what is lost), the first time only.
int writeOptions(PersistentData& data);
int writeGallery(PersistentData& data);
int writeSave(PersistentData& data);
// On start: removes what a write of the three files killed part-way left
// behind in the save folder.
void removeStaleSaveWrites();
