/*
 * Builds and runs a boss made of eleven objects: a core, a cover plate, a hub bar, two arms, two
 * rings and four satellites. Spawn creates them all in one pass, and SetUpKind gives each kind its
 * boxes, hit points, sprite cell and starting modes. Each frame, Behave sends an object to its
 * kind's step. Parts look up the core (and the arms also the hub) by kind and copy its position,
 * alpha, scale, state and hitLayer. Firing means setting attackPattern and fireFlag, and
 * FirePattern then shoots that pattern. Once the core's hp is below 0, parts burst and remove
 * themselves at staggered thresholds.
 */
#include "Boss0.h"

#include <cmath>

#include "BossLinks.h"
#include "core/KeyGet.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/globals.h"
#include "effects/Efect2.h"
#include "effects/Efect3.h"
#include "effects/Efect4.h"
#include "effects/Explosion.h"
#include "effects/Shadow.h"

namespace {

// Every one of the eleven objects is created at this one point; the parts then move to their
// places relative to the core.
constexpr float kSpawnX = 320.0f, kSpawnY = 96.0f;
// The two difficulty values that CoreHp tells apart; any other difficulty gets the base hit
// points.
constexpr int32_t kNormal = 2, kHard = 28;
constexpr int32_t kSoundArmVolley = 24;
// Degrees to radians, used by the ring and aimed patterns.
constexpr float kDegree = 3.1415927f / 180.0f;
// Draw hides a satellite whose cell starts at or past this x on the sheet.
constexpr float kSatelliteSheetEdge = 512.0f;
constexpr int32_t kWreckItemKind = 3;

// One spawn entry: the kind, the task priority and the param passed on to SetUpKind (a satellite's
// starting orbit angle in degrees).
struct SpawnRow {
    int32_t kind;
    float priority;
    int32_t param;
};

// Creation order and priorities: the priorities put the core first and the satellites last in
// the update and draw order.
constexpr SpawnRow kSpawnRows[] = {
    {Boss0::kCore, 0.6552f, 0},          {Boss0::kCover, 0.65525f, 0},
    {Boss0::kArm, 0.655251f, 0},         {Boss0::kArmOpposite, 0.655251f, 0},
    {Boss0::kHub, 0.65524f, 0},          {Boss0::kRing, 0.65521f, 0},
    {Boss0::kRingOpposite, 0.65521f, 0}, {Boss0::kSatellite, 0.655252f, 0},
    {Boss0::kSatellite, 0.655252f, 90},  {Boss0::kSatellite, 0.655252f, 180},
    {Boss0::kSatellite, 0.655252f, 270},
};

// Core hit points: 600 on kNormal, 700 on kHard, 512 otherwise.
float CoreHp() {
    if (difficulty == kNormal) {
        return 600.0f;
    }
    if (difficulty == kHard) {
        return 700.0f;
    }
    return 512.0f;
}

// The ship's top speed plus a margin: how fast the core may chase it.
float ChaseSpeed() {
    const KeyGet* keys = static_cast<const KeyGet*>(FindTaskByGroup(TaskGroup::KeyGet, 0));
    const float top = keys != nullptr ? keys->TopSpeed() : 8.0f; // no keys: the slowest ship's
    // The margin grows once bossFrame passes 5000. For example, a top speed of 8 gives a chase
    // speed of 8.5, then 9.0.
    return top + (bossFrame > 5000 ? 1.0f : 0.5f);
}

} // namespace

// SetUpKind must run before FinishConstruction, because the tail reads the box count, scale,
// shadow mode, award and item value that the kind sets.
Boss0::Boss0(int32_t bossKind, float x, float y, int32_t bossSerial, int32_t param)
    : Boss(BossClass::Boss0, bossKind, x, y, bossSerial) {
    SetUpKind(param);
    FinishConstruction();
}

// Each row is handed the current objectSerial, which is then advanced, so the objects get
// consecutive serials in table order. A row whose allocation fails still uses up its serial.
void Boss0::Spawn() {
    for (const SpawnRow& row : kSpawnRows) {
        CreateBoss<Boss0>(row.priority, row.kind, kSpawnX, kSpawnY, objectSerial, row.param);
        objectSerial += 1;
    }
}

// Source rectangle on the texture sheet, in the order left, top, right, bottom.
void Boss0::SetCell(float left, float top, float right, float bottom) {
    srcLeft = left;
    srcTop = top;
    srcRight = right;
    srcBottom = bottom;
}

// Kinds not listed here keep the defaults of the Boss record.
void Boss0::SetUpKind(int32_t param) {
    switch (kind) {
    case kCore:
        hitBoxCount = 1;
        hitHalfW = hitHalfH = 24.0f;
        speed = 5.0f;
        hp = maxHp = CoreHp();
        SetCell(0.0f, 0.0f, 0.0f, 0.0f); // carries the boss but draws nothing itself
        scaleX = scaleY = 1.5f;
        shadowMode = 1.0f;
        // The core starts invisible and entering; BehaveCore fades it in at 4 alpha a frame,
        // reaching 255 after 64 frames.
        state = kEntering;
        alpha = 0;
        attackPattern = 24;
        scoreAward = itemValue = 10000;
        // The patrol mode the core moves in once its entry is over.
        moveMode = 551;
        break;
    case kCover:
        speed = 5.0f;
        // Immune, and with hitBoxCount left at 0 it has no boxes either; it only mirrors the core.
        hp = maxHp = kImmune;
        SetCell(192.0f, 96.0f, 256.0f, 160.0f);
        shadowMode = 1.0f;
        alpha = 0;
        attackPattern = 24;
        break;
    case kArm:
    case kArmOpposite: {
        hitBoxCount = 7;
        hitHalfW = hitHalfH = 16.0f;
        speed = 1.5f;
        // The opposite arm has 250 hit points against the first arm's 200.
        hp = maxHp = kind == kArm ? 200.0f : 250.0f;
        SetCell(0.0f, 192.0f, 64.0f, 512.0f);
        scaleX = scaleY = 0.5f;
        state = kEntering;
        alpha = 0;
        attackPattern = kPatternArmTips;
        // A first countdown of 200 to 299 frames, drawn per arm so the two arms do not fire
        // together.
        const int32_t r = GameRand();
        actionTimer = r % 100 + 200;
        scoreAward = itemValue = 2000;
        // 505 extends the arm (armReach rises) and 501 retracts it; BehaveArm switches between
        // them.
        subMode = 505;
        if (kind == kArmOpposite) {
            // Mounted half a turn round the hub from the first arm.
            mountAngle = 3.1415f;
        }
        break;
    }
    case kHub:
        // Fifteen boxes laid along the bar, of which BehaveHub parks the middle three.
        hitBoxCount = 15;
        hitHalfW = hitHalfH = 8.0f;
        speed = 1.5f;
        hp = maxHp = kImmune;
        SetCell(192.0f, 0.0f, 480.0f, 96.0f);
        scaleX = scaleY = 0.5f;
        shadowMode = 1.0f;
        state = kEntering;
        alpha = 0;
        scoreAward = 2500;
        break;
    case kRing:
    case kRingOpposite:
        hitBoxCount = 1;
        speed = 1.5f;
        hp = maxHp = 320.0f;
        SetCell(0.0f, 0.0f, 192.0f, 192.0f);
        scaleX = scaleY = 0.5f;
        shadowMode = 1.0f;
        state = kEntering;
        alpha = 0;
        scoreAward = 0;
        break;
    case kSatellite:
        hitBoxCount = 1;
        hitHalfW = hitHalfH = 12.0f;
        hp = maxHp = 64.0f;
        SetCell(0.0f, 32.0f, 32.0f, 64.0f);
        textureSlot = 23;
        alpha = 255;
        attackPattern = kPatternRing;
        counter = param; // orbit angle, degrees
        counter2 = 0;    // orbit radius
        subMode = 41;
        hitLayer = 77;
        // BehaveSatellite finds the object it orbits by this kind.
        linkId = kCore;
        // Worked through BehaveSatellite: the first cell change takes frame to 19, whose cell
        // starts at 608, past the sheet edge. Frames 19 to 23 stay hidden for about 40 frames,
        // until 24 wraps to 0, after which the cells cycle through 0..7.
        frame = 18;
        break;
    default:
        break;
    }
}

// The bool returned by each kind's step is dropped here; a part that removed itself has already
// done so through DeleteSelf.
void Boss0::Behave() {
    switch (kind) {
    case kCore:
        BehaveCore();
        break;
    case kCover:
        BehaveCover();
        break;
    case kHub:
        BehaveHub();
        break;
    case kArm:
    case kArmOpposite:
        BehaveArm();
        break;
    case kRing:
    case kRingOpposite:
        BehaveRing();
        break;
    case kSatellite:
        BehaveSatellite();
        break;
    default:
        break;
    }
}

// The explosions go at the part's last position, and then it unlinks.
void Boss0::BurstAndDelete() {
    Burst(worldX, worldY);
    DeleteSelf();
}

// ---- Core ----

void Boss0::BehaveCore() {
    // The chase speed is worked out every frame, even while entering or dying.
    const float chase = ChaseSpeed();
    alpha = alpha + 4 > 255 ? 255 : alpha + 4;
    // Fires only while slow and alive. Up to bossFrame 5000 there is a 1-in-20 chance each frame
    // of an aimed shot; after that, a ring fires on every frame where bossFrame % 8 is 1.
    if (speed < 1.5f && hp >= 0.0f) {
        if (bossFrame <= 5000) {
            if (GameRand() % 20 == 7) {
                attackPattern = kPatternAimed;
                fireFlag = 1;
            }
        } else if (bossFrame % 8 == 1) {
            attackPattern = kPatternRing;
            fireFlag = 1;
        }
    }
    // EntryStep is true while the entry runs; otherwise a core below 0 hp burns, and a live one
    // moves.
    if (EntryStep()) {
        // The entry: glide in and shrink into place, then the fight starts.
    } else if (hp < 0.0f) {
        CoreDyingEffects();
    } else {
        MoveCore(chase);
    }
    // The single box follows the core after whichever step moved it.
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
}

void Boss0::MoveCore(float chase) {
    // d is the core's distance from the camera point, which the patrol and approach thresholds
    // test.
    const float dx = worldX - cameraX;
    const float dy = worldY - cameraY;
    const float d = std::sqrt(dx * dx + dy * dy);
    switch (moveMode) {
    case 551: { // patrol
        // Inside 1000 px the brake takes over from the next frame; the rest of this frame's patrol
        // still runs.
        if (d < 1000.0f) {
            moveMode = 8;
        }
        // Patrol timeline in counter2 frames: right for 100, left for 200, right for 100, then
        // slowing by 0.002 until 900, speeding up toward the chase speed until 1200, then the
        // brake.
        counter2 += 1;
        if (counter2 < 100) {
            worldX += 1.0f;
        } else if (counter2 < 300) {
            worldX -= 1.0f;
        } else if (counter2 < 400) {
            worldX += 1.0f;
        } else if (counter2 < 900) {
            if (speed > 0.0f) {
                speed -= 0.002f;
            }
        } else if (counter2 < 1200) {
            if (speed < chase) {
                speed += 0.01f;
            }
        } else {
            counter2 = 0;
            moveMode = 8;
        }
        worldY -= speed;
        // Turn slowly to face the ship; the angle is never wrapped.
        const float a = std::atan2(worldY - cameraY, worldX - cameraX) + 1.5707964f;
        // There is a dead zone of 0.05 on each side of the bearing; outside it the core turns 0.01
        // a frame.
        if (angle + 0.05f <= a || a <= angle - 0.05f) {
            angle += angle <= a ? 0.01f : -0.01f;
        }
        break;
    }
    case 8: // brake
        // Losing 0.02 a frame while still moving up, a core at 5.0 takes 200 frames to brake to
        // 1.0.
        if (speed > 1.0f) {
            speed -= 0.02f;
            worldY -= speed;
        } else {
            moveMode = 550;
        }
        break;
    case 550:
    case 552: { // approach, then slow down near the ship
        // Mode 552 latches the slowdown once the core is inside 400 px, even if the distance grows
        // again; at a speed of 1.0 or less it returns to patrol with counter2 reset.
        if (d <= 400.0f || moveMode == 552) {
            moveMode = 552;
            if (speed > 1.0f) {
                speed -= 0.1f;
            } else {
                moveMode = 551;
                counter2 = 0;
            }
        } else if (speed < chase) {
            speed += 0.05f;
        }
        // b points from the camera point to the core, so subtracting moves the core toward the
        // camera point.
        const float b = std::atan2(worldY - cameraY, worldX - cameraX);
        worldX -= std::cos(b) * speed;
        worldY -= std::sin(b) * speed;
        break;
    }
    default:
        break;
    }
}

void Boss0::CoreDyingEffects() {
    // Runs every frame of the burn, so the ship stays unhurt and nothing fires until the core is
    // gone.
    HoldFightWhileDying(true);
    worldY += 0.05f; // the core sinks as it burns
    // The first random draw is made before the hp test on every frame. The second draw is made
    // only when the first window fails, so the random sequence consumed depends on these checks.
    bool flash = GameRand() % 3 == 1 && hp > -90.0f && hp < -70.0f;
    if (!flash) {
        flash = GameRand() % 6 == 2 && hp > -70.0f && hp < -50.0f;
    }
    if (!flash) {
        return;
    }
    // Coin, size (2.00 to 2.99) and turn (0 to 6.27 radians) are drawn in this order before either
    // pool is looked up.
    const int32_t coin = GameRand() % 2;
    const int32_t rs = GameRand();
    const float s = static_cast<float>(rs % 100) / 100.0f + 2.0f;
    const int32_t ra = GameRand();
    const float turn = static_cast<float>(ra % 628) / 100.0f;
    if (coin == 0) {
        if (Efect2* pool = static_cast<Efect2*>(FindTaskByGroup(TaskGroup::Efect2, 0))) {
            pool->AddEntry(4, worldX, worldY, s, s, turn, 1.0f, 0);
        }
    } else if (Efect3* pool = static_cast<Efect3*>(FindTaskByGroup(TaskGroup::Efect3, 0))) {
        pool->AddEntry(13, worldX, worldY, s, turn);
    }
}

// ---- Cover plate ----

bool Boss0::BehaveCover() {
    // Four cells 64 px wide from x 192, each shown for 11 frames; for example, frame 2 uses
    // 320..384.
    animTimer += 1;
    if (animTimer > 10) {
        frame = frame + 1 > 3 ? 0 : frame + 1;
        animTimer = 0;
    }
    const float f = static_cast<float>(frame);
    SetCell(64.0f * f + 192.0f, 96.0f, 64.0f * f + 256.0f, 160.0f);
    const Boss* core = FindBossByKind(kCore);
    if (core == nullptr) {
        // The cover is the only part that removes itself outright when no core is found.
        DeleteSelf(); // the core is gone: the fight is over
        return false;
    }
    worldX = core->worldX;
    worldY = core->worldY;
    angle = core->angle;
    alpha = core->alpha;
    scaleX = core->scaleX;
    scaleY = core->scaleY;
    // Copying the state makes the cover flash and die with the core.
    state = core->state;
    hitLayer = core->hitLayer;
    return true;
}

// ---- Hub bar ----

bool Boss0::BehaveHub() {
    if (const Boss* core = FindBossByKind(kCore)) {
        worldX = core->worldX;
        worldY = core->worldY;
        alpha = core->alpha;
        scaleX = core->scaleX;
        scaleY = core->scaleY;
        state = core->state;
        hitLayer = core->hitLayer;
        // The bar lies along angle. With scale 0.5 the boxes sit 8 px apart, from -56 for box 0 to
        // +56 for box 14 around the centre.
        const float c = std::cos(angle), s = std::sin(angle);
        for (int32_t i = 0; i < 15; ++i) {
            if (i >= 6 && i <= 8) {
                // Parked far away, so that shots reach the core's box in the middle.
                boxWorldX[i] = boxWorldY[i] = -99999.0f;
                continue;
            }
            const float along = static_cast<float>(i - 7) * 16.0f * scaleX;
            boxWorldX[i] = worldX - c * along;
            boxWorldY[i] = worldY - s * along;
        }
        // The hub goes at -92, between the arms (-91) and the first ring (-93).
        if (core->hp < -92.0f) {
            BurstAndDelete();
            return false;
        }
    }
    // The hub keeps turning even with no core. Every 200 to 299 frames it picks one of three moves
    // with equal chance: turn one way, turn the other, or hold (8).
    turnTimer -= 1;
    if (turnTimer < 0) {
        const int32_t rt = GameRand();
        turnTimer = rt % 100 + 200;
        const int32_t r = GameRand() % 3;
        moveMode = r == 0 ? 503 : r == 1 ? 502 : 8;
    }
    if (moveMode == 503) {
        angle += 0.005f;
    } else if (moveMode == 502) {
        angle -= 0.005f;
    }
    // Past a full turn either way the angle jumps straight to 0 rather than wrapping.
    if (angle > 6.283f || angle < -6.283f) {
        angle = 0.0f;
    }
    return true;
}

// ---- Arms ----

bool Boss0::BehaveArm() {
    // OnDestroyed sets hp to kImmune, so this marks an arm that is already wreckage; wrecks use
    // the cells from x 256 on.
    const bool wreck = hp == kImmune;
    animTimer += 1;
    if (animTimer > 10) {
        frame = frame + 1 > 3 ? 0 : frame + 1;
        animTimer = 0;
    }
    const float f = 64.0f * static_cast<float>(frame);
    if (wreck) {
        SetCell(f + 256.0f, 192.0f, f + 320.0f, 512.0f);
    } else {
        SetCell(f, 192.0f, f + 64.0f, 512.0f);
    }
    if (const Boss* hub = FindBossByKind(kHub)) {
        // armReach sweeps 0 to 129 and back to -1, one step a frame.
        if (subMode == 505) {
            armReach += 1;
            if (armReach > 128) {
                subMode = 501;
            }
        } else if (subMode == 501) {
            armReach -= 1;
            if (armReach < 0) {
                subMode = 505;
            }
        }
        // swing runs 0..1, so the first arm's angle swings from the hub's angle + 0.5 to about -
        // 0.5, and the opposite arm mirrors it.
        const float swing = static_cast<float>(armReach) / 128.0f;
        if (kind == kArm) {
            mountAngle = hub->angle;
            angle = hub->angle + 0.5f - swing;
        } else {
            mountAngle = hub->angle + 3.1415f;
            angle = hub->angle + 3.1415f - 0.5f + swing;
        }
        // For example, armReach 64 at scale 0.5 gives (4 + 128) * 0.5 = 66 px from the hub.
        const float r = (static_cast<float>(armReach) * 0.0625f + 128.0f) * scaleX;
        worldX = hub->worldX - std::cos(mountAngle) * r;
        worldY = hub->worldY - std::sin(mountAngle) * r;
        const float c = std::cos(angle + 1.57f), s = std::sin(angle + 1.57f);
        // Seven boxes 32 * scale apart, centred on the arm and laid across angle + 1.57.
        for (int32_t i = 0; i < 7; ++i) {
            const float along = static_cast<float>(i - 3) * 32.0f * scaleX;
            boxWorldX[i] = worldX - c * along;
            boxWorldY[i] = worldY - s * along;
        }
    }
    if (const Boss* core = FindBossByKind(kCore)) {
        speed = core->speed;
        counter2 = core->counter2;
        alpha = core->alpha;
        scaleX = core->scaleX;
        scaleY = core->scaleY;
        hitLayer = core->hitLayer;
        state = core->state; // a dying arm shows the core's state, not its own red
        if (core->hp < -91.0f) {
            BurstAndDelete();
            return false;
        }
        // Between -86 and -91 one explosion goes on each box every five frames: counter 0, 5 … 30
        // cover boxes 0 to 6.
        if (core->hp < -86.0f) {
            // Explosions run down the arm, one box every five frames.
            if (counter % 5 == 0 && counter / 5 < hitBoxCount) {
                if (void* block = AllocExplosion()) {
                    new (block)
                        Explosion(0, boxWorldX[counter / 5], boxWorldY[counter / 5], 1.0f, 1.0f, 0.0f, 0.0f);
                }
            }
            counter += 1;
        }
        // Only a live arm fires. In the last 100 frames of its 100 to 199 frame cycle it has a
        // 1-in-10 chance each frame, provided the copied core speed is below 4.
        if (hp != kImmune) {
            actionTimer -= 1;
            if (actionTimer < 0) {
                const int32_t r = GameRand();
                actionTimer = r % 100 + 100;
            } else if (actionTimer < 100 && speed < 4.0f) {
                if (GameRand() % 10 == 2) {
                    fireFlag = 1;
                }
            }
        }
        if (core->hp < 0.0f) {
            fireFlag = 64;
        }
    }
    // Only wreckage passes this test; the y offset is drawn before the x offset.
    if (maxHp == kImmune && GameRand() % 10 == 7) {
        // A wreck smokes.
        const int32_t ry = GameRand();
        const int32_t rx = GameRand();
        if (Efect4* pool = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0))) {
            pool->AddEntry(13, worldX - 8.0f + static_cast<float>(rx % 16),
                           worldY - 8.0f + static_cast<float>(ry % 16), 0.5f, angle, 0);
        }
    }
    return true;
}

// ---- Rings ----

bool Boss0::BehaveRing() {
    const Boss* core = FindBossByKind(kCore);
    if (core == nullptr) {
        // Without a core a ring stays where it was and is never removed here.
        return true;
    }
    worldX = boxWorldX[0] = core->worldX;
    worldY = boxWorldY[0] = core->worldY;
    alpha = core->alpha;
    scaleX = core->scaleX;
    scaleY = core->scaleY;
    state = core->state;
    hitLayer = core->hitLayer;
    // The two rings spin opposite ways at 0.01 a frame and wrap at 0 / 6.283.
    if (kind == kRing) {
        angle -= 0.01f;
        if (angle < 0.0f) {
            angle = 6.283f;
        }
    } else {
        angle += 0.01f;
        if (angle > 6.283f) {
            angle = 0.0f;
        }
    }
    // The ring goes at -93 and the opposite ring at -90, so the two go at different thresholds.
    if (core->hp < (kind == kRing ? -93.0f : -90.0f)) {
        BurstAndDelete();
        return false;
    }
    return true;
}

// ---- Satellites ----

bool Boss0::BehaveSatellite() {
    if (const Boss* core = FindBossByKind(linkId)) {
        // The satellites draw 0.25 larger than the core and orbit it at counter degrees and
        // counter2 px.
        scaleX = core->scaleX + 0.25f;
        scaleY = core->scaleY + 0.25f;
        const float a = static_cast<float>(counter) * 3.1415927f / 180.0f;
        worldX = core->worldX + std::cos(a) * static_cast<float>(counter2);
        worldY = core->worldY + std::sin(a) * static_cast<float>(counter2);
        alpha = core->alpha;
        state = core->state;
        speed = core->speed;
        hitLayer = core->hitLayer;
        // The orbit grows to 96, then breathes between 32 and 96.
        if (subMode == 41) {
            if (counter2 < 96) {
                counter2 += 1;
            } else {
                subMode = 42;
            }
        } else if (subMode == 42) {
            if (counter2 > 32) {
                counter2 -= 1;
            } else {
                subMode = 41;
            }
        }
        // At 4 degrees a frame a full orbit takes 90 frames.
        counter -= 4;
        if (counter < 0) {
            counter += 360;
        }
        // A 1-in-60 chance each frame of an aimed shot, while the core is slow and both objects
        // are alive.
        if (core->speed < 2.0f && hp >= 0.0f && core->hp >= 0.0f && GameRand() % 60 == 7) {
            attackPattern = kPatternAimed;
            fireFlag = 1;
        }
        // The satellites go in the first frame the core's hp is below 0, each with one explosion
        // scaled 1 above its own and carrying its velocity.
        if (core->hp < 0.0f) {
            if (void* block = AllocExplosion()) {
                new (block) Explosion(0, worldX, worldY, scaleX + 1.0f, scaleY + 1.0f, velX, velY);
            }
            DeleteSelf();
            return false;
        }
    }
    animTimer += 1;
    // Without a core a satellite keeps its place but still animates, and its box follows it.
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
    if (animTimer > 7) {
        frame += 1;
        animTimer = 0;
        if (frame % 8 == 0) {
            frame = 0;
        }
        const float f = 32.0f * static_cast<float>(frame);
        SetCell(f, 32.0f, f + 32.0f, 64.0f);
    }
    return true;
}

// ---- Destruction, patterns, drawing ----

void Boss0::OnDestroyed() {
    if (kind != kArm && kind != kArmOpposite) {
        DeleteSelf();
        return;
    }
    // An arm stays as smoking wreckage until the core's end removes it.
    hp = maxHp = kImmune;
    state = kInPlay;
    wrecked = 1;
    // The wreck item goes just after the arm in priority order.
    BossLinks::DropWreckItem(priority + 0.001f, kWreckItemKind, worldX, worldY, angle);
    SetCell(256.0f, 192.0f, 320.0f, 512.0f);
    if (Shadow* shadows = static_cast<Shadow*>(FindTaskByGroup(TaskGroup::Shadow, 0))) {
        // The shadow takes its rectangle as left, right, top, bottom, not in SetCell's order.
        shadows->SetSourceRect(serial, 256.0f, 320.0f, 192.0f, 512.0f);
    }
}

bool Boss0::FirePattern(int32_t pattern) {
    switch (pattern) {
    case kPatternRing:
        // The ring's start moves 8 degrees each volley and resets to 0 once past 360; for example,
        // at 16 the eight shots fly at 16, 61 … 331 degrees.
        ringAngleDeg += 8u;
        if (ringAngleDeg > 360u) {
            ringAngleDeg = 0u;
        }
        for (int32_t i = 0; i < 8; ++i) {
            const float deg = static_cast<float>(ringAngleDeg + 45u * static_cast<uint32_t>(i));
            BossLinks::AddShot(6, worldX, worldY, deg * kDegree, 5.0f, 0, 1.0f, 0);
        }
        break;
    case kPatternAimed: {
        const int32_t r = GameRand();
        // The bearing to the camera point, moved by the random term in whole degrees.
        const float aim =
            std::atan2(cameraY - worldY, cameraX - worldX) + static_cast<float>(r % 31 - 15) * kDegree;
        BossLinks::AddShot(6, worldX, worldY, aim, 3.0f, 0, 1.0f, 0);
        break;
    }
    case kPatternArmTips: {
        PlaySe(kSoundArmVolley);
        // One muzzle 152 px out along each side of the arm, unscaled, each firing outward.
        const float c = std::cos(angle + 1.57f) * 152.0f, s = std::sin(angle + 1.57f) * 152.0f;
        // Each muzzle gets a still kind-995 shot of size 1.5 and a kind-3 shot at speed 5.
        BossLinks::AddShot(995, worldX - c, worldY - s, angle - 1.57f, 0.0f, 0, 1.5f, 0);
        BossLinks::AddShot(3, worldX - c, worldY - s, angle - 1.57f, 5.0f, 0, 1.0f, 0);
        BossLinks::AddShot(995, worldX + c, worldY + s, angle + 1.57f, 0.0f, 0, 1.5f, 0);
        BossLinks::AddShot(3, worldX + c, worldY + s, angle + 1.57f, 5.0f, 0, 1.0f, 0);
        break;
    }
    default:
        break;
    }
    // Always true, so the fire flag is cleared after every pattern.
    return true;
}

void Boss0::Draw(platform::Sprite* sprite) {
    // A satellite's first animation cells lie past the sheet's edge: nothing is shown for them.
    if (kind == kSatellite && srcLeft >= kSatelliteSheetEdge) {
        return;
    }
    Boss::Draw(sprite);
}

void Boss0::DigestFields(StateSink& s) const {
    // The base fields go first, then the four Boss0 fields in a fixed order.
    Boss::DigestFields(s);
    s.Add("turnTimer", turnTimer);
    s.Add("armReach", armReach);
    s.Add("mountAngle", mountAngle);
    s.Add("ringAngleDeg", ringAngleDeg);
}
