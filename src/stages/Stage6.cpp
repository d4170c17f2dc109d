/*
 * Runs stage 6. It places ground objects on cells 55 and 4 at construction and starts the clouds
 * on frame 0. Each AfterClouds roll may add a haze entry placed around the camera.
 */
#include "Stage6.h"

#include "StagePartners.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect4.h"

Stage6::Stage6(int32_t mode) {
    Construct(mode);
}

void Stage6::ConstructTail() {
    PlaceMapObjects(kLayerTiles);
}

void Stage6::PlaceMapObject(int32_t row, int32_t col, int32_t value) {
    if (value != 55 && value != 4) {
        return;
    }
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyL, 0);
    if (pool == nullptr) {
        return;
    }
    StagePartners::Get().AddEnemyL(pool, kGroundObjectKind, static_cast<float>(col * 32 + 16),
                                   static_cast<float>(row * 32 + 16), 0.0f, objectSerial++, 0, 9999);
}

void Stage6::AfterClouds() {
    // Every frame in every state; the closer the targets, the more often.
    const int32_t n = GameRand();
    const int32_t d = targetsNeeded - targetsDestroyed + 3;
    if (d == 0) {
        return; // three kills past the goal: the roll has nothing to divide by
    }
    auto* haze = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0));
    // A hit needs the roll's remainder by d to be 2. With 20 needed, d is 13 at 10 down and 3 at
    // 20 down, so hits come more often near the goal.
    if (n % d != 2 || haze == nullptr) {
        return;
    }
    // y is drawn before x, and these two rolls happen only on a hit.
    const int32_t ry = GameRand();
    const float y = cameraY - 600.0f + static_cast<float>(ry % 1200);
    const int32_t rx = GameRand();
    const float x = cameraX - 600.0f + static_cast<float>(rx % 1200);
    haze->AddEntry(kHazeType, x, y, 1.0f, -1.0f, -1);
}

void Stage6::OnScript() {
    if (sceneFrame == 0) {
        StartClouds();
    }
}

int32_t Stage6::TileFor(int32_t value, int32_t& underlay) const {
    underlay = -1;
    return value == kHole ? -1 : value;
}
