/*
 * Runs a mother ship as several tasks of one group. The hull spawns a stern, a dock light, two
 * turrets and a side-panel life bar. Every frame each part finds the hull again through FindHull
 * and takes its place, scale, alpha and, for the stern, its state. Update ends a hit flash, runs
 * the step for the task's kind and then, while the task lives, calls Tail. Tail projects the task,
 * places its hit boxes and, when on screen, lets the hull turn enemy bullets into damage and the
 * dock light catch the player ship. A part deletes itself once no hull remains, and HitTestRect
 * answers other tasks from the boxes Tail placed.
 */
#include "mother.h"

#include <cmath>

#include "LifePartners.h"
#include "Player.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect2.h"
#include "effects/EntryPool.h"
#include "effects/Explosion.h"
#include "hud/LifeBar.h"

namespace {

constexpr float kHalfPi = 1.5707963f;
constexpr float kBehind = 4.712389f; // the hull's heading plus this points astern
constexpr float kDegree = 0.017453292f;
constexpr int32_t kTechnicalCode = 14;
// These are the gamePhase values this file reacts to; docking is checked only in phase 2.
constexpr int32_t kPhaseTargetsDone = 11, kPhaseBossPlaced = 13;
// playerDockState takes this value once the dock light catches the ship, and StepHull then moves
// the hull by the KeyGet task's state.
constexpr int32_t kDocked = 80;

// Task priorities passed to CreateTask for the hull's parts and its bar, chosen per stage.
struct PartPriorities {
    float dockLight, stern, turret, bar;
    bool hasDockLight;
};

// Stages 6 and 7 and stage 13 have their own values; stage 13 has no dock light, so docking is
// impossible there.
PartPriorities PrioritiesFor(int32_t stage) {
    if (stage == 6 || stage == 7) {
        return {0.7811f, 0.7912f, 0.7913f, 0.911f, true};
    }
    if (stage == 13) {
        return {0.0f, 0.202512f, 0.2023f, 0.911f, false};
    }
    return {0.5065f, 0.5572f, 0.5573f, 0.911f, true};
}

bool WithoutShadows(int32_t stage) {
    return stage == 8 || stage == 9 || stage == 11 || stage == 12 || stage == 13;
}

// The TECHNICAL level of the ship's loadout, its top (-1) counting as 5; `fallback` without a ship.
int32_t TechnicalLevel(int32_t fallback) {
    const auto* ship = static_cast<const Player*>(FindTaskByGroup(TaskGroup::Player, 0));
    if (ship == nullptr) {
        return fallback;
    }
    const int32_t word = ship->loadout[kTechnicalCode];
    return word == -1 ? 5 : word;
}

// Radians the turret turns per frame: levels at or below 0 take the first rate, 5 or above the
// last, and level 3 turns 0.065 per frame.
float TurnRate(int32_t level) {
    static const float kRates[] = {0.01f, 0.025f, 0.04f, 0.065f, 0.08f, 0.1f};
    if (level <= 0) {
        return kRates[0];
    }
    return level >= 5 ? kRates[5] : kRates[level];
}

} // namespace

mother::mother(int32_t kind_, float x, float y, float angle_, float partValue, int32_t level_) {
    kind = kind_;
    groupId = TaskGroup::Mother;
    // Every coordinate starts at the spawn point until Tail recomputes the derived ones.
    worldX = drawX = screenX = projX = radarX = x;
    worldY = drawY = screenY = projY = radarY = y;
    angle = angle_;
    level = level_;
    velX = velY = 0.0f;
    scaleX = scaleY = 0.0f;
    shadowX = shadowY = 0.0f;
    for (int i = 0; i < kBoxes; ++i) {
        hitDist[i] = hitAngle[i] = 0.0f;
        hitScreenX[i] = hitScreenY[i] = 0.0f;
        hitWorldX[i] = hitWorldY[i] = 0.0f;
    }
    glowFrame = 0;
    boxesPlaced = 0;
    state = 2;
    // attach 2 means settled: the hull is 4 while it shrinks to size, and a part is 6 while
    // FindHull has found a hull.
    attach = 2;
    sizeClass = kPart;
    turretTarget = -1;
    switch (kind) {
    case kHull: {
        attach = 4;
        srcLeft = 0.0f, srcTop = 0.0f, srcRight = 256.0f, srcBottom = 512.0f;
        hitHalfW = hitHalfH = 64.0f;
        // Stage 13's hull stands still, and stage 9's creeps at a tenth of the usual speed.
        speed = stageId == 9 ? 0.01f : (stageId == 13 ? 0.0f : 0.1f);
        // The drift heads along angle + kBehind; parts placed by subtracting that direction, like
        // the stern, sit on the opposite side.
        velX = speed * std::cos(angle + kBehind);
        velY = speed * std::sin(angle + kBehind);
        // Boxes 0 and 2 lie 134 units out on opposite sides (their angles differ by a half turn),
        // and box 1 is at the centre.
        hitDist[0] = 134.0f, hitDist[1] = 0.0f, hitDist[2] = 134.0f;
        hitAngle[0] = kHalfPi, hitAngle[1] = 0.0f, hitAngle[2] = kBehind;
        // When a ship exists, the hull replaces the given level with the ship's TECHNICAL level
        // and passes it to every part; level 2 gives 192 hp.
        level = TechnicalLevel(level);
        hp = maxHp = static_cast<float>(level + 1) * 64.0f;
        const PartPriorities p = PrioritiesFor(stageId);
        if (p.hasDockLight) {
            // Parts start at a far-off point; their first Update moves them onto the hull through
            // FindHull.
            CreateTask<mother>(p.dockLight, kDockLight, 2000.0f, 2400.0f, angle, partValue, level);
        }
        CreateTask<mother>(p.stern, kStern, 2000.0f, 2400.0f, angle, partValue, level);
        // For turrets, x and y are the distance and the bearing in degrees from the hull: radius
        // 180 at 310 and at 230 degrees.
        CreateTask<mother>(p.turret, kTurret, 180.0f, 310.0f, angle, partValue, level);
        CreateTask<mother>(p.turret, kTurret, 180.0f, 230.0f, angle, partValue, level);
        CreateTask<LifeBar>(p.bar, LifeBar::kMother, 0); // the side panel's mother-ship bar
        if (stageId == 6 || stageId == 7) {
            // The starting scales sit above the targets in StepHull so the hull settles visibly:
            // 1.75 shrinks to 1.5, 1.25 to 1.0, and 0.75 stays.
            scaleX = scaleY = 1.75f;
            shadowX = shadowY = 48.0f;
            sizeClass = kLarge;
        } else if (stageId == 13) {
            scaleX = scaleY = 0.75f;
            sizeClass = kBurningShip;
        } else {
            scaleX = scaleY = 1.25f;
            if (!WithoutShadows(stageId)) {
                shadowX = shadowY = 48.0f;
            }
            sizeClass = kStandard;
        }
        break;
    }
    case kStern:
        srcLeft = 320.0f, srcTop = 0.0f, srcRight = 512.0f, srcBottom = 512.0f;
        hitHalfW = 40.0f;
        hitHalfH = 128.0f;
        hp = maxHp = 9999.0f;
        // The stern sprite is turned a quarter turn from the hull's heading.
        angle = angle_ + 1.57075f;
        if (stageId == 6) {
            shadowX = 24.0f, shadowY = -24.0f;
        } else if (!WithoutShadows(stageId)) {
            shadowX = 48.0f, shadowY = -48.0f;
        }
        if (stageId == 13) {
            sizeClass = kBurningShip;
        }
        break;
    case kDockLight:
        // The dock light starts fading (state 1) from alpha 255.
        state = 1;
        srcLeft = 256.0f, srcTop = 0.0f, srcRight = 320.0f, srcBottom = 192.0f;
        scaleX = scaleY = 1.0f;
        hitHalfW = hitHalfH = 12.0f;
        hitDist[0] = 64.0f;
        hitAngle[0] = kBehind;
        hp = maxHp = 9999.0f;
        break;
    case kTurret:
        srcLeft = 288.0f, srcTop = 384.0f, srcRight = 320.0f, srcBottom = 416.0f;
        scaleX = scaleY = 1.0f;
        hitHalfW = hitHalfH = 12.0f;
        // For a turret, hitDist and hitAngle hold its mount, which StepTurret reads; a turret
        // places no hit boxes in Tail.
        hitDist[0] = x;
        hitAngle[0] = y * kDegree;
        hp = maxHp = 9999.0f;
        shadowX = shadowY = 4.0f;
        if (stageId == 13) {
            sizeClass = kBurningShip;
        }
        break;
    default:
        break;
    }
    alpha = 255;
    counter = 0;
    counter2 = 0;
}

void mother::Update() {
    if (state == 3) {
        state = 2; // the hit flash lasts one drawn frame
    }
    bool alive = true;
    switch (kind) {
    case kHull:
        alive = StepHull();
        break;
    case kStern:
        alive = StepStern();
        break;
    case kDockLight:
        alive = StepDockLight();
        break;
    case kTurret:
        alive = StepTurret();
        break;
    default:
        break;
    }
    // A step that returns false has deleted the task, so Tail must not touch it.
    if (alive) {
        Tail();
    }
}

bool mother::StepHull() {
    // The hull shrinks by 0.001 per frame down to the target: the standard hull goes from 1.25 to
    // 1.0 in 250 frames, then attach becomes 2.
    if (attach == 4) {
        const float target = sizeClass == kLarge ? 1.5f : (sizeClass == kBurningShip ? 0.75f : 1.0f);
        if (scaleX <= target) {
            scaleX = scaleY = target;
            attach = 2;
        } else {
            scaleX -= 0.001f;
            scaleY -= 0.001f;
        }
    }
    // In the boss phase the hull stops drifting; outside stage 8 it fades by 2 per frame and is
    // deleted after about 127 frames, and its parts then delete themselves without blasts.
    if (gamePhase == kPhaseBossPlaced) {
        if (stageId != 8) {
            // The boss is here: the carrier climbs away and fades.
            alpha -= 2;
            scaleX += 0.002f;
            scaleY += 0.002f;
            if (alpha < 2) {
                DeleteTask(this);
                return false;
            }
        }
    } else if (playerDockState == kDocked) {
        if (const TaskEx* keys = FindTaskByGroup(TaskGroup::KeyGet, 0)) {
            TaskInfo info;
            GetTaskInfo(&info, keys);
            if (info.state == 8) {
                forwardSpeed = stageId == 9 ? 0.01f : 0.1f; // the held ship travels with the hull
            }
            if (info.subState != 64) {
                worldX += velX;
                worldY += velY;
            }
        }
    } else {
        worldX += velX;
        worldY += velY;
    }
    if (sizeClass == kBurningShip) {
        Smoke();
    }
    // While alive the hull regains level * 0.01 hp per frame; at 0 or below Burn runs, and if Burn
    // returns false the step returns false and Tail is skipped.
    if (hp > 0.0f) {
        hp = hp >= maxHp ? maxHp : hp + static_cast<float>(level) * 0.01f;
    } else if (!Burn()) {
        return false;
    }
    // Picks one of the four glow rows that Draw uses.
    glowFrame = GameRand() % 4;
    return true;
}

void mother::Smoke() {
    // An r under 3 (30% of frames) both allows a puff and picks which of the first three hit boxes
    // it rises from.
    const int32_t r = GameRand() % 10;
    if (r >= 3) {
        return;
    }
    const int32_t rf = GameRand();
    // f ranges from 0 to 0.499 and sets the size of both the explosion and the effect entry.
    const float f = static_cast<float>(rf % 500) / 1000.0f;
    if (void* block = AllocTask(sizeof(Explosion), priority + 0.001f)) {
        const int32_t ry = GameRand();
        const int32_t rx = GameRand();
        // The explosion is scattered up to 32 units either way around the chosen box.
        new (block) Explosion(7, hitWorldX[r] + static_cast<float>(rx % 64 - 32),
                              hitWorldY[r] + static_cast<float>(ry % 64 - 32), f, scaleX, 0.75f, velY);
    }
    if (auto* efect2 = static_cast<Efect2*>(FindTaskByGroup(TaskGroup::Efect2, 0))) {
        const int32_t ra = GameRand();
        const int32_t ry = GameRand();
        const int32_t rx = GameRand();
        efect2->AddEntry(5, hitWorldX[r] - 32.0f + static_cast<float>(rx % 64) * scaleX,
                         hitWorldY[r] - 32.0f + static_cast<float>(ry % 64) * scaleY, f, f,
                         static_cast<float>(ra % 314 / 100), 0.75f, 0);
    }
}

bool mother::FindHull(float& hullX, float& hullY, float& hullAngle, int32_t& hullAlpha, int32_t& hullState) {
    // Reset to 2 so a part keeps no stale 6 once the hull has gone; 6 marks a hull found.
    attach = 2;
    for (int32_t n = 0;; ++n) {
        TaskEx* task = FindTaskByGroup(TaskGroup::Mother, n);
        if (task == nullptr) {
            break;
        }
        TaskInfo info;
        GetTaskInfo(&info, task);
        if (info.kind != kHull) {
            continue;
        }
        // Parts take the hull's scale, so they shrink and grow with it.
        scaleX = scaleY = static_cast<const mother*>(task)->scaleY;
        hullX = info.worldX;
        hullY = info.worldY;
        hullAngle = info.angle;
        hullAlpha = info.alpha;
        hullState = info.state;
        attach = 6; // the later hull in the list wins
    }
    return attach == 6;
}

// A part whose hull has gone: two blasts at its centre, then it deletes itself.
void mother::PartBlast(bool withSound, float firstGrowth) {
    if (withSound) {
        PlaySe(9);
    }
    // The first blast grows by firstGrowth; the second grows by 1 and is offset by 0 to 31 units.
    CreateTask<Explosion>(priority + 0.001f, 0, worldX, worldY, scaleX + firstGrowth, scaleY + firstGrowth,
                          velX, velY);
    if (void* block = AllocTask(sizeof(Explosion), priority + 0.001f)) {
        const int32_t ry = GameRand();
        const int32_t rx = GameRand();
        new (block) Explosion(0, worldX + static_cast<float>(rx % 32), worldY + static_cast<float>(ry % 32),
                              scaleX + 1.0f, scaleY + 1.0f, velX, velY);
    }
}

void mother::PartSmoke(float spread) {
    // A puff comes on 3 frames in 20; with spread 32 it lands between 32 units before the part and
    // 31 scaled units after it.
    if (GameRand() % 20 >= 3) {
        return;
    }
    const int32_t rf = GameRand();
    const float f = static_cast<float>(rf % 500) / 1000.0f;
    if (auto* efect2 = static_cast<Efect2*>(FindTaskByGroup(TaskGroup::Efect2, 0))) {
        const int32_t ra = GameRand();
        const int32_t ry = GameRand();
        const int32_t rx = GameRand();
        const int32_t span = static_cast<int32_t>(spread) * 2;
        efect2->AddEntry(5, worldX - spread + static_cast<float>(rx % span) * scaleX,
                         worldY - spread + static_cast<float>(ry % span) * scaleY, f, f,
                         static_cast<float>(ra % 314 / 100), 0.75f, 0);
    }
}

bool mother::StepStern() {
    float hx = 0.0f, hy = 0.0f, ha = 0.0f; // set by FindHull when it finds the hull
    int32_t hullAlpha = 0, hullState = 0;
    // With no hull, the stern blasts with sound outside the boss phase; in the boss phase it
    // simply goes with the fading hull.
    if (!FindHull(hx, hy, ha, hullAlpha, hullState)) {
        if (gamePhase != kPhaseBossPlaced) {
            PartBlast(true, 1.25f);
        }
        DeleteTask(this);
        return false;
    }
    // The stern sits 174 units from the hull's centre, on the side opposite its drift, and copies
    // the hull's alpha and state, hit flash included.
    worldX = hx - 174.0f * std::cos(ha + kBehind);
    worldY = hy - 174.0f * std::sin(ha + kBehind);
    alpha = hullAlpha;
    state = hullState;
    if (sizeClass == kBurningShip) {
        PartSmoke(32.0f);
    }
    return true;
}

bool mother::StepDockLight() {
    if (gamePhase == kPhaseTargetsDone) {
        DeleteTask(this); // no more docking once the targets are done
        return false;
    }
    float hx = 0.0f, hy = 0.0f, ha = 0.0f; // set by FindHull when it finds the hull
    int32_t hullAlpha = 0, hullState = 0;
    if (!FindHull(hx, hy, ha, hullAlpha, hullState)) {
        DeleteTask(this);
        return false;
    }
    // The light sits twice as far out as the stern, at 352 units, and keeps its own alpha for its
    // blink.
    worldX = hx - 352.0f * std::cos(ha + kBehind);
    worldY = hy - 352.0f * std::sin(ha + kBehind);
    // Blinks between about 123 and 249: from 255 it falls by 6 a frame for 22 frames, then rises
    // for 21.
    if (state == 1) {
        alpha -= 6;
        if (alpha < 128) {
            state = -1;
        }
    } else {
        alpha += 6;
        if (alpha >= 249) {
            state = 1;
        }
    }
    // Every 9th frame the sprite flips between the two 192-pixel rows of the light's column.
    if (++counter > 8) {
        counter = 0;
        if (++frame > 1) {
            frame = 0;
        }
        srcLeft = 256.0f;
        srcTop = 192.0f * static_cast<float>(frame);
        srcRight = 320.0f;
        srcBottom = 192.0f * static_cast<float>(frame) + 192.0f;
    }
    return true;
}

bool mother::StepTurret() {
    float hx = 0.0f, hy = 0.0f, ha = 0.0f; // set by FindHull when it finds the hull
    int32_t hullAlpha = 0, hullState = 0;
    if (!FindHull(hx, hy, ha, hullAlpha, hullState)) {
        if (gamePhase != kPhaseBossPlaced) {
            PartBlast(false, 1.0f);
        }
        DeleteTask(this);
        return false;
    }
    // The mount set in the constructor turns with the hull's heading.
    worldX = hx - hitDist[0] * std::cos(ha + hitAngle[0]);
    worldY = hy - hitDist[0] * std::sin(ha + hitAngle[0]);
    alpha = hullAlpha;
    if (sizeClass == kBurningShip) {
        PartSmoke(16.0f);
    } else if (state == 2 && FindTaskByGroup(TaskGroup::EnemyH, 0) != nullptr) {
        AimAndFire();
    }
    return true;
}

void mother::AimAndFire() {
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0);
    LifePartners& partners = LifePartners::Get();
    const float rate = TurnRate(level);
    // The turret picks a new target once per period of 200 - 30 * level frames: every 200 frames
    // at level 0, every 50 at level 5.
    if (sceneFrame % (200 - 30 * level) == 10) {
        turretTarget = partners.EnemyHFindNearestOnScreen(pool, worldX, worldY);
    }
    if (turretTarget == -1) {
        return;
    }
    float tx = 0.0f, ty = 0.0f;
    // turretTarget is kept, so the lookup is tried again each frame until the next retarget.
    if (partners.EnemyHEntry(pool, turretTarget, tx, ty) == 9999) {
        return; // the entry has gone
    }
    const float a = std::atan2(worldY - ty, worldX - tx);
    // The target is a quarter turn ahead of the bearing, which matches the muzzle placed at angle
    // + kHalfPi below.
    const float target = a + kHalfPi;
    // Plain comparison, no wrap at a full turn: the turret may take the long way round.
    if (angle < target) {
        angle += rate;
    } else if (angle > target) {
        angle -= rate;
    }
    // The turret fires only within 0.2 radians of the target, and then with a chance of 1 in 85 -
    // 15 * level: 1 in 85 at level 0, 1 in 10 at level 5.
    if (!(std::fabs(angle - target) < 0.2f)) {
        return;
    }
    if (GameRand() % (85 - 15 * level) != 2) {
        return;
    }
    if (TaskEx* shots = FindTaskByGroup(TaskGroup::MyShot2, 0)) {
        // A type 200 shot starts 12 units out from the turret and heads along the bearing a, with
        // speed -16.
        partners.MyShot2AddShot(shots, 200, worldX + 12.0f * std::cos(angle + kHalfPi),
                                worldY + 12.0f * std::sin(angle + kHalfPi), -16.0f, 0, a, 1.0f, 0);
    }
}

// Rotates the point's offset from the camera by viewAngle, scales it by the task's scale and
// places it around the view anchor; the mirror of that offset about the camera goes into projX and
// projY, so after Tail they hold the last point projected.
void mother::ProjectScaled(float x, float y, float& sx, float& sy) {
    const float dx = x - cameraX, dy = y - cameraY;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float a = std::atan2(dy, dx) + viewAngle;
    const float ox = scaleX * d * std::cos(a), oy = scaleY * d * std::sin(a);
    sx = viewAnchorX + ox;
    sy = viewAnchorY + oy;
    projX = cameraX - ox;
    projY = cameraY - oy;
}

void mother::Tail() {
    EntryPool::WrapToCamera(worldX, worldY);
    ProjectScaled(worldX, worldY, drawX, drawY);
    screenX = drawX;
    screenY = drawY;
    {
        // The radar position uses the same rotation as ProjectScaled but without the scale.
        const float dx = worldX - cameraX, dy = worldY - cameraY;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float a = std::atan2(dy, dx) + viewAngle;
        radarX = viewAnchorX + d * std::cos(a);
        radarY = viewAnchorY + d * std::sin(a);
    }
    // The hull places its kBoxes boxes, the dock light its one, and the stern and turrets none;
    // boxesPlaced limits HitTestRect to those.
    const int32_t boxes = kind == kHull ? kBoxes : (kind == kDockLight ? 1 : 0);
    for (int32_t i = 0; i < boxes; ++i) {
        hitWorldX[i] = worldX - hitDist[i] * std::cos(angle + hitAngle[i]);
        hitWorldY[i] = worldY - hitDist[i] * std::sin(angle + hitAngle[i]);
        ProjectScaled(hitWorldX[i], hitWorldY[i], hitScreenX[i], hitScreenY[i]);
    }
    boxesPlaced = boxes;
    // Hit tests run only while the projected centre lies inside the playfield span, widened by the
    // scale, around the view anchor horizontally and y 300 vertically.
    if (!InGate()) {
        return;
    }
    if (kind == kHull) {
        HitTestShots();
    } else if (kind == kDockLight) {
        HitTestPlayer();
    }
}

bool mother::InGate() const {
    return drawX > viewAnchorX - scaleX * fieldRight && drawX < viewAnchorX + scaleX * fieldRight &&
           drawY > 300.0f - scaleY * fieldBottom && drawY < 300.0f + scaleY * fieldBottom;
}

void mother::HitTestShots() {
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyShot2, 0);
    if (pool == nullptr) {
        return;
    }
    for (int32_t i = 0; i < kBoxes; ++i) {
        const float v = LifePartners::Get().EnemyShot2ClearShotsInRect(
            pool, 0, hitScreenX[i] - hitHalfW, hitScreenY[i] - hitHalfH, hitScreenX[i] + hitHalfW,
            hitScreenY[i] + hitHalfH);
        if (v == 0.0f) {
            continue;
        }
        // Each box clears its own rectangle, so one frame can hit several boxes; a value of 40
        // costs 5 hp, and 64 or more costs 8.
        const float damage = v < 64.0f ? v : 64.0f;
        if (hp >= 0.0f) {
            hp -= damage * 0.125f; // a burning hull still takes bullets, but no damage
        }
        PlaySe(62);
        // state 3 paints the hull red in Draw and is cleared at the next Update.
        state = 3;
    }
}

void mother::HitTestPlayer() {
    // Docking happens only in gamePhase 2 and only while the ship is not already docked.
    if (playerDockState == kDocked || gamePhase != 2) {
        return;
    }
    for (int32_t n = 0;; ++n) {
        TaskEx* ship = FindTaskByGroup(TaskGroup::Player, n);
        if (ship == nullptr) {
            return;
        }
        TaskInfo info;
        GetTaskInfo(&info, ship);
        // The first ship found in one of these states, or a playerHitState of 62, ends the check
        // for every ship.
        if (info.state == PlayerState::Destroyed || info.state == PlayerState::Blinking ||
            info.state == PlayerState::Protected || playerHitState == 62) {
            return;
        }
        // Tests the ship's box for overlap with a 24 by 24 square around the light's projected
        // position.
        if (info.screenX - info.hitHalfW < hitScreenX[0] + 12.0f &&
            info.screenX + info.hitHalfW > hitScreenX[0] - 12.0f &&
            info.screenY - info.hitHalfH < hitScreenY[0] + 12.0f &&
            info.screenY + info.hitHalfH > hitScreenY[0] - 12.0f) {
            playerDockState = kDocked;
            PlaySe(53);
        }
    }
}

int32_t mother::HitTestRect(float left, float top, float right, float bottom) const {
    // Boxes a part never placed lie at the screen origin; they are no part of the ship.
    for (int32_t i = 0; i < boxesPlaced && i < kBoxes; ++i) {
        if (hitScreenX[i] + hitHalfW > left && hitScreenX[i] - hitHalfW < right &&
            hitScreenY[i] + hitHalfH > top && hitScreenY[i] - hitHalfH < bottom) {
            // Returns 6 on a touch and 1 otherwise; the part's own half sizes apply to all of its
            // boxes.
            return 6;
        }
    }
    return 1;
}

void mother::Draw(platform::Sprite* sprite) {
    // Culls with a vertical margin of 512 scaled units, wider than InGate, so a large sprite is
    // still drawn while only partly on screen.
    if (!(drawX > viewAnchorX - scaleX * fieldRight && drawX < viewAnchorX + scaleX * fieldRight &&
          drawY > -512.0f * scaleY && drawY < fieldBottom + 512.0f * scaleY)) {
        return;
    }
    EntryPool::SpriteDraw d;
    d.textureSlot = kSheetSlot;
    d.left = srcLeft;
    d.top = srcTop;
    d.right = srcRight;
    d.bottom = srcBottom;
    d.centerX = (srcRight - srcLeft) / 2.0f;
    d.centerY = (srcBottom - srcTop) / 2.0f;
    d.x = drawX;
    d.y = drawY;
    d.rotation = angle + viewAngle;
    // The shadow is drawn slightly smaller, offset, in black at a third of the alpha; it is
    // skipped when either offset is 0 or when its scale would be 0 or less.
    if (shadowX != 0.0f && shadowY != 0.0f) {
        EntryPool::SpriteDraw shadow = d;
        shadow.scaleX = shadow.scaleY = scaleX - 0.2f;
        shadow.offsetX = shadowX;
        shadow.offsetY = shadowY;
        shadow.color = EntryPool::Argb(alpha / 3, 0, 0, 0);
        if (shadow.scaleX > 0.0f) {
            EntryPool::DrawSprite(sprite, shadow);
        }
    }
    if (kind == kHull) {
        // Six engine glows at fixed sprite offsets, scaled with the hull and drawn at half alpha,
        // taken from rows 12 to 15 as chosen by glowFrame.
        static const float kGlows[6][2] = {{68.0f, 228.0f},  {48.0f, 232.0f}, {-68.0f, 228.0f},
                                           {-48.0f, 232.0f}, {-68.0f, 12.0f}, {68.0f, 12.0f}};
        EntryPool::SpriteDraw glow = d;
        glow.left = 256.0f;
        glow.right = 288.0f;
        glow.top = 32.0f * static_cast<float>(glowFrame + 12);
        glow.bottom = 32.0f * static_cast<float>(glowFrame + 13);
        glow.centerX = glow.centerY = 16.0f;
        glow.scaleX = scaleX;
        glow.scaleY = scaleY;
        glow.color = EntryPool::Argb(alpha / 2, 255, 255, 255);
        for (const auto& g : kGlows) {
            glow.offsetX = g[0] * scaleX;
            glow.offsetY = g[1] * scaleY;
            EntryPool::DrawSprite(sprite, glow);
        }
    }
    d.scaleX = scaleX;
    d.scaleY = scaleY;
    // The main sprite is opaque red during a hit flash, and white tinted by alpha otherwise.
    d.color = state == 3 ? 0xFFFF0000u : EntryPool::Argb(alpha, 255, 255, 255);
    EntryPool::DrawSprite(sprite, d);
}

void mother::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("drawX", drawX);
    s.Add("drawY", drawY);
    s.Add("projX", projX);
    s.Add("projY", projY);
    s.Add("radarX", radarX);
    s.Add("radarY", radarY);
    s.Add("velX", velX);
    s.Add("velY", velY);
    s.Add("scaleX", scaleX);
    s.Add("scaleY", scaleY);
    s.Add("shadowX", shadowX);
    s.Add("shadowY", shadowY);
    s.Add("hitDist", hitDist);
    s.Add("hitAngle", hitAngle);
    s.Add("hitScreenX", hitScreenX);
    s.Add("hitScreenY", hitScreenY);
    s.Add("hitWorldX", hitWorldX);
    s.Add("hitWorldY", hitWorldY);
    s.Add("turretTarget", turretTarget);
    s.Add("attach", attach);
    s.Add("sizeClass", sizeClass);
    s.Add("level", level);
    s.Add("glowFrame", glowFrame);
    s.Add("boxesPlaced", boxesPlaced);
}
