/*
 * Shared helpers that lay out test content on disk. TempFolder makes a folder and deletes it with
 * everything in it when destroyed. The file helpers read and write exact bytes, or LF-ended lines,
 * under a root folder. FakeContent points the fake platform at a fresh content tree that is
 * deleted when the fixture is destroyed.
 */
#include "tests/support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/fake/fake.h"
#include "platform/files/files.h"

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    path = sysMakeTempFolder("tollavine-test");
}

TempFolder::~TempFolder() {
    // The error_code overload of remove_all reports failure instead of throwing, so cleanup in a
    // destructor cannot throw. An empty path is skipped.
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(fs::u8path(path), ignored);
}

void writeTestFile(const std::string& root, const std::string& relative, const std::string& bytes) {
    fs::path file = fs::u8path(root) / fs::u8path(relative);
    fs::create_directories(file.parent_path());
    // Binary and trunc write the bytes unchanged and replace any earlier contents.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readTestFile(const std::string& root, const std::string& relative, bool* exists) {
    std::ifstream in(fs::u8path(root) / fs::u8path(relative), std::ios::binary);
    // exists is set from the stream before the early return, so a missing file and an empty one
    // can be told apart.
    if (exists) *exists = static_cast<bool>(in);
    if (!in) return "";
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> readTestLines(const std::string& root, const std::string& relative) {
    std::vector<std::string> lines;
    std::istringstream in(readTestFile(root, relative));
    // getline drops each '\n', and a trailing LF adds no empty last element: "a\nb\n" gives
    // {"a","b"}. A CR before the LF is kept.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void writeTestLines(const std::string& root, const std::string& relative,
                    const std::vector<std::string>& lines) {
    std::string text;
    // Every line gets an LF, the last one too, so reading the file back with readTestLines gives
    // the same lines unless one of them contains '\n'.
    for (const std::string& line : lines) text += line + "\n";
    writeTestFile(root, relative, text);
}

std::string int32Bytes(const std::vector<int>& values) {
    std::string out;
    for (int v : values) {
        // Casting to uint32_t lets negative values wrap, and the low byte is pushed first. For
        // example, 258 gives 02 01 00 00, and -1 gives ff ff ff ff.
        uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
    }
    return out;
}

FakeContent::FakeContent() {
    fakeReset();
    // The member root is built before this body runs, so its folder already exists here.
    fs::create_directories(fs::path(root.path) / "bin" / "dat");
    fakeSetContentRoot(root.path);
}
