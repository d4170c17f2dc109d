#pragma once
// One shot or effect sprite as a task of its own, for the places that do not use the bullet pool:
// the opening-demo enemy's shots, the opening scenes' sparks, the opening ship's own shot and the
// drifting objects of stage 1. It moves, animates, may hurt the ship and deletes itself.
#include <cstdint>

#include "core/Task.h"

// Kinds. 0-9 are shots (group 44, tested against the ship); 992 and up are effects (group 18).
namespace SingleShotKind {
constexpr int32_t Needle = 0, Pellet = 1, Homing = 2, Dot = 3, Aimed = 4, Orb = 6, Seeker = 7, Spinner = 8,
                  Star = 9, Drifter = 992, Ember = 993, Flicker = 994, Charge = 996, SeekerPuff = 997,
                  Fragment = 998, Bloom = 999, ShipShot = 1000;
}

class EnemyShot : public TaskEx {
  public:
    // x, y world px (screen px for kinds 998 and 1000); angle in radians; param and fparam per kind.
    EnemyShot(int32_t kind, float x, float y, float angle, float speed, int32_t param, float fparam);
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;
    void HitTestPlayer();

    float velX, velY; // px per frame (world; screen for kinds 998 and 1000)
    float scale;
    float drawX, drawY;
    int32_t textureSlot;

  private:
    void SetCell(float left, float top, float right, float bottom);
    void SetUpKind(float angle, float fparam);
    // false once the task has deleted itself.
    bool MoveByKind(const TaskEx* player);
    bool MoveEffect(const TaskEx* player);
    void Project();
    void Animate(const TaskEx* player);
    void Move();
};
