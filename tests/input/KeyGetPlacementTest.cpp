// Knock-back, ship placement, and the same input giving the same flight.
#include <cmath>
#include <vector>

#include "KeyGetFixture.h"
#include "core/Random.h"
#include "core/StateDigest.h"
#include "platform/Input.h"
#include "player/mother.h"
#include "stages/StageBase.h"

namespace KeyGetPlacementTest_file {

namespace kc = platform::kc;

namespace {

// A stage that counts ResetScrollWindow calls in counter2 and reports tile 0 everywhere, so tests
// can see whether placement reset the scroll window.
class CountingStage : public StageBase {
  public:
    // User-provided: CreateTask's T() would otherwise zero the task header AllocTask wrote.
    CountingStage() {}
    void ResetScrollWindow() override { ++counter2; }
    int32_t TileAt(float, float) override { return 0; }
};

using KeyGetKnockBack = KeyGetFixture;
using KeyGetPlacement = KeyGetFixture;

// Each case puts the contact somewhere else and gives the expected push. A push never goes past
// the limit of 4 passed in, except ahead of a ship whose forward speed is at least 8, where the
// limit doubles to 8. Every case also zeroes both speeds and sets the knocked-back state.
TEST_F(KeyGetKnockBack, PushTable) {
    const struct {
        float x, y, forward;
        float velX, velY;
    } cases[] = {
        {300, 512, 0, 4.0f, 0}, // right of the contact: pushed right, cut to the limit
        {500, 512, 0, -4.0f, 0},    {400, 510, 0, 0, -2.0f}, // inside the limit
        {400, 600, 0, 0, 4.0f},                              // behind: speeds it up, limited
        {400, 300, 5.0f, 0, -4.0f},                          // ahead, slow ship
        {400, 300, 9.0f, 0, -8.0f},                          // ahead, fast ship: twice as hard
        {400, 300, 8.0f, 0, -8.0f},                          // exactly 8 counts as fast, never unlimited
    };
    for (const auto& c : cases) {
        Reset();
        KeyGet* k = MakeRun();
        forwardSpeed = c.forward;
        // A non-zero sideSpeed lets the check below see knock-back zero it.
        sideSpeed = 1.0f;
        k->KnockBack(c.x, c.y, 4.0f, 9999);
        EXPECT_EQ(k->shipVelX, c.velX) << c.x << "," << c.y;
        EXPECT_EQ(k->shipVelY, c.velY) << c.x << "," << c.y;
        EXPECT_EQ(k->motionState, KeyGet::kMotionKnockedBack);
        EXPECT_EQ(forwardSpeed, 0.0f);
        EXPECT_EQ(sideSpeed, 0.0f);
    }
}

// The push halves each frame and is added to forwardSpeed, less 1/32 of coasting. Frame 0: 0 + 4 -
// 0.03125 = 3.96875; frame 1: 3.96875 + 2 - 0.03125 = 5.9375; after six frames 7.875 - 0.1875 =
// 7.6875.
TEST_F(KeyGetKnockBack, DecaysOverSixFramesThenSteeringResumes) {
    KeyGet* k = MakeRun();
    k->KnockBack(400, 600, 4.0f, 9999); // contact behind: pushed forward by 4
    // Pushes 4, 2, 1, 0.5, 0.25, 0.125 reach the speed; with no key the ship also coasts by
    // 1/32 a frame.
    const float expected[] = {3.96875f, 5.9375f, 6.90625f, 7.375f, 7.59375f, 7.6875f};
    for (int f = 0; f < 6; ++f) {
        EXPECT_EQ(k->motionState, KeyGet::kMotionKnockedBack) << "frame " << f;
        Hold({});
        EXPECT_EQ(forwardSpeed, expected[f]) << "frame " << f;
    }
    // After the sixth frame the state is back to normal and the push is zero.
    EXPECT_EQ(k->motionState, KeyGet::kMotionNormal);
    EXPECT_EQ(k->shipVelY, 0.0f);
    Hold({});
    EXPECT_EQ(forwardSpeed, 7.6875f - 0.03125f) << "no push after the sixth frame";
}

// Dock states 80, 64 and 81, and stage 8 in phases 9, 11 and 62, each leave the motion state,
// forwardSpeed and shipVelX untouched.
TEST_F(KeyGetKnockBack, IgnoredOutsideFreeFlightAndInStageEightEvents) {
    const struct {
        int32_t dock, stage, phase;
    } cases[] = {{80, 0, 2}, {64, 0, 2}, {81, 0, 2}, {2, 8, 9}, {2, 8, 11}, {2, 8, 62}};
    for (const auto& c : cases) {
        Reset();
        KeyGet* k = MakeRun();
        playerDockState = c.dock;
        stageId = c.stage;
        gamePhase = c.phase;
        forwardSpeed = 3.0f;
        k->KnockBack(300, 300, 4.0f, 9999);
        EXPECT_EQ(k->motionState, KeyGet::kMotionNormal) << c.dock << "/" << c.stage << "/" << c.phase;
        EXPECT_EQ(forwardSpeed, 3.0f);
        EXPECT_EQ(k->shipVelX, 0.0f);
    }
}

// Every field touched here is set to a non-default value first, so each mode can be seen resetting
// it. Modes 4, 13 and 7 give state 4, counter 0 and speed 1; modes 40 and 64 give state 8 and
// counter -1, with speed 0 or 0.1.
TEST_F(KeyGetPlacement, EveryModeResetsTheShipControl) {
    const struct {
        int32_t mode;
        int32_t state, counter;
        float forward;
    } cases[] = {{4, 4, 0, 1.0f}, {40, 8, -1, 0.0f}, {64, 8, -1, 0.1f}, {13, 4, 0, 1.0f}, {7, 4, 0, 1.0f}};
    for (const auto& c : cases) {
        Reset();
        KeyGet* k = MakeRun();
        CreateTask<mother>(0.5f, mother::kHull, 1000.0f, 1000.0f, 0.0f, 1.0f, 0);
        k->screenX = 1;
        k->motionState = 3;
        k->approachPhase = 1;
        k->approachDone = 1;
        k->subState = 64;
        sideSpeed = 3.0f;
        k->PlaceShip(c.mode, 0);
        EXPECT_EQ(k->state, c.state) << c.mode;
        EXPECT_EQ(k->counter, c.counter) << c.mode;
        EXPECT_EQ(forwardSpeed, c.forward) << c.mode;
        EXPECT_EQ(sideSpeed, 0.0f);
        EXPECT_EQ(k->screenX, 400.0f);
        EXPECT_EQ(k->screenY, 512.0f);
        EXPECT_EQ(k->motionState, 2);
        EXPECT_EQ(k->subState, 2);
        EXPECT_EQ(k->approachPhase, 2);
        EXPECT_EQ(k->approachDone, 2);
    }
}

// With the hull at (1000, 1000), the camera lands on whole 32-px tiles: 992 = 31 * 32 and 1120 =
// 35 * 32. The hull is moved to x 992 and gets 64 hit points.
TEST_F(KeyGetPlacement, RespawnBesideTheMotherShipOnWholeTiles) {
    KeyGet* k = MakeRun();
    auto* stage = CreateTask<CountingStage>(0.3f);
    auto* hull = CreateTask<mother>(0.5f, mother::kHull, 1000.0f, 1000.0f, 0.0f, 1.0f, 0);
    k->PlaceShip(KeyGet::kPlaceBesideMother, 0);
    EXPECT_EQ(viewAngle, 0.0f);
    EXPECT_EQ(cameraX, 992.0f);
    EXPECT_EQ(cameraY, 1120.0f);
    EXPECT_FLOAT_EQ(hull->worldX, 992.0f);
    EXPECT_FLOAT_EQ(hull->worldY, 944.0f);
    EXPECT_EQ(hull->hp, 64.0f);
    EXPECT_EQ(hull->maxHp, 64.0f);
    EXPECT_EQ(stage->counter2, 1) << "the scroll window follows the camera";
}

// Stages 6, 7 and 13 build the hull at priority 0.78, the others at 0.5; in each the view turns to
// -pi and the camera lands on whole tiles.
TEST_F(KeyGetPlacement, RespawnBuildsANewMotherShipWhereTheLastWentDown) {
    const struct {
        int32_t stage;
        float priority;
    } cases[] = {{0, 0.5f}, {6, 0.78f}, {7, 0.78f}, {13, 0.78f}, {3, 0.5f}};
    for (const auto& c : cases) {
        Reset();
        stageId = c.stage;
        KeyGet* k = MakeRun();
        k->lastMotherX = 3000.0f;
        k->lastMotherY = 2000.0f;
        k->lastMotherAngle = 3.1415927f;
        k->PlaceShip(KeyGet::kPlaceBesideMother, c.stage);
        mother* hull = nullptr; // the hull's parts may come before it in the list
        for (int32_t n = 0; TaskEx* part = FindTaskByGroup(TaskGroup::Mother, n); ++n) {
            // Keeps the last kHull found, so the hull is found wherever its parts sit in the list.
            hull = part->kind == mother::kHull ? static_cast<mother*>(part) : hull;
        }
        ASSERT_NE(hull, nullptr);
        EXPECT_EQ(hull->priority, c.priority) << c.stage;
        EXPECT_EQ(viewAngle, -3.1415927f);
        // Heading down the world: the camera lies 128 px above the hull, on whole tiles.
        EXPECT_EQ(cameraX, 3008.0f - 32.0f) << "3000 + 128 cos(pi) rounds toward zero to 2976";
        EXPECT_EQ(cameraY, 1856.0f);
        EXPECT_EQ(std::fmod(cameraX, 32.0f), 0.0f);
    }
}

// A boss near its spot puts camera Y at one value and a distant one at another, while camera X
// depends only on the kind: 10010 at x 1000 and at x 3000 both give 992. The scroll window resets
// only when the code matches the kind (10, 11 or 7), and no random number is drawn.
TEST_F(KeyGetPlacement, RespawnNearTheBoss) {
    const struct {
        int32_t kind;
        float x, y;
        int32_t code;
        float camX, camY;
        bool reset;
    } cases[] = {
        {10010, 1000, 900, 10, 992, 1984, true}, // near (1000, 800)
        {10010, 3000, 900, 10, 992, 800, true},  // far from it
        {10010, 1000, 900, 3, 992, 1984, false}, // reset only in its own stage
        {10014, 1800, 1000, 11, 1792, 1984, true}, {10014, 100, 100, 11, 1792, 800, true},
        {10009, 1000, 1000, 7, 992, 2592, true},   {10009, 1000, 1000, 6, 992, 2592, false},
    };
    for (const auto& c : cases) {
        Reset();
        KeyGet* k = MakeRun();
        auto* stage = CreateTask<CountingStage>(0.3f);
        TaskEx* skipped = CreateTask<TaskEx>(0.7f);
        skipped->groupId = TaskGroup::Boss;
        skipped->kind = 10050; // not a placing kind: skipped
        TaskEx* boss = CreateTask<TaskEx>(0.8f);
        boss->groupId = TaskGroup::Boss;
        boss->kind = c.kind;
        boss->worldX = c.x;
        boss->worldY = c.y;
        // A non-zero angle so the check below sees placement set it to 0.
        viewAngle = 2.0f;
        const uint64_t draws = GameRandCount();
        k->PlaceShip(KeyGet::kPlaceNearBoss, c.code);
        EXPECT_EQ(cameraX, c.camX) << c.kind;
        EXPECT_EQ(cameraY, c.camY) << c.kind;
        EXPECT_EQ(viewAngle, 0.0f);
        EXPECT_EQ(stage->counter2, c.reset ? 1 : 0) << c.kind << " code " << c.code;
        EXPECT_EQ(GameRandCount(), draws);
    }
}

// Kind 10004 draws two numbers. The first picks x = bossX - 2600 + first % 1300, rounded down to a
// whole tile; the second picks the angle (second % 628) / 100, from 0 to 6.27. Reseeding with 1234
// makes PlaceShip draw the same two numbers.
TEST_F(KeyGetPlacement, RespawnNearACommonBossDrawsTwoNumbersInOrder) {
    KeyGet* k = MakeRun();
    TaskEx* boss = CreateTask<TaskEx>(0.8f);
    boss->groupId = TaskGroup::Boss;
    boss->kind = 10004;
    boss->worldX = 5000.0f;
    boss->worldY = 4000.0f;
    GameSrand(1234);
    const int32_t first = GameRand();
    const int32_t second = GameRand();
    GameSrand(1234);
    k->PlaceShip(KeyGet::kPlaceNearBoss, 2);
    // x is at least 2400 here, so integer division by 32 rounds down to a tile edge.
    const int32_t x = 5000 - 2600 + first % 1300;
    EXPECT_EQ(cameraX, static_cast<float>(x / 32 * 32));
    EXPECT_EQ(cameraY, 2688.0f);
    EXPECT_EQ(viewAngle, static_cast<float>((second % 628) / 100.0));
}

// Stage code 5 with modes 64 and 13 posts exactly one message with the caption and text listed in
// the table, leaves the scroll window alone and still puts the camera on a whole tile.
TEST_F(KeyGetPlacement, UnknownStageCodeWarnsButStillPlaces) {
    const struct {
        int32_t mode;
        const char* text;
    } cases[] = {{64, "Key_Get 684行　ステージ追加対応"}, {13, "Key_Get 731行　ステージ追加対応"}};
    for (const auto& c : cases) {
        Reset();
        KeyGet* k = MakeRun();
        auto* stage = CreateTask<CountingStage>(0.3f);
        CreateTask<mother>(0.5f, mother::kHull, 1000.0f, 1000.0f, 0.0f, 1.0f, 0);
        TaskEx* boss = CreateTask<TaskEx>(0.8f);
        boss->groupId = TaskGroup::Boss;
        boss->kind = 10001;
        k->PlaceShip(c.mode, 5);
        ASSERT_EQ(h.System().Messages().size(), 1u) << c.mode;
        EXPECT_EQ(h.System().Messages()[0].caption, "要確認");
        EXPECT_EQ(h.System().Messages()[0].text, c.text);
        EXPECT_EQ(stage->counter2, 0);
        EXPECT_EQ(std::fmod(cameraX, 32.0f), 0.0f) << "the camera is placed all the same";
    }
}

// After a stage-start placement, forwardSpeed stays at 1 for 60 frames even with Up and Left held,
// rises to about 1.2 on frame 61, and on frame 101 the dock state moves from 80 to 81, the
// recorder goes to state 2 and the speed nears 5.
TEST_F(KeyGetPlacement, LaunchRunAfterStageStart) {
    KeyGet* k = MakeRun();
    playerDockState = 80;
    k->PlaceShip(KeyGet::kPlaceStageStart, 0);
    for (int f = 1; f <= 60; ++f) {
        Hold({kc::Up, kc::Left});
        ASSERT_EQ(forwardSpeed, 1.0f) << "no steering and no push during the first 60 frames";
    }
    Hold({});
    EXPECT_NEAR(forwardSpeed, 1.2f, 1e-6);
    for (int f = 62; f <= 100; ++f) {
        Hold({});
    }
    EXPECT_EQ(playerDockState, 80);
    Hold({});
    EXPECT_EQ(playerDockState, 81);
    EXPECT_EQ(k->state, 2);
    EXPECT_EQ(k->counter, 0);
    EXPECT_NEAR(forwardSpeed, 5.0f, 0.2f);
}

// The same key words give the same flight, frame by frame, in two separate runs.
std::vector<float> FlyScript(GameHarness& h) {
    // Every 15 frames one step of an unsigned LCG, which wraps mod 2^32, picks the keys: bits 16
    // to 20 choose Up, Down, Left, Right and X. 600 frames give 40 key changes and 1800 recorded
    // floats, three per frame.
    std::vector<float> path;
    uint32_t lcg = 12345;
    const int keys[] = {kc::Up, kc::Down, kc::Left, kc::Right, kc::X};
    for (int f = 0; f < 600; ++f) {
        if (f % 15 == 0) {
            lcg = lcg * 1103515245u + 12345u;
            h.Input().ReleaseAll();
            for (int b = 0; b < 5; ++b) {
                h.SetKey(keys[b], ((lcg >> (16 + b)) & 1u) != 0);
            }
        }
        h.Step();
        path.push_back(cameraX);
        path.push_back(cameraY);
        path.push_back(viewAngle);
    }
    return path;
}

// Each run resets the process globals, starts a fresh harness and builds the same three tasks, so
// any difference in path or digest comes from the flight itself. CameraMover turns the recorder's
// speeds into camera movement.
TEST(KeyGetDeterminism, SameKeyWordsGiveTheSameCameraPath) {
    std::vector<float> paths[2];
    uint64_t digests[2];
    std::vector<StateField> states[2];
    for (int run = 0; run < 2; ++run) {
        ResetProcessGlobals();
        GameHarness h{HarnessBackend::Null, false};
        ASSERT_TRUE(h.Start());
        // Removes the tasks the harness start created, so only the three made below run.
        while (taskListHead != nullptr) {
            DeleteTask(taskListHead);
        }
        CompactTaskArena();
        titlePhase = 1; // keep the pause key out of it
        stageId = 0;
        gamePhase = 2;
        playerDockState = 2;
        int32_t loadout[20] = {};
        ASSERT_NE(CreateTask<Player>(0.67f, 2, loadout), nullptr);
        ASSERT_NE(CreateTask<KeyGet>(KeyGet::kPriority, loadout, KeyGet::kModeRecord, 3, 100, 0), nullptr);
        ASSERT_NE(CreateTask<CameraMover>(0.6f), nullptr);
        paths[run] = FlyScript(h);
        digests[run] = h.Digest();
        states[run] = CollectState();
    }
    ASSERT_EQ(paths[0].size(), paths[1].size());
    for (size_t i = 0; i < paths[0].size(); ++i) {
        // i / 3 is the frame and i % 3 picks cameraX, cameraY or viewAngle.
        ASSERT_EQ(paths[0][i], paths[1][i]) << "frame " << i / 3 << " value " << i % 3;
    }
    EXPECT_EQ(digests[0], digests[1]) << "first difference: " << FirstDifference(states[0], states[1]);
    // paths[0][size - 3] is the last frame's cameraX; a non-zero value shows that the two paths
    // are not just both standing still.
    EXPECT_NE(paths[0][paths[0].size() - 3], 0.0f) << "the ship flew somewhere";
}

} // namespace

} // namespace KeyGetPlacementTest_file
