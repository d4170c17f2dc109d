// The HUD on the software screen with the stand-in sheets: the four gauges, the radar with a dot
// and an edge arrow, and the counter panel, saved as a screenshot next to the test program. Every
// piece is looked for where it belongs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <string>

#include "bosses/Boss.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/l/EnemyL.h"
#include "harness/GameHarness.h"
#include "hud/AEcount.h"
#include "hud/Lader.h"
#include "hud/LifeBar.h"
#include "platform/Image.h"
#include "player/Player.h"
#include "player/mother.h"

namespace SidePanelScreenshotTest_file {

namespace {

struct Rgb {
    int r, g, b;
};

Rgb At(const GameHarness& h, int x, int y) {
    const uint32_t p = h.Pixel(x, y);
    return Rgb{static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)};
}

bool Dark(Rgb c) {
    return c.r < 40 && c.g < 40 && c.b < 40;
}

// The folder of the test program (the build folder).
std::string ProgramFolder() {
    char path[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    std::string s = n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string(".");
    return s.substr(0, s.find_last_of('/'));
}

TEST(HudOnScreen, GaugesRadarAndCounterPanelAreWhereTheyBelong) {
    GameHarness h{HarnessBackend::Software, true};
    ASSERT_TRUE(h.Start());
    ASSERT_NE(textureSlots[LifeBar::kSheetSlot], nullptr) << "the data tool made no gauge sheet";
    KillOtherTasks(CreateTask<TaskEx>(0.0f));
    stageId = 1;
    worldWidth = worldHeight = 4800.0f;
    cameraX = cameraY = 2400.0f;
    viewAngle = 0.0f;
    sceneFrame = 0;

    int32_t loadout[Player::kLoadoutWords] = {};
    loadout[16] = 1;
    Player* ship = CreateTask<Player>(0.5f, 2, loadout);
    ASSERT_NE(ship, nullptr);
    ship->hp = 40.0f; // red 255, green 159, 40 texels
    ship->maxHp = 128.0f;
    ship->mainWeapon = 1;
    ship->energy = ship->energyMax = 256.0f;                                     // full: green
    mother* hull = CreateTask<mother>(0.5f, 0, 2400.0f, 1900.0f, 0.0f, 1.0f, 0); // 500 px ahead
    hull->hp = 50.0f;                                                            // half: 128 texels, red
    hull->maxHp = 100.0f;
    hull->alpha = 0;       // drawn clear: only its gauge and radar dot matter here
    hull->radarX = 400.0f; // over the top edge: a yellow dot and a magenta arrow
    hull->radarY = 512.0f - 500.0f;
    Boss* core = CreateTask<Boss>(0.5f);
    core->kind = 10001;
    core->hp = 300.0f;
    core->maxHp = 400.0f;
    core->screenX = 400.0f;
    core->screenY = 300.0f;
    EnemyL* pool = CreateTask<EnemyL>(0.5f);
    pool->usedCount() = 2;
    pool->e.kind[0] = pool->e.kind[1] = 60;
    pool->e.state[0] = pool->e.state[1] = 2;
    // The pool projects its entries from the world every frame.
    pool->e.worldX[0] = cameraX + 1250.0f; // a red dot 50 px right of the panel centre
    pool->e.worldY[0] = cameraY;
    pool->e.worldX[1] = cameraX - 400.0f; // 400 px left: an arrow at x 32
    pool->e.worldY[1] = cameraY;

    CreateTask<LifeBar>(0.9f, LifeBar::kShip, 0);
    CreateTask<LifeBar>(0.9f, LifeBar::kEnergy, 0);
    CreateTask<LifeBar>(0.9f, LifeBar::kMother, 0);
    CreateTask<LifeBar>(0.9f, LifeBar::kBoss, 0)->screenY = 32.0f;
    CreateTask<Lader>(0.84f, Lader::kRunMode);
    AEcount* panel = CreateTask<AEcount>(0.845f, 140);
    panel->firstCount = 57;
    ASSERT_TRUE(h.Step());
    const std::string shot = ProgramFolder() + "/hud-side-panel.png";
    EXPECT_TRUE(h.SaveScreenshot(shot)) << shot;

    // Ship gauge at (912, 490), scale 0.725: 40 texels of fill from x 819.
    const Rgb shipFill = At(h, 835, 490);
    EXPECT_GT(shipFill.r, 220);
    EXPECT_NEAR(shipFill.g, 159, 20);
    EXPECT_LT(shipFill.b, 40);
    EXPECT_TRUE(Dark(At(h, 880, 490))) << "past the fill the frame is open";
    EXPECT_GT(At(h, 912, 482).r, 150) << "the frame's top edge";
    // Mother-ship gauge at (912, 610): half of 256 texels.
    EXPECT_GT(At(h, 890, 610).r, 220);
    EXPECT_LT(At(h, 890, 610).g, 40);
    EXPECT_TRUE(Dark(At(h, 940, 610)));
    // Energy gauge at (934, 300), scale (0.5, 1.2): full and green over 128 px from x 870.
    EXPECT_GT(At(h, 990, 300).g, 220);
    EXPECT_LT(At(h, 990, 300).r, 40);
    // Boss gauge at (140, 32): 300 / 400 of 256 texels from x 47.
    EXPECT_GT(At(h, 150, 32).r, 220);
    EXPECT_LT(At(h, 150, 32).g, 40);
    EXPECT_TRUE(Dark(At(h, 200, 32)));
    EXPECT_TRUE(Dark(At(h, 140, 70))) << "nothing under the boss gauge";

    // Radar: the round screen around (128, 600), the enemy's red dot 50 px right of its centre, the
    // mother ship's yellow dot 20 px above it, and the red arrow pinned at x 32.
    const Rgb screen = At(h, 128 - 45, 600 + 15);
    EXPECT_GT(screen.g, screen.r);
    EXPECT_GT(screen.g, 0x10);
    EXPECT_TRUE(Dark(At(h, 128 + 110, 600))) << "outside the panel";
    const Rgb dot = At(h, 177, 599);
    EXPECT_GT(dot.r, 220);
    EXPECT_LT(dot.g, 40);
    const Rgb motherDot = At(h, 127, 579);
    EXPECT_GT(motherDot.r, 220);
    EXPECT_GT(motherDot.g, 220);
    EXPECT_LT(motherDot.b, 40);
    int redArrow = 0;
    for (int y = 496; y < 528; ++y) {
        for (int x = 16; x < 48; ++x) {
            const Rgb c = At(h, x, y);
            redArrow += c.r > 200 && c.g < 40 && c.b < 40 ? 1 : 0;
        }
    }
    EXPECT_GT(redArrow, 40) << "the edge arrow";

    // Counter panel: seven digit cells 48 px apart from x 450 at y 650, each with bright pixels.
    for (int k = 0; k < 7; ++k) {
        int lit = 0;
        for (int y = 622; y < 678; ++y) {
            for (int x = 450 + 48 * k - 22; x < 450 + 48 * k + 22; ++x) {
                const Rgb c = At(h, x, y);
                lit += c.r > 200 && c.g > 200 && c.b > 200 ? 1 : 0;
            }
        }
        EXPECT_GT(lit, 30) << "digit cell " << k;
    }
}

} // namespace

} // namespace SidePanelScreenshotTest_file
