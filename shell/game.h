// Every record that lives for the whole run, once. Scene functions take the
// Game and hand each operation the records it works on.
#pragma once

#include "assets/assets.h"
#include "event/event.h"
#include "map/map.h"
#include "play/events.h"
#include "play/player.h"
#include "save/save.h"
#include "shell/shell.h"

struct Game {
    SessionState session;
    MenuState menu;
    InputState input;
    MessageFont font;
    ImageCatalogue images;
    SoundBank sound;
    PersistentData data;
    PlayerState player;
    PlayState play;
    MapGrid map;
    EventTable events;
    ScriptPage page;
    EventSceneState eventScene;
};
