// Helpers shared by the tool's subcommands and the route autopilot.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files/files.h"
#include "platform/platform.h"
#include "tools/tollavine-tool/tool.h"

namespace fs = std::filesystem;

// Falls back to a relative "bin", resolved against the current folder, when platFindContentRoot
// finds no root.
std::string defaultBinDir() {
    // Where the game itself would look, the installed copy included.
    const std::string root = platFindContentRoot();
    return root.empty() ? std::string("bin") : (fs::u8path(root) / "bin").string();
}

// Gives the default folder as messages show it: relative when it lies inside the current folder,
// else absolute, and as given when it cannot be resolved. With the current folder /w, /w/bin shows
// as "bin", but /x/bin stays /x/bin because its relative form starts with "..".
std::string shownDefaultBin(const std::string& binDir) {
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(fs::u8path(binDir), ec);
    if (ec) return binDir;
    const fs::path here = fs::current_path(ec);
    if (!ec) {
        const fs::path inside = real.lexically_relative(here);
        if (!inside.empty() && *inside.begin() != "..") return inside.string();
    }
    return real.string();
}

// Rewrites a game path under "bin/" to the folder the user gave and leaves any other path
// unchanged. With shownBin "content/", "bin/a.txt" becomes "content/a.txt".
std::string shownPath(const std::string& shownBin, const std::string& gamePath) {
    if (gamePath.compare(0, 4, "bin/") != 0) return gamePath;
    std::string dir = shownBin;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir + "/" + gamePath.substr(4);
}

namespace {

// Temporary folder made at most once a process to hold a link named bin. It is removed at exit.
std::string gLinkFolder;

void removeLinkFolder() {
    std::error_code ec;
    if (!gLinkFolder.empty()) fs::remove_all(fs::u8path(gLinkFolder), ec);
}

}  // namespace

// Returns a root whose bin entry is the given folder. That root is the folder's parent when the
// folder is itself named bin, and otherwise the temporary folder holding a directory link named
// bin to it.
std::string contentRootFor(const std::string& binDir) {
    std::error_code ec;
    fs::path bin = fs::absolute(fs::u8path(binDir), ec);
    while (!bin.empty() && bin.filename().empty()) bin = bin.parent_path();  // trailing slash
    if (bin.filename() == "bin") return bin.parent_path().string();
    if (gLinkFolder.empty()) {
        const std::string made = sysMakeTempFolder("tollavine-bin");
        if (made.empty()) return bin.parent_path().string();
        gLinkFolder = made;
        // Registered on the first making only, because gLinkFolder stays set afterwards.
        std::atexit(removeLinkFolder);
    }
    fs::create_directory_symlink(bin, fs::u8path(gLinkFolder) / "bin", ec);
    return gLinkFolder;
}

// ("a.txt", 3, "error", "x") gives "a.txt:3: error: x". A line of 0 or less leaves out ":3".
std::string findingText(const std::string& file, int line, const char* kind,
                        const std::string& message) {
    const std::string where = line > 0 ? file + ":" + std::to_string(line) : file;
    return where + ": " + kind + ": " + message;
}

void toolError(const std::string& file, int line, const std::string& message) {
    std::fprintf(stderr, "%s\n", findingText(file, line, "error", message).c_str());
}

// Takes an optional sign and then digits only. The 18-character limit keeps every accepted value
// within long long, so strtoll cannot overflow. "+12" gives 12, while "", "-" and "1e3" are
// refused.
bool parseWholeNumber(const std::string& text, long long* value) {
    if (text.empty() || text.size() > 18) return false;
    size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size()) return false;
    for (size_t j = i; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9') return false;
    *value = std::strtoll(text.c_str(), nullptr, 10);
    return true;
}


bool parseInt32(const std::string& text, int32_t* value) {
    long long v;
    if (!parseWholeNumber(text, &v) || v < INT32_MIN || v > INT32_MAX) return false;
    *value = static_cast<int32_t>(v);
    return true;
}
