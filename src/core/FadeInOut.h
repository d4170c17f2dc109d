#pragma once
// The full-screen fade: a black cell stretched over the window whose opacity runs from black to
// clear (fade-in) or from clear to black (fade-out). Screens wait for state 56 (black) before
// they change.
#include "Task.h"

class FadeInOut : public TaskEx {
  public:
    // Modes, kept in `state`.
    static constexpr int32_t kFadingIn = 54, kFadingOut = 55, kBlack = 56, kClear = 58;
    static constexpr int32_t kDefaultStep = 4;

    explicit FadeInOut(int32_t mode);
    // Starts a new fade from the current opacity.
    void Restart(int32_t mode, int32_t step);
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;

    int32_t textureSlot = 0;
    float scaleX = 0.0f, scaleY = 0.0f;

  private:
    void Centre();
};
