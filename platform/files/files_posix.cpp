// The file system calls of Linux and other POSIX systems.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/files.h"

namespace {

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Writes all bytes, stopping early (as a full disk would) when a fault is
// armed. Returns 0 when everything was written.
int writeAll(int fd, const char* data, size_t size, int failAfter) {
    size_t limit = size;
    if (failAfter >= 0 && static_cast<size_t>(failAfter) < size) limit = failAfter;
    size_t done = 0;
    while (done < limit) {
        ssize_t n = ::write(fd, data + done, limit - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        done += static_cast<size_t>(n);
    }
    if (failAfter < 0) return 0;
    errno = ENOSPC;
    return -1;
}

}  // namespace

bool sysIsDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool sysIsFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

long long sysFileSize(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

std::vector<std::string> sysFolderFiles(const std::string& path) {
    std::vector<std::string> names;
    DIR* d = ::opendir(path.c_str());
    if (!d) return names;
    while (dirent* e = ::readdir(d))
        if (sysIsFile(path + "/" + e->d_name)) names.push_back(e->d_name);
    ::closedir(d);
    return names;
}

bool sysMakeFolder(const std::string& path, bool privateToPlayer) {
    return ::mkdir(path.c_str(), privateToPlayer ? 0700 : 0755) == 0;
}

bool sysCanWriteFolder(const std::string& path) {
    return ::access(path.c_str(), W_OK | X_OK) == 0;
}

std::string sysExecutableFolder() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    return folderOf(std::string(buffer, static_cast<size_t>(n)));
}

std::string sysCurrentFolder() {
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

std::string sysPlayerDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Relative values are to be ignored, as for every XDG variable.
    if (xdg && xdg[0] == '/') return xdg;
    if (home && home[0] == '/') {
        std::string base = home;
        if (base.back() != '/') base += '/';
        return base + ".local/share";
    }
    return "";
}

int sysReadFile(const std::string& path, size_t maxBytes, std::string* bytes) {
    // Opened without waiting (a FIFO would block until a writer came), and
    // read only when it is a plain file: a FIFO, a device such as /dev/zero
    // or a folder is no file of the game's.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return 1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return 1;
    }
    std::string out;
    char buffer[8192];
    bool failed = false;
    while (out.size() < maxBytes) {
        const size_t want = std::min(sizeof buffer, maxBytes - out.size());
        const ssize_t n = ::read(fd, buffer, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (failed) return 1;
    if (bytes) *bytes = std::move(out);
    return 0;
}

std::FILE* sysOpenFile(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

int sysReplaceFile(const std::string& target, const std::string& temp, const char* data,
                   size_t size, int failAfter) {
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    int failed = writeAll(fd, data, size, failAfter);
    int why = errno;
    if (!failed && ::fsync(fd) != 0) {
        failed = -1;
        why = errno;
    }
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
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

std::string sysMakeTempFolder(const std::string& prefix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = tmp && tmp[0] == '/' ? tmp : "/tmp";
    if (pattern.back() != '/') pattern += '/';
    pattern += prefix + "-XXXXXX";
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

int sysRemoveFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return 0;
    return -1;
}
