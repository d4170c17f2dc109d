#pragma once
// The third opening scene: a battle seen from above. A backdrop scrolls down the left half of the
// screen, the ship slides in and climbs away, waves of demo missiles fly in, streaks, sparks and
// small explosions are scattered at random and the message window tells the story.
#include "OpeningScene.h"

class Op3 : public OpeningScene {
  public:
    Op3();
    static constexpr int32_t kLastFrame = 1000;
    static constexpr float kWrapAt = 984.0f;  // a backdrop copy this low jumps up
    static constexpr float kWrapBy = 1536.0f; // two copy heights

  protected:
    void Script() override;
    void DrawScene(platform::Sprite* sprite) override;

  private:
    void FirstFrame(TaskEx* ship);
    void LaunchWave();
    void ScatterEffects();
};
