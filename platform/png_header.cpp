/*
 * Sorts the leading bytes of a picture before any decoder sees them. readPngHeader checks the
 * eight-byte signature, then the IHDR chunk's length, type and CRC, then its fields, and only then
 * the stated size against the game's limits. Bytes without the signature are named by kindOf where
 * a known magic matches. readPngHeaderOfFile reads just enough of a file to run the same check.
 * pictureRefusal turns any verdict but PictureOk into a phrase for a message.
 */
#include "platform/png_header.h"

#include <cstdint>
#include <cstring>

#include "platform/files/files.h"

namespace {

const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Signature, IHDR's length and type, its 13 bytes of data and its CRC.
constexpr size_t kHeaderBytes = 8 + 8 + 13 + 4;

// Big-endian, as PNG stores its integers: bytes 00 00 00 0D give 13.
uint32_t be32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// A CRC-32 computed bit by bit, with no table, inverted before and after. The term 0u - (c & 1u)
// is all ones when the low bit is set and zero otherwise, so the constant is XORed in only for set
// bits, with no branch.
uint32_t crc32(const unsigned char* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

// The size test comes first, so memcmp never reads past a short buffer.
bool startsWith(const unsigned char* bytes, size_t size, const char* magic, size_t n) {
    return size >= n && std::memcmp(bytes, magic, n) == 0;
}

// What a file that is no PNG seems to be, by its first bytes.
std::string kindOf(const unsigned char* b, size_t size) {
    if (startsWith(b, size, "\xFF\xD8\xFF", 3)) return "JPEG";
    if (startsWith(b, size, "GIF8", 4)) return "GIF";
    if (startsWith(b, size, "BM", 2)) return "BMP";
    // A RIFF container is WebP only when its form type at offset 8 says so, which needs 12 bytes.
    if (startsWith(b, size, "RIFF", 4) && size >= 12 && std::memcmp(b + 8, "WEBP", 4) == 0)
        return "WebP";
    if (startsWith(b, size, "II*\0", 4) || startsWith(b, size, "MM\0*", 4)) return "TIFF";
    if (startsWith(b, size, "OggS", 4)) return "Ogg";
    return "";
}

// The bit depths each colour type allows.
bool validDepth(int colourType, int depth) {
    switch (colourType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2: case 4: case 6: return depth == 8 || depth == 16;
    default: return false;
    }
}

}  // namespace

PngHeader readPngHeader(const unsigned char* b, size_t size) {
    PngHeader h;
    if (!b || size == 0) {
        h.verdict = PictureNotPng;
        h.kind = "empty";
        return h;
    }
    // Fewer than 8 bytes cannot hold the signature, but kindOf may still name them. A two-byte
    // "BM" file comes out as BMP.
    if (size < sizeof kSignature || std::memcmp(b, kSignature, sizeof kSignature) != 0) {
        h.verdict = PictureNotPng;
        h.kind = kindOf(b, size);
        return h;
    }
    // From here on, any early return leaves this verdict.
    h.verdict = PictureDamaged;
    // Offset 8 holds the chunk length, 12 its type, 16 to 28 the 13 data bytes and 29 the CRC.
    if (size < kHeaderBytes || be32(b + 8) != 13 || std::memcmp(b + 12, "IHDR", 4) != 0) return h;
    // The CRC covers the 4 type bytes and the 13 data bytes, 17 in all, but not the length.
    if (crc32(b + 12, 17) != be32(b + 29)) return h;
    const uint32_t w = be32(b + 16), hgt = be32(b + 20);
    const int depth = b[24], colourType = b[25];
    // Sizes are 1 .. 2^31 - 1; the methods have one value each, interlace two.
    if (w == 0 || hgt == 0 || w > 0x7FFFFFFFu || hgt > 0x7FFFFFFFu ||
        !validDepth(colourType, depth) || b[26] != 0 || b[27] != 0 || b[28] > 1)
        return h;
    h.width = w;
    h.height = hgt;
    // Both sides are at most 2^31 - 1 and held as long long, so the product cannot overflow. A
    // picture of 4096 x 4097 has sides within 65535 but 16,781,312 pixels, past 16,777,216, so it
    // is too large.
    h.verdict = (h.width > kMaxPictureSide || h.height > kMaxPictureSide ||
                 h.width * h.height > kMaxPicturePixels)
                    ? PictureTooLarge
                    : PictureOk;
    return h;
}

PngHeader readPngHeaderOfFile(const std::string& path) {
    std::string bytes;
    // A failed read returns a default PngHeader, whose verdict is PictureUnreadable.
    if (!sysIsFile(path) || sysReadFile(path, kHeaderBytes, &bytes) != 0) return PngHeader{};
    return readPngHeader(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string pictureRefusal(const PngHeader& h) {
    switch (h.verdict) {
    case PictureOk: return "";
    case PictureUnreadable: return "is missing or cannot be read";
    case PictureNotPng:
        if (h.kind.empty()) return "is not a PNG";
        // "empty" is the mark set for a null or zero-length buffer, not a detected format.
        if (h.kind == "empty") return "is not a PNG (it is empty)";
        return "is not a PNG (it is a " + h.kind + " file)";
    case PictureDamaged: return "is damaged (its PNG header is broken)";
    case PictureTooLarge:
        return "is too large (" + std::to_string(h.width) + " x " + std::to_string(h.height) +
               " pixels; a picture may have at most " + std::to_string(kMaxPictureSide) +
               " on a side and " + std::to_string(kMaxPicturePixels) + " in all)";
    }
    // Reached only for a verdict outside the enum's values.
    return "";
}
