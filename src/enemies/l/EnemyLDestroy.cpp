// Damage and destruction: hit points, the hit flash and its linked parts, and at zero the explosions,
// leftovers, score, items, mission-target count, over-breaks, log lines, capsules, revenge bullet and
// the removal or the wreck that stays.
#include <cmath>
#include <cstdio>
#include <new>

#include "enemies/pool/EnemyEntryDamage.h"
#include "enemies/l/EnemyL.h"
#include "enemies/pool/EnemyPartners.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect1.h"
#include "effects/Efect2.h"
#include "effects/Efect3.h"
#include "effects/Efect4.h"
#include "effects/Explosion.h"
#include "hud/AEcount.h"
#include "hud/Score.h"
#include "text/ControlMessage2.h"
#include "text/message.h"

namespace {

// Turns degrees into radians in DestroyOther, where (d - 5) * kPi / 180 maps a draw of 0..10 to an
// aim offset of -5..+5 degrees.
constexpr float kPi = 3.14159265f;
// Values of deathMode. 18 makes the entry release an EnemyH partner and leave with nothing else
// done. 40 makes it drop an item unless the game removed it.
constexpr int32_t kCarrierDeath = 18, kItemDeath = 40;
// Codes compared with the global difficulty. At kEasy a breaking target cancels every enemy shot.
// At kHard DestroyOther may fire a revenge bullet.
constexpr int32_t kEasy = 29, kHard = 28;

// Returns the first task of a group, cast to T. Every caller checks the result for null before
// using it.
template <class T> T* First(int32_t group) {
    return static_cast<T*>(FindTaskByGroup(group, 0));
}

// The line goes to the first ControlMessage2 task; if there is none, nothing is logged.
void LogLine(const char* text) {
    if (ControlMessage2* log = First<ControlMessage2>(TaskGroup::ControlMessage2)) {
        log->AddTextLine(2, text, -1, 32.0f, 64.0f, 0.75f, 0.75f, 0.0f, 1.0f, 200);
    }
}

// The child a linked part is expected to be: the index and kind its parent made it with, and the
// parent's index as its owner. A reused slot holding something else is left alone.
bool IsChild(const EnemyEntryTable<EnemyL::kEntries>& e, int32_t parent, int32_t child, int32_t childKind) {
    // The range test comes first, so kind and ownerId are only read inside the table.
    return child >= 0 && child < EnemyL::kEntries && e.kind[child] == childKind && e.ownerId[child] == parent;
}

} // namespace

// A destroying hit runs in a fixed order: the carrier case, then score and item, then the handler
// for the kind. The score is paid before any handler sets state 45. So a target pays once when it
// breaks, and not again on its later over-break hits.
void EnemyL::DestroyEntry(EntryIndex index, float damage) {
    if (!EntryCore::InRange(kPolicy, index)) {
        return;
    }
    const int32_t i = index.value;
    if (e.kind[i] == kDeadEntryKind) {
        return;
    }
    // LowerHp decides whether this hit destroys. If it does not, a non-zero hit sets state 3 (the
    // flash) on the entry and its linked parts, and a zero hit changes nothing.
    if (!EnemyEntryDamage::LowerHp(e, i, damage)) {
        if (damage != 0.0f) {
            e.state[i] = 3;
            FlashLinked(i);
        }
        return;
    }
    const float x = e.worldX[i];
    const float y = e.worldY[i];
    // A carrier death skips score, items and every kind handler. Unless the game removed it, it
    // releases an EnemyH at its spot with its fire pattern and plays sound 80.
    if (e.deathMode[i] == kCarrierDeath) {
        if (damage != kGameRemoval) {
            if (TaskEx* small = FindTaskByGroup(TaskGroup::EnemyH, 0)) {
                // The serial is read before it is bumped, so each released partner gets its own.
                const int32_t serialNow = objectSerial;
                objectSerial += 1;
                EnemyPartners::Get().AddEnemyH(small, 5000, x, y, 0.0f, serialNow, e.firePattern[i]);
            }
            PlaySe(80);
        }
        MarkEntryDead(index);
        return;
    }
    // A removal by the game (kGameRemoval, as ClearByMode uses) pays no score and drops no item.
    if (damage != kGameRemoval) {
        if (e.state[i] != 45 && e.kind[i] != kKindCapsuleCarrier) {
            EnemyEntryDamage::PayScore(e, i);
        }
        if (e.deathMode[i] == kItemDeath) {
            if (TaskEx* items = FindTaskByGroup(TaskGroup::Item, 0)) {
                EnemyPartners::Get().AddItem(items, gamePhase == 13 ? 100 : 0, x, y, 0.0f, e.itemValue[i]);
            }
        }
    }
    // Dispatch by kind: 300-399 go to DestroyTarget, 400-499 to DestroyTarget400, then the armour
    // part, then 0-49 to DestroyFighter, then the five listed kinds to DestroySpecial, and
    // everything else to DestroyOther.
    const int32_t k = e.kind[i];
    if (k >= 300 && k <= 399) {
        DestroyTarget(i, damage);
    } else if (k >= 400 && k <= 499) {
        DestroyTarget400(i, damage);
    } else if (k == kKindArmourPart) {
        DestroyArmourPart(i, damage);
    } else if (k >= 0 && k <= 49) {
        DestroyFighter(i);
    } else if (k == 500 || k == 103 || k == 508 || k == 654 || k == 111) {
        DestroySpecial(i);
    } else {
        DestroyOther(i);
    }
}

// A hit that does not destroy flashes the parts that belong to the entry.
void EnemyL::FlashLinked(int32_t i) {
    // Each parent flashes only the child at a fixed offset from itself. 401 flashes +10 (kind
    // 403), 405 flashes +1 (407), 410 flashes +1 (411), and 430 flashes +1 (431) and +2 (432).
    switch (e.kind[i]) {
    case 401:
        if (IsChild(e, i, i + 10, 403)) {
            e.state[i + 10] = 3;
        }
        break;
    case 405:
        if (IsChild(e, i, i + 1, 407)) {
            e.state[i + 1] = 3;
        }
        break;
    case 410:
        if (IsChild(e, i, i + 1, 411)) {
            e.state[i + 1] = 3;
        }
        break;
    case 430:
        if (IsChild(e, i, i + 1, 431)) {
            e.state[i + 1] = 3;
        }
        if (IsChild(e, i, i + 2, 432)) {
            e.state[i + 2] = 3;
        }
        break;
    case 654:
        EnemyEntryDamage::FlashWallSegmentOwners(e, counter, i);
        break;
    default:
        break;
    }
}

void EnemyL::Explode(int32_t i, int32_t explosionKind, float sx, float sy, float x, float y) const {
    // Drawn just in front of the pool (priority + 0.001) and carried along at the entry's
    // velocity.
    CreateTask<Explosion>(priority + 0.001f, explosionKind, x, y, sx, sy, e.velX[i], e.velY[i]);
}

// One scale for all; each spark draws its velocity only once its task was allocated.
void EnemyL::Sparks(int32_t i, int32_t n, int32_t explosionKind) const {
    // A single draw sets the scale of every spark: r % 30 gives 0..29, so the scale runs
    // 0.5..0.79.
    const int32_t r = GameRand();
    const float s = 0.5f + static_cast<float>(r % 30) / 100.0f;
    for (int32_t k = 0; k < n; ++k) {
        // A failed allocation drops only that spark, so fewer than n may appear. It also uses no
        // random draws, because the velocity is drawn only after the task exists.
        void* block = AllocTask(static_cast<uint32_t>(sizeof(Explosion)), priority + 0.001f);
        if (block == nullptr) {
            continue;
        }
        const int32_t a = GameRand() % 80;
        const int32_t b = GameRand() % 80;
        // Each component is draw / 10 - 4, so -4.0..3.9; b becomes x. For example a = 0 and b = 79
        // give velocity (3.9, -4.0).
        new (block) Explosion(explosionKind, e.worldX[i], e.worldY[i], s, s,
                              static_cast<float>(b) / 10.0f - 4.0f, static_cast<float>(a) / 10.0f - 4.0f);
    }
}

void EnemyL::Flash(int32_t i, bool alwaysEffect1) const {
    // In stage 13 the flash is an Efect4 kind 15 instead, unless the caller forces Efect1, as
    // armour parts do.
    if (stageId == 13 && !alwaysEffect1) {
        if (Efect4* fx = First<Efect4>(TaskGroup::Efect4)) {
            fx->AddEntry(15, e.worldX[i], e.worldY[i], 0.5f, 0.0f, 0);
        }
        return;
    }
    if (Efect1* fx = First<Efect1>(TaskGroup::Efect1)) {
        fx->AddEntry(1, e.worldX[i], e.worldY[i], 0.5f, 0.0f, 1.0f, -1, 0);
    }
}

void EnemyL::Debris(int32_t i) const {
    if (Efect1* fx = First<Efect1>(TaskGroup::Efect1)) {
        const float x = e.worldX[i];
        const float y = e.worldY[i];
        // Six spots 16 px from the entry: the four sides and two diagonals.
        const float at[6][2] = {{x + 16, y}, {x - 16, y},      {x, y + 16},
                                {x, y - 16}, {x + 16, y + 16}, {x - 16, y - 16}};
        for (const auto& p : at) {
            const int32_t r = GameRand();
            // Each piece has its own scale, 0.5..1.999, at the entry's angle.
            fx->AddEntry(2, p[0], p[1], 0.5f + static_cast<float>(r % 1500) / 1000.0f, e.angle[i], 1.0f, -1,
                         0);
        }
    }
    // The sound plays even when there is no Efect1 task.
    PlaySe(9);
}

// Mission targets count only while the stage is in play.
void EnemyL::CountTarget(const char* allText) const {
    if (gamePhase != 2) {
        return;
    }
    targetsDestroyed += 1;
    char line[64];
    // Example: 5 needed and the count now 3 logs "REMAIN 2". Reaching or passing the needed count
    // logs allText instead.
    if (targetsDestroyed < targetsNeeded) {
        std::snprintf(line, sizeof line, "TARGET DESTROYED REMAIN %01d", targetsNeeded - targetsDestroyed);
    } else {
        std::snprintf(line, sizeof line, "%s", allText);
    }
    LogLine(line);
}

void EnemyL::OverBreak(int32_t i) const {
    // Logs the bonus, adds scoreValue at the box position under the over-break tally, and shows
    // "x2" at the world position.
    LogLine("OVER BREAK BONUS!");
    if (Score* score = First<Score>(TaskGroup::Score)) {
        score->AddScore(static_cast<uint32_t>(e.scoreValue[i]), Score::kTallyOverBreak, e.boxX[i], e.boxY[i]);
    }
    CreateTask<message>(0.75f, 500, "x2", 100, e.worldX[i], e.worldY[i], 1, 1.0f, 0.0f);
}

// Two phases. The first destroying hit breaks the target (state 45) but keeps it. Later destroying
// hits take 2 × damage from maxHp, and it goes only below 0. Example: maxHp 10 and damage 6 gives
// 10 - 12 = -2, so it is removed with an over-break.
void EnemyL::DestroyTarget(int32_t i, float damage) {
    const float x = e.worldX[i];
    const float y = e.worldY[i];
    if (e.state[i] != 45) {
        CountTarget("ALL TARGET DESTROYED");
        // Effects appear only within a 256 margin of the screen. The count, state and cleanup
        // happen either way.
        if (IsOnScreen(EntryIndex(i), 256.0f) == 1) {
            Explode(i, 0, 1.25f, 1.25f, x, y);
            Sparks(i, 2, 3);
            Flash(i, false);
        }
        e.state[i] = 45;
        // EnemyH partners owned under this target's serial are destroyed along with it.
        if (TaskEx* small = FindTaskByGroup(TaskGroup::EnemyH, 0)) {
            EnemyPartners::Get().DestroyOwnedEnemyH(small, e.serial[i]);
        }
        if (difficulty == kEasy) {
            if (TaskEx* bullets = FindTaskByGroup(TaskGroup::EnemyShot2, 0)) {
                EnemyPartners::Get().CancelAllShots(bullets);
            }
        }
        // The shift halves the item value, for example 7 to 3.
        e.itemValue[i] >>= 1;
        Debris(i);
        return;
    }
    // After the break, maxHp serves as the over-break budget.
    e.maxHp[i] -= 2.0f * damage;
    if (e.maxHp[i] >= 0.0f) {
        Explode(i, 0, 1.25f, 1.25f, x, y);
        Debris(i);
        return;
    }
    Explode(i, 1, 1.5f, 1.5f, x, y);
    Sparks(i, 3, 3);
    Flash(i, false);
    MarkEntryDead(EntryIndex(i));
    OverBreak(i);
    Debris(i);
}

void EnemyL::DestroyTarget400(int32_t i, float damage) {
    const float x = e.worldX[i];
    const float y = e.worldY[i];
    const int32_t k = e.kind[i];
    // A wreck (state 63) only throws debris and sound; it is never removed here.
    if (e.state[i] == 63) {
        Debris(i); // a wreck that stays
        return;
    }
    if (e.state[i] != 45) {
        CountTarget("ALL TARGET DESTROYED!");
        const bool onScreen = IsOnScreen(EntryIndex(i), 256.0f) == 1;
        // Kinds 401, 405 and 410 break with a larger explosion. 405 gets a budget of 32: a hit of
        // 10 leaves 32 - 20 = 12, and a second hit of 10 leaves -8.
        if (k == 401 || k == 405 || k == 410) {
            if (onScreen) {
                Explode(i, 0, 2.5f, 2.5f, x, y);
            }
            if (k == 405) {
                e.maxHp[i] = 32.0f;
            }
        } else if (onScreen) {
            Explode(i, 0, 1.25f, 1.25f, x, y);
        }
        if (onScreen) {
            Sparks(i, 2, 3);
            Flash(i, false);
        }
        e.itemValue[i] >>= 1;
        e.state[i] = 45;
        // Layer 75 takes the broken target out of HitTestShot and HitTestShotSubBoxes, which test
        // only layer 76. Tests that skip only state 63 can still reach it.
        e.hitLayer[i] = 75;
        if (TaskEx* small = FindTaskByGroup(TaskGroup::EnemyH, 0)) {
            EnemyPartners::Get().DestroyOwnedEnemyH(small, e.serial[i]);
        }
        if (difficulty == kEasy) {
            if (TaskEx* bullets = FindTaskByGroup(TaskGroup::EnemyShot2, 0)) {
                EnemyPartners::Get().CancelAllShots(bullets);
            }
        }
        Debris(i);
        return;
    }
    e.maxHp[i] -= 2.0f * damage;
    if (e.maxHp[i] >= 0.0f) {
        Debris(i);
        return;
    }
    // 401, 405 and 430 turn into wrecks that stay, and 430 also adds an Efect3 kind 65. Every
    // other kind is removed. All three paths pay the over-break.
    if (k == 401 || k == 405) {
        Explode(i, 0, 2.5f, 2.5f, x, y);
        e.state[i] = 63;
    } else if (k == 430) {
        Explode(i, 0, 2.5f, 2.5f, x, y);
        if (Efect3* fx = First<Efect3>(TaskGroup::Efect3)) {
            fx->AddEntry(65, x, y, 2.0f, 0.0f);
        }
        e.state[i] = 63;
    } else {
        Explode(i, 0, 1.5f, 1.5f, x, y);
        MarkEntryDead(EntryIndex(i));
    }
    Sparks(i, 3, 3);
    Flash(i, false);
    OverBreak(i);
    Debris(i);
}

void EnemyL::DestroyArmourPart(int32_t i, float damage) {
    const float x = e.worldX[i];
    const float y = e.worldY[i];
    if (e.state[i] != 45) {
        // bossFrame advances once for each armour part that breaks. Flash(true) keeps Efect1 even
        // in stage 13.
        bossFrame += 1;
        Explode(i, 0, 1.25f, 1.25f, x, y);
        Sparks(i, 2, 3);
        Flash(i, true);
        e.itemValue[i] >>= 1;
        e.state[i] = 45;
        // subState 62 makes the shot tests and HitTestEntry answer kRefused for this part.
        e.subState[i] = 62;
        // A part whose partner is not 9999 is removed at once. Otherwise it stays broken and keeps
        // the over-break phase.
        if (e.partner[i] != 9999) {
            MarkEntryDead(EntryIndex(i));
        }
        Debris(i);
        return;
    }
    // The budget drains at 4 × damage, twice the rate of the targets.
    e.maxHp[i] -= 4.0f * damage;
    if (e.maxHp[i] >= 0.0f) {
        Debris(i);
        return;
    }
    Explode(i, 0, 1.5f, 1.5f, x, y);
    Sparks(i, 3, 3);
    Flash(i, true);
    MarkEntryDead(EntryIndex(i));
    OverBreak(i);
    Debris(i);
}

void EnemyL::DestroyFighter(int32_t i) {
    const int32_t k = e.kind[i];
    Explode(i, 0, e.scaleX[i] + 0.1f, e.scaleY[i] + 0.1f, e.worldX[i], e.worldY[i]);
    AEcount* panel = First<AEcount>(TaskGroup::AEcount);
    // Kinds below kKindFirstHostile log their call sign and lower firstCount. Hostile ones lower
    // secondCount. Either count changes only if an AEcount task exists.
    if (k < kKindFirstHostile) {
        const int32_t model = e.deathMode[i];
        // deathMode 0..2 picks the model suffix; any other value adds nothing.
        const char* type = model == 0   ? "/ZODIRUR TYPE J-C2"
                           : model == 1 ? "/ZODIRUR TYPE J-9B"
                           : model == 2 ? "/ZODIRUR TYPE J-C3"
                                        : "";
        char line[80];
        // %.20s caps the call sign at 20 characters, so the line stays well inside 80.
        std::snprintf(line, sizeof line, "%.20s%s SIGNAL LOST", e.callSign[i], type);
        LogLine(line);
        if (panel != nullptr) {
            panel->firstCount -= 1;
        }
    } else if (panel != nullptr) {
        panel->secondCount -= 1;
    }
    // The sound needs the tighter 128 margin; the explosion has no screen test.
    if (IsOnScreen(EntryIndex(i), 128.0f) == 1) {
        PlaySe(1);
    }
    MarkEntryDead(EntryIndex(i));
}

void EnemyL::DestroySpecial(int32_t i) {
    const float x = e.worldX[i];
    const float y = e.worldY[i];
    switch (e.kind[i]) {
    case 500:
    case 103:
        PlaySe(9);
        Explode(i, 0, 1.5f, 1.5f, x, y);
        Sparks(i, 3, 5);
        if (Efect1* fx = First<Efect1>(TaskGroup::Efect1)) {
            fx->AddEntry(2, x, y, 0.5f, 0.0f, 1.0f, -1, 0);
        }
        MarkEntryDead(EntryIndex(i));
        break;
    case 508: {
        PlaySe(9);
        Explode(i, 1, e.scaleX[i] + 1.0f, e.scaleY[i] + 1.0f, x, y);
        if (Efect2* fx = First<Efect2>(TaskGroup::Efect2)) {
            const float at[6][2] = {{x + 16, y}, {x - 16, y},      {x, y + 16},
                                    {x, y - 16}, {x + 16, y + 16}, {x - 16, y - 16}};
            for (int32_t n = 0; n < 6; ++n) {
                const int32_t r = GameRand();
                // The first piece is larger (1.5..2.999) and the other five are 0.5..1.499.
                const float s = n == 0 ? 1.5f + static_cast<float>(r % 1500) / 1000.0f
                                       : 0.5f + static_cast<float>(r % 1000) / 1000.0f;
                fx->AddEntry(10, at[n][0], at[n][1], s, s, e.angle[i], 1.0f, -1);
            }
        }
        MarkEntryDead(EntryIndex(i));
        break;
    }
    case 654:
        // Wall segments are taken apart by the shared helper, which calls back for each index to
        // mark dead.
        EnemyEntryDamage::DestroyWallSegment(e, i, priority + 0.001f,
                                             [this](int32_t k) { MarkEntryDead(EntryIndex(k)); });
        break;
    case 111: {
        // A wreck that stays, on a new frame and turned by a whole quarter.
        e.state[i] = 63;
        // Kind 111 is kept as a wreck on layer 75, on frame 80..87. q * 1.57075 turns it by 0, 1,
        // 2 or 3 quarters.
        e.hitLayer[i] = 75;
        const int32_t f = GameRand() % 8;
        e.baseFrame[i] = e.frame[i] = 80 + f;
        const int32_t q = GameRand() % 4;
        e.angle[i] = static_cast<float>(q) * 1.57075f;
        break;
    }
    default:
        break;
    }
}

void EnemyL::DestroyOther(int32_t i) {
    const float x = e.worldX[i];
    const float y = e.worldY[i];
    const int32_t k = e.kind[i];
    // On screen the explosion depends on the kind: 104 shrinks by 0.5, 109 uses explosion kind 2,
    // and all others use kind 1 at +0.1. Off screen only a stage-specific remains effect is added.
    if (IsOnScreen(EntryIndex(i), 256.0f) == 1) {
        if (k == 104) {
            Explode(i, 1, e.scaleX[i] - 0.5f, e.scaleY[i] - 0.5f, x, y);
        } else if (k == 109) {
            Explode(i, 2, e.scaleX[i] + 0.1f, e.scaleY[i] + 0.1f, x, y);
        } else {
            Explode(i, 1, e.scaleX[i] + 0.1f, e.scaleY[i] + 0.1f, x, y);
        }
        PlaySe(1);
    } else if (stageId == 9) {
        if (Efect2* fx = First<Efect2>(TaskGroup::Efect2)) {
            fx->AddEntry(15, x, y, e.scaleX[i] - 0.125f, e.scaleY[i] - 0.125f, e.angle[i], 1.0f, 0);
        }
    } else if (stageId == 13) {
        Efect3* fx = First<Efect3>(TaskGroup::Efect3);
        // In stage 13 the remains appear only where HitTestEffect answers 1 within radius 8 of the
        // spot.
        if (fx != nullptr && fx->HitTestEffect(x, y, 8.0f, -1) == 1) {
            fx->AddEntry(60, x, y, e.scaleX[i] - 0.325f, e.angle[i]);
            fx->AddEntry(65, x, y, e.scaleX[i] - 1.0f, e.angle[i]);
        }
    } else if (Efect1* fx = First<Efect1>(TaskGroup::Efect1)) {
        fx->AddEntry(0, x, y, e.scaleX[i] - 0.125f, e.angle[i], 1.0f, -1, 0);
    }
    const float dx = cameraX - x;
    const float dy = cameraY - y;
    // The revenge bullet needs kHard, a scene past frame 500, and the entry more than 128 px from
    // the camera. It is aimed at the camera ±5 degrees at speed 3.0..3.995.
    if (difficulty == kHard && sceneFrame > 500 && std::sqrt(dx * dx + dy * dy) > 128.0f) {
        const int32_t d = GameRand() % 11;
        const int32_t v = GameRand() % 200;
        if (TaskEx* bullets = FindTaskByGroup(TaskGroup::EnemyShot2, 0)) {
            const float a = std::atan2(cameraY - y, cameraX - x) + static_cast<float>(d - 5) * kPi / 180.0f;
            EnemyPartners::Get().AddEnemyShot(bullets, 31, x, y, a, 3.0f + static_cast<float>(v) / 200.0f, 0,
                                              1.0f, 0);
        }
    }
    MarkEntryDead(EntryIndex(i));
}
