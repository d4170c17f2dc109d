// Efect4 world kinds: clouds, smoke puffs, small blasts, rings, the sprite riding over a floor
// entry of the final stage, sparks, flakes, hit and bomb flashes and the particles that fly to a
// point ahead of a boss part.
#include <cmath>

#include "Efect4.h"
#include "EntryPool.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/z/EnemyZ.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kHalfPi = 1.5707963f;
constexpr int32_t kBossPartKind = 1050; // the part whose nose the particles fly to

} // namespace

// Kinds 0 to 10 are clouds and leave through SetUpCloud. The switch sets the rest, and a kind with
// no case keeps whatever the entry already holds.
void Efect4::SetUpWorldKind(int32_t i) {
    const int32_t k = e.kind[i];
    if (k >= 0 && k <= 10) {
        SetUpCloud(i);
        return;
    }
    switch (k) {
    case 11:
    case 12: {
        // The cell is picked at the first step.
        e.textureSlot[i] = 0;
        e.alpha[i] = 0;
        // A timer of 0 means the first StepPuff takes it below zero and picks a random cell at
        // once. Alpha starts at 0 and is raised there.
        e.timer[i] = 0;
        e.frame[i] = GameRand() % 8;
        break;
    }
    case 13:
    case 14:
        e.textureSlot[i] = 4;
        e.alpha[i] = 100;
        e.timer[i] = 0;
        // StepWorldKind moves the frame on when the timer drops below zero and then resets the
        // timer to 6, so frames advance at steps 1, 8, 15 and so on. Frame 8 is reached at step
        // 50, and there the blast is freed.
        e.frame[i] = 0;
        SetCell(i, 0.0f, 320.0f, 64.0f, 384.0f);
        break;
    case 15:
    case 20:
    case 21:
        e.frame[i] = 0;
        e.textureSlot[i] = 18;
        SetCell(i, 0.0f, 0.0f, 128.0f, 128.0f);
        e.scale[i] = 0.5f;
        // Kinds 15 and 21 lose 4 alpha a step, so from 112 they are freed at step 28 (112 - 4*28 =
        // 0). Kind 20 loses 3 a step, so from 96 it goes at step 32, unless the scale limit in
        // StepWorldKind comes first.
        e.alpha[i] = k == 20 ? 96 : 112;
        if (k == 21) {
            e.scaleX[i] = e.angle[i]; // the angle argument is its depth factor
        }
        break;
    case 16:
        e.textureSlot[i] = 26;
        e.alpha[i] = 128;
        // Nothing counts this timer down. StepRidingSprite divides the camera offset by it, and 16
        // gives the sixteenth of the offset that lifts the sprite.
        e.timer[i] = 16;
        SetCell(i, 0.0f, 128.0f, 32.0f, 160.0f);
        e.scaleX[i] = 6.5f;
        e.scaleY[i] = 13.2f;
        break;
    case 17: {
        e.textureSlot[i] = 1;
        e.alpha[i] = 255;
        e.angle[i] = EntryPool::WholeRadian();
        // Each axis draws its own speed from 0 to 9.5 around one shared angle, so the spray is not
        // a ring of equal speeds. Life is 20 to 49 steps.
        const int32_t sx = GameRand() % 20;
        e.velocityX[i] = std::cos(e.angle[i]) * static_cast<float>(sx) * 0.5f;
        const int32_t sy = GameRand() % 20;
        e.velocityY[i] = std::sin(e.angle[i]) * static_cast<float>(sy) * 0.5f;
        SetCell(i, 64.0f, 16.0f, 72.0f, 24.0f);
        e.frame[i] = 0;
        e.timer[i] = 2;
        const int32_t l = GameRand() % 30;
        e.life[i] = l + 20;
        break;
    }
    case 18: {
        e.textureSlot[i] = 26;
        e.alpha[i] = 192;
        e.angle[i] = EntryPool::WholeRadian();
        // Speeds run from 0 to 1.499 on each axis, scales from 0.4 to 0.999 and life from 500 to
        // 999 steps.
        const int32_t sx = GameRand() % 1500;
        e.velocityX[i] = std::cos(e.angle[i]) * static_cast<float>(sx) * 0.001f;
        const int32_t sy = GameRand() % 1500;
        e.velocityY[i] = std::sin(e.angle[i]) * static_cast<float>(sy) * 0.001f;
        const int32_t wx = GameRand() % 600;
        e.scaleX[i] = static_cast<float>(wx) / 1000.0f + 0.4f;
        const int32_t wy = GameRand() % 600;
        e.scaleY[i] = static_cast<float>(wy) / 1000.0f + 0.4f;
        e.timer[i] = 2;
        const int32_t l = GameRand() % 500;
        e.life[i] = l + 500;
        e.frame[i] = GameRand() % 4;
        // The random frame 0 to 3 only picks the row (448, 464, 480 or 496). StepFlake later
        // reuses frame as a column index from 0 to 15 and never changes the row, so frame 2 stays
        // on row 480 to 496 for good.
        const float row = 448.0f + 16.0f * static_cast<float>(e.frame[i]);
        SetCell(i, 0.0f, row, 16.0f, row + 16.0f);
        break;
    }
    case 30: {
        e.textureSlot[i] = 1;
        e.alpha[i] = 192;
        e.timer[i] = 0;
        SetCell(i, 0.0f, 48.0f, 16.0f, 64.0f);
        const int32_t s = GameRand() % 10;
        // The scale is 1.5 to 2.4. StepWorldKind frees this kind on its second step, once the
        // timer passes 1.
        e.scale[i] = static_cast<float>(s) / 10.0f + 1.5f;
        break;
    }
    case 50:
        e.frame[i] = 0;
        e.textureSlot[i] = 17;
        e.alpha[i] = 128;
        SetCell(i, 0.0f, 192.0f, 128.0f, 320.0f);
        break;
    case 100: {
        e.textureSlot[i] = 7;
        e.alpha[i] = 192;
        e.timer[i] = 0;
        SetCell(i, 80.0f, 112.0f, 96.0f, 128.0f);
        const int32_t s = GameRand() % 1000;
        e.scale[i] = static_cast<float>(s) / 1000.0f + 1.0f;
        const int32_t a = GameRand() % 500;
        // The given angle is jittered by -0.25 to +0.249 radians. The radius is 190 to 239, and
        // angle minus a half turn puts angle 0 straight above the given point, for example 200 px
        // up.
        e.angle[i] = (e.angle[i] - 0.25f) + static_cast<float>(a) / 1000.0f;
        const int32_t r = GameRand() % 50;
        const float radius = static_cast<float>(r + 190);
        // A point on an arc around the given position.
        e.worldX[i] = e.worldX[i] + std::cos(e.angle[i] - kHalfPi) * radius;
        e.worldY[i] = e.worldY[i] + std::sin(e.angle[i] - kHalfPi) * radius;
        break;
    }
    default:
        break; // no caller adds another world kind; it keeps the common values
    }
}

void Efect4::SetUpCloud(int32_t i) {
    // Only an exact 0 on either axis counts as no place. Such a cloud starts invisible and fades
    // in, while a placed one starts at a random alpha from 0 to 63.
    if (e.worldX[i] == 0.0f || e.worldY[i] == 0.0f) {
        // A cloud without a place picks one; a world of no size leaves it at 0.
        const int32_t x = EntryPool::RandMod(static_cast<int32_t>(worldWidth));
        e.worldX[i] = static_cast<float>(x);
        const int32_t y = EntryPool::RandMod(static_cast<int32_t>(worldHeight));
        e.worldY[i] = static_cast<float>(y);
        e.alpha[i] = 0;
    } else {
        e.alpha[i] = GameRand() % 64;
    }
    e.textureSlot[i] = 14;
    e.scale[i] = 0.75f;
    const int32_t a = GameRand() % 11;
    // The tilt is -5 to +5 degrees plus 0.2 radians. The drift is 0.1 to 1.095 px a step on x and
    // 0 to 0.995 on y.
    e.angle[i] = static_cast<float>(a - 5) * kPi / 180.0f + 0.2f;
    const int32_t vx = GameRand() % 200;
    e.velocityX[i] = static_cast<float>(vx) / 200.0f + 0.1f;
    const int32_t vy = GameRand() % 200;
    e.velocityY[i] = static_cast<float>(vy) / 200.0f;
    e.red[i] = e.green[i] = e.blue[i] = 0;
    // counter2 goes up once per cloud set up here and comes down in StepCloud when a faded cloud
    // is freed.
    counter2 += 1;
    switch (e.kind[i]) {
    case 1:
        SetCell(i, 0.0f, 256.0f, 128.0f, 384.0f);
        break;
    case 2:
        SetCell(i, 128.0f, 256.0f, 256.0f, 352.0f);
        break;
    case 3:
        SetCell(i, 320.0f, 256.0f, 512.0f, 352.0f);
        break;
    case 4:
        SetCell(i, 0.0f, 384.0f, 128.0f, 448.0f);
        break;
    case 5:
        SetCell(i, 0.0f, 448.0f, 128.0f, 512.0f);
        break;
    case 6:
        SetCell(i, 128.0f, 352.0f, 512.0f, 512.0f);
        break;
    case 7:
        SetCell(i, 256.0f, 256.0f, 320.0f, 288.0f);
        break;
    case 8:
        SetCell(i, 256.0f, 320.0f, 320.0f, 352.0f);
        break;
    case 9:
        SetCell(i, 0.0f, 0.0f, 512.0f, 256.0f);
        // Kinds 9 and 10 share the 512x256 sheet cell but are turned a further 1.57 and 0.75
        // radians. Kind 0 falls to the default with the same cell unturned.
        e.angle[i] += 1.57f;
        break;
    case 10:
        SetCell(i, 0.0f, 0.0f, 512.0f, 256.0f);
        e.angle[i] += 0.75f;
        break;
    default:
        SetCell(i, 0.0f, 0.0f, 512.0f, 256.0f);
        break;
    }
}

// The result is true except when StepCloud or StepConvergingParticle return false. The existing
// comments there treat false as ending the frame's pass.
bool Efect4::StepWorldKind(int32_t i) {
    const int32_t k = e.kind[i];
    if (k >= 0 && k <= 10) {
        return StepCloud(i);
    }
    switch (k) {
    case 11:
    case 12:
        StepPuff(i);
        break;
    case 13:
    case 14:
        // The life counted up here is not read by this kind's step.
        e.life[i] += 1;
        e.timer[i] -= 1;
        e.scale[i] += 0.02f;
        if (e.timer[i] < 0) {
            e.frame[i] += 1;
            e.timer[i] = 6;
            if (e.frame[i] == 8) {
                FreeEntry(i);
            } else {
                const float left = 64.0f * static_cast<float>(e.frame[i]);
                SetCell(i, left, 320.0f, left + 64.0f, 384.0f);
            }
        }
        break;
    case 15:
    case 21:
        // The size check runs before the growth, so a ring that reaches 10 during a step is drawn
        // once at that size and freed on the next step.
        if (e.scale[i] >= 10.0f) {
            FreeEntry(i);
            break;
        }
        e.life[i] += 2;
        e.alpha[i] -= 4;
        e.scale[i] += static_cast<float>(e.life[i]) / 120.0f;
        if (e.alpha[i] < 4) {
            e.alpha[i] = 0;
            FreeEntry(i);
        }
        break;
    case 20:
        if (e.scale[i] >= 15.0f) {
            FreeEntry(i);
            break;
        }
        e.life[i] += 2;
        e.alpha[i] -= 3;
        e.scale[i] += static_cast<float>(e.life[i]) / 80.0f;
        if (e.alpha[i] < 3) {
            e.alpha[i] = 0;
            FreeEntry(i);
        }
        break;
    case 16:
        StepRidingSprite(i);
        break;
    case 17: {
        e.life[i] -= 1;
        e.velocityX[i] /= 1.05f;
        e.velocityY[i] /= 1.05f;
        e.worldX[i] += e.velocityX[i];
        e.worldY[i] += e.velocityY[i];
        e.angle[i] += 0.01f;
        // The alpha floor stops the fade at 1 to 4. From 255 it reaches 3 after 63 steps, so
        // sparks end through life and not through alpha.
        if (e.alpha[i] > 4) {
            e.alpha[i] -= 4;
        }
        // The free comes before the frame change, and the cell update below still runs on the
        // freed spark.
        if (e.life[i] < 0) {
            FreeEntry(i);
        }
        e.timer[i] -= 1;
        if (e.timer[i] < 0) {
            e.frame[i] = e.frame[i] >= 7 ? 0 : e.frame[i] + 1;
            e.timer[i] = 2;
            const float left = 64.0f + 8.0f * static_cast<float>(e.frame[i]);
            SetCell(i, left, 16.0f, left + 8.0f, 24.0f);
        }
        break;
    }
    case 18:
        StepFlake(i);
        break;
    case 30:
        e.timer[i] += 1;
        // The timer reaches 1 on the first step and 2 on the second, so this flash lasts two
        // steps.
        if (e.timer[i] > 1) {
            FreeEntry(i);
        }
        break;
    case 50:
        e.alpha[i] -= 4;
        e.scale[i] -= 0.01f;
        // From 128 at 4 a step, alpha goes below zero on step 33, and the entry is freed then.
        if (e.alpha[i] < 0) {
            e.alpha[i] = 0;
            FreeEntry(i);
        }
        break;
    case 100:
        return StepConvergingParticle(i);
    default:
        break;
    }
    return true;
}

bool Efect4::StepCloud(int32_t i) {
    // Below scale 4 a cloud grows 0.002 a step, so 0.75 becomes 4 in about 1625 steps. It also
    // gains one alpha every 9 steps, up to 32. After that it loses one alpha every 11 steps, so a
    // cloud at 32 lasts 352 more steps.
    if (e.scale[i] < 4.0f) {
        if (e.alpha[i] < 32) {
            e.timer[i] += 1;
            if (e.timer[i] > 8) {
                e.alpha[i] += 1;
                e.timer[i] = 0;
            }
        }
        e.scale[i] += 0.002f;
    } else {
        e.timer[i] += 1;
        if (e.timer[i] > 10) {
            e.alpha[i] -= 1;
            e.timer[i] = 0;
            if (e.alpha[i] <= 0) {
                FreeEntry(i);
                counter2 -= 1;
                return false; // a faded cloud ends this frame's pass
            }
        }
    }
    // Clouds out of sight cross the torus 64 times as fast on the axis that is out.
    const float m = e.scale[i] * 350.0f;
    // The margin grows with the cloud: at scale 1 it lies 350 px past the field on each side.
    const bool outX = e.drawX[i] <= fieldLeft - m || e.drawX[i] >= fieldRight + m;
    const bool outY = e.drawY[i] <= fieldTop - m || e.drawY[i] >= fieldBottom + m;
    if (!outX && !outY) {
        e.worldX[i] += e.velocityX[i];
        e.worldY[i] += e.velocityY[i];
        return true;
    }
    // While out of range on one axis, the axis still in range gets no movement that step.
    if (e.drawX[i] < fieldLeft - m || e.drawX[i] > fieldRight + m) {
        e.worldX[i] += 64.0f * e.velocityX[i];
    }
    if (e.drawY[i] < fieldTop - m || e.drawY[i] > fieldBottom + m) {
        e.worldY[i] += 64.0f * e.velocityY[i];
    }
    return true;
}

void Efect4::StepPuff(int32_t i) {
    const int32_t k = e.kind[i]; // the cell row outlives the free below
    e.life[i] += 1;
    e.scale[i] += 0.05f;
    // The life after the increment decides the alpha. Lives 1 and 2 add 30, life 3 sets 96, lives
    // 4 to 23 take off 4 each (96 down to 16), and 24 or more frees the puff.
    if (e.life[i] < 3) {
        e.alpha[i] += 30;
    } else if (e.life[i] == 3) {
        e.alpha[i] = 96;
    } else if (e.life[i] < 24) {
        e.alpha[i] -= 4;
    } else {
        FreeEntry(i);
    }
    // The rest of the step runs on a freed puff too: its draw is part of the sequence.
    e.timer[i] -= 1;
    if (e.timer[i] < 0) {
        e.timer[i] = 6;
        e.frame[i] = GameRand() % 4;
        const float f = static_cast<float>(e.frame[i]);
        // Kind 12 picks one of four 12 px cells on row 336. Kind 11 picks one of four 16 px cells
        // starting at x 128 on row 304. A new cell comes every 7 steps.
        if (k == 12) {
            SetCell(i, 12.0f * f, 336.0f, 12.0f * f + 12.0f, 351.0f);
        } else {
            SetCell(i, 128.0f + 16.0f * f, 304.0f, 144.0f + 16.0f * f, 320.0f);
        }
    }
}

void Efect4::StepRidingSprite(int32_t i) {
    // Only the first EnemyZ task is used. Without one, the sprite keeps its place and only its
    // animation below runs.
    const EnemyZ* floor = static_cast<const EnemyZ*>(FindTaskByGroup(TaskGroup::EnemyZ, 0));
    if (floor != nullptr) {
        const int32_t owner = e.link[i];
        if (owner < 0 || owner >= EnemyZ::kEntries) {
            FreeEntry(i); // an owner index that names no entry: nothing to ride on
        } else {
            EntryInfo record;
            floor->GetEntryInfo(&record, EntryIndex(owner));
            if (record.kind == EntryPool::kFreeKind) {
                FreeEntry(i);
            }
            // These scales and the alpha are still copied from the owner's slot on the step where
            // the sprite was just freed.
            e.scaleX[i] = floor->e.scaleX[owner] + 0.2f;
            e.scaleY[i] = floor->e.scaleY[owner] + 0.2f;
            e.alpha[i] = floor->GetParam(EntryIndex(owner), 5);
            // Only while near the field: sit over the entry, pushed away from the camera by a
            // sixteenth of its offset (a height in perspective).
            if (EntryPool::InField(e.drawX[i], e.drawY[i], 256.0f, 256.0f)) {
                const float f = static_cast<float>(e.timer[i]);
                // For example, with f at 16, an entry 160 px right of the camera puts the sprite
                // 10 px further right.
                e.worldX[i] = record.worldX + (record.worldX - cameraX) / f;
                e.worldY[i] = record.worldY + (record.worldY - cameraY) / f;
            }
        }
    }
    e.animTimer[i] += 1;
    // Every 9 steps the frame counts down, wrapping from 0 to 7. Frame 7 uses the 32 px column
    // from 224 to 256.
    if (e.animTimer[i] > 8) {
        e.animTimer[i] = 0;
        e.frame[i] -= 1;
        if (e.frame[i] < 0) {
            e.frame[i] = 7;
        }
        const float left = 32.0f * static_cast<float>(e.frame[i]);
        e.srcLeft[i] = left;
        e.srcRight[i] = left + 32.0f;
    }
}

void Efect4::StepFlake(int32_t i) {
    const int32_t turn = GameRand() % 400;
    // The turn is -0.02 to +0.0199 radians a step and does not touch the velocity, which only the
    // wind changes.
    e.angle[i] += static_cast<float>(turn) / 10000.0f - 0.02f;
    // The wind adds to the velocity every step with no cap in this code. For example, 100 steps of
    // code 1 add 4 px a step on x. Any other code leaves the drift alone.
    switch (windCode) {
    case 1:
        e.velocityX[i] += 0.04f;
        break;
    case 2:
        e.velocityX[i] -= 0.04f;
        break;
    case 3:
        e.velocityY[i] += 0.04f;
        break;
    case 4:
        e.velocityY[i] -= 0.04f;
        break;
    case 5:
        e.velocityX[i] -= 0.02f;
        break;
    case 6:
        e.velocityY[i] -= 0.02f;
        break;
    default:
        break;
    }
    const int32_t shade = GameRand() % 3;
    // The alpha walks by 1 at random. Once it is at or above 128 it stays between 128 and 255, and
    // it starts at 192.
    if (shade == 0 && e.alpha[i] > 128) {
        e.alpha[i] -= 1;
    } else if (shade == 1 && e.alpha[i] < 255) {
        e.alpha[i] += 1;
    }
    const int32_t size = GameRand() % 3;
    if (size == 0 && e.scaleX[i] > 0.4f) {
        e.scaleX[i] -= 0.01f;
        e.scaleY[i] -= 0.01f;
    } else if (size == 1 && e.scaleX[i] < 2.0f) {
        e.scaleX[i] += 0.01f;
        e.scaleY[i] += 0.01f;
    }
    e.life[i] -= 1;
    e.worldX[i] += e.velocityX[i];
    e.worldY[i] += e.velocityY[i];
    if (e.life[i] < 0) {
        FreeEntry(i);
    }
    e.timer[i] -= 1;
    if (e.timer[i] < 0) {
        // The column cycles 0 to 15, moving on every 11 steps.
        e.frame[i] = e.frame[i] >= 15 ? 0 : e.frame[i] + 1;
        e.timer[i] = 10;
        const float left = 16.0f * static_cast<float>(e.frame[i]);
        e.srcLeft[i] = left;
        e.srcRight[i] = left + 16.0f;
    }
}

bool Efect4::StepConvergingParticle(int32_t i) {
    const int32_t bosses = CountTasksOfGroup(TaskGroup::Boss);
    bool found = false;
    float targetX = 0.0f;
    float targetY = 0.0f;
    // Only the first boss task of kind 1050 in the group order is flown to.
    for (int32_t j = 0; j < bosses; ++j) {
        const TaskEx* boss = FindTaskByGroup(TaskGroup::Boss, j);
        if (boss == nullptr) {
            return false; // the boss list came up short: the pass ends here
        }
        TaskInfo info;
        GetTaskInfo(&info, boss);
        if (info.kind == kBossPartKind) {
            // The target is 170 px from the part's centre along its angle minus a half turn, the
            // same arc rule as the setup of kind 100.
            targetX = info.worldX + std::cos(info.angle - kHalfPi) * 170.0f;
            targetY = info.worldY + std::sin(info.angle - kHalfPi) * 170.0f;
            found = true;
            break;
        }
    }
    if (!found) {
        // Nothing to fly to any more: the particle goes rather than drift on an old heading.
        FreeEntry(i);
        return true;
    }
    const float dx = targetX - e.worldX[i];
    const float dy = targetY - e.worldY[i];
    const float heading = std::atan2(dy, dx);
    // The distance is taken before this step's 6.5 px move, so the free below tests where the
    // particle was.
    const float distance = std::sqrt(dx * dx + dy * dy);
    e.velocityX[i] = std::cos(heading) * 6.5f;
    e.velocityY[i] = std::sin(heading) * 6.5f;
    e.worldX[i] += e.velocityX[i];
    e.worldY[i] += e.velocityY[i];
    // Alpha fades by 4 until it is 5 or less, and scale shrinks by 0.025 until it is 0.1 or less.
    // Neither one ends the particle.
    if (e.alpha[i] > 5) {
        e.alpha[i] -= 4;
    }
    if (e.scale[i] > 0.1f) {
        e.scale[i] -= 0.025f;
    }
    if (distance < 1.0f) {
        FreeEntry(i);
    }
    return true;
}
