#pragma once
// A background layer (group 25): one large picture under a stage's tiles. Kinds 3, 9 and 13 are
// full-view pictures that turn with the view; kinds 997, 998 and 999 are distant layers that turn
// with the view and drift a little against the camera's motion. The layer's centre on the screen
// is kept in worldX/worldY and its world anchor in screenX/screenY. Created below the stage task's
// priority, so it is drawn first.
#include <cstdint>

#include "core/Task.h"

class EfectBG : public TaskEx {
  public:
    explicit EfectBG(int32_t layerKind);
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;

    float stepX = 0.0f, stepY = 0.0f;
    float layerScaleX = 0.0f, layerScaleY = 0.0f;
    int32_t brightness = 255;
    int32_t textureSlot = 0;

  private:
    void Pulse();
    void PlaceAgainstCamera(float factor);
};
