#pragma once
// The fourth opening scene, the last of the whole chain: a tactical display. A faint grid over the
// screen, teal panels, icons and pointers placed at the start, a fixed clock, a course line drawn
// out step by step, two more icons later and a message with a speaker face. After it the title
// opens on a black screen.
#include "OpeningScene.h"

class Op4 : public OpeningScene {
  public:
    Op4();
    static constexpr int32_t kLastFrame = 1000;
    static constexpr int32_t kGridRows = 25, kGridColumns = 64;

    // Where the course step of `frameNo` goes; false on a frame that adds none.
    static bool CourseStep(int32_t frameNo, float& x, float& y);

  protected:
    void Script() override;
    void DrawScene(platform::Sprite* sprite) override;

  private:
    void FirstFrame();
};
