/*
 * Checks a font file's bytes by hand. fontFileProblem reads the leading tag; for a collection it
 * walks the list of face offsets and hands each face's start to faceProblem. faceProblem checks
 * that face's table directory and that every table it names fits inside the file. The first
 * problem found comes back as the end of a sentence, and an empty string means every face passed.
 */
#include "platform/font_file.h"

#include <cstdint>

namespace {

// Big-endian reads: callers check the bounds first.
uint32_t be32(const std::string& b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

uint16_t be16(const std::string& b, size_t at) {
    return static_cast<uint16_t>((uint8_t(b[at]) << 8) | uint8_t(b[at + 1]));
}

bool isFaceTag(uint32_t tag) {
    return tag == 0x00010000u || tag == 0x4F54544Fu /* OTTO */ || tag == 0x74727565u /* true */;
}

// The face whose table directory starts at `at`: "" when whole.
std::string faceProblem(const std::string& b, size_t at) {
    // `at` may come from a collection's offset list, so the 12-byte header is bounds-checked
    // before any read; the directory then needs 16 bytes a table, so 3 tables starting at 0 need
    // 60 bytes.
    if (at + 12 > b.size()) return "is cut short (in its table directory)";
    if (!isFaceTag(be32(b, at))) return "is damaged (a face in it has no TrueType or OpenType tag)";
    const size_t tables = be16(b, at + 4);
    if (tables == 0) return "is damaged (a face in it has no tables)";
    if (at + 12 + tables * 16 > b.size()) return "is cut short (in its table directory)";
    bool cmap = false, glyphs = false;
    for (size_t i = 0; i < tables; ++i) {
        const size_t rec = at + 12 + i * 16;
        const std::string tag = b.substr(rec, 4);
        // Read into 64 bits so that offset plus length cannot wrap before the comparison.
        const uint64_t offset = be32(b, rec + 8), length = be32(b, rec + 12);
        if (offset + length > b.size())
            return "is cut short (its table '" + tag + "' ends past the file's end)";
        cmap = cmap || tag == "cmap";
        glyphs = glyphs || tag == "glyf" || tag == "CFF " || tag == "CFF2";
    }
    if (!cmap) return "is damaged (it maps no characters: no 'cmap' table)";
    if (!glyphs) return "is damaged (it has no glyphs: no 'glyf' or 'CFF ' table)";
    return "";
}

}  // namespace

std::string fontFileProblem(const std::string& b) {
    if (b.empty()) return "is empty";
    if (b.size() < 12) return "is not a TrueType or OpenType font";
    const uint32_t tag = be32(b, 0);
    if (tag == 0x74746366u) {  // ttcf: a collection
        const uint64_t faces = be32(b, 8);
        if (faces == 0) return "is damaged (a collection of no faces)";
        // Face offsets take 4 bytes each from byte 12, so 2 faces need 20 bytes.
        if (12 + faces * 4 > b.size()) return "is cut short (in its list of faces)";
        for (uint64_t i = 0; i < faces; ++i) {
            const std::string problem = faceProblem(b, be32(b, 12 + i * 4));
            if (!problem.empty()) return problem;
        }
        return "";
    }
    if (!isFaceTag(tag)) return "is not a TrueType or OpenType font";
    return faceProblem(b, 0);
}
