// The game's own code page 932 table against the C library's converter,
// where the system has one: every single byte and every lead and trail pair
// decodes alike, but for the bytes the game marks as bad on purpose.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <string>

#include "platform/sjis.h"

namespace {

// What iconv makes of exactly these bytes; "" when it refuses any of them.
std::string iconvDecode(iconv_t cd, const std::string& bytes) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char buffer[32];
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    if (iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) return "";
    return std::string(buffer, static_cast<size_t>(out - buffer));
}

// Single bytes that some tables give private-use characters and the game
// counts as bad: no player reads them.
bool refusedOnPurpose(const std::string& bytes) {
    const unsigned b = static_cast<unsigned char>(bytes[0]);
    return bytes.size() == 1 && (b == 0x80 || b == 0xA0 || b >= 0xFD);
}

TEST(Cp932Table, AgreesWithTheCLibrary) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no CP932 converter in this C library";
    const std::string bad = "\xEF\xBF\xBD";
    int decoded = 0;
    std::string differences;
    auto compare = [&](const std::string& bytes) {
        const std::string mine = cp932ToUtf8(bytes), theirs = iconvDecode(cd, bytes);
        const bool mineBad = mine.find(bad) != std::string::npos;
        if (!mineBad) ++decoded;
        if (mineBad ? (!theirs.empty() && !refusedOnPurpose(bytes)) : mine != theirs) {
            char hex[16];
            std::snprintf(hex, sizeof hex, " %02X%02X", static_cast<unsigned char>(bytes[0]),
                          bytes.size() > 1 ? static_cast<unsigned char>(bytes[1]) : 0);
            differences += hex;
        }
    };
    for (int lead = 0; lead < 256; ++lead) {
        compare(std::string(1, static_cast<char>(lead)));
        for (int trail = 0x40; trail <= 0xFC; ++trail)
            compare(std::string{static_cast<char>(lead), static_cast<char>(trail)});
    }
    iconv_close(cd);
    EXPECT_GT(decoded, 30000);  // most of the 256 x 189 pairs tried decode
    EXPECT_EQ(differences, "");
}

}  // namespace
