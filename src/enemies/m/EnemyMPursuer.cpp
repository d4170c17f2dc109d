// The pursuer of stage 1: it drops onto the ship (shrinking and fading in), chases the ship's world
// position with a limited turn, opens its hatch to launch missiles at the ship, and leaves after its
// lifetime.
#include <cmath>

#include "enemies/m/EnemyM.h"
#include "enemies/m/EnemyMPartners.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"

namespace {

// Runs the stage 1 pursuer one frame at a time. First it arrives, shrinking and fading in while
// harmless and unlockable. Then it steers at the ship's world point, turning a limited step at a
// time. Meanwhile a countdown cycles a hatch through opening, open and closing, and while open it
// raises fireFlag. Below zero hp it smokes, keeps damaging itself and slows. When counter reaches
// kLeaveAt it fades out and deletes itself. Box positions are rebuilt from worldX/Y and angle at
// the end of every frame.
constexpr float kHalfPi = 1.5707963705f;
// counter starts at 220, so the pursuer hunts for 1780 frames before leaving.
constexpr int32_t kLeaveAt = 2000;
// Hatch modes: shut (the engine cells animate), opening, open (missiles), closing.
constexpr int32_t kShut = 2, kOpening = 46, kOpen = 47, kClosing = 48;

} // namespace

// It starts large, invisible, in state 42 and with no locks. It can neither hurt the ship nor be
// locked on until it has faded in.
void EnemyM::SetUpPursuer() {
    hitBoxCount = 3;
    hitHalfW = hitHalfH = 20.0f;
    speed = topSpeed = 6.5f;
    angle = kHalfPi;
    hp = maxHp = 128.0f;
    lockCount = 0;
    scoreAward = 1000;
    itemValue = 700;
    attackPattern = 4;
    fireTimer = 200;
    counter = 220;
    state = 42;
    moveMode = 551;
    alpha = 0;
    textureSlot = 6;
    srcLeft = 0.0f;
    srcTop = 384.0f;
    srcRight = 128.0f;
    srcBottom = 448.0f;
    scaleX = scaleY = 2.5f;
    shadowMode = 1.0f;
    targetMark = 1;
    colorR = colorG = colorB = 255;
}

// Returns Ends after deleting itself and Goes otherwise. explosionPriority is used only for the
// burning smoke.
EnemyM::Outcome EnemyM::BehavePursuer(float explosionPriority) {
    // Arrival, hunt and departure.
    counter += 1;
    if (counter < kLeaveAt) {
        // Shrinks by 0.025 a frame, from 2.5 to 1.0 in 60 frames.
        if (scaleX > 1.0f) {
            scaleX -= 0.025f;
            scaleY -= 0.025f;
            if (scaleX < 1.0f) {
                scaleX = scaleY = 1.0f;
            }
        }
        if (alpha < 255) {
            alpha += 6;
            // Alpha reaches 252 after 42 frames and clamps on the 43rd. That frame makes the
            // pursuer solid: layer 76, state 2 and 128 / 32 + 1 = 5 locks.
            if (alpha > 255) {
                alpha = 255;
                hitLayer = 76;
                lockCount = static_cast<int32_t>(maxHp) / 32 + 1;
                state = 2;
            }
        }
    } else {
        // Leaving: no locks, harmless state 42, slow growth and a fade of 4 a frame. Starting from
        // 255 it is deleted on the 63rd frame, at alpha 3.
        hitLayer = 77;
        lockCount = 0;
        state = 42;
        scaleX += 0.005f;
        scaleY += 0.005f;
        if (alpha > 0) {
            alpha -= 4;
        }
        if (alpha < 4) {
            DeleteTask(this);
            return Outcome::Ends;
        }
    }

    // Steering toward the ship with a turn step that grows with the bearing.
    const float dx = cameraX + offsetX - worldX, dy = cameraY + offsetY - worldY;
    const float bearing = std::atan2(dy, dx);
    const float dist = std::sqrt(dx * dx + dy * dy);
    float wx = velX, wy = velY;
    if (dist != 0.0f) {
        wx = dx / dist * topSpeed;
        wy = dy / dist * topSpeed;
    }
    const float phi = bearing * 0.0032724924f;
    const float co = std::cos(phi), si = std::sin(phi);
    const float plusX = velX * co - velY * si, plusY = velX * si + velY * co;
    const float minusX = velX * co + velY * si, minusY = velY * co - velX * si;
    // If the straight course agrees with the velocity at least as well as a one-step turn does,
    // the pursuer snaps onto it and speeds up by 0.02. Otherwise it slows toward topSpeed / 1.4
    // and takes whichever turned velocity points more at the ship.
    if (wx * velX + wy * velY >= velX * plusX + velY * plusY) {
        if (speed < topSpeed) {
            speed += 0.02f;
        }
        velX = wx;
        velY = wy;
    } else {
        if (speed > topSpeed / 1.4f) {
            speed -= 0.01f;
        }
        if (dx * plusX + dy * plusY >= dx * minusX + dy * minusY) {
            velX = plusX;
            velY = plusY;
        } else {
            velX = minusX;
            velY = minusY;
        }
    }
    // Velocity is kept at length topSpeed, so speed / topSpeed scales the step. At speed 6.5 that
    // is a full 6.5 units a frame.
    worldX += speed / topSpeed * velX;
    worldY += speed / topSpeed * velY;

    // Hatch and missiles.
    fireTimer -= 1;
    // The hatch opens below 100 if shut and closes below 40; each close refills the timer with 200
    // + GameRand() % 50. Opening at 99, the frame advances every 9 frames, so the hatch is open
    // from 63 to 40. It raises fireFlag at 61, 57, 53, 49, 45 and 41.
    if (fireTimer < 100 && subMode == kShut) {
        subMode = kOpening;
        animTimer = 0;
        frame = 0;
        if (OnScreenWithin(32.0f)) {
            EnemyMPartners::Get().PlaySound(63);
        }
    } else if (fireTimer < 40 && subMode != kClosing) {
        subMode = kClosing;
        animTimer = 0;
        frame = 3;
    }
    if (subMode == kOpening || subMode == kClosing) {
        animTimer += 1;
        if (animTimer > 8) {
            animTimer = 0;
            frame += subMode == kOpening ? 1 : -1;
        }
        if (subMode == kOpening && frame > 3) {
            subMode = kOpen;
            frame = 3;
        } else if (subMode == kClosing && frame < 0) {
            frame = 0;
            subMode = kShut;
            fireTimer = 200 + GameRand() % 50;
        }
        srcLeft = 128.0f * static_cast<float>(frame);
        srcRight = srcLeft + 128.0f;
        srcTop = 448.0f;
        srcBottom = 512.0f;
    } else if (subMode == kOpen) {
        const bool inside =
            fieldLeft < drawX && drawX < fieldRight && fieldTop < drawY && drawY < fieldBottom;
        // Only while drawn strictly inside the field, with no margin.
        if (inside && fireTimer % 4 == 1) {
            fireFlag = 1;
        }
    }

    // The angle is the heading plus a quarter turn, and the boxes below are laid out along it.
    angle = std::atan2(velY, velX) + kHalfPi;

    // While shut, the cells cycle through four frames on the 384 row, advancing every 11 frames.
    if (subMode == kShut) {
        animTimer += 1;
        if (animTimer > 10) {
            animTimer = 0;
            frame = (frame + 1) % 4;
        }
        srcLeft = 128.0f * static_cast<float>(frame);
        srcRight = srcLeft + 128.0f;
        srcTop = 384.0f;
        srcBottom = 448.0f;
    }

    // Burning: smoke puffs, a second point of self-damage, and the pursuer slows and sinks.
    if (hp < 0.0f) {
        if (GameRand() % 4 == 2) {
            void* block = EnemyMPartners::Get().AllocExplosion(explosionPriority);
            if (block != nullptr) {
                EnemyMPartners::Get().MakeExplosion(block, 0, worldX, worldY, 0.25f, 0.25f, velX / 10.0f,
                                                    velY / 10.0f);
            }
        }
        Damage(-1, 1.0f);
        velX /= 1.02f;
        velY /= 1.01f;
        if (scaleX > 0.5f) {
            scaleX -= 0.004f;
            scaleY -= 0.004f;
        }
    }

    // Three boxes 32 apart on a line through the centre. Because angle is a quarter turn off the
    // heading, they lie across the direction of travel.
    const float c = std::cos(angle), s = std::sin(angle);
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
    boxWorldX[1] = worldX - 32.0f * c;
    boxWorldY[1] = worldY - 32.0f * s;
    boxWorldX[2] = worldX + 32.0f * c;
    boxWorldY[2] = worldY + 32.0f * s;
    return Outcome::Goes;
}
