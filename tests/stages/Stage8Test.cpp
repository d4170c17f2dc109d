// Stage 8: the reinforcement event with its arrivals, lines, panels and counts; the event meeting
// the target check; the clock's way to the boss; the surprise attack; the timer; the withdrawal.
#include <cstring>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "core/Random.h"
#include "effects/Efect5.h"
#include "harness/DigestCoverage.h"
#include "harness/Draws.h"
#include "hud/AEcount.h"
#include "hud/Score.h"
#include "hud/ScoreInfo.h"
#include "hud/TimeCount.h"
#include "stages/Stage8.h"
#include "text/ControlMessage2.h"
#include "text/message.h"

namespace Stage8Test_file {

namespace {

using stagetest::StageTest;
using stagetest::Stand;

// The generator's last two outputs before its state `s`: stepping the state back undoes a draw.
struct LastTwo {
    int32_t secondLast, last;
};
LastTwo LastDraws(uint32_t s) {
    uint32_t inverse = 214013u; // Newton's iteration for the inverse of the multiplier mod 2^32
    for (int i = 0; i < 5; ++i) {
        inverse *= 2u - 214013u * inverse;
    }
    const uint32_t before = (s - 2531011u) * inverse;
    return {static_cast<int32_t>((before >> 16) & 0x7fffu), static_cast<int32_t>((s >> 16) & 0x7fffu)};
}

struct Stage8Probe : Stage8 {
    explicit Stage8Probe(int32_t mode) : Stage8(mode) {}
    using Stage8::FarFieldEvent;
    using Stage8::RankingSum;
    using Stage8::TimePoints;
};

// Notes the event clock and the generator's state at each arrival.
class ArrivalPartners : public stagetest::FakePartners {
  public:
    void AddEnemyL(TaskEx* pool, int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner,
                   int32_t param) override {
        FakePartners::AddEnemyL(pool, kind, x, y, angle, serial, owner, param);
        clockAt.push_back(stage != nullptr ? stage->counter : 0);
        stateAt.push_back(GameRandState());
    }
    const Stage8* stage = nullptr;
    std::vector<int32_t> clockAt;
    std::vector<uint32_t> stateAt;
};

class Stage8Run : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        ASSERT_TRUE(h.Start()); // the sounds reach the (silent) audio
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        StagePartners::SetOverride(&parts);
        runState = kRunRunning;
        difficulty = 2;
        forwardSpeed = sideSpeed = 0.0f;
        objectSerial = 500;
    }
    // The stage with its panel, log, panels pool and clock (kind 2, minutes and seconds).
    Stage8Probe* Make(int32_t minutes = 5, int32_t seconds = 15) {
        Stand(TaskGroup::EnemyL, 0.4f);
        counters = CreateTask<AEcount>(0.845f, 140);
        log = CreateTask<ControlMessage2>(0.951f);
        panels = CreateTask<Efect5>(0.85f);
        CreateTask<TimeCount>(0.9f, 2, minutes, seconds, 0);
        Stage8Probe* s = CreateTask<Stage8Probe>(0.2f, 1);
        parts.stage = s;
        forwardSpeed = sideSpeed = 0.0f;
        playerDockState = 80;
        h.Audio().ClearCalls();
        return s;
    }
    int Played(int id) {
        int n = 0;
        for (const auto& call : h.Audio().CallsNamed("PlayEffect")) {
            n += call.id == id ? 1 : 0;
        }
        return n;
    }
    bool Logged(const char* text) const {
        for (int i = 0; i < ControlMessage2::kLines; ++i) {
            if (std::strcmp(log->l.text[i], text) == 0) {
                return true;
            }
        }
        return false;
    }
    int PanelsOfKind(int32_t k) const {
        int n = 0;
        for (int i = 0; i < Efect5::kEntries; ++i) {
            n += panels->e.kind[i] == k ? 1 : 0;
        }
        return n;
    }
    static bool LineShown(const char* text) {
        for (int i = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Message, i); ++i) {
            if (std::strcmp(static_cast<message*>(t)->text, text) == 0) {
                return true;
            }
        }
        return false;
    }

    ArrivalPartners parts;
    AEcount* counters = nullptr;
    ControlMessage2* log = nullptr;
    Efect5* panels = nullptr;
};

TEST_F(Stage8Run, DigestCoversEveryField) {
    Stage8* s = CreateTask<Stage8>(0.2f, 1);
    ExpectDigestCoversFields<Stage8, TaskEx>(*s);
}

TEST_F(Stage8Run, StartsOverItsGeneratedFieldWithTheEventClockBack) {
    for (const auto& [code, targets] : {std::pair{29, 14}, std::pair{2, 20}, std::pair{28, 25}}) {
        difficulty = code;
        const std::vector<int32_t> d = Draws(8, 602);
        Stage8* s = Make();
        EXPECT_EQ(targetsNeeded, targets);
        EXPECT_EQ(s->counter, -120);
        EXPECT_EQ(s->counter2, 0);
        EXPECT_EQ(s->ambushState, 8);
        EXPECT_EQ(s->mapCols, 600);
        EXPECT_EQ(s->mapRows, 600);
        EXPECT_EQ(worldWidth, 19200.0f);
        EXPECT_EQ(cameraX, 1600.0f);
        EXPECT_EQ(cameraY, 1600.0f);
        EXPECT_EQ(s->windowRow, 26);
        EXPECT_EQ(s->windowCol, 26);
        EXPECT_FLOAT_EQ(viewAngle, 2.2f);
        EXPECT_EQ(s->cells[600], d[1] % 64); // column by column
        EXPECT_EQ(s->cells[1], d[600] % 64);
        DeleteTask(s);
    }
    EXPECT_EQ(Stage8::EventThreshold(29), 7);
    EXPECT_EQ(Stage8::EventThreshold(2), 10);
    EXPECT_EQ(Stage8::EventThreshold(28), 15);
}

// From the threshold on: 122 frames to the first step, the music steps (no music task: the box),
// a tick every 40 frames, seventeen arrivals, each with its serial, its draws, its line and sound,
// the wing counted on the left of the panel, and the end after the last arrival.
TEST_F(Stage8Run, TheReinforcementEventRunsItsTable) {
    Stage8Probe* s = Make();
    targetsDestroyed = 10;
    const struct {
        int32_t at, kind;
        const char* line;
        int32_t panel;
    } table[] = {
        {400, 3, "IRAINER/ZODIRUR TYPE-3 APPROACHING ", -1},
        {405, 3, "BRESTEN/ZODIRUR TYPE-3 APPROACHING ", -1},
        {415, 3, "GARDEMORE/ZODIRUR TYPE-3 APPROACHING ", -1},
        {418, 3, "K.VARNESTI/ZODIRUR TYPE-3 APPROACHING ", 3},
        {427, 3, "BORDERNORN/ZODIRUR TYPE-3 APPROACHING ", -1},
        {435, 3, "VANDENBERG/ZODIRUR TYPE-3 APPROACHING ", 1},
        {437, 6, "VUVER/ZODIRUR TYPE-6 APPROACHING ", 26},
        {444, 3, "PANENE/ZODIRUR TYPE-3 APPROACHING ", -1},
        {457, 3, "PORTREN/ZODIRUR TYPE-3 APPROACHING ", -1},
        {465, 3, "PALSUET/ZODIRUR TYPE-3 APPROACHING ", 0},
        {482, 3, "GREADEN/ZODIRUR TYPE-3 APPROACHING ", -1},
        {505, 3, "QUE LIN SEAN/ZODIRUR TYPE-3 APPROACHING ", 2},
        {522, 3, "XENO SHEE RON/ZODIRUR TYPE-3 APPROACHING ", -1},
        {530, 3, "WEINSAT/ZODIRUR TYPE-3 APPROACHING ", -1},
        {539, 3, "QUE LEEN SHEE/ZODIRUR TYPE-3 APPROACHING ", -1},
        {547, 3, "POOTER/ZODIRUR TYPE-3 APPROACHING ", -1},
        {577, 3, "AIDENVER/ZODIRUR TYPE-3 APPROACHING ", -1},
    };
    const size_t boxesBefore = Boxes().size(); // the construction found no music task either
    int frames = 0;
    int32_t firstStepFrame = -1;
    while (s->counter != Stage8::kEventOver && frames < 1000) {
        s->Update();
        ++frames;
        if (s->counter == 2 && firstStepFrame < 0) {
            firstStepFrame = frames;
        }
        if (s->counter != Stage8::kEventOver) {
            ASSERT_EQ(gamePhase, 62) << "event clock " << s->counter;
        }
    }
    EXPECT_EQ(frames, 697);
    EXPECT_EQ(firstStepFrame, 122);
    EXPECT_EQ(gamePhase, 2);
    EXPECT_EQ(s->state, StageBase::kStatePlay);

    const auto calls = parts.Named("AddEnemyL");
    ASSERT_EQ(calls.size(), std::size(table));
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(table[i].line);
        const auto& c = calls[i];
        EXPECT_EQ(parts.clockAt[i], table[i].at);
        EXPECT_EQ(c.kind, table[i].kind);
        EXPECT_EQ(c.serial, 500 + static_cast<int32_t>(i));
        EXPECT_EQ(c.owner, -1);
        EXPECT_EQ(c.mode, 9999);
        EXPECT_FLOAT_EQ(c.angle, viewAngle);
        const int32_t spread = table[i].kind == 3 ? 75 : 100;
        const LastTwo d = LastDraws(parts.stateAt[i]);
        EXPECT_FLOAT_EQ(c.y, 1600.0f - spread + static_cast<float>(d.secondLast % (2 * spread)));
        EXPECT_FLOAT_EQ(c.x, 1600.0f - spread + static_cast<float>(d.last % (2 * spread)));
        EXPECT_TRUE(Logged(table[i].line));
        if (table[i].panel >= 0) {
            EXPECT_EQ(PanelsOfKind(table[i].panel), 1);
        }
    }
    EXPECT_EQ(objectSerial, 517);
    EXPECT_EQ(counters->firstCount, 132 + 16) << "one for each of the wing, none for the type 6";
    EXPECT_EQ(counters->secondCount, 140);
    EXPECT_EQ(Played(89), 17);
    EXPECT_EQ(Played(79), 7); // 80, 120, ... 320
    int boxes = 0;
    for (size_t i = boxesBefore; i < Boxes().size(); ++i) {
        boxes += Boxes()[i].text == "oggタスクの取得に失敗しました" ? 1 : 0;
    }
    EXPECT_EQ(boxes, 2) << "the fade and the event music find no music task";

    // Once over, the event never runs again.
    s->Update();
    EXPECT_EQ(s->counter, Stage8::kEventOver);
    EXPECT_EQ(parts.Count("AddEnemyL"), 17);
}

// With the targets met during the event the check sets 11 on every frame, the event sets 62 again
// on the next; the boss sequence begins on the frame after the event's last.
TEST_F(Stage8Run, TheEventHoldsTheBossSequenceOffUntilItEnds) {
    Stage8Probe* s = Make();
    targetsDestroyed = targetsNeeded = 20;
    int frames = 0;
    while (s->counter != Stage8::kEventOver && frames < 1000) {
        s->Update();
        ++frames;
        ASSERT_EQ(s->state, StageBase::kStatePlay) << "frame " << frames;
        if (s->counter != Stage8::kEventOver) {
            ASSERT_EQ(gamePhase, 11) << "the check runs after the event's phase";
        }
    }
    EXPECT_EQ(gamePhase, 11) << "the last event frame ends with the check";
    s->Update();
    EXPECT_EQ(s->state, StageBase::kStateBoss);
    EXPECT_EQ(s->clearCounter, 1);
}

// With under two minutes on the clock the boss comes without the targets: no event, no panel at 60,
// no sign of a mission complete; the ranking sum then takes 30 off.
TEST_F(Stage8Run, TheClockBringsTheBossWithoutTheMissionPanel) {
    Stage8Probe* s = Make(1, 50); // 11000 hundredths left
    s->Update();
    EXPECT_EQ(gamePhase, 11);
    EXPECT_EQ(s->state, StageBase::kStatePlay) << "one frame later";
    s->Update();
    EXPECT_EQ(s->state, StageBase::kStateBoss);
    while (s->clearCounter < 701) {
        s->Update();
        if (s->clearCounter == 51) {
            const TaskEx* w = FindTaskByGroup(TaskGroup::Warning, 0);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->kind, 999);
            EXPECT_FLOAT_EQ(w->priority, 0.92f);
        }
    }
    EXPECT_EQ(PanelsOfKind(26), 0);
    EXPECT_EQ(targetsDestroyed, 0);
    EXPECT_EQ(gamePhase, 12);
    EXPECT_EQ(s->brightness, 192);
    EXPECT_EQ(parts.Count("ClearEnemyL"), 0) << "no clear-out";
    EXPECT_EQ(parts.Count("DamageEnemyM"), 0);
    EXPECT_EQ(parts.Count("AddEnemyL"), 0) << "no event";

    rankingPoints = 0;
    ScoreInfo info{};
    info.destroyedCount = 12;
    s->RankingSum(nullptr, info);
    EXPECT_EQ(rankingPoints, -30 + 12);
}

// Targets met with the event over: the panel at 60 and the sign; then, with the boss down, the
// withdrawal: the EnemyH pool told to leave at 50, the fighters at 55, the line and the second
// panel at 100 and the board at 280.
TEST_F(Stage8Run, MissionCompleteAndTheWithdrawal) {
    Stage8Probe* s = Make();
    Stand(TaskGroup::EnemyH, 0.675f);
    s->counter = Stage8::kEventOver;
    targetsDestroyed = targetsNeeded;
    s->Update();
    s->Update();
    ASSERT_EQ(s->state, StageBase::kStateBoss);
    while (s->clearCounter <= 60) {
        s->Update();
    }
    EXPECT_EQ(PanelsOfKind(26), 1);
    EXPECT_EQ(targetsDestroyed, Stage8::kMissionComplete);
    gamePhase = 30; // the boss is down
    const int32_t start = s->resultCounter;
    EXPECT_EQ(start, 0);
    for (int n = 1; n <= 280; ++n) {
        s->Update();
        if (n < 280) {
            ASSERT_EQ(gamePhase, 30) << n;
            ASSERT_EQ(s->resultCounter, n);
        }
        if (n == 50) {
            ASSERT_EQ(parts.Count("ClearEnemyH"), 1);
            EXPECT_EQ(parts.Named("ClearEnemyH")[0].mode, 7);
        }
        if (n == 55) {
            ASSERT_EQ(parts.Count("ClearEnemyL"), 1);
            EXPECT_EQ(parts.Named("ClearEnemyL")[0].mode, 99);
        }
        if (n == 99) {
            EXPECT_FALSE(LineShown("ENEMY'S POWER HAS BEGUN TO BE WITHDRAWN..."));
        }
        if (n == 100) {
            EXPECT_TRUE(LineShown("ENEMY'S POWER HAS BEGUN TO BE WITHDRAWN..."));
            EXPECT_EQ(PanelsOfKind(25), 1);
        }
    }
    EXPECT_EQ(gamePhase, 31);
    EXPECT_EQ(s->resultCounter, 0);

    rankingPoints = 0;
    ScoreInfo info{};
    info.destroyedCount = 4;
    s->RankingSum(nullptr, info);
    EXPECT_EQ(rankingPoints, 50 + 4);
}

// The alarm on the frame the attack starts (it already counts 1) and five frames later; the large
// enemy at 40 with its position drawn only after its block was found; back to idle either way.
TEST_F(Stage8Run, TheSurpriseAttack) {
    Stage8Probe* s = Make();
    playerDockState = 2;
    gamePhase = 2;
    for (const bool room : {true, false}) {
        SCOPED_TRACE(room);
        parts.calls.clear();
        parts.makeObjects = room;
        h.Audio().ClearCalls();
        uint32_t seed = 1;
        while (Draws(seed, 1)[0] % 200 != 66) {
            ++seed;
        }
        GameSrand(seed);
        s->FarFieldEvent();
        EXPECT_EQ(s->ambushState, 4);
        EXPECT_EQ(s->counter2, 1);
        EXPECT_EQ(Played(85), 1);
        for (int n = 2; n < 40; ++n) {
            const uint64_t before = GameRandCount();
            s->FarFieldEvent();
            EXPECT_EQ(GameRandCount(), before) << "no draws while it runs";
        }
        EXPECT_EQ(Played(85), 2);
        EXPECT_EQ(parts.Count("AllocEnemyM"), 0);
        const std::vector<int32_t> d = Draws(3, 2);
        const uint64_t before = GameRandCount();
        s->FarFieldEvent();
        EXPECT_EQ(s->ambushState, 8);
        ASSERT_EQ(parts.Count("AllocEnemyM"), 1);
        EXPECT_FLOAT_EQ(parts.Named("AllocEnemyM")[0].priority, 0.68f);
        if (room) {
            ASSERT_EQ(parts.Count("ConstructEnemyM"), 1);
            const auto c = parts.Named("ConstructEnemyM")[0];
            EXPECT_EQ(c.kind, 100);
            EXPECT_FLOAT_EQ(c.y, 1600.0f - 200.0f + static_cast<float>(d[0] % 400));
            EXPECT_FLOAT_EQ(c.x, 1600.0f - 200.0f + static_cast<float>(d[1] % 400));
            EXPECT_FLOAT_EQ(c.angle, 1.0f);
            EXPECT_EQ(c.serial, 0);
            EXPECT_EQ(c.owner, 0);
            EXPECT_FLOAT_EQ(c.value, 1.0f);
            EXPECT_EQ(c.mode, 0);
        } else {
            EXPECT_EQ(parts.Count("ConstructEnemyM"), 0);
            EXPECT_EQ(GameRandCount(), before);
        }
    }
    // Idle again: one draw per frame in free flight of phase 2, none docked, none on EASY.
    uint64_t before = GameRandCount();
    s->FarFieldEvent();
    EXPECT_EQ(GameRandCount() - before, 1u);
    s->ambushState = 8;
    playerDockState = 80;
    before = GameRandCount();
    s->FarFieldEvent();
    EXPECT_EQ(GameRandCount(), before);
    playerDockState = 2;
    difficulty = 29;
    s->FarFieldEvent();
    EXPECT_EQ(GameRandCount(), before);
}

// The timer counts only in phase 2 and only with fewer than three guards; its reinforcement takes
// the serial, logs its line and counts on the right of the panel.
TEST_F(Stage8Run, TheTimerCountsOnlyInThePlayPhase) {
    Stage8Probe* s = Make();
    Stand(TaskGroup::EnemyH, 0.675f);
    s->counter = Stage8::kEventOver;
    targetsNeeded = 20;
    parts.countedKind = 1;
    parts.countAnswer = 3;
    s->Update();
    EXPECT_EQ(s->spawnTimer, 0) << "three guards hold it";
    parts.countAnswer = 2;
    gamePhase = 62;
    s->Update();
    EXPECT_EQ(s->spawnTimer, 0) << "not in the event";
    gamePhase = 2;
    for (int n = 0; n < 500; ++n) {
        s->Update();
    }
    EXPECT_EQ(s->spawnTimer, 500);
    EXPECT_EQ(parts.Count("AddEnemyH"), 0);
    s->Update();
    ASSERT_EQ(parts.Count("AddEnemyH"), 1);
    const auto c = parts.Named("AddEnemyH")[0];
    EXPECT_EQ(c.kind, 16);
    EXPECT_FLOAT_EQ(c.x, cameraX - 64.0f);
    EXPECT_FLOAT_EQ(c.y, cameraY - 32.0f);
    EXPECT_EQ(c.serial, 500);
    EXPECT_EQ(c.owner, -1);
    EXPECT_EQ(objectSerial, 501);
    EXPECT_EQ(s->spawnTimer, 0);
    EXPECT_TRUE(Logged("Enemy Reinforcements Approaching"));
    EXPECT_EQ(counters->secondCount, 141);
    EXPECT_EQ(counters->firstCount, 132);
}

TEST_F(Stage8Run, RankingSumAndTimePoints) {
    Stage8Probe* s = Make();
    const struct {
        int32_t code, destroyed, sign;
        int32_t expected;
    } cases[] = {
        {2, 3, 9999, 50 + 3},
        {2, 3, 20, -30 + 3},
        {29, 0, 9999, 50 + 50},
        {28, 7, 25, -30 + 7},
    };
    for (const auto& c : cases) {
        difficulty = c.code;
        targetsDestroyed = c.sign;
        rankingPoints = 0;
        ScoreInfo info{};
        info.destroyedCount = c.destroyed;
        s->RankingSum(nullptr, info);
        EXPECT_EQ(rankingPoints, c.expected) << c.code << " " << c.sign;
    }
    // The score's part: score / 2000 below 300000, else 150.
    Score* score = CreateTask<Score>(0.995f, 2, 0);
    difficulty = 2;
    targetsDestroyed = 9999;
    for (const auto& [value, part] : {std::pair{0u, 0}, std::pair{299999u, 149}, std::pair{300000u, 150}}) {
        score->score = value;
        rankingPoints = 0;
        s->RankingSum(score, ScoreInfo{});
        EXPECT_EQ(rankingPoints, 50 + part) << value;
    }
    difficulty = 28;
    EXPECT_EQ(s->TimePoints(0), 180);
    EXPECT_EQ(s->TimePoints(499), 180);
    difficulty = 2;
    EXPECT_EQ(s->TimePoints(0), 70);
    EXPECT_EQ(s->TimePoints(499), 90);
    EXPECT_EQ(s->TimePoints(6000), 180);
}

} // namespace

} // namespace Stage8Test_file
