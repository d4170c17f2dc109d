// The shot pool against the real enemy pools (no fake partners): which pool a shot strikes, and
// the missiles' locks given back.
#include "MyShot2Fixture.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"

namespace myshottest {
namespace MyShot2PoolsTest_file {
namespace {

class MyShot2PoolsTest : public MyShot2Test {
  protected:
    void SetUp() override {
        MyShot2Test::SetUp();
        MyShot2Partners::SetOverride(nullptr);
        stageId = 3; // the guns reach EnemyL entries here
        poolH = CreateTask<EnemyH>(0.5f);
        poolL = CreateTask<EnemyL>(0.51f);
        ASSERT_NE(poolH, nullptr);
        ASSERT_NE(poolL, nullptr);
    }
    // An entry with 100 hit points whose 32 px box lies on the screen point (sx, sy).
    template <class Pool> void Place(Pool* p, int32_t i, float sx, float sy) {
        p->e.kind[i] = 60;
        p->e.hp[i] = p->e.maxHp[i] = 100.0f;
        p->e.hitLayer[i] = 76;
        p->e.state[i] = 2;
        p->e.boxX[i] = sx;
        p->e.boxY[i] = sy;
        p->e.worldX[i] = WorldX(sx);
        p->e.worldY[i] = WorldY(sy);
        p->e.hitHalfW[i] = p->e.hitHalfH[i] = 16.0f;
        p->e.lockCount[i] = 0;
        if (p->usedCount() < i + 1) {
            p->usedCount() = i + 1;
        }
    }
    EnemyH* poolH = nullptr;
    EnemyL* poolL = nullptr;
};

TEST_F(MyShot2PoolsTest, ShotOverTwoPoolsStrikesEnemyHOnce) {
    Place(poolH, 4, 400, 300);
    Place(poolL, 9, 400, 300);
    poolL->e.subBoxCount[9] = 1;
    poolL->e.subScreenX[9][0] = 400.0f;
    poolL->e.subScreenY[9][0] = 300.0f;
    const int32_t i = AddAt(4, 400, 300); // the tail shot: damage 8
    pool->Update();
    EXPECT_FLOAT_EQ(poolH->e.hp[4], 92.0f);
    EXPECT_FLOAT_EQ(poolL->e.hp[9], 100.0f);
    EXPECT_EQ(pool->e.shotState[i], ShotState::Hit);
    pool->Update();
    EXPECT_FLOAT_EQ(poolH->e.hp[4], 92.0f);
    EXPECT_EQ(pool->e.shotType[i], ShotType::Free);
}

TEST_F(MyShot2PoolsTest, WithoutEnemyHTheEnemyLSubBoxIsStruck) {
    Place(poolL, 9, 400, 300);
    poolL->e.subBoxCount[9] = 1;
    poolL->e.subScreenX[9][0] = 400.0f;
    poolL->e.subScreenY[9][0] = 300.0f;
    AddAt(4, 400, 300);
    pool->Update();
    EXPECT_FLOAT_EQ(poolL->e.hp[9], 92.0f);
}

TEST_F(MyShot2PoolsTest, ExplodeAllShotsGivesTheEntriesTheirLocksBack) {
    Place(poolH, 4, 100, 100);
    Place(poolL, 9, 100, 100);
    poolH->e.lockCount[4] = -1;
    AddAt(20, 400, 300, 2.0f, 9, 0.0f);
    AddAt(22, 400, 300, 2.0f, 4, 0.0f);
    pool->ExplodeAllShots();
    EXPECT_EQ(poolL->e.lockCount[9], 1);
    EXPECT_EQ(poolH->e.lockCount[4], 1); // -1 becomes 1
    EXPECT_EQ(pool->usedCount(), 0);
}

} // namespace
} // namespace MyShot2PoolsTest_file
} // namespace myshottest

