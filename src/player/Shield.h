#pragma once
// The shield gauge (group 34): kind 0 in the side panel, kind 3000 beside the weapon board
// (variant 1 in the hangar, 2 at a respawn).
#include <cstdint>

#include "core/Task.h"

class Shield : public TaskEx {
  public:
    static constexpr int32_t kSidePanel = 0, kBoardPreview = 3000;

    Shield(int32_t kind, int32_t variant);

    float fill; // shield / shieldMax, not below 0
    int32_t barRed, barGreen, barBlue;
    int32_t frameAlpha;
    int32_t appearTimer;
    int32_t appearMode; // 0 visible after 65 frames; 1 after 128, gone at the launch
};
