#pragma once
// The sixth opening scene: lights drift over a slowly scrolling backdrop around the fortress
// figure, and two captions name it.
#include "OpeningScene.h"

class Op6 : public OpeningScene {
  public:
    Op6();
    static constexpr int32_t kLastFrame = 1000;

  protected:
    void Script() override;
    void DrawScene(platform::Sprite* sprite) override;

  private:
    void FirstFrame();
};
