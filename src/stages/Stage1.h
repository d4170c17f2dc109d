#pragma once
// Stage 1, "STAGE 1-B": an animated underlay below its water tiles, 30 decorations ahead of the
// start, a roaming wave of five, a single fighter near the ship and a periodic large enemy.
#include <cstdint>

#include "StageGrid.h"

class Stage1 : public StageGrid<150> {
  public:
    explicit Stage1(int32_t mode);
    const StageParams& Params() const override { return *StageParamsFor(1); }
    void DigestFields(StateSink& s) const override;

    int32_t animCounter; // frames of the tile animation
    int32_t animTile;    // atlas tile of the animated underlay

  protected:
    void PlaceStartObjects() override;
    void OnFrameStart() override;
    void OnScript() override;
    int32_t TileFor(int32_t value, int32_t& underlay) const override;

  private:
    void RoamingWave();
};
