#pragma once
// The second opening scene: three drifting pictures behind the bars. At its end it places the
// first five demo missiles of the battle that follows.
#include "OpeningScene.h"

class Op2 : public OpeningScene {
  public:
    Op2();
    void DigestFields(StateSink& s) const override;

    float textX, textY; // the text picture
    float bandX, bandY; // the band picture

  protected:
    void Script() override;
    void DrawScene(platform::Sprite* sprite) override;
    void BeforeHandOver() override;
};
