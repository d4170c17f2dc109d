/*
 * Second opening scene. Each Script call moves the three pictures by multiples of forwardSpeed:
 * the main picture down by 1, the text up by 2 and the band left by 3, while grey slowly darkens
 * the main picture. Before the hand-over it sets a 2000 by 2000 world and creates the five demo
 * missiles of the battle that follows.
 */
#include "Op2.h"

#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/demo/Enemy.h"

namespace {
constexpr float kMissilePriority = 0.66f;
struct Spawn {
    float x, y;
};
// Five missiles, created in this order by BeforeHandOver.
constexpr Spawn kMissiles[] = {
    {100.0f, -180.0f}, {50.0f, -250.0f}, {220.0f, -30.0f}, {60.0f, 130.0f}, {80.0f, 100.0f}};
} // namespace

Op2::Op2() {
    kind = kOp2;
    screenX = 768.0f;
    screenY = 320.0f;
    angle = 0.0f;
    alpha = 255;
    scaleX = scaleY = 1.0f;
    textX = 512.0f;
    textY = 500.0f;
    bandX = 640.0f;
    bandY = 448.0f;
    grey = 255;
    SetSceneGlobals(0.5f, false);
}

void Op2::Script() {
    screenY += forwardSpeed;
    textY -= 2.0f * forwardSpeed;
    bandX -= 3.0f * forwardSpeed;
    // Grey falls by one every third frame from 255 and stops at 1. That is 254 steps, so it
    // reaches 1 at frame 762.
    if (sceneFrame > 0 && sceneFrame % 3 == 0 && grey > 1) {
        --grey;
    }
    if (sceneFrame == 0) {
        AddBars();
    }
}

void Op2::BeforeHandOver() {
    // The world size and view angle are set before the missiles are created.
    worldWidth = 2000.0f;
    worldHeight = 2000.0f;
    viewAngle = 0.0f;
    for (const Spawn& s : kMissiles) {
        CreateTask<Enemy>(kMissilePriority, Enemy::kMissile, s.x, s.y, 0.0f);
    }
}

void Op2::DrawScene(platform::Sprite* sprite) {
    // Grey tints all three colour channels equally, so the picture darkens toward black while
    // keeping its alpha; for example, grey 128 with alpha 255 gives 0xFF808080.
    const uint32_t g = static_cast<uint32_t>(grey & 255);
    // The band is drawn first, so it lies under the other two. It is scaled by 2 about its own
    // position and kept faint at alpha 0x60.
    DrawPicture(sprite, {.slot = 13,
                         .left = 0,
                         .top = 0,
                         .right = 512,
                         .bottom = 96,
                         .anchorX = 256.0f,
                         .anchorY = 64.0f,
                         .x = bandX,
                         .y = bandY,
                         .scaleX = 2.0f,
                         .scaleY = 2.0f,
                         .rotation = angle,
                         .pivotX = bandX,
                         .pivotY = bandY,
                         .transformed = true,
                         .colour = 0x60FFFFFFu});
    // The text picture is untransformed, drawn 64 to the left of textX at alpha 0xC0.
    DrawPicture(sprite, {.slot = 11,
                         .left = 0,
                         .top = 0,
                         .right = 512,
                         .bottom = 512,
                         .anchorX = 256.0f,
                         .anchorY = 256.0f,
                         .x = textX - 64.0f,
                         .y = textY,
                         .colour = 0xC0FFFFFFu});
    DrawPicture(sprite, {.slot = 6,
                         .left = 0,
                         .top = 0,
                         .right = 512,
                         .bottom = 512,
                         .anchorX = 256.0f,
                         .anchorY = 256.0f,
                         .x = screenX,
                         .y = screenY,
                         .scaleX = scaleX,
                         .scaleY = scaleY,
                         .rotation = angle,
                         .pivotX = screenX,
                         .pivotY = screenY,
                         .transformed = true,
                         .colour = static_cast<uint32_t>(alpha & 255) << 24 | g << 16 | g << 8 | g});
}

// Adds the four picture positions after the base fields.
void Op2::DigestFields(StateSink& s) const {
    OpeningScene::DigestFields(s);
    s.Add("textX", textX);
    s.Add("textY", textY);
    s.Add("bandX", bandX);
    s.Add("bandY", bandY);
}
