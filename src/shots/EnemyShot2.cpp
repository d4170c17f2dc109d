// The bullet pool's slots: construction, adding with the settings of each type, removal and the
// draw. The update lives in EnemyShot2Motion.cpp (movers) and EnemyShot2Glows.cpp (glows and
// markers); the hit tests and cancels in EnemyShot2Hits.cpp.
#include "EnemyShot2.h"

#include <cmath>

#include "core/Random.h"
#include "core/StateSink.h"
#include "core/globals.h"
#include "effects/EntryPool.h"

namespace {

// Quarter turn taken off the travel angle to get a slot's draw rotation.
constexpr float kHalfPi = 1.57079637f;
// Shot type that marks a slot as empty for `Take`, `Free`, `CountLive` and `Draw`.
constexpr int32_t kFree = BulletType::Free;

} // namespace

// Fills every slot with defaults and marks it free. `counter` starts at 0; it bounds the slots
// `Draw` walks and is passed to every `EntryPool` call that takes or frees a slot.
EnemyShot2::EnemyShot2() {
    kind = 0;
    groupId = TaskGroup::EnemyShot2;
    counter = 0;
    counter2 = 0;
    for (int32_t i = 0; i < kSlots; ++i) {
        e.target[i] = 0;
        e.hitState[i] = BulletHit::Harmful;
        e.slotIndex[i] = 0;
        e.shotType[i] = kFree;
        e.screenX[i] = e.screenY[i] = e.worldX[i] = e.worldY[i] = 0.0f;
        e.velX[i] = e.velY[i] = e.orbitRadius[i] = 0.0f;
        e.drawX[i] = e.drawY[i] = 0.0f;
        e.scaleX[i] = e.scaleY[i] = 1.0f;
        e.drawAngle[i] = 0.0f;
        e.alpha[i] = 255;
        e.animDelay[i] = e.timer[i] = 0;
        e.spin[i] = 0.0f;
        e.srcLeft[i] = e.srcTop[i] = e.srcRight[i] = e.srcBottom[i] = 0.0f;
        e.textureSlot[i] = 1;
        e.animCell[i] = 0;
        e.shadowState[i] = -1;
        e.link[i] = 0;
        e.damage[i] = e.growLimit[i] = 0.0f;
        e.hitHalfW[i] = e.hitHalfH[i] = 0.0f;
        e.mode[i] = 4;
        e.posMode[i] = 2;
        e.speed[i] = 0.0f;
        e.red[i] = e.green[i] = e.blue[i] = 255;
        e.param[i] = -2;
    }
}

int32_t EnemyShot2::LiveEntryCount() const {
    return EntryPool::CountLive(counter, e.shotType);
}

void EnemyShot2::SetCell(int32_t i, float left, float top, float right, float bottom) {
    EntryPool::SetCell(e, i, left, top, right, bottom);
}

// Half extents of the hit box and the damage a hit deals.
void EnemyShot2::SetHit(int32_t i, float halfW, float halfH, float dmg) {
    e.hitHalfW[i] = halfW;
    e.hitHalfH[i] = halfH;
    e.damage[i] = dmg;
}

void EnemyShot2::SetHarmless(int32_t i) {
    e.hitState[i] = BulletHit::Never;
}

// Resets every per-shot field, projects the start point and then lets `SetUpType` override by
// type. The `timer` and `scale` arguments are read in other ways by several types.
void EnemyShot2::AddShot(int32_t type, float x, float y, float angle, float speed, int32_t timer, float scale,
                         int32_t param) {
    const int32_t i = EntryPool::Take(counter, e.shotType);
    // No free slot: the shot is dropped without notice.
    if (i < 0) {
        return;
    }
    e.shotType[i] = type;
    e.slotIndex[i] = i;
    e.hitState[i] = BulletHit::Harmful;
    // E.g. angle pi/2 and speed 2 give a velocity of about (0, 2) and a draw angle of 0.
    e.velX[i] = std::cos(angle) * speed;
    e.velY[i] = std::sin(angle) * speed;
    e.speed[i] = speed;
    e.red[i] = e.green[i] = e.blue[i] = 255;
    e.alpha[i] = 255;
    e.posMode[i] = 2;
    e.orbitRadius[i] = 0.0f;
    e.timer[i] = timer;
    e.animDelay[i] = 6;
    e.animCell[i] = 0;
    e.hitHalfW[i] = 2.0f;
    e.hitHalfH[i] = 4.0f;
    e.damage[i] = 64.0f;
    e.growLimit[i] = 64.0f;
    e.drawAngle[i] = angle - kHalfPi;
    e.scaleX[i] = e.scaleY[i] = scale;
    e.param[i] = param;

    e.worldX[i] = x;
    e.worldY[i] = y;
    EntryPool::WrapToCamera(e.worldX[i], e.worldY[i]);
    // Only `Streak` projects at a depth of its own scale; every other type uses depth 1.
    const float depth = type == BulletType::Streak ? e.scaleY[i] : 1.0f;
    EntryPool::Project(e.worldX[i], e.worldY[i], depth, e.screenX[i], e.screenY[i]);
    e.drawX[i] = e.screenX[i];
    e.drawY[i] = e.screenY[i];

    SetUpType(i, type, x, angle, speed, timer, scale);
    // Stage 4 drops the shadow after the type setup, which would otherwise set it for the
    // small-sheet types.
    if (stageId == 4) {
        e.shadowState[i] = -1;
    }
}

void EnemyShot2::SetUpType(int32_t i, int32_t type, float x, float angle, float speed, int32_t timer,
                           float scale) {
    using namespace BulletType;
    // Default sheet for types that do not pick their own.
    e.textureSlot[i] = 7;
    switch (type) {
    case Pellet:
        e.textureSlot[i] = 3;
        SetCell(i, 0, 16, 8, 32);
        SetHit(i, 2, 2, 16);
        e.shadowState[i] = 1;
        break;
    case PelletBlue:
        e.textureSlot[i] = 3;
        SetCell(i, 32, 0, 40, 16);
        SetHit(i, 2, 2, 16);
        e.shadowState[i] = 1;
        break;
    case Homing:
    case Orb:
        SetCell(i, 0, 16, 16, 32);
        SetHit(i, 4, 4, 64);
        break;
    case Settling:
        e.textureSlot[i] = 3;
        SetCell(i, 0, 0, 8, 16);
        SetHit(i, 2, 2, 16);
        e.shadowState[i] = 1;
        // A settling pellet drawn outside scale 0.9 to 1.1 becomes cancel-only.
        if (scale < 0.9f || scale > 1.1f) {
            e.hitState[i] = BulletHit::CancelOnly;
        }
        break;
    case Aimed:
    case OrbBlue:
        SetCell(i, 0, 0, 16, 16);
        SetHit(i, 4, 4, 64);
        break;
    case Seeker:
        SetCell(i, 32, 50, 40, 59);
        SetHit(i, 2, 2, 128);
        e.alpha[i] = 224;
        e.drawAngle[i] = angle;
        break;
    case Spinner:
        SetCell(i, 64, 48, 80, 64);
        // The hit box grows with the draw scale, e.g. scale 2 gives half extents of 8.
        SetHit(i, 4.0f * scale, 4.0f * scale, 64);
        break;
    case Star:
        SetCell(i, 64, 32, 80, 48);
        SetHit(i, 4, 4, 64);
        break;
    case HiddenSquareTurn:
        SetCell(i, 0, 64, 16, 80);
        SetHit(i, 4, 4, 254);
        e.alpha[i] = 0;
        e.mode[i] = 2;
        e.drawAngle[i] = angle;
        break;
    case HiddenSeeker:
        SetCell(i, 32, 50, 40, 59);
        SetHit(i, 2, 2, 9999);
        e.alpha[i] = 0;
        e.drawAngle[i] = angle + 1.57075f;
        break;
    case Braking:
        SetCell(i, 0, 32, 16, 48);
        SetHit(i, 2, 2, 64);
        break;
    case SpinnerSmall:
        e.textureSlot[i] = 3;
        SetCell(i, 56, 56, 64, 64);
        SetHit(i, 1, 1, 64);
        e.shadowState[i] = 1;
        break;
    case Large:
        e.textureSlot[i] = 17;
        SetCell(i, 384, 224, 416, 288);
        SetHit(i, 12, 12, 99999);
        e.alpha[i] = 192;
        break;
    case SquareTurn:
    case SquareTurnMirror:
    case Dart:
    case ZigZag:
        SetCell(i, 0, 64, 16, 80);
        SetHit(i, 4, 4, 254);
        e.alpha[i] = 192;
        e.mode[i] = 2;
        e.drawAngle[i] = angle;
        if (type == Dart) {
            e.timer[i] = 0;
        } else if (type == ZigZag) {
            e.timer[i] = 30;
            e.animDelay[i] = 0;
            e.param[i] = 0;
        }
        break;
    case Burst:
        e.textureSlot[i] = 17;
        SetCell(i, 384, 288, 416, 320);
        SetHit(i, 12, 12, 254);
        break;
    case Twirl:
        SetCell(i, 64, 64, 80, 80);
        SetHit(i, 3.0f * scale, 3.0f * scale, 64);
        break;
    case Ring:
    case RingFatal:
        // A ring from a dying enemy is the same ring, but it kills.
        e.shotType[i] = Ring;
        e.textureSlot[i] = 17;
        SetCell(i, 128, 192, 256, 320);
        SetHit(i, 48, 48, type == RingFatal ? 99999.0f : 64.0f);
        e.alpha[i] = 128;
        e.scaleX[i] = e.scaleY[i] = 1.0f;
        break;
    case Turncoat:
        SetCell(i, 64, 64, 80, 80);
        SetHit(i, 4, 4, 64);
        e.scaleX[i] = e.scaleY[i] = 1.25f;
        e.shadowState[i] = -1;
        // The `timer` argument goes to `link`, and `scale` is cut to a whole frame count (3.7
        // gives 3); the draw scale is fixed at 1.25.
        e.link[i] = timer;
        e.timer[i] = static_cast<int32_t>(scale);
        break;
    case Lance:
        SetCell(i, 32, 50, 40, 59);
        e.scaleX[i] = 1.0f;
        e.alpha[i] = 224;
        // Stage 13 lances have a bigger, harder hit box and are drawn with no blue.
        if (stageId == 13) {
            SetHit(i, 4, 4, 254);
            e.blue[i] = 0;
        } else {
            SetHit(i, 2, 2, 128);
        }
        break;
    case LanceTrail:
        SetCell(i, 32, 50, 40, 59);
        SetHit(i, 4, 4, 254);
        e.scaleX[i] = 1.0f;
        e.timer[i] = 0;
        e.drawAngle[i] = angle;
        if (stageId == 13) {
            e.blue[i] = 0;
        } else {
            // Outside stage 13 the trail is only a picture and never hits.
            SetHarmless(i);
        }
        break;
    case Smoke: {
        e.textureSlot[i] = 4;
        const int32_t pick = GameRand();
        if (pick % 100 < 50) {
            SetCell(i, 0, 384, 64, 448);
        } else {
            SetCell(i, 0, 448, 64, 512);
        }
        const int32_t spinDraw = GameRand();
        // Spin from 0 to 0.0999, e.g. a draw of 1999 gives 999 / 10000; the start angle is tilted
        // by four times that.
        e.spin[i] = static_cast<float>(spinDraw % 1000) / 10000.0f;
        SetHit(i, 12, 12, 64);
        e.alpha[i] = 64;
        e.timer[i] = 0;
        e.drawAngle[i] = angle + 4.0f * e.spin[i];
        break;
    }
    case Stretch:
        e.textureSlot[i] = 3;
        SetCell(i, 0, 56, 8, 64);
        SetHit(i, 4, 4, 64);
        e.drawAngle[i] = angle + kHalfPi;
        break;
    case MarkerL:
    case MarkerBoss:
    case MarkerH:
    case MarkerM:
    case BombMarkerL:
    case BombMarkerLockOn:
    case BombMarkerH:
    case MarkerX:
    case BombMarkerX:
        SetUpMarker(i, type, angle, timer, scale);
        break;
    case Streak:
    case GlowEntry:
    case GlowOrbit:
    case GlowFan:
    case TurnTrail:
    case Flash:
    case GlowSeeker:
    case Trail:
    case GlowFade:
        SetUpEffect(i, type, x, angle, speed, timer, scale);
        break;
    default:
        // Unknown types keep `AddShot`'s default hit box and damage and stay harmful, with a
        // fallback cell.
        e.shotType[i] = Unknown;
        e.textureSlot[i] = 3;
        SetCell(i, 0, 0, 8, 16);
        break;
    }
}

void EnemyShot2::SetUpMarker(int32_t i, int32_t type, float angle, int32_t timer, float scale) {
    using namespace BulletType;
    SetCell(i, 32, 80, 64, 112);
    // Markers never hit. `target` takes the timer argument, and `mode` takes the angle cut to a
    // whole number (2.9 gives 2).
    SetHarmless(i);
    e.scaleX[i] = e.scaleY[i] = 2.0f;
    e.timer[i] = 25;
    e.target[i] = timer;
    e.mode[i] = static_cast<int32_t>(angle);
    e.drawAngle[i] = angle;
    if (type == MarkerBoss || type == MarkerM || type == BombMarkerLockOn) {
        // Shown from their first update on.
        e.alpha[i] = 0;
        // The scale argument, cut to a whole number, goes to `link` for these three.
        e.link[i] = static_cast<int32_t>(scale);
    } else if (type == BombMarkerL) {
        // This marker ignores the angle: drawn upright, mode 2.
        e.drawAngle[i] = 0.0f;
        e.mode[i] = 2;
    }
}

void EnemyShot2::SetUpEffect(int32_t i, int32_t type, float x, float angle, float speed, int32_t timer,
                             float scale) {
    using namespace BulletType;
    // Every effect type is harmless.
    SetHarmless(i);
    switch (type) {
    case Streak:
        e.textureSlot[i] = 17;
        SetCell(i, 256, 224, 288, 256);
        e.alpha[i] = 0;
        e.green[i] = e.blue[i] = 0;
        e.scaleX[i] = 0.0f;
        // Starts at zero width and grows toward half the speed, e.g. speed 68 gives a limit of 34
        // at 2 per frame. The speed also set the velocity in `AddShot`.
        e.growLimit[i] = speed / 2.0f;
        e.damage[i] = speed / 34.0f; // the streak's growth per frame
        e.mode[i] = -1;
        e.animDelay[i] = 0;
        e.drawAngle[i] = angle;
        break;
    case GlowEntry:
        SetCell(i, 0, 64, 16, 80);
        e.alpha[i] = 0;
        e.scaleX[i] = e.scaleY[i] = 5.0f;
        e.timer[i] = 0;
        e.link[i] = timer; // the owner's pool group
        e.drawAngle[i] = angle;
        break;
    case GlowOrbit:
        SetCell(i, 0, 16, 16, 32);
        e.alpha[i] = 192;
        e.timer[i] = 0;
        e.link[i] = timer; // the owner part's kind
        // The `x` argument is both the start world x and the orbit radius.
        e.orbitRadius[i] = x;
        e.drawAngle[i] = angle;
        break;
    case GlowFan:
        SetCell(i, 0, 16, 16, 32);
        e.alpha[i] = 192;
        e.timer[i] = 0;
        e.drawAngle[i] = 1.5f * scale;
        break;
    case TurnTrail:
        SetCell(i, 0, 64, 16, 80);
        // The `timer` argument is its starting alpha; the zero hit box leaves nothing to test.
        e.alpha[i] = timer;
        e.timer[i] = 0;
        SetHit(i, 0, 0, 0);
        e.drawAngle[i] = angle;
        break;
    case Flash:
        SetCell(i, 0, 16, 16, 32);
        e.alpha[i] = 64;
        e.timer[i] = 0;
        e.drawAngle[i] = 1.5f * scale; // also its largest scale
        break;
    case GlowSeeker:
        SetCell(i, 0, 64, 16, 80);
        e.alpha[i] = 0;
        e.scaleX[i] = e.scaleY[i] = 10.0f;
        e.timer[i] = 0;
        e.drawAngle[i] = angle;
        break;
    case Trail:
        SetCell(i, 32, 50, 40, 59);
        e.alpha[i] = 255;
        e.timer[i] = 0;
        e.drawAngle[i] = angle;
        break;
    case GlowFade:
        SetCell(i, 96, 96, 128, 128);
        e.alpha[i] = 32;
        e.drawAngle[i] = 1.5f * scale;
        break;
    default:
        break;
    }
}

void EnemyShot2::RemoveShot(int32_t slot) {
    // Hands the slot back to the pool, whose type marks it free for reuse.
    EntryPool::Free(counter, e.shotType, slot);
}

void EnemyShot2::Draw(platform::Sprite* sprite) {
    // Only slots below `counter` are walked; free ones are skipped.
    for (int32_t i = 0; i < counter; ++i) {
        if (e.shotType[i] != kFree) {
            DrawSlot(sprite, i);
        }
    }
}

void EnemyShot2::DrawSlot(platform::Sprite* sprite, int32_t i) {
    const int32_t type = e.shotType[i];
    // A sprite of no size has nothing to show (and could not be placed).
    if (e.scaleX[i] == 0.0f || e.scaleY[i] == 0.0f) {
        return;
    }
    // These types come from sheet 3 whatever their stored slot, and only they can draw a shadow.
    const bool smallSheet = type == BulletType::Pellet || type == BulletType::PelletBlue ||
                            type == BulletType::Settling || type == BulletType::SpinnerSmall;
    EntryPool::SpriteDraw d = EntryPool::CellSprite(e, i, e.drawX[i], e.drawY[i]);
    // The centre is half the cell as the draw takes it, whole pixels.
    const float cellW =
        static_cast<float>(static_cast<int32_t>(e.srcRight[i]) - static_cast<int32_t>(e.srcLeft[i]));
    const float cellH =
        static_cast<float>(static_cast<int32_t>(e.srcBottom[i]) - static_cast<int32_t>(e.srcTop[i]));
    d.centerX = cellW / 2.0f;
    d.centerY = cellH / 2.0f;
    d.rotation = e.drawAngle[i] + viewAngle;
    if (smallSheet) {
        d.textureSlot = 3;
        if (e.shadowState[i] == 1) {
            // The shadow lies this far along the view angle: 64 px by default, 16 in stage 6, 8 in
            // stages 7 and 13.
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
            // Black at 0.4 scale and a third of the shot's alpha, e.g. 255 gives 85.
            shadow.color = EntryPool::Argb(e.alpha[i] / 3, 0, 0, 0);
            EntryPool::DrawSprite(sprite, shadow);
        }
    }
    // The shot's own scale and tint go on after the shadow copy, so the shadow keeps its fixed
    // size and colour.
    d.scaleX = e.scaleX[i];
    d.scaleY = e.scaleY[i];
    d.color = EntryPool::Argb(e.alpha[i], e.red[i], e.green[i], e.blue[i]);
    EntryPool::DrawSprite(sprite, d);
}

void EnemyShot2::DigestFields(StateSink& s) const {
    // Base fields first, then each per-slot array by name.
    TaskEx::DigestFields(s);
    s.Add("target", e.target);
    s.Add("hitState", e.hitState);
    s.Add("slotIndex", e.slotIndex);
    s.Add("shotType", e.shotType);
    s.Add("screenX", e.screenX);
    s.Add("screenY", e.screenY);
    s.Add("worldX", e.worldX);
    s.Add("worldY", e.worldY);
    s.Add("velX", e.velX);
    s.Add("velY", e.velY);
    s.Add("orbitRadius", e.orbitRadius);
    s.Add("drawX", e.drawX);
    s.Add("drawY", e.drawY);
    s.Add("scaleX", e.scaleX);
    s.Add("scaleY", e.scaleY);
    s.Add("drawAngle", e.drawAngle);
    s.Add("alpha", e.alpha);
    s.Add("animDelay", e.animDelay);
    s.Add("timer", e.timer);
    s.Add("spin", e.spin);
    s.Add("srcLeft", e.srcLeft);
    s.Add("srcTop", e.srcTop);
    s.Add("srcRight", e.srcRight);
    s.Add("srcBottom", e.srcBottom);
    s.Add("textureSlot", e.textureSlot);
    s.Add("animCell", e.animCell);
    s.Add("shadowState", e.shadowState);
    s.Add("link", e.link);
    s.Add("damage", e.damage);
    s.Add("growLimit", e.growLimit);
    s.Add("hitHalfW", e.hitHalfW);
    s.Add("hitHalfH", e.hitHalfH);
    s.Add("mode", e.mode);
    s.Add("posMode", e.posMode);
    s.Add("speed", e.speed);
    s.Add("red", e.red);
    s.Add("green", e.green);
    s.Add("blue", e.blue);
    s.Add("param", e.param);
}
