#pragma once
// Stage 2, "STAGE 2-C": tiles in three passes (ground, a moving translucent overlay, raised tiles
// with their shadows), ground objects on the marker cells, and a stream of fifteen fighters from
// one kept point. Its start message and title wait for the launch.
#include <cstdint>

#include "StageGrid.h"

class Stage2 : public StageGrid<200> {
  public:
    static constexpr int32_t kMarker = 56;
    static constexpr int32_t kGroundObjectKind = 103;
    static constexpr int32_t kStreamKind = 9;

    explicit Stage2(int32_t mode);
    const StageParams& Params() const override { return *StageParamsFor(2); }
    void DigestFields(StateSink& s) const override;
    static bool IsRaised(int32_t value);

    int32_t startCounter;   // updates since the start message; -1 until the ship is launched
    int32_t animCounter;    // frames of the overlay animation
    int32_t animFrame;      // 0..7, the overlay tile
    float screenX, screenY; // where the running stream comes from

  protected:
    void ConstructTail() override;
    void OnScript() override;
    void AfterScroll() override;
    void PlaceMapObject(int32_t row, int32_t col, int32_t value) override;
    void DrawRow(platform::Sprite* sprite, const int32_t* row, const RowDraw& d) override;

  private:
    void Stream();
};
