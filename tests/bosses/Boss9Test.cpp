// The stage-9 boss: the wall one boss request lays around the core, the core's entrance and fade,
// its spin commands and turning, the trigger and the pair it fires, its accessor, the time-out and
// the dying core; and a fight with the real small-enemy pool, whose wall turns the core.
#include <cmath>
#include <set>

#include "LateBossFixture.h"
#include "bosses/Boss9.h"
#include "enemies/h/EnemyH.h"
#include "harness/DigestCoverage.h"
#include "harness/Draws.h"
#include "hud/LifeBar.h"

namespace Boss9Test_file {

namespace {

using namespace boss_test;

class Boss9Test : public LateBossFixture {
  protected:
    // Finds the single stage-9 core among the Boss tasks.
    static Boss9* Core() { return BossOfKind<Boss9>(Boss9::kCore); }
    // A core made by hand, as the spawn makes it.
    static Boss9* Make() { return CreateBoss<Boss9>(0.6552f, 77); }
    // A core past its entrance and at rest: in play with its hit points, stopped.
    static Boss9* Resting() {
        // The fields match what the entrance leaves behind: hitLayer 76 from update 128 on, scale
        // 1.0 and turn motion. The speed of −0.02 is already past the halt, and 600 is the easy
        // hit points.
        Boss9* b = Make();
        b->state = Boss::kInPlay;
        b->hp = b->maxHp = 600.0f;
        b->alpha = 255;
        b->hitLayer = 76;
        b->scaleX = b->scaleY = 1.0f;
        b->moveMode = Boss9::kMotionTurn;
        b->speed = -0.02f;
        return b;
    }
};

// A core whose pattern a test can fire by hand.
class PairProbe : public Boss9 {
  public:
    using Boss9::Boss9;
    using Boss9::FirePattern;
};

TEST_F(Boss9Test, DigestCoversEveryField) {
    ExpectDigestCoversFields<Boss9, Boss>(*Make());
}

TEST_F(Boss9Test, TheRequestLaysTheWallRowByRowAroundTheCoreAtTheCamera) {
    AddStandIn(TaskGroup::EnemyH);
    objectSerial = 500;
    cameraX = 1000.0f;
    cameraY = 3000.0f;
    Spawn(9);
    EXPECT_EQ(gamePhase, 13);
    ASSERT_EQ(CountBossesOfKind(Boss9::kCore), 1);
    const Boss9* core = Core();
    EXPECT_EQ(core->serial, 500);
    EXPECT_EQ(core->priority, 0.6552f);
    EXPECT_EQ(core->worldX, 1000.0f);
    EXPECT_EQ(core->worldY, 3000.0f);
    EXPECT_EQ(core->drawX, viewAnchorX);
    EXPECT_EQ(core->drawY, viewAnchorY);

    // 224 is a 15 × 15 grid less the centre cell. Offsets run from −224 to 224 in steps of 32,
    // since 7 × 32 = 224.
    ASSERT_EQ(pools.enemyH.size(), 224u);
    const auto& first = pools.enemyH.front();
    EXPECT_EQ(first.kind, 25);
    EXPECT_EQ(first.x, -224.0f);
    EXPECT_EQ(first.y, -224.0f);
    EXPECT_FLOAT_EQ(first.angle, std::atan2(-224.0f, -224.0f));
    EXPECT_EQ(first.serial, 501);
    // owner is the cell number, 1 to 225, counted from the top-left.
    EXPECT_EQ(first.owner, 1);
    const auto& last = pools.enemyH.back();
    EXPECT_EQ(last.x, 224.0f);
    EXPECT_EQ(last.y, 224.0f);
    EXPECT_EQ(last.serial, 724);
    EXPECT_EQ(last.owner, 225);
    // 500 for the core plus 224 blocks gives 725.
    EXPECT_EQ(objectSerial, 725);

    std::set<int32_t> owners;
    for (size_t n = 0; n < pools.enemyH.size(); ++n) {
        const auto& e = pools.enemyH[n];
        owners.insert(e.owner);
        EXPECT_EQ(e.serial, 501 + static_cast<int32_t>(n));
        // The cell number follows from the offset: rows outer, columns inner.
        const int32_t row = static_cast<int32_t>(e.y) / 32 + 7, col = static_cast<int32_t>(e.x) / 32 + 7;
        EXPECT_EQ(e.owner, row * 15 + col + 1) << n;
    }
    EXPECT_EQ(owners.size(), 224u);
    EXPECT_EQ(owners.count(113), 0u) << "the centre cell is the core's";
    // Beside the centre: 112 to its left (angle pi), 114 to its right (angle 0).
    EXPECT_EQ(pools.enemyH[111].owner, 112);
    EXPECT_EQ(pools.enemyH[111].x, -32.0f);
    EXPECT_FLOAT_EQ(pools.enemyH[111].angle, 3.1415927f);
    // Index 112 holds owner 114 because the centre cell, 113, is skipped.
    EXPECT_EQ(pools.enemyH[112].owner, 114);
    // atan2(0, 32) is exactly 0.
    EXPECT_EQ(pools.enemyH[112].angle, 0.0f);
}

TEST_F(Boss9Test, WithoutThePoolTheCoreStandsAloneAndTakesOneSerial) {
    objectSerial = 500;
    Spawn(9);
    EXPECT_EQ(CountBossesOfKind(Boss9::kCore), 1);
    // With no enemy pool group, no wall is laid and the core takes one serial.
    EXPECT_TRUE(pools.enemyH.empty());
    EXPECT_EQ(objectSerial, 501);
}

TEST_F(Boss9Test, ValuesAtConstructionAndHitPointsAfterTheEntranceByDifficulty) {
    struct Case {
        int32_t difficulty;
        int32_t award, item;
        float hp;
    };
    // Code 5 takes the easy award and item value but keeps 99999 hit points after the entrance.
    const Case cases[] = {{kEasy, 30000, 50000, 600.0f},
                          {kNormal, 36000, 60000, 900.0f},
                          {kHard, 45000, 75000, 1000.0f},
                          {5, 30000, 50000, 99999.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        TearDown();
        SetUp();
        difficulty = c.difficulty;
        Spawn(9);
        const Boss9* b = Core();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->kind, 10012);
        EXPECT_EQ(b->state, Boss::kEntering);
        EXPECT_EQ(b->hp, 99999.0f);
        EXPECT_EQ(b->maxHp, 99999.0f);
        EXPECT_EQ(b->alpha, 0);
        EXPECT_EQ(b->hitLayer, 77);
        EXPECT_EQ(b->scaleX, 1.75f);
        EXPECT_EQ(b->speed, 5.0f);
        EXPECT_EQ(b->linkMode, Boss9::kNoSpin);
        EXPECT_EQ(b->shadowMode, 99.0f);
        EXPECT_EQ(b->fireFlag, -1);
        EXPECT_EQ(b->hitBoxCount, 1);
        EXPECT_EQ(b->hitHalfW, 16.0f);
        EXPECT_EQ(b->scoreAward, c.award);
        EXPECT_EQ(b->itemValue, c.item);
        EXPECT_EQ(b->itemDropFlag, 1);
        // RunBossEntry counts the updates until the core is in play.
        EXPECT_EQ(RunBossEntry(Boss9::kCore), 152);
        EXPECT_EQ(Core()->hp, c.hp);
        EXPECT_EQ(Core()->maxHp, c.hp);
    }
}

TEST_F(Boss9Test, EntranceShrinksFor151FramesFadesInAndBecomesHittableOnUpdate128) {
    difficulty = kHard;
    Spawn(9);
    Boss9* b = Core();
    const float startY = b->worldY;
    float lastScale = b->scaleX;
    for (int u = 1; u <= 151; ++u) {
        UpdateAllTasks();
        ASSERT_EQ(b->state, Boss::kEntryGlow) << u;
        ASSERT_LT(b->scaleX, lastScale) << u;
        lastScale = b->scaleX;
        // The alpha rises by 2 an update, reaching 254 at update 127, then holds at 255. The core
        // becomes hittable (layer 76) on that same update.
        EXPECT_EQ(b->alpha, u < 128 ? 2 * u : 255) << u;
        EXPECT_EQ(b->hitLayer, u < 128 ? 77 : 76) << u;
        EXPECT_EQ(b->maxHp, 99999.0f) << "immune through the whole entrance";
    }
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::LifeBar), 0);
    UpdateAllTasks();
    EXPECT_EQ(b->state, Boss::kInPlay);
    EXPECT_EQ(b->scaleX, 1.0f);
    EXPECT_EQ(b->moveMode, Boss9::kMotionTurn);
    EXPECT_EQ(b->speed, 5.0f) << "the braking starts with the next update";
    // The core climbs 5 a frame for 152 updates, which is 760 units.
    EXPECT_FLOAT_EQ(b->worldY, startY - 152 * 5.0f);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::LifeBar), 1);
    // Sound 35 plays once as the core comes into play, along with the life bar.
    EXPECT_EQ(TimesPlayed(35), 1);
}

TEST_F(Boss9Test, TheFirstPairComesNoEarlierThan102FramesAfterTheEntrance) {
    difficulty = kHard;
    AddStandIn(TaskGroup::EnemyShot2);
    Spawn(9);
    ASSERT_EQ(RunBossEntry(Boss9::kCore), 152);
    Boss9* b = Core();
    for (int f = 1; f <= 101; ++f) {
        if (f == 101) {
            // On the field from here on (the fire gate reads the last projection), so the pair can go.
            cameraX = b->worldX + 40.0f;
            cameraY = b->worldY + 100.0f;
        }
        // No draw for 101 updates, which shows the trigger stays shut until the core has slowed
        // and is on the field.
        EXPECT_EQ(DrawsMadeBy([] { UpdateAllTasks(); }), 0u) << f;
    }
    EXPECT_LT(b->speed, 3.0f) << "slow enough from the next frame on";
    // A seed whose first draw is a hit.
    uint32_t seed = 1;
    while (Draws(seed, 1)[0] % 10 != 2) {
        ++seed;
    }
    // d[1] sets the spread of ±45 degrees around the aim at the ship, and d[2] sets the second
    // shot's speed.
    const std::vector<int32_t> d = Draws(seed, 3);
    EXPECT_EQ(DrawsMadeBy([] { UpdateAllTasks(); }), 3u);
    ASSERT_EQ(pools.shots.size(), 2u);
    const auto& shots = pools.shots;
    EXPECT_EQ(shots[0].type, 995);
    EXPECT_EQ(shots[1].type, 31);
    const double toShip =
        std::atan2(static_cast<double>(cameraY - b->worldY), static_cast<double>(cameraX - b->worldX));
    const float a = static_cast<float>(toShip + (d[1] % 91 - 45) * 3.1415927 / 180.0);
    EXPECT_EQ(shots[0].angle, a);
    EXPECT_EQ(shots[1].angle, a);
    EXPECT_EQ(shots[0].speed, 1.0f);
    // The second shot's speed is d[2] % 3 + 1, so 1 to 3. The first shot always moves at 1.
    EXPECT_EQ(shots[1].speed, static_cast<float>(d[2] % 3) + 1.0f);
    EXPECT_EQ(shots[0].scale, 1.0f);
    EXPECT_EQ(b->attackPattern, Boss9::kPatternPair);
    // The pair leaves fireFlag at −1.
    EXPECT_EQ(b->fireFlag, -1);
}

TEST_F(Boss9Test, TheTriggerDrawsByDifficultyOnlyOnceMortalSlowAndInPlay) {
    struct Case {
        const char* what;
        int32_t difficulty;
        float speed, hp;
        int32_t state;
        int odds; // 0: no draw
    };
    // The odds are 1 in 10, 20 and 60 by difficulty, and other codes make no draw. A speed of 3.0
    // is too fast to fire. A hit flash still draws, and so do 0 hit points.
    const Case cases[] = {
        {"HARD", kHard, 0.0f, 600.0f, Boss::kInPlay, 10},
        {"NORMAL", kNormal, 0.0f, 600.0f, Boss::kInPlay, 20},
        {"EASY", kEasy, 0.0f, 600.0f, Boss::kInPlay, 60},
        {"another code", 5, 0.0f, 600.0f, Boss::kInPlay, 0},
        {"at 3.0", kHard, 3.0f, 600.0f, Boss::kInPlay, 0},
        {"flashing", kHard, 0.0f, 600.0f, Boss::kHitFlash, 10}, // the flash is over before the trigger
        {"at 0 hit points", kHard, 0.0f, 0.0f, Boss::kInPlay, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        difficulty = c.difficulty;
        Boss9* b = Resting();
        b->speed = c.speed;
        b->hp = c.hp;
        b->state = c.state;
        // A seed whose first draw hits at these odds (or would at 10).
        uint32_t seed = 1;
        while (Draws(seed, 1)[0] % (c.odds == 0 ? 10 : c.odds) != 2) {
            ++seed;
        }
        const uint64_t n = DrawsMadeBy([] { UpdateAllTasks(); });
        if (c.odds == 0) {
            EXPECT_EQ(n, 0u);
            EXPECT_NE(b->attackPattern, Boss9::kPatternPair);
        } else {
            EXPECT_EQ(n, 2u) << "the trigger and the spread (no bullet pool)";
            EXPECT_EQ(b->attackPattern, Boss9::kPatternPair);
        }
    }
}

TEST_F(Boss9Test, ThePairDrawsItsSpreadWithoutAPoolAndItsSpeedOnlyWithOne) {
    PairProbe* b = CreateBoss<PairProbe>(0.6552f, 1);
    // Without a shot group the pair draws only its spread and makes no shots. With one, it also
    // draws the speed and makes two shots.
    EXPECT_EQ(DrawsMadeBy([b] { b->FirePattern(Boss9::kPatternPair); }), 1u);
    EXPECT_TRUE(pools.shots.empty());
    AddStandIn(TaskGroup::EnemyShot2);
    EXPECT_EQ(DrawsMadeBy([b] { b->FirePattern(Boss9::kPatternPair); }), 2u);
    EXPECT_EQ(pools.shots.size(), 2u);
}

TEST_F(Boss9Test, SpinCommandsAreTakenAtOnceAndTurnTheCoreOnlyOnceItHasStopped) {
    struct Case {
        int32_t command;
        float speed;
        int32_t after;
        int sounds;
        float turn;
    };
    // 500 becomes 503, plays sound 84 and turns +0.002. 501 becomes 502 and turns −0.001. 503 and
    // 502 hold and turn the same ways. 4 does nothing. At speed 2.0, 500 is still taken but the
    // core does not turn.
    const Case cases[] = {
        {500, -0.02f, 503, 1, 0.002f},  {501, -0.02f, 502, 0, -0.001f}, {503, -0.02f, 503, 0, 0.002f},
        {502, -0.02f, 502, 0, -0.001f}, {4, -0.02f, 4, 0, 0.0f},        {500, 2.0f, 503, 1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        SCOPED_TRACE(c.speed);
        TearDown();
        SetUp();
        difficulty = 5; // no trigger draws
        Boss9* b = Resting();
        b->speed = c.speed;
        b->angle = 1.0f;
        b->linkMode = c.command;
        UpdateAllTasks();
        EXPECT_EQ(b->linkMode, c.after);
        EXPECT_EQ(TimesPlayed(84), c.sounds);
        EXPECT_FLOAT_EQ(b->angle, 1.0f + c.turn);
    }
}

TEST_F(Boss9Test, TheCoreCoastsToAHaltAndKeepsDriftingByWhatTheBrakingLeft) {
    difficulty = 5;
    Boss9* b = Resting();
    b->speed = 5.0f;
    const float y0 = b->worldY;
    int frames = 0;
    while (b->speed > 0.0f && frames < 1000) {
        UpdateAllTasks();
        ++frames;
    }
    // The result fits a braking of 0.02 a frame: 5.0 reaches about zero after 250 updates and goes
    // below it on the 251st. The distance covered is about 5 × 250 / 2 ≈ 620.
    EXPECT_EQ(frames, 251);
    EXPECT_NEAR(y0 - b->worldY, 620.0f, 10.0f);
    const float left = b->speed;
    EXPECT_LT(left, 0.0f);
    const float y1 = b->worldY;
    UpdateAllTasks();
    // Past the halt the speed stays negative, and each update moves worldY by −speed, back down
    // the field.
    EXPECT_EQ(b->worldY, y1 - left);
}

TEST_F(Boss9Test, AccessorCodes) {
    Boss9* b = Resting();
    b->boxWorldY[0] = 321.0f;
    b->scaleX = 1.25f;
    b->scaleY = 1.5f;
    struct Case {
        int32_t code;
        float answer;
        int32_t linkAfter;
    };
    // Code 1 returns box 0's y, 2 and 3 the scales, 4 the hit half-width of 16, and 9 the item
    // drop flag. Codes 7 and 8 return 0 and set the spin command to 500 and 501; the other codes
    // shown return 0.
    const Case cases[] = {{1, 321.0f, 4}, {2, 1.25f, 4}, {3, 1.5f, 4},   {4, 16.0f, 4},
                          {5, 0.0f, 4},   {6, 0.0f, 4},  {7, 0.0f, 500}, {8, 0.0f, 501},
                          {9, 1.0f, 4},   {10, 0.0f, 4}, {0, 0.0f, 4}};
    for (const Case& c : cases) {
        b->linkMode = 4;
        EXPECT_EQ(b->GetParam(c.code), c.answer) << c.code;
        EXPECT_EQ(b->linkMode, c.linkAfter) << c.code;
    }
    // A flag of −1 comes back both through code 9 and through ItemDropValue.
    b->itemDropFlag = -1;
    EXPECT_EQ(b->GetParam(9), -1.0f);
    EXPECT_EQ(b->ItemDropValue(), -1.0f);
}

TEST_F(Boss9Test, TimeOutAfter8000EvenWhileImmune) {
    AddScore(20001);
    Spawn(9);
    Boss9* b = Core();
    // At 8000 the fight goes on; the time-out comes at 8001, even at 99999 immune hit points.
    bossFrame = 8000;
    UpdateAllTasks();
    EXPECT_EQ(b->hp, 99999.0f);
    bossFrame = 8001;
    UpdateAllTasks();
    EXPECT_LT(b->hp, 0.0f);
    EXPECT_EQ(b->itemDropFlag, -1);
    EXPECT_EQ(b->ItemDropValue(), -1.0f);
    // A score of 20001 is above 20000, so the penalty applies.
    EXPECT_EQ(b->scoreAward, -10000);
    EXPECT_EQ(b->state, Boss::kDying);
}

TEST_F(Boss9Test, TheDyingCoreHoldsTheFightDriftsAndEndsTheStageAtMinus96) {
    AddStandIn(TaskGroup::Item);
    Boss9* b = Resting();
    b->hp = -10.0f;
    const float y = b->worldY;
    const float x = b->worldX;
    UpdateAllTasks();
    // While dying, the core shuts off the player's hits and enemy fire.
    EXPECT_EQ(playerHitState, 62);
    EXPECT_EQ(enemyFireEnabled, -1);
    // The dying core drifts 0.05 down the field an update; x and speed are left as they were.
    EXPECT_FLOAT_EQ(b->worldY, y + 0.05f);
    EXPECT_EQ(b->worldX, x);
    EXPECT_EQ(b->state, Boss::kDying);
    EXPECT_EQ(b->speed, -0.02f) << "no motion while dying";
    // At −96 the fight ends with gamePhase 30. The core leaves one item worth 50000, the value the
    // construction table gives easy.
    b->hp = -96.0f;
    UpdateAllTasks();
    EXPECT_EQ(gamePhase, 30);
    EXPECT_EQ(CountBossesOfKind(Boss9::kCore), 0);
    ASSERT_EQ(pools.items.size(), 1u);
    EXPECT_EQ(pools.items[0].value, 50000);
}

// With the real pool the wall's first block commands the core: it turns forward once it rests.
TEST_F(Boss9Test, TheWallOfTheRealPoolFollowsTheCoreAndTurnsIt) {
    // With the recorder cleared, the wall goes into a real EnemyH pool.
    BossLinks::SetRecorder(nullptr);
    difficulty = kNormal;
    CreateTask<EnemyH>(0.5f);
    Spawn(9);
    auto* pool = static_cast<EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
    int blocks = 0;
    for (int32_t i = 0; i < pool->counter; ++i) {
        blocks += pool->e.kind[i] == 25 ? 1 : 0;
    }
    EXPECT_EQ(blocks, 224);
    Boss9* b = Core();
    ASSERT_EQ(RunBossEntry(Boss9::kCore), 152);
    EXPECT_EQ(b->linkMode, Boss9::kNoSpin) << "the wall rests while the core enters";
    int frames = 0;
    // The cap of 200 frames fails the test if the wall never sends the command.
    while (b->linkMode != Boss9::kTurnForward && frames < 200) {
        UpdateAllTasks();
        ++frames;
    }
    EXPECT_EQ(b->linkMode, Boss9::kTurnForward);
    // Sound 84 marks the first spin command taken.
    EXPECT_EQ(TimesPlayed(84), 1);
    for (int f = 0; f < 300; ++f) {
        UpdateAllTasks();
    }
    EXPECT_NE(b->angle, 0.0f) << "stopped and turning";
    // Block 0 copies the core's alpha and hit layer.
    EXPECT_EQ(pool->e.alpha[0], b->alpha);
    EXPECT_EQ(pool->e.hitLayer[0], 76);
}

} // namespace

} // namespace Boss9Test_file
