#include "BossA.h"

#include <cmath>

#include "BossLinks.h"
#include "core/Random.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"

static_assert(sizeof(BossA) <= Boss::kObjectSize, "a boss object must fit the one boss block");

namespace {

constexpr float kFullTurn = 6.283f;

float DistanceToShip(float x, float y) {
    const float dx = x - cameraX, dy = y - cameraY;
    return std::sqrt(dx * dx + dy * dy);
}

// The heading from the ship to (x, y).
double BearingFromShip(float x, float y) {
    return std::atan2(static_cast<double>(y - cameraY), static_cast<double>(x - cameraX));
}

} // namespace

BossA::BossA(int32_t bossKind, int32_t bossSerial)
    : Boss(BossClass::BossA, bossKind, cameraX, cameraY, bossSerial) {
    linkId = 0;
    SetUpKind();
    if (kind == kCore) {
        escortKillCount = 0;
        AddArms();
    }
    FinishConstruction();
}

void BossA::SetCell(float left, float top, float right, float bottom) {
    srcLeft = left;
    srcTop = top;
    srcRight = right;
    srcBottom = bottom;
}

void BossA::SetUpKind() {
    state = kEntering;
    hp = maxHp = kImmune; // for the whole fight: only its escorts bring the core down
    hitBoxCount = 1;
    hitLayer = 77;
    alpha = 0;
    scaleX = scaleY = 1.75f;
    textureSlot = 13;
    angle = 0.0f;
    shadowMode = 99.0f;
    fireFlag = -1;
    if (kind == kCore) {
        hitHalfW = hitHalfH = 96.0f;
        SetCell(0.0f, 0.0f, 256.0f, 256.0f);
        speed = 5.0f;
        attackPattern = kPatternMissile;
        actionTimer = 100;
        moveMode = kDrift; // replaced as the entry ends
        counter = 0;
        scoreAward = 30000;
        itemDropFlag = 1;
        itemValue = 50000;
        return;
    }
    hitHalfW = hitHalfH = 0.0f;
    attackPattern = kNoPattern;
    if (kind == kTurningOverlay) {
        SetCell(256.0f, 0.0f, 512.0f, 256.0f);
    } else {
        SetCell(0.0f, 384.0f, 128.0f, 512.0f);
        frame = 0;
        animTimer = 0;
    }
}

// Four arm roots on the core, a quarter turn apart (the pool sets their directions from the
// parameter), each with a serial of its own; the pool builds the rest of every arm.
void BossA::AddArms() {
    if (FindTaskByGroup(TaskGroup::EnemyX, 0) == nullptr) {
        return;
    }
    for (int32_t p = 0; p <= 24; p += 8) {
        BossLinks::AddEnemyX(kArmRootKind, worldX, worldY, angle, objectSerial, kCore, p);
        objectSerial += 1;
    }
}

void BossA::Behave() {
    if (kind == kCore) {
        BehaveCore();
    } else {
        BehaveOverlay();
    }
}

// ---- Core ----

void BossA::BehaveCore() {
    if (moveMode != kHalt) {
        angle += 0.001f;
    }
    if (escortKillCount == kEscorts && hp == kImmune) {
        hp = -1.0f; // the last escort has fallen: it burns from the next update on
    }
    if (angle > kFullTurn) {
        angle -= kFullTurn;
    } else if (angle < 0.0f) {
        angle += kFullTurn;
    }
    if (alpha < 255) {
        alpha += 1;
    }
    AttackTimer();
    if (EntryStep(1.0, 0.003f)) {
        // gliding in and shrinking into place
    } else if (hp < 0.0f) {
        HoldFightWhileDying(true);
        BurningSmoke();
        worldY += 0.05f; // the burning core drifts slowly on
    } else {
        Motion();
    }
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
}

void BossA::AttackTimer() {
    if (!(hp > 0.0f) || state != kInPlay) {
        return;
    }
    actionTimer -= 1;
    if (actionTimer < 0) {
        fireFlag = 1;
        actionTimer = GameRand() % 60;
    }
}

void BossA::OnEntryEnd() {
    moveMode = kCoast;
    hitLayer = 76;
    counter = 300;
}

void BossA::Motion() {
    switch (moveMode) {
    case kCoast:
        Coast();
        break;
    case kApproach:
        Approach();
        break;
    case kDrift:
        Drift();
        break;
    case kHalt:
        Halt();
        break;
    default:
        break;
    }
}

void BossA::Coast() {
    if (speed > 0.0f) {
        speed -= 0.02f;
        worldY -= speed;
    } else {
        speed = 0.0f;
        counter -= 1;
        if (counter < 0) {
            moveMode = kApproach;
            counter = 200;
        }
    }
}

// Closes in on the ship: faster while far, settling to about 1 px a frame within 400 px.
void BossA::Approach() {
    if (DistanceToShip(worldX, worldY) > 400.0f) {
        if (speed < 4.0f) {
            speed += 0.01f;
        }
    } else if (speed < 1.0f) {
        speed += 0.01f;
    } else if (speed > 1.1f) {
        speed -= 0.025f;
    }
    counter -= 1;
    if (counter < 0) {
        moveMode = kDrift;
        speed = 0.1f;
        counter = 200;
    }
    patternAngle = static_cast<float>(BearingFromShip(worldX, worldY));
    velX = std::cos(patternAngle) * speed;
    velY = std::sin(patternAngle) * speed;
    worldX -= velX;
    worldY -= velY;
}

// Drifts on along the approach's heading while the sprite turns across the line to the ship.
void BossA::Drift() {
    const float target = static_cast<float>(BearingFromShip(worldX, worldY) + 1.5707963705062866);
    if (!(angle > target - 0.05f && angle < target + 0.05f)) {
        angle += angle <= target ? 0.0025f : -0.0025f;
    }
    counter -= 1;
    if (counter < 0) {
        counter = 300;
        moveMode = kHalt;
    }
    if (speed > 0.1f) {
        speed -= 0.01f;
    }
    velX = std::cos(patternAngle) * speed;
    velY = std::sin(patternAngle) * speed;
    worldX -= velX;
    worldY -= velY;
}

void BossA::Halt() {
    if (speed > 0.0f) {
        speed -= 0.02f;
    } else {
        speed = 0.0f;
        counter -= 1;
        if (counter < 0) {
            moveMode = kApproach;
            counter = 200;
        }
    }
}

// One missile of the small pool toward the ship, up to 45 whole degrees off; the spread is drawn
// with or without a pool.
bool BossA::FirePattern(int32_t pattern) {
    if (pattern != kPatternMissile) {
        return true;
    }
    const double toShip =
        std::atan2(static_cast<double>(cameraY - worldY), static_cast<double>(cameraX - worldX));
    const int32_t r = GameRand();
    const float a = static_cast<float>(toShip + static_cast<double>(r % 91 - 45) * 3.1415927 / 180.0);
    BossLinks::AddEnemyH(kMissileKind, worldX, worldY, a, 0, 0);
    return true;
}

// ---- Overlays ----

void BossA::BehaveOverlay() {
    if (kind == kTurningOverlay) {
        angle -= 0.01f; // never wrapped
    }
    const Boss* core = FindBossByKind(kCore);
    if (core == nullptr) {
        DeleteSelf();
        EndUpdate();
        return;
    }
    TaskInfo info;
    GetTaskInfo(&info, core);
    worldX = info.worldX;
    worldY = info.worldY;
    alpha = info.alpha;
    state = info.state;
    hitLayer = info.hitLayer;
    scaleX = core->scaleX;
    scaleY = core->scaleY;
    if (kind != kAnimatedOverlay) {
        return;
    }
    angle = info.angle;
    animTimer += 1;
    if (animTimer > 8) {
        animTimer = 0;
        frame = frame + 1 > 3 ? 0 : frame + 1;
        srcLeft = static_cast<float>(frame * 128);
        srcRight = srcLeft + 128.0f;
    }
}

void BossA::DigestFields(StateSink& s) const {
    Boss::DigestFields(s);
    s.Add("patternAngle", patternAngle);
}
