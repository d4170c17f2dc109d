#pragma once
// The ground families of the smaller-enemy pool: gun posts, guard posts, carriers, the fixed gun,
// the pop-up turret, the tank and the armoured carrier (100-111, 150); wandering hulls, crawlers and
// the turrets that ride them (200-206); hangars and emplacements (300-304); and the hulls with their
// turrets and the gun platforms (500-508). The pool calls SetUp between its defaults and its tail
// and Step before its common steps; each answers false for a kind these families do not hold.
#include <cstdint>

#include "EnemyEntryTable.h"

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

// The crawlers' shared retry budget starts again at 0 with every update pass of the pool.
void StartPass();

// Shared helpers.
constexpr int32_t kEasy = 29, kHard = 28;
constexpr int32_t kFree = 9999;
constexpr float kHalfPi = 1.57079637f;
constexpr float kTurn = 6.283f;
// How many spots a placement search may draw before it keeps the last one.
constexpr int32_t kSpotTries = 64;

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
