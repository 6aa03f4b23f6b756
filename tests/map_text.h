// Map text for the tests, written with the map glyphs and turned into the
// Shift-JIS bytes of a map file.
#pragma once

#include <gtest/gtest.h>

#include <string>

// Turns map text written with the map glyphs (UTF-8 in the test source) into
// the Shift-JIS bytes of a map file. ASCII passes through unchanged; a glyph
// the table does not know fails the test.
inline std::string sjis(const std::string& utf8) {
    struct Glyph {
        const char* utf8;
        const char* bytes;
    };
    static const Glyph kGlyphs[] = {
        {"　", "\x81\x40"}, {"■", "\x81\xA1"}, {"□", "\x81\xA0"}, {"┐", "\x84\xA2"},
        {"┘", "\x84\xA3"}, {"┌", "\x84\xA1"}, {"└", "\x84\xA4"}, {"│", "\x84\xA0"},
        {"─", "\x84\x9F"}, {"→", "\x81\xA8"}, {"←", "\x81\xA9"}, {"↓", "\x81\xAB"},
        {"↑", "\x81\xAA"}, {"０", "\x82\x4F"}, {"１", "\x82\x50"}, {"２", "\x82\x51"},
        {"３", "\x82\x52"}, {"４", "\x82\x53"}, {"５", "\x82\x54"}, {"６", "\x82\x55"},
        {"７", "\x82\x56"}, {"８", "\x82\x57"}, {"９", "\x82\x58"}, {"Ａ", "\x82\x60"},
        {"Ｂ", "\x82\x61"}, {"Ｃ", "\x82\x62"}, {"Ｄ", "\x82\x63"}, {"Ｅ", "\x82\x64"},
        {"Ｆ", "\x82\x65"}, {"Ｇ", "\x82\x66"}, {"Ｈ", "\x82\x67"}, {"Ｉ", "\x82\x68"},
        {"Ｊ", "\x82\x69"},
    };
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += utf8[i++];
            continue;
        }
        bool found = false;
        for (const Glyph& g : kGlyphs) {
            const std::string glyph = g.utf8;
            if (utf8.compare(i, glyph.size(), glyph) == 0) {
                out += g.bytes;
                i += glyph.size();
                found = true;
                break;
            }
        }
        if (!found) {
            ADD_FAILURE() << "no Shift-JIS code for the glyph at byte " << i << " of " << utf8;
            return out;
        }
    }
    return out;
}
