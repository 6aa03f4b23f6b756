// The two versions of the three save files that the kill test's writer
// alternates between, and how to tell them.
#pragma once

#include <string>

// Writes version 0 (A) or 1 (B) of option.dat, galary.dat and data.dat
// through the game's save functions. 0 when all three were written.
int writeSaveVersion(int version);
// The bytes of a file in a version: "option.dat", "galary.dat", "data.dat".
std::string saveVersionBytes(const std::string& file, int version);
