/*
 * Builds every object of the final boss from one per-kind table and runs the core's own behaviour.
 * The constructor looks the kind up in kKinds and copies the row into the common fields, drawing
 * random timers and speeds where the row asks. Behave sends the core to BehaveCore and every other
 * kind to BehavePart. Each core frame picks a lamp frame from the distance to the ship, turns the
 * core toward the ship, and then runs entry, dying or the current movement mode. The chosen step
 * sets velX/velY, AttackModeStep advances the attack cycle, and TerrainMove applies the velocity
 * only where the ground allows it. On destruction a cannon kills its arm pieces and loosens the
 * core's hold, while the hatch and bay stay behind as wreckage.
 */
#include "BossC.h"

#include <cmath>

#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/globals.h"
#include "effects/Efect1.h"
#include "stages/StageBase.h"

static_assert(sizeof(BossC) <= Boss::kObjectSize, "a boss object must fit the one boss block");

namespace {

constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;
// Angles in Turn and Face are kept in 0 to kFullTurn. These rounded constants set the wrap points,
// and Face uses the finer kRightAngle.
constexpr float kQuarterTurn = 1.57075f, kHalfTurn = 3.1415f, kFullTurn = 6.283f;
constexpr float kRightAngle = 1.5707963705f;
// Radians per frame that Face turns the core, so a half turn takes about 74 frames.
constexpr float kFacingStep = 0.0425f;
constexpr int32_t kSoundEntryDone = 35;
// StartTravel aims at this y and a random x column.
constexpr float kTravelRowY = 3648.0f; // the row of open ground a travel heads for

// How a kind's first action timer is made.
enum class Timer : int32_t { Fixed, Upto10, From200 };

// What the constructor sets per kind; a value left out is the common one.
struct KindRow {
    int32_t kind;
    // Number of hit boxes, each with the half size below. Zero means the part cannot be hit.
    int32_t boxes = 0;
    float half = 0.0f;
    // Parts without a listed hp stay immune.
    float hp = Boss::kImmune;
    // Parts start held back unless the row says otherwise.
    int32_t state = Boss::kHeldBack;
    int32_t alpha = 0;
    int32_t award = 3000, item = 5000;
    int32_t pattern = 16;
    Timer timerRule = Timer::Fixed;
    int32_t timer = 100;
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    float scale = 0.5f;
    float speed = 0.0f;
    bool drawsSpeed = false; // 2.0 to just under 3.0, drawn after the timer
    // `partMode` is copied into the common `subMode` field. The core's `attackMode` from its row
    // is overwritten in SetUpKind.
    int32_t moveMode = 2, pulseMode = -1, attackMode = 0, partMode = 2;
    float angle = 0.0f, aux = 0.0f, moveAngle = 0.0f;
    // Copied into `shadowMode`.
    float shadow = 99.0f;
};

// In the order the boss is made.
constexpr KindRow kKinds[] = {
    {.kind = BossC::kCore,
     .boxes = 1,
     .half = 16,
     .award = 30000,
     .item = 50000,
     .left = 480,
     .top = 480,
     .right = 512,
     .bottom = 512,
     .speed = 5.0f,
     .moveMode = BossC::kIdle,
     .pulseMode = BossC::kSpeedingUp,
     .aux = 20.0f},
    {.kind = BossC::kGun,
     .award = 30000,
     .item = 50000,
     .pattern = 4,
     .right = 32,
     .bottom = 32,
     .speed = 5.0f,
     .moveMode = BossC::kIdle,
     .attackMode = 503,
     .shadow = 1.0f},
    {.kind = BossC::kCarrier,
     .state = Boss::kInPlay,
     .alpha = 255,
     .award = 2000,
     .item = 2000,
     .pattern = 22,
     .timer = 0,
     .top = 32,
     .right = 64,
     .bottom = 96,
     .scale = 1.0f,
     .speed = 1.5f,
     .partMode = 505},
    {.kind = BossC::kLauncher,
     .boxes = 1,
     .half = 16,
     .state = Boss::kInPlay,
     .alpha = 255,
     .award = 2000,
     .item = 2000,
     .pattern = 22,
     .timerRule = Timer::Upto10,
     .left = 256,
     .top = 32,
     .right = 320,
     .bottom = 96,
     .scale = 1.0f,
     .speed = 1.5f,
     .partMode = 505},
    {.kind = BossC::kShield,
     .hp = 32,
     .state = Boss::kInPlay,
     .alpha = 255,
     .award = 200,
     .item = 200,
     .pattern = 999,
     .timerRule = Timer::From200,
     .top = 160,
     .right = 80,
     .bottom = 224,
     .scale = 1.0f,
     .speed = 1.5f,
     .partMode = 505},
    {.kind = BossC::kLight,
     .hp = 32,
     .state = Boss::kInPlay,
     .alpha = 192,
     .award = 0,
     .item = 0,
     .pattern = 999,
     .timerRule = Timer::From200,
     .left = 256,
     .right = 320,
     .bottom = 32,
     .scale = 1.0f,
     .speed = 1.5f,
     .partMode = 505},
    {.kind = BossC::kHatch,
     .hp = 32,
     .state = Boss::kInPlay,
     .alpha = 255,
     .award = 200,
     .item = 200,
     .pattern = 999,
     .timerRule = Timer::From200,
     .top = 96,
     .right = 32,
     .bottom = 160,
     .scale = 1.0f,
     .drawsSpeed = true,
     .attackMode = 8,
     .partMode = 505},
    {.kind = BossC::kBay,
     .hp = 32,
     .state = Boss::kInPlay,
     .alpha = 255,
     .award = 200,
     .item = 200,
     .pattern = 999,
     .timerRule = Timer::From200,
     .left = 352,
     .top = 96,
     .right = 384,
     .bottom = 160,
     .scale = 1.0f,
     .drawsSpeed = true,
     .partMode = BossC::kClosed},
    {.kind = BossC::kLampL,
     .hp = 32,
     .state = Boss::kInPlay,
     .alpha = 255,
     .award = 200,
     .item = 200,
     .pattern = 999,
     .timerRule = Timer::From200,
     .top = 288,
     .right = 40,
     .bottom = 320,
     .scale = 1.0f,
     .drawsSpeed = true,
     .partMode = 505},
    {.kind = BossC::kLampR,
     .hp = 32,
     .state = Boss::kInPlay,
     .alpha = 255,
     .award = 200,
     .item = 200,
     .pattern = 999,
     .timerRule = Timer::From200,
     .left = 40,
     .top = 288,
     .right = 80,
     .bottom = 320,
     .scale = 1.0f,
     .drawsSpeed = true,
     .partMode = 505},
    {.kind = BossC::kHatchGun,
     .hp = 32,
     .state = Boss::kInPlay,
     .alpha = 255,
     .award = 0,
     .item = 0,
     .pattern = 3,
     .timerRule = Timer::From200,
     .top = 320,
     .right = 32,
     .bottom = 384,
     .scale = 1.0f,
     .drawsSpeed = true,
     .attackMode = 8,
     .partMode = 505},
    {.kind = BossC::kLaserA,
     .award = 300,
     .item = 500,
     .pattern = 28,
     .left = 256,
     .top = 320,
     .right = 272,
     .bottom = 400,
     .speed = 4.0f,
     .pulseMode = 2,
     .attackMode = 2},
    {.kind = BossC::kLaserB,
     .award = 300,
     .item = 500,
     .pattern = 28,
     .left = 256,
     .top = 320,
     .right = 272,
     .bottom = 400,
     .speed = 2.5f,
     .pulseMode = 2,
     .attackMode = 2},
    {.kind = BossC::kCannonA,
     .boxes = 4,
     .half = 10,
     .hp = 256,
     .pattern = 5,
     .timer = 90,
     .top = 224,
     .right = 96,
     .bottom = 256,
     .moveMode = 502,
     .pulseMode = 2,
     .attackMode = 2},
    {.kind = BossC::kUpperArmA,
     .top = 384,
     .right = 32,
     .bottom = 412,
     .moveMode = 502,
     .pulseMode = 2,
     .attackMode = 2},
    {.kind = BossC::kLowerArmA,
     .top = 384,
     .right = 32,
     .bottom = 448,
     .moveMode = 502,
     .pulseMode = 2,
     .attackMode = 2},
    {.kind = BossC::kCannonB,
     .boxes = 4,
     .half = 10,
     .hp = 256,
     .pattern = 5,
     .timer = 180,
     .top = 224,
     .right = 96,
     .bottom = 256,
     .moveMode = 502,
     .pulseMode = 2,
     .attackMode = 2},
    {.kind = BossC::kUpperArmB,
     .top = 384,
     .right = 32,
     .bottom = 412,
     .moveMode = 502,
     .pulseMode = 2,
     .attackMode = 2,
     .angle = 1.57075f,
     .aux = 3.1415f,
     .moveAngle = 3.1415f},
    {.kind = BossC::kLowerArmB,
     .top = 384,
     .right = 32,
     .bottom = 448,
     .moveMode = 502,
     .pulseMode = 2,
     .attackMode = 2},
};

// Linear search of kKinds. It returns nullptr for a kind the table lacks, and SetUpKind handles
// that case.
const KindRow* RowOf(int32_t kind) {
    for (const KindRow& row : kKinds) {
        if (row.kind == kind) {
            return &row;
        }
    }
    return nullptr;
}

float Distance(float dx, float dy) {
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

// The object starts at the given x and the camera's y. `link` is stored before SetUpKind runs, and
// `armed` only matters for the core.
BossC::BossC(int32_t bossKind, float x, int32_t bossSerial, int32_t armed, int32_t link)
    : Boss(BossClass::BossC, bossKind, x, cameraY, bossSerial) {
    linkId = link;
    SetUpKind(armed);
    FinishConstruction();
}

void BossC::SetUpKind(int32_t armed) {
    const KindRow* row = RowOf(kind);
    if (row == nullptr) {
        // A kind the boss does not have stands still and immune, with nothing to hit.
        hp = maxHp = kImmune;
        shadowMode = 99.0f;
        return;
    }
    // Every field is copied from the row, and the timer and the drawn speed are then filled in on
    // top.
    hitBoxCount = row->boxes;
    hitHalfW = hitHalfH = row->half;
    hp = maxHp = row->hp;
    state = row->state;
    alpha = row->alpha;
    scoreAward = row->award;
    itemValue = row->item;
    attackPattern = row->pattern;
    srcLeft = row->left;
    srcTop = row->top;
    srcRight = row->right;
    srcBottom = row->bottom;
    scaleX = scaleY = row->scale;
    speed = row->speed;
    moveMode = row->moveMode;
    pulseMode = row->pulseMode;
    attackMode = row->attackMode;
    subMode = row->partMode;
    angle = row->angle;
    auxValue = row->aux;
    moveAngle = row->moveAngle;
    shadowMode = row->shadow;
    switch (row->timerRule) {
    case Timer::Upto10:
        // Upto10 gives a timer of 0 to 9, and From200 gives 200 to 299.
        actionTimer = GameRand() % 10;
        break;
    case Timer::From200:
        actionTimer = GameRand() % 100 + 200;
        break;
    default:
        actionTimer = row->timer;
        break;
    }
    if (row->drawsSpeed) {
        const int32_t r = GameRand();
        // The drawn speed is 2.0 plus r % 4000 / 4000, so at most 2.99975. It replaces the row's
        // speed.
        speed = 2.0f + static_cast<float>(static_cast<double>(r % 4000) / 4000.0);
    }
    if (kind == kCore) {
        // An armed core waits in kHeld until DestroyArm has run for both cannons. Otherwise its
        // attack cycle starts at once.
        attackMode = armed == 1 ? kHeld : kReady;
    }
}

void BossC::Behave() {
    if (kind == kCore) {
        BehaveCore();
    } else {
        BehavePart();
    }
}

// The hatch and bay pivot 16 px above their centre, and the arm pieces pivot 8 px below their top
// edge.
void BossC::SpriteCentre(float width, float height, float& cx, float& cy) const {
    switch (kind) {
    case kHatch:
    case kBay:
        cx = width / 2.0f;
        cy = height / 2.0f - 16.0f;
        break;
    case kUpperArmA:
    case kLowerArmA:
    case kUpperArmB:
    case kLowerArmB:
        cx = width / 2.0f; // the arm pieces hang from their top
        cy = 8.0f;
        break;
    default:
        Boss::SpriteCentre(width, height, cx, cy);
        break;
    }
}

void BossC::Turn(float& a, float target, float step) {
    // A strictly-within-0.05 angle is snapped to the target. Otherwise the sign of the step
    // follows the shorter way round. For example, a=0.2 and target=1.0 give 0.2425, while a=6.0
    // and target=0.3 step up through 6.283 and wrap to near 0.
    if (a > target - 0.05f && a < target + 0.05f) {
        a = target;
    } else if (a <= kHalfTurn) {
        a += target > a && target < a + kHalfTurn ? step : -step;
    } else {
        a += target > a || target < a - kHalfTurn ? step : -step;
    }
    if (a > kFullTurn) {
        a -= kFullTurn;
    }
    if (a < 0.0f) {
        a += kFullTurn;
    }
}

// ---- the core ----

float BossC::DistanceToShip() const {
    return Distance(worldX - cameraX, worldY - cameraY);
}

void BossC::BehaveCore() {
    // At 500 px or more the lamp frame keeps its last value.
    const float d = DistanceToShip();
    if (d < 200.0f) {
        frame = 3;
    } else if (d < 300.0f) {
        frame = 2;
    } else if (d < 400.0f) {
        frame = 1;
    } else if (d < 500.0f) {
        frame = 0;
    }
    // Face runs only while the core has hit points, so a dying core keeps its last heading.
    if (hp > 0.0f) {
        Face();
    }
    if (state == kHeldBack || state == kEntryGlow) {
        Entry();
    } else if (hp < 0.0f) {
        Dying();
    } else {
        Move(d);
    }
    AttackModeStep();
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
    TerrainMove();
}

void BossC::Face() {
    // The heading points from the ship to the core. A quarter turn is added, or about 2.94 rad
    // while the bay swings with fire enabled. Because atan2 lies in -π to π, only the lower end
    // can go negative, and it is lifted by one full turn.
    float target = std::atan2(worldY - cameraY, worldX - cameraX);
    target += attackMode == kSwingBay && enemyFireEnabled == 1 ? 2.941592738f : kRightAngle;
    if (target < 0.0f) {
        target += kFullTurn;
    }
    Turn(angle, target, kFacingStep);
}

void BossC::Entry() {
    // Entry only sets the velocity; TerrainMove moves the core. Scale grows 0.005 a frame from the
    // core's 0.5 to 1.5, taking 200 frames.
    alpha = alpha + 4 > 255 ? 255 : alpha + 4;
    velX = std::cos(angle) * speed;
    velY = std::sin(angle) * speed;
    if (scaleX < 1.5f) {
        scaleX += 0.005f;
        scaleY += 0.005f;
        state = kEntryGlow;
        return;
    }
    state = kInPlay;
    moveMode = kBrake;
    counter = 0;
    scaleX = scaleY = 1.5f;
    PlaySe(kSoundEntryDone);
    // On any other difficulty the core keeps `kImmune` hit points.
    if (difficulty == kHard) {
        hp = maxHp = 1600.0f;
    } else if (difficulty == kNormal) {
        hp = maxHp = 1200.0f;
    } else if (difficulty == kEasy) {
        hp = maxHp = 800.0f;
    }
    CreateLifeBar();
}

void BossC::Dying() {
    HoldFightWhileDying(true);
    BurningSmoke();
    // The dying core slows by 0.05 a frame along its last moveAngle and shrinks by 0.001 a frame.
    if (speed > 0.0f) {
        speed -= 0.05f;
    }
    velX = std::cos(moveAngle) * speed;
    velY = std::sin(moveAngle) * speed;
    scaleX -= 0.001f;
    scaleY -= 0.001f;
}

void BossC::Move(float d) {
    switch (moveMode) {
    case kBrake:
        Brake(d);
        break;
    case kPulseAway:
    case kPulseSide:
    case kPulseOtherSide:
    case kWander:
        Pulse(d);
        break;
    case kCharge:
        ChargeStep(d);
        break;
    case kTravel:
        TravelStep();
        break;
    default:
        break; // 551, the mode it is made with: no motion of its own
    }
}

void BossC::Brake(float d) {
    if (speed > 0.0f) {
        // The brake is 0.06 above speed 5, 0.04 above 2.5 and 0.02 below that. A new mode is
        // chosen only in a frame that starts with speed at or below zero.
        speed -= speed > 5.0f ? 0.06f : speed > 2.5f ? 0.04f : 0.02f;
        velX = std::cos(moveAngle) * speed;
        velY = std::sin(moveAngle) * speed;
        return;
    }
    // A distant core always charges and a very near one pulses away, each for 100 to 399 frames.
    // Between 100 and 500 px one of five modes is picked with equal odds.
    if (d > 500.0f) {
        moveMode = kCharge;
        counter = GameRand() % 300 + 100;
        return;
    }
    if (d < 100.0f) {
        moveMode = kPulseAway;
        counter = GameRand() % 300 + 100;
        return;
    }
    const int32_t r = GameRand() % 5;
    switch (r) {
    case 0:
        moveMode = kCharge;
        counter = GameRand() % 500 + 200;
        break;
    case 1:
    case 2:
        moveMode = r == 1 ? kPulseOtherSide : kPulseSide;
        auxValue = 160.0f;
        counter = GameRand() % 200 + 200;
        break;
    case 3: {
        moveMode = kWander;
        auxValue = 160.0f;
        counter = GameRand() % 500 + 200;
        const int32_t a = GameRand();
        // A random heading of 0 to 6.2829 rad, held relative to the core's facing while it
        // wanders.
        moveAngle = static_cast<float>(static_cast<double>(a % 62830) / 10000.0);
        break;
    }
    default:
        StartTravel();
        break;
    }
}

// Mode 504 toward a random column of the open row, from wherever the core is.
void BossC::StartTravel() {
    moveMode = kTravel;
    auxValue = 160.0f;
    counter = GameRand() % 500 + 200;
    const int32_t c = GameRand();
    // Columns 0 to 159 at 32 px give target x values from 0 to 5088.
    targetX = static_cast<float>(c % 160) * 32.0f;
    targetY = kTravelRowY;
}

void BossC::Pulse(float d) {
    counter -= 1;
    // The pulse gives up, and hands back to braking, when its counter runs out or the ship is more
    // than 500 px away.
    if (counter < 0 || d > 500.0f) {
        moveMode = kBrake;
        return;
    }
    if (pulseMode == kSpeedingUp) {
        if (speed >= 8.0f) {
            pulseMode = kSlowingDown;
            auxValue = 160.0f;
        } else {
            // Speed follows auxValue, which grows by 1/20 a frame while speeding up and shrinks by
            // 1/30 a frame while slowing down. Starting from aux 160, the first frame gives speed
            // 8, which flips to slowing down. Speed then falls from about 5.33 until it reaches 1,
            // after which aux resets to 20 and the climb starts again.
            speed = auxValue / 20.0f;
            auxValue += auxValue / 20.0f;
        }
    } else if (pulseMode == kSlowingDown) {
        if (speed <= 1.0f) {
            auxValue = 20.0f;
            pulseMode = kSpeedingUp;
            if (moveMode == kWander) {
                const int32_t a = GameRand();
                moveAngle = static_cast<float>(static_cast<double>(a % 62830) / 10000.0);
            }
        } else {
            speed = auxValue / 30.0f;
            auxValue -= auxValue / 30.0f;
        }
    }
    float direction = angle;
    switch (moveMode) {
    case kPulseAway:
        direction = angle + kQuarterTurn;
        break;
    case kPulseOtherSide:
        direction = angle + kHalfTurn;
        break;
    case kWander:
        direction = moveAngle + angle;
        break;
    default:
        break;
    }
    // These velocities point opposite to the motion, because TerrainMove subtracts them. The
    // pulsed modes therefore move relative to the facing: at a quarter turn, at a half turn, or at
    // the wander heading.
    velX = std::cos(direction) * speed;
    velY = std::sin(direction) * speed;
    if (moveMode != kWander) {
        moveAngle = direction;
    }
}

void BossC::ChargeStep(float d) {
    counter -= 1;
    // Both an expired counter and being within 384 px hand back to braking. Beyond 384 px speed
    // still rises toward 14, and pattern 15 is flagged every second frame.
    if (counter < 0) {
        moveMode = kBrake;
    }
    if (d <= 384.0f) {
        moveMode = kBrake;
    } else {
        if (speed < 14.0f) {
            speed += 0.04f;
        }
        actionTimer += 1;
        if (actionTimer > 1) {
            attackPattern = 15;
            fireFlag = 1;
            actionTimer = 0;
        }
    }
    // moveAngle points from the ship to the core. Since TerrainMove subtracts the velocity, the
    // core closes on the ship.
    moveAngle = std::atan2(worldY - cameraY, worldX - cameraX);
    velX = std::cos(moveAngle) * speed;
    velY = std::sin(moveAngle) * speed;
}

void BossC::TravelStep() {
    counter -= 1;
    if (counter < 0) {
        moveMode = kBrake;
    } else {
        const float e = Distance(worldX - targetX, worldY - targetY);
        // Within 300 px of the target the core slows by 0.1 a frame until speed 1 ends the travel.
        // Farther out it speeds up by 0.05 a frame to 8.
        if (e <= 300.0f) {
            if (speed <= 1.0f) {
                moveMode = kBrake;
            } else {
                speed -= 0.1f;
            }
        } else if (speed < 8.0f) {
            speed += 0.05f;
        }
    }
    moveAngle = std::atan2(worldY - targetY, worldX - targetX);
    velX = std::cos(moveAngle) * speed;
    velY = std::sin(moveAngle) * speed;
}

void BossC::AttackModeStep() {
    if (attackMode == kReady && state == kInPlay) {
        // About 6 frames in 50 start one of six attack modes, each with its own timer range. For
        // example, a laser spread lasts 150 to 299 frames.
        const int32_t r = GameRand() % 50;
        int32_t next = kReady, span = 0, base = 0;
        switch (r) {
        case 5:
            next = kOpenHatch, span = 50, base = 100;
            break;
        case 10:
            next = kOpenLasers, span = 50, base = 150;
            break;
        case 15:
            next = kLaunchCreatures, span = 50, base = 150;
            break;
        case 20:
            next = kSwingBay, span = 50, base = 150;
            break;
        case 25:
            next = kLaserSpread, span = 150, base = 150;
            break;
        case 30:
            next = kFireStream, span = 150, base = 150;
            break;
        default:
            return;
        }
        attackMode = next;
        actionTimer = GameRand() % span + base;
        return;
    }
    // Modes 89 to 94 count down only while enemy fire is enabled, then move to kRecover for 200
    // more frames. kHeld and kHeldOneCannon are left untouched here and change only in DestroyArm.
    if (attackMode >= kOpenHatch && attackMode <= kFireStream) {
        if (enemyFireEnabled == 1) {
            actionTimer -= 1;
            if (actionTimer < 0) {
                attackMode = kRecover;
                actionTimer = 200;
            }
        }
        return;
    }
    if (attackMode == kRecover) {
        actionTimer -= 1;
        if (actionTimer < 0) {
            attackMode = kReady;
        }
    }
}

void BossC::TerrainMove() {
    StageBase* stage = static_cast<StageBase*>(FindTaskByGroup(TaskGroup::Stage, 0));
    if (stage == nullptr) {
        return;
    }
    // The step is tested on the next position, which is the current one minus the velocity.
    float x = worldX - velX, y = worldY - velY;
    // Wrapped for the lookup only; the epilogue wraps the position itself.
    if (x < 0.0f) {
        x += worldWidth;
    } else if (x >= worldWidth) {
        x -= worldWidth;
    }
    if (y < 0.0f) {
        y += worldHeight;
    } else if (y >= worldHeight) {
        y -= worldHeight;
    }
    // Only boss ground lets the core move. Any other tile stops the step and sends the core off,
    // at speed 1, toward a new spot on the open row.
    if (stage->TileAt(x, y) == kBossGround) {
        worldX -= velX;
        worldY -= velY;
        return;
    }
    speed = 1.0f;
    StartTravel();
}

// ---- the destruction ----

void BossC::DeathEffects() {
    // Only fight-ending kinds spawn the ring effect, and only when an Efect1 task exists to take
    // the entries.
    if (!IsFightEndingKind(kind, true)) {
        return;
    }
    Efect1* ring = static_cast<Efect1*>(FindTaskByGroup(TaskGroup::Efect1, 0));
    if (ring == nullptr) {
        return;
    }
    const float ox[6] = {32.0f, -32.0f, 0.0f, 0.0f, 32.0f, -32.0f};
    const float oy[6] = {0.0f, 0.0f, 32.0f, -32.0f, 32.0f, -32.0f};
    // Twelve entries reuse the six offsets twice. Six are at size 1.0, three at 1.5 and three at
    // 2.0, each plus a random 0 to 1.499, and the second six turn the opposite way.
    for (int32_t n = 0; n < 12; ++n) {
        const int32_t r = GameRand();
        const float s = static_cast<float>(static_cast<double>(r % 1500) / 1000.0);
        const float base = n < 6 ? 1.0f : n < 9 ? 1.5f : 2.0f;
        const float a = n < 6 ? angle : -angle;
        ring->AddEntry(2, worldX + ox[n % 6], worldY + oy[n % 6], base + s, a, 1.0f, -1, 0);
    }
}

void BossC::OnDestroyed() {
    switch (kind) {
    case kCannonA:
        DestroyArm(kUpperArmA, kLowerArmA);
        break;
    case kCannonB:
        DestroyArm(kUpperArmB, kLowerArmB);
        break;
    case kHatch:
    case kBay:
        // These two stay as wreckage.
        hp = maxHp = kImmune;
        wrecked = 1;
        if (kind == kHatch) {
            srcLeft = 128.0f;
            srcRight = 160.0f;
        } else {
            srcTop = 320.0f;
            srcBottom = 448.0f;
        }
        break;
    default:
        Boss::OnDestroyed();
        break;
    }
}

// A cannon's end takes its arm with it (the pieces come after it in the update and die there with
// their own award) and moves the core's hold on by one step.
void BossC::DestroyArm(int32_t upper, int32_t lower) {
    int32_t handled = 0;
    const int32_t count = CountTasksOfGroup(TaskGroup::Boss);
    // The loop stops after three matches, the two arm pieces and the core. Any boss task is cast
    // to BossC to read its kind.
    for (int32_t n = 0; n < count && handled < 3; ++n) {
        TaskEx* task = FindTaskByGroup(TaskGroup::Boss, n);
        if (task == nullptr) {
            continue;
        }
        BossC* other = static_cast<BossC*>(task);
        if (other->kind == upper || other->kind == lower) {
            // hp below zero with a positive maximum marks the piece as destroyed for its own
            // update.
            other->hp = -100.0f;
            other->maxHp = 100.0f;
            handled += 1;
        } else if (other->kind == kCore) {
            // The first cannon moves the core from kHeld to kHeldOneCannon, and the second
            // releases it to kReady. A core already in its cycle is left as it is.
            if (other->attackMode == kHeld) {
                other->attackMode = kHeldOneCannon;
            } else if (other->attackMode == kHeldOneCannon) {
                other->attackMode = kReady;
            }
            handled += 1;
        }
    }
    Boss::OnDestroyed();
    EndUpdate();
}

void BossC::DigestFields(StateSink& s) const {
    // The core's extra fields are added after the base fields, each under its own name.
    Boss::DigestFields(s);
    s.Add("attackMode", attackMode);
    s.Add("pulseMode", pulseMode);
    s.Add("auxValue", auxValue);
    s.Add("moveAngle", moveAngle);
    s.Add("targetX", targetX);
    s.Add("targetY", targetY);
}
