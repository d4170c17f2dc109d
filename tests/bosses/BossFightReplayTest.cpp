// Each boss fought by a seeded random player that steers and fires: the run is recorded from the
// stage select until the boss has been placed and fought for a few hundred frames, and the saved
// replay, played back, runs through the same state in every frame. The test asks for the boss
// itself, a little into the play (the stages' own roads to their bosses are played elsewhere), at
// the same frame in the recording and in the playback.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "bosses/Boss.h"
#include "bosses/Boss2.h"
#include "bosses/Boss3.h"
#include "bosses/Boss4.h"
#include "bosses/Boss5.h"
#include "bosses/Boss6.h"
#include "bosses/Boss7.h"
#include "bosses/Boss8.h"
#include "bosses/Boss9.h"
#include "bosses/BossA.h"
#include "bosses/BossB.h"
#include "bosses/BossC.h"
#include "core/StateDigest.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "frontend/ReplayRunner.h"
#include "harness/GameHarness.h"
#include "harness/QuietReplayRunner.h"
#include "harness/StageRuns.h"
#include "replay/RandomPlayer.h"

namespace BossFightReplayTest_file {

namespace fs = std::filesystem;

namespace {

struct FightCase {
    int32_t stage;
    int32_t difficulty;
    int32_t seed;
    uint32_t player;
    bool (*fighting)();    // true in a frame that shows the boss in its fight
    int fightFrames = 400; // frames recorded once the boss is placed, the placement's included
};

void PrintTo(const FightCase& c, std::ostream* os) {
    *os << "stage " << c.stage << ", difficulty " << c.difficulty << ", seed " << c.seed << ", player "
        << c.player << ", " << c.fightFrames << " frames of the fight";
}

constexpr int kFrameLimit = 4000; // every boss is placed long before
constexpr int kAskAt = 60;        // the frame at which the test asks for the boss

struct FightTrace {
    std::vector<uint64_t> digests;
    int placedAt = 0;       // the first frame with the boss placed (1-based)
    int fightingFrames = 0; // frames that show the boss in its fight
    int shotFrames = 0;     // frames of the fight with the ship's shots in the air
    int32_t stageOfRun = -1;
};

// What the test does before frame f (0-based), the same when recording and playing back: once the
// play is under way it asks for the boss as a stage does (stage 4 is its boss from the start).
void Intervene(int f) {
    if (f == kAskAt && gamePhase == 2) {
        gamePhase = 12;
    }
}

bool BossPlaced() {
    return gamePhase == 13 && CountTasksOfGroup(TaskGroup::Boss) > 0;
}

int LiveEntries(int32_t group) {
    const TaskEx* pool = FindTaskByGroup(group, 0);
    return pool != nullptr ? pool->LiveEntryCount() : 0;
}

// The core of `kind` past its entrance, in the fight.
template <int32_t kind> bool CoreFighting() {
    const Boss* core = Boss::FindBossByKind(kind);
    return core != nullptr && (core->state == Boss::kInPlay || core->state == Boss::kHitFlash);
}

// The fortress of stage 4 keeps its entrance state the whole fight and comes from afar: its guns,
// once it is near, show it fighting.
bool FortressFiring() {
    return Boss::FindBossByKind(Boss4::kCentre) != nullptr && LiveEntries(TaskGroup::EnemyShot2) > 0;
}

// The recording of a case, saved to `file`; with `inspect` > 0 it stops at that frame, keeps its
// whole state and saves nothing.
FightTrace RecordFight(const FightCase& c, const std::string& file, int inspect = 0,
                       std::vector<StateField>* state = nullptr) {
    FightTrace t;
    QuietReplayRunner quiet(platform::HeadlessPlatform::Backend::Null);
    ReplayRunner& run = quiet.run;
    EXPECT_TRUE(quiet.started);
    run.BeginRecord(c.stage, c.difficulty, c.seed);
    RandomPlayer player(c.player);
    for (int f = 0; f < kFrameLimit; ++f) {
        player.Drive(f, run);
        Intervene(f);
        if (!run.Step() || FindTaskByGroup(TaskGroup::KeyGet, 0) == nullptr) {
            ADD_FAILURE() << "the run ended at frame " << f + 1;
            return t;
        }
        t.digests.push_back(StateDigest());
        if (f == 0) {
            t.stageOfRun = stageId;
        }
        if (f + 1 == inspect && state != nullptr) {
            *state = CollectState();
            return t;
        }
        if (t.placedAt == 0 && BossPlaced()) {
            t.placedAt = f + 1;
        }
        if (t.placedAt != 0) {
            t.fightingFrames += c.fighting() ? 1 : 0;
            t.shotFrames += LiveEntries(TaskGroup::MyShot2) > 0 ? 1 : 0;
            if (f + 2 - t.placedAt >= c.fightFrames) { // the placement frame counts
                break;
            }
        }
    }
    EXPECT_TRUE(run.SaveRecording(file)) << "the recorder must still be there to write the run";
    return t;
}

// The playback of `file`; with `inspect` > 0 it stops at that frame and keeps its whole state.
FightTrace PlayFight(const std::string& file, int inspect = 0, std::vector<StateField>* state = nullptr) {
    FightTrace t;
    QuietReplayRunner quiet(platform::HeadlessPlatform::Backend::Null);
    ReplayRunner& run = quiet.run;
    EXPECT_TRUE(quiet.started);
    std::string error;
    EXPECT_TRUE(run.BeginPlay(file, error)) << error;
    for (int f = 0; f < kFrameLimit; ++f) {
        Intervene(f);
        if (!run.Step()) {
            break;
        }
        t.digests.push_back(StateDigest());
        if (t.placedAt == 0 && BossPlaced()) {
            t.placedAt = f + 1;
        }
        if (f + 1 == inspect && state != nullptr) {
            *state = CollectState();
            break;
        }
    }
    return t;
}

class BossFightReplay : public ::testing::TestWithParam<FightCase> {};

TEST_P(BossFightReplay, ARandomPlayersFightPlaysBackWithTheSameDigestEveryFrame) {
    const FightCase& c = GetParam();
    GameHarness h(HarnessBackend::Null, true);
    if (!fs::exists("DATA/Replay")) {
        GTEST_SKIP() << "no data tool";
    }
    const std::string file = h.GameDir() + "/fight.dat";
    const FightTrace recorded = RecordFight(c, file);
    ASSERT_EQ(recorded.stageOfRun, c.stage);
    ASSERT_GT(recorded.placedAt, 0) << "the boss never came";
    ASSERT_EQ(recorded.digests.size(), static_cast<size_t>(recorded.placedAt + c.fightFrames - 1));
    // A fight: the boss came out of its entrance and the ship fired at it.
    EXPECT_GT(recorded.fightingFrames, 0) << "the boss never came to its fight";
    EXPECT_GT(recorded.shotFrames, 0);

    const FightTrace played = PlayFight(file);
    EXPECT_EQ(played.placedAt, recorded.placedAt);
    if (const size_t f = stageruns::FirstDifferingFrame(recorded.digests, played.digests); f != 0) {
        ASSERT_EQ(played.digests.size(), recorded.digests.size())
            << "the playback must end with the recording";
        // Both runs again up to that frame, to name the field that parts first.
        std::vector<StateField> a, b;
        RecordFight(c, "", static_cast<int>(f), &a);
        PlayFight(file, static_cast<int>(f), &b);
        FAIL() << "frame " << f << " first differs in " << FirstDifference(a, b);
    }
}

std::string FightCaseName(const ::testing::TestParamInfo<FightCase>& info) {
    return "Stage" + std::to_string(info.param.stage) + stageruns::DifficultyWord(info.param.difficulty);
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossFightReplay,
                         ::testing::Values(FightCase{2, 2, 5102, 31, CoreFighting<Boss2::kCore>},
                                           FightCase{3, 29, 5103, 32, CoreFighting<Boss3::kHead>},
                                           FightCase{4, 28, 5104, 33, FortressFiring, 700},
                                           FightCase{6, 2, 5106, 34, CoreFighting<Boss5::kCore>},
                                           FightCase{7, 28, 5107, 39, CoreFighting<Boss6::kCore>},
                                           FightCase{8, 28, 5108, 35, CoreFighting<Boss8::kCore>},
                                           FightCase{9, 2, 5109, 36, CoreFighting<Boss9::kCore>},
                                           FightCase{10, 29, 5110, 40, CoreFighting<Boss7::kCore>},
                                           FightCase{11, 29, 5111, 37, CoreFighting<BossB::kCore>},
                                           FightCase{12, 2, 5112, 41, CoreFighting<BossA::kCore>},
                                           FightCase{13, 2, 5113, 38, CoreFighting<BossC::kCore>}),
                         FightCaseName);

} // namespace

} // namespace BossFightReplayTest_file
