#include "PanelBoardSheets.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Canvas.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr float kPi = 3.14159265f;

enum class Family { Weapon, Equipment, Level, Locked, Gun };

struct Icon {
    int left, top;
    const char* name;
    Family family;
};

// The equipment icons, 176 x 48 each (the side panel reads 192 x 48 from the same places).
constexpr Icon kIcons[] = {
    {0, 0, "SMART GUN LV2", Family::Gun},      {0, 48, "WIDE SHOT", Family::Weapon},
    {0, 96, "LASER", Family::Weapon},          {0, 144, "MISSILE", Family::Level},
    {0, 192, "TAIL SHOT", Family::Weapon},     {0, 240, "5WAY SHOT", Family::Weapon},
    {0, 288, "ITEM AUTO GET", Family::Level},  {0, 336, "TECHNICAL", Family::Level},
    {0, 384, "OPTION", Family::Equipment},     {0, 432, "UNKNOWN", Family::Locked},
    {192, 0, "DEFAULT GUN", Family::Gun},      {192, 48, "WIDE RANGE", Family::Level},
    {192, 96, "MOBILTY UP!", Family::Level},   {192, 144, "FULL RANGE", Family::Equipment},
    {192, 192, "ETERNAL", Family::Equipment},  {192, 240, "M_CARRIER", Family::Equipment},
    {192, 288, "SHIELD_UP", Family::Level},    {192, 336, "BOMB_UP", Family::Level},
    {192, 384, "NAPARM SHOT", Family::Weapon},
};

uint32_t FamilyColour(Family f) {
    switch (f) {
    case Family::Weapon:
        return 0xFFFF9030u;
    case Family::Equipment:
        return 0xFF40D0FFu;
    case Family::Level:
        return 0xFF60FF60u;
    case Family::Gun:
        return 0xFFFFE040u;
    default:
        return 0xFF808080u;
    }
}

// Text centred on cx, as large as fits the width.
void CentredText(Canvas& c, int cx, int y, const std::string& text, uint32_t colour, int maxWidth) {
    const int scale = Canvas::TextWidth(text, 2) <= maxWidth ? 2 : 1;
    c.Text(cx - Canvas::TextWidth(text, scale) / 2, y, text, colour, scale, scale);
}

void PaintIcon(Canvas& c, const Icon& icon) {
    const int x0 = icon.left, y0 = icon.top, x1 = x0 + 176, y1 = y0 + 48;
    const uint32_t colour = FamilyColour(icon.family);
    c.Clear(x0, y0, x0 + 192, y1);
    c.Fill(x0 + 2, y0 + 2, x1 - 2, y1 - 2, Mix(0xFF101828u, colour, 0.15f));
    c.Outline(x0, y0, x1, y1, colour, 2);
    // A coloured lamp on the left names the family at a glance. The name keeps to the lower half:
    // the board writes prices and lays status badges over the upper one.
    c.Disc(static_cast<float>(x0) + 14.0f, static_cast<float>(y0) + 24.0f, 7.0f, kWhite, colour);
    if (icon.family == Family::Locked) {
        c.Text(x0 + 11, y0 + 17, "?", 0xFF202020u, 1, 2);
    }
    c.Fill(x0 + 28, y0 + 27, x1 - 4, y0 + 28, WithAlpha(colour, 160));
    CentredText(c, x0 + 100, y0 + 31, icon.name, kWhite, 144);
}

// A status badge in the 128-pixel column at x 384..512: an 18-pixel plate at the top of its cell,
// which the board lays over the upper half of an icon.
void PaintBadge(Canvas& c, int top, int bottom, const char* text, uint32_t colour) {
    c.Clear(384, top, 512, bottom);
    c.Fill(385, top + 1, 511, top + 19, WithAlpha(colour, 230));
    c.Outline(384, top, 512, top + 20, kWhite, 1);
    CentredText(c, 448, top + 3, text, kWhite, 120);
}

void PaintShopSheet(Canvas& c) {
    for (const Icon& icon : kIcons) {
        PaintIcon(c, icon);
    }
    // The ITEM plate, stretched 3 x 2.5 behind the word "ITEM". The board writes the points from 333
    // pixels right of the plate's left edge on (eight digits), over the plate's last columns: the
    // plate ends in a point 33 pixels short of them.
    c.Clear(384, 224, 512, 248);
    const std::vector<Point2> plate = {
        {384.0f, 224.0f}, {476.0f, 224.0f}, {484.0f, 236.0f}, {476.0f, 248.0f}, {384.0f, 248.0f}};
    c.Polygon(plate, 0xC0102040u);
    for (size_t i = 0; i < plate.size(); ++i) {
        const Point2 a = plate[i], b = plate[(i + 1) % plate.size()];
        c.Line(std::min(a.x, 483.0f), std::min(a.y, 247.0f), std::min(b.x, 483.0f), std::min(b.y, 247.0f),
               0xFF80A0FFu);
    }
    PaintBadge(c, 256, 287, "LOCKED", 0xFF505050u);
    PaintBadge(c, 320, 352, "IN USE", 0xFF2060E0u);
    PaintBadge(c, 352, 384, "OWNED", 0xFF208040u);
    PaintBadge(c, 384, 416, "MAX", 0xFFC03020u);
}

// A small missile, nose up, in an 8 x 16 box at (x, y).
void SmallMissile(Canvas& c, int x, int y) {
    c.Fill(x + 2, y + 3, x + 6, y + 13, 0xFFE0E0E0u);
    c.Fill(x + 3, y + 1, x + 5, y + 3, 0xFFFF4020u);
    c.Fill(x + 1, y + 11, x + 7, y + 15, 0xFF8090A0u);
}

void PaintShotSheetCells(Canvas& c) {
    // One missile, and the bundle of ten: two rows of slim missiles.
    c.Clear(0, 240, 8, 256);
    SmallMissile(c, 0, 240);
    c.Clear(16, 224, 32, 256);
    for (int k = 0; k < 2; ++k) {
        SmallMissile(c, 16 + 8 * k, 224);
        SmallMissile(c, 16 + 8 * k, 240);
    }
    c.Outline(16, 224, 32, 256, 0xFFFFE040u, 1);
    // The empty stock: a warning that blinks through four brightnesses.
    static const int kGlow[4] = {255, 170, 90, 170};
    for (int p = 0; p < 4; ++p) {
        const int y = 32 * p;
        c.Clear(352, y, 512, y + 32);
        c.Fill(354, y + 2, 510, y + 30, Argb(200, kGlow[p], 0, 0));
        c.Outline(352, y, 512, y + 32, Argb(255, 255, kGlow[p], kGlow[p]), 1);
        CentredText(c, 432, y + 9, "NO MISSILE", kWhite, 150);
    }
    // EXIT and the cursor frame of the board.
    c.Clear(336, 128, 512, 176);
    c.Fill(338, 130, 510, 174, 0xFF401818u);
    c.Outline(336, 128, 512, 176, 0xFFFF6040u, 2);
    CentredText(c, 424, 145, "EXIT", kWhite, 160);
    c.Clear(336, 176, 512, 224);
    c.Outline(336, 176, 512, 224, 0xFFFFF040u, 3);
    c.Outline(340, 180, 508, 220, 0x80FFF040u, 1);
}

// The garage's description strips, 512 x 48 each by equipment code; the rows below 432 hold the
// counter panel's frames.
void PaintStripSheet(Canvas& c) {
    static const char* const kLines[][2] = {
        {"WIDE SHOT", "A BROAD FAN OF SHOTS"},         {"LASER", "A BEAM THAT PIERCES"},
        {"TAIL SHOT", "SHOTS TO THE REAR TOO"},        {"5WAY SHOT", "FIVE SHOTS AT ONCE"},
        {"NAPARM SHOT", "FIRE THAT BURNS THE GROUND"}, {"SMART GUN LV2", "THE GUN, FASTER"},
        {"OPTION", "A POD THAT FLIES ALONG"},          {"M_CARRIER", "MORE MISSILES PER LOAD"},
        {"FULL RANGE", "LOCK ON ALL OVER THE SCREEN"},
    };
    for (int e = 0; e < 9; ++e) {
        const int y = 48 * e;
        c.Clear(0, y, 512, y + 48);
        c.Fill(0, y + 2, 512, y + 46, 0xD0081830u);
        c.Outline(0, y, 512, y + 48, 0xFF60A0FFu, 1);
        // The last strip keeps its words in its top 24 rows: the ending's caption strip lies below.
        const int title = e == 8 ? 2 : 8, line = e == 8 ? 17 : 30;
        c.Text(12, y + title, kLines[e][0], 0xFFFFE080u, 2, 2);
        c.Text(12, y + line, kLines[e][1], kWhite, 1, 1);
    }
}

// A jagged shard in a 32 x 32 cell, turned by `turn`.
void Shard(Canvas& c, int x0, int y0, float turn, float size, uint32_t colour) {
    const float cx = static_cast<float>(x0) + 16.0f, cy = static_cast<float>(y0) + 16.0f;
    static const float kRadii[6] = {1.0f, 0.55f, 0.9f, 0.4f, 0.8f, 0.6f};
    std::vector<Point2> points;
    for (int k = 0; k < 6; ++k) {
        const float a = turn + kPi / 3.0f * static_cast<float>(k);
        points.push_back({cx + std::cos(a) * size * kRadii[k], cy + std::sin(a) * size * kRadii[k]});
    }
    c.Polygon(points, colour);
    c.Line(points[0].x, points[0].y, points[3].x, points[3].y, 0xFF202020u);
}

} // namespace

void PaintPanelBoardCells(Canvas& canvas, int slot) {
    switch (slot) {
    case 1:
        PaintShotSheetCells(canvas);
        break;
    case 19:
        PaintShopSheet(canvas);
        break;
    case 28:
        PaintStripSheet(canvas);
        break;
    default:
        break;
    }
}

void PaintWreckCells(Canvas& canvas, const std::string& stem) {
    if (stem == "a-boss0") {
        // Ten steps of a tumbling shard along y 160..192.
        for (int f = 0; f < 10; ++f) {
            const int x = 192 + 32 * f;
            canvas.Clear(x, 160, x + 32, 192);
            Shard(canvas, x, 160, kPi / 5.0f * static_cast<float>(f), 13.0f, 0xFF706050u);
        }
    } else if (stem == "a-boss1") {
        // A broken plate turning over in four 64 x 64 steps, then four splinters of 32 x 32.
        for (int f = 0; f < 4; ++f) {
            const int y = 128 + 64 * f;
            canvas.Clear(256, y, 320, y + 64);
            const float narrow = std::fabs(std::cos(kPi / 4.0f * static_cast<float>(f)));
            const float half = 4.0f + 24.0f * narrow;
            canvas.Fill(static_cast<int>(288.0f - half), y + 8, static_cast<int>(288.0f + half), y + 56,
                        0xFF606878u);
            canvas.Outline(static_cast<int>(288.0f - half), y + 8, static_cast<int>(288.0f + half), y + 56,
                           0xFF202430u, 2);
        }
        for (int f = 0; f < 4; ++f) {
            const int x = 256 + 32 * (f % 2), y = 384 + 32 * (f / 2);
            canvas.Clear(x, y, x + 32, y + 32);
            Shard(canvas, x, y, kPi / 2.0f * static_cast<float>(f), 10.0f, 0xFF808890u);
        }
    }
}
