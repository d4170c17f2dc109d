// The ending on its own, headless: a stand-in does what the final stage does on its way out (the
// ending's pictures loaded, the pools at their ending priorities, the scenes made waiting, the fade
// turned to fade in, and the first scene started from a task updated before the scenes), then the
// five scenes play to the game over and the title. On EASY no scene starts. Pictures are kept.
#include "harness/TestPaths.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/FadeInOut.h"
#include "core/Gdat.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect0.h"
#include "effects/Efect1.h"
#include "effects/Efect2.h"
#include "effects/Efect4.h"
#include "frontend/EndingScene.h"
#include "frontend/EndingScenes.h"
#include "frontend/GameOver.h"
#include "harness/GameHarness.h"
#include "text/ControlMessage2.h"

namespace {

constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;

// What the final stage's road does on its thirtieth black frame.
class RoadStandIn : public TaskEx {
  public:
    RoadStandIn() { groupId = TaskGroup::Stage; }
    void Update() override {
        if (difficulty == kEasy) {
            stageId = EndingScene::kAfterEnding;
            CreateTask<GameOver>(1.0f);
        } else {
            if (auto* fade = static_cast<FadeInOut*>(FindTaskByGroup(TaskGroup::FadeInOut, 0))) {
                fade->Restart(FadeInOut::kFadingIn, 4);
            }
            if (!StartEnding()) {
                stageId = EndingScene::kAfterEnding;
                CreateTask<GameOver>(1.0f);
            }
        }
        DeleteTask(this);
    }
};

void LoadEndingPictures(bool hard) {
    struct Picture {
        int slot;
        const char* hardFile;
        const char* otherFile;
        uint32_t size;
    };
    static const Picture kPictures[] = {
        {30, "a-ed00", "a-ed00", 512},         {31, "a-ed01", "a-ed01", 512},
        {32, "a-ed03", "a-ed03", 512},         {33, "a-ed02", "a-ed02", 512},
        {34, "a-ed04", "a-ed04", 512},         {35, "a-edbh_02x", "a-edbh_02x", 512},
        {36, "a-ed05", "a-ed05", 512},         {37, "a-ed06", "a-ed06b", 512},
        {38, "a-bg_ed2", "a-bg_ed2", 512},     {39, "a-bg12-1", "a-bg12-1b", 512},
        {40, "a-edbh_04", "a-edbh_04", 512},   {41, "a-ed07b", "a-ed07b", 512},
        {42, "a-mother1", "a-mother1", 512},   {43, "a-ed07c", "a-ed07cb", 512},
        {44, "a-ed08-2", "a-ed08-2b", 512},    {45, "a-bg5-1", "a-bg5-1", 512},
        {46, "a-ed22", "a-ed22b", 1024},       {47, "a-edarth", "a-edarth", 1024},
        {48, "a-player1b", "a-player1b", 512}, {49, "a-bg_ed1", "a-bg_ed1", 256},
        {50, "a-bg5-1", "a-bg5-1", 512},       {51, "a-ed_vuver", "a-ed_vuver", 512},
    };
    for (const Picture& p : kPictures) {
        const std::string path = std::string("DATA/GDAT/") + (hard ? p.hardFile : p.otherFile) + ".gdat";
        LoadGdat(path.c_str(), p.size, p.size, p.slot);
    }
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
    // Drawn on the software backend (pictures kept in artifacts/) only when OSTREVANE_ENDING_PICTURES
    // is set: nineteen thousand drawn frames are too long for every test run.
    const bool pictures = d == kNormal && std::getenv("OSTREVANE_ENDING_PICTURES") != nullptr;
    GameHarness h(pictures ? HarnessBackend::Software : HarnessBackend::Null, true);
    ASSERT_TRUE(h.Start());
    // The final stage's road: only what it keeps for the ending is left.
    TaskEx* keeper = CreateTask<TaskEx>(0.5f);
    KillOtherTasks(keeper);
    DeleteTask(keeper);
    CompactTaskArena();
    difficulty = d;
    stageId = 13;
    runState = kRunRunning;
    LoadEndingPictures(d == kHard);
    CreateTask<Efect0>(0.205f);
    CreateTask<Efect1>(0.5f);
    CreateTask<Efect2>(0.65f);
    CreateTask<Efect4>(0.9951f);
    auto* fade = CreateTask<FadeInOut>(0.85f, FadeInOut::kFadingOut);
    fade->state = FadeInOut::kBlack;
    fade->alpha = 255;
    CreateTask<ControlMessage2>(0.951f);
    ASSERT_TRUE(CreateEndingScenes());
    CreateTask<RoadStandIn>(0.21f);

    const std::string dir = std::string(test::BinaryDir()) + "/artifacts";
    std::filesystem::create_directories(dir);
    const int32_t shots[] = {1000, 4800, 6500, 10000, 14000, 17000};
    int taken = 0;
    bool sawGameOver = false, sceneStarted = false;
    int32_t lastClock = -1;
    for (int n = 0; n < 21000 && TitleTask() == nullptr; ++n) {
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
