// The boss wreckage pieces: braking, the curving path, fading out in 63 frames, vanishing at the
// ship's touch, the trailing blasts and their draws, the animation cells of the three kinds, the
// projection onto the screen, and the tenth shard cell that lies off its sheet.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bosses/BossLinks.h"
#include "core/Gdat.h"
#include "core/Random.h"
#include "effects/Explosion.h"
#include "harness/DigestCoverage.h"
#include "harness/GameHarness.h"
#include "platform/SoftwareGraphics.h"
#include "player/Item.h"
#include "player/Player.h"
#include "text/TextFixtures.h"

namespace ItemTest_file {

namespace {

constexpr float kHalfPi = 1.5707963f;

class ItemTest : public texttest::ArenaTest {
  protected:
    // Puts the camera at 2000,2000 in a 4096 world with an unturned view, and seeds the generator,
    // so screen positions and draws repeat in every test.
    void SetUp() override {
        texttest::ArenaTest::SetUp();
        cameraX = cameraY = 2000.0f;
        worldWidth = worldHeight = 4096.0f;
        viewAngle = 0.0f;
        GameSrand(7);
    }
    // By default the piece is a shard at the camera point with angle 0.
    static Item* Piece(int32_t kind = Item::kShard, float x = 2000.0f, float y = 2000.0f, float a = 0.0f) {
        return CreateTask<Item>(0.5f, kind, x, y, a);
    }
    // Runs a piece n frames; false once it has gone.
    static bool Run(Item* piece, int n) {
        for (int i = 0; i < n; ++i) {
            piece->Update();
            // Checks the group rather than the piece, so a piece that has deleted itself is not
            // updated again.
            if (CountTasksOfGroup(TaskGroup::Object) == 0) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(ItemTest, APieceStartsAtItsPointInTheDebrisGroup) {
    // A plate starts at speed 10 with counter2 500 and sheet slot 13. Its hit half-width is 16 and
    // its cell is 64 px tall, rows 128 to 192.
    Item* piece = Piece(Item::kPlate, 2100.0f, 2000.0f, 1.0f);
    EXPECT_EQ(piece->groupId, TaskGroup::Object);
    EXPECT_EQ(piece->kind, Item::kPlate);
    EXPECT_FLOAT_EQ(piece->speed, 10.0f);
    EXPECT_EQ(piece->counter2, 500);
    // Both the drawn angle and the heading start a quarter turn below the given angle.
    EXPECT_FLOAT_EQ(piece->angle, 1.0f - kHalfPi);
    EXPECT_FLOAT_EQ(piece->heading, 1.0f - kHalfPi);
    EXPECT_EQ(piece->sheetSlot, 13);
    EXPECT_FLOAT_EQ(piece->hitHalfW, 16.0f);
    EXPECT_FLOAT_EQ(piece->screenX, 500.0f) << "100 px right of the camera";
    EXPECT_FLOAT_EQ(piece->screenY, 512.0f);
    EXPECT_FLOAT_EQ(piece->srcTop, 128.0f);
    EXPECT_FLOAT_EQ(piece->srcBottom, 192.0f);
}

TEST_F(ItemTest, ItBrakesTurnsAndFadesOutWithin63Frames) {
    Item* piece = Piece(Item::kShard, 2000.0f, 2000.0f, 0.5f);
    // The speed after each of the first four frames: the first frame keeps 10, then the braking
    // takes 0.2, then 0.18. Each frame's move equals that frame's speed along the heading.
    const float speeds[] = {10.0f, 9.8f, 9.62f, 9.44f};
    for (float expected : speeds) {
        const float x = piece->posX, y = piece->posY;
        ASSERT_TRUE(Run(piece, 1));
        EXPECT_FLOAT_EQ(piece->speed, expected);
        EXPECT_NEAR(piece->posX - x, expected * std::cos(piece->heading), 1e-4);
        EXPECT_NEAR(piece->posY - y, expected * std::sin(piece->heading), 1e-4);
    }
    ASSERT_TRUE(Run(piece, 58));
    EXPECT_NEAR(piece->heading, 0.5f - kHalfPi + 62 * 0.02f, 1e-4) << "about 1.26 radians over its life";
    EXPECT_NEAR(piece->speed, 3.2f, 0.1f);
    // Alpha loses 4 per frame, so after 62 frames 255 - 248 = 7 remains; the scale loses 0.004 and
    // the spin adds 0.05 per frame.
    EXPECT_EQ(piece->alpha, 255 - 4 * 62);
    EXPECT_NEAR(piece->scale, 1.0f - 62 * 0.004f, 1e-4);
    EXPECT_NEAR(piece->angle, 0.5f - kHalfPi + 62 * 0.05f, 1e-4);
    // The next step would take alpha below zero, and the piece is deleted in that frame.
    EXPECT_FALSE(Run(piece, 1)) << "gone in its 63rd frame";
}

TEST_F(ItemTest, TheShipsTouchMakesItVanishUnlessTheShipIsDestroyed) {
    struct Case {
        float shipX;
        int32_t state;
        bool vanishes;
    } cases[] = {{400.0f, PlayerState::Flying, true},
                 {423.0f, PlayerState::Flying, true},
                 {424.0f, PlayerState::Flying, false}, // edges touching only: no overlap
                 {400.0f, PlayerState::Destroyed, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shipX);
        // Each case makes its own ship; KillOtherTasks at the end clears both the ship and the
        // piece.
        Player* ship = CreateTask<Player>(0.5f, 2, nullptr);
        ship->screenX = c.shipX;
        ship->screenY = 512.0f;
        ship->hitHalfW = ship->hitHalfH = 8.0f;
        ship->state = c.state;
        Item* piece = Piece();
        EXPECT_EQ(piece->CheckContact(), c.vanishes);
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::Object), c.vanishes ? 0 : 1);
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
    }
}

TEST_F(ItemTest, ATrailingBlastDrawsItsDriftLastArgumentFirst) {
    // Find seeds whose first draw does and does not make a blast.
    uint32_t blastSeed = 0, quietSeed = 0;
    // Scans the seeds from 1 until one has a first draw that is 1 modulo 8, which makes a blast,
    // and another has a first draw that does not.
    for (uint32_t seed = 1; blastSeed == 0 || quietSeed == 0; ++seed) {
        GameSrand(seed);
        const int32_t r = GameRand();
        (r % 8 == 1 ? blastSeed : quietSeed) = seed;
    }
    // Records the blast seed's first four draws to predict the blast's fields.
    GameSrand(blastSeed);
    std::vector<int32_t> draws;
    for (int i = 0; i < 4; ++i) {
        draws.push_back(GameRand());
    }
    Item* piece = Piece();
    // Reseeds so the piece's Update takes those same draws.
    GameSrand(blastSeed);
    piece->Update();
    ASSERT_EQ(CountTasksOfGroup(TaskGroup::Explosion), 1);
    const auto* blast = static_cast<const Explosion*>(FindTaskByGroup(TaskGroup::Explosion, 0));
    EXPECT_EQ(blast->kind, 2);
    EXPECT_FLOAT_EQ(blast->priority, 0.501f);
    // The y drift takes draw 1 and the x drift draw 2; each is (draw % 80) / 10 - 2, a range of
    // -2.0 to 5.9.
    EXPECT_FLOAT_EQ(blast->velocityY, static_cast<float>(draws[1] % 80) / 10.0f - 2.0f) << "drawn first";
    EXPECT_FLOAT_EQ(blast->velocityX, static_cast<float>(draws[2] % 80) / 10.0f - 2.0f);
    EXPECT_FLOAT_EQ(blast->scaleX, piece->scale);
    EXPECT_FLOAT_EQ(blast->worldX, piece->posX);

    GameSrand(quietSeed);
    // Without a blast only the first draw is taken, so the next GameRand after the Update must
    // return the second.
    const int32_t first = GameRand(), second = GameRand();
    (void)first;
    GameSrand(quietSeed);
    piece->Update();
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Explosion), 1) << "no new blast";
    EXPECT_EQ(GameRand(), second) << "one draw a frame without a blast";
}

TEST_F(ItemTest, EachKindLoopsThroughItsCellsAStepEveryFiveFrames) {
    struct Cell {
        float left, top;
    };
    struct Case {
        int32_t kind;
        // The plate loops 4 cells down column 256, the shard 10 cells along row 160, and the
        // splinter 3 cells in a 2x2 block that it enters at 288,384.
        std::vector<Cell> steps; // the cells after steps 1, 2, ... (12 steps in a life)
    } cases[] = {
        {Item::kPlate,
         {{256, 192},
          {256, 256},
          {256, 320},
          {256, 384},
          {256, 192},
          {256, 256},
          {256, 320},
          {256, 384},
          {256, 192},
          {256, 256},
          {256, 320},
          {256, 384}}},
        {Item::kShard,
         {{224, 160},
          {256, 160},
          {288, 160},
          {320, 160},
          {352, 160},
          {384, 160},
          {416, 160},
          {448, 160},
          {480, 160},
          {512, 160},
          {224, 160},
          {256, 160}}},
        {Item::kSplinter,
         {{288, 384},
          {256, 416},
          {288, 416},
          {288, 384},
          {256, 416},
          {288, 416},
          {288, 384},
          {256, 416},
          {288, 416},
          {288, 384},
          {256, 416},
          {288, 416}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Item* piece = Piece(c.kind);
        // Plate cells are 64 px square and the other kinds 32.
        const float size = c.kind == Item::kPlate ? 64.0f : 32.0f;
        for (const Cell& cell : c.steps) {
            // After 4 frames the cell has not changed yet; the 5th frame steps it.
            ASSERT_TRUE(Run(piece, 4));
            EXPECT_NE(piece->srcLeft == cell.left && piece->srcTop == cell.top, true) << "not yet";
            ASSERT_TRUE(Run(piece, 1));
            EXPECT_FLOAT_EQ(piece->srcLeft, cell.left);
            EXPECT_FLOAT_EQ(piece->srcTop, cell.top);
            EXPECT_FLOAT_EQ(piece->srcRight - piece->srcLeft, size);
            EXPECT_FLOAT_EQ(piece->srcBottom - piece->srcTop, size);
        }
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
    }
}

TEST_F(ItemTest, ThePositionWrapsAroundTheCameraAndTurnsWithTheView) {
    // A 1000 px world makes the seam easy to cross: the camera at x 50 sees x 950 as 100 px to its
    // left.
    worldWidth = worldHeight = 1000.0f;
    cameraX = 50.0f;
    cameraY = 500.0f;
    viewAngle = kHalfPi;
    Item* piece = Piece(Item::kShard, 950.0f, 500.0f, 0.0f); // 100 px left of the camera, across the seam
    // The stored position is the copy nearest the camera, so 950 becomes -50.
    EXPECT_FLOAT_EQ(piece->posX, -50.0f);
    EXPECT_NEAR(piece->screenX, 400.0f, 1e-3);
    EXPECT_NEAR(piece->screenY, 412.0f, 1e-3) << "left of the camera is up on a view turned a quarter";
}

// The shard's tenth cell lies off the 512-pixel sheet: it draws nothing, the ninth draws.
TEST_F(ItemTest, TheOffSheetCellDrawsNothing) {
    // Draws with the software renderer onto a sheet filled solid red, swapped into slot 13, then
    // restores the slot.
    platform::SoftwareGraphics gfx;
    platform::Sprite sprite(&gfx);
    platform::Image sheet;
    sheet.width = sheet.height = 512;
    sheet.pixels.assign(512u * 512u, 0xFFFF0000u);
    platform::Texture* texture = gfx.CreateTexture(sheet);
    platform::Texture* saved = textureSlots[13];
    textureSlots[13] = texture;
    Item* piece = Piece();
    piece->angle = 0.0f;
    // Counts the red pixels in a 64 px square around the piece's screen point 400,512.
    const auto redPixels = [&] {
        int n = 0;
        for (int y = 480; y < 544; ++y) {
            for (int x = 368; x < 432; ++x) {
                n += (gfx.Pixel(x, y) & 0xFFFFFFu) == 0xFF0000u ? 1 : 0;
            }
        }
        return n;
    };
    for (int32_t step : {9, 10}) {
        gfx.Clear(0xFF000000u);
        // Step 9 reads columns 480..512, inside the sheet; step 10 reads 512..544, past its right
        // edge.
        piece->srcLeft = 192.0f + 32.0f * static_cast<float>(step);
        piece->srcRight = piece->srcLeft + 32.0f;
        sprite.Begin();
        piece->Draw(&sprite);
        sprite.End();
        EXPECT_EQ(redPixels(), step == 9 ? 32 * 32 : 0) << step;
    }
    textureSlots[13] = saved;
    gfx.ReleaseTexture(texture);
}

TEST_F(ItemTest, TheFirstBossesPartsDropAPieceThroughTheBossLinks) {
    // The link spawns the piece at the given priority and point; the heading again starts a
    // quarter turn below the given angle.
    BossLinks::DropWreckItem(0.701f, Item::kShard, 2010.0f, 1990.0f, 0.25f);
    ASSERT_EQ(CountTasksOfGroup(TaskGroup::Object), 1);
    const auto* piece = static_cast<const Item*>(FindTaskByGroup(TaskGroup::Object, 0));
    EXPECT_FLOAT_EQ(piece->priority, 0.701f);
    EXPECT_EQ(piece->kind, Item::kShard);
    EXPECT_FLOAT_EQ(piece->posX, 2010.0f);
    EXPECT_FLOAT_EQ(piece->heading, 0.25f - kHalfPi);
}

// The stand-in boss sheets carry a picture in every cell the pieces draw.
TEST(ItemSheets, EveryCellThePiecesDrawHoldsAPicture) {
    // A harness with the null backend is enough to load the sheets into texture slots.
    GameHarness h{HarnessBackend::Null, true};
    ASSERT_TRUE(h.Start());
    struct Cell {
        const char* sheet;
        int left, top, size;
    };
    std::vector<Cell> cells;
    // Ten shard cells along row 160 of the first sheet, five 64 px plate cells down column 256,
    // and four splinter cells in a 2x2 block of the second sheet.
    for (int f = 0; f < 10; ++f) {
        cells.push_back({"DATA/GDAT/a-boss0.gdat", 192 + 32 * f, 160, 32});
    }
    for (int f = 0; f < 5; ++f) {
        cells.push_back({"DATA/GDAT/a-boss1.gdat", 256, 128 + 64 * f, 64});
    }
    for (int f = 0; f < 4; ++f) {
        cells.push_back({"DATA/GDAT/a-boss1.gdat", 256 + 32 * (f % 2), 384 + 32 * (f / 2), 32});
    }
    for (const Cell& c : cells) {
        LoadGdat(c.sheet, 512, 512, Item::kSheetSlot);
        ASSERT_NE(textureSlots[Item::kSheetSlot], nullptr);
        const platform::Image& image = textureSlots[Item::kSheetSlot]->image;
        int opaque = 0, clear = 0;
        for (int y = c.top; y < c.top + c.size; ++y) {
            for (int x = c.left; x < c.left + c.size; ++x) {
                const uint32_t a = image.At(x, y) >> 24;
                opaque += a > 200 ? 1 : 0;
                clear += a == 0 ? 1 : 0;
            }
        }
        // More than 5% of the cell must be opaque and more than 25% fully clear; for a 32 px cell
        // that means above 51 and above 256 pixels.
        EXPECT_GT(opaque, c.size * c.size / 20) << c.sheet << " " << c.left << "," << c.top;
        EXPECT_GT(clear, c.size * c.size / 4) << "a piece, not a filled square";
    }
}

TEST_F(ItemTest, DigestCoversEveryField) {
    ExpectDigestCoversFields(*Piece());
}

} // namespace

} // namespace ItemTest_file
