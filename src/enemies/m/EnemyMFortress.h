#pragma once
// The eye fortress of the final stage, eight EnemyM objects: the turning core (51), its ring (52),
// frame (53), left and right arms (54, 55), the eye (56) between them, the scorch left under the
// ring's wreck (57) and the glow over the core (58). The members find the core every frame by kind.
#include <cstdint>

class EnemyM;

namespace EnemyMFortress {

constexpr int32_t kCore = 51, kRing = 52, kFrame = 53, kLeftArm = 54, kRightArm = 55, kEye = 56, kScorch = 57,
                  kGlow = 58;

inline bool Holds(int32_t kind) {
    return kind >= kCore && kind <= kGlow;
}

// The first EnemyM task in list order whose kind is `coreKind`; null when there is none. `lost` is
// set when a look-up by ordinal came back empty (the caller's update then ends at once).
EnemyM* FindCore(int32_t coreKind, bool* lost);

} // namespace EnemyMFortress
