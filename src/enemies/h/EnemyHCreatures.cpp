/*
 * Sets up and updates the creature kinds of the small-enemy pool: placed carriers, placed
 * interceptors, crawlers and the feeders they turn into, body guns, turrets, floaters and map
 * turrets. SetUp and Step switch on the entry's kind and return false for kinds they do not
 * handle. Each set-up writes a Row of stats through Apply, then draws timers, scales and animation
 * cycles from GameRand. Entries are columns of pool.e indexed by i, and a step reads and writes
 * them in place. When gamePhase is 13, crawlers become feeders, spiral back to a ridden boss core,
 * circle it and are absorbed into it.
 */
#include "enemies/h/EnemyHCreatures.h"

#include <cmath>

#include "enemies/h/EnemyH.h"
#include "enemies/h/EnemyHHooks.h"
#include "enemies/h/EnemyHRiderRules.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/globals.h"

namespace EnemyHCreatures {

namespace {

using namespace EnemyHRules;

// TouchPlayer returns this value on contact, and contact makes a crawler or feeder cling.
constexpr int32_t kHit = 6;
// How often a spot search may draw before it keeps the last spot.
constexpr int32_t kSpotTries = 64;
// subState values for the breathing scale. Crawlers shrink while kShrinking and grow while
// kGrowing; turrets do the opposite.
constexpr int32_t kShrinking = 42, kGrowing = 41;
// subState phases of a feeder's return: spiral in, orbit the core, then sink into it.
constexpr int32_t kGoingBack = 5, kCircling = 8, kFeeding = 7;
// moveMode values. kClinging is set on contact and cleared by the next walking or feeding step.
constexpr int32_t kClinging = 1, kFree = -1;

// The values a kind writes at set-up, by name.
struct Row {
    float hp;
    int32_t hitLayer, lockCount;
    // Written to both hit half-width and half-height, so every box is square.
    float half;
    float targetScale, speed;
    int32_t firePattern, baseFrame, frame, textureSlot, deathMode;
};

// Sets hp and maxHp to one value, and speed and maxSpeed to another. Scale, state, timers and
// everything outside the row are left for the caller.
void Apply(EnemyH::Entries& e, int32_t i, const Row& r) {
    e.hp[i] = e.maxHp[i] = r.hp;
    e.hitLayer[i] = r.hitLayer;
    e.lockCount[i] = r.lockCount;
    e.hitHalfW[i] = e.hitHalfH[i] = r.half;
    e.targetScale[i] = r.targetScale;
    e.speed[i] = e.maxSpeed[i] = r.speed;
    e.firePattern[i] = r.firePattern;
    e.baseFrame[i] = r.baseFrame;
    e.frame[i] = r.frame;
    e.textureSlot[i] = r.textureSlot;
    e.deathMode[i] = r.deathMode;
}

// Only the carrier uses this row; the other rows are keyed by the kinds that SetUpCrawler and
// SetUpTurret test.
constexpr Row kCarrierRow{.hp = 2.0f,
                          .hitLayer = 76,
                          .lockCount = 1,
                          .half = 10.0f,
                          .targetScale = 1.0f,
                          .speed = 4.0f,
                          .firePattern = 18,
                          .baseFrame = 128,
                          .frame = 130,
                          .textureSlot = 23,
                          .deathMode = 41};
constexpr Row kCrawlerRow{.hp = 8.0f,
                          .hitLayer = 76,
                          .lockCount = 1,
                          .half = 8.0f,
                          .targetScale = 1.25f,
                          .speed = 4.0f,
                          .firePattern = 3,
                          .baseFrame = 0,
                          .frame = 2,
                          .textureSlot = 26,
                          .deathMode = 41};
// Differs from kCrawlerRow only in its frames: 16 and 18 instead of 0 and 2.
constexpr Row kBigCrawlerRow{.hp = 8.0f,
                             .hitLayer = 76,
                             .lockCount = 1,
                             .half = 8.0f,
                             .targetScale = 1.25f,
                             .speed = 4.0f,
                             .firePattern = 3,
                             .baseFrame = 16,
                             .frame = 18,
                             .textureSlot = 26,
                             .deathMode = 41};
// A zero half-size and 9999 hp. The gun goes when StepBodyGun finds its owner slot free.
constexpr Row kBodyGunRow{.hp = 9999.0f,
                          .hitLayer = 76,
                          .lockCount = -1,
                          .half = 0.0f,
                          .targetScale = 1.0f,
                          .speed = 4.0f,
                          .firePattern = 23,
                          .baseFrame = 88,
                          .frame = 90,
                          .textureSlot = 23,
                          .deathMode = 41};
constexpr Row kTurretRow{.hp = 32.0f,
                         .hitLayer = 76,
                         .lockCount = 1,
                         .half = 12.0f,
                         .targetScale = 1.2f,
                         .speed = 4.0f,
                         .firePattern = 25,
                         .baseFrame = 144,
                         .frame = 146,
                         .textureSlot = 2,
                         .deathMode = 41};
// The fixed and burst turrets share hp 128 and lock count 4; they differ in fire pattern, frames
// and texture slot.
constexpr Row kFixedTurretRow{.hp = 128.0f,
                              .hitLayer = 76,
                              .lockCount = 4,
                              .half = 12.0f,
                              .targetScale = 1.2f,
                              .speed = 4.0f,
                              .firePattern = 25,
                              .baseFrame = 144,
                              .frame = 146,
                              .textureSlot = 2,
                              .deathMode = 41};
constexpr Row kBurstTurretRow{.hp = 128.0f,
                              .hitLayer = 76,
                              .lockCount = 4,
                              .half = 12.0f,
                              .targetScale = 1.2f,
                              .speed = 4.0f,
                              .firePattern = 26,
                              .baseFrame = 32,
                              .frame = 34,
                              .textureSlot = 26,
                              .deathMode = 41};
constexpr Row kFloaterRow{.hp = 65.0f,
                          .hitLayer = 77,
                          .lockCount = 3,
                          .half = 10.0f,
                          .targetScale = 1.0f,
                          .speed = 4.0f,
                          .firePattern = 12,
                          .baseFrame = 88,
                          .frame = 88,
                          .textureSlot = 26,
                          .deathMode = 41};
// The only row with deathMode 40; the others use 41.
constexpr Row kMapTurretRow{.hp = 1.0f,
                            .hitLayer = 76,
                            .lockCount = 9999,
                            .half = 12.0f,
                            .targetScale = 1.0f,
                            .speed = 4.0f,
                            .firePattern = 24,
                            .baseFrame = 128,
                            .frame = 130,
                            .textureSlot = 2,
                            .deathMode = 40};

// True for stages 9, 11 and 12 only. Stage 10 gives false.
bool InStages9To12(int32_t s) {
    return s == 9 || s == 11 || s == 12;
}

// --- set-ups ---

// A spot at least 800 px from the camera in the carrier's region; a bounded search that keeps its
// last spot.
void SetUpPlacedCarrier(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    // The camera distance is tested before every draw, so a spot already 800 px away is kept
    // unchanged. After 64 draws the last spot stands, whatever its distance.
    for (int32_t n = 0; n < kSpotTries && pool.DistanceToCamera(EntryIndex(i)) < 800.0f; ++n) {
        const int32_t rx = GameRand();
        const int32_t ry = GameRand();
        if (e.ownerId[i] == 1) {
            // Owner 1 draws on a 32 px grid: x from 16 to 3184 and y from 1600 to 2848. For
            // example, rx = 37 gives x = 37 * 32 + 16 = 1200.
            e.worldX[i] = static_cast<float>((rx % 100) * 32 + 16);
            e.worldY[i] = static_cast<float>((ry % 40) * 32 + 1600);
        } else {
            // Other owners get x from 800 to 1472 and y from 16 to 3184.
            e.worldX[i] = static_cast<float>((rx % 22) * 32 + 800);
            e.worldY[i] = static_cast<float>((ry % 100) * 32 + 16);
        }
    }
    Apply(e, i, kCarrierRow);
    e.subState[i] = 2;
    e.alpha[i] = 255;
    e.bank[i] = 9999;
    e.tallyMode[i] = 1;
    const int32_t t = GameRand();
    // The first shot comes 200 to 299 frames in. Scale is 1.0 to 1.199, cycle 0 to 359, and
    // lifeTimer 1000 to 1199.
    e.fireTimer[i] = t % 100 + 200;
    const int32_t s = GameRand();
    e.scaleX[i] = e.scaleY[i] = static_cast<float>(1.0 + (s % 200) / 1000.0);
    const int32_t c = GameRand();
    e.cycle[i] = c % 360;
    const int32_t l = GameRand();
    e.lifeTimer[i] = l % 200 + 1000;
    // The current objectSerial goes to the companion and the counter is bumped, so the next object
    // gets a new serial. The carrier's own serial is passed along with the companion's.
    const int32_t companion = objectSerial;
    objectSerial += 1;
    pool.AddEntry(5001, e.worldX[i], e.worldY[i], e.angle[i], companion, e.serial[i]);
    // Set after the rows and the companion, so the following steps dispatch this entry as kind 8.
    e.kind[i] = 8; // a carrier from here on
    e.textureSlot[i] = 23;
}

void SetUpPlacedInterceptor(EnemyH::Entries& e, int32_t i) {
    // For example, stage 8 gives big but not late: target scale 1.0, speed 10, baseFrame 120,
    // score 1500, and the only item value of 1000.
    const bool late = InStages9To12(stageId);
    const bool big = late || stageId == 8;
    e.hp[i] = e.maxHp[i] = 80.0f;
    e.hitLayer[i] = 77;
    e.lockCount[i] = 3;
    // Starts at scale 2.5 and alpha 0. It is set well above its target scale of 0.75 or 1.0.
    e.scaleX[i] = e.scaleY[i] = 2.5f;
    e.targetScale[i] = big ? 1.0f : 0.75f;
    e.speed[i] = e.maxSpeed[i] = late ? 10.5f : 10.0f;
    e.firePattern[i] = 16;
    e.baseFrame[i] = late ? 128 : 120;
    e.frame[i] = 122;
    e.textureSlot[i] = 23;
    e.deathMode[i] = 41;
    e.subState[i] = 43;
    e.flameMode[i] = 14;
    e.alpha[i] = 0;
    e.fireTimer[i] = 99999;
    // Stage 12 alone gets tally mode -1.
    e.tallyMode[i] = stageId == 12 ? -1 : 1;
    e.turnDivisor[i] = 300;
    e.scoreValue[i] = late ? 2000 : 1500;
    if (stageId == 8) {
        e.itemValue[i] = 1000;
    }
    if (late) {
        e.drawLayer[i] = 5;
    }
    e.kind[i] = 1; // an interceptor from here on
}

// Open ground (terrain 1) at least 512 px from the camera, both tested before the first draw;
// bounded, and an empty world is not searched.
void SetUpCrawler(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    const int32_t w = static_cast<int32_t>(worldWidth);
    const int32_t h = static_cast<int32_t>(worldHeight);
    // Each pass first tests the current spot for terrain 1 and a camera distance of at least 512
    // px, and draws only if that test fails. The 64th draw is therefore kept untested. A world
    // width or height of zero or less skips the search, so the modulo never divides by zero.
    for (int32_t n = 0; n < kSpotTries && w > 0 && h > 0; ++n) {
        if (EnemyH::ProbeTerrain(e.worldX[i], e.worldY[i], e.angle[i], 0.0f) == 1 &&
            pool.DistanceToCamera(EntryIndex(i)) >= 512.0f) {
            break;
        }
        const int32_t rx = GameRand();
        e.worldX[i] = static_cast<float>(rx % w);
        const int32_t ry = GameRand();
        e.worldY[i] = static_cast<float>(ry % h);
    }
    // Big crawlers differ in frames, item value (1000 against 500) and score (1000 against 100).
    const bool big = e.kind[i] == kBigCrawler;
    Apply(e, i, big ? kBigCrawlerRow : kCrawlerRow);
    e.state[i] = 2;
    e.subState[i] = kShrinking;
    e.moveMode[i] = kFree;
    e.bank[i] = 9999;
    e.itemValue[i] = big ? 1000 : 500;
    e.scoreValue[i] = big ? 1000 : 100;
    const int32_t c = GameRand();
    e.cycle[i] = c % 20;
    e.fireTimer[i] = 0;
    const int32_t t = GameRand();
    // The first shot comes 0 to 149 frames in.
    e.fireTimer[i] = t % 150;
    const int32_t s = GameRand();
    // 1.0 to 1.249, inside the 1.0 to 1.25 band that StepCrawler breathes between.
    e.scaleX[i] = e.scaleY[i] = static_cast<float>(1.0 + (s % 250) / 1000.0);
    const int32_t r = GameRand();
    // A whole number from 0 to 99 taken directly as radians. For example, r = 250 gives 250 % 314
    // = 250, then 250 % 100 = 50 rad.
    const float a = static_cast<float>((r % 314) % 100);
    e.aimOffsetX[i] = std::cos(a) * e.speed[i];
    e.aimOffsetY[i] = std::sin(a) * e.speed[i];
}

void SetUpBodyGun(EnemyH::Entries& e, int32_t i) {
    Apply(e, i, kBodyGunRow);
    e.scaleX[i] = e.scaleY[i] = 1.0f;
    e.state[i] = e.subState[i] = 2;
    e.bank[i] = 9999;
    // StepBodyGun places the gun at radius times scale along its angle, so zero keeps it on the
    // owner's centre.
    e.radius[i] = 0.0f; // sits on its body's centre
    const int32_t c = GameRand();
    e.cycle[i] = c % 20;
    const int32_t t = GameRand();
    e.fireTimer[i] = t % 150;
    e.drawLayer[i] = 2;
    e.shadowMode[i] = 11;
}

void SetUpTurret(EnemyH::Entries& e, int32_t i) {
    const int32_t k = e.kind[i];
    // Any kind other than kTurret or kFixedTurret gets the burst row; SetUp sends only the three
    // turret kinds here.
    Apply(e, i, k == kTurret ? kTurretRow : k == kFixedTurret ? kFixedTurretRow : kBurstTurretRow);
    e.scaleX[i] = e.scaleY[i] = 1.2f;
    e.state[i] = 2;
    // The fixed turret's 2 matches neither breathing value, and StepTurret skips breathing for it
    // anyway.
    e.subState[i] = k == kFixedTurret ? 2 : kShrinking;
    // moveMode 2 is the aiming mode in StepTurret; AimTurret switches it to 8 while a shot is
    // held.
    e.moveMode[i] = 2;
    const int32_t c = GameRand();
    e.cycle[i] = c % 20;
    const int32_t t = GameRand();
    // The first hold-off is 40 to 59 frames.
    e.fireTimer[i] = t % 20 + 40;
    e.bank[i] = 502;
    e.drawLayer[i] = 2;
    e.shadowMode[i] = k == kTurret ? 13 : 11;
}

void SetUpFloater(EnemyH::Entries& e, int32_t i) {
    Apply(e, i, kFloaterRow);
    // Starts large and invisible. StepFloater shrinks it to its target scale of 1.0 in about 60
    // frames and fades it in by 4 a frame.
    e.scaleX[i] = e.scaleY[i] = 2.5f;
    e.alpha[i] = 0;
    e.bank[i] = 9999;
    const int32_t t = GameRand();
    e.fireTimer[i] = t % 100 + 100;
    const int32_t f = GameRand();
    // Frame 88 to 95.
    e.frame[i] = 88 + f % 8;
    const int32_t c = GameRand();
    e.cycle[i] = c % 360;
    const int32_t l = GameRand();
    e.lifeTimer[i] = l % 200 + 1000;
    const int32_t side = GameRand();
    // An odd draw gives 50, which sways left first; 51 sways right. StepFloater flips the value
    // each lap.
    e.subState[i] = side % 2 == 1 ? 50 : 51;
    e.shadowMode[i] = 0;
}

void SetUpMapTurret(EnemyH::Entries& e, int32_t i) {
    Apply(e, i, kMapTurretRow);
    e.scaleX[i] = e.scaleY[i] = 1.5f;
    e.state[i] = e.subState[i] = e.moveMode[i] = 2;
    // Keeps the angle from creation in aimOffsetX.
    e.aimOffsetX[i] = e.angle[i];
    e.bank[i] = 9999;
    const int32_t c = GameRand();
    e.cycle[i] = c % 20;
    const int32_t t = GameRand();
    e.fireTimer[i] = t % 50;
    e.itemValue[i] = 500;
    e.tallyMode[i] = 1;
}

// --- steps ---

void Move(EnemyH::Entries& e, int32_t i, float dx, float dy) {
    e.worldX[i] += dx;
    e.worldY[i] += dy;
}

// The dying cells run at four frames a cell; the wreck goes at its last cell.
void CrawlerAnimation(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    // A live crawler animates at rate 10.
    if (e.hp[i] > 0.0f) {
        pool.StepAnimation(EntryIndex(i), 0, 10);
        return;
    }
    pool.StepAnimation(EntryIndex(i), 0, 4);
    // Frame 15 ends the small kinds' dying cells (base 0, or 8 when dying with the core). Frame 31
    // ends the big kinds' cells (base 16 or 24).
    if (e.frame[i] == 15 || e.frame[i] == 31) {
        pool.RemoveEntry(EntryIndex(i));
    }
}

// Contact: the creature holds on and is carried toward the camera.
void Cling(EnemyH& pool, int32_t i, TaskEx* ship) {
    auto& e = pool.e;
    // The layer returns to 76 in StepCrawler once the crawler is alive and no longer touching.
    e.hitLayer[i] = 77;
    e.moveMode[i] = kClinging;
    // Within 8 px the crawler snaps onto the camera. Otherwise it moves 6 px a frame toward the
    // camera, not the ship, and only when a ship is given.
    if (pool.DistanceToCamera(EntryIndex(i)) <= 8.0f) {
        e.worldX[i] = cameraX;
        e.worldY[i] = cameraY;
    } else if (ship != nullptr) {
        const float a = std::atan2(cameraY - e.worldY[i], cameraX - e.worldX[i]);
        e.velX[i] = std::cos(a) * 6.0f;
        e.velY[i] = std::sin(a) * 6.0f;
        Move(e, i, e.velX[i], e.velY[i]);
    }
}

void StepCrawler(EnemyH& pool, int32_t i, TaskEx* ship) {
    auto& e = pool.e;
    // Recovers the small or big line from either form, so a converted feeder still knows its size.
    const int32_t born = e.kind[i] == kCrawler || e.kind[i] == kFeeder ? kCrawler : kBigCrawler;
    if (gamePhase == 13) {
        // The new kind takes effect from the next Step, which dispatches to StepFeeder. The rest
        // of this frame still runs as a crawler.
        e.kind[i] = born == kCrawler ? kFeeder : kBigFeeder;
        e.deathMode[i] = -1;
        e.subState[i] = kGoingBack;
        e.speed[i] = 4.0f;
        e.scoreValue[i] = 1;
    }
    // At 0.02 a frame, one sweep between 1.0 and 1.25 takes about 13 frames.
    if (e.subState[i] == kShrinking) {
        e.scaleX[i] -= 0.02f;
        e.scaleY[i] -= 0.02f;
        if (e.scaleY[i] < 1.0f) {
            e.subState[i] = kGrowing;
        }
    } else {
        e.scaleX[i] += 0.02f;
        e.scaleY[i] += 0.02f;
        if (e.scaleY[i] > 1.25f) {
            e.subState[i] = kShrinking;
        }
    }
    // While touching, the crawler skips the terrain walk and the layer restore below.
    if (pool.TouchPlayer(0, EntryIndex(i), 0) == kHit) {
        Cling(pool, i, ship);
        CrawlerAnimation(pool, i);
        return;
    }
    if (e.hp[i] > 0.0f) {
        e.hitLayer[i] = 76;
    }
    const float d = pool.DistanceToCamera(EntryIndex(i));
    if (gamePhase == 13) {
        // The feeder step never sets speed, so the distance at conversion fixes its spiral speed.
        // For example, a crawler 2200 px out gets 3.
        e.speed[i] = ReturnSpeed(born, d);
    }
    // Only crawlers within 1024 px of the camera move, and only when a ship is given.
    if (d < 1024.0f && ship != nullptr) {
        const float a = TargetDirection(e.worldX[i], e.worldY[i], ship->worldX, ship->worldY);
        const int32_t t = EnemyH::ProbeTerrain(e.worldX[i], e.worldY[i], a, 0.0f);
        // Terrain values 1, 101, 25 and 125 count as walkable ground toward the ship.
        if (t == 1 || t == 101 || t == 25 || t == 125) {
            e.angle[i] = a;
            e.shadowMode[i] = 11;
            // A negative cycle means resting. Each frame, one draw in sixty possible results (r %
            // 60 == 7) starts a new walk.
            if (e.cycle[i] < 0) {
                const int32_t r = GameRand();
                if (r % 60 == 7) {
                    e.cycle[i] = 32; // rested enough
                }
            } else {
                // Walks 1 px a frame and counts cycle down. A walk starting at 32 makes 33 steps
                // before cycle reaches -1 and the crawler rests.
                e.velX[i] = std::cos(e.angle[i]);
                e.velY[i] = std::sin(e.angle[i]);
                Move(e, i, e.velX[i], e.velY[i]);
                e.cycle[i] -= 1;
            }
            // The heading is stored a quarter turn back for the sprite, the same offset the
            // turrets aim with.
            e.angle[i] -= kHalfPi;
        } else {
            // Just after clinging, the crawler steps straight at the ship even over unwalkable
            // terrain.
            if (e.moveMode[i] == kClinging) {
                e.velX[i] = std::cos(a);
                e.velY[i] = std::sin(a);
                Move(e, i, e.velX[i], e.velY[i]);
            } else {
                Move(e, i, 1.5f * e.velX[i], 1.5f * e.velY[i]); // slides on with its last step
            }
            e.shadowMode[i] = 0;
        }
        // Clinging is cleared only inside the near branch. A crawler beyond 1024 px, or with no
        // ship, keeps the mark.
        if (e.moveMode[i] == kClinging) {
            e.moveMode[i] = kFree;
        }
    }
    CrawlerAnimation(pool, i);
}

// The spiral toward the core: one step straight at it, one step across.
void Spiral(EnemyH::Entries& e, int32_t i, float a) {
    Move(e, i, std::cos(a) * e.speed[i], std::sin(a) * e.speed[i]);
    // With speed 4, the crawler moves 4 px toward the core and 4 px across. From 64 px out, that
    // leaves it about 60.1 px away.
    const float b = a + 1.5700000524520874f;
    Move(e, i, std::cos(b) * e.speed[i], std::sin(b) * e.speed[i]);
}

void GoBackToCore(EnemyH& pool, int32_t i, Boss& core) {
    auto& e = pool.e;
    const float dx = core.worldX - e.worldX[i];
    const float dy = core.worldY - e.worldY[i];
    const float d = std::sqrt(dx * dx + dy * dy);
    const float a = std::atan2(dy, dx);
    if (e.subState[i] == kGoingBack) {
        // Within 64 px the feeder starts to orbit. The radius is its current distance, and
        // fireTimer is reused to count orbit frames.
        if (d <= 64.0f) {
            e.subState[i] = kCircling;
            e.velX[i] = a + 3.1415f; // the orbit angle from here on
            e.radius[i] = d;
            e.fireTimer[i] = 0;
        } else {
            Spiral(e, i, a);
        }
    } else if (e.subState[i] == kCircling) {
        // Speed 4 gives 0.04 rad a frame, about 8 rad over the 201 frames before feeding starts.
        e.velX[i] -= e.speed[i] / 100.0f;
        e.worldX[i] = core.worldX + std::cos(e.velX[i]) * e.radius[i];
        e.worldY[i] = core.worldY + std::sin(e.velX[i]) * e.radius[i];
        e.fireTimer[i] += 1;
        if (e.fireTimer[i] > 200) {
            e.subState[i] = kFeeding;
        }
    } else if (e.subState[i] == kFeeding) {
        // The feeder spirals in to within 8 px, then snaps to the core and shrinks by 0.025 a
        // frame. From scale 1.1 it is absorbed after about 45 frames.
        if (d > 8.0f) {
            Spiral(e, i, a);
        } else {
            e.worldX[i] = core.worldX;
            e.worldY[i] = core.worldY;
            e.scaleX[i] -= 0.025f;
            e.scaleY[i] -= 0.025f;
            if (e.scaleX[i] < 0.0f) {
                // A small feeder gives the core 2, a big one 4.
                EnemyHHooks::Get().FeedCore(&core, e.kind[i] == kFeeder ? 2 : 4);
                pool.RemoveEntry(EntryIndex(i));
            }
        }
    }
    // Once the core's hp is below zero, each live feeder has one chance in ten each frame to die.
    // The new base frame starts the dying cells that CrawlerAnimation plays.
    if (core.hp < 0.0f && e.hp[i] > 0.0f) {
        const int32_t r = GameRand();
        if (r % 10 == 5) {
            e.hp[i] = -1.0f; // dies with its core
            e.hitLayer[i] = 77;
            e.baseFrame[i] = e.frame[i] = e.kind[i] == kFeeder ? 8 : 24;
        }
    }
}

void StepFeeder(EnemyH& pool, int32_t i, TaskEx* ship) {
    auto& e = pool.e;
    if (pool.TouchPlayer(0, EntryIndex(i), 0) == kHit) {
        Cling(pool, i, ship);
    } else {
        // With no ridden boss of kFedCoreKind, a feeder holds still but still clears its clinging
        // mark.
        if (Boss* core = RiddenBossByKind(kFedCoreKind)) {
            GoBackToCore(pool, i, *core);
        }
        if (e.moveMode[i] == kClinging) {
            e.moveMode[i] = kFree;
        }
    }
    CrawlerAnimation(pool, i);
}

void StepBodyGun(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    const int32_t o = OwnerIndex(e.ownerId[i]);
    // The owner's slot has gone free, so the gun is destroyed as a linked kill. State 45 keeps it
    // from following below.
    if (OwnerKind(pool, e.ownerId[i]) == kFreeEntryKind) {
        pool.DestroyEntry(0, EnemyH::kLinkedKill, EntryIndex(i));
        e.state[i] = 45;
    }
    // o >= 0 guards the column read when the owner id maps to no index.
    if (e.state[i] == 2 && o >= 0) {
        e.scaleX[i] = e.scaleX[o];
        e.scaleY[i] = e.scaleY[o];
        e.angle[i] = e.angle[o];
        e.worldX[i] = e.worldX[o] + e.radius[i] * e.scaleX[i] * std::cos(e.angle[i]);
        e.worldY[i] = e.worldY[o] + e.radius[i] * e.scaleY[i] * std::sin(e.angle[i]);
    }
    e.fireTimer[i] -= 1;
    if (e.fireTimer[i] < 0) {
        const int32_t r = GameRand();
        // A bound of 70 schedules the next shot 0 to 69 frames later.
        e.fireTimer[i] = r % ByDifficulty(70, 60, 50, 60);
        e.fireRequest[i] = 1;
    }
    pool.StepAnimation(EntryIndex(i), 0, 10);
}

// The turrets aim by the direction their sprite faces (a quarter turn behind their heading).
void AimTurret(EnemyH& pool, int32_t i, TaskEx* ship) {
    auto& e = pool.e;
    const int32_t k = e.kind[i];
    // Subtracting a quarter turn can go below zero, so one full turn is added back to keep t in
    // range.
    float t = TargetDirection(e.worldX[i], e.worldY[i], ship->worldX, ship->worldY) - kHalfPi;
    if (t < 0.0f) {
        t += kFullTurn;
    }
    // Within 0.05 rad the turret locks on, fires and holds in moveMode 8. The fixed turret never
    // turns, so it fires only when the ship crosses that window.
    if (t - 0.05f < e.angle[i] && e.angle[i] < t + 0.05f) {
        e.angle[i] = t;
        e.fireRequest[i] = 1;
        e.moveMode[i] = 8;
        if (k == kFixedTurret) {
            e.fireTimer[i] = 100;
        } else if (k == kBurstTurret) {
            // The burst turret's sound plays only after scene frame 500 and when it is on screen
            // within a 32 px margin.
            if (sceneFrame > 500 && pool.IsOnScreen(EntryIndex(i), 32.0f) == 1) {
                PlaySe(94);
            }
            const int32_t r = GameRand();
            // The hold lasts 100 plus a difficulty-bounded draw. StepTurret adds a shot every
            // sixth frame of it.
            e.fireTimer[i] = r % ByDifficulty(70, 50, 40, 50) + 100;
        } else {
            const int32_t r = GameRand();
            // A plain turret holds for 100 to 149 frames.
            e.fireTimer[i] = r % 50 + 100;
        }
    } else if (k != kFixedTurret) {
        EnemyAim::TurnToward(e.angle[i], t, 0.025f);
    }
    WrapAngle(e.angle[i]);
}

void StepTurret(EnemyH& pool, int32_t i, TaskEx* ship) {
    auto& e = pool.e;
    const int32_t k = e.kind[i];
    // AimTurret reads the ship without a check, so it is called only when a ship is given.
    if (e.moveMode[i] == 2 && ship != nullptr) {
        AimTurret(pool, i, ship);
    }
    // This check comes after aiming, so a hold starts counting down in the frame it begins.
    if (e.moveMode[i] == 8) {
        e.fireTimer[i] -= 1;
        // For example, a hold set to 130 counts 129 down to 0 and fires at each multiple of 6,
        // making 22 extra shots. At -1 the turret returns to aiming.
        if (k == kBurstTurret && e.fireTimer[i] % 6 == 0) {
            e.fireRequest[i] = 1;
        }
        if (e.fireTimer[i] < 0) {
            e.moveMode[i] = 2;
        }
    }
    if (k != kFixedTurret) {
        if (e.subState[i] == kShrinking) { // the turrets breathe the other way round
            // At 0.004 a frame, each sweep between 1.0 and 1.25 takes about 63 frames. The fixed
            // turret stays at 1.2.
            e.scaleX[i] += 0.004f;
            e.scaleY[i] += 0.004f;
            if (e.scaleX[i] > 1.25f) {
                e.subState[i] = kGrowing;
            }
        } else {
            e.scaleX[i] -= 0.004f;
            e.scaleY[i] -= 0.004f;
            if (e.scaleX[i] < 1.0f) {
                e.subState[i] = kShrinking;
            }
        }
    }
    pool.StepAnimation(EntryIndex(i), 1, 10);
}

float Degrees(int32_t d) {
    // Converts whole degrees to radians for the floater's sway.
    return static_cast<float>(d * 3.1415927 / 180.0);
}

void StepFloater(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    e.lifeTimer[i] -= 1;
    // After its life runs out, the floater grows, takes layer 77 and lock count -1, and fades by 4
    // a frame. From 255 it is removed after 63 frames, and the pool's bundle count is reset then.
    if (e.lifeTimer[i] < 0) {
        e.scaleX[i] += 0.025f;
        e.scaleY[i] += 0.025f;
        e.hitLayer[i] = 77;
        e.lockCount[i] = -1;
        if (e.alpha[i] < 5) {
            pool.RemoveEntry(EntryIndex(i));
            pool.bundleCount() = 0;
        } else {
            e.alpha[i] -= 4;
        }
    } else {
        // Arriving, the floater shrinks to its target scale. On reaching it, the floater takes
        // layer 76 and lock count 3.
        if (e.scaleX[i] > e.targetScale[i]) {
            e.scaleX[i] -= 0.025f;
            e.scaleY[i] -= 0.025f;
            if (e.scaleX[i] <= e.targetScale[i]) {
                e.scaleX[i] = e.scaleY[i] = e.targetScale[i];
                e.hitLayer[i] = 76;
                e.lockCount[i] = 3;
            }
        }
        if (e.alpha[i] < 255) {
            e.alpha[i] += 4;
            if (e.alpha[i] > 251) {
                e.alpha[i] = 255;
            }
        }
    }
    // The x sway is 1.2 times the sine of cycle in degrees, and the y sway is 0.5 times its
    // cosine. Each lap of about 361 frames flips the x direction.
    const float sway = std::sin(Degrees(e.cycle[i])) * 1.2f;
    e.worldX[i] += e.subState[i] == 50 ? -sway : sway;
    e.worldY[i] += std::sin(Degrees(e.cycle[i] + 90)) * 0.5f;
    e.cycle[i] += 1;
    if (e.cycle[i] > 360) {
        e.cycle[i] = 0;
        e.subState[i] = e.subState[i] == 50 ? 51 : 50;
    }
    // Within 32 px of the camera, the floater drifts 1 px a frame toward it and faces it.
    if (pool.DistanceToCamera(EntryIndex(i)) < 32.0f) {
        const float a = std::atan2(cameraY - e.worldY[i], cameraX - e.worldX[i]);
        e.velX[i] = std::cos(a);
        e.velY[i] = std::sin(a);
        e.angle[i] = a - kHalfPi;
        Move(e, i, e.velX[i], e.velY[i]);
    }
    e.fireTimer[i] -= 1;
    if (e.fireTimer[i] < 0) {
        e.fireRequest[i] = 1;
        const int32_t r = GameRand();
        // With a bound of 120, shots come 120 to 219 frames apart.
        e.fireTimer[i] = r % 100 + ByDifficulty(120, 100, 80, 100);
    }
    pool.StepAnimation(EntryIndex(i), 0, 6);
}

void StepMapTurret(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    e.fireTimer[i] -= 1;
    if (e.fireTimer[i] < 0) {
        const int32_t d = difficulty;
        // Other difficulty values never redraw, so the timer stays negative and a shot is
        // requested every frame.
        if (d == kEasy || d == kNormal || d == kHard) {
            const int32_t r = GameRand();
            // A bound of 1 makes r % 1 zero, so the timer drops below zero on the next frame and
            // the turret fires every frame.
            e.fireTimer[i] = r % ByDifficulty(300, 60, 30, 1);
        }
        e.fireRequest[i] = 1;
    }
    pool.StepAnimation(EntryIndex(i), 1, 4);
}

} // namespace

float ReturnSpeed(int32_t kind, float d) {
    // Speed rises by one every 500 px past 1500. For example, 2200 px gives 3, or 4 for the big
    // kinds; 3000 px and beyond gives 5 or 6.
    const float base = d < 1500.0f   ? 1.0f
                       : d < 2000.0f ? 2.0f
                       : d < 2500.0f ? 3.0f
                       : d < 3000.0f ? 4.0f
                                     : 5.0f;
    return kind == kBigCrawler || kind == kBigFeeder ? base + 1.0f : base;
}

// Returns false, with nothing written, for kinds not listed here.
bool SetUp(EnemyH& pool, int32_t i) {
    auto& e = pool.e;
    switch (e.kind[i]) {
    case kPlacedCarrier:
        SetUpPlacedCarrier(pool, i);
        return true;
    case kPlacedInterceptor:
        SetUpPlacedInterceptor(e, i);
        return true;
    case kCrawler:
    case kBigCrawler:
        SetUpCrawler(pool, i);
        return true;
    case kBodyGun:
        SetUpBodyGun(e, i);
        return true;
    case kTurret:
    case kFixedTurret:
    case kBurstTurret:
        SetUpTurret(e, i);
        return true;
    case kFloater:
        SetUpFloater(e, i);
        return true;
    case kMapTurret:
        SetUpMapTurret(e, i);
        return true;
    default:
        return false;
    }
}

// Dispatches the kinds these steps handle and returns false for any other kind.
bool Step(EnemyH& pool, int32_t i, TaskEx* ship) {
    switch (pool.e.kind[i]) {
    case kCrawler:
    case kBigCrawler:
        StepCrawler(pool, i, ship);
        return true;
    case kFeeder:
    case kBigFeeder:
        StepFeeder(pool, i, ship);
        return true;
    case kBodyGun:
        StepBodyGun(pool, i);
        return true;
    case kTurret:
    case kFixedTurret:
    case kBurstTurret:
        StepTurret(pool, i, ship);
        return true;
    case kFloater:
        StepFloater(pool, i);
        return true;
    case kMapTurret:
        StepMapTurret(pool, i);
        return true;
    default:
        return false;
    }
}

} // namespace EnemyHCreatures
