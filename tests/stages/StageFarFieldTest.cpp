// The distant layer of the generated stages: the field made column by column, the objects strewn
// over it at the start, and the sky events of every frame, each with its draws pinned in order, with
// and without the pools and with an explosion that finds no room in the arena.
#include <functional>
#include <new>
#include <vector>

#include "StageFixture.h"
#include "core/Random.h"
#include "effects/Efect1.h"
#include "effects/Efect2.h"
#include "effects/Explosion.h"
#include "harness/Draws.h"
#include "stages/Stage12.h"
#include "stages/Stage8.h"

namespace StageFarFieldTest_file {

namespace {

using stagetest::StageTest;

// The first seed whose draws meet `fits`.
uint32_t SeedWhere(int n, const std::function<bool(const std::vector<int32_t>&)>& fits) {
    for (uint32_t seed = 1; seed < 2000000; ++seed) {
        if (fits(Draws(seed, n))) {
            GameSrand(seed);
            return seed;
        }
    }
    ADD_FAILURE() << "no seed fits";
    return 1;
}

class FarFieldTest : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        difficulty = 29; // no surprise attack on stage 8
    }
    // A stage with the camera at a known point and a world wide enough that nothing wraps.
    template <class S> S* At(float x, float y) {
        S* s = CreateTask<S>(0.2f, 1);
        cameraX = x;
        cameraY = y;
        worldWidth = worldHeight = 1.0e6f;
        return s;
    }
    static uint64_t ExplosionDraws() {
        const uint64_t before = GameRandCount();
        // Left in the arena (it may end itself at once); each case starts a fresh one.
        new (AllocTask(sizeof(Explosion), 0.5f)) Explosion(7, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f);
        return GameRandCount() - before;
    }
    std::vector<void*> filler;
    // Takes every block the arena has left, down to the size of one explosion.
    void FillArena() {
        const uint32_t smallest = sizeof(Explosion);
        for (uint32_t size = 1024u * 1024u; size >= smallest;
             size = size / 2 > smallest ? size / 2 : smallest) {
            while (void* block = AllocTask(size, 0.9f)) {
                filler.push_back(block);
            }
            if (size == smallest) {
                break;
            }
        }
    }
};

TEST_F(FarFieldTest, Stage12FieldIsDrawnColumnByColumn) {
    const std::vector<int32_t> d = Draws(4242, 300);
    Stage12* s = CreateTask<Stage12>(0.2f, 1);
    EXPECT_EQ(s->mapCols, 125);
    EXPECT_EQ(s->mapRows, 125);
    EXPECT_EQ(s->cells[0], d[0] % 64);
    EXPECT_EQ(s->cells[1 * 125 + 0], d[1] % 64);   // (row 1, col 0): the 2nd draw
    EXPECT_EQ(s->cells[0 * 125 + 1], d[125] % 64); // (row 0, col 1): the 126th
    EXPECT_EQ(s->cells[2 * 125 + 1], d[127] % 64);
}

// Without any pool a frame draws only what comes before the pool tests; the explosion's position
// comes only after its block was found.
TEST_F(FarFieldTest, DrawsWithoutPools) {
    const uint64_t blast = ExplosionDraws();
    ASSERT_GT(blast, 0u);
    const struct {
        const char* what;
        std::function<bool(const std::vector<int32_t>&)> fits;
        bool fullArena;
        uint64_t draws;
        bool explosion;
    } cases[] = {
        {"quiet sky", [](const auto& d) { return d[0] % 60 != 7 && d[1] % 30 != 15 && d[2] % 75 != 11; },
         false, 3, false},
        {"explosion",
         [&](const auto& d) { return d[0] % 60 == 7 && d[4 + blast] % 30 != 15 && d[5 + blast] % 75 != 11; },
         false, 6 + blast, true},
        {"explosion, arena full",
         [](const auto& d) { return d[0] % 60 == 7 && d[2] % 30 != 15 && d[3] % 75 != 11; }, true, 4, false},
        {"cloud, no pool", [](const auto& d) { return d[0] % 60 != 7 && d[1] % 30 == 15 && d[2] % 75 != 11; },
         false, 3, false},
        // side, offset and kind are drawn; the angle only with the pool
        {"flyer, no pool", [](const auto& d) { return d[0] % 60 != 7 && d[1] % 30 != 15 && d[2] % 75 == 11; },
         false, 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShutdownTaskArena();
        InitTaskArena();
        filler.clear();
        Stage12* s = At<Stage12>(1000.0f, 2000.0f);
        if (c.fullArena) {
            FillArena();
        }
        const std::vector<int32_t> d = Draws(SeedWhere(12 + static_cast<int>(blast), c.fits), 12);
        const uint64_t before = GameRandCount();
        s->FarField(false);
        EXPECT_EQ(GameRandCount() - before, c.draws);
        for (void* block : filler) { // raw blocks: no task to delete
            ReleaseTask(static_cast<Task*>(block));
        }
        filler.clear();
        const auto* e = static_cast<const Explosion*>(FindTaskByGroup(TaskGroup::Explosion, 0));
        ASSERT_EQ(e != nullptr, c.explosion);
        if (e != nullptr) {
            const float f = static_cast<float>((d[1] % 1000) / 4000.0 + 0.1);
            EXPECT_EQ(e->kind, 7);
            EXPECT_FLOAT_EQ(e->scaleX, f);
            EXPECT_FLOAT_EQ(e->velocityX, f);
            EXPECT_FLOAT_EQ(e->velocityY, 0.0f);
            EXPECT_FLOAT_EQ(e->worldY, (2000.0f - 384.0f / f) + static_cast<float>(d[2] % 768) / f);
            EXPECT_FLOAT_EQ(e->worldX, (1000.0f - 400.0f / f) + static_cast<float>(d[3] % 800) / f);
            EXPECT_FLOAT_EQ(e->priority, 0.34f);
        }
    }
}

TEST_F(FarFieldTest, CloudAndFlyerWithTheirPools) {
    {
        SCOPED_TRACE("cloud");
        auto* clouds = CreateTask<Efect1>(0.3f);
        Stage12* s = At<Stage12>(1000.0f, 2000.0f);
        const std::vector<int32_t> d =
            Draws(SeedWhere(4, [](const auto& d) { return d[0] % 60 != 7 && d[1] % 30 == 15; }), 4);
        s->FarField(false);
        ASSERT_EQ(clouds->e.kind[0], 9);
        EXPECT_FLOAT_EQ(clouds->e.worldY[0], 2000.0f - 300.0f + static_cast<float>(d[2] % 600));
        EXPECT_FLOAT_EQ(clouds->e.worldX[0], 1000.0f - 400.0f + static_cast<float>(d[3] % 800));
    }
    for (const int32_t side : {0, 1, 2, 3}) {
        SCOPED_TRACE(side);
        ShutdownTaskArena();
        InitTaskArena();
        auto* flyers = CreateTask<Efect2>(0.475f);
        Stage12* s = At<Stage12>(1000.0f, 2000.0f);
        const std::vector<int32_t> d = Draws(SeedWhere(8,
                                                       [side](const auto& d) {
                                                           return d[0] % 60 != 7 && d[1] % 30 != 15 &&
                                                                  d[2] % 75 == 11 && d[3] % 4 == side;
                                                       }),
                                             8);
        s->FarField(false);
        const float across = side == 0 ? -528.0f : side == 1 ? 528.0f : static_cast<float>(d[4] % 800 - 400);
        const float down = side == 2 ? -528.0f : side == 3 ? 528.0f : static_cast<float>(d[4] % 768 - 384);
        ASSERT_EQ(flyers->e.kind[0], 8 + d[5] % 2);
        EXPECT_FLOAT_EQ(flyers->e.worldX[0], 1000.0f + across);
        EXPECT_FLOAT_EQ(flyers->e.worldY[0], 2000.0f - 128.0f + down);
    }
}

// Stage 8 alone has the falling debris, between the explosion and the cloud.
TEST_F(FarFieldTest, Stage8DebrisComesBeforeTheCloud) {
    auto* pool = CreateTask<Efect1>(0.3f);
    Stage8* s = At<Stage8>(5000.0f, 6000.0f);
    const std::vector<int32_t> d =
        Draws(SeedWhere(6, [](const auto& d) { return d[0] % 60 != 7 && d[1] % 5 == 2; }), 6);
    s->FarField(true);
    const float f = static_cast<float>((d[2] % 5000) / 10000.0 + 0.3);
    ASSERT_EQ(pool->e.kind[0], 10);
    EXPECT_FLOAT_EQ(pool->e.scaleX[0], f);
    EXPECT_FLOAT_EQ(pool->e.worldY[0], (6000.0f - 384.0f / f) + static_cast<float>(d[3] % 768) / f);
    EXPECT_FLOAT_EQ(pool->e.worldX[0], (5000.0f - 400.0f / f) + static_cast<float>(d[4] % 800) / f);

    // Without the pool the debris takes its two draws and no more.
    DeleteTask(pool);
    Draws(SeedWhere(5, [](const auto& d) { return d[0] % 60 != 7 && d[1] % 5 == 2 && d[4] % 75 != 11; }), 5);
    const uint64_t before = GameRandCount();
    s->FarField(true);
    EXPECT_EQ(GameRandCount() - before, 5u); // explosion r, debris r and f, cloud r, flyer r
}

TEST_F(FarFieldTest, ScatterDrawsDepthAlwaysAndPositionOnlyWithThePool) {
    Stage12* s = At<Stage12>(1000.0f, 2000.0f);
    GameSrand(5);
    uint64_t before = GameRandCount();
    s->ScatterFarObjects(50);
    EXPECT_EQ(GameRandCount() - before, 50u);

    auto* pool = CreateTask<Efect1>(0.3f);
    const std::vector<int32_t> d = Draws(77, 3);
    s->ScatterFarObjects(1);
    const float f = static_cast<float>((d[0] % 1000) / 2500.0 + 0.1);
    ASSERT_EQ(pool->e.kind[0], 8);
    EXPECT_FLOAT_EQ(pool->e.param[0], f);
    EXPECT_FLOAT_EQ(pool->e.worldY[0], static_cast<float>(((2000.0 - 512.0) + d[1] % 768) / f));
    EXPECT_FLOAT_EQ(pool->e.worldX[0], static_cast<float>(((1000.0 - 400.0) + d[2] % 800) / f));
}

} // namespace

} // namespace StageFarFieldTest_file
