#pragma once
// Stands in for a stage class that is not built yet: the run starts in the launch run, the camera
// moves by the two speeds along the heading, the scene frame counts, and the ship is handed free
// flight once launched (the player controller's part). No map, no enemies.
#include <cstdint>

#include "StageBase.h"

class StageStandIn : public StageBase {
  public:
    explicit StageStandIn(int32_t stage);
    void Update() override;
    void Draw(platform::Sprite* sprite) override { (void)sprite; }
    void ResetScrollWindow() override {}
    int32_t TileAt(float x, float y) override;
    void DigestFields(StateSink& s) const override;
};
