// Stage 4: the boss fight from the first frame, the ground guns with the hidden item, and the lost
// mission.
#include <cstring>
#include <utility>
#include <vector>

#include "StageFixture.h"
#include "core/FadeInOut.h"
#include "core/Random.h"
#include "player/Player.h"
#include "stages/Stage4.h"
#include "text/message.h"

namespace Stage4Test_file {

namespace {

using stagetest::StageTest;
using stagetest::Stand;

// The stage with its construction tail open, so a test can lay out its own cells first.
struct OpenStage4 : Stage4 {
    explicit OpenStage4(int32_t mode) : Stage4(mode) {}
    using Stage4::ConstructTail;
};

class Stage4Run : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        difficulty = 2;
        replayPlayback = -1;
    }
    // The ship, with OPTION locked or not.
    static Player* Ship(bool optionLocked) {
        int32_t loadout[Player::kLoadoutWords] = {};
        loadout[Stage4::kOptionCode] = optionLocked ? 99 : 0;
        return CreateTask<Player>(0.67f, 2, loadout);
    }
    static bool LineShown(const char* text) {
        for (int i = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Message, i); ++i) {
            if (std::strcmp(static_cast<message*>(t)->text, text) == 0) {
                return true;
            }
        }
        return false;
    }
    // A seed whose first draw gives r = rand() % 190 on the wanted side of `count`.
    static uint32_t SeedFor(bool inside, int32_t count) {
        for (uint32_t seed = 1;; ++seed) {
            GameSrand(seed);
            const int32_t r = GameRand() % 190;
            if ((r < count) == inside && (!inside || r == 2)) {
                return seed;
            }
        }
    }
};

TEST_F(Stage4Run, ConstructionWithAndWithoutAFade) {
    // Without a fade the constructor stops before the ship: no guns, still the targets phase.
    Stand(TaskGroup::EnemyL, 0.4f);
    targetsNeeded = 6; // as stage 9 on EASY leaves it
    Stage4* bare = CreateTask<Stage4>(0.2f, 1);
    EXPECT_EQ(bare->state, StageBase::kStatePlay);
    EXPECT_EQ(gamePhase, 2);
    EXPECT_EQ(fake.Count("AddEnemyL"), 0);
    EXPECT_EQ(targetsNeeded, 10); // from the row, whatever the stage before left
    DeleteTask(bare);

    CreateTask<FadeInOut>(0.99f, FadeInOut::kClear);
    Ship(false);
    difficulty = 29;
    targetsNeeded = 6;
    Stage4* s = CreateTask<Stage4>(0.2f, 1);
    EXPECT_EQ(s->state, StageBase::kStateBoss);
    EXPECT_EQ(gamePhase, 11);
    EXPECT_EQ(sceneFrame, 0);
    EXPECT_EQ(targetsNeeded, 7);
    EXPECT_EQ(stageId, 4);
    EXPECT_GT(fake.Count("AddEnemyL"), 0); // the stand-in map has its guns
}

// The guns: r = rand() % 190 drawn once; the r-th cell of value 5 in column order holds the hidden
// item while OPTION is locked, nothing otherwise; beyond the count every cell holds a gun.
TEST_F(Stage4Run, GunPlacementAroundTheDrawnCell) {
    // Five cells of 5, given out of column order; the scan takes them column by column.
    const std::pair<int, int> at[5] = {{2, 0}, {0, 3}, {0, 1}, {1, 2}, {4, 4}}; // (col, row)
    const std::pair<int, int> scanned[5] = {{0, 1}, {0, 3}, {1, 2}, {2, 0}, {4, 4}};
    const struct {
        bool locked, inside;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "locked " << c.locked << " inside " << c.inside);
        ShutdownTaskArena();
        InitTaskArena();
        fake.calls.clear();
        Stand(TaskGroup::EnemyL, 0.4f);
        Ship(c.locked);
        OpenStage4* s = CreateTask<OpenStage4>(0.2f, 1); // no fade: no tail yet
        ASSERT_NE(s, nullptr);
        std::memset(s->cells, 0, sizeof s->cells);
        for (const auto& p : at) {
            s->cells[p.second * Stage4::kCapacity + p.first] = Stage4::kGunCell;
        }
        s->cells[2 * Stage4::kCapacity + 3] = Stage4::kHole;
        s->mapCols = s->mapRows = 6;
        const uint32_t seed = SeedFor(c.inside, 5);
        GameSrand(seed);
        const int32_t r = GameRand() % 190;
        GameSrand(seed);
        objectSerial = 500;
        s->ConstructTail();
        const auto placed = fake.Named("AddEnemyL");
        ASSERT_EQ(placed.size(), c.inside && !c.locked ? 4u : 5u);
        size_t n = 0;
        int32_t serial = 500;
        for (int k = 0; k < 5; ++k) {
            if (k == r && !c.locked) {
                continue;
            }
            const auto& e = placed[n++];
            EXPECT_EQ(e.kind, k == r ? Stage4::kHiddenItemKind : Stage4::kGunKind) << k;
            EXPECT_EQ(e.x, scanned[k].first * 32 + 16.0f);
            EXPECT_EQ(e.y, scanned[k].second * 32 + 16.0f);
            EXPECT_EQ(e.serial, serial++);
            EXPECT_EQ(e.owner, 0);
            EXPECT_EQ(e.mode, 9999); // the parameter
        }
        EXPECT_EQ(objectSerial, serial);
        EXPECT_EQ(gamePhase, 11);
        EXPECT_EQ(s->state, StageBase::kStateBoss);
    }
}

TEST_F(Stage4Run, TheDrawIsMadeWithoutAPool) {
    CreateTask<FadeInOut>(0.99f, FadeInOut::kClear);
    Ship(true);
    GameSrand(8);
    const uint64_t before = GameRandCount();
    CreateTask<Stage4>(0.2f, 1);
    EXPECT_EQ(GameRandCount() - before, 1u);
    EXPECT_EQ(fake.Count("AddEnemyL"), 0);
}

// The boss sequence from the start: boss music at 6, the small warning at 20, the request at 100
// with bossFrame kept, the title at 775; bossFrame is never counted by the stage.
TEST_F(Stage4Run, BossSequenceFrames) {
    CreateTask<FadeInOut>(0.99f, FadeInOut::kClear);
    Ship(false);
    Stage4* s = CreateTask<Stage4>(0.2f, 1);
    bossFrame = 5;
    for (int f = 0; f < 20; ++f) {
        s->Update();
    }
    EXPECT_EQ(FindTaskByGroup(TaskGroup::Warning, 0), nullptr);
    s->Update();
    ASSERT_NE(FindTaskByGroup(TaskGroup::Warning, 0), nullptr);
    EXPECT_EQ(FindTaskByGroup(TaskGroup::Warning, 0)->kind, 999);
    for (int f = 21; f < 100; ++f) {
        s->Update();
    }
    EXPECT_EQ(gamePhase, 11);
    s->Update();
    EXPECT_EQ(gamePhase, 12);
    EXPECT_EQ(bossFrame, 5);
    gamePhase = 13; // the boss's placer
    for (int f = 101; f < 775; ++f) {
        s->Update();
    }
    EXPECT_FALSE(LineShown("STAGE 3-A"));
    s->Update();
    EXPECT_TRUE(LineShown("STAGE 3-A"));
    EXPECT_EQ(bossFrame, 5);
    EXPECT_EQ(s->clearCounter, 776);
}

TEST_F(Stage4Run, BossDownClearsTheEscortsThenTheBoard) {
    CreateTask<FadeInOut>(0.99f, FadeInOut::kClear);
    Ship(false);
    Stand(TaskGroup::EnemyH, 0.675f);
    Stage4* s = CreateTask<Stage4>(0.2f, 1);
    gamePhase = 30;
    s->Update();
    ASSERT_EQ(fake.Count("ClearEnemyH"), 1);
    EXPECT_EQ(fake.Named("ClearEnemyH")[0].mode, 2);
    EXPECT_EQ(gamePhase, 31);
}

// A ship lost in the boss fight.
class Stage4Loss : public Stage4Run {
  protected:
    void SetUp() override {
        Stage4Run::SetUp();
        CreateTask<FadeInOut>(0.99f, FadeInOut::kClear);
        ship = Ship(false);
        Stand(TaskGroup::ControlPlayer, 0.86f);
        Stand(TaskGroup::StageSelect, 0.05f);
        s = CreateTask<Stage4>(0.2f, 1);
        s->clearCounter = 200; // the boss has come
        gamePhase = 13;
    }
    Player* ship = nullptr;
    Stage4* s = nullptr;
};

TEST_F(Stage4Loss, ShipsToSpareEndInMissionFailedAndTheCommit) {
    fake.ships = 3;
    s->Update();
    EXPECT_EQ(fake.Count("LoseShip"), 0); // the ship still flies
    ship->state = PlayerState::Destroyed;
    s->Update();
    ASSERT_EQ(fake.Count("LoseShip"), 1);
    EXPECT_EQ(fake.ships, 2);
    EXPECT_EQ(gamePhase, 1039);
    EXPECT_EQ(s->resultCounter, 1); // the phase chain of the same frame counts the first
    for (int f = 2; f < 50; ++f) {
        s->Update();
    }
    EXPECT_FALSE(LineShown("MISSION FAILED"));
    s->Update();
    EXPECT_TRUE(LineShown("MISSION FAILED"));
    EXPECT_EQ(s->resultCounter, 50);
    for (int f = 51; f < 300; ++f) {
        s->Update();
    }
    EXPECT_EQ(gamePhase, 1039);
    s->Update();
    EXPECT_EQ(gamePhase, 32);
    EXPECT_EQ(fake.Count("LoseShip"), 1); // once
    auto* fade = static_cast<FadeInOut*>(FindTaskByGroup(TaskGroup::FadeInOut, 0));
    fade->state = FadeInOut::kClear; // the start's fade-in has ended
    s->Update();
    EXPECT_EQ(fade->state, FadeInOut::kFadingOut);
    fade->state = FadeInOut::kBlack;
    s->Update();
    EXPECT_EQ(gamePhase, 33);
    EXPECT_EQ(fake.Count("ResetEquipmentOnLoss"), 0);
    s->Update();
    ASSERT_EQ(fake.Count("ResetEquipmentOnLoss"), 1);
    EXPECT_EQ(fake.Named("ResetEquipmentOnLoss")[0].mode, 33); // before the phase moved on
    EXPECT_EQ(gamePhase, 34);
    EXPECT_EQ(fake.Count("Commit"), 0);
    s->Update();
    EXPECT_EQ(fake.Count("Commit"), 1);
    EXPECT_EQ(FindTaskByGroup(TaskGroup::Stage, 0), nullptr);
}

TEST_F(Stage4Loss, TheLastShipLeavesTheStageStandingIn1039) {
    fake.ships = 1;
    ship->state = PlayerState::Destroyed;
    s->Update();
    EXPECT_EQ(fake.ships, 0);
    EXPECT_EQ(gamePhase, 1039);
    for (int f = 0; f < 400; ++f) {
        s->Update();
    }
    EXPECT_EQ(gamePhase, 1039);
    EXPECT_EQ(s->resultCounter, 0);
    EXPECT_FALSE(LineShown("MISSION FAILED"));
    EXPECT_EQ(fake.Count("LoseShip"), 1);
}

// The ship destroyed with no ship left to lose is the player's game over, not the stage's loss: the
// stage neither counts a ship nor fails the mission, and the boss fight's phase stands.
TEST_F(Stage4Loss, WithNoShipLeftTheStageLeavesTheLossAlone) {
    fake.ships = 0;
    ship->state = PlayerState::Destroyed;
    for (int f = 0; f < 400; ++f) {
        s->Update();
    }
    EXPECT_EQ(fake.Count("LoseShip"), 0);
    EXPECT_EQ(fake.ships, 0);
    EXPECT_EQ(gamePhase, 13);
    EXPECT_FALSE(LineShown("MISSION FAILED"));
    EXPECT_EQ(fake.Count("ResetEquipmentOnLoss"), 0);
    EXPECT_EQ(fake.Count("Commit"), 0);
}

TEST_F(Stage4Loss, NothingWhileTheBossIsStillRequested) {
    gamePhase = 12;
    ship->state = PlayerState::Destroyed;
    s->Update();
    s->Update();
    EXPECT_EQ(fake.Count("LoseShip"), 0);
    EXPECT_EQ(gamePhase, 12);
    gamePhase = 13;
    s->Update();
    EXPECT_EQ(fake.Count("LoseShip"), 1);
    EXPECT_EQ(gamePhase, 1039);
}

TEST_F(Stage4Loss, NoControllerNoLoss) {
    DeleteTask(FindTaskByGroup(TaskGroup::ControlPlayer, 0));
    ship->state = PlayerState::Destroyed;
    s->Update();
    EXPECT_EQ(gamePhase, 13);
    EXPECT_EQ(fake.Count("LoseShip"), 0);
}

} // namespace

} // namespace Stage4Test_file
