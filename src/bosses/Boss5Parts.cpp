// The parts of the stage-6 machine: each finds the core every update, takes its place around it
// from the core's position, turn and scale, copies its state, layer and fade, throws its share of
// explosions while the core dies, and ends in the pass in which the core is gone.
#include <cmath>

#include "Boss5.h"
#include "core/Random.h"
#include "core/globals.h"
#include "effects/Efect3.h"
#include "effects/Explosion.h"

namespace {

// The same value as the quarter turn in Boss5.cpp; here it turns the turrets and guns to face
// across the core.
constexpr float kQuarterTurn = 1.57075f;

Efect3* FindEfect3() {
    // Returns the first task in the Efect3 group, or null. Every caller skips its marks when the
    // result is null.
    return static_cast<Efect3*>(FindTaskByGroup(TaskGroup::Efect3, 0));
}

// rand() % n / d + base, in real division.
float Drawn(int32_t n, float d, float base) {
    // For a non-negative draw, Drawn(100, 100, 0.5) gives 0.5 to 1.49 and Drawn(80, 10, -2) gives
    // -2.0 to 5.9.
    const int32_t r = GameRand();
    return static_cast<float>(r % n) / d + base;
}

} // namespace

// ---- Following the core ----

Boss5::CoreSearch Boss5::FollowCore(void (Boss5::*follow)(const Boss&)) {
    bool found = false;
    // follow runs for every core-kind object met in list order. With more than one core present,
    // the last one in the list decides the part's placement.
    if (!WalkBosses([this, &found, follow](Boss& b) {
            if (b.kind == kCore) {
                found = true;
                (this->*follow)(b);
            }
        })) {
        // The update has already ended, and FetchFailed tells callers not to act any further.
        EndUpdate();
        return CoreSearch::FetchFailed;
    }
    return found ? CoreSearch::Found : CoreSearch::Gone;
}

void Boss5::FollowCoreOrGo(void (Boss5::*follow)(const Boss&)) {
    // Only Gone deletes the part. Found leaves it in place, and FetchFailed has already ended the
    // update.
    if (FollowCore(follow) == CoreSearch::Gone) {
        DeleteSelf();
        EndUpdate();
    }
}

// ---- Arms ----

void Boss5::BehaveArm() {
    // Found and FetchFailed both return here; the code below runs only in the pass in which the
    // core is gone.
    if (FollowCore(&Boss5::FollowAsArm) != CoreSearch::Gone) {
        return;
    }
    if (Efect3* marks = FindEfect3()) {
        // Five points form a plus 64 px across around the arm; the last three entries repeat the
        // centre. Each mark draws its own scale.
        static constexpr float kOffsets[8][2] = {{0, -64}, {-64, 0}, {0, 0}, {64, 0},
                                                 {0, 64},  {0, 0},   {0, 0}, {0, 0}};
        for (const auto& o : kOffsets) {
            const float s = Drawn(100, 100.0f, 0.5f);
            marks->AddEntry(3, worldX + o[0], worldY + o[1], s, angle);
        }
    }
    Blast(4, worldX, worldY, 2.0f);
    DeleteSelf();
    EndUpdate();
}

// Placed with its own scale of the previous frame, then it takes the core's.
void Boss5::FollowAsArm(const Boss& core) {
    counter2 = core.counter2;
    const float t = core.angle + patternAngle;
    angle = t;
    // The arm is placed with its own scale from the previous frame and takes the core's scale only
    // afterwards, so while the core shrinks the arm trails it by one frame.
    const float s = scaleX;
    const float c = std::cos(t), n = std::sin(t);
    worldX = core.worldX - c * 256.0f * s;
    worldY = core.worldY - n * 256.0f * s;
    alpha = core.alpha;
    for (int32_t i = 0; i < 2; ++i) {
        // The two boxes lie 336 and 432 units from the core along the arm. For example, at scale 1
        // and turn 0 they sit at core x - 336 and core x - 432.
        const float d = (336.0f + 96.0f * static_cast<float>(i)) * s;
        boxWorldX[i] = core.worldX - c * d;
        boxWorldY[i] = core.worldY - n * d;
    }
    scaleX = core.scaleX;
    scaleY = core.scaleY;
    state = core.state;
    hitLayer = core.hitLayer;
    if (core.hp >= 0.0f) {
        return;
    }
    // fireFlag is set to 64 on every frame while the core is dying; the one-in-ten draws that
    // follow add random bursts.
    fireFlag = 64;
    if (GameRand() % 10 == 3) {
        const float s2 = Drawn(15, 10.0f, 1.0f);
        const int32_t b = RandomBox();
        Blast(4, boxWorldX[b], boxWorldY[b], s2);
    }
    if (GameRand() % 10 == 7) {
        const int32_t b = RandomBox();
        BlastStill(0, boxWorldX[b], boxWorldY[b], 1.5f, 0.0f, 0.0f);
    }
}

// ---- Bars ----

void Boss5::BehaveBar() {
    FollowCoreOrGo(&Boss5::FollowAsBar);
}

void Boss5::FollowAsBar(const Boss& core) {
    counter2 = core.counter2;
    const float t = core.angle + patternAngle;
    angle = t;
    const float s = scaleX;
    // The bar's centre sits 288 units from the core at a right angle to the bar's own direction.
    const float px = core.worldX - std::cos(t + 1.57f) * 288.0f * s;
    const float py = core.worldY - std::sin(t + 1.57f) * 288.0f * s;
    worldX = px;
    worldY = py;
    alpha = core.alpha;
    const float c = std::cos(t), n = std::sin(t);
    for (int32_t i = 0; i < 10; ++i) {
        // For i = 0 to 9, d runs from -216 to 216 in steps of 48, spreading the ten boxes along
        // the bar on both sides of its centre.
        const float d = (48.0f * static_cast<float>(i) - 216.0f) * s;
        boxWorldX[i] = px - c * d;
        boxWorldY[i] = py - n * d;
    }
    scaleX = core.scaleX;
    scaleY = core.scaleY;
    state = core.state;
    hitLayer = core.hitLayer;
    if (core.hp < 0.0f) {
        fireFlag = 64;
        if (GameRand() % 5 == 3) {
            if (Efect3* marks = FindEfect3()) {
                const float s2 = Drawn(100, 100.0f, 0.5f);
                const int32_t b = RandomBox();
                marks->AddEntry(14, boxWorldX[b], boxWorldY[b], s2, t);
            }
        }
        if (GameRand() % 10 == 2) {
            const float s2 = Drawn(15, 10.0f, 1.0f);
            Blast(4, px, py, s2);
        }
    }
    if (core.hp < -90.0f) {
        // The ten boxes blow up in order, one every fifth frame.
        const int32_t b = counter / 5;
        if (counter % 5 == 0 && b < hitBoxCount) {
            BlastStill(0, boxWorldX[b], boxWorldY[b], 3.0f, 0.0f, 0.0f, 0.101f);
        }
        counter += 1;
    }
}

// ---- Side pods ----

void Boss5::BehavePod() {
    FollowCoreOrGo(&Boss5::FollowAsPod);
}

void Boss5::FollowAsPod(const Boss& core) {
    counter2 = core.counter2;
    if (core.hp >= 0.0f) {
        alpha = core.alpha;
    } else if (alpha > 0) {
        alpha -= 1; // fades out while the core dies
    }
    const float t = core.angle + patternAngle;
    angle = t;
    scaleX = core.scaleX;
    scaleY = core.scaleY;
    const float p = offsetX * scaleX, q = offsetY * scaleY;
    const float c = std::cos(t), n = std::sin(t);
    // This rotates the scaled offset by t and subtracts it from the core's position. At t = 0 the
    // pod sits at core x - p, core y - q.
    worldX = core.worldX - (p * c - q * n);
    worldY = core.worldY - (p * n + q * c);
    state = core.state;
    hitLayer = core.hitLayer;
    if (core.hp < 0.0f && GameRand() % 20 == 5) {
        // The scale is drawn before the allocation, and the remaining four draws happen only if a
        // block was had.
        const float s2 = Drawn(15, 10.0f, 0.5f);
        if (void* block = AllocExplosion()) {
            const float vy = Drawn(80, 10.0f, -2.0f);
            const float vx = Drawn(80, 10.0f, -2.0f);
            const float y = worldY - 64.0f + static_cast<float>(GameRand() % 128);
            const float x = worldX - 64.0f + static_cast<float>(GameRand() % 128);
            new (block) Explosion(4, x, y, s2, s2, vx, vy);
        }
    }
}

// ---- Hull plate ----

void Boss5::BehavePlate() {
    if (FollowCore(&Boss5::FollowAsPlate) != CoreSearch::Gone) {
        return;
    }
    // The plate bursts with its own last velocity before scattering ten marks and deleting itself.
    BlastStill(11, worldX, worldY, 2.5f, velX, velY);
    if (Efect3* marks = FindEfect3()) {
        for (int32_t i = 0; i < 10; ++i) {
            const float s = Drawn(100, 100.0f, 0.5f);
            marks->AddEntry(3, worldX, worldY, s, angle);
        }
    }
    DeleteSelf();
    EndUpdate();
}

// An explosion at (x, y) moved by up to 64 px on each axis, the offsets drawn after the drift.
static void OffsetBlast(void* block, int32_t explosionKind, float x, float y, float s) {
    const float vy = Drawn(80, 10.0f, -2.0f);
    const float vx = Drawn(80, 10.0f, -2.0f);
    const int32_t ry = GameRand();
    // r % 128 - 64 moves the burst by -64 to 63 px on each axis.
    const float oy = -64.0f + static_cast<float>(ry % 128);
    const int32_t rx = GameRand();
    const float ox = -64.0f + static_cast<float>(rx % 128);
    new (block) Explosion(explosionKind, x + ox, y + oy, s, s, vx, vy);
}

void Boss5::FollowAsPlate(const Boss& core) {
    counter2 = core.counter2;
    // Unlike a pod, the plate keeps its last alpha while the core dies instead of fading.
    if (core.hp >= 0.0f) {
        alpha = core.alpha;
    }
    const float t = core.angle + patternAngle;
    angle = t;
    // The plate is drawn larger than the core, by 0.03 across and by 0.25 down.
    scaleX = core.scaleX + 0.03f;
    scaleY = core.scaleY + 0.25f;
    const float p = offsetX * scaleX, q = offsetY * scaleY;
    // f and d put the scaled offset in polar form. Placing the plate at core - d(cos(t+f),
    // sin(t+f)) is the same rotation a pod uses.
    const float f = std::atan2(q, p);
    const float d = std::sqrt(p * p + q * q);
    const float ux = std::cos(t + f), uy = std::sin(t + f);
    const float px = core.worldX - d * ux, py = core.worldY - d * uy;
    worldX = px;
    worldY = py;
    state = core.state;
    hitLayer = core.hitLayer;
    const float vx = std::cos(t), vy = std::sin(t);
    for (int32_t i = 0; i < 8; ++i) {
        const float r = (64.0f * static_cast<float>(i) - 224.0f) * scaleX;
        if (i == 0 || i == 7) {
            boxWorldX[i] = px - r * vx;
            boxWorldY[i] = py - r * vy;
        } else {
            boxWorldX[i] = core.worldX - (d + 80.0f) * ux - r * vx;
            boxWorldY[i] = core.worldY - (d + 80.0f) * uy - r * vy;
        }
    }
    for (int32_t i = 8; i < 11; ++i) {
        const float r = 128.0f * static_cast<float>(i - 9) * scaleX;
        boxWorldX[i] = core.worldX - 96.0f * ux - r * vx;
        boxWorldY[i] = core.worldY - 96.0f * uy - r * vy;
    }
    if (core.hp >= 0.0f) {
        return;
    }
    if (GameRand() % 3 == 2) {
        const float s2 = Drawn(15, 10.0f, 0.5f);
        const int32_t b = RandomBox();
        if (void* block = AllocExplosion()) {
            OffsetBlast(block, 2, boxWorldX[b], boxWorldY[b], s2);
        }
    }
    if (GameRand() % 10 == 7) {
        const float s2 = Drawn(15, 10.0f, 0.5f);
        if (void* block = AllocExplosion()) {
            OffsetBlast(block, 4, px, py, s2);
        }
    }
    if (GameRand() % 5 == 3) {
        if (Efect3* marks = FindEfect3()) {
            const float s2 = Drawn(100, 100.0f, 0.5f);
            const int32_t b = RandomBox();
            marks->AddEntry(14, boxWorldX[b], boxWorldY[b], s2, t);
        }
    }
}

// ---- Turrets ----

void Boss5::BehaveTurret() {
    bool found = false;
    if (!WalkBosses([this, &found](Boss& core) {
            if (core.kind != kCore) {
                return;
            }
            found = true;
            scaleX = core.scaleX;
            scaleY = core.scaleY;
            counter2 = core.counter2;
            angle = core.angle + kQuarterTurn;
            // The three middle turrets sit nearer the core than the two outer ones.
            const float q = (patternAngle >= 2.8f && patternAngle <= 3.5f ? 344.0f : 364.0f) * scaleX;
            worldX = core.worldX - std::cos(core.angle + patternAngle) * q;
            worldY = core.worldY - std::sin(core.angle + patternAngle) * q;
            state = core.state;
            alpha = core.alpha;
            hitLayer = core.hitLayer;
            boxWorldX[0] = worldX;
            boxWorldY[0] = worldY;
            if (core.hp < 0.0f) {
                fireFlag = 64;
            }
        })) {
        EndUpdate();
        return;
    }
    // Only a wreck, whose hp is kImmune after OnDestroyed, shows marks, and only a live turret
    // animates and counts down.
    if (hp == kImmune) {
        if (GameRand() % 5 == 3) {
            if (Efect3* marks = FindEfect3()) {
                marks->AddEntry(14, boxWorldX[0], boxWorldY[0], Drawn(50, 100.0f, 0.0f), angle);
            }
        }
    } else {
        animTimer += 1;
        // animTimer resets after 9 updates, so the frame cycles through 0 to 4 and moves the cell
        // 32 px each time.
        if (animTimer > 8) {
            animTimer = 0;
            frame = frame >= 4 ? 0 : frame + 1;
            srcLeft = 32.0f * static_cast<float>(frame);
            srcRight = srcLeft + 32.0f;
        }
        TurretCountdown();
    }
    // When no core was found, the code above still ran for this frame with the last positions, and
    // then the turret bursts and goes.
    if (!found) {
        Blast(4, worldX, worldY, 2.0f);
        DeleteSelf();
        EndUpdate();
    }
}

// ---- Arm guns ----

void Boss5::BehaveArmGun() {
    bool found = false;
    if (!WalkBosses([this, &found](Boss& b) {
            if (b.kind == kCore) {
                found = true;
                scaleX = b.scaleX;
                scaleY = b.scaleY;
                counter2 = b.counter2;
                angle = b.angle + kQuarterTurn;
                // q is taken from the core's scale before the half unit is added, so the gun's
                // distance from the core doesn't include its own enlargement.
                const float q = 384.0f * scaleX;
                scaleX += 0.5f; // drawn half a unit larger than the core
                scaleY += 0.5f;
                worldX = b.worldX - std::cos(b.angle + patternAngle) * q;
                worldY = b.worldY - std::sin(b.angle + patternAngle) * q;
                alpha = b.alpha;
                // The gun copies the core's moveMode and counter2, and ArmGunCountdown uses them
                // to decide when the gun may count down.
                moveMode = b.moveMode;
                hitLayer = b.hitLayer;
                boxWorldX[0] = worldX;
                boxWorldY[0] = worldY;
            }
            // Once the gun is a wreck its hp is kImmune, so this test fails from then on and the
            // blast fires only once.
            if (b.kind == linkId && hp != kImmune) {
                state = b.state;
                if (b.hp < 0.0f || b.hp == kImmune) {
                    // The arm is dying or a wreck: the gun is a wreck too, and keeps its maxHp.
                    Blast(4, boxWorldX[0], boxWorldY[0], 2.0f);
                    hp = kImmune;
                    wrecked = 1;
                    srcLeft = 480.0f;
                    srcRight = 512.0f;
                }
            }
        })) {
        EndUpdate();
        return;
    }
    if (hp == kImmune) {
        if (GameRand() % 8 == 3) {
            if (Efect3* marks = FindEfect3()) {
                marks->AddEntry(14, boxWorldX[0], boxWorldY[0], Drawn(50, 100.0f, 0.0f), angle);
            }
        }
    } else {
        animTimer += 1;
        if (animTimer > 8) {
            animTimer = 0;
            // Seven frames, 0 to 6, each shown for 9 updates.
            frame = frame >= 6 ? 0 : frame + 1;
            srcLeft = 256.0f + 32.0f * static_cast<float>(frame);
            srcRight = srcLeft + 32.0f;
        }
        ArmGunCountdown();
    }
    if (!found) {
        Blast(4, worldX, worldY, 2.0f);
        DeleteSelf();
        EndUpdate();
    }
}

// ---- Weak point ----

void Boss5::BehaveWeakPoint() {
    // On a one-in-500 draw the slide direction flips. A kSlideUp or kSlideDown mode switches to
    // the other one.
    if (GameRand() % 500 == 77) {
        moveMode = moveMode == kSlideDown ? kSlideUp : kSlideDown;
    }
    if (moveMode == kSlideDown) {
        // offsetY stays within -256 to 256 at 1 px per frame, so an uninterrupted crossing takes
        // 512 frames.
        if (offsetY >= 256.0f) {
            moveMode = kSlideUp;
        } else {
            offsetY += 1.0f;
        }
    } else if (moveMode == kSlideUp) {
        if (offsetY <= -256.0f) {
            moveMode = kSlideDown;
        } else {
            offsetY -= 1.0f;
        }
    }
    WeakPointCountdown();
    animTimer += 1;
    if (animTimer > 6) {
        animTimer = 0;
        frame = frame >= 3 ? 0 : frame + 1;
        // Frame 0 shows rows 256 to 320, the cell that SetUpKind gave; frames 1 to 3 move down 64
        // px each.
        SetCell(208.0f, 64.0f * static_cast<float>(frame + 4), 272.0f, 64.0f * static_cast<float>(frame + 5));
    }
    // The countdown and animation run before the core is looked up, so in the pass in which the
    // core is gone they still run before the weak point deletes itself.
    FollowCoreOrGo(&Boss5::FollowAsWeakPoint);
}

void Boss5::FollowAsWeakPoint(const Boss& core) {
    const float t = core.angle + patternAngle;
    angle = t;
    counter2 = core.counter2;
    alpha = core.alpha;
    scaleX = core.scaleX;
    scaleY = core.scaleY;
    const float p = offsetX * scaleX, q = offsetY * scaleY;
    const float c = std::cos(t), n = std::sin(t);
    worldX = core.worldX - (p * c - q * n);
    worldY = core.worldY - (p * n + q * c);
    state = core.state;
    hitLayer = core.hitLayer;
    // The single hit box follows the weak point's placed position, so hits land where it is drawn.
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
}
