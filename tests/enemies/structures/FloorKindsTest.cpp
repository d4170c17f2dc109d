/*
 * Runs the final stage's EnemyZ pool through its floor kinds: the floor elevator with its frame
 * and light ring, the arrival elevator, and the barrier with its plate, layers and glow. Each case
 * checks the stage globals, ship fields, pool entries and recorded sounds that one or more updates
 * change. FloorTest builds on the enemy-pool fixture: it switches to stage 13, records four sound
 * ids, and creates the pool and a Player, which Ready places. A test calls Ready again before an
 * update whenever the ship must stand elsewhere. Add places an entry relative to the camera, and
 * Played filters the recorded effects to the four ids.
 */
#include "enemies/structures/FloorKinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

#include "audio/RecordedSounds.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect4.h"
#include "enemies/pool/EnemyPoolFixture.h"
#include "enemies/z/EnemyZ.h"
#include "platform/HeadlessAudio.h"
#include "platform/Platform.h"
#include "player/Player.h"
#include "text/message.h"

namespace floor_test {
namespace FloorKindsTest_file {
namespace {

// The final stage's pool with a ship standing at the view anchor and the sounds recorded.
class FloorTest : public enemy_test::EnemyPoolTest {
  protected:
    void SetUp() override {
        // The base SetUp sets stageId to 1, so it must run before stage 13 is set.
        EnemyPoolTest::SetUp();
        stageId = 13;
        ASSERT_TRUE(sounds.Install("floor", {42, 48, 79, 86}));
        pool = CreateTask<EnemyZ>(0.41f);
        ASSERT_NE(pool, nullptr);
        const int32_t loadout[20] = {};
        // The player gets an all-zero loadout.
        ship = CreateTask<Player>(0.3f, 0, loadout);
        ASSERT_NE(ship, nullptr);
        Ready(400.0f, 512.0f);
    }
    void TearDown() override {
        sounds.Uninstall();
        EnemyPoolTest::TearDown();
    }
    // The ship flying, unhurt, with its box at (x, y) on the screen.
    void Ready(float x, float y) {
        ship->state = PlayerState::Flying;
        ship->screenX = x;
        ship->screenY = y;
        ship->hitHalfW = ship->hitHalfH = 4.0f;
        ship->shieldWorking = 1;
        ship->shield = 100.0f;
        ship->hitThisFrame = 0;
        ship->scale = 1.0f;
        // Both states at 2 are what these tests treat as normal play; the descent cases use a
        // hitState of 62 to show the stage shielding the ship.
        playerHitState = 2;
        playerDockState = 2;
    }
    // The elevator and barrier sounds played, in order (the ship's own are left out).
    std::vector<int> Played() const {
        std::vector<int> ids;
        for (const auto& c : audio.CallsNamed("PlayEffect")) {
            // Only the four installed ids are kept, so the player's own effects never enter a
            // comparison.
            if (c.id == 42 || c.id == 48 || c.id == 79 || c.id == 86) {
                ids.push_back(c.id);
            }
        }
        return ids;
    }
    int32_t Add(int32_t kind, float dx, float dy, float angle, int32_t param) {
        // Each entry takes the current objectSerial, owner -2, and the case's angle and param.
        return pool->AddEntry(kind, cameraX + dx, cameraY + dy, angle, objectSerial, -2, param);
    }
    audiotest::RecordedSounds sounds;
    platform::HeadlessAudio& audio = sounds.audio;
    EnemyZ* pool = nullptr;
    Player* ship = nullptr;
};

// --- elevators ---

TEST_F(FloorTest, TheFloorElevatorCarriesTheShipDownAfterThirtyOneFramesInPlace) {
    // Adding a floor elevator also fills the next two entries, its frame and light ring, each
    // owned by the elevator.
    const int32_t lift = Add(FloorKinds::kFloorElevator, 0.0f, 0.0f, 0.5f, 9999);
    ASSERT_EQ(lift, 0);
    EXPECT_EQ(pool->e.kind[1], FloorKinds::kElevatorFrame);
    EXPECT_EQ(pool->e.kind[2], FloorKinds::kLightRing);
    EXPECT_EQ(pool->e.ownerId[1], lift);
    EXPECT_EQ(pool->e.ownerId[2], lift);
    EXPECT_EQ(pool->e.serial[1] + 1, pool->e.serial[2]) << "a serial each, in order";
    EXPECT_EQ(pool->e.colorR[1], 128) << "the frame is grey";

    // With the ship on it, one update sets the elevator's state to 63 and moves gamePhase to 101
    // and playerHitState to 62, playing 42 once.
    pool->Update(); // the ship stands on it
    EXPECT_EQ(pool->e.state[lift], 63);
    EXPECT_EQ(gamePhase, 101);
    EXPECT_EQ(playerHitState, 62);
    EXPECT_EQ(Played(), std::vector<int>{42});
    EXPECT_FLOAT_EQ(pool->e.scaleX[2], 1.75f) << "the ring stays half a scale over the elevator";

    for (int n = 0; n < 10; ++n) {
        pool->Update(); // the steering is still bringing the ship in: no count
    }
    // Only updates with gamePhase at 102 count.
    EXPECT_EQ(pool->e.cycle[lift], 0);
    gamePhase = 102;
    for (int n = 0; n < 20; ++n) {
        pool->Update();
    }
    // The frame at 101 neither counts nor resets the count, so 20 + 10 frames give 30.
    gamePhase = 101; // a frame out of place does not count either
    pool->Update();
    gamePhase = 102;
    for (int n = 0; n < 10; ++n) {
        pool->Update();
    }
    EXPECT_EQ(gamePhase, 102) << "30 frames of 102 are not yet enough";
    EXPECT_EQ(pool->e.scaleX[lift], 1.25f);
    // The 31st counted frame moves gamePhase to 103 and plays 48.
    pool->Update();
    EXPECT_EQ(gamePhase, 103);
    EXPECT_EQ(Played(), (std::vector<int>{42, 48}));

    // The descent: the frame that starts it shrinks too.
    int shrinking = 1;
    float last = pool->e.scaleX[lift];
    EXPECT_LT(last, 1.25f);
    for (int n = 0; n < 300; ++n) {
        pool->Update();
        if (pool->e.scaleX[lift] < last) {
            ++shrinking;
        }
        last = pool->e.scaleX[lift];
        EXPECT_FLOAT_EQ(pool->e.scaleX[2], pool->e.scaleX[lift] + 0.5f);
    }
    // 126 shrinking frames of 0.004 take 1.25 down to 0.746, and the ship shrinks by the same step
    // each frame.
    EXPECT_EQ(shrinking, 126);
    EXPECT_NEAR(pool->e.scaleX[lift], 0.746f, 1e-4f);
    EXPECT_NEAR(ship->scale, 1.0f - 126 * 0.004f, 1e-4f) << "the ship's sprite shrinks with it";
    EXPECT_EQ(pool->e.colorR[lift], 7) << "the darkening stops above 9";
    EXPECT_EQ(pool->e.colorB[lift], 7);
    EXPECT_EQ(gamePhase, 103) << "the stage changes the section, not the elevator";
}

// Each case blocks the descent: the stage's hitState 62, a ship destroyed, blinking or protected,
// stage 12, or the ship 24 times the elevator scale plus its half-height below the elevator. The
// elevator stays in state 45, gamePhase stays 2, and no sound plays.
TEST_F(FloorTest, TheDescentDoesNotStartForAShipThatCannotBeTouched) {
    struct Case {
        const char* name;
        int32_t shipState, hitState, stage;
        float shipY;
    } cases[] = {
        {"shielded by the stage", PlayerState::Flying, 62, 13, 512.0f},
        {"destroyed", PlayerState::Destroyed, 2, 13, 512.0f},
        {"blinking", PlayerState::Blinking, 2, 13, 512.0f},
        {"protected", PlayerState::Protected, 2, 13, 512.0f},
        {"another stage", PlayerState::Flying, 2, 12, 512.0f},
        {"beside it", PlayerState::Flying, 2, 13, 512.0f + 24.0f * 1.25f + 4.0f},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty pool with gamePhase and stage set before the elevator is
        // added.
        pool->ResetPool();
        gamePhase = 2;
        stageId = c.stage;
        const int32_t lift = Add(FloorKinds::kFloorElevator, 0.0f, 0.0f, 0.0f, 9999);
        Ready(400.0f, c.shipY);
        ship->state = c.shipState;
        playerHitState = c.hitState;
        pool->Update();
        EXPECT_EQ(pool->e.state[lift], 45) << c.name;
        EXPECT_EQ(gamePhase, 2) << c.name;
    }
    EXPECT_TRUE(Played().empty());
}

// The arrival elevator adds its frame and starts at subState -1. It shrinks 0.004 a frame for 63
// frames (1.5 down to 1.248) while the ship shrinks with it but never below 1.0, then opens on the
// next update: gamePhase 2, playerHitState 2, subState 64, source 256 to 384.
TEST_F(FloorTest, TheArrivalElevatorRisesSixtyThreeFramesThenOpensAndHandsBackPlay) {
    struct Case {
        float shipScale, shipScaleAfter;
    } cases[] = {
        {2.0f, 2.0f - 63 * 0.004f}, {1.1f, 1.0f}, // never below 1.0, however it started
    };
    for (const Case& c : cases) {
        pool->ResetPool();
        gamePhase = 103;
        playerHitState = 62;
        ship->scale = c.shipScale;
        const int32_t lift = Add(FloorKinds::kArrivalElevator, 0.0f, 0.0f, 0.0f, 9999);
        EXPECT_EQ(pool->e.kind[lift + 1], FloorKinds::kArrivalFrame);
        EXPECT_EQ(pool->e.subState[lift], -1);
        int frames = 0;
        // The 200-frame cap keeps a broken descent from looping forever.
        while (pool->e.scaleX[lift] > 1.25f && frames < 200) {
            pool->Update();
            ++frames;
            EXPECT_GE(ship->scale, 1.0f);
        }
        EXPECT_EQ(frames, 63);
        EXPECT_NEAR(pool->e.scaleX[lift], 1.248f, 1e-4f);
        EXPECT_NEAR(ship->scale, c.shipScaleAfter, 1e-4f);
        EXPECT_EQ(gamePhase, 103) << "not yet open";
        pool->Update();
        EXPECT_EQ(gamePhase, 2);
        EXPECT_EQ(playerHitState, 2);
        EXPECT_EQ(pool->e.subState[lift], 64);
        EXPECT_EQ(pool->e.srcLeft[lift], 256.0f);
        EXPECT_EQ(pool->e.srcRight[lift], 384.0f);
        gamePhase = 11;
        pool->Update();
        EXPECT_EQ(gamePhase, 11) << "an arrived elevator does nothing more";
    }
}

// Sampling every ninth update sees consecutive cells 48 to 55 and then 48 again, which holds only
// if each cell lasts nine updates; the ring draws from texture slot 23.
TEST_F(FloorTest, TheLightRingCyclesItsEightCellsOnTheEffectSheet) {
    const int32_t lift = Add(FloorKinds::kFloorElevator, 0.0f, 0.0f, 0.0f, 9999);
    const int32_t ring = lift + 2;
    Ready(400.0f, 700.0f); // well away: the elevator waits
    std::vector<int32_t> frames;
    for (int n = 0; n < 80; ++n) {
        pool->Update();
        if (n % 9 == 0) {
            frames.push_back(pool->e.frame[ring]);
        }
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{48, 49, 50, 51, 52, 53, 54, 55, 48}))
        << "hold 8: nine updates a cell";
    EXPECT_EQ(pool->e.textureSlot[ring], 23);
    EXPECT_EQ(pool->e.srcLeft[ring], 0.0f);
    EXPECT_EQ(pool->e.srcTop[ring], 96.0f) << "cell 48 sits in the fourth row of 32 px";
}

// --- the shield ---

TEST_F(FloorTest, TheBarrierTakesItsPlateLayersAndGlowInOrder) {
    Efect4* glow = CreateTask<Efect4>(0.6f);
    ASSERT_NE(glow, nullptr);
    struct Case {
        int32_t param;
        float width;
    } cases[] = {{1, 8.0f}, {-2, 6.0f}, {2, 6.0f}, {0, 6.0f}};
    for (const Case& c : cases) {
        pool->ResetPool();
        glow->ResetPool();
        Add(FloorKinds::kFloorElevator, 0.0f, -600.0f, 0.0f, 9999); // the stage keeps entry 0 taken
        // Read before the barrier is added, so the plate's serial can be compared with it.
        const int32_t first = objectSerial;
        const int32_t b = Add(FloorKinds::kBarrier, 100.0f, 50.0f, 0.25f, c.param);
        // The elevator and its frame and ring hold entries 0 to 2, so the barrier lands at 3.
        ASSERT_EQ(b, 3);
        EXPECT_EQ(pool->e.scaleX[b], c.width) << c.param;
        EXPECT_EQ(pool->e.scaleY[b], 2.0f);
        EXPECT_EQ(pool->e.alpha[b], 64);
        EXPECT_EQ(pool->e.subBoxCount[b], 5);
        EXPECT_EQ(pool->e.ownerId[b], b);
        const int32_t kinds[] = {662, 661, 661};
        const int32_t divisors[] = {0, 64, 32};
        const int32_t layers[] = {0, 4, 3};
        for (int n = 0; n < 3; ++n) {
            const int32_t j = b + 1 + n;
            EXPECT_EQ(pool->e.kind[j], kinds[n]);
            EXPECT_EQ(pool->e.ownerId[j], n == 0 ? j : b) << "the plate owns itself, the layers the barrier";
            EXPECT_EQ(pool->e.serial[j], first + n) << "the barrier itself took no serial of ours";
            EXPECT_EQ(pool->e.cycle[j], divisors[n]);
            EXPECT_EQ(pool->e.drawLayer[j], layers[n]);
            EXPECT_EQ(pool->e.angle[j], 0.25f);
        }
        EXPECT_EQ(pool->e.colorG[b + 1], 76) << "the plate is dark";
        EXPECT_EQ(pool->e.textureSlot[b + 1], 13);
        EXPECT_EQ(pool->e.alpha[b + 2], 128);
        EXPECT_EQ(glow->usedCount(), 1);
        EXPECT_EQ(glow->e.kind[0], 16);
        EXPECT_EQ(glow->e.link[0], b);
    }
}

TEST_F(FloorTest, AnActiveBarrierLaysItsFiveBoxesAlongItsHeadingAndKillsOnContact) {
    Add(FloorKinds::kFloorElevator, 0.0f, -600.0f, 0.0f, 9999);
    const int32_t b = Add(FloorKinds::kBarrier, 0.0f, 200.0f, 0.0f, 2);
    Ready(400.0f, 100.0f);
    // The five boxes go 64 apart along heading 0, from 128 ahead of the barrier's centre to 128
    // behind it.
    pool->Update(); // lays the boxes out; the projection follows in the same frame
    const float x = pool->e.worldX[b], y = pool->e.worldY[b];
    for (int32_t j = 0; j < 5; ++j) {
        EXPECT_FLOAT_EQ(pool->e.subWorldX[b][j], x + 128.0f - 64.0f * static_cast<float>(j)) << j;
        EXPECT_FLOAT_EQ(pool->e.subWorldY[b][j], y) << j;
    }
    EXPECT_EQ(ship->state, PlayerState::Flying) << "the ship is clear of it";
    // The ship's screen position moves by the same 64 and 200 that separate box 1 from the camera
    // point Ready matched in SetUp.
    Ready(400.0f + 64.0f, 712.0f); // on the second box
    pool->Update();
    EXPECT_EQ(ship->state, PlayerState::Destroyed) << "the barrier destroys the ship, shield or not";
}

// Out-of-range and free indices are ignored, and a released barrier goes to state 45. It keeps
// destroying the ship through frame 151 and plays 79 four times and then 86. It fades until its
// slot is removed at 183, and its layers, fading by one a frame, go at 184 while the plate stays.
// One message line appears, and no other.
TEST_F(FloorTest, AReleasedBarrierStaysDeadlyFor151FramesSoundsFadesAndGoesWithItsLayers) {
    Add(FloorKinds::kFloorElevator, 0.0f, -600.0f, 0.0f, 9999);
    const int32_t b = Add(FloorKinds::kBarrier, 0.0f, 200.0f, 0.0f, 1);
    pool->Update();
    audio.ClearCalls();
    const int messages = CountTasksOfGroup(TaskGroup::Message);

    pool->ReleaseEntry(EntryIndex(-1)); // outside the pool: nothing
    pool->ReleaseEntry(EntryIndex(500));
    pool->ReleaseEntry(EntryIndex(60)); // a free entry: nothing
    // The free entry's state stays 2, showing the release did not touch it.
    EXPECT_EQ(pool->e.state[60], 2);
    EXPECT_EQ(pool->FindKind(FloorKinds::kBarrier), b);
    // FindKind gives back the barrier's own index, 3.
    pool->ReleaseEntry(EntryIndex(pool->FindKind(FloorKinds::kBarrier)));
    EXPECT_EQ(pool->e.state[b], 45);

    int lastDeadly = 0;
    int removedAt = 0;
    int layersGoneAt = 0;
    std::vector<int32_t> layerAlpha;
    // The loop stops on the first frame both layers are removed, or after 200.
    for (int n = 1; n <= 200 && layersGoneAt == 0; ++n) {
        Ready(400.0f, 712.0f); // on the middle box every frame
        pool->Update();
        if (ship->state == PlayerState::Destroyed) {
            lastDeadly = n;
        }
        if (removedAt == 0 && pool->e.kind[b] == kRemovedEntryKind) {
            removedAt = n;
        }
        if (n <= 3) {
            layerAlpha.push_back(pool->e.alpha[b + 2]);
        }
        if (pool->e.kind[b + 2] == kRemovedEntryKind && pool->e.kind[b + 3] == kRemovedEntryKind) {
            layersGoneAt = n;
        }
    }
    EXPECT_EQ(lastDeadly, 151);
    EXPECT_EQ(removedAt, 183) << "33 fade steps of 2 from 64";
    EXPECT_EQ(layersGoneAt, 184) << "the update after the barrier's slot is freed";
    EXPECT_EQ(layerAlpha, (std::vector<int32_t>{127, 126, 125})) << "the layers fade by one";
    EXPECT_EQ(pool->e.kind[b + 1], FloorKinds::kBarrierPlate) << "the plate stays";
    std::vector<int> expected;
    for (int n = 0; n < 4; ++n) {
        expected.push_back(79); // frames 40, 80, 120, 160
    }
    expected.push_back(86);
    EXPECT_EQ(Played(), expected);
    // Five more updates must not add a second line.
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Message) - messages, 1);
    auto* line = static_cast<message*>(FindTaskByGroup(TaskGroup::Message, 0));
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line->text, "FLOOR ELEVATOR SHIELD RELEASED.");
    for (int n = 0; n < 5; ++n) {
        pool->Update();
    }
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Message) - messages, 1) << "said once";
}

// A frame, ring or layer whose owner index lies outside the pool reads that owner as free. A layer
// is then removed on its first update, while a ring stays.
TEST_F(FloorTest, FramesRingsAndLayersWhoseOwnerLiesOutsideThePoolReadItAsFree) {
    struct Case {
        int32_t kind, owner;
        bool removed;
    } cases[] = {
        {FloorKinds::kBarrierLayer, 9999, true},
        {FloorKinds::kBarrierLayer, -7, true},
        {FloorKinds::kLightRing, 12345, false}, // keeps its scale and cycles
    };
    for (const Case& c : cases) {
        pool->ResetPool();
        Add(FloorKinds::kFloorElevator, 0.0f, -600.0f, 0.0f, 9999);
        // Added straight through AddEntry with the chosen owner, angle 64 and param 9999, not
        // through Add, which always passes owner -2.
        const int32_t j = pool->AddEntry(c.kind, cameraX, cameraY, 64.0f, objectSerial, c.owner, 9999);
        pool->Update();
        EXPECT_EQ(pool->e.kind[j] == kRemovedEntryKind, c.removed) << c.kind << " owner " << c.owner;
    }
}

} // namespace
} // namespace FloorKindsTest_file
} // namespace floor_test

