// The sprites that ride on the bosses of stages 2, 3 and 4: jet flames (3000, 3005), armour parts that
// can be shot off (3002) and lights (3010). Each keeps its offset from the boss centre in unscaled
// boss pixels (aimOffsetX/Y), finds its boss every frame among the group-7 tasks by kind (or, for a
// light, by serial) and leaves the pool in the frame its boss is gone or finished.
#include <cmath>
#include <new>

#include "enemies/l/EnemyL.h"
#include "enemies/l/EnemyLKinds.h"
#include "bosses/Boss.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "effects/Efect4.h"
#include "effects/Explosion.h"

namespace EnemyLKinds {

namespace {

// Sets up and steps the parts that ride on a boss, reached by kind through SetUpBossParts and
// StepBossParts. Set-up stores the spawn position as the part's offset and gives each kind its hit
// points, hit layer and look. Each step looks up the boss, copies its scale, alpha and angle, and
// repositions the part from the offset. A part is marked dead once the boss is missing or ends:
// flames when the boss is removed or below zero hp, lights when its maxHp is the immune value, and
// armour when the boss is missing or, by chance, below -50 hp.
constexpr int32_t kFlame = 3000, kArmour = 3002, kRearFlame = 3005, kLight = 3010;
constexpr int32_t kBossRemoved = 45;
// Part state for a broken part. A light is set up in this same state.
constexpr int32_t kBroken = 45;
// The hit layer at which a part touches the player.
constexpr int32_t kNormalLayer = 76;
// Armour and stage-4 flames face opposite to the boss.
constexpr float kHalfTurn = 3.1415f;

// The offset turned by the boss's angle at the part's new scale.
void PlaceRotated(Table& e, int32_t i, const Boss& boss) {
    // Example: offset (0, 40) at scale 0.5 becomes (0, 20), so d is 20 and a is the boss angle
    // plus pi/2. With the boss angle at 0, the part sits 20 px below the boss centre along y.
    const float ox = e.aimOffsetX[i] * e.scaleX[i];
    const float oy = e.aimOffsetY[i] * e.scaleY[i];
    const float d = std::sqrt(ox * ox + oy * oy);
    const float a = boss.angle + std::atan2(oy, ox);
    e.worldX[i] = boss.worldX + std::cos(a) * d;
    e.worldY[i] = boss.worldY + std::sin(a) * d;
}

void Flame(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    const Boss* boss = Boss::FindBossByKind(e.ownerId[i]);
    if (boss == nullptr || boss->state == kBossRemoved) {
        e.alpha[i] = 0;
        pool.MarkEntryDead(EntryIndex(i));
    } else {
        e.scaleX[i] = boss->scaleX;
        e.scaleY[i] = boss->scaleY;
        PlaceRotated(e, i, *boss);
        switch (stageId) {
        case 4:
            e.angle[i] = boss->angle + kHalfTurn;
            e.alpha[i] = boss->alpha / 2;
            break;
        case 2:
            e.angle[i] = boss->angle;
            e.alpha[i] = boss->alpha / 3;
            // Kind 10003's flames are drawn 0.15 smaller.
            if (boss->kind == 10003) {
                e.scaleX[i] -= 0.15f;
                e.scaleY[i] -= 0.15f;
            }
            // The flame lengthens with the boss's speed.
            e.speed[i] = boss->speed / 5.0f - 0.5f;
            // Example: boss speed 10 gives 10 / 5 - 0.5 = 1.5 added to scaleY.
            e.scaleY[i] += e.speed[i];
            break;
        case 3:
            e.scaleX[i] /= 3.0f;
            e.scaleY[i] /= 3.0f;
            e.angle[i] = boss->angle;
            e.alpha[i] = boss->alpha / 3;
            break;
        default:
            e.angle[i] = boss->angle;
            e.alpha[i] = boss->alpha / 3;
            break;
        }
        // A boss below zero hp removes the flame after it has been placed this frame.
        if (boss->hp < 0.0f) {
            e.alpha[i] = 0;
            pool.MarkEntryDead(EntryIndex(i));
        }
        if (stageId == 4 && boss->hitLayer == kNormalLayer) {
            pool.TouchPlayer(EntryIndex(i)); // the flame burns the ship
        }
    }
    // The flicker runs in the frame of removal too.
    e.animTick[i] += 1;
    if (e.animTick[i] > 2) {
        e.animTick[i] = 0;
        // Every third frame, a random frame 0..2 selects a 64-px column at x 0, 64 or 128.
        e.frame[i] = GameRand() % 3;
    }
    e.srcLeft[i] = static_cast<float>(e.frame[i] * 64);
    e.srcRight[i] = e.srcLeft[i] + 64.0f;
    e.srcTop[i] = 128.0f;
    e.srcBottom[i] = 256.0f;
}

// A blown-off armour part: one big fireball when it is near the screen.
void ArmourBurst(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    // Only within 32 px of the screen; off screen the part goes without a fireball.
    if (pool.IsOnScreen(EntryIndex(i), 32.0f) != 1) {
        return;
    }
    if (void* block = AllocTask(static_cast<uint32_t>(sizeof(Explosion)), pool.priority + 0.001f)) {
        // The two draws happen only when the allocation succeeds. Each velocity lies in -2.0..5.9.
        const int32_t vy = GameRand() % 80;
        const int32_t vx = GameRand() % 80;
        new (block) Explosion(0, e.worldX[i], e.worldY[i], 2.0f, 2.0f, static_cast<float>(vx) / 10.0f - 2.0f,
                              static_cast<float>(vy) / 10.0f - 2.0f);
    }
}

void Armour(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    const Boss* boss = Boss::FindBossByKind(e.ownerId[i]);
    if (boss != nullptr) {
        e.scaleX[i] = boss->scaleX;
        e.scaleY[i] = boss->scaleY;
        // Armour is offset by scale alone, without the rotation PlaceRotated uses.
        e.worldX[i] = e.aimOffsetX[i] * e.scaleX[i] + boss->worldX;
        e.worldY[i] = e.aimOffsetY[i] * e.scaleY[i] + boss->worldY;
        e.alpha[i] = boss->alpha;
        e.angle[i] = boss->angle + kHalfTurn;
        e.hitLayer[i] = boss->hitLayer;
        // Below -50 boss hp, about one frame in ten plays a sound, bursts and removes the part.
        if (boss->hp < -50.0f) {
            const int32_t r = GameRand();
            if (r % 10 == 7) {
                PlaySe(9);
                ArmourBurst(pool, i);
                pool.MarkEntryDead(EntryIndex(i));
            }
        }
    } else {
        ArmourBurst(pool, i);
        pool.MarkEntryDead(EntryIndex(i));
    }
    // A broken part flickers its frame every fifth frame and shows the broken cells starting at x
    // 320.
    if (e.state[i] == kBroken) {
        e.animTick[i] += 1;
        if (e.animTick[i] > 4) {
            e.animTick[i] = 0;
            e.frame[i] = GameRand() % 3;
        }
        e.srcLeft[i] = static_cast<float>(320 + 64 * e.frame[i]);
        e.srcRight[i] = static_cast<float>(384 + 64 * e.frame[i]);
        e.srcTop[i] = 448.0f;
        e.srcBottom[i] = 512.0f;
        // The roll is drawn before the smoke lookup, so every broken frame draws once even without
        // a smoke task.
        const int32_t roll = GameRand();
        auto* smoke = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0));
        if (roll % 10 == 5 && smoke != nullptr) {
            const int32_t k = GameRand() % 10;
            const int32_t y = GameRand() % 32;
            const int32_t x = GameRand() % 32;
            smoke->AddEntry(11, e.worldX[i] - 16.0f + static_cast<float>(x),
                            e.worldY[i] - 16.0f + static_cast<float>(y),
                            e.scaleX[i] + 0.5f + static_cast<float>(k) / 20.0f, e.angle[i], 0);
        }
    }
    // Uses the hit layer last copied from the boss, so it still applies in the frame the boss is
    // found missing.
    if (e.hitLayer[i] == kNormalLayer) {
        pool.TouchPlayer(EntryIndex(i));
    }
}

void Light(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    const Boss* boss = Boss::FindBossBySerial(e.ownerId[i]);
    if (boss == nullptr || boss->maxHp == Boss::kImmune) {
        pool.MarkEntryDead(EntryIndex(i));
    } else {
        e.scaleX[i] = boss->GetParam(2, 0);
        e.scaleY[i] = boss->scaleY + 0.2f;
        PlaceRotated(e, i, *boss);
        e.alpha[i] = boss->alpha / 2;
        e.angle[i] = boss->angle;
        // A light keeps its set-up layer 75 while its state stays broken, which is how it is set
        // up.
        if (e.state[i] != kBroken) {
            e.hitLayer[i] = boss->hitLayer;
        }
    }
    // The glow runs in the frame of removal too.
    pool.StepAnimation(EntryIndex(i), 8, 0);
    const int32_t f = e.frame[i];
    // Frames sit 16 to a row of 32-px cells. Example: frame 97 gives column 1, row 6, so the
    // rectangle starts at (32, 192).
    e.srcLeft[i] = static_cast<float>((f % 16) * 32);
    e.srcTop[i] = static_cast<float>((f / 16) * 32);
    e.srcRight[i] = e.srcLeft[i] + 32.0f;
    e.srcBottom[i] = e.srcTop[i] + 32.0f;
}

} // namespace

void SetUpBossParts(EnemyL& pool, int32_t i, int32_t param) {
    auto& e = pool.e;
    const int32_t k = e.kind[i];
    // The spawn position is read as the offset from the boss centre.
    e.aimOffsetX[i] = e.worldX[i];
    e.aimOffsetY[i] = e.worldY[i];
    e.subState[i] = 2;
    e.cycle[i] = 0;
    e.fireTimer[i] = 0;
    e.scaleX[i] = 0.5f;
    e.targetScale[i] = 1.0f;
    e.deathMode[i] = -1;
    e.shadowMode[i] = -1;
    // Parts start at rest: an armour part's explosions fly with this velocity.
    e.velX[i] = e.velY[i] = 0.0f;
    switch (k) {
    case kArmour:
        e.state[i] = 2;
        e.hitLayer[i] = 77;
        e.lockCount[i] = 11;
        e.hp[i] = e.maxHp[i] = 256.0f;
        e.speed[i] = e.cruiseSpeed[i] = forwardSpeed;
        e.scaleY[i] = 0.5f;
        e.textureSlot[i] = 15;
        e.srcLeft[i] = 256.0f;
        e.srcTop[i] = 448.0f;
        e.srcRight[i] = 320.0f;
        e.srcBottom[i] = 512.0f;
        e.hitHalfW[i] = e.hitHalfH[i] = 24.0f;
        e.deathMode[i] = 40;
        e.itemValue[i] = 1000;
        e.killReport[i] = 1;
        e.scoreValue[i] = 5000;
        // The armour keeps the spawn parameter as its partner.
        e.partner[i] = param;
        break;
    case kLight:
        e.state[i] = 45;
        e.hitLayer[i] = 75;
        e.lockCount[i] = 0;
        e.hp[i] = e.maxHp[i] = 256.0f;
        e.speed[i] = e.cruiseSpeed[i] = forwardSpeed;
        e.scaleY[i] = 0.7f;
        e.textureSlot[i] = 2;
        e.hitHalfW[i] = e.hitHalfH[i] = 0.0f;
        // Lights start on frame 96 or 100 by the parity of their serial.
        e.baseFrame[i] = e.frame[i] = 96 + 4 * (e.serial[i] % 2);
        e.killReport[i] = -1;
        e.scoreValue[i] = 0;
        break;
    default: // the flames
        e.state[i] = 63;
        e.hitLayer[i] = 77;
        e.lockCount[i] = 0;
        e.hp[i] = e.maxHp[i] = 8888.0f;
        e.speed[i] = 0.0f;
        e.scaleY[i] = 0.5f;
        e.textureSlot[i] = 21;
        e.hitHalfW[i] = e.hitHalfH[i] = 24.0f;
        // Flames start invisible and take the boss's alpha on their first step.
        e.alpha[i] = 0;
        e.baseFrame[i] = e.frame[i] = 0;
        e.killReport[i] = -1;
        e.scoreValue[i] = 0;
        break;
    }
}

void StepBossParts(EnemyL& pool, int32_t i) {
    switch (pool.e.kind[i]) {
    case kFlame:
    case kRearFlame:
        Flame(pool, i);
        break;
    case kArmour:
        Armour(pool, i);
        break;
    // Every kind not matched above, not only lights, is stepped as a light.
    default:
        Light(pool, i);
        break;
    }
}

} // namespace EnemyLKinds
