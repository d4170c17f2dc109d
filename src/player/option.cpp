/*
 * Runs the ship's option tasks of two kinds, chosen by kind in Update; a task of any other kind
 * deletes itself. A pod works in world coordinates: it follows the ship's position trail or holds
 * an offset from the camera, and that offset is rotated by viewAngle about viewAnchorX/Y to get
 * its screen point. It takes hp from EnemyShot2 bullets and from external HitTestRect calls, rams
 * enemies and bosses, regenerates, and fades out when shot down. The missile carrier lives in
 * screen coordinates: it approaches the view anchor, links to the ship, raises the LockOn counter
 * on a timer, then leaves. Both read the shared globals playerDockState, cameraX/Y, stageId and
 * keyBits every frame.
 */
#include "option.h"

#include <cmath>

#include "LockOn.h"
#include "Player.h"
#include "ShipPartners.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect2.h"
#include "effects/EntryPool.h"
#include "effects/Explosion.h"
#include "text/ControlMessage2.h"

namespace {

// Equipment code handed with -1 to the ship's ApplyEquipment once a shot-down pod has faded out.
constexpr int32_t kOptionCode = 6;
// stageId of the stage-select preview, where pods orbit the ship instead of following its trail.
constexpr int32_t kPreviewStage = 9998;
constexpr float kTwoPi = 6.283f;
// Upper bound on the boxes tested per EnemyM object, whatever EnemyMBoxCount reports.
constexpr int32_t kMaxBoxes = 50;

Player* Ship() {
    return static_cast<Player*>(FindTaskByGroup(TaskGroup::Player, 0));
}

LockOn* TheLockOn() {
    return static_cast<LockOn*>(FindTaskByGroup(TaskGroup::LockOn, 0));
}

// The EnemyL pool is rammed only on these stage ids.
bool StageHasEnemyL() {
    switch (stageId) {
    case 3:
    case 4:
    case 6:
    case 7:
    case 9:
    case 11:
    case 13:
        return true;
    default:
        return false;
    }
}

} // namespace

// A pod starts at the camera point with scale 0 and 512 hp, and stays invisible until
// GrowByDockState or the ship's scale grows it. A carrier starts at the given screen point with
// scale 2.5 in the approach phase, and counter = index is the number of reloads it delivers before
// breaking away.
option::option(int32_t index, int32_t kind_, float x, float y) {
    screenX = x;
    screenY = y;
    kind = kind_;
    groupId = TaskGroup::Option;
    state = 2;
    trailLock = -1;
    podIndex = index;
    animTimer = 0;
    holdAngle = holdDist = 0.0f;
    carrierPhase = 0;
    tintR = tintG = tintB = 255;
    scaleX = scaleY = 0.0f;
    if (kind == kPod) {
        worldX = cameraX;
        worldY = cameraY;
        counter = 0;
        tintR = 0;
        tintG = 255;
        tintB = 0;
        frame = 0;
        srcLeft = 0.0f;
        srcTop = 288.0f;
        srcRight = 24.0f;
        srcBottom = 312.0f;
        speed = 0.0f;
        hp = maxHp = 512.0f;
        hitHalfW = hitHalfH = 8.0f;
        // The orbit phases of the stage-select preview spread over every pod, this one included.
        int32_t pods = 0;
        for (int32_t n = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Option, n); ++n) {
            pods += t->kind == kPod ? 1 : 0;
        }
        int32_t k = 0;
        for (int32_t n = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Option, n); ++n) {
            if (t->kind == kPod && pods > 0) {
                // Phases step by 360 / pods degrees with integer division: 3 pods get 0, 120 and
                // 240, while 7 pods step by 51.
                t->counter = k * (360 / pods);
                ++k;
            }
        }
    } else if (kind == kCarrier) {
        srcLeft = 0.0f;
        srcTop = 160.0f;
        srcRight = 32.0f;
        srcBottom = 192.0f;
        carrierPhase = kApproaching;
        speed = 6.0f;
        counter = index;
        scaleX = scaleY = 2.5f;
        angle = 0.0f;
    }
}

void option::Update() {
    if (kind == kPod) {
        UpdatePod();
    } else if (kind == kCarrier) {
        UpdateCarrier();
    } else {
        // kind is marked 999 before deletion, so a search of the group by kind no longer takes it
        // for a pod or carrier.
        kind = 999;
        DeleteTask(this);
    }
}

// At dock state 80 the pod shrinks by 0.02 per frame, 45 frames from 1.0, to 0.1 and turns
// invisible. At 81 or 2 it becomes opaque again and grows back, capped at 1.0.
void option::GrowByDockState() {
    if (playerDockState == 80 && scaleX > 0.1f) {
        scaleX -= 0.02f;
        scaleY -= 0.02f;
        if (scaleX < 0.1f) {
            scaleX = scaleY = 0.1f;
            alpha = 0;
        }
    } else if ((playerDockState == 81 || playerDockState == 2) && scaleX < 1.0f) {
        alpha = 255;
        scaleX = std::fmin(scaleX + 0.02f, 1.0f);
        scaleY = std::fmin(scaleY + 0.02f, 1.0f);
    }
}

// The pod's trail point lies kTrailStep * (podIndex + 1) entries behind the ship's current trail
// index, wrapped once. While a direction key is held at dock state 2, the pod chases that point at
// growing speed until it locks on within 16 px, then rides it. With no key, it keeps a fixed
// offset from the camera, captured when the keys were let go.
void option::MovePod(const TaskEx* ship) {
    const Player* player = static_cast<const Player*>(ship);
    int32_t index = player->trailIndex - kTrailStep * (podIndex + 1);
    if (index < 0) {
        index += Player::kTrailLength;
    }
    // An index outside the trail (a pod index past the five the loadout allows) reads nothing: the
    // pod then keys on the ship itself.
    float px = cameraX, py = cameraY;
    if (index >= 0 && index < Player::kTrailLength) {
        px = player->trailX[index];
        py = player->trailY[index];
    }
    EntryPool::WrapToCamera(worldX, worldY);
    EntryPool::WrapToCamera(px, py);

    // The two key masks add separate terms: sideSpeed 4 adds 4 / 20 + 0.05 = 0.25 px per frame to
    // speed, up to the cap of 15.
    const bool steering = (keyBits & 0x0Fu) != 0 && playerDockState == 2;
    float offX = 0.0f, offY = 0.0f;
    if (steering && trailLock == -1) {
        // dist is measured before the move, so the lock test uses the gap from the start of this
        // frame.
        const float a = std::atan2(py - worldY, px - worldX);
        const float dist = std::sqrt((px - worldX) * (px - worldX) + (py - worldY) * (py - worldY));
        if ((keyBits & 0x0Cu) != 0) {
            speed += std::fabs(sideSpeed / 20.0f) + 0.05f;
        }
        if ((keyBits & 0x03u) != 0) {
            speed += std::fabs(forwardSpeed / 20.0f) + 0.05f;
        }
        speed = std::fmin(speed, 15.0f);
        worldX += speed * std::cos(a);
        worldY += speed * std::sin(a);
        offX = worldX - cameraX;
        offY = worldY - cameraY;
        // Recording the offset here keeps the pod in place if the keys are released before it
        // locks on.
        holdDist = std::sqrt(offX * offX + offY * offY);
        holdAngle = std::atan2(offY, offX);
        if (dist < 16.0f) {
            trailLock = 1;
            speed = 0.0f;
        }
    } else if (steering) {
        worldX = px;
        worldY = py;
        offX = px - cameraX;
        offY = py - cameraY;
    } else {
        // Releasing after a lock-on freezes the pod at the trail point's current offset from the
        // camera.
        if (trailLock == 1) {
            trailLock = -1;
            const float dx = px - cameraX, dy = py - cameraY;
            holdAngle = std::atan2(dy, dx);
            holdDist = std::sqrt(dx * dx + dy * dy);
            speed = 0.0f;
        }
        // Dock state 81 pulls the held offset to zero, onto the camera point.
        if (playerDockState == 81) {
            holdAngle = holdDist = 0.0f;
        }
        offX = holdDist * std::cos(holdAngle);
        offY = holdDist * std::sin(holdAngle);
        worldX = cameraX + offX;
        worldY = cameraY + offY;
    }
    // Screen point is the world offset from the camera, rotated by viewAngle about the view
    // anchor.
    const float d = std::sqrt(offX * offX + offY * offY);
    const float phi = std::atan2(offY, offX);
    screenX = viewAnchorX + d * std::cos(phi + viewAngle);
    screenY = viewAnchorY + d * std::sin(phi + viewAngle);
}

// The order is significant: scale first, then position. The shrink state follows from scale, the
// shot-down fade or hp change comes next, then tint and animation. Collision runs only when the
// pod is nearly full size.
bool option::UpdatePod() {
    GrowByDockState();
    angle += 0.04f;
    if (angle > kTwoPi) {
        angle = 0.0f;
    }
    Player* ship = Ship();
    if (ship == nullptr) {
        DeleteTask(this);
        return false;
    }
    MovePod(ship);
    // In the preview the counter drops 4 degrees per frame, so a full 64 px orbit takes 90 frames,
    // overriding the screen point MovePod set.
    if (stageId == kPreviewStage) {
        counter -= 4;
        if (counter < 0) {
            counter += 360;
        }
        const float a = static_cast<float>(counter) * 3.1415f / 180.0f;
        screenX = ship->screenX + 64.0f * std::cos(a);
        screenY = ship->screenY + 64.0f * std::sin(a);
    } else if (playerDockState == 2) {
        scaleX = scaleY = ship->scale;
    }
    // The gap between 0.95 and 0.96 keeps the state from flickering when scale hovers near the
    // threshold.
    if (scaleX < 0.95f) {
        state = kShrunk;
    } else if (state == kShrunk && scaleX > 0.96f) {
        state = 2;
    }
    if (ship->state == PlayerState::Destroyed) {
        screenX = screenY = 999.0f;
        DeleteTask(this);
        return false;
    }
    // A shot-down pod fades by 8 alpha and grows by 0.05 per frame. The ship's equipment is
    // updated only when alpha goes negative.
    if (state == kShotDown) {
        alpha -= 8;
        scaleX += 0.05f;
        scaleY += 0.05f;
        if (alpha < 0) {
            ship->ApplyEquipment(-1, kOptionCode);
            DeleteTask(this);
            return false;
        }
    } else if (hp <= 0.0f) {
        hp = 0.0f;
        state = kShotDown;
        PlaySe(27);
    } else if (hp < maxHp) {
        // Regeneration of 0.2 per frame, 5 frames per hit point.
        hp += 0.2f;
    }
    TintFromHp();
    AnimatePod();
    if (scaleX > 0.9f) {
        AbsorbBullets();
        RamEnemies();
    }
    return true;
}

// At full hp the pod is green. Above half, red rises: hp 384 of 512 gives 255 - 128 / 2 = 191.
// Below half, green falls: hp 100 gives 100 / 2 - 1 = 49, clamped at 0.
void option::TintFromHp() {
    tintB = 0;
    if (hp >= maxHp - 2.0f) {
        tintR = 0;
        tintG = 255;
    } else if (hp > maxHp / 2.0f) {
        tintR = 255 - static_cast<int32_t>(hp - maxHp / 2.0f) / 2;
        tintG = 255;
    } else if (hp > 0.0f) {
        tintR = 255;
        tintG = static_cast<int32_t>(hp) / 2 - 1;
        if (tintG < 0) {
            tintG = 0;
        }
    } else {
        tintR = 255;
        tintG = 0;
    }
}

// The timer resets past 5, so the cell advances every 6 frames through four 24 px cells in the row
// at y 288.
void option::AnimatePod() {
    animTimer += 1;
    if (animTimer > 5) {
        animTimer = 0;
        frame = (frame + 1) % 4;
    }
    srcLeft = 24.0f * static_cast<float>(frame);
    srcTop = 288.0f;
    srcRight = srcLeft + 24.0f;
    srcBottom = 312.0f;
}

// The value returned for the pod's box is taken as damage, and any nonzero amount plays sound 37.
void option::AbsorbBullets() {
    if (state == kShotDown || state == kShrunk) {
        return;
    }
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyShot2, 0);
    if (pool == nullptr) {
        return;
    }
    const float v = ShipPartners::Get().EnemyShot2ClearShotsInRect(
        pool, 2, screenX - hitHalfW, screenY - hitHalfH, screenX + hitHalfW, screenY + hitHalfH);
    if (v != 0.0f) {
        PlaySe(37);
        hp -= v;
    }
}

// An immune answer (62) gives no sparks and a different sound. Either sound plays only within 32
// px of the field.
void option::RamHit(bool immune) {
    if (!immune) {
        if (auto* sparks = static_cast<Efect2*>(FindTaskByGroup(TaskGroup::Efect2, 0))) {
            sparks->AddEntry(2, worldX, worldY, 1.0f, 1.0f, angle, 1.0f, 0);
        }
    }
    if (IsOnScreen(32.0f) == 1) {
        PlaySe(immune ? 14 : 3);
    }
}

void option::RamEnemies() {
    if (state == kShotDown || state == kShrunk) {
        return;
    }
    ShipPartners& partners = ShipPartners::Get();
    const float l = screenX - hitHalfW, t = screenY - hitHalfH, r = screenX + hitHalfW,
                b = screenY + hitHalfH;
    if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0)) {
        const int32_t answer = partners.EnemyHHitTestShot(pool, l, t, r, b, 0.2f, 0);
        if (answer != -1) {
            RamHit(answer == 62);
            return;
        }
    }
    const int32_t m = RamEnemyM();
    if (m != -1) {
        if (m == 3) {
            RamHit(false);
        }
        // Any EnemyM contact stops the search, but only a damage answer of 3 shows sparks.
        return;
    }
    if (StageHasEnemyL()) {
        if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyL, 0)) {
            const int32_t answer = partners.EnemyLHitTestShot(pool, l, t, r, b, 0.2f, 0);
            if (answer != -1) {
                RamHit(answer == 62);
                return;
            }
        }
    }
    const int32_t boss = RamBosses();
    if (boss == 3 || boss == 62) {
        RamHit(boss == 62);
    }
}

// -1 when no object's box touches the pod, else the damage answer of the first one touched.
int32_t option::RamEnemyM() {
    ShipPartners& partners = ShipPartners::Get();
    const int32_t objects = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t n = 0; n < objects; ++n) {
        TaskEx* obj = FindTaskByGroup(TaskGroup::EnemyM, n);
        if (obj == nullptr) {
            break;
        }
        // These kinds and states, and objects on hit layer 75, are never rammed.
        const int32_t k = obj->kind;
        if (k == 100 || k == 101 || k == 102 || k == 205 || k == 2 || obj->state == 43 || obj->state == 42 ||
            obj->hitLayer == 75) {
            continue;
        }
        int32_t boxes = partners.EnemyMBoxCount(obj);
        boxes = boxes > kMaxBoxes ? kMaxBoxes : boxes;
        for (int32_t box = 0; box < boxes; ++box) {
            float bx = 0.0f, by = 0.0f;
            partners.EnemyMBoxScreen(obj, box, bx, by);
            // Counts every box comparison in the shared hitTestCount.
            hitTestCount += 1;
            if (bx - obj->hitHalfW < screenX + hitHalfW && bx + obj->hitHalfW > screenX - hitHalfW &&
                by - obj->hitHalfH < screenY + hitHalfH && by + obj->hitHalfH > screenY - hitHalfH) {
                if (k == 200 || k == 201) {
                    int32_t* word = partners.EnemyMModeWord(obj);
                    // Kinds 200 and 201 get their mode word set once, while it is still -1: with
                    // 10 boxes, boxes 0 to 4 give 503 and 5 to 9 give 502.
                    if (word != nullptr && *word == -1) {
                        *word = box < boxes / 2 ? 503 : 502;
                    }
                }
                return partners.EnemyMDamage(obj, -1, 0.2f) == 3 ? 3 : 0;
            }
        }
    }
    return -1;
}

// -1 when no boss box touches the pod, else DamageBoss's answer.
int32_t option::RamBosses() {
    ShipPartners& partners = ShipPartners::Get();
    const int32_t bosses = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t n = 0; n < bosses; ++n) {
        TaskEx* boss = FindTaskByGroup(TaskGroup::Boss, n);
        if (boss == nullptr) {
            break;
        }
        // The rectangle goes in as left, right, top, bottom, unlike the other hit tests.
        if (partners.HitTestBossBoxes(boss, 0, screenX - hitHalfW, screenX + hitHalfW, screenY - hitHalfH,
                                      screenY + hitHalfH) != -1) {
            return partners.DamageBoss(boss, 0.2f);
        }
    }
    return -1;
}

// Hit test for outside callers: overlap takes the damage from hp and returns 6, anything else
// returns -1. A pod that is shot down or shrunk is never hit.
int32_t option::HitTestRect(float damage, float left, float top, float right, float bottom) {
    if (state == kShotDown || state == kShrunk) {
        return -1;
    }
    if (screenX - hitHalfW < right && screenX + hitHalfW > left && screenY - hitHalfH < bottom &&
        screenY + hitHalfH > top) {
        hp -= damage;
        if (IsOnScreen(32.0f) == 1) {
            PlaySe(37);
        }
        return 6;
    }
    return -1;
}

// 1 when the pod lies inside the play field grown by margin on every side, else -1.
int32_t option::IsOnScreen(float margin) const {
    return (fieldLeft - margin < screenX && screenX < fieldRight + margin && fieldTop - margin < screenY &&
            screenY < fieldBottom + margin)
               ? 1
               : -1;
}

void option::PostLog(const char* text) {
    if (auto* log = static_cast<ControlMessage2*>(FindTaskByGroup(TaskGroup::ControlMessage2, 0))) {
        log->AddTextLine(ControlMessage2::kLog, text, -1, 32.0f, 64.0f, 0.75f, 0.75f, 0.0f, 1.0f, 200);
    }
}

// If the ship is gone, the carrier explodes and unlinks. If the dock state leaves 2, it switches
// to leaving once, resetting counter for LeaveCarrier's timing. Otherwise the phase chooses the
// step.
bool option::UpdateCarrier() {
    Player* ship = Ship();
    auto* lockOn = static_cast<LockOn*>(TheLockOn());
    if (ship == nullptr || ship->state == PlayerState::Destroyed) {
        // The carrier lives on the screen; its blast goes to the world point under it.
        const float dx = screenX - viewAnchorX, dy = screenY - viewAnchorY;
        const float d = std::sqrt(dx * dx + dy * dy);
        // The inverse of the pod's rotation: screen offset from the anchor turned back by
        // viewAngle and added to the camera.
        const float a = std::atan2(dy, dx) - viewAngle;
        CreateTask<Explosion>(0.672f, 0, cameraX + d * std::cos(a), cameraY + d * std::sin(a), 1.0f, 1.0f,
                              0.0f, 0.0f);
        // carrierConnecting is cleared only while the LockOn counter is still below counter2.
        if (lockOn != nullptr && lockOn->counter < lockOn->counter2) {
            lockOn->carrierConnecting = -1;
        }
        if (ship != nullptr) {
            ship->carrierLinked = -1;
        }
        DeleteTask(this);
        return false;
    }
    if (playerDockState != 2 && carrierPhase != kLeaving) {
        if (lockOn != nullptr && lockOn->counter < lockOn->counter2) {
            lockOn->carrierConnecting = -1;
        }
        carrierPhase = kLeaving;
        counter = 0;
    }
    switch (carrierPhase) {
    case kApproaching:
        ApproachCarrier(ship);
        return true;
    case kSupplying:
        SupplyCarrier(ship, lockOn);
        return true;
    case kLeaving:
        return LeaveCarrier(ship);
    default:
        return true;
    }
}

// Scale falls 0.01 per frame from 2.5. Above 1 the carrier spins; between 0.75 and 1 it
// straightens to 2π and shows the ship's frame cell. At 0.75, about 175 frames in, it links.
// Linking depends on scale alone, not on having reached the target point 12 px below the anchor,
// which it nears at speed 6 and snaps to within 2 px.
void option::ApproachCarrier(TaskEx* ship) {
    srcLeft = 128.0f;
    srcRight = 160.0f;
    if (scaleX > 0.75f) {
        scaleX -= 0.01f;
        scaleY -= 0.01f;
    }
    if (scaleX > 1.0f) {
        angle += 0.2f;
        if (angle > kTwoPi) {
            angle = 0.0f;
        }
    } else if (scaleX > 0.75f) {
        srcLeft = 32.0f * static_cast<float>(ship->frame);
        srcRight = srcLeft + 32.0f;
        if (angle < kTwoPi) {
            angle = std::fmin(angle + 0.2f, kTwoPi);
        }
    } else {
        PostLog("MISSILE CARRIER CONNECT SUCCEEDED");
        PostLog("MOBILITY 80% DOWN");
        PostLog("SUPPLY OF MISSILE START");
        scaleX = scaleY = 0.75f;
        carrierPhase = kSupplying;
        angle = 0.0f;
        static_cast<Player*>(ship)->carrierLinked = 1;
        PlaySe(39);
    }
    const float tx = viewAnchorX, ty = viewAnchorY + 12.0f;
    if (std::fabs(screenX - tx) <= 2.0f && std::fabs(screenY - ty) <= 2.0f) {
        screenX = tx;
        screenY = ty;
    } else {
        const float a = std::atan2(ty - screenY, tx - screenX);
        screenX += speed * std::cos(a);
        screenY += speed * std::sin(a);
    }
}

void option::BreakAway() {
    PlaySe(39);
    carrierPhase = kLeaving;
    PostLog("MISSILE CARRIER BREAKAWAY. GOOD BYE");
    counter = 0;
}

// Once the LockOn counter is full, the carrier breaks away. Otherwise reloadCountdown is reset to
// 4 and counts 3, 2, 1, 0, -1, so the LockOn counter rises by one every 5 frames. Each reload also
// spends one of the carrier's own counter, and it breaks away when that drops below zero.
void option::SupplyCarrier(const TaskEx* ship, TaskEx* lockOnTask) {
    srcLeft = 32.0f * static_cast<float>(ship->frame);
    srcRight = srcLeft + 32.0f;
    auto* lockOn = static_cast<LockOn*>(lockOnTask);
    if (lockOn == nullptr) {
        return;
    }
    if (lockOn->counter >= lockOn->counter2) {
        BreakAway();
        return;
    }
    lockOn->reloadCountdown -= 1;
    if (lockOn->reloadCountdown >= 0) {
        return;
    }
    lockOn->reloadCountdown = 4;
    lockOn->counter += 1;
    if (lockOn->counter > 10) {
        lockOn->carrierConnecting = -1;
    }
    // Reaching counter2 clamps the value; BreakAway then happens on the next call.
    if (lockOn->counter >= lockOn->counter2) {
        lockOn->counter = lockOn->counter2;
        return;
    }
    PlaySe(57);
    counter -= 1;
    if (counter < 0) {
        BreakAway();
    }
}

// At frame 30 the ship is unlinked and sound 38 plays. From frame 32 the carrier drifts down,
// spins, grows and loses 4 alpha per frame until it is deleted at alpha 4 or less.
bool option::LeaveCarrier(TaskEx* ship) {
    srcLeft = 128.0f;
    srcRight = 160.0f;
    counter += 1;
    if (counter == 30) {
        static_cast<Player*>(ship)->carrierLinked = -1;
        PlaySe(38);
    }
    if (counter > 31) {
        screenY += 0.5f;
        angle -= 0.2f;
        scaleX += 0.025f;
        scaleY += 0.025f;
        if (alpha > 4) {
            alpha -= 4;
        }
        if (alpha <= 4) {
            DeleteTask(this);
            return false;
        }
    }
    return true;
}

void option::Draw(platform::Sprite* sprite) {
    EntryPool::SpriteDraw d;
    d.textureSlot = 0;
    d.left = srcLeft;
    d.top = srcTop;
    d.right = srcRight;
    d.bottom = srcBottom;
    // The pivot is the centre of the source cell, so rotation and scale act about the sprite's
    // middle.
    d.centerX = (srcRight - srcLeft) / 2.0f;
    d.centerY = (srcBottom - srcTop) / 2.0f;
    d.x = screenX;
    d.y = screenY;
    d.scaleX = scaleX;
    d.scaleY = scaleY;
    d.rotation = angle;
    d.color = EntryPool::Argb(alpha, tintR, tintG, tintB);
    EntryPool::DrawSprite(sprite, d);
}

// The base task's fields are digested first, then the option fields.
void option::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("tintR", tintR);
    s.Add("tintG", tintG);
    s.Add("tintB", tintB);
    s.Add("scaleX", scaleX);
    s.Add("scaleY", scaleY);
    s.Add("carrierPhase", carrierPhase);
    s.Add("podIndex", podIndex);
    s.Add("animTimer", animTimer);
    s.Add("holdAngle", holdAngle);
    s.Add("holdDist", holdDist);
    s.Add("trailLock", trailLock);
}
