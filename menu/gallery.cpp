/*
 * Shows the event rows marked inGallery as a list of replayable scenes, fourteen to a page in two
 * columns of seven. galleryEnter puts the cursor on the event last played. Each frame,
 * galleryScene reads the entry under the cursor, lets drawGallery draw the page and move the
 * cursor to the hovered entry, and preloads that entry's picture. It then turns clicks into decide
 * or cancel and handles the keys. Locked entries draw a locked frame and cannot be chosen.
 */
#include "menu/menu.h"
#include "platform/platform.h"
#include "shell/game.h"

namespace {

// Two columns of seven make a page; a longer list is shown a page at a time,
// the page that holds the cursor.
constexpr int kColumnRows = 7;
constexpr int kPageEntries = 2 * kColumnRows;
constexpr int kThumbnails = 17;

int firstEntryOfShownPage(int cursor, int count) {
    if (cursor < 0 || cursor >= count) return 0;
    // A cursor outside the list shows the first page. Otherwise the page starts at a multiple of
    // 14, so cursor 17 shows entries 14..27.
    return cursor / kPageEntries * kPageEntries;
}

// Slots 0..6 fill the left column and 7..13 the right, 94 pixels apart: slot 9 sits at (515, 270).
void slotCorner(int slot, int* x, int* y) {
    *x = slot < kColumnRows ? 55 : 515;
    *y = 82 + 94 * (slot < kColumnRows ? slot : slot - kColumnRows);
}

bool overEntry(int mx, int my, int x, int y) {
    // The hit box is the frame's inside, edges excluded: x + 21 to x + 419 and y + 6 to y + 79.
    return x + 20 < mx && mx < x + 420 && y + 5 < my && my < y + 80;
}

bool overBackButton(int mx, int my) { return 861 <= mx && mx <= 996 && 25 <= my && my <= 97; }

}  // namespace

int countGalleryEntries(const EventTable& table) {
    int count = 0;
    // All rows of the table are scanned, not just the first rowCount.
    for (const EventRecord& row : table.rows)
        if (row.inGallery == 1) ++count;
    return count;
}

int galleryEventAt(const EventTable& table, int i) {
    if (i < 0) return -1;
    for (const EventRecord& row : table.rows) {
        if (row.inGallery != 1) continue;
        if (i == 0) return row.eventNumber;
        --i;
    }
    return -1;
}

int galleryIndexOfEvent(const EventTable& table, int n) {
    int index = 0;
    for (const EventRecord& row : table.rows) {
        if (row.inGallery != 1) continue;
        if (row.eventNumber == n) return index;
        ++index;
    }
    // Returning the count leaves the cursor past the end, so the first page shows with nothing
    // selected.
    return index;
}

void galleryEnter(Game& game) {
    MenuState& m = game.menu;
    SessionState& s = game.session;
    resetMenuCursors(m, s);
    platSetBackgroundColor(0, 0, 0);
    s.sceneFromGallery = 1;
    // After a replay this is the entry just played.
    m.galleryCursor = galleryIndexOfEvent(game.events, s.currentEventId);
    changeBgm(game.sound, 3);
    s.scene = Gallery;
}

int drawGallery(Game& game) {
    const ImageCatalogue& img = game.images;
    const InputState& in = game.input;
    int& cursor = game.menu.galleryCursor;

    platDrawImage(0, 0, img.galleryBackground);
    const int backHover = overBackButton(in.mouseX, in.mouseY) ? 1 : 0;
    platDrawImage(860, 24, backHover ? img.galleryBackOn : img.galleryBackOff);

    const int count = countGalleryEntries(game.events);
    const int first = firstEntryOfShownPage(cursor, count);
    for (int i = first; i < count && i < first + kPageEntries; ++i) {
        int x, y;
        slotCorner(i - first, &x, &y);
        // Hovering writes the cursor into menu state, so the mouse moves the selection even
        // without a click.
        if (overEntry(in.mouseX, in.mouseY, x, y)) cursor = i;
        const int n = galleryEventAt(game.events, i);
        const bool selected = i == cursor;
        if (isGalleryUnlocked(game.data.gallery, n) == 1) {
            platDrawImage(x, y, selected ? img.sceneFrameUnlockedOn : img.sceneFrameUnlockedOff);
            // Events without a thumbnail show the frame alone.
            if (n >= 0 && n < kThumbnails) platDrawImage(x, y, img.sceneThumbnails[n]);
        } else {
            platDrawImage(x, y, selected ? img.sceneFrameLockedOn : img.sceneFrameLockedOff);
            platDrawImage(x, y, img.sceneLockedThumbnail);
        }
    }
    return backHover;
}

int galleryScene(Game& game) {
    InputState& in = game.input;
    const SoundBank& sound = game.sound;
    int& cursor = game.menu.galleryCursor;

    // Taken before the mouse can move the cursor: a click in the frame the
    // mouse enters an entry chooses the one selected before.
    const int n = galleryEventAt(game.events, cursor);
    const int backHover = drawGallery(game);
    // The scene under the cursor may be chosen next: its first picture is
    // decoded while the player looks.
    if (isGalleryUnlocked(game.data.gallery, n) == 1) loadEventPictureAhead(game.eventScene, n);
    else dropEventPictureAhead(game.eventScene);

    if (in.mouseLeftClicked) {
        if (backHover) in.cancelPressed = 1;
        else in.decidePressed = 1;
    }
    if (in.mouseRightClicked) in.cancelPressed = 1;

    const int count = countGalleryEntries(game.events);
    if (in.decidePressed) {
        // A locked entry ignores decide, without a sound.
        if (isGalleryUnlocked(game.data.gallery, n) != 1) return 0;
        playSe(sound, sound.seEnter);
        game.session.currentEventId = n;
        return 2;
    }
    if (in.upPressed) {
        playSe(sound, sound.seSelect);
        // Up and down wrap round the whole list, crossing pages.
        cursor = cursor > 0 ? cursor - 1 : count - 1;
        return 0;
    }
    if (in.downPressed) {
        playSe(sound, sound.seSelect);
        cursor = cursor + 1 < count ? cursor + 1 : 0;
        return 0;
    }
    if (in.rightPressed || in.leftPressed) {
        // Both switch columns, within the page shown.
        playSe(sound, sound.seSelect);
        if (count <= kColumnRows) return 0;
        const int slot = cursor - firstEntryOfShownPage(cursor, count);
        // A cursor in the right column moves back seven. One in the left column moves forward only
        // when that entry exists: with 10 entries, entry 2 goes to 9 but entry 5 stays.
        if (slot >= kColumnRows) cursor -= kColumnRows;
        else if (cursor + kColumnRows < count) cursor += kColumnRows;
        return 0;
    }
    if (in.cancelPressed) {
        playSe(sound, sound.seCancel);
        dropEventPictureAhead(game.eventScene);
        return 1;
    }
    return 0;
}
