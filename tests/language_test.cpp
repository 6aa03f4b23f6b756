// Languages: which file a game path reads in each language, the fallback
// from a broken overlay file, the language a run starts in, and its line
// in window.cfg.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake.h"
#include "platform/files/files.h"
#include "platform/platform.h"
#include "platform/window_settings.h"
#include "tests/support.h"

namespace {

struct LanguageTest : ::testing::Test {
    FakeContent content;
    LanguageTest() {
        // The English overlay holds one script and one picture.
        content.write("bin/e/0.txt", "0\nja\n\n\n\n");
        content.write("bin/e/1.txt", "0\nja\n\n\n\n");
        content.write("bin/pic/tit/title.png", "png");
        content.write("bin/lang/en/e/0.txt", "0\nen\n\n\n\n");
        content.write("bin/lang/en/pic/tit/title.png", "png");
        // Never read as a save or as an overlay of an overlay.
        content.write("bin/lang/en/dat/data.dat", "not the save");
        content.write("bin/lang/en/lang/en/e/0.txt", "nested");
    }
    std::string at(const std::string& relative) const { return content.root.path + "/" + relative; }
};

TEST_F(LanguageTest, GamePathsReadTheOverlayCopyWhereThereIsOne) {
    struct Case {
        const char* language;
        const char* path;
        const char* resolved;  // under the content root
    };
    const Case cases[] = {
        {"ja", "bin/e/0.txt", "bin/e/0.txt"},
        {"ja", "bin/pic/tit/title.png", "bin/pic/tit/title.png"},
        {"en", "bin/e/0.txt", "bin/lang/en/e/0.txt"},
        {"en", "bin/pic/tit/title.png", "bin/lang/en/pic/tit/title.png"},
        {"en", "bin/e/1.txt", "bin/e/1.txt"},          // no English copy
        {"en", "bin/e/2.txt", "bin/e/2.txt"},          // in neither
        {"en", "bin/dat/data.dat", "bin/dat/data.dat"},  // the player's, never overlaid
        {"en", "bin/lang/en/e/0.txt", "bin/lang/en/e/0.txt"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(platSetLanguage(c.language), 0) << c.language;
        EXPECT_EQ(platResolvePath(c.path), at(c.resolved)) << c.language << " " << c.path;
    }
    platSetLanguage("en");
    std::string text;
    ASSERT_EQ(platReadTextFile("bin/e/0.txt", &text), 0);
    EXPECT_EQ(text, "0\nen\n\n\n\n");
    // A save folder of its own keeps the saves out of every overlay too.
    fakeSetContentRoot(content.root.path, at("saves"));
    platSetLanguage("en");
    EXPECT_EQ(platResolvePath("bin/dat/data.dat"), at("saves/data.dat"));
}

TEST_F(LanguageTest, OnlyLanguagesTheContentHasCanBeChosen) {
    EXPECT_STREQ(platLanguage(), "ja");  // a fresh start is the base content
    struct Case {
        const char* name;
        bool available;
    };
    const Case cases[] = {
        {"ja", true}, {"en", true}, {"fr", false},      // no folder
        {"..", false}, {"en/..", false}, {"", false},  // could leave bin/lang
        {"EN", false}, {"e", false}, {"toolongname", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(languageAvailable(c.name), c.available) << c.name;
        EXPECT_EQ(platSetLanguage(c.name), c.available ? 0 : -1) << c.name;
        if (!c.available) {
            EXPECT_STRNE(platLanguage(), c.name) << c.name;
        }
    }
    EXPECT_EQ(platSetLanguage(nullptr), -1);
    ASSERT_EQ(platLanguageCount(), 2);
    EXPECT_STREQ(platLanguageAt(0), "ja");
    EXPECT_STREQ(platLanguageAt(1), "en");
    // Without the folder only the base remains.
    FakeContent bare;
    EXPECT_EQ(platLanguageCount(), 1);
    EXPECT_EQ(platSetLanguage("en"), -1);
    EXPECT_STREQ(platLanguage(), "ja");
}

TEST_F(LanguageTest, ABrokenOverlayFileGivesWayToTheContentsOwnWithOneLine) {
    platSetLanguage("en");
    std::string base;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(overlayFallback("bin/pic/tit/title.png", &base));
    EXPECT_EQ(base, at("bin/pic/tit/title.png"));
    ASSERT_TRUE(overlayFallback("bin/pic/tit/title.png", &base));  // said once
    EXPECT_FALSE(overlayFallback("bin/e/1.txt", &base));  // no overlay copy: nothing to fall to
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "tollavine: " + at("bin/lang/en/pic/tit/title.png") +
                        " cannot be loaded; the game uses " + at("bin/pic/tit/title.png") +
                        " instead\n");
    platSetLanguage("ja");
    EXPECT_FALSE(overlayFallback("bin/pic/tit/title.png", &base));
}

TEST(StartLanguage, AskedThenRememberedThenTheSystemsThenEnglish) {
    const std::vector<std::string> both = {"ja", "en"};
    struct Case {
        const char* asked;
        const char* remembered;
        std::vector<std::string> preferred;
        std::vector<std::string> available;
        const char* chosen;
    };
    const Case cases[] = {
        {"", "", {"ja_JP"}, both, "ja"},
        {"", "", {"ja"}, both, "ja"},
        {"", "", {"en_GB"}, both, "en"},
        {"", "", {"de-DE", "ja"}, both, "en"},  // the first preferred is the system's
        {"", "", {"pt-BR"}, both, "en"},
        {"", "", {"JA_jp"}, both, "ja"},
        {"", "", {}, both, "en"},  // the system does not say
        {"", "ja", {"en_US"}, both, "ja"},  // the player's choice outlasts the system's
        {"", "en", {"ja_JP"}, both, "en"},
        {"ja", "en", {"en_US"}, both, "ja"},  // the command line over both
        {"en", "ja", {"ja_JP"}, both, "en"},
        {"fr", "", {"ja_JP"}, both, "ja"},  // not in the content: passed over
        {"", "fr", {"en"}, both, "en"},
        {"", "", {"en_US"}, {"ja"}, "ja"},  // content without English
        {"", "", {"fr_FR"}, {"ja", "en", "fr"}, "fr"},  // a language added as a folder
    };
    for (const Case& c : cases)
        EXPECT_EQ(startLanguage(c.asked, c.remembered, c.preferred, c.available), c.chosen)
            << "asked '" << c.asked << "' remembered '" << c.remembered << "' preferred "
            << (c.preferred.empty() ? "none" : c.preferred[0]);
}

TEST(StartLanguage, KeptInWindowCfgBesideTheWindow) {
    const WindowSettings kept{1200, 900, 0, 0, "en"};
    const std::string text = formatWindowSettings(kept);
    EXPECT_NE(text.find("\nlanguage en\n"), std::string::npos) << text;
    WindowSettings back;
    ASSERT_TRUE(parseWindowSettings(text, &back));
    EXPECT_EQ(back.language, "en");
    EXPECT_EQ(back.width, 1200);
    // A file from before the language row has none: the system decides.
    ASSERT_TRUE(parseWindowSettings("width 800\nheight 600\nfullscreen 0\ndisplay 0\n", &back));
    EXPECT_EQ(back.language, "");
    EXPECT_EQ(formatWindowSettings(back).find("language"), std::string::npos);

    for (const char* damaged : {"language\n", "language e\n", "language English\n",
                                "language ../x\n", "language en \n", "language toolongname\n"}) {
        WindowSettings s;
        s.language = "ja";
        EXPECT_FALSE(parseWindowSettings(damaged, &s)) << damaged;
        EXPECT_EQ(s.language, "") << damaged;
    }
}

}  // namespace
