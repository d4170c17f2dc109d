// The rows of the later stages as the stage start reads them, and the picture drawn under the
// tiles of stages 4 and 6.
#include <cmath>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "core/FadeInOut.h"
#include "stages/CreateStage.h"
#include "stages/StageBase.h"
#include "stages/StageParams.h"
#include "text/TextFixtures.h"

namespace StageRowsTest_file {

namespace {

using stagetest::StageTest;

using StageRows = StageTest;

// For each later stage the parameter row is checked first (texture paths, slots, sizes and
// tracks), then three stages are built, one per difficulty code, to check what the constructor
// takes from that row.
TEST_F(StageRows, StartValuesOfTheLaterStages) {
    const struct {
        int32_t id, col, row;
        float angle, forward;
        int32_t targetsEasy, targetsNormal, shipCode;
        std::vector<std::string> textures; // in load order
        std::vector<int32_t> slots;
        const char* boss;
        const char* stage;
        float motherPriority;
        int32_t brightness;
    } cases[] = {
        {2,
         100,
         150,
         1.34f,
         0.1f,
         7,
         10,
         2,
         {"a-bg2-1", "a-Mboss1", "a-stage2", "a-boss2-3", "a-boss2-1", "a-kumo1-s", "a-boss2-2"},
         {5, 6, 8, 11, 13, 14, 15},
         "DATA/music/boss1-3c.ogg",
         "DATA/music/STAGE2-1.ogg",
         0.5f,
         255},
        {3,
         1,
         90,
         0.0f,
         0.0f,
         7,
         10,
         3,
         {"a-bg3-2", "a-bg3-1", "a-Stage3", "a-boss3", "a-kumo_a", "a-kumo1"},
         {5, 6, 8, 13, 14, 15},
         "DATA/music/boss3.ogg",
         "DATA/music/Stage3-1.ogg",
         0.5f,
         255},
        {4,
         80,
         130,
         0.1f,
         0.1f,
         7,
         10,
         1,
         {"a-bg4-1", "a-Mboss1", "a-Stage4", "a-bg4-2", "a-boss4-1", "a-kumo1-s", "a-boss4-2", "a-boss4-3",
          "a-boss4-4"},
         {5, 6, 8, 11, 13, 14, 15, 16, 22},
         "DATA/music/boss4.ogg",
         "DATA/music/Stage4-1.ogg",
         0.5f,
         255},
        {6,
         133,
         75,
         0.0f,
         0.1f,
         7,
         10,
         1,
         {"a-bg6-1", "a-bg6-1b", "a-stage6", "a-bil4", "a-boss5-1", "a-kumo1-s", "a-bil1", "a-bil3", "a-bil2",
          "a-boss5-2"},
         {5, 6, 8, 11, 13, 14, 15, 16, 22, 24},
         "DATA/music/boss3-1.ogg",
         "DATA/music/STAGE6-1.ogg",
         0.78f,
         255},
        {7,
         5,
         0,
         0.0f,
         0.1f,
         7,
         10,
         1,
         {"a-bg7-1", "a-Mboss1", "a-stage7", "a-bg7a", "a-boss6-1", "a-kumo1-s", "a-bg7b", "a-boss6-2",
          "a-bg7c", "a-boss6-3"},
         {5, 6, 8, 11, 13, 14, 15, 16, 22, 24},
         "DATA/music/boss3-2.ogg",
         "DATA/music/Stage7-1.ogg",
         0.78f,
         255},
        {9,
         0,
         60,
         -0.0f,
         0.0f,
         6,
         9,
         3,
         {"a-bg9-2", "a-bg9-1", "a-Stage9", "a-Stage9_2", "a-boss9-1", "a-kumo_a", "a-enemy99"},
         {5, 6, 8, 11, 13, 14, 15},
         "DATA/music/boss9-1.ogg",
         "DATA/music/Stage9-1.ogg",
         0.5f,
         255},
        {10,
         27,
         85,
         6.1f,
         0.1f,
         7,
         10,
         3,
         {"a-bg10", "a-Mboss1", "a-Stage10", "a-bg10-1", "a-boss7-1", "a-kumo1-s", "a-bg10-2", "a-boss6-2"},
         {5, 6, 8, 11, 13, 14, 15, 16},
         "DATA/music/boss10.ogg",
         "DATA/music/Stage10-3.ogg",
         0.5f,
         255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const StageParams* p = StageParamsFor(c.id);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->textureCount, static_cast<int32_t>(c.textures.size()));
        for (size_t i = 0; i < c.textures.size(); ++i) {
            EXPECT_EQ(std::string(p->textures[i].file), "DATA/GDAT/" + c.textures[i] + ".gdat");
            EXPECT_EQ(p->textures[i].slot, c.slots[i]);
            // Textures in slot 5 are 256 in size, every other slot 512.
            EXPECT_EQ(p->textures[i].size, c.slots[i] == 5 ? 256 : 512);
        }
        EXPECT_EQ(std::string(p->bossTrack), c.boss);
        EXPECT_EQ(std::string(p->stageTrack), c.stage);
        for (const int32_t code : {29, 2, 28}) {
            ShutdownTaskArena();
            InitTaskArena();
            difficulty = code;
            // The goal is set to 3 first so that reading 7 or 10 afterwards shows the constructor
            // wrote it.
            targetsNeeded = 3;
            StageBase* s = CreateStage(c.id, 1);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(stageId, c.id);
            EXPECT_EQ(targetsNeeded, code == 29 ? c.targetsEasy : c.targetsNormal);
            // Start values come from the row's column and row in 32-pixel cells; for example stage
            // 2 at column 100, row 150 puts the camera at (3200, 4800) and the window at row 126,
            // column 76.
            EXPECT_EQ(cameraX, c.col * 32.0f);
            EXPECT_EQ(cameraY, c.row * 32.0f);
            EXPECT_EQ(viewAngle, c.angle);
            EXPECT_EQ(forwardSpeed, c.forward);
            EXPECT_EQ(s->windowRow, c.row - 24);
            EXPECT_EQ(s->windowCol, c.col - 24);
            EXPECT_EQ(s->brightness, c.brightness);
            EXPECT_EQ(p->shipCode, c.shipCode);
            const TaskEx* hull = FindTaskByGroup(TaskGroup::Mother, 0);
            ASSERT_NE(hull, nullptr);
            // The mother ship's priority is 0.78 on stages 6 and 7 and 0.5 on the others; its
            // position is 128 px from the camera along the start angle.
            EXPECT_EQ(hull->priority, c.motherPriority);
            EXPECT_NEAR(hull->worldX, c.col * 32.0 - 128.0 * std::sin(c.angle), 1e-3);
            EXPECT_NEAR(hull->worldY, c.row * 32.0 - 128.0 * std::cos(c.angle), 1e-3);
            EXPECT_EQ(runState, kRunRunning); // every file of the row is in the data
        }
    }
}

// The picture under the tiles: scaled 2.5 about (400, 384) and turned with the view plus the row's
// angle; grey brightness / 4 on stage 4 (tiles / 2), / 8 on stage 6 (tiles whole).
TEST_F(StageRows, PictureUnderTheTiles) {
    const struct {
        int32_t id, pictureSlot;
        float ahead;
        uint32_t pictureGrey, tileGrey;
    } cases[] = {{4, 11, 0.5f, 200 / 4, 200 / 2}, {6, 6, 1.0f, 200 / 8, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ShutdownTaskArena();
        InitTaskArena();
        texttest::DrawProbe probe;
        // The probe gives the atlas and the picture slot sizes, 256 and 512 square, which the
        // draws read.
        probe.GiveSlot(StageBase::kAtlasSlot, 256, 256);
        probe.GiveSlot(c.pictureSlot, 512, 512);
        StageBase* s = CreateStage(c.id, 1);
        // At brightness 200 the picture is drawn at grey 50 on stage 4 and 25 on stage 6, the
        // tiles at 100 and 200.
        s->brightness = 200;
        // Every tile cell is set to 9 so that a tile draw follows the picture; the second logged
        // draw is read as the tiles.
        for (int i = 0; i < 150 * 150; ++i) {
            s->LayerCells(StageBase::kLayerTiles)[i] = 9;
        }
        // Unturned (the view turned back by the row's angle), the picture spans x -840..440 and
        // y -916..364: a quarter of the view, never its centre.
        viewAngle = -c.ahead;
        s->Draw(probe.Sprite());
        // The picture is always the first draw, before any tile.
        const auto& pic = probe.Log().front();
        EXPECT_EQ(pic.texture, textureSlots[c.pictureSlot]);
        EXPECT_NEAR(texttest::DrawProbe::Centre(pic).x, -200.0f, 1e-2f);
        EXPECT_NEAR(texttest::DrawProbe::Centre(pic).y, -276.0f, 1e-2f);
        // A 512 picture scaled by 2.5 covers 1280 on each side.
        EXPECT_NEAR(texttest::DrawProbe::Size(pic).x, 1280.0f, 1e-2f);
        EXPECT_NEAR(texttest::DrawProbe::Size(pic).y, 1280.0f, 1e-2f);
        EXPECT_EQ(pic.firstQuad.color,
                  0xFF000000u | c.pictureGrey << 16 | c.pictureGrey << 8 | c.pictureGrey);
        EXPECT_EQ(probe.Log()[1].firstQuad.color,
                  0xFF000000u | c.tileGrey << 16 | c.tileGrey << 8 | c.tileGrey);
        // At view angle 0.3 the draw point (160, 120) lands where scaling, then the turn by
        // 0.3 + ahead about (400, 384), puts it.
        probe.Clear();
        viewAngle = 0.3f;
        s->Draw(probe.Sprite());
        const double a = static_cast<double>(0.3f + c.ahead);
        // 400 + 2.5 × (160 - 400) = -200 and 384 + 2.5 × (120 - 384) = -276, the unturned centre
        // checked above; these offsets from the pivot are then turned by 0.3 + ahead.
        const double dx = -600.0, dy = -660.0; // (160, 120) scaled 2.5 about (400, 384), less the pivot
        EXPECT_NEAR(texttest::DrawProbe::Centre(probe.Log().front()).x,
                    400.0 + dx * std::cos(a) - dy * std::sin(a), 0.05);
        EXPECT_NEAR(texttest::DrawProbe::Centre(probe.Log().front()).y,
                    384.0 + dx * std::sin(a) + dy * std::cos(a), 0.05);
    }
}

// Holes are skipped: 7 on stage 4, 63 on stage 6.
TEST_F(StageRows, HolesOfStagesFourAndSix) {
    // A tile value of 7 on stage 4, or 63 on stage 6, is a hole: with every cell set to it, the
    // only draw left is the picture.
    for (const auto& c : {std::pair<int32_t, int32_t>{4, 7}, std::pair<int32_t, int32_t>{6, 63}}) {
        ShutdownTaskArena();
        InitTaskArena();
        texttest::DrawProbe probe;
        probe.GiveSlot(StageBase::kAtlasSlot, 256, 256);
        probe.GiveSlot(StageParamsFor(c.first)->pictureSlot, 512, 512);
        StageBase* s = CreateStage(c.first, 1);
        int32_t* cells = s->LayerCells(StageBase::kLayerTiles);
        for (int i = 0; i < 150 * 150; ++i) {
            cells[i] = c.second;
        }
        s->Draw(probe.Sprite());
        EXPECT_EQ(probe.Log().size(), 1u) << c.first; // the picture only
    }
}

} // namespace

} // namespace StageRowsTest_file
