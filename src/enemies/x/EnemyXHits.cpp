// What touches the parts: the player's shots (box, circle and on-screen tests), the bomb, the lock-on,
// the contact with the ship, the destruction of an entry and the block field's quarters, neighbours
// and clearing.
#include <cmath>
#include <new>

#include "enemies/pool/EnemyPartners.h"
#include "enemies/x/EnemyX.h"
#include "core/KeyGet.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Explosion.h"
#include "hud/Score.h"
#include "player/Player.h"
#include "stages/StageBase.h"

namespace {

// The block-field stage: only here do destroyed blocks mark their map cell, and off-field or
// cleared blocks are written back into the map.
constexpr int32_t kBlockStage = 11;
// Shot codes. Code 10 only looks for the nearest candidate, code 7 passes through immune parts,
// code 1 reports a struck spoke, and code 0 also plays the hit sound.
constexpr int32_t kNearestCode = 10, kPierceCode = 7, kReflectCode = 1, kPlainCode = 0;

// Standing quarters of the four-quarter blocks, one bit per circle (bit k = circle k).
constexpr int32_t kQuarterBits[16] = {0x0, 0xF, 0xE, 0xD, 0xB, 0x7, 0xC, 0xA,
                                      0x3, 0x6, 0x9, 0x5, 0x8, 0x4, 0x2, 0x1};

// Returns the first stage task, or null when there is none; every caller checks for null.
StageBase* StageTask() {
    return static_cast<StageBase*>(FindTaskByGroup(TaskGroup::Stage, 0));
}

// World-space distance from the camera, used to rank candidates when several are hit.
float CameraDistance(float x, float y) {
    const float dx = x - cameraX;
    const float dy = y - cameraY;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

// The entry's box half sizes for the on-screen and lock-on tests: scaled in stage 4 only.
bool EnemyX::BoxFor(int32_t i, float& hw, float& hh) const {
    // The result is always true, so callers ignore it and use only the two half sizes.
    hw = e.hitHalfW[i];
    hh = e.hitHalfH[i];
    if (stageId == 4) {
        hw *= e.scaleX[i];
        hh *= e.scaleY[i];
    }
    return true;
}

// Only live entries on hit layer 76 with a non-zero circle count are tested. The result is the
// struck entry's index, kStopped, kSpokeStruck, the nearest candidate's index in code-10 mode, or
// kNothing.
int32_t EnemyX::HitTestShot(float x1, float y1, float x2, float y2, float damage, int32_t code) {
    // best doubles as the "nothing recorded" marker and is shared across all entries, so a later
    // candidate counts only if it is nearer than every earlier one.
    float best = 9999.0f;
    int32_t bestIndex = 0;
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        if (!Live(i) || e.hitLayer[i] != 76 || e.circleCount[i] == 0) {
            continue;
        }
        if (!EntryCore::BoxOverlap(x1, y1, x2, y2, e.boxX[i], e.boxY[i], e.hitHalfW[i], e.hitHalfH[i])) {
            continue;
        }
        const bool immune = e.hp[i] == kImmuneHp;
        // With no standing quarters, the whole box is the target: code 10 ranks it, code 7 ignores
        // it, and any other code either stops on an immune entry or damages it and returns.
        if (e.liveCircles[i] == 0) {
            if (code == kNearestCode) {
                const float d = CameraDistance(e.worldX[i], e.worldY[i]);
                if (d < best) {
                    best = d;
                    bestIndex = i;
                }
            } else if (code != kPierceCode) {
                if (immune) {
                    return kStopped;
                }
                DestroyEntry(damage, EntryIndex(i));
                return i;
            }
            continue;
        }
        // Collects every standing circle the shot box overlaps. KnockOut then fells one of them.
        int32_t struck[kCircles];
        int32_t struckCount = 0;
        int32_t spokeCircle = -1;
        for (int32_t k = 0; k < e.circleCount[i] && k < kCircles; ++k) {
            if (e.circleAlive[i][k] != 1 ||
                !EntryCore::BoxOverlap(x1, y1, x2, y2, e.circleScreenX[i][k], e.circleScreenY[i][k],
                                       e.circleHalfW[i], e.circleHalfH[i])) {
                continue;
            }
            // A vulnerable entry's circles are collected, except in code-10 mode, which collects
            // none and so never damages here.
            if (!immune) {
                if (code != kNearestCode) {
                    struck[struckCount++] = k;
                }
                continue;
            }
            if (code == kPierceCode) {
                continue;
            }
            // An immune non-spoke stops the shot at its first overlapped circle. An immune spoke
            // instead records its circle nearest the camera.
            if (code != kNearestCode && e.kind[i] != kSpoke) {
                return kStopped;
            }
            const float d = CameraDistance(e.circleX[i][k], e.circleY[i][k]);
            if (d < best) {
                best = d;
                if (code == kNearestCode) {
                    bestIndex = i;
                }
                spokeCircle = k;
            }
        }
        if (e.kind[i] == kSpoke && spokeCircle >= 0) {
            // Circles in the first half give 503 and the rest 502; with four circles, circles 0
            // and 1 give 503. StepSpoke hands this value to the owner's moveMode.
            e.hitSide[i] = spokeCircle < e.circleCount[i] / 2 ? 503 : 502;
            if (code == kReflectCode) {
                return kSpokeStruck;
            }
            if (code != kNearestCode) {
                return kStopped;
            }
        }
        // After one quarter falls, nearby blocks with no circles are exposed. Only codes 10 and 7
        // keep scanning, but code 10 never collects circles, so only code 7 can strike several
        // entries.
        if (struckCount > 0) {
            KnockOut(i, struck, struckCount, damage);
            if (code == kPlainCode) {
                PlaySe(88);
            }
            ExposeNeighbours(EntryIndex(i), code);
            if (code != kNearestCode && code != kPierceCode) {
                return i;
            }
        }
    }
    // best drops below 9999 and reaches this line only in code-10 mode, so bestIndex's default of
    // 0 is never returned on its own.
    return best < 9999.0f ? bestIndex : kNothing;
}

// One of the struck quarters falls: the only one, or the one nearest the view anchor. The last one
// takes the block with it.
void EnemyX::KnockOut(int32_t i, const int32_t* struck, int32_t count, float damage) {
    // Example: with struck circles {1, 3} and circle 3 nearer the view anchor, circle 3 falls.
    int32_t k = struck[0];
    if (count > 1) {
        float best = 99999.0f;
        for (int32_t n = 0; n < count; ++n) {
            const float dx = e.circleScreenX[i][struck[n]] - viewAnchorX;
            const float dy = e.circleScreenY[i][struck[n]] - viewAnchorY;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < best) {
                best = d;
                k = struck[n];
            }
        }
    }
    e.circleAlive[i][k] = 0;
    e.liveCircles[i] -= 1;
    // While quarters remain, the block only changes to its smaller shape.
    if (e.liveCircles[i] != 0) {
        RemoveQuarter(EntryIndex(i), k);
        return;
    }
    // On the block stage the last quarter clears the block outright: kImmuneHp is passed as the
    // damage, so any hp not above that value drops to zero, and the map cell is marked destroyed.
    if (stageId == kBlockStage) {
        DestroyEntry(kImmuneHp, EntryIndex(i));
        if (StageBase* stage = StageTask()) {
            stage->SetTile(1, e.worldX[i], e.worldY[i], kCellDestroyed);
        }
    } else {
        DestroyEntry(damage, EntryIndex(i));
    }
}

// The entry is treated as a circle whose radius is hitHalfW. The result is the struck entry's
// index, kStopped, or kNothing.
int32_t EnemyX::HitTestShotCircle(float x, float y, float radius, float damage, int32_t code) {
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        if (!Live(i) || e.hitLayer[i] != 76 || e.circleCount[i] == 0) {
            continue;
        }
        const float dx = e.boxX[i] - x;
        const float dy = e.boxY[i] - y;
        const float reach = e.hitHalfW[i] + radius;
        // Squared distances avoid a square root. Example: hitHalfW 32 and radius 8 give a reach of
        // 40, so a centre offset of (30, 30) gives 1800, which exceeds 1600 and is skipped.
        if (dx * dx + dy * dy > reach * reach) {
            continue;
        }
        if (e.kind[i] == kArmTip) {
            // Arm tips take a sixteenth of the damage and do not stop the scan.
            DestroyEntry(damage * 0.0625f, EntryIndex(i));
            continue;
        }
        // An immune entry stops the shot unless the shot is code 7.
        if (e.hp[i] == kImmuneHp) {
            if (code == kPierceCode) {
                continue;
            }
            return kStopped;
        }
        int32_t struck[kCircles];
        int32_t struckCount = 0;
        const float circleReach = e.circleHalfW[i] + radius;
        for (int32_t k = 0; k < e.circleCount[i] && k < kCircles; ++k) {
            const float cx = e.circleScreenX[i][k] - x;
            const float cy = e.circleScreenY[i][k] - y;
            if (e.circleAlive[i][k] == 1 && cx * cx + cy * cy <= circleReach * circleReach) {
                struck[struckCount++] = k;
            }
        }
        if (struckCount > 0) {
            KnockOut(i, struck, struckCount, damage);
            ExposeNeighbours(EntryIndex(i), code);
            if (code != kNearestCode && code != kPierceCode) {
                return i;
            }
        }
    }
    return kNothing;
}

// The first overlapping entry takes the shot, whether or not it is immune; immune entries only
// play sound 14. Entries on layer 77, more than 100 px outside the field, dying, or without
// circles are skipped.
int32_t EnemyX::HitTestShotOnScreen(float x1, float y1, float x2, float y2, float damage) {
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        if (e.hitLayer[i] == 77 || !EntryCore::InField(e.boxX[i], e.boxY[i], 100.0f) || !Live(i) ||
            e.state[i] == kDying || e.subState[i] == kDying || e.circleCount[i] == 0) {
            continue;
        }
        float hw, hh;
        BoxFor(i, hw, hh);
        if (!EntryCore::BoxOverlap(x1, y1, x2, y2, e.boxX[i], e.boxY[i], hw, hh)) {
            continue;
        }
        if (e.hp[i] == kImmuneHp) {
            PlaySe(14);
        } else {
            DestroyEntry(damage, EntryIndex(i));
        }
        return kTaken;
    }
    return kNothing;
}

void EnemyX::DamageInCircle(float x, float y, float radius, float damage) {
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        if (!Live(i) || e.hp[i] == kImmuneHp || e.state[i] == kDying || e.state[i] == 63) {
            continue;
        }
        const float dx = e.boxX[i] - x;
        const float dy = e.boxY[i] - y;
        // The cheap per-axis rejection runs before the square root. Unlike the shot tests, every
        // entry inside the radius is damaged, with no early return.
        if (std::fabs(std::trunc(dx)) >= radius || std::fabs(std::trunc(dy)) >= radius ||
            std::sqrt(dx * dx + dy * dy) >= radius) {
            continue;
        }
        // Arm tips always take a fixed 16.
        DestroyEntry(e.kind[i] == kArmTip ? 16.0f : damage, EntryIndex(i));
        if (stageId == kBlockStage) {
            // Code 9999 widens the exposure margin to 256 px.
            ExposeNeighbours(EntryIndex(i), 9999);
            if (StageBase* stage = StageTask()) {
                stage->SetTile(1, e.worldX[i], e.worldY[i], kCellDestroyed);
            }
        }
    }
}

// Only the first overlapping entry is taken, and only in modes 0 and 1; any other mode scans every
// entry and returns kNothing. Entries with a lockCount of -1 are never locked.
int32_t EnemyX::HitTestLockOn(int32_t mode, float x1, float y1, float x2, float y2, float value) {
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        if (!Live(i) || e.state[i] == kDying || e.state[i] == 63 || e.lockCount[i] == -1 ||
            e.hitLayer[i] == 77 || !EntryCore::InField(e.boxX[i], e.boxY[i], 0.0f)) {
            continue;
        }
        float hw, hh;
        BoxFor(i, hw, hh);
        if (!EntryCore::BoxOverlap(x1, y1, x2, y2, e.boxX[i], e.boxY[i], hw, hh)) {
            continue;
        }
        TaskEx* shots = FindTaskByGroup(TaskGroup::EnemyShot2, 0);
        if (mode == 0) {
            // A lockCount of 9999 is locked without consuming a lock.
            if (e.lockCount[i] != 9999) {
                EntryCore::TakeLock(e.lockCount[i]);
            }
            if (shots != nullptr) {
                // Shot type 25 is added with the value and 50, or type 26 with the value twice.
                // kTaken is returned even when no enemy-shot task exists.
                EnemyPartners::Get().AddEnemyShot(shots, 25, e.worldX[i], e.worldY[i], value, 50.0f, i, 1.0f,
                                                  0);
            }
            return kTaken;
        }
        if (mode == 1) {
            if (shots != nullptr) {
                EnemyPartners::Get().AddEnemyShot(shots, 26, e.worldX[i], e.worldY[i], value, value, i, 1.0f,
                                                  0);
            }
            return kTaken;
        }
    }
    return kNothing;
}

void EnemyX::HitTestPlayer(EntryIndex index) {
    const int32_t i = index.value;
    if (!InPool(i) || e.hitLayer[i] != 76) {
        return;
    }
    auto* ship = static_cast<Player*>(FindTaskByGroup(TaskGroup::Player, 0));
    if (ship == nullptr) {
        return;
    }
    TaskInfo info;
    GetTaskInfo(&info, ship);
    // Ship state 45 never takes contact. On stages 9 and 12, states 46 and 47 and playerHitState
    // 62 are also spared.
    if (info.state == 45) {
        return;
    }
    if ((stageId == 9 || stageId == 12) && (info.state == 46 || info.state == 47 || playerHitState == 62)) {
        return;
    }
    const float left = info.screenX - info.hitHalfW, right = info.screenX + info.hitHalfW;
    const float top = info.screenY - info.hitHalfH, bottom = info.screenY + info.hitHalfH;
    if (!EntryCore::BoxOverlap(left, top, right, bottom, e.boxX[i], e.boxY[i], e.hitHalfW[i],
                               e.hitHalfH[i])) {
        return;
    }
    float damage = 16.0f;
    if (e.kind[i] == kSpoke) {
        const float t = std::fabs(e.turn[i]);
        // A spoke hurts more the faster its owner turns. Example: a turn of -0.025 gives 32, and
        // 0.04 or more gives 987654.
        damage = t < 0.01f ? 8.0f : t < 0.02f ? 16.0f : t < 0.03f ? 32.0f : t < 0.04f ? 64.0f : 987654.0f;
    }
    auto hurt = [&]() {
        if (auto* keys = static_cast<KeyGet*>(FindTaskByGroup(TaskGroup::KeyGet, 0))) {
            keys->KnockBack(e.boxX[i], e.boxY[i], 4.0f, 9999);
        }
        ship->TakeDamage(1, damage);
    };
    // With no standing quarters the box contact alone hurts. Otherwise each overlapping standing
    // circle calls hurt, so one frame can damage the ship several times.
    if (e.liveCircles[i] == 0) {
        hurt();
        return;
    }
    for (int32_t k = 0; k < e.circleCount[i] && k < kCircles; ++k) {
        if (e.circleAlive[i][k] == 1 &&
            EntryCore::BoxOverlap(left, top, right, bottom, e.circleScreenX[i][k], e.circleScreenY[i][k],
                                  e.circleHalfW[i], e.circleHalfH[i])) {
            hurt();
        }
    }
}

void EnemyX::DestroyEntry(float damage, EntryIndex index) {
    const int32_t i = index.value;
    if (!InPool(i)) {
        return;
    }
    // hp is clamped at zero rather than going negative.
    e.hp[i] = e.hp[i] <= damage ? 0.0f : e.hp[i] - damage;
    if (e.hp[i] != 0.0f) {
        // A surviving hit sets the one-frame flash state, which Update resets to 2. Zero damage
        // leaves the state as it is.
        if (damage != 0.0f) {
            e.state[i] = e.subState[i] = 3;
        }
        return;
    }
    // Removal by kGameRemoval awards no score. Otherwise the score also raises stageBest when it
    // passes it.
    if (damage != kGameRemoval) {
        if (auto* score = static_cast<Score*>(FindTaskByGroup(TaskGroup::Score, 0))) {
            score->score += static_cast<uint32_t>(e.scoreValue[i]);
            if (score->stageBest < score->score) {
                score->stageBest = score->score;
            }
        }
    }
    // Effects and sounds play only for entries within 128 px of the screen.
    if (IsOnScreen(index, 128.0f) == 1) {
        if (e.kind[i] >= kSpoke) {
            const float x = e.worldX[i], y = e.worldY[i];
            CreateTask<Explosion>(ExplosionPriority(), 0, x, y, e.scaleX[i] + 0.25f, e.scaleY[i] + 0.25f,
                                  0.0f, 0.0f);
            // Zero to four extra explosions follow, each with scale 0.5 to 0.79 and velocity -4.0
            // to 3.9 on each axis. A failed allocation skips just that one.
            const int32_t n = GameRand() % 5;
            for (int32_t b = 0; b < n; ++b) {
                const int32_t rs = GameRand();
                const float s = static_cast<float>(rs % 30) / 100.0f + 0.5f;
                void* block = AllocTask(static_cast<uint32_t>(sizeof(Explosion)), ExplosionPriority());
                if (block == nullptr) {
                    continue;
                }
                const int32_t ry = GameRand();
                const float vy = static_cast<float>(ry % 80) / 10.0f - 4.0f;
                const int32_t rx = GameRand();
                const float vx = static_cast<float>(rx % 80) / 10.0f - 4.0f;
                new (block) Explosion(3, x, y, s, s, vx, vy);
            }
            if (e.kind[i] == kArmTip) {
                if (TaskEx* items = FindTaskByGroup(TaskGroup::Item, 0)) {
                    // In game phase 13 an arm tip drops item type 100 and counts towards
                    // escortKillCount.
                    EnemyPartners::Get().AddItem(items, gamePhase == 13 ? 100 : 0, x, y, 0.0f,
                                                 e.itemValue[i]);
                }
                if (gamePhase == 13) {
                    escortKillCount += 1;
                }
            }
            PlaySe(9);
        } else {
            PlaySe(1);
        }
    }
    if (stageId == kBlockStage) {
        if (StageBase* stage = StageTask()) {
            stage->SetTile(1, e.worldX[i], e.worldY[i], kCellDestroyed);
        }
    }
    RemoveEntry(index);
}

void EnemyX::RemoveQuarter(EntryIndex index, int32_t circle) {
    const int32_t i = index.value;
    if (!InPool(i)) {
        return;
    }
    const int32_t k = e.kind[i];
    // Only kinds 1-11 are reshaped, and only when the circle's bit is set. Example: kind 1 (0xF)
    // losing circle 2 leaves 0xB, which is kind 4. Kind 11 (0x5) losing circle 0 leaves 0x4, which
    // is kind 13.
    if (k >= 1 && k <= 11 && circle >= 0 && circle < kCircles && (kQuarterBits[k] >> circle & 1) != 0) {
        const int32_t left = kQuarterBits[k] & ~(1 << circle);
        for (int32_t n = 1; n <= 15; ++n) {
            if (kQuarterBits[n] == left) {
                e.kind[i] = e.frame[i] = n;
                break;
            }
        }
    }
    // The source cell is refreshed for the new kind.
    SetCellRect(i, 8);
}

void EnemyX::ExposeNeighbours(EntryIndex index, int32_t code) {
    const int32_t i = index.value;
    if (!InPool(i)) {
        return;
    }
    // The screen margin depends on the shot code: 128 px for code 10, 256 px for code 7 or 9999,
    // and 64 px otherwise.
    const float margin = code == kNearestCode                    ? 128.0f
                         : (code == kPierceCode || code == 9999) ? 256.0f
                                                                 : 64.0f;
    for (int32_t j = 0; j < counter && j < kEntries; ++j) {
        if (j == i || !Live(j) || e.hitLayer[j] != 76 || e.circleCount[j] != 0 ||
            !EntryCore::InField(e.boxX[j], e.boxY[j], margin)) {
            continue;
        }
        const float dx = e.boxX[j] - e.boxX[i];
        const float dy = e.boxY[j] - e.boxY[i];
        // A circle-less neighbour on layer 76 whose box centre is within 48 px on both axes gets
        // four circles, which makes it hittable by the shot tests. Example: an offset of (40, -10)
        // is exposed.
        if (dx > -48.0f && dx < 48.0f && dy > -48.0f && dy < 48.0f) {
            e.circleCount[j] = 4;
        }
    }
}

// Only on the block stage, each live block is written back into map layer 0 as its present kind,
// then removed.
void EnemyX::ClearAll() {
    if (stageId != kBlockStage) {
        return;
    }
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        if (!Live(i)) {
            continue;
        }
        if (StageBase* stage = StageTask()) {
            stage->SetTile(0, e.worldX[i], e.worldY[i], e.kind[i]);
        }
        RemoveEntry(EntryIndex(i));
    }
}
