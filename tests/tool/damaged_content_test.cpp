// Missing or damaged content: for every kind of content file, missing or
// cut to 0 bytes, a headless run from the title through a new game, its
// opening scene and into play (a stroke, the pause menu, a save) goes on as
// the game defines for a missing file: drawn as nothing, silent, read as
// zeros. Never a crash, a hang or a sanitizer report.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support.h"
#include "tests/tool/run_tool.h"

namespace fs = std::filesystem;

namespace {

struct Damage {
    const char* name;  // test name
    const char* file;  // under bin/
    bool missing;      // else cut to 0 bytes
};

const Damage kDamages[] = {
    {"catalogue_image_missing", "pic/sys/back.png", true},
    {"catalogue_image_empty", "pic/sys/back.png", false},
    {"scene_picture_missing", "pic/e/00/0.png", true},
    {"scene_picture_empty", "pic/e/00/0.png", false},
    {"sound_missing", "sound/se/bub1.ogg", true},
    {"sound_empty", "sound/se/bub1.ogg", false},
    {"music_missing", "sound/bgm/title.ogg", true},
    {"music_empty", "sound/bgm/title.ogg", false},
    {"font_missing", "font/ipag.ttf", true},
    {"font_empty", "font/ipag.ttf", false},
    {"map_missing", "m/01.txt", true},
    {"map_empty", "m/01.txt", false},
    {"map_links_missing", "m/mapping.txt", true},
    {"map_links_empty", "m/mapping.txt", false},
    {"event_table_missing", "e/events.txt", true},
    {"event_table_empty", "e/events.txt", false},
    {"script_missing", "e/0.txt", true},
    {"script_empty", "e/0.txt", false},
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// From the title: a new game, a page of its opening, the opening skipped,
// a stroke in the water, the pause menu's save, back to the water.
const char kRun[] =
    "3 -\n1 z\n3 -\n1 z\n2 -\n1 a\n40 -\n1 z\n30 up\n40 -\n"
    "1 x\n2 -\n1 z\n2 -\n1 z\n2 -\n1 x\n20 -\n";

// The game's bin again, every file a link to the real one but `damage`;
// the saves start empty.
void mirrorBin(const fs::path& real, const fs::path& copy, const Damage& damage) {
    fs::create_directories(copy / "dat");
    for (auto it = fs::recursive_directory_iterator(real); it != fs::end(it); ++it) {
        const fs::path relative = fs::relative(it->path(), real);
        if (relative.begin()->string() == "dat") {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_directory()) {
            fs::create_directories(copy / relative);
        } else if (relative == damage.file) {
            if (!damage.missing) writeTestFile(copy.string(), relative.string(), "");
        } else {
            fs::create_symlink(it->path(), copy / relative);
        }
    }
}

class DamagedContent : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedContent, TheGameGoesOnIntoPlay) {
    const Damage& damage = GetParam();
    const fs::path real = fs::path(TOLLAVINE_SOURCE_DIR) / "bin";
    ASSERT_TRUE(fs::is_regular_file(real / damage.file)) << damage.file << " is not in the content";
    TempFolder root;
    const fs::path bin = fs::path(root.path) / "bin";
    mirrorBin(real, bin, damage);
    ASSERT_EQ(fs::exists(bin / damage.file), !damage.missing);
    writeTestFile(root.path, "run.txt", kRun);
    const fs::path dat = fs::path(root.path) / "saves";
    fs::create_directories(dat);

    const ToolRun run = runTool("sim --bin " + bin.string() + " --dat " + dat.string() +
                                " --input " + root.path + "/run.txt --trace");
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* report : {"runtime error", "Sanitizer", "Segmentation", "Abort"})
        EXPECT_EQ(run.err.find(report), std::string::npos) << run.err;
    bool sawScene = false, sawPlay = false, sawPause = false;
    for (const TraceLine& t : parseTrace(run.out)) {
        sawScene |= t.scene == 9;
        sawPlay |= t.scene == 7;
        sawPause |= t.scene == 7 && t.paused == 1;
    }
    EXPECT_TRUE(sawScene) << "the opening scene";
    EXPECT_TRUE(sawPlay) << "play after it";
    EXPECT_TRUE(sawPause) << "the pause menu";
    EXPECT_EQ(readTestFile(dat.string(), "data.dat").size(), 136u) << "the game was saved";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DamagedContent, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
