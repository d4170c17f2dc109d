/*
 * Tracks a music voice's play state, position and volume fade against a clock the caller supplies.
 * Every public call first runs Advance, which moves the position only while playing and moves a
 * fade unless paused, so the voice is up to date before the call changes it. Open, Stop and a
 * fresh Play reset the position; Resume keeps it.
 */
#include "MusicVoice.h"

#include <algorithm>

namespace platform {

namespace {
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
} // namespace

void MusicVoice::Advance(double now) {
    // The first call only sets the clock, so time before it is never counted.
    if (!clockSet_) {
        clockSet_ = true;
        clockMs_ = now;
        return;
    }
    // A clock that goes backwards adds nothing and is ignored until it passes the latest time
    // seen.
    const double dt = std::max(0.0, now - clockMs_);
    clockMs_ = std::max(clockMs_, now);
    if (mode_ == Mode::Playing) {
        positionMs_ += dt;
    }
    // A paused fade waits for the music; stopped or playing, it runs on.
    if (fading_ && mode_ != Mode::Paused) {
        fadeDoneMs_ += dt;
        if (fadeDoneMs_ >= fadeLengthMs_) {
            volume_ = fadeTo_; // exactly the target, never a rounding step short of it
            fading_ = false;
        } else {
            const double t = fadeDoneMs_ / fadeLengthMs_;
            // Linear fade: going from 0.2 to 1.0 over 400 ms, 100 ms in gives 0.4.
            volume_ = Clamp01(static_cast<float>(fadeFrom_ + (fadeTo_ - fadeFrom_) * t));
        }
    }
}

void MusicVoice::Open(double now, bool loaded) {
    Advance(now);
    mode_ = Mode::Stopped;
    positionMs_ = 0.0;
    loaded_ = loaded;
}

MusicVoice::Start MusicVoice::Play(double now) {
    Advance(now);
    if (!loaded_ || mode_ == Mode::Playing) {
        return Start::Nothing;
    }
    const Start start = mode_ == Mode::Paused ? Start::Resume : Start::FromTheTop;
    if (start == Start::FromTheTop) {
        positionMs_ = 0.0;
    }
    mode_ = Mode::Playing;
    return start;
}

bool MusicVoice::Pause(double now) {
    Advance(now);
    if (mode_ != Mode::Playing) {
        return false;
    }
    mode_ = Mode::Paused;
    return true;
}

void MusicVoice::Stop(double now) {
    Advance(now);
    mode_ = Mode::Stopped;
    positionMs_ = 0.0;
}

void MusicVoice::SetVolume(double now, float volume) {
    Advance(now);
    fading_ = false;
    volume_ = Clamp01(volume);
}

float MusicVoice::Volume(double now) {
    Advance(now);
    return volume_;
}

void MusicVoice::Fade(double now, float from, float to, int durationMs) {
    Advance(now);
    if (durationMs <= 0) {
        fading_ = false;
        volume_ = Clamp01(to);
        return;
    }
    fading_ = true;
    fadeFrom_ = Clamp01(from);
    fadeTo_ = Clamp01(to);
    fadeLengthMs_ = durationMs;
    fadeDoneMs_ = 0.0;
    volume_ = fadeFrom_;
}

} // namespace platform
