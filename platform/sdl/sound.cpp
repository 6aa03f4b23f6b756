// Sound: Ogg Vorbis effects decoded at load and played on mixer channels
// (up to three overlapping plays of one sound), the background tracks
// streamed (never decoded whole), and the volumes. A player's device opens
// while the game goes on; what is loaded before it is open is decoded then.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <string>

#include "platform/files/files.h"
#include "platform/platform.h"
#include "platform/levels.h"
#include "platform/sdl/internal.h"

namespace {

constexpr int kEffectPlays = 3;  // overlapping plays of one sound
constexpr int kMixChannels = 48;
// Sounds up to this long are effects, decoded at load; longer ones are
// background tracks, streamed, and decoded whole only if played as an effect.
constexpr double kEffectSeconds = 5.0;
// How long the device may take to open before the player is told the game
// goes on without sound (it still comes in should the device open later).
constexpr Uint32 kOpenLimitMs = 5000;

enum Device { kNoDevice, kOpening, kOpen };

struct Sound {
    std::string path;            // the game path, to name it
    std::string file;
    Mix_Chunk* chunk = nullptr;  // for effects, decoded
    Mix_Music* music = nullptr;  // for loops, streamed; opened when first looped
    int volume = 255;
    bool undecodable = false;    // loaded while the device opened; does not decode
    std::deque<int> channels;    // effect plays, oldest first
};

struct SoundState {
    bool audioReady = false;
    Device device = kNoDevice;
    Uint32 openingSince = 0;
    bool lateSaid = false;
    std::map<int, Sound> sounds;
    int musicOwner = 0;  // sound handle whose loop holds the music stream
    int wantedLoop = 0;  // the loop asked for while the device opened
};

SoundState gSound;
// Handles run on across shutdown and init, so a stale value never names a
// new sound.
int gNextSound = 1;

Sound* liveSound(int sound) {
    if (sound <= 0) return nullptr;
    auto it = gSound.sounds.find(sound);
    return it == gSound.sounds.end() ? nullptr : &it->second;
}

void forgetEndedPlays(Sound& s) {
    std::deque<int> still;
    for (int ch : s.channels)
        if (s.chunk && Mix_Playing(ch) && Mix_GetChunk(ch) == s.chunk) still.push_back(ch);
    s.channels.swap(still);
}

void playEffect(Sound& s) {
    if (s.undecodable) return;
    if (!s.chunk) {
        s.chunk = Mix_LoadWAV(s.file.c_str());
        if (!s.chunk) return;
        Mix_VolumeChunk(s.chunk, scaleVolume(s.volume, MIX_MAX_VOLUME));
    }
    forgetEndedPlays(s);
    while (static_cast<int>(s.channels.size()) >= kEffectPlays) {
        Mix_HaltChannel(s.channels.front());
        s.channels.pop_front();
    }
    int ch = Mix_PlayChannel(-1, s.chunk, 0);
    if (ch < 0) return;  // every channel busy: this play is dropped
    s.channels.erase(std::remove(s.channels.begin(), s.channels.end(), ch), s.channels.end());
    s.channels.push_back(ch);
}

void playTrack(int handle, Sound& s) {
    if (s.undecodable) return;
    if (!s.music) s.music = Mix_LoadMUS(s.file.c_str());
    if (!s.music) return;
    // One track at a time; playing it again starts it over.
    Mix_HaltMusic();
    gSound.musicOwner = 0;
    Mix_VolumeMusic(scaleVolume(s.volume, MIX_MAX_VOLUME));
    if (Mix_PlayMusic(s.music, -1) == 0) gSound.musicOwner = handle;
}

void freeSound(Sound& s) {
    for (int ch : s.channels)
        if (Mix_GetChunk(ch) == s.chunk) Mix_HaltChannel(ch);
    s.channels.clear();
    if (s.chunk) Mix_FreeChunk(s.chunk);
    if (s.music) Mix_FreeMusic(s.music);
    s.chunk = nullptr;
    s.music = nullptr;
}

// ALSA's own error handler, while the device is being opened: without a
// sound card it would print eight lines of its configuration's errors to
// standard error, and the game says the one thing they mean itself.
extern "C" void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

// The ALSA library SDL has loaded (no other is touched), its reports held
// back (quiet) or given back to ALSA's default (not quiet).
void quietAlsa(bool quiet) {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "alsa") != 0) return;
    // SDL has it open already: this only takes another reference.
    void* alsa = SDL_LoadObject("libasound.so.2");
    if (!alsa) return;
    auto setHandler = reinterpret_cast<SetAlsaErrorHandler>(
        SDL_LoadFunction(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(quiet ? ignoreAlsaError : nullptr);
    SDL_UnloadObject(alsa);
}

// Reads the sound's headers: a short one is decoded whole (an effect), a
// longer one kept as a stream. False, said once, when it does not decode.
bool decodeSound(Sound& s) {
    // Opening the stream reads the headers only; a short sound is then
    // decoded once and its stream closed.
    s.music = Mix_LoadMUS(s.file.c_str());
    if (!s.music) {
        platReportContent(s.path.c_str(), std::string("does not decode (") + Mix_GetError() +
                                              "); it is not played");
        return false;
    }
    const double seconds = Mix_MusicDuration(s.music);
    if (seconds >= 0 && seconds <= kEffectSeconds) {
        Mix_FreeMusic(s.music);
        s.music = nullptr;
        s.chunk = Mix_LoadWAV(s.file.c_str());
        if (!s.chunk) return false;
        Mix_VolumeChunk(s.chunk, scaleVolume(s.volume, MIX_MAX_VOLUME));
    }
    return true;
}

// The device has opened: the sounds loaded meanwhile are decoded and the
// loop asked for starts.
void takeDevice() {
    gSound.device = kOpen;
    gSound.audioReady = true;
    if (gSound.lateSaid) std::fprintf(stderr, "tollavine: the sound device has opened\n");
    for (auto& [handle, s] : gSound.sounds) s.undecodable = !decodeSound(s);
    const int loop = gSound.wantedLoop;
    gSound.wantedLoop = 0;
    if (loop) platPlaySound(loop, 1);
}

}  // namespace

bool soundOpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_OGG);
    quietAlsa(true);
    const bool opened = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    quietAlsa(false);
    if (!opened) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kMixChannels);
    return true;
}

void soundInit(bool headless) {
    gSound = SoundState{};
    if (headless) {
        // The dummy driver opens at once, and a headless run's sounds are
        // decoded at load as they always were.
        gSound.audioReady = soundOpenDevice();
        gSound.device = gSound.audioReady ? kOpen : kNoDevice;
        return;
    }
    gSound.device = kOpening;
    gSound.openingSince = SDL_GetTicks();
    soundOpenStart();
    soundPoll();
}

void soundPoll() {
    if (gSound.device != kOpening) return;
    const int result = soundOpenResult();
    if (result == 1) {
        takeDevice();
    } else if (result == 0) {
        gSound.device = kNoDevice;
        gSound.wantedLoop = 0;
        std::fprintf(stderr, "tollavine: no audio device; the game runs silent\n");
    } else if (!gSound.lateSaid && SDL_GetTicks() - gSound.openingSince >= kOpenLimitMs) {
        gSound.lateSaid = true;
        std::fprintf(stderr,
                     "tollavine: the sound device has not opened within %u s; the game goes on "
                     "without sound until it does\n",
                     static_cast<unsigned>(kOpenLimitMs / 1000));
    }
}

bool soundShutdown() {
    // A device that opened meanwhile is closed below, its sounds never
    // decoded for nothing; a failure meanwhile is still said.
    if (gSound.device == kOpening && soundOpenResult() == 1) gSound.audioReady = true;
    else soundPoll();
    const bool abandoned = gSound.device == kOpening && soundOpenAbandon();
    if (gSound.audioReady) Mix_HaltMusic();
    for (auto& [handle, s] : gSound.sounds) freeSound(s);
    gSound.sounds.clear();
    if (gSound.audioReady) {
        Mix_CloseAudio();
        Mix_Quit();
    }
    gSound = SoundState{};
    return !abandoned;
}

int platLoadSound(const char* path) {
    if (!path || gNextSound == INT_MAX || quitSignalled()) return -1;
    Sound s;
    s.path = path;
    s.file = platResolvePath(path);
    const long long size = sysFileSize(s.file);
    if (size < 0) {
        platReportContent(path, "is missing or cannot be read; it is not played");
        return -1;
    }
    if (gSound.audioReady && !decodeSound(s)) {
        freeSound(s);
        return -1;
    }
    // Without a sound device the handle still exists and plays nothing, so
    // the game runs the same with or without one; while the device opens it
    // is decoded once it has.
    const int handle = gNextSound++;
    gSound.sounds[handle] = s;
    return handle;
}

void platPlaySound(int sound, int loop) {
    Sound* s = liveSound(sound);
    if (s && loop && gSound.device == kOpening) gSound.wantedLoop = sound;
    if (!s || !gSound.audioReady) return;
    if (loop) playTrack(sound, *s);
    else playEffect(*s);
}

void platStopSound(int sound) {
    Sound* s = liveSound(sound);
    if (gSound.wantedLoop == sound) gSound.wantedLoop = 0;
    if (!s || !gSound.audioReady) return;
    forgetEndedPlays(*s);
    for (int ch : s->channels) Mix_HaltChannel(ch);
    s->channels.clear();
    if (gSound.musicOwner == sound) {
        Mix_HaltMusic();
        gSound.musicOwner = 0;
    }
}

void platSetSoundVolume(int sound, int volume) {
    Sound* s = liveSound(sound);
    if (!s) return;
    s->volume = std::clamp(volume, 0, 255);
    if (!gSound.audioReady) return;
    const int mixed = scaleVolume(s->volume, MIX_MAX_VOLUME);
    // The chunk's volume is read while mixing, so plays under way follow.
    if (s->chunk) Mix_VolumeChunk(s->chunk, mixed);
    if (gSound.musicOwner == sound) Mix_VolumeMusic(mixed);
}
