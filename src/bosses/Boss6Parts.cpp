// The parts of the stage-7 fortress: each finds the core (a foot also its leg) every update, hangs
// on it, sorts itself below the ship when it sees the landing, burns with the core, moves its legs
// with the walk, opens its hatches before a launch, sweeps and fires its guns and turns its cannon,
// and shows its wreck once the core is one.
#include <cmath>

#include "Boss6.h"
#include "BossLinks.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/globals.h"
#include "effects/Efect4.h"
#include "effects/Explosion.h"

namespace {

// These values repeat the ones in Boss6.cpp, and layers set in one file are compared in the other,
// so both copies must stay equal.
constexpr int32_t kNormal = 2, kHard = 28;
constexpr int32_t kSoundHatch = 63;
constexpr int32_t kShipLayer = 76, kHiddenLayer = 77;
// This is slightly less than the π/2 value (1.5707963) used in Cannon's aim. OnDestroyed's cannon
// turn also uses 1.57075.
constexpr float kQuarterTurn = 1.57075f;

Efect4* FindEfect4() {
    return static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0));
}

// Both tests depend on the leg kinds being 1000 to 1003 and the foot kinds 1004 to 1007, with no
// gaps.
bool IsLeg(int32_t k) {
    return k >= Boss6::kLegA && k <= Boss6::kLegD;
}
bool IsFoot(int32_t k) {
    return k >= Boss6::kFootA && k <= Boss6::kFootD;
}

// Per-frame change of (patternAngle, spin) of each leg and foot in the stroke and the return.
struct LimbStep {
    float strokeAngle, strokeSpin, returnAngle, returnSpin;
};
// Rows are indexed by kind minus kLegA: rows 0 to 3 are legs A to D, and rows 4 to 7 are feet A to
// D. Each return value is the negative of its stroke value, and both windows last 29 frames. Leg
// A's extension, for example, grows by 21.75 in the stroke and shrinks by 21.75 in the return.
constexpr LimbStep kLimbSteps[8] = {
    {-0.01f, 0.75f, 0.01f, -0.75f},   {0.01f, 0.75f, -0.01f, -0.75f}, {0.01f, -0.75f, -0.01f, 0.75f},
    {-0.01f, -0.75f, 0.01f, 0.75f},   {-0.005f, 0.5f, 0.005f, -0.5f}, {-0.005f, 0.25f, 0.005f, -0.25f},
    {0.005f, -0.25f, -0.005f, 0.25f}, {-0.005f, -0.5f, 0.005f, 0.5f},
};

} // namespace

// The Boss tasks are scanned again on every update. A null entry inside the counted range ends the
// update without placing the part. The core found is the first Boss6 of kind kCore, and a foot's
// leg is the first Boss6 whose kind equals linkId.
void Boss6::BehavePart() {
    const Boss6* core = nullptr;
    const Boss6* leg = nullptr;
    const bool foot = IsFoot(kind);
    const int32_t count = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t n = 0; n < count; ++n) {
        const Boss* task = static_cast<const Boss*>(FindTaskByGroup(TaskGroup::Boss, n));
        if (task == nullptr) {
            EndUpdate();
            return;
        }
        if (task->Class() != BossClass::Boss6) {
            continue;
        }
        if (core == nullptr && task->kind == kCore) {
            core = static_cast<const Boss6*>(task);
        }
        if (foot && leg == nullptr && task->kind == linkId) {
            leg = static_cast<const Boss6*>(task);
        }
    }
    if (core == nullptr || (foot && leg == nullptr)) {
        // legFound is false only for a foot whose leg is missing. A part whose core is missing
        // passes true.
        LoseCore(!foot || leg != nullptr);
        return;
    }
    if (!Attach(*core, foot ? *leg : *core)) {
        return;
    }
    if (IsLeg(kind) || foot) {
        MoveLimb(*core);
    } else if (kind == kHatchA || kind == kHatchB) {
        Hatch();
    } else if (kind == kSideGunA || kind == kSideGunB) {
        SideGun(*core);
    } else if (kind == kCannon) {
        Cannon(*core);
    }
    // This runs after the kind's own behaviour, so the wreck settings win on every update once the
    // core is removed.
    if (core->state == kRemoved) {
        WreckForm();
    }
}

// A part without its core goes with an explosion; the rear legs stay as dark wreckage, and a foot
// without its leg goes quietly.
void Boss6::LoseCore(bool legFound) {
    if (kind == kLegC || kind == kLegD) {
        textureSlot = 24;
        EndUpdate();
        return;
    }
    if (legFound) {
        Blast(4, worldX, worldY, 2.0f, 0.001f);
    }
    DeleteSelf();
    EndUpdate();
}

// Place, landing and burning; false when the part is done for this update.
bool Boss6::Attach(const Boss6& core, const Boss6& anchor) {
    PlaceOnAnchor(core, anchor);
    // A part switches layer and priority on the first update that its anchor is on the ship layer.
    // A foot's anchor is its leg, so a foot switches only after its leg has.
    if (hitLayer == kHiddenLayer && anchor.hitLayer == kShipLayer) {
        hitLayer = kShipLayer;
        SetTaskPriority(this, LandedPriority(kind));
    }
    if (core.hp < 0.0f) {
        BurnWithCore(core);
    }
    return true;
}

void Boss6::PlaceOnAnchor(const Boss6& core, const Boss6& anchor) {
    // The anchor's scale and state are copied on every update. This resets a foot's lift growth
    // each frame, and it means Cannon's test of its own state reads the core's state.
    counter2 = anchor.counter2;
    scaleX = anchor.scaleX;
    scaleY = anchor.scaleY;
    state = anchor.state;
    const float a = core.angle;
    // The top plate and the hull keep m and radius at 0, so they sit exactly on the core's
    // position.
    float m = 0.0f, radius = 0.0f;
    float baseX = core.worldX, baseY = core.worldY;
    switch (kind) {
    case kTopPlate:
        angle = a;
        alpha = anchor.alpha;
        break;
    case kHatchA:
    case kHatchB:
        angle = a;
        patternAngle = kind == kHatchA ? 0.7f : 2.44f;
        m = a + patternAngle;
        radius = 100.0f * scaleX;
        alpha = 255;
        // Hatch reads this copy of the core's battle timer.
        actionTimer = core.actionTimer;
        break;
    case kLegA:
    case kLegB:
    case kLegC:
    case kLegD:
        m = a + patternAngle;
        // The leg's reach grows with spin, so the extension changes in MoveLimb move the leg in
        // and out.
        radius = (112.0f + spin) * scaleX;
        angle = m - kQuarterTurn;
        phaseStartFrame = anchor.phaseStartFrame;
        // The front legs fade in only once the fortress has landed, the rear ones with its approach.
        if (!(core.state == kEntering || (core.state == kEntryGlow && kind <= kLegB))) {
            alpha = anchor.alpha;
        }
        break;
    case kFootA:
    case kFootB:
    case kFootC:
    case kFootD:
        // The leg's angle is its own m minus a quarter turn, so the foot's direction works out to
        // the leg's m plus the foot's patternAngle. The foot's hit box sits 40 units beyond the
        // foot along that line.
        m = anchor.angle + patternAngle + kQuarterTurn;
        radius = (48.0f + spin) * scaleX;
        angle = m;
        baseX = anchor.worldX;
        baseY = anchor.worldY;
        alpha = anchor.alpha;
        phaseStartFrame = anchor.phaseStartFrame;
        for (int32_t i = 0; i < hitBoxCount; ++i) {
            boxWorldX[i] = baseX - std::cos(m) * (radius + 40.0f);
            boxWorldY[i] = baseY - std::sin(m) * (radius + 40.0f);
        }
        break;
    case kHull:
        angle = a - kQuarterTurn;
        alpha = anchor.alpha;
        break;
    case kSidePlateA:
    case kSidePlateB:
        patternAngle = kind == kSidePlateA ? a + 3.1415f : a;
        m = patternAngle;
        radius = 64.0f * scaleX;
        alpha = anchor.alpha;
        break;
    case kSideGunA:
    case kSideGunB:
        patternAngle = kind == kSideGunA ? a + 3.1415f + 0.2f : a - 0.2f;
        m = patternAngle;
        // Unlike the other radii, the side guns' 80 is not multiplied by the scale. Their angle is
        // never set here; it is the sweep that SideGun keeps.
        radius = 80.0f;
        alpha = anchor.alpha;
        break;
    case kCannon:
        patternAngle = a - kQuarterTurn;
        m = patternAngle;
        radius = 16.0f * scaleX;
        alpha = anchor.alpha;
        break;
    default:
        break;
    }
    worldX = baseX - std::cos(m) * radius;
    worldY = baseY - std::sin(m) * radius;
    if (kind == kSideGunA || kind == kSideGunB) {
        const float along = angle - kQuarterTurn;
        for (int32_t i = 0; i < hitBoxCount; ++i) {
            // At scale 1, the three boxes sit 32, 96 and 160 units from the gun.
            const float d = 64.0f * static_cast<float>(i) * scaleX + 32.0f;
            boxWorldX[i] = worldX - std::cos(along) * d;
            boxWorldY[i] = worldY - std::sin(along) * d;
        }
    } else if (kind == kCannon) {
        // The boxes start at the core, not at the cannon, with the first box exactly on the core's
        // centre. A wreck no longer turns, so its boxes keep the direction they had when it was
        // destroyed.
        const float along = hp == kImmune ? angle : angle + kQuarterTurn;
        for (int32_t i = 0; i < hitBoxCount; ++i) {
            const float d = 32.0f * static_cast<float>(i) * scaleX;
            boxWorldX[i] = core.worldX - std::cos(along) * d;
            boxWorldY[i] = core.worldY - std::sin(along) * d;
        }
    }
}

// While the core burns the parts hold their fire and throw explosions of their own.
void Boss6::BurnWithCore(const Boss6& core) {
    (void)core;
    // The legs, hull, side plates, side guns and cannon hold their fire on every frame while the
    // core burns; the top plate, hatches and feet do not. The side guns are not in the burning
    // set, because SideGun sets their own hit points below zero instead.
    const bool holds = IsLeg(kind) || kind == kHull || kind == kSidePlateA || kind == kSidePlateB ||
                       kind == kSideGunA || kind == kSideGunB || kind == kCannon;
    if (holds) {
        fireFlag = 64;
    }
    const bool burns = kind == kHatchA || kind == kHatchB || IsLeg(kind) || kind == kHull ||
                       kind == kSidePlateA || kind == kSidePlateB || kind == kCannon;
    if (!burns) {
        return;
    }
    // The two chances are drawn separately, each about one in ten, and the second roll is made
    // whether or not the first succeeds. A cannon's second explosion lands on one of its random
    // boxes.
    if (GameRand() % 10 == 3) {
        const int32_t rs = GameRand();
        const float s = static_cast<float>(rs % 15) / 10.0f + 1.0f;
        Blast(4, worldX, worldY, s, 0.001f);
    }
    if (GameRand() % 10 == 7) {
        float x = worldX, y = worldY;
        if (kind == kCannon) {
            const int32_t b = RandomBox();
            x = boxWorldX[b];
            y = boxWorldY[b];
        }
        if (void* block = AllocExplosion()) {
            new (block) Explosion(0, x, y, 1.5f, 1.5f, 0.0f, 0.0f);
        }
    }
}

// ---- Legs and feet ----

void Boss6::MoveLimb(const Boss6& core) {
    if (IsLeg(kind) && core.state == kEntryGlow) {
        // The legs unfold during the approach: 72 frames to their walking length.
        const float end = kind <= kLegB ? 0.0f : 22.5f;
        if (spin < end) {
            spin += 2.0f;
        } else {
            spin = end;
        }
    }
    // phaseStartFrame was copied from the anchor, so every limb uses the core's pause. These
    // windows repeat the tests in WalkCycle, so the limbs move on exactly the frames the core
    // moves.
    const int32_t n = core.counter;
    const int32_t p = phaseStartFrame;
    const bool stroke = n >= 1 && n <= 29;
    const bool back = n > p + 30 && n < p + 60;
    const LimbStep& d = kLimbSteps[kind - kLegA];
    if (stroke) {
        patternAngle += d.strokeAngle;
        spin += d.strokeSpin;
    } else if (back) {
        patternAngle += d.returnAngle;
        spin += d.returnSpin;
    }
    if (IsFoot(kind)) {
        // The front-left and rear-left feet lift in the stroke, the other two in the return.
        const bool liftsInStroke = kind == kFootA || kind == kFootC;
        if (liftsInStroke && stroke) {
            LiftFoot(core, true, n);
        } else if (!liftsInStroke && back) {
            // Subtracting p + 30 maps the return window to steps 1 to 29, the same range the
            // stroke passes.
            LiftFoot(core, false, n - p - 30);
        }
        if (core.moveMode == kTouchdown) {
            FootDust(core);
        }
    }
}

// A lifted foot grows toward the viewer and back, and steps through its lift cells.
void Boss6::LiftFoot(const Boss6& core, bool duringStroke, int32_t step) {
    const int32_t n = core.counter;
    const int32_t p = phaseStartFrame;
    int32_t k;
    if (duringStroke) {
        // In the stroke, k rises 1 to 15 and falls back to 1, peaking at n = 15. The return uses
        // the same shape around p + 45. The largest bump is 15 / 300 = 0.05, and it does not build
        // up, because PlaceOnAnchor resets the scale on every update.
        k = n <= 14 ? n : 30 - n;
    } else {
        k = n < p + 45 ? n - p - 30 : p + 60 - n;
    }
    scaleX += static_cast<float>(k) / 300.0f;
    scaleY += static_cast<float>(k) / 300.0f;
    static constexpr float kTops[4] = {320.0f, 384.0f, 448.0f, 256.0f};
    // Steps 7, 14, 21 and 28 select tops 320, 384, 448 and 256. The last one returns to the foot's
    // resting cell from SetUpKind.
    if (step % 7 == 0 && step >= 7 && step <= 28) {
        srcTop = kTops[step / 7 - 1];
        srcBottom = srcTop + 64.0f;
    }
}

void Boss6::FootDust(const Boss6& core) {
    (void)core;
    // This fires about half the frames of the touchdown. The coin is drawn before the Efect4
    // lookup. Feet A and B puff 32 units to one side, C and D to the other.
    const int32_t coin = GameRand();
    Efect4* dust = FindEfect4();
    if (coin % 2 != 1 || dust == nullptr) {
        return;
    }
    const int32_t ry = GameRand();
    const float y = worldY + static_cast<float>(ry % 16);
    const int32_t rx = GameRand();
    const float side = kind == kFootA || kind == kFootB ? 32.0f : -32.0f;
    const float x = worldX + side + static_cast<float>(rx % 16);
    dust->AddEntry(11, x, y, 2.0f, angle, 0);
}

// ---- Hatches ----

// They open while the core's timer runs from 139 down to 101 and close from 30 down to 0.
void Boss6::Hatch() {
    const int32_t t = actionTimer;
    bool stepped = false;
    // animTimer counts only inside the two windows and carries over between them. A cell changes
    // every eighth frame while opening and every sixth while closing, and frame is kept between 0
    // and 5.
    if (t > 100 && t < 140) {
        animTimer += 1;
        if (t == 139) {
            PlaySe(kSoundHatch);
        }
        if (animTimer > 7 && frame < 5) {
            frame += 1;
            animTimer = 0;
            stepped = true;
        }
    }
    if (t < 31) {
        animTimer += 1;
        if (t == 29) {
            PlaySe(kSoundHatch);
        }
        if (animTimer > 5 && frame > 0) {
            frame -= 1;
            animTimer = 0;
            stepped = true;
        }
    }
    if (stepped) {
        srcTop = 64.0f * static_cast<float>(frame);
        srcBottom = srcTop + 64.0f;
    }
}

// ---- Side guns ----

void Boss6::SideGun(const Boss6& core) {
    // OnDestroyed sets both hp and maxHp to kImmune, so maxHp alone marks the wreck.
    const bool alive = maxHp != kImmune;
    if (alive && scaleX < 1.1f) {
        counter += 1;
        const float turn = kind == kSideGunA ? 0.004f : -0.004f;
        // The gun turns one way for counts 1 to 29, back for 30 to 89, and forward again for 90 to
        // 119, then the sweep restarts at 120. The sweep is skipped while the fortress is still
        // drawn large.
        if (counter < 30) {
            angle += turn;
        } else if (counter < 90) {
            angle -= turn;
        } else if (counter < 120) {
            angle += turn;
        } else {
            counter = 0;
        }
        actionTimer -= 1;
        if (actionTimer < 0) {
            const int32_t r = GameRand();
            actionTimer = r % 100 + 100;
        } else if (actionTimer < 20 && GameRand() % 4 == 2) {
            fireFlag = 1;
        }
    }
    if (alive && core.state == kDying && hp >= 0.0f) {
        // The hp >= 0 guard lets this run only once.
        hp = -50.0f; // it burns with the core
    }
    // One frame in ten, a wreck puffs smoke inside a 16 by 16 square around its first box.
    if (!alive && GameRand() % 10 == 7) {
        if (Efect4* smoke = FindEfect4()) {
            const int32_t ry = GameRand();
            const float y = boxWorldY[0] - 8.0f + static_cast<float>(ry % 16);
            const int32_t rx = GameRand();
            const float x = boxWorldX[0] - 8.0f + static_cast<float>(rx % 16);
            smoke->AddEntry(11, x, y, 2.0f, angle, 0);
        }
    }
}

// ---- Cannon ----

void Boss6::Cannon(const Boss6& core) {
    const bool alive = hp != kImmune;
    if (core.hp >= 0.0f && alive && core.moveMode != kArrival) {
        // The target is shifted by a quarter turn, and 6.283 is added when it is negative,
        // bringing it into the range TurnToward is given. The cannon turns only while the core is
        // alive and has finished its arrival.
        float target = std::atan2(worldY - cameraY, worldX - cameraX) - 1.5707963f;
        if (target < 0.0f) {
            target += 6.283f;
        }
        TurnToward(target);
    }
    if (core.hp < 0.0f || core.state == kRemoved) {
        fireFlag = 64;
    } else if (!alive) {
        const int32_t n = difficulty == kNormal ? 30 : difficulty == kHard ? 20 : 1;
        if (GameRand() % n == 7) {
            fireFlag = 1;
            // The wreck keeps this pattern from now on, so every later fire is a wreck launch.
            attackPattern = kPatternWreckLaunch;
        }
    }
    if (core.hp >= 0.0f && scaleX < 1.1f && alive) {
        actionTimer -= 1;
        if (actionTimer < 0) {
            counter2 = 0;
            const int32_t r = GameRand();
            // A new delay is drawn from 130 to 159. Each cycle shows the glow on 101 to 119, then
            // fires at 72, 60 and 48.
            actionTimer = r % 30 + 130;
        } else if (actionTimer > 40 && actionTimer < 80 && actionTimer % 12 == 0) {
            fireFlag = 1;
        } else if (actionTimer > 100 && actionTimer < 120) {
            if (Efect4* glow = FindEfect4()) {
                glow->AddEntry(100, worldX, worldY, 2.0f, angle, 0);
            }
        }
    }
    // A live cannon cycles four 96 by 256 cells every seventh frame, in two columns and two rows.
    // A wreck flips between two 256 by 96 cells every sixth frame.
    animTimer += 1;
    if (alive && animTimer > 6) {
        animFrame = (animFrame + 1) % 4;
        const float left = 320.0f + 96.0f * static_cast<float>(animFrame % 2);
        const float top = 256.0f * static_cast<float>(animFrame / 2);
        SetCell(left, top, left + 96.0f, top + 256.0f);
        animTimer = 0;
    } else if (!alive && animTimer > 5) {
        animFrame = animFrame == 0 ? 1 : 0;
        const float top = 320.0f + 96.0f * static_cast<float>(animFrame);
        SetCell(0.0f, top, 256.0f, top + 96.0f);
        animTimer = 0;
    }
    // The cannon's state is the core's, copied in PlaceOnAnchor, so this marks the cannon as
    // burning once when the core starts dying.
    if (state == kDying && hp >= 0.0f && alive) {
        hp = -50.0f;
    }
}

// ---- Wrecks ----

void Boss6::WreckForm() {
    // This runs on every update after the core is removed. The side guns and cannon keep the wreck
    // cells OnDestroyed gave them and only lose their hit boxes; the cannon also keeps its tint.
    // The feet darken but never smoke.
    switch (kind) {
    case kHatchA:
    case kHatchB:
    case kLegA:
    case kLegB:
    case kLegC:
    case kLegD:
        textureSlot = 24;
        tint = 128;
        shadowMode = 99.0f;
        hitBoxCount = 0;
        WreckSmoke(5);
        break;
    case kFootA:
    case kFootB:
    case kFootC:
    case kFootD:
        textureSlot = 24;
        tint = 128;
        shadowMode = 99.0f;
        hitBoxCount = 0;
        break;
    case kHull:
        textureSlot = 24;
        tint = 128;
        shadowMode = 99.0f;
        hitBoxCount = 0;
        WreckSmoke(8);
        break;
    case kSidePlateA:
    case kSidePlateB:
        textureSlot = 16;
        SetCell(128.0f, 0.0f, 256.0f, 320.0f);
        tint = 128;
        shadowMode = 99.0f;
        hitBoxCount = 0;
        WreckSmoke(8);
        break;
    case kSideGunA:
    case kSideGunB:
        tint = 128;
        hitBoxCount = 0;
        break;
    case kCannon:
        hitBoxCount = 0;
        break;
    case kTopPlate:
        textureSlot = 24;
        tint = 128;
        break;
    default:
        break;
    }
}

// Smoke somewhere over the part, one frame in `chance`; the draws go last argument first.
void Boss6::WreckSmoke(int32_t chance) {
    // One roll in chance succeeds. The callers pass 5 or 8, so a chance of 0 never reaches the
    // modulo.
    if (GameRand() % chance != 1) {
        return;
    }
    Efect4* smoke = FindEfect4();
    if (smoke == nullptr) {
        return;
    }
    const int32_t ra = GameRand();
    const float a = static_cast<float>((ra % 314) / 100);
    const int32_t rs = GameRand();
    // The scale is 0.5 or 1.5. Unlike the core's smoke, the area of 192 by 256 around the part is
    // not stretched by the scale.
    const float s = static_cast<float>((rs % 100) / 75) + 0.5f;
    const int32_t ry = GameRand();
    const float y = worldY - 128.0f + static_cast<float>(ry % 256);
    const int32_t rx = GameRand();
    const float x = worldX - 96.0f + static_cast<float>(rx % 192);
    smoke->AddEntry(13, x, y, s, a, 0);
}
