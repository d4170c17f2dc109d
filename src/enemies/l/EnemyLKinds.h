#pragma once
// The ground families of the smaller-enemy pool: gun posts, guard posts, carriers, the fixed gun,
// the pop-up turret, the tank and the armoured carrier (100-111, 150); wandering hulls, crawlers and
// the turrets that ride them (200-206); hangars and emplacements (300-304); and the hulls with their
// turrets and the gun platforms (500-508). The pool calls SetUp between its defaults and its tail
// and Step before its common steps; each answers false for a kind these families do not hold.
#include <cstdint>

#include "enemies/pool/EnemyEntryTable.h"

class EnemyL;

namespace EnemyLKinds {

using Table = EnemyEntryTable<650>;

bool SetUp(EnemyL& pool, int32_t i, int32_t param);
bool Step(EnemyL& pool, int32_t i);

// The families, one pair each.
void SetUpGround(EnemyL& pool, int32_t i);
void StepGround(EnemyL& pool, int32_t i);
void SetUpHulls(EnemyL& pool, int32_t i);
void StepHulls(EnemyL& pool, int32_t i);
void SetUpHangars(EnemyL& pool, int32_t i, int32_t param);
void StepHangars(EnemyL& pool, int32_t i);
void SetUpPlatforms(EnemyL& pool, int32_t i);
void StepPlatforms(EnemyL& pool, int32_t i);
void SetUpTargets(EnemyL& pool, int32_t i);
void StepTargets(EnemyL& pool, int32_t i);
void SetUpBossParts(EnemyL& pool, int32_t i, int32_t param);
void StepBossParts(EnemyL& pool, int32_t i);

// The air battle (EnemyLKindsAir.cpp): named and enemy fighters, markers, aces, smoking fighters.
bool SetUpAir(EnemyL& pool, int32_t i, int32_t param);
bool StepAir(EnemyL& pool, int32_t i);

namespace Air {

namespace Kinds {
// The lead ace is added as 6 and hunts as 2; the other aces hunt as 3; after the hunt they fly on
// as 10 (the lead) and 9.
constexpr int32_t kNamed = 0, kMarker = 1, kLeadHunting = 2, kAceHunting = 3, kSmoking = 5, kLeadAdded = 6,
                  kAceDogfight = 9, kLeadEscort = 10, kEnemy = 25;
} // namespace Kinds

// One step of pursuit toward world (px, py); answers the distance to it before the move.
float Pursue(Table& e, int32_t i, float px, float py);
// A new quarry: an enemy fighter for the named side, a named fighter for the enemy (random ones
// when the search finds none).
int32_t NewPartner(EnemyL& pool, int32_t i);
// The partner timer: when it runs out, a close escort or a wide sweep after a new partner.
void PartnerTimer(EnemyL& pool, int32_t i);
// Below 17 hit points: smoke, a hit point lost, slowing and sinking, one frame in four.
void Crippled(EnemyL& pool, int32_t i);

} // namespace Air

// The crawlers' shared retry budget starts again at 0 with every update pass of the pool.
void StartPass();

// Shared helpers.
constexpr int32_t kEasy = 29, kHard = 28;
constexpr int32_t kFree = 9999;
constexpr float kHalfPi = 1.57079637f;
constexpr float kTurn = 6.283f;
// How many spots a placement search may draw before it keeps the last one.
constexpr int32_t kSpotTries = 64;

// A random spot of the world, x first, then y (x shifted by dx); false, drawing nothing, for a world
// under one pixel.
bool DrawSpot(float& x, float& y, float dx);

// The rules every mission target of the 400 range shares.
namespace Targets {

constexpr int32_t kBroken = 45, kWreck = 63;
constexpr float kDeg = 3.14159265f / 180.0f;

// The parent a child entry rides, by its owner index; -1 when that slot is free or the index lies
// outside the pool (a child without a parent lets itself go).
int32_t ParentOf(const EnemyL& pool, int32_t i);
// The figure-of-eight drift: x by a, signed by the sway direction, then y by b; the phase runs in
// whole degrees and flips the direction each time it wraps.
void Sway(Table& e, int32_t i, float a, float b);
// How a broken hovering target goes down.
struct Sinking {
    float step;         // scale lost per frame
    float endScale;     // it bursts below this
    float smallScale;   // the scale of its kind-0 explosions on the way
    float burstScale;   // and of the last one
    int32_t spreadMask; // explosion offsets: (a draw & mask) - shift px; mask 0 places them on it
    int32_t spreadShift;
    bool bigBurst; // eight scattered pieces of debris with the last explosion
};
// One frame of sinking: shrink, a chance of a fireball and of a spark, and the burst at the end.
void Sink(EnemyL& pool, int32_t i, const Sinking& how);
// Smoke from a broken base while it is near the screen: rand() % chance equal to hit.
void SmokePuff(EnemyL& pool, int32_t i, int32_t chance, int32_t hit);
// Sparks from a broken turret: rand() % chance equal to hit.
void Spark(EnemyL& pool, int32_t i, int32_t chance, int32_t hit);
// A turret breaks: it keeps its angle to the base's from now on and blows up at `scale`.
void BreakTurret(EnemyL& pool, int32_t i, int32_t base, float scale);
// A broken turret turns with its base.
void KeepRelativeAngle(Table& e, int32_t i, int32_t base);

} // namespace Targets

// A value by difficulty: any code other than EASY and HARD takes the NORMAL one.
inline int32_t ByDifficulty(int32_t easy, int32_t normal, int32_t hard);
// The serial a new partner entry takes.
int32_t TakeSerial();
// The first entry below usedCount whose serial is `s`, or -1.
int32_t FindBySerial(const EnemyL& pool, int32_t s);

} // namespace EnemyLKinds

#include "core/globals.h"

inline int32_t EnemyLKinds::ByDifficulty(int32_t easy, int32_t normal, int32_t hard) {
    return difficulty == kEasy ? easy : difficulty == kHard ? hard : normal;
}
