/*
 * Checks the EntryCore helpers that the enemy pools share against an eight-entry table under three
 * removal policies: mark then sweep, trim then sweep, and immediate. Each case builds a FakePool
 * whose kind list fills the low entries and leaves the rest free. It then calls one helper and
 * compares the kinds, owners, used count or visit order that result. Camera position, world size,
 * view angle, difficulty and hitTestCount are globals: SetUp resets them, and only the tests that
 * read them change them, so several helpers depend on that state as well as on the table they are
 * given.
 */
#include "enemies/pool/EntryPoolCore.h"

#include <gtest/gtest.h>

#include <climits>
#include <type_traits>
#include <vector>

#include "core/globals.h"

namespace EntryPoolCoreTest_file {

namespace {

// These asserts keep EntryIndex explicit: it can be built from an int32_t, but no number turns
// into one silently, so a call site has to write EntryIndex(n).
static_assert(!std::is_convertible_v<int32_t, EntryIndex>, "a plain number must not become an entry index");
static_assert(!std::is_convertible_v<float, EntryIndex>);
static_assert(std::is_constructible_v<EntryIndex, int32_t>);

// Eight entries under each of the pools' rules.
constexpr EntryCore::Policy kMarked{8, kDeadEntryKind, EntryCore::Removal::MarkThenSweep, true, true, 5};
// The second field is what the sweep test reads back as pendingKind: the kind a removed entry
// carries until Sweep frees it.
constexpr EntryCore::Policy kTrimmed{8, kRemovedEntryKind, EntryCore::Removal::TrimThenSweep, true, true, 5};
// Here the pending kind is the free kind itself, which is why an immediate removal hands the entry
// back at once.
constexpr EntryCore::Policy kImmediate{8, kFreeEntryKind, EntryCore::Removal::Immediate, false, false, 1000};

// Stands in for a pool: an EntryFields<8> table plus its used count, which the EntryCore calls
// take by reference.
struct FakePool {
    EntryFields<8> t{}; // every field zero: a test sets only what its case reads
    int32_t used = 0;
    explicit FakePool(std::vector<int32_t> kinds) {
        for (int i = 0; i < 8; ++i) {
            t.kind[i] = i < static_cast<int>(kinds.size()) ? kinds[i] : kFreeEntryKind;
            // Every entry starts with owner 5, so the removal cases can see Remove overwrite it
            // with -1.
            t.ownerId[i] = 5;
            t.drawLayer[i] = 0;
        }
        // used counts all the kinds given, free ones included, so {7, F, F, 8} starts with used 4.
        used = static_cast<int32_t>(kinds.size());
    }
    // Only entries below used are returned, so an entry outside the listed part never shows in a
    // comparison.
    std::vector<int32_t> Kinds() const { return std::vector<int32_t>(t.kind, t.kind + used); }
};

constexpr int32_t F = kFreeEntryKind;

class EntryPoolCoreTest : public ::testing::Test {
  protected:
    void SetUp() override { InitGameGlobals(); }
};

// FindFree scans upward from the start index, that index included; a start of 8 (past the table)
// or a full table gives -1.
TEST_F(EntryPoolCoreTest, FreeSearchTakesTheLowestFreeEntryFromTheStart) {
    FakePool p({1, F, 2, F});
    EXPECT_EQ(EntryCore::FindFree(p.t), 1);
    EXPECT_EQ(EntryCore::FindFree(p.t, 2), 3);
    EXPECT_EQ(EntryCore::FindFree(p.t, 3), 3) << "the start itself is tested first";
    EXPECT_EQ(EntryCore::FindFree(p.t, 8), -1);
    FakePool full({1, 1, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(EntryCore::FindFree(full.t), -1);
}

// Claim only raises used, to index + 1: entry 1 of a pool with 3 used leaves 3, and entry 5 makes
// 6.
TEST_F(EntryPoolCoreTest, ClaimRaisesUsedCountOnly) {
    int32_t used = 3;
    EntryCore::Claim(used, 1);
    EXPECT_EQ(used, 3);
    EntryCore::Claim(used, 5);
    EXPECT_EQ(used, 6);
}

// Immediate frees the entry, and when it is the top one it drops used past trailing free entries
// ({7, F, F, 8} minus entry 3 gives 1). Marked leaves the pending kind and keeps used. Trimmed
// also leaves the pending kind but trims used past free entries and the removed one, stops at an
// earlier pending entry ({7, R, F, 8} gives 2), and keeps 1 when entry 0 goes.
TEST_F(EntryPoolCoreTest, RemovalFollowsEachPoolsRule) {
    struct Case {
        const char* what;
        const EntryCore::Policy* policy;
        std::vector<int32_t> kinds;
        int32_t remove;
        int32_t kindAfter;
        int32_t usedAfter;
    } cases[] = {
        {"immediate: only entry, usedCount to 0", &kImmediate, {7}, 0, F, 0},
        {"immediate: top entry trims past free ones", &kImmediate, {7, F, F, 8}, 3, F, 1},
        {"immediate: a middle entry", &kImmediate, {7, 8, 9}, 1, F, 3},
        {"marked: stays listed, usedCount kept", &kMarked, {7, 8}, 1, kDeadEntryKind, 2},
        {"trimmed: only entry keeps usedCount 1", &kTrimmed, {7}, 0, kRemovedEntryKind, 1},
        {"trimmed: top entry trims past free ones", &kTrimmed, {7, F, F, 8}, 3, kRemovedEntryKind, 1},
        {"trimmed: a pending entry below stops it",
         &kTrimmed,
         {7, kRemovedEntryKind, F, 8},
         3,
         kRemovedEntryKind,
         2},
    };
    for (const Case& c : cases) {
        FakePool p(c.kinds);
        EntryCore::Remove(*c.policy, p.t, p.used, c.remove);
        EXPECT_EQ(p.t.kind[c.remove], c.kindAfter) << c.what;
        // Every rule clears the owner.
        EXPECT_EQ(p.t.ownerId[c.remove], -1) << c.what;
        EXPECT_EQ(p.used, c.usedAfter) << c.what;
    }
}

// Indices -1, 8 and 100000 leave the kinds and used untouched under all three policies.
TEST_F(EntryPoolCoreTest, AnIndexOutsideThePoolRemovesNothing) {
    for (const EntryCore::Policy* policy : {&kMarked, &kTrimmed, &kImmediate}) {
        for (int32_t bad : {-1, 8, 100000}) {
            FakePool p({7, 8});
            EntryCore::Remove(*policy, p.t, p.used, bad);
            EXPECT_EQ(p.Kinds(), (std::vector<int32_t>{7, 8}));
            EXPECT_EQ(p.used, 2);
        }
    }
}

// Under marked, Sweep frees pending entries and drops used past them only at the top, never below
// 1. Under trimmed it frees them but leaves used, since Remove has already trimmed it.
TEST_F(EntryPoolCoreTest, SweepFreesPendingEntriesByThePoolsRule) {
    struct Case {
        const char* what;
        const EntryCore::Policy* policy;
        std::vector<int32_t> kinds;
        int32_t usedAfter;
    } cases[] = {
        {"marked: top two freed, usedCount drops past them",
         &kMarked,
         {7, kDeadEntryKind, kDeadEntryKind},
         1},
        {"marked: only entry 0 freed keeps usedCount 1", &kMarked, {kDeadEntryKind}, 1},
        {"marked: a middle entry freed, usedCount kept", &kMarked, {7, kDeadEntryKind, 8}, 3},
        {"trimmed: freed without touching usedCount",
         &kTrimmed,
         {7, kRemovedEntryKind, kRemovedEntryKind},
         3},
    };
    for (const Case& c : cases) {
        FakePool p(c.kinds);
        EntryCore::Sweep(*c.policy, p.t, p.used);
        for (size_t i = 0; i < c.kinds.size(); ++i) {
            // Only the listed entries are checked, and none may still hold the pending kind.
            EXPECT_NE(p.t.kind[i], c.policy->pendingKind) << c.what;
        }
        EXPECT_EQ(p.used, c.usedAfter) << c.what;
    }
}

// Between Remove and Sweep a pending entry is not free, so FindFree passes over entry 0 and
// answers 3; after the sweep, entry 0 is handed out again.
TEST_F(EntryPoolCoreTest, AnEntryRemovedThisFrameIsNotHandedOutBeforeTheSweep) {
    for (const EntryCore::Policy* policy : {&kMarked, &kTrimmed}) {
        FakePool p({7, 8, 9});
        EntryCore::Remove(*policy, p.t, p.used, 0);
        EXPECT_EQ(EntryCore::FindFree(p.t), 3);
        EntryCore::Sweep(*policy, p.t, p.used);
        EXPECT_EQ(EntryCore::FindFree(p.t), 0);
    }
    FakePool p({7, 8, 9});
    EntryCore::Remove(kImmediate, p.t, p.used, 0);
    EXPECT_EQ(EntryCore::FindFree(p.t), 0) << "removal at once frees the entry at once";
}

// Each axis is measured from the camera against half the world size (2048 on x, 1024 on y) and
// moved by one whole size. An offset equal to half moves only when inclusive. An x offset of 9000
// moves once, to 5904, and stays outside the window.
TEST_F(EntryPoolCoreTest, WrapMovesOneWorldSizeYFirstWithTheRightBoundary) {
    cameraX = 1000.0f;
    cameraY = 2000.0f;
    worldWidth = 4096.0f;
    worldHeight = 2048.0f;
    struct Case {
        float x, y;
        bool inclusive;
        float wantX, wantY;
    } cases[] = {
        {1000.0f, 2000.0f + 1024.0f, true, 1000.0f, 2000.0f - 1024.0f},  // offset == size: moved
        {1000.0f, 2000.0f + 1024.0f, false, 1000.0f, 2000.0f + 1024.0f}, // strict: kept
        {1000.0f, 2000.0f - 1024.5f, true, 1000.0f, 2000.0f + 1023.5f},  // below the window: up one size
        {1000.0f + 2048.0f, 2000.0f, true, 1000.0f - 2048.0f, 2000.0f},
        {1000.0f + 2048.0f, 2000.0f, false, 1000.0f + 2048.0f, 2000.0f},
        {1000.0f + 9000.0f, 2000.0f, true, 1000.0f + 9000.0f - 4096.0f, 2000.0f}, // one step only
    };
    for (const Case& c : cases) {
        float x = c.x;
        float y = c.y;
        EntryCore::WrapToCamera(x, y, c.inclusive);
        EXPECT_EQ(x, c.wantX) << c.x << "," << c.y << " inclusive " << c.inclusive;
        EXPECT_EQ(y, c.wantY) << c.x << "," << c.y << " inclusive " << c.inclusive;
    }
}

// Screen position is the anchor plus (world minus camera) turned by viewAngle and multiplied by
// the optional scale: (30, 40) gives d 50, and scale 2 gives d 100 and x offset 60. At a quarter
// turn, world x + 10 lands 10 down the screen, and ProjectThroughViewPoint gives the same point
// and writes a view point of (cameraX, cameraY - 10).
TEST_F(EntryPoolCoreTest, ProjectionTurnsByTheViewAngleAboutTheAnchor) {
    cameraX = 100.0f;
    cameraY = 100.0f;
    viewAngle = 0.0f;
    EntryCore::Projected p = EntryCore::ProjectDirect(130.0f, 140.0f);
    EXPECT_FLOAT_EQ(p.x, viewAnchorX + 30.0f);
    EXPECT_FLOAT_EQ(p.y, viewAnchorY + 40.0f);
    EXPECT_FLOAT_EQ(p.d, 50.0f);
    p = EntryCore::ProjectDirect(130.0f, 140.0f, 2.0f);
    EXPECT_FLOAT_EQ(p.d, 100.0f);
    EXPECT_FLOAT_EQ(p.x, viewAnchorX + 60.0f);
    viewAngle = 1.5707964f; // a quarter turn: +x on the world goes down the screen
    p = EntryCore::ProjectDirect(110.0f, 100.0f);
    EXPECT_NEAR(p.x, viewAnchorX, 1e-4);
    EXPECT_NEAR(p.y, viewAnchorY + 10.0f, 1e-4);
    float vx = 0.0f;
    float vy = 0.0f;
    const EntryCore::Projected q = EntryCore::ProjectThroughViewPoint(110.0f, 100.0f, vx, vy);
    EXPECT_NEAR(q.x, p.x, 1e-3);
    EXPECT_NEAR(q.y, p.y, 1e-3);
    EXPECT_NEAR(vx, cameraX, 1e-4);
    EXPECT_NEAR(vy, cameraY - 10.0f, 1e-4);
}

// Entries below used are visited one layer at a time from 0 upward, in index order within each
// layer: layers {2, 0, 1, 0, 2} give 1, 3, 2, 0, 4.
TEST_F(EntryPoolCoreTest, LayerPassesDrawLayerByLayerAndStopAfterTheHighestPresent) {
    FakePool p({1, 2, 3, 4, 5});
    const int32_t layers[] = {2, 0, 1, 0, 2};
    for (int i = 0; i < 5; ++i) {
        p.t.drawLayer[i] = layers[i];
    }
    std::vector<int32_t> order;
    EntryCore::DrawLayers(kMarked, p.used, p.t, [&](int32_t i) { order.push_back(i); });
    EXPECT_EQ(order, (std::vector<int32_t>{1, 3, 2, 0, 4}));

    // A layer the pool never draws (negative or above its top) neither shows nor keeps the passes going.
    for (int32_t stale : {-1, 6, 1000000}) {
        p.t.drawLayer[2] = stale;
        order.clear();
        EntryCore::DrawLayers(kMarked, p.used, p.t, [&](int32_t i) { order.push_back(i); });
        EXPECT_EQ(order, (std::vector<int32_t>{1, 3, 0, 4})) << "layer " << stale;
    }
    // Free entries are visited (the visitor skips them) and count towards usedCount.
    FakePool q({1, F, 2});
    q.t.drawLayer[0] = 0;
    q.t.drawLayer[1] = 0;
    q.t.drawLayer[2] = 5;
    order.clear();
    EntryCore::DrawLayers(kMarked, q.used, q.t, [&](int32_t i) { order.push_back(i); });
    EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2}));
    order.clear();
    // With used 0, nothing is visited even though the table holds entries.
    EntryCore::DrawLayers(kMarked, 0, q.t, [&](int32_t i) { order.push_back(i); });
    EXPECT_TRUE(order.empty());
}

// TakeLock counts down, but taking the last lock leaves -1 rather than 0. ReleaseLock counts up,
// and from 0 or -1 it restarts at 1.
TEST_F(EntryPoolCoreTest, LocksCountDownToNoneLeftAndComeBack) {
    struct Case {
        int32_t before;
        int32_t afterTake;
        int32_t afterRelease;
    } cases[] = {{3, 2, 4}, {1, -1, 2}, {0, -1, 1}, {-1, -1, 1}};
    for (const Case& c : cases) {
        int32_t lc = c.before;
        EntryCore::TakeLock(lc);
        EXPECT_EQ(lc, c.afterTake) << c.before;
        lc = c.before;
        EntryCore::ReleaseLock(lc);
        EXPECT_EQ(lc, c.afterRelease) << c.before;
    }
}

// FillInfo copies the kind, world position, box centre, angle, scaleX, hitLayer, state and
// subState. A null result does nothing, and an index outside the table reports the free kind.
TEST_F(EntryPoolCoreTest, EntryInfoReadsTheTenWordsAndAnOutsideIndexAsFree) {
    FakePool p({660});
    p.t.worldX[0] = 1.0f;
    p.t.worldY[0] = 2.0f;
    p.t.boxX[0] = 3.0f;
    p.t.boxY[0] = 4.0f;
    // Set so that a wrong read of the sprite position instead of the box would show as 99.
    p.t.spriteX[0] = 99.0f;
    p.t.angle[0] = 5.0f;
    p.t.scaleX[0] = 6.0f;
    p.t.hitLayer[0] = 75;
    p.t.state[0] = 45;
    p.t.subState[0] = 43;
    EntryInfo r{};
    EntryCore::FillInfo(p.t, &r, 0);
    EXPECT_EQ(r.kind, 660);
    EXPECT_EQ(r.worldX, 1.0f);
    EXPECT_EQ(r.worldY, 2.0f);
    EXPECT_EQ(r.screenX, 3.0f) << "words 3 and 4 are the hit-box centre";
    EXPECT_EQ(r.screenY, 4.0f);
    EXPECT_EQ(r.angle, 5.0f);
    EXPECT_EQ(r.scale, 6.0f);
    EXPECT_EQ(r.hitLayer, 75);
    EXPECT_EQ(r.state, 45);
    EXPECT_EQ(r.subState, 43);
    EntryCore::FillInfo(p.t, nullptr, 0); // nothing happens
    for (int32_t bad : {-1, 8, -2}) {
        r.kind = 660;
        EntryCore::FillInfo(p.t, &r, bad);
        EXPECT_EQ(r.kind, kFreeEntryKind) << bad;
    }
}

// Each call lowers scale by the step toward targetScale and raises alpha by 255 over the step
// count ((3.5 - 0.75) / 0.05 = 55 steps, so 4 a step), returning -1. The call that reaches the
// target returns 1, sets the exact scale and alpha 255, lowers hitLayer by one, gives 3 locks and
// sets subState 2.
TEST_F(EntryPoolCoreTest, ArrivalFadesInAndGivesLocksOnTheLastFrame) {
    FakePool p({3});
    p.t.scaleX[0] = p.t.scaleY[0] = 3.5f;
    p.t.targetScale[0] = 0.75f;
    p.t.alpha[0] = 0;
    p.t.hitLayer[0] = 77;
    p.t.maxHp[0] = 100.0f;
    p.t.lockCount[0] = -1;
    p.t.subState[0] = 43;
    EXPECT_EQ(EntryCore::ArriveStep(p.t, 0, 3.5f, 0.05f), -1);
    EXPECT_EQ(p.t.alpha[0], 4) << "255 / 55 steps";
    EXPECT_FLOAT_EQ(p.t.scaleX[0], 3.45f);
    int frames = 1;
    while (EntryCore::ArriveStep(p.t, 0, 3.5f, 0.05f) != 1 && frames < 200) {
        ++frames;
    }
    EXPECT_LT(frames, 200);
    EXPECT_EQ(p.t.scaleX[0], 0.75f);
    EXPECT_EQ(p.t.alpha[0], 255);
    EXPECT_EQ(p.t.hitLayer[0], 76);
    EXPECT_EQ(p.t.lockCount[0], 3);
    EXPECT_EQ(p.t.subState[0], 2);
}

// Even when the step overshoots what is left, one call still finishes the arrival.
TEST_F(EntryPoolCoreTest, ArrivalWithAStepLargerThanTheDescentStillTakesAWholeStep) {
    FakePool p({3});
    p.t.scaleX[0] = p.t.scaleY[0] = 0.76f;
    p.t.targetScale[0] = 0.75f;
    p.t.alpha[0] = 0;
    // (0.76 - 0.75) / 0.5 truncates to 0 steps; the alpha step must not divide by it.
    EXPECT_EQ(EntryCore::ArriveStep(p.t, 0, 0.76f, 0.5f), 1);
    EXPECT_EQ(p.t.alpha[0], 255);
}

// Difficulty 2 scales by 1.2 (150 to 180) and 28 by 1.5 (150 to 225), while 29 and 7 leave the
// value as it is; -1 comes back as -1.
TEST_F(EntryPoolCoreTest, RewardsScaleByDifficulty) {
    struct Case {
        int32_t difficulty;
        int32_t value;
        int32_t want;
    } cases[] = {{2, 150, 180},  {2, 1000, 1200},  {2, 100, 120},  {2, -1, -1},
                 {28, 150, 225}, {28, 1000, 1500}, {29, 150, 150}, {7, 150, 150}};
    for (const Case& c : cases) {
        difficulty = c.difficulty;
        EXPECT_EQ(EntryCore::ScaleReward(c.value), c.want) << c.difficulty << " " << c.value;
    }
}

// hitTestCount starts at UINT_MAX and wraps to 0 on the first call, reaching 2 after three, so
// every call counts once whether the boxes meet or not. Overlap is strict: an x distance of 20
// misses and 19.9 meets.
TEST_F(EntryPoolCoreTest, BoxTestIsStrictAndCountsWithWrapping) {
    hitTestCount = UINT_MAX;
    EXPECT_FALSE(EntryCore::BoxOverlap(0, 0, 10, 10, 20, 5, 10, 10)) << "touching edges do not meet";
    EXPECT_EQ(hitTestCount, 0u);
    EXPECT_TRUE(EntryCore::BoxOverlap(0, 0, 10, 10, 19.9f, 5, 10, 10));
    EXPECT_FALSE(EntryCore::BoxOverlap(0, 0, 10, 10, 5, -10, 10, 10));
    EXPECT_EQ(hitTestCount, 2u);
}

// Offer accepts only a strictly smaller distance, so the initial 9999 itself is refused and the
// first of two equal offers is kept.
TEST_F(EntryPoolCoreTest, NearestKeepsTheFirstOfEqualDistances) {
    EntryCore::Nearest n;
    EXPECT_FALSE(n.Offer(9999.0f, 0)) << "starts at 9999.0";
    EXPECT_TRUE(n.Offer(50.0f, 3));
    EXPECT_FALSE(n.Offer(50.0f, 4));
    EXPECT_EQ(n.index, 3);
    EXPECT_TRUE(n.Offer(10.0f, 7));
    EXPECT_EQ(n.index, 7);
}

// ForEachUsed reads used again on every step. A child claimed during a visit is reached in the
// same loop, free entries are skipped, and a removal that trims used below the next index ends the
// loop.
TEST_F(EntryPoolCoreTest, EntryLoopSeesEntriesAddedAboveAndStopsAtATrim) {
    FakePool p({1, 2});
    std::vector<int32_t> seen;
    EntryCore::ForEachUsed(p.used, p.t, [&](int32_t i) {
        seen.push_back(i);
        if (i == 0) {
            p.t.kind[2] = 3; // a child added behind the current entry
            EntryCore::Claim(p.used, 2);
        }
    });
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2}));

    FakePool q({1, F, 2, 3});
    seen.clear();
    EntryCore::ForEachUsed(q.used, q.t, [&](int32_t i) {
        seen.push_back(i);
        if (i == 0) {
            EntryCore::Remove(kImmediate, q.t, q.used, 3);
            EntryCore::Remove(kImmediate, q.t, q.used, 2);
        }
    });
    EXPECT_EQ(seen, (std::vector<int32_t>{0})) << "free entry 1 skipped, the trim ends the loop";
}

} // namespace

} // namespace EntryPoolCoreTest_file
