// The frame of a large enemy: its order, destruction with its rewards and explosions, burning, the
// target counts and the firing patterns.
#include <cmath>

#include "enemies/m/EnemyMFixture.h"
#include "hud/AEcount.h"
#include "hud/Score.h"
#include "text/ControlMessage2.h"

namespace enemym_test {
namespace EnemyMFrameTest_file {
namespace {

// No overrides: the base fixture's stage, counts and need apply.
class EnemyMFrameTest : public EnemyMTestBase {};

TEST_F(EnemyMFrameTest, FlashEndsBeforeBurningAndFiringFollowsTheMoveAndTheProjectionFollowsBoth) {
    // Burning draws: r % 3 == 1 (self-damage), side % 2 == 0 (no effect); the pursuer's own
    // burning draw (fourth after the burn's box and scale) may be anything.
    const uint32_t seed = SeedWhere(
        [](const std::vector<int32_t>& r) { return r[0] % 3 == 1 && r[1] % 2 == 0 && r[4] % 4 != 2; }, 5);
    EnemyM* m = Make(77, 200.0f, 0.0f);
    m->state = 3;
    m->hp = -1.0f; // burning, far from destruction at -128/3
    m->subMode = 47;
    m->fireTimer = 42; // 41 after the hatch step: fires this frame
    m->alpha = 255;
    m->counter = 1000;
    GameSrand(seed);
    m->Update();
    // Burning and the pursuer's own burning step each took 1.0 and flashed it after the flash ended.
    EXPECT_FLOAT_EQ(m->hp, -3.0f);
    // State 3 ended at the start of the frame and was set again by the burning damage.
    EXPECT_EQ(m->state, 3);
    const std::vector<Call> missiles = rec.Named("missile");
    ASSERT_EQ(missiles.size(), 1u);
    EXPECT_EQ(missiles[0].kind, 202);
    EXPECT_FLOAT_EQ(missiles[0].x, m->worldX); // from where the move left it
    // The move carried it to a smaller x before it fired.
    EXPECT_LT(m->worldX, cameraX + 200.0f);
    EXPECT_EQ(m->fireFlag, -1);
    // The projection uses the position left by the move, and so does the first box.
    EXPECT_NEAR(m->drawX, viewAnchorX + (m->worldX - cameraX), 1e-3f);
    EXPECT_FLOAT_EQ(m->boxWorldX[0], m->worldX);
    EXPECT_NEAR(m->boxScreenX[0], m->drawX, 1e-3f);
}

TEST_F(EnemyMFrameTest, ADestroyedObjectNeitherMovesNorFires) {
    EnemyM* m = Make(77, 100.0f, 0.0f);
    // With a maxHp of 128, -43 is past -42.67, so the object is destroyed before it would fire.
    m->hp = -43.0f; // at or below -128/3
    m->subMode = 47;
    m->fireTimer = 2;
    m->Update();
    EXPECT_FALSE(Alive(m));
    EXPECT_TRUE(rec.Named("missile").empty());
    EXPECT_EQ(rec.Named("item").size(), 1u);
}

TEST_F(EnemyMFrameTest, WhilePausedOnlyTheFlashEndsAndAMetWatcherGoes) {
    // runState 59 is the paused state checked here.
    runState = 59;
    EnemyM* m = Target(300, 100.0f);
    // With a maxHp of 100, -100 is past -33.3, yet pausing skips the destruction.
    m->hp = -100.0f;
    m->state = 3;
    const float x = m->worldX;
    m->Update();
    EXPECT_TRUE(Alive(m));
    EXPECT_EQ(m->state, 2);
    EXPECT_EQ(m->worldX, x);
    // Paused, it makes no calls at all: no draws, no sounds and no explosions.
    EXPECT_TRUE(rec.calls.empty());
    EnemyM* w = Target(10, 100.0f);
    w->kind = EnemyM::kWatcher;
    targetsDestroyed = targetsNeeded;
    w->Update();
    EXPECT_FALSE(Alive(w));
}

TEST_F(EnemyMFrameTest, AWatcherStaysUntilTheCountMeetsTheNeed) {
    EnemyM* w = Target(10, 100.0f);
    w->kind = EnemyM::kWatcher;
    // Counts of 3 and 7 fall short of the fixture's need, so the watcher stays.
    for (int32_t count : {3, 7}) {
        targetsDestroyed = count;
        w->Update();
        EXPECT_TRUE(Alive(w)) << count;
    }
    targetsDestroyed = targetsNeeded;
    w->Update();
    EXPECT_FALSE(Alive(w));
}

TEST_F(EnemyMFrameTest, DestructionComesAtAThirdOfTheHitPointsBelowZero) {
    EnemyM* m = Target(300, 300.0f);
    m->hp = -99.0f;
    // The first draw misses the self-damage roll, so hp stays at -99.
    GameSrand(SeedWhere([](const std::vector<int32_t>& r) { return r[0] % 3 != 1; }, 1));
    m->Update();
    EXPECT_TRUE(Alive(m));
    // -100 is exactly -300/3 and destroys it.
    m->hp = -100.0f;
    m->Update();
    EXPECT_FALSE(Alive(m));
}

TEST_F(EnemyMFrameTest, OneFrameOverkillStillCountsTheTarget) {
    struct Case {
        int32_t kind, burnState, hitLayer;
        float hp;
        int32_t counted;
    } cases[] = {
        {0, 2, 76, -400.0f, 1},   // whole to destroyed in one frame
        {0, 7, 76, -400.0f, 0},   // counted already when it started burning
        {0, 2, 76, -99999.0f, 0}, // removed by the game: no kill
        {200, 2, 76, -400.0f, 1}, // a rotating target's first destruction
        {200, 2, 75, -400.0f, 0}, // counted already
    };
    for (const Case& c : cases) {
        targetsDestroyed = 0;
        EnemyM* m = Target(c.kind, 300.0f);
        m->burnState = c.burnState;
        m->hitLayer = c.hitLayer;
        m->hp = c.hp;
        m->Update();
        EXPECT_EQ(targetsDestroyed, c.counted) << c.kind << " " << c.burnState << " " << c.hp;
        if (c.kind == 0) {
            EXPECT_EQ(m->kind, EnemyM::kWatcher);
        } else {
            EXPECT_EQ(m->hitLayer, 75);
            EXPECT_EQ(m->state, 63);
        }
        // Each case's object is removed before the next case is made.
        DeleteTask(m);
    }
}

TEST_F(EnemyMFrameTest, DestructionOfALargeKindRewardsAndExplodesInDrawOrder) {
    Score* score = CreateTask<Score>(0.9f, Score::kModeRun, 0);
    ASSERT_NE(score, nullptr);
    score->score = 50;
    score->stageBest = 100;
    EnemyM* m = Target(300, 30.0f, 2, 50.0f, 0.0f);
    m->hp = -10.0f;
    m->scoreAward = 120;
    m->itemValue = 777;
    m->velX = 1.0f;
    m->velY = -1.0f;
    // Seed 11 gives twelve draws: the unused one, the big explosion's scale and three draws for
    // each small explosion.
    const std::vector<int32_t> r = Draws(11, 12);
    m->Update();
    EXPECT_FALSE(Alive(m));
    // r[0] is the unused draw of an object with boxes.
    const std::vector<Call> ex = rec.Named("explosion");
    ASSERT_EQ(ex.size(), 4u);
    EXPECT_EQ(ex[0].kind, 0);
    // The big explosion's scale is 1.0 to 2.4 in steps of 0.1.
    EXPECT_FLOAT_EQ(ex[0].a, 1.0f + static_cast<float>(r[1] % 15) / 10.0f);
    // c equals the velX of 1.0 set above.
    EXPECT_FLOAT_EQ(ex[0].c, 1.0f);
    // The three small explosions sit at the corners (16, 16), (-16, -16) and (16, -16) around the
    // centre.
    const float dx[3] = {16.0f, -16.0f, 16.0f}, dy[3] = {16.0f, -16.0f, -16.0f};
    for (int k = 0; k < 3; ++k) {
        const Call& c = ex[1 + k];
        EXPECT_EQ(c.kind, 4);
        EXPECT_FLOAT_EQ(c.a, 1.0f + static_cast<float>(r[2 + 3 * k] % 15) / 10.0f) << k;
        // Each velocity is -2.0 to 5.9.
        EXPECT_FLOAT_EQ(c.d, static_cast<float>(r[3 + 3 * k] % 80) / 10.0f - 2.0f) << k; // vy first
        EXPECT_FLOAT_EQ(c.c, static_cast<float>(r[4 + 3 * k] % 80) / 10.0f - 2.0f) << k;
        EXPECT_FLOAT_EQ(c.x, cameraX + 50.0f + dx[k]);
        EXPECT_FLOAT_EQ(c.y, cameraY + dy[k]);
    }
    ASSERT_EQ(rec.Named("item").size(), 1u);
    EXPECT_EQ(rec.Named("item")[0].i, 777);
    EXPECT_FLOAT_EQ(rec.Named("item")[0].x, cameraX + 50.0f);
    EXPECT_EQ(rec.Named("sound").size(), 1u);
    EXPECT_EQ(rec.Named("sound")[0].kind, 9);
    // 50 + 120 = 170, and the stage best of 100 is raised to 170.
    EXPECT_EQ(score->score, 170u);
    EXPECT_EQ(score->stageBest, 170u);
}

TEST_F(EnemyMFrameTest, FleetShipsCountOnThePanelTheScoreAndTheLog) {
    Score* score = CreateTask<Score>(0.9f, Score::kModeRun, 0);
    AEcount* panel = CreateTask<AEcount>(0.9f, 140);
    auto* lines = CreateTask<ControlMessage2>(0.9f);
    ASSERT_NE(score, nullptr);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(lines, nullptr);
    targetsDestroyed = 2;
    targetsNeeded = 5;
    EnemyM* ship = Target(0, 30.0f);
    ship->scaleX = ship->scaleY = 1.0f;
    // Counted when it started burning, so destruction does not add to targetsDestroyed.
    ship->burnState = 7; // counted when it started burning
    ship->hp = -10.0f;
    ship->scoreAward = 300;
    ship->Update();
    EXPECT_EQ(ship->kind, EnemyM::kWatcher);
    EXPECT_EQ(panel->secondCount, 139);
    EXPECT_EQ(panel->firstCount, 132);
    EXPECT_EQ(score->score, 300u);
    EXPECT_EQ(score->destroyedCount, 1);
    ASSERT_EQ(lines->usedCount(), 1);
    // REMAIN is the need minus the count: 5 - 2 = 3.
    EXPECT_STREQ(lines->l.text[0], "TARGET DESTROYED REMAIN 3");

    EnemyM* carrier = Target(1, 30.0f);
    carrier->serial = 10023;
    carrier->scaleX = carrier->scaleY = 1.0f;
    carrier->hp = -99999.0f; // removed: no item, no score, still its counter and its line
    carrier->Update();
    // The removed carrier still lowers the first count by one, from 132 to 131, but gives no
    // score.
    EXPECT_EQ(panel->firstCount, 131);
    EXPECT_EQ(score->score, 300u);
    ASSERT_EQ(lines->usedCount(), 2);
    // The line carries 23 from serial 10023.
    EXPECT_STREQ(lines->l.text[1], "DURANDAL-C2/No.23 SINK DOWN");
    EXPECT_EQ(rec.Named("item").size(), 1u);
}

TEST_F(EnemyMFrameTest, NoRemainingLineOnceTheLastTargetIsCounted) {
    auto* lines = CreateTask<ControlMessage2>(0.9f);
    // With the count already at the need, destruction writes no line but still gives the item.
    targetsDestroyed = targetsNeeded = 5;
    EnemyM* ship = Target(0, 30.0f);
    ship->burnState = 7;
    ship->hp = -10.0f;
    ship->Update();
    EXPECT_EQ(lines->usedCount(), 0);
    EXPECT_EQ(rec.Named("item").size(), 1u);
}

TEST_F(EnemyMFrameTest, AFullArenaSkipsTheDrawsAfterTheAllocation) {
    // With the arena full no explosion is recorded.
    rec.arenaFull = true;
    EnemyM* m = Target(300, 30.0f, 1);
    m->hp = -10.0f;
    const uint64_t before = GameRandCount();
    m->Update();
    // The unused draw, the big one's scale, and three small scales; no velocity draws.
    EXPECT_EQ(GameRandCount() - before, 5u);
    EXPECT_TRUE(rec.Named("explosion").empty());
}

TEST_F(EnemyMFrameTest, FarAwayOrRemovedObjectsByWhatTheyStillGive) {
    struct Case {
        float dx, hp;
        size_t items, sounds, explosions;
    } cases[] = {
        {2000.0f, -10.0f, 1, 0, 0}, // far off screen: silent, still rewarded
        {0.0f, -98765.0f, 0, 1, 4}, // removed: no item, the blast still shows
        {800.0f, -10.0f, 1, 1, 0},  // heard but too far to see
    };
    for (const Case& c : cases) {
        rec.calls.clear();
        // One box, placed at dx from the camera.
        EnemyM* m = Target(300, 30.0f, 1, c.dx, 0.0f);
        m->hp = c.hp;
        m->Update();
        EXPECT_FALSE(Alive(m));
        EXPECT_EQ(rec.Named("item").size(), c.items) << c.dx << " " << c.hp;
        EXPECT_EQ(rec.Named("sound").size(), c.sounds) << c.dx << " " << c.hp;
        EXPECT_EQ(rec.Named("explosion").size(), c.explosions) << c.dx << " " << c.hp;
    }
}

TEST_F(EnemyMFrameTest, ASmallKindBecomesAWatcherAndDropsAtItsApparentPoint) {
    EnemyM* m = Target(10, 30.0f, 1, 0.0f, 30.0f);
    m->scaleX = m->scaleY = 1.0f;
    m->hp = -10.0f;
    m->apparentX = 123.0f;
    m->apparentY = 456.0f;
    m->Update();
    // A small kind stays alive as a watcher instead of being deleted.
    EXPECT_TRUE(Alive(m));
    EXPECT_EQ(m->kind, EnemyM::kWatcher);
    ASSERT_EQ(rec.Named("item").size(), 1u);
    EXPECT_EQ(rec.Named("item")[0].x, 123.0f);
    EXPECT_EQ(rec.Named("item")[0].y, 456.0f);
    EXPECT_EQ(rec.Named("explosion").size(), 4u); // four deep explosions of kind 9
    EXPECT_EQ(rec.Named("explosion")[0].kind, 9);
}

TEST_F(EnemyMFrameTest, BurningDrawsAndSelfDamage) {
    struct Case {
        int32_t boxes;
        float halfSize;
        bool damaged;
        size_t explosions;
    } cases[] = {
        {2, 10.0f, true, 1}, // a random point of a box
        {0, 10.0f, true, 0}, // no box: no effect, still the damage
        {2, 0.2f, true, 0},  // a box too small for a random point
    };
    // r % 3 == 1 and side == 1.
    const uint32_t seed =
        SeedWhere([](const std::vector<int32_t>& r) { return r[0] % 3 == 1 && r[1] % 2 == 1; }, 2);
    for (const Case& c : cases) {
        rec.calls.clear();
        EnemyM* m = Target(300, 300.0f, c.boxes);
        // A half size of 10 gives the random point a 20 px span; 0.2 is too small for any span.
        m->hitHalfW = m->hitHalfH = c.halfSize;
        m->hp = -5.0f;
        const std::vector<int32_t> r = Draws(seed, 6);
        m->Update();
        // All three cases take the same 1 hit point of self-damage.
        EXPECT_FLOAT_EQ(m->hp, c.damaged ? -6.0f : -5.0f) << c.boxes << " " << c.halfSize;
        const std::vector<Call> ex = rec.Named("explosion");
        ASSERT_EQ(ex.size(), c.explosions) << c.boxes << " " << c.halfSize;
        EXPECT_EQ(rec.Named("sound").size(), 1u);
        EXPECT_EQ(rec.Named("sound")[0].kind, 1);
        if (c.explosions == 1) {
            // The box comes from r[2]; for example r[2] = 7 with two boxes gives box 1 and an x
            // offset of 40.
            const int32_t box = r[2] % c.boxes;
            EXPECT_EQ(ex[0].kind, 2);
            // The scale lies between 0.5 and 1.096.
            EXPECT_FLOAT_EQ(ex[0].a, 0.5f + static_cast<float>(r[3] % 150) / 250.0f);
            EXPECT_FLOAT_EQ(ex[0].y, m->worldY - 10.0f + static_cast<float>(r[4] % 20));
            EXPECT_FLOAT_EQ(ex[0].x, m->worldX + 40.0f * static_cast<float>(box) - 10.0f +
                                         static_cast<float>(r[5] % 20));
        }
        DeleteTask(m);
    }
}

TEST_F(EnemyMFrameTest, ABurningObjectWithoutItsDrawTakesNoDamage) {
    EnemyM* m = Target(300, 300.0f, 1);
    m->hp = -5.0f;
    // A miss on the self-damage roll leaves the frame's single draw and no damage.
    GameSrand(SeedWhere([](const std::vector<int32_t>& r) { return r[0] % 3 != 1; }, 1));
    const uint64_t before = GameRandCount();
    m->Update();
    EXPECT_EQ(m->hp, -5.0f);
    EXPECT_EQ(GameRandCount() - before, 1u);
}

TEST_F(EnemyMFrameTest, FiringPatternsMakeTheirBulletsAndMissiles) {
    const float deg = 3.1415927f / 180.0f;
    // 2009.7 along y gives pattern 4 a truncated distance to check.
    EnemyM* m = Make(300, 0.0f, 2009.7f);
    m->angle = 0.5f;
    struct Case {
        int32_t pattern, flagAfter;
        size_t shots, missiles;
    } cases[] = {{4, -1, 0, 1},  {26, -1, 1, 0},  {28, -1, 2, 0}, {29, -1, 0, 1},
                 {30, -1, 2, 0}, {9999, 1, 0, 0}, {40, -1, 0, 0}};
    for (const Case& c : cases) {
        rec.calls.clear();
        // The serial is reset for each case so that a pattern that takes one shows 500.
        objectSerial = 500;
        m->attackPattern = c.pattern;
        m->fireFlag = 1;
        // Seed 3, with two draws available for the patterns that use them.
        const std::vector<int32_t> r = Draws(3, 2);
        const float x = m->worldX, y = m->worldY;
        m->Update();
        EXPECT_EQ(m->fireFlag, c.flagAfter) << c.pattern;
        const std::vector<Call> shots = rec.Named("shot"), missiles = rec.Named("missile");
        ASSERT_EQ(shots.size(), c.shots) << c.pattern;
        ASSERT_EQ(missiles.size(), c.missiles) << c.pattern;
        switch (c.pattern) {
        case 4:
            EXPECT_EQ(missiles[0].kind, 202);
            EXPECT_EQ(missiles[0].i, 200); // 2009 / 10
            EXPECT_EQ(missiles[0].j, 0);
            EXPECT_NEAR(missiles[0].a, -1.5707964f, 1e-5f);
            // Pattern 4 takes no serial, unlike pattern 29.
            EXPECT_EQ(objectSerial, 500);
            break;
        case 26:
            EXPECT_EQ(shots[0].kind, 32);
            EXPECT_EQ(shots[0].b, 0.0f);
            break;
        case 28: {
            // The two bullets leave at the ship's angle minus a quarter turn and half a turn
            // further round, 48 px from the centre.
            const float a = 0.5f - 1.5707963705f, b = 0.5f + 3.1415f - 1.5707963705f;
            EXPECT_EQ(shots[0].kind, 8);
            EXPECT_FLOAT_EQ(shots[0].a, a);
            EXPECT_FLOAT_EQ(shots[0].x, x + 48.0f * std::cos(a));
            EXPECT_FLOAT_EQ(shots[1].a, b);
            EXPECT_FLOAT_EQ(shots[1].y, y + 48.0f * std::sin(b));
            EXPECT_EQ(shots[1].b, 2.5f);
            EXPECT_EQ(shots[1].i, 3);
            break;
        }
        case 29:
            EXPECT_EQ(missiles[0].kind, 211);
            // The angle is r % 618 hundredths, from 0 to 6.17.
            EXPECT_FLOAT_EQ(missiles[0].a, static_cast<float>(r[0] % 618) / 100.0f);
            EXPECT_EQ(missiles[0].i, 500);
            EXPECT_EQ(missiles[0].j, -1);
            EXPECT_EQ(objectSerial, 501);
            break;
        case 30: {
            // The spread is -15 to 15 degrees; r[0] % 31 = 15 gives no turn.
            const float a = 0.5f + 1.57075f + static_cast<float>(r[0] % 31 - 15) * deg;
            EXPECT_EQ(shots[0].kind, 995);
            EXPECT_FLOAT_EQ(shots[0].a, a);
            EXPECT_EQ(shots[0].c, 0.5f);
            EXPECT_EQ(shots[1].kind, 31);
            // The second shot's speed is 4, 5 or 6.
            EXPECT_EQ(shots[1].b, 4.0f + static_cast<float>(r[1] % 3));
            break;
        }
        default:
            break;
        }
    }
}

TEST_F(EnemyMFrameTest, MissingPoolsStillDrawAndLowerTheFlag) {
    // With both pools missing no shot or missile can be made.
    rec.shotPool = rec.missilePool = false;
    EnemyM* m = Make(300);
    for (int32_t pattern : {29, 30}) {
        m->attackPattern = pattern;
        m->fireFlag = 1;
        objectSerial = 500;
        const uint64_t before = GameRandCount();
        m->Update();
        // Each pattern still makes one draw, so the sequence stays the same, and the flag still
        // drops.
        EXPECT_EQ(GameRandCount() - before, 1u) << pattern;
        EXPECT_EQ(m->fireFlag, -1);
        EXPECT_EQ(objectSerial, 500);
    }
    EXPECT_TRUE(rec.calls.empty());
}

TEST_F(EnemyMFrameTest, DeepKindsAreProjectedWithTheirDepth) {
    EnemyM* m = Make(10, 100.0f, 0.0f);
    m->hp = m->maxHp = 100.0f;
    m->scaleX = 1.5f;
    m->hitBoxCount = 1;
    m->boxWorldX[0] = cameraX + 100.0f;
    m->boxWorldY[0] = cameraY;
    m->Update();
    // A depth scale of 1.5 turns the 100 px offset into 150.
    EXPECT_NEAR(m->drawX, viewAnchorX + 150.0f, 1e-3f);
    // The box's world position is scaled as well, moving it to camera + 150.
    EXPECT_NEAR(m->boxWorldX[0], cameraX + 150.0f, 1e-3f);
    EXPECT_NEAR(m->boxScreenX[0], viewAnchorX + 150.0f, 1e-3f);
}

} // namespace
} // namespace EnemyMFrameTest_file
} // namespace enemym_test

