#pragma once
// Stage 0, "STAGE 1-A": the reference stage. Four clouds at the start, a roaming fighter that comes
// back every 400 frames of free flight, and the attract mode the title runs without its script.
#include <cstdint>

#include "StageGrid.h"

class Stage0 : public StageGrid<100> {
  public:
    explicit Stage0(int32_t mode);
    const StageParams& Params() const override { return *StageParamsFor(0); }
    void DigestFields(StateSink& s) const override;

  protected:
    void OnScript() override;
    bool ScriptRuns() const override { return kind != kModeAttract; }

  private:
    void RoamingEnemy();
};
