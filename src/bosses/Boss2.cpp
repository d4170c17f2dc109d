/*
 * Runs every object of this boss through one class, told apart by kind: a core that moves on its
 * own course, parts hung off an anchor by the Placement table, and small sub-turrets hung off the
 * arms. The constructor sets the kind's stats and, for arms and drive pods, creates sub-turrets
 * and decorations linked by kind. Each frame the core runs its entry, course loop and fire timer,
 * then moves along its heading. Each part first places itself on its anchor, copying its alpha,
 * scale, state and hit layer, and removes itself if the anchor is gone; then it runs its kind's
 * routine. The core's hp drives the end: below zero the parts smoke and blast, and at set negative
 * values they break up. Shot-down parts stay on as immune wrecks, and each lost drive pod steps
 * the core's subMode, which widens the margin its dash keeps below the ship's top speed.
 */
#include "Boss2.h"

#include <cmath>

#include "BossLinks.h"
#include "core/KeyGet.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/globals.h"
#include "effects/Efect3.h"
#include "effects/Efect4.h"
#include "effects/Explosion.h"

namespace {

// Values of the global difficulty code. Codes other than easy and hard fall to the normal column
// in ByDifficulty; codes other than normal and hard get 700 hp in CoreHp.
constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;
constexpr int32_t kSoundHeavy = 32, kSoundArrived = 35;
constexpr int32_t kMissileKind = 203, kDecorationKind = 3000;
constexpr int32_t kSmokeGrey = 13, kSmokeSmall = 11;
constexpr float kQuarterTurn = 1.5707964f; // the quarter turn as a single-precision value
// The same float value widened to double, used where the core moves in double.
constexpr double kQuarterTurnD = 1.5707963705062866;
constexpr float kFullTurn = 6.283f;

// Per difficulty: EASY, NORMAL (and any other code), HARD.
int32_t ByDifficulty(int32_t easy, int32_t normal, int32_t hard) {
    // ByDifficulty(80, 30, 20) gives 80 on easy, 20 on hard and 30 otherwise.
    return difficulty == kEasy ? easy : difficulty == kHard ? hard : normal;
}

float CoreHp() {
    return difficulty == kNormal ? 900.0f : difficulty == kHard ? 1200.0f : 700.0f;
}

// A random scale or speed: base + (r % n) / 10.
float Tenths(float base, int32_t n) {
    // Tenths(1.0f, 15) gives 1.0 to 2.4 for a non-negative draw.
    const int32_t r = GameRand();
    return base + static_cast<float>(r % n) / 10.0f;
}

// A random offset of -8 .. 7 px.
float Jitter() {
    const int32_t r = GameRand();
    // r & 15 is 0 to 15 whatever the sign of r.
    return static_cast<float>((r & 15) - 8);
}

// The heading (0 .. 6.283) a turret faces to look from (x, y) toward (tx, ty).
float HeadingToward(float x, float y, float tx, float ty) {
    // The heading is measured from straight down: a target directly below gives about 0, and one
    // directly above gives -3.1416, wrapped to about 3.1414. One add of 6.283 is enough, because
    // atan2 minus a quarter turn is never below -4.72.
    float t = std::atan2(ty - y, tx - x) - kQuarterTurn;
    if (t < 0.0f) {
        t += kFullTurn;
    }
    return t;
}

// Where a part hangs off its anchor: the anchor's kind, the turn added to the anchor's angle and
// mount angle, the distance (before the part's scale), and what it copies besides alpha, scale,
// state and hit layer.
struct Placement {
    // The kind of the object the part hangs off; it is looked up by kind every frame.
    int32_t anchor;
    float turn;
    // A negative reach puts the part on the far side of the angle.
    float reach;
    bool copiesAngle;
    bool copiesSpeed;
};

// The opposite kinds mirror the turn, and the opposite mount also negates its reach. Turrets hang
// 32 px off their mount and copy neither angle nor speed, so they keep their own aim. The default
// case serves the opposite charge pod and any kind not listed.
Placement PlacementOf(int32_t k) {
    switch (k) {
    case Boss2::kArm:
        return {Boss2::kCore, -0.15f, 384.0f, true, true};
    case Boss2::kArmOpposite:
        return {Boss2::kCore, 0.15f, 384.0f, true, true};
    case Boss2::kMount:
        return {Boss2::kCore, 0.15f, 144.0f, true, false};
    case Boss2::kMountOpposite:
        return {Boss2::kCore, -0.15f, -144.0f, true, false};
    case Boss2::kTurret:
        return {Boss2::kMount, 0.0f, -32.0f, false, false};
    case Boss2::kTurretOpposite:
        return {Boss2::kMountOpposite, 0.0f, -32.0f, false, false};
    case Boss2::kMissilePod:
        return {Boss2::kCore, -1.72f, 432.0f, true, true};
    case Boss2::kMissilePodOpposite:
        return {Boss2::kCore, 1.72f, 432.0f, true, true};
    case Boss2::kDrivePod:
        return {Boss2::kCore, -2.82f, 250.0f, true, true};
    case Boss2::kDrivePodOpposite:
        return {Boss2::kCore, 2.82f, 250.0f, true, true};
    case Boss2::kChargePod:
        return {Boss2::kCore, 1.9f, 376.0f, true, true};
    default: // the opposite charge pod
        return {Boss2::kCore, -1.9f, 376.0f, true, true};
    }
}

// A numeric range of kinds, tested by SetUpKind and OnDestroyed.
bool IsPart(int32_t k) {
    return k >= Boss2::kArm && k <= Boss2::kChargePodOpposite;
}

} // namespace

Boss2::Boss2(int32_t bossKind, float x, float y, int32_t bossSerial, int32_t param)
    : Boss(BossClass::Boss2, bossKind, x, y, bossSerial) {
    // Sub-turrets and decorations are made after SetUpKind and before FinishConstruction. A drive
    // pod gets one decoration linked by its kind, and objectSerial advances only when that
    // decoration was created.
    SetUpKind(param);
    if (kind == kArm || kind == kArmOpposite) {
        AddArmDecorations();
    } else if (kind == kDrivePod || kind == kDrivePodOpposite) {
        if (BossLinks::AddEnemyL(kDecorationKind, 0.0f, 64.0f, 0.0f, objectSerial, kind, 9999)) {
            objectSerial += 1;
        }
    }
    FinishConstruction();
}

void Boss2::SetCell(float left, float top, float right, float bottom) {
    srcLeft = left;
    srcTop = top;
    srcRight = right;
    srcBottom = bottom;
}

void Boss2::SetUpKind(int32_t param) {
    // Every kind starts with one hit box. Parts start entering, transparent, at scale 1.5 and
    // speed 1.5, and from their first placement on they copy their anchor's alpha, scale and
    // state.
    hitBoxCount = 1;
    if (IsPart(kind)) {
        state = kEntering;
        scaleX = scaleY = 1.5f;
        speed = 1.5f;
        alpha = 0;
    }
    switch (kind) {
    case kCore:
        // counter 500 drives CoreEntry. subMode 77 is the first of the drive-pod steps that
        // CoreCourse reads as the dash margin.
        hitHalfW = hitHalfH = 64.0f;
        hp = maxHp = CoreHp();
        scoreAward = 15000;
        itemValue = 12000;
        attackPattern = kPatternCharge;
        actionTimer = 120;
        SetCell(320.0f, 512.0f, 0.0f, 0.0f); // stored with its edges swapped; drawn upright
        textureSlot = 15;
        hitLayer = 77;
        subMode = 77;
        speed = 6.0f;
        angle = 1.0f;
        alpha = 0;
        counter = 500;
        state = kEntering;
        scaleX = scaleY = 1.5f;
        break;
    case kArm:
    case kArmOpposite:
        hitBoxCount = 7;
        if (kind == kArm) {
            SetCell(0.0f, 256.0f, 512.0f, 512.0f);
        } else {
            SetCell(0.0f, 0.0f, 512.0f, 256.0f);
            // The opposite arm's half-turn mount angle puts it on the other side of the core.
            mountAngle = 3.1415f;
        }
        textureSlot = 13;
        break;
    case kMount:
    case kMountOpposite:
        hitHalfW = hitHalfH = 64.0f;
        hp = maxHp = 320.0f;
        scoreAward = 2500;
        itemValue = 10000;
        SetCell(0.0f, 256.0f, 192.0f, 512.0f);
        textureSlot = 11;
        mountAngle = 3.1415f;
        shadowMode = 98.0f;
        break;
    case kTurret:
    case kTurretOpposite:
        hitHalfW = hitHalfH = 32.0f;
        hp = maxHp = 320.0f;
        scoreAward = 0;
        itemValue = 2500;
        attackPattern = kPatternHeavy;
        actionTimer = 120;
        SetCell(320.0f, 0.0f, 384.0f, 128.0f);
        textureSlot = 15;
        mountAngle = 1.57075f;
        shadowMode = 99.0f;
        break;
    case kMissilePod:
    case kMissilePodOpposite:
        hitHalfW = hitHalfH = 32.0f;
        hp = maxHp = 192.0f;
        scoreAward = 2500;
        itemValue = 2500;
        actionTimer = 120;
        SetCell(320.0f, 256.0f, 384.0f, 384.0f);
        textureSlot = 15;
        mountAngle = 1.57075f;
        shadowMode = 99.0f;
        break;
    case kDrivePod:
    case kDrivePodOpposite:
        hitHalfW = hitHalfH = 24.0f;
        hp = maxHp = 128.0f;
        scoreAward = 2500;
        itemValue = 500;
        SetCell(384.0f, 0.0f, 448.0f, 64.0f);
        textureSlot = 11;
        mountAngle = 1.57075f;
        shadowMode = 99.0f;
        break;
    case kChargePod:
    case kChargePodOpposite:
        hitHalfW = hitHalfH = 16.0f;
        hp = maxHp = 128.0f;
        scoreAward = 0;
        itemValue = 500;
        attackPattern = kPatternCharge;
        actionTimer = 120;
        SetCell(384.0f, 256.0f, 448.0f, 320.0f);
        textureSlot = 11;
        mountAngle = 1.57075f;
        shadowMode = 97.0f;
        break;
    case kSubTurret: {
        hitHalfW = hitHalfH = 16.0f;
        hp = maxHp = 64.0f;
        scoreAward = 500;
        itemValue = 1000;
        attackPattern = kPatternAimed;
        const int32_t r = GameRand();
        actionTimer = r % 50;
        SetCell(256.0f, 416.0f, 288.0f, 448.0f);
        textureSlot = 2;
        shadowMode = 97.0f;
        scaleX = scaleY = 0.5f; // the arm's scale from the first update on
        speed = 0.0f;
        // The sub-turret keeps its constructor position as an offset on its arm. It keeps param,
        // the arm's kind, as the link it finds the arm by.
        mountX = worldX;
        mountY = worldY;
        linkId = param;
        moveMode = kEntering;
        // tag stays -9999 until the arm is first seen in play.
        tag = -9999;
        frame = 162; // wraps to 0 at the first animation step
        break;
    }
    default:
        break;
    }
}

void Boss2::AddArmDecorations() {
    static constexpr float kTurretX[4] = {-176.0f, -112.0f, 16.0f, 80.0f};
    static constexpr float kDecorX[3] = {144.0f, 80.0f, -32.0f};
    static constexpr float kDecorY[3] = {152.0f, 160.0f, 160.0f};
    // The side sign mirrors the four sub-turrets and the decorations for the opposite arm, so x
    // -176 becomes 176. The sub-turrets take no objectSerial; each decoration takes one only when
    // it is made.
    const float side = kind == kArm ? 1.0f : -1.0f;
    for (float x : kTurretX) {
        CreateBossPart<Boss2>(0.5513f, kSubTurret, side * x, 12.0f, kind);
    }
    for (int32_t i = 0; i < 3; ++i) {
        if (BossLinks::AddEnemyL(kDecorationKind, side * kDecorX[i], kDecorY[i], angle, objectSerial, kind,
                                 9999)) {
            objectSerial += 1;
        }
    }
    if (BossLinks::AddEnemyM(0.5499f, kDecorationKind, side * 236.0f, 112.0f, angle, objectSerial, kind, 0.0f,
                             0)) {
        objectSerial += 1;
    }
}

int32_t Boss2::StepSubMode() {
    // Steps 77 to 76 to 75 and then stays at 75, so the two drive pods take it to 75; other values
    // are left alone. Returns the value after the step.
    if (subMode == 77) {
        subMode = 76;
    } else if (subMode == 76) {
        subMode = 75;
    }
    return subMode;
}

void Boss2::OnDestroyed() {
    // Sub-turrets and parts go on as immune objects rather than being removed. Only kinds that are
    // neither a sub-turret nor in the part range, the core among them, go through
    // Boss::OnDestroyed.
    if (kind == kSubTurret) {
        state = kInPlay;
        hp = maxHp = kImmune;
        return;
    }
    if (!IsPart(kind)) {
        Boss::OnDestroyed(); // the core goes
        return;
    }
    state = kInPlay;
    hp = maxHp = kImmune;
    wrecked = 1;
    switch (kind) {
    case kMount:
    case kMountOpposite:
        textureSlot = 11;
        SetCell(0.0f, 0.0f, 192.0f, 256.0f);
        break;
    case kTurret:
    case kTurretOpposite:
        // A wrecked turret loses its hit box and shows its cell at row 128.
        hitBoxCount = 0;
        hitHalfW = hitHalfH = 0.0f;
        srcTop = 128.0f;
        srcBottom = 256.0f;
        break;
    case kMissilePod:
    case kMissilePodOpposite:
        srcLeft = 448.0f;
        srcRight = 512.0f;
        break;
    case kDrivePod:
    case kDrivePodOpposite:
        // Losing a drive pod steps the core's subMode. The pod then gets the same box removal and
        // wrecked move mode as a charge pod.
        if (Boss* core = FindBossByKind(kCore); core != nullptr && core->Class() == BossClass::Boss2) {
            static_cast<Boss2*>(core)->StepSubMode();
        }
        [[fallthrough]];
    case kChargePod:
    case kChargePodOpposite:
        moveMode = kPodWrecked;
        hitBoxCount = 0;
        hitHalfW = hitHalfH = 0.0f;
        break;
    default:
        break;
    }
}

void Boss2::RemoveAndEnd() {
    // Callers return right after this call.
    DeleteSelf();
    EndUpdate();
}

void Boss2::Behave() {
    if (kind == kCore) {
        BehaveCore();
        return;
    }
    if (kind == kSubTurret) {
        BehaveSubTurret();
        return;
    }
    // A part first places itself on its anchor; false means it has removed itself.
    if (!PlaceOnAnchor()) {
        return;
    }
    // This is the same lookup PlaceOnAnchor has just made; it is handed to the routine as the core
    // or the mount.
    const Boss* anchor = FindBossByKind(PlacementOf(kind).anchor);
    switch (kind) {
    case kArm:
    case kArmOpposite:
        BehaveArm(anchor);
        break;
    case kMount:
    case kMountOpposite:
        BehaveMount(anchor);
        break;
    case kTurret:
    case kTurretOpposite:
        BehaveTurret(anchor);
        break;
    case kMissilePod:
    case kMissilePodOpposite:
        BehaveMissilePod(anchor);
        break;
    default:
        BehavePod(anchor);
        break;
    }
}

// ---- The core ----

void Boss2::BehaveCore() {
    if (hp < 0.0f) {
        // A dying core shrinks by 0.001 per frame, on top of its movement.
        scaleX -= 0.001f;
        scaleY -= 0.001f;
    }
    CoreEntry();
    // counter becomes -1 when the entry ends, so the course loop runs only after arrival.
    if (counter <= 0) {
        CoreCourse();
    }
    CoreFireTimer();
    if (hp < 0.0f) {
        HoldFightWhileDying(true);
    }
    // Along the heading less a quarter turn, in double as the course was laid out.
    const double heading = static_cast<double>(angle) - kQuarterTurnD;
    // With angle 1.5708 the core moves +x by speed. With the starting angle 1.0 and speed 6, it
    // moves about 5.05 px in x and -3.24 px in y per frame while unseen.
    worldX = static_cast<float>(static_cast<double>(worldX) + std::cos(heading) * static_cast<double>(speed));
    worldY = static_cast<float>(static_cast<double>(worldY) + std::sin(heading) * static_cast<double>(speed));
    // The one box sits 100 px behind.
    boxWorldX[0] = worldX - 100.0f * std::cos(angle - 1.57f);
    boxWorldY[0] = worldY - 100.0f * std::sin(angle - 1.57f);
}

void Boss2::CoreEntry() {
    // counter takes about 100 unseen frames to count from 500 down to 400. From 400 down, alpha
    // climbs by 4 per frame and scale falls by 0.005 per frame, about 100 frames from 1.5 to 1.0,
    // and the state moves to kEntryGlow. On the first frame scale is no longer above 1.0, the core
    // arrives: sound, life bar, kInPlay, scale exactly 1.0 and counter -1, so neither branch runs
    // again.
    if (counter > 400) {
        counter -= 1; // the approach, unseen
    }
    if (counter < 1 || counter > 400) {
        return;
    }
    if (alpha < 251) {
        alpha += 4;
        if (alpha > 251) {
            alpha = 255;
        }
    }
    counter -= 1;
    if (scaleX > 1.0f) {
        scaleX -= 0.005f;
        scaleY -= 0.005f;
        if (state == kEntering) {
            state = kEntryGlow;
        }
        return;
    }
    PlaySe(kSoundArrived);
    CreateLifeBar();
    state = kInPlay;
    scaleX = scaleY = 1.0f;
    counter = -1;
    hitLayer = 76; // from now on the formation can be hit
}

// The 1,100-frame loop: sideways, back, sideways again, then a dash that turns and slows.
void Boss2::CoreCourse() {
    // counter2 1-199 moves +x, 200-599 moves -x and 600-799 moves +x. 800-1099 is the dash: it
    // turns 0.001 rad per frame one way up to 999 and back the other way from 1000. At 1100
    // counter2 restarts at 0.
    counter2 += 1;
    const int32_t n = counter2;
    if (n < 200) {
        worldX += 1.0f;
    } else if (n < 600) {
        worldX -= 1.0f;
    } else if (n < 800) {
        worldX += 1.0f;
    } else if (n < 1100) {
        if (hp > 100.0f) {
            // Each lost drive pod keeps the dash further below the ship's top speed.
            const float margin = subMode == 77 ? 1.5f : subMode == 76 ? 2.0f : subMode == 75 ? 2.5f : 0.0f;
            const KeyGet* keys = static_cast<const KeyGet*>(FindTaskByGroup(TaskGroup::KeyGet, 0));
            if (keys != nullptr && keys->TopSpeed() - margin > speed) {
                speed += 0.05f;
            }
        }
        angle += n < 1000 ? 0.001f : -0.001f;
    } else {
        counter2 = 0;
    }
    // Above 4, speed bleeds away by 0.01 per frame whenever counter2 is under 900, including the
    // first 100 frames of the dash.
    if (speed > 4.0f && counter2 < 900) {
        speed -= 0.01f;
    }
}

void Boss2::CoreFireTimer() {
    // The core raises fireFlag (its attackPattern is kPatternCharge) every 81, 31 or 21 frames by
    // difficulty, because the count must pass the limit. It fires only while alive and slower than
    // 5.
    if (speed >= 5.0f || hp < 0.0f) {
        return;
    }
    actionTimer += 1;
    if (actionTimer > ByDifficulty(80, 30, 20)) {
        actionTimer = 0;
        fireFlag = 1;
    }
}

// ---- The parts ----

bool Boss2::PlaceOnAnchor() {
    const Placement p = PlacementOf(kind);
    const Boss* anchor = FindBossByKind(p.anchor);
    if (anchor == nullptr) {
        RemoveAndEnd();
        return false;
    }
    TaskInfo info;
    GetTaskInfo(&info, anchor);
    // The angle is the anchor's angle plus the part's own mount angle plus the table's turn; the
    // part sits at the anchor minus d times that direction.
    const float a = info.angle + mountAngle + p.turn;
    const float c = std::cos(a), s = std::sin(a);
    // The part's own scale of the last frame sets its distance; the anchor's comes after.
    const float d = p.reach * scaleX;
    worldX = info.worldX - d * c;
    worldY = info.worldY - d * s;
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
    if (kind == kArm || kind == kArmOpposite) {
        // The arm's boxes run out from the core; the opposite arm's are not scaled.
        for (int32_t i = 0; i < hitBoxCount && i < kMaxBoxes; ++i) {
            const float fi = static_cast<float>(i);
            // At scale 1 the arm's seven boxes lie at 96, 160, ..., 480 px from the anchor, and
            // box 0 replaces the part's own position set above.
            const float r = kind == kArm ? 96.0f * scaleX + 64.0f * scaleX * fi : 96.0f + 64.0f * fi;
            boxWorldX[i] = info.worldX - r * c;
            boxWorldY[i] = info.worldY - r * s;
        }
    }
    alpha = info.alpha;
    // Turrets keep their own angle for aiming, and mounts and turrets keep their own speed; the
    // other parts copy both from the anchor.
    if (p.copiesAngle) {
        angle = info.angle;
    }
    scaleX = anchor->scaleX;
    scaleY = anchor->scaleY;
    state = info.state;
    hitLayer = info.hitLayer;
    if (p.copiesSpeed) {
        speed = info.speed;
    }
    return true;
}

void Boss2::ExplodeAtBox(int32_t kindOfExplosion, float x, float y, float s) {
    // Kind 0 moves with this object's velocity. Other kinds get a random velocity of -2.0 to 5.9
    // px per frame on each axis, with vy drawn before vx. Nothing happens when AllocExplosion
    // returns null.
    void* block = AllocExplosion();
    if (block == nullptr) {
        return;
    }
    if (kindOfExplosion == 0) {
        new (block) Explosion(0, x, y, s, s, velX, velY);
        return;
    }
    const float vy = Tenths(-2.0f, 80);
    const float vx = Tenths(-2.0f, 80);
    new (block) Explosion(kindOfExplosion, x, y, s, s, vx, vy);
}

void Boss2::Smoke(float x, float y, int32_t kindOfSmoke, float scale) {
    // The smoke is drawn at this object's angle, and only when an Efect4 pool exists.
    if (Efect4* pool = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0))) {
        pool->AddEntry(kindOfSmoke, x, y, scale, angle, 0);
    }
}

void Boss2::BehaveArm(const Boss* core) {
    Efect3* sparks = static_cast<Efect3*>(FindTaskByGroup(TaskGroup::Efect3, 0));
    // The core's hp decides, not the arm's own: kArm breaks up below -99 and the opposite arm
    // below -98. Each box gets a kind-4 blast of scale 1.0 to 2.4, plus sparks.
    const float burstAt = kind == kArm ? -99.0f : -98.0f;
    if (core->hp < burstAt) {
        for (int32_t i = 0; i < hitBoxCount && i < kMaxBoxes; ++i) {
            const float s = Tenths(1.0f, 15);
            ExplodeAtBox(4, boxWorldX[i], boxWorldY[i], s);
            if (sparks != nullptr) {
                const float ss = Tenths(0.5f, 40);
                sparks->AddEntry(2, boxWorldX[i], boxWorldY[i], ss, angle);
            }
        }
        state = kRemoved;
        RemoveAndEnd();
        return;
    }
    // While the core is below 0, a draw that is 2 mod 8 sets off a small blast at one of the seven
    // boxes, chosen by a draw mod 7.
    if (core->hp < 0.0f && GameRand() % 8 == 2) {
        const int32_t j = GameRand() % 7;
        const float s = Tenths(0.75f, 10);
        ExplodeAtBox(0, boxWorldX[j], boxWorldY[j], s);
        if (sparks != nullptr) {
            const float ss = Tenths(0.5f, 30);
            sparks->AddEntry(2, boxWorldX[j], boxWorldY[j], ss, angle);
        }
    }
}

void Boss2::BehaveMount(const Boss* core) {
    // When the core is below -100, the mount marks itself kRemoved and sets off two blasts at its
    // box. Between that and 0, it has a small blast on a draw that is 2 mod 12.
    if (core->hp < -100.0f) {
        state = kRemoved;
        const float s = Tenths(1.0f, 15);
        ExplodeAtBox(0, boxWorldX[0], boxWorldY[0], s);
        const float s4 = Tenths(1.0f, 15);
        ExplodeAtBox(4, boxWorldX[0], boxWorldY[0], s4);
    } else if (core->hp < 0.0f && GameRand() % 12 == 2) {
        const int32_t j = GameRand() % hitBoxCount;
        const float s = Tenths(0.75f, 10);
        ExplodeAtBox(0, boxWorldX[j], boxWorldY[j], s);
    }
    // Only a wrecked mount smokes and flickers between its two 192-px wreck cells, switching every
    // 13 frames. Its smoke lands within -96..95 px in x and -128..127 px in y of the box.
    if (maxHp != kImmune) {
        return;
    }
    if (GameRand() % 5 == 3 && FindTaskByGroup(TaskGroup::Efect4, 0) != nullptr) {
        const int32_t j = GameRand() % hitBoxCount;
        const int32_t ry = GameRand();
        const float y = boxWorldY[j] - 128.0f + static_cast<float>(ry & 255);
        const int32_t rx = GameRand();
        const float x = boxWorldX[j] - 96.0f + static_cast<float>(rx % 192);
        Smoke(x, y, kSmokeGrey, 0.5f);
    }
    animTimer += 1;
    if (animTimer > 12) {
        animTimer = 0;
        frame = frame == 0 ? 1 : 0;
        const float left = 192.0f * static_cast<float>(frame);
        SetCell(left, 0.0f, left + 192.0f, 256.0f);
    }
}

void Boss2::BehaveTurret(const Boss* mount) {
    // A live turret turns toward the camera point. Once TurnToward returns true, the reload counts
    // down; when it expires, the turret fires only at 96 to 1024 px but reloads to 100 to 149
    // either way.
    if (hp != kImmune) {
        const float t = HeadingToward(worldX, worldY, cameraX, cameraY);
        if (TurnToward(t)) {
            actionTimer -= 1;
            if (actionTimer < 0) {
                const float dx = cameraX - worldX, dy = cameraY - worldY;
                const float d = std::sqrt(dx * dx + dy * dy);
                if (d > 96.0f && d < 1024.0f) {
                    fireFlag = 1;
                }
                const int32_t r = GameRand();
                actionTimer = 100 + r % 50;
            }
        }
    }
    if (mount->hp == kImmune) {
        hp = maxHp = kImmune; // a wrecked mount takes its turret with it
    }
    if (mount->hp < -100.0f) {
        state = kRemoved;
        const float s = Tenths(1.0f, 15);
        ExplodeAtBox(0, worldX, worldY, s);
        const float s4 = Tenths(1.0f, 15);
        ExplodeAtBox(4, worldX, worldY, s4);
    } else if (mount->hp < 0.0f && (GameRand() & 15) == 4) {
        GameRand(); // drawn and not used
        const float s = Tenths(0.75f, 10);
        ExplodeAtBox(0, worldX, worldY, s);
    }
    // Cell rows: 384 once immune, 128 while within 30 frames of firing, and 0 otherwise.
    if (hp == kImmune) {
        srcTop = 384.0f;
        srcBottom = 512.0f;
        if (GameRand() % 5 == 3 && FindTaskByGroup(TaskGroup::Efect4, 0) != nullptr) {
            const int32_t ry = GameRand();
            const float y = worldY - 128.0f + static_cast<float>(ry & 255);
            const int32_t rx = GameRand();
            const float x = worldX - 96.0f + static_cast<float>(rx % 192);
            Smoke(x, y, kSmokeGrey, 0.5f);
        }
    } else if (actionTimer <= 30) {
        srcTop = 128.0f; // charging
        srcBottom = 256.0f;
    } else {
        srcTop = 0.0f;
        srcBottom = 128.0f;
    }
    // The columns step every 13 frames through frames 0 to 3, giving x 320, 384, 448 and then 384
    // again.
    animTimer += 1;
    if (animTimer > 12) {
        animTimer = 0;
        frame = frame >= 3 ? 0 : frame + 1;
        const float left = frame == 3 ? 384.0f : static_cast<float>((frame + 5) * 64);
        srcLeft = left;
        srcRight = left + 64.0f;
    }
}

void Boss2::BehaveMissilePod(const Boss* core) {
    // Once the core is below 0, the pod is made immune and stops firing, the same state
    // OnDestroyed leaves it in.
    if (core->hp < 0.0f) {
        maxHp = kImmune;
    }
    if (maxHp == kImmune) {
        if (GameRand() % 5 == 1 && FindTaskByGroup(TaskGroup::Efect4, 0) != nullptr) {
            const int32_t j = GameRand() % hitBoxCount;
            const float y = boxWorldY[j] + Jitter();
            const float x = boxWorldX[j] + Jitter();
            Smoke(x, y, kSmokeGrey, 0.5f);
        }
        return;
    }
    // The salvo: four missiles 25 frames apart, then a long pause.
    actionTimer -= 1;
    // From the starting count of 120, the missiles leave at 75, 50, 25 and 0, heading opposite the
    // core's angle. Each takes the next objectSerial only if it was created. Then the count
    // reloads to 400 to 599.
    if (actionTimer < 100) {
        if (actionTimer % 25 == 0 &&
            BossLinks::AddEnemyH(kMissileKind, worldX, worldY, core->angle + 3.1415f, objectSerial, 0)) {
            objectSerial += 1;
        }
        if (actionTimer < 0) {
            const int32_t r = GameRand();
            actionTimer = 400 + r % 200;
        }
    }
    // Two cells at x 320 and 384, swapping every 5 frames.
    animTimer += 1;
    if (animTimer > 4) {
        animTimer = 0;
        frame = frame == 0 ? 1 : 0;
        srcLeft = static_cast<float>((frame + 5) * 64);
        srcRight = srcLeft + 64.0f;
    }
}

// Drive pods and charge pods.
void Boss2::BehavePod(const Boss* core) {
    if (core->hp < 0.0f) {
        maxHp = kImmune;
    }
    if (maxHp == kImmune && GameRand() % 5 == 1 && FindTaskByGroup(TaskGroup::Efect4, 0) != nullptr) {
        const float y = worldY + Jitter();
        const float x = worldX + Jitter();
        Smoke(x, y, kSmokeGrey, 0.5f);
    }
    const bool charge = kind == kChargePod || kind == kChargePodOpposite;
    // Only charge pods fire, and only while the core's copied speed is under 4.5 and the pod is
    // neither wrecked nor immune. The period is 101, 41 or 31 frames by difficulty.
    if (charge && speed < 4.5f && moveMode != kPodWrecked && maxHp != kImmune) {
        actionTimer += 1;
        if (actionTimer > ByDifficulty(100, 40, 30)) {
            actionTimer = 0;
            fireFlag = 1;
        }
    }
    animTimer += 1;
    if (animTimer > 8) {
        animTimer = 0;
        frame = frame >= 3 ? 0 : frame + 1;
    }
    // Each pod uses a 2 by 2 block of 64-px cells at x 384. Charge pods use the block at row 256,
    // and wrecked pods the block 128 px below. A wrecked charge pod on frame 3 shows the cell at
    // (448, 448).
    const float rows = (charge ? 256.0f : 0.0f) + (moveMode == kPodWrecked ? 128.0f : 0.0f);
    const float left = 384.0f + 64.0f * static_cast<float>(frame % 2);
    const float top = rows + 64.0f * static_cast<float>(frame / 2);
    SetCell(left, top, left + 64.0f, top + 64.0f);
}

void Boss2::BehaveSubTurret() {
    // The arm is found by the kind stored in linkId; when the arm is gone, the sub-turret removes
    // itself.
    const Boss* arm = FindBossByKind(linkId);
    if (arm == nullptr) {
        RemoveAndEnd();
        return;
    }
    scaleX = arm->scaleX;
    scaleY = arm->scaleY;
    // The stored offset is scaled by the arm's scale and turned by the arm's angle. Offset (-176,
    // 12) at scale 0.5 becomes (-88, 6), which sits 88.2 px out at the arm's angle plus atan2(6,
    // -88).
    const float mx = mountX * scaleX, my = mountY * scaleY;
    const float r = std::sqrt(mx * mx + my * my);
    const float a = arm->angle + std::atan2(my, mx);
    worldX = arm->worldX + r * std::cos(a);
    worldY = arm->worldY + r * std::sin(a);
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
    // Both state and moveMode follow the arm.
    state = moveMode = arm->state;
    hitLayer = arm->hitLayer;
    alpha = arm->alpha;
    if (tag == -9999 && arm->state == kInPlay) {
        tag = 2;
    }
    if (hp == kImmune) {
        if (GameRand() % 15 == 7 && FindTaskByGroup(TaskGroup::Efect4, 0) != nullptr) {
            const float y = worldY + Jitter();
            const float x = worldX + Jitter();
            Smoke(x, y, kSmokeSmall, 2.0f);
        }
    } else if (const TaskEx* player = FindTaskByGroup(TaskGroup::Player, 0)) {
        TaskInfo p;
        GetTaskInfo(&p, player);
        if (TurnToward(HeadingToward(worldX, worldY, p.worldX, p.worldY))) {
            actionTimer -= 1;
            if (actionTimer < 0) {
                fireFlag = 1;
                const int32_t rt = GameRand();
                actionTimer = rt % ByDifficulty(100, 30, 20);
            }
        }
    }
    animTimer += 1;
    if (animTimer > 10) {
        animTimer = 0;
        frame = frame >= 3 ? 0 : frame + 1;
        // Live sub-turrets cycle four 32-px cells starting at x 256, and immune ones starting at x
        // 384, one step every 11 frames.
        const float left = (hp == kImmune ? 384.0f : 256.0f) + 32.0f * static_cast<float>(frame);
        SetCell(left, 416.0f, left + 32.0f, 448.0f);
    }
}

// ---- Firing ----

bool Boss2::FirePattern(int32_t pattern) {
    // Always reports true; other patterns fire nothing.
    switch (pattern) {
    case kPatternAimed:
        FireAimed();
        break;
    case kPatternCharge:
        FireCharge();
        break;
    case kPatternHeavy:
        FireHeavy();
        break;
    default:
        break;
    }
    return true;
}

void Boss2::FireAimed() {
    FireAimedPair();
}

// A charge that the bullet pool anchors to this object by its kind (the position is a placeholder).
void Boss2::FireCharge() {
    BossLinks::AddShot(990, 176.0f, 176.0f, 1.5754f, 0.0f, 0, 0.5f, kind);
}

void Boss2::FireHeavy() {
    // The shot is aimed straight at the camera point, with no spread.
    const float a = std::atan2(cameraY - worldY, cameraX - worldX);
    PlaySe(kSoundHeavy);
    BossLinks::AddShot(21, worldX, worldY, a, 6.0f, 0, 2.0f, 0);
}

void Boss2::DigestFields(StateSink& s) const {
    // Base fields come first, then the mount offset and the mount angle.
    Boss::DigestFields(s);
    s.Add("mountX", mountX);
    s.Add("mountY", mountY);
    s.Add("mountAngle", mountAngle);
}
