#pragma once
// Stage 3, "STAGE 2-A": no clouds; a scripted ambush of three fighters announced by alarms, a
// small reinforcement while few guards remain, a scout ahead of the ship every 1000 frames, and
// holes (63) through which the background shows. Stands still while the game is paused.
#include <cstdint>

#include "StageGrid.h"

class Stage3 : public StageGrid<120> {
  public:
    static constexpr int32_t kHole = 63;
    static constexpr int32_t kTrioKind = 12, kScoutKind = 2;
    // Steps of the ambush, kept in timedSpawnCount.
    static constexpr int32_t kAmbushIdle = 0, kAmbushByClock = 1, kAmbushByKills = 2, kAmbushLate = 99,
                             kAmbushDone = 9999;

    explicit Stage3(int32_t mode);
    const StageParams& Params() const override { return *StageParamsFor(3); }
    void Update() override;

  protected:
    void OnScript() override;
    int32_t TileFor(int32_t value, int32_t& underlay) const override;

  private:
    void Ambush();
    void TrioEnters();
};
