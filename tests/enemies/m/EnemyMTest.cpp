// The large enemy's record, construction, damage, box tests and queries.
#include <cmath>

#include "enemies/m/EnemyMFixture.h"
#include "bosses/Boss.h"
#include "enemies/l/EnemyL.h"
#include "enemies/z/EnemyZ.h"
#include "harness/DigestCoverage.h"

namespace enemym_test {
namespace EnemyMTest_file {
namespace {

class EnemyMTest : public EnemyMTestBase {};

TEST_F(EnemyMTest, DigestCoversEveryField) {
    EnemyM* m = Make(77);
    ExpectDigestCoversFields(*m);
}

// Writing one name and reading another shows the pairs share storage: boxX with boxScreenX,
// modeWord with subMode, and scale with scaleX. Kind 77 starts with three boxes.
TEST_F(EnemyMTest, TheOtherNamesReadTheSameWords) {
    EnemyM* m = Make(77);
    EXPECT_EQ(m->boxCount, 3);
    m->boxX[2] = 12.5f;
    EXPECT_EQ(m->boxScreenX[2], 12.5f);
    m->modeWord = -1;
    EXPECT_EQ(m->subMode, -1);
    EXPECT_EQ(m->scale, m->scaleX);
}

TEST_F(EnemyMTest, DifficultyScalesAwardAndItemValue) {
    struct Case {
        int32_t difficulty, kind, award, value;
    } cases[] = {
        {29, 77, 1000, 700},   {2, 77, 1200, 840},   {28, 77, 1500, 1050},  {7, 77, 1000, 700},
        {29, 300, 100, 10000}, {2, 300, 120, 12000}, {28, 300, 150, 15000},
    };
    for (const Case& c : cases) {
        difficulty = c.difficulty;
        EnemyM* m = Make(c.kind);
        EXPECT_EQ(m->scoreAward, c.award) << c.difficulty << " kind " << c.kind;
        EXPECT_EQ(m->itemValue, c.value) << c.difficulty << " kind " << c.kind;
    }
}

// The accepted range is inclusive at both ends, 904 through 904 + 8192 = 9096. So 9097 moves down
// one period to 905, and 903 moves up one period to 9095.
TEST_F(EnemyMTest, ConstructionWrapsByOnePeriodAndKeepsTheBounds) {
    // low = 5000 - 4096 = 904; the world is 8192 high.
    struct Case {
        float y, expected;
    } cases[] = {{9097.0f, 905.0f}, {9096.0f, 9096.0f}, {904.0f, 904.0f}, {903.0f, 9095.0f}};
    for (const Case& c : cases) {
        EnemyM* m = CreateTask<EnemyM>(0.5f, 300, cameraX, c.y, 0.0f, 1, 0, 0.0f, 0);
        EXPECT_FLOAT_EQ(m->worldY, c.expected) << c.y;
    }
}

// The angle is a quarter turn held as a float. The 100-unit x offset turns onto the y axis, so
// drawX stays at the 400 centre and drawY becomes 512 + 100, while apparentY keeps the 100.
TEST_F(EnemyMTest, ConstructionProjectsTurnedByTheView) {
    viewAngle = 1.5707963705f;
    EnemyM* m = Make(300, 100.0f, 0.0f);
    EXPECT_NEAR(m->drawX, 400.0f, 1e-3f);
    EXPECT_NEAR(m->drawY, 612.0f, 1e-3f);
    EXPECT_EQ(m->screenX, m->drawX);
    EXPECT_NEAR(m->apparentY, 100.0f, 1e-3f);
}

// Kind 300 gets an immune maxHp but a unit scale and a non-empty source rectangle, so it still
// draws. Hits are refused, and an Update does not remove it.
TEST_F(EnemyMTest, AKindOutsideTheTableStandsAsAVisibleImmuneMarker) {
    EnemyM* m = Make(300);
    EXPECT_EQ(m->maxHp, EnemyM::kImmune);
    EXPECT_EQ(m->scaleX, 1.0f);
    EXPECT_GT(m->srcRight - m->srcLeft, 0.0f);
    EXPECT_EQ(m->Damage(1, 50.0f), EnemyM::kRefused);
    m->Update();
    EXPECT_TRUE(Alive(m));
}

// The answer 3 marks a taken hit, and stateAfter 3 is the flash from state 2. A row's damage
// equals its hp loss unless the comment says otherwise, as with code 7 (10 / 5 = 2) and the ship's
// fixed 2.0 despite 50.
TEST_F(EnemyMTest, DamageAnswersAndWhatItChanges) {
    struct Case {
        int32_t kind, code;
        float maxHp, damage;
        int32_t moveMode, state, answer;
        float hpAfter;
        int32_t stateAfter;
    } cases[] = {
        {300, 1, 99999.0f, 10.0f, 2, 2, 62, 99999.0f, 2}, // immune
        {300, 1, 99998.0f, 10.0f, 2, 2, 88, 99998.0f, 2}, // over a boss
        {300, 1, 100.0f, 10.0f, 2, 2, 3, 90.0f, 3},       // plain hit flashes
        {56, 7, 100.0f, 10.0f, 2, 2, 3, 98.0f, 3},        // a fifth from code 7
        {56, 1, 100.0f, 10.0f, 2, 2, 3, 90.0f, 3},
        {0, 24, 100.0f, 50.0f, 2, 41, 3, 98.0f, 3},        // ship shells take 2.0
        {612, 1, 100.0f, 10.0f, 2, 2, 3, 90.0f, 2},        // structures do not flash
        {300, -1, 100.0f, 98765.0f, 62, 2, 62, 100.0f, 2}, // removal refused by move mode 62
        {200, 1, 100.0f, 10.0f, 2, 63, 3, 100.0f, 63},     // a wreck keeps its points
        {200, 1, 100.0f, 98789.0f, 2, 2, 3, 100.0f, 2},    // the field clear passes by
    };
    for (const Case& c : cases) {
        EnemyM* m = Target(c.kind, c.maxHp);
        // Each row starts at full health, so hpAfter shows exactly what one call took.
        m->hp = c.maxHp;
        m->moveMode = c.moveMode;
        m->state = c.state;
        EXPECT_EQ(m->Damage(c.code, c.damage), c.answer) << c.kind << " " << c.damage;
        EXPECT_FLOAT_EQ(m->hp, c.hpAfter) << c.kind << " " << c.damage;
        EXPECT_EQ(m->state, c.stateAfter) << c.kind << " " << c.damage;
    }
}

// A wreck (state 63) under move mode 62 refuses even the removal code -1, and its item drop stays
// -1.
TEST_F(EnemyMTest, RemovalOfAWreckedRotatingTargetDropsNoItemAndIsRefused) {
    EnemyM* m = Target(200, 999999.0f);
    m->state = 63;
    m->moveMode = 62;
    EXPECT_EQ(m->Damage(-1, 98765.0f), EnemyM::kRefused);
    EXPECT_EQ(m->itemDrop, -1);
}

// Removing kind 207 is accepted but sets hp to -9999, maxHp to 255 and subMode to 1 instead of
// paying out.
TEST_F(EnemyMTest, RemovalOfAClampMemberEndsItWithoutRewards) {
    EnemyM* m = Target(207, 500.0f);
    EXPECT_EQ(m->Damage(-1, 98765.0f), EnemyM::kTaken);
    EXPECT_EQ(m->hp, -9999.0f);
    EXPECT_EQ(m->maxHp, 255.0f);
    EXPECT_EQ(m->subMode, 1);
}

// Both child and second carry the ship's serial as linkId. Only child, created first, flashes to
// state 3, and the unlinked target stays at 2.
TEST_F(EnemyMTest, AShipFlashesItsFirstChild) {
    EnemyM* ship = Target(0, 100.0f);
    ship->serial = 4242;
    EnemyM* other = Target(300, 100.0f);
    EnemyM* child = Target(300, 100.0f);
    child->linkId = 4242;
    EnemyM* second = Target(300, 100.0f);
    second->linkId = 4242;
    ship->Damage(1, 1.0f);
    EXPECT_EQ(child->state, 3);
    EXPECT_EQ(other->state, 2);
    EXPECT_EQ(second->state, 2);
}

// Pool entries linked to a structure: entry 3 is its own, entries 5 and 6 are owned by it.
template <class Pool> Pool* LinkedPool(int32_t group) {
    // All eight entries are live kind-600 entries in state 2, and only entries 5 and 6 name entry
    // 3 as owner.
    Pool* pool = CreateTask<Pool>(0.4f);
    for (int32_t i = 0; i < 8; ++i) {
        pool->e.kind[i] = 600;
        pool->e.state[i] = 2;
        pool->e.ownerId[i] = i == 5 || i == 6 ? 3 : -1;
    }
    // The used count covers all eight entries, so each one is in range for the structure's search.
    pool->usedCount() = 8;
    EXPECT_EQ(pool->groupId, group);
    return pool;
}

// Stage 13 works on the EnemyZ pool and stage 1 on the EnemyL pool. Entry 3 itself flashes only at
// stage 1, while its owned entries 5 and 6 flash at both. Unrelated entry 4 stays at 2.
TEST_F(EnemyMTest, AStructureFlashesTheEntriesItStandsOn) {
    struct Case {
        int32_t stage;
        bool ownEntry;
    } cases[] = {{1, true}, {13, false}};
    for (const Case& c : cases) {
        stageId = c.stage;
        EnemyL* l = LinkedPool<EnemyL>(TaskGroup::EnemyL);
        EnemyZ* z = LinkedPool<EnemyZ>(TaskGroup::EnemyZ);
        EnemyM* m = Target(650, 100.0f);
        m->linkId = 3;
        EXPECT_EQ(m->Damage(1, 5.0f), EnemyM::kTaken);
        EXPECT_EQ(m->state, 3);
        const int32_t* st = c.stage == 13 ? z->e.state : l->e.state;
        EXPECT_EQ(st[3], c.ownEntry ? 3 : 2) << c.stage;
        EXPECT_EQ(st[5], 3) << c.stage;
        EXPECT_EQ(st[6], 3) << c.stage;
        EXPECT_EQ(st[4], 2) << c.stage;
        m->linkId = 999999; // never linked: nothing outside the pools is touched
        EXPECT_EQ(m->Damage(1, 5.0f), EnemyM::kTaken);
        // All three tasks are deleted so the next row starts with fresh pools.
        DeleteTask(m);
        DeleteTask(l);
        DeleteTask(z);
    }
}

// Each of the three links ends the destroyed kind-612 target on Update. Only link 3 lies inside
// the pool, so only entry 3 becomes a wreck (63), and its owned entry 5 is left at 2.
TEST_F(EnemyMTest, ADestroyedStructureWrecksItsEntryWhenTheIndexIsInThePool) {
    EnemyL* l = LinkedPool<EnemyL>(TaskGroup::EnemyL);
    for (int32_t link : {3, -1, 999999}) {
        EnemyM* m = Target(612, 100.0f);
        m->linkId = link;
        m->hp = -50.0f;
        m->Update();
        EXPECT_FALSE(Alive(m));
    }
    EXPECT_EQ(l->e.state[3], 63);
    EXPECT_EQ(l->e.state[5], 2);
}

TEST_F(EnemyMTest, BoxTestIsStrictAtTheEdges) {
    EnemyM* m = Target(300, 100.0f); // box 390..410 x 502..522
    struct Case {
        float l, r, t, b;
        int32_t expected;
    } cases[] = {
        {380.0f, 390.0f, 500.0f, 510.0f, -1}, {380.0f, 390.5f, 500.0f, 510.0f, 0},
        {410.0f, 420.0f, 500.0f, 510.0f, -1}, {409.5f, 420.0f, 500.0f, 510.0f, 0},
        {395.0f, 405.0f, 490.0f, 502.0f, -1}, {395.0f, 405.0f, 522.0f, 530.0f, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m->HitTestBoxes(2, c.l, c.r, c.t, c.b), c.expected) << c.l << " " << c.r << " " << c.t;
    }
}

// With three boxes, mode 7 picks box (first value of Draws(77, 1)) % 3 and spends the one lock.
// Once no locks are left, modes 0 and 7 answer -1 but mode 2 still answers.
TEST_F(EnemyMTest, LockOnSpendsLocksAndStopsAtNone) {
    EnemyM* m = Target(300, 100.0f, 3);
    m->lockCount = 1;
    const std::vector<int32_t> r = Draws(77, 1);
    EXPECT_EQ(m->HitTestBoxes(7, 0.0f, 800.0f, 0.0f, 768.0f), r[0] % 3);
    EXPECT_EQ(m->lockCount, 0);
    EXPECT_EQ(m->HitTestBoxes(0, 0.0f, 800.0f, 0.0f, 768.0f), -1);
    EXPECT_EQ(m->HitTestBoxes(7, 0.0f, 800.0f, 0.0f, 768.0f), -1);
    EXPECT_EQ(m->HitTestBoxes(2, 0.0f, 800.0f, 0.0f, 768.0f), 0); // the plain test still answers
    m->lockCount = 2;
    // With two locks, mode 0 answers the first box and leaves one lock.
    EXPECT_EQ(m->HitTestBoxes(0, 0.0f, 800.0f, 0.0f, 768.0f), 0);
    EXPECT_EQ(m->lockCount, 1);
}

TEST_F(EnemyMTest, KindsWithoutBoxTestsAndWatchersAnswerNothing) {
    // These five kinds answer -1 even for a rectangle covering the whole 800 x 768 field.
    for (int32_t kind : {2, 100, 101, 102, 205}) {
        EnemyM* m = Target(kind, 100.0f);
        EXPECT_EQ(m->HitTestBoxes(2, 0.0f, 800.0f, 0.0f, 768.0f), -1) << kind;
    }
    EnemyM* w = Target(300, 100.0f);
    w->kind = EnemyM::kWatcher;
    EXPECT_EQ(w->HitTestBoxes(0, 0.0f, 800.0f, 0.0f, 768.0f), -1);
}

// Boxes from Make sit at the 99999 screen mark. Even half-sizes of 200000 leave them unhit, and
// Update does not move them.
TEST_F(EnemyMTest, UnplacedBoxesAndBoxesPastTheCapAreNeverHit) {
    EnemyM* m = Make(300);
    m->hitHalfW = m->hitHalfH = 200000.0f; // any placed box would cover the whole field
    m->hitBoxCount = 3;
    EXPECT_EQ(m->HitTestBoxes(2, 0.0f, 800.0f, 0.0f, 768.0f), -1);
    m->Update(); // the shared end leaves unplaced boxes alone
    EXPECT_EQ(m->boxScreenX[0], 99999.0f);
    EXPECT_EQ(m->HitTestBoxes(2, 0.0f, 800.0f, 0.0f, 768.0f), -1);
    m->hitBoxCount = 1000; // a count past the 50 boxes reads no word beyond them
    m->hitHalfW = m->hitHalfH = 10.0f;
    m->boxScreenX[49] = 400.0f;
    m->boxScreenY[49] = 500.0f;
    EXPECT_EQ(m->HitTestBoxes(2, 395.0f, 405.0f, 495.0f, 505.0f), 49);
}

// modeWord aliases subMode, so subMode is reset to -1 before each test. A hit on box 2 (near x
// 480) leaves modeWord 502, and a hit on box 1 (near x 440) leaves 503.
TEST_F(EnemyMTest, RotatingTargetsLearnWhichHalfWasStruck) {
    EnemyM* m = Target(200, 100.0f, 4);
    m->subMode = -1;
    EXPECT_EQ(m->HitTestBoxes(2, 475.0f, 485.0f, 505.0f, 515.0f), 2);
    EXPECT_EQ(m->modeWord, 502);
    m->subMode = -1;
    EXPECT_EQ(m->HitTestBoxes(2, 435.0f, 445.0f, 505.0f, 515.0f), 1);
    EXPECT_EQ(m->modeWord, 503);
}

// ReleaseLock gives back a lock from zero but does nothing on a wreck (state 63). SetMode(1)
// answers 0 and sets move mode 502. GetParam(1, i) reads boxWorldY[i], GetParam(2, ...) reads
// scaleX, and an out-of-range index such as 5000 reads 99999.
TEST_F(EnemyMTest, ReleaseLockAndSetModeAndParams) {
    EnemyM* m = Target(300, 100.0f);
    m->lockCount = 0;
    m->ReleaseLock();
    EXPECT_EQ(m->lockCount, 1);
    m->state = 63;
    m->ReleaseLock();
    EXPECT_EQ(m->lockCount, 1);
    EXPECT_EQ(m->SetMode(1), 0);
    EXPECT_EQ(m->moveMode, 502);
    EXPECT_EQ(m->GetParam(1, 0), m->boxWorldY[0]);
    EXPECT_EQ(m->GetParam(2, 0), m->scaleX);
    EXPECT_EQ(m->GetParam(1, 5000), 99999.0f);
}

// With a margin of 64, the right and bottom limits are 800 + 64 = 864 and 768 + 64 = 832, both
// exclusive. The top limit -64 is itself off screen, and even x = -5000 counts as on screen.
TEST_F(EnemyMTest, OnScreenTestLeavesTheLeftEdgeToTheCaller) {
    EnemyM* m = Make(300);
    struct Case {
        float x, y;
        int32_t expected;
    } cases[] = {{-5000.0f, 300.0f, 1}, {863.9f, 300.0f, 1}, {864.0f, 300.0f, -1},
                 {400.0f, -64.0f, -1},  {400.0f, 831.9f, 1}, {400.0f, 832.0f, -1}};
    for (const Case& c : cases) {
        m->drawX = c.x;
        m->drawY = c.y;
        EXPECT_EQ(m->IsOnScreen(64.0f), c.expected) << c.x << " " << c.y;
    }
}

// With no match the answer is -1. A single match is returned without a random draw, as the
// unchanged GameRandCount shows. Among three matches, the draw modulo 3 picks one in creation
// order.
TEST_F(EnemyMTest, FindSerialByKindDrawsOnlyAmongSeveral) {
    EXPECT_EQ(EnemyM::FindSerialByKind(300), -1);
    Make(300, 0.0f, 0.0f, 71);
    Make(301, 0.0f, 0.0f, 72);
    uint64_t before = GameRandCount();
    EXPECT_EQ(EnemyM::FindSerialByKind(300), 71);
    EXPECT_EQ(GameRandCount(), before);
    Make(300, 0.0f, 0.0f, 73);
    Make(300, 0.0f, 0.0f, 74);
    const std::vector<int32_t> r = Draws(5, 1);
    const int32_t expected[] = {71, 73, 74};
    EXPECT_EQ(EnemyM::FindSerialByKind(300), expected[r[0] % 3]);
}

// Here there are 300 matches but the draw is taken modulo 256. Place 255 answers serial 1299, the
// 300th match, not the 256th.
TEST_F(EnemyMTest, FindSerialByKindKeepsTheLastMatchInTheLastPlace) {
    for (int32_t k = 0; k < 300; ++k) {
        Make(300, 0.0f, 0.0f, 1000 + k);
    }
    // Draw values that land on the last place pick the last match.
    const uint32_t seed = SeedWhere([](const std::vector<int32_t>& r) { return r[0] % 256 == 255; }, 1);
    GameSrand(seed);
    EXPECT_EQ(EnemyM::FindSerialByKind(300), 1299);
}

// The ship's box spans 392..408 by 504..520. A contact answers 6 and records exactly one harm and
// one knock, while no contact answers 0 and records nothing. That is why the record is cleared for
// each row.
TEST_F(EnemyMTest, ContactWithTheShipByKind) {
    TaskEx* ship = CreateTask<TaskEx>(0.3f);
    ASSERT_NE(ship, nullptr);
    ship->groupId = TaskGroup::Player;
    ship->screenX = 400.0f;
    ship->screenY = 512.0f;
    ship->hitHalfW = ship->hitHalfH = 8.0f;
    ship->state = 2;
    struct Case {
        int32_t kind, state, shipState;
        const char* expected; // harm damage, knock limit and flag, or "" for no contact
        float damage, limit;
        int32_t flag;
    } cases[] = {
        {300, 2, 2, "hit", 16.0f, 4.0f, 9999},
        {6222, 2, 2, "hit", 0.0f, 2.0f, 9999},
        {100, 2, 2, "hit", 64.0f, 4.0f, 9999},
        {102, 2, 47, "hit", 99999.0f, 4.0f, 9999},
        {650, 2, 2, "hit", 0.0f, 1.0f, 9999},
        {752, 2, 2, "hit", 0.0f, 1.0f, 1},
        {300, 42, 2, "", 0, 0, 0},
        {300, 2, 47, "", 0, 0, 0},
        {200, 2, 47, "hit", 0.0f, 4.0f, 9999},
        {300, 2, 45, "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        rec.calls.clear();
        EnemyM* m = Target(c.kind, 100.0f);
        m->state = c.state;
        ship->state = c.shipState;
        const bool hit = std::string(c.expected) == "hit";
        EXPECT_EQ(m->HitTestPlayer(), hit ? 6 : 0) << c.kind;
        if (hit) {
            ASSERT_EQ(rec.Named("harm").size(), 1u) << c.kind;
            EXPECT_EQ(rec.Named("harm")[0].x, c.damage) << c.kind;
            ASSERT_EQ(rec.Named("knock").size(), 1u) << c.kind;
            EXPECT_EQ(rec.Named("knock")[0].a, c.limit) << c.kind;
            EXPECT_EQ(rec.Named("knock")[0].i, c.flag) << c.kind;
        } else {
            EXPECT_TRUE(rec.calls.empty()) << c.kind;
        }
        DeleteTask(m);
    }
}

// The boss box at x 600 leaves maxHp alone. At x 415 it spans 405..425 and overlaps the target's
// 390..410, so maxHp becomes the over-boss value and damage answers kOverlapsBoss.
TEST_F(EnemyMTest, AnObjectOverABossTakesNoDamage) {
    Boss* boss = CreateTask<Boss>(0.7f);
    ASSERT_NE(boss, nullptr);
    boss->state = 2;
    boss->hitLayer = 76;
    boss->hitHalfW = boss->hitHalfH = 10.0f;
    boss->hitBoxCount = 1;
    boss->boxScreenX[0] = 600.0f;
    boss->boxScreenY[0] = 512.0f;
    EnemyM* m = Target(300, 100.0f);
    m->CheckBossOverlap();
    EXPECT_EQ(m->maxHp, 100.0f);
    boss->boxScreenX[0] = 415.0f;
    m->CheckBossOverlap();
    EXPECT_EQ(m->maxHp, EnemyM::kOverBoss);
    EXPECT_EQ(m->Damage(1, 10.0f), EnemyM::kOverlapsBoss);
}

TEST_F(EnemyMTest, DrawCountsByWhatIsShown) {
    struct Case {
        int32_t kind, state, targetMark;
        float shadowMode, scale, dx;
        int32_t draws;
    } cases[] = {
        {300, 2, -1, 0.0f, 1.0f, 0.0f, 1},    // the cell
        {300, 2, -1, 2.0f, 1.0f, 0.0f, 2},    // and its drop shadow
        {300, 2, -1, 99.0f, 1.0f, 0.0f, 1},   // a pooled shadow is not drawn here
        {300, 2, 1, 0.0f, 1.0f, 0.0f, 3},     // two marks
        {300, 43, -1, 0.0f, 0.5f, 0.0f, 2},   // the ring
        {300, 2, -1, 0.0f, 0.0f, 0.0f, 0},    // nothing at scale 0
        {300, 2, -1, 0.0f, 1.0f, 2000.0f, 0}, // culled
        {9999, 2, -1, 0.0f, 1.0f, 0.0f, 0},   // a watcher
    };
    for (const Case& c : cases) {
        // The target is always built as kind 300, and only afterwards is its kind changed. So
        // every row shares one set-up and differs only in what Draw sees.
        EnemyM* m = Make(300, c.dx, 0.0f);
        m->kind = c.kind;
        m->state = c.state;
        m->targetMark = c.targetMark;
        m->shadowMode = c.shadowMode;
        m->scaleX = m->scaleY = c.scale;
        drawCount = 0;
        m->Draw(nullptr);
        EXPECT_EQ(drawCount, c.draws) << c.kind << " " << c.state << " " << c.shadowMode << " " << c.dx;
        DeleteTask(m);
    }
}

// A task created with no arguments keeps its state through Update even with hp below zero, and its
// Draw issues nothing.
TEST_F(EnemyMTest, ABareRecordNeitherUpdatesNorDraws) {
    EnemyM* m = CreateTask<EnemyM>(0.5f);
    m->hp = -100.0f;
    m->state = 3;
    m->Update();
    EXPECT_EQ(m->state, 3);
    drawCount = 0;
    m->Draw(nullptr);
    EXPECT_EQ(drawCount, 0);
}

} // namespace
} // namespace EnemyMTest_file
} // namespace enemym_test

