/*
 * Drives the decorative screen pieces. The constructor sets each kind's sheet, cell and scales,
 * replacing the passed scale. Each Update moves a streak along one axis by its random speed,
 * deletes it once it is outside its bounds and otherwise fades it in and then out. Crosshair lines
 * instead step toward the player's screen point. Draw places the one cell at the screen point with
 * the piece's alpha, with no wrap or projection.
 */
#include "Object.h"

#include "core/StateSink.h"

#include "EntryPool.h"
#include "core/Random.h"
#include "core/TaskArena.h"

namespace {

void SetCell(Object& o, float left, float top, float right, float bottom) {
    o.srcLeft = left;
    o.srcTop = top;
    o.srcRight = right;
    o.srcBottom = bottom;
}

// The streaks' shared start: invisible, a random fade step 1..4, a random drift of -2.00..1.99 px.
void StartStreak(Object& o) {
    o.alpha = 0;
    // Example: draws of 2 and 150 give a fade step of 3 and a drift of -0.5 px a frame.
    const int32_t step = GameRand() % 4;
    o.counter = step + 1;
    const int32_t drift = GameRand() % 400;
    o.speed = static_cast<float>(drift) / 100.0f - 2.0f;
    o.state = 2;
}

// One axis of the crosshair: 4 px toward the ship while it is more than 2.2 px away, else onto it.
float Approach(float own, float target) {
    if (target > own + 2.2f) {
        return own + 4.0f;
    }
    if (target < own - 2.2f) {
        return own - 4.0f;
    }
    return target;
}

} // namespace

Object::Object(int32_t pieceKind, float x, float y, float pieceSpeed, float scale) {
    kind = pieceKind;
    groupId = TaskGroup::Object;
    angle = 0.0f;
    screenX = x;
    screenY = y;
    speed = pieceSpeed;
    scaleX = scaleY = scale;
    switch (pieceKind) {
    case 0: {
        textureSlot = 12;
        SetCell(*this, 240.0f, 240.0f, 256.0f, 256.0f);
        // The width is 0.0 to 0.9 of the cell while the height is 48 times it. A draw of 0 gives
        // scale 0, which DrawSprite skips, though the streak still moves and fades.
        const int32_t w = GameRand() % 10;
        scaleX = static_cast<float>(w) / 10.0f;
        scaleY = 48.0f;
        StartStreak(*this);
        break;
    }
    case 1: {
        textureSlot = 12;
        SetCell(*this, 224.0f, 240.0f, 240.0f, 256.0f);
        scaleX = 64.0f;
        const int32_t h = GameRand() % 10;
        scaleY = static_cast<float>(h) / 10.0f;
        StartStreak(*this);
        break;
    }
    case 2:
        textureSlot = 1;
        SetCell(*this, 0.0f, 200.0f, 8.0f, 208.0f);
        scaleX = 128.0f;
        scaleY = 1.0f;
        alpha = 128;
        break;
    case 3:
        textureSlot = 1;
        SetCell(*this, 8.0f, 200.0f, 16.0f, 208.0f);
        scaleX = 1.0f;
        scaleY = 128.0f;
        alpha = 128;
        break;
    default:
        break;
    }
}

void Object::Update() {
    switch (kind) {
    case 0:
        screenX += speed;
        // Kind 0 moves along x and kind 1 along y. Each is deleted once it is past these bounds,
        // before any fade step.
        if (screenX < -32.0f || screenX > 1056.0f) {
            DeleteTask(this);
            return;
        }
        Fade();
        break;
    case 1:
        screenY += speed;
        if (screenY < -32.0f || screenY > 800.0f) {
            DeleteTask(this);
            return;
        }
        Fade();
        break;
    case 2:
    case 3:
        FollowPlayer();
        break;
    default:
        break;
    }
}

bool Object::Fade() {
    if (state == 2) {
        // The fade step is counter, and the fade-in stops at the first alpha not below 255 -
        // counter. Example: step 3 climbs 0, 3, ... 252, turns to state 8 there, falls back to 3,
        // and is deleted when alpha is no longer above the step.
        if (alpha < 255 - counter) {
            alpha += counter;
        } else {
            state = 8;
        }
        return false;
    }
    if (state == 8) {
        if (alpha > counter) {
            alpha -= counter;
        } else {
            DeleteTask(this);
            return true;
        }
    }
    return false;
}

void Object::FollowPlayer() {
    // Without a ship there is nothing to aim at: the line stays where it is.
    const TaskEx* player = FindTaskByGroup(TaskGroup::Player, 0);
    if (player == nullptr) {
        return;
    }
    TaskInfo info;
    // The ship's screen point comes from GetTaskInfo, and each axis moves at most 4 px a frame.
    // Example: own 100 and target 103 step to 104; the next frame, being within 2.2 px, snaps to
    // 103.
    GetTaskInfo(&info, player);
    screenX = Approach(screenX, info.screenX);
    screenY = Approach(screenY, info.screenY);
}

void Object::Draw(platform::Sprite* sprite) {
    EntryPool::SpriteDraw d;
    d.textureSlot = textureSlot;
    d.left = srcLeft;
    d.top = srcTop;
    d.right = srcRight;
    d.bottom = srcBottom;
    // The centre is taken from cell edges truncated to whole px, matching the truncated source
    // rectangle that DrawSprite uses.
    d.centerX = static_cast<float>(static_cast<int32_t>(srcRight) - static_cast<int32_t>(srcLeft)) / 2.0f;
    d.centerY = static_cast<float>(static_cast<int32_t>(srcBottom) - static_cast<int32_t>(srcTop)) / 2.0f;
    d.x = screenX;
    d.y = screenY;
    d.scaleX = scaleX;
    d.scaleY = scaleY;
    d.rotation = angle;
    d.color = EntryPool::Argb(alpha, 255, 255, 255);
    EntryPool::DrawSprite(sprite, d);
}

void Object::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("scaleX", scaleX), s.Add("scaleY", scaleY), s.Add("textureSlot", textureSlot);
}
