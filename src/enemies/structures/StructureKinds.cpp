// Which structure family a kind belongs to, and the layered structures (600-624): a body with two
// layers over it and an EnemyM object; when the object falls, a ruin with a smoking layer takes the
// body's place for the rest of the stage.
#include "enemies/structures/StructureKinds.h"

#include "enemies/structures/StructureKindsCommon.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "effects/Efect2.h"

namespace StructureKinds {

namespace {

// Map kinds run 700–816 and 850–866, or up to 896 for the final-stage pool, keeping only those
// whose remainder by 5 is 0 or 1: 700, 701 and 705 qualify, 702 does not, and 880 only when
// finalStagePool is true.
bool IsMapKind(int32_t k, bool finalStagePool) {
    const int32_t top = finalStagePool ? 896 : 866;
    return ((k >= 700 && k <= 816) || (k >= 850 && k <= top)) && (k % 5 == 0 || k % 5 == 1);
}

// Each structure has a body, layer, ruin and smoke row; the Role picks both the setup branch and
// the step.
enum class Role : uint8_t { Body, Layer, Ruin, Smoke };
// How a heading is set up: Argument keeps the creation angle, Zero clears it, Owner copies the
// owner's, Creator copies the creating body's, SmokeFixed draws from 2.8915 up by under 0.5,
// SmokeTilted draws within about 0.25 either side of the owner's.
enum class Turn : uint8_t { Argument, Zero, Owner, Creator, SmokeFixed, SmokeTilted };

// half is the hit box half size; only bodies have a nonzero one.
struct Row {
    int32_t kind;
    Role role;
    float half;
    Rect rect;
    int32_t slot;
    Turn turn;
    bool byStage; // stages 6 and 13 give their own rectangle; any other stage keeps the defaults
};

// Four rows per family, kinds ending in 0 or 5 for bodies, 1 or 6 layers, 3 or 8 ruins, 4 or 9
// smoke. The object kinds in between (602, 607, 612, 617, 622) have no row, so the layered setup
// and step answer false for them.
constexpr Row kRows[] = {
    {.kind = 600,
     .role = Role::Body,
     .half = 80.0f,
     .rect = {0, 0, 256, 256},
     .slot = 11,
     .turn = Turn::Argument,
     .byStage = false},
    {.kind = 601,
     .role = Role::Layer,
     .half = 0.0f,
     .rect = {0, 0, 256, 256},
     .slot = 11,
     .turn = Turn::Zero,
     .byStage = false},
    {.kind = 603,
     .role = Role::Ruin,
     .half = 0.0f,
     .rect = {0, 0, 256, 256},
     .slot = 22,
     .turn = Turn::Creator,
     .byStage = false},
    {.kind = 604,
     .role = Role::Smoke,
     .half = 0.0f,
     .rect = {0, 0, 256, 256},
     .slot = 22,
     .turn = Turn::SmokeFixed,
     .byStage = false},
    {.kind = 605,
     .role = Role::Body,
     .half = 40.0f,
     .rect = {0, 384, 224, 512},
     .slot = 15,
     .turn = Turn::Argument,
     .byStage = false},
    {.kind = 606,
     .role = Role::Layer,
     .half = 0.0f,
     .rect = {0, 384, 224, 512},
     .slot = 15,
     .turn = Turn::Owner,
     .byStage = false},
    {.kind = 608,
     .role = Role::Ruin,
     .half = 0.0f,
     .rect = {0, 384, 224, 512},
     .slot = 22,
     .turn = Turn::Creator,
     .byStage = false},
    {.kind = 609,
     .role = Role::Smoke,
     .half = 0.0f,
     .rect = {0, 384, 224, 512},
     .slot = 22,
     .turn = Turn::SmokeTilted,
     .byStage = false},
    {.kind = 610,
     .role = Role::Body,
     .half = 40.0f,
     .rect = {256, 256, 384, 384},
     .slot = 15,
     .turn = Turn::Zero,
     .byStage = true},
    {.kind = 611,
     .role = Role::Layer,
     .half = 0.0f,
     .rect = {256, 256, 384, 384},
     .slot = 15,
     .turn = Turn::Zero,
     .byStage = true},
    {.kind = 613,
     .role = Role::Ruin,
     .half = 0.0f,
     .rect = {256, 256, 384, 384},
     .slot = 22,
     .turn = Turn::Creator,
     .byStage = false},
    {.kind = 614,
     .role = Role::Smoke,
     .half = 0.0f,
     .rect = {256, 256, 384, 384},
     .slot = 22,
     .turn = Turn::SmokeTilted,
     .byStage = false},
    {.kind = 615,
     .role = Role::Body,
     .half = 80.0f,
     .rect = {0, 256, 512, 512},
     .slot = 16,
     .turn = Turn::Argument,
     .byStage = false},
    {.kind = 616,
     .role = Role::Layer,
     .half = 0.0f,
     .rect = {0, 256, 512, 512},
     .slot = 16,
     .turn = Turn::Owner,
     .byStage = false},
    {.kind = 618,
     .role = Role::Ruin,
     .half = 0.0f,
     .rect = {0, 256, 512, 512},
     .slot = 22,
     .turn = Turn::Creator,
     .byStage = false},
    {.kind = 619,
     .role = Role::Smoke,
     .half = 0.0f,
     .rect = {0, 256, 512, 512},
     .slot = 22,
     .turn = Turn::SmokeTilted,
     .byStage = false},
    {.kind = 620,
     .role = Role::Body,
     .half = 40.0f,
     .rect = {256, 256, 384, 384},
     .slot = 15,
     .turn = Turn::Zero,
     .byStage = true},
    {.kind = 621,
     .role = Role::Layer,
     .half = 0.0f,
     .rect = {256, 256, 384, 384},
     .slot = 15,
     .turn = Turn::Zero,
     .byStage = true},
    {.kind = 623,
     .role = Role::Ruin,
     .half = 0.0f,
     .rect = {256, 256, 384, 384},
     .slot = 22,
     .turn = Turn::Creator,
     .byStage = false},
    {.kind = 624,
     .role = Role::Smoke,
     .half = 0.0f,
     .rect = {256, 256, 384, 384},
     .slot = 22,
     .turn = Turn::SmokeTilted,
     .byStage = false},
};

// One structure family: its members, the EnemyM object by the body's heading, and the look the body
// takes when it falls.
struct Family {
    int32_t body, layer, ruin;
    int32_t objectLow, objectHigh; // below an angle of 1.0, and from 1.0 on
    bool ruinedLook;
    Rect ruined;
};

// Body 620 falls into ruin 613, the same ruin as 610. Only body 600 keeps its look when it falls
// (ruinedLook false).
constexpr Family kFamilies[] = {
    {.body = 600,
     .layer = 601,
     .ruin = 603,
     .objectLow = 602,
     .objectHigh = 602,
     .ruinedLook = false,
     .ruined = {}},
    {.body = 605,
     .layer = 606,
     .ruin = 608,
     .objectLow = 607,
     .objectHigh = 608,
     .ruinedLook = true,
     .ruined = {256, 0, 480, 128}},
    {.body = 610,
     .layer = 611,
     .ruin = 613,
     .objectLow = 612,
     .objectHigh = 612,
     .ruinedLook = true,
     .ruined = {256, 128, 384, 256}},
    {.body = 615,
     .layer = 616,
     .ruin = 618,
     .objectLow = 617,
     .objectHigh = 618,
     .ruinedLook = true,
     .ruined = {0, 256, 512, 512}},
    {.body = 620,
     .layer = 621,
     .ruin = 613,
     .objectLow = 622,
     .objectHigh = 622,
     .ruinedLook = true,
     .ruined = {256, 128, 384, 256}},
};

// The smoke a ruin gives off: its kind, the draw range that lets a puff out (one value of it does),
// the puff's offset ranges and the height window.
struct Smoke {
    // A puff needs GameRand() % chance to equal 5, one chance in `chance` per on-screen frame: 1
    // in 8 for ruin 603. The offsets are centred: a range of 200 gives -100 to 99.
    int32_t ruin, kind, chance, dyRange, dxRange;
    float margin;
};

constexpr Smoke kSmokes[] = {
    {.ruin = 603, .kind = 604, .chance = 8, .dyRange = 200, .dxRange = 200, .margin = 192.0f},
    {.ruin = 608, .kind = 609, .chance = 9, .dyRange = 128, .dxRange = 192, .margin = 192.0f},
    {.ruin = 613, .kind = 614, .chance = 10, .dyRange = 128, .dxRange = 128, .margin = 192.0f},
    {.ruin = 618, .kind = 619, .chance = 8, .dyRange = 256, .dxRange = 384, .margin = 388.0f},
    {.ruin = 623, .kind = 614, .chance = 10, .dyRange = 128, .dxRange = 128, .margin = 192.0f},
};

constexpr Rect kFinalStageCell{384, 352, 480, 448}; // the final stage's smaller block, on slot 13
// Close to a quarter turn in radians; the final-stage block is turned by GameRand() % 4 of them.
constexpr float kQuarter = 1.57075f;

const Row* FindRow(int32_t k) {
    for (const Row& r : kRows) {
        if (r.kind == k) {
            return &r;
        }
    }
    return nullptr;
}
// Every body kind in kRows has a family here, so the role code dereferences the result without a
// test.
const Family* FamilyOfBody(int32_t k) {
    for (const Family& f : kFamilies) {
        if (f.body == k) {
            return &f;
        }
    }
    return nullptr;
}
// Every ruin kind in kRows has a row here, so the ruin setup dereferences the result without a
// test.
const Smoke* SmokeOfRuin(int32_t ruin) {
    for (const Smoke& s : kSmokes) {
        if (s.ruin == ruin) {
            return &s;
        }
    }
    return nullptr;
}
// Kind 614 appears twice; the first row, ruin 613's, is returned, and ruin 623's row carries the
// same values.
const Smoke* SmokeOfKind(int32_t k) {
    for (const Smoke& s : kSmokes) {
        if (s.kind == k) {
            return &s;
        }
    }
    return nullptr;
}

// A light grey with a slight random cast: the common part first, then red, green and blue.
template <class Pool> void Tint(Pool& pool, int32_t i) {
    // Each channel lands in 175–253: a common 0–63 plus its own 0–15, so the three stay within 15
    // of each other.
    const int32_t a = GameRand() % 64;
    const int32_t r = GameRand() % 16;
    pool.e.colorR[i] = 175 + a + r;
    const int32_t g = GameRand() % 16;
    pool.e.colorG[i] = 175 + a + g;
    const int32_t b = GameRand() % 16;
    pool.e.colorB[i] = 175 + a + b;
}

template <class Pool> void CopyTint(Pool& pool, int32_t i, int32_t from) {
    // With a negative owner index the colours are left as they were.
    if (from >= 0) {
        pool.e.colorR[i] = pool.e.colorR[from];
        pool.e.colorG[i] = pool.e.colorG[from];
        pool.e.colorB[i] = pool.e.colorB[from];
    }
}

template <class Pool> void Look(Pool& pool, int32_t i, const Row& row) {
    const int32_t k = row.kind;
    // When kFinal<Pool> holds, kinds 613, 614, 620 and 621 take the small cell on slot 13 and skip
    // the row. For byStage rows on stage 13, 610 and 611 take (256, 384)-(384, 512) and 620 and
    // 621 take (256, 256)-(352, 352).
    if constexpr (kFinal<Pool>) {
        if (k == 613 || k == 614 || k == 620 || k == 621) {
            SetRect(pool, i, kFinalStageCell);
            pool.e.textureSlot[i] = 13;
            return;
        }
    }
    pool.e.textureSlot[i] = row.slot;
    if (!row.byStage) {
        SetRect(pool, i, row.rect);
    } else if (stageId == 6) {
        SetRect(pool, i, row.rect);
    } else if (stageId == 13) {
        SetRect(pool, i, k == 610 || k == 611 ? Rect{256, 384, 384, 512} : Rect{256, 256, 352, 352});
    }
}

template <class Pool> void AddBodyChildren(Pool& pool, int32_t i, const Family& f, int32_t ownerArg) {
    auto& e = pool.e;
    if constexpr (kFinal<Pool>) {
        if (f.body == 620) {
            // The final stage's block: one layer, and an object of its own kind.
            AddChild(pool, f.layer, e.worldX[i], e.worldY[i], 32.0f, i, 9999);
            // Kind 6222 has no row or family here; it goes straight to AddObject.
            AddObject(0.665f, 6222, e.worldX[i], e.worldY[i], e.angle[i], i, 0.0f, 0);
            return;
        }
    }
    // The angle arguments 64 and 32 reach each layer's setup as its divisor.
    AddChild(pool, f.layer, e.worldX[i], e.worldY[i], 64.0f, i, 9999);
    AddChild(pool, f.layer, e.worldX[i], e.worldY[i], 32.0f, i, 9999);
    // The heading read here is the one the body's setup left, so a Zero-turned body (610, 620)
    // always takes objectLow; both families have the same kind for low and high anyway.
    const int32_t objectKind = e.angle[i] < 1.0f ? f.objectLow : f.objectHigh;
    if (f.body == 600) {
        // Body 600's object gets heading 0, and 62.0 when the body was created with ownerId 62,
        // else 0.
        AddObject(0.665f, objectKind, e.worldX[i], e.worldY[i], 0.0f, i, ownerArg == 62 ? 62.0f : 0.0f, 0);
    } else {
        AddObject(0.665f, objectKind, e.worldX[i], e.worldY[i], e.angle[i], i, 0.0f, 0);
    }
}

} // namespace

bool Holds(int32_t kind, bool finalStagePool) {
    // The object kinds in 600–624 are not held, yet SetUp still sends them to SetUpLayered, which
    // answers false.
    return FindRow(kind) != nullptr || (kind >= 650 && kind <= 655) || IsMapKind(kind, finalStagePool);
}

template <class Pool> bool SetUp(Pool& pool, int32_t i, int32_t param) {
    const int32_t k = pool.e.kind[i];
    // Dispatch by range, in the same order as Holds; false means another family must take the
    // kind.
    if (k >= 600 && k <= 624) {
        return SetUpLayered(pool, i);
    }
    if (k >= 650 && k <= 655) {
        return SetUpLong(pool, i, param);
    }
    if (IsMapKind(k, kFinal<Pool>)) {
        return SetUpMap(pool, i, param);
    }
    return false;
}

template <class Pool> bool Step(Pool& pool, int32_t i) {
    const int32_t k = pool.e.kind[i];
    if (k >= 600 && k <= 624) {
        return StepLayered(pool, i);
    }
    if (k >= 650 && k <= 655) {
        return StepLong(pool, i);
    }
    if (IsMapKind(k, kFinal<Pool>)) {
        return StepMap(pool, i);
    }
    return false;
}

template <class Pool> bool SetUpLayered(Pool& pool, int32_t i) {
    auto& e = pool.e;
    const Row* row = FindRow(e.kind[i]);
    if (row == nullptr) {
        return false; // an object kind: no setup of its own in the pool
    }
    // The raw owner field, the owner index and the creation angle are read before any is
    // overwritten: the ruin rewrites ownerId, and layers and smoke keep the creation angle in
    // cycle as their divisor before taking a heading.
    const int32_t ownerArg = e.ownerId[i];
    const int32_t owner = OwnerOf(pool, i);
    const int32_t divisor = static_cast<int32_t>(e.angle[i]);
    StandStill(pool, i);
    e.lockCount[i] = 0;
    e.hitLayer[i] = -1;
    e.hp[i] = e.maxHp[i] = EnemyL::kImmuneHp;
    e.subState[i] = 62;
    e.shadowMode[i] = 1;
    e.hitHalfW[i] = e.hitHalfH[i] = row->half;
    e.cycle[i] = 0;
    // All start in state 45; layer 601 and ruin 603 move to 63 below.
    e.state[i] = 45;
    Look(pool, i, *row);
    switch (row->role) {
    case Role::Body: {
        e.scoreValue[i] = 0;
        if (row->turn == Turn::Zero) {
            e.angle[i] = 0.0f;
        }
        // Block 620 sits 16 higher in every pool; in the final-stage pool it also shrinks to 0.8
        // and takes a random quarter-turn heading, replacing the zero just set.
        if (e.kind[i] == 620) {
            e.worldY[i] -= 16.0f;
        }
        if constexpr (kFinal<Pool>) {
            if (e.kind[i] == 620) {
                e.scaleX[i] = e.scaleY[i] = 0.8f;
                const int32_t q = GameRand() % 4;
                e.angle[i] = static_cast<float>(q) * kQuarter;
            }
        }
        Tint(pool, i);
        AddBodyChildren(pool, i, *FamilyOfBody(e.kind[i]), ownerArg);
        break;
    }
    case Role::Layer:
        if (row->turn == Turn::Zero) {
            e.angle[i] = 0.0f;
        } else if (owner >= 0) {
            e.angle[i] = e.angle[owner];
        }
        if (e.kind[i] == 601) {
            e.state[i] = 63;
        }
        if constexpr (kFinal<Pool>) {
            if (e.kind[i] == 621) {
                e.scaleX[i] = e.scaleY[i] = 0.85f;
            }
        }
        e.cycle[i] = divisor;
        CopyTint(pool, i, owner);
        break;
    case Role::Ruin: {
        // The creating body's heading and tint; the owner field then takes its fixed value.
        if (owner >= 0) {
            e.angle[i] = e.angle[owner];
        }
        CopyTint(pool, i, owner);
        e.scoreValue[i] = 0;
        // Ruin 603 takes state 63 and owner field 0 outside the final-stage pool; every other
        // ruin, and 603 when kFinal<Pool> holds, gets -2.
        if (e.kind[i] == 603) {
            e.state[i] = 63;
            e.ownerId[i] = kFinal<Pool> ? -2 : 0;
        } else {
            e.ownerId[i] = -2;
        }
        // Each ruin spawns its smoke at once, owned by it, with 64 as the smoke's divisor.
        AddChild(pool, SmokeOfRuin(e.kind[i])->kind, e.worldX[i], e.worldY[i], 64.0f, i, 9999);
        break;
    }
    case Role::Smoke: {
        // Smoke puffs for 2000–2999 frames. The draws run in a fixed order (lifetime, the extra
        // one for 609, heading), which keeps the shared random sequence the same.
        const int32_t t = GameRand() % 1000;
        e.lifeTimer[i] = t + 2000;
        if (e.kind[i] == 609) {
            (void)GameRand(); // drawn and not used
        }
        const int32_t r = GameRand() % 1000;
        // Example with r = 500: fixed smoke points at 3.1415, tilted smoke exactly along its base
        // heading.
        if (row->turn == Turn::SmokeFixed) {
            e.angle[i] = 2.8915f + static_cast<float>(r) / 2000.0f;
        } else {
            // Without a valid owner the tilt starts from the smoke's own creation angle, the
            // divisor value.
            const float base = owner >= 0 ? e.angle[owner] : e.angle[i];
            e.angle[i] = base - 0.25f + static_cast<float>(r) / 2000.0f;
        }
        e.cycle[i] = divisor;
        CopyTint(pool, i, owner);
        break;
    }
    }
    return true;
}

namespace {

template <class Pool> void StepBody(Pool& pool, int32_t i) {
    auto& e = pool.e;
    if constexpr (kFinal<Pool>) {
        if (e.kind[i] == 620) {
            return; // the final stage's block is never ruined by the pool
        }
    }
    // Acts once: state 63 with hitLayer -1 turns the body into its fallen form, and setting
    // hitLayer to 75 keeps the test from passing again.
    if (e.state[i] != 63 || e.hitLayer[i] != -1) {
        return;
    }
    const Family& f = *FamilyOfBody(e.kind[i]);
    if (f.ruinedLook) {
        e.textureSlot[i] = 22;
        SetRect(pool, i, f.ruined);
    }
    e.hitLayer[i] = 75;
    // The ruin takes the body as owner and copies its heading in its own setup, so the 0 passed
    // here stays only if that owner index is invalid.
    AddChild(pool, f.ruin, e.worldX[i], e.worldY[i], 0.0f, i, 9999);
}

template <class Pool> void StepLayer(Pool& pool, int32_t i) {
    auto& e = pool.e;
    const int32_t o = OwnerOf(pool, i);
    // Height follows the owner with a 388 margin for the large family's layer 616, 192 otherwise.
    FollowHeight(pool, i, o, e.kind[i] == 616 ? 388.0f : 192.0f);
    if constexpr (kFinal<Pool>) {
        if (e.kind[i] == 621) {
            return; // no death rule: the final stage's block stands
        }
    }
    // When the owner reaches state 63 the layer removes both the owner and itself.
    if (o >= 0 && e.state[o] == 63) {
        Remove(pool, o);
        Remove(pool, i);
    }
}

template <class Pool> void StepSmoke(Pool& pool, int32_t i) {
    auto& e = pool.e;
    const Smoke& s = *SmokeOfKind(e.kind[i]);
    // The margin matches the smoke row's: 388 for 619, 192 for the rest.
    const float margin = e.kind[i] == 619 ? 388.0f : 192.0f;
    FollowHeight(pool, i, OwnerOf(pool, i), margin);
    // A spent timer stops the puffs while the height still follows. The timer counts down off
    // screen too, since the decrement comes before the screen test.
    if (e.lifeTimer[i] <= 0) {
        return;
    }
    e.lifeTimer[i] -= 1;
    if (pool.IsOnScreen(EntryIndex(i), 64.0f) != 1) {
        return;
    }
    // The coin is drawn before the chance test, so every on-screen frame with time left uses two
    // draws whatever the outcome.
    const int32_t coin = GameRand() % 2;
    const int32_t r = GameRand() % s.chance;
    if (r != 5) {
        return;
    }
    Efect2* fx = static_cast<Efect2*>(FindTaskByGroup(TaskGroup::Efect2, 0));
    // All four values are drawn even when no Efect2 task exists, so the random sequence does not
    // depend on it.
    const int32_t v = GameRand() % 100;
    const int32_t dy = GameRand() % s.dyRange - s.dyRange / 2;
    const int32_t dx = GameRand() % s.dxRange - s.dxRange / 2;
    const int32_t t = GameRand() % 2;
    // Coin 0 gives Efect2 type 5 or 6 at the smoke's scale plus 0.5 to 1.49; coin 1 gives type 13
    // or 14 at 0.25 to 0.745.
    const float scale = coin == 0 ? e.scaleX[i] + 0.5f + static_cast<float>(v) / 100.0f
                                  : 0.25f + static_cast<float>(v) / 200.0f;
    const int32_t type = coin == 0 ? 5 + t : 13 + t;
    if (fx != nullptr) {
        fx->AddEntry(type, e.worldX[i] + static_cast<float>(dx), e.worldY[i] + static_cast<float>(dy), scale,
                     scale, e.angle[i], 1.0f, 0);
    }
}

} // namespace

template <class Pool> bool StepLayered(Pool& pool, int32_t i) {
    // Kinds without a row answer false; a ruin has no step.
    const Row* row = FindRow(pool.e.kind[i]);
    if (row == nullptr) {
        return false;
    }
    switch (row->role) {
    case Role::Body:
        StepBody(pool, i);
        break;
    case Role::Layer:
        StepLayer(pool, i);
        break;
    case Role::Smoke:
        StepSmoke(pool, i);
        break;
    case Role::Ruin:
        break; // a ruin stays as it is
    }
    return true;
}

// Explicit instantiations for the two pools, so other files can call these templates defined here.
template bool SetUp<EnemyL>(EnemyL&, int32_t, int32_t);
template bool SetUp<EnemyZ>(EnemyZ&, int32_t, int32_t);
template bool Step<EnemyL>(EnemyL&, int32_t);
template bool Step<EnemyZ>(EnemyZ&, int32_t);
template bool SetUpLayered<EnemyL>(EnemyL&, int32_t);
template bool SetUpLayered<EnemyZ>(EnemyZ&, int32_t);
template bool StepLayered<EnemyL>(EnemyL&, int32_t);
template bool StepLayered<EnemyZ>(EnemyZ&, int32_t);

} // namespace StructureKinds
