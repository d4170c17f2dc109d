// The frame every boss class shares: construction tail, time-out, contact, destruction, dying,
// fire gate and projection, with the class table's values.
#include <cmath>

#include "BossFixture.h"
#include "effects/Explosion.h"
#include "effects/Shadow.h"
#include "harness/DigestCoverage.h"
#include "hud/TimeCount.h"

namespace BossTest_file {

namespace {

using namespace boss_test;

// Fixture for the shared boss frame. Every boss is a ProbeBoss whose hooks append step names such
// as "destroyed", "dying", "behave state 2" and "fire 5" to `log`, and the cases search that log
// with Has.
class BossTest : public BossFixture {
  protected:
    // Takes screen coordinates and converts them with WorldX/WorldY, so the boss projects back
    // onto the given screen point. The default (400, 300) is the same screen position AddShip
    // gives the ship.
    ProbeBoss* Make(BossClass c, int32_t kind, float screenX = 400.0f, float screenY = 300.0f) {
        return CreateBoss<ProbeBoss>(0.655f, c, kind, WorldX(screenX), WorldY(screenY), &log);
    }
    // A ship at screen (400, 300) with a 16 x 16 box, and the keys that take the knock-back.
    TaskEx* AddShip() {
        TaskEx* ship = AddStandIn(TaskGroup::Player);
        ship->screenX = 400.0f;
        ship->screenY = 300.0f;
        ship->hitHalfW = ship->hitHalfH = 8.0f;
        // State 2 is one the contact check accepts; ship states 45 and 46 block contact in
        // NoContactWhileTheShipCannotBeHurtOrIsOutOfPlay.
        ship->state = 2;
        AddStandIn(TaskGroup::KeyGet);
        return ship;
    }
    // Collects explosions by index in the order Nth returns them. The burst and dying tests read
    // index 0 as the first explosion made, so they rely on that order following creation.
    static std::vector<Explosion*> Explosions() {
        std::vector<Explosion*> out;
        for (int32_t n = 0; n < CountTasksOfGroup(TaskGroup::Explosion); ++n) {
            out.push_back(Nth<Explosion>(TaskGroup::Explosion, n));
        }
        return out;
    }
    // Compares whole strings, so "fire 5" matches neither "fire 50" nor a prefix of another entry.
    static bool Has(const std::vector<std::string>& v, const std::string& what) {
        for (const auto& s : v) {
            if (s == what) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> log;
};

TEST_F(BossTest, ConstructionProjectsTheWrappedStartAndScalesTheRewards) {
    Shadow* shadows = CreateTask<Shadow>(0.5f);
    // A start 4096 screen pixels to the right of 300 ends at the same world x as screen 300, and
    // the projection puts it at screen 300 again.
    ProbeBoss* far = Make(BossClass::Boss7, 1000, 300.0f + 4096.0f, 200.0f);
    EXPECT_NEAR(far->worldX, WorldX(300.0f), 1e-3) << "the camera's copy of the world is kept";
    EXPECT_NEAR(far->screenX, 300.0f, 1e-2);
    EXPECT_NEAR(far->screenY, 200.0f, 1e-2);
    EXPECT_EQ(far->drawX, far->screenX);
    // The anchor offset is drawY minus 512, taken after the first projection.
    EXPECT_EQ(far->anchorOffsetY, far->drawY - 512.0f);
    EXPECT_NEAR(far->boxScreenX[0], 300.0f, 1e-2) << "the boxes are projected too";
    EXPECT_EQ(shadows->usedCount(), 1) << "shadow mode 0.0: a ground shadow";
    EXPECT_EQ(shadows->e.ownerId[0], far->serial);
    // BossA's objects fly (shadow mode 99.0): no entry.
    Make(BossClass::BossA, 1000);
    EXPECT_EQ(shadows->usedCount(), 1);

    struct Case {
        int32_t difficultyCode;
        int32_t award, item, scaledAward, scaledItem;
    };
    // The rows give the rule. Codes 29 and 5 leave values as they were set. Code 2 multiplies by
    // 1.2 (2500 → 3000, 10000 → 12000) and code 28 by 1.5 (2500 → 3750, 100000 → 150000). The
    // award and the item value scale alike.
    const Case cases[] = {{29, 1000, 1000, 1000, 1000},      {2, 1000, 1000, 1200, 1200},
                          {28, 1000, 1000, 1500, 1500},      {5, 1000, 1000, 1000, 1000},
                          {2, 2500, 10000, 3000, 12000},     {28, 2500, 10000, 3750, 15000},
                          {28, 100000, 20000, 150000, 30000}};
    for (const Case& c : cases) {
        // The construction runs under code 29, which leaves values unscaled, so only the explicit
        // FinishConstruction below sees the case's code.
        difficulty = 29;
        ProbeBoss* b = Make(BossClass::Boss7, 1000);
        b->scoreAward = c.award;
        b->itemValue = c.item;
        difficulty = c.difficultyCode;
        // FinishConstruction reads `difficulty` when it runs. Calling it after writing the fields
        // is what scales the case's award and item instead of the table's.
        b->FinishConstruction();
        EXPECT_EQ(b->scoreAward, c.scaledAward) << c.difficultyCode << " " << c.award;
        EXPECT_EQ(b->itemValue, c.scaledItem) << c.difficultyCode << " " << c.item;
    }
}

TEST_F(BossTest, ClassDefaultsComeFromTheTable) {
    struct Case {
        BossClass c;
        int32_t award, item, moveMode, subMode, slot, frame;
        float shadowMode;
    };
    // Each listed class also gets the same fixed fields: the boss group, fireFlag -1, itemDropFlag
    // 1, linkMode -1 and one object size. BossA alone has shadow mode 99.
    const Case cases[] = {
        {BossClass::Boss0, 1000, 1000, 2, 2, 13, 0, 0.0f},
        {BossClass::Boss1, 100000, 1000, 2, 2, 13, 0, 0.0f},
        {BossClass::Boss2, 1000, 10000, 0, 2, 8, 2, 0.0f},
        {BossClass::Boss3, 1000, 10000, 0, 2, 13, 0, 0.0f},
        {BossClass::Boss4, 100000, 3000, 2, 2, 8, 0, 0.0f},
        {BossClass::Boss5, 1000, 20000, 0, 0, 13, 2, 0.0f},
        {BossClass::Boss6, 1000, 20000, 0, 77, 13, 0, 0.0f},
        {BossClass::Boss9, 1000, 1000, 2, 2, 13, 0, 0.0f},
        {BossClass::BossA, 1000, 1000, 2, 2, 13, 0, 99.0f},
        {BossClass::BossC, 1000, 1000, 2, 2, 24, 0, 0.0f},
    };
    for (const Case& c : cases) {
        ProbeBoss* b = Make(c.c, 1000);
        const int row = static_cast<int>(c.c);
        EXPECT_EQ(b->scoreAward, c.award) << row;
        EXPECT_EQ(b->itemValue, c.item) << row;
        EXPECT_EQ(b->moveMode, c.moveMode) << row;
        EXPECT_EQ(b->subMode, c.subMode) << row;
        EXPECT_EQ(b->textureSlot, c.slot) << row;
        EXPECT_EQ(b->frame, c.frame) << row;
        EXPECT_EQ(b->shadowMode, c.shadowMode) << row;
        EXPECT_EQ(b->groupId, TaskGroup::Boss);
        EXPECT_EQ(b->fireFlag, -1);
        EXPECT_EQ(b->itemDropFlag, 1);
        EXPECT_EQ(b->linkMode, -1);
        EXPECT_EQ(b->size, Boss::kObjectSize) << "every boss object takes the one block size";
    }
}

TEST_F(BossTest, TimeOutPerClass) {
    struct Case {
        const char* what;
        BossClass c;
        int32_t kind;
        int32_t frame;
        float hp;
        bool withScore;
        uint32_t score;
        bool timesOut;
        int32_t award;
    };
    // In these rows only core kinds time out, and only while hp is 0 or more. The limit is
    // bossFrame past 7200, past 8000 for Boss9 and past 12200 for BossA; Boss4 and BossC never
    // time out, and a Boss6 or Boss7 core at hp 99999 is exempt. A score above 20000 (50000 for
    // Boss2) replaces the award with -10000 (-50000), otherwise with 0. The score compares
    // unsigned, so 3000000000 counts as high.
    const Case cases[] = {
        {"score 20000", BossClass::Boss0, 10001, 7201, 50.0f, true, 20000u, true, 0},
        {"score 20001", BossClass::Boss0, 10001, 7201, 50.0f, true, 20001u, true, -10000},
        {"a score past 2^31 compares unsigned", BossClass::Boss0, 10001, 7201, 50.0f, true, 3000000000u, true,
         -10000},
        {"hp exactly 0 still times out", BossClass::Boss0, 10001, 7201, 0.0f, true, 0u, true, 0},
        {"no score task", BossClass::Boss0, 10001, 7201, 50.0f, false, 0u, true, 0},
        {"frame 7200", BossClass::Boss0, 10001, 7200, 50.0f, true, 30000u, false, 1000},
        {"a part", BossClass::Boss0, 1000, 7201, 50.0f, true, 30000u, false, 1000},
        {"already dying", BossClass::Boss0, 10001, 7201, -5.0f, true, 30000u, false, 1000},
        {"Boss2 50000", BossClass::Boss2, 10003, 7201, 50.0f, true, 50000u, true, 0},
        {"Boss2 50001", BossClass::Boss2, 10003, 7201, 50.0f, true, 50001u, true, -50000},
        {"Boss4 never", BossClass::Boss4, 10005, 99999, 50.0f, true, 30000u, false, 100000},
        {"Boss6 immune core", BossClass::Boss6, 10009, 7201, 99999.0f, true, 30000u, false, 1000},
        {"Boss6 mortal core", BossClass::Boss6, 10009, 7201, 50.0f, true, 30000u, true, -10000},
        {"Boss7 immune core", BossClass::Boss7, 10010, 7201, 99999.0f, true, 30000u, false, 1000},
        {"Boss9 8000", BossClass::Boss9, 10012, 8000, 50.0f, true, 30000u, false, 1000},
        {"Boss9 8001", BossClass::Boss9, 10012, 8001, 50.0f, true, 30000u, true, -10000},
        {"BossA 12200", BossClass::BossA, 10013, 12200, 50.0f, true, 30000u, false, 1000},
        {"BossA 12201", BossClass::BossA, 10013, 12201, 50.0f, true, 30000u, true, -10000},
        {"BossB", BossClass::BossB, 10014, 7201, 50.0f, true, 30000u, true, -10000},
        {"BossC never", BossClass::BossC, 10015, 99999, 50.0f, true, 30000u, false, 1000},
    };
    for (const Case& c : cases) {
        // A fresh arena per case keeps the previous case's score task and bosses from being found.
        ShutdownTaskArena();
        InitTaskArena();
        if (c.withScore) {
            AddScore(c.score);
        }
        ProbeBoss* b = Make(c.c, c.kind);
        b->hp = c.hp;
        bossFrame = c.frame;
        b->Update();
        // A time-out sets the item drop flag to -1. Without one, the table's award (1000, or
        // 100000 for Boss4) stays.
        EXPECT_EQ(b->itemDropFlag, c.timesOut ? -1 : 1) << c.what;
        EXPECT_EQ(b->scoreAward, c.award) << c.what;
        if (c.timesOut) {
            EXPECT_LT(b->hp, 0.0f) << c.what;
            EXPECT_EQ(b->state, Boss::kDying) << c.what;
        }
    }
}

// Boss8 times out on the stage clock, not on bossFrame. While the TimeCount has time left nothing
// happens; once GetTimeValue reads 0, the next update drops the item flag and sends hp below 0.
TEST_F(BossTest, TheStageClockEndsBoss8) {
    AddScore(0u);
    TimeCount* clock = CreateTask<TimeCount>(0.2f, TimeCount::kStageLimit, 0, 1, 0);
    ProbeBoss* b = Make(BossClass::Boss8, 10011);
    b->Update();
    EXPECT_EQ(b->itemDropFlag, 1) << "a second is left";
    clock->minutes = clock->seconds = clock->fraction = 0;
    ASSERT_EQ(clock->GetTimeValue(), 0);
    b->Update();
    EXPECT_EQ(b->itemDropFlag, -1);
    EXPECT_LT(b->hp, 0.0f);
}

// While paused, only the Boss0 core's time-out runs. It sets hp to exactly -1 and the drop flag to
// -1 but leaves the state at 3, and neither boss logs a hook. Boss1 keeps its default hp of 100.
TEST_F(BossTest, OnlyBoss0TimesOutWhilePaused) {
    AddScore(0u);
    ProbeBoss* first = Make(BossClass::Boss0, 10001);
    ProbeBoss* other = Make(BossClass::Boss1, 10002);
    first->state = other->state = 3;
    bossFrame = 7201;
    runState = kRunPaused;
    first->Update();
    other->Update();
    EXPECT_EQ(first->hp, -1.0f);
    EXPECT_EQ(first->itemDropFlag, -1);
    EXPECT_EQ(other->hp, 100.0f);
    EXPECT_EQ(first->state, 3) << "nothing else runs while paused";
    EXPECT_EQ(other->state, 3);
    EXPECT_TRUE(log.empty());
}

TEST_F(BossTest, DeathThresholdsPerClassAndKind) {
    struct Case {
        BossClass c;
        int32_t kind;
        float maxHp;
        float threshold;
    };
    // Each row pairs a class and kind with the hp at which destruction happens. maxHp is set
    // alongside, and the rows only show the threshold each pair yields, e.g. the Boss0 core with
    // maxHp 600 at -96 and Boss0 kind 1010 with 64 at -48.
    const Case cases[] = {
        {BossClass::Boss0, 10001, 600.0f, -96.0f}, {BossClass::Boss0, 1010, 64.0f, -48.0f},
        {BossClass::Boss0, 1000, 200.0f, -96.0f},  {BossClass::Boss1, 1000, 200.0f, -36.0f},
        {BossClass::Boss1, 10002, 800.0f, -96.0f}, {BossClass::Boss2, 2004, 50.0f, -100.0f},
        {BossClass::Boss3, 10004, 50.0f, -100.0f}, {BossClass::Boss3, 1000, 50.0f, -32.0f},
        {BossClass::Boss4, 1000, 50.0f, -100.0f},  {BossClass::Boss5, 10007, 50.0f, -100.0f},
        {BossClass::Boss5, 1000, 50.0f, -128.0f},  {BossClass::Boss5, 1001, 50.0f, -128.0f},
        {BossClass::Boss5, 1002, 50.0f, -32.0f},   {BossClass::Boss6, 10009, 50.0f, -100.0f},
        {BossClass::Boss6, 1000, 50.0f, -80.0f},   {BossClass::Boss7, 1000, 50.0f, -16.0f},
        {BossClass::Boss7, 10010, 50.0f, -96.0f},  {BossClass::Boss8, 1000, 50.0f, -48.0f},
        {BossClass::Boss8, 1001, 50.0f, -24.0f},   {BossClass::Boss8, 1003, 50.0f, -16.0f},
        {BossClass::Boss8, 1004, 50.0f, -16.0f},   {BossClass::Boss8, 1002, 50.0f, -96.0f},
        {BossClass::Boss9, 1000, 50.0f, -96.0f},   {BossClass::BossA, 1000, 50.0f, -96.0f},
        {BossClass::BossB, 1000, 50.0f, -48.0f},   {BossClass::BossB, 1001, 50.0f, -24.0f},
        {BossClass::BossB, 10014, 50.0f, -96.0f},  {BossClass::BossC, 1001, 50.0f, -24.0f},
    };
    for (const Case& c : cases) {
        // At 0.1 above the threshold there must be no destruction, and exactly at it there must be
        // one, so the comparison includes equality.
        for (const float offset : {0.1f, 0.0f}) {
            log.clear();
            ProbeBoss* b = Make(c.c, c.kind);
            b->maxHp = c.maxHp;
            b->hp = c.threshold + offset;
            b->Update();
            EXPECT_EQ(Has(log, "destroyed"), offset == 0.0f)
                << static_cast<int>(c.c) << " kind " << c.kind << " at " << c.threshold + offset;
        }
    }
}

// hp 0 counts as alive, and the state stays at the default 2. A wreck already in the kRemoved
// state below its threshold is skipped, so OnDestroyed does not run a second time.
TEST_F(BossTest, HpExactlyZeroIsNotDyingAndAStayingWreckIsNotDestroyedAgain) {
    ProbeBoss* zero = Make(BossClass::Boss0, 1000);
    zero->hp = 0.0f;
    zero->Update();
    EXPECT_FALSE(Has(log, "dying"));
    EXPECT_EQ(zero->state, 2);
    log.clear();
    ProbeBoss* wreck = Make(BossClass::Boss6, 1000);
    wreck->hp = -200.0f;
    wreck->state = Boss::kRemoved;
    wreck->Update();
    EXPECT_FALSE(Has(log, "destroyed"));
}

TEST_F(BossTest, FireMarginsPerClass) {
    struct Case {
        BossClass c;
        float x, y;
        int32_t pattern;
        bool fires;
    };
    // Bounds read from the rows are inclusive at the edge and fail half a pixel past it. Boss0
    // fires for draw x 0..800 and y up to 768. BossB reaches x 928, Boss8 1056, Boss4 864, Boss6 y
    // 896 and Boss9 y -128. Pattern 29 fires at x 2000 for Boss6 but not for Boss7.
    const Case cases[] = {
        {BossClass::Boss0, 800.0f, 300.0f, 5, true},    {BossClass::Boss0, 800.5f, 300.0f, 5, false},
        {BossClass::Boss0, 0.0f, 300.0f, 5, true},      {BossClass::Boss0, -0.5f, 300.0f, 5, false},
        {BossClass::Boss0, 400.0f, 768.0f, 5, true},    {BossClass::Boss0, 400.0f, 768.5f, 5, false},
        {BossClass::BossB, 928.0f, 300.0f, 5, true},    {BossClass::BossB, 928.5f, 300.0f, 5, false},
        {BossClass::Boss9, 400.0f, -128.0f, 5, true},   {BossClass::Boss9, 400.0f, -128.5f, 5, false},
        {BossClass::Boss8, 1056.0f, 300.0f, 5, true},   {BossClass::Boss8, 1056.5f, 300.0f, 5, false},
        {BossClass::Boss4, 864.0f, 300.0f, 5, true},    {BossClass::Boss4, 864.5f, 300.0f, 5, false},
        {BossClass::Boss6, 800.5f, 300.0f, 5, false},   {BossClass::Boss6, 400.0f, 896.0f, 5, true},
        {BossClass::Boss6, 400.0f, 896.5f, 5, false},   {BossClass::Boss6, 2000.0f, 300.0f, 29, true},
        {BossClass::Boss7, 2000.0f, 300.0f, 29, false},
    };
    for (const Case& c : cases) {
        log.clear();
        ProbeBoss* b = Make(c.c, 1000);
        b->fireOnBehave = c.pattern;
        b->drawX = c.x;
        b->drawY = c.y;
        b->Update();
        EXPECT_EQ(Has(log, "fire " + std::to_string(c.pattern)), c.fires)
            << static_cast<int>(c.c) << " at (" << c.x << ", " << c.y << ")";
        EXPECT_EQ(b->fireFlag, -1) << "cleared at the gate or after the volley";
    }
    log.clear();
    ProbeBoss* held = Make(BossClass::Boss0, 1000);
    held->fireOnBehave = 5;
    // With enemy fire disabled (-1), even an on-screen Boss0 skips its volley.
    enemyFireEnabled = -1;
    held->Update();
    EXPECT_FALSE(Has(log, "fire 5"));
}

TEST_F(BossTest, ContactRulesPerClass) {
    struct Case {
        const char* what;
        BossClass c;
        int32_t kind;
        int32_t difficultyCode;
        int32_t state;
        float halfSize;
        float boxX; // screen x of the box; the ship spans 392..408
        bool touches;
    };
    // The ship's 16 x 16 box spans 392..408, and overlap is strict: a zero-size box at 400
    // touches, one at 408 does not. States 41, 42 and 43 never touch, and dying (18) touches
    // except for Boss1. Boss2 touches only on code 28, and Boss3 does not touch on 29. A zero-size
    // box touches for Boss0, Boss1, BossB and BossC but not for Boss5, Boss7 or BossA, and Boss6
    // kind 1005 never touches.
    const Case cases[] = {
        {"Boss0 box over the ship", BossClass::Boss0, 1000, 29, 2, 16.0f, 400.0f, true},
        {"Boss0 zero-size box inside the ship", BossClass::Boss0, 1000, 29, 2, 0.0f, 400.0f, true},
        {"Boss0 zero-size box on the ship's edge", BossClass::Boss0, 1000, 29, 2, 0.0f, 408.0f, false},
        {"Boss0 dying still touches", BossClass::Boss0, 1000, 29, 18, 16.0f, 400.0f, true},
        {"Boss0 in its entry", BossClass::Boss0, 1000, 29, 42, 16.0f, 400.0f, false},
        {"Boss0 held back", BossClass::Boss0, 1000, 29, 41, 16.0f, 400.0f, false},
        {"Boss0 entry glow", BossClass::Boss0, 1000, 29, 43, 16.0f, 400.0f, false},
        {"Boss1 dying never touches", BossClass::Boss1, 1000, 29, 18, 16.0f, 400.0f, false},
        {"Boss1 zero-size box", BossClass::Boss1, 1000, 29, 2, 0.0f, 400.0f, true},
        {"Boss2 on NORMAL", BossClass::Boss2, 2000, 2, 2, 16.0f, 400.0f, false},
        {"Boss2 on HARD", BossClass::Boss2, 2000, 28, 2, 16.0f, 400.0f, true},
        {"Boss2 unscaled box reaches", BossClass::Boss2, 2000, 28, 2, 16.0f, 420.0f, true},
        {"Boss0 scaled box falls short", BossClass::Boss0, 1000, 28, 2, 16.0f, 420.0f, false},
        {"Boss3 on EASY", BossClass::Boss3, 1000, 29, 2, 16.0f, 400.0f, false},
        {"Boss3 on NORMAL", BossClass::Boss3, 1000, 2, 2, 16.0f, 400.0f, true},
        {"Boss5 zero-size box", BossClass::Boss5, 1000, 29, 2, 0.0f, 400.0f, false},
        {"Boss6 wall kind", BossClass::Boss6, 1005, 29, 2, 16.0f, 400.0f, false},
        {"Boss6 other kind", BossClass::Boss6, 1003, 29, 2, 16.0f, 400.0f, true},
        {"Boss7 zero-size box", BossClass::Boss7, 1000, 29, 2, 0.0f, 400.0f, false},
        {"Boss7 dying", BossClass::Boss7, 1000, 29, 18, 16.0f, 400.0f, true},
        {"BossA zero-size box", BossClass::BossA, 1000, 29, 2, 0.0f, 400.0f, false},
        {"BossB zero-size box", BossClass::BossB, 1000, 29, 2, 0.0f, 400.0f, true},
        {"BossC zero-size box", BossClass::BossC, 1000, 29, 2, 0.0f, 400.0f, true},
    };
    for (const Case& c : cases) {
        ShutdownTaskArena();
        InitTaskArena();
        links.contacts = links.knockBacks = 0;
        AddShip();
        difficulty = c.difficultyCode;
        ProbeBoss* b = Make(c.c, c.kind);
        // A scale of 0.1 separates classes that scale their box from those that do not. Boss0's
        // half-size 16 shrinks to 1.6, covering 418.4..421.6 and missing the ship, while Boss2's
        // unscaled 16 covers 404..436 and reaches it.
        b->scaleX = b->scaleY = 0.1f;
        b->hitHalfW = b->hitHalfH = c.halfSize;
        b->state = c.state;
        b->boxScreenX[0] = c.boxX;
        b->boxScreenY[0] = 300.0f;
        b->Update();
        EXPECT_EQ(links.contacts, c.touches ? 1 : 0) << c.what;
        // Each touch deals damage kind 1 of 16 and one knock-back from the box's screen position,
        // with limit 4 and flag 9999.
        if (c.touches) {
            EXPECT_EQ(links.damageKind, 1) << c.what;
            EXPECT_EQ(links.damageTaken, 16.0f) << c.what;
            EXPECT_EQ(links.knockBacks, 1) << c.what;
            EXPECT_EQ(links.knockX, c.boxX) << c.what;
            EXPECT_EQ(links.knockY, 300.0f) << c.what;
            EXPECT_EQ(links.knockLimit, 4.0f) << c.what;
            EXPECT_EQ(links.knockFlag, 9999) << c.what;
        }
    }
}

TEST_F(BossTest, NoContactWhileTheShipCannotBeHurtOrIsOutOfPlay) {
    struct Case {
        const char* what;
        int32_t hitState, layer, shipState;
    };
    // Each condition blocks contact on its own: player hit state 62, the boss's hit layer 77, or
    // the ship in state 45 or 46.
    const Case cases[] = {{"player cannot be hurt", 62, 76, 2},
                          {"layer 77", 2, 77, 2},
                          {"ship in state 46", 2, 76, 46},
                          {"ship in state 45", 2, 76, 45}};
    for (const Case& c : cases) {
        ShutdownTaskArena();
        InitTaskArena();
        links.contacts = 0;
        TaskEx* ship = AddShip();
        ship->state = c.shipState;
        playerHitState = c.hitState;
        ProbeBoss* b = Make(BossClass::Boss0, 1000);
        b->hitLayer = c.layer;
        b->boxScreenX[0] = 400.0f;
        b->boxScreenY[0] = 300.0f;
        b->Update();
        EXPECT_EQ(links.contacts, 0) << c.what;
    }
}

TEST_F(BossTest, TheFrameRunsInItsOrder) {
    AddShip();
    AddStandIn(TaskGroup::Item);
    AddScore(0u);
    ProbeBoss* b = Make(BossClass::Boss7, 1000);
    b->boxScreenX[0] = 400.0f;
    b->boxScreenY[0] = 300.0f;
    // Starting in kHitFlash shows the flash resolves to state 2 before Behave runs, since the log
    // records "behave state 2".
    b->state = Boss::kHitFlash;
    b->fireOnBehave = 5;
    b->moveOnBehave = 10.0f;
    const float screenBefore = b->screenX;
    links.log.clear();
    b->Update();
    // The flash is over before the behaviour; the fire gate follows it; the projection comes last.
    const std::vector<std::string> expected = {"behave state 2", "fire 5"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(links.log, std::vector<std::string>{"contact"});
    // The projection adds the 10 the behaviour moved, so it runs after Behave in the same update,
    // and drawX follows screenX.
    EXPECT_NEAR(b->screenX, screenBefore + 10.0f, 1e-2);
    EXPECT_EQ(b->drawX, b->screenX);
}

// A Boss7 part at its threshold carries on after OnDestroyed: the dying step, the behaviour in
// dying state 18, and the fire gate. It is still unlinked from the boss group at once and drops
// one item.
TEST_F(BossTest, ADestroyedObjectOfMostClassesRunsItsFrameToTheEnd) {
    AddStandIn(TaskGroup::Item);
    AddScore(0u);
    ProbeBoss* b = Make(BossClass::Boss7, 1002);
    b->hp = -96.0f;
    b->fireOnBehave = 5;
    b->Update();
    const std::vector<std::string> expected = {"destroyed", "dying", "behave state 18", "fire 5"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(b->alive, 0) << "unlinked at once";
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), 0);
    EXPECT_EQ(links.items.size(), 1u);
}

// For Boss0, Boss1, Boss2 and Boss4 the frame stops right after OnDestroyed; no dying step,
// behaviour or volley follows.
TEST_F(BossTest, ADestroyedObjectOfTheFirstBossesEndsItsFrame) {
    for (BossClass c : {BossClass::Boss0, BossClass::Boss1, BossClass::Boss2, BossClass::Boss4}) {
        log.clear();
        ProbeBoss* b = Make(c, 1002);
        b->hp = -200.0f;
        b->fireOnBehave = 5;
        b->Update();
        EXPECT_EQ(log, std::vector<std::string>{"destroyed"}) << static_cast<int>(c);
        EXPECT_EQ(b->alive, 0);
    }
}

// OnDestroyed marks Boss2, Boss3 and Boss5 objects kRemoved, which is the state the staying-wreck
// case skips. Other classes keep their state, and each object is unlinked.
TEST_F(BossTest, Boss2Boss3AndBoss5MarkWhatTheyDelete) {
    for (BossClass c : {BossClass::Boss2, BossClass::Boss3, BossClass::Boss5}) {
        ProbeBoss* marked = Make(c, 1000);
        marked->OnDestroyed();
        EXPECT_EQ(marked->state, Boss::kRemoved) << static_cast<int>(c);
        EXPECT_EQ(marked->alive, 0);
    }
    ProbeBoss* plain = Make(BossClass::Boss7, 1000);
    plain->OnDestroyed();
    EXPECT_EQ(plain->state, 2);
    EXPECT_EQ(plain->alive, 0);
}

TEST_F(BossTest, DestructionRewards) {
    struct Case {
        const char* what;
        BossClass c;
        int32_t kind;
        int32_t dropFlag;
        float hp;
        int32_t phaseBefore, phaseAfter;
        bool item;
    };
    // Destroying a core moves gamePhase from 13 to 30 but leaves phase 9 alone. Kind 10013 is a
    // core of BossA only, and 10006 ends no fight. An item of type 100 carrying itemValue drops
    // unless the time-out cleared the drop flag or a Boss5 object reached -999.
    const Case cases[] = {
        {"a part", BossClass::Boss0, 1000, 1, -96.0f, 13, 13, true},
        {"a core ends the fight", BossClass::Boss0, 10001, 1, -96.0f, 13, 30, true},
        {"not with the ship down", BossClass::Boss0, 10001, 1, -96.0f, 9, 9, true},
        {"after the time-out: no item", BossClass::Boss0, 10001, -1, -96.0f, 13, 30, false},
        {"Boss5 at -999: no item", BossClass::Boss5, 1002, 1, -999.0f, 13, 13, false},
        {"Boss7 at -999: an item", BossClass::Boss7, 1002, 1, -999.0f, 13, 13, true},
        {"10013 is no core of Boss9", BossClass::Boss9, 10013, 1, -96.0f, 13, 13, true},
        {"10013 ends BossA's fight", BossClass::BossA, 10013, 1, -96.0f, 13, 30, true},
        {"10006 ends no fight", BossClass::Boss4, 10006, 1, -100.0f, 13, 13, true},
    };
    for (const Case& c : cases) {
        ShutdownTaskArena();
        InitTaskArena();
        links.items.clear();
        AddStandIn(TaskGroup::Item);
        Score* score = AddScore(100u);
        gamePhase = c.phaseBefore;
        ProbeBoss* b = Make(c.c, c.kind);
        b->hp = c.hp;
        b->itemDropFlag = c.dropFlag;
        b->itemValue = 777;
        b->scoreAward = 1500;
        b->Update();
        EXPECT_EQ(gamePhase, c.phaseAfter) << c.what;
        ASSERT_EQ(links.items.size(), c.item ? 1u : 0u) << c.what;
        if (c.item) {
            EXPECT_EQ(links.items[0].type, 100);
            EXPECT_EQ(links.items[0].value, 777);
        }
        // The award is added whatever else happens: 100 plus 1500 gives 1600 in every row, and the
        // stage best follows it.
        EXPECT_EQ(score->score, 1600u) << c.what;
        EXPECT_EQ(score->stageBest, 1600u) << c.what;
    }
}

// A signed award is added to an unsigned 32-bit score. 20001 − 10000 = 10001 leaves the best of
// 50000 alone. 5 − 10 wraps to 2^32 − 5 = 4294967291, which compares as larger and raises the
// best.
TEST_F(BossTest, TheAwardWrapsAndTheBestOnlyRises) {
    Score* score = AddScore(20001u);
    score->stageBest = 50000u;
    ProbeBoss* b = Make(BossClass::Boss0, 10001);
    b->hp = -96.0f;
    b->scoreAward = -10000;
    b->Update();
    EXPECT_EQ(score->score, 10001u);
    EXPECT_EQ(score->stageBest, 50000u);
    score->score = 5u;
    ProbeBoss* again = Make(BossClass::Boss0, 1000);
    again->hp = -96.0f;
    again->scoreAward = -10;
    again->Update();
    EXPECT_EQ(score->score, 4294967291u) << "32-bit wrap";
    EXPECT_EQ(score->stageBest, 4294967291u) << "unsigned comparison";
}

TEST_F(BossTest, TheBurstDrawsItsScalesFirstAndFragmentSpeedsOnlyWithABlock) {
    // What one explosion's own constructor draws.
    const uint64_t ownDraws =
        DrawsMadeBy([] { CreateTask<Explosion>(0.1f, 0, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f); });
    // Kind 4 is the fragment. Its constructor's draw count is measured apart from kind 0 because
    // the reference generator must skip exactly what each constructor uses.
    const uint64_t fragmentDraws =
        DrawsMadeBy([] { CreateTask<Explosion>(0.1f, 4, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f); });
    // The measuring explosions are deleted, so Explosions() later holds only the four the burst
    // makes.
    for (int32_t n = CountTasksOfGroup(TaskGroup::Explosion); n > 0; --n) {
        DeleteTask(FindTaskByGroup(TaskGroup::Explosion, 0));
    }
    ProbeBoss* b = Make(BossClass::Boss7, 1000);
    b->velX = 1.5f;
    b->velY = -0.5f;
    // Seeding the game generator and the reference with the same value lets the test replay each
    // draw. Skip moves the reference past the draws made inside the Explosion constructors.
    GameSrand(777u);
    ReferenceRand ref(777u);
    b->Burst(b->worldX, b->worldY);
    const std::vector<Explosion*> made = Explosions();
    ASSERT_EQ(made.size(), 4u);
    // The core explosion's scale is drawn before its constructor runs: a draw of 22 gives 22 % 15
    // = 7, so the scale is 0.7 + 1 = 1.7. The core explosion moves with the boss's velocity.
    const float s0 = static_cast<float>(ref.Next() % 15) / 10.0f + 1.0f;
    ref.Skip(ownDraws);
    EXPECT_EQ(made[0]->kind, 0);
    EXPECT_EQ(made[0]->scaleX, s0);
    EXPECT_EQ(made[0]->velocityX, 1.5f);
    EXPECT_EQ(made[0]->velocityY, -0.5f);
    for (int i = 1; i < 4; ++i) {
        // Each of the three fragments draws its scale, then its y speed, then its x speed. Speeds
        // are r % 80 / 10 − 2, so a draw of 35 gives 1.5 and the range is −2 to 5.9.
        const float s = static_cast<float>(ref.Next() % 15) / 10.0f + 1.0f;
        const float vy = static_cast<float>(ref.Next() % 80) / 10.0f - 2.0f;
        const float vx = static_cast<float>(ref.Next() % 80) / 10.0f - 2.0f;
        ref.Skip(fragmentDraws);
        EXPECT_EQ(made[i]->kind, 4);
        EXPECT_EQ(made[i]->scaleX, s) << i;
        EXPECT_EQ(made[i]->scaleY, s) << i;
        EXPECT_EQ(made[i]->velocityY, vy) << i;
        EXPECT_EQ(made[i]->velocityX, vx) << i;
    }
    EXPECT_EQ(GameRand(), ref.Next()) << "nothing more was drawn";
}

// Both bosses are made before the filler takes the rest of the arena, so they exist while every
// later allocation fails.
TEST_F(BossTest, ABurstWithAFullArenaStillDrawsItsScales) {
    ProbeBoss* burstCore = Make(BossClass::BossC, 10015);
    ProbeBoss* b = Make(BossClass::Boss7, 1000);
    const size_t used = static_cast<size_t>(taskArenaTop - taskArenaBase);
    // The filler leaves 64 bytes free, too few for an explosion, so no block is handed out.
    void* filler = AllocTask(static_cast<uint32_t>(kTaskArenaSize - used - 64), 0.99f);
    ASSERT_NE(filler, nullptr);
    // Without blocks, Boss7 still makes four draws, one scale per explosion, and draws none of the
    // fragments' speeds.
    EXPECT_EQ(DrawsMadeBy([&] { b->Burst(0.0f, 0.0f); }), 4u);
    EXPECT_EQ(DrawsMadeBy([&] { burstCore->Burst(0.0f, 0.0f); }), 3u) << "the final boss has two fragments";
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Explosion), 0);
    ReleaseTask(static_cast<Task*>(filler));
}

TEST_F(BossTest, TheDyingStepDrawsItsOffsetsAfterTheBlock) {
    struct Spread {
        BossClass c;
        int32_t modulus;
    };
    const uint64_t ownDraws =
        DrawsMadeBy([] { CreateTask<Explosion>(0.1f, 2, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f); });
    for (const Spread& sp : {Spread{BossClass::Boss7, 32}, Spread{BossClass::BossB, 64}}) {
        ShutdownTaskArena();
        InitTaskArena();
        ProbeBoss* b = Make(sp.c, 1000);
        b->hp = -10.0f;
        GameSrand(4242u);
        ReferenceRand ref(4242u);
        float hp = -10.0f;
        size_t made = 0;
        // Each dying step draws r % 15. Only r of 1, 3, 7 or 10 costs one hp and places a kind 2
        // explosion at scale 0.75. That step draws the y offset and then the x offset below the
        // class's modulus, before the explosion's own draws.
        for (int frame = 0; frame < 60; ++frame) {
            b->DyingStep();
            const int32_t r = ref.Next() % 15;
            EXPECT_EQ(b->state, Boss::kDying);
            if (r != 7 && r != 10 && r != 1 && r != 3) {
                EXPECT_EQ(b->hp, hp) << frame;
                continue;
            }
            hp -= 1.0f;
            EXPECT_EQ(b->hp, hp) << frame;
            const float dy = static_cast<float>(ref.Next() % sp.modulus);
            const float dx = static_cast<float>(ref.Next() % sp.modulus);
            ref.Skip(ownDraws);
            const std::vector<Explosion*> all = Explosions();
            ASSERT_EQ(all.size(), made + 1) << frame;
            const Explosion* e = all[made++];
            // Signs follow r: 1 gives +x and +y, 10 gives +x and −y, 7 gives −x and +y, and 3
            // gives −x and −y.
            const float sx = r == 10 || r == 1 ? 1.0f : -1.0f;
            const float sy = r == 7 || r == 1 ? 1.0f : -1.0f;
            EXPECT_EQ(e->kind, 2);
            EXPECT_EQ(e->scaleX, 0.75f);
            EXPECT_NEAR(e->worldX, b->worldX + sx * dx, 1e-3) << "r " << r;
            EXPECT_NEAR(e->worldY, b->worldY + sy * dy, 1e-3) << "r " << r;
        }
        // With seed 4242, more than five of the 60 steps place a blast, so the offsets are checked
        // on several explosions.
        EXPECT_GT(made, 5u);
    }
}

TEST_F(BossTest, WhoCancelsTheBulletsWhileDying) {
    struct Case {
        BossClass c;
        int32_t kind;
        int32_t difficultyCode;
        bool cancels;
    };
    // Cancelling depends on class, kind and difficulty together. The Boss0 core cancels on code
    // 28, and Boss0 kinds 1000 and 1001 cancel on 29, but 1000 does not on code 2 and kind 1010
    // never does. The Boss1 core cancels on code 2 but its part does not. Boss2 kind 2005 cancels
    // on 29 but not on 28. The BossB and BossA cores cancel on code 2, and the Boss9 part does
    // not.
    const Case cases[] = {
        {BossClass::Boss0, 10001, 28, true}, {BossClass::Boss0, 1000, 29, true},
        {BossClass::Boss0, 1001, 29, true},  {BossClass::Boss0, 1000, 2, false},
        {BossClass::Boss0, 1010, 29, false}, {BossClass::Boss1, 10002, 2, true},
        {BossClass::Boss1, 1000, 29, false}, {BossClass::Boss2, 2005, 29, true},
        {BossClass::Boss2, 2005, 28, false}, {BossClass::BossB, 10014, 2, true},
        {BossClass::BossA, 10013, 2, true},  {BossClass::Boss9, 1000, 29, false},
    };
    AddStandIn(TaskGroup::EnemyShot2);
    for (const Case& c : cases) {
        links.cancels = 0;
        difficulty = c.difficultyCode;
        ProbeBoss* b = Make(c.c, c.kind);
        b->hp = -1.0f;
        b->DyingStep();
        EXPECT_EQ(links.cancels, c.cancels ? 1 : 0) << static_cast<int>(c.c) << " kind " << c.kind;
    }
}

// The harness checks that the record's digest covers each field of Boss, starting from a
// default-constructed one.
TEST_F(BossTest, DigestCoversTheRecord) {
    Boss* bare = CreateTask<Boss>(0.5f);
    ExpectDigestCoversFields<Boss>(*bare);
}

// A default-constructed Boss with a core kind, hp far below any threshold and bossFrame 9000 would
// time out or be destroyed if it were a class boss. Here it neither moves, unlinks nor draws.
TEST_F(BossTest, ABareRecordNeitherUpdatesNorDraws) {
    Boss* bare = CreateTask<Boss>(0.5f);
    bare->kind = 10001;
    bare->hp = -200.0f;
    bare->screenX = 123.0f;
    bossFrame = 9000;
    bare->Update();
    bare->Draw(sprite.get());
    EXPECT_EQ(bare->screenX, 123.0f);
    EXPECT_EQ(bare->alive, 1);
    EXPECT_EQ(drawCount, 0);
}

} // namespace

} // namespace BossTest_file
