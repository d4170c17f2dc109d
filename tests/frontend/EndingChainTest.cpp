// The ending's chain of scenes on one clock: when each scene starts, when each sees the screen
// black, the game over after the last, the waiting scenes, a missing scene and a missing fade.
#include <vector>

#include "EndingFixture.h"
#include "frontend/Ed1.h"
#include "frontend/Ed2.h"
#include "frontend/Ed3.h"
#include "frontend/Ed4.h"
#include "frontend/Ed6.h"
#include "frontend/GameOver.h"
#include "harness/DigestCoverage.h"

namespace EndingChainTest_file {

namespace {

using endingtest::EndingTest;

struct Timeline {
    std::vector<std::pair<int32_t, int32_t>> starts; // scene kind, sceneFrame of its first update
    std::vector<int32_t> blacks;                     // sceneFrame of the update that saw black
    int32_t gameOverAt = -1;
    int32_t gameOverStage = -1;
};

// Runs the whole chain frame by frame and notes what happens in which update.
Timeline Play() {
    Timeline t;
    int32_t running = -1;
    for (int n = 0; n < 20000 && t.gameOverAt < 0; ++n) {
        const int32_t before = sceneFrame;
        const int32_t phaseBefore = gamePhase;
        EndingScene* first = nullptr;
        for (int32_t i = 0; TaskEx* s = FindTaskByGroup(TaskGroup::Ending, i); ++i) {
            if (s->state != EndingScene::kWaiting) {
                first = static_cast<EndingScene*>(s);
                break;
            }
        }
        const int32_t was = first != nullptr ? first->kind : -1;
        UpdateAllTasks();
        CompactTaskArena();
        for (int32_t i = 0; TaskEx* s = FindTaskByGroup(TaskGroup::Ending, i); ++i) {
            if (s->state != EndingScene::kWaiting && s->kind != was && s->kind != running) {
                running = s->kind;
                t.starts.emplace_back(s->kind, before);
            }
        }
        if (phaseBefore == EndingScene::kPhaseFadeOut && gamePhase == EndingScene::kPhaseBlack) {
            t.blacks.push_back(before);
        }
        if (FindTaskByGroup(TaskGroup::GameOver, 0) != nullptr) {
            t.gameOverAt = before;
            t.gameOverStage = stageId;
        }
    }
    return t;
}

TEST_F(EndingTest, TheFiveScenesRunOnOneClockFromTheRoadToTheGameOver) {
    MakeRoad();
    StartFromRoad();
    EXPECT_EQ(sceneFrame, 0);
    const Timeline t = Play();
    // The landed fade turns black on its 64th step of 4 from clear, one frame after the 63 the
    // scene timings were worked out with; every hand-over follows it by the same frame.
    const std::vector<std::pair<int32_t, int32_t>> starts = {{EndingScene::kEd2, 5997},
                                                             {EndingScene::kEd3, 7687},
                                                             {EndingScene::kEd4, 13197},
                                                             {EndingScene::kEd6, 15667}};
    EXPECT_EQ(t.starts, starts);
    EXPECT_EQ(t.blacks, (std::vector<int32_t>{5964, 7344, 13164, 15564, 18764}));
    EXPECT_EQ(t.gameOverAt, 18796);
    EXPECT_EQ(t.gameOverStage, EndingScene::kAfterEnding);
    EXPECT_EQ(FindTaskByGroup(TaskGroup::Ending, 0), nullptr); // every scene has left
}

TEST_F(EndingTest, EachStartSetsTheSceneGlobalsAndOnlyTheFirstZeroesTheClock) {
    MakeRoad();
    ASSERT_TRUE(CreateEndingScenes());
    struct Case {
        int32_t scene;
        float speed;
        int32_t stage;
        int32_t clockAfter;
    } cases[] = {{EndingScene::kEd1, 2.5f, 9999, 0},
                 {EndingScene::kEd2, 1.5f, 9999, 777},
                 {EndingScene::kEd3, 0.25f, 9999, 777},
                 {EndingScene::kEd4, 0.2f, 9999, 777},
                 {EndingScene::kEd6, 0.0f, 9997, 777}};
    for (const Case& c : cases) {
        sceneFrame = 777;
        viewAngle = 1.0f;
        titlePhase = -1;
        gamePhase = 33;
        sideSpeed = 5.0f;
        EndingScene* s = Scene(c.scene);
        ASSERT_NE(s, nullptr);
        s->Start();
        EXPECT_EQ(s->state, EndingScene::kStarted) << c.scene;
        EXPECT_EQ(forwardSpeed, c.speed) << c.scene;
        EXPECT_EQ(stageId, c.stage) << c.scene;
        EXPECT_EQ(sceneFrame, c.clockAfter) << c.scene;
        EXPECT_EQ(viewAngle, 0.0f);
        EXPECT_EQ(titlePhase, 1);
        EXPECT_EQ(gamePhase, 4);
        EXPECT_EQ(sideSpeed, -256.0f);
    }
}

TEST_F(EndingTest, ScenesOfEqualPriorityRunInTheOrderTheyWereMade) {
    MakeRoad();
    ASSERT_TRUE(CreateEndingScenes());
    std::vector<int32_t> kinds;
    for (int32_t i = 0; TaskEx* s = FindTaskByGroup(TaskGroup::Ending, i); ++i) {
        kinds.push_back(s->kind);
        EXPECT_EQ(s->state, EndingScene::kWaiting);
        EXPECT_EQ(s->screenX, 512.0f);
        EXPECT_EQ(s->screenY, 240.0f);
        EXPECT_EQ(s->alpha, s->kind == EndingScene::kEd4 ? 0 : 255);
    }
    EXPECT_EQ(kinds, (std::vector<int32_t>{120, 121, 122, 123, 125}));
}

TEST_F(EndingTest, WaitingScenesNeitherCountNorDrawNorSpawn) {
    MakeRoad();
    ASSERT_TRUE(CreateEndingScenes());
    sceneFrame = 4400; // a frame on which the first scene would add panels and a log line
    gamePhase = 4;
    drawCount = 0;
    for (int n = 0; n < 5; ++n) {
        UpdateAllTasks();
        for (int32_t i = 0; TaskEx* s = FindTaskByGroup(TaskGroup::Ending, i); ++i) {
            s->Draw(nullptr);
        }
    }
    EXPECT_EQ(sceneFrame, 4400);
    EXPECT_EQ(drawCount, 0);
    EXPECT_EQ(Pool2()->usedCount(), 0);
    EXPECT_TRUE(Texts(ControlMessage2::kLog).empty());
}

TEST_F(EndingTest, TheClockStandsOnTheFramesOfTheHandOver) {
    MakeRoad();
    StartFromRoad();
    RunTo(5996);
    Frame(); // counter passes 30: phase 33 next
    ASSERT_EQ(gamePhase, EndingScene::kPhaseFadeIn);
    ASSERT_EQ(sceneFrame, 5997);
    Frame(); // scene 1 hands over without a clock step; scene 2 runs its first update

    EXPECT_EQ(sceneFrame, 5998); // scene 2's first update counted; scene 1's hand-over did not
    EXPECT_EQ(Scene(EndingScene::kEd1), nullptr);
    EXPECT_EQ(Scene(EndingScene::kEd2)->state, EndingScene::kRunning);
}

TEST_F(EndingTest, AMissingNextSceneEndsTheEndingInTheGameOver) {
    MakeRoad();
    StartFromRoad();
    RunTo(5990);
    KillTasksOfGroup(Scene(EndingScene::kEd1), TaskGroup::Ending); // all but the first
    RunTo(5997);
    Frame();
    EXPECT_EQ(Scene(EndingScene::kEd1), nullptr);
    EXPECT_NE(FindTaskByGroup(TaskGroup::GameOver, 0), nullptr);
    EXPECT_EQ(stageId, EndingScene::kAfterEnding);
    EXPECT_EQ(sceneFrame, 5997);
}

TEST_F(EndingTest, WithoutAFadeTheClosingGoesOnAsIfTheScreenWereBlack) {
    MakeRoad();
    StartFromRoad();
    RunTo(5900);
    DeleteTask(Fade());
    Frame(); // 5900: the fade-out would start; there is none, so the screen counts as black
    EXPECT_EQ(gamePhase, EndingScene::kPhaseBlack);
    RunTo(5933);
    EXPECT_EQ(gamePhase, EndingScene::kPhaseFadeIn);
    Frame();
    EXPECT_EQ(Scene(EndingScene::kEd2)->state, EndingScene::kRunning);
    EXPECT_EQ(sceneFrame, 5934);
}

TEST_F(EndingTest, AFadeStillFadingInIsWaitedForBeforeTheFadeOut) {
    MakeRoad();
    StartFromRoad();
    RunTo(5900);
    Fade()->Restart(FadeInOut::kFadingIn, 4);
    Fade()->alpha = 40; // ten more steps to clear
    Frame();
    EXPECT_EQ(Fade()->state, FadeInOut::kFadingIn);
    RunTo(5910);
    EXPECT_EQ(Fade()->state, FadeInOut::kClear);
    Frame();
    EXPECT_EQ(Fade()->state, FadeInOut::kFadingOut);
}

TEST_F(EndingTest, EveryFieldOfTheScenesGoesIntoTheDigest) {
    ASSERT_TRUE(CreateEndingScenes());
    ExpectDigestCoversFields<Ed1, EndingScene>(*static_cast<Ed1*>(Scene(EndingScene::kEd1)));
    ExpectDigestCoversFields<Ed2, EndingScene>(*static_cast<Ed2*>(Scene(EndingScene::kEd2)));
    ExpectDigestCoversFields<Ed3, EndingScene>(*static_cast<Ed3*>(Scene(EndingScene::kEd3)));
    ExpectDigestCoversFields<Ed4, EndingScene>(*static_cast<Ed4*>(Scene(EndingScene::kEd4)));
    ExpectDigestCoversFields<Ed6, EndingScene>(*static_cast<Ed6*>(Scene(EndingScene::kEd6)));
}

} // namespace

} // namespace EndingChainTest_file
