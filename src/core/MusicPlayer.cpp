/*
 * Forwards each call for one music player to the current platform audio backend by its handle. A
 * call does so only when the handle is nonzero and a backend exists; otherwise it does nothing or
 * returns 0.
 */
#include "MusicPlayer.h"

#include "platform/Platform.h"

namespace {
// Looked up on each call rather than cached, so a backend that appears or goes away later is seen.
platform::AudioBackend* Audio() {
    return platform::Current().audio;
}
} // namespace

void MusicPlayer::Open(const char* path) {
    if (Valid() && Audio() != nullptr && path != nullptr) {
        Audio()->MusicOpen(handle, path);
    }
}

void MusicPlayer::Play() {
    if (Valid() && Audio() != nullptr) {
        Audio()->MusicPlay(handle);
    }
}

void MusicPlayer::Pause() {
    if (Valid() && Audio() != nullptr) {
        Audio()->MusicPause(handle);
    }
}

void MusicPlayer::Stop() {
    if (Valid() && Audio() != nullptr) {
        Audio()->MusicStop(handle);
    }
}

void MusicPlayer::SetIntParam(int32_t value) {
    if (Valid() && Audio() != nullptr) {
        Audio()->MusicSetIntParam(handle, value);
    }
}

void MusicPlayer::SetVolume(float volume) {
    if (Valid() && Audio() != nullptr) {
        Audio()->MusicSetVolume(handle, volume);
    }
}

float MusicPlayer::GetVolume() {
    return Valid() && Audio() != nullptr ? Audio()->MusicGetVolume(handle) : 0.0f;
}

void MusicPlayer::Fade(float from, float to, int32_t durationMs) {
    if (Valid() && Audio() != nullptr) {
        Audio()->MusicFade(handle, from, to, durationMs);
    }
}

void MusicPlayer::Release() {
    if (Valid() && Audio() != nullptr) {
        Audio()->ReleaseMusicPlayer(handle);
    }
    // Cleared even when no backend exists, so the player counts as none afterwards and ignores
    // every later call.
    handle = 0;
}

void MusicPlayer::SetFloatParam(float value) {
    if (Valid() && Audio() != nullptr) {
        Audio()->MusicSetFloatParam(handle, value);
    }
}

int32_t MusicPlayer::IsPlaying() {
    return Valid() && Audio() != nullptr && Audio()->MusicIsPlaying(handle) ? 1 : 0;
}
