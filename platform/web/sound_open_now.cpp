// The page opens its sound at once: the browser's audio context answers
// without waiting (it starts sounding on the player's first key or click),
// and the page has one thread.
#include "platform/sdl/internal.h"

namespace {

int gResult = -1;

}  // namespace

void soundOpenStart() { gResult = soundOpenDevice() ? 1 : 0; }

int soundOpenResult() { return gResult; }

bool soundOpenAbandon() { return false; }
