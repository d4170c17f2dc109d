// Efect2 sparks, flashes, rays, glows, streaks and rings (kinds 0-11).
#include <cmath>

#include "Efect2.h"
#include "EntryPool.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"

namespace {
// Sets up and advances entries of kinds 0 to 11 in the parallel arrays of e, dispatching on
// e.kind. SetUpSparkKind seeds texture slot, cell, alpha, scale and motion from GameRand, and
// StepSparkKind runs once per update, moving, scaling and fading each entry. Shared helpers in
// EntryPool handle the fade curves, field checks and gliding. Kind 10 debris can spawn kind 17
// puffs into the first Efect2 task. FreeEntry releases an entry once its lifetime or alpha is
// spent.
constexpr float kPi = 3.14159265f;
}

void Efect2::SetFlashCell(int32_t i) {
    const float f = static_cast<float>(e.frame[i]);
    if (e.kind[i] == 0) {
        // Kind 0 uses 16x16 cells along y 304. Every other kind reaching here uses 12-wide,
        // 15-high cells along y 336.
        SetCell(i, 128.0f + 16.0f * f, 304.0f, 144.0f + 16.0f * f, 320.0f);
    } else {
        SetCell(i, 12.0f * f, 336.0f, 12.0f * f + 12.0f, 351.0f);
    }
}

void Efect2::SetGlowCell(int32_t i) {
    const float f = static_cast<float>(e.frame[i]);
    if (e.kind[i] == 5) {
        SetCell(i, 192.0f + 16.0f * f, 304.0f, 208.0f + 16.0f * f, 320.0f);
    } else {
        SetCell(i, 448.0f + 16.0f * f, 96.0f, 464.0f + 16.0f * f, 112.0f);
    }
}

void Efect2::SetUpSparkKind(int32_t i) {
    switch (e.kind[i]) {
    case 0:
    case 1:
        e.textureSlot[i] = 0;
        // Alpha starts at 0 because StepFlash fades it in.
        e.alpha[i] = 0;
        e.frame[i] = GameRand() % 8;
        SetFlashCell(i);
        break;
    case 2:
    case 7: {
        e.textureSlot[i] = 1;
        e.alpha[i] = 255;
        const int32_t spread = GameRand() % 5;
        // The travel direction is the entry's angle turned by 0.3π to 0.7π in steps of 0.1π.
        const float d = e.angle[i] + (0.3f + 0.1f * static_cast<float>(spread)) * kPi;
        const int32_t sx = GameRand() % 20;
        // Each velocity component gets its own factor in 0..1.9, so the actual heading can drift
        // from d.
        e.velocityX[i] = std::cos(d) * 0.1f * static_cast<float>(sx);
        const int32_t sy = GameRand() % 20;
        e.velocityY[i] = std::sin(d) * 0.1f * static_cast<float>(sy);
        const int32_t life = GameRand() % 20;
        // Lifetime of 20..39 updates, counted down in intParam.
        e.intParam[i] = 20 + life;
        // angle was only needed for the direction above; from here on it holds the spin that
        // StepSparkKind adds to.
        e.angle[i] = EntryPool::WholeRadian();
        SetCell(i, 64.0f, 16.0f, 72.0f, 24.0f);
        break;
    }
    case 3:
        e.textureSlot[i] = 1;
        SetCell(i, 0.0f, 48.0f, 16.0f, 64.0f);
        e.alpha[i] = 192;
        break;
    case 4: {
        e.textureSlot[i] = 21;
        e.alpha[i] = 128;
        const int32_t turn = GameRand() % 10;
        // velocityX is reused as a spin step per update, in -0.01..0.008.
        e.velocityX[i] = static_cast<float>(turn) / 500.0f - 0.01f;
        const int32_t k = GameRand() % 4;
        // Picks one of four 512x32 strips.
        SetCell(i, 0.0f, 32.0f * k, 512.0f, 32.0f * k + 32.0f);
        break;
    }
    case 5:
    case 6:
        e.textureSlot[i] = 0;
        e.timer[i] = 0;
        e.alpha[i] = 0;
        e.frame[i] = GameRand() % 4;
        break;
    case 8:
    case 9: {
        e.textureSlot[i] = 17;
        if (e.kind[i] == 8) {
            SetCell(i, 448.0f, 448.0f, 512.0f, 512.0f);
        } else {
            SetCell(i, 384.0f, 448.0f, 448.0f, 512.0f);
        }
        const int32_t sr = GameRand() % 100;
        // s lies in 0.1..0.298; for example sr = 50 gives s = 0.2, scaleY 4 and speed 16.
        const float s = static_cast<float>(sr) / 500.0f + 0.1f;
        e.scaleX[i] = s;
        e.scaleY[i] = 20.0f * s;
        e.speed[i] = 80.0f * s;
        const int32_t al = GameRand() % 96;
        e.alpha[i] = 64 + al;
        const int32_t ar = GameRand() % 6283;
        const float a = static_cast<float>(ar) / 1000.0f - kPi / 2.0f;
        e.angle[i] = a;
        // Motion runs a quarter turn behind the drawn angle, so the streak moves along its long
        // axis.
        e.velocityX[i] = std::cos(a - kPi / 2.0f) * e.speed[i];
        e.velocityY[i] = std::sin(a - kPi / 2.0f) * e.speed[i];
        break;
    }
    case 10: {
        e.textureSlot[i] = 1;
        e.alpha[i] = 255;
        e.angle[i] = EntryPool::WholeRadian();
        const int32_t s = GameRand() % 6000;
        // Speed lies in 2..7.999.
        e.speed[i] = static_cast<float>(s) / 1000.0f + 2.0f;
        e.velocityX[i] = std::cos(e.angle[i]) * e.speed[i];
        e.velocityY[i] = std::sin(e.angle[i]) * e.speed[i];
        const int32_t unused = GameRand() % 30;
        (void)unused;
        e.frame[i] = 0;
        e.timer[i] = 2;
        SetCell(i, 64.0f, 24.0f, 72.0f, 32.0f);
        break;
    }
    case 11:
        e.textureSlot[i] = 18;
        SetCell(i, 0.0f, 0.0f, 128.0f, 128.0f);
        e.alpha[i] = 96;
        e.scaleX[i] = e.scaleY[i] = 0.5f;
        e.intParam[i] = 0;
        e.frame[i] = 0;
        break;
    default:
        break; // kinds without a set-up of their own keep the common values
    }
}

void Efect2::StepSparkKind(int32_t i) {
    switch (e.kind[i]) {
    case 0:
    case 1:
        StepFlash(i);
        break;
    case 2:
    case 7:
        e.intParam[i] -= 1;
        e.worldX[i] += e.velocityX[i];
        e.worldY[i] += e.velocityY[i];
        e.scaleX[i] -= 0.01f;
        e.scaleY[i] -= 0.01f;
        e.angle[i] += 0.01f;
        if (e.intParam[i] < 0) {
            FreeEntry(i);
        }
        if (--e.timer[i] < 0) {
            e.timer[i] = 2;
            // Frames cycle 0..7 every 3 updates across 8-pixel cells in row y 16.
            e.frame[i] = e.frame[i] >= 7 ? 0 : e.frame[i] + 1;
            SetCell(i, 64.0f + 8.0f * e.frame[i], 16.0f, 72.0f + 8.0f * e.frame[i], 24.0f);
        }
        break;
    case 3:
        e.alpha[i] -= 4;
        e.scaleX[i] += 0.05f;
        e.scaleY[i] += 0.05f;
        if (e.alpha[i] < 0) {
            e.alpha[i] = 0;
            FreeEntry(i);
        }
        break;
    case 4: {
        e.angle[i] += e.velocityX[i];
        const int32_t n = GameRand() % 8;
        // Alpha drops by a random 0..7 each update until it is 8 or less, then the entry is freed.
        if (e.alpha[i] > 8) {
            e.alpha[i] -= n;
        } else {
            FreeEntry(i);
        }
        break;
    }
    case 5:
    case 6:
        StepGlow(i);
        break;
    case 8:
    case 9:
        e.worldX[i] += e.velocityX[i];
        e.worldY[i] += e.velocityY[i];
        e.scaleY[i] += 0.5f;
        if (e.scaleX[i] > 0.1f) {
            e.scaleX[i] -= 0.02f;
        }
        if (e.alpha[i] > 2) {
            e.alpha[i] -= 2;
        } else {
            e.alpha[i] = 0;
            FreeEntry(i);
        }
        break;
    case 10:
        StepDebrisSpark(i);
        break;
    case 11:
        // The growth step rises by 2/120 each update, so after n updates scale is 0.5 +
        // n(n+1)/120. Alpha falls from 96 by 4 and drops below 4 on the 24th update, at scale 5.5,
        // so the fade ends the ring before the scale-10 check does.
        if (e.scaleX[i] >= 10.0f) {
            FreeEntry(i);
            break;
        }
        e.intParam[i] += 2;
        e.scaleX[i] = e.scaleY[i] = e.scaleX[i] + static_cast<float>(e.intParam[i]) / 120.0f;
        e.alpha[i] -= 4;
        if (e.alpha[i] < 4) {
            e.alpha[i] = 0;
            FreeEntry(i);
        }
        break;
    default:
        break;
    }
}

// Kinds 0 and 1: fade in over three frames (30, 60, 96), out by 4, freed in the 24th update.
void Efect2::StepFlash(int32_t i) {
    // The pre-increment means the first update passes an age of 1. A false return from FadePuff
    // frees the entry.
    const int32_t age = ++e.intParam[i];
    e.scaleX[i] += 0.05f;
    e.scaleY[i] += 0.05f;
    if (!EntryPool::FadePuff(age, e.alpha[i])) {
        FreeEntry(i);
    }
    // A new random cell is chosen every 7 updates.
    if (--e.timer[i] < 0) {
        e.timer[i] = 6;
        e.frame[i] = GameRand() % 8;
        SetFlashCell(i);
    }
}

// Kinds 5 and 6: climb by 4 to 116, fall by 6, freed in the 49th update.
void Efect2::StepGlow(int32_t i) {
    // A true return means the swell-and-fade cycle has finished.
    if (EntryPool::SwellAndFade(e.intParam[i], e.scaleX[i], e.scaleY[i], e.alpha[i])) {
        FreeEntry(i);
    }
    if (--e.timer[i] < 0) {
        e.timer[i] = 6;
        e.frame[i] = GameRand() % 4;
        SetGlowCell(i);
    }
}

void Efect2::StepDebrisSpark(int32_t i) {
    EntryPool::Glide(e.speed[i], 1.05f, e.angle[i], e.velocityX[i], e.velocityY[i], e.worldX[i], e.worldY[i]);
    // Shrinks by 0.01 per update; the 0.1 floor is never reached while alive, because the entry is
    // freed below 0.2.
    if (e.scaleX[i] > 0.1f) {
        e.scaleX[i] = e.scaleY[i] = e.scaleX[i] - 0.01f;
    }
    e.angle[i] += 0.01f;
    // Below 0.2 the entry is freed. Between 0.2 and 0.5 it has a 1-in-30 chance per update of
    // being freed. At 0.5 or more it has a 1-in-6 chance of spawning a half-scale kind 17 puff.
    if (e.scaleX[i] < 0.2f) {
        FreeEntry(i);
    } else if (e.scaleX[i] < 0.5f) {
        const int32_t r = GameRand() % 30;
        if (r == 7) {
            FreeEntry(i);
        }
    } else {
        const int32_t r = GameRand() % 6;
        // The puff goes into the first Efect2 task found; if there is none, no puff is added.
        Efect2* first = static_cast<Efect2*>(FindTaskByGroup(TaskGroup::Efect2, 0));
        if (r == 1 && first != nullptr) {
            first->AddEntry(17, e.worldX[i], e.worldY[i], e.scaleX[i] / 2.0f, e.scaleY[i] / 2.0f, e.angle[i],
                            1.0f, -1);
        }
    }
    if (--e.timer[i] < 0) {
        e.timer[i] = 2;
        e.frame[i] = e.frame[i] >= 7 ? 0 : e.frame[i] + 1;
        // Same frame cycle as kinds 2 and 7, but the cells come from row y 24.
        SetCell(i, 64.0f + 8.0f * e.frame[i], 24.0f, 72.0f + 8.0f * e.frame[i], 32.0f);
    }
}
