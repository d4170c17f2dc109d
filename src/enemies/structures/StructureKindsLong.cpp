// Long structures and towers (650-655): a body with two layers over it and an EnemyM object that takes
// the hits. When it falls the long structure darkens in place with its layers tilted askew and the
// tower turns into a wreck once, its layers bursting. In the final stage a long structure also keeps
// a mirror in the EnemyL pool, so that it blocks like a solid there, and vanishes a few frames after
// its fall. The wall segment shields what lies behind it from bullets and burns down when worn out.
#include <cmath>

#include "enemies/structures/StructureKindsCommon.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "effects/Efect3.h"
#include "effects/Efect4.h"
#include "effects/Explosion.h"
#include "shots/EnemyShot2.h"

namespace StructureKinds {

namespace {

constexpr int32_t kLong = 650, kLongLayer = 651, kTower = 652, kTowerLayer = 653, kSegment = 654,
                  kMirror = 655;
constexpr Rect kTowerRect{384, 0, 512, 128};
constexpr float kWideMargin = 388.0f;

Rect LongRect() {
    return stageId == 13 ? Rect{192, 0, 512, 64} : Rect{0, 64, 320, 128};
}

template <class Pool> void LongValues(Pool& pool, int32_t i) {
    auto& e = pool.e;
    StandStill(pool, i);
    e.textureSlot[i] = 22;
    e.shadowMode[i] = 0;
    SetColour(pool, i, 255);
}

// The structure's values: immune, out of every test, standing.
template <class Pool> void Untouchable(Pool& pool, int32_t i) {
    auto& e = pool.e;
    e.lockCount[i] = 0;
    e.hitLayer[i] = -1;
    e.hitHalfW[i] = e.hitHalfH[i] = 0.0f;
    e.hp[i] = e.maxHp[i] = EnemyL::kImmuneHp;
    e.state[i] = 45;
    e.subState[i] = 62;
}

// Five boxes along the heading, 64 pixels apart at targetScale 1, centred on the entry.
template <class Pool> void LayOutBoxes(Pool& pool, int32_t i) {
    auto& e = pool.e;
    const float t = e.targetScale[i];
    const float c = std::cos(e.angle[i]);
    const float s = std::sin(e.angle[i]);
    for (int32_t j = 0; j < e.subBoxCount[i] && j < kSubBoxes; ++j) {
        const float d = 64.0f * t * static_cast<float>(j) - 128.0f * t;
        e.subWorldX[i][j] = e.worldX[i] - c * d;
        e.subWorldY[i][j] = e.worldY[i] - s * d;
    }
}

template <class Pool> void SetUpLongBody(Pool& pool, int32_t i) {
    auto& e = pool.e;
    Untouchable(pool, i);
    SetRect(pool, i, LongRect());
    if (stageId == 13) {
        e.targetScale[i] = 1.0f;
    }
    e.scoreValue[i] = 0;
    (void)GameRand(); // drawn and not used
    if constexpr (kFinal<Pool>) {
        e.state[i] = 2;
        e.cycle[i] = 0;
        if (EnemyL* mirrorPool = static_cast<EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0))) {
            AddChild(*mirrorPool, kMirror, e.worldX[i], e.worldY[i], e.angle[i], i, 0);
        }
        AddChild(pool, kLongLayer, e.worldX[i], e.worldY[i], 64.0f, i, 9999);
        AddChild(pool, kLongLayer, e.worldX[i], e.worldY[i], 32.0f, i, 9999);
        AddObject(0.449f, kLong, e.worldX[i], e.worldY[i], e.angle[i], i, e.scaleX[i], 0);
        e.ownerId[i] = i; // a hit on the object flashes the entries it owns, the body among them
        return;
    }
    AddChild(pool, kLongLayer, e.worldX[i], e.worldY[i], 64.0f, i, 9999);
    AddChild(pool, kLongLayer, e.worldX[i], e.worldY[i], 32.0f, i, 9999);
    if (stageId == 13) {
        AddChild(pool, kSegment, e.worldX[i], e.worldY[i], 16.0f, i, 9999);
    } else {
        AddObject(0.449f, kLong, e.worldX[i], e.worldY[i], e.angle[i], i, e.scaleX[i], 0);
    }
}

} // namespace

template <class Pool> bool SetUpLong(Pool& pool, int32_t i, int32_t param) {
    auto& e = pool.e;
    const int32_t k = e.kind[i];
    const int32_t owner = OwnerOf(pool, i);
    const int32_t divisor = static_cast<int32_t>(e.angle[i]);
    LongValues(pool, i);
    switch (k) {
    case kLong:
        SetUpLongBody(pool, i);
        break;
    case kLongLayer:
    case kTowerLayer:
        Untouchable(pool, i);
        SetRect(pool, i, k == kLongLayer ? LongRect() : kTowerRect);
        if (owner >= 0) {
            e.angle[i] = e.angle[owner];
        }
        e.cycle[i] = divisor;
        if (k == kLongLayer) {
            e.drawLayer[i] = divisor < 48 ? 1 : 2; // the upper layer (32) under the lower one (64)
        }
        break;
    case kTower:
        Untouchable(pool, i);
        SetRect(pool, i, kTowerRect);
        e.scoreValue[i] = 0;
        (void)GameRand(); // drawn and not used
        AddChild(pool, kTowerLayer, e.worldX[i], e.worldY[i], 64.0f, i, 9999);
        AddChild(pool, kTowerLayer, e.worldX[i], e.worldY[i], 32.0f, i, 9999);
        AddObject(0.449f, 899, e.worldX[i], e.worldY[i], e.angle[i], i, e.scaleX[i], 0);
        break;
    case kSegment:
        e.lockCount[i] = 9999;
        e.hitLayer[i] = 76;
        e.hitHalfW[i] = e.hitHalfH[i] = 32.0f;
        e.hp[i] = e.maxHp[i] = 128.0f;
        e.state[i] = 2;
        e.subState[i] = 2;
        if (owner >= 0) {
            e.angle[i] = e.angle[owner];
        }
        SetRect(pool, i, LongRect());
        if (stageId == 13) {
            e.targetScale[i] = 1.0f;
        }
        e.cycle[i] = divisor;
        e.drawLayer[i] = kFinal<Pool> ? 5 : 0;
        e.subBoxCount[i] = 5;
        break;
    case kMirror:
        e.lockCount[i] = 0;
        e.hitLayer[i] = 75;
        e.hitHalfW[i] = e.hitHalfH[i] = 32.0f;
        e.hp[i] = e.maxHp[i] = EnemyL::kImmuneHp;
        e.state[i] = 2;
        e.subState[i] = -2;
        SetRect(pool, i, LongRect());
        if (stageId == 13) {
            e.targetScale[i] = 1.0f;
        }
        e.cycle[i] = param;
        e.drawLayer[i] = 0;
        e.subBoxCount[i] = 5;
        if constexpr (!kFinal<Pool>) {
            pool.cellSlot[i] = -1; // not in the solid list yet
        }
        break;
    default:
        return false;
    }
    return true;
}

namespace {

template <class Pool> void StepLongBody(Pool& pool, int32_t i) {
    auto& e = pool.e;
    if constexpr (kFinal<Pool>) {
        if (e.state[i] == 63) {
            e.cycle[i] += 1;
            if (e.cycle[i] > 3) {
                Remove(pool, i); // gone on the fourth frame after the fall
            }
        }
        return;
    }
    if (e.state[i] != 63 || e.hitLayer[i] != -1) {
        return;
    }
    if (stageId == 13) {
        e.srcTop[i] = 128.0f;
        e.srcBottom[i] = 192.0f;
        SetColour(pool, i, 128);
        e.drawLayer[i] = 0;
    } else {
        e.srcTop[i] = 192.0f;
        e.srcBottom[i] = 256.0f;
        SetColour(pool, i, 160);
    }
    e.shadowMode[i] = 1;
    e.hitLayer[i] = 75;
}

template <class Pool> void StepLongLayer(Pool& pool, int32_t i) {
    auto& e = pool.e;
    const int32_t o = OwnerOf(pool, i);
    if (o < 0) {
        return; // nothing to follow
    }
    if (e.state[i] != 63) {
        FollowHeight(pool, i, o, kWideMargin);
    }
    e.state[i] = e.state[o];
    if (e.state[o] != 63) {
        return;
    }
    if constexpr (kFinal<Pool>) {
        Remove(pool, i);
    } else {
        if (e.hitLayer[i] != -1) {
            return;
        }
        if (stageId == 13) {
            e.srcTop[i] = 64.0f;
            e.srcBottom[i] = 128.0f;
            SetColour(pool, i, 128);
            e.drawLayer[i] = 0;
        } else {
            e.srcTop[i] = 192.0f;
            e.srcBottom[i] = 256.0f;
            SetColour(pool, i, 160);
            e.shadowMode[i] = 1;
        }
        e.hitLayer[i] = 75;
        const int32_t r = GameRand() % 2000;
        e.angle[i] += static_cast<float>(r) / 10000.0f - 0.1f; // the piece comes to rest askew
    }
}

template <class Pool> void StepTower(Pool& pool, int32_t i) {
    auto& e = pool.e;
    if (e.state[i] != 63 || static_cast<int32_t>(e.maxHp[i]) != 9999) {
        return;
    }
    e.shadowMode[i] = 1;
    SetRect(pool, i, Rect{384, 128, 512, 256});
    const int32_t dx = GameRand() % 32;
    e.worldX[i] += static_cast<float>(dx - 16);
    const int32_t dy = GameRand() % 32;
    e.worldY[i] += static_cast<float>(dy - 16);
    e.maxHp[i] = 9998.0f; // the wreck is made once
    e.scaleX[i] = e.scaleY[i] = 1.15f;
    const int32_t a = GameRand() % 31415;
    e.angle[i] = static_cast<float>(a) / 10000.0f;
    if (Efect4* fx = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0))) {
        fx->AddEntry(14, e.worldX[i], e.worldY[i], 2.0f, pool.angle + 1.0f, 0);
    }
}

// A layer that bursts when its owner falls; `o` is the owner in `ownerPool`.
template <class Pool, class Owner>
void BurstWithOwner(Pool& pool, int32_t i, const Owner& ownerPool, int32_t o) {
    auto& e = pool.e;
    if (o < 0 || ownerPool.e.state[o] != 63 || static_cast<int32_t>(e.maxHp[i]) != 9999) {
        return;
    }
    if (Efect4* fx = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0))) {
        for (const float turn : {2.0f, 3.0f}) {
            const int32_t ry = GameRand() % 16;
            const int32_t rx = GameRand() % 16;
            fx->AddEntry(14, e.worldX[i] + 32.0f + static_cast<float>(rx),
                         e.worldY[i] + static_cast<float>(ry), 2.0f, pool.angle + turn, 0);
        }
    }
    Remove(pool, i);
}

template <class Pool> void StepTowerLayer(Pool& pool, int32_t i) {
    const int32_t o = OwnerOf(pool, i);
    BurstWithOwner(pool, i, pool, o);
    FollowHeight(pool, i, o, kWideMargin); // also in the frame of the burst
}

template <class Pool> void StepSegment(Pool& pool, int32_t i) {
    auto& e = pool.e;
    if (e.state[i] == 63) {
        return;
    }
    FollowHeight(pool, i, OwnerOf(pool, i), kWideMargin);
    LayOutBoxes(pool, i);
    if (pool.IsOnScreen(EntryIndex(i), 512.0f) == 1) {
        EnemyShot2* bullets = static_cast<EnemyShot2*>(FindTaskByGroup(TaskGroup::EnemyShot2, 0));
        for (int32_t j = 0; j < e.subBoxCount[i] && j < kSubBoxes; ++j) {
            if (bullets == nullptr) {
                continue;
            }
            const float x = e.subScreenX[i][j];
            const float y = e.subScreenY[i][j];
            const float taken = bullets->ClearShotsInRect(2, x - e.hitHalfW[i], y - e.hitHalfH[i],
                                                          x + e.hitHalfW[i], y + e.hitHalfH[i]);
            if (taken != 0.0f) {
                PlaySe(3);
                pool.DestroyEntry(EntryIndex(i), 0.5f);
            }
        }
        pool.TouchPlayerSubBoxes(EntryIndex(i));
    }
    if (e.hp[i] < 16.0f) {
        const int32_t count = e.subBoxCount[i] > 0 ? e.subBoxCount[i] : 1;
        const int32_t b = GameRand() % count;
        const int32_t ox = (GameRand() % 6400) / 100 - 32;
        const int32_t oy = (GameRand() % 6400) / 100 - 32;
        CreateTask<Explosion>(pool.priority + 0.001f, 0, e.subWorldX[i][b] + static_cast<float>(ox),
                              e.subWorldY[i][b] + static_cast<float>(oy), e.scaleX[i], e.scaleY[i],
                              e.velX[i] / 10.0f, e.velY[i] / 10.0f);
        pool.DestroyEntry(EntryIndex(i), 0.25f);
    }
}

// The EnemyL mirror of a final-stage long structure follows it and bursts when it falls.
void StepMirror(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    if (e.state[i] == 63) {
        if (Efect3* fx = static_cast<Efect3*>(FindTaskByGroup(TaskGroup::Efect3, 0))) {
            fx->AddEntry(64, e.worldX[i], e.worldY[i], 1.0f, e.angle[i]);
            fx->AddEntry(63, e.worldX[i], e.worldY[i], 1.0f, e.angle[i] + 0.02f);
            fx->AddEntry(63, e.worldX[i], e.worldY[i], 0.9f, e.angle[i] - 0.01f);
        }
        pool.MarkEntryDead(EntryIndex(i));
        return;
    }
    const EnemyZ* structures = static_cast<const EnemyZ*>(FindTaskByGroup(TaskGroup::EnemyZ, 0));
    const int32_t o = OwnerOf(pool, i);
    if (structures == nullptr || o < 0 || o >= EnemyZ::kEntries) {
        return; // keeps its last copy
    }
    e.worldX[i] = structures->e.worldX[o];
    e.worldY[i] = structures->e.worldY[o];
    e.angle[i] = structures->e.angle[o];
    e.state[i] = structures->e.state[o];
    LayOutBoxes(pool, i);
}

// In the final stage's pool a mirror is a layer of an EnemyL entry: it copies that entry's heading and
// states and bursts as a tower layer does when it falls.
void StepMirror(EnemyZ& pool, int32_t i) {
    auto& e = pool.e;
    const EnemyL* owners = static_cast<const EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
    const int32_t o = e.ownerId[i] >= 0 && e.ownerId[i] < EnemyL::kEntries ? e.ownerId[i] : -1;
    if (owners == nullptr || o < 0) {
        return;
    }
    if (e.state[i] != 63 && e.cycle[i] != 0 && EntryCore::InField(e.spriteX[i], e.spriteY[i], kWideMargin)) {
        const float d = static_cast<float>(e.cycle[i]);
        e.worldX[i] = owners->e.worldX[o] + (owners->e.worldX[o] - cameraX) / d;
        e.worldY[i] = owners->e.worldY[o] + (owners->e.worldY[o] - cameraY) / d;
    }
    e.angle[i] = owners->e.angle[o];
    e.state[i] = owners->e.state[o];
    e.subState[i] = owners->e.subState[o];
    BurstWithOwner(pool, i, *owners, o);
}

} // namespace

template <class Pool> bool StepLong(Pool& pool, int32_t i) {
    switch (pool.e.kind[i]) {
    case kLong:
        StepLongBody(pool, i);
        break;
    case kLongLayer:
        StepLongLayer(pool, i);
        break;
    case kTower:
        StepTower(pool, i);
        break;
    case kTowerLayer:
        StepTowerLayer(pool, i);
        break;
    case kSegment:
        StepSegment(pool, i);
        break;
    case kMirror:
        StepMirror(pool, i);
        break;
    default:
        return false;
    }
    return true;
}

template bool SetUpLong<EnemyL>(EnemyL&, int32_t, int32_t);
template bool SetUpLong<EnemyZ>(EnemyZ&, int32_t, int32_t);
template bool StepLong<EnemyL>(EnemyL&, int32_t);
template bool StepLong<EnemyZ>(EnemyZ&, int32_t);

} // namespace StructureKinds
