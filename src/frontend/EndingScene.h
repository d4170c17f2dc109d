#pragma once
// The frame every ending scene shares (group 29): made waiting, started by the scene before it (the
// first by the final stage), one clock for the whole ending, and the closing that fades to black,
// clears the screen, waits, fades in and starts the next scene - or, after the last, the game over.
// The scenes add their start block, their script, their motion and their picture.
#include <cstdint>

#include "core/Task.h"

class Efect0;
class Efect1;
class Efect2;

class EndingScene : public TaskEx {
  public:
    // Scene ids (kind); there is no scene 5.
    static constexpr int32_t kEd1 = 120, kEd2 = 121, kEd3 = 122, kEd4 = 123, kEd6 = 125;
    static constexpr int32_t kWaiting = 8, kStarted = 4, kRunning = 2, kClosing = 7;
    static constexpr int32_t kPhasePlaying = 4, kPhaseFadeOut = 30, kPhaseBlack = 31, kPhaseWait = 32,
                             kPhaseFadeIn = 33;
    static constexpr int32_t kGameOverNext = 0; // the last scene hands over to the game over
    static constexpr int32_t kAfterEnding = 9997, kStoryScene = 9999;

    // How a scene starts and how it ends. Rows are in the .cpp, one per scene.
    struct Row {
        int32_t scene;
        float startSpeed;     // forwardSpeed of the start
        int32_t startStageId; // stageId of the start
        bool zeroesClock;     // only the first scene starts the ending's clock
        bool hasStartBlock;   // runs a block on its first update, then state 2
        int32_t endFrame;     // sceneFrame at which the closing begins
        bool marksClosing;    // state 7 from the end frame on
        bool clearsScreen;    // deletes debris, clocks and explosions and empties two pools when black
        int32_t waitLimit;    // black frames waited: the counter must exceed it
        int32_t fadeInStep;   // 0: no fade-in (the game over follows)
        int32_t next;         // the next scene's kind, or kGameOverNext
    };
    static const Row* RowOf(int32_t scene);

    explicit EndingScene(int32_t sceneKind);
    // Makes the waiting scene run (viewAngle, titlePhase, gamePhase, the speeds and the stage id).
    void Start();
    void Update() final;
    void Draw(platform::Sprite* sprite) final;

  protected:
    virtual void StartBlock() {}
    // The scene's script for the current sceneFrame; runs before the closing step.
    virtual void Script() {}
    // On the frame on which the closing sees the screen black.
    virtual void OnBlack() {}
    // After the closing step, on every frame that is counted.
    virtual void Motion() {}
    virtual void DrawScene(platform::Sprite* sprite) { (void)sprite; }

    // One cell of a texture slot with `px, py` of the cell placed at (x, y); turned by `rotation`
    // and scaled about that point when either differs from the identity. Counts the draw.
    struct Tile {
        int32_t slot;
        float left, top, width, height;
        float pointX, pointY;
        float x, y;
        uint32_t colour;
        float rotation = 0.0f;
        float scaleX = 1.0f, scaleY = 1.0f;
        bool turned = false;
    };
    static void DrawTile(platform::Sprite* sprite, const Tile& t);
    static void SetIdentity(platform::Sprite* sprite);
    // Log lines, captions and staff-roll lines of the text-line pool; nothing without the pool.
    static void Log(const char* text);
    static void Caption(const char* text, float y);
    // A caption of the given hold, centre flag, place and scale.
    static void Text(const char* text, int32_t centre, float x, float y, float scale, int32_t frames);
    // One fresh draw modulo n.
    static int32_t Pick(int32_t n);
    // The first pool of its group, or null.
    static Efect0* Pool0();
    static Efect1* Pool1();
    static Efect2* Pool2();

  private:
    // False when the update ends here (no clock step).
    bool StepClosing(const Row& row);
    void HandOver(const Row& row);
};
