// The machine's faces as fontconfig knows them (Linux and other Unix
// desktops).
#include <fontconfig/fontconfig.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/internal.h"

namespace {

// Set once FcInit has succeeded, so that systemFacesDone calls FcFini only after an FcInit that
// worked.
bool gFontconfigUsed = false;

}  // namespace

// fontconfig falls back to whatever face it has when none covers Japanese.
std::vector<std::pair<std::string, long>> systemFaces() {
    std::vector<std::pair<std::string, long>> faces;
    if (!FcInit()) return faces;
    gFontconfigUsed = true;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ja"));
    if (!pattern) return faces;
    // The config's and default substitutions fill in the pattern so that matching and sorting rank
    // faces as fontconfig's own lookups do.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    // The single best match goes first; nothing here removes it if the sorted list below names the
    // same file again.
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            // The index stays 0 when the pattern carries none.
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            faces.emplace_back(reinterpret_cast<const char*>(file), index);
        }
        FcPatternDestroy(match);
    }
    if (FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result)) {
        // At most 16 faces in all, the best match included.
        for (int i = 0; i < set->nfont && faces.size() < 16; ++i) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file)
                continue;
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
            faces.emplace_back(reinterpret_cast<const char*>(file), index);
        }
        FcFontSetDestroy(set);
    }
    FcPatternDestroy(pattern);
    return faces;
}

void systemFacesDone() {
    if (gFontconfigUsed) FcFini();
    // Cleared so that a second call, without another systemFaces, does not call FcFini again.
    gFontconfigUsed = false;
}
