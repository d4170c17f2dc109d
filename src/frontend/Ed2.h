#pragma once
// The second ending scene: a date-and-time read-out over bursts of light, particles from the centre
// and then along the top, and on the black screen two captions that name a date and a place.
#include "EndingPictureScene.h"

class Ed2 : public EndingPictureScene {
  public:
    Ed2() : EndingPictureScene(kEd2) {}

  protected:
    void StartBlock() override;
    void Script() override;
    void OnBlack() override;
    void DrawScene(platform::Sprite* sprite) override;
};
