/*
 * A chained boss: a head steers by a heading and a randomly chosen sub-mode, and segments ending
 * in a tail follow it one behind another, each reading its leader's trail ring eight updates back
 * for angle and scale. Every head and follower records its own angle and scale into that ring each
 * update, which is how the lag passes down the chain. Pieces are made through MakeChain: each
 * segment makes the next, then two side lights and one turret, which finds its segment by serial
 * and copies its position, scale, state, alpha and hit layer. A destroyed segment or tail stays as
 * an immune wreck that costs the head 10 hp. A follower left without a leader breaks away,
 * dropping an item.
 */
#include "Boss3.h"

#include <cmath>

#include "BossLinks.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/globals.h"
#include "effects/Efect4.h"
#include "effects/Explosion.h"
#include "effects/Shadow.h"

// The whole object, trail rings included, has to fit the fixed block reserved for one boss, so
// added fields or longer rings can fail the build here.
static_assert(sizeof(Boss3) <= Boss::kObjectSize, "a boss object must fit the one boss block");

namespace {

// Any other difficulty code gets the easy head hp in HeadHp but the 200-update turret reload in
// BehaveTurret.
constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;
constexpr int32_t kSoundBreak = 9, kSoundArrived = 35, kSoundLance = 32;
constexpr int32_t kSideKind = 3000, kLightKind = 3010, kMissileKind = 202;
constexpr int32_t kItemTowardShip = 100;
constexpr float kQuarterTurn = 1.5707964f; // the quarter turn as a single-precision value
// HeadTrailAndSprite keeps heading within 0 to kFullTurn, and HeadChase splits that circle at
// kHalfTurn.
constexpr float kHalfTurn = 3.1415f, kFullTurn = 6.283f;
constexpr float kSegmentPriority = 0.65521f, kTurretPriority = 0.6553f;
// With the ring index cycling 0..127, a follower always reads its leader's values from eight
// updates earlier.
constexpr int32_t kTrailDelay = 8;
// Head and followers switch layers at scale 0.75; the head's fire pattern, the tail's firing and
// the turret's pattern all depend on which layer is current.
constexpr int32_t kSmallLayer = 75, kLargeLayer = 76;

// Base values per difficulty: EASY and any other code, NORMAL, HARD.
float HeadHp() {
    return difficulty == kNormal ? 700.0f : difficulty == kHard ? 800.0f : 640.0f;
}

Shadow* FindShadows() {
    return static_cast<Shadow*>(FindTaskByGroup(TaskGroup::Shadow, 0));
}

// Adds a tenth of the draw modulo n: Tenths(1.0f, 15) gives 1.0 to 2.4 in steps of 0.1 for a
// nonnegative draw.
float Tenths(float base, int32_t n) {
    const int32_t r = GameRand();
    return base + static_cast<float>(r % n) / 10.0f;
}

} // namespace

Boss3::Boss3(int32_t bossKind, float x, float y, int32_t bossSerial, int32_t param)
    : Boss(BossClass::Boss3, bossKind, x, y, bossSerial) {
    // For a segment or tail this is the serial of the piece it follows; for a turret, the serial
    // of the segment it sits on.
    linkId = param;
    hitBoxCount = 1;
    boxWorldX[0] = worldX; // the box goes with the piece from the start
    boxWorldY[0] = worldY;
    // Slots start at the pieces' starting scale, so a follower reading a slot its leader has not
    // written yet still gets 0.5.
    for (float& s : trailScale) {
        s = 0.5f;
    }
    SetUpKind();
    // MakeChain runs before FinishConstruction, so the next piece, the lights and the turret are
    // requested before this piece's construction is finished.
    MakeChain();
    FinishConstruction();
}

void Boss3::SetCell(float left, float top, float right, float bottom) {
    srcLeft = left;
    srcTop = top;
    srcRight = right;
    srcBottom = bottom;
}

void Boss3::SetUpKind() {
    scaleX = scaleY = 0.5f;
    switch (kind) {
    case kHead:
        hitHalfW = hitHalfH = 48.0f;
        hp = maxHp = HeadHp();
        scoreAward = 5000;
        itemValue = 10000;
        speed = 4.5f;
        state = kEntering;
        alpha = 0;
        hitLayer = kSmallLayer;
        SetCell(0.0f, 384.0f, 128.0f, 512.0f);
        // This angle only steers the first update's move; from then on HeadTrailAndSprite derives
        // angle from heading.
        angle = 2.35065f;
        attackPattern = kPatternLance;
        actionTimer = 120;
        subMode = kCruise;
        // moveMode is the cruise swing direction: +1 raises heading toward 2.85065, -1 lowers it
        // toward 1.85065.
        moveMode = 1;
        // From 0 the heading climbs by 0.02 per cruising update, roughly 143 updates before the
        // first swing back.
        heading = 0.0f;
        frame = 2; // its animation starts at the third cell
        break;
    case kSegment:
    case kTail: {
        hitHalfW = hitHalfH = 32.0f;
        const bool tail = kind == kTail;
        hp = maxHp = tail ? 128.0f : 16.0f;
        scoreAward = tail ? 1000 : 500;
        itemValue = tail ? 2000 : 500;
        speed = 1.5f;
        // Followers start held back and take their state from the leader in FollowLeader.
        state = kHeldBack;
        alpha = 0;
        hitLayer = kLargeLayer;
        if (tail) {
            SetCell(128.0f, 256.0f, 256.0f, 384.0f);
            attackPattern = kPatternTailCharge;
        } else {
            SetCell(0.0f, 128.0f, 128.0f, 256.0f);
            attackPattern = kPatternAimed; // never fired
        }
        const int32_t r = GameRand();
        // 200 to 399 updates before the tail's first firing window.
        actionTimer = r % 200 + 200;
        // Odd serials start on the second row of the eight-cell animation, so neighbouring
        // segments are out of step.
        frame = (serial % 2) * 4;
        break;
    }
    case kTurret: {
        hp = maxHp = 32.0f;
        scoreAward = 0;
        itemValue = 100;
        speed = 0.0f;
        // Opaque and in play at once, but its first update replaces state, alpha, scale and layer
        // with its segment's.
        state = kInPlay;
        alpha = 255;
        hitLayer = kLargeLayer;
        textureSlot = 2;
        SetCell(256.0f, 416.0f, 288.0f, 448.0f);
        shadowMode = 97.0f;
        attackPattern = kPatternMissileNear;
        const int32_t kept = GameRand();
        counter = kept % 20; // drawn and kept, never used again
        const int32_t r = GameRand();
        actionTimer = r % 500;
        frame = 162; // wraps to 0 at the first advance
        break;
    }
    default:
        break;
    }
}

// The head makes the first segment; each segment makes the next (the 29th the tail) before its own
// side lights and turret, so the turrets come last segment first.
void Boss3::MakeChain() {
    if (kind == kHead) {
        // objectSerial moves on only when the add succeeds.
        if (BossLinks::AddEnemyL(kSideKind, -40.0f, 48.0f, angle, objectSerial, kHead, 9999)) {
            objectSerial += 1;
        }
        if (BossLinks::AddEnemyL(kSideKind, 40.0f, 48.0f, angle, objectSerial, kHead, 9999)) {
            objectSerial += 1;
        }
        // Made at the camera point; FollowLeader moves it next to its leader on its first update
        // that finds the leader.
        CreateBossPart<Boss3>(kSegmentPriority, kSegment, cameraX, cameraY, serial);
        return;
    }
    if (kind != kSegment) {
        return;
    }
    // Once the boss group holds kSegments + 1 tasks or more, the next piece is a tail, which makes
    // nothing further and so ends the chain.
    const int32_t next = CountTasksOfGroup(TaskGroup::Boss) < kSegments + 1 ? kSegment : kTail;
    CreateBossPart<Boss3>(kSegmentPriority, next, cameraX, cameraY, serial);
    if (BossLinks::AddEnemyL(kLightKind, -44.0f, 0.0f, angle, objectSerial, serial, 9999)) {
        objectSerial += 1;
    }
    if (BossLinks::AddEnemyL(kLightKind, 44.0f, 0.0f, angle, objectSerial, serial, 9999)) {
        objectSerial += 1;
    }
    // The segment's serial becomes the turret's linkId, so the 0,0 position is replaced by the
    // segment's on the turret's first update.
    CreateBossPart<Boss3>(kTurretPriority, kTurret, 0.0f, 0.0f, serial);
}

void Boss3::OnDestroyed() {
    if (kind != kSegment && kind != kTail) {
        Boss::OnDestroyed(); // the head and a turret go
        return;
    }
    // A destroyed link stays in the chain as an immune wreck, and the head pays for it.
    hp = maxHp = kImmune;
    state = kInPlay;
    SetCell(0.0f, 256.0f, 128.0f, 384.0f);
    // The shadow's source rectangle is switched along with the sprite cell.
    if (Shadow* shadows = FindShadows()) {
        shadows->SetSourceRect(serial, 0.0f, 128.0f, 256.0f, 384.0f);
    }
    const int32_t count = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t n = 0; n < count; ++n) {
        Boss* task = static_cast<Boss*>(FindTaskByGroup(TaskGroup::Boss, n));
        // Only heads above 64 hp take the 10, so wrecks alone cannot take a head below about 54:
        // at 70 hp it drops to 60, and later wrecks cost it nothing.
        if (task != nullptr && task->kind == kHead && task->hp > 64.0f) {
            DamageBossUncapped(task, 10.0f);
        }
    }
}

void Boss3::Behave() {
    if (kind == kHead) {
        BehaveHead();
    } else if (kind == kSegment || kind == kTail) {
        BehaveFollower();
    } else if (kind == kTurret) {
        BehaveTurret();
    }
}

void Boss3::Explode(int32_t kindOfExplosion, float s) {
    // With no free block the explosion is skipped.
    void* block = AllocExplosion();
    if (block == nullptr) {
        return;
    }
    if (kindOfExplosion == 0) {
        // Kind 0 travels with the piece; other kinds get a random velocity of -2.0 to 5.9 on each
        // axis from Tenths(-2.0f, 80).
        new (block) Explosion(0, boxWorldX[0], boxWorldY[0], s, s, velX, velY);
        return;
    }
    const float vy = Tenths(-2.0f, 80);
    const float vx = Tenths(-2.0f, 80);
    new (block) Explosion(kindOfExplosion, boxWorldX[0], boxWorldY[0], s, s, vx, vy);
}

// ---- The head ----

void Boss3::BehaveHead() {
    // counter2 also acts as a latch: once 25 or more live segments are counted it stops counting,
    // and a small head then has a 1 in 500 chance per update to start growing.
    if (counter2 < 25) {
        // Counts the live segments until the chain is whole; the first update always sees it so.
        int32_t live = 0;
        const int32_t count = CountTasksOfGroup(TaskGroup::Boss);
        for (int32_t n = 0; n < count; ++n) {
            const Boss* task = static_cast<const Boss*>(FindTaskByGroup(TaskGroup::Boss, n));
            if (task != nullptr && task->kind == kSegment && task->maxHp != kImmune) {
                live += 1;
            }
        }
        counter2 = live;
    } else if (hitLayer == kSmallLayer && GameRand() % 500 == 7) {
        subMode = kGrow;
    }
    // While dying the fire timer stops and the head shrinks by 0.001 per update, not below 0.55;
    // entry and motion still run.
    if (hp < 0.0f) {
        HoldFightWhileDying(true);
        if (scaleX > 0.55f) {
            scaleX -= 0.001f;
            scaleY -= 0.001f;
        }
    } else {
        HeadFireTimer();
    }
    HeadEntry();
    HeadMotion();
    // It moves along its previous heading less a quarter turn.
    const float t = angle - kQuarterTurn;
    // Last update set angle to heading minus a quarter turn, so t is heading minus a half turn:
    // the head travels opposite its heading.
    velX = speed * std::cos(t);
    velY = speed * std::sin(t);
    worldX += velX;
    worldY += velY;
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
    // d is 64 at full scale and 16 at half, putting the pivot at (x+128, y+64) or (x+32, y+16);
    // the shadow sits there.
    const float d = 64.0f - 96.0f * (1.0f - scaleX);
    pivotX = worldX + 2.0f * d;
    pivotY = worldY + d;
    if (Shadow* shadows = FindShadows()) {
        shadows->SetPosition(serial, pivotX, pivotY);
    }
    HeadTrailAndSprite();
}

void Boss3::HeadFireTimer() {
    actionTimer -= 1;
    // Shots come only while the timer is below 30, one each time it hits a multiple of 8 (24, 16,
    // 8, 0), so four per window before it reloads to 100..399.
    if (actionTimer >= 30) {
        return;
    }
    if (actionTimer < 0) {
        const int32_t r = GameRand();
        actionTimer = r % 300 + 100;
    }
    // The pattern follows the current size: lance when large, far missiles when small.
    if (hitLayer == kLargeLayer) {
        attackPattern = kPatternLance;
    } else if (hitLayer == kSmallLayer) {
        attackPattern = kPatternMissileFar;
    }
    if (actionTimer % 8 == 0) {
        fireFlag = 1;
    }
}

void Boss3::HeadEntry() {
    if (state == kEntering) {
        // Alpha rises by 1 per update, about 255 updates; the glow then grows scale from 0.5 to
        // 1.0 by 0.005, 100 updates more.
        if (alpha < 255) {
            alpha += 1;
        } else {
            state = kEntryGlow;
        }
        return;
    }
    if (state != kEntryGlow) {
        return;
    }
    if (scaleX < 1.0f) {
        scaleX += 0.005f;
        scaleY += 0.005f;
        return;
    }
    PlaySe(kSoundArrived);
    state = kInPlay;
    // The life bar appears only once the head is in play; it then becomes large and starts
    // speeding up.
    CreateLifeBar();
    scaleX = scaleY = 1.0f;
    counter = 0;
    hitLayer = kLargeLayer;
    subMode = kSpeedUp;
}

void Boss3::HeadMotion() {
    switch (subMode) {
    case kSpeedUp:
    case kSlowDown: {
        const bool up = subMode == kSpeedUp;
        // Speed moves by 0.01 per update toward 6 or 3, with a 1 in 200 chance to stop early; from
        // 4.5, reaching 6 takes 150 updates.
        if (up ? speed >= 6.0f : speed <= 3.0f) {
            counter = 0;
            subMode = kCruise;
        } else {
            speed += up ? 0.01f : -0.01f;
            if (GameRand() % 200 == 7) {
                subMode = kCruise;
                counter = 0;
            }
        }
        Bob();
        break;
    }
    case kTurnUp:
    case kTurnDown:
        heading += subMode == kTurnUp ? 0.04f : -0.04f;
        if (GameRand() % 100 == 7) {
            subMode = kCruise;
        }
        break;
    case kChase:
        HeadChase();
        break;
    case kCruise:
        HeadCruise();
        break;
    case kShrink:
        // Shrinking from 1.0 to 0.5 takes 100 updates; the hit layer turns small once scale is
        // below 0.75.
        if (scaleX > 0.5f) {
            scaleX -= 0.005f;
            scaleY -= 0.005f;
        } else {
            scaleX = scaleY = 0.5f;
            subMode = kCruise;
        }
        if (hitLayer == kLargeLayer && scaleX < 0.75f) {
            hitLayer = kSmallLayer;
        }
        break;
    case kGrow:
        if (scaleX < 1.0f) {
            scaleX += 0.005f;
            scaleY += 0.005f;
        } else {
            scaleX = scaleY = 1.0f;
            subMode = kCruise;
        }
        if (hitLayer == kSmallLayer && scaleX > 0.75f) {
            hitLayer = kLargeLayer;
        }
        break;
    default:
        break;
    }
}

// Turns toward the bearing from the ship to the head, gathering speed once on it.
void Boss3::HeadChase() {
    float a = std::atan2(worldY - cameraY, worldX - cameraX);
    if (a < 0.0f) {
        a += kFullTurn;
    }
    // Because the head travels opposite its heading, a heading equal to this bearing points its
    // travel at the ship, so it speeds up to 5 there.
    if (a - 0.04f < heading && heading < a + 0.04f) {
        if (speed < 5.0f) {
            speed += 0.05f;
        }
    } else {
        bool down;
        // Turns the shorter way: heading 1.0 with bearing 5.0 gives down, since 5.0 is outside
        // 1.0..4.14, so it wraps through 0 instead of turning 4 radians up.
        if (heading > kHalfTurn) {
            down = heading - kHalfTurn < a && a < heading;
        } else {
            down = !(heading < a && a < heading + kHalfTurn);
        }
        heading += down ? -0.02f : 0.02f;
        if (speed > 3.0f) {
            speed -= 0.05f;
        }
    }
    if (GameRand() % 500 == 7) {
        subMode = kCruise;
    }
}

void Boss3::HeadCruise() {
    static constexpr int32_t kNext[8] = {kCruise, kSpeedUp,  kSlowDown, kChase,
                                         kTurnUp, kTurnDown, kShrink,   kGrow};
    if (moveMode == 1) {
        // Swings between 1.85065 and 2.85065 at 0.02 per update, about 50 updates each way.
        heading += 0.02f;
        if (heading > 2.85065f) {
            moveMode = -1;
        }
    } else if (moveMode == -1) {
        heading -= 0.02f;
        if (heading < 1.85065f) {
            moveMode = 1;
        }
    }
    counter += 1;
    // Every 201 cruising updates one of eight sub-modes is drawn, cruise included, so it may carry
    // on.
    if (counter > 200) {
        counter = 0;
        const int32_t r = GameRand();
        subMode = kNext[r % 8];
    }
}

// While speeding up or slowing down the head swells and shrinks a little about its size.
void Boss3::Bob() {
    counter += 1;
    // The band is 0.9..1.1 when large and 0.4..0.6 when small; counter is shared with cruising,
    // and the speed modes reset it when they end.
    const bool large = scaleX > 0.75f;
    const float upper = large ? 1.1f : 0.6f, lower = large ? 0.9f : 0.4f;
    if (counter % 40 < 20) {
        if (scaleX < upper) {
            scaleX += 0.005f;
            scaleY += 0.005f;
        }
    } else if (scaleX > lower) {
        scaleX -= 0.005f;
        scaleY -= 0.005f;
    }
}

void Boss3::HeadTrailAndSprite() {
    trailIndex += 1.0f;
    if (trailIndex > 127.0f) {
        trailIndex = 0.0f;
    }
    if (heading > kFullTurn) {
        heading -= kFullTurn;
    } else if (heading < 0.0f) {
        heading += kFullTurn;
    }
    angle = heading - kQuarterTurn;
    const int32_t i = static_cast<int32_t>(trailIndex);
    // The head stores its heading, not its angle, and followers use the stored value directly as
    // their angle.
    trailScale[i] = scaleX;
    trailAngle[i] = heading;
    if (actionTimer > 0 && actionTimer < 70) {
        SetCell(256.0f, 256.0f, 384.0f, 384.0f); // about to fire
        return;
    }
    animTimer += 1;
    // A new cell every 9 updates, four cells across row 384.
    if (animTimer > 8) {
        animTimer = 0;
        frame = frame >= 3 ? 0 : frame + 1;
    }
    const float left = 128.0f * static_cast<float>(frame);
    SetCell(left, 384.0f, left + 128.0f, 512.0f);
}

// ---- Segments and the tail ----

void Boss3::BehaveFollower() {
    const Boss* found = FindBossBySerial(linkId);
    // A piece of another boss class with that serial counts as missing.
    if (found != nullptr && found->Class() == BossClass::Boss3) {
        FollowLeader(static_cast<const Boss3*>(found));
        // FollowLeader ends the update when there is no shadow task.
        if (UpdateEnded()) {
            return;
        }
    } else {
        counter += 1;
        if (counter > 4) {
            BreakAway();
            return;
        }
    }
    if (maxHp == kImmune) {
        const int32_t r = GameRand();
        // Wreck smoke: tail 1 in 5 per update, segment 1 in 10, placed -8..+7 px around the box.
        if (kind == kTail ? r % 5 == 1 : r % 10 == 3) {
            const int32_t b = GameRand() % hitBoxCount;
            if (Efect4* pool = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0))) {
                const int32_t ry = GameRand();
                const float y = boxWorldY[b] - 8.0f + static_cast<float>(ry % 16);
                const int32_t rx = GameRand();
                const float x = boxWorldX[b] - 8.0f + static_cast<float>(rx % 16);
                pool->AddEntry(11, x, y, 2.0f, angle, 0);
            }
        }
    }
    FollowerTrailAndSprite();
}

void Boss3::FollowLeader(const Boss3* leader) {
    // Leader index 3 gives 3 - 8 = -5, which wraps to kTrailLength - 5.
    int32_t i = static_cast<int32_t>(leader->trailIndex) - kTrailDelay;
    if (i < 0) {
        i += kTrailLength;
    }
    angle = leader->trailAngle[i];
    scaleX = scaleY = leader->trailScale[i];
    speed = leader->speed;
    const float c = std::cos(angle), s = std::sin(angle);
    // Distance behind the leader: 48 at speed 5 and full scale, 50 at speed 6, 20 at speed 3 and
    // half scale.
    const float d1 = 2.0f * (speed - 5.0f) + 48.0f * scaleX;
    worldX = leader->worldX + d1 * c;
    worldY = leader->worldY + d1 * s;
    // At speed 5 and full scale the pivot lies 25.6 past the leader's.
    const float d2 = 2.0f * (speed - 5.0f) + (1.0f - scaleX) / 5.0f + 25.6f;
    pivotX = leader->pivotX + d2 * c;
    pivotY = leader->pivotY + d2 * s;
    Shadow* shadows = FindShadows();
    if (shadows == nullptr) {
        EndUpdate(); // placed, and no more without a shadow to carry
        return;
    }
    shadows->SetPosition(serial, pivotX, pivotY);
    alpha = leader->alpha;
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
    if (hitLayer == kLargeLayer && scaleX < 0.75f) {
        hitLayer = kSmallLayer;
    } else if (hitLayer == kSmallLayer && scaleX > 0.75f) {
        hitLayer = kLargeLayer;
    }
    // A tail always mirrors the leader's state; a segment in entry glow holds it until its own
    // lagged scale is about 1, then goes in play.
    if (kind == kTail || state != kEntryGlow) {
        state = leader->state;
    } else if (scaleX > 0.99f && scaleX < 1.01f) {
        state = kInPlay;
    }
    if (leader->state == kDying) {
        if (GameRand() % 20 == 2) {
            const int32_t rs = GameRand();
            // While the leader dies, a 1 in 20 chance per update of an explosion within -32..+31
            // px, scale drawn from -0.25 to 0.65.
            const float sc = static_cast<float>(rs % 10) / 10.0f - 0.25f;
            if (void* block = AllocExplosion()) {
                const int32_t ry = GameRand();
                const float y = boxWorldY[0] - 32.0f + static_cast<float>(ry % 64);
                const int32_t rx = GameRand();
                const float x = boxWorldX[0] - 32.0f + static_cast<float>(rx % 64);
                new (block) Explosion(0, x, y, sc, sc, velX, velY);
            }
        }
    } else if (kind == kTail && maxHp != kImmune && hitLayer == kLargeLayer) {
        // The tail fires at 40, 20 and 0, three shots per cycle, then reloads to 100..199.
        actionTimer -= 1;
        if (actionTimer < 60 && actionTimer % 20 == 0) {
            fireFlag = 1;
        }
        if (actionTimer < 0) {
            const int32_t r = GameRand();
            actionTimer = r % 100 + 100;
        }
    }
}

// Four updates without a leader: the fifth breaks the piece away.
void Boss3::BreakAway() {
    PlaySe(kSoundBreak);
    // Both explosion scales are 1.0 to 2.4.
    const float s = Tenths(1.0f, 15);
    Explode(0, s);
    const float s4 = Tenths(1.0f, 15);
    Explode(4, s4);
    // An item only before bossFrame 7500: 500 for the tail, 200 for a segment.
    if (bossFrame < 7500) {
        BossLinks::AddItem(kItemTowardShip, worldX, worldY, 0.0f, kind == kTail ? 500 : 200);
    }
    DeleteSelf();
    EndUpdate();
}

void Boss3::FollowerTrailAndSprite() {
    trailIndex += 1.0f;
    if (trailIndex > 127.0f) {
        trailIndex = 0.0f;
    }
    const int32_t i = static_cast<int32_t>(trailIndex);
    trailAngle[i] = angle;
    trailScale[i] = scaleX;
    // The quarter turn is taken off only for drawing; the next FollowLeader sets angle afresh from
    // the leader.
    angle -= kQuarterTurn;
    if (kind == kTail) {
        if (maxHp == kImmune) {
            SetCell(384.0f, 256.0f, 512.0f, 384.0f);
        } else {
            SetCell(128.0f, 256.0f, 256.0f, 384.0f);
        }
        return;
    }
    if (maxHp == kImmune) {
        SetCell(0.0f, 256.0f, 128.0f, 384.0f);
        return;
    }
    animTimer += 1;
    if (animTimer > 4) {
        animTimer = 0;
        // Eight cells in a 4x2 grid, a new one every 5 updates: frame 5 is left 128, top 128.
        frame = (frame + 1) % 8;
    }
    const float left = 128.0f * static_cast<float>(frame % 4), top = 128.0f * static_cast<float>(frame / 4);
    SetCell(left, top, left + 128.0f, top + 128.0f);
}

// ---- Turrets ----

void Boss3::BehaveTurret() {
    const Boss* segment = FindBossBySerial(linkId);
    if (segment != nullptr) {
        scaleX = segment->scaleX;
        scaleY = segment->scaleY;
        state = segment->state;
        worldX = segment->worldX;
        worldY = segment->worldY;
        hitLayer = segment->hitLayer;
        alpha = segment->alpha;
    }
    if (segment == nullptr || segment->hp == kImmune) {
        DeleteSelf(); // goes with its segment, quietly; this update still runs
    }
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
    // A turret starts large and copies only these layer values from its segment, so the timer runs
    // whenever the segment is on either layer.
    if (hitLayer == kSmallLayer || hitLayer == kLargeLayer) {
        actionTimer -= 1;
        if (actionTimer < 0) {
            fireFlag = 1;
            const int32_t r = GameRand();
            // Small: near missiles every 0..199 updates; large: aimed shots, reloading 0..99 on
            // normal, 0..299 on easy, 0..199 otherwise.
            if (hitLayer == kSmallLayer) {
                attackPattern = kPatternMissileNear;
                actionTimer = r % 200;
            } else {
                attackPattern = kPatternAimed;
                actionTimer = r % (difficulty == kEasy ? 300 : difficulty == kNormal ? 100 : 200);
            }
        }
    }
    animTimer += 1;
    // A new 32 px cell every 11 updates, four cells from x 256.
    if (animTimer > 10) {
        animTimer = 0;
        frame = frame >= 3 ? 0 : frame + 1;
        const float left = 256.0f + 32.0f * static_cast<float>(frame);
        SetCell(left, 416.0f, left + 32.0f, 448.0f);
    }
}

// ---- Firing ----

bool Boss3::FirePattern(int32_t pattern) {
    switch (pattern) {
    case kPatternAimed:
        FireAimedPair();
        break;
    case kPatternMissileNear:
        // The divisor scales the distance placed in the serial slot: a ship 500 px away gives 62
        // near, 250 far.
        FireMissile(8);
        break;
    case kPatternMissileFar:
        FireMissile(2);
        break;
    case kPatternTailCharge:
        FireTailCharge();
        break;
    case kPatternLance:
        FireLance();
        break;
    default:
        break;
    }
    // True for every pattern, unknown ones included.
    return true;
}

// A missile at the ship; the whole distance over `divisor` goes in the serial's place.
void Boss3::FireMissile(int32_t divisor) {
    const float dx = cameraX - worldX, dy = cameraY - worldY;
    const float a = std::atan2(dy, dx);
    const int32_t n = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy)) / divisor;
    BossLinks::AddEnemyH(kMissileKind, worldX, worldY, a, n, 0);
}

void Boss3::FireTailCharge() {
    // Fired with fixed arguments, not from the tail's position.
    BossLinks::AddShot(989, 0.0f, 0.0f, 1.35f, 4.0f, 2001, 0.5f, 0);
}

// A fast shot leaving 64 px ahead of the head along its way.
void Boss3::FireLance() {
    // t is the travel direction; the angle passed, angle plus a quarter turn, equals the heading,
    // opposite the travel, and goes with a negative speed.
    const float t = angle - kQuarterTurn;
    PlaySe(kSoundLance);
    BossLinks::AddShot(15, worldX + 64.0f * std::cos(t), worldY + 64.0f * std::sin(t), angle + kQuarterTurn,
                       -14.0f, 0, 1.5f, 0);
}

void Boss3::DigestFields(StateSink& s) const {
    Boss::DigestFields(s);
    // The trail rings are included because followers place themselves from them.
    s.Add("trailAngle", trailAngle);
    s.Add("trailScale", trailScale);
    s.Add("trailIndex", trailIndex);
    s.Add("pivotX", pivotX);
    s.Add("pivotY", pivotY);
    s.Add("heading", heading);
}
