#pragma once
// Runs a stage headless as the stage select starts it, either recording scripted input or playing
// a replay file back, one frame at a time. The replay tool and the replay tests use it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/StateDigest.h"

#include "platform/HeadlessPlatform.h"

class ReplayRunner {
  public:
    explicit ReplayRunner(platform::HeadlessPlatform& platform) : platform_(platform) {}
    ~ReplayRunner();
    ReplayRunner(const ReplayRunner&) = delete;
    ReplayRunner& operator=(const ReplayRunner&) = delete;

    // Start-up of the game in the working directory, then an empty task list. False on failure.
    bool Start();
    // A live run of `stage` on `difficulty` seeded with `seed`, with the default loadout.
    void BeginRecord(int32_t stage, int32_t difficulty, int32_t seed);
    // A playback of `file`. False (with the reason in `error`) when it is missing or malformed.
    bool BeginPlay(const std::string& file, std::string& error);
    // What the player holds for the next frames: key-word bits 0-13, and the stick's raw axes
    // (-1000..1000) when `stick` is set.
    void SetInput(uint32_t keyBits, bool stick, int32_t axisX, int32_t axisY);
    // One frame. False when the run is over: the playback reached its end word (that frame does not
    // count) or the program was told to end.
    bool Step();
    // Ends the recording as the end of a stage does and writes it to `path`.
    bool SaveRecording(const std::string& path);

    // Shutdown; the exit code.
    int Finish();

  private:
    platform::HeadlessPlatform& platform_;
    bool started_ = false;
    bool running_ = false;
    bool stickPlugged_ = false;
    // The stage select's clock while a recording waits for its first frame.
    int64_t (*savedClock_)() = nullptr;
};
