/*
 * Plays sound effects and music through SDL_mixer, each on a reserved mixer channel: effect id N
 * sounds on channel N, and music player P on channel kEffectSlots + P - 1. Start opens the device
 * and Shutdown undoes it and frees every chunk; the destructor calls Shutdown. With 16-bit output,
 * an effect keeps its decoded samples and plays a copy scaled by LimitSample, so SetEffectGain
 * rewrites that copy; with other formats the channel volume carries the gain. Each music player
 * keeps its play, pause and volume state in its MusicVoice even with no device. ApplyVolume copies
 * the voice's current volume to the channel, and Pump does so for every live player so that fades
 * are heard.
 */
#include "SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Files.h"

namespace platform {

namespace {

// Every effect slot and every music player gets a channel of its own, so none of them ever shares
// one.
constexpr int kChannels = kEffectSlots + kMaxMusicPlayers;
constexpr int kRate = 44100;
constexpr int kBufferFrames = 1024;

// `index` is the zero-based player slot: player handle 1 is index 0, which plays on channel
// kEffectSlots.
int MusicChannel(int index) {
    return kEffectSlots + index;
}

// A tune of a few minutes is a few megabytes.
constexpr long long kMaxMusicBytes = 128ll << 20;

// Used only when there is no device, where an existing regular file stands in for a successful
// load.
bool FileExists(const std::string& path) {
    return ProbeDataFile(path) == DataFileState::Regular;
}

} // namespace

// Below 0.75 of full scale the sample is only rounded. Above it, the part past the knee goes
// through tanh, so the result nears 32767 but never passes it, whatever the gain. Example: x =
// 40000 gives (40000 - 24575.25) / 8191.75 ≈ 1.883, tanh ≈ 0.955, bent ≈ 24575 + 7822 = 32397. The
// sign is put back afterwards.
int16_t LimitSample(float x) {
    constexpr float kFull = 32767.0f;
    constexpr float kKnee = 0.75f * kFull;
    const float mag = std::fabs(x);
    if (mag <= kKnee) {
        return static_cast<int16_t>(std::lround(x));
    }
    const float bent = kKnee + (kFull - kKnee) * std::tanh((mag - kKnee) / (kFull - kKnee));
    return static_cast<int16_t>(std::lround(x < 0.0f ? -bent : bent));
}

SdlAudio::~SdlAudio() {
    Shutdown();
}

// Milliseconds on the steady clock. Every MusicVoice call gets its time from here, so fades follow
// real time.
double SdlAudio::Now() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// A second call does not reopen the device; it only reports the state the first call left.
AudioStart SdlAudio::Start() {
    if (open_ || subsystem_) {
        return open_ ? AudioStart::Ok : AudioStart::Silent;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "audio: no sound device (%s); the game runs without sound\n", SDL_GetError());
        return AudioStart::Silent;
    }
    subsystem_ = true;
    Mix_Init(MIX_INIT_OGG);
    // 44100 Hz, signed 16-bit samples in native byte order, stereo, kBufferFrames per mixing
    // buffer.
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        std::fprintf(stderr, "audio: no sound device (%s); the game runs without sound\n", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // On failure everything is undone in reverse order, so a later Shutdown finds nothing left
        // to close.
        subsystem_ = false;
        return AudioStart::Silent;
    }
    open_ = true;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    // The mixer may grant a format other than the one asked for. The format it granted decides
    // whether effect gain goes into the samples or into the channel volume.
    s16_ = format == AUDIO_S16SYS;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kChannels); // nothing of ours plays on "any free channel"
    return AudioStart::Ok;
}

// Each step checks its own flag or pointer, so Shutdown can run more than once. All channels halt
// first, so no chunk is freed while the mixer is still reading it.
void SdlAudio::Shutdown() {
    if (open_) {
        Mix_HaltChannel(-1);
    }
    for (int id = 0; id < kEffectSlots; ++id) {
        FreeEffect(id);
    }
    for (Player& p : players_) {
        if (p.track != nullptr) {
            Mix_FreeChunk(p.track);
        }
        // Resetting to Player{} clears `alive`, so the handle no longer resolves in Find.
        p = Player{};
    }
    if (open_) {
        Mix_CloseAudio();
        Mix_Quit();
        open_ = false;
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
}

// ---- Effects ----

void SdlAudio::FreeEffect(int id) {
    // The id must already be in range; UnloadEffect and Shutdown check this before calling.
    Effect& e = effects_[id];
    if (e.chunk != nullptr) {
        Mix_HaltChannel(id);
        Mix_FreeChunk(e.chunk); // a chunk over our own buffer frees only itself
    }
    e = Effect{};
}

void SdlAudio::ScaleEffect(Effect& e) const {
    e.scaled.resize(e.original.size());
    for (size_t i = 0; i < e.original.size(); ++i) {
        e.scaled[i] = LimitSample(static_cast<float>(e.original[i]) * gain_);
    }
}

// Any effect already in the slot is dropped before the new load is checked, so a failed load
// leaves the slot empty.
bool SdlAudio::LoadEffect(int id, const uint8_t* wav, size_t size) {
    if (id < 0 || id >= kEffectSlots) {
        return false;
    }
    UnloadEffect(id);
    if (!open_ || wav == nullptr || size == 0) {
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(wav, static_cast<int>(size));
    // The 1 hands `rw` to SDL_mixer, which closes it after decoding.
    Mix_Chunk* decoded = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (decoded == nullptr) {
        return false;
    }
    Effect& e = effects_[id];
    if (!s16_) {
        // Not 16-bit output: no gain of our own, the channel volume does what it can.
        e.chunk = decoded;
        Mix_Volume(id, std::clamp(static_cast<int>(std::lround(gain_ * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME));
        return true;
    }
    // The decoded chunk is in the device's 16-bit format. Its byte length halved gives the sample
    // count, and an odd trailing byte is dropped.
    e.original.resize(decoded->alen / sizeof(int16_t));
    std::memcpy(e.original.data(), decoded->abuf, e.original.size() * sizeof(int16_t));
    Mix_FreeChunk(decoded);
    ScaleEffect(e);
    // The chunk plays straight out of `scaled`'s buffer. That buffer must not move while the chunk
    // exists, and ScaleEffect keeps its size the same, so it never does.
    e.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(e.scaled.data()),
                                static_cast<Uint32>(e.scaled.size() * sizeof(int16_t)));
    if (e.chunk == nullptr) {
        e = Effect{};
        return false;
    }
    // The gain is already in the samples, so the channel plays them at full volume.
    Mix_Volume(id, MIX_MAX_VOLUME);
    return true;
}

void SdlAudio::UnloadEffect(int id) {
    if (id >= 0 && id < kEffectSlots) {
        FreeEffect(id);
    }
}

void SdlAudio::PlayEffect(int id) {
    if (id < 0 || id >= kEffectSlots || effects_[id].chunk == nullptr) {
        return;
    }
    // On its own channel: a play still sounding is cut off and the effect starts over.
    Mix_PlayChannel(id, effects_[id].chunk, 0);
}

void SdlAudio::StopEffect(int id) {
    if (open_ && id >= 0 && id < kEffectSlots) {
        Mix_HaltChannel(id);
    }
}

bool SdlAudio::EffectSounding(int id) {
    return open_ && id >= 0 && id < kEffectSlots && Mix_Playing(id) != 0;
}

// A negative gain becomes 0. The gain is stored even without a device, so later loads use it; in
// that case the call returns false.
bool SdlAudio::SetEffectGain(float gain) {
    gain_ = std::max(0.0f, gain);
    if (!open_) {
        return false;
    }
    for (int id = 0; id < kEffectSlots; ++id) {
        Effect& e = effects_[id];
        if (e.chunk == nullptr) {
            continue;
        }
        if (!s16_) {
            // Example: gain 0.5 with MIX_MAX_VOLUME 128 gives channel volume 64. Any gain above 1
            // is clamped to 128.
            Mix_Volume(id,
                       std::clamp(static_cast<int>(std::lround(gain_ * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME));
            continue;
        }
        // The mixer reads the samples while the effect sounds; rewrite them only once it is quiet.
        Mix_HaltChannel(id);
        ScaleEffect(e);
    }
    return true;
}

// ---- Music players ----

SdlAudio::Player* SdlAudio::Find(int player) {
    // Handles are one-based; 0 is what CreateMusicPlayer returns when every slot is taken.
    if (player < 1 || player > kMaxMusicPlayers || !players_[player - 1].alive) {
        return nullptr;
    }
    return &players_[player - 1];
}

// `channelVolume` caches the last value sent to the mixer, and a fresh player starts at -1, so its
// first call always sends. Nothing is sent without a device.
void SdlAudio::ApplyVolume(int index) {
    Player& p = players_[index];
    const int v =
        std::clamp(static_cast<int>(std::lround(p.voice.Volume(Now()) * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
    if (open_ && v != p.channelVolume) {
        Mix_Volume(MusicChannel(index), v);
        p.channelVolume = v;
    }
}

int SdlAudio::CreateMusicPlayer() {
    for (int i = 0; i < kMaxMusicPlayers; ++i) {
        if (!players_[i].alive) {
            players_[i] = Player{};
            players_[i].alive = true;
            // The voice is brought up to the current time before ApplyVolume reads its volume.
            players_[i].voice.Advance(Now());
            ApplyVolume(i);
            return i + 1;
        }
    }
    return 0;
}

void SdlAudio::ReleaseMusicPlayer(int player) {
    Player* p = Find(player);
    if (p == nullptr) {
        return;
    }
    if (open_) {
        Mix_HaltChannel(MusicChannel(player - 1));
    }
    if (p->track != nullptr) {
        Mix_FreeChunk(p->track);
    }
    *p = Player{};
}

// The whole file is decoded into one chunk, which replaces any track the player had.
bool SdlAudio::MusicOpen(int player, const std::string& path) {
    Player* p = Find(player);
    if (p == nullptr) {
        return false;
    }
    const int channel = MusicChannel(player - 1);
    if (open_) {
        Mix_HaltChannel(channel);
    }
    if (p->track != nullptr) {
        Mix_FreeChunk(p->track);
        p->track = nullptr;
    }
    bool loaded = false;
    if (open_) {
        // Opened as every data file is: a regular file of a sane size only.
        std::FILE* f = OpenDataFile(path, "rb", kMaxMusicBytes);
        // SDL_TRUE makes `rw` close the file. If `rw` could not be made, the file is closed here
        // instead.
        SDL_RWops* rw = f != nullptr ? SDL_RWFromFP(f, SDL_TRUE) : nullptr;
        if (f != nullptr && rw == nullptr) {
            std::fclose(f);
        }
        p->track = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        loaded = p->track != nullptr;
    } else {
        loaded = FileExists(path); // silent: the player still behaves as if it played
    }
    // The voice is told whether a track loaded; that decides what a later Play starts.
    p->voice.Open(Now(), loaded);
    return loaded;
}

void SdlAudio::MusicPlay(int player) {
    Player* p = Find(player);
    if (p == nullptr) {
        return;
    }
    // The voice decides what happens: nothing, a resume of a paused channel, or a fresh start from
    // the beginning.
    const MusicVoice::Start start = p->voice.Play(Now());
    if (!open_ || start == MusicVoice::Start::Nothing) {
        return;
    }
    const int channel = MusicChannel(player - 1);
    ApplyVolume(player - 1);
    if (start == MusicVoice::Start::Resume) {
        Mix_Resume(channel);
    } else {
        // -1 loops the track until it is halted.
        Mix_PlayChannel(channel, p->track, -1);
    }
}

void SdlAudio::MusicPause(int player) {
    Player* p = Find(player);
    // The channel is paused only if the voice accepted the pause.
    if (p != nullptr && p->voice.Pause(Now()) && open_) {
        Mix_Pause(MusicChannel(player - 1));
    }
}

void SdlAudio::MusicStop(int player) {
    Player* p = Find(player);
    if (p == nullptr) {
        return;
    }
    p->voice.Stop(Now());
    if (open_) {
        Mix_HaltChannel(MusicChannel(player - 1));
    }
}

void SdlAudio::MusicSetVolume(int player, float volume) {
    if (Player* p = Find(player)) {
        p->voice.SetVolume(Now(), volume);
        ApplyVolume(player - 1);
    }
}

float SdlAudio::MusicGetVolume(int player) {
    Player* p = Find(player);
    if (p == nullptr) {
        return 0.0f;
    }
    // Pushing the volume here keeps a reading taken during a fade in step with what is heard.
    ApplyVolume(player - 1);
    return p->voice.Volume(Now());
}

void SdlAudio::MusicFade(int player, float from, float to, int durationMs) {
    if (Player* p = Find(player)) {
        p->voice.Fade(Now(), from, to, durationMs);
        ApplyVolume(player - 1);
    }
}

void SdlAudio::MusicSetIntParam(int player, int32_t value) {
    if (Player* p = Find(player)) {
        // Stored on the voice only; nothing in this file reads it.
        p->voice.intParam = value;
    }
}

void SdlAudio::MusicSetFloatParam(int player, float value) {
    if (Player* p = Find(player)) {
        p->voice.floatParam = value;
    }
}

bool SdlAudio::MusicIsPlaying(int player) {
    Player* p = Find(player);
    if (p == nullptr) {
        return false;
    }
    // The voice is brought up to now before its mode is read, so time-driven changes are counted.
    p->voice.Advance(Now());
    return p->voice.mode() == MusicVoice::Mode::Playing;
}

// Asks the mixer directly, bypassing the voice. Sounding means playing and not paused.
bool SdlAudio::MusicChannelSounding(int player) const {
    return open_ && player >= 1 && player <= kMaxMusicPlayers && Mix_Playing(MusicChannel(player - 1)) != 0 &&
           Mix_Paused(MusicChannel(player - 1)) == 0;
}

bool SdlAudio::MusicChannelPaused(int player) const {
    return open_ && player >= 1 && player <= kMaxMusicPlayers && Mix_Paused(MusicChannel(player - 1)) != 0;
}

// Fades reach the mixer only through ApplyVolume, so this has to be called regularly for fades to
// be heard.
void SdlAudio::Pump() {
    for (int i = 0; i < kMaxMusicPlayers; ++i) {
        if (players_[i].alive) {
            ApplyVolume(i);
        }
    }
}

} // namespace platform
