/*
 * Gives stage 1 an animated water underlay, a field of decorations ahead of the start, and three
 * kinds of scripted spawn. OnFrameStart steps animCounter and picks animTile, and TileFor returns
 * animTile as the underlay of the water codes. OnScript adds a single fighter on a fixed period
 * and a large enemy on a longer one. RoamingWave uses spawnTimer the same way stage 0 does, but it
 * adds five enemies at a time.
 */
#include "Stage1.h"

#include <cmath>

#include "StagePartners.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"

namespace {

constexpr int32_t kDecorationKind = 992, kDecorations = 30;
constexpr int32_t kSingleKind = 1, kWaveKind = 7, kLargeKind = 77;
constexpr int32_t kSingleOwner = 99999, kWaveOwner = 77777;
constexpr int32_t kAnimTiles[4] = {3, 4, 11, 12};

} // namespace

Stage1::Stage1(int32_t mode) {
    animCounter = 0;
    animTile = 0;
    Construct(mode);
}

void Stage1::DigestFields(StateSink& s) const {
    StageGrid<150>::DigestFields(s);
    s.Add("animCounter", animCounter);
    s.Add("animTile", animTile);
}

void Stage1::PlaceStartObjects() {
    if (kind != kModePlay && kind != kModeReplay) {
        return;
    }
    // The start heading, rather than the current view angle, fixes the point ahead of the ship.
    const double h = Params().startAngle;
    // 500 px toward screen-up from the camera.
    const double px = cameraX - 500.0 * std::sin(h), py = cameraY - 500.0 * std::cos(h);
    for (int i = 0; i < kDecorations; ++i) {
        const int32_t ra = GameRand();
        // For a draw in 0..39, the angle spans viewAngle - 0.15 to viewAngle + 0.24.
        const float angle = static_cast<float>(viewAngle - 0.35 + (ra % 40) / 100.0 + 0.2);
        const int32_t ry = GameRand();
        const float y = static_cast<float>(py - 200.0 + ry % 400);
        const int32_t rx = GameRand();
        const float x = static_cast<float>(px - 300.0 + rx % 600);
        // Each decoration lands in a 600 by 400 box centred on the point ahead.
        StagePartners::Get().CreateSingleShot(0.45f, kDecorationKind, x, y, angle, 0.0f, 0, 0.0f);
    }
}

void Stage1::OnFrameStart() {
    ++animCounter;
    // Counts 1..11 give tile 3 and 12..23 give tile 4. At 48 the step is 4, so tile 12 is kept. At
    // 49 the counter resets, so tile 12 lasts from 36 through 49.
    const int32_t step = animCounter / 12;
    if (step < 4) {
        animTile = kAnimTiles[step];
    }
    if (animCounter > 48) {
        animCounter = 0;
    }
}

int32_t Stage1::TileFor(int32_t value, int32_t& underlay) const {
    // The water cells are drawn over the moving underlay.
    underlay = (value >= 18 && value <= 23) || (value >= 26 && value <= 31) ? animTile : -1;
    return value;
}

void Stage1::OnScript() {
    StagePartners& parts = StagePartners::Get();
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0);
    // Fires on frames 500, 1500, 2500 and so on, and only while fewer than three single fighters
    // exist.
    if (sceneFrame > 300 && sceneFrame % 1000 == 500 && pool != nullptr &&
        parts.CountEnemyHKind(pool, kSingleKind) < 3) {
        const int32_t serial = objectSerial++;
        parts.AddEnemyH(pool, kSingleKind, cameraX, cameraY - 100.0f, 0.0f, serial, kSingleOwner);
    }
    RoamingWave();
    // Fires on frames 800, 3800, 6800 and so on.
    if (sceneFrame > 300 && sceneFrame % 3000 == 800) {
        // The serial is taken only by an object that was made.
        if (parts.CreateEnemyM(0.662f, kLargeKind, cameraX, cameraY, 0.0f, objectSerial, 0, 0.0f, 0)) {
            ++objectSerial;
        }
    }
}

void Stage1::RoamingWave() {
    StagePartners& parts = StagePartners::Get();
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0);
    // The wave is armed only after frame 500 and only when no wave enemy is left. The timer then
    // needs 500 counted frames.
    if (sceneFrame > 500 && spawnTimer == 0 && pool != nullptr &&
        parts.CountEnemyHKind(pool, kWaveKind) == 0) {
        spawnTimer = 1;
    }
    if (spawnTimer == 0) {
        return;
    }
    if (playerDockState == 2) {
        ++spawnTimer;
    }
    if (spawnTimer > 500) {
        for (int i = 0; i < 5; ++i) {
            const int32_t ry = GameRand();
            // Each enemy lands in a 600 by 768 box around the camera, reaching further up than
            // down.
            const float y = cameraY - 480.0f + static_cast<float>(ry % 768);
            const int32_t rx = GameRand();
            const float x = cameraX - 300.0f + static_cast<float>(rx % 600);
            const int32_t serial = objectSerial++;
            if (pool != nullptr) {
                parts.AddEnemyH(pool, kWaveKind, x, y, 0.0f, serial, kWaveOwner);
            }
        }
        ++timedSpawnCount;
        spawnTimer = 0;
    }
}
