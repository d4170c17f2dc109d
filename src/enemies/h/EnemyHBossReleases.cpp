// The boss-family kinds that sit on a boss's part or leave a boss: the gun pod and the two hatches
// on the stage-4 boss's parts (2000-2002), the orbs that grow on a boss and fly at the ship
// (2130, 2131, 2133) and the flash that swallows the player's missiles (2132).
#include <cmath>
#include <new>

#include "enemies/pool/EnemyAim.h"
#include "enemies/h/EnemyH.h"
#include "enemies/h/EnemyHBossKinds.h"
#include "enemies/h/EnemyHRiderRules.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect4.h"
#include "effects/Explosion.h"
#include "shots/MyShot2.h"

namespace EnemyHBossKinds {

namespace {

using namespace EnemyHRules;

// Marks a pod whose part has not yet faded in. HitLayerRule swaps it for a real lock count (3 for
// the gun pod, 8 for a hatch) once the part's alpha passes 200.
constexpr int32_t kUnarmed = -9999;
// The orbs' two sub-states: they grow on their owner while charging, then leave at full size while
// flying.
constexpr int32_t kCharging = -1, kFlying = 2;
// The alpha pulse's upward direction, held in moveMode; any other value makes PulseAlpha fall.
constexpr int32_t kRising = -1;
constexpr int32_t kChargingCore = kChargingCoreKind;

struct Rect {
    float left, top, right, bottom;
};

// The values each kind of this half writes at set-up, by name. A negative half size, colour or
// texture slot keeps the frame's value.
struct Row {
    int32_t kind;
    int32_t subState, hitLayer;
    // A negative radius is also kept, as Apply shows: only the ring orb (6) and the part orb (9)
    // write one, and the part orb replaces its own while it charges.
    float speed, radius, hp;
    int32_t firePattern;
    int32_t fireDivisor; // the fire timer's draw; 0: no draw, the timer starts at 0
    int32_t baseFrame, frame;
    Rect rect;
    int32_t textureSlot, bank;
    float scale, targetScale, half;
    int32_t colorR, colorG, colorB;
    int32_t deathMode, shadowMode, score, itemValue;
};

// RowOf searches these by kind alone, so their order does not matter. A kind absent from the table
// makes SetUpReleases answer false and leaves the entry to the other half.
constexpr Row kRows[7] = {
    {.kind = kGunPod,
     .subState = 43,
     .hitLayer = 77,
     .speed = 0.0f,
     .radius = -1.0f,
     .hp = 96.0f,
     .firePattern = 8,
     .fireDivisor = 150,
     .baseFrame = 160,
     .frame = 0,
     .rect = {256, 288, 288, 352},
     .textureSlot = -1,
     .bank = 9999,
     .scale = 0.5f,
     .targetScale = 1.0f,
     .half = -1.0f,
     .colorR = -1,
     .colorG = -1,
     .colorB = -1,
     .deathMode = 41,
     .shadowMode = 5,
     .score = 1000,
     .itemValue = 500},
    {.kind = kShotHatch,
     .subState = 43,
     .hitLayer = 77,
     .speed = 0.0f,
     .radius = -1.0f,
     .hp = 256.0f,
     .firePattern = 19,
     .fireDivisor = 50,
     .baseFrame = 160,
     .frame = 0,
     .rect = {0, 352, 32, 384},
     .textureSlot = -1,
     .bank = 9999,
     .scale = 0.5f,
     .targetScale = 1.0f,
     .half = -1.0f,
     .colorR = -1,
     .colorG = -1,
     .colorB = -1,
     .deathMode = 41,
     .shadowMode = 0,
     .score = 1000,
     .itemValue = 1000},
    {.kind = kSlowHatch,
     .subState = 43,
     .hitLayer = 77,
     .speed = 0.0f,
     .radius = -1.0f,
     .hp = 128.0f,
     .firePattern = 10,
     .fireDivisor = 50,
     .baseFrame = 176,
     .frame = 0,
     .rect = {0, 384, 32, 416},
     .textureSlot = -1,
     .bank = 9999,
     .scale = 0.5f,
     .targetScale = 1.0f,
     .half = -1.0f,
     .colorR = -1,
     .colorG = -1,
     .colorB = -1,
     .deathMode = 41,
     .shadowMode = 0,
     .score = 1000,
     .itemValue = 1000},
    {.kind = kRingOrb,
     .subState = kCharging,
     .hitLayer = 75,
     .speed = 6.0f,
     .radius = 6.0f,
     .hp = 32.0f,
     .firePattern = 29,
     .fireDivisor = 100,
     .baseFrame = 112,
     .frame = 112,
     .rect = {0, 64, 128, 192},
     .textureSlot = 20,
     .bank = 999,
     .scale = 0.25f,
     .targetScale = 1.0f,
     .half = 40.0f,
     .colorR = 255,
     .colorG = 255,
     .colorB = 0,
     .deathMode = -1,
     .shadowMode = -1,
     .score = 1,
     .itemValue = -1},
    {.kind = kChargedOrb,
     .subState = kCharging,
     .hitLayer = 76,
     .speed = 20.0f,
     .radius = -1.0f,
     .hp = 9999.0f,
     .firePattern = 29,
     .fireDivisor = 100,
     .baseFrame = 128,
     .frame = 128,
     .rect = {0, 256, 32, 288},
     .textureSlot = 26,
     .bank = 999,
     .scale = 0.5f,
     .targetScale = 1.0f,
     .half = 12.0f,
     .colorR = 255,
     .colorG = 255,
     .colorB = 0,
     .deathMode = -1,
     .shadowMode = -1,
     .score = 1,
     .itemValue = -1},
    {.kind = kFlash,
     .subState = kCharging,
     .hitLayer = 77,
     .speed = 6.0f,
     .radius = -1.0f,
     .hp = 32.0f,
     .firePattern = 999,
     .fireDivisor = 0,
     .baseFrame = 112,
     .frame = 112,
     .rect = {0, 64, 128, 192},
     .textureSlot = 20,
     .bank = 999,
     .scale = 1.0f,
     .targetScale = 4.0f,
     .half = 48.0f,
     .colorR = 0,
     .colorG = 255,
     .colorB = 255,
     .deathMode = -1,
     .shadowMode = -1,
     .score = 0,
     .itemValue = -1},
    {.kind = kPartOrb,
     .subState = kCharging,
     .hitLayer = 75,
     .speed = 9.0f,
     .radius = 9.0f,
     .hp = 32.0f,
     .firePattern = 29,
     .fireDivisor = 100,
     .baseFrame = 112,
     .frame = 112,
     .rect = {0, 64, 128, 192},
     .textureSlot = 20,
     .bank = 999,
     .scale = 0.1f,
     .targetScale = 0.5f,
     .half = 40.0f,
     .colorR = 255,
     .colorG = 212,
     .colorB = 212,
     .deathMode = -1,
     .shadowMode = -1,
     .score = 1,
     .itemValue = -1},
};

// A linear search over the seven rows; any kind of the riders' half, or no kind at all, gives
// nullptr.
const Row* RowOf(int32_t kind) {
    for (const Row& r : kRows) {
        if (r.kind == kind) {
            return &r;
        }
    }
    return nullptr;
}

// Relies on the gun pod and the two hatches having the consecutive kinds 2000-2002.
bool IsPod(int32_t kind) {
    return kind >= kGunPod && kind <= kSlowHatch;
}

void SetRect(EnemyH::Entries& e, int32_t i, const Rect& r) {
    e.srcLeft[i] = r.left;
    e.srcTop[i] = r.top;
    e.srcRight[i] = r.right;
    e.srcBottom[i] = r.bottom;
}

// The creation's angle is read first so that every non-pod starts moving along it at the row's
// speed. For example, the ring orb at angle 0 gets velX 6 and velY 0. A pod instead keeps x and y
// as offsets from its part, has no speed of its own and stays unarmed until its part shows.
void Apply(EnemyH::Entries& e, int32_t i, const Row& r, float x, float y, int32_t cycle, int32_t timer) {
    const float a = e.angle[i];
    if (IsPod(r.kind)) {
        e.aimOffsetX[i] = x;
        e.aimOffsetY[i] = y;
        e.state[i] = 2;
        e.maxSpeed[i] = 0.0f;
        e.lockCount[i] = kUnarmed;
        e.tallyMode[i] = 1;
    } else {
        e.moveMode[i] = kRising;
        e.lockCount[i] = -1;
        e.velX[i] = std::cos(a) * r.speed;
        e.velY[i] = std::sin(a) * r.speed;
        e.lifeTimer[i] = 0;
        e.spin[i] = 0.0f;
        // The orbs and the flash start at alpha 128 with the direction rising, the bottom of
        // PulseAlpha's 128-224 swing.
        e.alpha[i] = 128;
    }
    e.subState[i] = r.subState;
    e.hitLayer[i] = r.hitLayer;
    e.speed[i] = r.speed;
    if (r.radius >= 0.0f) {
        e.radius[i] = r.radius;
    }
    e.hp[i] = e.maxHp[i] = r.hp;
    e.firePattern[i] = r.firePattern;
    // cycle and timer come from SetUpReleases' draws: the cycle only for pods, the timer from the
    // row's fireDivisor.
    e.cycle[i] = cycle;
    e.fireTimer[i] = timer;
    e.baseFrame[i] = r.baseFrame;
    e.frame[i] = r.frame;
    SetRect(e, i, r.rect);
    if (r.textureSlot >= 0) {
        e.textureSlot[i] = r.textureSlot;
    }
    e.bank[i] = r.bank;
    e.scaleX[i] = e.scaleY[i] = r.scale;
    e.targetScale[i] = r.targetScale;
    if (r.half >= 0.0f) {
        e.hitHalfW[i] = e.hitHalfH[i] = r.half;
    }
    if (r.colorR >= 0) {
        e.colorR[i] = r.colorR;
        e.colorG[i] = r.colorG;
        e.colorB[i] = r.colorB;
    }
    e.deathMode[i] = r.deathMode;
    e.shadowMode[i] = r.shadowMode;
    e.scoreValue[i] = r.score;
    e.itemValue[i] = r.itemValue;
}

// --- the pods ---

// The main shots reach a pod only while its part's scale lies strictly inside the middle band; a
// pod is armed once its part is nearly opaque.
void HitLayerRule(EnemyH::Entries& e, int32_t i, int32_t ownerAlpha) {
    // While unarmed, the layer is left as it stands: the row's 77 for the gun pod, the part's
    // layer for a hatch. The arming frame sets 75 before the scale bands apply on the next frame.
    if (e.lockCount[i] == kUnarmed) {
        if (ownerAlpha > 200) {
            e.lockCount[i] = e.kind[i] == kGunPod ? 3 : 8;
            e.hitLayer[i] = 75;
        }
        return;
    }
    // Below 1.25 gives layer 75, strictly between 1.25 and 1.75 gives 76, and above 1.75 gives 77.
    // A scale of exactly 1.25 or 1.75 keeps last frame's layer. Example: a part at scale 1.5 puts
    // the pod on 76, the band in which the gun pod fires and the hatch cycles.
    const float s = e.scaleX[i];
    if (s > 1.25f && s < 1.75f) {
        e.hitLayer[i] = 76;
    } else if (s < 1.25f) {
        e.hitLayer[i] = 75;
    } else if (s > 1.75f) {
        e.hitLayer[i] = 77;
    }
}

// False when the part is gone: the pod is removed, and the rest of its step still runs.
void FollowPart(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    // The part is found each frame through the kind stored in ownerId. When it is missing, the
    // return skips every copy below, so the pod keeps its last position for the rest of this step.
    Boss* part = RiddenBossByKind(e.ownerId[i]);
    if (part == nullptr) {
        pool.RemoveEntry(EntryIndex(i));
        return;
    }
    e.scaleX[i] = part->scaleX;
    e.scaleY[i] = part->scaleY;
    // The offset is scaled with the part. Example: an offset of (16, -8) on a part at scale 1.5
    // lands 24 px right and 12 px up of the part's centre.
    e.worldX[i] = e.aimOffsetX[i] * e.scaleX[i] + part->worldX;
    e.worldY[i] = e.aimOffsetY[i] * e.scaleY[i] + part->worldY;
    e.state[i] = e.subState[i] = part->state;
    e.alpha[i] = part->alpha;
    // A hatch takes its part's hit layer before HitLayerRule runs. The slow hatch also takes the
    // part's speed, which StepHatch compares against 3.
    if (e.kind[i] != kGunPod) {
        e.hitLayer[i] = part->hitLayer;
        if (e.kind[i] == kSlowHatch) {
            e.speed[i] = part->speed;
        }
    }
    HitLayerRule(e, i, part->alpha);
}

// An immune wreck throws sparks now and then while it is on the screen.
void Sparks(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    // Sparks appear only when IsOnScreen with a 64 px margin answers 1, and then only on frames
    // whose draw gives r % 10 == 7.
    if (pool.IsOnScreen(EntryIndex(i), 64.0f) != 1) {
        return;
    }
    const int32_t r = GameRand();
    if (r % 10 != 7) {
        return;
    }
    // Uses the first Efect4 task; when none exists nothing is drawn and the rest of the step goes
    // on. The two offsets are drawn y first, then x, and shifted back by 8 so the spark lands
    // around the pod's centre.
    auto* fx = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0));
    if (fx == nullptr) {
        return;
    }
    const int32_t dy = GameRand() % 16;
    const int32_t dx = GameRand() % 16;
    fx->AddEntry(11, e.worldX[i] - 8.0f + static_cast<float>(dx), e.worldY[i] - 8.0f + static_cast<float>(dy),
                 2.0f, 0.0f, 0);
}

// A badly hurt pod bleeds: the explosion's draws come only after its block was allocated, and the
// damage comes even when it was not.
void Bleed(EnemyH& pool, int32_t i, bool hatch) {
    auto& e = pool.e;
    // The Explosion is built in place in a task block given a priority just above the pool's. The
    // draws go in the order vy, vx, the hatch's two scales, oy, ox.
    void* block = AllocTask(static_cast<uint32_t>(sizeof(Explosion)), pool.priority + 0.001f);
    if (block != nullptr) {
        const int32_t vy = GameRand() % 8 - 4;
        const int32_t vx = GameRand() % 8 - 4;
        float sx = 0.25f;
        float sy = 0.25f;
        if (hatch) {
            const int32_t ry = GameRand();
            // A hatch's explosion is its own scale minus 0.5 minus up to 0.45. Example: scale 1.5
            // with a draw of 4 gives 1.5 - 0.2 - 0.5 = 0.8.
            sy = static_cast<float>(e.scaleY[i] - (ry % 10) / 20.0 - 0.5);
            const int32_t rx = GameRand();
            sx = static_cast<float>(e.scaleX[i] - (rx % 10) / 20.0 - 0.5);
        }
        const int32_t oy = GameRand() % 24;
        const int32_t ox = GameRand() % 24;
        new (block) Explosion(0, e.worldX[i] - 12.0f + static_cast<float>(ox),
                              e.worldY[i] - 12.0f + static_cast<float>(oy), sx, sy, static_cast<float>(vx),
                              static_cast<float>(vy));
    }
    // Only the hatch plays sound 3, and it does so whether or not the explosion was built.
    if (hatch) {
        PlaySe(3);
    }
    pool.DestroyEntry(0, 1.0f, EntryIndex(i));
}

void GunPodAim(EnemyH::Entries& e, int32_t i, const TaskEx& ship) {
    // Aims at a point forwardSpeed * 32 below the ship's y, less a quarter turn for the sprite,
    // then wraps into [0, full turn). Inside a ±0.05 dead zone the pod does not turn; outside it,
    // it turns 0.01 a frame.
    float t =
        std::atan2(forwardSpeed * 32.0f + ship.worldY - e.worldY[i], ship.worldX - e.worldX[i]) - kHalfPi;
    if (t < 0.0f) {
        t += kFullTurn;
    }
    if (e.angle[i] <= t - 0.05f || e.angle[i] >= t + 0.05f) {
        EnemyAim::TurnToward(e.angle[i], t, 0.01f);
    }
    e.fireTimer[i] -= 1;
    if (e.fireTimer[i] < 0) {
        const int32_t r = GameRand();
        // A timer that runs below zero is redrawn as r % ByDifficulty(...) + 50. Example: the 200
        // of the second argument gives 50-249 for a non-negative draw.
        e.fireTimer[i] = r % ByDifficulty(250, 200, 150, 200) + 50;
    } else if (e.fireTimer[i] < 20 && e.fireTimer[i] % ByDifficulty(11, 5, 3, 5) == 0 &&
               e.scaleX[i] > 1.25f && e.scaleX[i] < 1.75f) {
        e.fireRequest[i] = 1;
    }
    WrapAngle(e.angle[i]);
}

void StepGunPod(EnemyH& pool, int32_t i, TaskEx* ship) {
    auto& e = pool.e;
    FollowPart(pool, i);
    // A wreck with immune hp only sparks: it neither aims nor counts down. Without a ship the
    // living pod does neither as well.
    if (e.hp[i] == EnemyH::kImmuneHp) {
        Sparks(pool, i);
    } else if (ship != nullptr) {
        GunPodAim(e, i, *ship);
    }
    // A living pod under 32 hp bleeds on about one frame in five.
    if (e.hp[i] != EnemyH::kImmuneHp && e.hp[i] < 32.0f) {
        const int32_t r = GameRand();
        if (r % 5 == 1) {
            Bleed(pool, i, false);
        }
    }
    // Four frames, each held for 11 ticks. The source rectangle's left edge is 256 + 32 * frame,
    // or 384 + 32 * frame for a wreck. Example: frame 2 of a living pod spans 320-352.
    e.animTick[i] += 1;
    if (e.animTick[i] > 10) {
        e.animTick[i] = 0;
        e.frame[i] += 1;
        if (e.frame[i] > 3) {
            e.frame[i] = 0;
        }
    }
    const float left = static_cast<float>(e.frame[i] * 32 + (e.hp[i] == EnemyH::kImmuneHp ? 384 : 256));
    SetRect(e, i, {left, 288.0f, left + 32.0f, 352.0f});
}

// The hatch's cycle by the counter's new value v: closing, firing, opening.
void HatchCycle(EnemyH::Entries& e, int32_t i) {
    const bool slow = e.kind[i] == kSlowHatch;
    // The counter runs down, so in time the bands come as opening (249-201, slow 269-221), then
    // firing (179-151, slow 199-151), then closing (49-1). Values between the bands do nothing.
    // Below zero the counter is redrawn to 300-499.
    e.fireTimer[i] -= 1;
    const int32_t v = e.fireTimer[i];
    if (v < 0) {
        const int32_t r = GameRand();
        e.fireTimer[i] = r % 200 + 300;
    } else if (v >= 1 && v <= 49) {
        if (e.frame[i] < 1) {
            e.frame[i] = 0;
        } else {
            e.animTick[i] += 1;
            if (e.animTick[i] > 10) {
                e.animTick[i] = 0;
                e.frame[i] -= 1;
            }
        }
    } else if (v >= 151 && v <= (slow ? 199 : 179)) {
        // Example: a shot hatch with a divisor of 5 fires at 155, 160, 165, 170 and 175, five
        // requests. A slow hatch with 10 fires at 160, 170, 180 and 190.
        const int32_t d = slow ? ByDifficulty(25, 10, 7, 10) : ByDifficulty(10, 5, 3, 5);
        if (v % d == 0) {
            e.fireRequest[i] = 1;
        }
    } else if (v >= (slow ? 221 : 201) && v <= (slow ? 269 : 249)) {
        if (e.frame[i] < 3) {
            e.animTick[i] += 1;
            if (e.animTick[i] > 10) {
                e.animTick[i] = 0;
                e.frame[i] += 1;
            }
        } else {
            e.frame[i] = 3;
        }
    }
}

void StepHatch(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    FollowPart(pool, i);
    // The bleed test comes before the wreck test, on about one frame in four under 32 hp.
    if (e.hp[i] < 32.0f) {
        const int32_t r = GameRand();
        if (r % 4 == 2) {
            Bleed(pool, i, true);
        }
    }
    const bool wreck = e.hp[i] == EnemyH::kImmuneHp;
    if (wreck) {
        Sparks(pool, i);
    } else if (e.hitLayer[i] == 76 && (e.kind[i] != kSlowHatch || e.speed[i] < 3.0f)) {
        HatchCycle(e, i);
    }
    // A living hatch shows HatchCycle's frame (0-3, closed to open). A wreck loops frames 0-3 at
    // 128 + 32 * frame. The top row is 352 for the shot hatch and 384 for the slow one.
    float left = static_cast<float>(e.frame[i] * 32);
    if (wreck) {
        e.animTick[i] += 1;
        if (e.animTick[i] > 10) {
            e.animTick[i] = 0;
            e.frame[i] += 1;
            if (e.frame[i] > 3) {
                e.frame[i] = 0;
            }
        }
        left = static_cast<float>(e.frame[i] * 32 + 128);
    }
    const float top = e.kind[i] == kSlowHatch ? 384.0f : 352.0f;
    SetRect(e, i, {left, top, left + 32.0f, top + 32.0f});
}

// --- the orbs and the flash ---

void Wobble(EnemyH::Entries& e, int32_t i) {
    // auxCounter holds the direction. spin moves by 0.001 a frame until it passes ±0.01, then
    // snaps to 0 and reverses, so it saw-tooths within about ±0.011. FlyingSwell adds spin to each
    // frame's growth.
    if (e.auxCounter[i] == 1) {
        e.spin[i] += 0.001f;
        if (e.spin[i] > 0.01f) {
            e.auxCounter[i] = -1;
            e.spin[i] = 0.0f;
        }
    } else {
        e.spin[i] -= 0.001f;
        if (e.spin[i] < -0.01f) {
            e.auxCounter[i] = 1;
            e.spin[i] = 0.0f;
        }
    }
}

void PulseAlpha(EnemyH::Entries& e, int32_t i) {
    // Alpha moves 8 a frame between 128 and 224, with moveMode as the direction. From 128 it
    // reaches 224 in 12 frames.
    if (e.moveMode[i] == kRising) {
        e.alpha[i] += 8;
        if (e.alpha[i] > 224) {
            e.alpha[i] = 224;
            e.moveMode[i] = 1;
        }
    } else {
        e.alpha[i] -= 8;
        if (e.alpha[i] < 128) {
            e.alpha[i] = 128;
            e.moveMode[i] = kRising;
        }
    }
}

// Four 128 px frames across the sheet.
void BigFrames(EnemyH::Entries& e, int32_t i) {
    // baseFrame is reused as a 0-3 frame index. Because the rows start it at 112 or 128, its first
    // advance, on the seventh tick, wraps it to 0. Until then the source rectangle is the row's
    // own.
    e.animTick[i] += 1;
    if (e.animTick[i] > 6) {
        e.animTick[i] = 0;
        e.baseFrame[i] += 1;
        if (e.baseFrame[i] > 3) {
            e.baseFrame[i] = 0;
        }
        e.srcLeft[i] = static_cast<float>(e.baseFrame[i] * 128);
        e.srcRight[i] = e.srcLeft[i] + 128.0f;
    }
}

void Grow(EnemyH::Entries& e, int32_t i, float step) {
    e.scaleX[i] += step;
    e.scaleY[i] += step;
}

// Full size: the orb sets off.
void Launch(EnemyH::Entries& e, int32_t i) {
    PlaySe(98);
    e.subState[i] = kFlying;
    // Snaps the scale to the target, which removes any overshoot from the 0.01 growth steps.
    e.scaleX[i] = e.scaleY[i] = e.targetScale[i];
}

void FlyingSwell(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    // While flying, the scale grows each frame by spin plus 0.005.
    Grow(e, i, e.spin[i]);
    Grow(e, i, 0.005f);
    pool.RamPlayer(EntryIndex(i));
}

void RemoveOffScreen(EnemyH& pool, int32_t i) {
    // The entry is removed only when IsOnScreen with a 256 px margin answers -1.
    if (pool.IsOnScreen(EntryIndex(i), 256.0f) == -1) {
        pool.RemoveEntry(EntryIndex(i));
    }
}

void StepRingOrb(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    // Example: the ring orb grows from 0.25 to 1.0 in 0.01 steps, about 75 frames, riding its boss
    // found by serial. If the boss is missing, the orb stays where it is. Once grown, it aims at
    // the camera position of that moment, and the flying branch below runs in the same frame.
    if (e.subState[i] == kCharging) {
        if (e.scaleX[i] < e.targetScale[i]) {
            Grow(e, i, 0.01f);
            if (const Boss* boss = RiddenBossBySerial(e.ownerId[i])) {
                e.worldX[i] = boss->worldX;
                e.worldY[i] = boss->worldY;
            }
        } else {
            Launch(e, i);
            e.angle[i] = std::atan2(cameraY - e.worldY[i], cameraX - e.worldX[i]);
        }
    }
    if (e.subState[i] == kFlying) {
        Wobble(e, i);
        // Speed gains 0.01 a frame, and each move is multiplied by the current scale, so an orb
        // that has swelled to 2 covers twice the distance.
        e.speed[i] += 0.01f;
        e.velX[i] = std::cos(e.angle[i]) * e.speed[i];
        e.velY[i] = std::sin(e.angle[i]) * e.speed[i];
        e.worldX[i] += e.velX[i] * e.scaleX[i];
        e.worldY[i] += e.velY[i] * e.scaleY[i];
        FlyingSwell(pool, i);
    }
    BigFrames(e, i);
    PulseAlpha(e, i);
    RemoveOffScreen(pool, i);
}

void ChargeOnCore(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    // The core is found by kind alone. When it is missing, the orb is removed, but PulseAlpha
    // still runs this frame.
    const Boss* core = RiddenBossByKind(kChargingCore);
    if (core == nullptr) {
        pool.RemoveEntry(EntryIndex(i));
    } else {
        // Circles the core at 144 px, turning 0.05 rad a frame.
        e.angle[i] += 0.05f;
        e.worldX[i] = std::cos(e.angle[i]) * 144.0f + core->worldX;
        e.worldY[i] = std::sin(e.angle[i]) * 144.0f + core->worldY;
        const int32_t v = core->actionTimer; // the core's charge counter
        e.fireTimer[i] = v;
        if (e.scaleX[i] < e.targetScale[i] * 3.0f) {
            // The scale follows the core's counter: v = 50 gives 1.5. Once the scale reaches 3
            // (three times the target of 1), cycle counts instead: sound 100 plays at 10, and at
            // 31 the orb flies at the camera at full alpha.
            e.scaleX[i] = e.scaleY[i] = static_cast<float>(v / 100.0 * 3.0);
        } else {
            e.cycle[i] += 1;
            if (e.cycle[i] == 10) {
                PlaySe(100);
            }
            if (e.cycle[i] > 30) {
                e.subState[i] = kFlying;
                e.angle[i] = std::atan2(cameraY - e.worldY[i], cameraX - e.worldX[i]);
                e.cycle[i] = 0;
                e.alpha[i] = 255;
            }
        }
        // Once the core's hp is below zero, the orb drops to layer 75.
        if (core->hp < 0.0f) {
            e.hitLayer[i] = 75;
        }
    }
    PulseAlpha(e, i);
}

void StepChargedOrb(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    if (e.subState[i] == kCharging) {
        ChargeOnCore(pool, i);
    } else if (e.subState[i] == kFlying) {
        Wobble(e, i);
        // Above 4, speed loses a twenty-fifth each frame: 20, 19.2, 18.43 and so on. Unlike the
        // other orbs, this move is not multiplied by scale.
        if (e.speed[i] > 4.0f) {
            e.speed[i] -= e.speed[i] / 25.0f;
        }
        e.velX[i] = std::cos(e.angle[i]) * e.speed[i];
        e.velY[i] = std::sin(e.angle[i]) * e.speed[i];
        e.worldX[i] += e.velX[i];
        e.worldY[i] += e.velY[i];
        FlyingSwell(pool, i);
    }
    // Eight 32 px frames, each held for 9 ticks.
    e.animTick[i] += 1;
    if (e.animTick[i] > 8) {
        e.animTick[i] = 0;
        e.baseFrame[i] += 1;
        if (e.baseFrame[i] > 7) {
            e.baseFrame[i] = 0;
        }
        e.srcLeft[i] = static_cast<float>(e.baseFrame[i] * 32);
        e.srcRight[i] = e.srcLeft[i] + 32.0f;
    }
    RemoveOffScreen(pool, i);
    if (enemyFireEnabled == -1) {
        pool.RemoveEntry(EntryIndex(i)); // the boss is destroyed
    }
}

void StepPartOrb(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    if (e.subState[i] == kCharging) {
        // Grows from 0.1 to 0.5 in 40 frames. The radius -128 * 0.5 = -64 puts the orb 64 px from
        // the part, opposite the part's angle less a quarter turn. Launch keeps the last angle,
        // and the flight subtracts velocity, so the orb keeps moving away from the part along that
        // same line.
        if (e.scaleX[i] < e.targetScale[i]) {
            Grow(e, i, 0.01f);
            if (const Boss* part = RiddenBossBySerial(e.ownerId[i])) {
                e.radius[i] = e.targetScale[i] * -128.0f;
                e.angle[i] = part->angle - kHalfPi;
                e.worldX[i] = std::cos(e.angle[i]) * e.radius[i] + part->worldX;
                e.worldY[i] = std::sin(e.angle[i]) * e.radius[i] + part->worldY;
            }
        } else {
            Launch(e, i);
        }
    }
    if (e.subState[i] == kFlying) {
        Wobble(e, i);
        e.speed[i] += 0.01f;
        e.velX[i] = std::cos(e.angle[i]) * e.speed[i];
        e.velY[i] = std::sin(e.angle[i]) * e.speed[i];
        e.worldX[i] -= e.velX[i];
        e.worldY[i] -= e.velY[i];
        FlyingSwell(pool, i);
    }
    BigFrames(e, i);
    PulseAlpha(e, i);
    RemoveOffScreen(pool, i);
}

void StepFlash(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    // Grows 0.05 a frame while alpha falls 4 from 128. Alpha reaches 0 after 32 frames, and the
    // flash is removed on the 33rd, at a scale of about 2.65. The rest of this step still runs on
    // that frame.
    Grow(e, i, 0.05f);
    e.alpha[i] -= 4;
    if (e.alpha[i] < 0) {
        e.alpha[i] = 0;
        pool.RemoveEntry(EntryIndex(i));
    }
    // Follows its part, found by kind, when one exists; otherwise it stays in place.
    if (const Boss* part = RiddenBossByKind(e.ownerId[i])) {
        e.worldX[i] = part->worldX;
        e.worldY[i] = part->worldY;
    }
    // Detonates the player's shots with code 13 inside the box centre ± the hit half size. That
    // half size stays at the row's 48 while the sprite's scale grows.
    if (auto* shots = static_cast<MyShot2*>(FindTaskByGroup(TaskGroup::MyShot2, 0))) {
        shots->DetonateInRect(13, e.boxX[i] - e.hitHalfW[i], e.boxY[i] - e.hitHalfH[i],
                              e.boxX[i] + e.hitHalfW[i], e.boxY[i] + e.hitHalfH[i]);
    }
    BigFrames(e, i);
}

} // namespace

namespace detail {

bool SetUpReleases(EnemyH& pool, int32_t i, float x, float y) {
    const Row* row = RowOf(pool.e.kind[i]);
    if (row == nullptr) {
        return false;
    }
    // Drawn top to bottom: the cycle (pods only), then the fire timer.
    int32_t cycle = 0;
    // Only pods draw a cycle, 0-19. The flash's fireDivisor of 0 skips the timer draw, so it
    // consumes one fewer random number.
    if (IsPod(row->kind)) {
        const int32_t c = GameRand();
        cycle = c % 20;
    }
    int32_t timer = 0;
    if (row->fireDivisor > 0) {
        const int32_t t = GameRand();
        timer = t % row->fireDivisor;
    }
    Apply(pool.e, i, *row, x, y, cycle, timer);
    return true;
}

Turn StepReleases(EnemyH& pool, int32_t i, TaskEx* ship) {
    // Every handled kind returns GoOn; any other kind returns NotMine so the riders' half can
    // claim it.
    switch (pool.e.kind[i]) {
    case kGunPod:
        StepGunPod(pool, i, ship);
        return Turn::GoOn;
    case kShotHatch:
    case kSlowHatch:
        StepHatch(pool, i);
        return Turn::GoOn;
    case kRingOrb:
        StepRingOrb(pool, i);
        return Turn::GoOn;
    case kChargedOrb:
        StepChargedOrb(pool, i);
        return Turn::GoOn;
    case kFlash:
        StepFlash(pool, i);
        return Turn::GoOn;
    case kPartOrb:
        StepPartOrb(pool, i);
        return Turn::GoOn;
    default:
        return Turn::NotMine;
    }
}

} // namespace detail

} // namespace EnemyHBossKinds
