// The draw of a large enemy: an optional drop shadow, the blinking target marker, the sprite cell
// and the ring of state 43, all at the position the last update projected.
#include <algorithm>
#include <cmath>

#include "enemies/m/EnemyM.h"
#include "core/globals.h"
#include "effects/EntryPool.h"

namespace {

// Texture slots of the target marker and of the state-43 ring.
constexpr int32_t kMarkerSlot = 23, kRingSlot = 17;

// A draw at scale 0 would divide by zero in the placement: it is left out.
void Put(platform::Sprite* sprite, const EntryPool::SpriteDraw& d) {
    if (d.scaleX == 0.0f || d.scaleY == 0.0f) {
        return;
    }
    EntryPool::DrawSprite(sprite, d);
}

// The distance the draw position may lie outside the field before the object is culled. It depends
// on the global stageId and on kind; for example, stage 6 with a 128 by 352 cell allows 480. The
// 9999 and 99999 margins mean those kinds are in practice never culled.
float CullMargin(int32_t kind, float w, float h) {
    switch (stageId) {
    case 6:
    case 7:
    case 10:
        return std::max(w, h) + 128.0f;
    case 13:
        return std::max(w, h) + 192.0f;
    case 8:
        return kind == 100 ? 9999.0f : h;
    case 9:
        return 2.0f * h;
    default:
        return kind == 101 ? 99999.0f : kind == 102 ? 9999.0f : std::max(w, h);
    }
}

// The drop shadow's offset and scale for a shadow mode; false for a mode without one.
bool ShadowPlacement(float mode, float scaleX, float& ox, float& oy, float& s) {
    // Offsets follow the view angle, so the shadow always falls in the same screen direction.
    const float c = std::cos(viewAngle), n = std::sin(viewAngle);
    s = scaleX;
    if (mode == 1.0f) {
        // At scaleX 0.5 this gives an offset of 14 and a shadow scale of 0.3375; the smaller the
        // object, the closer and smaller its shadow.
        const float d = 64.0f - 100.0f * (1.0f - scaleX);
        ox = c * d;
        oy = n * d;
        s = 0.4f - 0.125f * (1.0f - scaleX);
    } else if (mode == 2.0f) {
        ox = c * 4.0f;
        oy = n * 8.0f;
    } else if (mode == 3.0f) {
        ox = c * 32.0f;
        oy = n * 32.0f;
    } else if (mode == 4.0f) {
        ox = c * 16.0f;
        oy = n * 16.0f;
    } else if (mode == 5.0f) {
        ox = c * 64.0f;
        oy = n * 64.0f;
    } else if (mode == 6.0f) {
        ox = c * 4.0f;
        oy = n * 4.0f;
    } else if (mode == 7.0f) {
        // Mode 7 turns the offset a further radian from the view angle.
        ox = std::cos(viewAngle + 1.0f) * 6.0f;
        oy = std::sin(viewAngle + 1.0f) * 6.0f;
    } else {
        // Modes are compared exactly, so any value other than 1 to 7 draws no shadow.
        return false;
    }
    return true;
}

} // namespace

void EnemyM::Draw(platform::Sprite* sprite) {
    // Bare objects and watchers are never drawn.
    if (bare != 0 || kind == kWatcher) {
        return;
    }
    const float w = srcRight - srcLeft, h = srcBottom - srcTop;
    const float m = CullMargin(kind, w, h);
    // The test is strict, so a position exactly on a margin is culled.
    if (!(fieldLeft - m < drawX && drawX < fieldRight + m && fieldTop - m < drawY &&
          drawY < fieldBottom + m)) {
        return;
    }
    DrawObject(sprite);
}

void EnemyM::DrawObject(platform::Sprite* sprite) const {
    EntryPool::SpriteDraw cell;
    cell.textureSlot = textureSlot;
    // The source rectangle is cut to whole pixels. The shadow copies it, so it shows the same
    // frame.
    cell.left = static_cast<float>(static_cast<int32_t>(srcLeft));
    cell.top = static_cast<float>(static_cast<int32_t>(srcTop));
    cell.right = static_cast<float>(static_cast<int32_t>(srcRight));
    cell.bottom = static_cast<float>(static_cast<int32_t>(srcBottom));
    // Kinds 101 and 102 turn about a fixed point; all others turn about the centre of their cell.
    if (kind == 101 || kind == 102) {
        cell.centerX = 32.0f;
        cell.centerY = 64.0f;
    } else {
        cell.centerX = (srcRight - srcLeft) * 0.5f;
        cell.centerY = (srcBottom - srcTop) * 0.5f;
    }
    const bool red = state == 3 || state == 18;
    // States 3 and 18 replace the whole colour with opaque red, alpha included.
    const uint32_t colour = red ? 0xFFFF0000u : EntryPool::Argb(alpha, colorR, colorG, colorB);
    const float turn = angle + viewAngle;

    float ox = 0.0f, oy = 0.0f, s = 0.0f;
    // 0 and 99 mean no shadow. The shadow is black at a third of alpha, so 255 gives 85.
    if (shadowMode != 0.0f && shadowMode != 99.0f && ShadowPlacement(shadowMode, scaleX, ox, oy, s)) {
        EntryPool::SpriteDraw shadow = cell;
        shadow.x = drawX + ox;
        shadow.y = drawY + oy;
        shadow.scaleX = shadow.scaleY = s;
        shadow.rotation = turn;
        shadow.color = EntryPool::Argb(alpha / 3, 0, 0, 0);
        Put(sprite, shadow);
    }

    if (targetMark == 1) {
        const bool ship = kind == 0;
        const float dx = ship ? 34.0f : 28.0f, dy = ship ? 180.0f : 40.0f;
        // The marker's alpha alternates every frame, and its source cell steps through six
        // 32-pixel frames.
        const int32_t markAlpha = sceneFrame % 2 != 0 ? 0x80 : 0x40;
        EntryPool::SpriteDraw mark;
        mark.textureSlot = kMarkerSlot;
        mark.left = static_cast<float>((sceneFrame % 6) * 32);
        mark.right = mark.left + 32.0f;
        mark.top = 480.0f;
        mark.bottom = 512.0f;
        mark.centerX = mark.centerY = 16.0f;
        mark.x = drawX;
        mark.y = drawY;
        mark.scaleX = scaleX;
        mark.scaleY = scaleY;
        mark.rotation = turn;
        mark.color =
            ship ? EntryPool::Argb(markAlpha, 255, 128, 128) : EntryPool::Argb(markAlpha, 255, 255, 255);
        for (const float side : {-1.0f, 1.0f}) {
            // The two markers are mirrored about the centre: a ship at scale 1 puts them at ±34
            // across and 180 down.
            mark.offsetX = side * dx * scaleX;
            mark.offsetY = dy * scaleY;
            Put(sprite, mark);
        }
    }

    cell.x = drawX;
    cell.y = drawY;
    cell.scaleX = scaleX;
    cell.scaleY = scaleY;
    cell.rotation = turn;
    cell.color = colour;
    Put(sprite, cell);

    if (state == 43) {
        EntryPool::SpriteDraw ring;
        ring.textureSlot = kRingSlot;
        ring.left = 0.0f;
        ring.top = 128.0f;
        ring.right = 64.0f;
        ring.bottom = 192.0f;
        ring.centerX = ring.centerY = 32.0f;
        ring.x = drawX;
        ring.y = drawY;
        ring.rotation = scaleX + 0.57f;
        int32_t a = 0;
        // Below scale 1 the ring grows and fades as scale shrinks: scaleX 0.5 gives alpha 130 and
        // ring scale 5. From scale 1 up it follows scale: 1.5 gives alpha 86 and ring scale 3.
        if (scaleX < 1.0f) {
            a = static_cast<int32_t>(255.0f - 250.0f * scaleX);
            ring.scaleX = 1.0f + 8.0f * (1.0f - scaleX);
            ring.scaleY = 1.0f + 8.0f * (1.0f - scaleY);
        } else {
            a = static_cast<int32_t>(100.0f * scaleX - 64.0f);
            ring.scaleX = scaleX + 1.5f;
            ring.scaleY = scaleY + 1.5f;
        }
        ring.color = EntryPool::Argb(a, 255, 255, 255);
        Put(sprite, ring);
    }
}
