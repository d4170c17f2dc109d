/*
 * Checks the three special kinds of the EnemyH pool: the item (5000), the companion (5001) and the
 * carrier (5002). Each test places entries with the fixture helpers, then runs Update, AddEntry or
 * DestroyEntry and reads the pool's per-field arrays at the returned index. Draws is called just
 * before the placement, and the expected timers are built from the values it returns, so placement
 * must consume exactly those values in that order. A carrier destroyed by ordinary damage leaves
 * an item; the removal value 98765 leaves none.
 */
#include "enemies/h/EnemyHSpecial.h"

#include <gtest/gtest.h>

#include <cmath>

#include "enemies/h/EnemyHFixture.h"
#include "player/Player.h"

namespace EnemyHSpecialTest_file {

namespace {

using namespace enemyh_test;

using EnemyHSpecialTest = EnemyHTestBase;

// The icon equals the code for 0 to 5, the pairs 6/7 and 8/9 swap, and 10 and -3 fall back to icon
// 0; only code 4 gets hit layer 76, every other code 77.
TEST_F(EnemyHSpecialTest, ItemShowsTheIconOfItsCodeAndOnlyTheTailShotCanBePushed) {
    const struct {
        int32_t code, icon, layer;
    } cases[] = {{0, 0, 77}, {3, 3, 77}, {4, 4, 76}, {5, 5, 77},  {6, 7, 77},
                 {7, 6, 77}, {8, 9, 77}, {9, 8, 77}, {10, 0, 77}, {-3, 0, 77}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Drawn just before Put so that the item's life timer can be predicted, e.g. 650 plus the
        // first value mod 100.
        const std::vector<int32_t> r = Draws(40 + c.code, 1);
        const int32_t i = Put(5000, 0, 0, c.code);
        EXPECT_EQ(EnemyHSpecial::ItemIcon(c.code), c.icon);
        // The icon picks a 32-pixel column in the row starting at 96: code 6 shows icon 7, so its
        // rectangle spans 224 to 256.
        EXPECT_EQ(pool->e.srcLeft[i], 32.0f * c.icon);
        EXPECT_EQ(pool->e.srcTop[i], 96.0f);
        EXPECT_EQ(pool->e.srcRight[i], 32.0f * c.icon + 32.0f);
        EXPECT_EQ(pool->e.hitLayer[i], c.layer);
        EXPECT_EQ(pool->e.hp[i], 9999.0f);
        EXPECT_EQ(pool->e.scaleX[i], 1.75f);
        EXPECT_EQ(pool->e.state[i], -1);
        EXPECT_EQ(pool->e.subState[i], 505);
        EXPECT_EQ(pool->e.lifeTimer[i], r[0] % 100 + 650);
        EXPECT_EQ(pool->e.textureSlot[i], 0);
    }
    // Neither the out-of-range codes nor any listed code triggers the unlisted-kind report.
    EXPECT_EQ(Count("unlisted"), 0);
}

// Placed 300 to the side so that the pickup seen in the next test does not happen during the 200
// updates.
TEST_F(EnemyHSpecialTest, ItemPulsesBetweenOneAndAHalfAndTwo) {
    const int32_t i = Put(5000, 300, 0, 1);
    float lo = 10.0f, hi = 0.0f;
    for (int f = 0; f < 200; ++f) {
        pool->Update();
        lo = std::fmin(lo, pool->e.scaleX[i]);
        hi = std::fmax(hi, pool->e.scaleX[i]);
    }
    EXPECT_NEAR(lo, 1.5f, 0.03f);
    EXPECT_NEAR(hi, 2.0f, 0.03f);
    // 200 updates at 0.01 a frame, starting from angle 0, give 2.0.
    EXPECT_NEAR(pool->e.angle[i], 2.0f, 0.001f) << "turns 0.01 a frame";
}

TEST_F(EnemyHSpecialTest, PickingTheItemUpUnlocksItsCodeOnlyWithinTheLoadout) {
    Player* ship = Ship();
    const int32_t i = Put(5000, 0, 0, 2);
    pool->Update();
    // The fixture's loadout words hold 99, and pickup writes 0 into the word named by the code.
    EXPECT_EQ(ship->loadout[2], 0);
    EXPECT_EQ(pool->e.kind[i], kFreeEntryKind);
    // A code left over from another occupant of the slot: no word outside the loadout is written.
    const int32_t j = Put(5000, 0, 0, 25);
    pool->Update();
    EXPECT_EQ(pool->e.kind[j], kFreeEntryKind) << "picked up all the same";
    // Checks all 20 loadout words: only word 2 changed, so code 25 wrote nothing.
    for (int32_t w = 0; w < 20; ++w) {
        EXPECT_EQ(ship->loadout[w], w == 2 ? 0 : 99) << w;
    }
}

TEST_F(EnemyHSpecialTest, CompanionFollowsItsParentAndGoesWhenItIsFreed) {
    // The companion makes three draws in order: fire timer (200 plus r mod 100), phase (r mod 360)
    // and life timer (1000 plus r mod 200).
    const std::vector<int32_t> r = Draws(12, 3);
    const int32_t c = Put(5001, 0, 0, 777);
    EXPECT_EQ(pool->e.fireTimer[c], r[0] % 100 + 200);
    EXPECT_EQ(pool->e.cycle[c], r[1] % 360);
    EXPECT_EQ(pool->e.lifeTimer[c], r[2] % 200 + 1000);
    EXPECT_EQ(pool->e.frame[c], 2);
    EXPECT_EQ(pool->e.bank[c], 9999);
    // The companion's owner value 777 matches this parent's serial, which is what links them.
    const int32_t p = Put(19, 100, 50, -1, 777);
    pool->e.scaleX[p] = 1.0f;
    pool->e.scaleY[p] = 1.5f;
    pool->e.alpha[p] = 100;
    pool->Update();
    EXPECT_EQ(pool->e.worldX[c], pool->e.worldX[p]);
    // The companion copies the parent's x and alpha and adds 0.5 to each scale: 1.0 becomes 1.5
    // and 1.5 becomes 2.0.
    EXPECT_EQ(pool->e.scaleX[c], 1.5f);
    EXPECT_EQ(pool->e.scaleY[c], 2.0f);
    EXPECT_EQ(pool->e.alpha[c], 100);
    EXPECT_EQ(pool->e.kind[c], 5001);
    pool->e.serial[p] = 778; // the slot reused by a new entry
    pool->Update();
    EXPECT_EQ(pool->e.kind[c], kFreeEntryKind) << "no parent with its serial";
}

TEST_F(EnemyHSpecialTest, CarrierDriftsAgainstItsAngleAndLeavesTheWideShot) {
    // Angle argument 0 gives velX = cos(0) × 0.75 = 0.75, yet each update moves x by minus 0.75.
    const int32_t i = Put(5002, 300, 0, 0);
    EXPECT_EQ(pool->e.hp[i], 32.0f);
    EXPECT_EQ(pool->e.hitHalfW[i], 2.0f);
    EXPECT_EQ(pool->e.deathMode[i], 18);
    EXPECT_FLOAT_EQ(pool->e.velX[i], 0.75f);
    const float x = pool->e.worldX[i];
    for (int f = 0; f < 7; ++f) {
        pool->Update();
    }
    EXPECT_FLOAT_EQ(pool->e.worldX[i], x - 7 * 0.75f);
    // Seven updates advance one animation cell, so cell 1 sits 32 pixels in, on the row starting
    // at 416.
    EXPECT_EQ(pool->e.frame[i], 1) << "a cell every 7 frames";
    EXPECT_EQ(pool->e.srcTop[i], 416.0f);
    EXPECT_EQ(pool->e.srcLeft[i], 32.0f);
    const int32_t before = objectSerial;
    // Damage of 32 equals the carrier's 32 hit points, which destroys it and spawns one item while
    // advancing objectSerial once.
    pool->DestroyEntry(0, 32.0f, EntryIndex(i));
    EXPECT_EQ(pool->CountKind(5000), 1);
    EXPECT_EQ(objectSerial, before + 1);
    // The item may take the carrier's freed slot or the next one, so both are accepted; its owner
    // value 0 is the content code.
    const int32_t item = pool->e.kind[i] == 5000 ? i : i + 1;
    EXPECT_EQ(pool->e.ownerId[item], 0) << "the wide shot";
    const int32_t k = Put(5002, 300, 0, 0);
    pool->DestroyEntry(0, 98765.0f, EntryIndex(k));
    EXPECT_EQ(pool->CountKind(5000), 1) << "the game's own removal leaves no item";
}

TEST_F(EnemyHSpecialTest, CarrierFacesAlongItsArgument) {
    const int32_t i = pool->AddEntry(5002, cameraX, cameraY, 0.5f, 0, 0);
    // The carrier faces its argument minus a quarter turn and moves along the argument itself at
    // 0.75.
    EXPECT_FLOAT_EQ(pool->e.angle[i], 0.5f - 1.5707963705062866f);
    EXPECT_FLOAT_EQ(pool->e.velX[i], std::cos(0.5f) * 0.75f);
    EXPECT_FLOAT_EQ(pool->e.velY[i], std::sin(0.5f) * 0.75f);
}

} // namespace

} // namespace EnemyHSpecialTest_file
