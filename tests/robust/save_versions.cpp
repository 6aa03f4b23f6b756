/*
 * Builds two fully known versions of each of the three save records. It either writes a version
 * through the save functions or returns the exact bytes that a whole file of that version holds.
 * The kill test compares the files it finds with saveVersionBytes, so the comparison holds only
 * while the files are raw copies of the structs, as bytesOf makes them.
 */
#include "tests/robust/save_versions.h"

#include <cstring>

#include "save/save.h"

namespace {

// Every field differs between the versions, so a file torn anywhere matches
// neither.
OptionData optionsOf(int v) { return v == 0 ? OptionData{55, 55, 255} : OptionData{10, 200, 128}; }

GalleryData galleryOf(int v) {
    GalleryData g;
    // Version 0 holds 1 at even indices and 7 at odd ones, and version 1 swaps them, so every
    // entry differs.
    for (int i = 0; i < 20; ++i) g.unlocked[i] = (i + v) % 2 == 0 ? 1 : 7;
    return g;
}

SaveData saveOf(int v) {
    SaveData s;
    resetSaveForNewGame(s);
    if (v == 1) {
        s.mapNumber = 4;
        s.x = 1200;
        s.y = 800;
        s.spareGauge = s.spareGaugeMax = 999;
        s.oxygen = 380;
        s.oxygenMax = 461;
        s.light = 300;
        s.spareFlagA = s.spareFlagB = 2;
        s.hasAttitudeIndicator = s.hasRadar = 3;
    }
    s.hasSave = 1 + v;
    for (int i = 0; i < 20; ++i) s.eventDone[i] = (i + v) % 2 == 0 ? 1 : 5;
    s.checkValue = computeCheckValue(s) + 1000 * v;
    return s;
}

template <typename Record>
std::string bytesOf(const Record& r) {
    std::string out(sizeof r, '\0');
    std::memcpy(out.data(), &r, sizeof r);
    return out;
}

}  // namespace

int writeSaveVersion(int v) {
    const int a = writeOptionFile(optionsOf(v));
    const int b = writeGalleryFile(galleryOf(v));
    const int c = writeSaveFile(saveOf(v));
    return a == 0 && b == 0 && c == 0 ? 0 : -1;
}

std::string saveVersionBytes(const std::string& file, int v) {
    if (file == "option.dat") return bytesOf(optionsOf(v));
    if (file == "galary.dat") return bytesOf(galleryOf(v));
    return bytesOf(saveOf(v));
}
