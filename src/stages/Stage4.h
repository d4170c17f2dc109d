#pragma once
// Stage 4, "STAGE 3-A": the boss fight only. The stage starts in the boss sequence, places its
// ground guns (one of them may hide an item instead) and draws a large turning picture under its
// tiles. A ship lost in the fight ends the stage with "MISSION FAILED".
#include <cstdint>

#include "StageGrid.h"

class Stage4 : public StageGrid<150> {
  public:
    static constexpr int32_t kGunCell = 5, kHole = 7;
    static constexpr int32_t kGunKind = 105, kHiddenItemKind = 107;
    static constexpr int32_t kOptionCode = 6; // the loadout word of the option pods

    explicit Stage4(int32_t mode);
    const StageParams& Params() const override { return *StageParamsFor(4); }
    // The respawn placement re-centres this stage as it does stage 6.

  protected:
    bool ScriptRuns() const override { return false; }
    void ConstructTail() override;
    void OnBossStep(int32_t clearCount) override;
    void BossDownStep() override;
    int32_t TileFor(int32_t value, int32_t& underlay) const override;

  private:
    void PlaceGuns();
};
