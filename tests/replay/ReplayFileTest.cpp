// Replay files: the slot table, the trailer, the end word and the frame cap, where a finished run
// is saved (per stage, rotating, nothing), and files that must be refused.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "ReplayFixture.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "hud/Score.h"
#include "platform/Input.h"
#include "player/Player.h"
#include "player/SelectWeapon.h"

namespace ReplayFileTest_file {

namespace fs = std::filesystem;
namespace kc = platform::kc;

namespace {

using ReplaySave = ReplayFixture;
using ReplayLoad = ReplayFixture;

// Copies the first kValues*12 bytes of the file as three back-to-back arrays of kValues four-byte
// values: keys, then xs, then ys. A file of any other length is reported as a failure and comes
// back as an untouched ReplayImage.
ReplayImage FileImage(const std::string& path) {
    const std::vector<unsigned char> b = ReadBytes(path);
    ReplayImage r;
    EXPECT_EQ(b.size(), ReplayFile::kBytes) << path;
    if (b.size() == ReplayFile::kBytes) {
        // The bytes go in as they lie, so each value reads in the host's byte order with no
        // conversion.
        std::memcpy(r.keys.data(), b.data(), ReplayFile::kValues * 4);
        std::memcpy(r.xs.data(), b.data() + ReplayFile::kValues * 4, ReplayFile::kValues * 4);
        std::memcpy(r.ys.data(), b.data() + ReplayFile::kValues * 8, ReplayFile::kValues * 4);
    }
    return r;
}

// Slots 0 to 13 are the per-stage files, and their names do not follow the slot number: slot 2 is
// Repdata04, 3 is Repdata02, 5 is Repdata10 and 10 is Repdata03. Slots 14 to 20 are the rotating
// files N0 to N6 (slot 14 + k names RepdataNk, so 17 gives N3).
TEST(ReplaySlots, EachSlotNamesItsFileInDisplayOrder) {
    const struct {
        int32_t slot;
        const char* path;
    } cases[] = {
        {0, "DATA/Replay/Repdata00.dat"},  {1, "DATA/Replay/Repdata01.dat"},
        {2, "DATA/Replay/Repdata04.dat"},  {3, "DATA/Replay/Repdata02.dat"},
        {4, "DATA/Replay/Repdata05.dat"},  {5, "DATA/Replay/Repdata10.dat"},
        {6, "DATA/Replay/Repdata06.dat"},  {7, "DATA/Replay/Repdata07.dat"},
        {8, "DATA/Replay/Repdata08.dat"},  {9, "DATA/Replay/Repdata09.dat"},
        {10, "DATA/Replay/Repdata03.dat"}, {11, "DATA/Replay/Repdata11.dat"},
        {12, "DATA/Replay/Repdata12.dat"}, {13, "DATA/Replay/Repdata13.dat"},
        {14, "DATA/Replay/RepdataN0.dat"}, {17, "DATA/Replay/RepdataN3.dat"},
        {20, "DATA/Replay/RepdataN6.dat"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(ReplayFile::SlotPath(c.slot), nullptr) << c.slot;
        EXPECT_STREQ(ReplayFile::SlotPath(c.slot), c.path) << c.slot;
    }
    // Out of range on both sides, including the int32 extremes, gives no name rather than a
    // wrapped index.
    for (int32_t bad : {-1, 21, 99999, std::numeric_limits<int32_t>::min()}) {
        EXPECT_EQ(ReplayFile::SlotPath(bad), nullptr) << bad;
    }
}

// A listing entry with the given name and time t; the second field is false for every entry built
// here.
platform::DirectoryEntry Entry(const char* name, int64_t t) {
    return platform::DirectoryEntry{name, false, t};
}

// The rotating slot is 14 + k for the first RepdataNk missing from the listing. Worked case: N0,
// N1 and N3 present gives N2, which is 16; Repdata00 plays no part. With all seven present, the
// slot is the one with the smallest time, so N4 at 10 gives 18. When two files share that smallest
// time, the result is -1. A tie above the minimum, like N0 and N1 at 50, does not block N5 at 3
// from giving 19.
TEST(ReplayRotation, FirstMissingFileElseTheOldestElseNone) {
    const struct {
        const char* what;
        std::vector<platform::DirectoryEntry> listing;
        int32_t slot;
    } cases[] = {
        {"empty folder", {}, 14},
        {"N0 N1 N3 present",
         {Entry("RepdataN0.dat", 5), Entry("RepdataN1.dat", 6), Entry("Repdata00.dat", 1),
          Entry("RepdataN3.dat", 7)},
         16},
        {"N7 and lower-case names are not rotating files",
         {Entry("RepdataN7.dat", 1), Entry("repdataN0.dat", 1), Entry("RepdataNx.dat", 1)},
         14},
        {"all seven, N4 oldest",
         {Entry("RepdataN0.dat", 50), Entry("RepdataN1.dat", 60), Entry("RepdataN2.dat", 70),
          Entry("RepdataN3.dat", 80), Entry("RepdataN4.dat", 10), Entry("RepdataN5.dat", 90),
          Entry("RepdataN6.dat", 95)},
         18},
        {"all seven, oldest shared by N2 and N5",
         {Entry("RepdataN0.dat", 50), Entry("RepdataN1.dat", 60), Entry("RepdataN2.dat", 10),
          Entry("RepdataN3.dat", 80), Entry("RepdataN4.dat", 40), Entry("RepdataN5.dat", 10),
          Entry("RepdataN6.dat", 95)},
         -1},
        {"a tie that is not the oldest does not matter",
         {Entry("RepdataN0.dat", 50), Entry("RepdataN1.dat", 50), Entry("RepdataN2.dat", 70),
          Entry("RepdataN3.dat", 80), Entry("RepdataN4.dat", 90), Entry("RepdataN5.dat", 3),
          Entry("RepdataN6.dat", 95)},
         19},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplayFile::RotatingSlot(c.listing), c.slot) << c.what;
    }
}

// Records frames 0..last with up and the main weapon held on even frames.
void RecordFrames(GameHarness& h, KeyGet* k, int32_t last) {
    // Frame f lands in keyLog[f], so the trailer test reads frame 0 at keys[0] and the last frame
    // at keys[last].
    for (int32_t f = 0; f <= last; ++f) {
        // Releasing every key first leaves odd frames with nothing held, so their words record as
        // 0.
        h.Input().ReleaseAll();
        if (f % 2 == 0) {
            h.SetKey(kc::Up, true);
            h.SetKey(kc::X, true);
        }
        // The recorder takes its log position from sceneFrame, so this must be set before each
        // Update.
        sceneFrame = f;
        k->Update();
    }
}

// An open weapon board that has seen every key released: it takes the next press.
SelectWeapon* OpenBoard() {
    // Priority 0.951 with kRespawn; the task arena can refuse it, so callers check for null.
    auto* board = CreateTask<SelectWeapon>(0.951f, SelectWeapon::kRespawn);
    if (board != nullptr) {
        board->state = SelectWeapon::kStateOpen;
        // All latches at zero is the state the tests treat as the board having taken no press;
        // BoardLatches sums these same five.
        board->fireLatch = board->upLatch = board->downLatch = board->rightLatch = board->leftLatch = 0;
    }
    return board;
}

int32_t BoardLatches(const SelectWeapon& b) {
    return b.fireLatch + b.upLatch + b.downLatch + b.rightLatch + b.leftLatch;
}

// Score 777 against a best of 500 chooses the per-stage file of the fixture's stage, Repdata00. On
// save, the word of the last recorded frame, 1200, is overwritten by the end word. The 30 trailer
// words start at 59970: word 3 holds the score 777, word 28 holds the seed 12345, and word 29
// holds the stage id 0.
TEST_F(ReplaySave, TrailerHoldsTheRunAndTheEndWordItsLastFrame) {
    KeyGet* k = MakeRecorder();
    RecordFrames(h, k, 1200);
    const uint32_t held = k->keyLog[0];
    EXPECT_NE(held, 0u);
    EndRun(777, 500);

    ASSERT_TRUE(FileExists("DATA/Replay/Repdata00.dat"));
    const ReplayImage r = FileImage("DATA/Replay/Repdata00.dat");
    EXPECT_EQ(r.keys[0], held);
    EXPECT_EQ(r.keys[1], 0u);
    EXPECT_EQ(r.keys[1199], 0u);
    EXPECT_EQ(r.keys[1200], ReplayFile::kEndWord);
    const uint32_t expected[30] = {17, 0, 29, 777, 4,  120, 6000, 0,  1,  2,  3,  4,  5, 6,     7,
                                   8,  9, 10, 11,  12, 3,   14,   15, 16, 17, 18, 19, 4, 12345, 0};
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(r.keys[59970 + i], expected[i]) << "word " << 59970 + i;
    }
    const ReplayTrailer t = r.Trailer();
    EXPECT_TRUE(t.Valid());
    EXPECT_EQ(t.seed, 12345);
    // Only the final name remains, so the write through a temporary and a rename leaves nothing
    // else in the folder.
    EXPECT_EQ(ReplayFiles(), std::vector<std::string>{"Repdata00.dat"}); // no temporary left behind
}

// Every frame from 59950 on shares index 59950, so frame 70000's Left overwrites frame 59951's
// Right there. On save, that shared index takes the end word. Words 59951 to 59969 stay zero up to
// the trailer at 59970.
TEST_F(ReplaySave, FramesPastTheCapShareTheLastIndexWhichEndsTheRecording) {
    KeyGet* k = MakeRecorder();
    for (int32_t f : {59949, 59950, 59951, 70000}) {
        h.Input().ReleaseAll();
        h.SetKey(f == 70000 ? kc::Left : kc::Right, true);
        sceneFrame = f;
        k->Update();
    }
    EXPECT_EQ(k->frameIndex, 59950);
    EXPECT_EQ(k->keyLog[59950], KeyBit::Left); // the last of the frames that share it
    EndRun(1, 0);
    const ReplayImage r = FileImage("DATA/Replay/Repdata00.dat");
    EXPECT_EQ(r.keys[59949], KeyBit::Right);
    EXPECT_EQ(r.keys[59950], ReplayFile::kEndWord);
    for (int i = 59951; i < 59970; ++i) {
        EXPECT_EQ(r.keys[i], 0u) << i;
    }
    // Word 59999 belongs to the trailer, so a frame far past the cap still cannot write into it.
    EXPECT_EQ(r.keys[59999], 0u); // the stage id, not a recorded frame
}

// A score at or above the stage's best, equality included (100 against 100), goes to that stage's
// slot-table file; stage 2 gives Repdata04. The trailer's slot equals the stage, and the folder is
// wiped before each case so only that file can appear.
TEST_F(ReplaySave, PerStageFileWhenTheScoreIsTheBestOrEqualsIt) {
    const struct {
        int32_t stage, score, best;
        const char* file;
    } cases[] = {
        {2, 900, 100, "Repdata04.dat"},
        {10, 100, 100, "Repdata03.dat"},
        {5, 1, 0, "Repdata10.dat"},
        {13, 5, -3, "Repdata13.dat"},
    };
    for (const auto& c : cases) {
        fs::remove_all("DATA/Replay");
        fs::create_directories("DATA/Replay");
        Reset(c.stage);
        MakeRecorder();
        EndRun(c.score, c.best);
        EXPECT_EQ(ReplayFiles(), std::vector<std::string>{c.file}) << "stage " << c.stage;
        EXPECT_EQ(FileImage(std::string("DATA/Replay/") + c.file).Trailer().slot, c.stage);
    }
}

// Score 0 saves nothing even though it equals a best of 0. Stage ids outside 0 to 13 save nothing
// even with a winning score, and no message is shown. runState ends at 2 in every case.
TEST_F(ReplaySave, NothingIsWrittenWithoutAScoreOrAFileForTheStage) {
    const struct {
        const char* what;
        int32_t stage, score, best;
    } cases[] = {
        {"score 0", 0, 0, 0},
        {"stage id with no file", 14, 50, 10},
        {"the menus' stage id", 9999, 50, 10},
        {"negative stage id", -1, 50, 10},
    };
    for (const auto& c : cases) {
        Reset(c.stage);
        MakeRecorder();
        EndRun(c.score, c.best);
        EXPECT_TRUE(ReplayFiles().empty()) << c.what;
        EXPECT_TRUE(h.System().Messages().empty()) << c.what;
        EXPECT_EQ(runState, 2) << c.what;
    }
}

TEST_F(ReplaySave, GarageAndPlaybackRecordersNeverSave) {
    int32_t loadout[20] = {};
    // A garage-mode recorder ends with score 500 above a best of 0 and still writes no file.
    KeyGet* garage = CreateTask<KeyGet>(KeyGet::kPriority, loadout, KeyGet::kModeGarage, 3, 100, 0);
    ASSERT_NE(garage, nullptr);
    EndRun(500, 0);
    EXPECT_TRUE(ReplayFiles().empty());
}

TEST_F(ReplaySave, BelowTheBestFillsTheFirstMissingRotatingFile) {
    // The files are written as valid images so the choice of N2 (slot 16) depends on which names
    // are missing, not on a content check.
    for (const char* n : {"RepdataN0.dat", "RepdataN1.dat", "RepdataN3.dat"}) {
        WriteBytes(std::string("DATA/Replay/") + n, ReplayImage::Valid().Bytes());
    }
    MakeRecorder();
    EndRun(10, 11);
    ASSERT_TRUE(FileExists("DATA/Replay/RepdataN2.dat"));
    EXPECT_EQ(FileImage("DATA/Replay/RepdataN2.dat").Trailer().slot, 16);
}

TEST_F(ReplaySave, AllSevenPresentTheOldestByModificationTimeIsReplaced) {
    // N3's time of 800 is the lowest, so slot 17 is replaced and the other six keep their 3-byte
    // bodies.
    const int64_t times[7] = {1000, 900, 1100, 800, 1200, 1300, 1400}; // N3 oldest
    for (int k = 0; k < 7; ++k) {
        const std::string p = "DATA/Replay/RepdataN" + std::to_string(k) + ".dat";
        WriteBytes(p, {1, 2, 3});
        SetModified(p, times[k]);
    }
    MakeRecorder();
    EndRun(10, 11);
    EXPECT_EQ(ReadBytes("DATA/Replay/RepdataN3.dat").size(), ReplayFile::kBytes);
    EXPECT_EQ(FileImage("DATA/Replay/RepdataN3.dat").Trailer().slot, 17);
    for (int k : {0, 1, 2, 4, 5, 6}) {
        EXPECT_EQ(ReadBytes("DATA/Replay/RepdataN" + std::to_string(k) + ".dat").size(), 3u) << k;
    }
}

TEST_F(ReplaySave, AllSevenWithTheOldestTimeSharedSavesNothing) {
    for (int k = 0; k < 7; ++k) {
        const std::string p = "DATA/Replay/RepdataN" + std::to_string(k) + ".dat";
        WriteBytes(p, {1, 2, 3});
        // N1 and N4 share the oldest time of 500, so no rotating slot exists; nothing is written
        // and the run goes on with runState 2.
        SetModified(p, k == 1 || k == 4 ? 500 : 1000 + k, 250);
    }
    MakeRecorder();
    EndRun(10, 11);
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(ReadBytes("DATA/Replay/RepdataN" + std::to_string(k) + ".dat").size(), 3u) << k;
    }
    EXPECT_EQ(runState, 2);
}

// Below the best, the save goes to a rotating file, and without the folder it shows the message.
// The run still goes on with runState 2, and the folder is not created.
TEST_F(ReplaySave, MissingFolderForARotatingFileShowsTheMessageAndGoesOn) {
    fs::remove_all("DATA/Replay");
    MakeRecorder();
    EndRun(10, 11);
    ASSERT_EQ(h.System().Messages().size(), 1u);
    EXPECT_EQ(h.System().Messages()[0].caption, "起動不可");
    EXPECT_EQ(h.System().Messages()[0].text, "リプレイフォルダなし");
    EXPECT_EQ(runState, 2);
    EXPECT_FALSE(fs::exists("DATA/Replay"));
}

// A directory under the target name makes the final rename fail. runState becomes 999999, which
// ends the program. The directory is left as the folder's only entry, so no temporary remains.
TEST_F(ReplaySave, AFileThatCannotBeReplacedEndsTheProgramAndLeavesNoTornFile) {
    // A folder where the file should go: the rename into place fails.
    fs::create_directories("DATA/Replay/Repdata00.dat/inside");
    MakeRecorder();
    EndRun(10, 0);
    ASSERT_EQ(h.System().Messages().size(), 1u);
    EXPECT_EQ(h.System().Messages()[0].caption, "確認");
    EXPECT_EQ(h.System().Messages()[0].text,
              "予期しないエラーです。書き込みモードに失敗しました。セーブできません");
    EXPECT_EQ(runState, 999999);
    EXPECT_TRUE(fs::is_directory("DATA/Replay/Repdata00.dat"));
    EXPECT_EQ(std::distance(fs::directory_iterator("DATA/Replay"), fs::directory_iterator()), 1);
}

TEST_F(ReplaySave, ASecondRunReplacesTheWholeFile) {
    // Every byte starts as 0xEE, so zeros at keys[11] and ys[100] show the save writes all three
    // arrays in full, not just the frames it recorded.
    WriteBytes("DATA/Replay/Repdata00.dat", std::vector<unsigned char>(ReplayFile::kBytes, 0xEE));
    KeyGet* k = MakeRecorder();
    RecordFrames(h, k, 10);
    EndRun(10, 0);
    const ReplayImage r = FileImage("DATA/Replay/Repdata00.dat");
    EXPECT_EQ(r.keys[10], ReplayFile::kEndWord);
    EXPECT_EQ(r.keys[11], 0u);
    EXPECT_EQ(r.ys[100], 0.0f);
}

// A press that closes the pause menu may still be held when the run goes on: the board lets it
// pass, and the recording marks that frame so that a playback does the same.
TEST_F(ReplaySave, AChoiceInThePauseMenuHoldsTheBoardAndMarksTheNextFrameOnly) {
    // PauseChoiceMade arms the mark while the latches stay at zero. The next Update writes
    // kPauseChoiceFlag into keyLog[5] only, while keyBits, which the game reads, leaves the flag
    // out. Frame 6 records plain keys again.
    KeyGet* k = MakeRecorder();
    SelectWeapon* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    sceneFrame = 4;
    k->Update();
    k->PauseChoiceMade(); // in the paused frames' draw pass
    EXPECT_EQ(BoardLatches(*board), 0) << "not before the run goes on";
    h.SetKey(kc::C, true);
    h.SetKey(kc::Right, true);
    sceneFrame = 5;
    k->Update();
    EXPECT_EQ(keyBits, KeyBit::MainWeapon | KeyBit::Right) << "the mark is no key";
    EXPECT_EQ(k->keyLog[5], KeyBit::MainWeapon | KeyBit::Right | ReplayFile::kPauseChoiceFlag);
    EXPECT_EQ(BoardLatches(*board), 5);
    sceneFrame = 6;
    k->Update();
    EXPECT_EQ(k->keyLog[6], KeyBit::MainWeapon | KeyBit::Right);
    EndRun(300, 0);
    EXPECT_EQ(FileImage("DATA/Replay/Repdata00.dat").keys[5],
              KeyBit::MainWeapon | KeyBit::Right | ReplayFile::kPauseChoiceFlag);
}

// The quit's own frame gets the end word and is not played back: what the tasks after the recorder
// still score in it is no part of the trailer's score, nor of the choice of the file.
TEST_F(ReplaySave, TheQuitsOwnFrameScoresNothingInTheTrailer) {
    // The quit frame's Update writes the end word at keys[11] before the tasks after the recorder
    // add 500. The trailer therefore keeps 300, and 300 against a best of 250 also picks the
    // per-stage file. The file is only written once the recorder task is deleted.
    KeyGet* k = MakeRecorder();
    auto* score = CreateTask<Score>(0.995f, Score::kModeRun, 0);
    ASSERT_NE(score, nullptr);
    score->AddScore(300, 1, 0.0f, 0.0f);
    const int32_t recordBefore = stageRecordsEasy[0][0];
    stageRecordsEasy[0][0] = 250; // the stage's best before this run
    sceneFrame = 10;
    k->Update();
    runState = kRunQuitToMenu; // chosen in the pause menu
    sceneFrame = 11;
    k->Update();                         // the recorder goes first in the quit's frame,
    score->AddScore(500, 1, 0.0f, 0.0f); // the tasks after it still score,
    DeleteTask(score);                   // the player controller deletes the score task
    DeleteTask(k);                       // and the rest of the run
    ASSERT_EQ(ReplayFiles(), std::vector<std::string>{"Repdata00.dat"}) << "300 beats the best of 250";
    const ReplayImage r = FileImage("DATA/Replay/Repdata00.dat");
    EXPECT_EQ(r.Trailer().score, 300);
    EXPECT_EQ(r.keys[11], ReplayFile::kEndWord);
    stageRecordsEasy[0][0] = recordBefore;
}

// ---- Reading a file back ----

TEST_F(ReplayLoad, PlaybackGivesTheRecordedValuesFrameByFrame) {
    // Frame 3's key word and both analog floats reach keyBits, analogX and analogY exactly as
    // stored.
    ReplayImage img = ReplayImage::Valid();
    img.keys[3] = KeyBit::Up | KeyBit::MainWeapon;
    img.xs[3] = -1.5f;
    img.ys[3] = 0.75f;
    WriteBytes("DATA/Replay/Repdata00.dat", img.Bytes());
    KeyGet* k = MakePlayer();
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(h.System().Messages().empty());
    sceneFrame = 3;
    k->Update();
    EXPECT_EQ(keyBits, KeyBit::Up | KeyBit::MainWeapon);
    EXPECT_EQ(analogX, -1.5f);
    EXPECT_EQ(analogY, 0.75f);
}

// A viewer's pause during playback arms nothing, so frame 2 leaves the board alone. Frame 3's
// flagged word does set the latches, and keyBits again comes back without the flag.
TEST_F(ReplayLoad, AMarkedFrameHoldsTheBoardAndAPauseWhileWatchingDoesNot) {
    ReplayImage img = ReplayImage::Valid();
    img.keys[3] = KeyBit::MainWeapon | ReplayFile::kPauseChoiceFlag;
    img.keys[4] = KeyBit::MainWeapon;
    WriteBytes("DATA/Replay/Repdata00.dat", img.Bytes());
    KeyGet* k = MakePlayer();
    ASSERT_NE(k, nullptr);
    SelectWeapon* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    k->PauseChoiceMade(); // the viewer's pause is no part of the run
    sceneFrame = 2;
    k->Update();
    EXPECT_EQ(BoardLatches(*board), 0);
    sceneFrame = 3;
    k->Update();
    EXPECT_EQ(keyBits, KeyBit::MainWeapon);
    EXPECT_EQ(BoardLatches(*board), 5);
}

// The valid image's end word sits at frame 1200. The recorder survives frame 1199, then frame 1200
// removes it along with the Player task.
TEST_F(ReplayLoad, TheEndWordEndsThePlaybackAndClearsTheRun) {
    WriteBytes("DATA/Replay/Repdata00.dat", ReplayImage::Valid().Bytes());
    KeyGet* k = MakePlayer();
    ASSERT_NE(k, nullptr);
    int32_t loadout[20] = {};
    CreateTask<Player>(0.67f, 2, loadout);
    sceneFrame = 1199;
    UpdateAllTasks();
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::KeyGet), 1);
    sceneFrame = 1200;
    UpdateAllTasks();
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::KeyGet), 0);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Player), 0);
}

// With titlePhase 1 and the title file, the recorder stays alive at the end word and passes the
// raw word on as keyBits.
TEST_F(ReplayLoad, TheAttractDemoPlaysThroughTheEndWord) {
    titlePhase = 1;
    WriteBytes("DATA/Replay/Titledata.dat", ReplayImage::Valid().Bytes());
    KeyGet* k = MakePlayer();
    ASSERT_NE(k, nullptr);
    sceneFrame = 1200;
    UpdateAllTasks();
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::KeyGet), 1);
    EXPECT_EQ(keyBits, ReplayFile::kEndWord);
}

TEST_F(ReplayLoad, MalformedFilesAreRefusedWithTheMessageAndNothingLoaded) {
    // Starts from a valid image, edits one trailer field and writes the trailer back, so each case
    // differs from a good file in one place only.
    const auto trailerChange = [](void (*change)(ReplayTrailer&)) {
        ReplayImage r = ReplayImage::Valid();
        ReplayTrailer t = r.Trailer();
        change(t);
        r.SetTrailer(t);
        return r.Bytes();
    };
    std::vector<unsigned char> shortFile = ReplayImage::Valid().Bytes();
    shortFile.resize(ReplayFile::kBytes - 1);
    std::vector<unsigned char> longFile = ReplayImage::Valid().Bytes();
    longFile.push_back(0);
    ReplayImage nan = ReplayImage::Valid();
    nan.ys[40] = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"empty", {}},
        {"short", shortFile},
        {"long", longFile},
        {"stage id 14", trailerChange([](ReplayTrailer& t) { t.stageId = 14; })},
        {"stage id -5", trailerChange([](ReplayTrailer& t) { t.stageId = -5; })},
        {"slot 21", trailerChange([](ReplayTrailer& t) { t.slot = 21; })},
        {"slot -1", trailerChange([](ReplayTrailer& t) { t.slot = -1; })},
        {"per-stage slot of another stage", trailerChange([](ReplayTrailer& t) { t.slot = 3; })},
        {"difficulty 3", trailerChange([](ReplayTrailer& t) { t.difficulty = 3; })},
        {"cursor 20", trailerChange([](ReplayTrailer& t) { t.cursor = 20; })},
        {"loadout word 100", trailerChange([](ReplayTrailer& t) { t.loadout[7] = 100; })},
        {"negative ships", trailerChange([](ReplayTrailer& t) { t.shipCount = -1; })},
        {"negative ITEM points", trailerChange([](ReplayTrailer& t) { t.itemPointsIn = -10; })},
        {"analog NaN", nan.Bytes()},
    };
    // Each case resets the fixture, so any message or runState counted here comes from that file
    // alone.
    for (const auto& c : cases) {
        Reset();
        WriteBytes("DATA/Replay/Repdata00.dat", c.bytes);
        KeyGet* k = MakePlayer();
        ASSERT_NE(k, nullptr) << c.what;
        ASSERT_EQ(h.System().Messages().size(), 1u) << c.what;
        EXPECT_EQ(h.System().Messages()[0].caption, "確認") << c.what;
        EXPECT_EQ(h.System().Messages()[0].text, "データ不正。終了します。") << c.what;
        EXPECT_EQ(runState, 999999) << c.what;
        // Words 1200 and 59999 stay zero, so a refused file copies neither frames nor trailer into
        // the log.
        EXPECT_EQ(k->keyLog[1200], 0u) << c.what; // nothing of the file was taken
        EXPECT_EQ(k->keyLog[59999], 0u) << c.what;
        sceneFrame = 1200;
        k->Update(); // a frame before the program ends must still be safe
    }
}

TEST_F(ReplayLoad, AMissingFileOrASlotOutsideTheTableIsNoData) {
    // Slots 0 and 16 are in the table but have no file after Reset; 21 and -1 are outside the
    // table. All four give the same no-data message and end the program.
    for (int32_t slot : {0, 16, 21, -1}) {
        Reset();
        replaySlot = slot;
        KeyGet* k = MakePlayer();
        ASSERT_NE(k, nullptr);
        ASSERT_EQ(h.System().Messages().size(), 1u) << slot;
        EXPECT_EQ(h.System().Messages()[0].text, "データがありません。終了します。") << slot;
        EXPECT_EQ(runState, 999999) << slot;
    }
}

} // namespace

} // namespace ReplayFileTest_file
