#pragma once
// Stage 11, "STAGE 6-B": a generated field far below, moving at a quarter of the camera's step, and
// an object layer read from the file that moves with the world. As the camera moves, the codes of
// the object layer near it become ground objects of the parts pool (the cell raised by 100 while
// its object exists); the pool gives a cell back when its object leaves the screen and marks it
// 1000 when the object is destroyed. The object layer is also the terrain the ship and the pools
// read.
#include <cstdint>

#include "StageGrid.h"

class Score;
struct ScoreInfo;

class Stage11 : public StageGrid<200, true> {
  public:
    static constexpr int32_t kSide = 200;
    static constexpr int32_t kFarObjects = 100;
    static constexpr int32_t kEmplacement = 63, kEmplacementKind = 100;
    static constexpr int32_t kDestroyed = 1000;
    static constexpr int32_t kWallCode = 25;   // rule B's neighbour, placed or not
    static constexpr float kObjectCell = 8.0f; // the object window's step in quarter-scale pixels

    explicit Stage11(int32_t mode);
    const StageParams& Params() const override { return *StageParamsFor(11); }
    void DigestFields(StateSink& s) const override;

    // The terrain under a world point: the object layer.
    int32_t TileAt(float x, float y) override { return LayerCellAt(kLayerObjects, x, y); }
    // -1 when every neighbour of an object code passes its rule, else 1 (codes outside 1..44: 1).
    static int32_t NeighbourFlag(int32_t code, const int32_t neighbours[8]);

    float objectSubCellY; // object window's offset in its row, 0..8
    float objectSubCellX; // likewise across
    int32_t objectWindowRow, objectWindowCol;

  protected:
    void FillLayers() override;
    void ConstructTail() override;
    void OnFrameStart() override { FarField(false); }
    void OnScript() override;
    void AfterScroll() override;
    void OnWindowReset() override;
    void PlacementOrigin(int32_t& row, int32_t& col, int32_t& inset) const override {
        row = objectWindowRow;
        col = objectWindowCol;
        inset = 4;
    }
    bool PlaceObject(int32_t row, int32_t col, int32_t value) override;
    void PlaceMapObject(int32_t row, int32_t col, int32_t value) override;
    void RankingSum(const Score* score, const ScoreInfo& info) override;
};
