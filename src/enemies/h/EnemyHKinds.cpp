// The kind steps of the first family: wandering fighters, interceptors and the DELTA trio, the
// swaying bomber, bundle members and carriers, rising emplacements, circling turrets and escorts,
// the ground walker and the riders of the stage-7 boss core.
#include <cmath>
#include <new>

#include "enemies/h/EnemyH.h"
#include "enemies/h/EnemyHBossKinds.h"
#include "enemies/h/EnemyHChains.h"
#include "enemies/h/EnemyHCreatures.h"
#include "enemies/h/EnemyHMissiles.h"
#include "enemies/h/EnemyHRiderRules.h"
#include "enemies/h/EnemyHSpecial.h"
#include "enemies/h/EnemyHVessel.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Explosion.h"

namespace {

// Quarter turn subtracted from an atan2 bearing to get the sprite angle, as FaceShip,
// StepWanderer, StepInterceptor and StepDelta all do.
constexpr float kHalfPi = 1.5707963705062866f;
// Codes compared against the global `difficulty`. Any other value is treated as NORMAL, both by
// Divisor and by the inline difficulty choices in StepBomber, StepBundleMember and StepCarrier.
constexpr int32_t kEasy = 29, kHard = 28;
// Values of subState: 43 while an entry grows or fades in, 2 once it is active. Pulse reuses 2 and
// 43 in `state` for its shrinking and growing halves.
constexpr int32_t kAppearing = 43, kActive = 2;
// Sway direction kept in subState. Sway swaps between the two after each full 0..360 cycle.
constexpr int32_t kSwayLeft = 50, kSwayRight = 51;
// Kind handed to EnemyHRules::RiddenBossByKind to find the core that kind-13 riders follow.
constexpr int32_t kCoreKind = 10009;

// The burst divisor for the difficulty: NORMAL (and any other code), EASY, HARD.
int32_t Divisor(const int32_t d[3]) {
    // Example: with difficulty 29 (EASY), kWandererBurst yields d[1] = 10, so a shot comes only on
    // every tenth timer value.
    return difficulty == kEasy ? d[1] : difficulty == kHard ? d[2] : d[0];
}

// Integer degrees to radians, computed in double. Example: 90 gives about 1.5708.
float Degrees(int32_t d) {
    return static_cast<float>(d * 3.1415927 / 180.0);
}

// An offset pushed `push` px further away from 0.
float PushedOut(int32_t v, int32_t push) {
    // Zero counts as positive. Examples: v = 0 with push 200 gives 200; v = -30 gives -230.
    return static_cast<float>(v >= 0 ? v + push : v - push);
}

// Per-difficulty divisors in the order {NORMAL, EASY, HARD}. A shot is requested where the timer
// modulo the divisor equals 1, so a larger divisor means fewer shots.
constexpr int32_t kWandererBurst[3] = {6, 10, 3};
constexpr int32_t kVolleyBurst[3] = {5, 7, 3};
constexpr int32_t kWalkerBurst[3] = {5, 7, 4};

} // namespace

// Dispatches one frame for entry i by kind. The fixed kinds always answer true. Kind 13 and the
// special kinds pass on their own answer. Every other kind, 4 and 10 included, goes through the
// default chain.
bool EnemyH::KindStep(int32_t i, Frame& f) {
    switch (e.kind[i]) {
    case 0:
        StepWanderer(i);
        break;
    case 1:
        StepInterceptor(i, f);
        break;
    case 2:
        StepBomber(i);
        break;
    case 3:
        StepRiser(i);
        break;
    case 5:
    case 6:
        StepCircler(i);
        break;
    case 7:
        StepBundleMember(i);
        break;
    case 8:
        StepCarrier(i);
        break;
    case 9:
        StepEscort(i);
        break;
    case 11:
        StepWalker(i);
        break;
    case 12:
        StepDelta(i, f);
        break;
    case 13:
        return StepCoreRider(i);
    case EnemyHSpecial::kItem:
    case EnemyHSpecial::kCompanion:
    case EnemyHSpecial::kItemCarrier:
    case EnemyHSpecial::kLargeBody:
    case EnemyHSpecial::kSmallBody:
    case EnemyHSpecial::kStandingSprite:
    case EnemyHSpecial::kBeacon:
        return EnemyHSpecial::Step(*this, i);
    default:
        // The boss kinds are asked first. NotMine passes the entry on; GoOn answers true and any
        // other turn answers false.
        if (const auto t = EnemyHBossKinds::Step(*this, i, f.ship); t != EnemyHBossKinds::Turn::NotMine) {
            return t == EnemyHBossKinds::Turn::GoOn;
        }
        // Creatures, chains and vessel are tried in that order, stopping at the first that claims
        // the kind. The missile step comes last and answers true whatever the kind.
        if (EnemyHCreatures::Step(*this, i, f.ship) || EnemyHChains::Step(*this, i, f.ship) ||
            EnemyHVessel::Step(*this, i, f.ship)) {
            return true;
        }
        return EnemyHMissiles::Step(*this, i, f.nearestMissile);
    }
    return true;
}

// --- shared patterns ---

void EnemyH::ExpiryFade(int32_t i, float grow, int32_t lastAlpha) {
    // Each call grows the entry, takes it off layer 76 (the layer the main shots can hit) and sets
    // lockCount to -1. Alpha drops by 4 until it is at or below lastAlpha. Example: from 255 with
    // lastAlpha 4, alpha reaches 3 after 63 calls and the 64th removes the entry.
    e.scaleX[i] += grow;
    e.scaleY[i] += grow;
    e.hitLayer[i] = 77;
    e.lockCount[i] = -1;
    if (e.alpha[i] <= lastAlpha) {
        RemoveEntry(EntryIndex(i));
    } else {
        e.alpha[i] -= 4;
    }
}

// Breathes the scale by ±0.1 around targetScale at 0.005 per frame, about 40 frames per half. Only
// state 2, the shrinking half, lets RiserTimer count down, so these kinds fire only while
// shrinking.
void EnemyH::Pulse(int32_t i) {
    if (e.state[i] == 2) {
        e.scaleX[i] -= 0.005f;
        e.scaleY[i] -= 0.005f;
        if (e.scaleX[i] < e.targetScale[i] - 0.1f) {
            e.state[i] = 43;
        }
    } else if (e.state[i] == 43) {
        e.scaleX[i] += 0.005f;
        e.scaleY[i] += 0.005f;
        if (e.scaleX[i] > e.targetScale[i] + 0.1f) {
            e.state[i] = 2;
        }
    }
}

// Horizontal sine of the given amplitude plus a vertical bob of half a pixel. A subState other
// than 50 or 51 gets only the bob, while the cycle still advances.
void EnemyH::Sway(int32_t i, float amplitude) {
    const float dx = std::sin(Degrees(e.cycle[i])) * amplitude;
    if (e.subState[i] == kSwayLeft) {
        e.worldX[i] -= dx;
    } else if (e.subState[i] == kSwayRight) {
        e.worldX[i] += dx;
    }
    e.worldY[i] += std::sin(Degrees(e.cycle[i] + 90)) * 0.5f;
    e.cycle[i] += 1;
    if (e.cycle[i] > 360) {
        e.cycle[i] = 0;
        e.subState[i] = e.subState[i] == kSwayLeft ? kSwayRight : kSwayLeft;
    }
}

// Badly hit fighters sink, smoke and burn out.
void EnemyH::Crippled(int32_t i) {
    // Runs only below 17 hp and then on one frame in four. It leaves a small explosion drifting at
    // a tenth of the entry's velocity. It damps horizontal speed more than vertical, and shrinks
    // the entry down to about 0.5.
    if (e.hp[i] >= 17.0f) {
        return;
    }
    if (GameRand() % 4 != 2) {
        return;
    }
    CreateTask<Explosion>(priority + 0.001f, 0, e.worldX[i], e.worldY[i], 0.25f, 0.25f, e.velX[i] / 10.0f,
                          e.velY[i] / 10.0f);
    DestroyEntry(0, 1.0f, EntryIndex(i));
    e.velX[i] /= 1.02f;
    e.velY[i] /= 1.01f;
    if (e.scaleX[i] > 0.5f) {
        e.scaleX[i] -= 0.01f;
        e.scaleY[i] -= 0.01f;
    }
}

void EnemyH::FaceShip(int32_t i) {
    // Points the sprite at the player task's world position. With no player task, the angle stays
    // as it was.
    const TaskEx* ship = FindTaskByGroup(TaskGroup::Player, 0);
    if (ship == nullptr) {
        return;
    }
    TaskInfo info;
    GetTaskInfo(&info, ship);
    e.angle[i] = std::atan2(info.worldY - e.worldY[i], info.worldX - e.worldX[i]) - kHalfPi;
}

// A new goal once close to the old one; otherwise speed up far from it and slow down near it.
void EnemyH::GoalAndSpeed(int32_t i, float length) {
    // Within 64 px while in state 2, it picks a new offset around the camera point and marks state
    // 5, so the goal is not re-picked until state returns to 2. At 192 px or more, the speed grows
    // to about 2. In between, it eases down toward 0.25.
    if (length < 64.0f && e.state[i] == 2) {
        e.state[i] = 5;
        const int32_t rx = GameRand();
        const float gx = PushedOut(rx % 300 - 150, 200);
        const int32_t ry = GameRand();
        const float gy = PushedOut(ry % 300 - 150, 200);
        e.aimOffsetX[i] = gx;
        e.aimOffsetY[i] = gy;
    } else if (length >= 192.0f) {
        if (e.speed[i] < 2.0f) {
            e.state[i] = 2;
            e.speed[i] += 0.01f;
        }
    } else {
        e.state[i] = 2;
        if (e.speed[i] > 0.25f) {
            e.speed[i] -= 0.025f;
        }
    }
}

void EnemyH::AimedBurst(int32_t i, float length, const int32_t divisors[3]) {
    // Only farther than 32 px and on layer 76. Example, NORMAL wanderer (divisor 6): shots at
    // timer 49, 43, 37, 31, 25, 19, 13, 7 and 1, which is nine shots. Then the timer rerolls to r
    // % 100 + 100.
    if (!(length > 32.0f && e.hitLayer[i] == 76)) {
        return;
    }
    e.fireTimer[i] -= 1;
    if (e.fireTimer[i] <= 50 && e.fireTimer[i] % Divisor(divisors) == 1) {
        e.fireRequest[i] = 1;
    }
    if (e.fireTimer[i] < 0) {
        const int32_t r = GameRand();
        e.fireTimer[i] = r % 100 + 100;
    }
}

// The volley of interceptors and the DELTA trio: a warning at 50, shots below 20.
void EnemyH::VolleyStep(int32_t i, float length, int32_t pattern) {
    // 99999 means idle; the caller arms the volley by setting 50. The warning sound plays at 50,
    // and shots come below 20. On NORMAL (divisor 5) they fall at 16, 11, 6 and 1; EASY gives 3
    // shots and HARD gives 7.
    if (e.fireTimer[i] <= 50) {
        if (e.fireTimer[i] == 50) {
            PlaySe(65);
        }
        e.fireTimer[i] -= 1;
        if (e.fireTimer[i] < 20 && e.fireTimer[i] % Divisor(kVolleyBurst) == 1) {
            e.fireRequest[i] = 1;
        }
        if (e.fireTimer[i] < 0) {
            e.fireTimer[i] = 99999;
            // After a DELTA volley, state 1 and lifeTimer 0 make StepDelta pick a fresh wide goal
            // on its next frame.
            if (pattern == 17) {
                e.state[i] = 1;
                e.lifeTimer[i] = 0;
            }
        }
    }
    // Closer than 100 px, state goes to 1 whatever the timer is, which rerolls the goal.
    if (length < 100.0f) {
        e.state[i] = 1;
        e.lifeTimer[i] = 0;
    }
}

// The fire timer of risers, turrets and escorts: shorter as the scene goes on.
void EnemyH::RiserTimer(int32_t i, int32_t divisor) {
    // Counts only in state 2. On underflow, it rolls a base of 0..49 for risers (0..19 for
    // others), subtracts sceneFrame / divisor and adds 100. Example: a riser at sceneFrame 3000
    // with divisor 150 gets 80..129. Results under 50 reroll to 40..49 for risers and 0..49 for
    // others.
    if (e.state[i] != 2) {
        return;
    }
    e.fireTimer[i] -= 1;
    if (e.fireTimer[i] >= 0) {
        return;
    }
    const bool riser = e.kind[i] == 3;
    const int32_t r = GameRand();
    int32_t t = (riser ? r % 50 : r % 20) - sceneFrame / divisor + 100;
    if (t < 50) {
        const int32_t r2 = GameRand();
        t = riser ? r2 % 10 + 40 : r2 % 50;
    }
    e.fireTimer[i] = t;
    e.fireRequest[i] = 1;
}

// --- the kinds ---

void EnemyH::StepWanderer(int32_t i) {
    // Expiry makes it fade, while it keeps moving. Until it reaches layer 76 it runs ArriveStep.
    // It always heads straight for its goal, the camera point plus aimOffset, at its current
    // speed.
    e.lifeTimer[i] -= 1;
    if (e.lifeTimer[i] < 0) {
        ExpiryFade(i, 0.025f, 4);
    } else if (e.hitLayer[i] != 76) {
        ArriveStep(EntryIndex(i), 2.5f, 0.025f);
    }
    const float gx = e.aimOffsetX[i] + cameraX - e.worldX[i];
    const float gy = e.aimOffsetY[i] + cameraY - e.worldY[i];
    const float a = std::atan2(gy, gx);
    e.velX[i] = std::cos(a) * e.speed[i];
    e.velY[i] = std::sin(a) * e.speed[i];
    e.worldX[i] += e.velX[i];
    e.worldY[i] += e.velY[i];
    const float length = std::sqrt(gx * gx + gy * gy);
    GoalAndSpeed(i, length);
    AimedBurst(i, length, kWandererBurst);
    e.angle[i] = a - kHalfPi;
    StepAnimation(EntryIndex(i), 0, 6);
}

void EnemyH::StepInterceptor(int32_t i, Frame& f) {
    // With no ship, it just climbs off at 3 px per frame.
    if (f.ship == nullptr) {
        e.worldY[i] -= 3.0f;
    } else {
        // A hitFlag of 3 forces a new wide goal. Setting it to 2 makes this happen once per hit.
        if (e.hitFlag[i] == 3) {
            e.state[i] = 1;
            e.hitFlag[i] = 2;
            e.lifeTimer[i] = 0;
        }
        if (e.moveMode[i] == 2) {
            if (e.hitLayer[i] == 77) {
                ArriveStep(EntryIndex(i), 2.5f, 0.05f);
            }
        } else {
            LeaveStep(EntryIndex(i));
        }
        // State 1 picks a goal up to ±400 px from the camera point. After 500 frames in state 2, a
        // ±100 goal is rerolled on every frame, because lifeTimer stays above 500.
        if (e.state[i] == 1) {
            const int32_t rx = GameRand();
            e.aimOffsetX[i] = static_cast<float>(rx % 800 - 400);
            const int32_t ry = GameRand();
            e.aimOffsetY[i] = static_cast<float>(ry % 800 - 400);
            e.state[i] = 2;
        } else if (e.state[i] == 2) {
            e.lifeTimer[i] += 1;
            if (e.lifeTimer[i] > 500) {
                const int32_t rx = GameRand();
                e.aimOffsetX[i] = static_cast<float>(rx % 200 - 100);
                const int32_t ry = GameRand();
                e.aimOffsetY[i] = static_cast<float>(ry % 200 - 100);
            }
        }
        const float length = SteerToAim(EntryIndex(i), -1, 0.02f, 0.01f);
        // A volley is armed only when idle, when the nose is within 0.1 rad of the bearing to the
        // camera, and when the sprite is in the field.
        const float b = std::atan2(cameraY - e.worldY[i], cameraX - e.worldX[i]) - kHalfPi;
        if (e.fireTimer[i] == 99999 && b - 0.1f < e.angle[i] && e.angle[i] < b + 0.1f &&
            EntryCore::InField(e.spriteX[i], e.spriteY[i], 0.0f)) {
            e.fireTimer[i] = 50;
        }
        VolleyStep(i, length, 16);
    }
    // The heading shown always follows the velocity, whatever SteerToAim did.
    e.angle[i] = std::atan2(e.velY[i], e.velX[i]) - kHalfPi;
    Crippled(i);
    StepAnimation(EntryIndex(i), 10, 6);
}

void EnemyH::StepBomber(int32_t i) {
    // Once expired, it fades and holds fireRequest at -1.
    e.lifeTimer[i] -= 1;
    if (e.lifeTimer[i] < 0) {
        ExpiryFade(i, 0.05f, 4);
        e.fireRequest[i] = -1;
    } else if (e.hitLayer[i] != 76) {
        // A return of 1 from ArriveStep starts the sway.
        if (ArriveStep(EntryIndex(i), 4.5f, 0.05f) == 1) {
            e.subState[i] = kSwayLeft;
        }
        e.worldX[i] += e.velX[i];
        e.worldY[i] += e.velY[i];
    } else {
        e.fireTimer[i] -= 1;
        Sway(i, 1.5f);
        // Shots come every 10 timer values below the window. EASY gets 10 and 0 (two shots),
        // NORMAL three, HARD four. The timer then rerolls to 150..199.
        const int32_t window = difficulty == kEasy ? 20 : difficulty == kHard ? 40 : 30;
        if (e.fireTimer[i] < window) {
            if (e.fireTimer[i] % 10 == 0) {
                e.fireRequest[i] = 1;
            }
            if (e.fireTimer[i] < 0) {
                const int32_t r = GameRand();
                e.fireTimer[i] = r % 50 + 150;
            }
        }
    }
    // Damage flames.
    if (e.hp[i] < 30.0f && GameRand() % 3 == 1) {
        const int32_t r = GameRand();
        const float s = static_cast<float>((r % 10) / 100.0 + 0.5);
        PlaySe(1);
        void* block = AllocTask(static_cast<uint32_t>(sizeof(Explosion)), priority + 0.001f);
        if (block != nullptr) {
            const int32_t ry = GameRand();
            const float vy = static_cast<float>((ry % 80) / 10.0 - 2.0);
            const int32_t rx = GameRand();
            const float vx = static_cast<float>((rx % 80) / 10.0 - 2.0);
            new (block) Explosion(4, e.worldX[i] + 16.0f, e.worldY[i] + 16.0f, s, s, vx, vy);
        }
        DestroyEntry(0, 1.0f, EntryIndex(i));
    }
    StepAnimation(EntryIndex(i), 0, 6);
}

void EnemyH::StepRiser(int32_t i) {
    if (e.subState[i] == kAppearing) {
        // On reaching target, the scale snaps to 1.0 and the riser becomes hittable with lockCount
        // 1. Because the next check is a separate `if`, Pulse and RiserTimer start in this same
        // frame.
        if (e.scaleX[i] >= e.targetScale[i]) {
            e.state[i] = 2;
            e.subState[i] = kActive;
            e.lockCount[i] = 1;
            e.hitLayer[i] = 76;
            e.scaleX[i] = e.scaleY[i] = 1.0f;
        } else {
            e.scaleX[i] += 0.004f;
            e.scaleY[i] += 0.004f;
            // While growing, it slides a quarter of its offset per frame.
            e.worldX[i] += e.aimOffsetX[i] * 0.25f;
            e.worldY[i] += e.aimOffsetY[i] * 0.25f;
        }
    }
    if (e.subState[i] == kActive) {
        Pulse(i);
        RiserTimer(i, 150);
    }
    FaceShip(i);
    StepAnimation(EntryIndex(i), 0, 6);
}

void EnemyH::StepCircler(int32_t i) {
    // Orbits the centre in aimOffset at radius lifeTimer. The radius grows 1 per frame up to 100,
    // then one more per 361-frame revolution.
    e.worldX[i] = std::cos(Degrees(e.cycle[i])) * static_cast<float>(e.lifeTimer[i]) + e.aimOffsetX[i];
    e.worldY[i] = std::sin(Degrees(e.cycle[i])) * static_cast<float>(e.lifeTimer[i]) + e.aimOffsetY[i];
    if (e.lifeTimer[i] < 100) {
        e.lifeTimer[i] += 1;
    }
    e.cycle[i] += 1;
    if (e.cycle[i] > 360) {
        e.cycle[i] = 0;
        e.lifeTimer[i] += 1;
    }
    // Kind 5 gets lockCount 9999 and the slower divisor 200. Kind 6 gets hp / 32, for example 3 at
    // 96 hp.
    const bool immune = e.kind[i] == 5;
    if (e.subState[i] == kAppearing) {
        if (e.scaleX[i] >= e.targetScale[i]) {
            e.state[i] = 2;
            e.subState[i] = kActive;
            e.hitLayer[i] = 76;
            e.scaleX[i] = e.scaleY[i] = e.targetScale[i];
            e.lockCount[i] = immune ? 9999 : static_cast<int32_t>(e.hp[i] * 0.03125f);
        } else {
            e.scaleX[i] += 0.004f;
            e.scaleY[i] += 0.004f;
        }
    }
    if (e.subState[i] == kActive) {
        Pulse(i);
        RiserTimer(i, immune ? 200 : 100);
    }
    FaceShip(i);
    StepAnimation(EntryIndex(i), 0, 6);
}

void EnemyH::StepBundleMember(int32_t i) {
    e.lifeTimer[i] -= 1;
    if (e.lifeTimer[i] < 0) {
        ExpiryFade(i, 0.025f, 4);
        // If the fade removed the entry, counter2 is cleared.
        if (!Live(i)) {
            counter2 = 0; // an escaped member spoils the bundle's bonus
        }
    } else {
        // It shrinks in by 0.025 per frame, then snaps to target and becomes hittable. Alpha rises
        // 4 per frame and snaps to 255 above 251.
        if (e.scaleX[i] > e.targetScale[i]) {
            e.scaleX[i] -= 0.025f;
            e.scaleY[i] -= 0.025f;
            if (e.scaleX[i] <= e.targetScale[i]) {
                e.scaleX[i] = e.scaleY[i] = e.targetScale[i];
                e.hitLayer[i] = 76;
                e.lockCount[i] = 1;
            }
        }
        if (e.alpha[i] < 255) {
            e.alpha[i] += 4;
            if (e.alpha[i] > 251) {
                e.alpha[i] = 255;
            }
        }
    }
    Sway(i, 1.2f);
    // Within 32 px of the camera point, it also steps one pixel straight toward it.
    if (DistanceToCamera(EntryIndex(i)) < 32.0f) {
        const float a = std::atan2(cameraY - e.worldY[i], cameraX - e.worldX[i]);
        e.velX[i] = std::cos(a);
        e.velY[i] = std::sin(a);
        e.angle[i] = a - 1.5707964f;
        e.worldX[i] += e.velX[i];
        e.worldY[i] += e.velY[i];
    }
    e.fireTimer[i] -= 1;
    if (e.fireTimer[i] < 0) {
        e.fireRequest[i] = 1;
        const int32_t r = GameRand();
        // The fire interval is 100 to 199 frames on NORMAL, shorter on HARD and longer on EASY.
        const int32_t base = difficulty == kEasy ? 120 : difficulty == kHard ? 80 : 100;
        e.fireTimer[i] = r % 100 + base;
    }
    StepAnimation(EntryIndex(i), 0, 6);
}

// Its cell flickers but the rectangle set at creation stays: the draws still happen.
void EnemyH::StepCarrier(int32_t i) {
    // Below 30, shots fall at 20, 10 and 0. The reroll is 150..249 on EASY and 100..199 otherwise.
    Sway(i, 1.2f);
    e.fireTimer[i] -= 1;
    if (e.fireTimer[i] < 30) {
        if (e.fireTimer[i] % 10 == 0) {
            e.fireRequest[i] = 1;
        }
        if (e.fireTimer[i] < 0) {
            const int32_t r = GameRand();
            e.fireTimer[i] = r % 100 + (difficulty == kEasy ? 150 : 100);
        }
    }
    // animTick is held at 0 and frame advances by 2. Whenever frame modulo 8 is 0 or 1, the frame
    // jumps back to baseFrame or baseFrame + 1.
    e.animTick[i] = 0;
    e.frame[i] += 2;
    if (e.frame[i] % 8 == 0 || e.frame[i] % 8 == 1) {
        const int32_t r = GameRand();
        e.frame[i] = e.baseFrame[i] + r % 2;
    }
    FaceShip(i);
}

void EnemyH::StepEscort(int32_t i) {
    // auxCounter is the lifetime here, because lifeTimer is the orbit radius.
    e.auxCounter[i] -= 1;
    if (e.auxCounter[i] < 0) {
        ExpiryFade(i, 0.025f, 4);
        if (!Live(i)) {
            counter2 = 0;
        }
    }
    e.worldX[i] = std::cos(Degrees(e.cycle[i])) * static_cast<float>(e.lifeTimer[i]) + e.aimOffsetX[i];
    e.worldY[i] = std::sin(Degrees(e.cycle[i])) * static_cast<float>(e.lifeTimer[i]) + e.aimOffsetY[i];
    // The radius grows 4 per frame until it passes 400, and can end at 403.
    if (e.lifeTimer[i] < 400) {
        e.lifeTimer[i] += 4;
    }
    e.cycle[i] += 1;
    if (e.cycle[i] > 360) {
        e.cycle[i] = 0;
        e.lifeTimer[i] += 1;
    }
    if (e.subState[i] == kAppearing) {
        // Alpha rises 8 per frame. Activation waits for both the scale at target and alpha at 255.
        e.alpha[i] = e.alpha[i] + 8 > 255 ? 255 : e.alpha[i] + 8;
        if (e.scaleX[i] > e.targetScale[i]) {
            e.scaleX[i] -= 0.02f;
            e.scaleY[i] -= 0.02f;
        } else if (e.alpha[i] == 255) {
            e.state[i] = 2;
            e.subState[i] = kActive;
            e.lockCount[i] = 1;
            e.hitLayer[i] = 76;
            e.scaleX[i] = e.scaleY[i] = e.targetScale[i];
        }
    }
    if (e.subState[i] == kActive) {
        Pulse(i);
        RiserTimer(i, 200);
    }
    // The orbit centre creeps toward the camera point at 2.5 px per frame, so the circle follows
    // the ship. The angle gets the raw bearing, with no kHalfPi offset.
    const float a = std::atan2(cameraY - e.worldY[i], cameraX - e.worldX[i]);
    e.velX[i] = std::cos(a) * 2.5f;
    e.velY[i] = std::sin(a) * 2.5f;
    e.angle[i] = a;
    e.aimOffsetX[i] += e.velX[i];
    e.aimOffsetY[i] += e.velY[i];
    StepAnimation(EntryIndex(i), 0, 6);
}

void EnemyH::StepWalker(int32_t i) {
    e.lifeTimer[i] -= 1;
    if (e.auxCounter[i] == 60) {
        e.lifeTimer[i] = 0; // worn out by its collisions
    }
    // Until it is on layer 76, it only arrives and animates, skipping the terrain, movement and
    // fire steps.
    if (e.lifeTimer[i] < 0) {
        ExpiryFade(i, 0.025f, 5);
    } else if (e.hitLayer[i] != 76) {
        ArriveStep(EntryIndex(i), 2.5f, 0.025f);
        StepAnimation(EntryIndex(i), 0, 6);
        return;
    }
    // Terrain code 7 zeroes its life, so it starts fading on the next frame.
    if (ProbeTerrain(e.worldX[i], e.worldY[i], e.angle[i], 0.0f) == 7) {
        e.lifeTimer[i] = 0;
    }
    const float gx = e.aimOffsetX[i] + cameraX - e.worldX[i];
    const float gy = e.aimOffsetY[i] + cameraY - e.worldY[i];
    const int32_t blocked = HitTestObjects(EntryIndex(i));
    const float a = std::atan2(gy, gx);
    // In subState 2 it walks toward its goal. A blocked step reverses it and switches to subState
    // 5. In subState 5 it reverses on each block, and has a 1 in 128 chance per frame to resume
    // walking.
    if (e.subState[i] == kActive) {
        if (blocked == -1) {
            e.velX[i] = std::cos(a) * e.speed[i];
            e.velY[i] = std::sin(a) * e.speed[i];
        } else {
            e.subState[i] = 5;
            e.velX[i] *= -1.0f;
            e.velY[i] *= -1.0f;
        }
    } else if (blocked != -1) {
        e.velX[i] *= -1.0f;
        e.velY[i] *= -1.0f;
    } else if (GameRand() % 128 == 7) {
        e.subState[i] = kActive;
    }
    e.worldX[i] += e.velX[i];
    e.worldY[i] += e.velY[i];
    const float length = std::sqrt(gx * gx + gy * gy);
    GoalAndSpeed(i, length);
    AimedBurst(i, length, kWalkerBurst);
    // The sprite turns 0.01 rad per frame whatever the motion.
    e.angle[i] += 0.01f;
    StepAnimation(EntryIndex(i), 0, 4);
}

void EnemyH::StepDelta(int32_t i, Frame& f) {
    if (f.ship == nullptr) {
        e.worldY[i] -= 3.0f;
    } else {
        if (e.hitLayer[i] != 76) {
            ArriveStep(EntryIndex(i), 2.5f, 0.05f);
        }
        if (e.hitFlag[i] == 3) {
            e.state[i] = 1;
            e.hitFlag[i] = 2;
            e.lifeTimer[i] = 0;
        }
        // Same goal scheme as the interceptor, but wider: ±500, then ±10 after 500 frames.
        if (e.state[i] == 1) {
            const int32_t rx = GameRand();
            e.aimOffsetX[i] = static_cast<float>(rx % 1000 - 500);
            const int32_t ry = GameRand();
            e.aimOffsetY[i] = static_cast<float>(ry % 1000 - 500);
            e.state[i] = 2;
        } else if (e.state[i] == 2) {
            e.lifeTimer[i] += 1;
            if (e.lifeTimer[i] > 500) {
                const int32_t rx = GameRand();
                e.aimOffsetX[i] = static_cast<float>(rx % 20 - 10);
                const int32_t ry = GameRand();
                e.aimOffsetY[i] = static_cast<float>(ry % 20 - 10);
            }
        }
        const float gx = e.aimOffsetX[i] + cameraX - e.worldX[i];
        const float gy = e.aimOffsetY[i] + cameraY - e.worldY[i];
        const float bearing = std::atan2(gy, gx);
        const float length = std::sqrt(gx * gx + gy * gy);
        const float vx = e.velX[i];
        const float vy = e.velY[i];
        const float s0 = e.speed[i];
        float b = std::atan2(cameraY - e.worldY[i], cameraX - e.worldX[i]) - kHalfPi;
        const float mx = e.maxSpeed[i];
        // Brakes when close behind the ship and pointing at it, else accelerates.
        const bool behind = length < 144.0f && b - 0.2f < e.angle[i] && e.angle[i] < b + 0.2f &&
                            e.state[i] != 1 && e.speed[i] > forwardSpeed;
        const float q = behind ? -0.4f : 0.4f;
        // Speed changes only while it is within [maxSpeed / 2, maxSpeed], by ±0.4, and is then
        // clamped back into that range.
        if (mx * 0.5f <= e.speed[i] && e.speed[i] <= mx) {
            e.speed[i] += q;
            e.speed[i] = e.speed[i] < mx * 0.5f ? mx * 0.5f : e.speed[i] > mx ? mx : e.speed[i];
        }
        const float sp = e.speed[i];
        float wx = vx;
        float wy = vy;
        if (length != 0.0f) {
            wx = gx / length * sp;
            wy = gy / length * sp;
        }
        // p is the current velocity rescaled to the new speed. a and b are p rotated by +t and -t.
        const float px = vx / s0 * sp;
        const float py = vy / s0 * sp;
        // Turn limit proportional to the bearing. A slower craft has a smaller denominator and
        // turns harder. Example: turnDivisor 60, maxSpeed 8, speed 6 gives t = π / 50 × bearing.
        const float t = 3.1415927f / (static_cast<float>(e.turnDivisor[i]) - (mx - sp) * 5.0f) * bearing;
        const float c = std::cos(t);
        const float s = std::sin(t);
        const float ax = px * c - py * s;
        const float ay = py * c + px * s;
        const float bx = px * c + py * s;
        const float by = py * c - px * s;
        // When the direct heading bends further from p than the limit allows, it takes whichever
        // rotated vector points more at the goal, banking ±8. Otherwise it flies straight at the
        // goal with bank 0.
        if (wx * px + wy * py < ax * px + ay * py) {
            if (gx * ax + gy * ay < gx * bx + gy * by) {
                e.velX[i] = bx;
                e.velY[i] = by;
                e.bank[i] = 8;
            } else {
                e.velX[i] = ax;
                e.velY[i] = ay;
                e.bank[i] = -8;
            }
        } else {
            e.velX[i] = wx;
            e.velY[i] = wy;
            e.bank[i] = 0;
        }
        e.worldX[i] += e.velX[i];
        e.worldY[i] += e.velY[i];
        // The bearing is recomputed after the move. Unlike the interceptor, this arming also
        // requires state other than 1.
        b = std::atan2(cameraY - e.worldY[i], cameraX - e.worldX[i]) - kHalfPi;
        if (e.fireTimer[i] == 99999 && e.state[i] != 1 && b - 0.1f < e.angle[i] && e.angle[i] < b + 0.1f &&
            EntryCore::InField(e.spriteX[i], e.spriteY[i], 0.0f)) {
            e.fireTimer[i] = 50;
        }
        VolleyStep(i, length, 17);
    }
    e.angle[i] = std::atan2(e.velY[i], e.velX[i]) - kHalfPi;
    Crippled(i);
    StepAnimation(EntryIndex(i), 10, 6);
}

// Rides at its offset from the stage-7 boss core and starts to fade once the core is finishing.
bool EnemyH::StepCoreRider(int32_t i) {
    // With no core found, it only animates. velX and velY serve as its fixed offset from the core.
    if (const Boss* core = EnemyHRules::RiddenBossByKind(kCoreKind)) {
        if (e.state[i] == -1) {
            e.scaleX[i] += 0.02f;
            e.scaleY[i] += 0.02f;
            e.alpha[i] -= 4;
            if (e.alpha[i] < 0) {
                e.alpha[i] = 0;
                RemoveEntry(EntryIndex(i));
            }
        } else {
            e.worldX[i] = e.velX[i] + core->worldX;
            e.worldY[i] = e.velY[i] + core->worldY;
            // Once the core's counter2 passes 185, each frame has a 1 in 20 chance to start the
            // fade. The fade grows the rider and drops alpha 4 per frame until removal.
            if (core->counter2 > 185 && GameRand() % 20 == 7) {
                e.state[i] = -1;
            }
        }
    }
    StepAnimation(EntryIndex(i), 0, 6);
    return true;
}
