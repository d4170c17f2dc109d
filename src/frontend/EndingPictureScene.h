#pragma once
// The member shape the middle ending scenes share: picture layers that slide down the screen under
// one scene transform, and the brightness of their colour.
#include <cstdint>

#include "EndingScene.h"

class EndingPictureScene : public EndingScene {
  public:
    static constexpr int32_t kLayers = 7;

    explicit EndingPictureScene(int32_t sceneKind);
    void DigestFields(StateSink& s) const override;

    float layerY[kLayers];
    float scaleX, scaleY;
    int32_t brightness; // its low byte is the red, green and blue of the draw colour

  protected:
    // The scene transform: scaleX by scaleY about the origin, `angle` about the scene's point.
    void SetSceneTransform(platform::Sprite* sprite) const;
};
