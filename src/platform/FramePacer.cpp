#include "FramePacer.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <utility>

namespace platform {

namespace {

// A present that returns this much sooner than a 60 Hz retrace would allow is not waiting for one.
constexpr int64_t kTooFastNs = FramePacer::kSecondNs / 80;
// After this many such frames in a row, vsync is not really on (some drivers and virtual
// displays accept the flag and ignore it).
constexpr int kTooFastFrames = 30;

int64_t SteadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void NanoSleep(int64_t ns) {
    timespec left{static_cast<time_t>(ns / FramePacer::kSecondNs),
                  static_cast<long>(ns % FramePacer::kSecondNs)};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

} // namespace

FramePacer::FramePacer() : FramePacer(SteadyNowNs, NanoSleep) {}

FramePacer::FramePacer(NowFn now, SleepFn sleep) : now_(std::move(now)), sleep_(std::move(sleep)) {}

void FramePacer::SetTrustVsync(bool trust) {
    trustVsync_ = trust;
    fastFrames_ = 0;
    started_ = false;
}

void FramePacer::WaitForTick() {
    int64_t now = now_();
    if (trustVsync_) {
        CheckVsyncBlocks(now);
        lastNow_ = now;
        return;
    }
    WaitOnTimer(now);
}

void FramePacer::CheckVsyncBlocks(int64_t now) {
    if (!started_) {
        started_ = true;
        return;
    }
    fastFrames_ = (now - lastNow_ < kTooFastNs) ? fastFrames_ + 1 : 0;
    if (fastFrames_ >= kTooFastFrames) {
        trustVsync_ = false;
        started_ = false;
    }
}

void FramePacer::WaitOnTimer(int64_t now) {
    if (!started_) {
        started_ = true;
        anchor_ = now;
        tick_ = 1;
    }
    int64_t due = TickTime(tick_);
    if (now < due) {
        sleep_(due - now);
    } else if (now - due > kSecondNs / kTicksPerSecond) {
        // More than a frame behind (a stall): start again from now instead of rushing through the
        // missed ticks.
        anchor_ = now;
        tick_ = 0;
    }
    ++tick_;
    // Whole seconds go into the anchor so the tick count stays small and the sum exact.
    if (tick_ >= kTicksPerSecond) {
        anchor_ += kSecondNs;
        tick_ -= kTicksPerSecond;
    }
}

} // namespace platform
