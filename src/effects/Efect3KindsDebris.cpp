// Efect3 puffs, sparks, debris chunks, glints, streaks and smoke (kinds 1-14).
#include <cmath>

#include "Efect1.h"
#include "Efect3.h"
#include "EntryPool.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"

void Efect3::SetUpDebrisKind(int32_t i) {
    switch (e.kind[i]) {
    case 1: {
        e.textureSlot[i] = 0;
        // Frame 3, for example, takes the 12-px cell from x 36 to 48 in the row from 336 to 351.
        const int32_t f = GameRand() % 8;
        e.frame[i] = f;
        SetSource(i, 12.0f * f, 336.0f, 12.0f * f + 12.0f, 351.0f);
        break;
    }
    case 2: {
        e.textureSlot[i] = 1;
        SetSource(i, 64.0f, 16.0f, 72.0f, 24.0f);
        const int32_t a = GameRand() % 128;
        // Alpha starts between 127 and 254.
        e.alpha[i] = 127 + a;
        e.angle[i] = EntryPool::WholeRadian();
        // The spread comes from the scale; below 0.1 there is none (no division by zero).
        const int32_t n = static_cast<int32_t>(e.scale[i] * 10.0f);
        // A scale of 0.35 gives n = 3, because the product is truncated.
        const int32_t rx = EntryPool::RandMod(n);
        e.velocityX[i] = std::cos(e.angle[i]) * static_cast<float>(rx) * 0.5f;
        const int32_t ry = EntryPool::RandMod(n);
        e.velocityY[i] = std::sin(e.angle[i]) * static_cast<float>(ry) * 0.5f;
        // With tick 2 the spark's cell changes every third update.
        e.tick[i] = 2;
        const int32_t t = GameRand() % 30;
        e.timer[i] = 20 + t;
        break;
    }
    case 3: {
        e.textureSlot[i] = 1;
        const int32_t a = GameRand() % 64;
        e.alpha[i] = 192 + a;
        e.angle[i] = EntryPool::WholeRadian();
        const int32_t s = GameRand() % 8000;
        // Speed lands between 8.0 and 15.999.
        e.speed[i] = static_cast<float>(s) / 1000.0f + 8.0f;
        e.velocityX[i] = std::cos(e.angle[i]) * e.speed[i];
        e.velocityY[i] = std::sin(e.angle[i]) * e.speed[i];
        const int32_t t = GameRand() % 30;
        e.timer[i] = 20 + t;
        // When keep comes out 1 the chunk stays kind 3 on the row from 448; otherwise it becomes
        // kind 4 on row 384 or 320. StepChunk frees kind 3 after its last frame but loops kind 4.
        const int32_t keep = GameRand() % 2;
        if (keep == 1) {
            SetSource(i, 0.0f, 448.0f, 64.0f, 512.0f);
        } else {
            e.kind[i] = 4;
            const int32_t row = GameRand() % 2;
            SetSource(i, 0.0f, row == 0 ? 384.0f : 320.0f, 64.0f, row == 0 ? 448.0f : 384.0f);
        }
        e.tick[i] = 6;
        break;
    }
    case 5: {
        e.textureSlot[i] = 26;
        const int32_t r = GameRand() % 8;
        SetSource(i, 256.0f + 32.0f * r, 192.0f, 288.0f + 32.0f * r, 224.0f);
        e.alpha[i] = 0;
        // Timer 4 marks the fade-in; StepDebrisKind switches it to 7 once alpha is full.
        e.timer[i] = 4;
        const int32_t t = GameRand() % 5;
        e.tick[i] = 1 + t;
        const int32_t s = GameRand() % 2000;
        // Scale spans 0.5 to 2.499, and the angle is one of four steps of 1.57075.
        e.scale[i] = static_cast<float>(s) / 1000.0f + 0.5f;
        const int32_t q = GameRand() % 4;
        e.angle[i] = static_cast<float>(q) * 1.57075f;
        e.red[i] = GameRand() % 256;
        e.green[i] = GameRand() % 256;
        e.blue[i] = GameRand() % 256;
        break;
    }
    case 11:
        e.textureSlot[i] = 0;
        e.frame[i] = GameRand() % 8;
        break;
    case 13: {
        // The turn is drawn first, the row of the streak after it.
        e.textureSlot[i] = 21;
        e.alpha[i] = 128;
        const int32_t t = GameRand() % 10;
        // The turn per update runs from -0.01 (t = 0) to 0.008 (t = 9).
        e.velocityX[i] = static_cast<float>(t) / 500.0f - 0.01f;
        const int32_t r = GameRand() % 4;
        SetSource(i, 0.0f, 32.0f * r, 512.0f, 32.0f * r + 32.0f);
        break;
    }
    case 14:
        e.textureSlot[i] = 4;
        SetSource(i, 0.0f, 320.0f, 64.0f, 384.0f);
        e.alpha[i] = 128;
        break;
    default:
        break; // a kind not known here keeps the common start only
    }
}

void Efect3::StepDebrisKind(int32_t i) {
    // Kinds 1 and 11 share the puff step, and kinds 3 and 4 share the chunk step.
    switch (e.kind[i]) {
    case 1:
    case 11:
        StepPuff(i);
        break;
    case 2:
        StepSpark(i);
        break;
    case 3:
    case 4:
        StepChunk(i);
        break;
    case 5:
        if (e.timer[i] == 4) {
            // With tick 3, alpha climbs 0, 3, ..., 255, 258 and is clamped to 255. It then falls 3
            // per update until it drops below 0 and the entry is freed.
            e.alpha[i] += e.tick[i];
            if (e.alpha[i] > 255) {
                e.alpha[i] = 255;
                e.timer[i] = 7;
            }
        } else {
            e.alpha[i] -= e.tick[i];
            if (e.alpha[i] < 0) {
                FreeEntry(i);
            }
        }
        break;
    case 13:
        // Losing 0 to 7 per update from 128, the streak is freed no sooner than its 19th step.
        if (e.alpha[i] <= 8) {
            FreeEntry(i);
            break;
        }
        {
            e.angle[i] += e.velocityX[i];
            const int32_t n = GameRand() % 8;
            e.alpha[i] -= n;
        }
        break;
    case 14:
        e.scale[i] += 0.02f;
        // Tick starts at 0 from AddEntry, so the first update already moves to frame 1. After that
        // each frame lasts 7 updates, and frame 8 frees the entry on update 50.
        if (--e.tick[i] < 0) {
            e.tick[i] = 6;
            e.frame[i] += 1;
            const float f = static_cast<float>(e.frame[i]);
            SetSource(i, 64.0f * f, 320.0f, 64.0f * f + 64.0f, 384.0f);
            if (e.frame[i] >= 8) {
                FreeEntry(i);
            }
        }
        break;
    default:
        break;
    }
}

void Efect3::StepPuff(int32_t i) {
    const int32_t t = ++e.timer[i];
    // The puff grows 0.05 per update and is freed once EntryPool::FadePuff returns false for its
    // count.
    e.scale[i] += 0.05f;
    if (!EntryPool::FadePuff(t, e.alpha[i])) {
        FreeEntry(i);
    }
    // Kind 1 redraws a 12-px cell in row 336; kind 11 redraws a 16-px cell from x 128, so f = 2
    // gives 160 to 176.
    if (--e.tick[i] < 0) {
        e.tick[i] = 6;
        if (e.kind[i] == 1) {
            const int32_t f = GameRand() % 8;
            e.frame[i] = f;
            SetSource(i, 12.0f * f, 336.0f, 12.0f * f + 12.0f, 351.0f);
        } else {
            const int32_t f = GameRand() % 4;
            e.frame[i] = f;
            SetSource(i, 128.0f + 16.0f * f, 304.0f, 144.0f + 16.0f * f, 320.0f);
        }
    }
}

// In stage 2 a dying spark or chunk leaves a dust puff in the effect pool.
void Efect3::LeaveDustIfStage2(int32_t i) {
    if (stageId != 2) {
        return;
    }
    // Without an Efect1 task no dust is left; the dust scale runs from 0.5 to 2.4.
    Efect1* effects = static_cast<Efect1*>(FindTaskByGroup(TaskGroup::Efect1, 0));
    if (effects == nullptr) {
        return;
    }
    const int32_t r = GameRand() % 20;
    effects->AddEntry(7, e.worldX[i], e.worldY[i], static_cast<float>(r) / 10.0f + 0.5f, 0.0f, 1.0f, -1, 0);
}

void Efect3::StepSpark(int32_t i) {
    if (e.alpha[i] < 3) {
        e.alpha[i] = 0;
        FreeEntry(i);
        LeaveDustIfStage2(i);
        return;
    }
    // Dividing by 1.25 each update cuts the velocity to about a third after five updates.
    e.velocityX[i] /= 1.25f;
    e.velocityY[i] /= 1.25f;
    e.worldX[i] += e.velocityX[i];
    e.worldY[i] += e.velocityY[i];
    e.scale[i] -= 0.01f;
    e.angle[i] += 0.01f;
    // Falling 3 per update, a spark that starts at alpha 254 is freed on its 85th step.
    e.alpha[i] -= 3;
    if (--e.tick[i] < 0) {
        e.frame[i] = e.frame[i] >= 7 ? 0 : e.frame[i] + 1;
        e.tick[i] = 2;
        const float f = static_cast<float>(e.frame[i]);
        SetSource(i, 64.0f + 8.0f * f, 16.0f, 72.0f + 8.0f * f, 24.0f);
    }
}

void Efect3::StepChunk(int32_t i) {
    if (e.alpha[i] < 3) {
        e.alpha[i] = 0;
        FreeEntry(i);
        LeaveDustIfStage2(i);
        return;
    }
    EntryPool::Glide(e.speed[i], 1.05f, e.angle[i], e.velocityX[i], e.velocityY[i], e.worldX[i], e.worldY[i]);
    e.scale[i] -= 0.01f;
    // entryIndex equals the slot index, so even slots turn one way and odd slots the other.
    e.angle[i] += (e.entryIndex[i] % 2 == 0) ? 0.02f : -0.02f;
    e.alpha[i] -= 1;
    if (--e.tick[i] < 0) {
        e.tick[i] = 6;
        if (e.frame[i] == 7) {
            if (e.kind[i] == 3) {
                FreeEntry(i);
            } else {
                e.frame[i] = 0;
            }
        } else {
            e.frame[i] += 1;
        }
        // Only the horizontal bounds move; the row chosen at set-up stays.
        e.srcLeft[i] = 64.0f * e.frame[i];
        e.srcRight[i] = 64.0f * e.frame[i] + 64.0f;
    }
    // Capture before a puff may take this very index.
    const float x = e.worldX[i];
    const float y = e.worldY[i];
    const float s = e.scale[i];
    const float a = e.angle[i];
    const bool small = s < 0.1f;
    // A chunk shrunk below scale 0.1 is freed here, unless its last frame has already freed it.
    if (small && e.kind[i] != EntryPool::kFreeKind) {
        FreeEntry(i);
    }
    const int32_t d = GameRand() % 4;
    if (d == 2) {
        // One update in four drops a kind 11 puff at the captured point; scale 1.5 gives it 5.5,
        // and scale 0.5 gives it 1.5.
        AddEntry(11, x, y, s > 1.0f ? s + 4.0f : s + 1.0f, a);
    }
}
