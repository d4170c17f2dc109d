#pragma once
// A piece of wreckage thrown off when a part of the first two bosses is knocked out (debris group
// 18). It flies off on a slowly curving path, brakes, spins, shrinks, trails small explosions and
// fades out within 63 frames; touching the ship makes it vanish at once. It does no damage and
// gives nothing.
#include <cstdint>

#include "core/Task.h"

class Item : public TaskEx {
  public:
    // Kinds: a large plate (64 x 64 cells) and two kinds of small shards (32 x 32).
    static constexpr int32_t kPlate = 2, kShard = 3, kSplinter = 4;
    static constexpr int32_t kSheetSlot = 13; // the stage's boss sheet
    static constexpr float kContactHalf = 16.0f;

    // (x, y) is the world position, also the first screen position; a the angle in radians.
    Item(int32_t kind, float x, float y, float a);
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;

    // True when a ship that is not destroyed touches the piece (the piece then deletes itself).
    bool CheckContact();

    float posX, posY; // world position
    float velX, velY; // world velocity of the last frame
    float scale;
    float heading; // direction of travel
    int32_t sheetSlot;

  private:
    void SetCell();
    void Project();
    void TrailExplosion();
};
