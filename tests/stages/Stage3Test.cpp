// Stage 3: the ambush announced by alarms, the reinforcement, the scout, the holes and the pause.
#include <cmath>
#include <cstring>

#include "StageFixture.h"
#include "core/SoundBank.h"
#include "stages/Stage3.h"
#include "text/TextFixtures.h"
#include "text/message.h"

namespace Stage3Test_file {

namespace {

using stagetest::StageTest;
using stagetest::Stand;

class Stage3Run : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        // A started game, so the alarm reaches the (silent) audio and can be heard.
        ASSERT_TRUE(h.Start());
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        runState = kRunRunning;
        difficulty = 2;
        forwardSpeed = sideSpeed = 0.0f;
    }
    int Alarms() {
        int n = 0;
        for (const auto& call : h.Audio().CallsNamed("PlayEffect")) {
            n += call.id == 79 ? 1 : 0;
        }
        return n;
    }
    static bool LineShown(const char* text) {
        for (int i = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Message, i); ++i) {
            if (std::strcmp(static_cast<message*>(t)->text, text) == 0) {
                return true;
            }
        }
        return false;
    }
    // Runs the stage to scene frame `to` (exclusive), noting the frames on which the alarm sounds
    // and the frame the trio enters.
    void RunTo(Stage3* s, int32_t to, std::vector<int32_t>& alarms, int32_t& trioFrame) {
        while (static_cast<int32_t>(sceneFrame) < to) {
            const int32_t frame = static_cast<int32_t>(sceneFrame);
            const size_t before = fake.Named("AddEnemyH").size();
            const int heard = Alarms();
            s->Update();
            if (Alarms() > heard) {
                alarms.push_back(frame);
            }
            size_t trio = 0;
            for (const auto& c : fake.Named("AddEnemyH")) {
                trio += c.kind == Stage3::kTrioKind ? 1 : 0;
            }
            if (trio > 0 && trioFrame < 0 && fake.Named("AddEnemyH").size() > before) {
                trioFrame = frame;
            }
        }
    }
};

// The ambush: by a kill count of targetsNeeded - 3 or at frame 2650, once per stage, in the
// targets phase only.
TEST_F(Stage3Run, AmbushCases) {
    const struct {
        const char* name;
        int32_t difficultyCode, killsAt, killsTo; // at scene frame killsAt, targetsDestroyed = killsTo
        std::vector<int32_t> alarms;
        int32_t trioFrame;
    } cases[] = {
        {"by a kill", 2, 1000, 7, {1040, 1080, 1120, 1160, 1200}, 1225},
        {"by a kill on EASY", 29, 1000, 4, {1040, 1080, 1120, 1160, 1200}, 1225},
        {"a kill short of it on EASY", 29, 1000, 3, {2680, 2720, 2760, 2800, 2840}, 2875},
        {"by the clock", 2, -1, 0, {2680, 2720, 2760, 2800, 2840}, 2875},
        {"by a kill at 1013", 2, 1013, 7, {1040, 1080, 1120, 1160, 1200}, 1225},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        fake.calls.clear();
        difficulty = c.difficultyCode;
        Stand(TaskGroup::EnemyH, 0.675f);
        fake.countedKind = 1;
        fake.countAnswer = 3; // no reinforcement in the way
        Stage3* s = CreateTask<Stage3>(0.2f, 1);
        objectSerial = 300;
        std::vector<int32_t> alarms;
        int32_t trio = -1;
        if (c.killsAt >= 0) {
            RunTo(s, c.killsAt, alarms, trio);
            EXPECT_FALSE(LineShown("DELTA-BLACK Is Approaching Fast."));
            targetsDestroyed = c.killsTo;
        }
        RunTo(s, 3000, alarms, trio);
        EXPECT_TRUE(LineShown("DELTA-BLACK Is Approaching Fast."));
        EXPECT_EQ(alarms, c.alarms);
        EXPECT_EQ(trio, c.trioFrame);
        EXPECT_EQ(timedSpawnCount, Stage3::kAmbushDone);
        std::vector<stagetest::PartnerCall> trioCalls;
        for (const auto& call : fake.Named("AddEnemyH")) {
            if (call.kind == Stage3::kTrioKind) {
                trioCalls.push_back(call);
            }
        }
        ASSERT_EQ(trioCalls.size(), 3u);
        const float dx[3] = {-64.0f, -32.0f, 48.0f}, dy[3] = {-32.0f, -64.0f, -48.0f};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(trioCalls[i].x, trioCalls[i].cameraX + dx[i]);
            EXPECT_EQ(trioCalls[i].y, trioCalls[i].cameraY + dy[i]);
            EXPECT_EQ(trioCalls[i].angle, -viewAngle);
            EXPECT_EQ(trioCalls[i].owner, 99999);
            EXPECT_EQ(trioCalls[i].serial, trioCalls[0].serial + i);
        }
        // Once per stage: the count met again brings nothing.
        targetsDestroyed = targetsNeeded - 3;
        RunTo(s, 3100, alarms, trio);
        size_t again = 0;
        for (const auto& call : fake.Named("AddEnemyH")) {
            again += call.kind == Stage3::kTrioKind ? 1 : 0;
        }
        EXPECT_EQ(again, 3u);
    }
}

// The targets met mid-alarm: the sequence stops where it is and the trio never comes.
TEST_F(Stage3Run, AmbushStopsWithTheTargetsPhase) {
    Stand(TaskGroup::EnemyH, 0.675f);
    fake.countedKind = 1;
    fake.countAnswer = 3;
    Stage3* s = CreateTask<Stage3>(0.2f, 1);
    for (int f = 0; f < 1000; ++f) {
        s->Update();
    }
    targetsDestroyed = 7;
    for (int f = 0; f < 100; ++f) {
        s->Update();
    }
    EXPECT_EQ(timedSpawnCount, 4); // two alarms sounded
    targetsDestroyed = 10;
    for (int f = 0; f < 300; ++f) {
        s->Update();
    }
    EXPECT_EQ(timedSpawnCount, 4);
    EXPECT_EQ(s->state, StageBase::kStateBoss);
    EXPECT_EQ(fake.Count("AddEnemyH"), 1); // the scout of frame 999 only
    // The clear-out: escorts mode 2, ground mode 1 (targets met), bullets cancelled.
    ASSERT_EQ(fake.Count("ClearEnemyH"), 1);
}

TEST_F(Stage3Run, ReinforcementAndScout) {
    Stand(TaskGroup::EnemyH, 0.675f);
    Stage3* s = CreateTask<Stage3>(0.2f, 1);
    objectSerial = 70;
    fake.countedKind = 1;
    fake.countAnswer = 2; // fewer than three guards
    playerDockState = 80; // the timer counts in every dock state
    for (int f = 0; f < 500; ++f) {
        s->Update();
    }
    EXPECT_EQ(fake.Count("AddEnemyH"), 0);
    EXPECT_EQ(s->spawnTimer, 500);
    s->Update();
    ASSERT_EQ(fake.Count("AddEnemyH"), 1);
    auto r = fake.Named("AddEnemyH")[0];
    EXPECT_EQ(r.kind, 10);
    EXPECT_EQ(r.x, r.cameraX - 64.0f);
    EXPECT_EQ(r.y, r.cameraY - 32.0f);
    EXPECT_EQ(r.owner, -1);
    EXPECT_EQ(r.serial, 70);
    EXPECT_EQ(s->spawnTimer, 0);
    fake.countAnswer = 3; // the timer holds
    for (int f = 501; f < 999; ++f) {
        s->Update();
    }
    EXPECT_EQ(s->spawnTimer, 0);
    viewAngle = 0.5f;
    s->Update(); // frame 999: the scout, 300 px ahead
    ASSERT_EQ(fake.Count("AddEnemyH"), 2);
    const auto scout = fake.Named("AddEnemyH")[1];
    EXPECT_EQ(scout.kind, 2);
    EXPECT_EQ(scout.x, static_cast<float>(scout.cameraX - 300.0 * std::sin(0.5)));
    EXPECT_EQ(scout.y, static_cast<float>(scout.cameraY - 300.0 * std::cos(0.5)));
    EXPECT_EQ(scout.owner, -1);
    EXPECT_EQ(scout.serial, 71);
}

TEST_F(Stage3Run, NothingAtAllWhilePaused) {
    Stage3* s = CreateTask<Stage3>(0.2f, 1);
    forwardSpeed = 2.0f;
    runState = 59;
    const float y = cameraY;
    for (int f = 0; f < 20; ++f) {
        s->Update();
    }
    EXPECT_EQ(sceneFrame, 0u);
    EXPECT_EQ(cameraY, y);
    runState = kRunRunning;
    s->Update();
    EXPECT_EQ(sceneFrame, 1u);
    EXPECT_NE(cameraY, y);
}

TEST_F(Stage3Run, HolesAreNotDrawnButStillRead) {
    texttest::DrawProbe probe;
    probe.GiveSlot(StageBase::kAtlasSlot, 256, 256);
    Stage3* s = CreateTask<Stage3>(0.2f, 1);
    for (int i = 0; i < Stage3::kCells; ++i) {
        s->cells[i] = i % 2 == 0 ? 63 : 62;
    }
    s->Draw(probe.Sprite());
    ASSERT_FALSE(probe.Log().empty());
    for (const auto& r : probe.Log()) {
        EXPECT_EQ(texttest::DrawProbe::Source(r, 256, 256).left, 62 % 8 * 32);
    }
    EXPECT_EQ(s->TileAt(0.0f, 0.0f), 63);
}

} // namespace

} // namespace Stage3Test_file
