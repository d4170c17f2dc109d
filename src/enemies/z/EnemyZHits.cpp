// Contact with the ship and destruction in the final stage's pool. Destruction follows the other
// pool's rules for the kinds this pool holds; a destroyed entry is removed at once, and away from the
// screen it leaves nothing behind.
#include <cmath>

#include "enemies/pool/EnemyContact.h"
#include "enemies/pool/EnemyEntryDamage.h"
#include "enemies/pool/EnemyPartners.h"
#include "enemies/z/EnemyZ.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Explosion.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr int32_t kHard = 28;
constexpr int32_t kBarrier = 660;
constexpr float kBarrierDamage = 99999.0f; // the barrier destroys the ship outright

} // namespace

int32_t EnemyZ::TouchPlayer(EntryIndex index) {
    float ship[4];
    if (!EntryCore::InRange(kPolicy, index) || !EnemyContact::ShipBox(ship)) {
        return -1;
    }
    return EnemyContact::TouchesShip(e, index.value, ship) ? 6 : -1;
}

int32_t EnemyZ::TouchPlayerSubBoxes(EntryIndex index) {
    float ship[4];
    if (!EntryCore::InRange(kPolicy, index) || !EnemyContact::ShipBox(ship)) {
        return -1;
    }
    const int32_t i = index.value;
    EnemyContact::TouchSubBoxes(e, i, ship, e.kind[i] == kBarrier ? kBarrierDamage : 16.0f);
    return -1;
}

void EnemyZ::DestroyEntry(EntryIndex index, float damage) {
    if (!EntryCore::InRange(kPolicy, index)) {
        return;
    }
    const int32_t i = index.value;
    if (e.kind[i] == kRemovedEntryKind) {
        return; // removed earlier in this frame
    }
    if (!EnemyEntryDamage::LowerHp(e, i, damage)) {
        if (damage != 0.0f) {
            e.state[i] = 3;
            if (e.kind[i] == EnemyEntryDamage::kWallSegment) {
                EnemyEntryDamage::FlashWallSegmentOwners(e, counter, i);
            }
        }
        return;
    }
    if (damage != kGameRemoval && e.state[i] != 45) {
        EnemyEntryDamage::PayScore(e, i);
    }
    if (e.kind[i] == EnemyEntryDamage::kWallSegment) {
        EnemyEntryDamage::DestroyWallSegment(e, i, priority + 0.001f,
                                             [this](int32_t k) { RemoveEntry(EntryIndex(k)); });
        return;
    }
    DestroyOther(i);
}

// Every other kind: an explosion when on screen, nothing off it; on HARD a revenge bullet however near
// the ship and however early in the stage.
void EnemyZ::DestroyOther(int32_t i) {
    const float x = e.worldX[i];
    const float y = e.worldY[i];
    if (IsOnScreen(EntryIndex(i), 256.0f) == 1) {
        CreateTask<Explosion>(priority + 0.001f, 1, x, y, e.scaleX[i] + 0.1f, e.scaleY[i] + 0.1f, e.velX[i],
                              e.velY[i]);
        PlaySe(1);
    }
    if (difficulty == kHard) {
        TaskEx* bullets = FindTaskByGroup(TaskGroup::EnemyShot2, 0);
        const float aim = std::atan2(cameraY - y, cameraX - x);
        const int32_t d = GameRand() % 11;
        const int32_t v = GameRand() % 200;
        if (bullets != nullptr) {
            EnemyPartners::Get().AddEnemyShot(bullets, 31, x, y,
                                              aim + static_cast<float>(d - 5) * kPi / 180.0f,
                                              3.0f + static_cast<float>(v) / 200.0f, 0, 1.0f, 0);
        }
    }
    RemoveEntry(EntryIndex(i));
}
