#pragma once
// A text line: one line of ASCII text drawn glyph by glyph from the glyph sheet, which lives,
// moves, grows and fades by its kind and deletes itself when its kind's life ends. Creators make
// it and forget it.
#include <cstdint>

#include "core/Task.h"

class message : public TaskEx {
  public:
    static constexpr int32_t kTextSize = 256;

    // `param` is a life, hold, delay or row index by kind; `centre` 1 centres the line on x;
    // `extra` is the drift angle of kind 10. Characters past the field and bytes without a glyph
    // are left out.
    message(int32_t param, const char* text, int32_t kind, float x, float y, int32_t centre, float scale,
            float extra);
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;

    char text[kTextSize];
    float scaleX, scaleY;
    float targetScale;
    float driftX, driftY;

  private:
    // Each returns false once the line has deleted itself.
    bool UpdateRising();  // kinds 0, 2, 100
    bool UpdateNotice();  // kind 1
    bool UpdateStatus();  // kinds 5, 7
    bool UpdateCaption(); // kinds 9, 13, 17
    bool UpdateDrift();   // kind 10
    bool UpdateFlicker(); // kind 14
    void UpdateMenuRow(); // kind 15
    void StartValues(int32_t param, float scale, float extra);
    void ProjectWorldPosition();
    void FadeInStep();
    void FadeOutStep();
    uint32_t Colour() const;
};
