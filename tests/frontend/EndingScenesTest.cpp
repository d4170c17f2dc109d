// What each ending scene does while it runs: the first scene's script, staff roll, motion and
// tunnel step; the third scene's draws and variants; the last scene's map, spawns and scroll.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "EndingFixture.h"
#include "core/DataAddend.h"
#include "core/Random.h"
#include "frontend/Ed1.h"
#include "frontend/Ed3.h"
#include "frontend/Ed6.h"
#include "harness/Draws.h"
#include "platform/HeadlessSystem.h"

namespace EndingScenesTest_file {

namespace {

using endingtest::EndingTest;

// Log lines as they appear, frame by frame (the pool reuses freed lines, so its order is not
// the order of appearance).
class LogWatch {
  public:
    // Builds the set of (slot, text) pairs alive this frame and appends to order each text whose
    // pair was not alive on the previous call. Lines of kind 9999 are left out. Keying on the slot
    // as well as the text means a freed slot that is reused for a new text counts as a new line,
    // while a line that stays put is counted only once.
    void Look() {
        ControlMessage2* lines =
            static_cast<ControlMessage2*>(FindTaskByGroup(TaskGroup::ControlMessage2, 0));
        std::set<std::pair<int32_t, std::string>> now;
        for (int32_t i = 0; lines != nullptr && i < lines->usedCount(); ++i) {
            if (lines->l.kind[i] != 9999) {
                now.insert({i, lines->l.text[i]});
                if (seen_.count({i, lines->l.text[i]}) == 0) {
                    order.push_back(lines->l.text[i]);
                }
            }
        }
        // Replacing seen_ rather than adding to it means a line that vanishes for one call and
        // then comes back in the same slot is recorded again.
        seen_ = now;
    }
    // The texts in the order they first appeared, with one entry for each appearance, including
    // repeats.
    std::vector<std::string> order;

  private:
    std::set<std::pair<int32_t, std::string>> seen_;
};

// The cast holds only while the first scene is the Ending group's task at index 0.
Ed1* First() {
    return static_cast<Ed1*>(FindTaskByGroup(TaskGroup::Ending, 0));
}

TEST_F(EndingTest, TheFirstUpdateRunsNoEventAndTheSecondPutsUpTheBarsAndTheShip) {
    MakeRoad();
    StartFromRoad();
    auto* bars = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0));
    Frame();
    // sceneFrame is at 0 after StartFromRoad, so one update leaves it at 1, and that update has
    // put nothing into the bar or ship pools.
    EXPECT_EQ(sceneFrame, 1);
    EXPECT_EQ(bars->usedCount(), 0);
    EXPECT_EQ(Pool2()->usedCount(), 0);
    Frame();
    bars = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0));
    // After the second update there are two bar entries. The first is kind 9998 linked to 9990,
    // and the second sits at worldY 688. The ship (2000) takes Pool2's slot 0 and its flame (2001)
    // slot 1.
    ASSERT_EQ(bars->usedCount(), 2);
    EXPECT_EQ(bars->e.kind[0], 9998);
    EXPECT_EQ(bars->e.link[0], 9990);
    EXPECT_EQ(bars->e.worldY[1], 688.0f);
    EXPECT_EQ(Pool2()->e.kind[0], 2000);
    EXPECT_EQ(Pool2()->e.kind[1], 2001); // its flame
}

TEST_F(EndingTest, TheDecoysStandByInTheirOrderAndTheLogReadsAsWritten) {
    MakeRoad();
    StartFromRoad();
    LogWatch log;
    // Look runs after every frame so that a line living for only a few frames is still caught. By
    // 1602 frames all five decoy lines have appeared.
    for (int n = 0; n < 1602; ++n) {
        Frame();
        log.Look();
    }
    std::vector<std::string> standBy;
    for (const std::string& s : log.order) {
        if (s.find("STAND BY") != std::string::npos) {
            standBy.push_back(s);
        }
    }
    EXPECT_EQ(standBy,
              (std::vector<std::string>{">DECOY-01 STAND BY", ">DECOY-04 STAND BY", ">DECOY-02 STAND BY",
                                        ">DECOY-03 STAND BY", ">DECOY-05 STAND BY"}));
    // At least six lines must have appeared. The first two must be the two display-open lines, in
    // that order.
    ASSERT_GE(log.order.size(), 6u);
    EXPECT_EQ(log.order[0], ">POWER GAIN DISPLAY OPEN");
    EXPECT_EQ(log.order[1], ">LV-3 POWER METER DISPLAY OPEN");
    // The grid of frame 49: ten rows of fourteen, column 7 left out, the scale grown for it too.
    Efect1* pool = Pool1();
    // Counts the kind-1020 cells. linkId runs over fifteen columns with 7 missing, giving
    // fourteen, so ten rows make 140. For the cell at entryId 0, linkId 8, scale is 0.75 + 0.04 *
    // 9 = 1.11 and x is 700 + 16 * 1.11 * 8 = 842.08.
    int grid = 0;
    for (int32_t i = 0; i < pool->usedCount(); ++i) {
        if (pool->e.kind[i] == 1020) {
            ++grid;
            EXPECT_NE(pool->e.linkId[i], 7);
            if (pool->e.entryId[i] == 0 && pool->e.linkId[i] == 8) {
                EXPECT_NEAR(pool->e.scaleX[i], 0.75f + 0.04f * 9, 1e-5);
                EXPECT_NEAR(pool->e.screenX[i], 700.0f + 16.0f * (0.75f + 0.04f * 9) * 8, 1e-3);
            }
        }
    }
    EXPECT_EQ(grid, 140);
}

TEST_F(EndingTest, TheStaffRollIsQueuedAtFrameFiveHundredForItsOwnStartFrames) {
    MakeRoad();
    StartFromRoad();
    // RunTo stops with sceneFrame at 500 before the update that sees 500, so no roll line may be
    // queued yet.
    RunTo(500);
    EXPECT_TRUE(Texts(ControlMessage2::kStaffRoll).empty());
    Frame();
    ControlMessage2* lines = Lines();
    std::vector<int32_t> starts;
    int roles = 0;
    for (int32_t i = 0; i < lines->usedCount(); ++i) {
        if (lines->l.kind[i] == ControlMessage2::kStaffRoll) {
            // frames holds each roll line's own start frame: 8200 for the first and 15635 for the
            // last, in ascending pool order.
            starts.push_back(lines->l.frames[i]);
            // Role lines differ from name lines only by their 0.55 horizontal scale. 30 of the 74
            // entries have it.
            roles += lines->l.scaleX[i] == 0.55f ? 1 : 0;
        }
    }
    ASSERT_EQ(starts.size(), 74u);
    EXPECT_EQ(starts.front(), 8200);
    EXPECT_EQ(starts.back(), 15635);
    EXPECT_TRUE(std::is_sorted(starts.begin(), starts.end()));
    EXPECT_EQ(roles, 30);
    EXPECT_EQ(std::string(Ed1::Roll()[0].text), "OSTREVANE ver1.0");
}

TEST_F(EndingTest, TheRollIsNotQueuedLaterWhenTheTextPoolWasMissingAtFrameFiveHundred) {
    MakeRoad();
    StartFromRoad();
    RunTo(500);
    // The update that sees frame 500 runs with no text pool. The pool made again afterwards gets
    // nothing through frame 520, so queueing happens on that one update and is not retried.
    DeleteTask(Lines());
    Frame();
    CreateTask<ControlMessage2>(0.951f);
    RunTo(520);
    EXPECT_TRUE(Texts(ControlMessage2::kStaffRoll).empty());
}

TEST_F(EndingTest, TheCentreStripsSlideInAndTheTunnelStopsOnTime) {
    MakeRoad();
    StartFromRoad();
    // Up to the 213th update the centre strips are still moving, so sideSpeed is negative. The
    // 214th update stops them with panOffset at 128.4.
    RunTo(213);
    EXPECT_LT(sideSpeed, 0.0f);
    Frame(); // the 214th update
    EXPECT_EQ(sideSpeed, 0.0f);
    EXPECT_NEAR(First()->panOffset, 128.4f, 1e-3);
    Frame();
    EXPECT_NEAR(First()->panOffset, 128.4f, 1e-3); // and there it stays
    // forwardSpeed reads 2.5 by frame 850. The update that sees 1350 brings it to 0.
    RunTo(850);
    EXPECT_EQ(forwardSpeed, 2.5f);
    RunTo(1350);
    Frame();
    EXPECT_EQ(forwardSpeed, 0.0f);
}

TEST_F(EndingTest, TheTunnelWrapsOneLayerPerFrameAndDrawsTwoHundredFortyTiles) {
    MakeRoad();
    StartFromRoad();
    Ed1* ed = First();
    // All layers start at 40 with forwardSpeed 0, so the values can change only by wrapping. A
    // wrap takes off 32 (40 becomes 8), and only one layer wraps per update, in index order.
    for (float& l : ed->layerScroll) {
        l = 40.0f;
    }
    forwardSpeed = 0.0f;
    sceneFrame = 2000; // past the slow-down, no event
    Frame();
    ed = First();
    EXPECT_EQ(ed->layerScroll[0], 8.0f);
    EXPECT_EQ(ed->layerScroll[1], 40.0f);
    Frame();
    ed = First();
    EXPECT_EQ(ed->layerScroll[1], 8.0f);
    EXPECT_EQ(ed->layerScroll[2], 40.0f);
    EXPECT_EQ(ed->layerScroll[6], 40.0f); // below its period of 64
    EXPECT_EQ(ed->animTick[0], 2);
    drawCount = 0;
    // A null target still counts draws. 240 tiles are drawn for the tunnel.
    ed->Draw(nullptr);
    EXPECT_EQ(drawCount, 240);
}

TEST_F(EndingTest, TheFlashesDrawEveryFrameWithOrWithoutThePool) {
    MakeRoad();
    StartFromRoad();
    forwardSpeed = 0.0f;
    // Without the pool: exactly one draw a frame.
    DeleteTask(Pool1());
    // Above 5150 each frame takes draws for the flashes. r holds the next 13 draws, and after 12
    // frames the next draw equals r[12], so with no pool each frame took exactly one.
    sceneFrame = 5151;
    const std::vector<int32_t> r = Draws(77, 13);
    for (int n = 0; n < 12; ++n) {
        Frame();
    }
    EXPECT_EQ(GameRand(), r[12]);
    // With it: a flash for every draw ending in 5 or 7 (each flash's own draws follow it, so only
    // the first frame's outcome is known beforehand).
    CreateTask<Efect1>(0.5f);
    sceneFrame = 5151;
    const std::vector<int32_t> first = Draws(78, 1);
    Frame();
    // A flash is made when the frame's draw ends in 5 or 7, for example 1235 or 47. Otherwise the
    // pool stays empty.
    const bool flash = first[0] % 10 == 5 || first[0] % 10 == 7;
    EXPECT_EQ(Pool1()->LiveEntryCount(), flash ? 1 : 0);
    DeleteTask(Pool1()); // its flash draws as it moves
    // At 5150 itself no draw is taken, so the next draw is still r2[0].
    sceneFrame = 5150;   // not above 5150: no draw
    const std::vector<int32_t> r2 = Draws(79, 1);
    Frame();
    EXPECT_EQ(GameRand(), r2[0]);
}

TEST_F(EndingTest, TheThirdSceneDrawsItsSpawnValuesInOrderAndMarksNormalBits) {
    struct Case {
        int32_t difficulty;
        bool normal;
    } cases[] = {{2, true}, {28, false}};
    for (const Case& c : cases) {
        // SetUp ran once for the whole test, so each case rebuilds the arena and the road.
        // difficulty is set after the scenes are made and before the third scene is started
        // directly at its frame 7686.
        ShutdownTaskArena();
        InitTaskArena();
        MakeRoad();
        ASSERT_TRUE(CreateEndingScenes());
        difficulty = c.difficulty;
        sceneFrame = 7686;
        const std::vector<int32_t> r = Draws(5, 40);
        Scene(EndingScene::kEd3)->Start();
        Frame();
        // r[0]: the backdrop's angle; then each flake's y before its x and its seven own draws.
        Efect2* pool = Pool2();
        // Subtracting speed from drawY gives the y the flake had when it was placed, since this
        // frame's update already moved it once.
        std::vector<std::pair<float, float>> flakes;
        for (int32_t i = 0; i < pool->usedCount(); ++i) {
            if (pool->e.kind[i] == 3100) {
                flakes.push_back({pool->e.drawX[i], pool->e.drawY[i] - pool->e.speed[i]}); // before its fall
            }
        }
        ASSERT_GE(flakes.size(), 5u);
        EXPECT_EQ(flakes[0].second, static_cast<float>(r[1] % 768)) << c.difficulty;
        EXPECT_EQ(flakes[0].first, static_cast<float>(r[2] % 1024)) << c.difficulty;
        // Each flake takes nine draws (y, then x, then seven of its own) after the backdrop's
        // single draw. So flake 0 uses r[1] and r[2], and flake 1 uses r[10] and r[11]. Both are
        // reduced modulo the 768 x 1024 screen.
        EXPECT_EQ(flakes[1].second, static_cast<float>(r[10] % 768)) << c.difficulty;
        EXPECT_EQ(flakes[1].first, static_cast<float>(r[11] % 1024)) << c.difficulty;
        // Run until a falling bit has come and look at its cell.
        Efect1* bits = nullptr;
        int32_t bit = -1;
        // Runs at most 400 frames. It stops after the first frame that shows any kind-1000 bit,
        // taking the last such slot of that frame.
        for (int n = 0; n < 400 && bit < 0; ++n) {
            Frame();
            bits = Pool1();
            for (int32_t i = 0; i < bits->usedCount(); ++i) {
                if (bits->e.kind[i] == 1000) {
                    bit = i;
                }
            }
        }
        ASSERT_GE(bit, 0);
        // At difficulty 2 every bit's source cell starts at 56. At 28 it may lie anywhere from 32
        // to 56, and it uses texture slot 3.
        if (c.normal) {
            EXPECT_EQ(bits->e.srcLeft[bit], 56.0f);
        } else {
            EXPECT_GE(bits->e.srcLeft[bit], 32.0f);
            EXPECT_LE(bits->e.srcLeft[bit], 56.0f);
            EXPECT_EQ(bits->e.textureSlot[bit], 3);
        }
    }
}

TEST_F(EndingTest, TheThirdScenesLayersReturnToTheTopOnePerFrame) {
    MakeRoad();
    ASSERT_TRUE(CreateEndingScenes());
    auto* ed = static_cast<Ed3*>(Scene(EndingScene::kEd3));
    sceneFrame = 13000;
    ed->Start();
    ed->state = EndingScene::kRunning; // past its start block
    // Both layers are placed low. Only layer 0 returns on the first update (950 - 1024 = -74) and
    // layer 1 on the next (900 - 1024 = -124), one layer per frame.
    ed->layerY[0] = 950.0f;
    ed->layerY[1] = 900.0f;
    forwardSpeed = 0.0f;
    Frame();
    ed = static_cast<Ed3*>(Scene(EndingScene::kEd3));
    EXPECT_EQ(ed->layerY[0], -74.0f);
    EXPECT_EQ(ed->layerY[1], 900.0f);
    Frame();
    ed = static_cast<Ed3*>(Scene(EndingScene::kEd3));
    EXPECT_EQ(ed->layerY[1], -124.0f);
}

// ---- the last scene's map ----

void WriteMap(const std::string& text) {
    // Each byte is stored as its value minus kDataAddend, wrapping modulo 256 through the uint8_t
    // cast. The widths parsed in the cases below show that the reader undoes this.
    std::string bytes = text;
    for (char& b : bytes) {
        b = static_cast<char>(static_cast<uint8_t>(b) - kDataAddend);
    }
    FILE* f = std::fopen(Ed6::kMapPath, "wb");
    // ASSERT_NE in a void helper only returns from WriteMap. The test goes on and its later
    // expectations fail instead.
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string Map(int w, int h, int value) {
    // Header line, then "w,h," then h rows of w values, each value followed by a comma and each
    // line ended by CRLF. For example, Map(2, 1, 5) is "Ending-01,\r\n2,1,\r\n5,5,\r\n".
    std::string s = "Ending-01,\r\n" + std::to_string(w) + "," + std::to_string(h) + ",\r\n";
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            s += std::to_string(value) + ",";
        }
        s += "\r\n";
    }
    return s;
}

TEST_F(EndingTest, TheLastScenesMapIsReadWithItsLimitsAndDrawnInsideTheWindow) {
    struct Case {
        std::string map;
        bool fails;
        int32_t width, height, viewRow;
        int draws;
    } cases[] = {
        {Map(10, 20, 1), false, 10, 20, 0, 200}, // narrower than the window: the rest is empty
        {Map(32, 5, 9), false, 32, 5, -15, 160}, // shorter than the window: rows outside draw nothing
        {Map(32, 30, 63), false, 32, 30, 10, 640},
        {Map(4, 4, 64), false, 4, 4, -16, 0}, // values past the sheet draw nothing
        {Map(4, 4, 0), false, 4, 4, -16, 0},
        {Map(0, 0, 1), false, 0, 0, -20, 0},
        {Map(33, 4, 1), true, 0, 0, -20, 0},  // wider than a row
        {Map(4, 100, 1), true, 0, 0, -20, 0}, // taller than the cells
        {Map(4, 4, 1).substr(0, 30), true, 0, 0, -20, 0},
        {"Ending-01,\r\n2,1,12345678901,5,\r\n", true, 0, 0, -20, 0},
    };
    // Across the cases viewRow is height - 20, and a full window is 640 = 32 x 20 cells. So a 10 x
    // 20 map draws 200 and a 32 x 5 map draws 160. A failed read leaves the map 0 x 0, sets
    // kRunFatal and adds exactly one message box.
    for (const Case& c : cases) {
        ShutdownTaskArena();
        InitTaskArena();
        // A failing case leaves runState at kRunFatal, so every case starts from kRunRunning
        // again.
        runState = kRunRunning;
        WriteMap(c.map);
        const size_t boxes = h.System().Messages().size();
        auto* ed = CreateTask<Ed6>(0.3014f);
        ASSERT_NE(ed, nullptr);
        EXPECT_EQ(runState == kRunFatal, c.fails) << c.map.substr(0, 20);
        EXPECT_EQ(h.System().Messages().size(), boxes + (c.fails ? 1 : 0));
        EXPECT_EQ(ed->mapWidth, c.width);
        EXPECT_EQ(ed->mapHeight, c.height);
        EXPECT_EQ(ed->viewRow, c.viewRow);
        drawCount = 0;
        ed->Draw(nullptr); // waiting: nothing
        EXPECT_EQ(drawCount, 0);
        // Setting the state by hand lets Draw run without starting the scene or its timeline.
        ed->state = EndingScene::kRunning;
        ed->Draw(nullptr);
        EXPECT_EQ(drawCount, c.draws) << c.map.substr(0, 20);
    }
}

TEST_F(EndingTest, TheLastScenesMapSpeedsUpPastEightAndStepsOneRowAtATime) {
    MakeRoad();
    ASSERT_TRUE(CreateEndingScenes());
    auto* ed = static_cast<Ed6*>(Scene(EndingScene::kEd6));
    // The map shipped in the game folder is 64 rows high, so the view starts at 64 - 20 = 44.
    ASSERT_EQ(ed->mapHeight, 64);
    ASSERT_EQ(ed->viewRow, 44);
    sceneFrame = 16201;
    ed->Start();
    ed->state = EndingScene::kRunning;
    // Starting at 16201, 241 updates keep scrollSpeed below 8. The 242nd takes it to about 8.03,
    // and forwardSpeed is set to the same value.
    for (int n = 0; n < 241; ++n) {
        Frame();
    }
    ed = static_cast<Ed6*>(Scene(EndingScene::kEd6));
    EXPECT_LT(ed->scrollSpeed, 8.0f);
    const int32_t rowBefore = ed->viewRow;
    Frame();
    ed = static_cast<Ed6*>(Scene(EndingScene::kEd6));
    EXPECT_GE(ed->scrollSpeed, 8.0f);
    EXPECT_NEAR(ed->scrollSpeed, 8.03f, 0.02f);
    EXPECT_EQ(forwardSpeed, ed->scrollSpeed);
    EXPECT_GE(ed->viewRow, rowBefore - 1); // never more than a row a frame
    Frame();
    ed = static_cast<Ed6*>(Scene(EndingScene::kEd6));
    EXPECT_EQ(ed->scrollSpeed, forwardSpeed); // no more acceleration past 8
    // scrollY stays below one 32-unit row plus a little more than one frame's step of about 8. The
    // following check shows the speed no longer grows.
    EXPECT_LT(ed->scrollY, 32.0f + 8.1f);
}

TEST_F(EndingTest, TheLastSceneBuildsItsColumnsAndPinsTheFiguresDraws) {
    MakeRoad();
    ASSERT_TRUE(CreateEndingScenes());
    sceneFrame = 15666;
    Scene(EndingScene::kEd6)->Start();
    Frame();
    Efect2* pool = Pool2();
    int red = 0, white = 0;
    int32_t firstRed = -1;
    for (int32_t i = 0; i < pool->usedCount(); ++i) {
        red += pool->e.kind[i] == 6000 ? 1 : 0;
        white += pool->e.kind[i] == 6002 ? 1 : 0;
        if (pool->e.kind[i] == 6000 && firstRed < 0) {
            firstRed = i;
        }
    }
    // One update at 15666 builds 96 red (6000) and 85 white (6002) column entries. The first red
    // one is at x 274.4 and y 500 + 2 * 64 = 628.
    EXPECT_EQ(red, 96);
    EXPECT_EQ(white, 85);
    ASSERT_GE(firstRed, 0);
    EXPECT_NEAR(pool->e.drawX[firstRed], 274.4f, 1e-3);
    EXPECT_EQ(pool->e.drawY[firstRed], 500.0f + 2 * 64.0f);
    // The nine figures of frame 16600: scale, then y, then x.
    sceneFrame = 16600;
    const std::vector<int32_t> r = Draws(9, 3);
    Frame();
    auto* sky = static_cast<Efect0*>(FindTaskByGroup(TaskGroup::Efect0, 0));
    int32_t fig = -1;
    // fig stays -1 until the first kind-1100 entry, and the loop then stops there.
    for (int32_t i = 0; i < sky->usedCount() && fig < 0; ++i) {
        fig = sky->e.kind[i] == 1100 ? i : -1;
    }
    ASSERT_GE(fig, 0);
    // The figure's scale is 0.3 plus at most 0.0999 from the first draw. Then y takes the second
    // draw modulo 768 and x the third modulo 256, in that order.
    EXPECT_NEAR(sky->e.scaleX[fig], 0.3f + static_cast<float>(r[0] % 1000) / 10000.0f, 1e-6);
    EXPECT_EQ(sky->e.worldY[fig], static_cast<float>(r[1] % 768));
    EXPECT_EQ(sky->e.worldX[fig], static_cast<float>(r[2] % 256));
}

} // namespace

} // namespace EndingScenesTest_file
