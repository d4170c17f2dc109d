// The pause menu's confirming press sets the weapon board's and the stage select's input latches,
// so the press that closes the menu does not act on those screens as well.
#include <gtest/gtest.h>

#include "audio/AudioFixtures.h"
#include "core/InputDevices.h"
#include "core/KeyGet.h"
#include "core/Ogg_music.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "frontend/StageSelect.h"
#include "harness/GameHarness.h"
#include "platform/Input.h"
#include "player/SelectWeapon.h"

namespace SelectWeaponPauseTest_file {

namespace {

class SelectWeaponPauseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int id = 1; id <= kSoundEffectCount; ++id) {
            audiotest::WriteFile(std::string("DATA/wav/") + SoundEffectFile(id), audiotest::MakeWav(10));
        }
        ASSERT_TRUE(h.Start());
        ResetKeyMap();
        TaskEx* music = FindTaskByGroup(TaskGroup::OggMusic, 0);
        ASSERT_NE(music, nullptr);
        KillOtherTasks(music);
        CompactTaskArena(); // now, so the tasks below stay where they are made
        compactionRequest = 0;
        select = CreateTask<StageSelect>(0.1f);
        select->state = StageSelect::kStateIdle; // a run is on
        select->buttonLatch = select->directionLatch = 0;
        board = CreateTask<SelectWeapon>(0.951f, SelectWeapon::kRespawn);
        board->state = SelectWeapon::kStateOpen;
        board->counter2 = SelectWeapon::kExitEntry;
        board->fireLatch = board->upLatch = board->downLatch = board->rightLatch = board->leftLatch = 0;
        titlePhase = -1;
        stageId = 0;
        keyBits = 0;
        runState = kRunPaused;
        h.Audio().ClearCalls();
    }
    int Played(int id) {
        int n = 0;
        for (const auto& call : h.Audio().CallsNamed("PlayEffect")) {
            n += call.id == id ? 1 : 0;
        }
        return n;
    }
    GameHarness h{HarnessBackend::Null, false};
    StageSelect* select = nullptr;
    SelectWeapon* board = nullptr;
};

TEST_F(SelectWeaponPauseTest, ConfirmingContinueLatchesTheBoardAndTheStageSelect) {
    h.Step();                        // the menu sees every key up first
    h.SetKey(platform::kc::X, true); // confirm "continue"
    h.Step();
    ASSERT_EQ(runState, kRunRunning);
    EXPECT_EQ(select->buttonLatch, 1);
    EXPECT_EQ(select->directionLatch, 1);
    EXPECT_EQ(board->fireLatch, 1);
    EXPECT_EQ(board->upLatch + board->downLatch + board->rightLatch + board->leftLatch, 4);

    // The same press, still held, reaches the board as a weapon key: it must not leave the board.
    keyBits = KeyBit::MainWeapon | KeyBit::Down;
    h.Step(3);
    EXPECT_EQ(board->state, SelectWeapon::kStateOpen);
    EXPECT_EQ(board->counter2, SelectWeapon::kExitEntry);
    EXPECT_EQ(Played(52), 0);

    // Released and pressed again, it is the board's.
    keyBits = 0;
    h.Step();
    keyBits = KeyBit::MainWeapon;
    h.Step();
    EXPECT_EQ(board->state, SelectWeapon::kStateLeft);
    EXPECT_EQ(Played(52), 1);
}

TEST_F(SelectWeaponPauseTest, WithoutAConfirmTheLatchesStayAsTheyWere) {
    h.Step(3);
    EXPECT_EQ(runState, kRunPaused);
    EXPECT_EQ(select->buttonLatch, 0);
    EXPECT_EQ(board->fireLatch, 0);
}

} // namespace

} // namespace SelectWeaponPauseTest_file
