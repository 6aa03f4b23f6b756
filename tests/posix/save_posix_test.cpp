// Save files that are no plain files, as only POSIX systems make them: a
// link to /dev/zero and a FIFO nobody writes.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "save/save.h"
#include "shell/game.h"
#include "tests/support.h"

namespace {

// Read as if missing, never read without end or waited on.
TEST(SaveRecordsPosix, EndlessOrBlockingFilesAreReadAsMissing) {
    FakeContent content;
    content.write("bin/dat/keep", "");
    const std::string dat = content.root.path + "/bin/dat/";
    ASSERT_EQ(::symlink("/dev/zero", (dat + "data.dat").c_str()), 0);
    ASSERT_EQ(::mkfifo((dat + "option.dat").c_str(), 0600), 0);
    PersistentData data;
    data.save.hasSave = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(readSave(data), 1);     // no plain file: as if missing
    EXPECT_EQ(data.save.hasSave, 1);  // untouched
    EXPECT_EQ(readOptions(data), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
