/*
 * Builds the list of tasks a stage run starts with and creates those tasks from such a list. Build
 * fills a caller's fixed array in order with a class index, a priority and up to a few numeric
 * arguments per entry: first the tasks every stage shares, then the stage object, its companions
 * and its clock from AddStageTasks, then a short tail. CreateAll walks the list in that same order
 * and calls the maker in kClasses at each entry's class index. The maker reads the entry's
 * arguments together with the stage select's loadout, ships, missiles and item points. Because
 * kClasses is indexed by the RunManifest class constants that Build uses, its rows must stay in
 * the order of those constants' values.
 */
#include "RunManifest.h"

#include <initializer_list>

#include "StageSelect.h"
#include "core/FadeInOut.h"
#include "core/KeyGet.h"
#include "core/Ogg_music.h"
#include "core/TaskArena.h"
#include "effects/Efect0.h"
#include "effects/Efect1.h"
#include "effects/Efect2.h"
#include "effects/Efect3.h"
#include "effects/Efect4.h"
#include "effects/Efect5.h"
#include "effects/EfectBG.h"
#include "effects/Shadow.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "enemies/x/EnemyX.h"
#include "enemies/z/EnemyZ.h"
#include "hud/AEcount.h"
#include "hud/Lader.h"
#include "hud/LifeBar.h"
#include "hud/Score.h"
#include "hud/TimeCount.h"
#include "player/ControlPlayer.h"
#include "player/Item2.h"
#include "player/LockOn.h"
#include "player/Player.h"
#include "player/Shield.h"
#include "shots/EnemyShot2.h"
#include "shots/LowShot.h"
#include "shots/MyShot2.h"
#include "stages/ControlEnemy.h"
#include "stages/CreateStage.h"
#include "stages/Stage0.h"
#include "stages/Stage1.h"
#include "text/ControlMessage.h"
#include "text/ControlMessage2.h"

namespace {

// Difficulty codes that Build and AddStageTasks compare difficultyCode with; any other code gets
// the normal values.
constexpr int32_t kHard = 28, kEasy = 29;

using Maker = TaskEx* (*)(const RunTaskEntry&, const StageSelect&);

// The stored double is truncated toward zero; arguments past argCount read as the zeros that Add's
// reset left there.
int32_t I(const RunTaskEntry& e, int n) {
    return static_cast<int32_t>(e.args[n]);
}
float F(const RunTaskEntry& e, int n) {
    return static_cast<float>(e.args[n]);
}

// Takes no arguments; any stored arguments are ignored.
TaskEx* MakeOggMusic(const RunTaskEntry& e, const StageSelect&) {
    return CreateTask<Ogg_music>(e.priority);
}
TaskEx* MakeFadeInOut(const RunTaskEntry& e, const StageSelect&) {
    return CreateTask<FadeInOut>(e.priority, I(e, 0));
}
TaskEx* MakeKeyGet(const RunTaskEntry& e, const StageSelect& s) {
    // Argument 0 is the control mode Build gives: 2 for a live run, 9998 for a playback.
    return CreateTask<KeyGet>(e.priority, s.loadout, I(e, 0), s.ships, s.missiles, s.itemPoints);
}
template <class T> TaskEx* MakePlain(const RunTaskEntry& e, const StageSelect&) {
    return CreateTask<T>(e.priority);
}
template <class T> TaskEx* MakeWithOne(const RunTaskEntry& e, const StageSelect&) {
    return CreateTask<T>(e.priority, I(e, 0));
}
template <class T> TaskEx* MakeWithTwo(const RunTaskEntry& e, const StageSelect&) {
    return CreateTask<T>(e.priority, I(e, 0), I(e, 1));
}
TaskEx* MakePlayer(const RunTaskEntry& e, const StageSelect& s) {
    // The six arguments are those that Build writes in order; the sixth is PlayerFrameDivisor's
    // value.
    return CreateTask<Player>(e.priority, F(e, 0), F(e, 1), F(e, 2), I(e, 3), I(e, 4), s.loadout, I(e, 5));
}
TaskEx* MakeLockOn(const RunTaskEntry& e, const StageSelect& s) {
    return CreateTask<LockOn>(e.priority, s.loadout[14], s.missiles, I(e, 0), F(e, 1), F(e, 2), s.loadout[11],
                              s.loadout[8]);
}
TaskEx* MakeControlPlayer(const RunTaskEntry& e, const StageSelect& s) {
    return CreateTask<ControlPlayer>(e.priority, s.loadout, I(e, 0), s.ships, s.missiles);
}
TaskEx* MakeScore(const RunTaskEntry& e, const StageSelect& s) {
    return CreateTask<Score>(e.priority, I(e, 0), s.itemPoints);
}
TaskEx* MakeTimeCount(const RunTaskEntry& e, const StageSelect&) {
    return CreateTask<TimeCount>(e.priority, I(e, 0), I(e, 1), I(e, 2), I(e, 3));
}
// A built stage, at the priority of its own parameter row.
TaskEx* MakeStage(const RunTaskEntry& e, const StageSelect& s) {
    // The entry's own priority is not used, and the class the entry names does not pick the stage:
    // every Stage row builds whatever CreateStage makes for the stage select's stageId.
    return CreateStage(s.stageId, I(e, 0));
}

// The name serves ClassName; the maker serves CreateAll.
struct ClassInfo {
    const char* name;
    Maker make;
};

// One row per class: its name and its maker.
const ClassInfo kClasses[RunManifest::kClassCount] = {
    {.name = "Ogg_music", .make = MakeOggMusic},
    {.name = "FadeInOut", .make = MakeFadeInOut},
    {.name = "LockOn", .make = MakeLockOn},
    {.name = "ControlPlayer", .make = MakeControlPlayer},
    {.name = "KeyGet", .make = MakeKeyGet},
    {.name = "EnemyL", .make = MakePlain<EnemyL>},
    {.name = "EnemyZ", .make = MakePlain<EnemyZ>},
    {.name = "Efect1", .make = MakePlain<Efect1>},
    {.name = "Efect2", .make = MakePlain<Efect2>},
    {.name = "Efect3", .make = MakePlain<Efect3>},
    {.name = "Efect4", .make = MakePlain<Efect4>},
    {.name = "Efect5", .make = MakePlain<Efect5>},
    {.name = "EnemyX", .make = MakePlain<EnemyX>},
    {.name = "Shadow", .make = MakePlain<Shadow>},
    {.name = "ControlMessage2", .make = MakePlain<ControlMessage2>},
    {.name = "Player", .make = MakePlayer},
    {.name = "EnemyH", .make = MakePlain<EnemyH>},
    {.name = "MyShot2", .make = MakePlain<MyShot2>},
    {.name = "EnemyShot2", .make = MakePlain<EnemyShot2>},
    {.name = "LifeBar", .make = MakeWithTwo<LifeBar>},
    {.name = "ControlMessage", .make = MakePlain<ControlMessage>},
    {.name = "Shield", .make = MakeWithTwo<Shield>},
    {.name = "Score", .make = MakeScore},
    {.name = "EfectBG", .make = MakeWithOne<EfectBG>},
    {.name = "Efect0", .make = MakePlain<Efect0>},
    {.name = "Stage0", .make = MakeStage},
    {.name = "Stage1", .make = MakeStage},
    {.name = "Stage2", .make = MakeStage},
    {.name = "Stage3", .make = MakeStage},
    {.name = "Stage4", .make = MakeStage},
    {.name = "Stage6", .make = MakeStage},
    {.name = "Stage7", .make = MakeStage},
    {.name = "Stage8", .make = MakeStage},
    {.name = "Stage9", .make = MakeStage},
    {.name = "Stage10", .make = MakeStage},
    {.name = "Stage11", .make = MakeStage},
    {.name = "Stage12", .make = MakeStage},
    {.name = "Stage13", .make = MakeStage},
    {.name = "LowShot", .make = MakePlain<LowShot>},
    {.name = "AEcount", .make = MakeWithOne<AEcount>},
    {.name = "TimeCount", .make = MakeTimeCount},
    {.name = "Item2", .make = MakeWithOne<Item2>},
    {.name = "ControlEnemy", .make = MakePlain<ControlEnemy>},
    {.name = "Lader", .make = MakeWithOne<Lader>},
};

// Writes into the caller's array, one entry per Add; once kMaxTasks entries exist, further Adds
// are dropped without notice.
class Builder {
  public:
    explicit Builder(RunTaskEntry* out) : out_(out) {}
    void Add(int32_t c, float priority, std::initializer_list<double> args = {}) {
        if (n_ >= RunManifest::kMaxTasks) {
            return;
        }
        RunTaskEntry& e = out_[n_++];
        // Each entry is reset first, so arguments from an earlier build do not stay in the reused
        // array.
        e = RunTaskEntry{};
        e.taskClass = c;
        e.priority = priority;
        for (double a : args) {
            // Arguments beyond the entry's capacity are dropped silently.
            if (e.argCount < static_cast<int32_t>(sizeof e.args / sizeof e.args[0])) {
                e.args[e.argCount++] = a;
            }
        }
    }
    void Clock(int32_t kind, int32_t minutes, int32_t seconds) {
        // For example, Clock(0, 2, 35) adds a TimeCount entry with the arguments {0, 2, 35, 0} at
        // priority 0.9.
        Add(RunManifest::kTimeCount, 0.9f, {double(kind), double(minutes), double(seconds), 0.0});
    }
    int32_t Count() const { return n_; }

  private:
    RunTaskEntry* out_;
    int32_t n_ = 0;
};

// The stage object, what comes with it and its clock.
void AddStageTasks(Builder& b, int32_t s, int32_t difficultyCode, int32_t runMode) {
    // The run mode is the first argument of each stage entry.
    const double m = runMode;
    switch (s) {
    case 0:
        b.Add(RunManifest::kStage0, 0.2f, {m});
        b.Clock(0, 2, 0);
        break;
    case 1:
        b.Add(RunManifest::kStage1, 0.2f, {m});
        b.Clock(0, 2, 35);
        break;
    case 2:
        b.Add(RunManifest::kStage2, 0.2f, {m});
        b.Clock(0, 4, 20);
        break;
    case 3:
        b.Add(RunManifest::kEfectBG, 0.198f, {3});
        b.Add(RunManifest::kEfect0, 0.199f);
        b.Add(RunManifest::kStage3, 0.2f, {m});
        b.Clock(0, 2, 55);
        break;
    case 4:
        b.Add(RunManifest::kStage4, 0.2f, {m});
        b.Clock(2, 4, 30);
        break;
    case 6:
        b.Add(RunManifest::kStage6, 0.2f, {m});
        b.Clock(0, 3, 8);
        break;
    case 7:
        b.Add(RunManifest::kStage7, 0.2f, {m});
        b.Clock(0, 4, 15);
        break;
    case 8:
        b.Add(RunManifest::kStage8, 0.2f, {m});
        b.Add(RunManifest::kLowShot, 0.41f);
        b.Add(RunManifest::kAEcount, 0.845f,
              {difficultyCode == kEasy ? 134.0 : (difficultyCode == kHard ? 148.0 : 140.0)});
        // Stage 8 gets 8:15 on hard and 5:15 otherwise.
        b.Clock(2, difficultyCode == kHard ? 8 : 5, 15);
        break;
    case 9:
        b.Add(RunManifest::kEfectBG, 0.2f, {9});
        b.Add(RunManifest::kStage9, 0.31f, {m});
        b.Clock(0, 4, 22);
        break;
    case 10:
        b.Add(RunManifest::kStage10, 0.2f, {m});
        b.Clock(0, 3, 0);
        break;
    case 11:
        b.Add(RunManifest::kStage11, 0.2f, {m});
        b.Clock(0, 3, 50);
        break;
    case 12:
        b.Add(RunManifest::kStage12, 0.2f, {m});
        b.Clock(0, 3, 50);
        break;
    case 13:
        b.Add(RunManifest::kEfect0, 0.205f);
        b.Add(RunManifest::kStage13, 0.21f, {m});
        b.Clock(2, 1, 0);
        break;
    default:
        // No stage of its own (5, or an id from a damaged file): the first stage's class, no clock.
        b.Add(RunManifest::kStage1, 0.2f, {m});
        break;
    }
}

} // namespace

int32_t RunManifest::PlayerFrameDivisor(int32_t stage, int32_t difficultyCode) {
    // One divisor per stage 0 to 12; for example, stage 3 gives 7035.
    static const int32_t kDivisors[13] = {4824,  6231,  10452, 7035,  10854, 4020, 9648,
                                          10251, 12663, 10130, 12060, 9246,  9246};
    // Stage 8 on hard overrides the table.
    if (stage == 8 && difficultyCode == kHard) {
        return 20100;
    }
    // Stage 13 and every id outside 0..12 fall back to 16080.
    return stage >= 0 && stage < 13 ? kDivisors[stage] : 16080;
}

int32_t RunManifest::Build(int32_t s, int32_t difficultyCode, bool playback, RunTaskEntry out[kMaxTasks]) {
    // The control mode goes to ControlPlayer and KeyGet, and the run mode goes to the stage
    // entries and Item2.
    const double controlMode = playback ? 9998 : 2;
    const int32_t runMode = playback ? kRunPlayback : kRunLive;
    Builder b(out);
    // The order of these Adds is the order in which CreateAll creates the tasks; the priority is
    // only a value passed on to each task.
    b.Add(kOggMusic, 0.999992f);
    b.Add(kFadeInOut, 0.85f, {56});
    b.Add(kLockOn, 0.79f, {0, 512.0, 556.0});
    b.Add(kControlPlayer, 0.86f, {controlMode});
    b.Add(kKeyGet, 0.1f, {controlMode});
    b.Add(kEnemyL, s == 3 || s == 11 ? 0.59f : 0.4f);
    if (s == 13) {
        b.Add(kEnemyZ, 0.41f);
    }
    // The stage-13 pools sit under the stage's layers.
    b.Add(kEfect1, s == 13 ? 0.2051f : 0.3f);
    b.Add(kEfect2, s == 9 ? 0.4f : (s == 13 ? 0.206f : 0.475f));
    b.Add(kEfect3, s == 13 ? 0.39f : 0.678f);
    b.Add(kEfect4, 0.798f);
    if (s == 8 || s == 13) {
        b.Add(kEfect5, 0.85f);
    }
    b.Add(kEnemyX, s == 9 || s == 11 ? 0.65f : 0.67f);
    b.Add(kShadow, 0.45f);
    b.Add(kControlMessage2, 0.951f);
    b.Add(kPlayer, 0.67f, {512.0, 428.0, 4.0, 2, 77, double(PlayerFrameDivisor(s, difficultyCode))});
    b.Add(kEnemyH, 0.675f);
    b.Add(kMyShot2, 0.68f);
    b.Add(kEnemyShot2, 0.799f);
    b.Add(kLifeBar, 0.9f, {0, 0});
    // LifeBar is added twice, with 0 and 42 as its first argument.
    b.Add(kLifeBar, 0.9f, {42, 0});
    b.Add(kControlMessage, 0.995f);
    b.Add(kShield, 0.9f, {0, 0});
    b.Add(kScore, 0.995f, {2});
    // The stage's entries come after Score and before Item2, so their position depends on the
    // stage but the tail stays the same.
    AddStageTasks(b, s, difficultyCode, runMode);
    b.Add(kItem2, 0.679f, {double(runMode)});
    b.Add(kControlEnemy, 0.9f);
    b.Add(kLader, 0.84f, {2});
    // The count is how many entries were written; any entries after it are left as they were.
    return b.Count();
}

void RunManifest::CreateAll(const RunTaskEntry* entries, int32_t count, const StageSelect& select) {
    for (int32_t i = 0; i < count; ++i) {
        const RunTaskEntry& e = entries[i];
        // An entry with a class index outside the table is skipped, and later entries are still
        // created.
        if (e.taskClass < 0 || e.taskClass >= kClassCount) {
            continue;
        }
        kClasses[e.taskClass].make(e, select);
    }
}

const char* RunManifest::ClassName(int32_t taskClass) {
    // "?" for an index outside the table.
    return taskClass >= 0 && taskClass < kClassCount ? kClasses[taskClass].name : "?";
}
