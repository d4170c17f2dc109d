// One frame of each missile and shot kind, before the pool's common tail. A step that frees its
// own entry goes on with the rest of its list, as the kinds are built to, unless it says it ends.
#include "enemies/h/EnemyHMissiles.h"

#include <cmath>

#include "enemies/h/EnemyH.h"
#include "enemies/h/EnemyHHooks.h"
#include "enemies/pool/EnemyPartners.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect2.h"
#include "effects/Explosion.h"

namespace EnemyHMissiles {

namespace {

// Values of subState: 43 and -1 mark a grow-in, 2 active, and 501 the spinner's other grow-in
// value.
constexpr int32_t kGrowing = 43, kActive = 2, kGrowingFlat = -1, kSmallPulse = 501;
// Values of `state`. Setting 3 on every eighth frame while an entry shrinks makes it blink.
constexpr int32_t kSeeking = 4, kArrived = 501, kHitFlash = 3;
// Time-bomb subState sequence: 500 grow, 501 shrink, 503 swell, 502 settle, 8 braking, 7
// countdown.
constexpr int32_t kPulseGrow = 500, kPulseShrink = 501, kPulseSwell = 503, kPulseSettle = 502, kBraking = 8,
                  kCountdown = 7;
// playerDockState values in which the ship is not steered. Homing missiles then stop chasing, and
// slowing shots stop ramming.
constexpr int32_t kDocked = 80, kLaunchedNotSteering = 81;
constexpr float kQuarterTurn = 1.5707963705062866f;
constexpr float kTopSpeed = 15.0f;
constexpr int32_t kSoundImpactStart = 72, kSoundImpactBurst = 73, kSoundPop = 78;
// Shot kind passed to AddEnemyShot when an impact bursts.
constexpr int32_t kBurstShot = 32;

using Entries = EnemyH::Entries;

EntryIndex At(int32_t i) {
    return EntryIndex(i);
}

void Move(Entries& e, int32_t i) {
    e.worldX[i] += e.velX[i];
    e.worldY[i] += e.velY[i];
}

// Growing entries fly faster: the step is scaled by scaleX.
void MoveScaled(Entries& e, int32_t i) {
    e.worldX[i] += e.velX[i] * e.scaleX[i];
    e.worldY[i] += e.velY[i] * e.scaleX[i];
}

void Head(Entries& e, int32_t i, float heading) {
    e.velX[i] = std::cos(heading) * e.speed[i];
    e.velY[i] = std::sin(heading) * e.speed[i];
}

void Scale(Entries& e, int32_t i, float by) {
    e.scaleX[i] += by;
    e.scaleY[i] += by;
}

// Grows toward the target scale; true once grown (then clamped when asked).
bool Grow(Entries& e, int32_t i, float step, bool clamp) {
    if (e.scaleX[i] < e.targetScale[i]) {
        Scale(e, i, step);
        return false;
    }
    if (clamp) {
        e.scaleX[i] = e.scaleY[i] = e.targetScale[i];
    }
    return true;
}

// Leaves the pool without a trace once its screen point is out by the margin.
void RemoveOffScreen(EnemyH& pool, int32_t i, float margin) {
    if (pool.IsOnScreen(At(i), margin) == -1) {
        pool.RemoveEntry(At(i));
    }
}

float AimAtShip(const Entries& e, int32_t i) {
    return std::atan2(cameraY - e.worldY[i], cameraX - e.worldX[i]);
}

void Spin(Entries& e, int32_t i, float rate) {
    // Serial parity picks the direction, so consecutive entries spin opposite ways.
    e.angle[i] += e.serial[i] % 2 == 0 ? rate : -rate;
}

// The flame layer flickers between half and full opacity.
void Flicker(Entries& e, int32_t i) {
    const int32_t r = GameRand();
    // Gives auxCounter 128 or 255 at random each frame.
    e.auxCounter[i] = 128 + 127 * (r % 2);
}

void ExhaustPuff(EnemyH& pool, int32_t i) {
    const Entries& e = pool.e;
    // Puffs only while on screen within 128 px, and only if an Efect2 task exists.
    if (pool.IsOnScreen(At(i), 128.0f) != 1) {
        return;
    }
    if (auto* smoke = static_cast<Efect2*>(FindTaskByGroup(TaskGroup::Efect2, 0))) {
        smoke->AddEntry(0, e.worldX[i], e.worldY[i], 0.5f, 0.5f, e.angle[i], 1.0f, 0);
    }
}

bool ShipIsSteering() {
    return playerDockState != kDocked && playerDockState != kLaunchedNotSteering;
}

// ---- Homing missile (200; also former 203 and 208) ----

void HomingSpeed(EnemyH& pool, int32_t i) {
    Entries& e = pool.e;
    const float s0 = pool.speed - 3.0f; // the pool's reference speed, from the ship's top speed
    // The velocity is normalised by the old speed and rescaled by the new one, keeping the
    // direction. The gain is 0.025 once hittable and 0.05 before.
    e.velX[i] /= e.speed[i];
    e.velY[i] /= e.speed[i];
    const float gain = e.hitLayer[i] == 76 ? 0.025f : 0.05f;
    // When the ship outruns the reference (for example, pool.speed 10 gives 7 against forwardSpeed
    // 8), it accelerates to 15. Otherwise it is capped at 15, gains quickly up to the reference
    // and creeps by 0.02 above it.
    if (s0 < forwardSpeed) {
        if (e.speed[i] < kTopSpeed) {
            e.speed[i] += gain;
        } else {
            e.speed[i] = kTopSpeed;
            e.cycle[i] += 5; // at full speed behind a fast ship it burns out sooner
        }
    } else if (e.speed[i] >= kTopSpeed) {
        e.speed[i] = kTopSpeed;
    } else if (e.speed[i] <= s0) {
        e.speed[i] += gain;
    } else {
        e.speed[i] += 0.02f;
    }
    e.velX[i] *= e.speed[i];
    e.velY[i] *= e.speed[i];
}

// Turns toward the aim point by at most an angle that grows with the aim point's bearing.
void HomeOn(EnemyH& pool, int32_t i, float tx, float ty, float d, int32_t& nearestMissile) {
    Entries& e = pool.e;
    if (e.hitLayer[i] == 76) {
        pool.RamPlayer(At(i));
    }
    const float dx = tx - e.worldX[i];
    const float dy = ty - e.worldY[i];
    const float b = std::atan2(dy, dx);
    const float vx = e.velX[i], vy = e.velY[i];
    // Lowers the caller's shared minimum to this distance. Free entries do not count.
    if (d < static_cast<float>(nearestMissile) && e.kind[i] != kFreeEntryKind) {
        nearestMissile = static_cast<int32_t>(d);
    }
    // At zero distance the direct heading defaults to straight down the y axis.
    float ux = 0.0f, uy = e.speed[i];
    if (d != 0.0f) {
        ux = dx / d * e.speed[i];
        uy = dy / d * e.speed[i];
    }
    // A faster missile turns less. Example: speed 5 at bearing 1 rad gives t = π / 75, about 0.042
    // rad.
    const float t = b * 3.1415927f / (15.0f * e.speed[i]);
    const float c = std::cos(t), s = std::sin(t);
    const float px = vx * c - vy * s, py = vx * s + vy * c;
    const float mx = vx * c + vy * s, my = vy * c - vx * s;
    // It takes the direct heading if that bends no more than t. Otherwise it takes whichever of
    // the two rotated velocities points more at the target.
    if (ux * vx + uy * vy >= px * vx + py * vy) {
        e.velX[i] = ux;
        e.velY[i] = uy;
    } else if (px * dx + py * dy >= mx * dx + my * dy) {
        e.velX[i] = px;
        e.velY[i] = py;
    } else {
        e.velX[i] = mx;
        e.velY[i] = my;
    }
    Move(e, i);
}

void StepHoming(EnemyH& pool, int32_t i, int32_t& nearestMissile) {
    Entries& e = pool.e;
    if (e.subState[i] == kGrowing) {
        // Grows more slowly on stage 8, and becomes hittable once within 0.15 of target.
        if (Grow(e, i, stageId == 8 ? 0.006f : 0.01f, true)) {
            e.subState[i] = kActive;
        }
        if (e.hitLayer[i] != 76 && e.scaleX[i] > e.targetScale[i] - 0.15f) {
            e.hitLayer[i] = 76; // from here on the main shots can bring it down
        }
    }
    // The aim point jitters ±32 px around the camera point every frame.
    const int32_t rx = GameRand();
    const float jx = static_cast<float>(rx % 64 - 32);
    const int32_t ry = GameRand();
    const float jy = static_cast<float>(ry % 64 - 32);
    const float tx = cameraX + jx, ty = cameraY + jy;
    const float ddx = tx - e.worldX[i], ddy = ty - e.worldY[i];
    const float d = std::sqrt(ddx * ddx + ddy * ddy);
    HomingSpeed(pool, i);
    // Fuel: 1 per frame, 5 within 128 px. It burns out at 10000.
    e.cycle[i] += d <= 128.0f ? 5 : 1;
    TaskEx* ship = FindTaskByGroup(TaskGroup::Player, 0);
    if (e.cycle[i] >= 10000) {
        pool.DestroyEntry(0, EnemyH::kImmuneHp, At(i)); // burnt out
    } else if (ship == nullptr || !ShipIsSteering()) {
        Move(e, i);
        if (ship != nullptr) {
            EnemyHHooks::Get().SetMissileAlert(ship, -1);
        }
    } else {
        HomeOn(pool, i, tx, ty, d, nearestMissile);
    }
    e.angle[i] = std::atan2(e.velY[i], e.velX[i]) - kQuarterTurn;
    ExhaustPuff(pool, i);
    Flicker(e, i);
}

void StepLaunched(EnemyH& pool, int32_t i) {
    Entries& e = pool.e;
    if (e.subState[i] == kGrowing) {
        Scale(e, i, 0.003f);
        // It decelerates by 0.02 per frame. Once at 0.2 or below, it gets speed 0.02 and becomes a
        // homing missile. The hit box grows with the scale.
        if (e.speed[i] > 0.2f) {
            e.speed[i] -= 0.02f;
        } else {
            e.speed[i] = 0.02f;
            e.kind[i] = kHoming; // homes from the next frame on, still growing in
        }
        Head(e, i, e.angle[i]);
        Move(e, i);
        e.hitHalfW[i] = (e.scaleX[i] + 0.2f) * 6.0f;
        e.hitHalfH[i] = (e.scaleY[i] + 0.2f) * 6.0f;
    }
    if (GameRand() % 2 == 1) {
        ExhaustPuff(pool, i);
    }
    Flicker(e, i);
}

// ---- Aimed shots (201, 202, 204) ----

void StepCurving(EnemyH& pool, int32_t i) {
    Entries& e = pool.e;
    e.lifeTimer[i] -= 1;
    // Layer 75 means not yet hittable. Growing to full scale moves it to 76.
    if (e.hitLayer[i] == 75 && Grow(e, i, 0.025f, true)) {
        e.hitLayer[i] = 76;
    }
    // While seeking and faster than 1, it coasts on its launch angle, losing 0.5 on half the
    // frames. After that it chases the ship directly, accelerating to 4.5.
    if (e.speed[i] > 1.0f && e.subState[i] == kSeeking) {
        if (GameRand() % 2 == 1) {
            e.speed[i] -= 0.5f;
        }
        Head(e, i, e.angle[i]);
    } else {
        e.subState[i] = kActive;
        if (e.speed[i] < 4.5f) {
            e.speed[i] += 0.02f;
        }
        Head(e, i, AimAtShip(e, i));
    }
    Move(e, i);
    if (e.lifeTimer[i] < 0) {
        e.fireRequest[i] = 1; // its last bullet leaves in this frame's tail
        pool.RemoveEntry(At(i));
    } else if (e.lifeTimer[i] < 60) {
        Scale(e, i, -0.01f);
        if (e.lifeTimer[i] % 8 == 0) {
            e.state[i] = kHitFlash;
        }
    }
    if (e.hitLayer[i] == 76) {
        pool.RamPlayer(At(i));
    }
    Spin(e, i, 0.02f);
    pool.StepAnimation(At(i), 1, 6);
    RemoveOffScreen(pool, i, 128.0f);
}

void StepSlowing(EnemyH& pool, int32_t i) {
    Entries& e = pool.e;
    if (e.hitLayer[i] == 75 && Grow(e, i, 0.01f, true)) {
        e.hitLayer[i] = 76;
    }
    e.lifeTimer[i] -= 1;
    // Speed bleeds 0.025 per frame down to about 1.
    if (e.speed[i] > 1.0f) {
        e.speed[i] -= 0.025f;
    }
    // lifeTimer at 0 or above: it chases the ship. From -1 to -100 it coasts. Below -100 it blinks
    // and shrinks. At -161 it fires and is removed.
    if (e.lifeTimer[i] < -100) {
        if (e.lifeTimer[i] % 8 == 0) {
            e.state[i] = kHitFlash;
        }
        Move(e, i);
        Scale(e, i, -0.01f);
        if (e.lifeTimer[i] < -160) {
            e.fireRequest[i] = 1;
            pool.RemoveEntry(At(i));
        }
    } else if (e.lifeTimer[i] < 0) {
        Move(e, i); // coasts on its last velocity
    } else {
        Head(e, i, AimAtShip(e, i));
        Move(e, i);
    }
    if (FindTaskByGroup(TaskGroup::Player, 0) != nullptr && ShipIsSteering() && e.hitLayer[i] == 76) {
        pool.RamPlayer(At(i));
    }
    Spin(e, i, 0.02f);
    pool.StepAnimation(At(i), 1, 6);
    RemoveOffScreen(pool, i, 96.0f);
}

void StepShell(EnemyH& pool, int32_t i) {
    Move(pool.e, i);
    pool.RamPlayer(At(i));
    pool.StepAnimation(At(i), 1, 6);
    RemoveOffScreen(pool, i, 128.0f);
}

// ---- Bombardment: flare (205), seeker (207), impact (206) ----

void StepFlare(EnemyH& pool, int32_t i) {
    Entries& e = pool.e;
    // The flare is kept only while gamePhase is 13.
    if (gamePhase != 13) {
        // Only while the boss is on the field; a flare removed here leaves no seeker behind.
        pool.RemoveEntry(At(i));
        return;
    }
    Move(e, i);
    Scale(e, i, 0.02f);
    // Past scale 1, it fades 4 per frame. At 0 it hands its point to a new seeker, with a fresh
    // serial from objectSerial.
    if (e.scaleX[i] > 1.0f) {
        e.alpha[i] -= 4;
        if (e.alpha[i] < 0) {
            e.alpha[i] = 0;
            const int32_t s = objectSerial;
            objectSerial += 1;
            const int32_t r = GameRand();
            pool.AddEntry(kSeeker, e.worldX[i], e.worldY[i], static_cast<float>(r % 20 + 10), s, 0);
            pool.RemoveEntry(At(i));
        }
    }
    pool.StepAnimation(At(i), 0, 1);
}

void StepSeeker(EnemyH& pool, int32_t i) {
    Entries& e = pool.e;
    // While seeking, it accelerates 0.2 per frame toward the camera point plus aimOffset. Within
    // 16 px it becomes arrived.
    if (e.state[i] == kSeeking) {
        e.speed[i] += 0.2f;
        const float dx = cameraX + e.aimOffsetX[i] - e.worldX[i];
        const float dy = cameraY + e.aimOffsetY[i] - e.worldY[i];
        Head(e, i, std::atan2(dy, dx));
        Move(e, i);
        if (std::sqrt(dx * dx + dy * dy) < 16.0f) {
            e.alpha[i] = 255; // arrived: shows itself over its point
            e.state[i] = kArrived;
            e.cycle[i] = 0;
        }
        return;
    }
    if (e.state[i] != kArrived) {
        return;
    }
    // Once arrived, it shrinks to target. It spawns its impact on the 16th frame after that, and
    // fades 4 per frame until removed.
    if (e.scaleX[i] > e.targetScale[i]) {
        Scale(e, i, -0.1f);
        return;
    }
    e.cycle[i] += 1;
    if (e.cycle[i] == 16) {
        const int32_t s = objectSerial;
        objectSerial += 1;
        pool.AddEntry(kImpact, e.worldX[i], e.worldY[i], 0.0f, s, 0);
    }
    e.alpha[i] -= 4;
    if (e.alpha[i] < 0) {
        e.alpha[i] = 0;
        pool.RemoveEntry(At(i));
    }
    pool.StepAnimation(At(i), 0, 2);
}

void StepImpact(EnemyH& pool, int32_t i) {
    Entries& e = pool.e;
    // Sound on the first frame, then a shrink of 0.1 per frame. Below scale 1 at full alpha, it
    // makes an explosion and a burst shot, then is removed.
    e.cycle[i] += 1;
    if (e.cycle[i] == 1) {
        PlaySe(kSoundImpactStart);
    }
    Scale(e, i, -0.1f);
    if (e.scaleX[i] < 1.0f && e.alpha[i] == 255) {
        PlaySe(kSoundImpactBurst);
        if (void* block = AllocTask(static_cast<uint32_t>(sizeof(Explosion)), pool.priority + 0.001f)) {
            new (block) Explosion(0, e.worldX[i], e.worldY[i], 1.25f, 1.25f, 0.0f, 0.0f);
        }
        if (TaskEx* shots = FindTaskByGroup(TaskGroup::EnemyShot2, 0)) {
            EnemyPartners::Get().AddEnemyShot(shots, kBurstShot, e.worldX[i], e.worldY[i], 0.0f, 0.0f, 0,
                                              1.0f, 0);
        }
        pool.RemoveEntry(At(i));
    }
    pool.StepAnimation(At(i), 0, 2);
}

// ---- Spinner (209), bubble (210), time bomb (211), rocket (212) ----

void StepSpinner(EnemyH& pool, int32_t i) {
    Entries& e = pool.e;
    // Grows without clamping. Reaching target makes it hittable.
    if ((e.subState[i] == kGrowing || e.subState[i] == kSmallPulse) && Grow(e, i, 0.02f, false)) {
        e.subState[i] = kActive;
        e.hitLayer[i] = 76;
    }
    RemoveOffScreen(pool, i, 64.0f);
    MoveScaled(e, i); // the bigger it grows, the faster it flies
    pool.StepAnimation(At(i), 0, 6);
    Spin(e, i, 0.05f);
    pool.RamPlayer(At(i));
}

void PopBubble(EnemyH& pool, int32_t i) {
    Entries& e = pool.e;
    // The first call shows the pop frame 172 at scale 1.25 on layer 75. animTick is never reset,
    // so once it passes 4 the frame advances every call. The entry is removed at 176.
    if (e.hitLayer[i] == 76) {
        e.subState[i] = kActive;
        e.frame[i] = 172;
        e.hitLayer[i] = 75;
        e.animTick[i] = 0;
        e.scaleX[i] = e.scaleY[i] = 1.25f;
        PlaySe(kSoundPop);
    } else {
        e.animTick[i] += 1;
        if (e.animTick[i] > 4) {
            e.frame[i] += 1;
        }
    }
    if (e.frame[i] == 176) {
        pool.RemoveEntry(At(i));
    }
    // Source cell in a sheet 16 cells wide, 32 px each. Example: frame 172 gives left 384 and top
    // 320.
    e.srcLeft[i] = static_cast<float>(e.frame[i] % 16 * 32);
    e.srcTop[i] = static_cast<float>(e.frame[i] / 16 * 32);
    e.srcRight[i] = e.srcLeft[i] + 32.0f;
    e.srcBottom[i] = e.srcTop[i] + 32.0f;
}

void StepBubble(EnemyH& pool, int32_t i) {
    Entries& e = pool.e;
    e.auxCounter[i] += 1;
    // After 600 frames, speed falls 0.1 per frame. A negative speed means popping instead of
    // ramming.
    if (e.auxCounter[i] > 600) {
        e.speed[i] -= 0.1f; // old bubbles run down and pop
    }
    if (e.subState[i] == kGrowingFlat) {
        if (Grow(e, i, 0.02f, false)) {
            e.subState[i] = kActive;
        }
        if (e.scaleX[i] > 1.0f && e.hitLayer[i] == 75) {
            e.hitLayer[i] = 76;
        }
    }
    RemoveOffScreen(pool, i, 256.0f);
    // Touching an object reverses the velocity.
    if (pool.HitTestObjects(At(i)) != -1) {
        e.velX[i] = -e.velX[i];
        e.velY[i] = -e.velY[i];
    }
    MoveScaled(e, i);
    if (e.speed[i] >= 0.0f) {
        pool.RamPlayer(At(i));
        pool.StepAnimation(At(i), 1, 6);
    } else {
        PopBubble(pool, i);
    }
}

// Blinks red faster and faster as the count runs out, then blows up.
void CountDown(EnemyH& pool, int32_t i) {
    Entries& e = pool.e;
    e.auxCounter[i] -= 1;
    const int32_t t = e.auxCounter[i];
    bool red = false;
    // Blink periods of 18, 12 and 6 frames as t falls. Solid red for the last 30. At 0 it is
    // destroyed. Red means G and B set to 0.
    if (t > 180) {
        red = t % 18 < 9;
    } else if (t > 90) {
        red = t % 12 < 6;
    } else if (t > 30) {
        red = t % 6 < 3;
    } else if (t > 0) {
        red = true;
    } else {
        pool.DestroyEntry(8, 1.0f, At(i));
        return;
    }
    e.colorG[i] = e.colorB[i] = red ? 0 : 255;
}

void Pulse(Entries& e, int32_t i) {
    switch (e.subState[i]) {
    case kPulseGrow:
        if (Grow(e, i, 0.05f, false)) {
            e.subState[i] = kPulseShrink;
        }
        break;
    case kPulseShrink:
        if (e.scaleX[i] > 1.0f) {
            Scale(e, i, -0.05f);
        } else {
            e.subState[i] = kPulseSwell;
        }
        break;
    case kPulseSwell:
        if (e.scaleX[i] < e.targetScale[i] * 0.5f) {
            Scale(e, i, 0.02f);
        } else {
            e.subState[i] = kPulseSettle;
        }
        break;
    case kPulseSettle:
        if (e.scaleX[i] > 1.0f) {
            Scale(e, i, -0.02f);
        } else {
            e.subState[i] = kBraking;
        }
        break;
    default:
        break;
    }
}

void StepTimeBomb(EnemyH& pool, int32_t i) {
    Entries& e = pool.e;
    if (e.subState[i] == kCountdown) {
        CountDown(pool, i);
    } else {
        Pulse(e, i);
        if (e.subState[i] != kBraking) {
            // The speed decays by a fortieth of what is left each frame.
            e.speed[i] = static_cast<float>(static_cast<double>(e.lifeTimer[i]) / 40.0);
            e.lifeTimer[i] -= static_cast<int32_t>(e.speed[i]);
        } else if (e.speed[i] > 0.0f) {
            e.speed[i] -= 0.05f;
        } else {
            e.speed[i] = 0.0f;
            e.subState[i] = kCountdown;
            const int32_t r = GameRand();
            // The countdown lasts 180 to 379 frames.
            e.auxCounter[i] = r % 200 + 180;
        }
        Head(e, i, e.angle[i]);
        Move(e, i);
    }
    // Hitting an object backs it two steps and doubles its angle. At rest it is destroyed instead.
    if (pool.HitTestObjects(At(i)) != -1) {
        e.worldX[i] -= 2.0f * e.velX[i];
        e.worldY[i] -= 2.0f * e.velY[i];
        e.angle[i] = 2.0f * e.angle[i];
        if (e.speed[i] == 0.0f) {
            pool.DestroyEntry(0, 999.0f, At(i));
        }
    }
    if (EnemyH::ProbeTerrain(e.worldX[i], e.worldY[i], e.angle[i], 0.0f) == 7) {
        pool.DestroyEntry(0, 999.0f, At(i));
    }
    // Hittable and ramming only near scale 1 (0.9 to 1.1), and never while growing in.
    if (e.scaleX[i] > 0.9f && e.scaleX[i] < 1.1f && e.subState[i] != kPulseGrow) {
        e.hitLayer[i] = 76;
        pool.RamPlayer(At(i));
    } else {
        e.hitLayer[i] = 75;
    }
    pool.StepAnimation(At(i), 0, 6);
}

void StepRocket(EnemyH& pool, int32_t i) {
    Entries& e = pool.e;
    if (e.subState[i] == kGrowingFlat) {
        const bool grown = Grow(e, i, 0.05f, true);
        // The hit box tracks the scale at 12 px per unit.
        e.hitHalfW[i] = 12.0f * e.scaleX[i];
        e.hitHalfH[i] = 12.0f * e.scaleY[i];
        if (grown) {
            e.subState[i] = kActive;
            e.hitLayer[i] = 76;
        }
    }
    if (e.hitLayer[i] == 76) {
        // The fuse burns only once hittable.
        e.fireTimer[i] -= 1;
        if (e.fireTimer[i] < 0) {
            e.fireRequest[i] = 1; // the fuse has run out: a burst in this frame's tail
            pool.RemoveEntry(At(i));
        }
    }
    RemoveOffScreen(pool, i, 256.0f);
    // Gains 0.01 speed every frame, multiplied by the scale when it moves.
    e.speed[i] += 0.01f;
    Head(e, i, e.angle[i]);
    MoveScaled(e, i);
    pool.RamPlayer(At(i));
    pool.StepAnimation(At(i), 0, 6);
}

} // namespace

// Always answers true, so the default chain in KindStep ends here. Unlisted kinds do nothing this
// frame.
bool Step(EnemyH& pool, int32_t i, int32_t& nearestMissile) {
    switch (pool.e.kind[i]) {
    case kHoming:
        StepHoming(pool, i, nearestMissile);
        break;
    case kCurving:
        StepCurving(pool, i);
        break;
    case kSlowing:
        StepSlowing(pool, i);
        break;
    case kShell:
        StepShell(pool, i);
        break;
    case kFlare:
        StepFlare(pool, i);
        break;
    case kImpact:
        StepImpact(pool, i);
        break;
    case kSeeker:
        StepSeeker(pool, i);
        break;
    case kLaunched:
        StepLaunched(pool, i);
        break;
    case kSpinner:
        StepSpinner(pool, i);
        break;
    case kBubble:
        StepBubble(pool, i);
        break;
    case kTimeBomb:
        StepTimeBomb(pool, i);
        break;
    case kRocket:
        StepRocket(pool, i);
        break;
    default:
        break; // 203 turned into a homing missile when it was set up; other kinds are not ours
    }
    return true;
}

} // namespace EnemyHMissiles
