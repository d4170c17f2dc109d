// The side panel of the player controller, as handed to the sprite: the black ground, the missile
// stock, the weapon icon, the bar labels, the level rows, the spare ships, the missile carriers and
// the frame rate; the garage's positions; nothing at all for an inactive controller.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "player/ControlPlayer.h"
#include "text/TextFixtures.h"

namespace SidePanelTest_file {

namespace {

// One sprite draw, reduced to its texture slot (-1 if none matches), its source rectangle in texel
// pixels, its screen centre and size, and the colour of its first quad.
struct Drawn {
    int slot;
    platform::RectI src;
    float x, y, w, h; // screen centre and size
    uint32_t colour;
};

class SidePanelTest : public texttest::ArenaTest {
  protected:
    void SetUp() override {
        texttest::ArenaTest::SetUp();
        // Slots 0, 1 and 19 get 512-pixel textures and slot 10 gets a 256-pixel one. Draw()
        // assumes these same sizes when it turns texture coordinates back into pixels.
        for (int slot : {0, 1, 19}) {
            probe.GiveSlot(slot, 512, 512);
        }
        probe.GiveSlot(10, 256, 256);
        framesPerSecond = 60;
    }
    ControlPlayer* Controller(int32_t mode, int32_t ships, int32_t missiles) {
        const int32_t loadout[20] = {};
        // missilesShown is what the panel draws, so it is set to match the missile count; tests
        // change it later to redraw the same controller.
        auto* c = CreateTask<ControlPlayer>(0.86f, loadout, mode, ships, missiles);
        c->missilesShown = missiles;
        return c;
    }
    std::vector<Drawn> Draw(ControlPlayer* c) {
        // The log is cleared first, so each call returns the draws of exactly one Draw.
        probe.Clear();
        c->Draw(probe.Sprite());
        std::vector<Drawn> out;
        for (const auto& r : probe.Log()) {
            int slot = -1;
            for (int s = 0; s < kTextureSlotCount; ++s) {
                // The slot is found by matching texture pointers, and the last match wins. Empty
                // slots are skipped, so a draw with a null texture keeps slot -1.
                slot = textureSlots[s] != nullptr && textureSlots[s] == r.texture ? s : slot;
            }
            const int size = slot == 10 ? 256 : 512;
            const platform::Vec2 centre = texttest::DrawProbe::Centre(r),
                                 extent = texttest::DrawProbe::Size(r);
            out.push_back({slot, texttest::DrawProbe::Source(r, size, size), centre.x, centre.y, extent.x,
                           extent.y, r.firstQuad.color});
        }
        return out;
    }
    static std::vector<Drawn> Of(const std::vector<Drawn>& all, int slot, platform::RectI src) {
        std::vector<Drawn> out;
        for (const Drawn& d : all) {
            if (d.slot == slot && d.src.left == src.left && d.src.top == src.top &&
                d.src.right == src.right && d.src.bottom == src.bottom) {
                out.push_back(d);
            }
        }
        return out;
    }
    // The glyphs drawn, as text, with the centre of the first.
    static std::string Glyphs(const std::vector<Drawn>& all, float y, float& firstX) {
        std::string s;
        firstX = -1.0f;
        for (const Drawn& d : all) {
            if (d.slot == 10 && std::fabs(d.y - y) < 0.01f) {
                if (s.empty()) {
                    firstX = d.x;
                }
                // The font atlas is read as cells 16 wide and 24 tall, 16 to a row, with the first
                // cell being character 32. A source at left 48 and top 24 gives 32 + 3 + 16 = 51,
                // the character '3'.
                s += static_cast<char>(32 + d.src.left / 16 + 16 * (d.src.top / 24));
            }
        }
        return s;
    }
    texttest::DrawProbe probe;
};

TEST_F(SidePanelTest, AnInactiveControllerDrawsNothing) {
    EXPECT_TRUE(Draw(Controller(ControlPlayer::kModeInactive, 3, 50)).empty());
}

TEST_F(SidePanelTest, TheGroundIsBlackRightOfTheField) {
    const std::vector<Drawn> all = Draw(Controller(ControlPlayer::kModeRun, 3, 50));
    ASSERT_FALSE(all.empty());
    // The black ground must be the first draw. It spans x 800 to 1024 and y -16 to 784.
    const Drawn& ground = all.front();
    EXPECT_EQ(ground.slot, 0);
    EXPECT_EQ(ground.src.left, 144);
    EXPECT_EQ(ground.src.top, 464);
    EXPECT_EQ(ground.colour, 0xFF000000u);
    EXPECT_FLOAT_EQ(ground.x - ground.w / 2.0f, 800.0f);
    EXPECT_FLOAT_EQ(ground.x + ground.w / 2.0f, 1024.0f);
    EXPECT_FLOAT_EQ(ground.y - ground.h / 2.0f, -16.0f);
    EXPECT_FLOAT_EQ(ground.y + ground.h / 2.0f, 784.0f);
}

TEST_F(SidePanelTest, TheMissileStockShowsTensAndOnes) {
    struct Case {
        int32_t missiles;
        int tens, ones;
    } cases[] = {{10, 1, 0}, {57, 5, 7}, {9, 0, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missiles);
        const std::vector<Drawn> all = Draw(Controller(ControlPlayer::kModeRun, 3, c.missiles));
        const std::vector<Drawn> tens = Of(all, 1, {16, 224, 32, 256});
        const std::vector<Drawn> ones = Of(all, 1, {0, 240, 8, 256});
        ASSERT_EQ(static_cast<int>(tens.size()), c.tens);
        ASSERT_EQ(static_cast<int>(ones.size()), c.ones);
        for (int k = 0; k < c.tens; ++k) {
            // The tens run leftward from 1016 in steps of 16, and the ones run from 1020 in steps
            // of 10. For 57 the tens sit at 1016, 1000, 984, 968 and 952.
            EXPECT_FLOAT_EQ(tens[k].x, 1016.0f - 16.0f * k);
            EXPECT_FLOAT_EQ(tens[k].y, 400.0f);
        }
        for (int k = 0; k < c.ones; ++k) {
            EXPECT_FLOAT_EQ(ones[k].x, 1020.0f - 10.0f * k);
            EXPECT_FLOAT_EQ(ones[k].y, 376.0f);
        }
        // The empty indicator's first row must not appear while any missile is left.
        EXPECT_TRUE(Of(all, 1, {352, 0, 512, 32}).empty());
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
    }
}

TEST_F(SidePanelTest, NoMissilesShowTheBlinkingEmptyIndicator) {
    ControlPlayer* c = Controller(ControlPlayer::kModeRun, 3, 0);
    for (int32_t phase = 0; phase < 4; ++phase) {
        // blinkPhase picks the indicator row 32 * phase pixels down; phase 2, for example, takes
        // source rows 64 to 96.
        c->blinkPhase = phase;
        const std::vector<Drawn> all = Draw(c);
        const std::vector<Drawn> empty = Of(all, 1, {352, 32 * phase, 512, 32 * phase + 32});
        ASSERT_EQ(empty.size(), 1u) << phase;
        EXPECT_FLOAT_EQ(empty[0].x, 912.0f);
        EXPECT_FLOAT_EQ(empty[0].y, 392.0f);
        EXPECT_TRUE(Of(all, 1, {0, 240, 8, 256}).empty());
    }
}

TEST_F(SidePanelTest, WeaponLabelsLevelsShipsAndCarriersInARun) {
    ControlPlayer* c = Controller(ControlPlayer::kModeRun, 3, 20);
    c->weaponIcon = 13;
    c->mobilityLevel = 2;
    c->technicalLevel = 5;
    c->wideRangeLevel = 0;
    c->itemCatcherLevel = 7;
    c->carrierLevel = 2;
    const std::vector<Drawn> all = Draw(c);
    const std::vector<Drawn> weapon = Of(all, 19, {192, 144, 384, 192});
    ASSERT_EQ(weapon.size(), 1u);
    EXPECT_FLOAT_EQ(weapon[0].x, 920.0f);
    EXPECT_FLOAT_EQ(weapon[0].y, 309.0f);
    float x = 0.0f;
    EXPECT_EQ(Glyphs(all, 530.0f, x), "SHIELD");
    EXPECT_FLOAT_EQ(x, 885.0f);
    EXPECT_EQ(Glyphs(all, 590.0f, x), "MOTHER SHIP");
    EXPECT_FLOAT_EQ(x, 860.0f);
    const char* rows[] = {"MOBILTY       LV2", "TECHNICAL     LV5", "WIDE RANGE    LV0", "ITEM CATCHER  LV7"};
    for (int i = 0; i < 4; ++i) {
        const float y = 650.0f + 20.0f * i;
        EXPECT_EQ(Glyphs(all, y, x), rows[i]);
        EXPECT_FLOAT_EQ(x, 820.0f);
        for (const Drawn& d : all) {
            // A top of 24 selects the atlas row holding the digits, and x > 990 keeps only the
            // last glyph on the line.
            if (d.slot == 10 && d.y == y && d.src.top == 24 && d.x > 990.0f) {
                EXPECT_FLOAT_EQ(d.x, 1000.0f) << "the level digit";
                EXPECT_FLOAT_EQ(d.w, 12.0f);
            }
        }
    }
    const std::vector<Drawn> ships = Of(all, 0, {128, 0, 160, 32});
    // Three ships give two spare icons. A 32-pixel source drawn 25.6 wide is a scale of 0.8.
    ASSERT_EQ(ships.size(), 2u) << "the ship in play is not a spare";
    EXPECT_FLOAT_EQ(ships[1].x, 968.0f);
    EXPECT_FLOAT_EQ(ships[1].y, 164.0f);
    EXPECT_NEAR(ships[1].w, 25.6f, 1e-4);
    // The carrier icons number carrierLevel, here 2.
    const std::vector<Drawn> carriers = Of(all, 0, {128, 160, 160, 192});
    ASSERT_EQ(carriers.size(), 2u);
    EXPECT_FLOAT_EQ(carriers[1].x, 968.0f);
    EXPECT_FLOAT_EQ(carriers[1].y, 432.0f);
}

TEST_F(SidePanelTest, OneShipLeftShowsNoSpareAndNoCarrierLevelShowsNoCarrier) {
    // Both 0 and 99 draw no carrier icon, so a level that large shows the same as none.
    for (int32_t level : {0, 99}) {
        ControlPlayer* c = Controller(ControlPlayer::kModeRun, 1, 20);
        c->carrierLevel = level;
        const std::vector<Drawn> all = Draw(c);
        EXPECT_TRUE(Of(all, 0, {128, 0, 160, 32}).empty());
        EXPECT_TRUE(Of(all, 0, {128, 160, 160, 192}).empty()) << level;
    }
}

TEST_F(SidePanelTest, TheGarageMovesThePiecesAndLeavesGroundLabelsAndShipsOut) {
    // In the garage the ground, the spare ships and the SHIELD label are left out. The stock of 12
    // draws one tens icon and two ones icons, at garage positions.
    ControlPlayer* c = Controller(ControlPlayer::kModeGarage, 3, 12);
    c->weaponIcon = 1;
    c->carrierLevel = 1;
    std::vector<Drawn> all = Draw(c);
    EXPECT_TRUE(Of(all, 0, {144, 464, 176, 496}).empty());
    EXPECT_TRUE(Of(all, 0, {128, 0, 160, 32}).empty());
    float x = 0.0f;
    EXPECT_EQ(Glyphs(all, 530.0f, x), "");
    const std::vector<Drawn> tens = Of(all, 1, {16, 224, 32, 256});
    ASSERT_EQ(tens.size(), 1u);
    EXPECT_FLOAT_EQ(tens[0].x, 352.0f);
    EXPECT_FLOAT_EQ(tens[0].y, 650.0f);
    const std::vector<Drawn> ones = Of(all, 1, {0, 240, 8, 256});
    ASSERT_EQ(ones.size(), 2u);
    EXPECT_FLOAT_EQ(ones[1].x, 346.0f);
    EXPECT_FLOAT_EQ(ones[1].y, 626.0f);
    const std::vector<Drawn> weapon = Of(all, 19, {0, 48, 192, 96});
    ASSERT_EQ(weapon.size(), 1u);
    EXPECT_FLOAT_EQ(weapon[0].x, 256.0f);
    EXPECT_FLOAT_EQ(weapon[0].y, 608.0f);
    EXPECT_EQ(Glyphs(all, 620.0f, x), "TECHNICAL     LV0");
    EXPECT_FLOAT_EQ(x, 420.0f);
    const std::vector<Drawn> carriers = Of(all, 0, {128, 160, 160, 192});
    ASSERT_EQ(carriers.size(), 1u);
    EXPECT_FLOAT_EQ(carriers[0].x, 307.0f);
    EXPECT_FLOAT_EQ(carriers[0].y, 680.0f);
    // The same controller is redrawn with no stock, and the empty indicator then appears at its
    // garage position.
    c->missilesShown = 0;
    all = Draw(c);
    const std::vector<Drawn> empty = Of(all, 1, {352, 0, 512, 32});
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_FLOAT_EQ(empty[0].x, 580.0f);
    EXPECT_FLOAT_EQ(empty[0].y, 642.0f);
}

TEST_F(SidePanelTest, TheFrameRateSitsHalfSizeInTheBottomCorner) {
    // 59 frames per second draw as the two glyphs '5' and '9'.
    framesPerSecond = 59;
    const std::vector<Drawn> all = Draw(Controller(ControlPlayer::kModeGarage, 3, 12));
    float x = 0.0f;
    EXPECT_EQ(Glyphs(all, 764.0f, x), "59");
    for (const Drawn& d : all) {
        if (d.slot == 10 && std::fabs(d.y - 764.0f) < 0.01f) {
            // Glyphs are drawn 8 wide, half the 16-pixel cell. The '5' has its left edge at 28/3,
            // about 9.33, and the '9' (source left 144 = 9 × 16) at 28/3 + 32/3 = 20.
            EXPECT_NEAR(d.x - d.w / 2.0f, 28.0f / 3.0f + (d.src.left == 16 * 9 ? 32.0f / 3.0f : 0.0f), 1e-3);
            EXPECT_FLOAT_EQ(d.w, 8.0f);
            EXPECT_FLOAT_EQ(d.y + d.h / 2.0f, 770.0f) << "its lowest rows fall off the window";
        }
    }
}

} // namespace

} // namespace SidePanelTest_file
