/*
 * Runs stage 8 on a random tile layer, with far objects and music. Once kills reach a difficulty
 * threshold, ReinforcementEvent runs a one-shot clock in counter: it switches the music, ticks,
 * and brings in the kArrivals enemies, holding the event phase until the clock ends. FarFieldEvent
 * may start an alarmed surprise attack in free flight, timed by counter2. TargetCheck enters the
 * cleared phase on met targets or a low clock. The boss step can then mark a mission complete in
 * targetsDestroyed, which BossDownStep and RankingSum read.
 */
#include "Stage8.h"

#include "StagePartners.h"
#include "core/Ogg_music.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect5.h"
#include "hud/AEcount.h"
#include "hud/Score.h"
#include "hud/ScoreInfo.h"
#include "hud/TimeCount.h"

namespace {

constexpr int32_t kPhasePlay = 2, kPhaseCleared = 11, kPhaseBoard = 31;
constexpr int32_t kPlayerDestroyed = 45;
constexpr int32_t kFreeFlight = 2;
constexpr int32_t kSoundAlarm = 85, kSoundTick = 79, kSoundArrival = 89;
constexpr float kAmbushPriority = 0.68f;
constexpr int32_t kWingKind = 3;

// The entries are sorted by clock value with no repeats, so at most one arrival falls on each
// event frame.
const Stage8::Arrival kArrivals[] = {
    {.at = 400, .kind = 3, .line = "IRAINER/ZODIRUR TYPE-3 APPROACHING "},
    {.at = 405, .kind = 3, .line = "BRESTEN/ZODIRUR TYPE-3 APPROACHING "},
    {.at = 415, .kind = 3, .line = "GARDEMORE/ZODIRUR TYPE-3 APPROACHING "},
    {.at = 418,
     .kind = 3,
     .line = "K.VARNESTI/ZODIRUR TYPE-3 APPROACHING ",
     .panel = 3,
     .panelX = 100.0f,
     .panelY = 550.0f,
     .panelFrames = 200},
    {.at = 427, .kind = 3, .line = "BORDERNORN/ZODIRUR TYPE-3 APPROACHING "},
    {.at = 435,
     .kind = 3,
     .line = "VANDENBERG/ZODIRUR TYPE-3 APPROACHING ",
     .panel = 1,
     .panelX = 100.0f,
     .panelY = 250.0f,
     .panelFrames = 150},
    {.at = 437,
     .kind = 6,
     .line = "VUVER/ZODIRUR TYPE-6 APPROACHING ",
     .panel = 26,
     .panelX = 256.0f,
     .panelY = 100.0f,
     .panelScale = 1.2f,
     .panelFrames = 400},
    {.at = 444, .kind = 3, .line = "PANENE/ZODIRUR TYPE-3 APPROACHING "},
    {.at = 457, .kind = 3, .line = "PORTREN/ZODIRUR TYPE-3 APPROACHING "},
    {.at = 465,
     .kind = 3,
     .line = "PALSUET/ZODIRUR TYPE-3 APPROACHING ",
     .panel = 0,
     .panelX = 100.0f,
     .panelY = 100.0f,
     .panelFrames = 350},
    {.at = 482, .kind = 3, .line = "GREADEN/ZODIRUR TYPE-3 APPROACHING "},
    {.at = 505,
     .kind = 3,
     .line = "QUE LIN SEAN/ZODIRUR TYPE-3 APPROACHING ",
     .panel = 2,
     .panelX = 100.0f,
     .panelY = 400.0f,
     .panelFrames = 250},
    {.at = 522, .kind = 3, .line = "XENO SHEE RON/ZODIRUR TYPE-3 APPROACHING "},
    {.at = 530, .kind = 3, .line = "WEINSAT/ZODIRUR TYPE-3 APPROACHING "},
    {.at = 539, .kind = 3, .line = "QUE LEEN SHEE/ZODIRUR TYPE-3 APPROACHING "},
    {.at = 547, .kind = 3, .line = "POOTER/ZODIRUR TYPE-3 APPROACHING "},
    {.at = 577, .kind = 3, .line = "AIDENVER/ZODIRUR TYPE-3 APPROACHING "},
};

Efect5* Panels() {
    return static_cast<Efect5*>(FindTaskByGroup(TaskGroup::Efect5, 0));
}

AEcount* CounterPanel() {
    return static_cast<AEcount*>(FindTaskByGroup(TaskGroup::AEcount, 0));
}

} // namespace

Stage8::Stage8(int32_t mode) {
    Construct(mode);
    counter = kEventStart;
    counter2 = 0;
    ambushState = kAmbushIdle;
}

int32_t Stage8::EventThreshold(int32_t difficultyCode) {
    // Kills needed before the reinforcement event starts.
    return difficultyCode == 29 ? 7 : difficultyCode == 28 ? 15 : 10;
}

const Stage8::Arrival* Stage8::ArrivalAt(int32_t eventClock) {
    // A linear scan of the 17 entries, returning nullptr on frames with no arrival.
    for (const Arrival& a : kArrivals) {
        if (a.at == eventClock) {
            return &a;
        }
    }
    return nullptr;
}

void Stage8::FillLayers() {
    FillRandomLayer(kLayerTiles, kSide, kSide, 64);
}

void Stage8::ConstructTail() {
    ScatterFarObjects(kFarObjects);
    StartMusic();
}

// The surprise attack: a large enemy close to the ship 40 frames after the alarm.
void Stage8::FarFieldEvent() {
    if (difficulty == 29) {
        return;
    }
    // The roll is drawn only when idle, in play and in free flight, and it starts the attack on a
    // remainder of 66. Once running, the attack goes on whatever the phase.
    if (ambushState == kAmbushIdle && gamePhase == kPhasePlay && playerDockState == kFreeFlight) {
        if (GameRand() % 200 == 66) {
            ambushState = kAmbushRunning;
            counter2 = 0;
        }
    }
    if (ambushState != kAmbushRunning) {
        return;
    }
    ++counter2;
    // Two alarms, at frames 1 and 6 of the run.
    if (counter2 == 1 || counter2 == 6) {
        PlaySe(kSoundAlarm);
    }
    if (counter2 == kAmbushFrame) {
        StagePartners& parts = StagePartners::Get();
        // With no free block the attack is lost, but the state still returns to idle below.
        if (void* block = parts.AllocEnemyM(kAmbushPriority)) {
            const int32_t ry = GameRand();
            const float y = (cameraY - 200.0f) + static_cast<float>(ry % 400);
            const int32_t rx = GameRand();
            const float x = (cameraX - 200.0f) + static_cast<float>(rx % 400);
            parts.ConstructEnemyM(block, kAmbushKind, x, y, 1.0f, 0, 0, 1.0f, 0);
        }
        ambushState = kAmbushIdle;
    }
}

void Stage8::OnScript() {
    ReinforcementEvent();
    if (gamePhase == kPhasePlay && LoggedReinforcement(true)) {
        if (AEcount* panel = CounterPanel()) {
            ++panel->secondCount;
        }
    }
    // The step of phase 11 comes before the check, so the frame that meets the targets enters the
    // boss sequence one frame later; a running event sets its phase again in between.
    ClearedStep();
    TargetCheck();
}

void Stage8::ReinforcementEvent() {
    // From the threshold on, this runs every frame until counter reaches kEventOver, and it forces
    // the event phase in each of those frames.
    if (targetsDestroyed < EventThreshold(difficulty) || counter == kEventOver) {
        return;
    }
    ++counter;
    gamePhase = kPhaseEvent;
    // Frame 2 sends command 55 to the music; frame 300 switches to the boss player on channel 13
    // at the current volume.
    if (counter == 2 || counter == 300) {
        auto* music = static_cast<Ogg_music*>(FindTaskByGroup(TaskGroup::OggMusic, 0));
        if (music == nullptr) {
            MusicMissing();
        } else if (counter == 2) {
            music->Command(55, nullptr, 0.0f);
        } else {
            music->channel = 13;
            music->bossPlayer.SetVolume(music->volume);
            music->bossPlayer.Play();
            music->bossPlayer.SetIntParam(5);
        }
    }
    // Ticks fall at 80, 120, ..., 320, which makes seven sounds.
    if (counter > 50 && counter < 350 && counter % 40 == 0) {
        PlaySe(kSoundTick);
    }
    if (const Arrival* a = ArrivalAt(counter)) {
        Arrive(*a);
    }
    // kEventOver keeps the first check from ever restarting the event.
    if (counter == kEventEnd) {
        gamePhase = kPhasePlay;
        counter = kEventOver;
    }
}

void Stage8::Arrive(const Arrival& a) {
    // The serial is taken before the pool lookup, so it advances even when no enemy is added.
    const int32_t serial = objectSerial++;
    const int32_t spread = a.kind == kWingKind ? 75 : 100;
    const int32_t ry = GameRand();
    // Kind 3 gets a spread of 75 and others 100. For kind 6, ry % 200 of 150 gives cameraY + 50.
    const float y = cameraY - static_cast<float>(spread) + static_cast<float>(ry % (2 * spread));
    const int32_t rx = GameRand();
    const float x = cameraX - static_cast<float>(spread) + static_cast<float>(rx % (2 * spread));
    if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyL, 0)) {
        StagePartners::Get().AddEnemyL(pool, a.kind, x, y, viewAngle, serial, -1, 9999);
    }
    PlaySe(kSoundArrival);
    LogLine(a.line);
    // The wing's ships count on the left of the panel; the others do not count.
    if (a.kind == kWingKind) {
        if (AEcount* panel = CounterPanel()) {
            ++panel->firstCount;
        }
    }
    if (a.panel >= 0) {
        if (Efect5* panels = Panels()) {
            panels->AddEntry(a.panel, a.panelX, a.panelY, a.panelScale, a.panelScale, 0.0f, a.panelScale,
                             a.panelFrames);
        }
    }
}

void Stage8::TargetCheck() {
    const auto* clock = static_cast<const TimeCount*>(FindTaskByGroup(TaskGroup::TimeCount, 0));
    const int32_t timeLeft = clock != nullptr ? clock->GetTimeValue() : 0;
    // The check goes on when targets are met exactly or the clock is below kClockLow. A missing
    // clock counts as 0.
    if (targetsDestroyed != targetsNeeded && timeLeft >= kClockLow) {
        return;
    }
    const TaskEx* player = FindTaskByGroup(TaskGroup::Player, 0);
    TaskInfo info{};
    if (player != nullptr) {
        GetTaskInfo(&info, player);
    }
    // A destroyed ship blocks the clear; a missing player task does not.
    if (player == nullptr || info.state != kPlayerDestroyed) {
        gamePhase = kPhaseCleared;
    }
}

void Stage8::OnBossStep(int32_t clearCount) {
    // Only a boss that came for the targets, not for the clock, is a mission complete.
    if (clearCount != 60 || targetsDestroyed != targetsNeeded) {
        return;
    }
    if (Efect5* panels = Panels()) {
        panels->AddEntry(26, 100.0f, 100.0f, 1.2f, 1.2f, 0.0f, 1.2f, 180);
    }
    // The sentinel replaces the kill count, and the result steps and the ranking test for it.
    targetsDestroyed = kMissionComplete;
}

void Stage8::BossDownStep() {
    ++resultCounter;
    StagePartners& parts = StagePartners::Get();
    // One step per call: escorts are cleared at 50 and ground enemies at 55. At 100 comes the
    // withdrawal line, with picture 25 only for a mission complete. At 280 the board phase begins
    // and the counter returns to 0.
    switch (resultCounter) {
    case 50:
        if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0)) {
            parts.ClearEnemyH(pool, 7);
        }
        break;
    case 55:
        if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyL, 0)) {
            parts.ClearEnemyL(pool, 99);
        }
        break;
    case 100:
        ShowLine("ENEMY'S POWER HAS BEGUN TO BE WITHDRAWN...", viewAnchorX + 32.0f, 256.0f, 1, 1.0f, 0.99f,
                 1200);
        if (targetsDestroyed == kMissionComplete) {
            if (Efect5* panels = Panels()) {
                panels->AddEntry(25, 100.0f, 100.0f, 1.2f, 1.2f, 0.0f, 1.2f, 280);
            }
        }
        break;
    case 280:
        gamePhase = kPhaseBoard;
        resultCounter = 0;
        break;
    default:
        break;
    }
}

void Stage8::RankingSum(const Score* score, const ScoreInfo& info) {
    // Gives +50 for a mission complete, -30 otherwise.
    rankingPoints += targetsDestroyed == kMissionComplete ? 50 : -30;
    if (score != nullptr) {
        const int32_t s = static_cast<int32_t>(score->score);
        // Half a point per 1000 score, capped at 150: 120000 gives 60, 299999 gives 149, and
        // anything from 300000 gives 150.
        rankingPoints += s < 300000 ? s / 2000 : 150;
    }
    rankingPoints += info.destroyedCount;
    if (difficulty == 29) {
        rankingPoints += 50;
    }
}

int32_t Stage8::TimePoints(int32_t timeValue) const {
    // Difficulty 28 gets a flat 180 whatever the time.
    return difficulty == 28 ? 180 : StageBase::TimePoints(timeValue);
}

void Stage8::DigestFields(StateSink& s) const {
    // The base fields come first, then the ambush state.
    StageGrid<600>::DigestFields(s);
    s.Add("ambushState", ambushState);
}
