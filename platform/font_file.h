// A font file's structure read without a font library: that it is a
// TrueType or OpenType face (or a collection of them) and that every table
// its directory names lies within the file. Catches the damage a copy can
// do (an empty file, one cut short, another file renamed) before the
// player meets a game without text.
#pragma once

#include <string>

// "" for a whole face, else why not, as the end of a sentence naming the
// file: "is empty", "is not a TrueType or OpenType font", "is cut short
// (its table 'glyf' ends past the file's end)".
std::string fontFileProblem(const std::string& bytes);
