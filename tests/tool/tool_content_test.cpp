#include <gtest/gtest.h>

#include <sstream>

#include "tests/map_text.h"
#include "tests/support.h"
#include "tests/tool/run_tool.h"

namespace {

// A small closed map: a room with an air pocket, an exit and one object.
const char* const kRoom[] = {
    "■■■■■■■■",
    "■┌────┐■",
    "■│□□□□│■",
    "■│　　　　│■",
    "■│　７　→│■",
    "■│　　　　│■",
    "■└────┘■",
    "■■■■■■■■",
};

struct ToolContentTest : ::testing::Test {
    TempFolder bin;
    void write(const std::string& relative, const std::string& bytes) {
        writeTestFile(bin.path, relative, bytes);
    }
    void writeMap(const std::string& name, const std::vector<std::string>& rows) {
        std::string text;
        for (const std::string& r : rows) text += sjis(r) + "\r\n";
        write("m/" + name, text);
    }
    ToolRun tool(const std::string& arguments) { return runTool(arguments + " --bin " + bin.path); }
    void SetUp() override {
        write("e/events.txt", "7,1,0,1,1,2.5,8,0,120,600,4,-1,0,-1,1,12,1\n");
        writeMap("01.txt", std::vector<std::string>(std::begin(kRoom), std::end(kRoom)));
    }
};

TEST_F(ToolContentTest, MapPrintsGridObjectsAndExits) {
    ToolRun run = tool("map 1 --seed 3");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 102u);
    // The top of the room turned into the corners and edges of an air pocket,
    // surface cells under it.
    EXPECT_EQ(lines[1].substr(0, 24), "33 12 22 22 22 22 8 33 3");
    EXPECT_EQ(lines[3].substr(0, 22), "33 20 5 6 5 6 17 33 33");
    std::istringstream row4(lines[4]);
    std::vector<int> cells;
    int v;
    while (row4 >> v) cells.push_back(v);
    ASSERT_EQ(cells.size(), 100u);
    EXPECT_EQ(cells[3], 12);  // the object's floor tile
    EXPECT_EQ(cells[5], 0);   // the arrow's cell
    EXPECT_EQ(cells[99], 33);
    EXPECT_EQ(lines[100], "event 0 7 700 900");
    EXPECT_EQ(lines[101], "exit 0 1100 900 4");
    // Same seed, same random open cells; done events stay off the map.
    EXPECT_EQ(tool("map 1 --seed 3").out, run.out);
    ToolRun done = tool("map 1 --seed 3 --done 7");
    EXPECT_EQ(linesOf(done.out).size(), 101u) << "event 7 is done: no event line";
    // With event 13 done, map 1 is read from 11.txt, which this folder lacks.
    EXPECT_EQ(tool("map 1 --done 13").status, 1);
}

TEST_F(ToolContentTest, MapPngIsTheDrawnPartAtTheScaleGiven) {
    TempFolder out;
    // IHDR: width and height, big-endian, at bytes 16 and 20. The room's
    // text is 8 lines of 8 cells.
    const struct { const char* scale; std::string size; } cases[] = {
        {"", std::string("\0\0\0\xc8\0\0\0\xc8", 8)},               // 25 pixels a cell
        {" --scale 10", std::string("\0\0\0\x50\0\0\0\x50", 8)},
        {" --scale 200", std::string("\0\0\x06\x40\0\0\x06\x40", 8)},
    };
    for (const auto& c : cases) {
        ToolRun run = tool("map 1 --png " + out.path + "/map.png" + c.scale);
        ASSERT_EQ(run.status, 0) << c.scale << run.err;
        EXPECT_TRUE(run.out.empty());
        const std::string png = readTestFile(out.path, "map.png");
        ASSERT_GT(png.size(), 24u);
        EXPECT_EQ(png.substr(1, 3), "PNG");
        EXPECT_EQ(png.substr(16, 8), c.size) << c.scale;
    }
    EXPECT_EQ(tool("map 1 --png " + out.path + "/map.png --scale 3").status, 2);
}

TEST_F(ToolContentTest, MapRejectsBadArgumentsAndMissingFiles) {
    EXPECT_EQ(tool("map").status, 2);
    EXPECT_EQ(tool("map 1 --done 20").status, 2);
    EXPECT_EQ(tool("map x").status, 2);
    // A missing map: what the game enters (all rock, nothing on it), and
    // why on standard error.
    ToolRun missing = tool("map 4");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find(bin.path + "/m/04.txt: error: no such map file"), std::string::npos)
        << missing.err;
    const std::vector<std::string> lines = linesOf(missing.out);
    ASSERT_EQ(lines.size(), 100u);
    EXPECT_EQ(lines[99].substr(0, 6), "33 33 ");
    EXPECT_EQ(tool("map 4 --png " + bin.path + "/4.png").status, 1);
    bool written = true;
    readTestFile(bin.path, "4.png", &written);
    EXPECT_FALSE(written);
}

TEST_F(ToolContentTest, LinkReadsFieldsLikeTheGame) {
    write("m/mapping.txt", " 12 ,x5,4,,6\n\n2,5,3\n");
    // What the game reads is printed in every case; a field the file does
    // not hold is also said on standard error, with exit code 1.
    const std::string file = bin.path + "/m/mapping.txt";
    const struct { const char* args; const char* out; int status; std::string err; } cases[] = {
        {"link 1 0 0", "12\n", 0, ""},
        {"link 1 0 1", "0\n", 0, ""},
        {"link 1 0 2", "4\n", 0, ""},
        {"link 1 1 0", "0\n", 0, ""},
        {"link 1 1 1", "6\n", 0, ""},
        {"link 3 0 1", "5\n", 0, ""},
        {"link 1 1 2", "0\n", 1, file + ":1: error: exit 1 has no field 2: the line has 5 fields"},
        {"link 2 0 0", "0\n", 1, file + ":2: error: the line is empty: map 2 has no links"},
        {"link 9 0 0", "0\n", 1, file + ": error: no line 9 (the file has 3): map 9 has no links"},
        {"link 0 0 0", "0\n", 1, file + ": error: no line 0 (the file has 3)"},
        {"link 1 0 3", "0\n", 1, file + ": error: field 3 does not exist"},
        {"link 1 -1 0", "0\n", 1, file + ":1: error: exit -1 has no field 0"},
    };
    for (const auto& c : cases) {
        ToolRun run = tool(c.args);
        EXPECT_EQ(run.status, c.status) << c.args;
        EXPECT_EQ(run.out, c.out) << c.args;
        if (c.err.empty()) EXPECT_EQ(run.err, "") << c.args;
        else EXPECT_EQ(run.err.compare(0, c.err.size(), c.err), 0) << c.args << "\n" << run.err;
    }
    TempFolder empty;
    ToolRun none = runTool("link 1 0 0 --bin " + empty.path);
    EXPECT_EQ(none.out, "1\n");  // no file: the game reads 1
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find(empty.path + "/m/mapping.txt: error: cannot open"), std::string::npos)
        << none.err;
}

TEST_F(ToolContentTest, ScriptPrintsAPageInUtf8) {
    write("e/7.txt", "3\n\x82\xa0\x82\xa2\nplain\n\xff\n\n 1\nnext\n\n\n\n");
    ToolRun run = tool("script 7 0");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "picture 3\nlast 1\npage 0\nあい\nplain\n\\xFF\n\n");
    EXPECT_EQ(tool("script 7 -1").status, 2);
}

TEST_F(ToolContentTest, ScriptPagesThatDoNotExistAreSaid) {
    // Two pages; the block after the line " 3" is never reached.
    write("e/7.txt", "0\na\n\n\n\n1\nb\n\n\n\n 3\nc\n\n\n\n");
    write("e/8.txt", "");
    const std::string e = bin.path + "/e/";
    const struct { const char* args; const char* out; int status; std::string err; } cases[] = {
        {"script 7 1", "picture 1\nlast 1\npage 1\nb\n\n\n\n", 0, ""},
        {"script 7 2", "picture 3\nlast 1\npage 2\nc\n\n\n\n", 1,
         e + "7.txt: error: page 2 does not exist: the script has 2 pages (0..1)\n"},
        {"script 7 9", "picture 0\nlast 1\npage 9\n\n\n\n\n", 1,
         e + "7.txt: error: page 9 does not exist: the script has 2 pages (0..1)\n"},
        {"script 8 0", "picture 0\nlast 1\npage 0\n\n\n\n\n", 1,
         e + "8.txt: error: the script is empty: the game shows one empty last page\n"},
        {"script 99 0", "picture 0\nlast 1\npage 0\n\n\n\n\n", 1,
         e + "99.txt: error: no such script: the game shows one empty last page\n"},
    };
    for (const auto& c : cases) {
        ToolRun run = tool(c.args);
        EXPECT_EQ(run.status, c.status) << c.args;
        EXPECT_EQ(run.out, c.out) << c.args;
        EXPECT_EQ(run.err, c.err) << c.args;
    }
}

TEST_F(ToolContentTest, CheckFindsMapMistakes) {
    std::vector<std::string> leaky(std::begin(kRoom), std::end(kRoom));
    leaky[0] = "■■■　■■■■";  // a hole in the roof, on the grid's top row
    leaky[4] = "■│　?　→→■";   // "?" stands for an unknown pair
    writeMap("02.txt", leaky);
    std::string text = readTestFile(bin.path, "m/02.txt");
    const size_t mark = text.find('?');
    text.replace(mark, 1, "\x82\xA0");  // "あ": not a map character
    write("m/02.txt", text);
    write("m/mapping.txt", "2,10,10\n");  // map 1's exit lands in rock at cell (12, 11)
    ToolRun run = tool("check");
    EXPECT_EQ(run.status, 1);
    const std::string m1 = bin.path + "/m/01.txt", m2 = bin.path + "/m/02.txt";
    for (const std::string& expected : {
             m1 + ":5: error: exit 0 lands the swimmer in rock at cell (12, 11) of " + m2,
             m1 + ":7: error: the new-game point lands the swimmer in rock at cell (14, 6) of " + m1,
             m2 + ":5: warning: an unknown character in column 3 becomes an anchor of event 0",
             m2 + ":5: error: exit 0 at cell (5, 4) has no triple on line 2 of " + bin.path +
                 "/m/mapping.txt",
             m2 + ":1: error: open water reaches the edge of the grid at cell (3, 0)",
         })
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
}

}  // namespace
