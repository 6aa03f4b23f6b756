// Frame pacing: the deadlines of a steady 60 frames a second.
#pragma once

#include <cstdint>

// 60 Hz deadlines on a performance counter of `frequency` ticks a second.
// The period's remainder is carried, so 60 frames span exactly one second of
// ticks; a frame later than one whole period starts a new schedule instead of
// hurrying to catch up.
struct FramePacer {
    uint64_t frequency = 0;
    uint64_t fps = 60;
    uint64_t deadline = 0;
    uint64_t carry = 0;  // remainder ticks x fps not yet added
};
void pacerStart(FramePacer& pacer, uint64_t frequency, uint64_t now, int fps);
// The deadline of the next frame, given the time it is now (after this
// frame was drawn).
uint64_t pacerNextDeadline(FramePacer& pacer, uint64_t now);
