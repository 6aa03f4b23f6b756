// What the folder tests need from each system (tests/posix, tests/windows):
// its environment variables, and the one that names the player's data
// folder ($XDG_DATA_HOME, %APPDATA%).
#pragma once

#include <string>

// Sets (a value) or removes (nullptr) an environment variable.
void setVariable(const char* name, const char* value);
// The variable the player's data folder is read from.
extern const char* const kPlayerDataVariable;

// The landmarks of the game's content under root/bin.
void writeContentLandmarks(const std::string& root);
// The save folder the game picks for content at root, started from there.
std::string saveFolderFor(const std::string& root);

// One variable set for a test and put back as it was afterwards.
struct ScopedVariable {
    std::string name, old;
    bool had = false;
    ScopedVariable(const char* variable, const char* value);
    ~ScopedVariable();
};
