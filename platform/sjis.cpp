#include "platform/sjis.h"

#include <cstdint>
#include <cstdio>

namespace {

// Lead bytes 0x81-0x9F then 0xE0-0xFC, a row of trail bytes 0x40-0xFC each.
const uint16_t kDoubleBytes[] = {
#include "platform/cp932_table.inc"
};
constexpr int kTrailFirst = 0x40, kTrailLast = 0xFC;
constexpr int kTrails = kTrailLast - kTrailFirst + 1;
static_assert(sizeof kDoubleBytes / sizeof kDoubleBytes[0] == 60 * kTrails,
              "the table holds every lead and trail byte");

bool isLead(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The character of a lead and trail byte; 0 when the pair is none.
unsigned doubleByte(unsigned lead, unsigned trail) {
    if (trail < kTrailFirst || trail > kTrailLast) return 0;
    const unsigned row = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
    return kDoubleBytes[row * kTrails + (trail - kTrailFirst)];
}

void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

// Single bytes: ASCII as it is (0x5C a backslash, 0x7E a tilde, as the
// text was typed on Windows), 0xA1-0xDF the half-width katakana. 0x80, 0xA0
// and 0xFD-0xFF, which some tables map to private-use characters, stand for
// nothing a player could read and count as bad bytes.
std::string cp932ToUtf8(const std::string& sjis, bool escapeBadBytes) {
    std::string out;
    out.reserve(sjis.size() * 3 / 2);
    const size_t n = sjis.size();
    for (size_t i = 0; i < n;) {
        const unsigned b = static_cast<unsigned char>(sjis[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        if (b >= 0xA1 && b <= 0xDF) {
            appendUtf8(out, 0xFF61 + (b - 0xA1));
            ++i;
            continue;
        }
        if (isLead(b) && i + 1 < n) {
            const unsigned cp = doubleByte(b, static_cast<unsigned char>(sjis[i + 1]));
            if (cp != 0) {
                appendUtf8(out, cp);
                i += 2;
                continue;
            }
        }
        // A byte that starts no character, or a lead byte cut off at the
        // end: marked, and decoding goes on with the next byte.
        if (escapeBadBytes) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", b);
            out += escape;
        } else {
            out += "\xEF\xBF\xBD";  // U+FFFD
        }
        ++i;
    }
    return out;
}

size_t sjisPrefixBytes(const std::string& sjis, size_t maxChars) {
    size_t i = 0;
    for (size_t n = 0; n < maxChars && i < sjis.size(); ++n) {
        const unsigned char b = static_cast<unsigned char>(sjis[i]);
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        i += lead && i + 1 < sjis.size() ? 2 : 1;
    }
    return i;
}

size_t utf8PrefixBytes(const std::string& utf8, size_t maxChars) {
    size_t i = 0;
    for (size_t n = 0; n < maxChars && i < utf8.size(); ++n) {
        ++i;
        while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}
