#pragma once
// Creatures and turrets of the later stages in the small-enemy pool: the placed carrier (14, turns
// into 8) and interceptor (16, turns into 1), the ground creatures that cling to the ship and later
// feed the last core (17-20), the gun on a drifting body (27), the ground turrets (28, 29, 31), the
// floating creature (32) and the map turret (100). The pool calls SetUp from its creation and Step
// from its update; both answer false for any other kind.
#include <cstdint>

class EnemyH;
class TaskEx;

namespace EnemyHCreatures {

constexpr int32_t kPlacedCarrier = 14, kPlacedInterceptor = 16, kCrawler = 17, kBigCrawler = 18, kFeeder = 19,
                  kBigFeeder = 20, kBodyGun = 27, kTurret = 28, kFixedTurret = 29, kBurstTurret = 31,
                  kFloater = 32, kMapTurret = 100;
// The core the creatures go back to feed.
constexpr int32_t kFedCoreKind = 10014;

bool SetUp(EnemyH& pool, int32_t i);
bool Step(EnemyH& pool, int32_t i, TaskEx* ship);

// The return speed of a creature `d` px from the camera when the boss is placed: a band boundary
// belongs to the upper band.
float ReturnSpeed(int32_t kind, float d);

} // namespace EnemyHCreatures
