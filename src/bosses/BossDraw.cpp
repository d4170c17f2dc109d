// The one draw of every boss object: an optional drop shadow, the sprite tinted by its state, and
// the entry glow.
#include <cmath>
#include <utility>

#include "Boss.h"
#include "core/globals.h"
#include "effects/EntryPool.h"

namespace {

// Draws every boss object in up to three passes. The drop shadow goes first, offset along
// viewAngle and given a fraction of the alpha, when DropShadowOf allows one. Then comes the sprite
// in the colour DrawColour picks from the traits and state, and last, only in kEntryGlow, a glow
// cell whose size, alpha and turn follow scaleX. Colours are packed with alpha in the top byte and
// red, green and blue below it.
constexpr int32_t kGlowSlot = 17;
constexpr uint32_t kOpaqueRed = 0xFFFF0000u;

// Only the low eight bits of the alpha are kept. For example, 256 gives 0, and −10 gives 246.
uint32_t AlphaByte(int32_t a) {
    return (static_cast<uint32_t>(a) & 0xFFu) << 24;
}

int32_t Clamp255(int32_t g) {
    return g < 0 ? 0 : g > 255 ? 255 : g;
}

} // namespace

uint32_t Boss::DrawColour() const {
    using C = BossTraits::Colour;
    const C rule = Traits().colour;
    // Immunity is checked first, so an immune boss of this rule is drawn grey even while dying or
    // flashing.
    if (rule == C::GreyWhenImmune && maxHp == kImmune) {
        return AlphaByte(alpha) | 0xC0C0C0u;
    }
    if (state == kDying && rule == C::RedWithAlphaWhenDying) {
        return AlphaByte(alpha) | 0xFF0000u;
    }
    // Hit flashes, and dying for the other rules, use full red and ignore alpha.
    if (state == kHitFlash || state == kDying) {
        return kOpaqueRed;
    }
    // Otherwise tint sets all three channels to the same grey level.
    const uint32_t grey = static_cast<uint32_t>(tint) & 0xFFu;
    return AlphaByte(alpha) | grey << 16 | grey << 8 | grey;
}

float Boss::GlowTurn() {
    return (Traits().glowDoubleTurn ? 2.0f * scaleX : scaleX) + 0.57f;
}

void Boss::Draw(platform::Sprite* sprite) {
    if (IsBare()) {
        return;
    }
    const float rotation = angle + viewAngle;
    float distance = 0.0f;
    int32_t divisor = 3;
    // DropShadowOf decides whether a shadow is drawn and fills in its distance and alpha divisor.
    // When nothing is filled in, divisor stays at 3.
    if (DropShadowOf(Class(), kind, shadowMode, distance, divisor)) {
        DrawCell(sprite, drawX + std::cos(viewAngle) * distance, drawY + std::sin(viewAngle) * distance,
                 rotation, AlphaByte(alpha / divisor));
    }
    DrawCell(sprite, drawX, drawY, rotation, DrawColour());
    if (state == kEntryGlow) {
        DrawGlow(sprite);
    }
}

void Boss::DrawCell(platform::Sprite* sprite, float x, float y, float rotation, uint32_t colour) const {
    int32_t left = static_cast<int32_t>(srcLeft), right = static_cast<int32_t>(srcRight);
    int32_t top = static_cast<int32_t>(srcTop), bottom = static_cast<int32_t>(srcBottom);
    // A cell stored with its edges swapped shows the same picture as the proper one.
    if (right < left) {
        std::swap(left, right);
    }
    if (bottom < top) {
        std::swap(top, bottom);
    }
    EntryPool::SpriteDraw d;
    d.textureSlot = textureSlot;
    d.left = static_cast<float>(left);
    d.top = static_cast<float>(top);
    d.right = static_cast<float>(right);
    d.bottom = static_cast<float>(bottom);
    // The centre is worked out from the cell's width and height after the swaps, so both are never
    // negative.
    SpriteCentre(static_cast<float>(right - left), static_cast<float>(bottom - top), d.centerX, d.centerY);
    d.x = x;
    d.y = y;
    d.scaleX = scaleX;
    d.scaleY = scaleY;
    d.rotation = rotation;
    d.color = colour;
    EntryPool::DrawSprite(sprite, d);
}

void Boss::DrawGlow(platform::Sprite* sprite) {
    using G = BossTraits::Glow;
    const G rule = Traits().glow;
    // Glow rules other than Threshold15 and Threshold08 switch over at scale 1.0.
    const float threshold = rule == G::Threshold15 ? 1.5f : rule == G::Threshold08 ? 0.8f : 1.0f;
    float g = 0.0f;
    float gx = 0.0f, gy = 0.0f;
    bool clamped = true;
    // Below the threshold the glow starts opaque and fades as the object grows. With the standard
    // rule, scale 0.5 gives alpha 127 and a glow 5 times the object's size.
    if (scaleX < threshold) {
        g = rule == G::Threshold15   ? 255.0f - 170.0f * scaleX
            : rule == G::Threshold08 ? 255.0f - 318.0f * scaleX
                                     : 255.0f - 255.0f * scaleX;
        if (rule == G::Boss3) {
            gx = scaleX + 1.0f;
            gy = scaleY + 1.0f;
        } else {
            gx = (1.0f - scaleX) * 8.0f + 1.0f;
            gy = (1.0f - scaleY) * 8.0f + 1.0f;
        }
    } else {
        // Above the threshold the glow is a little larger than the object and becomes brighter as
        // it grows. The standard rule at scale 1.5 gives alpha 127.
        const float grow = rule == G::Standard125 ? 1.25f : 1.5f;
        gx = scaleX + grow;
        gy = scaleY + grow;
        switch (rule) {
        case G::Boss3:
            g = 100.0f * scaleX - 64.0f;
            clamped = false; // only its low eight bits reach the alpha byte
            break;
        case G::Threshold15:
            g = 100.0f * scaleX - 150.0f;
            break;
        case G::Threshold08:
            g = 318.0f * scaleX - 255.0f;
            break;
        default:
            g = 255.0f * scaleX - 255.0f;
            break;
        }
    }
    const int32_t whole = static_cast<int32_t>(g);
    // Boss3 isn't clamped, so its alpha wraps. For example, scale 4 gives 336, which reaches the
    // alpha byte as 80.
    const int32_t a = clamped ? Clamp255(whole) : whole;
    EntryPool::SpriteDraw d;
    d.textureSlot = kGlowSlot;
    d.left = 0.0f;
    d.top = 128.0f;
    d.right = 64.0f;
    d.bottom = 192.0f;
    d.centerX = 32.0f;
    d.centerY = 32.0f;
    d.x = drawX;
    d.y = drawY;
    d.scaleX = gx;
    d.scaleY = gy;
    d.rotation = GlowTurn();
    d.color = AlphaByte(a) | 0xFFFFFFu;
    EntryPool::DrawSprite(sprite, d);
}
