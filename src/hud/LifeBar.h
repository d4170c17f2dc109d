#pragma once
// A gauge (group 17): a coloured fill whose length shows a value against its maximum, under a
// 256 x 24 label frame, both cut from the gauge sheet. Its kind says what it reads and where it
// sits: 0 the ship (side panel), 2 the boss (top of the play field), 16 the mother ship (side
// panel), 42 the weapon energy (side panel), 3000 and 11-14 the weapon board's ship gauge and the
// levels of those equipment codes.
#include <cstdint>

#include "core/Task.h"

class LifeBar : public TaskEx {
  public:
    static constexpr int32_t kShip = 0, kBoss = 2, kMother = 16, kEnergy = 42, kBoardShip = 3000;
    static constexpr int32_t kWideRange = 11, kItemAutoGet = 12, kMobility = 13, kTechnical = 14;
    static constexpr int kSheetSlot = 17;

    // variant 0 the stage select's board, 1 a board opened during a run, 2 a board after a respawn
    // (shown at once; stored as 1).
    LifeBar(int32_t kind, int32_t variant);
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;

    // The width of the fill in texels for the current value.
    int32_t FillWidth() const;

    // The title builds its energy gauge in place and writes these in this order: keep it.
    float fillRatio;
    int32_t fillRed, fillGreen, fillBlue;
    float barScale;
    int32_t frameAlpha; // 0 hides the frame (and stops the pulse)
    int32_t showDelay;
    int32_t variant;
    int32_t overMaxReported; // 1 once a value over its maximum has been reported

  private:
    static bool IsBoardKind(int32_t kind);
    // Each returns false once the bar has deleted itself.
    bool UpdateBoardDelay();
    bool UpdateShip();
    void UpdateEnergy();
    bool UpdateBoss();
    bool UpdateMother();
    bool UpdateLevel();
    void Pulse();
    // Fill colour for value v of maximum m: red below half, yellow to green above, `factor`
    // turning the value into colour steps. Returns false when v is over m.
    bool ShadeFill(float v, float m, float factor, bool energyRule);
    void ReportOverMax(float v, float m);
};
