/*
 * Sets up and steps the entry kinds that ride a boss, a boss part or the wall core: guards, ring
 * satellites, wall blocks, launchers, plates and the last creature. SetUp and Step try these kinds
 * first and hand any other kind to the release kinds. StepRiders returns NotMine for a kind it
 * does not own, and EndTurn when the launcher finds no part pool. Each frame a step finds its host
 * again, by kind, serial or part index, then copies its scale and state and places the entry
 * relative to it. Ring, block, launcher and plate steps remove the entry with a blast when the
 * host is gone or dying. Wall block 1 also writes the core's linkMode, and launchers advance
 * objectSerial for each enemy they release.
 */
#include "enemies/h/EnemyHBossKinds.h"

#include <cmath>

#include "enemies/h/EnemyH.h"
#include "enemies/h/EnemyHHooks.h"
#include "enemies/h/EnemyHRiderRules.h"
#include "enemies/pool/EnemyPartners.h"
#include "enemies/x/EnemyX.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"

namespace EnemyHBossKinds {

namespace {

using namespace EnemyHRules;

// moveMode values. Blocks start resting and rings start swelling, and both then alternate between
// swelling and shrinking. Block 1 also writes kSwelling and kShrinking to the core's linkMode.
constexpr int32_t kResting = 8, kSwelling = 500, kShrinking = 501;
// subState phases of the last creature.
constexpr int32_t kDrifting = 43, kActive = 2, kVanishing = 4, kReappearing = 5;
// A state value for the creature's breathing. It equals kDrifting but is kept in state, not
// subState.
constexpr int32_t kBreathingIn = 43;
constexpr int32_t kDying = 45;
// lockCount a guard holds until its boss first reaches state 2.
constexpr int32_t kUnarmed = -9999;
constexpr int32_t kItemType = 100;
// Priority passed with every enemy a launcher releases.
constexpr float kLauncherPriority = 0.68f;

// The values a kind writes at set-up, by name; a negative half size keeps the frame's.
struct Row {
    float hp;
    int32_t hitLayer, lockCount;
    float half;
    float scale, targetScale, speed;
    int32_t firePattern, baseFrame, frame, textureSlot, deathMode;
};

// hp and speed each fill two fields (hp and maxHp, speed and maxSpeed). state, subState and
// everything else are left to the caller.
void Apply(EnemyH::Entries& e, int32_t i, const Row& r) {
    e.hp[i] = e.maxHp[i] = r.hp;
    e.hitLayer[i] = r.hitLayer;
    e.lockCount[i] = r.lockCount;
    if (r.half >= 0.0f) {
        e.hitHalfW[i] = e.hitHalfH[i] = r.half;
    }
    e.scaleX[i] = e.scaleY[i] = r.scale;
    e.targetScale[i] = r.targetScale;
    e.speed[i] = e.maxSpeed[i] = r.speed;
    e.firePattern[i] = r.firePattern;
    e.baseFrame[i] = r.baseFrame;
    e.frame[i] = r.frame;
    e.textureSlot[i] = r.textureSlot;
    e.deathMode[i] = r.deathMode;
}

constexpr Row kRingRow{.hp = 1.0f,
                       .hitLayer = 76,
                       .lockCount = 1,
                       .half = 12.0f,
                       .scale = 1.0f,
                       .targetScale = 1.0f,
                       .speed = 4.0f,
                       .firePattern = 28,
                       .baseFrame = 8,
                       .frame = 10,
                       .textureSlot = 13,
                       .deathMode = 40};
constexpr Row kLauncherRow{.hp = 64.0f,
                           .hitLayer = 77,
                           .lockCount = 5,
                           .half = 12.0f,
                           .scale = 1.0f,
                           .targetScale = 1.0f,
                           .speed = 4.0f,
                           .firePattern = 0,
                           .baseFrame = 184,
                           .frame = 186,
                           .textureSlot = 23,
                           .deathMode = 40};
// The plate starts with 9999 hp. PlateWindow later switches it between 1 and kImmuneHp.
constexpr Row kPlateRow{.hp = 9999.0f,
                        .hitLayer = 76,
                        .lockCount = 312,
                        .half = 16.0f,
                        .scale = 1.0f,
                        .targetScale = 1.0f,
                        .speed = 0.0f, // the ship's forward speed, below
                        .firePattern = 13,
                        .baseFrame = 96,
                        .frame = 96,
                        .textureSlot = 23,
                        .deathMode = 1};

// Writes its fields directly rather than through a Row, leaving scale, speed, hit size and texture
// as they were. The fire timer is 0..149.
void SetUpGuard(EnemyH::Entries& e, int32_t i) {
    const int32_t t = GameRand();
    e.hp[i] = e.maxHp[i] = 64.0f;
    e.hitLayer[i] = 77;
    // StepGuard replaces kUnarmed once the boss reaches state 2.
    e.lockCount[i] = kUnarmed;
    e.baseFrame[i] = 48;
    e.frame[i] = 50;
    e.deathMode[i] = 41;
    e.state[i] = 2;
    e.subState[i] = 43;
    e.bank[i] = 9999;
    e.itemValue[i] = 1000;
    e.fireTimer[i] = t % 150;
    e.cycle[i] = static_cast<int32_t>(e.angle[i]); // the angle argument in whole degrees
}

void SetUpRing(EnemyH::Entries& e, int32_t i) {
    const int32_t c = GameRand();
    const int32_t t = GameRand();
    Apply(e, i, kRingRow);
    e.state[i] = 2;
    e.subState[i] = 2;
    e.moveMode[i] = kSwelling;
    e.bank[i] = 9999;
    // The spawn angle becomes the orbit angle, and the ring starts at radius 0, swelling outward.
    // Cycle is 0..19 and the fire timer is 0..49.
    e.aimOffsetX[i] = e.angle[i];
    e.radius[i] = 0.0f;
    e.itemValue[i] = 500;
    e.cycle[i] = c % 20;
    e.fireTimer[i] = t % 50;
}

void SetUpBlock(EnemyH::Entries& e, int32_t i, float x, float y) {
    const int32_t t = GameRand();
    // x, y are the block's offset from the core, and d is its length, which picks the speed band.
    // For example, d = 100 falls in the third band, 0.875, so a swell carries the block 448 px.
    const float d = std::sqrt(x * x + y * y);
    const float s = WallSpeed(d);
    Apply(e, i,
          {.hp = 9999.0f,
           .hitLayer = 76,
           .lockCount = -1,
           .half = 12.0f,
           .scale = 1.0f,
           .targetScale = 1.0f,
           .speed = s,
           .firePattern = 22,
           .baseFrame = WallCell(e.ownerId[i]),
           .frame = WallCell(e.ownerId[i]) + 1,
           .textureSlot = 13,
           .deathMode = 40});
    e.maxSpeed[i] = 512.0f * s; // how far a swell carries the block; set once
    e.state[i] = 2;
    e.subState[i] = 2;
    e.moveMode[i] = kResting;
    e.bank[i] = 9999;
    e.aimOffsetX[i] = e.angle[i];
    e.aimOffsetY[i] = 0.0f;
    // radius, velX and velY keep the offset's length and components. aimOffsetY is the swell
    // distance that StepBlock adds to the radius.
    e.radius[i] = d;
    e.velX[i] = x;
    e.velY[i] = y;
    e.cycle[i] = 0;
    e.lifeTimer[i] = 0;
    e.fireTimer[i] = t % 50;
    e.itemValue[i] = 500;
    // Starts invisible. StepBlock copies the core's alpha.
    e.alpha[i] = 0;
    e.shadowMode[i] = -1;
}

void SetUpLauncher(EnemyH::Entries& e, int32_t i) {
    Apply(e, i, kLauncherRow);
    e.state[i] = 2;
    e.subState[i] = 2;
    e.bank[i] = 9999;
    e.itemValue[i] = 500;
    e.shadowMode[i] = -1;
    // A non-negative angle puts the launcher on the right, with side offset -4.71225 and moveMode
    // 503. StepLauncher turns moveMode 503 into a facing flipped by about pi.
    const bool right = e.angle[i] >= 0.0f;
    e.aimOffsetX[i] = right ? -4.71225f : -1.57075f;
    e.moveMode[i] = right ? 503 : 502;
    // t is the angle's whole part. For angle 2.0 the choices are 100, 90, 80 and 0. auxCounter
    // keeps the chosen value so StepLauncher can re-arm to it.
    const int32_t t = std::abs(static_cast<int32_t>(e.angle[i]));
    e.fireTimer[i] = e.auxCounter[i] = ByDifficulty((t + 3) * 20, (t + 4) * 15, (t + 6) * 10, 0);
}

void SetUpPlate(EnemyH::Entries& e, int32_t i, float x, float y) {
    const int32_t t = GameRand();
    const int32_t a = GameRand();
    Apply(e, i, kPlateRow);
    // The row's speed of 0 is replaced by the ship's forward speed.
    e.speed[i] = forwardSpeed;
    e.state[i] = 2;
    e.subState[i] = 2;
    // x, y are the plate's offset from the boss, which StepPlate scales and rotates each frame.
    e.aimOffsetX[i] = x;
    e.aimOffsetY[i] = y;
    e.cycle[i] = 0;
    // Fire timer is 0..499 and the animation tick is 0..7. The plate starts invisible.
    e.fireTimer[i] = t % 500;
    e.animTick[i] = a % 8;
    e.bank[i] = 9999;
    e.alpha[i] = 0;
    e.shadowMode[i] = -1;
}

void SetUpCreature(EnemyH::Entries& e, int32_t i) {
    const int32_t rs = GameRand();
    // Four draws in a fixed order: speed 6.000..15.999 (rs % 10000 = 2500 gives 8.5), cycle, fire
    // timer, then a whole-radian direction 0..99.
    const float s = static_cast<float>(6.0 + (rs % 10000) / 1000.0);
    const int32_t c = GameRand();
    const int32_t t = GameRand();
    const int32_t ra = GameRand();
    const float a = static_cast<float>((ra % 314) % 100); // whole radians
    Apply(e, i,
          {.hp = 1.0f,
           .hitLayer = 75,
           .lockCount = 1,
           .half = -1.0f,
           .scale = 0.25f,
           .targetScale = 0.75f,
           .speed = s,
           .firePattern = 30,
           .baseFrame = 144,
           .frame = 146,
           .textureSlot = 26,
           .deathMode = -1});
    e.state[i] = 2;
    e.subState[i] = kDrifting;
    e.moveMode[i] = 2;
    e.bank[i] = 9999;
    e.cycle[i] = c % 20;
    e.fireTimer[i] = t % 150;
    // aimOffsetX/Y hold a drift velocity of length s. StepCreature cuts it by a twentieth each
    // frame while the creature grows.
    e.aimOffsetX[i] = std::cos(a) * s;
    e.aimOffsetY[i] = std::sin(a) * s;
    e.itemValue[i] = 0;
    // Score 1, no item, tallyMode -1 and no shadow.
    e.scoreValue[i] = 1;
    e.tallyMode[i] = -1;
    e.shadowMode[i] = -1;
}

// --- steps ---

void StepGuard(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    if (Boss* boss = RiddenBossByKind(e.ownerId[i])) {
        e.scaleX[i] = boss->scaleX;
        e.scaleY[i] = boss->scaleY;
        // cycle is the orbit angle in degrees and lifeTimer is the radius, growing by 1 a frame up
        // to 32. The angle falls by 4 a frame, so a full turn takes 90 frames.
        const double a = e.cycle[i] * 3.1415927 / 180.0;
        e.worldX[i] = boss->worldX + static_cast<float>(std::cos(a) * e.lifeTimer[i]);
        e.worldY[i] = boss->worldY + static_cast<float>(std::sin(a) * e.lifeTimer[i]);
        e.state[i] = e.subState[i] = boss->state;
        e.hitLayer[i] = boss->hitLayer;
        e.alpha[i] = boss->alpha;
        if (e.lifeTimer[i] < 32) {
            e.lifeTimer[i] += 1;
        }
        e.cycle[i] -= 4;
        if (e.cycle[i] < 0) {
            e.cycle[i] += 360;
        }
        // Armed once: lockCount becomes hp % 32, which is 0 for a guard still at 64 hp.
        if (e.lockCount[i] == kUnarmed && boss->state == 2) {
            e.lockCount[i] = static_cast<int32_t>(e.hp[i]) % 32;
        }
    }
    // Animation runs whether or not the boss is found. Without a boss, the guard stays where it
    // is.
    pool.StepAnimation(EntryIndex(i), 0, 6);
}

void StepRing(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    Boss* boss = RiddenBossByKind(e.ownerId[i]);
    // The ring follows only a living boss. With no boss, or at hp 0 or below, it is removed with a
    // blast carrying velX/velY.
    if (boss != nullptr && boss->hp > 0.0f) {
        e.scaleX[i] = boss->scaleX + 0.5f;
        e.scaleY[i] = boss->scaleY + 0.5f;
        e.state[i] = boss->state;
        e.aimOffsetX[i] += 0.002f;
        e.angle[i] += 0.05f;
        // Radius moves 2 px a frame between 0 and 600, so each swell or shrink takes 300 frames.
        // Meanwhile the orbit angle advances 0.002 rad a frame.
        if (e.moveMode[i] == kSwelling) {
            if (e.radius[i] < 600.0f) {
                e.radius[i] += 2.0f;
            } else {
                e.moveMode[i] = kShrinking;
            }
        } else if (e.moveMode[i] == kShrinking) {
            if (e.radius[i] > 0.0f) {
                e.radius[i] -= 2.0f;
            } else {
                e.moveMode[i] = kSwelling;
            }
        }
        e.worldX[i] = boss->worldX + std::cos(e.aimOffsetX[i]) * e.radius[i];
        e.worldY[i] = boss->worldY + std::sin(e.aimOffsetX[i]) * e.radius[i];
        e.alpha[i] = boss->alpha;
    } else {
        RemoveWithBlast(pool, i, 1.25f, e.velX[i], e.velY[i]);
    }
    // Also in the frame of the removal: the request is carried out by the fire step's rule.
    e.fireTimer[i] -= 1;
    if (e.fireTimer[i] < 0) {
        // On the three named difficulties the timer is reloaded to r % ByDifficulty(30, 20, 10,
        // 1). On any other difficulty it is not reloaded, so the request is raised again every
        // later frame.
        if (difficulty == kEasy || difficulty == kNormal || difficulty == kHard) {
            const int32_t r = GameRand();
            e.fireTimer[i] = r % ByDifficulty(30, 20, 10, 1);
        }
        e.fireRequest[i] = 1;
    }
    pool.StepAnimation(EntryIndex(i), 0, 4);
}

// The crumbled block leaves its item; the item pool may be missing.
void BlockItem(EnemyH& pool, int32_t i) {
    if (TaskEx* items = FindTaskByGroup(TaskGroup::Item, 0)) {
        EnemyPartners::Get().AddItem(items, kItemType, pool.e.worldX[i], pool.e.worldY[i], 0.0f,
                                     pool.e.itemValue[i]);
    }
}

void SwellStep(EnemyH::Entries& e, int32_t i, Boss& core) {
    const bool first = e.ownerId[i] == 1; // block 1 tells the core how the wall moves
    // Swelling pushes aimOffsetY out by speed each frame until it passes maxSpeed, which is 512
    // times the first speed. So the first swell takes about 512 frames for every block, whatever
    // its band.
    if (e.moveMode[i] == kSwelling) {
        e.aimOffsetY[i] += e.speed[i];
        if (e.aimOffsetY[i] > e.maxSpeed[i]) {
            e.moveMode[i] = kShrinking;
            if (first) {
                core.linkMode = kShrinking;
            }
        }
    } else if (e.moveMode[i] == kShrinking) {
        e.aimOffsetY[i] -= e.speed[i];
        if (e.aimOffsetY[i] < 0.0f) {
            e.moveMode[i] = kResting;
            e.aimOffsetY[i] = 0.0f;
            if (first) {
                core.linkMode = kSwelling;
            }
        }
    } else {
        // Resting counts cycle up. Block 1 tells the core to swell at 60, one frame before the
        // blocks start swelling at 61.
        e.cycle[i] += 1;
        if (e.cycle[i] == 60 && first) {
            core.linkMode = kSwelling;
        }
        if (e.cycle[i] > 60) {
            e.cycle[i] = 0;
            e.moveMode[i] = kSwelling;
            // Each of the first 15 rests speeds the block up by 5, 15 or 25 percent, by
            // difficulty, while maxSpeed stays fixed. Later swells therefore take fewer frames;
            // for example, 0.875 on kNormal becomes about 1.006 after the first rest. lifeTimer
            // counts the rests.
            if (e.lifeTimer[i] < 15) {
                e.speed[i] *= difficulty == kEasy     ? 1.05f
                              : difficulty == kNormal ? 1.15f
                              : difficulty == kHard   ? 1.25f
                                                      : 1.0f;
            }
            e.lifeTimer[i] += 1;
        }
    }
}

void StepBlock(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    // Blocks find the core by kind; their ownerId is the block number used by WallCell and the
    // block-1 test.
    Boss* core = RiddenBossByKind(kWallCoreKind);
    if (core == nullptr) {
        // With no core there is no flag to ask: the item always drops.
        RemoveWithBlast(pool, i, 1.25f, 0.0f, 0.0f);
        BlockItem(pool, i);
    } else if (core->hp < 0.0f) {
        e.state[i] = kDying;
        // While the core's hp is below 0, each frame removes the block with a 1 in 15 chance (r %
        // 15 == 7). Its item drops only when the core's itemDropFlag is 1.
        const int32_t r = GameRand();
        if (r % 15 == 7) {
            RemoveWithBlast(pool, i, 1.25f, 0.0f, 0.0f);
            if (core->itemDropFlag == 1) {
                BlockItem(pool, i);
            }
        }
    } else {
        e.scaleX[i] = core->scaleX;
        e.scaleY[i] = core->scaleY;
        e.state[i] = core->state;
        e.angle[i] = core->angle;
        e.alpha[i] = core->alpha;
        e.hitLayer[i] = core->hitLayer;
        // Swelling pauses while the core is in state 42 or 43.
        if (core->state != 42 && core->state != 43) {
            SwellStep(e, i, *core);
        }
        // Distance from the core is the block's own radius plus the swell, along its spawn angle
        // turned by the core's angle.
        const float d = e.aimOffsetY[i] + e.radius[i];
        e.worldX[i] = core->worldX + d * std::cos(e.aimOffsetX[i] + e.angle[i]);
        e.worldY[i] = core->worldY + d * std::sin(e.aimOffsetX[i] + e.angle[i]);
        e.alpha[i] = core->alpha;
    }
    pool.StepAnimation(EntryIndex(i), 0, 4);
    const int32_t s = e.state[i];
    // The block touches the player unless playerHitState is 62 or the block is in state 42, 43 or
    // dying.
    if (playerHitState != 62 && s != 42 && s != 43 && s != kDying) {
        pool.TouchPlayer(0, EntryIndex(i), 0);
    }
}

// False when the part pool is missing: the launcher's turn ends for this frame.
bool StepLauncher(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    TaskEx* parts = FindTaskByGroup(TaskGroup::EnemyX, 0);
    if (parts == nullptr) {
        return false;
    }
    // ownerId is an index into the EnemyX part arrays and is range-checked before use.
    const int32_t p = e.ownerId[i];
    if (p < 0 || p >= EnemyX::kEntries) {
        // A part that cannot exist: the launcher goes with its blast.
        RemoveWithBlast(pool, i, 0.25f, e.velX[i], e.velY[i]);
        pool.StepAnimation(EntryIndex(i), 0, 4);
        return true;
    }
    const auto& part = static_cast<EnemyX*>(parts)->e;
    EnemyHHooks& hooks = EnemyHHooks::Get();
    e.scaleX[i] = part.scaleX[p];
    e.scaleY[i] = part.scaleY[p];
    e.state[i] = part.state[p];
    e.subState[i] = part.subState[p]; // the part's phase: 4444 is the release signal
    // x comes from the part's parameter 3 while y is the part's worldY. Both are then pushed 32 px
    // out along the part angle plus the side offset.
    e.worldX[i] = hooks.PartParamFloat(parts, p, 3);
    e.worldY[i] = part.worldY[p];
    const float b = part.angle[p];
    e.radius[i] = 32.0f;
    // moveMode 503, the right-hand side, faces the opposite way to the part.
    e.angle[i] = e.moveMode[i] == 503 ? b + 3.1415f : b;
    e.worldX[i] += std::cos(b + e.aimOffsetX[i]) * 32.0f;
    e.worldY[i] += std::sin(b + e.aimOffsetX[i]) * 32.0f;
    e.alpha[i] = hooks.PartParamInt(parts, p, 2);
    e.hitLayer[i] = hooks.PartParamInt(parts, p, 3);
    if (e.state[i] == kDying) {
        RemoveWithBlast(pool, i, 0.25f, e.velX[i], e.velY[i]);
    } else if (e.subState[i] == kReleaseSignal) {
        // While the part holds the release signal, the timer counts down: kind 101 is released at
        // 50 and kind 102 once the timer drops below 0. On the three named difficulties the timer
        // then jumps to 10000. Otherwise it stays negative and kind 102 is released every frame.
        e.fireTimer[i] -= 1;
        auto release = [&](int32_t kind) {
            // objectSerial advances only when AddEnemyM reports success. The launcher's index is
            // passed as the owner.
            if (EnemyPartners::Get().AddEnemyM(kLauncherPriority, kind, e.worldX[i], e.worldY[i], e.angle[i],
                                               objectSerial, i, 0.5f, 0)) {
                objectSerial += 1;
            }
        };
        if (e.fireTimer[i] == 50) {
            release(101);
        }
        if (e.fireTimer[i] < 0) {
            release(102);
            if (difficulty == kEasy || difficulty == kNormal || difficulty == kHard) {
                e.fireTimer[i] = 10000;
            }
        }
    } else if (e.fireTimer[i] > 1000) {
        // Only a timer above 1000, as left by the 10000 reload, is reset. A part that leaves the
        // signal mid-count keeps its count.
        e.fireTimer[i] = e.auxCounter[i]; // armed again for the next signal
    }
    pool.StepAnimation(EntryIndex(i), 0, 4);
    return true;
}

// The timer counts down once a frame. From 149 to 101 the plate gains 3 alpha a frame and loses
// blue. At 100 it becomes one-hit, fires and turns fully opaque. Below 50 it fades back toward
// alpha 128. Below 0 it is immune again, with a new timer of 500..749, so it stays hittable for
// the 101 frames from 100 to 0.
void PlateWindow(EnemyH::Entries& e, int32_t i) {
    e.fireTimer[i] -= 1;
    const int32_t v = e.fireTimer[i];
    if (v >= 101 && v <= 149) {
        e.colorB[i] -= 5;
        e.alpha[i] = e.alpha[i] + 3 > 255 ? 255 : e.alpha[i] + 3;
    }
    if (v < 50) {
        e.colorB[i] += 5;
        e.alpha[i] = e.alpha[i] - 3 < 128 ? 128 : e.alpha[i] - 3;
    }
    if (v == 100) {
        e.hp[i] = 1.0f; // one hit destroys it now
        e.fireRequest[i] = 1;
        e.alpha[i] = 255;
    }
    if (v < 0) {
        const int32_t r = GameRand();
        e.fireTimer[i] = r % 250 + 500;
        e.hp[i] = EnemyH::kImmuneHp;
        e.alpha[i] = 128;
        e.colorB[i] = 255;
    }
}

void StepPlate(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    if (Boss* boss = RiddenBossBySerial(e.ownerId[i])) {
        e.scaleX[i] = boss->scaleX;
        e.scaleY[i] = boss->scaleY;
        e.state[i] = boss->state;
        // The stored offset is scaled by the boss's scale, then turned by its angle. Offset (10,
        // 0) at scale 2 and angle 0 places the plate 20 px right of the boss.
        const float gx = e.aimOffsetX[i] * e.scaleX[i];
        const float gy = e.aimOffsetY[i] * e.scaleY[i];
        const float r = std::sqrt(gx * gx + gy * gy);
        const float a = boss->angle + std::atan2(gy, gx);
        e.worldX[i] = boss->worldX + r * std::cos(a);
        e.worldY[i] = boss->worldY + r * std::sin(a);
        // The plate takes half the boss's alpha only outside state 2. In state 2, PlateWindow sets
        // the alpha.
        if (boss->state != 2) {
            e.alpha[i] = boss->alpha / 2;
        }
        e.angle[i] = boss->angle + 1.57f;
        if (e.state[i] != kDying) {
            e.hitLayer[i] = boss->hitLayer;
        }
        // A dying boss removes the plate with a 1 in 100 chance per frame. A missing boss removes
        // it at once.
        if (boss->hp < 0.0f) {
            const int32_t r100 = GameRand();
            if (r100 % 100 == 7) {
                RemoveWithBlast(pool, i, 1.25f, e.velX[i], e.velY[i]);
            }
        }
    } else {
        RemoveWithBlast(pool, i, 1.25f, e.velX[i], e.velY[i]);
    }
    if (e.state[i] == 2) {
        PlateWindow(e, i);
    }
    pool.StepAnimation(EntryIndex(i), 2, 4);
}

// Scale swings 0.1 either side of targetScale at 0.005 a frame, 40 frames each way; with target
// 0.75 it turns at 0.65 and 0.85. state alternates between 2 and kBreathingIn.
void Breathe(EnemyH::Entries& e, int32_t i) {
    if (e.state[i] == 2) {
        e.scaleX[i] -= 0.005f;
        e.scaleY[i] -= 0.005f;
        if (e.scaleX[i] < e.targetScale[i] - 0.1f) {
            e.state[i] = kBreathingIn;
        }
    } else if (e.state[i] == kBreathingIn) {
        e.scaleX[i] += 0.005f;
        e.scaleY[i] += 0.005f;
        if (e.scaleX[i] > e.targetScale[i] + 0.1f) {
            e.state[i] = 2;
        }
    }
}

void StartVanishing(EnemyH::Entries& e, int32_t i, int32_t divisor) {
    // The new timer, 30 plus r % divisor, only counts down once the creature is active again.
    const int32_t r = GameRand();
    e.fireTimer[i] = r % divisor + 30;
    e.subState[i] = kVanishing;
    PlaySe(105);
}

void StepCreature(EnemyH& pool, int32_t i, TaskEx* ship) {
    auto& e = pool.e;
    // Drifting: scale grows 0.0075 a frame from 0.25 to the 0.75 target, about 67 frames, while
    // the drift slows by a twentieth each frame. Reaching the target makes the creature active and
    // hittable on layer 76.
    if (e.subState[i] == kDrifting) {
        if (e.scaleX[i] >= e.targetScale[i]) {
            e.state[i] = 2;
            e.subState[i] = kActive;
            e.lockCount[i] = 1;
            e.hitLayer[i] = 76;
            e.scaleX[i] = e.scaleY[i] = e.targetScale[i];
        } else {
            e.scaleX[i] += 0.0075f;
            e.scaleY[i] += 0.0075f;
            e.aimOffsetX[i] -= e.aimOffsetX[i] / 20.0f;
            e.aimOffsetY[i] -= e.aimOffsetY[i] / 20.0f;
            e.worldX[i] += e.aimOffsetX[i];
            e.worldY[i] += e.aimOffsetY[i];
        }
    } else if (e.subState[i] == kActive) {
        Breathe(e, i);
        if (e.state[i] == 2 && enemyFireEnabled == 1) {
            e.fireTimer[i] -= 1;
            // The request is made only 15 frames before vanishing, and only when the creature is
            // more than 128 px from the camera.
            if (e.fireTimer[i] == 15 && pool.DistanceToCamera(EntryIndex(i)) > 128.0f) {
                e.fireRequest[i] = 1;
            }
            if (e.fireTimer[i] < 0) {
                StartVanishing(e, i, ByDifficulty(20, 15, 10, 15));
            }
        }
    }
    if (ship != nullptr) {
        // The creature faces the ship, less kHalfPi.
        e.angle[i] = TargetDirection(e.worldX[i], e.worldY[i], ship->worldX, ship->worldY) - kHalfPi;
    }
    if (e.subState[i] == kActive) {
        // A creature more than 800 px from the camera vanishes at once, with divisor 15.
        if (pool.DistanceToCamera(EntryIndex(i)) > 800.0f) {
            StartVanishing(e, i, 15);
        }
    } else if (e.subState[i] == kVanishing) {
        // Vanishing stretches and flattens the creature. From scaleY 0.75 it takes 8 frames to
        // drop below 0, then the creature moves to a random spot -512..511 px from the camera on
        // each axis.
        e.scaleX[i] += 0.2f;
        e.scaleY[i] -= 0.1f;
        e.alpha[i] -= 16;
        e.hitLayer[i] = 77;
        if (e.scaleY[i] < 0.0f) {
            e.subState[i] = kReappearing;
            const int32_t rx = GameRand();
            e.worldX[i] = cameraX - 512.0f + static_cast<float>(rx % 1024);
            const int32_t ry = GameRand();
            e.worldY[i] = cameraY - 512.0f + static_cast<float>(ry % 1024);
        }
    } else if (e.subState[i] == kReappearing) {
        // Reappearing reverses this until scaleY passes 0.75. Then both scales snap to 0.75 and
        // the creature becomes hittable again.
        e.scaleX[i] -= 0.2f;
        e.scaleY[i] += 0.1f;
        e.alpha[i] += 16;
        if (e.scaleY[i] > 0.75f) {
            e.scaleX[i] = e.scaleY[i] = 0.75f;
            e.alpha[i] = 255;
            e.subState[i] = kActive;
            e.hitLayer[i] = 76;
        }
    }
    pool.StepAnimation(EntryIndex(i), 0, 6);
    // With enemy fire set to -1, each creature is destroyed with a 1 in 30 chance per frame.
    if (enemyFireEnabled == -1) {
        const int32_t r = GameRand();
        if (r % 30 == 7) {
            pool.DestroyEntry(0, 100.0f, EntryIndex(i));
        }
    }
}

} // namespace

// Bands are 32 px wide starting at 64. Below 64 gives 0.25, 64..95 gives 0.625, and each further
// band adds 0.25, up to 2.125 below 288.
float WallSpeed(float d) {
    constexpr float kBands[9] = {0.25f, 0.625f, 0.875f, 1.125f, 1.375f, 1.625f, 1.875f, 2.125f, 2.375f};
    for (int32_t n = 0; n < 8; ++n) {
        if (d < static_cast<float>(64 + 32 * n)) {
            return kBands[n];
        }
    }
    return kBands[8]; // the wall has no block this far out
}

// The four exact numbers are tested first because the modulo tests would otherwise catch them (211
// % 15 = 1, 225 % 15 = 0). Other examples: 46 gives 48, 30 gives 56, 7 gives 80 and 100 gives 16.
int32_t WallCell(int32_t p) {
    if (p == 1) {
        return 32;
    }
    if (p == 15) {
        return 40;
    }
    if (p == 211) {
        return 64;
    }
    if (p == 225) {
        return 72;
    }
    if (p % 15 == 1) {
        return 48;
    }
    if (p % 15 == 0) {
        return 56;
    }
    if (p >= 2 && p <= 14) {
        return 80;
    }
    if (p >= 212 && p <= 224) {
        return 88;
    }
    return 16;
}

namespace detail {

// Returns false for any kind outside these six, leaving it to SetUpReleases.
bool SetUpRiders(EnemyH& pool, int32_t i, float x, float y) {
    auto& e = pool.e;
    switch (e.kind[i]) {
    case kGuard:
        SetUpGuard(e, i);
        return true;
    case kRingSatellite:
        SetUpRing(e, i);
        return true;
    case kWallBlock:
        SetUpBlock(e, i, x, y);
        return true;
    case kLauncher:
        SetUpLauncher(e, i);
        return true;
    case kPlate:
        SetUpPlate(e, i, x, y);
        return true;
    case kLastCreature:
        SetUpCreature(e, i);
        return true;
    default:
        return false;
    }
}

Turn StepRiders(EnemyH& pool, int32_t i, TaskEx* ship) {
    switch (pool.e.kind[i]) {
    case kGuard:
        StepGuard(pool, i);
        return Turn::GoOn;
    case kRingSatellite:
        StepRing(pool, i);
        return Turn::GoOn;
    case kWallBlock:
        StepBlock(pool, i);
        return Turn::GoOn;
    case kLauncher:
        // EndTurn when the part pool is missing.
        return StepLauncher(pool, i) ? Turn::GoOn : Turn::EndTurn;
    case kPlate:
        StepPlate(pool, i);
        return Turn::GoOn;
    case kLastCreature:
        StepCreature(pool, i, ship);
        return Turn::GoOn;
    default:
        return Turn::NotMine;
    }
}

} // namespace detail

// The release kinds are tried only when no rider claims the kind.
bool SetUp(EnemyH& pool, int32_t i, float x, float y) {
    return detail::SetUpRiders(pool, i, x, y) || detail::SetUpReleases(pool, i, x, y);
}

// NotMine from both means neither list owns the kind.
Turn Step(EnemyH& pool, int32_t i, TaskEx* ship) {
    const Turn t = detail::StepRiders(pool, i, ship);
    return t != Turn::NotMine ? t : detail::StepReleases(pool, i, ship);
}

} // namespace EnemyHBossKinds
