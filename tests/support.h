// Shared test fixtures: a temporary content folder the fake reads from.
#pragma once

#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes away.
struct TempFolder {
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string path;
};

// Writes `bytes` to root/relative, creating the folders on the way.
void writeTestFile(const std::string& root, const std::string& relative, const std::string& bytes);
// Whole file, or "" when it cannot be read; `exists` tells the two apart.
std::string readTestFile(const std::string& root, const std::string& relative, bool* exists = nullptr);
// The file's lines without their line ends, and the other way: lines
// written each with an LF.
std::vector<std::string> readTestLines(const std::string& root, const std::string& relative);
void writeTestLines(const std::string& root, const std::string& relative,
                    const std::vector<std::string>& lines);
// int32 values as their little-endian bytes.
std::string int32Bytes(const std::vector<int>& values);

// Resets the fake and gives it a new content root with an empty bin/dat.
struct FakeContent {
    FakeContent();
    TempFolder root;
    void write(const std::string& relative, const std::string& bytes) { writeTestFile(root.path, relative, bytes); }
    std::string read(const std::string& relative, bool* exists = nullptr) const {
        return readTestFile(root.path, relative, exists);
    }
};
