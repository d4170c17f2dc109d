/*
 * Sets up and steps the pool's special kinds: items, companions, item carriers, large and small
 * drifting bodies, standing sprites and beacons. SetUp and Step switch on kind[i] and return false
 * for any other kind. Set-up functions write the entry's columns in e, taking GameRand draws in a
 * fixed order that decides the results. A large body adds a gun entry under a fresh objectSerial.
 * A companion finds its parent each frame by matching its ownerId to another entry's serial, and a
 * beacon removes itself once any item is in the pool.
 */
#include "enemies/h/EnemyHSpecial.h"

#include <cmath>

#include "enemies/h/EnemyH.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"

namespace EnemyHSpecial {

namespace {

// subState values of the item's pulse.
constexpr int32_t kGrowing = 505, kShrinking = 501;
constexpr int32_t kPickUp = 30;

void SetUpItem(EnemyH::Entries& e, int32_t i) {
    // The item code picks the icon column, 32 pixels wide: code 6 gives icon 7 and srcLeft 224.
    const int32_t k = ItemIcon(e.ownerId[i]);
    e.hitLayer[i] = k == 4 ? 76 : 77; // only the tail-shot item can be pushed by shots
    e.lockCount[i] = -1;
    e.hp[i] = e.maxHp[i] = 9999.0f;
    e.speed[i] = e.maxSpeed[i] = 0.0f;
    e.firePattern[i] = 0;
    e.fireTimer[i] = 0;
    e.cycle[i] = 0;
    const int32_t r = GameRand();
    // lifeTimer lies in 650..749 for a non-negative draw.
    e.lifeTimer[i] = r % 100 + 650;
    e.baseFrame[i] = e.frame[i] = 0;
    e.srcLeft[i] = static_cast<float>(32 * k);
    e.srcTop[i] = 96.0f;
    e.srcRight[i] = e.srcLeft[i] + 32.0f;
    e.srcBottom[i] = 128.0f;
    e.textureSlot[i] = 0;
    e.scaleX[i] = e.scaleY[i] = 1.75f;
    e.hitHalfW[i] = e.hitHalfH[i] = 20.0f;
    e.state[i] = -1;
    e.subState[i] = kGrowing;
    e.alpha[i] = 255;
    e.deathMode[i] = 41;
    e.shadowMode[i] = 0;
}

void SetUpCompanion(EnemyH::Entries& e, int32_t i) {
    e.hitLayer[i] = 77;
    e.lockCount[i] = -1;
    e.hp[i] = e.maxHp[i] = 2.0f;
    e.speed[i] = e.maxSpeed[i] = 4.0f;
    e.firePattern[i] = 15;
    // Three draws in order, fire timer, cycle and life, giving 200..299, 0..359 and 1000..1199 for
    // non-negative draws.
    const int32_t f = GameRand();
    e.fireTimer[i] = f % 100 + 200;
    const int32_t c = GameRand();
    e.cycle[i] = c % 360;
    const int32_t l = GameRand();
    e.lifeTimer[i] = l % 200 + 1000;
    e.baseFrame[i] = 0;
    e.frame[i] = 2;
    e.scaleX[i] = e.scaleY[i] = e.targetScale[i] = 2.0f;
    e.hitHalfW[i] = e.hitHalfH[i] = 0.0f;
    e.state[i] = 2;
    e.subState[i] = 2;
    e.bank[i] = 9999;
    e.alpha[i] = 255;
    e.deathMode[i] = 41;
}

void SetUpCarrier(EnemyH::Entries& e, int32_t i) {
    // Read first, because angle is overwritten below.
    const float a = e.angle[i]; // the angle argument
    e.hitLayer[i] = 76;
    e.lockCount[i] = -1;
    e.hp[i] = e.maxHp[i] = 32.0f;
    // The facing is the argument less a quarter turn. The velocity uses the argument itself at
    // 0.75: an argument of π/2 gives about (0, 0.75), and StepCarrier subtracts the velocity, so
    // the carrier moves against the argument's direction.
    e.angle[i] = a - 1.5707963705062866f;
    e.speed[i] = e.maxSpeed[i] = 3.0f;
    e.velX[i] = std::cos(a) * 0.75f;
    e.velY[i] = std::sin(a) * 0.75f;
    e.firePattern[i] = 0;
    e.fireTimer[i] = 0;
    e.lifeTimer[i] = 0;
    e.baseFrame[i] = 192;
    e.frame[i] = 0;
    e.textureSlot[i] = 23;
    e.scaleX[i] = e.scaleY[i] = e.targetScale[i] = 1.0f;
    e.hitHalfW[i] = e.hitHalfH[i] = 2.0f;
    e.state[i] = 2;
    e.subState[i] = 2;
    e.alpha[i] = 255;
    e.deathMode[i] = 18; // leaves the item of the code in firePattern (0, the wide shot)
    e.shadowMode[i] = 0;
    e.scoreValue[i] = 0;
    e.itemValue[i] = 0;
    e.tallyMode[i] = -1;
}

// What both drifting bodies draw and write: fire timer, look, heading, spin and speed, in that order.
int32_t SetUpBody(EnemyH::Entries& e, int32_t i, int32_t looks) {
    e.hitLayer[i] = 76;
    e.firePattern[i] = e.kind[i] == kLargeBody ? 14 : 7;
    const int32_t t = GameRand();
    e.fireTimer[i] = t % 20 + 20;
    e.baseFrame[i] = 88;
    e.frame[i] = 90;
    e.deathMode[i] = 42;
    const int32_t f = GameRand();
    const int32_t look = f % looks;
    e.textureSlot[i] = 11;
    e.subState[i] = 501;
    const int32_t a = GameRand();
    // For a non-negative draw the heading lies in 0..3.1414: a draw of 15708 gives 1.5708.
    e.angle[i] = static_cast<float>((a % 31415) / 10000.0);
    const int32_t sp = GameRand();
    // Spin per frame lies in -0.01..0.00999.
    e.spin[i] = static_cast<float>((sp % 2000) / 100000.0 - 0.01);
    // maxSpeed stays at 1, while speed is redrawn into 0..0.49999 and the velocity uses the drawn
    // speed.
    e.speed[i] = e.maxSpeed[i] = 1.0f;
    const int32_t v = GameRand();
    e.speed[i] = static_cast<float>((v % 50000) / 100000.0);
    e.velX[i] = std::cos(e.angle[i]) * e.speed[i];
    e.velY[i] = std::sin(e.angle[i]) * e.speed[i];
    e.alpha[i] = 255;
    e.scoreValue[i] = 500;
    return look;
}

void SetUpLargeBody(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    e.hp[i] = e.maxHp[i] = 64.0f;
    e.lockCount[i] = 2;
    const int32_t f = SetUpBody(e, i, 4);
    // Looks 0..3 are 128-wide cells along the top row.
    e.srcLeft[i] = static_cast<float>(128 * f);
    e.srcTop[i] = 0.0f;
    e.srcRight[i] = e.srcLeft[i] + 128.0f;
    e.srcBottom[i] = 128.0f;
    e.itemValue[i] = 300;
    e.scaleX[i] = e.scaleY[i] = 1.0f;
    e.targetScale[i] = 1.2f;
    e.hitHalfW[i] = e.hitHalfH[i] = 40.0f;
    e.tallyMode[i] = 1;
    // The gun takes the current objectSerial and the counter moves on. AddEntry receives the
    // body's position and angle, the gun serial and this entry's index.
    const int32_t gun = objectSerial;
    objectSerial += 1;
    pool.AddEntry(kBodyGunKind, e.worldX[i], e.worldY[i], e.angle[i], gun, i);
    e.drawLayer[i] = 1;
}

void SetUpSmallBody(EnemyH::Entries& e, int32_t i) {
    e.hp[i] = e.maxHp[i] = 12.0f;
    e.lockCount[i] = 0;
    const int32_t f = SetUpBody(e, i, 16);
    // Looks below 8 use row 128 and column f; looks 8..15 use row 192 and column f / 2. Look 12
    // gives column 6, so srcLeft is 384.
    const int32_t column = f < 8 ? f : f / 2;
    e.srcLeft[i] = static_cast<float>(64 * column);
    e.srcTop[i] = f < 8 ? 128.0f : 192.0f;
    e.srcRight[i] = e.srcLeft[i] + 64.0f;
    e.srcBottom[i] = e.srcTop[i] + 64.0f;
    e.itemValue[i] = 500;
    const int32_t s = GameRand();
    // Scale lies in 0.75..1.74999, and the hit half-size is 24 times it: a scale of 1.0 gives 24.
    e.targetScale[i] = static_cast<float>((s % 100000) / 100000.0 + 0.75);
    e.scaleX[i] = e.scaleY[i] = e.targetScale[i];
    e.hitHalfW[i] = e.hitHalfH[i] = 24.0f * e.targetScale[i];
}

void SetUpStandingSprite(EnemyH::Entries& e, int32_t i) {
    e.hitLayer[i] = 76;
    e.hp[i] = e.maxHp[i] = 9999.0f;
    e.firePattern[i] = 15;
    const int32_t t = GameRand();
    e.fireTimer[i] = t % 100 + 100;
    e.baseFrame[i] = e.frame[i] = 0;
    e.deathMode[i] = 40;
    e.lockCount[i] = -1;
    e.srcLeft[i] = 0.0f;
    e.srcTop[i] = 0.0f;
    e.srcRight[i] = 128.0f;
    e.srcBottom[i] = 224.0f;
    e.textureSlot[i] = 8;
    e.scoreValue[i] = e.itemValue[i] = 4000;
    // Takes the global forwardSpeed at the moment of set-up.
    e.speed[i] = e.maxSpeed[i] = forwardSpeed;
    e.scaleX[i] = 1.1f;
    e.scaleY[i] = 1.25f;
    e.targetScale[i] = 1.1f;
    e.hitHalfW[i] = e.hitHalfH[i] = 40.0f;
    // The aim offsets keep the spawn position.
    e.aimOffsetX[i] = e.worldX[i];
    e.aimOffsetY[i] = e.worldY[i];
    e.state[i] = 63;
    const int32_t c = GameRand();
    e.cycle[i] = c % 1000;
    e.shadowMode[i] = 1;
    e.alpha[i] = 255;
    e.drawLayer[i] = 2;
}

void StepLargeBody(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    e.worldX[i] += e.velX[i];
    e.worldY[i] += e.velY[i];
    // Movement always runs, but spin and the scale pulse run only while a Player task exists. The
    // pulse moves between 0.95 and 1.05 at 0.0002 per frame, so going from 1.0 down to 0.95 takes
    // 250 frames.
    if (FindTaskByGroup(TaskGroup::Player, 0) != nullptr) {
        e.angle[i] += e.spin[i];
        if (e.subState[i] == 501) {
            e.scaleX[i] -= 0.0002f;
            e.scaleY[i] -= 0.0002f;
            if (e.scaleX[i] < 0.95f) {
                e.subState[i] = 500;
            }
        } else if (e.subState[i] == 500) {
            e.scaleX[i] += 0.0002f;
            e.scaleY[i] += 0.0002f;
            if (e.scaleX[i] > 1.05f) {
                e.subState[i] = 501;
            }
        }
    }
    pool.TouchPlayer(0, EntryIndex(i), 0);
}

void StepSmallBody(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    e.angle[i] += e.spin[i];
    e.worldX[i] += e.velX[i];
    e.worldY[i] += e.velY[i];
    // Hit tests and player contact happen only when IsOnScreen with margin 128 returns 1.
    if (pool.IsOnScreen(EntryIndex(i), 128.0f) == 1) {
        pool.HitTestObjects(EntryIndex(i));
        pool.TouchPlayer(0, EntryIndex(i), 0);
    }
}

void StepStandingSprite(EnemyH::Entries& e, int32_t i) {
    e.animTick[i] += 1;
    // The frame advances every 13 ticks, cycling 0..3 over 128-wide cells.
    if (e.animTick[i] > 12) {
        e.animTick[i] = 0;
        e.frame[i] = e.frame[i] >= 3 ? 0 : e.frame[i] + 1;
        e.srcLeft[i] = static_cast<float>(e.frame[i] * 128);
        e.srcTop[i] = 0.0f;
        e.srcRight[i] = e.srcLeft[i] + 128.0f;
        e.srcBottom[i] = 224.0f;
    }
}

void StepItem(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    // The item code in ownerId goes with the pick-up contact.
    pool.TouchPlayer(kPickUp, EntryIndex(i), e.ownerId[i]);
    // A picked-up item has been freed; the pulse still runs on its old fields.
    e.angle[i] += 0.01f;
    // Grows by 0.02 per frame up to 2.0, then shrinks down to 1.5; it starts at 1.75 in kGrowing.
    if (e.subState[i] == kShrinking) {
        if (e.scaleX[i] > 1.5f) {
            e.scaleX[i] -= 0.02f;
            e.scaleY[i] -= 0.02f;
        } else {
            e.subState[i] = kGrowing;
        }
    } else if (e.scaleX[i] < 2.0f) {
        e.scaleX[i] += 0.02f;
        e.scaleY[i] += 0.02f;
    } else {
        e.subState[i] = kShrinking;
    }
}

void StepCompanion(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    int32_t parent = -1;
    // Linear search, bounded by both usedCount and kEntries; the first matching serial is the
    // parent. With no match the companion is removed.
    for (int32_t j = 0; j < pool.usedCount() && j < EnemyH::kEntries; ++j) {
        if (e.serial[j] == e.ownerId[i]) {
            parent = j;
            break;
        }
    }
    if (parent >= 0) {
        if (e.kind[parent] == kFreeEntryKind) {
            pool.RemoveEntry(EntryIndex(i));
        }
        e.worldX[i] = e.worldX[parent];
        e.worldY[i] = e.worldY[parent];
        // The companion is drawn 0.5 larger than its parent on each axis.
        e.scaleX[i] = e.scaleX[parent] + 0.5f;
        e.scaleY[i] = e.scaleY[parent] + 0.5f;
        e.alpha[i] = e.alpha[parent];
        e.shadowMode[i] = e.shadowMode[parent];
    } else {
        pool.RemoveEntry(EntryIndex(i));
    }
    e.animTick[i] = 0;
    // The frame steps by 2; when frame mod 8 is 0 or 1 it drops back to baseFrame plus 0 or 1.
    // From base 0 the frames run 2, 4, 6, then 8 resets to 0 or 1. The source cell is 32 pixels,
    // with column frame % 16 and row frame / 16.
    e.frame[i] += 2;
    if (e.frame[i] % 8 == 0 || e.frame[i] % 8 == 1) {
        const int32_t r = GameRand();
        e.frame[i] = e.baseFrame[i] + r % 2;
    }
    e.srcLeft[i] = static_cast<float>((e.frame[i] % 16) * 32);
    e.srcTop[i] = static_cast<float>((e.frame[i] / 16) * 32);
    e.srcRight[i] = e.srcLeft[i] + 32.0f;
    e.srcBottom[i] = e.srcTop[i] + 32.0f;
}

void StepCarrier(EnemyH::Entries& e, int32_t i) {
    e.worldX[i] -= e.velX[i];
    e.worldY[i] -= e.velY[i];
    e.animTick[i] += 1;
    // The frame advances every 7 ticks, cycling 0..5 along the row at 416..448.
    if (e.animTick[i] > 6) {
        e.animTick[i] = 0;
        e.frame[i] = e.frame[i] >= 5 ? 0 : e.frame[i] + 1;
    }
    e.srcLeft[i] = static_cast<float>(e.frame[i] * 32);
    e.srcTop[i] = 416.0f;
    e.srcRight[i] = e.srcLeft[i] + 32.0f;
    e.srcBottom[i] = 448.0f;
}

} // namespace

// An invisible marker: the cell it would show is the empty corner of the shared sheet.
void SetUpMarker(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    e.hitLayer[i] = 77;
    e.lockCount[i] = -1;
    e.hp[i] = e.maxHp[i] = 9999.0f;
    e.baseFrame[i] = 0;
    e.frame[i] = 2;
    e.srcLeft[i] = 416.0f;
    e.srcTop[i] = 480.0f;
    e.srcRight[i] = 448.0f;
    e.srcBottom[i] = 512.0f;
    e.hitHalfW[i] = e.hitHalfH[i] = 0.0f;
    e.shadowMode[i] = -1;
}

// Codes 0..5 map to themselves, 6 and 7 swap, 8 and 9 swap, and any other code, including a
// negative one, gives 0.
int32_t ItemIcon(int32_t code) {
    switch (code) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        return code;
    case 6:
        return 7;
    case 7:
        return 6;
    case 8:
        return 9;
    case 9:
        return 8;
    default:
        return 0;
    }
}

// Kinds not listed return false with the entry untouched.
bool SetUp(EnemyH& pool, int32_t i) {
    switch (pool.e.kind[i]) {
    case kItem:
        SetUpItem(pool.e, i);
        return true;
    case kCompanion:
        SetUpCompanion(pool.e, i);
        return true;
    case kItemCarrier:
        SetUpCarrier(pool.e, i);
        return true;
    case kLargeBody:
        SetUpLargeBody(pool, i);
        return true;
    case kSmallBody:
        SetUpSmallBody(pool.e, i);
        return true;
    case kStandingSprite:
        SetUpStandingSprite(pool.e, i);
        return true;
    case kBeacon:
        SetUpMarker(pool, i);
        // A beacon is the marker set fully transparent.
        pool.e.alpha[i] = 0;
        return true;
    default:
        return false;
    }
}

bool Step(EnemyH& pool, int32_t i) {
    switch (pool.e.kind[i]) {
    case kItem:
        StepItem(pool, i);
        return true;
    case kCompanion:
        StepCompanion(pool, i);
        return true;
    case kItemCarrier:
        StepCarrier(pool.e, i);
        return true;
    case kLargeBody:
        StepLargeBody(pool, i);
        return true;
    case kSmallBody:
        StepSmallBody(pool, i);
        return true;
    case kStandingSprite:
        StepStandingSprite(pool.e, i);
        return true;
    case kBeacon:
        // The beacon is removed as soon as CountKind reports any item in the pool.
        if (pool.CountKind(kItem) != 0) {
            pool.RemoveEntry(EntryIndex(i));
        }
        return true;
    default:
        return false;
    }
}

} // namespace EnemyHSpecial
