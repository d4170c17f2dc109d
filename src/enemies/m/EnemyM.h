#pragma once
// A large enemy or mission target: one task each (group 1), with up to 50 hit boxes of its own, a
// sprite cell and a kind that selects its behaviour. Links to pool entries, parts and other objects
// are indices, serials and kinds, looked up again whenever they are used.
//
// Several words carry two names: the object's own (scaleX, hitBoxCount, boxScreenX, subMode) and the
// one the shot pools, the ship and the lock-on use for the same word (scale, boxCount, boxX,
// modeWord).
#include <cstdint>

#include "core/Task.h"

class StateSink;

class EnemyM : public TaskEx {
  public:
    static constexpr int kMaxBoxes = 50;
    // Special values of maxHp and the answers of Damage.
    static constexpr float kImmune = 99999.0f, kOverBoss = 99998.0f;
    static constexpr int32_t kTaken = 3, kRefused = 62, kOverlapsBoss = 88;
    // Kind of a destroyed target left to watch the stage's target count.
    static constexpr int32_t kWatcher = 9999;

    // A bare record (tests and tools that only need a group-1 task to look at): it neither updates
    // nor draws.
    EnemyM();
    // One object of a kind at world (x, y); `size` and `mode` are read by the kind's own set-up.
    EnemyM(int32_t kind, float x, float y, float angle, int32_t serial, int32_t linkIndex, float size,
           int32_t mode);

    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;

    // 3 the damage was taken, 62 the object cannot be damaged, 88 it overlaps a boss.
    int32_t Damage(int32_t shotCode, float damage);
    // Contact of the object's boxes with the player's ship: 6 contact, 0 none.
    int32_t HitTestPlayer();
    // An enemy bullet's rectangle against the boxes (only some kinds answer): 6 or 0.
    int32_t HitTestBullet(float left, float top, float right, float bottom);
    // Box index that the screen rectangle overlaps, or -1. Modes 0 and 7 are the lock-on modes
    // (they spend one lock); mode 2 is a plain test.
    int32_t HitTestBoxes(int32_t mode, float left, float right, float top, float bottom);
    // Marks the object as overlapping a boss when one of its boxes meets a boss box.
    void CheckBossOverlap();
    // Code 1 a box's world y, 2 scaleX, 3 scaleY.
    float GetParam(int32_t code, int32_t index) const;
    int32_t SetMode(int32_t code);
    // 1 when the draw position lies within the play field widened by the margin (the left edge is
    // the caller's test), else -1.
    int32_t IsOnScreen(float margin) const;
    // One lock-on given back (not to a wreck).
    void ReleaseLock();
    // The serial of an object of that kind (one of them at random when there are several), or -1.
    static int32_t FindSerialByKind(int32_t kind);

    // A structure standing on a pool entry (linkId): follows the entry with parallax, places its
    // boxes around the entry's ground point, crumbles and falls apart at mission end. 1 when the
    // boxes are to be projected this frame, -1 when not.
    int32_t TrackLinkedStructure(float margin);
    // A wall segment on its base entry: 1 boxes placed, -1 culled, 0 deleted (entry gone) or no pool.
    int32_t TrackWallSegment(float dx, float dy);
    // Whether the kind is a structure or wall segment that stands on a pool entry.
    static bool IsGroundKind(int32_t kind);

    bool IsBare() const { return bare != 0; }
    // The world wrap: a coordinate more than half a period from the camera moves one period toward
    // it (the bounds stay).
    static float WrapAxis(float p, float camera, float period);

    int32_t attackPattern = 0;
    int32_t fireTimer = 0;
    int32_t fireFlag = -1;
    int32_t scoreAward = 100;
    int32_t itemDrop = 1;
    int32_t itemValue = 10000;
    union {
        float scaleX = 0.0f;
        float scale;
    };
    float scaleY = 0.0f;
    float velX = 0.0f, velY = 0.0f;
    float offsetX = 0.0f, offsetY = 0.0f;
    float drawX = 0.0f, drawY = 0.0f;
    float apparentX = 0.0f, apparentY = 0.0f;
    float shadowMode = 0.0f;
    int32_t lockCount = 1;
    float topSpeed = 0.0f;
    int32_t moveMode = 2;
    union {
        int32_t subMode = 2;
        int32_t modeWord;
    };
    int32_t burnState = 2;
    int32_t kindParam = 2;
    int32_t animTimer = 0;
    int32_t textureSlot = 6;
    float turnRate = 0.0f;
    union {
        int32_t hitBoxCount = 0;
        int32_t boxCount;
    };
    union {
        float boxScreenX[kMaxBoxes];
        float boxX[kMaxBoxes];
    };
    union {
        float boxScreenY[kMaxBoxes];
        float boxY[kMaxBoxes];
    };
    float boxWorldX[kMaxBoxes];
    float boxWorldY[kMaxBoxes];
    int32_t colorR = 255, colorG = 255, colorB = 255;
    int32_t targetMark = -1;
    float radius = 0.0f;
    int32_t partnerSerial = -1;
    int32_t bare = 0; // 1 for a record made without a kind

  private:
    // What became of the object in a step of its update.
    // What became of the object in a step of its update. GoesUnprojected: the firing stage and the
    // shared end run, but the hit boxes keep last frame's screen places.
    enum class Outcome { Goes, Ends, GoesUnprojected };

    void CommonSetUp(int32_t kind, float x, float y, float angle, int32_t serial, int32_t linkIndex);
    void KindSetUp(float size, int32_t mode);
    void SetUpPursuer();
    void SetUpUnlisted();
    // Fleets, light beams, rotating targets, clamps and boss companions (a file each).
    void SetUpFleet(float size);
    void SetUpBeam();
    void SetUpRotatingTarget();
    void SetUpClamp();
    void SetUpCompanion();
    Outcome BehaveEnemyShip(float explosionPriority);
    Outcome BehaveFriendlyShip(float explosionPriority);
    Outcome BehaveDeck();
    void BurningHullOnce(float explosionPriority);
    void LaunchFromDeck();
    void ShellExchange(int32_t& roll, int32_t& shellFrame, int32_t rollRange, int32_t otherFleet,
                       int32_t last);
    void PlaceHullBoxes();
    Outcome BehaveBeam();
    Outcome BehaveRotatingTarget();
    Outcome BehaveRotatingTop();
    void CountTarget();
    Outcome BehaveClampCore();
    Outcome BehaveClampArm();
    Outcome BehaveClampShield();
    Outcome BehaveCompanion();
    Outcome BehaveCompanionOverlay();
    Outcome BehaveBossLight();
    void SetUpFortress(); // the final stage's eye fortress, kinds 51-58
    void FinishConstruction();
    // Structures and wall segments on pool entries (their own file each).
    void SetUpGroundKind(float size, int32_t mode);
    void SetUpStructure(float size);
    void SetUpTallStructure(float size);
    void SetUpLongStructure(float size);
    void SetUpBlock();
    void SetUpWall(float size, int32_t mode);
    void SetUpTower(float size);
    void ReadLinkedColour();
    Outcome BehaveGround();
    Outcome BehaveBlock();
    Outcome BehaveTower();
    Outcome BehaveWall();

    Outcome Destroy(float explosionPriority);
    void DestructionRewards();
    void DestructionExplosions(float explosionPriority);
    Outcome DestructionOutcome(float explosionPriority);
    void SinkFortressCore(float explosionPriority);
    void Burn(float explosionPriority);
    void BurnEffect(float explosionPriority, int32_t box, int32_t boxes, float s, float hw, float hh);
    Outcome Behave(float explosionPriority);
    Outcome BehavePursuer(float explosionPriority);
    Outcome BehaveFortress(float explosionPriority);
    void FireStage();
    void ProjectEnd(bool projectBoxes);

    bool OnScreenWithin(float m) const;
    bool BoxOverlaps(int32_t i, float left, float right, float top, float bottom) const;
    void DrawObject(platform::Sprite* sprite) const;
};
