// The ship's damage gate, the shield that absorbs and breaks, the break-up once it is down, the
// gauge refills and the harmful map cells.
#include <gtest/gtest.h>

#include <vector>

#include "core/Random.h"
#include "effects/Explosion.h"
#include "hud/Score.h"
#include "player/Shield.h"
#include "player/ShipLifeFixture.h"
#include "stages/StageBase.h"

namespace PlayerDamageTest_file {

namespace {

using shiplife::ShipLifeTest;

// Adds nothing to ShipLifeTest; each test builds its own tasks and sets its globals.
class PlayerDamageTest : public ShipLifeTest {};

TEST_F(PlayerDamageTest, TheGateDecidesWhichHitsCount) {
    // One row per hit: ship state, dock state, game phase, hit state, the per-frame flag, and the
    // hit's kind and damage, then the expected results. The shield starts at 64, so an absorbed 10
    // leaves 54, a 63 leaves 1.0, and a 64 breaks it to 0.1 with state 47.
    struct Case {
        const char* name;
        int32_t state, dock, phase, hitState, hitThisFrame, kind;
        float damage;
        // what follows
        int32_t stateAfter;
        float shieldAfter;
        // The Score's damageTaken after the hit: 0.25 for kinds 0, 7 and 99, 1.0 for kind 1, and
        // nothing for kind 2 in these rows.
        float tally;
        // Sound ids in play order; empty when the hit is ignored or silent.
        std::vector<int> sounds;
    } cases[] = {
        {"light hit absorbed", 2, 2, 2, 2, -1, 0, 10.0f, 2, 54.0f, 0.25f, {62}},
        {"heavy hit absorbed", 2, 2, 2, 2, -1, 1, 10.0f, 2, 54.0f, 1.0f, {41}},
        {"enemy family: no tally", 2, 2, 2, 2, -1, 2, 10.0f, 2, 54.0f, 0.0f, {87}},
        {"mother-ship kind in flight: silent", 2, 2, 2, 2, -1, 99, 10.0f, 2, 54.0f, 0.25f, {}},
        {"unknown kind counts as light, silent", 2, 2, 2, 2, -1, 7, 10.0f, 2, 54.0f, 0.25f, {}},
        {"replay hit state acts as 2", 2, 2, 2, 9998, -1, 0, 10.0f, 2, 54.0f, 0.25f, {62}},
        {"docked at stage start", 4, 2, 2, 2, -1, 0, 99999.0f, 4, 64.0f, 0.0f, {}},
        {"destroyed", 45, 2, 2, 2, -1, 0, 99999.0f, 45, 64.0f, 0.0f, {}},
        {"blinking", 46, 2, 2, 2, -1, 0, 99999.0f, 46, 64.0f, 0.0f, {}},
        {"launching", 48, 2, 2, 2, -1, 0, 99999.0f, 48, 64.0f, 0.0f, {}},
        {"protected", 47, 2, 2, 2, -1, 0, 99989.0f, 47, 64.0f, 0.0f, {}},
        {"protected, 99990 goes through the shield", 47, 2, 2, 2, -1, 0, 99990.0f, 47, 0.1f, 0.25f, {41, 44}},
        {"protected, over 99990 destroys", 47, 2, 2, 2, -1, 1, 99999.0f, 45, 64.0f, 1.0f, {21}},
        {"docked, light hit", 2, 80, 2, 2, -1, 0, 10.0f, 2, 64.0f, 0.0f, {}},
        {"docked, the mother ship's end", 2, 80, 2, 2, -1, 99, 99999.0f, 45, 64.0f, 0.25f, {21}},
        {"phase 9", 2, 2, 9, 2, -1, 1, 99999.0f, 2, 64.0f, 0.0f, {}},
        {"phase 11", 2, 2, 11, 2, -1, 1, 99999.0f, 2, 64.0f, 0.0f, {}},
        {"hit state 62", 2, 2, 2, 62, -1, 1, 99999.0f, 2, 64.0f, 0.0f, {}},
        {"no damage", 2, 2, 2, 2, -1, 0, 0.0f, 2, 64.0f, 0.0f, {}},
        {"already hit this frame", 2, 2, 2, 2, 1, 0, 10.0f, 2, 64.0f, 0.0f, {}},
        {"a hit leaving 1.0 is absorbed", 2, 2, 2, 2, -1, 0, 63.0f, 2, 1.0f, 0.25f, {62}},
        {"a hit equal to the shield breaks it", 2, 2, 2, 2, -1, 0, 64.0f, 47, 0.1f, 0.25f, {41, 44}},
    };
    // Each row starts clean: KillOtherTasks keeps only a bare new task and the audio log is
    // cleared. A Score and a side-panel Shield are made before the ship, so the tally has a Score
    // to land in.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        h.Audio().ClearCalls();
        auto* score = CreateTask<Score>(0.995f, Score::kModeRun, 0);
        CreateTask<Shield>(0.9f, Shield::kSidePanel, 0);
        Player* p = Ship();
        p->state = c.state;
        p->hitThisFrame = c.hitThisFrame;
        playerDockState = c.dock;
        gamePhase = c.phase;
        playerHitState = c.hitState;
        p->TakeDamage(c.kind, c.damage);
        EXPECT_EQ(p->state, c.stateAfter);
        EXPECT_FLOAT_EQ(p->shield, c.shieldAfter);
        EXPECT_FLOAT_EQ(score->damageTaken, c.tally);
        EXPECT_EQ(Sounds(), c.sounds);
    }
}

TEST_F(PlayerDamageTest, AnAbsorbedHitProtectsAndBlocksTheRestOfTheFrame) {
    Player* p = Ship();
    // A non-zero protect timer shows that the absorbed hit resets it to 0 while switching
    // protection on.
    p->protectTimer = 17;
    p->TakeDamage(0, 10.0f);
    EXPECT_EQ(p->hitThisFrame, 1);
    EXPECT_EQ(p->protectActive, 1);
    EXPECT_EQ(p->protectTimer, 0);
    EXPECT_EQ(p->shieldWorking, 1);
    p->TakeDamage(0, 10.0f); // a second bullet in the same frame
    EXPECT_FLOAT_EQ(p->shield, 54.0f);
}

TEST_F(PlayerDamageTest, TheBrokenShieldTakesTheSystemDownWithItsBanner) {
    auto* gauge = CreateTask<Shield>(0.9f, Shield::kSidePanel, 0);
    Player* p = Ship();
    // A shield of 5 cannot absorb a kind-1 hit of 20, so the shield breaks but the ship is not
    // destroyed.
    p->shield = 5.0f;
    p->TakeDamage(1, 20.0f);
    EXPECT_EQ(p->state, PlayerState::ShieldDown);
    EXPECT_EQ(p->shieldWorking, -1);
    EXPECT_FLOAT_EQ(p->shield, 0.1f);
    EXPECT_EQ(p->protectActive, 1);
    EXPECT_EQ(p->hitThisFrame, -1) << "the protected state blocks the next hit, not the frame flag";
    // The side-panel gauge goes to -1 along with the ship's shieldWorking.
    EXPECT_EQ(gauge->state, -1);
    EXPECT_EQ(Texts(), std::vector<std::string>{"SHIELD SYSTEM DOWN"});
    const auto* banner = static_cast<const message*>(FindTaskByGroup(TaskGroup::Message, 0));
    EXPECT_EQ(banner->kind, 5);
    EXPECT_EQ(banner->priority, 0.99f);
    EXPECT_EQ(Sounds(), (std::vector<int>{41, 44}));
    p->TakeDamage(1, 20.0f); // a second bullet in the same frame: the ship is protected now
    EXPECT_EQ(p->state, PlayerState::ShieldDown);
}

// The reference generator: the same sequence as the game's, from a given state.
struct Reference {
    // Unsigned, so the multiply-add wraps modulo 2^32 as the sequence needs.
    uint32_t state;
    // One linear congruential step that returns bits 16 to 30 of the new state. From state 1 the
    // state becomes 2745024 and the result is 41.
    int32_t Next() {
        state = state * 214013u + 2531011u;
        return static_cast<int32_t>((state >> 16) & 0x7fff);
    }
};

TEST_F(PlayerDamageTest, AHitWhileTheShieldIsDownBreaksTheShipUpInTheDrawnOrder) {
    // Draws an explosion's construction makes of its own.
    const uint64_t before = GameRandCount();
    // Making and deleting one explosion measures how many draws its construction takes. The
    // reference can then skip that many per explosion without a hard-coded count.
    DeleteTask(CreateTask<Explosion>(0.5f, 3, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f));
    const int ownDraws = static_cast<int>(GameRandCount() - before);
    // Several seeds exercise the piece count drawn first, which is taken modulo 5 and so lies in
    // 0..4.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        h.Audio().ClearCalls();
        Player* p = Ship();
        p->shieldWorking = -1;
        // Seeding after Ship() keeps the ship's own construction out of the traced draws. The
        // reference copies the generator's state rather than the seed.
        GameSrand(seed);
        Reference ref{GameRandState()};
        // With shieldWorking at -1, even a hit of 1.0 breaks the ship up.
        p->TakeDamage(0, 1.0f);

        struct Piece {
            float s, vx, vy;
        };
        std::vector<Piece> expected;
        // For each piece the order is scale, then y speed, then x speed, each piece followed by
        // the explosion's own draws. Scale lies in 0.5..0.79 and each speed in -4.0..3.9 in steps
        // of 0.1.
        const int32_t pieces = ref.Next() % 5;
        for (int32_t i = 0; i < pieces; ++i) {
            const float s = static_cast<float>(ref.Next() % 30) / 100.0f + 0.5f;
            const float vy = static_cast<float>(ref.Next() % 80) / 10.0f - 4.0f;
            const float vx = static_cast<float>(ref.Next() % 80) / 10.0f - 4.0f;
            expected.push_back({s, vx, vy});
            for (int k = 0; k < ownDraws; ++k) {
                ref.Next();
            }
        }
        for (int k = 0; k < ownDraws; ++k) {
            ref.Next(); // the final blast
        }
        EXPECT_EQ(GameRandState(), ref.state) << "no draw more, none less";
        ASSERT_EQ(CountTasksOfGroup(TaskGroup::Explosion), pieces + 1);
        for (int32_t i = 0; i < pieces; ++i) {
            // Pieces are found in creation order, each of kind 3 at the ship's priority plus
            // 0.001. The last explosion is the kind 0 blast at scale 1.5 with no velocity.
            const auto* e = static_cast<const Explosion*>(FindTaskByGroup(TaskGroup::Explosion, i));
            EXPECT_EQ(e->kind, 3);
            EXPECT_EQ(e->scaleX, expected[i].s);
            EXPECT_EQ(e->scaleY, expected[i].s);
            EXPECT_EQ(e->velocityX, expected[i].vx);
            EXPECT_EQ(e->velocityY, expected[i].vy);
            EXPECT_EQ(e->priority, p->priority + 0.001f);
        }
        const auto* blast = static_cast<const Explosion*>(FindTaskByGroup(TaskGroup::Explosion, pieces));
        EXPECT_EQ(blast->kind, 0);
        EXPECT_EQ(blast->scaleX, 1.5f);
        EXPECT_EQ(blast->velocityX, 0.0f);
        EXPECT_EQ(p->state, PlayerState::Destroyed);
        EXPECT_EQ(Sounds(), std::vector<int>{21});
    }
}

TEST_F(PlayerDamageTest, TheShipsShotsGoOffWithIt) {
    // A task in the MyShot2 group gives the ship live shots to set off.
    TaskEx* shots = CreateTask<TaskEx>(0.68f);
    shots->groupId = TaskGroup::MyShot2;
    Player* p = Ship();
    p->TakeDamage(0, 10.0f);
    EXPECT_EQ(partners.Count("ExplodeAllShots"), 0) << "absorbed";
    // Clearing the frame flag lets the second hit through. Otherwise the absorbed hit would block
    // it as already hit this frame.
    p->hitThisFrame = -1;
    p->TakeDamage(1, 99999.0f);
    EXPECT_EQ(partners.Count("ExplodeAllShots"), 1);
}

TEST_F(PlayerDamageTest, RefillsFillEachGaugeUpToItsTop) {
    // Each row sets the three gauges and shieldWorking, calls RefillGauge once, then checks the
    // answer, the gauges, the side-panel state, the chime timer, and any sound and banner.
    struct Case {
        const char* name;
        int32_t gauge, amount;
        float hp, shield, energy;
        int32_t working;
        // 0 for a full gauge and 1 otherwise, including gauge 7, which changes nothing.
        int32_t answer;
        // Tops seen here: gauge 0 (hp) stops at 255.9, so 254 + 4 gives 255.9. Gauge 1 (shield)
        // tops at 64, and gauge 2 (energy) at 256, so 250 + 8 is capped.
        float hpAfter, shieldAfter, energyAfter;
        int32_t workingAfter;
        std::vector<int> sounds;
        std::vector<std::string> banners;
    } cases[] = {
        {"bomb gauge full", 0, 4, 256.0f, 64.0f, 256.0f, 1, 0, 256.0f, 64.0f, 256.0f, 1, {}, {}},
        {"bomb gauge", 0, 4, 10.0f, 64.0f, 256.0f, 1, 1, 14.0f, 64.0f, 256.0f, 1, {}, {}},
        {"bomb gauge stops short of the top",
         0,
         4,
         254.0f,
         64.0f,
         256.0f,
         1,
         1,
         255.9f,
         64.0f,
         256.0f,
         1,
         {},
         {}},
        {"shield full: nothing shown", 1, 4, 10.0f, 64.0f, 256.0f, 1, 0, 10.0f, 64.0f, 256.0f, 1, {}, {}},
        {"shield", 1, 2, 10.0f, 30.0f, 256.0f, 1, 1, 10.0f, 32.0f, 256.0f, 1, {}, {}},
        {"working shield reaching the top: no banner",
         1,
         4,
         10.0f,
         62.0f,
         256.0f,
         1,
         1,
         10.0f,
         64.0f,
         256.0f,
         1,
         {},
         {}},
        {"down shield not yet full", 1, 4, 10.0f, 20.0f, 256.0f, -1, 1, 10.0f, 24.0f, 256.0f, -1, {}, {}},
        {"down shield reaching the top",
         1,
         4,
         10.0f,
         62.0f,
         256.0f,
         -1,
         1,
         10.0f,
         64.0f,
         256.0f,
         1,
         {38},
         {"SHIELD RECOVERY"}},
        {"energy full", 2, 8, 10.0f, 64.0f, 256.0f, 1, 0, 10.0f, 64.0f, 256.0f, 1, {}, {}},
        {"energy capped", 2, 8, 10.0f, 64.0f, 250.0f, 1, 1, 10.0f, 64.0f, 256.0f, 1, {}, {}},
        {"no such gauge", 7, 8, 10.0f, 20.0f, 20.0f, 1, 1, 10.0f, 20.0f, 20.0f, 1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        h.Audio().ClearCalls();
        auto* gauge = CreateTask<Shield>(0.9f, Shield::kSidePanel, 0);
        // The gauge's state starts equal to shieldWorking, so its value after the call shows
        // whether RefillGauge updated the panel along with the ship.
        gauge->state = c.working;
        Player* p = Ship();
        p->hp = c.hp;
        p->shield = c.shield;
        p->energy = c.energy;
        p->shieldWorking = c.working;
        // Starting the chime timer at -1 makes the 30 set with a recovery banner visible. Only the
        // down shield that reaches 64 sets it, switching the shield back on with sound 38.
        p->chimeTimer = -1;
        EXPECT_EQ(p->RefillGauge(c.gauge, c.amount), c.answer);
        EXPECT_FLOAT_EQ(p->hp, c.hpAfter);
        EXPECT_FLOAT_EQ(p->shield, c.shieldAfter);
        EXPECT_FLOAT_EQ(p->energy, c.energyAfter);
        EXPECT_EQ(p->shieldWorking, c.workingAfter);
        EXPECT_EQ(gauge->state, c.workingAfter);
        EXPECT_EQ(p->chimeTimer, c.banners.empty() ? -1 : 30);
        EXPECT_EQ(Sounds(), c.sounds);
        EXPECT_EQ(Texts(), c.banners);
    }
}

// A stage whose every cell holds one value.
class OneCellStage : public StageBase {
  public:
    explicit OneCellStage(int32_t c) : cell(c) {}
    void ResetScrollWindow() override {}
    // Records the queried point, so the test can check that HitTestTerrain asked about the given
    // coordinates, and returns the one cell.
    int32_t TileAt(float x, float y) override {
        lastX = x;
        lastY = y;
        return cell;
    }
    int32_t cell;
    float lastX = 0.0f, lastY = 0.0f;
};

TEST_F(PlayerDamageTest, HarmfulCellsHurtOnTheirStagesOnly) {
    struct Case {
        // Rows pair a stage and a cell with the ship state and hit state, and give the state and
        // shield after one terrain test. A fatal cell gives 45 with the shield untouched, stage
        // 10's cell 32 burns 10 off 64, and stage 11's cell 125 breaks the shield.
        const char* name;
        int32_t stage, cell, shipState, hitState;
        int32_t stateAfter;
        float shieldAfter;
    } cases[] = {
        {"stage 7 cell 7 destroys", 7, 7, 2, 2, 45, 64.0f},
        {"stage 7 other cells are safe", 7, 32, 2, 2, 2, 64.0f},
        {"stage 10 cell 32 burns 10", 10, 32, 2, 2, 2, 54.0f},
        {"stage 11 cell 125 takes 128", 11, 125, 2, 2, 47, 0.1f},
        {"stage 13 cell 7 destroys", 13, 7, 2, 2, 45, 64.0f},
        {"stage 0 has no harmful cells", 0, 7, 2, 2, 2, 64.0f},
        {"protected ships are safe", 7, 7, 47, 2, 47, 64.0f},
        {"hit state 62 is safe", 10, 32, 2, 62, 2, 64.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        stageId = c.stage;
        playerHitState = c.hitState;
        auto* stage = CreateTask<OneCellStage>(0.2f, c.cell);
        Player* p = Ship();
        p->state = c.shipState;
        // HitTestTerrain answers 1 in every row; any harm shows only in the state and shield.
        EXPECT_EQ(p->HitTestTerrain(123.0f, 456.0f), 1);
        EXPECT_EQ(p->state, c.stateAfter);
        EXPECT_FLOAT_EQ(p->shield, c.shieldAfter);
        // Stage 0 rows don't check that TileAt saw the point.
        if (c.stage != 0) {
            EXPECT_EQ(stage->lastX, 123.0f);
            EXPECT_EQ(stage->lastY, 456.0f);
        }
    }
}

TEST_F(PlayerDamageTest, TerrainWithoutAStageDoesNothing) {
    // Stage 7 is set but no stage task is made: the terrain test answers 1 and leaves the ship
    // flying.
    stageId = 7;
    Player* p = Ship();
    EXPECT_EQ(p->HitTestTerrain(0.0f, 0.0f), 1);
    EXPECT_EQ(p->state, PlayerState::Flying);
}

} // namespace

} // namespace PlayerDamageTest_file
