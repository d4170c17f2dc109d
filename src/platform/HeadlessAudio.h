#pragma once
// Audio for headless runs: no device. Every call is recorded so tests can check what the game
// asked for; effects and players keep their state on a clock the harness advances (an effect
// sounds for the length of its WAV data, music plays until paused or stopped).
#include <string>
#include <string_view>
#include <vector>

#include "Audio.h"
#include "MusicVoice.h"

namespace platform {

class System;

struct AudioCall {
    std::string op; // the member function's name, e.g. "PlayEffect", "MusicFade"
    int id = 0;     // effect id or player handle
    float a = 0.0f, b = 0.0f;
    int32_t n = 0;
    std::string path;
};

class HeadlessAudio : public AudioBackend {
  public:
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

    // ---- for tests ----
    // Takes the time from that system's clock (the harness's) instead of AdvanceMs.
    void UseClock(System* system) { clock_ = system; }
    void AdvanceMs(double ms) { ownMs_ += ms; }
    double NowMs() const;
    void SetStartResult(AudioStart result) { startResult_ = result; }
    // CreateMusicPlayer fails once this many players exist.
    void SetPlayerLimit(int limit) { playerLimit_ = limit; }

    // The calls kept: the most recent ones, at least kCallLogKeep and fewer than kCallLogLimit (a
    // long headless run, a timedemo or a soak, would otherwise grow without bound).
    static constexpr size_t kCallLogLimit = 1u << 17, kCallLogKeep = kCallLogLimit / 2;
    const std::vector<AudioCall>& Calls() const { return calls_; }
    std::vector<AudioCall> CallsNamed(const std::string& op) const;
    void ClearCalls() { calls_.clear(); }
    // With false no call is kept from then on: a benchmark or a timedemo times the game alone, not
    // the log's growth (the log is on by default).
    void SetCallLog(bool keep) { keepCalls_ = keep; }
    bool Started() const { return started_; }
    float EffectGain() const { return gain_; }
    bool EffectLoaded(int id) const;
    int EffectStarts(int id) const;
    // The voice behind a player handle; null for a handle that is not alive.
    const MusicVoice* Voice(int player) const;
    int LivePlayers() const;
    std::string TrackOf(int player) const;

  private:
    struct Effect {
        bool loaded = false;
        double lengthMs = 0.0;
        bool started = false;
        double startMs = 0.0;
        int starts = 0;
    };
    struct Player {
        bool alive = false;
        MusicVoice voice;
        std::string track;
    };
    Player* Find(int player);
    void Record(std::string_view op, int id, float a = 0.0f, float b = 0.0f, int32_t n = 0,
                const std::string& path = "");

    System* clock_ = nullptr;
    double ownMs_ = 0.0;
    AudioStart startResult_ = AudioStart::Ok;
    bool started_ = false;
    int playerLimit_ = kMaxMusicPlayers;
    float gain_ = 1.0f;
    Effect effects_[kEffectSlots];
    Player players_[kMaxMusicPlayers];
    std::vector<AudioCall> calls_;
    bool keepCalls_ = true;
};

// Length in ms of the sound in a RIFF WAVE image; negative when the image is not one.
double WavLengthMs(const uint8_t* wav, size_t size);

} // namespace platform
