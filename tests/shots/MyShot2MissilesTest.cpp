// Missile and bomb hits, and the operations other tasks call on the whole pool.
#include "MyShot2Fixture.h"

namespace myshottest {
namespace MyShot2MissilesTest_file {
namespace {

constexpr float kHalfPi = 1.5707963705062866f;

TEST_F(MyShot2Test, MissileTriesItsOwnEntryWithItsArgumentsFirst) {
    TaskEx* poolL = Stand(TaskGroup::EnemyL);
    fake.lTarget = 6;
    const int32_t i = AddAt(20, 400, 300, 2.0f, 12, kHalfPi);
    pool->HitTestMissile(i, ShotType::MissileL);
    const Call* c = fake.Find("L.HitTestTarget");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->task, poolL);
    // left, top, right, bottom, damage, entry
    EXPECT_EQ(c->args, (std::vector<float>{396, 292, 404, 308, 32, 12}));
    EXPECT_EQ(pool->e.shotState[i], ShotState::Spent);
    EXPECT_EQ(Played(3), 1);
    EXPECT_EQ(CountGroup(TaskGroup::Explosion), 1);
    EXPECT_EQ(fake.Count("L.ReleaseLock"), 0);
}

// The EnemyL target misses, then the on-screen EnemyH test in mode 2 strikes. The lock on EnemyL
// entry 12 is then given back. EnemyX is never tried, because the missile is already spent.
TEST_F(MyShot2Test, MissileThatMeetsEnemyHFirstGivesItsEnemyLLockBack) {
    Stand(TaskGroup::EnemyL);
    TaskEx* poolH = Stand(TaskGroup::EnemyH);
    Stand(TaskGroup::EnemyX);
    fake.hOnScreen = 6;
    const int32_t i = AddAt(20, 400, 300, 2.0f, 12, kHalfPi);
    pool->HitTestMissile(i, ShotType::MissileL);
    EXPECT_EQ(fake.Names(),
              (std::vector<std::string>{"L.HitTestTarget", "H.HitTestShotOnScreen", "L.ReleaseLock"}));
    const Call* c = fake.Find("H.HitTestShotOnScreen");
    EXPECT_EQ(c->task, poolH);
    EXPECT_EQ(c->args, (std::vector<float>{2, 396, 292, 404, 308, 32})); // mode, rect, damage
    EXPECT_EQ(fake.Find("L.ReleaseLock")->args, (std::vector<float>{12}));
    EXPECT_EQ(pool->e.shotState[i], ShotState::Spent);
}

// On stage 7 the EnemyL missile damages both overlapping objects with code 20 and damage 32, and
// gives the lock back once for each.
TEST_F(MyShot2Test, OnStage7AMissileStrikesEveryObjectInItsWay) {
    stageId = 7;
    Stand(TaskGroup::EnemyL);
    TaskEx* a = Object(400, 300, 1);
    TaskEx* b = Object(402, 300, 2);
    const int32_t i = AddAt(20, 400, 300, 2.0f, 12, kHalfPi);
    pool->HitTestMissile(i, ShotType::MissileL);
    ASSERT_EQ(fake.Count("M.Damage"), 2);
    EXPECT_EQ(fake.Count("L.ReleaseLock"), 2);
    EXPECT_EQ(fake.Find("M.Damage")->task, a);
    EXPECT_EQ(fake.Find("M.Damage")->args, (std::vector<float>{20, 32})); // code, damage
    bool sawB = false;
    for (const Call& c : fake.calls) {
        sawB = sawB || (c.name == "M.Damage" && c.task == b);
    }
    EXPECT_TRUE(sawB);
}

// On stage 1 the EnemyL missile makes no object test, so an object under it is missed and the
// missile stays New.
TEST_F(MyShot2Test, ObjectsAreNotTestedByTheEnemyLMissileOffTheirStages) {
    stageId = 1;
    Object(400, 300, 1);
    const int32_t i = AddAt(20, 400, 300, 2.0f, 12, kHalfPi);
    pool->HitTestMissile(i, ShotType::MissileL);
    EXPECT_EQ(fake.Count("M.Damage"), 0);
    EXPECT_EQ(pool->e.shotState[i], ShotState::New);
}

// A boss missile tests boxes in mode 2 with (left, right, top, bottom). Box answers 0 and 3 both
// count as hits, so each boss is damaged and each hit makes an explosion.
TEST_F(MyShot2Test, BossMissileStrikesEveryBossItOverlaps) {
    TaskEx* a = BossStand(1);
    TaskEx* b = BossStand(2);
    fake.bosses[a].boxAnswer[2] = 0;
    fake.bosses[b].boxAnswer[2] = 3;
    Stand(TaskGroup::EnemyX);
    const int32_t i = AddAt(21, 400, 300, 2.0f, 1, kHalfPi);
    pool->HitTestMissile(i, ShotType::MissileBoss);
    EXPECT_EQ(fake.Count("B.DamageBoss"), 2);
    EXPECT_EQ(fake.Find("B.HitTestBossBoxes")->args, (std::vector<float>{2, 396, 404, 292, 308}));
    EXPECT_EQ(CountGroup(TaskGroup::Explosion), 2);
    EXPECT_EQ(fake.Count("X.HitTestShotOnScreen"), 0); // spent: the rest is not tried
}

// A type-22 missile with target 40 tries its EnemyH entry first, with the entry ahead of the
// rectangle. When the parts strike instead, lock 40 goes back to the EnemyH pool.
TEST_F(MyShot2Test, EnemyHMissileArgumentsAndLockBack) {
    TaskEx* poolH = Stand(TaskGroup::EnemyH);
    Stand(TaskGroup::EnemyX);
    fake.xOnScreen = 6;
    const int32_t i = AddAt(22, 400, 300, 2.0f, 40, kHalfPi);
    pool->HitTestMissile(i, ShotType::MissileH);
    // entry, left, top, right, bottom, damage
    EXPECT_EQ(fake.Find("H.HitTestTarget")->args, (std::vector<float>{40, 396, 292, 404, 308, 32}));
    const Call* lock = fake.Find("H.ReleaseLock");
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->task, poolH);
    EXPECT_EQ(lock->args, (std::vector<float>{40}));
}

// The target 12345 names no EnemyL entry, so neither the target test nor the lock release happens.
// The on-screen EnemyH answer still spends the missile.
TEST_F(MyShot2Test, MissileTargetOutsideItsPoolTestsNoEntryAndGivesNoLock) {
    stageId = 6;
    Stand(TaskGroup::EnemyL);
    Stand(TaskGroup::EnemyH);
    fake.hOnScreen = 6;
    // A boss missile's target is a serial: as a type-20 test it names no EnemyL entry.
    const int32_t i = AddAt(21, 400, 300, 2.0f, 12345, kHalfPi);
    pool->HitTestMissile(i, ShotType::MissileL);
    EXPECT_EQ(fake.Count("L.HitTestTarget"), 0);
    EXPECT_EQ(fake.Count("L.ReleaseLock"), 0);
    EXPECT_EQ(pool->e.shotState[i], ShotState::Spent);
}

// A type-30 bomb whose last argument is 1 strikes the boss with damage 32 and is freed at once.
// The ground rectangle damage is never called, even though the fake would answer.
TEST_F(MyShot2Test, BombThatHitsABossIsFreedAndTestsNothingElse) {
    TaskEx* boss = BossStand(1);
    fake.bosses[boss].boxAnswer[2] = 0;
    Stand(TaskGroup::EnemyL);
    fake.lRect = 6;
    const int32_t i = AddAt(30, 400, 300, 1.0f, 0, 0.0f, 1.0f, 1);
    pool->HitTestMissile(i, ShotType::Bomb);
    EXPECT_EQ(pool->e.shotType[i], ShotType::Free);
    EXPECT_EQ(fake.Names(), (std::vector<std::string>{"B.HitTestBossBoxes", "B.DamageBoss"}));
    EXPECT_EQ(fake.Find("B.DamageBoss")->args, (std::vector<float>{32}));
}

TEST_F(MyShot2Test, BombHitsTheGroundEntriesUnderIt) {
    Stand(TaskGroup::EnemyL);
    fake.lRect = 6;
    const int32_t i = AddAt(30, 400, 300, 1.0f, 0, 0.0f, 1.0f, 1);
    pool->HitTestMissile(i, ShotType::Bomb);
    // The bomb's rectangle is 8 by 8 around (400, 300), with damage 32.
    EXPECT_EQ(fake.Find("L.DamageInRect")->args, (std::vector<float>{396, 296, 404, 304, 32}));
    EXPECT_EQ(pool->e.shotType[i], ShotType::Free);
    // The freed bomb leaves the pool with no used entries.
    EXPECT_EQ(pool->usedCount(), 0);
}

// With the last argument 0, the first update gives the bomb no hit size, so no boss is tested and
// the entry stays a Bomb.
TEST_F(MyShot2Test, HighBombHasNoRectangleAndHitsNothing) {
    TaskEx* boss = BossStand(1);
    fake.bosses[boss].boxAnswer[2] = 0;
    const int32_t i = AddAt(30, 400, 300, 1.0f, 0, 0.0f, 1.0f, 0);
    pool->Update(); // scale 0.97: no hit size yet
    EXPECT_EQ(fake.Count("B.HitTestBossBoxes"), 0);
    EXPECT_EQ(pool->e.shotType[i], ShotType::Bomb);
}

// The type-23 missile's target 77 matches the object's third argument. Both sit on hit layer 75,
// yet nothing is struck until armed is set to 1; then the object takes code 23 and damage 32.
TEST_F(MyShot2Test, DescendingObjectMissileHitsOnlyOnceArmed) {
    stageId = 1;
    TaskEx* object = Object(400, 300, 77);
    object->hitLayer = 75;
    const int32_t i = AddAt(23, 400, 300, 2.0f, 77, kHalfPi);
    pool->e.hitLayer[i] = 75;
    pool->e.scale[i] = 0.6f;
    pool->e.depth[i] = 0.5f;
    pool->HitTestMissile(i, ShotType::MissileM);
    EXPECT_EQ(fake.Count("M.Damage"), 0);
    pool->e.armed[i] = 1;
    pool->HitTestMissile(i, ShotType::MissileM);
    ASSERT_EQ(fake.Count("M.Damage"), 1);
    EXPECT_EQ(fake.Find("M.Damage")->args, (std::vector<float>{23, 32}));
    EXPECT_EQ(pool->e.shotState[i], ShotState::Spent);
    // Its blast is the missile blast, sized by the missile's scale and depth.
    ASSERT_EQ(CountGroup(TaskGroup::Explosion), 1);
    TaskEx* blast = FindTaskByGroup(TaskGroup::Explosion, 0);
    EXPECT_EQ(blast->kind, 7);
    // The blast is drawn just over the struck object, at its priority plus 0.001.
    EXPECT_FLOAT_EQ(blast->priority, object->priority + 0.001f);
}

// The object sits away from the missile, so the on-screen parts strike instead, and the lock on
// the object is given back. Once the object's state is 63, a second missile spent the same way
// gives no lock back.
TEST_F(MyShot2Test, ObjectMissileSpentElsewhereGivesItsLockBack) {
    TaskEx* object = Object(100, 100, 77);
    Stand(TaskGroup::EnemyX);
    fake.xOnScreen = 6;
    const int32_t i = AddAt(23, 400, 300, 2.0f, 77, kHalfPi);
    pool->e.armed[i] = 1;
    pool->HitTestMissile(i, ShotType::MissileM);
    ASSERT_EQ(fake.Count("M.ReleaseLock"), 1);
    EXPECT_EQ(fake.Find("M.ReleaseLock")->task, object);
    object->state = 63;
    fake.calls.clear();
    const int32_t j = AddAt(23, 400, 300, 2.0f, 77, kHalfPi);
    pool->e.armed[j] = 1;
    pool->HitTestMissile(j, ShotType::MissileM);
    EXPECT_EQ(fake.Count("M.ReleaseLock"), 0);
}

// ---- Pool-wide operations ----

TEST_F(MyShot2Test, ExplodeAllShotsBlowsUpEveryLiveShotAndGivesLocksBack) {
    // Seven shots are made and entries a and c are freed. usedCount still reads 7 while five shots
    // remain live. Exploding all makes one blast per live shot and gives back the locks of the
    // EnemyL, EnemyH and object missiles, in pool order. The boss missile (21) and type 24 give
    // none.
    Stand(TaskGroup::EnemyL);
    Stand(TaskGroup::EnemyH);
    TaskEx* object = Object(100, 100, 77);
    const int32_t a = AddAt(0, 100, 100, -4.0f, 0, kHalfPi);
    const int32_t b = AddAt(20, 200, 100, 2.0f, 12, kHalfPi);
    const int32_t c = AddAt(4, 300, 100);
    const int32_t d = AddAt(22, 400, 100, 2.0f, 30, kHalfPi);
    const int32_t e = AddAt(23, 500, 100, 2.0f, 77, kHalfPi);
    const int32_t f = AddAt(21, 600, 100, 2.0f, 9, kHalfPi);
    const int32_t g = AddAt(24, 700, 100, 2.0f, 5, kHalfPi);
    pool->FreeEntry(c);
    pool->FreeEntry(a);
    (void)b, (void)d, (void)e, (void)f, (void)g;
    ASSERT_EQ(pool->usedCount(), 7);
    pool->ExplodeAllShots();
    EXPECT_EQ(CountGroup(TaskGroup::Explosion), 5);
    EXPECT_EQ(pool->usedCount(), 0);
    EXPECT_EQ(pool->LiveEntryCount(), 0);
    EXPECT_EQ(fake.Names(), (std::vector<std::string>{"L.ReleaseLock", "H.ReleaseLock", "M.ReleaseLock"}));
    EXPECT_EQ(fake.calls[0].args, (std::vector<float>{12}));
    EXPECT_EQ(fake.calls[1].args, (std::vector<float>{30}));
    EXPECT_EQ(fake.calls[2].task, object);
    TaskEx* blast = FindTaskByGroup(TaskGroup::Explosion, 0);
    // With no struck object, the blast priority comes from the pool's own priority plus 0.001.
    EXPECT_FLOAT_EQ(blast->priority, MyShot2::kPriority + 0.001f);
}

// This relies on the five shots taking entries 0 to 4, so freeing 1 and 3 leaves three live shots
// and three blasts.
TEST_F(MyShot2Test, ExplodeAllShotsWithThreeLiveAndTwoFreeEntries) {
    for (int k = 0; k < 5; ++k) {
        AddAt(0, 100.0f + 10.0f * k, 100);
    }
    pool->FreeEntry(1);
    pool->FreeEntry(3);
    pool->ExplodeAllShots();
    EXPECT_EQ(CountGroup(TaskGroup::Explosion), 3);
    EXPECT_EQ(pool->usedCount(), 0);
}

// With no target pools standing, no lock call is made, but both missiles still explode.
TEST_F(MyShot2Test, ExplodeAllShotsWithoutTargetPoolsGivesNothingBack) {
    AddAt(20, 200, 100, 2.0f, 12, kHalfPi);
    AddAt(22, 300, 100, 2.0f, 700, kHalfPi); // outside the EnemyH pool even if it existed
    pool->ExplodeAllShots();
    EXPECT_EQ(fake.calls.size(), 0u);
    EXPECT_EQ(CountGroup(TaskGroup::Explosion), 2);
}

// One case: the missile's offset from the box centre and the answer expected for it.
struct BoxCase {
    float dx, dy;
    int32_t answer;
};
class FindShotInBoxCases : public MyShot2Test, public ::testing::WithParamInterface<BoxCase> {};

// The box has half-size 128 around (1000, 3000). An offset of 127 is inside and gives 6, while 128
// on either axis is outside and gives -1.
TEST_P(FindShotInBoxCases, AnswersForABossMissileStrictlyInside) {
    const float x = 1000.0f, y = 3000.0f;
    pool->AddShot(21, x + GetParam().dx, y + GetParam().dy, 2.0f, 1, 0.0f, 1.0f, 0);
    EXPECT_EQ(pool->FindShotInBox(x, y, 128.0f), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindShotInBoxCases,
                         ::testing::Values(BoxCase{127.0f, 0.0f, 6}, BoxCase{128.0f, 0.0f, -1},
                                           BoxCase{-127.0f, 127.0f, 6}, BoxCase{0.0f, -128.0f, -1},
                                           // The world wraps: a point one world away is the same point.
                                           BoxCase{127.0f - 4096.0f, 0.0f, 6}));

// Neither an EnemyH missile (22) nor a gun shot (0) counts, even at the box centre.
TEST_F(MyShot2Test, FindShotInBoxLooksOnlyAtBossMissiles) {
    pool->AddShot(22, 1000.0f, 1000.0f, 2.0f, 1, 0.0f, 1.0f, 0);
    pool->AddShot(0, 1000.0f, 1000.0f, 2.0f, 1, 0.0f, 1.0f, 0);
    EXPECT_EQ(pool->FindShotInBox(1000.0f, 1000.0f, 128.0f), -1);
}

// Mode 13 detonates the boss missile (21) but not the EnemyH missile (22); mode 0 detonates the
// EnemyH missile. The gun shot and the missile outside the rectangle are never touched. Two blasts
// result, no lock is given back, and the detonated entries are freed on the next update.
TEST_F(MyShot2Test, DetonateInRectPicksTheTypeByMode) {
    const int32_t h = AddAt(22, 400, 300, 2.0f, 5, kHalfPi);
    const int32_t b = AddAt(21, 400, 300, 2.0f, 5, kHalfPi);
    const int32_t g = AddAt(0, 400, 300);
    const int32_t far = AddAt(22, 100, 100, 2.0f, 5, kHalfPi);
    pool->DetonateInRect(13, 390, 290, 410, 310);
    EXPECT_EQ(pool->e.shotState[h], ShotState::New);
    EXPECT_EQ(pool->e.shotState[b], ShotState::Spent);
    pool->DetonateInRect(0, 390, 290, 410, 310);
    EXPECT_EQ(pool->e.shotState[h], ShotState::Spent);
    EXPECT_EQ(pool->e.shotState[g], ShotState::New);
    EXPECT_EQ(pool->e.shotState[far], ShotState::New);
    EXPECT_EQ(CountGroup(TaskGroup::Explosion), 2);
    EXPECT_EQ(fake.calls.size(), 0u); // no lock goes back
    // Removed at the next update.
    pool->Update();
    EXPECT_EQ(pool->e.shotType[h], ShotType::Free);
    EXPECT_EQ(pool->e.shotType[b], ShotType::Free);
}

// A rectangle starting at the missile's right edge (404) only touches it and leaves the missile
// New; starting at 403.5 it overlaps and spends the missile.
TEST_F(MyShot2Test, DetonateInRectNeedsAStrictOverlap) {
    const int32_t h = AddAt(22, 400, 300, 2.0f, 5, kHalfPi); // rect 396..404 x 292..308
    pool->DetonateInRect(0, 404, 290, 420, 310);
    EXPECT_EQ(pool->e.shotState[h], ShotState::New);
    pool->DetonateInRect(0, 403.5f, 290, 420, 310);
    EXPECT_EQ(pool->e.shotState[h], ShotState::Spent);
}

} // namespace
} // namespace MyShot2MissilesTest_file
} // namespace myshottest

