#pragma once
// The shield gauge (group 34): kind 0 in the side panel, kind 3000 beside the weapon board
// (variant 1 in the hangar, 2 at a respawn). It reads the ship's shield every frame; the ship's
// damage and refills write its state (1 working, -1 shield system down).
#include <cstdint>

#include "core/Task.h"

class Shield : public TaskEx {
  public:
    static constexpr int32_t kSidePanel = 0, kBoardPreview = 3000;
    static constexpr int kSheetSlot = 17;

    Shield(int32_t kind, int32_t variant);
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& sink) const override;

    float fill; // shield / shieldMax, not below 0
    int32_t barRed, barGreen, barBlue;
    int32_t frameAlpha;      // 255 also runs the fill's pulse
    int32_t appearTimer;     // frames counted before a board gauge shows
    int32_t appearMode;      // 0 visible after 65 frames; 1 after 128, gone at the launch
    int32_t overMaxReported; // 1 once a shield over its maximum has been reported

  private:
    // False once the gauge has deleted itself.
    bool UpdateAppearance();
    bool ReadShip();
    void Shade(float shield, float shieldMax, int32_t shieldUpWord);
    void Pulse();
};
