// The pool's frame for the blocks and the spoke pieces, the tail's wrap and stage-3 shadow rule, and
// the draw.
#include <cmath>

#include "enemies/x/EnemyXFixture.h"
#include "effects/Efect1.h"
#include "text/TextFixtures.h"

namespace EnemyXUpdateTest_file {

namespace {

using xtest::EnemyXTest;
using xtest::FieldStage;

// Only stage 11 takes a block back. It does so when its last drawn box lies past the limits the
// table probes: x -641 and 1441, and y 1409, are taken, while -640 on either axis stays. Taking
// frees the entry and writes 6 into its map cell. Anything left stays a live entry over its 103.
// Stages 12 and 3 keep even far-off blocks.
TEST_F(EnemyXTest, BlocksFarOutsideTheFieldGoBackIntoTheMapInTheBlockFieldOnly) {
    struct Case {
        int32_t stage;
        float x, y;
        bool taken;
    } cases[] = {
        {11, -641.0f, 300.0f, true},  {11, -640.0f, 300.0f, false}, {11, 1441.0f, 300.0f, true},
        {11, 400.0f, 1409.0f, true},  {11, 400.0f, -640.0f, false}, {12, -641.0f, 300.0f, false},
        {3, 400.0f, -1000.0f, false},
    };
    FieldStage* field = Field();
    for (const Case& c : cases) {
        stageId = c.stage;
        // Each case starts from a fresh entry so the freeing of one case cannot carry into the
        // next.
        const int32_t i = Put(3, 0.0f, 0.0f, 1);
        pool->RemoveQuarter(EntryIndex(i), 0); // now a kind-6 block
        // A reference, so the check below sees whatever Update writes into the block's cell.
        int32_t& cell = field->Cell(pool->e.worldX[i], pool->e.worldY[i]);
        cell = 103;
        pool->e.boxX[i] = c.x; // where it was drawn last frame
        pool->e.boxY[i] = c.y;
        pool->Update();
        EXPECT_EQ(pool->e.kind[i] == kFreeEntryKind, c.taken) << c.stage << " " << c.x << "," << c.y;
        EXPECT_EQ(cell, c.taken ? 6 : 103) << c.stage << " " << c.x << "," << c.y;
        // Clears the entry, taken or not, before the next case reuses the pool.
        pool->RemoveEntry(EntryIndex(i));
    }
}

// Each quarter centre sits 10 px in from the entry's world point (5030, 4980) along k times 1.57,
// plus the entry angle, plus 0.785. For k = 1 that angle is 2.555, giving about (5038.3, 4974.5).
TEST_F(EnemyXTest, BlockQuartersSitOnTheDiagonalsAndFollowTheView) {
    viewAngle = 0.5f;
    const int32_t i = Put(7, 30.0f, -20.0f, 1); // quarters 1 and 3
    pool->e.angle[i] = 0.2f;
    pool->Update();
    for (int k : {1, 3}) {
        const float a = static_cast<float>(k) * 1.57f + 0.2f + 0.785f;
        const float wx = 5030.0f - std::cos(a) * 10.0f;
        const float wy = 4980.0f - std::sin(a) * 10.0f;
        EXPECT_FLOAT_EQ(pool->e.circleX[i][k], wx) << k;
        EXPECT_FLOAT_EQ(pool->e.circleY[i][k], wy) << k;
        // The screen point turns the offset from the camera at (5000, 5000) by the view angle 0.5
        // and adds the screen centre (400, 512).
        const float d = std::sqrt((wx - 5000.0f) * (wx - 5000.0f) + (wy - 5000.0f) * (wy - 5000.0f));
        const float r = std::atan2(wy - 5000.0f, wx - 5000.0f) + 0.5f;
        EXPECT_NEAR(pool->e.circleScreenX[i][k], 400.0f + std::cos(r) * d, 1e-3f) << k;
        EXPECT_NEAR(pool->e.circleScreenY[i][k], 512.0f + std::sin(r) * d, 1e-3f) << k;
    }
    // Fallen quarters are not moved, but still wrapped and projected.
    EXPECT_FLOAT_EQ(pool->e.circleX[i][0], 0.0f + 8192.0f);
}

// Each update sets a piece's angle from its start of 1.0, less a quarter turn, plus the owner's
// turn of 0.03 per update. The piece then sits on that angle from the owner's point (5000, 4800):
// 80 px out for index 0 and 528 px for index 7.
TEST_F(EnemyXTest, SpokePiecesTurnWithTheirOwnerAtFixedDistances) {
    FakeOwner(777, 0.03f);
    const int32_t inner = Put(EnemyX::kSpoke, 0.0f, 0.0f, 777, 0, 1.0f);
    const int32_t outer = Put(EnemyX::kSpoke, 0.0f, 0.0f, 777, 7, 1.0f);
    for (int n = 1; n <= 3; ++n) {
        pool->Update();
        // After n updates the turn has added 0.03 n. After the first update, for example, the
        // angle is about -0.5408.
        const float a = 1.0f - 1.5707964f + 0.03f * static_cast<float>(n);
        EXPECT_NEAR(pool->e.angle[inner], a, 1e-5f) << n;
        EXPECT_NEAR(pool->e.worldX[inner], 5000.0f - std::cos(pool->e.angle[inner]) * 80.0f, 1e-3f);
        EXPECT_NEAR(pool->e.worldY[inner], 4800.0f - std::sin(pool->e.angle[inner]) * 80.0f, 1e-3f);
        EXPECT_NEAR(pool->e.worldX[outer], 5000.0f - std::cos(pool->e.angle[outer]) * 528.0f, 1e-3f);
        EXPECT_NEAR(pool->e.worldY[outer], 4800.0f - std::sin(pool->e.angle[outer]) * 528.0f, 1e-3f);
    }
    EXPECT_FLOAT_EQ(pool->e.turn[inner], 0.03f);
    EXPECT_EQ(pool->e.state[inner], 2); // the owner's
    // The circles, 22 px out on the diagonals.
    const float a = pool->e.angle[inner];
    // Circle 2's angle is twice 1.57075 plus 0.785375 plus the piece's angle, taken back from the
    // piece's world point.
    EXPECT_NEAR(pool->e.circleX[inner][2],
                pool->e.worldX[inner] - std::cos(2 * 1.57075f + 0.785375f + a) * 22.0f, 1e-3f);
}

// A struck piece's hitSide, here 503 and then 502, is copied into its owner's moveMode and reset
// to -1 in the same update.
TEST_F(EnemyXTest, AStruckSpokeTellsItsOwnerTheSide) {
    EnemyM* owner = FakeOwner(777, 0.0f);
    const int32_t i = Put(EnemyX::kSpoke, 0.0f, 0.0f, 777, 2, 0.0f);
    for (int32_t side : {503, 502}) {
        pool->e.hitSide[i] = side;
        pool->Update();
        EXPECT_EQ(owner->moveMode, side);
        EXPECT_EQ(pool->e.hitSide[i], -1);
    }
    // With hitSide back at -1 the owner's own mode is left as it is.
    owner->moveMode = 2;
    pool->Update();
    EXPECT_EQ(owner->moveMode, 2);
}

// The outer items drop only when the table allows it. Phase 2 drops all 8. Phase 11 drops 8 once
// destroyed reaches needed (5 of 5), and none at 3 of 5. Each item is recorded with a of 100 and
// kind 0.
TEST_F(EnemyXTest, SpokePiecesDieFromTheOwnerOutward) {
    struct Case {
        int32_t phase, destroyed, needed;
        size_t items;
    } cases[] = {{2, 0, 5, 8}, {11, 3, 5, 0}, {11, 5, 5, 8}};
    for (const Case& c : cases) {
        // Empties the recorded calls so each case counts only its own items.
        xtest::calls.clear();
        gamePhase = c.phase;
        targetsDestroyed = c.destroyed;
        targetsNeeded = c.needed;
        Partner(TaskGroup::Item);
        EnemyM* owner = FakeOwner(777, 0.01f);
        int32_t pieces[8];
        for (int32_t p = 0; p < 8; ++p) {
            pieces[p] = Put(EnemyX::kSpoke, 0.0f, 0.0f, 777, p, 0.0f);
        }
        // A negative hp marks the owner dead, which sets the pieces dying on the next update.
        owner->hp = -1.0f;
        pool->Update();
        EXPECT_EQ(pool->e.kind[pieces[0]], kFreeEntryKind); // countdown 0: gone in the same update
        EXPECT_EQ(pool->e.subState[pieces[7]], EnemyX::kDying);
        // Updates 2 to 28. The outermost piece, index 7, lasts through all of them.
        for (int n = 2; n <= 28; ++n) {
            pool->Update();
        }
        EXPECT_EQ(pool->e.kind[pieces[7]], EnemyX::kSpoke); // 28 updates: still there
        // The 29th update frees piece 7, the last one, so the used count falls to 0.
        pool->Update();
        EXPECT_EQ(pool->e.kind[pieces[7]], kFreeEntryKind);
        EXPECT_EQ(pool->usedCount(), 0);
        const auto items = xtest::Named("item");
        EXPECT_EQ(items.size(), c.items) << c.phase << " " << c.destroyed;
        for (const auto& item : items) {
            EXPECT_EQ(item.a, 100);
            EXPECT_EQ(item.kind, 0);
        }
        // Drops the dead owner so the next case's owner with id 777 starts alone.
        DeleteTask(owner);
    }
}

// The piece names owner 778, but only 777 exists. Its position stays at camera plus 10 (5010), and
// only the quarter turn is taken from its angle, 0.5 - 1.5707964.
TEST_F(EnemyXTest, APieceWithoutItsOwnerStaysPut) {
    const int32_t i = Put(EnemyX::kSpoke, 10.0f, 0.0f, 778, 1, 0.5f);
    FakeOwner(777, 0.02f);
    pool->Update();
    EXPECT_FLOAT_EQ(pool->e.worldX[i], 5010.0f);
    EXPECT_FLOAT_EQ(pool->e.angle[i], 0.5f - 1.5707964f);
    EXPECT_EQ(pool->e.animTick[i], 0); // no owner: no animation either
}

// On stage 3 an entry's shadow point lies 64 px along the view from it. For the entry at the
// camera that is (5064, 5000). Ground tile 63 there sets shadowMode 0, and the entry 100 px lower
// keeps mode 2.
TEST_F(EnemyXTest, StageThreeShadowsSkipGroundCellSixtyThreeUnlessAnObstacleIsUnder) {
    stageId = 3;
    FieldStage* ground = Field();
    const int32_t over = Put(17, 0.0f, 0.0f, 1);
    const int32_t plain = Put(17, 0.0f, 100.0f, 1);
    // The tile at the shadow point of the entry named over.
    ground->Tile(5064.0f, 5000.0f) = 63;
    pool->Update();
    EXPECT_EQ(pool->e.shadowMode[over], 0);
    EXPECT_EQ(pool->e.shadowMode[plain], 2);
    // A solid obstacle under the shadow's point (64 px along the view) keeps the shadow.
    auto* obstacles = CreateTask<Efect1>(0.3f);
    obstacles->counter = 1;
    obstacles->e.kind[0] = 5;
    obstacles->e.solid[0] = 1;
    obstacles->e.screenX[0] = 464.0f;
    obstacles->e.screenY[0] = 512.0f;
    obstacles->e.scaleX[0] = obstacles->e.scaleY[0] = 0.01f;
    pool->Update();
    EXPECT_EQ(pool->e.shadowMode[over], 2);
}

TEST_F(EnemyXTest, PausedPoolDoesNothing) {
    const int32_t i = Put(3, 0.0f, 0.0f, 1);
    pool->e.state[i] = 3;
    // runState 59 stops the update, so the 3 written above survives. Back at 2, the update writes
    // state 2.
    runState = 59;
    pool->Update();
    EXPECT_EQ(pool->e.state[i], 3);
    runState = 2;
    pool->Update();
    EXPECT_EQ(pool->e.state[i], 2);
}

// Drawn counts the drawCount increments of one Draw with no sprite.
class EnemyXDrawTest : public EnemyXTest {
  protected:
    int Drawn() {
        const int32_t before = drawCount;
        pool->Draw(nullptr);
        return drawCount - before;
    }
};

// An empty pool draws nothing, and one entry draws once. A box x of 864 is culled while 863 is
// drawn. In the table, shadow modes 2 and 99 add a second draw, while 0 and -1 do not.
TEST_F(EnemyXDrawTest, CullsAtTheMarginAndDrawsShadowsOnlyWhereTheyFall) {
    EXPECT_EQ(Drawn(), 0);
    const int32_t a = Put(3, 0.0f, 0.0f, 1);
    EXPECT_EQ(Drawn(), 1);
    pool->e.boxX[a] = 864.0f; // the field's right edge plus 64: culled
    EXPECT_EQ(Drawn(), 0);
    pool->e.boxX[a] = 863.0f;
    EXPECT_EQ(Drawn(), 1);
    struct Case {
        int32_t shadowMode;
        int draws;
    } cases[] = {{0, 1}, {-1, 1}, {2, 2}, {99, 2}};
    for (const Case& c : cases) {
        pool->e.shadowMode[a] = c.shadowMode;
        EXPECT_EQ(Drawn(), c.draws) << c.shadowMode;
    }
}

// The spoke piece at (100, -100) from the camera, with angle 0, draws its shadow first and then
// its picture. The picture is centred on screen (500, 412), is 64 px wide, and is cut from (448,
// 448) of the 512 by 512 texture in slot 8.
TEST_F(EnemyXDrawTest, TheShadowGoesUnderThePictureRedWhenHit) {
    texttest::DrawProbe probe;
    probe.GiveSlot(8, 512, 512);
    const int32_t i = Put(EnemyX::kSpoke, 100.0f, -100.0f, 777, 0, 0.0f);
    pool->e.angle[i] = 0.0f;
    pool->Draw(probe.Sprite());
    ASSERT_EQ(probe.Log().size(), 2u);
    const auto& shadow = probe.Log()[0];
    const auto& picture = probe.Log()[1];
    EXPECT_EQ(shadow.firstQuad.color, 0x55000000u); // black at a third of the part's alpha
    EXPECT_NEAR(texttest::DrawProbe::Centre(shadow).x, 500.0f, 1e-3);
    EXPECT_NEAR(texttest::DrawProbe::Centre(picture).x, 500.0f, 1e-3);
    EXPECT_NEAR(texttest::DrawProbe::Centre(picture).y, 412.0f, 1e-3);
    EXPECT_NEAR(texttest::DrawProbe::Size(picture).x, 64.0f, 1e-3);
    EXPECT_EQ(picture.firstQuad.color, 0xFFFFFFFFu);
    EXPECT_EQ(texttest::DrawProbe::Source(picture, 512, 512).left, 448);
    EXPECT_EQ(texttest::DrawProbe::Source(picture, 512, 512).top, 448);
    // The ground shadow of stage 3: 64 px along the view and at 0.4 while the part sits at its height.
    pool->e.shadowMode[i] = 2;
    // Shadow mode 2 with state 3 moves the shadow 64 px along the view, to x 564. It shrinks the
    // shadow to 0.4 of 64, that is 25.6, and tints the picture 0xFFFF0000.
    pool->e.state[i] = 3;
    probe.Clear();
    pool->Draw(probe.Sprite());
    ASSERT_EQ(probe.Log().size(), 2u);
    EXPECT_NEAR(texttest::DrawProbe::Centre(probe.Log()[0]).x, 564.0f, 1e-3);
    EXPECT_NEAR(texttest::DrawProbe::Size(probe.Log()[0]).x, 25.6f, 1e-3);
    EXPECT_EQ(probe.Log()[1].firstQuad.color, 0xFFFF0000u);
}

} // namespace

} // namespace EnemyXUpdateTest_file
