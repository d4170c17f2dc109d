// Stage 6: the haze, the start clouds, the clear-out that spares the tall objects, the ground
// objects on 55 and 4, and the holes.
#include <cstring>

#include "StageFixture.h"
#include "core/Random.h"
#include "effects/Efect4.h"
#include "stages/Stage6.h"
#include "text/TextFixtures.h"

namespace Stage6Test_file {

namespace {

using stagetest::StageTest;
using stagetest::Stand;

// Opens Stage6's protected hooks, so a test can call AfterClouds alone and lay out its own cells
// before ConstructTail runs.
struct OpenStage6 : Stage6 {
    explicit OpenStage6(int32_t mode) : Stage6(mode) {}
    using Stage6::AfterClouds;
    using Stage6::ConstructTail;
};

using Stage6Run = StageTest;

// Counts the pool entries that hold the haze type; the tests compare the count before and after
// one call to see whether a haze was added.
int HazeCount(const Efect4* pool) {
    int n = 0;
    for (int i = 0; i < Efect4::kEntries; ++i) {
        n += pool->e.kind[i] == Stage6::kHazeType ? 1 : 0;
    }
    return n;
}

// n = rand() first; when n mod (needed - destroyed + 3) is 2 the haze comes at y, then x, drawn in
// that order (the haze entry then makes its own draws). A divisor of 0 draws n only.
TEST_F(Stage6Run, HazeByTheTargetsLeft) {
    // The divisor is needed - destroyed + 3. For example, 10 and 9 give 4, and 10 and 13 give 0.
    const struct {
        int32_t needed, destroyed, divisor;
    } cases[] = {{10, 0, 13}, {10, 9, 4}, {10, 10, 3}, {10, 13, 0}, {7, 1, 9}};
    auto* pool = CreateTask<Efect4>(0.798f);
    OpenStage6* s = CreateTask<OpenStage6>(0.2f, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.divisor);
        targetsNeeded = c.needed;
        targetsDestroyed = c.destroyed;
        int hits = 0;
        // Each seed is first replayed to predict n, y and x, then set again so the stage draws the
        // same numbers.
        for (uint32_t seed = 1; seed <= 200; ++seed) {
            GameSrand(seed);
            const int32_t n = GameRand();
            const int32_t ry = GameRand();
            const int32_t rx = GameRand();
            // A divisor of 0 never brings the haze, so the modulo is never taken.
            const bool comes = c.divisor != 0 && n % c.divisor == 2;
            GameSrand(seed);
            const int before = HazeCount(pool);
            const uint64_t draws = GameRandCount();
            s->AfterClouds();
            if (!comes) {
                ASSERT_EQ(GameRandCount() - draws, 1u) << seed; // n only
            }
            ASSERT_EQ(HazeCount(pool) - before, comes ? 1 : 0) << seed;
            if (comes) {
                ++hits;
                int last = -1;
                for (int i = 0; i < Efect4::kEntries; ++i) {
                    last = pool->e.kind[i] == Stage6::kHazeType ? i : last;
                }
                EXPECT_EQ(pool->e.worldY[last], cameraY - 600.0f + ry % 1200);
                EXPECT_EQ(pool->e.worldX[last], cameraX - 600.0f + rx % 1200);
                // The found entry is retyped, so the next seed's search for the last haze entry
                // finds only the new one.
                pool->e.kind[last] = 9999;
            }
        }
        // Only a nonzero divisor is expected to bring the haze within 200 seeds.
        if (c.divisor != 0) {
            EXPECT_GT(hits, 0);
        }
    }
}

TEST_F(Stage6Run, HazeInEveryStateEvenWithoutAPool) {
    Stage6* s = CreateTask<Stage6>(0.2f, 1);
    s->state = StageBase::kStateBoss;
    gamePhase = 13;
    GameSrand(3);
    const uint64_t before = GameRandCount();
    // Even in the boss state, the frame makes exactly one draw.
    s->Update(); // the haze's n; no random cloud before frame 51
    EXPECT_EQ(GameRandCount() - before, 1u);
}

TEST_F(Stage6Run, ClearOutSparesTheTallObjects) {
    // Five kinds stand around the 600..650 band; exactly two of them are damaged, with 99999 and
    // mode -1.
    for (int32_t k : {599, 600, 625, 650, 651}) {
        TaskEx* m = Stand(TaskGroup::EnemyM, 0.66f);
        m->kind = k;
    }
    Stage6* s = CreateTask<Stage6>(0.2f, 1);
    gamePhase = 11;
    s->Update();
    const auto hits = fake.Named("DamageEnemyM");
    ASSERT_EQ(hits.size(), 2u);
    for (const auto& h : hits) {
        EXPECT_EQ(h.value, 99999.0f);
        EXPECT_EQ(h.mode, -1);
    }
}

TEST_F(Stage6Run, GroundObjectsOn55And4) {
    Stand(TaskGroup::EnemyL, 0.4f);
    OpenStage6* s = CreateTask<OpenStage6>(0.2f, 1);
    ASSERT_NE(s, nullptr);
    std::memset(s->cells, 0, sizeof s->cells);
    s->mapCols = s->mapRows = 8;
    // The index is row * kCapacity + col, so the 4 sits at column 1, row 2 and the 55 at column 3,
    // row 0; the 56 is not placed.
    s->cells[2 * Stage6::kCapacity + 1] = 4;
    s->cells[0 * Stage6::kCapacity + 3] = 55;
    s->cells[1 * Stage6::kCapacity + 1] = 56;
    objectSerial = 9;
    s->ConstructTail();
    const auto placed = fake.Named("AddEnemyL");
    ASSERT_EQ(placed.size(), 2u);
    // Placement is column by column at cell centres: column 1 gives x = 1 * 32 + 16 = 48 before
    // column 3 gives 112.
    EXPECT_EQ(placed[0].kind, 104);
    EXPECT_EQ(placed[0].x, 48.0f);
    EXPECT_EQ(placed[0].y, 80.0f);
    EXPECT_EQ(placed[0].serial, 9);
    EXPECT_EQ(placed[1].x, 112.0f);
    EXPECT_EQ(placed[1].y, 16.0f);
    EXPECT_EQ(placed[1].serial, 10);
}

TEST_F(Stage6Run, StartCloudsOnTheFirstFrame) {
    auto* pool = CreateTask<Efect4>(0.798f);
    GameSrand(21);
    Stage6* s = CreateTask<Stage6>(0.2f, 1);
    // The first frame draws the haze's n first, then y, x and type for the first cloud.
    const int32_t n = GameRand(); // the haze first (after the random clouds, none yet)
    (void)n;
    const int32_t ry = GameRand(), rx = GameRand(), type = GameRand();
    GameSrand(21);
    targetsNeeded = 10;
    // With destroyed 13 and needed 10, the divisor is 0, so the haze draws only n.
    targetsDestroyed = 13; // no haze entry in the way
    s->Update();
    int clouds = 0;
    for (int i = 0; i < Efect4::kEntries; ++i) {
        // Cloud kinds come from type % 11, so they run 0..10; 9999 marks a retyped entry.
        clouds += pool->e.kind[i] != 9999 && pool->e.kind[i] <= 10 ? 1 : 0;
    }
    EXPECT_EQ(clouds, 4);
    EXPECT_EQ(pool->e.kind[0], type % 11);
    // The first cloud's y is 2400 - 640 + ry % 600, so it falls between 1760 and 2359.
    EXPECT_EQ(pool->e.worldY[0], 2400.0f - 512.0f - 128.0f + ry % 600);
    EXPECT_EQ(pool->e.worldX[0], 4256.0f - 400.0f + rx % 600);
}

} // namespace

} // namespace Stage6Test_file
