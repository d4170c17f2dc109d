// The set-up of each missile and shot kind: hit layer, locks, speed, scale, cell and the kind's own
// start values, with its random draws in their order.
#include <cmath>
#include <cstdio>

#include "enemies/h/EnemyH.h"
#include "enemies/h/EnemyHMissiles.h"
#include "core/KeyGet.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "text/ControlMessage2.h"

namespace EnemyHMissiles {

namespace {

// kIdle is written into bank and fireTimer of every entry Apply sets up, and is the firePattern of
// the rows that give no other value.
constexpr int32_t kIdle = 999;
// Start values for subState, one per row; SetUpLaunched also writes kGrowing after Apply has
// written kActive.
constexpr int32_t kGrowing = 43, kActive = 2, kGrowingFlat = -1, kPulseStart = 500, kSmallPulse = 501;
constexpr int32_t kSeeking = 4;
// Values written to textureSlot by the row's sheet column.
constexpr int32_t kSheetMain = 2, kSheetFlares = 23, kSheetBombs = 26;

// What a row of the set-up table gives; scale and hit size are both kept square.
struct Row {
    // hitLayer and lockCount go straight to their columns; hp fills both hp and maxHp, scale fills
    // both axes, hitHalf fills both half-width and half-height, and cell fills both frame and
    // baseFrame.
    int32_t hitLayer;
    int32_t lockCount;
    float hp;
    float scale, targetScale;
    float hitHalf;
    int32_t subState;
    int32_t cell;
    int32_t sheet;
    int32_t firePattern;
};

// Writes the fixed defaults, then the row. Callers that need a different value overwrite it after
// this call, so Apply must come first; SetUpLaunched's scale and SetUpImpactOrSeeker's scoreValue
// rely on that order.
void Apply(EnemyH::Entries& e, int32_t i, const Row& r) {
    e.bank[i] = kIdle;
    e.deathMode[i] = -1; // no item
    e.itemValue[i] = -1;
    e.fireTimer[i] = kIdle;
    e.scoreValue[i] = 1;
    e.hitLayer[i] = r.hitLayer;
    e.lockCount[i] = r.lockCount;
    e.hp[i] = e.maxHp[i] = r.hp;
    e.scaleX[i] = e.scaleY[i] = r.scale;
    e.targetScale[i] = r.targetScale;
    e.hitHalfW[i] = e.hitHalfH[i] = r.hitHalf;
    e.subState[i] = r.subState;
    e.frame[i] = e.baseFrame[i] = r.cell;
    e.textureSlot[i] = r.sheet;
    e.firePattern[i] = r.firePattern;
}

// Speed along the launch angle.
void Launch(EnemyH::Entries& e, int32_t i, float speed) {
    e.speed[i] = speed;
    e.velX[i] = std::cos(e.angle[i]) * speed;
    e.velY[i] = std::sin(e.angle[i]) * speed;
}

// r % n / d + add, worked in double and kept as a float.
float Drawn(int32_t n, double d, double add) {
    // Each call takes exactly one GameRand draw, so the order of Drawn calls fixes which values
    // come out. For a draw of 37, Drawn(10, 10.0, 1.0) gives 7 / 10 + 1 = 1.7.
    const int32_t r = GameRand();
    return static_cast<float>(static_cast<double>(r % n) / d + add);
}

void PostLockOnWarning() {
    char line[64];
    // snprintf cuts the text to fit the 64-byte buffer.
    std::snprintf(line, sizeof line, "%s", kLockOnWarning);
    // Without a ControlMessage2 task the warning is skipped and set-up goes on.
    if (auto* log = static_cast<ControlMessage2*>(FindTaskByGroup(TaskGroup::ControlMessage2, 0))) {
        log->AddTextLine(2, line, -1, 32.0f, 64.0f, 0.75f, 0.75f, 0.0f, 1.0f, 200);
    }
}

// The pool's reference speed follows the ship's top speed; without the ship's controls it stays.
void TakeReferenceSpeed(EnemyH& pool, float less) {
    if (const auto* keys = static_cast<const KeyGet*>(FindTaskByGroup(TaskGroup::KeyGet, 0))) {
        pool.speed = keys->TopSpeed() - less;
    }
}

void SetUpHoming(EnemyH& pool, int32_t i, float less) {
    EnemyH::Entries& e = pool.e;
    // Runs before Apply; for kHomingSlow, `less` is 2, so a top speed of 8 leaves pool.speed at 6.
    TakeReferenceSpeed(pool, less);
    Apply(e, i, {75, -1, 1.0f, 0.4f, 0.8f, 6.0f, kGrowing, 255, kSheetMain, kIdle});
    // For a non-negative draw, s lies in 1.0..1.9 in steps of 0.1 and serves as both the launch
    // speed and maxSpeed.
    const float s = Drawn(10, 10.0, 1.0);
    e.maxSpeed[i] = s;
    Launch(e, i, s);
    e.cycle[i] = 9000;
    PostLockOnWarning();
    e.kind[i] = kHoming; // a slow one flies as a homing missile from its first frame
}

void SetUpLaunched(EnemyH& pool, int32_t i) {
    EnemyH::Entries& e = pool.e;
    Apply(e, i, {75, -1, 1.0f, 0.0f, 0.85f, 0.0f, kActive, 255, kSheetMain, kIdle});
    // Two draws in this order: the launch speed (1.0..2.49) first, then maxSpeed (6.0..15.9).
    // Swapping the lines swaps which draw feeds which value.
    const float s = Drawn(150, 100.0, 1.0);
    e.maxSpeed[i] = Drawn(100, 10.0, 6.0);
    Launch(e, i, s);
    e.cycle[i] = 9000;
    // ownerId carries the size in hundredths: 85 gives scale 0.85 and a hit half-size of 5.1,
    // replacing the row's 0.0.
    const float scale = static_cast<float>(static_cast<double>(e.ownerId[i]) / 100.0);
    e.scaleX[i] = e.scaleY[i] = scale;
    e.hitHalfW[i] = e.hitHalfH[i] = scale * 6.0f;
    PostLockOnWarning();
    e.subState[i] = kGrowing;
}

// Kinds 206 and 207 carry a small whole number in their angle argument.
int32_t CycleFromAngle(float a) {
    // Truncates toward zero, then divides by 4 in integers: an angle of 13.0 gives cycle 3.
    return static_cast<int32_t>(a) / 4;
}

void SetUpImpactOrSeeker(int32_t kind, EnemyH::Entries& e, int32_t i) {
    // Read before angle is cleared below; cycle is derived from it.
    const float a = e.angle[i];
    if (kind == kImpact) {
        Apply(e, i, {77, -1, 1.0f, 3.5f, 1.0f, 16.0f, kActive, 32, kSheetFlares, 21});
        e.speed[i] = Drawn(500, 100.0, 13.0); // drawn though the impact never moves
    } else {
        // The seeker takes kImmuneHp and a zero hit size, and its alpha is set to 0.
        Apply(e, i, {77, -1, EnemyH::kImmuneHp, 3.5f, 1.5f, 0.0f, kActive, 48, kSheetFlares, kIdle});
        e.speed[i] = Drawn(500, 100.0, 1.0);
        e.alpha[i] = 0;
    }
    // Overwrites Apply's score of 1 for both kinds.
    e.scoreValue[i] = 0;
    e.cycle[i] = CycleFromAngle(a);
    e.angle[i] = 0.0f;
    e.state[i] = kSeeking;
    e.shadowMode[i] = 0;
    if (kind == kSeeker) {
        // Two draws, x then y; for non-negative draws each offset lies in -128..127.
        const int32_t gx = GameRand();
        e.aimOffsetX[i] = static_cast<float>(gx % 256 - 128);
        const int32_t gy = GameRand();
        e.aimOffsetY[i] = static_cast<float>(gy % 256 - 128);
        PostLockOnWarning();
    }
}

void SetUpShells(int32_t kind, EnemyH::Entries& e, int32_t i) {
    switch (kind) {
    case kCurving:
    case kSlowing:
        Apply(e, i,
              {75, 1, 1.0f, 0.5f, 1.0f, 8.0f, kind == kCurving ? kSeeking : kActive, 112, kSheetMain, 20});
        e.maxSpeed[i] = kind == kCurving ? 10.0f : 3.0f;
        Launch(e, i, e.maxSpeed[i]);
        e.lifeTimer[i] = e.serial[i]; // the homing time came in the serial
        break;
    case kShell:
        Apply(e, i, {76, -1, 1.0f, 0.5f, 1.0f, 16.0f, kActive, 112, kSheetMain, kIdle});
        e.maxSpeed[i] = 11.0f;
        Launch(e, i, 11.0f);
        // The shadow mode depends on the global stageId.
        e.shadowMode[i] = stageId == 6 ? 10 : 6;
        break;
    case kFlare:
        Apply(e, i, {77, -1, 1.0f, 0.5f, 0.5f, 0.0f, kActive, 24, kSheetFlares, kIdle});
        // maxSpeed is not written for the flare.
        Launch(e, i, 0.5f);
        e.scoreValue[i] = 0;
        e.shadowMode[i] = 9;
        break;
    default:
        break;
    }
}

void SetUpFloaters(int32_t kind, EnemyH::Entries& e, int32_t i) {
    switch (kind) {
    case kSpinner:
        Apply(e, i, {75, -1, 1.0f, 0.5f, 1.5f, 12.0f, kGrowing, 144, kSheetFlares, kIdle});
        Launch(e, i, Drawn(300, 100.0, 1.0));
        e.alpha[i] = 192;
        // An ownerId of 9999 starts the spinner smaller and in kSmallPulse.
        if (e.ownerId[i] == 9999) {
            e.scaleX[i] = e.scaleY[i] = 0.25f;
            e.targetScale[i] = 0.75f;
            e.subState[i] = kSmallPulse;
        }
        // Drawn after Launch, so this angle does not change the velocity already set.
        e.angle[i] = Drawn(618, 100.0, 0.0);
        // Checked last, so on stage 12 its target scale of 0.8 wins even over the 9999 case.
        if (stageId == 12) {
            e.targetScale[i] = 0.8f;
            e.hitHalfW[i] = e.hitHalfH[i] = 10.0f;
        }
        break;
    case kBubble:
        Apply(e, i, {75, -1, 1.0f, 0.5f, 2.0f, 12.0f, kGrowingFlat, 168, kSheetFlares, kIdle});
        Launch(e, i, Drawn(100, 100.0, 1.0));
        e.alpha[i] = 160;
        e.angle[i] = Drawn(618, 100.0, 0.0);
        e.shadowMode[i] = 0;
        break;
    case kTimeBomb: {
        Apply(e, i, {75, -1, 0.1f, 0.2f, 0.0f, 12.0f, kPulseStart, 96, kSheetBombs, kIdle});
        Launch(e, i, 1.5f);
        const int32_t r = GameRand();
        // lifeTimer lies in 300..699 for a non-negative draw, and targetScale is lifeTimer / 200:
        // 500 gives 2.5, replacing the row's 0.
        e.lifeTimer[i] = r % 400 + 300;
        e.targetScale[i] = static_cast<float>(static_cast<double>(e.lifeTimer[i]) / 200.0);
        e.shadowMode[i] = 14;
        break;
    }
    case kRocket: {
        // Drawn before Apply, but stored after it, because Apply writes kIdle into fireTimer.
        const int32_t r = GameRand();
        Apply(e, i, {75, 1, 1.0f, 0.25f, 1.0f, 3.0f, kGrowingFlat, 112, kSheetBombs, 29});
        e.fireTimer[i] = r % 100;
        Launch(e, i, 6.0f);
        e.shadowMode[i] = -1;
        break;
    }
    default:
        break;
    }
}

} // namespace

// A kind outside 200..212 returns false with the entry untouched. The default branch takes
// 209..212, since every other kind in the family has its own case.
bool SetUp(EnemyH& pool, int32_t i) {
    const int32_t kind = pool.e.kind[i];
    if (!IsMissileKind(kind)) {
        return false;
    }
    switch (kind) {
    case kHoming:
        SetUpHoming(pool, i, 0.0f);
        break;
    case kHomingSlow:
        SetUpHoming(pool, i, 2.0f);
        break;
    case kLaunched:
        SetUpLaunched(pool, i);
        break;
    case kImpact:
    case kSeeker:
        SetUpImpactOrSeeker(kind, pool.e, i);
        break;
    case kCurving:
    case kSlowing:
    case kShell:
    case kFlare:
        SetUpShells(kind, pool.e, i);
        break;
    default:
        SetUpFloaters(kind, pool.e, i);
        break;
    }
    return true;
}

} // namespace EnemyHMissiles
