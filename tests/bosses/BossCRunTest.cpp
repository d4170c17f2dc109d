// The final stage's boss fought in a whole run: the run is started as the stage select starts it,
// the boss is asked for, the cannons and then the core are worn down until the core's end hands the
// run back to the stage script; the recording, played back from its file, runs through the same
// states frame by frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bosses/Boss.h"
#include "bosses/BossC.h"
#include "core/StateDigest.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "frontend/ReplayRunner.h"
#include "harness/GameHarness.h"

namespace fs = std::filesystem;

namespace {

constexpr int kAskAt = 150;       // the frame the test asks for the boss
constexpr int kFrameLimit = 4000; // the fight ends long before
constexpr int kAfterTheEnd = 60;  // frames kept after the core's end

struct FightTrace {
    std::vector<uint64_t> digests;
    int bossObjects = 0; // group-7 tasks when the boss stood complete
    int endFrame = 0;    // the frame gamePhase turned 30
    int stageAfter = 0;  // stage tasks at the last frame
    int32_t phaseAfter = 0;
};

// What the test does to the run before frame `f` (1-based), the same when recording and playing:
// the ship is kept out of harm, the boss is asked for, and the player's damage wears the cannons
// down first, then the core.
void Intervene(int f, FightTrace& t) {
    playerHitState = 62;
    if (f == kAskAt) {
        gamePhase = 12;
    }
    if (gamePhase != 13) {
        return;
    }
    t.bossObjects = std::max(t.bossObjects, CountTasksOfGroup(TaskGroup::Boss));
    for (int32_t kind : {BossC::kCannonA, BossC::kCannonB}) {
        Boss* cannon = Boss::FindBossByKind(kind);
        if (cannon != nullptr && cannon->hp > 0.0f && cannon->state == Boss::kInPlay) {
            DamageBoss(cannon, 8.0f);
            return;
        }
    }
    Boss* core = Boss::FindBossByKind(BossC::kCore);
    if (core != nullptr && core->hp > 0.0f &&
        (core->state == Boss::kInPlay || core->state == Boss::kHitFlash)) {
        DamageBoss(core, 8.0f);
    }
}

void Observe(int f, FightTrace& t) {
    t.digests.push_back(StateDigest());
    if (t.endFrame == 0 && gamePhase == 30) {
        t.endFrame = f;
    }
    t.stageAfter = CountTasksOfGroup(TaskGroup::Stage);
    t.phaseAfter = gamePhase;
}

FightTrace RecordFight(int32_t difficulty, const std::string& file) {
    FightTrace t;
    ResetProcessGlobals();
    platform::HeadlessPlatform p(platform::HeadlessPlatform::Backend::Null);
    p.system.SetQuiet(true);
    ReplayRunner run(p);
    EXPECT_TRUE(run.Start());
    run.BeginRecord(13, difficulty, 424242);
    run.SetInput(0, false, 0, 0);
    for (int f = 1; f <= kFrameLimit; ++f) {
        Intervene(f, t);
        if (!run.Step()) {
            ADD_FAILURE() << "the run ended at frame " << f;
            return t;
        }
        Observe(f, t);
        if (t.endFrame != 0 && f >= t.endFrame + kAfterTheEnd) {
            break;
        }
    }
    EXPECT_TRUE(run.SaveRecording(file));
    return t;
}

FightTrace PlayFight(const std::string& file) {
    FightTrace t;
    ResetProcessGlobals();
    platform::HeadlessPlatform p(platform::HeadlessPlatform::Backend::Null);
    p.system.SetQuiet(true);
    ReplayRunner run(p);
    EXPECT_TRUE(run.Start());
    std::string error;
    EXPECT_TRUE(run.BeginPlay(file, error)) << error;
    for (int f = 1; f <= kFrameLimit; ++f) {
        Intervene(f, t);
        if (!run.Step()) {
            break;
        }
        Observe(f, t);
    }
    return t;
}

class BossCRunTest : public ::testing::TestWithParam<int32_t> {};

TEST_P(BossCRunTest, DISABLED_TheFightIsWonAndItsReplayRunsTheSameWay) {
    GameHarness h(HarnessBackend::Null, true);
    if (!fs::exists("DATA/Replay")) {
        GTEST_SKIP() << "no data tool";
    }
    const int32_t d = GetParam();
    const std::string file = h.GameDir() + "/bossc.dat";
    const FightTrace recorded = RecordFight(d, file);
    EXPECT_EQ(recorded.bossObjects, d == 29 ? 13 : 19);
    ASSERT_GT(recorded.endFrame, kAskAt) << "the core never fell";
    EXPECT_EQ(recorded.stageAfter, 1) << "the stage script goes on from phase 30";
    EXPECT_GE(recorded.phaseAfter, 30);

    const FightTrace played = PlayFight(file);
    ASSERT_EQ(played.digests.size(), recorded.digests.size());
    size_t first = 0;
    for (size_t f = 0; f < recorded.digests.size() && first == 0; ++f) {
        first = recorded.digests[f] != played.digests[f] ? f + 1 : 0;
    }
    EXPECT_EQ(first, 0u) << "the playback left the recording at this frame";
    EXPECT_EQ(played.endFrame, recorded.endFrame);
}

std::string DifficultyName(const ::testing::TestParamInfo<int32_t>& info) {
    return info.param == 29 ? "Easy" : info.param == 28 ? "Hard" : "Normal";
}

INSTANTIATE_TEST_SUITE_P(Difficulties, BossCRunTest, ::testing::Values(29, 2, 28), DifficultyName);

} // namespace
