#pragma once
// A decorative screen piece (group 18): one sprite in screen coordinates, never projected and never
// hit. Kinds 0 and 1 are the thin light streaks drifting over the stage-select background (fading in
// and out); kinds 2 and 3 are the crosshair lines of the opening that slide onto the ship's screen
// point and then follow it.
#include <cstdint>

#include "core/Task.h"

class Object : public TaskEx {
  public:
    // x, y are screen px; the speed is not used by any kind; every kind sets its own scales.
    Object(int32_t pieceKind, float x, float y, float pieceSpeed, float scale);
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;

    float scaleX = 0.0f, scaleY = 0.0f;
    int32_t textureSlot = 0;

  private:
    // Returns true when the piece has deleted itself.
    bool Fade();
    void FollowPlayer();
};
