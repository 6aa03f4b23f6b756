/*
 * Tests the gallery menu on the menu fixture's game: each test sets the event rows and unlocked
 * events, then runs galleryScene or drawGallery and checks the cursor, the result and the fake
 * platform's draws, sounds and picture loads. The helpers fill the rows, press pad and mouse for
 * one frame, and give each slot's screen corner, seven slots a column in two columns. Covered are
 * the entry list, key moves and wrapping, mouse boxes, clicks and cancel, drawing by lock and
 * cursor, the picture loaded ahead, paging past fourteen entries, and coming back from a replay.
 */
#include <set>

#include "menu/menu.h"
#include "tests/menu_fixture.h"

namespace menutest {
namespace {

using Points = std::vector<std::pair<int, int>>;

struct GalleryTest : MenuTest {
    // Lists the events in row order and unlocks `unlocked`. Short lists get
    // an unlisted row of event 19 before each entry: only the column counts.
    void listEvents(const std::vector<int>& events, const std::set<int>& unlocked = {}) {
        // Every row is wiped to a default record with event -1, so rows from the content cannot
        // add entries.
        EventTable& t = game->events;
        for (EventRecord& row : t.rows) {
            row = EventRecord{};
            row.eventNumber = -1;
        }
        int r = 0;
        for (int n : events) {
            // With ten or fewer entries the rows read 19, n, 19, n, ..., showing entries come from
            // the inGallery mark and not from row position.
            if (events.size() <= 10) t.rows[r++].eventNumber = 19;
            t.rows[r].eventNumber = n;
            t.rows[r].inGallery = 1;
            ++r;
        }
        // unlocked is indexed by event number, not by entry index.
        for (int n : unlocked) game->data.gallery.unlocked[n] = 1;
    }
    // Events 0, 1, 2, ... listed, all unlocked.
    void listCount(int count) {
        std::vector<int> events;
        std::set<int> all;
        for (int i = 0; i < count; ++i) {
            events.push_back(i);
            all.insert(i);
        }
        listEvents(events, all);
    }
    // One frame: pad and mouse pressed, then galleryScene's result, which the tests read as 0
    // staying, 1 leaving and 2 replaying a scene.
    int frame(int pad, int mouse = 0, int x = 0, int y = 0) {
        press(pad, mouse, x, y);
        return galleryScene(*game);
    }
    static std::pair<int, int> corner(int slot) {
        // Slots 0 to 6 are the left column at x 55, 7 to 13 the right at x 515, rows 94 apart from
        // y 82; slot 8 is at (515, 176).
        return {slot < 7 ? 55 : 515, 82 + 94 * (slot % 7)};
    }
    static std::pair<int, int> inside(int slot) {
        // A point well inside the slot's mouse box: 200 right and 40 down from its corner.
        auto c = corner(slot);
        return {c.first + 200, c.second + 40};
    }
};

TEST_F(GalleryTest, EntriesAreTheMarkedRowsInRowOrder) {
    // Event 3 is listed twice; an unlisted or absent event gives the entry count, 4, and an index
    // outside 0..3 gives -1.
    listEvents({7, 3, 12, 3});
    EXPECT_EQ(countGalleryEntries(game->events), 4);
    EXPECT_EQ(galleryEventAt(game->events, 0), 7);
    EXPECT_EQ(galleryEventAt(game->events, 2), 12);
    EXPECT_EQ(galleryEventAt(game->events, 4), -1);
    EXPECT_EQ(galleryEventAt(game->events, -1), -1);
    EXPECT_EQ(galleryIndexOfEvent(game->events, 12), 2);
    EXPECT_EQ(galleryIndexOfEvent(game->events, 3), 1);   // the first listed row
    EXPECT_EQ(galleryIndexOfEvent(game->events, 19), 4);  // unlisted rows do not count
    EXPECT_EQ(galleryIndexOfEvent(game->events, 5), 4);
}

TEST_F(GalleryTest, LeftAndRightSwitchColumnsWithTenEntries) {
    listCount(10);
    struct Case { int from, key, to; };
    // Either key switches column: a left entry moves 7 on and a right one 7 back, so 2 goes to 9
    // and 9 to 2 by either key; where the other column has no entry on that row (3, 6) the cursor
    // stays. The select sound plays each time.
    const Case cases[] = {{2, kRight, 9}, {3, kRight, 3}, {9, kLeft, 2}, {9, kRight, 2},
                          {2, kLeft, 9},  {7, kRight, 0}, {6, kLeft, 6}};
    for (const Case& c : cases) {
        game->menu.galleryCursor = c.from;
        EXPECT_EQ(frame(c.key), 0);
        EXPECT_EQ(game->menu.galleryCursor, c.to) << c.from;
        EXPECT_EQ(effects(), std::vector<int>{game->sound.seSelect});
    }
}

TEST_F(GalleryTest, LeftAndRightOnlySoundWithSevenOrFewer) {
    // Seven or fewer entries fill only the left column, so sideways keys move nothing but still
    // sound.
    for (int count : {7, 3}) {
        listCount(count);
        for (int key : {kLeft, kRight}) {
            game->menu.galleryCursor = count - 1;
            frame(key);
            EXPECT_EQ(game->menu.galleryCursor, count - 1);
            EXPECT_EQ(effects(), std::vector<int>{game->sound.seSelect});
        }
    }
    // Even a cursor left outside the entries stays.
    listCount(7);
    game->menu.galleryCursor = 7;
    frame(kRight);
    EXPECT_EQ(game->menu.galleryCursor, 7);
}

TEST_F(GalleryTest, UpAndDownWrapOverTheList) {
    listCount(10);
    struct Case { int from, key, to; };
    // Up from 0 wraps to 9 and down from 9 to 0; a cursor past the end (10) goes to the last or
    // first entry, and up with down together acts as up.
    const Case cases[] = {{0, kUp, 9}, {9, kDown, 0}, {4, kUp, 3}, {4, kDown, 5},
                          {10, kUp, 9}, {10, kDown, 0}, {3, kUp | kDown, 2}};
    for (const Case& c : cases) {
        game->menu.galleryCursor = c.from;
        frame(c.key);
        EXPECT_EQ(game->menu.galleryCursor, c.to) << c.from;
    }
}

TEST_F(GalleryTest, GridShowsFramesAndThumbnailsByLockAndCursor) {
    // Entry 5 is event 14 and entry 13 event 5; events 1 and 8 are locked.
    std::vector<int> events = {0, 1, 2, 3, 4, 14, 6, 7, 8, 9, 10, 11, 12, 5};
    std::set<int> unlocked = {0, 2, 3, 4, 14, 6, 7, 9, 10, 11, 12, 5};
    listEvents(events, unlocked);
    game->menu.galleryCursor = 8;  // event 8, locked
    frame(0, 0, 0, 0);

    // The background at (0, 0) and the back button at (860, 24) in its plain image, since the
    // mouse is away from it.
    EXPECT_EQ(drawsOf(40), (Points{{0, 0}}));
    EXPECT_EQ(drawsOf(42), (Points{{860, 24}}));
    EXPECT_TRUE(drawsOf(41).empty());
    // Frame images by entry: 45 at the cursor's entry (8, locked), 46 at the other locked one (1),
    // 47 at both locked entries, 43 nowhere since the cursor is on a locked entry, and 44 once for
    // each of the 12 unlocked entries.
    EXPECT_EQ(drawsOf(45), (Points{corner(8)}));
    EXPECT_EQ(drawsOf(46), (Points{corner(1)}));
    EXPECT_EQ(drawsOf(47), (Points{corner(1), corner(8)}));
    EXPECT_TRUE(drawsOf(43).empty());
    EXPECT_EQ(drawsOf(44).size(), 12u);
    // Thumbnails are drawn as 100 plus the event number at the entry's slot: event 12 at entry 12
    // as 112.
    EXPECT_EQ(drawsOf(100), (Points{corner(0)}));
    EXPECT_EQ(drawsOf(112), (Points{corner(12)}));
    EXPECT_EQ(drawsOf(102), (Points{corner(2)}));
    // Events 14 (entry 5) and 5 (entry 13) are unlocked but have no
    // thumbnail: their frames are drawn and nothing over them.
    EXPECT_EQ(drawsOf(0), (Points{corner(5), corner(13)}));

    // Now the mouse rests in the back box, so the back button's other image is drawn, and the
    // cursor is on an unlocked entry, so 43 marks it.
    game->menu.galleryCursor = 13;
    frame(0, 0, 900, 60);
    EXPECT_EQ(drawsOf(41), (Points{{860, 24}}));
    EXPECT_EQ(drawsOf(43), (Points{corner(13)}));
}

TEST_F(GalleryTest, MouseBoxesAreStrict) {
    listCount(14);
    struct Case { int x, y; int selects; };
    // Entry 0's box from corner (55, 82) is strict: x 76 to 474 and y 88 to 161 select, while 75,
    // 475, 87 and 162 do not.
    const Case cases[] = {
        {76, 88, 1},  {75, 100, 0}, {474, 100, 1}, {475, 100, 0},
        {100, 87, 0}, {100, 161, 1}, {100, 162, 0},
    };
    for (const Case& c : cases) {
        // Points around entry 0 at (55, 82), and the same one row lower
        // around entry 1; the cursor starts elsewhere.
        for (int row : {0, 1}) {
            game->menu.galleryCursor = 7;
            frame(0, 0, c.x, c.y + 94 * row);
            EXPECT_EQ(game->menu.galleryCursor, c.selects ? row : 7) << c.x << "," << c.y;
        }
    }
    struct Back { int x, y, over; };
    // drawGallery returns 1 only strictly inside (860, 24) to (997, 98): x 861 to 996 and y 25 to
    // 97.
    const Back backs[] = {{861, 25, 1}, {996, 97, 1}, {860, 50, 0}, {997, 50, 0},
                          {900, 24, 0}, {900, 98, 0}};
    for (const Back& b : backs) {
        press(0, 0, b.x, b.y);
        EXPECT_EQ(drawGallery(*game), b.over) << b.x << "," << b.y;
    }
}

TEST_F(GalleryTest, ClickInTheFrameTheMouseEntersChoosesThePreviousEntry) {
    // The click acts on the cursor's entry before the mouse moves it: entry 0, event 4, is
    // replayed while the cursor goes to 3.
    listEvents({4, 9, 11, 13}, {4, 13});
    game->menu.galleryCursor = 0;
    auto p = inside(3);
    EXPECT_EQ(frame(0, kLeftButton, p.first, p.second), 2);
    EXPECT_EQ(game->session.currentEventId, 4);
    EXPECT_EQ(game->menu.galleryCursor, 3);
    EXPECT_EQ(effects(), std::vector<int>{game->sound.seEnter});
}

TEST_F(GalleryTest, RestingMouseUndoesAKeyMove) {
    // The key moves the cursor to 5 in the first frame; on the next frame without keys the mouse
    // resting over slot 4 takes it back.
    listCount(10);
    auto p = inside(4);
    game->menu.galleryCursor = 4;
    frame(kDown, 0, p.first, p.second);
    EXPECT_EQ(game->menu.galleryCursor, 5);
    frame(0, 0, p.first, p.second);
    EXPECT_EQ(game->menu.galleryCursor, 4);
}

TEST_F(GalleryTest, ClicksAndCancel) {
    listEvents({2, 6}, {2});
    struct Case { int cursor, pad, mouse, x, y, result; int sound; };
    // Back, a right click anywhere or cancel leaves; a left click on the background replays the
    // cursor's entry only when it exists and is unlocked; an arrow key with a click on back moves
    // and does not leave.
    const Case cases[] = {
        {0, 0, kLeftButton, 900, 60, 1, 202},     // back button
        {1, 0, kRightButton, 300, 100, 1, 202},   // right click on an entry
        {0, kCancel, 0, 0, 0, 1, 202},
        {0, 0, kLeftButton, 30, 20, 2, 201},      // background: replays entry 0
        {1, 0, kLeftButton, 30, 20, 0, 0},        // locked: nothing, no sound
        {1, kDecide, 0, 0, 0, 0, 0},
        {2, kDecide, 0, 0, 0, 0, 0},              // no entry 2
        {0, kUp, kLeftButton, 900, 60, 0, 203},   // the arrow wins over back
    };
    for (const Case& c : cases) {
        game->menu.galleryCursor = c.cursor;
        // Set to -5 so that only a replay, result 2, changes it, to entry 0's event 2.
        game->session.currentEventId = -5;
        EXPECT_EQ(frame(c.pad, c.mouse, c.x, c.y), c.result) << c.cursor << " " << c.x;
        EXPECT_EQ(effects(), c.sound ? std::vector<int>{c.sound} : std::vector<int>{});
        EXPECT_EQ(game->session.currentEventId, c.result == 2 ? 2 : -5);
    }
}

// The first picture of the unlocked scene under the cursor is loaded
// ahead; a locked entry or leaving the gallery lets it go, and replaying
// keeps it for the scene.
TEST_F(GalleryTest, TheSceneUnderTheCursorIsLoadedAhead) {
    listEvents({3, 7, 12}, {3, 12});
    // An empty first picture and a five-line script for each event, so there is something to load
    // ahead.
    for (int event : {3, 7, 12}) {
        content.write(eventPicturePath(event, 0), "");
        content.write("bin/e/" + std::to_string(event) + ".txt", "0\na\nb\nc\nd\n");
    }
    const auto loaded = [] {
        std::vector<std::string> out;
        for (const FakeCall& c : fakeCallsOf(FakeOp::LoadImage)) out.push_back(c.text);
        return out;
    };
    const auto deleted = [] {
        std::vector<int> out;
        for (const FakeCall& c : fakeCallsOf(FakeOp::DeleteImage)) out.push_back(c.image);
        return out;
    };
    game->menu.galleryCursor = 0;
    frame(0);
    EXPECT_EQ(loaded(), std::vector<std::string>{"bin/pic/e/03/0.png"});
    // The handle loaded for event 3, kept to check that this one is deleted later.
    const int third = game->eventScene.aheadPicture;
    // The same entry on the next frame loads nothing again.
    frame(0);
    EXPECT_TRUE(loaded().empty());
    frame(kDown);  // the frame still had the cursor on 3
    frame(0);      // on 7, locked
    EXPECT_TRUE(loaded().empty());
    // Reaching a locked entry deletes the held picture and loads none.
    EXPECT_EQ(deleted(), std::vector<int>{third});
    frame(kDown);
    EXPECT_EQ(frame(0), 0);
    EXPECT_EQ(loaded(), std::vector<std::string>{"bin/pic/e/12/0.png"});
    const int twelfth = game->eventScene.aheadPicture;
    // Replaying keeps the picture for the scene; leaving with cancel deletes it and sets
    // aheadPicture to -1.
    EXPECT_EQ(frame(kDecide), 2);
    EXPECT_TRUE(deleted().empty());
    EXPECT_EQ(game->eventScene.aheadPicture, twelfth);
    EXPECT_EQ(frame(kCancel), 1);
    EXPECT_EQ(deleted(), std::vector<int>{twelfth});
    EXPECT_EQ(game->eventScene.aheadPicture, -1);
}

TEST_F(GalleryTest, ReplayReturnsWithTheCursorOnThePlayedEntry) {
    listEvents({1, 5, 8, 12}, {8});
    // Entering with event 0, which is not listed, leaves the cursor at the entry count, 4, past
    // the entries.
    game->session.scene = GalleryEnter;
    game->session.currentEventId = 0;  // from the title
    game->sound.bgmId = 0;
    runFrame(*game);
    EXPECT_EQ(game->session.scene, Gallery);
    EXPECT_EQ(game->menu.galleryCursor, 4);  // not listed: no entry selected
    EXPECT_EQ(game->session.sceneFromGallery, 1);
    EXPECT_EQ(game->sound.bgmId, 3);
    EXPECT_EQ(fakeCallsOf(FakeOp::StopSound).size(), 2u);
    EXPECT_TRUE(fakeCallsOf(FakeOp::PlaySound).empty());
    const auto colour = fakeCallsOf(FakeOp::BackgroundColor);
    ASSERT_EQ(colour.size(), 1u);
    EXPECT_EQ(colour[0].a + colour[0].b + colour[0].c, 0);

    press(0);
    // press clears the frame's state and fakeSetInput sets the pad runFrame reads; two ups from 4
    // reach entry 2, event 8, the only unlocked one.
    fakeSetInput(kLeft);  // from outside the entries to entry 4 - 7 < 0: stays
    runFrame(*game);
    press(0);
    fakeSetInput(kUp);
    runFrame(*game);
    press(0);
    fakeSetInput(kUp);
    runFrame(*game);
    EXPECT_EQ(game->menu.galleryCursor, 2);
    press(0);
    fakeSetInput(kDecide);
    runFrame(*game);
    EXPECT_EQ(game->session.scene, EventEnter);
    EXPECT_EQ(game->session.currentEventId, 8);

    // The replay ends back in GalleryEnter.
    game->session.scene = GalleryEnter;
    // Entering again with event 8 put the cursor on its entry, 2, whatever it was before.
    game->menu.galleryCursor = 0;
    runFrame(*game);
    EXPECT_EQ(game->menu.galleryCursor, 2);
    EXPECT_EQ(game->session.sceneFromGallery, 1);
}

TEST_F(GalleryTest, EmptyGalleryStillLeaves) {
    // No entries: only two images are drawn and every key but cancel keeps the gallery, with
    // result 0.
    listEvents({});
    game->menu.galleryCursor = 0;
    frame(0);
    EXPECT_EQ(fakeCallsOf(FakeOp::DrawImage).size(), 2u);  // background and back
    for (int key : {kUp, kDown, kLeft, kRight, kDecide}) EXPECT_EQ(frame(key), 0);
    EXPECT_EQ(frame(kCancel), 1);
}

TEST_F(GalleryTest, LongListsArePagedAndEveryEntryIsReachable) {
    // Fourteen slots make a page, so entry 14 opens the second page with entries 14 to 19 in left
    // slots 0 to 5.
    listCount(20);
    game->menu.galleryCursor = 13;
    frame(kDown);
    EXPECT_EQ(game->menu.galleryCursor, 14);
    frame(0);
    // The second page: entries 14..19 in the left column, nothing else.
    EXPECT_EQ(drawsOf(43), (Points{corner(0)}));
    EXPECT_EQ(drawsOf(44), (Points{corner(1), corner(2), corner(3), corner(4), corner(5)}));
    EXPECT_EQ(drawsOf(116), (Points{corner(2)}));
    EXPECT_TRUE(drawsOf(100).empty());

    // The mouse picks entries of the page shown.
    auto p = inside(5);
    frame(0, 0, p.first, p.second);
    // Slot 5 of the second page is entry 19.
    EXPECT_EQ(game->menu.galleryCursor, 19);
    EXPECT_EQ(frame(0, kLeftButton, p.first, p.second), 2);
    EXPECT_EQ(game->session.currentEventId, 19);

    // Columns switch within the page.
    game->menu.galleryCursor = 15;
    frame(kRight);
    // Entry 15 has no partner column on the second page, so it stays, while entry 9 on the first
    // page goes to 2.
    EXPECT_EQ(game->menu.galleryCursor, 15);
    game->menu.galleryCursor = 9;
    frame(kRight);
    EXPECT_EQ(game->menu.galleryCursor, 2);

    game->menu.galleryCursor = 0;
    // Wrapping crosses pages: up from 0 to 19 and down back to 0, which shows the first page again
    // with entry 13's thumbnail at slot 13.
    frame(kUp);
    EXPECT_EQ(game->menu.galleryCursor, 19);
    frame(kDown);
    EXPECT_EQ(game->menu.galleryCursor, 0);
    frame(0);
    EXPECT_EQ(drawsOf(43), (Points{corner(0)}));
    EXPECT_EQ(drawsOf(113), (Points{corner(13)}));
}

}  // namespace
}  // namespace menutest
