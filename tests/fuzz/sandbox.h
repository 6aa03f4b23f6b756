// The content folder the fuzz inputs are played in: the game's own text
// content copied, an empty file for each of its pictures and sounds (the
// fake platform only asks whether they exist), and an empty save folder.
// Made on first use, under /dev/shm where there is one (saves are synced),
// and removed when the process ends normally.
#pragma once

#include <string>

// The folder that holds "bin".
const std::string& sandboxRoot();
std::string sandboxBin();
// Starts an input afresh: every content file an earlier input replaced is
// put back, the save folder is emptied, and the fake platform is reset onto
// the sandbox.
void sandboxBegin();
// Puts `bytes` in place of the file at a game path ("bin/m/02.txt") until
// the next sandboxBegin.
void sandboxPut(const std::string& gamePath, const std::string& bytes);
