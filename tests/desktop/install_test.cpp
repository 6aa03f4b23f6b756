// The game as a program on a machine: `cmake --install` into a temporary
// prefix, the installed game run with its content read-only and a game
// saved into the player's folder, and the starts that cannot go on (no
// content, no display) or go on silent (no sound card), starts racing a
// window manager that is still coming up, and SIGTERM at any moment. Runs
// needing a display use a private Xvfb and are skipped where it is missing.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/desktop/xdisplay.h"

namespace fs = std::filesystem;

namespace {

const char kAppId[] = "org.tollavine.tollavine";

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool onPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A program started with changes to the environment (an empty value
// removes the variable), in a folder, its standard error kept in a file.
struct Program {
    pid_t pid = -1;
    fs::path errors;
};

Program start(const std::vector<std::string>& argv, const fs::path& folder,
              const std::map<std::string, std::string>& env, const fs::path& errors) {
    Program p;
    p.errors = errors;
    p.pid = ::fork();
    if (p.pid != 0) return p;
    // A sanitized build's leak report would add its summary to the output.
    ::setenv("LSAN_OPTIONS", "print_suppressions=0", 0);
    for (const auto& [name, value] : env) {
        if (value.empty()) ::unsetenv(name.c_str());
        else ::setenv(name.c_str(), value.c_str(), 1);
    }
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(err, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
}

// The exit code, or -1000 when it did not end in time (then it is killed).
int finish(Program& p, int timeoutMs) {
    int status = 0;
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (::waitpid(p.pid, &status, WNOHANG) == p.pid) {
            p.pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(p.pid, SIGKILL);
    ::waitpid(p.pid, &status, 0);
    p.pid = -1;
    return -1000;
}

// The file there, holding `text` ("": any).
bool waitForFile(const fs::path& file, int timeoutMs, const std::string& text = "") {
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        if (fs::exists(file) && readFile(file).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const fs::path& file) {
    const std::string b = readFile(file);
    if (b.size() < 24 || b.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be32 = [&](size_t at) {
        return (int(uint8_t(b[at])) << 24) | (int(uint8_t(b[at + 1])) << 16) |
               (int(uint8_t(b[at + 2])) << 8) | int(uint8_t(b[at + 3]));
    };
    return {be32(16), be32(20)};
}

class DesktopProgramTest : public ::testing::Test {
protected:
    fs::path tmp;
    XDisplayServer x;

    void SetUp() override {
        char pattern[] = "/tmp/tollavine_install_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        tmp = pattern;
        fs::create_directories(tmp / "empty");
    }
    void TearDown() override {
        stopXDisplay(x);
        std::error_code ec;
        // Writable again, to be removed.
        for (auto it = fs::recursive_directory_iterator(tmp, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            // Never through a link: that would change the repository's own files.
            if (it->is_symlink(ec)) continue;
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(tmp, ec);
    }
    bool display(int w, int h) {
        if (!xvfbAvailable()) return false;
        std::string why;
        EXPECT_TRUE(startXDisplay(x, w, h, false, &why)) << why;
        return x.display != nullptr;
    }
    // The game beside its own content folder, whose bin links to the
    // repository's content but keeps its saves here.
    std::string gameCopy() {
        const fs::path game = tmp / "game";
        fs::create_directories(game / "bin");
        for (const char* part : {"pic", "m", "e", "sound", "font"})
            fs::create_directory_symlink(fs::path(SOURCE_DIR) / "bin" / part, game / "bin" / part);
        fs::copy_file(GAME_PROGRAM, game / "tollavine");
        return (game / "tollavine").string();
    }
    // The program with its arguments, silent, on this test's display; its
    // standard error in err.txt.
    Program startOnDisplay(const std::vector<std::string>& argv) {
        return start(argv, tmp / "empty", {{"DISPLAY", xDisplayName(x)}, {"SDL_AUDIODRIVER", "dummy"}},
                     tmp / "err.txt");
    }
    // Waits for the game copy's title (Boot has written the options), then
    // Escape. Its exit code; a game that never gets there is ended, not left
    // behind. `reached`: the title came and its window was found.
    int quitAtTitle(Program& p, bool* reached) {
        const bool title = waitForFile(tmp / "game/bin/dat/option.dat", 30000);
        const Window window = title ? findXWindow(x.display, "Tollavine", 10000) : 0;
        if (window) tap(window, XK_Escape);
        *reached = window != 0;
        return finish(p, 10000);
    }
    // A key tapped as a player would: down for a few frames, then up.
    void tap(Window window, unsigned long keysym) {
        xKey(x.display, window, keysym, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        xKey(x.display, window, keysym, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
};

TEST_F(DesktopProgramTest, InstallPutsEverythingInPlaceAndTheInstalledGameSavesInThePlayersFolder) {
    const fs::path prefix = tmp / "prefix";
    const std::string install = std::string("\"") + CMAKE_COMMAND + "\" --install \"" +
                                BUILD_DIR + "\" --prefix \"" + prefix.string() + "\" >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0) << install;

    EXPECT_TRUE(fs::exists(prefix / "bin/tollavine"));
    EXPECT_TRUE(fs::exists(prefix / "bin/tollavine-tool"));
    EXPECT_TRUE(fs::exists(prefix / "share/tollavine/bin/m/mapping.txt"));
    EXPECT_TRUE(fs::exists(prefix / "share/tollavine/bin/pic/icon.png"));
    EXPECT_TRUE(fs::exists(prefix / "share/tollavine/bin/font/LICENSE-IPAfont.txt"));
    EXPECT_FALSE(fs::exists(prefix / "share/tollavine/bin/dat"));  // no saves shipped
    EXPECT_TRUE(fs::exists(prefix / "share/doc/tollavine/LICENSE"));
    EXPECT_TRUE(fs::exists(prefix / "share/man/man6/tollavine.6.gz"));
    EXPECT_TRUE(fs::exists(prefix / "share/man/man1/tollavine-tool.1.gz"));
    EXPECT_TRUE(fs::exists(prefix / "share/metainfo" / (std::string(kAppId) + ".metainfo.xml")));
    const std::string desktop =
        readFile(prefix / "share/applications" / (std::string(kAppId) + ".desktop"));
    EXPECT_NE(desktop.find("\nExec=tollavine\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("\nIcon=" + std::string(kAppId) + "\n"), std::string::npos);
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string side = std::to_string(size);
        const fs::path icon = prefix / "share/icons/hicolor" / (side + "x" + side) / "apps" /
                              (std::string(kAppId) + ".png");
        EXPECT_EQ(pngSize(icon), std::make_pair(size, size)) << icon;
    }

    // Installed as root would have it: nothing in it can be written.
    const fs::perms write =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    for (auto& entry : fs::recursive_directory_iterator(prefix / "share/tollavine"))
        fs::permissions(entry.path(), write, fs::perm_options::remove);
    fs::permissions(prefix / "share/tollavine", write, fs::perm_options::remove);

    // The installed tool finds the installed content by itself.
    Program tool = start({(prefix / "bin/tollavine-tool").string(), "events"}, tmp / "empty",
                         {}, tmp / "tool.err");
    EXPECT_EQ(finish(tool, 60000), 0) << readFile(tmp / "tool.err");

    if (!display(1024, 768)) GTEST_SKIP() << "Xvfb is not installed: the installed game is not run";
    const fs::path saves = tmp / "data/tollavine";
    Program game = start({(prefix / "bin/tollavine").string()}, tmp / "empty",
                         {{"XDG_DATA_HOME", (tmp / "data").string()},
                          {"HOME", (tmp / "home").string()},
                          {"DISPLAY", xDisplayName(x)},
                          {"SDL_AUDIODRIVER", "dummy"}},
                         tmp / "game.err");
    // The title is up once Boot has written the options; only then is the
    // window the one that stays (making a renderer may make it anew).
    ASSERT_TRUE(waitForFile(saves / "option.dat", 20000)) << readFile(tmp / "game.err");
    const Window window = findXWindow(x.display, "Tollavine", 20000);
    ASSERT_NE(window, 0u) << readFile(tmp / "game.err");
    // Each key waits until the game can have taken the one before: two taps
    // within one frame would be one press, and a frame that loads a scene
    // can be long on a busy machine.
    // New game: the opening scene starts, unlocking its gallery entry.
    for (int i = 0; i < 10 && readFile(saves / "galary.dat").substr(0, 1) != "\x01"; ++i)
        tap(window, XK_z);
    ASSERT_EQ(readFile(saves / "galary.dat").substr(0, 1), "\x01");
    // Skip it: swimming (further A presses do nothing in the water).
    for (int i = 0; i < 4; ++i) tap(window, XK_a);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    tap(window, XK_x);       // the pause menu
    tap(window, XK_Return);  // save (Enter decides too)
    tap(window, XK_space);   // yes (and Space)
    EXPECT_TRUE(waitForFile(saves / "data.dat", 5000));
    tap(window, XK_Escape);
    EXPECT_EQ(finish(game, 10000), 0) << readFile(tmp / "game.err");

    const std::string save = readFile(saves / "data.dat");
    ASSERT_EQ(save.size(), 136u);
    int32_t hasSave = 0;
    std::memcpy(&hasSave, save.data() + 48, 4);
    EXPECT_EQ(hasSave, 1);
    EXPECT_TRUE(fs::exists(saves / "window.cfg"));
    EXPECT_FALSE(fs::exists(prefix / "share/tollavine/bin/dat"));
    EXPECT_TRUE(fs::is_empty(tmp / "empty"));
}

TEST_F(DesktopProgramTest, MetainfoPassesAppstreamValidation) {
    if (!onPath("appstreamcli")) GTEST_SKIP() << "appstreamcli is not installed";
    // Pedantic: not even a note.
    const std::string command = "appstreamcli validate --no-net --pedantic \"" +
                                std::string(SOURCE_DIR) + "/tools/desktop/" + kAppId +
                                ".metainfo.xml\" > \"" + (tmp / "validate.txt").string() +
                                "\" 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << readFile(tmp / "validate.txt");
    const std::string said = readFile(tmp / "validate.txt");
    for (const char* level : {"E:", "W:", "I:", "P:"})
        EXPECT_EQ(said.find(level), std::string::npos) << said;
    // The release being built is listed, with the screenshots.
    const std::string metainfo = readFile(fs::path(SOURCE_DIR) / "tools/desktop" /
                                          (std::string(kAppId) + ".metainfo.xml"));
    EXPECT_NE(metainfo.find("<release version=\"" GAME_VERSION "\""), std::string::npos);
    EXPECT_NE(metainfo.find("<screenshot type=\"default\">"), std::string::npos);
}

TEST_F(DesktopProgramTest, CommandLineIsAnsweredWithoutAWindow) {
    struct Line {
        std::vector<std::string> argv;
        int status;
        std::string out, errStart;
    };
    const std::string game = GAME_PROGRAM, tool = TOOL_PROGRAM;
    const Line lines[] = {
        {{game, "--version"}, 0, "tollavine " GAME_VERSION "\n", ""},
        {{tool, "--version"}, 0, "tollavine-tool " GAME_VERSION "\n", ""},
        {{game, "--help"}, 0, "Usage: tollavine [OPTION]...\n", ""},
        {{game, "--lang", "fr"}, 2, "",
         "tollavine: invalid argument 'fr' for '--lang'; valid arguments are 'ja' and 'en'\n"
         "Usage: tollavine [OPTION]...\n"},
        {{game, "--fullscreen", "--nonsense"}, 2, "",
         "tollavine: unrecognized option '--nonsense'\nUsage: tollavine [OPTION]...\n"},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.argv[1]);
        // No display: the answer comes before any window is asked for.
        std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY ";
        for (const std::string& word : line.argv) command += "'" + word + "' ";
        command += "> '" + (tmp / "out.txt").string() + "' 2> '" + (tmp / "err.txt").string() + "'";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, line.status);
        const std::string out = readFile(tmp / "out.txt"), err = readFile(tmp / "err.txt");
        EXPECT_EQ(out.compare(0, line.out.size(), line.out), 0) << out;
        EXPECT_EQ(err.compare(0, line.errStart.size(), line.errStart), 0) << err;
        if (line.status == 0) {
            EXPECT_EQ(err, "");
        }
    }
}

TEST_F(DesktopProgramTest, FullscreenAndWindowedHoldForTheRunAndLeaveTheRememberedState) {
    if (!xvfbAvailable()) GTEST_SKIP() << "Xvfb is not installed";
    std::string why;
    ASSERT_TRUE(startXDisplay(x, 1280, 1024, true, &why)) << why;
    const std::string game = gameCopy();
    const fs::path settings = tmp / "game/bin/dat/window.cfg";
    struct Run {
        const char* option;
        const char* remembered;
        bool fullscreen;  // what the window must be
    };
    // The language chosen before is kept beside them.
    for (const Run& run : {Run{"--fullscreen", "width 800\nheight 600\nfullscreen 0\ndisplay 0\nlanguage ja\n", true},
                           Run{"--windowed", "width 800\nheight 600\nfullscreen 1\ndisplay 0\nlanguage ja\n", false}}) {
        SCOPED_TRACE(run.option);
        fs::create_directories(settings.parent_path());
        { std::ofstream(settings) << run.remembered; }
        Program p = startOnDisplay({game, run.option});
        const Window window = findXWindow(x.display, "Tollavine", 20000);
        ASSERT_NE(window, 0u) << readFile(tmp / "err.txt");
        XRect r;
        for (int waited = 0; waited < 5000; waited += 100) {
            r = xWindowRect(x.display, window);
            if ((r.w == 1280 && r.h == 1024) == run.fullscreen && r.w > 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_EQ(r.w == 1280 && r.h == 1024, run.fullscreen) << r.w << " x " << r.h;
        if (!run.fullscreen) {
            EXPECT_EQ(r.w, 800);
        }
        tap(window, XK_Escape);
        EXPECT_EQ(finish(p, 10000), 0) << readFile(tmp / "err.txt");
        // The player did not switch: the file keeps what the player chose.
        EXPECT_EQ(readFile(settings), run.remembered);
    }
}

TEST_F(DesktopProgramTest, WithoutContentTheGameSaysSoAndEndsAtOnce) {
    // The program alone in a folder, started there: no content beside it, in
    // ../share/tollavine or here.
    const fs::path alone = tmp / "alone/tollavine";
    fs::create_directories(alone.parent_path());
    fs::copy_file(GAME_PROGRAM, alone);
    // No display: no message box to wait for, only standard error.
    Program game = start({alone.string()}, alone.parent_path(),
                         {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_AUDIODRIVER", "dummy"}},
                         tmp / "err.txt");
    EXPECT_EQ(finish(game, 20000), 255);
    const std::string said = readFile(tmp / "err.txt");
    EXPECT_NE(said.find("content was not found"), std::string::npos) << said;
    EXPECT_NE(said.find(alone.parent_path().string()), std::string::npos) << said;
    // Nothing made anywhere.
    EXPECT_EQ(std::distance(fs::directory_iterator(alone.parent_path()), fs::directory_iterator()),
              1);
}

TEST_F(DesktopProgramTest, WithoutADisplayTheGameSaysSoAndEndsAtOnce) {
    Program game = start({gameCopy()}, tmp / "empty",
                         {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"WAYLAND_SOCKET", ""},
                          {"SDL_VIDEODRIVER", ""}, {"XDG_RUNTIME_DIR", ""},
                          {"SDL_AUDIODRIVER", "dummy"}},
                         tmp / "err.txt");
    EXPECT_EQ(finish(game, 20000), 255);
    const std::string said = readFile(tmp / "err.txt");
    EXPECT_NE(said.find("tollavine: no display could be opened"), std::string::npos) << said;
    // That line, and no library's noise around it.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// A desktop session still coming up: openbox starts at a random moment up to
// half a second before or after the game. Every start reaches the title and
// ends on Escape; none waits for ever on a window manager that is not there
// yet (or that lost the window's first request to show).
TEST_F(DesktopProgramTest, StartsRacingTheWindowManagerReachTheTitleAndEndOnEscape) {
    if (!xvfbAvailable() || !windowManagerInstalled())
        GTEST_SKIP() << "Xvfb or openbox is not installed";
    const std::string game = gameCopy();
    const fs::path dat = tmp / "game/bin/dat";
    std::mt19937 random(1214);
    std::uniform_int_distribution<int> moment(-500, 500);
    int reached = 0;
    const int starts = 30;
    for (int i = 0; i < starts; ++i) {
        std::string why;
        ASSERT_TRUE(startXDisplay(x, 1024, 768, false, &why)) << why;
        fs::remove_all(dat);
        const int wmAfter = moment(random);  // ms; negative: before the game
        if (wmAfter < 0) {
            startXWindowManager(x);
            std::this_thread::sleep_for(std::chrono::milliseconds(-wmAfter));
        }
        Program p = startOnDisplay({game});
        if (wmAfter >= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(wmAfter));
            startXWindowManager(x);
        }
        bool title = false;
        const int code = quitAtTitle(p, &title);
        EXPECT_TRUE(title && code == 0)
            << "start " << i << ", window manager " << wmAfter << " ms after the game: "
            << (title ? "" : "no title, ") << "exit " << code << "\n" << readFile(tmp / "err.txt");
        reached += title && code == 0;
        stopXDisplay(x);
    }
    EXPECT_EQ(reached, starts);
}

// A window manager that never answers the request to show the window costs
// the start a few seconds and one line, not the start itself.
TEST_F(DesktopProgramTest, AWindowManagerThatNeverShowsTheWindowCostsSecondsNotTheStart) {
    if (!display(1024, 768)) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(startDeafWindowManager(x));
    const std::string game = gameCopy();
    Program p = startOnDisplay({game});
    bool reached = false;
    EXPECT_EQ(quitAtTitle(p, &reached), 0) << readFile(tmp / "err.txt");
    EXPECT_TRUE(reached);
    EXPECT_EQ(readFile(tmp / "err.txt"),
              "tollavine: the window system did not show the window within 5 s; the game goes on "
              "(it shows once the window system does)\n");
}

// SIGTERM while the game starts or runs ends it within a second, its window
// settings written.
TEST_F(DesktopProgramTest, SigtermEndsAStartingOrRunningGameWithinASecond) {
    if (!display(1024, 768)) GTEST_SKIP() << "Xvfb is not installed";
    const std::string game = gameCopy();
    const fs::path dat = tmp / "game/bin/dat";
    // From just after the start to well into the title.
    for (int after : {150, 400, 800, 1500, 3000}) {
        fs::remove_all(dat);
        Program p = startOnDisplay({game});
        std::this_thread::sleep_for(std::chrono::milliseconds(after));
        ::kill(p.pid, SIGTERM);
        const auto sent = std::chrono::steady_clock::now();
        const int code = finish(p, 10000);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - sent).count();
        // A start-up step under way is finished first, and the graphics
        // driver's own start (a second of processor time, several on a
        // loaded machine) cannot be cut; all that follows it is.
        EXPECT_LE(ms, after >= 3000 ? 1000 : 8000)
            << "SIGTERM " << after << " ms after the start: ended after " << ms << " ms\n"
            << readFile(tmp / "err.txt");
        // Ended by the signal itself only before the window exists; once it
        // does, the game ends as on closing the window.
        if (code == 0) EXPECT_TRUE(fs::exists(dat / "window.cfg")) << after;
        else EXPECT_EQ(code, -SIGTERM) << after << "\n" << readFile(tmp / "err.txt");
    }
}

// The title picture replaced by a 69-byte PNG whose header states
// 30000 x 30000 pixels (3.6 GB decoded), and a menu picture gone: the game
// reaches the title without decoding the one or missing the other in
// silence, each said once with its file and why.
TEST_F(DesktopProgramTest, APictureTooLargeOrMissingIsSaidOnceAndLeftOut) {
    if (!display(1024, 768)) GTEST_SKIP() << "Xvfb is not installed";
    const std::string game = gameCopy();
    const fs::path pic = tmp / "game/bin/pic";
    fs::remove(pic);
    fs::create_directories(pic / "tit");
    for (const auto& e : fs::directory_iterator(fs::path(SOURCE_DIR) / "bin/pic")) {
        if (e.path().filename() != "tit") fs::create_symlink(e.path(), pic / e.path().filename());
    }
    for (const auto& e : fs::directory_iterator(fs::path(SOURCE_DIR) / "bin/pic/tit")) {
        const std::string name = e.path().filename().string();
        if (name != "title.png" && name != "menu00on.png")
            fs::create_symlink(e.path(), pic / "tit" / name);
    }
    std::ofstream(pic / "tit/title.png", std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x75\x30\0\0\x75\x30\x08\x06\0\0\0"
                       "\x66\x27\xf8\xba\0\0\0\x0cIDAT\x78\xda\x63\x60\xa0\x0c\0\0\0\x40\0\x01"
                       "\x89\xc9\xaf\x43\0\0\0\0IEND\xae\x42\x60\x82", 69);
    Program p = startOnDisplay({game});
    bool reached = false;
    EXPECT_EQ(quitAtTitle(p, &reached), 0) << readFile(tmp / "err.txt");
    EXPECT_TRUE(reached);
    const std::string said = readFile(tmp / "err.txt");
    const std::string tooLarge = "tit/title.png is too large (30000 x 30000 pixels;";
    const std::string missing = "tit/menu00on.png is missing or cannot be read; it is left out\n";
    EXPECT_NE(said.find(tooLarge), std::string::npos) << said;
    EXPECT_EQ(said.find(tooLarge), said.rfind(tooLarge)) << said;
    EXPECT_NE(said.find(missing), std::string::npos) << said;
    EXPECT_EQ(said.find(missing), said.rfind(missing)) << said;
    // Never decoded: the game stayed far below what the picture would take.
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    EXPECT_LT(usage.ru_maxrss, 1024L * 1024) << "KB";
}

// The sound device opens beside the game: one that fails, and one that
// never answers, are said once on standard error while the game plays on,
// and the game ends on Escape at once.
TEST_F(DesktopProgramTest, ASoundDeviceThatFailsOrHangsIsSaidAndHoldsNothingUp) {
    if (!display(1024, 768)) GTEST_SKIP() << "Xvfb is not installed";
    const fs::path fifo = tmp / "sound.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        std::string said;
        bool saidLate;  // only after the first frames
    };
    const Case cases[] = {
        // ALSA asked for a card that no machine has: a machine without a sound card.
        {"no card", {{"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "hw:97"}},
         "tollavine: no audio device; the game runs silent\n", false},
        // SDL's file driver writing into a FIFO nobody reads: opening it
        // blocks for ever, as a sound server that never answers would.
        {"hung", {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", fifo.string()}},
         "tollavine: the sound device has not opened within 5 s; the game goes on without "
         "sound until it does\n",
         true},
    };
    const std::string program = gameCopy();
    for (const Case& c : cases) {
        fs::remove_all(tmp / "game/bin/dat");
        std::map<std::string, std::string> env = c.env;
        env["DISPLAY"] = xDisplayName(x);
        env["XDG_DATA_HOME"] = (tmp / "data").string();
        const fs::path err = tmp / (std::string(c.what) + ".txt");
        Program game = start({program}, tmp / "empty", env, err);
        // The first boot writes the options: the game is playing its frames.
        ASSERT_TRUE(waitForFile(tmp / "game/bin/dat/option.dat", 20000)) << c.what << readFile(err);
        if (c.saidLate) {
            EXPECT_EQ(readFile(err), "") << c.what;
        }
        ASSERT_TRUE(waitForFile(err, 20000, c.said)) << c.what << readFile(err);
        const Window window = findXWindow(x.display, "Tollavine", 20000);
        ASSERT_NE(window, 0u) << c.what << readFile(err);
        tap(window, XK_Escape);
        // A hung opening is left where it hangs.
        EXPECT_EQ(finish(game, 3000), 0) << c.what;
        EXPECT_EQ(readFile(err), c.said) << c.what;
    }
}

}  // namespace
