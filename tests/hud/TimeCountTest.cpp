// Clocks: their start values by mode, counting down to the phase changes, extensions, the value
// the result board reads, the last-seconds ticks and the digits they show.
#include <gtest/gtest.h>

#include "core/Random.h"
#include "hud/TimeCount.h"
#include "text/TextFixtures.h"

namespace TimeCountTest_file {

namespace {

using texttest::ArenaTest;
using texttest::DrawProbe;
using texttest::SoundTest;

// Tests the clock task, built by Clock from a mode and a minutes, seconds and sub value, and
// stepped one frame per Update. Cells draws a clock into a probe and turns each quad's source left
// edge into a 32-px cell index on a 512 x 64 sheet. In the traced cases, cells 0 to 9 are digits,
// 10 separates the time fields, 11 is the run-out mark and 12 separates the date fields. The tests
// run the clock down through the game phase and dock globals, extend it with AddTime, read it with
// GetTimeValue, and count the tick sounds it plays.
class TimeCountTest : public ArenaTest {
  protected:
    static TimeCount* Clock(int32_t mode, int32_t m, int32_t s, int32_t sub) {
        return CreateTask<TimeCount>(0.9f, mode, m, s, sub);
    }
    // The counter cells a draw picks, in draw order (cell = left / 32).
    static std::vector<int> Cells(TimeCount* clock, DrawProbe& probe) {
        // Clearing first keeps only this clock's quads in the log.
        probe.Clear();
        clock->Draw(probe.Sprite());
        std::vector<int> cells;
        for (const auto& r : probe.Log()) {
            cells.push_back(DrawProbe::Source(r, 512, 64).left / 32);
        }
        return cells;
    }
};

// Modes 0 and 2 scale the sub value by ten (12 becomes 120). Mode 1 ignores its arguments and
// copies the play time. Modes 3 and 4 keep 12, and their stored position is divided by the scale:
// 1980 x 0.5 draws at 990, and (580 / 0.6) x 0.6 draws at 580.
TEST_F(TimeCountTest, StartValuesByMode) {
    playTimeHours = 7;
    playTimeMinutes = 8;
    playTimeSeconds = 9;
    struct Case {
        int32_t mode;
        int32_t minutes, seconds, fraction;
        float scaleX, scaleY, x, y;
        uint32_t rgb;
    } cases[] = {
        {0, 2, 35, 120, 0.6f, 0.6f, 982.8f, 220.0f, 0xFFFFFF},
        {2, 2, 35, 120, 0.6f, 0.6f, 982.8f, 220.0f, 0xFFFFFF},
        {1, 7, 8, 9, 1.0f, 1.0f, 1008.0f, 684.0f, 0xFFFFFF},
        {3, 2, 35, 12, 0.5f, 0.6f, 1980.0f, 580.0f / 0.6f, 0x00A799},
        {4, 2, 35, 12, 0.5f, 0.6f, 1980.0f, 580.0f / 0.6f, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        TimeCount* t = Clock(c.mode, 2, 35, 12);
        EXPECT_EQ(t->groupId, TaskGroup::TimeCount);
        EXPECT_EQ(t->state, TimeCount::kCounting);
        EXPECT_EQ(t->minutes, c.minutes) << c.mode;
        EXPECT_EQ(t->seconds, c.seconds) << c.mode;
        EXPECT_EQ(t->fraction, c.fraction) << c.mode;
        EXPECT_FLOAT_EQ(t->scaleX, c.scaleX);
        EXPECT_FLOAT_EQ(t->scaleY, c.scaleY);
        EXPECT_NEAR(t->screenX, c.x, 1e-3f) << c.mode;
        EXPECT_NEAR(t->screenY, c.y, 1e-3f) << c.mode;
        EXPECT_EQ(static_cast<uint32_t>(t->colourRed << 16 | t->colourGreen << 8 | t->colourBlue), c.rgb);
    }
}

// With the fields at 0:00 and the fraction 16, one step of 17 goes below zero. The clock runs out,
// zeroes its fields and moves the phase. Mode 0 goes to 11. Mode 2 goes to 13 from phase 12 on
// stage 4 and from phase 2 on stage 13, but leaves phase 11 alone on stage 8.
TEST_F(TimeCountTest, RunningOutMovesTheStageOn) {
    struct Case {
        const char* what;
        int32_t mode, stage, phase;
        int32_t phaseAfter;
    } cases[] = {
        {"stage limit", 0, 1, 2, 11},
        {"hard limit, stage 4", 2, 4, 12, 13},
        {"hard limit, stage 13", 2, 13, 2, 13},
        {"hard limit, stage 8", 2, 8, 11, 11},
    };
    for (const Case& c : cases) {
        stageId = c.stage;
        gamePhase = c.phase;
        playerDockState = 2;
        TimeCount* t = Clock(c.mode, 0, 0, 0);
        t->fraction = 16;
        t->Update();
        EXPECT_EQ(t->state, TimeCount::kRunOut) << c.what;
        EXPECT_EQ(gamePhase, c.phaseAfter) << c.what;
        EXPECT_EQ(t->minutes + t->seconds + t->fraction, 0) << c.what;
        EXPECT_EQ(t->GetTimeValue(), 0);
        gamePhase = c.phase;
        t->colourRed = t->colourGreen = t->colourBlue = 255;
        t->Update();
        EXPECT_EQ(gamePhase, c.phase) << "runs out once";
        EXPECT_EQ(t->colourGreen, 0) << "red while it would count";
        DeleteTask(t);
    }
}

// The fraction falls by 17 a frame, or by 8 while docked with state 64 or 80 in mode 0. Mode 0
// counts only in phase 2. Mode 2 counts in phases 2, 11, 12 and 13 and ignores docking.
TEST_F(TimeCountTest, TheLimitsCountOnlyInTheirPhasesAndSlowerWhileDocked) {
    struct Case {
        int32_t mode, phase, dock;
        int32_t fractionAfter; // from 500
    } cases[] = {
        {0, 2, 2, 483},  {0, 2, 80, 492}, {0, 2, 64, 492}, {0, 11, 2, 500}, {0, 4, 2, 500},  {2, 2, 80, 483},
        {2, 11, 2, 483}, {2, 12, 2, 483}, {2, 13, 2, 483}, {2, 9, 2, 500},  {2, 30, 2, 500},
    };
    for (const Case& c : cases) {
        gamePhase = c.phase;
        playerDockState = c.dock;
        TimeCount* t = Clock(c.mode, 1, 0, 50);
        t->Update();
        EXPECT_EQ(t->fraction, c.fractionAfter) << c.mode << " " << c.phase << " " << c.dock;
        DeleteTask(t);
    }
}

TEST_F(TimeCountTest, TheColourWarnsAtThirtyAndTenSecondsAndAnExtensionClearsIt) {
    gamePhase = 2;
    playerDockState = 2;
    TimeCount* t = Clock(0, 0, 30, 0);
    t->Update(); // 0:29.983
    EXPECT_EQ(t->colourBlue, 0);
    EXPECT_EQ(t->colourGreen, 255) << "yellow";
    // The seconds are stepped down below ten so the colour moves from yellow to red before the
    // extension.
    while (t->seconds > 9) {
        t->Update();
    }
    EXPECT_EQ(t->colourGreen, 0) << "red";
    EXPECT_EQ(t->colourRed, 255);
    t->AddTime(2, 0);
    EXPECT_EQ(t->minutes, 2);
    EXPECT_EQ(t->seconds, 9);
    EXPECT_EQ(t->colourGreen, 255);
    EXPECT_EQ(t->colourBlue, 255) << "white again";
}

// Added seconds carry into minutes. For example, 1:45 plus 90 s is 135 s, so 1 + 2 minutes and 15
// s; 0:00 plus 150 s is 2:30. The fraction (42 x 10) is left untouched.
TEST_F(TimeCountTest, AddTimeCarriesWholeMinutes) {
    struct Case {
        int32_t m, s, addM, addS, expectM, expectS;
    } cases[] = {{1, 45, 0, 90, 3, 15}, {0, 9, 2, 0, 2, 9}, {0, 59, 0, 1, 1, 0}, {0, 0, 0, 150, 2, 30}};
    for (const Case& c : cases) {
        TimeCount* t = Clock(0, c.m, c.s, 42);
        t->AddTime(c.addM, c.addS);
        EXPECT_EQ(t->minutes, c.expectM);
        EXPECT_EQ(t->seconds, c.expectS);
        EXPECT_EQ(t->fraction, 420) << "the lowest field stays";
        DeleteTask(t);
    }
}

// The value is (minutes x 60 + seconds) x 100 plus fraction / 10. For 1:02 with 537, that is 6200
// + 53 = 6253.
TEST_F(TimeCountTest, TheTimeValueIsInHundredths) {
    TimeCount* t = Clock(0, 1, 2, 0);
    t->fraction = 537;
    EXPECT_EQ(t->GetTimeValue(), 6253);
    t->fraction = 999;
    EXPECT_EQ(t->GetTimeValue(), 6299);
    t->fraction = 1000; // out of its range: no hundredths rather than a carried second
    EXPECT_EQ(t->GetTimeValue(), 6200);
}

TEST_F(TimeCountTest, ThePlayTimeFollowsTheCounterAndTheCountdownRunsDown) {
    // Mode 1 copies the play-time hours, minutes and seconds into its minutes, seconds and
    // fraction on every update, whatever it started with.
    TimeCount* play = Clock(1, 5, 5, 5);
    playTimeHours = 101;
    playTimeMinutes = 2;
    playTimeSeconds = 3;
    play->Update();
    EXPECT_EQ(play->minutes, 101);
    EXPECT_EQ(play->seconds, 2);
    EXPECT_EQ(play->fraction, 3);

    TimeCount* down = Clock(3, 0, 0, 2);
    int frames = 0;
    // The 1000-frame cap ends the loop even if the countdown never runs out.
    while (down->state == TimeCount::kCounting && frames < 1000) {
        down->Update();
        ++frames;
    }
    // 1000 in steps of 17: the lowest field falls every 59th frame: 2, 1, 0, then run out.
    EXPECT_EQ(frames, 3 * 59);
    EXPECT_EQ(down->minutes + down->seconds + down->fraction, 0);
}

// GameRandCount is sampled first, so each step checks exactly how many random draws its update
// made. Each step sets elapsed just short of a larger amount, so the next update crosses it.
TEST_F(TimeCountTest, TheDateRunDrawsRandomNumbersOnlyOnceItIsFast) {
    TimeCount* t = Clock(4, 15, 21, 54);
    const uint64_t before = GameRandCount();
    t->Update();
    EXPECT_EQ(t->elapsed, 1500);
    EXPECT_EQ(t->fraction, 53);
    EXPECT_EQ(GameRandCount(), before) << "slow: no draws";
    t->elapsed = 60000 - 500;
    t->Update();
    EXPECT_EQ(GameRandCount(), before + 1) << "a minute a frame: one draw";
    EXPECT_EQ(t->seconds, 20);
    t->elapsed = 3540000 - 500;
    t->Update();
    EXPECT_EQ(GameRandCount(), before + 4) << "59 minutes a frame: three draws";
    EXPECT_EQ(t->minutes, 15) << "but not yet a whole hour";
    t->elapsed = 3600000 - 500;
    t->Update();
    EXPECT_EQ(t->minutes, 14);
    t->minutes = 0;
    t->day = 0;
    t->Update();
    EXPECT_EQ(GameRandCount(), before + 10);
    EXPECT_EQ(t->day, 76) << "past the first of the month";
    EXPECT_EQ(t->month, 10);
    EXPECT_EQ(t->minutes, 22);
    EXPECT_EQ(t->counter, 1000) << "and the run speeds up";
}

TEST_F(TimeCountTest, TheDisplayShowsItsFieldsAndNeverAPlacePastTheDigits) {
    DrawProbe probe;
    probe.GiveSlot(20, 512, 64);
    gamePhase = 2;
    playerDockState = 2;
    // Starting at 0:00 with sub 1 (fraction 10), one update runs the clock out, so the draw ends
    // with the mark cell instead of digits.
    TimeCount* limit = Clock(0, 0, 0, 1);
    limit->Update();
    EXPECT_EQ(Cells(limit, probe), (std::vector<int>{0, 0, 10, 0, 0, 10, 0, 0, 11})) << "run out: mark";
    // The first glyph is the reference point; the rest step left by 32 x the scale.
    EXPECT_NEAR(DrawProbe::Centre(probe.Log()[0]).x, 982.8f, 1e-2f);
    // The step of 19.2 is one 32-px cell times the 0.6 scale.
    EXPECT_NEAR(DrawProbe::Centre(probe.Log()[1]).x, 982.8f - 19.2f, 1e-2f);
    EXPECT_NEAR(DrawProbe::Centre(probe.Log()[0]).y, 220.0f, 1e-2f);
    EXPECT_NEAR(DrawProbe::Size(probe.Log()[0]).x, 19.2f, 1e-2f);

    TimeCount* shown = Clock(2, 4, 30, 75);
    // The fields are drawn right to left, ones digit first: 75, then 30, then the minutes 4 padded
    // to "04".
    EXPECT_EQ(Cells(shown, probe), (std::vector<int>{5, 7, 10, 0, 3, 10, 4, 0}));

    // The play time past 99 hours stays at 99 instead of reaching into the separators.
    playTimeHours = 123;
    playTimeMinutes = 4;
    playTimeSeconds = 56;
    TimeCount* play = Clock(1, 0, 0, 0);
    EXPECT_EQ(Cells(play, probe), (std::vector<int>{6, 5, 10, 4, 0, 10, 9, 9}));
    EXPECT_NEAR(DrawProbe::Centre(probe.Log()[0]).x, 1008.0f, 1e-2f);
    // At scale 1.0 the eighth glyph sits 7 x 32 = 224 px left of the first.
    EXPECT_NEAR(DrawProbe::Centre(probe.Log()[7]).x, 1008.0f - 224.0f, 1e-2f);

    TimeCount* date = Clock(4, 15, 21, 54);
    EXPECT_EQ(Cells(date, probe),
              (std::vector<int>{4, 5, 10, 1, 2, 10, 5, 1, 4, 4, 12, 1, 1, 12, 1, 0, 0, 3}));
    EXPECT_NEAR(DrawProbe::Centre(probe.Log()[0]).x, 990.0f, 1e-2f);
    EXPECT_NEAR(DrawProbe::Centre(probe.Log()[0]).y, 580.0f, 1e-2f);
    EXPECT_NEAR(DrawProbe::Centre(probe.Log()[1]).x, 990.0f - 16.0f, 1e-2f);
    // A negative day and an oversized month check that the date digits still pick cells from 0 to
    // 12 only.
    date->day = -5;
    date->month = 250;
    for (int cell : Cells(date, probe)) {
        EXPECT_GE(cell, 0);
        EXPECT_LE(cell, 12);
    }
}

// SoundTest provides Played(id), a count of how many times a sound id was played.
class ClockTicks : public SoundTest {};

TEST_F(ClockTicks, AboutOneTickASecondNearTheEndAndTenInTheClocksLife) {
    gamePhase = 2;
    playerDockState = 2;
    TimeCount* t = CreateTask<TimeCount>(0.9f, 0, 0, 11, 0);
    // The loop stops once the clock shows less than 0:02, so each pass covers the ticking stretch
    // without running out.
    const auto runToOneSecond = [t] {
        while (t->minutes > 0 || t->seconds >= 2) {
            t->Update();
        }
    };
    runToOneSecond();
    EXPECT_EQ(Played(81), 8) << "0:10 to 0:02 take about 530 frames: a tick every 60";
    // Extended and run again with the ship docked (slower): the ticks stop at ten.
    t->AddTime(0, 9);
    playerDockState = 80;
    runToOneSecond();
    EXPECT_EQ(Played(81), 10);
    // counter2 is what stops the ticks: past 600 frames in the last seconds, the extended clock
    // counts down silently.
    EXPECT_GT(t->counter2, 600);
    t->AddTime(0, 9);
    runToOneSecond();
    EXPECT_EQ(Played(81), 10) << "no tick after 600 frames in the last seconds";
    t->AddTime(0, 9);
    EXPECT_EQ(Played(33), 0) << "the clock plays nothing else";
}

} // namespace

} // namespace TimeCountTest_file
