// Every committed seed and regression case of every fuzz target, fed to the
// target's entry as libFuzzer feeds it: what once broke stays fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/fuzz/fuzz.h"

namespace fs = std::filesystem;

namespace {

// Found from the source tree, so the test finds corpus/ and regressions/ from any build folder.
const fs::path kFuzzDir = fs::path(TOLLAVINE_SOURCE_DIR) / "tests" / "fuzz";

// The regular files directly in a folder, sorted so inputs run in a fixed order; a missing folder
// gives an empty list and subfolders are skipped.
std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
        for (const auto& e : fs::directory_iterator(folder))
            if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Binary, so the bytes reach the target exactly as stored; an unreadable file gives "".
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Play targets and fast ones alike, since fuzzTargets appends fastFuzzTargets.
std::vector<std::string> targetNames() {
    std::vector<std::string> names;
    for (const FuzzTarget& t : fuzzTargets()) names.push_back(t.name);
    return names;
}

class FuzzReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzReplay, SeedsAndRegressionCasesRunClean) {
    const FuzzTarget* target = findFuzzTarget(GetParam());
    ASSERT_NE(target, nullptr);
    const std::vector<fs::path> seeds = filesIn(kFuzzDir / "corpus" / seedFolder(*target));
    // Only an expectation, so a target without seeds still runs its regression cases.
    EXPECT_FALSE(seeds.empty()) << "every target has seeds from the game's content";
    std::vector<fs::path> inputs = seeds;
    // A fast target meets its play target's regression cases too.
    for (const fs::path& f : filesIn(kFuzzDir / "regressions" / target->name)) inputs.push_back(f);
    // For "map_fast", whose seeds are "map", the inputs are corpus/map, regressions/map_fast and
    // then regressions/map; a target seeded from its own name skips this, so no folder runs twice.
    if (std::string(seedFolder(*target)) != target->name)
        for (const fs::path& f : filesIn(kFuzzDir / "regressions" / seedFolder(*target)))
            inputs.push_back(f);
    // A non-empty result is the broken rule, reported with the file that caused it.
    for (const fs::path& file : inputs)
        EXPECT_EQ(target->run(bytesOf(file)), "") << file.string();
}

// Each instance is named after its target, so a failure names the target that broke.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(targetNames()),
                         [](const auto& info) { return info.param; });

// A misspelt folder would otherwise be silently never replayed: a corpus folder must be some
// target's seed folder, a regressions folder some target's name.
TEST(FuzzFolders, EveryFolderNamesATarget) {
    for (const char* kind : {"corpus", "regressions"}) {
        if (!fs::is_directory(kFuzzDir / kind)) continue;
        for (const auto& e : fs::directory_iterator(kFuzzDir / kind))
            EXPECT_TRUE(std::any_of(fuzzTargets().begin(), fuzzTargets().end(),
                                    [&](const FuzzTarget& t) {
                                        return e.path().filename() == (std::string(kind) == "corpus"
                                                                           ? seedFolder(t)
                                                                           : t.name);
                                    }))
                << e.path().string();
    }
}

}  // namespace
