#pragma once
// The first opening scene, the first task start-up creates. Its constructor builds the whole
// opening: the sheets, the six waiting scenes and the tasks they share (the ship, the pools of the
// demo battle, the effect pool, the message window, the fade and the music). The scene shows a
// picture that slowly shrinks and brightens under a fading-in caption, opens the first story
// message, starts the opening music and ends on a line of text.
#include "OpeningScene.h"

class Op1 : public OpeningScene {
  public:
    Op1();
    void DigestFields(StateSink& s) const override;

    static constexpr int32_t kKind = kOp1;
    static constexpr int32_t kLastFrame = 950;
    static constexpr int32_t kMessageFrame = 100, kMusicFrame = 270, kLineFrame = 780;

    int32_t captionAlpha;

  protected:
    void Script() override;
    void DrawScene(platform::Sprite* sprite) override;

  private:
    void StartMusic();
};
