#pragma once
// Stage 12, "STAGE 6-C": a generated field far below, moving at a quarter of the camera's step, under
// a sky of distant explosions, clouds and flyers; large targets, a reinforcement that the radio
// announces, and tiles that keep their full brightness until the board.
#include <cstdint>

#include "StageGrid.h"

class Score;
struct ScoreInfo;

class Stage12 : public StageGrid<125> {
  public:
    static constexpr int32_t kSide = 125;
    static constexpr int32_t kFarObjects = 50, kScattered = 100, kScatteredType = 100;
    static constexpr int32_t kMusicFrame = 50;

    explicit Stage12(int32_t mode);
    const StageParams& Params() const override { return *StageParamsFor(12); }

  protected:
    void FillLayers() override;
    void ConstructTail() override;
    void OnFrameStart() override;
    void OnScript() override;
    void RankingSum(const Score* score, const ScoreInfo& info) override;
};
