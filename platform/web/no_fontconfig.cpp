// A page has no system faces: the shipped face is the game's only one, and
// fontconfig's calls find nothing.
#include <fontconfig/fontconfig.h>

extern "C" {

FcBool FcInit() { return FcFalse; }
void FcFini() {}
FcPattern* FcNameParse(const FcChar8*) { return nullptr; }
FcBool FcConfigSubstitute(FcConfig*, FcPattern*, FcMatchKind) { return FcFalse; }
void FcDefaultSubstitute(FcPattern*) {}
FcPattern* FcFontMatch(FcConfig*, FcPattern*, FcResult* result) {
    if (result) *result = FcResultNoMatch;
    return nullptr;
}
FcFontSet* FcFontSort(FcConfig*, FcPattern*, FcBool, FcCharSet**, FcResult* result) {
    if (result) *result = FcResultNoMatch;
    return nullptr;
}
FcResult FcPatternGetString(const FcPattern*, const char*, int, FcChar8**) { return FcResultNoMatch; }
FcResult FcPatternGetInteger(const FcPattern*, const char*, int, int*) { return FcResultNoMatch; }
void FcPatternDestroy(FcPattern*) {}
void FcFontSetDestroy(FcFontSet*) {}
}
