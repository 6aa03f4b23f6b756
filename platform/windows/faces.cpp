// The machine's faces on Windows: the Japanese faces every edition since
// Vista carries, in the system's Fonts folder, best first.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/files/files.h"
#include "platform/sdl/internal.h"

std::vector<std::pair<std::string, long>> systemFaces() {
    std::vector<std::pair<std::string, long>> faces;
    wchar_t windows[MAX_PATH];
    const UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return faces;
    char folder[MAX_PATH * 4];
    const int length = WideCharToMultiByte(CP_UTF8, 0, windows, static_cast<int>(n), folder,
                                           sizeof folder, nullptr, nullptr);
    if (length <= 0) return faces;
    const std::string fonts = std::string(folder, static_cast<size_t>(length)) + "/Fonts/";
    for (const char* name : {"YuGothM.ttc", "meiryo.ttc", "msgothic.ttc", "arial.ttf"})
        if (sysIsFile(fonts + name)) faces.emplace_back(fonts + name, 0);
    return faces;
}

void systemFacesDone() {}
