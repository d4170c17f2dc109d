// Stage 1's pursuer: arrival, steering, the hatch and its missiles, lifetime and destruction.
#include <cmath>

#include <set>

#include "enemies/m/EnemyMFixture.h"
#include "harness/GameHarness.h"
#include "stages/Stage1.h"
#include "stages/StagePartners.h"

namespace enemym_test {
namespace EnemyMPursuerTest_file {
namespace {

// Fixture for the pursuer tests; every helper works on the kind 77 object that the base fixture's
// Make creates.
class EnemyMPursuerTest : public EnemyMTestBase {
  public:
    // Make comes from the base fixture. The tests rely on the result being freshly created, still
    // in arrival state 42, with counter 220 and scale 2.5 as the stage test shows.
    EnemyM* Pursuer() {
        EnemyM* m = Make(77);
        return m;
    }
    // One frame with the ship flying along over the pursuer (it stays at the view anchor).
    static void Accompanied(EnemyM* m) {
        // The camera is moved before Update, so the ship point the frame steers and aims at is the
        // pursuer's own position; the missile distance check below is measured from this camera
        // point.
        cameraX = m->worldX;
        cameraY = m->worldY;
        m->Update();
    }
    // A lock-on rectangle around box 0.
    static int32_t LockOn(EnemyM* m) {
        // Tests a 10 by 10 rectangle centred on box 0's screen point; the tests read -1 as no box
        // hit and 0 as box 0 hit.
        return m->HitTestBoxes(0, m->boxScreenX[0] - 5.0f, m->boxScreenX[0] + 5.0f, m->boxScreenY[0] - 5.0f,
                               m->boxScreenY[0] + 5.0f);
    }
};

TEST_F(EnemyMPursuerTest, TheStageMakesItAtTheCameraWithItsSetUp) {
    StagePartners parts;
    // The arguments are priority 0.662, kind 77, a spot at the camera, angle 0, then 10000, 0, 0
    // and 0; the stage's partner call must yield exactly the set-up that Make gives.
    ASSERT_TRUE(parts.CreateEnemyM(0.662f, 77, cameraX, cameraY, 0.0f, 10000, 0, 0.0f, 0));
    auto* m = static_cast<EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, 0));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->kind, 77);
    EXPECT_EQ(m->priority, 0.662f);
    // State 42 with alpha 0 and scale 2.5 is the fade-in that the next test steps through.
    EXPECT_EQ(m->state, 42);
    EXPECT_EQ(m->alpha, 0);
    EXPECT_EQ(m->scaleX, 2.5f);
    EXPECT_EQ(m->hitBoxCount, 3);
    EXPECT_EQ(m->lockCount, 0);
    EXPECT_EQ(m->targetMark, 1);
    EXPECT_EQ(m->attackPattern, 4);
    EXPECT_EQ(m->counter, 220);
    EXPECT_NEAR(m->drawX, viewAnchorX, 1e-3f);
    // A hit from source -1 for 98765 goes through here, so hp falls far below zero.
    parts.DamageEnemyM(m, -1, 98765.0f);
    EXPECT_LT(m->hp, -5000.0f);
}

TEST_F(EnemyMPursuerTest, ArrivesUnhittableThenHunts) {
    EnemyM* m = Pursuer();
    // For the 42 frames of fade-in the lock-on rectangle finds no box.
    for (int n = 1; n <= 42; ++n) {
        m->Update();
        ASSERT_EQ(m->state, 42) << n;
        ASSERT_EQ(LockOn(m), -1) << n;
    }
    // 42 frames × 6 = 252, so alpha rises by 6 a frame; on the next frame 258 is held at 255 and
    // hunting (state 2) begins.
    EXPECT_EQ(m->alpha, 252);
    m->Update(); // alpha passes 255
    EXPECT_EQ(m->alpha, 255);
    EXPECT_EQ(m->state, 2);
    EXPECT_EQ(m->hitLayer, 76);
    EXPECT_EQ(m->lockCount, 5);
    EXPECT_NEAR(m->scaleX, 1.425f, 1e-4f); // 2.5 - 43 x 0.025
    // Another 20 shrink steps would give 1.425 - 20 × 0.025 = 0.925, so the scale must stop at
    // 1.0.
    for (int n = 0; n < 20; ++n) {
        m->Update();
    }
    EXPECT_EQ(m->scaleX, 1.0f);
    EXPECT_EQ(m->scaleY, 1.0f);
    EXPECT_EQ(LockOn(m), 0);
    // A lock-on that hits box 0 takes lockCount from 5 to 4.
    EXPECT_EQ(m->lockCount, 4);
}

TEST_F(EnemyMPursuerTest, HatchOpensAndLaunchesSixMissilesAtTheShip) {
    EnemyM* m = Pursuer();
    std::vector<int32_t> firedAt;
    std::vector<int32_t> openedAt;
    int32_t lastSub = m->subMode;
    // Over 170 accompanied frames this records the fireTimer at each missile call and at each
    // change of subMode.
    for (int n = 1; n <= 170; ++n) {
        rec.calls.clear();
        Accompanied(m);
        const std::vector<Call> missiles = rec.Named("missile");
        if (!missiles.empty()) {
            // Shots come at timer values 61 down to 41, four frames apart, six in all.
            firedAt.push_back(m->fireTimer);
            const Call& c = missiles[0];
            EXPECT_EQ(c.kind, 202);
            const float d = std::sqrt((cameraX - c.x) * (cameraX - c.x) + (cameraY - c.y) * (cameraY - c.y));
            // The missile's i is the whole-pixel distance to the ship divided by 10, e.g. 437.9 px
            // gives 437 and then 43.
            EXPECT_EQ(c.i, static_cast<int32_t>(d) / 10);
        }
        if (m->subMode != lastSub) {
            openedAt.push_back(m->fireTimer);
            lastSub = m->subMode;
        }
    }
    EXPECT_EQ(firedAt, (std::vector<int32_t>{61, 57, 53, 49, 45, 41}));
    // Three subMode changes bracket the shots: one at 64 before the first shot and one at 39 after
    // the last.
    EXPECT_EQ(openedAt, (std::vector<int32_t>{99, 64, 39}));
    EXPECT_EQ(m->srcTop, 448.0f); // the hatch cells
}

TEST_F(EnemyMPursuerTest, TheClosedHatchDrawsItsNextTimer) {
    EnemyM* m = Pursuer();
    // A hatch preset at the end of its closing animation, so one Update closes it and draws the
    // next timer.
    m->subMode = 48;
    m->frame = 0;
    m->animTimer = 8;
    m->fireTimer = 10;
    const std::vector<int32_t> r = Draws(9, 1);
    m->Update();
    EXPECT_EQ(m->subMode, 2);
    // r[0] is the draw the closing step consumes; e.g. r[0] = 123 gives a timer of 200 + 23 = 223.
    EXPECT_EQ(m->fireTimer, 200 + r[0] % 50);
    EXPECT_EQ(m->srcTop, 384.0f);
}

TEST_F(EnemyMPursuerTest, OutsideTheFieldTheOpenHatchDoesNotFire) {
    EnemyM* m = Pursuer();
    // The hatch runs its cycle as usual, but with the pursuer outside the field no missile call is
    // made.
    fieldRight = 399.0f; // the pursuer stays near the anchor, just outside
    for (int n = 1; n <= 170; ++n) {
        Accompanied(m);
    }
    EXPECT_TRUE(rec.Named("missile").empty());
    // The hatch still opens outside the field, so its sound (kind 63) plays once in 170 frames.
    EXPECT_EQ(rec.Named("sound").size(), 1u); // the hatch still opened
    EXPECT_EQ(rec.Named("sound")[0].kind, 63);
}

TEST_F(EnemyMPursuerTest, TurnsByAStepThatGrowsWithTheBearing) {
    // Bearings of 90 degrees and almost 180 degrees from the +x heading; the allowed turn doubles
    // from 0.0052 to 0.0104.
    struct Case {
        float goalDx, goalDy;
        float maxTurn;
    } cases[] = {{0.0f, 1000.0f, 0.0052f}, {-1000.0f, 1.0f, 0.0104f}};
    for (const Case& c : cases) {
        EnemyM* m = Make(77, -c.goalDx, -c.goalDy);
        m->velX = 6.5f; // heading along +x
        m->velY = 0.0f;
        const float before = std::atan2(m->velY, m->velX);
        m->Update();
        // A plain difference of atan2 values is enough, because every turn stays within 0.0104 of
        // angle 0 and so never crosses ±π.
        const float turn = std::fabs(std::atan2(m->velY, m->velX) - before);
        EXPECT_GT(turn, 0.001f) << c.goalDx;
        EXPECT_LE(turn, c.maxTurn) << c.goalDx;
        DeleteTask(m);
    }
    // Goal straight ahead: the velocity takes the wanted one at once.
    EnemyM* m = Make(77, -1000.0f, 0.0f);
    m->velX = 6.5f;
    m->velY = 0.0f;
    // With the goal dead ahead, velY stays 0 and x advances by the full 6.5 in one frame.
    const float x = m->worldX;
    m->Update();
    EXPECT_FLOAT_EQ(m->velY, 0.0f);
    EXPECT_NEAR(m->worldX, x + 6.5f, 1e-3f); // already at full speed
}

TEST_F(EnemyMPursuerTest, LeavesAfterItsLifetime) {
    EnemyM* m = Pursuer();
    // The counter starts at 220, so 1779 frames leave it at 1999 and frame 1780 reaches 2000.
    for (int n = 1; n < 1780; ++n) {
        m->Update();
    }
    EXPECT_EQ(m->state, 2);
    m->Update(); // counter 2000
    // On leaving, it goes back to state 42 with hitLayer 77 and no locks, and alpha falls by 4 a
    // frame: 255 → 251.
    EXPECT_EQ(m->state, 42);
    EXPECT_EQ(m->hitLayer, 77);
    EXPECT_EQ(m->lockCount, 0);
    EXPECT_EQ(m->alpha, 251);
    // 61 more frames: 251 - 61 × 4 = 7. The next step would go below zero, and the task is
    // removed.
    for (int n = 0; n < 61; ++n) {
        m->Update();
    }
    EXPECT_TRUE(Alive(m));
    EXPECT_EQ(m->alpha, 7);
    m->Update();
    EXPECT_FALSE(Alive(m));
    // Leaving because its lifetime ran out drops no item.
    EXPECT_TRUE(rec.Named("item").empty());
}

TEST_F(EnemyMPursuerTest, DestroyedItDropsItsItemAndIsGone) {
    difficulty = 2;
    EnemyM* m = Pursuer();
    // hp at -50 destroys it within a single Update, and it drops one item.
    m->hp = -50.0f;
    m->Update();
    EXPECT_FALSE(Alive(m));
    ASSERT_EQ(rec.Named("item").size(), 1u);
    EXPECT_EQ(rec.Named("item")[0].i, 840);
}

TEST_F(EnemyMPursuerTest, BurningItSmokesSlowsAndSinks) {
    EnemyM* m = Pursuer();
    // hp -1 makes it burn. Zero velocity and offsetX isolate the hp and scale changes from
    // movement.
    m->hp = -1.0f;
    m->velX = 0.0f;
    m->velY = 0.0f;
    m->offsetX = 0.0f;
    // No burn damage from the common step; the pursuer's own puff draw hits.
    const uint32_t seed =
        SeedWhere([](const std::vector<int32_t>& r) { return r[0] % 3 != 1 && r[1] % 4 == 2; }, 2);
    GameSrand(seed);
    m->Update();
    EXPECT_FLOAT_EQ(m->hp, -2.0f);
    ASSERT_EQ(rec.Named("explosion").size(), 1u);
    EXPECT_EQ(rec.Named("explosion")[0].kind, 0);
    EXPECT_EQ(rec.Named("explosion")[0].a, 0.25f);
    // The 0.025 fade-in shrink and the 0.004 sinking step of burning both happen on the same
    // frame.
    EXPECT_FLOAT_EQ(m->scaleX, 2.5f - 0.025f - 0.004f);
}

TEST(EnemyMPursuerInStage, StageOneSendsOneEvery3000FramesFrom800) {
    GameHarness h{HarnessBackend::Null, true};
    InitTaskArena();
    EnemyMPartners::SetOverride(nullptr);
    runState = kRunRunning;
    GameSrand(4321);
    Stage1* stage = CreateTask<Stage1>(0.2f, 1);
    ASSERT_NE(stage, nullptr);
    // With speeds at 0 the camera stays put, so timing alone decides when a pursuer appears.
    playerDockState = 2;
    objectSerial = 10000;
    forwardSpeed = sideSpeed = 0.0f;
    std::set<int32_t> seen;
    std::vector<int32_t> madeAt;
    for (int n = 0; n < 7000; ++n) {
        stage->Update();
        std::vector<EnemyM*> objects;
        // Pointers are gathered before any Update, so a pursuer that removes itself does not shift
        // the indices being walked.
        for (int32_t k = 0; k < CountTasksOfGroup(TaskGroup::EnemyM); ++k) {
            objects.push_back(static_cast<EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, k)));
        }
        for (EnemyM* m : objects) {
            // insert(...).second is true only the first time a serial appears, so each pursuer is
            // logged once.
            if (seen.insert(m->serial).second) {
                EXPECT_EQ(m->kind, 77);
                EXPECT_EQ(m->priority, 0.662f);
                madeAt.push_back(sceneFrame - 1); // the stage counts its frame after its script
            }
            m->Update();
        }
        // Each pursuer leaves long before the next one comes.
        EXPECT_LE(CountTasksOfGroup(TaskGroup::EnemyM), 1);
    }
    // The first one comes at frame 800 and the next every 3000 frames. A lifetime of about 1780
    // frames plus a 63-frame fade fits within each gap.
    EXPECT_EQ(madeAt, (std::vector<int32_t>{800, 3800, 6800}));
    ShutdownTaskArena();
}

} // namespace
} // namespace EnemyMPursuerTest_file
} // namespace enemym_test

