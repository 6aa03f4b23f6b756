/*
 * Loads the thirteen sounds into a SoundBank, sets their volumes, plays effects and switches
 * background music. kEffects and kEffectFiles are parallel tables, so index i names both a member
 * and its file. changeBgm records the current track in bgmId, and asking again for the same id
 * does nothing.
 */
#include "assets/assets.h"
#include "platform/platform.h"

namespace {

// The eleven effects in load and volume order.
int32_t SoundBank::* const kEffects[11] = {
    &SoundBank::seEnter,   &SoundBank::seCancel,  &SoundBank::seSelect, &SoundBank::seSwim,
    &SoundBank::sePage,    &SoundBank::sePose,    &SoundBank::seSave,   &SoundBank::seBubble1,
    &SoundBank::seBubble2, &SoundBank::seBreath,  &SoundBank::seGameOver,
};
// Must stay parallel to kEffects. Example: index 0, enter.ogg, fills seEnter.
const char* const kEffectFiles[11] = {
    "bin/sound/se/enter.ogg", "bin/sound/se/cancel.ogg", "bin/sound/se/select.ogg",
    "bin/sound/se/swim.ogg",  "bin/sound/se/page.ogg",   "bin/sound/se/pose.ogg",
    "bin/sound/se/save.ogg",  "bin/sound/se/bub1.ogg",   "bin/sound/se/bub2.ogg",
    "bin/sound/se/ikitsugi.ogg", "bin/sound/se/gameover.ogg",
};

}  // namespace

// The handles point into the given bank, so loading through them writes into it.
std::vector<SoundEntry> soundEntries(SoundBank& sound) {
    std::vector<SoundEntry> entries;
    for (int i = 0; i < 11; ++i) entries.push_back({&(sound.*kEffects[i]), kEffectFiles[i]});
    entries.push_back({&sound.bgmTitle, "bin/sound/bgm/title.ogg"});
    entries.push_back({&sound.bgmEvent, "bin/sound/bgm/event.ogg"});
    return entries;
}

// Volumes are set only after every handle is loaded, since applyVolumes needs the handles.
void loadSounds(SoundBank& sound) {
    for (const SoundEntry& e : soundEntries(sound)) *e.handle = platLoadSound(e.path);
    applyVolumes(sound);
}

// All eleven effects share seVolume, and both tracks share bgmVolume.
void applyVolumes(const SoundBank& sound) {
    for (int i = 0; i < 11; ++i) platSetSoundVolume(sound.*kEffects[i], sound.seVolume);
    platSetSoundVolume(sound.bgmTitle, sound.bgmVolume);
    platSetSoundVolume(sound.bgmEvent, sound.bgmVolume);
}

// A volume of 0 or less plays nothing; effects play with mode 0, music with mode 1.
void playSe(const SoundBank& sound, int32_t handle) {
    if (sound.seVolume > 0) platPlaySound(handle, 0);
}

// Stops both tracks whatever bgmId holds.
void stopBgm(const SoundBank& sound) {
    platStopSound(sound.bgmTitle);
    platStopSound(sound.bgmEvent);
}

// With bgmVolume at 0 or less, it returns before bgmId is recorded. Ids other than 0 and 4 (such
// as 5) stop both tracks, record the id and play nothing.
void changeBgm(SoundBank& sound, int32_t id) {
    if (sound.bgmVolume <= 0 || sound.bgmId == id) return;
    sound.bgmId = id;
    stopBgm(sound);
    if (id == 0) platPlaySound(sound.bgmTitle, 1);
    if (id == 4) platPlaySound(sound.bgmEvent, 1);
}
