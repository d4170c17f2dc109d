#pragma once
// Stage 8, "STAGE 5-A": an air battle high over a generated field of 600 x 600 tiles that moves at
// a quarter of the camera's step. Past a number of targets a reinforcement event brings named
// ships one after another, each announced on the radio; a surprise attack may come away from
// EASY; the boss comes when the targets are met or the clock runs low, and after it the enemy
// withdraws before the board.
#include <cstdint>

#include "StageGrid.h"

class Score;
struct ScoreInfo;

class Stage8 : public StageGrid<600> {
  public:
    static constexpr int32_t kSide = 600;
    static constexpr int32_t kFarObjects = 200;
    static constexpr int32_t kEventStart = -120, kEventOver = 99999, kEventEnd = 577;
    static constexpr int32_t kPhaseEvent = 62;
    static constexpr int32_t kAmbushIdle = 8, kAmbushRunning = 4;
    static constexpr int32_t kAmbushKind = 100, kAmbushFrame = 40;
    static constexpr int32_t kClockLow = 12000; // under two minutes left
    static constexpr int32_t kMissionComplete = 9999;

    explicit Stage8(int32_t mode);
    const StageParams& Params() const override { return *StageParamsFor(8); }
    void DigestFields(StateSink& s) const override;

    // Targets destroyed at which the reinforcement event begins.
    static int32_t EventThreshold(int32_t difficultyCode);

    // One arrival of the event: the event clock at which it comes, its EnemyL kind, its radio line
    // and the panel it opens (panel < 0: none).
    struct Arrival {
        int32_t at;
        int32_t kind;
        const char* line;
        int32_t panel = -1;
        float panelX = 0.0f, panelY = 0.0f, panelScale = 1.0f;
        int32_t panelFrames = 0;
    };
    static const Arrival* ArrivalAt(int32_t eventClock);

    int32_t ambushState; // 8 none running, 4 one is running

  protected:
    void FillLayers() override;
    void ConstructTail() override;
    void OnFrameStart() override { FarField(true); }
    void FarFieldEvent() override;
    void OnScript() override;
    bool OwnsClearedStep() const override { return true; }
    void OnBossStep(int32_t clearCount) override;
    void BossDownStep() override;
    void RankingSum(const Score* score, const ScoreInfo& info) override;
    int32_t TimePoints(int32_t timeValue) const override;

  private:
    void ReinforcementEvent();
    void Arrive(const Arrival& a);
    void TargetCheck();
};
