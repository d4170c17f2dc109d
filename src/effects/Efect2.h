#pragma once
// The spark and scene-effect pool (group 21): 500 entries. World kinds (below 2000) are the sparks,
// flashes, smoke, rays, streaks and burning wreckage of play, projected every frame; kinds from
// 2000 on belong to the ending scenes and sit on the screen. Drawn in layers.
#include <cstdint>

#include "EntryPool.h"
#include "core/Task.h"

class Efect2 : public TaskEx {
  public:
    static constexpr int kEntries = 500;

    Efect2();
    // x, y are world px for world kinds. `param` is a world kind's depth factor (1.0 = the play
    // layer); `intParam` is per kind. A full pool drops the request.
    void AddEntry(int32_t entryKind, float x, float y, float sx, float sy, float entryAngle, float param,
                  int32_t intParam);
    void ResetPool();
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
        float speed[kEntries];
        float scaleX[kEntries], scaleY[kEntries];
        float depthFactor[kEntries];
        float angle[kEntries];
        int32_t alpha[kEntries];
        int32_t red[kEntries], green[kEntries], blue[kEntries];
        int32_t timer[kEntries];
        int32_t intParam[kEntries];
        float rate[kEntries];
        int32_t lastFrame[kEntries];
        int32_t frame[kEntries];
        float srcLeft[kEntries], srcTop[kEntries], srcRight[kEntries], srcBottom[kEntries];
        float cellOriginX[kEntries], cellOriginY[kEntries];
        int32_t textureSlot[kEntries];
        int32_t phase[kEntries];
        int32_t drawLayer[kEntries];
    };
    Entries e;

  private:
    void SetCell(int32_t i, float left, float top, float right, float bottom) {
        EntryPool::SetCell(e, i, left, top, right, bottom);
    }
    void DrawEntry(platform::Sprite* sprite, int32_t i, float& margin);

    // Per-kind set-up and steps, one family per source file.
    void SetUpSparkKind(int32_t i);
    void SetUpSmokeKind(int32_t i);
    void StepSparkKind(int32_t i);
    void StepSmokeKind(int32_t i);
    void StepFlash(int32_t i);
    void StepGlow(int32_t i);
    void StepDebrisSpark(int32_t i);
    void StepWreck(int32_t i);
    void SetFlashCell(int32_t i);
    void SetGlowCell(int32_t i);

    // The ending scenes' screen kinds (2000 and over).
    int32_t ParentOf(int32_t i);
    bool OffScreen(int32_t i, float left, float right) const;
    void SetUpEndingKind(int32_t i, int32_t intParam);
    void SetUpFigure(int32_t i, int32_t intParam);
    void SetUpLaunchPart(int32_t i, int32_t intParam);
    void SetUpStrip(int32_t i, int32_t intParam);
    void SetUpOverlay(int32_t i, int32_t intParam);
    void SetUpPiece(int32_t i, int32_t intParam);
    void SetUpDebris(int32_t i, int32_t variant);
    void SetUpFacingShip(int32_t i, int32_t intParam);
    void SetUpFlake(int32_t i);
    void StepEndingKind(int32_t i);
    void FollowShipFrame(int32_t i, int32_t p);
    void StepShip(int32_t i);
    void StepFirstShip(int32_t i);
    void StepLaunch(int32_t i);
    void StepOverlay(int32_t i);
    void StepDebris(int32_t i);
    void StepFacingShip(int32_t i);
    void StepDisc(int32_t i);
};
