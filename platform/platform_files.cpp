// Files: game paths resolved against the content root and the save folder,
// whole-file reads, crash-safe writes, and where the content and the saves
// are found on this machine.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files_internal.h"
#include "platform/platform.h"

namespace {

// Root that every game path is joined onto; when it is empty, joinPath returns paths unchanged, so
// they resolve against the current folder.
std::string gContentRoot;
// Folder that paths under bin/dat/ are redirected to; when it is empty, no redirect happens and
// those paths stay under the content root.
std::string gDatDir;
// Byte count at which the next write is made to fail; -1 means no fault is armed, and
// platWriteFile disarms it as soon as it reads it.
int gFailAfter = -1;

// Compared by its length without the terminator (8 characters), so "bin/dat" with no trailing
// slash does not match.
const char kDatPrefix[] = "bin/dat/";

// Adds a slash only when one is needed: ("a", "b") gives "a/b", ("a/", "b") gives "a/b", and ("",
// "b") gives "b".
std::string joinPath(const std::string& folder, const std::string& rest) {
    if (folder.empty()) return rest;
    if (folder.back() == '/') return folder + rest;
    return folder + "/" + rest;
}

// The temporary file a write of `target` goes through before the rename.
std::string tempPathOf(const std::string& target) { return target + ".tmp"; }

// Examples: "/a/b" gives "/a", "/x" gives "/", and "x" gives ".".
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Writes all bytes, stopping early (as a full disk would) when a fault is
// armed. Returns 0 when everything was written.
int writeAll(int fd, const char* data, size_t size, int failAfter) {
    // With a fault armed at 10 bytes and a 100-byte write, only 10 bytes go out; a fault at or
    // beyond the size lets every byte go out.
    size_t limit = size;
    if (failAfter >= 0 && static_cast<size_t>(failAfter) < size) limit = failAfter;
    size_t done = 0;
    while (done < limit) {
        ssize_t n = ::write(fd, data + done, limit - done);
        if (n < 0) {
            // An interrupted write is retried from the same offset.
            if (errno == EINTR) continue;
            return -1;
        }
        done += static_cast<size_t>(n);
    }
    // Any armed fault fails the write, even when every byte went out, and reports ENOSPC.
    if (failAfter < 0) return 0;
    errno = ENOSPC;
    return -1;
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Makes the folder and any missing folders above it, private to the player
// as a home's data folders are. True when it exists afterwards.
bool makeFolders(const std::string& path) {
    // An empty path fails; an existing folder succeeds without any mkdir.
    if (path.empty() || isDirectory(path)) return !path.empty();
    const std::string parent = folderOf(path);
    // Parents are made first; the recursion stops at "." or "/", which are never created.
    if (parent != path && parent != "." && parent != "/" && !makeFolders(parent)) return false;
    // A failed mkdir still counts as success when the folder exists afterwards, for example when
    // it was already there.
    return ::mkdir(path.c_str(), 0700) == 0 || isDirectory(path);
}

std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Linux only; an empty result leaves the candidate list to the current folder alone.
std::string executableFolder() {
    char buffer[PATH_MAX];
    // readlink does not terminate the buffer, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    return folderOf(std::string(buffer, static_cast<size_t>(n)));
}

std::string currentFolder() {
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

}  // namespace

// A root counts only if bin/pic is a folder and both bin/m/mapping.txt and bin/e/events.txt are
// regular files.
bool holdsContent(const std::string& root) {
    const std::string bin = joinPath(root, "bin/");
    return isDirectory(bin + "pic") && isFile(bin + "m/mapping.txt") &&
           isFile(bin + "e/events.txt");
}

// Candidates in the order they are tried: the executable's folder, then, when that folder is named
// bin, the sibling share/tollavine (installed), then the current folder. For exeDir "/usr/bin" the
// list is "/usr/bin", "/usr/share/tollavine", then cwd.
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
    // The current folder is skipped when it is the executable's folder, so one root is never tried
    // twice.
    if (!here.empty() && here != exe) out.push_back({here, false});
    return out;
}

// Creates bin/dat when it is missing, then accepts it only if it can be written and entered;
// otherwise it returns "".
std::string writableSaveFolder(const std::string& root) {
    const std::string dat = joinPath(root, "bin/dat");
    if (!isDirectory(dat) && ::mkdir(dat.c_str(), 0755) != 0) return "";
    return ::access(dat.c_str(), W_OK | X_OK) == 0 ? dat : "";
}

// Uses XDG_DATA_HOME, else HOME/.local/share, adding tollavine and creating it with mode 0700;
// returns "" when neither is an absolute path or the folder cannot be made.
std::string playerSaveFolder() {
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Relative values are to be ignored, as for every XDG variable.
    if (xdg && xdg[0] == '/') base = xdg;
    else if (home && home[0] == '/') base = joinPath(home, ".local/share");
    else return "";
    const std::string folder = joinPath(base, "tollavine");
    return makeFolders(folder) ? folder : "";
}

bool locateGameFolders(const std::string& givenRoot, const std::string& givenDat,
                       const std::string& exeDir, const std::string& cwd, GameFolders* folders,
                       std::string* error) {
    bool installed = false;
    // A given root is taken as it is, without holdsContent.
    std::string root = givenRoot;
    if (root.empty()) {
        std::string tried;
        for (const ContentCandidate& c : contentCandidates(exeDir, cwd)) {
            if (holdsContent(c.root)) {
                root = c.root;
                installed = c.installed;
                break;
            }
            // Every rejected root is collected for the error message.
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
    // Save folder precedence: the given one, then a writable bin/dat inside a root that is not
    // installed, then the player's data folder, then bin/dat as a last resort.
    if (dat.empty() && !installed) dat = writableSaveFolder(root);
    if (dat.empty()) dat = playerSaveFolder();
    // Without any folder the saves point at bin/dat and each write fails
    // (and says so).
    if (dat.empty()) dat = joinPath(root, "bin/dat");
    folders->contentRoot = root;
    folders->saveFolder = dat;
    return true;
}

// The same search as locateGameFolders, returning "" when no candidate holds content.
std::string platFindContentRoot() {
    const std::string exe = executableFolder();
    for (const ContentCandidate& c : contentCandidates(exe, currentFolder()))
        if (holdsContent(c.root)) return c.root;
    return "";
}

bool filesLocate(const std::string& givenRoot, const std::string& givenDat, std::string* error) {
    GameFolders folders;
    if (!locateGameFolders(givenRoot, givenDat, executableFolder(), currentFolder(), &folders,
                           error))
        return false;
    // Only a successful search changes the globals.
    filesConfigure(folders.contentRoot, folders.saveFolder);
    return true;
}

void filesConfigure(const std::string& contentRoot, const std::string& datDir) {
    gContentRoot = contentRoot;
    gDatDir = datDir;
}

void filesFailNextWrite(int afterBytes) { gFailAfter = afterBytes; }

std::string platResolvePath(const char* path) {
    // A null path is treated as "".
    std::string p = path ? path : "";
    // Example: with gDatDir "/h/.local/share/tollavine", "bin/dat/save1" becomes
    // "/h/.local/share/tollavine/save1"; every other path is joined onto gContentRoot.
    if (!gDatDir.empty() && p.compare(0, sizeof kDatPrefix - 1, kDatPrefix) == 0)
        return joinPath(gDatDir, p.substr(sizeof kDatPrefix - 1));
    return joinPath(gContentRoot, p);
}

// Returns 1 only when the file cannot be opened; bytes may be null when only the file's existence
// matters.
int platReadFile(const char* path, std::string* bytes) {
    FILE* f = std::fopen(platResolvePath(path).c_str(), "rb");
    if (!f) return 1;
    std::string out;
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    std::fclose(f);
    if (bytes) *bytes = std::move(out);
    return 0;
}

int platReadTextFile(const char* path, std::string* text) {
    std::string raw;
    if (platReadFile(path, &raw) != 0) return 1;
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        // Only CR directly followed by LF is dropped, so "a\r\nb" becomes "a\nb" while a lone CR
        // is kept.
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        out.push_back(raw[i]);
    }
    if (text) *text = std::move(out);
    return 0;
}

int platWriteFile(const char* path, const void* data, size_t size) {
    // The fault is read and disarmed first, so it hits exactly one write even when that write
    // fails early.
    int failAfter = gFailAfter;
    gFailAfter = -1;
    const std::string target = platResolvePath(path);
    const std::string temp = tempPathOf(target);
    // The target is replaced only by the rename after a complete, synced temporary file, so a
    // crash leaves either the old file or the new one, plus at most a stale .tmp.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    int failed = writeAll(fd, static_cast<const char*>(data), size, failAfter);
    // errno is captured at once, because the fsync, close, rename and unlink calls that follow may
    // change it.
    int why = errno;
    if (!failed && ::fsync(fd) != 0) {
        failed = -1;
        why = errno;
    }
    // A close error matters only when nothing has failed yet, so the first error is the one
    // reported.
    if (::close(fd) != 0 && !failed) {
        failed = -1;
        why = errno;
    }
    if (!failed && std::rename(temp.c_str(), target.c_str()) != 0) {
        failed = -1;
        why = errno;
    }
    if (failed) {
        ::unlink(temp.c_str());
        errno = why;  // the caller tells the player why, not the clean-up
        return -1;
    }
    // The rename is only durable once the folder's entry is on disk.
    int dir = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The folder sync is best effort; its failure does not fail the write.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

// Removes the .tmp a failed write may leave behind; a missing one counts as success.
int platRemoveStaleWrite(const char* path) {
    const std::string temp = tempPathOf(platResolvePath(path));
    if (::unlink(temp.c_str()) == 0 || errno == ENOENT) return 0;
    return -1;
}
