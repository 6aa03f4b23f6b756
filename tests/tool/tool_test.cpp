/*
 * Runs the command-line tool as a child process and checks its exit status, standard output and
 * error text. Most tests use a fresh temporary content folder, written with only the files each
 * test needs before it calls tool. The tests cover the event table dump, the content check,
 * parsing of recordings and screenshots in sim, the help text, how paths appear in messages, and
 * that sim repeats itself and writes no saves.
 */
#include <gtest/gtest.h>

#include "tests/support.h"
#include "tests/tool/run_tool.h"

namespace {

struct ToolTest : ::testing::Test {
    TempFolder content;  // a bin folder deliberately not named bin
    void write(const std::string& relative, const std::string& bytes) {
        writeTestFile(content.path, relative, bytes);
    }
    // --bin is added after the caller's arguments and always names the folder by its absolute
    // path; ToolPaths covers relative paths.
    ToolRun tool(const std::string& arguments) { return runTool(arguments + " --bin " + content.path); }
};

TEST_F(ToolTest, EventsPrintsEveryRowInRecordOrder) {
    // One data row is written, yet 20 lines are expected: the second line is the fixed shape of a
    // row the file never gives, so the dump prints a set number of rows.
    write("e/events.txt", "# comment\n7,1,0,1,1,2.5,8,0.1,120,600,3,-1,0,-1,1,0,1\n");
    ToolRun run = tool("events");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines;
    std::string line;
    // Lines are split on '\n' by hand; text after the last newline is dropped, so the count relies
    // on every printed line ending in one.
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
    // The error must begin with the full path of the missing table, so the user sees which file
    // was looked for.
    EXPECT_NE(run.err.find(content.path + "/e/events.txt: error:"), std::string::npos) << run.err;
}

TEST_F(ToolTest, CheckFindsEventTableMistakes) {
    write("e/events.txt",
          "7,1,0,1,1,2.5,8,0,120,600,3,-1,0,-1,1,0,1\n"
          "7,1x,0\n"
          "3,1,0,0,0,0,0,0,0,0,0,9,0,0,0,40,0\n");
    ToolRun run = tool("check");
    // Status 1 means problems were found in the content, unlike status 2, which the later tests
    // expect for bad usage.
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
    std::string huge;  // ten counts of 10^18 - 1 add up past 2^63 - 1
    for (int i = 0; i < 10; ++i) huge += "999999999999999999 -\n";
    const struct { std::string recording, err; } cases[] = {
        {"10 z\n# comment\n5 up+jump\n", "rec.txt:3: error: unknown key 'jump'"},
        {"3 z 10;20\n", "rec.txt:1: error: mouse '10;20'"},
        {"x -\n", "rec.txt:1: error: frame count 'x'"},
        {huge, "rec.txt:10: error: the frame counts add up to more than 9223372036854775807 frames"},
    };
    for (const auto& c : cases) {
        write("rec.txt", c.recording);
        ToolRun run = tool("sim --input " + content.path + "/rec.txt");
        EXPECT_EQ(run.status, 1) << c.err;
        // The error names the recording by the path given to --input, followed by the line number.
        EXPECT_NE(run.err.find(content.path + "/" + c.err), std::string::npos) << run.err;
    }
}

TEST_F(ToolTest, SimShotOfAFrameTheRunNeverReachesIsAnError) {
    write("e/events.txt", "0,1,0,0,1\n");
    const std::string shot = content.path + "/shot.png";
    // Past the frames asked for: refused before the run.
    ToolRun past = tool("sim --frames 5 --shot 6:" + shot);
    // A shot past --frames is rejected with status 2 before any frame runs.
    EXPECT_EQ(past.status, 2);
    EXPECT_NE(past.err.find("--shot 6:" + shot + " is past the run's end: it has 5 frames"),
              std::string::npos)
        << past.err;
    // The game ends early (Escape in frame 2): the shots before the end are
    // written, the later one is an error.
    write("rec.txt", "1 -\n1 esc\n");
    ToolRun early = tool("sim --input " + content.path + "/rec.txt --frames 50 --shot 1:" + shot +
                         " --shot 40:" + content.path + "/late.png");
    // Status 1 because one requested screenshot could not be written, although the run itself
    // finished.
    EXPECT_EQ(early.status, 1);
    EXPECT_NE(early.err.find(content.path +
                             "/late.png: error: no screenshot: the game ended after frame 2, before frame 40"),
              std::string::npos)
        << early.err;
    // readTestFile sets the flag to say whether the file exists, so shot.png from frame 1 must
    // exist and late.png must not.
    bool written = false;
    readTestFile(content.path, "shot.png", &written);
    EXPECT_TRUE(written);
    readTestFile(content.path, "late.png", &written);
    EXPECT_FALSE(written);
}

TEST(ToolHelp, EveryCommandHasItsHelpAndHelpListsThemAll) {
    ToolRun all = runTool("help");
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(runTool("--help").out, all.out);
    EXPECT_EQ(runTool("-h").out, all.out);
    for (const char* option : {"--bin DIR", "--help", "--version", "Exit codes"})
        EXPECT_NE(all.out.find(option), std::string::npos) << option;
    for (const std::string command : {"check", "map", "events", "script", "link", "sim", "bench"}) {
        ToolRun own = runTool(command + " --help");
        EXPECT_EQ(own.status, 0) << command;
        EXPECT_EQ(own.err, "") << command;
        const std::string prefix = "usage: tollavine-tool " + command + " ";
        ASSERT_EQ(own.out.compare(0, prefix.size(), prefix), 0) << own.out;
        // The top-level help holds every command's own, options and all.
        EXPECT_NE(all.out.find(own.out.substr(7)), std::string::npos) << command;
        EXPECT_EQ(runTool("help " + command).out, own.out) << command;
        // -h wins over the other options, even a --bin naming a folder that does not exist.
        EXPECT_EQ(runTool(command + " -h --bin /nonexistent").out, own.out) << command;
    }
    for (const char* option : {"--done", "--seed", "--png", "--scale"})
        EXPECT_NE(runTool("map --help").out.find(option), std::string::npos) << option;
    for (const char* option : {"--input", "--frames", "--seed", "--dat", "--trace", "--shot",
                               "--trace-world", "--trace-random", "--random"})
        EXPECT_NE(runTool("sim --help").out.find(option), std::string::npos) << option;
    for (const char* option :
         {"--frames", "--scene", "--skip-repeats", "--title-wait", "--window", "--size", "--fullscreen"})
        EXPECT_NE(runTool("bench --help").out.find(option), std::string::npos) << option;

    // With no command, the full help goes to stderr instead of stdout, and the status is 2.
    ToolRun none = runTool("");
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, all.out);
    EXPECT_EQ(runTool("help nope").status, 2);
    ToolRun unknown = runTool("nope");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unknown command 'nope'"), std::string::npos);
}

TEST(ToolPaths, MessagesNameTheFolderAsTheUserGaveIt) {
    TempFolder here;
    writeTestFile(here.path, "content/m/mapping.txt", "2,4,7\n");
    const struct { const char* args; std::string err; } cases[] = {
        {"map 99 --bin content", "content/m/99.txt: error: no such map file"},
        {"events --bin content/", "content/e/events.txt: error: cannot open the event table"},
        {"script 3 0 --bin ./content", "./content/e/3.txt: error: no such script"},
        {"link 1 0 3 --bin content", "content/m/mapping.txt: error: field 3 does not exist"},
        {"check --bin missing", "missing: error: not a folder"},
    };
    for (const auto& c : cases) {
        ToolRun run = runToolIn(here.path, c.args);
        EXPECT_EQ(run.status, 1) << c.args;
        // Prefixing both strings with "\n" means the expected message must begin a line of stderr.
        EXPECT_NE(("\n" + run.err).find("\n" + c.err), std::string::npos) << c.args << "\n" << run.err;
    }
}

TEST_F(ToolTest, SimIsDeterministicAndLeavesNoSaves) {
    write("e/events.txt", "0,1,0,0,1\n");
    // 30 + 1 + 1 + 40 = 72 frames of recording.
    write("rec.txt", "30 -\n1 down\n1 z\n40 -\n");
    const std::string args = "sim --trace --seed 7 --input " + content.path + "/rec.txt";
    // The same seed and recording are run twice; the traces must match exactly.
    ToolRun first = tool(args);
    ToolRun second = tool(args);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(first.out.compare(0, 6, "frame "), 0);
    // 72 frames of recording: a header and 72 lines.
    EXPECT_EQ(std::count(first.out.begin(), first.out.end(), '\n'), 73);
    // The flag starts true, so the check fails unless readTestFile reports the file as absent.
    bool exists = true;
    readTestFile(content.path, "dat/option.dat", &exists);
    EXPECT_FALSE(exists);
}

}  // namespace
