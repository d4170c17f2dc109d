// Hangars and emplacements, the mission targets of the early stages: hangars that open and launch
// planes (300) or a leader with escorts (301), emplacements with four guard posts (302, 304) and an
// installation that only smokes (303). Each animates along a row of 64-pixel cells of the stage's
// sheet and stays as a broken wreck (state 45) after its first destruction. `cycle` is the
// open/close count-down, `lifeTimer` kind 301's current leader.
#include <cmath>

#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "enemies/l/EnemyLKinds.h"
#include "enemies/pool/EnemyPartners.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "effects/Efect1.h"
#include "effects/Efect4.h"

namespace EnemyLKinds {

namespace {

// Runs the hangar, leader-hangar, emplacement, guarded-battery and installation kinds of the
// EnemyL pool. SetUpHangars fills an entry's table row and spawns its guards and effects, and
// StepHangars dispatches on kind each frame. Kinds 300, 301 and 302 share a count-down in cycle
// with three bands. From 300 up the doors idle on frames 0 to 3. Below that Opening raises the
// frame to 7 and planes or shots go out, and under 100 Closing lowers it to 4 before the count is
// redrawn. Planes go into the first EnemyH task tagged with an owner serial, and later counts use
// it to cap launches or re-arm. Rectangle then maps the frame to a 64-pixel source cell.
constexpr int32_t kHangar = 300, kLeaderHangar = 301, kEmplacement = 302, kInstallation = 303,
                  kGuardedBattery = 304;
// In Rectangle this state selects the lower sprite row, and in StepHangars it replaces the kind's
// behaviour with a plain idle loop.
constexpr int32_t kBroken = 45;
constexpr int32_t kPlane = 3, kLeader = 6, kEscort = 5;
// Kind 301 starts at kIdle. It arms only in the top band with no planes of its own left, and falls
// back to kIdle once its doors have closed.
constexpr int32_t kIdle = 8, kArmed = 4; // kind 301's fireRequest
// Live planes one kind-300 hangar may own, checked with CountOwner before each launch.
constexpr int32_t kMaxPlanes = 8;

struct Corner {
    float dx, dy;
};
// Guard posts sit 64 px out on each diagonal. kEffectCorners holds the same offsets in the order
// AddOpeningEffects adds its corner effects.
constexpr Corner kGuardCorners[4] = {{64, 64}, {-64, 64}, {64, -64}, {-64, -64}};
constexpr Corner kEffectCorners[4] = {{64, 64}, {64, -64}, {-64, 64}, {-64, -64}};

// The tick resets after passing 10, so the frame advances every 11 ticks and wraps past last to 0.
// With last 3 it loops frames 0 to 3.
void IdleLoop(Table& e, int32_t i, int32_t last) {
    e.animTick[i] += 1;
    if (e.animTick[i] > 10) {
        e.animTick[i] = 0;
        e.frame[i] += 1;
        if (e.frame[i] > last) {
            e.frame[i] = 0;
        }
    }
}

// One step of opening; true once fully open.
bool Opening(Table& e, int32_t i) {
    // One step every 7 ticks: from frame 3 the doors need 4 steps, 28 ticks, to reach 7.
    if (e.frame[i] < 7) {
        e.animTick[i] += 1;
        if (e.animTick[i] > 6) {
            e.animTick[i] = 0;
            e.frame[i] += 1;
        }
    }
    return e.frame[i] >= 7;
}

// One step of closing while the doors are still open; true once closed.
bool Closing(Table& e, int32_t i) {
    // A frame already at or below 4, as IdleLoop leaves it, counts as closed at once.
    if (e.frame[i] > 4) {
        e.animTick[i] += 1;
        if (e.animTick[i] > 10) {
            e.animTick[i] = 0;
            e.frame[i] -= 1;
        }
    }
    return e.frame[i] <= 4;
}

// Runs only on ticks where a frame was just set. Frame 5 gives columns 320 to 384, in the 64 to
// 128 row once broken.
void Rectangle(Table& e, int32_t i) {
    if (e.animTick[i] != 0) {
        return;
    }
    e.srcLeft[i] = static_cast<float>(e.frame[i] * 64);
    e.srcRight[i] = e.srcLeft[i] + 64.0f;
    const bool broken = e.state[i] == kBroken;
    e.srcTop[i] = broken ? 64.0f : 0.0f;
    e.srcBottom[i] = broken ? 128.0f : 64.0f;
}

// May be null; each caller checks.
EnemyH* SmallPool() {
    return static_cast<EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
}

// The plane gets a fresh serial and records owner, which CountOwner and IsSerialAlive later match.
void Launch(EnemyH* small, int32_t kind, float x, float y, int32_t owner) {
    const int32_t s = TakeSerial();
    EnemyPartners::Get().AddEnemyH(small, kind, x, y, 0.0f, s, owner);
}

// Once fully open, it launches on each t divisible by 32 (288, 256, 224, 192, 160, 128), at most
// six per open band, while it owns fewer than kMaxPlanes.
void Hangar(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    e.cycle[i] -= 1;
    const int32_t t = e.cycle[i];
    if (t < 100) {
        if (Closing(e, i)) {
            const int32_t r = GameRand();
            // The new count is 400 to 899 on easy, else 300 to 799. With r % 500 = 234 on normal
            // it is 534, and t falls from 533 to 300 over 234 idle frames.
            e.cycle[i] = r % 500 + (difficulty == kEasy ? 400 : 300);
        }
    } else if (t < 300) {
        if (Opening(e, i) && t % 32 == 0) {
            EnemyH* small = SmallPool();
            if (small != nullptr && small->CountOwner(e.serial[i]) < kMaxPlanes) {
                Launch(small, kPlane, e.worldX[i], e.worldY[i], e.serial[i]);
            }
        }
    } else {
        IdleLoop(e, i, 3);
    }
}

// The count runs from 800. In its open band the hangar launches one leader, then escorts owned by
// that leader at each t divisible by 45 while the leader lives.
void LeaderHangar(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    e.cycle[i] -= 1;
    // An unarmed hangar skips Closing and never resets at 100, so its count drops below 0 and
    // restarts at 800 here.
    if (e.cycle[i] < 0) {
        e.cycle[i] = 800;
    }
    const int32_t t = e.cycle[i];
    EnemyH* small = SmallPool();
    if (t < 100) {
        if (e.fireRequest[i] == kArmed && Closing(e, i)) {
            e.fireRequest[i] = kIdle;
            e.cycle[i] = 800;
        }
    } else if (t < 505) {
        if (e.fireRequest[i] == kArmed && Opening(e, i) && t % 45 == 0) {
            if (e.lifeTimer[i] == 0) {
                if (small != nullptr) {
                    Launch(small, kLeader, e.worldX[i], e.worldY[i], e.serial[i]);
                }
                // Records objectSerial - 1 as the leader's serial even with no EnemyH task, so
                // later slots try escorts instead of a second leader.
                e.lifeTimer[i] = objectSerial - 1;
            } else if (small != nullptr && small->IsSerialAlive(e.lifeTimer[i]) != 0.0f) {
                Launch(small, kEscort, e.worldX[i], e.worldY[i], e.lifeTimer[i]);
            }
        }
    } else {
        IdleLoop(e, i, 3);
        // Escorts are owned by the leader's serial, so this count sees only the leader. Once it is
        // gone, the hangar re-arms and clears lifeTimer for a new leader.
        if (e.fireRequest[i] == kIdle && small != nullptr && small->CountOwner(e.serial[i]) == 0) {
            e.fireRequest[i] = kArmed;
            e.lifeTimer[i] = 0;
        }
    }
}

void Emplacement(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    e.cycle[i] -= 1;
    const int32_t t = e.cycle[i];
    if (t < 100) {
        if (Closing(e, i)) {
            const int32_t r = GameRand();
            e.cycle[i] = r % 500 + 300;
        }
    } else if (t < 300) {
        if (Opening(e, i)) {
            e.cycle[i] -= 1; // the open phase runs at double speed
            e.fireTimer[i] -= 1;
            if (e.fireTimer[i] < 0) {
                const int32_t r = GameRand();
                // The delay is drawn below ByDifficulty(50, 30, 20) and redrawn either way. A shot
                // is requested only farther than 96 px from the camera.
                e.fireTimer[i] = r % ByDifficulty(50, 30, 20);
                if (pool.DistanceToCamera(EntryIndex(i)) > 96.0f) {
                    e.fireRequest[i] = 1;
                }
            }
        }
    } else {
        IdleLoop(e, i, 3);
    }
}

// Loops frames 0 to 7 and fires every 0 to 29 frames while any guard owned by index i lives. 99999
// marks it silenced.
void GuardedBattery(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    IdleLoop(e, i, 7);
    if (e.fireTimer[i] == 99999) {
        return;
    }
    if (pool.CountOwner(i) == 0) {
        e.fireTimer[i] = 99999; // its guards are gone: it never fires again
        return;
    }
    e.fireTimer[i] -= 1;
    if (e.fireTimer[i] < 0) {
        const int32_t r = GameRand();
        e.fireTimer[i] = r % 30;
        e.fireRequest[i] = 1;
    }
}

// Skips the broken check and Rectangle. It steps its own 128-pixel columns across the 256 to 384
// row that SetUpHangars sets.
void Installation(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    if (pool.IsOnScreen(EntryIndex(i), 64.0f) == 1) {
        const int32_t roll = GameRand();
        auto* smoke = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0));
        // One roll in eight spawns smoke. Only then are three more draws taken, placing the smoke
        // -32 to +31 px from the centre at scale scaleX + 1.5 to + 2.4.
        if (roll % 8 == 5 && smoke != nullptr) {
            const int32_t k = GameRand() % 10;
            const int32_t a = GameRand() % 64;
            const int32_t b = GameRand() % 64;
            smoke->AddEntry(11, e.worldX[i] - 32.0f + static_cast<float>(b),
                            e.worldY[i] - 32.0f + static_cast<float>(a),
                            e.scaleX[i] + 1.5f + static_cast<float>(k) / 10.0f, e.angle[i], 0);
        }
    }
    e.animTick[i] += 1;
    if (e.animTick[i] > 12) {
        e.animTick[i] = 0;
        e.frame[i] += 1;
        if (e.frame[i] > 3) {
            e.frame[i] = 0;
        }
    }
    if (e.animTick[i] == 0) {
        e.srcLeft[i] = static_cast<float>(e.frame[i] * 128);
        e.srcRight[i] = e.srcLeft[i] + 128.0f;
    }
}

// Guards are owned by index i, not a serial, which is what GuardedBattery's CountOwner(i) counts.
void AddGuards(EnemyL& pool, int32_t i, int32_t guardKind) {
    auto& e = pool.e;
    const float x = e.worldX[i], y = e.worldY[i];
    for (const Corner& c : kGuardCorners) {
        const int32_t s = TakeSerial();
        pool.AddEntry(guardKind, x + c.dx, y + c.dy, 0.0f, s, i, 9999);
    }
}

// Adds effect 110 at the centre and 111 at each corner, all tied to index i. Nothing is added
// without an Efect1 task.
void AddOpeningEffects(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    auto* fx = static_cast<Efect1*>(FindTaskByGroup(TaskGroup::Efect1, 0));
    if (fx == nullptr) {
        return;
    }
    const float x = e.worldX[i], y = e.worldY[i];
    fx->AddEntry(110, x, y, 1.0f, e.angle[i], e.scaleX[i], -1, i);
    for (const Corner& c : kEffectCorners) {
        fx->AddEntry(111, x + c.dx, y + c.dy, 1.0f, e.angle[i], e.scaleX[i], -1, i);
    }
}

} // namespace

// Guards and effects are placed around worldX/Y, so the position must be set before this runs.
void SetUpHangars(EnemyL& pool, int32_t i, int32_t param) {
    auto& e = pool.e;
    const int32_t k = e.kind[i];
    e.hitLayer[i] = 75;
    e.state[i] = 2;
    e.frame[i] = 0;
    e.deathMode[i] = 40;
    e.shadowMode[i] = 1;
    e.textureSlot[i] = 8;
    e.scoreValue[i] = 1000;
    e.speed[i] = e.cruiseSpeed[i] = forwardSpeed;
    e.srcLeft[i] = e.srcTop[i] = 0.0f;
    e.srcRight[i] = e.srcBottom[i] = 64.0f;
    e.lifeTimer[i] = 0;
    e.hitHalfW[i] = e.hitHalfH[i] = 30.0f;
    e.subState[i] = 2;
    e.scaleX[i] = e.scaleY[i] = 1.25f;
    // The draws in table order: fireTimer before the cycle.
    auto timers = [&](int32_t pattern, int32_t cycleBase, int32_t cycleSpread) {
        e.firePattern[i] = pattern;
        const int32_t f = GameRand();
        e.fireTimer[i] = f % 100;
        e.cycle[i] = cycleBase;
        // Kind 301 passes no spread, so one draw is taken and its count starts at exactly 800.
        if (cycleSpread > 0) {
            const int32_t c = GameRand();
            e.cycle[i] = cycleBase + c % cycleSpread;
        }
    };
    switch (k) {
    case kHangar:
        e.hp[i] = e.maxHp[i] = 192.0f;
        e.lockCount[i] = 10;
        // The count starts at 300 to 499, so the first opening comes within 200 frames.
        timers(10, 300, 200);
        e.itemValue[i] = 600;
        break;
    case kLeaderHangar:
        e.hp[i] = e.maxHp[i] = 256.0f;
        e.lockCount[i] = 13;
        timers(999999, 800, 0);
        e.itemValue[i] = 700;
        e.fireRequest[i] = kIdle;
        break;
    case kEmplacement:
        e.hp[i] = e.maxHp[i] = 128.0f;
        e.lockCount[i] = 7;
        timers(10, 300, 200);
        e.itemValue[i] = 500;
        e.drawLayer[i] = 0;
        AddGuards(pool, i, 101);
        AddOpeningEffects(pool, i);
        break;
    case kInstallation: {
        e.hp[i] = e.maxHp[i] = 256.0f;
        e.lockCount[i] = 0;
        e.hitHalfW[i] = e.hitHalfH[i] = 40.0f;
        e.scaleX[i] = e.scaleY[i] = e.targetScale[i] = 1.0f;
        e.subState[i] = -1;
        e.cycle[i] = 0;
        e.firePattern[i] = 15;
        // The only draw for this kind: fireTimer 100 to 199.
        const int32_t f = GameRand();
        e.fireTimer[i] = 100 + f % 100;
        e.itemValue[i] = 0;
        e.fireRequest[i] = kIdle;
        e.angle[i] = 0.0f;
        e.aimOffsetX[i] = e.worldX[i];
        e.aimOffsetY[i] = e.worldY[i];
        e.srcLeft[i] = 0.0f;
        e.srcTop[i] = 256.0f;
        e.srcRight[i] = 128.0f;
        e.srcBottom[i] = 384.0f;
        break;
    }
    default: // kGuardedBattery: param is its facing in quarter turns
        e.hp[i] = e.maxHp[i] = 65.0f;
        e.lockCount[i] = 5;
        e.scaleX[i] = e.scaleY[i] = 1.5f;
        timers(19, 300, 200);
        e.itemValue[i] = 2000;
        // Two quarter turns give 3.1415 radians.
        e.angle[i] = static_cast<float>(param) * 1.57075f;
        AddGuards(pool, i, 106);
        break;
    }
}

// Kind 303 returns before the broken check and Rectangle. Any kind not listed runs GuardedBattery.
void StepHangars(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    const int32_t k = e.kind[i];
    if (k == kInstallation) {
        Installation(pool, i);
        return;
    }
    if (e.state[i] == kBroken) {
        IdleLoop(e, i, 3);
    } else {
        switch (k) {
        case kHangar:
            Hangar(pool, i);
            break;
        case kLeaderHangar:
            LeaderHangar(pool, i);
            break;
        case kEmplacement:
            Emplacement(pool, i);
            break;
        default:
            GuardedBattery(pool, i);
            break;
        }
    }
    Rectangle(e, i);
}

} // namespace EnemyLKinds
