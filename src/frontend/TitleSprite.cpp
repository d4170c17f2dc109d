/*
 * Implements the placement helpers that the menu screens share. Each helper first sets a transform
 * on the sprite, then hands off to Finish, which draws the rectangle from the slot's texture and
 * counts it. PutAt and PutAtTurned place the rectangle's top-left corner and pass a depth.
 * PutScaled and PutTurned place its middle instead, and divide the point by the scale. The colour
 * helpers pack an opacity into a white or red colour word.
 */
#include "TitleSprite.h"

#include "core/globals.h"
#include "platform/Graphics.h"

namespace title_sprite {

namespace {

using platform::Vec2;
using platform::Vec3;

// Only transformed draws reset to identity afterwards; PutAt already sets identity before it
// draws.
void Finish(platform::Sprite* sprite, int slot, const platform::RectI& src, const Vec3& centre,
            const Vec3& at, uint32_t colour, bool transformed) {
    sprite->Draw(textureSlots[slot], &src, &centre, &at, colour);
    drawCount += 1;
    if (transformed) {
        sprite->SetTransform(platform::Matrix2D::Identity());
    }
}

// Half the rectangle's width and height, used as the draw centre: {0, 0, 512, 128} gives (256, 64,
// 0).
Vec3 MiddleOf(const platform::RectI& src) {
    return Vec3{static_cast<float>(src.right - src.left) * 0.5f,
                static_cast<float>(src.bottom - src.top) * 0.5f, 0.0f};
}

} // namespace

void PutAt(platform::Sprite* sprite, int slot, platform::RectI src, float x, float y, uint32_t colour,
           float depth) {
    sprite->SetTransform(platform::Matrix2D::Identity());
    Finish(sprite, slot, src, Vec3{}, Vec3{x, y, depth}, colour, false);
}

void PutScaled(platform::Sprite* sprite, int slot, platform::RectI src, float x, float y, float sx, float sy,
               uint32_t colour) {
    // The transform scales about the screen origin, so the sprite goes to the point divided by the
    // scale and its centre lands where it should.
    const Vec2 scaling{sx, sy};
    sprite->SetTransform(platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, nullptr, 0.0f, nullptr));
    // The scaling also scales the position, so x = 640 with sx = 20 is passed as 32 and ends up
    // back at 640.
    Finish(sprite, slot, src, MiddleOf(src), Vec3{x / sx, y / sy, 0.0f}, colour, true);
}

void PutTurned(platform::Sprite* sprite, int slot, platform::RectI src, float x, float y, float sx, float sy,
               float pivotX, float pivotY, float rotation, uint32_t colour) {
    const Vec2 scaling{sx, sy};
    const Vec2 pivot{pivotX, pivotY};
    sprite->SetTransform(
        platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, &pivot, rotation, nullptr));
    Finish(sprite, slot, src, MiddleOf(src), Vec3{x / sx, y / sy, 0.0f}, colour, true);
}

void PutAtTurned(platform::Sprite* sprite, int slot, platform::RectI src, float x, float y, float pivotX,
                 float pivotY, float rotation, uint32_t colour, float depth) {
    const Vec2 pivot{pivotX, pivotY};
    sprite->SetTransform(platform::MatrixTransformation2D(nullptr, 0.0f, nullptr, &pivot, rotation, nullptr));
    // With a zero centre, the rotation pivots only about (pivotX, pivotY).
    Finish(sprite, slot, src, Vec3{}, Vec3{x, y, depth}, colour, true);
}

// The low byte of alpha becomes the top byte: White(128) is 0x80FFFFFF, and 300 wraps to 44.
uint32_t White(int32_t alpha) {
    return static_cast<uint32_t>(alpha & 0xFF) << 24 | 0xFFFFFFu;
}

// Same opacity rule as White, but with the colour bits set to pure red.
uint32_t Red(int32_t alpha) {
    return static_cast<uint32_t>(alpha & 0xFF) << 24 | 0xFF0000u;
}

} // namespace title_sprite
