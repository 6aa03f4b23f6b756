// What holds of the game's state between any two frames, whatever the input
// and whatever the files: the fuzz targets and the monkey run check it after
// every frame they drive.
#pragma once

#include <string>

struct Game;

// "" when the state is sane, else what is wrong. `validContent`: the game
// runs on its own content and its own saves, so the swimmer must also be in
// open water inside the map, and oxygen and light within their gauges.
std::string checkGameSane(const Game& game, bool validContent);
