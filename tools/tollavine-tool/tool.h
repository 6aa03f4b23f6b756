// tollavine-tool: companion command for content authors and tests. Each
// subcommand is a function taking its arguments and returning the exit code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

// Arguments after the subcommand's name, with --bin taken out.
struct ToolArgs {
    std::string binDir;             // as given, or the game's default bin
    std::string shownBin;           // the folder as messages name it
    std::vector<std::string> rest;  // everything else, in order
    // The language of the texts and pictures (--lang): Japanese unless
    // asked, so that no run depends on the machine's locale.
    std::string language = "ja";
};

// The bin the game would use: beside the executable, else in the current
// directory.
std::string defaultBinDir();
// How messages name the default bin: its real folder (not the build
// folder's link to it), relative to the current directory when inside it.
std::string shownDefaultBin(const std::string& binDir);
// A game path ("bin/m/01.txt") as the author knows it: bin/ replaced by the
// folder shown.
std::string shownPath(const std::string& shownBin, const std::string& gamePath);

// Makes game paths ("bin/...") resolve into binDir for the platform's file
// functions; returns the content root to hand to the platform. A bin folder
// with another name is reached through a symlink named bin in a temporary
// folder, removed at exit.
std::string contentRootFor(const std::string& binDir);

// "FILE:LINE: KIND: MESSAGE", or "FILE: KIND: MESSAGE" for what concerns
// the whole file (line 0).
std::string findingText(const std::string& file, int line, const char* kind,
                        const std::string& message);
// Reports findingText(file, line, "error", message) on standard error.
void toolError(const std::string& file, int line, const std::string& message);
// Parses a whole decimal number (optional sign); false on anything else.
bool parseWholeNumber(const std::string& text, long long* value);
bool parseInt32(const std::string& text, int32_t* value);

// The help of one subcommand (what it does, a line per option), or nullptr
// for an unknown one; `help` prints every subcommand's.
const char* commandHelp(const std::string& command);
std::string toolHelp();
// A command line the subcommand cannot use: says why, then its help, on
// standard error. Returns 2, the exit code of a bad command line.
int badUsage(const char* command, const std::string& why);

struct Game;
struct ScriptPage;

// A script split once into lines, so that any page can be read without
// reading the file from its start again (which the game does for every
// page, and which would make a long script cost the square of its pages).
struct ScriptLines {
    std::string text;           // LF line ends
    std::vector<size_t> starts; // where each line starts, then the text's end
};
ScriptLines splitScript(const std::string& text);
// Lines as a line read gives them: an empty remainder after the last line
// end is none.
int scriptLineCount(const ScriptLines& script);
// Page p as the game's loader reads it (pictureNumber kept when the page has
// no number line).
void scriptPageAt(ScriptPage& page, const ScriptLines& script, int pageNumber);
// Pages the scene player reaches: page 0 when the script has a line, then
// each page after one that is not the last.
int reachablePages(const ScriptLines& script);
// `map --png`: the entered map's drawn part (the cells its text covers) with
// its tile images, `cellPixels` a cell, each object labelled with its event
// number and each exit with its slot. Returns the exit code.
int writeMapPicture(const Game& game, const std::string& mapText, int cellPixels,
                    const std::string& file);

int runCheck(const ToolArgs& args);
int runMap(const ToolArgs& args);
int runEvents(const ToolArgs& args);
int runScript(const ToolArgs& args);
int runLink(const ToolArgs& args);
int runSim(const ToolArgs& args);
int runBench(const ToolArgs& args);

// Input recording of `sim`: one run a line, "COUNT KEYS [MOUSE]".
struct InputRun {
    long long count = 0;
    int padBits = 0;
    int escape = 0;
    int hasMouse = 0;
    int mouseX = 0, mouseY = 0;
    int mouseButtons = 0;
};
// Parses a recording; on an error names the line and returns false.
bool parseInputRecording(const std::string& text, const std::string& file,
                         std::vector<InputRun>* runs);
// One run as a recording line, "COUNT KEYS [MOUSE]"; parses back to itself.
std::string formatInputRun(const InputRun& run);

// The real game on the SDL platform, headless, unpaced and seeded: the same
// seed and the same input give the same run.
struct HeadlessRun {
    std::unique_ptr<Game> game;
    ScriptedInput input;
    int sdlRenderer = 0;  // set before the start: PlatformConfig::sdlRenderer
    int fullFrames = 0;   // and PlatformConfig::fullFrames
    int windowed = 0;     // 1: a real window, paced at 60 Hz (measuring under a display)
    RandomTape* randomTape = nullptr;  // set before the start: records and answers the draws
    std::string language = "ja";  // PlatformConfig::language
    std::string windowSettings;  // with a window: the window.cfg it starts from ("": none)
    std::string tempDat;  // the save folder made for this run, removed at the end
    int code = -1;        // -1 while the game goes on, else its exit code
};
// Starts the platform and the game with its saves in datDir (empty: a new
// temporary folder). 0, or 1 after saying why on standard error.
int startHeadless(HeadlessRun& run, const std::string& binDir, const std::string& datDir,
                  uint32_t seed, const char* who);
// Runs one frame on the given input, up to showing it: the frame can be
// looked at or saved before presentHeadless shows it.
void stepHeadless(HeadlessRun& run, const InputRun& keys);
void presentHeadless(HeadlessRun& run);
void stopHeadless(HeadlessRun& run);

// `sim --trace`'s columns, without the line end: the first columns of the
// world trace too.
extern const char* const kTraceColumns;
// `sim --trace-world`: its header line, and a frame's line after the frame.
std::string worldTraceHeader();
void appendWorldTraceLine(std::string& out, long long frame, const Game& game);
// `sim --trace-random`: "frame range value rule", then "FRAME 0..MAX VALUE
// RULE" a draw, RULE the reason's name (open-cell, wander-up-down, ...).
const char* randomReasonName(int reason);
std::string randomTraceHeader();
void appendRandomTraceLines(std::string& out, long long frame,
                            const std::vector<RandomDraw>& draws);
// The draws of a file in that form (`sim --random`), with each one's line
// and frame; on a mistake names FILE:LINE and returns false.
struct GivenDraws {
    std::vector<RandomDraw> draws;
    std::vector<int> lines;
    std::vector<long long> frames;
    int lineCount = 0;
};
bool parseRandomDraws(const std::string& text, const std::string& file, GivenDraws* given);

// The scenes `bench` measures, in its order: title options gallery event
// play pause gameover.
std::vector<std::string> benchSceneNames();
// Starts the game with saves made for the scene (in a temporary folder) and
// plays the fixed way into it. 0, or 1 after saying why on standard error.
int enterBenchScene(HeadlessRun& run, const std::string& scene, const std::string& binDir);
// The input of the scene's measured frame `frame` (0, 1, ...).
InputRun benchSceneInput(const std::string& scene, long long frame);
// True while the frame about to run is one of the scene's.
bool inBenchScene(const std::string& scene, const Game& game);
