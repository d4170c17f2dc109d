#pragma once
// The fifth opening scene: the fleet drifts over the backdrop, burns and bursts after a flash,
// streaks, sparks and small explosions are scattered over the screen and captions tell the loss.
#include "OpeningScene.h"

class Op5 : public OpeningScene {
  public:
    Op5();
    static constexpr int32_t kLastFrame = 1050;
    static constexpr int32_t kScatterUntil = 400; // explosions and sparks stop here; streaks go on

  protected:
    void Script() override;
    void DrawScene(platform::Sprite* sprite) override;

  private:
    void FirstFrame();
    void Captions();
    void ScatterEffects();
};
