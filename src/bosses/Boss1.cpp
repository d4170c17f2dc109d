/*
 * Runs every object of the second-stage boss through one class. Spawn makes the sixteen objects
 * from a table, SetUpKind gives each kind its stats and cell, and Behave sends each frame to the
 * core's movement or to a part's routine. The core cycles through patrol, brake and approach modes
 * on its counter2, and raises fireFlag with an attackPattern that FirePattern maps to one of the
 * Fire methods. Every other object looks the core up each frame and copies its position, alpha,
 * scale, state and hit layer, so the core's fields are the shared state of the whole formation.
 * Parts delete themselves when the core is gone, or when its hp sinks below thresholds tied to a
 * tenth of its maxHp; shot-down arms and cannons stay on as immune wrecks.
 */
#include "Boss1.h"

#include <cmath>

#include "BossLinks.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/globals.h"
#include "effects/Efect2.h"
#include "effects/Efect4.h"
#include "effects/Explosion.h"
#include "effects/Shadow.h"
#include "enemies/h/EnemyH.h"

namespace {

// Values of the global difficulty code; any other code gets the easiest values, as in CoreHp.
constexpr int32_t kNormal = 2, kHard = 28;
constexpr int32_t kSoundAimedShell = 23, kSoundFan = 24, kSoundCharge = 29, kSoundCannon = 30,
                  kSoundHatch = 63;
// Item kinds handed to BossLinks::DropWreckItem when an arm or a cannon is shot down.
constexpr int32_t kWreckItemArm = 2, kWreckItemCannon = 4;
constexpr int32_t kMissileKind = 200;
// Pi as a float holds it, widened to double; Radians and FireCannon do their sums with it in
// double.
constexpr double kPiD = 3.1415927410125732;
constexpr float kBackwards = 3.1415f;  // a missile leaves the arm backwards
constexpr float kOutward = 3.1415927f; // a cannon fires away from the core
constexpr float kFullTurn = 6.283f;

// Radians of a whole number of degrees, turned in double as the weapons do.
double Radians(int32_t degrees) {
    // For example, 15 degrees gives 15 * 3.14159274 / 180 = 0.2618 radians.
    return static_cast<double>(degrees) * kPiD / 180.0;
}

struct SpawnRow {
    int32_t kind;
    float priority;
    float x, y;
};

// Creation order and priorities: the core first; the priorities put the pods right after it, then
// the side cannons, the missile arms, the base ring, the turret disc and the cover on top.
constexpr SpawnRow kSpawnRows[] = {
    {Boss1::kCore, 0.655f, 320.0f, 96.0f},
    {Boss1::kBaseRing, 0.65521f, 320.0f, 96.0f},
    {Boss1::kTurretDisc, 0.65522f, 320.0f, 96.0f},
    {1010, 0.6551f, 272.0f, 108.0f},
    {1011, 0.6551f, 368.0f, 108.0f},
    {1012, 0.6551f, 320.0f, 60.0f},
    {1013, 0.6551f, 320.0f, 156.0f},
    {1000, 0.65511f, 272.0f, 108.0f},
    {1001, 0.65511f, 368.0f, 108.0f},
    {1002, 0.65511f, 320.0f, 60.0f},
    {1003, 0.65511f, 320.0f, 156.0f},
    {1020, 0.655f, 272.0f, 108.0f},
    {1021, 0.655f, 368.0f, 108.0f},
    {1022, 0.655f, 320.0f, 60.0f},
    {1023, 0.655f, 320.0f, 156.0f},
    {Boss1::kCover, 0.6553f, 0.0f, 0.0f},
};

// The place of each of the four parts of a family on the ring, by its kind's last digit.
constexpr float kRingPlaces[4] = {3.1415f, 1.57075f, 4.71225f, 0.0f};

// Normal gets 900 hp, hard gets 1000, and every other difficulty code gets 800.
float CoreHp() {
    if (difficulty == kNormal) {
        return 900.0f;
    }
    if (difficulty == kHard) {
        return 1000.0f;
    }
    return 800.0f;
}

bool IsArm(int32_t k) {
    return k >= Boss1::kArmFirst && k <= Boss1::kArmLast;
}
bool IsCannon(int32_t k) {
    return k >= Boss1::kCannonFirst && k <= Boss1::kCannonLast;
}
bool IsPod(int32_t k) {
    return k >= Boss1::kPodFirst && k <= Boss1::kPodLast;
}

// Straight-line distance from (x, y) to the camera point, which AimAtShip also takes as the ship's
// position.
float DistanceToCamera(float x, float y) {
    const float dx = x - cameraX;
    const float dy = y - cameraY;
    return std::sqrt(dx * dx + dy * dy);
}

// The bearing from (x, y) to the ship.
float AimAtShip(float x, float y) {
    return std::atan2(cameraY - y, cameraX - x);
}

// Adds the degrees in double and narrows once, so Turned(1.0f, -15) is 1.0 - 0.2618 = 0.7382.
float Turned(float base, int32_t degrees) {
    return static_cast<float>(static_cast<double>(base) + Radians(degrees));
}

} // namespace

// SetUpKind fills in the kind's fields before FinishConstruction runs.
Boss1::Boss1(int32_t bossKind, float x, float y, int32_t bossSerial)
    : Boss(BossClass::Boss1, bossKind, x, y, bossSerial) {
    SetUpKind();
    FinishConstruction();
}

// Rows are created in table order, so the core is tried first. A failed creation leaves
// objectSerial where it was, so the serials of the objects made stay consecutive.
void Boss1::Spawn() {
    for (const SpawnRow& row : kSpawnRows) {
        if (CreateBoss<Boss1>(row.priority, row.kind, row.x, row.y, objectSerial) == nullptr) {
            continue; // an object that could not be made takes no serial
        }
        objectSerial += 1;
    }
}

// Sets the texture rectangle the object is drawn from, with its edges in texture pixels.
void Boss1::SetCell(float left, float top, float right, float bottom) {
    srcLeft = left;
    srcTop = top;
    srcRight = right;
    srcBottom = bottom;
}

// Every kind starts entering and fully transparent; the core then fades in, and each part takes
// its alpha from the core. Arms, cannons and pods index their hp and ring-place tables by kind
// minus the family's first kind, so kind 1012 is cannon 2, with 150 hp, at place 4.71225.
void Boss1::SetUpKind() {
    state = kEntering;
    alpha = 0;
    if (kind == kCore) {
        hitBoxCount = 1;
        hitHalfW = hitHalfH = 60.0f;
        speed = 5.0f;
        hp = maxHp = CoreHp();
        SetCell(0.0f, 0.0f, 0.0f, 0.0f); // the cover draws the body
        scaleX = scaleY = 1.5f;
        scoreAward = itemValue = 10000;
        moveMode = kPatrol;
        counter2 = 0;
    } else if (kind == kCover) {
        speed = 5.0f;
        hp = maxHp = 800.0f;
        SetCell(0.0f, 0.0f, 128.0f, 128.0f);
        scaleX = scaleY = 1.5f;
        shadowMode = 2.0f;
    } else if (kind == kBaseRing || kind == kTurretDisc) {
        hitBoxCount = 1;
        speed = 1.5f;
        hp = maxHp = 320.0f;
        textureSlot = 15;
        scaleX = scaleY = 0.5f;
        if (kind == kBaseRing) {
            SetCell(0.0f, 256.0f, 256.0f, 512.0f);
        } else {
            SetCell(256.0f, 256.0f, 512.0f, 512.0f);
            shadowMode = 2.0f;
            attackPattern = kPatternFan;
            const int32_t r = GameRand();
            actionTimer = r % 100;
        }
    } else if (IsArm(kind)) {
        static constexpr float kHp[4] = {150.0f, 200.0f, 250.0f, 320.0f};
        hitBoxCount = 5;
        hitHalfW = hitHalfH = 16.0f;
        speed = 1.5f;
        hp = maxHp = kHp[kind - kArmFirst];
        SetCell(96.0f, 256.0f, 256.0f, 320.0f);
        scaleX = scaleY = 0.5f;
        mountAngle = kRingPlaces[kind - kArmFirst];
        actionTimer = 0;
        scoreAward = 2500;
        itemValue = 2000;
    } else if (IsCannon(kind)) {
        static constexpr float kHp[4] = {50.0f, 100.0f, 150.0f, 200.0f};
        hitBoxCount = 2;
        hitHalfW = hitHalfH = 16.0f;
        speed = 1.5f;
        hp = maxHp = kHp[kind - kCannonFirst];
        SetCell(0.0f, 256.0f, 96.0f, 320.0f);
        scaleX = scaleY = 0.5f;
        mountAngle = kRingPlaces[kind - kCannonFirst];
        attackPattern = kPatternCannon;
        actionTimer = 60 * (kind - kCannonFirst + 1); // staggers the four cannons
        scoreAward = 1500;
        itemValue = 1000;
    } else if (IsPod(kind)) {
        static constexpr float kHp[4] = {50.0f, 100.0f, 150.0f, 200.0f};
        speed = 1.5f;
        hp = maxHp = kHp[kind - kPodFirst];
        SetCell(0.0f, 0.0f, 128.0f, 128.0f);
        textureSlot = 15;
        scaleX = scaleY = 0.5f;
        mountAngle = kRingPlaces[kind - kPodFirst];
    }
}

void Boss1::Behave() {
    if (kind == kCore) {
        BehaveCore();
    } else if (kind == kCover) {
        BehaveCover();
    } else if (kind == kBaseRing || kind == kTurretDisc) {
        // The base ring and the turret disc share BehaveSpinner; only the disc fires, and only
        // when the spinner has survived the frame.
        if (BehaveSpinner() && kind == kTurretDisc) {
            DiscWeapon();
        }
    } else if (IsArm(kind) || IsCannon(kind) || IsPod(kind)) {
        // A ring part that gets false here has deleted itself, so nothing after this may run. The
        // survivors animate (pods only), flicker if wrecked (OnDestroyed sets maxHp to kImmune)
        // and then run their weapon.
        if (!BehaveRingPart()) {
            return;
        }
        if (IsPod(kind)) {
            AnimatePod();
        }
        if (maxHp == kImmune) {
            FlickerWreck();
        }
        if (IsCannon(kind)) {
            CannonWeapon();
        } else if (IsArm(kind)) {
            ArmWeapon();
        }
    }
}

// ---- Core ----

void Boss1::BehaveCore() {
    // Alpha fades in by 4 per frame, and a step that passes 251 snaps to 255. From 0 it runs 0, 4,
    // ..., 248 and then 255: 63 steps in all.
    if (alpha < 251) {
        alpha += 4;
        if (alpha > 251) {
            alpha = 255;
        }
    }
    if (EntryStep()) {
        // Glide in and shrink into place; the fight starts at full size.
    } else if (hp < 0.0f) {
        CoreDyingEffects();
    } else if (moveMode == kPatrol) {
        Patrol();
    } else if (moveMode == kBrake) {
        Brake();
    } else if (moveMode == kApproach) {
        Approach();
    }
    // The core's one box follows it in every mode. TurnRing runs even during entry and dying, so
    // the ring keeps turning then.
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
    TurnRing();
}

// Flashes come only while hp is between -90 and -50: on a draw that is 1 mod 3 between -90 and
// -70, and on one that is 2 mod 6 between -70 and -50. The first test always draws from GameRand;
// the second draws only when the first fails. For non-negative draws the scale is 2.00 to 2.99 and
// the turn is 0 to 6.27 radians.
void Boss1::CoreDyingEffects() {
    HoldFightWhileDying(true);
    bool flash = GameRand() % 3 == 1 && hp > -90.0f && hp < -70.0f;
    if (!flash) {
        flash = GameRand() % 6 == 2 && hp > -70.0f && hp < -50.0f;
    }
    if (!flash) {
        return;
    }
    const int32_t rs = GameRand();
    const float s = static_cast<float>(rs % 100) / 100.0f + 2.0f;
    const int32_t ra = GameRand();
    const float turn = static_cast<float>(ra % 628) / 100.0f;
    if (Efect2* pool = static_cast<Efect2*>(FindTaskByGroup(TaskGroup::Efect2, 0))) {
        pool->AddEntry(4, worldX, worldY, s, s, turn, 1.0f, 0);
    }
}

// The patrol runs on counter2. Frames 1-99 drift right, 100-299 drift left, 300-399 drift right,
// 400-699 slow by 0.05 per frame, 700-999 speed back up to 6, and at 1000 counter2 restarts at 0.
// From the starting speed of 5, speed falls below 1 after 81 frames of slowing, near counter2 480;
// only then may aimed shells come. worldY drops by speed every frame, whatever the phase.
void Boss1::Patrol() {
    if (DistanceToCamera(worldX, worldY) > 1000.0f) {
        moveMode = kBrake; // the rest of the patrol step still runs this frame
    }
    counter2 += 1;
    if (counter2 < 100) {
        worldX += 1.0f;
    } else if (counter2 < 300) {
        worldX -= 1.0f;
    } else if (counter2 < 400) {
        worldX += 1.0f;
    } else if (counter2 < 700) {
        if (speed > 0.0f) {
            speed -= 0.05f;
        }
        if (speed < 1.0f) {
            // Slowed down: now and then a shell at the ship, more often late in the fight.
            bool fire = GameRand() % 20 == 7;
            if (!fire && bossFrame > 5000) {
                fire = GameRand() % 5 == 2;
            }
            if (fire) {
                attackPattern = kPatternAimedShell;
                fireFlag = 1;
            }
        }
    } else if (counter2 < 1000) {
        if (speed < 6.0f) {
            speed += 0.1f;
        } else if (GameRand() % 20 == 7) {
            attackPattern = kPatternTwinMuzzles;
            fireFlag = 1;
        }
    } else {
        counter2 = 0;
    }
    // For counter2 721 to 799, the slow scatter is asked for every frame. Because it is set last,
    // it replaces a twin-muzzle request made on the same frame.
    if (counter2 > 720 && counter2 < 800) {
        attackPattern = kPatternSlowScatter;
        fireFlag = 1;
    }
    // Turn slowly toward the bearing of the ship; the angle is never wrapped.
    const float a = std::atan2(worldY - cameraY, worldX - cameraX);
    // a is the bearing from the ship to the core. angle steps 0.01 per frame toward it and stops
    // stepping within 0.05 of it on either side.
    if (!(a > angle - 0.05f && a < angle + 0.05f)) {
        angle += angle <= a ? 0.01f : -0.01f;
    }
    worldY -= speed;
}

// Slows by 0.075 per frame while still moving. Once speed is at or below zero, it picks approach
// on an odd draw and patrol on an even one, and restarts counter2 so the new mode begins its own
// count. Speed may end slightly below zero: from 0.05 it goes to -0.025.
void Boss1::Brake() {
    if (speed > 0.0f) {
        speed -= 0.075f;
        worldY -= speed;
        return;
    }
    const int32_t r = GameRand();
    moveMode = r % 2 == 1 ? kApproach : kPatrol;
    counter2 = 0;
}

// After 600 frames the mode turns to brake, but the core still moves this frame. Speed first rises
// by 0.05 while it is under 4.5. Within 256 px of the ship the core brakes at once and does not
// move. Otherwise it moves speed px toward the ship, because a points from the ship to the core
// and is subtracted.
void Boss1::Approach() {
    counter2 += 1;
    if (counter2 > 600) {
        moveMode = kBrake;
    }
    if (speed < 4.5f) {
        speed += 0.05f;
    }
    if (DistanceToCamera(worldX, worldY) <= 256.0f) {
        moveMode = kBrake;
        return;
    }
    const float a = std::atan2(worldY - cameraY, worldX - cameraX);
    worldX -= std::cos(a) * speed;
    worldY -= std::sin(a) * speed;
    // After bossFrame 5000, an aimed shell is asked for on any frame whose draw is 2 mod 5.
    if (bossFrame > 5000 && GameRand() % 5 == 2) {
        attackPattern = kPatternAimedShell;
        fireFlag = 1;
    }
}

// The ring of parts holds still while a side cannon is about to fire and the core hardly moves.
void Boss1::TurnRing() {
    // Every object in the boss group is scanned, wrecked cannons included, and a cannon whose
    // actionTimer is under 30 counts as charging. The ring turns 0.02 rad per frame, so it needs
    // 315 frames to pass 6.283 and be set back to 0.
    bool charging = false;
    const int32_t count = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t n = 0; n < count && !charging; ++n) {
        const TaskEx* task = FindTaskByGroup(TaskGroup::Boss, n);
        if (task != nullptr && IsCannon(task->kind) && static_cast<const Boss*>(task)->actionTimer < 30) {
            charging = true;
        }
    }
    if (charging && speed <= 1.5f) {
        return;
    }
    mountAngle += 0.02f;
    if (mountAngle > kFullTurn) {
        mountAngle = 0.0f;
    }
}

// ---- Parts on the ring ----

bool Boss1::BehaveRingPart() {
    // The ring radius depends on the family: cannon 248, arm 128, pod 96 px. It is multiplied by
    // the part's own scale from the last frame, because the core's scale is copied only further
    // down. At scale 0.5 a cannon sits 124 px out, and its two boxes sit at (228 + 32i) * 0.5 =
    // 114 and 130 px.
    const float r = (IsCannon(kind) ? 248.0f : IsArm(kind) ? 128.0f : 96.0f) * scaleX;
    const float boxFrom = IsCannon(kind) ? 228.0f : 72.0f;
    const Boss* core = nullptr;
    const int32_t count = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t n = 0; n < count; ++n) {
        const Boss* task = static_cast<const Boss*>(FindTaskByGroup(TaskGroup::Boss, n));
        if (task == nullptr) {
            continue;
        }
        // The core is matched by kind and by class. The part is placed at the core minus the (cos,
        // sin) of the core's ring turn plus the part's own place, so it sits on the far side of
        // that angle.
        if (task->kind == kCore && task->Class() == BossClass::Boss1) {
            core = task;
            const float a = static_cast<const Boss1*>(task)->mountAngle + mountAngle;
            const float c = std::cos(a), s = std::sin(a);
            counter2 = task->counter2;
            angle = a;
            worldX = task->worldX - c * r;
            worldY = task->worldY - s * r;
            for (int32_t i = 0; i < hitBoxCount && i < kMaxBoxes; ++i) {
                const float along = (boxFrom + 32.0f * static_cast<float>(i)) * scaleX;
                boxWorldX[i] = task->worldX - c * along;
                boxWorldY[i] = task->worldY - s * along;
            }
            scaleX = task->scaleX;
            scaleY = task->scaleY;
            alpha = task->alpha;
            speed = task->speed;
            state = task->state;
            hitLayer = task->hitLayer;
        } else if (IsArm(kind) && task->kind == kind + 10) {
            angle = task->angle; // the side cannon at the same place on the ring
        }
    }
    if (core == nullptr) {
        DeleteSelf(); // the fight is over
        return false;
    }
    // With maxHp 900 the tenth is 90. From hp below 0, every part carries kCoreDying; blasts run
    // while hp is in [-85, -80); below -85 the part bursts and deletes itself. Pods skip the
    // blasts but burst at the same point.
    const float tenth = core->maxHp / 10.0f;
    if (core->hp < 0.0f) {
        fireFlag = kCoreDying;
    }
    if (!IsPod(kind) && core->hp >= 5.0f - tenth && core->hp < 10.0f - tenth) {
        // The dying core's blasts run along the part, one box per step.
        const int32_t step = IsArm(kind) ? 5 : 2;
        const int32_t n = counter / step;
        if (counter % step == 0 && n < hitBoxCount && n < kMaxBoxes) {
            if (void* block = AllocExplosion()) {
                new (block) Explosion(0, boxWorldX[n], boxWorldY[n], 1.0f, 1.0f, 0.0f, 0.0f);
            }
        }
        counter += 1;
    }
    if (core->hp < 5.0f - tenth) {
        Burst(worldX, worldY);
        DeleteSelf();
        return false;
    }
    return true;
}

// Cycles frames 0 to 3, one step every 7 frames, and sets the 128-px cell for the current frame on
// every frame.
void Boss1::AnimatePod() {
    animTimer += 1;
    if (animTimer > 6) {
        frame = frame + 1 > 3 ? 0 : frame + 1;
        animTimer = 0;
    }
    const float f = 128.0f * static_cast<float>(frame);
    SetCell(f, 0.0f, f + 128.0f, 128.0f);
}

// A wrecked arm or cannon flickers between its two wreck cells and smokes.
void Boss1::FlickerWreck() {
    const bool arm = IsArm(kind);
    // On a draw that is 2 mod 6, the part switches to one of its two wreck cells, at row 128 or
    // row 192. On a draw that is 7 mod 10, it adds smoke within 8 px of itself.
    if (GameRand() % 6 == 2) {
        const bool first = GameRand() % 2 == 1;
        if (arm) {
            SetCell(96.0f, first ? 128.0f : 192.0f, 256.0f, first ? 192.0f : 256.0f);
        } else {
            SetCell(0.0f, first ? 128.0f : 192.0f, 96.0f, first ? 192.0f : 256.0f);
        }
    }
    if (GameRand() % 10 == 7) {
        if (Efect4* pool = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0))) {
            const int32_t ry = GameRand();
            const int32_t rx = GameRand();
            const float x = worldX - 8.0f + static_cast<float>(rx % 16);
            const float y = worldY - 8.0f + static_cast<float>(ry % 16);
            pool->AddEntry(arm ? 13 : 11, x, y, arm ? 0.5f : 2.0f, angle, 0);
        }
    }
}

// Frames 0 to 2 step every 7 frames, through cells at rows 256, 320 and 384. The cell is set only
// on a step, so a charging cell stays until the next step.
void Boss1::AnimateCannon() {
    animTimer += 1;
    if (animTimer > 6) {
        frame = frame + 1 > 2 ? 0 : frame + 1;
        animTimer = 0;
        const float f = 64.0f * static_cast<float>(frame);
        SetCell(0.0f, 256.0f + f, 96.0f, 320.0f + f);
    }
}

// The countdown runs only while the core's copied speed is under 1.5 and the core is not dying.
// When it goes below 0 it reloads to 240 and skips the rest of that frame. The first charge comes
// when the staggered start of 60, 120, 180 or 240 has counted down to 30, after 30 to 210 counting
// frames.
void Boss1::CannonWeapon() {
    const bool wreck = maxHp == kImmune;
    bool counts = speed < 1.5f && state != kDying;
    if (counts) {
        actionTimer -= 1;
        if (actionTimer < 0) {
            actionTimer = 240;
            return;
        }
    }
    if (wreck) {
        return; // a wreck only keeps its count, which can still hold the ring
    }
    if (counts) {
        // On screen means the draw position lies less than 64 px outside the field edges. Only the
        // sounds depend on it; the shot and the fire flag go out regardless.
        const bool onScreen = drawX > fieldLeft - 64.0f && drawX < fieldRight + 64.0f &&
                              drawY > fieldTop - 64.0f && drawY < fieldBottom + 64.0f;
        // At 30 the cannon shows its charging cell and adds a shot, passing its own kind. At 15 it
        // raises fireFlag with attackPattern kPatternCannon, which FirePattern maps to FireCannon.
        if (actionTimer == 30) {
            SetCell(0.0f, 448.0f, 96.0f, 512.0f); // charging
            if (onScreen) {
                PlaySe(kSoundCharge);
            }
            BossLinks::AddShot(1000, worldX, worldY, angle + kOutward, 6.0f, kind, 3.5f, 0);
        } else if (actionTimer == 15) {
            fireFlag = 1;
            if (onScreen) {
                PlaySe(kSoundCannon);
            }
        }
        if (actionTimer <= 30) {
            return; // the charging cell stays
        }
    }
    AnimateCannon();
}

void Boss1::ArmWeapon() {
    const bool wreck = maxHp == kImmune;
    // An idle arm (fireFlag -1) starts a launch when the core's counter2, copied each frame, is
    // 401 to 599 and the ship is 200 to 400 px away.
    if (fireFlag == -1 && counter2 > 400 && counter2 < 600 && !wreck) {
        const float d = DistanceToCamera(worldX, worldY);
        if (d > 200.0f && d < 400.0f) {
            fireFlag = kLaunching;
        }
    }
    if (fireFlag != kLaunching || wreck || state == kDying) {
        return;
    }
    // The launch runs on actionTimer: from 99 to 40 the hatch opens, below 40 it closes, a hatch
    // sound plays at 99 and at 1, and missiles leave at 58, 50 and 42. Arms start with actionTimer
    // 0, so their first launch drops straight to -1 and only loads a count of 100 to 199 for the
    // next launch. The first frames of that next launch, above 99, do nothing.
    actionTimer -= 1;
    const int32_t t = actionTimer;
    const int32_t before = frame;
    if (t >= 40 && t < 100) {
        if (t == 99) {
            PlaySe(kSoundHatch);
        }
        if (frame < 3) {
            animTimer += 1;
            if (animTimer > 8) {
                frame += 1; // the hatch opens
            }
        }
    } else if (t < 40) {
        if (t == 1) {
            PlaySe(kSoundHatch);
        }
        if (frame > 0) {
            animTimer += 1;
            if (animTimer > 8) {
                frame -= 1; // and closes again
            }
        }
    }
    // The hatch frame moves one step per 9 frames: animTimer must pass 8, and it is reset only
    // when the frame changes. The cell row follows the frame, 64 px per step.
    if (frame != before) {
        animTimer = 0;
        const float f = 64.0f * static_cast<float>(frame);
        SetCell(96.0f, 256.0f + f, 256.0f, 320.0f + f);
    }
    // Each missile takes the next objectSerial and starts 48 px out along the arm's angle, heading
    // the other way.
    if (t == 58 || t == 50 || t == 42) {
        if (EnemyH* pool = static_cast<EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0))) {
            const int32_t s = objectSerial;
            objectSerial += 1;
            pool->AddEntry(kMissileKind, worldX + std::cos(angle) * 48.0f, worldY + std::sin(angle) * 48.0f,
                           angle + kBackwards, s, 0);
        }
    }
    // The launch ends once the count goes below 0; the arm is idle again, with a new count of 100
    // to 199.
    if (t < 0) {
        fireFlag = -1;
        const int32_t r = GameRand();
        actionTimer = r % 100 + 100;
    }
}

// ---- Base ring and turret disc ----

bool Boss1::BehaveSpinner() {
    // The spinners sit on the core and copy its fields. The base ring turns backwards by 0.01 rad
    // per frame and the disc by 0.02, and each jumps to 6.283 when it drops below 0.
    const Boss* core = FindBossByKind(kCore);
    if (core == nullptr) {
        return false;
    }
    worldX = boxWorldX[0] = core->worldX;
    worldY = boxWorldY[0] = core->worldY;
    angle -= kind == kBaseRing ? 0.01f : 0.02f;
    if (angle < 0.0f) {
        angle = kFullTurn;
    }
    alpha = core->alpha;
    state = core->state;
    scaleX = core->scaleX;
    scaleY = core->scaleY;
    hitLayer = core->hitLayer;
    speed = core->speed;
    // Only the disc needs the core's counter2, for its firing window in DiscWeapon.
    if (kind == kTurretDisc) {
        counter2 = core->counter2;
    }
    // With maxHp 900 the base ring bursts below -87 and the disc below -88, both after the ring
    // parts go at -85.
    const float tenth = core->maxHp / 10.0f;
    if (core->hp < (kind == kBaseRing ? 3.0f : 2.0f) - tenth) {
        Burst(worldX, worldY);
        DeleteSelf();
        return false;
    }
    return true;
}

void Boss1::DiscWeapon() {
    const bool held = state == kHeldBack || state == kEntering || state == kEntryGlow || state == kDying;
    // Fans come only while the core is slow (copied speed under 2), the disc is neither wrecked
    // nor held, the core's counter2 is 101 to 349 and the ship is within 500 px.
    if (speed >= 2.0f || maxHp == kImmune || held || counter2 <= 100 || counter2 >= 350) {
        return;
    }
    const float d = DistanceToCamera(worldX, worldY);
    if (!(d > 0.0f && d < 500.0f)) {
        return;
    }
    // The count is reloaded to 100 and decremented before the test, so it is always under 100
    // here. A fan goes out at 90, 80, ..., 0, and the next comes 11 frames later, at the following
    // 90.
    actionTimer -= 1;
    if (actionTimer < 100 && actionTimer % 10 == 0) {
        fireFlag = 1;
    }
    if (actionTimer < 0) {
        actionTimer = 100;
    }
}

// ---- Cover ----

bool Boss1::BehaveCover() {
    // Cycles the cover through four 128-px cells, one step every 11 frames. This runs before the
    // core lookup, so the cell still advances on the frame the cover deletes itself.
    animTimer += 1;
    if (animTimer > 10) {
        frame = frame + 1 > 3 ? 0 : frame + 1;
        animTimer = 0;
    }
    const float f = 128.0f * static_cast<float>(frame);
    SetCell(f, 0.0f, f + 128.0f, 128.0f);
    const Boss* core = FindBossByKind(kCore);
    if (core == nullptr) {
        DeleteSelf(); // the core was destroyed earlier in this frame
        return false;
    }
    worldX = core->worldX;
    worldY = core->worldY;
    alpha = core->alpha;
    // The cover copies the core's angle too, so the drawn body turns with the core's patrol
    // heading.
    angle = core->angle;
    scaleX = core->scaleX;
    scaleY = core->scaleY;
    state = core->state;
    hitLayer = core->hitLayer;
    speed = core->speed;
    return true;
}

// ---- Destruction ----

void Boss1::OnDestroyed() {
    const bool arm = IsArm(kind);
    // Only arms and cannons survive being shot down; every other kind, the core included, deletes
    // itself here.
    if (!arm && !IsCannon(kind)) {
        DeleteSelf();
        return;
    }
    // Shot-down arms and cannons stay on the ring as wreckage until the core's end.
    hp = maxHp = kImmune;
    state = kInPlay;
    wrecked = 1;
    // The item goes just above this part's priority. The wreck cell at row 128 is set on the part
    // and handed to the shadow with the same serial, so both show the wreck.
    BossLinks::DropWreckItem(priority + 0.001f, arm ? kWreckItemArm : kWreckItemCannon, worldX, worldY,
                             angle);
    const float left = arm ? 96.0f : 0.0f, right = arm ? 256.0f : 96.0f;
    SetCell(left, 128.0f, right, 192.0f);
    if (Shadow* shadows = static_cast<Shadow*>(FindTaskByGroup(TaskGroup::Shadow, 0))) {
        shadows->SetSourceRect(serial, left, right, 128.0f, 192.0f);
    }
}

// ---- Attack patterns ----

bool Boss1::FirePattern(int32_t pattern) {
    // Always reports true; a pattern not listed fires nothing.
    switch (pattern) {
    case kPatternAimedShell:
        FireAimedShell();
        break;
    case kPatternFan:
        FireFan();
        break;
    case kPatternTwinMuzzles:
        FireTwinMuzzles();
        break;
    case kPatternSlowScatter:
        FireSlowScatter();
        break;
    case kPatternCannon:
        FireCannon();
        break;
    default:
        break;
    }
    return true;
}

void Boss1::FireAimedShell() {
    const int32_t r = GameRand(); // one spread for the flash and the shell
    // For non-negative draws the shared spread is -15 to 15 degrees, and the shell's speed below
    // is 6 to 8.
    const float a = Turned(AimAtShip(worldX, worldY), r % 31 - 15);
    BossLinks::AddShot(995, worldX, worldY, a, 1.0f, 0, 0.5f, 0);
    const int32_t rs = GameRand();
    BossLinks::AddShot(3, worldX, worldY, a, 6.0f + static_cast<float>(rs % 3), 0, 2.5f, 0);
    PlaySe(kSoundAimedShell);
}

void Boss1::FireFan() {
    // With no player task, nothing fires. Otherwise five bullets go out at -20, -10, 0, 10 and 20
    // degrees from the bearing, and the fan sound plays once per bullet.
    if (FindTaskByGroup(TaskGroup::Player, 0) == nullptr) {
        return;
    }
    const float aim = AimAtShip(worldX, worldY);
    for (int32_t k = -2; k <= 2; ++k) {
        PlaySe(kSoundFan);
        BossLinks::AddShot(1, worldX, worldY, Turned(aim, 10 * k), 4.0f, 0, 1.0f, 0);
    }
}

void Boss1::FireTwinMuzzles() {
    for (const float side : {-64.0f, 64.0f}) {
        // The muzzles sit 64 px to the left and right of the core and 16 px below it, and each
        // aims from its own muzzle.
        const float x = worldX + side, y = worldY + 16.0f;
        // Speed and spread are arguments of one call: the later one is drawn first.
        const int32_t rs = GameRand();
        const int32_t ra = GameRand();
        BossLinks::AddShot(12, x, y, Turned(AimAtShip(x, y), ra % 31 - 15), 4.0f + static_cast<float>(rs % 3),
                           0, 1.0f, 0);
    }
}

void Boss1::FireSlowScatter() {
    const int32_t rs = GameRand();
    const int32_t ra = GameRand();
    // The shot goes anywhere within 90 degrees either side of the bearing, at 1.25 to 3.25 px per
    // frame.
    BossLinks::AddShot(5, worldX, worldY, Turned(AimAtShip(worldX, worldY), ra % 180 - 90),
                       1.25f + static_cast<float>(rs % 3), 0, 1.0f, 0);
}

void Boss1::FireCannon() {
    // angle is the part's ring angle, and the part sits at the core minus that direction, so
    // adding pi sends the shot away from the core.
    BossLinks::AddShot(11, worldX, worldY, static_cast<float>(static_cast<double>(angle) + kPiD), 6.0f, 0,
                       1.5f, 0);
}

// ---- Accessor and digest ----

float Boss1::GetParam(int32_t code, int32_t index) {
    if (code == 5) {
        return mountAngle;
    }
    if (code == 6) {
        SetState(index);
        return 0.0f;
    }
    // Any other code goes to Boss::GetParam unchanged.
    return Boss::GetParam(code, index);
}

void Boss1::DigestFields(StateSink& s) const {
    // Base fields come first, then mountAngle, the one field this class adds.
    Boss::DigestFields(s);
    s.Add("mountAngle", mountAngle);
}
