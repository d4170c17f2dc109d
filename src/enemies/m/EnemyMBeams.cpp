// Light beams: the column of light that an enemy fleet calls down near the ship (100), the warning
// ray drawn before an arm tip of the stage-12 boss fires (101), and that tip's beam (102). Each
// flares up harmless, is deadly for 31 frames, and fades.
#include <cmath>

#include "enemies/m/EnemyM.h"
#include "enemies/m/EnemyMPartners.h"
#include "enemies/x/EnemyX.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"

namespace {

constexpr float kHalfPi = 1.5707963705f;
constexpr int32_t kColumn = 100, kWarningRay = 101, kBeam = 102;
// moveMode of the phases.
constexpr int32_t kFlaring = 1, kDeadly = 64, kFading = -1;
constexpr int32_t kHarmless = 42, kHarmful = 2;
constexpr int32_t kDeadlyFrames = 30;

} // namespace

void EnemyM::SetUpBeam() {
    hitBoxCount = 40;
    hp = maxHp = 128.0f;
    lockCount = 0;
    scoreAward = 0;
    itemValue = 0;
    attackPattern = 0;
    fireTimer = 0;
    counter = 0;
    state = kHarmless;
    moveMode = kFlaring;
    textureSlot = 17;
    shadowMode = 0.0f;
    targetMark = -1;
    srcLeft = 448.0f;
    srcRight = 512.0f;
    scaleY = 20.0f;
    if (kind == kColumn) {
        hitHalfW = hitHalfH = 16.0f;
        speed = topSpeed = 0.0f;
        const int32_t r = GameRand();
        angle = static_cast<float>(r % 6283) / 1000.0f;
        alpha = 0;
        srcTop = 448.0f;
        srcBottom = 512.0f;
        scaleX = 0.05f;
        colorR = colorG = colorB = 255;
    } else {
        hitHalfW = hitHalfH = 8.0f;
        speed = topSpeed = 32.0f;
        colorR = colorG = 255;
        colorB = 0;
        if (kind == kWarningRay) {
            alpha = 100;
            srcTop = 384.0f;
            srcBottom = 448.0f;
            scaleX = 0.125f;
        } else {
            alpha = 0;
            srcTop = 448.0f;
            srcBottom = 512.0f;
            scaleX = 0.05f;
        }
    }
    if (kind != kWarningRay) {
        EnemyMPartners::Get().PlaySound(74);
    }
}

EnemyM::Outcome EnemyM::BehaveBeam() {
    if (kind == kWarningRay) {
        if (moveMode == kFlaring) {
            alpha -= 2;
            scaleX -= 0.001f;
            scaleY += 1.0f;
            if (alpha < 0) {
                alpha = 0;
                moveMode = kFading;
                DeleteTask(this);
                return Outcome::Ends;
            }
        }
        return Outcome::Goes;
    }

    if (kind == kBeam) {
        // The beam stops when the part it comes from is gone; an index outside the pool reads as a
        // free entry.
        const auto* parts = static_cast<const EnemyX*>(FindTaskByGroup(TaskGroup::EnemyX, 0));
        if (parts != nullptr) {
            EntryInfo part;
            parts->GetEntryInfo(&part, EntryIndex(linkId));
            if (part.kind == kFreeEntryKind) {
                moveMode = kFading;
            }
        }
    }

    const float widen = kind == kColumn ? 0.01f : 0.004f;
    switch (moveMode) {
    case kFlaring:
        alpha += 4;
        scaleX += widen;
        scaleY += 1.0f;
        if (alpha > 192) {
            alpha = 192;
            moveMode = kDeadly;
        }
        break;
    case kDeadly:
        counter += 1;
        scaleY += 1.0f;
        state = kHarmful;
        if (counter > kDeadlyFrames) {
            moveMode = kFading;
            if (kind == kBeam) {
                alpha = 128;
            }
        }
        break;
    case kFading:
        alpha -= 4;
        scaleY += 1.0f;
        state = kHarmless;
        if (scaleX > 0.1f) {
            scaleX -= 0.01f;
        }
        if (alpha < 0) {
            alpha = 0;
            DeleteTask(this);
            return Outcome::Ends;
        }
        if (kind == kBeam) {
            velX = std::cos(angle - kHalfPi) * speed;
            velY = std::sin(angle - kHalfPi) * speed;
            worldX += velX;
            worldY += velY;
        }
        break;
    default:
        break;
    }

    const float c = std::cos(angle + kHalfPi), s = std::sin(angle + kHalfPi);
    for (int32_t i = 0; i < 40; ++i) {
        // The column is centred on its point; the beam runs out from its source.
        const float step =
            kind == kColumn ? 32.0f * static_cast<float>(i - 20) : 16.0f * static_cast<float>(i);
        boxWorldX[i] = worldX - step * c;
        boxWorldY[i] = worldY - step * s;
    }
    HitTestPlayer();
    return Outcome::Goes;
}
