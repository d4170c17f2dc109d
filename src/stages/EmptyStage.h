#pragma once
// The run of an id that has no stage (5, or one outside 0-13): the run starts in the launch run,
// the camera moves by the two speeds along the heading, the scene frame counts, and the ship is
// handed free flight once launched (the player controller's part). No map, no enemies.
#include <cstdint>

#include "StageBase.h"

class EmptyStage : public StageBase {
  public:
    explicit EmptyStage(int32_t stage);
    void Update() override;
    void Draw(platform::Sprite* sprite) override { (void)sprite; }
    void ResetScrollWindow() override {}
    int32_t TileAt(float x, float y) override;
    void DigestFields(StateSink& s) const override;
};
