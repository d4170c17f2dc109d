/*
 * A demo enemy task whose one handled kind is a homing missile. The constructor draws one random
 * number that sets the missile's size, speed and first velocity. Each unpaused Update steers it
 * toward the camera point, moves it, points it along its velocity and spawns a smoke-puff
 * EnemyShot behind it. Draw shows its sheet cell while it is inside a screen box. The missile
 * deletes itself once drawY passes kExitY, and it holds still while no player task exists or the
 * player reports state 7.
 */
#include "enemies/demo/Enemy.h"

#include <cmath>

#include "core/Random.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/EntryPool.h"
#include "platform/Geometry.h"
#include "platform/Graphics.h"
#include "shots/EnemyShot.h"

namespace {
constexpr float kPuffPriority = 0.67f;
// Subtracted from the heading, so a missile flying straight down the screen gets angle 0.
constexpr float kHalfPi = 1.5707964f;
constexpr float kTurnPerRadian = 0.0261799395f; // a bearing of pi turns the missile pi/120 a frame
} // namespace

Enemy::Enemy(int32_t enemyKind, float x, float y, float param) {
    (void)param;
    kind = enemyKind;
    worldX = drawX = x;
    worldY = drawY = y;
    groupId = TaskGroup::Enemy;
    srcLeft = 0.0f;
    srcTop = 0.0f;
    srcRight = 32.0f;
    srcBottom = 32.0f;
    angle = 0.0f;
    textureSlot = kTextureSlot;
    colorR = colorG = colorB = 255;
    // Any kind other than kMissile keeps zero scale and zero velocity.
    scaleX = scaleY = 0.0f;
    velX = velY = 0.0f;
    if (kind == kMissile) {
        const int32_t r = GameRand() % 20;
        // r / 10 is integer division: for r in 0..9 f is 0.5 (speed 7), and for r in 10..19 f is
        // 1.5 (speed 11).
        const float f = static_cast<float>(r / 10) + 0.5f; // 0.5 small, 1.5 large
        speed = 4.0f * f + 5.0f;
        // 1.5 rad is just under pi/2, so the first velocity points almost straight down (cos 1.5 ≈
        // 0.07, sin 1.5 ≈ 0.997).
        velX = static_cast<float>(std::cos(1.5) * speed);
        velY = static_cast<float>(std::sin(1.5) * speed);
        scaleX = scaleY = f;
        frame = kCell;
    }
}

void Enemy::Update() {
    if (runState == kRunPaused) {
        return;
    }
    const TaskEx* ship = FindTaskByGroup(TaskGroup::Player, 0);
    // The exit test uses last frame's drawY, before this frame's move, and it runs even when no
    // ship exists.
    if (drawY > kExitY) {
        DeleteTask(this);
        return;
    }
    bool flies = ship != nullptr;
    if (flies) {
        TaskInfo info;
        GetTaskInfo(&info, ship);
        // The opening's ship has flown off: the missiles hold where they are.
        flies = info.state != 7;
    }
    if (flies) {
        Steer();
        drawX += velX;
        drawY += velY;
        angle = std::atan2(velY, velX) - kHalfPi;
        // The puff sits 4 * scaleX px above the missile, behind it as it flies down; a failed
        // allocation just skips that frame's puff.
        if (void* block = AllocTask(sizeof(EnemyShot), kPuffPriority)) {
            new (block)
                EnemyShot(SingleShotKind::Fragment, drawX, drawY - 4.0f * scaleX, angle, 0.0f, 0, scaleX);
        }
    }
    // The cell is refreshed on every unpaused frame, whether the missile moved or not.
    SetCellFromFrame();
}

void Enemy::Steer() {
    // The bearing is taken from where the missile stands before this frame's move; the course it
    // settles on runs from its spawn point, which never moves.
    const float b = std::atan2(cameraY - drawY, cameraX - drawX);
    const float dx = cameraX - worldX;
    const float dy = cameraY - worldY;
    // A zero distance (camera at the spawn point) leaves the wanted velocity straight down at
    // speed.
    const float len = std::sqrt(dx * dx + dy * dy);
    float wantX = 0.0f;
    float wantY = speed;
    if (len != 0.0f) {
        wantX = dx / len * speed;
        wantY = dy / len * speed;
    }
    // The turn step grows with the bearing itself, not with the gap to the course: b = pi/2 gives
    // theta ≈ 0.041 rad. p1 is the velocity turned by +theta and p2 by -theta.
    const float theta = b * kTurnPerRadian;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const float p1x = velX * c - velY * s;
    const float p1y = velX * s + velY * c;
    const float p2x = velX * c + velY * s;
    const float p2y = velY * c - velX * s;
    const float wantDot = wantX * velX + wantY * velY;
    const float p1Dot = p1x * velX + p1y * velY;
    // Rotation keeps the velocity's length at speed, and want also has length speed. A smaller
    // projection onto the velocity therefore means want lies outside the one-step turn.
    if (wantDot < p1Dot) {
        // More than one step off the course: turn the way that points closer to it.
        const float d1 = dx * p1x + dy * p1y;
        const float d2 = dx * p2x + dy * p2y;
        // Both turns are scored against the spawn-to-camera vector; a tie goes to p1.
        if (d1 >= d2) {
            velX = p1x;
            velY = p1y;
        } else {
            velX = p2x;
            velY = p2y;
        }
    } else {
        velX = wantX;
        velY = wantY;
    }
}

void Enemy::SetCellFromFrame() {
    // The sheet is 16 cells of 32 px per row; frame 255 gives column 15, row 15, which is (480,
    // 480).
    srcLeft = static_cast<float>((frame % 16) * 32);
    srcTop = static_cast<float>((frame / 16) * 32);
    srcRight = srcLeft + 32.0f;
    srcBottom = srcTop + 32.0f;
}

void Enemy::Draw(platform::Sprite* sprite) {
    // Strict bounds: x strictly between 36 and 764, y strictly between -64 and kExitY.
    if (drawX > 36.0f && drawX < 764.0f && drawY > -64.0f && drawY < kExitY) {
        EntryPool::SpriteDraw d;
        d.textureSlot = textureSlot;
        // Source edges are cut to whole pixels, truncating toward zero.
        d.left = static_cast<float>(static_cast<int32_t>(srcLeft));
        d.top = static_cast<float>(static_cast<int32_t>(srcTop));
        d.right = static_cast<float>(static_cast<int32_t>(srcRight));
        d.bottom = static_cast<float>(static_cast<int32_t>(srcBottom));
        // The pivot is half the cell's size, 16 by 16 for a 32-px cell.
        d.centerX = (srcRight - srcLeft) * 0.5f;
        d.centerY = (srcBottom - srcTop) * 0.5f;
        d.x = drawX;
        d.y = drawY;
        d.scaleX = scaleX;
        d.scaleY = scaleY;
        d.rotation = angle + viewAngle;
        // The colour channels are cut to their low byte.
        d.color = EntryPool::Argb(alpha, colorR & 0xFF, colorG & 0xFF, colorB & 0xFF);
        EntryPool::DrawSprite(sprite, d);
    }
    // Drawn or not, the sprite is left with the identity transform.
    if (sprite != nullptr) {
        sprite->SetTransform(platform::Matrix2D::Identity());
    }
}

void Enemy::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("scaleX", scaleX);
    s.Add("scaleY", scaleY);
    s.Add("velX", velX);
    s.Add("velY", velY);
    s.Add("drawX", drawX);
    s.Add("drawY", drawY);
    s.Add("textureSlot", textureSlot);
    s.Add("colorR", colorR);
    s.Add("colorG", colorG);
    s.Add("colorB", colorB);
}
