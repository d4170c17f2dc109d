/*
 * Moves one spinning piece of wreckage per task. The constructor sets a reserve of 500 and a speed
 * of 10. Each Update tests contact with every ship, brakes, curves, fades, shrinks, trails blasts
 * and advances the animation. Project then maps the world position onto the screen through the
 * camera's rotated view. Contact or a spent fade deletes the task, and Update returns at once
 * after either.
 */
#include "Item.h"

#include <cmath>
#include <new>

#include "core/Random.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Explosion.h"
#include "platform/Graphics.h"

namespace {

constexpr float kHalfPi = 1.5707963f;
constexpr int32_t kDestroyed = 45;
// The braking reserve: speed is this divided by 50, and it is drained by each frame's whole speed.
constexpr int32_t kStartReserve = 500;
constexpr float kStartSpeed = 10.0f;
// Alpha starts at 255, so after 63 steps it is 3 and the piece is deleted.
constexpr int32_t kFadeStep = 4;
constexpr int32_t kStepFrames = 4; // the animation steps after this many more frames

// The last animation step of a kind before it starts over at step 1.
int32_t LastStep(int32_t kind) {
    switch (kind) {
    case Item::kPlate:
        return 4;
    case Item::kShard:
        return 10;
    default:
        return 3;
    }
}

// One coordinate moved by a world size toward the camera when it lies beyond half a world from it.
float WrapToward(float q, float camera, float size) {
    // Example: camera 1000 and size 2000 give a window of 0..2000, so 2500 becomes 500 and -100
    // becomes 1900.
    if (q - (camera - size / 2.0f) > size) {
        return q - size;
    }
    if (q - (camera - size / 2.0f) < 0.0f) {
        return q + size;
    }
    return q;
}

} // namespace

Item::Item(int32_t kind_, float x, float y, float a) {
    posX = screenX = x;
    posY = screenY = y;
    kind = kind_;
    groupId = TaskGroup::Object;
    counter = 0;
    counter2 = kStartReserve;
    frame = 0;
    hitHalfW = hitHalfH = kContactHalf;
    velX = velY = 0.0f;
    scale = 1.0f;
    sheetSlot = kSheetSlot;
    alpha = 255;
    speed = kStartSpeed;
    // Both the angle and the heading start a quarter turn behind a.
    angle = heading = a - kHalfPi;
    SetCell();
    Project();
}

void Item::SetCell() {
    switch (kind) {
    case kPlate:
        srcLeft = 256.0f;
        // Plate cells run down a column, shard cells across a row, and the rest through a two-wide
        // grid.
        srcTop = 128.0f + 64.0f * static_cast<float>(frame);
        srcRight = srcLeft + 64.0f;
        srcBottom = srcTop + 64.0f;
        break;
    case kShard:
        srcLeft = 192.0f + 32.0f * static_cast<float>(frame);
        srcTop = 160.0f;
        srcRight = srcLeft + 32.0f;
        srcBottom = srcTop + 32.0f;
        break;
    default:
        srcLeft = 256.0f + 32.0f * static_cast<float>(frame % 2);
        srcTop = 384.0f + 32.0f * static_cast<float>(frame / 2);
        srcRight = srcLeft + 32.0f;
        srcBottom = srcTop + 32.0f;
        break;
    }
}

bool Item::CheckContact() {
    // Scans every ship task by index until none is left, skipping destroyed ones.
    for (int32_t n = 0;; ++n) {
        const TaskEx* ship = FindTaskByGroup(TaskGroup::Player, n);
        if (ship == nullptr) {
            return false;
        }
        TaskInfo info;
        GetTaskInfo(&info, ship);
        if (info.state == kDestroyed) {
            continue;
        }
        // Box overlap between the ship's hit box and the piece's fixed half size of 16.
        if (info.screenX - info.hitHalfW < screenX + kContactHalf &&
            info.screenX + info.hitHalfW > screenX - kContactHalf &&
            info.screenY - info.hitHalfH < screenY + kContactHalf &&
            info.screenY + info.hitHalfH > screenY - kContactHalf) {
            DeleteTask(this);
            return true;
        }
    }
}

void Item::Update() {
    if (CheckContact()) {
        return;
    }
    // Braking: the reserve pays out a fiftieth a frame until the piece is down to 1 px a frame.
    if (speed > 1.0f) {
        // Example: a reserve of 500 gives speed 10 and leaves 490. Then 9.8 drains 9, leaving 481.
        // Once speed is 1 or below it is no longer changed.
        speed = static_cast<float>(counter2) / 50.0f;
        counter2 -= static_cast<int32_t>(speed);
    }
    heading += 0.02f;
    velX = speed * std::cos(heading);
    velY = speed * std::sin(heading);
    posX += velX;
    posY += velY;
    alpha -= kFadeStep;
    if (alpha < kFadeStep) {
        DeleteTask(this);
        return;
    }
    angle += 0.05f;
    scale -= 0.004f;
    if (GameRand() % 8 == 1) {
        TrailExplosion();
    }
    counter += 1;
    // The step advances on every fifth frame. The cell is set before the wrap, so LastStep is
    // drawn, and step 0 is seen only before the first step.
    if (counter > kStepFrames) {
        counter = 0;
        frame += 1;
        SetCell();
        if (frame >= LastStep(kind)) {
            frame = 0;
        }
    }
    Project();
}

// A small blast left behind; its drift is drawn only once its block is there.
void Item::TrailExplosion() {
    // When the allocation fails, this frame simply has no trail.
    void* block = AllocTask(sizeof(Explosion), priority + 0.001f);
    if (block == nullptr) {
        return;
    }
    // The y draw is taken first. For non-negative draws each drift lies in -2.0..5.9 in tenths.
    const int32_t ry = GameRand();
    const int32_t rx = GameRand();
    new (block) Explosion(2, posX, posY, scale, scale, static_cast<float>(rx % 80) / 10.0f - 2.0f,
                          static_cast<float>(ry % 80) / 10.0f - 2.0f);
}

void Item::Project() {
    posX = WrapToward(posX, cameraX, worldWidth);
    posY = WrapToward(posY, cameraY, worldHeight);
    const float dx = posX - cameraX, dy = posY - cameraY;
    const float d = std::sqrt(dx * dx + dy * dy);
    // The camera offset is rotated by viewAngle and placed relative to the view anchor.
    const float a = std::atan2(dy, dx) + viewAngle;
    screenX = viewAnchorX + d * std::cos(a);
    screenY = viewAnchorY + d * std::sin(a);
}

void Item::Draw(platform::Sprite* sprite) {
    const platform::Vec2 scaling{scale, scale};
    const platform::Vec2 at{screenX, screenY};
    sprite->SetTransform(platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, &at, angle, nullptr));
    const platform::RectI cell{static_cast<int32_t>(srcLeft), static_cast<int32_t>(srcTop),
                               static_cast<int32_t>(srcRight), static_cast<int32_t>(srcBottom)};
    const platform::Vec3 centre{16.0f, 16.0f, 0.0f};
    // Divided by the scale because the transform scales the position too.
    const platform::Vec3 position{screenX / scale, screenY / scale, 0.0f};
    // Alpha goes in the top byte over white.
    const uint32_t colour = static_cast<uint32_t>(alpha & 0xFF) << 24 | 0x00FFFFFFu;
    sprite->Draw(textureSlots[sheetSlot], &cell, &centre, &position, colour);
    drawCount += 1;
    sprite->SetTransform(platform::Matrix2D::Identity());
}

// Only the position, motion, scale, heading and sheet go into the digest.
void Item::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("posX", posX), s.Add("posY", posY);
    s.Add("velX", velX), s.Add("velY", velY);
    s.Add("scale", scale);
    s.Add("heading", heading);
    s.Add("sheetSlot", sheetSlot);
}
