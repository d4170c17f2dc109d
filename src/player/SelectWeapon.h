#pragma once
// The weapon-development board (group 36): opened in the mother ship's hangar (kind 0) and in the
// stage select's garage. Its state becomes 7 when the player leaves it.
#include <cstdint>

#include "core/Task.h"

class SelectWeapon : public TaskEx {
  public:
    static constexpr int32_t kHangar = 0;
    static constexpr int32_t kStateLeft = 7;
    static constexpr int kLatches = 5;

    explicit SelectWeapon(int32_t kind);

    // 1 = a key has been held since the last accepted press; ignored until every key is released.
    int32_t inputLatch[kLatches];
};
