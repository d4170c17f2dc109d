#pragma once
// Stage 10, "STAGE 2-B": one map read twice, the drawn ground and the object layer from which the
// ground objects are placed as their cells come within the square around the view. Cells of 32
// and 33 are not drawn (the hazard cells show the background).
#include <cstdint>

#include "StageGrid.h"

class Stage10 : public StageGrid<160, true> {
  public:
    static constexpr int32_t kHazard = 32, kHazardEdge = 33;

    explicit Stage10(int32_t mode);
    const StageParams& Params() const override { return *StageParamsFor(10); }

  protected:
    void OnScript() override;
    void OnWindowStep() override { PlaceObjectsNearCamera(2); }
    void OnWindowReset() override { PlaceObjectsNearCamera(4); }
    bool PlaceObject(int32_t row, int32_t col, int32_t value) override;
    int32_t TileFor(int32_t value, int32_t& underlay) const override;
    void DrawRow(platform::Sprite* sprite, const int32_t* row, const RowDraw& d) override;

  private:
    void StartCloudsWithPool();
};
