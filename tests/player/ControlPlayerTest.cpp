// The player controller: what it reads from the loadout, the life cycle after a lost ship (the
// sounds, "READY", the fade, the two respawns, the game over), the stages and modes that take the
// ship themselves or not at all, and quitting from the pause menu.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/FadeInOut.h"
#include "core/Ogg_music.h"
#include "frontend/StageSelect.h"
#include "harness/DigestCoverage.h"
#include "hud/LifeBar.h"
#include "hud/Score.h"
#include "player/ControlPlayer.h"
#include "player/Shield.h"
#include "player/ShipLifeFixture.h"

namespace ControlPlayerTest_file {

namespace {

using shiplife::ShipLifeTest;

// sceneFrame 500 is past the first 200 frames, in which a starting controller ignores a loss. The
// audio calls made during setup are cleared, so counts in the tests start at zero.
class ControlPlayerTest : public ShipLifeTest {
  protected:
    void SetUp() override {
        ShipLifeTest::SetUp();
        sceneFrame = 500;
        music = CreateTask<Ogg_music>(0.0f);
        fade = CreateTask<FadeInOut>(0.85f, FadeInOut::kClear);
        ship = Ship();
        h.Audio().ClearCalls();
    }
    // The loadout is all zero and the missile count 100. lifeState is forced to kWatching so the
    // controller skips its starting state and reacts to a loss at once.
    ControlPlayer* Controller(int32_t ships, int32_t mode = ControlPlayer::kModeRun) {
        const int32_t loadout[20] = {};
        auto* c = CreateTask<ControlPlayer>(0.86f, loadout, mode, ships, 100);
        c->lifeState = ControlPlayer::kWatching;
        return c;
    }
    // Runs the controller alone for n frames.
    static void Run(ControlPlayer* c, int n) {
        for (int i = 0; i < n; ++i) {
            c->Update();
        }
    }
    // Counts the recorded audio calls of one operation, such as MusicPause.
    int MusicCalls(const char* op) { return static_cast<int>(h.Audio().CallsNamed(op).size()); }
    // Counts how often sound id has played since SetUp.
    int Sound(int id) {
        const std::vector<int> s = Sounds();
        return static_cast<int>(std::count(s.begin(), s.end(), id));
    }
    Ogg_music* music = nullptr;
    FadeInOut* fade = nullptr;
    Player* ship = nullptr;
};

// Each case sets only its listed words of a 20-word loadout, leaving the rest zero. In the level
// words, -1 gives the values in the top levels row.
TEST_F(ControlPlayerTest, TheLoadoutGivesTheWeaponIconAndTheLevels) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int32_t>> words;
        int32_t icon, mobility, catcher, technical, wide, carrier;
    } cases[] = {
        {"empty", {{5, -1}}, 0, 0, 0, 0, 0, 0},
        {"smart gun word not at its top", {{5, 0}}, 10, 0, 0, 0, 0, 0},
        {"code 0 first", {{5, -1}, {0, 1}, {1, 1}}, 1, 0, 0, 0, 0, 0},
        {"code 1", {{5, 0}, {1, 1}, {3, 1}}, 2, 0, 0, 0, 0, 0},
        {"code 3 before code 2", {{5, -1}, {2, 1}, {3, 1}}, 5, 0, 0, 0, 0, 0},
        {"code 2", {{5, -1}, {2, 1}}, 4, 0, 0, 0, 0, 0},
        {"code 8", {{5, -1}, {8, 1}}, 13, 0, 0, 0, 0, 0},
        {"levels", {{5, -1}, {13, 2}, {12, 3}, {14, 1}, {11, 2}, {7, 4}}, 0, 2, 3, 1, 2, 4},
        {"top levels", {{5, -1}, {13, -1}, {12, -1}, {14, -1}, {11, -1}, {7, -1}}, 0, 4, 7, 5, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t loadout[20] = {};
        for (auto [word, value] : c.words) {
            loadout[word] = value;
        }
        // Construction sets playerHitState to 2; the preset 62 shows the write happened.
        playerHitState = 62;
        const auto* cp = CreateTask<ControlPlayer>(0.86f, loadout, ControlPlayer::kModeRun, 3, 40);
        EXPECT_EQ(playerHitState, 2);
        EXPECT_EQ(cp->groupId, TaskGroup::ControlPlayer);
        EXPECT_EQ(cp->lifeState, ControlPlayer::kStarting);
        EXPECT_EQ(cp->ships, 3);
        EXPECT_EQ(cp->missilesShown, 40);
        EXPECT_EQ(cp->weaponIcon, c.icon);
        EXPECT_EQ(cp->mobilityLevel, c.mobility);
        EXPECT_EQ(cp->itemCatcherLevel, c.catcher);
        EXPECT_EQ(cp->technicalLevel, c.technical);
        EXPECT_EQ(cp->wideRangeLevel, c.wide);
        EXPECT_EQ(cp->carrierLevel, c.carrier);
    }
    const auto* idle = CreateTask<ControlPlayer>(0.5f, nullptr, ControlPlayer::kModeInactive, 0, 0);
    EXPECT_EQ(idle->weaponIcon, 0) << "no loadout in the inactive mode";
}

// The phase holds at 2 through frame 80 and turns to 9 at frame 81, when the last ship is taken.
// GameOver is made at frame 113, 32 frames later, with a 1.0, and only once. None of the respawn
// steps happen: no sound 21, no READY, no music pause, no fade.
TEST_F(ControlPlayerTest, TheLastShipEndsTheRunAfter81And32Frames) {
    ControlPlayer* cp = Controller(1);
    ship->state = PlayerState::Destroyed;
    for (int f = 1; f <= 113; ++f) {
        cp->Update();
        if (f == 80) {
            EXPECT_EQ(gamePhase, 2);
            EXPECT_EQ(cp->ships, 1);
        }
        if (f == 81) {
            EXPECT_EQ(gamePhase, 9);
            EXPECT_EQ(cp->ships, 0);
            EXPECT_EQ(cp->lifeState, ControlPlayer::kGameOverPending);
        }
        if (f == 112) {
            EXPECT_EQ(partners.Count("GameOver"), 0);
        }
    }
    EXPECT_EQ(cp->lifeState, ControlPlayer::kGameOverShown);
    ASSERT_EQ(partners.Count("GameOver"), 1);
    EXPECT_EQ(partners.calls.back().a, 1.0f);
    Run(cp, 50);
    EXPECT_EQ(partners.Count("GameOver"), 1) << "made once";
    EXPECT_EQ(Sound(21), 0);
    EXPECT_TRUE(Texts().empty()) << "no READY";
    EXPECT_EQ(MusicCalls("MusicPause"), 0);
    EXPECT_EQ(fade->state, FadeInOut::kClear);
}

TEST_F(ControlPlayerTest, WithShipsLeftTheShipComesBackInTheHangar) {
    ControlPlayer* cp = Controller(3);
    ship->state = PlayerState::Destroyed;
    for (int f = 1; f <= 81; ++f) {
        cp->Update();
        // Sound 21 plays at frame 5 and again at frame 10.
        const int expectedBangs = f >= 10 ? 2 : (f >= 5 ? 1 : 0);
        ASSERT_EQ(Sound(21), expectedBangs) << f;
        ASSERT_EQ(MusicCalls("MusicPause"), f >= 30 ? 1 : 0) << f;
        ASSERT_EQ(Texts().size(), f >= 79 ? 1u : 0u) << f;
        ASSERT_EQ(cp->ships, f >= 81 ? 2 : 3) << f;
    }
    EXPECT_EQ(Texts(), std::vector<std::string>{"READY"});
    const auto* ready = static_cast<const message*>(FindTaskByGroup(TaskGroup::Message, 0));
    EXPECT_EQ(ready->priority, 0.99999f);
    EXPECT_EQ(ready->kind, 2);
    EXPECT_EQ(cp->lifeState, ControlPlayer::kRespawnInHangar);
    EXPECT_EQ(gamePhase, 9);
    EXPECT_EQ(fade->state, FadeInOut::kFadingOut);
    EXPECT_EQ(cp->counter2, 0);

    // While the fade is not black, counter2 stays at 0. Run updates only the controller, so the
    // fade's state is set by hand.
    Run(cp, 30);
    EXPECT_EQ(cp->counter2, 0) << "waits for the fade-out";
    fade->state = FadeInOut::kBlack;
    // Counted from the black fade: the music resumes at frame 60, playerRespawning turns to 1 at
    // 89, and the weapon board appears at 90.
    for (int f = 1; f <= 90; ++f) {
        cp->Update();
        ASSERT_EQ(MusicCalls("MusicPlay"), f >= 60 ? 1 : 0) << f;
        ASSERT_EQ(playerRespawning, f >= 89 ? 1 : -1) << f;
        ASSERT_EQ(CountTasksOfGroup(TaskGroup::SelectWeapon), f >= 90 ? 1 : 0) << f;
    }
    EXPECT_EQ(fade->state, FadeInOut::kFadingIn);
    EXPECT_EQ(playerDockState, 80);
    EXPECT_EQ(gamePhase, 2);
    std::vector<int32_t> bars;
    // The index n steps through the LifeBar tasks until FindTaskByGroup returns null; their kinds
    // must come in this order.
    for (int32_t n = 0; TaskEx* bar = FindTaskByGroup(TaskGroup::LifeBar, n); ++n) {
        bars.push_back(bar->kind);
    }
    EXPECT_EQ(bars, (std::vector<int32_t>{3000, 11, 12, 13, 14}));
    ASSERT_EQ(CountTasksOfGroup(TaskGroup::Shield), 1);
    const auto* gauge = static_cast<const Shield*>(FindTaskByGroup(TaskGroup::Shield, 0));
    EXPECT_EQ(gauge->kind, Shield::kBoardPreview);
    EXPECT_EQ(gauge->appearTimer, 128) << "variant 2";
    EXPECT_EQ(cp->lifeState, ControlPlayer::kRespawned);
    // One more frame ends the respawn: kWatching again, and playerRespawning back to -1.
    cp->Update();
    EXPECT_EQ(cp->lifeState, ControlPlayer::kWatching);
    EXPECT_EQ(playerRespawning, -1);
    EXPECT_EQ(cp->counter2, 0);
    EXPECT_EQ(partners.Count("GameOver"), 0);
}

// Phase 11, set just before the last respawn frame, is kept instead of being replaced by 2.
TEST_F(ControlPlayerTest, AHangarRespawnKeepsTheTargetsDonePhase) {
    ControlPlayer* cp = Controller(2);
    ship->state = PlayerState::Destroyed;
    Run(cp, 81);
    fade->state = FadeInOut::kBlack;
    Run(cp, 89);
    gamePhase = 11;
    cp->Update();
    EXPECT_EQ(gamePhase, 11);
    EXPECT_EQ(playerDockState, 80);
}

// With phase 13 at the loss, the controller picks kRespawnInAir. From the black fade,
// playerRespawning turns to 1 at frame 59 and sound 52 plays at 60. Phase 13 comes back, and no
// weapon board or shield is made.
TEST_F(ControlPlayerTest, WithTheBossInPlaceTheShipComesBackInTheAir) {
    ControlPlayer* cp = Controller(2);
    gamePhase = 13;
    ship->state = PlayerState::Destroyed;
    Run(cp, 81);
    EXPECT_EQ(cp->lifeState, ControlPlayer::kRespawnInAir);
    EXPECT_EQ(gamePhase, 9);
    fade->state = FadeInOut::kBlack;
    for (int f = 1; f <= 60; ++f) {
        cp->Update();
        ASSERT_EQ(playerRespawning, f >= 59 ? 1 : -1) << f;
        ASSERT_EQ(Sound(52), f >= 60 ? 1 : 0) << f;
    }
    EXPECT_EQ(gamePhase, 13);
    EXPECT_EQ(playerDockState, 2) << "launched, then the ship takes itself to free flight";
    EXPECT_EQ(ship->state, PlayerState::Protected);
    EXPECT_EQ(fade->state, FadeInOut::kFadingIn);
    EXPECT_EQ(MusicCalls("MusicPlay"), 1);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::SelectWeapon), 0) << "no weapon board in the air";
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Shield), 0);
    EXPECT_EQ(cp->lifeState, ControlPlayer::kRespawned);
}

// The hangar respawn still completes without pausing or resuming the music.
TEST_F(ControlPlayerTest, StageEightKeepsItsMusicThroughALoss) {
    stageId = 8;
    ControlPlayer* cp = Controller(2);
    ship->state = PlayerState::Destroyed;
    Run(cp, 81);
    fade->state = FadeInOut::kBlack;
    Run(cp, 90);
    EXPECT_EQ(MusicCalls("MusicPause"), 0);
    EXPECT_EQ(MusicCalls("MusicPlay"), 0);
    EXPECT_EQ(playerDockState, 80);
}

// Each missing-music step leaves one system message: one after the first 81 frames, a second after
// the 90 that follow.
TEST_F(ControlPlayerTest, WithoutAMusicTaskTheHangarStepWaitsAFrameAndSaysSo) {
    ControlPlayer* cp = Controller(2);
    ship->state = PlayerState::Destroyed;
    DeleteTask(music);
    Run(cp, 81);
    EXPECT_EQ(h.System().Messages().size(), 1u) << "the pause at 30";
    fade->state = FadeInOut::kBlack;
    Run(cp, 90);
    EXPECT_EQ(h.System().Messages().size(), 2u) << "the resume at 60";
    EXPECT_EQ(playerDockState, 80) << "the sequence goes on";
}

// A loss counts as seen when the phase goes from 2 to 9 within 90 frames. Stage 4 reacts only when
// no ships are left. A starting controller reacts only after frame 200.
TEST_F(ControlPlayerTest, SomeStagesModesAndFramesLeaveTheLossAlone) {
    struct Case {
        const char* name;
        int32_t stage, mode, ships, frame;
        uint8_t startState;
        bool reacts;
    } cases[] = {
        {"a run", 0, ControlPlayer::kModeRun, 2, 500, ControlPlayer::kWatching, true},
        {"a replay", 0, ControlPlayer::kModePlayback, 2, 500, ControlPlayer::kWatching, true},
        {"the title demo", 0, ControlPlayer::kModeDemo, 2, 500, ControlPlayer::kWatching, false},
        {"the garage", 0, ControlPlayer::kModeGarage, 2, 500, ControlPlayer::kWatching, false},
        {"stage 4 with ships", 4, ControlPlayer::kModeRun, 1, 500, ControlPlayer::kWatching, false},
        {"stage 13 with ships", 13, ControlPlayer::kModeRun, 2, 500, ControlPlayer::kWatching, false},
        {"stage 4 without ships", 4, ControlPlayer::kModeRun, 0, 500, ControlPlayer::kWatching, true},
        {"first 200 frames", 0, ControlPlayer::kModeRun, 2, 200, ControlPlayer::kStarting, false},
        {"after 200 frames", 0, ControlPlayer::kModeRun, 2, 201, ControlPlayer::kStarting, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stageId = c.stage;
        sceneFrame = c.frame;
        gamePhase = 2;
        ControlPlayer* cp = Controller(c.ships, c.mode);
        cp->lifeState = c.startState;
        ship->state = PlayerState::Destroyed;
        Run(cp, 90);
        EXPECT_EQ(gamePhase, c.reacts ? 9 : 2);
        // Deleting each controller leaves the next case's controller the only one.
        DeleteTask(cp);
    }
}

// Each LoseShip copies the new count into the StageSelect, overwriting its 7. From 2 ships, three
// calls end at 0, not -1.
TEST_F(ControlPlayerTest, LosingAShipTellsTheStageSelect) {
    auto* select = CreateTask<StageSelect>(0.5f);
    select->ships = 7;
    ControlPlayer* cp = Controller(2);
    cp->LoseShip();
    EXPECT_EQ(cp->ships, 1);
    EXPECT_EQ(select->ships, 1);
    cp->LoseShip();
    cp->LoseShip();
    EXPECT_EQ(cp->ships, 0);
    EXPECT_EQ(select->ships, 0);
}

TEST_F(ControlPlayerTest, QuittingLeavesForTheMenusOrTheReplayList) {
    for (int32_t playback : {-1, 1}) {
        SCOPED_TRACE(playback);
        // KillOtherTasks clears what the previous pass made, so each pass starts with only the
        // tasks it creates.
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        partners.calls.clear();
        replayPlayback = playback;
        gamePhase = 13;
        playerDockState = 80;
        CreateTask<Score>(0.995f, Score::kModeRun, 0);
        Ship();
        ControlPlayer* cp = Controller(2);
        runState = kRunQuitToMenu;
        // One update handles the quit: runState goes back to kRunRunning, dock state to 2, and the
        // controller, score and ship tasks are removed. With replayPlayback -1 it makes Title with
        // 0.9 and 19 and leaves phase 13. Otherwise it makes ReplayList and sets phase 2.
        cp->Update();
        EXPECT_EQ(runState, kRunRunning);
        EXPECT_EQ(playerDockState, 2);
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::ControlPlayer), 0);
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::Score), 0);
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::Player), 0);
        ASSERT_EQ(partners.calls.size(), 1u);
        if (playback == -1) {
            EXPECT_EQ(partners.calls[0].what, "Title");
            EXPECT_EQ(partners.calls[0].a, 0.9f);
            EXPECT_EQ(partners.calls[0].n, 19);
            EXPECT_EQ(gamePhase, 13);
        } else {
            EXPECT_EQ(partners.calls[0].what, "ReplayList");
            EXPECT_EQ(gamePhase, 2);
        }
    }
}

// missilesShown copies the LockOn task's counter on every update in any mode, and keeps its value
// when no LockOn task exists.
TEST_F(ControlPlayerTest, ShowsTheMissileStockAndBlinks) {
    ControlPlayer* cp = Controller(2, ControlPlayer::kModeGarage);
    TaskEx* lockOn = CreateTask<TaskEx>(0.79f);
    lockOn->groupId = TaskGroup::LockOn;
    lockOn->counter = 17;
    cp->Update();
    EXPECT_EQ(cp->missilesShown, 17) << "in every mode";
    EXPECT_EQ(cp->counter, 0) << "the garage does not blink";
    DeleteTask(lockOn);
    cp->Update();
    EXPECT_EQ(cp->missilesShown, 17) << "no lock-on: the last value stays";

    // In the run mode, counter wraps back to 0 after 128. blinkPhase changes 17 times in 129
    // frames.
    ControlPlayer* run = Controller(2);
    int phaseSteps = 0;
    for (int f = 1; f <= 129; ++f) {
        const int32_t before = run->blinkPhase;
        run->Update();
        phaseSteps += run->blinkPhase != before ? 1 : 0;
    }
    EXPECT_EQ(run->counter, 0) << "129 frames: the counter went over 128 back to 0";
    EXPECT_EQ(phaseSteps, 17) << "every multiple of 8 from 8 to 128, and 0";
}

TEST_F(ControlPlayerTest, HandsEveryFieldToTheDigest) {
    // The check runs on a two-ship controller in the run mode.
    ExpectDigestCoversFields(*Controller(2));
}

} // namespace

} // namespace ControlPlayerTest_file
