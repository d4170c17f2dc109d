// Efect1 kinds left by battle: burning wrecks, shock rings, fragments, puffs, dust and bursts.
#include <cmath>

#include "BurningWreck.h"
#include "Efect1.h"
#include "Efect2.h"
#include "EntryPool.h"
#include "StageTiles.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"

namespace {

// Can return null when there is no Efect2 task; every caller here checks for it before use.
Efect2* SparkPool() {
    return static_cast<Efect2*>(FindTaskByGroup(TaskGroup::Efect2, 0));
}

// Map cells of stage 2 over which dust is never raised (water and the like).
bool IsDustlessCell(int32_t cell) {
    // Each start covers three cells: 21 to 23, 29 to 31, 37 to 39, 45 to 47 and 53 to 55.
    const int32_t starts[] = {21, 29, 37, 45, 53};
    for (int32_t s : starts) {
        if (cell >= s && cell <= s + 2) {
            return true;
        }
    }
    return false;
}

} // namespace

void Efect1::SetUpBattleKind(int32_t i, int32_t variant) {
    switch (e.kind[i]) {
    case 0: {
        e.alpha[i] = 255;
        // Two coin flips pick one of four 64-px cells: sheet 0 and r 1 give slot 21, rows 448 to
        // 512.
        const int32_t sheet = GameRand() % 2;
        const int32_t r = GameRand() % 2;
        if (sheet == 1) {
            e.textureSlot[i] = 4;
            SetSource(i, 0.0f, 128.0f + 64.0f * r, 64.0f, 192.0f + 64.0f * r);
        } else {
            e.textureSlot[i] = 21;
            SetSource(i, 0.0f, 384.0f + 64.0f * r, 64.0f, 448.0f + 64.0f * r);
        }
        e.frame[i] = GameRand() % 8;
        int32_t cell = 0;
        // The tile is read only on stage 0; cells 0 to 31 there tint the wreck to (175, 175, 71)
        // at alpha 192.
        if (stageId == 0 && ReadStageTile(e.worldX[i], e.worldY[i], cell) && cell >= 0 && cell <= 31) {
            e.red[i] = e.green[i] = 175;
            e.blue[i] = 71;
            e.alpha[i] = 192;
        }
        break;
    }
    case 1:
        e.textureSlot[i] = 18;
        SetSource(i, 0.0f, 0.0f, 128.0f, 128.0f);
        e.scaleX[i] = e.scaleY[i] = 0.5f;
        e.alpha[i] = 96;
        break;
    case 2:
    case 47: {
        e.textureSlot[i] = 1;
        SetSource(i, 64.0f, 24.0f, 72.0f, 32.0f);
        e.alpha[i] = 255;
        e.angle[i] = EntryPool::WholeRadian();
        // Kind 2 flies at 2 to just under 8 px per frame and kind 47 at 2 to just under 14.
        const int32_t s = GameRand() % (e.kind[i] == 2 ? 6000 : 12000);
        e.speed[i] = static_cast<float>(s) / 1000.0f + 2.0f;
        e.velX[i] = std::cos(e.angle[i]) * e.speed[i];
        e.velY[i] = std::sin(e.angle[i]) * e.speed[i];
        e.tick[i] = 2;
        const int32_t t = GameRand() % 30;
        e.timer[i] = 20 + t;
        break;
    }
    case 3:
        e.textureSlot[i] = 0;
        e.alpha[i] = 0;
        e.frame[i] = GameRand() % 8;
        // The variant chooses the layer when it lies in 0..14; any other value gives layer 2.
        e.drawLayer[i] = (variant >= 0 && variant <= 14) ? variant : 2;
        break;
    case 6: {
        e.textureSlot[i] = 0;
        const int32_t r = GameRand() % 3;
        SetSource(i, 128.0f + 16.0f * r, 288.0f, 144.0f + 16.0f * r, 304.0f);
        e.alpha[i] = 96;
        e.timer[i] = 0;
        // The drift is the angle turned back a quarter turn, at 1 px per frame.
        const float a = e.angle[i] - 3.14159265f / 2.0f;
        e.velX[i] = std::cos(a);
        e.velY[i] = std::sin(a);
        break;
    }
    case 7: {
        int32_t cell = 0;
        // Over water cells on stage 2 the dust is freed at once; the return skips the rest of the
        // set-up, and AddEntry then skips the projection.
        if (stageId == 2 && ReadStageTile(e.worldX[i], e.worldY[i], cell) && IsDustlessCell(cell)) {
            FreeEntry(i);
            return;
        }
        e.textureSlot[i] = 0;
        SetSource(i, 448.0f, 112.0f, 464.0f, 128.0f);
        e.alpha[i] = 128;
        e.timer[i] = 0;
        break;
    }
    case 22: {
        e.textureSlot[i] = 0;
        e.alpha[i] = 0;
        const int32_t f = GameRand() % 8;
        e.frame[i] = f;
        // The cells are 12 px wide and 15 tall: f = 3 gives X 36 to 48.
        SetSource(i, 12.0f * f, 336.0f, 12.0f * f + 12.0f, 351.0f);
        break;
    }
    case 44:
        e.textureSlot[i] = 18;
        SetSource(i, 0.0f, 128.0f, 128.0f, 256.0f);
        e.frame[i] = 0;
        e.tick[i] = 0;
        e.alpha[i] = 255;
        break;
    case 48: {
        e.alpha[i] = 255;
        e.textureSlot[i] = variant != 0 ? 14 : 8;
        e.angle[i] = EntryPool::WholeRadian();
        // Heavy fragments fly at 4 to just under 16 px per frame.
        const int32_t s = GameRand() % 12000;
        e.speed[i] = static_cast<float>(s) / 1000.0f + 4.0f;
        e.velX[i] = std::cos(e.angle[i]) * e.speed[i];
        e.velY[i] = std::sin(e.angle[i]) * e.speed[i];
        const int32_t t = GameRand() % 30;
        e.timer[i] = 20 + t;
        const int32_t r = GameRand() % 4;
        const int32_t narrow = GameRand() % 2;
        // r picks one of four 32-px rows, and narrow halves the cell width from 32 to 16.
        SetSource(i, 480.0f, 352.0f + 32.0f * r, narrow == 1 ? 496.0f : 512.0f, 384.0f + 32.0f * r);
        e.frame[i] = 0;
        e.tick[i] = 2;
        const int32_t sp = GameRand() % 1000;
        // Spin is 0 to 0.00999 rad per frame, turned negative on half the draws.
        e.spin[i] = static_cast<float>(sp) / 100000.0f;
        const int32_t sign = GameRand() % 2;
        if (sign == 0) {
            e.spin[i] = -e.spin[i];
        }
        break;
    }
    case 49: {
        e.textureSlot[i] = 4;
        const int32_t r = GameRand() % 2;
        SetSource(i, 0.0f, r == 1 ? 384.0f : 448.0f, 64.0f, r == 1 ? 448.0f : 512.0f);
        e.frame[i] = 0;
        e.tick[i] = 0;
        e.alpha[i] = 255;
        break;
    }
    default:
        break; // an unknown kind keeps the common values
    }
}

void Efect1::StepBattleKind(int32_t i) {
    switch (e.kind[i]) {
    case 0:
        StepWreck(i);
        break;
    case 1:
        // Growth speeds up as timer rises by 2 a step: after n steps the scale is 0.5 +
        // n(n+1)/120, so at step 24 alpha has fallen from 96 to 0 and frees the ring at scale 5.5,
        // well before the scale limit of 10.
        if (e.scaleX[i] >= 10.0f) {
            FreeEntry(i);
            break;
        }
        e.timer[i] += 2;
        e.alpha[i] -= 4;
        e.scaleX[i] = e.scaleY[i] = e.scaleX[i] + static_cast<float>(e.timer[i]) / 120.0f;
        if (e.alpha[i] < 4) {
            e.alpha[i] = 0;
            FreeEntry(i);
        }
        break;
    case 2:
    case 47:
        StepFragment(i);
        break;
    case 3:
    case 22:
        StepPuff(i);
        break;
    case 6:
        // From alpha 96 at 4 a step, alpha first goes negative on step 25, which frees the entry.
        e.alpha[i] -= 4;
        e.worldX[i] += e.velX[i];
        e.worldY[i] += e.velY[i];
        e.scaleX[i] += 0.02f;
        e.scaleY[i] += 0.02f;
        if (e.alpha[i] < 0) {
            FreeEntry(i);
        }
        break;
    case 7:
        // From 128 at 2 a step the dust lasts 65 steps; meanwhile the frame steps every five steps
        // to cell 3 at most, for example frame 2 gives X 480 to 496.
        e.alpha[i] -= 2;
        e.scaleX[i] += 0.05f;
        e.scaleY[i] += 0.05f;
        if (e.alpha[i] < 0) {
            e.alpha[i] = 0;
            FreeEntry(i);
        }
        if (e.frame[i] < 3 && ++e.tick[i] > 4) {
            e.frame[i] += 1;
            e.tick[i] = 0;
            SetSource(i, 448.0f + 16.0f * e.frame[i], 112.0f, 464.0f + 16.0f * e.frame[i], 128.0f);
        }
        break;
    case 44:
        // Every fourth step takes the next cell of a four-wide grid: frame 5 gives left 128 and
        // top 256; after frame 11 the burst is freed.
        if (++e.tick[i] > 3) {
            e.frame[i] += 1;
            e.tick[i] = 0;
            const float left = 128.0f * (e.frame[i] % 4);
            const float top = 128.0f + 128.0f * (e.frame[i] / 4);
            SetSource(i, left, top, left + 128.0f, top + 128.0f);
            if (e.frame[i] > 11) {
                e.alpha[i] = 0;
                FreeEntry(i);
            }
        }
        break;
    case 48:
        StepHeavyFragment(i);
        break;
    case 49:
        // Eight 64-px cells in one row; the source is still moved to cell 8 on the step that frees
        // it.
        if (++e.tick[i] > 3) {
            e.frame[i] += 1;
            e.tick[i] = 0;
            if (e.frame[i] > 7) {
                e.alpha[i] = 0;
                FreeEntry(i);
            }
            e.srcLeft[i] = 64.0f * e.frame[i];
            e.srcRight[i] = 64.0f * e.frame[i] + 64.0f;
        }
        break;
    default:
        break;
    }
}

void Efect1::StepWreck(int32_t i) {
    BurningWreck::Step(e.screenX[i], e.screenY[i], e.tick[i], e.frame[i], e.srcLeft[i], e.srcRight[i],
                       e.timer[i], e.worldX[i], e.worldY[i], e.angle[i]);
}

// In stage 2 a dying fragment leaves a dust puff where it was.
void Efect1::AddDustIfStage2(int32_t i) {
    if (stageId != 2) {
        return;
    }
    const int32_t r = GameRand() % 20;
    // The dust gets a scale of 0.5 to 2.4, param 1 and no link.
    AddEntry(7, e.worldX[i], e.worldY[i], 0.5f + static_cast<float>(r) / 10.0f, 0.0f, 1.0f, -1, 0);
}

void Efect1::StepFragment(int32_t i) {
    EntryPool::Glide(e.speed[i], 1.05f, e.angle[i], e.velX[i], e.velY[i], e.worldX[i], e.worldY[i]);
    e.timer[i] -= 1;
    // Shrinks 0.01 a step while above 0.1: from scale 1.0 it drops below 0.5 after about 51 steps
    // and below 0.2 after about 81.
    if (e.scaleX[i] > 0.1f) {
        e.scaleX[i] -= 0.01f;
        e.scaleY[i] -= 0.01f;
    }
    e.angle[i] += 0.01f;
    // Small fragments always die, middle ones die with a 1 in 30 chance each step, and large ones
    // shed a spark with a 1 in 6 chance; kind 2's sparks are half scale with param 1, and kind
    // 47's use its full scale and param.
    if (e.scaleX[i] < 0.2f) {
        AddDustIfStage2(i);
        FreeEntry(i);
    } else if (e.scaleX[i] < 0.5f) {
        const int32_t r = GameRand() % 30;
        if (r == 7) {
            AddDustIfStage2(i);
            FreeEntry(i);
        }
    } else {
        const int32_t r = GameRand() % 6;
        Efect2* sparks = SparkPool();
        if (r == 1 && sparks != nullptr) {
            if (e.kind[i] == 2) {
                sparks->AddEntry(17, e.worldX[i], e.worldY[i], 0.5f * e.scaleX[i], 0.5f * e.scaleY[i],
                                 e.angle[i], 1.0f, -1);
            } else {
                sparks->AddEntry(17, e.worldX[i], e.worldY[i], e.scaleX[i], e.scaleY[i], e.angle[i],
                                 e.param[i], -1);
            }
        }
    }
    // tick counts down from 2, so the cell cycles through eight 8-px frames every third step.
    if (--e.tick[i] < 0) {
        e.frame[i] = e.frame[i] >= 7 ? 0 : e.frame[i] + 1;
        e.tick[i] = 2;
        SetSource(i, 64.0f + 8.0f * e.frame[i], 24.0f, 72.0f + 8.0f * e.frame[i], 32.0f);
    }
}

// Exhaust (kind 3) and small smoke (kind 22) puffs: fade in over three frames, out over twenty.
void Efect1::StepPuff(int32_t i) {
    const int32_t t = ++e.timer[i];
    e.scaleX[i] += 0.05f;
    e.scaleY[i] += 0.05f;
    // FadePuff returns false once the puff has faded out, and the entry is then freed.
    if (!EntryPool::FadePuff(t, e.alpha[i])) {
        FreeEntry(i);
    }
    // Every seventh step a random cell is picked: 12 by 15 px at row 336 for kind 22, and 16 by 16
    // px at row 304 for kind 3.
    if (--e.tick[i] < 0) {
        e.tick[i] = 6;
        const int32_t f = GameRand() % 8;
        e.frame[i] = f;
        if (e.kind[i] == 22) {
            SetSource(i, 12.0f * f, 336.0f, 12.0f * f + 12.0f, 351.0f);
        } else {
            SetSource(i, 128.0f + 16.0f * f, 304.0f, 144.0f + 16.0f * f, 320.0f);
        }
    }
}

void Efect1::StepHeavyFragment(int32_t i) {
    EntryPool::Glide(e.speed[i], 1.075f, e.angle[i], e.velX[i], e.velY[i], e.worldX[i], e.worldY[i]);
    e.timer[i] -= 1;
    // Once slower than 0.5 the fragment fades by a random 0 to 7 each step, and with a 1 in 20
    // chance it turns into a kind 49 burst at half its scale and vanishes.
    if (e.speed[i] < 0.5f) {
        const int32_t fade = GameRand() % 8;
        e.alpha[i] -= fade;
        if (e.alpha[i] < 0) {
            e.alpha[i] = 0;
            FreeEntry(i);
        }
        const int32_t burst = GameRand() % 20;
        if (burst == 5) {
            AddEntry(49, e.worldX[i], e.worldY[i], 0.5f * e.scaleX[i], 0.0f, e.scaleX[i], -1, 0);
            e.alpha[i] = 0;
            FreeEntry(i);
        }
    }
    e.angle[i] += e.spin[i];
    // The 1 in 6 smoke spark is tried every step, whatever the speed.
    const int32_t smoke = GameRand() % 6;
    Efect2* sparks = SparkPool();
    if (smoke == 1 && sparks != nullptr) {
        sparks->AddEntry(17, e.worldX[i], e.worldY[i], e.scaleX[i], e.scaleY[i], e.angle[i], e.param[i], -1);
    }
}
