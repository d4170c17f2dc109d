// The opening's demo missile: its one draw at construction, the homing flight toward the camera
// point, the frames in which it holds still, its exit below the screen and its on-screen drawing.
#include "enemies/demo/Enemy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "harness/DigestCoverage.h"
#include "shots/EnemyShot.h"
#include "text/TextFixtures.h"

namespace EnemyMissileTest_file {

namespace {

// The game's generator worked out apart from the game's own.
int32_t NthDraw(uint32_t seed, int n) {
    // Steps a linear congruential state n times from the seed and keeps bits 16 to 30 of the last
    // state, so n = 1 gives the first draw after seeding with `seed`, and n = 0 gives 0.
    uint32_t s = seed;
    int32_t r = 0;
    for (int i = 0; i < n; ++i) {
        s = s * 214013u + 2531011u;
        r = static_cast<int32_t>((s >> 16) & 0x7fffu);
    }
    return r;
}

// A seed whose first draw, mod 20, is `r`.
uint32_t SeedForFirst(int32_t r) {
    // Tries seeds upward from 1 with no upper bound, so it returns only for r in 0..19; the tests
    // use it to steer the one draw a missile makes when it is built.
    for (uint32_t seed = 1;; ++seed) {
        if (NthDraw(seed, 1) % 20 == r) {
            return seed;
        }
    }
}

// Each test starts from fresh globals and a fresh task arena, with the game running, the camera
// point at (400, 400), no view turn, the generator seeded with 7 and a player-group ship in state
// 2, the state in which the missile homes; TearDown drops every task.
class EnemyMissileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitGameGlobals();
        InitTaskArena();
        runState = kRunRunning;
        cameraX = cameraY = 400.0f;
        viewAngle = 0.0f;
        GameSrand(7);
        ship = CreateTask<TaskEx>(0.71f);
        ship->groupId = TaskGroup::Player;
        ship->state = 2;
    }
    void TearDown() override { ShutdownTaskArena(); }

    // Spawns a missile at (x, y) with priority 0.66 and angle 0; building it makes the draw that
    // picks its size.
    Enemy* Make(float x, float y) { return CreateTask<Enemy>(0.66f, Enemy::kMissile, x, y, 0.0f); }
    // Gathers the Object-group tasks whose kind is Fragment, which are the puffs missiles leave,
    // in the arena's index order.
    static std::vector<EnemyShot*> Puffs() {
        std::vector<EnemyShot*> out;
        for (int i = 0; i < CountTasksOfGroup(TaskGroup::Object); ++i) {
            auto* t = static_cast<EnemyShot*>(FindTaskByGroup(TaskGroup::Object, i));
            if (t->kind == SingleShotKind::Fragment) {
                out.push_back(t);
            }
        }
        return out;
    }
    TaskEx* ship = nullptr;
};

TEST_F(EnemyMissileTest, OneDrawPerMissileSetsItsSize) {
    struct Case {
        int32_t r;
        float size, speed;
    } cases[] = {{0, 0.5f, 7.0f}, {9, 0.5f, 7.0f}, {10, 1.5f, 11.0f}, {19, 1.5f, 11.0f}};
    for (const Case& c : cases) {
        GameSrand(SeedForFirst(c.r));
        const uint64_t before = GameRandCount();
        Enemy* e = Make(100.0f, -180.0f);
        ASSERT_NE(e, nullptr);
        // Exactly one draw per construction, whatever its value.
        EXPECT_EQ(GameRandCount() - before, 1u) << "r " << c.r;
        EXPECT_EQ(e->scaleX, c.size) << "r " << c.r;
        EXPECT_EQ(e->scaleY, c.size);
        EXPECT_EQ(e->speed, c.speed);
        // The starting heading is 1.5 radians, so the velocity is speed × (cos 1.5, sin 1.5),
        // almost straight down.
        EXPECT_NEAR(e->velX, std::cos(1.5) * c.speed, 1e-5);
        EXPECT_NEAR(e->velY, std::sin(1.5) * c.speed, 1e-5);
        EXPECT_EQ(e->kind, 14);
        EXPECT_EQ(e->groupId, TaskGroup::Enemy);
        EXPECT_EQ(e->frame, 255);
        EXPECT_EQ(e->worldX, 100.0f);
        EXPECT_EQ(e->drawY, -180.0f);
        EXPECT_EQ(e->srcRight, 32.0f);
        EXPECT_EQ(e->textureSlot, 2);
        DeleteTask(e);
    }
}

TEST_F(EnemyMissileTest, APausedFrameChangesNothing) {
    Enemy* e = Make(100.0f, 100.0f);
    // Paused after construction, the next Update must return before it moves, takes its cell,
    // leaves a puff or draws.
    runState = kRunPaused;
    const uint64_t before = GameRandCount();
    e->Update();
    EXPECT_EQ(e->drawX, 100.0f);
    EXPECT_EQ(e->drawY, 100.0f);
    EXPECT_EQ(e->srcLeft, 0.0f) << "not even the cell is set";
    EXPECT_TRUE(Puffs().empty());
    EXPECT_EQ(GameRandCount(), before);
}

TEST_F(EnemyMissileTest, WithoutAFlyingShipItHoldsStillButTakesItsCell) {
    // The first pass removes the ship outright; the second makes a new one in state 7, so both a
    // missing ship and a ship in any state other than 2 are covered.
    for (bool shipThere : {false, true}) {
        if (!shipThere) {
            DeleteTask(ship);
        } else {
            ship = CreateTask<TaskEx>(0.71f);
            ship->groupId = TaskGroup::Player;
            ship->state = 7; // flown off the screen
        }
        Enemy* e = Make(120.0f, 50.0f);
        const float vx = e->velX, vy = e->velY;
        // Two updates, so a missile that waits one frame before moving would still fail.
        e->Update();
        e->Update();
        EXPECT_EQ(e->drawX, 120.0f) << "ship there: " << shipThere;
        EXPECT_EQ(e->drawY, 50.0f);
        EXPECT_EQ(e->velX, vx);
        EXPECT_EQ(e->velY, vy);
        EXPECT_EQ(e->angle, 0.0f);
        EXPECT_TRUE(Puffs().empty());
        // The cell is set even though nothing else changes.
        EXPECT_EQ(e->srcLeft, 480.0f);
        EXPECT_EQ(e->srcTop, 480.0f);
        EXPECT_EQ(e->srcRight, 512.0f);
        EXPECT_EQ(e->srcBottom, 512.0f);
        DeleteTask(e);
    }
}

TEST_F(EnemyMissileTest, TurnsOneStepTowardTheCourseAndLeavesAPuff) {
    // From (100, -180) the camera point lies down and to the right; the missile heads almost
    // straight down, so it turns left (toward smaller angles) by one step.
    Enemy* e = Make(100.0f, -180.0f);
    // The bearing to the camera point is atan2(580, 300), about 1.093 rad; the turn step is that
    // bearing times the factor, about 0.0286 rad, so the step grows with the bearing.
    const float b = std::atan2(400.0f + 180.0f, 400.0f - 100.0f);
    const float step = b * 0.0261799395f;
    const float before = std::atan2(e->velY, e->velX);
    e->Update();
    const float after = std::atan2(e->velY, e->velX);
    // The heading of 1.5 lies above the bearing, so one step is subtracted.
    EXPECT_NEAR(after, before - step, 1e-5);
    EXPECT_NEAR(std::hypot(e->velX, e->velY), e->speed, 1e-4) << "a turn keeps the speed";
    EXPECT_FLOAT_EQ(e->drawX, 100.0f + e->velX) << "moved with the new velocity";
    EXPECT_FLOAT_EQ(e->drawY, -180.0f + e->velY);
    // The drawn angle is the heading less a quarter turn.
    EXPECT_FLOAT_EQ(e->angle, after - 1.5707964f);
    const auto puffs = Puffs();
    ASSERT_EQ(puffs.size(), 1u);
    // The puff is drawn at 0.67, one step after the missile's 0.66.
    EXPECT_EQ(puffs[0]->priority, 0.67f);
}

TEST_F(EnemyMissileTest, TheCourseFromASpawnOnTheCameraIsStraightDown) {
    // The course has no length: it is straight down. The first frame the heading is more than one
    // step off it and both turns point equally close (the course is zero), so it turns the positive
    // way; the next frame it is within a step and snaps onto the course.
    Enemy* e = Make(400.0f, 400.0f);
    // Worked numbers: the bearing is pi/2 and theta is about 0.0411 rad; the heading 1.5 is 0.0708
    // short of pi/2, more than theta, so the first frame rotates the velocity by +theta; the gap
    // is then about 0.0297, under theta, so the second frame sets the velocity to exactly (0,
    // speed).
    e->drawY = 300.0f; // the camera point straight below: a bearing of pi/2
    const float v0x = e->velX, v0y = e->velY;
    const float theta = std::atan2(100.0f, 0.0f) * 0.0261799395f;
    e->Update();
    EXPECT_NEAR(e->velX, v0x * std::cos(theta) - v0y * std::sin(theta), 1e-5);
    EXPECT_NEAR(e->velY, v0x * std::sin(theta) + v0y * std::cos(theta), 1e-5);
    e->Update();
    EXPECT_EQ(e->velX, 0.0f);
    EXPECT_EQ(e->velY, e->speed);
}

TEST_F(EnemyMissileTest, WithTheCameraStraightToTheRightItDoesNotTurn) {
    Enemy* e = Make(100.0f, 400.0f);
    const float vx = e->velX, vy = e->velY;
    // From (100, 400) the bearing is 0, so the step is 0 and the velocity stays bit for bit.
    e->Update();
    EXPECT_EQ(e->velX, vx);
    EXPECT_EQ(e->velY, vy);
}

TEST_F(EnemyMissileTest, LeavesOnlyOnceBelowTheExitLine) {
    struct Case {
        float y;
        bool deleted;
    } cases[] = {{664.0f, false}, {664.001f, true}};
    for (const Case& c : cases) {
        Enemy* e = Make(300.0f, 600.0f);
        e->drawY = c.y;
        e->Update();
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::Enemy), c.deleted ? 0 : 1) << c.y;
        // By the counts checked here, a removed missile leaves no Fragment in the Object group and
        // a kept one leaves exactly one.
        EXPECT_EQ(Puffs().size(), c.deleted ? 0u : 1u) << "the crossing frame still leaves its puff";
        if (!c.deleted) {
            EXPECT_GT(e->drawY, c.y) << "it moves on in the same frame";
            DeleteTask(e);
        }
        // Clears the puffs so the next row counts from zero.
        KillTasksOfGroup(ship, TaskGroup::Object);
    }
}

class EnemyMissileDrawTest : public EnemyMissileTest {
  protected:
    void SetUp() override {
        EnemyMissileTest::SetUp();
        // Gives texture slot 2, the missile's slot, a 512 × 512 size so the probe can turn the
        // drawn source back into pixels.
        probe.GiveSlot(2, 512, 512);
    }
    // Empties the probe log, draws the missile once inside a Begin/End pair and returns how many
    // draws were logged.
    size_t DrawsOf(Enemy* e) {
        probe.Clear();
        probe.Sprite()->Begin();
        e->Draw(probe.Sprite());
        probe.Sprite()->End();
        return probe.Log().size();
    }
    texttest::DrawProbe probe;
};

TEST_F(EnemyMissileDrawTest, DrawnOnlyStrictlyInsideTheField) {
    struct Case {
        float x, y;
        bool drawn;
    } cases[] = {{36.0f, 300.0f, false},  {36.5f, 300.0f, true},   {764.0f, 300.0f, false},
                 {763.5f, 300.0f, true},  {400.0f, -64.0f, false}, {400.0f, -63.5f, true},
                 {400.0f, 664.0f, false}, {400.0f, 663.5f, true}};
    Enemy* e = Make(0.0f, 0.0f);
    for (const Case& c : cases) {
        e->drawX = c.x;
        e->drawY = c.y;
        const platform::Vec2 skew{2.0f, 3.0f};
        // A non-identity transform is set before each draw, so the check below shows that Draw
        // leaves the identity whether or not it draws.
        probe.Sprite()->SetTransform(
            platform::MatrixTransformation2D(nullptr, 0.0f, &skew, nullptr, 0.5f, nullptr));
        EXPECT_EQ(DrawsOf(e), c.drawn ? 1u : 0u) << c.x << ", " << c.y;
        const platform::Matrix2D m = probe.Sprite()->GetTransform();
        EXPECT_TRUE(m.m11 == 1.0f && m.m12 == 0.0f && m.m21 == 0.0f && m.m22 == 1.0f && m.dx == 0.0f &&
                    m.dy == 0.0f)
            << "the identity is left behind, drawn or not";
    }
}

TEST_F(EnemyMissileDrawTest, TheCellCoversItsSizeCentredOnThePoint) {
    // 3 and 14 give the small and the large size, so the drawn side is 16 and 48 pixels.
    for (int32_t r : {3, 14}) {
        GameSrand(SeedForFirst(r));
        Enemy* e = Make(200.0f, 300.0f);
        // Without an Update the cell is still zero, as the paused test shows, so one frame runs
        // first; the angle is then zeroed so the quad's size is measured unrotated.
        e->Update(); // takes its cell
        e->angle = 0.0f;
        ASSERT_EQ(DrawsOf(e), 1u);
        const auto& rec = probe.Log().back();
        const float side = 32.0f * e->scaleX;
        const platform::Vec2 size = texttest::DrawProbe::Size(rec);
        const platform::Vec2 centre = texttest::DrawProbe::Centre(rec);
        EXPECT_NEAR(size.x, side, 0.01f) << "r " << r;
        EXPECT_NEAR(size.y, side, 0.01f);
        EXPECT_NEAR(centre.x, e->drawX, 0.01f);
        EXPECT_NEAR(centre.y, e->drawY, 0.01f);
        const platform::RectI src = texttest::DrawProbe::Source(rec, 512, 512);
        EXPECT_EQ(src.left, 480);
        EXPECT_EQ(src.top, 480);
        // Drawn in opaque white, so the texture is not tinted.
        EXPECT_EQ(rec.firstQuad.color, 0xFFFFFFFFu);
        DeleteTask(e);
    }
}

TEST_F(EnemyMissileTest, DigestCoversEveryField) {
    // The digest of a freshly made missile must take in each of its fields.
    ExpectDigestCoversFields(*Make(10.0f, 10.0f));
}

} // namespace

} // namespace EnemyMissileTest_file
