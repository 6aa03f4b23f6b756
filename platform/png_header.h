// A picture's PNG header read before anything decodes it: what the file is,
// and whether its size is one the game can hold. A PNG states its width and
// height in its first 33 bytes; a decoder allocates for them before it
// reads a pixel, so a file of a hundred bytes could otherwise ask for
// gigabytes.
#pragma once

#include <cstddef>
#include <string>

// The largest picture the game accepts: 65535 pixels on a side (what the
// software compositor's 16-bit runs reach) and 16 Mi pixels in all (64 MB
// decoded). The game's own pictures are at most a screen (1024 x 768); a
// map picture of the tool is drawn, never loaded.
constexpr int kMaxPictureSide = 65535;
constexpr long long kMaxPicturePixels = 16LL * 1024 * 1024;

enum PictureVerdict {
    PictureOk = 0,
    PictureUnreadable,  // missing, or no file that can be read
    PictureNotPng,      // another kind of file (see pictureKindOf)
    PictureDamaged,     // a PNG signature with a broken header
    PictureTooLarge,    // a whole PNG header, its size past the limits
};

struct PngHeader {
    PictureVerdict verdict = PictureUnreadable;
    long long width = 0;   // as the header states them (PictureTooLarge too)
    long long height = 0;
    std::string kind;      // for PictureNotPng: "JPEG", "GIF", "empty", ... or ""
};

// The header of the first bytes of a file (33 are enough; fewer are a
// damaged PNG, or no PNG).
PngHeader readPngHeader(const unsigned char* bytes, size_t size);
// The same for a file-system path; PictureUnreadable when it cannot be read.
PngHeader readPngHeaderOfFile(const std::string& path);
// Why a picture is refused, for a message: "is missing or cannot be read",
// "is not a PNG (a JPEG file)", "is damaged (...)", "is too large (30000 x
// 30000 pixels; ...)". "" for PictureOk.
std::string pictureRefusal(const PngHeader& header);
