// The large enemy's record and construction: the common set-up, the kind's own set-up and the common
// tail (wrap, projection, velocity, boxes, ground shadow, the difficulty's factor).
#include "enemies/m/EnemyM.h"

#include <cmath>

#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Shadow.h"

namespace {

// A box whose world X and Y both equal kUnplaced is skipped by FinishConstruction's wrap and
// projection.
constexpr float kUnplaced = 99999.0f;
constexpr int32_t kPursuer = 77;

void FillUnplaced(float* a) {
    // Fills all kMaxBoxes slots, whatever hitBoxCount turns out to be.
    for (int i = 0; i < EnemyM::kMaxBoxes; ++i) {
        a[i] = kUnplaced;
    }
}

} // namespace

// The default constructor does no kind set-up or projection and only marks itself bare.
EnemyM::EnemyM() {
    groupId = TaskGroup::EnemyM;
    frame = 0;
    FillUnplaced(boxScreenX);
    FillUnplaced(boxScreenY);
    FillUnplaced(boxWorldX);
    FillUnplaced(boxWorldY);
    bare = 1;
}

// CommonSetUp resets the fields, KindSetUp then overwrites them and places boxes, and
// FinishConstruction relies on the speed, hitBoxCount, shadowMode and score values the kind left.
EnemyM::EnemyM(int32_t kind_, float x, float y, float angle_, int32_t serial_, int32_t linkIndex, float size,
               int32_t mode) {
    CommonSetUp(kind_, x, y, angle_, serial_, linkIndex);
    KindSetUp(size, mode);
    FinishConstruction();
}

void EnemyM::CommonSetUp(int32_t kind_, float x, float y, float angle_, int32_t serial_, int32_t linkIndex) {
    kind = kind_;
    serial = serial_;
    worldX = x;
    worldY = y;
    angle = angle_;
    linkId = linkIndex;
    groupId = TaskGroup::EnemyM;
    // The screen position stays at -9999 until FinishConstruction projects the entry.
    screenX = -9999.0f;
    screenY = -9999.0f;
    drawX = x;
    drawY = y;
    speed = 0.0f;
    frame = 0;
    state = 2;
    counter = 0;
    counter2 = 0;
    FillUnplaced(boxScreenX);
    FillUnplaced(boxScreenY);
    FillUnplaced(boxWorldX);
    FillUnplaced(boxWorldY);
}

void EnemyM::KindSetUp(float size, int32_t mode) {
    // The ground test comes before the switch, so a ground kind never reaches the listed set-ups,
    // and only ground kinds use size and mode besides fleets' size.
    if (IsGroundKind(kind)) { // structures and wall segments on pool entries
        SetUpGroundKind(size, mode);
        return;
    }
    switch (kind) {
    case kPursuer:
        SetUpPursuer();
        break;
    // Fleets, light beams, rotating targets, clamps and boss companions.
    case 0:
    case 1:
    case 2:
    case 3:
        SetUpFleet(size);
        break;
    case 100:
    case 101:
    case 102:
        SetUpBeam();
        break;
    case 200:
    case 201:
        SetUpRotatingTarget();
        break;
    case 205:
    case 206:
    case 207:
    case 208:
        SetUpClamp();
        break;
    case 500:
    case 501:
    case 3000:
        SetUpCompanion();
        break;
    case 51: // the eye fortress's core and members
    case 52:
    case 53:
    case 54:
    case 55:
    case 56:
    case 57:
    case 58:
        SetUpFortress();
        break;
    default:
        SetUpUnlisted();
        break;
    }
}

void EnemyM::SetUpUnlisted() {
    // A kind outside the kind table (the game makes none): it stays where it was put, cannot be hurt
    // or hit, and shows a marker cell so that a wrong kind number is seen rather than lost.
    hp = maxHp = kImmune;
    lockCount = 0;
    scaleX = scaleY = 1.0f;
    textureSlot = 6;
    srcLeft = 448.0f;
    srcTop = 0.0f;
    srcRight = 512.0f;
    srcBottom = 64.0f;
}

// Moves p by at most one period into [camera - period/2, camera + period/2]. With camera 100 and
// period 1000, low is -400: p = 700 becomes -300, and p = -500 becomes 500.
float EnemyM::WrapAxis(float p, float camera, float period) {
    const float low = camera - period / 2.0f;
    if (p - low > period) {
        return p - period;
    }
    if (p - low < 0.0f) {
        return p + period;
    }
    return p;
}

void EnemyM::FinishConstruction() {
    worldY = WrapAxis(worldY, cameraY, worldHeight);
    worldX = WrapAxis(worldX, cameraX, worldWidth);
    // The offset from the camera is turned by viewAngle around the view anchor; a point at the
    // camera lands on the anchor.
    const auto project = [](float x, float y, float& sx, float& sy) {
        const float dx = x - cameraX, dy = y - cameraY;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float a = std::atan2(dy, dx) + viewAngle;
        sx = viewAnchorX + std::cos(a) * d;
        sy = viewAnchorY + std::sin(a) * d;
    };
    project(worldX, worldY, screenX, screenY);
    drawX = screenX;
    drawY = screenY;
    apparentX = drawX - viewAnchorX;
    apparentY = drawY - viewAnchorY;
    // The velocity follows the same turn as the projection, so it points along the entry's heading
    // on screen.
    velX = std::cos(angle + viewAngle) * speed;
    velY = std::sin(angle + viewAngle) * speed;
    const int32_t boxes = hitBoxCount < kMaxBoxes ? hitBoxCount : kMaxBoxes;
    for (int32_t i = 0; i < boxes; ++i) {
        if (boxWorldX[i] == kUnplaced && boxWorldY[i] == kUnplaced) {
            continue; // a box the kind has not placed yet stays out of every test
        }
        boxWorldY[i] = WrapAxis(boxWorldY[i], cameraY, worldHeight);
        boxWorldX[i] = WrapAxis(boxWorldX[i], cameraX, worldWidth);
        project(boxWorldX[i], boxWorldY[i], boxScreenX[i], boxScreenY[i]);
    }
    // A shadow entry is added once, here, only when the kind set shadowMode to exactly 99.
    if (shadowMode == 99.0f) {
        auto* shadow = static_cast<Shadow*>(FindTaskByGroup(TaskGroup::Shadow, 0));
        if (shadow != nullptr) {
            shadow->AddEntry(Shadow::kSourceEnemyM, serial, worldX, worldY, scaleX, scaleY, angle,
                             textureSlot, srcLeft, srcRight, srcTop, srcBottom);
        }
    }
    // The factor truncates: a scoreAward of 155 becomes 186 on difficulty 2, and an itemValue of 7
    // becomes 8 (8.4 truncated) on difficulty 2 or 10 (10.5 truncated) on difficulty 28.
    if (difficulty == 2) {
        scoreAward = static_cast<int32_t>(static_cast<float>(scoreAward) * 1.2f);
        itemValue = static_cast<int32_t>(static_cast<float>(itemValue) * 1.2f);
    } else if (difficulty == 28) {
        scoreAward = static_cast<int32_t>(static_cast<float>(scoreAward) * 1.5f);
        itemValue = static_cast<int32_t>(static_cast<float>(itemValue) * 1.5f);
    }
}

void EnemyM::DigestFields(StateSink& s) const {
    // The base fields go first, then each field under its own name in a fixed order.
    TaskEx::DigestFields(s);
    s.Add("attackPattern", attackPattern);
    s.Add("fireTimer", fireTimer);
    s.Add("fireFlag", fireFlag);
    s.Add("scoreAward", scoreAward);
    s.Add("itemDrop", itemDrop);
    s.Add("itemValue", itemValue);
    s.Add("scaleX", scaleX);
    s.Add("scaleY", scaleY);
    s.Add("velX", velX);
    s.Add("velY", velY);
    s.Add("offsetX", offsetX);
    s.Add("offsetY", offsetY);
    s.Add("drawX", drawX);
    s.Add("drawY", drawY);
    s.Add("apparentX", apparentX);
    s.Add("apparentY", apparentY);
    s.Add("shadowMode", shadowMode);
    s.Add("lockCount", lockCount);
    s.Add("topSpeed", topSpeed);
    s.Add("moveMode", moveMode);
    s.Add("subMode", subMode);
    s.Add("burnState", burnState);
    s.Add("kindParam", kindParam);
    s.Add("animTimer", animTimer);
    s.Add("textureSlot", textureSlot);
    s.Add("turnRate", turnRate);
    s.Add("hitBoxCount", hitBoxCount);
    s.Add("boxScreenX", boxScreenX);
    s.Add("boxScreenY", boxScreenY);
    s.Add("boxWorldX", boxWorldX);
    s.Add("boxWorldY", boxWorldY);
    s.Add("colorR", colorR);
    s.Add("colorG", colorG);
    s.Add("colorB", colorB);
    s.Add("targetMark", targetMark);
    s.Add("radius", radius);
    s.Add("partnerSerial", partnerSerial);
    s.Add("bare", bare);
}
