// The final stage's boss fought in a whole run: the run is started as the stage select starts it, a
// random player flies and fires, the boss is asked for, the cannons and then the core are worn down
// until the core's end hands the run back to the stage script; the recording, played back from its
// file, runs through the same states frame by frame.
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
#include "harness/QuietReplayRunner.h"
#include "replay/RandomPlayer.h"

namespace BossCRunTest_file {

namespace fs = std::filesystem;

namespace {

constexpr int kAskAt = 150;       // the frame the test asks for the boss
constexpr int kFrameLimit = 4000; // the fight ends long before
constexpr int kAfterTheEnd = 60;  // frames kept after the core's end

constexpr uint32_t kPlayerSeed = 51u;

struct FightTrace {
    std::vector<uint64_t> digests;
    int bossObjects = 0;              // group-7 tasks when the boss stood complete
    std::vector<int32_t> attackModes; // the core's hold and the first free mode, in turn
    int endFrame = 0;                 // the frame gamePhase turned 30
    int stageAfter = 0;               // stage tasks at the last frame
    int32_t phaseAfter = 0;
};

// Open to the player's shots: in play or flashing from a hit, and not yet burning.
bool Hittable(const Boss* b) {
    return b != nullptr && b->hp >= 0.0f && (b->state == Boss::kInPlay || b->state == Boss::kHitFlash);
}

// What the test does to the run before frame `f` (1-based), the same when recording and playing:
// the ship is kept out of harm, the boss is asked for, and the player's damage wears the cannons
// down first; the core is hit only once both are gone.
void Intervene(int f, FightTrace& t) {
    playerHitState = 62;
    if (f == kAskAt) {
        gamePhase = 12;
    }
    if (gamePhase != 13) {
        return;
    }
    t.bossObjects = std::max(t.bossObjects, CountTasksOfGroup(TaskGroup::Boss));
    bool cannonStands = false;
    for (int32_t kind : {BossC::kCannonA, BossC::kCannonB}) {
        Boss* cannon = Boss::FindBossByKind(kind);
        cannonStands = cannonStands || cannon != nullptr;
        if (Hittable(cannon)) {
            DamageBoss(cannon, 8.0f);
        }
    }
    Boss* core = Boss::FindBossByKind(BossC::kCore);
    if (!cannonStands && Hittable(core)) {
        DamageBoss(core, 8.0f);
    }
}

void Observe(int f, FightTrace& t) {
    t.digests.push_back(StateDigest());
    if (const BossC* core = static_cast<const BossC*>(Boss::FindBossByKind(BossC::kCore));
        core != nullptr && core->state != Boss::kHeldBack && core->state != Boss::kEntryGlow) {
        const int32_t m = core->attackMode == BossC::kHeld || core->attackMode == BossC::kHeldOneCannon
                              ? core->attackMode
                              : BossC::kReady;
        if (t.attackModes.empty() || t.attackModes.back() != m) {
            t.attackModes.push_back(m);
        }
    }
    if (t.endFrame == 0 && gamePhase == 30) {
        t.endFrame = f;
    }
    t.stageAfter = CountTasksOfGroup(TaskGroup::Stage);
    t.phaseAfter = gamePhase;
}

FightTrace RecordFight(int32_t difficulty, const std::string& file) {
    FightTrace t;
    QuietReplayRunner quiet(platform::HeadlessPlatform::Backend::Null);
    ReplayRunner& run = quiet.run;
    EXPECT_TRUE(quiet.started);
    run.BeginRecord(13, difficulty, 424242);
    RandomPlayer player(kPlayerSeed);
    for (int f = 1; f <= kFrameLimit; ++f) {
        player.Drive(f, run);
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
    QuietReplayRunner quiet(platform::HeadlessPlatform::Backend::Null);
    ReplayRunner& run = quiet.run;
    EXPECT_TRUE(quiet.started);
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

TEST_P(BossCRunTest, TheFightIsWonAndItsReplayRunsTheSameWay) {
    GameHarness h(HarnessBackend::Null, true);
    if (!fs::exists("DATA/Replay")) {
        GTEST_SKIP() << "no data tool";
    }
    const int32_t d = GetParam();
    const std::string file = h.GameDir() + "/bossc.dat";
    const FightTrace recorded = RecordFight(d, file);
    EXPECT_EQ(recorded.bossObjects, d == 29 ? 13 : 19);
    // Off EASY the attack cycle waits for the first cannon, then the second; on EASY it runs at once.
    const std::vector<int32_t> modes =
        d == 29 ? std::vector<int32_t>{BossC::kReady}
                : std::vector<int32_t>{BossC::kHeld, BossC::kHeldOneCannon, BossC::kReady};
    EXPECT_EQ(recorded.attackModes, modes);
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

} // namespace BossCRunTest_file
