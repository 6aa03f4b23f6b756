// Files: game paths resolved against the content root and the save folder,
// whole-file reads, crash-safe writes, and where the content and the saves
// are found. The rules are the same on every system; the system calls
// behind them are in files_posix.cpp or files_windows.cpp.
#include <cerrno>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files/files.h"
#include "platform/platform.h"

namespace {

std::string gContentRoot;
std::string gDatDir;
int gFailAfter = -1;

const char kDatPrefix[] = "bin/dat/";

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
        if (slash != std::string::npos && exe.substr(slash + 1) == "bin")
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
    if (dat.empty() && !installed) dat = writableSaveFolder(root);
    if (dat.empty()) dat = playerSaveFolder();
    // Without any folder the saves point at bin/dat and each write fails
    // (and says so).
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

bool filesLocate(const std::string& givenRoot, const std::string& givenDat, std::string* error) {
    GameFolders folders;
    if (!locateGameFolders(givenRoot, givenDat, sysExecutableFolder(), sysCurrentFolder(), &folders,
                           error))
        return false;
    filesConfigure(folders.contentRoot, folders.saveFolder);
    return true;
}

int sysReadFile(const std::string& path, size_t maxBytes, std::string* bytes) {
    FILE* f = sysOpenFile(path, "rb");
    if (!f) return 1;
    std::string out;
    char buffer[8192];
    while (out.size() < maxBytes) {
        const size_t want = std::min(sizeof buffer, maxBytes - out.size());
        const size_t n = std::fread(buffer, 1, want, f);
        if (n == 0) break;
        out.append(buffer, n);
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return 1;
    if (bytes) *bytes = std::move(out);
    return 0;
}

void filesConfigure(const std::string& contentRoot, const std::string& datDir) {
    gContentRoot = contentRoot;
    gDatDir = datDir;
}

void filesFailNextWrite(int afterBytes) { gFailAfter = afterBytes; }

std::string platResolvePath(const char* path) {
    std::string p = path ? path : "";
    if (!gDatDir.empty() && p.compare(0, sizeof kDatPrefix - 1, kDatPrefix) == 0)
        return joinPath(gDatDir, p.substr(sizeof kDatPrefix - 1));
    return joinPath(gContentRoot, p);
}

int platReadFile(const char* path, std::string* bytes) {
    std::string out;
    if (sysReadFile(platResolvePath(path), SIZE_MAX, &out) != 0) return 1;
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
