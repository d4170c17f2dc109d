// The first scene hands over to the title as the opening does: a button by the skip rule, the end of
// the scene by the fade handshake.
#include <gtest/gtest.h>

#include "TitleFixture.h"
#include "core/FadeInOut.h"
#include "frontend/Op1.h"
#include "harness/DigestCoverage.h"

namespace {

namespace kc = platform::kc;

// This fixture does not clear the task list, so each test starts from the tasks start-up made.
class OpeningTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(h.Start()); }
    // Only valid while the scene is the first task of the Title group; once the title replaces it,
    // the cast is wrong.
    static Op1* Scene() { return static_cast<Op1*>(FindTaskByGroup(TaskGroup::Title, 0)); }
    static const TaskEx* TitleTask() {
        const TaskEx* t = FindTaskByGroup(TaskGroup::Title, 0);
        // Returns null while the scene holds the slot, so a non-null result means the handover has
        // happened.
        return t != nullptr && t->kind != Op1::kKind ? t : nullptr;
    }
    GameHarness h{HarnessBackend::Null, true};
};

TEST_F(OpeningTest, StartUpOpensOnTheFirstScene) {
    Op1* op = Scene();
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->kind, Op1::kKind);
    // The skip latch starts set, so a button already down at start-up cannot skip the scene.
    EXPECT_EQ(op->skipLatch, 1);
    EXPECT_EQ(gamePhase, 4);
    EXPECT_EQ(titlePhase, 1);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::FadeInOut), 1);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::OggMusic), 1);
}

TEST_F(OpeningTest, AButtonHeldFromBeforeFreezesTheSceneUntilReleasedThenSkips) {
    h.SetKey(kc::X, true);
    // While the button is held the scene waits and sceneFrame stays at 0 for all five frames.
    h.Step(5);
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(sceneFrame, 0) << "the scene stands still";
    h.Input().ReleaseAll();
    h.Step(3);
    // Once the button is released the scene advances one frame per step: three steps give 3.
    EXPECT_EQ(sceneFrame, 3);
    // A fresh press of a different button skips the scene in the same step.
    h.SetKey(kc::C, true);
    h.Step(1);
    const TaskEx* title = TitleTask();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->state, Title::kIntro);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Title), 1) << "the scene deleted itself";
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::FadeInOut), 0) << "no fade on a skip";
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::OggMusic), 1) << "the scene's music went with it";
}

TEST_F(OpeningTest, ADirectionAloneNeverSkips) {
    // One frame with nothing held clears the latch, so the directions below are the only keys the
    // scene sees.
    h.Input().ReleaseAll();
    h.Step(1);
    h.SetKey(kc::Left, true);
    h.SetKey(kc::Down, true);
    h.Step(10);
    EXPECT_NE(Scene(), nullptr);
    EXPECT_EQ(TitleTask(), nullptr);
}

TEST_F(OpeningTest, TheEndOfTheSceneFadesOutAndOpensTheTitle) {
    // At the last frame the fade task is still clear and gamePhase is unchanged; the handover
    // starts on the next step.
    h.Step(Op1::kLastFrame);
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(gamePhase, 4);
    const TaskEx* fade = FindTaskByGroup(TaskGroup::FadeInOut, 0);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->state, FadeInOut::kClear);
    h.Step(1);
    EXPECT_EQ(gamePhase, Op1::kPhaseFadeOut);
    EXPECT_EQ(FindTaskByGroup(TaskGroup::FadeInOut, 0)->state, FadeInOut::kFadingOut);
    int frames = 1;
    // The 200-frame limit makes a handover that never comes fail the test instead of looping.
    while (TitleTask() == nullptr && frames < 200) {
        h.Step(1);
        ++frames;
    }
    ASSERT_NE(TitleTask(), nullptr);
    // The title appears between 61 and 69 frames after the fade-out begins.
    EXPECT_GT(frames, 60) << "the fade-out runs to black first";
    EXPECT_LT(frames, 70);
    EXPECT_EQ(TitleTask()->state, Title::kIntro);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::FadeInOut), 0);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::OggMusic), 2) << "the scene's music stays beside the title's";
}

TEST_F(OpeningTest, WithoutAFadeTheEndOfTheSceneWaits) {
    // With the fade task gone the scene cannot finish its handover and stays in the fade-out
    // phase.
    KillTasksOfGroup(Scene(), TaskGroup::FadeInOut);
    sceneFrame = Op1::kLastFrame;
    h.Step(5);
    EXPECT_EQ(gamePhase, Op1::kPhaseFadeOut);
    EXPECT_EQ(sceneFrame, Op1::kLastFrame) << "the frame does not advance";
    ASSERT_NE(Scene(), nullptr);
    h.SetKey(kc::X, true);
    h.Step(1);
    EXPECT_NE(TitleTask(), nullptr) << "the skip rule still works";
}

// Fails if Op1's digest leaves out any of its fields.
TEST_F(OpeningTest, DigestCoversEveryField) {
    ExpectDigestCoversFields(*Scene());
}

} // namespace
