// The pool's draw: layer by layer, entries far outside the field culled, each with its shadow, the
// blinking jet cell under it, its second layer (kinds 200 and 208) and the spawn sign while it
// appears.
#include <cmath>

#include "enemies/h/EnemyH.h"
#include "enemies/pool/EntryDraw.h"
#include "core/globals.h"
#include "platform/Geometry.h"
#include "platform/Graphics.h"

namespace {

using EntryDraw::Argb;
using EntryDraw::Blit;
using EntryDraw::SetTransform;
using EntryDraw::White;

// Full-alpha red that replaces the entry's own tint while its state is 3, 18 or 45; DestroyEntry
// sets state 3 when a hit leaves hit points, which gives the hit flash.
constexpr uint32_t kRed = 0xFFFF0000u;

} // namespace

void EnemyH::Draw(platform::Sprite* sprite) {
    // An empty pool draws nothing; DrawLayers walks `counter` slots layer by layer and calls back
    // only for live entries.
    if (counter <= 0) {
        return;
    }
    EntryCore::DrawLayers(kPolicy, counter, e, [&](int32_t i) {
        if (!Live(i)) {
            return;
        }
        DrawEntry(sprite, i);
        // Reset after every entry so the scale and rotation set by DrawEntry do not carry over to
        // the next entry's blits.
        if (sprite != nullptr) {
            sprite->SetTransform(platform::Matrix2D::Identity());
        }
    });
}

void EnemyH::DrawEntry(platform::Sprite* sprite, int32_t i) const {
    const int32_t k = e.kind[i];
    // These four kinds keep being drawn up to 192 px outside the field; every other kind is culled
    // beyond 64 px.
    const float margin = (k == 1550 || k == 2130 || k == 2131 || k == 2133) ? 192.0f : 64.0f;
    if (!EntryCore::InField(e.spriteX[i], e.spriteY[i], margin)) {
        return;
    }
    const int32_t left = static_cast<int32_t>(e.srcLeft[i]);
    const int32_t top = static_cast<int32_t>(e.srcTop[i]);
    const int32_t right = static_cast<int32_t>(e.srcRight[i]);
    const int32_t bottom = static_cast<int32_t>(e.srcBottom[i]);
    // The pivot is half the source cell, e.g. a cell from 0 to 64 wide gives cx 32.
    const float cx = (e.srcRight[i] - e.srcLeft[i]) * 0.5f;
    const float cy = (e.srcBottom[i] - e.srcTop[i]) * 0.5f;
    const int32_t st = e.state[i];
    const uint32_t colour =
        (st == 3 || st == 18 || st == 45) ? kRed : Argb(e.alpha[i], e.colorR[i], e.colorG[i], e.colorB[i]);
    // The shadow goes down first so the body covers it; shadow styles outside 1 to 14 draw none.
    if (e.shadowMode[i] >= 1 && e.shadowMode[i] <= 14) {
        DrawShadow(sprite, i);
    }
    const float sx = e.scaleX[i];
    const float sy = e.scaleY[i];
    const float x = e.spriteX[i];
    const float y = e.spriteY[i];
    // Blit positions are divided by the scale because SetTransform scales them too; a zero scale
    // would divide by zero, so the body and its extras are skipped.
    if (sx != 0.0f && sy != 0.0f) {
        SetTransform(sprite, sx, sy, x, y, e.angle[i] + viewAngle);
        if (e.flameMode[i] == 14) {
            // The jet cycles through three 32 px cells on row 480-512, one per scene frame, e.g.
            // frame 4 uses x 32-64 at alpha 64; it sits 28 px above the body before scaling.
            const int32_t fl = 32 * (sceneFrame % 3);
            Blit(sprite, 2, fl, 480, fl + 32, 512, 16.0f, 16.0f, x / sx, y / sy - 28.0f,
                 White(sceneFrame % 2 != 0 ? 128 : 64));
        }
        Blit(sprite, e.textureSlot[i], left, top, right, bottom, cx, cy, x / sx, y / sy, colour);
        // Kinds 200 and 208 get a second cell over the body, faded by auxCounter.
        if (k == 200 || k == 208) {
            Blit(sprite, e.textureSlot[i], 256, 480, 288, 512, cx, cy, x / sx, y / sy,
                 White(e.auxCounter[i]));
        }
    }
    // The spawn sign's ring grows out of the entry's own scale: with sx 0.75 it is 0.5 on hit
    // layer 75, spinning with sx * 8, and 0.25 otherwise.
    if (e.subState[i] == 43) {
        const bool low = e.hitLayer[i] == 75;
        const float rx = low ? 1.25f - sx : sx - 0.5f;
        const float ry = low ? 1.25f - sy : sy - 0.5f;
        if (rx != 0.0f && ry != 0.0f) {
            SetTransform(sprite, rx, ry, x, y, low ? sx * 8.0f : sx);
            Blit(sprite, 17, 0, 128, 64, 192, 32.0f, 32.0f, x / rx, y / ry, White(e.ringAlpha[i]));
        }
    }
}

// The shadow: the entry's own cell in black, pushed along the view's x axis by a distance and
// shrunk by a scale that depend on the style and on how high the entry still is.
void EnemyH::DrawShadow(platform::Sprite* sprite, int32_t i) const {
    // q is how far the entry's scale still is from its target; e.g. style 2 with target 1.0 and
    // scale 0.8 gives q 0.2, a 44 px push and a shadow scale of 0.375.
    const float q = e.targetScale[i] - e.scaleX[i];
    const float sx = e.scaleX[i];
    const float base = e.targetScale[i];
    float by = 0.0f;
    float s = sx;
    switch (e.shadowMode[i]) {
    case 1:
        by = 16.0f;
        s = sx - 0.35f;
        break;
    case 2:
        by = 64.0f - 100.0f * q;
        s = 0.4f - 0.125f * q;
        break;
    case 3:
        by = 64.0f - 100.0f * q;
        s = (base - 0.6f) - 0.125f * q;
        break;
    case 4:
        by = 2.0f;
        break;
    case 5:
        by = 4.0f;
        break;
    case 6:
        by = 64.0f;
        break;
    case 7:
        by = 16.0f - 100.0f * q;
        s = (base - 0.4f) + q;
        break;
    case 8:
        by = 32.0f - 100.0f * q;
        s = q + (base - 1.0f);
        break;
    case 9:
        by = -20.0f * q;
        s = base + 0.2f;
        break;
    case 10:
        by = 16.0f;
        break;
    case 11:
        by = 8.0f;
        break;
    case 12:
        by = 96.0f - 100.0f * q;
        s = 0.4f - 0.125f * q;
        break;
    case 13:
        by = 24.0f - 100.0f * q;
        s = 0.85f - q;
        break;
    default: // 14
        by = 32.0f * sx - 24.0f;
        s = sx - sx / 10.0f;
        break;
    }
    // Style 14 goes negative below scale 0.75, e.g. sx 0.5 gives by -8; the x push is then held at
    // 1 while y keeps -8.
    const float bx = (e.shadowMode[i] == 14 && by < 0.0f) ? 1.0f : by;
    // A zero shadow scale would divide the position by zero below.
    if (s == 0.0f) {
        return;
    }
    const float x = e.spriteX[i] + std::cos(viewAngle) * bx;
    const float y = e.spriteY[i] + std::sin(viewAngle) * by;
    const float cx = (e.srcRight[i] - e.srcLeft[i]) * 0.5f;
    const float cy = (e.srcBottom[i] - e.srcTop[i]) * 0.5f;
    SetTransform(sprite, s, s, x, y, e.angle[i] + viewAngle);
    Blit(sprite, e.textureSlot[i], static_cast<int32_t>(e.srcLeft[i]), static_cast<int32_t>(e.srcTop[i]),
         static_cast<int32_t>(e.srcRight[i]), static_cast<int32_t>(e.srcBottom[i]), cx, cy, x / s, y / s,
         Argb(e.alpha[i] / 3, 0, 0, 0));
}
