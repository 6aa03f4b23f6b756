// What the game remembers of its window between runs, and which video
// drivers are worth trying for a real display.
#pragma once

#include <string>
#include <vector>

// What the game remembers of its window between runs, kept in a small text
// file of lines "key value" beside the saves.
struct WindowSettings {
    int width = 0;       // windowed client size; 0 x 0: none remembered
    int height = 0;
    int fullscreen = 0;  // 1: desktop fullscreen
    int display = 0;     // index of the display the window was on
    std::string language;  // the player's last language; "": none chosen yet
};
std::string formatWindowSettings(const WindowSettings& settings);
// False for damaged text (an unknown key, a value that is not a whole
// number in range, one side of the size without the other); `settings` then holds
// the defaults.
bool parseWindowSettings(const std::string& text, WindowSettings* settings);

// The language a run starts in, one of `available` (the content's, the base
// language first): the one asked for (the command line), else the player's
// last choice, else the system's first preferred language ("ja",
// "en_GB", "pt-BR", as the system names them) when the content has it, else
// English, else the base language. A name the content lacks is passed over.
std::string startLanguage(const std::string& asked, const std::string& remembered,
                          const std::vector<std::string>& preferred,
                          const std::vector<std::string>& available);

// Video drivers to try, in SDL's order, for a game that wants a real
// display: the off-screen and dummy drivers never count, and Wayland only
// where a Wayland session could exist (without one its library prints an
// error of its own). A comma-separated list for SDL's video-driver hint.
std::string displayDriverList(const std::vector<std::string>& available, bool waylandSession);
