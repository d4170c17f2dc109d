/*
 * Paints the terrain atlases of stages 0 and 1 and the ground-unit sheets of those stages, chosen
 * by sheet stem in PaintStageSheet. An atlas is 64 tiles of 32 px, painted by PaintTile from one
 * Palette per stage, with tile values taken from the stage_tiles constants. Random-looking detail
 * comes from FixedRandom seeded from the tile value, so every run paints the same pixels. Once its
 * own painting is done, PaintStageSheet passes each stem on to PaintGroundForceStageCells, so
 * those cells are drawn over whatever this file painted.
 */
#include "StageSheets.h"

#include <cmath>

#include "FixedRandom.h"
#include "GroundForceSheets.h"

namespace {

using namespace stage_tiles;

// Ten colours per stage; the tiles of both atlases are drawn by the same code, and only these
// colours differ between them.
struct Palette {
    uint32_t deep, sea, shallow, sand, grass, grassDark, forest, field, rock, water;
};

// Stage 0: green islands in a blue sea. Stage 1: dry land with blue-green rivers.
constexpr Palette kIslands = {0xFF0C2A5Au, 0xFF1A4C8Cu, 0xFF3C7CB4u, 0xFFD8C88Cu, 0xFF4E9A3Cu,
                              0xFF3A7A30u, 0xFF23552Au, 0xFF8A7A44u, 0xFF7C7468u, 0xFF2A6A9Au};
constexpr Palette kRivers = {0xFF102E48u, 0xFF1E5078u, 0xFF3A7898u, 0xFFC8B078u, 0xFF7A9A40u,
                             0xFF5E7E34u, 0xFF3A5A2Au, 0xFF9A8450u, 0xFF8A7C6Au, 0xFF2A7A8Au};

// Scatters `count` 2x2 dots over a 32-px cell at offsets drawn from a generator seeded with
// `seed`, so a given seed always yields the same pattern.
void Speckle(Canvas& c, int x, int y, uint32_t colour, int count, uint32_t seed) {
    FixedRandom rng(seed);
    for (int i = 0; i < count; ++i) {
        const int px = x + rng.Below(32), py = y + rng.Below(32);
        c.Fill(px, py, px + 2, py + 2, colour);
    }
}

// Draws a one-pixel wave on rows 4, 13, 22 and 31 of the cell, moved up or down by a rounded
// 2*sin, so each pixel's offset is between -2 and 2. The wave repeats about every 16 px, and each
// phase step moves it 8 px: phase 1 at column 0 draws what phase 0 draws at column 8.
void WaveLines(Canvas& c, int x, int y, uint32_t colour, int phase) {
    for (int row = 4; row < 32; row += 9) {
        for (int i = 0; i < 32; ++i) {
            const int dy = static_cast<int>(std::lround(2.0 * std::sin((i + phase * 8) * 0.39)));
            c.Fill(x + i, y + row + dy, x + i + 1, y + row + dy + 1, colour);
        }
    }
}

// A transparent water surface with its bank on the given sides (n, s, w, e), so the underlay
// shows through the water part.
void WaterSurface(Canvas& c, int x, int y, const Palette& p, bool n, bool s, bool w, bool e, int ripple) {
    // Alpha 110 of 255 leaves the water part of the tile see-through, while the 7-px banks drawn
    // after it are opaque.
    c.Fill(x, y, x + 32, y + 32, WithAlpha(p.water, 110));
    const uint32_t bank = p.sand;
    if (n)
        c.Fill(x, y, x + 32, y + 7, bank);
    if (s)
        c.Fill(x, y + 25, x + 32, y + 32, bank);
    if (w)
        c.Fill(x, y, x + 7, y + 32, bank);
    if (e)
        c.Fill(x + 25, y, x + 32, y + 32, bank);
    // Ripple dashes start every 6 px from x+8 and alternate between y+12 and y+18; a ripple of 3
    // puts them at x+8, x+14 and x+20.
    for (int i = 0; i < ripple; ++i) {
        c.Fill(x + 8 + i * 6, y + 12 + (i % 2) * 6, x + 12 + i * 6, y + 13 + (i % 2) * 6, 0xA0E0F0FFu);
    }
}

// The ground fills the whole cell and the tar band sits over it: a 14-px band through the middle
// (rows or columns 9 to 22) with 5-px centre dashes at 2, 12 and 22. A crossing draws both bands.
void Road(Canvas& c, int x, int y, bool across, bool down, uint32_t ground) {
    c.Fill(x, y, x + 32, y + 32, ground);
    const uint32_t tar = 0xFF4A4A4Eu, line = 0xFFE8E0A0u;
    if (across) {
        c.Fill(x, y + 9, x + 32, y + 23, tar);
        for (int i = 2; i < 32; i += 10)
            c.Fill(x + i, y + 15, x + i + 5, y + 17, line);
    }
    if (down) {
        c.Fill(x + 9, y, x + 23, y + 32, tar);
        for (int i = 2; i < 32; i += 10)
            c.Fill(x + 15, y + i, x + 17, y + i + 5, line);
    }
}

// Side 0 puts 12 px of shallow water on the north edge, 1 on the south and 2 on the west. Any
// other value takes the east edge. Each side gets a 2-px line of foam where the water meets the
// sand.
void Coast(Canvas& c, int x, int y, const Palette& p, int side) {
    c.Fill(x, y, x + 32, y + 32, p.sand);
    const uint32_t foam = 0xFFF0F4F8u;
    switch (side) {
    case 0:
        c.Fill(x, y, x + 32, y + 12, p.shallow);
        c.Fill(x, y + 12, x + 32, y + 14, foam);
        break;
    case 1:
        c.Fill(x, y + 20, x + 32, y + 32, p.shallow);
        c.Fill(x, y + 18, x + 32, y + 20, foam);
        break;
    case 2:
        c.Fill(x, y, x + 12, y + 32, p.shallow);
        c.Fill(x + 12, y, x + 14, y + 32, foam);
        break;
    default:
        c.Fill(x + 20, y, x + 32, y + 32, p.shallow);
        c.Fill(x + 18, y, x + 20, y + 32, foam);
        break;
    }
}

// Tile t sits at column t % 8 and row t / 8, so tile 13 is painted at (160, 32). The seed gives
// each tile its own speckle pattern, e.g. tile 5 gets 5 * 7919 + 11 = 39606. The literal cases 3,
// 4, 11 and 12 share the switch with the named constants, and a repeated case value would stop the
// file from compiling.
void PaintTile(Canvas& c, int t, const Palette& p) {
    const int x = (t % 8) * 32, y = (t / 8) * 32;
    const uint32_t seed = static_cast<uint32_t>(t) * 7919u + 11u;
    switch (t) {
    case kDeepSea:
        c.Fill(x, y, x + 32, y + 32, p.deep);
        WaveLines(c, x, y, Mix(p.deep, 0xFFFFFFFFu, 0.15f), 0);
        break;
    case kSea:
        c.Fill(x, y, x + 32, y + 32, p.sea);
        WaveLines(c, x, y, Mix(p.sea, 0xFFFFFFFFu, 0.2f), 1);
        break;
    case kShallow:
        c.Fill(x, y, x + 32, y + 32, p.shallow);
        Speckle(c, x, y, Mix(p.shallow, p.sand, 0.4f), 10, seed);
        break;
    case 3:
    case 4:
    case 11:
    case 12: {
        // The underlay frames: one wave pattern, four phases.
        const int phase = t == 3 ? 0 : t == 4 ? 1 : t == 11 ? 2 : 3;
        c.Fill(x, y, x + 32, y + 32, p.sea);
        WaveLines(c, x, y, 0xFFD0ECFFu, phase);
        break;
    }
    case kSand:
        c.Fill(x, y, x + 32, y + 32, p.sand);
        Speckle(c, x, y, Mix(p.sand, 0xFF000000u, 0.15f), 14, seed);
        break;
    case kGrass:
        c.Fill(x, y, x + 32, y + 32, p.grass);
        Speckle(c, x, y, Mix(p.grass, 0xFFFFFF80u, 0.25f), 16, seed);
        break;
    case kGrassDark:
        c.Fill(x, y, x + 32, y + 32, p.grassDark);
        Speckle(c, x, y, Mix(p.grassDark, 0xFF000000u, 0.3f), 16, seed);
        break;
    case kForest:
        c.Fill(x, y, x + 32, y + 32, p.grassDark);
        for (int i = 0; i < 5; ++i) {
            // Each of the five blobs reseeds its own generator with seed + i and takes two draws
            // from it, one for the centre's x and one for its y, each between 5 and 26 px into the
            // cell.
            FixedRandom rng(seed + i);
            c.Disc(static_cast<float>(x + 5 + rng.Below(22)), static_cast<float>(y + 5 + rng.Below(22)), 6.0f,
                   Mix(p.forest, 0xFFFFFFFFu, 0.15f), p.forest);
        }
        break;
    case kField:
        c.Fill(x, y, x + 32, y + 32, p.field);
        for (int i = 2; i < 32; i += 6)
            c.Fill(x, y + i, x + 32, y + i + 2, Mix(p.field, 0xFF000000u, 0.2f));
        break;
    case kRock:
        c.Fill(x, y, x + 32, y + 32, p.rock);
        Speckle(c, x, y, Mix(p.rock, 0xFF000000u, 0.35f), 20, seed);
        break;
    case kCrops:
        c.Fill(x, y, x + 32, y + 32, Mix(p.grass, 0xFFE0D040u, 0.5f));
        for (int i = 2; i < 32; i += 6)
            c.Fill(x + i, y, x + i + 2, y + 32, Mix(p.grass, 0xFF000000u, 0.2f));
        break;
    case kHill:
        c.Fill(x, y, x + 32, y + 32, p.grass);
        c.Disc(x + 16.0f, y + 16.0f, 14.0f, Mix(p.rock, 0xFFFFFFFFu, 0.2f), p.grassDark);
        break;
    case kPeak:
        c.Fill(x, y, x + 32, y + 32, p.rock);
        c.Polygon({{x + 16.0f, y + 3.0f}, {x + 29.0f, y + 28.0f}, {x + 3.0f, y + 28.0f}}, 0xFFF0F0F0u);
        break;
    case kRoadEW:
        Road(c, x, y, true, false, p.grass);
        break;
    case kRoadNS:
        Road(c, x, y, false, true, p.grass);
        break;
    case kCrossing:
        Road(c, x, y, true, true, p.grass);
        break;
    case kBridge:
        c.Fill(x, y, x + 32, y + 32, p.sea);
        c.Fill(x + 6, y, x + 26, y + 32, 0xFF8A6A44u);
        for (int i = 0; i < 32; i += 4)
            c.Fill(x + 6, y + i, x + 26, y + i + 1, 0xFF5A4028u);
        break;
    case kLake:
        WaterSurface(c, x, y, p, false, false, false, false, 0);
        break;
    case kLakeRipple:
        WaterSurface(c, x, y, p, false, false, false, false, 3);
        break;
    case kRiverEW:
        WaterSurface(c, x, y, p, true, true, false, false, 2);
        break;
    case kRiverNS:
        WaterSurface(c, x, y, p, false, false, true, true, 2);
        break;
    case kBankN:
        WaterSurface(c, x, y, p, true, false, false, false, 1);
        break;
    case kBankS:
        WaterSurface(c, x, y, p, false, true, false, false, 1);
        break;
    case kBankW:
        WaterSurface(c, x, y, p, false, false, true, false, 1);
        break;
    case kBankE:
        WaterSurface(c, x, y, p, false, false, false, true, 1);
        break;
    case kBankNW:
        WaterSurface(c, x, y, p, true, false, true, false, 0);
        break;
    case kBankNE:
        WaterSurface(c, x, y, p, true, false, false, true, 0);
        break;
    case kBankSW:
        WaterSurface(c, x, y, p, false, true, true, false, 0);
        break;
    case kBankSE:
        WaterSurface(c, x, y, p, false, true, false, true, 0);
        break;
    case kConcrete:
        c.Fill(x, y, x + 32, y + 32, 0xFF9A9A98u);
        c.Outline(x, y, x + 32, y + 32, 0xFF82827Eu);
        break;
    case kPad:
        c.Fill(x, y, x + 32, y + 32, 0xFF8E8E8Cu);
        c.Ring(x + 16.0f, y + 16.0f, 12.0f, 2.0f, 0xFFF0D040u);
        c.Fill(x + 10, y + 8, x + 13, y + 24, 0xFFF0F0F0u);
        c.Fill(x + 19, y + 8, x + 22, y + 24, 0xFFF0F0F0u);
        c.Fill(x + 10, y + 15, x + 22, y + 18, 0xFFF0F0F0u);
        break;
    case kHangar:
        c.Fill(x, y, x + 32, y + 32, 0xFF9A9A98u);
        c.Fill(x + 2, y + 4, x + 30, y + 28, 0xFF5C6E7Au);
        for (int i = 6; i < 28; i += 4)
            c.Fill(x + 2, y + i, x + 30, y + i + 1, 0xFF44525Cu);
        break;
    case kRunway:
        c.Fill(x, y, x + 32, y + 32, 0xFF505054u);
        c.Fill(x + 14, y + 2, x + 18, y + 14, 0xFFF0F0F0u);
        c.Fill(x + 14, y + 18, x + 18, y + 30, 0xFFF0F0F0u);
        break;
    case kRunwayEdge:
        c.Fill(x, y, x + 32, y + 32, 0xFF505054u);
        c.Fill(x + 2, y, x + 5, y + 32, 0xFFF0F0F0u);
        break;
    case kTanks:
        c.Fill(x, y, x + 32, y + 32, 0xFF9A9A98u);
        c.Disc(x + 10.0f, y + 10.0f, 7.0f, 0xFFE0E0E0u, 0xFFA0A0A8u);
        c.Disc(x + 22.0f, y + 22.0f, 7.0f, 0xFFE0E0E0u, 0xFFA0A0A8u);
        break;
    case kBunker:
        c.Fill(x, y, x + 32, y + 32, p.grassDark);
        c.Disc(x + 16.0f, y + 16.0f, 12.0f, 0xFF8A8A80u, 0xFF5A5A52u);
        c.Fill(x + 12, y + 14, x + 20, y + 17, 0xFF202020u);
        break;
    case kRadar:
        c.Fill(x, y, x + 32, y + 32, 0xFF9A9A98u);
        c.Ring(x + 16.0f, y + 16.0f, 10.0f, 3.0f, 0xFFE8E8F0u);
        c.Line(x + 16.0f, y + 16.0f, x + 26.0f, y + 6.0f, 0xFFE04040u);
        break;
    case kCoastN:
        Coast(c, x, y, p, 0);
        break;
    case kCoastS:
        Coast(c, x, y, p, 1);
        break;
    case kCoastW:
        Coast(c, x, y, p, 2);
        break;
    case kCoastE:
        Coast(c, x, y, p, 3);
        break;
    case kRubble:
        c.Fill(x, y, x + 32, y + 32, p.field);
        Speckle(c, x, y, 0xFF605850u, 30, seed);
        break;
    case kCrater:
        c.Fill(x, y, x + 32, y + 32, p.grass);
        c.Disc(x + 16.0f, y + 16.0f, 11.0f, 0xFF2A2418u, 0xFF6A5A40u);
        break;
    case kRail:
        c.Fill(x, y, x + 32, y + 32, p.field);
        c.Fill(x + 10, y, x + 12, y + 32, 0xFF707070u);
        c.Fill(x + 20, y, x + 22, y + 32, 0xFF707070u);
        for (int i = 1; i < 32; i += 5)
            c.Fill(x + 7, y + i, x + 25, y + i + 2, 0xFF6A4A30u);
        break;
    case kFence:
        c.Fill(x, y, x + 32, y + 32, p.grass);
        c.Outline(x + 2, y + 2, x + 30, y + 30, 0xFFC0C0C0u);
        break;
    default:
        // Even values get one full roof with a lit top strip; odd values get two roof halves of
        // slightly different shade. TintColour(t * 3) sets the roof colour.
        if (t >= kBuildingFirst && t < kBuildingFirst + 8) {
            // Town blocks: roofs of four colours, two layouts.
            const uint32_t roof = TintColour(t * 3);
            c.Fill(x, y, x + 32, y + 32, 0xFF8A8A86u);
            if (t % 2 == 0) {
                c.Fill(x + 3, y + 3, x + 29, y + 29, Mix(roof, 0xFF404040u, 0.3f));
                c.Fill(x + 3, y + 3, x + 29, y + 8, Mix(roof, 0xFFFFFFFFu, 0.3f));
            } else {
                c.Fill(x + 3, y + 3, x + 14, y + 29, Mix(roof, 0xFF404040u, 0.3f));
                c.Fill(x + 18, y + 3, x + 29, y + 29, Mix(roof, 0xFF404040u, 0.2f));
            }
        } else {
            // Values no map uses: a neutral ground with a hatch, so a stray value still shows.
            c.Fill(x, y, x + 32, y + 32, Mix(p.field, 0xFF808080u, 0.5f));
            for (int i = 0; i < 32; i += 8)
                c.Line(x + i + 0.0f, y + 0.0f, x + 0.0f, y + i + 0.0f, 0xFF606060u);
        }
        break;
    }
    // The value, small, in the corner: a wrong cell is easy to name on a screenshot.
    c.Text(x + 1, y + 1, std::to_string(t), 0x90FFFFFFu);
}

// Clearing the whole canvas first leaves any part outside the 256x256 block of 64 tiles empty.
void PaintAtlas(Canvas& c, const Palette& p) {
    c.Clear(0, 0, c.Width(), c.Height());
    for (int t = 0; t < 64; ++t) {
        PaintTile(c, t, p);
    }
}

// The stage sheet: ground units and structures in 32-px cells (row 0 tanks and guns, row 1
// buildings and targets), 64-px cells below for the larger pieces, each labelled.
void PaintStageUnits(Canvas& c, uint32_t accent, const std::string& label) {
    // Row 0 (y 0-31) gets 16 32-px cells, each a square with a turret disc and a barrel running up
    // from its centre. Row 1 (centre y 48) gets a diamond with a red ring. After these, eight
    // 64-px cells fill y 64-127. The label goes at y 500 at twice the normal text size.
    for (int i = 0; i < 16; ++i) {
        const float cx = i * 32 + 16.0f, cy = 16.0f;
        c.Fill(i * 32 + 6, 6, i * 32 + 26, 26, Mix(accent, 0xFF303030u, 0.4f));
        c.Disc(cx, cy, 6.0f, Mix(accent, 0xFFFFFFFFu, 0.3f), accent);
        c.Fill(i * 32 + 15, 1, i * 32 + 17, 14, 0xFF202020u);
        const float bx = i * 32 + 16.0f, by = 48.0f;
        c.Polygon({{bx, by - 12}, {bx + 12, by}, {bx, by + 12}, {bx - 12, by}},
                  Mix(accent, 0xFFE0E0E0u, 0.5f));
        c.Ring(bx, by, 5.0f, 2.0f, 0xFFE04040u);
    }
    for (int i = 0; i < 8; ++i) {
        const int x = i * 64, y = 64;
        c.Fill(x + 4, y + 4, x + 60, y + 60, Mix(accent, 0xFF505050u, 0.5f));
        c.Outline(x + 4, y + 4, x + 60, y + 60, Mix(accent, 0xFFFFFFFFu, 0.5f), 2);
        c.Disc(x + 32.0f, y + 32.0f, 14.0f, 0xFFE8E8E8u, accent);
    }
    c.Text(4, 500, label, 0xFFFFFFFFu, 2, 2);
}

// Stage 0's row of scenery laid out above and below the start, (32, 384)-(352, 448): a quay of
// grey concrete with a row of hangar roofs, a lit edge and the harbour's tie-up posts.
void PaintQuayRow(Canvas& c) {
    // The region is cleared before drawing, so it replaces anything already painted there; in
    // PaintStageSheet it runs after PaintStageUnits. Five hangar roofs start 64 px apart at x 40,
    // 104, 168, 232 and 296, each with a post below its right corner. A yellow light sits every 16
    // px along the lower edge, starting at x 36.
    const int x0 = 32, y0 = 384, x1 = 352, y1 = 448;
    c.Clear(x0, y0, x1, y1);
    c.Fill(x0, y0 + 4, x1, y1 - 4, 0xFF707470u);
    c.Fill(x0, y0 + 4, x1, y0 + 8, 0xFF9A9E98u);
    c.Fill(x0, y1 - 8, x1, y1 - 4, 0xFF4A4E4Au);
    for (int k = 0; k < 5; ++k) {
        const int hx = x0 + 8 + 64 * k;
        c.Fill(hx, y0 + 12, hx + 48, y0 + 40, 0xFF5A6A7Au);
        for (int r = 0; r < 4; ++r) {
            c.Fill(hx + 2, y0 + 14 + 7 * r, hx + 46, y0 + 16 + 7 * r, 0xFF7A8A9Au);
        }
        c.Outline(hx, y0 + 12, hx + 48, y0 + 40, 0xFF303840u, 1);
        c.Fill(hx + 52, y0 + 44, hx + 58, y0 + 50, 0xFF303030u);
    }
    for (int x = x0 + 4; x < x1; x += 16) {
        c.Fill(x, y1 - 12, x + 6, y1 - 10, 0xFFFFD040u);
    }
}

} // namespace

// A stem that names none of the four sheets paints nothing here, and the call below is still made.
// For "a-stage0" the quay row must come after the unit sheet, because it clears and repaints part
// of it.
void PaintStageSheet(Canvas& canvas, const std::string& stem) {
    if (stem == "a-bg0-1") {
        PaintAtlas(canvas, kIslands);
    } else if (stem == "a-bg1-1") {
        PaintAtlas(canvas, kRivers);
    } else if (stem == "a-stage0") {
        PaintStageUnits(canvas, 0xFF6A8A3Au, "STAGE 0");
        PaintQuayRow(canvas);
    } else if (stem == "a-stage1") {
        PaintStageUnits(canvas, 0xFF8A6A3Au, "STAGE 1");
    }
    PaintGroundForceStageCells(canvas, stem);
}
