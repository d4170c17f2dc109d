#pragma once
// The missiles, shells, mines and flares of the small-enemy pool (kinds 200-212): entries the
// enemies launch at the ship that have hit points and hit layers of their own, so shots can bring
// them down. The pool calls SetUp from its creation (false for a kind outside the family) and Step
// from its update (nothing for a kind outside the family).
#include <cstdint>

class EnemyH;

namespace EnemyHMissiles {

constexpr int32_t kHoming = 200, kCurving = 201, kSlowing = 202, kHomingSlow = 203, kShell = 204,
                  kFlare = 205, kImpact = 206, kSeeker = 207, kLaunched = 208, kSpinner = 209, kBubble = 210,
                  kTimeBomb = 211, kRocket = 212;

constexpr bool IsMissileKind(int32_t kind) {
    return kind >= kHoming && kind <= kRocket;
}

// The kind's own set-up on entry i, after the frame values and before the creation tail.
bool SetUp(EnemyH& pool, int32_t i);
// One frame of entry i before the common tail, which always follows (also on an entry freed
// here), so the answer is always true. A homing missile lowers `nearestMissile` to its distance
// from its aim point.
bool Step(EnemyH& pool, int32_t i, int32_t& nearestMissile);

// The warning every lock-on missile posts when it is set up.
inline constexpr const char* kLockOnWarning = "DANGER! YOU WAS LOCKED ON";

} // namespace EnemyHMissiles
