// One frame of the pool: the sweep of last frame's destroyed entries, each entry's kind step and the
// common steps (wrap, projection, sub-boxes, indexes, firing gate, screen bookkeeping, shadow cover),
// and the fire patterns that carry out a kind's fire request.
#include <cmath>

#include "enemies/l/EnemyL.h"
#include "enemies/l/EnemyLKinds.h"
#include "enemies/pool/EnemyPartners.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect1.h"
#include "stages/StageBase.h"

namespace {

// kDeg turns whole degrees into radians, so 10 * kDeg is about 0.1745 and the five-way fans below
// span -20 to 20 degrees.
constexpr float kPi = 3.14159265f;
constexpr float kHalfPi = 1.57079637f;
constexpr float kDeg = kPi / 180.0f;

// A random whole number of degrees from -5 to 5, in radians.
float Spread() {
    // For r = 21, 21 % 11 is 10, so the result is 5 degrees (about 0.0873 radians); for r = 27 it
    // is 0. Each call takes exactly one GameRand draw.
    const int32_t r = GameRand();
    return static_cast<float>(r % 11 - 5) * kPi / 180.0f;
}

} // namespace

// One frame of the pool: the sweep of destroyed entries, then for each live entry its kind step
// followed by the common steps.
void EnemyL::Update() {
    if (EntryCore::Paused()) {
        return;
    }
    // Both tasks are looked up once per frame and handed to every entry's common steps; either can
    // be null, and ShadowCover tests each before use.
    TaskEx* stage = FindTaskByGroup(TaskGroup::Stage, 0);
    TaskEx* effects1 = FindTaskByGroup(TaskGroup::Efect1, 0);
    // Sweep runs before the count test, so entries destroyed last frame are gone first; when none
    // remain, no kind or common step runs this frame.
    EntryCore::Sweep(kPolicy, e, counter);
    if (counter <= 0) {
        return;
    }
    EntryCore::ForEachUsed(counter, e, [&](int32_t i) {
        // A 3 set during one frame is seen as 2 by the next frame's kind step.
        if (e.state[i] == 3) {
            e.state[i] = 2;
        }
        // The kinds' own steps come here; a kind without one goes straight on.
        EnemyLKinds::Step(*this, i); // the ground families
        // This runs after the kind step, so it sees the kind's latest lockCount and state; it
        // takes one GameRand draw per qualifying entry, which shifts every later draw in the
        // frame.
        if (e.lockCount[i] == -1 && e.state[i] != 63) {
            e.lockBlink[i] = GameRand() % 2;
        }
        CommonSteps(i, stage, effects1);
    });
}

// The order matters: the fire gate needs this frame's projected distance, the screen test needs
// the new sprite position, and Fire runs last so every cancel above applies first.
void EnemyL::CommonSteps(int32_t i, TaskEx* stage, TaskEx* effects1) {
    const int32_t k = e.kind[i];
    // Wrapping first keeps the entry within half a world of the camera, so the projected distance
    // is the short way round.
    EntryCore::WrapToCamera(e.worldX[i], e.worldY[i], kPolicy.inclusiveWrap);
    // Planes high up and their markers lie farther from the ship on the screen.
    const bool raised =
        k == 2 || k == 3 || (k == kKindMarker && (e.deathMode[i] == 3 || e.deathMode[i] == 4));
    // Raised kinds pass their scaleX as the projection factor; all others pass 1.0.
    const EntryCore::Projected p =
        EntryCore::ProjectDirect(e.worldX[i], e.worldY[i], raised ? e.scaleX[i] : 1.0f);
    // ProjectSubBoxes reads boxX and boxY for single-box entries, so it must come after these.
    e.boxX[i] = e.spriteX[i] = p.x;
    e.boxY[i] = e.spriteY[i] = p.y;
    ProjectSubBoxes(i);

    // The index is refreshed every frame after the position has moved.
    if (k == kKindCellFiled) {
        FileInCell(EntryIndex(i));
    } else if (k == kKindSolidListed) {
        UpdateSolidList(EntryIndex(i));
    }

    // Kind 301 skips the fire gate and the source-cell update; its fireRequest reaches the fire
    // step unchanged.
    if (k != 301) {
        // Kind 109 at distance 100 keeps its request (100 is not below 64), while a kind on the
        // default 160 loses it at the same distance. Before sceneFrame 500, every kind but 301
        // loses its request.
        const float threshold = k == 108 ? 0.0f : k == 109 ? 64.0f : 160.0f;
        if (p.d < threshold || sceneFrame < 500) {
            e.fireRequest[i] = -1;
        }
        // The bounds are inclusive, so an entry exactly on a field edge counts as on screen.
        const bool onScreen = fieldLeft <= e.spriteX[i] && e.spriteX[i] <= fieldRight &&
                              fieldTop <= e.spriteY[i] && e.spriteY[i] <= fieldBottom;
        if (onScreen) {
            if (k < 300 && k != kKindMarker) {
                // The frame picks a 32-by-32 cell from a sheet 16 cells wide: frame 35 gives
                // column 3 and row 2, so left 96, right 128, top 64, bottom 96.
                e.srcLeft[i] = static_cast<float>((e.frame[i] % 16) * 32);
                e.srcRight[i] = e.srcLeft[i] + 32.0f;
                e.srcTop[i] = static_cast<float>((e.frame[i] / 16) * 32);
                e.srcBottom[i] = e.srcTop[i] + 32.0f;
            }
        } else if (e.fireRequest[i] == 1 && k > 50) {
            e.fireRequest[i] = -1;
        }
    }

    if ((stageId == 3 || stageId == 9) && e.shadowMode[i] != -1) {
        ShadowCover(i, stage, effects1);
    }

    // A request is spent by its pattern, whatever the pattern did; a value other than 1 is a
    // kind's own state (the hangar's armed and idle) and stays.
    if (e.fireRequest[i] == 1) {
        Fire(i);
        e.fireRequest[i] = -1;
    }
}

// A single-box entry copies the main position into slot 0; with several boxes each one is wrapped
// and projected from the world position its kind placed.
void EnemyL::ProjectSubBoxes(int32_t i) {
    if (e.subBoxCount[i] <= 1) {
        e.subScreenX[i][0] = e.boxX[i];
        e.subScreenY[i][0] = e.boxY[i];
        e.subWorldX[i][0] = e.worldX[i];
        e.subWorldY[i][0] = e.worldY[i];
        return;
    }
    // A subBoxCount above kSubBoxes projects only the first kSubBoxes slots.
    for (int32_t j = 0; j < e.subBoxCount[i] && j < kSubBoxes; ++j) {
        // Sub-boxes wrap with false regardless of kPolicy and project with the default factor,
        // even for raised kinds.
        EntryCore::WrapToCamera(e.subWorldX[i][j], e.subWorldY[i][j], false);
        const EntryCore::Projected p = EntryCore::ProjectDirect(e.subWorldX[i][j], e.subWorldY[i][j]);
        e.subScreenX[i][j] = p.x;
        e.subScreenY[i][j] = p.y;
    }
}

// In the stages with solid clouds and open water the shadow is hidden where it falls on them.
void EnemyL::ShadowCover(int32_t i, TaskEx* stage, TaskEx* effects1) {
    StageBase* map = static_cast<StageBase*>(stage);
    // Stage 3 sets the shadow to 2 first. A solid hit of 6 at the probe point returns early and
    // keeps it; otherwise tile 63 under the entry clears it to 0.
    if (stageId == 3) {
        e.shadowMode[i] = 2;
        if (effects1 != nullptr) {
            // The probe lies along the view angle, (scale - 0.5) * 64 from the box: scaleX 1.5
            // moves it 64 units, and scale 0.5 puts it on the box itself.
            const float px = e.boxX[i] + std::cos(viewAngle) * (e.scaleX[i] - 0.5f) * 64.0f;
            const float py = e.boxY[i] + std::sin(viewAngle) * (e.scaleY[i] - 0.5f) * 64.0f;
            // The test box is 4 by 4, centred on the probe point.
            if (static_cast<Efect1*>(effects1)->HitTestSolid(px - 2.0f, py - 2.0f, px + 2.0f, py + 2.0f) ==
                6) {
                return;
            }
        }
        // The tile is read 64 world units to the right of the entry, not under it.
        if (map != nullptr && map->TileAt(e.worldX[i] + 64.0f, e.worldY[i]) == 63) {
            e.shadowMode[i] = 0;
        }
        return;
    }
    const int32_t k = e.kind[i];
    // In stage 9, kinds 508, 200 and 201 keep whatever shadowMode they had; every other kind
    // becomes 2, or 0 over tile 0.
    if (k == 508 || k == 200 || k == 201) {
        return;
    }
    e.shadowMode[i] = 2;
    if (map != nullptr && map->TileAt(e.worldX[i] + 64.0f, e.worldY[i]) == 0) {
        e.shadowMode[i] = 0;
    }
}

void EnemyL::Fire(int32_t i) {
    const int32_t pattern = e.firePattern[i];
    // Each pattern number goes to exactly one helper, whose own switch lists the same numbers.
    switch (pattern) {
    case 0:
    case 3:
    case 5:
    case 6:
    case 10:
    case 15:
    case 17:
    case 23:
        FireBullets(i, pattern);
        break;
    case 7:
    case 19:
    case 20:
    case 25:
        FireEntries(i, pattern);
        break;
    case 18:
    case 21:
    case 22:
    case 26:
        FireShots(i, pattern);
        break;
    default:
        break; // 99999, 999999 and any other value fire nothing
    }
}

// Patterns that add enemy bullets.
void EnemyL::FireBullets(int32_t i, int32_t pattern) {
    // With no bullet pool the shot lambda drops each bullet, but sounds and random draws still
    // happen.
    TaskEx* shots = FindTaskByGroup(TaskGroup::EnemyShot2, 0);
    const float x = e.worldX[i];
    const float y = e.worldY[i];
    // aim points from the entry toward the camera; h and b are the entry's angle turned 90 degrees
    // one way and the other.
    const float aim = std::atan2(cameraY - y, cameraX - x);
    const float h = e.angle[i] + kHalfPi;
    const float b = e.angle[i] - kHalfPi;
    auto shot = [&](int32_t type, float sx, float sy, float a, float speed, int32_t timer, float scale,
                    int32_t extra) {
        if (shots != nullptr) {
            EnemyPartners::Get().AddEnemyShot(shots, type, sx, sy, a, speed, timer, scale, extra);
        }
    };
    switch (pattern) {
    case 0:
        // Pattern 0 fires one fast bullet sized by the entry's scaleX.
        shot(0, x, y, h, 20.0f, 0, e.scaleX[i], 0);
        break;
    case 3: {
        const float spread = Spread();
        PlaySe(23);
        shot(3, x, y, aim + spread, shotSpeed, 0, 1.0f, 0);
        break;
    }
    case 5:
        for (int32_t k = 0; k < 5; ++k) {
            // Pattern 5 ignores aim: its five bullets leave at fixed angles of 70, 80, 90, 100 and
            // 110 degrees.
            shot(1, x, y, static_cast<float>(70 + 10 * k) * kDeg, 4.0f, 0, 1.0f, 0);
        }
        break;
    case 6:
        for (int32_t k = -2; k <= 2; ++k) {
            // Pattern 6 fans five bullets at -20, -10, 0, 10 and 20 degrees around aim.
            shot(1, x, y, aim + static_cast<float>(10 * k) * kDeg, 3.0f, 0, 1.0f, 0);
        }
        break;
    case 10: {
        // Both draws are made with or without a bullet pool (the bullet is then dropped).
        const float spread = Spread();
        const int32_t r = GameRand();
        // The speed runs from 2.0 up to 2.999: r = 1234 gives 234 / 1000, so 2.234.
        shot(31, x, y, aim + spread, 2.0f + static_cast<float>(r % 1000) / 1000.0f, 0, 1.0f, 0);
        break;
    }
    case 15: {
        PlaySe(32);
        // With shotSpeed 3, s is 4. The two bullets start 48 units out on either side and both
        // travel along b, one at s and one at -s.
        const float s = 2.0f * shotSpeed - 2.0f;
        shot(15, x + 48.0f * std::cos(b), y + 48.0f * std::sin(b), b, s, 0, 1.5f, 0);
        shot(15, x + 48.0f * std::cos(h), y + 48.0f * std::sin(h), b, -s, 0, 1.5f, 0);
        break;
    }
    case 17: {
        PlaySe(32);
        const float s = 2.0f * shotSpeed - 2.0f;
        // Pattern 17 starts both bullets on the h side, 0.3 radians either side of h, both moving
        // at -s along b.
        shot(15, x + 48.0f * std::cos(h + 0.3f), y + 48.0f * std::sin(h + 0.3f), b, -s, 0, 1.0f, 0);
        shot(15, x + 48.0f * std::cos(h - 0.3f), y + 48.0f * std::sin(h - 0.3f), b, -s, 0, 1.0f, 0);
        break;
    }
    case 23:
        PlaySe(93);
        // Pattern 23 passes the entry's own index as the extra value, with a timer of 5.
        shot(850, x, y, h, 3.0f, 5, 1.0f, i);
        break;
    default:
        break;
    }
}

// Patterns that add entries: missiles and mines to EnemyH, the beam to this pool.
void EnemyL::FireEntries(int32_t i, int32_t pattern) {
    TaskEx* small = FindTaskByGroup(TaskGroup::EnemyH, 0);
    const float x = e.worldX[i];
    const float y = e.worldY[i];
    const float aim = std::atan2(cameraY - y, cameraX - x);
    switch (pattern) {
    case 7:
        if (small != nullptr) {
            // The serial is taken and objectSerial advanced only when the EnemyH pool exists.
            const int32_t serialNow = objectSerial;
            objectSerial += 1;
            EnemyPartners::Get().AddEnemyH(small, 200, x, y, aim, serialNow, 0);
        }
        break;
    case 19: {
        // The spread is drawn before the null test, so the random sequence does not depend on the
        // pool being present.
        const float spread = Spread();
        if (small != nullptr) {
            EnemyPartners::Get().AddEnemyH(small, 209, x, y, aim + spread, 0, 0);
        }
        break;
    }
    case 20: {
        const int32_t r = GameRand();
        // t is a heading in radians from 0 up to 6.282: r = 3141 gives 3.141, ignoring aim.
        const float t = static_cast<float>(r % 6283) / 1000.0f;
        if (small != nullptr) {
            EnemyPartners::Get().AddEnemyH(small, 210, x, y, t, 0, 0);
        }
        break;
    }
    case 25: {
        // Pattern 25 adds to this pool itself, so it always consumes a serial and always plays its
        // sound.
        const float a = aim + Spread();
        const int32_t serialNow = objectSerial;
        objectSerial += 1;
        AddEntry(kKindBeam, x, y, a, serialNow, 0, 0);
        PlaySe(96);
        break;
    }
    default:
        break;
    }
}

// Patterns that add to the low shots or to the player's own shots, and the sound-only pattern.
void EnemyL::FireShots(int32_t i, int32_t pattern) {
    const float x = e.worldX[i];
    const float y = e.worldY[i];
    const float h = e.angle[i] + kHalfPi;
    // onScreen uses a 64-unit margin and gates only the sounds; the shots are added either way.
    const bool onScreen = IsOnScreen(EntryIndex(i), 64.0f) == 1;
    switch (pattern) {
    case 18: {
        TaskEx* low = FindTaskByGroup(TaskGroup::LowShot, 0);
        if (low == nullptr) {
            break;
        }
        const int32_t k = e.kind[i];
        // Kinds from kKindFirstHostile up use type 101 at speed 32; below it, type 100 at 30 for
        // kinds 2 and 3 and at 28 for the rest.
        const int32_t type = k < kKindFirstHostile ? 100 : 101;
        const float speed = k >= kKindFirstHostile ? 32.0f : (k == 2 || k == 3) ? 30.0f : 28.0f;
        EnemyPartners::Get().AddLowShot(low, type, x, y, speed, e.partner[i], h, e.scaleX[i],
                                        e.targetScale[i], 0);
        break;
    }
    case 21:
        if (onScreen) {
            PlaySe(23);
        }
        break;
    case 22: {
        if (onScreen) {
            PlaySe(23);
        }
        TaskEx* low = FindTaskByGroup(TaskGroup::LowShot, 0);
        if (low == nullptr) {
            break;
        }
        for (int32_t k = -2; k <= 2; ++k) {
            // Five shots move at the entry's speed plus 12, fanned from -20 to 20 degrees around
            // h.
            EnemyPartners::Get().AddLowShot(low, 102, x, y, e.speed[i] + 12.0f, e.partner[i],
                                            h + static_cast<float>(10 * k) * kDeg, e.scaleX[i],
                                            e.targetScale[i], 0);
        }
        break;
    }
    case 26: {
        if (onScreen) {
            PlaySe(23);
        }
        TaskEx* mine = FindTaskByGroup(TaskGroup::MyShot2, 0);
        if (mine == nullptr) {
            break;
        }
        for (int32_t k = -2; k <= 2; ++k) {
            // Pattern 26 adds the same fan of five to the player's own shot pool, at scale 1.0.
            EnemyPartners::Get().AddMyShot(mine, 0, x, y, e.speed[i] + 12.0f, 0,
                                           h + static_cast<float>(10 * k) * kDeg, 1.0f, 0);
        }
        break;
    }
    default:
        break;
    }
}
