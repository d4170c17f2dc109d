// Hulls that drive about the map with a turret riding on them (500 with turret 203, 502/503,
// 504/505, 506/507) and the rotating gun platform (508). A hull takes the hits; its turret aims and
// fires, shows its wreck once the hull is down to half its hit points and goes with the hull.
#include <cmath>
#include <new>

#include "enemies/pool/EnemyAim.h"
#include "enemies/l/EnemyL.h"
#include "enemies/l/EnemyLKinds.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "effects/Efect1.h"
#include "effects/Efect2.h"
#include "effects/Explosion.h"

namespace EnemyLKinds {

namespace {

// Kinds handled here. Each turret kind is its hull's kind plus one, except the vessel (500), whose
// turret is kind 203. Kind 501 has no code of its own and only pads the row table.
constexpr int32_t kVessel = 500, kGunHull = 502, kGunTurret = 503, kTankHull = 504, kTankTurret = 505,
                  kRiverHull = 506, kRiverTurret = 507, kPlatform = 508;
// Turret subState values. Turret rows start at 2, and Turret switches a turret to -1 once its hull
// falls to half its hit points; nothing in this file sets it back.
constexpr int32_t kIntact = 2, kWrecked = -1;

// Set-up values for one kind, read by SetUpPlatforms through RowOf. Hull rows carry the hit box
// and lock count. Turret rows have half 0 and lockCount 0, and score and item -1, so the pool's
// defaults stay.
struct PlatformRow {
    int32_t hitLayer, lockCount;
    float hp, half, scale;
    int32_t state, subState;
    float speed;
    int32_t firePattern;
    float left, top, right, bottom;
    int32_t score, item; // -1: the pool's default stays
    int32_t colour;      // 0: white; else 155, 121, 70
};

// Indexes the table by k - 500, so it serves only kinds 500 to 508. The zero row holds 501's slot
// so that, for example, kind 506 lands on index 6: the river hull with 32 hit points, half-size 16
// and scale 1.25.
const PlatformRow& RowOf(int32_t k) {
    static constexpr PlatformRow kRows[] = {
        {75, 2, 64.0f, 16.0f, 1.0f, 5, -1, 1.5f, 10, 256, 192, 288, 256, 500, 500, 0}, // 500
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0},                            // 501 (none)
        {75, 2, 64.0f, 16.0f, 0.65f, 5, -1, 1.5f, 10, 0, 64, 48, 112, 500, 100, 1},    // 502
        {75, 0, 32.0f, 0.0f, 0.65f, 63, 2, 1.0f, 3, 192, 64, 224, 128, -1, -1, 1},     // 503
        {75, 2, 64.0f, 16.0f, 0.7f, 5, -1, 1.75f, 10, 0, 64, 48, 112, -1, -1, 0},      // 504
        {75, 0, 32.0f, 0.0f, 0.7f, 63, 2, 1.0f, 3, 448, 64, 480, 128, -1, -1, 0},      // 505
        {76, 1, 32.0f, 16.0f, 1.25f, 5, -1, 1.5f, 10, 0, 128, 48, 176, 500, 100, 0},   // 506
        {76, 0, 32.0f, 0.0f, 1.25f, 63, 2, 1.0f, 3, 192, 128, 224, 192, -1, -1, 0},    // 507
        {75, 3, 96.0f, 40.0f, 0.8f, 2, 2, 0.0f, 17, 0, 0, 128, 128, 1500, 1500, 0},    // 508
    };
    return kRows[k - kVessel];
}

// Only these four kinds are placed on terrain and spawn a turret. 203, 503, 505, 507 and 508 skip
// both in SetUpPlatforms.
bool IsHull(int32_t k) {
    return k == kVessel || k == kGunHull || k == kTankHull || k == kRiverHull;
}

// Called only for hulls: 500 gives 203, and 502, 504 and 506 give 503, 505 and 507.
int32_t TurretOf(int32_t k) {
    return k == kVessel ? 203 : k + 1;
}

// The hull's spot: the caller's first, then random spots (x, then y) until one is on drivable
// ground outside stage 0 and, for 502-506, clear of other entries and 512 px from the ship; after
// kSpotTries redraws the last spot is kept.
void PlaceHull(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    const int32_t k = e.kind[i];
    const EntryIndex me(i);
    const int32_t w = static_cast<int32_t>(worldWidth);
    const int32_t h = static_cast<int32_t>(worldHeight);
    // The caller's spot is tested before any redraw, so a spot that already passes is kept and no
    // random number is drawn.
    for (int32_t n = 0;; ++n) {
        // Stage 0 skips the terrain test altogether. On other stages a probe result of -1 rejects
        // the spot.
        bool ok = stageId == 0 || EnemyL::ProbeTerrain(e.worldX[i], e.worldY[i], e.angle[i], 0.0f, k) != -1;
        // The vessel needs only drivable ground. The other hulls also need IsPlaceFree not to
        // report -1 at radius 32, and must be at least 512 px from the camera.
        if (ok && k != kVessel) {
            ok = pool.IsPlaceFree(me, e.worldX[i], e.worldY[i], 0.0f, 32.0f) != -1 &&
                 pool.DistanceToCamera(me) >= 512.0f;
        }
        // A zero or negative world size also ends the search, before the modulo below could divide
        // by zero.
        if (ok || n >= kSpotTries || w <= 0 || h <= 0) {
            return;
        }
        const int32_t rx = GameRand();
        // Example: with rx % w = 100, a river hull lands at x 116 and any other hull at x 84. The
        // y draw gets 16 added for every hull.
        e.worldX[i] = static_cast<float>(rx % w) + (k == kRiverHull ? 16.0f : -16.0f);
        const int32_t ry = GameRand();
        e.worldY[i] = static_cast<float>(ry % h) + 16.0f;
    }
}

// True when the terrain probe at distance `probe` gives -1 (outside stage 0), or when IsPlaceFree
// reports -1 for radius `place`. GunHull uses it to brake and steer before WayOnFree stops the
// hull outright.
bool Blocked(EnemyL& pool, int32_t i, float probe, float place) {
    auto& e = pool.e;
    const int32_t k = e.kind[i];
    if (stageId != 0 && EnemyL::ProbeTerrain(e.worldX[i], e.worldY[i], e.angle[i], probe, k) == -1) {
        return true;
    }
    return pool.IsPlaceFree(EntryIndex(i), e.worldX[i], e.worldY[i], e.angle[i], place) == -1;
}

// The way on: terrain within 64 px and no entry within 32 px.
bool WayOnFree(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    const int32_t k = e.kind[i];
    // Both tests here need exactly 1, so a result of 0 stops the hull here while Blocked lets it
    // through.
    if (stageId != 0 && EnemyL::ProbeTerrain(e.worldX[i], e.worldY[i], e.angle[i], 64.0f, k) != 1) {
        return false;
    }
    return pool.IsPlaceFree(EntryIndex(i), e.worldX[i], e.worldY[i], e.angle[i], 32.0f) == 1;
}

// Inside a 0.1-wide window around targetAngle it sets state 2, the only state in which Vessel and
// GunHull move. Otherwise it steps toward the target. Angles are compared as plain numbers with no
// wrap, so from 0.1 to a target of 6.2 it turns through every value in between. Steps of 0.01 or
// 0.015 always land inside the window.
void Turn(Table& e, int32_t i, float step) {
    if (e.targetAngle[i] - 0.05f < e.angle[i] && e.angle[i] < e.targetAngle[i] + 0.05f) {
        e.state[i] = 2;
    } else if (e.angle[i] > e.targetAngle[i]) {
        e.angle[i] -= step;
    } else {
        e.angle[i] += step;
    }
}

// Two effect entries at 16 px from the hull, at its heading plus and minus `corner`.
void Trail(EnemyL& pool, int32_t i, int32_t type, float corner, float turn) {
    auto& e = pool.e;
    // A hull off screen beyond a 48 px margin returns before drawing any random number.
    if (pool.IsOnScreen(EntryIndex(i), 48.0f) != 1) {
        return;
    }
    const int32_t roll = GameRand();
    auto* fx = static_cast<Efect1*>(FindTaskByGroup(TaskGroup::Efect1, 0));
    // About one frame in six leaves a pair of puffs.
    if (roll % 6 != 3 || fx == nullptr) {
        return;
    }
    // Heading 0 points up, so the nose is the heading minus a quarter turn. A corner of 2.356 (the
    // vessel's) puts the puffs behind either side; 0.785 (the gun hulls') puts them ahead of
    // either side.
    const float nose = e.angle[i] - kHalfPi;
    fx->AddEntry(type, e.worldX[i] + std::cos(nose + corner) * 16.0f,
                 e.worldY[i] + std::sin(nose + corner) * 16.0f, 1.0f, e.angle[i] + turn, 1.0f, -1, 0);
    fx->AddEntry(type, e.worldX[i] + std::cos(nose - corner) * 16.0f,
                 e.worldY[i] + std::sin(nose - corner) * 16.0f, 1.0f, e.angle[i] - turn, 1.0f, -1, 0);
}

// Returns amount on an even draw and -amount on an odd one.
float TurnAway(float amount) {
    const int32_t sign = GameRand();
    return sign % 2 == 0 ? amount : -amount;
}

// Animates the vessel and turns it toward targetAngle. It crawls at a quarter of its speed near
// obstacles and picks a random heading whenever cycle passes 2000.
void Vessel(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    e.animTick[i] += 1;
    if (e.animTick[i] > 10) {
        e.animTick[i] = 0;
        e.frame[i] = e.frame[i] >= 3 ? 0 : e.frame[i] + 1;
        // Four 32 px frames from x 256, one step every 11 calls; frame 2 shows 320 to 352.
        e.srcLeft[i] = 256.0f + 32.0f * static_cast<float>(e.frame[i]);
        e.srcRight[i] = 288.0f + 32.0f * static_cast<float>(e.frame[i]);
    }
    Turn(e, i, 0.01f);
    float s = e.speed[i];
    if ((stageId != 0 && EnemyL::ProbeTerrain(e.worldX[i], e.worldY[i], e.angle[i], 128.0f, kVessel) == -1) ||
        pool.IsPlaceFree(EntryIndex(i), e.worldX[i], e.worldY[i], e.angle[i], 64.0f) == -1) {
        // Only this frame's s is cut and e.speed stays, so full speed returns as soon as the way
        // ahead clears. The new target lies 0.75 to 1.49 rad past the heading; for example, r % 75
        // = 40 gives heading + 1.15.
        s = e.speed[i] * 0.25f;
        const int32_t r = GameRand();
        e.targetAngle[i] = e.angle[i] + 0.75f + static_cast<float>(r % 75) / 100.0f;
    }
    e.velX[i] = std::cos(e.angle[i] - kHalfPi) * s;
    e.velY[i] = std::sin(e.angle[i] - kHalfPi) * s;
    // The vessel moves only once Turn has set state 2. State -1 holds it in place until the new
    // heading is reached.
    if (e.state[i] == 2) {
        if (!WayOnFree(pool, i)) {
            // Stops and aims up to 1.56 rad either way. Cycle restarts, so the 2000-frame re-aim
            // counts from this stop.
            e.state[i] = -1;
            const float sign = TurnAway(1.0f);
            const int32_t r = GameRand();
            e.targetAngle[i] += sign * static_cast<float>(r % 157) / 100.0f;
            e.cycle[i] = 0;
        } else {
            e.worldX[i] += e.velX[i];
            e.worldY[i] += e.velY[i];
            Trail(pool, i, 6, 2.3561251f, 3.0f);
            e.state[i] = 2;
        }
    }
    e.cycle[i] += 1;
    // Cycle restarts at 0 to 1499, so the next re-aim comes 502 to 2001 frames later.
    if (e.cycle[i] > 2000) {
        const int32_t a = GameRand();
        e.cycle[i] = a % 1500;
        const int32_t b = GameRand();
        e.targetAngle[i] = static_cast<float>(b % 6283) / 1000.0f;
    }
}

// Shared by the gun, tank and river hulls. It works like Vessel, but e.speed itself brakes and
// recovers and frames are 48 px wide. The tank hull uses the columns from x 256 and turns 0.015 a
// frame.
void GunHull(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    const int32_t k = e.kind[i];
    e.animTick[i] += 1;
    if (e.animTick[i] > 10) {
        e.animTick[i] = 0;
        e.frame[i] = e.frame[i] >= 3 ? 0 : e.frame[i] + 1;
        const float f = static_cast<float>(e.frame[i]);
        e.srcLeft[i] = (k == kTankHull ? 256.0f : 0.0f) + 48.0f * f;
        e.srcRight[i] = e.srcLeft[i] + 48.0f;
    }
    Turn(e, i, k == kTankHull ? 0.015f : 0.01f);
    if (Blocked(pool, i, 128.0f, 128.0f)) {
        // Brakes by 0.05 a frame only while above 0.1, so speed settles between 0.05 and 0.1. The
        // target is reset on every blocked frame to a quarter turn past the current heading. When
        // clear, the hull regains 0.05 a frame up to cruiseSpeed; going from 0.1 to 1.5 takes 28
        // frames.
        if (e.speed[i] > 0.1f) {
            e.speed[i] -= 0.05f;
        }
        e.targetAngle[i] = e.angle[i] + 1.57f;
    } else if (e.speed[i] < e.cruiseSpeed[i]) {
        e.speed[i] += 0.05f;
    }
    e.velX[i] = std::cos(e.angle[i] - kHalfPi) * e.speed[i];
    e.velY[i] = std::sin(e.angle[i] - kHalfPi) * e.speed[i];
    if (e.state[i] == 2) {
        if (!WayOnFree(pool, i)) {
            // Even when the way on is not free, the hull creeps a tenth of this frame's velocity.
            // It then stops and aims 1.5 to 2.49 rad either way.
            e.worldX[i] += e.velX[i] / 10.0f;
            e.worldY[i] += e.velY[i] / 10.0f;
            e.state[i] = -1;
            const float sign = TurnAway(1.0f);
            const int32_t r = GameRand();
            e.targetAngle[i] += sign * (1.5f + static_cast<float>(r % 100) / 100.0f);
            e.cycle[i] = 0;
        } else {
            e.worldX[i] += e.velX[i];
            e.worldY[i] += e.velY[i];
            Trail(pool, i, 3, 0.785f, 0.1f);
            e.state[i] = 2;
        }
    }
    e.cycle[i] += 1;
    // Re-aims to a random heading 501 frames after cycle last reset; a stop also resets it.
    if (e.cycle[i] > 500) {
        e.cycle[i] = 0;
        const int32_t r = GameRand();
        e.targetAngle[i] = static_cast<float>(r % 6283) / 1000.0f;
    }
}

// Runs turret kinds 203, 503, 505 and 507. ownerId holds the hull's serial, looked up through
// FindBySerial every frame.
void Turret(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    const int32_t k = e.kind[i];
    const int32_t h = FindBySerial(pool, e.ownerId[i]);
    // A turret with no hull is marked dead, except the river turret, which carries on where it
    // stands. The rest of this step still runs for an entry just marked.
    if (h < 0 && k != kRiverTurret) {
        pool.MarkEntryDead(EntryIndex(i));
    }
    if (h >= 0) {
        e.worldX[i] = e.worldX[h];
        e.worldY[i] = e.worldY[h];
        // A hull slot that has become free also ends the turret.
        if (e.kind[h] == kFree) {
            pool.MarkEntryDead(EntryIndex(i));
        }
        if (e.subState[i] == kIntact) {
            // Example: a 502 hull with 64 hit points wrecks its turret at 32 or below. The hull's
            // and the turret's angles at that moment are stored, so the wreck keeps its offset to
            // the hull.
            if (e.hp[h] <= e.maxHp[h] * 0.5f) {
                e.subState[i] = kWrecked;
                e.srcLeft[i] = 224.0f;
                e.srcRight[i] = 256.0f;
                e.aimOffsetX[i] = e.angle[h];
                e.aimOffsetY[i] = e.angle[i];
                if (void* block = AllocTask(sizeof(Explosion), pool.priority + 0.001f)) {
                    // Each velocity component is a draw / 10 - 4, giving -4 to 3.9. Both draws
                    // happen only when the arena returned a block.
                    const int32_t a = GameRand() % 80;
                    const int32_t b = GameRand() % 80;
                    new (block)
                        Explosion(2, e.worldX[i], e.worldY[i], 0.75f, 0.75f,
                                  static_cast<float>(b) / 10.0f - 4.0f, static_cast<float>(a) / 10.0f - 4.0f);
                }
            }
        } else {
            // Example: wrecked with the hull at 1.0 and the turret at 2.0, a hull turned to 1.3
            // puts the turret at 2.3.
            e.angle[i] = e.aimOffsetY[i] - (e.aimOffsetX[i] - e.angle[h]);
        }
    }
    if (e.subState[i] == kIntact) {
        const float t = EnemyAim::AimAtCamera(e.worldX[i], e.worldY[i]);
        // The fire timer runs only while the turret is within 0.01 of the bearing to the camera.
        // Otherwise the turret turns toward that bearing by 0.01.
        if (t - 0.01f < e.angle[i] && e.angle[i] < t + 0.01f) {
            const float dx = e.worldX[i] - cameraX;
            const float dy = e.worldY[i] - cameraY;
            // No shot is requested within 96 px of the camera, though the timer keeps running.
            const bool far = std::sqrt(dx * dx + dy * dy) > 96.0f;
            e.fireTimer[i] -= 1;
            if (k == kRiverTurret) {
                // The river turret fires in bursts at timer 48, 40, ..., 0, seven requests in all.
                // It then waits 0 to 49 plus 150, 100 or 50 by difficulty.
                if (e.fireTimer[i] < 50 && e.fireTimer[i] >= 0 && e.fireTimer[i] % 8 == 0 && far) {
                    e.fireRequest[i] = 1;
                }
                if (e.fireTimer[i] < 0) {
                    const int32_t r = GameRand();
                    e.fireTimer[i] = r % 50 + ByDifficulty(150, 100, 50);
                }
            } else if (e.fireTimer[i] < 0) {
                if (far) {
                    e.fireRequest[i] = 1;
                }
                const int32_t r = GameRand();
                // Other turrets fire once each time the timer drops below 0. The next delay is 0
                // to 49 plus 150, 100 or 100 by difficulty for the gun turret, and 100, 50 or 30
                // for the tank and vessel turrets.
                e.fireTimer[i] =
                    r % 50 + (k == kGunTurret ? ByDifficulty(150, 100, 100) : ByDifficulty(100, 50, 30));
            }
            // The angle is wrapped back by one turn, and only on aimed frames.
            if (e.angle[i] > kTurn) {
                e.angle[i] -= kTurn;
            } else if (e.angle[i] < 0.0f) {
                e.angle[i] += kTurn;
            }
        } else {
            EnemyAim::TurnToward(e.angle[i], t, 0.01f);
        }
        return;
    }
    // A wrecked turret smokes.
    const int32_t roll = GameRand();
    // About one frame in four; the puff lands within 8 px of the turret.
    if (roll % 4 != 2) {
        return;
    }
    const int32_t oy = GameRand() % 16;
    const int32_t ox = GameRand() % 16;
    const int32_t type = GameRand() % 2;
    if (auto* smoke = static_cast<Efect2*>(FindTaskByGroup(TaskGroup::Efect2, 0))) {
        smoke->AddEntry(5 + type, e.worldX[i] - 8.0f + static_cast<float>(ox),
                        e.worldY[i] - 8.0f + static_cast<float>(oy), 1.0f, 1.0f, e.angle[i], 1.0f, 0);
    }
}

// The rotating platform (508) runs on a 181-frame fireTimer cycle. Above 120 it spins 0.01 a frame
// and animates the first sprite row. From 120 down it holds still and plays the second row by
// timer value.
void Platform(Table& e, int32_t i) {
    e.animTick[i] += 1;
    if (e.fireTimer[i] > 120) {
        e.srcTop[i] = 0.0f;
        e.srcBottom[i] = 128.0f;
        if (e.animTick[i] > 10) {
            e.animTick[i] = 0;
            e.frame[i] = e.frame[i] >= 3 ? 0 : e.frame[i] + 1;
            e.srcLeft[i] = 128.0f * static_cast<float>(e.frame[i]);
            e.srcRight[i] = e.srcLeft[i] + 128.0f;
        }
    } else {
        e.srcTop[i] = 128.0f;
        e.srcBottom[i] = 256.0f;
        const int32_t t = e.fireTimer[i];
        // Example: timer 105 shows frame 1; 120 to 111 is frame 0, and 90 or below is frame 3.
        e.frame[i] = t > 110 ? 0 : t > 100 ? 1 : t > 90 ? 2 : 3;
        e.srcLeft[i] = 128.0f * static_cast<float>(e.frame[i]);
        e.srcRight[i] = e.srcLeft[i] + 128.0f;
    }
    e.fireTimer[i] -= 1;
    if (e.fireTimer[i] < 0) {
        // Dropping below 0 restarts the cycle at 180.
        e.fireTimer[i] = 180;
    }
    // One fire request per cycle, at timer 30, and only while the sprite is more than 48 px inside
    // each field edge.
    if (e.fireTimer[i] == 30 && fieldLeft + 48.0f < e.spriteX[i] && e.spriteX[i] < fieldRight - 48.0f &&
        fieldTop + 48.0f < e.spriteY[i] && e.spriteY[i] < fieldBottom - 48.0f) {
        e.fireRequest[i] = 1;
    }
    if (e.fireTimer[i] > 120) {
        e.angle[i] += 0.01f;
    }
}

} // namespace

void SetUpPlatforms(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    const int32_t k = e.kind[i];
    // Placement runs before the row is read, so the turret spawned at the end starts on the hull's
    // final spot.
    if (IsHull(k)) {
        PlaceHull(pool, i);
    }
    const PlatformRow& row = RowOf(k);
    e.deathMode[i] = 40;
    e.hitLayer[i] = row.hitLayer;
    e.lockCount[i] = row.lockCount;
    e.hp[i] = e.maxHp[i] = row.hp;
    e.hitHalfW[i] = e.hitHalfH[i] = row.half;
    e.scaleX[i] = e.scaleY[i] = row.scale;
    e.state[i] = row.state;
    e.subState[i] = row.subState;
    e.firePattern[i] = row.firePattern;
    e.srcLeft[i] = row.left;
    e.srcTop[i] = row.top;
    e.srcRight[i] = row.right;
    e.srcBottom[i] = row.bottom;
    // Turret rows carry -1 and keep the pool's score and item.
    if (row.score >= 0) {
        e.scoreValue[i] = row.score;
        e.itemValue[i] = row.item;
    }
    // Only the gun hull and its turret (502, 503) are tinted.
    if (row.colour != 0) {
        e.colorR[i] = 155;
        e.colorG[i] = 121;
        e.colorB[i] = 70;
    }
    // The platform keeps its spawn spot in aimOffsetX/Y and starts with fireRequest 8, the value
    // the targets' set-up names kIdleRequest. Its first timer is 0 to 49.
    if (k == kPlatform) {
        e.textureSlot[i] = 11;
        e.shadowMode[i] = 1;
        e.speed[i] = e.cruiseSpeed[i] = forwardSpeed;
        e.targetScale[i] = 0.8f;
        const int32_t f = GameRand();
        e.fireTimer[i] = f % 50;
        e.fireRequest[i] = 8;
        e.frame[i] = 0;
        const int32_t a = GameRand();
        e.cycle[i] = a % 1000;
        e.lifeTimer[i] = 0;
        e.angle[i] = 1.57075f;
        e.alpha[i] = 255;
        e.killReport[i] = 1;
        e.aimOffsetX[i] = e.worldX[i];
        e.aimOffsetY[i] = e.worldY[i];
        return;
    }
    e.textureSlot[i] = 6;
    e.bank[i] = 999;
    e.baseFrame[i] = e.frame[i] = 224;
    e.shadowMode[i] = 3;
    e.speed[i] = e.cruiseSpeed[i] = row.speed;
    const int32_t f = GameRand();
    e.fireTimer[i] = f % 30;
    // Turrets stop here with killReport -1 and spawn nothing.
    if (!IsHull(k)) {
        e.killReport[i] = -1;
        return;
    }
    if (k == kVessel) {
        const int32_t a = GameRand();
        // The vessel's first re-aim comes after 2 to 2001 frames.
        e.cycle[i] = a % 2000;
    }
    const int32_t s = TakeSerial();
    // The turret gets its own serial and takes the hull's serial as owner, which Turret resolves
    // with FindBySerial. The targets' children hold a slot index instead.
    pool.AddEntry(TurretOf(k), e.worldX[i], e.worldY[i], e.angle[i], s, e.serial[i], 9999);
}

void StepPlatforms(EnemyL& pool, int32_t i) {
    // Every kind not listed runs as a turret, which covers 203, 503, 505 and 507.
    switch (pool.e.kind[i]) {
    case kVessel:
        Vessel(pool, i);
        break;
    case kGunHull:
    case kTankHull:
    case kRiverHull:
        GunHull(pool, i);
        break;
    case kPlatform:
        Platform(pool.e, i);
        break;
    default:
        Turret(pool, i);
        break;
    }
}

} // namespace EnemyLKinds
