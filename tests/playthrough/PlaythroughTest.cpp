// The whole game as a player meets it: from the opening through the title and the stage select into
// stage 0 and then stage 1 on one difficulty, each run to its result board and back onto the map.
// The ship flies by the player's keys; the targets fall to the enemy pool's own destruction and the
// boss to the damage of the player's shots, so the flow runs through the game's own operations.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bosses/Boss.h"
#include "core/KeyGet.h"
#include "core/Ogg_music.h"
#include "core/ReplayFile.h"
#include "core/ReplayTrailer.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/EnemyL.h"
#include "frontend/StageSelect.h"
#include "frontend/Title.h"
#include "frontend/YesNo.h"
#include "harness/GameHarness.h"
#include "platform/Input.h"
#include "stages/StageBase.h"
#include "text/ControlMessage.h"
#include "text/message.h"

namespace {

namespace kc = platform::kc;

constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;
constexpr int32_t kPhasePlay = 2, kPhaseCleared = 11, kPhaseBossPlaced = 13, kPhaseBossDown = 30;

// What each stage's run is made of.
struct StageFacts {
    int32_t stage;
    int32_t mapCell;        // the stage-select cell
    int32_t targetKind;     // the pool kind of its mission targets
    int32_t startMessage;   // the message window's number at the start
    const char* bossTrack;  // the music of its boss
    const char* replayFile; // where its best run is kept
};
constexpr StageFacts kStage0{0, 0, 302, 6, "DATA/music/boss1.ogg", "DATA/Replay/Repdata00.dat"};
constexpr StageFacts kStage1{1, 2, 300, 6, "DATA/music/boss1-B.ogg", "DATA/Replay/Repdata01.dat"};

template <class T> T* FirstOf(int32_t group) {
    const int32_t n = CountTasksOfGroup(group);
    for (int32_t i = 0; i < n; ++i) {
        if (T* t = dynamic_cast<T*>(FindTaskByGroup(group, i))) {
            return t;
        }
    }
    return nullptr;
}

bool MessageShown(const char* text) {
    const int32_t n = CountTasksOfGroup(TaskGroup::Message);
    for (int32_t i = 0; i < n; ++i) {
        const auto* m = dynamic_cast<const message*>(FindTaskByGroup(TaskGroup::Message, i));
        if (m != nullptr && std::strcmp(m->text, text) == 0) {
            return true;
        }
    }
    return false;
}

class PlaythroughTest : public ::testing::TestWithParam<int32_t> {
  protected:
    void SetUp() override {
        savedClock_ = StageSelect::wallClock;
        // Each run takes its seed from the clock: a fixed clock keeps the test repeatable.
        StageSelect::wallClock = [] { return static_cast<int64_t>(1700000000); };
        if (GameHarness::DataToolPath().empty() && std::getenv("OSTREVANE_TEST_DATA") == nullptr) {
            GTEST_SKIP() << "no data tool";
        }
        ASSERT_TRUE(h.Start());
    }
    void TearDown() override { StageSelect::wallClock = savedClock_; }

    // One frame; false once the program ended.
    bool Frame() {
        ++frames_;
        return h.Step(1);
    }
    // Steps until `done` holds, at most `limit` frames; false (with the reason) when it never did.
    ::testing::AssertionResult WaitFor(const char* what, int limit, const std::function<bool()>& done) {
        for (int n = 0; n < limit; ++n) {
            if (done()) {
                return ::testing::AssertionSuccess();
            }
            if (!Frame()) {
                return ::testing::AssertionFailure() << "the program ended waiting for " << what;
            }
            if (CountTasksOfGroup(TaskGroup::GameOver) > 0) {
                return ::testing::AssertionFailure() << "game over while waiting for " << what;
            }
        }
        return done() ? ::testing::AssertionSuccess()
                      : ::testing::AssertionFailure() << "no " << what << " within " << limit << " frames";
    }
    // A press and release of one key, a few frames each (every screen acts on the press edge).
    void Tap(int key) {
        h.SetKey(key, true);
        for (int n = 0; n < 3; ++n) {
            Frame();
        }
        h.SetKey(key, false);
        for (int n = 0; n < 3; ++n) {
            Frame();
        }
    }

    void ThroughOpeningAndTitle(int32_t difficultyCode);
    void ChooseOnMap(const StageFacts& s);
    void PlayStage(const StageFacts& s, int32_t difficultyCode);
    void FlyAndDestroyTargets(const StageFacts& s);
    void BossSequence(const StageFacts& s);
    void FightBoss();
    void ResultBoardAndCommit(const StageFacts& s, int32_t difficultyCode);

    GameHarness h{HarnessBackend::Null, true};
    int64_t (*savedClock_)() = nullptr;
    int frames_ = 0;
    float startAngle_ = 0.0f;
    float startCameraX_ = 0.0f, startCameraY_ = 0.0f;
};

void PlaythroughTest::ThroughOpeningAndTitle(int32_t difficultyCode) {
    // The opening gives way to the title at a press.
    ASSERT_TRUE(WaitFor("the opening", 10, [] { return CountTasksOfGroup(TaskGroup::Title) > 0; }));
    Frame();
    Tap(kc::X);
    ASSERT_TRUE(WaitFor("the title", 30, [] { return FirstOf<Title>(TaskGroup::Title) != nullptr; }));
    // Its intro ends at the next press; the menu rests on START.
    Tap(kc::X);
    Title* t = FirstOf<Title>(TaskGroup::Title);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->state, Title::kMenu);
    ASSERT_EQ(t->Cursor(), Title::kItemStart);
    const auto ringAtRest = [this] {
        const Title* title = FirstOf<Title>(TaskGroup::Title);
        return title != nullptr && title->RingSpeed() == 0.0f;
    };
    // Down to the difficulty item, left or right to the difficulty, back up to START.
    for (int n = 0; n < 4; ++n) {
        Tap(kc::Down);
        ASSERT_TRUE(WaitFor("the ring at rest", 100, ringAtRest));
    }
    t = FirstOf<Title>(TaskGroup::Title);
    ASSERT_EQ(t->Cursor(), Title::kItemDifficulty);
    for (int n = 0; n < 3 && FirstOf<Title>(TaskGroup::Title)->difficultyCode != difficultyCode; ++n) {
        const int32_t index = FirstOf<Title>(TaskGroup::Title)->difficultyIndex;
        Tap(Title::IndexOfCode(difficultyCode) > index ? kc::Right : kc::Left);
    }
    ASSERT_EQ(FirstOf<Title>(TaskGroup::Title)->difficultyCode, difficultyCode);
    for (int n = 0; n < 4; ++n) {
        Tap(kc::Up);
        ASSERT_TRUE(WaitFor("the ring at rest", 100, ringAtRest));
    }
    ASSERT_EQ(FirstOf<Title>(TaskGroup::Title)->Cursor(), Title::kItemStart);
    Tap(kc::X);
    ASSERT_TRUE(WaitFor("the stage select", 300, [] {
        const TaskEx* s = FindTaskByGroup(TaskGroup::StageSelect, 0);
        return s != nullptr && s->state == StageSelect::kStateMap;
    }));
    EXPECT_EQ(difficulty, difficultyCode);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Title), 0);
}

void PlaythroughTest::ChooseOnMap(const StageFacts& s) {
    auto* select = static_cast<StageSelect*>(FindTaskByGroup(TaskGroup::StageSelect, 0));
    ASSERT_NE(select, nullptr);
    ASSERT_EQ(select->state, StageSelect::kStateMap);
    // The map's own cursor onto the stage's cell.
    for (int n = 0; n < 4 && select->Cursor() != s.mapCell; ++n) {
        Tap(select->Cursor() < s.mapCell ? kc::Right : kc::Left);
        select = static_cast<StageSelect*>(FindTaskByGroup(TaskGroup::StageSelect, 0));
    }
    ASSERT_EQ(select->Cursor(), s.mapCell);
    // A first press may only complete the map's intro; the next opens the box.
    const auto boxShown = [] {
        const TaskEx* box = FindTaskByGroup(TaskGroup::YesNo, 0);
        return box != nullptr && box->state == YesNo::kShown;
    };
    for (int n = 0; n < 3 && !boxShown(); ++n) {
        Tap(kc::X);
    }
    ASSERT_TRUE(boxShown()) << "the confirmation box did not open";
    Tap(kc::Down);
    ASSERT_EQ(static_cast<const YesNo*>(FindTaskByGroup(TaskGroup::YesNo, 0))->Cursor(), YesNo::kYes);
    Tap(kc::X);
    ASSERT_TRUE(WaitFor("the run", 300, [] { return FindTaskByGroup(TaskGroup::Stage, 0) != nullptr; }));
    EXPECT_EQ(stageId, s.stage);
    EXPECT_EQ(runStageId, s.stage);
    EXPECT_EQ(randomSeed, 1700000000);
}

// The start message, then the ship launches and flies by its keys while the targets fall one by
// one, each counted at once.
void PlaythroughTest::FlyAndDestroyTargets(const StageFacts& s) {
    ASSERT_TRUE(WaitFor("the first scene frame", 5, [] { return sceneFrame >= 1; }));
    const auto* window = static_cast<const ControlMessage*>(FindTaskByGroup(TaskGroup::ControlMessage, 0));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->messageNumber, s.startMessage) << "the start message";
    EXPECT_EQ(gamePhase, kPhasePlay);
    ASSERT_EQ(targetsNeeded, difficulty == kEasy ? 7 : 10);
    startAngle_ = viewAngle;
    startCameraX_ = cameraX;
    startCameraY_ = cameraY;

    // Out of the mother ship and away, turning now and then.
    h.SetKey(kc::Up, true);
    for (int n = 0; n < 240; ++n) {
        h.SetKey(kc::Left, n % 80 < 20);
        ASSERT_TRUE(Frame());
    }
    h.SetKey(kc::Left, false);
    EXPECT_NE(viewAngle, startAngle_) << "the ship turned";
    EXPECT_TRUE(cameraX != startCameraX_ || cameraY != startCameraY_) << "the ship flew";

    auto* pool = static_cast<EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->CountKind(s.targetKind), targetsNeeded) << "the placer puts exactly the targets needed";
    EXPECT_EQ(targetsDestroyed, 0);
    int destroyed = 0;
    for (int32_t i = 0; i < EnemyL::kEntries && gamePhase == kPhasePlay; ++i) {
        pool = static_cast<EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
        if (pool->e.kind[i] != s.targetKind || pool->e.state[i] == 45) {
            continue;
        }
        const int32_t before = targetsDestroyed;
        pool->DestroyEntry(EntryIndex(i), 9000.0f);
        ++destroyed;
        EXPECT_EQ(targetsDestroyed, before + 1) << "entry " << i;
        EXPECT_EQ(pool->e.state[i], 45) << "a destroyed target stays as a wreck";
        ASSERT_TRUE(Frame());
    }
    EXPECT_EQ(destroyed, targetsNeeded);
    EXPECT_EQ(targetsDestroyed, targetsNeeded);
    EXPECT_EQ(gamePhase, kPhaseCleared) << "the stage saw the count reached";
}

// The warning, the boss music, and the boss placed.
void PlaythroughTest::BossSequence(const StageFacts& s) {
    ASSERT_TRUE(WaitFor("the boss warning", 200, [] { return CountTasksOfGroup(TaskGroup::Warning) > 0; }));
    const auto bossMusic = [] {
        const auto* music = static_cast<Ogg_music*>(FindTaskByGroup(TaskGroup::OggMusic, 0));
        return music != nullptr && music->channel == 13 &&
               const_cast<Ogg_music*>(music)->bossPlayer.IsPlaying();
    };
    ASSERT_TRUE(WaitFor("the boss music", 800, bossMusic));
    const auto* music = static_cast<Ogg_music*>(FindTaskByGroup(TaskGroup::OggMusic, 0));
    EXPECT_EQ(h.Audio().TrackOf(music->bossPlayer.handle), s.bossTrack);
    bool stageMusicFaded = false;
    for (const platform::AudioCall& c : h.Audio().CallsNamed("MusicFade")) {
        stageMusicFaded = stageMusicFaded || (c.id == music->stagePlayer.handle && c.b == 0.0f);
    }
    EXPECT_TRUE(stageMusicFaded) << "the stage music fades out for the boss";
    ASSERT_TRUE(WaitFor("the boss", 300, [] {
        return gamePhase == kPhaseBossPlaced && CountTasksOfGroup(TaskGroup::Boss) > 0;
    }));
}

// The player's shots on every boss object that takes them, frame by frame, until the fight ends.
void PlaythroughTest::FightBoss() {
    bool sawBossDown = false;
    int hits = 0;
    int32_t timeOutFrame = 0;
    if (const auto* first = static_cast<const Boss*>(FindTaskByGroup(TaskGroup::Boss, 0))) {
        timeOutFrame = first->Traits().timeOutFrame;
    }
    for (int n = 0; n < 6000 && !sawBossDown; ++n) {
        const int32_t count = CountTasksOfGroup(TaskGroup::Boss);
        for (int32_t k = 0; k < count; ++k) {
            auto* boss = static_cast<Boss*>(FindTaskByGroup(TaskGroup::Boss, k));
            if (boss == nullptr || boss->maxHp == Boss::kImmune ||
                (boss->state != Boss::kInPlay && boss->state != Boss::kHitFlash) || boss->hp < 0.0f) {
                continue;
            }
            for (int shot = 0; shot < 4; ++shot) {
                EXPECT_EQ(DamageBoss(boss, 20.0f), Boss::kTaken);
                ++hits;
            }
        }
        ASSERT_TRUE(Frame());
        ASSERT_EQ(CountTasksOfGroup(TaskGroup::GameOver), 0) << "game over in the boss fight";
        sawBossDown = gamePhase == kPhaseBossDown;
        ASSERT_TRUE(gamePhase == kPhaseBossPlaced || gamePhase == kPhaseBossDown)
            << "phase " << gamePhase << " in the boss fight";
    }
    EXPECT_GT(hits, 0);
    ASSERT_TRUE(sawBossDown) << "the boss was never destroyed";
    EXPECT_LT(bossFrame, timeOutFrame) << "the shots ended the fight, not the boss's time-out";
}

void PlaythroughTest::ResultBoardAndCommit(const StageFacts& s, int32_t difficultyCode) {
    ASSERT_TRUE(WaitFor("the result board", 10, [] { return gamePhase == 31; }));
    ASSERT_TRUE(WaitFor("the grade", 1000, [] { return MessageShown("TOTAL RANK"); }));
    const int32_t points = rankingPoints;
    EXPECT_GT(points, 0);
    EXPECT_TRUE(MessageShown(StageBase::GradeText(points / 5)))
        << "grade " << StageBase::GradeText(points / 5);
    EXPECT_TRUE(MessageShown("STAGE CLEAR"));

    // The board fades out and the result is committed: the map again, the run's tasks gone.
    ASSERT_TRUE(WaitFor("the stage select again", 1500, [] {
        const TaskEx* select = FindTaskByGroup(TaskGroup::StageSelect, 0);
        return select != nullptr && select->state == StageSelect::kStateMap &&
               FindTaskByGroup(TaskGroup::Stage, 0) == nullptr;
    }));
    for (int32_t group : {TaskGroup::Player, TaskGroup::EnemyL, TaskGroup::Boss, TaskGroup::KeyGet,
                          TaskGroup::Score, TaskGroup::EnemyShot2, TaskGroup::MyShot2}) {
        EXPECT_EQ(CountTasksOfGroup(group), 0) << "group " << group << " outlived the run";
    }
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::YesNo), 1);
    const auto* select = static_cast<const StageSelect*>(FindTaskByGroup(TaskGroup::StageSelect, 0));
    EXPECT_EQ(select->Cursor(), 0) << "the map starts over at its first cell";

    // The record of the stage on this difficulty.
    const int32_t* row = StageSelect::RecordsOf(difficultyCode)[s.stage];
    EXPECT_GT(row[StageSelect::kBestScore], 0);
    EXPECT_EQ(row[StageSelect::kLastScore], row[StageSelect::kBestScore]) << "the first run is the best";
    EXPECT_EQ(row[StageSelect::kLastPoints], points);
    EXPECT_EQ(row[StageSelect::kBestPoints], points);
    EXPECT_EQ(row[StageSelect::kCleared], points / 5 >= 105 ? 1 : -1);
    EXPECT_EQ(row[StageSelect::kGrade], StageSelect::GradeOfPoints(points));
    for (int32_t other : {kEasy, kNormal, kHard}) {
        if (other != difficultyCode) {
            EXPECT_EQ(StageSelect::RecordsOf(other)[s.stage][StageSelect::kBestScore], 0)
                << "another difficulty's record moved";
        }
    }

    // The run's replay, in the stage's own file.
    std::vector<uint32_t> keys(ReplayFile::kValues);
    std::vector<float> xs(ReplayFile::kValues), ys(ReplayFile::kValues);
    ASSERT_EQ(ReplayFile::Read(s.replayFile, keys.data(), xs.data(), ys.data()), ReplayFile::ReadResult::Ok)
        << s.replayFile;
    const ReplayTrailer t = ReplayTrailer::FromKeys(keys.data());
    EXPECT_EQ(t.stageId, s.stage);
    EXPECT_EQ(t.difficulty, difficultyCode);
    EXPECT_EQ(t.seed, 1700000000);
    EXPECT_EQ(t.cursor, s.mapCell);
}

void PlaythroughTest::PlayStage(const StageFacts& s, int32_t difficultyCode) {
    ASSERT_NO_FATAL_FAILURE(ChooseOnMap(s));
    ASSERT_NO_FATAL_FAILURE(FlyAndDestroyTargets(s));
    ASSERT_NO_FATAL_FAILURE(BossSequence(s));
    h.SetKey(kc::Up, false);
    ASSERT_NO_FATAL_FAILURE(FightBoss());
    ASSERT_NO_FATAL_FAILURE(ResultBoardAndCommit(s, difficultyCode));
}

TEST_P(PlaythroughTest, FromTheTitleThroughStage0AndStage1BackToTheMap) {
    const int32_t d = GetParam();
    ASSERT_NO_FATAL_FAILURE(ThroughOpeningAndTitle(d));
    {
        SCOPED_TRACE("stage 0");
        ASSERT_NO_FATAL_FAILURE(PlayStage(kStage0, d));
    }
    {
        SCOPED_TRACE("stage 1");
        ASSERT_NO_FATAL_FAILURE(PlayStage(kStage1, d));
    }
    // Both records stand side by side.
    EXPECT_GT(StageSelect::RecordsOf(d)[0][StageSelect::kBestScore], 0);
    EXPECT_GT(StageSelect::RecordsOf(d)[1][StageSelect::kBestScore], 0);
    EXPECT_EQ(runState, kRunRunning);
}

std::string DifficultyName(const ::testing::TestParamInfo<int32_t>& info) {
    return info.param == kEasy ? "Easy" : info.param == kHard ? "Hard" : "Normal";
}

INSTANTIATE_TEST_SUITE_P(Difficulties, PlaythroughTest, ::testing::Values(kEasy, kNormal, kHard),
                         DifficultyName);

} // namespace
