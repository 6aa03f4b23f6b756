/*
 * Tests for the event table, which is read from bin/e/events.txt into a fixed set of EventRecord
 * rows. splitCsvLine breaks a line into fields, and parseInt and parseReal turn them into numbers
 * the way atoi and atof would, with ints clamped on overflow. parseEventTable resets each row it
 * fills, skips lines starting with '#' and derives moveState from movementKind. loadEventTable
 * returns 1 and leaves the table alone when the file is missing. findEventRow returns the first
 * row holding a given event number.
 */
#include <gtest/gtest.h>

#include "play/events.h"
#include "tests/support.h"

namespace {

using Fields = std::vector<std::string>;

// A trailing comma adds no empty field, but an empty field between commas is kept; blanks around
// fields are never trimmed.
TEST(SplitCsvLine, FieldsAsTheStreamSplitsThem) {
    EXPECT_EQ(splitCsvLine("a,,b,"), (Fields{"a", "", "b"}));
    EXPECT_EQ(splitCsvLine(""), Fields{});
    EXPECT_EQ(splitCsvLine(","), Fields{""});
    EXPECT_EQ(splitCsvLine(",,"), (Fields{"", ""}));
    EXPECT_EQ(splitCsvLine("7"), Fields{"7"});
    EXPECT_EQ(splitCsvLine(" 1, 2 "), (Fields{" 1", " 2 "}));
}

TEST(NumberFields, ConvertLikeAtoiAndAtof) {
    // Values past the int32 range clamp to INT32_MAX or INT32_MIN rather than wrap, and a sign
    // followed by a blank reads as 0.
    const struct { const char* text; int32_t value; } ints[] = {
        {"12abc", 12}, {"1.5", 1}, {"", 0}, {"  -7", -7}, {"+3", 3}, {"x5", 0},
        {"- 3", 0}, {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN},
    };
    for (const auto& c : ints) EXPECT_EQ(parseInt(c.text), c.value) << c.text;
    EXPECT_DOUBLE_EQ(parseReal("2.5"), 2.5);
    EXPECT_DOUBLE_EQ(parseReal(" 1e1x"), 10.0);
    EXPECT_DOUBLE_EQ(parseReal("abc"), 0.0);
    EXPECT_DOUBLE_EQ(parseReal(""), 0.0);
}

TEST(EventTableFile, CommentsEmptyLinesAndResetValues) {
    EventTable table;
    // Comment lines take no row, but the blank line does take row 0 and leaves it with reset
    // values only, so the data line lands in row 1.
    parseEventTable(table, "# one\n# two\n#three\n\n7,1,0,1,1,2.5,8,0,120,600,3,-1,0,-1,1,0,1\n"
                           " # not a comment\n");
    const EventRecord& empty = table.rows[0];
    EXPECT_EQ(empty.eventNumber, -1);
    EXPECT_EQ(empty.facingBits, 8);
    EXPECT_EQ(empty.linkedEvent, -1);
    EXPECT_EQ(empty.reservedColumn13, -1);

    const EventRecord& r = table.rows[1];
    EXPECT_EQ(r.eventNumber, 7);
    EXPECT_EQ(r.active, 1);
    EXPECT_EQ(r.consumeOnTouch, 1);
    EXPECT_EQ(r.returnToPlay, 1);
    EXPECT_DOUBLE_EQ(r.speed, 2.5);
    EXPECT_EQ(r.facingBits, 8);
    EXPECT_EQ(r.touchRadius, 120);
    EXPECT_EQ(r.sightRadius, 600);
    EXPECT_EQ(r.movementKind, 3);
    EXPECT_EQ(r.moveState, 0);
    EXPECT_EQ(r.linkedEvent, -1);
    EXPECT_EQ(r.startsScene, 1);
    EXPECT_EQ(r.inGallery, 1);

    // " #" starts a data line: " #" converts to 0.
    EXPECT_EQ(table.rows[2].eventNumber, 0);
    // Rows after the last data line keep the reset event number -1.
    for (int i = 3; i < 20; ++i) EXPECT_EQ(table.rows[i].eventNumber, -1) << i;
}

TEST(EventTableFile, ShortLineKeepsResetValuesAndLinkedActive) {
    EventTable table;
    // linkedActive is not part of the reset, so a value from an earlier load survives a new parse.
    table.rows[0].linkedActive = 1;  // from an earlier load
    parseEventTable(table, "5,1,2,0,1");
    const EventRecord& r = table.rows[0];
    EXPECT_EQ(r.eventNumber, 5);
    EXPECT_EQ(r.returnToPlay, 1);
    EXPECT_DOUBLE_EQ(r.speed, 0.0);
    EXPECT_EQ(r.facingBits, 8);
    EXPECT_EQ(r.linkedEvent, -1);
    EXPECT_EQ(r.linkedActive, 1);
}

TEST(EventTableFile, MovementKindGivesMoveState) {
    EventTable table;
    std::string text;
    for (int kind = 0; kind <= 5; ++kind)
        text += std::to_string(kind) + ",0,0,0,0,0,0,0,0,0," + std::to_string(kind) + "\n";
    parseEventTable(table, text);
    // Kinds 1 and 2 map to themselves, kind 4 maps to 3, and every other kind maps to 0.
    const int expected[] = {0, 1, 2, 0, 3, 0};
    for (int kind = 0; kind <= 5; ++kind) {
        EXPECT_EQ(table.rows[kind].movementKind, kind);
        EXPECT_EQ(table.rows[kind].moveState, expected[kind]) << kind;
    }
}

TEST(EventTableFile, OnlyTwentyDataLinesAndExtraFieldsIgnored) {
    EventTable table;
    std::string text;
    // Of 25 data lines only the first 20 are stored, and fields past the seventeenth (77, 88) are
    // ignored.
    for (int i = 0; i < 25; ++i) text += std::to_string(i) + ",1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,77,88\n";
    parseEventTable(table, text);
    EXPECT_EQ(table.rows[19].eventNumber, 19);
    EXPECT_EQ(table.rows[19].inGallery, 1);
    EXPECT_EQ(table.rowCount, 20);
}

TEST(EventTableFile, MissingFileKeepsTheTableAndCrLfIsText) {
    FakeContent content;
    EventTable table;
    table.rows[0].eventNumber = 9;
    // A missing file returns 1 and keeps the earlier row; a successful load returns 0.
    EXPECT_EQ(loadEventTable(table), 1);
    EXPECT_EQ(table.rows[0].eventNumber, 9);

    content.write("bin/e/events.txt", "#c\r\n3,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1\r\n");
    EXPECT_EQ(loadEventTable(table), 0);
    EXPECT_EQ(table.rows[0].eventNumber, 3);
    EXPECT_EQ(table.rows[0].inGallery, 1);  // no CR left in the last field
}

TEST(EventTableFile, LookupFindsTheFirstRowOnly) {
    EventTable table;
    parseEventTable(table, "6,1\n6,0\n");
    // The duplicate 6 in row 1 is never reached. Looking up -1 finds nothing even though the
    // unused rows hold -1.
    EXPECT_EQ(findEventRow(table, 6), 0);
    EXPECT_EQ(findEventRow(table, -1), -1);
    EXPECT_EQ(findEventRow(table, 12), -1);
}

}  // namespace
