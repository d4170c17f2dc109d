// Starting a run from the stage select: the seed, the globals, the tasks made, the playback start
// from a replay file (good, short, bad slot, missing, bad stage id), and the end of a playback.
#include <gtest/gtest.h>

#include <string>

#include "StageSelectFixture.h"
#include "core/KeyGet.h"
#include "core/Random.h"
#include "core/ReplayFile.h"
#include "hud/AEcount.h"
#include "hud/TimeCount.h"
#include "player/Player.h"
#include "replay/ReplayFixture.h"

namespace StageSelectRunTest_file {

namespace {

using selecttest::StageSelectTest;

// Starts runs from the stage select and checks what StartStage leaves behind: the seed, the
// globals, the tasks it creates, and, on playback screens, the values LoadReplayRun takes from a
// replay file. RunStartTest points StageSelect::wallClock at a lambda that returns clockNow, so
// the seed is fixed. It captures the earlier function in saved_ when the fixture is built and puts
// it back in TearDown. HardStage8 builds a valid replay whose trailer sets every field a playback
// reads to something other than the screen's own values, so each field can be checked. The
// broken-file cases show that a failed read posts a message and sets runState to fatal, and that
// StartStage still builds the run from the screen's own values.
class RunStartTest : public StageSelectTest {
  protected:
    void TearDown() override { StageSelect::wallClock = saved_; }
    static void SetClock(int64_t seconds) {
        clockNow = seconds;
        // The lambda captures nothing, so it converts to the plain function pointer that wallClock
        // holds. That is why clockNow has to be static.
        StageSelect::wallClock = [] { return clockNow; };
    }
    std::string LastMessage() {
        const auto& m = h.System().Messages();
        // Joins the last message's caption and text with a space, or gives "" when there is no
        // message.
        return m.empty() ? "" : m.back().caption + " " + m.back().text;
    }
    static inline int64_t clockNow = 0;
    int64_t (*saved_)() = StageSelect::wallClock;
};

TEST_F(RunStartTest, ANormalStartSeedsFromTheClockAndKeepsTheStageAndCursor) {
    SetClock(0x123456789ll); // the low 32 bits are the seed
    hiddenItemCount = 5;
    objectSerial = 77;
    StageSelect* s = Make();
    s->counter = 13;
    s->stageId = 8;
    difficulty = 28;
    s->StartStage();
    EXPECT_EQ(randomSeed, 0x23456789);
    EXPECT_EQ(runStageId, 8);
    EXPECT_EQ(runStageCursor, 13);
    EXPECT_EQ(stageId, 8);
    // Starting a run resets hiddenItemCount from 5 to 0.
    EXPECT_EQ(hiddenItemCount, 0);
    EXPECT_EQ(s->state, StageSelect::kStateIdle);
    EXPECT_EQ(static_cast<const KeyGet*>(FindTaskByGroup(TaskGroup::KeyGet, 0))->mode, KeyGet::kModeRecord);
    const AEcount* panel = static_cast<const AEcount*>(FindTaskByGroup(TaskGroup::AEcount, 0));
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->priority, 0.845f);
    const TimeCount* clock = static_cast<const TimeCount*>(FindTaskByGroup(TaskGroup::TimeCount, 0));
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->minutes, 8);
    EXPECT_EQ(clock->seconds, 15);
    // The run's tasks come in the manifest's order of priorities; the radar is there.
    EXPECT_NE(FindTaskByGroup(TaskGroup::Lader, 0), nullptr);
    EXPECT_NE(FindTaskByGroup(TaskGroup::Player, 0), nullptr);

    // Another second, another seed.
    SetClock(0x12345678Bll);
    // Puts the screen back to confirmed so that it can start a second run.
    s->state = StageSelect::kStateConfirmed;
    s->StartStage();
    EXPECT_EQ(randomSeed, 0x2345678B);
}

TEST_F(RunStartTest, ObjectSerialsStartAt10000AtTheFirstFrameOfARun) {
    SetClock(1);
    objectSerial = 12;
    StageSelect* s = Make();
    s->StartStage();
    EXPECT_EQ(objectSerial, 10000);
}

// Cell 20 holds no stage, so StartStage creates no KeyGet or Player task and the screen stays.
TEST_F(RunStartTest, AMenuCellStartsNoRun) {
    SetClock(1);
    StageSelect* s = Make();
    s->counter = 20;
    s->StartStage();
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::KeyGet), 0);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Player), 0);
    EXPECT_EQ(FindTaskByGroup(TaskGroup::StageSelect, 0), s);
}

// A replay of stage 8 on HARD in its own slot ("Repdata08.dat").
ReplayImage HardStage8() {
    ReplayImage image = ReplayImage::Valid();
    ReplayTrailer t = image.Trailer();
    t.difficulty = 28;
    t.gradeTotal = 17;
    t.slot = 8;
    t.stageId = 8;
    t.shipCount = 2;
    t.missileCount = 60;
    t.itemPointsIn = 5555;
    for (int n = 0; n < 20; ++n) {
        // Loadout entries cycle 0, 1, 2, so each index can be checked on its own.
        t.loadout[n] = n % 3;
    }
    t.cursor = 13;
    t.seed = 99991;
    image.SetTrailer(t);
    return image;
}

TEST_F(RunStartTest, APlaybackStartTakesTheRunFromTheReplayFile) {
    WriteBytes("DATA/Replay/Repdata08.dat", HardStage8().Bytes());
    // EASY is set before the start. The trailer's 28 must replace it, and the trailer's grade
    // total goes to the HARD global.
    difficulty = 29;
    StageSelect* s = Make(StageSelect::kModePlayback);
    replaySlot = 8;
    runStageId = 8; // as the replay list hands it over
    s->StartStage();
    EXPECT_EQ(runState, kRunRunning);
    EXPECT_EQ(difficulty, 28);
    EXPECT_EQ(gradeTotalHard, 17);
    EXPECT_EQ(s->ships, 2);
    EXPECT_EQ(s->missiles, 60);
    EXPECT_EQ(s->itemPoints, 5555);
    for (int n = 0; n < 20; ++n) {
        EXPECT_EQ(s->loadout[n], n % 3) << n;
    }
    EXPECT_EQ(s->counter, 13);
    EXPECT_EQ(randomSeed, 99991);
    EXPECT_EQ(s->stageId, 8);
    EXPECT_EQ(stageId, 8);
    EXPECT_EQ(static_cast<const KeyGet*>(FindTaskByGroup(TaskGroup::KeyGet, 0))->mode, KeyGet::kModePlayback);
    EXPECT_EQ(static_cast<const AEcount*>(FindTaskByGroup(TaskGroup::AEcount, 0))->secondCount, 148);
}

TEST_F(RunStartTest, APlaybackRunIsSeededWithTheReplaysSeed) {
    // The same replay twice gives the same random sequence from the first frame on.
    WriteBytes("DATA/Replay/Repdata08.dat", HardStage8().Bytes());
    int32_t draws[2];
    for (int32_t& draw : draws) {
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        CompactTaskArena(); // the room of the last run is given back, as between two frames
        GameSrand(1234);    // whatever came before
        StageSelect* s = Make(StageSelect::kModePlayback);
        replaySlot = 8;
        runStageId = 8;
        s->StartStage();
        // The first draw after the start depends only on the replay's seed, not on the earlier
        // GameSrand(1234).
        draw = GameRand();
    }
    EXPECT_EQ(draws[0], draws[1]);
    EXPECT_EQ(randomSeed, 99991);
}

TEST_F(RunStartTest, ABrokenPlaybackShowsItsBoxEndsTheProgramAndStillBuildsTheRun) {
    const std::vector<unsigned char> good = HardStage8().Bytes();
    ReplayImage badStage = HardStage8();
    ReplayTrailer t = badStage.Trailer();
    t.stageId = 15;
    badStage.SetTrailer(t);
    const std::vector<unsigned char> bad = badStage.Bytes();
    struct File {
        const char* name;
        int32_t slot;
        std::vector<unsigned char> bytes;
        bool write;
        const char* message;
    } cases[] = {
        {"short", 8, std::vector<unsigned char>(good.begin(), good.begin() + 1000), true,
         "確認 データ不正。終了します。"},
        {"bad slot", 21, {}, false, "確認 データ不正。終了します。"},
        {"missing", 5, {}, false, "確認 SAVEファイルなし。終了します。"},
        {"bad stage id", 8, bad, true, "確認 データ不正。終了します。"},
    };
    // Each case starts from a running state with no messages. Only the cases with write set put
    // their bytes in slot 8's file.
    for (const File& c : cases) {
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        runState = kRunRunning;
        h.System().ClearMessages();
        if (c.write) {
            WriteBytes("DATA/Replay/Repdata08.dat", c.bytes);
        }
        StageSelect* s = Make(StageSelect::kModePlayback);
        s->ships = 4;
        replaySlot = c.slot;
        // A stage id that differs from the file's 8, so nothing from the file could be mistaken
        // for it.
        runStageId = 1;
        // LoadReplayRun returns 0 when the read fails, after posting its message and setting
        // runState to fatal.
        EXPECT_EQ(s->LoadReplayRun(), 0) << c.name;
        EXPECT_EQ(LastMessage(), c.message) << c.name;
        EXPECT_EQ(runState, kRunFatal) << c.name;
        // runState is reset so that the check after StartStage shows StartStage setting fatal on
        // its own.
        runState = kRunRunning;
        s->StartStage();
        EXPECT_EQ(runState, kRunFatal) << c.name;
        EXPECT_EQ(s->ships, 4) << c.name; // nothing was read
        EXPECT_EQ(s->state, StageSelect::kStateIdle) << c.name;
        EXPECT_NE(FindTaskByGroup(TaskGroup::Player, 0), nullptr) << c.name;
    }
}

TEST_F(RunStartTest, TheEndOfAPlaybackOpensTheReplayList) {
    ReplayImage image = HardStage8();
    image.keys[3] = ReplayFile::kEndWord; // the run ends at frame index 3
    WriteBytes("DATA/Replay/Repdata08.dat", image.Bytes());
    StageSelect* s = Make(StageSelect::kModePlayback);
    replaySlot = 8;
    runStageId = 8;
    // titlePhase is set to -1 before the playback starts.
    titlePhase = -1;
    s->StartStage();
    // Steps at most 240 frames, stopping early once the playback's KeyGet task is gone.
    for (int i = 0; i < 240 && FindTaskByGroup(TaskGroup::KeyGet, 0) != nullptr; ++i) {
        h.Step();
    }
    EXPECT_EQ(FindTaskByGroup(TaskGroup::KeyGet, 0), nullptr);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Replay), 1) << "the list of recorded runs comes back";
    EXPECT_EQ(Select(), nullptr);
    EXPECT_EQ(FindTaskByGroup(TaskGroup::Stage, 0), nullptr) << "the run is gone";
    EXPECT_NE(runState, kRunFatal);
}

} // namespace

} // namespace StageSelectRunTest_file
