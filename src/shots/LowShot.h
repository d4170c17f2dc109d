#pragma once
// The shots the computer-flown units fire at one another (group 41): 500 entries, each fired at one
// named target and tested against that target alone. Tracers from fighter to fighter (100, 101),
// fans at the large enemies (102) and the large enemies' homing missiles (24). They never touch the
// ship, its pods, the mother ship, terrain or bosses, and a shot is never removed for leaving the
// screen: it flies until its test or its timer ends it.
#include <cstdint>

#include "core/Task.h"

namespace LowShotType {
constexpr int32_t Missile = 24, Tracer = 100, HostileTracer = 101, Fan = 102, Free = 9999;
}

// New, flying, spent (freed at the start of the next update); homing and searching occur only
// inside a missile's update.
namespace LowShotState {
constexpr int32_t Homing = 1, Searching = 2, New = 4, Flying = 5, Spent = 7;
}

class LowShot : public TaskEx {
  public:
    static constexpr int kEntries = 500;
    static constexpr float kPriority = 0.41f;
    static constexpr float kMissileDamage = 32.0f;

    LowShot();
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;
    int32_t LiveEntryCount() const override;

    // One shot at world (x, y) moving at `speed` along `angle` (world radians), fired at `target`
    // (an EnemyL index for 100/101, an ordinal of the large enemies for 102, a large enemy's serial
    // for 24). `depth` and `variant` matter to the missile only. A full pool drops the request.
    void AddShot(int32_t type, float x, float y, float speed, int32_t target, float angle, float scale,
                 float depth, int32_t variant);
    void FreeEntry(int32_t i);

    // Turns entry i's velocity toward world (tx, ty) by at most 0.01 radians (the plain difference,
    // no wrap) and moves it by the new velocity.
    void SteerHoming(int32_t i, float tx, float ty);
    // 1 when the entry's screen point lies strictly inside the play field widened by `margin`, else -1.
    int32_t IsOnScreen(int32_t i, float margin) const;

    int32_t& usedCount() { return counter; }
    int32_t usedCount() const { return counter; }

    // One array per field, entry i at position i of every array.
    struct Entries {
        int32_t shotType[kEntries];
        float screenX[kEntries], screenY[kEntries];
        float worldX[kEntries], worldY[kEntries];
        float velX[kEntries], velY[kEntries];
        float scale[kEntries];
        float depth[kEntries];
        float drawAngle[kEntries];
        int32_t alpha[kEntries];
        int32_t lifeTimer[kEntries];
        int32_t spawnCount[kEntries];
        float srcLeft[kEntries], srcTop[kEntries], srcRight[kEntries], srcBottom[kEntries];
        int32_t textureSlot[kEntries];
        int32_t target[kEntries];
        int32_t armed[kEntries];
        float damage[kEntries];
        float hitHalfW[kEntries], hitHalfH[kEntries];
        int32_t shotState[kEntries];
        float speed[kEntries];
    };
    Entries e;

  private:
    void UpdateEntry(int32_t i);
    void TestTargetEntry(int32_t i);
    void TestTargetObject(int32_t i);
    void TestMissileTarget(int32_t i);
    void StepTracer(int32_t i);
    void StepMissile(int32_t i);
    // The missile ends: on or near the screen with a sound and an explosion.
    void EndMissile(int32_t i);
    void Project(int32_t i);
    void Move(int32_t i);
};
