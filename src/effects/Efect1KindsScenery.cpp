// Efect1 scenery kinds: drifting solid obstacles, stars, streaks, twinkles, far debris and the
// parts of ground installations and walls.
#include <cmath>

#include "Efect1.h"
#include "EntryPool.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/l/EnemyL.h"

// Fills the per-kind fields once the kind is stored; only kinds 110 to 112 read variant, and a
// kind without a case keeps the values its caller set.
void Efect1::SetUpSceneryKind(int32_t i, int32_t variant) {
    switch (e.kind[i]) {
    case 5: {
        // The obstacle picks its own place; a world without size has only the point 0.
        const int32_t x = EntryPool::RandMod(static_cast<int32_t>(worldWidth));
        const int32_t y = EntryPool::RandMod(static_cast<int32_t>(worldHeight));
        e.worldX[i] = static_cast<float>(x);
        e.worldY[i] = static_cast<float>(y);
        e.textureSlot[i] = 14;
        SetSource(i, 0.0f, 0.0f, 512.0f, 512.0f);
        e.alpha[i] = 255;
        // Scale is 1.5 to 1.999, so a draw of 250 gives 1.75; StepObstacle widens its near test by
        // 400 px times this scale.
        const int32_t s = GameRand() % 500;
        e.scaleX[i] = e.scaleY[i] = static_cast<float>(s) / 1000.0f + 1.5f;
        const int32_t a = GameRand() % 628;
        e.angle[i] = static_cast<float>(a) / 100.0f;
        // Each velocity part spans 1.0 down to -0.99 px per step, so a draw of 150 gives -0.5;
        // StepObstacle multiplies it by 64 while the obstacle is far away.
        const int32_t vx = GameRand() % 200;
        e.velX[i] = 1.0f - static_cast<float>(vx) / 100.0f;
        const int32_t vy = GameRand() % 200;
        e.velY[i] = 1.0f - static_cast<float>(vy) / 100.0f;
        break;
    }
    case 8: {
        e.textureSlot[i] = 0;
        SetSource(i, 136.0f, 456.0f, 137.0f, 457.0f);
        const int32_t a = GameRand() % 128;
        e.alpha[i] = 127 + a;
        // velX holds the layer factor that ProjectStar reads back as f; the star itself is never
        // moved by it.
        e.velX[i] = e.param[i];
        e.state[i] = -1;
        e.timer[i] = 0;
        break;
    }
    case 9: {
        const int32_t s = GameRand() % 5000;
        e.speed[i] = static_cast<float>(s) / 1000.0f + 8.0f;
        const int32_t a = GameRand() % 6283;
        e.angle[i] = static_cast<float>(a) / 1000.0f;
        e.velX[i] = std::cos(e.angle[i]) * e.speed[i];
        e.velY[i] = std::sin(e.angle[i]) * e.speed[i];
        // Starts invisible in state -1; StepSceneryKind fades it in by tick per step and then out
        // again.
        e.alpha[i] = 0;
        e.frame[i] = 0;
        e.state[i] = -1;
        e.textureSlot[i] = 17;
        SetSource(i, 352.0f, 224.0f, 384.0f, 256.0f);
        const int32_t sc = GameRand() % 100;
        e.scaleX[i] = e.scaleY[i] = static_cast<float>(sc) / 200.0f + 0.5f;
        // With a tick of 20, alpha passes 255 after 13 steps and falls below 0 after 13 more, when
        // the entry is freed.
        const int32_t t = GameRand() % 16;
        e.tick[i] = 16 + t;
        break;
    }
    case 10: {
        const int32_t a = GameRand() % 6283;
        e.angle[i] = static_cast<float>(a) / 1000.0f;
        const int32_t al = GameRand() % 128;
        e.alpha[i] = 64 + al;
        e.velX[i] = e.scaleX[i]; // the scale argument is its parallax factor
        e.frame[i] = 0;
        e.tick[i] = 0;
        e.state[i] = -1;
        e.textureSlot[i] = 17;
        SetSource(i, 256.0f, 256.0f, 272.0f, 272.0f);
        // timer counts up to 60 before the fade starts, so the twinkle holds for 11 to 40 steps.
        const int32_t t = GameRand() % 30;
        e.timer[i] = 20 + t;
        break;
    }
    case 100: {
        e.textureSlot[i] = 11;
        // Values below 8 pick one of eight cells in the row at 128; from 8 on, r / 2 gives 4 to 7,
        // so r = 11 takes the cell from 320 to 384 in the row at 192.
        const int32_t r = GameRand() % 16;
        if (r < 8) {
            SetSource(i, 64.0f * r, 128.0f, 64.0f * r + 64.0f, 192.0f);
        } else {
            SetSource(i, 64.0f * (r / 2), 192.0f, 64.0f * (r / 2) + 64.0f, 256.0f);
        }
        e.tick[i] = 255;
        e.state[i] = 2;
        e.alpha[i] = 255;
        const int32_t c = GameRand() % 100;
        e.red[i] = e.green[i] = e.blue[i] = 50 + c;
        const int32_t s = GameRand() % 200;
        e.scaleX[i] = e.scaleY[i] = static_cast<float>(s) / 1000.0f + 0.2f;
        const int32_t a = GameRand() % 628;
        e.angle[i] = static_cast<float>(a) / 100.0f;
        break;
    }
    case 110:
    case 111:
        e.alpha[i] = 255;
        e.state[i] = 2;
        e.textureSlot[i] = 8;
        if (e.kind[i] == 110) {
            SetSource(i, 0.0f, 128.0f, 128.0f, 256.0f);
        } else {
            SetSource(i, 256.0f, 64.0f, 320.0f, 128.0f);
        }
        e.scaleX[i] = e.scaleY[i] = 1.25f;
        e.frame[i] = GameRand() % 4;
        e.tick[i] = 0;
        e.drawLayer[i] = e.kind[i] == 110 ? 1 : 0;
        e.shadowMode[i] = 1;
        e.timer[i] = variant;
        break;
    case 112:
        e.alpha[i] = 255;
        e.state[i] = 2;
        e.textureSlot[i] = 8;
        e.frame[i] = 0;
        e.tick[i] = 0;
        SetSource(i, 32.0f, 384.0f, 352.0f, 448.0f);
        e.drawLayer[i] = 0;
        e.shadowMode[i] = -1;
        e.timer[i] = variant;
        e.scaleX[i] = e.scaleY[i] = 1.0f;
        break;
    default:
        break;
    }
}

void Efect1::StepSceneryKind(int32_t i) {
    switch (e.kind[i]) {
    case 5:
        StepObstacle(i);
        break;
    case 9:
        e.worldX[i] += e.velX[i];
        e.worldY[i] += e.velY[i];
        // The first step past 255 clamps alpha and switches to state 1, which fades out by the
        // same tick and frees the entry below 0.
        if (e.state[i] == -1) {
            e.alpha[i] += e.tick[i];
            if (e.alpha[i] > 255) {
                e.alpha[i] = 255;
                e.state[i] = 1;
            }
        } else if (e.state[i] == 1) {
            e.alpha[i] -= e.tick[i];
            if (e.alpha[i] < 0) {
                e.alpha[i] = 0;
                FreeEntry(i);
            }
        }
        break;
    case 10:
        e.timer[i] += 1;
        e.scaleX[i] += 0.015f;
        e.scaleY[i] += 0.015f;
        if (e.timer[i] >= 60) {
            e.tick[i] += 1;
            e.alpha[i] = e.alpha[i] - 8 < 0 ? 0 : e.alpha[i] - 8;
            // Every fifth step past timer 60 moves the cell 16 px to the right; the step that
            // reaches frame 8 frees the entry, 40 steps after the fade began.
            if (e.tick[i] > 4) {
                e.frame[i] += 1;
                e.tick[i] = 0;
                e.srcLeft[i] = 256.0f + 16.0f * e.frame[i];
                e.srcRight[i] = 272.0f + 16.0f * e.frame[i];
                if (e.frame[i] > 7) {
                    e.alpha[i] = 0;
                    FreeEntry(i);
                }
            }
        }
        break;
    case 110:
    case 111:
        StepInstallation(i);
        break;
    default:
        break; // kinds 8, 100 and 112 have no step of their own
    }
}

void Efect1::StepObstacle(int32_t i) {
    // The scale grows 0.0005 per step below tick 300, shrinks from 300 to 899 and grows again up
    // to 1199; the step that reaches 1200 only resets tick to 0.
    e.tick[i] += 1;
    float grow = 0.0f;
    if (e.tick[i] < 300) {
        grow = 0.0005f;
    } else if (e.tick[i] < 900) {
        grow = -0.0005f;
    } else if (e.tick[i] < 1200) {
        grow = 0.0005f;
    } else {
        e.tick[i] = 0;
    }
    e.scaleX[i] += grow;
    e.scaleY[i] += grow;
    // Near means the screen point lies within 400 px times the scale outside each field edge; at
    // scale 1.75 the margin is 700 px.
    const bool near =
        e.screenX[i] > fieldLeft - 400.0f * e.scaleX[i] && e.screenX[i] < fieldRight + 400.0f * e.scaleX[i] &&
        e.screenY[i] > fieldTop - 400.0f * e.scaleY[i] && e.screenY[i] < fieldBottom + 400.0f * e.scaleY[i];
    // Far from the field the obstacle moves 64 times as fast and is not solid; state is 64 when
    // near and 5 when far.
    const float pace = near ? 1.0f : 64.0f;
    e.solid[i] = near ? 1 : -1;
    e.state[i] = near ? 64 : 5;
    e.worldX[i] += e.velX[i] * pace;
    e.worldY[i] += e.velY[i] * pace;
    // Only red is tested: in phase 11 all three channels drop by 1 per step while red is above
    // 192.
    if (gamePhase == 11 && e.red[i] > 192) {
        e.red[i] -= 1;
        e.green[i] -= 1;
        e.blue[i] -= 1;
    }
}

// Installation body (110) and parts (111) mirror their owning EnemyL entry; once it is destroyed
// the body shows its wreck and the parts go.
void Efect1::StepInstallation(int32_t i) {
    if (e.state[i] != 45) {
        // The owner is the first EnemyL task found; its entry at the index kept in timer gives
        // this entry its state, and with no owner or a bad index the old state stays.
        const EnemyL* owner = static_cast<const EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
        const int32_t index = e.timer[i];
        if (owner != nullptr && index >= 0 && index < EnemyL::kEntries) {
            e.state[i] = owner->e.state[index];
        }
        if (e.state[i] == 45) {
            // Parts leave at once and return before the strip is advanced; the body stays and
            // switches to rows 256 to 384.
            if (e.kind[i] == 111) {
                FreeEntry(i);
                return;
            }
            e.srcTop[i] = 256.0f;
            e.srcBottom[i] = 384.0f;
        }
    }
    // These values match each kind's source cell from SetUpSceneryKind: left 0 and width 128 for
    // the body, left 256 and width 64 for a part.
    const bool large = e.kind[i] == 110;
    e.AdvanceStrip(i, 12, large ? 0.0f : 256.0f, large ? 128.0f : 64.0f);
}

// Stars lie on a layer of their own (factor velX) and are moved to the far side of the view when
// they drift out of it: freed, and a fresh star with a new brightness is added there.
void Efect1::ProjectStar(int32_t i) {
    EntryPool::WrapToCamera(e.worldX[i], e.worldY[i]);
    const float f = e.velX[i];
    const float dx = e.worldX[i] - cameraX;
    const float dy = e.worldY[i] - cameraY;
    EntryPool::Project(e.worldX[i], e.worldY[i], f, e.screenX[i], e.screenY[i]);
    if (f == 0.0f) {
        return; // a star without depth stands at the view anchor and never leaves
    }
    // h is half the view span on this layer: f = 0.5 gives h = 1152, so a star more than 1152 px
    // left of the camera is added again 2288 px further right.
    const float h = 576.0f / f;
    if (dx < -h) {
        FreeEntry(i);
        // The new star passes f as param, which SetUpSceneryKind copies into velX, so it stays on
        // the same layer with a new brightness.
        AddEntry(8, e.worldX[i] + 2.0f * h - 16.0f, e.worldY[i], 1.0f, 1.0f, f, -1, 0);
    }
    if (dx > h) {
        FreeEntry(i);
        AddEntry(8, e.worldX[i] - 2.0f * h + 16.0f, e.worldY[i], 1.0f, 1.0f, f, -1, 0);
    }
    if (dy < -h) {
        FreeEntry(i);
        AddEntry(8, e.worldX[i], e.worldY[i] + 2.0f * h + 16.0f, 1.0f, 1.0f, f, -1, 0);
    }
    if (dy > h) {
        FreeEntry(i);
        AddEntry(8, e.worldX[i], e.worldY[i] - 2.0f * h - 16.0f, 1.0f, 1.0f, f, -1, 0);
    }
}
