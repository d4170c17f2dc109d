#pragma once
// The one record every boss object shares, core and parts alike (group 7), and the frame every
// boss class runs around its own behaviour: time-out, hit flash, contact with the ship,
// destruction with its rewards, the dying sequence, the fire gate and the projection. Each boss
// class derives from it and adds its kinds, its behaviour and its attack patterns. A part finds its
// core again every frame by kind; no boss object keeps a pointer to another task.
#include <cstdint>
#include <new>
#include <utility>

#include "BossTraits.h"
#include "core/Task.h"
#include "core/TaskArena.h"
#include "core/globals.h"

class Score;

class Boss : public TaskEx {
  public:
    // Every boss object takes a block of this size, whatever its class needs of it: the record's
    // 2,804 bytes rounded up to the 8 bytes every task block keeps, so the task after it in the
    // arena stays aligned.
    static constexpr uint32_t kObjectSize = 2808;
    static constexpr int kMaxBoxes = 30;
    static constexpr float kImmune = 99999.0f;
    // State codes.
    static constexpr int32_t kInPlay = 2, kHitFlash = 3, kDying = 18, kHeldBack = 41, kEntering = 42,
                             kEntryGlow = 43, kRemoved = 45;
    // Answers of the damage calls.
    static constexpr int32_t kRefused = 62, kTaken = 3;

    // A bare record with no class behind it: it neither updates nor draws (tools and tests that
    // only need a group-7 task to look at).
    Boss();
    void Update() final;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;

    // Box index of the first box (mode 0, 2) or the box nearest the view anchor (mode 1) that the
    // screen rectangle overlaps, with the boxes scaled and the state filter of the mode; -1 none.
    int32_t HitTestBoxes(int32_t mode, float left, float right, float top, float bottom) const;
    // The same test with unscaled boxes and the entry filter only (large enemies avoiding bosses).
    int32_t HitTestBoxesUnscaled(float left, float right, float top, float bottom) const;
    // The shared codes of the accessor: 1 a box's world y, 2 and 3 the scales, 4 the half height.
    float GetParam(int32_t code, int32_t index) const;

    // A hunting core's row for the chase (ChaseStep).
    struct ChaseRow {
        float farAccel = 0.02f;  // speed gained a frame while more than 400 px away
        float farCap = 2.0f;     // ... while the speed is below this
        double turnOffset = 0.0; // added to the bearing from the ship to find the sprite's turn
    };

    BossClass Class() const { return static_cast<BossClass>(bossClass); }
    const BossTraits& Traits() const { return TraitsOf(Class()); }
    bool IsBare() const { return bossClass < 0; }

    int32_t attackPattern = 0;
    int32_t actionTimer = 0; // countdown to the object's next action (fire timer, pattern timer)
    int32_t fireFlag = -1;   // 1 fire attackPattern this frame, -1 hold
    int32_t scoreAward = 1000;
    int32_t tint = 255;
    int32_t itemDropFlag = 1; // 1 drop a valued item when destroyed; -1 after the time-out
    int32_t itemValue = 1000;
    float scaleX = 0.0f, scaleY = 0.0f; // draw scale, and the hit-box scale
    float velX = 0.0f, velY = 0.0f;
    float drawX = 0.0f, drawY = 0.0f;
    float anchorOffsetX = 0.0f, anchorOffsetY = 0.0f;
    float shadowMode = 0.0f; // 0.0 a ground object with a shadow in the shadow pool
    int32_t moveMode = 2;
    int32_t subMode = 2;
    int32_t linkMode = -1;
    int32_t animTimer = 0;
    int32_t animFrame = 0;
    int32_t textureSlot = 13;
    int32_t hitBoxCount = 0;
    float boxScreenX[kMaxBoxes] = {};
    float boxScreenY[kMaxBoxes] = {};
    float boxWorldX[kMaxBoxes] = {};
    float boxWorldY[kMaxBoxes] = {};
    int32_t wrecked = 0;     // 1 once a destroyed part stays as wreckage
    int32_t bossClass = -1;  // the row of the class table; -1 a bare record
    int32_t selfDeleted = 0; // 1 once the object has unlinked itself in this update

    // The first group-7 task of that kind (or serial), in list order; null when none is found.
    static Boss* FindBossByKind(int32_t kind);
    static Boss* FindBossBySerial(int32_t serial);

  protected:
    // Common set-up of every class constructor, before its switch on the kind.
    Boss(BossClass c, int32_t kind, float x, float y, int32_t serial);
    // The tail of every class constructor: projection, velocity, boxes, the ground shadow and the
    // difficulty's factor on the award and the item.
    void FinishConstruction();

    // The class's own step of the frame. It may end the update (EndUpdate): the fire gate and the
    // projection are then skipped for this frame.
    virtual void Behave() {}
    void EndUpdate();
    // True once the behaviour running now has ended its update.
    static bool UpdateEnded();
    // Fires one pattern; true when the fire flag is to be cleared after it.
    virtual bool FirePattern(int32_t pattern) {
        (void)pattern;
        return true;
    }
    // The end of a destroyed object: deletion, or wreckage that stays. It may end the update
    // (EndUpdate): the burning step and the behaviour then do not run in this frame either.
    virtual void OnDestroyed();
    // Effects a class adds to the destruction, after the fight's end and before the score.
    virtual void DeathEffects() {}
    // The first step of the destruction, before the item and the sound.
    virtual void OnDestructionStart() {}
    // The destruction's explosions at (x, y); the common burst unless a class has its own.
    virtual void DestructionBurst(float x, float y) { Burst(x, y); }
    // The priority every explosion of this object is made at.
    virtual float ExplosionPriority() const;
    // Where the destruction's flash and explosions go.
    virtual void DestructionPoint(float& x, float& y) {
        x = worldX;
        y = worldY;
    }
    // One frame below 0 hit points.
    virtual void DyingStep();
    // A dying object of this kind cancels the bullets in flight each frame (cores; some parts on EASY).
    bool CancelsShotsWhileDying() const;
    virtual uint32_t DrawColour() const;
    virtual void SpriteCentre(float width, float height, float& cx, float& cy) const {
        cx = width / 2.0f;
        cy = height / 2.0f;
    }
    virtual float GlowTurn();

    // The bosses' turning rule toward a heading (radians, 0 .. 6.283): aligned when the angle lies
    // strictly within 0.01 of it, else a turn of 0.01 the short way round; the angle is wrapped into
    // 0 .. 6.283 after. True when aligned.
    bool TurnToward(float target);

    // A muzzle flash and a fast bullet from the object at the ship, up to 15 whole degrees off, and
    // the gun's sound; the spread is drawn first, the bullet's speed only when a pool takes it.
    void FireAimedPair();

    // Unlinks the object at once; its block stays valid until the arena is compacted after the
    // update pass, so the rest of this update may still run on it.
    void DeleteSelf();
    // Wraps the object and its boxes into the camera's copy of the world and projects them.
    void Project();
    void RecomputeVelocity();
    // The death burst: one explosion of kind 0 and the class's kind-4 explosions at (x, y).
    void Burst(float x, float y);
    // A new explosion just over this object; null when the arena is full.
    void* AllocExplosion() const;
    // What every dying core does each frame: the ship cannot be hurt, and no boss fires.
    static void HoldFightWhileDying(bool holdFire);
    // The boss life bar at the top of the play field.
    static void CreateLifeBar();
    // A core's entry: while entering it glides in along -y by its speed and shrinks by `step` a frame
    // while its scale is over `floor`; in the frame it is no longer, it takes that scale, is in play,
    // plays the entry sound, runs OnEntryEnd and makes its life bar. False once the entry is over.
    bool EntryStep(double floor = 1.0, float step = 0.005f);
    // What a class makes or sets as its entry ends: after the entry sound, before the life bar.
    virtual void OnEntryEnd() {}
    // Called in the update that turns a hit flash (state 3) back into play (state 2).
    virtual void OnFlashCleared() {}

    // One burning frame's smoke over a dying core: a first chance deep in the burn, else a second
    // chance earlier on, and for either one puff of the spark pool or of the smoke pool. The hold
    // of the fight and the core's drift are the class's.
    void BurningSmoke();

    // The coast, turn and chase of a core that hunts the ship, by its moveMode: 8 coasts to a stop
    // and turns to 551; 551 turns the sprite toward the ship and drifts on its last heading until
    // its countdown runs out (then 550); 550 closes in on the ship, speeding up while far, and
    // settles back to 551 after a while near it. `heading` is the class's travel direction.
    void ChaseStep(const ChaseRow& row, float& heading);
    // The chase alone (mode 550); `switchesMode` false keeps the mode when the countdown runs out
    // near the ship (a class that always chases).
    void ChaseApproach(const ChaseRow& row, float& heading, bool switchesMode = true);

  private:
    void TimeOut();
    void HitTestPlayer();
    void DeathSequence();
    void FireGate();
    void DrawCell(platform::Sprite* sprite, float x, float y, float rotation, uint32_t colour) const;
    void DrawGlow(platform::Sprite* sprite);
};

// Creates a boss object of class T in a block of the one boss size; null when the arena is full.
template <class T, class... Args> T* CreateBoss(float priority, Args&&... args) {
    static_assert(sizeof(T) <= Boss::kObjectSize, "a boss object must fit the one boss block");
    void* block = AllocTask(Boss::kObjectSize, priority);
    if (block == nullptr) {
        return nullptr;
    }
    return new (block) T(std::forward<Args>(args)...);
}

// Creates a boss part from inside a boss (constructor or update): the block first, then the next
// objectSerial, taken and advanced before the constructor runs (a part made inside it takes the
// serials after this one); a failed allocation takes no serial. T(kind, x, y, serial, rest...).
template <class T, class... Args>
T* CreateBossPart(float priority, int32_t kind, float x, float y, Args&&... rest) {
    static_assert(sizeof(T) <= Boss::kObjectSize, "a boss object must fit the one boss block");
    void* block = AllocTask(Boss::kObjectSize, priority);
    if (block == nullptr) {
        return nullptr;
    }
    const int32_t serial = objectSerial;
    objectSerial += 1;
    return new (block) T(kind, x, y, serial, std::forward<Args>(rest)...);
}

// The damage of the player's shots and option pods: an immune object answers 62; otherwise at most
// 8.0 comes off (no floor), a core flashes every boss object, a part only itself; answers 3.
int32_t DamageBoss(Boss* boss, float damage);
// Damage that is not capped and never takes hp below 0; an immune object plays its ring and
// answers 62.
int32_t DamageBossUncapped(Boss* boss, float damage);
// The shot pools' box test (left, right, top, bottom in screen px).
int32_t HitTestBossBoxes(const Boss* boss, int32_t mode, float left, float right, float top, float bottom);
// Kinds whose hit flashes every object of the fight.
bool IsCoreKind(int32_t kind);
