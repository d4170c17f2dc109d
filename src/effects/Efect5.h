#pragma once
// The HUD panel pool (group 24): up to 100 screen entries forming picture panels on the play
// field. A panel (kind below 50) has five children drawn with it: an animated cell under it, two
// blinking lights, a frame and a strip over it. It opens by growing from zero height, stays open
// for its given frames, closes the same way and goes with its children, with a sound at each
// change. Entries are screen pixels and do not turn with the view.
#include <cstdint>

#include "EntryPool.h"
#include "core/Task.h"

class Efect5 : public TaskEx {
  public:
    static constexpr int kEntries = 100;

    Efect5();
    // A kind below 50 opens a panel: `value` is how many frames it stays open and its children get
    // its index. For the children (100-105) `value` is their panel's index.
    void AddEntry(int32_t entryKind, float x, float y, float entryScaleX, float entryScaleY, float entryAngle,
                  float targetScaleY, int32_t value);
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;
    int32_t LiveEntryCount() const override;
    void FreeEntry(int32_t index);

    int32_t& usedCount() { return counter; }
    int32_t usedCount() const { return counter; }

    // One array per field, entry i at position i of every array.
    struct Entries {
        int32_t entryIndex[kEntries];
        int32_t kind[kEntries];
        int32_t state[kEntries];
        float drawX[kEntries], drawY[kEntries];
        float scaleX[kEntries], scaleY[kEntries];
        float targetScaleY[kEntries];
        float angle[kEntries];
        int32_t alpha[kEntries];
        int32_t tick[kEntries];
        int32_t openTimer[kEntries];
        int32_t frame[kEntries];
        float srcLeft[kEntries], srcTop[kEntries], srcRight[kEntries], srcBottom[kEntries];
        int32_t textureSlot[kEntries];
        int32_t blinkState[kEntries];
        int32_t drawLayer[kEntries];
        int32_t linkId[kEntries];
    };
    Entries e;

  private:
    void SetCell(int32_t i, float left, float top, float right, float bottom) {
        EntryPool::SetCell(e, i, left, top, right, bottom);
    }
    void SetUpPanel(int32_t i, float x, float y, float sx, float sy, float a, float target, int32_t frames);
    void SetUpChild(int32_t i, float sy);
    // A child's cell, sheet, layer and alpha.
    void SetPart(int32_t i, float left, float top, float right, float bottom, int32_t slot, int32_t layer,
                 int32_t alpha);
    // A light or the strip: not blinking, at (x, y) on its panel.
    void PlaceIdle(int32_t i, float x, float y);
    void StepPanel(int32_t i);
    void StepChild(int32_t i);
    void StepLowerLight(int32_t i, int32_t p);
    void StepUpperLight(int32_t i);
};
