// The recorded playthroughs of tests/recordings (written by
// tollavine-autopilot, tools/route) replayed through `sim`: the default
// adventure can be finished, and lost, with the game as built.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/tool/run_tool.h"

namespace {

const std::string kSource = TOLLAVINE_SOURCE_DIR;
constexpr int kSeed = 1;  // the seed the recordings were made with

std::vector<TraceLine> replay(const std::string& recording) {
    const ToolRun run = runTool("sim --seed " + std::to_string(kSeed) + " --trace --input " +
                                kSource + "/tests/recordings/" + recording + " --bin " + kSource +
                                "/bin");
    EXPECT_EQ(run.status, 0) << run.err;
    return parseTrace(run.out);
}

// Events of the scenes in the order they started (a start is the one
// EventEnter frame).
std::vector<int> scenesStarted(const std::vector<TraceLine>& trace) {
    std::vector<int> events;
    for (const TraceLine& t : trace)
        if (t.scene == 8) events.push_back(t.currentEventId);
    return events;
}

// Maps played on, each stay once.
std::vector<int> mapsPlayed(const std::vector<TraceLine>& trace) {
    std::vector<int> maps;
    for (const TraceLine& t : trace)
        if (t.scene == 7 && (maps.empty() || maps.back() != t.mapNumber)) maps.push_back(t.mapNumber);
    return maps;
}

// Index of the line where the scene of `event` starts; trace.size() if never.
size_t sceneStart(const std::vector<TraceLine>& trace, int event) {
    for (size_t i = 0; i < trace.size(); ++i)
        if (trace[i].scene == 8 && trace[i].currentEventId == event) return i;
    return trace.size();
}

// From the start of a scene that ends the run: the scene is paged to its
// last page, the end picture slides in there (decide is ignored while it
// does), and the run goes back through Boot to the title, never to play.
void expectEndingToTitle(const std::vector<TraceLine>& trace, int event) {
    const size_t start = sceneStart(trace, event);
    ASSERT_LT(start, trace.size()) << "scene " << event << " never started";
    size_t i = start + 1;
    int lastPage = 0;
    while (i < trace.size() && trace[i].scene == 9) {
        EXPECT_EQ(trace[i].currentEventId, event);
        lastPage = std::max(lastPage, trace[i].eventPage);
        ++i;
    }
    ASSERT_LT(i, trace.size()) << "the scene never ended";
    EXPECT_EQ(trace[i].scene, 0) << "the scene must end through Boot";
    ASSERT_LT(i + 1, trace.size());
    EXPECT_EQ(trace[i + 1].scene, 1);
    // The recording presses decide every other frame: without the slide the
    // last page would end within two frames.
    long onLastPage = 0;
    for (size_t k = start + 1; k < i; ++k)
        if (trace[k].eventPage == lastPage) ++onLastPage;
    EXPECT_GE(onLastPage, 29) << "the end picture did not slide in";
    const bool playedOn = std::any_of(trace.begin() + static_cast<long>(i), trace.end(),
                                      [](const TraceLine& t) { return t.scene == 7; });
    EXPECT_FALSE(playedOn) << "play after the end";
    EXPECT_EQ(trace.back().scene, 1);
}

// Oxygen stays above 0 in play, but for the frame on `map` right before
// `scene` starts because the air ran out; and the game is never paused.
void expectAirOnlyRunsOutBefore(const std::vector<TraceLine>& trace, int map, int scene) {
    for (size_t i = 0; i < trace.size(); ++i) {
        const TraceLine& t = trace[i];
        EXPECT_EQ(t.paused, 0) << "frame " << t.frame;
        if (t.scene != 7 || t.oxygen > 0) continue;
        const bool allowed = t.mapNumber == map && i + 1 < trace.size() && trace[i + 1].scene == 8 &&
                             trace[i + 1].currentEventId == scene;
        EXPECT_TRUE(allowed) << "out of air on map " << t.mapNumber << " at frame " << t.frame;
    }
}

TEST(Playthrough, TheRouteReachesTheFinalSceneAndTheTitle) {
    const std::vector<TraceLine> trace = replay("playthrough.txt");
    ASSERT_GT(trace.size(), 1000u);
    EXPECT_EQ(scenesStarted(trace), (std::vector<int>{0, 1, 4, 7, 12, 3, 9, 11, 13, 16}));
    // Down to the grotto (carried from map 4 to 5 by scene 3) and back up to
    // map 1, which is then read from 11.txt.
    EXPECT_EQ(mapsPlayed(trace), (std::vector<int>{1, 2, 3, 4, 5, 4, 3, 2, 1}));
    // The sea-fireflies of map 4 take the air on purpose: scene 3 follows.
    expectAirOnlyRunsOutBefore(trace, 4, 3);
    const size_t carried = sceneStart(trace, 3);
    ASSERT_LT(carried, trace.size());
    EXPECT_EQ(trace[carried].mapNumber, 5);
    EXPECT_EQ(trace[carried].oxygen, 230);
    expectEndingToTitle(trace, 16);
}

TEST(Playthrough, RunningOutOfAirEndsInTheGameOverSceneAndTheTitle) {
    const std::vector<TraceLine> trace = replay("gameover.txt");
    ASSERT_GT(trace.size(), 1000u);
    EXPECT_EQ(scenesStarted(trace), (std::vector<int>{0, 1, 4, 10}));
    EXPECT_EQ(mapsPlayed(trace), (std::vector<int>{1, 2}));
    expectAirOnlyRunsOutBefore(trace, 2, 10);
    const size_t over = sceneStart(trace, 10);
    ASSERT_LT(over, trace.size());
    EXPECT_EQ(trace[over].oxygen, 0);
    expectEndingToTitle(trace, 10);
}

}  // namespace
