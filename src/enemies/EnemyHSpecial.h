#pragma once
// Special kinds of the small-enemy pool: the hidden-weapon item (5000), the companion sprite that
// follows kinds 8, 13 and 14 (5001) and the item carrier of stage 1 (5002). The pool calls SetUp
// from its creation and Step from its update; both answer false for any other kind.
#include <cstdint>

class EnemyH;

namespace EnemyHSpecial {

constexpr int32_t kItem = 5000, kCompanion = 5001, kItemCarrier = 5002;

bool SetUp(EnemyH& pool, int32_t i);
bool Step(EnemyH& pool, int32_t i);

// The icon cell of an item by its equipment code: 0-5 as they are, 6 and 7 and 8 and 9 swapped,
// anything else the first icon.
int32_t ItemIcon(int32_t code);

} // namespace EnemyHSpecial
