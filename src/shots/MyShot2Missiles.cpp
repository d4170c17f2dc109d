// The homing missiles and the lock-on bomb against their targets (each type tries the class it was
// launched at first, then the others in a fixed order), and the operations other tasks call on the
// whole pool: missiles detonated by enemies, every shot going off with the ship, and the final
// boss's look for a missile near it.
#include "MyShot2.h"
#include "MyShot2Partners.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect2.h"
#include "effects/EntryPool.h"
#include "effects/Explosion.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"

namespace {

// Upper bound on how many boxes StruckBox tests per object, whatever count the object reports.
constexpr int32_t kMaxObjectBoxes = 50;
// Value the partner hit tests return when a shot struck something; every pool test here compares
// against it and treats any other return as a miss.
constexpr int32_t kOnScreenHit = 6;
// Passed as the entry index to EnemyLHitTestTarget by missiles that hold no L entry of their own,
// in place of an index from 0 to EnemyL::kEntries - 1.
constexpr int32_t kEveryEntry = -2;

// The comparisons are strict, so rectangles that only share an edge do not overlap: r = 10 against
// left = 10 gives 10 > 10, which is false.
bool Overlaps(float l, float t, float r, float b, float left, float top, float right, float bottom) {
    return l < right && r > left && t < bottom && b > top;
}

// Stages where missiles meet the large enemies on their way.
bool ObjectStage() {
    return stageId == 6 || stageId == 7 || stageId == 10 || stageId == 13;
}

// The shared object search never strikes kinds 2, 100, 101, 102 and 205. It also skips kind 6222
// when extra is true, which the locking missiles pass and the bomb does not.
bool SkippedKind(int32_t k, bool extra) {
    return k == 2 || k == 100 || k == 101 || k == 102 || k == 205 || (extra && k == 6222);
}

// Linear search of the EnemyM group for the task whose serial the missile stored as its target.
// The first match wins. Once the object is gone it returns nullptr, which turns the callers' lock
// release into a no-op.
TaskEx* ObjectBySerial(int32_t serial) {
    const int32_t objects = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t k = 0; k < objects; ++k) {
        TaskEx* object = FindTaskByGroup(TaskGroup::EnemyM, k);
        if (object != nullptr && object->serial == serial) {
            return object;
        }
    }
    return nullptr;
}

// The first of the object's boxes overlapping the rectangle (with the side-word rule), or -1.
int32_t StruckBox(TaskEx* object, float left, float top, float right, float bottom) {
    // Each box is centred on its screen position and reaches the object's own hitHalfW and
    // hitHalfH from it; the same half sizes serve every box.
    MyShot2Partners& p = MyShot2Partners::Get();
    int32_t boxes = p.EnemyMBoxCount(object);
    // A count above 50 is cut to 50; a count of zero or below tests nothing and returns -1.
    boxes = boxes < kMaxObjectBoxes ? boxes : kMaxObjectBoxes;
    for (int32_t b = 0; b < boxes; ++b) {
        // One test is counted per box, on top of the one the callers already count per object.
        hitTestCount += 1;
        float x = 0.0f, y = 0.0f;
        p.EnemyMBoxScreen(object, b, x, y);
        if (!Overlaps(x - object->hitHalfW, y - object->hitHalfH, x + object->hitHalfW, y + object->hitHalfH,
                      left, top, right, bottom)) {
            continue;
        }
        // For kinds 200 and 201 a hit also sets the object's mode word, but only while the word
        // still holds -1, so the first box struck decides. With 10 boxes, box 3 writes 503 and box
        // 7 writes 502.
        if (object->kind == 200 || object->kind == 201) {
            int32_t* word = p.EnemyMModeWord(object);
            if (word != nullptr && *word == -1) {
                *word = b < boxes / 2 ? 503 : 502;
            }
        }
        return b;
    }
    return -1;
}

} // namespace

// Places an explosion at the shot, or one velocity step ahead of it when ahead is set. The
// explosion moves at the shot's velocity divided by divisor: velX 20 with divisor 10 gives 2.
// Callers pass the struck task's priority plus a small offset as atPriority.
void MyShot2::Blast(int32_t i, float scale, float divisor, bool ahead, float atPriority) {
    const float x = ahead ? e.worldX[i] + e.velX[i] : e.worldX[i];
    const float y = ahead ? e.worldY[i] + e.velY[i] : e.worldY[i];
    CreateTask<Explosion>(atPriority, 0, x, y, scale, scale, e.velX[i] / divisor, e.velY[i] / divisor);
}

// Walks the EnemyM group in index order and skips null tasks and skipped kinds; with excludeState
// it also skips objects in state 42 or 43 or on hit layer 75. Each struck object gets onHit. With
// all unset the walk stops at the first hit; with all set every overlapping object gets onHit,
// even after an earlier call spent the shot. Returns whether any object was struck.
template <class OnHit>
bool MyShot2::SearchObjects(const Rect& r, bool excludeState, bool excludeExtra, bool all, OnHit onHit) {
    bool any = false;
    const int32_t objects = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t k = 0; k < objects; ++k) {
        TaskEx* object = FindTaskByGroup(TaskGroup::EnemyM, k);
        if (object == nullptr || SkippedKind(object->kind, excludeExtra)) {
            continue;
        }
        if (excludeState && (object->state == 42 || object->state == 43 || object->hitLayer == 75)) {
            continue;
        }
        hitTestCount += 1;
        if (StruckBox(object, r.left, r.top, r.right, r.bottom) < 0) {
            continue;
        }
        onHit(object);
        any = true;
        if (!all) {
            break;
        }
    }
    return any;
}

// An L missile's target is an entry index. A negative or out-of-range index, or a missing pool
// task, releases nothing.
void MyShot2::ReleaseLockL(int32_t i) {
    const int32_t t = e.target[i];
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyL, 0);
    if (pool != nullptr && t >= 0 && t < EnemyL::kEntries) {
        MyShot2Partners::Get().EnemyLReleaseLock(pool, EntryIndex(t));
    }
}

void MyShot2::ReleaseLockH(int32_t i) {
    const int32_t t = e.target[i];
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0);
    if (pool != nullptr && t >= 0 && t < EnemyH::kEntries) {
        MyShot2Partners::Get().EnemyHReleaseLock(pool, EntryIndex(t));
    }
}

// An M missile's target is an object serial, not an index. An object gone from the group, or one
// in state 63, is left alone.
void MyShot2::ReleaseLockObject(int32_t i) {
    TaskEx* object = ObjectBySerial(e.target[i]);
    if (object != nullptr && object->state != 63) {
        MyShot2Partners::Get().EnemyMReleaseLock(object);
    }
}

// Tests the shot as the given type, which need not be its own, because UpdateEntry runs extra
// tests under other types. Shots on hit layer 75 wait until they are armed, and a hit width of
// zero (a bomb still high up) tests nothing.
void MyShot2::HitTestMissile(int32_t i, int32_t asType) {
    if ((e.hitLayer[i] == 75 && e.armed[i] != 1) || e.hitHalfW[i] == 0.0f) {
        return;
    }
    const Rect r = ShotRect(i);
    switch (asType) {
    case ShotType::Bomb:
        HitAsMissileBomb(i, r);
        break;
    case ShotType::MissileL:
        HitAsMissileL(i, r);
        break;
    case ShotType::MissileBoss:
        HitAsMissileBoss(i, r);
        break;
    case ShotType::MissileH:
        HitAsMissileH(i, r);
        break;
    case ShotType::MissileM:
        HitAsMissileM(i, r);
        break;
    case ShotType::MissileX:
        HitAsMissileX(i, r);
        break;
    default:
        break;
    }
}

// A bomb hit frees the entry at once instead of marking it Spent. Bosses come first, and the first
// boss struck ends the test. Otherwise the L pool is always tried; the H pool, the X pool and the
// first object are tried only while Flying(i) still holds after the tests before them.
void MyShot2::HitAsMissileBomb(int32_t i, const Rect& r) {
    MyShot2Partners& p = MyShot2Partners::Get();
    const float dmg = e.damage[i];
    const int32_t bosses = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t k = 0; k < bosses; ++k) {
        TaskEx* boss = FindTaskByGroup(TaskGroup::Boss, k);
        // HitTestBossBoxes takes its rectangle as left, right, top, bottom, unlike the other
        // partner tests; -1 means no box was struck.
        if (boss == nullptr || p.HitTestBossBoxes(boss, 2, r.left, r.right, r.top, r.bottom) == -1) {
            continue;
        }
        p.DamageBoss(boss, dmg);
        HitSpark(i);
        PlaySe(3);
        Blast(i, 0.5f, 2.0f, false, boss->priority + 0.001f);
        FreeEntry(i);
        return; // a boss takes the whole bomb
    }
    // The bomb is gone, but it still goes off over whatever else lies under it.
    if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyL, 0)) {
        // The L pool takes the damage over the whole rectangle; only a return of 6 ends the bomb.
        if (p.EnemyLDamageInRect(pool, r.left, r.top, r.right, r.bottom, dmg) == kOnScreenHit) {
            HitSpark(i);
            PlaySe(3);
            Blast(i, 0.5f, 10.0f, false, pool->priority + 0.001f);
            FreeEntry(i);
        }
    }
    if (Flying(i)) {
        if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0)) {
            // The H pool is tested in mode 2 here, as for L missiles, while boss missiles use mode
            // 0.
            if (p.EnemyHHitTestShotOnScreen(pool, 2, r.left, r.top, r.right, r.bottom, dmg) == kOnScreenHit) {
                PlaySe(3);
                Blast(i, 0.5f, 10.0f, false, pool->priority + 0.001f);
                FreeEntry(i);
            }
        }
    }
    if (Flying(i)) {
        if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyX, 0)) {
            if (p.EnemyXHitTestShotOnScreen(pool, r.left, r.top, r.right, r.bottom, dmg) == kOnScreenHit) {
                PlaySe(3);
                Blast(i, 0.5f, 10.0f, false, pool->priority + 0.001f);
                FreeEntry(i);
            }
        }
    }
    if (Flying(i)) {
        // Objects in state 42 or 43 or on hit layer 75 are passed over, but a bomb can strike kind
        // 6222.
        SearchObjects(r, true, false, false, [&](TaskEx* object) {
            p.EnemyMDamage(object, ShotType::Bomb, dmg);
            HitSpark(i);
            PlaySe(3);
            Blast(i, 0.5f, 2.0f, false, object->priority + 0.001f);
            FreeEntry(i);
        });
    }
}

// The missile's own target entry is tested first, and hitting it spends the missile without a lock
// release. A hit on the H pool, the X pool or an object spends it and also gives the L lock back.
void MyShot2::HitAsMissileL(int32_t i, const Rect& r) {
    MyShot2Partners& p = MyShot2Partners::Get();
    const float dmg = e.damage[i];
    const int32_t t = e.target[i];
    TaskEx* poolL = FindTaskByGroup(TaskGroup::EnemyL, 0);
    if (poolL != nullptr && t >= 0 && t < EnemyL::kEntries &&
        p.EnemyLHitTestTarget(poolL, r.left, r.top, r.right, r.bottom, dmg, EntryIndex(t)) == kOnScreenHit) {
        HitSpark(i);
        PlaySe(3);
        Blast(i, 0.5f, 10.0f, false, poolL->priority + 0.001f);
        e.shotState[i] = ShotState::Spent;
    }
    if (Flying(i)) {
        if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0)) {
            if (p.EnemyHHitTestShotOnScreen(pool, 2, r.left, r.top, r.right, r.bottom, dmg) == kOnScreenHit) {
                PlaySe(3);
                Blast(i, 0.5f, 10.0f, false, pool->priority + 0.001f);
                e.shotState[i] = ShotState::Spent;
                ReleaseLockL(i);
            }
        }
    }
    // Every object in the way is struck, each giving the lock back.
    StrikePartsAndObjects(i, r, dmg, ShotType::MissileL, true, &MyShot2::ReleaseLockL);
}

// The tail of a locking missile's test: the parts pool on the screen, then the objects in the way
// (all of them, or the first); each hit spends the missile and gives its lock back.
void MyShot2::StrikePartsAndObjects(int32_t i, const Rect& r, float dmg, int32_t shotType, bool allObjects,
                                    void (MyShot2::*releaseLock)(int32_t)) {
    MyShot2Partners& p = MyShot2Partners::Get();
    if (Flying(i)) {
        if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyX, 0)) {
            if (p.EnemyXHitTestShotOnScreen(pool, r.left, r.top, r.right, r.bottom, dmg) == kOnScreenHit) {
                PlaySe(3);
                Blast(i, 1.0f, 10.0f, false, pool->priority + 0.001f);
                // The explosion here is created at scale 1.0, against 0.5 for an object.
                e.shotState[i] = ShotState::Spent;
                (this->*releaseLock)(i);
            }
        }
    }
    // Objects are searched only on the stages ObjectStage names. Their state is not checked, and
    // kind 6222 is skipped. With allObjects set, releaseLock runs once per object struck.
    if (Flying(i) && ObjectStage()) {
        SearchObjects(r, false, true, allObjects, [&](TaskEx* object) {
            p.EnemyMDamage(object, shotType, dmg);
            HitSpark(i);
            PlaySe(3);
            Blast(i, 0.5f, 2.0f, false, object->priority + 0.001f);
            e.shotState[i] = ShotState::Spent;
            (this->*releaseLock)(i);
        });
    }
}

// Every boss whose boxes overlap takes damage, since this loop has no break. While the missile is
// still Flying it then goes on to the first object, the X pool and the H pool.
void MyShot2::HitAsMissileBoss(int32_t i, const Rect& r) {
    MyShot2Partners& p = MyShot2Partners::Get();
    const float dmg = e.damage[i];
    const int32_t bosses = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t k = 0; k < bosses; ++k) {
        TaskEx* boss = FindTaskByGroup(TaskGroup::Boss, k);
        if (boss == nullptr || p.HitTestBossBoxes(boss, 2, r.left, r.right, r.top, r.bottom) == -1) {
            continue;
        }
        p.DamageBoss(boss, dmg);
        HitSpark(i);
        PlaySe(3);
        // On stage 13 the explosion sits 0.011 above the boss's priority instead of 0.001.
        Blast(i, 0.5f, 2.0f, false, boss->priority + (stageId == 13 ? 0.011f : 0.001f));
        e.shotState[i] = ShotState::Spent;
    }
    if (Flying(i) && ObjectStage()) {
        SearchObjects(r, false, true, false, [&](TaskEx* object) {
            p.EnemyMDamage(object, ShotType::MissileBoss, dmg);
            HitSpark(i);
            PlaySe(3);
            Blast(i, 0.5f, 2.0f, false, object->priority + 0.001f);
            e.shotState[i] = ShotState::Spent;
        });
    }
    if (Flying(i)) {
        if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyX, 0)) {
            if (p.EnemyXHitTestShotOnScreen(pool, r.left, r.top, r.right, r.bottom, dmg) == kOnScreenHit) {
                PlaySe(3);
                Blast(i, 1.0f, 10.0f, false, pool->priority + 0.001f);
                e.shotState[i] = ShotState::Spent;
            }
        }
    }
    if (Flying(i)) {
        // Only immune entries stop a boss missile.
        if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0)) {
            if (p.EnemyHHitTestShotOnScreen(pool, 0, r.left, r.top, r.right, r.bottom, dmg) == kOnScreenHit) {
                PlaySe(3);
                // This explosion is placed one step ahead of the missile and carries a fifth of
                // its velocity.
                Blast(i, 0.5f, 5.0f, true, pool->priority + 0.001f);
                e.shotState[i] = ShotState::Spent;
            }
        }
    }
}

// An H missile's target is an index into the H pool, and this test takes the index before the
// rectangle, unlike the L pool's. The parts pool and the first object come next, then on stage 13
// any L entry; each of these hits releases the H lock.
void MyShot2::HitAsMissileH(int32_t i, const Rect& r) {
    MyShot2Partners& p = MyShot2Partners::Get();
    const float dmg = e.damage[i];
    const int32_t t = e.target[i];
    TaskEx* poolH = FindTaskByGroup(TaskGroup::EnemyH, 0);
    if (poolH != nullptr && t >= 0 && t < EnemyH::kEntries &&
        p.EnemyHHitTestTarget(poolH, EntryIndex(t), r.left, r.top, r.right, r.bottom, dmg) == kOnScreenHit) {
        HitSpark(i);
        PlaySe(3);
        Blast(i, 0.5f, 5.0f, true, poolH->priority + 0.001f);
        e.shotState[i] = ShotState::Spent;
    }
    StrikePartsAndObjects(i, r, dmg, ShotType::MissileH, false, &MyShot2::ReleaseLockH);
    if (Flying(i) && stageId == 13) {
        if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyL, 0)) {
            if (p.EnemyLHitTestTarget(pool, r.left, r.top, r.right, r.bottom, dmg, EntryIndex(kEveryEntry)) ==
                kOnScreenHit) {
                HitSpark(i);
                PlaySe(3);
                Blast(i, 0.5f, 10.0f, false, pool->priority + 0.001f);
                e.shotState[i] = ShotState::Spent;
                ReleaseLockH(i);
            }
        }
    }
}

// The general tests come first: the first object on the object stages and stage 12, then the X
// pool, then any L entry on stage 13. Only after these is the missile's own target, found by
// serial, tested. The general search can strike that same target.
void MyShot2::HitAsMissileM(int32_t i, const Rect& r) {
    MyShot2Partners& p = MyShot2Partners::Get();
    const float dmg = e.damage[i];
    if (ObjectStage() || stageId == 12) {
        SearchObjects(r, false, true, false, [&](TaskEx* object) {
            p.EnemyMDamage(object, ShotType::MissileM, dmg);
            HitSpark(i);
            PlaySe(3);
            Blast(i, 0.5f, 2.0f, false, object->priority + 0.001f);
            e.shotState[i] = ShotState::Spent;
        });
    }
    if (Flying(i)) {
        if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyX, 0)) {
            if (p.EnemyXHitTestShotOnScreen(pool, r.left, r.top, r.right, r.bottom, dmg) == kOnScreenHit) {
                PlaySe(3);
                Blast(i, 1.0f, 10.0f, false, pool->priority + 0.001f);
                e.shotState[i] = ShotState::Spent;
            }
        }
    }
    if (Flying(i) && stageId == 13) {
        if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyL, 0)) {
            if (p.EnemyLHitTestTarget(pool, r.left, r.top, r.right, r.bottom, dmg, EntryIndex(kEveryEntry)) ==
                kOnScreenHit) {
                HitSpark(i);
                PlaySe(3);
                Blast(i, 0.5f, 10.0f, false, pool->priority + 0.001f);
                e.shotState[i] = ShotState::Spent;
            }
        }
    }
    // A target gone from the group ends the test without any release.
    TaskEx* object = ObjectBySerial(e.target[i]);
    if (object == nullptr) {
        return;
    }
    if (!Flying(i)) {
        // Spent on something else: the target gets its lock back.
        if (object->state != 63) {
            p.EnemyMReleaseLock(object);
        }
        return;
    }
    // Unlike the shared search, hit layer 75 does not bar a hit here. Only the kinds SkippedKind
    // names without the extra kind, and states 42 and 43, are passed over.
    if (SkippedKind(object->kind, false) || object->state == 42 || object->state == 43) {
        return;
    }
    hitTestCount += 1;
    if (StruckBox(object, r.left, r.top, r.right, r.bottom) < 0) {
        return;
    }
    p.EnemyMDamage(object, ShotType::MissileM, dmg);
    PlaySe(3);
    // A missile on hit layer 75 gets a type 7 explosion at its world position, with its own scale
    // and depth, in place of the spark and blast.
    if (e.hitLayer[i] == 75) {
        CreateTask<Explosion>(object->priority + 0.001f, 7, e.worldX[i], e.worldY[i], e.scale[i], e.depth[i],
                              0.0f, 0.0f);
    } else {
        HitSpark(i);
        Blast(i, 0.5f, 2.0f, false, object->priority + 0.001f);
    }
    e.shotState[i] = ShotState::Spent;
}

// Checks Flying first, unlike the other tests, and meets only the X pool.
void MyShot2::HitAsMissileX(int32_t i, const Rect& r) {
    if (!Flying(i)) {
        return;
    }
    if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyX, 0)) {
        if (MyShot2Partners::Get().EnemyXHitTestShotOnScreen(pool, r.left, r.top, r.right, r.bottom,
                                                             e.damage[i]) == kOnScreenHit) {
            PlaySe(3);
            Blast(i, 0.5f, 10.0f, false, pool->priority + 0.001f);
            e.shotState[i] = ShotState::Spent;
        }
    }
}

// Mode 13 picks boss missiles and any other mode picks H missiles. Each picked missile whose
// rectangle strictly overlaps the given one explodes at this pool's priority.
void MyShot2::DetonateInRect(int32_t mode, float left, float top, float right, float bottom) {
    const int32_t wanted = mode == 13 ? ShotType::MissileBoss : ShotType::MissileH;
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        if (e.shotType[i] != wanted) {
            continue;
        }
        hitTestCount += 1;
        const Rect r = ShotRect(i);
        if (!Overlaps(r.left, r.top, r.right, r.bottom, left, top, right, bottom)) {
            continue;
        }
        PlaySe(3);
        Blast(i, 0.5f, 10.0f, false, priority + 0.001f);
        e.shotState[i] = ShotState::Spent; // removed at the next update; no lock goes back
    }
}

// Releases the lock that matches each missile type; boss and X missiles have none released here.
// Then every used entry explodes and is freed, guns and other shots included.
void MyShot2::ExplodeAllShots() {
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        const int32_t type = e.shotType[i];
        if (type == ShotType::Free) {
            continue;
        }
        if (type == ShotType::MissileL) {
            ReleaseLockL(i);
        } else if (type == ShotType::MissileH) {
            ReleaseLockH(i);
        } else if (type == ShotType::MissileM) {
            ReleaseLockObject(i);
        }
        Blast(i, 0.5f, 2.0f, false, priority + 0.001f);
        FreeEntry(i);
    }
}

// Returns 6 as soon as one boss missile lies strictly inside the square of half-size half around
// the point, and -1 otherwise. With x = 100 and half = 20, worldX must lie between 80 and 120,
// exclusive. Both the point and the missile are wrapped around the camera before the comparison,
// and other shot types are never reported.
int32_t MyShot2::FindShotInBox(float x, float y, float half) {
    EntryPool::WrapToCamera(x, y);
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        if (e.shotType[i] != ShotType::MissileBoss) {
            continue;
        }
        EntryPool::WrapToCamera(e.worldX[i], e.worldY[i]);
        if (e.worldX[i] > x - half && e.worldX[i] < x + half && e.worldY[i] > y - half &&
            e.worldY[i] < y + half) {
            return 6;
        }
    }
    return -1;
}
