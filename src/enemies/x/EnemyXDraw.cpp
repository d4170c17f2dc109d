// The pool's draw: one pass in index order (every part is on layer 0), parts far outside the field
// culled, each with its drop shadow when it has one, red while it flashes.
#include <cmath>

#include "enemies/x/EnemyX.h"
#include "enemies/pool/EntryDraw.h"
#include "core/globals.h"
#include "platform/Geometry.h"
#include "platform/Graphics.h"

namespace {

// Flash tint: DrawEntry uses it instead of the alpha-scaled white while the entry's state is 3 or
// 18; DestroyEntry sets state 3 on a surviving hit.
constexpr uint32_t kRed = 0xFFFF0000u;

} // namespace

void EnemyX::Draw(platform::Sprite* sprite) {
    // With no slots in use there is nothing to visit, so the layer pass is skipped entirely.
    if (counter <= 0) {
        return;
    }
    EntryCore::DrawLayers(kPolicy, counter, e, [&](int32_t i) {
        if (!Live(i)) {
            return;
        }
        DrawEntry(sprite, i);
        // The transform goes back to identity after every entry, so the next entry, or whatever
        // draws after the pool, does not inherit this part's scale, rotation or position.
        if (sprite != nullptr) {
            sprite->SetTransform(platform::Matrix2D::Identity());
        }
    });
}

void EnemyX::DrawEntry(platform::Sprite* sprite, int32_t i) const {
    const float x = e.boxX[i];
    const float y = e.boxY[i];
    if (!EntryCore::InField(x, y, 64.0f)) {
        return;
    }
    const int32_t left = static_cast<int32_t>(e.srcLeft[i]);
    const int32_t top = static_cast<int32_t>(e.srcTop[i]);
    const int32_t right = static_cast<int32_t>(e.srcRight[i]);
    const int32_t bottom = static_cast<int32_t>(e.srcBottom[i]);
    // The pivot is the middle of the source rectangle: a source running 0..64 wide and 16..48 high
    // gives cx 32 and cy 16.
    const float cx = (e.srcRight[i] - e.srcLeft[i]) / 2.0f;
    const float cy = (e.srcBottom[i] - e.srcTop[i]) / 2.0f;
    const uint32_t colour = (e.state[i] == 3 || e.state[i] == 18) ? kRed : EntryDraw::White(e.alpha[i]);
    const float rotation = e.angle[i] + viewAngle;
    const int32_t shadow = e.shadowMode[i];
    // Modes 0 and -1 draw no shadow. Mode 2 derives the shadow's offset and size from the part's
    // lift. Any other mode draws the shadow at the part's own position with scale 1.
    if (shadow != 0 && shadow != -1) {
        float d = 0.0f;
        float s = 1.0f;
        if (shadow == 2) {
            const float lift = e.shadowHeight[i] - e.scaleX[i];
            // With shadowHeight 1.0 and scaleX 1.0, lift is 0, so the shadow falls 64 px along the
            // view at scale 0.4. With lift 0.5 it falls 14 px at scale 0.3375. With lift 3.2 the
            // scale reaches 0 and the shadow is skipped.
            d = 64.0f - 100.0f * lift;
            s = 0.4f - 0.125f * lift;
        }
        // The position below is divided by s, so a zero scale must not reach the blit.
        if (s != 0.0f) {
            const float sx = x + std::cos(viewAngle) * d;
            const float sy = y + std::sin(viewAngle) * d;
            EntryDraw::SetTransform(sprite, s, s, sx, sy, rotation);
            // The blit takes its position in unscaled units, because the transform applies the
            // scale again. The shadow is black at a third of the part's alpha.
            EntryDraw::Blit(sprite, e.textureSlot[i], left, top, right, bottom, cx, cy, sx / s, sy / s,
                            EntryDraw::Argb(e.alpha[i] / 3, 0, 0, 0));
        }
    }
    const float scaleX = e.scaleX[i];
    const float scaleY = e.scaleY[i];
    // Either scale at zero would divide by zero in the position below, and the part would not be
    // visible anyway.
    if (scaleX == 0.0f || scaleY == 0.0f) {
        return;
    }
    EntryDraw::SetTransform(sprite, scaleX, scaleY, x, y, rotation);
    EntryDraw::Blit(sprite, e.textureSlot[i], left, top, right, bottom, cx, cy, x / scaleX, y / scaleY,
                    colour);
}
