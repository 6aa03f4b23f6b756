/*
 * Turns the platform's raw mouse buttons and pad bits into two kinds of flag. Held flags persist
 * between calls, while pressed and clicked flags are 1 only in the frame a button goes down.
 * sampleInput must run once per frame, before the scene reads the flags.
 */
#include "platform/platform.h"
#include "shell/shell.h"

namespace {

// One pad bit's latch and edge flag: the flag is set only in the frame the
// bit goes from clear to set.
void latchBit(int32_t bits, int32_t bit, int32_t& held, int32_t& pressed) {
    if (bits & bit) {
        if (!held) {
            held = 1;
            pressed = 1;
        }
    } else {
        held = 0;
    }
}

}  // namespace

void sampleInput(InputState& in) {
    in.mouseButtons = platMouseButtons();
    int x = 0, y = 0;
    platMousePosition(&x, &y);
    in.mouseX = x;
    in.mouseY = y;
    in.padBits = platPadBits();

    // Clicks are cleared every frame so a held button clicks once; the held flag carries the state
    // into the next call.
    in.mouseLeftClicked = 0;
    in.mouseRightClicked = 0;
    if (in.mouseButtons & 1) {
        if (!in.mouseLeftHeld) in.mouseLeftClicked = 1;
        in.mouseLeftHeld = 1;
    } else {
        in.mouseLeftHeld = 0;
    }
    if (in.mouseButtons & 2) {
        if (!in.mouseRightHeld) in.mouseRightClicked = 1;
        in.mouseRightHeld = 1;
    } else {
        in.mouseRightHeld = 0;
    }

    // latchBit only ever sets pressed, so all eight are zeroed here first.
    in.upPressed = in.downPressed = in.rightPressed = in.leftPressed = 0;
    in.decidePressed = in.cancelPressed = in.button3Pressed = in.button4Pressed = 0;
    const int32_t bits = in.padBits;
    latchBit(bits, 0x8, in.upHeld, in.upPressed);
    latchBit(bits, 0x1, in.downHeld, in.downPressed);
    latchBit(bits, 0x4, in.rightHeld, in.rightPressed);
    latchBit(bits, 0x2, in.leftHeld, in.leftPressed);
    latchBit(bits, 0x10, in.decideHeld, in.decidePressed);
    latchBit(bits, 0x20, in.cancelHeld, in.cancelPressed);
    latchBit(bits, 0x40, in.button3Held, in.button3Pressed);
    latchBit(bits, 0x80, in.button4Held, in.button4Pressed);
}
