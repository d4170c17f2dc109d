#pragma once
// Holds the game to 60 frames a second: the speed everything in it was tuned for. Either the
// display's vertical retrace does it (vsync on a 60 Hz display), or a timer on a monotonic clock.
#include <cstdint>
#include <functional>

namespace platform {

class FramePacer {
  public:
    using NowFn = std::function<int64_t()>;       // nanoseconds of a monotonic clock
    using SleepFn = std::function<void(int64_t)>; // sleeps that many nanoseconds

    FramePacer(); // the steady clock and nanosleep
    FramePacer(NowFn now, SleepFn sleep);

    // Vsync on a 60 Hz display already waits for the tick; the timer then stays out of its way.
    void SetTrustVsync(bool trust);
    bool TrustsVsync() const { return trustVsync_; }
    // Starts a new schedule at the next frame (after a reset or a long pause).
    void Restart() { started_ = false; }
    // Called once per presented frame: returns at the next 1/60 s tick.
    void WaitForTick();

    static constexpr int64_t kSecondNs = 1'000'000'000;
    static constexpr int64_t kTicksPerSecond = 60;

  private:
    int64_t TickTime(int64_t tick) const { return anchor_ + tick * kSecondNs / kTicksPerSecond; }
    void CheckVsyncBlocks(int64_t now);
    void WaitOnTimer(int64_t now);

    NowFn now_;
    SleepFn sleep_;
    bool trustVsync_ = false;
    bool started_ = false;
    int64_t anchor_ = 0;  // time of tick 0
    int64_t tick_ = 0;    // the tick the next frame waits for
    int64_t lastNow_ = 0; // previous frame, for the vsync check
    int fastFrames_ = 0;
};

} // namespace platform
