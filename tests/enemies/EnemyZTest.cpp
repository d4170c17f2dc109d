/*
 * Checks the EnemyZ entry pool on a fresh arena: its reset values, how RemoveEntry lowers the used
 * count, FindKind, the animation step, reads of an entry, the on-screen test, the state digest and
 * how indices out of range are handled. Use writes kinds into the first entries and sets the
 * pool's counter to their number, which usedCount then reports, so a pool state can be built
 * without calling AddEntry.
 */
#include "enemies/EnemyZ.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/EnemyX.h"
#include "harness/DigestCoverage.h"

namespace {

class EnemyZTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitGameGlobals();
        InitTaskArena();
        pool = CreateTask<EnemyZ>(0.41f);
        ASSERT_NE(pool, nullptr);
    }
    void TearDown() override { ShutdownTaskArena(); }
    void Use(std::vector<int32_t> kinds) {
        for (size_t i = 0; i < kinds.size(); ++i) {
            pool->e.kind[i] = kinds[i];
        }
        pool->counter = static_cast<int32_t>(kinds.size());
    }
    EnemyZ* pool = nullptr;
};

TEST_F(EnemyZTest, StartsWithEveryEntryFreeAtItsResetValues) {
    // The pool is in group 6 and starts empty; indices 0, 250 and 499 sample the start, middle and
    // end of its 500 entries.
    EXPECT_EQ(pool->groupId, 6);
    EXPECT_EQ(pool->usedCount(), 0);
    for (int i : {0, 250, 499}) {
        // 9999 marks a free entry; the removal cases show that 99999 marks a removed one.
        EXPECT_EQ(pool->e.kind[i], 9999);
        EXPECT_EQ(pool->e.ownerId[i], -2);
        EXPECT_EQ(pool->e.scaleX[i], 0.75f);
        EXPECT_EQ(pool->e.hitHalfW[i], 16.0f);
        EXPECT_EQ(pool->e.alpha[i], 255);
        EXPECT_EQ(pool->e.subState[i], -1);
    }
}

TEST_F(EnemyZTest, RemovingLowersUsedCountPastFreeEntriesOnly) {
    struct Case {
        std::vector<int32_t> kinds;
        int32_t remove;
        int32_t usedAfter;
    } cases[] = {
        {{700}, 0, 1},                   // the only entry: usedCount stays 1
        {{700, 9999, 9999, 701}, 3, 1},  // drops past the free entries
        {{700, 99999, 9999, 701}, 3, 2}, // a removed entry below stops the lowering
        {{700, 701, 702}, 1, 3},         // not the top entry: usedCount unchanged
        {{700, 701}, -1, 2},             // a negative index changes nothing
    };
    for (const Case& c : cases) {
        pool->ResetPool();
        Use(c.kinds);
        // Removal sets kind to 99999 and owner to -1, and usedCount drops only past free entries
        // above the removed one.
        pool->RemoveEntry(EntryIndex(c.remove));
        EXPECT_EQ(pool->usedCount(), c.usedAfter) << "remove " << c.remove;
        if (c.remove >= 0) {
            EXPECT_EQ(pool->e.kind[c.remove], 99999);
            EXPECT_EQ(pool->e.ownerId[c.remove], -1);
        }
    }
}

TEST_F(EnemyZTest, FindKindAnswersZeroWhenThereIsNone) {
    Use({700, 3020, 3020});
    // FindKind returns the first matching index, 1 here, and 0 when nothing matches.
    EXPECT_EQ(pool->FindKind(3020), 1);
    EXPECT_EQ(pool->FindKind(660), 0);
    // Only entries below usedCount are searched.
    pool->e.kind[3] = 660; // beyond usedCount: not seen
    EXPECT_EQ(pool->FindKind(660), 0);
}

TEST_F(EnemyZTest, AnimationCyclesWithinItsEightFrames) {
    struct Case {
        int32_t base;
        std::vector<int32_t> frames;
    } cases[] = {{3, {3, 4, 5, 6, 7, 3, 4}}, {8, {8, 9, 10, 11, 12, 13, 14, 15, 8}}};
    for (const Case& c : cases) {
        // The frame wraps back to baseFrame at the end of its aligned block of eight, so base 3
        // runs only from 3 to 7, while base 8 runs from 8 to 15.
        pool->e.baseFrame[0] = c.base;
        pool->e.frame[0] = c.base;
        pool->e.animTick[0] = 0;
        std::vector<int32_t> seen{pool->e.frame[0]};
        while (seen.size() < c.frames.size()) {
            for (int k = 0; k < 3; ++k) { // hold 2: each frame is held for three steps
                pool->StepAnimation(EntryIndex(0), 2);
            }
            seen.push_back(pool->e.frame[0]);
        }
        EXPECT_EQ(seen, c.frames);
    }
}

TEST_F(EnemyZTest, EntryInfoAndParamsReadTheEntry) {
    pool->e.kind[4] = 3020;
    pool->e.worldX[4] = 100.0f;
    pool->e.scaleX[4] = 1.5f;
    pool->e.alpha[4] = 128;
    EntryInfo info{};
    pool->GetEntryInfo(&info, EntryIndex(4));
    EXPECT_EQ(info.kind, 3020);
    EXPECT_EQ(info.worldX, 100.0f);
    EXPECT_EQ(info.scale, 1.5f);
    // A null info pointer is accepted without a crash.
    pool->GetEntryInfo(nullptr, EntryIndex(4));
    // Param 5 reads the alpha and param 4 the kind.
    EXPECT_EQ(pool->GetParam(EntryIndex(4), 5), 128);
    EXPECT_EQ(pool->GetParam(EntryIndex(4), 4), 3020);
}

TEST_F(EnemyZTest, OnScreenTestIsStrict) {
    pool->e.spriteX[0] = -10.0f;
    pool->e.spriteY[0] = 100.0f;
    // With margin 10, x -10 lies exactly on the edge and counts as off screen (-1); margin 10.5
    // counts it as on (1).
    EXPECT_EQ(pool->IsOnScreen(EntryIndex(0), 10.0f), -1);
    EXPECT_EQ(pool->IsOnScreen(EntryIndex(0), 10.5f), 1);
}

TEST_F(EnemyZTest, DigestCoversEveryField) {
    // This fails if the digest leaves out any field of EnemyZ or of the EnemyX pool.
    ExpectDigestCoversFields(*pool);
    EnemyX* parts = CreateTask<EnemyX>(0.67f);
    ASSERT_NE(parts, nullptr);
    ExpectDigestCoversFields(*parts);
}

TEST_F(EnemyZTest, OutsideIndicesAnswerNothing) {
    Use({700, 701});
    // Index 500 is one past the last entry and changes nothing.
    pool->RemoveEntry(EntryIndex(500));
    EXPECT_EQ(pool->usedCount(), 2);
    EXPECT_EQ(pool->GetParam(EntryIndex(-3), 5), 0);
    EXPECT_EQ(pool->IsOnScreen(EntryIndex(500), 10.0f), -1);
    EntryInfo info{};
    pool->GetEntryInfo(&info, EntryIndex(-1));
    // For an index out of range, info gets the free kind 9999 instead of staying zeroed.
    EXPECT_EQ(info.kind, 9999);
    // LiveEntryCount reports the two used kinds.
    EXPECT_EQ(pool->LiveEntryCount(), 2);
}

} // namespace
