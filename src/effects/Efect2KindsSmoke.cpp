// Efect2 smoke clouds, burning wrecks, cloud-layer pieces and smoke puffs (kinds 13-17).
#include "BurningWreck.h"
#include "Efect2.h"
#include "EntryPool.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"

// Sets up and then advances entries of kinds 13 to 17, whose state lives in the parallel arrays of
// e indexed by entry number i. SetUpSmokeKind chooses the texture slot, source cell, alpha, frame
// and timer once. StepSmokeKind is then called every update to grow, fade or animate the entry and
// release it through FreeEntry when its fade or frame count runs out. Kind 15 hands its whole
// update to BurningWreck::Step through StepWreck, and kind 16 never frees itself here.
void Efect2::SetUpSmokeKind(int32_t i) {
    switch (e.kind[i]) {
    case 13:
    case 14: {
        // Kind 14 has no cell: it lives and fades like 13 but shows nothing.
        e.textureSlot[i] = 4;
        const int32_t a = GameRand() % 128;
        // Starting alpha falls in 64..191 and is worn down by 2 each update in StepSmokeKind.
        e.alpha[i] = 64 + a;
        e.timer[i] = 0;
        e.frame[i] = 0;
        break;
    }
    case 15: {
        e.alpha[i] = 255;
        const int32_t sheet = GameRand() % 2;
        // Sheet 1 uses slot 4 with a row base of 128; sheet 0 uses slot 21 with a base of 384. k
        // then adds 0 or 64, so the cell row is 128, 192, 384 or 448.
        e.textureSlot[i] = sheet == 1 ? 4 : 21;
        e.frame[i] = GameRand() % 8;
        const int32_t k = GameRand() % 2;
        const float row = (sheet == 1 ? 128.0f : 384.0f) + 64.0f * static_cast<float>(k);
        SetCell(i, 0.0f, row, 64.0f, row + 64.0f);
        break;
    }
    case 16: {
        e.textureSlot[i] = 22;
        float row = 192.0f;
        // A 5-in-15 draw picks row 256. Otherwise an even draw picks 320, and the rest keep 192,
        // so each row gets about one third of entries.
        const int32_t a = GameRand() % 15;
        if (a < 5) {
            row = 256.0f;
        } else {
            const int32_t b = GameRand() % 10;
            if (b < 5) {
                row = 320.0f;
            }
        }
        SetCell(i, 0.0f, row, 128.0f, row + 64.0f);
        // The grey tint follows depthFactor; for example 0.5 gives 127 for each channel.
        e.red[i] = e.green[i] = e.blue[i] = static_cast<int32_t>(e.depthFactor[i] * 255.0f);
        e.alpha[i] = 255;
        // Taller entries go to higher draw layers; for example scaleY 0.75 lands on layer 5, and
        // anything at or below 0.6 lands on layer 1.
        if (e.scaleY[i] > 0.8f) {
            e.drawLayer[i] = 7;
        } else if (e.scaleY[i] > 0.7f) {
            e.drawLayer[i] = 5;
        } else if (e.scaleY[i] > 0.6f) {
            e.drawLayer[i] = 3;
        } else {
            e.drawLayer[i] = 1;
        }
        e.frame[i] = GameRand() % 4;
        e.timer[i] = GameRand() % 10;
        break;
    }
    case 17: {
        e.textureSlot[i] = 0;
        const int32_t a = GameRand() % 128;
        e.alpha[i] = 128 + a;
        const int32_t r = GameRand() % 2500;
        // The growth per update lies in 0..0.02499; for example r = 1000 gives 0.01.
        e.rate[i] = static_cast<float>(r) / 100000.0f;
        const int32_t f = GameRand() % 4;
        e.frame[i] = f;
        // Each frame selects one of four 16-pixel cells starting at x = 192.
        SetCell(i, 192.0f + 16.0f * f, 304.0f, 208.0f + 16.0f * f, 320.0f);
        break;
    }
    default:
        break;
    }
}

void Efect2::StepSmokeKind(int32_t i) {
    switch (e.kind[i]) {
    case 13:
    case 14:
        e.scaleX[i] += 0.02f;
        e.scaleY[i] += 0.02f;
        e.alpha[i] = e.alpha[i] - 2 < 0 ? 0 : e.alpha[i] - 2;
        // Because the timer is reset to 6, the frame advances once every 7 updates. Reaching frame
        // 8 frees the entry, about 56 updates after set-up.
        if (--e.timer[i] < 0) {
            e.frame[i] += 1;
            e.timer[i] = 6;
            if (e.frame[i] >= 8) {
                FreeEntry(i);
            } else if (e.kind[i] == 13) {
                const float f = static_cast<float>(e.frame[i]);
                SetCell(i, 64.0f * f, 320.0f, 64.0f * f + 64.0f, 384.0f);
            }
        }
        break;
    case 15:
        StepWreck(i);
        break;
    case 16:
        // The && short-circuits, so the timer only counts down while InField holds, and the
        // animation pauses outside the field.
        if (EntryPool::InField(e.drawX[i], e.drawY[i], 192.0f, 192.0f) && --e.timer[i] < 0) {
            // Frames cycle 0 to 3 every 11 updates; only the horizontal source edges change, so
            // the row chosen at set-up is kept.
            e.frame[i] = e.frame[i] >= 3 ? 0 : e.frame[i] + 1;
            e.timer[i] = 10;
            e.srcLeft[i] = 128.0f * e.frame[i];
            e.srcRight[i] = 128.0f * e.frame[i] + 128.0f;
        }
        break;
    case 17:
        e.scaleX[i] += e.rate[i];
        e.scaleY[i] += e.rate[i];
        // Starting at 128..255 and losing 4 each update, the entry is freed after about 33 to 64
        // updates.
        e.alpha[i] -= 4;
        if (e.alpha[i] < 0) {
            e.alpha[i] = 0;
            FreeEntry(i);
        }
        break;
    default:
        break;
    }
}

void Efect2::StepWreck(int32_t i) {
    BurningWreck::Step(e.drawX[i], e.drawY[i], e.timer[i], e.frame[i], e.srcLeft[i], e.srcRight[i],
                       e.intParam[i], e.worldX[i], e.worldY[i], e.angle[i]);
}
