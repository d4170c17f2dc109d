/*
 * Runs every piece of a second multi-part boss from one class: a core, four large and eight small
 * guards circling it, two plates turning opposite ways on it, and pods riding the lower plate. The
 * constructor applies shared defaults and SetUpKind adjusts them per kind; Behave then dispatches
 * each frame by kind. The core's hit points are armed only after AdvancePhase sees the escort
 * enemies, then the small guards, then the large guards gone. Guards are armed when the core's
 * GetParam(5) reads 1 (small) or 2 (large). Plates copy the core's maxHp and pods the lower
 * plate's, and a burning core passes the burn down the same chain.
 */
#include "Boss8.h"

#include <cmath>

#include "BossLinks.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/globals.h"
#include "effects/Explosion.h"
#include "enemies/h/EnemyH.h"

// Compilation fails if Boss8 grows past Boss::kObjectSize.
static_assert(sizeof(Boss8) <= Boss::kObjectSize, "a boss object must fit the one boss block");

namespace {

constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;
constexpr int32_t kSoundBomb05 = 1, kSoundPhase = 42, kSoundRider = 97;
constexpr float kQuarter = 1.57075f, kEighth = 0.785375f, kSixteenth = 0.3926f;
constexpr double kPi = 3.1415927;
constexpr float kLargeGuardPriority = 0.6551f, kSmallGuardPriority = 0.6550f;
// Sixteen escorts, a sixteenth turn (about 22.5 degrees) apart, fill one full turn.
constexpr int32_t kEscorts = 16;
// Written as the int 8 into the time-count task's state when the core first burns.
constexpr float kClockStopped = 8.0f;

// The hunt of this core: slow when far, turning a single-precision quarter turn off its bearing.
const Boss::ChaseRow kChase{.farAccel = 0.02f, .farCap = 2.0f, .turnOffset = 1.5707964f};

// EASY (and any other code), NORMAL, HARD.
template <class T> T ByDifficulty(T easy, T normal, T hard) {
    return difficulty == kNormal ? normal : difficulty == kHard ? hard : easy;
}

// The first EnemyH task, through which escorts, riders and lances are counted or added; it may be
// null.
EnemyH* FindEnemyH() {
    return static_cast<EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
}

float Radians(double degrees) {
    return static_cast<float>(degrees * kPi / 180.0);
}

} // namespace

// Unlike Boss7's constructor, index comes before link here. Every kind starts in play, visible and
// immune, and the core overrides the entry state and alpha.
Boss8::Boss8(int32_t bossKind, float x, float y, int32_t bossSerial, int32_t index, int32_t link)
    : Boss(BossClass::Boss8, bossKind, x, y, bossSerial) {
    counter = index;
    linkId = link;
    hitBoxCount = 1;
    speed = 1.5f;
    state = kInPlay;
    alpha = 255;
    angle = 0.0f;
    scaleX = scaleY = 1.0f;
    shadowMode = 99.0f;
    // Only the core (in AdvancePhase) and the guards (on the core's param 5) are ever given real
    // hit points here.
    hp = maxHp = kImmune;
    subMode = 505;
    SetUpKind(index);
    FinishConstruction();
}

void Boss8::SetCell(float left, float top, float right, float bottom) {
    srcLeft = left;
    srcTop = top;
    srcRight = right;
    srcBottom = bottom;
}

void Boss8::SetUpKind(int32_t index) {
    const float i = static_cast<float>(index);
    switch (kind) {
    case kCore:
        hitHalfW = hitHalfH = 80.0f;
        scoreAward = itemValue = 30000;
        speed = 5.0f;
        state = kEntering;
        alpha = 0;
        textureSlot = 16;
        SetCell(0.0f, 384.0f, 64.0f, 448.0f);
        scaleX = scaleY = 1.5f;
        shadowMode = 4.0f;
        // Because CoreFireTimer only counts up, the first armed frame takes this to 101. That is
        // past 2 × period on every difficulty, so arming opens with a wide ring.
        actionTimer = 100;
        moveMode = 551;
        counter = 0;
        subMode = 2;
        break;
    case kLargeGuard:
    case kSmallGuard: {
        const bool large = kind == kLargeGuard;
        hitHalfW = hitHalfH = large ? 48.0f : 24.0f;
        scoreAward = itemValue = large ? 2000 : 500;
        textureSlot = 13;
        if (large) {
            SetCell(0.0f, 384.0f, 128.0f, 512.0f);
        } else {
            SetCell(0.0f, 0.0f, 64.0f, 64.0f);
            // Small guards start in the outward swing.
            subMode = 500;
        }
        // Large guards start a quarter turn apart and small ones an eighth apart, so each set
        // covers a full circle.
        patternAngle = i * (large ? kQuarter : kEighth);
        const int32_t r = GameRand();
        // The first shot waits 0 to 49 frames, but the countdown runs only once the guard is
        // armed.
        actionTimer = r % 50;
        break;
    }
    case kLowerPlate:
    case kUpperPlate: {
        scoreAward = itemValue = 2000;
        textureSlot = 16;
        if (kind == kLowerPlate) {
            SetCell(0.0f, 0.0f, 256.0f, 256.0f);
        } else {
            SetCell(256.0f, 0.0f, 512.0f, 256.0f);
        }
        scaleX = scaleY = 1.5f;
        // Each plate starts index × 22.5 degrees round.
        angle = i * kSixteenth;
        const int32_t r = GameRand();
        actionTimer = r % 100 + 200; // kept, never used
        break;
    }
    case kInnerPod:
    case kOuterPod: {
        scoreAward = 1000;
        itemValue = 500;
        textureSlot = 16;
        if (kind == kInnerPod) {
            SetCell(0.0f, 320.0f, 64.0f, 384.0f);
            // Inner pods start at (index + 1) quarter turns and outer pods at index quarters plus
            // an eighth, so the two sets interleave 45 degrees apart; patternAngle keeps this
            // start offset.
            angle = i * kQuarter + kQuarter;
        } else {
            SetCell(0.0f, 448.0f, 64.0f, 512.0f);
            angle = i * kQuarter + kEighth;
        }
        scaleX = scaleY = 1.5f;
        patternAngle = angle;
        const int32_t r = GameRand();
        actionTimer = r % 100 + 200; // kept, never used
        break;
    }
    default:
        break;
    }
}

// Both plate kinds share one routine, and so do both pod kinds.
void Boss8::Behave() {
    switch (kind) {
    case kCore:
        BehaveCore();
        break;
    case kLargeGuard:
        BehaveLargeGuard();
        break;
    case kSmallGuard:
        BehaveSmallGuard();
        break;
    case kLowerPlate:
    case kUpperPlate:
        BehavePlate();
        break;
    case kInnerPod:
    case kOuterPod:
        BehavePod();
        break;
    default:
        break;
    }
}

// A burning piece loses a point on about one frame in five; a pod, drawing again, one in twenty-five.
void Boss8::DyingStep() {
    // When the base asks for it, every shot is cancelled before the burn step.
    if (CancelsShotsWhileDying()) {
        BossLinks::CancelAllShots();
    }
    int32_t r = GameRand() % 20;
    if (kind == kInnerPod || kind == kOuterPod) {
        r = GameRand() % 100;
    }
    // The four hits pick a quadrant for the 0 to 31 px offset: 1 gives (+x, +y), 10 gives (+x,
    // -y), 7 gives (-x, +y) and 3 gives (-x, -y).
    if (r == 7 || r == 10 || r == 1 || r == 3) {
        PlaySe(kSoundBomb05);
        if (void* block = AllocExplosion()) {
            const int32_t ry = GameRand();
            const int32_t rx = GameRand();
            const float dy = static_cast<float>(ry % 32);
            const float dx = static_cast<float>(rx % 32);
            const float sx = r == 10 || r == 1 ? 1.0f : -1.0f;
            const float sy = r == 7 || r == 1 ? 1.0f : -1.0f;
            new (block) Explosion(2, worldX + sx * dx, worldY + sy * dy, 0.75f, 0.75f, velX, velY);
        }
        hp -= 1.0f;
    }
    // The piece is marked dying on every call, with or without a hit.
    state = kDying;
}

// --- the core ------------------------------------------------------------------------------------

void Boss8::BehaveCore() {
    // This runs only on the first frame of burning: subMode 8 blocks a repeat and stops the time
    // counter once.
    if (subMode != 8 && hp < 0.0f) {
        subMode = 8;
        if (TaskEx* clock = FindTaskByGroup(TaskGroup::TimeCount, 0)) {
            clock->state = static_cast<int32_t>(kClockStopped);
        }
    }
    // Phase, fade, firing and riders are decided before this frame's movement.
    AdvancePhase();
    alpha = alpha + 4 > 255 ? 255 : alpha + 4;
    CoreFireTimer();
    MaybeRider();
    if (state == kEntering || state == kEntryGlow) {
        EntryStep(0.8);
    } else if (hp >= 0.0f) {
        ChaseStep(kChase, patternAngle);
    } else {
        HoldFightWhileDying(true);
        BurningSmoke();
        worldY += 0.05f;
    }
    animTimer += 1;
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
    // Eight 64-px frames, advancing every 7 frames; animFrame 5 reads 320 to 384.
    if (animTimer > 6) {
        animTimer = 0;
        animFrame = animFrame >= 7 ? 0 : animFrame + 1;
    }
    srcLeft = static_cast<float>(animFrame) * 64.0f;
    srcRight = srcLeft + 64.0f;
}

// Escorts, then small guards, then large guards; the first two steps may come in one frame.
void Boss8::AdvancePhase() {
    // For the core, spin is the phase: 0 while escorts remain, 1 while small guards remain, 2
    // while large guards remain, 3 once armed. Phase 0 advances only while an EnemyH task exists.
    if (state != kEntering && state != kEntryGlow && spin == 0.0f) {
        const EnemyH* pool = FindEnemyH();
        if (pool != nullptr && pool->CountKind(kEscortKind) == 0) {
            PlaySe(kSoundPhase);
            spin = 1.0f;
        }
    }
    if (spin == 1.0f) {
        if (FindBossByKind(kSmallGuard) == nullptr) {
            PlaySe(kSoundPhase);
            spin = 2.0f;
        }
    } else if (spin == 2.0f) {
        if (FindBossByKind(kLargeGuard) == nullptr) {
            spin = 3.0f;
            PlaySe(kSoundPhase);
            // Armed hit points are 1600 on easy, 2000 on normal and 2400 on hard, and the core
            // switches to texture 15.
            hp = maxHp = ByDifficulty(1600.0f, 2000.0f, 2400.0f);
            textureSlot = 15;
        }
    }
}

// Once the core can be hurt it fires a full ring at the P-th frame of each cycle of 2P + 1 and a wide
// ring at its last, with a chance of a rider after the wide ring.
void Boss8::CoreFireTimer() {
    // It fires only when armed, slower than 3 px a frame, in play and not burning. On NORMAL (P =
    // 30) the ring comes at count 30 and the wide ring at 61, which resets the count.
    if (maxHp == kImmune || speed >= 3.0f || state != kInPlay || hp < 0.0f) {
        return;
    }
    const int32_t period = ByDifficulty(50, 30, 20);
    actionTimer += 1;
    if (actionTimer == period) {
        attackPattern = kPatternRing;
        fireFlag = 1;
    } else if (actionTimer > 2 * period) {
        attackPattern = kPatternWideRing;
        fireFlag = 1;
        actionTimer = 0;
        bool rider;
        // Rider odds fall with difficulty: 1 in 15 on hard, 1 in 10 on normal and 1 in 5
        // otherwise.
        if (difficulty == kHard) {
            rider = GameRand() % 15 == 7;
        } else if (difficulty == kNormal) {
            rider = GameRand() % 10 == 7;
        } else {
            rider = GameRand() % 5 == 2;
        }
        if (rider) {
            PlaySe(kSoundRider);
            BossLinks::AddEnemyH(kRiderKind, worldX, worldY, angle, 0, serial);
        }
    }
}

// While it cannot be hurt and hunts (the entry included), riders now and then; none on EASY.
void Boss8::MaybeRider() {
    // About one frame in 150, outside easy, while the move mode is 550 or 551 and the core is
    // immune.
    if ((moveMode != 551 && moveMode != 550) || maxHp != kImmune || difficulty == kEasy) {
        return;
    }
    if (GameRand() % 150 == 7) {
        PlaySe(kSoundRider);
        BossLinks::AddEnemyH(kRiderKind, worldX, worldY, angle, 0, serial);
    }
}

// Spawns the four large and eight small guards at the core, linked to kCore. The escorts come only
// if an EnemyH task exists, each taking the next objectSerial.
void Boss8::OnEntryEnd() {
    moveMode = 8;
    counter = 0;
    for (int32_t index = 0; index < 4; ++index) {
        CreateBossPart<Boss8>(kLargeGuardPriority, kLargeGuard, worldX, worldY, index, kCore);
    }
    for (int32_t index = 0; index < 8; ++index) {
        CreateBossPart<Boss8>(kSmallGuardPriority, kSmallGuard, worldX, worldY, index, kCore);
    }
    if (FindEnemyH() != nullptr) {
        for (int32_t i = 0; i < kEscorts; ++i) {
            BossLinks::AddEnemyH(kEscortKind, worldX, worldY, static_cast<float>(i) * kSixteenth,
                                 objectSerial, kCore);
            objectSerial += 1;
        }
    }
}

// --- the guards ----------------------------------------------------------------------------------

void Boss8::BehaveLargeGuard() {
    // Once armed, a lance comes every 0 to 79 frames on easy, 0 to 69 on normal and 0 to 59 on
    // hard.
    if (maxHp != kImmune) {
        actionTimer -= 1;
        if (actionTimer < 0) {
            const int32_t r = GameRand();
            actionTimer = r % ByDifficulty(80, 70, 60);
            attackPattern = kPatternLance;
            fireFlag = 1;
        }
    }
    animTimer += 1;
    if (animTimer > 8) {
        animTimer = 0;
        frame += 1;
    }
    // Immune large guards cycle four frames on row 384. Armed ones cycle eight frames in two rows
    // of four from 128, so frame 5 reads x 128 to 256, y 256 to 384.
    if (maxHp == kImmune) {
        frame = frame > 3 ? 0 : frame;
        SetCell(static_cast<float>(frame) * 128.0f, 384.0f, static_cast<float>(frame) * 128.0f + 128.0f,
                512.0f);
    } else {
        frame = frame > 7 ? 0 : frame;
        const float col = static_cast<float>(frame % 4) * 128.0f,
                    row = static_cast<float>(frame / 4) * 128.0f;
        SetCell(col, row + 128.0f, col + 128.0f, row + 256.0f);
    }
    // Every core among the boss tasks is applied in turn; with none, the guard holds still.
    for (int32_t n = 0; n < CountTasksOfGroup(TaskGroup::Boss); ++n) {
        const TaskEx* task = FindTaskByGroup(TaskGroup::Boss, n);
        if (task == nullptr || task->kind != kCore) {
            continue;
        }
        const Boss8* core = static_cast<const Boss8*>(task);
        scaleX = core->scaleX;
        scaleY = core->scaleY;
        state = core->state;
        alpha = core->alpha;
        if (core->hp < 0.0f && hp >= 0.0f) {
            hp = -1.0f;
        }
        // Here spin is the orbit radius, growing 1 px a frame up to 200 while the orbit turns 0.01
        // rad a frame.
        if (spin < 200.0f) {
            spin += 1.0f;
        }
        angle += 0.05f;
        patternAngle += 0.01f;
        worldX = core->worldX - std::cos(patternAngle) * spin;
        worldY = core->worldY - std::sin(patternAngle) * spin;
        boxWorldX[0] = worldX;
        boxWorldY[0] = worldY;
        if (maxHp == kImmune && static_cast<int32_t>(core->GetParam(5)) == 2) {
            hp = maxHp = ByDifficulty(128.0f, 160.0f, 192.0f);
        }
    }
}

void Boss8::BehaveSmallGuard() {
    if (maxHp != kImmune) {
        actionTimer -= 1;
        if (actionTimer < 0) {
            const int32_t r = GameRand();
            // Armed small guards fire every 0 to 19 frames on easy, 0 to 11 on normal and 0 to 7
            // on hard, on a coin toss between a loose shot and an aimed spread.
            actionTimer = r % ByDifficulty(20, 12, 8);
            const int32_t x = GameRand() % 2;
            attackPattern = x == 1 ? kPatternLoose : kPatternAimedSpread;
            fireFlag = 1;
        }
    }
    animTimer += 1;
    if (animTimer > 8) {
        animTimer = 0;
        frame += 1;
    }
    const bool immune = maxHp == kImmune;
    // Immune frames 0 to 3 read row 0 and armed frames 0 to 7 read row 64; armed frame 6 reads x
    // 384 to 448.
    frame = frame > (immune ? 3 : 7) ? 0 : frame;
    const float top = immune ? 0.0f : 64.0f;
    SetCell(static_cast<float>(frame) * 64.0f, top, static_cast<float>(frame) * 64.0f + 64.0f, top + 64.0f);
    const Boss8* core = static_cast<const Boss8*>(FindBossByKind(kCore));
    if (core == nullptr) {
        return; // it stays where it is
    }
    // Drawn 0.25 larger than the core, so 1.75 at the core's 1.5.
    scaleX = core->scaleX + 0.25f;
    scaleY = core->scaleY + 0.25f;
    state = core->state;
    alpha = core->alpha;
    if (core->hp < 0.0f && hp >= 0.0f) {
        hp = -1.0f;
    }
    // Out to 400 first, then swinging between 96 and 400.
    if (subMode == 500) {
        // Starting from 0, it reaches 400 after 400 frames, then takes 304 frames back down to 96.
        if (spin < 400.0f) {
            spin += 1.0f;
        } else {
            subMode = 501;
        }
    } else if (subMode == 501) {
        if (spin > 96.0f) {
            spin -= 1.0f;
        } else {
            subMode = 500;
        }
    }
    // The small guards orbit the other way from the large ones and more slowly.
    angle -= 0.05f;
    patternAngle -= 0.005f;
    worldX = core->worldX - std::cos(patternAngle) * spin;
    worldY = core->worldY - std::sin(patternAngle) * spin;
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
    if (maxHp == kImmune && static_cast<int32_t>(core->GetParam(5)) == 1) {
        hp = maxHp = ByDifficulty(64.0f, 96.0f, 128.0f);
    }
}

// --- the plates and pods -------------------------------------------------------------------------

void Boss8::BehavePlate() {
    // The lower plate turns -0.015 rad a frame and the upper +0.015.
    angle += kind == kLowerPlate ? -0.015f : 0.015f;
    const Boss* core = FindBossByKind(kCore);
    if (core == nullptr) {
        DeleteSelf();
        EndUpdate();
        return;
    }
    worldX = core->worldX;
    worldY = core->worldY;
    alpha = core->alpha;
    scaleX = core->scaleX;
    scaleY = core->scaleY;
    state = core->state;
    hitLayer = core->hitLayer;
    maxHp = core->maxHp; // grey and immune exactly while the core is
    // The first frame the core's hp is below 10000, each plate switches texture and marks itself
    // turned; the new slot keeps this from repeating.
    if (textureSlot == 16 && core->hp < 10000.0f) {
        textureSlot = 15;
        counter2 = kPlatesTurned;
    }
    // Only the lower plate passes on the burn, and the pods read it from there.
    if (kind == kLowerPlate && counter2 == kPlatesTurned && core->hp < 0.0f) {
        textureSlot = 15;
        counter2 = kPlatesBurn;
    }
}

void Boss8::BehavePod() {
    animTimer += 1;
    if (animTimer > (kind == kInnerPod ? 6 : 8)) {
        animTimer = 0;
        frame = frame >= 7 ? 0 : frame + 1;
    }
    srcLeft = static_cast<float>(frame) * 64.0f;
    srcRight = srcLeft + 64.0f;
    // Pods ride only the lower plate.
    const Boss* plate = FindBossByKind(kLowerPlate);
    if (plate == nullptr) {
        DeleteSelf(); // gone with the plates, without a score
        EndUpdate();
        return;
    }
    alpha = plate->alpha;
    scaleX = plate->scaleX;
    scaleY = plate->scaleY;
    // At scale 1.5 the inner pods ride 144 px out and the outer ones 168 px.
    const float r = scaleX * (kind == kInnerPod ? 96.0f : 112.0f);
    angle = plate->angle + static_cast<float>(counter) * kQuarter;
    worldX = plate->worldX - std::cos(plate->angle + patternAngle) * r;
    worldY = plate->worldY - std::sin(plate->angle + patternAngle) * r;
    maxHp = plate->maxHp;
    hitLayer = plate->hitLayer;
    state = plate->state;
    // Only a pod with positive hp is set burning.
    if (hp > 0.0f && plate->counter2 == kPlatesBurn) {
        hp = -1.0f;
    }
    if (textureSlot == 16 && plate->counter2 == kPlatesTurned) {
        textureSlot = 15;
    }
}

void Boss8::OnDestroyed() {
    // Plates stay on as immune wrecks with a changed cell and the wrecked flag; every other kind
    // gets the base handling.
    if (kind == kLowerPlate) {
        hp = maxHp = kImmune;
        srcLeft = 128.0f;
        srcRight = 160.0f;
        wrecked = 1;
        return;
    }
    if (kind == kUpperPlate) {
        hp = maxHp = kImmune;
        srcTop = 320.0f;
        srcBottom = 448.0f;
        wrecked = 1;
        return;
    }
    Boss::OnDestroyed();
}

// --- patterns ------------------------------------------------------------------------------------

bool Boss8::FirePattern(int32_t pattern) {
    switch (pattern) {
    case kPatternRing:
        // 18 shots 20 degrees apart at speed 5, and 12 shots 40 degrees apart at speed 6.
        FireRing(18, 20.0f, 5.0f);
        break;
    case kPatternWideRing:
        FireRing(12, 40.0f, 6.0f);
        break;
    case kPatternAimedSpread:
        FireAimedSpread();
        break;
    case kPatternLoose:
        FireLoose();
        break;
    case kPatternLance:
        FireLance();
        break;
    default:
        break;
    }
    return true;
}

namespace {
// The angle in radians from (x, y) to the camera position.
double AimAtShip(float x, float y) {
    return std::atan2(static_cast<double>(cameraY - y), static_cast<double>(cameraX - x));
}
} // namespace

// Without a pool nothing fires. The first shot goes straight at the ship and the rest step round
// from it.
void Boss8::FireRing(int32_t count, float stepDegrees, float bulletSpeed) {
    if (!BossLinks::HasShotPool()) {
        return;
    }
    const double a = AimAtShip(worldX, worldY);
    for (int32_t i = 0; i < count; ++i) {
        const float dir = static_cast<float>(a + static_cast<double>(i) * stepDegrees * kPi / 180.0);
        BossLinks::AddShot(31, worldX, worldY, dir, bulletSpeed, 0, 3.0f, 0);
    }
}

// Up to 45 degrees either side of the ship, 2.0 to 4.5 px a frame; the speed is drawn first.
void Boss8::FireAimedSpread() {
    const int32_t rf = GameRand();
    // For example, draws of 1234 and 10 give speed 3.234 at 35 degrees short of the ship. Both
    // draws happen even without a pool.
    const double f = static_cast<double>(rf % 2500) / 1000.0;
    const int32_t e = GameRand() % 91;
    if (BossLinks::HasShotPool()) {
        const float dir = static_cast<float>(AimAtShip(worldX, worldY) + (e - 45) * kPi / 180.0);
        BossLinks::AddShot(31, worldX, worldY, dir, static_cast<float>(2.0 + f), 0, 1.5f, 0);
    }
}

// Any direction; one draw between the direction and the speed goes unused.
void Boss8::FireLoose() {
    const int32_t g = GameRand() % 360;
    const int32_t unused = GameRand() % 2500;
    (void)unused;
    const int32_t rf = GameRand();
    const double f = static_cast<double>(rf % 2500) / 1000.0;
    if (BossLinks::HasShotPool()) {
        // For example, g = 90 gives about 1.5708 rad.
        BossLinks::AddShot(31, worldX, worldY, Radians(g), static_cast<float>(2.0 + f), 0, 1.5f, 0);
    }
}

void Boss8::FireLance() {
    // A lance is added only while a player task exists, aimed at the ship.
    if (FindTaskByGroup(TaskGroup::Player, 0) == nullptr) {
        return;
    }
    BossLinks::AddEnemyH(kLanceKind, worldX, worldY, static_cast<float>(AimAtShip(worldX, worldY)), 0, 0);
}

// The base fields go first, then spin, which is the phase for the core and the radius for the
// guards, and patternAngle.
void Boss8::DigestFields(StateSink& s) const {
    Boss::DigestFields(s);
    s.Add("spin", spin);
    s.Add("patternAngle", patternAngle);
}
