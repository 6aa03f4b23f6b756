// The arithmetic of the SDL backend that needs no window: text decoding,
// volume scale, random numbers, frame pacing, window-to-screen mapping,
// the first window's size, the window settings file, the video drivers
// worth trying, stick dead zone and the rendered-text cache. Kept apart from
// SDL so the unit tests can check it.
#pragma once

#include <cstdint>
#include <list>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

// Shift-JIS text as Windows reads it (code page 932) to UTF-8. A byte
// sequence that does not decode becomes U+FFFD (or, for showing authors
// their files, the escape \xNN of its first byte) and decoding goes on with
// the next byte.
std::string cp932ToUtf8(const std::string& sjis, bool escapeBadBytes = false);

// Game volume 0..255 onto a mixer scale 0..maxVolume: 0 silent, 255 full,
// rising monotonically; values outside 0..255 are clamped.
int scaleVolume(int volume, int maxVolume);

// A generator whose results depend only on the seed, not on the standard
// library's distributions.
struct RandomSource {
    std::mt19937 engine;
};
void seedRandomSource(RandomSource& source, uint32_t seed);
// Uniform 0..max inclusive; 0 for max <= 0.
int randomUpTo(RandomSource& source, int max);

// 60 Hz deadlines on a performance counter of `frequency` ticks a second.
// The period's remainder is carried, so 60 frames span exactly one second of
// ticks; a frame later than one whole period starts a new schedule instead of
// hurrying to catch up.
struct FramePacer {
    uint64_t frequency = 0;
    uint64_t fps = 60;
    uint64_t deadline = 0;
    uint64_t carry = 0;  // remainder ticks x fps not yet added
};
void pacerStart(FramePacer& pacer, uint64_t frequency, uint64_t now, int fps);
// The deadline of the next frame, given the time it is now (after this
// frame was drawn).
uint64_t pacerNextDeadline(FramePacer& pacer, uint64_t now);

// Where the 1024 x 768 screen is shown inside the window's drawable area:
// as large as fits, centred, aspect kept.
struct ViewRect {
    int x = 0, y = 0, w = 0, h = 0;
};
ViewRect fitView(int outputW, int outputH, int screenW, int screenH);
// The one choice of filter for showing the screen in the view: true (nearest
// pixel, sharp) at a whole multiple of the screen's size, false (linear)
// otherwise, so that no pixel row is doubled where its neighbours are not.
bool sharpScale(const ViewRect& view, int screenW, int screenH);
// What to show again of a screen when only the pixels under `boxes` changed:
// each band of `band` rows the boxes touch becomes one rect from the
// leftmost to the rightmost changed pixel in it, and neighbouring bands
// with the same span are joined. Boxes are clipped to the screen; none
// left, no rect.
std::vector<ViewRect> changedRects(const std::vector<ViewRect>& boxes, int screenW, int screenH,
                                   int band);
// A window point (in window coordinates, which on high-density displays are
// not the drawable's pixels) to a screen point.
void windowToScreen(int wx, int wy, int windowW, int windowH, int outputW, int outputH,
                    const ViewRect& view, int screenW, int screenH, int* sx, int* sy);

// A picture turned as SDL's software renderer turns it (nearest pixel, about
// its centre, clockwise on screen for a positive angle): the turned
// picture's rect, relative to the unturned picture's top-left corner, and
// the steps through the source. A plan says nothing for an angle that is no
// number (w = h = 0).
struct TurnPlan {
    int x = 0, y = 0, w = 0, h = 0;
    int quarter = -1;        // 0..3: a whole number of quarter turns, pixels moved exactly
    int64_t icos = 0, isin = 0;  // 16.16 source steps a pixel to the right
    double centreX = 0, centreY = 0;
};
TurnPlan planTurn(int w, int h, double degrees);
// Pixels from..to (exclusive) of row `row` of the turned picture into `out`:
// each the source pixel it takes, or 0 where it takes none. `src` is the
// whole unturned picture, w x h words a row after the other.
void turnRow(const uint32_t* src, int w, int h, const TurnPlan& plan, int row, int from, int to,
             uint32_t* out);
// The pixels from..to (exclusive) of row `row` of the turned picture that
// take a source pixel inside the box x0..x1 by y0..y1 (exclusive): every
// other pixel of the row takes none of them. Empty: from >= to.
void turnRange(const TurnPlan& plan, int row, int x0, int y0, int x1, int y1, int* from, int* to);

// True when a screen point lies inside the screenW x screenH picture, false
// on the black bars around it.
bool onScreen(int sx, int sy, int screenW, int screenH);

// Client size of the first window, given the space the display offers
// (its usable area less the window decorations): a remembered size when it
// fits, else the picture at the largest whole scale that fits, or, when not
// even scale 1 fits, shrunk as far as needed with its aspect kept.
struct WindowSize {
    int w = 0, h = 0;
};
WindowSize firstWindowSize(int spaceW, int spaceH, WindowSize remembered, int pictureW,
                           int pictureH);

// What the game remembers of its window between runs, kept in a small text
// file of lines "key value" beside the saves.
struct WindowSettings {
    int width = 0;       // windowed client size; 0 x 0: none remembered
    int height = 0;
    int fullscreen = 0;  // 1: desktop fullscreen
    int display = 0;     // index of the display the window was on
};
std::string formatWindowSettings(const WindowSettings& settings);
// False for damaged text (an unknown key, a value that is not a whole
// number in range, one side of the size without the other); `settings` then holds
// the defaults.
bool parseWindowSettings(const std::string& text, WindowSettings* settings);

// Video drivers to try, in SDL's order, for a game that wants a real
// display: the off-screen and dummy drivers never count, and Wayland only
// where a Wayland session could exist (without one its library prints an
// error of its own). A comma-separated list for SDL's video-driver hint.
std::string displayDriverList(const std::vector<std::string>& available, bool waylandSession);

// Direction pad bits (0x1 down, 0x2 left, 0x4 right, 0x8 up) of a stick
// position in -32768..32767; each axis counts once past the dead zone.
int stickPadBits(int x, int y, int deadZone);

// Bytes of the first `maxChars` characters of a Shift-JIS string: a lead
// byte and its trail stay together, a lead byte without a trail counts as
// one character.
size_t sjisPrefixBytes(const std::string& sjis, size_t maxChars);
// Bytes of the first `maxChars` code points of a UTF-8 string.
size_t utf8PrefixBytes(const std::string& utf8, size_t maxChars);

// Least-recently-used cache of rendered strings, bounded in entries and in
// bytes. The value is the backend's picture, which the caller releases when
// it is evicted.
struct TextCacheEntry {
    void* texture = nullptr;
    int width = 0;
    int height = 0;
    size_t bytes = 0;  // what the picture holds
};
struct TextCache {
    size_t capacity = 256;
    size_t byteCapacity = 16u << 20;
    size_t bytes = 0;
    std::list<std::pair<std::string, TextCacheEntry>> order;  // most recent first
    std::unordered_map<std::string, std::list<std::pair<std::string, TextCacheEntry>>::iterator>
        index;
};
std::string textCacheKey(int font, uint32_t colour, uint32_t edgeColour, const std::string& text);
// The entry of the key, now the most recent; nullptr when absent.
const TextCacheEntry* textCacheFind(TextCache& cache, const std::string& key);
// Adds the entry as the most recent and returns the textures that had to go
// (the least recently used beyond either capacity, or an old value of the
// key). The newest entry always stays, however large.
std::vector<void*> textCacheInsert(TextCache& cache, const std::string& key,
                                   const TextCacheEntry& entry);
// Removes the entries of one font (its key prefix) and returns their textures.
std::vector<void*> textCacheDropFont(TextCache& cache, int font);
// Removes every entry and returns the textures.
std::vector<void*> textCacheClear(TextCache& cache);
