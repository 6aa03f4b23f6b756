#include <algorithm>

#include "event/event.h"
#include "platform/platform.h"
#include "shell/game.h"

namespace {

constexpr int kSlotY = 737;
constexpr int kSlotWidth = 123;
const int kLineY[4] = {580, 619, 657, 694};

// Draws a button in the slot at x, in its mouse-over form when the mouse is
// strictly inside the slot; true when it is.
bool drawButton(const ButtonImages& button, int x, int mouseX, int mouseY) {
    const bool over = x < mouseX && mouseX < x + kSlotWidth && kSlotY < mouseY && mouseY < 767;
    platDrawImage(x, kSlotY, over ? button.hover : button.normal);
    return over;
}

}  // namespace

int drawMessageWindow(const Game& game, int mouseX, const std::string textLines[4], int mouseY,
                      int buttonMask) {
    const ImageCatalogue& im = game.images;
    // option.dat is read unchecked; the blend takes 0..255 only.
    platSetBlendMode(1, std::clamp(game.data.options.windowOpacity, 0, 255));
    platDrawImage(50, 556, im.messageWindow);
    platSetBlendMode(0, 0);

    // Buttons fill the slots from the right in this order, skipping those
    // not asked for; the answer bit places decline and then confirm.
    struct Slot { int bit; ButtonImages ImageCatalogue::*button; int report; };
    static const Slot kSlots[] = {
        {kButtonSkip, &ImageCatalogue::skipButton, 16},
        {kButtonHide, &ImageCatalogue::hideButton, 4},
        {kButtonBack, &ImageCatalogue::backButton, 2},
        {kButtonNext, &ImageCatalogue::nextButton, 1},
        {kButtonAnswer, &ImageCatalogue::declineButton, 2},
        {kButtonAnswer, &ImageCatalogue::confirmButton, 1},
    };
    int result = 0;
    int x = 845;
    for (const Slot& slot : kSlots) {
        if (!(buttonMask & slot.bit)) continue;
        if (drawButton(im.*slot.button, x, mouseX, mouseY)) result = slot.report;
        x -= kSlotWidth;
    }

    if (textLines) {
        const uint32_t white = platColor(255, 255, 255);
        const uint32_t black = platColor(0, 0, 0);
        for (int i = 0; i < 4; ++i)
            platDrawText(85, kLineY[i], textLines[i].c_str(), white, game.font.handle, black);
    }
    return result;
}
