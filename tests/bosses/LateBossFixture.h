#pragma once
// The boss fixture with the sounds heard and the pool entries a boss adds written down: for the
// bosses that fight through the small-enemy pool and the parts pool.
#include <vector>

#include "BossFixture.h"
#include "audio/RecordedSounds.h"
#include "stages/ControlEnemy.h"

namespace boss_test {

constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;

// The links with the pool calls written down as well.
class PoolLinks : public RecordingLinks {
  public:
    struct Entry {
        int32_t kind;
        float x, y, angle;
        int32_t serial, owner, param;
    };
    void AddEnemyH(int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner) override {
        enemyH.push_back({kind, x, y, angle, serial, owner, 0});
    }
    void AddEnemyX(int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner,
                   int32_t param) override {
        enemyX.push_back({kind, x, y, angle, serial, owner, param});
    }
    std::vector<Entry> enemyH, enemyX;
};

class LateBossFixture : public BossFixture {
  protected:
    void SetUp() override {
        BossFixture::SetUp();
        pools = {};
        BossLinks::SetRecorder(&pools);
        ASSERT_TRUE(sounds.Install("lateboss", {1, 9, 35, 84, 99}));
    }
    void TearDown() override {
        sounds.Uninstall();
        BossFixture::TearDown();
    }
    int TimesPlayed(int id) const {
        int n = 0;
        for (int p : sounds.Played()) {
            n += p == id ? 1 : 0;
        }
        return n;
    }
    // The stage's boss request, as the enemy placer answers it; the placer goes again at once, so
    // the frames after it run the boss alone.
    static void Spawn(int32_t stage) {
        stageId = stage;
        ControlEnemy* placer = CreateTask<ControlEnemy>(0.9f);
        gamePhase = ControlEnemy::kPhaseBossRequested;
        placer->SpawnBoss();
        ReleaseTask(placer);
    }

    PoolLinks pools;
    audiotest::RecordedSounds sounds;
};

} // namespace boss_test
