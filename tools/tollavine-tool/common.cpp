// Helpers shared by the tool's subcommands and the route autopilot.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/platform.h"
#include "tools/tollavine-tool/tool.h"

namespace fs = std::filesystem;

std::string defaultBinDir() {
    // Where the game itself would look, the installed copy included.
    const std::string root = platFindContentRoot();
    return root.empty() ? std::string("bin") : (fs::path(root) / "bin").string();
}

namespace {

std::string gLinkFolder;

void removeLinkFolder() {
    std::error_code ec;
    if (!gLinkFolder.empty()) fs::remove_all(gLinkFolder, ec);
}

}  // namespace

std::string contentRootFor(const std::string& binDir) {
    std::error_code ec;
    fs::path bin = fs::absolute(binDir, ec);
    while (!bin.empty() && bin.filename().empty()) bin = bin.parent_path();  // trailing slash
    if (bin.filename() == "bin") return bin.parent_path().string();
    if (gLinkFolder.empty()) {
        std::string pattern = (fs::temp_directory_path() / "tollavine-bin-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return bin.parent_path().string();
        gLinkFolder = pattern;
        std::atexit(removeLinkFolder);
    }
    fs::create_directory_symlink(bin, fs::path(gLinkFolder) / "bin", ec);
    return gLinkFolder;
}

void toolError(const std::string& file, int line, const std::string& message) {
    std::fprintf(stderr, "%s:%d: error: %s\n", file.c_str(), line, message.c_str());
}

bool parseWholeNumber(const std::string& text, long long* value) {
    if (text.empty() || text.size() > 18) return false;
    size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size()) return false;
    for (size_t j = i; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9') return false;
    *value = std::strtoll(text.c_str(), nullptr, 10);
    return true;
}

