// Shift-JIS, as Windows reads it (code page 932), the encoding of the
// game's text files: decoded by the game's own table, the same on every
// system, and cut by characters.
#pragma once

#include <cstddef>
#include <string>

// Shift-JIS text as Windows reads it (code page 932) to UTF-8. A byte
// sequence that does not decode becomes U+FFFD (or, for showing authors
// their files, the escape \xNN of its first byte) and decoding goes on with
// the next byte.
std::string cp932ToUtf8(const std::string& sjis, bool escapeBadBytes = false);

// Bytes of the first `maxChars` characters of a Shift-JIS string: a lead
// byte and its trail stay together, a lead byte without a trail counts as
// one character.
size_t sjisPrefixBytes(const std::string& sjis, size_t maxChars);
// Bytes of the first `maxChars` code points of a UTF-8 string.
size_t utf8PrefixBytes(const std::string& utf8, size_t maxChars);
