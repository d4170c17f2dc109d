// The weapon board on the screen: the ITEM points with their grey leading zeros, the status badges
// drawn right to left left of their point, the prices centred over their entries, the garage's
// description strip, and a screenshot of the open board on the software screen with the stand-in
// sheets.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "core/KeyGet.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "harness/GameHarness.h"
#include "hud/Score.h"
#include "platform/SoftwareGraphics.h"
#include "player/ControlPlayer.h"
#include "player/LockOn.h"
#include "player/Player.h"
#include "player/SelectWeapon.h"
#include "text/TextFixtures.h"

namespace SelectWeaponDrawTest_file {

namespace {

class SelectWeaponDrawTest : public texttest::ArenaTest {
  protected:
    void SetUp() override {
        texttest::ArenaTest::SetUp();
        for (int slot : {1, 19, 28}) {
            probe.GiveSlot(slot, 512, 512);
        }
        probe.GiveSlot(10, 256, 256);
    }
    // An open board for a ship with the loadout, its score at `points`.
    SelectWeapon* Board(int32_t kind, const int32_t* loadout, int32_t points) {
        CreateTask<Player>(0.67f, 2, loadout);
        CreateTask<Score>(0.4f, Score::kModeRun, points);
        auto* board = CreateTask<SelectWeapon>(0.951f, kind);
        for (int i = 0; i < 200 && board->state != SelectWeapon::kStateOpen; ++i) {
            board->Update();
        }
        return board;
    }
    std::vector<platform::NullGraphics::DrawRecord> Draw(SelectWeapon* board) {
        probe.Clear();
        board->Draw(probe.Sprite());
        return {probe.Log().begin(), probe.Log().end()};
    }
    static bool Is(const platform::NullGraphics::DrawRecord& r, int slot) {
        return r.texture == textureSlots[slot];
    }
    texttest::DrawProbe probe;
};

TEST_F(SelectWeaponDrawTest, ItemPointsShowEightDigitsWithGreyLeadingZeros) {
    const int32_t loadout[20] = {};
    SelectWeapon* board = Board(SelectWeapon::kRespawn, loadout, 1204);
    std::vector<std::pair<float, uint32_t>> digits; // centre x and colour of the glyphs at y 112
    for (const auto& r : Draw(board)) {
        const platform::Vec2 c = texttest::DrawProbe::Centre(r);
        if (Is(r, 10) && c.y == 112.0f && c.x > 500.0f) {
            digits.emplace_back(c.x, r.firstQuad.color);
        }
    }
    ASSERT_EQ(digits.size(), 8u);
    for (size_t k = 0; k < 8; ++k) {
        const auto& d = digits[k]; // drawn units first
        EXPECT_FLOAT_EQ(d.first, 700.0f - 21.0f * static_cast<float>(k));
        EXPECT_EQ(d.second, k < 4 ? 0xFFFFFFFFu : 0xFF808080u) << k;
    }
    board->alpha = 0x40;
    First<Score>(TaskGroup::Score)->itemPoints = 0;
    board->itemPoints = 0;
    int white = 0;
    for (const auto& r : Draw(board)) {
        const platform::Vec2 c = texttest::DrawProbe::Centre(r);
        if (Is(r, 10) && c.y == 112.0f && c.x > 500.0f) {
            white += r.firstQuad.color == 0x40FFFFFFu ? 1 : 0;
            EXPECT_EQ(r.firstQuad.color >> 24, 0x40u);
        }
    }
    EXPECT_EQ(white, 1) << "the units digit stays white";
}

TEST_F(SelectWeaponDrawTest, StatusBadgesRunRightToLeftAndPricesCentreOnTheirEntry) {
    int32_t loadout[20] = {};
    loadout[0] = 1;  // WIDE SHOT in use
    loadout[10] = 1; // MISSILE level 1: 1000
    SelectWeapon* board = Board(SelectWeapon::kRespawn, loadout, 0);
    const float x0 = board->entryX[0], y0 = board->entryY[0];
    const float x10 = board->entryX[10], y10 = board->entryY[10];
    int badges = 0;
    std::vector<float> priceX;
    for (const auto& r : Draw(board)) {
        const platform::SpriteQuad& q = r.firstQuad;
        if (Is(r, 19) && q.uv[0].x == 1.0f && q.uv[1].x == 0.75f && q.uv[0].y * 512.0f == 320.0f) {
            ++badges;
            EXPECT_FLOAT_EQ(q.pos[0].x, x0 + 83.0f) << "texel 512 just left of the point's reference";
            EXPECT_FLOAT_EQ(q.pos[1].x, x0 + 83.0f - 128.0f);
            EXPECT_FLOAT_EQ(q.pos[0].y, y0 - 20.0f);
        }
        const platform::Vec2 c = texttest::DrawProbe::Centre(r);
        if (Is(r, 10) && c.y == y10 - 8.0f && c.x > x10 - 40.0f && c.x < x10 + 80.0f) {
            priceX.push_back(c.x);
        }
    }
    EXPECT_EQ(badges, 1) << "the IN USE badge of WIDE SHOT";
    ASSERT_EQ(priceX.size(), 4u) << "1000";
    EXPECT_FLOAT_EQ(priceX[0], x10 - 8.0f);
    EXPECT_FLOAT_EQ((priceX[0] + priceX[3]) / 2.0f, x10 + 16.0f);
}

TEST_F(SelectWeaponDrawTest, TheGarageStripDescribesTheEntryUnderTheCursorWhileOpen) {
    int32_t loadout[20] = {};
    loadout[2] = 99; // TAIL SHOT locked
    SelectWeapon* board = Board(SelectWeapon::kGarage, loadout, 0);
    const auto strips = [&] {
        std::vector<platform::NullGraphics::DrawRecord> out;
        for (const auto& r : Draw(board)) {
            if (Is(r, 28)) {
                out.push_back(r);
            }
        }
        return out;
    };
    board->counter2 = 7;
    const auto shown = strips();
    ASSERT_EQ(shown.size(), 1u);
    const platform::RectI src = texttest::DrawProbe::Source(shown[0], 512, 512);
    EXPECT_EQ(src.top, 48 * 7);
    EXPECT_EQ(src.bottom, 48 * 8);
    EXPECT_FLOAT_EQ(shown[0].firstQuad.pos[0].x, 80.0f);
    EXPECT_FLOAT_EQ(shown[0].firstQuad.pos[0].y, 548.0f);
    EXPECT_EQ(shown[0].firstQuad.color, 0xFFFFFFFFu);
    for (int32_t cursor : {2, 17}) {
        board->counter2 = cursor;
        EXPECT_TRUE(strips().empty()) << cursor;
    }
    board->counter2 = 7;
    board->state = SelectWeapon::kStateLeft;
    EXPECT_TRUE(strips().empty()) << "only while open";
}

// The folder of the test program (the build folder).
std::string ProgramFolder() {
    char path[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    std::string s = n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string(".");
    return s.substr(0, s.find_last_of('/'));
}

TEST(SelectWeaponScreenshot, TheOpenBoardOnTheSoftwareScreen) {
    GameHarness h{HarnessBackend::Software, true};
    ASSERT_TRUE(h.Start());
    ASSERT_NE(textureSlots[SelectWeapon::kIconSlot], nullptr) << "the data tool made no shop sheet";
    KillOtherTasks(CreateTask<TaskEx>(0.0f));
    CompactTaskArena();
    const int32_t empty[20] = {};
    CreateTask<KeyGet>(KeyGet::kPriority, empty, KeyGet::kModeRecord, 3, 50, 0);
    CreateTask<LockOn>(0.79f, 0, 50, 0, 512.0f, 556.0f, 0, 0);
    CreateTask<ControlPlayer>(0.86f, nullptr, ControlPlayer::kModeInactive, 0, 0);
    int32_t loadout[20] = {};
    loadout[1] = 1;  // LASER in use
    loadout[0] = -1; // WIDE SHOT owned
    loadout[6] = -1; // OPTION at its top
    loadout[9] = 99; // ETERNAL locked
    loadout[13] = 2;
    Player* ship = CreateTask<Player>(0.67f, 2, loadout);
    ship->mainWeapon = 1;
    CreateTask<Score>(0.4f, Score::kModeRun, 123456);
    auto* board = CreateTask<SelectWeapon>(0.951f, SelectWeapon::kRespawn);
    runState = kRunRunning;
    board->Update();
    board->Update();
    ASSERT_EQ(board->state, SelectWeapon::kStateOpen);
    board->counter2 = 13;
    board->Update();

    h.Software()->Clear(0xFF000000u);
    d3dSprite->Begin();
    board->Draw(d3dSprite);
    d3dSprite->End();
    const std::string shot = ProgramFolder() + "/weapon-board.png";
    EXPECT_TRUE(h.SaveScreenshot(shot)) << shot;

    const auto rgb = [&](int x, int y) { return h.Pixel(x, y) & 0xFFFFFFu; };
    // Every icon plate has its coloured frame 88 px left of its centre.
    for (int32_t i = 0; i < 17; ++i) {
        const int x = static_cast<int>(board->entryX[i]) - 87, y = static_cast<int>(board->entryY[i]);
        EXPECT_NE(rgb(x, y), 0u) << "entry " << i;
    }
    // The cursor frame (yellow) stands around MOBILTY UP!.
    const uint32_t frame = rgb(static_cast<int>(board->screenX) - 87, static_cast<int>(board->screenY) - 23);
    EXPECT_GT(frame >> 16 & 0xFF, 200u);
    EXPECT_GT(frame >> 8 & 0xFF, 200u);
    EXPECT_LT(frame & 0xFF, 120u);
    // The IN USE badge (blue) over LASER's right half; the MAX badge (red) over OPTION's.
    const uint32_t inUse =
        rgb(static_cast<int>(board->entryX[1]) + 70, static_cast<int>(board->entryY[1]) - 10);
    EXPECT_GT(inUse & 0xFF, inUse >> 16 & 0xFF);
    const uint32_t max =
        rgb(static_cast<int>(board->entryX[6]) + 70, static_cast<int>(board->entryY[6]) - 10);
    EXPECT_GT(max >> 16 & 0xFF, max & 0xFF);
    // The ITEM points: lit pixels around the units digit, none right of it.
    int lit = 0;
    for (int y = 100; y < 124; ++y) {
        for (int x = 690; x < 712; ++x) {
            lit += (rgb(x, y) >> 8 & 0xFF) > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 20);
    EXPECT_EQ(rgb(760, 112), 0u);
}

} // namespace

} // namespace SelectWeaponDrawTest_file
