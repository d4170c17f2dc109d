// Efect3 ground marks and craters (kinds 60-66): long-lived, some smoke for a while.
#include "Efect3.h"
#include "Efect4.h"
#include "EntryPool.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"

void Efect3::SetUpMarkKind(int32_t i) {
    switch (e.kind[i]) {
    case 60:
    case 65:
    case 66:
    case 61:
    case 62: {
        if (e.kind[i] == 61) {
            e.textureSlot[i] = 22;
            SetSource(i, 384.0f, 128.0f, 512.0f, 192.0f);
        } else if (e.kind[i] == 62) {
            e.textureSlot[i] = 22;
            SetSource(i, 320.0f, 128.0f, 384.0f, 160.0f);
        } else {
            e.textureSlot[i] = 21;
            SetSource(i, 0.0f, 448.0f, 64.0f, 512.0f);
        }
        e.alpha[i] = 255;
        e.frame[i] = GameRand() % 8;
        const int32_t unused = GameRand();
        (void)unused;
        break;
    }
    case 63:
        e.textureSlot[i] = 22;
        SetSource(i, 192.0f, 64.0f, 512.0f, 128.0f);
        e.alpha[i] = 255;
        break;
    case 64:
        e.textureSlot[i] = 22;
        SetSource(i, 192.0f, 128.0f, 512.0f, 192.0f);
        e.alpha[i] = 255;
        break;
    default:
        break;
    }
}

// For its first `frames` updates the mark draws rand() % odds each update and sends up a smoke
// puff when that comes out as `hit`.
void Efect3::Smoulder(int32_t i, int32_t frames, int32_t odds, int32_t hit) {
    if (e.timer[i] < frames) {
        e.timer[i] += 1;
        const int32_t r = GameRand() % odds;
        if (r == hit) {
            AddSmokePuff(i);
        }
    }
}

void Efect3::StepMarkKind(int32_t i) {
    switch (e.kind[i]) {
    case 60:
    case 65:
        StepCrater(i);
        break;
    case 64:
        Smoulder(i, 500, 10, 5);
        break;
    case 66:
        AnimateMark(i);
        Smoulder(i, 1000, 12, 1);
        break;
    default:
        break; // kinds 61-63 lie still
    }
}

void Efect3::AnimateMark(int32_t i) {
    if (--e.tick[i] < 0) {
        e.tick[i] = 6;
        e.frame[i] = e.frame[i] >= 7 ? 0 : e.frame[i] + 1;
        e.srcLeft[i] = 64.0f * e.frame[i];
        e.srcRight[i] = 64.0f * e.frame[i] + 64.0f;
    }
}

// Craters burn and smoke on screen; far off screen, one lying on another is thinned out.
void Efect3::StepCrater(int32_t i) {
    if (EntryPool::InField(e.drawX[i], e.drawY[i], 50.0f, 50.0f)) {
        AnimateMark(i);
        if (e.timer[i] < 1000) {
            e.timer[i] += 1;
            const int32_t r = GameRand() % 12;
            if (r == 1) {
                AddSmokePuff(i);
            }
        }
    }
    const bool far = e.drawX[i] < fieldLeft - 512.0f || e.drawX[i] > fieldRight + 512.0f ||
                     e.drawY[i] < fieldTop - 512.0f || e.drawY[i] > fieldBottom + 512.0f;
    if (far && HitTestEffect(e.worldX[i], e.worldY[i], 16.0f, i) == -1) {
        FreeEntry(i);
    }
}

// A puff of smoke over a mark goes to the general effect pool (group 23). The first draw is spent
// before the pool is looked up; the offsets and the kind are drawn only for a pool that exists.
void Efect3::AddSmokePuff(int32_t i) {
    const int32_t unused = GameRand();
    (void)unused;
    Efect4* general = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0));
    if (general == nullptr) {
        return;
    }
    const int32_t dy = GameRand() % 64;
    const int32_t dx = GameRand() % 16;
    const int32_t puff = GameRand() % 3;
    general->AddEntry(11 + puff, e.worldX[i] - 8.0f + static_cast<float>(dx),
                      e.worldY[i] - 32.0f + static_cast<float>(dy), 0.75f, e.angle[i], 0);
}
