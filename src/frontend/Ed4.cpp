/*
 * Fades one 1024-px picture in by one alpha step per frame, reaching 192 after 192 frames. Motion
 * wraps layer 0 by 1024, and the tile is drawn 128 px below it.
 */
#include "Ed4.h"

#include "core/globals.h"

namespace {
constexpr int32_t kPictureSlot = 46;
constexpr int32_t kMostAlpha = 192;
} // namespace

Ed4::Ed4() : EndingPictureScene(kEd4) {
    alpha = 0;
}

void Ed4::Script() {
    if (alpha < kMostAlpha) {
        alpha += 1;
    }
}

void Ed4::Motion() {
    if (layerY[0] >= 1024.0f) {
        layerY[0] -= 1024.0f;
    }
    layerY[0] += forwardSpeed;
}

void Ed4::DrawScene(platform::Sprite* sprite) {
    SetSceneTransform(sprite);
    Tile t{};
    t.slot = kPictureSlot;
    t.width = t.height = 1024.0f;
    t.pointX = t.pointY = 512.0f;
    t.x = 512.0f;
    t.y = layerY[0] + 128.0f;
    t.colour = static_cast<uint32_t>(alpha & 255) << 24 | 0xFFFFFFu;
    DrawTile(sprite, t);
    SetIdentity(sprite);
}
