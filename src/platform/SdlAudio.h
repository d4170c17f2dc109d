#pragma once
// Audio on SDL_mixer. Effects are chunks on reserved channels 0..199 (the channel is the effect
// id); each music player decodes its whole track into a chunk and loops it on a reserved channel
// of its own after the effects, so two players sound together. Without an audio device the game
// runs silent: the players still keep their state, nothing is heard.
#include <cstdint>
#include <vector>

#include "Audio.h"
#include "MusicVoice.h"

struct Mix_Chunk;

namespace platform {

class SdlAudio : public AudioBackend {
  public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    AudioStart Start() override;
    void Shutdown() override;
    bool LoadEffect(int id, const uint8_t* wav, size_t size) override;
    void UnloadEffect(int id) override;
    void PlayEffect(int id) override;
    void StopEffect(int id) override;
    bool EffectSounding(int id) override;
    bool SetEffectGain(float gain) override;
    int CreateMusicPlayer() override;
    void ReleaseMusicPlayer(int player) override;
    bool MusicOpen(int player, const std::string& path) override;
    void MusicPlay(int player) override;
    void MusicPause(int player) override;
    void MusicStop(int player) override;
    void MusicSetVolume(int player, float volume) override;
    float MusicGetVolume(int player) override;
    void MusicFade(int player, float from, float to, int durationMs) override;
    void MusicSetIntParam(int player, int32_t value) override;
    void MusicSetFloatParam(int player, float value) override;
    bool MusicIsPlaying(int player) override;
    void Pump() override;

    bool DeviceOpen() const { return open_; }
    // The player's channel as the mixer sees it (tests).
    bool MusicChannelSounding(int player) const;
    bool MusicChannelPaused(int player) const;

  private:
    struct Effect {
        Mix_Chunk* chunk = nullptr;
        std::vector<int16_t> original; // the decoded samples; `scaled` is what plays
        std::vector<int16_t> scaled;
    };
    struct Player {
        bool alive = false;
        MusicVoice voice;
        Mix_Chunk* track = nullptr;
        int channelVolume = -1;
    };
    static double Now();
    Player* Find(int player);
    void ApplyVolume(int index);
    void ScaleEffect(Effect& e) const;
    void FreeEffect(int id);

    bool subsystem_ = false;
    bool open_ = false;
    bool s16_ = false;
    float gain_ = 1.0f;
    Effect effects_[kEffectSlots];
    Player players_[kMaxMusicPlayers];
};

// One 16-bit sample after gain: straight below the knee, bent softly towards full scale above it.
int16_t LimitSample(float x);

} // namespace platform
