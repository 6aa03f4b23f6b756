// The game's command line: each form of each option, what it sets, and the
// one-line reasons a line is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/command_line.h"

namespace {

// The source folder holds a bin folder, so it is accepted as --content; its bin subfolder is
// refused in the table below.
const std::string kSource = TOLLAVINE_SOURCE_DIR;

// For a Run case, fullscreen, contentRoot, datDir and language are the exact values the config
// should hold after parsing. For an Error case, only error is used, as a prefix of the message.
struct Case {
    std::vector<std::string> args;
    CommandLineAction action;
    // What the config holds afterwards (for Run), or the start of the error.
    int fullscreen;
    // Each config field has a default: fullscreen -1 and empty strings, as the argument-free case
    // shows.
    std::string contentRoot, datDir, language, error;
};

// argv[0] is the program name, as a real launch would give. The c_str pointers stay valid because
// args outlives the call.
CommandLine parse(const std::vector<std::string>& args, PlatformConfig* config) {
    std::vector<const char*> argv{"tollavine"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    return parseCommandLine(int(argv.size()), argv.data(), config);
}

using Run = CommandLineAction;

TEST(CommandLine, EachFormSetsItsFieldOrIsRefusedWithOneLine) {
    // Cases run in order, each on a fresh config, so a refused case must leave no trace; "--bad
    // --fullscreen" still expects fullscreen untouched.
    const Case cases[] = {
        {{}, Run::Run, -1, "", "", "", ""},
        {{"--help"}, Run::Help, -1, "", "", "", ""},
        {{"-h"}, Run::Help, -1, "", "", "", ""},
        {{"--version"}, Run::Version, -1, "", "", "", ""},
        {{"--version", "--help"}, Run::Help, -1, "", "", "", ""},
        {{"--help", "--version"}, Run::Help, -1, "", "", "", ""},
        {{"--fullscreen"}, Run::Run, 1, "", "", "", ""},
        {{"--windowed"}, Run::Run, 0, "", "", "", ""},
        // The last of the two wins, as with other programs.
        {{"--windowed", "--fullscreen"}, Run::Run, 1, "", "", "", ""},
        {{"--fullscreen", "--windowed"}, Run::Run, 0, "", "", "", ""},
        {{"--full"}, Run::Run, 1, "", "", "", ""},  // an unambiguous abbreviation
        {{"--content", kSource}, Run::Run, -1, kSource, "", "", ""},
        {{"--content=" + kSource}, Run::Run, -1, kSource, "", "", ""},
        {{"--saves", "/tmp/s"}, Run::Run, -1, "", "/tmp/s", "", ""},
        {{"--saves=/tmp/s p"}, Run::Run, -1, "", "/tmp/s p", "", ""},
        {{"--saves", "--lang"}, Run::Run, -1, "", "--lang", "", ""},  // a value is taken whole
        {{"--lang", "en"}, Run::Run, -1, "", "", "en", ""},
        {{"--lang=ja"}, Run::Run, -1, "", "", "ja", ""},
        {{"--lang=en", "--lang", "ja"}, Run::Run, -1, "", "", "ja", ""},
        {{"--", "--help"}, Run::Error, -1, "", "", "", "unexpected argument '--help'"},
        {{"--lang=fr"}, Run::Error, -1, "", "", "",
         "invalid argument 'fr' for '--lang'; valid arguments are 'ja' and 'en'"},
        {{"--lang=EN"}, Run::Error, -1, "", "", "", "invalid argument 'EN' for '--lang'"},
        {{"--lang="}, Run::Error, -1, "", "", "", "invalid argument '' for '--lang'"},
        {{"--lang"}, Run::Error, -1, "", "", "", "option '--lang' requires an argument"},
        {{"--content"}, Run::Error, -1, "", "", "", "option '--content' requires an argument"},
        {{"--content="}, Run::Error, -1, "", "", "", "empty folder for '--content'"},
        {{"--saves="}, Run::Error, -1, "", "", "", "empty folder for '--saves'"},
        {{"--content", "/nonexistent/tollavine"}, Run::Error, -1, "", "", "",
         "no game content in '/nonexistent/tollavine' for '--content'"},
        // The bin folder itself is not the folder that holds it.
        {{"--content", kSource + "/bin"}, Run::Error, -1, "", "", "", "no game content in '"},
        {{"--fullscreen=1"}, Run::Error, -1, "", "", "",
         "option '--fullscreen' doesn't allow an argument"},
        {{"--help=me"}, Run::Error, -1, "", "", "", "option '--help' doesn't allow an argument"},
        {{"--frobnicate"}, Run::Error, -1, "", "", "", "unrecognized option '--frobnicate'"},
        {{"--fullscreenx"}, Run::Error, -1, "", "", "", "unrecognized option '--fullscreenx'"},
        {{"--="}, Run::Error, -1, "", "", "", "option '--' is ambiguous; possibilities: '--help'"},
        {{"-x"}, Run::Error, -1, "", "", "", "invalid option -- 'x'"},
        {{"-"}, Run::Error, -1, "", "", "", "unexpected argument '-'"},
        {{"play"}, Run::Error, -1, "", "", "", "unexpected argument 'play'"},
        // A refused word stops the line: nothing after it is applied.
        {{"--bad", "--fullscreen"}, Run::Error, -1, "", "", "", "unrecognized option '--bad'"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += " " + a;
        // The trace shows the whole command line, such as "tollavine --lang=fr", beside any
        // failure in this iteration.
        SCOPED_TRACE("tollavine" + shown);
        PlatformConfig config;
        const CommandLine line = parse(c.args, &config);
        EXPECT_EQ(line.action, c.action);
        if (c.action == Run::Error) {
            // rfind at position 0 is a prefix test: it is 0 only when the error begins with the
            // expected text.
            EXPECT_EQ(line.error.rfind(c.error, 0), 0u) << line.error;
            // Each refusal must fit on one line.
            EXPECT_EQ(line.error.find('\n'), std::string::npos) << line.error;
            // The config is not checked after an error, since the case only sets out the message.
            continue;
        }
        EXPECT_EQ(line.error, "");
        EXPECT_EQ(config.fullscreen, c.fullscreen);
        EXPECT_EQ(config.contentRoot, c.contentRoot);
        EXPECT_EQ(config.datDir, c.datDir);
        EXPECT_EQ(config.language, c.language);
    }
}

TEST(CommandLine, HelpNamesEveryOptionAndVersionIsThreeNumbers) {
    // The usage text must name each option in the exact spelling listed, including its argument
    // form.
    const std::string usage = gameUsage();
    for (const char* option : {"--fullscreen", "--windowed", "--content=DIR", "--saves=DIR",
                               "--lang=ja|en", "--help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    // The manual page tells of each option too (roff writes - as \-).
    std::ifstream in(kSource + "/docs/man/tollavine.6.in");
    // The whole manual page is read into one string; the assertion below stops the test if the
    // file could not be opened.
    const std::string manual((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(manual.empty());
    for (const char* option : {"\\-\\-fullscreen", "\\-\\-windowed", "\\-\\-content \" DIR",
                               "\\-\\-saves \" DIR", "\\-\\-lang \" ja|en", "\\-h \", \" \\-\\-help",
                               "\\-\\-version"})
        EXPECT_NE(manual.find(option), std::string::npos) << option;
    const std::string version = gameVersion();
    int major = -1, minor = -1, patch = -1;
    char rest = 0;
    // The trailing %c makes any extra character count: "1.2.3" gives 3, "1.2.3-rc" gives 4 and
    // "1.2" gives 2, so only three bare numbers pass.
    EXPECT_EQ(std::sscanf(version.c_str(), "%d.%d.%d%c", &major, &minor, &patch, &rest), 3)
        << version;
    // A version starting with 0 is not accepted.
    EXPECT_GE(major, 1);
}

}  // namespace
