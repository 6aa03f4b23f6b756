#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/font_file.h"

namespace {

std::string contentFile(const char* path) {
    std::ifstream in(std::string(TOLLAVINE_SOURCE_DIR) + "/" + path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The damage a copy does to a font, each found without a font library.
TEST(FontFile, WholeFacesPassAndDamagedOnesSayWhy) {
    const std::string face = contentFile("bin/font/ipag.ttf");
    ASSERT_GT(face.size(), 100000u);
    std::string collection = std::string("ttcf\0\1\0\0\0\0\0\1\0\0\0\x10", 16);
    // A collection of the one face: its table offsets count from the file's
    // start, so the face is laid after a 16-byte head whose offsets are
    // moved along.
    std::string moved = face;
    const size_t tables = (uint8_t(face[4]) << 8) | uint8_t(face[5]);
    for (size_t i = 0; i < tables; ++i) {
        const size_t at = 12 + i * 16 + 8;
        uint32_t v = (uint32_t(uint8_t(moved[at])) << 24) | (uint32_t(uint8_t(moved[at + 1])) << 16) |
                     (uint32_t(uint8_t(moved[at + 2])) << 8) | uint8_t(moved[at + 3]);
        v += 16;
        for (int k = 0; k < 4; ++k) moved[at + k] = char(v >> (24 - 8 * k));
    }
    collection += moved;
    struct Case {
        std::string bytes;
        const char* said;  // "" for a whole face
        const char* what;
    };
    const Case cases[] = {
        {face, "", "the shipped face"},
        {collection, "", "a collection holding it"},
        {"", "is empty", "an empty file"},
        {face.substr(0, face.size() / 2), "is cut short (its table", "cut in half"},
        {face.substr(0, 40), "is cut short (in its table directory)", "cut in its directory"},
        {collection.substr(0, 14), "is cut short (in its list of faces)", "a cut collection"},
        {contentFile("bin/pic/icon.png"), "is not a TrueType or OpenType font", "a PNG renamed"},
        {"Copyright IPA", "is not a TrueType or OpenType font", "the licence renamed"},
    };
    for (const Case& c : cases) {
        const std::string said = fontFileProblem(c.bytes);
        if (*c.said == 0) EXPECT_EQ(said, "") << c.what;
        else EXPECT_EQ(said.rfind(c.said, 0), 0u) << c.what << ": " << said;
    }
}

}  // namespace
