/*
 * Plays the fortress scene. FirstFrame puts ten randomly placed kDrifter entries and one kFortress
 * entry into the effect pool. Script creates the two captions at frames 100 and 110 and moves
 * scrollA. DrawScene draws the backdrop three times side by side, shifted right by scrollA.
 */
#include "Op6.h"

#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect4.h"
#include "text/message.h"

namespace {

constexpr float kCaptionPriority = 0.998f;
constexpr int32_t kCaption = 9;
constexpr int32_t kDrifter = 1020, kFortress = 1030;

} // namespace

Op6::Op6() {
    kind = kOp6;
    angle = 0.0f;
    alpha = 255;
    scrollA = 0.0f;
    scaleX = scaleY = 1.0f;
    grey = 255;
    // 0.02 holds only until HandOverToNext starts the scene with nextSpeed 0.25 from the Op7 row
    // of kRows.
    SetSceneGlobals(0.02f, true);
}

void Op6::Script() {
    if (sceneFrame == 0) {
        FirstFrame();
    }
    if (sceneFrame == 100) {
        CreateTask<message>(kCaptionPriority, 300,
                            "BERGNAND DIMENSION PHASE RTANSITION SPATIOTEMPORAL WEAPON", kCaption, 512.0f,
                            550.0f, 1, 0.75f, 0.0f);
    }
    if (sceneFrame == 110) {
        CreateTask<message>(kCaptionPriority, 300, "BLACK MORE", kCaption, 512.0f, 578.0f, 1, 1.0f, 0.0f);
    }
    // 250 px by the end: the three copies cover the screen without a wrap.
    if (forwardSpeed != 0.0f) {
        scrollA += forwardSpeed;
    }
}

void Op6::FirstFrame() {
    AddBars();
    Efect4* pool = EffectPool();
    if (pool == nullptr) {
        return; // no pool, no figures: nothing is drawn for them either
    }
    // The draws come in the order scale, y, x. x runs 112 to 911, y runs 0 to 767, and scale s /
    // 200 + 0.2 runs 0.2 to 0.695.
    for (int32_t n = 0; n < 10; ++n) {
        const int32_t s = GameRand() % 100;
        const int32_t y = GameRand() % 768;
        const int32_t x = GameRand() % 800;
        pool->AddEntry(kDrifter, static_cast<float>(x + 112), static_cast<float>(y),
                       static_cast<float>(s) / 200.0f + 0.2f, 0.25f, 2);
    }
    pool->AddEntry(kFortress, 512.0f, 384.0f, 1.1f, 0.12f, 9);
}

void Op6::DrawScene(platform::Sprite* sprite) {
    const uint32_t g = static_cast<uint32_t>(grey & 255);
    const uint32_t colour = static_cast<uint32_t>(alpha & 255) << 24 | g << 16 | g << 8 | g;
    // The copies centre at x 0, 512 and 1024 plus scrollA. Each is 512 px wide with a 256 anchor,
    // so at scrollA 0 they span -256 to 1280.
    for (int32_t i = 0; i < 3; ++i) {
        screenX = 512.0f * static_cast<float>(i);
        screenY = 384.0f;
        DrawPicture(sprite, {.slot = 15,
                             .left = 0,
                             .top = 0,
                             .right = 512,
                             .bottom = 512,
                             .anchorX = 256.0f,
                             .anchorY = 256.0f,
                             .x = screenX + scrollA,
                             .y = screenY,
                             .scaleX = scaleX,
                             .scaleY = scaleY,
                             .rotation = angle,
                             .pivotX = 256.0f,
                             .pivotY = 256.0f,
                             .transformed = true,
                             .colour = colour});
    }
}
