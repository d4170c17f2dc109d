// The last stage as a run meets it, on each difficulty, headless and drawless: started from the stage
// select, every section's targets fall through their pools' own destruction until its barrier lets
// go, the ship rides each elevator down into the next section (EASY leaves sections 3 to 5 out), the
// trigger of the last section calls the boss, the boss falls to the damage of the player's shots,
// and the board, the closing texts and the road lead into the ending (EASY: the game-over screen).
// One more run loses a ship in the first section and ends through the mission-failed path.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bosses/Boss.h"
#include "core/FadeInOut.h"
#include "core/Ogg_music.h"
#include "core/ReplayFile.h"
#include "core/ReplayTrailer.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/l/EnemyL.h"
#include "enemies/m/EnemyM.h"
#include "enemies/m/EnemyMFortress.h"
#include "enemies/z/EnemyZ.h"
#include "frontend/EndingScene.h"
#include "frontend/StageSelectFixture.h"
#include "player/ControlPlayer.h"
#include "player/Player.h"
#include "stages/Stage13.h"
#include "text/ControlMessage.h"
#include "text/message.h"

namespace Stage13PlaythroughTest_file {

namespace {

constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;

Stage13* TheStage() {
    return dynamic_cast<Stage13*>(FindTaskByGroup(TaskGroup::Stage, 0));
}

template <class T> T* First(int32_t group) {
    return static_cast<T*>(FindTaskByGroup(group, 0));
}

int MessagesShown(const char* text) {
    int n = 0;
    for (int32_t i = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Message, i); ++i) {
        n += std::strcmp(static_cast<message*>(t)->text, text) == 0 ? 1 : 0;
    }
    return n;
}

bool MessageShown(const char* text) {
    return MessagesShown(text) > 0;
}

// The entry of a kind in the structure pool, or -1 (an elevator may be entry 0).
int32_t FindZ(int32_t kind) {
    const auto* pool = First<EnemyZ>(TaskGroup::EnemyZ);
    for (int32_t i = 0; pool != nullptr && i < pool->usedCount(); ++i) {
        if (pool->e.kind[i] == kind) {
            return i;
        }
    }
    return -1;
}

class Stage13Flow : public selecttest::StageSelectTest {
  protected:
    // Steps until `done` holds. While `shielded`, the ship is kept out of harm, so the path is the
    // stage's and not the fight's (the elevators need the ship unshielded to take it on).
    ::testing::AssertionResult WaitFor(const char* what, int limit, const std::function<bool()>& done,
                                       bool shielded = true) {
        for (int n = 0; n < limit; ++n) {
            if (done()) {
                return ::testing::AssertionSuccess();
            }
            if (shielded && gamePhase == 2) {
                playerHitState = 62;
            }
            if (!h.Step(1)) {
                return ::testing::AssertionFailure() << "the program ended waiting for " << what;
            }
        }
        return done() ? ::testing::AssertionSuccess()
                      : ::testing::AssertionFailure() << "no " << what << " within " << limit << " frames";
    }

    void StartFromTheSelect(int32_t code) {
        difficulty = code;
        StageSelect* s = Make();
        s->stageId = 13;
        s->StartStage();
        ASSERT_TRUE(WaitFor("the first frame", 5, [] { return sceneFrame >= 1; }));
        ASSERT_NE(TheStage(), nullptr);
        EXPECT_EQ(stageId, 13);
        EXPECT_EQ(TheStage()->section, 0);
        EXPECT_EQ(runState, kRunRunning);
        const auto* window = First<ControlMessage>(TaskGroup::ControlMessage);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->messageNumber, 29) << "the start message";
    }

    // The camera (the ship) moved onto a world place, as flying there would leave it.
    static void MoveTo(float x, float y) {
        cameraX = x;
        cameraY = y;
        TheStage()->ResetScrollWindow();
    }

    // The section's counted targets fall through their own destruction until the barrier's count is
    // reached: the rotor fortresses of the pool, and the eye fortress of section 5, whose eye takes
    // shots only while its arms are open and whose core then burns down and sinks.
    void DestroyTargets(int32_t gate) {
        int fortresses = 0, eyeHits = 0;
        for (int n = 0; n < 2000 && targetsDestroyed < gate; ++n) {
            auto* pool = First<EnemyL>(TaskGroup::EnemyL);
            ASSERT_NE(pool, nullptr);
            for (int32_t i = 0; i < EnemyL::kEntries; ++i) {
                if (pool->e.kind[i] == 430 && pool->e.state[i] != 45) {
                    pool->DestroyEntry(EntryIndex(i), 999999.0f);
                    ++fortresses;
                }
            }
            for (int32_t k = 0; TaskEx* t = FindTaskByGroup(TaskGroup::EnemyM, k); ++k) {
                auto* m = static_cast<EnemyM*>(t);
                if (m->kind == EnemyMFortress::kEye && m->hitLayer == 76 && m->hp >= 0.0f) {
                    m->Damage(1, 32.0f);
                    ++eyeHits;
                }
            }
            playerHitState = 62;
            ASSERT_TRUE(h.Step(1));
        }
        ASSERT_GE(targetsDestroyed, gate) << "section " << TheStage()->section;
        EXPECT_GT(fortresses + eyeHits, 0);
    }

    // Rides the section's elevator: the barrier has let go, the ship steps on, the exit's time is
    // granted once, the view turns, the descent, the next section's maps, population and arrival.
    void LeaveSection(int32_t next, int32_t startCount) {
        Stage13* stage = TheStage();
        const int32_t from = stage->section;
        const int32_t gate = Stage13::GateCount(from);
        if (gate >= 0) {
            EXPECT_LT(targetsDestroyed, gate) << "the section starts below its barrier's count";
            const int32_t barrier = FindZ(Stage13::kGateKind);
            ASSERT_GE(barrier, 0);
            ASSERT_NO_FATAL_FAILURE(DestroyTargets(gate));
            auto* zPool = First<EnemyZ>(TaskGroup::EnemyZ);
            ASSERT_TRUE(WaitFor("the barrier's release", 3, [&] { return zPool->e.state[barrier] == 45; }));
        }
        const int32_t exit = FindZ(Stage13::kExitKind);
        ASSERT_GE(exit, 0) << "section " << from;
        // The ship, out of its protection after the launch or the arrival, flies onto it.
        ASSERT_TRUE(WaitFor("free flight", 300, [] {
            const auto* ship = First<Player>(TaskGroup::Player);
            return ship != nullptr && ship->state == PlayerState::Flying;
        }));
        const auto* zPool = First<EnemyZ>(TaskGroup::EnemyZ);
        MoveTo(zPool->e.worldX[exit], zPool->e.worldY[exit]);
        playerHitState = 2;
        ASSERT_TRUE(WaitFor(
            "the ship on the elevator", 5, [] { return gamePhase == 101; }, false));
        int32_t minutes, seconds;
        const char* text = Stage13::ExtensionText(from, difficulty, minutes, seconds);
        ASSERT_TRUE(WaitFor(
            "the extension line", 3, [text] { return MessageShown(text); }, false));
        ASSERT_TRUE(WaitFor(
            "the turn to the exit", 600, [] { return gamePhase != 101; }, false));
        EXPECT_EQ(MessagesShown(text), 1) << "the time is granted once";
        ASSERT_TRUE(WaitFor(
            "the next section", 600, [next] { return TheStage()->section == next; }, false));
        ASSERT_TRUE(WaitFor(
            "the arrival", 600, [] { return gamePhase == 2; }, false));
        EXPECT_EQ(targetsDestroyed, startCount) << "the section's starting count";
        EXPECT_GE(FindZ(Stage13::kArrivalKind), 0);
        EXPECT_EQ(runState, kRunRunning);
    }
};

class Stage13Playthrough : public Stage13Flow, public ::testing::WithParamInterface<int32_t> {};

TEST_P(Stage13Playthrough, FromTheSelectThroughEverySectionIntoTheEnding) {
    const int32_t code = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartFromTheSelect(code));
    ASSERT_TRUE(WaitFor("the title line", 120, [] { return MessageShown("STAGE 7-A"); }));
    auto* music = First<Ogg_music>(TaskGroup::OggMusic);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->stagePlayer.IsPlaying());
    EXPECT_EQ(h.Audio().TrackOf(music->stagePlayer.handle), "DATA/music/Stage13-2.ogg");

    // The sections in the order the difficulty plays them, each with the count it starts with.
    struct Leg {
        int32_t section, startCount;
    };
    std::vector<Leg> legs = {{1, 1}, {2, 3}};
    if (code != kEasy) {
        legs.insert(legs.end(), {{3, 6}, {4, 9}, {5, 9}});
    }
    legs.insert(legs.end(), {{6, 10}, {7, 10}, {8, 99}});
    for (const Leg& leg : legs) {
        SCOPED_TRACE(testing::Message() << "into section " << leg.section);
        ASSERT_NO_FATAL_FAILURE(LeaveSection(leg.section, leg.startCount));
    }
    Stage13* stage = TheStage();
    ASSERT_EQ(stage->section, 8);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Ending), 5) << "the ending's scenes wait from here";

    // The trigger ahead of the start, reached by flying forward.
    h.SetKey(platform::kc::Up, true);
    ASSERT_TRUE(WaitFor("the trigger", 200, [] { return gamePhase == 11; }));
    h.SetKey(platform::kc::Up, false);
    EXPECT_GE(FindZ(750), 0) << "the boss's ground marker";
    ASSERT_TRUE(WaitFor("the boss warning", 100, [] { return CountTasksOfGroup(TaskGroup::Warning) > 0; }));
    ASSERT_TRUE(WaitFor("the boss", 900, [] { return gamePhase == 13; }));
    EXPECT_GT(CountTasksOfGroup(TaskGroup::Boss), 0);
    EXPECT_EQ(music->channel, 13);
    EXPECT_EQ(h.Audio().TrackOf(music->bossPlayer.handle), "DATA/music/boss13b.ogg");

    // The player's weapons on every boss object that takes them until the core is down.
    int hits = 0;
    for (int n = 0; n < 8000 && gamePhase == 13; ++n) {
        for (int32_t k = 0; Boss* boss = static_cast<Boss*>(FindTaskByGroup(TaskGroup::Boss, k)); ++k) {
            if (boss->maxHp == Boss::kImmune ||
                (boss->state != Boss::kInPlay && boss->state != Boss::kHitFlash) || boss->hp < 0.0f) {
                continue;
            }
            // A bomb's uncapped share (it stops at 0), then a shot that takes it below.
            hits += DamageBossUncapped(boss, 16.0f) == Boss::kTaken ? 1 : 0;
            hits += DamageBoss(boss, 8.0f) == Boss::kTaken ? 1 : 0;
        }
        playerHitState = 62;
        ASSERT_TRUE(h.Step(1));
        ASSERT_EQ(CountTasksOfGroup(TaskGroup::GameOver), 0) << "game over in the boss fight";
    }
    EXPECT_GT(hits, 0);
    ASSERT_EQ(gamePhase, 30) << "the core never fell";

    // The board, the final commit, the closing texts, the road.
    ASSERT_TRUE(WaitFor("the grade", 600, [] { return MessageShown("TOTAL RANK"); }));
    EXPECT_TRUE(MessageShown("STAGE CLEAR"));
    EXPECT_TRUE(MessageShown(StageBase::GradeText(rankingPoints / 5))) << rankingPoints;
    ASSERT_TRUE(WaitFor("the closing texts", 1200, [] { return gamePhase == 31; }));
    EXPECT_GT(StageSelect::RecordsOf(code)[13][StageSelect::kBestScore], 0) << "the record is stored";
    ASSERT_TRUE(WaitFor("the congratulations", 300, [] { return MessageShown("CONGRATULATIONS!!"); }));
    // The ending's track, opened as the last section began, plays from the texts' frame 150; on
    // EASY the faded boss channel stays selected and nothing plays.
    EXPECT_EQ(music->channel, code == kEasy ? 13 : 46);
    EXPECT_EQ(music->stagePlayer.IsPlaying() != 0, code != kEasy);
    EXPECT_EQ(h.Audio().TrackOf(music->stagePlayer.handle), "DATA/music/ending_4.ogg");
    ASSERT_TRUE(WaitFor("the road", 800, [] { return gamePhase == 1035; }));
    ASSERT_TRUE(WaitFor("the end of the stage", 200, [] { return TheStage() == nullptr; }));
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Player), 0);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::StageSelect), 0);
    // The run's recorder went with the road and kept the run in the stage's own file.
    std::vector<uint32_t> keys(ReplayFile::kValues);
    std::vector<float> xs(ReplayFile::kValues), ys(ReplayFile::kValues);
    ASSERT_EQ(ReplayFile::Read(ReplayFile::SlotPath(13), keys.data(), xs.data(), ys.data()),
              ReplayFile::ReadResult::Ok);
    const ReplayTrailer trailer = ReplayTrailer::FromKeys(keys.data());
    EXPECT_EQ(trailer.stageId, 13);
    EXPECT_EQ(trailer.difficulty, code);
    EXPECT_GT(trailer.score, 0);
    bool started = false;
    for (int32_t i = 0; TaskEx* s = FindTaskByGroup(TaskGroup::Ending, i); ++i) {
        started = started || (s->kind == EndingScene::kEd1 && s->state != EndingScene::kWaiting);
    }
    if (code == kEasy) {
        EXPECT_FALSE(started);
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::GameOver), 1);
        EXPECT_EQ(stageId, EndingScene::kAfterEnding);
    } else {
        EXPECT_TRUE(started) << "the ending's first scene runs";
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::GameOver), 0);
    }
    h.Step(2);
    EXPECT_EQ(runState, kRunRunning);
}

class Stage13LossPlaythrough : public Stage13Flow {};

// A ship lost in the first section with ships to spare ends the run as a failed mission: the line,
// the fade, the ordinary commit, and the stage select again.
TEST_F(Stage13LossPlaythrough, ALostShipFailsTheMissionBackToTheMap) {
    ASSERT_NO_FATAL_FAILURE(StartFromTheSelect(kNormal));
    ASSERT_TRUE(WaitFor("free flight", 400, [] {
        const auto* ship = First<Player>(TaskGroup::Player);
        return ship != nullptr && ship->state == PlayerState::Flying;
    }));
    const auto* pilots = First<ControlPlayer>(TaskGroup::ControlPlayer);
    ASSERT_NE(pilots, nullptr);
    const int32_t ships = pilots->ships;
    ASSERT_GT(ships, 1);
    playerHitState = 2;
    First<Player>(TaskGroup::Player)->TakeDamage(0, 99999.0f);
    ASSERT_TRUE(WaitFor(
        "the loss", 200, [] { return gamePhase == 1039; }, false));
    EXPECT_EQ(First<ControlPlayer>(TaskGroup::ControlPlayer)->ships, ships - 1);
    ASSERT_TRUE(WaitFor(
        "the failed line", 100, [] { return MessageShown("MISSION FAILED"); }, false));
    ASSERT_TRUE(WaitFor(
        "the fade-out", 300, [] { return gamePhase == 32; }, false));
    ASSERT_TRUE(WaitFor(
        "the stage select again", 300,
        [] {
            const TaskEx* select = FindTaskByGroup(TaskGroup::StageSelect, 0);
            return select != nullptr && select->state == StageSelect::kStateMap && TheStage() == nullptr;
        },
        false));
    for (int32_t group :
         {TaskGroup::Player, TaskGroup::EnemyL, TaskGroup::EnemyZ, TaskGroup::KeyGet, TaskGroup::Ending}) {
        EXPECT_EQ(CountTasksOfGroup(group), 0) << "group " << group << " outlived the run";
    }
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::GameOver), 0);
    EXPECT_EQ(runState, kRunRunning);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Stage13Playthrough, ::testing::Values(kEasy, kNormal, kHard),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return info.param == kEasy     ? std::string("Easy")
                                    : info.param == kNormal ? std::string("Normal")
                                                            : std::string("Hard");
                         });

} // namespace

} // namespace Stage13PlaythroughTest_file
