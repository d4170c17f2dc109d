// Stage 12's clamps: closing on a ship that touches the core, the held frames before the kill, the
// arms handing the turn to each other, and the count of a destroyed clamp with the last one's -1.
#include "enemies/m/EnemyMFixture.h"
#include "text/ControlMessage2.h"

namespace enemym_test {
namespace EnemyMClampsTest_file {
namespace {

// Adds a message task that collects the lines a counted clamp writes, plus helpers that place a
// ship, make a clamp, find its parts and step every object one frame.
class EnemyMClampsTest : public EnemyMTestBase {
  public:
    void SetUp() override {
        EnemyMTestBase::SetUp();
        // Lines() reads this task, so it must exist before a clamp is destroyed.
        lines = CreateTask<ControlMessage2>(0.9f);
    }
    // The ship at the view anchor, where a clamp made at the camera has its core.
    static TaskEx* Ship() {
        TaskEx* ship = CreateTask<TaskEx>(0.01f);
        ship->groupId = TaskGroup::Player;
        ship->screenX = viewAnchorX;
        ship->screenY = viewAnchorY;
        ship->hitHalfW = ship->hitHalfH = 4.0f;
        ship->state = 2;
        return ship;
    }
    // The core is kind 205; its serial becomes the link of its arms, which is why the tests look
    // arms up with link 700. Passing dx = 500 and making no ship keeps the clamp from closing on
    // anything.
    EnemyM* Clamp(float dx = 0.0f, int32_t serial = 700) {
        auto* core = CreateTask<EnemyM>(0.66f, 205, cameraX + dx, cameraY, 0.0f, serial, 0, 0.0f, 0);
        EXPECT_NE(core, nullptr);
        return core;
    }
    // Returns the first member in group order whose kind matches; a negative link matches any
    // link, and nullptr comes back when none matches.
    static EnemyM* Member(int32_t kind, int32_t link) {
        for (int32_t k = 0; k < CountTasksOfGroup(TaskGroup::EnemyM); ++k) {
            auto* m = static_cast<EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, k));
            if (m->kind == kind && (link < 0 || m->linkId == link)) {
                return m;
            }
        }
        return nullptr;
    }
    // One frame of every object, in list order.
    static void Frame() {
        // The list is taken before any update, so objects made during this frame wait for the next
        // one.
        std::vector<EnemyM*> all;
        for (int32_t k = 0; k < CountTasksOfGroup(TaskGroup::EnemyM); ++k) {
            all.push_back(static_cast<EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, k)));
        }
        for (EnemyM* m : all) {
            // An object deleted earlier in the same frame is skipped rather than updated.
            if (Alive(m)) {
                m->Update();
            }
        }
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        // Copies each used line in order, so an empty task gives an empty list.
        for (int32_t i = 0; i < lines->usedCount(); ++i) {
            out.emplace_back(lines->l.text[i]);
        }
        return out;
    }
    ControlMessage2* lines = nullptr;
};

// Each closing frame the arm speed grows by a tenth from 0.001: 0.001, then 0.0011, 0.00121 and
// 0.001331.
TEST_F(EnemyMClampsTest, ArmsCloseOnATouchingShipFasterByATenthEachFrame) {
    Ship();
    EnemyM* core = Clamp();
    EnemyM* arm = Member(207, 700);
    EnemyM* other = Member(208, 700);
    // Without this frame the core's box is not on the screen yet, so the ship cannot touch it.
    Frame(); // the core's box is on the screen from the end of its first frame
    ASSERT_EQ(arm->radius, 128.0f);
    std::vector<float> speeds;
    for (int n = 0; n < 4; ++n) {
        Frame();
        speeds.push_back(arm->speed);
    }
    EXPECT_EQ(core->subMode, 6);
    const float expected[4] = {0.001f, 0.0011f, 0.00121f, 0.001331f};
    for (int n = 0; n < 4; ++n) {
        EXPECT_NEAR(speeds[n], expected[n], 1e-7f) << n;
    }
    // Four frames at the speeds above must take the radius more than their sum below 128.
    EXPECT_LT(arm->radius, 128.0f - 0.004f);
    EXPECT_EQ(other->radius, arm->radius);
    // The arms stand on opposite sides of the core, at their radius.
    EXPECT_NEAR(arm->worldX - core->worldX, -(other->worldX - core->worldX), 0.05f);
}

TEST_F(EnemyMClampsTest, EightHeldFramesAreSurvivedAndTheNinthKills) {
    Ship();
    EnemyM* core = Clamp();
    EnemyM* arm = Member(207, 700);
    std::vector<int32_t> flags;
    int closedAt = -1;
    // Stops after twelve recorded flags, or after 400 frames if the clamp never reaches the hold.
    for (int n = 0; n < 400 && flags.size() < 12; ++n) {
        const size_t harmBefore = rec.Named("harm").size();
        Frame();
        if (closedAt < 0 && arm->radius <= 71.0f) {
            closedAt = n;
        }
        // Recording starts on the first frame the flag leaves -1 and then continues on every
        // frame.
        if (core->fireFlag != -1 || !flags.empty()) {
            flags.push_back(core->fireFlag);
            if (flags.size() == 3) {
                EXPECT_EQ(core->srcTop, 256.0f); // the hold cell shows while holding
            }
            // The harm count taken before each frame must not grow through the first nine recorded
            // frames, the eight held frames and the frame whose flag is 1.
            if (flags.size() <= 9) {
                EXPECT_EQ(rec.Named("harm").size(), harmBefore) << "held frame " << flags.size();
            }
        }
    }
    ASSERT_GE(closedAt, 0);
    ASSERT_GE(flags.size(), 10u);
    EXPECT_EQ(std::vector<int32_t>(flags.begin(), flags.begin() + 9),
              (std::vector<int32_t>{64, 64, 64, 64, 64, 64, 64, 64, 1}));
    const std::vector<Call> harm = rec.Named("harm");
    ASSERT_FALSE(harm.empty());
    EXPECT_EQ(harm[0].x, 99999.0f);
    ASSERT_FALSE(rec.Named("shot").empty());
    EXPECT_EQ(rec.Named("shot")[0].kind, 32);
    // A single sound means it is not repeated on later closed frames.
    ASSERT_EQ(rec.Named("sound").size(), 1u);
    EXPECT_EQ(rec.Named("sound")[0].kind, 86); // once, on the first closed frame
}

TEST_F(EnemyMClampsTest, TheShipLeavingOpensTheArmsAgain) {
    TaskEx* ship = Ship();
    EnemyM* core = Clamp();
    EnemyM* arm = Member(207, 700);
    for (int n = 0; n < 60; ++n) {
        Frame();
    }
    const float r = arm->radius;
    ASSERT_LT(r, 127.0f);
    // Moving the ship 300 to the side takes it off the core, so one frame must reopen the arms by
    // 0.5 and reset the flag to -1.
    ship->screenX += 300.0f;
    Frame();
    EXPECT_EQ(core->subMode, 2);
    EXPECT_FLOAT_EQ(arm->radius, r + 0.5f);
    EXPECT_EQ(core->fireFlag, -1);
}

TEST_F(EnemyMClampsTest, AHitBelowTheThresholdHandsTheTurnOver) {
    struct Case {
        int32_t difficulty;
        float damage;
        bool handsOver;
    } cases[] = {{29, 32.0f, false}, {29, 33.0f, true}, {2, 32.0f, false}, {2, 33.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty * 1000 + static_cast<int>(c.damage));
        InitTaskArena();
        rec.calls.clear();
        difficulty = c.difficulty;
        EnemyM* core = Clamp(500.0f);
        EnemyM* arm = Member(207, 700);
        EnemyM* other = Member(208, 700);
        Frame(); // the other arm closes its guard
        ASSERT_EQ(other->maxHp, 99999.0f);
        // The guarded arm's maxHp of 99999 marks it as not taking its turn, and it refuses the
        // hit.
        EXPECT_EQ(other->Damage(1, 10.0f), EnemyM::kRefused);
        EXPECT_EQ(arm->Damage(1, c.damage), EnemyM::kTaken);
        Frame();
        EXPECT_EQ(core->moveMode, c.handsOver ? 503 : 502);
        EXPECT_EQ(arm->maxHp == 99999.0f, c.handsOver);
        EXPECT_EQ(rec.Named("sound").size(), c.handsOver ? 1u : 0u);
        Frame();
        // Only on the second frame does the other arm drop its guard to 64.
        EXPECT_EQ(other->maxHp == 64.0f, c.handsOver); // its turn
    }
}

TEST_F(EnemyMClampsTest, OnEasyEachArmHandsOverOnceAt32ThenNoMore) {
    difficulty = 29;
    EnemyM* core = Clamp(500.0f);
    EnemyM* arm = Member(207, 700);
    EnemyM* other = Member(208, 700);
    Frame();
    // After this hit the turn passes to the other arm; after the other arm's own hit it passes
    // back.
    arm->Damage(1, 33.0f); // 64 -> 31
    Frame();
    Frame();
    ASSERT_EQ(core->moveMode, 503);
    EXPECT_EQ(other->Damage(1, 33.0f), EnemyM::kTaken); // 64 -> 31
    Frame();
    Frame();
    EXPECT_EQ(core->moveMode, 502);
    // The counter of 1 is read as the one hand-over this arm has used, so the later hit from 31 to
    // 21 changes nothing.
    EXPECT_EQ(arm->counter, 1);
    EXPECT_EQ(arm->Damage(1, 10.0f), EnemyM::kTaken); // 31 -> 21: no threshold left
    Frame();
    EXPECT_EQ(core->moveMode, 502);
    EXPECT_EQ(rec.Named("sound").size(), 2u);
}

TEST_F(EnemyMClampsTest, ADestroyedArmCountsTheClampOnceAndTheCoreGoesWithItsArms) {
    targetsNeeded = 5;
    targetsDestroyed = 0;
    EnemyM* core = Clamp(500.0f);
    EnemyM* other = Member(208, 700);
    // A negative first argument is the removal path: the arm is destroyed at once.
    other->Damage(-1, 98765.0f); // removal: the arm is destroyed outright
    Frame();
    EXPECT_EQ(targetsDestroyed, 1);
    EXPECT_EQ(core->moveMode, 63);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"TARGET DESTROYED REMAIN 4"}));
    EnemyM* arm = Member(207, 700);
    ASSERT_NE(arm, nullptr);
    EXPECT_LT(arm->hp, 0.0f); // burns with the clamp
    // Runs until every member of the group is gone, with 1000 frames as a limit.
    for (int n = 0; n < 1000 && CountTasksOfGroup(TaskGroup::EnemyM) > 0; ++n) {
        Frame();
    }
    EXPECT_FALSE(Alive(core));
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::EnemyM), 0); // arms and shields burnt out too
    // Burning out the rest of the clamp must not count the target a second time.
    EXPECT_EQ(targetsDestroyed, 1);
}

TEST_F(EnemyMClampsTest, TheLastClampHoldsMinusOneUntilItsArmsAreGone) {
    targetsNeeded = 2;
    targetsDestroyed = 1;
    EnemyM* core = Clamp(500.0f);
    Member(208, 700)->Damage(-1, 98765.0f);
    Frame();
    // The last target shows -1 while its other arm still burns, and reaches targetsNeeded only
    // when the core is gone.
    EXPECT_EQ(targetsDestroyed, -1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"ALL TARGET DESTROYED!"}));
    Frame();
    ASSERT_TRUE(Alive(core)); // arm 207 still burns
    EXPECT_EQ(targetsDestroyed, -1);
    for (int n = 0; n < 600 && Alive(core); ++n) {
        Frame();
    }
    EXPECT_FALSE(Alive(core));
    EXPECT_EQ(targetsDestroyed, 2);
}

TEST_F(EnemyMClampsTest, ACountWhileMinusOneStandsSaysEveryTargetRemains) {
    targetsNeeded = 10;
    targetsDestroyed = -1;
    Clamp(500.0f);
    Member(207, 700)->Damage(-1, 98765.0f);
    Frame();
    // A count made while -1 stands starts again from 0, so the line reports all 10 as remaining.
    EXPECT_EQ(targetsDestroyed, 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"TARGET DESTROYED REMAIN 10"}));
}

} // namespace
} // namespace EnemyMClampsTest_file
} // namespace enemym_test

