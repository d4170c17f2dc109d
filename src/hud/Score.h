#pragma once
// The score task (group 27): the run's score, the stage best, the ITEM points and the tallies the
// result board turns into bonuses. It draws the side panel's headings and three numbers, and when
// it is deleted it writes the stage best into the records and hands its numbers on: the ITEM
// points to the stage select, the score and best to the key recorder (for the replay file).
#include <cstdint>

#include "ScoreInfo.h"
#include "core/Task.h"

class Score : public TaskEx {
  public:
    static constexpr int32_t kModeRun = 2, kModeGarage = 3000;
    // Tally codes of AddScore and BumpTally.
    static constexpr int32_t kTallyDestroyed = 0, kTallyOverBreak = 99;

    Score(int32_t mode, int32_t itemPoints);
    ~Score() override;
    // Adds points; code 0 counts a destroyed target (and keeps the position), 99 an over-break.
    void AddScore(uint32_t points, int32_t code, float x, float y);
    // Codes: 0 a target appeared, 1 an item appeared, 2 a full hit taken, 3 an over-break kill,
    // 4 an item collected, 5 a light hit taken.
    void BumpTally(int32_t code, int32_t unused);
    void GetScoreInfo(ScoreInfo* info) const;
    // The stage's best over the three difficulties, this run's score counted: what a replay of the
    // run is measured against.
    uint32_t BestOfAllDifficulties() const;
    void Update() override {}
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;

    uint32_t score;
    uint32_t stageBest;
    int32_t itemPoints;
    int32_t destroyedCount;
    int32_t appearedCount;
    int32_t overBreakCount;
    int32_t itemsCollected;
    int32_t itemsAppeared;
    float damageTaken;

  private:
    void HandOver();
};
