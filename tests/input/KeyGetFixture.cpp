/*
 * Drives the key recorder one update at a time on a headless harness. SetUp starts the harness and
 * calls Reset, which empties the task list and puts the globals back to free flight in stage 0.
 * MakeRun then creates a Player and a KeyGet with a zeroed loadout, apart from the mobility level.
 * Hold releases every key, presses the listed ones and updates the recorder found by its group.
 * CameraMover moves the camera by forwardSpeed and sideSpeed along viewAngle.
 */
#include "KeyGetFixture.h"

#include <cmath>

void CameraMover::Update() {
    // At angle 0 the forward speed lowers cameraY and the side speed raises cameraX; the sin and
    // cos terms turn both with the heading.
    cameraX += forwardSpeed * std::sin(viewAngle) + sideSpeed * std::cos(viewAngle);
    cameraY += -forwardSpeed * std::cos(viewAngle) + sideSpeed * std::sin(viewAngle);
    ++sceneFrame;
}

void KeyGetFixture::SetUp() {
    ASSERT_TRUE(h.Start());
    Reset();
}

void KeyGetFixture::Reset() {
    h.Input().ReleaseAll();
    h.System().ClearMessages();
    // DeleteTask on the head until the list is empty, so no task from SetUp or an earlier case
    // survives into the next.
    while (taskListHead != nullptr) {
        DeleteTask(taskListHead);
    }
    CompactTaskArena();
    ResetKeyMap();
    titlePhase = -1;
    stageId = 0;
    gamePhase = 2;
    sceneFrame = 0;
    playerDockState = 2;
    playerHitState = 2;
    cameraX = cameraY = 0.0f;
    viewAngle = forwardSpeed = sideSpeed = 0.0f;
    keyBits = 0;
    analogX = analogY = 0.0f;
}

KeyGet* KeyGetFixture::MakeRun(int32_t mode, int32_t level) {
    int32_t loadout[20] = {};
    loadout[Player::kMobilityCode] = level;
    EXPECT_NE(CreateTask<Player>(0.67f, 2, loadout), nullptr);
    KeyGet* k = CreateTask<KeyGet>(KeyGet::kPriority, loadout, mode, 3, 100, 0);
    EXPECT_NE(k, nullptr);
    return k;
}

void KeyGetFixture::Hold(std::initializer_list<int> keys) {
    h.Input().ReleaseAll();
    for (int key : keys) {
        h.SetKey(key, true);
    }
    Recorder()->Update();
}
