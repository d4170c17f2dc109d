#pragma once
// Stage 7, "STAGE 3-A": one map read twice, the drawn layer and the object layer. Ground objects
// are placed from the object layer as the cells come within the square around the view, and a
// placed cell is raised by 100 until its object is given back. Cells of 22 look like the deadly 7
// until the ship stands on one; the first visit brings a hidden item. Away from EASY, waves of
// three fighters roam around the ship.
#include <cstdint>

#include "StageGrid.h"

class Score;
struct ScoreInfo;

class Stage7 : public StageGrid<160, true> {
  public:
    static constexpr int32_t kDeadly = 7, kSecret = 22;
    static constexpr int32_t kWaveKind = 11;
    static constexpr int32_t kHiddenItemKind = 5000;
    static constexpr int32_t kTailShotCode = 2; // the loadout word of TAIL SHOT
    static constexpr int32_t kItemSound = 80;
    // hiddenItemCount: 77 when there is nothing to unlock, 99 once the item is out.
    static constexpr int32_t kNothingHidden = 77, kItemPlaced = 99;

    explicit Stage7(int32_t mode);
    const StageParams& Params() const override { return *StageParamsFor(7); }

    // The EnemyL kind of an object-layer code (-1: none). The codes 23 and 30 stand for objects
    // only where `secrets` is set.
    static int32_t ObjectKind(int32_t value, bool secrets);

  protected:
    void ConstructTail() override;
    void OnScript() override;
    void AfterScroll() override;
    void OnWindowStep() override { PlaceObjectsNearCamera(2); }
    void OnWindowReset() override { PlaceObjectsNearCamera(4); }
    bool PlaceObject(int32_t row, int32_t col, int32_t value) override;
    int32_t TileFor(int32_t value, int32_t& underlay) const override;
    void RankingSum(const Score* score, const ScoreInfo& info) override;

  private:
    void Waves();
    void SecretCell();
};
