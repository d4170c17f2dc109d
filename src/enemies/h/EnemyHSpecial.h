#pragma once
// Special kinds of the small-enemy pool: the hidden-weapon item (5000), the companion sprite that
// follows kinds 8, 13 and 14 (5001), the item carrier of stage 1 (5002), the drifting bodies
// (1500 with its gun, 1501), the standing sprite an EnemyL entry leaves (1550) and the beacon at a
// hidden item's place (9990). The pool calls SetUp from its creation and Step from its update; both
// answer false for any other kind. The beacon's set-up ends the creation (no wrap, projection,
// tally or scaling).
#include <cstdint>

class EnemyH;

namespace EnemyHSpecial {

constexpr int32_t kItem = 5000, kCompanion = 5001, kItemCarrier = 5002, kLargeBody = 1500, kSmallBody = 1501,
                  kStandingSprite = 1550, kBeacon = 9990;
constexpr int32_t kBodyGunKind = 27;

bool SetUp(EnemyH& pool, int32_t i);
bool Step(EnemyH& pool, int32_t i);

// The icon cell of an item by its equipment code: 0-5 as they are, 6 and 7 and 8 and 9 swapped,
// anything else the first icon.
int32_t ItemIcon(int32_t code);

// The values of an invisible marker (beacon, waypoint): immune, untouchable, no box, no shadow.
void SetUpMarker(EnemyH& pool, int32_t i);

} // namespace EnemyHSpecial
