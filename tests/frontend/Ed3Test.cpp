// The third ending scene's later spawns, frame by frame: the bands of falling blocks, the drifting
// debris and the two ships that come to face each other. Each case runs one update of the scene on
// a generator whose values are known in advance (a seed found for the case), so every entry's
// place, size, variant and the order of every draw - the scene's and the effect pool's own - are
// pinned.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "EndingFixture.h"
#include "core/Random.h"
#include "frontend/Ed3.h"
#include "harness/Draws.h"

namespace Ed3Test_file {

namespace {

using endingtest::EndingTest;

// An int argument the entry's kind does not keep.
constexpr int32_t kNotKept = -12345;

// One entry the scene puts into the Efect2 pool. frame is the pool's first draw for it.
struct Spawn {
    int32_t kind;
    float x, y, scaleX, scaleY, param;
    int32_t intParam;
    int32_t frame;
};

// The first seed whose first n values fit.
uint32_t SeedWhere(int n, const std::function<bool(const std::vector<int32_t>&)>& fits) {
    for (uint32_t seed = 1; seed < 2000000; ++seed) {
        if (fits(Draws(seed, n))) {
            return seed;
        }
    }
    ADD_FAILURE() << "no seed fits";
    return 1;
}

float Real(int32_t v) {
    return static_cast<float>(v);
}

// The draws the pool makes in its own set-up of an entry of this kind.
int PoolDraws(int32_t kind) {
    return kind == 2050 || kind == 2055 ? 1 : 3; // debris: frame, spin rate, heading
}

// A band of blocks read off the values from `i` on (past its R(3)): the size, the left edge, then
// per block its R(15) and, for a block that is made, the pool's frame draw. i ends past the band.
std::vector<Spawn> Band(const std::vector<int32_t>& d, size_t& i, int& made13, int& gaps) {
    std::vector<Spawn> out;
    const float s = 0.5f + Real(d[i++] % 1000) / 1000.0f;
    const float x0 = Real(d[i++] % 512 - 128);
    for (int32_t j = 0; j < 25; ++j) {
        for (const float y : {0.0f, 32.0f * s, 64.0f * s}) {
            const int32_t q = d[i++] % 15;
            if (q == 14) {
                ++gaps;
                continue;
            }
            made13 += q == 13 ? 1 : 0;
            const int32_t frame = d[i++] % 8;
            out.push_back({2050, x0 + 32.0f * s * Real(j), y, s, s, s, q <= 12 ? 1 : 0, frame});
        }
    }
    return out;
}

class Ed3Spawns : public EndingTest {
  protected:
    // The scene past its start block, the pools empty, the clock at `frame`.
    Ed3* Running(int32_t frame) {
        ShutdownTaskArena();
        InitTaskArena();
        MakeRoad();
        EXPECT_TRUE(CreateEndingScenes());
        auto* ed = static_cast<Ed3*>(Scene(EndingScene::kEd3));
        ed->Start();
        ed->state = EndingScene::kRunning;
        sceneFrame = frame;
        return ed;
    }
    // One update of the scene alone (the pools do not move what it adds); the draws it made.
    static uint64_t Update(Ed3* ed) {
        const uint64_t before = GameRandCount();
        ed->Update();
        return GameRandCount() - before;
    }
    static void ExpectPool(const std::vector<Spawn>& want) {
        const Efect2* pool = Pool2();
        ASSERT_EQ(pool->usedCount(), static_cast<int32_t>(want.size()));
        for (size_t n = 0; n < want.size(); ++n) {
            SCOPED_TRACE(testing::Message() << "entry " << n);
            const Spawn& w = want[n];
            EXPECT_EQ(pool->e.kind[n], w.kind);
            EXPECT_FLOAT_EQ(pool->e.drawX[n], w.x);
            EXPECT_FLOAT_EQ(pool->e.drawY[n], w.y);
            EXPECT_FLOAT_EQ(pool->e.scaleX[n], w.scaleX);
            EXPECT_FLOAT_EQ(pool->e.scaleY[n], w.scaleY);
            EXPECT_FLOAT_EQ(pool->e.depthFactor[n], w.param);
            if (w.intParam != kNotKept) {
                EXPECT_EQ(pool->e.intParam[n], w.intParam);
            }
            EXPECT_EQ(pool->e.frame[n], w.frame);
        }
    }
};

// The band comes on the frames of 9601..11999 that are multiples of 64, when its R(3) is 2: 25
// columns of three blocks, a drawn 13 makes the block of the other row of cells, a 14 leaves a gap.
TEST_F(Ed3Spawns, TheBandOfBlocksComesOnItsFramesWithEveryBlockDrawnInOrder) {
    // No bit (r 7) and no debris (q 20 or 30) on the frame, so the band's draws follow the q.
    const auto quiet = [](const std::vector<int32_t>& d) {
        return d[0] % 10 != 7 && d[1] % 60 != 20 && d[1] % 60 != 30;
    };
    const auto bandWithBoth = [&](const std::vector<int32_t>& d) {
        if (!quiet(d) || d[2] % 3 != 2) {
            return false;
        }
        size_t i = 3;
        int made13 = 0, gaps = 0;
        Band(d, i, made13, gaps);
        return made13 > 0 && gaps > 0;
    };
    const auto noBand = [&](const std::vector<int32_t>& d) { return quiet(d) && d[2] % 3 != 2; };
    const auto wouldBand = [&](const std::vector<int32_t>& d) { return quiet(d) && d[2] % 3 == 2; };
    const struct {
        int32_t frame;
        std::function<bool(const std::vector<int32_t>&)> fits;
        bool band;
        uint64_t drawsWithoutBand; // r, q and the band's R(3) where it is drawn
        const char* what;
    } cases[] = {
        {9664, bandWithBoth, true, 0, "the first band frame"},
        {11968, bandWithBoth, true, 0, "the last band frame"},
        {10240, noBand, false, 3, "R(3) not 2"},
        {9600, wouldBand, false, 2, "a multiple of 64 before the bands: no R(3)"},
        {9665, wouldBand, false, 2, "not a multiple of 64"},
        {12032, wouldBand, false, 1, "after the bands (and the debris: no q)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ed3* ed = Running(c.frame);
        const std::vector<int32_t> d = Draws(SeedWhere(400, c.fits), 400);
        const uint64_t draws = Update(ed);
        if (!c.band) {
            EXPECT_EQ(draws, c.drawsWithoutBand);
            EXPECT_EQ(Pool2()->usedCount(), 0);
            continue;
        }
        size_t i = 3;
        int made13 = 0, gaps = 0;
        const std::vector<Spawn> want = Band(d, i, made13, gaps);
        ASSERT_GT(made13, 0);
        ASSERT_GT(gaps, 0);
        EXPECT_EQ(draws, i);
        EXPECT_EQ(want.size(), 75u - static_cast<size_t>(gaps));
        ExpectPool(want);
        // Every block falls almost straight down at its size plus one.
        const Efect2* pool = Pool2();
        for (int32_t n = 0; n < pool->usedCount(); ++n) {
            EXPECT_NEAR(pool->e.velocityX[n], 0.0f, 1e-3f) << n;
            EXPECT_NEAR(pool->e.velocityY[n], want[n].scaleX + 1.0f, 1e-4f) << n;
        }
    }
}

// While the clock is below 12000 a q of R(60) is drawn every frame: 30 sends a piece of debris of
// kind 2051 (eight variants, two sizes), 20 one of kind 2053 (ten variants, one size), from x R(1024)
// at y 64, with a spin a in -0.0005..0.0005.
TEST_F(Ed3Spawns, DebrisDriftsInOnItsDrawsUntilTwelveThousand) {
    const auto withQ = [](int32_t q) {
        return [q](const std::vector<int32_t>& d) { return d[0] % 10 != 7 && d[1] % 60 == q; };
    };
    const struct {
        int32_t frame, q;
        bool comes;
        const char* what;
    } cases[] = {
        {11000, 30, true, "q 30: kind 2051"},
        {11000, 20, true, "q 20: kind 2053"},
        {11999, 30, true, "the last frame"},
        {11000, 7, false, "another q: nothing"},
        {12000, 30, false, "from 12000 no q is drawn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ed3* ed = Running(c.frame);
        const std::vector<int32_t> d = Draws(SeedWhere(16, withQ(c.q)), 16);
        const uint64_t draws = Update(ed);
        if (!c.comes) {
            EXPECT_EQ(draws, c.frame < 12000 ? 2u : 1u);
            EXPECT_EQ(Pool2()->usedCount(), 0);
            continue;
        }
        std::vector<Spawn> want;
        size_t i = 2;
        if (c.q == 30) {
            const int32_t v = d[i++] % 8;
            const float sx = 0.1f + Real(d[i++] % 1100) / 1000.0f;
            const float sy = 0.1f + Real(d[i++] % 1100) / 1000.0f;
            const float a = Real(d[i++] % 1000) / 1000000.0f - 0.0005f;
            const int32_t x = d[i++] % 1024;
            want.push_back({2051, Real(x), 64.0f, sx, sy, a, v, d[i] % 4});
        } else {
            const int32_t v = d[i++] % 10;
            const float s = 0.1f + Real(d[i++] % 1100) / 1000.0f;
            const float a = Real(d[i++] % 1000) / 1000000.0f - 0.0005f;
            const int32_t x = d[i++] % 1024;
            want.push_back({2053, Real(x), 64.0f, s, s, a, v, d[i] % 4});
        }
        i += static_cast<size_t>(PoolDraws(want[0].kind));
        EXPECT_EQ(draws, i);
        ExpectPool(want);
        // It drifts at half its width, never slower than 0.2.
        const Efect2* pool = Pool2();
        const float speed = std::max(want[0].scaleX / 2.0f, 0.2f);
        EXPECT_FLOAT_EQ(pool->e.speed[0], speed);
        EXPECT_NEAR(std::hypot(pool->e.velocityX[0], pool->e.velocityY[0]), speed, 1e-5f);
    }
}

// At 12001, and only then, the two ships come: 2054 at (488, 64) with its flame 2056, then 2055 at
// (597, 0) turned about; both drift down, 2054 at 0.25 and 2055 at 0.275 a frame.
TEST_F(Ed3Spawns, TheTwoShipsComeAtTwelveThousandAndOne) {
    const auto noBit = [](const std::vector<int32_t>& d) { return d[0] % 10 != 7; };
    for (const int32_t frame : {12000, 12002}) {
        SCOPED_TRACE(frame);
        Ed3* ed = Running(frame);
        Draws(SeedWhere(1, noBit), 1);
        EXPECT_EQ(Update(ed), 1u);
        EXPECT_EQ(Pool2()->usedCount(), 0);
    }
    Ed3* ed = Running(12001);
    const std::vector<int32_t> d = Draws(SeedWhere(4, noBit), 4);
    EXPECT_EQ(Update(ed), 4u) << "r, then the frame of each ship and of the flame";
    const std::vector<Spawn> want = {
        {2054, 488.0f, 64.0f, 0.65f, 0.65f, 0.65f, kNotKept, d[1] % 4},
        {2056, 488.0f, 64.0f, 1.65f, 1.65f, 0.65f, 0, d[2] % 4}, // the flame of entry 0,
        {2055, 597.0f, 0.0f, 0.75f, 0.75f, 0.75f, kNotKept, d[3] % 4},
    };
    ExpectPool(want);
    const Efect2* pool = Pool2();
    EXPECT_NEAR(pool->e.velocityX[0], 0.25f * std::cos(1.57075f), 1e-6f);
    EXPECT_FLOAT_EQ(pool->e.velocityY[0], 0.25f * std::sin(1.57075f));
    EXPECT_NEAR(pool->e.velocityX[2], 0.275f * std::cos(1.57075f), 1e-6f);
    EXPECT_FLOAT_EQ(pool->e.velocityY[2], 0.275f * std::sin(1.57075f));
    EXPECT_FLOAT_EQ(pool->e.angle[0], 0.0f);
    EXPECT_FLOAT_EQ(pool->e.angle[2], -3.1415f);
}

} // namespace

} // namespace Ed3Test_file
