// The file system calls of Windows. Paths arrive as UTF-8 and go to the
// wide (UTF-16) calls, so a folder named in any language works whatever the
// system's code page is.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "platform/files/files.h"

namespace {

std::wstring wide(const std::string& utf8) {
    if (utf8.empty()) return std::wstring();
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                      nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

// UTF-8 with '/' between folders, as the rules above expect.
std::string narrow(const wchar_t* text, size_t length) {
    if (length == 0) return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0,
                                      nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), out.data(), n, nullptr,
                        nullptr);
    for (char& ch : out)
        if (ch == '\\') ch = '/';
    return out;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return ".";
    return path.substr(0, slash == 0 ? 1 : slash);
}

// errno for the Windows error of the last call, so the player is told the
// same reasons as on other systems.
int errnoOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    default: return EIO;
    }
}

DWORD attributesOf(const std::string& path) {
    return GetFileAttributesW(wide(path).c_str());
}

// Writes all bytes, stopping early (as a full disk would) when a fault is
// armed. Returns 0 when everything was written.
int writeAll(HANDLE file, const char* data, size_t size, int failAfter) {
    size_t limit = size;
    if (failAfter >= 0 && static_cast<size_t>(failAfter) < size) limit = failAfter;
    size_t done = 0;
    while (done < limit) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(limit - done, 1u << 30));
        DWORD wrote = 0;
        if (!WriteFile(file, data + done, chunk, &wrote, nullptr)) {
            errno = errnoOf(GetLastError());
            return -1;
        }
        done += wrote;
    }
    if (failAfter < 0) return 0;
    errno = ENOSPC;
    return -1;
}

}  // namespace

bool sysIsDirectory(const std::string& path) {
    const DWORD a = attributesOf(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool sysIsFile(const std::string& path) {
    const DWORD a = attributesOf(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

long long sysFileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(wide(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return -1;
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::vector<std::string> sysFolderFiles(const std::string& path) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(wide(path + "/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(narrow(found.cFileName, wcslen(found.cFileName)));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// A folder under the player's profile is private to the player already.
bool sysMakeFolder(const std::string& path, bool) {
    return CreateDirectoryW(wide(path).c_str(), nullptr) != 0;
}

// Windows has no cheap access() for folders that tells the truth about
// ACLs: a file is made and removed to find out.
bool sysCanWriteFolder(const std::string& path) {
    if (!sysIsDirectory(path)) return false;
    const std::wstring probe = wide(path + "/.tollavine-write-check.tmp");
    const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

std::string sysExecutableFolder() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return "";
        if (n < buffer.size()) return folderOf(narrow(buffer.data(), n));
        if (buffer.size() >= 32768) return "";
        buffer.resize(buffer.size() * 2);
    }
}

std::string sysCurrentFolder() {
    const DWORD n = GetCurrentDirectoryW(0, nullptr);
    if (n == 0) return ".";
    std::wstring buffer(n, L'\0');
    const DWORD got = GetCurrentDirectoryW(n, buffer.data());
    if (got == 0 || got >= n) return ".";
    std::string out = narrow(buffer.data(), got);
    // "C:/" keeps its slash; other folders have none at the end.
    if (out.size() > 3 && out.back() == '/') out.pop_back();
    return out;
}

std::string sysPlayerDataFolder() {
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (!appData || !appData[0]) return "";
    const std::string folder = narrow(appData, wcslen(appData));
    // Only a full path ("C:/..." or "//server/..."): a relative one would
    // put saves wherever the game happened to start.
    const bool drive = folder.size() >= 3 && folder[1] == ':' && folder[2] == '/';
    const bool share = folder.size() >= 2 && folder[0] == '/' && folder[1] == '/';
    return drive || share ? folder : std::string();
}

std::FILE* sysOpenFile(const std::string& path, const char* mode) {
    return _wfopen(wide(path).c_str(), wide(mode).c_str());
}

int sysReplaceFile(const std::string& target, const std::string& temp, const char* data,
                   size_t size, int failAfter) {
    const std::wstring wideTemp = wide(temp);
    const HANDLE file = CreateFileW(wideTemp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        errno = errnoOf(GetLastError());
        return -1;
    }
    int failed = writeAll(file, data, size, failAfter);
    int why = errno;
    if (!failed && !FlushFileBuffers(file)) {
        failed = -1;
        why = errnoOf(GetLastError());
    }
    if (!CloseHandle(file) && !failed) {
        failed = -1;
        why = errnoOf(GetLastError());
    }
    // The C library's rename will not replace a file that exists; this one
    // does, and returns only once the new entry is on the disk.
    if (!failed && !MoveFileExW(wideTemp.c_str(), wide(target).c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        failed = -1;
        why = errnoOf(GetLastError());
    }
    if (failed) {
        DeleteFileW(wideTemp.c_str());
        errno = why;  // the caller tells the player why, not the clean-up
        return -1;
    }
    return 0;
}

std::string sysMakeTempFolder(const std::string& prefix) {
    wchar_t temp[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
    if (n == 0 || n > MAX_PATH) return "";
    std::string base = narrow(temp, n);
    if (base.back() != '/') base += '/';
    // A name nobody holds yet: CreateDirectoryW refuses one that exists.
    unsigned seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
    for (int attempt = 0; attempt < 100; ++attempt) {
        seed = seed * 1103515245u + 12345u;
        char ending[16];
        std::snprintf(ending, sizeof ending, "-%06x", (seed >> 8) & 0xffffff);
        const std::string folder = base + prefix + ending;
        if (CreateDirectoryW(wide(folder).c_str(), nullptr)) return folder;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return "";
    }
    return "";
}

int sysRemoveFile(const std::string& path) {
    if (DeleteFileW(wide(path).c_str())) return 0;
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return 0;
    errno = errnoOf(error);
    return -1;
}

int sysReadFile(const std::string& path, size_t maxBytes, std::string* bytes) {
    // Plain files only: a folder or a device is no file of the game's.
    if (!sysIsFile(path)) return 1;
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
