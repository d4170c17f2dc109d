#pragma once
// The third ending scene: two picture layers scroll under drifting debris, falling flakes and bits,
// bands of small blocks and, at the end, two ships that turn to face each other.
#include "EndingPictureScene.h"

class Ed3 : public EndingPictureScene {
  public:
    Ed3();

  protected:
    void StartBlock() override;
    void Script() override;
    void Motion() override;
    void DrawScene(platform::Sprite* sprite) override;

  private:
    void AddBlockBand();
};
