/*
 * Checks how the explosion task is built, how it splits, how long each kind lives, what it leaves
 * in other pools and how it draws, all on the shared effect fixture. SetUp adds a player-group
 * task before each test, because one test shows that the player's state, or its absence, freezes
 * an explosion. Make builds an explosion at a fixed priority, with its last two constructor
 * arguments zero. RunOut steps every task until no explosion-group task is found, and records each
 * new scale it meets so that a chain of splits can be read back in order. Several tests seed the
 * generator, draw from it and seed it again, so they know the values the constructor will draw.
 */
#include "effects/Explosion.h"

#include <vector>

#include "EffectFixture.h"
#include "effects/Efect1.h"
#include "effects/Efect2.h"
#include "effects/Efect3.h"

namespace ExplosionTest_file {

namespace {

class ExplosionTest : public EffectFixture {
  protected:
    void SetUp() override {
        EffectFixture::SetUp();
        // By default a player-group task exists; ItStandsStill sets its state and then deletes it
        // to test both frozen cases.
        player = CreateTask<TaskEx>(0.05f);
        player->groupId = TaskGroup::Player;
    }
    Explosion* Make(int kind, float x, float y, float sx, float sy) {
        return CreateTask<Explosion>(0.6f, kind, x, y, sx, sy, 0.0f, 0.0f);
    }
    // Runs frames until no explosion is left; the scale of each explosion met, and the frame count.
    int RunOut(std::vector<float>* scales = nullptr, int cap = 500) {
        // f counts the updates already run, so a return of f means no explosion was left after f
        // updates; -1 means one outlived cap.
        for (int f = 1; f <= cap; ++f) {
            UpdateAllTasks();
            // Only the first explosion-group task is checked, which is enough for a split chain
            // because each child replaces its parent.
            const Explosion* x = static_cast<const Explosion*>(FindTaskByGroup(TaskGroup::Explosion, 0));
            if (x == nullptr) {
                return f;
            }
            // A scale is pushed only when it differs from the last one, so the same explosion seen
            // over many frames adds one entry; kind 3 from 0.5 gives 0.5, 0.4, 0.3, 0.2.
            if (scales != nullptr && (scales->empty() || scales->back() != x->scaleX)) {
                scales->push_back(x->scaleX);
            }
        }
        return -1;
    }
    TaskEx* player = nullptr;
};

// For kind 0 with second scale 1 the faint cut lies at exactly 160, so 159.9 already gives 128;
// kinds 7, 8 and 11 come out faint in these cases even at 400, 600 and 10, while kind 0 at 400
// with 0.3 stays opaque.
TEST_F(ExplosionTest, CloseToTheCameraTheUnderLayersAreFainter) {
    struct Case {
        int kind;
        float distance, second;
        int32_t alpha;
    } cases[] = {
        {0, 160.0f, 1.0f, 255}, {0, 159.9f, 1.0f, 128},  {7, 400.0f, 0.3f, 128},
        {0, 400.0f, 0.3f, 255}, {8, 600.0f, 0.25f, 128}, {11, 10.0f, 1.0f, 128},
    };
    for (const Case& c : cases) {
        // The offset is along x only, so distance is the x gap from the camera.
        Explosion* x = Make(c.kind, cameraX + c.distance, cameraY, 1.0f, c.second);
        EXPECT_EQ(x->alpha, c.alpha) << "kind " << c.kind << " at " << c.distance;
        DeleteTask(x);
    }
}

TEST_F(ExplosionTest, DeepKindsLieOnTheirLayerAndDrawAtTheirFirstScale) {
    Explosion* x = Make(7, cameraX + 400.0f, cameraY, 0.6f, 0.3f);
    // For kind 7 the second scale argument becomes depthFactor and scaleY takes the first, 0.6;
    // the screen offset of 120 is 400 times the 0.3 depth.
    EXPECT_FLOAT_EQ(x->depthFactor, 0.3f);
    EXPECT_FLOAT_EQ(x->scaleY, 0.6f);
    EXPECT_NEAR(x->screenX, viewAnchorX + 120.0f, 1e-3);
    EXPECT_EQ(x->drawX, x->screenX);
}

TEST_F(ExplosionTest, ConstructionDrawsAWholeRadianAngleThenItsRow) {
    // A first draw of 1000 gives (1000 % 628) / 100 = 372 / 100 = 3 in integer division, so the
    // angle is a whole number of radians.
    GameSrand(4242);
    const int32_t a = GameRand(), r = GameRand();
    GameSrand(4242);
    Explosion* x = Make(3, cameraX, cameraY, 0.5f, 0.5f);
    EXPECT_EQ(x->angle, static_cast<float>((a % 628) / 100));
    EXPECT_EQ(x->cellRow, r % 2);
    // Kind 11 makes exactly one draw, the angle, and draws no row.
    EXPECT_EQ(DrawsMadeBy([&] { Make(11, cameraX, cameraY, 1.0f, 1.0f); }), 1u); // the large kind: angle only
}

TEST_F(ExplosionTest, AFarCopyIsMovedByOneWorldWidth) {
    // An explosion this far past the camera is stored one world width to the left.
    Explosion* x = Make(0, cameraX + 3000.0f, cameraY, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(x->worldX, cameraX + 3000.0f - worldWidth);
}

TEST_F(ExplosionTest, ASplittingExplosionShrinksStepByStepUntilTooSmall) {
    Make(3, cameraX, cameraY, 0.5f, 0.5f);
    std::vector<float> scales;
    // Each split replaces the explosion at its 8th update; the child, linked just behind its
    // parent, has its first update in the same pass. The last one runs its 32 updates.
    const int frames = RunOut(&scales);
    // The start scale and three splits, each 0.1 smaller; the explosion at 0.2 runs to its end
    // without splitting.
    ASSERT_EQ(scales.size(), 4u);
    EXPECT_FLOAT_EQ(scales[0], 0.5f);
    EXPECT_FLOAT_EQ(scales[1], 0.4f);
    EXPECT_FLOAT_EQ(scales[2], 0.3f);
    EXPECT_NEAR(scales[3], 0.2f, 1e-6);
    // The splits come at frames 8, 15 and 22; the last child has its first update in frame 22 and
    // its 32nd in frame 53.
    EXPECT_EQ(frames, 8 + 7 + 7 + 31);
}

TEST_F(ExplosionTest, LifetimesOfTheKindsThatDoNotSplit) {
    struct Case {
        int kind;
        float sx;
        int frames; // updates until it has deleted itself
    } cases[] = {{0, 1.0f, 32}, {4, 0.4f, 32}, {3, 0.25f, 32}, {11, 1.0f, 36}, {7, 1.0f, 32}};
    for (const Case& c : cases) {
        // Kind 7 takes its second scale as the depth layer, 0.5, not a copy of sx.
        Make(c.kind, cameraX, cameraY, c.sx, c.kind == 7 ? 0.5f : c.sx);
        EXPECT_EQ(RunOut(), c.frames) << "kind " << c.kind;
    }
}

TEST_F(ExplosionTest, AKindNineSplitKeepsItsDepth) {
    Make(9, cameraX + 100.0f, cameraY, 0.8f, 0.4f);
    // Eight updates reach the split, after which the only explosion left is the child.
    for (int f = 0; f < 8; ++f) {
        UpdateAllTasks();
    }
    const Explosion* child = static_cast<const Explosion*>(FindTaskByGroup(TaskGroup::Explosion, 0));
    ASSERT_NE(child, nullptr);
    // For kind 9, 0.8 drops to 0.55, a step of 0.25, and the 0.4 depth passes to the child
    // unchanged.
    EXPECT_FLOAT_EQ(child->scaleX, 0.55f);
    EXPECT_FLOAT_EQ(child->depthFactor, 0.4f);
}

TEST_F(ExplosionTest, KindFiveLeavesDustAtItsSixteenthAndThirtySecondUpdate) {
    Efect1* effects = CreateTask<Efect1>(0.3f);
    Make(5, cameraX, cameraY, 1.0f, 1.0f);
    for (int f = 1; f <= 32; ++f) {
        UpdateAllTasks();
        // Dust is Efect1 kind 7: none before update 16, one from 16, and a second at 32.
        const int want = f < 16 ? 0 : (f < 32 ? 1 : 2);
        int dust = 0;
        for (int i = 0; i < effects->usedCount(); ++i) {
            dust += effects->e.kind[i] == 7 ? 1 : 0;
        }
        ASSERT_EQ(dust, want) << "update " << f;
    }
}

TEST_F(ExplosionTest, KindOneLeavesItsWreckByStage) {
    Efect1* effects = CreateTask<Efect1>(0.3f);
    Efect2* sparks = CreateTask<Efect2>(0.475f);
    Efect3* marks = CreateTask<Efect3>(0.678f);
    for (int stage : {4, 9, 13}) {
        stageId = stage;
        // Each pass resets the pools, so index 0 is the first entry the new explosion adds and
        // 9999 means nothing was added.
        effects->ResetPool();
        sparks->ResetPool();
        marks->ResetPool();
        Make(1, cameraX, cameraY, 1.0f, 1.0f);
        for (int f = 0; f < 16; ++f) {
            UpdateAllTasks();
        }
        // Stage 4 adds Efect1 kind 0, stage 9 adds Efect2 kind 15 and stage 13 adds an Efect3
        // crater of kind 60; the other two pools stay empty.
        EXPECT_EQ(effects->e.kind[0], stage == 4 ? 0 : 9999) << "stage " << stage;
        EXPECT_EQ(sparks->e.kind[0], stage == 9 ? 15 : 9999) << "stage " << stage;
        EXPECT_EQ(marks->e.kind[0], stage == 13 ? 60 : 9999) << "stage " << stage;
        // The explosion is run out so it cannot add entries during the next stage's check.
        RunOut();
    }
    // A crater already lying within 16 px takes no second one.
    stageId = 13;
    marks->ResetPool();
    // This crater lies 10 px away on both axes, inside the 16 px range.
    marks->AddEntry(60, cameraX + 10.0f, cameraY + 10.0f, 1.0f, 0.0f);
    Make(1, cameraX, cameraY, 1.0f, 1.0f);
    RunOut();
    // Still one entry, so the new explosion added no crater.
    EXPECT_EQ(marks->usedCount(), 1);
}

TEST_F(ExplosionTest, ItStandsStillWhileThePlayerHoldsOrIsMissing) {
    Explosion* x = CreateTask<Explosion>(0.6f, 0, cameraX, cameraY, 1.0f, 1.0f, 4.0f, 0.0f);
    // With the player in state 7, over 40 updates the explosion neither moves at its speed of 4
    // nor advances its animation column.
    player->state = 7;
    for (int f = 0; f < 40; ++f) {
        UpdateAllTasks();
    }
    EXPECT_FLOAT_EQ(x->worldX, cameraX);
    EXPECT_EQ(x->cellColumn, 0);
    // With no player task at all, one update leaves the frame timer at zero.
    DeleteTask(player);
    UpdateAllTasks();
    x = static_cast<Explosion*>(FindTaskByGroup(TaskGroup::Explosion, 0));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->frameTimer, 0u);
}

TEST_F(ExplosionTest, ASmallExplosionDrawsThreeLayersFromTheFireSheet) {
    Explosion* x = Make(0, cameraX + 50.0f, cameraY, 1.0f, 1.0f); // near: alpha 128
    x->Draw(sprite.get());
    ASSERT_EQ(graphics.DrawLog().size(), 3u);
    EXPECT_EQ(DrawnSlots(), (std::vector<int>{4, 4, 4}));
    // Colours are ARGB: the first layer uses the explosion's alpha 128, the second half of it,
    // 0x40, and the last is opaque.
    EXPECT_EQ(graphics.DrawLog()[0].firstQuad.color, 0x80FFFFFFu);
    EXPECT_EQ(graphics.DrawLog()[1].firstQuad.color, 0x40FFFFFFu);
    EXPECT_EQ(graphics.DrawLog()[2].firstQuad.color, 0xFFFFFFFFu);
    // drawCount rises by one for each of the three layers.
    EXPECT_EQ(drawCount, 3);
}

} // namespace

} // namespace ExplosionTest_file
