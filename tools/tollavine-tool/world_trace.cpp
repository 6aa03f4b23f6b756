// The world as `sim` shows it frame by frame: the world trace (swimmer,
// objects, grab, done flags, bubbles) and the trace of the random draws,
// which `sim --random` reads back.
#include <charconv>
#include <cstdio>
#include <sstream>

#include "shell/game.h"
#include "tools/tollavine-tool/tool.h"

namespace {

// Indexed by reason number. The trace writes these names, and parseRandomDraws maps them back to
// the same index.
const char* const kRandomReasonNames[kRandomReasonCount] = {
    "open-cell",
    "wander-up-down",
    "wander-left-right",
    "bubble-wobble",
};

// Writes a space, then the decimal value; 24 bytes hold any long long.
void appendNumber(std::string& out, long long value) {
    char buffer[24];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out += ' ';
    out.append(buffer, r.ptr);
}

// %.17g prints enough digits for the double to read back to the same value, so two traces can be
// compared exactly.
void appendExact(std::string& out, double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, " %.17g", value);
    out += buffer;
}

}  // namespace

const char* const kTraceColumns =
    "frame scene mapNumber x y oxygen light tilt facing strokeTimer surfaceTimer "
    "fadeCounter frameCounter paused currentEventId eventPage";

// 16 swimmer columns, 8 grab columns, 20 done flags, 20 rows of 8 and 10 bubbles of 8. The counts
// are fixed here while appendWorldTraceLine walks the actual arrays, so the header matches only
// while those arrays have these sizes.
std::string worldTraceHeader() {
    std::string h = kTraceColumns;
    h += " headOffsetX headOffsetY objectFrame grabState grabberRow grabbedRow grabTimer "
         "pendingReturnToPlay";
    for (int n = 0; n < 20; ++n) h += " done" + std::to_string(n);
    for (int row = 0; row < 20; ++row) {
        const std::string p = " row" + std::to_string(row) + ".";
        for (const char* column : {"event", "onMap", "active", "x", "y", "moveState", "facing",
                                   "heading"})
            h += p + column;
    }
    for (int slot = 0; slot < 10; ++slot) {
        const std::string p = " bubble" + std::to_string(slot) + ".";
        for (const char* column : {"active", "x", "y", "size", "wobble0", "wobble1", "wobble2",
                                   "wobble3"})
            h += p + column;
    }
    return h + "\n";
}

void appendWorldTraceLine(std::string& out, long long frame, const Game& g) {
    const PlayState& s = g.play;
    const EventTable& e = g.events;
    // The swimmer's columns, as `--trace` prints them.
    char buffer[24];
    // The frame goes first with no leading space; every later value is preceded by one.
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, frame).ptr);
    for (long long v : {g.session.scene, g.player.mapNumber, g.player.x, g.player.y,
                        g.player.oxygen, g.player.light, s.tilt, s.facing, s.strokeTimer,
                        s.surfaceTimer, s.fadeCounter, s.frameCounter, s.paused,
                        g.session.currentEventId, g.session.eventPage})
        appendNumber(out, v);
    for (long long v : {s.headOffsetX, s.headOffsetY, e.objectFrame, e.grabState, e.grabberRow,
                        e.grabbedRow, e.grabTimer, s.pendingReturnToPlay})
        appendNumber(out, v);
    for (int32_t done : g.data.save.eventDone) appendNumber(out, done);
    for (const EventRecord& r : e.rows) {
        for (long long v : {r.eventNumber, r.onMap, r.active, r.posX, r.posY, r.moveState,
                            r.facingBits})
            appendNumber(out, v);
        // The heading is each row's last column and the only one printed as an exact double.
        appendExact(out, r.heading);
    }
    for (const Bubble& b : s.bubbles) {
        for (long long v : {b.active, b.x, b.y, b.size, b.wobble[0], b.wobble[1], b.wobble[2],
                            b.wobble[3]})
            appendNumber(out, v);
    }
    out += '\n';
}

const char* randomReasonName(int reason) {
    // Out-of-range reasons print "unknown", a name parseRandomDraws refuses.
    return reason >= 0 && reason < kRandomReasonCount ? kRandomReasonNames[reason] : "unknown";
}

std::string randomTraceHeader() { return "frame range value rule\n"; }

void appendRandomTraceLines(std::string& out, long long frame,
                            const std::vector<RandomDraw>& draws) {
    for (const RandomDraw& d : draws) {
        // Example: frame 12, a draw of 0..3 that gave 1 for reason 0 becomes "12 0..3 1
        // open-cell".
        out += std::to_string(frame) + " 0.." + std::to_string(d.max) + " " +
               std::to_string(d.value) + " " + randomReasonName(d.reason) + "\n";
    }
}

bool parseRandomDraws(const std::string& text, const std::string& file, GivenDraws* given) {
    std::istringstream lines(text);
    std::string line;
    // Counts every line read, including headers, blanks and comments, so error line numbers match
    // the file.
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Drops the '\r' of CRLF lines, so the header comparison and the last word work on either
        // line end.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line + "\n" == randomTraceHeader()) continue;
        std::istringstream words(line);
        std::string frame, range, value, rule, extra;
        // Blank lines and lines whose first word starts with '#' are skipped.
        if (!(words >> frame) || frame[0] == '#') continue;
        if (!(words >> range >> value >> rule)) {
            toolError(file, number, "a draw is 'FRAME 0..MAX VALUE RULE', not '" + line + "'");
            return false;
        }
        long long f, max, v;
        if (!parseWholeNumber(frame, &f) || f < 0) {
            toolError(file, number, "frame '" + frame + "' is not a whole number >= 0");
            return false;
        }
        // MAX is at most INT32_MAX, so the later cast to int keeps it exactly.
        if (range.compare(0, 3, "0..") != 0 || !parseWholeNumber(range.substr(3), &max) ||
            max < 0 || max > INT32_MAX) {
            toolError(file, number, "range '" + range + "' is not 0..MAX");
            return false;
        }
        if (!parseWholeNumber(value, &v) || v < 0 || v > max) {
            toolError(file, number, "value '" + value + "' is not a whole number in " + range);
            return false;
        }
        int reason = -1;
        for (int r = 0; r < kRandomReasonCount; ++r)
            if (rule == kRandomReasonNames[r]) reason = r;
        if (reason < 0) {
            std::string known;
            for (const char* name : kRandomReasonNames) known += std::string(" ") + name;
            toolError(file, number, "unknown rule '" + rule + "' (rules:" + known + ")");
            return false;
        }
        if (words >> extra) {
            toolError(file, number, "unexpected '" + extra + "'");
            return false;
        }
        // The three vectors stay parallel: index k holds one draw, its line and its frame, which
        // drawRefused relies on.
        given->draws.push_back({reason, static_cast<int>(max), static_cast<int>(v)});
        given->lines.push_back(number);
        given->frames.push_back(f);
    }
    // The total lines read; drawRefused names the line after it when the draws run out.
    given->lineCount = number;
    return true;
}
