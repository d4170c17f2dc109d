/*
 * Drives stage 0's script: clouds on the first scene frame, then one roaming enemy that keeps
 * coming back near the camera. RoamingEnemy arms spawnTimer once the scene is past frame 200 and
 * the EnemyH pool holds no enemy of kind 0. The timer advances only while playerDockState is 2.
 * Once it passes 400, the enemy is added at a random offset on each axis and the timer goes back
 * to 0.
 */
#include "Stage0.h"

#include "StagePartners.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"

namespace {

constexpr int32_t kRoamingKind = 0;
constexpr int32_t kRoamingOwner = 99999;

// An offset at least 200 px from the camera: [-399, -201] or [200, 400].
float RoamingOffset() {
    const int32_t r = GameRand();
    // A draw of 50 gives d = 150 and an offset of 350; a draw of 300 gives d = -100 and an offset
    // of -300.
    const int32_t d = 200 - r % 400;
    return static_cast<float>(d >= 0 ? d + 200 : d - 200);
}

} // namespace

Stage0::Stage0(int32_t mode) {
    Construct(mode);
}

void Stage0::DigestFields(StateSink& s) const {
    StageGrid<100>::DigestFields(s);
}

void Stage0::OnScript() {
    if (sceneFrame == 0) {
        StartClouds();
    }
    RoamingEnemy();
}

void Stage0::RoamingEnemy() {
    StagePartners& parts = StagePartners::Get();
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0);
    if (sceneFrame > 200 && spawnTimer == 0 && pool != nullptr &&
        parts.CountEnemyHKind(pool, kRoamingKind) == 0) {
        spawnTimer = 1;
    }
    if (spawnTimer == 0) {
        return;
    }
    if (playerDockState == 2) {
        ++spawnTimer;
    }
    if (spawnTimer > 400) {
        const float dx = RoamingOffset();
        const float dy = RoamingOffset();
        // The serial is consumed even when the pool is missing, so the running serial advances
        // either way.
        const int32_t serial = objectSerial++;
        if (pool != nullptr) {
            parts.AddEnemyH(pool, kRoamingKind, cameraX + dx, cameraY + dy, 0.0f, serial, kRoamingOwner);
        }
        ++timedSpawnCount;
        spawnTimer = 0;
    }
}
