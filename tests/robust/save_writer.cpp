// Writes the three save files over and over through the game's own write
// path, for the kill test: every pass writes version A or version B of each
// (they alternate), so that a file is only ever A or B when whole.
//
//   tollavine_save_writer DATDIR          starts as the game does (removing
//                                          what a killed write left), says
//                                          "ready" and writes until killed
//   tollavine_save_writer DATDIR --start  only the start's clean-up
//   tollavine_save_writer DATDIR --once   writes version A once
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "platform/fake/fake.h"
#include "save/save.h"
#include "tests/robust/save_versions.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tollavine_save_writer DATDIR [--start|--once]\n");
        return 2;
    }
    fakeSetContentRoot(".", argv[1]);
    const char* mode = argc > 2 ? argv[2] : "";
    if (!std::strcmp(mode, "--once")) return writeSaveVersion(0) == 0 ? 0 : 1;
    removeStaleSaveWrites();
    if (!std::strcmp(mode, "--start")) return 0;
    if (::write(1, "ready\n", 6) != 6) return 1;
    for (unsigned pass = 1;; ++pass) writeSaveVersion(pass % 2);
}
