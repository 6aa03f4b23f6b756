// Image catalogue (every image drawn outside event scenes, loaded once at
// start) and the sound bank with music switching and volumes.
#pragma once

#include <cstdint>
#include <vector>

using ImageHandle = int32_t;

struct ButtonImages {
    ImageHandle normal = 0;
    ImageHandle hover = 0;
};

struct ImageCatalogue {
    // Title menu
    ImageHandle titleBackground = 0;
    ImageHandle titleItemOn[5] = {};
    ImageHandle titleItemOff[5] = {};
    // Options screen
    ImageHandle optionsBackground = 0;
    ImageHandle optionsRowOverlay[4] = {};  // [3]: the language row
    // Gallery
    ImageHandle galleryBackground = 0;
    ImageHandle galleryBackOn = 0;
    ImageHandle galleryBackOff = 0;
    ImageHandle sceneFrameUnlockedOn = 0;
    ImageHandle sceneFrameUnlockedOff = 0;
    ImageHandle sceneFrameLockedOn = 0;
    ImageHandle sceneFrameLockedOff = 0;
    ImageHandle sceneThumbnails[17] = {};  // 5 and 14 are never loaded
    ImageHandle sceneLockedThumbnail = 0;
    // Pause menu
    ImageHandle pauseWindow = 0;
    ImageHandle pauseItemOn[3] = {};
    ImageHandle pauseItemOff[3] = {};
    // Message window, its buttons and the end-of-scene overlays
    ImageHandle messageWindow = 0;
    ButtonImages nextButton, backButton, hideButton, skipButton, confirmButton, declineButton;
    ImageHandle gameOverImage = 0;
    ImageHandle finImage = 0;
    // Play screen
    ImageHandle playBackground = 0;
    ImageHandle lightOverlays[4] = {};
    ImageHandle powerIcons[4] = {};
    ImageHandle bubbleImage = 0;
    ImageHandle radarImage = 0;
    ImageHandle horizonImage = 0;
    ImageHandle levelImages[2] = {};
    ImageHandle oxygenIcon = 0;
    // Map tiles by TileId
    ImageHandle mapTiles[35] = {};
    // Swimmer: [stem][0] faces right (bin/pic/p), [stem][1] faces left
    // (bin/pic/p/re). Stems in order 01_0..01_9, 02_0..02_3, 03_0..03_9,
    // 04_0..04_8; see playerStemIndex.
    ImageHandle playerImages[33][2] = {};
    // Event object sprites by stem name, in the order of kEventSpriteStems.
    ImageHandle eventSprites[40] = {};
    ImageHandle exitMarkerFrames[3] = {};
};

// The 40 sprite stems ("020", ..., "070re", ..., "160") in catalogue order.
extern const char* const kEventSpriteStems[40];
// Index into playerImages of stem set_part (set 1..4), -1 when there is none.
int playerStemIndex(int set, int part);
// Index into eventSprites of a stem such as "071re"; -1 when there is none.
int eventSpriteIndex(const char* stem);

// One catalogue entry: the handle it fills, its file and the loader that
// loads it (0 menu, 1 message window, 2 play, 3 status, 4 event sprites);
// an entry on demand is decoded only when a scene asks for it (the end
// overlays, two full screens seldom shown).
struct CatalogueEntry {
    ImageHandle* handle;
    char path[40];
    int loader;
    bool onDemand = false;
};
// Every entry in load order (220 of them).
std::vector<CatalogueEntry> catalogueEntries(ImageCatalogue& images);

void loadMenuImages(ImageCatalogue& images);
void loadMessageWindowImages(ImageCatalogue& images);
void loadPlayImages(ImageCatalogue& images);
void loadStatusImages(ImageCatalogue& images);
void loadEventSpriteImages(ImageCatalogue& images);
// The five loaders in start-up order.
void loadAllImages(ImageCatalogue& images);
// What a screen needs first, ahead of the rest of start-up's pictures on
// the second thread (platDecodeSoon): play's (its own, the status bar's and
// the event sprites), or the message window's for a scene.
void decodePlayImagesSoon(ImageCatalogue& images);
void decodeMessageWindowImagesSoon(ImageCatalogue& images);
// Switches the texts and pictures to another language the content has
// (platSetLanguage) and loads again, at once, every catalogue image whose
// file differs in it. 0, or -1 when the content lacks the language.
int switchLanguage(ImageCatalogue& images, const char* language);

struct SoundBank {
    int32_t bgmId = -1;
    int32_t seVolume = 50;
    int32_t bgmVolume = 50;
    int32_t seSelect = 0, seEnter = 0, seCancel = 0, seSwim = 0, sePage = 0, sePose = 0,
            seSave = 0, seBubble1 = 0, seBubble2 = 0, seBreath = 0, seGameOver = 0;
    int32_t bgmTitle = 0, bgmEvent = 0;
};

// The thirteen sound files in load order, with the handle each fills.
struct SoundEntry {
    int32_t* handle;
    const char* path;
};
std::vector<SoundEntry> soundEntries(SoundBank& sound);

void loadSounds(SoundBank& sound);
void applyVolumes(const SoundBank& sound);
void playSe(const SoundBank& sound, int32_t handle);
void stopBgm(const SoundBank& sound);
void changeBgm(SoundBank& sound, int32_t id);
