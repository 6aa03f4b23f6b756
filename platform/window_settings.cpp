/*
 * Turns the remembered window settings to and from their text, and picks the language and the
 * video drivers a run starts with. formatWindowSettings writes the lines parseWindowSettings
 * reads, so settings with values in range read back unchanged. Parsing takes the whole text at
 * once and is all or nothing: one bad line leaves the defaults.
 */
#include "platform/window_settings.h"

namespace {

constexpr int kMaxWindowSide = 32768;

// A whole number in lo..hi, nothing else on the line.
bool parseSetting(const std::string& text, int lo, int hi, int* value) {
    // Text longer than six characters fails before the loop, so v stays below a million and cannot
    // overflow; leading zeros pass, so "0800" reads as 800.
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

// 2 to 8 lower-case letters, as a language folder is named.
bool parseLanguage(const std::string& text, std::string* language) {
    if (text.size() < 2 || text.size() > 8) return false;
    for (char c : text)
        if (c < 'a' || c > 'z') return false;
    *language = text;
    return true;
}

bool has(const std::vector<std::string>& list, const std::string& name) {
    for (const std::string& s : list)
        if (s == name) return true;
    return false;
}

}  // namespace

// The language line is written only when one was chosen; parsing leaves language empty when the
// line is absent, so an unchosen language reads back the same.
std::string formatWindowSettings(const WindowSettings& s) {
    return "width " + std::to_string(s.width) + "\nheight " + std::to_string(s.height) +
           "\nfullscreen " + std::to_string(s.fullscreen) + "\ndisplay " +
           std::to_string(s.display) + "\n" +
           (s.language.empty() ? std::string() : "language " + s.language + "\n");
}

bool parseWindowSettings(const std::string& text, WindowSettings* settings) {
    WindowSettings s;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Dropping a trailing CR lets a file saved with CRLF endings read the same as one with LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // The key ends at the first space and the value is everything after it, so "width  800"
        // (two spaces) gives the value " 800", which parseSetting refuses.
        const size_t space = line.find(' ');
        if (space == std::string::npos) {
            *settings = WindowSettings{};
            return false;
        }
        const std::string key = line.substr(0, space);
        const std::string value = line.substr(space + 1);
        // ok stays false for a key no branch knows, so an unknown key fails the whole file; a
        // repeated key is accepted and its last value wins.
        bool ok = false;
        if (key == "width") ok = parseSetting(value, 0, kMaxWindowSide, &s.width);
        else if (key == "height") ok = parseSetting(value, 0, kMaxWindowSide, &s.height);
        else if (key == "fullscreen") ok = parseSetting(value, 0, 1, &s.fullscreen);
        else if (key == "display") ok = parseSetting(value, 0, 255, &s.display);
        else if (key == "language") ok = parseLanguage(value, &s.language);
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

std::string startLanguage(const std::string& asked, const std::string& remembered,
                          const std::vector<std::string>& preferred,
                          const std::vector<std::string>& available) {
    if (has(available, asked)) return asked;
    if (has(available, remembered)) return remembered;
    if (!preferred.empty()) {
        // "en_GB" and "pt-BR" name the language before the country.
        std::string first = preferred.front().substr(0, preferred.front().find_first_of("_-.@"));
        // Only the first preferred language is tried, cut at its first separator and lower-cased,
        // so "PT-br" and "pt_BR" both look for "pt".
        for (char& c : first)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (has(available, first)) return first;
    }
    if (has(available, "en")) return "en";
    return available.empty() ? std::string("ja") : available.front();
}

std::string displayDriverList(const std::vector<std::string>& available, bool waylandSession) {
    std::string list;
    for (const std::string& name : available) {
        // For available {"x11", "wayland", "dummy"} and no Wayland session the list is "x11"; the
        // result is empty when no driver qualifies.
        if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
        if (name == "wayland" && !waylandSession) continue;
        list += (list.empty() ? "" : ",") + name;
    }
    return list;
}
