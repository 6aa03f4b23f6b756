// The play scene and the swimmer's per-frame rules.
#pragma once

struct Game;

// PlayEnter: one-frame set-up; goes to Play.
void playEnter(Game& game);
// Play: 0 stay, 1 back to the title, 2 start the event in currentEventId.
int playScene(Game& game);
