#pragma once
// The confirmation box beside the stage-select map (group 40): hidden until the map opens it on the
// chosen cell, then it reads the keys itself and reports the answer in yesNoResult.
#include <cstdint>

#include "core/Task.h"

class YesNo : public TaskEx {
  public:
    static constexpr int32_t kHidden = 8, kShown = 4;
    // cursor (counter2)
    static constexpr int32_t kNone = 0, kYes = 1, kNo = 2;
    // yesNoResult
    static constexpr int32_t kPending = 64, kAnswerYes = 1, kAnswerNo = -1;

    YesNo();
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;

    // Shows the box on the map cell (column, row); a key still held from choosing it must be
    // released first.
    void OpenAtCell(int32_t column, int32_t row);

    int32_t Column() const { return counter; }
    int32_t Cursor() const { return counter2; }

    int32_t buttonLatch;    // 1 while a confirm button is held
    int32_t directionLatch; // 1 while up or down is held
    int32_t row;
};
