#include <algorithm>
#include <cstring>
#include <string>

#include "menu/menu.h"
#include "platform/platform.h"
#include "shell/game.h"

namespace {

struct OptionRow {
    int32_t OptionData::*value;  // nullptr: the language row, kept with the window settings
    int top, bottom;
    int step;      // right raises, left lowers by this much
    int fromZero;  // what right makes of 0
};

const OptionRow kRows[kOptionRows] = {
    {&OptionData::bgmVolume, 140, 190, 50, 5},
    {&OptionData::seVolume, 210, 255, 50, 5},
    {&OptionData::windowOpacity, 355, 402, 20, 20},
    {nullptr, 430, 475, 0, 0},
};

// Each row's description in the message window, Shift-JIS, by the menus'
// language (Japanese, English).
const char* const kDescriptions[2][kOptionRows][2] = {
    {
        // "BGMの音量を調整します。"
        {"BGM\x82\xcc\x89\xb9\x97\xca\x82\xf0\x92\xb2\x90\xae\x82\xb5\x82\xdc\x82\xb7\x81\x42", ""},
        // "効果音の音量を調整します。"
        {"\x8c\xf8\x89\xca\x89\xb9\x82\xcc\x89\xb9\x97\xca\x82\xf0\x92\xb2\x90\xae\x82\xb5\x82\xdc"
         "\x82\xb7\x81\x42",
         ""},
        // "メッセージウィンドウ（この説明が書いてある枠）" / "の透け具合を調整します。"
        {"\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45\x81\x69"
         "\x82\xb1\x82\xcc\x90\xe0\x96\xbe\x82\xaa\x8f\x91\x82\xa2\x82\xc4\x82\xa0\x82\xe9\x98\x67"
         "\x81\x6a",
         "\x82\xcc\x93\xa7\x82\xaf\x8b\xef\x8d\x87\x82\xf0\x92\xb2\x90\xae\x82\xb5\x82\xdc\x82\xb7"
         "\x81\x42"},
        // "文字と絵の言語を切り替えます。"
        {"\x95\xb6\x8e\x9a\x82\xc6\x8a\x47\x82\xcc\x8c\xbe\x8c\xea\x82\xf0\x90\xd8\x82\xe8\x91\xd6"
         "\x82\xa6\x82\xdc\x82\xb7\x81\x42",
         ""},
    },
    {
        {"Sets the volume of the music.", ""},
        {"Sets the volume of the sound effects.", ""},
        {"Sets how see-through the message window is", "(the frame this text is written in)."},
        {"Switches the language of the text and pictures.", ""},
    },
};

// The name of each language the game knows, in that language.
const char* languageName(const char* code) {
    if (!std::strcmp(code, "ja")) return "\x93\xfa\x96\x7b\x8c\xea";  // "日本語"
    if (!std::strcmp(code, "en")) return "English";
    return code;
}

constexpr int kBarLeft = 401;
constexpr int kBarWidth = 286;
constexpr int kScreenWidth = 1024;

// Worked in 64 bits: a value read from a damaged option.dat may sit near the
// int32 limits.
int32_t clampSetting(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, 0, 255)); }

void drawBars(const Game& game) {
    const uint32_t colour = platColor(230, 255, 0);
    for (const OptionRow& row : kRows) {
        if (!row.value) continue;
        // A value from a damaged file may be out of range: its bar stops at
        // the screen's edge and a negative one is empty.
        const int width = std::clamp(optionBarWidth(game.data.options.*row.value), 0,
                                     kScreenWidth - kBarLeft);
        platDrawBox(kBarLeft, row.top, kBarLeft + width, row.bottom, colour);
    }
}

// Brings a changed volume into force; values outside 0..255 never are.
void applySetting(Game& game, int row) {
    const OptionData& o = game.data.options;
    if (row == 0 && o.bgmVolume >= 0 && o.bgmVolume <= 255) {
        game.sound.bgmVolume = o.bgmVolume;
        applyVolumes(game.sound);
    } else if (row == 1 && o.seVolume >= 0 && o.seVolume <= 255) {
        game.sound.seVolume = o.seVolume;
        applyVolumes(game.sound);
    }
    // The window opacity is read by the window itself every frame.
}

// The language in force, by name, in the middle of its row's box.
void drawLanguage(const Game& game) {
    const OptionRow& row = kRows[kLanguageRow];
    const char* name = languageName(platLanguage());
    const int width = platTextWidth(game.font.handle, name);
    platDrawText(kBarLeft + (kBarWidth - width) / 2, (row.top + row.bottom) / 2 - 12, name,
                 platColor(230, 255, 0), game.font.handle, platColor(0, 20, 30));
}

// The next (step 1) or previous (-1) of the content's languages, round.
void stepLanguage(Game& game, int step) {
    const int count = platLanguageCount();
    if (count < 2) return;
    int current = 0;
    for (int i = 0; i < count; ++i)
        if (std::string(platLanguageAt(i)) == platLanguage()) current = i;
    switchLanguage(game.images, platLanguageAt((current + step + count) % count));
}

}  // namespace

int menuLanguage() { return std::string(platLanguage()) == "ja" ? 0 : 1; }

int optionBarWidth(int32_t value) {
    // The divisor is the single-precision constant; dividing in double keeps
    // 255 at 285 pixels.
    const double width = static_cast<double>(value) / static_cast<double>(0.8916084f);
    if (width >= 2147483647.0) return 2147483647;
    if (width <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(width);
}

int optionsScene(Game& game) {
    MenuState& m = game.menu;
    const InputState& in = game.input;
    const SoundBank& sound = game.sound;
    OptionData& options = game.data.options;
    // Bars, overlay and description show the row selected when the frame
    // began; a move shows on the next frame.
    const int shownRow = std::clamp<int>(m.optionsCursor, 0, kLanguageRow);
    const int last = kOptionRows - 1;
    // The description in the language the frame began in, as the pictures.
    const int language = menuLanguage();

    drawBars(game);
    platDrawImage(0, 0, game.images.optionsBackground);
    platDrawImage(0, 0, game.images.optionsRowOverlay[shownRow]);
    drawLanguage(game);

    const OptionRow& row = kRows[shownRow];
    if (in.upPressed) {
        playSe(sound, sound.seSelect);
        m.optionsCursor = m.optionsCursor <= 0 ? last : m.optionsCursor - 1;
    } else if (in.downPressed) {
        playSe(sound, sound.seSelect);
        m.optionsCursor = m.optionsCursor >= last ? 0 : m.optionsCursor + 1;
    } else if (in.rightPressed || in.leftPressed) {
        // Played before the change, at the volume in force until now.
        playSe(sound, sound.seSelect);
        if (!row.value) {
            stepLanguage(game, in.rightPressed ? 1 : -1);
        } else {
            int32_t& value = options.*row.value;
            if (in.rightPressed)
                value = clampSetting(value == 0 ? row.fromZero : int64_t{value} + row.step);
            else value = clampSetting(int64_t{value} - row.step);
            applySetting(game, shownRow);
        }
    }

    int result = 0;
    if (in.decidePressed || in.cancelPressed || in.button3Pressed || in.button4Pressed) {
        playSe(sound, sound.seEnter);
        // A failed write leaves the old file; the settings then hold until
        // the program ends.
        writeOptions(game.data);
        result = 1;
    }

    const char* const* description = kDescriptions[language][shownRow];
    const std::string lines[4] = {description[0], description[1], "", ""};
    drawMessageWindow(game, 0, lines, 0, 0);
    return result;
}
