// The final boss's parts: how each follows the object it hangs on, falls away when the core burns,
// and what it does in the core's attack modes.
#include <cmath>

#include "BossC.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect4.h"
#include "effects/Explosion.h"
#include "enemies/h/EnemyH.h"
#include "shots/MyShot2.h"

namespace {

// Runs each frame for every part of the final boss: BehavePart looks up the part's row in
// kHanging, finds its parent by kind, and then places the part on the parent with Follow, blows it
// up with Explode, or lets it Drift. After that, the per-kind rules animate the part, raise
// fireFlag or spawn units. Follow copies attackMode and state down from the parent each frame, so
// the core's mode reaches the hatch gun through the hatch. Explode and Drift finish a part with
// DeleteSelf and EndUpdate, and BehavePart returns once that has happened.
constexpr float kQuarterTurn = 1.57075f, kHalfTurn = 3.1415f, kFullTurn = 6.283f;
constexpr float kRightAngle = 1.5707963705f;
constexpr float kTurnStep = 0.0425f;
constexpr int32_t kHard = 28, kEasy = 29;
constexpr int32_t kSoundBomb02 = 9;
constexpr int32_t kSmoke = 11, kFlash = 20;
constexpr int32_t kCreature = 36, kFlashUnit = 2132, kBayUnit = 2133;
constexpr float kNoLimit = 1.0e9f; // a part that never breaks away by the core's hit points

// How a part hangs on its parent and falls away from it.
struct Hanging {
    int32_t kind;
    int32_t parent;
    // No hp is below the default -kNoLimit, so a row that leaves breakBelow out (light, arms,
    // cannons, hatch gun) only falls away when its parent is gone.
    float breakBelow = -kNoLimit; // the parent's hp below which the part breaks away
    bool explodes = false;        // breaking away: explodes (else drifts)
    // A row with neither explodes nor drifts is deleted as soon as its parent can't be found.
    bool drifts = false;          // drifts when the parent is gone (else is deleted)
    float speedLoss = 0.0f, scaleLoss = 0.0f, limit = 0.0f; // drifting
};

// One row per part kind. The gun, hatch gun, lower arms and cannons hang on other parts, not on
// the core, so they form chains. When the carrier explodes and is deleted, the gun on it loses its
// parent and drifts.
constexpr Hanging kHanging[] = {
    {.kind = BossC::kCarrier, .parent = BossC::kCore, .breakBelow = -84.0f, .explodes = true},
    {.kind = BossC::kGun,
     .parent = BossC::kCarrier,
     .breakBelow = -88.0f,
     .drifts = true,
     .speedLoss = 0.05f,
     .scaleLoss = 0.03f,
     .limit = 0.2f},
    {.kind = BossC::kLauncher, .parent = BossC::kCore, .breakBelow = -80.0f, .explodes = true},
    {.kind = BossC::kShield, .parent = BossC::kCore, .breakBelow = -76.0f, .explodes = true},
    {.kind = BossC::kLight, .parent = BossC::kCore},
    {.kind = BossC::kHatch,
     .parent = BossC::kCore,
     .breakBelow = -86.0f,
     .drifts = true,
     .speedLoss = 0.07f,
     .scaleLoss = 0.043f,
     .limit = 0.38f},
    {.kind = BossC::kBay,
     .parent = BossC::kCore,
     .breakBelow = -95.0f,
     .drifts = true,
     .speedLoss = 0.025f,
     .scaleLoss = 0.023f,
     .limit = 0.3f},
    {.kind = BossC::kLampL,
     .parent = BossC::kCore,
     .breakBelow = -91.0f,
     .drifts = true,
     .speedLoss = 0.042f,
     .scaleLoss = 0.04f,
     .limit = 0.5f},
    {.kind = BossC::kLampR,
     .parent = BossC::kCore,
     .breakBelow = -95.0f,
     .drifts = true,
     .speedLoss = 0.065f,
     .scaleLoss = 0.03f,
     .limit = 0.24f},
    {.kind = BossC::kHatchGun,
     .parent = BossC::kHatch,
     .drifts = true,
     .speedLoss = 0.05f,
     .scaleLoss = 0.03f,
     .limit = 0.2f},
    {.kind = BossC::kLaserA,
     .parent = BossC::kCore,
     .breakBelow = -90.0f,
     .drifts = true,
     .speedLoss = 0.04f,
     .scaleLoss = 0.035f,
     .limit = 0.2f},
    {.kind = BossC::kLaserB,
     .parent = BossC::kCore,
     .breakBelow = -80.0f,
     .drifts = true,
     .speedLoss = 0.025f,
     .scaleLoss = 0.025f,
     .limit = 0.2f},
    {.kind = BossC::kUpperArmA, .parent = BossC::kCore},
    {.kind = BossC::kUpperArmB, .parent = BossC::kCore},
    {.kind = BossC::kLowerArmA, .parent = BossC::kUpperArmA},
    {.kind = BossC::kLowerArmB, .parent = BossC::kUpperArmB},
    {.kind = BossC::kCannonA, .parent = BossC::kLowerArmA},
    {.kind = BossC::kCannonB, .parent = BossC::kLowerArmB},
};

// Linear search that returns the first row with this kind, or null for a kind that has no row.
const Hanging* HangingOf(int32_t kind) {
    for (const Hanging& h : kHanging) {
        if (h.kind == kind) {
            return &h;
        }
    }
    return nullptr;
}

float Distance(float dx, float dy) {
    return std::sqrt(dx * dx + dy * dy);
}

bool Entering(int32_t state) {
    return state == Boss::kEntryGlow || state == Boss::kHeldBack;
}

} // namespace

void BossC::BehavePart() {
    const Hanging* h = HangingOf(kind);
    if (h == nullptr) {
        return; // a kind the boss does not have
    }
    BossC* parent = static_cast<BossC*>(FindBossByKind(h->parent));
    // dp is the parent's distance from the camera point. Follow uses it to spread or turn parts,
    // and it is 0 when there is no parent.
    const float dp = parent != nullptr ? Distance(parent->worldX - cameraX, parent->worldY - cameraY) : 0.0f;
    // The gun only rolls to fire while the carrier is alive, past its entry states and within 256
    // of the camera. Firing needs one value out of four from the draw.
    if (kind == kGun && parent != nullptr && parent->hp > 0.0f && !Entering(parent->state) && dp < 256.0f) {
        const int32_t r = GameRand() % 4;
        if (r == 2) {
            fireFlag = 1;
        }
    }
    // Checked before the hp test because the hp test needs a parent. Parts that may drift go on to
    // Drift below instead.
    if (parent == nullptr && !h->drifts) {
        DeleteSelf();
        EndUpdate();
        return;
    }
    // The part stays on a parent whose hp is at or above breakBelow. Otherwise it explodes or
    // drifts by its row, and drifting also covers a missing parent. For example, the shield falls
    // away once the core's hp drops under -76.
    if (parent != nullptr && parent->hp >= h->breakBelow) {
        Follow(*parent, dp);
    } else if (h->explodes) {
        Explode();
        return;
    } else {
        Drift();
        // Drift may have deleted the part after it shrank past its limit. In that case the kind's
        // rules must not run.
        if (UpdateEnded()) {
            return;
        }
    }
    switch (kind) {
    case kGun:
        GunRules();
        break;
    case kCarrier:
        CarrierRules();
        break;
    case kLauncher:
        LauncherRules();
        break;
    case kShield:
        // Animate(6, 6) moves to the next of six 80-wide cells every seventh frame.
        if (Animate(6, 6)) {
            srcLeft = static_cast<float>(animFrame * 80);
            srcRight = srcLeft + 80.0f;
        }
        break;
    case kLight: {
        // Every frame the light redraws its alpha and one of four 64-wide cells, so it flickers.
        // animTimer is kept at 0 because the light doesn't use Animate.
        const int32_t a = GameRand();
        alpha = a % 128 + 64;
        const int32_t f = GameRand();
        frame = f % 4;
        animTimer = 0;
        srcLeft = static_cast<float>(frame * 64 + 256);
        srcRight = srcLeft + 64.0f;
        break;
    }
    case kHatch:
        HatchRules();
        break;
    case kHatchGun:
        HatchGunRules();
        break;
    case kBay:
        BayRules(parent);
        break;
    case kLampL:
    case kLampR:
        // frame was copied from the core in Follow. The right lamp's cells start 320 further along
        // the texture.
        srcLeft = static_cast<float>(frame * 48 + (kind == kLampR ? 320 : 0));
        srcRight = srcLeft + 48.0f;
        break;
    case kLaserA:
    case kLaserB:
        LaserRules();
        break;
    case kUpperArmA:
    case kUpperArmB:
        UpperArmRules();
        break;
    case kLowerArmA:
    case kLowerArmB:
        // The lower arm aims itself: Follow places it but never sets its angle, and its hit box
        // sits on its centre.
        TurnTowardShip();
        boxWorldX[0] = worldX;
        boxWorldY[0] = worldY;
        if (Animate(7, 8)) {
            srcLeft = static_cast<float>(animFrame * 32);
            srcRight = srcLeft + 32.0f;
        }
        break;
    case kCannonA:
    case kCannonB:
        CannonRules();
        break;
    default:
        break;
    }
}

// Places the part on its parent and copies what it takes from it. The pieces that keep their own
// scale for the offset use last frame's (the parent's of the frame before): the copy comes after.
void BossC::Follow(const BossC& parent, float dp) {
    const float px = parent.worldX, py = parent.worldY, pa = parent.angle;
    // ownScale is read before copyScale overwrites scaleX, so the offsets that use it are a frame
    // behind the parent's scale.
    const float ownScale = scaleX;
    // With sign -1 the part sits opposite the direction a. Together with a negative distance this
    // puts it back on the a side.
    auto placeAt = [&](float a, float distance, float sign) {
        worldX = px + sign * std::cos(a) * distance;
        worldY = py + sign * std::sin(a) * distance;
    };
    auto copyLook = [&] {
        alpha = parent.alpha;
        state = parent.state;
        hitLayer = parent.hitLayer;
    };
    auto copyScale = [&](float delta) {
        scaleX = parent.scaleX + delta;
        scaleY = parent.scaleY + delta;
    };
    switch (kind) {
    case kCarrier:
        worldX = px;
        worldY = py;
        copyLook();
        copyScale(0.0f);
        attackMode = parent.attackMode;
        angle = pa;
        break;
    case kGun:
        // The gun moves further out as the carrier gets further from the camera: dp 0 gives 4
        // times scale, dp 200 gives 6 times scale.
        placeAt(pa + kQuarterTurn, (dp / 100.0f + 4.0f) * ownScale, -1.0f);
        copyLook();
        copyScale(0.2f);
        break;
    case kLauncher:
        // The distance is -0.03·dp, and with sign -1 the launcher moves along pa + kQuarterTurn.
        // At dp 0 it sits on the core.
        placeAt(pa + kQuarterTurn, -0.03f * dp * ownScale, -1.0f);
        copyLook();
        angle = pa;
        attackMode = parent.attackMode;
        copyScale(-0.1f);
        break;
    case kShield:
        placeAt(pa + kQuarterTurn, (-0.06f * dp - 10.0f) * ownScale, -1.0f);
        copyLook();
        angle = pa;
        // The shield shrinks with distance from the camera. For example, dp 200 takes 0.1 off the
        // core's scale.
        copyScale(-dp / 2000.0f);
        break;
    // The light copies only the hit layer. It sets its own alpha in BehavePart and keeps its own
    // state.
    case kLight:
        copyScale(0.0f);
        angle = pa;
        hitLayer = parent.hitLayer;
        placeAt(pa - kQuarterTurn, 32.0f * scaleX, 1.0f);
        break;
    case kHatch:
        copyScale(0.0f);
        copyLook();
        attackMode = parent.attackMode;
        // The hatch turns with dp, and its angle, not the core's, decides where it is placed.
        angle = pa + dp / 2000.0f;
        placeAt(angle + kHalfTurn, 28.0f * scaleX, 1.0f);
        break;
    case kBay:
        copyScale(0.0f);
        copyLook();
        attackMode = parent.attackMode;
        // moveAngle is the bay's swing from BayRules. BayRules redoes this angle after changing
        // moveAngle.
        angle = pa - moveAngle;
        placeAt(pa - dp / 2000.0f, 28.0f * scaleX, 1.0f);
        break;
    case kLampL:
    case kLampR:
        copyScale(0.0f);
        copyLook();
        frame = parent.frame;
        angle = kind == kLampL ? pa + dp / 2000.0f : pa - dp / 2000.0f;
        placeAt(kind == kLampL ? angle + kHalfTurn : angle, 32.0f * scaleX, 1.0f);
        break;
    case kHatchGun:
        copyScale(0.0f);
        copyLook();
        attackMode = parent.attackMode;
        angle = pa;
        // While the hatch gun is kOpen it steps its own frame in HatchGunRules. Otherwise its cell
        // follows the hatch.
        if (attackMode != kOpen) {
            frame = parent.frame;
        }
        placeAt(pa + kQuarterTurn, 48.0f * scaleX, 1.0f);
        break;
    case kLaserA:
    case kLaserB:
        copyScale(0.0f);
        copyLook();
        attackMode = parent.attackMode;
        angle = pa;
        placeAt(kind == kLaserA ? pa - 0.2f : pa + kHalfTurn + 0.2f, 18.0f * scaleX, -1.0f);
        break;
    case kUpperArmA:
    case kUpperArmB:
        // Arm A and arm B sit on opposite sides of the core, each turned 0.3 toward the core's
        // front.
        placeAt(kind == kUpperArmA ? pa + 0.3f : pa + kHalfTurn - 0.3f, 32.0f * ownScale, -1.0f);
        copyLook();
        copyScale(0.0f);
        // auxValue is the arm's swing, kept inside its bounds by UpperArmRules.
        angle = auxValue + pa;
        break;
    case kLowerArmA:
        // Placement uses the upper arm's angle. The lower arm's own angle is left for
        // TurnTowardShip.
        placeAt(pa + 4.7122498f, 28.0f * ownScale, -1.0f);
        copyLook();
        copyScale(0.0f);
        break;
    case kLowerArmB:
        placeAt(pa + kQuarterTurn, -28.0f * ownScale, -1.0f);
        copyLook();
        copyScale(0.0f);
        break;
    case kCannonA:
        placeAt(pa + 4.71225f, 60.0f * ownScale, -1.0f);
        copyLook();
        copyScale(0.0f);
        // The cannon takes the lower arm's angle every frame, so it points where the arm points.
        // CannonRules snaps the angle only within this frame.
        angle = pa;
        break;
    case kCannonB:
        placeAt(pa + kQuarterTurn, -60.0f * ownScale, -1.0f);
        copyLook();
        copyScale(0.0f);
        angle = pa;
        break;
    default:
        break;
    }
}

// Falls away with a bang: no award and no item.
void BossC::Explode() {
    PlaySe(kSoundBomb02);
    if (Efect4* flashes = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0))) {
        flashes->AddEntry(kFlash, worldX, worldY, 0.5f, 0.0f, 0);
    }
    (void)GameRand(); // drawn and never used
    // If no explosion block is free, the part is still deleted, just without the blast.
    if (void* block = AllocExplosion()) {
        new (block) Explosion(0, worldX, worldY, scaleX, scaleY, velX, velY);
    }
    DeleteSelf();
    EndUpdate();
}

// A part that broke away slows, shrinks and smokes along its heading until it is small enough to
// go off.
void BossC::Drift() {
    // h is never null here: BehavePart only reaches Drift after its own lookup succeeded.
    const Hanging* h = HangingOf(kind);
    // Speed stops falling once it is at or below 0.1, so it can end a little under 0.1. For
    // example, 0.12 − 0.05 gives 0.07.
    if (speed > 0.1f) {
        speed -= h->speedLoss;
    }
    velX = std::cos(viewAngle + angle) * speed;
    velY = std::sin(viewAngle + angle) * speed;
    worldX += velX;
    worldY += velY;
    // The part shrinks by a fixed amount per frame. A hatch starting at scale 1.0 drops under its
    // 0.38 limit after 15 frames (0.043 each).
    scaleX -= h->scaleLoss;
    scaleY -= h->scaleLoss;
    if (scaleX < h->limit) {
        // The laser pieces leave a bigger blast than their shrunken scale alone would give.
        const float grow = kind == kLaserA || kind == kLaserB ? 0.25f : 0.0f;
        if (void* block = AllocExplosion()) {
            new (block) Explosion(0, worldX, worldY, scaleX + grow, scaleY + grow, velX, velY);
        }
        DeleteSelf();
        EndUpdate();
        return;
    }
    // Smoke appears on one value out of four from the draw, not every frame.
    const int32_t r = GameRand() % 4;
    if (r == 2) {
        if (Efect4* smoke = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0))) {
            smoke->AddEntry(kSmoke, worldX, worldY, scaleX, angle, 0);
        }
    }
}

void BossC::TurnTowardShip() {
    TaskEx* player = FindTaskByGroup(TaskGroup::Player, 0);
    if (player == nullptr) {
        return;
    }
    TaskInfo p;
    GetTaskInfo(&p, player);
    // The atan2 result is shifted by a right angle to match how the sprites are turned. It is then
    // moved into 0 to kFullTurn so that it is compared with angle on the same range.
    float target = std::atan2(p.worldY - worldY, p.worldX - worldX) - kRightAngle;
    if (target < 0.0f) {
        target += kFullTurn;
    }
    Turn(angle, target, kTurnStep);
}

// Returns true once every limit + 1 calls and then moves animFrame on, wrapping it at cells. For
// example, Animate(7, 8) changes cell every eighth frame and repeats every 64 frames.
bool BossC::Animate(int32_t limit, int32_t cells) {
    animTimer += 1;
    if (animTimer <= limit) {
        return false;
    }
    animTimer = 0;
    animFrame = (animFrame + 1) % cells;
    return true;
}

void BossC::GunRules() {
    TurnTowardShip();
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
    // Unlike the other parts, the gun sets all four edges of its 32-square cell.
    if (Animate(7, 8)) {
        srcLeft = static_cast<float>(animFrame * 32);
        srcTop = 0.0f;
        srcRight = srcLeft + 32.0f;
        srcBottom = 32.0f;
    }
}

void BossC::CarrierRules() {
    if (Animate(6, 4)) {
        srcLeft = static_cast<float>(animFrame * 64);
        srcRight = srcLeft + 64.0f;
    }
    // With enemy fire off the timer is held at 0, so each attack starts from the beginning once
    // fire is turned back on.
    if (enemyFireEnabled != 1) {
        actionTimer = 0;
        return;
    }
    switch (attackMode) {
    case kLaunchCreatures: {
        actionTimer += 1;
        EnemyH* pool = static_cast<EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
        // A creature is sent out every 15 frames while the timer is under 250, which makes at most
        // 16 per cycle, and only while fewer than 10 are alive. After 500 frames the cycle starts
        // over.
        if (actionTimer % 15 == 0 && actionTimer < 250 && pool != nullptr &&
            pool->CountKind(kCreature) < 10) {
            PlaySe(104);
            const int32_t r = GameRand();
            // The spawn direction is the draw modulo 6280, read as thousandths of a radian.
            const float a = static_cast<float>(static_cast<double>(r % 6280) / 1000.0);
            pool->AddEntry(kCreature, worldX, worldY, a, 0, kCarrier);
        } else if (actionTimer > 500) {
            actionTimer = 0;
        }
        break;
    }
    case kLaserSpread: {
        actionTimer += 1;
        // A shot every 50 frames under the limit: 2 shots on easy, 4 on hard, 3 otherwise. Pattern
        // 29 is the one FirePattern sends to FirePatternSpread.
        const int32_t limit = difficulty == kEasy ? 101 : difficulty == kHard ? 201 : 151;
        if (actionTimer % 50 == 0 && actionTimer < limit) {
            fireFlag = 1;
            attackPattern = 29;
        } else if (actionTimer > 300) {
            actionTimer = 0;
        }
        break;
    }
    case kFireStream: {
        actionTimer += 1;
        // A stream shot every second frame under the limit: 49 on easy, 149 on hard, 99 otherwise.
        // FirePattern sends pattern 30 to FirePatternStream. The count wraps after frame 300.
        const int32_t limit = difficulty == kEasy ? 100 : difficulty == kHard ? 300 : 200;
        if (actionTimer % 2 == 0 && actionTimer < limit) {
            fireFlag = 1;
            attackPattern = 30;
        } else if (actionTimer > 300) {
            actionTimer = 0;
        }
        break;
    }
    default:
        actionTimer = 0;
        break;
    }
}

// Answers the player's boss missiles that come near with flash units.
void BossC::LauncherRules() {
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
    // The launcher answers only while the core is in kReady or kRecover.
    if (attackMode != kReady && attackMode != kRecover) {
        return;
    }
    MyShot2* shots = static_cast<MyShot2*>(FindTaskByGroup(TaskGroup::MyShot2, 0));
    // It reacts only when FindShotInBox gives 6 for a box of 128 around the launcher.
    if (shots == nullptr || shots->FindShotInBox(worldX, worldY, 128.0f) != 6) {
        return;
    }
    // The countdown keeps going while a shot is near. Each time it goes below 0, a flash unit is
    // sent and a new wait of the draw modulo 10 frames is set.
    actionTimer -= 1;
    if (actionTimer >= 0) {
        return;
    }
    actionTimer = GameRand() % 10;
    PlaySe(108);
    if (EnemyH* pool = static_cast<EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0))) {
        pool->AddEntry(kFlashUnit, worldX, worldY, angle, -1, kLauncher);
    }
}

void BossC::HatchRules() {
    bool stepped = false;
    // Opening moves frame up from 0 to 3, one step every 7 frames. Follow copies the core's
    // kOpenHatch back each frame, so kOpen is set again every frame while frame stays above 2.
    if (attackMode == kOpenHatch && enemyFireEnabled == 1) {
        if (frame > 2) {
            attackMode = kOpen; // the gun, updated after the hatch, reads it
        } else if (++animTimer >= 7) {
            animTimer = 0;
            frame += 1;
            stepped = true;
        }
    } else if (attackMode == kRecover && frame >= 1) {
        if (++animTimer >= 7) {
            animTimer = 0;
            frame -= 1;
            stepped = true;
        }
    }
    if (stepped) {
        srcLeft = static_cast<float>(frame * 32 + 128);
        srcRight = srcLeft + 32.0f;
    }
}

void BossC::HatchGunRules() {
    // While not open, the gun shows the frame copied from the hatch.
    if (attackMode != kOpen) {
        srcLeft = static_cast<float>(frame * 32);
        srcRight = srcLeft + 32.0f;
        return;
    }
    // Once open, the gun steps its own frame up to 7 every seven frames. Each step resets the wait
    // for firing.
    if (frame < 7) {
        if (++animTimer > 6) {
            animTimer = 0;
            frame += 1;
            srcLeft = static_cast<float>(frame * 32);
            srcRight = srcLeft + 32.0f;
            actionTimer = 0;
        }
        return;
    }
    // From the 31st frame after reaching frame 7, the gun fires on one value out of three from the
    // draw each frame.
    actionTimer += 1;
    if (actionTimer > 30) {
        const int32_t r = GameRand() % 3;
        if (r == 1) {
            fireFlag = 1;
        }
    }
}

void BossC::BayRules(const BossC* parent) {
    auto cell = [this] {
        srcLeft = static_cast<float>(frame * 32 + 256);
        srcRight = srcLeft + 32.0f;
    };
    // Swinging out adds 0.05 per frame until the clamp at 1.37075, which takes 28 frames. Every
    // fifth frame it also steps the cell up to frame 7.
    if (attackMode == kSwingBay && enemyFireEnabled == 1) {
        if (subMode == kClosed) {
            moveAngle += 0.05f;
            if (moveAngle > 1.37075f) {
                moveAngle = 1.37075f;
                subMode = kOpen;
            }
            if (++animTimer > 4) {
                animTimer = 0;
                if (frame < 7) {
                    frame += 1;
                }
                cell();
            }
        } else if (subMode == kOpen) {
            if (++actionTimer > 60) {
                actionTimer = 0;
                PlaySe(97);
                if (EnemyH* pool = static_cast<EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0))) {
                    pool->AddEntry(kBayUnit, worldX, worldY, angle, 0, serial);
                }
            }
        }
    } else if (subMode == kOpen) {
        moveAngle -= 0.05f;
        if (moveAngle < 0.0f) {
            moveAngle = 0.0f;
            subMode = kClosed;
        }
        if (++animTimer > 4) {
            animTimer = 0;
            if (frame > 0) {
                frame -= 1;
            }
            cell();
        }
    } else if (subMode == kClosed) {
        if (++animTimer > 4) {
            animTimer = 0;
            frame = (frame + 1) % 4;
            cell();
        }
    }
    // The angle is set again from the new moveAngle, since Follow used last frame's swing. With no
    // parent the drifting bay keeps its heading.
    if (parent != nullptr) {
        angle = parent->angle - moveAngle;
    }
}

void BossC::LaserRules() {
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
    auto cell = [this] {
        srcLeft = static_cast<float>(frame * 16 + 256);
        srcRight = srcLeft + 16.0f;
    };
    // Opening takes 15 steps of 7 frames, 105 frames in all. Only laser A plays the sounds, so
    // they aren't heard twice.
    if (attackMode == kOpenLasers && enemyFireEnabled == 1) {
        if (frame < 15) {
            if (++animTimer > 6) {
                if (kind == kLaserA) {
                    if (frame == 1) {
                        PlaySe(102);
                    } else if (frame == 7) {
                        PlaySe(101);
                    } else if (frame == 10) {
                        PlaySe(103);
                    }
                }
                animTimer = 0;
                frame += 1;
                cell();
                actionTimer = 0;
            }
        } else {
            actionTimer += 1;
            if (actionTimer % 8 == 0) {
                fireFlag = 1;
            }
        }
    } else if (attackMode == kRecover) {
        // On recovery a laser jumps straight back to frame 7 and then steps down to 0.
        if (frame > 7) {
            frame = 7;
            cell();
        }
        if (frame >= 1 && ++animTimer > 6) {
            animTimer = 0;
            frame -= 1;
            cell();
        }
    }
}

void BossC::UpperArmRules() {
    // The arm swings by 0.01 per frame. It turns back at the edges of its half turn: arm A between
    // 0 and kHalfTurn, arm B between kHalfTurn and kFullTurn.
    if (moveMode == kPulseSide) {
        auxValue += 0.01f;
    } else if (moveMode == kPulseOtherSide) {
        auxValue -= 0.01f;
    }
    const bool armA = kind == kUpperArmA;
    const float lo = armA ? 0.0f : kHalfTurn, hi = armA ? kHalfTurn : kFullTurn;
    if (auxValue > hi) {
        moveMode = kPulseOtherSide;
    } else if (auxValue < lo) {
        moveMode = kPulseSide;
    }
    // One draw per frame can also turn the swing back early. This happens only when the remainder
    // is exactly 100, a chance of one in 300 or one in 200 depending on arm and direction.
    const int32_t r = GameRand();
    if (moveMode == kPulseSide && r % (armA ? 300 : 200) == 100) {
        moveMode = kPulseOtherSide;
    } else if (moveMode == kPulseOtherSide && r % (armA ? 200 : 300) == 100) {
        moveMode = kPulseSide;
    }
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
}

void BossC::CannonRules() {
    if (TaskEx* player = FindTaskByGroup(TaskGroup::Player, 0)) {
        TaskInfo p;
        GetTaskInfo(&p, player);
        float t = std::atan2(p.worldY - worldY, p.worldX - worldX) - kRightAngle;
        if (t < 0.0f) {
            t += kFullTurn;
        }
        // The cannon counts down only in frames when it is within 0.05 of the ship's direction and
        // past the entry states.
        if (angle > t - 0.05f && angle < t + 0.05f) {
            angle = t;
            if (!Entering(state)) {
                actionTimer -= 1;
                // From 180 the count fires nothing until it drops below 90. After that it fires at
                // 60, 30 and 0 on hard, or at 0 only otherwise. At −1 it returns to 180, so one
                // cycle is 181 aligned frames.
                if (actionTimer < 90) {
                    if (actionTimer % (difficulty == kHard ? 30 : 90) == 0) {
                        fireFlag = 1;
                    }
                    if (actionTimer < 0) {
                        actionTimer = 180;
                    }
                }
            }
        }
    }
    // Four hit boxes sit along the barrel at −30, −10, 10 and 30 times scale, centred on the
    // cannon.
    for (int32_t i = 0; i < 4; ++i) {
        const float along = static_cast<float>((i - 2) * 20 + 10) * scaleX;
        boxWorldX[i] = worldX - std::cos(angle) * along;
        boxWorldY[i] = worldY - std::sin(angle) * along;
    }
    // The cells are five to a row of 96 wide, with rows starting at 224. The two cannons use
    // different frame rates so their animations don't stay in step.
    if (Animate(kind == kCannonB ? 4 : 5, 10)) {
        srcLeft = static_cast<float>((animFrame % 5) * 96);
        srcTop = static_cast<float>(224 + (animFrame / 5) * 32);
        srcRight = srcLeft + 96.0f;
        srcBottom = srcTop + 32.0f;
    }
}
