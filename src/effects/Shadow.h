#pragma once
// Ground shadows (group 38): a black, translucent copy of up to 400 flying owners' sprites, drawn on
// the ground 64 world px along the world's x axis from each owner. Owners register once; every
// frame each shadow finds its owner again (a task by serial, a pool entry by index) and is freed
// when the owner is gone.
#include <cstdint>

#include "core/Task.h"

class Shadow : public TaskEx {
  public:
    static constexpr int kEntries = 400;
    static constexpr int32_t kFreeOwner = 9999;

    // What the owner is.
    static constexpr int32_t kSourceEnemyM = 1;
    static constexpr int32_t kSourceEnemyH = 3;
    static constexpr int32_t kSourceEnemyX = 4;
    static constexpr int32_t kSourceEnemyL = 5;
    static constexpr int32_t kSourceEnemyZ = 6;
    static constexpr int32_t kSourceBoss = 13;

    Shadow();
    // The rectangle is given left, right, top, bottom. A full pool drops the request.
    void AddEntry(int32_t sourceCode, int32_t ownerId, float x, float y, float sx, float sy, float entryAngle,
                  int32_t slot, float left, float right, float top, float bottom);
    // Every entry of that owner (whatever its source) takes the rectangle.
    void SetSourceRect(int32_t ownerId, float left, float right, float top, float bottom);
    // The first entry of that owner below usedCount takes the world position.
    void SetPosition(int32_t ownerId, float x, float y);
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;
    int32_t LiveEntryCount() const override;

    int32_t& usedCount() { return counter; }
    int32_t usedCount() const { return counter; }

    // One array per field, entry i at position i of every array.
    struct Entries {
        int32_t sourceCode[kEntries];
        int32_t entryIndex[kEntries];
        int32_t ownerId[kEntries];
        float worldX[kEntries], worldY[kEntries];
        float screenX[kEntries], screenY[kEntries];
        float scaleX[kEntries], scaleY[kEntries];
        float angle[kEntries];
        int32_t alpha[kEntries];
        float srcLeft[kEntries], srcTop[kEntries], srcRight[kEntries], srcBottom[kEntries];
        int32_t textureSlot[kEntries];
        int32_t drawFlag[kEntries];
    };
    Entries e;

  private:
    struct Owner {
        float worldX, worldY, angle, scaleX, scaleY;
        int32_t alpha;
    };
    // Finds the owner of entry i; false when it is gone.
    bool FindOwner(int32_t i, Owner& owner) const;
    void FreeEntry(int32_t i);
    void ApplyStageRule(int32_t i);
};
