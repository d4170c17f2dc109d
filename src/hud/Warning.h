#pragma once
// The boss warning (group 15): a framed banner with ticker strips and bars slides up through the
// play field to alarm sounds, while a warning sign fades in in the middle of the field; at the
// end the sign stretches and fades and the task deletes itself. Kind 999 shows the sign only.
#include <cstdint>

#include "core/Task.h"

class Warning : public TaskEx {
  public:
    static constexpr int32_t kFullBanner = 0, kSignOnly = 999;

    Warning(int32_t kind, float x, float y);
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;

    float stripScaleX, stripScaleY;
    float titleX, titleY, titleScaleX, titleScaleY;
    float stripX[4];
    float signX, signY;
    float signScaleX, signScaleY;
    int32_t signAlpha;
    int32_t frameCount;
    float barsA, barsB;
    int32_t blinkAlpha;
    int32_t bannerAlpha;
    float slide;

  private:
    void Slide();
    void DrawBanner(platform::Sprite* sprite);
    void DrawFrame(platform::Sprite* sprite);
    void DrawSign(platform::Sprite* sprite);
};
