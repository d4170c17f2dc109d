/*
 * Holds the pool helpers that are not templates: the pause test, the wrap and projection of world
 * points against the camera and viewAngle, the field test used for culling, the single sprite draw
 * that pools and tasks go through, and two random helpers that each take exactly one GameRand
 * draw.
 */
#include "EntryPool.h"

#include <cmath>

#include "core/Random.h"
#include "core/globals.h"
#include "platform/Graphics.h"

namespace EntryPool {

bool Paused() {
    return runState == kPausedRunState;
}

void WrapToCamera(float& worldX, float& worldY) {
    // a and b are offsets from the low edge of a world-sized window centred on the camera, and a
    // point outside that window moves by one period only. Example: worldHeight 1000 and cameraY
    // 100 give a window that starts at -400, so worldY 700 (a = 1100) becomes -300.
    const float a = worldY - (cameraY - worldHeight / 2.0f);
    if (a > worldHeight) {
        worldY -= worldHeight;
    } else if (a < 0.0f) {
        worldY += worldHeight;
    }
    const float b = worldX - (cameraX - worldWidth / 2.0f);
    if (b > worldWidth) {
        worldX -= worldWidth;
    } else if (b < 0.0f) {
        worldX += worldWidth;
    }
}

void Project(float worldX, float worldY, float depth, float& screenX, float& screenY) {
    const float dx = worldX - cameraX;
    const float dy = worldY - cameraY;
    // This is polar form: the distance is scaled by depth and the bearing is turned by viewAngle.
    // Example: dx 10, dy 0, depth 0.5 and viewAngle 0 put the point 5 px right of the view anchor.
    const float d = std::sqrt(dx * dx + dy * dy) * depth;
    const float a = std::atan2(dy, dx) + viewAngle;
    screenX = viewAnchorX + std::cos(a) * d;
    screenY = viewAnchorY + std::sin(a) * d;
}

bool InField(float x, float y, float marginX, float marginY) {
    return x > fieldLeft - marginX && x < fieldRight + marginX && y > fieldTop - marginY &&
           y < fieldBottom + marginY;
}

void DrawSprite(platform::Sprite* sprite, const SpriteDraw& d) {
    // The count rises before the early return, so skipped draws are counted too. The zero-scale
    // test also stops the position below from being divided by zero.
    drawCount += 1;
    if (sprite == nullptr || d.scaleX == 0.0f || d.scaleY == 0.0f) {
        return;
    }
    const platform::Vec2 scaling{d.scaleX, d.scaleY};
    const platform::Vec2 centre{d.x, d.y};
    sprite->SetTransform(
        platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, &centre, d.rotation, nullptr));
    const platform::RectI src{static_cast<int32_t>(d.left), static_cast<int32_t>(d.top),
                              static_cast<int32_t>(d.right), static_cast<int32_t>(d.bottom)};
    const platform::Vec3 cellCentre{d.centerX, d.centerY, 0.0f};
    const platform::Vec3 position{(d.x + d.offsetX) / d.scaleX, (d.y + d.offsetY) / d.scaleY, 0.0f};
    const bool slotOk = d.textureSlot >= 0 && d.textureSlot < kTextureSlotCount;
    sprite->Draw(slotOk ? textureSlots[d.textureSlot] : nullptr, &src, &cellCentre, &position, d.color);
    // The identity is restored so the next draw does not inherit this transform.
    sprite->SetTransform(platform::Matrix2D::Identity());
}

int32_t RandMod(int32_t n) {
    const int32_t r = GameRand();
    return n > 0 ? r % n : 0;
}

float WholeRadian() {
    const int32_t r = GameRand();
    return static_cast<float>((r % 628) / 100);
}

} // namespace EntryPool
