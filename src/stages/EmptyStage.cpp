/*
 * The constructor resets the shared phase, frame and camera globals and asks the KeyGet task to
 * place the ship for a stage start; each Update then moves the camera by the two speeds along
 * viewAngle and wraps it into the world.
 */
#include "EmptyStage.h"

#include <cmath>

#include "core/KeyGet.h"
#include "core/TaskArena.h"
#include "core/globals.h"

EmptyStage::EmptyStage(int32_t stage) {
    kind = stage;
    gamePhase = 2;
    sceneFrame = 0;
    cameraX = 0.0f;
    cameraY = 0.0f;
    viewAngle = 0.0f;
    playerDockState = 80; // docked in the mother ship: the launch run follows
    // Without a KeyGet task, the ship is not placed.
    if (auto* keys = static_cast<KeyGet*>(FindTaskByGroup(TaskGroup::KeyGet, 0))) {
        keys->PlaceShip(KeyGet::kPlaceStageStart, stage);
    }
}

void EmptyStage::Update() {
    // Dock state 81 becomes 2, the step that hands the launched ship free flight.
    if (playerDockState == 81) {
        playerDockState = 2;
    }
    // At heading 0 a forward speed of 1 changes only y, by -1; the side speed then moves along +x.
    cameraX += forwardSpeed * std::sin(viewAngle) + sideSpeed * std::cos(viewAngle);
    cameraY += -forwardSpeed * std::cos(viewAngle) + sideSpeed * std::sin(viewAngle);
    if (worldWidth > 0.0f) {
        // Adding one width before fmod keeps the result in [0, W) for positions no more than one
        // width below zero.
        cameraX = std::fmod(cameraX + worldWidth, worldWidth);
    }
    if (worldHeight > 0.0f) {
        cameraY = std::fmod(cameraY + worldHeight, worldHeight);
    }
    ++sceneFrame;
}

// Every point reads as tile 0.
int32_t EmptyStage::TileAt(float x, float y) {
    (void)x;
    (void)y;
    return 0;
}

void EmptyStage::DigestFields(StateSink& s) const {
    StageBase::DigestFields(s); // no fields of its own
}
