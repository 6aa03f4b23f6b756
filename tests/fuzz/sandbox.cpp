/*
 * Keeps one content folder for every fuzz input of the process, made on first call and removed at
 * normal exit. sandboxPut records a file's bytes the first time an input replaces it, and
 * sandboxBegin writes those back (or deletes files the input made), empties bin/dat and points the
 * fake platform at the folder. Each input therefore starts from the same content without copying
 * the tree again. sandboxBegin must come before an input's sandboxPut calls, since it clears the
 * record.
 */
#include "tests/fuzz/sandbox.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <unistd.h>

#include "platform/fake/fake.h"

namespace fs = std::filesystem;

namespace {

std::string readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeWhole(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// root is the path mkdtemp made; the keys of replaced are game paths relative to it.
struct Sandbox {
    std::string root;
    // Files replaced by the current input: their bytes before, or nothing
    // when the input made them.
    std::map<std::string, std::optional<std::string>> replaced;
};

// Declared ahead so that the factory below can register it with atexit.
void removeSandbox();

Sandbox& sandbox() {
    // Built once on first call and never freed, so the atexit handler can still reach it at exit.
    static Sandbox* made = [] {
        auto* s = new Sandbox;
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "tollavine-fuzz-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place and creates the folder; with no folder nothing can
        // run, so the process aborts.
        if (!::mkdtemp(pattern.data())) std::abort();
        s->root = pattern;
        const fs::path source = fs::path(TOLLAVINE_SOURCE_DIR) / "bin";
        const fs::path bin = fs::path(s->root) / "bin";
        fs::create_directories(bin / "dat");
        // Text content is copied, since inputs replace it. Pictures and
        // sounds only need to exist for the fake: empty files stand in for
        // them, cheap to read for the tool's checks.
        for (const char* folder : {"m", "e"}) fs::copy(source / folder, bin / folder);
        for (const char* folder : {"pic", "sound"}) {
            for (const auto& e : fs::recursive_directory_iterator(source / folder)) {
                const fs::path copy = bin / fs::relative(e.path(), source);
                if (e.is_directory()) fs::create_directories(copy);
                else writeWhole(copy, "");
            }
        }
        // Runs only at normal exit; an abort, as libFuzzer's entry does on a broken rule, leaves
        // the folder behind.
        std::atexit(removeSandbox);
        return s;
    }();
    return *made;
}

void removeSandbox() {
    std::error_code ignored;
    fs::remove_all(sandbox().root, ignored);
}

}  // namespace

const std::string& sandboxRoot() { return sandbox().root; }

std::string sandboxBin() { return sandboxRoot() + "/bin"; }

void sandboxBegin() {
    Sandbox& s = sandbox();
    // A stored value puts the old bytes back; nullopt means the input created the file, so it is
    // removed.
    for (const auto& [gamePath, before] : s.replaced) {
        const fs::path file = fs::path(s.root) / gamePath;
        std::error_code ignored;
        if (before) writeWhole(file, *before);
        else fs::remove(file, ignored);
    }
    s.replaced.clear();
    const fs::path dat = fs::path(s.root) / "bin" / "dat";
    // Saves written by the last input are removed, while bin/dat itself stays.
    for (const auto& entry : fs::directory_iterator(dat)) fs::remove_all(entry.path());
    fakeReset();
    fakeSetContentRoot(s.root);
}

void sandboxPut(const std::string& gamePath, const std::string& bytes) {
    Sandbox& s = sandbox();
    const fs::path file = fs::path(s.root) / gamePath;
    // Only an input's first put of a path records what was there, so a second put cannot record
    // the first put's bytes as the original.
    if (!s.replaced.count(gamePath)) {
        std::optional<std::string> before;
        if (fs::is_regular_file(file)) before = readWhole(file);
        s.replaced[gamePath] = before;
    }
    // A path in a folder that does not exist yet gets its folders made; the entry is still
    // recorded as made by the input.
    fs::create_directories(file.parent_path());
    writeWhole(file, bytes);
}
