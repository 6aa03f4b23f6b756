// The tool's help: one text a subcommand, shown by `CMD --help`, by
// `help CMD`, after a bad command line, and all together by `help`.
#include <cstdio>
#include <string>

#include "tools/tollavine-tool/tool.h"

namespace {

// One entry for each subcommand. Having an entry is how main tells a known command from an unknown
// one.
struct CommandHelp {
    // Matched exactly and case-sensitively against the command word.
    const char* name;
    // Each text ends in a newline and starts with the tool's name, so callers print it right after
    // "usage: " and add no line end of their own.
    const char* text;  // synopsis, what it does, then a line per option
};

// The order here is the order of the full help. Only these seven commands are listed, so "help"
// and "--version" have no entry and "tollavine-tool help help" is reported as an unknown command.
const CommandHelp kCommands[] = {
    {"check",
     "tollavine-tool check [--lang NAME] [--bin DIR]\n"
     "    find the mistakes of a content folder: one finding a line, then a count;\n"
     "    exit 1 on any error\n"
     "    --lang NAME    check the game as it is in that language: the overlay\n"
     "                   bin/lang/NAME too (each file has a counterpart in the\n"
     "                   content, scripts keep their pages, pictures their size)\n"},
    {"map",
     "tollavine-tool map N [--done LIST] [--seed S] [--png FILE [--scale PX]] [--bin DIR]\n"
     "    print map N as the game enters it: 100 lines of tile ids, then its\n"
     "    objects and exits\n"
     "    --done LIST    events done, as event numbers 0..19 joined by commas\n"
     "    --seed S       seed of the random open cells (default 1)\n"
     "    --png FILE     draw the map's drawn part to a PNG instead, objects labelled\n"
     "                   with their event numbers, exits with their slots\n"
     "    --scale PX     pixels a map cell in the PNG, 4..200 (default 25)\n"},
    {"events",
     "tollavine-tool events [--bin DIR]\n"
     "    print the event table as the game loads it, a line a row\n"},
    {"script",
     "tollavine-tool script E P [--bin DIR]\n"
     "    print page P (from 0) of event E's script as the game loads it\n"},
    {"link",
     "tollavine-tool link M K F [--bin DIR]\n"
     "    print what the game reads from mapping.txt for map M, exit K,\n"
     "    field F (0 destination map, 1 column, 2 row)\n"},
    {"sim",
     "tollavine-tool sim [--input FILE] [--frames N] [--seed S] [--dat DIR] [--trace]\n"
     "                   [--trace-world FILE] [--trace-random FILE] [--random FILE]\n"
     "                   [--shot FRAME:FILE]... [--bin DIR]\n"
     "    run the real game headless and unpaced, fed from an input recording\n"
     "    --input FILE          the recording: lines of COUNT KEYS [MOUSE]\n"
     "    --frames N            frames to run (default: the recording's length)\n"
     "    --seed S              random seed; the same seed and input give the same run\n"
     "    --dat DIR             save folder (default: a temporary one, removed after)\n"
     "    --trace               a line of play values after every frame\n"
     "    --trace-world FILE    the whole world to FILE (- standard output): a\n"
     "                          header, then a line after every frame, columns\n"
     "                          parted by a space, in this order (it stays):\n"
     "                          the 16 columns of --trace; headOffsetX headOffsetY\n"
     "                          objectFrame grabState grabberRow grabbedRow\n"
     "                          grabTimer pendingReturnToPlay; done0..done19\n"
     "                          (eventDone); for each event row N 0..19, rowN.event\n"
     "                          onMap active x y moveState facing heading (radians,\n"
     "                          %.17g); for each bubble slot N 0..9, bubbleN.active\n"
     "                          x y size wobble0..wobble3. The swimmer's and the\n"
     "                          bubbles' x y are the view origin (the screen's\n"
     "                          centre is x+512, y+384), an object's its world\n"
     "                          point. --shot F pictures the world of line F-1\n"
     "    --trace-random FILE   every random draw to FILE (- standard output), in\n"
     "                          call order: a header, then 'FRAME 0..MAX VALUE RULE'\n"
     "                          a draw. RULE: open-cell (a map entered),\n"
     "                          wander-up-down, wander-left-right (a wanderer's\n"
     "                          turn: 1 up or left, 2 down or right), bubble-wobble\n"
     "                          (a bubble's corner, VALUE-4); frame 0 is the start\n"
     "    --random FILE         the draws from FILE, in that form, in order, instead\n"
     "                          of the generator (FRAME is not checked); a file that\n"
     "                          runs out or gives another range or rule than asked\n"
     "                          stops the run, naming FILE:LINE and the frame\n"
     "    --shot FRAME:FILE     screenshot of frame FRAME (from 1) to FILE; repeatable\n"},
    {"bench",
     "tollavine-tool bench [--frames N] [--scene NAME]... [--skip-repeats]\n"
     "                     [--title-wait N] [--window [--size WxH] [--fullscreen]]\n"
     "                     [--bin DIR]\n"
     "    measure a frame of each scene on the real backend, headless and unpaced:\n"
     "    title, options, gallery, event (the opening scene: picture, message window,\n"
     "    text), play (map 1's exit to map 2 taken, the fade, then map 2 with strokes\n"
     "    right and back left, the view moving nearly every frame, bubbles, radar\n"
     "    and HUD), pause, gameover (the last page as the picture slides in).\n"
     "    Every frame is drawn whole. A line a scene, 'SCENE FRAMES\n"
     "    MEDIAN_MS P90_MS FIRST_MS' (processor time of update, draw and present;\n"
     "    FIRST_MS the wall time of the slowest frame of the way in and the scene's\n"
     "    first ten, pacing included with --window), then 'limit MS' (the least\n"
     "    a frame can cost here: one whole frame copied and one blended, with the\n"
     "    compositor's widest loops; median, measured between the scenes' frames),\n"
     "    then\n"
     "    'startup MS WALL_MS' (processor and wall time from the start to the first\n"
     "    title frame, medians); standard\n"
     "    error notes the processor time of bare decoding of the files loaded at\n"
     "    start. Asserts nothing\n"
     "    --frames N       frames measured a scene (default 600)\n"
     "    --scene NAME     only this scene; repeatable\n"
     "    --title-wait N   frames the title shows before the way into the scene\n"
     "                     (default 0: straight in, while the pictures loaded at\n"
     "                     start are still being decoded)\n"
     "    --skip-repeats   as the game runs: a frame that repeats the last is left on\n"
     "                     the screen, not drawn again (the software compositor)\n"
     "    --window         a real window at 60 frames a second instead (needs a\n"
     "                     display, e.g. xvfb-run): 'SCENE FRAMES FPS LATE_PERCENT\n"
     "                     CPU_PERCENT CPU_MS PROCESS_MS FIRST_MS', frames a second,\n"
     "                     intervals over 20 ms, the program's share of one core,\n"
     "                     the game thread's processor time a frame (median), the\n"
     "                     program's a frame (mean, all threads), as above\n"
     "    --size WxH       the window's size (the display must hold it)\n"
     "    --fullscreen     the window desktop fullscreen\n"},
};

}  // namespace

// Linear search by name that returns the command's help text. It returns nullptr for any name that
// is not listed.
const char* commandHelp(const std::string& command) {
    for (const CommandHelp& c : kCommands)
        if (command == c.name) return c.text;
    // Callers test this null both to reject a command and to choose between the folder error and
    // the unknown-command message.
    return nullptr;
}

// Builds the whole help each time it is called: a header, every command's text, then the help and
// version lines, the options every command takes, and the exit codes.
std::string toolHelp() {
    std::string text =
        "usage: tollavine-tool COMMAND [ARGS] [--bin DIR]\n"
        "Companion tool of Tollavine for content authors.\n\n";
    // The extra newline after each text leaves a blank line between commands.
    for (const CommandHelp& c : kCommands) text += std::string(c.text) + "\n";
    // These entries live only in this text, so commandHelp keeps treating help and --version as
    // non-commands.
    text +=
        "tollavine-tool help [COMMAND]\n"
        "    this text, or one command's (also COMMAND --help)\n\n"
        "tollavine-tool --version\n"
        "    the version, as 'tollavine-tool 1.2.3'\n\n"
        "Every command:\n"
        "    --bin DIR      the content folder (default: the bin the game uses)\n"
        "    --lang NAME    the language of the texts and pictures: ja (default), or\n"
        "                   a folder bin/lang/NAME that holds what differs (check,\n"
        "                   script, sim)\n"
        "    --help, -h     the command's help\n"
        "Exit codes: 0 done, 1 a mistake in the content or a file that does not\n"
        "exist (named FILE:LINE on standard error), 2 a command line it cannot use.\n";
    return text;
}

// Prints the command and the reason, then "usage: " with that command's help. It returns 2, the
// exit code for an unusable command line, so subcommands can write "return badUsage(...)".
// badUsage("map", "which map? (a map number)") prints that line, then "usage: tollavine-tool map N
// ...".
int badUsage(const char* command, const std::string& why) {
    // For a command with no entry, "usage: " is printed with nothing after it.
    std::fprintf(stderr, "tollavine-tool %s: %s\nusage: %s", command, why.c_str(),
                 commandHelp(command) ? commandHelp(command) : "");
    return 2;
}
