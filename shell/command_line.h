// The game's command line, in the usual GNU form: long options, each also
// as --option=value, unambiguous abbreviations, "--" ending the options.
#pragma once

#include <string>

struct PlatformConfig;

enum class CommandLineAction { Run, Help, Version, Error };

struct CommandLine {
    CommandLineAction action = CommandLineAction::Run;
    std::string error;  // one line, for Error
};

// Reads argv[1..argc-1] into `config` (folders, window, language).
CommandLine parseCommandLine(int argc, const char* const* argv, PlatformConfig* config);
// The game's --help text.
const char* gameUsage();
// The version the build was made as, "1.2.3".
const char* gameVersion();
// Prints what a Help, Version or Error line asks for (the error and the
// usage on standard error) and returns the exit code: 0, or 2 for an error.
int answerCommandLine(const CommandLine& line);
