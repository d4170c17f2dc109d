// The ship's shot pool: construction, adding a shot with the settings of its type, freeing and the
// draw. The update lives in MyShot2Motion.cpp, the gun and laser hits in MyShot2Hits.cpp, the
// missiles' hits and the pool-wide operations in MyShot2Missiles.cpp.
#include "MyShot2.h"

#include <cmath>

#include "core/Random.h"
#include "core/StateSink.h"
#include "core/globals.h"
#include "effects/EntryPool.h"
#include "platform/Graphics.h"

namespace {

// AddShot subtracts this from the flight angle to get the draw angle, so a shot flying at angle
// π/2 is drawn with rotation 0. SetUpMissile and the bomb set-up overwrite the draw angle with the
// flight angle itself.
constexpr float kHalfPi = 1.5707963705062866f;
constexpr uint32_t kShadowColour = 0x60000000u;
constexpr uint32_t kHitFlashColour = 0xC0FFFFFFu;

} // namespace

// Every entry starts Free, in state New, at scale and depth 1 with full alpha and colour. maxHp is
// set here to kMissileDamage, and SetUpMissile and the bomb set-up read maxHp as their damage, so
// a change to maxHp changes both.
MyShot2::MyShot2() {
    kind = 0;
    groupId = TaskGroup::MyShot2;
    // counter is the pool's used count that EntryPool::Take, Free and CountLive update, and Draw
    // scans only the entries below it.
    counter = 0;
    // counter2 is the laser tick behind laserTick().
    counter2 = 0;
    maxHp = kMissileDamage;
    for (int32_t i = 0; i < kEntries; ++i) {
        e.slotIndex[i] = 0;
        e.shotType[i] = ShotType::Free;
        e.screenX[i] = e.screenY[i] = e.worldX[i] = e.worldY[i] = 0.0f;
        e.apparentX[i] = e.apparentY[i] = e.velX[i] = e.velY[i] = 0.0f;
        e.drawX[i] = e.drawY[i] = 0.0f;
        e.scale[i] = e.depth[i] = 1.0f;
        e.drawAngle[i] = 0.0f;
        e.alpha[i] = e.red[i] = e.green[i] = e.blue[i] = 255;
        e.lifeTimer[i] = 0;
        e.srcLeft[i] = e.srcTop[i] = e.srcRight[i] = e.srcBottom[i] = 0.0f;
        e.textureSlot[i] = 1;
        e.shadowState[i] = -1;
        e.target[i] = e.variant[i] = 0;
        e.armed[i] = 1;
        e.damage[i] = e.objectDamage[i] = 0.0f;
        e.hitHalfW[i] = e.hitHalfH[i] = 0.0f;
        e.shotState[i] = ShotState::New;
        e.speed[i] = 0.0f;
        e.animFrame[i] = e.animTick[i] = 0;
        e.hitLayer[i] = 76;
    }
}

int32_t MyShot2::LiveEntryCount() const {
    return EntryPool::CountLive(counter, e.shotType);
}

void MyShot2::FreeEntry(int32_t i) {
    EntryPool::Free(counter, e.shotType, i);
}

void MyShot2::SetCell(int32_t i, float left, float top, float right, float bottom) {
    EntryPool::SetCell(e, i, left, top, right, bottom);
}

MyShot2::Rect MyShot2::ShotRect(int32_t i) const {
    return {e.screenX[i] - e.hitHalfW[i], e.screenY[i] - e.hitHalfH[i], e.screenX[i] + e.hitHalfW[i],
            e.screenY[i] + e.hitHalfH[i]};
}

// Common fields are written first, and SetUpType then overrides what each type needs. When Take
// answers a negative index the pool is full and the shot is silently dropped.
void MyShot2::AddShot(int32_t type, float x, float y, float speed, int32_t target, float angle, float scale,
                      int32_t variant) {
    const int32_t i = EntryPool::Take(counter, e.shotType);
    if (i < 0) {
        return;
    }
    e.slotIndex[i] = i;
    e.shotType[i] = type;
    e.worldX[i] = x;
    e.worldY[i] = y;
    e.apparentX[i] = e.apparentY[i] = 0.0f;
    // For example, angle 0 and speed 10 give velocity (10, 0), and a negative speed reverses the
    // vector.
    e.velX[i] = std::cos(angle) * speed;
    e.velY[i] = std::sin(angle) * speed;
    e.speed[i] = speed;
    e.target[i] = target;
    // variant is cleared here, so only the types whose set-up stores it (MissileBoss, MissileM,
    // Bomb) keep a non-zero value.
    e.variant[i] = 0;
    e.lifeTimer[i] = 0;
    e.drawAngle[i] = angle - kHalfPi;
    e.shotState[i] = ShotState::New;
    e.hitLayer[i] = 76;
    e.armed[i] = 1;
    e.alpha[i] = e.red[i] = e.green[i] = e.blue[i] = 255;

    // SetUpType must run after the common fields so its per-type values win.
    SetUpType(i, type, angle, scale, variant);
    // This runs after the type set-up, so on these stages no shot gets a shadow, whatever its type
    // set.
    if (stageId == 4 || stageId == 8 || stageId == 11 || stageId == 12) {
        e.shadowState[i] = -1;
    }
    // A screen position already in the frame it was added.
    EntryPool::WrapAndProject(e.worldX[i], e.worldY[i], 1.0f, e.screenX[i], e.screenY[i]);
    // DrawEntry tests and places the body by drawX/drawY, so copying the screen point here lets a
    // new shot be drawn before any update has moved it.
    e.drawX[i] = e.screenX[i];
    e.drawY[i] = e.screenY[i];
}

// For Gun, the cell is (0,0)-(8,24), damage is 2 to both entries and objects, and the half size is
// 2 by 10, so the hit rectangle is 4 by 20 around the screen point.
void MyShot2::SetUpType(int32_t i, int32_t type, float angle, float scale, int32_t variant) {
    using namespace ShotType;
    // Per type: cell, alpha, scale, damage to entries and to objects, hit half size, shadow.
    const auto set = [&](float l, float t, float r, float b, int32_t a, float sc, float dmg, float hw,
                         float hh, int32_t shadow) {
        SetCell(i, l, t, r, b);
        e.alpha[i] = a;
        e.scale[i] = sc;
        e.damage[i] = e.objectDamage[i] = dmg;
        e.hitHalfW[i] = hw;
        e.hitHalfH[i] = hh;
        e.shadowState[i] = shadow;
    };
    switch (type) {
    case Gun:
        set(0, 0, 8, 24, 255, 1.0f, 2, 2, 10, 1);
        break;
    case MotherGun:
        set(0, 0, 8, 24, 255, 1.0f, 2, 2, 10, 1);
        // MotherGun skips the New state and starts out Flying.
        e.shotState[i] = ShotState::Flying;
        break;
    case Wide:
        set(64, 32, 128, 80, 128, 1.0f, 1, 30, 12, -1);
        break;
    case Tail:
        set(0, 112, 32, 144, 255, 1.0f, 8, 6, 6, -1);
        break;
    case FiveWay:
        set(0, 80, 24, 112, 255, 1.0f, 5, 12, 12, -1);
        break;
    case Napalm:
        set(96, 128, 128, 160, 255, scale, 16, 12, 12, 1);
        break;
    case Flame:
    case BurningDebris:
        set(0, 256, 64, 320, 128, scale, 0.5f, 60.0f * scale, 60.0f * scale, -1);
        if (variant == 999) {
            e.red[i] = e.green[i] = e.blue[i] = 0; // a black flame
        }
        break;
    case Laser: {
        // The tick goes 1, 2, 3 and resets on the fourth laser, which advances the strip. The
        // strip wraps after 3, so it stays in 0..3.
        laserTick() += 1;
        if (laserTick() > 3) {
            laserTick() = 0;
            laserStrip() += 1;
            if (laserStrip() > 3) {
                laserStrip() = 0;
            }
        }
        const float f = static_cast<float>(laserStrip());
        set(32.0f * (f + 4.0f), 0, 32.0f * (f + 5.0f), 256, 128, 2.0f, 1, 6, 256, -1);
        e.shotState[i] = ShotState::Flying;
        break;
    }
    case MissileL:
    case MissileH:
    case MissileX:
        SetUpMissile(i, angle);
        break;
    case MissileBoss:
        SetUpMissile(i, angle);
        e.variant[i] = variant;
        break;
    case MissileM:
        SetUpMissile(i, angle);
        e.variant[i] = variant;
        // MissileM alone starts with armed at -1 and depth 0.75.
        e.armed[i] = -1;
        e.depth[i] = 0.75f;
        break;
    case Bomb: {
        // Only variant 1 gets a 4 by 4 half box; any other variant gets a box of zero size.
        const float half = variant == 1 ? 4.0f : 0.0f;
        set(0, 160, 32, 192, 255, 1.0f, maxHp, half, half, -1);
        // Each bomb and each missile set-up draws one number from GameRand to pick a starting
        // animation frame.
        const int32_t pick = GameRand();
        e.animFrame[i] = pick % 4;
        e.drawAngle[i] = angle;
        e.variant[i] = variant;
        break;
    }
    default:
        break; // an unknown type gets the common set-up only
    }
}

// Missiles share a single cell, the 4 by 8 half box, shadow state 1 and damage maxHp. The draw
// angle is the flight angle itself, replacing AddShot's quarter-turn offset.
void MyShot2::SetUpMissile(int32_t i, float angle) {
    SetCell(i, 0, 24, 8, 40);
    e.alpha[i] = 255;
    e.scale[i] = 1.0f;
    e.damage[i] = e.objectDamage[i] = maxHp;
    e.hitHalfW[i] = 4.0f;
    e.hitHalfH[i] = 8.0f;
    e.shadowState[i] = 1;
    const int32_t pick = GameRand();
    e.animFrame[i] = pick % 4;
    e.drawAngle[i] = angle;
}

void MyShot2::Draw(platform::Sprite* sprite) {
    // Only Free entries below the used count are skipped. The kEntries bound keeps the scan inside
    // the arrays even if counter grows larger.
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        if (e.shotType[i] != ShotType::Free) {
            DrawEntry(sprite, i);
        }
    }
}

namespace {

// A sprite drawn as it stands, without a transform of its own.
void DrawPlain(platform::Sprite* sprite, int32_t slot, float left, float top, float right, float bottom,
               float cx, float cy, float x, float y, uint32_t colour) {
    // The draw is counted even when there is no sprite to draw with.
    drawCount += 1;
    if (sprite == nullptr) {
        return;
    }
    const platform::RectI src{static_cast<int32_t>(left), static_cast<int32_t>(top),
                              static_cast<int32_t>(right), static_cast<int32_t>(bottom)};
    const platform::Vec3 centre{cx, cy, 0.0f};
    const platform::Vec3 position{x, y, 0.0f};
    // A slot outside the texture table passes a null texture rather than indexing past the table.
    const bool slotOk = slot >= 0 && slot < kTextureSlotCount;
    sprite->Draw(slotOk ? textureSlots[slot] : nullptr, &src, &centre, &position, colour);
}

} // namespace

// Everything except the gun's hit flash is drawn only when the draw point lies in the field
// widened by 32.
void MyShot2::DrawEntry(platform::Sprite* sprite, int32_t i) {
    const int32_t type = e.shotType[i];
    const int32_t st = e.shotState[i];
    if (EntryPool::InField(e.drawX[i], e.drawY[i], 32.0f, 32.0f)) {
        // The muzzle flash of a shot added after this frame's update.
        if (type == ShotType::Gun && st == ShotState::New) {
            // This flash uses the screen point, not the draw point, shifted in y by forwardSpeed
            // plus 14.
            DrawPlain(sprite, e.textureSlot[i], 0, 48, 16, 64, 8, 8, e.screenX[i],
                      e.screenY[i] + forwardSpeed + 14.0f, 0xFFFFFFFFu);
        }
        // A gun shot in state Hit shows no body, only the flash at the end of this method.
        const bool body = st == ShotState::New || st == ShotState::Flying ||
                          (st == ShotState::Hit && type != ShotType::Gun);
        if (body) {
            EntryPool::SpriteDraw d = EntryPool::CellSprite(e, i, e.drawX[i], e.drawY[i]);
            d.rotation = e.drawAngle[i] + viewAngle;
            // The shadow is a copy of the body sprite at scale 0.4, shifted 64 along viewAngle (16
            // on stage 6, 8 on stages 7 and 13). For example, with viewAngle 0 it sits 64 to the
            // right. It is drawn first so the body covers it.
            if (e.shadowState[i] == 1) {
                float offset = 64.0f;
                if (stageId == 6) {
                    offset = 16.0f;
                } else if (stageId == 7 || stageId == 13) {
                    offset = 8.0f;
                }
                EntryPool::SpriteDraw shadow = d;
                shadow.x = e.drawX[i] + offset * std::cos(viewAngle);
                shadow.y = e.drawY[i] + offset * std::sin(viewAngle);
                shadow.scaleX = shadow.scaleY = 0.4f;
                shadow.color = kShadowColour;
                EntryPool::DrawSprite(sprite, shadow);
            }
            d.scaleX = e.scale[i];
            // The laser's width follows its speed: speed 20 gives 0.2, while speed 50 or more
            // gives 0.6.
            if (type == ShotType::Laser) {
                d.scaleX = e.speed[i] < 50.0f ? e.speed[i] / 100.0f : 0.6f;
            }
            d.scaleY = e.scale[i];
            d.color = EntryPool::Argb(e.alpha[i], e.red[i], e.green[i], e.blue[i]);
            // A sprite of no size has nothing to show (and could not be placed).
            EntryPool::DrawSprite(sprite, d);
        }
        // A spent gun shot draws a spark from its cell, centred at (8, 8), at its scale.
        if (type == ShotType::Gun && st == ShotState::Spent) {
            EntryPool::SpriteDraw spark = EntryPool::CellSprite(e, i, e.drawX[i], e.drawY[i]);
            spark.centerX = spark.centerY = 8.0f;
            spark.scaleX = spark.scaleY = e.scale[i];
            spark.rotation = e.drawAngle[i] + viewAngle;
            EntryPool::DrawSprite(sprite, spark);
        }
        // The transform is reset because DrawPlain relies on the sprite having no transform of its
        // own.
        if (sprite != nullptr) {
            sprite->SetTransform(platform::Matrix2D::Identity());
        }
    }
    // The gun's hit flash is drawn 8 above the draw point even outside the field.
    if (type == ShotType::Gun && st == ShotState::Hit) {
        DrawPlain(sprite, e.textureSlot[i], 0, 48, 16, 64, 12, 12, e.drawX[i], e.drawY[i] - 8.0f,
                  kHitFlashColour);
    }
}

// The base fields come first, then each array of Entries under its own name. A field added to
// Entries is missing from the digest unless it is added here too.
void MyShot2::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("slotIndex", e.slotIndex);
    s.Add("shotType", e.shotType);
    s.Add("screenX", e.screenX);
    s.Add("screenY", e.screenY);
    s.Add("worldX", e.worldX);
    s.Add("worldY", e.worldY);
    s.Add("apparentX", e.apparentX);
    s.Add("apparentY", e.apparentY);
    s.Add("velX", e.velX);
    s.Add("velY", e.velY);
    s.Add("drawX", e.drawX);
    s.Add("drawY", e.drawY);
    s.Add("scale", e.scale);
    s.Add("depth", e.depth);
    s.Add("drawAngle", e.drawAngle);
    s.Add("alpha", e.alpha);
    s.Add("red", e.red);
    s.Add("green", e.green);
    s.Add("blue", e.blue);
    s.Add("lifeTimer", e.lifeTimer);
    s.Add("srcLeft", e.srcLeft);
    s.Add("srcTop", e.srcTop);
    s.Add("srcRight", e.srcRight);
    s.Add("srcBottom", e.srcBottom);
    s.Add("textureSlot", e.textureSlot);
    s.Add("shadowState", e.shadowState);
    s.Add("target", e.target);
    s.Add("variant", e.variant);
    s.Add("armed", e.armed);
    s.Add("damage", e.damage);
    s.Add("objectDamage", e.objectDamage);
    s.Add("hitHalfW", e.hitHalfW);
    s.Add("hitHalfH", e.hitHalfH);
    s.Add("shotState", e.shotState);
    s.Add("speed", e.speed);
    s.Add("animFrame", e.animFrame);
    s.Add("animTick", e.animTick);
    s.Add("hitLayer", e.hitLayer);
}
