// The key word and free-flight steering.
#include <cmath>

#include "KeyGetFixture.h"
#include "platform/Input.h"

namespace KeyGetSteeringTest_file {

namespace kc = platform::kc;

namespace {

using KeyGetSteering = KeyGetFixture;

// Each row presses at most one key and one pad button on controller 1 and expects the whole key
// word; the last rows show a key and a button on the same bit giving that bit once, and bits with
// no named KeyBit.
TEST_F(KeyGetSteering, KeyWordCombinesKeyboardAndPadButtons) {
    MakeRun();
    h.Input().PlugController(1);
    const struct {
        int key;    // -1 none
        int button; // -1 none
        uint32_t bits;
    } cases[] = {
        {kc::Up, -1, KeyBit::Up},
        {kc::Down, -1, KeyBit::Down},
        {kc::Right, -1, KeyBit::Right},
        {kc::Left, -1, KeyBit::Left},
        {kc::X, -1, KeyBit::LockOnMode},
        {kc::C, -1, KeyBit::MainWeapon},
        {kc::V, -1, KeyBit::SubWeapon},
        {kc::Z, -1, KeyBit::LockOnCancel},
        {-1, 0, KeyBit::LockOnMode},
        {-1, 1, KeyBit::MainWeapon},
        {-1, 3, KeyBit::LockOnCancel},
        {kc::C, 1, KeyBit::MainWeapon},
        {kc::A, -1, 0x100},
        {-1, 9, 0x2000}, // pad PAUSE: bit 4 + 9
    };
    for (const auto& c : cases) {
        // Everything is released first so that a key or button from the previous row cannot leak
        // into this row's word.
        h.Input().ReleaseAll();
        if (c.key >= 0) {
            h.SetKey(c.key, true);
        }
        if (c.button >= 0) {
            h.Input().SetControllerButton(1, c.button, true);
        }
        // Update is called directly rather than through Hold, so no key is pressed here beyond
        // what the row set.
        Recorder()->Update();
        EXPECT_EQ(keyBits, c.bits) << c.key << "/" << c.button;
    }
}

// The stick's x of 500 reads as 0.5, and the Right key adds 1, so xLog holds 1.5; the stick fully
// up (-1000) also sets the Up bit in the logged word.
TEST_F(KeyGetSteering, RecordsTheKeyWordAndAnalogValuesAtTheSceneFrame) {
    KeyGet* k = MakeRun();
    h.Input().PlugController(1);
    h.Input().SetControllerAxes(1, 500, -1000);
    h.SetKey(kc::Right, true);
    sceneFrame = 77;
    k->Update();
    EXPECT_EQ(k->frameIndex, 77);
    EXPECT_EQ(k->keyLog[77], KeyBit::Right | KeyBit::Up);
    EXPECT_FLOAT_EQ(k->xLog[77], 1.5f);
    EXPECT_FLOAT_EQ(k->yLog[77], -1.0f);
    sceneFrame = 70000; // past the logs: every later frame shares the last index
    k->Update();
    // A scene frame past the end of the logs is clamped, so frame 70000 writes to kLastFrameIndex.
    EXPECT_EQ(k->frameIndex, KeyGet::kLastFrameIndex);
    EXPECT_EQ(k->keyLog[KeyGet::kLastFrameIndex], KeyBit::Right | KeyBit::Up);
}

// Each level sets acceleration, turn rate and top speed in the fields speed, hp and maxHp, and
// keeps the level in serial; level -1 gets the level 4 values and stores 4.
TEST_F(KeyGetSteering, SpeedLevelTable) {
    KeyGet* k = MakeRun();
    const struct {
        int32_t level;
        float accel, turn, top;
        int32_t stored;
    } cases[] = {{0, 0.25f, 0.02f, 8.0f, 0},   {1, 0.3f, 0.0225f, 9.5f, 1}, {2, 0.35f, 0.025f, 11.0f, 2},
                 {3, 0.4f, 0.0275f, 12.0f, 3}, {4, 0.5f, 0.03f, 13.0f, 4},  {-1, 0.5f, 0.03f, 13.0f, 4}};
    for (const auto& c : cases) {
        k->SetSpeedLevel(c.level);
        EXPECT_EQ(k->speed, c.accel) << c.level;
        EXPECT_EQ(k->hp, c.turn) << c.level;
        EXPECT_EQ(k->maxHp, c.top) << c.level;
        EXPECT_EQ(k->serial, c.stored) << c.level;
    }
}

// Up is held for 60 frames, enough for every level: level 0 needs 8 / 0.25 = 32 frames, and -1
// (level 4) needs 13 / 0.5 = 26.
TEST_F(KeyGetSteering, UpHeldReachesEachLevelsTopSpeedExactly) {
    const struct {
        int32_t level;
        float top;
    } cases[] = {{0, 8.0f}, {1, 9.5f}, {2, 11.0f}, {3, 12.0f}, {-1, 13.0f}};
    for (const auto& c : cases) {
        // Reset clears the previous row's speed and state before a new run is made at this row's
        // level.
        Reset();
        MakeRun(KeyGet::kModeRecord, c.level);
        float last = -1.0f;
        for (int f = 0; f < 60; ++f) {
            Hold({kc::Up});
            ASSERT_GE(forwardSpeed, last) << "never slows while up is held";
            ASSERT_LE(forwardSpeed, c.top);
            last = forwardSpeed;
        }
        EXPECT_EQ(forwardSpeed, c.top) << "level " << c.level;
        EXPECT_EQ(Recorder()->subState, 38);
    }
}

// All steps are binary fractions, so exact equality holds: 32 frames of 0.25 reach 8, a 33rd stays
// at 8, and coasting loses 0.03125 a frame, reaching 0 after 256 frames and staying there.
TEST_F(KeyGetSteering, LevelZeroAcceleratesAndCoastsInExactSteps) {
    MakeRun();
    for (int f = 1; f <= 32; ++f) {
        Hold({kc::Up});
        ASSERT_EQ(forwardSpeed, 0.25f * f) << "frame " << f;
    }
    Hold({kc::Up});
    EXPECT_EQ(forwardSpeed, 8.0f);
    for (int f = 1; f <= 256; ++f) {
        Hold({});
        ASSERT_EQ(forwardSpeed, 8.0f - 0.03125f * f) << "coasting frame " << f;
    }
    Hold({});
    EXPECT_EQ(forwardSpeed, 0.0f);
    EXPECT_EQ(Recorder()->subState, 38) << "keeps its last value while nothing is held";
}

// One row per case of the steering rules: start speeds, keys, frames, expected result.
TEST_F(KeyGetSteering, SteeringCases) {
    // The start values are written straight into the flight state before the keys are held for the
    // given number of frames.
    const struct {
        const char* name;
        int32_t level;
        int32_t carrier;
        float forward, side, angle;
        std::initializer_list<int> keys;
        int frames;
        float expForward, expSide, expAngle;
        int32_t expSubState;
    } cases[] = {
        {"turn left at rest, level 0", 0, -1, 0, 0, 1.0f, {kc::Left}, 1, 0, 0, 1.02f, 37},
        {"turn left at rest, level 1", 1, -1, 0, 0, 1.0f, {kc::Left}, 1, 0, 0, 1.0225f, 37},
        {"turn left at rest, level 2", 2, -1, 0, 0, 1.0f, {kc::Left}, 1, 0, 0, 1.025f, 37},
        {"turn left at rest, level 3", 3, -1, 0, 0, 1.0f, {kc::Left}, 1, 0, 0, 1.0275f, 37},
        {"turn left at rest, level 4", 4, -1, 0, 0, 1.0f, {kc::Left}, 1, 0, 0, 1.03f, 37},
        {"turn left at speed 8: 0.02 - 0.008",
         0,
         -1,
         8.0f,
         0,
         1.0f,
         {kc::Left},
         1,
         8.0f - 0.03125f,
         0,
         1.012f,
         37},
        {"turn right at rest", 0, -1, 0, 0, 1.0f, {kc::Right}, 1, 0, 0, 0.98f, 39},
        {"left across a full turn wraps to 0", 0, -1, 0, 0, 6.27f, {kc::Left}, 1, 0, 0, 0.0f, 37},
        {"right below 0 wraps to a full turn", 0, -1, 0, 0, 0.01f, {kc::Right}, 1, 0, 0, 6.283185f, 39},
        {"lock-on at 8 brakes by 0.125", 0, -1, 8.0f, 0, 0, {kc::Up, kc::X}, 1, 7.875f, 0, 0, 38},
        {"lock-on brakes down to half speed", 0, -1, 8.0f, 0, 0, {kc::Up, kc::X}, 40, 4.0f, 0, 0, 38},
        {"up and down at 0.3 stop the ship", 0, -1, 0.3f, 0, 0, {kc::Up, kc::Down}, 1, 0, 0, 0, 8},
        {"up and down brake by twice the acceleration",
         0,
         -1,
         6.0f,
         0,
         0,
         {kc::Up, kc::Down},
         1,
         5.5f,
         0,
         0,
         8},
        {"down reverses to half top speed", 0, -1, 0, 0, 0, {kc::Down}, 40, -4.0f, 0, 0, 40},
        {"strafe left with lock-on", 0, -1, 0, 0, 0, {kc::Left, kc::X}, 1, 0, -0.25f, 0, 37},
        {"strafe stops at half top speed", 0, -1, 0, 0, 0, {kc::Right, kc::X}, 40, 0, 4.0f, 0, 39},
        // eased by half the acceleration, then coasting (past the zero limit) takes 1/8 more
        {"side speed eases to 0 with no side key", 0, -1, 0, 3.0f, 0, {}, 1, 0, 2.84375f, 0, 2},
        {"left and right settle the side speed",
         0,
         -1,
         0,
         3.0f,
         0,
         {kc::Left, kc::Right, kc::X},
         1,
         0,
         2.8f,
         0,
         39},
        // 10 - 0.5 is still past the top: up adds nothing and the coast takes 1/8
        {"speed over the top loses 0.5 first", 0, -1, 10.0f, 0, 0, {kc::Up}, 1, 9.46875f, 0, 0, 38},
        {"carrier: up adds 0.2", 0, 1, 0, 0, 0, {kc::Up}, 1, 0.2f, 0, 0, 38},
        {"carrier: turn 0.016", 0, 1, 0, 0, 1.0f, {kc::Left}, 1, 0, 0, 1.016f, 37},
        {"carrier: lock-on braking keeps 0.125", 0, 1, 8.0f, 0, 0, {kc::Up, kc::X}, 1, 7.875f, 0, 0, 38},
    };
    for (const auto& c : cases) {
        Reset();
        MakeRun(KeyGet::kModeRecord, c.level);
        // -1 leaves the ship unlinked; 1 selects the carrier steps (0.2 acceleration, 0.016 turn).
        Ship()->carrierLinked = c.carrier;
        // subState starts at 2, so a row expecting 2 shows that the frame wrote nothing to it.
        Recorder()->subState = 2;
        forwardSpeed = c.forward;
        sideSpeed = c.side;
        viewAngle = c.angle;
        for (int f = 0; f < c.frames; ++f) {
            // Worked row: at speed 8 the left turn is 0.02 - 0.001 * 8 = 0.012, and with up not
            // held the speed coasts by 0.03125 to 7.96875. Wrapping does not carry the remainder:
            // 6.27 + 0.02 gives 0, and 0.01 - 0.02 gives a full turn.
            Hold(c.keys);
        }
        // A tolerance is used because sums such as 1.0f + 0.0225f are not exact in float.
        EXPECT_NEAR(forwardSpeed, c.expForward, 1e-6) << c.name;
        EXPECT_NEAR(sideSpeed, c.expSide, 1e-6) << c.name;
        EXPECT_NEAR(viewAngle, c.expAngle, 1e-6) << c.name;
        EXPECT_EQ(Recorder()->subState, c.expSubState) << c.name;
    }
}

// Half the stick's travel halves the top speed (8 to 4) and the turn rate (0.02 to 0.01), and the
// turn still loses 0.001 per unit of speed: 0.01 - 0.004.
TEST_F(KeyGetSteering, AStickScalesStepsAndLimits) {
    MakeRun();
    h.Input().PlugController(1);
    h.Input().SetControllerAxes(1, 0, -500); // half up: analogY -0.5
    for (int f = 0; f < 100; ++f) {
        Recorder()->Update();
    }
    EXPECT_EQ(forwardSpeed, 4.0f) << "half the top speed";
    h.Input().SetControllerAxes(1, -500, 0); // half left: turn at half rate, coast to 0
    const float before = viewAngle;
    Recorder()->Update();
    EXPECT_NEAR(viewAngle - before, 0.01f - 4.0f / 1000.0f, 1e-6);
}

// In garage mode the Left key still yields analogX -1 and the key word is built, but speeds and
// angle keep the values set before the frame.
TEST_F(KeyGetSteering, GarageModeMakesTheKeyWordButFliesNothing) {
    MakeRun(KeyGet::kModeGarage);
    forwardSpeed = 3.0f;
    viewAngle = 1.0f;
    Hold({kc::Up, kc::Left, kc::C});
    EXPECT_EQ(keyBits, KeyBit::Up | KeyBit::Left | KeyBit::MainWeapon);
    EXPECT_EQ(analogX, -1.0f);
    EXPECT_EQ(forwardSpeed, 3.0f);
    EXPECT_EQ(viewAngle, 1.0f);
    EXPECT_EQ(sideSpeed, 0.0f);
}

// Each row moves the dock state, phase, ship state or ship kind and stage away from free flight;
// holding Up and Left must then leave the speed at 0 and the angle at 1.
TEST_F(KeyGetSteering, NoSteeringOutsideFreeFlight) {
    const struct {
        int32_t dockState, phase, shipState, shipKind, stage;
    } cases[] = {
        {81, 2, 2, 2, 0},    // launched, not yet free
        {2, 8, 2, 2, 0},     // menu phase
        {2, 9, 2, 2, 0},     // player down
        {2, 110, 2, 2, 0},   // final-stage sections
        {2, 2, 45, 2, 0},    // ship destroyed
        {2, 2, 46, 2, 0},    // ship blinking
        {2, 104, 2, 222, 13} // the ending form on the final stage
    };
    for (const auto& c : cases) {
        Reset();
        MakeRun();
        playerDockState = c.dockState;
        gamePhase = c.phase;
        stageId = c.stage;
        Ship()->state = c.shipState;
        Ship()->kind = c.shipKind;
        viewAngle = 1.0f;
        Hold({kc::Up, kc::Left});
        EXPECT_EQ(forwardSpeed, 0.0f) << c.dockState << "/" << c.phase << "/" << c.shipState;
        EXPECT_EQ(viewAngle, 1.0f) << c.dockState << "/" << c.phase << "/" << c.shipState;
    }
}

// Codes 80, 81, 82, 85 and 86 set their priorities; 2 and 99 leave the starting 0.67. After each
// frame the request reads 2 again.
TEST_F(KeyGetSteering, ShipPriorityRequestsAreAppliedAndCleared) {
    MakeRun();
    const struct {
        int32_t code;
        float priority;
    } cases[] = {{80, 0.52f}, {81, 0.67f}, {82, 0.785f}, {85, 0.56f}, {86, 0.67f}, {2, 0.67f}, {99, 0.67f}};
    SetTaskPriority(Ship(), 0.67f);
    for (const auto& c : cases) {
        Ship()->priorityRequest = c.code;
        Hold({});
        EXPECT_EQ(Ship()->priority, c.priority) << c.code;
        EXPECT_EQ(Ship()->priorityRequest, 2) << c.code;
        // The priority is put back to 0.67 so each row starts from the same value.
        SetTaskPriority(Ship(), 0.67f);
    }
}

} // namespace

} // namespace KeyGetSteeringTest_file
