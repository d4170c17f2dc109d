// The gun-type shots' hit tests (order, arguments, what the shot does next) and the laser (nearest
// target, the cut, the pierce).
#include <cmath>

#include "MyShot2Fixture.h"

namespace myshottest {
namespace MyShot2HitsTest_file {
namespace {

constexpr float kHalfPi = 1.5707963705062866f;

TEST_F(MyShot2Test, GunShotHandsItsRectangleDamageAndTypeToEnemyH) {
    // Stand makes a task in the given group, and that task is the one the H call must reach;
    // fake.hShot is the index the fake's H.HitTestShot answers with.
    TaskEx* poolH = Stand(TaskGroup::EnemyH);
    fake.hShot = 4;
    // A type-4 shot at (400, 300) spans 394..406 by 294..306, so its half-size is 6 on both axes,
    // and its damage is 8.
    const int32_t i = AddAt(4, 400, 300);
    pool->HitTestShot(i);
    const Call* c = fake.Find("H.HitTestShot");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->task, poolH);
    // left, top, right, bottom, damage, shot code
    EXPECT_EQ(c->args, (std::vector<float>{394, 294, 406, 306, 8, 4}));
    EXPECT_EQ(pool->e.shotState[i], ShotState::Hit);
    EXPECT_EQ(Played(3), 1);
}

// EnemyH, EnemyL, EnemyX, an object under the shot and a boss all stand, but only the first test,
// EnemyH, is called, because its answer ends the shot's tests.
TEST_F(MyShot2Test, ShotOverEnemyHAndAnObjectStrikesOnlyEnemyH) {
    Stand(TaskGroup::EnemyH);
    Stand(TaskGroup::EnemyL);
    Stand(TaskGroup::EnemyX);
    TaskEx* object = Object(400, 300);
    BossStand(9);
    stageId = 3; // the guns reach EnemyL here
    fake.hShot = 7;
    const int32_t i = AddAt(0, 400, 300);
    pool->Update();
    EXPECT_EQ(fake.Names(), (std::vector<std::string>{"H.HitTestShot"}));
    // The object's mode word stays at -1, which shows the object was never struck.
    EXPECT_EQ(fake.objects[object].modeWord, -1);
    EXPECT_EQ(pool->e.shotState[i], ShotState::Hit);
    EXPECT_EQ(Played(3), 1);
    pool->Update(); // spark from now on
    EXPECT_EQ(pool->e.shotState[i], ShotState::Spent);
    // The spent shot makes no second test on the next update.
    EXPECT_EQ(fake.Count("H.HitTestShot"), 1);
}

// Every class stands but none of them answers, so the shot falls through each test in turn. The
// call list shows the order, and no object call appears because no object stands.
TEST_F(MyShot2Test, TestOrderIsEnemyHObjectsEnemyLBossesEnemyX) {
    stageId = 3;
    Stand(TaskGroup::EnemyH);
    Stand(TaskGroup::EnemyL);
    Stand(TaskGroup::EnemyX);
    BossStand(9);
    const int32_t i = AddAt(0, 400, 300);
    pool->HitTestShot(i);
    EXPECT_EQ(fake.Names(), (std::vector<std::string>{"H.HitTestShot", "L.HitTestShotSubBoxes",
                                                      "B.HitTestBossBoxes", "X.HitTestShot"}));
    // Bosses take (mode, left, right, top, bottom).
    EXPECT_EQ(fake.Find("B.HitTestBossBoxes")->args, (std::vector<float>{0, 398, 402, 290, 310}));
    // A type-0 shot is 4 wide and 20 high (398..402 by 290..310) with damage 2. EnemyL takes the
    // same left, top, right, bottom order as EnemyH, unlike the boss call above.
    EXPECT_EQ(fake.Find("L.HitTestShotSubBoxes")->args, (std::vector<float>{398, 290, 402, 310, 2, 0}));
    EXPECT_EQ(pool->e.shotState[i], ShotState::New); // nothing struck
}

// Stage 5 is left out of the list, so this test says nothing about it.
TEST_F(MyShot2Test, GunsNeverReachEnemyLOnSomeStages) {
    Stand(TaskGroup::EnemyL);
    // The fake's EnemyL answer is 3, so on a stage the guns reach, the test strikes and the shot
    // becomes Hit.
    fake.lSubBoxes = 3;
    for (int32_t stage : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13}) {
        stageId = stage;
        fake.calls.clear();
        const int32_t i = AddAt(0, 400, 300);
        pool->HitTestShot(i);
        const bool reach =
            stage == 3 || stage == 4 || stage == 6 || stage == 7 || stage == 9 || stage == 11 || stage == 13;
        EXPECT_EQ(fake.Count("L.HitTestShotSubBoxes"), reach ? 1 : 0) << stage;
        EXPECT_EQ(pool->e.shotState[i], reach ? ShotState::Hit : ShotState::New) << stage;
        // Freeing the entry lets each stage start from an empty pool, so AddAt gives a fresh shot.
        pool->FreeEntry(i);
    }
}

TEST_F(MyShot2Test, ObjectTakesTheObjectDamageAndCode) {
    TaskEx* object = Object(400, 300);
    const int32_t i = AddAt(5, 400, 300);
    // The object call takes the entry's objectDamage, not the shot type's own damage.
    pool->e.objectDamage[i] = 7.5f;
    pool->HitTestShot(i);
    const Call* c = fake.Find("M.Damage");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->task, object);
    EXPECT_EQ(c->args, (std::vector<float>{5, 7.5f})); // shot code, damage
    EXPECT_EQ(pool->e.shotState[i], ShotState::Hit);
}

// Each row changes one of kind, state or hit layer from the struck base (kind 0, state 2, layer
// 76). Kinds 2, 100 and 205, states 42 and 43, and layer 75 are each passed over; kind 752 is
// struck like kind 0.
TEST_F(MyShot2Test, ObjectsPassedOverByKindStateAndLayer) {
    const struct {
        int32_t kind, state, layer;
        bool struck;
    } cases[] = {{0, 2, 76, true},   {2, 2, 76, false},  {100, 2, 76, false}, {205, 2, 76, false},
                 {0, 42, 76, false}, {0, 43, 76, false}, {0, 2, 75, false},   {752, 2, 76, true}};
    for (const auto& c : cases) {
        fake.calls.clear();
        TaskEx* object = Object(400, 300);
        object->kind = c.kind;
        object->state = c.state;
        object->hitLayer = c.layer;
        const int32_t i = AddAt(0, 400, 300);
        pool->HitTestShot(i);
        EXPECT_EQ(fake.Count("M.Damage"), c.struck ? 1 : 0) << c.kind << "/" << c.state << "/" << c.layer;
        pool->FreeEntry(i);
        // The object task and its fake record are both removed so that the next row sees only its
        // own object.
        DeleteTask(object);
        fake.objects.erase(object);
    }
}

// The M.Damage answer picks the outcome. 3 gives Hit with sound 3, 62 gives Hit with sound 14, and
// 88 gives Consumed with sound 14. 0 leaves the raw state value 4, and no sound is checked for it.
TEST_F(MyShot2Test, ObjectAnswersDecideTheShotsState) {
    const struct {
        int32_t answer;
        int32_t state;
        int sound;
    } cases[] = {{3, ShotState::Hit, 3}, {62, ShotState::Hit, 14}, {88, ShotState::Consumed, 14}, {0, 4, 0}};
    for (const auto& c : cases) {
        // The audio log is cleared for each row, so Played counts only this row's sounds.
        h.Audio().ClearCalls();
        TaskEx* object = Object(400, 300);
        fake.objects[object].damageAnswer = c.answer;
        const int32_t i = AddAt(4, 400, 300);
        pool->HitTestShot(i);
        EXPECT_EQ(pool->e.shotState[i], c.state) << c.answer;
        if (c.sound != 0) {
            EXPECT_EQ(Played(c.sound), 1) << c.answer;
        }
        pool->FreeEntry(i);
        DeleteTask(object);
        fake.objects.erase(object);
    }
}

// The wide shot (type 1) damages both overlapping objects in the order they were made, then still
// tests the parts and stays Flying. After a second update it is still a Wide entry, not freed.
TEST_F(MyShot2Test, WideShotDamagesEveryObjectAndFliesOn) {
    TaskEx* a = Object(400, 300, 1);
    TaskEx* b = Object(405, 300, 2);
    TaskEx* poolX = Stand(TaskGroup::EnemyX);
    (void)poolX;
    fake.xShot = 11;
    const int32_t i = AddAt(1, 400, 300, -2.0f, 0, kHalfPi);
    pool->Update();
    EXPECT_EQ(fake.Count("M.Damage"), 2);
    EXPECT_EQ(fake.Find("M.Damage")->task, a);
    // The second recorded call is the damage to b, so no other call comes between the two object
    // hits.
    EXPECT_EQ(fake.calls[1].task, b);
    EXPECT_EQ(fake.Count("X.HitTestShot"), 1);
    EXPECT_EQ(pool->e.shotState[i], ShotState::Flying);
    pool->Update();
    EXPECT_EQ(pool->e.shotType[i], ShotType::Wide); // still flying
}

// An EnemyH answer ends a wide shot at once with Consumed. On the next update, with the fake now
// answering -1, the entry is freed.
TEST_F(MyShot2Test, WideShotEndsAtEnemyH) {
    Stand(TaskGroup::EnemyH);
    fake.hShot = 3;
    const int32_t i = AddAt(1, 400, 300, -2.0f, 0, kHalfPi);
    pool->Update();
    EXPECT_EQ(pool->e.shotState[i], ShotState::Consumed);
    fake.hShot = -1;
    pool->Update();
    EXPECT_EQ(pool->e.shotType[i], ShotType::Free);
}

TEST_F(MyShot2Test, ImmuneEnemyHRingsExceptForWideShotsAndFlames) {
    Stand(TaskGroup::EnemyH);
    // Answer 62 from EnemyH rings sound 14 only for the type-0 gun shot; the wide shot (1) and the
    // flame (7) stay silent.
    fake.hShot = 62;
    for (int32_t type : {0, 1, 7}) {
        h.Audio().ClearCalls();
        const int32_t i = AddAt(type, 400, 300, 0.0f, 0, 0.0f, 0.2f);
        pool->HitTestShot(i);
        EXPECT_EQ(Played(14), type == 0 ? 1 : 0) << type;
        pool->FreeEntry(i);
    }
}

// Answer 600 lies past the end of the EnemyH pool, so it counts as no hit. The shot stays New, no
// sound 3 plays, and the parts test still runs.
TEST_F(MyShot2Test, AnswerOutsideThePoolIsAMiss) {
    Stand(TaskGroup::EnemyH);
    Stand(TaskGroup::EnemyX);
    fake.hShot = 600;
    const int32_t i = AddAt(0, 400, 300);
    pool->HitTestShot(i);
    EXPECT_EQ(pool->e.shotState[i], ShotState::New);
    EXPECT_EQ(fake.Count("X.HitTestShot"), 1); // the test went on to the parts
    EXPECT_EQ(Played(3), 0);
}

// The flame (type 7) goes through EnemyH, the boss and the parts even after EnemyH answers. Its
// EnemyH spark and its boss test each depend on one random draw.
TEST_F(MyShot2Test, FlameGoesThroughEveryClassAndUsesACircleOnParts) {
    Stand(TaskGroup::EnemyH);
    Stand(TaskGroup::EnemyX);
    BossStand(5);
    fake.hShot = 3;
    const int32_t i = AddAt(7, 400, 300, 0.0f, 0, 0.0f, 0.2f);
    // Draws: the EnemyH spark chance, then the boss chance.
    GameSrand(11);
    const int32_t sparkDraw = GameRand();
    const int32_t bossDraw = GameRand();
    GameSrand(11);
    pool->HitTestShot(i);
    // The spark sound plays only when the first draw modulo 5 is 3, and the boss is tested only
    // when the second draw modulo 10 is 5.
    EXPECT_EQ(Played(3), sparkDraw % 5 == 3 ? 1 : 0);
    EXPECT_EQ(fake.Count("B.HitTestBossBoxes"), bossDraw % 10 == 5 ? 1 : 0);
    const Call* c = fake.Find("X.HitTestShotCircle");
    ASSERT_NE(c, nullptr);
    // On the parts the flame is a circle of radius 12 at the shot's position, not a rectangle,
    // with damage 0.5.
    EXPECT_EQ(c->args, (std::vector<float>{400, 300, 12, 0.5f, 7})); // x, y, radius, damage, code
    EXPECT_EQ(pool->e.shotState[i], ShotState::Hit);
}

// A kind-200 object has ten boxes, and the first box struck sets its mode word for good. Boxes
// 0..4 give 503 and boxes 5..9 give 502.
TEST_F(MyShot2Test, KindTwoHundredObjectRemembersTheSideFirstStruck) {
    const struct {
        int32_t box;
        int32_t word;
    } cases[] = {{0, 503}, {4, 503}, {5, 502}, {7, 502}};
    for (const auto& c : cases) {
        TaskEx* object = Stand(TaskGroup::EnemyM);
        object->kind = 200;
        object->hitHalfW = object->hitHalfH = 4.0f;
        FakePartners::Object& f = fake.objects[object];
        f.hasModeWord = true;
        for (int b = 0; b < 10; ++b) {
            // Only the chosen box sits under the shot at (400, 300); the others are spread along y
            // = 600, away from it.
            f.boxX.push_back(b == c.box ? 400.0f : 100.0f + 10.0f * b);
            f.boxY.push_back(b == c.box ? 300.0f : 600.0f);
            f.worldX.push_back(0.0f);
            f.worldY.push_back(0.0f);
        }
        const int32_t i = AddAt(0, 400, 300);
        pool->HitTestShot(i);
        EXPECT_EQ(f.modeWord, c.word) << c.box;
        // A later hit elsewhere does not change it.
        f.boxX[c.box] = 100.0f;
        // The hit moves to a box on the other side (9 for a low box, 0 for a high one), which
        // would give the other word if the word were set again.
        f.boxX[c.box < 5 ? 9 : 0] = 400.0f;
        f.boxY[c.box < 5 ? 9 : 0] = 300.0f;
        pool->HitTestShot(i);
        EXPECT_EQ(f.modeWord, c.word) << c.box;
        pool->FreeEntry(i);
        DeleteTask(object);
        fake.objects.erase(object);
    }
}

// Mode 0 (the guns) finds box answer 2 on the boss. A boss damage answer of 62 still leaves the
// shot Hit and rings sound 14. The boss hit ends the tests, so EnemyX is never tried.
TEST_F(MyShot2Test, BossAnswersAndObjectDamage) {
    TaskEx* boss = BossStand(9);
    fake.bosses[boss].boxAnswer[0] = 2;
    fake.bosses[boss].damageAnswer = 62;
    Stand(TaskGroup::EnemyX);
    const int32_t i = AddAt(5, 400, 300);
    pool->e.objectDamage[i] = 4.0f;
    pool->HitTestShot(i);
    // A type-5 shot gives the boss its objectDamage of 4, as it does for objects.
    EXPECT_EQ(fake.Find("B.DamageBoss")->args, (std::vector<float>{4.0f}));
    EXPECT_EQ(Played(14), 1);
    EXPECT_EQ(pool->e.shotState[i], ShotState::Hit);
    EXPECT_EQ(fake.Count("X.HitTestShot"), 0);
}

// Rows pair a shot type with the parts' answer. 666 consumes a wide shot with sound 14 but only
// marks a gun shot Hit. 62 rings sound 14 only for a gun shot. 40 is a plain hit, and -1 leaves
// the shot New.
TEST_F(MyShot2Test, PartAnswers) {
    Stand(TaskGroup::EnemyX);
    const struct {
        int32_t type, answer, state, sound14;
    } cases[] = {{1, 666, ShotState::Consumed, 1}, {0, 666, ShotState::Hit, 0}, {1, 62, ShotState::Hit, 0},
                 {0, 62, ShotState::Hit, 1},       {1, 40, ShotState::Hit, 0},  {0, -1, ShotState::New, 0}};
    for (const auto& c : cases) {
        h.Audio().ClearCalls();
        fake.xShot = c.answer;
        const int32_t i = AddAt(c.type, 400, 300);
        pool->HitTestShot(i);
        EXPECT_EQ(pool->e.shotState[i], c.state) << c.type << "/" << c.answer;
        EXPECT_EQ(Played(14), c.sound14) << c.type << "/" << c.answer;
        pool->FreeEntry(i);
    }
}

// ---- The laser ----

class LaserTest : public MyShot2Test {
  protected:
    // A laser straight up from the ship: its beam spans screen y 0..512 around x 400.
    int32_t Laser() { return AddAt(10, 400, 256, 30.0f, 0, kHalfPi); }
    // Puts EnemyH entry 21 straight above the camera at the given distance and makes the fake's
    // EnemyH test answer 21. The entry has kind 40 and 10 hit points.
    void EnemyHAt(float distance, float halfH) {
        Stand(TaskGroup::EnemyH);
        fake.hShot = 21;
        ShotTargetEntry t{};
        t.kind = 40;
        t.worldX = cameraX;
        t.worldY = cameraY - distance;
        t.hitHalfH = halfH;
        t.hp = 10.0f;
        fake.hEntries[21] = t;
    }
    // Places a boss box straight above the camera at the given distance. Box answer 1 is 0, so a
    // mode-1 test finds a box.
    TaskEx* BossAt(float distance, float halfH) {
        TaskEx* boss = BossStand(31);
        boss->hitHalfH = halfH;
        fake.bosses[boss].boxAnswer[1] = 0;
        fake.bosses[boss].boxWorldX = cameraX;
        fake.bosses[boss].boxWorldY = cameraY - distance;
        return boss;
    }
};

// EnemyH's near edge is at 200 - 10 = 190 and the boss's is at 150 - 20 = 130, so the boss is
// nearest. It alone takes 1 damage, and the EnemyH entry survives.
TEST_F(LaserTest, NearestTargetAloneIsStruckAndTheBeamIsCutThere) {
    EnemyHAt(200.0f, 10.0f);
    TaskEx* boss = BossAt(150.0f, 20.0f);
    Stand(TaskGroup::EnemyX);
    const int32_t i = Laser();
    pool->HitTestShot(i);
    ASSERT_EQ(fake.Count("B.DamageBoss"), 1);
    EXPECT_EQ(fake.Find("B.DamageBoss")->task, boss);
    EXPECT_EQ(fake.Find("B.DamageBoss")->args, (std::vector<float>{1.0f}));
    EXPECT_EQ(fake.Count("H.DestroyEntry"), 0);
    EXPECT_EQ(Played(12), 1);
    // Cut at 150 - 20 = 130.
    EXPECT_FLOAT_EQ(pool->e.hitHalfH[i], 65.0f);
    EXPECT_FLOAT_EQ(pool->e.srcBottom[i], 54.0f);
    EXPECT_FLOAT_EQ(pool->e.worldX[i], cameraX);
    // The cut beam's centre moves to 65 above the camera, midway between the ship and the cut.
    EXPECT_FLOAT_EQ(pool->e.worldY[i], cameraY - 65.0f);
    // EnemyH was found, so the beam is spent.
    EXPECT_EQ(pool->e.shotState[i], ShotState::Hit);
    // The pierce through the parts runs on the cut beam: top = bottom - 130.
    const Call& pierce = fake.calls.back();
    EXPECT_EQ(pierce.name, "X.HitTestShot");
    // Half-width 6 gives 394..406. The top is 512 - 130 = 382, the damage is 1 and the code is 7.
    EXPECT_EQ(pierce.args, (std::vector<float>{394, 512 - 130, 406, 512, 1, 7}));
}

// Both centres are 150 above the camera, although the boss's edge (130) is nearer than EnemyH's
// (140). The boss is damaged and the EnemyH entry is not destroyed.
TEST_F(LaserTest, TieGoesToTheBoss) {
    EnemyHAt(150.0f, 10.0f);
    BossAt(150.0f, 20.0f);
    pool->HitTestShot(Laser());
    EXPECT_EQ(fake.Count("B.DamageBoss"), 1);
    EXPECT_EQ(fake.Count("H.DestroyEntry"), 0);
}

// Unlike an EnemyH target, a boss as the only target leaves the beam Flying, so it keeps cutting
// on later tests.
TEST_F(LaserTest, BossAloneLeavesTheBeamFlying) {
    BossAt(150.0f, 20.0f);
    const int32_t i = Laser();
    pool->HitTestShot(i);
    EXPECT_EQ(pool->e.shotState[i], ShotState::Flying);
    EXPECT_EQ(fake.Count("B.DamageBoss"), 1);
}

// Rows vary the entry's hit points and kind. 10 hit points with kind 40 are destroyed with sound
// 12. 9999 with kind 40 survives and rings sound 14. 9999.4 with kind 5000 is destroyed silently.
// In every row the cut is (100 - 10) / 2 = 45.
TEST_F(LaserTest, EnemyHStrikeByHitPointsAndKind) {
    const struct {
        float hp;
        int32_t kind;
        int destroyed, sound12, sound14;
    } cases[] = {{10.0f, 40, 1, 1, 0}, {9999.0f, 40, 0, 0, 1}, {9999.4f, 5000, 1, 0, 0}};
    for (const auto& c : cases) {
        h.Audio().ClearCalls();
        fake.calls.clear();
        EnemyHAt(100.0f, 10.0f);
        fake.hEntries[21].hp = c.hp;
        fake.hEntries[21].kind = c.kind;
        const int32_t i = Laser();
        pool->HitTestShot(i);
        EXPECT_EQ(fake.Count("H.DestroyEntry"), c.destroyed) << c.kind;
        if (c.destroyed == 1) {
            // code, damage, entry
            EXPECT_EQ(fake.Find("H.DestroyEntry")->args, (std::vector<float>{0, 1, 21}));
        }
        EXPECT_EQ(Played(12), c.sound12);
        EXPECT_EQ(Played(14), c.sound14);
        EXPECT_FLOAT_EQ(pool->e.hitHalfH[i], 45.0f);
        pool->FreeEntry(i);
    }
}

// Stage 7 lets the beam reach EnemyL. Its sub-box edge at 80 - 16 = 64 is nearer than EnemyH's at
// 100 - 10 = 90, so EnemyL entry 33 is destroyed and the beam is cut there.
TEST_F(LaserTest, EnemyLEntryNearestByItsSubBox) {
    stageId = 7;
    Stand(TaskGroup::EnemyL);
    fake.lSubBoxes = 33;
    fake.lSubBox = 2;
    fake.lSubX = cameraX;
    fake.lSubY = cameraY - 80.0f;
    ShotTargetEntry t{};
    t.kind = 60;
    t.hitHalfH = 16.0f;
    fake.lEntries[33] = t;
    EnemyHAt(100.0f, 10.0f);
    const int32_t i = Laser();
    pool->HitTestShot(i);
    // The nearest-target look passes code 10 in the last argument, in place of the damage-dealing
    // code 7 used by the pierce.
    EXPECT_EQ(fake.Find("L.HitTestShotSubBoxes")->args[5], 10.0f); // the nearest-entry code
    ASSERT_EQ(fake.Count("L.DestroyEntry"), 1);
    EXPECT_EQ(fake.Find("L.DestroyEntry")->args, (std::vector<float>{33, 1})); // entry, damage
    EXPECT_FLOAT_EQ(pool->e.hitHalfH[i], 32.0f);                               // (80 - 16) / 2
    // A dying entry rings instead.
    fake.calls.clear();
    // Entry state 45 stops the destroy and rings sound 14 instead.
    fake.lEntries[33].state = 45;
    const int32_t j = Laser();
    pool->HitTestShot(j);
    EXPECT_EQ(fake.Count("L.DestroyEntry"), 0);
    EXPECT_EQ(Played(14), 1);
}

// Both boxes of the kind-5 object lie in the beam's screen column. The box at 212 is nearer than
// the one at 412, so with half-height 8 the cut is (212 - 8) / 2 = 102.
TEST_F(LaserTest, NearestBoxOfAnObjectDecides) {
    TaskEx* object = Stand(TaskGroup::EnemyM);
    object->kind = 5;
    object->hitHalfW = object->hitHalfH = 8.0f;
    object->serial = 321;
    FakePartners::Object& f = fake.objects[object];
    f.boxX = {400.0f, 400.0f};
    f.boxY = {100.0f, 300.0f};
    f.worldX = {cameraX, cameraX};
    f.worldY = {cameraY - 412.0f, cameraY - 212.0f};
    const int32_t i = Laser();
    pool->HitTestShot(i);
    ASSERT_EQ(fake.Count("M.Damage"), 1);
    EXPECT_EQ(fake.Find("M.Damage")->args, (std::vector<float>{10, 1})); // code, damage
    EXPECT_FLOAT_EQ(pool->e.hitHalfH[i], (212.0f - 8.0f) / 2.0f);
}

// A target edge at 30 - 10 = 20 cuts the beam to half-height 10 and sets srcBottom to 0.
TEST_F(LaserTest, ShortCutHidesTheBeam) {
    EnemyHAt(30.0f, 10.0f);
    const int32_t i = Laser();
    pool->HitTestShot(i);
    EXPECT_FLOAT_EQ(pool->e.hitHalfH[i], 10.0f);
    EXPECT_FLOAT_EQ(pool->e.srcBottom[i], 0.0f);
}

TEST_F(LaserTest, NothingInTheBeamKeepsItWholeAndStillPierces) {
    Stand(TaskGroup::EnemyX);
    const int32_t i = Laser();
    pool->HitTestShot(i);
    // With no target the beam keeps its full half-height of 256 and its srcBottom of 256, and
    // stays Flying.
    EXPECT_EQ(pool->e.hitHalfH[i], 256.0f);
    EXPECT_EQ(pool->e.srcBottom[i], 256.0f);
    EXPECT_EQ(pool->e.shotState[i], ShotState::Flying);
    // The nearest-part look, then the pierce over the whole beam.
    ASSERT_EQ(fake.Count("X.HitTestShot"), 2);
    EXPECT_EQ(fake.calls[0].args.back(), 10.0f);
    EXPECT_EQ(fake.calls[1].args, (std::vector<float>{394, 0, 406, 512, 1, 7}));
}

// Entry answer 600 lies past the EnemyH pool, so no entry is read. The beam stays whole and
// Flying.
TEST_F(LaserTest, EntryIndexOutsideThePoolIsNoTarget) {
    Stand(TaskGroup::EnemyH);
    fake.hShot = 600;
    const int32_t i = Laser();
    pool->HitTestShot(i);
    EXPECT_EQ(fake.Count("H.Entry"), 0);
    EXPECT_EQ(pool->e.shotState[i], ShotState::Flying);
    EXPECT_EQ(pool->e.hitHalfH[i], 256.0f);
}

} // namespace
} // namespace MyShot2HitsTest_file
} // namespace myshottest

