// `sim --trace-world`, `--trace-random` and `--random` on a small room: the
// world trace says where the game draws its objects and bubbles, a recorded
// trace of the draws replays the same world, and a bad file of draws is
// named by line.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/map_text.h"
#include "tests/support.h"
#include "tests/tool/run_tool.h"

namespace {

// A closed room of open water around the new game's point (column 14, row
// 6): a wanderer (event 2) above the swimmer, a chaser (event 8) below and
// to the right, a little past its sight.
const char* const kRoom[] = {
    "■■■■■■■■■■■■■■■■■■■■",
    "■　　　　　　　　　　　　　　　　　　■",
    "■　　　　　　　　　　　　　　　　　　■",
    "■　　　　　　　　　　　　　　　　　　■",
    "■　　　　　　　　　　　　　　　　　　■",
    "■　　　　　　　　　　　　　　２　　　■",
    "■　　　　　　　　　　　　　　　　　　■",
    "■　　　　　　　　　　　　　　　　　　■",
    "■　　　　　　　　　　　　　　　８　　■",
    "■　　　　　　　　　　　　　　　　　　■",
    "■　　　　　　　　　　　　　　　　　　■",
    "■■■■■■■■■■■■■■■■■■■■",
};

// Events 0 (the opening scene), 2 (wanders, speed 3) and 8 (chases within
// 450, speed 2); neither object does anything when touched.
const char* const kEvents =
    "0,1,0,0,1,0,2,0,0,0,4,-1,0,-1,1,0,1\n"
    "2,1,0,0,0,3,2,0,60,0,2,-1,0,-1,0,0,0\n"
    "8,1,0,0,0,2,2,0,60,450,3,-1,0,-1,0,0,0\n";

// New game, the opening scene paged through, then play: strokes to the
// right wake the chaser.
std::string recording() {
    std::string r = "2 -\n1 z\n";
    for (int i = 0; i < 5; ++i) r += "1 -\n1 z\n";
    r += "60 -\n1 right\n";
    for (int i = 0; i < 12; ++i) r += "1 z\n30 -\n";
    return r + "60 -\n";
}

// Every picture the room needs is one flat colour, so that a pixel says what
// was drawn there.
struct Colour {
    Uint8 r, g, b;
};
const Colour kWandererColour{0, 255, 0};
const Colour kChaserColour{255, 0, 255};
const Colour kBubbleColour{255, 0, 0};

void writePicture(const std::string& file, int size, Colour c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, 255));
    EXPECT_EQ(IMG_SavePNG(s, file.c_str()), 0) << file;
    SDL_FreeSurface(s);
}

// A world trace read by its header's names.
struct WorldTrace {
    std::map<std::string, size_t> column;
    std::vector<std::vector<std::string>> lines;
    long long at(size_t line, const std::string& name) const {
        const auto c = column.find(name);
        EXPECT_NE(c, column.end()) << name;
        return c == column.end() ? 0 : std::atoll(lines[line][c->second].c_str());
    }
    // The line of frame `frame` (lines count frames from 1).
    size_t lineOf(long long frame) const { return static_cast<size_t>(frame - 1); }
};

std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

WorldTrace readWorldTrace(const std::string& text) {
    WorldTrace t;
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> names = wordsOf(line);
    for (size_t i = 0; i < names.size(); ++i) t.column[names[i]] = i;
    while (std::getline(in, line)) {
        t.lines.push_back(wordsOf(line));
        EXPECT_EQ(t.lines.back().size(), names.size()) << line;
    }
    return t;
}

struct Shot {
    SDL_Surface* pixels = nullptr;
    explicit Shot(const std::string& file) {
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Shot() { SDL_FreeSurface(pixels); }
    Colour at(int x, int y) const {
        const Uint8* p = static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch + 3 * x;
        return {p[0], p[1], p[2]};
    }
};

// The colours as they reach the screen: the sprites drawn plain, the
// bubbles at alpha 120 over black, all under the play scene's blue wash.
bool isWanderer(Colour c) { return c.g > 150 && c.r < 60; }
bool isChaser(Colour c) { return c.r > 150 && c.b > 150 && c.g < 60; }
bool isBubble(Colour c) { return c.r > 60 && c.r < 150 && c.g < 40 && c.b < 60; }

struct Box {
    int x1, y1, x2, y2;  // inclusive
    bool holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    bool meets(const Box& o) const { return x1 <= o.x2 && o.x1 <= x2 && y1 <= o.y2 && o.y1 <= y2; }
};

struct WorldTraceTest : ::testing::Test {
    TempFolder bin;
    TempFolder out;
    void SetUp() override {
        std::string map;
        for (const char* row : kRoom) map += sjis(row) + "\r\n";
        writeTestFile(bin.path, "m/01.txt", map);
        writeTestFile(bin.path, "e/events.txt", kEvents);
        writeTestFile(out.path, "rec.txt", recording());
        std::filesystem::create_directories(bin.path + "/pic/sys");
        std::filesystem::create_directories(bin.path + "/pic/e/sd");
        writePicture(bin.path + "/pic/sys/awa.png", 16, kBubbleColour);
        for (const char* stem : {"020", "021", "022"})
            writePicture(bin.path + "/pic/e/sd/" + stem + ".png", 40, kWandererColour);
        for (const char* stem : {"080", "081", "082", "083", "080re", "081re", "082re", "083re"})
            writePicture(bin.path + "/pic/e/sd/" + std::string(stem) + ".png", 40, kChaserColour);
    }
    ToolRun sim(const std::string& arguments) {
        return runTool("sim --input " + out.path + "/rec.txt --bin " + bin.path + " " + arguments);
    }
    std::string file(const std::string& name) const { return out.path + "/" + name; }
    std::string read(const std::string& name) const { return readTestFile(out.path, name); }
};

TEST_F(WorldTraceTest, ObjectsAndBubblesAreDrawnWhereTheTraceSaysTheyAre) {
    const long long kFrames[] = {25, 45, 65, 80, 95, 110, 125, 140};
    std::string shots;
    for (long long f : kFrames)
        shots += " --shot " + std::to_string(f) + ":" + file(std::to_string(f) + ".png");
    ToolRun run = sim("--seed 3 --trace-world " + file("world.txt") + shots);
    ASSERT_EQ(run.status, 0) << run.err;
    const WorldTrace trace = readWorldTrace(read("world.txt"));
    ASSERT_EQ(trace.lines.size(), 506u);

    int objectsSeen = 0, bubblesSeen = 0, chasing = 0;
    for (long long frame : kFrames) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        // The play scene draws the world before it moves it: the picture of
        // a frame shows what the line of the frame before says.
        const size_t line = trace.lineOf(frame - 1);
        ASSERT_EQ(trace.at(line, "scene"), 7) << "in play";
        ASSERT_EQ(trace.at(line + 1, "scene"), 7) << "in play";
        const Shot shot(file(std::to_string(frame) + ".png"));
        ASSERT_NE(shot.pixels, nullptr);
        const long long viewX = trace.at(line, "x"), viewY = trace.at(line, "y");

        // Where the trace puts each object and bubble on the screen.
        struct Thing {
            Box box;
            int x, y;  // a point inside it
            bool (*is)(Colour);
        };
        std::vector<Thing> objects, bubbles;
        for (int row = 0; row < 20; ++row) {
            const std::string p = "row" + std::to_string(row) + ".";
            if (trace.at(line, p + "onMap") != 1 || trace.at(line, p + "active") != 1) continue;
            const long long event = trace.at(line, p + "event");
            if (event != 2 && event != 8) continue;
            const int x = static_cast<int>(trace.at(line, p + "x") - viewX);
            const int y = static_cast<int>(trace.at(line, p + "y") - viewY);
            // A 40-pixel square turned any way stays within 29 of its centre.
            objects.push_back({{x - 29, y - 29, x + 29, y + 29}, x, y,
                               event == 2 ? isWanderer : isChaser});
            if (event == 8 && trace.at(line, p + "moveState") == 1) ++chasing;
        }
        for (int slot = 0; slot < 10; ++slot) {
            const std::string p = "bubble" + std::to_string(slot) + ".";
            if (trace.at(line, p + "active") != 1) continue;
            const int x = static_cast<int>(trace.at(line, p + "x") + 512 - viewX);
            const int y = static_cast<int>(trace.at(line, p + "y") + 384 - viewY);
            const int s = static_cast<int>(trace.at(line, p + "size"));
            const int w0 = static_cast<int>(trace.at(line, p + "wobble0"));
            const int w1 = static_cast<int>(trace.at(line, p + "wobble1"));
            const int w2 = static_cast<int>(trace.at(line, p + "wobble2"));
            const int w3 = static_cast<int>(trace.at(line, p + "wobble3"));
            // The middle of the corners (x+w0, y) (x+s+w1, y) (x+s, y+s+w2)
            // (x+w3, y+s).
            bubbles.push_back({{x - 5, y - 1, x + s + 5, y + s + 5},
                               x + (2 * s + w0 + w1 + w3) / 4, y + (2 * s + w2) / 4, isBubble});
        }

        // Each thing's colour where the trace puts it, unless another thing
        // covers the spot.
        std::vector<Thing> all = objects;
        all.insert(all.end(), bubbles.begin(), bubbles.end());
        for (size_t i = 0; i < all.size(); ++i) {
            const Thing& t = all[i];
            bool covered = false;
            for (size_t j = 0; j < all.size(); ++j) covered = covered || (j != i && all[j].box.meets(t.box));
            if (t.x < 0 || t.y < 0 || t.x >= 1024 || t.y >= 768 || covered) continue;
            EXPECT_TRUE(t.is(shot.at(t.x, t.y))) << "nothing drawn at " << t.x << "," << t.y;
            ++(i < objects.size() ? objectsSeen : bubblesSeen);
        }
        // And none of their colours where the trace puts nothing.
        int unexplained = 0;
        for (int y = 0; y < 768; ++y) {
            for (int x = 0; x < 1024; ++x) {
                const Colour c = shot.at(x, y);
                for (bool (*is)(Colour) : {isWanderer, isChaser, isBubble}) {
                    if (!is(c)) continue;
                    bool explained = false;
                    for (const Thing& t : all) explained = explained || (t.is == is && t.box.holds(x, y));
                    if (!explained && ++unexplained <= 3)
                        ADD_FAILURE() << "drawn at " << x << "," << y << " where the trace has nothing";
                }
            }
        }
    }
    // The room shows what it was built for.
    EXPECT_GE(objectsSeen, 12);
    EXPECT_GE(bubblesSeen, 6);
    EXPECT_GE(chasing, 1) << "the chaser never woke";
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

TEST_F(WorldTraceTest, TheWorldTraceBeginsWithTheColumnsOfTrace) {
    ToolRun run = sim("--seed 3 --frames 120 --trace --trace-world " + file("world.txt"));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> trace = linesOf(run.out), world = linesOf(read("world.txt"));
    ASSERT_EQ(trace.size(), 121u);
    ASSERT_EQ(world.size(), trace.size());
    for (size_t i = 0; i < trace.size(); ++i)
        EXPECT_EQ(world[i].compare(0, trace[i].size() + 1, trace[i] + " "), 0) << world[i];
    // 16 + 8 + 20 done flags + 20 rows of 8 + 10 bubbles of 8.
    EXPECT_EQ(wordsOf(world[0]).size(), 284u);
}

TEST_F(WorldTraceTest, RecordedDrawsReplayTheSameWorldWhateverTheSeed) {
    ToolRun first = sim("--seed 3 --trace-world " + file("world.txt") + " --trace-random " +
                        file("draws.txt"));
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string draws = read("draws.txt");
    // Every rule of the room asked: the open cells, the wanderer's turns and
    // the bubbles.
    for (const char* rule : {" open-cell\n", " wander-up-down\n", " wander-left-right\n",
                             " bubble-wobble\n"})
        EXPECT_NE(draws.find(rule), std::string::npos) << rule;
    ToolRun replay = sim("--seed 11 --random " + file("draws.txt") + " --trace-world " +
                         file("replayed.txt") + " --trace-random " + file("redrawn.txt"));
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_TRUE(read("replayed.txt") == read("world.txt"));
    EXPECT_TRUE(read("redrawn.txt") == draws);
    // The other seed on its own draws another world.
    ASSERT_EQ(sim("--seed 11 --trace-world " + file("other.txt")).status, 0);
    EXPECT_FALSE(read("other.txt") == read("world.txt"));
}

TEST_F(WorldTraceTest, AnEditedDrawTurnsTheWandererAsTold) {
    ASSERT_EQ(sim("--seed 3 --trace-random " + file("draws.txt")).status, 0);
    const std::vector<std::string> recorded = linesOf(read("draws.txt"));
    const struct { int upDown, leftRight, facing, dx, dy; } cases[] = {
        {1, 0, 8, 0, -3},  // up
        {2, 2, 5, 3, 3},   // down and right
        {0, 1, 2, -3, 0},  // left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("turn " + std::to_string(c.upDown) + " " + std::to_string(c.leftRight));
        std::vector<std::string> edited = recorded;
        long long turn = -1;
        for (size_t i = 0; i + 1 < edited.size() && turn < 0; ++i) {
            std::vector<std::string> w = wordsOf(edited[i]);
            if (w.size() != 4 || w[3] != "wander-up-down") continue;
            turn = std::atoll(w[0].c_str());
            edited[i] = w[0] + " 0..2 " + std::to_string(c.upDown) + " wander-up-down";
            edited[i + 1] = w[0] + " 0..2 " + std::to_string(c.leftRight) + " wander-left-right";
        }
        ASSERT_GT(turn, 0);
        writeTestFile(out.path, "edited.txt", joined(edited));
        ToolRun run = sim("--seed 3 --random " + file("edited.txt") + " --trace-world " +
                          file("world.txt"));
        ASSERT_EQ(run.status, 0) << run.err;
        const WorldTrace t = readWorldTrace(read("world.txt"));
        const size_t at = t.lineOf(turn);
        ASSERT_LT(at + 10, t.lines.size());
        // Row 1 holds event 2, the wanderer.
        EXPECT_EQ(t.at(at, "row1.event"), 2);
        EXPECT_EQ(t.at(at, "row1.facing"), c.facing);
        EXPECT_EQ(t.at(at + 10, "row1.x") - t.at(at, "row1.x"), 10 * c.dx);
        EXPECT_EQ(t.at(at + 10, "row1.y") - t.at(at, "row1.y"), 10 * c.dy);
    }
}

TEST_F(WorldTraceTest, ABadFileOfDrawsIsNamedByLineAndFrame) {
    ASSERT_EQ(sim("--seed 3 --trace-random " + file("draws.txt")).status, 0);
    const std::vector<std::string> recorded = linesOf(read("draws.txt"));
    ASSERT_GT(recorded.size(), 10u);
    ASSERT_EQ(recorded[0], "frame range value rule");
    // The first draw: an open cell as map 1 is entered.
    const std::vector<std::string> first = wordsOf(recorded[1]);
    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(first[3], "open-cell");
    const std::string f0 = first[0];
    // The first wander turn and the line it is on (from 1).
    size_t turnLine = 0;
    for (size_t i = 1; i < recorded.size() && turnLine == 0; ++i)
        if (recorded[i].find(" wander-up-down") != std::string::npos) turnLine = i + 1;
    ASSERT_GT(turnLine, 2u);
    const std::string turnFrame = wordsOf(recorded[turnLine - 1])[0];
    const std::vector<std::string> beforeTurn(recorded.begin(), recorded.begin() + turnLine - 1);
    std::vector<std::string> swapped = recorded;
    swapped[turnLine - 1] = turnFrame + " 0..8 4 bubble-wobble";

    const struct { std::string text, err; } cases[] = {
        {"frame range value rule\n", ":2: error: frame " + f0 +
             " asks for a draw 0..9 (open-cell), but the file's 0 draws have run out"},
        {"", ":1: error: frame " + f0 + " asks for a draw 0..9 (open-cell)"},
        {"# forced\n" + f0 + " 0..2 1 wander-up-down\n",
         ":2: error: frame " + f0 + " asks for a draw 0..9 (open-cell), but this line gives a "
             "draw 0..2 (wander-up-down, recorded at frame " + f0 + ")"},
        {joined(beforeTurn), ":" + std::to_string(turnLine) + ": error: frame " + turnFrame +
             " asks for a draw 0..2 (wander-up-down), but the file's " +
             std::to_string(turnLine - 2) + " draws have run out"},
        {joined(swapped), ":" + std::to_string(turnLine) + ": error: frame " + turnFrame +
             " asks for a draw 0..2 (wander-up-down), but this line gives a draw 0..8 "
             "(bubble-wobble, recorded at frame " + turnFrame + ")"},
        {"1 0..2 1 wander-up-down x\n", ":1: error: unexpected 'x'"},
        {"\n1 0..2 3 wander-up-down\n", ":2: error: value '3' is not a whole number in 0..2"},
        {"1 2 1 wander-up-down\n", ":1: error: range '2' is not 0..MAX"},
        {"1 0..-2 0 wander-up-down\n", ":1: error: range '0..-2' is not 0..MAX"},
        {"1 0..2 1 wander-sideways\n",
         ":1: error: unknown rule 'wander-sideways' (rules: open-cell wander-up-down "
         "wander-left-right bubble-wobble)"},
        {"-1 0..2 1 wander-up-down\n", ":1: error: frame '-1' is not a whole number >= 0"},
        {"1 0..2\n", ":1: error: a draw is 'FRAME 0..MAX VALUE RULE', not '1 0..2'"},
    };
    for (const auto& c : cases) {
        writeTestFile(out.path, "bad.txt", c.text);
        ToolRun run = sim("--seed 3 --random " + file("bad.txt") + " --trace-world " +
                          file("world.txt") + " --shot 450:" + file("late.png"));
        EXPECT_EQ(run.status, 1) << c.err;
        EXPECT_EQ(run.err.compare(0, file("bad.txt").size() + c.err.size(), file("bad.txt") + c.err), 0)
            << "expected " << c.err << "\ngot " << run.err;
        // A file refused during the run stops it: the later picture is not
        // taken, and said so.
        const bool duringRun = c.err.find(" asks for ") != std::string::npos;
        EXPECT_EQ(run.err.find(file("late.png") + ": error: no screenshot of frame 450: the "
                               "random draws stopped the run at frame ") != std::string::npos,
                  duringRun)
            << run.err;
    }
    ToolRun missing = sim("--random " + file("none.txt"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, file("none.txt") + ": error: cannot open the random draws\n");
}

}  // namespace
