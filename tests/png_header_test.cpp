/*
 * Tests readPngHeader, which gives a verdict and size from a PNG's signature and IHDR chunk alone,
 * and pictureRefusal, which turns a verdict into a sentence that is empty only for an accepted
 * picture. Headers are built byte by byte with a local CRC-32, so width, height, depth, colour
 * type and checksum can each be varied. A second test reads every .png under the source's bin
 * folder, then checks a missing path and a folder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/png_header.h"

namespace {

// Bitwise CRC-32 as PNG chunks use it: 0u - (c & 1) is all ones when the low bit is set, so the
// reflected polynomial is xored in only then.
uint32_t crc(const std::string& s) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char ch : s) {
        c ^= ch;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

// PNG stores lengths and sizes big-endian, so the high byte goes first.
std::string be32(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// A PNG's first 33 bytes: signature and IHDR, its CRC right unless broken.
std::string pngStart(uint32_t w, uint32_t h, int depth = 8, int colour = 6, bool badCrc = false) {
    // The thirteen IHDR bytes: width, height, depth, colour type, then zero compression, filter
    // and interlace methods.
    std::string ihdr = "IHDR" + be32(w) + be32(h) + char(depth) + char(colour) + '\0' + '\0' + '\0';
    // The CRC covers the chunk type and data but not the length; badCrc flips its lowest bit.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr + be32(crc(ihdr) ^ (badCrc ? 1 : 0));
}

PngHeader read(const std::string& b) {
    return readPngHeader(reinterpret_cast<const unsigned char*>(b.data()), b.size());
}

TEST(PngHeader, SizeAndKindAreKnownBeforeDecoding) {
    struct Case {
        std::string bytes;
        PictureVerdict verdict;
        long long w, h;
        const char* said;  // in pictureRefusal's sentence
        const char* what;
    };
    // By these cases each side may reach 65535 and the area 4096 x 4096; a too-large picture keeps
    // its stated size, while a damaged or foreign one reports 0 x 0.
    const Case cases[] = {
        {pngStart(1024, 768), PictureOk, 1024, 768, "", "a screen-sized picture"},
        {pngStart(65535, 1), PictureOk, 65535, 1, "", "the widest allowed"},
        {pngStart(4096, 4096, 16, 2), PictureOk, 4096, 4096, "", "the most pixels allowed"},
        {pngStart(65536, 1), PictureTooLarge, 65536, 1, "65536 x 1 pixels", "one too wide"},
        {pngStart(1, 65536), PictureTooLarge, 1, 65536, "1 x 65536", "one too high"},
        {pngStart(4097, 4096), PictureTooLarge, 4097, 4096, "4097 x 4096", "too many pixels"},
        {pngStart(30000, 30000), PictureTooLarge, 30000, 30000, "30000 x 30000",
         "the 104-byte bomb's header"},
        {pngStart(0x7FFFFFFF, 0x7FFFFFFF), PictureTooLarge, 0x7FFFFFFF, 0x7FFFFFFF, "2147483647",
         "the largest a PNG can state: no overflow"},
        {pngStart(0x80000000u, 1), PictureDamaged, 0, 0, "damaged", "past a PNG's own limit"},
        {pngStart(0, 768), PictureDamaged, 0, 0, "damaged", "no width"},
        {pngStart(64, 64, 3, 6), PictureDamaged, 0, 0, "damaged", "a depth its colour type lacks"},
        {pngStart(64, 64, 8, 6, true), PictureDamaged, 0, 0, "damaged", "a broken CRC"},
        {pngStart(64, 64).substr(0, 20), PictureDamaged, 0, 0, "damaged", "cut short"},
        {std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10), PictureNotPng, 0, 0, "a JPEG file",
         "a JPEG named .png"},
        {"GIF89a\x01\0\x01\0", PictureNotPng, 0, 0, "a GIF file", "a GIF"},
        {"", PictureNotPng, 0, 0, "empty", "an empty file"},
        {"hello, world", PictureNotPng, 0, 0, "is not a PNG", "text"},
    };
    for (const Case& c : cases) {
        const PngHeader h = read(c.bytes);
        EXPECT_EQ(h.verdict, c.verdict) << c.what;
        EXPECT_EQ(h.width, c.w) << c.what;
        EXPECT_EQ(h.height, c.h) << c.what;
        const std::string said = pictureRefusal(h);
        EXPECT_EQ(said.empty(), c.verdict == PictureOk) << c.what << ": " << said;
        // find("") always succeeds, so accepted cases check only that the sentence is empty.
        EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
    }
}

TEST(PngHeader, EveryPictureOfTheContentIsWellInsideTheLimits) {
    int seen = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(TOLLAVINE_SOURCE_DIR) + "/bin")) {
        if (entry.path().extension() != ".png") continue;
        const PngHeader h = readPngHeaderOfFile(entry.path().string());
        EXPECT_EQ(h.verdict, PictureOk) << entry.path() << " " << pictureRefusal(h);
        // The factor 16 asks that each shipped picture stays at or below a sixteenth of the pixel
        // limit.
        EXPECT_LE(h.width * h.height * 16, kMaxPicturePixels) << entry.path();
        ++seen;
    }
    // More than 100 pictures shows the scan really reached the content folder.
    EXPECT_GT(seen, 100);
    EXPECT_EQ(readPngHeaderOfFile("/nonexistent/x.png").verdict, PictureUnreadable);
    // Not a file: never opened to be read (a FIFO would block).
    EXPECT_EQ(readPngHeaderOfFile(TOLLAVINE_SOURCE_DIR).verdict, PictureUnreadable);
}

}  // namespace
