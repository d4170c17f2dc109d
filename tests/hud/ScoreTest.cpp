// The score task: its numbers and tallies, the side panel, and what it hands on when a run ends.
#include <gtest/gtest.h>

#include <cstring>

#include "core/KeyGet.h"
#include "frontend/StageSelect.h"
#include "hud/Score.h"
#include "text/GlyphSheet.h"
#include "text/TextFixtures.h"

namespace ScoreTest_file {

namespace {

using texttest::ArenaTest;
using texttest::DrawProbe;

// Tests the score task against the shared record tables, a stage select task and a key recorder.
// SetUp zeroes all three difficulty tables, turns replay playback off (-1) and marks the run as
// running. MakeScore builds a score task and MakeSelect builds a stage select with a chosen stage
// id and item points. Across the tests, a score reads its starting best from one table row when it
// is built. AddScore and BumpTally raise its numbers and tallies, and Draw shows them. When the
// score task is deleted, it can write its best back into a table row and hand its item points to
// the stage select, depending on the run state, replay, stage and difficulty.
class ScoreTest : public ArenaTest {
  protected:
    void SetUp() override {
        ArenaTest::SetUp();
        std::memset(stageRecordsEasy, 0, sizeof stageRecordsEasy);
        std::memset(stageRecordsNormal, 0, sizeof stageRecordsNormal);
        std::memset(stageRecordsHard, 0, sizeof stageRecordsHard);
        replayPlayback = -1;
        runState = kRunRunning;
    }
    // The mode defaults to the run mode and the item points to 0, so most tests only set the
    // globals the constructor reads.
    static Score* MakeScore(int32_t mode = Score::kModeRun, int32_t itemPoints = 0) {
        return CreateTask<Score>(0.995f, mode, itemPoints);
    }
    // The stage select is what receives the score's item points on deletion, and its stageId names
    // the record row that gets written.
    static StageSelect* MakeSelect(int32_t stage, int32_t itemPoints) {
        StageSelect* s = CreateTask<StageSelect>(0.5f);
        s->stageId = stage;
        s->itemPoints = itemPoints;
        return s;
    }
};

// The constructor reads word 0 of row stageId from the table for the difficulty: 29 reads EASY, 28
// reads HARD, and 2 or any other code reads NORMAL. Stages 9998 and 9999, and rows outside the
// table, leave the best at 0.
TEST_F(ScoreTest, TheStageBestStartsFromTheDifficultysRecord) {
    stageRecordsEasy[3][0] = 1111;
    stageRecordsNormal[3][0] = 2222;
    stageRecordsHard[3][0] = 3333;
    struct Case {
        int32_t difficulty, stage;
        uint32_t best;
    } cases[] = {
        {29, 3, 1111}, {2, 3, 2222},  {28, 3, 3333},   {77, 3, 2222}, // other codes read NORMAL
        {29, 9999, 0}, {29, 9998, 0},                                 // menus and stage select
        {29, 18, 0},   {29, -1, 0},   {29, 123456, 0},                // no such row: nothing read
    };
    // No stage select exists here, so deleting each score writes no record, and the seeded rows
    // stay the same for the next case.
    for (const Case& c : cases) {
        difficulty = c.difficulty;
        stageId = c.stage;
        Score* s = MakeScore();
        EXPECT_EQ(s->stageBest, c.best) << c.difficulty << " " << c.stage;
        EXPECT_EQ(s->score, 0u);
        EXPECT_EQ(s->groupId, TaskGroup::Score);
        DeleteTask(s);
    }
}

// AddScore adds its points to the score and moves the best up only when the score passes it.
// Trace: 300 stays under 500; 300 more makes 600, which passes 500, so the best becomes 600; code
// 7 then adds 5 points but no tally.
TEST_F(ScoreTest, PointsDragTheBestAlongAndCountTheirTallies) {
    stageId = 2;
    difficulty = 2;
    stageRecordsNormal[2][0] = 500;
    Score* s = MakeScore(Score::kModeRun, 10000);
    EXPECT_EQ(s->itemPoints, 10000);
    s->AddScore(300, Score::kTallyDestroyed, 12.0f, 34.0f);
    EXPECT_EQ(s->score, 300u);
    EXPECT_EQ(s->stageBest, 500u) << "below the best: the best stays";
    EXPECT_EQ(s->destroyedCount, 1);
    EXPECT_FLOAT_EQ(s->screenX, 12.0f);
    EXPECT_FLOAT_EQ(s->screenY, 34.0f);
    s->AddScore(300, Score::kTallyOverBreak, 1.0f, 1.0f);
    EXPECT_EQ(s->stageBest, 600u) << "passing the best drags it along";
    EXPECT_EQ(s->overBreakCount, 1);
    EXPECT_FLOAT_EQ(s->screenX, 12.0f) << "only a destroyed target keeps its position";
    s->AddScore(5, 7, 0.0f, 0.0f);
    EXPECT_EQ(s->destroyedCount, 1);
    EXPECT_EQ(s->overBreakCount, 1);
    EXPECT_EQ(s->score, 605u);

    // The best is unsigned: one past 2^31 is a large best, not a negative one.
    stageRecordsNormal[2][0] = static_cast<int32_t>(3000000000u);
    // The record row now holds the bit pattern of 3000000000. The new score's 1000 points stay
    // under that best, so the best does not move.
    Score* big = MakeScore();
    EXPECT_EQ(big->stageBest, 3000000000u);
    big->AddScore(1000, 1, 0.0f, 0.0f);
    EXPECT_EQ(big->stageBest, 3000000000u);
}

// Codes -1 and 99 sit beside the known codes to show that they change none of the counts read back
// below.
TEST_F(ScoreTest, TalliesCountByCodeAndComeOutInTheirOrder) {
    Score* s = MakeScore(Score::kModeRun, 4321);
    const int32_t codes[] = {0, 0, 1, 2, 3, 4, 4, 4, 5, 5, 5, 5, 6, -1, 99};
    for (int32_t code : codes) {
        s->BumpTally(code, 0);
    }
    ScoreInfo info;
    // Filling the struct with 0x7f first means every field checked below must have been written by
    // GetScoreInfo rather than left over.
    std::memset(&info, 0x7f, sizeof info);
    s->GetScoreInfo(&info);
    EXPECT_EQ(info.destroyedCount, 0);
    EXPECT_EQ(info.appearedCount, 2);
    EXPECT_EQ(info.itemsAppeared, 1);
    EXPECT_FLOAT_EQ(info.damageTaken, 2.0f) << "one full hit and four light ones";
    EXPECT_EQ(info.overBreakCount, 1);
    EXPECT_EQ(info.itemsCollected, 3);
    EXPECT_EQ(info.itemPoints, 4321);
    s->GetScoreInfo(nullptr); // nothing to fill, nothing happens
    // The result is also read as raw 32-bit words, which pins the field order of ScoreInfo as well
    // as its values.
    const int32_t* words = reinterpret_cast<const int32_t*>(&info);
    EXPECT_EQ(words[1], 2) << "word 1 is the targets that appeared";
    EXPECT_EQ(words[5], 3) << "word 5 the items collected";
}

// Draw lays out seven headings and three right-aligned numbers. The best uses 10 digits, the score
// 9 and the item points 8, and shorter values are padded with zeros.
TEST_F(ScoreTest, ThePanelShowsHeadingsAndNumbersWithLeadingZeros) {
    DrawProbe probe;
    probe.GiveSlot(GlyphSheet::kSlot, 256, 256);
    stageId = 0;
    Score* s = MakeScore(Score::kModeRun, 5);
    s->score = 123456789u;
    s->stageBest = 4294967295u;
    drawCount = 0;
    s->Draw(probe.Sprite());
    // The heading lengths add up to 63 glyphs, so the whole panel is 63 + 27 = 90 draws.
    const int headingGlyphs = 14 + 11 + 4 + 10 + 6 + 7 + 11;
    EXPECT_EQ(drawCount, headingGlyphs + 10 + 9 + 8);
    ASSERT_EQ(probe.Log().size(), static_cast<size_t>(drawCount));

    // "STAGE HI-SCORE" centred on 912: its first letter 6.5 glyphs left of the middle.
    const auto& first = probe.Log()[0];
    // "STAGE HI-SCORE" has 14 glyphs of 12 px. Its first glyph is centred 6.5 widths left of 912,
    // at 834.
    EXPECT_NEAR(DrawProbe::Centre(first).x, 912.0f - 12.0f * 6.5f, 1e-3f);
    EXPECT_NEAR(DrawProbe::Centre(first).y, 20.0f, 1e-3f);
    EXPECT_NEAR(DrawProbe::Size(first).x, 12.0f, 1e-3f);
    EXPECT_NEAR(DrawProbe::Size(first).y, 18.0f, 1e-3f);

    // The numbers, ones first, right-aligned on 954.
    struct Row {
        size_t start, count;
        const char* digitsOnesFirst;
        float y;
    } rows[] = {{headingGlyphs, 10, "5927694924", 38.0f},
                {headingGlyphs + 10, 9, "987654321", 88.0f},
                {headingGlyphs + 19, 8, "50000000", 138.0f}};
    for (const Row& row : rows) {
        for (size_t k = 0; k < row.count; ++k) {
            const auto& r = probe.Log()[row.start + k];
            const platform::RectI cell = GlyphSheet::Cell(static_cast<uint8_t>(row.digitsOnesFirst[k]));
            EXPECT_EQ(DrawProbe::Source(r, 256, 256).left, cell.left) << row.y << " digit " << k;
            EXPECT_EQ(DrawProbe::Source(r, 256, 256).top, cell.top);
            EXPECT_NEAR(DrawProbe::Centre(r).x, 954.0f - 12.0f * static_cast<float>(k), 1e-3f);
            EXPECT_NEAR(DrawProbe::Centre(r).y, row.y, 1e-3f);
        }
    }

    // Nothing on the menus or in the garage.
    for (int32_t stage : {9998, 9999}) {
        stageId = stage;
        drawCount = 0;
        s->Draw(probe.Sprite());
        EXPECT_EQ(drawCount, 0) << stage;
    }
    stageId = 0;
    // The garage mode draws nothing even on stage 0, where the run-mode score above draws its full
    // panel.
    Score* garage = MakeScore(Score::kModeGarage, 100);
    drawCount = 0;
    garage->Draw(probe.Sprite());
    EXPECT_EQ(drawCount, 0);
}

// Every case seeds the record at 700, the stage select at 111 and the score's item points at 2222.
// A best of 900 is written only when it passes the record, outside replays, with the stage not
// 9999 and a known difficulty. The item points are handed back unless the run was quit to the
// menus or a replay is being watched.
TEST_F(ScoreTest, DeletionRaisesTheRecordAndGivesTheItemPointsBack) {
    struct Case {
        const char* what;
        int32_t difficulty, runState, replay, selectStage, gameStage;
        uint32_t best;
        int32_t expectedItems;  // the stage select's field afterwards (it held 111)
        int32_t expectedRecord; // word 0 of row 4 of the table of `difficulty` (it held 700)
    } cases[] = {
        {"a new best", 29, kRunRunning, -1, 4, 4, 900, 2222, 900},
        {"below the record", 28, kRunRunning, -1, 4, 4, 650, 2222, 700},
        {"quit to the menus", 2, kRunQuitToMenu, -1, 4, 4, 900, 111, 900},
        {"a replay being watched", 29, kRunRunning, 1, 4, 4, 900, 111, 700},
        {"from the menus", 29, kRunRunning, -1, 4, 9999, 900, 2222, 700},
        {"an unknown difficulty", 77, kRunRunning, -1, 4, 4, 900, 2222, 700},
    };
    for (const Case& c : cases) {
        // SetUp and TearDown run again for each case, so the tables and tasks left by one case do
        // not reach the next.
        SetUp();
        difficulty = c.difficulty;
        // Difficulty 77 points at the NORMAL row, where the record must stay 700: an unknown
        // difficulty writes no table, even though the constructor reads NORMAL for it.
        int32_t* table = difficulty == 29   ? &stageRecordsEasy[4][0]
                         : difficulty == 28 ? &stageRecordsHard[4][0]
                                            : &stageRecordsNormal[4][0];
        *table = 700;
        StageSelect* select = MakeSelect(c.selectStage, 111);
        stageId = c.gameStage;
        Score* s = MakeScore(Score::kModeRun, 5000);
        s->stageBest = c.best;
        s->itemPoints = 2222;
        runState = c.runState;
        replayPlayback = c.replay;
        DeleteTask(s);
        EXPECT_EQ(select->itemPoints, c.expectedItems) << c.what;
        EXPECT_EQ(*table, c.expectedRecord) << c.what;
        TearDown();
    }
}

TEST_F(ScoreTest, TheRecordRowComesFromTheStageSelectAndIsChecked) {
    difficulty = 2;
    stageId = 6;
    // The values cover one below the first row, row 18, the menu stage and the lowest int32. Each
    // one must leave every row of the NORMAL table at zero.
    for (int32_t row : {-1, 18, 9999, -2147483647 - 1}) {
        SetUp();
        difficulty = 2;
        stageId = 6;
        MakeSelect(row, 0);
        Score* s = MakeScore();
        s->stageBest = 12345;
        DeleteTask(s); // must not write outside the table
        for (int r = 0; r < kStageRecordRows; ++r) {
            EXPECT_EQ(stageRecordsNormal[r][0], 0) << "select row " << row << ", table row " << r;
        }
        TearDown();
    }
    SetUp();
    difficulty = 2;
    stageId = 6;
    MakeSelect(7, 0); // the stage select's stage id names the row, not the running stage
    Score* s = MakeScore();
    s->stageBest = 12345;
    DeleteTask(s);
    EXPECT_EQ(stageRecordsNormal[7][0], 12345);
    EXPECT_EQ(stageRecordsNormal[6][0], 0);

    // Without a stage select nothing is written.
    std::memset(stageRecordsNormal, 0, sizeof stageRecordsNormal);
    // Deleting the only stage select leaves no row to name, so the best of 99 is dropped.
    DeleteTask(FindTaskByGroup(TaskGroup::StageSelect, 0));
    Score* alone = MakeScore();
    alone->stageBest = 99;
    DeleteTask(alone);
    EXPECT_EQ(stageRecordsNormal[6][0], 0);
}

// The end of a run deletes the groups in order, the score task (27) before the key recorder (35):
// the recorder then holds the run's score and the best over all three difficulties.
TEST_F(ScoreTest, AtTheEndOfARunTheRecorderGetsTheScoreAndTheBestOfAllDifficulties) {
    difficulty = 29;
    stageId = 3;
    stageRecordsEasy[3][0] = 100;
    stageRecordsNormal[3][0] = 5000;
    stageRecordsHard[3][0] = 200;
    const int32_t loadout[KeyGet::kLoadoutWords] = {};
    // The recorder task is built before the score, and both live until their groups are killed
    // below.
    KeyGet* recorder = CreateTask<KeyGet>(0.1f, loadout, 3000, 3, 50, 0);
    ASSERT_NE(recorder, nullptr);
    StageSelect* select = MakeSelect(3, 0);
    Score* s = MakeScore(Score::kModeRun, 10);
    s->AddScore(700, 1, 0.0f, 0.0f);
    TaskEx* caller = CreateTask<TaskEx>(0.0f);
    // Group 27 is killed first, so the score writes 700 into EASY row 3 and returns its 10 item
    // points before the recorder's group 35 is removed. The recorder's numbers are checked between
    // the two kills.
    for (int32_t group : {27, 35}) {
        KillTasksOfGroup(caller, group);
        if (group == 27) {
            EXPECT_EQ(recorder->runScore, 700);
            EXPECT_EQ(recorder->bestScore, 5000) << "the NORMAL record is the best of the three";
        }
    }
    EXPECT_EQ(stageRecordsEasy[3][0], 700);
    EXPECT_EQ(select->itemPoints, 10);
}

} // namespace

} // namespace ScoreTest_file
