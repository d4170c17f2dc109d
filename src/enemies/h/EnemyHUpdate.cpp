// One frame of the pool: each entry's kind step and the common tail (wrap, projection, smoke, stage
// shadows, the fire gate), the fire patterns that carry out a fire request, and the missile warning
// written to the ship after the loop.
#include <cmath>

#include "enemies/h/EnemyH.h"
#include "enemies/h/EnemyHHooks.h"
#include "enemies/pool/EnemyPartners.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect1.h"
#include "effects/Efect2.h"
#include "stages/StageBase.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707963705062866f;
// Sentinel for the frame's nearest-missile distance. While it still holds this value after the
// loop, no alert level is written to the ship.
constexpr int32_t kNoMissile = 999999;
// Difficulty codes compared in pattern 29 to pick its shot speed; any other code gets the middle
// speed.
constexpr int32_t kEasy = 29, kHard = 28;

float Degrees(double d) {
    // Works in double and narrows to float; Degrees(10) gives about 0.1745.
    return static_cast<float>(d * 3.1415927 / 180.0);
}

// A random whole number of degrees from -5 to 5, in radians.
float Spread() {
    // The draw is taken on every call, so each Spread advances the shared random sequence by one.
    const int32_t r = GameRand();
    return Degrees(r % 11 - 5);
}

} // namespace

void EnemyH::Update() {
    // Does nothing while paused, so every entry keeps its fields unchanged.
    if (EntryCore::Paused()) {
        return;
    }
    // One Frame is shared by every entry this turn. The ship and Efect2 tasks are looked up once,
    // and nearestMissile starts at the sentinel so that the kind steps, which receive the frame,
    // can lower it.
    Frame f{FindTaskByGroup(TaskGroup::Player, 0), FindTaskByGroup(TaskGroup::Efect2, 0), priority + 0.001f,
            kNoMissile};
    // Bounded by both the live count and the array size, so a counter above kEntries never reads
    // past the arrays.
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        if (!Live(i)) {
            continue;
        }
        // State 3 lasts only until the next update. It drops to 2 before the kind step runs, so
        // the kind steps see 2 here.
        if (e.state[i] == 3) {
            e.state[i] = 2;
        }
        // A kind step that answers false skips the tail for this entry, including projection and
        // firing.
        if (!KindStep(i, f)) {
            continue;
        }
        // Liveness is checked again after the step. An entry freed by its own step still gets the
        // tail, flagged so that it adds no new entries.
        CommonTail(i, !Live(i), f);
    }
    if (f.ship != nullptr && f.nearestMissile != kNoMissile) {
        // A distance under 320 gives level 1, 716 or more gives 3, and anything between gives 2;
        // for example, 500 gives 2.
        const int32_t level = f.nearestMissile < 320 ? 1 : f.nearestMissile >= 716 ? 3 : 2;
        EnemyHHooks::Get().SetMissileAlert(f.ship, level);
    }
}

// The tail runs on a freed entry's old fields too (its draws still happen).
void EnemyH::CommonTail(int32_t i, bool freedInStep, Frame& f) {
    // The position is wrapped around the camera first, so the projection and the on-screen test
    // below use the wrapped coordinates. Sprite and hit box share the projected point.
    EntryCore::WrapToCamera(e.worldX[i], e.worldY[i], kPolicy.inclusiveWrap);
    const EntryCore::Projected p = EntryCore::ProjectDirect(e.worldX[i], e.worldY[i]);
    e.spriteX[i] = e.boxX[i] = p.x;
    e.spriteY[i] = e.boxY[i] = p.y;
    e.anchorDX[i] = e.boxX[i] - viewAnchorX;
    e.anchorDY[i] = e.boxY[i] - viewAnchorY;

    // Visible means no more than 32 pixels outside the field on any side. An entry outside that
    // area loses any fire request, so nothing fires off screen.
    const bool onScreen = fieldLeft - 32.0f <= e.spriteX[i] && e.spriteX[i] <= fieldRight + 32.0f &&
                          fieldTop - 32.0f <= e.spriteY[i] && e.spriteY[i] <= fieldBottom + 32.0f;
    if (!onScreen) {
        e.fireRequest[i] = -1;
    } else {
        // Entries under half their hit points smoke on one frame in four. The r draw happens for
        // every kind, but the further draws happen only when a puff is made: ox runs from -4 to 3,
        // and t picks one of two puff types.
        if (e.hp[i] < e.maxHp[i] * 0.5f) {
            const int32_t r = GameRand() % 4;
            const int32_t k = e.kind[i];
            // Kinds 17 to 20 and 30 never smoke.
            const bool smokes = !(k >= 17 && k <= 20) && k != 30;
            if (r == 1 && smokes && f.efect2 != nullptr) {
                GameRand(); // drawn and not used
                const int32_t ox = GameRand() % 8 - 4;
                const int32_t t = GameRand() % 2;
                static_cast<Efect2*>(f.efect2)->AddEntry(t, e.worldX[i] + static_cast<float>(ox), e.worldY[i],
                                                         e.scaleX[i], e.scaleY[i], e.angle[i], 1.0f, 0);
            }
        }
        // The ring fades in by 8 on each visible frame and stops once it reaches 192 or more;
        // starting from 0 it lands on 192 after 24 frames.
        if (e.ringAlpha[i] < 192) {
            e.ringAlpha[i] += 8;
        }
    }
    // Runs for visible and hidden entries alike.
    StageShadow(i);

    // No entry fires in the first 500 scene frames. When the projection's d is under 96, only
    // pattern 20 may still fire.
    if (sceneFrame < 500) {
        e.fireRequest[i] = -1;
    }
    if (p.d < 96.0f && e.firePattern[i] != 20) {
        e.fireRequest[i] = -1;
    }
    // Only a request of exactly 1 fires. It is reset to -1 afterwards, so one request gives one
    // volley.
    if (e.fireRequest[i] != 1) {
        return;
    }
    Fire(i, freedInStep);
    e.fireRequest[i] = -1;
}

// Stage 3's clouds and stage 9's open ground hide the shadow where it falls on them.
void EnemyH::StageShadow(int32_t i) {
    auto* stage = static_cast<StageBase*>(FindTaskByGroup(TaskGroup::Stage, 0));
    // Stage 3 sets mode 2. It then turns the shadow off over tile 63, 64 units to the right, but
    // only when the 4-by-4 box 64 units along viewAngle does not hit cloud type 6. Stage 9 does
    // the same with tile 0 and leaves entries with mode -1 alone. Other stages keep the mode the
    // entry holds.
    if (stageId == 3) {
        e.shadowMode[i] = 2;
        const float ox = std::cos(viewAngle) * 64.0f;
        const float oy = std::sin(viewAngle) * 64.0f;
        if (auto* clouds = static_cast<Efect1*>(FindTaskByGroup(TaskGroup::Efect1, 0))) {
            const float x = e.boxX[i] + ox;
            const float y = e.boxY[i] + oy;
            if (clouds->HitTestSolid(x - 2.0f, y - 2.0f, x + 2.0f, y + 2.0f) == 6) {
                return;
            }
        }
        if (stage != nullptr && stage->TileAt(e.worldX[i] + 64.0f, e.worldY[i]) == 63) {
            e.shadowMode[i] = 0;
        }
    } else if (stageId == 9 && e.shadowMode[i] != -1) {
        e.shadowMode[i] = 2;
        if (stage != nullptr && stage->TileAt(e.worldX[i] + 64.0f, e.worldY[i]) == 0) {
            e.shadowMode[i] = 0;
        }
    }
}

void EnemyH::Fire(int32_t i, bool freedInStep) {
    // Splits patterns three ways. Aimed patterns need the ship task and are skipped entirely
    // without it (no sound, no random draws). Patterns 7, 19 and 28 spawn pool entries. Every
    // other code, unknown ones included, goes to FireFixed.
    const int32_t pattern = e.firePattern[i];
    TaskEx* ship = FindTaskByGroup(TaskGroup::Player, 0);
    TaskEx* shots = FindTaskByGroup(TaskGroup::EnemyShot2, 0);
    switch (pattern) {
    case 2:
    case 3:
    case 4:
    case 8:
    case 9:
    case 10:
    case 18:
    case 20:
    case 22:
    case 23:
    case 24:
    case 27:
    case 29:
    case 30:
        if (ship != nullptr) {
            FireAimed(i, pattern, ship, shots);
        }
        break;
    case 7:
    case 19:
    case 28:
        // An entry freed by its own step adds nothing: its slot may not be taken again this turn.
        if (!freedInStep) {
            FireEntries(i, pattern);
        }
        break;
    default:
        FireFixed(i, pattern, shots);
        break;
    }
}

// Patterns that need the ship.
void EnemyH::FireAimed(int32_t i, int32_t pattern, TaskEx*, TaskEx* shots) {
    const float x = e.worldX[i];
    const float y = e.worldY[i];
    // Aimed shots head for the camera position, not the ship task's own fields; the ship pointer
    // only gates the call.
    const float aim = std::atan2(cameraY - y, cameraX - x);
    const float base = shotSpeed;
    auto shot = [&](int32_t type, float sx, float sy, float a, float speed, int32_t timer, float scale,
                    int32_t last) {
        EnemyPartners::Get().AddEnemyShot(shots, type, sx, sy, a, speed, timer, scale, last);
    };
    // jitter turns a draw into a fraction: with r % 10 = 7 and div 10, it adds 0.7 to the speed.
    auto jitter = [](int32_t r, int32_t n, double div) { return static_cast<float>((r % n) / div); };
    switch (pattern) {
    case 2:
        PlaySe(7);
        if (shots != nullptr) {
            shot(2, x, y, aim, base, 100, 1.0f, 0);
        }
        break;
    case 3:
    case 20:
    case 30: {
        const float spread = Spread();
        if (shots != nullptr) {
            const int32_t r = GameRand();
            // Pattern 3 fires type 3, pattern 20 type 9 and pattern 30 type 38, all at base speed
            // plus 0 to 0.9.
            shot(pattern == 3    ? 3
                 : pattern == 20 ? 9
                                 : 38,
                 x, y, aim + spread, base + jitter(r, 10, 10.0), 0, 1.0f, 0);
        }
        PlaySe(pattern == 30 ? 106 : 23);
        break;
    }
    case 4:
        if (shots != nullptr) {
            // The timer is a quarter of the distance: at 400 units the shot gets timer 100 at
            // speed 3.
            const int32_t d = static_cast<int32_t>(DistanceToCamera(EntryIndex(i)));
            shot(4, x, y, aim, 3.0f, d / 4, 1.0f, 0);
        }
        break;
    case 8:
    case 18: {
        const float spread = Spread();
        const float s = e.scaleX[i];
        // Pattern 8 fires along the heading and pattern 18 at the camera. Two muzzles sit either
        // side of that direction, at angle o and distance g, and both grow with scale. At scale 1,
        // pattern 8 uses 0.15 rad and 28 units, and pattern 18 uses 0.5 rad and 16 units.
        const float a = pattern == 8 ? e.angle[i] + 1.5700000524520874f + spread : aim + spread;
        const float o = (s - 1.0f) / 40.0f + (pattern == 8 ? 0.15f : 0.5f);
        const float g = (pattern == 8 ? 28.0f : 16.0f) * s;
        if (shots != nullptr) {
            shot(3, x + std::cos(a + o) * g, y + std::sin(a + o) * g, a, base, 0, s, 0);
            shot(3, x + std::cos(a - o) * g, y + std::sin(a - o) * g, a, base, 0, s, 0);
        }
        PlaySe(23);
        break;
    }
    case 9:
        if (shots != nullptr) {
            // Three shots 10 degrees apart, at double base speed.
            for (int32_t k = -1; k <= 1; ++k) {
                shot(3, x, y, aim + Degrees(10 * k), base * 2.0f, 0, 1.0f, 0);
            }
        }
        PlaySe(23);
        break;
    case 10:
        if (shots != nullptr) {
            shot(6, x, y, aim + Spread(), 3.0f, 0, 1.0f, 0);
        }
        break;
    case 22:
    case 24: {
        const int32_t ra = GameRand();
        // Random direction of 0 to 359 degrees and speed from 2.0 to 3.999. Pattern 22 fires type
        // 8 at scale 1, pattern 24 type 31 at scale 1.25.
        const float a = Degrees(ra % 360);
        const int32_t rs = GameRand();
        const float speed = static_cast<float>(2.0 + (rs % 2000) / 1000.0);
        if (shots != nullptr) {
            shot(pattern == 22 ? 8 : 31, x, y, a, speed, 0, pattern == 22 ? 1.0f : 1.25f, 0);
        }
        break;
    }
    case 23: {
        const float spread = Spread();
        if (shots != nullptr) {
            const int32_t r = GameRand();
            // The timer argument carries the entry's ownerId and the scale argument its slot
            // index. Speed runs from 2.0 to 4.99.
            shot(34, x, y, aim + spread, static_cast<float>(2.0 + (r % 300) / 100.0), e.ownerId[i],
                 static_cast<float>(i), 0);
        }
        break;
    }
    case 27: {
        const float spread = Spread();
        const int32_t r = GameRand();
        const float speed = static_cast<float>(2.0 + (r % 2000) / 1000.0);
        if (shots != nullptr) {
            shot(31, x, y, aim + spread, speed, 0, 1.0f, -2);
        }
        break;
    }
    default: {      // 29
        GameRand(); // drawn and not used
        // kEasy gives speed 8, kHard 12 and any other difficulty 10, for three shots 10 degrees
        // apart.
        const float speed = difficulty == kEasy ? 8.0f : difficulty == kHard ? 12.0f : 10.0f;
        if (shots != nullptr) {
            for (int32_t k = -1; k <= 1; ++k) {
                shot(5, x, y, aim + Degrees(10 * k), speed, 0, 1.0f, 0);
            }
        }
        break;
    }
    }
}

// Patterns that fire without looking for the ship.
void EnemyH::FireFixed(int32_t i, int32_t pattern, TaskEx* shots) {
    const float x = e.worldX[i];
    const float y = e.worldY[i];
    const float aim = std::atan2(cameraY - y, cameraX - x);
    // heading is the facing angle plus a quarter turn, the direction these patterns treat as
    // forward. A null shots task only skips the adds; sounds and random draws still happen.
    const float heading = e.angle[i] + kHalfPi;
    const float base = shotSpeed;
    auto shot = [&](int32_t type, float a, float speed, int32_t timer, float scale, int32_t last) {
        if (shots != nullptr) {
            EnemyPartners::Get().AddEnemyShot(shots, type, x, y, a, speed, timer, scale, last);
        }
    };
    switch (pattern) {
    case 0:
        shot(0, heading, base * 1.5f, 0, 1.5f, 0);
        PlaySe(23);
        break;
    case 1: {
        const int32_t r = GameRand() % 360;
        // Sixteen shots 22.5 degrees apart form a full ring, starting at a random whole degree, at
        // 4 below base speed.
        for (int32_t k = 0; k < 16; ++k) {
            shot(0, Degrees(r + 22.5 * k), base - 4.0f, 0, 1.25f, 0);
        }
        break;
    }
    case 5:
        for (int32_t k = 0; k < 5; ++k) {
            // Five shots at fixed world angles of 70, 80, 90, 100 and 110 degrees, whatever way
            // the entry faces.
            shot(1, static_cast<float>(70 + 10 * k) * 0.01745329238474369f, base, 0, 1.0f, 0);
        }
        break;
    case 11: {
        const float spread = Spread();
        PlaySe(25);
        shot(996, aim + spread, 3.0f, 0, 1.0f, 0);
        break;
    }
    case 12:
    case 13:
        if (shots != nullptr) {
            shot(pattern == 12 ? 8 : 9, aim + Spread(), 3.0f, 0, 1.0f, 0);
        }
        break;
    case 14:
        if (shots != nullptr) {
            shot(3, aim + Spread(), base * 2.0f, 0, 1.0f, 0);
        }
        PlaySe(23);
        break;
    case 15: {
        const int32_t r = GameRand() % 31415;
        // Start angle of 0 to 3.1414 rad, then eight shots 45 degrees apart.
        const float start = static_cast<float>(r / 10000.0);
        for (int32_t k = 0; k < 8; ++k) {
            shot(8, start + Degrees(45 * k), 2.0f, 0, 1.0f, 0);
        }
        break;
    }
    case 16:
        GameRand(); // drawn and not used
        PlaySe(23);
        // Patterns 16 and 17 add the entry's own speed to the base speed.
        shot(3, heading, e.speed[i] + base, 0, 1.0f, 0);
        break;
    case 17:
        PlaySe(23);
        for (int32_t k = -1; k <= 1; ++k) {
            shot(3, heading + Degrees(10 * k), e.speed[i] + base, 0, 1.0f, 0);
        }
        break;
    case 21:
        shot(32, 0.0f, 0.0f, 0, 1.0f, 0);
        break;
    case 25:
        PlaySe(93);
        // Patterns 25 and 26 pass the slot index as the last argument, with timer 3.
        shot(850, heading, 3.0f, 3, 1.0f, i);
        break;
    case 26:
        shot(37, heading, 3.0f, 3, 0.1f, i);
        break;
    default:
        break; // 6 and codes outside the table fire nothing
    }
}

// Patterns that add entries to this pool.
void EnemyH::FireEntries(int32_t i, int32_t pattern) {
    const float x = e.worldX[i];
    const float y = e.worldY[i];
    switch (pattern) {
    case 7: {
        // Each kind-200 child takes the current objectSerial, which then advances by one.
        const int32_t s = objectSerial;
        objectSerial += 1;
        AddEntry(200, x, y, 0.0f, s, 0);
        break;
    }
    case 19: {
        const int32_t s = GameRand() % 150;
        const int32_t r = GameRand() % 200;
        // Pattern 19 launches kind 201 backwards. Its angle is the facing minus about pi plus an
        // offset of -0.1 to 0.099, and its fifth argument runs from 150 to 299.
        const float a = static_cast<float>(e.angle[i] - 3.1414999961853027 + r / 1000.0 - 0.1);
        AddEntry(201, x, y, a, s + 150, 0);
        break;
    }
    default: { // 28
        const int32_t r = GameRand() % 360;
        // Pattern 28 adds kind 209 at a random whole-degree angle, with 0 and 9999 as its last two
        // arguments.
        AddEntry(209, x, y, Degrees(r), 0, 9999);
        break;
    }
    }
}
