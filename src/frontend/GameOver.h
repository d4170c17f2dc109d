#pragma once
// "GAME OVER" at the end of a run (group 47): the text for at most 500 frames, then the title.
#include <cstdint>

#include "core/Task.h"

class GameOver : public TaskEx {
  public:
    static constexpr int32_t kShowFrames = 500;
    static constexpr int32_t kSkipAfter = 100; // buttons count from the 101st frame on

    GameOver();
    void Update() override;
    void DigestFields(StateSink& s) const override;

    int32_t buttonLatch; // 1 while an accepted button is held; a press at the game over must be released

  private:
    // Everything goes (the score first, so its destructor runs before the others) and the title follows.
    void LeaveForTitle();
};
