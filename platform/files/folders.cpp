// Files: game paths resolved against the content root and the save folder,
// whole-file reads, crash-safe writes, and where the content and the saves
// are found. The rules are the same on every system; the system calls
// behind them are in files_posix.cpp or files_windows.cpp.
#include <cerrno>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/files/files.h"
#include "platform/platform.h"

namespace {

std::string gContentRoot;
std::string gDatDir;
int gFailAfter = -1;
std::string gLanguage = "ja";
std::set<std::string> gFallbacksReported;
bool gReportContent = false;
std::set<std::string> gReported;

const char kDatPrefix[] = "bin/dat/";
const char kLanguagesFolder[] = "bin/lang/";

std::string joinPath(const std::string& folder, const std::string& rest) {
    if (folder.empty()) return rest;
    if (folder.back() == '/') return folder + rest;
    return folder + "/" + rest;
}

// The temporary file a write of `target` goes through before the rename.
std::string tempPathOf(const std::string& target) { return target + ".tmp"; }

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes the folder and any missing folders above it, private to the player
// as a home's data folders are. True when it exists afterwards.
bool makeFolders(const std::string& path) {
    if (path.empty() || sysIsDirectory(path)) return !path.empty();
    const std::string parent = folderOf(path);
    if (parent != path && parent != "." && parent != "/" && !makeFolders(parent)) return false;
    return sysMakeFolder(path, true) || sysIsDirectory(path);
}

std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// The content's own file for a game path, overlays aside.
std::string basePathOf(const std::string& p) {
    if (!gDatDir.empty() && startsWith(p, kDatPrefix))
        return joinPath(gDatDir, p.substr(sizeof kDatPrefix - 1));
    return joinPath(gContentRoot, p);
}

}  // namespace

bool holdsContent(const std::string& root) {
    const std::string bin = joinPath(root, "bin/");
    return sysIsDirectory(bin + "pic") && sysIsFile(bin + "m/mapping.txt") &&
           sysIsFile(bin + "e/events.txt");
}

std::vector<ContentCandidate> contentCandidates(const std::string& exeDir, const std::string& cwd) {
    std::vector<ContentCandidate> out;
    const std::string exe = withoutTrailingSlash(exeDir);
    if (!exe.empty()) {
        out.push_back({exe, false});
        const size_t slash = exe.rfind('/');
        // PREFIX/games: where Debian's packages put the programs of games.
        const std::string folder = slash == std::string::npos ? "" : exe.substr(slash + 1);
        if (folder == "bin" || folder == "games")
            out.push_back({joinPath(exe.substr(0, slash), "share/tollavine"), true});
    }
    const std::string here = withoutTrailingSlash(cwd);
    if (!here.empty() && here != exe) out.push_back({here, false});
    return out;
}

std::string writableSaveFolder(const std::string& root) {
    const std::string dat = joinPath(root, "bin/dat");
    if (!sysIsDirectory(dat) && !sysMakeFolder(dat, false)) return "";
    return sysCanWriteFolder(dat) ? dat : "";
}

std::string playerSaveFolder() {
    const std::string base = sysPlayerDataFolder();
    if (base.empty()) return "";
    const std::string folder = joinPath(base, "tollavine");
    return makeFolders(folder) ? folder : "";
}

bool locateGameFolders(const std::string& givenRoot, const std::string& givenDat,
                       const std::string& exeDir, const std::string& cwd, GameFolders* folders,
                       std::string* error) {
    bool installed = false;
    std::string root = givenRoot;
    if (root.empty()) {
        std::string tried;
        for (const ContentCandidate& c : contentCandidates(exeDir, cwd)) {
            if (holdsContent(c.root)) {
                root = c.root;
                installed = c.installed;
                break;
            }
            tried += "\n  " + c.root;
        }
        if (root.empty()) {
            // A line a folder: it goes to standard error and a message box.
            if (error)
                *error = "the game's content was not found: a folder \"bin\" holding pic, "
                         "m/mapping.txt and e/events.txt.\nLooked in:" + tried;
            return false;
        }
    }
    std::string dat = givenDat;
    // A save folder the player names (--saves) is made when missing, as the
    // player's own folder is; one that cannot be made fails at each write,
    // which says so.
    if (!dat.empty()) makeFolders(dat);
    if (dat.empty() && !installed) dat = writableSaveFolder(root);
    if (dat.empty()) dat = playerSaveFolder();
    // A player's folder that cannot be made is still the one the saves point
    // at, so that each failed write names the folder the player set; without
    // any, bin/dat, whose writes fail (and say so).
    if (dat.empty() && !sysPlayerDataFolder().empty())
        dat = joinPath(sysPlayerDataFolder(), "tollavine");
    if (dat.empty()) dat = joinPath(root, "bin/dat");
    folders->contentRoot = root;
    folders->saveFolder = dat;
    return true;
}

std::string platFindContentRoot() {
    const std::string exe = sysExecutableFolder();
    for (const ContentCandidate& c : contentCandidates(exe, sysCurrentFolder()))
        if (holdsContent(c.root)) return c.root;
    return "";
}

int platHoldsContent(const std::string& root) { return holdsContent(root) ? 1 : 0; }

bool filesLocate(const std::string& givenRoot, const std::string& givenDat, std::string* error) {
    GameFolders folders;
    if (!locateGameFolders(givenRoot, givenDat, sysExecutableFolder(), sysCurrentFolder(), &folders,
                           error))
        return false;
    filesConfigure(folders.contentRoot, folders.saveFolder);
    return true;
}

void filesConfigure(const std::string& contentRoot, const std::string& datDir) {
    gContentRoot = contentRoot;
    gDatDir = datDir;
    gLanguage = kBaseLanguage;
    gFallbacksReported.clear();
}

void filesFailNextWrite(int afterBytes) { gFailAfter = afterBytes; }

const char kBaseLanguage[] = "ja";

bool languageNameValid(const std::string& name) {
    if (name.size() < 2 || name.size() > 8) return false;
    for (char c : name)
        if (c < 'a' || c > 'z') return false;
    return true;
}

bool languageAvailable(const std::string& name) {
    if (name == kBaseLanguage) return true;
    return languageNameValid(name) && sysIsDirectory(joinPath(gContentRoot, kLanguagesFolder + name));
}

void filesSetLanguage(const std::string& name) {
    gLanguage = languageNameValid(name) ? name : std::string(kBaseLanguage);
}

const std::string& filesLanguage() { return gLanguage; }

namespace {

// The languages the game can name on its options screen, in their order.
const char* const kKnownLanguages[] = {"ja", "en"};

}  // namespace

const char* platLanguage() { return gLanguage.c_str(); }

int platLanguageCount() {
    int count = 0;
    for (const char* name : kKnownLanguages) count += languageAvailable(name) ? 1 : 0;
    return count;
}

const char* platLanguageAt(int index) {
    for (const char* name : kKnownLanguages)
        if (languageAvailable(name) && index-- == 0) return name;
    return kBaseLanguage;
}

std::string overlayPathOf(const char* path) {
    const std::string p = path ? path : "";
    // Saves are the player's, and an overlay never holds another overlay.
    if (gLanguage == kBaseLanguage || !startsWith(p, "bin/") || startsWith(p, kDatPrefix) ||
        startsWith(p, kLanguagesFolder))
        return "";
    const std::string overlay =
        joinPath(gContentRoot, kLanguagesFolder + gLanguage + "/" + p.substr(4));
    return sysIsFile(overlay) ? overlay : "";
}

bool overlayFallback(const char* path, std::string* basePath) {
    const std::string overlay = overlayPathOf(path);
    if (overlay.empty()) return false;
    if (gFallbacksReported.insert(overlay).second)
        std::fprintf(stderr, "tollavine: %s cannot be loaded; the game uses %s instead\n",
                     overlay.c_str(), basePathOf(path).c_str());
    *basePath = basePathOf(path);
    return true;
}

void filesReportContent(bool speak) {
    gReportContent = speak;
    gReported.clear();
}

void platReportContent(const char* path, const std::string& what) {
    if (!gReportContent || !path) return;
    const std::string file = platResolvePath(path);
    if (!gReported.insert(file + '\n' + what).second) return;
    std::fprintf(stderr, "tollavine: %s %s\n", file.c_str(), what.c_str());
}

std::string platResolvePath(const char* path) {
    const std::string overlay = overlayPathOf(path);
    return overlay.empty() ? basePathOf(path ? path : "") : overlay;
}

int platFileExists(const char* path) { return path && sysIsFile(platResolvePath(path)) ? 1 : 0; }

// The files the game reads whole are its text content, a few kilobytes each
// (fonts, which the tool also reads, a few megabytes): anything this large is
// no file of the game's, and is refused before a byte of it is read.
constexpr long long kLargestWholeFile = 64ll << 20;

int platReadFile(const char* path, std::string* bytes) {
    if (sysFileSize(platResolvePath(path)) > kLargestWholeFile) {
        platReportContent(path, "is larger than 64 MiB, far beyond any file of the game's; it is not read");
        return 1;
    }
    // Bounded still, should it grow meanwhile.
    std::string out;
    if (platReadFileUpTo(path, size_t(kLargestWholeFile) + 1, &out) != 0) return 1;
    if (out.size() > size_t(kLargestWholeFile)) return 1;
    if (bytes) *bytes = std::move(out);
    return 0;
}

int platReadFileUpTo(const char* path, size_t maxBytes, std::string* bytes) {
    std::string out;
    if (sysReadFile(platResolvePath(path), maxBytes, &out) != 0) {
        std::string base;
        if (!overlayFallback(path, &base) || sysReadFile(base, maxBytes, &out) != 0) return 1;
    }
    if (bytes) *bytes = std::move(out);
    return 0;
}

int platReadTextFile(const char* path, std::string* text) {
    std::string raw;
    if (platReadFile(path, &raw) != 0) return 1;
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        out.push_back(raw[i]);
    }
    if (text) *text = std::move(out);
    return 0;
}

int platWriteFile(const char* path, const void* data, size_t size) {
    const int failAfter = gFailAfter;
    gFailAfter = -1;
    const std::string target = platResolvePath(path);
    return sysReplaceFile(target, tempPathOf(target), static_cast<const char*>(data), size,
                          failAfter);
}

int platRemoveStaleWrite(const char* path) {
    return sysRemoveFile(tempPathOf(platResolvePath(path)));
}
