// The bullet pool's hit tests (the ship, the large objects that bullets hurt or that stop them, the
// enemies a turned bullet hits) and the operations that take bullets out of the pool.
#include <cmath>

#include "EnemyShot2.h"
#include "ShotPartners.h"
#include "core/KeyGet.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect2.h"
#include "effects/Explosion.h"
#include "enemies/h/EnemyH.h"
#include "enemies/m/EnemyM.h"
#include "player/Player.h"

namespace {

// While playerHitState holds this value the ship takes no bullet hits. A hit that sets it also
// ends the pass.
constexpr int32_t kIgnoreHits = 62;
// Damage above this knocks the ship back. Damage at or above it passes 1 to TakeDamage, so exactly
// 60 gets the 1 without the knock-back.
constexpr float kKnockBackDamage = 60.0f;
constexpr int32_t kMaxObjectBoxes = 50;

bool ObjectHurtByBullets(const TaskEx* object) {
    return object->kind >= 601 && object->kind <= 650;
}

bool ObjectStopsBullets(const TaskEx* object) {
    return (object->kind >= 701 && object->kind <= 899) || object->kind == 612 || object->kind == 651;
}

} // namespace

// Strict overlap of slot i's hit rectangle with a screen rectangle.
static bool Overlaps(const EnemyShot2::Slots& e, int32_t i, float left, float top, float right,
                     float bottom) {
    // Edges that only touch do not count. A slot at x 100 with half-width 4 (96..104) misses a
    // rectangle whose left edge is 104.
    const float sl = e.screenX[i] - e.hitHalfW[i], sr = e.screenX[i] + e.hitHalfW[i];
    const float st = e.screenY[i] - e.hitHalfH[i], sb = e.screenY[i] + e.hitHalfH[i];
    return sr > left && right > sl && sb > top && bottom > st;
}

// Slots the ship, objects and ClearShotsInRect may touch.
static bool Touchable(const EnemyShot2::Slots& e, int32_t i) {
    // CancelOnly and Never slots are skipped here but stay visible to the cancel functions.
    return e.shotType[i] != BulletType::Free && e.hitState[i] != BulletHit::CancelOnly &&
           e.hitState[i] != BulletHit::Never;
}

void EnemyShot2::HitTestPlayer() {
    auto* player = static_cast<Player*>(FindTaskByGroup(TaskGroup::Player, 0));
    if (player == nullptr) {
        return;
    }
    TaskInfo ship;
    GetTaskInfo(&ship, player);
    if (ship.state == PlayerState::Destroyed || ship.state == PlayerState::Blinking ||
        ship.state == PlayerState::ShieldDown || playerHitState == kIgnoreHits) {
        return;
    }
    const float left = ship.screenX - ship.hitHalfW, right = ship.screenX + ship.hitHalfW;
    const float top = ship.screenY - ship.hitHalfH, bottom = ship.screenY + ship.hitHalfH;
    // The bound is read once, so bullets added during the pass are not tested until the next
    // frame.
    const int32_t used = counter;
    for (int32_t i = 0; i < used; ++i) {
        if (!Touchable(e, i)) {
            continue;
        }
        // hitTestCount counts each pair tested, hit or not.
        hitTestCount += 1;
        if (Overlaps(e, i, left, top, right, bottom)) {
            const float damageDealt = e.damage[i];
            if (damageDealt > kKnockBackDamage) {
                if (auto* keys = static_cast<KeyGet*>(FindTaskByGroup(TaskGroup::KeyGet, 0))) {
                    keys->KnockBack(e.screenX[i], e.screenY[i], 4.0f, 9999);
                }
            }
            player->TakeDamage(damageDealt >= kKnockBackDamage ? 1 : 0, damageDealt);
            // The expanding ring stays and may hit again.
            if (e.shotType[i] != BulletType::Ring) {
                RemoveShot(i);
            }
        }
        // Checked after every slot, so the hit that sets this state stops the remaining tests.
        if (playerHitState == kIgnoreHits) {
            return;
        }
    }
}

void EnemyShot2::HitTestObjects() {
    TestObjects(false);
}

void EnemyShot2::HitTestBarriers() {
    TestObjects(true);
}

// Rings are never tested against objects. The inner loop stops once the bullet's slot is freed.
// Any overlapping box removes the bullet, whether or not damage was dealt.
void EnemyShot2::TestObjects(bool barriers) {
    ShotPartners& calls = ShotPartners::Get();
    const int32_t used = counter;
    const int32_t objects = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t i = 0; i < used; ++i) {
        if (!Touchable(e, i) || e.shotType[i] == BulletType::Ring) {
            continue;
        }
        for (int32_t n = 0; n < objects && e.shotType[i] != BulletType::Free; ++n) {
            auto* object = static_cast<EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, n));
            if (object == nullptr) {
                break;
            }
            const bool considered = barriers ? ObjectStopsBullets(object) : ObjectHurtByBullets(object);
            // Objects in states 42 or 43, or on hitLayer 75, are skipped.
            if (!considered || object->state == 42 || object->state == 43 || object->hitLayer == 75) {
                continue;
            }
            hitTestCount += 1;
            int32_t boxes = calls.EnemyMBoxCount(object);
            // At most 50 boxes per object. Each box uses the object's half-size around the box's
            // screen point.
            boxes = boxes < kMaxObjectBoxes ? boxes : kMaxObjectBoxes;
            for (int32_t k = 0; k < boxes; ++k) {
                float bx = 0.0f, by = 0.0f;
                calls.EnemyMBoxScreen(object, k, bx, by);
                hitTestCount += 1;
                if (!Overlaps(e, i, bx - object->hitHalfW, by - object->hitHalfH, bx + object->hitHalfW,
                              by + object->hitHalfH)) {
                    continue;
                }
                auto* sparks = static_cast<Efect2*>(FindTaskByGroup(TaskGroup::Efect2, 0));
                if (barriers) {
                    if (sparks != nullptr) {
                        sparks->AddEntry(7, e.worldX[i], e.worldY[i], 1.0f, 1.0f, e.drawAngle[i], 1.0f, 0);
                    }
                } else if (object->maxHp != 99999.0f && object->kind != 622) {
                    calls.EnemyMDamage(object, e.shotType[i], object->kind == 650 ? 1.0f : e.damage[i]);
                    PlaySe(3);
                    if (sparks != nullptr) {
                        sparks->AddEntry(2, e.worldX[i], e.worldY[i], 1.0f, 1.0f, e.drawAngle[i], 1.0f, 0);
                    }
                }
                RemoveShot(i);
                break;
            }
        }
    }
}

float EnemyShot2::ClearShotsInRect(int32_t mode, float left, float top, float right, float bottom) {
    float sum = 0.0f;
    const int32_t used = counter;
    for (int32_t i = 0; i < used; ++i) {
        if (!Touchable(e, i)) {
            continue;
        }
        hitTestCount += 1;
        if (!Overlaps(e, i, left, top, right, bottom)) {
            continue;
        }
        // Mode 1 turns the bullet into a Puff that keeps moving and fades; its Never state keeps
        // it out of later tests. Any mode other than 0–3 takes nothing.
        switch (mode) {
        case 1:
            e.shotType[i] = BulletType::Puff;
            e.hitState[i] = BulletHit::Never;
            break;
        case 0:
            sum += e.damage[i];
            // The explosion runs just after this pool and drifts at a tenth of the bullet's
            // velocity.
            CreateTask<Explosion>(priority + 0.001f, 0, e.worldX[i], e.worldY[i], e.scaleX[i], e.scaleY[i],
                                  e.velX[i] / 10.0f, e.velY[i] / 10.0f);
            RemoveShot(i);
            break;
        case 2:
            sum += e.damage[i];
            RemoveShot(i);
            break;
        case 3:
            RemoveShot(i);
            break;
        default:
            break;
        }
    }
    return sum;
}

void EnemyShot2::CancelAllShots(int32_t unused) {
    (void)unused;
    for (int32_t i = 0; i < counter; ++i) {
        // Unlike Touchable, this also takes Settled and CancelOnly slots. Only Free and Never
        // slots are left alone.
        if (e.shotType[i] != BulletType::Free && e.hitState[i] != BulletHit::Never) {
            e.shotType[i] = BulletType::Puff;
            e.hitState[i] = BulletHit::Never;
        }
    }
    // The enemies' own homing missiles go with the bullets, without score.
    auto* pool = static_cast<EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
    if (pool == nullptr) {
        return;
    }
    // Bounded by both the pool's used count and its capacity. Entries of kind 200..203 are
    // destroyed.
    for (int32_t j = 0; j < pool->usedCount() && j < EnemyH::kEntries; ++j) {
        if (pool->e.kind[j] >= 200 && pool->e.kind[j] <= 203) {
            ShotPartners::Get().EnemyHDestroyEntry(pool, 0, 98765.0f, EntryIndex(j));
        }
    }
}

void EnemyShot2::CancelShotsInCircle(float x, float y, float radius) {
    for (int32_t i = 0; i < counter; ++i) {
        if (e.shotType[i] == BulletType::Free || e.hitState[i] == BulletHit::Never) {
            continue;
        }
        // Distance is measured on screen with a strict <, so a bullet exactly `radius` away stays.
        const float dx = e.screenX[i] - x, dy = e.screenY[i] - y;
        if (std::sqrt(dx * dx + dy * dy) < radius) {
            e.shotType[i] = BulletType::Puff;
            e.hitState[i] = BulletHit::Never;
        }
    }
}

void EnemyShot2::HitEnemies(int32_t i) {
    ShotPartners& calls = ShotPartners::Get();
    const float left = e.screenX[i] - e.hitHalfW[i], right = e.screenX[i] + e.hitHalfW[i];
    const float top = e.screenY[i] - e.hitHalfH[i], bottom = e.screenY[i] + e.hitHalfH[i];
    if (auto* pool = static_cast<EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0))) {
        // Never the two entries it came from.
        if (calls.EnemyHHitTestBullet(pool, left, top, right, bottom, 8.0f, e.timer[i], e.link[i]) == 6) {
            RemoveShot(i);
            return;
        }
    }
    for (int32_t n = 0;; ++n) {
        auto* object = static_cast<EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, n));
        if (object == nullptr) {
            return;
        }
        // Only objects whose screenX is right of fieldLeft-64 and that report on-screen within 64
        // px are tested.
        if (object->screenX > fieldLeft - 64.0f && calls.EnemyMIsOnScreen(object, 64.0f) != -1 &&
            calls.EnemyMHitTestBullet(object, left, top, right, bottom) == 6) {
            RemoveShot(i);
            return;
        }
    }
}
