// Recording backend for the unit tests: no window, no audio. Every draw and
// sound call is appended to a log with the blend state in force; input and
// random numbers come from the test.
#include <algorithm>
#include <deque>
#include <map>

#include "platform/fake/fake.h"
#include "platform/files/files.h"
#include "platform/platform.h"
#include "platform/random.h"

namespace {

// One process-wide record of what the platform calls did and what the tests set up. Image, sound
// and font handles count up from 1, so -1 is free to mark a failed load. fakeReset replaces all of
// it at once.
struct FakeState {
    std::vector<FakeCall> calls;
    // Erased by platDeleteImage, so platImageSize and platDecodeImage fail for a deleted handle
    // while its old calls keep their path.
    std::map<int, std::string> images;  // live image handles and their paths
    std::map<int, std::string> sounds;
    // Set only by a looping play of a loaded sound and cleared by platStopSound; one-shot plays
    // never enter it.
    std::map<int, int> looping;         // sound -> 1 while a loop plays
    int nextImage = 1;
    int nextSound = 1;
    int nextFont = 1;
    // Stamped onto every recorded call by record, so a draw's log entry shows the blend in force
    // when it was made.
    int blendMode = 0;
    int blendAlpha = 0;
    int padBits = 0, mouseButtons = 0, mouseX = 0, mouseY = 0;
    int escape = 0, closed = 0;
    // Consumed front first by platRandom; randomFallback answers once it is empty.
    std::deque<int> randoms;
    int randomFallback = 0;
    std::vector<RandomDraw> randomDraws;  // every draw since the reset
    // Neither pointer is owned. While scripted is non-null it overrides the escape, pad and mouse
    // fields below.
    RandomTape* randomTape = nullptr;
    const ScriptedInput* scripted = nullptr;
};

FakeState& state() {
    static FakeState s;
    return s;
}

// Returns a reference into calls, which the next push_back may invalidate, so each caller fills
// its fields before recording anything else.
FakeCall& record(FakeOp op) {
    FakeState& s = state();
    s.calls.push_back(FakeCall{});
    FakeCall& c = s.calls.back();
    c.op = op;
    c.blendMode = s.blendMode;
    c.blendAlpha = s.blendAlpha;
    return c;
}

// Looks the path up before any erase, so a DeleteImage call still carries the path of the image it
// deletes.
FakeCall& recordImage(FakeOp op, int image) {
    FakeCall& c = record(op);
    c.image = image;
    auto it = state().images.find(image);
    if (it != state().images.end()) c.imagePath = it->second;
    return c;
}

// Only a result of exactly 1 counts as present; any other value is treated as absent.
bool fileExists(const char* path) { return platFileExists(path) == 1; }

}  // namespace

// --- test controls ---------------------------------------------------------

void fakeReset() {
    // Also clears the tape and scripted-input pointers and restarts handle numbering at 1. The
    // file layer is unconfigured and any armed write failure is disarmed with -1.
    state() = FakeState{};
    filesConfigure("", "");
    filesFailNextWrite(-1);
}

void fakeSetContentRoot(const std::string& root, const std::string& datDir) {
    filesConfigure(root, datDir);
}

void fakeSetInput(int padBits, int mouseButtons, int mouseX, int mouseY) {
    FakeState& s = state();
    s.padBits = padBits;
    s.mouseButtons = mouseButtons;
    s.mouseX = mouseX;
    s.mouseY = mouseY;
}

void fakeSetEscape(int down) { state().escape = down; }
void fakeSetWindowClosed(int closed) { state().closed = closed; }

void fakeQueueRandom(const std::vector<int>& values) {
    // Appended after any values still queued, so earlier queues are used up first.
    for (int v : values) state().randoms.push_back(v);
}

void fakeSetRandomFallback(int value) { state().randomFallback = value; }
int fakeRandomCalls() { return static_cast<int>(state().randomDraws.size()); }
const std::vector<RandomDraw>& fakeRandomDraws() { return state().randomDraws; }

const std::vector<FakeCall>& fakeCalls() { return state().calls; }
void fakeClearCalls() { state().calls.clear(); }

// Returns copies, so the result stays valid after later calls or fakeClearCalls.
std::vector<FakeCall> fakeCallsOf(FakeOp op) {
    std::vector<FakeCall> out;
    for (const FakeCall& c : state().calls)
        if (c.op == op) out.push_back(c);
    return out;
}

std::string fakeImagePath(int image) {
    auto it = state().images.find(image);
    return it == state().images.end() ? std::string() : it->second;
}

// True only for a sound started looping and not yet stopped.
int fakeSoundPlaying(int sound) {
    auto it = state().looping.find(sound);
    return it != state().looping.end() && it->second;
}

void fakeFailNextWrite(int afterBytes) { filesFailNextWrite(afterBytes); }

// --- platform --------------------------------------------------------------

int platInit(const PlatformConfig& config) {
    // Init is logged before the file layer is configured, so it is always the first call after a
    // reset.
    record(FakeOp::Init);
    filesConfigure(config.contentRoot, config.datDir);
    // Tests name their language; none named is the base content.
    if (languageAvailable(config.language)) filesSetLanguage(config.language);
    // The fake platSeedRandom does nothing, so a seed never changes the fake's draws.
    if (config.seeded) platSeedRandom(config.seed);
    return 0;
}

int platSetLanguage(const char* language) {
    if (!language || !languageAvailable(language)) return -1;
    filesSetLanguage(language);
    return 0;
}

void platShutdown() {}

const char* platStartError() { return ""; }

void platSetBackgroundColor(int r, int g, int b) {
    FakeCall& c = record(FakeOp::BackgroundColor);
    c.a = r;
    c.b = g;
    c.c = b;
}

// Nonzero tells the game the window was closed; the test sets it with fakeSetWindowClosed.
int platProcessMessages() { return state().closed; }

int platClearScreen() {
    record(FakeOp::Clear);
    return 0;
}

int platEscapeDown() {
    const FakeState& s = state();
    return s.scripted ? s.scripted->escape : s.escape;
}

int platPresent() {
    record(FakeOp::Present);
    return 0;
}

int platPadBits() {
    const FakeState& s = state();
    return s.scripted ? s.scripted->padBits : s.padBits;
}

int platMouseButtons() {
    const FakeState& s = state();
    return s.scripted ? s.scripted->mouseButtons : s.mouseButtons;
}

// A null pointer leaves that coordinate unwritten.
void platMousePosition(int* x, int* y) {
    const FakeState& s = state();
    if (x) *x = s.scripted ? s.scripted->mouseX : s.mouseX;
    if (y) *y = s.scripted ? s.scripted->mouseY : s.mouseY;
}

namespace {

// A handle is given only when the file exists, and nextImage advances only then. A failed load is
// still logged, with handle -1 and the path text; a is 1 for on-demand loads.
int loadImage(const char* path, bool onDemand) {
    FakeState& s = state();
    int handle = -1;
    if (path && fileExists(path)) {
        handle = s.nextImage++;
        s.images[handle] = path;
    }
    FakeCall& c = record(FakeOp::LoadImage);
    c.text = path ? path : "";
    c.image = handle;
    c.a = onDemand ? 1 : 0;
    return handle;
}

}  // namespace

int platLoadImage(const char* path) { return loadImage(path, false); }
int platLoadImageOnDemand(const char* path) { return loadImage(path, true); }
void platPrepareImage(int image) { recordImage(FakeOp::PrepareImage, image); }
void platRestImage(int image) { recordImage(FakeOp::RestImage, image); }
void platDecodeSoon(int image) { recordImage(FakeOp::DecodeSoon, image); }

// Logged before the erase so the entry keeps the path.
void platDeleteImage(int image) {
    recordImage(FakeOp::DeleteImage, image);
    state().images.erase(image);
}

// Every live image reports 100 by 100. A dead or unknown handle reports 0 by 0 and returns -1.
int platImageSize(int image, int* width, int* height) {
    bool live = state().images.count(image) != 0;
    if (width) *width = live ? 100 : 0;
    if (height) *height = live ? 100 : 0;
    return live ? 0 : -1;
}

int platDecodeImage(int image) { return state().images.count(image) != 0 ? 0 : -1; }

void platSetBlendMode(int mode, int alpha) {
    state().blendMode = mode;
    state().blendAlpha = alpha;
}

// Packs into 0x00RRGGBB, each channel masked to its low byte. For example, r = 300 becomes 300 &
// 255 = 44, giving 44 << 16.
uint32_t platColor(int r, int g, int b) {
    return (uint32_t(r & 255) << 16) | (uint32_t(g & 255) << 8) | uint32_t(b & 255);
}

void platDrawImage(int x, int y, int image) {
    FakeCall& c = recordImage(FakeOp::DrawImage, image);
    c.x = x;
    c.y = y;
}

// The angle is stored as given; no turn is planned or checked.
void platDrawImageRotated(int cx, int cy, double angle, int image) {
    FakeCall& c = recordImage(FakeOp::DrawRotated, image);
    c.x = cx;
    c.y = cy;
    c.angle = angle;
}

void platDrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                       int image) {
    FakeCall& c = recordImage(FakeOp::DrawQuad, image);
    c.a = x1; c.b = y1; c.c = x2; c.d = y2;
    c.e = x3; c.f = y3; c.g = x4; c.h = y4;
}

void platDrawBox(int x1, int y1, int x2, int y2, uint32_t colour) {
    FakeCall& c = record(FakeOp::DrawBox);
    c.a = x1; c.b = y1; c.c = x2; c.d = y2;
    c.colour = colour;
}

void platDrawCircle(int x, int y, int radius, uint32_t colour) {
    FakeCall& c = record(FakeOp::DrawCircle);
    c.x = x;
    c.y = y;
    c.a = radius;
    c.colour = colour;
}

void platDrawLine(int x1, int y1, int x2, int y2, uint32_t colour) {
    FakeCall& c = record(FakeOp::DrawLine);
    c.a = x1; c.b = y1; c.c = x2; c.d = y2;
    c.colour = colour;
}

// Font handles only ever increase, and deleting one does not free its number. The size goes in a
// and the handle in b.
int platCreateFont(int size) {
    int font = state().nextFont++;
    FakeCall& c = record(FakeOp::CreateFont);
    c.a = size;
    c.b = font;
    return font;
}

void platDeleteFont(int font) { record(FakeOp::DeleteFont).a = font; }

void platDrawText(int x, int y, const char* sjis, uint32_t colour, int font,
                  uint32_t edgeColour) {
    FakeCall& c = record(FakeOp::DrawText);
    c.x = x;
    c.y = y;
    c.text = sjis ? sjis : "";
    c.colour = colour;
    c.a = font;
    // The edge colour's bits are stored in the int field b.
    c.b = static_cast<int>(edgeColour);
}

// A fixed advance of 12 pixels a byte: half of a full-width glyph at size 23.
int platTextWidth(int, const char* sjis) {
    // Counts bytes, not glyphs: "AB" gives 2 * 12 = 24, and a null string gives 0.
    return sjis ? static_cast<int>(std::char_traits<char>::length(sjis)) * 12 : 0;
}

int platLoadSound(const char* path) {
    FakeState& s = state();
    int handle = -1;
    if (path && fileExists(path)) {
        handle = s.nextSound++;
        s.sounds[handle] = path;
    }
    FakeCall& c = record(FakeOp::LoadSound);
    c.text = path ? path : "";
    c.sound = handle;
    return handle;
}

void platPlaySound(int sound, int loop) {
    FakeCall& c = record(FakeOp::PlaySound);
    c.sound = sound;
    c.a = loop;
    // A loop is marked only for a loaded sound, so fakeSoundPlaying stays 0 for a handle that
    // failed to load.
    if (loop && state().sounds.count(sound)) state().looping[sound] = 1;
}

void platStopSound(int sound) {
    record(FakeOp::StopSound).sound = sound;
    state().looping.erase(sound);
}

void platSetSoundVolume(int sound, int volume) {
    FakeCall& c = record(FakeOp::SoundVolume);
    c.sound = sound;
    c.a = volume;
}

// The tape answers first. Failing that, the queue's head is used, or the fallback when the queue
// is empty, clamped to 0..max: max 5 with 9 queued gives 5. Every draw, from the tape or not, is
// logged and written to the tape.
int platRandom(int max, RandomReason reason) {
    FakeState& s = state();
    int v;
    if (!answerFromTape(s.randomTape, max, reason, &v)) {
        v = s.randomFallback;
        if (!s.randoms.empty()) {
            v = s.randoms.front();
            s.randoms.pop_front();
        }
        // std::max(max, 0) keeps the upper bound from going below the lower one, so a negative max
        // yields 0.
        v = std::clamp(v, 0, std::max(max, 0));
    }
    s.randomDraws.push_back({reason, max, v});
    recordOnTape(s.randomTape, max, reason, v);
    return v;
}

void platSetRandomTape(RandomTape* tape) { state().randomTape = tape; }

void platSeedRandom(uint32_t) {}

void platSetScriptedInput(const ScriptedInput* input) { state().scripted = input; }

// Screenshots always fail here.
int platSaveScreenshot(const char*) { return -1; }

// Canvases are not recorded: the tests have no use for them.
int platCanvasCreate(int, int) { return -1; }
void platCanvasDrawFile(int, const char*, int, int, int, int) {}
void platCanvasFillBox(int, int, int, int, int, uint32_t, int) {}
void platCanvasDrawText(int, int, int, const char*, uint32_t, int, uint32_t) {}
int platCanvasSave(int, const char*) { return -1; }
void platCanvasDelete(int) {}
