#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "platform/files_internal.h"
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
    return failAfter >= 0 ? -1 : 0;
}

}  // namespace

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
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        out.push_back(raw[i]);
    }
    if (text) *text = std::move(out);
    return 0;
}

int platWriteFile(const char* path, const void* data, size_t size) {
    int failAfter = gFailAfter;
    gFailAfter = -1;
    const std::string target = platResolvePath(path);
    const std::string temp = tempPathOf(target);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    int failed = writeAll(fd, static_cast<const char*>(data), size, failAfter);
    if (!failed && ::fsync(fd) != 0) failed = -1;
    if (::close(fd) != 0) failed = -1;
    if (failed || std::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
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

int platRemoveStaleWrite(const char* path) {
    const std::string temp = tempPathOf(platResolvePath(path));
    if (::unlink(temp.c_str()) == 0 || errno == ENOENT) return 0;
    return -1;
}
