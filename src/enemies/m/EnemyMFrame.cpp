// The frame of a large enemy: end of the hit flash, the watcher, destruction, burning, the kind's
// behaviour, the firing stage and the shared end that wraps and projects the object and its boxes.
#include <cmath>

#include "enemies/m/EnemyM.h"
#include "enemies/m/EnemyMPartners.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"

namespace {

constexpr float kUnplaced = 99999.0f;
constexpr int32_t kPursuer = 77;
constexpr int32_t kNoPattern = 9999;
constexpr float kDeg = 3.1415927f / 180.0f;

} // namespace

// Each frame runs in a fixed order: skip bare and paused objects, then destruction, burning, the
// kind's behaviour, firing and projection. A step that reports Ends stops the rest, because the
// object may already be deleted.
void EnemyM::Update() {
    if (bare != 0) {
        return;
    }
    // State 3 lasts one update. Kinds below 50 go to 41, kinds 207 and 208 keep 3, and all others
    // go to 2, so a kind that wants 3 must set it again in its behaviour.
    if (state == 3) {
        state = kind < 50 ? 41 : (kind == 207 || kind == 208) ? 3 : 2;
    }
    // The watcher does nothing but delete itself once the destroyed count equals the needed count.
    if (kind == kWatcher) {
        if (targetsDestroyed == targetsNeeded) {
            DeleteTask(this);
        }
        return;
    }
    // Explosions made during this update get a priority 0.001 above the object's own.
    const float explosionPriority = priority + 0.001f;
    if (runState == kRunPaused) {
        return;
    }
    // Destruction comes at a third of maxHp below zero; maxHp 128 gives about -42.7. If Destroy
    // doesn't end the update, the burn step still runs.
    if (hp <= -maxHp / 3.0f && Destroy(explosionPriority) == Outcome::Ends) {
        return;
    }
    if (hp < 0.0f) {
        Burn(explosionPriority);
    }
    const Outcome behaved = Behave(explosionPriority);
    if (behaved == Outcome::Ends) {
        return;
    }
    FireStage();
    ProjectEnd(behaved != Outcome::GoesUnprojected);
}

EnemyM::Outcome EnemyM::Behave(float explosionPriority) {
    // Ground kinds are checked before the table, so they take BehaveGround even if their number
    // matches a case below.
    if (IsGroundKind(kind)) { // structures and wall segments on pool entries
        return BehaveGround();
    }
    switch (kind) {
    case kPursuer:
        return BehavePursuer(explosionPriority);
    // Fleets, light beams, rotating targets, clamps and boss companions.
    case 0:
        return BehaveEnemyShip(explosionPriority);
    case 1:
        return BehaveFriendlyShip(explosionPriority);
    case 2:
    case 3:
        return BehaveDeck();
    case 100:
    case 101:
    case 102:
        return BehaveBeam();
    case 200:
        return BehaveRotatingTarget();
    case 201:
        return BehaveRotatingTop();
    case 205:
        return BehaveClampCore();
    case 206:
        return BehaveClampShield();
    case 207:
    case 208:
        return BehaveClampArm();
    case 500:
        return BehaveCompanion();
    case 501:
        return BehaveCompanionOverlay();
    case 3000:
        return BehaveBossLight();
    case 51: // the eye fortress
    case 52:
    case 53:
    case 54:
    case 55:
    case 56:
    case 57:
    case 58:
        return BehaveFortress(explosionPriority);
    default:
        return Outcome::Goes; // the watcher and kinds outside the table only take the shared end
    }
}

void EnemyM::FireStage() {
    if (fireFlag != 1) {
        return;
    }
    if (attackPattern == kNoPattern) {
        return; // the kind keeps the flag for its own timing
    }
    EnemyMPartners& calls = EnemyMPartners::Get();
    switch (attackPattern) {
    // Aims at the camera. The fourth argument is the distance divided by 10 in whole units, so a
    // distance of 250 gives 25.
    case 4: {
        const float dx = cameraX - worldX, dy = cameraY - worldY;
        const int32_t d = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
        calls.AddMissile(202, worldX, worldY, std::atan2(dy, dx), d / 10, 0);
        break;
    }
    case 26:
        calls.AddShot(32, worldX, worldY, 0.0f, 0.0f, 0, 1.0f, 0);
        break;
    // Two shots 48 from the centre on opposite sides, each heading outward along its own offset
    // direction.
    case 28: {
        const float a = angle - 1.5707963705f;
        calls.AddShot(8, worldX + 48.0f * std::cos(a), worldY + 48.0f * std::sin(a), a, 2.5f, 3, 1.0f, 0);
        const float b = angle + 3.1415f - 1.5707963705f;
        calls.AddShot(8, worldX + 48.0f * std::cos(b), worldY + 48.0f * std::sin(b), b, 2.5f, 3, 1.0f, 0);
        break;
    }
    // A random direction from 0.00 to 6.17 radians in hundredths. The serial is used and bumped
    // only when the missile pool exists.
    case 29: {
        const int32_t r = GameRand() % 618;
        const float a = static_cast<float>(r) / 100.0f;
        if (calls.HasMissilePool()) {
            calls.AddMissile(211, worldX, worldY, a, objectSerial, -1);
            objectSerial += 1;
        }
        break;
    }
    // A spread of -15 to +15 degrees around the angle plus 1.57075. The second shot's speed is 4,
    // 5 or 6.
    case 30: {
        const int32_t spread = GameRand() % 31 - 15;
        const float a = angle + 1.57075f + static_cast<float>(spread) * kDeg;
        if (calls.HasShotPool()) {
            calls.AddShot(995, worldX, worldY, a, 1.0f, 0, 0.5f, 0);
            const int32_t extra = GameRand() % 3;
            calls.AddShot(31, worldX, worldY, a, 4.0f + static_cast<float>(extra), 0, 1.0f, 0);
        }
        break;
    }
    default:
        break;
    }
    // Any pattern, listed or not, clears the flag to -1, so each setting fires once.
    fireFlag = -1;
}

void EnemyM::ProjectEnd(bool projectBoxes) {
    worldY = WrapAxis(worldY, cameraY, worldHeight);
    worldX = WrapAxis(worldX, cameraX, worldWidth);
    // Kinds below 50 scale their distance from the camera by scaleX: at 0.5, a point 200 away
    // appears 100 away in the same direction.
    const bool deep = kind < 50;
    float dx = worldX - cameraX, dy = worldY - cameraY;
    float d = std::sqrt(dx * dx + dy * dy);
    if (deep) {
        d *= scaleX;
    }
    float t = std::atan2(dy, dx);
    apparentX = cameraX + std::cos(t) * d;
    apparentY = cameraY + std::sin(t) * d;
    // The draw position is the same distance from the view anchor, turned by viewAngle.
    drawX = viewAnchorX + std::cos(t + viewAngle) * d;
    drawY = viewAnchorY + std::sin(t + viewAngle) * d;
    screenX = drawX;
    screenY = drawY;
    if (!projectBoxes) {
        return;
    }
    const int32_t boxes = hitBoxCount < kMaxBoxes ? hitBoxCount : kMaxBoxes;
    for (int32_t i = 0; i < boxes; ++i) {
        if (boxWorldX[i] == kUnplaced && boxWorldY[i] == kUnplaced) {
            continue; // never placed: stays out of every test
        }
        boxWorldY[i] = WrapAxis(boxWorldY[i], cameraY, worldHeight);
        boxWorldX[i] = WrapAxis(boxWorldX[i], cameraX, worldWidth);
        dx = boxWorldX[i] - cameraX;
        dy = boxWorldY[i] - cameraY;
        d = std::sqrt(dx * dx + dy * dy);
        t = std::atan2(dy, dx);
        // Deep kinds write the scaled position back into the box world fields. Boxes that aren't
        // placed again before the next call get scaled again.
        if (deep) {
            d *= scaleX;
            boxWorldX[i] = cameraX + std::cos(t) * d;
            boxWorldY[i] = cameraY + std::sin(t) * d;
        }
        boxScreenX[i] = viewAnchorX + std::cos(t + viewAngle) * d;
        boxScreenY[i] = viewAnchorY + std::sin(t + viewAngle) * d;
    }
}
