// Efect0 sky kinds: the large clouds of stage 3 (0), the final stage's cloud pieces (1), dust
// points (8), sparks (9) and smoke puffs (10).
#include <cmath>

#include "Efect0.h"
#include "EntryPool.h"
#include "core/Random.h"
#include "core/globals.h"

namespace {

constexpr int32_t kTargetsDonePhase = 11;

} // namespace

void Efect0::SetUpSkyKind(int32_t i) {
    switch (e.kind[i]) {
    case 0: {
        // The look fixes texture, cell and starting state together: slot 15 starts shrinking (501)
        // and slot 5 starts growing (500).
        const int32_t look = GameRand() % 2;
        if (look == 0) {
            e.textureSlot[i] = 15;
            SetCell(i, 0.0f, 0.0f, 512.0f, 256.0f);
            e.state[i] = 501;
        } else {
            e.textureSlot[i] = 5;
            SetCell(i, 0.0f, 256.0f, 512.0f, 512.0f);
            e.state[i] = 500;
        }
        e.alpha[i] = 255;
        const int32_t a = GameRand() % 1000;
        // Angle lies in 0..0.4995 rad and speed in 0..0.999, so each cloud drifts right and
        // slightly down: a = 500, s = 800 gives angle 0.25 and a velocity of about (0.775, 0.198).
        e.angle[i] = static_cast<float>(a) / 2000.0f;
        const int32_t s = GameRand() % 1000;
        e.speed[i] = static_cast<float>(s) / 1000.0f;
        e.velX[i] = std::cos(e.angle[i]) * e.speed[i];
        e.velY[i] = std::sin(e.angle[i]) * e.speed[i];
        const int32_t sx = GameRand() % 10000;
        // Each axis is drawn on its own, from 0.75 to just under 1.75, so a cloud may start wider
        // than the 1.25 at which a growing cloud turns back.
        e.scaleX[i] = static_cast<float>(sx) / 10000.0f + 0.75f;
        const int32_t sy = GameRand() % 10000;
        e.scaleY[i] = static_cast<float>(sy) / 10000.0f + 0.75f;
        e.drawLayer[i] = 0;
        break;
    }
    case 1: {
        const float scale = e.scaleX[i];
        e.textureSlot[i] = 22;
        SetCell(i, 0.0f, 192.0f, 128.0f, 256.0f);
        // The three rows come out equally often: b < 5 is 5 in 15, and c < 5 takes half of the
        // other 10 in 15, leaving the last third on the row at 192.
        const int32_t b = GameRand() % 15;
        if (b < 5) {
            SetCell(i, 0.0f, 256.0f, 128.0f, 320.0f);
        } else {
            const int32_t c = GameRand() % 10;
            if (c < 5) {
                SetCell(i, 0.0f, 320.0f, 128.0f, 384.0f);
            }
        }
        e.alpha[i] = 255;
        // The tests are strict, so scale 0.5 gives layer 4 and 0.4 gives 2; scale 0.45 also gets
        // grey 114 from 255 * 0.45 truncated.
        e.drawLayer[i] = scale > 0.5f ? 6 : (scale > 0.4f ? 4 : 2);
        SetGrey(i, static_cast<int32_t>(255.0f * scale)); // farther bands are darker
        e.frame[i] = GameRand() % 4;
        e.tick[i] = GameRand() % 10;
        break;
    }
    case 8: {
        e.textureSlot[i] = 0;
        SetCell(i, 136.0f, 456.0f, 137.0f, 457.0f);
        const int32_t unused = GameRand();
        (void)unused;
        e.velX[i] = e.param[i];
        const int32_t a = GameRand() % 128;
        // Dust points start at alpha 127 to 254.
        e.alpha[i] = 127 + a;
        e.drawLayer[i] = 1;
        break;
    }
    case 9: {
        e.textureSlot[i] = 17;
        SetCell(i, 352.0f, 224.0f, 384.0f, 256.0f);
        const int32_t s = GameRand() % 5000;
        // Sparks fly at 8 to just under 13 px per frame in any direction over a full turn (0 to
        // 6.282 rad).
        const float sp = static_cast<float>(s) / 1000.0f + 8.0f;
        const int32_t a = GameRand() % 6283;
        e.angle[i] = static_cast<float>(a) / 1000.0f;
        e.velX[i] = std::cos(e.angle[i]) * sp;
        e.velY[i] = std::sin(e.angle[i]) * sp;
        e.alpha[i] = 0;
        // State -1 starts the fade-in from alpha 0; tick, 16 to 31, is the fade rate per frame,
        // not a timer.
        e.state[i] = -1;
        const int32_t sc = GameRand() % 100;
        e.scaleX[i] = e.scaleY[i] = static_cast<float>(sc) / 200.0f + 0.5f;
        const int32_t t = GameRand() % 16;
        e.tick[i] = 16 + t;
        e.drawLayer[i] = 0;
        break;
    }
    case 10: {
        e.textureSlot[i] = 17;
        SetCell(i, 256.0f, 256.0f, 272.0f, 272.0f);
        const int32_t a = GameRand() % 6283;
        e.angle[i] = static_cast<float>(a) / 1000.0f;
        const int32_t al = GameRand() % 128;
        // Alpha starts at 64 to 191, and timer at 20 to 49, so the puff fades after 11 to 40
        // frames.
        e.alpha[i] = 64 + al;
        e.velX[i] = e.scaleX[i]; // its parallax factor
        e.drawLayer[i] = 0;
        const int32_t t = GameRand() % 30;
        e.timer[i] = 20 + t;
        break;
    }
    default:
        break; // keeps the common start
    }
}

void Efect0::StepSkyKind(int32_t i) {
    switch (e.kind[i]) {
    case 0:
        e.worldX[i] += e.velX[i];
        e.worldY[i] += e.velY[i];
        // The clouds breathe between 0.75 and 1.25.
        if (e.state[i] == 500) {
            e.scaleX[i] += 0.0001f;
            e.scaleY[i] += 0.0001f;
            if (e.scaleX[i] > 1.25f) {
                e.state[i] = 501;
            }
        } else {
            e.scaleX[i] -= 0.0001f;
            e.scaleY[i] -= 0.0001f;
            if (e.scaleX[i] < 0.75f || e.scaleY[i] < 0.5f) {
                e.state[i] = 500;
            }
        }
        // Only in that phase the cloud darkens one step per frame on all three channels until red
        // reaches 128: red 255 takes 127 frames.
        if (gamePhase == kTargetsDonePhase && e.red[i] > 128) {
            e.red[i] -= 1;
            e.green[i] -= 1;
            e.blue[i] -= 1;
        }
        break;
    case 1:
        e.AdvanceStrip(i, 12, 0.0f, 128.0f);
        break;
    case 9:
        e.worldX[i] += e.velX[i];
        e.worldY[i] += e.velY[i];
        if (e.state[i] == -1) {
            // Worked with tick 20: alpha reaches 260 after 13 frames and is clamped to 255, then
            // falls to -5 after 13 more, and the spark is freed, about 26 frames in all.
            e.alpha[i] += e.tick[i];
            if (e.alpha[i] > 255) {
                e.alpha[i] = 255;
                e.state[i] = 1;
            }
        } else if (e.state[i] == 1) {
            e.alpha[i] -= e.tick[i];
        }
        if (e.alpha[i] < 0) {
            FreeEntry(i);
        }
        break;
    case 10:
        // The puff grows 0.015 per frame from its first step; fading and cell changes wait until
        // timer reaches 60.
        e.timer[i] += 1;
        e.scaleY[i] += 0.015f;
        e.scaleX[i] = e.scaleY[i];
        if (e.timer[i] >= 60) {
            e.tick[i] += 1;
            // Alpha falls 8 per frame and is floored at 0, so 191 reaches 0 within 24 frames.
            e.alpha[i] = e.alpha[i] <= 8 ? 0 : e.alpha[i] - 8;
            // Tick counts up from its value at the start, and once it passes 4 the next 16-px cell
            // along the row is taken; past cell 7 the puff is freed.
            if (e.tick[i] > 4) {
                e.tick[i] = 0;
                e.frame[i] += 1;
                e.srcLeft[i] = 256.0f + 16.0f * static_cast<float>(e.frame[i]);
                e.srcRight[i] = 272.0f + 16.0f * static_cast<float>(e.frame[i]);
            }
        }
        if (e.frame[i] > 7) {
            e.alpha[i] = 0;
            FreeEntry(i);
        }
        break;
    default:
        break; // 8: stays where it is and is only projected
    }
}
