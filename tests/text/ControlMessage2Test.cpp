// The text-line pool: adding lines (centring, cutting, the full pool), the staff roll, captions,
// the stacking log with its beep, pausing, the glyphs it draws and one line on the software screen.
#include "harness/TestPaths.h"
#include <gtest/gtest.h>

#include <string>

#include "text/ControlMessage2.h"
#include "text/GlyphSheet.h"
#include "text/TextFixtures.h"

namespace ControlMessage2Test_file {

namespace {

using texttest::ArenaTest;
using texttest::DrawProbe;
using texttest::SoundTest;

// The kind a line has while it is not in use. Every line starts with it, and freeing a line or an
// update that ends it puts it back.
constexpr int32_t kFree = 9999;

class ControlMessage2Test : public ArenaTest {
  protected:
    // Stage 3 and a running game are set before the pool is made. Tests below rely on stage 3
    // counting as a stage for the field cut and the beep, and on Update moving lines only while
    // the game runs.
    void SetUp() override {
        ArenaTest::SetUp();
        stageId = 3;
        runState = kRunRunning;
        pool = CreateTask<ControlMessage2>(0.951f);
        ASSERT_NE(pool, nullptr);
    }
    // A log line as the stages, enemies and lock-on post them.
    void Log(const char* text, int32_t frames = 200, float y = 64.0f) {
        // Left-aligned (centre -1) at x 32 and scale 0.75, so one log place is 20 × 0.75 = 15
        // pixels.
        pool->AddTextLine(ControlMessage2::kLog, text, -1, 32.0f, y, 0.75f, 0.75f, 0.0f, 1.0f, frames);
    }
    // Updates the pool until line i is freed; the number of updates it took (-1: never).
    int UpdatesUntilFree(int32_t i, int limit = 20000) {
        // Counts from 1, so the result is the number of the update on which the line's kind became
        // kFree.
        for (int n = 1; n <= limit; ++n) {
            pool->Update();
            if (pool->l.kind[i] == kFree) {
                return n;
            }
        }
        return -1;
    }
    ControlMessage2* pool = nullptr;
};

TEST_F(ControlMessage2Test, APoolStartsEmptyAndTakesTheLowestFreeLine) {
    EXPECT_EQ(pool->groupId, TaskGroup::ControlMessage2);
    // usedCount is one past the highest line in use: 0 here, and 3 once slots 0 to 2 are taken.
    EXPECT_EQ(pool->usedCount(), 0);
    for (int32_t i = 0; i < ControlMessage2::kLines; ++i) {
        ASSERT_EQ(pool->l.kind[i], kFree) << i;
    }
    pool->AddTextLine(ControlMessage2::kCaption, "ONE", -1, 10.0f, 20.0f, 0.5f, 0.6f, 0.0f, 1.0f, 600);
    pool->AddTextLine(ControlMessage2::kCaption, "TWO", -1, 30.0f, 40.0f, 0.5f, 0.5f, 0.0f, 1.0f, 600);
    pool->AddTextLine(ControlMessage2::kStaffRoll, "THREE", -1, 50.0f, 60.0f, 0.5f, 0.5f, 0.0f, 0.4f, 8200);
    EXPECT_EQ(pool->usedCount(), 3);
    EXPECT_EQ(std::string(pool->l.text[0]), "ONE");
    EXPECT_FLOAT_EQ(pool->l.x[0], 10.0f);
    EXPECT_FLOAT_EQ(pool->l.y[0], 20.0f);
    EXPECT_FLOAT_EQ(pool->l.scaleY[0], 0.6f);
    EXPECT_EQ(pool->l.alpha[0], 0);
    EXPECT_EQ(pool->l.lineState[0], 4) << "a caption starts fading in";
    EXPECT_EQ(pool->l.lineState[2], 8) << "a roll line starts waiting";
    EXPECT_EQ(pool->l.frames[2], 8200);

    // A freed middle line is taken again, with nothing left of its old text.
    pool->FreeLine(1);
    EXPECT_EQ(pool->usedCount(), 3) << "only the highest line trims the count";
    pool->AddTextLine(ControlMessage2::kCaption, "X", -1, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 10);
    EXPECT_EQ(std::string(pool->l.text[1]), "X");
    // Freeing the top line, 2, trims the count to 2. Freeing 1 and then 0 lowers it each time,
    // down to 0.
    pool->FreeLine(2);
    EXPECT_EQ(pool->usedCount(), 2);
    pool->FreeLine(1);
    pool->FreeLine(0);
    EXPECT_EQ(pool->usedCount(), 0);
}

TEST_F(ControlMessage2Test, CentringMovesTheLineLeftByItsEstimatedHalfWidth) {
    // The shift is the estimated half width, (8 + 8 × units) × scale, where a glyph counts 0.85
    // units and a space 0.5. "ABC" is 2.55 units, so 8 + 20.4 = 28.4, and at scale 0.5 that halves
    // to 14.2. Only centre 1 shifts; -1 and 0 keep x.
    struct Case {
        const char* text;
        int32_t centre;
        float scale, shift;
    } cases[] = {
        {"ABC", 1, 1.0f, 28.4f},              // 8 + 8 x 2.55
        {"A B", 1, 1.0f, 8.0f + 8.0f * 2.2f}, // a space counts 0.5
        {"ABC", 1, 0.5f, 14.2f},
        {"ABC", -1, 1.0f, 0.0f},
        {"ABC", 0, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        pool->AddTextLine(ControlMessage2::kCaption, c.text, c.centre, 512.0f, 300.0f, c.scale, c.scale, 0.0f,
                          1.0f, 10);
        EXPECT_NEAR(pool->l.x[0], 512.0f - c.shift, 1e-4f) << c.text << " " << c.centre << " " << c.scale;
        EXPECT_FLOAT_EQ(pool->l.y[0], 300.0f);
        pool->FreeLine(0);
    }
}

TEST_F(ControlMessage2Test, TextIsCutToTheFieldAndBytesWithoutAGlyphAreLeftOut) {
    const std::string longText(400, 'W');
    pool->AddTextLine(ControlMessage2::kCaption, longText.c_str(), -1, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f,
                      10);
    EXPECT_EQ(std::string(pool->l.text[0]), std::string(254, 'W'));

    // Tab, line end, a byte over 127: no cells; they take no width either.
    pool->AddTextLine(ControlMessage2::kCaption,
                      "A\tB\r\n\xff"
                      "C",
                      1, 100.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 10);
    EXPECT_EQ(std::string(pool->l.text[1]), "ABC");
    // The dropped bytes add no width: the centring shift is the same 28.4 as for plain "ABC".
    EXPECT_NEAR(pool->l.x[1], 100.0f - 28.4f, 1e-4f);

    pool->AddTextLine(ControlMessage2::kCaption, nullptr, -1, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 10);
    EXPECT_EQ(pool->l.kind[2], ControlMessage2::kCaption);
    EXPECT_EQ(pool->l.text[2][0], '\0') << "no text is an empty line";

    // The old text of a reused line is cleared, not overwritten in part.
    pool->FreeLine(0);
    pool->AddTextLine(ControlMessage2::kCaption, "SHORT", -1, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 10);
    EXPECT_EQ(std::string(pool->l.text[0]), "SHORT");
    // Every byte after "SHORT" up to kTextSize is zero, even though the line held 254 W's before.
    for (int k = 5; k < ControlMessage2::kTextSize; ++k) {
        ASSERT_EQ(pool->l.text[0][k], '\0') << k;
    }
}

TEST_F(ControlMessage2Test, AFullPoolAndAnUnknownTypeDropTheRequest) {
    for (int i = 0; i < ControlMessage2::kLines; ++i) {
        pool->AddTextLine(ControlMessage2::kCaption, "FILL", -1, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 10);
    }
    EXPECT_EQ(pool->usedCount(), ControlMessage2::kLines);
    // With all kLines in use, the extra request takes nothing and overwrites no line.
    pool->AddTextLine(ControlMessage2::kCaption, "ONE TOO MANY", -1, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 10);
    EXPECT_EQ(pool->usedCount(), ControlMessage2::kLines);
    for (int32_t i = 0; i < ControlMessage2::kLines; ++i) {
        ASSERT_EQ(std::string(pool->l.text[i]), "FILL") << i;
    }

    // A type the pool never updates would hold its line for good.
    pool->FreeLine(7);
    pool->AddTextLine(3, "ODD", -1, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 10);
    pool->AddTextLine(-1, "ODD", -1, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 10);
    EXPECT_EQ(pool->l.kind[7], kFree);
}

TEST_F(ControlMessage2Test, ALogLineFadesInHoldsThenSlidesTheLogUpAndGoes) {
    // A log line lands one place (15) below its y, starts at alpha 1 and gets frames - 100 as its
    // hold time.
    Log("OUT OF MISSILE", 200);
    EXPECT_FLOAT_EQ(pool->l.y[0], 64.0f + 15.0f) << "the first line lands one place down";
    EXPECT_EQ(pool->l.alpha[0], 1);
    EXPECT_EQ(pool->l.timeLeft[0], 100);
    // Alpha climbs 16 an update, to 1 + 16 × i, and the 16th update's 257 is capped at 255. Over
    // those 16 updates the line rises the 15 pixels back to its y.
    for (int i = 1; i <= 16; ++i) {
        pool->Update();
        EXPECT_EQ(pool->l.alpha[0], i < 16 ? 1 + 16 * i : 255) << i;
    }
    EXPECT_FLOAT_EQ(pool->l.y[0], 64.0f) << "rose 15 pixels while fading in";
    // timeLeft falls by one on every update from the first, fade-in included: 100 - 101 = -1. The
    // first update past the hold takes 12 off the alpha: 255 - 12 = 243.
    for (int i = 17; i <= 101; ++i) {
        pool->Update();
    }
    EXPECT_EQ(pool->l.timeLeft[0], -1);
    EXPECT_EQ(pool->l.alpha[0], 243) << "the fade-out starts once the time has run out";

    // A newer line below it slides up with it, by the old line's scale; the old one twice as fast.
    Log("SUPPLY OF MISSILE START", 200);
    const float oldY = pool->l.y[0], newY = pool->l.y[1];
    // The older line moves 1.5, twice the 0.75 that the newer line slides by.
    pool->Update();
    EXPECT_FLOAT_EQ(pool->l.y[0], oldY - 1.5f);
    EXPECT_FLOAT_EQ(pool->l.y[1], newY - 0.75f - 1.0f) << "its own fade-in rise plus the slide";
    // Fading by 12 goes 243, then 231 here, and 19 more updates free the line, 21 fade-out updates
    // in all. The newer line is left in place.
    EXPECT_EQ(UpdatesUntilFree(0), 19) << "freed on the 21st update of the fade-out";
    EXPECT_EQ(pool->l.kind[1], ControlMessage2::kLog);
}

TEST_F(ControlMessage2Test, ALogLineLivesItsFramesLessAHundredOrFiftyWhenShort) {
    struct Case {
        int32_t frames, timeLeft;
    } cases[] = {{200, 100}, {300, 200}, {99, 50}, {10, 50}};
    // The hold is frames - 100 for 200 and 300, while both 99 and 10 get 50. Fading by 12 from 255
    // takes 20 updates, and the 21st frees the line.
    for (const Case& c : cases) {
        Log("LINE", c.frames);
        EXPECT_EQ(pool->l.timeLeft[0], c.timeLeft) << c.frames;
        // The hold, then 20 updates of fading from full opacity; freed on the 21st.
        EXPECT_EQ(UpdatesUntilFree(0), c.timeLeft + 21) << c.frames;
        EXPECT_EQ(pool->usedCount(), 0);
    }
}

TEST_F(ControlMessage2Test, NewLogLinesStackBelowTheLinesShown) {
    Log("FIRST");
    const float first = pool->l.y[0];
    Log("SECOND");
    EXPECT_FLOAT_EQ(pool->l.y[1], first + 15.0f) << "one place (20 x 0.75) lower";
    pool->AddTextLine(ControlMessage2::kCaption, "NOT IN THE LOG", -1, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f,
                      10);
    Log("THIRD");
    EXPECT_FLOAT_EQ(pool->l.y[3], first + 30.0f) << "captions take no place in the log";
    // A new log line is placed below its own y by one place for each log line in use, plus one.
    // Three log lines are in use here, so it lands 4 × 15 = 60 below 192, whatever y the older
    // lines have.
    Log("AT 192", 300, 192.0f);
    EXPECT_FLOAT_EQ(pool->l.y[4], 192.0f + 60.0f);

    // A line sliding out gives back the part of its place it has given up: at alpha a its share
    // is (20 - (a - 15) / 6) x 0.75, cut to a whole number.
    for (int32_t i = 4; i >= 1; --i) {
        pool->FreeLine(i);
    }
    ASSERT_EQ(pool->usedCount(), 1);
    struct Case {
        int32_t alpha;
        float expected; // below the start y of 64
    } cases[] = {
        {243, 30.0f + 13.0f}, // (20 - 38) x 0.75 = -13.5 -> -13
        {111, 30.0f - 3.0f},  // (20 - 16) x 0.75 = 3
        {15, 30.0f - 15.0f},  // all but gone: as if the log were empty
    };
    for (const Case& c : cases) {
        pool->l.timeLeft[0] = -5;
        pool->l.alpha[0] = c.alpha;
        Log("LATE");
        EXPECT_FLOAT_EQ(pool->l.y[1], 64.0f + c.expected) << c.alpha;
        pool->FreeLine(1);
    }
}

TEST_F(ControlMessage2Test, AStaffRollLineWaitsForItsFrameRisesAndFadesNearTheTop) {
    pool->AddTextLine(ControlMessage2::kStaffRoll, "DIRECTOR", 1, 512.0f, 600.0f, 0.75f, 0.75f, 0.0f, 0.4f,
                      8200);
    pool->AddTextLine(ControlMessage2::kStaffRoll, "TOO LATE", 1, 512.0f, 600.0f, 0.75f, 0.75f, 0.0f, 0.4f,
                      8100);
    // Update does not advance sceneFrame; the test moves it. At 8199 the first line is still
    // waiting. Since sceneFrame starts above 8100, the second line's frame never comes.
    sceneFrame = 8199;
    for (int i = 0; i < 50; ++i) {
        pool->Update();
    }
    EXPECT_FLOAT_EQ(pool->l.y[0], 600.0f) << "still until its frame";
    EXPECT_EQ(pool->l.alpha[0], 0);
    sceneFrame = 8200;
    pool->Update();
    EXPECT_EQ(pool->l.lineState[0], 4);
    EXPECT_EQ(pool->l.alpha[0], 4);
    EXPECT_NEAR(pool->l.y[0], 599.6f, 1e-4f) << "moves in the update it starts";

    // Rises 0.4 a frame, fades in up to full, and from y 192 on fades out while it flattens.
    int updates = 1;
    int lastAlpha = pool->l.alpha[0];
    float lastY = pool->l.y[0], lastScale = pool->l.scaleY[0];
    bool faded = false;
    while (pool->l.kind[0] != kFree && updates < 5000) {
        ++sceneFrame;
        pool->Update();
        ++updates;
        if (pool->l.kind[0] == kFree) {
            break;
        }
        // The branch goes by the y before this update. Above 192, alpha rises by 4 up to 255 and
        // scaleY stays. At or below 192, alpha drops by 4 down to 0 and scaleY by 0.01 per update.
        if (lastY > 192.0f) {
            EXPECT_EQ(pool->l.alpha[0], lastAlpha + 4 > 255 ? 255 : lastAlpha + 4);
            EXPECT_FLOAT_EQ(pool->l.scaleY[0], 0.75f);
        } else {
            faded = true;
            EXPECT_EQ(pool->l.alpha[0], lastAlpha - 4 < 0 ? 0 : lastAlpha - 4);
            EXPECT_NEAR(pool->l.scaleY[0], lastScale - 0.01f, 1e-5f);
        }
        EXPECT_NEAR(pool->l.y[0], lastY - 0.4f, 1e-3f);
        lastAlpha = pool->l.alpha[0];
        lastY = pool->l.y[0];
        lastScale = pool->l.scaleY[0];
    }
    EXPECT_TRUE(faded);
    EXPECT_EQ(lastAlpha, 0) << "freed only once its alpha had reached 0";
    // 1020 updates to climb from 600 to 192, 64 to fade out, one to go.
    EXPECT_NEAR(updates, 1020 + 64 + 1, 2);
    EXPECT_EQ(pool->l.kind[1], ControlMessage2::kStaffRoll)
        << "a roll line whose frame has passed never starts";
    EXPECT_FLOAT_EQ(pool->l.y[1], 600.0f);
}

TEST_F(ControlMessage2Test, ACaptionFadesInStaysItsFramesAndFadesOutInPlace) {
    // Centred with centre 1, so x is stored already shifted left; later checks only confirm it
    // stays put.
    pool->AddTextLine(ControlMessage2::kCaption, "2XXX/XX/XX", 1, 512.0f, 558.0f, 0.75f, 0.75f, 0.0f, 1.0f,
                      600);
    const float x = pool->l.x[0];
    // Alpha rises 4 an update: 64 updates give 256, capped at 255, and the line moves on to
    // lineState 8.
    for (int i = 1; i <= 64; ++i) {
        pool->Update();
    }
    EXPECT_EQ(pool->l.alpha[0], 255);
    EXPECT_EQ(pool->l.lineState[0], 8);
    // lineState 8 lasts frames + 1 = 601 updates, then turns to 7, the fade-out, with alpha still
    // at 255.
    for (int i = 1; i <= 601; ++i) {
        pool->Update();
    }
    EXPECT_EQ(pool->l.lineState[0], 7) << "stays for frames + 1 updates";
    EXPECT_EQ(pool->l.alpha[0], 255);
    EXPECT_EQ(UpdatesUntilFree(0), 65) << "64 updates down to 0, then freed";
    EXPECT_FLOAT_EQ(pool->l.x[0], x);
    EXPECT_FLOAT_EQ(pool->l.y[0], 558.0f) << "a caption never moves";
}

TEST_F(ControlMessage2Test, NothingMovesWhileTheGameIsPaused) {
    // sceneFrame equals the roll line's frame, so that line would start on the first running
    // update.
    sceneFrame = 10;
    pool->AddTextLine(ControlMessage2::kStaffRoll, "ROLL", -1, 0.0f, 600.0f, 1.0f, 1.0f, 0.0f, 0.4f, 10);
    pool->AddTextLine(ControlMessage2::kCaption, "CAPTION", -1, 0.0f, 300.0f, 1.0f, 1.0f, 0.0f, 1.0f, 10);
    Log("LOG");
    runState = kRunPaused;
    // A copy of the whole line table, so every array can be compared after the paused updates.
    const ControlMessage2::Lines before = pool->l;
    for (int i = 0; i < 30; ++i) {
        pool->Update();
    }
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pool->l.alpha[i], before.alpha[i]) << i;
        EXPECT_FLOAT_EQ(pool->l.y[i], before.y[i]) << i;
        EXPECT_EQ(pool->l.lineState[i], before.lineState[i]) << i;
        EXPECT_EQ(pool->l.timeLeft[i], before.timeLeft[i]) << i;
    }
    // One running update then moves each kind on. The roll line starts (state 4), the caption
    // fades in to 4 and the log line to 1 + 16 = 17.
    runState = kRunRunning;
    pool->Update();
    EXPECT_EQ(pool->l.lineState[0], 4);
    EXPECT_EQ(pool->l.alpha[1], 4);
    EXPECT_EQ(pool->l.alpha[2], 17);
}

TEST_F(ControlMessage2Test, GlyphsAreTheirCellsAdvancedAlongTheLine) {
    DrawProbe probe;
    probe.GiveSlot(GlyphSheet::kSlot, 256, 256);
    Log("A b.");
    // Alpha 200 is 0xC8, the top byte of the expected white colour.
    pool->l.alpha[0] = 200;
    drawCount = 0;
    pool->Draw(probe.Sprite());
    ASSERT_EQ(probe.Log().size(), 4u);
    EXPECT_EQ(drawCount, 4);
    // A space advances 8, everything else ('.' too) 13.6, times the scale, before the glyph.
    const float s = 0.75f;
    // The advance comes before each glyph: 32 + 0.75 × 13.6 for 'A', then + 8 for the space, +
    // 13.6 for 'b' and + 13.6 for '.'. That gives 42.2, 48.2, 58.4 and 68.6, with the space drawn
    // as a quad too.
    const float xs[] = {32.0f + s * 13.6f, 32.0f + s * 21.6f, 32.0f + s * 35.2f, 32.0f + s * 48.8f};
    const char chars[] = {'A', ' ', 'b', '.'};
    for (int i = 0; i < 4; ++i) {
        const auto& r = probe.Log()[i];
        EXPECT_NEAR(DrawProbe::Centre(r).x, xs[i], 1e-3f) << i;
        // y 79 is the log line's landing place, 64 + 15.
        EXPECT_NEAR(DrawProbe::Centre(r).y, 79.0f, 1e-3f);
        EXPECT_NEAR(DrawProbe::Size(r).x, 12.0f, 1e-3f);
        EXPECT_NEAR(DrawProbe::Size(r).y, 18.0f, 1e-3f);
        const platform::RectI cell = GlyphSheet::Cell(static_cast<uint8_t>(chars[i]));
        const platform::RectI src = DrawProbe::Source(r, 256, 256);
        EXPECT_EQ(src.left, cell.left) << i;
        EXPECT_EQ(src.top, cell.top) << i;
        EXPECT_EQ(src.right, cell.right) << i;
        EXPECT_EQ(src.bottom, cell.bottom) << i;
        EXPECT_EQ(r.firstQuad.color, 0xC8FFFFFFu);
    }
    EXPECT_EQ(probe.Sprite()->GetTransform().m11, 1.0f) << "the identity transform is set again";
}

TEST_F(ControlMessage2Test, LinesOutsideTheFieldAreLeftOutDuringAStageOnly) {
    DrawProbe probe;
    probe.GiveSlot(GlyphSheet::kSlot, 256, 256);
    // A field of 800 by 768.
    fieldLeft = 0.0f, fieldRight = 800.0f, fieldTop = 0.0f, fieldBottom = 768.0f;
    struct Case {
        int32_t stage;
        float x, y;
        size_t glyphs;
    } cases[] = {
        {3, -60.0f, 300.0f, 0},   {9999, -60.0f, 300.0f, 1},  {3, -49.0f, 300.0f, 1},
        {3, -50.0f, 300.0f, 0},   {3, 400.0f, 818.0f, 0},     {3, 849.0f, 300.0f, 1},
        {9998, 1299.0f, 0.0f, 1}, {9998, 400.0f, -500.0f, 0},
    };
    // During stage 3 a line is left out once it lies 50 or more outside the field. x -49 and 849
    // are drawn, while -50, -60 and y 818 are not. Stages 9999 and 9998 draw lines far outside as
    // well.
    for (const Case& c : cases) {
        stageId = c.stage;
        pool->AddTextLine(ControlMessage2::kCaption, "Q", -1, c.x, c.y, 1.0f, 1.0f, 0.0f, 1.0f, 10);
        probe.Clear();
        drawCount = 0;
        pool->Draw(probe.Sprite());
        EXPECT_EQ(probe.Log().size(), c.glyphs) << c.stage << " " << c.x << "," << c.y;
        EXPECT_EQ(drawCount, static_cast<int>(c.glyphs));
        pool->FreeLine(0);
    }
    // A roll line flattened to nothing is counted but not handed to the sprite.
    stageId = 9999;
    pool->AddTextLine(ControlMessage2::kCaption, "FLAT", -1, 100.0f, 100.0f, 1.0f, 0.0f, 0.0f, 1.0f, 10);
    probe.Clear();
    drawCount = 0;
    pool->Draw(probe.Sprite());
    EXPECT_EQ(probe.Log().size(), 0u);
    EXPECT_EQ(drawCount, 4);
}

class ControlMessage2Sound : public SoundTest {};

// Type 2 plays sound 13 once in stages 3, 0 and 9998. Stage 9999 and types 1 and 0 play nothing.
TEST_F(ControlMessage2Sound, OnlyLogLinesBeepAndNotInMenusOrStoryScenes) {
    struct Case {
        int32_t stage, type;
        int beeps;
    } cases[] = {{3, 2, 1}, {0, 2, 1}, {9998, 2, 1}, {9999, 2, 0}, {3, 1, 0}, {3, 0, 0}};
    ControlMessage2* pool = CreateTask<ControlMessage2>(0.951f);
    ASSERT_NE(pool, nullptr);
    for (const Case& c : cases) {
        h.Audio().ClearCalls();
        stageId = c.stage;
        pool->AddTextLine(c.type, "BEEP", -1, 32.0f, 64.0f, 0.75f, 0.75f, 0.0f, 1.0f, 200);
        EXPECT_EQ(Played(13), c.beeps) << c.stage << " " << c.type;
        pool->FreeLine(0);
    }
}

// The real glyph sheet on the software screen: every opaque texel of a caption's glyphs lands
// where the pool puts it.
TEST(ControlMessage2OnScreen, TheGlyphsOfACaptionAreWhereTheyShouldBe) {
    GameHarness h{HarnessBackend::Software, true};
    ASSERT_TRUE(h.Start());
    ASSERT_NE(textureSlots[GlyphSheet::kSlot], nullptr) << "the data tool made no glyph sheet";
    // With the other tasks killed, only the pool's caption is on screen.
    KillOtherTasks(CreateTask<TaskEx>(0.0f));
    ControlMessage2* pool = CreateTask<ControlMessage2>(0.951f);
    ASSERT_NE(pool, nullptr);
    const char* text = "GO 7!";
    // At scale 2 each glyph advances 2 × 13.6 = 27.2, and a space 16, before it is drawn. So 'G'
    // centres at 227.2 and 'O' at 254.4.
    pool->AddTextLine(ControlMessage2::kCaption, text, -1, 200.0f, 300.0f, 2.0f, 2.0f, 0.0f, 1.0f, 600);
    for (int i = 0; i < 64; ++i) {
        pool->Update(); // fully faded in
    }
    h.Step();
    h.SaveScreenshot(std::string(test::BinaryDir()) + "/text-pool-caption.png");
    const platform::Image& sheet = textureSlots[GlyphSheet::kSlot]->image;
    int lit = 0, checked = 0;
    float offset = 0.0f;
    for (int i = 0; text[i] != '\0'; ++i) {
        offset += 2.0f * (text[i] == ' ' ? 8.0f : 13.6f);
        if (text[i] == ' ') {
            continue; // a space's cell lies under its neighbours' halves
        }
        const float cx = 200.0f + offset, cy = 300.0f;
        texttest::ExpectGlyphAt(h, sheet, text[i], cx, cy, checked, lit);
    }
    EXPECT_GT(checked, 60) << "the glyphs have pixels to check";
    EXPECT_EQ(lit, checked);
    // At x 150, left of the line, the green byte stays under 10.
    EXPECT_LT((h.Pixel(150, 300) >> 8) & 0xFF, 10u) << "nothing left of the line";
}

} // namespace

} // namespace ControlMessage2Test_file
