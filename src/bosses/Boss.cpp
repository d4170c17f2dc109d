/*
 * Runs the boss enemies: each is built from its class's traits, and FinishConstruction must follow
 * the constructor to project it, register its shadow and scale its rewards. Each Update runs the
 * time-out, clears a hit flash, tests contact with the player ships and starts the death sequence
 * once hp reaches the class's threshold. It then burns while hp is negative, runs the class
 * behaviour and gates firing, projects to the screen and recomputes velocity. A behaviour can stop
 * the rest of the update through the file's updateEnded flag or by deleting itself. A deleted boss
 * is released at once, but its destructor runs only at the very end of Update. The remaining
 * methods are shared helpers for effects, turning, entry, chasing and lookups by kind or serial.
 */
#include "Boss.h"

#include <cmath>

#include "BossLinks.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/globals.h"
#include "effects/Efect2.h"
#include "effects/Efect3.h"
#include "effects/Efect4.h"
#include "effects/EntryPool.h"
#include "effects/Explosion.h"
#include "effects/Shadow.h"
#include "hud/LifeBar.h"
#include "hud/Score.h"
#include "hud/TimeCount.h"

namespace {

// Values of the global difficulty that the file compares against.
constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;
constexpr int32_t kPhasePlayerDown = 9, kPhaseBossDestroyed = 30;
constexpr int32_t kItemTowardShip = 100;
constexpr int32_t kSoundBomb02 = 9, kSoundBomb05 = 1;

// Set by a behaviour that ends the update in which it runs; only the update that is running reads
// it, so it is never kept from one update to the next.
bool updateEnded = false;

Score* FindScore() {
    return static_cast<Score*>(FindTaskByGroup(TaskGroup::Score, 0));
}

// An explosion's random scale, 1.0 to 2.4.
float BurstScale() {
    const int32_t r = GameRand();
    return static_cast<float>(r % 15) / 10.0f + 1.0f;
}

// A burst fragment's random speed on one axis, -2.0 to 5.9.
float BurstSpeed() {
    const int32_t r = GameRand();
    return static_cast<float>(r % 80) / 10.0f - 2.0f;
}

// Scales a reward for Normal and Hard, truncating: 1000 becomes 1200 on Normal, and 333 becomes
// 499 on Hard (499.5 truncated). Easy and any other value leave it unchanged.
int32_t ScaledByDifficulty(int32_t value) {
    // The factor is applied in double and the product truncated toward zero.
    if (difficulty == kNormal) {
        return static_cast<int32_t>(static_cast<double>(value) * 1.2);
    }
    if (difficulty == kHard) {
        return static_cast<int32_t>(static_cast<double>(value) * 1.5);
    }
    return value;
}

} // namespace

// Only joins the boss group; every other field keeps its declared default.
Boss::Boss() {
    groupId = TaskGroup::Boss;
}

// Copies the class's traits into the object. The screen position starts at -1000, off the screen,
// until Project runs in FinishConstruction. When the traits keep the frame, frame is left as it
// already was.
Boss::Boss(BossClass c, int32_t bossKind, float x, float y, int32_t bossSerial) {
    const BossTraits& t = TraitsOf(c);
    bossClass = static_cast<int32_t>(c);
    kind = bossKind;
    serial = bossSerial;
    worldX = drawX = x;
    worldY = drawY = y;
    screenX = screenY = -1000.0f;
    groupId = TaskGroup::Boss;
    state = kInPlay;
    if (!t.keepsFrame2) {
        frame = 0;
    }
    angle = 0.0f;
    counter = counter2 = 0;
    scoreAward = t.scoreAward;
    itemValue = t.itemValue;
    moveMode = t.moveMode;
    subMode = t.subMode;
    textureSlot = t.textureSlot;
    shadowMode = t.shadowMode;
}

// Must run once after construction. Each call scales the award and item value again: 1000 becomes
// 1200, then 1440 on Normal.
void Boss::FinishConstruction() {
    Project();
    RecomputeVelocity();
    // Only shadowMode 0 registers a shadow. The boss is looked up later by its serial, and the
    // shadow gets the cell edges sorted so left is at most right and top is at most bottom.
    if (shadowMode == 0.0f) {
        if (Shadow* shadows = static_cast<Shadow*>(FindTaskByGroup(TaskGroup::Shadow, 0))) {
            // A cell stored with its edges swapped shows the proper picture, and so does its shadow.
            const float left = srcRight < srcLeft ? srcRight : srcLeft;
            const float right = srcRight < srcLeft ? srcLeft : srcRight;
            const float top = srcBottom < srcTop ? srcBottom : srcTop;
            const float bottom = srcBottom < srcTop ? srcTop : srcBottom;
            shadows->AddEntry(Shadow::kSourceBoss, serial, worldX, worldY, scaleX, scaleY, angle, textureSlot,
                              left, right, top, bottom);
        }
    }
    scoreAward = ScaledByDifficulty(scoreAward);
    itemValue = ScaledByDifficulty(itemValue);
}

void Boss::Update() {
    // A bare object does nothing at all.
    if (IsBare()) {
        return;
    }
    const BossTraits& t = Traits();
    // Cleared at the start of each update, so only EndUpdate calls made during this update count.
    updateEnded = false;
    // With timeOutBeforePause the time-out runs even while the game is paused. Otherwise it runs
    // after the pause check.
    if (t.timeOutBeforePause) {
        TimeOut();
    }
    if (runState == kRunPaused) {
        return;
    }
    // A hit flash lasts until the next unpaused update.
    if (state == kHitFlash) {
        state = kInPlay;
        OnFlashCleared();
    }
    if (!t.timeOutBeforePause) {
        TimeOut();
    }
    HitTestPlayer();
    // With deathSkippedInState45, an object already in kRemoved does not start the death sequence
    // again.
    const bool destructible = !(t.deathSkippedInState45 && state == kRemoved);
    // DeathSequence ends in OnDestroyed, which sets selfDeleted. When the class's
    // deletionEndsUpdate trait is set, that stops the burning step and the behaviour below.
    if (destructible && hp <= DeathThresholdOf(Class(), kind, maxHp)) {
        DeathSequence();
    }
    // A class's end of a destroyed object may end the update there (updateEnded): then neither the
    // burning step nor the behaviour runs in this frame.
    if (!(selfDeleted != 0 && t.deletionEndsUpdate) && !updateEnded) {
        if (hp < 0.0f) {
            DyingStep();
        }
        Behave();
        // Checked again after Behave, because the behaviour itself may delete the object or end
        // the update before it fires and moves.
        if (!(selfDeleted != 0 && t.deletionEndsUpdate) && !updateEnded) {
            FireGate();
            Project();
            if (t.recomputesVelocity) {
                RecomputeVelocity();
            }
        }
    }
    if (selfDeleted != 0) {
        // Unlinked earlier in this update; nothing touches the object after this.
        this->~Boss();
    }
}

// Only the core kind times out, only while its hp is not negative, and, with timeOutSparesImmune,
// not while hp holds kImmune.
void Boss::TimeOut() {
    const BossTraits& t = Traits();
    if (kind != t.coreKind || hp < 0.0f || (t.timeOutSparesImmune && hp == kImmune)) {
        return;
    }
    bool due = false;
    // Either the boss frame counter has passed the class's limit, or the stage clock reads 0. With
    // no clock task, the stage clock never makes it due.
    if (t.timeOut == BossTraits::TimeOut::BossFrame) {
        due = bossFrame > t.timeOutFrame;
    } else if (t.timeOut == BossTraits::TimeOut::StageClock) {
        const TimeCount* clock = static_cast<const TimeCount*>(FindTaskByGroup(TaskGroup::TimeCount, 0));
        due = clock != nullptr && clock->GetTimeValue() == 0;
    }
    if (!due) {
        return;
    }
    // A negative hp starts the dying steps, and an itemDropFlag of -1 means DeathSequence drops no
    // item. Above the class's score limit the award becomes the penalty, for example 150000
    // against a limit of 100000. Otherwise it becomes 0.
    hp = -1.0f;
    itemDropFlag = -1;
    const Score* score = FindScore();
    scoreAward = score != nullptr && score->score > t.timeOutScoreLimit ? t.timeOutPenalty : 0;
}

// Ships are never hit while the boss is held back or entering, while playerHitState is 62 (set by
// HoldFightWhileDying), or when hitLayer is not 76.
void Boss::HitTestPlayer() {
    using C = BossTraits::Contact;
    const C rule = Traits().contact;
    if (state == kHeldBack || state == kEntering || state == kEntryGlow || playerHitState == 62 ||
        hitLayer != 76) {
        return;
    }
    if (rule == C::SkipDying && state == kDying) {
        return;
    }
    if (rule == C::UnscaledHard && difficulty != kHard) {
        return;
    }
    if (rule == C::GuardedNotEasy && difficulty == kEasy) {
        return;
    }
    if (rule == C::GuardedNoWalls && kind >= 1004 && kind <= 1007) {
        return;
    }
    const bool guarded = rule == C::Guarded || rule == C::GuardedNotEasy || rule == C::GuardedNoWalls;
    // The guarded rules skip a boss whose hit box has a zero side.
    if (guarded && (hitHalfW == 0.0f || hitHalfH == 0.0f)) {
        return;
    }
    // UnscaledHard uses the raw half sizes. Every other rule multiplies them by the boss's scale.
    const float hw = rule == C::UnscaledHard ? hitHalfW : scaleX * hitHalfW;
    const float hh = rule == C::UnscaledHard ? hitHalfH : scaleY * hitHalfH;
    const int32_t players = CountTasksOfGroup(TaskGroup::Player);
    // A missing ship, or one in state 45 to 47, ends the test for every ship after it too.
    for (int32_t n = 0; n < players; ++n) {
        TaskEx* player = FindTaskByGroup(TaskGroup::Player, n);
        if (player == nullptr) {
            return;
        }
        TaskInfo p;
        GetTaskInfo(&p, player);
        if (p.state == 45 || p.state == 46 || p.state == 47) {
            return; // one ship out of play ends the test for all
        }
        const float left = p.screenX - p.hitHalfW, right = p.screenX + p.hitHalfW;
        const float top = p.screenY - p.hitHalfH, bottom = p.screenY + p.hitHalfH;
        // The box count is capped at kMaxBoxes, so a larger hitBoxCount never reads past the
        // arrays.
        for (int32_t i = 0; i < hitBoxCount && i < kMaxBoxes; ++i) {
            hitTestCount += 1u;
            // The comparisons are strict, so boxes that only touch edges do not hit.
            if (boxScreenX[i] + hw > left && boxScreenX[i] - hw < right && boxScreenY[i] + hh > top &&
                boxScreenY[i] - hh < bottom) {
                // The first hit damages that ship and knocks back from the box's centre, and the
                // test ends there: no other ship is tested this frame.
                BossLinks::TakeDamage(player, 1, 16.0f);
                BossLinks::KnockBack(boxScreenX[i], boxScreenY[i], 4.0f, 9999);
                return;
            }
        }
    }
}

void Boss::DeathSequence() {
    const BossTraits& t = Traits();
    OnDestructionStart();
    // Only itemDropFlag 1 drops an item, and with itemNeedsHpNot999, not when hp is exactly -999.
    // A timed-out boss has the flag at -1 and drops nothing.
    if (itemDropFlag == 1 && !(t.itemNeedsHpNot999 && hp == -999.0f)) {
        BossLinks::AddItem(kItemTowardShip, worldX, worldY, 0.0f, itemValue);
    }
    PlaySe(kSoundBomb02);
    // DestructionPoint may move the point where the flash and burst are placed.
    float x = worldX, y = worldY;
    DestructionPoint(x, y);
    if (Efect4* flashes = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0))) {
        flashes->AddEntry(20, x, y, 0.5f, 0.0f, 0);
    }
    DestructionBurst(x, y);
    // A fight-ending kind marks the boss destroyed, unless the player is already down.
    if (IsFightEndingKind(kind, t.wideCoreKinds) && gamePhase != kPhasePlayerDown) {
        gamePhase = kPhaseBossDestroyed;
    }
    DeathEffects();
    if (Score* score = FindScore()) {
        score->score += static_cast<uint32_t>(scoreAward); // wraps; a penalty lowers it
        // The stage best follows the score upward only.
        if (score->stageBest < score->score) {
            score->stageBest = score->score;
        }
    }
    // Runs last, after the score, because it deletes the object.
    OnDestroyed();
}

void Boss::EndUpdate() {
    updateEnded = true;
}

bool Boss::UpdateEnded() {
    return updateEnded;
}

// Explosions are placed at the boss's priority plus the class's step.
float Boss::ExplosionPriority() const {
    return priority + Traits().explosionPriorityStep;
}

// May return null when the arena is full, so every caller checks the block before building in it.
void* Boss::AllocExplosion() const {
    return AllocTask(static_cast<uint32_t>(sizeof(Explosion)), ExplosionPriority());
}

void Boss::FireAimedPair() {
    constexpr int32_t kSoundGun = 23;
    const int32_t r = GameRand();
    // A spread of -15 to 15 whole degrees: r % 31 - 15, in radians.
    const double spread = static_cast<double>(r % 31 - 15) * 3.1415927 / 180.0;
    const float a =
        static_cast<float>(static_cast<double>(std::atan2(cameraY - worldY, cameraX - worldX)) + spread);
    // Without a shot pool no shot is made, but the sound still plays. The second shot's speed is
    // 8.0 to 8.9.
    if (BossLinks::HasShotPool()) {
        BossLinks::AddShot(995, worldX, worldY, a, 1.0f, 0, 0.5f, 0);
        const int32_t rs = GameRand();
        BossLinks::AddShot(3, worldX, worldY, a, 8.0f + static_cast<float>(rs % 10) / 10.0f, 0, 1.0f, 0);
    }
    PlaySe(kSoundGun);
}

// Steps the angle 0.01 toward the target unless it is already within 0.01. At angle 1.0 with
// target 5.0, 1.0 + 3.1415 is at most 5.0, so it turns down, through 0 and round. The return value
// is the alignment before the step, so it is true only on the call after the angle arrives.
bool Boss::TurnToward(float target) {
    constexpr float kHalfTurn = 3.1415f, kFullTurn = 6.283f, kStep = 0.01f;
    const bool aligned = angle > target - kStep && angle < target + kStep;
    if (!aligned) {
        bool down;
        if (angle <= kHalfTurn) {
            down = target <= angle || angle + kHalfTurn <= target;
        } else {
            down = !(angle <= target || target <= angle - kHalfTurn);
        }
        angle += down ? -kStep : kStep;
    }
    // Wrapping keeps the angle between 0 and 6.283.
    if (angle > kFullTurn) {
        angle -= kFullTurn;
    } else if (angle < 0.0f) {
        angle += kFullTurn;
    }
    return aligned;
}

void Boss::Burst(float x, float y) {
    // Each explosion draws its scale before its block; a fragment's velocity only once it has one.
    const float s = BurstScale();
    if (void* block = AllocExplosion()) {
        new (block) Explosion(0, x, y, s, s, velX, velY);
    }
    for (int32_t i = 0; i < Traits().burstKind4Count; ++i) {
        const float fs = BurstScale();
        if (void* block = AllocExplosion()) {
            // The vertical speed is drawn before the horizontal one, so swapping them changes the
            // random sequence.
            const float vy = BurstSpeed();
            const float vx = BurstSpeed();
            new (block) Explosion(4, x, y, fs, fs, vx, vy);
        }
    }
}

bool Boss::CancelsShotsWhileDying() const {
    const BossTraits& t = Traits();
    if (IsFightEndingKind(kind, t.wideCoreKinds) || kind == t.coreKind) {
        return true;
    }
    // On Easy, kinds from easyCancelKindLo to easyCancelKindHi cancel shots too. A low bound of 0
    // turns this off.
    return difficulty == kEasy && t.easyCancelKindLo != 0 && kind >= t.easyCancelKindLo &&
           kind <= t.easyCancelKindHi;
}

void Boss::DyingStep() {
    if (CancelsShotsWhileDying()) {
        BossLinks::CancelAllShots();
    }
    // Four of the 15 values (1, 3, 7, 10) make an explosion and take one hp, even when no block is
    // free. The value picks the quadrant: 1 places it at +x +y, 10 at +x -y, 7 at -x +y, and 3 at
    // -x -y.
    const int32_t r = GameRand() % 15;
    if (r == 7 || r == 10 || r == 1 || r == 3) {
        PlaySe(kSoundBomb05);
        if (void* block = AllocExplosion()) {
            // dyingSpread is the modulus of both offsets, so it must not be zero.
            const int32_t spread = Traits().dyingSpread;
            const int32_t ry = GameRand();
            const int32_t rx = GameRand();
            const float dy = static_cast<float>(ry % spread);
            const float dx = static_cast<float>(rx % spread);
            const float sx = r == 10 || r == 1 ? 1.0f : -1.0f;
            const float sy = r == 7 || r == 1 ? 1.0f : -1.0f;
            new (block) Explosion(2, worldX + sx * dx, worldY + sy * dy, 0.75f, 0.75f, velX, velY);
        }
        hp -= 1.0f;
    }
    state = kDying;
}

void Boss::FireGate() {
    const BossTraits& t = Traits();
    // Outside the field by more than the class's margin, the boss stops firing. With
    // noFireMarginForPattern29, pattern 29 keeps firing anywhere.
    const bool marginApplies = !(t.noFireMarginForPattern29 && attackPattern == 29);
    if (marginApplies && (drawX < fieldLeft - t.fireMarginX || drawX > fieldRight + t.fireMarginX ||
                          drawY < fieldTop - t.fireMarginY || drawY > fieldBottom + t.fireMarginY)) {
        fireFlag = -1;
    }
    if (enemyFireEnabled == -1) {
        fireFlag = -1;
    }
    // Only a flag of 1 fires. A pattern that reports true turns firing off, and nothing here turns
    // it back on.
    if (fireFlag == 1 && FirePattern(attackPattern)) {
        fireFlag = -1;
    }
}

// The screen position is also the draw position. Its offset from the view anchor is kept, and each
// hit box is projected the same way up to kMaxBoxes.
void Boss::Project() {
    EntryPool::WrapAndProject(worldX, worldY, 1.0f, screenX, screenY);
    drawX = screenX;
    drawY = screenY;
    anchorOffsetX = drawX - viewAnchorX;
    anchorOffsetY = drawY - viewAnchorY;
    for (int32_t i = 0; i < hitBoxCount && i < kMaxBoxes; ++i) {
        EntryPool::WrapAndProject(boxWorldX[i], boxWorldY[i], 1.0f, boxScreenX[i], boxScreenY[i]);
    }
}

void Boss::OnDestroyed() {
    if (Traits().marksDeletion) {
        state = kRemoved;
    }
    DeleteSelf();
}

// Velocity follows the angle turned by the view's angle.
void Boss::RecomputeVelocity() {
    velX = std::cos(angle + viewAngle) * speed;
    velY = std::sin(angle + viewAngle) * speed;
}

// Safe to call twice: only the first call releases the task. Update sees selfDeleted and runs the
// destructor at its end.
void Boss::DeleteSelf() {
    if (selfDeleted != 0) {
        return;
    }
    selfDeleted = 1;
    ReleaseTask(this);
}

// Sets the player state that HitTestPlayer checks to stop contact, and optionally turns off enemy
// fire, which FireGate checks.
void Boss::HoldFightWhileDying(bool holdFire) {
    playerHitState = 62;
    if (holdFire) {
        enemyFireEnabled = -1;
    }
}

void Boss::CreateLifeBar() {
    CreateTask<LifeBar>(0.9f, LifeBar::kBoss, 0);
}

// Returns the first boss in group order with that kind, or null if none has it.
Boss* Boss::FindBossByKind(int32_t wanted) {
    const int32_t count = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t n = 0; n < count; ++n) {
        TaskEx* task = FindTaskByGroup(TaskGroup::Boss, n);
        if (task != nullptr && task->kind == wanted) {
            return static_cast<Boss*>(task);
        }
    }
    return nullptr;
}

// As FindBossByKind, but matching the serial.
Boss* Boss::FindBossBySerial(int32_t wanted) {
    const int32_t count = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t n = 0; n < count; ++n) {
        TaskEx* task = FindTaskByGroup(TaskGroup::Boss, n);
        if (task != nullptr && task->serial == wanted) {
            return static_cast<Boss*>(task);
        }
    }
    return nullptr;
}

// Codes other than 1 to 4 answer 0.0.
float Boss::GetParam(int32_t code, int32_t index) const {
    switch (code) {
    case 1:
        // An index from outside is checked: a box that does not exist answers 0.0.
        return index >= 0 && index < kMaxBoxes ? boxWorldY[index] : 0.0f;
    case 2:
        return scaleX;
    case 3:
        return scaleY;
    case 4:
        return hitHalfH;
    default:
        return 0.0f;
    }
}

// Adds the base task's fields first, then these in a fixed order. Changing the order or the set of
// names changes every digest.
void Boss::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("attackPattern", attackPattern);
    s.Add("actionTimer", actionTimer);
    s.Add("fireFlag", fireFlag);
    s.Add("scoreAward", scoreAward);
    s.Add("tint", tint);
    s.Add("itemDropFlag", itemDropFlag);
    s.Add("itemValue", itemValue);
    s.Add("scaleX", scaleX);
    s.Add("scaleY", scaleY);
    s.Add("velX", velX);
    s.Add("velY", velY);
    s.Add("drawX", drawX);
    s.Add("drawY", drawY);
    s.Add("anchorOffsetX", anchorOffsetX);
    s.Add("anchorOffsetY", anchorOffsetY);
    s.Add("shadowMode", shadowMode);
    s.Add("moveMode", moveMode);
    s.Add("subMode", subMode);
    s.Add("linkMode", linkMode);
    s.Add("animTimer", animTimer);
    s.Add("animFrame", animFrame);
    s.Add("textureSlot", textureSlot);
    s.Add("hitBoxCount", hitBoxCount);
    s.Add("boxScreenX", boxScreenX);
    s.Add("boxScreenY", boxScreenY);
    s.Add("boxWorldX", boxWorldX);
    s.Add("boxWorldY", boxWorldY);
    s.Add("wrecked", wrecked);
    s.Add("bossClass", bossClass);
    s.Add("selfDeleted", selfDeleted);
}

// Returns false outside the entry states. Each call moves the boss up by its speed and shrinks it
// by step until the scale is no longer above floor, then snaps it to floor. From 2.0 with floor
// 1.0 and step 0.25, four calls reach 1.0 and the fifth ends the entry with the sound, OnEntryEnd
// and a life bar.
bool Boss::EntryStep(double floor, float step) {
    constexpr int32_t kSoundEntryDone = 35;
    if (state != kEntering && state != kEntryGlow) {
        return false;
    }
    worldY -= speed;
    if (static_cast<double>(scaleX) > floor) {
        scaleX -= step;
        scaleY -= step;
        state = kEntryGlow;
    } else {
        scaleX = scaleY = static_cast<float>(floor);
        state = kInPlay;
        PlaySe(kSoundEntryDone);
        OnEntryEnd();
        CreateLifeBar();
    }
    return true;
}

void Boss::BurningSmoke() {
    const int32_t r1 = GameRand() % 3;
    // Between hp -90 and -70 a 1-in-3 draw puffs. Failing that, a second draw gives 1 in 6 between
    // -70 and -50. The second value is drawn only when the first fails.
    bool puff = r1 == 1 && hp > -90.0f && hp < -70.0f;
    if (!puff) {
        const int32_t r2 = GameRand() % 6;
        puff = r2 == 2 && hp > -70.0f && hp < -50.0f;
    }
    if (!puff) {
        return;
    }
    // The divisions are real ones: the scale runs 2.0 to 2.99, the angle 0 to 6.27.
    const int32_t coin = GameRand() % 2;
    // On the spark side the scale is drawn even when there is no spark task. On the smoke side
    // nothing is drawn without a smoke task.
    if (coin == 1) {
        Efect2* sparks = static_cast<Efect2*>(FindTaskByGroup(TaskGroup::Efect2, 0));
        const int32_t rs = GameRand();
        const float s = static_cast<float>(static_cast<double>(rs % 100) / 100.0 + 2.0);
        if (sparks != nullptr) {
            const int32_t ra = GameRand();
            const float a = static_cast<float>(static_cast<double>(ra % 628) / 100.0);
            sparks->AddEntry(4, worldX, worldY, s, s, a, 1.0f, 0);
        }
    } else if (Efect3* smoke = static_cast<Efect3*>(FindTaskByGroup(TaskGroup::Efect3, 0))) {
        const int32_t ra = GameRand();
        const float a = static_cast<float>(static_cast<double>(ra % 628) / 100.0);
        const int32_t rs = GameRand();
        const float s = static_cast<float>(static_cast<double>(rs % 100) / 100.0 + 2.0);
        smoke->AddEntry(13, worldX, worldY, s, a);
    }
}

void Boss::ChaseStep(const ChaseRow& row, float& heading) {
    constexpr int32_t kCoast = 8, kTurn = 551, kChase = 550;
    switch (moveMode) {
    // Coasting slows by 0.02 a frame until the speed is no longer positive, then the boss starts
    // turning.
    case kCoast:
        if (speed > 0.0f) {
            speed -= 0.02f;
        } else {
            moveMode = kTurn;
        }
        worldY -= speed;
        break;
    case kTurn: {
        const double bearing =
            std::atan2(static_cast<double>(worldY - cameraY), static_cast<double>(worldX - cameraX));
        // Steers 0.01 a frame toward the bearing from the ship plus the row's offset, within a
        // 0.05 dead band. When the counter runs out it chases again, with a new count of 100 to
        // 299.
        const float t = static_cast<float>(bearing + row.turnOffset);
        if (t >= angle + 0.05f || t <= angle - 0.05f) {
            angle += angle <= t ? 0.01f : -0.01f;
        }
        counter -= 1;
        if (counter < 0) {
            moveMode = kChase;
            counter = GameRand() % 200 + 100;
        }
        // Slows toward 0.1 while turning.
        if (speed > 0.1f) {
            speed -= 0.02f;
        }
        // It drifts on along its last heading.
        velX = std::cos(heading) * speed;
        velY = std::sin(heading) * speed;
        worldX -= velX;
        worldY -= velY;
        break;
    }
    case kChase:
        ChaseApproach(row, heading, true);
        break;
    default:
        break;
    }
}

void Boss::ChaseApproach(const ChaseRow& row, float& heading, bool switchesMode) {
    constexpr int32_t kTurn = 551;
    const float dx = worldX - cameraX, dy = worldY - cameraY;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Beyond 400 the boss speeds up by the row's acceleration until it reaches the row's cap.
    // Nearer in, it settles between 1.0 and 1.5.
    if (d > 400.0f) {
        if (speed < row.farCap) {
            speed += row.farAccel;
        }
    } else if (speed < 1.0f) {
        speed += 0.02f;
    } else if (speed > 1.5f) {
        speed -= 0.02f;
    } else {
        // The counter runs only while the speed is in that band. When it runs out the speed drops
        // to 0.1 with a new count of 100 to 599, and with switchesMode the boss goes back to
        // turning.
        counter -= 1;
        if (counter < 0) {
            if (switchesMode) {
                moveMode = kTurn;
            }
            counter = GameRand() % 500 + 100;
            speed = 0.1f;
        }
    }
    // The heading points from the ship to the core; moving by minus the velocity closes in.
    heading = std::atan2(dy, dx);
    velX = std::cos(heading) * speed;
    velY = std::sin(heading) * speed;
    worldX -= velX;
    worldY -= velY;
}
