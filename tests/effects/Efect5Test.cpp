/*
 * Tests the Efect5 panel pool. The fixture installs sounds 90 and 91 on a recording audio backend
 * and creates one pool at priority 0.85. Each AddEntry makes a panel at entry 0 and five children
 * after it. The tests follow that panel through Update and Draw: the sound on opening, scaleY
 * rising to 1, holding for openTimer + 1 updates, then closing and freeing all six entries
 * together. Played reads back the PlayEffect ids, so a test can clear the log and check which
 * sounds one step made.
 */
#include "effects/Efect5.h"

#include <filesystem>
#include <string>

#include <unistd.h>

#include "EffectFixture.h"
#include "audio/RecordedSounds.h"
#include "core/SoundBank.h"
#include "platform/HeadlessAudio.h"
#include "platform/Platform.h"

namespace Efect5Test_file {

namespace {

class Efect5Test : public EffectFixture {
  protected:
    // If the sounds cannot be installed, ASSERT_TRUE stops SetUp before the pool exists, so no
    // test body runs against a null pool.
    void SetUp() override {
        EffectFixture::SetUp();
        // The panel sounds on the recording audio backend.
        ASSERT_TRUE(sounds.Install("efect5", {90, 91}));
        pool = CreateTask<Efect5>(0.85f);
    }
    void TearDown() override {
        sounds.Uninstall();
        EffectFixture::TearDown();
    }
    // Gives the ids of every PlayEffect call since the last ClearCalls, in call order, so {91, 90}
    // checks the order as well as the count.
    std::vector<int> Played() const {
        std::vector<int> ids;
        for (const auto& c : audio.CallsNamed("PlayEffect")) {
            ids.push_back(c.id);
        }
        return ids;
    }
    // Uses one scale for both axes and for the last scale argument, with 0 between them. frames
    // lands in openTimer, as the first test shows with 150.
    void Open(int32_t k, float x, float y, int32_t frames, float scale = 1.0f) {
        pool->AddEntry(k, x, y, scale, scale, 0.0f, scale, frames);
    }
    audiotest::RecordedSounds sounds;
    // This reference into sounds is valid because sounds is declared just above it and so is
    // constructed first.
    platform::HeadlessAudio& audio = sounds.audio;
    Efect5* pool = nullptr;
};

// Kinds 0 and 3 use sheet 22, and kinds 25 and 26 use sheet 11. The rows differ by kind: kind 3
// puts its picture at row 384, so its strip is at 384 + 112 = 496.
TEST_F(Efect5Test, APanelBringsItsFiveChildrenInOrderAndASound) {
    struct Case {
        int32_t kind;
        int32_t slot;
        float top;      // the picture row
        float frameTop; // the frame's row
    } cases[] = {
        {0, 22, 0.0f, 0.0f}, {3, 22, 384.0f, 0.0f}, {25, 11, 0.0f, 128.0f}, {26, 11, 128.0f, 128.0f}};
    for (const Case& c : cases) {
        Efect5* p = CreateTask<Efect5>(0.85f);
        audio.ClearCalls();
        // Opening a panel makes zero random draws, so it cannot shift the game generator's later
        // sequence.
        EXPECT_EQ(DrawsMadeBy([&] { p->AddEntry(c.kind, 100, 250, 1.2f, 1.2f, 0.0f, 1.2f, 150); }), 0u);
        EXPECT_EQ(p->usedCount(), 6);
        // Entry 0 is the panel. The children at 1 to 5 take these kinds and draw layers.
        const int32_t kinds[] = {c.kind, 101, 100, 102, 103, 104};
        const int32_t layers[] = {1, 3, 0, 2, 2, 4};
        for (int n = 0; n < 6; ++n) {
            EXPECT_EQ(p->e.kind[n], kinds[n]) << c.kind << " entry " << n;
            EXPECT_EQ(p->e.drawLayer[n], layers[n]) << c.kind << " entry " << n;
            if (n > 0) {
                EXPECT_EQ(p->e.linkId[n], 0);
            }
        }
        EXPECT_EQ(p->e.textureSlot[0], c.slot);
        EXPECT_EQ(p->e.srcTop[0], c.top);
        EXPECT_EQ(p->e.srcTop[1], c.frameTop);
        EXPECT_EQ(p->e.textureSlot[3], c.slot); // the lights and strip come from the panel's sheet
        EXPECT_EQ(p->e.srcTop[5], c.top + 112.0f);
        EXPECT_EQ(p->e.scaleY[0], 0.0f);
        EXPECT_EQ(p->e.openTimer[0], 150);
        EXPECT_EQ(p->e.state[0], 4);
        EXPECT_EQ(Played(), std::vector<int>{90});
        DeleteTask(p);
    }
}

// openTimer is 0 here. The first update lifts scaleY to 0.05, so about twenty more updates reach
// 1.0 and play 91. One further update starts closing (state 7, sound 90), and the close takes
// about as long, ending with 91.
TEST_F(Efect5Test, APanelOpensStaysAndClosesThenGoesWithItsChildren) {
    Open(1, 100, 250, 0);
    audio.ClearCalls();
    pool->Update();
    EXPECT_FLOAT_EQ(pool->e.scaleY[0], 0.05f);
    EXPECT_FLOAT_EQ(pool->e.scaleY[5], 0.05f); // children copy it in the same pass
    int opening = 1;
    // The cap of 100 ends the loop even if the state never leaves 4, so a fault shows as a failed
    // count rather than a hang.
    while (pool->e.state[0] == 4 && opening < 100) {
        pool->Update();
        ++opening;
    }
    EXPECT_NEAR(opening, 21, 1);
    EXPECT_EQ(pool->e.scaleY[0], 1.0f);
    EXPECT_EQ(Played(), std::vector<int>{91});
    pool->Update(); // open for openTimer + 1 = 1 frame
    EXPECT_EQ(pool->e.state[0], 7);
    EXPECT_EQ(Played(), (std::vector<int>{91, 90}));
    int closing = 0;
    while (pool->e.kind[0] != 9999 && closing < 100) {
        pool->Update();
        ++closing;
    }
    EXPECT_NEAR(closing, 21, 1);
    EXPECT_EQ(pool->usedCount(), 0); // every child went in the same pass
    EXPECT_EQ(Played(), (std::vector<int>{91, 90, 91}));
}

// Entries are drawn by layer, lowest first. Layers {1,3,0,2,2,4} give entry 2 (slot 22), entry 0
// (11), entries 3 and 4 (11), entry 1 (22), then entry 5 (11).
TEST_F(Efect5Test, ThePartsAreDrawnCellPictureLightsFrameStrip) {
    Open(25, 100, 250, 100);
    pool->Update();
    pool->Draw(sprite.get());
    // Cell and frame from slot 22, the picture, lights and strip from the panel's sheet 11.
    EXPECT_EQ(DrawnSlots(), (std::vector<int>{22, 11, 11, 11, 22, 11}));
    EXPECT_EQ(drawCount, 6);
}

// Only the panel's centre is off the field, yet none of its six entries is drawn.
TEST_F(Efect5Test, APanelCentredOffTheFieldIsNotDrawnAtAll) {
    Open(0, 850, 250, 100);
    pool->Update();
    pool->Draw(sprite.get());
    EXPECT_EQ(drawCount, 0);
}

// Sixteen panels fill 96 entries of a 100-entry pool. The seventeenth gets only its panel and
// first three children (101, 100, 102) and still plays 90. An eighteenth finds no free entry and
// plays nothing.
TEST_F(Efect5Test, AFullPoolDropsAPanelSilentlyOrShowsItWithoutTheMissingParts) {
    for (int n = 0; n < 16; ++n) {
        Open(0, 100, 100, 10); // 96 entries
    }
    audio.ClearCalls();
    Open(1, 100, 250, 10); // panel and three children fit
    EXPECT_EQ(pool->usedCount(), 100);
    EXPECT_EQ(pool->e.kind[96], 1);
    EXPECT_EQ(pool->e.kind[99], 102);
    EXPECT_EQ(Played(), std::vector<int>{90});
    audio.ClearCalls();
    Open(2, 100, 400, 10);
    EXPECT_TRUE(Played().empty());
}

// In the idle state 8, each light makes one random draw per update. On a closing update, the lower
// light (entry 3) drops to alpha 0 and blinkState -1, while the upper light keeps ticking from 10
// to 11.
TEST_F(Efect5Test, TheLowerLightGoesDarkWhenItsPanelClosesTheUpperOneFinishes) {
    Open(0, 100, 250, 1000);
    pool->e.state[0] = 8;
    pool->e.scaleY[0] = 1.0f;
    // Both idle: one draw each per update.
    EXPECT_EQ(DrawsMadeBy([&] { pool->Update(); }), 2u);
    pool->e.blinkState[3] = 1;
    pool->e.alpha[3] = 255;
    pool->e.tick[3] = 100;
    pool->e.blinkState[4] = 1;
    pool->e.alpha[4] = 255;
    pool->e.tick[4] = 10;
    pool->e.state[0] = 7;
    pool->e.scaleY[0] = 1.0f;
    pool->Update();
    EXPECT_EQ(pool->e.alpha[3], 0);
    EXPECT_EQ(pool->e.blinkState[3], -1);
    EXPECT_EQ(pool->e.alpha[4], 255);
    EXPECT_EQ(pool->e.tick[4], 11);
}

// The lower light draws its numbers on a closing frame too (idle: one draw per update, as on any
// other frame); only then does the closing panel leave it dark.
TEST_F(Efect5Test, TheLowerLightDrawsItsNumbersEvenWhileItsPanelCloses) {
    Open(0, 100, 250, 1000);
    pool->e.state[0] = 7;
    pool->e.scaleY[0] = 1.0f;
    pool->e.blinkState[4] = 1; // the upper light blinking draws nothing this frame
    pool->e.tick[4] = 0;
    EXPECT_EQ(DrawsMadeBy([&] { pool->Update(); }), 1u);
    EXPECT_EQ(pool->e.alpha[3], 0);
    EXPECT_EQ(pool->e.blinkState[3], -1);
}

// A blink started at tick 0 alternates the source column: 193 after 4 and 16 updates, 129 after 8.
// After 24 updates the light is dark with blinkState -1.
TEST_F(Efect5Test, TheUpperLightBlinksTwiceInTwentyFourFrames) {
    Open(0, 100, 250, 1000);
    pool->e.blinkState[4] = 1;
    pool->e.alpha[4] = 255;
    pool->e.tick[4] = 0;
    std::vector<float> lefts;
    for (int n = 0; n < 24; ++n) {
        pool->Update();
        lefts.push_back(pool->e.srcLeft[4]);
    }
    EXPECT_EQ(lefts[3], 193.0f);
    EXPECT_EQ(lefts[7], 129.0f);
    EXPECT_EQ(lefts[15], 193.0f);
    EXPECT_EQ(pool->e.alpha[4], 0);
    EXPECT_EQ(pool->e.blinkState[4], -1);
}

// A paused update makes no random draws and leaves scaleY at its opening value of 0.
TEST_F(Efect5Test, AnEmptyOrPausedPoolDoesNothing) {
    pool->Draw(sprite.get());
    EXPECT_EQ(drawCount, 0);
    Open(0, 100, 250, 10);
    runState = kRunPaused;
    EXPECT_EQ(DrawsMadeBy([&] { pool->Update(); }), 0u);
    EXPECT_EQ(pool->e.scaleY[0], 0.0f);
}

} // namespace

} // namespace Efect5Test_file
