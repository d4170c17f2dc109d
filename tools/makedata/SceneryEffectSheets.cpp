#include "SceneryEffectSheets.h"

#include <algorithm>
#include <cmath>

#include "Canvas.h"
#include <string>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// A soft cloud filling the cell: a handful of overlapping white puffs, densest in the middle.
void Cloud(Canvas& c, int x0, int y0, int x1, int y1, int seed) {
    c.Clear(x0, y0, x1, y1);
    const float w = static_cast<float>(x1 - x0);
    const float h = static_cast<float>(y1 - y0);
    const float r = std::min(w, h) * 0.32f;
    const int puffs = 7;
    for (int k = 0; k < puffs; ++k) {
        const float t = (static_cast<float>(k) + 0.5f) / puffs;
        const float wobble = std::sin(static_cast<float>(seed * 7 + k * 3)) * 0.12f;
        const float cx = x0 + w * (0.15f + 0.7f * t);
        const float cy = y0 + h * (0.5f + wobble);
        const float rr = r * (0.7f + 0.3f * std::sin(3.14159f * t));
        c.Disc(cx, cy, rr, WithAlpha(kWhite, 190), WithAlpha(kWhite, 0));
    }
}

// The final stage's land mass and cloud family on "a-bg13c": the land (0, 0)-(192, 192) seen from
// high above, a green and brown island ringed by its shore; the clouds below row 384 in the cells
// they are drawn from: two four-frame strips of 64 x 64 banks and 64 x 32 clouds, single clouds at
// x 256, and the wide cloud (256, 480)-(384, 512), whose left half also reads as a cloud.
void FinalStageSky(Canvas& c) {
    c.Clear(0, 0, 192, 192);
    const float lobes[6][3] = {{96, 96, 70},  {60, 70, 40},   {130, 62, 42},
                               {70, 130, 44}, {128, 128, 46}, {96, 40, 30}};
    for (const auto& l : lobes) {
        c.Disc(l[0], l[1], l[2] + 6.0f, 0xFFD8C890u, 0xFFC8B880u); // the shore
    }
    for (const auto& l : lobes) {
        c.Disc(l[0], l[1], l[2], 0xFF5A9442u, 0xFF5A9442u);
    }
    for (const auto& l : lobes) {
        c.Disc(l[0] + 6.0f, l[1] - 4.0f, l[2] * 0.3f, 0xFF3A6A2Eu, 0x003A6A2Eu); // woods
    }
    c.Disc(96.0f, 96.0f, 26.0f, 0xFF8A7A58u, 0x005A9442u); // high ground
    c.Line(40.0f, 120.0f, 150.0f, 80.0f, 0xFF3A70A0u);     // a river
    for (int f = 0; f < 8; ++f) {
        Cloud(c, 64 * f, 384, 64 * f + 64, 448, 20 + f);
        Cloud(c, 64 * f, 448, 64 * f + 64, 480, 30 + f);
    }
    for (int f = 0; f < 4; ++f) {
        Cloud(c, 64 * f, 480, 64 * f + 64, 512, 40 + f);
    }
    Cloud(c, 256, 480, 384, 512, 44);
    Cloud(c, 384, 480, 512, 512, 45);
}

// The distant picture of a background layer: a sky that fades to haze with far hills and a few
// bright clouds, so that its turning with the view is easy to see.
void DistantLayer(Canvas& c, uint32_t top, uint32_t bottom, uint32_t hills) {
    const int size = c.Width();
    for (int y = 0; y < size; ++y) {
        const float t = static_cast<float>(y) / static_cast<float>(size);
        auto mix = [&](int shift) {
            const float a = static_cast<float>((top >> shift) & 255u);
            const float b = static_cast<float>((bottom >> shift) & 255u);
            return static_cast<uint32_t>(a + (b - a) * t) & 255u;
        };
        c.Fill(0, y, size, y + 1, 0xFF000000u | mix(16) << 16 | mix(8) << 8 | mix(0));
    }
    for (int x = 0; x < size; ++x) {
        const float fx = static_cast<float>(x) / static_cast<float>(size);
        const float ridge = 0.72f + 0.06f * std::sin(fx * 11.0f) + 0.03f * std::sin(fx * 37.0f);
        c.Fill(x, static_cast<int>(ridge * size), x + 1, size, hills);
    }
    for (int k = 0; k < 5; ++k) {
        const float cx = size * (0.1f + 0.2f * k);
        const float cy = size * (0.2f + 0.08f * (k % 3));
        c.Disc(cx, cy, size * 0.06f, WithAlpha(kWhite, 150), WithAlpha(kWhite, 0));
    }
}

// The clouds of the general effect pool, each in its own cell (kinds 0-10).
void GeneralPoolClouds(Canvas& c) {
    Cloud(c, 0, 0, 512, 256, 0);
    Cloud(c, 0, 256, 128, 384, 1);
    Cloud(c, 128, 256, 256, 352, 2);
    Cloud(c, 320, 256, 512, 352, 3);
    Cloud(c, 0, 384, 128, 448, 4);
    Cloud(c, 0, 448, 128, 512, 5);
    Cloud(c, 128, 352, 512, 512, 6);
    Cloud(c, 256, 256, 320, 288, 7);
    Cloud(c, 256, 320, 320, 352, 8);
}

// One HUD panel of a sheet: the picture of row t, its two lights and its strip.
void PanelRow(Canvas& c, int t, uint32_t tint) {
    const int top = 128 * t;
    c.Clear(0, top, 128, top + 128);
    c.Fill(4, top + 4, 124, top + 124, WithAlpha(tint, 200));
    // A face-like silhouette so that each row reads as a different speaker.
    c.Disc(64.0f, top + 52.0f, 26.0f + 3.0f * (t % 3), 0xFF203040u, 0xFF304860u);
    c.Fill(28, top + 84, 100, top + 120, 0xFF203040u);
    c.Text(8, top + 8, "CH" + std::to_string(t), kWhite);
    // Lower light: four lamp cells in a row (129 + 32r).
    for (int r = 0; r < 4; ++r) {
        const int x = 129 + 32 * r;
        c.Clear(x, top + 1, x + 30, top + 31);
        c.Disc(x + 15.0f, top + 16.0f, 10.0f, r % 2 == 0 ? 0xFF60FF60u : 0xFFFFD040u, 0x00000000u);
    }
    // Upper light: off and on halves.
    c.Clear(129, top + 33, 255, top + 63);
    c.Fill(133, top + 40, 187, top + 56, 0xFF406040u);
    c.Fill(197, top + 40, 251, top + 56, 0xFF80FF80u);
    // The strip along the bottom.
    c.Clear(128, top + 112, 256, top + 128);
    c.Fill(128, top + 114, 256, top + 126, 0xC0102030u);
    c.Text(132, top + 116, "SIGNAL", 0xFF80FFC0u);
}

// The frame, the animated cell column and the panels of a HUD sheet.
void PanelSheet(Canvas& c, int rows, uint32_t tint, bool frames) {
    for (int t = 0; t < rows; ++t) {
        PanelRow(c, t, tint);
    }
    if (!frames) {
        return;
    }
    for (int row = 0; row < 2; ++row) {
        const int top = 128 * row;
        c.Clear(256, top, 384, top + 128);
        c.Outline(258, top + 2, 382, top + 126, row == 0 ? 0xFF60E0FFu : 0xFFFFB060u, 3);
    }
    // The animated cell under the picture: a scanning bar in four steps.
    for (int f = 0; f < 4; ++f) {
        const int top = 128 * f;
        c.Clear(384, top, 512, top + 128);
        c.Fill(384, top, 512, top + 128, 0xFF081018u);
        c.Fill(384, top + 32 * f, 512, top + 32 * f + 12, 0xFF2080A0u);
    }
}

} // namespace

void PaintSceneryEffectCells(Canvas& c, int slot) {
    switch (slot) {
    case 1:
        // The crosshair lines: an 8 px cell each, stretched 128 times along the line.
        c.Clear(0, 200, 16, 208);
        c.Fill(0, 203, 8, 205, 0xFF80FFA0u);
        c.Fill(11, 200, 13, 208, 0xFF80FFA0u);
        break;
    case 12:
        // The stage-select light streaks: a vertical and a horizontal thin glow.
        c.Clear(224, 240, 256, 256);
        for (int d = 0; d < 8; ++d) {
            const int a = 255 - 32 * d;
            c.Fill(248 + d, 240, 249 + d, 256, WithAlpha(0xFFA0D0FFu, a));
            c.Fill(247 - d, 240, 248 - d, 256, WithAlpha(0xFFA0D0FFu, a));
            c.Fill(224, 248 + d, 240, 249 + d, WithAlpha(0xFFA0D0FFu, a));
            c.Fill(224, 247 - d, 240, 248 - d, WithAlpha(0xFFA0D0FFu, a));
        }
        break;
    case 17:
        // The bomb flash: a wide white glow.
        c.Clear(0, 192, 128, 320);
        c.Disc(64.0f, 256.0f, 63.0f, WithAlpha(kWhite, 255), WithAlpha(0xFFC0E0FFu, 0));
        // Seven more smoke frames after the first, thinning out.
        for (int f = 1; f < 8; ++f) {
            const int x = 256 + 16 * f;
            c.Clear(x, 256, x + 16, 272);
            c.Disc(x + 8.0f, 264.0f, 7.5f - 0.5f * f, WithAlpha(0xFFD0D0D0u, 208 - 20 * f), 0x00909090u);
        }
        break;
    case 26:
        // The glints of the last stage's ground: eight white sparkles the entries tint, each with
        // its own ray length and a cross of short diagonals.
        for (int f = 0; f < 8; ++f) {
            const int x = 256 + 32 * f;
            c.Clear(x, 192, x + 32, 224);
            const float cx = x + 16.0f, cy = 208.0f;
            const float ray = 8.0f + static_cast<float>(f % 4) * 2.0f;
            const float diag = 3.0f + static_cast<float>(f / 4) * 2.0f;
            c.Disc(cx, cy, 5.0f, kWhite, WithAlpha(kWhite, 0));
            c.Polygon({{cx, cy - ray}, {cx + 1.5f, cy}, {cx, cy + ray}, {cx - 1.5f, cy}}, kWhite);
            c.Polygon({{cx - ray, cy}, {cx, cy - 1.5f}, {cx + ray, cy}, {cx, cy + 1.5f}}, kWhite);
            c.Line(cx - diag, cy - diag, cx + diag, cy + diag, WithAlpha(kWhite, 192));
            c.Line(cx - diag, cy + diag, cx + diag, cy - diag, WithAlpha(kWhite, 192));
        }
        // The sprite riding over the final stage's floor units: a beacon in eight frames.
        for (int f = 0; f < 8; ++f) {
            const int x = 32 * f;
            c.Clear(x, 128, x + 32, 160);
            c.Disc(x + 16.0f, 144.0f, 6.0f + f % 4, 0xFFFFFFFFu, WithAlpha(0xFF40C0FFu, 0));
        }
        // The flakes of stage 6: four rows of sixteen turning flakes.
        for (int row = 0; row < 4; ++row) {
            for (int f = 0; f < 16; ++f) {
                const int x = 16 * f, y = 448 + 16 * row;
                c.Clear(x, y, x + 16, y + 16);
                const float a = f * 0.3927f;
                const float len = 5.0f + row;
                for (int arm = 0; arm < 3; ++arm) {
                    const float b = a + arm * 1.0472f;
                    c.Line(x + 8.0f - std::cos(b) * len, y + 8.0f - std::sin(b) * len,
                           x + 8.0f + std::cos(b) * len, y + 8.0f + std::sin(b) * len, 0xFFF0F8FFu);
                }
            }
        }
        break;
    default:
        break;
    }
}

void PaintSceneryEffectSheet(Canvas& c, const std::string& stem) {
    if (stem == "a-kumo1-s" || stem == "a-kumo_a") {
        GeneralPoolClouds(c);
    } else if (stem == "a-kumo1") {
        // The large clouds of stage 3, two looks.
        Cloud(c, 0, 0, 512, 256, 11);
        Cloud(c, 0, 256, 512, 512, 12);
    } else if (stem == "a-bg13c") {
        // The final stage's cloud bands: three rows, four frames each.
        for (int row = 0; row < 3; ++row) {
            for (int f = 0; f < 4; ++f) {
                Cloud(c, 128 * f, 192 + 64 * row, 128 * f + 128, 256 + 64 * row, row * 4 + f);
            }
        }
        FinalStageSky(c);
    } else if (stem == "a-member_01") {
        PanelSheet(c, 4, 0xFF305070u, true);
    } else if (stem == "a-vuver") {
        PanelSheet(c, 2, 0xFF603050u, false);
    } else if (stem == "a-bg3-1") {
        DistantLayer(c, 0xFF3060A0u, 0xFF90B8E0u, 0xFF405838u);
    } else if (stem == "a-bg9-1") {
        DistantLayer(c, 0xFF402060u, 0xFFC08060u, 0xFF302838u);
    } else if (stem == "a-bg6-1c" || stem == "a-bg13-3") {
        DistantLayer(c, 0xFF101830u, 0xFF5070A0u, 0xFF202830u);
    } else if (stem == "a-bg13-4") {
        DistantLayer(c, 0xFF203050u, 0xFF8090B0u, 0xFF304050u);
    } else if (stem == "a-bg13-5") {
        // The pulsing layer is stretched four times in x: horizontal bands keep their look.
        DistantLayer(c, 0xFF081020u, 0xFF304060u, 0xFF101820u);
    }
}
