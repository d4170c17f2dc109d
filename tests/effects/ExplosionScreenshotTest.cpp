// A few explosions drawn by the software backend from the stand-in sheets, saved as a picture for a
// person to look at; the test itself checks only that fire covers the places where they burn.
#include "harness/TestPaths.h"
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Explosion.h"
#include "harness/GameHarness.h"
#include "platform/Graphics.h"
#include "platform/SoftwareGraphics.h"

namespace ExplosionScreenshotTest_file {

namespace {

bool Lit(uint32_t argb) {
    const uint32_t r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
    return r + g + b > 120;
}

TEST(ExplosionScreenshot, ExplosionsOverADarkFieldShowFire) {
    GameHarness h(HarnessBackend::Software, true);
    ASSERT_TRUE(h.Start());
    ASSERT_NE(textureSlots[4], nullptr);
    ASSERT_NE(textureSlots[18], nullptr);
    platform::SoftwareGraphics* soft = h.Software();
    ASSERT_NE(soft, nullptr);
    const float savedCameraX = cameraX, savedCameraY = cameraY, savedAngle = viewAngle;
    cameraX = cameraY = 1000.0f;
    worldWidth = worldHeight = 4096.0f;
    viewAngle = 0.3f;

    struct Blast {
        int kind;
        float x, y, sx, sy;
        int steps; // updates to advance its animation (by hand: no player task is needed)
    } blasts[] = {{0, 200, 200, 1.5f, 1.5f, 0},
                  {3, 600, 250, 1.0f, 1.0f, 2},
                  {11, 400, 560, 2.0f, 2.0f, 1},
                  {7, 650, 600, 1.2f, 0.8f, 3}};
    soft->Clear(0xFF101018u);
    platform::Sprite sprite(soft);
    sprite.Begin();
    for (const Blast& b : blasts) {
        Explosion* x = CreateTask<Explosion>(0.6f, b.kind, cameraX + (b.x - viewAnchorX),
                                             cameraY + (b.y - viewAnchorY), b.sx, b.sy, 0.0f, 0.0f);
        ASSERT_NE(x, nullptr);
        x->cellColumn = static_cast<uint8_t>(b.steps);
        x->Draw(&sprite);
        DeleteTask(x);
    }
    sprite.End();

    const std::string dir = std::string(test::BinaryDir()) + "/artifacts";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(h.SaveScreenshot(dir + "/explosions.png"));

    // Screen points of the blasts (turned by the view about the anchor).
    int litNear = 0, litFar = 0, near = 0, far = 0;
    for (int y = 0; y < 768; y += 2) {
        for (int x = 0; x < 800; x += 2) {
            bool close = false;
            for (const Blast& b : blasts) {
                const float dx = b.x - viewAnchorX, dy = b.y - viewAnchorY;
                const float c = std::cos(viewAngle), s = std::sin(viewAngle);
                const float px = viewAnchorX + dx * c - dy * s, py = viewAnchorY + dx * s + dy * c;
                close = close || (std::abs(x - px) < 20.0f && std::abs(y - py) < 20.0f);
            }
            const bool lit = Lit(soft->Pixel(x, y));
            if (close) {
                ++near;
                litNear += lit ? 1 : 0;
            } else {
                ++far;
                litFar += lit ? 1 : 0;
            }
        }
    }
    EXPECT_GT(litNear * 2, near) << "the middle of every blast is fire";
    EXPECT_LT(litFar * 5, far) << "most of the field stays dark";
    cameraX = savedCameraX;
    cameraY = savedCameraY;
    viewAngle = savedAngle;
}

} // namespace

} // namespace ExplosionScreenshotTest_file
