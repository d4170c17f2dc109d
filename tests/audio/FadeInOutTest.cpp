// The full-screen fade: its modes frame by frame, and on the screen through the headless harness.
#include <gtest/gtest.h>

#include <new>

#include "core/FadeInOut.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "harness/GameHarness.h"
#include "platform/Image.h"

namespace FadeInOutTest_file {

namespace {

// A fade outside the arena, for the frame-by-frame rules.
struct LooseFade {
    explicit LooseFade(int32_t mode) { fade = new (storage) FadeInOut(mode); }
    ~LooseFade() { fade->~FadeInOut(); }
    // Updates until the state changes; returns how many updates that took.
    int UpdatesUntilSettled() {
        const int32_t from = fade->state;
        int n = 0;
        while (fade->state == from && n < 1000) {
            fade->Update();
            ++n;
        }
        return n;
    }
    alignas(FadeInOut) unsigned char storage[sizeof(FadeInOut)] = {};
    FadeInOut* fade;
};

TEST(FadeInOutRules, EachModeStartsAndEndsWhereItShould) {
    struct Case {
        int32_t mode, startAlpha, endState, endAlpha, updates;
    } cases[] = {
        {FadeInOut::kFadingIn, 255, FadeInOut::kClear, 0, 64},
        {FadeInOut::kFadingOut, 0, FadeInOut::kBlack, 255, 64},
    };
    for (const Case& c : cases) {
        compactionRequest = 0;
        LooseFade f(c.mode);
        EXPECT_EQ(f.fade->groupId, TaskGroup::FadeInOut);
        EXPECT_EQ(f.fade->alpha, c.startAlpha) << c.mode;
        EXPECT_EQ(f.fade->counter, 4);
        EXPECT_EQ(f.UpdatesUntilSettled(), c.updates) << c.mode;
        EXPECT_EQ(f.fade->state, c.endState);
        EXPECT_EQ(f.fade->alpha, c.endAlpha);
        EXPECT_EQ(compactionRequest, c.mode == FadeInOut::kFadingOut ? 1 : 0)
            << "only the end of a fade-out asks for a compaction";
        f.fade->Update();
        EXPECT_EQ(f.fade->state, c.endState) << "the end state stays";
    }
}

TEST(FadeInOutRules, BlackFromTheStartNeverChangesByItself) {
    LooseFade f(FadeInOut::kBlack);
    EXPECT_EQ(f.fade->alpha, 255);
    for (int i = 0; i < 100; ++i) {
        f.fade->Update();
    }
    EXPECT_EQ(f.fade->state, FadeInOut::kBlack);
    EXPECT_EQ(f.fade->alpha, 255);
}

TEST(FadeInOutRules, RestartContinuesFromTheCurrentOpacity) {
    LooseFade f(FadeInOut::kFadingIn);
    for (int i = 0; i < 32; ++i) {
        f.fade->Update();
    }
    EXPECT_EQ(f.fade->alpha, 255 - 32 * 4);
    f.fade->Restart(FadeInOut::kFadingOut, 4);
    EXPECT_EQ(f.fade->alpha, 127) << "the restart keeps the opacity";
    EXPECT_EQ(f.UpdatesUntilSettled(), 32) << "127 -> 251 in 31 steps, then black";
    EXPECT_EQ(f.fade->alpha, 255);

    f.fade->Restart(FadeInOut::kFadingIn, 255);
    EXPECT_EQ(f.UpdatesUntilSettled(), 1) << "a step of 255 finishes in one update";
    EXPECT_EQ(f.fade->state, FadeInOut::kClear);
    EXPECT_EQ(f.fade->alpha, 0);
}

// Paints the whole screen white under the fade.
class WhiteScreen : public TaskEx {
  public:
    WhiteScreen() { groupId = 601; }
    void Draw(platform::Sprite* sprite) override {
        const platform::RectI white{64, 0, 96, 32};
        const platform::Vec2 scaling{33.0f, 25.0f};
        sprite->SetTransform(
            platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, nullptr, 0.0f, nullptr));
        const platform::Vec3 at{0.0f, 0.0f, 0.0f};
        sprite->Draw(textureSlots[12], &white, nullptr, &at, 0xFFFFFFFFu);
        sprite->SetTransform(platform::Matrix2D::Identity());
    }
};

class FadeOnScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(h.Start());
        // Slot 12: white, with the black cell where the fade takes it from.
        platform::Image sheet;
        sheet.width = sheet.height = 128;
        sheet.pixels.assign(128 * 128, 0xFFFFFFFFu);
        for (int y = 96; y < 128; ++y) {
            for (int x = 0; x < 32; ++x) {
                sheet.At(x, y) = 0xFF000000u;
            }
        }
        h.Graphics().ReleaseTexture(textureSlots[12]);
        textureSlots[12] = h.Graphics().CreateTexture(sheet);
        ASSERT_NE(CreateTask<WhiteScreen>(0.01f), nullptr);
    }
    static FadeInOut* Fade() { return static_cast<FadeInOut*>(FindTaskByGroup(TaskGroup::FadeInOut, 0)); }
    // The rgb of both far corners, which the fade must cover too.
    uint32_t Corners() {
        const uint32_t a = h.Pixel(0, 0) & 0xFFFFFFu;
        const uint32_t b = h.Pixel(1023, 767) & 0xFFFFFFu;
        EXPECT_EQ(a, b);
        return a;
    }
    GameHarness h{HarnessBackend::Software, false};
};

// Software drawing is slow under the sanitizers: the frame-by-frame counts are the rules' tests
// above; here the fades run with a large step.
TEST_F(FadeOnScreenTest, TheOpeningFadesInThenOutToBlackAndBack) {
    // The first scene made its fade: black, fading in.
    ASSERT_NE(Fade(), nullptr);
    EXPECT_EQ(Fade()->state, FadeInOut::kFadingIn);
    EXPECT_FLOAT_EQ(Fade()->priority, 0.999f);
    h.Step();
    EXPECT_LT(Corners(), 0x101010u) << "nearly black on the first frame";
    Fade()->Restart(FadeInOut::kFadingIn, 32);
    h.Step(8);
    EXPECT_EQ(Fade()->state, FadeInOut::kClear);
    EXPECT_EQ(Corners(), 0xFFFFFFu);

    Fade()->Restart(FadeInOut::kFadingOut, 32);
    h.Step(4);
    const uint32_t grey = Corners();
    EXPECT_GT(grey & 0xFF, 0x60u);
    EXPECT_LT(grey & 0xFF, 0xA0u) << "half way";
    h.Step(3);
    EXPECT_EQ(Fade()->state, FadeInOut::kFadingOut);
    h.Step();
    EXPECT_EQ(Fade()->state, FadeInOut::kBlack);
    EXPECT_EQ(Corners(), 0u);

    Fade()->Restart(FadeInOut::kFadingIn, 32);
    h.Step(8);
    EXPECT_EQ(Fade()->state, FadeInOut::kClear);
    EXPECT_EQ(Corners(), 0xFFFFFFu);
}

TEST_F(FadeOnScreenTest, TheFrameThatTurnsBlackCompactsTheArena) {
    Fade()->Restart(FadeInOut::kFadingOut, 4);
    Fade()->alpha = 247;
    TaskEx* leftover = CreateTask<TaskEx>(0.5f);
    ASSERT_NE(leftover, nullptr);
    DeleteTask(leftover);
    const uint8_t* top = taskArenaTop;
    h.Step();
    EXPECT_EQ(Fade()->state, FadeInOut::kFadingOut);
    EXPECT_EQ(taskArenaTop, top) << "no compaction while fading";
    h.Step();
    EXPECT_EQ(Fade()->state, FadeInOut::kBlack);
    EXPECT_EQ(compactionRequest, -1) << "compacted after this frame's update pass";
    EXPECT_EQ(taskArenaTop, top - sizeof(TaskEx)) << "the deleted block is gone";
}

// A paused run stands still under its fade: the fade neither moves nor ends until the run goes on.
TEST_F(FadeOnScreenTest, APausedRunHoldsItsFade) {
    titlePhase = -1;
    stageId = 0;
    Fade()->Restart(FadeInOut::kFadingOut, 4);
    Fade()->alpha = 253;
    runState = kRunPaused;
    h.Step(3);
    EXPECT_EQ(Fade()->state, FadeInOut::kFadingOut);
    EXPECT_EQ(Fade()->alpha, 253);
    runState = kRunRunning;
    h.Step();
    EXPECT_EQ(Fade()->state, FadeInOut::kBlack);
}

} // namespace

} // namespace FadeInOutTest_file
