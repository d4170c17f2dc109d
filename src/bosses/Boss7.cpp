/*
 * Drives every piece of the ring fortress from one class, picking setup and per-frame work by
 * kind. The constructor runs SetUpKind to fix each kind's hit points, boxes, sprite cell and
 * timers, and Behave then sends each frame to that kind's routine. Only the core moves on its own.
 * The other pieces look up the core and the ring by kind every frame, copy their position, alpha,
 * scale and state, and lay themselves out around them. Once the core burns, its hit points keep
 * sinking below zero, and the pods, the guns and then the ring explode and delete themselves as
 * each threshold is passed.
 */
#include "Boss7.h"

#include <cmath>

#include "BossLinks.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/globals.h"
#include "effects/Efect4.h"
#include "effects/Explosion.h"
#include "stages/StageBase.h"

// Compilation fails if new fields push Boss7 past Boss::kObjectSize.
static_assert(sizeof(Boss7) <= Boss::kObjectSize, "a boss object must fit the one boss block");

namespace {

// These are compared with the global difficulty, and any other code counts as the easiest setting
// (see CoreHp).
constexpr int32_t kNormal = 2, kHard = 28;
constexpr int32_t kSoundBreak = 9, kSoundGun = 23;
constexpr float kQuarter = 1.57075f; // the quarter turn the pieces are set out by
constexpr float kEighth = 0.785375f; // the pods' spacing
constexpr double kPi = 3.1415927;
// Unscaled radii, multiplied by the copied scaleX: at the core's 1.5 the ring boxes and guns sit
// 252 px out and the pods 270 px.
constexpr float kRingRadius = 168.0f, kPodRadius = 180.0f;
// Boxes 0, 5, 10 and 15 are parked on the centre, so only 16 boxes trace the rim, 18 degrees
// apart.
constexpr int32_t kRingBoxes = 20;
// Core hit-point levels, reached only after it burns, at which each group of pieces goes: pods
// from -80 down, guns below -90, the ring below -94.
constexpr float kPodsGoBelow = -80.0f, kGunsGoBelow = -90.0f, kRingGoesBelow = -94.0f;

// The hunt of this core: fast and far, turning a quarter turn off its bearing.
const Boss::ChaseRow kChase{.farAccel = 0.04f, .farCap = 4.0f, .turnOffset = 1.5708};

// NORMAL gives 64, HARD gives 128 and any other code gives 32.
float CoreHp() {
    return difficulty == kNormal ? 64.0f : difficulty == kHard ? 128.0f : 32.0f;
}

// Returns the first Efect4 task, used as the pool for smoke and flash entries; it is null when
// there is none, and callers then add nothing.
Efect4* FindSmokePool() {
    return static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0));
}

// An explosion's random scale, 1.0 to 2.4, drawn before its block.
float BurstScale() {
    const int32_t r = GameRand();
    return static_cast<float>(r % 15) / 10.0f + 1.0f;
}

// A fragment's velocity component, from -2.0 to 5.9 for a non-negative draw; for example 37 gives
// 3.7 - 2 = 1.7.
float BurstSpeed() {
    const int32_t r = GameRand();
    return static_cast<float>(r % 80) / 10.0f - 2.0f;
}

} // namespace

// Every piece starts in the entry state at alpha 0, and the core fades it in. FinishConstruction
// runs only after SetUpKind has filled in the kind's fields.
Boss7::Boss7(int32_t bossKind, float x, float y, int32_t bossSerial, int32_t link, int32_t index)
    : Boss(BossClass::Boss7, bossKind, x, y, bossSerial) {
    linkId = link;
    state = kEntering;
    alpha = 0;
    angle = 0.0f;
    SetUpKind(index);
    FinishConstruction();
}

// Sets the source rectangle of the piece's sprite in its texture.
void Boss7::SetCell(float left, float top, float right, float bottom) {
    srcLeft = left;
    srcTop = top;
    srcRight = right;
    srcBottom = bottom;
}

// Shared defaults come first and each case overrides them; an unknown kind keeps the defaults.
// kImmune marks pieces that cannot be hurt.
void Boss7::SetUpKind(int32_t index) {
    speed = 1.5f;
    scaleX = scaleY = 1.0f;
    attackPattern = kPatternNone;
    hitBoxCount = 1;
    switch (kind) {
    case kCore:
        hitHalfW = hitHalfH = 24.0f;
        hp = maxHp = CoreHp();
        scoreAward = 15000;
        itemValue = 10000;
        SetCell(0.0f, 0.0f, 0.0f, 0.0f);
        scaleX = scaleY = 1.5f;
        speed = 5.0f;
        attackPattern = kPatternFan;
        moveMode = 551;
        shadowMode = 99.0f;
        break;
    case kCoreSprite:
        hitBoxCount = 0;
        hp = maxHp = kImmune;
        scoreAward = 0;
        itemValue = 1000;
        SetCell(0.0f, 448.0f, 64.0f, 512.0f);
        scaleX = scaleY = 0.5f;
        angle = 1.57f;
        actionTimer = 120;
        moveMode = kSpinUp;
        break;
    case kRing:
        hitBoxCount = kRingBoxes;
        hitHalfW = hitHalfH = 24.0f;
        hp = maxHp = kImmune;
        scoreAward = 0;
        itemValue = 1000;
        SetCell(0.0f, 0.0f, 384.0f, 384.0f);
        scaleX = scaleY = 0.5f;
        angle = 1.57f;
        actionTimer = 120;
        moveMode = kSpinUp;
        shadowMode = 1.0f;
        break;
    case kGun: {
        hitHalfW = hitHalfH = 24.0f;
        hp = maxHp = 32.0f;
        scoreAward = 1000;
        itemValue = 500;
        SetCell(0.0f, 224.0f, 32.0f, 256.0f);
        textureSlot = 23;
        attackPattern = kPatternGunPair;
        // A gun's first firing run starts 200 to 399 frames in, and later runs come 100 to 299
        // frames apart.
        const int32_t r = GameRand();
        actionTimer = r % 200 + 200;
        // counter places the gun on the ring in quarter turns, and counter2 turns its sprite by
        // the same number of quarters.
        counter = counter2 = index;
        break;
    }
    case kPod:
        hitHalfW = hitHalfH = 40.0f;
        hp = maxHp = 80.0f;
        scoreAward = 0;
        itemValue = 1000;
        SetCell(384.0f, 64.0f, 512.0f, 192.0f);
        scaleX = scaleY = 0.5f;
        // counter places the pod in eighth turns; it also shifts its death threshold (see
        // BehavePod).
        counter = index;
        // This is 3 × kQuarter, held until a ring is found and patternAngle is replaced.
        patternAngle = 4.71225f;
        break;
    case kSegment: {
        hitHalfW = hitHalfH = 16.0f;
        hp = maxHp = 8.0f;
        scoreAward = 2000;
        itemValue = 2000;
        SetCell(384.0f, 0.0f, 416.0f, 32.0f);
        const int32_t kept = GameRand();
        actionTimer = kept % 100 + 200; // drawn and kept, never used
        // counter sets the segment's distance along the spoke, 32 × counter × scale + 32.
        counter = index;
        subMode = 505;
        break;
    }
    case kGuard:
        // BehaveGuard lays out these eight boxes.
        hitBoxCount = 8;
        hitHalfW = hitHalfH = 16.0f;
        hp = maxHp = kImmune;
        scoreAward = 0;
        itemValue = 0;
        SetCell(0.0f, 0.0f, 0.0f, 0.0f);
        counter = index;
        subMode = 505;
        break;
    default:
        break;
    }
}

// Unknown kinds do nothing each frame.
void Boss7::Behave() {
    switch (kind) {
    case kCore:
        BehaveCore();
        break;
    case kCoreSprite:
        BehaveCoreSprite();
        break;
    case kRing:
        BehaveRing();
        break;
    case kGun:
        BehaveGun();
        break;
    case kPod:
        BehavePod();
        break;
    case kSegment:
        BehaveSegment();
        break;
    case kGuard:
        BehaveGuard();
        break;
    default:
        break;
    }
}

void Boss7::OnEntryEnd() {
    moveMode = 8;
    counter = 0;
}

void Boss7::OnFlashCleared() {
    // A hit on the core wakes a pausing ring into a spin either way.
    if (kind == kRing && moveMode == kSpinPause) {
        // A draw of 1 starts the spin upward, and any other draw starts it downward.
        const int32_t r = GameRand() % 2;
        moveMode = r == 1 ? kSpinUp : kSpinDown;
    }
}

// --- the core ------------------------------------------------------------------------------------

void Boss7::BehaveCore() {
    // Fades in by 4 a frame, clamped, so from 0 it reaches 255 on the 64th frame.
    alpha = alpha + 4 > 255 ? 255 : alpha + 4;
    // While slowed below 1 px a frame and not burning, about one frame in 20 raises fireFlag for
    // the core's fan.
    if (speed < 1.0f && hp >= 0.0f) {
        const int32_t r = GameRand() % 20;
        if (r == 7) {
            fireFlag = 1;
        }
    }
    // The entry comes first, then burning while hp is below zero (sinking 0.05 px a frame),
    // otherwise the chase.
    if (state == kEntering || state == kEntryGlow) {
        EntryStep();
    } else if (hp < 0.0f) {
        HoldFightWhileDying(true);
        BurningSmoke();
        worldY += 0.05f;
    } else {
        ChaseStep(kChase, patternAngle);
    }
    // The blocking check runs after the move, and box 0 is set last so it matches the final
    // position.
    BlockingCell();
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
}

// A cell of value 32 undoes the frame's step (the core moves by minus its velocity).
void Boss7::BlockingCell() {
    // With no stage task, nothing blocks the core.
    StageBase* stage = static_cast<StageBase*>(FindTaskByGroup(TaskGroup::Stage, 0));
    if (stage == nullptr) {
        return;
    }
    // Each axis wraps once into the map; for example x = worldWidth + 10 is looked up at 10.
    float x = worldX, y = worldY;
    if (x >= worldWidth) {
        x -= worldWidth;
    } else if (x < 0.0f) {
        x += worldWidth;
    }
    if (y >= worldHeight) {
        y -= worldHeight;
    } else if (y < 0.0f) {
        y += worldHeight;
    }
    if (stage->TileAt(x, y) == kBlockingCell) {
        worldX += velX;
        worldY += velY;
    }
}

// --- the pieces ----------------------------------------------------------------------------------

void Boss7::BehaveCoreSprite() {
    // The sprite has 8 frames, 64 px apart along the strip at y 448, and advances every 9 frames;
    // frame 3 reads 192 to 256.
    animTimer += 1;
    if (animTimer > 8) {
        animTimer = 0;
        frame = frame >= 7 ? 0 : frame + 1;
        SetCell(64.0f * static_cast<float>(frame), 448.0f, 64.0f * static_cast<float>(frame) + 64.0f, 512.0f);
    }
    // With no core left, the sprite deletes itself and returns before copying anything.
    const Boss* core = FindBossByKind(kCore);
    if (core == nullptr) {
        DeleteSelf();
        EndUpdate();
        return;
    }
    // It copies the core's whole pose, angle and hit layer included, so it draws exactly over the
    // core.
    worldX = core->worldX;
    worldY = core->worldY;
    alpha = core->alpha;
    angle = core->angle;
    scaleX = core->scaleX;
    scaleY = core->scaleY;
    state = core->state;
    hitLayer = core->hitLayer;
}

// Whenever spin is within ±0.005 and not already pausing, a 1-in-3 draw starts a pause that keeps
// the current spin.
void Boss7::RingSpin() {
    if (spin > -0.005f && spin < 0.005f && moveMode != kSpinPause) {
        const int32_t r = GameRand() % 3;
        if (r == 1) {
            moveMode = kSpinPause;
        }
    }
    // One spin mode a frame.
    if (moveMode == kSpinUp) {
        // Speeds up by 0.001 a frame and flips to slowing once past 0.1, so a swing from -0.1 to
        // 0.1 takes about 200 frames.
        spin += 0.001f;
        if (spin > 0.1f) {
            moveMode = kSpinDown;
        }
    } else if (moveMode == kSpinDown) {
        spin -= 0.001f;
        if (spin < -0.1f) {
            moveMode = kSpinUp;
        }
    } else if (moveMode == kSpinPause) {
        // A pause ends on a draw of 20 (spin up) or 40 (spin down), about one frame in fifty.
        const int32_t r = GameRand() % 100;
        if (r == 20) {
            moveMode = kSpinUp;
        } else if (r == 40) {
            moveMode = kSpinDown;
        }
    }
    // The angle moves by spin on every frame, paused ones included.
    angle += spin;
}

void Boss7::BehaveRing() {
    RingSpin();
    // The ring follows linkId rather than kCore. If that piece is missing, the ring only spins and
    // its boxes keep their last places.
    const Boss* core = FindBossByKind(linkId);
    if (core == nullptr) {
        return;
    }
    worldX = core->worldX;
    worldY = core->worldY;
    alpha = core->alpha;
    scaleX = core->scaleX;
    scaleY = core->scaleY;
    state = core->state;
    hitLayer = core->hitLayer;
    // 168 px at scale 1.0 and 252 at the core's 1.5.
    const float r = kRingRadius * scaleX;
    for (int32_t i = 0; i < kRingBoxes; ++i) {
        if (i % 5 == 0) {
            // The gaps where the guns and the spoke sit: these boxes stay on the ring's centre,
            // under the core's own box.
            boxWorldX[i] = worldX;
            boxWorldY[i] = worldY;
            continue;
        }
        // Box i sits angle + 18 × i degrees round, measured opposite the cos/sin direction by the
        // subtraction.
        const float a = angle + 0.31415f * static_cast<float>(i);
        boxWorldX[i] = worldX - std::cos(a) * r;
        boxWorldY[i] = worldY - std::sin(a) * r;
    }
    // The burst uses the boxes placed this frame, just before the ring deletes itself.
    if (core->hp < kRingGoesBelow) {
        RingBurst();
        DeleteSelf();
        EndUpdate();
    }
}

// Two explosions on every box of the ring: a flash, then a fragment that flies off.
void Boss7::RingBurst() {
    // Each scale is drawn before its allocation, so the random stream does not depend on whether a
    // block was free. The fragment's speeds are drawn only when it gets a block, vy before vx.
    for (int32_t i = 0; i < kRingBoxes; ++i) {
        const float s = BurstScale();
        if (void* block = AllocExplosion()) {
            new (block) Explosion(0, boxWorldX[i], boxWorldY[i], s, s, velX, velY);
        }
        const float fs = BurstScale();
        if (void* block = AllocExplosion()) {
            const float vy = BurstSpeed();
            const float vx = BurstSpeed();
            new (block) Explosion(4, boxWorldX[i], boxWorldY[i], fs, fs, vx, vy);
        }
    }
}

// One flash explosion carrying this piece's velocity; nothing is made when no block is free.
void Boss7::Blast(float x, float y, float s) {
    if (void* block = AllocExplosion()) {
        new (block) Explosion(0, x, y, s, s, velX, velY);
    }
}

// On one frame in ten (a draw of 7), adds a type-13 smoke entry up to 8 px either side of the
// centre. The first offset drawn goes to y.
void Boss7::WreckSmoke(float scale) {
    const int32_t r = GameRand() % 10;
    if (r != 7) {
        return;
    }
    if (Efect4* smoke = FindSmokePool()) {
        const int32_t a = GameRand() % 16;
        const int32_t b = GameRand() % 16;
        smoke->AddEntry(13, worldX - 8.0f + static_cast<float>(b), worldY - 8.0f + static_cast<float>(a),
                        scale, patternAngle, 0);
    }
}

void Boss7::BehaveGun() {
    // Only live guns count down; OnDestroyed makes a wreck immune, which stops its firing.
    if (hp != kImmune) {
        actionTimer -= 1;
        if (actionTimer < 50 && actionTimer % 10 == 0) {
            fireFlag = 1; // at 40, 30, 20, 10 and 0
        }
        if (actionTimer < 0) {
            const int32_t r = GameRand();
            actionTimer = r % 200 + 100;
        }
    }
    // Each frame the gun starts from the core's centre and is then pushed out onto the ring; a gun
    // goes with a 1.5 blast at its last box.
    const Boss* core = FindBossByKind(kCore);
    if (core != nullptr) {
        worldX = core->worldX;
        worldY = core->worldY;
        alpha = core->alpha;
        scaleX = core->scaleX;
        scaleY = core->scaleY;
        state = core->state;
        hitLayer = core->hitLayer;
        if (core->hp < kGunsGoBelow) {
            Blast(boxWorldX[0], boxWorldY[0], 1.5f);
            DeleteSelf();
            EndUpdate();
            return;
        }
    }
    if (const Boss* ring = FindBossByKind(kRing)) {
        // Guns turn with the ring: the base heading is a quarter turn behind the ring's angle.
        patternAngle = ring->angle - kQuarter;
        angle = ring->angle + static_cast<float>(counter2) * kQuarter;
    }
    // Gun k sits at the ring angle - 90° + k × 90°, so index 0 is at -90° and index 2 at +90°, on
    // the same 168 × scale radius as the ring boxes.
    const float a = static_cast<float>(counter) * kQuarter + patternAngle;
    worldX -= std::cos(a) * kRingRadius * scaleX;
    worldY -= std::sin(a) * kRingRadius * scaleX;
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
    // Four frames, advancing every 11 frames.
    animTimer += 1;
    if (animTimer > 10) {
        animTimer = 0;
        frame = frame >= 3 ? 0 : frame + 1;
    }
    // Live guns use columns 0 to 96 and wrecks columns 128 to 224; for example, live frame 2 reads
    // 64 to 96.
    const float left = (hp == kImmune ? 128.0f : 0.0f) + 32.0f * static_cast<float>(frame);
    srcLeft = left;
    srcRight = left + 32.0f;
    // maxHp becomes kImmune only in OnDestroyed, so only wrecked guns smoke.
    if (maxHp == kImmune) {
        WreckSmoke(0.5f);
    }
}

void Boss7::BehavePod() {
    const Boss* core = FindBossByKind(kCore);
    if (core != nullptr) {
        worldX = core->worldX;
        worldY = core->worldY;
        alpha = core->alpha;
        scaleX = core->scaleX;
        scaleY = core->scaleY;
        state = core->state;
        hitLayer = core->hitLayer;
        // Pods 1, 3, 5 and 7 go at -81, -83, -85 and -87.
        if (core->hp < 0.0f && core->hp < kPodsGoBelow - static_cast<float>(counter)) {
            // A breaking pod plays a sound, adds a type-20 flash when the pool exists, and leaves
            // a 2.5 blast at its box.
            PlaySe(kSoundBreak);
            if (Efect4* flashes = FindSmokePool()) {
                flashes->AddEntry(20, boxWorldX[0], boxWorldY[0], 0.5f, 0.0f, 0);
            }
            Blast(boxWorldX[0], boxWorldY[0], 2.5f);
            DeleteSelf();
            EndUpdate();
            return;
        }
    }
    if (const Boss* ring = FindBossByKind(kRing)) {
        patternAngle = ring->angle - kQuarter;
    }
    // Pod k sits at the ring angle - 90° + k × 45°, 180 × scale out (270 px at 1.5).
    const float a = static_cast<float>(counter) * kEighth + patternAngle;
    worldX -= std::cos(a) * kPodRadius * scaleX;
    worldY -= std::sin(a) * kPodRadius * scaleX;
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
    // A live pod alternates two 128-px rows every 11 frames and turns 0.01 rad a frame, pods 1 and
    // 5 one way and the rest the other. A wreck shows the row from 320 and smokes.
    if (hp != kImmune) {
        animTimer += 1;
        if (animTimer > 10) {
            animTimer = 0;
            frame = frame >= 1 ? 0 : frame + 1;
        }
        srcTop = 64.0f + 128.0f * static_cast<float>(frame);
        srcBottom = 192.0f + 128.0f * static_cast<float>(frame);
        angle += counter == 1 || counter == 5 ? 0.01f : -0.01f;
    } else {
        srcTop = 320.0f;
        srcBottom = 448.0f;
        WreckSmoke(1.0f);
    }
}

// Four frames 32 px apart from x 384, advancing every 11 frames.
void Boss7::BehaveSegment() {
    animTimer += 1;
    if (animTimer > 10) {
        animTimer = 0;
        frame = frame >= 3 ? 0 : frame + 1;
        SetCell(384.0f + 32.0f * static_cast<float>(frame), 0.0f, 416.0f + 32.0f * static_cast<float>(frame),
                32.0f);
    }
    if (const Boss* core = FindBossByKind(kCore)) {
        scaleX = core->scaleX;
        scaleY = core->scaleY;
        state = core->state;
        alpha = core->alpha;
        if (core->hp < 0.0f && hp >= 0.0f) {
            hp = -1.0f; // it burns with the core
        }
    }
    if (const Boss* ring = FindBossByKind(kRing)) {
        // The segment lies on the spoke a quarter turn behind the ring angle; index 2 at scale 1.5
        // sits 32 × 2 × 1.5 + 32 = 128 px out. Without a ring it keeps its last place.
        const float d = 32.0f * static_cast<float>(counter) * scaleX + 32.0f;
        angle = ring->angle - kQuarter;
        worldX = ring->worldX - std::cos(angle) * d;
        worldY = ring->worldY - std::sin(angle) * d;
        boxWorldX[0] = worldX;
        boxWorldY[0] = worldY;
    }
}

void Boss7::BehaveGuard() {
    // The guard goes as soon as the core's hp drops below zero, before the other pieces.
    if (const Boss* core = FindBossByKind(kCore)) {
        worldX = core->worldX;
        worldY = core->worldY;
        scaleX = core->scaleX;
        scaleY = core->scaleY;
        hitLayer = core->hitLayer;
        state = core->state;
        if (core->hp < 0.0f) {
            Blast(worldX, worldY, 1.5f);
            DeleteSelf();
            EndUpdate();
            return;
        }
    }
    if (const Boss* ring = FindBossByKind(kRing)) {
        angle = ring->angle - kQuarter;
    }
    // Two rows of four boxes flanking the spoke.
    const float c = std::cos(angle), s = std::sin(angle);
    // The two rows are offset 32 px to either side of the spoke and step out 32, 64, 96 and 128 px
    // along it; none of these distances follow scaleX.
    const float lx = worldX - 32.0f * std::cos(angle + kQuarter),
                ly = worldY - 32.0f * std::sin(angle + kQuarter);
    const float rx = worldX - 32.0f * std::cos(angle - kQuarter),
                ry = worldY - 32.0f * std::sin(angle - kQuarter);
    for (int32_t i = 0; i < 4; ++i) {
        const float d = 32.0f * static_cast<float>(i) + 32.0f;
        boxWorldX[i] = lx - d * c;
        boxWorldY[i] = ly - d * s;
        boxWorldX[i + 4] = rx - d * c;
        boxWorldY[i + 4] = ry - d * s;
    }
}

// Guns and pods are not removed. They become immune wrecks with a wreck cell and the wrecked flag,
// and the base handling is skipped for them; every other kind gets Boss::OnDestroyed.
void Boss7::OnDestroyed() {
    if (kind == kGun) {
        hp = maxHp = kImmune;
        srcLeft = 128.0f;
        srcRight = 160.0f;
        wrecked = 1;
        return;
    }
    if (kind == kPod) {
        hp = maxHp = kImmune;
        srcTop = 320.0f;
        srcBottom = 448.0f;
        wrecked = 1;
        return;
    }
    Boss::OnDestroyed();
}

// --- patterns ------------------------------------------------------------------------------------

bool Boss7::FirePattern(int32_t pattern) {
    // Other patterns, kPatternNone included, fire nothing, and the result is always true.
    if (pattern == kPatternGunPair) {
        FireGunPair();
    } else if (pattern == kPatternFan) {
        FireFan();
    }
    return true;
}

// A slow marker and a fast bullet at the ship, up to 15 whole degrees off; the spread is drawn
// with or without a pool, the fast bullet's speed only for a pool that takes it.
void Boss7::FireGunPair() {
    const int32_t r = GameRand();
    // For example, a draw of 40 gives 40 % 31 - 15 = -6 degrees.
    const double spread = static_cast<double>(r % 31 - 15) * kPi / 180.0;
    const float aim = static_cast<float>(
        std::atan2(static_cast<double>(cameraY - worldY), static_cast<double>(cameraX - worldX)) + spread);
    if (BossLinks::HasShotPool()) {
        BossLinks::AddShot(995, worldX, worldY, aim, 1.0f, 0, 0.5f, 0);
        const int32_t rs = GameRand();
        // The fast bullet's speed is 6, 7 or 8. The sound plays even when there is no pool.
        BossLinks::AddShot(3, worldX, worldY, aim, 6.0f + static_cast<float>(rs % 3), 0, 1.0f, 0);
    }
    PlaySe(kSoundGun);
}

// Three bullets 20 degrees apart along the core's turn, each with its own random timer.
void Boss7::FireFan() {
    // Without a pool nothing is drawn, so the random stream is untouched.
    if (!BossLinks::HasShotPool()) {
        return;
    }
    for (int32_t k = -1; k <= 1; ++k) {
        // The fan follows the core's own angle, not the ship, at -20, 0 and +20 degrees, each
        // bullet with a timer of 50 to 199.
        const float a = static_cast<float>(static_cast<double>(angle) + k * 20.0 * kPi / 180.0);
        const int32_t rt = GameRand();
        BossLinks::AddShot(2, worldX, worldY, a, 4.0f, 50 + rt % 150, 1.0f, 0);
    }
}

// The base fields go first, then the two fields this class adds.
void Boss7::DigestFields(StateSink& s) const {
    Boss::DigestFields(s);
    s.Add("spin", spin);
    s.Add("patternAngle", patternAngle);
}
