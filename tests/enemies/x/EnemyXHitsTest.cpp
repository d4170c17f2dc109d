// What touches the parts: the shot tests, the bomb, the lock-on, the contact with the ship, the
// destruction and the block field's quarters, neighbours and clearing.
#include <cmath>

#include "enemies/x/EnemyXFixture.h"
#include "player/ShipPartners.h"
#include "shots/MyShot2Partners.h"
#include "shots/ShotPartners.h"

namespace EnemyXHitsTest_file {

namespace {

using xtest::EnemyXTest;
using xtest::FieldStage;

constexpr int32_t kIndex = -100; // stands for "the struck entry's index" in the tables

// A block off the view anchor, so its quarters lie at different distances from it: circle 0 at
// (492.9, 404.9), 1 at (507.1, 404.9), 2 at (507.1, 419.1), 3 at (492.9, 419.1) on the screen.
class EnemyXHitsTest : public EnemyXTest {
  protected:
    // Block places a block and then runs one pool update, because the shot tests below aim at the
    // quarters' screen circles and those are only placed by the update. With the default offset
    // (100, -100) the circles land where the class comment gives them.
    int32_t Block(int32_t kind, float dx = 100.0f, float dy = -100.0f, int32_t exposed = 1) {
        const int32_t i = Put(kind, dx, dy, exposed);
        pool->Update(); // places the quarters
        return i;
    }
    // A tip that has taken its parent's layer (hit layer 76).
    int32_t Tip(float dx, float dy) {
        // A tip made with 4.0 as the last argument; the tests below read 24 hit points from such a
        // tip.
        const int32_t i = Put(EnemyX::kArmTip, dx, dy, -1, 0, 4.0f);
        // The layer is written by hand because a fresh tip keeps layer 77, and the on-screen test
        // shows a layer-77 tip takes no damage from a shot.
        pool->e.hitLayer[i] = 76;
        return i;
    }
};

// Two screen corners, (x1, y1) and (x2, y2), passed as they are to the hit tests.
struct Rect {
    float x1, y1, x2, y2;
};
// y 400..408 holds the circle centres at y 404.9 but not those at 419.1.
constexpr Rect kTopQuarters{485.0f, 400.0f, 515.0f, 408.0f};   // circles 0 and 1
// x 503..512 holds the centres at x 507.1 but not those at 492.9.
constexpr Rect kRightQuarters{503.0f, 400.0f, 512.0f, 425.0f}; // circles 1 and 2
constexpr Rect kWholeBlock{480.0f, 390.0f, 520.0f, 430.0f};
// A 4 x 4 box around circle 2's centre (507.1, 419.1).
constexpr Rect kCircleTwo{505.0f, 417.0f, 509.0f, 421.0f};
constexpr Rect kUpperLeftCorner{488.0f, 398.0f, 494.0f,
                                403.0f}; // the box, but no circle of a one-quarter block

// Each case builds a fresh block, clears the recorded audio, fires one shot and checks the return,
// the kind, the live quarter count and how often sound 88 played. By the RemoveQuarter table
// below, kind 1 becomes 2 without circle 0 and 4 without circle 2, so kindAfter tells which
// quarter fell. In the first row, circle 0 falls rather than circle 1; in the second, circle 2
// falls rather than circle 1.
TEST_F(EnemyXHitsTest, ShotTestByCodeKindAndCircles) {
    struct Case {
        const char* what;
        int32_t code, kind, exposed;
        Rect r;
        // result of kIndex means the block's own index is expected back; live is liveCircles after
        // the shot and sounds88 the play count of sound 88.
        int32_t result, kindAfter, live, sounds88;
    } cases[] = {
        {"two quarters: the one nearer the anchor", 0, 1, 1, kTopQuarters, kIndex, 2, 3, 1},
        {"nearer of the right pair is circle 2", 0, 1, 1, kRightQuarters, kIndex, 4, 3, 1},
        {"other codes are silent", 5, 1, 1, kTopQuarters, kIndex, 2, 3, 0},
        {"a piercing shot goes on", 7, 1, 1, kTopQuarters, -1, 2, 3, 0},
        {"the nearest query skips live quarters", 10, 1, 1, kTopQuarters, -1, 1, 4, 0},
        {"an enclosed block is passed by", 0, 1, -1, kWholeBlock, -1, 1, 4, 0},
        {"a solid block stops the shot", 0, 17, 1, kWholeBlock, 62, 17, 0, 0},
        {"a piercing shot passes a solid block", 7, 17, 1, kWholeBlock, -1, 17, 0, 0},
        {"the nearest query answers a solid block", 10, 17, 1, kWholeBlock, kIndex, 17, 0, 0},
        {"an immune quarter stops the shot", 0, 16, 1, kCircleTwo, 62, 16, 1, 0},
        {"an immune quarter is a nearest candidate", 10, 16, 1, kCircleTwo, kIndex, 16, 1, 0},
        {"missing the immune quarter misses", 0, 16, 1, kUpperLeftCorner, -1, 16, 1, 0},
    };
    for (const Case& c : cases) {
        // The fourth argument decides whether the block is exposed (1) or enclosed (-1); every
        // case uses the default offset.
        const int32_t i = Block(c.kind, 100.0f, -100.0f, c.exposed);
        // Clearing the calls makes Played(88) count only this case's shot.
        h.Audio().ClearCalls();
        // The damage is 0.5, below a kind-1 block's 1 hit point, yet the first rows still lose a
        // quarter.
        const int32_t got = pool->HitTestShot(c.r.x1, c.r.y1, c.r.x2, c.r.y2, 0.5f, c.code);
        EXPECT_EQ(got, c.result == kIndex ? i : c.result) << c.what;
        EXPECT_EQ(pool->e.kind[i], c.kindAfter) << c.what;
        EXPECT_EQ(pool->e.liveCircles[i], c.live) << c.what;
        EXPECT_EQ(Played(88), c.sounds88) << c.what;
        // Removing the entry lets the next case start from a fresh block instead of a damaged one.
        pool->RemoveEntry(EntryIndex(i));
    }
}

// A spoke piece has all four circles on one row at y 312, x 300, 350, 400 and 450. Each case
// shoots a 4 x 4 box around one circle. Circles 0 and 1 report side 503 and circles 2 and 3 report
// side 502; the piercing code 7 returns -1 and leaves hitSide at -1. The kind never changes, so a
// spoke is not split into quarters.
TEST_F(EnemyXHitsTest, SpokePiecesReportTheStruckSide) {
    struct Case {
        int32_t code, circle, result, side;
    } cases[] = {{1, 0, 666, 503}, {1, 1, 666, 503},     {0, 2, 62, 502},
                 {5, 3, 62, 502},  {10, 1, kIndex, 503}, {7, 0, -1, -1}};
    for (const Case& c : cases) {
        // The circle positions are written by hand below rather than by an update, so no pool
        // update is run here.
        const int32_t i = Put(EnemyX::kSpoke, 0.0f, -200.0f, 777, 0, 0.0f);
        for (int k = 0; k < 4; ++k) {
            pool->e.circleScreenX[i][k] = 300.0f + 50.0f * static_cast<float>(k);
            pool->e.circleScreenY[i][k] = 312.0f;
        }
        pool->e.hitHalfW[i] = 200.0f; // the piece's box covers every circle
        // For example, circle 2 gives x = 400, so the shot covers 398..402 x 310..314 and holds
        // only that circle.
        const float x = 300.0f + 50.0f * static_cast<float>(c.circle);
        EXPECT_EQ(pool->HitTestShot(x - 2.0f, 310.0f, x + 2.0f, 314.0f, 5.0f, c.code),
                  c.result == kIndex ? i : c.result)
            << c.code << " " << c.circle;
        // hitSide starts at -1 on a spoke, so the piercing row shows that no side was recorded.
        EXPECT_EQ(pool->e.hitSide[i], c.side) << c.code << " " << c.circle;
        EXPECT_EQ(pool->e.kind[i], EnemyX::kSpoke);
        pool->RemoveEntry(EntryIndex(i));
    }
}

// Code 10 only asks which candidate is nearest. Screen x is 400 plus the offset, so the blocks sit
// at x 430, 410 and 440 on y 512. The query box 380..450 x 500..520 holds all three, and the block
// with the smallest offset is returned.
TEST_F(EnemyXHitsTest, NearestQueryPicksTheCandidateNearestTheCamera) {
    const int32_t far = Block(17, 30.0f, 0.0f);
    const int32_t near = Block(18, 10.0f, 0.0f);
    const int32_t farther = Block(24, 40.0f, 0.0f);
    (void)far;
    (void)farther;
    EXPECT_EQ(pool->HitTestShot(380.0f, 500.0f, 450.0f, 520.0f, 50.0f, 10), near);
    // The damage of 50 removes nothing under code 10.
    EXPECT_EQ(pool->LiveEntryCount(), 3); // no damage
}

// The blocks are 40 px apart vertically, and the box 380..470 spans both. Code 7 returns -1 like a
// miss, yet each block loses at least one quarter, so the piercing shot does not stop at the first
// block.
TEST_F(EnemyXHitsTest, ThePiercingShotStrikesEveryBlockInItsWay) {
    const int32_t a = Block(1, 100.0f, -100.0f);
    const int32_t b = Block(1, 100.0f, -60.0f);
    EXPECT_EQ(pool->HitTestShot(485.0f, 380.0f, 515.0f, 470.0f, 1.0f, 7), -1);
    EXPECT_LT(pool->e.liveCircles[a], 4);
    EXPECT_LT(pool->e.liveCircles[b], 4);
}

TEST_F(EnemyXHitsTest, TheLastQuarterTakesTheBlockWhateverTheDamage) {
    struct Case {
        int32_t stage;
        float damage;
        bool gone;
        int32_t cell;
    } cases[] = {{11, 0.25f, true, 1000}, {12, 0.25f, false, 115}, {12, 2.0f, true, 115}};
    FieldStage* field = Field();
    for (const Case& c : cases) {
        // The stage is set before the block is made, so the block is created under the case's
        // stage.
        stageId = c.stage;
        const int32_t i = Block(15, 100.0f, -100.0f);
        // A reference into the field at the block's world position, so the check below sees
        // whatever the hit wrote there.
        int32_t& cell = field->Cell(pool->e.worldX[i], pool->e.worldY[i]);
        cell = 115;
        // Circle 0 is its only quarter.
        EXPECT_EQ(pool->HitTestShot(490.0f, 402.0f, 495.0f, 407.0f, c.damage, 3), i)
            << c.stage << " " << c.damage;
        EXPECT_EQ(pool->e.liveCircles[i], 0);
        // A removed entry reads kFreeEntryKind.
        EXPECT_EQ(pool->e.kind[i] == kFreeEntryKind, c.gone) << c.stage << " " << c.damage;
        EXPECT_EQ(cell, c.cell) << c.stage << " " << c.damage;
        if (!c.gone) {
            EXPECT_EQ(pool->e.state[i], 3); // the flash of a survived hit
        }
        // For the rows where the block is gone, this removes an entry that is already free.
        pool->RemoveEntry(EntryIndex(i));
    }
    // runState is checked once, after all three cases.
    EXPECT_EQ(runState, 2);
}

// Stage 11, so the one-quarter block falls to the shot. The enclosed blocks sit 47 px right, 48 px
// right, and 40 px left and 40 px down. The 48 px one stays at 0 circles, so the reach is strictly
// under 48. The diagonal one lies about 56.6 px away yet is exposed, so the reach is not a
// straight-line distance of 48.
TEST_F(EnemyXHitsTest, NeighboursWithin48PixelsAreExposed) {
    stageId = 11;
    const int32_t hit = Block(15, 100.0f, -100.0f);
    const int32_t inside = Block(1, 147.0f, -100.0f, -1);
    const int32_t edge = Block(1, 148.0f, -100.0f, -1);
    const int32_t diagonal = Block(1, 60.0f, -60.0f, -1);
    EXPECT_EQ(pool->HitTestShot(490.0f, 402.0f, 495.0f, 407.0f, 1.0f, 0), hit);
    EXPECT_EQ(pool->e.circleCount[inside], 4);
    EXPECT_EQ(pool->e.circleCount[edge], 0);
    EXPECT_EQ(pool->e.circleCount[diagonal], 4);
    // Its quarters were fixed when it was made.
    EXPECT_EQ(pool->e.liveCircles[inside], 4);
}

// Each row gives a kind, the circle removed and the kind that results. Removing a circle that is
// already gone keeps the kind: kind 2 without circle 0, kind 6 without circle 0, kind 12 without
// circle 3. Kind 16 also keeps its kind. The frame follows the new kind only up to kind 15, and
// the source cell comes from the frame on a sheet 8 cells wide of 32 px cells. For example, frame
// 10 gives left 2 × 32 = 64 and top 1 × 32 = 32.
TEST_F(EnemyXHitsTest, RemoveQuarterFollowsThePatterns) {
    struct Case {
        int32_t kind, circle, after;
    } cases[] = {{1, 0, 2},  {1, 1, 3},  {1, 2, 4},   {1, 3, 5},   {2, 1, 6},   {2, 2, 7},   {2, 3, 9},
                 {3, 0, 6},  {3, 2, 10}, {3, 3, 11},  {4, 0, 7},   {4, 1, 10},  {4, 3, 8},   {5, 0, 9},
                 {5, 1, 11}, {5, 2, 8},  {6, 2, 12},  {6, 3, 13},  {7, 1, 12},  {7, 3, 14},  {8, 0, 14},
                 {8, 1, 15}, {9, 1, 13}, {9, 2, 14},  {10, 0, 12}, {10, 3, 15}, {11, 0, 13}, {11, 2, 15},
                 {2, 0, 2},  {6, 0, 6},  {12, 3, 12}, {16, 2, 16}};
    for (const Case& c : cases) {
        // No pool update is run, so RemoveQuarter does not need the circles placed on screen.
        const int32_t i = Put(c.kind, 0.0f, 0.0f, 1);
        pool->RemoveQuarter(EntryIndex(i), c.circle);
        EXPECT_EQ(pool->e.kind[i], c.after) << c.kind << " without " << c.circle;
        EXPECT_EQ(pool->e.frame[i], c.kind <= 15 ? c.after : c.kind);
        EXPECT_FLOAT_EQ(pool->e.srcLeft[i], static_cast<float>(pool->e.frame[i] % 8 * 32));
        EXPECT_FLOAT_EQ(pool->e.srcTop[i], static_cast<float>(pool->e.frame[i] / 8 * 32));
        pool->RemoveEntry(EntryIndex(i));
    }
}

// The circle shot takes damage / 16 from a tip: 32 takes 2 here, and 16 takes 1 in the routes
// test. It then goes on to the block 5 px below, which loses one quarter and is returned.
TEST_F(EnemyXHitsTest, CircleShotTakesTipsBySixteenthsAndGoesOn) {
    const int32_t tip = Tip(0.0f, 0.0f);
    const int32_t block = Block(1, 0.0f, 5.0f);
    const int32_t got = pool->HitTestShotCircle(400.0f, 512.0f, 8.0f, 32.0f, 0);
    EXPECT_FLOAT_EQ(pool->e.hp[tip], 24.0f - 2.0f);
    EXPECT_EQ(pool->e.state[tip], 3);
    EXPECT_EQ(got, block);
    EXPECT_EQ(pool->e.liveCircles[block], 3);
    EXPECT_EQ(Played(88), 0); // the circle test plays no quarter sound

    // The solid block lies 300 px up, so its screen y is 212.
    const int32_t solid = Block(17, 0.0f, -300.0f);
    EXPECT_EQ(pool->HitTestShotCircle(400.0f, 212.0f, 4.0f, 1.0f, 0), 62);
    EXPECT_EQ(pool->HitTestShotCircle(400.0f, 212.0f, 4.0f, 1.0f, 7), -1);
    // Out of reach: the box half width plus the radius.
    EXPECT_EQ(pool->HitTestShotCircle(400.0f, 212.0f - 21.0f, 4.0f, 1.0f, 0), -1);
    (void)solid;
}

// The tip sits at screen x 200 but keeps layer 77, so the first shot passes it. The second shot
// removes the kind-1 block outright. The solid block at x 600 is only reached with its scale of 2,
// which the test shows applies in stage 4 only.
TEST_F(EnemyXHitsTest, OnScreenTestSkipsTipsImmuneSoundsAndScalesInStageFour) {
    const int32_t block = Block(1, 0.0f, 0.0f);
    const int32_t solid = Block(17, 200.0f, 0.0f);
    // The scale of 2 is set on the solid block only.
    pool->e.scaleX[solid] = pool->e.scaleY[solid] = 2.0f;
    const int32_t tip = Put(EnemyX::kArmTip, -200.0f, 0.0f, -1, 0, 4.0f); // layer 77 until it moves
    EXPECT_EQ(pool->HitTestShotOnScreen(190.0f, 500.0f, 210.0f, 520.0f, 5.0f), -1);
    EXPECT_FLOAT_EQ(pool->e.hp[tip], 24.0f);
    EXPECT_EQ(pool->HitTestShotOnScreen(395.0f, 510.0f, 405.0f, 515.0f, 5.0f), 6);
    EXPECT_EQ(pool->e.kind[block], kFreeEntryKind);
    // Cleared so the sound 14 count below covers only the scaled hit.
    h.Audio().ClearCalls();
    // 20 px past the solid block's own 16: reached only with the scale of stage 4.
    EXPECT_EQ(pool->HitTestShotOnScreen(619.0f, 510.0f, 630.0f, 515.0f, 5.0f), -1);
    stageId = 4;
    EXPECT_EQ(pool->HitTestShotOnScreen(619.0f, 510.0f, 630.0f, 515.0f, 5.0f), 6);
    EXPECT_EQ(Played(14), 1);
    // The hit plays sound 14 while the solid block stays kind 17.
    EXPECT_EQ(pool->e.kind[solid], 17);
}

// The bomb's fourth argument of 64 takes 16 from a tip, here and in the routes test. It removes
// the kind-1 block 40 px away outright, and because the stage is 11, 1000 is written to that
// block's cell. The solid block and the block 150 px down keep their kinds. The enclosed block 40
// px past the removed one gains its 4 circles.
TEST_F(EnemyXHitsTest, TheBombReachesEveryMortalPartInItsCircle) {
    stageId = 11;
    FieldStage* field = Field();
    const int32_t tip = Tip(0.0f, 0.0f);
    const int32_t block = Block(1, 40.0f, 0.0f);
    const int32_t enclosed = Block(1, 80.0f, 0.0f, -1);
    const int32_t solid = Block(17, 20.0f, 20.0f);
    const int32_t outside = Block(1, 0.0f, 150.0f);
    int32_t& cell = field->Cell(pool->e.worldX[block], pool->e.worldY[block]);
    cell = 101;
    pool->DamageInCircle(400.0f, 512.0f, 64.0f, 64.0f);
    EXPECT_FLOAT_EQ(pool->e.hp[tip], 24.0f - 16.0f);
    EXPECT_EQ(pool->e.kind[block], kFreeEntryKind);
    EXPECT_EQ(cell, 1000);
    EXPECT_EQ(pool->e.kind[solid], 17);
    EXPECT_EQ(pool->e.kind[outside], 1);
    EXPECT_EQ(pool->e.circleCount[enclosed], 4); // a neighbour of the destroyed block
}

// Code 0 and code 1 both lock the tip and record one shot. Code 0 records kind 25 with speed 50
// and takes the last argument as the angle. Code 1 records kind 26 and takes the last argument as
// the speed. The recorded x of 5100 is the tip's world x, 5000 + 100. The block starts with
// lockCount -1 and is passed by until a count is given.
TEST_F(EnemyXHitsTest, LockOnTakesTipsAndReleaseGivesBack) {
    Partner(TaskGroup::EnemyShot2);
    const int32_t block = Block(1, 0.0f, 0.0f);
    const int32_t tip = Tip(100.0f, 0.0f);
    EXPECT_EQ(pool->HitTestLockOn(0, 390.0f, 500.0f, 520.0f, 520.0f, 1.5f), 6);
    ASSERT_EQ(xtest::Named("shot").size(), 1u);
    const xtest::Call shot = xtest::Named("shot")[0];
    EXPECT_EQ(shot.kind, 25);
    EXPECT_EQ(shot.a, tip);
    EXPECT_FLOAT_EQ(shot.speed, 50.0f);
    EXPECT_FLOAT_EQ(shot.angle, 1.5f);
    EXPECT_FLOAT_EQ(shot.x, 5100.0f);
    EXPECT_EQ(pool->e.lockCount[tip], 9999);
    EXPECT_EQ(pool->HitTestLockOn(1, 490.0f, 500.0f, 520.0f, 520.0f, 7.0f), 6);
    EXPECT_EQ(xtest::Named("shot")[1].kind, 26);
    EXPECT_FLOAT_EQ(xtest::Named("shot")[1].speed, 7.0f);
    // Code 2 locks nothing.
    EXPECT_EQ(pool->HitTestLockOn(2, 490.0f, 500.0f, 520.0f, 520.0f, 7.0f), -1);
    EXPECT_EQ(pool->HitTestLockOn(0, 390.0f, 500.0f, 410.0f, 520.0f, 1.0f), -1); // the block takes no lock
    // A counted lock runs out at 0 and comes back from "none" as 1.
    pool->e.lockCount[block] = 1;
    EXPECT_EQ(pool->HitTestLockOn(0, 390.0f, 500.0f, 410.0f, 520.0f, 1.0f), 6);
    // A count of 1 drops to -1 rather than 0.
    EXPECT_EQ(pool->e.lockCount[block], -1);
    pool->ReleaseLock(EntryIndex(block));
    // From -1 a release gives 1, and a second release adds one as usual.
    EXPECT_EQ(pool->e.lockCount[block], 1);
    pool->ReleaseLock(EntryIndex(block));
    EXPECT_EQ(pool->e.lockCount[block], 2);
    // An index of -1 is ignored.
    pool->ReleaseLock(EntryIndex(-1));
}

TEST_F(EnemyXHitsTest, ContactHurtsBySpokeTurnRate) {
    struct Case {
        float turn, damage;
    } cases[] = {{0.005f, 8.0f}, {-0.015f, 16.0f}, {0.025f, 32.0f}, {-0.035f, 64.0f}};
    Player* ship = Ship();
    for (const Case& c : cases) {
        const int32_t i = Put(EnemyX::kSpoke, 0.0f, 0.0f, 777, 0, 0.0f);
        pool->e.turn[i] = c.turn;
        for (int k = 0; k < 4; ++k) {
            pool->e.circleScreenX[i][k] =
                400.0f + 40.0f * static_cast<float>(k); // only circle 0 meets the ship
            pool->e.circleScreenY[i][k] = 512.0f;
        }
        // hitThisFrame is set to -1 before each call, so every contact starts from the same ship
        // state.
        const float before = ship->shield;
        ship->hitThisFrame = -1;
        pool->HitTestPlayer(EntryIndex(i));
        EXPECT_FLOAT_EQ(before - ship->shield, c.damage) << c.turn;
        pool->RemoveEntry(EntryIndex(i));
    }
    // 0.04 and faster: the ship is destroyed outright.
    const int32_t fast = Put(EnemyX::kSpoke, 0.0f, 0.0f, 777, 0, 0.0f);
    pool->e.turn[fast] = 0.04f;
    // With liveCircles 0, the fast spoke still destroys the ship.
    pool->e.liveCircles[fast] = 0;
    ship->hitThisFrame = -1;
    pool->HitTestPlayer(EntryIndex(fast));
    EXPECT_EQ(ship->state, PlayerState::Destroyed);
}

// The enclosed block is tried first and deals nothing. The exposed block deals 16 on layer 76 and
// nothing once its layer is 75.
TEST_F(EnemyXHitsTest, ContactNeedsALayerAStandingCircleAndAShipThatCanBeHurt) {
    Player* ship = Ship();
    const int32_t block = Block(1, 0.0f, 0.0f);
    const int32_t enclosed = Block(1, 0.0f, 0.0f, -1);
    auto hurtBy = [&](int32_t i) {
        ship->hitThisFrame = -1;
        const float before = ship->shield;
        pool->HitTestPlayer(EntryIndex(i));
        return before - ship->shield;
    };
    EXPECT_FLOAT_EQ(hurtBy(enclosed), 0.0f);
    EXPECT_FLOAT_EQ(hurtBy(block), 16.0f);
    pool->e.hitLayer[block] = 75;
    EXPECT_FLOAT_EQ(hurtBy(block), 0.0f);
}

// With turn 0.05, over the destroying rate, a protected ship survives stages 12 and 9 but not
// stage 2. Each case makes its own ship and deletes it afterwards.
TEST_F(EnemyXHitsTest, AProtectedShipIsSparedTheFastSpokeInItsStagesOnly) {
    struct Case {
        int32_t stage;
        bool destroyed;
    } cases[] = {{12, false}, {9, false}, {2, true}};
    for (const Case& c : cases) {
        Player* ship = Ship();
        ship->state = PlayerState::Protected;
        stageId = c.stage;
        const int32_t i = Put(EnemyX::kSpoke, 0.0f, 0.0f, 777, 0, 0.0f);
        pool->e.turn[i] = 0.05f;
        pool->e.liveCircles[i] = 0;
        pool->HitTestPlayer(EntryIndex(i));
        EXPECT_EQ(ship->state == PlayerState::Destroyed, c.destroyed) << c.stage;
        pool->RemoveEntry(EntryIndex(i));
        DeleteTask(ship);
    }
}

TEST_F(EnemyXHitsTest, DestroyingATipOnScreenInTheBossFight) {
    // The seed is picked so the third draw leaves 2 mod 5, which gives two small explosions: 1 big
    // + 2 small = 3.
    const uint32_t seed = xtest::SeedWhere(3, [](const std::vector<int32_t>& r) { return r[2] % 5 == 2; });
    const std::vector<int32_t> d = Draws(seed, 14);
    // A score task created with zero score, so the 120 below is the tip's score value alone.
    auto* score = CreateTask<Score>(0.9f, 0, 0);
    Partner(TaskGroup::Item);
    // Phase 13 is the fight, which makes the item kind 100 and counts an escort kill.
    gamePhase = 13;
    const int32_t tip = Tip(0.0f, 0.0f);
    pool->DestroyEntry(30.0f, EntryIndex(tip));
    EXPECT_EQ(pool->e.kind[tip], kFreeEntryKind);
    EXPECT_EQ(score->score, 120u);
    EXPECT_EQ(score->stageBest, 120u);
    EXPECT_EQ(escortKillCount, 1);
    EXPECT_EQ(Played(9), 1);
    const auto items = xtest::Named("item");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, 100);
    // The item's a is the tip's item value of 500.
    EXPECT_EQ(items[0].a, 500);
    // The big one (its own two draws: turn and cell row), the count, then per small one: its scale,
    // the allocation, velocity y and x, and its own two draws.
    ASSERT_EQ(ExplosionCount(), 3);
    auto* first = static_cast<Explosion*>(FindTaskByGroup(TaskGroup::Explosion, 0));
    EXPECT_FLOAT_EQ(first->scaleX, 1.25f);
    EXPECT_EQ(first->kind, 0);
    // Each small explosion takes five draws: scale, velocity y, velocity x and its own two,
    // starting at draw 3. For example, a scale draw leaving 17 mod 30 gives 0.67, and a velocity
    // draw leaving 0 mod 80 gives -4.0.
    for (int n = 0; n < 2; ++n) {
        auto* x = static_cast<Explosion*>(FindTaskByGroup(TaskGroup::Explosion, 1 + n));
        EXPECT_EQ(x->kind, 3);
        EXPECT_FLOAT_EQ(x->scaleX, static_cast<float>(d[3 + 5 * n] % 30) / 100.0f + 0.5f) << n;
        EXPECT_FLOAT_EQ(x->velocityY, static_cast<float>(d[4 + 5 * n] % 80) / 10.0f - 4.0f) << n;
        EXPECT_FLOAT_EQ(x->velocityX, static_cast<float>(d[5 + 5 * n] % 80) / 10.0f - 4.0f) << n;
    }
    // 2 + 1 + 2 × 5 = 13 draws were taken, so the next one is d[13].
    EXPECT_EQ(GameRand(), d[13]); // nothing else was drawn
}

// The seed is picked so the first draw leaves 4 mod 5. With the arena full, the big explosion's
// two draws are skipped, so d[0] is the count and d[1..4] are the four scales.
TEST_F(EnemyXHitsTest, AFullArenaDrawsOnlyTheScalesOfTheMissingExplosions) {
    const uint32_t seed = xtest::SeedWhere(1, [](const std::vector<int32_t>& r) { return r[0] % 5 == 4; });
    const std::vector<int32_t> d = Draws(seed, 6);
    const int32_t tip = Tip(0.0f, 0.0f);
    FillArena();
    pool->DestroyEntry(99.0f, EntryIndex(tip));
    EXPECT_EQ(ExplosionCount(), 0);
    EXPECT_EQ(GameRand(), d[5]); // the count and four scales, no velocities
    EXPECT_EQ(pool->e.kind[tip], kFreeEntryKind);
}

// Each case resets the kill count, the score and the recorded calls, but explosions persist, so
// they are compared with the count before the case. The tip 700 px right lies at screen x 1100,
// past the 928 limit: no effects and no kill, but the 120 points are still paid. Damage 98765 pays
// no score. Phase 2 gives item kind 0 and counts no kill.
TEST_F(EnemyXHitsTest, DestructionByPlaceAndPhase) {
    struct Case {
        const char* what;
        float dx;
        int32_t phase;
        float damage;
        int32_t kills, items, sound9, scoreGain;
    } cases[] = {
        {"on screen in the fight", 0.0f, 13, 30.0f, 1, 1, 1, 120},
        {"on screen before the fight", 0.0f, 2, 30.0f, 0, 1, 1, 120},
        {"off screen in the fight", 700.0f, 13, 30.0f, 0, 0, 0, 120},
        {"the game's removal pays nothing", 0.0f, 13, 98765.0f, 1, 1, 1, 0},
    };
    auto* score = CreateTask<Score>(0.9f, 0, 0);
    Partner(TaskGroup::Item);
    for (const Case& c : cases) {
        xtest::calls.clear();
        h.Audio().ClearCalls();
        escortKillCount = 0;
        score->score = 0;
        gamePhase = c.phase;
        const int32_t tip = Tip(c.dx, 0.0f);
        const int explosionsBefore = ExplosionCount();
        pool->DestroyEntry(c.damage, EntryIndex(tip));
        EXPECT_EQ(pool->e.kind[tip], kFreeEntryKind) << c.what;
        EXPECT_EQ(escortKillCount, c.kills) << c.what;
        EXPECT_EQ(static_cast<int32_t>(xtest::Named("item").size()), c.items) << c.what;
        if (c.items == 1) {
            EXPECT_EQ(xtest::Named("item")[0].kind, c.phase == 13 ? 100 : 0) << c.what;
        }
        EXPECT_EQ(Played(9), c.sound9) << c.what;
        EXPECT_EQ(ExplosionCount() > explosionsBefore, c.sound9 == 1) << c.what;
        EXPECT_EQ(score->score, static_cast<uint32_t>(c.scoreGain)) << c.what;
    }
}

// The explosions, the sound and the item of a destruction need the entry's last projected box centre
// strictly within 128 px of the play field (0..800 x 0..768) on every side.
TEST_F(EnemyXHitsTest, TheEffectsOfADestructionNeedTheEntryWithin128PxOfTheField) {
    // The limits are exclusive: effects at x 927 but not 928 (800 + 128), at -127 but not -128, at
    // y 895 but not 896 (768 + 128), and at -127 but not -128.
    struct Case {
        float boxX, boxY;
        bool effects;
    } cases[] = {
        {927.0f, 384.0f, true},  {928.0f, 384.0f, false},  {929.0f, 384.0f, false},  // right
        {-127.0f, 384.0f, true}, {-128.0f, 384.0f, false}, {-129.0f, 384.0f, false}, // left
        {400.0f, 895.0f, true},  {400.0f, 896.0f, false},  {400.0f, 897.0f, false},  // bottom
        {400.0f, -127.0f, true}, {400.0f, -128.0f, false}, {400.0f, -129.0f, false}, // top
    };
    Partner(TaskGroup::Item);
    gamePhase = 13;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "box at " << c.boxX << ", " << c.boxY);
        xtest::calls.clear();
        h.Audio().ClearCalls();
        escortKillCount = 0;
        const int32_t tip = Tip(0.0f, 0.0f);
        // The box is written straight after Tip with no update in between, so DestroyEntry reads
        // these values.
        pool->e.boxX[tip] = c.boxX;
        pool->e.boxY[tip] = c.boxY;
        const int explosionsBefore = ExplosionCount();
        pool->DestroyEntry(30.0f, EntryIndex(tip));
        EXPECT_EQ(pool->e.kind[tip], kFreeEntryKind);
        EXPECT_EQ(ExplosionCount() > explosionsBefore, c.effects);
        EXPECT_EQ(Played(9), c.effects ? 1 : 0);
        EXPECT_EQ(xtest::Named("item").size(), c.effects ? 1u : 0u);
        EXPECT_EQ(escortKillCount, c.effects ? 1 : 0);
    }
}

// Damage 0 sets state and subState to 2, while damage 4 takes 24 to 20 and sets both to 3.
TEST_F(EnemyXHitsTest, DamageThatLeavesHitPointsFlashesUnlessItIsNothing) {
    const int32_t tip = Tip(0.0f, 0.0f);
    pool->DestroyEntry(0.0f, EntryIndex(tip));
    EXPECT_EQ(pool->e.state[tip], 2);
    EXPECT_EQ(pool->e.subState[tip], 2);
    pool->DestroyEntry(4.0f, EntryIndex(tip));
    EXPECT_FLOAT_EQ(pool->e.hp[tip], 20.0f);
    EXPECT_EQ(pool->e.state[tip], 3);
    EXPECT_EQ(pool->e.subState[tip], 3);
    // Index -1 and index 3000 are both ignored.
    pool->DestroyEntry(1.0f, EntryIndex(-1));
    pool->DestroyEntry(1.0f, EntryIndex(3000));
    // A block goes with sound 1 and no explosion.
    const int32_t block = Block(1, 0.0f, 0.0f);
    pool->DestroyEntry(1.0f, EntryIndex(block));
    EXPECT_EQ(Played(1), 1);
    EXPECT_EQ(ExplosionCount(), 0);
}

// In stage 11 the field cells follow the blocks. Block b loses circle 2 and so becomes kind 4.
// Destroying a writes 1000 into its cell. ClearAll empties the pool and writes 4, b's present
// kind, back into b's cell, while c's cell of 40 is left as it is.
TEST_F(EnemyXHitsTest, TheBlockFieldKeepsItsCellsThroughDestructionAndClearing) {
    stageId = 11;
    FieldStage* field = Field();
    const int32_t a = Block(1, 0.0f, 0.0f);
    const int32_t b = Block(1, 64.0f, 0.0f);
    const int32_t c = Block(33, 128.0f, 0.0f);
    field->Cell(pool->e.worldX[a], pool->e.worldY[a]) = 101;
    field->Cell(pool->e.worldX[b], pool->e.worldY[b]) = 101;
    field->Cell(pool->e.worldX[c], pool->e.worldY[c]) = 40; // not a placed cell: left alone
    pool->RemoveQuarter(EntryIndex(b), 2);
    pool->DestroyEntry(1.0f, EntryIndex(a));
    EXPECT_EQ(field->Cell(pool->e.worldX[a], pool->e.worldY[a]), 1000);
    pool->ClearAll();
    EXPECT_EQ(pool->usedCount(), 0);
    EXPECT_EQ(field->Cell(pool->e.worldX[b], pool->e.worldY[b]), 4); // back in its present shape
    EXPECT_EQ(field->Cell(pool->e.worldX[c], pool->e.worldY[c]), 40);
    EXPECT_EQ(runState, 2);
    // Outside the block field the pool is not cleared.
    stageId = 12;
    Block(1, 0.0f, 0.0f);
    pool->ClearAll();
    EXPECT_EQ(pool->usedCount(), 1);
}

// Each partner route forwards to the pool, and the tip's hit points chain through the calls: 24,
// then -1 from the circle route (16 / 16), -3 on screen, -1 from DestroyEntry and -16 from the
// bomb, ending at 3.
TEST_F(EnemyXHitsTest, TheShotsTheBombAndTheLockOnReachThePartsThroughTheirRoutes) {
    const int32_t tip = Tip(0.0f, 0.0f);
    const int32_t block = Block(1, 100.0f, -100.0f);
    MyShot2Partners& shots = MyShot2Partners::Get();
    const ShotTargetEntry entry = shots.EnemyXEntry(pool, EntryIndex(tip));
    EXPECT_FLOAT_EQ(entry.hp, 24.0f);
    EXPECT_FLOAT_EQ(entry.hitHalfH, 12.0f);
    // An index of -1 gives an entry with 0 hit points.
    EXPECT_FLOAT_EQ(shots.EnemyXEntry(pool, EntryIndex(-1)).hp, 0.0f);
    EXPECT_EQ(shots.EnemyXHitTestShot(pool, kTopQuarters.x1, kTopQuarters.y1, kTopQuarters.x2,
                                      kTopQuarters.y2, 1.0f, 0),
              block);
    EXPECT_EQ(shots.EnemyXHitTestShotCircle(pool, 400.0f, 512.0f, 4.0f, 16.0f, 7), -1);
    EXPECT_FLOAT_EQ(pool->e.hp[tip], 23.0f);
    EXPECT_EQ(shots.EnemyXHitTestShotOnScreen(pool, 395.0f, 507.0f, 405.0f, 517.0f, 3.0f), 6);
    EXPECT_FLOAT_EQ(pool->e.hp[tip], 20.0f);
    shots.EnemyXDestroyEntry(pool, 1.0f, EntryIndex(tip));
    EXPECT_FLOAT_EQ(pool->e.hp[tip], 19.0f);
    ShipPartners::Get().EnemyXDamageInCircle(pool, 400.0f, 512.0f, 10.0f, 64.0f);
    EXPECT_FLOAT_EQ(pool->e.hp[tip], 3.0f);
    // The lock route takes the block's count from 2 to 1, and the release route restores it to 2.
    pool->e.lockCount[block] = 2;
    EXPECT_EQ(ShipPartners::Get().EnemyXHitTestLockOn(pool, 0, 480.0f, 400.0f, 520.0f, 420.0f, 0.0f), 6);
    EXPECT_EQ(pool->e.lockCount[block], 1);
    ShotPartners::Get().EnemyXReleaseLock(pool, EntryIndex(block));
    EXPECT_EQ(pool->e.lockCount[block], 2);
}

} // namespace

} // namespace EnemyXHitsTest_file
