// The game's command line. Messages follow getopt_long's wording, so that
// the game answers like the other programs of a GNU system.
#include "shell/command_line.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace {

enum class Option { Help, Version, Fullscreen, Windowed, Content, Saves, Lang };

struct OptionSpec {
    const char* name;
    bool takesValue;
    Option option;
};

// findOption walks this table in order, so an ambiguous name lists its possibilities in this
// order. No two names share a first letter, so every non-empty prefix picks out at most one
// option. Only an empty name, as in --=x, is ambiguous.
const OptionSpec kOptions[] = {
    {"help", false, Option::Help},         {"version", false, Option::Version},
    {"fullscreen", false, Option::Fullscreen}, {"windowed", false, Option::Windowed},
    {"content", true, Option::Content},    {"saves", true, Option::Saves},
    {"lang", true, Option::Lang},
};

CommandLine failed(const std::string& why) { return {CommandLineAction::Error, why}; }

// The option a long name stands for: its full name or a prefix of only one.
// nullptr with `why` set otherwise.
const OptionSpec* findOption(const std::string& name, std::string* why) {
    const OptionSpec* found = nullptr;
    std::string candidates;
    int matches = 0;
    for (const OptionSpec& spec : kOptions) {
        if (name == spec.name) return &spec;
        // strncmp over the given name's length accepts it as a prefix; a name longer than the
        // option's meets its terminating null and fails.
        if (std::strncmp(spec.name, name.c_str(), name.size()) != 0) continue;
        found = &spec;
        ++matches;
        candidates += std::string(" '--") + spec.name + "'";
    }
    if (matches == 1) return found;
    *why = matches == 0 ? "unrecognized option '--" + name + "'"
                        : "option '--" + name + "' is ambiguous; possibilities:" + candidates;
    return nullptr;
}

// Applies one option with its value; "" or the reason the value is refused.
std::string apply(const OptionSpec& spec, const std::string& value, PlatformConfig* config,
                  CommandLineAction* action) {
    const std::string name = std::string("'--") + spec.name + "'";
    switch (spec.option) {
    case Option::Help: *action = CommandLineAction::Help; return "";
    case Option::Version:
        // Help outranks Version in either order: --help later overwrites Version, --version later
        // leaves Help; -h sets Help the same way.
        if (*action != CommandLineAction::Help) *action = CommandLineAction::Version;
        return "";
    case Option::Fullscreen: config->fullscreen = 1; return "";
    case Option::Windowed: config->fullscreen = 0; return "";
    case Option::Content:
        // An empty value, as in --saves=, is refused for both folders; the content folder is also
        // checked on the spot with platHoldsContent.
        if (value.empty()) return "empty folder for " + name;
        if (!platHoldsContent(value))
            return "no game content in '" + value + "' for " + name +
                   ": it should hold a folder bin with pic, m/mapping.txt and e/events.txt";
        config->contentRoot = value;
        return "";
    case Option::Saves:
        if (value.empty()) return "empty folder for " + name;
        config->datDir = value;
        return "";
    case Option::Lang:
        // Only the two exact codes are accepted, so --lang=EN is refused.
        if (value != "ja" && value != "en")
            return "invalid argument '" + value + "' for " + name +
                   "; valid arguments are 'ja' and 'en'";
        config->language = value;
        return "";
    }
    return "";
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv, PlatformConfig* config) {
    CommandLineAction action = CommandLineAction::Run;
    bool optionsEnded = false;
    // Options take effect as they are met: the first error returns at once, leaving config with
    // whatever earlier options set.
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // There are no positional arguments: a lone '-', a word without a leading dash, or
        // anything after "--" is refused.
        if (optionsEnded || word.size() < 2 || word[0] != '-')
            return failed("unexpected argument '" + word + "'");
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        if (word == "-h") {
            action = CommandLineAction::Help;
            continue;
        }
        // Short options other than -h are refused by their first letter: -v gives "invalid option
        // -- 'v'".
        if (word[1] != '-') return failed("invalid option -- '" + word.substr(1, 1) + "'");
        const size_t equals = word.find('=');
        // With '=' at index p the name is the p - 2 characters after the dashes: --lang=en has p =
        // 6, name "lang", value "en".
        const std::string name = word.substr(2, equals == std::string::npos ? equals : equals - 2);
        std::string why;
        const OptionSpec* spec = findOption(name, &why);
        if (!spec) return failed(why);
        std::string value;
        if (equals != std::string::npos) {
            if (!spec->takesValue)
                return failed(std::string("option '--") + spec->name + "' doesn't allow an argument");
            value = word.substr(equals + 1);
        } else if (spec->takesValue) {
            if (i + 1 >= argc)
                return failed(std::string("option '--") + spec->name + "' requires an argument");
            // The next word is taken as the value whatever it looks like, so --saves --help keeps
            // saves in a folder named --help.
            value = argv[++i];
        }
        why = apply(*spec, value, config, &action);
        if (!why.empty()) return failed(why);
    }
    // Without an error the action is Run unless help or version was asked.
    return {action, ""};
}

const char* gameUsage() {
    return "Usage: tollavine [OPTION]...\n"
           "Swim through a flooded cave on one breath at a time.\n"
           "\n"
           "      --fullscreen    start in fullscreen\n"
           "      --windowed      start in a window\n"
           "                        (without either: as the window was left last time)\n"
           "      --content=DIR   read the game's content from DIR/bin\n"
           "      --saves=DIR     keep the saves and settings in DIR\n"
           "      --lang=ja|en    play in Japanese or English\n"
           "  -h, --help          show this help and exit\n"
           "      --version       show the version and exit\n"
           "\n"
           "Keys, the settings files and where things are found: man 6 tollavine.\n";
}

// The build names the version (CMake's project version).
const char* gameVersion() { return TOLLAVINE_VERSION; }

int answerCommandLine(const CommandLine& line) {
    switch (line.action) {
    case CommandLineAction::Help: std::fputs(gameUsage(), stdout); return 0;
    case CommandLineAction::Version: std::printf("tollavine %s\n", gameVersion()); return 0;
    case CommandLineAction::Error:
        // The usage text follows the one-line error on standard error.
        std::fprintf(stderr, "tollavine: %s\n%s", line.error.c_str(), gameUsage());
        return 2;
    case CommandLineAction::Run: break;
    }
    // Run prints nothing and also gives 0; the caller tells it from Help and Version by the action
    // itself.
    return 0;
}
