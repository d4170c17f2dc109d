#pragma once
// A run for the shot tests: the game started headless with its sounds and an empty task list, a
// 4096 px square world with the camera in its middle, the ship in free flight at the view anchor
// with a shield that absorbs anything, and a recording stand-in for the tasks the bullets call.
#include <gtest/gtest.h>

#include <vector>

#include "core/KeyGet.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "hud/Score.h"
#include "hud/ScoreInfo.h"
#include "player/Player.h"
#include "shots/EnemyShot2.h"
#include "shots/ShotPartners.h"
#include "text/TextFixtures.h"

namespace shottest {

// Records what the bullets ask of their partners and answers as told.
class RecordingPartners : public ShotPartners {
  public:
    struct Missile {
        int32_t type;
        float x, y, speed;
        int32_t target;
        float angle, scale;
        int32_t variant;
    };
    std::vector<Missile> missiles;
    int32_t refunds = 0;
    std::vector<int32_t> releasedL, releasedH, releasedX;
    int32_t releasedM = 0;
    std::vector<int32_t> destroyedH;
    int32_t enemyHAnswer = 0;
    int32_t boxCount = 0;
    float boxX = 0.0f, boxY = 0.0f;
    struct Hit {
        int32_t shotCode;
        float damage;
    };
    std::vector<Hit> objectHits;
    int32_t objectBulletAnswer = 0;
    std::vector<int32_t> enemyHSkips;

    int32_t LockOnAddMissiles(TaskEx*, int32_t amount) override {
        refunds += amount;
        return 1;
    }
    void MyShot2AddShot(TaskEx*, int32_t type, float x, float y, float speed, int32_t target, float angle,
                        float scale, int32_t variant) override {
        missiles.push_back({type, x, y, speed, target, angle, scale, variant});
    }
    void EnemyLReleaseLock(EnemyL*, EntryIndex index) override { releasedL.push_back(index.value); }
    void EnemyHReleaseLock(EnemyH*, EntryIndex index) override { releasedH.push_back(index.value); }
    void EnemyXReleaseLock(EnemyX*, EntryIndex index) override { releasedX.push_back(index.value); }
    void EnemyMReleaseLock(EnemyM*) override { ++releasedM; }
    void EnemyHDestroyEntry(EnemyH*, int32_t, float damage, EntryIndex index) override {
        EXPECT_EQ(damage, 98765.0f);
        destroyedH.push_back(index.value);
    }
    int32_t EnemyHHitTestBullet(EnemyH*, float, float, float, float, float damage, int32_t skip1,
                                int32_t skip2) override {
        EXPECT_EQ(damage, 8.0f);
        enemyHSkips.push_back(skip1);
        enemyHSkips.push_back(skip2);
        return enemyHAnswer;
    }
    int32_t EnemyMDamage(EnemyM*, int32_t shotCode, float damage) override {
        objectHits.push_back({shotCode, damage});
        return 3;
    }
    int32_t EnemyMHitTestBullet(EnemyM*, float, float, float, float) override { return objectBulletAnswer; }
    int32_t EnemyMIsOnScreen(const EnemyM*, float) override { return 1; }
    int32_t EnemyMBoxCount(const EnemyM*) override { return boxCount; }
    void EnemyMBoxScreen(const EnemyM*, int32_t, float& x, float& y) override {
        x = boxX;
        y = boxY;
    }
    void EnemyMBoxWorld(const EnemyM*, int32_t, float& x, float& y) override {
        x = boxX;
        y = boxY;
    }
};

class ShotTest : public texttest::SoundTest {
  protected:
    void SetUp() override {
        texttest::SoundTest::SetUp();
        runState = kRunRunning;
        stageId = 1;
        gamePhase = 2;
        difficulty = 2;
        playerDockState = 2;
        playerHitState = 2;
        worldWidth = worldHeight = 4096.0f;
        cameraX = cameraY = 2048.0f;
        viewAngle = 0.0f;
        forwardSpeed = sideSpeed = 0.0f;
        fieldLeft = 0.0f;
        fieldRight = 800.0f;
        fieldTop = 0.0f;
        fieldBottom = 768.0f;
        ShotPartners::SetOverride(&partners);
    }
    void TearDown() override { ShotPartners::SetOverride(nullptr); }

    // The ship in free flight at the view anchor (box 6 x 6 each side), hurt but never destroyed.
    static Player* Ship() {
        const int32_t loadout[Player::kLoadoutWords] = {};
        Player* p = CreateTask<Player>(0.67f, 2, loadout);
        p->state = PlayerState::Flying;
        p->shield = p->shieldMax = 1.0e9f;
        p->shieldWorking = 1;
        p->hitThisFrame = -1;
        p->worldX = cameraX;
        p->worldY = cameraY;
        p->screenX = viewAnchorX;
        p->screenY = viewAnchorY;
        return p;
    }
    static Score* Tally() { return CreateTask<Score>(0.9f, 0, 0); }
    static float DamageTaken(const Score* s) {
        ScoreInfo info{};
        s->GetScoreInfo(&info);
        return info.damageTaken;
    }
    static KeyGet* Steering() {
        const int32_t loadout[KeyGet::kLoadoutWords] = {};
        return CreateTask<KeyGet>(KeyGet::kPriority, loadout, KeyGet::kModeGarage, 3, 100, 0);
    }
    // A task that stands for a pool or partner only by its group.
    static TaskEx* Stand(int32_t group, float priority = 0.5f) {
        TaskEx* t = CreateTask<TaskEx>(priority);
        t->groupId = group;
        return t;
    }
    // A world point that projects onto the given screen point (view angle 0).
    static float WorldX(float screenX) { return cameraX + (screenX - viewAnchorX); }
    static float WorldY(float screenY) { return cameraY + (screenY - viewAnchorY); }

    RecordingPartners partners;
};

} // namespace shottest
