#pragma once
// The debris and ground-mark pool (group 22): up to 300 sparks, debris chunks, puffs, streaks,
// glints and the long-lived marks and craters on the ground. Every entry lives in the world, is
// wrapped and projected every frame, and is drawn in index order.
#include <cstdint>

#include "EntryPool.h"
#include "core/Task.h"

class Efect3 : public TaskEx {
  public:
    static constexpr int kEntries = 300;

    Efect3();
    // A full pool drops the request, also the puffs the pool adds itself.
    void AddEntry(int32_t entryKind, float x, float y, float scale, float entryAngle);
    // Every entry free again; the colour channels keep their values.
    void ResetPool();
    // -1 when a crater (kind 60) other than `skip` lies within 2h of (x, y) on both axes (strict,
    // no wrap); 1 otherwise.
    int32_t HitTestEffect(float x, float y, float h, int32_t skip) const;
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
        float worldX[kEntries], worldY[kEntries];
        float velocityX[kEntries], velocityY[kEntries];
        float drawX[kEntries], drawY[kEntries];
        float scale[kEntries];
        float speed[kEntries];
        float angle[kEntries];
        int32_t alpha[kEntries];
        int32_t tick[kEntries];
        int32_t timer[kEntries];
        int32_t frame[kEntries];
        float srcLeft[kEntries], srcTop[kEntries], srcRight[kEntries], srcBottom[kEntries];
        int32_t textureSlot[kEntries];
        int32_t red[kEntries], green[kEntries], blue[kEntries];
    };
    Entries e;

  private:
    void SetSource(int32_t i, float left, float top, float right, float bottom) {
        EntryPool::SetCell(e, i, left, top, right, bottom);
    }
    void DrawEntry(platform::Sprite* sprite, int32_t i, float& mx, float& my);

    // Per-kind set-up and steps, one family per source file.
    void SetUpDebrisKind(int32_t i);
    void SetUpMarkKind(int32_t i);
    void StepDebrisKind(int32_t i);
    void StepMarkKind(int32_t i);
    void StepPuff(int32_t i);
    void StepSpark(int32_t i);
    void StepChunk(int32_t i);
    void StepCrater(int32_t i);
    void AnimateMark(int32_t i);
    void LeaveDustIfStage2(int32_t i);
    void AddSmokePuff(int32_t i);
    void Smoulder(int32_t i, int32_t frames, int32_t odds, int32_t hit);
};
