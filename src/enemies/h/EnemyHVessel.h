#pragma once
// The spinning sentry (1001) and the multi-part vessel of the small-enemy pool: the core (1002)
// that roams around the ship, backs up while it turns and fires while reversing, and its eight
// parts (1003-1008, 1010, 1011) that follow it by entry index, slide with its speed and die with
// it. The pool calls SetUp from its creation and Step from its update; both answer false for any
// other kind.
#include <cstdint>

class EnemyH;
class TaskEx;

namespace EnemyHVessel {

constexpr int32_t kSentry = 1001, kCore = 1002;
// The parts in the order the core adds them.
constexpr int32_t kParts[8] = {1003, 1004, 1005, 1006, 1007, 1008, 1010, 1011};

bool SetUp(EnemyH& pool, int32_t i);
bool Step(EnemyH& pool, int32_t i, TaskEx* ship);

// A part's distance from the core at the core's speed s (before scaling).
float PartRadius(int32_t kind, float s);

} // namespace EnemyHVessel
