// Text lines: placement and centring, each kind's life and fade, the glyphs they draw, and one
// line on the software screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "text/GlyphSheet.h"
#include "text/TextFixtures.h"
#include "text/message.h"

namespace MessageTest_file {

namespace {

using texttest::ArenaTest;
using texttest::DrawProbe;

// The arena fixture gives each test an empty task list, so Live finds only the line the test made.
class MessageTest : public ArenaTest {
  protected:
    // Line passes its arguments straight to the message constructor; by default the text sits at
    // (100, 200), uncentred, at scale 1 with no extra value.
    static message* Line(int32_t p, const char* text, int32_t kind, float x = 100.0f, float y = 200.0f,
                         int32_t centre = -1, float scale = 1.0f, float extra = 0.0f) {
        return CreateTask<message>(0.8f, p, text, kind, x, y, centre, scale, extra);
    }
    static message* Live() { return First<message>(TaskGroup::Message); }
    // Updates the one line until it deletes itself; the number of updates it lived.
    static int UpdatesUntilGone(int limit = 20000) {
        // The line is looked up again before each Update, and the count includes the update on
        // which it deleted itself; -1 means it outlived the limit, and a missing line at the start
        // is not allowed.
        for (int n = 1; n <= limit; ++n) {
            Live()->Update();
            if (Live() == nullptr) {
                return n;
            }
        }
        return -1;
    }
};

TEST_F(MessageTest, CentringUsesTheConstructorsEstimate) {
    struct Case {
        int32_t kind, centre;
        float expectedShift;
    } cases[] = {
        {2, 1, 28.0f},                        // 8 + 8 x 2.5 (a space counts half)
        {9, 1, 0.85f * 28.0f},                // story captions centre on 85 % of it
        {15, 1, 28.0f},        {2, -1, 0.0f}, // any other flag keeps x as the left reference
        {2, 0, 0.0f},
    };
    for (const Case& c : cases) {
        message* m = Line(0, "A B", c.kind, 400.0f, 300.0f, c.centre, 1.0f);
        ASSERT_NE(m, nullptr);
        // The estimate for "A B" is 8 + 8 x 2.5 = 28, so kinds 2 and 15 give 372 and kind 9 gives
        // 400 - 23.8 = 376.2.
        EXPECT_FLOAT_EQ(m->screenX, 400.0f - c.expectedShift) << c.kind << " " << c.centre;
        EXPECT_FLOAT_EQ(m->screenY, 300.0f);
        EXPECT_FLOAT_EQ(m->worldX, 400.0f) << "the world position keeps the argument";
        DeleteTask(m);
    }
}

TEST_F(MessageTest, TextIsCutToTheFieldAndBytesWithoutAGlyphAreLeftOut) {
    const std::string longText(300, 'W');
    message* m = Line(0, longText.c_str(), 15);
    // Text longer than 255 bytes is cut to its first 255.
    EXPECT_EQ(std::string(m->text), std::string(255, 'W'));

    // Tab, line end, a byte over 127 and DEL: only the printable ones and DEL have cells.
    message* n = Line(0,
                      "A\tB\n\x80"
                      "C\x7f",
                      15, 400.0f, 0.0f, 1, 1.0f);
    EXPECT_EQ(std::string(n->text), "ABC\x7f");
    // Four bytes are kept, so the estimate is 8 + 8 x 4 = 40 and the line starts at 360.
    EXPECT_FLOAT_EQ(n->screenX, 400.0f - (8.0f + 8.0f * 4.0f)) << "the left-out bytes take no width";

    message* e = Line(0, nullptr, 15);
    EXPECT_EQ(e->text[0], '\0') << "no text is an empty line";
}

TEST_F(MessageTest, EachKindLivesItsLife) {
    struct Case {
        int32_t kind, p;
        int updates;
    } cases[] = {
        {2, 1500, 375}, {0, 7, 125},   {100, 7, 125},  {5, 0, 125},      {7, 0, 125},
        {10, 0, 64},    {9, 230, 359}, {17, 450, 835}, {13, 4000, 4067}, {14, 1000, 1001},
    };
    for (const Case& c : cases) {
        // The lives depend on the kind and, for some kinds, on the number passed: kinds 0 and 100
        // with 7 both live 125 updates, as do kinds 5 and 7 with 0.
        worldWidth = worldHeight = 4096.0f;
        ASSERT_NE(Line(c.p, "LIFE", c.kind), nullptr);
        EXPECT_EQ(UpdatesUntilGone(), c.updates) << "kind " << c.kind;
    }
}

TEST_F(MessageTest, ABannerFadesInRisingGrowsToItsScaleThenShrinksAway) {
    // The width scale is set from the start; the height begins at 0 and alpha at 0.
    message* m = Line(1500, "STAGE CLEAR", 2, 100.0f, 200.0f, -1, 1.25f);
    EXPECT_EQ(m->alpha, 0);
    EXPECT_FLOAT_EQ(m->scaleX, 1.25f);
    EXPECT_FLOAT_EQ(m->scaleY, 0.0f);
    for (int i = 1; i <= 16; ++i) {
        m->Update();
        // Alpha climbs 16 an update and is held at 255 on the 16th, where 16 x 16 would be 256.
        EXPECT_EQ(m->alpha, i < 16 ? 16 * i : 255) << i;
    }
    EXPECT_FLOAT_EQ(m->screenY, 185.0f) << "rose 15 pixels in 16 updates";
    for (int i = 0; i < 10; ++i) {
        m->Update();
    }
    EXPECT_NEAR(m->scaleY, 1.4f, 1e-4f) << "grows in steps of 0.2 and stops on the first past 1.25";
    // The counter counts down; stopping below 130 leaves it at 128, just after the first shrinking
    // update: alpha 255 - 8, height 1.4 - 0.05, y 185 - 0.25.
    while (m->counter >= 130) {
        m->Update();
    }
    EXPECT_EQ(m->counter, 128);
    EXPECT_EQ(m->alpha, 247) << "the first shrinking update fades by 8";
    EXPECT_NEAR(m->scaleY, 1.35f, 1e-4f);
    EXPECT_FLOAT_EQ(m->screenY, 184.75f);
}

TEST_F(MessageTest, ANoticeStaysWhileTheShipFliesThenFadesAfterItsDelay) {
    // With dock state 2 and phase 2 the notice holds at full alpha and scale 1 for any number of
    // updates.
    playerDockState = 2;
    gamePhase = 2;
    message* m = Line(30, "WEAPON       OK", 1, 100.0f, 200.0f, -1, 1.0f);
    for (int i = 0; i < 1000; ++i) {
        m->Update();
    }
    EXPECT_EQ(m->alpha, 255);
    EXPECT_FLOAT_EQ(m->scaleX, 1.0f);
    const float y = m->screenY;

    playerDockState = 81;
    for (int i = 1; i <= 30; ++i) {
        m->Update();
    }
    EXPECT_EQ(m->alpha, 255) << "the delay runs first";
    m->Update();
    EXPECT_EQ(m->alpha, 239) << "the fade starts on the 31st update";
    EXPECT_FLOAT_EQ(m->screenY, y - 1.0f);
    EXPECT_EQ(UpdatesUntilGone(), 15) << "and ends on the 16th fade-out update";

    // Going down works the same way.
    playerDockState = 2;
    gamePhase = 9;
    Line(0, "SHIELD       OK", 1);
    EXPECT_EQ(UpdatesUntilGone(), 1) << "a line that never faded in goes at once";
}

TEST_F(MessageTest, AValueDriftsAlongItsAngleAndGrowsAsItFades) {
    message* m = Line(500, "2000", 10, 100.0f, 200.0f, -1, 2.5f, 3.1415f);
    EXPECT_FLOAT_EQ(m->scaleX, 0.5f) << "the scale argument is not used";
    m->Update();
    // An angle near pi moves the value 1 pixel left and leaves y unchanged, while alpha drops 4
    // and the height scale grows 0.02.
    EXPECT_NEAR(m->screenX, 99.0f, 1e-3f);
    EXPECT_NEAR(m->screenY, 200.0f, 1e-3f);
    EXPECT_EQ(m->alpha, 251);
    EXPECT_FLOAT_EQ(m->scaleY, 0.52f);
}

TEST_F(MessageTest, AWorldLineFollowsTheViewInsteadOfRising) {
    // World lines are projected around the camera onto screen centre (400, 512): 900 - 1000 = -100
    // puts y at 412, and x wraps by the world width to 100 right of the camera.
    worldWidth = worldHeight = 4096.0f;
    cameraX = cameraY = 1000.0f;
    viewAngle = 0.0f;
    // The copy one world width away is the one shown.
    message* m = Line(2, "x2", 100, 1100.0f + 4096.0f, 900.0f);
    EXPECT_FLOAT_EQ(m->screenX, 500.0f);
    EXPECT_FLOAT_EQ(m->screenY, 412.0f);
    cameraY = 990.0f; // the ship moves on
    for (int i = 0; i < 20; ++i) {
        m->Update();
    }
    // Moving the camera to 990 makes the offset -90, so y reads 512 - 90 = 422.
    EXPECT_FLOAT_EQ(m->screenY, 422.0f) << "projected again every update, no rise";

    // Turned a quarter: what lies ahead-right of the ship shows below-right of it.
    viewAngle = 1.5707964f;
    m->Update();
    // A quarter turn swaps the offsets: the 100 ahead becomes 100 down and the 90 up becomes 90
    // right.
    EXPECT_NEAR(m->screenX, 400.0f + 90.0f, 1e-3f);
    EXPECT_NEAR(m->screenY, 512.0f + 100.0f, 1e-3f);
}

TEST_F(MessageTest, AMenuRowTurnsRedWhenTheListCursorIsOnIt) {
    message* row = Line(3, "RETURN", 15);
    row->Update();
    // With no task in the Replay group the row keeps state 2.
    EXPECT_EQ(row->state, 2) << "no list: nothing changes";
    TaskEx* list = CreateTask<TaskEx>(0.5f);
    list->groupId = TaskGroup::Replay;
    // counter2 equal to the row's number, 3, gives state 1; any other value gives -1.
    list->counter2 = 3;
    row->Update();
    EXPECT_EQ(row->state, 1);
    list->counter2 = 20;
    row->Update();
    EXPECT_EQ(row->state, -1);
    for (int i = 0; i < 5000; ++i) {
        row->Update();
    }
    EXPECT_EQ(Live(), row) << "menu rows never end by themselves";
}

TEST_F(MessageTest, GlyphsAreTheirCellsAdvancedAlongTheLine) {
    DrawProbe probe;
    probe.GiveSlot(GlyphSheet::kSlot, 256, 256);
    // At scale 2 each glyph quad is 16 x 24 doubled to 32 x 48, and advances are doubled too.
    message* m = Line(0, "A.b", 15, 100.0f, 200.0f, -1, 2.0f);
    drawCount = 0;
    m->Draw(probe.Sprite());
    ASSERT_EQ(probe.Log().size(), 3u);
    EXPECT_EQ(drawCount, 3);
    // First glyph one advance right of x; '.' advances 11.2, the others 13.6, all times the scale.
    const float xs[] = {100.0f + 27.2f, 100.0f + 27.2f + 22.4f, 100.0f + 27.2f + 22.4f + 27.2f};
    const char chars[] = {'A', '.', 'b'};
    for (int i = 0; i < 3; ++i) {
        const auto& r = probe.Log()[i];
        EXPECT_NEAR(DrawProbe::Centre(r).x, xs[i], 1e-3f) << i;
        EXPECT_NEAR(DrawProbe::Centre(r).y, 200.0f, 1e-3f);
        EXPECT_NEAR(DrawProbe::Size(r).x, 32.0f, 1e-3f);
        EXPECT_NEAR(DrawProbe::Size(r).y, 48.0f, 1e-3f);
        const platform::RectI cell = GlyphSheet::Cell(static_cast<uint8_t>(chars[i]));
        const platform::RectI src = DrawProbe::Source(r, 256, 256);
        EXPECT_EQ(src.left, cell.left);
        EXPECT_EQ(src.top, cell.top);
        EXPECT_EQ(src.right, cell.right);
        EXPECT_EQ(src.bottom, cell.bottom);
        EXPECT_EQ(r.firstQuad.color, 0xFFFFFFFFu);
    }
    // Drawing leaves the identity transform on the sprite, so later drawing is not scaled or moved
    // by the line's transform.
    EXPECT_EQ(probe.Sprite()->GetTransform().m11, 1.0f) << "the identity transform is set again";
}

TEST_F(MessageTest, ColoursAndInvisibleLinesStillCountTheirGlyphs) {
    DrawProbe probe;
    probe.GiveSlot(GlyphSheet::kSlot, 256, 256);
    struct Case {
        int32_t kind;
        uint32_t colour;
    } cases[] = {{13, 0x80C0C0C0u}, {14, 0x00FF0000u}, {15, 0xFFFFFFFFu}, {9, 0x00FFFFFFu}};
    for (const Case& c : cases) {
        probe.Clear();
        message* m = Line(10, "AB", c.kind, 100.0f, 200.0f, -1, 1.0f);
        m->Draw(probe.Sprite());
        ASSERT_EQ(probe.Log().size(), 2u) << "drawn even at alpha 0";
        EXPECT_EQ(probe.Log()[0].firstQuad.color, c.colour) << c.kind;
        DeleteTask(m);
    }
    // A banner before its first update has no height: counted, not handed to the sprite.
    probe.Clear();
    drawCount = 0;
    // Its height scale is still 0 before the first update, so its five glyphs raise drawCount but
    // reach no quad.
    Line(1500, "READY", 2)->Draw(probe.Sprite());
    EXPECT_EQ(probe.Log().size(), 0u);
    EXPECT_EQ(drawCount, 5);
    drawCount = 0;
    Line(0, "", 15)->Draw(probe.Sprite());
    EXPECT_EQ(drawCount, 0) << "an empty line draws nothing";
}

// The real glyph sheet on the software screen: every opaque texel of the glyphs lands where the
// line puts it.
TEST(MessageOnScreen, TheGlyphsOfAKnownTextAreWhereTheyShouldBe) {
    GameHarness h{HarnessBackend::Software, true};
    ASSERT_TRUE(h.Start());
    ASSERT_NE(textureSlots[GlyphSheet::kSlot], nullptr) << "the data tool made no glyph sheet";
    KillOtherTasks(CreateTask<TaskEx>(0.0f));
    const char* text = "HI 42";
    ASSERT_NE(CreateTask<message>(0.999f, 0, text, 15, 200.0f, 300.0f, -1, 2.0f, 0.0f), nullptr);
    h.Step();
    h.SaveScreenshot("/tmp/ostrevane-text-line.png");
    const platform::Image& sheet = textureSlots[GlyphSheet::kSlot]->image;
    int lit = 0, checked = 0;
    for (int i = 0; text[i] != '\0'; ++i) {
        // At scale 2 the advance is 27.2, so the glyph centres start at 227.2 and are 27.2 apart;
        // the space is checked the same way as the digits and letters.
        const float cx = 200.0f + 27.2f * static_cast<float>(i + 1), cy = 300.0f;
        texttest::ExpectGlyphAt(h, sheet, text[i], cx, cy, checked, lit);
    }
    EXPECT_GT(checked, 60) << "the glyphs have pixels to check";
    // Every opaque glyph texel that was checked must land on a lit pixel.
    EXPECT_EQ(lit, checked);
    // x 150 is left of the first glyph, whose 32-wide quad starts near 211.
    EXPECT_LT((h.Pixel(150, 300) >> 8) & 0xFF, 10u) << "nothing left of the line";
}

} // namespace

} // namespace MessageTest_file
