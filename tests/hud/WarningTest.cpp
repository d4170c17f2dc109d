// The boss warning: its timing, slide, ticker, sign, alarm sounds and what each kind draws.
#include <gtest/gtest.h>

#include "hud/Warning.h"
#include "text/TextFixtures.h"

namespace WarningTest_file {

namespace {

using texttest::ArenaTest;
using texttest::DrawProbe;
using texttest::SoundTest;

// Tests the warning task, built by Make with a kind and two fixed coordinates, and stepped one
// frame per Update until it deletes itself. Live looks the task up again by its group, which
// returns null once the task is gone. Together the tests follow the sign's scale and opacity, the
// banner's slide, the ticker strips, the quads each kind draws and the alarms it plays.
class WarningTest : public ArenaTest {
  protected:
    static Warning* Make(int32_t kind = Warning::kFullBanner) {
        return CreateTask<Warning>(0.8f, kind, 1056.0f, 300.0f);
    }
    static Warning* Live() { return First<Warning>(TaskGroup::Warning); }
};

TEST_F(WarningTest, TheSignGrowsHoldsThenStretchesAwayAndTheTaskEnds) {
    Warning* w = Make();
    // The sign's position is fixed at construction, before any update; stage 4 moves it 50 px
    // lower.
    EXPECT_FLOAT_EQ(w->signX, 384.0f);
    EXPECT_FLOAT_EQ(w->signY, 226.0f);
    for (int i = 1; i <= 100; ++i) {
        w->Update();
    }
    EXPECT_NEAR(w->signScaleY, 1.0f, 1e-4f) << "full height after 100 frames";
    EXPECT_NEAR(w->slide, 59.0f, 0.5f) << "slowed down near the middle of the field";
    for (int i = 101; i <= 128; ++i) {
        w->Update();
    }
    EXPECT_EQ(w->signAlpha, 255) << "full opacity from frame 128";
    int frames = 128;
    // The loop steps through Live() rather than w, because the task deletes itself at the end and
    // w would then dangle. The 2000-frame cap keeps the loop from running forever.
    while (Live() != nullptr && frames < 2000) {
        Live()->Update();
        ++frames;
    }
    EXPECT_EQ(frames, 713) << "64 frames of fading after frame 649";
}

TEST_F(WarningTest, TheBannerLeavesUpwardsAndStops) {
    Warning* w = Make();
    float at350 = 0.0f;
    int passed = 0;
    for (int f = 1; f <= 600; ++f) {
        w->Update();
        if (f == 350) {
            at350 = w->slide;
        }
        // passed records the first frame at which the banner slides past -450.
        if (passed == 0 && w->slide <= -450.0f) {
            passed = f;
        }
    }
    EXPECT_NEAR(at350, -128.5f, 1.0f) << "creeping at 0.75 a frame until 350";
    // Speeding up by a twentieth of the growing budget, it is off the screen some 60 frames
    // after it started to leave.
    EXPECT_EQ(passed, 413);
    const float stopped = w->slide;
    // Once the banner has left, further updates leave the slide unchanged.
    w->Update();
    EXPECT_FLOAT_EQ(w->slide, stopped);
}

TEST_F(WarningTest, TickerStripsWrapAndTheSignStandsLowerInStageFour) {
    Warning* w = Make();
    // A strip at -224 wraps to 800 on the next update, while one at -220 moves on by 4 to -224
    // without wrapping.
    w->stripX[2] = -224.0f;
    w->stripX[3] = -220.0f;
    w->Update();
    EXPECT_FLOAT_EQ(w->stripX[2], 800.0f);
    EXPECT_FLOAT_EQ(w->stripX[3], -224.0f);
    EXPECT_FLOAT_EQ(w->stripX[0], 696.0f);
    stageId = 4;
    EXPECT_FLOAT_EQ(Make()->signY, 276.0f);
}

TEST_F(WarningTest, EachKindDrawsItsParts) {
    DrawProbe probe;
    probe.GiveSlot(25, 512, 512);
    struct Case {
        int32_t kind;
        int draws;
    } cases[] = {{Warning::kFullBanner, 1 + 4 + 1 + 12 + 1 + (25 * 4 + 13 * 10) + 1},
                 {Warning::kSignOnly, 1}};
    for (const Case& c : cases) {
        Warning* w = Make(c.kind);
        for (int i = 0; i < 100; ++i) {
            w->Update();
        }
        probe.Clear();
        drawCount = 0;
        w->Draw(probe.Sprite());
        EXPECT_EQ(drawCount, c.draws) << c.kind;
        ASSERT_EQ(probe.Log().size(), static_cast<size_t>(c.draws));
        // The sign is last: its point (144, 32) at (384, 226), the cell 320 x 64 at full size.
        const auto& sign = probe.Log().back();
        EXPECT_NEAR(DrawProbe::Size(sign).x, 640.0f, 1e-2f);
        EXPECT_NEAR(DrawProbe::Size(sign).y, 64.0f, 1e-2f);
        // At full size the sign's point (144, 32) is doubled horizontally to 288. Its top-left
        // corner is therefore (384 - 288, 226 - 32) = (96, 194), drawn with alpha 200.
        EXPECT_NEAR(sign.firstQuad.pos[0].x, 384.0f - 288.0f, 1e-2f);
        EXPECT_NEAR(sign.firstQuad.pos[0].y, 226.0f - 32.0f, 1e-2f);
        EXPECT_EQ(sign.firstQuad.color >> 24, 200u);
        DeleteTask(w);
    }
    // The backdrop first: 640 x 224 centred at (400, slide + 200).
    Warning* w = Make();
    probe.Clear();
    w->Draw(probe.Sprite());
    EXPECT_NEAR(DrawProbe::Centre(probe.Log()[0]).x, 400.0f, 1e-2f);
    // Before any update the slide is 832, so the backdrop's centre is 1032.
    EXPECT_NEAR(DrawProbe::Centre(probe.Log()[0]).y, 832.0f + 200.0f, 1e-2f);
    EXPECT_NEAR(DrawProbe::Size(probe.Log()[0]).x, 640.0f, 1e-2f);
    EXPECT_NEAR(DrawProbe::Size(probe.Log()[0]).y, 224.0f, 1e-2f);
    // Before its first update the sign has no height and still draws without trouble.
    EXPECT_NEAR(DrawProbe::Size(probe.Log().back()).y, 0.0f, 1e-3f);
}

class WarningSounds : public SoundTest {};

TEST_F(WarningSounds, TenAlarmsForEitherKind) {
    for (int32_t kind : {Warning::kFullBanner, Warning::kSignOnly}) {
        // The recorded calls are cleared before each kind, so each kind's five plays of sound 33
        // and five of sound 79 are counted apart within 700 updates.
        h.Audio().ClearCalls();
        Warning* w = CreateTask<Warning>(0.8f, kind, 1056.0f, 300.0f);
        for (int i = 0; i < 700; ++i) {
            w->Update();
        }
        EXPECT_EQ(Played(33), 5) << kind;
        EXPECT_EQ(Played(79), 5) << kind;
        DeleteTask(w);
    }
}

} // namespace

} // namespace WarningTest_file
