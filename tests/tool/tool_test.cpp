#include <gtest/gtest.h>

#include "tests/support.h"
#include "tests/tool/run_tool.h"

namespace {

struct ToolTest : ::testing::Test {
    TempFolder content;  // a bin folder deliberately not named bin
    void write(const std::string& relative, const std::string& bytes) {
        writeTestFile(content.path, relative, bytes);
    }
    ToolRun tool(const std::string& arguments) { return runTool(arguments + " --bin " + content.path); }
};

TEST_F(ToolTest, EventsPrintsEveryRowInRecordOrder) {
    write("e/events.txt", "# comment\n7,1,0,1,1,2.5,8,0.1,120,600,3,-1,0,-1,1,0,1\n");
    ToolRun run = tool("events");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines;
    std::string line;
    for (char c : run.out) {
        if (c == '\n') lines.push_back(line), line.clear();
        else line.push_back(c);
    }
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], "0 7 1 0 1 1 0 0 3 0 2.5 8 0.1 120 600 -1 0 -1 1 0 1");
    EXPECT_EQ(lines[1], "0 -1 0 0 0 0 0 0 0 0 0 8 0 0 0 -1 0 -1 0 0 0");
}

TEST_F(ToolTest, EventsWithoutATableFailsNamingTheFile) {
    ToolRun run = tool("events");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find(content.path + "/e/events.txt: error:"), std::string::npos) << run.err;
}

TEST_F(ToolTest, CheckFindsEventTableMistakes) {
    write("e/events.txt",
          "7,1,0,1,1,2.5,8,0,120,600,3,-1,0,-1,1,0,1\n"
          "7,1x,0\n"
          "3,1,0,0,0,0,0,0,0,0,0,9,0,0,0,40,0\n");
    ToolRun run = tool("check");
    EXPECT_EQ(run.status, 1);
    const std::string file = content.path + "/e/events.txt";
    for (const std::string& expected : {
             file + ":2: error: column 1 (active) '1x' is not a clean number",
             file + ":2: error: event 7 already has row 0 (line 1); this row is never found",
             file + ":3: error: floorTile 40 is outside 0..34",
             file + ":3: error: linkedEvent 9 has no row",
             content.path + "/pic/map/100.png: error: image is missing",
             content.path + "/sound/bgm/title.ogg: error: sound is missing",
         })
        EXPECT_NE(run.out.find(expected + "\n"), std::string::npos) << expected;
    EXPECT_NE(run.out.find(" errors, "), std::string::npos);
}

TEST_F(ToolTest, SimRejectsABadRecordingNamingTheLine) {
    write("rec.txt", "10 z\n# comment\n5 up+jump\n");
    ToolRun run = tool("sim --input " + content.path + "/rec.txt");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(content.path + "/rec.txt:3: error: unknown key 'jump'"), std::string::npos)
        << run.err;
    write("rec.txt", "3 z 10;20\n");
    run = tool("sim --input " + content.path + "/rec.txt");
    EXPECT_NE(run.err.find("rec.txt:1: error: mouse '10;20'"), std::string::npos) << run.err;
}

TEST_F(ToolTest, SimIsDeterministicAndLeavesNoSaves) {
    write("e/events.txt", "0,1,0,0,1\n");
    write("rec.txt", "30 -\n1 down\n1 z\n40 -\n");
    const std::string args = "sim --trace --seed 7 --input " + content.path + "/rec.txt";
    ToolRun first = tool(args);
    ToolRun second = tool(args);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(first.out.compare(0, 6, "frame "), 0);
    // 72 frames of recording: a header and 72 lines.
    EXPECT_EQ(std::count(first.out.begin(), first.out.end(), '\n'), 73);
    bool exists = true;
    readTestFile(content.path, "dat/option.dat", &exists);
    EXPECT_FALSE(exists);
}

}  // namespace
