// The fuzz targets: one entry for each kind of input the game or the
// companion tool reads. libFuzzer drives an entry in the fuzz build
// (-DTOLLAVINE_FUZZ=ON, tools/fuzz.sh); the normal test suite feeds the same
// entry every committed seed (corpus/<name>/) and every input that ever
// broke it (regressions/<name>/). Everything runs on the fake platform in
// a sandbox content folder (sandbox.h).
#pragma once

#include <string>
#include <vector>

struct FuzzTarget {
    const char* name;  // also the folder of its seeds and regression cases
    const char* what;
    // Plays the input; "" when every frame left the game sane, else the
    // broken rule.
    std::string (*run)(const std::string& input);
    // The folder of its seeds under corpus/ (a fast target shares its play
    // target's); nullptr: `name`.
    const char* seeds = nullptr;
};

// Every target: those that play frames after loading the input
// (targets.cpp), then the fast ones that only parse and check it
// (parse_targets.cpp).
const std::vector<FuzzTarget>& fuzzTargets();
const std::vector<FuzzTarget>& fastFuzzTargets();
// The folder of the target's seeds under corpus/.
inline const char* seedFolder(const FuzzTarget& t) { return t.seeds ? t.seeds : t.name; }
const FuzzTarget* findFuzzTarget(const std::string& name);
