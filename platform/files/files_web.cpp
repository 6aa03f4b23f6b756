// The saves of the browser edition. The file calls are files_posix.cpp's,
// on emscripten's file system; here the save folder is made the browser's
// own storage (IndexedDB): read back before the game's first frame, and
// written back once after each change in it (the rename that finishes a
// write, a removal), never two writes-back at once: a change made while one
// runs is written by one more after it. One that fails is said on standard
// error like a failed write, and on the page.
#include <emscripten.h>

#include "platform/web/web.h"

namespace {

// clang-format off
EM_JS(void, mountSaves, (const char* folder), {
    const dir = UTF8ToString(folder);
    const saves = Module.tollavineSaves = {dir: dir, ready: false, busy: false, again: false};
    try {
        FS.mkdirTree(dir);
        FS.mount(IDBFS, {}, dir);
    } catch (e) {
        err("tollavine: the browser's storage cannot hold the saves (" + e + "); " +
            "they last only while the page is open");
        saves.ready = true;
        return;
    }
    const writeBack = () => {
        if (saves.busy) { saves.again = true; return; }
        saves.busy = true;
        FS.syncfs(false, (e) => {
            saves.busy = false;
            if (e) {
                err("tollavine: cannot write " + dir + " to the browser's storage (" + e +
                    "); the saves last only while the page is open");
                if (Module.onSavesFailed) Module.onSavesFailed();
            }
            if (saves.again) { saves.again = false; writeBack(); }
            else if (saves.idle) { const done = saves.idle; saves.idle = null; done(); }
        });
    };
    saves.whenWritten = (done) => { if (saves.busy) saves.idle = done; else done(); };
    const inFolder = (p) => typeof p === 'string' && (p === dir || p.startsWith(dir + '/'));
    // Every write of the game's ends in a rename onto its file.
    const rename = FS.rename, unlink = FS.unlink;
    FS.rename = (from, to) => { rename(from, to); if (inFolder(to)) writeBack(); };
    FS.unlink = (path) => { unlink(path); if (inFolder(path)) writeBack(); };
    FS.syncfs(true, (e) => {
        if (e) err("tollavine: cannot read the saves from the browser's storage (" + e + ")");
        saves.ready = true;
    });
});

EM_JS(int, savesReady, (), { return Module.tollavineSaves && Module.tollavineSaves.ready ? 1 : 0; });

EM_JS(void, announceEnd, (int code), {
    const saves = Module.tollavineSaves;
    const end = () => { if (Module.onGameEnded) Module.onGameEnded(code); };
    if (saves && saves.whenWritten) saves.whenWritten(end); else end();
});
// clang-format on

}  // namespace

void webSavesStart(const std::string& folder) { mountSaves(folder.c_str()); }

bool webSavesReady() { return savesReady() != 0; }

void webPageGameEnded(int code) { announceEnd(code); }
