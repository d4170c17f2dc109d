// Damage, the shots' box tests and the accessor, on any boss object.
#include "BossFixture.h"

namespace BossHitsTest_file {

namespace {

using namespace boss_test;

// Each test object is a ProbeBoss of the Boss7 row placed at a screen point mapped back to world
// coordinates through WorldX and WorldY, with no step log, so the cases differ only in kind and in
// the fields they set.
class BossHitsTest : public BossFixture {
  protected:
    ProbeBoss* Make(int32_t kind, float screenX = 400.0f, float screenY = 300.0f) {
        return CreateBoss<ProbeBoss>(0.655f, BossClass::Boss7, kind, WorldX(screenX), WorldY(screenY),
                                     nullptr);
    }
};

// Damage is taken as at most 8 and the hp is not clamped: 100 - 20 leaves 92, 100 - 5 leaves 95, 3
// - 8 leaves -5 and -10 - 2 leaves -12. Every accepted hit returns 3 and puts the object into
// kHitFlash.
TEST_F(BossHitsTest, DamageIsCappedAtEightAndHasNoFloor) {
    struct Case {
        float hp, damage, left;
    };
    const Case cases[] = {{100.0f, 20.0f, 92.0f},
                          {100.0f, 8.0f, 92.0f},
                          {100.0f, 5.0f, 95.0f},
                          {3.0f, 8.0f, -5.0f},
                          {-10.0f, 2.0f, -12.0f}};
    for (const Case& c : cases) {
        ProbeBoss* b = Make(1000);
        b->hp = c.hp;
        EXPECT_EQ(DamageBoss(b, c.damage), 3) << c.hp << " - " << c.damage;
        EXPECT_FLOAT_EQ(b->hp, c.left) << c.hp << " - " << c.damage;
        EXPECT_EQ(b->state, Boss::kHitFlash);
    }
}

// With kind 10002, hp and maxHp at 99999 and state 2, both damage calls return 62. The hp and the
// state stay as they were, and the other object's state stays 42.
TEST_F(BossHitsTest, AnImmuneObjectRefusesAndNothingChanges) {
    ProbeBoss* core = Make(10002);
    ProbeBoss* part = Make(1000);
    core->maxHp = core->hp = 99999.0f;
    core->state = 2;
    part->state = 42;
    EXPECT_EQ(DamageBoss(core, 5.0f), 62);
    EXPECT_FLOAT_EQ(core->hp, 99999.0f);
    EXPECT_EQ(core->state, 2);
    EXPECT_EQ(part->state, 42) << "no flash spreads from a refused hit";
    EXPECT_EQ(DamageBossUncapped(core, 5.0f), 62);
    EXPECT_FLOAT_EQ(core->hp, 99999.0f);
    EXPECT_EQ(core->state, 2);
}

// The arena is rebuilt for each case so that only these three objects exist. A hit on a core kind
// pushes state 3 onto the entering (42) and dying (18) objects as well, while a hit on a part kind
// changes only the object hit.
TEST_F(BossHitsTest, ACoreHitFlashesEveryBossObjectAPartOnlyItself) {
    struct Case {
        int32_t kind;
        bool core;
    };
    const Case cases[] = {{10001, true},  {10002, true}, {10005, true}, {10006, false}, {10007, true},
                          {10008, false}, {10009, true}, {10020, true}, {10021, false}, {1000, false}};
    for (const Case& c : cases) {
        ShutdownTaskArena();
        InitTaskArena();
        ProbeBoss* hit = Make(c.kind);
        ProbeBoss* entering = Make(1001);
        ProbeBoss* dying = Make(1002);
        entering->state = 42;
        dying->state = 18;
        hit->state = 2;
        EXPECT_EQ(DamageBoss(hit, 1.0f), 3);
        EXPECT_EQ(hit->state, 3) << c.kind;
        EXPECT_EQ(entering->state, c.core ? 3 : 42) << c.kind;
        EXPECT_EQ(dying->state, c.core ? 3 : 18) << c.kind;
    }
}

// The uncapped call takes the full damage and floors the hp at 0: 100 - 20 leaves 80 (not 92), and
// 5 - 10 leaves 0.
TEST_F(BossHitsTest, UncappedDamageNeverGoesBelowZero) {
    struct Case {
        float hp, damage, left;
    };
    const Case cases[] = {{100.0f, 20.0f, 80.0f}, {30.0f, 30.0f, 0.0f}, {5.0f, 10.0f, 0.0f}};
    for (const Case& c : cases) {
        ProbeBoss* b = Make(10004);
        ProbeBoss* other = Make(1000);
        other->state = 2;
        b->hp = c.hp;
        EXPECT_EQ(DamageBossUncapped(b, c.damage), 3);
        EXPECT_EQ(b->hp, c.left) << c.hp << " - " << c.damage;
        EXPECT_EQ(b->state, 3);
        EXPECT_EQ(other->state, 2) << "the uncapped damage flashes only its target";
    }
}

// Three boxes of half size 8 x 2 (16 x 0.5) at screen (100, 300), (200, 300), (300, 300).
class BossBoxTest : public BossHitsTest {
  protected:
    // The half size 16 x 4 scaled by 0.5 gives 8 x 2, so box 0 spans x 92..108 and y 298..302.
    ProbeBoss* Row() {
        ProbeBoss* b = Make(1000);
        b->hitBoxCount = 3;
        b->hitHalfW = 16.0f;
        b->hitHalfH = 4.0f;
        b->scaleX = 0.5f;
        b->scaleY = 0.5f;
        for (int i = 0; i < 3; ++i) {
            b->boxScreenX[i] = 100.0f + 100.0f * static_cast<float>(i);
            b->boxScreenY[i] = 300.0f;
        }
        return b;
    }
};

// Mode 0 and mode 2 return the first box that overlaps, mode 1 the box nearest the anchor, and any
// other mode -1. The edges are strict: a rectangle whose left is at 108 misses box 0, while one at
// 107.9 hits it.
TEST_F(BossBoxTest, ModesAndStrictEdges) {
    struct Case {
        const char* what;
        int32_t mode;
        float left, right, top, bottom;
        int32_t expected;
    };
    const Case cases[] = {
        {"inside box 1", 0, 195.0f, 205.0f, 295.0f, 305.0f, 1},
        {"over all three: the first", 0, 0.0f, 800.0f, 0.0f, 768.0f, 0},
        {"over all three, nearest the anchor (400, 512)", 1, 0.0f, 800.0f, 0.0f, 768.0f, 2},
        {"mode 2 takes the first", 2, 0.0f, 800.0f, 0.0f, 768.0f, 0},
        {"left edge on box 0's right edge", 0, 108.0f, 150.0f, 295.0f, 305.0f, -1},
        {"just inside the right edge", 0, 107.9f, 150.0f, 295.0f, 305.0f, 0},
        {"right edge on box 0's left edge", 0, 50.0f, 92.0f, 295.0f, 305.0f, -1},
        {"bottom edge on the top edge", 0, 90.0f, 110.0f, 250.0f, 298.0f, -1},
        {"top edge on the bottom edge", 0, 90.0f, 110.0f, 302.0f, 350.0f, -1},
        {"between the boxes", 1, 120.0f, 180.0f, 0.0f, 768.0f, -1},
        {"an unknown mode", 5, 0.0f, 800.0f, 0.0f, 768.0f, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HitTestBossBoxes(Row(), c.mode, c.left, c.right, c.top, c.bottom), c.expected) << c.what;
    }
}

// Boxes 0 (300, 300) and 2 (500, 300) are both 100 from the anchor's x of 400, so the tie keeps
// the earlier box. Moving box 2 to 499 makes it strictly nearer, and it wins.
TEST_F(BossBoxTest, TheNearestBoxWinsOnlyWhenStrictlyNearer) {
    ProbeBoss* b = Row();
    // Boxes 0 and 2 at the same distance from the anchor, box 1 farther.
    b->boxScreenX[0] = 300.0f;
    b->boxScreenX[1] = 400.0f;
    b->boxScreenY[1] = 100.0f;
    b->boxScreenX[2] = 500.0f;
    EXPECT_EQ(HitTestBossBoxes(b, 1, 0.0f, 800.0f, 0.0f, 768.0f), 0);
    b->boxScreenX[2] = 499.0f;
    EXPECT_EQ(HitTestBossBoxes(b, 1, 0.0f, 800.0f, 0.0f, 768.0f), 2);
}

// States 2 and 3 pass every mode. State 41 and layer 77 pass only mode 2. States 42, 43 and 18,
// and a zero half width or half height, pass no mode.
TEST_F(BossBoxTest, StateLayerAndSizeFilters) {
    struct Case {
        int32_t state, layer;
        float halfW, halfH;
        int32_t mode0, mode1, mode2;
    };
    const Case cases[] = {
        {2, 76, 16.0f, 4.0f, 0, 2, 0},     {3, 76, 16.0f, 4.0f, 0, 2, 0},
        {41, 76, 16.0f, 4.0f, -1, -1, 0},  {42, 76, 16.0f, 4.0f, -1, -1, -1},
        {43, 76, 16.0f, 4.0f, -1, -1, -1}, {18, 76, 16.0f, 4.0f, -1, -1, -1},
        {2, 77, 16.0f, 4.0f, -1, -1, 0},   {2, 76, 0.0f, 16.0f, -1, -1, -1},
        {2, 76, 16.0f, 0.0f, -1, -1, -1},
    };
    for (const Case& c : cases) {
        ProbeBoss* b = Row();
        b->state = c.state;
        b->hitLayer = c.layer;
        b->hitHalfW = c.halfW;
        b->hitHalfH = c.halfH;
        const std::string what = "state " + std::to_string(c.state) + " layer " + std::to_string(c.layer);
        EXPECT_EQ(HitTestBossBoxes(b, 0, 0.0f, 800.0f, 0.0f, 768.0f), c.mode0) << what;
        EXPECT_EQ(HitTestBossBoxes(b, 1, 0.0f, 800.0f, 0.0f, 768.0f), c.mode1) << what;
        EXPECT_EQ(HitTestBossBoxes(b, 2, 0.0f, 800.0f, 0.0f, 768.0f), c.mode2) << what;
    }
}

// The counter grows by one for each box examined: mode 0 looks at box 0, misses, then hits box 1,
// giving 2. Mode 1 examines all three boxes, giving 5. A filtered state returns before any box, so
// the count stays 5.
TEST_F(BossBoxTest, EveryExaminedBoxIsCounted) {
    ProbeBoss* b = Row();
    hitTestCount = 0;
    HitTestBossBoxes(b, 0, 195.0f, 205.0f, 295.0f, 305.0f); // stops at box 1
    EXPECT_EQ(hitTestCount, 2u);
    HitTestBossBoxes(b, 1, 195.0f, 205.0f, 295.0f, 305.0f); // looks at all three
    EXPECT_EQ(hitTestCount, 5u);
    b->state = 42;
    HitTestBossBoxes(b, 0, 195.0f, 205.0f, 295.0f, 305.0f); // filtered before any box
    EXPECT_EQ(hitTestCount, 5u);
}

// Without the scale, the half width is 16, so box 0 spans 84..116. The rectangle at 110..112 hits
// it, although the scaled box ends at 108. State 18 still hits here, while states 41 to 43, layer
// 77 and a zero half height miss.
TEST_F(BossBoxTest, TheUnscaledTestIgnoresTheScaleAndSeesDyingObjects) {
    ProbeBoss* b = Row();
    // Unscaled, box 0 spans 84..116: a rectangle from 110 touches it only without the scale.
    EXPECT_EQ(b->HitTestBoxesUnscaled(110.0f, 112.0f, 299.0f, 301.0f), 0);
    EXPECT_EQ(HitTestBossBoxes(b, 0, 110.0f, 112.0f, 299.0f, 301.0f), -1);
    EXPECT_EQ(b->HitTestBoxesUnscaled(116.0f, 120.0f, 299.0f, 301.0f), -1) << "strict";
    b->state = 18;
    EXPECT_EQ(b->HitTestBoxesUnscaled(110.0f, 112.0f, 299.0f, 301.0f), 0);
    for (int32_t filtered : {41, 42, 43}) {
        b->state = filtered;
        EXPECT_EQ(b->HitTestBoxesUnscaled(110.0f, 112.0f, 299.0f, 301.0f), -1) << filtered;
    }
    b->state = 2;
    b->hitLayer = 77;
    EXPECT_EQ(b->HitTestBoxesUnscaled(110.0f, 112.0f, 299.0f, 301.0f), -1);
    b->hitLayer = 76;
    b->hitHalfH = 0.0f;
    EXPECT_EQ(b->HitTestBoxesUnscaled(110.0f, 112.0f, 299.0f, 301.0f), -1);
}

// Code 1 reads boxWorldY at the given index, 2 reads scaleX, 3 reads scaleY and 4 reads hitHalfH.
// An unknown code, or an index outside the three boxes, reads 0. Reading leaves the state
// unchanged.
TEST_F(BossBoxTest, TheSharedAccessorCodes) {
    ProbeBoss* b = Row();
    b->boxWorldY[2] = 1234.0f;
    b->hitHalfH = 7.0f;
    b->scaleX = 0.75f;
    b->scaleY = 1.25f;
    b->state = 2;
    EXPECT_EQ(b->GetParam(1, 2), 1234.0f);
    EXPECT_EQ(b->GetParam(2, 0), 0.75f);
    EXPECT_EQ(b->GetParam(3, 0), 1.25f);
    EXPECT_EQ(b->GetParam(4, 0), 7.0f);
    EXPECT_EQ(b->GetParam(9, 0), 0.0f);
    EXPECT_EQ(b->GetParam(1, 30), 0.0f) << "an index past the boxes reads nothing";
    EXPECT_EQ(b->GetParam(1, -1), 0.0f);
    EXPECT_EQ(b->state, 2);
}

} // namespace

} // namespace BossHitsTest_file
