#pragma once
// The sprite calls the enemy pools draw their entries with: a colour word, a scale-and-turn
// transform, and one counted sprite draw.
#include <cstdint>

#include "core/globals.h"
#include "effects/EntryPool.h"
#include "platform/Geometry.h"
#include "platform/Graphics.h"

namespace EntryDraw {

using EntryPool::Argb;

inline uint32_t White(int32_t alpha) {
    return Argb(alpha, 255, 255, 255);
}

// Scale about the origin, turn about (cx, cy): a sprite drawn at (cx / sx, cy / sy) lands centred on
// (cx, cy).
inline void SetTransform(platform::Sprite* sprite, float sx, float sy, float cx, float cy, float rotation) {
    if (sprite == nullptr) {
        return;
    }
    const platform::Vec2 scaling{sx, sy};
    const platform::Vec2 centre{cx, cy};
    sprite->SetTransform(
        platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, &centre, rotation, nullptr));
}

// One sprite draw, counted whether or not a sprite is there to take it.
inline void Blit(platform::Sprite* sprite, int32_t slot, int32_t left, int32_t top, int32_t right,
                 int32_t bottom, float cx, float cy, float x, float y, uint32_t colour) {
    drawCount += 1;
    if (sprite == nullptr) {
        return;
    }
    const platform::RectI src{left, top, right, bottom};
    const platform::Vec3 centre{cx, cy, 0.0f};
    const platform::Vec3 position{x, y, 0.0f};
    const bool slotOk = slot >= 0 && slot < kTextureSlotCount;
    sprite->Draw(slotOk ? textureSlots[slot] : nullptr, &src, &centre, &position, colour);
}

} // namespace EntryDraw
