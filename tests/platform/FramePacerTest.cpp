#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/FramePacer.h"

namespace FramePacerTest_file {

using platform::FramePacer;

namespace {

constexpr int64_t kMs = 1'000'000;
constexpr int64_t kSecond = FramePacer::kSecondNs;

int64_t Tick(int64_t n) {
    return n * kSecond / 60;
}

// A clock that only moves when the game works or the pacer sleeps; sleeps overshoot by a
// fixed amount, as real ones do.
class FakeClock {
  public:
    explicit FakeClock(int64_t overshoot = 0) : overshoot_(overshoot) {}
    FramePacer MakePacer() {
        return FramePacer([this] { return now; },
                          [this](int64_t ns) {
                              now += ns + overshoot_;
                              ++sleeps;
                          });
    }
    void Work(int64_t ns) { now += ns; }
    int64_t now = 1000 * kSecond; // far from zero, like a real monotonic clock
    int sleeps = 0;

  private:
    int64_t overshoot_;
};

TEST(FramePacerTest, FramesLandOnTheSixtiethsOfASecond) {
    FakeClock clock;
    FramePacer pacer = clock.MakePacer();
    const int64_t start = clock.now;
    for (int64_t frame = 1; frame <= 300; ++frame) {
        clock.Work(3 * kMs);
        pacer.WaitForTick();
        ASSERT_EQ(clock.now - start, Tick(frame) + 3 * kMs) << "frame " << frame;
    }
}

TEST(FramePacerTest, OvershootingSleepsDoNotAddUp) {
    FakeClock clock(kMs / 2);
    FramePacer pacer = clock.MakePacer();
    const int64_t start = clock.now;
    for (int frame = 0; frame < 600; ++frame) {
        clock.Work(2 * kMs);
        pacer.WaitForTick();
    }
    // Ten seconds of frames take ten seconds, give or take one overshoot.
    EXPECT_LE(clock.now - start, 10 * kSecond + 2 * kMs + kMs / 2);
    EXPECT_GE(clock.now - start, 10 * kSecond);
}

TEST(FramePacerTest, LateFrameIsCaughtUpOnTheSameSchedule) {
    FakeClock clock;
    FramePacer pacer = clock.MakePacer();
    const int64_t start = clock.now;
    pacer.WaitForTick();  // tick 1
    clock.Work(20 * kMs); // past tick 2 by about 3 ms
    pacer.WaitForTick();
    EXPECT_EQ(clock.now - start, Tick(1) + 20 * kMs) << "a late frame does not wait";
    clock.Work(kMs);
    pacer.WaitForTick();
    EXPECT_EQ(clock.now - start, Tick(3)) << "the next one waits for tick 3, not a whole frame";
}

TEST(FramePacerTest, AfterAStallFramesAreNotBunched) {
    FakeClock clock;
    FramePacer pacer = clock.MakePacer();
    pacer.WaitForTick();
    clock.Work(500 * kMs); // loading, a debugger, a swapped-out process
    pacer.WaitForTick();
    std::vector<int64_t> times{clock.now};
    for (int frame = 0; frame < 5; ++frame) {
        clock.Work(kMs);
        pacer.WaitForTick();
        times.push_back(clock.now);
    }
    for (size_t i = 1; i < times.size(); ++i) {
        EXPECT_EQ(times[i] - times[i - 1], Tick(i) - Tick(i - 1)) << "frame " << i << " after the stall";
    }
}

TEST(FramePacerTest, TrustedVsyncIsNotWaitedOnAgain) {
    FakeClock clock;
    FramePacer pacer = clock.MakePacer();
    pacer.SetTrustVsync(true);
    for (int frame = 0; frame < 120; ++frame) {
        clock.Work(Tick(1)); // the present itself waited for the retrace
        pacer.WaitForTick();
    }
    EXPECT_EQ(clock.sleeps, 0);
    EXPECT_TRUE(pacer.TrustsVsync());
}

TEST(FramePacerTest, VsyncThatDoesNotWaitFallsBackToTheTimer) {
    FakeClock clock;
    FramePacer pacer = clock.MakePacer();
    pacer.SetTrustVsync(true);
    for (int frame = 0; frame < 40; ++frame) {
        clock.Work(kMs); // presents return at once
        pacer.WaitForTick();
    }
    EXPECT_FALSE(pacer.TrustsVsync());
    const int64_t start = clock.now;
    for (int frame = 0; frame < 60; ++frame) {
        clock.Work(kMs);
        pacer.WaitForTick();
    }
    EXPECT_GE(clock.now - start, kSecond - Tick(1));
}

} // namespace

} // namespace FramePacerTest_file
