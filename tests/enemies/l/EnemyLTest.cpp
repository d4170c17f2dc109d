/*
 * Exercises the EnemyL pool of 650 entries through a fixture that adds entries with Put relative
 * to the camera, runs frames with Update and renders with Draw. It also hits, damages and destroys
 * entries through the hit-test and DestroyEntry methods. Partner pools such as bullets, escorts,
 * items and low shots are recorded as Calls once registered with Partner; a test that sets the
 * EnemyPartners override to null sends them to real tasks instead. Draws gives the values the
 * game's next random draws yield, so expected angles, speeds and frames are rebuilt from the same
 * numbers, and GameRandCount checks how many draws each path spends. Globals such as stageId,
 * runState, difficulty and gamePhase are set per test to choose the rule under test. The last test
 * runs whole frames through the game harness and reads pixels.
 */
#include "enemies/l/EnemyL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "enemies/pool/EnemyPoolFixture.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Explosion.h"
#include "enemies/m/EnemyM.h"
#include "harness/DigestCoverage.h"
#include "harness/GameHarness.h"
#include "hud/AEcount.h"
#include "hud/Score.h"
#include "player/Player.h"
#include "shots/EnemyShot2.h"
#include "stages/StageBase.h"
#include "text/ControlMessage2.h"

namespace EnemyLTest_file {

namespace {

// Float pi, so that expected angles built from degree spreads such as (r % 11 - 5) * kPi / 180 are
// computed in float like the checked values.
constexpr float kPi = 3.14159265f;

using enemy_test::Call;
using enemy_test::Calls;
using enemy_test::Count;

// Every test starts from the pool fixture's arena with one EnemyL task; the fire and hit fixtures
// below add helpers on top of it.
class EnemyLTest : public enemy_test::EnemyPoolTest {
  protected:
    void SetUp() override {
        EnemyPoolTest::SetUp();
        // The pool is made as a task at priority 0.4; a null here means the arena could not make
        // it, and no test may go on.
        pool = CreateTask<EnemyL>(0.4f);
        ASSERT_NE(pool, nullptr);
    }
    // An entry of `kind` at (dx, dy) from the camera, so on the screen at the anchor plus (dx, dy).
    int32_t Put(int32_t kind, float dx, float dy) {
        // The arguments after x and y stay at zero except the sixth, the owner, which is -1; the
        // result is the new entry's index or -1 when no slot is free.
        return pool->AddEntry(kind, cameraX + dx, cameraY + dy, 0.0f, 0, -1, 0);
    }
    EnemyL* pool = nullptr;
};

// --- record, construction, accessors ---

TEST_F(EnemyLTest, StartsEmptyWithEveryEntryAtItsResetValues) {
    // Indexes 0 and 649 are the first and last of the 650 entries; cellMembers[24][49] is the last
    // member slot of the last of 25 cells holding 50 members each.
    EXPECT_EQ(pool->groupId, 5);
    EXPECT_EQ(pool->usedCount(), 0);
    EXPECT_EQ(pool->callSignNext(), 0);
    EXPECT_EQ(pool->shotSpeed, 8.0f);
    for (int i : {0, 649}) {
        EXPECT_EQ(pool->e.kind[i], 9999);
        EXPECT_EQ(pool->e.ownerId[i], -2);
        EXPECT_EQ(pool->e.textureSlot[i], 2);
        EXPECT_EQ(pool->e.flameMode[i], 1);
        EXPECT_EQ(pool->e.shadowMode[i], -1);
        EXPECT_EQ(pool->cellSlot[i], -9999);
    }
    EXPECT_EQ(pool->solidList[0], -1);
    EXPECT_EQ(pool->cellMembers[24][49], -1);
    ExpectDigestCoversFields(*pool);
}

TEST_F(EnemyLTest, ResetKeepsTheCallSignCounterAndEmptiesTheIndexes) {
    // A filed cell, a solid-list entry and a raised call-sign counter give the reset something to
    // undo.
    const int32_t a = Put(110, 0, 0);
    pool->callSignNext() = 7;
    pool->e.spriteX[a] = 400.0f;
    pool->FileInCell(EntryIndex(a));
    pool->solidList[0] = 3;
    pool->solidCount = 1;
    // After ResetPool only the call-sign counter survives; every entry returns to kind 9999, and
    // every cell and the solid list are emptied.
    pool->ResetPool();
    EXPECT_EQ(pool->usedCount(), 0);
    EXPECT_EQ(pool->callSignNext(), 7);
    EXPECT_EQ(pool->e.kind[a], 9999);
    for (int c = 0; c < EnemyL::kCells; ++c) {
        EXPECT_EQ(pool->cellCount[c], 0);
        EXPECT_EQ(pool->cellMembers[c][0], -1);
    }
    EXPECT_EQ(pool->solidCount, 0);
    EXPECT_EQ(pool->solidList[0], -1);
}

TEST_F(EnemyLTest, AccessorsReadTheEntryAndAnOutsideIndexReadsNothing) {
    // The camera maps to screen x 400 in this fixture, so an entry put at dx 10 reads screenX 410
    // from GetEntryInfo.
    const int32_t i = Put(60, 10, 20);
    pool->e.colorR[i] = 11;
    pool->e.colorG[i] = 12;
    pool->e.colorB[i] = 13;
    pool->e.scaleX[i] = 1.5f;
    pool->e.scaleY[i] = 2.5f;
    struct Case {
        int32_t code;
        float want;
    } cases[] = {{1, cameraY + 20}, {3, 11},   {4, 12},           {5, 13},
                 {6, 1.5f},         {7, 2.5f}, {8, cameraX + 10}, {2, 0}};
    // GetParam codes read 1 as world y, 3 to 5 as the colour channels, 6 and 7 as the scales and 8
    // as world x; code 2 gives 0 for this entry.
    for (const Case& c : cases) {
        EXPECT_EQ(pool->GetParam(EntryIndex(i), c.code), c.want) << c.code;
    }
    // Indexes 650 and -1 lie outside the pool and read 0.0.
    EXPECT_EQ(pool->GetParam(EntryIndex(650), 8), 0.0f);
    EXPECT_EQ(pool->GetParam(EntryIndex(-1), 8), 0.0f);
    // GetEntryInfo reports kind 9999 for a free entry and for one outside the pool, and it must
    // return quietly when handed a null pointer.
    EntryInfo info{};
    pool->GetEntryInfo(&info, EntryIndex(i));
    EXPECT_EQ(info.kind, 60);
    EXPECT_FLOAT_EQ(info.screenX, 410.0f);
    pool->GetEntryInfo(&info, EntryIndex(5));
    EXPECT_EQ(info.kind, 9999) << "a free entry";
    pool->GetEntryInfo(&info, EntryIndex(700));
    EXPECT_EQ(info.kind, 9999) << "outside the pool";
    pool->GetEntryInfo(nullptr, EntryIndex(i));
}

TEST_F(EnemyLTest, LocksComeBackAndCountsSeeOnlyTheirEntries) {
    // Of three kind-3002 entries, b with subState 62 drops out of CountLiveKind3002 but still
    // counts for CountKind, while the dead c counts for neither.
    const int32_t a = Put(3002, 0, 0);
    const int32_t b = Put(3002, 0, 0);
    const int32_t c = Put(3002, 0, 0);
    pool->e.subState[b] = 62;
    pool->MarkEntryDead(EntryIndex(c));
    EXPECT_EQ(pool->CountLiveKind3002(), 1);
    EXPECT_EQ(pool->CountKind(3002), 2);
    // ReleaseLock turns a taken lock (-1) back into 1, and each further call adds one: -1 becomes
    // 1, then 2.
    pool->e.lockCount[a] = -1;
    pool->ReleaseLock(EntryIndex(a));
    EXPECT_EQ(pool->e.lockCount[a], 1);
    pool->ReleaseLock(EntryIndex(a));
    EXPECT_EQ(pool->e.lockCount[a], 2);
    pool->ReleaseLock(EntryIndex(-2)); // no entry: nothing happens
    pool->MarkEntryDead(EntryIndex(-1));
    pool->MarkEntryDead(EntryIndex(650));
    EXPECT_EQ(pool->CountOwner(-1), 3) << "entries added with owner -1, the dead one now -1 too";
    // LiveEntryCount still includes c, which is marked dead but not yet freed by an Update.
    EXPECT_EQ(pool->LiveEntryCount(), 3);
}

// --- the frame ---

TEST_F(EnemyLTest, APausedFrameNeitherFreesNorMoves) {
    const int32_t i = Put(60, 100, 0);
    const int32_t j = Put(60, 200, 0);
    pool->MarkEntryDead(EntryIndex(j));
    pool->e.worldX[i] += 50.0f;
    // runState 59 makes Update skip both freeing and projection: j stays at 99989, and i keeps
    // boxX 500, the anchor's 400 plus dx 100.
    runState = 59;
    pool->Update();
    EXPECT_EQ(pool->e.kind[j], 99989);
    EXPECT_FLOAT_EQ(pool->e.boxX[i], 500.0f);
    // With runState 2 the frame frees j and projects i again. The world x moved by 50 gives boxX
    // 550, and usedCount falls to 1 because only index 0 is still held.
    runState = 2;
    pool->Update();
    EXPECT_EQ(pool->e.kind[j], 9999);
    EXPECT_EQ(pool->usedCount(), 1);
    EXPECT_FLOAT_EQ(pool->e.boxX[i], 550.0f);
}

// A new entry takes over what neither the defaults nor its kind's setup writes from the slot's last
// occupant; a slot never used since the reset holds the reset values.
TEST_F(EnemyLTest, AReusedSlotKeepsWhatItsLastOccupantLeft) {
    constexpr int32_t kPlainKind = 60; // a kind whose setup writes none of these
    const float resetVelX = pool->e.velX[0], resetSpeed = pool->e.speed[0];
    const int32_t resetItem = pool->e.itemValue[0], resetScore = pool->e.scoreValue[0];
    // A slot never used since the reset shows the reset values in the fields that kind 60's setup
    // does not write.
    const int32_t fresh = Put(kPlainKind, 100, 0);
    EXPECT_EQ(pool->e.velX[fresh], resetVelX);
    EXPECT_EQ(pool->e.speed[fresh], resetSpeed);
    EXPECT_EQ(pool->e.itemValue[fresh], resetItem);
    EXPECT_EQ(pool->e.scoreValue[fresh], resetScore);

    pool->e.velX[fresh] = 1.5f;
    pool->e.velY[fresh] = -2.5f;
    pool->e.targetAngle[fresh] = 0.75f;
    pool->e.speed[fresh] = 3.25f;
    pool->e.scoreValue[fresh] = 4321;
    pool->e.itemValue[fresh] = 765;
    pool->e.drawLayer[fresh] = 2;
    // Marking the entry and running one Update frees the slot; the next Put takes the lowest free
    // index, so it reuses that same slot and inherits its fields.
    pool->MarkEntryDead(EntryIndex(fresh));
    pool->Update();
    ASSERT_EQ(pool->e.kind[fresh], 9999);
    const float velX = pool->e.velX[fresh], velY = pool->e.velY[fresh];
    const float targetAngle = pool->e.targetAngle[fresh], speed = pool->e.speed[fresh];
    const int32_t reused = Put(kPlainKind, 100, 0);
    ASSERT_EQ(reused, fresh);
    EXPECT_EQ(pool->e.velX[reused], velX);
    EXPECT_EQ(pool->e.velY[reused], velY);
    EXPECT_EQ(pool->e.targetAngle[reused], targetAngle);
    EXPECT_EQ(pool->e.speed[reused], speed);
    EXPECT_EQ(pool->e.scoreValue[reused], 4321) << "EASY scales nothing";
    EXPECT_EQ(pool->e.itemValue[reused], 765) << "an item value not set pays the last occupant's";
    EXPECT_EQ(pool->e.drawLayer[reused], 2);
}

// Freeing the only entry, at index 0, leaves usedCount at 1, not 0.
TEST_F(EnemyLTest, TheOnlyEntryFreedLeavesUsedCountAtOne) {
    const int32_t i = Put(60, 100, 0);
    pool->MarkEntryDead(EntryIndex(i));
    pool->Update();
    EXPECT_EQ(pool->e.kind[i], 9999);
    EXPECT_EQ(pool->usedCount(), 1);
}

TEST_F(EnemyLTest, CommonStepsClearTheFlashBlinkWrapProjectAndSetTheCell) {
    const int32_t i = Put(60, 100, 0);
    const int32_t j = Put(60, 100, 0);
    // With three locks i draws no blink, while j carries a flash (state 3) and a taken lock (-1)
    // at frame 35.
    pool->e.lockCount[i] = 3;
    pool->e.state[j] = 3;
    pool->e.lockCount[j] = -1;
    pool->e.frame[j] = 35;
    pool->e.worldY[i] = cameraY + 4096.0f; // exactly one world height from the window's low edge
    pool->e.subBoxCount[i] = 2;
    pool->e.subWorldX[i][1] = cameraX;
    pool->e.subWorldY[i][1] = cameraY + 4096.0f;
    // A single draw is expected, for j's lock blink; i has no taken lock and draws nothing.
    const std::vector<int32_t> r = Draws(4321, 1);
    pool->Update();
    // The frame ends j's flash (3 becomes 2) and sets its lockBlink to the draw mod 2.
    EXPECT_EQ(pool->e.state[j], 2);
    EXPECT_EQ(pool->e.lockBlink[j], r[0] % 2);
    EXPECT_EQ(pool->e.worldY[i], cameraY - 4096.0f) << "moved by one world height";
    EXPECT_EQ(pool->e.subWorldY[i][1], cameraY + 4096.0f) << "a sub-box in the same place is not";
    // Frame 35 yields the source rect (96, 64)-(128, 96), which is column 3, row 2 of 32-pixel
    // cells laid out 16 to a row, since 35 = 2 × 16 + 3.
    EXPECT_EQ(pool->e.srcLeft[j], 96.0f);
    EXPECT_EQ(pool->e.srcTop[j], 64.0f);
    EXPECT_EQ(pool->e.srcRight[j], 128.0f);
    EXPECT_EQ(pool->e.srcBottom[j], 96.0f);
    EXPECT_EQ(pool->e.srcRight[i], 0.0f) << "off the screen the cell is left";
}

TEST_F(EnemyLTest, SingleBoxEntriesCarryTheirOwnPositionAsSubBoxZero) {
    const int32_t i = Put(60, 30, 40);
    pool->Update();
    // After a frame, an entry without sub-boxes copies its own box and world position into sub-box
    // 0, so the sub-box tests can treat it like any other entry.
    EXPECT_EQ(pool->e.subScreenX[i][0], pool->e.boxX[i]);
    EXPECT_EQ(pool->e.subScreenY[i][0], pool->e.boxY[i]);
    EXPECT_EQ(pool->e.subWorldX[i][0], pool->e.worldX[i]);
}

TEST_F(EnemyLTest, FiringGateByDistanceStartFrameAndScreen) {
    // Only the bullet pool is registered, so a shot that gets through shows as exactly one "shot"
    // call.
    Partner(TaskGroup::EnemyShot2);
    struct Case {
        const char* what;
        int32_t kind;
        float dx;
        int32_t frame;
        bool fires;
    } cases[] = {
        {"an ordinary kind far enough", 60, 200, 1000, true},
        {"within 160 pixels", 60, 159, 1000, false},
        {"before frame 500", 60, 200, 499, false},
        {"kind 108 ignores the distance", 108, 1, 1000, true},
        {"kind 109 stops only within 64", 109, 100, 1000, true},
        {"kind 109 within 64", 109, 63, 1000, false},
        {"kind 301 ignores distance and start", 301, 1, 10, true},
        {"kind 301 ignores the screen", 301, 2000, 10, true},
        {"kind 40 may fire off screen", 40, 600, 1000, true},
        {"kind 51 may not", 51, 600, 1000, false},
        {"right on the field's right edge counts as on screen", 60, 400, 1000, true},
    };
    for (const Case& c : cases) {
        pool->ResetPool();
        Calls().clear();
        // sceneFrame gates the start: every kind in the table except 301 fires only from frame 500
        // on.
        sceneFrame = c.frame;
        // dx is measured from the camera point. An ordinary kind needs 160 pixels and kind 109
        // needs 64. dx 400 puts the entry at screen x 800, the field's right edge, which still
        // counts as on screen.
        const int32_t i = Put(c.kind, c.dx, 0);
        // Three locks keep the lock blink from drawing before the fire step, so no unplanned
        // random draw happens.
        pool->e.lockCount[i] = 3;
        pool->e.firePattern[i] = 0;
        pool->e.fireRequest[i] = 1;
        pool->Update();
        EXPECT_EQ(Count("shot"), c.fires ? 1 : 0) << c.what;
        // fireRequest is reset to -1 after the frame whether or not the gate let the shot out.
        EXPECT_EQ(pool->e.fireRequest[i], -1) << c.what;
    }
}

// FireOnce fires one pattern from a plain kind-60 entry placed 300 pixels out, past the 160-pixel
// distance gate.
class EnemyLFireTest : public EnemyLTest {
  protected:
    // Fires `pattern` once from an entry 300 pixels right of the ship, heading `angle`.
    int32_t FireOnce(int32_t pattern, float angle = 0.0f) {
        const int32_t i = Put(60, 300, 0);
        pool->e.lockCount[i] = 3; // no lock blink draw
        pool->e.angle[i] = angle;
        pool->e.speed[i] = 2.0f;
        pool->e.partner[i] = 17;
        pool->e.firePattern[i] = pattern;
        pool->e.fireRequest[i] = 1;
        pool->Update();
        return i;
    }
};

TEST_F(EnemyLFireTest, PatternThreeAimsWithTheSpreadAtShotSpeed) {
    Partner(TaskGroup::EnemyShot2);
    // The spread draw gives r % 11 - 5, from -5 to +5 degrees around pi, the heading from an entry
    // right of the camera back toward it. The speed is the pool's shotSpeed of 8.
    const std::vector<int32_t> r = Draws(99, 1);
    FireOnce(3);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].type, 3);
    EXPECT_FLOAT_EQ(Calls()[0].angle, kPi + static_cast<float>(r[0] % 11 - 5) * kPi / 180.0f);
    EXPECT_EQ(Calls()[0].speed, 8.0f);
    EXPECT_EQ(Calls()[0].scale, 1.0f);
}

TEST_F(EnemyLFireTest, TheLockBlinkIsDrawnBeforeTheFireStep) {
    Partner(TaskGroup::EnemyShot2);
    const int32_t i = Put(60, 300, 0);
    pool->e.lockCount[i] = -1;
    pool->e.firePattern[i] = 3;
    pool->e.fireRequest[i] = 1;
    // The blink takes the first draw and the spread the second; swapping these two steps in Update
    // would change both checks.
    const std::vector<int32_t> r = Draws(555, 2);
    pool->Update();
    EXPECT_EQ(pool->e.lockBlink[i], r[0] % 2);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_FLOAT_EQ(Calls()[0].angle, kPi + static_cast<float>(r[1] % 11 - 5) * kPi / 180.0f);
}

TEST_F(EnemyLFireTest, PatternTenDrawsTheSpreadThenTheSpeed) {
    Partner(TaskGroup::EnemyShot2);
    // Pattern 10 draws the spread first and then a speed of 2 plus r % 1000 / 1000, between 2.0
    // and 2.999; for r[1] = 1500 the speed is 2.5.
    const std::vector<int32_t> r = Draws(2024, 2);
    FireOnce(10);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].type, 31);
    EXPECT_FLOAT_EQ(Calls()[0].angle, kPi + static_cast<float>(r[0] % 11 - 5) * kPi / 180.0f);
    EXPECT_FLOAT_EQ(Calls()[0].speed, 2.0f + static_cast<float>(r[1] % 1000) / 1000.0f);
}

TEST_F(EnemyLFireTest, PatternSeventeenFiresTwoBackwardShotsBesideTheNose) {
    Partner(TaskGroup::EnemyShot2);
    // With angle 0, h is pi/2. Each shot starts 48 pixels from the entry at h + 0.3 or h - 0.3, in
    // that order, and heads at -h with speed -14.
    const int32_t i = FireOnce(17, 0.0f);
    ASSERT_EQ(Calls().size(), 2u);
    const float x = pool->e.worldX[i];
    const float y = pool->e.worldY[i];
    const float h = 1.57079637f;
    for (int k = 0; k < 2; ++k) {
        const float side = k == 0 ? 0.3f : -0.3f;
        EXPECT_EQ(Calls()[k].type, 15);
        EXPECT_FLOAT_EQ(Calls()[k].x, x + 48.0f * std::cos(h + side));
        EXPECT_FLOAT_EQ(Calls()[k].y, y + 48.0f * std::sin(h + side));
        EXPECT_FLOAT_EQ(Calls()[k].angle, -h);
        EXPECT_EQ(Calls()[k].speed, -14.0f);
        EXPECT_EQ(Calls()[k].scale, 1.0f);
    }
}

TEST_F(EnemyLFireTest, EveryPatternAddsWhatItsRowSays) {
    // All four partner groups are registered, so every pattern's adds are recorded under a tag:
    // shot, enemyh, lowshot or myshot.
    Partner(TaskGroup::EnemyShot2);
    Partner(TaskGroup::EnemyH);
    Partner(TaskGroup::LowShot);
    Partner(TaskGroup::MyShot2);
    struct Case {
        int32_t pattern;
        std::vector<std::string> adds;
        int32_t draws;
        int32_t firstType;
    } cases[] = {
        {0, {"shot"}, 0, 0},
        {5, {"shot", "shot", "shot", "shot", "shot"}, 0, 1},
        {6, {"shot", "shot", "shot", "shot", "shot"}, 0, 1},
        {7, {"enemyh"}, 0, 200},
        {15, {"shot", "shot"}, 0, 15},
        {18, {"lowshot"}, 0, 101},
        {19, {"enemyh"}, 1, 209},
        {20, {"enemyh"}, 1, 210},
        {21, {}, 0, 0},
        {22, {"lowshot", "lowshot", "lowshot", "lowshot", "lowshot"}, 0, 102},
        {23, {"shot"}, 0, 850},
        {25, {}, 1, 0}, // the spread; the new beam takes no lock, so no lock blink
        {26, {"myshot", "myshot", "myshot", "myshot", "myshot"}, 0, 0},
        {99999, {}, 0, 0},
        {999999, {}, 0, 0},
    };
    for (const Case& c : cases) {
        pool->ResetPool();
        Calls().clear();
        // The difference in GameRandCount counts the draws a pattern spends, which must match the
        // draws column even when the pattern adds nothing, as pattern 25 does.
        const uint64_t before = GameRandCount();
        // Starting objectSerial at 40 lets patterns 7 and 25 show that each uses exactly one
        // serial.
        objectSerial = 40;
        const int32_t i = FireOnce(c.pattern);
        std::vector<std::string> adds;
        for (const Call& k : Calls()) {
            adds.push_back(k.what);
        }
        EXPECT_EQ(adds, c.adds) << "pattern " << c.pattern;
        EXPECT_EQ(GameRandCount() - before, static_cast<uint64_t>(c.draws)) << "pattern " << c.pattern;
        if (!Calls().empty()) {
            EXPECT_EQ(Calls()[0].type, c.firstType) << "pattern " << c.pattern;
        }
        EXPECT_EQ(pool->e.fireRequest[i], -1);
        if (c.pattern == 7) {
            EXPECT_EQ(Calls()[0].a, 40);
            EXPECT_EQ(objectSerial, 41);
        }
        if (c.pattern == 25) {
            EXPECT_EQ(pool->CountKind(2500), 1);
            EXPECT_EQ(objectSerial, 41);
        }
        if (c.pattern == 23) {
            // Pattern 23 passes the firing entry's index as b and 5, the pool's groupId, as a.
            EXPECT_EQ(Calls()[0].b, i);
            EXPECT_EQ(Calls()[0].a, 5);
        }
        if (c.pattern == 5) {
            // Pattern 5 lays its five shots 10 degrees apart, from 70 to 110 degrees, with the
            // entry heading 0.
            for (int k = 0; k < 5; ++k) {
                EXPECT_FLOAT_EQ(Calls()[k].angle, static_cast<float>(70 + 10 * k) * kPi / 180.0f);
            }
        }
    }
}

TEST_F(EnemyLFireTest, TheGameRoutesReachTheBulletPool) {
    // Clearing the override sends partner adds to real tasks, so pattern 5's five shots land as
    // five live EnemyShot2 entries.
    EnemyPartners::SetOverride(nullptr);
    EnemyShot2* bullets = CreateTask<EnemyShot2>(EnemyShot2::kRunPriority);
    ASSERT_NE(bullets, nullptr);
    FireOnce(5);
    EXPECT_EQ(bullets->LiveEntryCount(), 5);
}

TEST_F(EnemyLFireTest, MissingPoolsAddNothingButKeepTheirDraws) {
    // No partner is registered here, so each add finds no pool; the random draws still happen,
    // keeping the sequence the same whether or not the pools exist.
    struct Case {
        int32_t pattern;
        uint64_t draws;
    } cases[] = {{19, 1}, {3, 1}, {10, 2}, {20, 1}};
    for (const Case& c : cases) {
        pool->ResetPool();
        const uint64_t before = GameRandCount();
        FireOnce(c.pattern);
        EXPECT_TRUE(Calls().empty()) << "pattern " << c.pattern;
        EXPECT_EQ(GameRandCount() - before, c.draws) << "pattern " << c.pattern << ": drawn in any case";
    }
}

// --- drawing ---

TEST_F(EnemyLTest, DrawCullsDrawsDeadEntriesAndSkipsTheRingAtItsVanishingScale) {
    // Shadow mode 0, three locks and a 32-pixel source rect make each of a, b and c worth exactly
    // one sprite draw.
    const int32_t a = Put(60, 0, 0);
    const int32_t b = Put(60, 0, 0);
    const int32_t c = Put(60, 0, 0);
    for (int32_t i : {a, b, c}) {
        pool->e.shadowMode[i] = 0;
        pool->e.lockCount[i] = 3;
        pool->e.srcRight[i] = pool->e.srcBottom[i] = 32.0f;
    }
    pool->MarkEntryDead(EntryIndex(b));      // still drawn this frame
    pool->e.spriteX[c] = fieldRight + 64.0f; // exactly on the margin: culled
    drawCount = 0;
    pool->Draw(nullptr);
    // a and the dead b are drawn, while c at fieldRight + 64 is culled, so the margin test is
    // strict.
    EXPECT_EQ(drawCount, 2);
    // subState 43 asks for a ring, but at scale 1.25 no ring is drawn.
    pool->e.subState[a] = 43;
    pool->e.scaleX[a] = pool->e.scaleY[a] = 1.25f;
    drawCount = 0;
    pool->Draw(nullptr);
    EXPECT_EQ(drawCount, 2) << "no ring at scale 1.25";
    pool->e.scaleX[a] = pool->e.scaleY[a] = 0.75f;
    pool->e.lockCount[a] = -1; // lock marker too
    pool->e.shadowMode[a] = 2;
    pool->e.flameMode[a] = 14;
    drawCount = 0;
    pool->Draw(nullptr);
    // At scale 0.75 the ring, the lock marker, shadow mode 2 and flame mode 14 together add four
    // draws to the two sprites.
    EXPECT_EQ(drawCount, 2 + 4);
}

TEST_F(EnemyLTest, ADrawLayerOutsideTheUsedOnesNeitherDrawsNorHangs) {
    const int32_t a = Put(60, 0, 0);
    const int32_t b = Put(60, 0, 0);
    pool->e.shadowMode[a] = pool->e.shadowMode[b] = 0;
    pool->e.lockCount[a] = pool->e.lockCount[b] = 3;
    // Layers 77 and -3 lie outside the layers Draw walks, so b is skipped while a still draws, and
    // the call returns.
    pool->e.drawLayer[b] = 77;
    drawCount = 0;
    pool->Draw(nullptr);
    EXPECT_EQ(drawCount, 1);
    pool->e.drawLayer[b] = -3;
    drawCount = 0;
    pool->Draw(nullptr);
    EXPECT_EQ(drawCount, 1);
}

// --- screen cells, solid list, placement ---

TEST_F(EnemyLTest, FilingFollowsTheColumnAndRowBands) {
    // The grid is five columns by five rows. y below 96 is row 0 and 96 starts row 1, so (400, 95)
    // files in cell 2 and (400, 96) in cell 7. x 111.9 is column 0 and 112 is column 1.
    const int32_t i = Put(110, 0, 0);
    struct Case {
        float x, y;
        int32_t cell;
    } cases[] = {{111.9f, 0.0f, 0},  {112.0f, 0.0f, 1},     {879.0f, 863.0f, 24},   {400.0f, 95.0f, 2},
                 {400.0f, 96.0f, 7}, {-80.0f, 0.0f, -9999}, {400.0f, 864.0f, -9999}};
    for (const Case& c : cases) {
        // A point left of the grid (x -80) or below it (y 864) is unfiled to -9999, unlike a point
        // above the grid, which keeps its old cell.
        pool->e.spriteX[i] = c.x;
        pool->e.spriteY[i] = c.y;
        pool->FileInCell(EntryIndex(i));
        EXPECT_EQ(pool->cellSlot[i], c.cell) << c.x << "," << c.y;
    }
    pool->e.spriteX[i] = 400.0f;
    pool->e.spriteY[i] = 400.0f;
    pool->FileInCell(EntryIndex(i));
    // (400, 400) files in cell 12, the middle of the 5 × 5 grid.
    EXPECT_EQ(pool->cellSlot[i], 12);
    pool->e.spriteY[i] = -96.0f; // risen above the grid: stays where it was
    pool->FileInCell(EntryIndex(i));
    EXPECT_EQ(pool->cellSlot[i], 12);
    EXPECT_EQ(pool->cellCount[12], 1);
}

TEST_F(EnemyLTest, MovingCellsKeepTheOtherMembersInOrderAndAFullCellRefuses) {
    std::vector<int32_t> ids;
    // 51 entries are filed at one point; a cell holds 50, so the 51st is refused.
    for (int k = 0; k < 51; ++k) {
        const int32_t i = Put(110, 0, 0);
        pool->e.spriteX[i] = 400.0f;
        pool->e.spriteY[i] = 400.0f;
        pool->FileInCell(EntryIndex(i));
        ids.push_back(i);
    }
    EXPECT_EQ(pool->cellCount[12], 50);
    EXPECT_EQ(pool->cellSlot[ids[50]], -9999) << "a full cell leaves the entry unfiled";
    pool->FileInCell(EntryIndex(ids[3])); // same cell: untouched
    EXPECT_EQ(pool->cellMembers[12][3], ids[3]);
    // Moving ids[1] to x 600 files it in cell 13. Cell 12 closes the gap by shifting the later
    // members down one in order and writes -1 into its freed last slot.
    pool->e.spriteX[ids[1]] = 600.0f;
    pool->FileInCell(EntryIndex(ids[1]));
    EXPECT_EQ(pool->cellSlot[ids[1]], 13);
    EXPECT_EQ(pool->cellCount[12], 49);
    EXPECT_EQ(pool->cellMembers[12][0], ids[0]);
    EXPECT_EQ(pool->cellMembers[12][1], ids[2]);
    EXPECT_EQ(pool->cellMembers[12][49], -1);
    pool->MarkEntryDead(EntryIndex(ids[0])); // a destroyed entry leaves its cell
    EXPECT_EQ(pool->cellCount[12], 48);
    EXPECT_EQ(pool->cellMembers[12][0], ids[2]);
}

TEST_F(EnemyLTest, SolidListFollowsTheScreenAndBlocksCellPlacement) {
    const int32_t wall = Put(655, 0, 0);
    EXPECT_EQ(pool->solidCount, 1) << "on the screen, a mirror joins the list as it is made";
    EXPECT_EQ(pool->cellSlot[wall], 1);
    pool->e.hitHalfW[wall] = pool->e.hitHalfH[wall] = 16.0f; // the box the placement tests measure
    pool->e.scaleX[wall] = pool->e.scaleY[wall] = 0.75f;
    // One sub-box at cameraX + 100 gives the wall's box: half 16 scaled by 0.75 is 12, spanning
    // +88 to +112.
    pool->e.subBoxCount[wall] = 1;
    pool->e.subWorldX[wall][0] = cameraX + 100.0f;
    pool->e.subWorldY[wall][0] = cameraY;
    // Calling UpdateSolidList again while the wall is still on screen must not list it twice.
    pool->UpdateSolidList(EntryIndex(wall));
    EXPECT_EQ(pool->solidCount, 1) << "listed once";
    const int32_t crawler = Put(110, 0, 0);
    // The probe at +90 with size 8 reaches into the wall's span and is refused (-1); at +60 it
    // falls short and is free (1).
    EXPECT_EQ(pool->IsCellPlaceFree(EntryIndex(crawler), cameraX + 90.0f, cameraY, 0.0f, 8.0f), -1);
    EXPECT_EQ(pool->IsCellPlaceFree(EntryIndex(crawler), cameraX + 60.0f, cameraY, 0.0f, 8.0f), 1)
        << "16 + 8 short of the wall's box, touching no edge";
    // 513 pixels left of the field takes the wall off the list; its cellSlot becomes -1 and the
    // same probe is free again.
    pool->e.spriteX[wall] = fieldLeft - 513.0f;
    pool->UpdateSolidList(EntryIndex(wall));
    EXPECT_EQ(pool->solidCount, 0);
    EXPECT_EQ(pool->cellSlot[wall], -1);
    EXPECT_EQ(pool->IsCellPlaceFree(EntryIndex(crawler), cameraX + 90.0f, cameraY, 0.0f, 8.0f), 1);
}

TEST_F(EnemyLTest, CellPlacementComparesWithTheOneCellOfTheProbe) {
    const int32_t a = Put(110, 0, 0);
    const int32_t b = Put(110, 40, 0);
    // The Update files both entries from their frame positions; at screen x 400 and 440 they share
    // a cell.
    pool->Update(); // both filed by the frame
    EXPECT_EQ(pool->cellSlot[a], pool->cellSlot[b]);
    // IsCellPlaceFree compares only against entries in the probe's cell. +30 lands on b at +40 and
    // is refused, -30 is free, and a point outside the grid is refused outright.
    EXPECT_EQ(pool->IsCellPlaceFree(EntryIndex(a), cameraX + 30.0f, cameraY, 0.0f, 8.0f), -1);
    EXPECT_EQ(pool->IsCellPlaceFree(EntryIndex(a), cameraX - 30.0f, cameraY, 0.0f, 8.0f), 1);
    EXPECT_EQ(pool->IsCellPlaceFree(EntryIndex(a), cameraX + 2000.0f, cameraY, 0.0f, 8.0f), -1)
        << "outside the grid";
}

TEST_F(EnemyLTest, PlaceFreeRulesByStage) {
    // In stage 1 any live entry blocks; stage 6 lets only kind 205 block; and back in stage 1 a
    // marked-dead entry no longer blocks.
    const int32_t mover = Put(60, 0, 0);
    const int32_t other = Put(60, 40, 0);
    const float x = cameraX + 30.0f;
    EXPECT_EQ(pool->IsPlaceFree(EntryIndex(mover), x, cameraY, 0.0f, 8.0f), -1);
    stageId = 6;
    EXPECT_EQ(pool->IsPlaceFree(EntryIndex(mover), x, cameraY, 0.0f, 8.0f), 1) << "only kind 205 blocks";
    pool->e.kind[other] = 205;
    EXPECT_EQ(pool->IsPlaceFree(EntryIndex(mover), x, cameraY, 0.0f, 8.0f), -1);
    stageId = 1;
    pool->MarkEntryDead(EntryIndex(other));
    EXPECT_EQ(pool->IsPlaceFree(EntryIndex(mover), x, cameraY, 0.0f, 8.0f), 1)
        << "a destroyed entry does not";
}

// --- partner search and helpers ---

TEST_F(EnemyLTest, PartnerSearchDrawsOnlyAmongSeveralCandidates) {
    for (int k = 0; k < 10; ++k) {
        // Kind 25 sits at the even indexes 0, 2, 4, 6 and 8, and kind 60 at the odd ones.
        Put(k % 2 == 0 ? 25 : 60, 0, 0);
    }
    uint64_t before = GameRandCount();
    // EL_Serch(start, end, kind) answers -1 with no candidate and the lone index with one
    // candidate, drawing nothing in either case.
    EXPECT_EQ(pool->EL_Serch(0, 100, 61), -1);
    EXPECT_EQ(pool->EL_Serch(3, 5, 60), 3) << "one candidate";
    EXPECT_EQ(GameRandCount(), before) << "no draw for none or one";
    const std::vector<int32_t> r = Draws(5, 1);
    // With five candidates it draws once and takes candidate r % 5 in index order, with the end of
    // 9999 cut to usedCount. For r[0] = 7 that is candidate 2, index 4.
    EXPECT_EQ(pool->EL_Serch(0, 9999, 25), 2 * (r[0] % 5)) << "end beyond usedCount";
}

TEST_F(EnemyLTest, PartnerSearchOverManyCandidatesPicksOneAndGoesOn) {
    // With 300 candidates the pick is r % 300 over all of them, and runState must not become
    // 999999.
    for (int k = 0; k < 300; ++k) {
        Put(25, 0, 0);
    }
    const std::vector<int32_t> r = Draws(77, 1);
    EXPECT_EQ(pool->EL_Serch(0, 650, 25), r[0] % 300);
    EXPECT_NE(runState, 999999);
}

TEST_F(EnemyLTest, ObjectSearchCountsOnlyKindZeroObjectsAndTakesAnyNumber) {
    // EM_Serch looks over the arena's EnemyM tasks and answers -1 when there are none.
    EXPECT_EQ(EnemyL::EM_Serch(), -1);
    for (int k = 0; k < 300; ++k) {
        EnemyM* m = CreateTask<EnemyM>(0.45f);
        ASSERT_NE(m, nullptr);
        m->kind = k == 0 ? 7 : 0; // the first object is not a quarry
    }
    const std::vector<int32_t> r = Draws(13, 1);
    // The first object has kind 7 and is skipped, so the 299 kind-0 objects are the candidates,
    // and the answer is 1 + r % 299, counted in object order.
    EXPECT_EQ(EnemyL::EM_Serch(), 1 + r[0] % 299);
    EXPECT_NE(runState, 999999);
}

// A stage whose every cell holds one tile value; it remembers where it was asked.
class FakeStage : public StageBase {
  public:
    // Records the point it was asked about, so tests can check where ProbeTerrain looked.
    int32_t TileAt(float x, float y) override {
        askedX = x;
        askedY = y;
        return tile;
    }
    int32_t tile = 0;
    float askedX = 0.0f, askedY = 0.0f;
};

TEST_F(EnemyLTest, TerrainProbeByStage) {
    // ProbeTerrain(x, y, angle, dist, kind) answers -1 while no stage task exists.
    EXPECT_EQ(EnemyL::ProbeTerrain(100, 100, 0, 32, 200), -1) << "no stage";
    FakeStage* stage = CreateTask<FakeStage>(0.3f);
    ASSERT_NE(stage, nullptr);
    struct Case {
        int32_t stage, kind, tile, want;
    } cases[] = {
        {1, 60, 41, 1},   {1, 60, 42, -1},  {2, 200, 38, 1}, {2, 200, 16, -1}, {2, 500, 15, 1},
        {2, 500, 16, -1}, {2, 300, 30, -1}, {6, 2, 27, 1},   {6, 60, 3, 5},    {6, 60, 29, -1},
        {7, 60, 0, 1},    {9, 60, 34, 1},   {9, 60, 35, -1}, {13, 60, 77, 77}, {4, 60, 0, -1},
    };
    // Each row sets the stage, the kind and the tile under every point. Stage 13 hands back the
    // tile value itself (77), and stage 4 answers -1 even on tile 0.
    for (const Case& c : cases) {
        stageId = c.stage;
        stage->tile = c.tile;
        EXPECT_EQ(EnemyL::ProbeTerrain(100, 100, 0, 32, c.kind), c.want)
            << "stage " << c.stage << " kind " << c.kind << " tile " << c.tile;
    }
    // The probe point: `dist` along angle - pi/2 (angle 0: up the world), wrapped once.
    stageId = 1;
    // Angle 0 and dist 32 from (100, 10) give y -22, which wraps by the world height 8192 to 8170.
    EnemyL::ProbeTerrain(100, 10, 0, 32, 60);
    EXPECT_NEAR(stage->askedX, 100.0f, 1e-3);
    EXPECT_NEAR(stage->askedY, 10.0f - 32.0f + 8192.0f, 1e-2);
    stageId = 6;
    EnemyL::ProbeTerrain(10, 100, 0, 32, 50); // kind 50 looks left, wrapped on that side
    EXPECT_EQ(stage->askedX, 10.0f - 32.0f + 8192.0f);
    EXPECT_EQ(stage->askedY, 100.0f);
    EnemyL::ProbeTerrain(-10, 100, 0, 32, 60); // an unlisted kind tests the point itself, unwrapped
    EXPECT_EQ(stage->askedX, -10.0f);
}

TEST_F(EnemyLTest, ShadowsOnWaterAndCloudStagesAreResetEveryFrame) {
    FakeStage* stage = CreateTask<FakeStage>(0.3f);
    // In stage 9 each frame reads the tile at the shadow point, worldX + 64: tile 5 makes
    // shadowMode 2 and tile 0 makes it 0.
    stageId = 9;
    const int32_t a = Put(60, 0, 0);
    const int32_t b = Put(508, 0, 0);
    const int32_t c = Put(60, 0, 0);
    for (int32_t i : {a, b}) {
        pool->e.shadowMode[i] = 5;
        pool->e.lockCount[i] = 3;
    }
    pool->e.shadowMode[c] = -1;
    pool->e.lockCount[c] = 3;
    stage->tile = 5;
    pool->Update();
    EXPECT_EQ(pool->e.shadowMode[a], 2);
    EXPECT_EQ(pool->e.shadowMode[b], 5) << "kind 508 keeps its own";
    EXPECT_EQ(pool->e.shadowMode[c], -1) << "an entry without a shadow stays without";
    stage->tile = 0; // open water under the shadow's point
    pool->Update();
    EXPECT_EQ(pool->e.shadowMode[a], 0);
    EXPECT_EQ(stage->askedX, pool->e.worldX[a] + 64.0f);
}

TEST_F(EnemyLTest, AnimationModes) {
    const int32_t i = Put(60, 0, 0);
    pool->e.baseFrame[i] = pool->e.frame[i] = 16;
    int calls9 = 0;
    for (; calls9 < 9; ++calls9) {
        // With hold 8 the frame advances once every 9 calls, so nine calls take it from 16 to 17.
        pool->StepAnimation(EntryIndex(i), 8, 0);
    }
    EXPECT_EQ(pool->e.frame[i], 17) << "hold 8: one frame every 9 Calls()";
    struct Case {
        int32_t bank;
        int32_t offset;
    } banks[] = {{-13, 0}, {-12, 1}, {-9, 1}, {-8, 2}, {-5, 2}, {-4, 3},
                 {3, 3},   {4, 5},   {7, 5},  {8, 6},  {11, 6}, {12, 7}};
    // Mode 11 sets the frame to baseFrame plus an offset picked by bank. Up to -13 gives 0, -12 to
    // -9 give 1, -8 to -5 give 2, -4 to 3 give 3, 4 to 7 give 5, 8 to 11 give 6, and 12 gives 7;
    // going from bank 3 to bank 4 jumps from offset 3 to offset 5.
    for (const Case& c : banks) {
        pool->e.bank[i] = c.bank;
        pool->StepAnimation(EntryIndex(i), 0, 11);
        EXPECT_EQ(pool->e.frame[i], 16 + c.offset) << c.bank;
    }
    pool->e.frame[i] = 20;
    pool->StepAnimation(EntryIndex(i), 0, 1); // 21 mod 8 is 5: back to the base
    EXPECT_EQ(pool->e.frame[i], 16);
}

TEST_F(EnemyLTest, OnScreenIsStrict) {
    const int32_t i = Put(60, 0, 0);
    // IsOnScreen with margin 64 is strict: exactly fieldLeft - 64 is off (-1), while fieldLeft -
    // 63.9 is on (1).
    pool->e.spriteX[i] = fieldLeft - 64.0f;
    EXPECT_EQ(pool->IsOnScreen(EntryIndex(i), 64.0f), -1);
    pool->e.spriteX[i] = fieldLeft - 63.9f;
    EXPECT_EQ(pool->IsOnScreen(EntryIndex(i), 64.0f), 1);
    EXPECT_EQ(pool->IsOnScreen(EntryIndex(650), 64.0f), -1);
}

// --- creation ---

TEST_F(EnemyLTest, TurretKindsSearchFromHigherUpAndAFailedAddAnswersMinusOne) {
    // Ten entries fill indexes 0 to 9, leaving 10 as the lowest free entry.
    for (int k = 0; k < 10; ++k) {
        Put(60, 0, 0);
    }
    // Kind 401 searches from 400 above the lowest free entry and lands at 410. Its turret, kind
    // 403, goes ten further to 420, raising usedCount to 421 while index 10 stays free.
    EXPECT_EQ(Put(401, 0, 0), 410);
    EXPECT_EQ(pool->e.kind[420], 403) << "its turret searches from 410 above the lowest free entry";
    EXPECT_EQ(pool->usedCount(), 421);
    EXPECT_EQ(pool->e.kind[10], 9999);
    pool->ResetPool();
    for (int k = 0; k < 300; ++k) {
        Put(60, 0, 0);
    }
    // With 300 entries held, kind 401's search would start at 700, past the 650 entries, so it
    // fails, and 403 fails too; kind 402 simply takes the lowest free slot, 300.
    EXPECT_EQ(Put(401, 0, 0), -1);
    EXPECT_EQ(Put(403, 0, 0), -1);
    EXPECT_EQ(Put(402, 0, 0), 300);
    pool->ResetPool();
    for (int k = 0; k < 650; ++k) {
        Put(60, 0, 0);
    }
    // A full pool refuses any further add with -1 and leaves usedCount at 650.
    EXPECT_EQ(Put(60, 0, 0), -1);
    EXPECT_EQ(pool->usedCount(), 650);
}

TEST_F(EnemyLTest, CreationTailWrapsAndReportsTargets) {
    Score* score = CreateTask<Score>(0.5f, Score::kModeRun, 0);
    ASSERT_NE(score, nullptr);
    // An x one past cameraX + 4096 wraps by the world width 8192 to cameraX - 4095.
    const int32_t i = pool->AddEntry(60, cameraX + 4096.0f + 1.0f, cameraY, 0.0f, 0, -1, 0);
    EXPECT_EQ(pool->e.worldX[i], cameraX - 4096.0f + 1.0f);
    // Kinds set their locks in their setups; the tail reads them afterwards, so an add into a slot
    // that kept its locks shows the report.
    pool->e.lockCount[i] = 2;
    pool->MarkEntryDead(EntryIndex(i));
    pool->Update();
    ScoreInfo info{};
    score->GetScoreInfo(&info);
    const int32_t appeared = info.appearedCount;
    pool->AddEntry(60, cameraX, cameraY, 0.0f, 0, -1, 0);
    score->GetScoreInfo(&info);
    EXPECT_EQ(info.appearedCount, appeared + 1);
}

TEST_F(EnemyLTest, CallSignsWrapAroundTheTable) {
    // CallSign takes its index modulo 120 in both directions, so 120 gives entry 0 and -1 gives
    // entry 119.
    EXPECT_STREQ(EnemyL::CallSign(0), EnemyL::CallSign(120));
    EXPECT_STREQ(EnemyL::CallSign(119), EnemyL::CallSign(-1));
    // Each of the 120 signs is 3 to 19 characters long, made only of capitals, spaces and dashes.
    for (int n = 0; n < 120; ++n) {
        const char* s = EnemyL::CallSign(n);
        const size_t len = std::strlen(s);
        EXPECT_GE(len, 3u);
        EXPECT_LE(len, 19u);
        for (size_t k = 0; k < len; ++k) {
            EXPECT_TRUE((s[k] >= 'A' && s[k] <= 'Z') || s[k] == ' ' || s[k] == '-') << s;
        }
    }
}

// --- hit tests ---

class EnemyLHitTest : public EnemyLTest {
  protected:
    // A live, hittable entry at (dx, dy) from the anchor with `hp` hit points.
    int32_t Target(int32_t kind, float dx, float dy, float hp) {
        // Target sets hp and maxHp equal and gives three locks, so no lock blink is drawn and the
        // first hit is a plain damage hit.
        const int32_t i = Put(kind, dx, dy);
        pool->e.hp[i] = pool->e.maxHp[i] = hp;
        pool->e.lockCount[i] = 3;
        return i;
    }
    // The rectangle of half size h around anchor + (dx, dy).
    static constexpr float kX = 400.0f, kY = 512.0f;
};

TEST_F(EnemyLHitTest, MainShotHitsTheFirstOverlapAndTouchingEdgesMiss) {
    const int32_t a = Target(60, 0, 0, 10.0f); // box 384..416
    // HitTestShot takes left, top, right, bottom, damage and code; a left edge of 416 only touches
    // the box's right edge and misses.
    EXPECT_EQ(pool->HitTestShot(416.0f, 500, 430, 520, 1.0f, 0), -1) << "edge on the box's edge";
    // An overlap at 410 hits a, takes damage 1 (10 becomes 9) and starts the flash, state 3.
    EXPECT_EQ(pool->HitTestShot(410.0f, 500, 430, 520, 1.0f, 0), a);
    EXPECT_EQ(pool->e.hp[a], 9.0f);
    EXPECT_EQ(pool->e.state[a], 3);
    pool->e.hitLayer[a] = 75;
    EXPECT_EQ(pool->HitTestShot(410.0f, 500, 430, 520, 1.0f, 0), -1) << "layer 75 is missed by the main shot";
}

TEST_F(EnemyLHitTest, AnImmuneOrBrokenEntryInFrontStopsTheShot) {
    // hp 9999 makes the front entry immune and hp 0 leaves it broken. Placed first, either one
    // answers 62 and shields b behind it, and neither loses hit points.
    for (float front : {9999.0f, 0.0f}) {
        pool->ResetPool();
        const int32_t a = Target(60, 0, 0, front);
        const int32_t b = Target(60, 0, 0, 10.0f);
        EXPECT_EQ(pool->HitTestShot(390, 500, 410, 520, 1.0f, 0), 62) << front;
        EXPECT_EQ(pool->e.hp[b], 10.0f);
        EXPECT_EQ(pool->e.hp[a], front);
    }
}

TEST_F(EnemyLHitTest, CodeTenAnswersTheNearestWithoutDamageAndCodesFilterSides) {
    // a at (+50, 0) and b at (0, +50) are both 50 from the camera, and c at the anchor has a half
    // box of 0.5, so only a tight rect meets it.
    const int32_t a = Target(60, 50, 0, 10.0f);
    const int32_t b = Target(60, 0, 50, 10.0f); // the same distance from the camera
    const int32_t c = Target(4, 0, 0, 10.0f);   // a kind of the named side
    pool->e.hitHalfW[a] = pool->e.hitHalfH[a] = 100.0f;
    pool->e.hitHalfW[b] = pool->e.hitHalfH[b] = 100.0f;
    pool->e.hitHalfW[c] = pool->e.hitHalfH[c] = 0.5f;
    // Code 10 answers the overlapping entry nearest the camera, here c at distance 0, and damages
    // none.
    EXPECT_EQ(pool->HitTestShot(399, 511, 401, 513, 1.0f, 10), c);
    // Code 100 passes over c (kind 4) and picks between a and b at equal distance; hp[a] is set
    // back to 10 before the next check.
    EXPECT_EQ(pool->HitTestShot(399, 511, 401, 513, 1.0f, 100), a) << "code 100 meets only kinds 25 and up";
    pool->e.hp[a] = 10.0f;
    EXPECT_EQ(pool->HitTestShot(399, 511, 401, 513, 1.0f, 101), c) << "code 101 only the named fighters";
    pool->e.hp[c] = 10.0f;
    pool->e.kind[c] = 60;
    pool->e.worldX[c] = cameraX + 50.0f; // now as far as a and b
    pool->e.worldY[c] = cameraY;
    // After the move, c is kind 60 at +50 and ties with a and b; code 10 keeps the lowest index,
    // a, and still damages nobody.
    EXPECT_EQ(pool->HitTestShot(399, 511, 401, 513, 1.0f, 10), a) << "a tie keeps the lower index";
    EXPECT_EQ(pool->e.hp[a], 10.0f);
    EXPECT_EQ(pool->e.hp[b], 10.0f);
    // A rect far from every box answers -1.
    EXPECT_EQ(pool->HitTestShot(0, 0, 1, 1, 1.0f, 10), -1);
}

TEST_F(EnemyLHitTest, StageFourScalesTheBoxes) {
    const int32_t a = Target(60, 0, 0, 10.0f);
    // Half 16 scaled by 2 is 32, so the box spans 368..432 in stage 4 and 384..416 elsewhere; the
    // rect starting at 420 meets only the scaled box.
    pool->e.scaleX[a] = pool->e.scaleY[a] = 2.0f; // box half 32 in stage 4
    EXPECT_EQ(pool->HitTestShot(420, 500, 440, 520, 1.0f, 0), -1);
    stageId = 4;
    EXPECT_EQ(pool->HitTestShot(420, 500, 440, 520, 1.0f, 0), a);
}

TEST_F(EnemyLHitTest, SubBoxTestsNameTheNearestSubBoxAndDamageAtTheFirst) {
    const int32_t a = Target(60, 0, 0, 10.0f);
    // Three sub-boxes lie on screen at x 300, 400 and 500, and their world x falls from +300 to
    // +100, so sub-box 2 is nearest the camera.
    pool->e.subBoxCount[a] = 3;
    const float sx[3] = {300, 400, 500};
    for (int j = 0; j < 3; ++j) {
        pool->e.subScreenX[a][j] = sx[j];
        pool->e.subScreenY[a][j] = 512.0f;
        pool->e.subWorldX[a][j] = cameraX + 300.0f - 100.0f * static_cast<float>(j);
        pool->e.subWorldY[a][j] = cameraY;
    }
    int32_t sub = -7;
    // Code 10 writes the nearest overlapping sub-box into the out parameter.
    EXPECT_EQ(pool->HitTestShotSubBoxes(290, 500, 510, 520, 1.0f, 10, &sub), a);
    EXPECT_EQ(sub, 2) << "sub-box 2 lies nearest the camera";
    sub = -7;
    // A damaging code leaves sub as it was and deals damage 2, 10 becoming 8, at the one
    // overlapping sub-box, the one at 500.
    EXPECT_EQ(pool->HitTestShotSubBoxes(490, 500, 510, 520, 2.0f, 0, &sub), a);
    EXPECT_EQ(sub, -7) << "left alone by a damaging hit";
    EXPECT_EQ(pool->e.hp[a], 8.0f);
    pool->e.subBoxCount[a] = 0;
    // With no sub-boxes nothing is tested, and -1 comes back.
    EXPECT_EQ(pool->HitTestShotSubBoxes(290, 500, 510, 520, 1.0f, 0, &sub), -1);
}

TEST_F(EnemyLHitTest, BoundShotsAndOutsideIndices) {
    const int32_t a = Target(60, 0, 0, 10.0f);
    pool->e.hitLayer[a] = 77;
    // HitTestEntry tests one given entry and skips the layer check, so layer 77 still hits.
    EXPECT_EQ(pool->HitTestEntry(EntryIndex(a), 390, 500, 410, 520, 1.0f), a) << "no layer test";
    EXPECT_EQ(pool->HitTestEntry(EntryIndex(650), 390, 500, 410, 520, 1.0f), -1);
    EXPECT_EQ(pool->HitTestEntry(EntryIndex(5), 390, 500, 410, 520, 1.0f), -1) << "a free entry";
    pool->e.hp[a] = 9999.0f;
    // An immune entry answers 62 here as well.
    EXPECT_EQ(pool->HitTestEntry(EntryIndex(a), 390, 500, 410, 520, 1.0f), 62);
    pool->e.hp[a] = 5.0f;
    // HitTestTarget answers 6 on a hit, and -1 for an index outside the pool or for an entry in
    // state 63.
    EXPECT_EQ(pool->HitTestTarget(390, 500, 410, 520, 1.0f, EntryIndex(a)), 6);
    EXPECT_EQ(pool->HitTestTarget(390, 500, 410, 520, 1.0f, EntryIndex(-2)), -1);
    pool->e.state[a] = 63;
    EXPECT_EQ(pool->HitTestTarget(390, 500, 410, 520, 1.0f, EntryIndex(a)), -1);
    EXPECT_EQ(pool->HitTestTarget(390, 500, 410, 520, 1.0f, EntryIndex(9000)), -1);
}

TEST_F(EnemyLHitTest, InTheFinalStageAHomingShotHitsWhatItTouchesFirst) {
    stageId = 13;
    const int32_t bound = Target(60, 200, 0, 10.0f);
    const int32_t other = Target(60, 0, 0, 10.0f);
    pool->Update();
    // The bound entry's lock is taken while the rect covers only other, which takes the 4 damage
    // (10 becomes 6); the bound entry's lock returns to 1.
    pool->e.lockCount[bound] = -1;
    EXPECT_EQ(pool->HitTestTarget(390, 500, 410, 520, 4.0f, EntryIndex(bound)), 6);
    EXPECT_EQ(pool->e.hp[other], 6.0f);
    EXPECT_EQ(pool->e.lockCount[bound], 1) << "the bound entry gets its lock back";
}

TEST_F(EnemyLHitTest, LockOnTakesLocksUntilNoneAreLeft) {
    Partner(TaskGroup::EnemyShot2);
    const int32_t a = Target(60, 0, 0, 10.0f);
    // With one lock left, mode 0 spends it (1 becomes -1) and sends shot type 13 with the given
    // angle, speed 50 and the entry's index as a.
    pool->e.lockCount[a] = 1;
    EXPECT_EQ(pool->HitTestLockOn(0, 390, 500, 410, 520, 37.0f), 6);
    EXPECT_EQ(pool->e.lockCount[a], -1);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].type, 13);
    EXPECT_EQ(Calls()[0].angle, 37.0f);
    EXPECT_EQ(Calls()[0].speed, 50.0f);
    EXPECT_EQ(Calls()[0].a, a);
    EXPECT_EQ(pool->HitTestLockOn(0, 390, 500, 410, 520, 39.0f), -1) << "no lock left";
    pool->e.lockCount[a] = 2;
    Calls().clear();
    // Mode 1 passes over kinds below 100. At kind 100 it answers 6, spends no lock and sends type
    // 22, whose speed is the passed value.
    EXPECT_EQ(pool->HitTestLockOn(1, 390, 500, 410, 520, 12.0f), -1) << "mode 1 skips kinds below 100";
    pool->e.kind[a] = 100;
    EXPECT_EQ(pool->HitTestLockOn(1, 390, 500, 410, 520, 12.0f), 6);
    EXPECT_EQ(pool->e.lockCount[a], 2) << "mode 1 spends no lock";
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].type, 22);
    EXPECT_EQ(Calls()[0].speed, 12.0f);
    pool->e.kind[a] = 5;
    EXPECT_EQ(pool->HitTestLockOn(0, 390, 500, 410, 520, 37.0f), -1) << "named fighters cannot be locked";
}

TEST_F(EnemyLHitTest, ACarrierUnderTheCursorEndsTheLockOnSearch) {
    // The carrier (kind 150) comes first in index order; meeting it under the rect ends the search
    // with -1 before b is reached, and neither spends a lock.
    const int32_t carrier = Target(150, 0, 0, 10.0f);
    const int32_t b = Target(60, 0, 0, 10.0f);
    EXPECT_EQ(pool->HitTestLockOn(0, 390, 500, 410, 520, 37.0f), -1);
    EXPECT_EQ(pool->e.lockCount[b], 3);
    EXPECT_EQ(pool->e.lockCount[carrier], 3);
}

TEST_F(EnemyLHitTest, BlastDamagesEveryOverlapAndTheBombSparesFightersAndErasesBeams) {
    const int32_t a = Target(60, 0, 0, 10.0f);
    const int32_t b = Target(61, 10, 0, 10.0f);
    const int32_t wreck = Target(62, 0, 0, 10.0f);
    pool->e.state[wreck] = 63;
    // The frame projects the three entries before the rect tests run.
    pool->Update();
    // DamageInRect hits every overlap, not just the first: a and b each lose 3 while the wreck in
    // state 63 keeps its 10. It answers 6 on any hit and -1 on none.
    EXPECT_EQ(pool->DamageInRect(390, 500, 420, 520, 3.0f), 6);
    EXPECT_EQ(pool->e.hp[a], 7.0f);
    EXPECT_EQ(pool->e.hp[b], 7.0f);
    EXPECT_EQ(pool->e.hp[wreck], 10.0f);
    EXPECT_EQ(pool->DamageInRect(0, 0, 10, 10, 3.0f), -1);

    pool->ResetPool();
    const int32_t fighter = Target(5, 0, 0, 10.0f);
    const int32_t beamIn = Target(2500, 50, 0, 10.0f);
    const int32_t beamEdge = Target(2500, 96, 0, 10.0f);
    const int32_t enemy = Target(60, 0, 90, 10.0f);
    pool->e.state[beamIn] = pool->e.state[beamEdge] = 63;
    pool->Update();
    // DamageInCircle(x, y, radius, damage) with radius 96 spares the fighter (kind 5) and erases
    // the beam at 50 although it is in state 63. It keeps the beam at exactly 96, so the edge is
    // excluded, and destroys the enemy at 90, whose 10 hit points fall to 64 damage.
    pool->DamageInCircle(400.0f, 512.0f, 96.0f, 64.0f);
    EXPECT_EQ(pool->e.hp[fighter], 10.0f);
    EXPECT_EQ(pool->e.kind[beamIn], 99989);
    EXPECT_EQ(pool->e.kind[beamEdge], 2500);
    EXPECT_EQ(pool->e.kind[enemy], 99989);
}

TEST_F(EnemyLHitTest, ClearByModeRemovesHostilesWithoutRewardOrSendsEscortsAway) {
    Score* score = CreateTask<Score>(0.5f, Score::kModeRun, 0);
    const int32_t fighter = Target(5, 0, 0, 10.0f);
    const int32_t a = Target(60, 0, 0, 10.0f);
    const int32_t broken = Target(300, 0, 0, 0.0f);
    pool->e.state[broken] = 45;
    // Modes 0 and 1 both remove the hostile a at once, leave the fighter and the broken target
    // (state 45, hp 0) in place, and pay no score across both passes.
    for (int32_t mode : {0, 1}) {
        pool->e.kind[a] = 60;
        pool->e.hp[a] = 10.0f;
        pool->ClearByMode(mode);
        EXPECT_EQ(pool->e.kind[a], 99989) << mode;
        EXPECT_EQ(pool->e.kind[fighter], 5) << mode;
        EXPECT_EQ(pool->e.kind[broken], 300) << mode;
    }
    EXPECT_EQ(score->score, 0u);

    pool->ResetPool();
    const int32_t e1 = Target(25, 0, 0, 10.0f);
    const int32_t other = Target(26, 0, 0, 10.0f);
    const int32_t e2 = Target(25, 0, 0, 10.0f);
    const std::vector<int32_t> r = Draws(11, 2);
    // Mode 99 sends every kind-25 entry away with state 99 and a cycle of r % 200, drawn per entry
    // in index order, while kind 26 stays in state 2.
    pool->ClearByMode(99);
    EXPECT_EQ(pool->e.state[e1], 99);
    EXPECT_EQ(pool->e.cycle[e1], r[0] % 200);
    EXPECT_EQ(pool->e.state[e2], 99);
    EXPECT_EQ(pool->e.cycle[e2], r[1] % 200);
    EXPECT_EQ(pool->e.state[other], 2);
    // Mode 5 does not remove kind 26 either.
    pool->ClearByMode(5);
    EXPECT_EQ(pool->e.kind[other], 26);
}

TEST_F(EnemyLHitTest, ContactUsesASquareBoxAndHurtsTheShipOnce) {
    const int32_t loadout[20] = {};
    Player* ship = CreateTask<Player>(0.3f, 0, loadout);
    ASSERT_NE(ship, nullptr);
    // These ship fields and globals put the ship in a state where it can be hurt; the sub-box test
    // below shows that playerHitState 62 stops every comparison.
    ship->state = 2;
    ship->screenX = 400.0f;
    ship->screenY = 512.0f + 30.0f;
    ship->hitHalfW = ship->hitHalfH = 4.0f;
    ship->shieldWorking = 1;
    ship->shield = 100.0f;
    ship->hitThisFrame = 0;
    playerHitState = 2;
    playerDockState = 2;
    gamePhase = 2;
    const int32_t a = Target(60, 0, 0, 10.0f);
    // hitHalfW 16 at scale 0.75 gives a square contact half of 12. With the ship's half of 4, y
    // +30 spans 26..34, clear of -12..12, while y +15 spans 11..19 and overlaps.
    pool->e.hitHalfW[a] = 16.0f;
    pool->e.hitHalfH[a] = 64.0f; // not used: the contact box is square, half 12 at scale 0.75
    // TouchPlayer marks the ship's hitThisFrame and leaves the entry's hit points alone.
    pool->TouchPlayer(EntryIndex(a));
    EXPECT_EQ(ship->hitThisFrame, 0);
    ship->screenY = 512.0f + 15.0f;
    pool->TouchPlayer(EntryIndex(a));
    EXPECT_EQ(ship->hitThisFrame, 1);
    EXPECT_EQ(pool->e.hp[a], 10.0f) << "the entry is not damaged";
}

TEST_F(EnemyLHitTest, SubBoxContactAndLocksOnWallSegments) {
    Partner(TaskGroup::EnemyShot2);
    const int32_t wall = Target(654, 0, 0, 50.0f);
    pool->e.subBoxCount[wall] = 3;
    for (int j = 0; j < 3; ++j) {
        pool->e.subScreenX[wall][j] = 300.0f + 100.0f * static_cast<float>(j);
        pool->e.subScreenY[wall][j] = 512.0f;
        pool->e.subWorldX[wall][j] = cameraX - 100.0f + 100.0f * static_cast<float>(j);
        pool->e.subWorldY[wall][j] = cameraY;
    }
    // The 495..505 rect meets only sub-box 2, whose number goes with the lock as b and whose world
    // x goes as x.
    EXPECT_EQ(pool->HitTestLockOn(0, 495, 505, 505, 515, 37.0f), 6);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].b, 2) << "the sub-box number goes with the lock";
    EXPECT_EQ(Calls()[0].x, cameraX + 100.0f);

    const int32_t loadout[20] = {};
    Player* ship = CreateTask<Player>(0.3f, 0, loadout);
    ship->state = 2;
    ship->screenX = 400.0f;
    ship->screenY = 512.0f;
    ship->hitHalfW = ship->hitHalfH = 4.0f;
    ship->shieldWorking = 1;
    ship->shield = 100.0f;
    ship->hitThisFrame = 0;
    playerHitState = 2;
    playerDockState = 2;
    gamePhase = 2;
    const uint32_t tests = hitTestCount;
    // Every sub-box is compared, three tests in all, even after one of them has touched the ship.
    pool->TouchPlayerSubBoxes(EntryIndex(wall));
    EXPECT_EQ(hitTestCount - tests, 3u) << "every sub-box is compared";
    EXPECT_EQ(ship->hitThisFrame, 1);
    // With playerHitState 62, no comparison is made at all.
    playerHitState = 62;
    const uint32_t after = hitTestCount;
    pool->TouchPlayerSubBoxes(EntryIndex(wall));
    EXPECT_EQ(hitTestCount, after) << "nothing is compared while the ship cannot be hurt";
}

TEST_F(EnemyLHitTest, FinalStagePlacementBlocksBySolidSubBoxesAndOtherBodies) {
    stageId = 13;
    const int32_t mover = Target(110, 0, 0, 4.0f);
    const int32_t wall = Target(419, 300, 0, 4.0f);
    // Block kind 419 has one sub-box at +100, which blocks the probe at +90 in state 2 but not in
    // state 45.
    pool->e.state[wall] = 2; // the block's own set-up starts it at 45
    pool->e.subBoxCount[wall] = 1;
    pool->e.subWorldX[wall][0] = cameraX + 100.0f;
    pool->e.subWorldY[wall][0] = cameraY;
    EXPECT_EQ(pool->IsPlaceFree(EntryIndex(mover), cameraX + 90.0f, cameraY, 0.0f, 8.0f), -1);
    pool->e.state[wall] = 45;
    EXPECT_EQ(pool->IsPlaceFree(EntryIndex(mover), cameraX + 90.0f, cameraY, 0.0f, 8.0f), 1);
    const int32_t body = Target(60, 200, 0, 4.0f);
    pool->MarkEntryDead(EntryIndex(body)); // destroyed bodies still block in the final stage
    EXPECT_EQ(pool->IsPlaceFree(EntryIndex(mover), cameraX + 195.0f, cameraY, 0.0f, 8.0f), -1);
    // Back in stage 1 the same dead body no longer blocks.
    stageId = 1;
    EXPECT_EQ(pool->IsPlaceFree(EntryIndex(mover), cameraX + 195.0f, cameraY, 0.0f, 8.0f), 1);
}

// --- destruction and rewards ---

TEST_F(EnemyLHitTest, DamageLowersHitPointsAndDestroysAtZero) {
    Score* score = CreateTask<Score>(0.5f, Score::kModeRun, 0);
    const int32_t a = Target(60, 0, 0, 10.0f);
    pool->e.scoreValue[a] = 250;
    // DestroyEntry(i, damage) with damage 0 does nothing. Damage 4 flashes the entry and lowers hp
    // to 6, and 6 more reaches 0 and destroys it, paying 250 and counting one destruction.
    pool->DestroyEntry(EntryIndex(a), 0.0f);
    EXPECT_EQ(pool->e.state[a], 2) << "damage 0 changes nothing, not even the flash";
    pool->DestroyEntry(EntryIndex(a), 4.0f);
    EXPECT_EQ(pool->e.state[a], 3);
    EXPECT_EQ(pool->e.hp[a], 6.0f);
    pool->DestroyEntry(EntryIndex(a), 6.0f);
    EXPECT_EQ(pool->e.kind[a], 99989);
    EXPECT_EQ(score->score, 250u);
    ScoreInfo info{};
    score->GetScoreInfo(&info);
    EXPECT_EQ(info.destroyedCount, 1);
    pool->DestroyEntry(EntryIndex(a), 6.0f); // already destroyed: ignored
    EXPECT_EQ(score->score, 250u);
    // Indexes outside the pool are ignored.
    pool->DestroyEntry(EntryIndex(-1), 6.0f);
    pool->DestroyEntry(EntryIndex(650), 6.0f);
}

TEST_F(EnemyLHitTest, HitsFlashOnlyTheLinkedPartsTheEntryMade) {
    // 400 entries are placed off screen at +3000 and then freed, so the lowest free entry is 0.
    // The hangar's search from 400 above that puts it at 400 and its turret at 410.
    for (int k = 0; k < 400; ++k) {
        Put(60, 3000, 0);
    }
    for (int k = 0; k < 400; ++k) {
        pool->MarkEntryDead(EntryIndex(k));
    }
    pool->Update();
    const int32_t hangar = Target(401, 0, 0, 50.0f); // at 400
    const int32_t turret = hangar + 10;              // the turret the hangar added
    ASSERT_EQ(hangar, 400);
    ASSERT_EQ(pool->e.kind[turret], 403);
    // A hit on the hangar flashes its turret only while the turret's slot still holds kind 403.
    pool->DestroyEntry(EntryIndex(hangar), 1.0f);
    EXPECT_EQ(pool->e.state[turret], 3);
    pool->e.state[turret] = 2;
    pool->e.kind[turret] = 60; // the slot reused by something else
    pool->DestroyEntry(EntryIndex(hangar), 1.0f);
    EXPECT_EQ(pool->e.state[turret], 2);
}

TEST_F(EnemyLHitTest, AWallSegmentFlashesItsBodyAndTwoLayersAndWrecksTheBodyAtItsEnd) {
    const int32_t body = Target(650, 0, 0, 100.0f);
    // The body names itself as owner. Its setup made two layers at body + 1 and body + 2, and a
    // third layer with the same owner is added after them.
    pool->e.ownerId[body] = body;
    // The body made its two layers; a third one of the same owner comes after them.
    const std::vector<int32_t> layers = {body + 1, body + 2,
                                         pool->AddEntry(651, cameraX, cameraY, 0.0f, 0, body, 0)};
    const int32_t stranger = pool->AddEntry(651, cameraX, cameraY, 0.0f, 0, body + 40, 0);
    const int32_t wall = pool->AddEntry(654, cameraX, cameraY, 0.0f, 0, body, 0);
    pool->e.hp[wall] = 10.0f;
    // A hit on the wall segment flashes the body and its first two layers; the third layer and the
    // layer of another owner keep state 45.
    pool->DestroyEntry(EntryIndex(wall), 1.0f);
    EXPECT_EQ(pool->e.state[body], 3);
    EXPECT_EQ(pool->e.state[layers[0]], 3);
    EXPECT_EQ(pool->e.state[layers[1]], 3);
    EXPECT_EQ(pool->e.state[layers[2]], 45) << "at most two layers";
    EXPECT_EQ(pool->e.state[stranger], 45);
    pool->e.state[body] = 2;
    pool->e.kind[body] = 60; // the owner's slot now holds something else: no flash
    pool->DestroyEntry(EntryIndex(wall), 1.0f);
    EXPECT_EQ(pool->e.state[body], 2);
    pool->e.kind[body] = 650;
    // Damage 50 against the wall's 10 hit points ends it and leaves the body in state 63.
    pool->DestroyEntry(EntryIndex(wall), 50.0f);
    EXPECT_EQ(pool->e.kind[wall], 99989);
    EXPECT_EQ(pool->e.state[body], 63) << "the body is left a wreck";
}

TEST_F(EnemyLHitTest, ACarrierLeavesItsCapsuleAndNoScore) {
    Score* score = CreateTask<Score>(0.5f, Score::kModeRun, 0);
    Partner(TaskGroup::EnemyH);
    const int32_t a = Target(60, 0, 0, 1.0f);
    // With deathMode 18 and fire pattern 6, destruction sends an EnemyH object of type 5000. It
    // carries the next object serial as a and the pattern as b, uses one serial (900 becomes 901)
    // and pays no score.
    pool->e.deathMode[a] = 18;
    pool->e.firePattern[a] = 6;
    objectSerial = 900;
    pool->DestroyEntry(EntryIndex(a), 5.0f);
    ASSERT_EQ(Count("enemyh"), 1);
    EXPECT_EQ(Calls()[0].type, 5000);
    EXPECT_EQ(Calls()[0].a, 900);
    EXPECT_EQ(Calls()[0].b, 6);
    EXPECT_EQ(objectSerial, 901);
    EXPECT_EQ(pool->e.kind[a], 99989);
    EXPECT_EQ(score->score, 0u);
    const int32_t b = Target(60, 0, 0, 1.0f);
    pool->e.deathMode[b] = 18;
    // Damage 98765 also removes b but adds no capsule.
    pool->DestroyEntry(EntryIndex(b), 98765.0f);
    EXPECT_EQ(Count("enemyh"), 1) << "removed by the game: no capsule";
    EXPECT_EQ(pool->e.kind[b], 99989);
}

// Returns the text of the last live line in the first ControlMessage2 task, or an empty string
// when there is no log or no live line.
const char* LastLogLine() {
    const ControlMessage2* log =
        static_cast<const ControlMessage2*>(FindTaskByGroup(TaskGroup::ControlMessage2, 0));
    const char* last = "";
    for (int32_t i = 0; log != nullptr && i < log->usedCount(); ++i) {
        if (log->l.kind[i] != 9999) {
            last = log->l.text[i];
        }
    }
    return last;
}

TEST_F(EnemyLHitTest, MissionTargetsCountWithTheirLogLines) {
    ASSERT_NE(CreateTask<ControlMessage2>(0.9f), nullptr);
    struct Case {
        int32_t kind;
        int32_t phase;
        int32_t destroyedBefore;
        float damage;
        int32_t destroyedAfter;
        const char* line;
    } cases[] = {
        {300, 2, 8, 5.0f, 9, "TARGET DESTROYED REMAIN 1"},
        {300, 2, 9, 5.0f, 10, "ALL TARGET DESTROYED"},
        {400, 2, 9, 5.0f, 10, "ALL TARGET DESTROYED!"},
        {400, 2, 9, 98765.0f, 10, "ALL TARGET DESTROYED!"},
        {300, 11, 9, 5.0f, 9, ""},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh arena with a new pool and log, so the last log line and
        // the target counters come from that case alone.
        ShutdownTaskArena();
        InitTaskArena();
        pool = CreateTask<EnemyL>(0.4f);
        CreateTask<ControlMessage2>(0.9f);
        // In phase 2 a target counts. 8 of 10 logs "REMAIN 1" and 9 of 10 logs the all-destroyed
        // line, with a trailing '!' for kind 400; phase 11 counts nothing and logs nothing.
        gamePhase = c.phase;
        targetsNeeded = 10;
        targetsDestroyed = c.destroyedBefore;
        const int32_t t = Target(c.kind, 0, 0, 5.0f);
        pool->DestroyEntry(EntryIndex(t), c.damage);
        EXPECT_EQ(targetsDestroyed, c.destroyedAfter) << c.kind << " " << c.line;
        EXPECT_STREQ(LastLogLine(), c.line);
        // A mission target is left broken in state 45 rather than removed, even by damage 98765.
        EXPECT_EQ(pool->e.state[t], 45) << "broken, it stays";
        EXPECT_EQ(pool->e.kind[t], c.kind);
    }
}

TEST_F(EnemyLHitTest, ABrokenTargetIsOverBrokenWhenItsEnduranceRunsOut) {
    Score* score = CreateTask<Score>(0.5f, Score::kModeRun, 0);
    const int32_t t = Target(300, 0, 0, 5.0f);
    pool->e.scoreValue[t] = 100;
    pool->e.itemValue[t] = 500;
    // The first destruction pays 100 and halves itemValue, 500 becoming 250.
    pool->DestroyEntry(EntryIndex(t), 5.0f);
    EXPECT_EQ(score->score, 100u);
    EXPECT_EQ(pool->e.itemValue[t], 250);
    // maxHp now acts as the endurance left after breaking: 5 damage takes it from 10 to 0, and the
    // target survives at 0 with no new score.
    pool->e.maxHp[t] = 10.0f;
    pool->DestroyEntry(EntryIndex(t), 5.0f);
    EXPECT_EQ(pool->e.maxHp[t], 0.0f);
    EXPECT_EQ(pool->e.kind[t], 300) << "survives with endurance 0";
    EXPECT_EQ(score->score, 100u) << "debris hits give no score";
    const int32_t texts = CountTasksOfGroup(TaskGroup::Message);
    // Any further hit, here 0.5, over-breaks the target. It is removed, score 100 is paid again,
    // overBreakCount becomes 1 and one Message task is made.
    pool->DestroyEntry(EntryIndex(t), 0.5f);
    EXPECT_EQ(pool->e.kind[t], 99989);
    EXPECT_EQ(score->score, 200u) << "the over-break adds the score again";
    ScoreInfo info{};
    score->GetScoreInfo(&info);
    EXPECT_EQ(info.overBreakCount, 1);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Message), texts + 1) << "the x2";
}

TEST_F(EnemyLHitTest, TheFortressEnduresThirtyTwoAfterItsFirstDestruction) {
    struct Case {
        float total;
        bool overBroken;
    } cases[] = {{16.0f, false}, {16.5f, true}};
    for (const Case& c : cases) {
        pool->ResetPool();
        const int32_t t = Target(405, 0, 0, 5.0f);
        // After its first destruction the fortress (kind 405) has maxHp 32 and hitLayer 75,
        // whatever maxHp it had before.
        pool->e.maxHp[t] = 500.0f;
        pool->DestroyEntry(EntryIndex(t), 5.0f);
        EXPECT_EQ(pool->e.maxHp[t], 32.0f);
        EXPECT_EQ(pool->e.hitLayer[t], 75);
        // With endurance 32, a blow of 16 leaves it broken (45) and one of 16.5 over-breaks it
        // (63); either way the kind stays.
        pool->DestroyEntry(EntryIndex(t), c.total);
        EXPECT_EQ(pool->e.state[t], c.overBroken ? 63 : 45) << c.total;
        EXPECT_EQ(pool->e.kind[t], 405) << "the fortress stays as a wreck";
    }
}

TEST_F(EnemyLHitTest, EasyClearsTheBulletsAtATargetsFirstDestruction) {
    Partner(TaskGroup::EnemyShot2);
    // Difficulty 29 cancels the bullets at a target's first destruction; difficulty 2 does not.
    for (int32_t d : {29, 2}) {
        Calls().clear();
        difficulty = d;
        const int32_t t = Target(350, 0, 0, 1.0f);
        pool->DestroyEntry(EntryIndex(t), 1.0f);
        EXPECT_EQ(Count("cancel"), d == 29 ? 1 : 0) << d;
    }
}

TEST_F(EnemyLHitTest, HardSendsARevengeBulletFromFarEntriesOnly) {
    Partner(TaskGroup::EnemyShot2);
    difficulty = 28;
    struct Case {
        int32_t kind;
        float dx;
        int32_t frame;
        bool bullet;
    } cases[] = {{60, 1000, 1000, true},
                 {60, 128, 1000, false},
                 {60, 1000, 500, false},
                 {40, 1000, 1000, false},
                 {500, 1000, 1000, false}};
    // Only kind 60 at dx 1000 with sceneFrame 1000 sends a bullet. dx 128, frame 500, and kinds 40
    // and 500 send none.
    for (const Case& c : cases) {
        Calls().clear();
        sceneFrame = c.frame;
        // Off the screen (no explosion drawing numbers of its own), and far from the camera.
        const int32_t t = Target(c.kind, c.dx, 0, 1.0f);
        pool->e.lockCount[t] = 3;
        pool->Update();
        if (c.kind == 60 && c.bullet) {
            // Two draws are spent: the spread (r % 11 - 5 degrees around pi) and the speed, 3 + r
            // % 200 / 200, from 3.0 to 3.995.
            const std::vector<int32_t> r = Draws(31, 2);
            pool->DestroyEntry(EntryIndex(t), 1.0f);
            ASSERT_EQ(Count("shot"), 1);
            EXPECT_EQ(Calls()[0].type, 31);
            EXPECT_FLOAT_EQ(Calls()[0].angle, kPi + static_cast<float>(r[0] % 11 - 5) * kPi / 180.0f);
            EXPECT_FLOAT_EQ(Calls()[0].speed, 3.0f + static_cast<float>(r[1] % 200) / 200.0f);
        } else {
            pool->DestroyEntry(EntryIndex(t), 1.0f);
            EXPECT_EQ(Count("shot"), 0) << c.kind << " " << c.dx << " " << c.frame;
        }
    }
}

TEST_F(EnemyLHitTest, ItemsExplosionsAndLeftoversOfADestruction) {
    Partner(TaskGroup::Item);
    const int32_t a = Target(60, 0, 0, 1.0f);
    // deathMode 40 drops one item of type 0 carrying itemValue 321 as a, and makes one explosion.
    pool->e.deathMode[a] = 40;
    pool->e.itemValue[a] = 321;
    pool->DestroyEntry(EntryIndex(a), 1.0f);
    ASSERT_EQ(Count("item"), 1);
    EXPECT_EQ(Calls()[0].type, 0);
    EXPECT_EQ(Calls()[0].a, 321);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Explosion), 1);
    // With gamePhase 13 the dropped item becomes type 100.
    gamePhase = 13;
    const int32_t b = Target(60, 0, 0, 1.0f);
    pool->e.deathMode[b] = 40;
    pool->DestroyEntry(EntryIndex(b), 1.0f);
    EXPECT_EQ(Calls().back().type, 100) << "drawn to the ship once the boss is placed";

    // A hull: one explosion and three sparks.
    const int32_t hull = Target(500, 0, 0, 1.0f);
    // Kind 500 makes four explosion tasks on destruction, one explosion and three sparks.
    const int32_t before = CountTasksOfGroup(TaskGroup::Explosion);
    pool->DestroyEntry(EntryIndex(hull), 1.0f);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Explosion), before + 4);
}

TEST_F(EnemyLHitTest, SparksDrawOneScaleThenTheirVelocitiesOnceMade) {
    const int32_t hull = Target(500, 0, 0, 1.0f);
    pool->e.velX[hull] = pool->e.velY[hull] = 0.0f;
    // The first explosion draws two numbers of its own; then the spark scale; then per spark its
    // two velocity draws before its explosion's own two.
    const std::vector<int32_t> r = Draws(321, 15);
    pool->DestroyEntry(EntryIndex(hull), 1.0f);
    std::vector<const Explosion*> sparks;
    // Sparks are the explosion tasks of kind 5, taken in arena order.
    for (int32_t n = 0; const TaskEx* t = FindTaskByGroup(TaskGroup::Explosion, n); ++n) {
        if (t->kind == 5) {
            sparks.push_back(static_cast<const Explosion*>(t));
        }
    }
    ASSERT_EQ(sparks.size(), 3u);
    const float scale = 0.5f + static_cast<float>(r[2] % 30) / 100.0f;
    for (int k = 0; k < 3; ++k) {
        const int32_t a = r[3 + 4 * k] % 80;
        const int32_t b = r[4 + 4 * k] % 80;
        EXPECT_EQ(sparks[k]->scaleX, scale) << k;
        // Each spark's first velocity draw becomes y and its second becomes x; both map r % 80 to
        // -4.0..3.9 through / 10 - 4.
        EXPECT_FLOAT_EQ(sparks[k]->velocityX, static_cast<float>(b) / 10.0f - 4.0f) << k;
        EXPECT_FLOAT_EQ(sparks[k]->velocityY, static_cast<float>(a) / 10.0f - 4.0f) << k;
    }
}

TEST_F(EnemyLHitTest, NamedFighterLossesAreLoggedWithinTheLine) {
    ASSERT_NE(CreateTask<ControlMessage2>(0.9f), nullptr);
    AEcount* panel = CreateTask<AEcount>(0.9f, 50);
    ASSERT_NE(panel, nullptr);
    const int32_t f = Target(0, 0, 0, 1.0f);
    // With twenty 'Q's and no terminating zero, the log line takes exactly the field's 20
    // characters before the slash.
    std::memset(pool->e.callSign[f], 'Q', 20); // no terminating zero in the field
    pool->e.deathMode[f] = 1;
    pool->DestroyEntry(EntryIndex(f), 1.0f);
    EXPECT_STREQ(LastLogLine(), "QQQQQQQQQQQQQQQQQQQQ/ZODIRUR TYPE J-9B SIGNAL LOST");
    EXPECT_EQ(panel->firstCount, 131);
    // A kind-30 loss takes one from the panel's second count, 50 becoming 49.
    const int32_t g = Target(30, 0, 0, 1.0f);
    pool->DestroyEntry(EntryIndex(g), 1.0f);
    EXPECT_EQ(panel->secondCount, 49);
}

TEST_F(EnemyLHitTest, WrecksAndArmourPartsStayOrGoByTheirRules) {
    const int32_t w = Target(111, 0, 0, 1.0f);
    // Kind 111 stays as a wreck in state 63 with layer 75, frame 80 + r % 8 and an angle of r % 4
    // quarter turns of 1.57075.
    const std::vector<int32_t> r = Draws(8, 2);
    pool->DestroyEntry(EntryIndex(w), 1.0f);
    EXPECT_EQ(pool->e.kind[w], 111);
    EXPECT_EQ(pool->e.state[w], 63);
    EXPECT_EQ(pool->e.hitLayer[w], 75);
    EXPECT_EQ(pool->e.frame[w], 80 + r[0] % 8);
    EXPECT_EQ(pool->e.angle[w], static_cast<float>(r[1] % 4) * 1.57075f);

    // A kind-3002 part sets bossFrame to 1 and subState 62 on destruction. Partner 9999 keeps the
    // part in place, while partner 0 lets it be removed.
    for (int32_t partner : {9999, 0}) {
        bossFrame = 0;
        const int32_t part = Target(3002, 0, 0, 1.0f);
        pool->e.partner[part] = partner;
        pool->DestroyEntry(EntryIndex(part), 1.0f);
        EXPECT_EQ(bossFrame, 1);
        EXPECT_EQ(pool->e.subState[part], 62);
        EXPECT_EQ(pool->e.kind[part], partner == 9999 ? 3002 : 99989);
    }
}

// A whole frame of the game: the pool's entries are projected, take their cells from their frames
// and are drawn from the stand-in sheet; a red-drawn entry shows red; a destroyed one is no longer
// drawn once the next update has freed it.
TEST(EnemyLOnScreen, EntriesAreDrawnFromTheirCells) {
    GameHarness h{HarnessBackend::Software, true};
    ASSERT_TRUE(h.Start());
    // Every entry resets to texture slot 2, so the enemy sheet must be loaded there.
    ASSERT_NE(textureSlots[2], nullptr) << "the data tool made no enemy sheet";
    // Every task other than a new empty one is killed, so only the pool made below draws.
    KillOtherTasks(CreateTask<TaskEx>(0.0f));
    EnemyPartners::SetOverride(nullptr);
    stageId = 1;
    runState = 2;
    // A square world 4800 wide with the camera at its centre.
    worldWidth = worldHeight = 4800.0f;
    cameraX = cameraY = 2400.0f;
    viewAngle = 0.0f;
    sceneFrame = 0;
    EnemyL* pool = CreateTask<EnemyL>(0.4f);
    ASSERT_NE(pool, nullptr);
    // At camera offsets -100 and +100 the two gun posts land at screen x 300 and 500 on row 512.
    const int32_t post = pool->AddEntry(102, cameraX - 100.0f, cameraY, 0.0f, 0, -1, 0);
    const int32_t red = pool->AddEntry(102, cameraX + 100.0f, cameraY, 0.0f, 0, -1, 0);
    for (int32_t i : {post, red}) {
        pool->e.baseFrame[i] = pool->e.frame[i] = 16; // the gun post's cell
        pool->e.shadowMode[i] = 0;
        pool->e.lockCount[i] = 1;
        pool->e.scaleX[i] = pool->e.scaleY[i] = 1.0f;
    }
    // State 18 draws this post red; the check below wants a high red channel with green and blue
    // under 40.
    pool->e.state[red] = 18;
    ASSERT_TRUE(h.Step());
    // A frame may compact the arena: the pool is looked up again after each.
    pool = static_cast<EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
    ASSERT_NE(pool, nullptr);
    // Adds a pixel's three 8-bit colour channels, so a dark pixel sums low and a drawn one high.
    auto sum = [&](int x, int y) {
        const uint32_t p = h.Pixel(x, y);
        return static_cast<int>((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF));
    };
    EXPECT_GT(sum(300, 512 - 2), 240) << "the post's dome is drawn";
    const uint32_t flash = h.Pixel(500, 512 - 2);
    EXPECT_GT(static_cast<int>(flash >> 16 & 0xFF), 150);
    EXPECT_LT(static_cast<int>(flash >> 8 & 0xFF), 40);
    EXPECT_LT(static_cast<int>(flash & 0xFF), 40);
    EXPECT_LT(sum(400, 300), 60) << "nothing elsewhere";

    // The post is marked destroyed; the next Step frees it to kind 9999, after which Draw adds
    // only one draw, for the red post.
    pool->DestroyEntry(EntryIndex(post), 98765.0f);
    ASSERT_TRUE(h.Step());
    pool = static_cast<EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->e.kind[post], 9999);
    const int32_t before = drawCount;
    pool->Draw(nullptr);
    EXPECT_EQ(drawCount - before, 1) << "only the red post is still drawn";
}

} // namespace

} // namespace EnemyLTest_file
