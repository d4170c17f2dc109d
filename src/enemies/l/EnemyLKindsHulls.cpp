// Ground vehicles of two entries: a body that moves and takes the hits, and a turret entry riding
// on it that aims and fires but has no hit box of its own. The wandering hull (200) carries turret
// 201, the crawler (205) runs the cell grid with turret 206, turret 203 rides the kind-500 vessel and
// turret 202 a large enemy. Turrets find their host by its serial every frame.
#include <cmath>
#include <new>

#include "enemies/pool/EnemyAim.h"
#include "enemies/l/EnemyL.h"
#include "enemies/l/EnemyLKinds.h"
#include "enemies/m/EnemyM.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "effects/Efect2.h"
#include "effects/Explosion.h"

namespace EnemyLKinds {

// Steps ground vehicles made of two EnemyL entries: a hull or crawler that moves and takes hits,
// and a turret entry with no hit box. The turret is added with the body's serial as ownerId, and
// each frame it finds its host by that serial, copies its position and aims at the camera. Hulls
// and crawlers keep a second, track position in aimOffsetX/Y, moved with worldX/Y, which the
// terrain probes read; the crawler wraps it around the world. Crawlers share crawlerBudget,
// cleared by StartPass, to limit direction redraws. DrawSpot picks x from -16 + dx to width - 17 +
// dx and y from 16 to height + 15, failing without a draw on an empty world.
bool DrawSpot(float& x, float& y, float dx) {
    const int32_t w = static_cast<int32_t>(worldWidth);
    const int32_t h = static_cast<int32_t>(worldHeight);
    if (w <= 0 || h <= 0) {
        return false;
    }
    const int32_t rx = GameRand();
    x = static_cast<float>(rx % w) - 16.0f + dx;
    const int32_t ry = GameRand();
    y = static_cast<float>(ry % h) + 16.0f;
    return true;
}

namespace {

constexpr int32_t kHull = 200, kHullTurret = 201, kObjectTurret = 202, kVesselTurret = 203, kCrawler = 205,
                  kCrawlerTurret = 206;
// Direction codes kept in subState and passed to ProbeTerrain. Angle runs clockwise from north: 0
// north, pi/2 east, pi south, 3pi/2 west.
constexpr int32_t kWest = 50, kEast = 51, kNorth = 52, kSouth = 53;
// A kind-203 turret switches to this frame once its host has under 64 hp. From then on it no
// longer aims and only smokes.
constexpr int32_t kBrokenTurretFrame = 212;
constexpr int32_t kCrawlerBudget = 100;

// Shared by every crawler until StartPass or Retry resets it.
int32_t crawlerBudget = 0;

// Base added to each turret reload draw, by difficulty.
int32_t R() {
    return ByDifficulty(150, 100, 50);
}

// The hull's spot: on drivable ground (outside stage 0), clear of other entries and 1000 px from
// the ship; after kSpotTries redraws the last spot is kept.
void PlaceHull(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    const EntryIndex me(i);
    // n counts redraws, so at most kSpotTries + 1 spots are checked.
    for (int32_t n = 0;; ++n) {
        const bool ground =
            stageId == 0 || EnemyL::ProbeTerrain(e.worldX[i], e.worldY[i], e.angle[i], 0.0f, kHull) != -1;
        const bool ok = ground && pool.IsPlaceFree(me, e.worldX[i], e.worldY[i], e.angle[i], 32.0f) != -1 &&
                        pool.DistanceToCamera(me) >= 1000.0f;
        if (ok || n >= kSpotTries || !DrawSpot(e.worldX[i], e.worldY[i], 0.0f)) {
            return;
        }
    }
}

// Under Hull's velocity rule, angle 0 gives (0, -speed), moving north.
void Direction(Table& e, int32_t i, int32_t r) {
    switch (r % 4) {
    case 0:
        e.subState[i] = kWest;
        e.angle[i] = 4.71225f;
        break;
    case 1:
        e.subState[i] = kEast;
        e.angle[i] = 1.57075f;
        break;
    case 2:
        e.subState[i] = kNorth;
        e.angle[i] = 0.0f;
        break;
    default:
        e.subState[i] = kSouth;
        e.angle[i] = 3.1415f;
        break;
    }
}

// Starts the turret at the body's position, with the body's serial as its owner.
void AddTurret(EnemyL& pool, int32_t i, int32_t turretKind, float turretAngle) {
    auto& e = pool.e;
    const int32_t s = TakeSerial();
    pool.AddEntry(turretKind, e.worldX[i], e.worldY[i], turretAngle, s, e.serial[i], 9999);
}

// From 0 to 6.282 radians in steps of 0.001.
float NewHeading() {
    const int32_t r = GameRand();
    return static_cast<float>(r % 6283) / 1000.0f;
}

// State 2 turns 0.05 per frame straight toward targetAngle, with no wrap, until within 0.05. It
// then enters state 5 and drives along the angle in the same frame.
void Hull(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    if (e.state[i] == 2) {
        if (e.targetAngle[i] - 0.05f < e.angle[i] && e.angle[i] < e.targetAngle[i] + 0.05f) {
            e.state[i] = 5;
            e.velX[i] = std::cos(e.angle[i] - kHalfPi) * e.speed[i];
            e.velY[i] = std::sin(e.angle[i] - kHalfPi) * e.speed[i];
        } else if (e.angle[i] <= e.targetAngle[i]) {
            e.angle[i] += 0.05f;
        } else {
            e.angle[i] -= 0.05f;
        }
    }
    if (e.state[i] == 5) {
        // cycle wraps 0 to 500 below, so a driving hull redraws its heading every 501 frames.
        if (e.cycle[i] == 0) {
            e.state[i] = 2;
            e.targetAngle[i] = NewHeading();
        }
        // Moves only if terrain 32 px ahead of the track position probes as 1 (stage 0 skips the
        // probe). Otherwise it turns.
        if (stageId == 0 ||
            EnemyL::ProbeTerrain(e.aimOffsetX[i], e.aimOffsetY[i], e.angle[i], 32.0f, kHull) == 1) {
            e.worldX[i] += e.velX[i];
            e.worldY[i] += e.velY[i];
            e.aimOffsetX[i] += e.velX[i];
            e.aimOffsetY[i] += e.velY[i];
        } else {
            e.targetAngle[i] = NewHeading();
            e.state[i] = 2;
        }
        // The move above has already been applied; the hull turns from there.
        if (pool.IsPlaceFree(EntryIndex(i), e.worldX[i], e.worldY[i], e.angle[i], 32.0f) == -1) {
            e.targetAngle[i] = NewHeading();
            e.state[i] = 2;
        }
    }
    e.cycle[i] += 1;
    if (e.cycle[i] > 500) {
        e.cycle[i] = 0;
    }
}

using EnemyAim::AimAtCamera;
using EnemyAim::TurnShortWay;
using EnemyAim::WrapTurn;

float CameraDistance(float x, float y) {
    const float dx = x - cameraX;
    const float dy = y - cameraY;
    return std::sqrt(dx * dx + dy * dy);
}

// The turret's host: takes its place; a freed host takes the turret with it. Answers the host index.
int32_t FollowHost(EnemyL& pool, int32_t i, bool fromTrack) {
    auto& e = pool.e;
    const int32_t h = FindBySerial(pool, e.ownerId[i]);
    // No host with that serial: the turret keeps its last position and stays alive.
    if (h < 0) {
        return -1;
    }
    e.worldX[i] = fromTrack ? e.aimOffsetX[h] : e.worldX[h];
    e.worldY[i] = fromTrack ? e.aimOffsetY[h] : e.worldY[h];
    // Position is copied first, so a turret marked dead here still stands on its freed host's last
    // spot.
    if (e.kind[h] == kFree) {
        pool.MarkEntryDead(EntryIndex(i));
    }
    return h;
}

// Counts down only while aimed within 0.01 radian; otherwise it turns 0.01 the short way. Reload
// is r % 100 plus R().
void HullTurret(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    FollowHost(pool, i, true);
    const float t = AimAtCamera(e.worldX[i], e.worldY[i]);
    if (t - 0.01f < e.angle[i] && e.angle[i] < t + 0.01f) {
        e.fireTimer[i] -= 1;
        if (e.fireTimer[i] < 0) {
            const int32_t r = GameRand();
            e.fireTimer[i] = r % 100 + R();
            if (CameraDistance(e.worldX[i], e.worldY[i]) > 96.0f) {
                e.fireRequest[i] = 1;
            }
        }
    } else {
        TurnShortWay(e.angle[i], t, 0.01f);
    }
    WrapTurn(e.angle[i]); // aimed or turning
}

void VesselTurret(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    // Follows world coordinates, not the track.
    const int32_t h = FollowHost(pool, i, false);
    if (h >= 0) {
        if (e.baseFrame[i] == kBrokenTurretFrame) {
            e.angle[i] = e.angle[h];
        } else if (e.hp[h] < 64.0f) {
            // The explosion lives in a task block just above the pool's priority. Its velocities
            // are -4.0 to 3.9, from draws of 0 to 79. The turret turns broken whether or not a
            // block was found.
            if (void* block = AllocTask(sizeof(Explosion), pool.priority + 0.001f)) {
                const int32_t a = GameRand() % 80;
                const int32_t b = GameRand() % 80;
                new (block)
                    Explosion(5, e.worldX[i], e.worldY[i], 0.5f, 0.5f, static_cast<float>(b) / 10.0f - 4.0f,
                              static_cast<float>(a) / 10.0f - 4.0f);
            }
            e.baseFrame[i] = kBrokenTurretFrame;
        }
    }
    if (e.baseFrame[i] == kBrokenTurretFrame) {
        const int32_t roll = GameRand();
        auto* smoke = static_cast<Efect2*>(FindTaskByGroup(TaskGroup::Efect2, 0));
        if (roll % 10 == 3 && smoke != nullptr) {
            const int32_t r = GameRand();
            const float s = static_cast<float>(r % 100) / 100.0f;
            smoke->AddEntry(5, e.worldX[i], e.worldY[i], s, s, e.angle[i] + 0.1f, 1.0f, 0);
        }
    } else {
        const float t = AimAtCamera(e.worldX[i], e.worldY[i]);
        if (t - 0.01f < e.angle[i] && e.angle[i] < t + 0.01f) {
            e.fireTimer[i] -= 1;
            const int32_t f = e.fireTimer[i];
            // Shots come at f = 10, 5, 0 and -5. C++ % keeps the sign, so -1 to -4 are skipped and
            // the reload is redrawn at -5: four shots per burst.
            if (f < 15 && f % 5 == 0) {
                if (f < 0) {
                    const int32_t r = GameRand();
                    e.fireTimer[i] = r % 100 + R();
                }
                if (CameraDistance(e.worldX[i], e.worldY[i]) > 96.0f) {
                    e.fireRequest[i] = 1;
                }
            }
        } else {
            TurnShortWay(e.angle[i], t, 0.01f);
        }
        WrapTurn(e.angle[i]);
    }
    // Every 9 ticks the frame returns to baseFrame, 208 or 212 once broken.
    e.animTick[i] += 1;
    if (e.animTick[i] > 8) {
        e.animTick[i] = 0;
        e.frame[i] = e.baseFrame[i];
    }
}

// The aim window and turn step are 0.03. Shots come at 10, 5 and 0, and at -1 the reload is
// redrawn instead of firing: three shots per burst.
void CrawlerTurret(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    FollowHost(pool, i, true);
    const float t = AimAtCamera(e.worldX[i], e.worldY[i]);
    if (t - 0.03f < e.angle[i] && e.angle[i] < t + 0.03f) {
        e.fireTimer[i] -= 1;
        if (e.fireTimer[i] < 0) {
            const int32_t r = GameRand();
            e.fireTimer[i] = r % 100 + R();
        } else if (e.fireTimer[i] < 15 && e.fireTimer[i] % 5 == 0 &&
                   CameraDistance(e.worldX[i], e.worldY[i]) > 96.0f) {
            e.fireRequest[i] = 1;
        }
    } else {
        TurnShortWay(e.angle[i], t, 0.03f);
    }
    WrapTurn(e.angle[i]);
}

// Turret 202 sits on the large enemy with its serial and copies its state.
void ObjectTurret(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
    // A linear scan. If no EnemyM task has the serial, the last copied values stay.
    for (int32_t k = 0; k < n; ++k) {
        auto* object = static_cast<EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, k));
        if (object == nullptr || object->serial != e.ownerId[i]) {
            continue;
        }
        TaskInfo s;
        GetTaskInfo(&s, object);
        e.scaleX[i] = object->scaleX;
        e.scaleY[i] = object->scaleY;
        e.worldX[i] = s.worldX;
        e.worldY[i] = s.worldY;
        e.state[i] = s.state;
        e.hitLayer[i] = s.hitLayer;
        e.alpha[i] = s.alpha;
        e.subState[i] = s.state;
        break;
    }
    const float t = AimAtCamera(e.worldX[i], e.worldY[i]);
    if (t - 0.01f < e.angle[i] && e.angle[i] < t + 0.01f) {
        e.fireTimer[i] -= 1;
        if (e.fireTimer[i] < 0) {
            e.fireRequest[i] = 1;
            const int32_t r = GameRand();
            // Fires first, then reloads r % 50 + R().
            e.fireTimer[i] = r % 50 + R();
        }
    } else {
        TurnShortWay(e.angle[i], t, 0.01f);
    }
    WrapTurn(e.angle[i]);
}

// Any subState outside the four codes stays as is.
void Reverse(Table& e, int32_t i) {
    switch (e.subState[i]) {
    case kWest:
        e.subState[i] = kEast;
        e.angle[i] = 1.57075f;
        break;
    case kEast:
        e.subState[i] = kWest;
        e.angle[i] = 4.71225f;
        break;
    case kNorth:
        e.subState[i] = kSouth;
        e.angle[i] = 3.1415f;
        break;
    case kSouth:
        e.subState[i] = kNorth;
        e.angle[i] = 0.0f;
        break;
    default:
        break;
    }
}

// Probes dist px ahead of the track position, with the direction code as the last argument.
int32_t ProbeAhead(Table& e, int32_t i, float dist) {
    return EnemyL::ProbeTerrain(e.aimOffsetX[i], e.aimOffsetY[i], e.angle[i], dist, e.subState[i]);
}

// A new random direction; false once the pass's budget has run out (it then starts again).
bool Retry(Table& e, int32_t i) {
    const int32_t r = GameRand();
    Direction(e, i, r);
    // The direction has been replaced even when this call reports the budget spent.
    crawlerBudget += 1;
    if (crawlerBudget > kCrawlerBudget) {
        crawlerBudget = 0;
        return false;
    }
    return true;
}

void Crawler(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    // With speed 2.0 it looks 18 px ahead.
    const float reach = e.speed[i] + 16.0f;
    // An entry in the way reverses the crawler at once, cell centre or not.
    if (pool.IsPlaceFree(EntryIndex(i), e.worldX[i], e.worldY[i], e.angle[i], reach) == -1) {
        Reverse(e, i);
    }
    // Track position at a centre of the 32-px grid, both coordinates 16 mod 32, e.g. (48, 80).
    const bool atCentre = (static_cast<int32_t>(e.aimOffsetX[i]) + 16) % 32 == 0 &&
                          (static_cast<int32_t>(e.aimOffsetY[i]) - 16) % 32 == 0;
    if (atCentre && stageId != 0) {
        while (ProbeAhead(e, i, reach) == -1) {
            if (!Retry(e, i)) {
                break;
            }
        }
        // A cell probing as 5 forces at least one redraw, then more until open ground lies ahead
        // or the budget is spent.
        if (ProbeAhead(e, i, 0.0f) == 5) {
            while (Retry(e, i) && ProbeAhead(e, i, reach) == -1) {
            }
        }
    }
    // The track position wraps into the world while worldX/Y run on. The angle spins 0.025 per
    // frame, up for west and north, down for east and south.
    const float s = e.speed[i];
    switch (e.subState[i]) {
    case kWest:
        e.worldX[i] -= s;
        e.aimOffsetX[i] -= s;
        if (e.aimOffsetX[i] < 0.0f) {
            e.aimOffsetX[i] += worldWidth;
        }
        e.angle[i] += 0.025f;
        break;
    case kEast:
        e.worldX[i] += s;
        e.aimOffsetX[i] += s;
        if (e.aimOffsetX[i] >= worldWidth) {
            e.aimOffsetX[i] -= worldWidth;
        }
        e.angle[i] -= 0.025f;
        break;
    case kNorth:
        e.worldY[i] -= s;
        e.aimOffsetY[i] -= s;
        if (e.aimOffsetY[i] < 0.0f) {
            e.aimOffsetY[i] += worldHeight;
        }
        e.angle[i] += 0.025f;
        break;
    case kSouth:
        e.worldY[i] += s;
        e.aimOffsetY[i] += s;
        if (e.aimOffsetY[i] >= worldHeight) {
            e.aimOffsetY[i] -= worldHeight;
        }
        e.angle[i] -= 0.025f;
        break;
    default:
        break;
    }
    pool.StepAnimation(EntryIndex(i), 6, 0);
}

// Zero half sizes leave turrets without a hit box. fireTimer starts at 0 to 29.
void TurretValues(Table& e, int32_t i) {
    e.hitLayer[i] = 75;
    e.lockCount[i] = 0;
    e.hp[i] = e.maxHp[i] = 32.0f;
    e.hitHalfW[i] = e.hitHalfH[i] = 0.0f;
    e.scaleX[i] = e.scaleY[i] = 0.75f;
    e.baseFrame[i] = e.frame[i] = 208;
    e.shadowMode[i] = 3;
    e.firePattern[i] = 3;
    const int32_t r = GameRand();
    e.fireTimer[i] = r % 30;
    e.state[i] = 63;
    e.subState[i] = -1;
    e.speed[i] = e.cruiseSpeed[i] = 1.0f;
    e.killReport[i] = -1;
}

} // namespace

// Retry's shared limit counts from here.
void StartPass() {
    crawlerBudget = 0;
}

// Hulls and crawlers spawn their turret with their serial and position, so both must be set before
// this runs.
void SetUpHulls(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    const int32_t k = e.kind[i];
    e.bank[i] = 999;
    e.textureSlot[i] = 2;
    e.deathMode[i] = 40;
    const bool stage9 = stageId == 9;
    switch (k) {
    case kHull: {
        // Placed before the track copy, so both positions start at the chosen spot.
        PlaceHull(pool, i);
        e.aimOffsetX[i] = e.worldX[i];
        e.aimOffsetY[i] = e.worldY[i];
        e.hitLayer[i] = 75;
        e.lockCount[i] = 1;
        e.hp[i] = e.maxHp[i] = 32.0f;
        e.hitHalfW[i] = e.hitHalfH[i] = 16.0f;
        e.scaleX[i] = stage9 ? 1.0f : 0.75f;
        e.scaleY[i] = stage9 ? 1.1f : 0.75f;
        e.baseFrame[i] = e.frame[i] = 224;
        e.shadowMode[i] = stage9 ? 1 : 3;
        e.firePattern[i] = 10;
        const int32_t r = GameRand();
        e.fireTimer[i] = r % 30;
        e.state[i] = 5;
        e.subState[i] = -1;
        e.speed[i] = e.cruiseSpeed[i] = 1.0f;
        e.scoreValue[i] = stage9 ? 800 : 300;
        if (stage9) {
            e.colorR[i] = e.colorG[i] = e.colorB[i] = 192;
        }
        AddTurret(pool, i, kHullTurret, e.angle[i]);
        break;
    }
    case kHullTurret:
    case kObjectTurret:
    case kVesselTurret:
    case kCrawlerTurret:
        TurretValues(e, i);
        if (k == kHullTurret && stage9) {
            e.scaleX[i] = e.scaleY[i] = 1.0f;
            e.firePattern[i] = 10;
            e.colorR[i] = e.colorG[i] = e.colorB[i] = 192;
        } else if (k == kCrawlerTurret) {
            e.colorR[i] = 255;
            e.colorG[i] = e.colorB[i] = 128;
        }
        break;
    default: { // kCrawler
        // Saved before Direction overwrites angle, so the turret starts at the spawn angle.
        const float turretAngle = e.angle[i];
        e.aimOffsetX[i] = e.worldX[i];
        e.aimOffsetY[i] = e.worldY[i];
        e.hitLayer[i] = 76;
        e.lockCount[i] = 1;
        e.hp[i] = e.maxHp[i] = 8.0f;
        e.hitHalfW[i] = e.hitHalfH[i] = 12.0f;
        e.scaleX[i] = e.scaleY[i] = 1.25f;
        e.baseFrame[i] = e.frame[i] = 72;
        e.shadowMode[i] = 3;
        e.firePattern[i] = 10;
        const int32_t f = GameRand();
        e.fireTimer[i] = f % 30;
        e.state[i] = 5;
        AddTurret(pool, i, kCrawlerTurret, turretAngle);
        const int32_t r = GameRand();
        Direction(e, i, r);
        e.speed[i] = e.cruiseSpeed[i] = 2.0f;
        e.scoreValue[i] = 100;
        e.itemValue[i] = 100;
        e.killReport[i] = -1;
        break;
    }
    }
}

// Any kind not listed, 206 among them, runs CrawlerTurret.
void StepHulls(EnemyL& pool, int32_t i) {
    switch (pool.e.kind[i]) {
    case kHull:
        Hull(pool, i);
        break;
    case kHullTurret:
        HullTurret(pool, i);
        break;
    case kObjectTurret:
        ObjectTurret(pool, i);
        break;
    case kVesselTurret:
        VesselTurret(pool, i);
        break;
    case kCrawler:
        Crawler(pool, i);
        break;
    default:
        CrawlerTurret(pool, i);
        break;
    }
}

} // namespace EnemyLKinds
