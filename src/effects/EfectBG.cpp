/*
 * Draws one 512x512 background layer per task, picked by kind. Kinds 997 to 999 start from a fixed
 * anchor, and on each update they are placed against the camera by their own factor. Kind 997 also
 * pulses its brightness between 96 and 255. Kinds 3 and 9 stay at the view anchor and dim once the
 * game phase is 11, and kind 13 gets the same picture but no update. Draw turns the layer with the
 * view and puts drawCount back afterwards.
 */
#include "EfectBG.h"

#include "core/StateSink.h"

#include <cmath>

#include "EntryPool.h"
#include "core/globals.h"

namespace {

constexpr float kAnchorX = 2560.0f;
constexpr float kAnchorY = 3040.0f;
constexpr int32_t kTargetsDonePhase = 11;

} // namespace

EfectBG::EfectBG(int32_t layerKind) {
    kind = layerKind;
    groupId = TaskGroup::EfectBG;
    state = 4;
    worldX = viewAnchorX;
    worldY = viewAnchorY - centerOffsetY;
    screenX = screenY = 0.0f;
    brightness = 255;
    switch (layerKind) {
    case 997:
        textureSlot = 8;
        layerScaleX = 4.0f;
        layerScaleY = 1.0f;
        break;
    case 998:
        textureSlot = 9;
        layerScaleX = 4.0f;
        layerScaleY = 3.0f;
        break;
    case 999:
        textureSlot = 6;
        layerScaleX = 4.05f;
        layerScaleY = 2.7f;
        break;
    default: // 3, 9, 13: the full-view picture
        textureSlot = 6;
        layerScaleX = layerScaleY = 2.5f;
        break;
    }
    // Only the far layers use the screen anchor. The picture kinds keep 0 there, and nothing reads
    // it for them.
    if (layerKind >= 997 && layerKind <= 999) {
        screenX = kAnchorX;
        screenY = kAnchorY;
    }
}

void EfectBG::Update() {
    // Kind 13 takes the default case, so it never dims.
    switch (kind) {
    case 3:
    case 9:
        // The picture dims to half while the boss approaches.
        if (gamePhase == kTargetsDonePhase && brightness > 128) {
            brightness -= 1;
        }
        break;
    case 997:
        Pulse();
        PlaceAgainstCamera(1.0f / 200.0f);
        break;
    case 998:
        PlaceAgainstCamera(0.5f);
        break;
    case 999:
        PlaceAgainstCamera(1.0f / 100.0f);
        break;
    default:
        break;
    }
}

void EfectBG::Pulse() {
    // The initial state 4 is not -1, so the first step brightens: 255 goes past the cap, is
    // clamped and turns the pulse down. It then falls 2 a step, reaching the 96 floor after 80
    // steps, and climbs back.
    if (state == -1) {
        brightness -= 2;
        if (brightness < 96) {
            brightness = 96;
            state = 1;
        }
    } else {
        brightness += 2;
        if (brightness > 255) {
            brightness = 255;
            state = -1;
        }
    }
}

// The layer moves against the camera by a tenth of (1 + factor) of its offset from the anchor,
// turned with the view about the middle of the play field; no wrapping, it is far away.
void EfectBG::PlaceAgainstCamera(float factor) {
    // For example, a factor of 0.5 with the anchor 100 px right of the camera gives a step of 50
    // and px of 150. The layer then sits 15 px from the view anchor, in a direction turned by the
    // view angle.
    stepX = (screenX - cameraX) * factor;
    stepY = (screenY - cameraY) * factor;
    const float px = screenX + stepX - cameraX;
    const float py = screenY + stepY - cameraY;
    const float d = std::sqrt(px * px + py * py) * 0.1f;
    const float a = std::atan2(py, px) + viewAngle;
    worldX = viewAnchorX + std::cos(a) * d;
    worldY = viewAnchorY - centerOffsetY + std::sin(a) * d;
}

void EfectBG::Draw(platform::Sprite* sprite) {
    EntryPool::SpriteDraw d;
    d.textureSlot = textureSlot;
    d.left = 0.0f;
    d.top = 0.0f;
    d.right = 512.0f;
    d.bottom = 512.0f;
    d.centerX = 256.0f;
    d.centerY = 256.0f;
    d.x = worldX;
    d.y = worldY;
    d.scaleX = layerScaleX;
    d.scaleY = layerScaleY;
    d.rotation = viewAngle;
    d.color = EntryPool::Argb(255, brightness, brightness, brightness);
    // The background layers are not counted among the frame's sprites.
    const int32_t counted = drawCount;
    EntryPool::DrawSprite(sprite, d);
    drawCount = counted;
}

void EfectBG::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("stepX", stepX), s.Add("stepY", stepY), s.Add("layerScaleX", layerScaleX);
    s.Add("layerScaleY", layerScaleY), s.Add("brightness", brightness), s.Add("textureSlot", textureSlot);
}
