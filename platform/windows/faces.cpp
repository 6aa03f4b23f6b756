// The machine's faces on Windows: the Japanese faces every edition since
// Vista carries, in the system's Fonts folder, best first, then the rest.
#include <windows.h>

#include <algorithm>
#include <cctype>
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
    for (const char* name : {"YuGothM.ttc", "meiryo.ttc", "msgothic.ttc"})
        if (sysIsFile(fonts + name)) faces.emplace_back(fonts + name, 0);
    // Then whatever faces there are, as fontconfig would offer.
    std::vector<std::string> others = sysFolderFiles(fonts);
    std::sort(others.begin(), others.end());
    for (const std::string& name : others) {
        const size_t dot = name.rfind('.');
        std::string ext = dot == std::string::npos ? "" : name.substr(dot);
        for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if ((ext == ".ttf" || ext == ".ttc" || ext == ".otf") && faces.size() < 16)
            faces.emplace_back(fonts + name, 0);
    }
    return faces;
}

void systemFacesDone() {}
