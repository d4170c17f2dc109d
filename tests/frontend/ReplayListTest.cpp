// The replay list: which files of the replay folder become rows and what each row shows, the
// cursor, and the choice of a file (played back through the stage select) or of RETURN.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/FadeInOut.h"
#include "core/InputDevices.h"
#include "core/Ogg_music.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "frontend/Replay.h"
#include "frontend/StageSelect.h"
#include "frontend/Title.h"
#include "harness/DigestCoverage.h"
#include "harness/GameHarness.h"
#include "platform/Input.h"
#include "replay/ReplayFixture.h"
#include "text/TextFixtures.h"
#include "text/message.h"

namespace ReplayListTest_file {

namespace fs = std::filesystem;

namespace {

namespace kc = platform::kc;

constexpr int64_t kFileTime = 1700000000;             // 2023-11-14 22:13:20 UTC
constexpr const char* kFileDate = "2023/11/15 07:13"; // the same in JST

// The entry types Make can create: a replay file, a subfolder, or a named pipe. These cover the
// kinds of directory entry the list has to pass over.
enum class Kind { File, Folder, Pipe };

// The defaults describe a full-size valid file for stage 0, score 1000, difficulty 2 and slot 0,
// so each case sets only the fields it varies.
struct Entry {
    std::string name;
    Kind kind = Kind::File;
    int32_t stage = 0;
    int32_t score = 1000;
    int32_t difficulty = 2;
    int32_t slot = 0;
    // The file is cut to, or zero-padded up to, this many bytes after the trailer has been
    // written.
    size_t bytes = ReplayFile::kBytes;
};

// What a listed row shows.
struct Row {
    std::string name;
    std::string label;
    std::string score; // "" when no score line
    std::string level; // "" when no difficulty line
};

// Row n sits at y 138 + 20n, so row 0 is at 138 and row 19 at 518.
float RowY(int row) {
    return 138.0f + 20.0f * static_cast<float>(row);
}

// The text lines at (x, y) with item index `row`, in list order.
std::vector<std::string> LinesAt(float x, float y, int32_t row) {
    std::vector<std::string> out;
    const int32_t n = CountTasksOfGroup(TaskGroup::Message);
    for (int32_t i = 0; i < n; ++i) {
        const auto* m = static_cast<const message*>(FindTaskByGroup(TaskGroup::Message, i));
        if (m->screenX == x && m->screenY == y && m->counter2 == row && m->kind == 15) {
            out.push_back(m->text);
        }
    }
    return out;
}

// The time zone is fixed to JST-9 for each test, so the date column formats the fixed file time
// the same way on any machine. TearDown restores the earlier TZ, or removes it if none was set.
class ReplayListScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        savedTz_ = tz != nullptr ? tz : "";
        hadTz_ = tz != nullptr;
        setenv("TZ", "JST-9", 1);
        // tzset makes the C library reread TZ; without it, local-time conversions could keep the
        // old zone.
        tzset();
        ASSERT_TRUE(h.Start());
        // A fresh bare task is kept and every other task is killed, so the list under test is
        // created with no start-up tasks around it.
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        runState = kRunRunning;
        // Slot and stage are reset so values left by an earlier test cannot pass for ones the list
        // set.
        replaySlot = 0;
        runStageId = 0;
        h.Input().ReleaseAll();
        h.Audio().ClearCalls();
        h.System().ClearMessages();
        ClearFolder();
    }
    void TearDown() override {
        if (hadTz_) {
            setenv("TZ", savedTz_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    // Passing an error_code lets the removal of a missing folder go by without an exception; the
    // folder is then recreated empty.
    static void ClearFolder() {
        std::error_code ec;
        fs::remove_all("DATA/Replay", ec);
        fs::create_directories("DATA/Replay");
    }
    static void Make(const Entry& e) {
        const std::string path = "DATA/Replay/" + e.name;
        if (e.kind == Kind::Folder) {
            fs::create_directories(path);
            return;
        }
        if (e.kind == Kind::Pipe) {
            // ASSERT in a void helper ends only this helper; the calling test carries on.
            ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
            return;
        }
        // The file starts from a valid image and only the trailer fields are overwritten, so it
        // differs from a good file just in what the case sets.
        ReplayImage img = ReplayImage::Valid();
        ReplayTrailer t = img.Trailer();
        t.stageId = e.stage;
        t.score = e.score;
        t.difficulty = e.difficulty;
        t.slot = e.slot;
        img.SetTrailer(t);
        std::vector<unsigned char> bytes = img.Bytes();
        bytes.resize(e.bytes);
        WriteBytes(path, bytes);
        // A fixed modification time keeps the date column predictable.
        SetModified(path, kFileTime);
    }
    static Replay* List() { return static_cast<Replay*>(FindTaskByGroup(TaskGroup::Replay, 0)); }
    // Returns the ids of the effects played since the last call, then clears the log so each call
    // reports only new sounds.
    std::vector<int> Sounds() {
        std::vector<int> out;
        for (const auto& call : h.Audio().CallsNamed("PlayEffect")) {
            out.push_back(call.id);
        }
        h.Audio().ClearCalls();
        return out;
    }
    // Every key is released first, so a key left out of `keys` counts as released this frame. Only
    // the list's Update runs, not the whole task set.
    void Frame(Replay* r, const std::vector<int>& keys) {
        h.Input().ReleaseAll();
        for (int k : keys) {
            h.SetKey(k, true);
        }
        r->Update();
    }
    // Runs the fade to black, then one more frame of the list.
    void FadeToBlack(Replay* r) {
        auto* fade = static_cast<FadeInOut*>(FindTaskByGroup(TaskGroup::FadeInOut, 0));
        ASSERT_NE(fade, nullptr);
        // The list and the fade are updated in turn, for at most 200 frames. The list must still
        // exist on each frame, so it waits for black before acting.
        for (int n = 0; n < 200 && fade->state != FadeInOut::kBlack; ++n) {
            r->Update();
            ASSERT_EQ(List(), r) << "waits for black";
            fade->Update();
        }
        ASSERT_EQ(fade->state, FadeInOut::kBlack);
        // This last Update is the one that sees black and acts on the choice.
        r->Update();
    }

    GameHarness h{HarnessBackend::Null, true};
    std::string savedTz_;
    bool hadTz_ = false;
};

std::vector<Entry> TwentyOneRecorderFiles() {
    std::vector<Entry> out;
    // Made newest name first, so no listing order of creation can pass for name order.
    for (int n = 6; n >= 0; --n) {
        // Slots run from 14 to 20; the stage is left at 0.
        out.push_back({.name = "RepdataN" + std::to_string(n) + ".dat", .slot = 14 + n});
    }
    for (int n = 13; n >= 0; --n) {
        char name[32];
        std::snprintf(name, sizeof name, "Repdata%02d.dat", n);
        out.push_back({.name = name, .stage = n, .slot = n});
    }
    return out;
}

// Only 20 of the 21 files appear. Digits sort before 'N' in byte order, so the 14 numbered files
// come first, then N0 to N5; N6 is the 21st and is left out.
std::vector<Row> TwentyOneRecorderRows() {
    std::vector<Row> out;
    for (int n = 0; n < 14; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Repdata%02d.dat", n);
        out.push_back({name, Replay::StageLabel(n), "    1000", "NORMAL"});
    }
    for (int n = 0; n < 6; ++n) {
        out.push_back({"RepdataN" + std::to_string(n) + ".dat", "STAGE1-A", "    1000", "NORMAL"});
    }
    return out;
}

TEST_F(ReplayListScreen, FolderFixturesGiveTheirRowsLabelsAndLines) {
    const std::string longName = "Repdata" + std::string(110, 'x');    // 117 characters: no room
    const std::string longestName = "Repdata" + std::string(108, 'y'); // 115: just fits
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        std::vector<Row> rows;
    };
    const std::vector<Case> cases = {
        {"empty folder", {}, {}},
        {"21 recorder files: the first 20 by name", TwentyOneRecorderFiles(), TwentyOneRecorderRows()},
        {"made out of order, listed in byte order",
         {{.name = "RepdataN1.dat", .stage = 10, .score = 5, .difficulty = 29},
          {.name = "RepdataB", .stage = 3, .score = 70, .difficulty = 28},
          {.name = "Repdata.txt", .stage = 2, .score = 123456789, .difficulty = 2},
          {.name = "Repdata05.dat", .stage = 5, .score = 1, .difficulty = 29}},
         {{"Repdata.txt", "STAGE2-C", "123456789", "NORMAL"},
          {"Repdata05.dat", "NOTHINGS", "       1", " EASY "},
          {"RepdataB", "STAGE2-A", "      70", " HARD "},
          {"RepdataN1.dat", "STAGE2-B", "       5", " EASY "}}},
        {"other prefixes, a folder and a pipe are passed over",
         {{.name = "repdata00.dat"},
          {.name = "REPDATA01.dat"},
          {.name = "Repdat.dat"},
          {.name = "Titledata.dat"},
          {.name = "Repdata99", .kind = Kind::Folder},
          {.name = "RepdataPipe.dat", .kind = Kind::Pipe},
          {.name = "Repdata13.dat", .stage = 13}},
         {{"Repdata13.dat", "STAGE7-A", "    1000", "NORMAL"}}},
        {"odd trailers",
         {{.name = "Repdata00.dat", .stage = 14, .score = 300},
          {.name = "Repdata01.dat", .stage = 1, .score = 0},
          {.name = "Repdata02.dat", .stage = -1, .score = 40, .difficulty = 5},
          {.name = "Repdata03.dat", .stage = 4, .score = -7, .difficulty = 28, .slot = 25},
          {.name = "Repdata04.dat", .stage = 9, .bytes = 1000}},
         {{"Repdata00.dat", "", "     300", "NORMAL"},
          {"Repdata01.dat", "STAGE1-B", "", ""},
          {"Repdata02.dat", "", "      40", ""},
          {"Repdata03.dat", "STAGE3-A", "      -7", " HARD "},
          {"Repdata04.dat", "STAGE1-A", "", ""}}},
        {"names too long for the path field",
         {{.name = longName}, {.name = longestName, .stage = 6}},
         {{longestName, "STAGE4-A", "    1000", "NORMAL"}}},
    };
    // Each case starts over with no tasks and an empty folder, so no rows or lines carry over
    // between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        ClearFolder();
        for (const Entry& e : c.entries) {
            Make(e);
        }
        h.System().ClearMessages();
        Replay* r = CreateTask<Replay>(0.5f);
        ASSERT_NE(r, nullptr);
        // A folder that exists raises no system message, even when it is empty.
        EXPECT_TRUE(h.System().Messages().empty());
        EXPECT_EQ(runState, kRunRunning);
        ASSERT_EQ(r->FileCount(), static_cast<int32_t>(c.rows.size()));
        int scoreLines = 0, levelLines = 0;
        for (int row = 0; row < Replay::kRows; ++row) {
            const float y = RowY(row);
            if (row < r->FileCount()) {
                const Row& want = c.rows[static_cast<size_t>(row)];
                const std::string path = "DATA/Replay/" + want.name;
                EXPECT_EQ(std::string(r->paths[row]), path) << row;
                EXPECT_EQ(std::string(r->labels[row]), want.label) << row;
                EXPECT_EQ(LinesAt(92.0f, y, row), std::vector<std::string>{want.label}) << row;
                EXPECT_EQ(LinesAt(588.0f, y, row), std::vector<std::string>{path}) << row;
                EXPECT_EQ(LinesAt(364.0f, y, row), std::vector<std::string>{kFileDate}) << row;
                // An empty expected text means no line at all at that column, not a line with
                // empty text.
                const auto expectOne = [&](float x, const std::string& text) {
                    EXPECT_EQ(LinesAt(x, y, row),
                              text.empty() ? std::vector<std::string>{} : std::vector<std::string>{text})
                        << row << " at x " << x;
                };
                expectOne(200.0f, want.score);
                expectOne(900.0f, want.level);
                scoreLines += want.score.empty() ? 0 : 1;
                levelLines += want.level.empty() ? 0 : 1;
            } else {
                // A row with no file shows the "NO DATA " label and an empty path line, but no
                // date, score or level.
                EXPECT_STREQ(r->labels[row], "NO DATA ") << row;
                EXPECT_STREQ(r->paths[row], "") << row;
                EXPECT_EQ(LinesAt(92.0f, y, row), std::vector<std::string>{"NO DATA "}) << row;
                EXPECT_EQ(LinesAt(588.0f, y, row), std::vector<std::string>{""}) << row;
                EXPECT_TRUE(LinesAt(200.0f, y, row).empty()) << row;
                EXPECT_TRUE(LinesAt(364.0f, y, row).empty()) << row;
                EXPECT_TRUE(LinesAt(900.0f, y, row).empty()) << row;
            }
        }
        EXPECT_EQ(LinesAt(108.0f, 538.0f, Replay::kRowReturn), std::vector<std::string>{"RETURN"});
        // The message count is: 20 labels, the score and level lines, one date per file, 20 path
        // lines, and RETURN. Three files with every line present give 20 + 3 + 3 + 3 + 20 + 1 =
        // 50.
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::Message),
                  20 + scoreLines + levelLines + r->FileCount() + 20 + 1);
    }
}

TEST_F(ReplayListScreen, LinesAreMadeColumnByColumn) {
    // File 0 gets both a score line and a level line. File 1, with score 0, gets neither. File 2,
    // with difficulty 7, gets a score line but no level line.
    Make({.name = "Repdata00.dat", .score = 10, .difficulty = 29});
    Make({.name = "Repdata01.dat", .score = 0});
    Make({.name = "Repdata02.dat", .score = 30, .difficulty = 7});
    CreateTask<Replay>(0.5f);
    // (column x, row) of every line in list order.
    std::vector<std::pair<float, int32_t>> order;
    for (int32_t i = 0; i < CountTasksOfGroup(TaskGroup::Message); ++i) {
        const TaskEx* m = FindTaskByGroup(TaskGroup::Message, i);
        order.push_back({m->screenX, m->counter2});
    }
    std::vector<std::pair<float, int32_t>> want;
    for (int32_t row = 0; row < 20; ++row) {
        want.push_back({92.0f, row});
    }
    // Score and level lines are made row by row together, then all the dates, so the columns
    // interleave as 200, 900, 200 before the 364 run.
    want.insert(want.end(), {{200.0f, 0}, {900.0f, 0}, {200.0f, 2}, {364.0f, 0}, {364.0f, 1}, {364.0f, 2}});
    for (int32_t row = 0; row < 20; ++row) {
        want.push_back({588.0f, row});
    }
    // RETURN is item 20, the row after the last file row.
    want.push_back({108.0f, 20});
    EXPECT_EQ(order, want);
}

TEST_F(ReplayListScreen, TheCursorVisitsEveryRowAndOnlyFileRowsAndReturnAreChosen) {
    Make({.name = "Repdata00.dat"});
    Make({.name = "Repdata01.dat"});
    Replay* r = CreateTask<Replay>(0.5f);
    // Sounds made while the list was created are dropped, so the first step sees only its own.
    Sounds();
    struct Step {
        std::vector<int> keys;
        int32_t cursor;
        std::vector<int> sounds;
        int32_t state;
        const char* what;
    };
    const std::vector<Step> steps = {
        {{kc::X}, 0, {}, Replay::kChoosing, "a button held at the opening is ignored"},
        {{kc::X}, 0, {}, Replay::kChoosing, "still held"},
        {{}, 0, {}, Replay::kChoosing, "released"},
        {{kc::Up}, 20, {22}, Replay::kChoosing, "up from row 0 to RETURN"},
        {{kc::Up}, 20, {22}, Replay::kChoosing, "held up moves once but ticks again"},
        {{kc::Up}, 20, {22}, Replay::kChoosing, "and on every frame it is held"},
        {{}, 20, {}, Replay::kChoosing, "released"},
        {{kc::Down}, 0, {22}, Replay::kChoosing, "down from RETURN to row 0"},
        {{}, 0, {}, Replay::kChoosing, "released"},
        {{kc::Down, kc::Up}, 20, {22}, Replay::kChoosing, "up wins over down"},
        {{}, 20, {}, Replay::kChoosing, "released"},
        {{kc::Up}, 19, {22}, Replay::kChoosing, "onto the last empty row"},
        {{}, 19, {}, Replay::kChoosing, "released"},
        {{kc::C}, 19, {}, Replay::kChoosing, "a row without a file takes no button"},
        {{kc::C, kc::Up}, 18, {22}, Replay::kChoosing, "moves still work with the button held"},
        {{}, 18, {}, Replay::kChoosing, "released"},
        {{kc::Down}, 19, {22}, Replay::kChoosing, "down"},
        {{kc::Down}, 19, {22}, Replay::kChoosing, "held down ticks without a step"},
        {{kc::Down, kc::Up}, 19, {22}, Replay::kChoosing, "up joins the held down: one tick, no step"},
        {{}, 19, {}, Replay::kChoosing, "released"},
        {{kc::Up}, 18, {22}, Replay::kChoosing, "back up"},
        {{}, 18, {}, Replay::kChoosing, "released"},
    };
    // Each step is one frame of the list. Cursor, sounds and state are checked after every frame,
    // so a held key and a newly pressed key can be told apart.
    for (size_t i = 0; i < steps.size(); ++i) {
        Frame(r, steps[i].keys);
        EXPECT_EQ(r->Cursor(), steps[i].cursor) << i << ": " << steps[i].what;
        EXPECT_EQ(Sounds(), steps[i].sounds) << i << ": " << steps[i].what;
        EXPECT_EQ(r->state, steps[i].state) << i << ": " << steps[i].what;
    }
    // Nothing in the steps chose anything, so no fade has started.
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::FadeInOut), 0);
    // Down through every row comes back round to where it started.
    for (int n = 0; n < 21; ++n) {
        Frame(r, {kc::Down});
        Frame(r, {});
    }
    EXPECT_EQ(r->Cursor(), 18);
    EXPECT_EQ(Sounds().size(), 21u);
    // A file row takes the button.
    while (r->Cursor() != 1) {
        Frame(r, {kc::Down});
        Frame(r, {});
    }
    Sounds();
    Frame(r, {kc::V, kc::Up}); // the choice ends the frame: no step and no tick
    EXPECT_EQ(Sounds(), std::vector<int>{36});
    EXPECT_EQ(r->Cursor(), 1);
    EXPECT_EQ(r->state, Replay::kLeaving);
    ASSERT_EQ(CountTasksOfGroup(TaskGroup::FadeInOut), 1);
    EXPECT_EQ(FindTaskByGroup(TaskGroup::FadeInOut, 0)->state, FadeInOut::kFadingOut);
    // During the fade, input is no longer read, so neither a frame of release nor a press of up
    // changes anything.
    Frame(r, {});
    Frame(r, {kc::Up});
    EXPECT_EQ(r->Cursor(), 1) << "no input while it fades";
    EXPECT_TRUE(Sounds().empty()) << "no tick while it fades";
}

TEST_F(ReplayListScreen, TheChosenFilesTrailerStartsThePlaybackWhateverItsName) {
    Make({.name = "Repdata00.dat", .stage = 0, .slot = 0});
    Make({.name = "Repdata04.dat", .stage = 4, .slot = 4});
    Make({.name = "RepdataN3.dat", .stage = 1, .slot = 2}); // a renamed copy of slot 2's file
    Replay* r = CreateTask<Replay>(0.5f);
    // Creating the list reads every trailer in list order, and the last one read, RepdataN3.dat's,
    // leaves slot 2.
    EXPECT_EQ(replaySlot, 2) << "every file was read in turn";
    // A released frame comes before each press so that the press counts as new; this moves the
    // cursor from row 0 to row 1, Repdata04.dat.
    Frame(r, {});
    Frame(r, {kc::Down});
    Frame(r, {});
    Frame(r, {kc::X});
    FadeToBlack(r);
    EXPECT_EQ(List(), nullptr);
    // Slot and stage both come from the chosen file's trailer, 4 and 4.
    EXPECT_EQ(replaySlot, 4);
    EXPECT_EQ(runStageId, 4);
    EXPECT_EQ(titlePhase, -1);
    ASSERT_EQ(CountTasksOfGroup(TaskGroup::StageSelect), 1);
    EXPECT_EQ(FindTaskByGroup(TaskGroup::StageSelect, 0)->state, StageSelect::kStateConfirmed);
    EXPECT_EQ(replayPlayback, 1);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Message), 0);
    EXPECT_GE(CountTasksOfGroup(TaskGroup::OggMusic), 1) << "the list's music stays";
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::FadeInOut), 1) << "the black fade stays";

    // The renamed copy gives its trailer's slot, not its name's.
    KillOtherTasks(CreateTask<TaskEx>(0.0f));
    r = CreateTask<Replay>(0.5f);
    // Two release-and-down pairs move the cursor from row 0 to row 2, the renamed copy.
    for (int n = 0; n < 2; ++n) {
        Frame(r, {});
        Frame(r, {kc::Down});
    }
    Frame(r, {});
    ASSERT_EQ(r->Cursor(), 2);
    Frame(r, {kc::X});
    FadeToBlack(r);
    EXPECT_EQ(replaySlot, 2);
    EXPECT_EQ(runStageId, 1);
}

TEST_F(ReplayListScreen, ADamagedSlotIsChosenAndTheRunStartRefusesIt) {
    // The list takes the out-of-range slot as it stands; only the run start checks it.
    Make({.name = "Repdata00.dat", .stage = 0, .slot = 25});
    Replay* r = CreateTask<Replay>(0.5f);
    EXPECT_EQ(r->FileCount(), 1);
    Frame(r, {});
    Frame(r, {kc::X});
    FadeToBlack(r);
    EXPECT_EQ(replaySlot, 25);
    ASSERT_EQ(CountTasksOfGroup(TaskGroup::StageSelect), 1);
    // The whole task set runs for up to three frames, stopping as soon as the run state leaves
    // running.
    for (int n = 0; n < 3 && runState == kRunRunning; ++n) {
        UpdateAllTasks();
    }
    // The run start's own check speaks first; the program ends at the next frame.
    ASSERT_GE(h.System().Messages().size(), 1u);
    EXPECT_EQ(h.System().Messages()[0].caption, "確認");
    EXPECT_EQ(h.System().Messages()[0].text, "データ不正。終了します。");
    EXPECT_EQ(runState, kRunFatal);
}

TEST_F(ReplayListScreen, ReturnGoesBackToTheTitleWithTheMusicOfTheList) {
    Make({.name = "Repdata00.dat"});
    Replay* r = CreateTask<Replay>(0.5f);
    const auto opens = h.Audio().CallsNamed("MusicOpen");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_NE(opens[0].path.find("Replay.ogg"), std::string::npos) << opens[0].path;
    EXPECT_EQ(h.Audio().CallsNamed("MusicPlay").size(), 1u);
    const auto* music = static_cast<const Ogg_music*>(FindTaskByGroup(TaskGroup::OggMusic, 0));
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->channel, Ogg_music::kStageChannel);
    // The id returned when the track was opened equals the handle of the music task's stage
    // player, so the list's track plays on that player.
    EXPECT_EQ(opens[0].id, music->stagePlayer.handle);
    // Playback is set beforehand so that RETURN can be seen putting it back to -1.
    replayPlayback = 1;
    Frame(r, {});
    // Up from row 0 wraps to RETURN.
    Frame(r, {kc::Up});
    Frame(r, {});
    Frame(r, {kc::X});
    FadeToBlack(r);
    EXPECT_EQ(List(), nullptr);
    ASSERT_EQ(CountTasksOfGroup(TaskGroup::Title), 1);
    EXPECT_EQ(FindTaskByGroup(TaskGroup::Title, 0)->state, Title::kIntro);
    EXPECT_EQ(replayPlayback, -1);
    EXPECT_EQ(stageId, 9999);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Message), 0);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::StageSelect), 0);
}

TEST_F(ReplayListScreen, WithoutAFolderTheListIsEmptyAndReturnStillWorks) {
    std::error_code ec;
    // SetUp created the folder; removing it here makes the list start without one.
    fs::remove_all("DATA/Replay", ec);
    Replay* r = CreateTask<Replay>(0.5f);
    ASSERT_EQ(h.System().Messages().size(), 1u);
    EXPECT_EQ(h.System().Messages()[0].caption, "起動不可");
    EXPECT_EQ(h.System().Messages()[0].text, "リプレイフォルダなし");
    EXPECT_EQ(runState, kRunRunning);
    EXPECT_EQ(r->FileCount(), 0);
    // With no folder the labels stay empty instead of reading "NO DATA ".
    for (int row = 0; row < Replay::kRows; ++row) {
        EXPECT_STREQ(r->labels[row], "") << row;
    }
    Frame(r, {});
    Frame(r, {kc::X});
    // Row 0 has no file, so the button is ignored there.
    EXPECT_EQ(r->state, Replay::kChoosing) << "row 0 holds no file";
    Frame(r, {kc::Up});
    Frame(r, {});
    Frame(r, {kc::X});
    FadeToBlack(r);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Title), 1);
}

TEST_F(ReplayListScreen, TheStageLabelsByStageId) {
    const char* labels[] = {"STAGE1-A", "STAGE1-B", "STAGE2-C", "STAGE2-A", "STAGE3-A",
                            "NOTHINGS", "STAGE4-A", "STAGE4-B", "STAGE5-A", "STAGE6-A",
                            "STAGE2-B", "STAGE6-B", "STAGE6-C", "STAGE7-A"};
    for (int32_t id = 0; id < 14; ++id) {
        EXPECT_STREQ(Replay::StageLabel(id), labels[id]) << id;
    }
    // Ids outside 0..13, negative or far too large, give an empty label.
    for (int32_t id : {-1, 14, 9999}) {
        EXPECT_STREQ(Replay::StageLabel(id), "") << id;
    }
}

TEST_F(ReplayListScreen, DigestCoversEveryField) {
    Replay* r = CreateTask<Replay>(0.5f);
    ExpectDigestCoversFields(*r);
}

} // namespace

namespace {

using texttest::DrawProbe;

TEST_F(ReplayListScreen, DrawShowsTheBandsHeadingsBannersAndTheMarkerOfTheCursor) {
    DrawProbe probe;
    // Texture slots 12 and 27 are given 512 by 512 textures, so draw sources can be read back in
    // pixels.
    for (int slot : {12, 27}) {
        probe.GiveSlot(slot, 512, 512);
    }
    Make({.name = "Repdata00.dat"});
    Replay* r = CreateTask<Replay>(0.5f);
    // The pulse value shows up as the alpha of the banner drawn from source row 448.
    r->pulse = 90;
    struct Case {
        int32_t cursor;
        float markerX, markerY;
    };
    // The marker sits 16 above its row, at RowY(row) - 16; row 7 gives 138 + 140 - 16 = 262.
    // RETURN's marker moves right to x 86, at y 522.
    for (const Case k :
         {Case{0, 68.0f, 122.0f}, Case{7, 68.0f, 262.0f}, Case{19, 68.0f, 502.0f}, Case{20, 86.0f, 522.0f}}) {
        r->counter2 = k.cursor;
        probe.Clear();
        const int32_t before = drawCount;
        r->Draw(probe.Sprite());
        // Every draw passes through the probe: the rise in drawCount equals the number of logged
        // draws.
        EXPECT_EQ(drawCount - before, static_cast<int32_t>(probe.Log().size()));
        int bandsTop = 0, bandsBottom = 0, markers = 0;
        std::vector<std::pair<int, float>> headings; // source left, screen x
        for (const auto& d : probe.Log()) {
            const platform::Vec2 c = DrawProbe::Centre(d), s = DrawProbe::Size(d);
            // Each draw's centre and size are turned into its top-left corner, which is the
            // position the expectations use.
            const float x = c.x - s.x / 2.0f, y = c.y - s.y / 2.0f;
            const platform::RectI src = DrawProbe::Source(d, 512, 512);
            if (d.texture == textureSlots[12]) {
                EXPECT_EQ(src.top, 96);
                EXPECT_EQ(src.right, 32);
                (y < 100.0f ? bandsTop : bandsBottom) += 1;
                EXPECT_TRUE(y == 0.0f || y == 32.0f || y == 64.0f || y == 504.0f || y == 536.0f ||
                            y == 568.0f)
                    << y;
            } else if (src.left == 240 && src.top == 224) {
                ++markers;
                EXPECT_EQ(x, k.markerX) << k.cursor;
                EXPECT_EQ(y, k.markerY) << k.cursor;
            } else if (src.top == 320 || src.top == 288) {
                EXPECT_EQ(y, 96.0f);
                // Headings come from source rows 320 and 288. Adding 1000 to the left edge of
                // row-288 pieces keeps them apart, so {1384, 906} is the row-288 piece whose
                // source left edge is 384.
                headings.push_back({src.left + (src.top == 288 ? 1000 : 0), x});
            } else if (src.top == 448) {
                EXPECT_EQ(x, 368.0f);
                EXPECT_EQ(y, 584.0f);
                EXPECT_EQ(d.firstQuad.color >> 24, 90u);
            } else {
                // Anything that matches none of the pieces above must be the row-480 piece at
                // (418, 636).
                EXPECT_EQ(src.top, 480) << "unexpected piece";
                EXPECT_EQ(x, 418.0f);
                EXPECT_EQ(y, 636.0f);
            }
        }
        EXPECT_EQ(bandsTop, 75);
        EXPECT_EQ(bandsBottom, 75);
        EXPECT_EQ(markers, 1);
        const std::vector<std::pair<int, float>> want = {
            {0, 92.0f}, {128, 228.0f}, {256, 420.0f}, {384, 668.0f}, {1384, 906.0f}};
        EXPECT_EQ(headings, want);
    }
}

} // namespace

} // namespace ReplayListTest_file
