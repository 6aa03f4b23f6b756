#include "platform/window_settings.h"

namespace {

constexpr int kMaxWindowSide = 32768;

// A whole number in lo..hi, nothing else on the line.
bool parseSetting(const std::string& text, int lo, int hi, int* value) {
    if (text.empty() || text.size() > 6) return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < lo || v > hi) return false;
    *value = v;
    return true;
}

}  // namespace

std::string formatWindowSettings(const WindowSettings& s) {
    return "width " + std::to_string(s.width) + "\nheight " + std::to_string(s.height) +
           "\nfullscreen " + std::to_string(s.fullscreen) + "\ndisplay " +
           std::to_string(s.display) + "\n";
}

bool parseWindowSettings(const std::string& text, WindowSettings* settings) {
    WindowSettings s;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const size_t space = line.find(' ');
        if (space == std::string::npos) {
            *settings = WindowSettings{};
            return false;
        }
        const std::string key = line.substr(0, space);
        const std::string value = line.substr(space + 1);
        bool ok = false;
        if (key == "width") ok = parseSetting(value, 0, kMaxWindowSide, &s.width);
        else if (key == "height") ok = parseSetting(value, 0, kMaxWindowSide, &s.height);
        else if (key == "fullscreen") ok = parseSetting(value, 0, 1, &s.fullscreen);
        else if (key == "display") ok = parseSetting(value, 0, 255, &s.display);
        if (!ok) {
            *settings = WindowSettings{};
            return false;
        }
    }
    // A size is both sides or none.
    if ((s.width == 0) != (s.height == 0)) {
        *settings = WindowSettings{};
        return false;
    }
    *settings = s;
    return true;
}

std::string displayDriverList(const std::vector<std::string>& available, bool waylandSession) {
    std::string list;
    for (const std::string& name : available) {
        if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
        if (name == "wayland" && !waylandSession) continue;
        list += (list.empty() ? "" : ",") + name;
    }
    return list;
}
