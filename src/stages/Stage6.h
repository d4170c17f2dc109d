#pragma once
// Stage 6, "STAGE 4-A": a city. Ground objects on the cells 55 and 4, a large turning picture under
// the tiles, empty cells (63), and a haze that drifts in the more often the fewer targets remain.
#include <cstdint>

#include "StageGrid.h"

class Stage6 : public StageGrid<150> {
  public:
    static constexpr int32_t kHole = 63;
    static constexpr int32_t kGroundObjectKind = 104;
    static constexpr int32_t kHazeType = 18;

    explicit Stage6(int32_t mode);
    const StageParams& Params() const override { return *StageParamsFor(6); }

  protected:
    void ConstructTail() override;
    void AfterClouds() override;
    void OnScript() override;
    void PlaceMapObject(int32_t row, int32_t col, int32_t value) override;
    int32_t TileFor(int32_t value, int32_t& underlay) const override;
};
