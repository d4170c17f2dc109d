// The shield gauge: where each kind sits, when a board gauge shows and goes, the colour of the fill,
// the pulse, a shield over its maximum, and what it draws.
#include <gtest/gtest.h>

#include "harness/DigestCoverage.h"
#include "player/Shield.h"
#include "player/ShipLifeFixture.h"

namespace ShieldTest_file {

namespace {

using shiplife::ShipLifeTest;

// The shared ship-life fixture, with no setup of its own.
class ShieldTest : public ShipLifeTest {};

TEST_F(ShieldTest, EachKindAndVariantStartsInItsPlace) {
    struct Case {
        int32_t kind, variant;
        float x, y;
        int32_t alpha, frameAlpha, appearTimer, appearMode;
    } cases[] = {
        {0, 0, 912.0f, 550.0f, 255, 255, 0, 0},
        {3000, 0, 512.0f, 412.0f, 0, 0, 0, 0},
        {3000, 1, 576.0f, 412.0f, 0, 0, 0, 1},
        {3000, 2, 576.0f, 412.0f, 0, 0, 128, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.variant);
        const auto* s = CreateTask<Shield>(0.9f, c.kind, c.variant);
        EXPECT_EQ(s->groupId, TaskGroup::Shield);
        EXPECT_EQ(s->state, 1);
        EXPECT_EQ(s->screenX, c.x);
        EXPECT_EQ(s->screenY, c.y);
        EXPECT_EQ(s->alpha, c.alpha);
        EXPECT_EQ(s->frameAlpha, c.frameAlpha);
        EXPECT_EQ(s->appearTimer, c.appearTimer);
        EXPECT_EQ(s->appearMode, c.appearMode);
        EXPECT_EQ(s->frame, 2);
        EXPECT_EQ(s->fill, 1.0f);
    }
}

TEST_F(ShieldTest, BoardGaugesShowAfterTheirDelay) {
    Ship();
    auto* hangar = CreateTask<Shield>(0.9f, Shield::kBoardPreview, 1);
    auto* garage = CreateTask<Shield>(0.9f, Shield::kBoardPreview, 0);
    auto* respawn = CreateTask<Shield>(0.9f, Shield::kBoardPreview, 2);
    // The garage gauge (variant 0) shows on update 66, the hangar's (variant 1) on update 129, and
    // the respawn's (variant 2) on its first update.
    for (int f = 1; f <= 129; ++f) {
        for (Shield* s : {hangar, garage, respawn}) {
            s->Update();
        }
        ASSERT_EQ(garage->frameAlpha, f <= 65 ? 0 : 255) << f;
        ASSERT_EQ(hangar->frameAlpha, f <= 128 ? 0 : 255) << f;
        ASSERT_EQ(respawn->frameAlpha, 255) << f;
    }
}

TEST_F(ShieldTest, TheLaunchRunTakesTheHangarGaugesAway) {
    Ship();
    auto* hangar = CreateTask<Shield>(0.9f, Shield::kBoardPreview, 1);
    auto* garage = CreateTask<Shield>(0.9f, Shield::kBoardPreview, 0);
    auto* panel = CreateTask<Shield>(0.9f, Shield::kSidePanel, 0);
    for (int f = 0; f < 100; ++f) {
        for (Shield* s : {hangar, garage, panel}) {
            s->Update();
        }
    }
    // Dock state 64 removes only the hangar gauge, which after 100 updates has not shown yet; the
    // shown garage gauge and the side panel stay, in creation order.
    playerDockState = 64;
    for (Shield* s : {hangar, garage, panel}) {
        s->Update();
    }
    ASSERT_EQ(CountTasksOfGroup(TaskGroup::Shield), 2) << "the hangar's gauge never showed";
    EXPECT_EQ(FindTaskByGroup(TaskGroup::Shield, 0), garage);
    EXPECT_EQ(FindTaskByGroup(TaskGroup::Shield, 1), panel);
}

TEST_F(ShieldTest, ADestroyedShipTakesOnlyTheBoardGauge) {
    Player* p = Ship();
    CreateTask<Shield>(0.9f, Shield::kBoardPreview, 2);
    auto* panel = CreateTask<Shield>(0.9f, Shield::kSidePanel, 0);
    p->state = PlayerState::Destroyed;
    // Updating from the higher index down keeps the lookups valid: if index 0 were removed first,
    // the panel would move to index 0 and index 1 would find nothing.
    for (int32_t n = 1; n >= 0; --n) {
        FindTaskByGroup(TaskGroup::Shield, n)->Update();
    }
    ASSERT_EQ(CountTasksOfGroup(TaskGroup::Shield), 1);
    EXPECT_EQ(FindTaskByGroup(TaskGroup::Shield, 0), panel);
}

TEST_F(ShieldTest, TheFillColourFollowsTheShield) {
    struct Case {
        int32_t shieldUp;
        float shield, shieldMax;
        float fill;
        int32_t r, g, b;
    } cases[] = {
        {0, 0.0f, 64.0f, 0.0f, 255, 0, 0},
        {0, 16.0f, 64.0f, 0.25f, 255, 128, 0},
        {0, 31.9f, 64.0f, 0.4984375f, 255, 255, 0},
        {0, 48.0f, 64.0f, 0.75f, 127, 255, 0},
        {0, 64.0f, 64.0f, 1.0f, 0, 255, 0},
        {1, 100.0f, 128.0f, 0.78125f, 111, 255, 0},
        {2, 100.0f, 192.0f, 0.5208333f, 245, 255, 0},
        {3, 200.0f, 256.0f, 0.78125f, 111, 255, 0},
        {-1, 50.0f, 256.0f, 0.1953125f, 255, 100, 0},
        {0, -5.0f, 64.0f, 0.0f, 255, -40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shield);
        // Each case rebuilds the ship and a single gauge in an emptied arena.
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        Player* p = Ship();
        p->loadout[15] = c.shieldUp;
        p->shield = c.shield;
        p->shieldMax = c.shieldMax;
        auto* s = CreateTask<Shield>(0.9f, Shield::kSidePanel, 0);
        s->Update();
        EXPECT_FLOAT_EQ(s->fill, c.fill);
        EXPECT_EQ(s->maxHp, c.shieldMax);
        EXPECT_EQ(s->barRed, c.r);
        EXPECT_EQ(s->barGreen, c.g);
        EXPECT_EQ(s->barBlue, c.b);
    }
}

TEST_F(ShieldTest, WithoutAShipTheBarIsEmpty) {
    auto* s = CreateTask<Shield>(0.9f, Shield::kSidePanel, 0);
    s->Update();
    EXPECT_EQ(s->fill, 0.0f);
}

// 70 is over the ship's maximum, 64 here, as 32 reading 0.5 below shows.
TEST_F(ShieldTest, AShieldOverItsMaximumIsReportedOnceAndShownFull) {
    Player* p = Ship();
    p->shield = 70.0f;
    auto* s = CreateTask<Shield>(0.9f, Shield::kSidePanel, 0);
    testing::internal::CaptureStderr();
    for (int f = 0; f < 5; ++f) {
        s->Update();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    size_t reports = 0;
    // Counts how often the report text appears in everything written to stderr over the five
    // updates.
    for (size_t at = said.find("シールドバー例外発生"); at != std::string::npos;
         at = said.find("シールドバー例外発生", at + 1)) {
        ++reports;
    }
    EXPECT_EQ(reports, 1u);
    EXPECT_TRUE(h.System().Messages().empty()) << "no message box: the game goes on";
    EXPECT_EQ(s->fill, 1.0f);
    EXPECT_EQ(s->barRed, 0);
    EXPECT_EQ(s->barGreen, 255);
    EXPECT_EQ(s->barBlue, 0);
    p->shield = 32.0f; // back in range: the bar follows again
    s->Update();
    EXPECT_EQ(s->fill, 0.5f);
}

TEST_F(ShieldTest, TheFillPulsesWhileTheFrameShows) {
    Ship();
    auto* s = CreateTask<Shield>(0.9f, Shield::kSidePanel, 0);
    for (int f = 1; f <= 101; ++f) {
        s->Update();
        // Alpha falls by 2 a frame from 255 to 155 by update 50, climbs back to 255 by update 100
        // and then stays, with the counter back at 0.
        const int32_t expected = f <= 50 ? 255 - 2 * f : (f <= 100 ? 155 + 2 * (f - 50) : 255);
        ASSERT_EQ(s->alpha, expected) << f;
    }
    EXPECT_EQ(s->counter, 0);
    auto* hidden = CreateTask<Shield>(0.9f, Shield::kBoardPreview, 1);
    hidden->Update();
    EXPECT_EQ(hidden->counter, 0) << "a hidden gauge does not pulse";
}

TEST_F(ShieldTest, DrawsTheFillThenTheFrameFromTheGaugeSheet) {
    texttest::DrawProbe probe;
    probe.GiveSlot(Shield::kSheetSlot, 512, 512);
    Player* p = Ship();
    p->shield = 32.0f;
    auto* s = CreateTask<Shield>(0.9f, Shield::kSidePanel, 0);
    // Half a shield leaves the fill's source 32 wide; each Draw makes two sprite calls, the fill
    // first and then the frame, so the two Draws log four.
    s->Update();
    s->alpha = 200;
    s->Draw(probe.Sprite());
    s->state = -1;
    s->Draw(probe.Sprite());
    const auto& log = probe.Log();
    ASSERT_EQ(log.size(), 4u);
    const platform::RectI fill = texttest::DrawProbe::Source(log[0], 512, 512);
    EXPECT_EQ(fill.right, 32);
    EXPECT_EQ(fill.bottom, 24);
    // The top byte of the colour is the alpha, 0xC8 = 200, followed by red, green and blue.
    EXPECT_EQ(log[0].firstQuad.color, 0xC8FFFF00u) << "alpha 200, half a shield: red and green";
    const platform::Vec2 centre = texttest::DrawProbe::Centre(log[1]);
    EXPECT_NEAR(centre.x, 912.0f, 0.01f);
    EXPECT_NEAR(centre.y, 550.0f, 0.01f);
    const platform::RectI frame = texttest::DrawProbe::Source(log[1], 512, 512);
    EXPECT_EQ(frame.top, 72);
    EXPECT_EQ(frame.bottom, 96);
    EXPECT_EQ(frame.right, 256);
    // The frame is drawn centred at the gauge's place with its 256-wide source scaled by 0.75.
    EXPECT_NEAR(texttest::DrawProbe::Size(log[1]).x, 256.0f * 0.75f, 0.01f);
    EXPECT_EQ(log[2].firstQuad.color, 0xFF800000u) << "the system down: dark red";
}

TEST_F(ShieldTest, HandsEveryFieldToTheDigest) {
    // A side-panel gauge, built with no ship.
    const auto* s = CreateTask<Shield>(0.9f, Shield::kSidePanel, 0);
    ExpectDigestCoversFields(*s);
}

} // namespace

} // namespace ShieldTest_file
