/*
 * Builds and drives three chains of linked entries: a head, a run of bodies and a tail, plus a
 * waypoint for the first two chains. Each link is created inside its parent's set-up by
 * pool.AddEntry, with the parent's index as owner. The head passes the link count and the first
 * turn rate; each body passes one link fewer and a rate raised by rateStep, and the last body
 * makes the tail. Each frame, a link finds its parent through OwnerIndex and sits at its radius
 * along its angle from it. The waypoint writes a goal into the head's aimOffset, and the bodies
 * copy it down the chain and turn toward it. States pass along the chain the same way: a parent's
 * 63 starts its child's death wave, and the third chain's 42 passes from a link to its parent.
 */
#include "enemies/h/EnemyHChains.h"

#include <cmath>

#include "enemies/pool/EnemyAim.h"
#include "enemies/h/EnemyH.h"
#include "enemies/h/EnemyHRiderRules.h"
#include "enemies/h/EnemyHSpecial.h"
#include "enemies/l/EnemyL.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "shots/MyShot2.h"

namespace EnemyHChains {

namespace {

using namespace EnemyHRules;

// Link states beside the linked state 2: dying counts down, dead is left for the child to read,
// free links stretch out, and pulling links draw in.
constexpr int32_t kDying = 45, kDead = 63, kFreeLink = 41, kPulling = 42;

// One chain: its kinds, how its links are made, and how its bodies and tail behave.
struct Chain {
    int32_t head, body, tail, waypoint; // waypoint 0: the chain has none
    // Example for chain 1: ten bodies turning at 0.01 up to 0.055 in steps of 0.005, then a tail
    // turning at 0.06.
    float links, firstRate, rateStep;
    float radiusCap;     // how far a body stretches while it bends
    float tailAimOffset; // the tail's sprite faces its heading plus this
    int32_t burstEasy, burstNormal, burstHard, burstOther;
    int32_t burstFireAt; // the tail fires when its new fire timer % the divisor is this
    bool missileStop;    // the immune bodies stop the lock-on missiles
};

// The table's order sets Row, which indexes kHeadLooks and kTailLooks.
constexpr Chain kChains[3] = {
    {.head = kHead1,
     .body = kBody1,
     .tail = kTail1,
     .waypoint = kWaypoint1,
     .links = 10.0f,
     .firstRate = 0.01f,
     .rateStep = 0.005f,
     .radiusCap = 12.0f,
     .tailAimOffset = 0.0f,
     .burstEasy = 60,
     .burstNormal = 15,
     .burstHard = 12,
     .burstOther = 15,
     .burstFireAt = 1,
     .missileStop = false},
    {.head = kHead2,
     .body = kBody2,
     .tail = kTail2,
     .waypoint = kWaypoint2,
     .links = 6.0f,
     .firstRate = 0.01f,
     .rateStep = 0.005f,
     .radiusCap = 24.0f,
     .tailAimOffset = 1.5707963705062866f,
     .burstEasy = 40,
     .burstNormal = 20,
     .burstHard = 15,
     .burstOther = 15,
     .burstFireAt = 0,
     .missileStop = true},
    {.head = kHead3,
     .body = kBody3,
     .tail = kTail3,
     .waypoint = 0,
     .links = 50.0f,
     .firstRate = 0.005f,
     .rateStep = 0.0001f,
     .radiusCap = 24.0f,
     .tailAimOffset = 1.5707963705062866f,
     .burstEasy = 40,
     .burstNormal = 20,
     .burstHard = 15,
     .burstOther = 15,
     .burstFireAt = 0,
     .missileStop = true},
};

// Matches head, body or tail kinds only; waypoints are handled before this lookup.
const Chain* ChainOf(int32_t kind) {
    for (const Chain& c : kChains) {
        if (kind == c.head || kind == c.body || kind == c.tail) {
            return &c;
        }
    }
    return nullptr;
}

// A link's look and size.
struct Look {
    float scale, targetScale, half; // half 0: the frame's box is kept
    int32_t firePattern, baseFrame, frame, textureSlot;
};
constexpr Look kHeadLooks[3] = {
    {.scale = 1.5f,
     .targetScale = 1.5f,
     .half = 0.0f,
     .firePattern = 3,
     .baseFrame = 216,
     .frame = 218,
     .textureSlot = 23},
    {.scale = 1.25f,
     .targetScale = 1.25f,
     .half = 0.0f,
     .firePattern = 3,
     .baseFrame = 216,
     .frame = 218,
     .textureSlot = 23},
    {.scale = 0.75f,
     .targetScale = 0.75f,
     .half = 0.0f,
     .firePattern = 3,
     .baseFrame = 32,
     .frame = 34,
     .textureSlot = 26},
};
constexpr Look kTailLooks[3] = {
    {.scale = 1.0f,
     .targetScale = 1.0f,
     .half = 8.0f,
     .firePattern = 13,
     .baseFrame = 136,
     .frame = 138,
     .textureSlot = 23},
    {.scale = 1.0f,
     .targetScale = 1.0f,
     .half = 8.0f,
     .firePattern = 13,
     .baseFrame = 72,
     .frame = 74,
     .textureSlot = 26},
    {.scale = 0.75f,
     .targetScale = 0.75f,
     .half = 6.0f,
     .firePattern = 13,
     .baseFrame = 72,
     .frame = 74,
     .textureSlot = 26},
};

// The index comes from a pointer difference, so it holds only for pointers taken from kChains.
int32_t Row(const Chain& c) {
    return static_cast<int32_t>(&c - kChains);
}

// What every link writes: immune, on the main layer, no locks, at speed 4.
void Apply(EnemyH::Entries& e, int32_t i, const Look& l) {
    // SetUpBody's weak point overrides these values after Apply runs.
    e.hp[i] = e.maxHp[i] = EnemyH::kImmuneHp;
    e.hitLayer[i] = 76;
    e.lockCount[i] = -1;
    if (l.half != 0.0f) {
        e.hitHalfW[i] = e.hitHalfH[i] = l.half;
    }
    e.scaleX[i] = e.scaleY[i] = l.scale;
    e.targetScale[i] = l.targetScale;
    e.speed[i] = e.maxSpeed[i] = 4.0f;
    e.firePattern[i] = l.firePattern;
    e.baseFrame[i] = l.baseFrame;
    e.frame[i] = l.frame;
    e.textureSlot[i] = l.textureSlot;
    e.deathMode[i] = 41;
    e.state[i] = e.subState[i] = 2;
    e.bank[i] = 9999;
}

// Returns the current serial and advances the global one, so each created link takes one serial.
int32_t NextSerial() {
    const int32_t s = objectSerial;
    objectSerial += 1;
    return s;
}

void AtParent(EnemyH::Entries& e, int32_t i) {
    // Does nothing when the owner does not resolve, leaving the creation's position.
    const int32_t p = OwnerIndex(e.ownerId[i]);
    if (p >= 0) {
        e.worldX[i] = e.worldX[p];
        e.worldY[i] = e.worldY[p];
    }
}

void DrawCycleAndTimer(EnemyH::Entries& e, int32_t i) {
    // The cycle is drawn before the timer; swapping them changes which random numbers each gets.
    const int32_t c = GameRand();
    e.cycle[i] = c % 20;
    const int32_t t = GameRand();
    e.fireTimer[i] = t % 150;
}

void SetUpHead(EnemyH& pool, int32_t i, const Chain& c) {
    auto& e = pool.e;
    Apply(e, i, kHeadLooks[Row(c)]);
    // The third head keeps its creation angle in spin, turns about a half-turn and gives that
    // angle to its first body. Its zeroed fireTimer later counts the pull-in wait. With no
    // waypoint, it returns early.
    if (c.head == kHead3) {
        e.spin[i] = e.angle[i];
        e.angle[i] += 3.1415f;
        e.cycle[i] = e.lifeTimer[i] = e.auxCounter[i] = e.fireTimer[i] = 0;
        pool.AddEntry(c.body, c.links, c.firstRate, e.angle[i], NextSerial(), i);
        e.shadowMode[i] = -1;
        return;
    }
    DrawCycleAndTimer(e, i);
    // The waypoint starts at the head's own position.
    pool.AddEntry(c.body, c.links, c.firstRate, 0.0f, NextSerial(), i);
    pool.AddEntry(c.waypoint, e.worldX[i], e.worldY[i], 0.0f, NextSerial(), i);
    if (c.head == kHead2) {
        e.shadowMode[i] = 11;
    }
}

// A body of the first two chains: n links still to come, turning at r.
void SetUpBody(EnemyH& pool, int32_t i, const Chain& c, float n, float r) {
    auto& e = pool.e;
    // Scale grows toward the tail: n = 10 gives 0.875, n = 1 gives 0.9875. The hit half size is 12
    // * s and the radius is 16 * s.
    const float s = 1.0f - n / 80.0f;
    // The weak point is chain 2's body with n = 3, the fourth of its six bodies.
    const bool weak = c.body == kBody2 && n == 3.0f;
    Apply(e, i,
          {.scale = s,
           .targetScale = s,
           .half = (weak ? 8.0f : 12.0f) * s,
           .firePattern = 3,
           .baseFrame = 224,
           .frame = 226,
           .textureSlot = 23});
    if (weak) {
        const int32_t hp = ByDifficulty(4, 8, 12, 9999);
        e.hp[i] = e.maxHp[i] = static_cast<float>(hp);
        // A lockCount of 9876 keeps MissileStop from acting on the weak point while it has locks.
        e.lockCount[i] = 9876;
        e.colorR[i] = 255;
        e.colorG[i] = 0;
        e.colorB[i] = 255;
    }
    DrawCycleAndTimer(e, i);
    e.radius[i] = 16.0f * e.targetScale[i];
    e.speed[i] = r;
    const int32_t p = OwnerIndex(e.ownerId[i]);
    if (p >= 0) {
        e.worldX[i] = e.worldX[p] + std::cos(e.angle[i]) * e.radius[i];
        e.worldY[i] = e.worldY[p] + std::sin(e.angle[i]) * e.radius[i];
    }
    // A body with n above 1 makes the next body with n - 1; the last body (n = 1) makes the tail
    // with 0. Each passes its rate plus rateStep.
    if (n > 1.0f) {
        pool.AddEntry(c.body, n - 1.0f, r + c.rateStep, 0.0f, NextSerial(), i);
    } else if (n > 0.0f) {
        pool.AddEntry(c.tail, n - 1.0f, r + c.rateStep, 0.0f, NextSerial(), i);
    }
    if (c.body == kBody2) {
        e.cycle[i] = 12;
        e.shadowMode[i] = 11;
    }
}

// A body of the third chain: it starts folded on its parent, free to stretch out.
void SetUpStretchingBody(EnemyH& pool, int32_t i, const Chain& c, float n, float r) {
    auto& e = pool.e;
    Apply(e, i,
          {.scale = 0.75f,
           .targetScale = 0.5f,
           .half = 9.0f,
           .firePattern = 3,
           .baseFrame = 152,
           .frame = 154,
           .textureSlot = 26});
    e.speed[i] = r;
    e.state[i] = kFreeLink;
    e.cycle[i] = e.lifeTimer[i] = e.fireTimer[i] = 0;
    // auxCounter carries the links still to come. A radius of 0 starts the body folded on its
    // parent, and state 41 lets it stretch once the parent is in state 2.
    e.auxCounter[i] = static_cast<int32_t>(n);
    e.radius[i] = 0.0f;
    AtParent(e, i);
    if (e.auxCounter[i] > 1) {
        pool.AddEntry(c.body, static_cast<float>(e.auxCounter[i] - 1), r + c.rateStep, e.angle[i],
                      NextSerial(), i);
    } else if (e.auxCounter[i] == 1) {
        pool.AddEntry(c.tail, 0.0f, r + c.rateStep, e.angle[i], NextSerial(), i);
    }
    e.textureSlot[i] = 26;
    e.baseFrame[i] = 152;
    e.frame[i] = 154;
    e.cycle[i] = 12;
    e.shadowMode[i] = -1;
}

void SetUpTail(EnemyH& pool, int32_t i, const Chain& c, float r) {
    auto& e = pool.e;
    Apply(e, i, kTailLooks[Row(c)]);
    e.speed[i] = r;
    const int32_t cy = GameRand();
    e.cycle[i] = cy % 20;
    e.fireTimer[i] = 0;
    e.radius[i] = 0.0f;
    AtParent(e, i);
    // Tail 1 keeps its shadow mode, tail 2 takes 11 and tail 3 takes -1.
    e.shadowMode[i] = c.tail == kTail1 ? e.shadowMode[i] : c.tail == kTail2 ? 11 : -1;
}

void SetUpWaypoint(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    EnemyHSpecial::SetUpMarker(pool, i);
    e.angle[i] = 0.0f;
    e.speed[i] = e.maxSpeed[i] = 1.0f;
    e.velX[i] = 1.0f;
    e.velY[i] = 0.0f;
    // Waypoint 1 is invisible from the start; waypoint 2 is hidden each frame by StepWaypoint.
    e.alpha[i] = e.kind[i] == kWaypoint1 ? 0 : 255;
}

// --- steps ---

// A link dies five frames after its parent; the 63 left in a freed parent is what its child reads.
// Answers true while the link is in its death wave.
void DeathWave(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    // Only a link in state 2 notices its parent's death. From 4 the counter goes below zero on the
    // fifth frame. The 63 is written after destroying the link so that its own child reads it.
    if (e.state[i] == 2) {
        if (OwnerState(pool, e.ownerId[i]) == kDead) {
            e.state[i] = kDying;
            e.cycle[i] = 4;
        }
    } else if (e.state[i] == kDying) {
        e.cycle[i] -= 1;
        if (e.cycle[i] < 0) {
            pool.DestroyEntry(0, EnemyH::kLinkedKill, EntryIndex(i));
            e.state[i] = kDead;
        }
    }
}

// The immune links stop the lock-on missiles sent at them (and a weak point once its locks are gone).
void MissileStop(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    // Acts only when the link is immune or its lockCount is -1.
    if (e.hp[i] != EnemyH::kImmuneHp && e.lockCount[i] != -1) {
        return;
    }
    if (auto* shots = static_cast<MyShot2*>(FindTaskByGroup(TaskGroup::MyShot2, 0))) {
        shots->DetonateInRect(0, e.boxX[i] - e.hitHalfW[i], e.boxY[i] - e.hitHalfH[i],
                              e.boxX[i] + e.hitHalfW[i], e.boxY[i] + e.hitHalfH[i]);
    }
}

void FollowRider(EnemyH& pool, int32_t i, const Chain& c) {
    auto& e = pool.e;
    auto* riders = static_cast<EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
    const int32_t o = e.ownerId[i];
    // ownerId is used directly as an EnemyL entry index, so it is checked against kEntries. Params
    // 8, 1, 6 and 7 become the position and scale, and chain 2's head is 0.75 smaller.
    if (riders != nullptr && o >= 0 && o < EnemyL::kEntries) {
        const EntryIndex r(o);
        const float shrink = c.head == kHead2 ? 0.75f : 0.0f;
        e.worldX[i] = riders->GetParam(r, 8);
        e.worldY[i] = riders->GetParam(r, 1);
        e.scaleX[i] = riders->GetParam(r, 6) - shrink;
        e.scaleY[i] = riders->GetParam(r, 7) - shrink;
        // Chain 1's head dies as soon as its rider reaches state 45, and its 63 starts the death
        // wave down the chain.
        if (c.head == kHead1 && e.state[i] == 2 && riders->e.state[o] == kDying) {
            pool.DestroyEntry(0, EnemyH::kLinkedKill, EntryIndex(i));
            e.state[i] = kDead;
        }
    }
    pool.StepAnimation(EntryIndex(i), 0, 10);
}

void StepBossHead(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    if (const Boss* boss = RiddenBossByKind(e.ownerId[i])) {
        e.worldX[i] = boss->worldX;
        e.worldY[i] = boss->worldY;
        // The head faces the boss's angle less about a quarter turn.
        e.angle[i] = boss->angle - 1.5707499980926514f;
    }
    // The first stretching body sets the head to pulling. After the head waits, its return to
    // state 2 lets that body stretch out again.
    if (e.state[i] == kPulling) {
        e.fireTimer[i] += 1; // never reset: only the first pull-in waits
        if (e.fireTimer[i] > 100) {
            e.state[i] = 2;
        }
    }
    WrapAngle(e.angle[i]);
    pool.StepAnimation(EntryIndex(i), 0, 10);
}

void StepBody(EnemyH& pool, int32_t i, const Chain& c, TaskEx* ship) {
    auto& e = pool.e;
    DeathWave(pool, i);
    const int32_t p = OwnerIndex(e.ownerId[i]);
    if (ship != nullptr && p >= 0) {
        // The goal is handed down: the parent's aimOffset, which is the waypoint for the head, is
        // copied so this link's child reads it next frame.
        const float t = TargetDirection(e.worldX[i], e.worldY[i], e.aimOffsetX[p], e.aimOffsetY[p]);
        e.aimOffsetX[i] = e.aimOffsetX[p];
        e.aimOffsetY[i] = e.aimOffsetY[p];
        // Outside ±0.025 of the goal, the body turns at its rate and stretches 0.25 a frame up to
        // the cap. Once aligned, it shrinks 0.05 a frame while above 1.
        if (e.angle[i] <= t - 0.025f || e.angle[i] >= t + 0.025f) {
            EnemyAim::TurnToward(e.angle[i], t, e.speed[i]);
            if (e.radius[i] < c.radiusCap) {
                e.radius[i] += 0.25f;
            }
        } else if (e.radius[i] > 1.0f) {
            e.radius[i] -= 0.05f;
        }
        WrapAngle(e.angle[i]);
    }
    // Only linked bodies are placed, so a dying body stays where it was.
    if (e.state[i] == 2 && p >= 0) {
        e.worldX[i] = e.worldX[p] + e.scaleX[i] * e.radius[i] * std::cos(e.angle[i]);
        e.worldY[i] = e.worldY[p] + e.scaleY[i] * e.radius[i] * std::sin(e.angle[i]);
    }
    pool.StepAnimation(EntryIndex(i), 0, 10);
    pool.TouchPlayer(0, EntryIndex(i), 0);
    if (c.missileStop) {
        MissileStop(pool, i);
    }
}

// The third chain's body: it stretches out behind a stretched parent, and pulls in from where the
// ship touches it (or from its end) toward the head.
void StepStretchingBody(EnemyH& pool, int32_t i, const Chain& c, TaskEx* ship) {
    auto& e = pool.e;
    const int32_t p = OwnerIndex(e.ownerId[i]);
    // The camera within 32 px frees this link at once and sets its parent pulling.
    if (pool.DistanceToCamera(EntryIndex(i)) < 32.0f) {
        e.radius[i] = 0.0f;
        e.state[i] = kFreeLink;
        if (p >= 0) {
            e.state[p] = kPulling;
        }
    } else {
        if (e.state[i] == kPulling) {
            if (e.radius[i] > 0.0f) {
                // Pulling shrinks the radius 16 a frame. Example: 24, then 8, then -8, then a
                // clamp to 0, at which point the link frees itself and hands the pull to its
                // parent, three frames per link.
                e.radius[i] -= 16.0f;
            } else {
                e.radius[i] = 0.0f;
                e.state[i] = kFreeLink;
                if (p >= 0) {
                    e.state[p] = kPulling;
                }
            }
        }
        // A free link stretches 4 a frame once its parent is linked: from 0 it reaches 24 in six
        // frames and becomes linked on the seventh.
        if (p >= 0 && e.state[p] == 2 && e.state[i] == kFreeLink) {
            if (e.radius[i] < 24.0f) {
                e.radius[i] += 4.0f;
            } else {
                e.radius[i] = 24.0f;
                e.state[i] = 2;
            }
        }
    }
    DeathWave(pool, i);
    if (e.state[i] == kFreeLink && ship != nullptr && p >= 0) {
        float a = std::atan2(cameraY - e.worldY[i], cameraX - e.worldX[i]);
        if (a < 0.0f) {
            a += kFullTurn;
        }
        const float g = a - e.angle[p];
        // The cast truncates toward zero, so a gap under 1 rad either way faces the camera
        // directly. A larger gap steps 0.25 from the parent, toward it when the gap is under a
        // quarter turn and away otherwise.
        if (static_cast<int32_t>(g) == 0) {
            e.angle[i] = a;
        } else {
            e.angle[i] = std::fabs(g) < 1.5707499980926514f ? e.angle[p] + 0.25f : e.angle[p] - 0.25f;
        }
        WrapAngle(e.angle[i]);
    }
    const int32_t s = e.state[i];
    // Placed in states 2, 41 and 42; a dying link stays put.
    if ((s == 2 || s == kFreeLink || s == kPulling) && p >= 0) {
        e.worldX[i] = e.worldX[p] + e.scaleX[i] * e.radius[i] * std::cos(e.angle[i]);
        e.worldY[i] = e.worldY[p] + e.scaleY[i] * e.radius[i] * std::sin(e.angle[i]);
    }
    pool.StepAnimation(EntryIndex(i), 0, 10);
    pool.TouchPlayer(0, EntryIndex(i), 0);
    if (c.missileStop) {
        MissileStop(pool, i);
    }
}

void StepTail(EnemyH& pool, int32_t i, const Chain& c, TaskEx* ship) {
    auto& e = pool.e;
    const int32_t p = OwnerIndex(e.ownerId[i]);
    if (c.tail == kTail3 && p >= 0 && e.radius[p] > 22.0f && e.state[p] == 2) {
        e.state[p] = kPulling; // a fully stretched chain pulls in again from its end
    }
    DeathWave(pool, i);
    if (ship != nullptr) {
        // Aims at the ship plus the chain's sprite offset, wrapped into [0, full turn).
        float t = TargetDirection(e.worldX[i], e.worldY[i], ship->worldX, ship->worldY) + c.tailAimOffset;
        if (t < 0.0f) {
            t += kFullTurn;
        }
        if (e.angle[i] <= t - 0.15f || e.angle[i] >= t + 0.15f) {
            EnemyAim::TurnToward(e.angle[i], t, e.speed[i]);
        } else if (e.fireTimer[i] == 0) {
            const int32_t r = GameRand();
            e.fireTimer[i] = r % 60; // a burst starts
        }
        WrapAngle(e.angle[i]);
    }
    // The tail sits on its parent at the parent's scale plus 0.25; chain 3's tail does so in any
    // state.
    if ((e.state[i] == 2 || c.tail == kTail3) && p >= 0) {
        e.scaleX[i] = e.scaleX[p] + 0.25f;
        e.scaleY[i] = e.scaleY[p] + 0.25f;
        e.worldX[i] = e.worldX[p];
        e.worldY[i] = e.worldY[p];
    }
    if (e.fireTimer[i] > 0) {
        e.fireTimer[i] -= 1;
        const int32_t d = ByDifficulty(c.burstEasy, c.burstNormal, c.burstHard, c.burstOther);
        // Example: chain 1 with a divisor of 15 and a burst from 40 counts 39 down to 0 and fires
        // at 31, 16 and 1. Chain 2 with 20 fires at 20 and 0.
        if (e.fireTimer[i] % d == c.burstFireAt) {
            e.fireRequest[i] = 1;
        }
    }
    pool.StepAnimation(EntryIndex(i), 0, 10);
    pool.TouchPlayer(0, EntryIndex(i), 0);
}

// The waypoint wanders within 300 px of its owner and hands its position to it as the goal.
void StepWaypoint(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    const int32_t k = e.kind[i];
    const int32_t o = OwnerIndex(e.ownerId[i]);
    // Waypoint 2 is also removed when its owner has become a free entry.
    const bool gone = OwnerState(pool, e.ownerId[i]) == kDead ||
                      (k == kWaypoint2 && OwnerKind(pool, e.ownerId[i]) == kFreeEntryKind);
    if (gone || o < 0) {
        pool.RemoveEntry(EntryIndex(i));
    } else {
        e.worldX[i] += e.velX[i];
        e.worldY[i] += e.velY[i];
        // For non-negative draws the angle is 0-6.2799 and the speed is 4-7.9999.
        const auto redraw = [&] {
            const int32_t a = GameRand();
            e.angle[i] = static_cast<float>((a % 62800) / 10000.0);
            const int32_t s = GameRand();
            e.speed[i] = e.maxSpeed[i] = static_cast<float>((s % 40000) / 10000.0 + 4.0);
        };
        const float lowX = e.worldX[o] - 300.0f;
        const float highX = e.worldX[o] + 300.0f;
        // At an x edge the position is clamped and velX reversed, then only velY is recomputed
        // from the new draw; a y edge does the same with the axes swapped.
        if (e.worldX[i] < lowX || e.worldX[i] > highX) {
            e.worldX[i] = e.worldX[i] < lowX ? lowX : highX;
            e.velX[i] = -e.velX[i];
            redraw();
            e.velY[i] = std::sin(e.angle[i]) * e.speed[i];
        }
        const float lowY = e.worldY[o] - 300.0f;
        const float highY = e.worldY[o] + 300.0f;
        if (e.worldY[i] < lowY || e.worldY[i] > highY) {
            e.worldY[i] = e.worldY[i] < lowY ? lowY : highY;
            e.velY[i] = -e.velY[i];
            redraw();
            e.velX[i] = std::cos(e.angle[i]) * e.speed[i];
        }
        // Hands the goal to the owner; StepBody copies it on down the chain.
        e.aimOffsetX[o] = e.worldX[i];
        e.aimOffsetY[o] = e.worldY[i];
    }
    if (k == kWaypoint2) {
        e.alpha[i] = 0;
    }
}

} // namespace

// x and y arrive as the link count and turn rate from the parent's AddEntry; the tail uses only
// the rate. kBody3 is tested before c->body so that chain 3's bodies take the stretching set-up.
int32_t SetUp(EnemyH& pool, int32_t i, float x, float y) {
    const int32_t k = pool.e.kind[i];
    if (k == kWaypoint1 || k == kWaypoint2) {
        SetUpWaypoint(pool, i);
        return kSetUpEndsCreation;
    }
    const Chain* c = ChainOf(k);
    if (c == nullptr) {
        return kSetUpNone;
    }
    if (k == c->head) {
        SetUpHead(pool, i, *c);
    } else if (k == kBody3) {
        SetUpStretchingBody(pool, i, *c, x, y);
    } else if (k == c->body) {
        SetUpBody(pool, i, *c, x, y);
    } else {
        SetUpTail(pool, i, *c, y);
    }
    return kSetUpDone;
}

bool Step(EnemyH& pool, int32_t i, TaskEx* ship) {
    const int32_t k = pool.e.kind[i];
    if (k == kWaypoint1 || k == kWaypoint2) {
        StepWaypoint(pool, i);
        return true;
    }
    const Chain* c = ChainOf(k);
    if (c == nullptr) {
        return false;
    }
    // Chain 3's head follows a boss; the other two heads follow an EnemyL rider.
    if (k == kHead3) {
        StepBossHead(pool, i);
    } else if (k == c->head) {
        FollowRider(pool, i, *c);
    } else if (k == kBody3) {
        StepStretchingBody(pool, i, *c, ship);
    } else if (k == c->body) {
        StepBody(pool, i, *c, ship);
    } else {
        StepTail(pool, i, *c, ship);
    }
    return true;
}

} // namespace EnemyHChains
