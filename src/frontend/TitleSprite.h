#pragma once
// The sprite placement the menu screens share: a source rectangle of a texture slot drawn with its
// top-left corner at a screen point, or scaled and rotated with a given point of it on a screen
// point. Every sprite adds 1 to drawCount; a transformed one resets the transform afterwards.
#include <cstdint>

#include "platform/Geometry.h"

namespace platform {
class Sprite;
}

namespace title_sprite {

// Top-left corner of `src` at (x, y), identity transform; `depth` is the sprite's z.
void PutAt(platform::Sprite* sprite, int slot, platform::RectI src, float x, float y, uint32_t colour,
           float depth = 0.0f);

// The centre of `src` lands on (x, y), scaled by (sx, sy) about that point.
void PutScaled(platform::Sprite* sprite, int slot, platform::RectI src, float x, float y, float sx, float sy,
               uint32_t colour);

// Like PutScaled, then the picture is rotated by `rotation` about (pivotX, pivotY).
void PutTurned(platform::Sprite* sprite, int slot, platform::RectI src, float x, float y, float sx, float sy,
               float pivotX, float pivotY, float rotation, uint32_t colour);

// Top-left corner at (x, y) and rotated about (pivotX, pivotY), unscaled.
void PutAtTurned(platform::Sprite* sprite, int slot, platform::RectI src, float x, float y, float pivotX,
                 float pivotY, float rotation, uint32_t colour, float depth = 0.0f);

// White at the given opacity, and red at it.
uint32_t White(int32_t alpha);
uint32_t Red(int32_t alpha);

} // namespace title_sprite
