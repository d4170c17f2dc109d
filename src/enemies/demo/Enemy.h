#pragma once
// The opening's demo enemy (group 2). Kind 14 is a homing missile that lives in screen
// coordinates: it swings from its spawn point onto a course toward the camera point, flies down
// across the screen trailing smoke puffs and deletes itself below the screen. Nothing hits it,
// counts it or scores it; it fires nothing.
#include <cstdint>

#include "core/Task.h"

class Enemy : public TaskEx {
  public:
    static constexpr int32_t kMissile = 14;
    static constexpr int32_t kTextureSlot = 2;
    static constexpr int32_t kCell = 255; // (480, 480)-(512, 512) of the enemy sheet
    static constexpr float kExitY = 664.0f;

    // x, y: the spawn point in screen px; `param` is unused by the missile (callers pass 0.0).
    Enemy(int32_t enemyKind, float x, float y, float param);
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;

    float scaleX, scaleY; // the size factor, 0.5 or 1.5; also places and sizes the puffs
    float velX, velY;     // screen px a frame; positive y is down the screen
    float drawX, drawY;   // where the missile flies and is drawn
    int32_t textureSlot;
    int32_t colorR, colorG, colorB;

  private:
    // Turns the velocity one step toward the course from the spawn point to the camera.
    void Steer();
    void SetCellFromFrame();
};
