#pragma once
// The general effect pool (group 23): 400 entries as parallel arrays, the pool most code adds to.
// World kinds (0-100: clouds, smoke, blasts, rings, sparks, flakes, hit and bomb flashes, particles
// flying to a boss part) sit in the wrapping world and are projected every frame. Kinds from 1000
// on are placed on the screen by the story scenes (Efect4KindsScene.cpp) and the panel
// (Efect4KindsPanel.cpp, 9000 on).
// counter is usedCount, counter2 the number of live clouds (the stages read it to cap theirs),
// screenX/screenY the offset of the panel group that entries of mode 5 follow.
#include <cstdint>

#include "EntryPool.h"
#include "core/Task.h"

class Efect4 : public TaskEx {
  public:
    static constexpr int kEntries = 400;

    Efect4();
    // x, y are world px below kind 1000, screen px from 1000 on; `link` means what the kind says
    // (an owner's entry index, a parent, a layer). A full pool drops the request.
    void AddEntry(int32_t entryKind, float x, float y, float scale, float entryAngle, int32_t link);
    void ResetPool();
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;
    int32_t LiveEntryCount() const override;
    void FreeEntry(int32_t index);

    int32_t& usedCount() { return counter; }
    int32_t usedCount() const { return counter; }
    int32_t& cloudCount() { return counter2; }

    int32_t windCode = 0; // stage 6 only: the flakes' gust of this frame

    // One array per field, entry i at position i of every array.
    struct Entries {
        int32_t entryIndex[kEntries];
        int32_t kind[kEntries];
        float worldX[kEntries], worldY[kEntries];
        float velocityX[kEntries], velocityY[kEntries];
        float drawX[kEntries], drawY[kEntries];
        float angle[kEntries];
        int32_t alpha[kEntries];
        int32_t timer[kEntries];
        int32_t life[kEntries];
        int32_t frame[kEntries];
        float srcLeft[kEntries], srcTop[kEntries], srcRight[kEntries], srcBottom[kEntries];
        int32_t textureSlot[kEntries];
        int32_t mode[kEntries];
        int32_t drawLayer[kEntries];
        int32_t link[kEntries];
        float scaleX[kEntries], scaleY[kEntries];
        float scale[kEntries];
        int32_t animTimer[kEntries], animFrame[kEntries];
        int32_t red[kEntries], green[kEntries], blue[kEntries];
    };
    Entries e;

  private:
    void ResetEntry(int32_t i);
    void SetCell(int32_t i, float left, float top, float right, float bottom) {
        EntryPool::SetCell(e, i, left, top, right, bottom);
    }
    // Wraps the entry's world point near the camera and projects it (kind 21 at its own depth).
    void Project(int32_t i);
    void DrawEntry(platform::Sprite* sprite, int32_t i, float marginX, float marginY);

    // The world kinds (Efect4KindsWorld.cpp). A step returns false when the whole update pass has
    // to end at once for this frame (a cloud that faded out, a boss list that came up short).
    void SetUpWorldKind(int32_t i);
    bool StepWorldKind(int32_t i);
    void SetUpCloud(int32_t i);
    bool StepCloud(int32_t i);
    void StepPuff(int32_t i);
    void StepRidingSprite(int32_t i);
    void StepFlake(int32_t i);
    bool StepConvergingParticle(int32_t i);

    // The panel kinds from 9000 on (Efect4KindsPanel.cpp).
    void SetUpPanelKind(int32_t i);
    void StepPanelKind(int32_t i);
};
