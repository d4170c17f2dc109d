#include "StageSelect.h"

#include <ctime>
#include <vector>

#include "core/FadeInOut.h"
#include "core/KeyGet.h"
#include "core/Random.h"
#include "core/ReplayFile.h"
#include "core/ReplayTrailer.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "text/ControlMessage.h"
#include "text/ControlMessage2.h"
#include "effects/Efect1.h"
#include "effects/Efect2.h"
#include "effects/Efect3.h"
#include "hud/LifeBar.h"
#include "hud/Score.h"
#include "effects/Shadow.h"
#include "hud/TimeCount.h"
#include "enemies/EnemyH.h"
#include "enemies/EnemyL.h"
#include "enemies/EnemyX.h"
#include "enemies/EnemyZ.h"
#include "platform/Platform.h"
#include "player/Player.h"
#include "player/Shield.h"
#include "stages/StageStandIn.h"

namespace {

void Message(const char* text) {
    if (platform::System* system = platform::Current().system) {
        system->ShowMessage("確認", text);
    }
}

} // namespace

StageSelect::StageSelect() {
    groupId = TaskGroup::StageSelect;
    for (int32_t& word : loadout) {
        word = 0;
    }
    ships = 0;
    missiles = 0;
    cursor = 0;
}

void StageSelect::Update() {
    // A held key is ignored until every key has been let go.
    if (keyBits == 0) {
        buttonLatch = 0;
        directionLatch = 0;
    }
}

void StageSelect::StartStage() {
    BuildRun(false, 0);
}

void StageSelect::StartStageSeeded(int32_t seed) {
    BuildRun(true, seed);
}

int32_t StageSelect::LoadReplayRun() {
    if (ReplayFile::SlotPath(replaySlot) == nullptr && ReplayFile::PlaybackPath(-1, replaySlot) == nullptr) {
        Message("データ不正。終了します。");
        runState = 999999;
        return 0;
    }
    std::vector<uint32_t> keys(ReplayFile::kValues);
    std::vector<float> xs(ReplayFile::kValues);
    std::vector<float> ys(ReplayFile::kValues);
    const ReplayFile::ReadResult result =
        ReplayFile::Read(ReplayFile::PlaybackPath(-1, replaySlot), keys.data(), xs.data(), ys.data());
    if (result != ReplayFile::ReadResult::Ok) {
        Message(result == ReplayFile::ReadResult::Missing ? "SAVEファイルなし。終了します。"
                                                          : "データ不正。終了します。");
        runState = 999999;
        return 0;
    }
    const ReplayTrailer t = ReplayTrailer::FromKeys(keys.data());
    difficulty = t.difficulty;
    (difficulty == 29 ? gradeTotalEasy : (difficulty == 28 ? gradeTotalHard : gradeTotalNormal)) =
        t.gradeTotal;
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
    hiddenItemCount = 0;
    objectSerial = 10000;
    KillOtherTasks(this);
    compactionRequest = 1;
    if (cursor >= kFirstMenuCell) {
        return;
    }
    int32_t runMode = 1;
    if (replayPlayback == 1) {
        // A failure has shown its message and ends the program at the next frame; the run is built
        // from the values as they are until then.
        LoadReplayRun();
        GameSrand(static_cast<uint32_t>(randomSeed));
        cursor = runStageCursor;
        runMode = KeyGet::kModePlayback;
    } else {
        // The seed is the one thing of a run that comes from outside; the replay keeps it.
        randomSeed = seeded ? seed : static_cast<int32_t>(static_cast<uint32_t>(std::time(nullptr)));
        GameSrand(static_cast<uint32_t>(randomSeed));
        runStageCursor = cursor;
    }
    ::stageId = stageId;
    const int32_t s = stageId;
    const int32_t keyMode = runMode == KeyGet::kModePlayback ? KeyGet::kModePlayback : KeyGet::kModeRecord;

    // The run's tasks in the order of the run start; those whose classes are not built yet are
    // left out (the music, the lock-on, the player controller, Efect4/5, the shot pools, the item
    // pool, the enemy placer and the radar).
    CreateTask<FadeInOut>(0.85f, 56);
    CreateTask<KeyGet>(KeyGet::kPriority, loadout, keyMode, ships, missiles, itemPoints);
    CreateTask<EnemyL>(s == 3 || s == 11 ? 0.59f : 0.4f);
    if (s == 13) {
        CreateTask<EnemyZ>(0.41f);
    }
    CreateTask<Efect1>(s == 13 ? 0.2051f : 0.3f);
    CreateTask<Efect2>(s == 9 ? 0.4f : (s == 13 ? 0.206f : 0.475f));
    CreateTask<Efect3>(s == 13 ? 0.39f : 0.678f);
    CreateTask<EnemyX>(s == 9 || s == 11 ? 0.65f : 0.67f);
    CreateTask<Shadow>(0.45f);
    CreateTask<ControlMessage2>(0.951f);
    CreateTask<Player>(0.67f, 2, loadout);
    CreateTask<EnemyH>(0.675f);
    CreateTask<LifeBar>(0.9f, 0, 0);
    CreateTask<LifeBar>(0.9f, 42, 0);
    CreateTask<ControlMessage>(0.995f);
    CreateTask<Shield>(0.9f, 0, 0);
    CreateTask<Score>(0.995f, Score::kModeRun, itemPoints);
    CreateStageTasks(s);
    state = kStateIdle;
}

void StageSelect::CreateStageTasks(int32_t s) {
    struct Clock {
        int32_t kind, minutes, seconds;
    };
    // The stage's time limit by stage id (5 has no stage and no clock).
    static const Clock kClocks[14] = {{0, 2, 0},  {0, 2, 35}, {0, 4, 20}, {0, 2, 55}, {2, 4, 30},
                                      {-1, 0, 0}, {0, 3, 8},  {0, 4, 15}, {2, 5, 15}, {0, 4, 22},
                                      {0, 3, 0},  {0, 3, 50}, {0, 3, 50}, {2, 1, 0}};
    // The stage classes come with the stages; until then a stand-in scrolls the camera and counts
    // the frames, so that a run (and its replay) moves.
    CreateTask<StageStandIn>(s == 9 ? 0.31f : (s == 13 ? 0.21f : 0.2f), s);
    if (s < 0 || s > 13 || kClocks[s].kind < 0) {
        return;
    }
    Clock c = kClocks[s];
    if (s == 8 && difficulty == 28) {
        c.minutes = 8;
    }
    CreateTask<TimeCount>(0.9f, c.kind, c.minutes, c.seconds, 0);
}
