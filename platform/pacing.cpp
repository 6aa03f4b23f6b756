#include "platform/pacing.h"

void pacerStart(FramePacer& pacer, uint64_t frequency, uint64_t now, int fps) {
    pacer.frequency = frequency;
    pacer.fps = fps > 0 ? static_cast<uint64_t>(fps) : 60;
    pacer.deadline = now;
    pacer.carry = 0;
}

uint64_t pacerNextDeadline(FramePacer& pacer, uint64_t now) {
    const uint64_t step = pacer.frequency / pacer.fps;
    pacer.carry += pacer.frequency % pacer.fps;
    pacer.deadline += step + pacer.carry / pacer.fps;
    pacer.carry %= pacer.fps;
    if (now > pacer.deadline + step) {
        // Far behind (a stall, a dragged window): show at once and count
        // from here rather than racing through the missed frames.
        pacer.deadline = now;
        pacer.carry = 0;
    }
    return pacer.deadline;
}
