// The ending's screen kinds of the effect pools: the break-in display of the first scene (decoys,
// gates and what they report, the readouts), the particles, the ships and gates of the first
// scene's figure, the launch figure, the lights, the debris, the third scene's ships.
#include <string>
#include <vector>

#include "core/Random.h"
#include "frontend/EndingFixture.h"
#include "harness/Draws.h"

namespace EndingEffectKindsTest_file {

namespace {

using endingtest::EndingTest;

// Fixture for the ending's effect kinds. Each test places entries in Pool1 or Pool2 and advances
// whole frames with Step, on a built road with gamePhase 4 and forwardSpeed 0.
class EndingEffectKinds : public EndingTest {
  protected:
    void SetUp() override {
        EndingTest::SetUp();
        MakeRoad();
        gamePhase = 4;
        forwardSpeed = 0.0f;
    }
    // Steps the effect pools (and the text lines) one frame at the current sceneFrame, then counts.
    void Step(int frames = 1) {
        for (int n = 0; n < frames; ++n) {
            Frame();
            // sceneFrame is advanced after each frame, so a step runs at the value set before it.
            // For example, sceneFrame 4718 followed by Step(2) runs frames 4718 and 4719.
            ++sceneFrame;
        }
    }
    // Returns the indices of every entry of one kind below usedCount, in index order, so element
    // [0] is the lowest such entry.
    static std::vector<int32_t> Indices(const Efect1* pool, int32_t kind) {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < pool->usedCount(); ++i) {
            if (pool->e.kind[i] == kind) {
                out.push_back(i);
            }
        }
        return out;
    }
    static std::vector<int32_t> Indices(const Efect2* pool, int32_t kind) {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < pool->usedCount(); ++i) {
            if (pool->e.kind[i] == kind) {
                out.push_back(i);
            }
        }
        return out;
    }
};

// The decoy (1001) brings its ring (1002) and label (1003) in the next two entries. Its timer is
// the id mod 4 plus 3, here 3, and its label takes column 80 * 4 = 320. Forty-five frames later it
// stands at state 64 and logs id 4 as DECOY-05.
TEST_F(EndingEffectKinds, ADecoyComesUpWithItsRingAndLabelAndReportsItsNumberPlusOne) {
    sceneFrame = 1500;
    GameSrand(3);
    const std::vector<int32_t> r = Draws(3, 1);
    Pool1()->AddEntry(1001, 900.0f, 212.0f, 1.8f, 0.0f, 1.8f, -1, 4);
    Efect1* p = Pool1();
    ASSERT_EQ(p->e.kind[0], 1001);
    EXPECT_EQ(p->e.kind[1], 1002);
    EXPECT_EQ(p->e.kind[2], 1003);
    // tick is 60 plus the first draw after seeding 3, taken mod 120, so it lies in 60 to 179.
    EXPECT_EQ(p->e.tick[0], 60 + r[0] % 120);
    EXPECT_EQ(p->e.timer[0], 4 % 4 + 3);
    EXPECT_EQ(p->e.entryId[0], 4);
    EXPECT_EQ(p->e.linkId[1], 0);
    EXPECT_NEAR(p->e.scaleX[1], 1.7f, 1e-6);
    EXPECT_EQ(p->e.srcLeft[2], 80.0f * 4);
    EXPECT_EQ(p->e.screenX[0], 900.0f);
    Step(45);
    EXPECT_EQ(Pool1()->e.state[0], 64);
    EXPECT_EQ(Texts(ControlMessage2::kLog), (std::vector<std::string>{">DECOY-05 OPEN"}));
    EXPECT_EQ(Pool1()->MaxIdOfType(1001), 4);
}

// A gate that has stood for 90 frames starts eroding (state 46) on the next frame only when
// exactly five decoys are present. Four or six decoys leave it at 64.
TEST_F(EndingEffectKinds, AGateErodesOnlyWhileExactlyFiveDecoysStand) {
    struct Case {
        int decoys;
        int32_t state;
    } cases[] = {{4, 64}, {5, 46}, {6, 64}};
    for (const Case& c : cases) {
        // The pool is reset in each case, so decoys from earlier cases do not count toward the
        // five.
        Pool1()->ResetPool();
        sceneFrame = 1200;
        Pool1()->AddEntry(1004, 544.0f, 300.0f, 1.5f, 0.0f, 1.5f, -1, 0);
        Step(90); // up and standing
        ASSERT_EQ(Pool1()->e.state[0], 64);
        for (int d = 0; d < c.decoys; ++d) {
            Pool1()->AddEntry(1001, 100.0f + 50 * d, 200.0f, 1.0f, 0.0f, 1.0f, -1, d);
        }
        Step(1);
        EXPECT_EQ(Pool1()->e.state[0], c.state) << c.decoys;
    }
}

// A gate in state 7 whose scaleX is already 0 is freed in one step. The standing decoy is then
// sent to state 4700, and exactly two log lines appear, in this order.
TEST_F(EndingEffectKinds, TheLastGateToFallClosesTheDecoysAndReportsTheBreakThroughInOrder) {
    Pool1()->AddEntry(1004, 544.0f, 300.0f, 1.5f, 0.0f, 1.5f, -1, 0);
    Pool1()->AddEntry(1001, 128.0f, 256.0f, 1.0f, 0.0f, 1.0f, -1, 0);
    Efect1* p = Pool1();
    p->e.state[0] = 7;
    p->e.scaleX[0] = 0.0f;
    p->e.scaleY[3] = 1.0f; // the decoy stands: it closes over the next frames
    Step(1);
    p = Pool1();
    EXPECT_EQ(p->e.kind[0], 9999);
    EXPECT_EQ(p->e.state[Indices(p, 1001).at(0)], 4700);
    const std::vector<std::string> log = Texts(ControlMessage2::kLog);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], ">ALL GATE BREAK THROUGH");
    EXPECT_EQ(log[1], ">MAIN FRAME ACCESS START");
}

// A label in state 7 with alpha 4 is freed in one frame. It adds a new decoy only when a gate
// stands, and that decoy's scale, row and column come from the first three draws.
TEST_F(EndingEffectKinds, ABrokenDecoysLabelBringsANewDecoyOnlyWhileAGateStands) {
    for (bool gate : {false, true}) {
        Pool1()->ResetPool();
        Pool1()->AddEntry(1001, 128.0f, 256.0f, 1.0f, 0.0f, 1.0f, -1, 6);
        if (gate) {
            Pool1()->AddEntry(1004, 544.0f, 300.0f, 1.5f, 0.0f, 1.5f, -1, 1);
        }
        Efect1* p = Pool1();
        const int32_t label = Indices(p, 1003).at(0);
        p->e.kind[0] = 9999; // the decoy itself has gone
        p->e.state[label] = 7;
        p->e.alpha[label] = 4;
        GameSrand(11);
        const std::vector<int32_t> r = Draws(11, 4);
        // The gate (if any) and the ring step first; the ring draws nothing, the gate's 4 state
        // draws nothing: the label's draws are the first three.
        Step(1);
        p = Pool1();
        const std::vector<int32_t> decoys = Indices(p, 1001);
        if (!gate) {
            EXPECT_TRUE(decoys.empty());
            continue;
        }
        ASSERT_EQ(decoys.size(), 1u);
        const int32_t d = decoys[0];
        // The scale lies in 0.5 to 1.499. For example, r[0] = 1234 gives 234 / 1000 + 0.5 = 0.734.
        const float s = static_cast<float>(r[0] % 1000) / 1000.0f + 0.5f;
        EXPECT_NEAR(p->e.param[d], s, 1e-6);
        EXPECT_EQ(p->e.screenY[d], static_cast<float>(100 + r[1] % 300));
        EXPECT_EQ(p->e.screenX[d], static_cast<float>(100 + r[2] % 900));
        EXPECT_EQ(p->e.entryId[d], 0); // no decoy left: MaxIdOfType is -1, the new one is 0
        EXPECT_EQ(p->e.kind[label], 9999);
    }
}

// A counter panel (1021) brings a 1006 child with id 5 and three 1022 digits, the first 7.2 px
// left of it (6 * the scale 1.2). Until frame 4720 it shows random first-row pictures. After that
// its frame rises by one every 5 frames up to 11 (row 256), and 5 frames later it closes (state 7)
// still on row 256.
TEST_F(EndingEffectKinds, ACounterPanelRunsThroughItsPicturesFromItsOwnFrame) {
    Pool1()->AddEntry(1021, 288.0f, 460.0f, 1.2f, 0.0f, 1.2f, -1, 2);
    Efect1* p = Pool1();
    EXPECT_EQ(p->e.kind[1], 1006);
    EXPECT_EQ(p->e.entryId[1], 5);
    EXPECT_EQ(Indices(p, 1022).size(), 3u);
    EXPECT_NEAR(p->e.screenX[Indices(p, 1022)[0]], 288.0f - 7.2f, 1e-4);
    sceneFrame = 4718;
    Step(2);
    EXPECT_EQ(Pool1()->e.srcTop[0], 0.0f); // random pictures of the first row until 4720
    const int32_t start = Pool1()->e.frame[0];
    Step(5);
    EXPECT_EQ(Pool1()->e.frame[0], start + 1);
    // This carries frame from start + 1 up to 11. For example, with start 3 it takes 5 * 7 = 35
    // frames.
    Step(5 * (11 - start - 1));
    EXPECT_EQ(Pool1()->e.frame[0], 11);
    EXPECT_EQ(Pool1()->e.srcTop[0], 256.0f);
    Step(5);
    EXPECT_EQ(Pool1()->e.state[0], 7);
    Step(1);
    EXPECT_EQ(Pool1()->e.srcTop[0], 256.0f);
    // The readout shows 1 and 0 from 4700 on.
    const int32_t digit0 = Indices(Pool1(), 1022)[0], digit1 = Indices(Pool1(), 1022)[1];
    EXPECT_EQ(Pool1()->e.srcLeft[digit0], 16.0f);
    EXPECT_EQ(Pool1()->e.srcLeft[digit1], 0.0f);
}

// Two digits of a base-30 grid row. At frame 4759 both still pick 16 * (draw mod 10). From 4760
// the digit given 3 holds column 144, and the one given 6 stays at column 112 or above.
TEST_F(EndingEffectKinds, TheGridRowOfBaseThirtySettlesAtFrame4760) {
    Pool1()->AddEntry(1020, 700.0f, 384.0f, 1.0f, 0.0f, 1.0f, 6, 30);
    Pool1()->AddEntry(1020, 716.0f, 384.0f, 1.0f, 0.0f, 1.0f, 3, 30);
    sceneFrame = 4759;
    const std::vector<int32_t> r = Draws(21, 2);
    Step(1);
    EXPECT_EQ(Pool1()->e.srcLeft[0], 16.0f * (r[0] % 10)); // still random at 4759
    EXPECT_EQ(Pool1()->e.srcLeft[1], 16.0f * (r[1] % 10));
    for (int n = 0; n < 20; ++n) {
        Step(1);
        EXPECT_GE(Pool1()->e.srcLeft[0], 16.0f * 7);
        EXPECT_EQ(Pool1()->e.srcLeft[1], 16.0f * 9);
    }
}

// An angle of -1.57075 with no spin moves the particle 10 px right per frame. At 1010 it is kept,
// and within two more frames (by 1030) it is freed.
TEST_F(EndingEffectKinds, AParticleIsFreedPastTheRightEdgeOfTheWindowNotOfTheField) {
    Pool1()->AddEntry(1101, 1000.0f, 384.0f, 0.0f, 0.0f, 1.0f, -1, 0);
    Efect1* p = Pool1();
    p->e.angle[0] = -1.57075f; // straight to the right
    p->e.spin[0] = 0.0f;
    p->e.speed[0] = 10.0f;
    Step(1);
    EXPECT_EQ(Pool1()->e.kind[0], 1101); // at 1010: past the field, inside the window
    Step(2);
    EXPECT_EQ(Pool1()->e.kind[0], 9999);
}

// Each case runs the first ship (2000) through frame 1601 from a different start. From 1499, all
// three gates and three log lines appear; from 1501, two; from 1601, none. The 2020 entry appears
// only when frame 1500 itself is run.
TEST_F(EndingEffectKinds, TheFirstShipOpensItsGatesOnTheirFramesOnly) {
    struct Case {
        int32_t from;
        size_t gates;
    } cases[] = {{1499, 3}, {1501, 2}, {1601, 0}};
    for (const Case& c : cases) {
        Pool2()->ResetPool();
        // Clearing the text lines keeps each case's log count to its own gates.
        Lines()->usedCount() = 0;
        for (int32_t i = 0; i < ControlMessage2::kLines; ++i) {
            Lines()->l.kind[i] = 9999;
        }
        Pool2()->AddEntry(2000, 612.0f, 530.0f, 2.0f, 2.0f, 0.0f, 2.0f, -1);
        sceneFrame = c.from;
        Step(1602 - c.from);
        Efect2* p = Pool2();
        const size_t gates = Indices(p, 2110).size() + Indices(p, 2111).size() + Indices(p, 2112).size();
        EXPECT_EQ(gates, c.gates) << c.from;
        EXPECT_EQ(Texts(ControlMessage2::kLog).size(), c.gates) << c.from;
        EXPECT_EQ(Indices(p, 2020).size(), c.from <= 1500 ? 1u : 0u);
    }
    const std::vector<std::string> log = Texts(ControlMessage2::kLog);
    (void)log;
}

// Difficulty 2 puts both the ship and its 2005 child on sheet 48. Difficulties 28 and 29 leave
// slot 0.
TEST_F(EndingEffectKinds, TheThirdScenesShipTakesTheSecondSheetOnNormal) {
    for (int32_t d : {2, 28, 29}) {
        Pool2()->ResetPool();
        difficulty = d;
        Pool2()->AddEntry(2004, 512.0f, 500.0f, 1.0f, 1.0f, 0.0f, 1.0f, -1);
        EXPECT_EQ(Pool2()->e.textureSlot[0], d == 2 ? 48 : 0);
        EXPECT_EQ(Pool2()->e.textureSlot[1], d == 2 ? 48 : 0);
        EXPECT_EQ(Pool2()->e.kind[1], 2005);
    }
}

// The figure fills 20 entries. Through frame 16770 drawY stays at 450. Over 16771-16869 it moves
// 0.1 per frame, so 99 frames give 459.9. It holds at 16870, then rises until it is freed, while
// its 2007 part stays.
TEST_F(EndingEffectKinds, TheLaunchFigureSettlesLiftsOffAndLeavesItsParts) {
    Pool2()->AddEntry(2006, 512.0f, 450.0f, 1.0f, 1.0f, 0.0f, 1.0f, -1);
    EXPECT_EQ(Pool2()->usedCount(), 1 + 10 + 9); // ten parts and the nine strips of their table
    sceneFrame = 16760;
    Step(11); // to 16770: nothing
    EXPECT_EQ(Pool2()->e.drawY[0], 450.0f);
    Step(99); // 16771-16869
    EXPECT_NEAR(Pool2()->e.drawY[0], 459.9f, 1e-3);
    Step(1); // 16870
    EXPECT_NEAR(Pool2()->e.drawY[0], 459.9f, 1e-3);
    Step(49); // 16871-16919: lift-off
    EXPECT_LT(Pool2()->e.drawY[0], 459.9f);
    int frames = 0;
    // The cap of 2000 frames bounds the wait, and every frame checks that the figure never goes
    // above -256 before it is freed.
    while (Pool2()->e.kind[0] == 2006 && frames < 2000) {
        EXPECT_GE(Pool2()->e.drawY[0], -256.0f);
        Step(1);
        ++frames;
    }
    EXPECT_EQ(Pool2()->e.kind[0], 9999);
    EXPECT_EQ(Indices(Pool2(), 2007).size(), 1u); // the parts stay
}

// Alpha is stored as computed from scale and parameter, even beyond 255: kind 6002 with parameter
// 84 stores 2688. Every case uses slot 41.
TEST_F(EndingEffectKinds, TheLightsStoreTheirStartingAlphaAsComputed) {
    struct Case {
        float f;
        int32_t k;
        int32_t kind;
        int32_t alpha;
    } cases[] = {{0.5f, -2, 6000, 63}, {1.0f, 5, 6000, 160}, {0.2f, 0, 6000, 51}, {1.0f, 84, 6002, 2688}};
    for (const Case& c : cases) {
        Pool2()->ResetPool();
        Pool2()->AddEntry(c.kind, 512.0f, 500.0f, c.f, c.f, 0.0f, c.f, c.k);
        EXPECT_EQ(Pool2()->e.alpha[0], c.alpha) << c.k;
        EXPECT_EQ(Pool2()->e.textureSlot[0], 41);
    }
    // At flight speed 0 they stand; the red one blinks down first.
    Pool2()->ResetPool();
    Pool2()->AddEntry(6000, 512.0f, 500.0f, 0.5f, 0.5f, 0.0f, 0.5f, -2);
    Step(11);
    EXPECT_EQ(Pool2()->e.drawY[0], 500.0f);
    EXPECT_EQ(Pool2()->e.alpha[0], 0);
    EXPECT_EQ(Pool2()->e.phase[0], 5);
}

// With velocity zeroed, red stays at 128 through frame 12000 (201 steps from 11800). After 300
// more frames it lies strictly between 32 and 128, with blue equal to red.
TEST_F(EndingEffectKinds, DebrisOfTheThirdSceneDarkensOnlyAfterFrame12000) {
    Pool2()->AddEntry(2053, 512.0f, 300.0f, 0.5f, 0.5f, 0.0f, 0.0f, 3);
    Efect2* p = Pool2();
    p->e.velocityX[0] = p->e.velocityY[0] = 0.0f;
    sceneFrame = 11800;
    Step(201);
    EXPECT_EQ(Pool2()->e.red[0], 128);
    Step(300);
    EXPECT_LT(Pool2()->e.red[0], 128);
    EXPECT_GT(Pool2()->e.red[0], 32);
    EXPECT_EQ(Pool2()->e.red[0], Pool2()->e.blue[0]);
}

// The flake takes seven draws in this order: speed, picture row (128 when k < 8, else 192), red,
// scale, angle, one unchecked draw, then rate. For example, r[6] = 250 gives 0.0025 - 0.005 =
// -0.0025.
TEST_F(EndingEffectKinds, AFlakeDrawsItsValuesInOrder) {
    GameSrand(9);
    const std::vector<int32_t> r = Draws(9, 7);
    Pool2()->AddEntry(3100, 100.0f, 0.0f, 0.0f, 0.0f, 1.0f, -1.0f, -1);
    Efect2* p = Pool2();
    EXPECT_NEAR(p->e.speed[0], static_cast<float>(r[0] % 3000) / 1000.0f + 1.0f, 1e-6);
    const int32_t k = r[1] % 16;
    EXPECT_EQ(p->e.srcTop[0], k < 8 ? 128.0f : 192.0f);
    EXPECT_EQ(p->e.red[0], 50 + r[2] % 100);
    EXPECT_NEAR(p->e.scaleX[0], static_cast<float>(r[3] % 200) / 1000.0f + 0.1f, 1e-6);
    EXPECT_NEAR(p->e.angle[0], static_cast<float>(r[4] % 628) / 100.0f, 1e-6);
    EXPECT_NEAR(p->e.rate[0], static_cast<float>(r[6] % 1000) / 100000.0f - 0.005f, 1e-7);
    EXPECT_EQ(p->e.drawLayer[0], 21);
}

} // namespace

} // namespace EndingEffectKindsTest_file
