// Damage and destruction: hit points and the hit flash, and at zero the carriers' capsules, the
// bundle bonus, the score, the explosions, the item, the blasts, the escorts that die with their
// leader, the hidden capsules, the DELTA lines, the wrecks that stay and the linked destructions.
#include <cmath>
#include <cstdio>
#include <new>

#include "enemies/h/EnemyH.h"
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
#include "player/Player.h"
#include "text/ControlMessage2.h"
#include "text/message.h"

namespace {

constexpr int32_t kCarrierDeath = 18, kNoItem = -1;
constexpr int32_t kTallyNothing = -1;
constexpr int32_t kLocked = 99;

template <class T> T* First(int32_t group) {
    return static_cast<T*>(FindTaskByGroup(group, 0));
}

void LogLine(const char* text) {
    if (auto* log = First<ControlMessage2>(TaskGroup::ControlMessage2)) {
        log->AddTextLine(2, text, -1, 32.0f, 64.0f, 0.75f, 0.75f, 0.0f, 1.0f, 200);
    }
}

// Equipment still locked on the ship.
bool StillLocked(int32_t code) {
    const auto* ship = First<Player>(TaskGroup::Player);
    return ship != nullptr && ship->loadout[code] == kLocked;
}

// How many bundle members pay one bonus.
int32_t BundleSize() {
    return stageId == 1 ? 5 : stageId == 2 ? 15 : 1;
}

// The six spots the ground marks and debris take around (x, y).
void SixSpots(float x, float y, float at[6][2]) {
    const float spots[6][2] = {{x + 16, y}, {x - 16, y},      {x, y + 16},
                               {x, y - 16}, {x + 16, y + 16}, {x - 16, y - 16}};
    for (int n = 0; n < 6; ++n) {
        at[n][0] = spots[n][0];
        at[n][1] = spots[n][1];
    }
}

bool IsDestroyedOutright(int32_t k) {
    return k == kFreeEntryKind || k == 2130 || k == 2131 || k == 2133;
}

} // namespace

void EnemyH::DestroyEntry(int32_t code, float damage, EntryIndex index) {
    if (!EntryCore::InRange(kPolicy, index)) {
        return;
    }
    const int32_t i = index.value;
    const int32_t k = e.kind[i];
    if (IsDestroyedOutright(k)) {
        return; // free entries and the boss's own shields take nothing
    }
    if (k == 210) {
        // A shell is only slowed, or pushed back by a heavy hit.
        e.speed[i] -= 0.2f;
        if (damage > 32.0f) {
            e.speed[i] = -1.0f;
        }
        e.velX[i] = std::cos(e.angle[i]) * e.speed[i];
        e.velY[i] = std::sin(e.angle[i]) * e.speed[i];
        PlaySe(77);
        return;
    }
    e.hp[i] = e.hp[i] <= damage ? 0.0f : e.hp[i] - damage;
    if (e.hp[i] != 0.0f) {
        if (k >= 17 && k <= 20) {
            PlaySe(77);
        } else if (damage != 0.0f) {
            e.state[i] = 3;
            e.hitFlag[i] = 3;
        }
        return;
    }
    const float x = e.worldX[i];
    const float y = e.worldY[i];
    if (e.deathMode[i] == kCarrierDeath) {
        if (damage != kGameRemoval) {
            AddCapsule(x, y, e.firePattern[i]);
        }
        RemoveEntry(index);
        return;
    }
    if (stageId == 8 && k == 1) {
        if (auto* panel = First<AEcount>(TaskGroup::AEcount)) {
            panel->secondCount -= 1;
        }
    }
    CountBundleMember(i, damage);
    if (damage != kGameRemoval) {
        auto* score = First<Score>(TaskGroup::Score);
        if (score != nullptr && e.tallyMode[i] == 1) {
            score->AddScore(static_cast<uint32_t>(e.scoreValue[i]), Score::kTallyDestroyed, e.boxX[i],
                            e.boxY[i]);
        } else if (score != nullptr && e.tallyMode[i] == -1) {
            score->AddScore(static_cast<uint32_t>(e.scoreValue[i]), kTallyNothing, e.boxX[i], e.boxY[i]);
        }
    }
    if (k == 209) {
        PlaySe(76);
        RemoveEntry(index);
        if (stageId == 10 && damage != kGameRemoval) {
            hiddenItemCount += 1;
            if (hiddenItemCount == 128 && StillLocked(3)) {
                AddCapsule(x, y, 3);
            }
        }
        return;
    }
    Blow(i);
    if (e.deathMode[i] != kNoItem && damage != kGameRemoval) {
        if (TaskEx* items = FindTaskByGroup(TaskGroup::Item, 0)) {
            EnemyPartners::Get().AddItem(items, gamePhase == 13 ? 100 : 0, x, y, 0.0f, e.itemValue[i]);
        }
    }
    if (damage != kGameRemoval) {
        Blasts(i, code);
    }
    DestroyByKind(i, damage);
    if (!FinalWords(i)) {
        return;
    }
    if (e.hp[i] != kImmuneHp) {
        RemoveEntry(index);
    }
}

// The weapon capsule a carrier or a hidden count leaves: its content is its owner id.
void EnemyH::AddCapsule(float x, float y, int32_t content) {
    const int32_t s = objectSerial;
    objectSerial += 1;
    AddEntry(kCapsuleKind, x, y, 0.0f, s, content);
    PlaySe(80);
}

// A formation pays its bonus when enough of its members are down; the game's own removals count but
// only wrap the count at 5.
void EnemyH::CountBundleMember(int32_t i, float damage) {
    if (e.ownerId[i] != kBundleOwner) {
        return;
    }
    counter2 += 1;
    if (damage == kGameRemoval) {
        if (counter2 == 5) {
            counter2 = 0;
        }
        return;
    }
    if (counter2 != BundleSize()) {
        return;
    }
    LogLine("BUNDLE BONUS!");
    if (auto* score = First<Score>(TaskGroup::Score)) {
        score->AddScore(2000u, kTallyNothing, e.boxX[i], e.boxY[i]);
    }
    counter2 = 0;
    CreateTask<message>(0.9f, 100, "2000", 10, e.boxX[i], e.boxY[i], 1, 2.5f, 3.1415f);
}

// Wrecks of kinds 17-20 change their look; every other entry explodes when it is near the field.
void EnemyH::Blow(int32_t i) {
    const int32_t k = e.kind[i];
    if (k >= 17 && k <= 20) {
        e.frame[i] = e.baseFrame[i] = (k == 17 || k == 19) ? 8 : 24;
        e.hitLayer[i] = 77;
        return;
    }
    if (IsOnScreen(EntryIndex(i), 128.0f) != 1) {
        return;
    }
    const float x = e.worldX[i];
    const float y = e.worldY[i];
    const float pri = priority + 0.001f;
    CreateTask<Explosion>(pri, 0, x, y, e.scaleX[i] + 0.25f, e.scaleY[i] + 0.25f, e.velX[i], e.velY[i]);
    const int32_t n = GameRand() % 5;
    for (int32_t s = 0; s < n; ++s) {
        const int32_t r = GameRand();
        const float scale = static_cast<float>(0.5 + (r % 30) / 100.0);
        void* block = AllocTask(static_cast<uint32_t>(sizeof(Explosion)), pri);
        if (block == nullptr) {
            continue;
        }
        const int32_t a = GameRand() % 80;
        const int32_t b = GameRand() % 80;
        new (block) Explosion(3, x, y, scale, scale, static_cast<float>(b / 10.0 - 4.0),
                              static_cast<float>(a / 10.0 - 4.0));
    }
}

// Mines and time bombs blast both the enemies and the ship.
void EnemyH::Blasts(int32_t i, int32_t code) {
    const int32_t k = e.kind[i];
    if (!(k == 100 || (k == 211 && code == 8))) {
        return;
    }
    const float x = e.worldX[i];
    const float y = e.worldY[i];
    const int32_t r1 = GameRand();
    if (TaskEx* mine = FindTaskByGroup(TaskGroup::MyShot2, 0)) {
        EnemyPartners::Get().AddMyShot(mine, k == 211 ? 8 : 7, x, y, 0.0f, 0, 0.0f,
                                       static_cast<float>(0.1 + (r1 % 200) / 1000.0), 999);
    }
    const int32_t r2 = GameRand();
    if (TaskEx* bullets = FindTaskByGroup(TaskGroup::EnemyShot2, 0)) {
        EnemyPartners::Get().AddEnemyShot(bullets, 33, x, y, 0.0f, 0.0f, 0,
                                          static_cast<float>(0.1 + (r2 % 200) / 1000.0), 0);
    }
}

void EnemyH::DestroyByKind(int32_t i, float damage) {
    const int32_t k = e.kind[i];
    const float x = e.worldX[i];
    const float y = e.worldY[i];
    if (k == 6) {
        if (damage == kGameRemoval) {
            return;
        }
        DestroyOwnedEntries(e.serial[i]); // its escorts go with it
        if (damage < 64.0f) {
            hiddenItemCount += 1;
            if (hiddenItemCount == 8 && StillLocked(1)) {
                AddCapsule(x, y, 1);
            }
        }
    } else if (k >= 2000 && k <= 2999) {
        if (auto* marks = First<Efect3>(TaskGroup::Efect3)) {
            float at[6][2];
            SixSpots(x, y, at);
            for (const auto& p : at) {
                marks->AddEntry(2, p[0], p[1], 1.5f, e.angle[i]);
            }
        }
        if (k <= 2002) {
            bossFrame += 1;
        }
        e.lockCount[i] = -1;
        e.hp[i] = kImmuneHp; // an immune wreck stays
    } else if (k == 12 && damage != kGameRemoval) {
        char line[32];
        const int32_t n = e.serial[i] % 3;
        std::snprintf(line, sizeof line, "DELTA-%d DESTROYED", static_cast<int>((n < 0 ? n + 3 : n) + 1));
        LogLine(line);
        hiddenItemCount += 1;
        if (hiddenItemCount == 3 && StillLocked(7)) {
            AddCapsule(x, y, 7);
        }
    }
}

// The leftovers and the sound; false when the entry stays as a wreck and is not removed.
bool EnemyH::FinalWords(int32_t i) {
    const int32_t k = e.kind[i];
    if (k >= 1000 && k <= 1500) {
        Leftovers(i);
        PlaySe(9);
        return true;
    }
    if (k >= 17 && k <= 20) {
        PlaySe(78);
        return false;
    }
    if (k == 33) {
        // The rider dies with its turret.
        auto* riders = First<EnemyL>(TaskGroup::EnemyL);
        const int32_t owner = e.ownerId[i];
        if (riders != nullptr && owner >= 0 && owner < EnemyL::kEntries) {
            riders->DestroyEntry(EntryIndex(owner), kLinkedKill);
        }
        return true;
    }
    if (k == 34) {
        if (e.state[i] != 45) {
            e.hp[i] = kImmuneHp;
            e.state[i] = 45;
            const int32_t parent = e.ownerId[i];
            if (parent >= 0 && parent < kEntries) {
                DestroyEntry(0, kImmuneHp, EntryIndex(parent));
            }
        }
        PlaySe(9);
        return true;
    }
    PlaySe(k == 35 ? 9 : 1);
    return true;
}

// What a destroyed part of a multi-part enemy leaves on the ground, by stage.
void EnemyH::Leftovers(int32_t i) {
    const int32_t k = e.kind[i];
    const float x = e.worldX[i];
    const float y = e.worldY[i];
    const float a = e.angle[i];
    float at[6][2];
    SixSpots(x, y, at);
    if (stageId == 13) {
        if (auto* fx = First<Efect4>(TaskGroup::Efect4)) {
            fx->AddEntry(15, x, y, 0.5f, 0.0f, -2);
            for (const auto& p : at) {
                fx->AddEntry(17, p[0], p[1], 1.5f, a, -2);
            }
        }
    } else if (stageId == 9) {
        if (k >= 1003 && k <= 1011) {
            return;
        }
        if (auto* fx = First<Efect2>(TaskGroup::Efect2)) {
            fx->AddEntry(11, x, y, 0.5f, 0.5f, 0.0f, 1.0f, -1);
            for (int32_t n = 0; n < 6; ++n) {
                const int32_t r = GameRand();
                const float s = n == 0 ? static_cast<float>(0.5 + (r % 1500) / 1000.0)
                                       : static_cast<float>(0.5 + (r % 1000) / 1000.0);
                fx->AddEntry(10, at[n][0], at[n][1], s, s, a, 1.0f, -1);
            }
        }
    } else if (auto* fx = First<Efect1>(TaskGroup::Efect1)) {
        fx->AddEntry(1, x, y, 0.5f, 0.0f, 1.0f, -1, 0);
        for (const auto& p : at) {
            fx->AddEntry(2, p[0], p[1], 1.5f, a, 1.0f, -1, 0);
        }
    }
}
