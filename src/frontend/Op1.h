#pragma once
// The first opening scene, the first task start-up creates. Until the opening's own scenes are
// drawn it shows a test card and hands over to the title as the opening does: a button skips to it
// at once, the end of the scene fades out and opens it.
#include "core/Task.h"

class Op1 : public TaskEx {
  public:
    Op1();
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;

    static constexpr int32_t kKind = 19;
    static constexpr int32_t kLastFrame = 950;
    // gamePhase while the scene runs and at its end.
    static constexpr int32_t kPhaseRunning = 4, kPhaseFadeOut = 31, kPhaseLeave = 33, kPhaseLeft = 34;
    // Texture slot of the test card shown until the opening's own sheets are drawn.
    static constexpr int kTestCardSlot = 11;

    int32_t captionAlpha;
    float scaleX, scaleY;
    int32_t skipLatch; // 1 while a button held since the scene began has not been released

  private:
    // A button press ends the opening; true when the scene is gone or stands still this frame.
    bool ApplySkipRule();
    // The fade-out handshake at the end of the scene; false when the frame is not counted.
    bool StepEndOfScene();
};
