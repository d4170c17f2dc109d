// What each object of the fortress does in its frame: the centre's flight, the parts hanging on it
// and leaving it as it burns, the weak point, the firing parts and the turrets.
#include <cmath>
#include <new>

#include "Boss4.h"
#include "core/KeyGet.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/globals.h"
#include "effects/Efect3.h"
#include "effects/Efect4.h"
#include "effects/Explosion.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "text/ControlMessage.h"

namespace {

// Compared with the global difficulty when a side cannon reloads: easy adds 150 frames to the
// wait, hard adds 30, and any other setting adds 50.
constexpr int32_t kEasy = 29, kHard = 28;
// Written into the clock task's state when the weak point's hp first drops below zero; the weak
// point also keeps it in subMode so the write happens only once.
constexpr int32_t kClockStopped = 8;
// Radians; the turret uses these to turn an atan2 result into an angle measured from straight down
// and to bring negative results back into the 0 to 6.283 range.
constexpr float kFullTurn = 6.283f, kQuarterTurn = 1.5707964f;

// How a part leaves the burning centre.
enum Leaving : int32_t { kL1 = 1, kL2, kL3, kL4, kL5 };

// A part that hangs on the centre: its distance (times the scale), what it copies and when it goes.
struct HangRow {
    // Kinds not listed in kHanging get no row, and BehaveHanging does nothing for them.
    int32_t kind;
    // Measured from the centre in unscaled units; for example 192 at scale 1.5 puts an arm 288 px
    // away. Only the hatch, the lamps and the beacon ignore it and use their own offsetY.
    float distance;
    // Lets parts that count along with the centre share its cruise and patrol frame counter.
    bool copiesCounter2 = false;
    bool copiesSpeed = false;
    // Every threshold is negative, so a part leaves only once the centre is burning; the least
    // negative leave first. The spars go at -5, then the hatch, lamps and beacon at -60, and the
    // weak point goes last at -99.
    float threshold; // leaves when the centre's hp is below this
    // A kLeaving value; it picks both the explosion in Leave and whether BurningCentreEffects
    // throws sparks.
    int32_t leaving;
};

constexpr HangRow kHanging[] = {
    {.kind = 1000, .distance = 192, .copiesCounter2 = true, .threshold = -90, .leaving = kL1},
    {.kind = 1001, .distance = 192, .copiesCounter2 = true, .threshold = -90, .leaving = kL1},
    {.kind = 1008, .distance = 600, .copiesCounter2 = true, .threshold = -5, .leaving = kL1},
    {.kind = 1009, .distance = 600, .copiesCounter2 = true, .threshold = -5, .leaving = kL1},
    {.kind = 1002,
     .distance = 256,
     .copiesCounter2 = true,
     .copiesSpeed = true,
     .threshold = -68,
     .leaving = kL2},
    {.kind = 1003,
     .distance = 256,
     .copiesCounter2 = true,
     .copiesSpeed = true,
     .threshold = -68,
     .leaving = kL2},
    {.kind = 1004,
     .distance = 1089,
     .copiesCounter2 = true,
     .copiesSpeed = true,
     .threshold = -62,
     .leaving = kL2},
    {.kind = 1005,
     .distance = 1089,
     .copiesCounter2 = true,
     .copiesSpeed = true,
     .threshold = -62,
     .leaving = kL2},
    {.kind = 1006,
     .distance = 288,
     .copiesCounter2 = true,
     .copiesSpeed = true,
     .threshold = -72,
     .leaving = kL2},
    {.kind = 1007,
     .distance = 288,
     .copiesCounter2 = true,
     .copiesSpeed = true,
     .threshold = -76,
     .leaving = kL2},
    {.kind = 1010,
     .distance = 655,
     .copiesCounter2 = true,
     .copiesSpeed = true,
     .threshold = -64,
     .leaving = kL2},
    {.kind = 1011,
     .distance = 655,
     .copiesCounter2 = true,
     .copiesSpeed = true,
     .threshold = -64,
     .leaving = kL2},
    {.kind = 1012,
     .distance = 350,
     .copiesCounter2 = true,
     .copiesSpeed = true,
     .threshold = -82,
     .leaving = kL2},
    {.kind = 1013,
     .distance = 350,
     .copiesCounter2 = true,
     .copiesSpeed = true,
     .threshold = -75,
     .leaving = kL2},
    {.kind = 1030,
     .distance = 160,
     .copiesCounter2 = true,
     .copiesSpeed = true,
     .threshold = -78,
     .leaving = kL2},
    {.kind = 1014, .distance = 160, .threshold = -85, .leaving = kL3},
    {.kind = 1015, .distance = 200, .threshold = -94, .leaving = kL4},
    {.kind = 1016, .distance = 200, .threshold = -93, .leaving = kL4},
    {.kind = 10006, .distance = 128, .threshold = -99, .leaving = kL5},
    {.kind = 1040, .distance = 0, .threshold = -60, .leaving = kL5},
    {.kind = 1041, .distance = 0, .threshold = -60, .leaving = kL5},
    {.kind = 1042, .distance = 0, .threshold = -60, .leaving = kL5},
};

// Linear scan that returns the first row matching the kind, or nullptr when none does.
const HangRow* HangRowOf(int32_t kind) {
    for (const HangRow& r : kHanging) {
        if (r.kind == kind) {
            return &r;
        }
    }
    return nullptr;
}

struct Offset {
    float x, y;
};

// Box offsets per kind, in units of the scale, in box order.
constexpr Offset kCentreBoxes[] = {{-128, -200}, {-64, -200}, {0, -200}, {64, -200}, {128, -200}};
// Box offsets are in the part's own frame before scaling. At scale 1.5 the first bay box, (80,
// 224), lands at the part's position plus (120, 336).
constexpr Offset kBayABoxes[] = {{80, 224},  {80, 160},   {80, 96},    {80, 32},   {80, -32},
                                 {-80, 224}, {-80, 160},  {-80, 96},   {-80, 32},  {-80, -32},
                                 {-80, -96}, {-80, -160}, {-32, -160}, {32, -160}, {0, 224},
                                 {0, 160},   {0, 96},     {0, 32},     {0, -32},   {0, -96}};
constexpr Offset kBayBBoxes[] = {{80, 224}, {80, 160},  {80, 96},   {80, 32},    {80, -32},
                                 {80, -96}, {80, -160}, {-80, 224}, {-80, 160},  {-80, 96},
                                 {-80, 32}, {-80, -32}, {32, -160}, {-32, -160}, {0, 224},
                                 {0, 160},  {0, 96},    {0, 32},    {0, -32},    {0, -96}};
constexpr Offset kDeckBoxes[] = {{80, 160},   {80, 96},    {80, 32},  {80, -32},  {80, -96},  {80, -160},
                                 {80, -224},  {-80, 160},  {-80, 96}, {-80, 32},  {-80, -32}, {-80, -96},
                                 {-80, -160}, {-80, -224}, {32, 160}, {-32, 160}, {0, 96},    {0, 32},
                                 {0, -32},    {0, -96},    {0, -160}, {0, -224}};
constexpr Offset kRearBoxes[] = {{64, 224},  {64, 160},   {64, 96},   {64, 32},  {64, -32}, {64, -96},
                                 {64, -160}, {-64, 224},  {-64, 160}, {-64, 96}, {-64, 32}, {-64, -32},
                                 {-64, -96}, {-64, -160}, {0, 224},   {0, -160}, {0, 160},  {0, 96},
                                 {0, 32},    {0, -32},    {0, -96},   {0, -160}};
constexpr Offset kLongBoxes[] = {{80, 160},  {80, 96},  {80, 32},  {80, -32},  {80, -96},  {80, -160},
                                 {-80, 160}, {-80, 96}, {-80, 32}, {-80, -32}, {-80, -96}, {-80, -160},
                                 {0, 160},   {0, 96},   {0, 32},   {0, -32},   {0, -96},   {0, -160}};
// Gun block B uses the same list with the sign negated, which mirrors every offset through the
// block's centre.
constexpr Offset kGunBlockBoxes[] = {
    {112, 192}, {112, 128}, {112, 64},   {112, 0},  {112, -64}, {112, -128}, {112, -192},
    {48, 144},  {48, 72},   {48, 0},     {48, -72}, {48, -144}, {-16, 144},  {-16, 72},
    {-16, 0},   {-16, -72}, {-16, -144}, {48, 216}, {-16, 216}, {48, -216},  {-16, -216}};
constexpr Offset kTurretDeckBoxes[] = {{-80, 24}, {-24, 24}, {32, 24}, {88, 24}};

// Writes at most kMaxBoxes boxes and never changes hitBoxCount. A sign of -1 flips both axes:
// (112, 192) at scale 1.5 becomes (-168, -288).
template <size_t N> void PlaceBoxes(Boss4& b, const Offset (&list)[N], float sign) {
    for (size_t i = 0; i < N && static_cast<int32_t>(i) < Boss::kMaxBoxes; ++i) {
        b.boxWorldX[i] = b.worldX + sign * list[i].x * b.scaleX;
        b.boxWorldY[i] = b.worldY + sign * list[i].y * b.scaleY;
    }
}

// The distance from the object to the ship, in world pixels.
float CameraDistance(const TaskEx& t) {
    // The distance is measured to the camera position in the globals.
    const float dx = t.worldX - cameraX, dy = t.worldY - cameraY;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

// Only the centre, the hull, the four side cannons, the turret decks and the turrets have routines
// of their own. Every other kind, the weak point included, goes through BehaveHanging and its
// kHanging row.
void Boss4::Behave() {
    switch (kind) {
    case kCentre:
        BehaveCentre();
        break;
    case kHull:
        BehaveHull();
        break;
    case kCannonA:
    case kCannonB:
    case kCannonC:
    case kCannonD:
        BehaveCannon();
        break;
    case kTurretDeckA:
    case kTurretDeckB:
        BehaveTurretDeck();
        break;
    case kTurret:
        BehaveTurret();
        break;
    default:
        BehaveHanging();
        break;
    }
}

// ---- The centre ----

void Boss4::BehaveCentre() {
    // This is checked only while the centre is alive, so the burn starts once: as soon as the weak
    // point's hp falls below -50, the centre's hp is set to -1 and the parts begin to use their
    // leave thresholds.
    if (hp >= 0.0f) {
        const Boss* weak = FindBossByKind(kWeakPoint);
        if (weak != nullptr && weak->hp < -50.0f) {
            hp = -1.0f;
        }
    }
    // Fades in by 2 a frame, but only while alive; a burning centre keeps whatever alpha it had.
    if (alpha < 253 && hp >= 0.0f) {
        alpha += 2;
        if (alpha > 253) {
            alpha = 255;
        }
    }
    // Live thrusters in the small-enemy pool slow the cruise and hold off the patrol. When there
    // is no pool, or no key task, both inputs count as zero.
    const auto* pool = static_cast<const EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
    const int32_t n = pool != nullptr ? pool->CountLiveKind3002() : 0;
    const auto* keys = static_cast<const KeyGet*>(FindTaskByGroup(TaskGroup::KeyGet, 0));
    const float v = TargetSpeed(n, keys != nullptr ? keys->TopSpeed() : 0.0f);
    // When CentreFlight returns false, this frame skips the box placement below.
    if (!CentreFlight(v, n)) {
        return; // no boxes in the frame the patrol starts
    }
    for (int32_t i = 0; i < 5; ++i) {
        // Five boxes in a row, 64 units apart and 200 units above the centre. At scale 1.5 they
        // sit at x offsets -192, -96, 0, 96 and 192, and 300 px up.
        boxWorldX[i] = worldX + static_cast<float>(i - 2) * 64.0f * scaleX;
        boxWorldY[i] = worldY - 200.0f * scaleY;
    }
}

// One frame of flight; false when the frame ends the flight without moving (or the update ended).
bool Boss4::CentreFlight(float v, int32_t thrusters) {
    // Moves speed 0.02 a frame toward v and stops inside a 0.1 band. The cruise only hands over to
    // the patrol once speed is inside that same band.
    auto towardV = [this, v] {
        if (speed < v - 0.1f) {
            speed += 0.02f;
        } else if (speed > v + 0.1f) {
            speed -= 0.02f;
        }
    };
    // While entering, the scale grows by 0.001 a frame. Going from 1.25 to 1.5 therefore takes 250
    // frames, and the fortress can be hit for all of that span.
    if (moveMode == kEntrance) {
        towardV();
        worldY += speed;
        scaleX += 0.001f;
        scaleY += 0.001f;
        if (state == kEntering) {
            state = kEntryGlow;
        }
        if (scaleX > 1.5f) {
            scaleX = scaleY = 1.5f;
            moveMode = kCruise;
        } else if (scaleX > 1.25f && hitLayer != 76) {
            state = kInPlay;
            hitLayer = 76;
            PlaySe(35);
            CreateLifeBar();
        }
        return true;
    }
    // While burning, the centre shrinks by 0.002 a frame down to about 0.3 and slows by 0.05 a
    // frame down to about 0.5, but it keeps drifting along y.
    if (hp < 0.0f) {
        if (scaleX > 0.3f) {
            scaleX -= 0.002f;
            scaleY -= 0.002f;
        }
        if (speed > 0.5f) {
            speed -= 0.05f;
        }
        HoldFightWhileDying(true);
        worldY += speed;
        return true;
    }
    switch (moveMode) {
    case kCruise:
        // Going to the patrol resets counter2, and the parts that copy counter2 pick that up. The
        // message opens only while linkMode is -1; a successful open sets it to 1.
        if (speed > v - 0.1f && speed < v + 0.1f && thrusters == 0) {
            moveMode = kPatrol;
            counter2 = 0;
            if (linkMode == -1) {
                if (!OpenMessage(10)) {
                    return false;
                }
                linkMode = 1;
            }
            return false;
        }
        towardV();
        worldY += speed;
        // A 300-frame sway: 99 frames at -0.01 and 200 frames at +0.01 leave the centre about 1 px
        // further along x per cycle.
        counter2 += 1;
        if (counter2 < 100) {
            worldX -= 0.01f;
        } else if (counter2 < 300) {
            worldX += 0.01f;
        } else {
            counter2 = 0;
        }
        return true;
    case kPatrol:
        Patrol();
        return true;
    // Slows by 0.05 a frame while still moving. Once speed is at or below 1, it switches to the
    // return on a frame in which it does not move.
    case kBrake:
        if (speed > 1.0f) {
            speed -= 0.05f;
            worldY += speed;
        } else {
            moveMode = kReturn;
        }
        return true;
    case kReturn:
        if (speed < 1.25f) {
            speed += 0.002f;
        }
        // atan2 gives the direction from the camera to the centre, so subtracting cos and sin
        // times speed moves the centre straight toward the camera until it is within 400 px. Then
        // the cruise takes over again.
        if (CameraDistance(*this) > 400.0f) {
            const float a = std::atan2(worldY - cameraY, worldX - cameraX);
            worldX -= std::cos(a) * speed;
            worldY -= std::sin(a) * speed;
        } else {
            moveMode = kCruise;
        }
        return true;
    default:
        return true;
    }
}

// Over a 1000-frame cycle the patrol first runs 99 px along x, sways for 300 frames, slows toward
// 0.5 for 300 frames and then speeds back up toward 1.25.
void Boss4::Patrol() {
    if (CameraDistance(*this) > 1000.0f) {
        moveMode = kBrake; // this frame's patrol still runs
    }
    counter2 += 1;
    if (counter2 < 100) {
        worldX += 1.0f;
    } else if (counter2 < 300) {
        worldX -= 0.01f;
    } else if (counter2 < 400) {
        worldX += 0.01f;
    } else if (counter2 < 700) {
        if (speed > 0.5f) {
            speed -= 0.005f;
        }
    } else if (counter2 < 1000) {
        if (speed < 1.25f) {
            speed += 0.005f;
        } else if (hp >= 0.0f) {
            // Once speed is back to 1.25, any frame whose roll leaves 7 modulo 20 sets attack
            // pattern 12.
            const int32_t r = GameRand();
            if (r % 20 == 7) {
                attackPattern = 12;
                fireFlag = 1;
            }
        }
    } else {
        counter2 = 0;
    }
    // On frames 721 to 799 this runs after the roll above, so pattern 24 replaces a pattern 12 set
    // in the same frame.
    if (counter2 > 720 && counter2 < 800 && hp >= 0.0f) {
        attackPattern = 24;
        fireFlag = 1;
    }
    worldY += speed;
}

// False when there is no message window: the rest of the update is skipped for this frame.
bool Boss4::OpenMessage(int32_t number) {
    // The first task of the message group is used; when there is none, EndUpdate ends this
    // object's update for the frame.
    auto* window = static_cast<ControlMessage*>(FindTaskByGroup(TaskGroup::ControlMessage, 0));
    if (window == nullptr) {
        EndUpdate();
        return false;
    }
    // The slide fields are set before the message opens, so the window slides in from offset zero.
    window->slideOffset = 0.0f;
    window->slideMode = 1;
    window->OpenMessage(number, -1, 32.0f, 170.0f, 600, 2, -1);
    return true;
}

void Boss4::BehaveHull() {
    // The hull follows whichever Boss-group task comes first, and it deletes itself unless that
    // task is the centre.
    const Boss* first = static_cast<const Boss*>(FindTaskByGroup(TaskGroup::Boss, 0));
    if (first == nullptr || first->kind != kCentre) {
        DeleteSelf();
        EndUpdate();
        return;
    }
    worldX = first->worldX;
    worldY = first->worldY;
    alpha = first->alpha;
    scaleX = first->scaleX;
    scaleY = first->scaleY;
    state = first->state;
    hitLayer = first->hitLayer;
    angle = first->angle;
    boxWorldX[0] = worldX;
    // The hull's one box sits 64 units above the centre, scaled with scaleX.
    boxWorldY[0] = worldY - 64.0f * scaleX;
}

// ---- The parts that hang on the centre ----

void Boss4::BehaveHanging() {
    const HangRow* row = HangRowOf(kind);
    const Boss* centre = FindBossByKind(kCentre);
    if (row == nullptr) {
        return;
    }
    if (kind == kWeakPoint) {
        angle -= 0.01f;
    }
    if (centre != nullptr) {
        // Adds the centre's angle on every frame. A centre with a nonzero angle therefore keeps
        // the part circling it, and patternAngle keeps growing.
        patternAngle += centre->angle;
        // The part's own scale of the last frame sets its distance; it takes the centre's after.
        const float r = kind == kBeacon                    ? offsetY * scaleY
                        : kind == kHatch || kind == kLamps ? offsetY * scaleX
                                                           : row->distance * scaleX;
        // Subtracting puts a part whose patternAngle is 0 at distance r on the negative-x side of
        // the centre.
        worldX = centre->worldX - std::cos(patternAngle) * r;
        worldY = centre->worldY - std::sin(patternAngle) * r;
        // The beacon takes its own scale, 1.4 and 1.8 times the centre's, and keeps its own alpha
        // so that it can pulse.
        if (kind == kBeacon) {
            scaleX = 1.4f * centre->scaleX;
            scaleY = 1.8f * centre->scaleY;
        } else {
            scaleX = centre->scaleX;
            scaleY = centre->scaleY;
            alpha = centre->alpha;
        }
        state = centre->state;
        hitLayer = centre->hitLayer;
        if (row->copiesCounter2) {
            counter2 = centre->counter2;
        }
        if (row->copiesSpeed) {
            speed = centre->speed;
        }
        PlaceOffsetBoxes();
        // The rotor and the plates keep their single box on the centre rather than on themselves.
        if (kind == kRotor || kind == kPlateA || kind == kPlateB) {
            boxWorldX[0] = centre->worldX;
            boxWorldY[0] = centre->worldY;
        }
        // BehaveArm fires missiles only when fireFlag is 2, so arms stop firing as soon as the
        // centre burns.
        if (row->leaving == kL1) {
            fireFlag = centre->hp >= 0.0f ? 2 : 64;
        }
        // Leave ends this object's update, so a part that leaves skips its own behaviour in that
        // frame.
        if (centre->hp < row->threshold) {
            Leave(row->leaving);
            return;
        }
        if (centre->hp < 0.0f) {
            BurningCentreEffects(*centre);
        }
    }
    switch (kind) {
    case kArmA:
    case kArmB:
        BehaveArm();
        break;
    case kWeakPoint:
        BehaveWeakPoint();
        break;
    case kGun:
        BehaveGun();
        break;
    case kRotor:
        // Two ticks a frame: a new cell every fourth frame.
        if (animTimer + 1 > 6) {
            animTimer = 0;
            Animate(128.0f);
        } else {
            animTimer += 2;
        }
        break;
    case kHatch:
    case kLamps:
    case kBeacon:
        BehaveHatchOrBeacon();
        break;
    default:
        break;
    }
}

// Only the bays, decks, long bays and gun blocks get box lists; PlaceBoxes fills the first N
// entries of its list.
void Boss4::PlaceOffsetBoxes() {
    switch (kind) {
    case kBayA:
        PlaceBoxes(*this, kBayABoxes, 1.0f);
        break;
    case kBayB:
        PlaceBoxes(*this, kBayBBoxes, 1.0f);
        break;
    case kDeckA:
    case kDeckB:
        PlaceBoxes(*this, kDeckBoxes, 1.0f);
        break;
    case kRearBayA:
    case kRearBayB:
        PlaceBoxes(*this, kRearBoxes, 1.0f);
        break;
    case kLongBayA:
    case kLongBayB:
        PlaceBoxes(*this, kLongBoxes, 1.0f);
        break;
    case kGunBlockA:
        PlaceBoxes(*this, kGunBlockBoxes, 1.0f);
        break;
    case kGunBlockB:
        PlaceBoxes(*this, kGunBlockBoxes, -1.0f);
        break;
    default:
        // One box on the object itself (the weak point, the hatch, the lamps, the beacon).
        boxWorldX[0] = worldX;
        boxWorldY[0] = worldY;
        break;
    }
}

// A part still hanging on while the centre burns: sparks now and then.
void Boss4::BurningCentreEffects(const Boss& centre) {
    const HangRow* row = HangRowOf(kind);
    // Arms and spars give off sparks only while the centre's hp is still at or above -5. The arms
    // also switch to the wreck cell, source x 416 to 512.
    if (row->leaving == kL1) {
        if (centre.hp >= -5.0f) {
            const int32_t r = GameRand();
            if (r % 10 == 1 && OnField(32.0f)) {
                Explode(4, worldX, worldY, 1.5f, true);
            }
        }
        if (kind == kArmA || kind == kArmB) {
            srcLeft = 416.0f;
            srcRight = 512.0f;
        }
        return;
    }
    // Parts that leave with kL2, and are within the field with a 32 px margin, burst at a random
    // one of their boxes on frames whose roll leaves 1 modulo 5.
    if (row->leaving != kL2 || !OnField(32.0f)) {
        return;
    }
    const int32_t r = GameRand();
    if (r % 5 != 1) {
        return;
    }
    if (hitBoxCount <= 0) {
        Explode(4, worldX, worldY, 1.5f, true); // the gun has no boxes
        return;
    }
    const int32_t rk = GameRand();
    // hitBoxCount is known to be positive here, so the remainder is a valid box index.
    const int32_t k = rk % hitBoxCount;
    Explode(4, boxWorldX[k], boxWorldY[k], 1.5f, true);
}

// Every branch ends by deleting the part and ending its update, even when it was off the field and
// showed no explosion.
void Boss4::Leave(int32_t how) {
    Efect3* marks = static_cast<Efect3*>(FindTaskByGroup(TaskGroup::Efect3, 0));
    Efect4* flashes = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0));
    switch (how) {
    case kL1:
        PlaySe(9);
        Explode(4, worldX, worldY, 5.0f, true);
        if (marks != nullptr) {
            marks->AddEntry(2, worldX, worldY, 3.0f, angle);
        }
        if (flashes != nullptr) {
            flashes->AddEntry(20, worldX, worldY, 0.5f, 0.0f, 0);
        }
        break;
    case kL2:
        PlaySe(9);
        if (OnField(256.0f)) {
            // Each box gets a one-in-three roll (remainder 1) for a kind-11 explosion, so a 20-box
            // bay bursts in about seven places.
            for (int32_t i = 0; i < hitBoxCount && i < kMaxBoxes; ++i) {
                const int32_t r = GameRand();
                if (r % 3 == 1) {
                    Explode(11, boxWorldX[i], boxWorldY[i], 4.5f, true);
                }
            }
            if (marks != nullptr) {
                marks->AddEntry(2, worldX, worldY, 3.0f, angle);
            }
            if (flashes != nullptr) {
                flashes->AddEntry(20, worldX, worldY, 0.5f, 0.0f, 0);
            }
        }
        break;
    case kL3:
        PlaySe(9);
        if (OnField(64.0f)) {
            if (flashes != nullptr) {
                flashes->AddEntry(20, worldX, worldY, 0.5f, 0.0f, 0);
            }
            Explode(11, worldX, worldY, 2.5f, false);
            TenMarks(true);
        }
        break;
    case kL4: {
        const int32_t r = GameRand();
        // The remainder modulo 15 gives scales from 1.0 to 2.4; a remainder of 7 gives 1.7. The
        // three smaller kind-4 bursts use the same range.
        const float s = static_cast<float>(r % 15) / 10.0f + 1.0f;
        Explode(11, worldX, worldY, s, false);
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t rs = GameRand();
            const float fs = static_cast<float>(rs % 15) / 10.0f + 1.0f;
            Explode(4, worldX, worldY, fs, true);
        }
        break;
    }
    // kL5 covers the weak point, the hatch, the lamps and the beacon. None of them plays sound 9.
    default:
        if (OnField(64.0f)) {
            Explode(11, worldX, worldY, 4.0f, false);
        }
        break;
    }
    DeleteSelf();
    EndUpdate();
}

void Boss4::Animate(float cell) {
    // Cycles through four cells laid out side by side. With a cell of 128, srcLeft steps through
    // 0, 128, 256 and 384.
    frame += 1;
    if (frame > 3) {
        frame = 0;
    }
    srcLeft = cell * static_cast<float>(frame);
    srcRight = srcLeft + cell;
}

void Boss4::Smoke() {
    const int32_t r = GameRand();
    // Smoke appears on frames whose roll leaves 7 modulo 15. It is placed from -8 to +7 px on each
    // axis around the object.
    if (r % 15 != 7) {
        return;
    }
    if (Efect4* flashes = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0))) {
        const int32_t ry = GameRand();
        const int32_t rx = GameRand();
        const float y = worldY - 8.0f + static_cast<float>(ry % 16);
        const float x = worldX - 8.0f + static_cast<float>(rx % 16);
        flashes->AddEntry(11, x, y, 2.0f, angle, 0);
    }
}

void Boss4::BehaveArm() {
    // hp 77777 is read as a marker: once bossFrame reaches 45, an arm still holding it drops to
    // -1.
    if (bossFrame >= 45 && hp == 77777.0f) {
        hp = -1.0f; // the arms blow up into wreckage
    }
    if (hp == kImmune) {
        srcLeft = 416.0f;
        srcRight = 512.0f;
        Smoke();
    }
    const TaskEx* player = FindTaskByGroup(TaskGroup::Player, 0);
    // No missiles before the fight starts (layer 76), after the centre burns, without a player, or
    // while the player's state is 45.
    if (hitLayer != 76 || fireFlag != 2 || player == nullptr || player->state == 45) {
        return;
    }
    const float d = CameraDistance(*this);
    // The timer counts down only while the arm is 2500 to 5000 px from the camera; any other
    // distance holds it at 160.
    if (d > 2500.0f && d < 5000.0f) {
        actionTimer -= 1;
    } else {
        actionTimer = 160;
    }
    // The shots fall at 75, 50, 25 and 0, which makes four missiles a volley, aimed opposite to
    // the arm's angle. At -1 the timer reloads to between 400 and 599.
    if (actionTimer < 100 && actionTimer % 25 == 0) {
        if (auto* pool = static_cast<EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0))) {
            const int32_t s = objectSerial;
            objectSerial += 1;
            pool->AddEntry(kMissile, worldX, worldY, angle + 3.1415f, s, 0);
        }
    }
    if (actionTimer < 0) {
        const int32_t r = GameRand();
        actionTimer = r % 200 + 400;
    }
}

void Boss4::BehaveWeakPoint() {
    if (hp < 0.0f && subMode != kClockStopped) {
        subMode = kClockStopped;
        if (TaskEx* clock = FindTaskByGroup(TaskGroup::TimeCount, 0)) {
            clock->state = kClockStopped;
        }
    }
    animTimer += 1;
    // A new cell every seventh frame, since animTimer runs 0 to 6 before wrapping.
    if (animTimer > 6) {
        animTimer = 0;
        Animate(128.0f);
    }
    // hp above 99998 means the weak point still holds its starting value. From bossFrame 45 on, it
    // becomes a real 512 hp.
    if (bossFrame > 44 && hp > 99998.0f) {
        hp = maxHp = 512.0f;
    }
}

void Boss4::BehaveGun() {
    animTimer += 1;
    if (animTimer > 6) {
        animTimer = 0;
        Animate(128.0f);
    }
    // Looks through every Boss-group task for a hatch shrunk below a half-height of 1. The
    // countdown then runs once for each such hatch, and only while the gun's copied speed is under
    // 2.
    const int32_t count = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t n = 0; n < count; ++n) {
        const TaskEx* t = FindTaskByGroup(TaskGroup::Boss, n);
        if (t == nullptr || t->kind != kHatch || t->hitHalfH >= 1.0f || speed >= 2.0f) {
            continue;
        }
        // The hatch is wreckage: the gun behind it is open.
        actionTimer -= 1;
        // Fires at 40, 30, 20, 10 and 0, which is five shots, and then reloads to between 100 and
        // 149.
        if (actionTimer < 50 && actionTimer % 10 == 0) {
            fireFlag = 1;
        }
        if (actionTimer < 0) {
            const int32_t r = GameRand();
            actionTimer = r % 50 + 100;
        }
    }
}

void Boss4::BehaveHatchOrBeacon() {
    if (kind != kBeacon) {
        animTimer += 1;
        // The hatch and the lamps change cell every ninth frame. The hatch's starting hp is
        // replaced by 128 from bossFrame 45 on.
        if (animTimer > 8) {
            animTimer = 0;
            Animate(128.0f);
        }
        if (kind == kHatch && bossFrame > 44 && hp > 99998.0f) {
            hp = maxHp = 128.0f;
        }
        return;
    }
    // The beacon's alpha swings between 96 and 192 at 2 a frame, which takes about 48 frames each
    // way.
    if (moveMode == 1) {
        if (alpha < 192) {
            alpha += 2;
        } else {
            moveMode = -1;
        }
    } else if (alpha > 96) {
        alpha -= 2;
    } else {
        moveMode = 1;
    }
    if (bossFrame < 45) {
        return;
    }
    // After bossFrame 45 the beacon opens message 11 at count 5 and plays sound 79 at 40, 80, 120
    // and 160. It deletes itself at 200.
    counter += 1;
    if (counter == 200) {
        DeleteSelf();
        EndUpdate();
        return;
    }
    if (counter % 40 == 0) {
        PlaySe(79);
    }
    if (counter == 5) {
        OpenMessage(11);
    }
}

// ---- Side cannons ----

void Boss4::BehaveCannon() {
    const Boss* centre = FindBossByKind(kCentre);
    if (centre != nullptr) {
        // Cannons A and B swing out to 520 units and C and D to 842, at 0.5 a frame but only while
        // the centre moves slower than 3.
        const float reachLimit = kind == kCannonA || kind == kCannonB ? 520.0f : 842.0f;
        if (centre->speed < 3.0f) {
            counter += 1;
            if (spin < reachLimit) {
                spin += 0.5f;
            }
        }
        patternAngle += centre->angle;
        const float r = spin * scaleX; // its own scale of the last frame
        worldX = centre->worldX - std::cos(patternAngle) * r;
        worldY = centre->worldY - std::sin(patternAngle) * r;
        scaleX = centre->scaleX;
        scaleY = centre->scaleY;
        alpha = centre->alpha;
        speed = centre->speed;
        hitLayer = centre->hitLayer;
        // counter rises only on slow frames. Until it passes 200, the cannon neither takes the
        // centre's state nor fires.
        if (counter > 200) {
            state = centre->state;
        }
        // Each frame the centre burns, the cannon flashes and has a one-in-ten roll (remainder 7)
        // to blow up with four explosions at random boxes and vanish.
        if (centre->hp < 0.0f) {
            state = kHitFlash;
            const int32_t r7 = GameRand();
            if (r7 % 10 == 7) {
                PlaySe(9);
                for (int32_t i = 0; i < 4; ++i) {
                    const int32_t rk = GameRand();
                    const int32_t k = rk % hitBoxCount;
                    const int32_t rs = GameRand();
                    const float s = static_cast<float>(rs % 15) / 10.0f + 1.0f;
                    Explode(0, boxWorldX[k], boxWorldY[k], s, false);
                }
                DeleteSelf();
                EndUpdate();
                return;
            }
        }
    }
    // The 32 px to the side stays the same at every scale.
    const float side = kind == kCannonA || kind == kCannonC ? 32.0f : -32.0f;
    for (int32_t i = 0; i < 3; ++i) {
        boxWorldX[i] = worldX + side;
        // Boxes are placed at y offsets of +64, 0 and -64 units, scaled by scaleY.
        boxWorldY[i] = worldY + static_cast<float>(1 - i) * 64.0f * scaleY;
    }
    if (speed < 3.0f && maxHp != kDamaged && counter > 200) {
        actionTimer -= 1;
        // Three shots in a volley, at 20, 10 and 0, and each one adds 1 to attackPattern. The
        // reload waits r%100 frames plus the difficulty base and sets the pattern to 27 for A and
        // C, or 24 for B and D.
        if (actionTimer < 30 && actionTimer % 10 == 0) {
            fireFlag = 1;
            attackPattern += 1;
        }
        if (actionTimer < 0) {
            const int32_t r = GameRand();
            actionTimer = r % 100 + (difficulty == kEasy ? 150 : difficulty == kHard ? 30 : 50);
            attackPattern = kind == kCannonA || kind == kCannonC ? 27 : 24;
        }
    }
    // A cannon hit below zero keeps losing hp and throws off debris. With a remainder of 73, velX
    // is 7.3 - 5 = 2.3, so the velocities run from -5 to 4.9.
    if (hp < 0.0f) {
        const int32_t r8 = GameRand();
        if (r8 % 10 == 8) {
            state = kHitFlash;
            hp -= 1.0f;
            const int32_t rs = GameRand();
            const float s = static_cast<float>(rs % 10) / 10.0f + 0.5f;
            const int32_t rvx = GameRand();
            velX = static_cast<float>(rvx % 100) / 10.0f - 5.0f;
            const int32_t rvy = GameRand();
            velY = static_cast<float>(rvy % 100) / 10.0f - 5.0f;
            const int32_t rk = GameRand();
            const int32_t k = rk % hitBoxCount;
            // The explosion is built in place in the block from AllocExplosion, and only when a
            // block is returned.
            if (void* block = AllocExplosion()) {
                const int32_t ry = GameRand();
                const int32_t rx = GameRand();
                const float y = boxWorldY[k] - 32.0f + static_cast<float>(ry % 64);
                const float x = boxWorldX[k] - 32.0f + static_cast<float>(rx % 64);
                new (block) Explosion(0, x, y, s, s, velX, velY);
            }
        }
    }
}

// ---- Turret decks and their turrets ----

void Boss4::BehaveTurretDeck() {
    // Turret deck A rides on deck A and B on deck B. When its deck is gone, the turret deck
    // deletes itself.
    const Boss* deck = FindBossByKind(kind == kTurretDeckA ? kDeckA : kDeckB);
    if (deck == nullptr) {
        DeleteSelf();
        EndUpdate();
        return;
    }
    patternAngle += deck->angle;
    // The negative distance puts the turret deck 192 units from its deck on the side opposite to
    // where a hanging part with the same patternAngle would sit.
    const float r = -192.0f * scaleX; // its own scale of the last frame
    worldX = deck->worldX - std::cos(patternAngle) * r;
    worldY = deck->worldY - std::sin(patternAngle) * r;
    alpha = deck->alpha;
    scaleX = deck->scaleX;
    scaleY = deck->scaleY;
    state = deck->state;
    hitLayer = deck->hitLayer;
    // Box 0 goes on the deck itself, then the four boxes along its front take their places.
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
    // This writes boxes 0 to 3, so box 0 ends at the first front offset, (-80, 24) times the
    // scale.
    PlaceBoxes(*this, kTurretDeckBoxes, 1.0f);
    if (maxHp != kImmune && hitLayer == 76) {
        actionTimer -= 1;
        // Five shots at 40, 30, 20, 10 and 0, then a reload of 100 to 299 frames. It fires only
        // while not immune and while on layer 76.
        if (actionTimer < 50 && actionTimer % 10 == 0) {
            fireFlag = 1;
        }
        if (actionTimer < 0) {
            const int32_t rt = GameRand();
            actionTimer = rt % 200 + 100;
        }
    }
}

void Boss4::BehaveTurret() {
    // linkId holds the carrier's kind, and the first boss of that kind is the one used.
    const Boss* carrier = FindBossByKind(linkId);
    if (carrier == nullptr) {
        DeleteSelf();
        EndUpdate();
        return;
    }
    scaleX = carrier->scaleX;
    scaleY = carrier->scaleY;
    // The offset is scaled, turned into an angle and a length, and then rotated by the carrier's
    // angle. For example, (0, 32) at scale 1.5 with the carrier at angle 0 puts the turret 48 px
    // along +y.
    const float ox = offsetX * scaleX, oy = offsetY * scaleY;
    const float a = std::atan2(oy, ox);
    const float r = std::sqrt(ox * ox + oy * oy);
    worldX = carrier->worldX + std::cos(carrier->angle + a) * r;
    worldY = carrier->worldY + std::sin(carrier->angle + a) * r;
    state = carrier->state;
    moveMode = carrier->state;
    hitLayer = carrier->hitLayer;
    alpha = carrier->alpha;
    // The turret shares the carrier's hp, so it smokes and shows the wreck cells whenever the
    // carrier is immune.
    hp = carrier->hp;
    const TaskEx* player = FindTaskByGroup(TaskGroup::Player, 0);
    if (hp == kImmune) {
        Smoke();
    } else if (hitLayer == 76 && player != nullptr) {
        float t = std::atan2(player->worldY - worldY, player->worldX - worldX) - kQuarterTurn;
        if (t < 0.0f) {
            t += kFullTurn;
        }
        // The countdown runs only on frames when TurnToward returns true. Shots fall every 5
        // frames from 45 down to 0, which is ten a volley, and counter2 counts them until the 100
        // to 199 frame reload resets it.
        if (TurnToward(t)) {
            actionTimer -= 1;
            if (actionTimer < 50 && actionTimer % 5 == 0) {
                counter2 += 1;
                fireFlag = 1;
            }
            if (actionTimer < 0) {
                counter2 = 0;
                const int32_t rt = GameRand();
                actionTimer = rt % 100 + 100;
            }
        }
    }
    animTimer += 1;
    if (animTimer > 10) {
        animTimer = 0;
        frame += 1;
        if (frame > 3) {
            frame = 0;
        }
    }
    // 32 px cells, four per row, which change every eleventh frame. Live turrets use the cells
    // from x 256 and immune ones those from 384, so frame 2 of a live turret reads 320 to 352.
    srcLeft = 32.0f * static_cast<float>(frame) + (hp == kImmune ? 384.0f : 256.0f);
    srcRight = srcLeft + 32.0f;
    srcTop = 416.0f;
    srcBottom = 448.0f;
}
