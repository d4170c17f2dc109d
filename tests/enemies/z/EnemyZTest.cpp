/*
 * Checks the EnemyZ pool, first as plain storage and then through whole frames. The storage tests
 * cover the reset values, how RemoveEntry lowers the used count, FindKind, StepAnimation, the
 * accessors and out-of-range indices. The frame fixture sets the camera, world size, difficulty
 * and run state, and routes partner calls to an ObjectCounter. Those tests cover Update's freeing,
 * wrapping, blinking and projection, then AddEntry's rewards and slot reuse, contact with the
 * player, destruction and the draw's culling. Removal and freeing take two steps: RemoveEntry
 * marks an entry 99999, and the next running Update turns it back to 9999, the free kind.
 */
#include "enemies/z/EnemyZ.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Explosion.h"
#include "enemies/l/EnemyL.h"
#include "enemies/pool/EnemyPartners.h"
#include "enemies/pool/EnemyPoolFixture.h"
#include "enemies/x/EnemyX.h"
#include "harness/DigestCoverage.h"
#include "hud/Score.h"
#include "player/Player.h"
#include "shots/EnemyShot2.h"

namespace EnemyZTest_file {

namespace {

// Every test gets fresh globals and a fresh task arena, with the pool created in it.
class EnemyZTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitGameGlobals();
        InitTaskArena();
        pool = CreateTask<EnemyZ>(0.41f);
        ASSERT_NE(pool, nullptr);
    }
    void TearDown() override { ShutdownTaskArena(); }
    // Writes the kinds into the first entries and sets counter to how many there are.
    void Use(std::vector<int32_t> kinds) {
        for (size_t i = 0; i < kinds.size(); ++i) {
            pool->e.kind[i] = kinds[i];
        }
        pool->counter = static_cast<int32_t>(kinds.size());
    }
    EnemyZ* pool = nullptr;
};

// Entries 0, 250 and 499 are sampled: free kind 9999, owner -2, scale 0.75, half width 16, alpha
// 255, subState -1.
TEST_F(EnemyZTest, StartsWithEveryEntryFreeAtItsResetValues) {
    EXPECT_EQ(pool->groupId, 6);
    EXPECT_EQ(pool->usedCount(), 0);
    for (int i : {0, 250, 499}) {
        EXPECT_EQ(pool->e.kind[i], 9999);
        EXPECT_EQ(pool->e.ownerId[i], -2);
        EXPECT_EQ(pool->e.scaleX[i], 0.75f);
        EXPECT_EQ(pool->e.hitHalfW[i], 16.0f);
        EXPECT_EQ(pool->e.alpha[i], 255);
        EXPECT_EQ(pool->e.subState[i], -1);
    }
}

// Removal writes kind 99999 and owner -1. The used count drops only when the top entry goes. It
// falls past free (9999) entries and stops at one marked 99999. A lone entry leaves the count at
// 1.
TEST_F(EnemyZTest, RemovingLowersUsedCountPastFreeEntriesOnly) {
    struct Case {
        std::vector<int32_t> kinds;
        int32_t remove;
        int32_t usedAfter;
    } cases[] = {
        {{700}, 0, 1},                   // the only entry: usedCount stays 1
        {{700, 9999, 9999, 701}, 3, 1},  // drops past the free entries
        {{700, 99999, 9999, 701}, 3, 2}, // a removed entry below stops the lowering
        {{700, 701, 702}, 1, 3},         // not the top entry: usedCount unchanged
        {{700, 701}, -1, 2},             // a negative index changes nothing
    };
    for (const Case& c : cases) {
        pool->ResetPool();
        Use(c.kinds);
        pool->RemoveEntry(EntryIndex(c.remove));
        EXPECT_EQ(pool->usedCount(), c.usedAfter) << "remove " << c.remove;
        if (c.remove >= 0) {
            EXPECT_EQ(pool->e.kind[c.remove], 99999);
            EXPECT_EQ(pool->e.ownerId[c.remove], -1);
        }
    }
}

// The answer is the first matching index below the used count, with 0 meaning no match.
TEST_F(EnemyZTest, FindKindAnswersZeroWhenThereIsNone) {
    Use({700, 3020, 3020});
    EXPECT_EQ(pool->FindKind(3020), 1);
    EXPECT_EQ(pool->FindKind(660), 0);
    pool->e.kind[3] = 660; // beyond usedCount: not seen
    EXPECT_EQ(pool->FindKind(660), 0);
}

// The frame climbs to the last frame of base's block of eight and returns to base. That is 7 for
// base 3 and 15 for base 8, so base 3 cycles through only five frames.
TEST_F(EnemyZTest, AnimationCyclesWithinItsEightFrames) {
    struct Case {
        int32_t base;
        std::vector<int32_t> frames;
    } cases[] = {{3, {3, 4, 5, 6, 7, 3, 4}}, {8, {8, 9, 10, 11, 12, 13, 14, 15, 8}}};
    for (const Case& c : cases) {
        pool->e.baseFrame[0] = c.base;
        pool->e.frame[0] = c.base;
        pool->e.animTick[0] = 0;
        std::vector<int32_t> seen{pool->e.frame[0]};
        while (seen.size() < c.frames.size()) {
            for (int k = 0; k < 3; ++k) { // hold 2: each frame is held for three steps
                pool->StepAnimation(EntryIndex(0), 2);
            }
            seen.push_back(pool->e.frame[0]);
        }
        EXPECT_EQ(seen, c.frames);
    }
}

// The info takes kind, worldX and scaleX (as scale). Parameter 5 reads alpha and parameter 4 reads
// kind.
TEST_F(EnemyZTest, EntryInfoAndParamsReadTheEntry) {
    pool->e.kind[4] = 3020;
    pool->e.worldX[4] = 100.0f;
    pool->e.scaleX[4] = 1.5f;
    pool->e.alpha[4] = 128;
    EntryInfo info{};
    pool->GetEntryInfo(&info, EntryIndex(4));
    EXPECT_EQ(info.kind, 3020);
    EXPECT_EQ(info.worldX, 100.0f);
    EXPECT_EQ(info.scale, 1.5f);
    // A null info is passed and the call returns without effect.
    pool->GetEntryInfo(nullptr, EntryIndex(4));
    EXPECT_EQ(pool->GetParam(EntryIndex(4), 5), 128);
    EXPECT_EQ(pool->GetParam(EntryIndex(4), 4), 3020);
}

// Is on screen only when spriteX lies strictly inside the margin. With margin 10 the x of -10 is
// off (-1), and with 10.5 it is on (1).
TEST_F(EnemyZTest, OnScreenTestIsStrict) {
    pool->e.spriteX[0] = -10.0f;
    pool->e.spriteY[0] = 100.0f;
    EXPECT_EQ(pool->IsOnScreen(EntryIndex(0), 10.0f), -1);
    EXPECT_EQ(pool->IsOnScreen(EntryIndex(0), 10.5f), 1);
}

TEST_F(EnemyZTest, DigestCoversEveryField) {
    ExpectDigestCoversFields(*pool);
    EnemyX* parts = CreateTask<EnemyX>(0.67f);
    ASSERT_NE(parts, nullptr);
    ExpectDigestCoversFields(*parts);
}

// Indices outside the 500 entries are ignored: removal leaves the count, GetParam gives 0 and
// IsOnScreen gives -1.
TEST_F(EnemyZTest, OutsideIndicesAnswerNothing) {
    Use({700, 701});
    pool->RemoveEntry(EntryIndex(500));
    EXPECT_EQ(pool->usedCount(), 2);
    EXPECT_EQ(pool->GetParam(EntryIndex(-3), 5), 0);
    EXPECT_EQ(pool->IsOnScreen(EntryIndex(500), 10.0f), -1);
    EntryInfo info{};
    pool->GetEntryInfo(&info, EntryIndex(-1));
    // The info keeps kind 9999 after the call with index -1.
    EXPECT_EQ(info.kind, 9999);
    EXPECT_EQ(pool->LiveEntryCount(), 2);
}

// --- the frame, creation, contact and destruction ---

int objectsMade = 0;

// The recorder of the pool tests, counting the objects made too.
class ObjectCounter : public enemy_test::RecordingEnemyPartners {
  public:
    // Counts each object made and reports success, so base kinds get their object without a real
    // EnemyM.
    bool AddEnemyM(float, int32_t, float, float, float, int32_t, int32_t, float, int32_t) override {
        objectsMade += 1;
        return true;
    }
};


// Runs the pool with the camera at (5000, 5000) in an 8192 world, so half a world is 4096. Partner
// calls go to partners until TearDown clears the override before the arena shuts down.
class EnemyZFrameTest : public EnemyZTest {
  protected:
    void SetUp() override {
        EnemyZTest::SetUp();
        runState = 2;
        stageId = 13;
        cameraX = cameraY = 5000.0f;
        worldWidth = worldHeight = 8192.0f;
        viewAngle = 0.0f;
        sceneFrame = 1000;
        difficulty = 29;
        objectSerial = 10000;
        enemy_test::Calls().clear();
        objectsMade = 0;
        EnemyPartners::SetOverride(&partners);
    }
    void TearDown() override {
        EnemyPartners::SetOverride(nullptr);
        EnemyZTest::TearDown();
    }
    ObjectCounter partners;
    // An entry of a kind without rules of its own, at (dx, dy) from the camera.
    int32_t Put(float dx, float dy, int32_t kind = 42) {
        return pool->AddEntry(kind, cameraX + dx, cameraY + dy, 0.0f, 0, 0, 0);
    }
    // A live ship at a screen point, with a 4 px half box and a working 100-point shield. It also
    // sets the global hit, dock and phase states to 2.
    Player* Ship(float x, float y) {
        const int32_t loadout[20] = {};
        Player* ship = CreateTask<Player>(0.3f, 0, loadout);
        ship->state = 2;
        ship->screenX = x;
        ship->screenY = y;
        ship->hitHalfW = ship->hitHalfH = 4.0f;
        ship->shieldWorking = 1;
        ship->shield = 100.0f;
        ship->hitThisFrame = 0;
        playerHitState = 2;
        playerDockState = 2;
        gamePhase = 2;
        return ship;
    }
};

// In the case table, each case resets the pool and runs one update between arrange and check.
TEST_F(EnemyZFrameTest, TheFrameFreesLateWrapsInclusivelyAndDrawsTheBlinkFirst) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> check;
    };
    const float half = 4096.0f;
    const Case cases[] = {
        {"a paused frame frees and moves nothing",
         [&] {
             Put(100.0f, 0.0f);
             pool->RemoveEntry(EntryIndex(0));
             // Half a world plus 10 off, which a running frame would wrap.
             pool->e.worldX[0] = cameraX + half + 10.0f;
             runState = 59;
         },
         [&] {
             EXPECT_EQ(pool->e.kind[0], 99999);
             EXPECT_EQ(pool->e.worldX[0], cameraX + half + 10.0f);
         }},
        {"a removed entry is free at the next update; the sweep keeps usedCount",
         [&] {
             Put(0.0f, 0.0f);
             Put(0.0f, 0.0f);
             pool->RemoveEntry(EntryIndex(0));
             EXPECT_EQ(Put(0.0f, 0.0f), 2) << "not handed out again in its frame";
         },
         [&] {
             EXPECT_EQ(pool->e.kind[0], 9999);
             EXPECT_EQ(pool->usedCount(), 3);
         }},
        {"half a world off moves, a sub-box there stays",
         [&] {
             Put(0.0f, 0.0f);
             // Exactly half a world off, so the wrap includes its bound and the entry moves to
             // camera minus 4096.
             pool->e.worldX[0] = cameraX + half;
             pool->e.subBoxCount[0] = 2;
             pool->e.subWorldX[0][1] = cameraX + half;
             pool->e.subWorldY[0][1] = cameraY;
         },
         [&] {
             EXPECT_EQ(pool->e.worldX[0], cameraX - half);
             EXPECT_EQ(pool->e.subWorldX[0][1], cameraX + half);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pool->ResetPool();
        runState = 2;
        c.arrange();
        pool->Update();
        c.check();
    }

    // The blink: one draw for an entry with no locks left, none for a wreck, before the wrap.
    pool->ResetPool();
    runState = 2;
    const int32_t a = Put(0.0f, 0.0f);
    const int32_t b = Put(10.0f, 0.0f);
    // Both entries have no locks left. Entry b is also a wreck (state 63).
    pool->e.lockCount[a] = -1;
    pool->e.lockCount[b] = -1;
    pool->e.state[b] = 63;
    // The next two random values, used to predict how many the update draws.
    const std::vector<int32_t> d = Draws(3, 2);
    pool->Update();
    EXPECT_EQ(pool->e.lockBlink[a], d[0] % 2);
    // Only a's blink took a draw, so the generator's next value is the second one.
    EXPECT_EQ(GameRand(), d[1]);
}

// With view angle 0.3 the anchor is the camera less the offset of length about 111.8, turned to
// about 0.7636 radians. The screen values are the screen centre plus the camera, less that anchor.
TEST_F(EnemyZFrameTest, TheUpdateKeepsTheViewPointAndProjectsThroughIt) {
    viewAngle = 0.3f;
    const int32_t i = Put(100.0f, 50.0f);
    pool->Update();
    const float d = std::sqrt(100.0f * 100.0f + 50.0f * 50.0f);
    const float a = std::atan2(50.0f, 100.0f) + 0.3f;
    EXPECT_FLOAT_EQ(pool->e.anchorDX[i], cameraX - std::cos(a) * d);
    EXPECT_FLOAT_EQ(pool->e.anchorDY[i], cameraY - std::sin(a) * d);
    EXPECT_EQ(pool->e.boxX[i], (400.0f + cameraX) - pool->e.anchorDX[i]);
    EXPECT_EQ(pool->e.spriteY[i], (512.0f + cameraY) - pool->e.anchorDY[i]);
    EXPECT_EQ(pool->e.subScreenX[i][0], pool->e.boxX[i]) << "a single box is the entry itself";
}

// With one slot left, the base kind 700 takes it and still makes its object. Its companions find
// no room. After that the pool answers -1.
TEST_F(EnemyZFrameTest, ABaseIntoTheLastEntryDropsItsCompanionsButGetsItsObject) {
    for (int32_t i = 0; i < EnemyZ::kEntries - 1; ++i) {
        pool->e.kind[i] = 42;
    }
    pool->counter = EnemyZ::kEntries - 1;
    EXPECT_EQ(pool->AddEntry(700, cameraX, cameraY, 0.0f, objectSerial, 63, 9999), EnemyZ::kEntries - 1);
    EXPECT_EQ(pool->usedCount(), EnemyZ::kEntries);
    EXPECT_EQ(objectsMade, 1);
    EXPECT_EQ(pool->AddEntry(42, cameraX, cameraY, 0.0f, 0, 0, 0), -1) << "full: nothing written";
}

// The new reward is the slot's previous score value times a difficulty factor. From 150 it gives
// 180 at difficulty 2, 225 at 28 and 150 at 29.
TEST_F(EnemyZFrameTest, RewardsScaleByDifficultyFromWhatTheSlotHeld) {
    struct Case {
        int32_t difficulty, want;
    } cases[] = {{2, 180}, {28, 225}, {29, 150}};
    for (const Case& c : cases) {
        pool->ResetPool();
        difficulty = c.difficulty;
        pool->e.scoreValue[0] = 150; // left by the slot's last occupant
        Put(0.0f, 0.0f);
        EXPECT_EQ(pool->e.scoreValue[0], c.want) << "difficulty " << c.difficulty;
    }
}

// After the freeing update, slot 0 is handed out again. Fields the creation skips keep their old
// values, while sub-box count, scale, state and shadow mode get their defaults.
TEST_F(EnemyZFrameTest, AReusedSlotKeepsWhatTheCreationDoesNotWrite) {
    Put(0.0f, 0.0f);
    pool->e.drawLayer[0] = 3;
    pool->e.speed[0] = 7.0f;
    pool->e.hp[0] = 50.0f;
    pool->e.velX[0] = 9.0f;
    pool->e.textureSlot[0] = 17;
    pool->e.subBoxCount[0] = 3;
    pool->e.subWorldX[0][2] = 123.0f;
    pool->e.scaleX[0] = 2.0f;
    pool->e.state[0] = 63;
    pool->RemoveEntry(EntryIndex(0));
    pool->Update();
    EXPECT_EQ(Put(0.0f, 0.0f), 0);
    EXPECT_EQ(pool->e.drawLayer[0], 3);
    EXPECT_EQ(pool->e.speed[0], 7.0f);
    EXPECT_EQ(pool->e.hp[0], 50.0f);
    EXPECT_EQ(pool->e.velX[0], 9.0f);
    EXPECT_EQ(pool->e.textureSlot[0], 17);
    EXPECT_EQ(pool->e.subWorldX[0][2], 123.0f);
    EXPECT_EQ(pool->e.subBoxCount[0], 1) << "the defaults are written";
    EXPECT_EQ(pool->e.scaleX[0], 0.75f);
    EXPECT_EQ(pool->e.state[0], 2);
    EXPECT_EQ(pool->e.shadowMode[0], 2);
}

// The entry's half box is 12 and the ship's is 4, so they meet below 16 px apart. At 15 the answer
// is 6, and at exactly 16 it is -1. Neither hurts the ship.
TEST_F(EnemyZFrameTest, ContactAnswersOrHurtsByKind) {
    Player* ship = Ship(400.0f, 512.0f + 15.0f);
    const int32_t a = Put(0.0f, 0.0f); // half 16 x 0.75 = 12: the ship's box reaches 11 below
    EXPECT_EQ(pool->TouchPlayer(EntryIndex(a)), 6);
    ship->screenY = 512.0f + 16.0f;
    EXPECT_EQ(pool->TouchPlayer(EntryIndex(a)), -1) << "touching edges do not meet";
    EXPECT_EQ(ship->hitThisFrame, 0) << "the elevator test hurts nobody";

    // Wall 654 tests each sub-box once and costs the ship 16 shield on a hit. With no boxes it
    // tests nothing. Barrier 660 destroys the ship without a hit.
    struct Case {
        int32_t kind, boxes;
        int hits;
        float shieldLeft;
        bool destroyed; // the barrier breaks the ship whatever its shield
    } cases[] = {{654, 5, 1, 84.0f, false}, {654, 0, 0, 100.0f, false}, {660, 5, 0, 100.0f, true}};
    for (const Case& c : cases) {
        ship->screenY = 512.0f;
        ship->hitThisFrame = 0;
        ship->shield = 100.0f;
        ship->state = 2;
        const int32_t w = Put(0.0f, 0.0f, c.kind);
        pool->e.hitHalfW[w] = pool->e.hitHalfH[w] = 32.0f;
        pool->e.subBoxCount[w] = c.boxes;
        for (int32_t j = 0; j < c.boxes; ++j) {
            pool->e.subScreenX[w][j] = 400.0f + 64.0f * static_cast<float>(j - 2);
            pool->e.subScreenY[w][j] = 512.0f;
        }
        const uint32_t tests = hitTestCount;
        // The five boxes sit at x 272 to 528 in 64 px steps. Only the middle one overlaps the ship
        // at (400, 512).
        EXPECT_EQ(pool->TouchPlayerSubBoxes(EntryIndex(w)), -1);
        EXPECT_EQ(hitTestCount - tests, static_cast<uint32_t>(c.boxes));
        EXPECT_EQ(ship->hitThisFrame, c.hits) << "kind " << c.kind;
        EXPECT_EQ(ship->shield, c.shieldLeft) << "kind " << c.kind;
        EXPECT_EQ(ship->state == PlayerState::Destroyed, c.destroyed) << "kind " << c.kind;
    }
}

// A wall is tied to its body through AddEntry's sixth argument. Here three 4-damage pellets on its
// first three boxes take its 0.5 hp.
TEST_F(EnemyZFrameTest, AWallSegmentDestroyedByItsFirstBoxPaysOnce) {
    Score* score = CreateTask<Score>(0.5f, Score::kModeRun, 0);
    ASSERT_NE(score, nullptr);
    EnemyShot2* bullets = CreateTask<EnemyShot2>(0.8f);
    ASSERT_NE(bullets, nullptr);
    const int32_t body = Put(0.0f, 0.0f, 650);
    // The 16 is the wall's angle. body makes the 650 entry its parent.
    const int32_t wall = pool->AddEntry(654, cameraX, cameraY, 16.0f, 0, body, 9999);
    pool->Update(); // lays out and projects the boxes
    pool->e.hp[wall] = 0.5f;
    pool->e.scoreValue[wall] = 300;
    pool->e.killReport[wall] = 1;
    for (int32_t n = 0; n < 3; ++n) {
        bullets->e.shotType[n] = BulletType::Pellet;
        bullets->e.hitState[n] = BulletHit::Harmful;
        bullets->e.screenX[n] = pool->e.subScreenX[wall][n];
        bullets->e.screenY[n] = pool->e.subScreenY[wall][n];
        bullets->e.hitHalfW[n] = bullets->e.hitHalfH[n] = 2.0f;
        bullets->e.damage[n] = 4.0f;
    }
    bullets->counter = 3;
    const uint32_t before = score->score;
    // This update lets the bullets hit, removes the wall, pays its 300 and brings down the body.
    pool->Update();
    EXPECT_EQ(score->score - before, 300u) << "once, though three boxes took bullets and the drain ran";
    EXPECT_EQ(pool->e.kind[wall], 99999);
    EXPECT_EQ(pool->e.state[body], 63) << "the structure it stood on falls";
    EXPECT_EQ(bullets->e.shotType[2], BulletType::Free) << "the later boxes still took their bullets";
}

// Only the first case fires a revenge shot. A damage of 98765 explodes without paying. Half a
// point of damage leaves the entry, and a later removal still pays.
TEST_F(EnemyZFrameTest, DestructionOfOtherKinds) {
    Score* score = CreateTask<Score>(0.5f, Score::kModeRun, 0);
    CreateTask<EnemyShot2>(0.8f);
    struct Case {
        const char* name;
        int32_t difficulty;
        float dx, damage;
        int explosions, revenge;
        uint32_t paid;
    } cases[] = {
        {"on HARD right by the ship, early", 28, 0.0f, 1.0f, 1, 1, 100},
        {"off the screen on EASY", 29, 2000.0f, 1.0f, 0, 0, 100},
        {"the game's own removal", 29, 0.0f, 98765.0f, 1, 0, 0},
        {"a hit that leaves hit points", 28, 0.0f, 0.5f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pool->ResetPool();
        enemy_test::Calls().clear();
        difficulty = c.difficulty;
        sceneFrame = 10;
        const int32_t i = Put(c.dx, 0.0f);
        pool->e.hp[i] = 1.0f;
        pool->e.scoreValue[i] = 100;
        const int before = CountTasksOfGroup(TaskGroup::Explosion);
        const uint32_t paidBefore = score->score;
        // Four draws: two for the explosion, then the bullet's error and its speed.
        const std::vector<int32_t> d = Draws(11, 4);
        pool->DestroyEntry(EntryIndex(i), c.damage);
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::Explosion) - before, c.explosions);
        EXPECT_EQ(score->score - paidBefore, c.paid);
        const std::vector<enemy_test::Call> shots = enemy_test::Named("shot");
        ASSERT_EQ(static_cast<int>(shots.size()), c.revenge);
        if (c.revenge == 1) {
            // The explosion takes two draws, then come the bullet's error and its speed.
            EXPECT_EQ(shots[0].type, 31);
            // With no ship present the aim term is atan2(0, 0), that is 0. The error is d[2] % 11
            // - 5 degrees, between -5 and 5.
            EXPECT_FLOAT_EQ(shots[0].angle, std::atan2(0.0f, 0.0f) +
                                                static_cast<float>(d[2] % 11 - 5) * 3.14159265f / 180.0f);
            EXPECT_FLOAT_EQ(shots[0].speed, 3.0f + static_cast<float>(d[3] % 200) / 200.0f);
        }
        // Damage of at least the full hp removes the entry.
        EXPECT_EQ(pool->e.kind[i], c.damage >= 1.0f ? 99999 : 42);
        pool->DestroyEntry(EntryIndex(i), 5.0f);
        EXPECT_EQ(score->score - paidBefore, c.paid + (c.damage >= 1.0f ? 0u : 100u))
            << "a removed entry takes no more";
    }
}

// A 256 px wide sprite is kept within 448 px, that is 192 plus its width, of either screen edge.
// The test is strict on both sides, so -447 and 1247 draw while -448 and 1248 do not.
TEST_F(EnemyZFrameTest, TheDrawKeepsLargeSpritesUpTo192PixelsPastTheirSize) {
    struct Case {
        float x;
        uint32_t draws;
    } cases[] = {{-447.0f, 1}, {-448.0f, 0}, {800.0f + 447.0f, 1}, {800.0f + 448.0f, 0}};
    for (const Case& c : cases) {
        pool->ResetPool();
        const int32_t i = Put(0.0f, 0.0f);
        pool->e.srcRight[i] = 256.0f; // 256 wide: margin 448
        pool->e.srcBottom[i] = 64.0f;
        pool->e.shadowMode[i] = 0;
        // With shadowMode 0 the draw count is the picture alone.
        pool->e.spriteX[i] = c.x;
        const uint32_t before = drawCount;
        pool->Draw(nullptr);
        EXPECT_EQ(drawCount - before, c.draws) << "at " << c.x;
    }
}

} // namespace

} // namespace EnemyZTest_file
