// Gauges: where each kind sits and how it looks, what it reads, the value-to-width and colour
// rules, the board's delay, the boss bar's slide, the pulse, and the faults they must survive.
#include <gtest/gtest.h>

#include <string>

#include "bosses/Boss.h"
#include "hud/HudFixture.h"
#include "hud/LifeBar.h"
#include "player/mother.h"
#include "text/GlyphSheet.h"

namespace LifeBarTest_file {

namespace {

using hudtest::HudTest;

// Bars are removed either by the tests or by their own Update; they read whichever Player, Boss or
// mother tasks the test made.
class LifeBarTest : public HudTest {
  protected:
    static LifeBar* Bar(int32_t kind, int32_t variant = 0) {
        return CreateTask<LifeBar>(0.9f, kind, variant);
    }
    // Counts live bars, used to see a bar remove itself.
    static int Bars() { return CountTasksOfGroup(TaskGroup::LifeBar); }
    // Only each channel's low byte is kept, so a channel of -1 packs as 0xFF, as the empty-ship
    // case expects.
    static uint32_t Rgb(const LifeBar* b) {
        return static_cast<uint32_t>((b->fillRed & 0xFF) << 16 | (b->fillGreen & 0xFF) << 8 |
                                     (b->fillBlue & 0xFF));
    }
};

// Only constructor values are checked, with no Update. A variant moves the bar 64 px right, and
// kind 11 variant 2 is stored as variant 1 with a showDelay of 128.
TEST_F(LifeBarTest, EachKindStartsInItsPlace) {
    struct Case {
        int32_t kind, variant;
        float x, y;
        int32_t row;
        float left;
        uint32_t rgb;
        int32_t alpha, frameAlpha;
        float scale;
        int32_t counter2, showDelay, storedVariant;
    } cases[] = {
        {0, 0, 912, 490, 0, 0, 0xFF0000, 255, 255, 0.725f, 0, 0, 0},
        {2, 0, 140, -16, 0, 256, 0xFF0000, 255, 255, 0.725f, 0, 0, 0},
        {16, 0, 912, 610, 3, 0, 0xFF0000, 255, 255, 0.725f, 0, 0, 0},
        {42, 0, 934, 300, 3, 256, 0xFF0000, 255, 255, 0.5f, 1, 0, 0},
        {3000, 0, 512, 476, 0, 0, 0xFF0000, 0, 0, 0.6f, 0, 0, 0},
        {3000, 1, 576, 476, 0, 0, 0xFF0000, 0, 0, 0.6f, 0, 0, 1},
        {11, 0, 340, 540, 1, 0, 0x00FF00, 0, 0, 0.6f, 1, 0, 0},
        {11, 2, 404, 540, 1, 0, 0x00FF00, 0, 0, 0.6f, 1, 128, 1},
        {12, 0, 512, 220, 2, 256, 0x00FF00, 0, 0, 0.6f, 1, 0, 0},
        {13, 1, 576, 284, 2, 0, 0x00FF00, 0, 0, 0.6f, 1, 0, 1},
        {14, 0, 512, 348, 1, 256, 0x00FF00, 0, 0, 0.6f, 1, 0, 0},
    };
    // Bars stay alive between cases; no case reads another bar.
    for (const Case& c : cases) {
        const LifeBar* b = Bar(c.kind, c.variant);
        const std::string what = std::to_string(c.kind) + "/" + std::to_string(c.variant);
        EXPECT_EQ(b->groupId, TaskGroup::LifeBar);
        EXPECT_FLOAT_EQ(b->screenX, c.x) << what;
        EXPECT_FLOAT_EQ(b->screenY, c.y) << what;
        EXPECT_EQ(b->frame, c.row) << what;
        EXPECT_FLOAT_EQ(b->srcLeft, c.left) << what;
        // Every label cell is 256 texels wide.
        EXPECT_FLOAT_EQ(b->srcRight, c.left + 256.0f) << what;
        EXPECT_EQ(Rgb(b), c.rgb) << what;
        EXPECT_EQ(b->alpha, c.alpha) << what;
        EXPECT_EQ(b->frameAlpha, c.frameAlpha) << what;
        EXPECT_FLOAT_EQ(b->barScale, c.scale) << what;
        EXPECT_EQ(b->counter2, c.counter2) << what;
        EXPECT_EQ(b->showDelay, c.showDelay) << what;
        EXPECT_EQ(b->variant, c.storedVariant) << what;
        EXPECT_FLOAT_EQ(b->fillRatio, 1.0f) << what;
    }
}

// The ship gauge: hp against maxHp, the fill maxHp texels long when full, coloured by how much is
// left in steps set by the BOMB_UP level.
TEST_F(LifeBarTest, ShipGaugeWidthAndColourFollowTheValue) {
    struct Case {
        float hp, maxHp;
        int32_t bombLevel;
        int32_t width;
        uint32_t rgb;
    } cases[] = {
        {40, 128, 1, 40, 0xFF9F00},   // below half: red, green = trunc(40 * 4) - 1 = 159
        {100, 128, 1, 100, 0x6FFF00}, // above half: green, red = 255 - trunc(36 * 4) = 111
        {128, 128, 1, 128, 0x00FF00}, // full: pure green
        {16, 64, 0, 16, 0xFF7F00},    // level 0 steps by 8: 16 * 8 - 1 = 127
        {48, 192, -1, 48, 0xFF5F00},  // -1 is the top level, steps by 2: 95
        {0, 128, 1, 0, 0xFFFF00},     // empty: no length (green -1 keeps its low byte)
        {-20, 128, 1, 0, 0xFFAF00},   // below zero: still no length
    };
    for (const Case& c : cases) {
        Player* p = Ship(c.hp, c.maxHp);
        // loadout[16] is the BOMB_UP level that sets the colour step.
        p->loadout[16] = c.bombLevel;
        LifeBar* b = Bar(LifeBar::kShip);
        b->Update();
        // Full is maxHp texels, so the width equals hp: 40 of 128 gives 40.
        EXPECT_EQ(b->FillWidth(), c.width) << c.hp << "/" << c.maxHp;
        EXPECT_EQ(Rgb(b), c.rgb) << c.hp << "/" << c.maxHp;
        EXPECT_FLOAT_EQ(b->maxHp, c.maxHp);
        // Only the new TaskEx survives, so the next case's Ship is the only Player.
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
    }
}

TEST_F(LifeBarTest, EnergyGaugeWidthColourAndNoLimit) {
    struct Case {
        int32_t weapon, eternal;
        float energy, energyMax;
        int32_t width;
        uint32_t rgb;
        int32_t counter2;
    } cases[] = {
        {77, 0, 256, 256, 256, 0x00FF00, -1}, // the default gun needs none, even when full
        {5, 0, 64, 256, 64, 0xFF7F00, -1},    // smart gun: green = 2 * 64 - 1
        {1, 0, 200, 256, 200, 0x6FFF00, 1},   // red = 255 - 2 * trunc(72)
        {1, -1, 10, 256, 10, 0xFF1300, -1},   // ETERNAL on
        {3, 0, 128, 512, 64, 0xFFFF00, 1},    // a quarter of a larger tank
    };
    for (const Case& c : cases) {
        Player* p = Ship(1, 1);
        p->mainWeapon = c.weapon;
        // loadout[9] is the ETERNAL flag; -1 is on.
        p->loadout[9] = c.eternal;
        p->energy = c.energy;
        p->energyMax = c.energyMax;
        LifeBar* b = Bar(LifeBar::kEnergy);
        b->Update();
        // The width is energy over energyMax across 256 texels: 128 / 512 gives 64.
        EXPECT_EQ(b->FillWidth(), c.width) << c.weapon << " " << c.energy;
        EXPECT_EQ(Rgb(b), c.rgb) << c.weapon << " " << c.energy;
        // counter2 is -1 for the default gun, the smart gun and ETERNAL, and 1 otherwise.
        EXPECT_EQ(b->counter2, c.counter2) << c.weapon;
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
    }
}

TEST_F(LifeBarTest, LevelGaugesFillByLevel) {
    struct Case {
        int32_t kind, level, width;
    } cases[] = {
        {11, -1, 255}, // 3 x 0.3333 falls just short of the whole frame
        {11, 1, 85},   {12, 3, 109}, {12, -1, 255}, {13, 4, 256}, {13, -1, 256},
        {14, 2, 102},  {14, 0, 0},   {14, 99, 0}, // locked: nothing owned, not a bar 33 frames long
        {13, 9, 256},                             // a word past the top shows the top
    };
    for (const Case& c : cases) {
        Player* p = Ship(1, 1);
        // Each level gauge reads the loadout word at its own kind's index.
        p->loadout[c.kind] = c.level;
        LifeBar* b = Bar(c.kind);
        b->Update();
        // Level 1 of kind 11 is trunc(256 x 0.3333) = 85; -1 counts as the top level.
        EXPECT_EQ(b->FillWidth(), c.width) << c.kind << " at " << c.level;
        EXPECT_EQ(Rgb(b), 0x00FF00u) << "level gauges stay green";
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
    }
}

// hp over max is a fault elsewhere: the bar shows empty and blue, the fault is reported once on
// stderr (not every frame), and the bar recovers when the value is back in range.
TEST_F(LifeBarTest, OverMaxIsReportedOnceAndShowsAnEmptyBlueBar) {
    // Ship, board and energy gauges, each built with variant 1.
    for (int32_t kind : {0, 3000, 42}) {
        Player* p = Ship(300, 128);
        p->energy = 300;
        p->energyMax = 256;
        p->mainWeapon = 1;
        LifeBar* b = Bar(kind, 1);
        // The capture spans all five updates, so a report per update would be counted five times.
        testing::internal::CaptureStderr();
        for (int i = 0; i < 5; ++i) {
            b->Update();
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(b->FillWidth(), 0) << kind;
        EXPECT_EQ(b->fillGreen, 0) << kind;
        EXPECT_EQ(b->fillBlue, 255) << kind;
        size_t reports = 0;
        for (size_t at = err.find("ライフバー例外発生"); at != std::string::npos;
             at = err.find("ライフバー例外発生", at + 1)) {
            ++reports;
        }
        EXPECT_EQ(reports, 1u) << kind << ": " << err;
        // Back at the maximum, so the next update shows a full green bar.
        p->hp = 128;
        p->energy = 256;
        b->Update();
        EXPECT_EQ(Rgb(b), 0x00FF00u) << kind << ": no blue left once the value is back";
        EXPECT_GT(b->FillWidth(), 0) << kind;
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
    }
}

// No Player exists, so every kind reads zero, stays alive and still draws at least its fill and
// label.
TEST_F(LifeBarTest, GaugesOfAMissingShipReadZero) {
    for (int32_t kind : {0, 3000, 42, 11, 12, 13, 14}) {
        LifeBar* b = Bar(kind);
        b->fillRatio = 0.8f;
        b->Update();
        EXPECT_EQ(b->fillRatio, 0.0f) << kind;
        EXPECT_EQ(b->FillWidth(), 0) << kind;
        EXPECT_EQ(Bars(), 1) << kind << " stays";
        drawCount = 0;
        b->Draw(probe.Sprite());
        EXPECT_GE(drawCount, 2) << kind;
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
    }
}

TEST_F(LifeBarTest, BoardGaugesAppearAfterTheirDelay) {
    Ship(64, 64)->loadout[12] = 3;
    // Dock state 2 keeps the board gauges open while their delay runs.
    playerDockState = 2;
    struct Case {
        int32_t variant, shownAt;
    } cases[] = {{0, 66}, {1, 129}, {2, 1}};
    for (const Case& c : cases) {
        for (int32_t kind : {3000, 12}) {
            LifeBar* b = Bar(kind, c.variant);
            // shownAt - 1 updates leave the bar one update short of appearing.
            for (int i = 1; i < c.shownAt; ++i) {
                b->Update();
            }
            EXPECT_EQ(b->frameAlpha, 0) << kind << " variant " << c.variant << " still hidden";
            b->Update();
            EXPECT_EQ(b->frameAlpha, 255) << kind << " variant " << c.variant;
            EXPECT_EQ(b->alpha, 253) << "shown, and the pulse starts in the same update";
            b->Update();
            EXPECT_EQ(b->alpha, 251) << "shown once, not reset every update";
            DeleteTask(b);
        }
    }
}

TEST_F(LifeBarTest, BoardGaugesLeaveAtTheLaunchAndWithTheShip) {
    Player* p = Ship(64, 64);
    LifeBar* runBoard = Bar(13, 1);
    LifeBar* selectBoard = Bar(13, 0);
    // Dock state 64 clears alive on the variant 1 board and leaves the variant 0 board.
    playerDockState = 64;
    runBoard->Update();
    selectBoard->Update();
    EXPECT_EQ(runBoard->alive, 0) << "a board opened in a run goes with the launch";
    ASSERT_EQ(Bars(), 1) << "the stage select's board stays";
    playerDockState = 2;
    Bar(3000, 0);
    Bar(0, 0);
    // State 45 on the ship takes the board gauges (kinds 3000 and 13) away and leaves the ship
    // gauge.
    p->state = 45;
    // Walking from the highest index down keeps the remaining indices valid when an update removes
    // its bar.
    for (int i = Bars() - 1; i >= 0; --i) {
        static_cast<LifeBar*>(FindTaskByGroup(TaskGroup::LifeBar, i))->Update();
    }
    ASSERT_EQ(Bars(), 1) << "the board gauges go with the ship";
    EXPECT_EQ(static_cast<LifeBar*>(FindTaskByGroup(TaskGroup::LifeBar, 0))->kind, LifeBar::kShip);
}

// The boss bar slides down while a boss is there, shows the first core's hp, and slides out and
// leaves once the core is destroyed.
TEST_F(LifeBarTest, BossBarFollowsTheFirstCoreAndSlides) {
    Boss* part = CreateTask<Boss>(0.5f);
    part->kind = 10005; // not a core kind
    part->hp = 10.0f;
    part->maxHp = 100.0f;
    Boss* core = CreateTask<Boss>(0.5f);
    core->kind = 10003;
    core->hp = 300.0f;
    core->maxHp = 400.0f;
    LifeBar* b = Bar(LifeBar::kBoss);
    // The bar starts at y -16 and moves 0.5 per update, so 96 updates reach 32, where it stops.
    for (int i = 0; i < 95; ++i) {
        b->Update();
    }
    EXPECT_FLOAT_EQ(b->screenY, 31.5f);
    b->Update();
    EXPECT_FLOAT_EQ(b->screenY, 32.0f) << "in place after 96 updates";
    b->Update();
    EXPECT_FLOAT_EQ(b->screenY, 32.0f);
    // 300 / 400 of 256 texels is 192.
    EXPECT_EQ(b->FillWidth(), 192) << "300 / 400 of the frame, from the core, not the part";
    EXPECT_EQ(Rgb(b), 0xFF0000u);

    // State 45 counts as destroyed; 112 updates at 0.5 take the bar from 32 to -24.
    core->state = 45;
    for (int i = 0; i < 112; ++i) {
        b->Update();
    }
    EXPECT_FLOAT_EQ(b->screenY, -24.0f);
    EXPECT_EQ(b->FillWidth(), 0);
    EXPECT_EQ(Bars(), 1);
    b->Update();
    EXPECT_EQ(Bars(), 0) << "gone at the next update";
}

TEST_F(LifeBarTest, BossBarWithoutACoreKeepsItsValueAndWithoutBossesLeaves) {
    Boss* part = CreateTask<Boss>(0.5f);
    part->kind = 10007;
    LifeBar* b = Bar(LifeBar::kBoss);
    // Set by hand so the test can see that a boss with no core leaves the value unchanged.
    b->fillRatio = 0.5f;
    b->Update();
    EXPECT_FLOAT_EQ(b->fillRatio, 0.5f);
    EXPECT_FLOAT_EQ(b->screenY, -15.5f) << "slides in";
    DeleteTask(part);
    for (int i = 0; i < 16; ++i) {
        b->Update();
    }
    // Sixteen updates at 0.5 take the bar from -15.5 to -23.5.
    EXPECT_FLOAT_EQ(b->screenY, -23.5f) << "slides out with no boss left";
    b->Update();
    b->Update();
    // The first of these two updates reaches -24 and the second removes the bar, as in the core
    // test.
    EXPECT_EQ(Bars(), 0);
}

TEST_F(LifeBarTest, MotherBarShowsTheLastHullAndStandsStillWithoutOne) {
    LifeBar* b = Bar(LifeBar::kMother);
    b->Update();
    EXPECT_EQ(b->alpha, 255) << "no mother ship: no pulse";
    EXPECT_FLOAT_EQ(b->fillRatio, 1.0f);
    mother* first = CreateTask<mother>(0.5f, 0, 0.0f, 0.0f, 0.0f, 1.0f, 0);
    first->hp = 10.0f;
    first->maxHp = 100.0f;
    // Kind 3 is skipped, and of the two kind-0 hulls the later one is read: 50 / 100 of 256 is
    // 128.
    CreateTask<mother>(0.5f, 3, 0.0f, 0.0f, 0.0f, 1.0f, 0); // a turret: not read
    mother* second = CreateTask<mother>(0.5f, 0, 0.0f, 0.0f, 0.0f, 1.0f, 0);
    second->hp = 50.0f;
    second->maxHp = 100.0f;
    b->Update();
    EXPECT_EQ(b->FillWidth(), 128);
    // With a hull present the pulse starts, 2 down from 255.
    EXPECT_EQ(b->alpha, 253);
    second->hp = -5.0f;
    b->Update();
    EXPECT_EQ(b->FillWidth(), 0);
}

// Alpha drops 2 per update, from 255 to 155 over 50 updates, then climbs 2 per update to 253 after
// 99. The hundredth update resets it to 255 and counter to 0.
TEST_F(LifeBarTest, TheFillBreathesOverAHundredUpdates) {
    Ship(50, 64);
    LifeBar* b = Bar(LifeBar::kShip);
    for (int i = 0; i < 50; ++i) {
        b->Update();
    }
    EXPECT_EQ(b->alpha, 155);
    for (int i = 0; i < 49; ++i) {
        b->Update();
    }
    EXPECT_EQ(b->alpha, 253);
    b->Update();
    EXPECT_EQ(b->alpha, 255);
    EXPECT_EQ(b->counter, 0);
}

// The fill starts at the left end of the frame and grows right; both are centred on the bar.
TEST_F(LifeBarTest, DrawPlacesTheFillAndTheLabelFrame) {
    Player* p = Ship(96, 128);
    p->mainWeapon = 77;
    p->energy = 128;
    p->energyMax = 256;
    // Each case gives the x and y scales, the expected fill width and the label cell; the frame is
    // 256 by 24 texels.
    struct Case {
        int32_t kind;
        float sx, sy;
        int32_t width;
        platform::RectI label;
    } cases[] = {
        {0, 0.725f, 0.725f, 96, {0, 24, 256, 48}},
        {42, 0.5f, 1.2f, 128, {256, 96, 512, 120}},
        {16, 0.725f, 0.725f, 256, {0, 96, 256, 120}},
    };
    for (const Case& c : cases) {
        LifeBar* b = Bar(c.kind);
        b->Update();
        probe.Clear();
        drawCount = 0;
        b->Draw(probe.Sprite());
        const auto& log = probe.Log();
        ASSERT_GE(log.size(), 2u);
        const auto& fill = log[0];
        EXPECT_EQ(SlotOf(fill), 17);
        EXPECT_EQ(Source(fill).right, c.width) << c.kind;
        // The fill's left edge lies half the scaled frame left of the bar centre: for kind 0 that
        // is 128 x 0.725 = 92.8 px.
        EXPECT_NEAR(fill.firstQuad.pos[0].x, b->screenX - 128.0f * c.sx, 0.01f) << c.kind;
        EXPECT_NEAR(fill.firstQuad.pos[0].y, b->screenY - 12.0f * c.sy, 0.01f) << c.kind;
        EXPECT_NEAR(texttest::DrawProbe::Size(fill).x, c.width * c.sx, 0.01f) << c.kind;
        EXPECT_NEAR(texttest::DrawProbe::Size(fill).y, 24.0f * c.sy, 0.01f) << c.kind;
        // The fill's alpha byte is the bar's pulse alpha.
        EXPECT_EQ(fill.firstQuad.color >> 24, static_cast<uint32_t>(b->alpha));
        const auto& label = log[1];
        const platform::RectI src = Source(label);
        EXPECT_EQ(src.left, c.label.left) << c.kind;
        EXPECT_EQ(src.top, c.label.top) << c.kind;
        EXPECT_EQ(src.right, c.label.right) << c.kind;
        EXPECT_EQ(src.bottom, c.label.bottom) << c.kind;
        EXPECT_EQ(label.firstQuad.color, 0xFFFFFFFFu);
        const platform::Vec2 mid = texttest::DrawProbe::Centre(label);
        EXPECT_NEAR(mid.x, b->screenX, 0.01f);
        EXPECT_NEAR(mid.y, b->screenY, 0.01f);
        EXPECT_EQ(drawCount, static_cast<int32_t>(log.size()));
        EXPECT_EQ(probe.Sprite()->GetTransform().m11, 1.0f) << "identity again";
        DeleteTask(b);
    }
}

TEST_F(LifeBarTest, NoLimitIsWrittenBesideTheEnergyGauge) {
    Player* p = Ship(1, 1);
    p->mainWeapon = 77;
    LifeBar* b = Bar(LifeBar::kEnergy);
    b->Update();
    probe.Clear();
    b->Draw(probe.Sprite());
    const auto& log = probe.Log();
    // The fill and label come first, then one glyph per character of "NO LIMIT", the space
    // included.
    ASSERT_EQ(log.size(), 2u + 8u);
    const char* text = "NO LIMIT";
    for (int i = 0; i < 8; ++i) {
        const auto& g = log[2 + i];
        EXPECT_EQ(SlotOf(g), 10);
        EXPECT_EQ(Source(g).left, GlyphSheet::Cell(static_cast<uint8_t>(text[i])).left) << i;
        EXPECT_EQ(Source(g).top, GlyphSheet::Cell(static_cast<uint8_t>(text[i])).top) << i;
        const platform::Vec2 mid = texttest::DrawProbe::Centre(g);
        // Glyphs start at x 900 and step 10.5 px; each is 12 px wide and comes from the 256 texel
        // sheet in slot 10.
        EXPECT_NEAR(mid.x, 900.0f + 10.5f * i, 0.01f) << i;
        EXPECT_NEAR(mid.y, 300.0f, 0.01f);
        EXPECT_NEAR(texttest::DrawProbe::Size(g).x, 12.0f, 0.01f);
    }
    p->mainWeapon = 2;
    b->Update();
    probe.Clear();
    b->Draw(probe.Sprite());
    EXPECT_EQ(probe.Log().size(), 2u) << "a weapon that uses energy: no text";
}

} // namespace

} // namespace LifeBarTest_file
