#include "StageSelect.h"

#include <ctime>
#include <vector>

#include "LoadGdat512.h"
#include "RunManifest.h"
#include "StageSelectPartners.h"
#include "core/Ogg_music.h"
#include "core/Random.h"
#include "core/ReplayFile.h"
#include "core/ReplayTrailer.h"
#include "core/Sdata.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "hud/Score.h"
#include "hud/TimeCount.h"
#include "platform/Platform.h"

namespace {

constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;
constexpr int kRows = kStageRecordRows, kWords = kStageRecordWords;
constexpr int32_t kEternal = 9; // the tenth weapon, unlocked by grade 3 on all 13 stages
constexpr int32_t kAllGradesTop = 39;
constexpr int32_t kLocked = 99;

using Table = int32_t[kRows][kWords];

void Message(const char* text) {
    if (platform::System* system = platform::Current().system) {
        system->ShowMessage("確認", text);
    }
}

int64_t TimeNow() {
    return static_cast<int64_t>(std::time(nullptr));
}

void CopyTable(int32_t (*to)[kWords], const int32_t (*from)[kWords]) {
    for (int r = 0; r < kRows; ++r) {
        for (int w = 0; w < kWords; ++w) {
            to[r][w] = from[r][w];
        }
    }
}

} // namespace

int64_t (*StageSelect::wallClock)() = TimeNow;

// ---- Record tables by difficulty ----

int32_t (*StageSelect::RecordsOf(int32_t d))[10] {
    return d == kEasy ? stageRecordsEasy : (d == kHard ? stageRecordsHard : stageRecordsNormal);
}
int32_t* StageSelect::WeaponFlagsOf(int32_t d) {
    return d == kEasy ? weaponFlagsEasy : (d == kHard ? weaponFlagsHard : weaponFlagsNormal);
}
int32_t& StageSelect::ItemPointsOf(int32_t d) {
    return d == kEasy ? itemPointsEasy : (d == kHard ? itemPointsHard : itemPointsNormal);
}
int32_t& StageSelect::ClearedCountOf(int32_t d) {
    return d == kEasy ? clearedCountEasy : (d == kHard ? clearedCountHard : clearedCountNormal);
}
int32_t& StageSelect::GradeTotalOf(int32_t d) {
    return d == kEasy ? gradeTotalEasy : (d == kHard ? gradeTotalHard : gradeTotalNormal);
}

int32_t StageSelect::GradeOfPoints(int32_t bestPoints) {
    const int32_t g = bestPoints / 5;
    return g >= 140 ? 3 : (g >= 135 ? 2 : (g >= 130 ? 1 : 0));
}

int32_t StageSelect::MapRankOfCleared(int32_t n) {
    if (n <= 1) {
        return 0;
    }
    if (n <= 4) {
        return 1;
    }
    if (n == 5) {
        return 2;
    }
    if (n <= 7) {
        return 3;
    }
    if (n == 8) {
        return 4;
    }
    if (n <= 11) {
        return 5;
    }
    return n == 12 ? 6 : 7;
}

// ---- Construction and destruction ----

void StageSelect::InitFields(int32_t constructionMode) {
    groupId = TaskGroup::StageSelect;
    counter = 0;
    stageId = 0;
    ships = 3;
    missiles = 50;
    buttonLatch = 1;
    directionLatch = 1;
    focus = kFocusMap;
    shownCleared = -1;
    alpha = 0;
    frame = 0;
    introLevel = 0;
    blinkPhase = 0.0f;
    screenX = 144.0f;
    screenY = 192.0f;
    mode = constructionMode;
    for (int32_t& word : loadout) {
        word = 0;
    }
    sessionScore = 0;
    totalScore = 0;
    shownLastScore = 0;
    shownLastPoints = 0;
    shownBestScore = 0;
    shownBestPoints = 0;
    gradeSum = 0;
    itemPoints = 0;
    mapRank = 0;
    iconTimer = 0;
    worldLetterIndex = 0;
    mechanicFrame = 0;
    mechanicTimer = 0;
    mechanicIdle = 0;
    mechanicState = 0;
    mechanicFrameLength = 0;
    boardEntry = 0;
}

StageSelect::StageSelect() {
    InitFields(0);
}

StageSelect::StageSelect(int32_t m) {
    InitFields(m);
    if (m == kModePlayback) {
        state = kStateConfirmed;
        replayPlayback = 1;
    } else {
        state = kStateMap;
        replayPlayback = -1;
        // A damaged save file may carry any code; the screen works on the NORMAL set then, and says so.
        if (difficulty != kEasy && difficulty != kHard) {
            difficulty = kNormal;
        }
    }
    gamePhase = 2;
    ::stageId = 9998;
    statTimeMs = 0.0;
    hitTestCount = 0;
    framesPerSecond = 0;
    escortKillCount = 0;

    const int32_t* flags = WeaponFlagsOf(difficulty);
    for (int n = 0; n < kWeaponFlagCount; ++n) {
        loadout[n] = flags[n] == kLocked ? kLocked : 0;
    }
    clearedCountEasy = 0;
    clearedCountNormal = 0;
    clearedCountHard = 0;
    Table rows;
    CopyTable(rows, RecordsOf(difficulty));
    int32_t& cleared = ClearedCountOf(difficulty);
    for (int r = 0; r < kRows; ++r) {
        totalScore += static_cast<uint32_t>(rows[r][kBestScore]);
        rows[r][kLastScore] = 0;
        rows[r][kLastPoints] = 0;
        if (rows[r][kCleared] == 1) {
            ++cleared;
        }
        rows[r][kGrade] = GradeOfPoints(rows[r][kBestPoints]);
        gradeSum += rows[r][kGrade];
    }
    CopyTable(RecordsOf(difficulty), rows);
    mapRank = MapRankOfCleared(cleared);
    itemPoints = ItemPointsOf(difficulty);
    LoadScreenTextures();
    CreateTask<Ogg_music>(0.999991f);
    StartSelectMusic();
}

StageSelect::~StageSelect() {
    // The bare keeper of the replay tool and a playback store nothing.
    if (mode == 0 || replayPlayback == 1) {
        return;
    }
    StoreSession();
}

void StageSelect::StoreSession() const {
    int32_t* flags = WeaponFlagsOf(difficulty);
    for (int n = 0; n < kWeaponFlagCount; ++n) {
        flags[n] = loadout[n];
    }
    const int32_t floor = difficulty == kEasy ? 50000 : 10000;
    ItemPointsOf(difficulty) = itemPoints < floor ? floor : itemPoints;
}

// A committed result goes to disk at once, as at exit: the run's replay is already there, and a
// killed program must not keep the replay and lose its record, ITEM points and unlocks.
void StageSelect::SaveSession() const {
    if (mode == 0 || replayPlayback == 1) {
        return;
    }
    // The file gets what the exit would store; the session's globals stay as they were until then.
    int32_t* flags = WeaponFlagsOf(difficulty);
    int32_t keptFlags[kWeaponFlagCount];
    for (int n = 0; n < kWeaponFlagCount; ++n) {
        keptFlags[n] = flags[n];
    }
    const int32_t keptPoints = ItemPointsOf(difficulty);
    StoreSession();
    SaveSdata();
    for (int n = 0; n < kWeaponFlagCount; ++n) {
        flags[n] = keptFlags[n];
    }
    ItemPointsOf(difficulty) = keptPoints;
}

void StageSelect::LoadScreenTextures() {
    LoadGdat512("DATA/GDAT/a-tiko_1.gdat", 5);
    LoadGdat512("DATA/GDAT/a-stageselect.gdat", 6);
    LoadGdat512("DATA/GDAT/a-Op3.gdat", 13);
    LoadGdat512("DATA/GDAT/a-Seibi.gdat", 14);
    LoadGdat512("DATA/GDAT/a-bgall_1.gdat", 15);
    LoadGdat512("DATA/GDAT/a-bgall_2.gdat", 16);
}

void StageSelect::StartSelectMusic() {
    Ogg_music* music = FindMusicTask();
    if (music == nullptr) {
        return;
    }
    music->channel = Ogg_music::kStageChannel;
    music->stagePlayer.Stop();
    music->stagePlayer.Open("DATA/music/s_select.ogg");
    music->stagePlayer.SetFloatParam(500.0f);
    music->stagePlayer.SetVolume(music->volume);
    music->stagePlayer.Play();
}

void StageSelect::DigestFields(StateSink& s) const {
    if (state == kStateIdle) {
        // While a run is on the screen sleeps: only what the run took from it counts. Its menu
        // values (cursor animation, intro, board mechanic) are where the player left them, which a
        // playback of the run cannot know.
        s.Add("priority", priority), s.Add("groupId", groupId), s.Add("state", state);
        s.Add("counter", counter), s.Add("ships", ships), s.Add("missiles", missiles);
        s.Add("loadout", loadout), s.Add("itemPoints", itemPoints), s.Add("stageId", stageId);
        return;
    }
    TaskEx::DigestFields(s);
    s.Add("buttonLatch", buttonLatch);
    s.Add("directionLatch", directionLatch);
    s.Add("ships", ships);
    s.Add("missiles", missiles);
    s.Add("loadout", loadout);
    // The records and what is derived from them (totals, the shown row, the grade sum, the map rank)
    // come from the save file, which a replay does not carry: they stay out.
    s.Add("itemPoints", itemPoints);
    s.Add("stageId", stageId);
    s.Add("blinkPhase", blinkPhase);
    s.Add("iconTimer", iconTimer);
    s.Add("worldLetterIndex", worldLetterIndex);
    s.Add("introLevel", introLevel);
    s.Add("focus", focus);
    // The mode stays out too: it tells a run from its playback.
    s.Add("mechanicFrame", mechanicFrame);
    s.Add("mechanicTimer", mechanicTimer);
    s.Add("mechanicIdle", mechanicIdle);
    s.Add("mechanicState", mechanicState);
    s.Add("mechanicFrameLength", mechanicFrameLength);
    s.Add("boardEntry", boardEntry);
}

// ---- Starting a run ----

void StageSelect::StartStage() {
    BuildRun(false, 0);
}

void StageSelect::StartStageSeeded(int32_t seed) {
    BuildRun(true, seed);
}

int32_t StageSelect::LoadReplayRun() {
    const char* path = ReplayFile::PlaybackPath(-1, replaySlot);
    if (path == nullptr) {
        Message("データ不正。終了します。");
        runState = kRunFatal;
        return 0;
    }
    std::vector<uint32_t> keys(ReplayFile::kValues);
    std::vector<float> xs(ReplayFile::kValues);
    std::vector<float> ys(ReplayFile::kValues);
    const ReplayFile::ReadResult result = ReplayFile::Read(path, keys.data(), xs.data(), ys.data());
    if (result != ReplayFile::ReadResult::Ok) {
        // A file that is there but not one of ours (short, or words no run can have) is refused
        // too: its values would build a run the program cannot have recorded.
        Message(result == ReplayFile::ReadResult::Missing ? "SAVEファイルなし。終了します。"
                                                          : "データ不正。終了します。");
        runState = kRunFatal;
        return 0;
    }
    const ReplayTrailer t = ReplayTrailer::FromKeys(keys.data());
    difficulty = t.difficulty;
    GradeTotalOf(difficulty) = t.gradeTotal;
    ships = t.shipCount;
    missiles = t.missileCount;
    itemPoints = t.itemPointsIn;
    for (int n = 0; n < kLoadoutWords; ++n) {
        loadout[n] = t.loadout[n];
    }
    runStageCursor = t.cursor;
    randomSeed = t.seed;
    stageId = t.stageId;
    return 1;
}

void StageSelect::BuildRun(bool seeded, int32_t seed) {
    // The world, the view and the key word as every run starts them: what the screens before left
    // (the attract demo's camera, the box's confirm key) is not the run's.
    ResetRunWorld();
    hiddenItemCount = 0;
    objectSerial = 10000;
    KillOtherTasks(this);
    compactionRequest = 1;
    if (counter >= kFirstMenuCell) {
        return;
    }
    const bool playback = replayPlayback == 1;
    if (playback) {
        // A failure has shown its message and ends the program at the next frame; the run is built
        // from the values as they are until then.
        LoadReplayRun();
        GameSrand(static_cast<uint32_t>(randomSeed));
        stageId = runStageId;
        counter = runStageCursor;
    } else {
        // The seed is the one thing of a run that comes from outside; the replay keeps it.
        randomSeed = seeded ? seed : static_cast<int32_t>(static_cast<uint32_t>(wallClock()));
        GameSrand(static_cast<uint32_t>(randomSeed));
        runStageId = stageId;
        runStageCursor = counter;
    }
    ::stageId = stageId;
    RunTaskEntry tasks[RunManifest::kMaxTasks];
    const int32_t n = RunManifest::Build(stageId, difficulty, playback, tasks);
    RunManifest::CreateAll(tasks, n, *this);
    state = kStateIdle;
}

// ---- Committing a stage result ----

void StageSelect::RecordStep(int32_t (*rows)[10], int32_t bestScore, int32_t runScore) {
    if (stageId < 0 || stageId >= kRows) {
        return; // no row of the table: nothing to record
    }
    int32_t* row = rows[stageId];
    const int32_t p = rankingPoints;
    row[kBestScore] = bestScore;
    if (row[kBestPoints] < p) {
        row[kBestPoints] = p;
    }
    row[kLastScore] = runScore;
    row[kLastPoints] = p;
    if (row[kCleared] != 1) {
        row[kCleared] = p / 5 >= 105 ? 1 : -1;
    }
}

void StageSelect::Recount(int32_t (*rows)[10]) {
    totalScore = 0;
    sessionScore = 0;
    gradeSum = 0;
    int32_t n = 0;
    for (int r = 0; r < kRows; ++r) {
        totalScore += static_cast<uint32_t>(rows[r][kBestScore]);
        sessionScore += static_cast<uint32_t>(rows[r][kLastScore]);
        if (rows[r][kCleared] == 1) {
            ++n;
        }
        rows[r][kGrade] = GradeOfPoints(rows[r][kBestPoints]);
        gradeSum += rows[r][kGrade];
    }
    mapRank = MapRankOfCleared(n);
    ClearedCountOf(difficulty) = n;
}

void StageSelect::CommitStageResult() {
    const Score* score = static_cast<const Score*>(FindTaskByGroup(TaskGroup::Score, 0));
    Table rows;
    CopyTable(rows, RecordsOf(difficulty));
    int32_t flags[kWeaponFlagCount];
    for (int n = 0; n < kWeaponFlagCount; ++n) {
        flags[n] = WeaponFlagsOf(difficulty)[n];
    }
    // Without a score task there is no result to record; the screen still comes back.
    if (score != nullptr) {
        RecordStep(rows, static_cast<int32_t>(score->stageBest), static_cast<int32_t>(score->score));
    }
    // The loadout as it stands: the ship hands the run's final one back when it goes below.
    for (int n = 0; n < kWeaponFlagCount; ++n) {
        flags[n] = loadout[n];
    }
    if (const TaskEx* lockOn = FindTaskByGroup(TaskGroup::LockOn, 0)) {
        missiles = lockOn->counter2; // the missile maximum
    }
    stage_select_partners::ReadControlPlayerShips(ships);
    if (Ogg_music* music = FindMusicTask()) {
        if (music->channel == Ogg_music::kStageChannel) {
            music->stagePlayer.Stop();
        } else if (music->channel == Ogg_music::kBossChannel) {
            music->bossPlayer.Stop();
        }
    }
    // The score task goes before the key recorder, so the replay is saved with the run's score.
    static const int32_t kRunGroups[] = {0,  1,  2,  3,  4,  6,  5,  7,  8,  42, 9,  10, 11, 12,
                                         14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                                         28, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41};
    for (int32_t group : kRunGroups) {
        KillTasksOfGroup(this, group);
    }
    CreateTask<TimeCount>(0.9f, 1, 0, 0, 0);
    stage_select_partners::CreateIdleControlPlayer(0.5f);
    stage_select_partners::CreateConfirmBox(0.5f);

    state = kStateMap;
    gamePhase = 2;
    counter = 0;
    worldLetterIndex = 0;
    frame = 0;
    alpha = 0;
    blinkPhase = 0.0f;
    iconTimer = 0;
    introLevel = 0;
    buttonLatch = 1;
    directionLatch = 1;
    screenX = 144.0f;
    screenY = 192.0f;

    Recount(rows);
    const int32_t n = ClearedCountOf(difficulty);
    if (n >= 9 && n <= 11 && storyProgress == 0) {
        storyProgress = 1;
    } else if (n == 12 && storyProgress == 1) {
        storyProgress = 2;
    }
    GradeTotalOf(difficulty) = gradeSum;
    // Grade 3 everywhere unlocks the tenth weapon; one already unlocked (or bought) is kept.
    if (gradeSum == kAllGradesTop && loadout[kEternal] == kLocked) {
        loadout[kEternal] = 0;
    }
    LoadScreenTextures();
    LoadGdat512("DATA/GDAT/a-warning.gdat", 25);
    StartSelectMusic();
    CopyTable(RecordsOf(difficulty), rows);
    for (int n2 = 0; n2 < kWeaponFlagCount; ++n2) {
        WeaponFlagsOf(difficulty)[n2] = flags[n2];
    }
    SaveSession();
}

void StageSelect::CommitFinalStageResult() {
    const Score* score = static_cast<const Score*>(FindTaskByGroup(TaskGroup::Score, 0));
    Table rows;
    CopyTable(rows, RecordsOf(difficulty));
    if (score != nullptr) {
        RecordStep(rows, static_cast<int32_t>(score->stageBest), static_cast<int32_t>(score->score));
    }
    int32_t* flags = WeaponFlagsOf(difficulty);
    Recount(rows);
    CopyTable(RecordsOf(difficulty), rows);
    for (int n = 0; n < kWeaponFlagCount; ++n) {
        flags[n] = loadout[n];
    }
    SaveSession();
}
