// Construction of the fleets, light beams, rotating targets, clamps and boss companions: the fields
// each kind starts with (random draws pinned in order) and the children each creator makes.
#include <cmath>
#include <utility>

#include "enemies/m/EnemyMFixture.h"
#include "hud/Score.h"

namespace enemym_test {
namespace EnemyMFamiliesSetUpTest_file {
namespace {

// Difficulty values the rows assign to `difficulty`. Hard rows expect 1.5 times the easy score and
// item values, e.g. 5000 → 7500 and 8000 → 12000.
constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;

// Looks up the objects the constructors create, by their position in the group list.
class EnemyMFamiliesSetUpTest : public EnemyMTestBase {
  public:
    // Every group-1 object in list order.
    static std::vector<EnemyM*> Objects() {
        std::vector<EnemyM*> out;
        for (int32_t k = 0; k < CountTasksOfGroup(TaskGroup::EnemyM); ++k) {
            out.push_back(static_cast<EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, k)));
        }
        return out;
    }
    static EnemyM* OfKind(int32_t kind, int32_t nth = 0) {
        for (EnemyM* m : Objects()) {
            // `nth--` runs only when the kind matches, because && short-circuits, so nth counts
            // matches only: nth = 1 returns the second object of that kind.
            if (m->kind == kind && nth-- == 0) {
                return m;
            }
        }
        return nullptr;
    }
};

using Check = void (*)(const EnemyM&, const std::vector<int32_t>&);

// Expected starting fields of one kind at one difficulty. A negative hp or scaleX skips that check
// for kinds that set the value from a draw, and `check` tests the remaining fields against the
// draws.
struct SetUpRow {
    int32_t kind;
    int32_t difficulty;
    float size;
    int32_t draws; // made by the constructor and the children it makes
    int32_t boxes;
    float hp;
    int32_t lockCount;
    int32_t state;
    int32_t hitLayer;
    int32_t slot;
    float scaleX, scaleY;
    float srcLeft, srcTop, srcRight, srcBottom;
    int32_t alpha;
    int32_t scoreAward, itemValue; // after the difficulty's factor
    Check check;
};

const SetUpRow kRows[] = {
    {.kind = 0,
     .difficulty = kEasy,
     .size = 0.2f,
     .draws = 2,
     .boxes = 7,
     .hp = 512.0f,
     .lockCount = 22,
     .state = 41,
     .hitLayer = 75,
     .slot = 8,
     .scaleX = 0.5f,
     .scaleY = 0.5f,
     .srcLeft = 0,
     .srcTop = 0,
     .srcRight = 128,
     .srcBottom = 352,
     .alpha = 255,
     .scoreAward = 5000,
     .itemValue = 8000,
     .check =
         [](const EnemyM& m, const std::vector<int32_t>& r) {
             // The counter starts at the first draw mod 200, i.e. between 0 and 199.
             EXPECT_EQ(m.counter, r[0] % 200);
             EXPECT_FLOAT_EQ(m.speed, 0.25f);
             EXPECT_FLOAT_EQ(m.hitHalfW, 12.0f);
             EXPECT_EQ(m.kindParam, -1);
             EXPECT_EQ(m.targetMark, 1);
             // 9999 is also used as lockCount by several rows.
             EXPECT_EQ(m.attackPattern, 9999);
         }},
    {.kind = 0,
     .difficulty = kHard,
     .size = 0.2f,
     .draws = 2,
     .boxes = 7,
     .hp = 1024.0f,
     .lockCount = 38,
     .state = 41,
     .hitLayer = 75,
     .slot = 8,
     .scaleX = 0.5f,
     .scaleY = 0.5f,
     .srcLeft = 0,
     .srcTop = 0,
     .srcRight = 128,
     .srcBottom = 352,
     .alpha = 255,
     .scoreAward = 7500,
     .itemValue = 12000,
     .check = [](const EnemyM& m, const std::vector<int32_t>& r) { EXPECT_EQ(m.counter, r[0] % 200); }},
    {.kind = 1,
     .difficulty = kNormal,
     .size = 0.1f,
     .draws = 1,
     .boxes = 7,
     .hp = -1.0f,
     .lockCount = 0,
     .state = 41,
     .hitLayer = 75,
     .slot = 14,
     .scaleX = 0.4f,
     .scaleY = 0.4f,
     .srcLeft = 0,
     .srcTop = 0,
     .srcRight = 128,
     .srcBottom = 320,
     .alpha = 255,
     .scoreAward = 0,
     .itemValue = 0,
     .check =
         [](const EnemyM& m, const std::vector<int32_t>& r) {
             // hp is drawn: 512 plus the first draw mod 512, so between 512 and 1023, with maxHp
             // equal to it.
             EXPECT_EQ(m.hp, 512.0f + static_cast<float>(r[0] % 512));
             EXPECT_EQ(m.maxHp, m.hp);
             EXPECT_FLOAT_EQ(m.speed, 0.1f);
             EXPECT_EQ(m.counter, 220);
             EXPECT_EQ(m.itemDrop, -1);
         }},
    {.kind = 2,
     .difficulty = kEasy,
     .size = 0.6f,
     .draws = 1,
     .boxes = 1,
     .hp = 256.0f,
     .lockCount = 1,
     .state = 41,
     .hitLayer = 75,
     .slot = 8,
     .scaleX = 0.6f,
     .scaleY = 0.6f,
     .srcLeft = 0,
     .srcTop = 352,
     .srcRight = 96,
     .srcBottom = 512,
     .alpha = 255,
     .scoreAward = 0,
     .itemValue = 2000,
     .check =
         [](const EnemyM& m, const std::vector<int32_t>& r) {
             // The fire timer starts 0 to 99 frames below zero, from the first draw mod 100.
             EXPECT_EQ(m.fireTimer, -(r[0] % 100));
             EXPECT_EQ(m.shadowMode, 7.0f);
         }},
    {.kind = 100,
     .difficulty = kEasy,
     .size = 1.0f,
     .draws = 1,
     .boxes = 40,
     .hp = 128.0f,
     .lockCount = 0,
     .state = 42,
     .hitLayer = 76,
     .slot = 17,
     .scaleX = 0.05f,
     .scaleY = 20.0f,
     .srcLeft = 448,
     .srcTop = 448,
     .srcRight = 512,
     .srcBottom = 512,
     .alpha = 0,
     .scoreAward = 0,
     .itemValue = 0,
     .check =
         [](const EnemyM& m, const std::vector<int32_t>& r) {
             // The angle is the first draw mod 6283 in thousandths, between 0 and 6.282 rad.
             EXPECT_EQ(m.angle, static_cast<float>(r[0] % 6283) / 1000.0f);
             EXPECT_EQ(m.moveMode, 1);
             EXPECT_EQ(m.hitHalfW, 16.0f);
         }},
    {.kind = 101,
     .difficulty = kEasy,
     .size = 0.5f,
     .draws = 0,
     .boxes = 40,
     .hp = 128.0f,
     .lockCount = 0,
     .state = 42,
     .hitLayer = 76,
     .slot = 17,
     .scaleX = 0.125f,
     .scaleY = 20.0f,
     .srcLeft = 448,
     .srcTop = 384,
     .srcRight = 512,
     .srcBottom = 448,
     .alpha = 100,
     .scoreAward = 0,
     .itemValue = 0,
     .check =
         [](const EnemyM& m, const std::vector<int32_t>&) {
             // The beam keeps the constructor's angle argument, the 0.75 passed by the loop below.
             EXPECT_EQ(m.angle, 0.75f); // the argument
             EXPECT_EQ(m.colorB, 0);
             EXPECT_EQ(m.speed, 32.0f);
         }},
    {.kind = 200,
     .difficulty = kEasy,
     .size = 0.0f,
     .draws = 2,
     .boxes = 1,
     .hp = 191.0f,
     .lockCount = 9999,
     .state = 2,
     .hitLayer = 76,
     .slot = 8,
     .scaleX = 1.0f,
     .scaleY = 1.0f,
     .srcLeft = 384,
     .srcTop = 0,
     .srcRight = 512,
     .srcBottom = 128,
     .alpha = 255,
     .scoreAward = 5000,
     .itemValue = 5000,
     .check =
         [](const EnemyM& m, const std::vector<int32_t>& r) {
             // The second draw gives 0 to 0.0099, and the parity of the first adds ±0.025: e.g. an
             // odd first draw and a second draw ending in 40 give 0.004 + 0.025 = 0.029.
             const float t = static_cast<float>(r[1] % 100) / 10000.0f;
             EXPECT_EQ(m.turnRate, t + (r[0] % 2 == 1 ? 0.025f : -0.025f));
             // Fixed at 1.1 whatever the angle argument; the spokes and top in the rotating-target
             // test start from this angle.
             EXPECT_EQ(m.angle, 1.1f);
             EXPECT_EQ(m.moveMode, 42);
             EXPECT_EQ(m.shadowMode, 2.0f);
         }},
    {.kind = 205,
     .difficulty = kEasy,
     .size = 0.0f,
     .draws = 1,
     .boxes = 1,
     .hp = 255.0f,
     .lockCount = 0,
     .state = 2,
     .hitLayer = 75,
     .slot = 8,
     .scaleX = 1.0f,
     .scaleY = 1.0f,
     .srcLeft = 384,
     .srcTop = 384,
     .srcRight = 512,
     .srcBottom = 512,
     .alpha = 255,
     .scoreAward = 2500,
     .itemValue = 5000,
     .check =
         [](const EnemyM& m, const std::vector<int32_t>& r) {
             // The angle is the first draw mod 628 in hundredths, between 0 and 6.27.
             EXPECT_EQ(m.angle, static_cast<float>(r[0] % 628) / 100.0f);
             EXPECT_EQ(m.attackPattern, 26);
             EXPECT_EQ(m.moveMode, 502);
         }},
    {.kind = 207,
     .difficulty = kEasy,
     .size = 1.0f,
     .draws = 0,
     .boxes = 1,
     .hp = 64.0f,
     .lockCount = 9999,
     .state = 2,
     .hitLayer = 76,
     .slot = 8,
     .scaleX = 1.0f,
     .scaleY = 1.0f,
     .srcLeft = 0,
     .srcTop = 480,
     .srcRight = 32,
     .srcBottom = 512,
     .alpha = 255,
     .scoreAward = 2500,
     .itemValue = 5000,
     .check =
         [](const EnemyM& m, const std::vector<int32_t>&) {
             EXPECT_EQ(m.counter, 2);
             EXPECT_EQ(m.subMode, 1);
             EXPECT_EQ(m.radius, 128.0f);
             EXPECT_EQ(m.offsetX, 0.01f);
         }},
    {.kind = 208,
     .difficulty = kHard,
     .size = 1.0f,
     .draws = 0,
     .boxes = 1,
     .hp = 128.0f,
     .lockCount = 9999,
     .state = 2,
     .hitLayer = 76,
     .slot = 8,
     .scaleX = 1.0f,
     .scaleY = 1.0f,
     .srcLeft = 0,
     .srcTop = 480,
     .srcRight = 32,
     .srcBottom = 512,
     .alpha = 255,
     .scoreAward = 3750,
     .itemValue = 7500,
     .check =
         [](const EnemyM& m, const std::vector<int32_t>&) {
             EXPECT_EQ(m.counter, 4);
             EXPECT_EQ(m.subMode, -1);
         }},
    {.kind = 500,
     .difficulty = kEasy,
     .size = 1.0f,
     .draws = 5,
     .boxes = 0,
     .hp = 2.0f,
     .lockCount = 0,
     .state = 2,
     .hitLayer = 77,
     .slot = 2,
     .scaleX = -1.0f,
     .scaleY = -1.0f,
     .srcLeft = 256,
     .srcTop = 0,
     .srcRight = 288,
     .srcBottom = 32,
     .alpha = 0,
     .scoreAward = 100,
     .itemValue = 10000,
     .check =
         [](const EnemyM& m, const std::vector<int32_t>& r) {
             // Of the five draws, the companion's scale takes the second: 3.0 to 3.9 in steps of
             // 0.1.
             const float s = 3.0f + static_cast<float>(r[1] % 10) / 10.0f; // the second draw
             EXPECT_EQ(m.scaleX, s);
             EXPECT_EQ(m.scaleY, s);
             EXPECT_EQ(m.itemDrop, 41);
             EXPECT_EQ(m.frame, 8);
             // The angle argument, 0.75, plus 3.1415.
             EXPECT_FLOAT_EQ(m.angle, 0.75f + 3.1415f);
         }},
    {.kind = 3000,
     .difficulty = kEasy,
     .size = 0.0f,
     .draws = 0,
     .boxes = 0,
     .hp = 8888.0f,
     .lockCount = 0,
     .state = 45,
     .hitLayer = 77,
     .slot = 21,
     .scaleX = 0.5f,
     .scaleY = 0.5f,
     .srcLeft = 0,
     .srcTop = 128,
     .srcRight = 64,
     .srcBottom = 256,
     .alpha = 255,
     .scoreAward = 100,
     .itemValue = 10000,
     .check = [](const EnemyM& m, const std::vector<int32_t>&) { EXPECT_EQ(m.itemDrop, -1); }},
};

TEST_F(EnemyMFamiliesSetUpTest, EachKindStartsWithItsFieldsAndItsDrawsInOrder) {
    for (const SetUpRow& row : kRows) {
        SCOPED_TRACE(row.kind);
        InitTaskArena();
        difficulty = row.difficulty;
        // `r` holds the draws the constructor is expected to take, in order, so each row's check
        // can compute its drawn fields from them.
        const std::vector<int32_t> r = Draws(777, 6);
        const uint64_t before = GameRandCount();
        // Priority 0.66, the row's kind, position camera + (10, 0), angle 0.75, serial 42, owner 7
        // and the row's size.
        auto* m = CreateTask<EnemyM>(0.66f, row.kind, cameraX + 10.0f, cameraY, 0.75f, 42, 7, row.size, 0);
        ASSERT_NE(m, nullptr);
        // The draw count covers the constructor and every child it makes, so a changed count means
        // an extra or missing draw that would shift every later random value.
        EXPECT_EQ(GameRandCount() - before, static_cast<uint64_t>(row.draws));
        EXPECT_EQ(m->hitBoxCount, row.boxes);
        if (row.hp >= 0.0f) {
            EXPECT_EQ(m->hp, row.hp);
            EXPECT_EQ(m->maxHp, row.hp);
        }
        EXPECT_EQ(m->lockCount, row.lockCount);
        EXPECT_EQ(m->state, row.state);
        EXPECT_EQ(m->hitLayer, row.hitLayer);
        EXPECT_EQ(m->textureSlot, row.slot);
        if (row.scaleX >= 0.0f) {
            EXPECT_FLOAT_EQ(m->scaleX, row.scaleX);
            EXPECT_FLOAT_EQ(m->scaleY, row.scaleY);
        }
        EXPECT_EQ(m->srcLeft, row.srcLeft);
        EXPECT_EQ(m->srcTop, row.srcTop);
        EXPECT_EQ(m->srcRight, row.srcRight);
        EXPECT_EQ(m->srcBottom, row.srcBottom);
        EXPECT_EQ(m->alpha, row.alpha);
        EXPECT_EQ(m->scoreAward, row.scoreAward);
        EXPECT_EQ(m->itemValue, row.itemValue);
        row.check(*m, r);
    }
}

TEST_F(EnemyMFamiliesSetUpTest, BeamsAndColumnsSoundAtConstructionTheWarningRayDoesNot) {
    for (const int32_t kind : {100, 101, 102}) {
        rec.calls.clear();
        Make(kind);
        // Kinds 100 and 102 play sound 74 once when made; kind 101, the warning ray, plays none.
        EXPECT_EQ(rec.Named("sound").size(), kind == 101 ? 0u : 1u) << kind;
        if (kind != 101) {
            EXPECT_EQ(rec.Named("sound")[0].kind, 74);
        }
    }
}

TEST_F(EnemyMFamiliesSetUpTest, AnEnemyShipMakesItsDeckJustAboveItAndCountsOneMoreTarget) {
    // A score task in run mode, so the count of appeared targets can be read.
    Score* score = CreateTask<Score>(0.1f, Score::kModeRun, 0);
    score->appearedCount = 0;
    auto* ship = CreateTask<EnemyM>(0.37f, 0, cameraX + 100.0f, cameraY, 1.5f, 10100, 0, 0.25f, 0);
    ASSERT_NE(ship, nullptr);
    EnemyM* deck = OfKind(2);
    ASSERT_NE(deck, nullptr);
    // The deck is placed 0.0001 above the ship's priority.
    EXPECT_EQ(deck->priority, 0.37f + 0.0001f);
    EXPECT_EQ(deck->serial, -1);
    EXPECT_EQ(deck->linkId, 10100);
    // The deck's scale is the ship's size argument plus 0.3: 0.25 + 0.3 = 0.55.
    EXPECT_FLOAT_EQ(deck->scaleX, 0.55f); // the ship's scale, 0.25 + 0.3
    EXPECT_EQ(deck->angle, 1.5f);
    // The counter is still at its starting 10000 because the deck's serial is −1.
    EXPECT_EQ(objectSerial, 10000); // a deck takes no serial
    EXPECT_EQ(score->appearedCount, 1);

    // A friendly ship's deck is kind 3 and counts nothing.
    CreateTask<EnemyM>(0.4f, 1, cameraX, cameraY, 0.0f, 10101, 0, 0.5f, 0);
    EnemyM* friendly = OfKind(3);
    ASSERT_NE(friendly, nullptr);
    EXPECT_EQ(friendly->linkId, 10101);
    EXPECT_EQ(friendly->priority, 0.4f + 0.0001f);
    EXPECT_EQ(score->appearedCount, 1);
}

TEST_F(EnemyMFamiliesSetUpTest, ARotatingTargetMakesCornersSpokesAndTopEachWithTheNextSerial) {
    const float x = cameraX + 300.0f, y = cameraY - 200.0f;
    auto* carrier = CreateTask<EnemyM>(0.66f, 200, x, y, 0.0f, 555, 0, 0.0f, 0);
    ASSERT_NE(carrier, nullptr);
    const std::vector<Call> corners = rec.Named("ground");
    ASSERT_EQ(corners.size(), 4u);
    // The four corners at (±288, ±288) around the carrier, in the order the ground entries are
    // recorded.
    const float at[4][2] = {{288, 288}, {-288, 288}, {288, -288}, {-288, -288}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(corners[i].kind, 508);
        EXPECT_EQ(corners[i].x, x + at[i][0]);
        EXPECT_EQ(corners[i].y, y + at[i][1]);
        // Each creation takes the next serial from objectSerial: corners 10000–10003, then spokes
        // 10004–10035, then the top 10036, which leaves the counter at 10037.
        EXPECT_EQ(corners[i].i, 10000 + i); // serial
        EXPECT_EQ(corners[i].j, 555);       // owner
        EXPECT_EQ(corners[i].k, 0);         // parameter
    }
    const std::vector<Call> spokes = rec.Named("part");
    ASSERT_EQ(spokes.size(), 32u);
    const float quarter[4] = {0.0f, 1.5707964f, 3.1415927f, 4.712389f};
    for (int n = 0; n < 32; ++n) {
        EXPECT_EQ(spokes[n].kind, 2001);
        // Eight spokes per arm with four arms, each arm turned a quarter turn from 1.1; n / 8
        // picks the arm and n % 8 is the index within it.
        EXPECT_EQ(spokes[n].a, 1.1f + quarter[n / 8]) << n;
        EXPECT_EQ(spokes[n].i, 10004 + n);
        EXPECT_EQ(spokes[n].j, 555);
        EXPECT_EQ(spokes[n].k, n % 8);
    }
    EnemyM* top = OfKind(201);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->serial, 10036);
    EXPECT_EQ(top->linkId, 555);
    EXPECT_EQ(top->priority, 0.65f);
    // The top is turned a quarter turn back from the carrier's 1.1.
    EXPECT_FLOAT_EQ(top->angle, 1.1f - 1.5707963705062866f);
    EXPECT_EQ(objectSerial, 10037);
    EXPECT_EQ(carrier->shadowMode, 2.0f);

    // Without the parts pool the carrier is made without its spokes; the rest is the same.
    InitTaskArena();
    rec.calls.clear();
    // Without the parts pool no spokes are added and they take no serials, so the top gets 10004,
    // right after the four corners.
    rec.partsPool = false;
    // Set back so that the serials of this second build compare with those of the first.
    objectSerial = 10000;
    CreateTask<EnemyM>(0.66f, 200, x, y, 0.0f, 555, 0, 0.0f, 0);
    EXPECT_TRUE(rec.Named("part").empty());
    EXPECT_EQ(rec.Named("ground").size(), 4u);
    ASSERT_NE(OfKind(201), nullptr);
    EXPECT_EQ(OfKind(201)->serial, 10004);
}

TEST_F(EnemyMFamiliesSetUpTest, AClampCoreMakesTwoArmsAndEachArmItsShield) {
    auto* core = CreateTask<EnemyM>(0.66f, 205, cameraX, cameraY, 0.0f, 777, 0, 0.0f, 0);
    ASSERT_NE(core, nullptr);
    EnemyM* arm = OfKind(207);
    EnemyM* other = OfKind(208);
    ASSERT_NE(arm, nullptr);
    ASSERT_NE(other, nullptr);
    // Serials go arm, its shield, arm, its shield: 10000, 10001, 10002, 10003.
    EXPECT_EQ(arm->serial, 10000);
    EXPECT_EQ(other->serial, 10002);
    EXPECT_EQ(arm->linkId, 777);
    EXPECT_EQ(other->linkId, 777);
    EXPECT_EQ(arm->angle, core->angle);
    // The arm sits 0.002 above the core's 0.66, and its shield 0.001 above.
    EXPECT_EQ(arm->priority, 0.662f);
    EnemyM* shield = OfKind(206, 0);
    EnemyM* otherShield = OfKind(206, 1);
    ASSERT_NE(shield, nullptr);
    ASSERT_NE(otherShield, nullptr);
    // The search order of the two shields is not fixed, so they are swapped until `shield` is the
    // one linked to the first arm.
    if (shield->linkId != 10000) {
        std::swap(shield, otherShield);
    }
    // Every member has a serial of its own: a shield finds its arm by it.
    EXPECT_EQ(shield->linkId, 10000);
    EXPECT_EQ(shield->serial, 10001);
    EXPECT_EQ(otherShield->linkId, 10002);
    EXPECT_EQ(otherShield->serial, 10003);
    EXPECT_EQ(shield->priority, 0.661f);
    EXPECT_EQ(shield->hp, 99998.0f);
    EXPECT_EQ(objectSerial, 10004);
}

TEST_F(EnemyMFamiliesSetUpTest, ACompanionMakesItsOverlayWhichDrawsOnce) {
    const std::vector<int32_t> r = Draws(31, 5);
    // The same companion the companion tests use: offset (−100, 64), link 10500, owner 10009.
    auto* m = CreateTask<EnemyM>(0.78f, 500, -100.0f, 64.0f, 0.0f, 10500, 10009, 1.0f, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->offsetX, -100.0f);
    EXPECT_EQ(m->offsetY, 64.0f);
    EnemyM* overlay = OfKind(501);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->linkId, 10500);
    EXPECT_EQ(overlay->serial, 10000);
    // The overlay sits 0.0025 above the companion's 0.78 and takes the next serial, 10000.
    EXPECT_EQ(overlay->priority, 0.7825f);
    EXPECT_EQ(overlay->lockCount, -1);
    EXPECT_EQ(overlay->scaleX, 2.0f);
    const int32_t next = GameRand();
    // The next draw equals the sixth draw of seed 31, so construction took exactly five draws.
    EXPECT_EQ(next, Draws(31, 6)[5]); // five draws in all, the overlay's the last
    EXPECT_EQ(m->scaleX, 3.0f + static_cast<float>(r[1] % 10) / 10.0f);
}

} // namespace
} // namespace EnemyMFamiliesSetUpTest_file
} // namespace enemym_test

