// The result board's rows at their boundaries, for the stages' parameter rows.
#include <cstdio>
#include <cstring>
#include <string>

#include "StageFixture.h"
#include "hud/Score.h"
#include "hud/TimeCount.h"
#include "stages/CreateStage.h"
#include "stages/Stage0.h"
#include "stages/Stage1.h"
#include "stages/StageBase.h"
#include "stages/StageParams.h"
#include "text/message.h"

namespace StageResultBoardTest_file {

namespace {

using stagetest::StageTest;

// Runs single steps of the result board in isolation, reading the ranking points, score lines and
// Score fields that each step leaves behind.
class StageBoard : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        // Difficulty code 2 unless a case sets another; RankingSum varies it.
        difficulty = 2;
    }
    // A stage of the given id on its board, with a score task unless told otherwise.
    StageBase* Board(int32_t id, bool withScore = true) {
        if (withScore) {
            score = CreateTask<Score>(0.93f, Score::kModeRun, 0);
        }
        StageBase* s = CreateStage(id, 1);
        // Phase 31 is the phase in which the board runs.
        gamePhase = 31;
        return s;
    }
    // Runs the board's step that reaches `value`.
    static void At(StageBase* s, int32_t value) {
        s->resultCounter = value - 1;
        s->ResultBoardStep();
        ASSERT_EQ(s->resultCounter, value);
    }
    // Exact text match over every Message task, padding included.
    static bool LineShown(const char* text) {
        for (int i = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Message, i); ++i) {
            if (std::strcmp(static_cast<message*>(t)->text, text) == 0) {
                return true;
            }
        }
        return false;
    }
    // Deletes from index 0 until the group is empty, so a case that reuses one board does not see
    // the previous case's lines.
    static void ClearLines() {
        while (TaskEx* t = FindTaskByGroup(TaskGroup::Message, 0)) {
            DeleteTask(t);
        }
    }
    // Zeroes the score, the best and the counts the rows read, so each case's added score can be
    // compared with zero as its base.
    void ResetScore() {
        score->score = 0;
        score->stageBest = 0;
        score->destroyedCount = score->appearedCount = score->overBreakCount = score->itemsCollected = 0;
        score->damageTaken = 0.0f;
    }
    Score* score = nullptr;
};

// The step at 200 adds destroyed × the stage's multiplier to both score and best and adds ratio
// points; for example stage 0 at 7 of 10 gives 110 points and 7 × 300 = 2100, and with 5 destroyed
// out of 0 appeared it still adds 1500, at 30 points.
TEST_F(StageBoard, DestructionRatioRows) {
    const struct {
        int32_t id, destroyed, appeared, points;
        uint32_t added;
    } cases[] = {
        {0, 3, 10, 40, 900},     {0, 0, 10, 30, 0},       {0, 5, 0, 30, 1500},    {0, 7, 10, 110, 2100},
        {0, 2, 10, 30, 600},     {0, 18, 20, 150, 5400},  {0, 19, 20, 160, 5700}, {0, 17, 20, 140, 5100},
        {1, 3, 10, 40, 300},     {1, 19, 20, 160, 1900},  {2, 3, 10, 70, 300},    {2, 0, 10, 50, 0},
        {2, 19, 20, 170, 1900},  {2, 17, 20, 150, 1700},  {3, 3, 10, 70, 300},    {3, 5, 0, 50, 500},
        {3, 19, 20, 150, 1900},  {3, 11, 20, 90, 1100},   {6, 3, 10, 40, 900},    {6, 19, 20, 160, 5700},
        {7, 3, 10, 40, 1500},    {7, 19, 20, 160, 9500},  {9, 3, 10, 70, 1500},   {9, 0, 10, 50, 0},
        {9, 19, 20, 150, 9500},  {10, 4, 10, 50, 800},    {10, 5, 10, 70, 1000},  {10, 0, 0, 50, 0},
        {10, 17, 20, 130, 3400}, {10, 19, 20, 150, 3800}, {13, 0, 10, 80, 0},     {13, 2, 10, 80, 100},
        {13, 3, 10, 120, 150},   {13, 17, 20, 155, 850},  {13, 18, 20, 160, 900}, {13, 5, 0, 80, 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << ": " << c.destroyed << "/" << c.appeared);
        ShutdownTaskArena();
        InitTaskArena();
        StageBase* s = Board(c.id);
        ResetScore();
        score->destroyedCount = c.destroyed;
        score->appearedCount = c.appeared;
        // Points start from zero so the value read afterwards is only what this row adds.
        rankingPoints = 0;
        At(s, 200);
        EXPECT_EQ(rankingPoints, c.points);
        EXPECT_EQ(score->score, c.added);
        EXPECT_EQ(score->stageBest, c.added);
        EXPECT_TRUE(LineShown("DESTRUCTION BONUS"));
        // The multiplier line per stage: 300 on stages 0 and 6, 500 on 7 and 9, 200 on 10, 50 on
        // 13, 100 elsewhere.
        const char* multiplier = c.id == 0 || c.id == 6   ? " x   300"
                                 : c.id == 7 || c.id == 9 ? " x   500"
                                 : c.id == 10             ? " x   200"
                                 : c.id == 13             ? " x    50"
                                                          : " x   100";
        EXPECT_TRUE(LineShown(multiplier));
    }
}

// The step at 220 adds 5 × the time value to the score and time points from stage 0's ladder: 0
// gives 60, 1 to 499 give 80, 500 gives 90, 5999 gives 135, 6000 and above give 140.
TEST_F(StageBoard, TimeRows) {
    StageBase* s = Board(0);
    const struct {
        int32_t minutes, seconds, hundredths, value, points;
    } cases[] = {
        {0, 0, 0, 0, 60},       {0, 0, 1, 1, 80},     {0, 4, 99, 499, 80},   {0, 5, 0, 500, 90},
        {0, 59, 99, 5999, 135}, {1, 0, 0, 6000, 140}, {2, 0, 0, 12000, 140},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ResetScore();
        // The time value is minutes × 6000 + seconds × 100 + hundredths, with fraction holding
        // hundredths × 10; for example 0:04 and fraction 990 give 499.
        TimeCount* clock = CreateTask<TimeCount>(0.9f, TimeCount::kStageLimit, c.minutes, c.seconds, 0);
        clock->fraction = c.hundredths * 10;
        ASSERT_EQ(clock->GetTimeValue(), c.value);
        rankingPoints = 0;
        At(s, 220);
        EXPECT_EQ(rankingPoints, c.points);
        EXPECT_EQ(score->score, static_cast<uint32_t>(5 * c.value));
        // The same board and score task are reused, so each clock is deleted and the next case
        // finds only its own.
        DeleteTask(clock);
    }
    // Without a clock the time is 0.
    ResetScore();
    rankingPoints = 0;
    At(s, 220);
    EXPECT_EQ(rankingPoints, 60);
    EXPECT_EQ(score->score, 0u);
}

// The time ladders and multipliers of the later stages.
TEST_F(StageBoard, TimeRowsByStage) {
    const struct {
        int32_t id, value, points, multiplier;
    } cases[] = {
        {2, 0, 60, 5},      {2, 1999, 100, 5},  {2, 2000, 110, 5},  {2, 7000, 140, 5},   {3, 2499, 100, 3},
        {3, 2500, 110, 3},  {3, 9999, 135, 3},  {3, 10000, 140, 3}, {4, 0, 50, 5},       {4, 1, 80, 5},
        {4, 9999, 130, 5},  {4, 10000, 140, 5}, {6, 1499, 100, 5},  {6, 9999, 140, 5},   {6, 10000, 145, 5},
        {7, 0, 65, 5},      {7, 999, 80, 5},    {7, 7999, 120, 5},  {7, 8999, 130, 5},   {7, 9000, 140, 5},
        {9, 0, 60, 5},      {9, 6999, 140, 5},  {9, 7000, 150, 5},  {10, 0, 50, 5},      {10, 1, 90, 5},
        {10, 7999, 140, 5}, {10, 8000, 150, 5}, {13, 0, 60, 5},     {13, 10499, 150, 5}, {13, 10500, 155, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << ": " << c.value);
        ShutdownTaskArena();
        InitTaskArena();
        StageBase* s = Board(c.id);
        ResetScore();
        TimeCount* clock =
            CreateTask<TimeCount>(0.9f, TimeCount::kStageLimit, c.value / 6000, c.value / 100 % 60, 0);
        clock->fraction = c.value % 100 * 10;
        ASSERT_EQ(clock->GetTimeValue(), c.value);
        rankingPoints = 0;
        At(s, 220);
        EXPECT_EQ(rankingPoints, c.points);
        EXPECT_EQ(score->score, static_cast<uint32_t>(c.multiplier * c.value));
        // Stage 3 pays 3 per unit of time and shows " x     3"; the other stages in the table pay
        // 5.
        EXPECT_TRUE(LineShown(c.multiplier == 3 ? " x     3" : " x     5"));
    }
}

// Stage 4 counts the escorts (bossFrame) of 62 and adds item points; no item appeared gives the
// best row directly.
TEST_F(StageBoard, EscortsAndItemsOfTheBossStage) {
    const struct {
        int32_t bossFrame, destroyed, appeared, points;
    } escorts[] = {{31, 5, 10, 70}, {62, 5, 10, 150}, {62, 0, 10, 50},
                   {55, 3, 0, 50},  {49, 1, 1, 110},  {30, 1, 1, 50}};
    for (const auto& c : escorts) {
        SCOPED_TRACE(testing::Message() << "escorts " << c.bossFrame);
        ShutdownTaskArena();
        InitTaskArena();
        StageBase* s = Board(4);
        ResetScore();
        score->destroyedCount = c.destroyed;
        score->appearedCount = c.appeared;
        bossFrame = c.bossFrame;
        rankingPoints = 0;
        At(s, 200);
        EXPECT_EQ(rankingPoints, c.points);
        // The step at 200 on stage 4 adds bossFrame × 100 and shows bossFrame in a five-wide
        // field; the points depend on both the escort count and the ratio, for example 62 escorts
        // at 5 of 10 give 150 and 31 give 70.
        EXPECT_EQ(score->score, static_cast<uint32_t>(c.bossFrame * 100));
        char shown[16];
        std::snprintf(shown, sizeof shown, "%5d", c.bossFrame);
        EXPECT_TRUE(LineShown(shown));
    }
    const struct {
        int32_t id, collected, appeared, points;
    } items[] = {{4, 0, 0, 150}, {4, 9, 10, 150}, {4, 8, 10, 130}, {4, 4, 10, 50},
                 {4, 5, 10, 70}, {0, 9, 10, 0},   {6, 0, 0, 0}};
    for (const auto& c : items) {
        SCOPED_TRACE(testing::Message() << c.id << " items " << c.collected << "/" << c.appeared);
        ShutdownTaskArena();
        InitTaskArena();
        StageBase* s = Board(c.id);
        ResetScore();
        score->itemsCollected = c.collected;
        score->itemsAppeared = c.appeared;
        rankingPoints = 0;
        // The step at 210 adds 100 per item collected; on stage 4 eight of ten give 130 and four
        // give 50, while stages 0 and 6 add no points for items at all.
        At(s, 210);
        EXPECT_EQ(rankingPoints, c.points);
        EXPECT_EQ(score->score, static_cast<uint32_t>(c.collected * 100));
    }
}

// The step at 230 gives damage points from the stage's ladder; below the stage's threshold it also
// shows "NO DAMAGE BONUS" and adds 5000, or 30000 on stage 4.
TEST_F(StageBoard, DamageRowsAndTheNoDamageBonus) {
    const struct {
        int32_t id;
        float damage;
        int32_t points;
        bool bonus;
    } cases[] = {
        {0, 0.0f, 155, true},    {0, 0.25f, 140, false},  {0, 1.75f, 140, false}, {0, 2.0f, 130, false},
        {0, 17.0f, 90, false},   {0, 18.0f, 80, false},   {0, 20.0f, 70, false},  {1, 0.0f, 155, true},
        {1, 17.0f, 80, false},   {1, 15.75f, 90, false},  {1, 0.5f, 140, false},  {2, 0.5f, 150, false},
        {2, 0.0f, 165, true},    {2, 29.0f, 90, false},   {3, 0.0f, 200, true},   {3, 0.25f, 150, false},
        {3, 14.0f, 90, false},   {6, 0.75f, 190, true},   {6, 1.0f, 140, false},  {6, 30.0f, 70, false},
        {4, 0.0f, 70, true},     {4, 0.25f, 50, false},   {4, 14.0f, 3, false},   {7, 0.0f, 180, true},
        {7, 0.25f, 140, false},  {7, 14.75f, 110, false}, {7, 30.0f, 70, false},  {9, 0.75f, 200, true},
        {9, 1.0f, 150, false},   {9, 74.75f, 90, false},  {9, 75.0f, 70, false},  {10, 0.5f, 155, true},
        {10, 1.0f, 140, false},  {10, 39.75f, 80, false}, {10, 40.0f, 70, false}, {13, 0.0f, 205, true},
        {13, 0.5f, 205, true},   {13, 0.75f, 205, true},  {13, 1.0f, 155, false}, {13, 30.0f, 150, false},
        {13, 130.0f, 70, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << ": " << c.damage);
        ShutdownTaskArena();
        InitTaskArena();
        StageBase* s = Board(c.id);
        ResetScore();
        score->damageTaken = c.damage;
        rankingPoints = 0;
        At(s, 230);
        EXPECT_EQ(rankingPoints, c.points);
        EXPECT_EQ(LineShown("NO DAMAGE BONUS"), c.bonus);
        EXPECT_EQ(score->score, c.bonus ? (c.id == 4 ? 30000u : 5000u) : 0u);
        if (c.bonus) {
            EXPECT_TRUE(LineShown(c.id == 4 ? "    30000" : "    5000"));
        }
    }
}

// The step at 240 adds its terms to the points already gathered; each expected value is written as
// the sum of its terms, and the cases cover each stage's score bound, the goal shortfall, over
// breaks, difficulty and a score with its top bit set.
TEST_F(StageBoard, RankingSum) {
    const struct {
        int32_t id, start, destroyed, needed;
        uint32_t score;
        int32_t overBreaks, difficultyCode, expected;
    } cases[] = {
        {0, 0, 10, 10, 129999, 0, 2, 129 + 20 + 40},
        {0, 0, 10, 10, 130000, 0, 2, 150 + 40},
        {0, 50, 8, 10, 0, 0, 2, 0 + 20 + 40}, // two short: -100, no lower than 0
        {0, 300, 8, 10, 5000, 3, 29, 200 + 5 + 20 + 70 + 50},
        {0, 0, 10, 10, 0x80000000u, 0, 2, -2147483 + 20 + 40}, // read as signed
        {1, 0, 10, 10, 149999, 0, 2, 149 + 40},
        {1, 0, 10, 10, 150000, 0, 2, 150 + 40},
        {1, 10, 11, 10, 1000, 1, 28, 10 + 50 + 1 + 50},
        {2, 0, 10, 10, 259999, 0, 2, 129 + 20 + 40},
        {2, 0, 10, 10, 260000, 1, 2, 150 + 50},
        {3, 0, 10, 10, 169999, 0, 2, 169 - 20 + 40},
        {3, 0, 10, 10, 170000, 0, 29, 150 + 40 + 50},
        {6, 0, 10, 10, 299999, 2, 2, 149 + 20 + 30},
        {6, 0, 10, 10, 300000, 0, 2, 150 + 30},
        {4, 0, 0, 10, 13000, 1, 29, 10 + 10 + 50},          // no target term
        {4, 5, 10, 10, 0x80000000u, 0, 2, 5 - 1651910},     // no bound, no clamp: -2^31 / 1300
        {7, 0, 8, 10, 4000, 2, 2, 2 + 20 + 40},             // no target term
        {7, -50, 10, 10, 3999, 0, 29, -50 + 1 + 40 + 70},   // no clamp; EASY 70
        {7, 0, 10, 10, 0x80000000u, 0, 2, -1073741 + 40},   // no bound
        {9, -20, 10, 10, 349999, 5, 2, 0 + 139 + 10 + 150}, // clamped first; over breaks count nothing
        {9, 0, 10, 10, 350000, 0, 29, 150 + 150 + 30},
        {10, 0, 8, 10, 169999, 2, 2, 0 + 169 + 40}, // (2 x 5 + 10) x 2
        {10, 0, 10, 10, 170000, 0, 29, 170 + 20 + 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << ": " << c.score);
        ShutdownTaskArena();
        InitTaskArena();
        difficulty = c.difficultyCode;
        StageBase* s = Board(c.id);
        ResetScore();
        score->score = c.score;
        score->overBreakCount = c.overBreaks;
        targetsDestroyed = c.destroyed;
        targetsNeeded = c.needed;
        // The starting points matter because some stages clamp the running total before adding and
        // others do not.
        rankingPoints = c.start;
        At(s, 240);
        EXPECT_EQ(rankingPoints, c.expected);
        EXPECT_TRUE(LineShown("RANKING POINT"));
        char line[32];
        // The total is shown zero-padded to three digits on stages 6 and 7 and space-padded
        // elsewhere.
        std::snprintf(line, sizeof line, c.id == 6 || c.id == 7 ? "     %03d" : "     %3d", rankingPoints);
        EXPECT_TRUE(LineShown(line)) << line;
    }
}

TEST_F(StageBoard, WithoutAScoreTaskNothingIsAdded) {
    // With no score task, only rows that read nothing from the score add points; the sums below
    // are 30 for nothing destroyed, 155 for no damage and 40 for the met goal.
    StageBase* s = Board(0, false);
    targetsDestroyed = targetsNeeded = 10;
    rankingPoints = 0;
    At(s, 200);
    EXPECT_EQ(rankingPoints, 30); // nothing destroyed
    At(s, 230);
    EXPECT_EQ(rankingPoints, 30 + 155);
    At(s, 240);
    EXPECT_EQ(rankingPoints, 30 + 155 + 40); // no score part
    At(s, 290);
    At(s, 320);
    // With no score task the record step at 320 shows no record line.
    EXPECT_FALSE(LineShown("YOU GOT A NEW RECORD!"));
}

// The step at 290 grades the total and adds a bonus: below 400 D (1), 400 C (10), 450 to 524 B
// (100), 525 to 599 A (1000), 649 A+ (3000), 650 S (20000), 699 SS (30000), 700 SSS (50000).
TEST_F(StageBoard, GradesAndTheirBonus) {
    StageBase* s = Board(0);
    const struct {
        int32_t points;
        const char* grade;
        uint32_t bonus;
        int32_t after;
    } cases[] = {
        {649, " A+", 3000, 649},  {650, "  S", 20000, 650}, {399, "  D", 1, 399},    {400, "  C", 10, 400},
        {524, "  B", 100, 524},   {525, "  A", 1000, 525},  {599, "  A", 1000, 599}, {699, " SS", 30000, 699},
        {700, "SSS", 50000, 700}, {450, "  B", 100, 450},   {-7, "  D", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        ClearLines();
        ResetScore();
        rankingPoints = c.points;
        At(s, 290);
        EXPECT_TRUE(LineShown(c.grade));
        EXPECT_TRUE(LineShown("TOTAL RANK"));
        EXPECT_EQ(score->score, c.bonus);
        EXPECT_EQ(rankingPoints, c.after);
    }
}

TEST_F(StageBoard, ATieWithTheBestIsARecord) {
    StageBase* s = Board(0);
    const struct {
        uint32_t score, best;
        bool record;
    } cases[] = {{5000, 5000, true}, {4999, 5000, false}, {0, 0, true}};
    for (const auto& c : cases) {
        ClearLines();
        score->score = c.score;
        score->stageBest = c.best;
        At(s, 320);
        EXPECT_EQ(LineShown("YOU GOT A NEW RECORD!"), c.record) << c.score;
    }
}

// Stage 7 pays 300 an item.
TEST_F(StageBoard, ItemMultiplierOfStage7) {
    StageBase* s = Board(7);
    ResetScore();
    // 9 items × 300 = 2700, the only points this row adds.
    score->itemsCollected = 9;
    At(s, 210);
    EXPECT_TRUE(LineShown(" x   300"));
    EXPECT_EQ(score->score, 2700u);
}

TEST_F(StageBoard, LinesOnTheirFrames) {
    StageBase* s = Board(1);
    playerHitState = 2;
    // The board's step at 50 sets playerHitState to 62, the step at 150 shows "STAGE CLEAR", and
    // the step at 700 moves the phase to 32.
    At(s, 50);
    EXPECT_EQ(playerHitState, 62);
    At(s, 150);
    EXPECT_TRUE(LineShown("STAGE CLEAR"));
    score->itemsCollected = 12;
    At(s, 210);
    EXPECT_TRUE(LineShown("ITEM BONUS"));
    // The item count is shown five wide, so 12 reads "   12".
    EXPECT_TRUE(LineShown("   12"));
    EXPECT_TRUE(LineShown(" x   100"));
    EXPECT_EQ(score->score, 1200u);
    At(s, 700);
    EXPECT_EQ(gamePhase, 32);
}

// Every ladder of every row lists as many rows as it declares: rising bounds and a last row that
// takes the rest. A declared row left out would stand as a row of bound 0 and 0 points.
TEST(StageLadders, EachLadderListsItsDeclaredRowsAndEndsWithTheRest) {
    // Every row before the last must have a bound above the one before it; the last must take the
    // rest with positive points, and rows past the count must hold 0 points.
    const auto check = [](const RankTable& t, int32_t id, const char* name) {
        SCOPED_TRACE(testing::Message() << "stage " << id << " " << name);
        ASSERT_GE(t.count, 2);
        ASSERT_LE(t.count, RankTable::kMaxRows);
        for (int32_t i = 1; i < t.count - 1; ++i) {
            EXPECT_LT(t.rows[i - 1].bound, t.rows[i].bound) << "row " << i;
        }
        EXPECT_EQ(t.rows[t.count - 1].bound, kRankRest);
        EXPECT_GT(t.rows[t.count - 1].points, 0);
        for (int32_t i = t.count; i < RankTable::kMaxRows; ++i) {
            EXPECT_EQ(t.rows[i].points, 0) << "row " << i << " past the declared ones";
        }
    };
    int rows = 0;
    // Ids without parameters are skipped, but at least 12 of ids 0 to 13 must have them; the HARD
    // time ladder and the item ladder are checked only where a stage has them.
    for (int32_t id = 0; id <= 13; ++id) {
        const StageParams* p = StageParamsFor(id);
        if (p == nullptr) {
            continue;
        }
        ++rows;
        check(p->ratioTable, id, "ratio");
        check(p->timeTable, id, "time");
        check(p->damageTable, id, "damage");
        if (p->timeTableHard != nullptr) {
            check(*p->timeTableHard, id, "time on HARD");
        }
        if (p->itemTable.count > 0) {
            check(p->itemTable, id, "item");
        }
    }
    EXPECT_GE(rows, 12);
}

} // namespace

} // namespace StageResultBoardTest_file
