#pragma once
// The draw of the EnemyL and EnemyZ pools, one for both: layer by layer, entries far outside the field
// culled (the pool gives the margin for a sprite of a given size), each with its ground shadow, jet
// flame, lock marker and arrival ring when they apply.
#include <cmath>
#include <cstdint>

#include "enemies/pool/EnemyEntryTable.h"
#include "enemies/pool/EntryDraw.h"
#include "enemies/pool/EntryPoolCore.h"
#include "core/globals.h"
#include "platform/Geometry.h"
#include "platform/Graphics.h"

namespace EnemyEntryDraw {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kShadowColour = 0x60000000u; // black, alpha 96
constexpr int32_t kMarkerKind = 1;              // turns with the screen, not with the view

// The ground shadow: the entry's own cell in black, pushed along the view direction by a distance and
// shrunk by a scale that depend on its shadow mode and how high it still is.
template <int N> void DrawShadow(platform::Sprite* sprite, const EnemyEntryTable<N>& e, int32_t i) {
    const float lift = e.targetScale[i] - e.scaleX[i];
    float d = 0.0f;
    float sx = e.scaleX[i];
    float sy = e.scaleY[i];
    switch (e.shadowMode[i]) {
    case 1:
        d = 8.0f;
        sy = sx;
        break;
    case 2:
        d = 64.0f - 100.0f * lift;
        sx = sy = 0.4f - 0.125f * lift;
        break;
    case 3:
        d = 4.0f;
        sy = sx;
        break;
    case 4:
        d = 32.0f;
        sy = sx;
        break;
    case 5:
        d = 8.0f - 50.0f * lift;
        sx = sy = 0.7f + 0.25f * lift;
        break;
    case 98:
        d = 32.0f;
        break;
    case 99:
        d = 8.0f;
        break;
    default:
        break;
    }
    if (sx == 0.0f || sy == 0.0f) {
        return;
    }
    const float ox = std::cos(viewAngle) * d;
    const float oy = std::sin(viewAngle) * d;
    const float w = e.srcRight[i] - e.srcLeft[i];
    const float h = e.srcBottom[i] - e.srcTop[i];
    EntryDraw::SetTransform(sprite, sx, sy, e.spriteX[i] + ox, e.spriteY[i] + oy, e.angle[i] + viewAngle);
    EntryDraw::Blit(sprite, e.textureSlot[i], static_cast<int32_t>(e.srcLeft[i]),
                    static_cast<int32_t>(e.srcTop[i]), static_cast<int32_t>(e.srcRight[i]),
                    static_cast<int32_t>(e.srcBottom[i]), w / 2.0f, h / 2.0f, (e.boxX[i] + ox) / sx,
                    (e.boxY[i] + oy) / sy, kShadowColour);
}

// One entry, unless it lies `margin` or more outside the field.
template <int N>
void DrawEntry(platform::Sprite* sprite, const EnemyEntryTable<N>& e, int32_t i, float margin) {
    using EntryDraw::Blit;
    using EntryDraw::White;
    if (!EntryCore::InField(e.spriteX[i], e.spriteY[i], margin)) {
        return;
    }
    const float w = e.srcRight[i] - e.srcLeft[i];
    const float h = e.srcBottom[i] - e.srcTop[i];
    const uint32_t colour = (e.state[i] == 3 || e.state[i] == 18)
                                ? kRed
                                : EntryDraw::Argb(e.alpha[i], e.colorR[i], e.colorG[i], e.colorB[i]);
    if (e.shadowMode[i] != 0 && e.shadowMode[i] != -1) {
        DrawShadow(sprite, e, i);
    }
    const int32_t left = static_cast<int32_t>(e.srcLeft[i]);
    const int32_t top = static_cast<int32_t>(e.srcTop[i]);
    const int32_t right = static_cast<int32_t>(e.srcRight[i]);
    const int32_t bottom = static_cast<int32_t>(e.srcBottom[i]);
    const float sx = e.scaleX[i];
    const float sy = e.scaleY[i];
    const float rotation = e.kind[i] == kMarkerKind ? e.angle[i] : e.angle[i] + viewAngle;
    if (sx != 0.0f && sy != 0.0f) {
        EntryDraw::SetTransform(sprite, sx, sy, e.spriteX[i], e.spriteY[i], rotation);
        if (e.flameMode[i] == 14) {
            const int32_t fl = 32 * (sceneFrame % 3);
            const int32_t flameAlpha = (sceneFrame % 2 != 0) ? e.alpha[i] >> 1 : e.alpha[i] >> 2;
            Blit(sprite, 2, fl, 480, fl + 32, 512, 16.0f, 16.0f, e.spriteX[i] / sx, e.spriteY[i] / sy - 28.0f,
                 White(flameAlpha));
        }
        Blit(sprite, e.textureSlot[i], left, top, right, bottom, w / 2.0f, h / 2.0f, e.spriteX[i] / sx,
             e.spriteY[i] / sy, colour);
        if (e.lockCount[i] == -1 && e.state[i] != 63 && e.kind[i] > 50) {
            Blit(sprite, 0, 448, 64, 480, 96, 16.0f, 16.0f, e.boxX[i] / sx, e.boxY[i] / sy,
                 White(e.lockBlink[i] == 0 ? 128 : 255));
        }
    }
    // The arrival ring shrinks to nothing at scale 1.25; there it is not drawn.
    const float rx = 1.25f - sx;
    const float ry = 1.25f - sy;
    if (e.subState[i] == 43 && rx != 0.0f && ry != 0.0f) {
        EntryDraw::SetTransform(sprite, rx, ry, e.spriteX[i], e.spriteY[i], 8.0f * sx);
        Blit(sprite, 17, 128, 192, 192, 256, 32.0f, 32.0f, e.spriteX[i] / rx, e.spriteY[i] / ry,
             White(e.ringAlpha[i]));
    }
}

// Every used entry, layer by layer; `margin(m)` is the culling margin of a sprite whose larger side
// is m pixels.
template <int N, class Margin>
void DrawPool(platform::Sprite* sprite, const EntryCore::Policy& policy, int32_t usedCount,
              const EnemyEntryTable<N>& e, Margin margin) {
    if (usedCount <= 0) {
        return;
    }
    EntryCore::DrawLayers(policy, usedCount, e, [&](int32_t i) {
        if (e.kind[i] == kFreeEntryKind) {
            return;
        }
        const float w = e.srcRight[i] - e.srcLeft[i];
        const float h = e.srcBottom[i] - e.srcTop[i];
        DrawEntry(sprite, e, i, margin(w > h ? w : h));
        if (sprite != nullptr) {
            sprite->SetTransform(platform::Matrix2D::Identity());
        }
    });
}

} // namespace EnemyEntryDraw
