#pragma once
// The seventh opening scene, played after the battle once the story has gone further: the service
// records of two pilots roll up the screen over a faint backdrop that slowly shrinks. Portraits
// and name plates come first, then the record lines are typed in one by one, the first record in a
// column at x 320, later the second at x 128.
#include "OpeningScene.h"

class Op7 : public OpeningScene {
  public:
    Op7();
    static constexpr int32_t kLastFrame = 700;

    // One line of a record: typed at `frame`, `offset` px below its record's first line.
    struct RecordLine {
        int32_t frame;
        float x, base, offset;
        const char* text;
    };
    // Every line of both records in the order they are typed.
    static const RecordLine* Lines(int32_t& count);

  protected:
    void Script() override;
    void DrawScene(platform::Sprite* sprite) override;

  private:
    void FirstFrame();
};
