#pragma once
// Stage 9, "STAGE 6-A": one map layer whose empty cells (0) let the background overlay show, a
// reinforcement beside the ship while few guards remain, and away from EASY a slow trickle of
// wanderers at random points of the world. The parts pool moves up the list before the boss.
#include <cstdint>

#include "StageGrid.h"

class Score;
struct ScoreInfo;

class Stage9 : public StageGrid<160> {
  public:
    static constexpr int32_t kEmpty = 0;
    static constexpr int32_t kStartEffects = 15, kStartEffectType = 5;
    static constexpr int32_t kWandererKind = 1002, kWanderersMost = 3, kWandererPeriod = 1500;
    static constexpr float kPartsPriority = 0.66f;

    explicit Stage9(int32_t mode);
    const StageParams& Params() const override { return *StageParamsFor(9); }

  protected:
    void OnScript() override;
    void OnBossStep(int32_t clearCount) override;
    int32_t TileFor(int32_t value, int32_t& underlay) const override;
    void RankingSum(const Score* score, const ScoreInfo& info) override;

  private:
    void Trickle();
};
