// A page has no system faces: the face the content ships is the game's only
// one.
#include "platform/sdl/internal.h"

std::vector<std::pair<std::string, long>> systemFaces() { return {}; }

void systemFacesDone() {}
