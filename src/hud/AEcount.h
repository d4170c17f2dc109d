#pragma once
// The counter panel of stage 8 (group 26): a frame at the bottom of the play field with two
// three-digit counts side by side. It only shows them: the stage's script adds to them and the
// enemies subtract from them, finding the panel as the first task of its group.
#include <cstdint>

#include "core/Task.h"

class AEcount : public TaskEx {
  public:
    static constexpr int kFrameSlot = 28, kDigitSlot = 20;
    static constexpr int32_t kSeparatorCell = 10;

    // `second` is the start of the right-hand count; the left one starts at 132.
    explicit AEcount(int32_t second);
    void Update() override {}
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;

    // The count as the three digits show it: nothing keeps the counts inside 0..999, so a count
    // below shows 000 and one above shows 999.
    static int32_t Shown(int32_t count);

    float digitScaleX, digitScaleY;
    int32_t secondCount; // right
    int32_t firstCount;  // left
};
