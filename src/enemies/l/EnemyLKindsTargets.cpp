// The mission targets of the 400 range: the hovering gun pod (400), the rotating platform (409), the
// rotor ship (410) with its rotors (411, 412), the twin ships (415, 416), and the ground bases: the
// hangar (401) with its turret (403), the fortress (405) with its missile turret (407), the barge
// (408), the hulk a wrecked fortress becomes (406) and the bunker (418). The rules they share (sway,
// sinking, smoke, sparks, breaking turrets) sit in Targets:: for the final stage's obstacles too.
// `cycle` is the sway phase (or a launch counter), children ride their parent by its index.
#include <cmath>
#include <new>

#include "enemies/pool/EnemyAim.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "enemies/l/EnemyLKinds.h"
#include "enemies/pool/EnemyPartners.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "effects/Efect1.h"
#include "effects/Efect2.h"
#include "effects/Efect3.h"
#include "effects/Efect4.h"
#include "effects/Explosion.h"

namespace EnemyLKinds {

namespace Targets {

// Here ownerId holds a slot index, as AddChild passes it. A value out of range, or a slot whose
// kind is kFree, gives -1.
int32_t ParentOf(const EnemyL& pool, int32_t i) {
    const int32_t p = pool.e.ownerId[i];
    if (p < 0 || p >= EnemyL::kEntries || pool.e.kind[p] == kFree) {
        return -1;
    }
    return p;
}

void Sway(Table& e, int32_t i, float a, float b) {
    const int32_t t = e.cycle[i];
    const float sx = std::sin(static_cast<float>(t) * kDeg) * a;
    if (e.subState[i] == 50) {
        e.worldX[i] -= sx;
    } else {
        e.worldX[i] += sx;
    }
    e.worldY[i] += std::sin(static_cast<float>(t + 90) * kDeg) * b;
    e.cycle[i] += 1;
    if (e.cycle[i] > 360) {
        e.cycle[i] = 0;
        e.subState[i] = e.subState[i] == 50 ? 51 : 50;
    }
}

namespace {

// (rand() & mask) - shift, or 0 for a target that keeps its explosions on itself.
float Spread(int32_t mask, int32_t shift) {
    // Mask 63 with shift 32 gives -32 to 31; mask 15 with shift 16 gives -16 to -1.
    if (mask == 0) {
        return 0.0f;
    }
    const int32_t r = GameRand();
    return static_cast<float>((r & mask) - shift);
}

struct Piece {
    float dx, dy, scale, turn;
};
// Where the big burst scatters its debris, around the target.
constexpr Piece kBurstPieces[8] = {{64, 0, 1.5f, 0.0f},   {-64, 0, 0.75f, 0.5f}, {32, 0, 1.5f, -0.5f},
                                   {-32, 0, 0.75f, 0.0f}, {32, 32, 1.5f, 0.0f},  {-32, -32, 0.75f, 0.2f},
                                   {-64, 64, 1.0f, 0.0f}, {-64, -64, 1.5f, 0.0f}};

// Ends a sinking target. It adds a type-0 explosion at burstScale moving with the target's
// velocity, an Efect1 flash, and for ships eight debris pieces. It then plays sound 9 and marks
// the slot dead.
void Burst(EnemyL& pool, int32_t i, const Sinking& how) {
    auto& e = pool.e;
    const float x = e.worldX[i];
    const float y = e.worldY[i];
    CreateTask<Explosion>(pool.priority + 0.001f, 0, x, y, how.burstScale, how.burstScale, e.velX[i],
                          e.velY[i]);
    if (auto* fx = static_cast<Efect1*>(FindTaskByGroup(TaskGroup::Efect1, 0))) {
        fx->AddEntry(1, x, y, 0.5f, 0.0f, 1.0f, -1, 0);
    }
    if (how.bigBurst) {
        if (auto* debris = static_cast<Efect3*>(FindTaskByGroup(TaskGroup::Efect3, 0))) {
            // The pieces turn from the pool task's own angle, not the target's.
            const float a = pool.angle;
            for (const Piece& p : kBurstPieces) {
                debris->AddEntry(2, x + p.dx, y + p.dy, p.scale, a + p.turn);
            }
        }
    }
    PlaySe(9);
    pool.MarkEntryDead(EntryIndex(i));
}

} // namespace

// Called every frame while a target is broken. It shrinks both scales by step and ends the target
// through Burst once scaleX drops below endScale. Example: the pod goes from 1.5 to 0.5 at 0.002 a
// frame, 500 frames; a ship goes from 1.0 to 0.75 at 0.0015, about 167.
void Sink(EnemyL& pool, int32_t i, const Sinking& how) {
    auto& e = pool.e;
    const float priority = pool.priority + 0.001f;
    e.scaleX[i] -= how.step;
    e.scaleY[i] -= how.step;
    // The roll is drawn every frame; about one frame in ten adds a small type-0 explosion. Its
    // offsets are drawn, y first, only when the arena returned a block.
    const int32_t fire = GameRand();
    if (fire % 10 == 7) {
        if (void* block = AllocTask(static_cast<uint32_t>(sizeof(Explosion)), priority)) {
            const float oy = Spread(how.spreadMask, how.spreadShift);
            const float ox = Spread(how.spreadMask, how.spreadShift);
            new (block) Explosion(0, e.worldX[i] + ox, e.worldY[i] + oy, how.smallScale, how.smallScale,
                                  e.velX[i], e.velY[i]);
        }
    }
    const int32_t spark = GameRand();
    if (spark % 10 == 2) {
        const int32_t r = GameRand();
        // An independent one in ten adds a type-3 explosion of scale 0.5 to 0.79, moving at -4 to
        // 3.9 on each axis.
        const float s = static_cast<float>(r % 30) / 100.0f + 0.5f;
        if (void* block = AllocTask(static_cast<uint32_t>(sizeof(Explosion)), priority)) {
            const int32_t a = GameRand() % 80;
            const int32_t b = GameRand() % 80;
            const float oy = Spread(how.spreadMask, how.spreadShift);
            const float ox = Spread(how.spreadMask, how.spreadShift);
            new (block) Explosion(3, e.worldX[i] + ox, e.worldY[i] + oy, s, s,
                                  static_cast<float>(b) / 10.0f - 4.0f, static_cast<float>(a) / 10.0f - 4.0f);
        }
    }
    // Only scaleX is tested; both scales shrink together.
    if (e.scaleX[i] < how.endScale) {
        Burst(pool, i, how);
    }
}

// Adds a puff on about one frame in `chance` (roll % chance == hit), and only while the entry is
// on screen within a 64 px margin. The puff lands within 32 px of the entry and its scale is the
// entry's scaleX plus 1.5 to 2.4.
void SmokePuff(EnemyL& pool, int32_t i, int32_t chance, int32_t hit) {
    if (pool.IsOnScreen(EntryIndex(i), 64.0f) != 1) {
        return;
    }
    const int32_t roll = GameRand();
    auto* smoke = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0));
    if (roll % chance != hit || smoke == nullptr) {
        return;
    }
    auto& e = pool.e;
    const int32_t k = GameRand() % 10;
    const int32_t y = GameRand() & 63;
    const int32_t x = GameRand() & 63;
    smoke->AddEntry(11, e.worldX[i] - 32.0f + static_cast<float>(x),
                    e.worldY[i] - 32.0f + static_cast<float>(y),
                    e.scaleX[i] + 1.5f + static_cast<float>(k) / 10.0f, e.angle[i], 0);
}

// Works like SmokePuff but with no on-screen test: a type 5 or 6 spark within 8 px, on about one
// frame in `chance`.
void Spark(EnemyL& pool, int32_t i, int32_t chance, int32_t hit) {
    const int32_t roll = GameRand();
    auto* sparks = static_cast<Efect2*>(FindTaskByGroup(TaskGroup::Efect2, 0));
    if (roll % chance != hit || sparks == nullptr) {
        return;
    }
    auto& e = pool.e;
    const int32_t y = GameRand() & 15;
    const int32_t x = GameRand() & 15;
    const int32_t type = 5 + (GameRand() & 1);
    sparks->AddEntry(type, e.worldX[i] - 8.0f + static_cast<float>(x),
                     e.worldY[i] - 8.0f + static_cast<float>(y), 1.0f, 1.0f, e.angle[i], 1.0f, 0);
}

// Sets subState -1, which the turrets treat as broken. It records the base's angle (its own when
// base is -1) and its own angle for KeepRelativeAngle. The type-2 explosion draws its velocity
// only when a block was allocated.
void BreakTurret(EnemyL& pool, int32_t i, int32_t base, float scale) {
    auto& e = pool.e;
    e.subState[i] = -1;
    e.aimOffsetX[i] = base >= 0 ? e.angle[base] : e.angle[i];
    e.aimOffsetY[i] = e.angle[i];
    if (void* block = AllocTask(static_cast<uint32_t>(sizeof(Explosion)), pool.priority + 0.001f)) {
        const int32_t a = GameRand() % 80;
        const int32_t b = GameRand() % 80;
        new (block) Explosion(2, e.worldX[i], e.worldY[i], scale, scale, static_cast<float>(b) / 10.0f - 4.0f,
                              static_cast<float>(a) / 10.0f - 4.0f);
    }
}

// Holds the offset recorded by BreakTurret. Example: broken with the base at 0.5 and the turret at
// 2.0, a base at 0.8 puts the turret at 2.3. With no base, the angle stays where it was.
void KeepRelativeAngle(Table& e, int32_t i, int32_t base) {
    if (base >= 0) {
        e.angle[i] = e.aimOffsetY[i] - (e.aimOffsetX[i] - e.angle[base]);
    }
}

} // namespace Targets

namespace {

using namespace Targets;

constexpr int32_t kPod = 400, kHangar = 401, kHangarTurret = 403, kFortress = 405, kHulk = 406,
                  kMissileTurret = 407, kBarge = 408, kPlatform = 409, kRotorShip = 410, kRotorA = 411,
                  kRotorB = 412, kTwinLead = 415, kTwinWing = 416, kBunker = 418;
// Hangar spawns kind 205 only while the pool holds fewer than 40 of them.
constexpr int32_t kCrawler = 205, kCrawlerCap = 40;
constexpr int32_t kIdleRequest = 8; // a fire request the common step leaves alone
// A draw % 4 times this gives one of four headings: 0, 1.57, 3.14 or 4.71.
constexpr float kQuarter = 1.57075f;

// Mask 0 keeps the pod's explosions on its centre.
constexpr Sinking kPodSinking{.step = 0.002f,
                              .endScale = 0.5f,
                              .smallScale = 0.5f,
                              .burstScale = 1.0f,
                              .spreadMask = 0,
                              .spreadShift = 0,
                              .bigBurst = false};
constexpr Sinking kPlatformSinking{.step = 0.002f,
                                   .endScale = 0.5f,
                                   .smallScale = 0.5f,
                                   .burstScale = 1.0f,
                                   .spreadMask = 63,
                                   .spreadShift = 32,
                                   .bigBurst = false};
// Only the ships scatter debris when they end.
constexpr Sinking kShipSinking{.step = 0.0015f,
                               .endScale = 0.75f,
                               .smallScale = 0.75f,
                               .burstScale = 1.5f,
                               .spreadMask = 15,
                               .spreadShift = 16,
                               .bigBurst = true};

// One row of set-up values. The pod's row leaves its fire timer to its own set-up, which draws it
// after the drift.
struct Row {
    int32_t lockCount, hitLayer;
    float half, hp, maxHp, scaleX, scaleY;
    float left, top, right, bottom;
    int32_t shadowMode, firePattern;
    int32_t fireSpread, fireBase; // fireTimer = a draw % spread + base; spread 0: the base alone
    int32_t itemValue, scoreValue;
};

// Spread 0 and base 0 leave the timer at 0 for SetUpPod to overwrite.
constexpr Row kPodRow{.lockCount = 13,
                      .hitLayer = 76,
                      .half = 30,
                      .hp = 256,
                      .maxHp = 256,
                      .scaleX = 1.5f,
                      .scaleY = 1.5f,
                      .left = 0,
                      .top = 0,
                      .right = 64,
                      .bottom = 64,
                      .shadowMode = 2,
                      .firePattern = 15,
                      .fireSpread = 0,
                      .fireBase = 0,
                      .itemValue = 800,
                      .scoreValue = 3000};
constexpr Row kPlatformRow{.lockCount = 12,
                           .hitLayer = 76,
                           .half = 40,
                           .hp = 256,
                           .maxHp = 256,
                           .scaleX = 0.9f,
                           .scaleY = 0.9f,
                           .left = 384,
                           .top = 0,
                           .right = 512,
                           .bottom = 128,
                           .shadowMode = 99,
                           .firePattern = 15,
                           .fireSpread = 100,
                           .fireBase = 100,
                           .itemValue = 1000,
                           .scoreValue = 1000};
constexpr Row kRotorShipRow{.lockCount = 21,
                            .hitLayer = 76,
                            .half = 48,
                            .hp = 512,
                            .maxHp = 256,
                            .scaleX = 1.0f,
                            .scaleY = 1.0f,
                            .left = 0,
                            .top = 256,
                            .right = 128,
                            .bottom = 384,
                            .shadowMode = 0,
                            .firePattern = 15,
                            .fireSpread = 100,
                            .fireBase = 100,
                            .itemValue = 5000,
                            .scoreValue = 7000};
// Rotors get a fixed timer of 100 with no draw.
constexpr Row kRotorARow{.lockCount = 0,
                         .hitLayer = 77,
                         .half = 0,
                         .hp = 512,
                         .maxHp = 256,
                         .scaleX = 1.0f,
                         .scaleY = 1.0f,
                         .left = 0,
                         .top = 384,
                         .right = 128,
                         .bottom = 512,
                         .shadowMode = 0,
                         .firePattern = 15,
                         .fireSpread = 0,
                         .fireBase = 100,
                         .itemValue = 1000,
                         .scoreValue = 1000};
constexpr Row kRotorBRow{.lockCount = 0,
                         .hitLayer = 77,
                         .half = 0,
                         .hp = 512,
                         .maxHp = 256,
                         .scaleX = 1.0f,
                         .scaleY = 1.0f,
                         .left = 0,
                         .top = 0,
                         .right = 128,
                         .bottom = 128,
                         .shadowMode = 0,
                         .firePattern = 15,
                         .fireSpread = 0,
                         .fireBase = 100,
                         .itemValue = 1000,
                         .scoreValue = 1000};
constexpr Row kTwinRow{.lockCount = 21,
                       .hitLayer = 76,
                       .half = 48,
                       .hp = 512,
                       .maxHp = 256,
                       .scaleX = 1.0f,
                       .scaleY = 1.0f,
                       .left = 0,
                       .top = 0,
                       .right = 128,
                       .bottom = 128,
                       .shadowMode = 0,
                       .firePattern = 15,
                       .fireSpread = 100,
                       .fireBase = 100,
                       .itemValue = 5000,
                       .scoreValue = 5000};
constexpr Row kHangarRow{.lockCount = 13,
                         .hitLayer = 76,
                         .half = 40,
                         .hp = 256,
                         .maxHp = 256,
                         .scaleX = 1.0f,
                         .scaleY = 1.0f,
                         .left = 0,
                         .top = 128,
                         .right = 128,
                         .bottom = 256,
                         .shadowMode = 1,
                         .firePattern = 15,
                         .fireSpread = 100,
                         .fireBase = 100,
                         .itemValue = 2500,
                         .scoreValue = 2500};
// The hangar turret starts with a timer of 0 to 49.
constexpr Row kHangarTurretRow{.lockCount = 0,
                               .hitLayer = 75,
                               .half = 0,
                               .hp = 256,
                               .maxHp = 256,
                               .scaleX = 1.0f,
                               .scaleY = 1.0f,
                               .left = 0,
                               .top = 384,
                               .right = 64,
                               .bottom = 512,
                               .shadowMode = 1,
                               .firePattern = 17,
                               .fireSpread = 50,
                               .fireBase = 0,
                               .itemValue = 1000,
                               .scoreValue = 1000};
constexpr Row kFortressRow{.lockCount = 9,
                           .hitLayer = 76,
                           .half = 40,
                           .hp = 256,
                           .maxHp = 256,
                           .scaleX = 1.25f,
                           .scaleY = 1.25f,
                           .left = 0,
                           .top = 0,
                           .right = 128,
                           .bottom = 128,
                           .shadowMode = 1,
                           .firePattern = 15,
                           .fireSpread = 100,
                           .fireBase = 100,
                           .itemValue = 5000,
                           .scoreValue = 4000};
constexpr Row kMissileTurretRow{.lockCount = 0,
                                .hitLayer = 75,
                                .half = 0,
                                .hp = 256,
                                .maxHp = 256,
                                .scaleX = 1.25f,
                                .scaleY = 1.25f,
                                .left = 0,
                                .top = 448,
                                .right = 64,
                                .bottom = 512,
                                .shadowMode = 0,
                                .firePattern = 20,
                                .fireSpread = 100,
                                .fireBase = 100,
                                .itemValue = 2000,
                                .scoreValue = 1000};
constexpr Row kBargeRow{.lockCount = 9,
                        .hitLayer = 76,
                        .half = 40,
                        .hp = 256,
                        .maxHp = 256,
                        .scaleX = 1.0f,
                        .scaleY = 1.0f,
                        .left = 0,
                        .top = 0,
                        .right = 128,
                        .bottom = 352,
                        .shadowMode = 1,
                        .firePattern = 15,
                        .fireSpread = 100,
                        .fireBase = 100,
                        .itemValue = 1000,
                        .scoreValue = 1000};
constexpr Row kBunkerRow{.lockCount = 9,
                         .hitLayer = 76,
                         .half = 40,
                         .hp = 256,
                         .maxHp = 256,
                         .scaleX = 1.1f,
                         .scaleY = 1.25f,
                         .left = 0,
                         .top = 0,
                         .right = 128,
                         .bottom = 224,
                         .shadowMode = 1,
                         .firePattern = 15,
                         .fireSpread = 100,
                         .fireBase = 100,
                         .itemValue = 4000,
                         .scoreValue = 4000};

// The values every target starts from, then its row (drawing the fire timer when the row has a
// spread).
void Apply(Table& e, int32_t i, const Row& r) {
    e.textureSlot[i] = 8;
    e.deathMode[i] = 40;
    e.state[i] = 2;
    e.frame[i] = 0;
    e.fireRequest[i] = kIdleRequest;
    e.speed[i] = e.cruiseSpeed[i] = forwardSpeed;
    // A new target starts at rest: the explosions of its end fly with this velocity.
    e.velX[i] = e.velY[i] = 0.0f;
    e.lifeTimer[i] = 0;
    e.alpha[i] = 255;
    e.lockCount[i] = r.lockCount;
    e.hitLayer[i] = r.hitLayer;
    e.hitHalfW[i] = e.hitHalfH[i] = r.half;
    e.hp[i] = r.hp;
    e.maxHp[i] = r.maxHp;
    // targetScale follows scaleX only.
    e.scaleX[i] = e.targetScale[i] = r.scaleX;
    e.scaleY[i] = r.scaleY;
    e.srcLeft[i] = r.left;
    e.srcTop[i] = r.top;
    e.srcRight[i] = r.right;
    e.srcBottom[i] = r.bottom;
    e.shadowMode[i] = r.shadowMode;
    e.firePattern[i] = r.firePattern;
    e.fireTimer[i] = r.fireBase;
    // Rows with no spread draw no random number, which keeps every later draw in the same order.
    // Spread 100 with base 100 gives 100 to 199.
    if (r.fireSpread > 0) {
        const int32_t f = GameRand();
        e.fireTimer[i] = f % r.fireSpread + r.fireBase;
    }
    e.itemValue[i] = r.itemValue;
    e.scoreValue[i] = r.scoreValue;
}

// The sway phase, its direction and a heading: phase, then direction, then heading.
void Drift(Table& e, int32_t i) {
    const int32_t t = GameRand();
    e.cycle[i] = t % 360;
    const int32_t d = GameRand();
    // An odd draw gives 50, which subtracts the x sway; an even draw gives 51.
    e.subState[i] = d % 2 == 1 ? 50 : 51;
    const int32_t a = GameRand();
    e.angle[i] = static_cast<float>(a % 6283) / 1000.0f;
}

// The child starts on the parent's spot with the parent's slot index as owner, which ParentOf
// reads back.
void AddChild(EnemyL& pool, int32_t i, int32_t kind, float childAngle) {
    const int32_t s = TakeSerial();
    pool.AddEntry(kind, pool.e.worldX[i], pool.e.worldY[i], childAngle, s, i, 9999);
}

// Redraws the pod's spot while it overlaps another entry or lies within 512 px of the ship; after
// kSpotTries redraws the last spot is kept.
void PlacePod(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    const EntryIndex me(i);
    for (int32_t n = 0;; ++n) {
        // The spot needs IsPlaceFree not to report -1 at radius 300, and must be at least 512 px
        // from the camera.
        const bool ok = pool.IsPlaceFree(me, e.worldX[i], e.worldY[i], 0.0f, 300.0f) != -1 &&
                        !(pool.DistanceToCamera(me) < 512.0f);
        // When DrawSpot fails, the spot is left as it stands.
        if (ok || n >= kSpotTries || !DrawSpot(e.worldX[i], e.worldY[i], 0.0f)) {
            return;
        }
    }
}

void SetUpPod(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    PlacePod(pool, i);
    Apply(e, i, kPodRow);
    // The pod draws its drift before its fire timer.
    Drift(e, i);
    const int32_t f = GameRand();
    // The timer starts at 100 to 199, mostly inside PodFireCycle's closed phase.
    e.fireTimer[i] = f % 100 + 100;
}

void SetUpPlatform(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    Apply(e, i, kPlatformRow);
    const int32_t r = GameRand();
    // A scale of 0.9 to 0.999 goes to both axes and targetScale, and is passed on to the four
    // parts.
    const float s = static_cast<float>(r % 100) / 1000.0f + 0.9f;
    e.scaleX[i] = e.scaleY[i] = e.targetScale[i] = s;
    const int32_t q = GameRand();
    e.angle[i] = static_cast<float>(q % 4) * kQuarter;
    const int32_t t = GameRand();
    e.cycle[i] = t % 1000;
    // Once the platform is broken, Platform eases this back toward 0.
    e.targetAngle[i] = 0.025f;
    // Its four large parts; a part the arena has no room for takes no serial.
    for (int32_t part : {200, 202, 204, 206}) {
        if (EnemyPartners::Get().AddEnemyM(0.5f, part, e.worldX[i], e.worldY[i], e.angle[i], objectSerial, i,
                                    e.scaleX[i], 0)) {
            // objectSerial advances only for a part that was added.
            objectSerial += 1;
        }
    }
}

void SetUpShip(EnemyL& pool, int32_t i, const Row& row) {
    auto& e = pool.e;
    Apply(e, i, row);
    Drift(e, i);
    const int32_t k = e.kind[i];
    if (k == kRotorShip) {
        // The small partner is added only when an EnemyH task exists, and only then is a serial
        // taken.
        if (TaskEx* small = FindTaskByGroup(TaskGroup::EnemyH, 0)) {
            const int32_t s = TakeSerial();
            EnemyPartners::Get().AddEnemyH(small, 21, e.worldX[i], e.worldY[i], 0.0f, s, i);
        }
        AddChild(pool, i, kRotorA, e.angle[i]);
        AddChild(pool, i, kRotorB, e.angle[i]);
    } else if (k == kTwinLead) {
        AddChild(pool, i, kTwinWing, e.angle[i]);
    }
}

void SetUpRotor(EnemyL& pool, int32_t i, const Row& row) {
    auto& e = pool.e;
    Apply(e, i, row);
    const int32_t a = GameRand();
    // A random heading from 0 to 6.282.
    e.angle[i] = static_cast<float>(a % 6283) / 1000.0f;
}

void SetUpBase(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    switch (e.kind[i]) {
    case kHangar: {
        Apply(e, i, kHangarRow);
        // Crawlers spawn at this stored spot.
        e.aimOffsetX[i] = e.worldX[i];
        e.aimOffsetY[i] = e.worldY[i];
        e.angle[i] = 0.0f;
        const int32_t t = GameRand();
        // The first crawler comes 2 to 1001 frames after set-up.
        e.cycle[i] = t % 1000;
        AddChild(pool, i, kHangarTurret, 0.0f);
        break;
    }
    case kHangarTurret:
        Apply(e, i, kHangarTurretRow);
        // subState 2 marks the turret intact; BreakTurret changes it to -1.
        e.angle[i] = 1.57075f;
        e.subState[i] = 2;
        e.killReport[i] = -1;
        break;
    case kFortress: {
        Apply(e, i, kFortressRow);
        const int32_t q = GameRand();
        e.angle[i] = static_cast<float>(q % 4) * kQuarter;
        const int32_t t = GameRand();
        e.cycle[i] = t % 1000;
        AddChild(pool, i, kMissileTurret, e.angle[i]);
        break;
    }
    case kMissileTurret:
        Apply(e, i, kMissileTurretRow);
        e.angle[i] = 1.57075f; // whatever the base passed
        e.subState[i] = 2;
        e.killReport[i] = -1;
        break;
    case kBarge: {
        Apply(e, i, kBargeRow);
        const int32_t r = GameRand();
        // Scale from 0.25 to 1.23.
        const float s = static_cast<float>(r % 50) / 50.0f + 0.25f;
        e.scaleX[i] = e.scaleY[i] = e.targetScale[i] = s;
        const int32_t q = GameRand();
        e.angle[i] = static_cast<float>(q % 4) * kQuarter;
        break;
    }
    // Any kind not matched above gets the bunker's row.
    default: // kBunker
        Apply(e, i, kBunkerRow);
        e.drawLayer[i] = 2;
        break;
    }
}

// --- per frame ---

// animTick past `hold` steps the frame through 0..last; true on the frame it stepped.
bool Animate(Table& e, int32_t i, int32_t hold, int32_t last) {
    e.animTick[i] += 1;
    // With hold 10 the frame steps once every 11 calls. Callers may also test animTick == 0 to
    // catch the frame it stepped.
    if (e.animTick[i] <= hold) {
        return false;
    }
    e.animTick[i] = 0;
    e.frame[i] += 1;
    if (e.frame[i] > last) {
        e.frame[i] = 0;
    }
    return true;
}

void Columns(Table& e, int32_t i, float width) {
    // Example: frame 2 at width 128 shows 256 to 384.
    e.srcLeft[i] = static_cast<float>(e.frame[i]) * width;
    e.srcRight[i] = e.srcLeft[i] + width;
}

bool Broken(const Table& e, int32_t i) {
    return e.state[i] == kBroken;
}

// The pod opens and fires only while its sprite lies inside the play field.
void PodFireCycle(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    const bool inside = fieldLeft < e.spriteX[i] && e.spriteX[i] < fieldRight && fieldTop < e.spriteY[i] &&
                        e.spriteY[i] < fieldBottom;
    // Closed phase: the timer counts down only on frames the sprite is inside. At 100 the pod
    // opens with sound 42 and the second sprite row.
    if (e.fireTimer[i] >= 101) {
        if (inside) {
            e.fireTimer[i] -= 1;
            if (e.fireTimer[i] == 100) {
                PlaySe(42);
                e.srcTop[i] = 128.0f;
                e.srcBottom[i] = 192.0f;
            }
        }
        return;
    }
    // Open phase: the timer counts down every frame, and the pod makes four requests, at 60, 50,
    // 40 and 30, while inside. Below 0 it closes with a new delay of 0 to 199 plus 250, 200 or 150
    // by difficulty.
    e.fireTimer[i] -= 1;
    const int32_t t = e.fireTimer[i];
    if ((t == 60 || t == 50 || t == 40 || t == 30) && inside) {
        e.fireRequest[i] = 1;
    }
    if (t < 0) {
        const int32_t r = GameRand();
        e.fireTimer[i] = r % 200 + ByDifficulty(250, 200, 150);
        e.srcTop[i] = 0.0f;
        e.srcBottom[i] = 64.0f;
    }
}

void Pod(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    const bool broken = Broken(e, i);
    // Sink may end the entry through Burst, yet the rest of this step still runs.
    if (broken) {
        Sink(pool, i, kPodSinking);
    }
    Sway(e, i, 1.5f, 0.5f);
    e.angle[i] += 0.01f;
    Animate(e, i, 10, 3);
    // animTick is 0 only on the frame Animate stepped, so the column follows the frame. A broken
    // pod shows the 64 to 128 row.
    if (e.animTick[i] == 0) {
        Columns(e, i, 64.0f);
        if (broken) {
            e.srcTop[i] = 64.0f;
            e.srcBottom[i] = 128.0f;
        }
    }
    // The pod fires only while neither broken nor wrecked.
    if (!broken && e.state[i] != kWreck) {
        PodFireCycle(pool, i);
    }
}

void Platform(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    if (Broken(e, i)) {
        Sink(pool, i, kPlatformSinking);
        // Moves 0.0002 a frame toward 0 and stops inside ±0.001; from 0.025 this takes about 120
        // frames.
        if (e.targetAngle[i] > 0.001f) {
            e.targetAngle[i] -= 0.0002f;
        } else if (e.targetAngle[i] < -0.001f) {
            e.targetAngle[i] += 0.0002f;
        }
    }
    e.angle[i] += 0.01f;
    if (Animate(e, i, 10, 3)) {
        // The platform's frames stack down one column: frame 2 shows rows 256 to 384, within the
        // row's x range of 384 to 512.
        e.srcTop[i] = static_cast<float>(e.frame[i]) * 128.0f;
        e.srcBottom[i] = e.srcTop[i] + 128.0f;
    }
}

// The rotor ship and the twin ships.
void Ship(EnemyL& pool, int32_t i) {
    // Sways less than the pod (0.5 and 0.1), spins 0.01 a frame and steps a frame every 7 calls. A
    // broken ship shows the 128 to 256 row.
    auto& e = pool.e;
    const bool broken = Broken(e, i);
    if (broken) {
        Sink(pool, i, kShipSinking);
    }
    Sway(e, i, 0.5f, 0.1f);
    e.angle[i] += 0.01f;
    if (Animate(e, i, 6, 3)) {
        Columns(e, i, 128.0f);
        if (broken) {
            e.srcTop[i] = 128.0f;
            e.srcBottom[i] = 256.0f;
        }
    }
}

void Rotor(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    const int32_t p = ParentOf(pool, i);
    // A rotor without its parent is marked dead but still spins and animates this frame.
    if (p < 0) {
        pool.MarkEntryDead(EntryIndex(i));
    } else {
        e.worldX[i] = e.worldX[p];
        e.worldY[i] = e.worldY[p];
        // The rotor copies its parent's state. A parent state of 3 is set back to 2 by the rotor,
        // and a wrecked or broken parent ends the rotor.
        e.state[i] = e.state[p];
        if (e.state[i] == 3) {
            e.state[p] = 2;
        } else if (e.state[p] == kWreck || e.state[p] == kBroken) {
            pool.MarkEntryDead(EntryIndex(i));
        }
    }
    // Rotor A turns -0.01 a frame and rotor B +0.015, so the two spin against each other.
    e.angle[i] += e.kind[i] == kRotorA ? -0.01f : 0.015f;
    if (Animate(e, i, 2, 3)) {
        Columns(e, i, 128.0f);
        if (e.state[i] == kBroken) {
            e.srcTop[i] = 128.0f;
            e.srcBottom[i] = 256.0f;
        }
    }
}

void Hangar(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    if (e.state[i] == kBroken) {
        e.srcTop[i] = 0.0f;
        e.srcBottom[i] = 128.0f;
        // Broken: the first row and a puff about one frame in ten.
        SmokePuff(pool, i, 10, 5);
    } else if (e.state[i] == kWreck) {
        // Wrecked: a puff about one frame in eight.
        SmokePuff(pool, i, 8, 5);
    } else {
        e.cycle[i] += 1;
        // Every 1001 frames a crawler is added while under the cap. Cycle resets either way, so a
        // full pool waits out another whole period.
        if (e.cycle[i] > 1000) {
            if (pool.CountKind(kCrawler) < kCrawlerCap) {
                const int32_t s = TakeSerial();
                pool.AddEntry(kCrawler, e.aimOffsetX[i], e.aimOffsetY[i], 0.0f, s, 0, 9999);
            }
            e.cycle[i] = 0;
        }
        // The hangar touches the player only while intact.
        pool.TouchPlayer(EntryIndex(i));
    }
    if (Animate(e, i, 12, 3)) {
        Columns(e, i, 128.0f);
    }
}

// Brings an angle that has just crossed 0 or kTurn back by one turn.
void WrapTurn(float& angle) {
    if (angle > kTurn) {
        angle -= kTurn;
    } else if (angle < 0.0f) {
        angle += kTurn;
    }
}

void HangarTurretAim(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    const float t = EnemyAim::AimAtCamera(e.worldX[i], e.worldY[i]);
    // A fireTimer of 9999 marks the firing animation: eight frames from the 384 to 512 row, one
    // every 6 calls. When it ends, the timer redraws 0 to 49, plus 30 on easy. A shot is requested
    // only beyond 16 px from the camera and when IsOnScreen with margin -32 reports 1.
    if (e.fireTimer[i] == 9999) {
        // The firing animation; the shot leaves as it ends.
        e.animTick[i] += 1;
        if (e.animTick[i] > 5) {
            e.animTick[i] = 0;
            e.frame[i] += 1;
            if (e.frame[i] > 7) {
                e.frame[i] = 0;
                const int32_t r = GameRand();
                e.fireTimer[i] = r % 50 + (difficulty == kEasy ? 30 : 0);
                if (pool.DistanceToCamera(EntryIndex(i)) > 16.0f &&
                    pool.IsOnScreen(EntryIndex(i), -32.0f) == 1) {
                    e.fireRequest[i] = 1;
                }
            }
        }
        if (e.animTick[i] == 0) {
            e.srcTop[i] = 384.0f;
            e.srcBottom[i] = 512.0f;
            Columns(e, i, 64.0f);
        }
    } else {
        // While aimed within 0.01 the timer counts down, and below 0 it switches to 9999 and
        // restarts the animation. Otherwise the turret turns 0.01 toward the camera.
        if (t - 0.01f < e.angle[i] && e.angle[i] < t + 0.01f) {
            e.fireTimer[i] -= 1;
            if (e.fireTimer[i] < 0) {
                e.fireTimer[i] = 9999;
                e.animTick[i] = 0;
                e.frame[i] = 0;
            }
        } else {
            EnemyAim::TurnToward(e.angle[i], t, 0.01f);
        }
        // Idle frames 0 to 6 from the 256 to 384 row, one every 6 calls.
        if (Animate(e, i, 5, 6)) {
            e.srcTop[i] = 256.0f;
            e.srcBottom[i] = 384.0f;
            Columns(e, i, 64.0f);
        }
    }
    WrapTurn(e.angle[i]);
}

void HangarTurret(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    // A turret whose hangar cannot be found stays where it is, active.
    const int32_t b = ParentOf(pool, i);
    if (b >= 0) {
        e.worldX[i] = e.worldX[b];
        e.worldY[i] = e.worldY[b];
        e.state[i] = e.state[b];
        // A wrecked hangar ends the turret.
        if (e.state[b] == kWreck) {
            pool.MarkEntryDead(EntryIndex(i));
        }
        // An intact turret breaks when its hangar breaks and takes the broken sprite.
        if (e.subState[i] == 2 && e.state[b] == kBroken) {
            e.srcLeft[i] = 448.0f;
            e.srcTop[i] = 256.0f;
            e.srcRight[i] = 512.0f;
            e.srcBottom[i] = 384.0f;
            BreakTurret(pool, i, b, 1.75f);
        }
    }
    if (e.subState[i] == 2) {
        HangarTurretAim(pool, i);
    } else {
        KeepRelativeAngle(e, i, b);
        Spark(pool, i, 20, 2);
    }
}

// The fortress and the barge; a wrecked one goes on as the hulk.
void Fortress(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    if (e.state[i] == kBroken) {
        e.srcTop[i] = 128.0f;
        e.srcBottom[i] = 256.0f;
        SmokePuff(pool, i, 8, 5);
    } else if (e.state[i] == kWreck) {
        e.srcTop[i] = 256.0f;
        e.srcBottom[i] = 384.0f;
        SmokePuff(pool, i, 8, 5);
        // The kind switches to kHulk, so Hulk runs from the next step. For a barge this also ends
        // its downward drift in StepTargets.
        e.kind[i] = kHulk;
    }
    if (Animate(e, i, 12, 3)) {
        Columns(e, i, 128.0f);
    }
}

// The hulk keeps the row for its state, smokes about one frame in eight and animates.
void Hulk(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    if (e.state[i] == kBroken || e.state[i] == kWreck) {
        e.srcTop[i] = e.state[i] == kBroken ? 128.0f : 256.0f;
        e.srcBottom[i] = e.srcTop[i] + 128.0f;
        SmokePuff(pool, i, 8, 5);
    }
    if (Animate(e, i, 12, 3)) {
        Columns(e, i, 128.0f);
    }
}

void MissileTurret(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    const int32_t b = ParentOf(pool, i);
    if (b < 0) {
        pool.MarkEntryDead(EntryIndex(i));
    } else {
        e.worldX[i] = e.worldX[b];
        e.worldY[i] = e.worldY[b];
        e.state[i] = e.state[b];
        // As with the rotors, a base state of 3 is set back to 2.
        if (e.state[i] == 3) {
            e.state[b] = 2;
        }
        if (e.state[b] == kWreck) {
            pool.MarkEntryDead(EntryIndex(i));
        }
        // Breaks at three quarters of the base's maxHp: with 256, at 192 or below.
        if (e.subState[i] == 2 && e.hp[b] <= 0.75f * e.maxHp[b]) {
            e.srcTop[i] = 384.0f;
            e.srcBottom[i] = 448.0f;
            PlaySe(9);
            BreakTurret(pool, i, b, 1.5f);
        }
    }
    if (e.subState[i] == 2) {
        const float t = EnemyAim::AimAtCamera(e.worldX[i], e.worldY[i]);
        // The timer runs whether aimed or not, unlike the hangar turret's. Beyond 96 px the turret
        // makes nine requests, at 48, 42, ..., 0, then waits 100 to 149. It turns 0.02 a frame.
        e.fireTimer[i] -= 1;
        const int32_t f = e.fireTimer[i];
        if (f < 50 && f % 6 == 0 && pool.DistanceToCamera(EntryIndex(i)) > 96.0f) {
            e.fireRequest[i] = 1;
        }
        if (f < 0) {
            const int32_t r = GameRand();
            e.fireTimer[i] = r % 50 + 100;
        }
        EnemyAim::TurnToward(e.angle[i], t, 0.02f);
        WrapTurn(e.angle[i]);
    } else {
        KeepRelativeAngle(e, i, b);
        // Broken: sparks about one frame in four.
        Spark(pool, i, 4, 2);
    }
    // Eight frames, one step every 13 calls.
    if (Animate(e, i, 12, 7)) {
        Columns(e, i, 64.0f);
    }
}

} // namespace

void SetUpTargets(EnemyL& pool, int32_t i) {
    // Kinds not listed go to SetUpBase.
    switch (pool.e.kind[i]) {
    case kPod:
        SetUpPod(pool, i);
        break;
    case kPlatform:
        SetUpPlatform(pool, i);
        break;
    case kRotorShip:
        SetUpShip(pool, i, kRotorShipRow);
        break;
    case kTwinLead:
    case kTwinWing:
        SetUpShip(pool, i, kTwinRow);
        break;
    case kRotorA:
        SetUpRotor(pool, i, kRotorARow);
        break;
    case kRotorB:
        SetUpRotor(pool, i, kRotorBRow);
        break;
    default:
        SetUpBase(pool, i);
        break;
    }
}

void StepTargets(EnemyL& pool, int32_t i) {
    switch (pool.e.kind[i]) {
    case kPod:
        Pod(pool, i);
        break;
    case kPlatform:
        Platform(pool, i);
        break;
    case kRotorShip:
    case kTwinLead:
    case kTwinWing:
        Ship(pool, i);
        break;
    case kRotorA:
    case kRotorB:
        Rotor(pool, i);
        break;
    case kHangar:
        Hangar(pool, i);
        break;
    case kHangarTurret:
        HangarTurret(pool, i);
        break;
    case kFortress:
        Fortress(pool, i);
        break;
    case kHulk:
        Hulk(pool, i);
        break;
    case kMissileTurret:
        MissileTurret(pool, i);
        break;
    case kBarge:
        // The barge drifts down 0.2 a frame and shares the fortress's step until it becomes the
        // hulk.
        pool.e.worldY[i] += 0.2f;
        Fortress(pool, i);
        break;
    default: // kBunker: it only animates, broken or not
        if (Animate(pool.e, i, 12, 3)) {
            Columns(pool.e, i, 128.0f);
        }
        break;
    }
}

} // namespace EnemyLKinds
