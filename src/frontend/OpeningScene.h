#pragma once
// The frame every opening scene shares (group 28): waiting until started, the skip rule, the
// fade handshake at the scene's end and the hand-over to the next scene or to the title. The
// scenes themselves only add their script and their picture. The members are the shape of the
// later scenes; the first two scenes add their own beside them.
#include <cstdint>

#include "core/Task.h"

class ControlMessage;
class Efect4;

class OpeningScene : public TaskEx {
  public:
    // Scene ids (kind) of Op1..Op7.
    static constexpr int32_t kOp1 = 19, kOp2 = 20, kOp3 = 21, kOp4 = 22, kOp5 = 23, kOp6 = 24, kOp7 = 25;
    static constexpr int32_t kTitleNext = 0; // a hand-over to the title instead of a scene
    static constexpr int32_t kWaiting = 8, kRunning = 4;
    // gamePhase while a scene runs and at its end.
    static constexpr int32_t kPhaseRunning = 4, kPhaseFadeOut = 31, kPhaseHandOver = 32, kPhaseLeave = 33,
                             kPhaseLeft = 34;

    // What a scene does at its end. Rows are in the .cpp, one per scene.
    struct HandOver {
        int32_t scene;
        int32_t lastFrame;
        int32_t next;            // scene id, or kTitleNext
        int32_t titleAtProgress; // storyProgress at which the title follows instead; -1 never
        float nextSpeed;         // forwardSpeed of the next scene's start; 0 for the soft start
        bool keepsCamera;        // the soft start of scene 2: no camera, no start operation
        const int32_t* groups;   // deleted before a scene follows
        int32_t groupCount;
        bool resetsMessageWindow;
        bool resetsEffects;
        bool hidesShip;
        bool fadesIn; // the last scene leaves the screen black for the title
    };
    static const HandOver* HandOverOf(int32_t scene);

    OpeningScene();
    void Update() final;
    void Draw(platform::Sprite* sprite) final;
    void DigestFields(StateSink& s) const override;

    // The start operation: the waiting scene runs from frame 0 with the given scroll speed.
    void Start(float scrollSpeed);

    float scrollA, scrollB; // the backdrop's two copies
    float scaleX, scaleY;
    int32_t grey;      // red, green and blue of the main picture
    int32_t skipLatch; // 1 while a button held since the scene began has not been released

  protected:
    // The scene's own step for the current sceneFrame, and its picture.
    virtual void Script() {}
    virtual void DrawScene(platform::Sprite* sprite) { (void)sprite; }
    // Between the fade-in restart and the start of the next scene.
    virtual void BeforeHandOver() {}

    static ControlMessage* MessageWindow();
    static Efect4* EffectPool();
    // The two bars over the top and the bottom of the screen.
    static void AddBars();
    // Sets the globals every scene constructor sets.
    static void SetSceneGlobals(float scrollSpeed, bool setsCamera);

    // Draws one picture: `anchor` of the source rectangle lands on the screen point, scaled about it
    // and turned about `pivot`. Without scale or turn the identity transform is used; a draw that sets
    // a transform leaves the identity behind.
    struct Picture {
        int32_t slot;
        int32_t left, top, right, bottom;
        float anchorX, anchorY;
        float x, y;
        float scaleX = 1.0f, scaleY = 1.0f;
        float rotation = 0.0f;
        float pivotX = 0.0f, pivotY = 0.0f;
        bool transformed = false;
        uint32_t colour = 0xFFFFFFFFu;
    };
    static void DrawPicture(platform::Sprite* sprite, const Picture& p);

  private:
    // A button press ends the opening; true when the frame ends here.
    bool ApplySkipRule();
    // The fade handshake; false when the frame is not counted.
    bool StepEndOfScene(const HandOver& row);
    void HandOverToNext(const HandOver& row);
    void LeaveForTitle(const int32_t* groups, int32_t count);
};
