/*
 * Exercises the EnemyH pool of 600 entries, stored as per-field arrays: its reset values,
 * creation, entry services, hit tests against shots, missiles, bullets, bombs, large objects and
 * the ship, and what destruction pays out or spawns. Tests place entries relative to the camera
 * with the fixture helpers Put and Target. They read recorded requests to partner pools through
 * Count and Named, and predict random values with Draws and GameRandCount. Many expectations
 * depend on how many random values a call consumes and in what order. The table of rulings resets
 * the fixture between cases, so each case starts from a fresh pool.
 */
#include "enemies/h/EnemyH.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "enemies/h/EnemyHFixture.h"
#include "core/StateSink.h"
#include "effects/Efect2.h"
#include "effects/Shadow.h"
#include "enemies/l/EnemyL.h"
#include "enemies/m/EnemyM.h"
#include "harness/DigestCoverage.h"
#include "hud/Score.h"
#include "player/Player.h"
#include "player/option.h"
#include "text/ControlMessage2.h"

namespace EnemyHTest_file {

using namespace enemyh_test;

namespace {

// Scans every used line of the message log and keeps the text of the last one whose kind is not
// the free value 9999; answers an empty string when there is no log task or no live line.
const char* LastLogLine() {
    const auto* log = static_cast<const ControlMessage2*>(FindTaskByGroup(TaskGroup::ControlMessage2, 0));
    const char* last = "";
    for (int32_t i = 0; log != nullptr && i < log->usedCount(); ++i) {
        if (log->l.kind[i] != 9999) {
            last = log->l.text[i];
        }
    }
    return last;
}

using EnemyHTest = EnemyHTestBase;

// --- record and construction ---

TEST_F(EnemyHTest, StartsEmptyWithTheResetValuesInEveryEntry) {
    EXPECT_EQ(pool->groupId, TaskGroup::EnemyH);
    EXPECT_EQ(pool->usedCount(), 0);
    EXPECT_EQ(pool->bundleCount(), 0);
    EXPECT_EQ(pool->shotSpeed, 10.0f);
    // Checks only the first and last of the 600 entries as samples of the reset values.
    for (int i : {0, 599}) {
        EXPECT_EQ(pool->e.kind[i], 9999);
        EXPECT_EQ(pool->e.ownerId[i], -2);
        EXPECT_EQ(pool->e.textureSlot[i], 2);
        EXPECT_EQ(pool->e.turnDivisor[i], 200);
        EXPECT_EQ(pool->e.hitFlag[i], -1);
        EXPECT_EQ(pool->e.tallyMode[i], -1);
        EXPECT_EQ(pool->e.moveMode[i], 2);
        EXPECT_EQ(pool->e.shadowMode[i], 0);
        EXPECT_EQ(pool->e.lockCount[i], -1);
        EXPECT_EQ(pool->e.targetScale[i], 0.75f);
    }
    EXPECT_EQ(pool->LiveEntryCount(), 0);
}

TEST_F(EnemyHTest, DigestCoversEveryField) {
    ExpectDigestCoversFields(*pool);
}

TEST_F(EnemyHTest, ResetPoolEmptiesThePool) {
    // Two occupied entries must be cleared, including fields such as hp that Put wrote.
    Put(0, 100, 0);
    Put(7, 200, 0);
    pool->ResetPool();
    EXPECT_EQ(pool->usedCount(), 0);
    EXPECT_EQ(pool->e.kind[0], 9999);
    EXPECT_EQ(pool->e.hp[0], 0.0f);
}

// --- the naming rulings, one case each ---

TEST_F(EnemyHTest, RulingsWhereTheTwoDescriptionsDiffer) {
    struct Case {
        const char* ruling;
        std::function<void(EnemyHTest&)> check;
    };
    // Each case is a self-contained check run on a freshly reset fixture, labelled by its ruling
    // so that a failure names it.
    const Case cases[] = {
        {"HitTestObjects answers 1 or 1003 and marks the half that was touched",
         [](EnemyHTest& t) {
             EnemyM* object = CreateTask<EnemyM>(0.5f);
             object->kind = 200;
             object->hitHalfW = object->hitHalfH = 8.0f;
             // Four boxes at x = 100, 300, 500 and 700, all at y 512; boxes 0 and 1 form the first
             // half and boxes 2 and 3 the second.
             Boxes().count = 4;
             for (int j = 0; j < 4; ++j) {
                 Boxes().x[j] = 100.0f + 200.0f * static_cast<float>(j);
                 Boxes().y[j] = 512.0f;
             }
             // The camera maps to screen x 400, so an offset of -300 lands on box 0 at x 100 and
             // +300 on box 3 at x 700.
             const int32_t near = t.Target(40, -300, 0, 4.0f); // on box 0: the first half
             EXPECT_EQ(t.pool->HitTestObjects(EntryIndex(near)), 1);
             EXPECT_EQ(Boxes().mark, 503);
             // Cleared so that the second hit must write its own mark.
             Boxes().mark = -1;
             const int32_t far = t.Target(40, 300, 0, 4.0f); // on box 3: the second half
             EXPECT_EQ(t.pool->HitTestObjects(EntryIndex(far)), 1);
             EXPECT_EQ(Boxes().mark, 502);
             // Object kind 650 changes the answer to 1003 for the same contact.
             object->kind = 650;
             EXPECT_EQ(t.pool->HitTestObjects(EntryIndex(far)), 1003);
             const int32_t clear = t.Target(40, 0, 300, 4.0f);
             EXPECT_EQ(t.pool->HitTestObjects(EntryIndex(clear)), -1);
         }},
        {"TouchPlayer mode 0 on a dying creature of kinds 17-20 answers the contact and hurts nobody",
         [](EnemyHTest& t) {
             Player* ship = t.Ship();
             // With hp 0 and hp -1 the contact still answers 6 but the ship is not hit; only with
             // hp 5 does the ship take the hit.
             const int32_t wreck = t.Target(19, 0, 0, 0.0f);
             EXPECT_EQ(t.pool->TouchPlayer(0, EntryIndex(wreck), 0), 6);
             EXPECT_EQ(ship->hitThisFrame, 0);
             t.pool->e.hp[wreck] = -1.0f; // died with its core
             EXPECT_EQ(t.pool->TouchPlayer(0, EntryIndex(wreck), 0), 6);
             EXPECT_EQ(ship->hitThisFrame, 0);
             t.pool->e.hp[wreck] = 5.0f;
             EXPECT_EQ(t.pool->TouchPlayer(0, EntryIndex(wreck), 0), 6);
             EXPECT_EQ(ship->hitThisFrame, 1);
         }},
        {"StepAnimation in an unknown mode only sets the rectangle; modes 2 and 10 count first",
         [](EnemyHTest& t) {
             const int32_t i = t.Target(40, 0, 0, 4.0f);
             t.pool->e.frame[i] = 19;
             t.pool->e.animTick[i] = 5;
             // Mode 7 leaves the tick and frame alone; frame 19 maps with 16 cells a row to column
             // 3 and row 1, so left 96 and top 32.
             t.pool->StepAnimation(EntryIndex(i), 7, 0);
             EXPECT_EQ(t.pool->e.animTick[i], 5);
             EXPECT_EQ(t.pool->e.frame[i], 19);
             EXPECT_EQ(t.pool->e.srcLeft[i], 96.0f);
             EXPECT_EQ(t.pool->e.srcTop[i], 32.0f);
             t.pool->e.baseFrame[i] = 16;
             t.pool->e.frame[i] = 16;
             t.pool->e.animTick[i] = 0;
             t.pool->StepAnimation(EntryIndex(i), 10, 0); // tick 1 exceeds hold 0: a step
             EXPECT_EQ(t.pool->e.frame[i], 17);
             EXPECT_EQ(t.pool->e.animTick[i], 0);
             // Draws seeds the sequence here, so the random frame chosen by mode 2 can be
             // predicted.
             const std::vector<int32_t> r = Draws(77, 1);
             t.pool->e.animTick[i] = 2;
             const uint64_t drawn = GameRandCount();
             t.pool->StepAnimation(EntryIndex(i), 2, 3); // tick 3 does not exceed 3: no draw
             EXPECT_EQ(t.pool->e.animTick[i], 3);
             EXPECT_EQ(GameRandCount(), drawn);
             t.pool->StepAnimation(EntryIndex(i), 2, 3);
             // The fourth tick exceeds the hold of 3, so mode 2 draws and picks a frame from base
             // 16 plus r mod 7.
             EXPECT_EQ(t.pool->e.frame[i], 16 + r[0] % 7);
         }},
        {"Hidden capsules come from the codes 1, 3 and 7",
         [](EnemyHTest& t) {
             t.Ship();
             // Each destruction meets its count at the value it needs: 7 for the leader kind 6, 2
             // for the delta kind 12, and 127 in stage 10 for the mine kind 209.
             hiddenItemCount = 7;
             const int32_t leader = t.Target(6, 0, 100, 1.0f);
             t.pool->DestroyEntry(0, 1.0f, EntryIndex(leader));
             EXPECT_EQ(t.pool->CountKind(5000), 1);
             hiddenItemCount = 2;
             const int32_t delta = t.Target(12, 0, 100, 1.0f);
             t.pool->DestroyEntry(0, 1.0f, EntryIndex(delta));
             stageId = 10;
             hiddenItemCount = 127;
             const int32_t mine = t.Target(209, 0, 100, 1.0f);
             t.pool->DestroyEntry(0, 1.0f, EntryIndex(mine));
             std::vector<int32_t> contents;
             for (int32_t i = 0; i < t.pool->usedCount(); ++i) {
                 if (t.pool->e.kind[i] == 5000) {
                     contents.push_back(t.pool->e.ownerId[i]);
                 }
             }
             // Sorted because the capsules' slots do not follow destruction order; the contents
             // must be exactly 1, 3 and 7.
             EXPECT_EQ(contents.size(), 3u);
             std::sort(contents.begin(), contents.end());
             EXPECT_EQ(contents, (std::vector<int32_t>{1, 3, 7}));
         }},
        {"ClearByMode: 2 removes all but 17 and 18, 10 the missiles, 7 the missiles and sends the rest away",
         [](EnemyHTest& t) {
             const int32_t wreck = t.Target(17, 0, 0, 4.0f);
             const int32_t missile = t.Target(201, 0, 0, 4.0f);
             const int32_t plane = t.Target(40, 0, 0, 4.0f);
             // Mode 10 removes only the missile kinds, here 201, and leaves the plane.
             t.pool->ClearByMode(10);
             EXPECT_EQ(t.pool->e.kind[missile], 9999);
             EXPECT_EQ(t.pool->e.kind[plane], 40);
             const int32_t missile2 = t.Target(203, 0, 0, 4.0f);
             // Mode 7 removes missile 203 and switches the plane's moveMode to 7 rather than
             // removing it.
             t.pool->ClearByMode(7);
             EXPECT_EQ(t.pool->e.kind[missile2], 9999);
             EXPECT_EQ(t.pool->e.moveMode[plane], 7);
             EXPECT_EQ(t.pool->e.kind[plane], 40);
             // Mode 2 removes the plane but spares the wreck of kind 17.
             t.pool->ClearByMode(2);
             EXPECT_EQ(t.pool->e.kind[plane], 9999);
             EXPECT_EQ(t.pool->e.kind[wreck], 17);
         }},
        {"The shadows of this pool's entries are registered and read as class 3",
         [](EnemyHTest& t) {
             Shadow* shadows = CreateTask<Shadow>(0.3f);
             const int32_t i = t.Target(40, 50, 0, 4.0f);
             shadows->AddEntry(Shadow::kSourceEnemyH, i, 0, 0, 1, 1, 0, 2, 0, 32, 0, 32);
             // The shadow is registered with source class 3 and the entry's index, and re-reads
             // the entry's position on each of its own updates.
             t.pool->e.worldX[i] = 1234.0f;
             shadows->Update();
             const float before = shadows->e.worldX[0];
             t.pool->e.worldX[i] = 2234.0f;
             shadows->Update();
             EXPECT_EQ(Shadow::kSourceEnemyH, 3);
             // Moving the entry 1000 moves the shadow 1000, and the shadow's scale is half the
             // entry's.
             EXPECT_EQ(shadows->e.worldX[0] - before, 1000.0f) << "the shadow follows the entry";
             EXPECT_EQ(shadows->e.scaleX[0], t.pool->e.scaleX[i] * 0.5f);
         }},
        {"EntryInfo words 3-4 are the hit-box centre, the on-screen tests use the sprite centre",
         [](EnemyHTest& t) {
             const int32_t i = t.Target(40, 0, 0, 4.0f);
             t.pool->e.boxX[i] = 11.0f;
             t.pool->e.boxY[i] = 22.0f;
             // The sprite centre is put far off the screen while the box centre stays inside, so
             // the two readings disagree.
             t.pool->e.spriteX[i] = -500.0f;
             EntryInfo info;
             t.pool->GetEntryInfo(&info, EntryIndex(i));
             EXPECT_EQ(info.screenX, 11.0f);
             EXPECT_EQ(info.screenY, 22.0f);
             // IsOnScreen answers -1 because it reads the sprite centre, while GetEntryInfo
             // reported the box centre 11, 22.
             EXPECT_EQ(t.pool->IsOnScreen(EntryIndex(i), 64.0f), -1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ruling);
        // Resets the fixture so that each ruling runs against an empty pool and default globals.
        TearDown();
        SetUp();
        c.check(*this);
    }
}

// --- creation ---

TEST_F(EnemyHTest, AddTakesTheLowestFreeEntryAndDropsThe601st) {
    // Entries are handed out in index order, 0 to 599, while none are free below.
    for (int32_t n = 0; n < EnemyH::kEntries; ++n) {
        ASSERT_EQ(Put(40, 0, 0), n);
    }
    EXPECT_EQ(Put(40, 0, 0), -1);
    EXPECT_EQ(pool->usedCount(), 600);
    // After freeing 17 the next add reuses 17 rather than a higher slot.
    pool->RemoveEntry(EntryIndex(17));
    EXPECT_EQ(Put(40, 0, 0), 17);
}

TEST_F(EnemyHTest, CreationScalesRewardsOnceByDifficulty) {
    struct Case {
        int32_t difficulty, fighterScore, fighterItem, bomberItem;
    } cases[] = {{2, 1200, 120, 1200}, {28, 1500, 150, 1500}, {29, 1000, 100, 1000}, {5, 1000, 100, 1000}};
    for (const Case& c : cases) {
        difficulty = c.difficulty;
        // The second pass reuses the same indices and must see unscaled bases scaled once, not 1.2
        // × 1.2.
        for (int reuse = 0; reuse < 2; ++reuse) { // a reused index gets the same values
            const int32_t f = Put(0, 0, 0);
            EXPECT_EQ(pool->e.scoreValue[f], c.fighterScore) << c.difficulty;
            EXPECT_EQ(pool->e.itemValue[f], c.fighterItem) << c.difficulty;
            const int32_t b = Put(2, 0, 0);
            EXPECT_EQ(pool->e.itemValue[b], c.bomberItem) << c.difficulty;
            pool->RemoveEntry(EntryIndex(b));
            pool->RemoveEntry(EntryIndex(f));
        }
    }
}

TEST_F(EnemyHTest, CreationProjectsTheEntryAndSetsItsCell) {
    // With the view turned a quarter, an x offset of 100 projects onto screen y: box 400, 512 +
    // 100 = 612.
    viewAngle = 1.5707964f;
    const int32_t i = Put(0, 100, 0);
    EXPECT_NEAR(pool->e.boxX[i], 400.0f, 1e-3);
    EXPECT_NEAR(pool->e.boxY[i], 612.0f, 1e-3);
    EXPECT_EQ(pool->e.spriteX[i], pool->e.boxX[i]);
    // With 16 cells a row, cell 66 is column 2 and row 4, so left 64, top 128, right 96 and bottom
    // 160.
    EXPECT_EQ(pool->e.srcLeft[i], 64.0f); // cell 66
    EXPECT_EQ(pool->e.srcTop[i], 128.0f);
    EXPECT_EQ(pool->e.srcRight[i], 96.0f);
    EXPECT_EQ(pool->e.srcBottom[i], 160.0f);
}

TEST_F(EnemyHTest, CreationWrapsToTheCopyNearestTheCamera) {
    // The world wraps every 8192: +5000 becomes -3192 and -5000 becomes +3192, the copies nearer
    // the camera.
    const int32_t i = pool->AddEntry(20, cameraX + 5000.0f, cameraY - 5000.0f, 0.0f, 0, 0);
    EXPECT_EQ(pool->e.worldX[i], cameraX + 5000.0f - 8192.0f);
    EXPECT_EQ(pool->e.worldY[i], cameraY - 5000.0f + 8192.0f);
}

TEST_F(EnemyHTest, StageRulesTakeTheShadowAway) {
    struct Case {
        int32_t stage, kind, shadow;
    } cases[] = {{1, 0, 2}, {8, 0, 0}, {11, 2, 0}, {12, 0, 0}, {12, 27, 11}, {1, 2, 3}};
    for (const Case& c : cases) {
        stageId = c.stage;
        const int32_t i = Put(c.kind, 0, 300);
        EXPECT_EQ(pool->e.shadowMode[i], c.shadow) << c.stage << "/" << c.kind;
        // Resetting keeps every case at entry 0.
        pool->ResetPool();
    }
}

TEST_F(EnemyHTest, AnUnlistedKindIsReportedAndKeepsItsEntryWithTheFrameValues) {
    // Values left in slot 0 by an earlier occupant, which an unlisted kind does not overwrite.
    pool->e.hp[0] = 33.0f; // left by an earlier occupant
    pool->e.hitFlag[0] = 3;
    const int32_t i = Put(4, 10, 20, 5, 77);
    ASSERT_EQ(Count("unlisted"), 1);
    EXPECT_EQ(Named("unlisted")[0].type, 4);
    EXPECT_EQ(pool->e.kind[i], 4);
    EXPECT_EQ(pool->e.serial[i], 77);
    EXPECT_EQ(pool->e.ownerId[i], 5);
    EXPECT_EQ(pool->e.scaleX[i], 0.75f);
    // The unlisted kind still receives the common fields: kind, serial, owner, scale 0.75 and
    // state 2.
    EXPECT_EQ(pool->e.state[i], 2);
    EXPECT_EQ(pool->e.hp[i], 33.0f) << "kept";
    EXPECT_EQ(pool->e.hitFlag[i], 3) << "kept";
    Put(19, 0, 0);
    Put(20, 0, 0);
    // Kinds 19 and 20 take the common fields only, without a report.
    EXPECT_EQ(Count("unlisted"), 1) << "19 and 20 have no set-up and no report";
    pool->Update();
    EXPECT_EQ(pool->e.kind[i], 4) << "it stays in use";
}

TEST_F(EnemyHTest, TheUnlistedKindReportSpeaksOnceOnStderr) {
    // Without the hook override the report goes to stderr, and clearing the reports re-arms the
    // once-only message.
    EnemyHHooks::SetOverride(nullptr);
    EnemyHHooks::ResetReports();
    testing::internal::CaptureStderr();
    Put(4, 0, 0);
    Put(4000, 0, 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("ENEMY_H　該当なし"), std::string::npos);
    // Searches for a second occurrence after the first: kind 4000 must not print again.
    EXPECT_EQ(said.find("ENEMY_H", said.find("ENEMY_H") + 1), std::string::npos) << said;
}

// --- entry services ---

TEST_F(EnemyHTest, RemovingTheTopEntryTrimsPastFreeEntries) {
    for (int n = 0; n < 5; ++n) {
        Put(40, 0, 0);
    }
    // Freeing entry 2 of 5 leaves the used count at 5 and marks the owner -1.
    pool->RemoveEntry(EntryIndex(2));
    EXPECT_EQ(pool->usedCount(), 5) << "a middle entry leaves the count";
    EXPECT_EQ(pool->e.ownerId[2], -1);
    pool->RemoveEntry(EntryIndex(3));
    pool->RemoveEntry(EntryIndex(4));
    // Freeing the top entry 4 trims back over the already free 3 and 2, leaving a count of 2.
    EXPECT_EQ(pool->usedCount(), 2) << "the top one and the two free below it";
    // An index past the pool is ignored.
    pool->RemoveEntry(EntryIndex(700));
    EXPECT_EQ(pool->usedCount(), 2);
}

TEST_F(EnemyHTest, CountsAndSerialLookups) {
    Put(40, 0, 0, 7, 500);
    Put(40, 0, 0, 7, 501);
    const int32_t c = Put(41, 0, 0, 8, 500);
    EXPECT_EQ(pool->CountKind(40), 2);
    EXPECT_EQ(pool->CountKind(9999), 0);
    EXPECT_EQ(pool->CountOwner(7), 2);
    // A live serial answers 9999.0; a missing or freed one answers 0.0.
    EXPECT_EQ(pool->IsSerialAlive(501), 9999.0f);
    pool->RemoveEntry(EntryIndex(0));
    // The lookup stops at the first entry with serial 500, which is now free, even though entry c
    // still carries 500.
    EXPECT_EQ(pool->IsSerialAlive(500), 0.0f) << "the first entry with the serial is free";
    EXPECT_EQ(pool->e.serial[c], 500);
    EXPECT_EQ(pool->CountOwner(7), 1);
    EXPECT_EQ(pool->IsSerialAlive(12345), 0.0f);
}

TEST_F(EnemyHTest, ReleaseLockGivesBackOneLock) {
    const int32_t i = Put(40, 0, 0);
    pool->e.lockCount[i] = -1;
    // From -1 the count goes to 1, skipping 0, and from there each release adds one.
    pool->ReleaseLock(EntryIndex(i));
    EXPECT_EQ(pool->e.lockCount[i], 1);
    pool->ReleaseLock(EntryIndex(i));
    EXPECT_EQ(pool->e.lockCount[i], 2);
}

TEST_F(EnemyHTest, ArriveStepMakesTheEntryHittableOnlyOnceSettled) {
    const int32_t i = Put(40, 0, 0);
    pool->e.targetScale[i] = 1.0f;
    pool->e.scaleX[i] = pool->e.scaleY[i] = 1.1f;
    pool->e.alpha[i] = 0;
    pool->e.hitLayer[i] = 77;
    pool->e.maxHp[i] = 31.0f;
    pool->e.subState[i] = 43;
    // Four steps of 0.025 from 1.1: 255 / 4 = 63 a call.
    EXPECT_EQ(pool->ArriveStep(EntryIndex(i), 1.1f, 0.025f), -1);
    EXPECT_EQ(pool->e.alpha[i], 63);
    EXPECT_EQ(pool->e.hitLayer[i], 77);
    int32_t calls = 1;
    while (pool->ArriveStep(EntryIndex(i), 1.1f, 0.025f) != 1 && calls < 20) {
        ++calls;
    }
    // Settles within five calls; only then does the entry move from layer 77 to the hittable 76.
    EXPECT_LE(calls, 5);
    EXPECT_EQ(pool->e.hitLayer[i], 76);
    // The lock count is maxHp / 32 in integers, so 31 gives 0, and subState leaves 43 for 2.
    EXPECT_EQ(pool->e.lockCount[i], 0) << "31 / 32";
    EXPECT_EQ(pool->e.subState[i], 2);
}

TEST_F(EnemyHTest, LeaveStepRemovesOnTheCallAfterAlphaReachesZero) {
    const int32_t i = Put(40, 0, 0);
    pool->e.alpha[i] = 1;
    // Each call lowers alpha by one and the scale by 2 / 255; an alpha of 0 is reached here but
    // removal waits for the next call.
    pool->LeaveStep(EntryIndex(i));
    EXPECT_EQ(pool->e.alpha[i], 0);
    EXPECT_EQ(pool->e.kind[i], 40);
    EXPECT_NEAR(pool->e.scaleX[i], 0.75f - 2.0f / 255.0f, 1e-6);
    pool->LeaveStep(EntryIndex(i));
    EXPECT_EQ(pool->e.kind[i], 9999);
}

TEST_F(EnemyHTest, AnimationLoopsAndTheirRectangles) {
    const int32_t i = Put(40, 0, 0);
    pool->e.baseFrame[i] = pool->e.frame[i] = 16;
    std::vector<int32_t> seen;
    for (int n = 0; n < 9; ++n) {
        // Mode 0 steps from 17 up to 23, then wraps to the base 16.
        pool->StepAnimation(EntryIndex(i), 0, 0);
        seen.push_back(pool->e.frame[i]);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{17, 18, 19, 20, 21, 22, 23, 16, 17}));
    pool->e.frame[i] = 22;
    // Frame 22 steps to 23, column 7 and row 1, so the rectangle is 224, 32 to 256, 64.
    pool->StepAnimation(EntryIndex(i), 0, 0);
    EXPECT_EQ(pool->e.srcLeft[i], 224.0f);
    EXPECT_EQ(pool->e.srcTop[i], 32.0f);
    EXPECT_EQ(pool->e.srcRight[i], 256.0f);
    EXPECT_EQ(pool->e.srcBottom[i], 64.0f);
    // The turning fighter: level loops cells 2-5, banking one way 0-1, the other holds the last.
    struct Case {
        int32_t bank, from, to;
    } cases[] = {{0, 21, 18}, {0, 19, 20}, {-8, 18, 16}, {-8, 16, 17}, {8, 22, 23}, {8, 23, 23}};
    for (const Case& c : cases) {
        pool->e.bank[i] = c.bank;
        pool->e.frame[i] = c.from;
        pool->e.animTick[i] = 0;
        pool->StepAnimation(EntryIndex(i), 10, 0);
        EXPECT_EQ(pool->e.frame[i], c.to) << c.bank << " from " << c.from;
    }
}

TEST_F(EnemyHTest, SteeringAtTheAimPointKeepsTheVelocityAndAccelerates) {
    const int32_t i = Put(40, 0, 0);
    pool->e.aimOffsetX[i] = pool->e.aimOffsetY[i] = 0.0f;
    pool->e.velX[i] = 3.0f;
    pool->e.velY[i] = 4.0f;
    pool->e.speed[i] = 5.0f;
    pool->e.maxSpeed[i] = 10.0f;
    // A zero aim offset gives distance 0, no turn and no bank, and speed rises by the 0.5 step
    // from 5 to 5.5.
    EXPECT_EQ(pool->SteerToAim(EntryIndex(i), 0, 0.5f, 0.1f), 0.0f);
    EXPECT_EQ(pool->e.velX[i], 3.0f);
    EXPECT_EQ(pool->e.velY[i], 4.0f);
    EXPECT_EQ(pool->e.speed[i], 5.5f);
    EXPECT_EQ(pool->e.bank[i], 0);
    // x advances by 3 × 0.55 = 1.65.
    EXPECT_FLOAT_EQ(pool->e.worldX[i], cameraX + 3.0f * 0.55f);
}

TEST_F(EnemyHTest, SteeringTurnsOneStepTowardAnAimBehindAndBrakes) {
    const int32_t i = Put(40, 0, 0);
    pool->e.aimOffsetX[i] = 0.0f;
    // The aim lies straight below while the entry flies straight up, so the bearing differs by
    // half a turn.
    pool->e.aimOffsetY[i] = 100.0f; // below: bearing pi/2
    pool->e.velX[i] = 0.0f;
    pool->e.velY[i] = -10.0f; // flying away from it
    pool->e.speed[i] = 10.0f;
    pool->e.maxSpeed[i] = 10.0f;
    pool->e.turnDivisor[i] = 200;
    const float d = pool->SteerToAim(EntryIndex(i), 0, 0.5f, 0.1f);
    // The answer is the distance to the aim, 100, and speed drops by the 0.1 brake to 9.9.
    EXPECT_FLOAT_EQ(d, 100.0f);
    EXPECT_FLOAT_EQ(pool->e.speed[i], 9.9f);
    // One turn step is pi / turnDivisor × pi / 2; with a divisor of 200, |velX| becomes 10 sin of
    // that step.
    const float t = 3.1415927f / 200.0f * 1.5707964f;
    EXPECT_NEAR(std::fabs(pool->e.velX[i]), 10.0f * std::sin(t), 1e-4);
    EXPECT_NE(pool->e.bank[i], 0);
    // The brake stops at maxSpeed / 1.4, so a speed already at that floor stays put.
    pool->e.speed[i] = 10.0f / 1.4f;
    pool->SteerToAim(EntryIndex(i), 0, 0.5f, 0.1f);
    EXPECT_FLOAT_EQ(pool->e.speed[i], 10.0f / 1.4f) << "no braking below the floor";
}

TEST_F(EnemyHTest, TerrainProbeAnswersZeroWithoutAStage) {
    // Stage 7 has no terrain, so the probe reports 0.
    stageId = 7;
    EXPECT_EQ(EnemyH::ProbeTerrain(100.0f, 100.0f, 0.0f, 32.0f), 0);
}

TEST_F(EnemyHTest, NearestOnScreenSkipsBrokenAndFarEntries) {
    const int32_t a = Put(40, 200, 0);
    const int32_t b = Put(40, 100, 0);
    const int32_t c = Put(40, 50, 0);
    Put(40, 1000, 0);
    // State 45 drops c from the search, making b the nearest; state 63 then drops b as well.
    pool->e.state[c] = 45;
    EXPECT_EQ(pool->FindNearestOnScreen(cameraX, cameraY), b);
    pool->e.state[b] = 63;
    EXPECT_EQ(pool->FindNearestOnScreen(cameraX, cameraY), a);
    // Kind 5002 is excluded too, and the entry at 1000 is off the screen, so nothing qualifies.
    pool->e.kind[a] = 5002;
    EXPECT_EQ(pool->FindNearestOnScreen(cameraX, cameraY), -1);
}

// --- hit tests ---

TEST_F(EnemyHTest, APiercingShotDamagesEveryEntryAndFliesOn) {
    const int32_t a = Target(40, 0, 0, 10.0f);
    const int32_t b = Target(40, 5, 0, 10.0f);
    // Mode 7 pierces: both entries lose 3 (10 becomes 7) and the shot answers -1, flying on.
    EXPECT_EQ(pool->HitTestShot(390, 500, 420, 520, 3.0f, 7), -1);
    EXPECT_EQ(pool->e.hp[a], 7.0f);
    EXPECT_EQ(pool->e.hp[b], 7.0f);
    // Mode 0 answers the first index hit and stops there.
    EXPECT_EQ(pool->HitTestShot(390, 500, 420, 520, 3.0f, 0), a);
    EXPECT_EQ(pool->e.hp[b], 7.0f) << "an ordinary shot stops at the first";
    pool->e.hp[a] = 9999.0f;
    // An immune entry (9999 hit points) in front answers 62 and shields the entry behind it.
    EXPECT_EQ(pool->HitTestShot(390, 500, 420, 520, 3.0f, 7), 62);
    EXPECT_EQ(pool->e.hp[b], 7.0f) << "the immune one in front spares it";
}

TEST_F(EnemyHTest, ShotsPushACapsuleAwayFromTheShip) {
    Ship();
    const int32_t c = Target(5000, 0, -20, 9999.0f);
    const float y = pool->e.worldY[c];
    // The capsule 20 above the ship answers 62 and is shoved 2 further up, with velY set to -2.
    EXPECT_EQ(pool->HitTestShot(390, 480, 410, 500, 3.0f, 0), 62);
    EXPECT_NEAR(pool->e.worldY[c], y - 2.0f, 1e-4);
    EXPECT_NEAR(pool->e.velY[c], -2.0f, 1e-4);
    EXPECT_EQ(pool->HitTestShot(390, 480, 410, 500, 3.0f, 10), c) << "a candidate for the nearest";
}

TEST_F(EnemyHTest, TheNearestCodeKeepsTheClosestToTheCamera) {
    Target(40, 30, 0, 5.0f);
    const int32_t near = Target(40, 10, 0, 5.0f);
    Target(40, 300, 0, 5.0f);
    // Mode 10 only searches: of the three, it answers the one at offset 10, the closest to the
    // camera, and damages none.
    EXPECT_EQ(pool->HitTestShot(380, 490, 450, 530, 1.0f, 10), near);
    EXPECT_EQ(pool->e.hp[near], 5.0f) << "a search does no damage";
    EXPECT_EQ(pool->HitTestShot(0, 0, 1, 1, 1.0f, 10), -1);
}

TEST_F(EnemyHTest, StageFourScalesTheBoxes) {
    const int32_t i = Target(40, 0, 0, 5.0f);
    pool->e.scaleX[i] = pool->e.scaleY[i] = 2.0f;
    // At scale 2 the small rectangle misses the unscaled box in stage 1 but hits in stage 4, where
    // boxes scale.
    EXPECT_EQ(pool->HitTestShot(420, 510, 430, 514, 1.0f, 0), -1);
    stageId = 4;
    EXPECT_EQ(pool->HitTestShot(420, 510, 430, 514, 1.0f, 0), i);
    stageId = 1;
    pool->e.kind[i] = 2131;
    // Kind 2131 is scaled in any stage by HitTestShot, but not by HitTestShotOnScreen.
    EXPECT_EQ(pool->HitTestShot(420, 510, 430, 514, 1.0f, 0), i);
    EXPECT_EQ(pool->HitTestShotOnScreen(2, 420, 510, 430, 514, 1.0f), -1) << "only the shot test scales 2131";
}

TEST_F(EnemyHTest, LockOnOnlyOnTheFieldAndMissilesReachAHundredPixelsOut) {
    Partner(TaskGroup::EnemyShot2);
    // Screen x 400 - 420 = -20, just left of the field.
    const int32_t i = Target(40, -420, 0, 5.0f); // 20 px left of the field
    pool->e.lockCount[i] = 2;
    EXPECT_EQ(pool->HitTestLockOn(0, -30, 500, -10, 520, 1.0f), -1);
    // Lock-on refuses an entry off the field, but a mode-2 missile still hits it and deals 1 (5
    // becomes 4).
    EXPECT_EQ(pool->HitTestShotOnScreen(2, -30, 500, -10, 520, 1.0f), 6);
    EXPECT_EQ(pool->e.hp[i], 4.0f);
    pool->e.worldX[i] = cameraX - 380.0f;
    pool->e.spriteX[i] = pool->e.boxX[i] = 20.0f;
    // Moved onto the field, a lock succeeds: lockCount falls from 2 to 1 and a type-17 shot is
    // requested for index i.
    EXPECT_EQ(pool->HitTestLockOn(0, 10, 500, 30, 520, 1.5f), 6);
    EXPECT_EQ(pool->e.lockCount[i], 1);
    ASSERT_EQ(Count("shot"), 1);
    EXPECT_EQ(Named("shot")[0].type, 17);
    EXPECT_EQ(Named("shot")[0].a, i);
    // From 1 one more lock is taken and the count goes to -1; at -1 no further lock is given.
    EXPECT_EQ(pool->HitTestLockOn(0, 10, 500, 30, 520, 1.5f), 6) << "an entry at 1 takes one more lock";
    EXPECT_EQ(pool->e.lockCount[i], -1);
    EXPECT_EQ(pool->HitTestLockOn(0, 10, 500, 30, 520, 1.5f), -1);
    pool->e.lockCount[i] = 1;
    // Mode 1 refuses kind 40 but accepts kind 30, requests shot type 24 and leaves lockCount
    // unchanged.
    EXPECT_EQ(pool->HitTestLockOn(1, 10, 500, 30, 520, 1.5f), -1) << "mode 1 only for kinds 30 and 2000-4999";
    pool->e.kind[i] = 30;
    EXPECT_EQ(pool->HitTestLockOn(1, 10, 500, 30, 520, 1.5f), 6);
    EXPECT_EQ(Named("shot").back().type, 24);
    EXPECT_EQ(pool->e.lockCount[i], 1) << "no lock spent";
}

TEST_F(EnemyHTest, MissilesPassThroughOrdinaryEntriesInModeZero) {
    const int32_t i = Target(40, 0, 0, 5.0f);
    // Mode 0 passes through an ordinary 5-hit-point entry, answers -1 and does no damage.
    EXPECT_EQ(pool->HitTestShotOnScreen(0, 390, 500, 410, 520, 3.0f), -1);
    pool->e.hp[i] = 9999.0f;
    // An immune entry stops the mode-0 missile and answers 6.
    EXPECT_EQ(pool->HitTestShotOnScreen(0, 390, 500, 410, 520, 3.0f), 6);
    pool->e.subState[i] = 43;
    EXPECT_EQ(pool->HitTestShotOnScreen(2, 390, 500, 410, 520, 3.0f), -1) << "an appearing entry is passed";
}

TEST_F(EnemyHTest, BulletsAnswerZeroAndHurtEvenImmuneEntries) {
    const int32_t a = Target(40, 0, 0, 9999.0f);
    const int32_t b = Target(40, 0, 0, 10.0f);
    // A miss answers 0, not -1.
    EXPECT_EQ(pool->HitTestBullet(0, 0, 1, 1, 8.0f, -1, -1), 0);
    // Entry a is the one to skip; b takes half of 8, so 10 becomes 6.
    EXPECT_EQ(pool->HitTestBullet(390, 500, 410, 520, 8.0f, a, -1), 6);
    EXPECT_EQ(pool->e.hp[b], 6.0f) << "half the damage; the skipped entry is passed";
    EXPECT_EQ(pool->HitTestBullet(390, 500, 410, 520, 8.0f, -1, -1), 6);
    // Bullets damage immune entries too: 9999 minus 4 = 9995.
    EXPECT_EQ(pool->e.hp[a], 9995.0f);
}

TEST_F(EnemyHTest, TheBombDealsTwoToKinds26And34) {
    const int32_t a = Target(26, 10, 0, 10.0f);
    const int32_t b = Target(40, 0, 10, 100.0f);
    const int32_t c = Target(40, 200, 0, 100.0f);
    // Circle of radius 96 at the screen centre with damage 64: kind 26 takes 2 instead, b takes
    // the full 64, and c, 200 away, is untouched.
    pool->DamageInCircle(400.0f, 512.0f, 96.0f, 64.0f);
    EXPECT_EQ(pool->e.hp[a], 8.0f);
    EXPECT_EQ(pool->e.hp[b], 36.0f);
    EXPECT_EQ(pool->e.hp[c], 100.0f);
}

TEST_F(EnemyHTest, HomingShotsHitOnlyTheirEntry) {
    const int32_t i = Target(40, 0, 0, 10.0f);
    EXPECT_EQ(pool->HitTestTarget(EntryIndex(i), 0, 0, 1, 1, 4.0f), -1);
    // Only entry i is tested; a hit answers 6 and deals 4 (10 becomes 6).
    EXPECT_EQ(pool->HitTestTarget(EntryIndex(i), 395, 505, 405, 515, 4.0f), 6);
    EXPECT_EQ(pool->e.hp[i], 6.0f);
    pool->e.hitLayer[i] = 77;
    // Layer 77 makes it unhittable, and a negative index answers -1 as well.
    EXPECT_EQ(pool->HitTestTarget(EntryIndex(i), 395, 505, 405, 515, 4.0f), -1);
    EXPECT_EQ(pool->HitTestTarget(EntryIndex(-3), 395, 505, 405, 515, 4.0f), -1);
}

TEST_F(EnemyHTest, RammingTheShipAndAPodHurtsBothAndDestroysTheEntryOnce) {
    Player* ship = Ship();
    // A pod overlapping the ship at 400, 512 with 200 hit points, so the ramming reaches it too.
    option* pod = CreateTask<option>(0.5f, 0, option::kPod, 400.0f, 512.0f);
    ASSERT_NE(pod, nullptr);
    pod->state = 2;
    pod->screenX = 400.0f;
    pod->screenY = 512.0f;
    pod->hitHalfW = pod->hitHalfH = 8.0f;
    pod->hp = 200.0f;
    const int32_t i = Target(40, 0, 0, 10.0f);
    pool->e.tallyMode[i] = -1;
    Score* score = CreateTask<Score>(0.5f, Score::kModeRun, 0);
    // The ship is hit, the entry destroyed and 100 points scored once; the pod loses 128, so 200
    // becomes 72.
    pool->RamPlayer(EntryIndex(i));
    EXPECT_EQ(ship->hitThisFrame, 1);
    EXPECT_EQ(pool->e.kind[i], 9999);
    EXPECT_EQ(score->score, 100u) << "scored once";
    EXPECT_EQ(pod->hp, 72.0f) << "the pod took its 128 too";
    // While playerHitState is 62 ramming does nothing, and the entry survives.
    playerHitState = 62;
    const int32_t j = Target(40, 0, 0, 10.0f);
    pool->RamPlayer(EntryIndex(j));
    EXPECT_EQ(pool->e.kind[j], 40);
}

TEST_F(EnemyHTest, PickingUpACapsuleUnlocksItsWeapon) {
    Player* ship = Ship();
    const int32_t c = Target(5000, 0, 0, 9999.0f);
    // Content 4 sets loadout word 4 to 0 and removes the capsule.
    EXPECT_EQ(pool->TouchPlayer(30, EntryIndex(c), 4), 6);
    EXPECT_EQ(ship->loadout[4], 0);
    EXPECT_EQ(pool->e.kind[c], 9999);
    const int32_t d = Target(5000, 0, 0, 9999.0f);
    EXPECT_EQ(pool->TouchPlayer(30, EntryIndex(d), 4000), 6)
        << "a content outside the loadout unlocks nothing";
    // With the ship in state 45 touching an ordinary entry answers 0.
    ship->state = 45;
    const int32_t f = Target(40, 0, 0, 5.0f);
    EXPECT_EQ(pool->TouchPlayer(0, EntryIndex(f), 0), 0);
}

// --- destruction and rewards ---

TEST_F(EnemyHTest, HitsFlashAndZeroDamageChangesNothing) {
    const int32_t i = Target(40, 0, 0, 10.0f);
    // Zero damage leaves state 2; 4 damage switches to the flash state 3 and sets hitFlag 3.
    pool->DestroyEntry(0, 0.0f, EntryIndex(i));
    EXPECT_EQ(pool->e.state[i], 2);
    pool->DestroyEntry(0, 4.0f, EntryIndex(i));
    EXPECT_EQ(pool->e.state[i], 3);
    EXPECT_EQ(pool->e.hitFlag[i], 3);
    // 6 damage meets the 6 hit points remaining, which destroys the entry.
    pool->DestroyEntry(0, 6.0f, EntryIndex(i));
    EXPECT_EQ(pool->e.kind[i], 9999) << "damage equal to the hit points destroys";
}

TEST_F(EnemyHTest, ScoresWithTheDifficultyFactorAndTallies) {
    Score* score = CreateTask<Score>(0.5f, Score::kModeRun, 0);
    difficulty = 2;
    const int32_t fighter = Put(0, 0, 100); // 1000 points, scores without a kill report
    pool->e.hp[fighter] = 1.0f;
    pool->e.tallyMode[fighter] = -1;
    // Difficulty 2 scales 1000 to 1200, and tallyMode -1 scores without counting a kill.
    pool->DestroyEntry(0, 5.0f, EntryIndex(fighter));
    EXPECT_EQ(score->score, 1200u);
    EXPECT_EQ(score->destroyedCount, 0);
    Partner(TaskGroup::Item);
    // Placing kind 8 counts one appearance; deathMode 41 later drops an item.
    const int32_t carrier = Put(8, 0, 400);
    EXPECT_EQ(score->appearedCount, 1) << "a target counts as appeared";
    pool->e.deathMode[carrier] = 41;
    pool->DestroyEntry(0, 5.0f, EntryIndex(carrier));
    EXPECT_EQ(score->score, 1200u + 120u);
    EXPECT_EQ(score->destroyedCount, 1);
    ASSERT_EQ(Count("item"), 1);
    // The carrier adds 120 and one kill, and its item request carries 100 × 1.2 = 120.
    EXPECT_EQ(Named("item")[0].a, 120) << "the item value scaled by the difficulty";
    const int32_t gone = Put(0, 0, 100);
    // 98765 is the game's removal value: the entry is freed and nothing is paid.
    pool->DestroyEntry(0, 98765.0f, EntryIndex(gone));
    EXPECT_EQ(score->score, 1320u) << "the game's removal pays nothing";
    EXPECT_EQ(pool->e.kind[gone], 9999);
}

TEST_F(EnemyHTest, ACarrierLeavesACapsuleUnlessTheGameRemovesIt) {
    Score* score = CreateTask<Score>(0.5f, Score::kModeRun, 0);
    const int32_t i = Target(40, 0, 0, 1.0f);
    pool->e.deathMode[i] = 18;
    pool->e.firePattern[i] = 6;
    // deathMode 18 spawns a capsule whose content is the firePattern 6, with serial 10000 taken
    // from objectSerial, which then moves to 10001.
    pool->DestroyEntry(0, 2.0f, EntryIndex(i));
    EXPECT_EQ(pool->CountKind(5000), 1);
    EXPECT_EQ(pool->e.ownerId[1], 6);
    EXPECT_EQ(pool->e.serial[1], 10000);
    EXPECT_EQ(objectSerial, 10001);
    EXPECT_EQ(pool->e.kind[i], 9999);
    EXPECT_EQ(score->score, 0u);
    const int32_t j = Target(40, 0, 0, 1.0f);
    pool->e.deathMode[j] = 18;
    // The removal value spawns no second capsule.
    pool->DestroyEntry(0, 98765.0f, EntryIndex(j));
    EXPECT_EQ(pool->CountKind(5000), 1);
}

TEST_F(EnemyHTest, BundleBonusBySizeOfTheStage) {
    CreateTask<ControlMessage2>(0.9f);
    Score* score = CreateTask<Score>(0.5f, Score::kModeRun, 0);
    struct Case {
        int32_t stage, members;
    } cases[] = {{1, 5}, {2, 15}, {3, 1}};
    for (const Case& c : cases) {
        stageId = c.stage;
        pool->bundleCount() = 0;
        score->score = 0;
        for (int32_t n = 1; n <= c.members; ++n) {
            const int32_t i = Target(40, 0, 0, 1.0f);
            // 77777 marks every entry as a member of the same bundle, and tallyMode 0 keeps each
            // member's own score out of the total.
            pool->e.ownerId[i] = 77777;
            pool->e.tallyMode[i] = 0; // no score of its own
            pool->DestroyEntry(0, 1.0f, EntryIndex(i));
            EXPECT_EQ(score->score, n == c.members ? 2000u : 0u) << c.stage << " member " << n;
        }
        // The bonus resets the bundle count and logs its line.
        EXPECT_EQ(pool->bundleCount(), 0);
        EXPECT_STREQ(LastLogLine(), "BUNDLE BONUS!");
    }
    // Removals by the game count but only wrap at 5.
    stageId = 3;
    score->score = 0;
    // In stage 3 a bundle is one member, yet removals neither pay nor wrap until the count reaches
    // 5.
    for (int32_t n = 1; n <= 5; ++n) {
        const int32_t i = Target(40, 0, 0, 1.0f);
        pool->e.ownerId[i] = 77777;
        pool->DestroyEntry(0, 98765.0f, EntryIndex(i));
        EXPECT_EQ(pool->bundleCount(), n == 5 ? 0 : n);
    }
    EXPECT_EQ(score->score, 0u);
}

TEST_F(EnemyHTest, HiddenCapsulesNeedTheirCountAndALockedWeapon) {
    Player* ship = Ship();
    stageId = 10;
    hiddenItemCount = 127;
    // Word 3 of 0 means that weapon is already unlocked.
    ship->loadout[3] = 0;
    const int32_t a = Target(209, 0, 0, 1.0f);
    pool->DestroyEntry(0, 1.0f, EntryIndex(a));
    // The count still rises to 128 although no capsule appears.
    EXPECT_EQ(hiddenItemCount, 128);
    EXPECT_EQ(pool->CountKind(5000), 0) << "already unlocked";
    const int32_t b = Target(209, 0, 0, 1.0f);
    // With weapon 3 locked again, the next mine still yields nothing, as the count is past 127.
    ship->loadout[3] = 99;
    pool->DestroyEntry(0, 1.0f, EntryIndex(b));
    EXPECT_EQ(pool->CountKind(5000), 0) << "the 129th never";
    // A leader destroyed by 64 or more does not count, but its escorts still die.
    stageId = 1;
    hiddenItemCount = 0;
    // The escort's owner is the leader's serial 4444; other belongs to 1234.
    const int32_t leader = Put(6, 0, 100, -1, 4444);
    const int32_t escort = Put(5, 30, 100, 4444);
    const int32_t other = Put(5, 60, 100, 1234);
    // 64 damage keeps the leader out of the hidden count but still takes down the escort with
    // owner 4444.
    pool->DestroyEntry(0, 64.0f, EntryIndex(leader));
    EXPECT_EQ(hiddenItemCount, 0);
    EXPECT_EQ(pool->e.kind[escort], 9999);
    EXPECT_EQ(pool->e.kind[other], 5);
}

TEST_F(EnemyHTest, DeltaLinesBySerial) {
    CreateTask<ControlMessage2>(0.9f);
    struct Case {
        int32_t serial;
        const char* line;
    } cases[] = {{6, "DELTA-1 DESTROYED"}, {7, "DELTA-2 DESTROYED"}, {11, "DELTA-3 DESTROYED"}};
    for (const Case& c : cases) {
        const int32_t i = Put(12, 0, 100, -1, c.serial);
        pool->DestroyEntry(0, 500.0f, EntryIndex(i));
        EXPECT_STREQ(LastLogLine(), c.line);
    }
    EXPECT_EQ(hiddenItemCount, 3);
}

TEST_F(EnemyHTest, ShellsAreSlowedNotDestroyed) {
    const int32_t i = Target(210, 0, 0, 1.0f);
    pool->e.speed[i] = 3.0f;
    // 32 damage slows the shell by 0.2 and rebuilds its velocity from the angle at speed 2.8.
    pool->DestroyEntry(0, 32.0f, EntryIndex(i));
    EXPECT_FLOAT_EQ(pool->e.speed[i], 2.8f);
    EXPECT_FLOAT_EQ(pool->e.velX[i], std::cos(pool->e.angle[i]) * 2.8f);
    EXPECT_FLOAT_EQ(pool->e.velY[i], std::sin(pool->e.angle[i]) * 2.8f);
    // 33 damage sets speed -1 and hp 1 but keeps the shell in place.
    pool->DestroyEntry(0, 33.0f, EntryIndex(i));
    EXPECT_EQ(pool->e.speed[i], -1.0f);
    EXPECT_EQ(pool->e.hp[i], 1.0f);
    EXPECT_EQ(pool->e.kind[i], 210);
}

TEST_F(EnemyHTest, WrecksAndImmuneRemainsStay) {
    const int32_t w = Target(18, 0, 0, 5.0f);
    pool->DestroyEntry(0, 1.0f, EntryIndex(w));
    // Kinds 17 to 20 do not flash, so state stays 2.
    EXPECT_EQ(pool->e.state[w], 2) << "kinds 17-20 do not flash";
    // 10 damage wrecks it instead of freeing it: it keeps kind 18, moves to frame 24 and becomes
    // unhittable on layer 77.
    pool->DestroyEntry(0, 10.0f, EntryIndex(w));
    EXPECT_EQ(pool->e.kind[w], 18);
    EXPECT_EQ(pool->e.frame[w], 24);
    EXPECT_EQ(pool->e.baseFrame[w], 24);
    EXPECT_EQ(pool->e.hitLayer[w], 77);
    const int32_t part = Target(2001, 0, 0, 5.0f);
    const int32_t frames = bossFrame;
    // A boss part survives even the removal value: hp is restored to 9999, locks go to -1 and
    // bossFrame advances once.
    pool->DestroyEntry(0, 98765.0f, EntryIndex(part));
    EXPECT_EQ(pool->e.kind[part], 2001);
    EXPECT_EQ(pool->e.hp[part], 9999.0f);
    EXPECT_EQ(pool->e.lockCount[part], -1);
    EXPECT_EQ(bossFrame, frames + 1);
}

TEST_F(EnemyHTest, AnArmourPlateTakesItsParentOnce) {
    const int32_t parent = Target(40, 0, 0, 500.0f);
    const int32_t plate = Target(34, 0, 0, 5.0f);
    // The plate's owner is the parent's index.
    pool->e.ownerId[plate] = parent;
    // The plate stays as a husk (hp 9999, state 45) while the parent is destroyed.
    pool->DestroyEntry(0, 5.0f, EntryIndex(plate));
    EXPECT_EQ(pool->e.kind[plate], 34);
    EXPECT_EQ(pool->e.hp[plate], 9999.0f);
    EXPECT_EQ(pool->e.state[plate], 45);
    EXPECT_EQ(pool->e.kind[parent], 9999) << "9999 points for the parent";
    const int32_t again = Target(40, 0, 0, 500.0f);
    // The parent's freed slot is taken by the new entry, so the same index now holds another
    // occupant.
    ASSERT_EQ(again, parent);
    // This time the plate is removed and the new occupant keeps its 500.
    pool->DestroyEntry(0, 99999.0f, EntryIndex(plate));
    EXPECT_EQ(pool->e.kind[plate], 9999);
    EXPECT_EQ(pool->e.hp[again], 500.0f) << "the parent is not touched again";
}

TEST_F(EnemyHTest, ATurretTakesItsRiderInTheOtherPool) {
    EnemyL* riders = CreateTask<EnemyL>(0.4f);
    const int32_t r = riders->AddEntry(26, cameraX, cameraY, 0.0f, 0, -1, 0);
    ASSERT_GE(r, 0);
    riders->e.hp[r] = 50.0f;
    const int32_t t = Target(33, 0, 0, 1.0f);
    // The turret's owner is the rider's index in the EnemyL pool.
    pool->e.ownerId[t] = r;
    pool->DestroyEntry(0, 1.0f, EntryIndex(t));
    EXPECT_EQ(riders->e.kind[r], kDeadEntryKind);
    const int32_t u = Target(33, 0, 0, 1.0f);
    // 5000 lies outside the EnemyL pool, so only the turret goes.
    pool->e.ownerId[u] = 5000; // outside the other pool: nothing
    pool->DestroyEntry(0, 1.0f, EntryIndex(u));
    EXPECT_EQ(pool->e.kind[u], 9999);
}

TEST_F(EnemyHTest, MinesBlastBothSides) {
    Partner(TaskGroup::MyShot2);
    Partner(TaskGroup::EnemyShot2);
    // 2000 below puts the mine off the field, so the only draws are the two blast scales.
    const int32_t i = Target(100, 0, 2000, 1.0f); // off the field: no explosion draws
    const std::vector<int32_t> r = Draws(99, 2);
    pool->DestroyEntry(0, 1.0f, EntryIndex(i));
    ASSERT_EQ(Count("myshot"), 1);
    EXPECT_EQ(Named("myshot")[0].type, 7);
    EXPECT_EQ(Named("myshot")[0].b, 999);
    // Scale = 0.1 + (r mod 200) / 1000 for each blast; the mine's own blast is type 7 with b =
    // 999.
    EXPECT_FLOAT_EQ(Named("myshot")[0].scale, static_cast<float>(0.1 + (r[0] % 200) / 1000.0));
    ASSERT_EQ(Count("shot"), 1);
    EXPECT_EQ(Named("shot")[0].type, 33);
    EXPECT_FLOAT_EQ(Named("shot")[0].scale, static_cast<float>(0.1 + (r[1] % 200) / 1000.0));
    const int32_t bomb = Target(211, 0, 2000, 1.0f);
    // A time bomb destroyed with first argument 0 makes no blast; 8 ends its count and blasts with
    // type 8.
    pool->DestroyEntry(0, 1.0f, EntryIndex(bomb));
    EXPECT_EQ(Count("myshot"), 1) << "a time bomb blasts only at the end of its count";
    const int32_t bomb2 = Target(211, 0, 2000, 1.0f);
    pool->DestroyEntry(8, 1.0f, EntryIndex(bomb2));
    EXPECT_EQ(Named("myshot").back().type, 8);
}

TEST_F(EnemyHTest, ExplosionDrawsOnTheField) {
    const int32_t i = Target(40, 0, 0, 1.0f);
    // The first explosion draws its own two values (angle, cell row) before the count of sparks.
    const std::vector<int32_t> r = Draws(5, 3);
    pool->DestroyEntry(0, 1.0f, EntryIndex(i));
    // Of the three draws, the third picks how many sparks follow: 1 + r mod 5 explosions.
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Explosion), 1 + r[2] % 5);
    const int32_t far = Target(40, 0, 700, 1.0f);
    const uint64_t drawn = GameRandCount();
    // 700 below is far enough off the field that no random value is consumed.
    pool->DestroyEntry(0, 1.0f, EntryIndex(far));
    EXPECT_EQ(GameRandCount(), drawn) << "nothing is drawn for an entry far off the field";
}

TEST_F(EnemyHTest, OwnedEntriesAreDestroyedWithTheirOwner) {
    const int32_t a = Target(40, 0, 0, 1.0f);
    const int32_t b = Target(40, 0, 0, 1.0f);
    pool->e.ownerId[a] = pool->e.ownerId[b] = 321;
    const int32_t c = Target(40, 0, 0, 1.0f);
    // Only the two entries with owner 321 go; c keeps kind 40.
    pool->DestroyOwnedEntries(321);
    EXPECT_EQ(pool->e.kind[a], 9999);
    EXPECT_EQ(pool->e.kind[b], 9999);
    EXPECT_EQ(pool->e.kind[c], 40);
}

} // namespace

namespace {

TEST_F(EnemyHTest, ABrokenTargetOfTheOtherPoolTakesTheEntriesItOwns) {
    // Removing the partner override makes EnemyL's destruction reach this pool by the game's own
    // paths.
    EnemyPartners::SetOverride(nullptr); // the game's own routes between the pools
    EnemyL* targets = CreateTask<EnemyL>(0.4f);
    const int32_t t = targets->AddEntry(26, cameraX, cameraY + 300.0f, 0.0f, 0, -1, 0);
    ASSERT_GE(t, 0);
    targets->e.kind[t] = 300;
    targets->e.serial[t] = 8080;
    targets->e.hp[t] = 1.0f;
    const int32_t plane = Put(3, 0, 100, 8080);
    const int32_t other = Put(3, 0, 100, 9090);
    // Destroying the EnemyL target with serial 8080 removes the plane owned by 8080 and leaves the
    // one owned by 9090.
    targets->DestroyEntry(EntryIndex(t), 5.0f);
    EXPECT_EQ(pool->e.kind[plane], 9999) << "launched by the hangar, gone with it";
    EXPECT_EQ(pool->e.kind[other], 3);
}

} // namespace

namespace {

TEST_F(EnemyHTest, LargeObjectsAreReadThroughTheirOwnBoxes) {
    EnemyHHooks::SetOverride(nullptr);
    EnemyHHooks::ResetReports();
    EnemyM* object = CreateTask<EnemyM>(0.5f);
    // Object kind 201 with two boxes, at 100 and 400 on row 512; the entry, at screen 400, touches
    // box 1.
    object->kind = 201;
    object->boxCount = 2;
    object->boxX[0] = 100.0f;
    object->boxY[0] = 512.0f;
    object->boxX[1] = 400.0f;
    object->boxY[1] = 512.0f;
    object->hitHalfW = object->hitHalfH = 8.0f;
    object->modeWord = -1;
    const int32_t i = Target(40, 0, 0, 4.0f);
    pool->e.velX[i] = 2.0f;
    const float x = pool->e.worldX[i];
    EXPECT_EQ(pool->HitTestObjects(EntryIndex(i)), 1);
    EXPECT_EQ(object->modeWord, 502) << "the second half of its boxes was touched";
    // On contact the entry steps back by its velocity, 2 in x.
    EXPECT_EQ(pool->e.worldX[i], x - 2.0f) << "the entry steps back";
    // Kind 2 is passed through, so the answer is -1.
    object->kind = 2; // an object the small enemies pass through
    EXPECT_EQ(pool->HitTestObjects(EntryIndex(i)), -1);
}

} // namespace

namespace {

// A badly hurt entry on the screen smokes one frame in four: the chance, a draw thrown away, the
// smoke's x offset and its kind, in that order.
TEST_F(EnemyHTest, AHurtEntrySmokesWithItsFourDrawsInOrder) {
    auto* smoke = CreateTask<Efect2>(0.475f);
    ASSERT_NE(smoke, nullptr);
    const int32_t i = Target(40, 0, 0, 4.0f);
    // The draws of one update with the entry whole, then hurt, from the same seed.
    auto drawsOfUpdate = [&](uint32_t seed, float hp) {
        pool->e.hp[i] = hp;
        GameSrand(seed);
        const uint64_t before = GameRandCount();
        pool->Update();
        return GameRandCount() - before;
    };
    int smoked = 0, clear = 0;
    for (uint32_t seed = 1; seed < 40 && (smoked < 2 || clear < 2); ++seed) {
        const float x = pool->e.worldX[i];
        const uint64_t whole = drawsOfUpdate(seed, 4.0f);
        // Restored after each update so that both runs start from the same x.
        pool->e.worldX[i] = x;
        smoke->ResetPool();
        const uint64_t hurt = drawsOfUpdate(seed, 1.0f);
        pool->e.worldX[i] = x;
        // The same seed replayed: the values after the whole run's count are the hurt run's extra
        // draws.
        const std::vector<int32_t> r = Draws(seed, static_cast<int>(whole) + 4);
        // A chance other than 1 in 4 consumes one extra value and spawns no smoke.
        if (r[whole] % 4 != 1) {
            EXPECT_EQ(hurt, whole + 1) << "seed " << seed << ": the chance only";
            EXPECT_EQ(smoke->LiveEntryCount(), 0);
            ++clear;
            continue;
        }
        ++smoked;
        // The chance, the discarded draw, the offset and the kind, then the smoke's own first cell.
        EXPECT_EQ(hurt, whole + 5) << "seed " << seed;
        ASSERT_EQ(smoke->LiveEntryCount(), 1) << "seed " << seed;
        EXPECT_EQ(smoke->e.kind[0], r[whole + 3] % 2) << "seed " << seed;
        // The smoke's x offset is r mod 8 - 4, so -4 to 3 from the entry; its kind is r mod 2.
        EXPECT_EQ(smoke->e.worldX[0], x + static_cast<float>(r[whole + 2] % 8 - 4)) << "seed " << seed;
    }
    // Up to 39 seeds are tried, so that each branch is reached at least twice.
    EXPECT_GE(smoked, 2);
    EXPECT_GE(clear, 2);
}

} // namespace

} // namespace EnemyHTest_file
