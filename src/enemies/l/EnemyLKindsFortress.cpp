// The rotor fortress of the final stage (430), a mission target of the 400 range that now and then
// fires a beam at the ship, and its two rings (431 outer, 432 inner) in the two slots after it. When
// the fortress breaks, its rings break with it and from then on keep the angle they had to it. `cycle`
// counts the fortress's broken frames; a ring finds its fortress by the owner index.
#include <cmath>

#include "enemies/l/EnemyL.h"
#include "enemies/l/EnemyLKinds.h"
#include "enemies/l/EnemyLKindsFinalStage.h"
#include "core/Random.h"
#include "core/globals.h"

namespace EnemyLKinds::FinalStage {

namespace {

using namespace Targets;

// The same resting shot request as in the other final-stage file; StepFortressBody writes 1 when
// the fortress is to fire.
constexpr int32_t kIdleRequest = 8;
// Both rings start at this angle.
constexpr float kQuarter = 1.57075f;

// One fortress-family row. Apply copies it field by field, and fireSpread bounds the random first
// fire timer.
struct Row {
    int32_t kind, lockCount, hitLayer;
    float half, maxHp, scale;
    float left, top, right, bottom;
    int32_t slot, drawLayer, firePattern, fireSpread, itemValue, scoreValue;
};

// The rings have a hit half-size of 0 and a lock count of 0, where the fortress has 40 and 11. The
// inner ring is drawn at scale 0.75 on layer 1, the outer at 1.0 on layer 2.
constexpr Row kRows[] = {
    {.kind = kFortress,
     .lockCount = 11,
     .hitLayer = 76,
     .half = 40,
     .maxHp = 128,
     .scale = 1.0f,
     .left = 256,
     .top = 384,
     .right = 384,
     .bottom = 512,
     .slot = 8,
     .drawLayer = 0,
     .firePattern = 25,
     .fireSpread = 100,
     .itemValue = 10000,
     .scoreValue = 4000},
    {.kind = kOuterRing,
     .lockCount = 0,
     .hitLayer = 75,
     .half = 0,
     .maxHp = 256,
     .scale = 1.0f,
     .left = 0,
     .top = 256,
     .right = 128,
     .bottom = 384,
     .slot = 14,
     .drawLayer = 2,
     .firePattern = 17,
     .fireSpread = 50,
     .itemValue = 5000,
     .scoreValue = 3000},
    {.kind = kInnerRing,
     .lockCount = 0,
     .hitLayer = 75,
     .half = 0,
     .maxHp = 256,
     .scale = 0.75f,
     .left = 256,
     .top = 384,
     .right = 384,
     .bottom = 512,
     .slot = 14,
     .drawLayer = 1,
     .firePattern = 17,
     .fireSpread = 50,
     .itemValue = 5000,
     .scoreValue = 5000},
};

// A null answer makes SetUpFortress return false, so SetUp goes on to the final stage's own table.
const Row* RowOf(int32_t k) {
    for (const Row& r : kRows) {
        if (r.kind == k) {
            return &r;
        }
    }
    return nullptr;
}

void Apply(Table& e, int32_t i, const Row& r) {
    // All three start in state 2, the only state in which the fortress fires and touches the ship.
    e.state[i] = 2;
    e.frame[i] = 0;
    e.deathMode[i] = 40;
    e.fireRequest[i] = kIdleRequest;
    e.speed[i] = e.cruiseSpeed[i] = forwardSpeed;
    e.velX[i] = e.boxX[i]; // the screen place the slot holds before this entry is placed
    e.velY[i] = e.boxY[i];
    e.shadowMode[i] = 1;
    e.alpha[i] = 255;
    e.hp[i] = 256.0f;
    e.lockCount[i] = r.lockCount;
    e.hitLayer[i] = r.hitLayer;
    e.hitHalfW[i] = e.hitHalfH[i] = r.half;
    e.maxHp[i] = r.maxHp;
    e.scaleX[i] = e.scaleY[i] = e.targetScale[i] = r.scale;
    e.srcLeft[i] = r.left;
    e.srcTop[i] = r.top;
    e.srcRight[i] = r.right;
    e.srcBottom[i] = r.bottom;
    e.textureSlot[i] = r.slot;
    e.drawLayer[i] = r.drawLayer;
    e.firePattern[i] = r.firePattern;
    // The first shot waits 0 to 99 frames for the fortress and 0 to 49 for a ring.
    e.fireTimer[i] = GameRand() % r.fireSpread;
    e.itemValue[i] = r.itemValue;
    e.scoreValue[i] = r.scoreValue;
}

void AddRing(EnemyL& pool, int32_t i, int32_t kind) {
    const int32_t s = TakeSerial();
    // The ring starts at the fortress's place and heading, with the fortress as owner and 9999 as
    // param.
    pool.AddEntry(kind, pool.e.worldX[i], pool.e.worldY[i], pool.e.angle[i], s, i, 9999);
}

void StepFortressBody(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    // A broken fortress shows column 0..128 and smokes. Its hit box stays for 100 broken frames
    // and then drops to zero, and the count stops there.
    if (e.state[i] == kBroken) {
        e.srcLeft[i] = 0.0f;
        e.srcRight[i] = 128.0f;
        SmokePuff(pool, i, 10, 5);
        if (e.cycle[i] < 100) {
            e.cycle[i] += 1;
            if (e.cycle[i] == 100) {
                e.hitHalfW[i] = e.hitHalfH[i] = 0.0f; // out of reach for good
            }
        }
        return;
    }
    // A wreck shows column 128..256 and smokes; nothing else runs.
    if (e.state[i] == kWreck) {
        e.srcLeft[i] = 128.0f;
        e.srcRight[i] = 256.0f;
        SmokePuff(pool, i, 8, 5);
        return;
    }
    // Past the two broken states, only a fortress in state 2 that is on screen with a margin of 64
    // fires or touches the ship.
    if (e.state[i] != 2 || pool.IsOnScreen(EntryIndex(i), 64.0f) != 1) {
        return; // off screen nothing runs
    }
    e.fireTimer[i] -= 1;
    if (e.fireTimer[i] < 0) {
        // The next wait is 0..99 frames plus a difficulty base of 60, 40 or 20.
        const int32_t r = GameRand() % 100;
        e.fireTimer[i] = r + ByDifficulty(60, 40, 20);
        // Within 96 units of the camera the timer restarts without a shot.
        if (pool.DistanceToCamera(EntryIndex(i)) > 96.0f) {
            e.fireRequest[i] = 1;
        }
    }
    pool.TouchPlayer(EntryIndex(i));
}

void StepRing(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    const bool outer = e.kind[i] == kOuterRing;
    // The rings turn 0.01 per frame in opposite directions, the outer positive and the inner
    // negative.
    e.angle[i] += outer ? 0.01f : -0.01f;
    const int32_t f = ParentOf(pool, i);
    // While its fortress is found, the ring rides on it and copies its state. With the fortress
    // gone it keeps its last place and state but still turns.
    if (f >= 0) {
        e.worldX[i] = e.worldX[f];
        e.worldY[i] = e.worldY[f];
        e.state[i] = e.state[f];
        if (e.state[f] == kWreck) {
            e.srcLeft[i] = 128.0f;
            e.srcRight[i] = 256.0f;
        }
    }
    // subState 2 is the intact ring from setup. While its fortress is broken, BreakTurret runs
    // with the fortress and 1.75, and the sprite switches to the cell at 0,384..128,512. Any other
    // subState keeps the ring's angle relative to the fortress.
    if (e.subState[i] == 2) {
        if (f >= 0 && e.state[f] == kBroken) {
            BreakTurret(pool, i, f, 1.75f);
            e.srcLeft[i] = 0.0f;
            e.srcTop[i] = 384.0f;
            e.srcRight[i] = 128.0f;
            e.srcBottom[i] = 512.0f;
        }
    } else {
        KeepRelativeAngle(e, i, f);
    }
    // Only the intact outer ring animates, stepping frames 0..3 every ninth call through columns 0
    // to 384.
    if (e.subState[i] == 2 && outer) {
        e.animTick[i] += 1;
        if (e.animTick[i] > 8) {
            e.animTick[i] = 0;
            e.frame[i] = (e.frame[i] + 1) % 4;
            e.srcLeft[i] = 128.0f * static_cast<float>(e.frame[i]);
            e.srcRight[i] = e.srcLeft[i] + 128.0f;
        }
    }
}

} // namespace

bool SetUpFortress(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    const Row* row = RowOf(e.kind[i]);
    if (row == nullptr) {
        return false;
    }
    Apply(e, i, *row);
    // The fortress clears its broken-frame count and life timer, faces 0, and adds the outer ring
    // before the inner one.
    if (row->kind == kFortress) {
        e.cycle[i] = e.lifeTimer[i] = 0;
        e.angle[i] = 0.0f;
        AddRing(pool, i, kOuterRing);
        AddRing(pool, i, kInnerRing);
        return true;
    }
    e.subState[i] = 2;
    e.killReport[i] = -1;
    e.angle[i] = kQuarter;
    // Drawn after the fire timer that Apply drew, so the random sequence is used in that order.
    e.cycle[i] = GameRand() % 1000;
    return true;
}

bool StepFortress(EnemyL& pool, int32_t i) {
    switch (pool.e.kind[i]) {
    case kFortress:
        StepFortressBody(pool, i);
        return true;
    case kOuterRing:
    case kInnerRing:
        StepRing(pool, i);
        return true;
    default:
        // Kinds outside the fortress family answer false.
        return false;
    }
}

} // namespace EnemyLKinds::FinalStage
