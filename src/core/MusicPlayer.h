#pragma once
// One music player of the music library: a plain handle that tasks keep by value (it survives the
// task arena's moves). A player whose handle is 0 ("none") ignores every call.
#include <cstdint>

class MusicPlayer {
  public:
    bool Valid() const { return handle != 0; }

    void Open(const char* path);
    void Play();
    // Keeps the position; Play resumes from it.
    void Pause();
    void Stop();
    void SetIntParam(int32_t value);
    void SetVolume(float volume);
    // The volume now, following a running fade (exactly 0.0 at the end of a fade to 0.0).
    float GetVolume();
    void Fade(float from, float to, int32_t durationMs);
    // Destroys the player; the handle becomes none.
    void Release();
    void SetFloatParam(float value);
    // 1 playing, 0 not (also after Pause and Stop).
    int32_t IsPlaying();

    int32_t handle = 0;
};
