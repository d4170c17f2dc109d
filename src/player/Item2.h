#pragma once
// The valued items (group 30): one pool of 300 entries that destroyed enemies and bosses leave
// behind. An item drifts, bounces off large enemy objects, is drawn to a ship with ITEM AUTO GET,
// and when it touches the ship its value goes to the run's ITEM points and the ship's gauges get
// a little back. The later in a scene an item is dropped, the less it is worth.
#include <cstdint>

#include "core/Task.h"

class Item2 : public TaskEx {
  public:
    static constexpr int kEntries = 300;
    static constexpr int32_t kFree = 9999, kValued = 0, kTowardShip = 100;
    static constexpr int32_t kDrifting = -1, kDrawnIn = 1;

    explicit Item2(int32_t kind);
    // The kind is the run mode (1 a run, 9998 its playback); the digest sees the run's.
    int32_t DigestKind() const override { return kind == 9998 ? 1 : kind; }
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& sink) const override;
    int32_t LiveEntryCount() const override;

    // Type 0 scatters the item, 100 sends it toward the ship; other types only take the place.
    void AddItem(int32_t type, float x, float y, float angle, int32_t value);
    // Every entry free again.
    void ResetPool();
    // What an item of `value` dropped now is worth: scaled down late in a scene (not in stages 8
    // and 13), a multiple of 10, never below 10. `frames` is the scene's or the boss's frame count.
    static int32_t ItemValue(int32_t value, uint32_t frames, int32_t stage);
    static float ItemScale(int32_t value);

    int32_t& usedCount() { return counter; }

    int32_t itemIndex[kEntries];
    int32_t itemType[kEntries];
    float itemX[kEntries], itemY[kEntries];
    float itemVelX[kEntries], itemVelY[kEntries];
    float itemScreenX[kEntries], itemScreenY[kEntries];
    float itemScale[kEntries];
    float itemRotation[kEntries];
    float itemHeading[kEntries];
    float itemSpeed[kEntries];
    float itemHalfW[kEntries], itemHalfH[kEntries];
    int32_t itemValue[kEntries];
    int32_t itemAlpha[kEntries];
    int32_t itemAnimTick[kEntries];
    int32_t itemAge[kEntries];
    float itemCell[kEntries][4];
    int32_t itemTexture[kEntries];
    int32_t itemMotion[kEntries];
    int32_t itemDrawLayer[kEntries];
    int32_t itemLifeExtra[kEntries];
    int32_t itemAnimFrame[kEntries];

  private:
    void FreeEntry(int32_t i);
    // False once the entry has been freed.
    bool StepValued(int32_t i);
    bool TestPickup(int32_t i);
    void Collect(int32_t i);
    void BounceOffObjects(int32_t i);
    void WrapAndProject(int32_t i);
};
