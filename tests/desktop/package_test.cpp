// The Debian package as CPack builds it from this build folder: its name,
// its control fields (the runtime libraries, never their -dev packages),
// its files under /usr, what lintian says of it, and the packed game and
// tool running from an unpacked copy.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Exit code and merged text of one shell command; status stays -1 when popen fails or the command
// ended without a normal exit, so callers comparing with 0 see those as failures.
struct Output {
    int status = -1;
    std::string text;  // standard output and error together
};

// Runs the command through the shell with standard error sent into the pipe, reads until fread
// returns 0, then pclose waits for the exit status.
Output run(const std::string& command) {
    Output o;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return o;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) o.text.append(buffer, n);
    const int status = ::pclose(pipe);
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

// The shell's command -v exits 0 only when it finds the program, so this probes without running
// it.
bool onPath(const std::string& program) {
    return run("command -v " + program).status == 0;
}

class DebianPackageTest : public ::testing::Test {
protected:
    fs::path tmp, deb;

    // Skips the test when a needed tool is missing, otherwise builds the package into a fresh
    // temporary folder and works out the file name CPack should have written.
    void SetUp() override {
        if (!onPath("cpack") || !onPath("dpkg-deb") || !onPath("dpkg-shlibdeps"))
            GTEST_SKIP() << "cpack, dpkg-deb or dpkg-shlibdeps (dpkg-dev) is missing";
        // mkdtemp overwrites the trailing XXXXXX in place, so pattern then holds the created
        // folder's path.
        char pattern[] = "/tmp/tollavine_deb_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        tmp = pattern;
        // BUILD_DIR and GAME_VERSION join the neighbouring literals at compile time; -B makes
        // cpack write its output into tmp.
        const Output made = run("cd '" BUILD_DIR "' && cpack -G DEB -B '" + tmp.string() + "'");
        ASSERT_EQ(made.status, 0) << made.text;
        const std::string arch = run("dpkg --print-architecture").text;
        // The architecture comes back with a newline, cut at the first one: "amd64\n" gives
        // tollavine_, the version, _amd64.deb.
        deb = tmp / ("tollavine_" GAME_VERSION "_" + arch.substr(0, arch.find('\n')) + ".deb");
        ASSERT_TRUE(fs::exists(deb)) << made.text;
    }
    void TearDown() override {
        std::error_code ec;
        // tmp is still empty when SetUp skipped before mkdtemp; the error_code overload keeps a
        // failed removal from throwing.
        if (!tmp.empty()) fs::remove_all(tmp, ec);
    }
    // The value keeps dpkg-deb's trailing newline, which is why the expectations end in one.
    std::string field(const char* name) {
        return run("dpkg-deb -f '" + deb.string() + "' " + name).text;
    }
};

TEST_F(DebianPackageTest, NamesTheRuntimeLibrariesHoldsTheGameUnderUsrAndPassesLintian) {
    EXPECT_EQ(field("Package"), "tollavine\n");
    EXPECT_EQ(field("Version"), GAME_VERSION "\n");
    EXPECT_EQ(field("Section"), "games\n");
    const std::string depends = field("Depends");
    for (const char* library : {"libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-mixer-2.0-0",
                                "libsdl2-ttf-2.0-0", "libfontconfig1", "libc6", "libstdc++6",
                                "fonts-ipafont-gothic"})
        EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
    // Any "-dev" anywhere in Depends fails, whichever package it belongs to.
    EXPECT_EQ(depends.find("-dev"), std::string::npos) << depends;

    // Each listed path follows a space and ends in a newline, so the searches match whole paths; a
    // symbolic link shows as "-> target".
    const std::string files = run("dpkg-deb -c '" + deb.string() + "'").text;
    for (const char* file :
         {" ./usr/games/tollavine\n", " ./usr/games/tollavine-tool\n",
          " ./usr/share/tollavine/bin/m/mapping.txt\n", " ./usr/share/tollavine/bin/e/events.txt\n",
          " ./usr/share/man/man6/tollavine.6.gz\n", " ./usr/share/man/man1/tollavine-tool.1.gz\n",
          " ./usr/share/applications/org.tollavine.tollavine.desktop\n",
          " ./usr/share/metainfo/org.tollavine.tollavine.metainfo.xml\n",
          " ./usr/share/icons/hicolor/256x256/apps/org.tollavine.tollavine.png\n",
          " ./usr/share/doc/tollavine/copyright\n", " ./usr/share/doc/tollavine/changelog.gz\n",
          " ./usr/share/tollavine/bin/font/ipag.ttf -> "
          "../../../fonts/opentype/ipafont-gothic/ipag.ttf\n"})
        EXPECT_NE(files.find(file), std::string::npos) << file;
    for (const char* absent : {" ./usr/local/", "/bin/dat", ".tmp\n", " ./usr/bin/"})
        EXPECT_EQ(files.find(absent), std::string::npos) << absent;

    // Unpacked, the game answers and the tool finds the packed content by
    // itself (beside /usr/games as an installed copy).
    const fs::path root = tmp / "root";
    ASSERT_EQ(run("dpkg-deb -x '" + deb.string() + "' '" + root.string() + "'").status, 0);
    EXPECT_EQ(run("'" + (root / "usr/games/tollavine").string() + "' --version").text,
              "tollavine " GAME_VERSION "\n");
    // Starting from / keeps the working directory from supplying the content, so the tool must
    // find it beside its own location.
    const Output events = run("cd / && '" + (root / "usr/games/tollavine-tool").string() + "' events");
    EXPECT_EQ(events.status, 0) << events.text;

    // Lintian: no errors, no warnings (its notes are left).
    if (!onPath("lintian")) GTEST_SKIP() << "lintian is not installed";
    const Output said = run("lintian '" + deb.string() + "'");
    // Any "E: " or "W: " anywhere in lintian's output fails the test.
    for (const char* level : {"E: ", "W: "})
        EXPECT_EQ(said.text.find(level), std::string::npos) << said.text;
}

}  // namespace
