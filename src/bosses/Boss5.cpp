/*
 * Builds and runs every piece of one boss as Boss5 objects that differ only by kind: the
 * constructor gives each kind its texture cell, hit boxes, hp and rewards, then the core spawns
 * its hull pieces, weak point and turrets, and each arm spawns its gun. Each update, Behave
 * dispatches on kind; the core runs a motion state machine and, by walking the boss task group,
 * watches for the weak point. When no weak point is left, the core's hp is set to -1, and the
 * parts read that value as their cue to throw explosions. Countdowns raise fireFlag and choose
 * attackPattern, and FirePattern turns the pattern into shots. A destroyed turret or arm stays on
 * as an immune wreck, and an arm adds its bit to the core's subMode, which decides whether the
 * core still turns during its straight moves.
 */
#include "Boss5.h"

#include <cmath>

#include "BossLinks.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/globals.h"
#include "effects/Explosion.h"

// Boss5 adds fields to Boss, and the whole object must still fit the fixed block every boss is
// built in, so the build fails if those fields push it past Boss::kObjectSize.
static_assert(sizeof(Boss5) <= Boss::kObjectSize, "a boss object must fit the one boss block");

namespace {

// Values of the global difficulty. Only these comparisons use them, and any value other than
// kNormal or kHard, kEasy included, falls to the last branch wherever difficulty is tested.
constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;
// Sound ids handed to PlaySe.
constexpr int32_t kSoundArrived = 35, kSoundBomb05 = 1, kSoundGun = 23;
// The core spends its entry on kHiddenLayer and moves to kShipLayer when EnterStep finishes; every
// part copies the core's layer each frame.
constexpr int32_t kShipLayer = 76, kHiddenLayer = 77;
constexpr float kQuarterTurn = 1.57075f;
// Task priorities handed to CreateBossPart for the weak point, the turrets and the arm guns.
constexpr float kWeakPointPriority = 0.65521f, kTurretPriority = 0.65621f, kArmGunPriority = 0.65513f;

float WeakPointHp() {
    // kNormal gives 100, kHard gives 200, and every other difficulty gives 64.
    return difficulty == kNormal ? 100.0f : difficulty == kHard ? 200.0f : 64.0f;
}

} // namespace

// The order matters here. angle must be 0 before SetUpKind, because turrets and guns overwrite it
// and the core's hull pieces are aimed at angle + 1.57. SetUpKind must set kind-specific fields
// before MakeCoreParts reads kind. alpha starts at 0 so that the core's entry fades in.
Boss5::Boss5(int32_t bossKind, float x, float y, int32_t bossSerial, int32_t link, float mount)
    : Boss(BossClass::Boss5, bossKind, x, y, bossSerial) {
    linkId = link;
    speed = 1.5f;
    alpha = 0;
    angle = 0.0f;
    SetUpKind(x, y, mount);
    MakeCoreParts();
    FinishConstruction();
}

// Stores the source rectangle of the sprite in texture pixels; the animations later move only its
// edges.
void Boss5::SetCell(float left, float top, float right, float bottom) {
    srcLeft = left;
    srcTop = top;
    srcRight = right;
    srcBottom = bottom;
}

// Every kind starts in kEntering at half scale, and the core overrides the scale with 2.5.
void Boss5::SetUpKind(float x, float y, float mount) {
    scaleX = scaleY = 0.5f;
    state = kEntering;
    hitLayer = kShipLayer;
    // Only parts that are placed by an offset from the core keep x and y as that offset. Arms and
    // bars recompute their position from the core each frame.
    if (kind == kPod || kind == kPlate || kind == kTurret || kind == kArmGun || kind == kWeakPoint) {
        offsetX = x;
        offsetY = y;
    }
    switch (kind) {
    case kCore:
        hitBoxCount = 1;
        // The core can't be damaged. It dies only when BehaveCore finds no weak point and sets hp
        // to -1.
        hp = maxHp = kImmune;
        scoreAward = 50000;
        itemValue = 20000;
        SetCell(0.0f, 256.0f, 192.0f, 448.0f);
        textureSlot = 24;
        // EnterStep takes 0.01 off the scale each frame, so shrinking from 2.5 to 1.0 takes about
        // 150 frames.
        scaleX = scaleY = 2.5f;
        hitLayer = kHiddenLayer;
        moveMode = kEntering;
        // Nothing touches actionTimer until the first kSweep, which counts it down from 300. That
        // first sweep therefore lasts 301 frames, while later sweeps last 131 to 160.
        actionTimer = 300;
        counter2 = 80;
        // subMode holds the lost-arm flags; 0 means both arms are still there.
        subMode = 0;
        break;
    case kWeakPoint:
        hitBoxCount = 1;
        hitHalfW = hitHalfH = 32.0f;
        hp = maxHp = WeakPointHp();
        scoreAward = 2000;
        itemValue = 200;
        SetCell(208.0f, 256.0f, 272.0f, 320.0f);
        textureSlot = 24;
        moveMode = kSlideUp;
        // attackPattern stays 999 until WeakPointCountdown switches it to kPatternAimed. A timer
        // of 0 makes the first countdown fall to -1 and draw a real delay.
        attackPattern = 999;
        actionTimer = 0;
        break;
    case kArmA:
    case kArmB:
        hitBoxCount = 2;
        hitHalfW = hitHalfH = 48.0f;
        hp = maxHp = 256.0f;
        scoreAward = 2500;
        itemValue = 2000;
        SetCell(0.0f, 0.0f, 512.0f, 192.0f);
        textureSlot = 13;
        // FollowAsArm places an arm at core minus (cos, sin) of core.angle + patternAngle, so
        // these two values, three quarter turns and one quarter turn, put the two arms on opposite
        // sides of the core.
        patternAngle = kind == kArmA ? 4.71225f : 1.57075f;
        break;
    case kBarA:
    case kBarB:
        hitBoxCount = 10;
        hitHalfW = hitHalfH = 24.0f;
        hp = maxHp = kImmune;
        if (kind == kBarA) {
            SetCell(0.0f, 192.0f, 512.0f, 256.0f);
        } else {
            SetCell(0.0f, 256.0f, 512.0f, 320.0f);
        }
        textureSlot = 13;
        // Values 0 and 3.1415 face the bars in opposite directions, and FollowAsBar adds a further
        // 1.57 to set each bar out from the core.
        patternAngle = kind == kBarA ? 0.0f : 3.1415f;
        break;
    case kPod:
        hitBoxCount = 10; // half size 0: never hit, never touching
        hp = maxHp = kImmune;
        SetCell(288.0f, 256.0f, 512.0f, 512.0f);
        textureSlot = 24;
        patternAngle = 0.0f;
        break;
    case kPlate:
        // FollowAsPlate fills all eleven boxes: eight along the plate and three nearer the core.
        hitBoxCount = 11;
        hitHalfW = hitHalfH = 48.0f;
        hp = maxHp = kImmune;
        SetCell(0.0f, 0.0f, 512.0f, 256.0f);
        textureSlot = 24;
        patternAngle = 1.57075f;
        break;
    case kTurret:
    case kArmGun: {
        const bool turret = kind == kTurret;
        hitBoxCount = 1;
        hitHalfW = hitHalfH = 12.0f;
        hp = maxHp = 64.0f;
        scoreAward = 1000;
        itemValue = 2000;
        if (turret) {
            SetCell(0.0f, 480.0f, 32.0f, 512.0f);
            textureSlot = 24;
            attackPattern = kPatternSpread;
        } else {
            SetCell(256.0f, 224.0f, 288.0f, 256.0f);
            textureSlot = 26;
            attackPattern = kPatternSweep;
        }
        // The mount angle fixes where the part sits around the core. The angle set next is only a
        // starting value, because BehaveTurret and BehaveArmGun recompute it every frame.
        patternAngle = mount;
        angle = kQuarterTurn;
        const int32_t r = GameRand();
        // A random start keeps turrets and guns built in the same frame from firing their first
        // volleys together.
        actionTimer = r % 100;
        break;
    }
    default:
        break;
    }
}

// The core makes its hull pieces, the weak point and the turrets; each arm makes its gun. Each object
// takes its serial as its block is had, so the pieces and parts of one constructor come before the
// objects the spawner makes after it.
void Boss5::MakeCoreParts() {
    if (kind == kArmA || kind == kArmB) {
        const bool first = kind == kArmA;
        // The link passed is the arm's own kind, and BehaveArmGun matches linkId against kind to
        // find this arm among the bosses.
        CreateBossPart<Boss5>(kArmGunPriority, kArmGun, 0.0f, 0.0f, kind,
                              first ? -kQuarterTurn : kQuarterTurn);
        return;
    }
    if (kind != kCore) {
        return;
    }
    // 16 rows by 7 columns gives 112 pieces. x runs from -48 to -240 in steps of 32, and y from
    // -240 to 240. objectSerial advances only when AddEnemyH accepts a piece.
    for (int32_t row = 0; row < kHullRows; ++row) {
        for (int32_t column = 0; column < kHullColumns; ++column) {
            const float x = -48.0f - 32.0f * static_cast<float>(column);
            const float y = 32.0f * static_cast<float>(row) - 240.0f;
            if (BossLinks::AddEnemyH(kHullPieceKind, x, y, angle + 1.57f, objectSerial, serial)) {
                objectSerial += 1;
            }
        }
    }
    CreateBossPart<Boss5>(kWeakPointPriority, kWeakPoint, 0.0f, 0.0f, kCore, 1.57f);
    // On kEasy the core gets its weak point but no turrets.
    if (difficulty == kEasy) {
        return;
    }
    // BehaveTurret places the three middle mounts, those between 2.8 and 3.5, at 344 units from
    // the core and the two outer mounts at 364.
    for (float mount : {2.77f, 2.95f, 3.1415f, 3.3333f, 3.513f}) {
        CreateBossPart<Boss5>(kTurretPriority, kTurret, 0.0f, 0.0f, kCore, mount);
    }
}

float Boss5::GetParam(int32_t code, int32_t index) {
    switch (code) {
    case 1:
        // Out-of-range indices answer 0.0 rather than reading past boxWorldY.
        return index >= 0 && index < kMaxBoxes ? boxWorldY[index] : 0.0f;
    case 2:
        return pivotX;
    case 3:
        return pivotY;
    case 4:
        // Code 4 is used for its side effect: arms call it on the core when they are wrecked.
        AddSubMode(index);
        return 0.0f;
    default:
        return 0.0f;
    }
}

int32_t Boss5::RandomBox() {
    const int32_t r = GameRand();
    // The random draw happens even when there are no boxes, so a box count of 0 still uses up one
    // random value.
    return hitBoxCount > 0 ? r % hitBoxCount : 0;
}

void Boss5::Blast(int32_t explosionKind, float x, float y, float s) {
    // When the pool has no block, the function returns before any random draw, so a failed
    // allocation changes the random sequence that follows.
    void* block = AllocExplosion();
    if (block == nullptr) {
        return;
    }
    const int32_t ry = GameRand();
    // r % 80 / 10 - 2 gives a drift from -2.0 to 5.9 for a non-negative draw. For example, r = 35
    // gives 1.5.
    const float vy = static_cast<float>(ry % 80) / 10.0f - 2.0f;
    const int32_t rx = GameRand();
    const float vx = static_cast<float>(rx % 80) / 10.0f - 2.0f;
    new (block) Explosion(explosionKind, x, y, s, s, vx, vy);
}

void Boss5::BlastStill(int32_t explosionKind, float x, float y, float s, float vx, float vy,
                       float priorityStep) {
    // The block goes into the task list just after this boss, because of the added priorityStep,
    // and no random draw is made.
    void* block = AllocTask(static_cast<uint32_t>(sizeof(Explosion)), priority + priorityStep);
    if (block != nullptr) {
        new (block) Explosion(explosionKind, x, y, s, s, vx, vy);
    }
}

// ---- Destruction ----

// The flash and the burst go to a random box; the box is drawn after the sound, pool or no pool.
void Boss5::DestructionPoint(float& x, float& y) {
    // This function draws a box index, so each call also consumes one random value.
    const int32_t b = RandomBox();
    x = boxWorldX[b];
    y = boxWorldY[b];
}

void Boss5::OnDestroyed() {
    // A destroyed turret doesn't go away: it becomes an immune wreck drawn from another column.
    // BehaveTurret then only shows marks on it and stops firing.
    if (kind == kTurret) {
        hp = maxHp = kImmune;
        wrecked = 1;
        srcLeft = 160.0f;
        srcRight = 192.0f;
        return;
    }
    if (kind == kArmA || kind == kArmB) {
        hp = maxHp = kImmune;
        wrecked = 1;
        srcTop = 320.0f;
        srcBottom = 512.0f;
        // Arm 1000 adds 1 to the core's lost-arm flags and arm 1001 adds 2, so losing both arms
        // gives 3, and TurnStep then stops every turn.
        const int32_t bits = kind == kArmA ? 1 : 2;
        const bool whole = WalkBosses([bits](Boss& b) {
            if (b.kind == kCore && b.Class() == BossClass::Boss5) {
                static_cast<Boss5&>(b).GetParam(4, bits);
            }
        });
        // When the task list can't be read, the walk stops partway, and some cores may not have
        // been told about the lost arm.
        if (!whole) {
            EndUpdate();
        }
        return;
    }
    Boss::OnDestroyed(); // the core, the weak point and a gun go; this update still runs
}

// The burning at a random box: the box, then the chance, then the scale, every burning frame.
void Boss5::DyingStep() {
    // The box, the cancel, k and then the scale are drawn in that fixed order every frame, even on
    // frames with no explosion.
    const int32_t b = RandomBox();
    if (CancelsShotsWhileDying()) {
        BossLinks::CancelAllShots();
    }
    const int32_t k = GameRand() % 15;
    const int32_t rs = GameRand();
    const float s = static_cast<float>(rs % 100) / 400.0f + 0.75f;
    // Four values of k out of 15 produce a burst. For k = 1 the offsets are +x and +y, for k = 3
    // they are -x and -y, for k = 7 they are -x and +y, and for k = 10 they are +x and -y, each up
    // to 31 px from the box.
    if (k == 7 || k == 10 || k == 1 || k == 3) {
        PlaySe(kSoundBomb05);
        if (void* block = AllocExplosion()) {
            const int32_t ry = GameRand();
            const int32_t rx = GameRand();
            const float dy = static_cast<float>(ry % 32);
            const float dx = static_cast<float>(rx % 32);
            const float sx = k == 10 || k == 1 ? 1.0f : -1.0f;
            const float sy = k == 7 || k == 1 ? 1.0f : -1.0f;
            new (block) Explosion(2, boxWorldX[b] + sx * dx, boxWorldY[b] + sy * dy, s, s, velX, velY);
        }
        // hp drops by one on every frame that has a burst, even when no explosion block could be
        // had.
        hp -= 1.0f;
    }
    // state is set to kDying on every call, and the parts copy it from the core.
    state = kDying;
}

// ---- Behaviour ----

void Boss5::Behave() {
    switch (kind) {
    case kCore:
        BehaveCore();
        break;
    case kArmA:
    case kArmB:
        BehaveArm();
        break;
    case kBarA:
    case kBarB:
        BehaveBar();
        break;
    case kPod:
        BehavePod();
        break;
    case kPlate:
        BehavePlate();
        break;
    case kTurret:
        BehaveTurret();
        break;
    case kArmGun:
        BehaveArmGun();
        break;
    case kWeakPoint:
        BehaveWeakPoint();
        break;
    default:
        break;
    }
}

void Boss5::BehaveCore() {
    // The core's hp leaves kImmune only when BehaveCore sets it to -1. From then on the core stops
    // moving and only its box follows it.
    if (hp != kImmune) {
        // Dying, or out of time: no motion, only the flashes.
        boxWorldX[0] = worldX;
        boxWorldY[0] = worldY;
        BurningSmoke();
        return;
    }
    CoreMotion();
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
    int32_t weakPoints = 0;
    // The walk counts weak-point objects of any boss class. If a fetch fails, the update ends
    // before the count is used.
    if (!WalkBosses([&weakPoints](Boss& b) { weakPoints += b.kind == kWeakPoint ? 1 : 0; })) {
        EndUpdate();
        return;
    }
    if (weakPoints == 0) {
        // The weak point is gone: the machine dies from the next frame on, and the fight is held.
        playerHitState = 62;
        // Setting hp to -1 sends the core into the branch above on the next frame. It is also the
        // signal the parts test, as core.hp < 0, to start their dying effects.
        hp = -1.0f;
        enemyFireEnabled = -1;
    }
}

void Boss5::CoreMotion() {
    switch (moveMode) {
    case kEntering:
        EnterStep();
        break;
    case kDrift:
        // Each drift frame moves the core down 0.5 px and turns it by -0.001 rad. After 151 frames
        // it takes a 1 px step and draws a new mode.
        counter2 += 1;
        worldY += 0.5f;
        angle -= 0.001f;
        if (counter2 > 150) {
            counter2 = 0;
            worldY += 1.0f;
            // r % 5 indexes this table, so the order of the entries decides which draw leads to
            // which move.
            static constexpr int32_t kNext[5] = {kRight, kLeft, kDown, kUp, kSweep};
            const int32_t r = GameRand();
            moveMode = kNext[r % 5];
        }
        break;
    case kLeft:
        TurnStep(100, -1.0f, 0.0f, -0.01f, 0, 1);
        break;
    case kRight:
        TurnStep(100, 1.0f, 0.0f, 0.01f, 0, 2);
        break;
    case kDown:
        TurnStep(50, 0.0f, 1.0f, 0.01f, 0, 2);
        break;
    case kUp:
        TurnStep(150, 0.0f, -1.0f, -0.01f, 0, 1);
        break;
    case kSweep:
        actionTimer -= 1;
        worldX += 1.0f;
        if (actionTimer < 0) {
            // Clearing counter2 lets the next drift run its full 151 frames, and the new timer of
            // 130 to 159 is what the next sweep counts down.
            counter2 = 0;
            moveMode = kDrift;
            const int32_t r = GameRand();
            actionTimer = r % 30 + 130;
        }
        break;
    default:
        break;
    }
}

// One frame of a straight move that ends in the sweep; the turn goes on only while the core still
// has the arm that carries it (lost-arm flags 0 or the one named).
void Boss5::TurnStep(int32_t limit, float dx, float dy, float turn, int32_t keepsTurnA, int32_t keepsTurnB) {
    counter2 += 1;
    // counter2 starts at 0 after a drift, so with limit 100 the core moves on frames 1 to 99 and
    // switches to kSweep on frame 100.
    if (counter2 >= limit) {
        counter2 = 0;
        moveMode = kSweep;
    } else {
        worldX += dx;
        worldY += dy;
    }
    // The turn is also applied on the frame that switches to kSweep. A kLeft run with both arms
    // present turns -0.01 rad on each of 100 frames, -1.0 rad in all.
    if (subMode == keepsTurnA || subMode == keepsTurnB) {
        angle += turn;
    }
}

// Shrinks from 2.5 to 1.0 while fading in; then the fight begins and the boss bar appears.
void Boss5::EnterStep() {
    if (scaleX > 1.0f) {
        scaleX -= 0.01f;
        scaleY -= 0.01f;
        // alpha rises by 2 per frame, and kEntryGlow begins on the sixth frame, when alpha reaches
        // 12. Once alpha reaches 253 it is set straight to 255.
        if (alpha < 253) {
            alpha += 2;
            if (alpha > 10) {
                state = kEntryGlow;
            }
        } else {
            alpha = 255;
        }
        return;
    }
    scaleX = scaleY = 1.0f;
    PlaySe(kSoundArrived);
    state = kInPlay;
    hitLayer = kShipLayer;
    CreateLifeBar();
    alpha = 255;
    moveMode = kDrift;
    // Both counters are cleared so that the first drift starts counting from zero.
    counter = 0;
    counter2 = 0;
}

// ---- Firing ----

void Boss5::TurretCountdown() {
    actionTimer -= 1;
    if (actionTimer < 0) {
        const int32_t r = GameRand();
        // A new cycle lasts 100 to 299 frames. The gun fires when the timer reaches 40, 30, 20, 10
        // and 0, which makes five shots per cycle.
        actionTimer = r % 200 + 100;
    } else if (actionTimer < 50 && actionTimer % 10 == 0) {
        fireFlag = 1;
    }
}

void Boss5::ArmGunCountdown() {
    // The arm gun counts down only while the moveMode it copied from the core is kSweep or its
    // copied counter2 is under 60, and otherwise its timer stays where it is.
    if (!(moveMode == kSweep || counter2 < 60)) {
        return;
    }
    actionTimer -= 1;
    // With a window of 20 on kEasy, only timer values 10 and 0 fire, so a cycle gives two shots
    // instead of five.
    const int32_t window = difficulty == kEasy ? 20 : 50;
    if (actionTimer < 0) {
        const int32_t r = GameRand();
        actionTimer = r % 200 + 100;
    } else if (actionTimer < window && actionTimer % 10 == 0) {
        fireFlag = 1;
    }
}

void Boss5::WeakPointCountdown() {
    if (difficulty == kEasy) {
        return;
    }
    actionTimer -= 1;
    if (actionTimer < 0) {
        const int32_t r = GameRand();
        // kNormal waits 100 to 249 frames between cycles; every difficulty except kEasy and
        // kNormal waits 50 to 149.
        actionTimer = difficulty == kNormal ? r % 150 + 100 : r % 100 + 50;
    } else if (actionTimer < 50 && actionTimer % 10 == 0) {
        attackPattern = kPatternAimed;
        fireFlag = 1;
    }
}

bool Boss5::FirePattern(int32_t pattern) {
    // The aim is the angle from this object to the camera position, and every pattern builds on
    // it.
    const float aim = std::atan2(cameraY - worldY, cameraX - worldX);
    switch (pattern) {
    case kPatternSpread: {
        const int32_t r = GameRand();
        // r % 31 - 15 gives a spread of -15 to 15 degrees, which is then converted to radians. For
        // example, r = 40 gives -6 degrees.
        const float d = static_cast<float>(static_cast<double>(r % 31 - 15) * 3.1415927 / 180.0);
        if (BossLinks::AddEnemyH(204, worldX, worldY, aim + d, objectSerial, 0)) {
            objectSerial += 1;
        }
        PlaySe(kSoundGun);
        break;
    }
    case kPatternAimed:
        FireAimedPair();
        break;
    case kPatternSweep: {
        // The five shots of a volley trail the aim by 4, 3, 2, 1 and 0 radians.
        const float a = aim - static_cast<float>(actionTimer) / 10.0f;
        PlaySe(kSoundGun);
        BossLinks::AddShot(995, worldX, worldY, a, 1.0f, 0, 1.0f, 0);
        BossLinks::AddShot(7, worldX, worldY, a, 8.0f, 250, 2.0f, 0);
        break;
    }
    default:
        break;
    }
    // Every pattern, known or not, reports true.
    return true;
}

void Boss5::DigestFields(StateSink& s) const {
    // The base class's fields are written first, and this class's five fields follow in a fixed
    // order.
    Boss::DigestFields(s);
    s.Add("offsetX", offsetX);
    s.Add("offsetY", offsetY);
    s.Add("pivotX", pivotX);
    s.Add("pivotY", pivotY);
    s.Add("patternAngle", patternAngle);
}
