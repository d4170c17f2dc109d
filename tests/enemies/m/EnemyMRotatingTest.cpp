// Stage 9's rotating targets: counted once when they start burning, their lines, the damage they
// ignore, the turn commands of their spokes, the wreck's smoke and the top that follows the carrier.
#include <cstring>

#include "enemies/m/EnemyMFixture.h"
#include "effects/Efect3.h"
#include "stages/ControlEnemy.h"
#include "text/ControlMessage2.h"

namespace enemym_test {
namespace EnemyMRotatingTest_file {
namespace {

// Fixture for the stage 9 carriers (kind 200) and their tops (kind 201). SetUp creates a message
// task so the announced lines can be read back.
class EnemyMRotatingTest : public EnemyMTestBase {
  public:
    void SetUp() override {
        EnemyMTestBase::SetUp();
        rec.partsPool = false;
        lines = CreateTask<ControlMessage2>(0.9f);
    }
    EnemyM* Carrier(float dx = 0.0f, float dy = 0.0f) {
        // Arguments: priority 0.66, kind 200, a spot at an offset from the camera, angle 0 and
        // 555. The tests find a kind 201 top in the group right after this.
        auto* m = CreateTask<EnemyM>(0.66f, 200, cameraX + dx, cameraY + dy, 0.0f, 555, 0, 0.0f, 0);
        EXPECT_NE(m, nullptr);
        return m;
    }
    // Returns the first kind 201 in the EnemyM group, or nullptr if there is none.
    static EnemyM* Top() {
        for (int32_t k = 0; k < CountTasksOfGroup(TaskGroup::EnemyM); ++k) {
            auto* m = static_cast<EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, k));
            if (m->kind == 201) {
                return m;
            }
        }
        return nullptr;
    }
    // Message entries of kind 9999 are skipped; the texts of all the others are collected in
    // order.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (int32_t i = 0; i < lines->usedCount(); ++i) {
            if (lines->l.kind[i] != 9999) {
                out.emplace_back(lines->l.text[i]);
            }
        }
        return out;
    }
    ControlMessage2* lines = nullptr;
};

TEST_F(EnemyMRotatingTest, ACarrierCountsOnceWhenItStartsBurningOrIsDestroyedAtOnce) {
    struct Case {
        const char* what;
        float damage;
        int32_t state; // after the frame of the hit
    } cases[] = {
        {"starts burning", 200.0f, 2},
        {"overkill in one frame", 255.0f, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The arena is reset for each case, so the message task is created again and the counters
        // are restored.
        InitTaskArena();
        lines = CreateTask<ControlMessage2>(0.9f);
        targetsDestroyed = 0;
        targetsNeeded = 5;
        EnemyM* m = Carrier();
        // 200 damage leaves the carrier burning, while 255 destroys it outright; both hits are
        // reported as taken.
        EXPECT_EQ(m->Damage(1, c.damage), EnemyM::kTaken);
        m->Update();
        EXPECT_EQ(targetsDestroyed, 1);
        EXPECT_EQ(m->hitLayer, 75);
        EXPECT_EQ(m->lockCount, 0);
        if (c.state == 63) {
            EXPECT_EQ(m->state, 63); // a wreck at once
        }
        // Runs until the carrier becomes a wreck (state 63), then five more frames, to show the
        // count is not added again.
        for (int n = 0; n < 1000 && m->state != 63; ++n) {
            m->Update();
        }
        for (int n = 0; n < 5; ++n) {
            m->Update();
        }
        EXPECT_EQ(targetsDestroyed, 1);
        EXPECT_EQ(m->state, 63); // a wreck by now
        EXPECT_EQ(m->hp, 999999.0f);
        // 5 needed minus 1 destroyed gives REMAIN 4, announced only once.
        EXPECT_EQ(Lines(), (std::vector<std::string>{"TARGET DESTROYED REMAIN 4"}));
    }
}

TEST_F(EnemyMRotatingTest, TheLastNeededTargetSaysAllAndLeavesTheCountAlone) {
    targetsDestroyed = 4;
    targetsNeeded = 5;
    EnemyM* m = Carrier();
    m->Damage(1, 10.0f);
    // Setting hp below zero straight after a hit makes this the fifth target, which gives the
    // closing line instead of a remaining count.
    m->hp = -1.0f;
    m->Update();
    EXPECT_EQ(targetsDestroyed, 5);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"ALL TARGET DESTROYED!"}));
}

TEST_F(EnemyMRotatingTest, FieldClearingDamageAndAnyDamageOnAWreckAreIgnored) {
    EnemyM* m = Carrier();
    EnemyM* top = Top();
    ASSERT_NE(top, nullptr);
    // Source -1 hits are reported as taken, but neither hp moves: the carrier keeps 191 and the
    // top 99999.
    EXPECT_EQ(m->Damage(-1, 98789.0f), EnemyM::kTaken);
    EXPECT_EQ(top->Damage(-1, 98789.0f), EnemyM::kTaken);
    EXPECT_EQ(m->hp, 191.0f);
    EXPECT_EQ(top->hp, 99999.0f);
    EXPECT_EQ(top->Damage(1, 5.0f), EnemyM::kRefused); // the top takes nothing while its carrier lives
    m->Damage(1, 255.0f);
    m->Update();
    ASSERT_EQ(m->state, 63);
    // Once a wreck, the carrier reports any hit as taken, and its hp stays at 999999.
    EXPECT_EQ(m->Damage(1, 5000.0f), EnemyM::kTaken);
    EXPECT_EQ(m->hp, 999999.0f);
}

TEST_F(EnemyMRotatingTest, SpokeCommandsNudgeTheTurnRateAndBurningSlowsIt) {
    EnemyM* m = Carrier();
    // Command 502 raises turnRate by 0.0002 and 503 lowers it by the same amount; either one
    // resets moveMode to 2.
    m->turnRate = 0.01f;
    m->moveMode = 502;
    m->Update();
    EXPECT_FLOAT_EQ(m->turnRate, 0.0102f);
    EXPECT_EQ(m->moveMode, 2);
    m->moveMode = 503;
    m->Update();
    EXPECT_FLOAT_EQ(m->turnRate, 0.01f);
    m->Update(); // no command: no change
    EXPECT_FLOAT_EQ(m->turnRate, 0.01f);
    // 0.05 is the ceiling, so command 502 there leaves turnRate unchanged.
    m->turnRate = 0.05f;
    m->moveMode = 502;
    m->Update();
    EXPECT_FLOAT_EQ(m->turnRate, 0.05f); // at the limit

    // While burning, turnRate drops by 0.001 (0.0105 → 0.0095) and scale by 0.001, and the angle
    // still moves by -0.01.
    m->hp = -1.0f;
    m->turnRate = 0.0105f;
    const float scale = m->scaleX;
    const float angle = m->angle;
    m->Update();
    EXPECT_NEAR(m->turnRate, 0.0095f, 1e-6f);
    EXPECT_FLOAT_EQ(m->scaleX, scale - 0.001f);
    EXPECT_FLOAT_EQ(m->angle, angle - 0.01f); // still turning while it burns
}

TEST_F(EnemyMRotatingTest, TheWreckSmokesOnScreenWithItsDrawsInOrder) {
    auto* smoke = CreateTask<Efect3>(0.8f);
    EnemyM* m = Carrier();
    m->Damage(1, 255.0f);
    m->Update();
    ASSERT_EQ(m->state, 63);
    // The seed gives an odd first draw, which is the case that makes smoke.
    const uint32_t seed = SeedWhere([](const std::vector<int32_t>& r) { return r[0] % 2 == 1; }, 4);
    const std::vector<int32_t> r = Draws(seed, 4);
    const int32_t before = smoke->usedCount();
    m->Update();
    ASSERT_EQ(smoke->usedCount(), before + 1);
    const int32_t i = before;
    EXPECT_EQ(smoke->e.kind[i], 11);
    // Draws are used in this order: r[1] for scale, r[2] for y, r[3] for x. E.g. r[1] = 37 adds 17
    // / 10 = 1.7 to scaleX.
    EXPECT_FLOAT_EQ(smoke->e.scale[i], static_cast<float>(r[1] % 20) / 10.0f + m->scaleX);
    EXPECT_FLOAT_EQ(smoke->e.worldY[i], m->worldY - 16.0f + static_cast<float>(r[2] % 32));
    EXPECT_FLOAT_EQ(smoke->e.worldX[i], m->worldX - 16.0f + static_cast<float>(r[3] % 32));

    // Off screen it makes no draw at all.
    m->worldX += 3000.0f;
    m->Update();
    const uint64_t count = GameRandCount();
    m->Update();
    EXPECT_EQ(GameRandCount(), count);
}

TEST_F(EnemyMRotatingTest, TheTopFollowsItsCarrierAndBurnsWithIt) {
    EnemyM* m = Carrier(100.0f, 0.0f);
    EnemyM* top = Top();
    ASSERT_NE(top, nullptr);
    // On its own Update the top copies the carrier's x into its position and box 0; it turns +0.01
    // a frame, against the carrier's -0.01.
    m->worldX += 40.0f;
    const float angle = top->angle;
    top->Update();
    EXPECT_EQ(top->worldX, m->worldX);
    EXPECT_EQ(top->boxWorldX[0], m->worldX);
    EXPECT_FLOAT_EQ(top->scaleX, 1.25f);
    EXPECT_FLOAT_EQ(top->angle, angle + 0.01f);
    EXPECT_EQ(top->hitBoxCount, 0);

    // Once its carrier burns, the top burns too: hp -1, maxHp 32 and a single box of half width
    // 48.
    m->hp = -1.0f;
    top->Update();
    EXPECT_EQ(top->hp, -1.0f);
    EXPECT_EQ(top->maxHp, 32.0f);
    EXPECT_EQ(top->hitBoxCount, 1);
    EXPECT_EQ(top->hitHalfW, 48.0f);

    // Its carrier gone, it stays where it was and keeps turning.
    DeleteTask(m);
    top->hp = -1.0f;
    const float x = top->worldX;
    top->Update();
    EXPECT_EQ(top->worldX, x);
}

TEST_F(EnemyMRotatingTest, StageNineHasSixCarriersOnEasyAndNineOtherwise) {
    // Difficulty 29 gives six carriers, while 2 and 28 give nine; there is one top for each
    // carrier.
    for (const int32_t d : {29, 2, 28}) {
        SCOPED_TRACE(d);
        InitTaskArena();
        difficulty = d;
        stageId = 9;
        auto* placer = CreateTask<ControlEnemy>(0.9f);
        // At scene frame 1 the placer's first Update places stage 9's opening enemies.
        sceneFrame = 1;
        placer->Update();
        int carriers = 0, tops = 0;
        for (int32_t k = 0; k < CountTasksOfGroup(TaskGroup::EnemyM); ++k) {
            const TaskEx* t = FindTaskByGroup(TaskGroup::EnemyM, k);
            carriers += t->kind == 200 ? 1 : 0;
            tops += t->kind == 201 ? 1 : 0;
        }
        EXPECT_EQ(carriers, d == 29 ? 6 : 9);
        EXPECT_EQ(tops, carriers);
    }
}

} // namespace
} // namespace EnemyMRotatingTest_file
} // namespace enemym_test

