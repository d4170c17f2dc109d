/*
 * Sets up and steps a vessel built from several pool entries: a sentry that stands alone, a core
 * that steers toward random goals, and parts that the core adds as entries owned by its slot.
 * SetUp and Step check for the sentry kind, then the core kind, then the part table, and answer
 * false for any other kind. Each frame a part copies its core's scale, state, angle and speed,
 * then sits PartRadius away from the core along PartAngle. Parts 1006 and 1007 raise fire requests
 * while the core's fire timer is under 20. A part dies once its core's slot holds the free kind.
 */
#include "enemies/h/EnemyHVessel.h"

#include <cmath>
#include <new>

#include "enemies/h/EnemyH.h"
#include "enemies/h/EnemyHRiderRules.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Explosion.h"

namespace EnemyHVessel {

namespace {

using namespace EnemyHRules;

// Just short of pi/2 and pi. PartAngle uses them to turn a part's placement angle away from the
// core's facing.
constexpr float kBack = 1.57075f, kSide = 3.1415f;
// kIdle in fireTimer marks a sentry waiting to arm; kDisarmed in state stops it from arming again.
constexpr int32_t kIdle = 99999, kDisarmed = 1;

struct Rect {
    float left, top, right, bottom;
};

void SetRect(EnemyH::Entries& e, int32_t i, const Rect& r) {
    e.srcLeft[i] = r.left;
    e.srcTop[i] = r.top;
    e.srcRight[i] = r.right;
    e.srcBottom[i] = r.bottom;
}

// What a sentry takes by stage: the last stage's sentries are weaker and use its own sheet.
struct SentryRow {
    float hp;
    int32_t lockCount;
    Rect rect;
    int32_t textureSlot, firePattern, score, itemValue, shadowMode;
};
constexpr SentryRow kLastStageSentry{.hp = 128.0f,
                                     .lockCount = 4,
                                     .rect = {0.0f, 448.0f, 64.0f, 512.0f},
                                     .textureSlot = 13,
                                     .firePattern = 27,
                                     .score = 2000,
                                     .itemValue = 1000,
                                     .shadowMode = 13};
constexpr SentryRow kOtherStageSentry{.hp = 256.0f,
                                      .lockCount = 8,
                                      .rect = {0.0f, 128.0f, 64.0f, 192.0f},
                                      .textureSlot = 8,
                                      .firePattern = 14,
                                      .score = 500,
                                      .itemValue = 300,
                                      .shadowMode = 2};

// A part's own values; a part that fires has its gun values too.
struct PartRow {
    int32_t kind, hitLayer, lockCount; // lockCount 0: kept
    Rect rect;
    int32_t drawLayer;
    bool gun;
};
constexpr PartRow kPartRows[8] = {
    {.kind = 1003, .hitLayer = 77, .lockCount = 0, .rect = {0, 0, 32, 32}, .drawLayer = 3, .gun = false},
    {.kind = 1004,
     .hitLayer = 75,
     .lockCount = -1,
     .rect = {256, 128, 320, 192},
     .drawLayer = 1,
     .gun = false},
    {.kind = 1005, .hitLayer = 75, .lockCount = -1, .rect = {0, 128, 64, 192}, .drawLayer = 0, .gun = false},
    {.kind = 1006, .hitLayer = 77, .lockCount = -1, .rect = {0, 192, 32, 256}, .drawLayer = 3, .gun = true},
    {.kind = 1007,
     .hitLayer = 77,
     .lockCount = -1,
     .rect = {128, 192, 160, 256},
     .drawLayer = 3,
     .gun = true},
    {.kind = 1008, .hitLayer = 77, .lockCount = -1, .rect = {256, 0, 320, 32}, .drawLayer = 1, .gun = false},
    {.kind = 1010,
     .hitLayer = 77,
     .lockCount = -1,
     .rect = {256, 192, 288, 256},
     .drawLayer = 1,
     .gun = true},
    {.kind = 1011,
     .hitLayer = 77,
     .lockCount = -1,
     .rect = {384, 192, 416, 256},
     .drawLayer = 1,
     .gun = true},
};

const PartRow* PartOf(int32_t kind) {
    // Linear search of the eight rows. The nullptr returned for any other kind is what makes SetUp
    // and Step answer false.
    for (const PartRow& r : kPartRows) {
        if (r.kind == kind) {
            return &r;
        }
    }
    return nullptr;
}

void SetUpSentry(EnemyH::Entries& e, int32_t i) {
    // Stage 13 takes the weaker row on texture slot 13; every other stage takes the 256-point row.
    const SentryRow& row = stageId == 13 ? kLastStageSentry : kOtherStageSentry;
    e.hitLayer[i] = 76;
    e.speed[i] = e.maxSpeed[i] = 1.0f;
    // Start timer of 20 to 39 and a random start angle of 0 to 3.1414 rad. subState 501 starts the
    // pulse shrinking.
    const int32_t t = GameRand();
    e.fireTimer[i] = t % 20 + 20;
    e.baseFrame[i] = 88;
    e.frame[i] = 90;
    e.deathMode[i] = 42;
    e.alpha[i] = 255;
    e.scaleX[i] = e.scaleY[i] = 1.0f;
    e.targetScale[i] = 1.2f;
    e.subState[i] = 501;
    const int32_t a = GameRand();
    e.angle[i] = static_cast<float>((a % 31415) / 10000.0);
    e.hitHalfW[i] = e.hitHalfH[i] = 24.0f;
    e.tallyMode[i] = 1;
    e.hp[i] = e.maxHp[i] = row.hp;
    e.lockCount[i] = row.lockCount;
    SetRect(e, i, row.rect);
    e.textureSlot[i] = row.textureSlot;
    e.firePattern[i] = row.firePattern;
    e.scoreValue[i] = row.score;
    e.itemValue[i] = row.itemValue;
    e.shadowMode[i] = row.shadowMode;
}

// The steering goal and the turn divisor stay what the slot holds.
void SetUpCore(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    e.hitLayer[i] = 76;
    e.speed[i] = e.maxSpeed[i] = 8.0f;
    e.hp[i] = e.maxHp[i] = 256.0f;
    e.firePattern[i] = 14;
    const int32_t t = GameRand();
    e.fireTimer[i] = t % 20 + 20;
    e.baseFrame[i] = 0;
    e.frame[i] = 2;
    e.deathMode[i] = 76;
    e.alpha[i] = 255;
    e.scaleX[i] = e.scaleY[i] = e.targetScale[i] = 1.0f;
    e.lockCount[i] = 8;
    SetRect(e, i, {0.0f, 32.0f, 96.0f, 128.0f});
    e.textureSlot[i] = 15;
    e.scoreValue[i] = 2500;
    e.subState[i] = 2;
    e.itemValue[i] = 1500;
    e.angle[i] = 0.0f;
    e.hitHalfW[i] = e.hitHalfH[i] = 24.0f;
    e.tallyMode[i] = 1;
    e.drawLayer[i] = 2;
    e.shadowMode[i] = 2;
    // Parts are added after the core's fields are set. Each gets the next objectSerial and the
    // core's slot i as owner, and starts at the core's position with angle 0.
    for (const int32_t part : kParts) {
        const int32_t s = objectSerial;
        objectSerial += 1;
        pool.AddEntry(part, e.worldX[i], e.worldY[i], e.angle[i], s, i);
    }
}

void SetUpPart(EnemyH::Entries& e, int32_t i, const PartRow& row) {
    // Parts get immune hit points and tally mode -1. Their shadow mode of -1 makes the stage-9
    // shadow check leave them alone.
    e.hp[i] = e.maxHp[i] = EnemyH::kImmuneHp;
    e.scaleX[i] = e.scaleY[i] = 1.0f;
    e.targetScale[i] = 1.2f;
    e.textureSlot[i] = 15;
    e.subState[i] = 2;
    e.angle[i] = 0.0f;
    e.tallyMode[i] = -1;
    e.shadowMode[i] = -1;
    e.hitLayer[i] = row.hitLayer;
    if (row.lockCount != 0) {
        e.lockCount[i] = row.lockCount;
    }
    SetRect(e, i, row.rect);
    e.drawLayer[i] = row.drawLayer;
    if (row.kind == 1004) {
        e.scoreValue[i] = 1500;
        e.itemValue[i] = 1200;
        GameRand(); // drawn and not used
        e.hitHalfW[i] = e.hitHalfH[i] = 8.0f;
    } else if (row.kind == 1008) {
        e.alpha[i] = 128;
    }
    // Gun rows get pattern 14 and a timer of 20 to 39. In StepPart, 1006 and 1007 replace the
    // pattern with 0 when they raise a request.
    if (row.gun) {
        e.firePattern[i] = 14;
        const int32_t t = GameRand();
        e.fireTimer[i] = t % 20 + 20;
        e.baseFrame[i] = 0;
        e.frame[i] = 2;
        e.deathMode[i] = 76;
        e.itemValue[i] = 200;
    }
}

// --- the sentry ---

void ArmSentry(EnemyH::Entries& e, int32_t i) {
    // Stage 13 sentries fire without aiming. While counting down, each value under 20 that is a
    // multiple of 8 requests fire (16, 8, 0), and at -1 the timer reloads to 40 to 69.
    if (stageId == 13) {
        e.fireTimer[i] -= 1;
        if (e.fireTimer[i] < 20) {
            if (e.fireTimer[i] % 8 == 0) {
                e.fireRequest[i] = 1;
            }
            if (e.fireTimer[i] < 0) {
                const int32_t r = GameRand();
                e.fireTimer[i] = r % 30 + 40;
            }
        }
        return;
    }
    // The angle is never wrapped: once it has passed the facing angle it never arms again.
    const float b = std::atan2(cameraY - e.worldY[i], cameraX - e.worldX[i]) - kHalfPi;
    if (e.fireTimer[i] == kIdle && e.state[i] != kDisarmed && b - 0.1f < e.angle[i] &&
        e.angle[i] < b + 0.1f && fieldLeft < e.spriteX[i] && e.spriteX[i] < fieldRight &&
        fieldTop < e.spriteY[i] && e.spriteY[i] < fieldBottom) {
        e.fireTimer[i] = 50;
    }
    // An armed sentry plays its warning on the frame the timer is 50. It then requests fire at 16,
    // 11, 6 and 1 (timer % 5 == 1), and at -1 it goes idle and disarmed. A start timer of 20 to 39
    // is also at most 50, so it counts down the same way, without the warning.
    if (e.fireTimer[i] <= 50) {
        if (e.fireTimer[i] == 50) {
            PlaySe(65);
        }
        e.fireTimer[i] -= 1;
        if (e.fireTimer[i] < 20) {
            if (e.fireTimer[i] % 5 == 1) {
                e.fireRequest[i] = 1;
            }
            if (e.fireTimer[i] < 0) {
                e.fireTimer[i] = kIdle;
                e.state[i] = kDisarmed;
            }
        }
    }
}

// Below 32 hit points the sentry smokes and bleeds one point a puff.
void SentrySmoke(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    if (e.hp[i] >= 32.0f) {
        return;
    }
    const int32_t r = GameRand();
    if (r % 3 != 1) {
        return;
    }
    // The puff appears only if a task block is allocated; the sound and the DestroyEntry call
    // happen either way. The puff's velocity components each run from -5 to 4.99.
    if (void* block = AllocTask(static_cast<uint32_t>(sizeof(Explosion)), pool.priority + 0.001f)) {
        const int32_t ry = GameRand();
        const int32_t rx = GameRand();
        new (block)
            Explosion(0, e.worldX[i], e.worldY[i], 0.5f, 0.5f, static_cast<float>(rx % 1000 / 100.0 - 5.0),
                      static_cast<float>(ry % 1000 / 100.0 - 5.0));
    }
    PlaySe(1);
    pool.DestroyEntry(0, 1.0f, EntryIndex(i));
    // Each puff also shrinks the sentry by 0.005 while its scale is over 0.5.
    if (e.scaleX[i] > 0.5f) {
        e.scaleX[i] -= 0.005f;
        e.scaleY[i] -= 0.005f;
    }
}

void StepSentry(EnemyH& pool, int32_t i, TaskEx* ship) {
    auto& e = pool.e;
    // Without a ship the sentry does not turn, pulse or arm, but it still smokes, animates and
    // touches the player.
    if (ship != nullptr) {
        e.angle[i] += 0.01f;
        // The pulse swings the scale between just under 0.95 and just over 1.25, by 0.005 a frame.
        if (e.subState[i] == 501) {
            e.scaleX[i] -= 0.005f;
            e.scaleY[i] -= 0.005f;
            if (e.scaleX[i] < 0.95f) {
                e.subState[i] = 500;
            }
        } else if (e.subState[i] == 500) {
            e.scaleX[i] += 0.005f;
            e.scaleY[i] += 0.005f;
            if (e.scaleX[i] > 1.25f) {
                e.subState[i] = 501;
            }
        }
        ArmSentry(e, i);
    }
    SentrySmoke(pool, i);
    e.animTick[i] += 1;
    // The frame advances every 8 steps through cells 0 to 7, each 64 wide.
    if (e.animTick[i] > 7) {
        e.animTick[i] = 0;
        e.frame[i] = e.frame[i] >= 7 ? 0 : e.frame[i] + 1;
        e.srcLeft[i] = static_cast<float>(64 * e.frame[i]);
        e.srcRight[i] = e.srcLeft[i] + 64.0f;
    }
    pool.TouchPlayer(0, EntryIndex(i), 0);
}

// --- the core ---

void NewGoal(EnemyH::Entries& e, int32_t i) {
    const int32_t gx = GameRand();
    // Goal offsets run from -100 to 99 on each axis.
    e.aimOffsetX[i] = static_cast<float>(gx % 200 - 100);
    const int32_t gy = GameRand();
    e.aimOffsetY[i] = static_cast<float>(gy % 200 - 100);
}

void StepCore(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    // SteerToAim returns the distance left to the goal. At 100 or more, a countdown picks a new
    // goal when it drops below 0 and then restarts at 0 to 299. Closer in, a new goal comes on one
    // frame in a hundred.
    const float d = pool.SteerToAim(EntryIndex(i), 1, 0.1f, 0.1f);
    if (d >= 100.0f) {
        e.auxCounter[i] -= 1;
        if (e.auxCounter[i] < 0) {
            NewGoal(e, i);
            const int32_t r = GameRand();
            e.auxCounter[i] = r % 300;
        }
    } else {
        const int32_t r = GameRand();
        if (r % 100 == 55) {
            NewGoal(e, i);
        }
    }
    // hitFlag 3 is answered once: above speed 1.5 the core picks a new goal, and the flag then
    // drops to 2.
    if (e.hitFlag[i] == 3) {
        if (e.speed[i] > 1.5f) {
            NewGoal(e, i);
        }
        e.hitFlag[i] = 2;
    }
    const float s = e.speed[i];
    // Sprite column by speed: under -4 gives 0, under -2 gives 1, under 0 gives 2, otherwise 3. A
    // speed of -3 gives column 1, at srcLeft 96.
    const int32_t n = s < -4.0f ? 0 : s < -2.0f ? 1 : s < 0.0f ? 2 : 3;
    e.srcLeft[i] = static_cast<float>(96 * n);
    e.srcRight[i] = e.srcLeft[i] + 96.0f;
    // The core fires only while its speed is under -2. The timer counts down, and once it is under
    // 20 each frame has a one-in-six chance of requesting pattern 0; below 0 it reloads to 50. At
    // other speeds the timer is held at 30, which also keeps the parts' guns quiet.
    if (s < -2.0f) {
        e.fireTimer[i] -= 1;
        if (e.fireTimer[i] < 20) {
            if (e.fireTimer[i] < 0) {
                e.fireTimer[i] = 50;
            }
            const int32_t r = GameRand();
            if (r % 6 == 3) {
                e.firePattern[i] = 0;
                e.fireRequest[i] = 1;
            }
        }
    } else {
        e.fireTimer[i] = 30;
    }
    // The facing follows the velocity, less a quarter turn, so heading = angle + pi/2 points along
    // the motion.
    e.angle[i] = std::atan2(e.velY[i], e.velX[i]) - kHalfPi;
}

// --- the parts ---

float PartAngle(int32_t kind, float a) {
    switch (kind) {
    case 1003:
    case 1004:
    case 1005:
        return a - kBack;
    case 1007:
        return a + kSide;
    case 1008:
        return a + kBack;
    default:
        return a;
    }
}

// Column 0-3 by the core's speed (the last one counts down).
int32_t Column(float s, float first, float second, float third) {
    return s < first ? 0 : s < second ? 1 : s < third ? 2 : 3;
}

// A four-cell loop at five frames a cell.
void PartLoop(EnemyH::Entries& e, int32_t i, float base, float width) {
    e.animTick[i] += 1;
    if (e.animTick[i] > 4) {
        e.animTick[i] = 0;
        e.frame[i] = e.frame[i] >= 3 ? 0 : e.frame[i] + 1;
        // srcLeft is base plus width times the cell: base 256, width 64 and cell 2 give 384.
        e.srcLeft[i] = base + width * static_cast<float>(e.frame[i]);
        e.srcRight[i] = e.srcLeft[i] + width;
    }
}

void PartSprite(EnemyH::Entries& e, int32_t i, float s) {
    switch (e.kind[i]) {
    case 1003: {
        const int32_t n = Column(s, -3.0f, -2.0f, 1.0f);
        e.srcLeft[i] = static_cast<float>(32 * n);
        e.srcRight[i] = e.srcLeft[i] + 32.0f;
        break;
    }
    case 1004:
        PartLoop(e, i, 256.0f, 64.0f);
        break;
    case 1005:
        PartLoop(e, i, 0.0f, 64.0f);
        break;
    case 1006:
        PartLoop(e, i, 0.0f, 32.0f);
        break;
    case 1007:
        PartLoop(e, i, 128.0f, 32.0f);
        break;
    case 1008: {
        const int32_t r = GameRand(); // the exhaust flickers
        // Picks one of four 64-wide cells from 256 on every frame.
        e.srcLeft[i] = static_cast<float>(256 + 64 * (r % 4));
        e.srcRight[i] = e.srcLeft[i] + 64.0f;
        break;
    }
    case 1010: {
        const int32_t n = Column(s, -4.0f, -2.0f, 0.0f);
        e.srcLeft[i] = static_cast<float>(256 + 32 * n);
        e.srcRight[i] = e.srcLeft[i] + 32.0f;
        break;
    }
    default: { // 1011 runs its columns the other way
        // With base 386 and reversed columns, speed 8 gives column 3 from Column, so n is 0 and
        // srcLeft is 386.
        const int32_t n = 3 - Column(s, -4.0f, -2.0f, 0.0f);
        e.srcLeft[i] = static_cast<float>(386 + 32 * n);
        e.srcRight[i] = e.srcLeft[i] + 32.0f;
        break;
    }
    }
}

// A part follows whatever entry holds its core's slot; a free (or out-of-range) slot kills it.
void StepPart(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    // Parts act only with subState 2, the value SetUpPart gives them; any other value freezes the
    // part.
    if (e.subState[i] != 2) {
        return;
    }
    const int32_t k = e.kind[i];
    const int32_t c = OwnerIndex(e.ownerId[i]);
    // With no core slot (c < 0), the part keeps its last position and works with speed 0.
    float s = 0.0f;
    if (c >= 0) {
        e.scaleX[i] = e.scaleX[c];
        e.scaleY[i] = e.scaleY[c];
        e.state[i] = e.state[c];
        e.angle[i] = e.angle[c];
        s = e.speed[c];
        e.radius[i] = PartRadius(k, s);
    }
    // Part 1003 picks its sprite before the free-slot check; the other parts pick theirs after it.
    if (k == 1003) {
        PartSprite(e, i, s);
    }
    if (c >= 0) {
        const float t = PartAngle(k, e.angle[i]);
        // The offset is multiplied by the part's copied scale, so parts move out and in with the
        // core's scale.
        e.worldX[i] = e.worldX[c] + std::cos(t) * e.radius[i] * e.scaleX[i];
        e.worldY[i] = e.worldY[c] + std::sin(t) * e.radius[i] * e.scaleY[i];
    }
    // Once the core's slot holds the free kind, the exhaust is removed outright, and every other
    // part goes through DestroyEntry with kImmuneHp.
    if (OwnerKind(pool, e.ownerId[i]) == kFreeEntryKind) {
        if (k == 1008) {
            pool.RemoveEntry(EntryIndex(i)); // the exhaust just goes out
        } else {
            pool.DestroyEntry(0, EnemyH::kImmuneHp, EntryIndex(i));
        }
    }
    if (k != 1003) {
        PartSprite(e, i, s);
    }
    // Guns 1006 and 1007 fire within the core's window (its timer under 20), on one frame in six.
    if ((k == 1006 || k == 1007) && c >= 0 && e.fireTimer[c] < 20) {
        const int32_t r = GameRand();
        if (r % 6 == 3) {
            e.firePattern[i] = 0;
            e.fireRequest[i] = 1;
        }
    }
}

} // namespace

float PartRadius(int32_t kind, float s) {
    // Signed distance from the core by speed; a negative value puts the part on the opposite side
    // of PartAngle. For example, 1006 at speed 8 gives 2.5 * 8 - 24 = -4, and at speed 0 gives
    // -24; 1008 at speed 8 gives -44.
    switch (kind) {
    case 1003:
        return 8.0f - 1.5f * s;
    case 1004:
        return 4.0f * s - 8.0f;
    case 1005:
        return 5.5f * s - 20.0f;
    case 1006:
    case 1007:
        return 2.5f * s - 24.0f;
    case 1008:
        return -1.5f * s - 32.0f;
    case 1010:
        return -20.0f;
    default:
        return 20.0f;
    }
}

bool SetUp(EnemyH& pool, int32_t i) {
    // Checks the sentry kind, then the core kind, then the part table; false leaves the kind for
    // the caller.
    const int32_t k = pool.e.kind[i];
    if (k == kSentry) {
        SetUpSentry(pool.e, i);
        return true;
    }
    if (k == kCore) {
        SetUpCore(pool, i);
        return true;
    }
    if (const PartRow* row = PartOf(k)) {
        SetUpPart(pool.e, i, *row);
        return true;
    }
    return false;
}

bool Step(EnemyH& pool, int32_t i, TaskEx* ship) {
    // Same order as SetUp; the ship matters only to the sentry.
    const int32_t k = pool.e.kind[i];
    if (k == kSentry) {
        StepSentry(pool, i, ship);
        return true;
    }
    if (k == kCore) {
        StepCore(pool, i);
        return true;
    }
    if (PartOf(k) != nullptr) {
        StepPart(pool, i);
        return true;
    }
    return false;
}

} // namespace EnemyHVessel
