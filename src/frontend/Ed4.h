#pragma once
// The fourth ending scene: one large picture fades in to three quarters and slides slowly down.
#include "EndingPictureScene.h"

class Ed4 : public EndingPictureScene {
  public:
    Ed4();

  protected:
    void Script() override;
    void Motion() override;
    void DrawScene(platform::Sprite* sprite) override;
};
