#pragma once
// The first ending scene: the break-in log over a tunnel that scrolls to a stop, the effect-pool
// displays placed at fixed frames, flashes in its last part, and the staff roll queued for the
// later scenes.
#include <cstdint>

#include "EndingScene.h"

class Ed1 : public EndingScene {
  public:
    static constexpr int32_t kLayers = 8, kAnimations = 7;
    static constexpr int32_t kRollLines = 74;

    // One line of the staff roll: its start frame, text and scale.
    struct RollLine {
        int32_t start;
        const char* text;
        float scale;
    };
    static const RollLine* Roll();

    Ed1();
    void DigestFields(StateSink& s) const override;

    float panOffset;
    float layerScroll[kLayers];
    int32_t animTick[kAnimations];
    int32_t animFrame[kAnimations];
    float scaleX, scaleY;

  protected:
    void Script() override;
    void Motion() override;
    void DrawScene(platform::Sprite* sprite) override;

  private:
    void QueueRoll();
    void SceneMotion();
    void Events();
    void EarlyEvents();
    void LateEvents();
    void AddGrid();
    void Flashes();
    void DrawStrip(platform::Sprite* sprite, int32_t strip);
};
