// The ending as the final stage hands it over, headless: a run of the last stage started from the
// stage select goes down into its last section (which makes the ending's scenes and loads their
// pictures), the stage's own road runs from its phase 1035, and the five scenes play to the game
// over and the title. On EASY the road ends in the game over and no scene starts. Pictures are kept.
#include "harness/TestPaths.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/FadeInOut.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "frontend/EndingScene.h"
#include "frontend/GameOver.h"
#include "frontend/StageSelect.h"
#include "harness/GameHarness.h"
#include "platform/SoftwareGraphics.h"
#include "stages/Stage13.h"

namespace PlaythroughEndingTest_file {

namespace {

constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;

Stage13* TheStage() {
    return dynamic_cast<Stage13*>(FindTaskByGroup(TaskGroup::Stage, 0));
}

// Distinct colours in a coarse sample of the screen: a picture, not a blank screen.
int Colours(GameHarness& h) {
    std::vector<uint32_t> seen;
    for (int y = 100; y < 700; y += 8) {
        for (int x = 0; x < 1024; x += 8) {
            const uint32_t p = h.Pixel(x, y) & 0xF0F0F0u;
            if (std::find(seen.begin(), seen.end(), p) == seen.end()) {
                seen.push_back(p);
            }
        }
    }
    return static_cast<int>(seen.size());
}

const TaskEx* TitleTask() {
    return FindTaskByGroup(TaskGroup::Title, 0);
}

class PlaythroughEnding : public ::testing::TestWithParam<int32_t> {};

TEST_P(PlaythroughEnding, TheEndingPlaysToTheTitle) {
    const int32_t d = GetParam();
    // NORMAL's run keeps pictures (in artifacts/) on the software backend, which paints only the last
    // frames before each picture: nineteen thousand painted frames would be too long for a test.
    const bool pictures = d == kNormal;
    GameHarness h(pictures ? HarnessBackend::Software : HarnessBackend::Null, true);
    if (pictures) {
        h.Software()->SetPainting(false);
    }
    ASSERT_TRUE(h.Start());
    KillOtherTasks(CreateTask<TaskEx>(0.0f));
    difficulty = d;
    runState = kRunRunning;
    // A run of the last stage from the stage select, taken down into its last section.
    auto* select = CreateTask<StageSelect>(0.5f, StageSelect::kModeMap);
    select->stageId = 13;
    select->StartStage();
    ASSERT_TRUE(h.Step(2));
    ASSERT_NE(TheStage(), nullptr);
    TheStage()->section = 7;
    gamePhase = 104;
    for (int n = 0; n < 400 && gamePhase != 2; ++n) {
        ASSERT_TRUE(h.Step(1));
    }
    ASSERT_EQ(gamePhase, 2);
    ASSERT_EQ(TheStage()->section, 8);
    ASSERT_EQ(CountTasksOfGroup(TaskGroup::Ending), 5) << "the scenes wait from the last section on";
    // The closing texts are over: the road, which waits for the fade-in to finish before it fades out.
    gamePhase = 1035;
    TheStage()->resultCounter = 0;
    bool roadEnded = false;
    for (int n = 0; n < 200 && !roadEnded; ++n) {
        ASSERT_TRUE(h.Step(1));
        roadEnded = TheStage() == nullptr;
    }
    ASSERT_TRUE(roadEnded) << "the road ends the stage";
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Player), 0);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::StageSelect), 0);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Ending), 5);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::GameOver), d == kEasy ? 1 : 0);

    const std::string dir = std::string(test::BinaryDir()) + "/artifacts";
    std::filesystem::create_directories(dir);
    const int32_t shots[] = {1000, 4800, 6500, 10000, 14000, 17000};
    int taken = 0;
    bool sawGameOver = false, sceneStarted = false;
    int32_t lastClock = -1;
    for (int n = 0; n < 21000 && TitleTask() == nullptr; ++n) {
        if (pictures) {
            h.Software()->SetPainting(taken < 6 && sceneFrame + 3 >= shots[taken]);
        }
        ASSERT_TRUE(h.Step(1));
        for (int32_t i = 0; TaskEx* s = FindTaskByGroup(TaskGroup::Ending, i); ++i) {
            sceneStarted = sceneStarted || s->state != EndingScene::kWaiting;
        }
        sawGameOver = sawGameOver || FindTaskByGroup(TaskGroup::GameOver, 0) != nullptr;
        if (pictures && taken < 6 && sceneFrame == shots[taken] && sceneFrame != lastClock &&
            FindTaskByGroup(TaskGroup::Ending, 0) != nullptr) {
            const std::string file = dir + "/ending-" + std::to_string(shots[taken]) + ".png";
            EXPECT_TRUE(h.SaveScreenshot(file));
            EXPECT_GT(Colours(h), 8) << file << " shows a picture";
            ++taken;
        }
        lastClock = sceneFrame;
    }
    ASSERT_NE(TitleTask(), nullptr);
    EXPECT_TRUE(sawGameOver);
    EXPECT_EQ(sceneStarted, d != kEasy);
    if (pictures) {
        EXPECT_EQ(taken, 6);
    }
    h.Step(3);
    EXPECT_TRUE(h.Running());
}

INSTANTIATE_TEST_SUITE_P(Difficulty, PlaythroughEnding, ::testing::Values(kNormal, kHard, kEasy));

} // namespace

} // namespace PlaythroughEndingTest_file
