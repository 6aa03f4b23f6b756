// A throw-away folder standing in for the folder that holds "bin", removed
// when the test ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

struct ContentFolder {
    std::filesystem::path root;

    ContentFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tollavine-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) root = made;
        std::filesystem::create_directories(root / "bin/dat");
    }
    ~ContentFolder() {
        std::error_code ignored;
        if (!root.empty()) std::filesystem::remove_all(root, ignored);
    }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    // Writes `bytes` to the game path `path` ("bin/e/0.txt"), making folders.
    void write(const std::string& path, const std::string& bytes) const {
        const std::filesystem::path file = root / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    std::string read(const std::string& path) const {
        std::ifstream in(root / path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool exists(const std::string& path) const { return std::filesystem::exists(root / path); }
};

// The message window, its buttons and the end overlays, as empty files the
// fake loads.
inline void writeMessageWindowImages(const ContentFolder& folder) {
    const char* const names[] = {
        "window",   "winbtn01", "winbtn11", "winbtn02", "winbtn12", "winbtn03", "winbtn13",
        "winbtn04", "winbtn14", "winbtn20", "winbtn21", "winbtn22", "winbtn23", "gameover", "fin",
    };
    for (const char* name : names) folder.write(std::string("bin/pic/sys/") + name + ".png", "");
}
