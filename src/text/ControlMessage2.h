#pragma once
// The text-line pool (group 13): up to 200 lines of text as parallel arrays. Type 0 is a staff-roll
// line that waits for its scene frame, then rises and fades near the top; type 1 a caption that
// fades in, stays and fades out in place; type 2 a log line in the top-left corner: log lines stack
// downwards as they come, each with a beep, and the log slides up as the oldest one goes.
#include <cstdint>

#include "core/Task.h"

class ControlMessage2 : public TaskEx {
  public:
    static constexpr int32_t kLines = 200;
    static constexpr int32_t kTextSize = 255;
    static constexpr int32_t kStaffRoll = 0, kCaption = 1, kLog = 2;

    ControlMessage2();
    // `centre` 1 centres the line on x (-1 keeps x as its left edge); `riseSpeed` moves the staff
    // roll; `frames` is the staff-roll line's start frame, the caption's hold or the log line's
    // life. A full pool, or a type it does not know, drops the request. Characters past the field
    // and bytes without a glyph are left out.
    void AddTextLine(int32_t type, const char* text, int32_t centre, float x, float y, float scaleX,
                     float scaleY, float angle, float riseSpeed, int32_t frames);
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;
    int32_t LiveEntryCount() const override;
    void FreeLine(int32_t index);

    int32_t& usedCount() { return counter; }
    int32_t usedCount() const { return counter; }

    // One array per field, line i at position i of every array.
    struct Lines {
        int32_t kind[kLines];
        char text[kLines][kTextSize];
        float x[kLines], y[kLines];
        float riseSpeed[kLines];
        float scaleX[kLines], scaleY[kLines];
        float angle[kLines];
        int32_t alpha[kLines];
        int32_t textRed[kLines], textGreen[kLines], textBlue[kLines];
        int32_t frames[kLines];
        int32_t timeLeft[kLines];
        int32_t lineState[kLines];
        int32_t drawLayer[kLines];
    };
    Lines l;

  private:
    void ResetLine(int32_t i);
    // Each returns false once the line has been freed.
    bool UpdateStaffRoll(int32_t i);
    bool UpdateCaption(int32_t i);
    bool UpdateLog(int32_t i);
    // Where a new log line lands below the ones shown.
    float StackOffset(float scaleY) const;
    void DrawLine(platform::Sprite* sprite, int32_t i);
};
