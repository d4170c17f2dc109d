/*
 * Builds and drives the core of the walking fortress, and sets up every other object of it by
 * kind. The constructor lets SetUpKind pick each object's sprite cell, hit boxes, hit points and
 * attack pattern, and Behave sends the core to BehaveCore and every other kind to BehavePart. On
 * the core, CoreMotion runs the arrival, touchdown and battle modes, while WalkCycle advances the
 * walk counter that the parts read. FirePattern routes each attack to one of four firing methods.
 * Once the core's hit points drop below zero it burns through DyingStep and DestructionBurst,
 * until OnDestroyed turns it into a smoking wreck that CoreWreckSmoke keeps alive.
 */
#include "Boss6.h"

#include <cmath>

#include "BossLinks.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/globals.h"
#include "effects/Efect4.h"
#include "effects/Explosion.h"

// The build stops here if Boss6 ever grows past Boss::kObjectSize.
static_assert(sizeof(Boss6) <= Boss::kObjectSize, "a boss object must fit the one boss block");

namespace {

// These are values of the global difficulty, tested by CoreHp here and by the cannon's
// wreck-launch chance in Boss6Parts.cpp; any other value takes the last branch of those tests.
constexpr int32_t kNormal = 2, kHard = 28;
constexpr int32_t kSoundBomb05 = 1, kSoundGun = 23, kSoundBeam = 32, kSoundLaunch = 71, kSoundStep = 67,
                  kSoundRotor = 68, kSoundDescent = 69, kSoundLanded = 70;
// Every object starts on kHiddenLayer. The core moves to kShipLayer when it lands, and Attach
// copies that switch down to the parts, so both files must use the same two values.
constexpr int32_t kShipLayer = 76, kHiddenLayer = 77;
// Value of gamePhase that the core's battle mode needs before it raises its fire flag.
constexpr int32_t kPhaseBossPlaced = 13;
// These are shadowMode values; WreckForm in Boss6Parts.cpp writes 99.0f directly, which is the
// same value as kSmokeShadow.
constexpr float kSmokeShadow = 99.0f, kNearShadow = 98.0f, kNoShadow = 99999.0f;

// For example, kNormal gives 1200 and kHard gives 1500; every other difficulty value gives 900.
float CoreHp() {
    return difficulty == kNormal ? 1200.0f : difficulty == kHard ? 1500.0f : 900.0f;
}

// Returns the first Efect4 task, or null; every caller checks the result before use.
Efect4* FindEfect4() {
    return static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0));
}

} // namespace

// Every object starts out entering, on the hidden layer, fully transparent and at half scale.
// SetUpKind then overrides these per kind before FinishConstruction runs.
Boss6::Boss6(int32_t bossKind, float x, float y, int32_t bossSerial, int32_t link)
    : Boss(BossClass::Boss6, bossKind, x, y, bossSerial) {
    linkId = link;
    speed = 1.5f;
    state = kEntering;
    hitLayer = kHiddenLayer;
    // No case in FirePattern matches 999, so a kind that keeps this pattern does nothing when it
    // fires.
    attackPattern = 999;
    alpha = 0;
    scaleX = scaleY = 0.5f;
    shadowMode = kSmokeShadow;
    SetUpKind();
    FinishConstruction();
}

void Boss6::SetCell(float left, float top, float right, float bottom) {
    srcLeft = left;
    srcTop = top;
    srcRight = right;
    srcBottom = bottom;
}

void Boss6::SetUpKind() {
    hitBoxCount = 1;
    // kImmune in hp marks an object that takes no damage. OnDestroyed, SpriteCentre, Cannon and
    // the cannon's hit-box layout test for it to tell a wreck from a live part.
    hp = maxHp = kImmune;
    switch (kind) {
    case kCore:
        hitHalfW = hitHalfH = 100.0f;
        // The core is the only kind whose hit points depend on the difficulty.
        hp = maxHp = CoreHp();
        scoreAward = 50000;
        itemValue = 20000;
        SetCell(0.0f, 0.0f, 0.0f, 0.0f); // draws nothing
        scaleX = scaleY = 2.5f;
        attackPattern = kPatternLaunch;
        actionTimer = 300;
        moveMode = kArrival;
        // This is the first pause between the two strokes of a walk cycle. WalkCycle replaces it
        // with a random 0 to 49 only after five cycles.
        phaseStartFrame = 100;
        break;
    case kTopPlate:
        hitBoxCount = 0;
        SetCell(288.0f, 0.0f, 512.0f, 288.0f);
        scaleX = scaleY = 2.5f;
        shadowMode = kNoShadow;
        break;
    case kHatchA:
    case kHatchB: {
        // Both hatch cells are 32 by 64 texels. Frame 0 is the closed cell, and Hatch later moves
        // srcTop down by 64 for each frame.
        const float left = kind == kHatchA ? 256.0f : 288.0f;
        SetCell(left, 0.0f, left + 32.0f, 64.0f);
        textureSlot = 16;
        scaleX = scaleY = 1.0f;
        alpha = 255;
        frame = 0;
        break;
    }
    case kLegA:
    case kLegB:
    case kLegC:
    case kLegD: {
        // Both tables in this switch are indexed by kind minus the first kind of the group, so
        // legs A to D use entries 0 to 3.
        static constexpr float kMount[4] = {2.8561249f, 3.3915f, 5.733f, 6.868375f};
        SetCell(448.0f, 288.0f, 512.0f, 416.0f);
        patternAngle = kMount[kind - kLegA];
        // The negative extension is the folded leg. MoveLimb adds 2 per frame up to 0 for the
        // front pair and 22.5 for the rear, so both pairs need 144 / 2 = 72 frames to unfold.
        spin = kind <= kLegB ? -144.0f : -121.5f;
        break;
    }
    case kFootA:
    case kFootB:
    case kFootC:
    case kFootD: {
        static constexpr float kExtension[4] = {0.0f, 0.0f, 7.5f, 15.0f};
        hitHalfW = hitHalfH = 12.0f;
        SetCell(128.0f, 256.0f, 288.0f, 320.0f);
        shadowMode = kNearShadow;
        patternAngle = 0.0f;
        spin = kExtension[kind - kFootA];
        linkId = kLegA + (kind - kFootA); // a foot hangs on its leg, whatever the spawner passed
        break;
    }
    case kHull:
        SetCell(0.0f, 0.0f, 288.0f, 256.0f);
        shadowMode = kNearShadow;
        patternAngle = -1.57075f;
        break;
    case kSidePlateA:
    case kSidePlateB:
        SetCell(0.0f, 0.0f, 128.0f, 320.0f);
        textureSlot = 16;
        break;
    case kSideGunA:
    case kSideGunB:
        // PlaceOnAnchor lays the three boxes along the barrel, and FireGun fires its bullet from
        // the third box, boxWorldX[2].
        hitBoxCount = 3;
        hitHalfW = hitHalfH = 32.0f;
        hp = maxHp = 256.0f;
        scoreAward = 1000;
        itemValue = 2000;
        SetCell(320.0f, 288.0f, 448.0f, 512.0f);
        angle = kind == kSideGunA ? -0.25f : 0.25f;
        attackPattern = kPatternGun;
        actionTimer = 100;
        break;
    case kCannon:
        // PlaceOnAnchor spaces the six boxes 32 units apart, starting at the core's centre.
        hitBoxCount = 6;
        hitHalfW = hitHalfH = 16.0f;
        hp = maxHp = 192.0f;
        scoreAward = 3000;
        itemValue = 2000;
        SetCell(256.0f, 0.0f, 352.0f, 256.0f);
        textureSlot = 16;
        shadowMode = kNearShadow;
        attackPattern = kPatternBeam;
        // With the timer at 0, Cannon's first decrement goes negative and draws the first real
        // delay.
        actionTimer = 0;
        break;
    default:
        shadowMode = kNoShadow;
        break;
    }
}

// The values rise in this order: core, legs, feet, side plates, side guns, hull, top plate and
// hatches, and cannon. This fixes how the landed objects sort against one another.
float Boss6::LandedPriority(int32_t k) {
    switch (k) {
    case kCore:
        return 0.574551f;
    case kLegA:
    case kLegB:
    case kLegC:
    case kLegD:
        return 0.5745511f;
    case kFootA:
    case kFootB:
    case kFootC:
    case kFootD:
        return 0.57455117f;
    case kSidePlateA:
    case kSidePlateB:
        return 0.5745513f;
    case kSideGunA:
    case kSideGunB:
        return 0.5745514f;
    case kHull:
        return 0.5745519f;
    case kCannon:
        return 0.57455206f;
    default:
        return 0.574552f; // the top plate and the hatches
    }
}

// A random value is drawn even when there are no hit boxes, so the random sequence advances the
// same way in both cases; with no boxes the result is box 0.
int32_t Boss6::RandomBox() {
    const int32_t r = GameRand();
    return hitBoxCount > 0 ? r % hitBoxCount : 0;
}

// When the allocation fails, nothing is drawn from the random sequence. Otherwise each drift is r
// % 80 / 10 - 2, which lies from -2.0 to 5.9.
void Boss6::Blast(int32_t explosionKind, float x, float y, float s, float priorityStep) {
    void* block = AllocTask(static_cast<uint32_t>(sizeof(Explosion)), priority + priorityStep);
    if (block == nullptr) {
        return;
    }
    const int32_t ry = GameRand();
    const float vy = static_cast<float>(ry % 80) / 10.0f - 2.0f;
    const int32_t rx = GameRand();
    const float vx = static_cast<float>(rx % 80) / 10.0f - 2.0f;
    new (block) Explosion(explosionKind, x, y, s, s, vx, vy);
}

// The live cannon cell is 96 by 256 and the wreck cell is 256 by 96, so the pivot (48, 176) swaps
// to (176, 48) once OnDestroyed has set hp to kImmune. Side guns pivot at a fixed (64, 32).
void Boss6::SpriteCentre(float width, float height, float& cx, float& cy) const {
    if (kind == kCannon) {
        const bool wreck = hp == kImmune;
        cx = wreck ? 176.0f : 48.0f;
        cy = wreck ? 48.0f : 176.0f;
        return;
    }
    if (kind == kSideGunA || kind == kSideGunB) {
        cx = 64.0f;
        cy = 32.0f;
        return;
    }
    Boss::SpriteCentre(width, height, cx, cy);
}

// ---- Burning and destruction ----

// Explosions at a random box, always to its lower left; the core also clears the air every frame.
void Boss6::DyingStep() {
    // A removed core is already a wreck. It returns before state is set back to kDying.
    if (state == kRemoved) {
        return;
    }
    if (kind == kCore) {
        BossLinks::CancelAllShots();
        BossLinks::ClearEnemyH(2);
    }
    // Four of the fifteen remainders trigger an explosion, so one fires in about four frames out
    // of fifteen; only remainder 7 also plays the sound. The hit point is taken off even when no
    // explosion block is available.
    const int32_t r = GameRand() % 15;
    if (r == 7 || r == 10 || r == 1 || r == 3) {
        if (r == 7) {
            PlaySe(kSoundBomb05);
        }
        const int32_t i = RandomBox();
        if (void* block = AllocExplosion()) {
            const int32_t ry = GameRand();
            const int32_t rx = GameRand();
            const float y = boxWorldY[i] + static_cast<float>(ry % 32);
            const float x = boxWorldX[i] - static_cast<float>(rx % 32);
            new (block) Explosion(2, x, y, 0.75f, 0.75f, velX, velY);
        }
        hp -= 1.0f;
    }
    // State is forced to kDying on every call. Parts copy it through PlaceOnAnchor, and SideGun
    // and Cannon react to it.
    state = kDying;
}

// The core's big explosion sorts over the panel; everything else just over the machine.
void Boss6::DestructionBurst(float x, float y) {
    const int32_t r = GameRand();
    // The scale s is drawn from 1.0 to 2.4. The core's big explosion adds 3 to it, giving 4.0 to
    // 5.4.
    const float s = static_cast<float>(r % 15) / 10.0f + 1.0f;
    if (kind == kCore) {
        if (void* block = AllocTask(static_cast<uint32_t>(sizeof(Explosion)), priority + 1.101f)) {
            new (block) Explosion(11, x, y, s + 3.0f, s + 3.0f, velX, velY);
        }
        if (Efect4* smoke = FindEfect4()) {
            const int32_t ra = GameRand();
            // (ra % 314) / 100 is an integer division, so the smoke angle is always a whole 0, 1,
            // 2 or 3.
            smoke->AddEntry(13, x, y, 8.0f, static_cast<float>((ra % 314) / 100), 0);
        }
    } else if (void* block = AllocTask(static_cast<uint32_t>(sizeof(Explosion)), priority + 0.101f)) {
        new (block) Explosion(0, x, y, s, s, velX, velY);
    }
    for (int32_t n = 0; n < 3; ++n) {
        const int32_t rs = GameRand();
        const float fs = static_cast<float>(rs % 15) / 10.0f + 1.0f;
        Blast(4, x, y, fs, 0.101f);
    }
}

// Any Boss task whose kind is kCore loses 10 for each wrecked side gun or cannon, but only while
// it has more than 64. A core at 70 drops to 60, and the next wreck leaves it there, so this
// damage alone never empties the core.
void Boss6::DamageCore() {
    const int32_t count = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t n = 0; n < count; ++n) {
        Boss* task = static_cast<Boss*>(FindTaskByGroup(TaskGroup::Boss, n));
        if (task != nullptr && task->kind == kCore && task->hp > 64.0f) {
            DamageBossUncapped(task, 10.0f);
        }
    }
}

// Side guns and the cannon are not removed. They become immune wrecks with a new cell and go back
// to kInPlay, so BehavePart keeps placing them, even though the next PlaceOnAnchor copies the
// core's state over this.
void Boss6::OnDestroyed() {
    switch (kind) {
    case kSideGunA:
    case kSideGunB:
        hp = maxHp = kImmune;
        wrecked = 1;
        state = kInPlay;
        hitBoxCount = 1;
        SetCell(0.0f, 288.0f, 128.0f, 512.0f);
        DamageCore();
        break;
    case kCannon:
        hp = maxHp = kImmune;
        wrecked = 1;
        state = kInPlay;
        SetCell(0.0f, 320.0f, 256.0f, 416.0f);
        // The cell turns a quarter once here. PlaceOnAnchor then lays the wreck's boxes along
        // angle instead of angle plus a quarter turn, so at this moment they keep their world
        // direction.
        angle += 1.57075f;
        DamageCore();
        break;
    case kCore:
        // The machine stays on the field as a wreck until the stage ends.
        state = kRemoved;
        wrecked = 1;
        textureSlot = 24;
        hp = maxHp = kImmune;
        hitBoxCount = 0;
        shadowMode = kSmokeShadow;
        scaleX = scaleY = 0.95f;
        break;
    default:
        Boss::OnDestroyed();
        break;
    }
}

// ---- Behaviour ----

void Boss6::Behave() {
    if (kind == kCore) {
        BehaveCore();
    } else {
        BehavePart();
    }
}

void Boss6::BehaveCore() {
    if (state == kRemoved) {
        CoreWreckSmoke();
        return;
    }
    // The walk runs before the motion, and box 0 is copied after both, so the hit box matches this
    // frame's final position. After removal box 0 stops moving, and CoreWreckSmoke centres on its
    // last value.
    WalkCycle();
    CoreMotion();
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
    if (hp < 0.0f) {
        playerHitState = 62; // every frame; the parts' fire is held by their own flags
        BurningSmoke();
    }
}

// Two strokes of 29 frames per cycle, each followed by a pause of about P frames.
void Boss6::WalkCycle() {
    // While the core is still large from its arrival, burning, or in touchdown, the counter is
    // held at kNoWalk, which puts it outside both the stroke and return windows the limbs test. On
    // the first walking frame, 9999 + 1 exceeds 2 * (p + 30), so the cycle resets to 0.
    if (scaleX >= 1.1f || hp < 0.0f || moveMode == kTouchdown) {
        counter = kNoWalk;
        return;
    }
    counter += 1;
    // With p = 100, the strokes run on counts 1 to 29 and 131 to 159, each moving 29 * 4 = 116
    // units up. The cycle resets at 261, and the step sound plays at 29 and 160.
    const int32_t p = phaseStartFrame;
    if (counter >= 1 && counter <= 29) {
        worldY -= 4.0f;
    } else if (counter > p + 30 && counter < p + 60) {
        worldY -= 4.0f;
    } else if (counter > 2 * (p + 30)) {
        counter = 0;
        spin += 1.0f;
        // spin counts completed cycles. From the sixth reset on, every cycle draws a new pause
        // from 0 to 49.
        if (spin > 5.0f) {
            const int32_t r = GameRand();
            phaseStartFrame = r % 50;
        }
    }
    if (counter == 29 || counter == p + 60) {
        PlaySe(kSoundStep);
    }
}

void Boss6::CoreMotion() {
    switch (moveMode) {
    case kArrival:
        Arrive();
        break;
    case kTouchdown:
        counter2 += 1;
        // counter2 / 20 is an integer division, so the core descends 2 units per frame for frames
        // 1 to 19, 1 unit for frames 20 to 39, and 0 at frames 40 and 41. Battle mode starts on
        // frame 41.
        worldY -= 2.0f - static_cast<float>(counter2 / 20);
        if (counter2 > 40) {
            counter2 = 0;
            moveMode = kBattle;
        }
        break;
    case kBattle:
        counter2 += 1;
        actionTimer -= 1;
        if (actionTimer < 0) {
            counter2 = 0;
            const int32_t r = GameRand();
            // Each battle cycle lasts 300 to 439 frames.
            actionTimer = r % 140 + 300;
        } else if (actionTimer > 40 && actionTimer < 101 && actionTimer % 12 == 0 && hp >= 0.0f &&
                   gamePhase == kPhaseBossPlaced) {
            // The timer values between 41 and 100 that are multiples of 12 are 48, 60, 72, 84 and
            // 96, which gives five launches per cycle. The hatches copy this timer and open from
            // 139 down to 101, just before them.
            fireFlag = 1;
        }
        break;
    default:
        break;
    }
}

// 199 frames of descent, then the approach in the glow until the scale is down to 1.0: the landing.
void Boss6::Arrive() {
    // The alpha reaches 254 on frame 127 and is clamped to 255. After 199 frames of shrinking by
    // 0.002, the core's 2.5 scale is 2.102, so the glow phase takes about 74 more frames at 0.015
    // each.
    counter2 += 1;
    if (counter2 < 200) {
        if (counter2 == 1) {
            PlaySe(kSoundRotor);
        }
        if (counter2 == 190) {
            PlaySe(kSoundDescent);
        }
        worldY -= 6.0f;
        alpha += 2;
        if (alpha >= 253) {
            alpha = 255;
        }
        if (scaleX > 1.0f) {
            scaleX -= 0.002f;
            scaleY -= 0.002f;
        }
        return;
    }
    state = kEntryGlow;
    worldY -= 2.0f;
    if (scaleX > 1.0f) {
        scaleX -= 0.015f;
        scaleY -= 0.015f;
        return;
    }
    // Landing snaps the scale to exactly 1.0, makes the core hittable on the ship layer, and
    // starts the touchdown. Parts see the new layer through their anchor in Attach.
    PlaySe(kSoundLanded);
    scaleX = scaleY = 1.0f;
    state = kInPlay;
    hitLayer = kShipLayer;
    moveMode = kTouchdown;
    alpha = 255;
    counter2 = 0;
    CreateLifeBar();
    // From now on below the ship and the explosions; the parts follow as they see the landing.
    SetTaskPriority(this, LandedPriority(kCore));
}

// The wreck smokes over its whole body; the draws go last argument first.
void Boss6::CoreWreckSmoke() {
    const int32_t coin = GameRand();
    Efect4* smoke = FindEfect4();
    // The coin is drawn before the check. When there is no Efect4 task, no further random values
    // are drawn.
    if (coin % 2 != 1 || smoke == nullptr) {
        return;
    }
    const int32_t ra = GameRand();
    const float a = static_cast<float>((ra % 314) / 100);
    const int32_t rs = GameRand();
    // (rs % 100) / 75 is 0 or 1, so the smoke scale is 0.5 or 1.5. The position falls in a 224 by
    // 288 area around box 0, stretched by the core's scale.
    const float s = static_cast<float>((rs % 100) / 75) + 0.5f;
    const int32_t ry = GameRand();
    const float y = boxWorldY[0] - 144.0f + static_cast<float>(ry % 288) * scaleY;
    const int32_t rx = GameRand();
    const float x = boxWorldX[0] - 112.0f + static_cast<float>(rx % 224) * scaleX;
    smoke->AddEntry(13, x, y, s, a, 0);
}

// ---- Firing ----

bool Boss6::FirePattern(int32_t pattern) {
    // The result is true for every pattern, including ones with no case here.
    switch (pattern) {
    case kPatternGun:
        FireGun();
        break;
    case kPatternBeam:
        FireBeam();
        break;
    case kPatternLaunch:
        FireLaunch();
        break;
    case kPatternWreckLaunch:
        FireWreckLaunch();
        break;
    default:
        break;
    }
    return true;
}

// A muzzle flash at the gun and a bullet from the barrel's end, up to 15 whole degrees off the aim.
void Boss6::FireGun() {
    const float aim = std::atan2(cameraY - worldY, cameraX - worldX);
    const int32_t r = GameRand();
    // r % 31 - 15 gives a whole number of degrees from -15 to 15, which is then converted to
    // radians.
    const float d = static_cast<float>(static_cast<double>(r % 31 - 15) * 3.1415927 / 180.0);
    if (BossLinks::HasShotPool()) {
        BossLinks::AddShot(995, worldX, worldY, aim + d, 1.0f, 0, 0.5f, 0);
        const int32_t rs = GameRand();
        // The bullet leaves from the third hit box at a speed of 8.0 to 8.9. The gun sound plays
        // even when no shot pool exists.
        BossLinks::AddShot(3, boxWorldX[2], boxWorldY[2], aim + d, static_cast<float>(rs % 10) / 10.0f + 8.0f,
                           0, 1.0f, 0);
    }
    PlaySe(kSoundGun);
}

// The negative speed sends the shot along the barrel, toward the ship once the cannon faces it.
void Boss6::FireBeam() {
    PlaySe(kSoundBeam);
    // The spawn point is 160 units out along angle minus a quarter turn. The shot's heading is the
    // opposite direction, which the negative speed turns back along that same line.
    const float b = angle - 1.5707963f;
    BossLinks::AddShot(15, worldX + std::cos(b) * 160.0f, worldY + std::sin(b) * 160.0f, angle + 1.5707963f,
                       -12.0f, 0, 1.0f, 0);
}

// Two launches from fixed world directions through the open hatches, sharing one drawn angle.
void Boss6::FireLaunch() {
    PlaySe(kSoundLaunch);
    static constexpr float kPoints[2] = {-0.70004636f, 3.8415463f};
    float h = 0.0f;
    for (int32_t n = 0; n < 2; ++n) {
        const float x = worldX + std::cos(kPoints[n]) * 96.0f;
        const float y = worldY + std::sin(kPoints[n]) * 96.0f;
        if (Efect4* flash = FindEfect4()) {
            flash->AddEntry(11, x, y, 2.0f, angle, 0);
        }
        if (n == 0) {
            const int32_t r = GameRand();
            // One heading from 0 to 3.1414 radians is drawn for the first launch and reused for
            // the second.
            h = static_cast<float>(r % 31415) / 10000.0f;
        }
        if (BossLinks::AddEnemyH(205, x, y, h, objectSerial, 0)) {
            // The serial advances only when AddEnemyH reports success, so a failed launch does not
            // use up a serial.
            objectSerial += 1;
        }
    }
}

void Boss6::FireWreckLaunch() {
    if (FindTaskByGroup(TaskGroup::EnemyH, 0) == nullptr) {
        return;
    }
    const int32_t r = GameRand();
    BossLinks::AddEnemyH(210, worldX, worldY, static_cast<float>(r % 6283) / 1000.0f, 0, 0);
}

void Boss6::DigestFields(StateSink& s) const {
    // The three Boss6 fields go in after the base fields. A field left out here is not part of the
    // digest.
    Boss::DigestFields(s);
    s.Add("phaseStartFrame", phaseStartFrame);
    s.Add("patternAngle", patternAngle);
    s.Add("spin", spin);
}
