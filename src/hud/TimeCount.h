#pragma once
// A clock (group 14): minutes, seconds and a lower field in large counter digits. Its mode says
// what it counts: 0 a stage's time limit (runs out into the boss), 2 a time limit that costs the
// ship in some stages, 1 the save file's play time, 3 an opening scene's countdown, 4 the ending's
// date and time that run backwards ever faster.
#include <cstdint>

#include "core/Task.h"

class TimeCount : public TaskEx {
  public:
    static constexpr int32_t kStageLimit = 0, kPlayTime = 1, kHardLimit = 2, kCountdown = 3, kDateRun = 4;
    static constexpr int32_t kCounting = 2, kRunOut = 7;

    // `sub` is hundredths for the time limits, the third field for modes 3 and 4; the play-time
    // clock takes its fields from the play-time counter.
    TimeCount(int32_t mode, int32_t minutes, int32_t seconds, int32_t sub);
    // The time left in hundredths of a second.
    int32_t GetTimeValue() const;
    // Extends the clock; the colour goes back to white.
    void AddTime(int32_t addMinutes, int32_t addSeconds);
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;

    int32_t elapsed;
    int32_t colourRed, colourGreen, colourBlue;
    float scaleX, scaleY;
    int32_t month, day;
    int32_t minutes, seconds;
    int32_t fraction;

  private:
    void UpdateLimit();
    void RunOut();
    void UpdateCountdown();
    void UpdateDateRun();
    void DateRunStep(uint32_t q);
    void SetColour(int32_t r, int32_t g, int32_t b);
};
