#pragma once
// The cloud and scenery pool (group 19): up to 500 pieces of sky. World kinds (below 1000: the
// large clouds of stage 3, the cloud bands, dust points, sparks and smoke of the final stage) are
// wrapped near the camera and projected every frame, most of them on a parallax layer. Screen kinds
// (1000 on: the figures, flames, falling pieces and backdrop of the last ending scene) live in
// screen pixels. Child kinds keep their parent's index, never a pointer.
#include <cstdint>

#include "EffectEntryTable.h"
#include "core/Task.h"

class Efect0 : public TaskEx {
  public:
    static constexpr int kEntries = 500;

    Efect0();
    // x, y are world px below kind 1000, screen px from 1000 on, and the offset from the parent for
    // the flames (1001, 1101). variant is read by kind 2000 only, linkId by the child kinds.
    void AddEntry(int32_t entryKind, float x, float y, float scale, float entryAngle, float param,
                  int32_t variant, int32_t linkId);
    void ResetPool();
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;
    int32_t LiveEntryCount() const override;
    void FreeEntry(int32_t index);

    int32_t& usedCount() { return counter; }
    int32_t usedCount() const { return counter; }

    EffectEntryTable<kEntries> e;

  private:
    void SetCell(int32_t i, float left, float top, float right, float bottom) {
        e.SetCell(i, left, top, right, bottom);
    }
    void SetGrey(int32_t i, int32_t grey) { e.SetGrey(i, grey); }
    void Project(int32_t i);
    void DrawEntry(platform::Sprite* sprite, int32_t i);
    // The parent of a child kind, or -1 when its link names no entry.
    int32_t Parent(int32_t i) const;
    void AddChild(int32_t childKind, float offsetX, float offsetY, int32_t parent);
    // Puts a flame or second stage where its parent p has it drawn.
    void PlaceChild(int32_t i, int32_t p);
    // Keeps a child where its parent p (a live index) has it drawn, at the parent's scales.
    void FollowParent(int32_t i, int32_t p);

    // The sky kinds (Efect0KindsSky.cpp) and the ending scene's screen kinds (Efect0KindsScreen.cpp).
    void SetUpSkyKind(int32_t i);
    void StepSkyKind(int32_t i);
    void SetUpScreenKind(int32_t i, int32_t variant, int32_t parent);
    void SetUpScreenPicture(int32_t i, int32_t variant);
    void StepScreenKind(int32_t i);
};
