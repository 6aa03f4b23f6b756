/*
 * Tests for reading event scripts, which are sequences of five-line pages: a picture number line
 * followed by four text lines. parseScriptPage fills a ScriptPage for one page index of a script's
 * text. Whether a page is the last depends on the line five lines further on. loadScriptPage reads
 * bin/e/<event>.txt from the fake content and parses it. The fixture resets the fake after each
 * test, so files written in one test never reach the next.
 */
#include <gtest/gtest.h>

#include "event/event.h"
#include "platform/fake/fake.h"
#include "tests/support.h"

namespace {

// Builds one page block, with every line ending in "\n", so blocks can be joined into a whole
// script.
std::string page(const std::string& number, const std::string& a, const std::string& b,
                 const std::string& c, const std::string& d) {
    return number + "\n" + a + "\n" + b + "\n" + c + "\n" + d + "\n";
}

TEST(ScriptParse, TwoPagesEndingInALineEnd) {
    // The second page has an empty third text line; inside a page it stays text and does not end
    // the script.
    const std::string text = page("3", "a1", "a2", "a3", "a4") + page("5", "b1", "b2", "", "b4");
    struct Case { int page, picture, last; const char* lines[4]; };
    const Case cases[] = {
        {0, 3, 0, {"a1", "a2", "a3", "a4"}},
        {1, 5, 1, {"b1", "b2", "", "b4"}},
    };
    for (const Case& c : cases) {
        ScriptPage p;
        parseScriptPage(p, text, c.page);
        EXPECT_EQ(p.pictureNumber, c.picture);
        EXPECT_EQ(p.isLastPage, c.last);
        EXPECT_EQ(p.pageIndex, c.page);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(p.textLines[i], c.lines[i]) << c.page << " " << i;
    }
}

// A page is not the last only when the line five lines on is made of ASCII digits alone; a sign, a
// blank, a trailing CR or non-ASCII digits all end the script at this page.
TEST(ScriptParse, OnlyABareNumberLineOpensAnotherPage) {
    struct Case { std::string numberLine; int last; };
    const Case cases[] = {
        {"12", 0},
        {" 12", 1},           // atoi would read 12 from each of these
        {"+12", 1},
        {"12a", 1},
        {"12\r", 1},
        {"", 1},
        {"\x82\x50\x82\x51", 1},  // full-width digits are not digits
    };
    for (const Case& c : cases) {
        const std::string text =
            page("0", "a", "b", "c", "d") + c.numberLine + "\n" + "x\ny\nz\nw\n";
        ScriptPage p;
        parseScriptPage(p, text, 0);
        EXPECT_EQ(p.isLastPage, c.last) << '"' << c.numberLine << '"';
    }
}

TEST(ScriptParse, AllDigitsTest) {
    struct Case { std::string line; bool digits; };
    const Case cases[] = {
        {"", false},       {"0", true},      {"0123456789", true}, {"-1", false},
        {"1 ", false},     {"1.5", false},   {"\xff", false},
        {std::string("12\0x", 4), true},  // a NUL ends the test
    };
    for (const Case& c : cases) EXPECT_EQ(isAllDigits(c.line), c.digits) << c.line;
}

// The blank line sits where page 1's number line would be, so page 0 is the last even though two
// full pages follow it.
TEST(ScriptParse, EmptyLineHidesTheBlocksAfterIt) {
    const std::string text = page("1", "a", "b", "c", "d") + "\n" + page("2", "e", "f", "g", "h") +
                             page("3", "i", "j", "k", "l");
    ScriptPage p;
    parseScriptPage(p, text, 0);
    EXPECT_EQ(p.isLastPage, 1);
}

TEST(ScriptParse, ShortPageShiftsTheScript) {
    // Page 0 has two text lines only: its number line 4 and the first line of
    // the next block become its text, and the boundaries stay every five lines.
    const std::string text = "7\na\nb\n4\nc\n9\n" "d\ne\nf\ng\n";
    ScriptPage p;
    parseScriptPage(p, text, 0);
    EXPECT_EQ(p.pictureNumber, 7);
    EXPECT_EQ(p.textLines[2], "4");
    EXPECT_EQ(p.textLines[3], "c");
    EXPECT_EQ(p.isLastPage, 0);
    parseScriptPage(p, text, 1);
    EXPECT_EQ(p.pictureNumber, 9);
    EXPECT_EQ(p.textLines[0], "d");
    // Nothing follows page 1's four text lines, so it is the last.
    EXPECT_EQ(p.isLastPage, 1);
}

TEST(ScriptParse, FileEndingInsideAPage) {
    ScriptPage p;
    // Lines the file never reaches must be cleared, not left over from an earlier call.
    p.textLines[2] = "stale";
    parseScriptPage(p, "x\nonly\nlast line without end", 0);
    EXPECT_EQ(p.pictureNumber, 0);  // no digits reads as 0
    EXPECT_EQ(p.textLines[0], "only");
    EXPECT_EQ(p.textLines[1], "last line without end");
    EXPECT_EQ(p.textLines[2], "");
    EXPECT_EQ(p.isLastPage, 1);
}

TEST(ScriptParse, TextLinesKeepTheirBytes) {
    const std::string sjis = "\x82\xa0\x5c\x6e  ";  // a Shift-JIS kana, a backslash, blanks
    ScriptPage p;
    // The page's own number line is not checked with isAllDigits, so "-4" is read with its sign;
    // text lines are kept byte for byte, with no trimming or escape handling.
    parseScriptPage(p, page("-4", sjis, "\t", "", "%d"), 0);
    EXPECT_EQ(p.pictureNumber, -4);
    EXPECT_EQ(p.textLines[0], sjis);
    EXPECT_EQ(p.textLines[1], "\t");
    EXPECT_EQ(p.textLines[3], "%d");
}

class ScriptFileTest : public ::testing::Test {
protected:
    void TearDown() override { fakeReset(); }
    FakeContent content;
};

TEST_F(ScriptFileTest, ReadsThePageOfTheEventsFileWithWindowsLineEnds) {
    // This passes only if the loader drops the CRs, since parseScriptPage alone treats "6\r" as no
    // number line and would make page 0 the last.
    content.write("bin/e/7.txt", "2\r\na\r\nb\r\nc\r\nd\r\n6\r\ne\r\nf\r\ng\r\nh\r\n");
    ScriptPage p;
    loadScriptPage(p, 7, 1);
    EXPECT_EQ(p.pictureNumber, 6);
    EXPECT_EQ(p.textLines[0], "e");
    EXPECT_EQ(p.textLines[3], "h");
    EXPECT_EQ(p.isLastPage, 1);
    loadScriptPage(p, 7, 0);
    EXPECT_EQ(p.isLastPage, 0);
    EXPECT_EQ(p.textLines[0], "a");
}

TEST_F(ScriptFileTest, MissingScriptOrPageGivesAnEmptyLastPageKeepingThePicture) {
    content.write("bin/e/1.txt", page("3", "a", "b", "c", "d"));
    struct Case { int event; int page; };
    // No file for event 4, no page 1 in event 1, and a negative event number. Each gives cleared
    // text and isLastPage 1, while pageIndex is still set and pictureNumber is left untouched.
    for (const Case& c : {Case{4, 0}, Case{1, 1}, Case{-2, 0}}) {
        ScriptPage p;
        p.pictureNumber = 11;
        p.isLastPage = 0;
        for (std::string& line : p.textLines) line = "old";
        loadScriptPage(p, c.event, c.page);
        EXPECT_EQ(p.pictureNumber, 11) << c.event;
        EXPECT_EQ(p.isLastPage, 1);
        EXPECT_EQ(p.pageIndex, c.page);
        for (const std::string& line : p.textLines) EXPECT_EQ(line, "");
    }
}

}  // namespace
