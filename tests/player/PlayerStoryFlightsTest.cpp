// The ship's scripted flights outside a run: the opening's slide, climb and leave, and the ending's
// turn onto the exit heading and climb-out.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ShipFixture.h"
#include "core/Random.h"
#include "effects/Explosion.h"
#include "shots/EnemyShot.h"

namespace shiptest {
namespace PlayerStoryFlightsTest_file {
namespace {

// The game's generator worked out apart from the game's own: the first n numbers after `seed`.
std::vector<int32_t> DrawsAfter(uint32_t seed, int n) {
    // A linear congruential step with 32-bit unsigned wrap. Each draw keeps bits 16 to 30, so it
    // lies in 0..32767. For seed 1: 1 × 214013 + 2531011 = 2745024, and 2745024 >> 16 = 41.
    std::vector<int32_t> out;
    uint32_t s = seed;
    for (int i = 0; i < n; ++i) {
        s = s * 214013u + 2531011u;
        out.push_back(static_cast<int32_t>((s >> 16) & 0x7fffu));
    }
    return out;
}

// Tries seeds 1, 2, 3 and so on, and returns the first whose n draws satisfy ok. It has no upper
// bound, so a predicate no seed meets never returns.
template <class Pred> uint32_t SeedWhere(Pred ok, int n) {
    for (uint32_t seed = 1;; ++seed) {
        if (ok(DrawsAfter(seed, n))) {
            return seed;
        }
    }
}

class PlayerStoryFlightsTest : public ShipTest {
  protected:
    void SetUp() override {
        ShipTest::SetUp();
        cameraX = cameraY = 400.0f;
        worldWidth = worldHeight = 8192.0f; // the smoke lands where it is put, unwrapped
    }
    static Player* OpeningShip() {
        // The ship is created hidden at priority 0.71. Its first step moves it to screen (65,
        // 125).
        return CreateTask<Player>(0.71f, 64.0f, 100.0f, 4.0f, PlayerKind::Opening, 0, nullptr, 0);
    }
    static Player* EndingShip(int32_t state) {
        Player* p = OpeningShip();
        // Reuses the opening ship and switches it to the ending kind. Scale is reset to 1.0 from
        // the opening's 2.5, so ending checks start unscaled.
        p->kind = PlayerKind::Ending;
        p->state = state;
        p->scale = 1.0f;
        return p;
    }
    template <class T> static std::vector<T*> Tasks(int32_t group, int32_t k) {
        std::vector<T*> out;
        // Walks group indices from 0 until the lookup returns null, keeping tasks whose kind is k.
        // The static_cast trusts that kind matches T.
        for (int32_t i = 0; TaskEx* t = FindTaskByGroup(group, i); ++i) {
            if (t->kind == k) {
                out.push_back(static_cast<T*>(t));
            }
        }
        return out;
    }
};

TEST_F(PlayerStoryFlightsTest, TheOpeningShipWaitsHiddenWithItsOwnValues) {
    Player* p = OpeningShip();
    EXPECT_EQ(p->state, PlayerState::Destroyed);
    // PlayerKind::Opening replaces the constructor's values with speed 10, impulse 500 and scale
    // 2.5. While Destroyed, an Update moves and scales nothing.
    EXPECT_EQ(p->speed, 10.0f) << "not the constructor's 4.0";
    EXPECT_EQ(p->climbImpulse, 500.0f);
    EXPECT_EQ(p->scale, 2.5f);
    p->Update();
    EXPECT_EQ(p->screenY, 100.0f) << "hidden: nothing moves";
    EXPECT_EQ(p->scale, 2.5f);
}

TEST_F(PlayerStoryFlightsTest, TheSlideStartsAt25PixelsAndSlowsByFivePercent) {
    Player* p = OpeningShip();
    p->state = PlayerState::Flying;
    sceneFrame = 0;
    // First frame: speed 25, impulse 500 - 25 = 475, screenY 100 + 25 = 125, screenX +1 = 65,
    // scale 2.5 - 0.015 = 2.485. Next: 25 × 0.95 = 23.75.
    p->Update();
    EXPECT_EQ(p->speed, 25.0f);
    EXPECT_EQ(p->climbImpulse, 475.0f);
    EXPECT_EQ(p->screenY, 125.0f);
    EXPECT_EQ(p->screenX, 65.0f);
    EXPECT_EQ(p->counter, 2);
    EXPECT_FLOAT_EQ(p->scale, 2.485f);
    EXPECT_EQ(p->frame, 5) << "bank 2 on the wide scale";
    p->Update();
    EXPECT_FLOAT_EQ(p->speed, 23.75f);
}

TEST_F(PlayerStoryFlightsTest, TheSlideTurnsIntoTheClimbTheFrameAfterItsSpeedDropsToOne) {
    Player* p = OpeningShip();
    p->state = PlayerState::Flying;
    sceneFrame = 0;
    int frames = 0;
    // Frame k has speed 25 × 0.95^(k-1). After 63 frames it is about 1.04, and after 64 about
    // 0.99, so the loop stops at 64.
    while (p->speed > 1.0f && frames < 200) {
        p->Update();
        ++frames;
    }
    EXPECT_EQ(frames, 64);
    EXPECT_EQ(p->state, PlayerState::Flying);
    const float x = p->screenX, y = p->screenY, v = p->speed;
    p->Update();
    EXPECT_EQ(p->state, PlayerState::Climbing) << "the switch frame";
    EXPECT_EQ(p->climbImpulse, 5.0f);
    EXPECT_EQ(p->screenX, x) << "and nothing else that frame";
    EXPECT_EQ(p->screenY, y);
    EXPECT_EQ(p->speed, v);
    p->Update();
    // After the switch frame the climb speed is 0.25. The impulse rises by that amount to 5.25, y
    // falls 0.25 and x gains 1.5.
    EXPECT_EQ(p->speed, 0.25f) << "the climb starts slowly";
    EXPECT_EQ(p->climbImpulse, 5.25f);
    EXPECT_EQ(p->screenY, y - 0.25f);
    EXPECT_EQ(p->screenX, x + 1.5f);
}

TEST_F(PlayerStoryFlightsTest, SmokeRisesBehindTheShipFromItsPinnedDraws) {
    struct Case {
        int32_t state;
        float speed, impulse;
    } cases[] = {{PlayerState::Flying, 10.0f, 500.0f}, {PlayerState::Climbing, 2.0f, 40.0f}};
    for (const Case& c : cases) {
        // Explosions from the previous case are cleared so the size check counts only this frame's
        // smoke.
        KillTasksOfGroup(taskListHead, TaskGroup::Explosion);
        Player* p = OpeningShip();
        p->state = c.state;
        p->speed = c.speed;
        p->climbImpulse = c.impulse;
        sceneFrame = 17;
        const uint32_t seed = 4321;
        // Draws in order: the flame flicker, r1, r2, then the explosion's own two.
        const std::vector<int32_t> d = DrawsAfter(seed, 3);
        GameSrand(seed);
        p->Update();
        // Each draw modulo 32 gives an offset of 0..31. With speed 10 and r1 = 3, flying smoke
        // sits 3 × 10 + 32 = 62 above screenY.
        const float r1 = static_cast<float>(d[1] % 32), r2 = static_cast<float>(d[2] % 32);
        const auto smoke = Tasks<Explosion>(TaskGroup::Explosion, 0);
        ASSERT_EQ(smoke.size(), 1u) << "state " << c.state;
        EXPECT_EQ(p->flameFlicker, d[0] % 4);
        if (c.state == PlayerState::Flying) {
            EXPECT_FLOAT_EQ(smoke[0]->worldX, p->screenX - r2 * p->speed);
            EXPECT_FLOAT_EQ(smoke[0]->worldY, p->screenY - (r1 * p->speed + 32.0f));
        } else {
            EXPECT_FLOAT_EQ(smoke[0]->worldX, p->screenX - r2 * p->speed + 16.0f);
            EXPECT_FLOAT_EQ(smoke[0]->worldY, p->screenY + r1 - 16.0f);
        }
        EXPECT_EQ(smoke[0]->scaleX, p->scale);
        EXPECT_EQ(smoke[0]->priority, 0.41f);
        DeleteTask(p);
    }
}

TEST_F(PlayerStoryFlightsTest, TheClimbEndsAtEightAndStillDrawsItsSparkChance) {
    for (bool spark : {true, false}) {
        KillTasksOfGroup(taskListHead, TaskGroup::Object);
        Player* p = OpeningShip();
        p->state = PlayerState::Climbing;
        p->speed = 8.0f;
        p->counter = 30;
        p->frame = 6;
        sceneFrame = 0;
        // The flame flicker, then the spark chance.
        const uint32_t seed =
            SeedWhere([&](const std::vector<int32_t>& d) { return (d[1] % 8 == 2) == spark; }, 2);
        GameSrand(seed);
        const uint64_t before = GameRandCount();
        const float x = p->screenX, y = p->screenY;
        p->Update();
        EXPECT_EQ(p->state, PlayerState::Ordeal);
        EXPECT_EQ(p->auraColour, 1);
        EXPECT_EQ(p->screenY, y) << "the last frame does not move";
        EXPECT_EQ(p->counter, 30);
        EXPECT_EQ(p->frame, 6) << "no bank cell once stopped";
        const auto sparks = Tasks<EnemyShot>(TaskGroup::Object, SingleShotKind::ShipShot);
        ASSERT_EQ(sparks.size(), spark ? 1u : 0u);
        if (spark) {
            EXPECT_EQ(sparks[0]->worldX, x);
            EXPECT_FLOAT_EQ(sparks[0]->worldY, y - 12.0f * p->scale);
            EXPECT_EQ(sparks[0]->speed, 16.0f);
            EXPECT_EQ(sparks[0]->priority, 0.68f);
        } else {
            // Without a spark exactly two draws are used, the flicker and the chance, and nothing
            // else.
            EXPECT_EQ(GameRandCount() - before, 2u);
        }
        p->Update();
        EXPECT_EQ(p->state, PlayerState::Ordeal) << "stopped for good";
        DeleteTask(p);
    }
}

TEST_F(PlayerStoryFlightsTest, TheBankCellFollowsTheCounterOnTheWideScale) {
    struct Case {
        int32_t counter, frame;
    } cases[] = {{0, 4},   {1, 5},  {60, 5},   {61, 6},   {180, 7},
                 {240, 8}, {-1, 3}, {-120, 2}, {-240, 0}, {241, 6}};
    Player* p = OpeningShip();
    p->state = PlayerState::ClimbOut;
    for (const Case& c : cases) {
        p->counter = c.counter;
        p->frame = 6;
        // Parked off the top, so the cell can be checked with screenY staying at -100.
        p->screenY = -100.0f; // already off the top: it stays there
        p->Update();
        EXPECT_EQ(p->frame, c.frame) << "counter " << c.counter;
        EXPECT_EQ(p->srcLeft, 32.0f * c.frame);
        EXPECT_EQ(p->srcTop, 0.0f);
        EXPECT_EQ(p->screenY, -100.0f);
    }
    p->screenY = 0.0f;
    p->speed = 4.0f;
    p->Update();
    EXPECT_EQ(p->screenY, -4.0f) << "leaving through the top";
    EXPECT_EQ(p->screenX, 65.5f);
}

TEST_F(PlayerStoryFlightsTest, TheEndingTurnGoesTheShortWayRound) {
    struct Case {
        float from, to;
        int32_t counterFrom, counterTo, frame;
    } cases[] = {
        {4.0f, 3.9575f, 10, 11, 5},      {5.0f, 5.0425f, -20, -21, 2}, {6.27f, 0.0f, 0, -1, 4},
        {-1.0f, -0.9575f, 0, -1, 4},     {-2.0f, -2.0425f, 40, 41, 8}, {1.52075f, 1.56325f, -50, -50, 0},
        {1.62075f, 1.57825f, 50, 50, 8}, {4.0f, 3.9575f, -41, -40, 1},
    };
    for (const Case& c : cases) {
        Player* p = EndingShip(PlayerState::Ordeal);
        viewAngle = c.from;
        p->counter = c.counterFrom;
        forwardSpeed = 3.0f;
        p->Update();
        EXPECT_NEAR(viewAngle, c.to, 1e-5) << "from " << c.from;
        EXPECT_EQ(p->counter, c.counterTo) << "from " << c.from;
        EXPECT_EQ(p->frame, c.frame) << "from " << c.from;
        EXPECT_EQ(p->srcTop, 0.0f);
        EXPECT_EQ(forwardSpeed, 2.5f);
        EXPECT_EQ(p->state, PlayerState::Ordeal);
        DeleteTask(p);
    }
}

TEST_F(PlayerStoryFlightsTest, InsideTheWindowTheHeadingLocksAndTheBankLevelsBeforeTheClimb) {
    struct Case {
        float angle;
        int32_t counterFrom, counterTo, state;
    } cases[] = {{1.6f, 10, 8, PlayerState::Ordeal},
                 {1.53f, -5, -3, PlayerState::Ordeal},
                 {1.57f, 3, 0, PlayerState::ClimbOut},
                 {1.62f, -3, 0, PlayerState::ClimbOut}};
    for (const Case& c : cases) {
        // Cleared per case so Played(94) counts only this case's sound.
        h.Audio().ClearCalls();
        Player* p = EndingShip(PlayerState::Ordeal);
        viewAngle = c.angle;
        p->counter = c.counterFrom;
        p->frame = 6;
        forwardSpeed = 0.2f;
        p->Update();
        EXPECT_EQ(viewAngle, 1.57075f) << c.angle;
        EXPECT_EQ(p->counter, c.counterTo) << c.angle;
        EXPECT_EQ(p->state, c.state) << c.angle;
        EXPECT_FLOAT_EQ(forwardSpeed, 0.7f);
        EXPECT_EQ(Played(94), c.state == PlayerState::ClimbOut ? 1 : 0);
        if (c.state == PlayerState::ClimbOut) {
            EXPECT_EQ(p->frame, 0);
        }
        DeleteTask(p);
    }
}

TEST_F(PlayerStoryFlightsTest, TheClimbOutDropsBeneathTheSceneWhenItsCounterBecomesOne) {
    Player* p = EndingShip(PlayerState::ClimbOut);
    p->counter = 0;
    forwardSpeed = 3.0f;
    // With the camera at 3050 the side drift is 0, as in the lane case below.
    cameraY = 3050.0f;
    p->Update();
    EXPECT_EQ(p->counter, 1);
    EXPECT_EQ(p->priority, 0.204f);
    EXPECT_FLOAT_EQ(p->scale, 0.995f);
    EXPECT_EQ(forwardSpeed, 2.5f);
    EXPECT_EQ(p->frame, 1);
    EXPECT_EQ(p->flameMode, 505);
    EXPECT_EQ(p->srcTop, 192.0f);
    EXPECT_EQ(p->srcLeft, 32.0f);
    EXPECT_EQ(sideSpeed, 0.0f);
    // The priority is set away from 0.204 to show the next update leaves it alone.
    SetTaskPriority(p, 0.5f);
    p->Update();
    EXPECT_EQ(p->priority, 0.5f) << "only the frame in which it becomes 1";
}

TEST_F(PlayerStoryFlightsTest, TheClimbOutCellAndFlameFollowTheCounter) {
    struct Case {
        float scale;
        int32_t counterFrom, counterTo, frame, flameMode, rollTimer;
    } cases[] = {
        {1.0f, 7, 8, 2, 505, 0},   {1.0f, 15, 16, 3, 505, 0},  {1.0f, 54, 55, 7, 505, 0},
        {1.0f, 55, 56, 3, 505, 0}, {0.35f, 20, 18, 3, 505, 0}, {0.35f, 1, -1, 3, 505, 0},
        {0.3f, 2, 0, 0, 1, 9876},  {0.3f, -1, 0, 0, 1, 9876},
    };
    for (const Case& c : cases) {
        Player* p = EndingShip(PlayerState::ClimbOut);
        p->scale = c.scale;
        p->counter = c.counterFrom;
        p->frame = 3;
        p->flameMode = 505;
        p->rollTimer = 0;
        forwardSpeed = 1.0f;
        p->Update();
        EXPECT_EQ(p->counter, c.counterTo) << c.scale << " " << c.counterFrom;
        EXPECT_EQ(p->frame, c.frame) << c.scale << " " << c.counterFrom;
        EXPECT_EQ(p->flameMode, c.flameMode);
        EXPECT_EQ(p->rollTimer, c.rollTimer);
        EXPECT_FLOAT_EQ(forwardSpeed, c.scale <= 0.3f ? 1.01f : 1.0f) << "speeds up only once small";
        DeleteTask(p);
    }
}

TEST_F(PlayerStoryFlightsTest, TheClimbOutHoldsItsLaneAndSpinsOnce) {
    struct Case {
        float cameraY, side;
        float angleFrom;
        int32_t counter;
        float angleTo;
    } cases[] = {
        {3000.0f, -0.2f, 0.0f, 10, 0.0f},  // level and an early counter: no spin
        {4000.0f, 0.2f, 0.0f, 45, 0.1f},   // late counter and drifting: the spin starts
        {3050.0f, 0.0f, 0.0f, 45, 0.0f},   // late counter but in its lane: stays level
        {3050.0f, 0.0f, 0.05f, 10, 0.15f}, // once turning it turns on
        {3050.0f, 0.0f, 6.25f, 10, 0.0f},  // and comes round to level
    };
    for (const Case& c : cases) {
        Player* p = EndingShip(PlayerState::ClimbOut);
        p->scale = 0.2f; // the counter only falls here
        // At this scale each update takes two off the counter, so presetting two above leaves
        // c.counter after the update.
        p->counter = c.counter + 2;
        p->angle = c.angleFrom;
        cameraY = c.cameraY;
        p->Update();
        EXPECT_EQ(sideSpeed, c.side) << c.cameraY;
        EXPECT_NEAR(p->angle, c.angleTo, 1e-6) << c.angleFrom << " " << c.counter;
        DeleteTask(p);
    }
}

} // namespace
} // namespace PlayerStoryFlightsTest_file
} // namespace shiptest

