#pragma once
// What a music player knows whatever the output: whether it has a track, plays or is paused, how
// far the track has played and its volume with a running fade. Times are the backend's clock in
// milliseconds; every call first brings the voice up to that time.
#include <cstdint>

namespace platform {

class MusicVoice {
  public:
    enum class Mode { Stopped, Playing, Paused };
    // What the output has to do after Play.
    enum class Start { Nothing, FromTheTop, Resume };

    void Open(double now, bool loaded);
    Start Play(double now);
    // True when it was playing (the output then pauses).
    bool Pause(double now);
    void Stop(double now);
    void SetVolume(double now, float volume);
    float Volume(double now);
    void Fade(double now, float from, float to, int durationMs);

    void Advance(double now);
    Mode mode() const { return mode_; }
    bool loaded() const { return loaded_; }
    bool fading() const { return fading_; }
    double positionMs() const { return positionMs_; }
    int32_t intParam = 0;
    float floatParam = 0.0f;

  private:
    bool loaded_ = false;
    Mode mode_ = Mode::Stopped;
    double clockMs_ = 0.0;
    bool clockSet_ = false;
    double positionMs_ = 0.0;
    float volume_ = 1.0f;
    bool fading_ = false;
    float fadeFrom_ = 0.0f, fadeTo_ = 0.0f;
    double fadeLengthMs_ = 0.0, fadeDoneMs_ = 0.0;
};

} // namespace platform
