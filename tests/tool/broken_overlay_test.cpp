// `check --lang en`: the mistakes an author makes in a language's overlay,
// each made once in a copy of the game's own bin/.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support.h"
#include "tests/tool/run_tool.h"

namespace fs = std::filesystem;

namespace {

// Each case works on a temporary copy of this folder.
const std::string kBin = std::string(TOLLAVINE_SOURCE_DIR) + "/bin";

// Each mistake returns the line it concerns (from 1), or 0.
int scriptWithoutABase(const std::string& bin) {
    // An overlay script for event 5, which the base content does not have.
    writeTestFile(bin, "lang/en/e/5.txt", "0\nA scene no event has.\n\n\n\n");
    return 0;
}

int pictureOfAnotherSize(const std::string& bin) {
    // Overwrites the overlay's button with the window picture. By the expected message, that is
    // 924 x 212 against the base's 123 x 30.
    fs::copy_file(bin + "/pic/sys/window.png", bin + "/lang/en/pic/sys/winbtn01.png",
                  fs::copy_options::overwrite_existing);
    return 0;
}

int pictureThatDoesNotDecode(const std::string& bin) {
    // Text bytes in a .png file give two errors: one for the failed decode and one for the header.
    writeTestFile(bin, "lang/en/pic/sys/winbtn01.png", "not a PNG");
    return 0;
}

int scriptAPageShort(const std::string& bin) {
    std::vector<std::string> lines = readTestLines(bin, "lang/en/e/7.txt");
    // Dropping the last five lines removes one page. The expected message counts 2 pages against
    // 3.
    lines.resize(lines.size() - 5);
    writeTestLines(bin, "lang/en/e/7.txt", lines);
    return 0;
}

int lineTooWide(const std::string& bin) {
    std::vector<std::string> lines = readTestLines(bin, "lang/en/e/7.txt");
    lines[2] += " And so the turtle went on talking, on and on, long past the window's edge.";
    writeTestLines(bin, "lang/en/e/7.txt", lines);
    return 3;
}

int anotherPicture(const std::string& bin) {
    std::vector<std::string> lines = readTestLines(bin, "lang/en/e/4.txt");
    lines[5] = "0";  // page 1 shows picture 1 in Japanese
    writeTestLines(bin, "lang/en/e/4.txt", lines);
    return 6;
}

int scriptSavedAsUtf8(const std::string& bin) {
    std::vector<std::string> lines = readTestLines(bin, "lang/en/e/7.txt");
    // An editor's dash: in Shift-JIS its last byte starts a character that
    // the blank after it cannot end.
    lines[1] = "A great sea turtle came slowly towards her \xe2\x80\x94 an old one.";
    writeTestLines(bin, "lang/en/e/7.txt", lines);
    return 2;
}

struct BrokenCase {
    const char* name;
    int (*damage)(const std::string& bin);
    int status;
    // Lines of the output that start so, with BIN for the folder and {L}
    // for the line the mistake returned.
    std::vector<std::string> expected;
};

TEST(BrokenOverlay, CheckNamesEachMistakeInTheOverlayFile) {
    const BrokenCase cases[] = {
        {"a script the content does not have", scriptWithoutABase, 1,
         {"BIN/lang/en/e/5.txt: error: stands in for BIN/e/5.txt, which the content does not "
          "have: every file of a language's folder replaces one of the content's, so that the "
          "languages play the same"}},
        {"a picture of another size", pictureOfAnotherSize, 1,
         {"BIN/lang/en/pic/sys/winbtn01.png: error: picture is 924 x 212, but "
          "BIN/pic/sys/winbtn01.png is 123 x 30: the screens place it for that size",
          "1 error, 0 warnings"}},
        {"a picture that does not decode", pictureThatDoesNotDecode, 1,
         {"BIN/lang/en/pic/sys/winbtn01.png: error: image does not decode as PNG; the game "
          "shows BIN/pic/sys/winbtn01.png in its place",
          // and by its header, as every .png of the content is read
          "BIN/lang/en/pic/sys/winbtn01.png: error: image is not a PNG",
          "2 errors, 0 warnings"}},
        {"a script a page short", scriptAPageShort, 1,
         {"BIN/lang/en/e/7.txt: error: script has 2 pages, but BIN/e/7.txt has 3: a scene must "
          "have the same pages in every language",
          "1 error, 0 warnings"}},
        {"a line too wide for the window", lineTooWide, 0,
         {"BIN/lang/en/e/7.txt:{L}: warning: line is ", "0 errors, 1 warning"}},
        {"a page with another picture", anotherPicture, 0,
         {"BIN/lang/en/e/4.txt:{L}: warning: page 1 shows picture 0, but the same page of "
          "BIN/e/4.txt shows picture 1",
          "0 errors, 1 warning"}},
        {"a script saved as UTF-8", scriptSavedAsUtf8, 1,
         {"BIN/lang/en/e/7.txt:{L}: error: the file is saved as UTF-8"}},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder copy;
        const std::string bin = copy.path + "/bin";
        fs::copy(kBin, bin, fs::copy_options::recursive);
        // Every case runs with the copy's dat folder removed.
        fs::remove_all(bin + "/dat");
        const int line = c.damage(bin);
        const ToolRun run = runTool("check --lang en --bin " + bin);
        EXPECT_EQ(run.status, c.status) << run.out;
        for (const std::string& item : c.expected) {
            const std::string expected = withBinAndLine(item, bin, line);
            // Here every expected item must start a line of output.
            EXPECT_NE(("\n" + run.out).find("\n" + expected), std::string::npos)
                << expected << "\n" << run.out;
        }
    }
}

TEST(BrokenOverlay, ALanguageWithoutAFolderIsAnError) {
    const ToolRun run = runTool("check --lang fr --bin " + kBin);
    EXPECT_EQ(run.status, 1);
    // Compared exactly on the error stream, including the final newline.
    EXPECT_EQ(run.err, kBin + "/lang/fr: error: no such language folder\n");
}

TEST(BrokenOverlay, TheGamesOwnContentIsCleanInEveryLanguage) {
    for (const char* language : {"ja", "en"}) {
        const ToolRun run = runTool(std::string("check --lang ") + language + " --bin " + kBin);
        EXPECT_EQ(run.status, 0) << language << "\n" << run.out << run.err;
        // The whole output must be exactly the summary line, so any warning fails the test in
        // either language.
        EXPECT_EQ(run.out, "0 errors, 0 warnings\n") << language;
    }
}

}  // namespace
