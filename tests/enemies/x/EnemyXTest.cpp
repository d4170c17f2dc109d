// The parts pool's record and entry creation: the arm chain, a full pool, the trim, the kinds' values
// and the queries.
#include <cmath>

#include "enemies/x/EnemyXFixture.h"
#include "effects/Shadow.h"
#include "harness/DigestCoverage.h"

namespace EnemyXTest_file {

namespace {

using xtest::EnemyXTest;

// One root creates 36 entries in one pass, at indices 0..35, with serials 10000 + i, so
// objectSerial ends at 10036. Index 18 is the joint (2013). It is owned by 17, the last segment of
// the first half, and owns the second half. Each pair of 2005 entries is owned by the segment just
// before it; for example, 3 and 4 are owned by 2.
TEST_F(EnemyXTest, ARootBuildsItsWholeArmInCreationOrder) {
    const std::vector<int32_t> d = Draws(4242, 11);
    const int32_t root = Put(EnemyX::kArmRoot, 0.0f, -300.0f, 10013, 0);
    ASSERT_EQ(root, 0);
    EXPECT_EQ(pool->usedCount(), 36);
    // Children take the serials after the root's, in creation order.
    EXPECT_EQ(objectSerial, 10036);
    const int32_t kinds[36] = {2002, 2003, 2003, 2005, 2005, 2003, 2005, 2005, 2003, 2005, 2005, 2003,
                               2005, 2005, 2003, 2005, 2005, 2003, 2013, 2014, 2014, 2005, 2005, 2014,
                               2005, 2005, 2014, 2005, 2005, 2014, 2005, 2005, 2014, 2005, 2005, 2014};
    const int32_t owners[36] = {10013, 0,  0,  2,  2,  0,  5,  5,  0,  8,  8,  0,  11, 11, 0,  14, 14, 0,
                                17,    18, 18, 20, 20, 18, 23, 23, 18, 26, 26, 18, 29, 29, 18, 32, 32, 18};
    const int32_t segments[36] = {0, 1, 2, 2, 2, 3, 2, 2, 4, 2, 2, 5, 2, 2, 6, 2, 2, 7,
                                  0, 1, 2, 2, 2, 3, 2, 2, 4, 2, 2, 5, 2, 2, 6, 2, 2, 7};
    for (int32_t i = 0; i < 36; ++i) {
        EXPECT_EQ(pool->e.kind[i], kinds[i]) << i;
        EXPECT_EQ(pool->e.ownerId[i], owners[i]) << i;
        EXPECT_EQ(pool->e.serial[i], 10000 + i) << i;
        if (kinds[i] != EnemyX::kArmTip) {
            EXPECT_EQ(pool->e.segment[i], segments[i]) << i;
        }
        // Everyone starts at the root's given place.
        EXPECT_FLOAT_EQ(pool->e.worldX[i], 5000.0f) << i;
        EXPECT_FLOAT_EQ(pool->e.worldY[i], 4700.0f) << i;
    }
    // The ten draws in order: the root's step, the joint's unused draw and its step, then the seven
    // segments of the second half.
    EXPECT_FLOAT_EQ(pool->e.swingStep[0], xtest::SwingStepOf(d[0]));
    EXPECT_FLOAT_EQ(pool->e.swingStep[18], xtest::SwingStepOf(d[2]));
    // These are the seven segments of the second half.
    const int32_t outer[7] = {19, 20, 23, 26, 29, 32, 35};
    for (int n = 0; n < 7; ++n) {
        EXPECT_FLOAT_EQ(pool->e.swingStep[outer[n]], xtest::SwingStepOf(d[3 + n])) << n;
    }
    EXPECT_EQ(GameRand(), d[10]); // no eleventh draw was taken
    // Tips: the side from the sign, the first one on the far side; NORMAL timers (s + 4) x 15.
    EXPECT_EQ(pool->e.hitSide[3], 503);
    EXPECT_FLOAT_EQ(pool->e.sideAngle[3], -4.71225f);
    EXPECT_EQ(pool->e.hitSide[4], 502);
    EXPECT_FLOAT_EQ(pool->e.sideAngle[4], -1.57075f);
    // Segment 4 gives (4 + 4) × 15 = 120 and segment 6 gives (6 + 4) × 15 = 150.
    EXPECT_EQ(pool->e.fireTimer[9], 120); // on segment 4
    EXPECT_EQ(pool->e.armIndex[9], 120);
    EXPECT_EQ(pool->e.fireTimer[33], 150); // on segment 6 of the second half
    EXPECT_EQ(pool->e.hitLayer[3], 77);
    EXPECT_EQ(pool->e.scoreValue[3], 120);
    EXPECT_EQ(pool->e.scoreValue[0], 0);
    // The joint keeps the root's index, and starts on its first animation cell.
    EXPECT_EQ(pool->e.armIndex[18], 0);
    EXPECT_EQ(pool->e.subState[18], EnemyX::kTracking);
    // The root is drawn with alpha 0 and its children with alpha 255.
    EXPECT_EQ(pool->e.alpha[0], 0);
    EXPECT_EQ(pool->e.alpha[1], 255);
}

// The fifth arguments 0, 8, 16 and 24 give arms 0..3 at indices 0, 36, 72 and 108, with base
// angles 0.785375 + a × 1.57075. Segment s sits at the root's index + 1 for s = 1, and at root + 2
// + 3(s - 2) otherwise; for example, s = 7 gives root + 17.
TEST_F(EnemyXTest, FourRootsGiveFourArmsAtTheirBaseAngles) {
    const float bases[4] = {0.785375f, 2.356125f, 3.926875f, 5.497625f};
    for (int32_t p = 0; p < 32; p += 8) {
        Put(EnemyX::kArmRoot, 0.0f, -300.0f, 10013, p);
    }
    EXPECT_EQ(pool->usedCount(), 144);
    EXPECT_EQ(pool->LiveEntryCount(), 144);
    for (int32_t a = 0; a < 4; ++a) {
        const int32_t root = a * 36;
        EXPECT_EQ(pool->e.kind[root], EnemyX::kArmRoot);
        EXPECT_EQ(pool->e.armIndex[root], a);
        EXPECT_FLOAT_EQ(pool->e.angle[root], bases[a]) << a;
        for (int32_t s = 1; s <= 7; ++s) {
            const int32_t seg = root + (s == 1 ? 1 : 2 + 3 * (s - 2));
            EXPECT_EQ(pool->e.armIndex[seg], a) << a << " " << s;
            EXPECT_EQ(pool->e.segment[seg], s);
            EXPECT_FLOAT_EQ(pool->e.angle[seg], bases[a]);
        }
        // The joint of arm 1 and later points off the sheet by the creation formula: it starts on
        // its first animation cell instead.
        const int32_t joint = root + 18;
        EXPECT_EQ(pool->e.kind[joint], EnemyX::kArmJoint);
        EXPECT_EQ(pool->e.armIndex[joint], root);
        // The division is by integers: root 36 gives 4 × 1.57075 + 0.785375.
        EXPECT_FLOAT_EQ(pool->e.angle[joint], static_cast<float>(root / 8) * 1.57075f + 0.785375f);
        EXPECT_FLOAT_EQ(pool->e.srcLeft[joint], 448.0f);
        EXPECT_FLOAT_EQ(pool->e.srcTop[joint], 0.0f);
        EXPECT_FLOAT_EQ(pool->e.srcRight[joint], 512.0f);
        EXPECT_FLOAT_EQ(pool->e.srcBottom[joint], 64.0f);
    }
}

// Ten entries are left free. The root, three segments and six tips fill them in the order of the
// creation table; the arm's later entries and its joint are dropped.
TEST_F(EnemyXTest, AFullPoolDropsTheRestOfAnArm) {
    for (int32_t i = 0; i < EnemyX::kEntries - 10; ++i) {
        pool->AddEntry(17, cameraX, cameraY, 0.0f, i, -1, 0);
    }
    const std::vector<int32_t> d = Draws(7, 2);
    Put(EnemyX::kArmRoot, 0.0f, 0.0f, 10013, 0);
    EXPECT_EQ(pool->usedCount(), EnemyX::kEntries);
    const int32_t kinds[10] = {2002, 2003, 2003, 2005, 2005, 2003, 2005, 2005, 2003, 2005};
    for (int32_t n = 0; n < 10; ++n) {
        EXPECT_EQ(pool->e.kind[EnemyX::kEntries - 10 + n], kinds[n]) << n;
    }
    // Every child asked for took its serial (seven segments and six tips; the dropped segments asked
    // for none); only the root drew (no joint was made).
    EXPECT_EQ(objectSerial, 10014);
    EXPECT_EQ(GameRand(), d[1]);
    // With the pool full, AddEntry changes nothing.
    const int32_t before = pool->e.kind[2999];
    pool->AddEntry(5, cameraX, cameraY, 0.0f, 1, 1, 0);
    EXPECT_EQ(pool->e.kind[2999], before);
    EXPECT_EQ(pool->usedCount(), EnemyX::kEntries);
}

// Removing 2 or 3 leaves usedCount at 5. Removing 4 frees the top, and the count falls past the
// free 3 and 2 to 2. A removed entry's owner is -1.
TEST_F(EnemyXTest, RemovalTrimsOnlyFromTheTop) {
    for (int n = 0; n < 5; ++n) {
        Put(1, 0.0f, 0.0f, 1);
    }
    pool->RemoveEntry(EntryIndex(2));
    EXPECT_EQ(pool->usedCount(), 5);
    EXPECT_EQ(pool->e.ownerId[2], -1);
    pool->RemoveEntry(EntryIndex(3));
    EXPECT_EQ(pool->usedCount(), 5);
    pool->RemoveEntry(EntryIndex(4));
    EXPECT_EQ(pool->usedCount(), 2);
    pool->RemoveEntry(EntryIndex(-1));
    pool->RemoveEntry(EntryIndex(3000));
    EXPECT_EQ(pool->usedCount(), 2);
    // The lowest free entry is taken again.
    EXPECT_EQ(Put(3, 0.0f, 0.0f, 1), 2);
    EXPECT_EQ(pool->usedCount(), 3);
}

// A tip's score and fire timer change with the difficulty: 29 gives 100 and 140, 2 gives 120 and
// 120, 28 gives 150 and 100. Its item value of 500 and a block's score of 1 do not change.
TEST_F(EnemyXTest, RewardsFollowTheDifficultyExceptForBlocks) {
    struct Case {
        int32_t difficulty, tipScore, blockScore, tipTimer;
    } cases[] = {{29, 100, 1, 140}, {2, 120, 1, 120}, {28, 150, 1, 100}};
    for (const Case& c : cases) {
        difficulty = c.difficulty;
        const int32_t tip = Put(EnemyX::kArmTip, 0.0f, 0.0f, 0, 0, -4.0f);
        const int32_t block = Put(1, 0.0f, 0.0f, 1);
        EXPECT_EQ(pool->e.scoreValue[tip], c.tipScore) << c.difficulty;
        EXPECT_EQ(pool->e.itemValue[tip], 500) << c.difficulty;
        EXPECT_EQ(pool->e.fireTimer[tip], c.tipTimer) << c.difficulty;
        EXPECT_EQ(pool->e.hitSide[tip], 502);
        EXPECT_EQ(pool->e.scoreValue[block], c.blockScore) << c.difficulty;
        pool->RemoveEntry(EntryIndex(block));
        pool->RemoveEntry(EntryIndex(tip));
    }
}

// The alive pattern of each kind matches the RemoveQuarter table; kind 6 is kind 1 without circles
// 0 and 1. A fourth argument of -1 leaves circleCount at 0 but keeps the pattern, so liveCircles
// is still set. Kinds up to 15 have 1 hit point and score 1, while kinds 16 and up have 9999 and
// score 0. For example, kind 43 gives a source cell at left 3 × 32 = 96 and top 5 × 32 = 160.
TEST_F(EnemyXTest, BlocksTakeTheirQuartersAndCells) {
    struct Case {
        int32_t kind, owner;
        float hp, circleHalf;
        int32_t circles, alive[4], live, score;
    } cases[] = {
        {1, 1, 1.0f, 8.0f, 4, {1, 1, 1, 1}, 4, 1},      {6, 1, 1.0f, 8.0f, 4, {0, 0, 1, 1}, 2, 1},
        {11, -1, 1.0f, 8.0f, 0, {1, 0, 1, 0}, 2, 1},    {15, 1, 1.0f, 8.0f, 4, {1, 0, 0, 0}, 1, 1},
        {16, 1, 9999.0f, 12.0f, 4, {0, 0, 1, 0}, 1, 0}, {19, 1, 9999.0f, 12.0f, 4, {0, 0, 0, 1}, 1, 0},
        {40, 1, 9999.0f, 12.0f, 4, {0, 1, 0, 0}, 1, 0}, {43, -1, 9999.0f, 12.0f, 0, {1, 0, 0, 0}, 1, 0},
        {17, 1, 9999.0f, 16.0f, 4, {0, 0, 0, 0}, 0, 0}, {33, -1, 9999.0f, 16.0f, 0, {0, 0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        const int32_t i = Put(c.kind, 0.0f, 0.0f, c.owner);
        EXPECT_FLOAT_EQ(pool->e.hp[i], c.hp) << c.kind;
        EXPECT_FLOAT_EQ(pool->e.circleHalfW[i], c.circleHalf) << c.kind;
        EXPECT_EQ(pool->e.circleCount[i], c.circles) << c.kind;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(pool->e.circleAlive[i][k], c.alive[k]) << c.kind << " circle " << k;
        }
        EXPECT_EQ(pool->e.liveCircles[i], c.live) << c.kind;
        EXPECT_EQ(pool->e.scoreValue[i], c.score) << c.kind;
        EXPECT_EQ(pool->e.frame[i], c.kind);
        EXPECT_EQ(pool->e.textureSlot[i], 11);
        EXPECT_FLOAT_EQ(pool->e.scaleX[i], 1.0f);
        // Cell `kind` of a sheet eight cells wide.
        EXPECT_FLOAT_EQ(pool->e.srcLeft[i], static_cast<float>(c.kind % 8 * 32)) << c.kind;
        EXPECT_FLOAT_EQ(pool->e.srcTop[i], static_cast<float>(c.kind / 8 * 32)) << c.kind;
        EXPECT_FLOAT_EQ(pool->e.srcRight[i], static_cast<float>(c.kind % 8 * 32 + 32));
        pool->RemoveEntry(EntryIndex(i));
    }
}

// The same slot is reused after a tip, so any value left over from the tip would show. Instead,
// each of these cell values makes an entry with hit points 0, lockCount -1, layer 76 and cell 0.
TEST_F(EnemyXTest, CellValuesWithoutABlockTakeAFreshEntrysValues) {
    for (int32_t k : {0, 20, 29, 44}) {
        // The slot's last occupant was a tip.
        const int32_t tip = Put(EnemyX::kArmTip, 0.0f, 0.0f, 0, 0, 3.0f);
        pool->RemoveEntry(EntryIndex(tip));
        const int32_t i = Put(k, 0.0f, 0.0f, 1);
        ASSERT_EQ(i, tip);
        EXPECT_FLOAT_EQ(pool->e.hp[i], 0.0f) << k;
        EXPECT_FLOAT_EQ(pool->e.hitHalfW[i], 16.0f) << k;
        EXPECT_FLOAT_EQ(pool->e.circleHalfW[i], 8.0f) << k;
        EXPECT_EQ(pool->e.lockCount[i], -1) << k;
        EXPECT_EQ(pool->e.hitLayer[i], 76) << k;
        EXPECT_EQ(pool->e.shadowMode[i], 0) << k;
        EXPECT_EQ(pool->e.liveCircles[i], 0) << k;
        EXPECT_EQ(pool->e.circleAlive[i][0], 0) << k;
        EXPECT_FLOAT_EQ(pool->e.srcLeft[i], 0.0f) << k; // cell 0
        EXPECT_FLOAT_EQ(pool->e.srcBottom[i], 32.0f) << k;
        pool->RemoveEntry(EntryIndex(i));
    }
}

// The spoke's angle is its last argument less π/2. Its box sits at (400 + 100, 512). It adds
// exactly one shadow entry owned by the spoke's index.
TEST_F(EnemyXTest, ASpokePieceRegistersItsGroundShadow) {
    auto* shadows = CreateTask<Shadow>(0.3f);
    const int32_t i = Put(EnemyX::kSpoke, 100.0f, 0.0f, 777, 3, 2.0f);
    EXPECT_FLOAT_EQ(pool->e.angle[i], 2.0f - 1.5707964f);
    EXPECT_FLOAT_EQ(pool->e.turn[i], 2.0f);
    EXPECT_EQ(pool->e.segment[i], 3);
    EXPECT_EQ(pool->e.hitSide[i], -1);
    EXPECT_EQ(pool->e.textureSlot[i], 8);
    EXPECT_FLOAT_EQ(pool->e.srcLeft[i], 448.0f - 192.0f);
    EXPECT_FLOAT_EQ(pool->e.srcTop[i], 448.0f);
    EXPECT_FLOAT_EQ(pool->e.srcRight[i], 512.0f - 192.0f);
    EXPECT_FLOAT_EQ(pool->e.boxX[i], 500.0f);
    EXPECT_FLOAT_EQ(pool->e.boxY[i], 512.0f);
    ASSERT_EQ(shadows->LiveEntryCount(), 1);
    EXPECT_EQ(shadows->e.ownerId[0], i);
    EXPECT_EQ(shadows->e.sourceCode[0], Shadow::kSourceEnemyX);
}

// Screen x is 400 plus the offset, so the offset of 10 gives 410. A null out-pointer is accepted,
// and an index of -1 fills in the free kind. Unknown codes read 0.
TEST_F(EnemyXTest, QueriesReadByCodeAndOutsideIndicesAnswerNothing) {
    const int32_t i = Put(EnemyX::kSpoke, 10.0f, 20.0f, 777, 5, 1.0f);
    EntryInfo info{};
    pool->GetEntryInfo(&info, EntryIndex(i));
    EXPECT_EQ(info.kind, EnemyX::kSpoke);
    EXPECT_FLOAT_EQ(info.screenX, 410.0f);
    EXPECT_EQ(info.state, 76);
    pool->GetEntryInfo(nullptr, EntryIndex(i));
    pool->GetEntryInfo(&info, EntryIndex(-1));
    EXPECT_EQ(info.kind, kFreeEntryKind);
    struct FloatCase {
        int32_t code;
        float value;
    } floats[] = {{1, 32.0f}, {2, 32.0f}, {3, 5010.0f}, {4, 5020.0f}, {5, 1.0f - 1.5707964f},
                  {6, 1.0f},  {7, 1.0f},  {8, 0.0f},    {0, 0.0f}};
    for (const FloatCase& c : floats) {
        EXPECT_FLOAT_EQ(pool->GetParamFloat(EntryIndex(i), c.code), c.value) << c.code;
    }
    struct IntCase {
        int32_t code, value;
    } ints[] = {{1, 2001}, {2, 255}, {3, 76}, {10, 76}, {11, 2}, {12, -1}, {13, 5}, {4, 0}};
    for (const IntCase& c : ints) {
        EXPECT_EQ(pool->GetParamInt(EntryIndex(i), c.code), c.value) << c.code;
    }
    EXPECT_FLOAT_EQ(pool->GetParamFloat(EntryIndex(3000), 3), 0.0f);
    EXPECT_EQ(pool->GetParamInt(EntryIndex(-1), 1), 0);
    // IsOnScreen takes its second argument as a margin: box x 801 is off screen with margin 0 and
    // on screen with margin 2.
    EXPECT_EQ(pool->IsOnScreen(EntryIndex(i), 0.0f), 1);
    EXPECT_EQ(pool->IsOnScreen(EntryIndex(-1), 0.0f), -1);
    pool->e.boxX[i] = 801.0f;
    EXPECT_EQ(pool->IsOnScreen(EntryIndex(i), 0.0f), -1);
    EXPECT_EQ(pool->IsOnScreen(EntryIndex(i), 2.0f), 1);
}

TEST_F(EnemyXTest, DigestCoversEveryField) {
    ExpectDigestCoversFields(*pool);
}

} // namespace

} // namespace EnemyXTest_file
