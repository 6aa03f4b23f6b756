// tollavine-autopilot: plays the default adventure headless along a planned
// route, choosing each frame's keys from the game's own state, and writes the
// keys as an input recording. The game runs exactly as in `tollavine-tool
// sim` (same platform, seed and input), so the recording replays the same run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "map/map.h"
#include "shell/game.h"
#include "tools/tollavine-tool/tool.h"

namespace {

constexpr int kDown = 0x1, kLeft = 0x2, kRight = 0x4, kUp = 0x8, kDecide = 0x10;

// --- the plans ----------------------------------------------------------------

enum class StepKind {
    NewGame,   // title: choose new game
    Touch,     // swim to an event object until a scene starts
    Exit,      // swim through the exit in a cell to the next map
    Breathe,   // rise into a surface cell and float there until oxygen is full
    Visit,     // swim into a cell, to look at what is there
    Refill,    // touch an object that fills the air, until it is full
    Drain,     // swim to a cell and stroke on the spot until the air runs out
    Title,     // let the run end and wait for the title
};

struct Step {
    StepKind kind;
    int map;        // map the step is played on (0: any)
    int event;      // Touch, Refill: the object; Drain: the scene that ends it
    int doneScene;  // Touch: the scene whose start completes the step
    int col, row;   // Exit, Breathe, Drain: the target cell
    int nextMap;    // Exit: the map it leads to
    const char* note;
};

Step newGame() { return {StepKind::NewGame, 0, -1, 0, 0, 0, 0, "new game"}; }
Step touch(int map, int event, const char* note, int doneScene = -1) {
    return {StepKind::Touch, map, event, doneScene < 0 ? event : doneScene, 0, 0, 0, note};
}
Step exitTo(int map, int col, int row, int nextMap, const char* note) {
    return {StepKind::Exit, map, -1, 0, col, row, nextMap, note};
}
Step breathe(int map, int col, int row, const char* note) {
    return {StepKind::Breathe, map, -1, 0, col, row, 0, note};
}
Step visit(int map, int col, int row, const char* note) {
    return {StepKind::Visit, map, -1, 0, col, row, 0, note};
}
Step refill(int map, int event, const char* note) {
    return {StepKind::Refill, map, event, 0, 0, 0, 0, note};
}
Step drain(int map, int col, int row, int endScene, const char* note) {
    return {StepKind::Drain, map, endScene, 0, col, row, 0, note};
}
Step backToTitle() { return {StepKind::Title, 0, -1, 0, 0, 0, 0, "the run ends: back to the title"}; }

// New game, map 1, and on map 2 the old lamp: both routes begin so.
std::vector<Step> toTheLamp() {
    return {
        newGame(),
        touch(1, 1, "map 1: the inscription"),
        exitTo(1, 27, 11, 2, "map 1: down the step, exit to map 2"),
        touch(2, 4, "map 2: the old lamp (oxygen halved)"),
    };
}

// The route of tools/content/ROUTE.md. Map 1 is read from 11.txt once the
// gate stone is done; its number stays 1.
std::vector<Step> playthroughPlan() {
    std::vector<Step> plan = toTheLamp();
    plan.insert(plan.end(), {
        touch(2, 7, "map 2: the turtle"),
        exitTo(2, 34, 18, 3, "map 2: down the shaft, exit to map 3"),
        touch(3, 12, "map 3: the clam"),
        exitTo(3, 28, 22, 4, "map 3: down the winding shaft, exit to map 4"),
        touch(4, 6, "map 4: the sea-fireflies take the air (scene 3)", 3),
        breathe(5, 6, 3, "map 5: breathe under the chimney"),
        touch(5, 9, "map 5: the lantern fish"),
        touch(5, 11, "map 5: the bell"),
        touch(5, 13, "map 5: the gate stone"),
        exitTo(5, 31, 2, 4, "map 5: up the shaft, exit to map 4"),
        exitTo(4, 7, 2, 3, "map 4: up, clear of the fireflies, exit to map 3"),
        exitTo(3, 6, 2, 2, "map 3: west and up, exit to map 2"),
        exitTo(2, 3, 7, 1, "map 2: west, exit to map 1 (now 11.txt)"),
        touch(1, 16, "map 1: the heart of water"),
        backToTitle(),
    });
    return plan;
}

// The shortest sure way to the game-over scene: the lamp halves the air,
// then strokes on the floor of the hall spend the rest.
std::vector<Step> gameoverPlan() {
    std::vector<Step> plan = toTheLamp();
    plan.insert(plan.end(), {
        drain(2, 19, 11, 10, "map 2: stroke on the hall floor until the air is gone"),
        backToTitle(),
    });
    return plan;
}

// A first-time player's way through the same adventure: a look at each air
// pocket and spring on the way, the lamp after the turtle, a breath at every
// chimney passed. The recording is kept in docs/newcomer/ with screenshots
// of each map's first view and of the last seconds before each exit.
std::vector<Step> newcomerPlan() {
    return {
        newGame(),
        breathe(1, 14, 5, "map 1: up into the entrance pool"),
        refill(1, 2, "map 1: over to the bubbles of the air spring"),
        touch(1, 1, "map 1: the inscription"),
        visit(1, 22, 9, "map 1: down the step"),
        exitTo(1, 27, 11, 2, "map 1: along the gallery to the beacon, exit to map 2"),
        breathe(2, 7, 5, "map 2: a breath in the little chimney"),
        visit(2, 18, 7, "map 2: into the hall of air"),
        breathe(2, 20, 3, "map 2: up to the dome"),
        visit(2, 28, 5, "map 2: along the dome, between the pillars"),
        touch(2, 7, "map 2: the turtle comes"),
        touch(2, 4, "map 2: back west to the old lamp (oxygen halved)"),
        refill(2, 2, "map 2: down the steps to the air spring"),
        exitTo(2, 34, 18, 3, "map 2: down the shaft, exit to map 3"),
        touch(3, 12, "map 3: the clam in sight"),
        visit(3, 18, 9, "map 3: east through the corridor"),
        breathe(3, 27, 4, "map 3: a breath under the chimney"),
        refill(3, 2, "map 3: the air spring by the way down"),
        exitTo(3, 28, 22, 4, "map 3: down past the sleeping eel, exit to map 4"),
        touch(4, 6, "map 4: down between the shelves; the fireflies take the air (scene 3)", 3),
        breathe(5, 6, 3, "map 5: breathe under the chimney"),
        touch(5, 9, "map 5: the lantern fish"),
        touch(5, 11, "map 5: the bell under the vault"),
        refill(5, 2, "map 5: the air spring"),
        touch(5, 13, "map 5: the gate stone in the floor"),
        exitTo(5, 31, 2, 4, "map 5: up the shaft, exit to map 4"),
        exitTo(4, 7, 2, 3, "map 4: up between the shelves, clear of the fireflies, exit to map 3"),
        breathe(3, 27, 4, "map 3: a breath under the chimney"),
        exitTo(3, 6, 2, 2, "map 3: west and up, exit to map 2"),
        breathe(2, 30, 3, "map 2: up to the dome"),
        exitTo(2, 3, 7, 1, "map 2: west, exit to map 1 (now 11.txt)"),
        touch(1, 16, "map 1: down the new shaft to the heart of water"),
        backToTitle(),
    };
}

// --- the swimmer's view of the map ----------------------------------------------

struct Point {
    int x = 0, y = 0;
};

Point swimmerPoint(const Game& g) { return {g.play.viewX + 512, g.play.viewY + 384}; }
Point cellCentre(int col, int row) { return {200 * col + 100, 200 * row + 100}; }

double distance(Point a, Point b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// A circle the swimmer must not enter.
struct Keepout {
    Point centre;
    double radius;
};

// Circles around the objects whose touch would end the run, grab the swimmer
// or (once scene 3 is done) drown it, wide enough that a chaser among them
// does not wake; and around every exit but the wanted one.
std::vector<Keepout> keepouts(const Game& g, const Step& step) {
    std::vector<Keepout> out;
    const int margin = 150;
    for (int i = 0; i < g.events.rowCount; ++i) {
        const EventRecord& r = g.events.rows[i];
        if (r.onMap != 1 || r.active != 1) continue;
        if (step.kind == StepKind::Touch && r.eventNumber == step.event) continue;
        const bool endsRun = r.startsScene == 1 && r.returnToPlay == 0;
        const bool grabs = r.touchEffect == 4;
        // Halving the air every frame of contact: deadly once event 3 is done.
        const bool drowns = r.touchEffect == 2 && r.consumeOnTouch == 0 &&
                            g.data.save.eventDone[3] == 1;
        if (!endsRun && !grabs && !drowns) continue;
        double reach = std::max(r.touchRadius, r.movementKind == 3 ? r.sightRadius : 0);
        if (grabs) reach = r.touchRadius + 200;
        out.push_back({{r.posX, r.posY}, reach + margin});
    }
    for (const MapExit& e : g.events.exits) {
        if (e.inUse != 1) continue;
        if (step.kind == StepKind::Exit && cellOf(e.x) == step.col &&
            cellOf(e.y) == step.row)
            continue;
        out.push_back({{e.x, e.y}, e.exitRadius + 100.0});
    }
    return out;
}

struct Terrain {
    const MapGrid* map;
    std::vector<Keepout> keep;
    int goalCol = 0, goalRow = 0;
    bool surfaceGoal = false;
};

bool solid(const Terrain& t, int col, int row) { return isSolidTile(tileAt(*t.map, col, row)) != 0; }

bool kept(const Terrain& t, Point p) {
    for (const Keepout& k : t.keep)
        if (distance(p, k.centre) < k.radius) return true;
    return false;
}

// A cell the route may use: water, clear of the keep-out circles, and not a
// surface cell (strokes end there) unless the goal is one.
bool passable(const Terrain& t, int col, int row) {
    if (col == t.goalCol && row == t.goalRow) return !solid(t, col, row);
    const TileId tile = tileAt(*t.map, col, row);
    if (isSolidTile(tile)) return false;
    if (isSurfaceTile(tile) && !t.surfaceGoal) return false;
    return !kept(t, cellCentre(col, row));
}

// Steps from every cell to the goal, through passable cells (diagonal steps
// only past two open corners); -1 where the goal cannot be reached.
std::vector<int> distanceField(const Terrain& t) {
    std::vector<int> dist(kMapSize * kMapSize, -1);
    std::deque<std::pair<int, int>> queue;
    dist[t.goalCol * kMapSize + t.goalRow] = 0;
    queue.push_back({t.goalCol, t.goalRow});
    while (!queue.empty()) {
        auto [c, r] = queue.front();
        queue.pop_front();
        for (int dc = -1; dc <= 1; ++dc) {
            for (int dr = -1; dr <= 1; ++dr) {
                if (dc == 0 && dr == 0) continue;
                const int nc = c + dc, nr = r + dr;
                if (nc < 0 || nr < 0 || nc >= kMapSize || nr >= kMapSize) continue;
                if (dist[nc * kMapSize + nr] != -1 || !passable(t, nc, nr)) continue;
                if (dc != 0 && dr != 0 && (!passable(t, c + dc, r) || !passable(t, c, r + dr)))
                    continue;
                dist[nc * kMapSize + nr] = dist[c * kMapSize + r] + 1;
                queue.push_back({nc, nr});
            }
        }
    }
    return dist;
}

// True when the straight swim from a to b stays in passable cells, with room
// either side for the quantised heading.
bool clearLine(const Terrain& t, Point a, Point b) {
    const double len = distance(a, b);
    if (len < 1) return true;
    const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
    const int steps = static_cast<int>(len / 25) + 1;
    for (int i = 0; i <= steps; ++i) {
        const double f = len * i / steps;
        for (int side = -1; side <= 1; ++side) {
            const double px = a.x + ux * f - uy * 70 * side;
            const double py = a.y + uy * f + ux * 70 * side;
            const int col = cellOf(static_cast<int64_t>(px)), row = cellOf(static_cast<int64_t>(py));
            // The middle line keeps to the way (the cell it starts in is
            // where the swimmer already is); the sides only clear rock.
            const bool start = col == cellOf(a.x) && row == cellOf(a.y);
            if (side == 0 ? !start && !passable(t, col, row) : solid(t, col, row)) return false;
        }
    }
    return true;
}

// The point to swim straight at: the goal itself when it is in sight, else
// the farthest cell of the shortest way that is. *hop is set when the
// swimmer is off the way and the aim is only the nearest cell back on it.
bool aimPoint(const Terrain& t, Point from, Point goal, Point* aim, bool* hop) {
    const std::vector<int> dist = distanceField(t);
    int c = cellOf(from.x), r = cellOf(from.y);
    if (c < 0 || r < 0 || c >= kMapSize || r >= kMapSize) return false;
    *hop = dist[c * kMapSize + r] == -1;
    if (*hop) {
        // Off the way (pushed into a keep-out margin, or floating in a
        // surface cell after a breath): head for the nearest cell that is
        // on it.
        int best = -1;
        for (int dc = -2; dc <= 2; ++dc)
            for (int dr = -2; dr <= 2; ++dr) {
                const int nc = c + dc, nr = r + dr;
                if (nc < 0 || nr < 0 || nc >= kMapSize || nr >= kMapSize) continue;
                const int d = dist[nc * kMapSize + nr];
                if (d < 0 || (best >= 0 && d + std::abs(dc) + std::abs(dr) >= best)) continue;
                best = d + std::abs(dc) + std::abs(dr);
                *aim = cellCentre(nc, nr);
            }
        return best >= 0;
    }
    if (clearLine(t, from, goal)) {
        *aim = goal;
        return true;
    }
    std::vector<std::pair<int, int>> path;
    while (dist[c * kMapSize + r] > 0 && path.size() < 14) {
        int bc = c, br = r, bd = dist[c * kMapSize + r];
        for (int dc = -1; dc <= 1; ++dc)
            for (int dr = -1; dr <= 1; ++dr) {
                const int nc = c + dc, nr = r + dr;
                if (nc < 0 || nr < 0 || nc >= kMapSize || nr >= kMapSize) continue;
                const int d = dist[nc * kMapSize + nr];
                if (dc != 0 && dr != 0 && (!passable(t, c + dc, r) || !passable(t, c, r + dr)))
                    continue;  // as in the search: no squeezing past a corner
                if (d >= 0 && d < bd) {
                    bd = d;
                    bc = nc;
                    br = nr;
                }
            }
        if (bc == c && br == r) break;
        c = bc;
        r = br;
        path.push_back({c, r});
    }
    *aim = path.empty() ? goal : cellCentre(path[0].first, path[0].second);
    for (size_t k = path.size(); k-- > 1;) {
        const Point p = cellCentre(path[k].first, path[k].second);
        if (clearLine(t, from, p)) {
            *aim = p;
            break;
        }
    }
    return true;
}

// --- the pilot --------------------------------------------------------------------

struct Pilot {
    std::vector<Step> plan;
    size_t step = 0;
    int lastBits = 0;
    int lastScene = -1;
    long long frame = 0;
    long long stepFrame = 0;  // frame the current step began
    long long titleFrames = 0;  // frames seen on the title after the run ended
    bool runEnded = false;
    bool failed = false;
    std::string failure;
    bool verbose = false;
};

// A press needs the key up in the frame before.
int press(const Pilot& p, int bit) { return (p.lastBits & bit) ? 0 : bit; }

// Distance (across, up) that one chained stroke covers at a pitch: 64 run-up
// frames at d = 20 and 30 fast frames at d = 10, each step truncated.
Point strokeCycle(int tilt) {
    const int m = std::abs(tilt);
    const int across = 64 * ((90 - m) / 20) + 30 * ((90 - m) / 10);
    const int up = 64 * (m / 20) + 30 * (m / 10);
    return {across, tilt < 0 ? -up : up};
}

// The pitch to swim along (dx, dy). The step is (s * (90 - |tilt|), -tilt) / d,
// so 90 * up / (|dx| + |up|) points straight at it; but truncation makes
// most pitches slow (79 climbs 3 pixels a run-up frame, 80 climbs 4). Far
// from the goal the pitch is therefore the one that gains most along the line
// in a stroke cycle, within 25 degrees of it; of those that gain nearly as
// much, the one nearest the present pitch, so that it does not swing between
// them. Steering moves the pitch 2 degrees a frame, so only pitches of the
// present one's parity are reached in a stroke.
int pitchTowards(int dx, int dy, int tilt, bool nearGoal) {
    const int across = std::abs(dx);
    if (across + std::abs(dy) == 0) return 0;
    const int exact = std::clamp(
        static_cast<int>(std::lround(-90.0 * dy / (across + std::abs(dy)))), -90, 90);
    if (nearGoal) return exact;
    const double len = std::hypot(across, dy), ux = across / len, uy = -dy / len;
    const double cone = std::cos(25 * 3.14159265358979 / 180);
    double gains[181], bestGain = 0;
    for (int k = 0; k <= 180; ++k) {
        const int candidate = k - 90;
        const Point c = strokeCycle(candidate);
        gains[k] = c.x * ux + c.y * uy;
        if ((candidate - tilt) % 2 != 0 || gains[k] < cone * std::hypot(c.x, c.y)) gains[k] = 0;
        bestGain = std::max(bestGain, gains[k]);
    }
    int best = exact;
    bool found = false;
    for (int k = 0; k <= 180; ++k) {
        const int candidate = k - 90;
        if (gains[k] <= 0 || gains[k] < 0.95 * bestGain) continue;
        if (!found || std::abs(candidate - tilt) < std::abs(best - tilt)) best = candidate;
        found = true;
    }
    return best;
}

// Keys for one frame of swimming towards goal. moving: strokes wanted.
int swimTowards(Pilot& p, const Game& g, const Terrain& t, Point goal, bool moving) {
    const PlayState& s = g.play;
    const Point at = swimmerPoint(g);
    Point aim;
    bool hop = false;
    if (!aimPoint(t, at, goal, &aim, &hop)) {
        p.failed = true;
        p.failure = "no way to the goal from cell (" + std::to_string(cellOf(at.x)) + ", " +
                    std::to_string(cellOf(at.y)) + ")";
        return 0;
    }
    const int dx = aim.x - at.x, dy = aim.y - at.y;
    int wantFacing = s.facing;
    if (dx > 8) wantFacing = 4;
    else if (dx < -8) wantFacing = 2;
    // Straight at a near goal, and at the nearest cell back on the way: the
    // pitch that gains most could run along a wall (a level stroke from a
    // surface cell stays in it) and never get there.
    const int wantTilt = pitchTowards(dx, dy, s.tilt, hop || distance(at, goal) < 400);

    int bits = 0;
    const bool canSteer = s.strokeTimer == 0 || s.strokeTimer > 135;
    if (canSteer) {
        if (wantFacing != s.facing) bits |= wantFacing == 4 ? kRight : kLeft;
        // Up or down while a 2-degree step brings the pitch nearer.
        if (std::abs(s.tilt + 2 - wantTilt) < std::abs(s.tilt - wantTilt)) bits |= kUp;
        else if (std::abs(s.tilt - 2 - wantTilt) < std::abs(s.tilt - wantTilt)) bits |= kDown;
    }
    if (moving && s.fadeCounter == 0) {
        const int error = std::abs(s.tilt - wantTilt);
        if (s.strokeTimer == 0 && error <= 40) bits |= press(p, kDecide);
        // Chain once the fast phase is over: the run-up of the new stroke
        // steers again.
        else if (s.strokeTimer > 0 && s.strokeTimer <= 106) bits |= press(p, kDecide);
    }
    if (p.verbose)
        std::fprintf(stderr, "  f%lld at (%d,%d) aim (%d,%d) tilt %d want %d facing %d timer %d ox %d\n",
                     p.frame, at.x, at.y, aim.x, aim.y, s.tilt, wantTilt, s.facing, s.strokeTimer,
                     g.player.oxygen);
    return bits;
}

Terrain terrainFor(const Game& g, const Step& step, int goalCol, int goalRow) {
    Terrain t;
    t.map = &g.map;
    t.keep = keepouts(g, step);
    // Objects ignore the map and may leave the grid; aim at its edge then.
    t.goalCol = std::clamp(goalCol, 0, kMapSize - 1);
    t.goalRow = std::clamp(goalRow, 0, kMapSize - 1);
    t.surfaceGoal = isSurfaceTile(tileAt(g.map, t.goalCol, t.goalRow)) != 0;
    return t;
}

void nextStep(Pilot& p, const Game& g, FILE* log) {
    ++p.step;
    p.stepFrame = p.frame;
    if (log && p.step < p.plan.size())
        std::fprintf(log, "frame %lld: %s (oxygen %d)\n", p.frame, p.plan[p.step].note,
                     g.player.oxygen);
}

// Keys for the play scene under the current step.
int playKeys(Pilot& p, const Game& g, FILE* log) {
    if (p.step >= p.plan.size()) return 0;
    if (p.plan[p.step].kind == StepKind::Exit && g.player.mapNumber == p.plan[p.step].nextMap)
        nextStep(p, g, log);
    if (p.step >= p.plan.size()) return 0;
    const Step& step = p.plan[p.step];
    if (step.map != 0 && g.player.mapNumber != step.map) {
        p.failed = true;
        p.failure = "on map " + std::to_string(g.player.mapNumber) + ", expected map " +
                    std::to_string(step.map);
        return 0;
    }
    if (g.play.paused) {
        p.failed = true;
        p.failure = "the game is paused";
        return 0;
    }
    // No leg of the route takes this long: the pilot is going round in circles.
    if (p.frame - p.stepFrame > 5000) {
        p.failed = true;
        p.failure = "no progress in 5000 frames";
        return 0;
    }
    const Point at = swimmerPoint(g);
    const int col = cellOf(at.x), row = cellOf(at.y);
    switch (step.kind) {
    case StepKind::Touch:
    case StepKind::Refill: {
        const int i = findEventRow(g.events, step.event);
        if (i < 0 || g.events.rows[i].onMap != 1) {
            p.failed = true;
            p.failure = "event " + std::to_string(step.event) + " is not on the map";
            return 0;
        }
        const EventRecord& r = g.events.rows[i];
        const Point goal{r.posX, r.posY};
        if (step.kind == StepKind::Refill && distance(at, goal) < r.touchRadius &&
            g.player.oxygen >= g.player.oxygenMax) {
            nextStep(p, g, log);
            return 0;
        }
        const Terrain t = terrainFor(g, step, cellOf(goal.x), cellOf(goal.y));
        // A chaser that has seen the swimmer comes by itself: hold still when
        // it is close, so that a lasting touch lasts.
        const bool coming = r.movementKind == 3 && r.moveState == 1 && distance(at, goal) < 250;
        return swimTowards(p, g, t, goal, !coming);
    }
    case StepKind::Exit: {
        const Terrain t = terrainFor(g, step, step.col, step.row);
        return swimTowards(p, g, t, cellCentre(step.col, step.row), true);
    }
    case StepKind::Breathe: {
        if (isSurfaceTile(tileAt(g.map, col, row)) && g.play.strokeTimer == 0) {
            if (g.player.oxygen >= g.player.oxygenMax) {
                nextStep(p, g, log);
                return 0;
            }
            return 0;  // floating: the air comes back by itself
        }
        const Terrain t = terrainFor(g, step, step.col, step.row);
        const bool there = col == step.col && row == step.row;
        int bits = swimTowards(p, g, t, cellCentre(step.col, step.row), !there);
        if (there) bits = (g.play.strokeTimer == 0 || g.play.strokeTimer > 135) ? kUp : 0;
        return bits;
    }
    case StepKind::Visit: {
        if (col == step.col && row == step.row) {
            nextStep(p, g, log);
            return 0;
        }
        const Terrain t = terrainFor(g, step, step.col, step.row);
        return swimTowards(p, g, t, cellCentre(step.col, step.row), true);
    }
    case StepKind::Drain: {
        const Terrain t = terrainFor(g, step, step.col, step.row);
        if (col == step.col && row == step.row) {
            // Head down against the floor; every accepted press costs air.
            const PlayState& s = g.play;
            int bits = kDown;
            if (s.strokeTimer == 0 || s.strokeTimer <= 135) bits |= press(p, kDecide);
            return bits;
        }
        return swimTowards(p, g, t, cellCentre(step.col, step.row), true);
    }
    case StepKind::NewGame:
    case StepKind::Title:
        return 0;
    }
    return 0;
}

int decide(Pilot& p, const Game& g, FILE* log) {
    const int scene = g.session.scene;
    // A scene start completes the step that waited for it.
    if (scene == EventEnter && p.lastScene != EventEnter) {
        const int event = g.session.currentEventId;
        if (log) std::fprintf(log, "frame %lld: scene %d starts\n", p.frame, event);
        const Step* step = p.step < p.plan.size() ? &p.plan[p.step] : nullptr;
        bool expected = false;
        if (step && step->kind == StepKind::NewGame && event == 0) expected = true;
        if (step && step->kind == StepKind::Touch && event == step->doneScene) expected = true;
        if (step && step->kind == StepKind::Drain && event == step->event) expected = true;
        if (!expected) {
            p.failed = true;
            p.failure = "scene " + std::to_string(event) + " was not planned here";
            return 0;
        }
        nextStep(p, g, log);
    }
    p.lastScene = scene;
    switch (scene) {
    case Title:
        if (p.step < p.plan.size() && p.plan[p.step].kind == StepKind::NewGame) return press(p, kDecide);
        if (p.step < p.plan.size() && p.plan[p.step].kind == StepKind::Title) {
            if (!p.runEnded && log) std::fprintf(log, "frame %lld: the title\n", p.frame);
            p.runEnded = true;
        }
        return 0;
    case Event:
        // Page on; the end overlay ignores decide until it has settled.
        return press(p, kDecide);
    case Play:
        return playKeys(p, g, log);
    default:
        return 0;
    }
}

// Run-length writer of the recording.
struct Recorder {
    FILE* out = nullptr;
    InputRun run;
    long long frames = 0;
    void frame(int bits) {
        if (run.count > 0 && run.padBits != bits) flush();
        run.padBits = bits;
        ++run.count;
        ++frames;
    }
    void flush() {
        if (run.count > 0) std::fprintf(out, "%s\n", formatInputRun(run).c_str());
        run = InputRun();
    }
    void comment(const std::string& text) {
        flush();
        std::fprintf(out, "# %s\n", text.c_str());
    }
};

const char kUsage[] =
    "usage: tollavine-autopilot playthrough|gameover|newcomer --out FILE [--seed S] [--bin DIR]\n"
    "                           [--max-frames N] [--verbose]\n"
    "Plays the route headless and writes its input recording; replay it with\n"
    "  tollavine-tool sim --seed S --input FILE\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        std::fputs(kUsage, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    const std::string route = argv[1];
    std::string outFile, binDir;
    long long seed = 1, maxFrames = 60000;
    bool verbose = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        long long n;
        if (a == "--verbose") {
            verbose = true;
        } else if (a == "--out" && hasValue) {
            outFile = argv[++i];
        } else if (a == "--bin" && hasValue) {
            binDir = argv[++i];
        } else if ((a == "--seed" || a == "--max-frames") && hasValue &&
                   parseWholeNumber(argv[i + 1], &n) && n >= 0 && n <= 0xffffffffLL) {
            (a == "--seed" ? seed : maxFrames) = n;
            ++i;
        } else {
            std::fprintf(stderr, "tollavine-autopilot: bad argument '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    Pilot pilot;
    if (route == "playthrough") pilot.plan = playthroughPlan();
    else if (route == "gameover") pilot.plan = gameoverPlan();
    else if (route == "newcomer") pilot.plan = newcomerPlan();
    else {
        std::fprintf(stderr, "tollavine-autopilot: unknown route '%s'\n%s", route.c_str(), kUsage);
        return 2;
    }
    if (outFile.empty()) {
        std::fprintf(stderr, "tollavine-autopilot: --out FILE is needed\n%s", kUsage);
        return 2;
    }
    if (binDir.empty()) binDir = defaultBinDir();
    pilot.verbose = verbose;

    FILE* out = std::fopen(outFile.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "%s:0: error: cannot write the recording\n", outFile.c_str());
        return 1;
    }
    HeadlessRun run;
    if (startHeadless(run, binDir, "", static_cast<uint32_t>(seed), "tollavine-autopilot") != 0) {
        std::fclose(out);
        return 1;
    }
    Recorder rec;
    rec.out = out;
    std::fprintf(out,
                 "# Route '%s', written by tollavine-autopilot (tools/route). Replay:\n"
                 "#   tollavine-tool sim --seed %lld --input FILE\n",
                 route.c_str(), seed);
    FILE* log = stderr;
    std::fprintf(log, "frame 0: %s\n", pilot.plan[0].note);
    size_t loggedStep = 0;
    while (run.code == -1 && pilot.frame < maxFrames && !pilot.failed) {
        const int bits = decide(pilot, *run.game, log);
        if (pilot.failed) break;
        if (pilot.step != loggedStep && pilot.step < pilot.plan.size()) {
            rec.comment(pilot.plan[pilot.step].note);
            loggedStep = pilot.step;
        }
        // A few quiet frames on the title close the recording.
        if (pilot.runEnded && ++pilot.titleFrames > 30) break;
        ++pilot.frame;
        rec.frame(bits);
        pilot.lastBits = bits;
        InputRun keys;
        keys.padBits = bits;
        stepHeadless(run, keys);
        presentHeadless(run);
    }
    rec.flush();
    std::fclose(out);
    const Game& g = *run.game;
    std::fprintf(log, "%lld frames; scene %d, map %d, oxygen %d\n", pilot.frame, g.session.scene,
                 g.player.mapNumber, g.player.oxygen);
    stopHeadless(run);
    if (pilot.failed || !pilot.runEnded) {
        std::fprintf(stderr, "tollavine-autopilot: stuck at step %zu (%s) at frame %lld: %s\n",
                     pilot.step, pilot.step < pilot.plan.size() ? pilot.plan[pilot.step].note : "end",
                     pilot.frame, pilot.failed ? pilot.failure.c_str() : "out of frames");
        return 1;
    }
    return 0;
}
