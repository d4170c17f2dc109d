#pragma once
// Sound output: short effects and music players.
//
// Effects: one chunk per effect id made from a WAV image in memory; every id has a channel of its
// own, so playing an id again restarts it while other effects sound on. One master effect gain.
//
// Music players: a player is a plain int handle (0 = none). A player opens an .ogg file, plays it
// (looping), pauses keeping its position, stops, and changes its volume at once or gradually (a
// fade). A fade runs on the backend's clock and stands still while the player is paused.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

enum class AudioStart {
    Ok,     // output open
    Silent, // no audio device: every call still works, nothing is heard (said once on stderr)
    Failed, // the sound system itself could not be set up
};

constexpr int kEffectSlots = 200;
constexpr int kMaxMusicPlayers = 8;

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    virtual AudioStart Start() = 0;
    // Stops everything and closes the output; every effect and player is gone afterwards.
    virtual void Shutdown() = 0;

    // ---- Effects, ids 0..kEffectSlots-1 ----
    // Makes the effect from a WAV image; false when the image cannot be decoded (the slot stays
    // empty). The image is copied as needed: the caller may free it.
    virtual bool LoadEffect(int id, const uint8_t* wav, size_t size) = 0;
    virtual void UnloadEffect(int id) = 0;
    // Starts the effect from its beginning, cutting off its previous play.
    virtual void PlayEffect(int id) = 0;
    virtual void StopEffect(int id) = 0;
    virtual bool EffectSounding(int id) = 0;
    // Linear gain of every effect: 1.0 plays a sample at the mix's normal level; above 1.0 the
    // output is limited softly instead of wrapping or clipping hard.
    virtual bool SetEffectGain(float gain) = 0;

    // ---- Music players ----
    // A new player, or 0 when no more can be made.
    virtual int CreateMusicPlayer() = 0;
    virtual void ReleaseMusicPlayer(int player) = 0;
    // Loads the file (a data path) as the player's track, stopping what it played; false when the
    // file is missing or cannot be decoded (the player then has no track and stays silent).
    virtual bool MusicOpen(int player, const std::string& path) = 0;
    // From the start after Open or Stop; from the kept position after Pause.
    virtual void MusicPlay(int player) = 0;
    virtual void MusicPause(int player) = 0;
    virtual void MusicStop(int player) = 0;
    // Ends a running fade.
    virtual void MusicSetVolume(int player, float volume) = 0;
    // The volume now, following a running fade; exactly `to` once a fade has ended.
    virtual float MusicGetVolume(int player) = 0;
    virtual void MusicFade(int player, float from, float to, int durationMs) = 0;
    virtual void MusicSetIntParam(int player, int32_t value) = 0;
    virtual void MusicSetFloatParam(int player, float value) = 0;
    virtual bool MusicIsPlaying(int player) = 0;
    // Brings running fades to the output; called once a frame.
    virtual void Pump() = 0;
};

} // namespace platform
