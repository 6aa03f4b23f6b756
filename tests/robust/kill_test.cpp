// Saves that survive kill -9: a writer process saving through the game's
// own write path is killed at random moments, again and again; after every
// kill each save file holds its old bytes or its new bytes, and the next
// start removes any temporary file the kill left behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/robust/save_versions.h"
#include "tests/support.h"

namespace fs = std::filesystem;

namespace {

const char* const kFiles[] = {"option.dat", "galary.dat", "data.dat"};

// Starts the writer on the folder; its standard output is the returned fd.
pid_t startWriter(const std::string& dat, const char* mode, int* output) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl(TOLLAVINE_SAVE_WRITER, TOLLAVINE_SAVE_WRITER, dat.c_str(), mode,
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    *output = fds[0];
    return pid;
}

// Runs the writer to its end: its exit code, or -1.
int runWriter(const std::string& dat, const char* mode) {
    int output = -1;
    const pid_t pid = startWriter(dat, mode, &output);
    if (pid < 0) return -1;
    ::close(output);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits up to 10 s for the writer's "ready".
bool waitReady(int output) {
    pollfd p{output, POLLIN, 0};
    char buffer[8];
    return ::poll(&p, 1, 10000) == 1 && ::read(output, buffer, sizeof buffer) > 0;
}

int temporaryFiles(const std::string& dat) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dat)) n += e.path().extension() == ".tmp";
    return n;
}

TEST(SavesSurviveKill, EveryKillLeavesOldOrNewBytesAndTheNextStartCleansUp) {
    TempFolder dat;
    ASSERT_EQ(runWriter(dat.path, "--once"), 0);
    std::mt19937 random(20240611);  // seeded: a failing run can be replayed
    std::uniform_int_distribution<int> delayMicros(0, 12000);
    const int kKills = 200;
    int seen[2] = {0, 0};
    int leftBehind = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (int kill = 0; kill < kKills; ++kill) {
        int output = -1;
        const pid_t pid = startWriter(dat.path, "", &output);
        ASSERT_GT(pid, 0);
        const bool ready = waitReady(output);
        if (ready) ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(output);
        ASSERT_TRUE(ready) << "kill " << kill << ": the writer did not start";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << kill;

        for (const char* file : kFiles) {
            bool exists = false;
            const std::string bytes = readTestFile(dat.path, file, &exists);
            ASSERT_TRUE(exists) << "kill " << kill << ": " << file << " is gone";
            const int version = bytes == saveVersionBytes(file, 0)   ? 0
                                : bytes == saveVersionBytes(file, 1) ? 1
                                                                     : -1;
            ASSERT_NE(version, -1) << "kill " << kill << ": " << file << " is torn ("
                                   << bytes.size() << " bytes)";
            ++seen[version];
        }
        if (temporaryFiles(dat.path) > 0) {
            ++leftBehind;
            ASSERT_EQ(runWriter(dat.path, "--start"), 0);
            ASSERT_EQ(temporaryFiles(dat.path), 0) << "kill " << kill << ": the start left it";
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::printf("%d kills in %.1f s: files found old or new %d/%d (A/B), %d kills left a "
                "temporary file\n",
                kKills, seconds, seen[0], seen[1], leftBehind);
    // Both versions turn up: the kills landed among the writes, not all
    // before the first one.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}

}  // namespace
