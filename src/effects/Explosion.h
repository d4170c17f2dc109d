#pragma once
// An explosion (group 9): an animated fireball at a point of the wrapping world that drifts with a
// damped velocity, may split into a smaller one of its kind, may leave a wreck, mark or dust in the
// effect pools, and deletes itself when its animation ends. Kinds 0-9 are small (three layered
// 64 px cells), 10 and over large (one 128 px cell). Kinds 7-9 lie on a deeper layer: their sixth
// argument is the depth factor and they draw at scaleX on both axes.
#include <cstdint>

#include "core/Task.h"

class Explosion : public TaskEx {
  public:
    Explosion(int32_t explosionKind, float x, float y, float sx, float sy, float vx, float vy);
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;

    uint8_t cellColumn = 0;
    uint8_t cellRow = 0;
    uint32_t frameTimer = 0;
    float velocityX = 0.0f, velocityY = 0.0f;
    float drawX = 0.0f, drawY = 0.0f;
    float scaleX = 0.0f, scaleY = 0.0f;
    float depthFactor = 0.0f;

  private:
    bool IsDeep() const { return kind >= 7 && kind <= 9; }
    // Wraps the world position and projects it; returns the (depth-scaled) distance from the camera.
    float Place();
    // Returns true when the explosion has deleted itself.
    bool AdvanceSmall();
    void LeaveLeftovers();
};
