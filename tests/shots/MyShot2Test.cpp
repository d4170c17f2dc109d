// The ship's shot pool: adding each type, a full pool, reused entries, the laser's strips, shadows
// and the draw.
#include <cmath>

#include "MyShot2Fixture.h"
#include "harness/DigestCoverage.h"
#include "platform/NullGraphics.h"

namespace myshottest {
namespace MyShot2Test_file {
namespace {

constexpr float kHalfPi = 1.5707963705062866f;

// Checks that the pool's digest takes in each of its fields.
TEST_F(MyShot2Test, DigestCoversEveryField) {
    ExpectDigestCoversFields(*pool);
}

// A new pool is empty, has 32 hit points and frame 2, and gives each entry the defaults shown:
// scale and depth 1, no shadow (-1), texture slot 1 and hit layer 76.
TEST_F(MyShot2Test, ConstructionSetsTheDataModel) {
    EXPECT_EQ(pool->groupId, TaskGroup::MyShot2);
    EXPECT_EQ(pool->usedCount(), 0);
    EXPECT_EQ(pool->maxHp, 32.0f);
    EXPECT_EQ(pool->frame, 2);
    EXPECT_EQ(pool->e.shotType[499], ShotType::Free);
    EXPECT_EQ(pool->e.shotState[0], ShotState::New);
    EXPECT_EQ(pool->e.scale[7], 1.0f);
    EXPECT_EQ(pool->e.depth[7], 1.0f);
    EXPECT_EQ(pool->e.shadowState[3], -1);
    EXPECT_EQ(pool->e.textureSlot[3], 1);
    EXPECT_EQ(pool->e.hitLayer[3], 76);
    EXPECT_EQ(pool->LiveEntryCount(), 0);
}

// One row per shot type holds the expected source rectangle, alpha, scale, damage (also used as
// object damage), hit half-sizes, shadow state and starting state.
struct TypeCase {
    int32_t type;
    float scaleArg;
    int32_t variant;
    float left, top, right, bottom;
    int32_t alpha;
    float scale, damage, halfW, halfH;
    int32_t shadow, state;
};

class AddShotTypes : public MyShot2Test, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(AddShotTypes, SetsTheTypesFields) {
    const TypeCase c = GetParam();
    // Every case is added at speed 4, target 17 and angle 1 rad, so the velocity is (4 cos 1, 4
    // sin 1).
    const int32_t i = AddAt(c.type, 400.0f, 300.0f, 4.0f, 17, 1.0f, c.scaleArg, c.variant);
    ASSERT_EQ(i, 0);
    EXPECT_EQ(pool->e.srcLeft[i], c.left);
    EXPECT_EQ(pool->e.srcTop[i], c.top);
    EXPECT_EQ(pool->e.srcRight[i], c.right);
    EXPECT_EQ(pool->e.srcBottom[i], c.bottom);
    EXPECT_EQ(pool->e.alpha[i], c.alpha);
    EXPECT_FLOAT_EQ(pool->e.scale[i], c.scale);
    EXPECT_FLOAT_EQ(pool->e.damage[i], c.damage);
    EXPECT_FLOAT_EQ(pool->e.objectDamage[i], c.damage);
    EXPECT_FLOAT_EQ(pool->e.hitHalfW[i], c.halfW);
    EXPECT_FLOAT_EQ(pool->e.hitHalfH[i], c.halfH);
    EXPECT_EQ(pool->e.shadowState[i], c.shadow);
    EXPECT_EQ(pool->e.shotState[i], c.state);
    EXPECT_EQ(pool->e.target[i], 17);
    EXPECT_FLOAT_EQ(pool->e.velX[i], std::cos(1.0f) * 4.0f);
    EXPECT_FLOAT_EQ(pool->e.velY[i], std::sin(1.0f) * 4.0f);
    // Projected at once: the shot has its screen position in the frame it was added.
    EXPECT_NEAR(pool->e.screenX[i], 400.0f, 1e-3f);
    EXPECT_NEAR(pool->e.drawY[i], 300.0f, 1e-3f);
}

// Only napalm and the flames (types 6, 7, 8) take the scale argument; the others ignore the 3.0.
// Bomb variant 1 gets a 4 x 4 hit box and variant 0 none. Type 200 matches the gun shot except for
// starting in state 5, like the laser.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddShotTypes,
    ::testing::Values(TypeCase{0, 3.0f, 0, 0, 0, 8, 24, 255, 1.0f, 2, 2, 10, 1, 4},
                      TypeCase{1, 3.0f, 0, 64, 32, 128, 80, 128, 1.0f, 1, 30, 12, -1, 4},
                      TypeCase{4, 3.0f, 0, 0, 112, 32, 144, 255, 1.0f, 8, 6, 6, -1, 4},
                      TypeCase{5, 3.0f, 0, 0, 80, 24, 112, 255, 1.0f, 5, 12, 12, -1, 4},
                      TypeCase{6, 0.5f, 0, 96, 128, 128, 160, 255, 0.5f, 16, 12, 12, 1, 4},
                      TypeCase{7, 0.5f, 0, 0, 256, 64, 320, 128, 0.5f, 0.5f, 30, 30, -1, 4},
                      TypeCase{8, 0.2f, 0, 0, 256, 64, 320, 128, 0.2f, 0.5f, 12, 12, -1, 4},
                      TypeCase{10, 3.0f, 0, 192, 0, 224, 256, 128, 2.0f, 1, 6, 256, -1, 5},
                      TypeCase{20, 3.0f, 0, 0, 24, 8, 40, 255, 1.0f, 32, 4, 8, 1, 4},
                      TypeCase{30, 3.0f, 0, 0, 160, 32, 192, 255, 1.0f, 32, 0, 0, -1, 4},
                      TypeCase{30, 3.0f, 1, 0, 160, 32, 192, 255, 1.0f, 32, 4, 4, -1, 4},
                      TypeCase{200, 3.0f, 0, 0, 0, 8, 24, 255, 1.0f, 2, 2, 10, 1, 5}));

// The first picture of each missile and the bomb is a draw modulo 4, taken in the order the shots
// are added.
TEST_F(MyShot2Test, MissilesDrawTheirFirstPictureAndKeepTheirVariant) {
    // Two missiles and a bomb draw their pictures in this order from the seeded generator.
    GameSrand(7);
    const int32_t r1 = GameRand(), r2 = GameRand(), r3 = GameRand();
    GameSrand(7);
    const int32_t a = AddAt(21, 300, 300, 2.0f, 900, 0.5f, 1.0f, 3);
    const int32_t b = AddAt(23, 310, 300, 2.0f, 901, 0.5f, 1.0f, 4);
    const int32_t c = AddAt(30, 320, 300, 2.0f, 0, 0.5f, 1.0f, 1);
    EXPECT_EQ(pool->e.animFrame[a], r1 % 4);
    EXPECT_EQ(pool->e.animFrame[b], r2 % 4);
    EXPECT_EQ(pool->e.animFrame[c], r3 % 4);
    EXPECT_EQ(pool->e.variant[a], 3);
    EXPECT_EQ(pool->e.variant[b], 4);
    EXPECT_EQ(pool->e.variant[c], 1);
    EXPECT_EQ(pool->e.armed[b], -1);
    EXPECT_EQ(pool->e.depth[b], 0.75f);
    EXPECT_EQ(pool->e.armed[a], 1);
    // A missile's picture points along its launch angle; other shots' along angle - pi/2.
    EXPECT_EQ(pool->e.drawAngle[a], 0.5f);
    const int32_t g = AddAt(0, 330, 300, 2.0f, 0, 0.5f);
    EXPECT_EQ(pool->e.drawAngle[g], 0.5f - kHalfPi);
    EXPECT_EQ(pool->e.variant[g], 0);
}

// Filling all 500 entries and asking for one more drops the request. The count stays 500 and the
// last entry keeps its position.
TEST_F(MyShot2Test, FullPoolDropsTheRequest) {
    for (int k = 0; k < MyShot2::kEntries; ++k) {
        pool->AddShot(0, 2048.0f, 2000.0f, 1.0f, 0, 0.0f, 1.0f, 0);
    }
    EXPECT_EQ(pool->usedCount(), 500);
    const float lastX = pool->e.worldX[499];
    pool->AddShot(4, 100.0f, 100.0f, 1.0f, 0, 0.0f, 1.0f, 0);
    EXPECT_EQ(pool->usedCount(), 500);
    EXPECT_EQ(pool->LiveEntryCount(), 500);
    for (int k = 0; k < MyShot2::kEntries; ++k) {
        ASSERT_EQ(pool->e.shotType[k], 0);
    }
    EXPECT_EQ(pool->e.worldX[499], lastX);
}

// A freed entry taken again keeps the depth and animation frame and tick that the gun shot's
// set-up does not write, while the variant and armed flag are reset.
TEST_F(MyShot2Test, ReusedEntryKeepsWhatTheTypeDoesNotSet) {
    const int32_t a = AddAt(23, 300, 300, 2.0f, 5, 0.0f, 1.0f, 6);
    pool->e.animFrame[a] = 5;
    pool->e.animTick[a] = 3;
    pool->FreeEntry(a);
    EXPECT_EQ(pool->usedCount(), 0);
    const int32_t g = AddAt(0, 400, 400, 2.0f);
    ASSERT_EQ(g, a);
    EXPECT_EQ(pool->e.depth[g], 0.75f); // only the object missile sets it
    EXPECT_EQ(pool->e.animFrame[g], 5);
    EXPECT_EQ(pool->e.animTick[g], 3);
    EXPECT_EQ(pool->e.variant[g], 0); // the common set-up clears it
    EXPECT_EQ(pool->e.armed[g], 1);
}

// Freeing a middle entry leaves the count at 3. Freeing the last one then trims back past the free
// middle entry to 1.
TEST_F(MyShot2Test, FreeingTheLastEntryTrimsPastFreeOnes) {
    AddAt(0, 100, 100);
    const int32_t b = AddAt(0, 110, 100);
    const int32_t c = AddAt(0, 120, 100);
    pool->FreeEntry(b);
    EXPECT_EQ(pool->usedCount(), 3);
    pool->FreeEntry(c);
    EXPECT_EQ(pool->usedCount(), 1);
}

// The first three lasers use the strip at 192. After that, each strip lasts four lasers, cycling
// 224, 128, 160, 192.
TEST_F(MyShot2Test, LaserStripsCycleWithEveryFourthLaser) {
    const float expected[] = {192, 192, 192, 224, 224, 224, 224, 128, 128, 128, 128, 160, 160, 160, 160, 192};
    for (float left : expected) {
        const int32_t i = AddAt(10, 400, 200);
        EXPECT_EQ(pool->e.srcLeft[i], left);
        EXPECT_EQ(pool->e.srcRight[i], left + 32.0f);
        pool->FreeEntry(i);
    }
}

// Stages 4, 8, 11 and 12 give a new gun shot no shadow (-1); every other listed stage gives 1.
TEST_F(MyShot2Test, NoShadowOnStagesWithoutGround) {
    for (int32_t stage : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13}) {
        stageId = stage;
        const int32_t i = AddAt(0, 400, 200);
        const bool none = stage == 4 || stage == 8 || stage == 11 || stage == 12;
        EXPECT_EQ(pool->e.shadowState[i], none ? -1 : 1) << "stage " << stage;
        pool->FreeEntry(i);
    }
}

// Coordinates 4096 away from the camera are wrapped back by 4096, so the shot lands at screen
// (400, 300).
TEST_F(MyShot2Test, AddShotWrapsTheShotNearTheCamera) {
    pool->AddShot(0, WorldX(400.0f) + 4096.0f, WorldY(300.0f) - 4096.0f, 0.0f, 0, 0.0f, 1.0f, 0);
    EXPECT_FLOAT_EQ(pool->e.worldX[0], WorldX(400.0f));
    EXPECT_FLOAT_EQ(pool->e.worldY[0], WorldY(300.0f));
    EXPECT_NEAR(pool->e.screenY[0], 300.0f, 1e-3f);
}

// The draw, through a null device that logs every quad.
class MyShot2DrawTest : public MyShot2Test {
  protected:
    // An opaque white 512 x 512 sheet replaces texture slot 1, and TearDown puts the old texture
    // back.
    void SetUp() override {
        MyShot2Test::SetUp();
        sheet.image.width = sheet.image.height = 512;
        sheet.image.pixels.assign(512 * 512, 0xFFFFFFFFu);
        saved = textureSlots[1];
        textureSlots[1] = &sheet;
        device.SetDrawLogSize(64);
    }
    void TearDown() override {
        textureSlots[1] = saved;
        MyShot2Test::TearDown();
    }
    void DrawPool() {
        // Setting the log size to 0 and then to 64 empties the log, so each draw pass is counted
        // alone.
        device.ResetCounts();
        device.SetDrawLogSize(0);
        device.SetDrawLogSize(64);
        pool->Draw(&sprite);
    }
    const platform::SpriteQuad& Quad(size_t n) const { return device.DrawLog().at(n).firstQuad; }
    // Width is the edge from corner 0 to corner 1, height the edge from corner 0 to corner 3, and
    // the centre is the middle of the 0-2 diagonal, so a turned quad is measured correctly.
    static float Width(const platform::SpriteQuad& q) {
        return std::hypot(q.pos[1].x - q.pos[0].x, q.pos[1].y - q.pos[0].y);
    }
    static float Height(const platform::SpriteQuad& q) {
        return std::hypot(q.pos[3].x - q.pos[0].x, q.pos[3].y - q.pos[0].y);
    }
    static float CentreX(const platform::SpriteQuad& q) { return (q.pos[0].x + q.pos[2].x) / 2.0f; }
    static float CentreY(const platform::SpriteQuad& q) { return (q.pos[0].y + q.pos[2].y) / 2.0f; }

    platform::Texture sheet;
    platform::Texture* saved = nullptr;
    platform::NullGraphics device;
    platform::Sprite sprite{&device};
};

// Flame variant 999 is drawn black at alpha 0x80, while other variants are drawn white. The 64 px
// cell at scale 0.5 is 32 px wide.
TEST_F(MyShot2DrawTest, FlameVariant999IsBlack) {
    AddAt(7, 300, 300, 0.0f, 0, kHalfPi, 0.5f, 999);
    AddAt(7, 500, 300, 0.0f, 0, kHalfPi, 0.5f, 3);
    DrawPool();
    ASSERT_EQ(device.DrawLog().size(), 2u);
    EXPECT_EQ(Quad(0).color, 0x80000000u);
    EXPECT_EQ(Quad(1).color, 0x80FFFFFFu);
    EXPECT_NEAR(Width(Quad(0)), 32.0f, 1e-3f); // 64 px cell at scale 0.5
}

struct LaserScaleCase {
    float speed, scaleX;
};
class LaserScale : public MyShot2DrawTest, public ::testing::WithParamInterface<LaserScaleCase> {};

// The width scale is speed/100 below 50 (30 gives 0.3, 49 gives 0.49) and 0.6 from 50 upward. The
// 256 px strip is drawn 512 px tall.
TEST_P(LaserScale, WidthFollowsItsSpeedAndHeightIsDoubled) {
    // Launched along pi/2, the beam's picture is not turned.
    AddAt(10, 400, 300, GetParam().speed, 0, kHalfPi);
    DrawPool();
    ASSERT_EQ(device.DrawLog().size(), 1u);
    EXPECT_NEAR(Width(Quad(0)), 32.0f * GetParam().scaleX, 1e-3f);
    EXPECT_NEAR(Height(Quad(0)), 512.0f, 1e-2f);
    EXPECT_EQ(Quad(0).color, 0x80FFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(Cases, LaserScale,
                         ::testing::Values(LaserScaleCase{30.0f, 0.3f}, LaserScaleCase{49.0f, 0.49f},
                                           LaserScaleCase{50.0f, 0.6f}, LaserScaleCase{120.0f, 0.6f}));

// At speed 0 the beam has no width and nothing is logged; the loop also checks that any logged
// quad has finite corners.
TEST_F(MyShot2DrawTest, LaserOfNoWidthDrawsNothing) {
    AddAt(10, 400, 300, 0.0f, 0, kHalfPi);
    DrawPool();
    EXPECT_EQ(device.DrawLog().size(), 0u);
    for (const platform::NullGraphics::DrawRecord& r : device.DrawLog()) {
        EXPECT_TRUE(std::isfinite(r.firstQuad.pos[0].x));
    }
}

// The shadow is drawn first, in 0x60000000, offset to the right by 64 px on stage 1, 16 on stage 6
// and 8 on stages 7 and 13. It is 0.4 times the 32 px napalm width.
TEST_F(MyShot2DrawTest, ShadowLiesAlongTheViewAngleByStage) {
    const struct {
        int32_t stage;
        float offset;
    } cases[] = {{1, 64.0f}, {6, 16.0f}, {7, 8.0f}, {13, 8.0f}};
    for (const auto& c : cases) {
        stageId = c.stage;
        const int32_t i = AddAt(6, 400, 300, 0.0f, 0, kHalfPi, 1.0f);
        pool->e.shotState[i] = ShotState::Flying;
        DrawPool();
        ASSERT_EQ(device.DrawLog().size(), 2u) << c.stage;
        const platform::SpriteQuad& shadow = Quad(0);
        EXPECT_EQ(shadow.color, 0x60000000u);
        EXPECT_NEAR(CentreX(shadow) - CentreX(Quad(1)), c.offset, 1e-3f) << c.stage;
        EXPECT_NEAR(CentreY(shadow) - CentreY(Quad(1)), 0.0f, 1e-3f);
        EXPECT_NEAR(Width(shadow), 32.0f * 0.4f, 1e-3f);
        pool->FreeEntry(i);
    }
}

// Before its first update a gun shot also draws a flash 14 px plus the forward speed (here 2)
// below it, at y 316. After one update only the shot is drawn.
TEST_F(MyShot2DrawTest, MuzzleFlashOnlyBeforeTheFirstUpdate) {
    forwardSpeed = 2.0f;
    stageId = 4; // no shadow
    AddAt(0, 400, 300, 0.0f, 0, kHalfPi);
    DrawPool();
    ASSERT_EQ(device.DrawLog().size(), 2u);
    EXPECT_NEAR(CentreX(Quad(0)), 400.0f, 1e-3f);
    EXPECT_NEAR(CentreY(Quad(0)), 316.0f, 1e-3f); // 14 px + the forward speed below the shot
    pool->Update();
    DrawPool();
    EXPECT_EQ(device.DrawLog().size(), 1u);
}

TEST_F(MyShot2DrawTest, HitGunShotShowsOnlyItsFlash) {
    stageId = 4;
    const int32_t i = AddAt(0, 400, 300, 0.0f, 0, kHalfPi);
    pool->e.shotState[i] = ShotState::Hit;
    DrawPool();
    ASSERT_EQ(device.DrawLog().size(), 1u);
    EXPECT_EQ(Quad(0).color, 0xC0FFFFFFu);
    EXPECT_NEAR(CentreX(Quad(0)), 400.0f - 4.0f, 1e-3f); // a 16 px cell centred on (12, 12)
    EXPECT_NEAR(CentreY(Quad(0)), 292.0f - 4.0f, 1e-3f);
}

// At x -40 the tail shot is culled, while at -31 it is still drawn, so the widened left edge lies
// between them.
TEST_F(MyShot2DrawTest, ShotsOffTheWidenedFieldAreNotDrawn) {
    stageId = 4;
    AddAt(4, -40.0f, 300, 0.0f, 0, kHalfPi);
    AddAt(4, -31.0f, 300, 0.0f, 0, kHalfPi);
    DrawPool();
    EXPECT_EQ(device.DrawLog().size(), 1u);
}

} // namespace
} // namespace MyShot2Test_file
} // namespace myshottest

