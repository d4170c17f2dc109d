#include "StartupSheets.h"

#include <cmath>
#include <string>

#include "AirBattleSheets.h"
#include "Boss1Sheets.h"
#include "Boss23Sheets.h"
#include "EndingSheets.h"
#include "EnemyXSheets.h"
#include "BossRiderSheets.h"
#include "BossSheets.h"
#include "BulletSheets.h"
#include "Boss4Sheets.h"
#include "Boss78Sheets.h"
#include "Boss56Sheets.h"
#include "Canvas.h"
#include "DataWriter.h"
#include "EffectSheets.h"
#include "EnemyHSheets.h"
#include "LaterEnemyHSheets.h"
#include "EnemyMSheets.h"
#include "EnemySheets.h"
#include "FleetTargetSheets.h"
#include "GroundForceSheets.h"
#include "HudSheets.h"
#include "OpeningSheets.h"
#include "PanelBoardSheets.h"
#include "PixelFont.h"
#include "PlayerShotSheets.h"
#include "SceneryEffectSheets.h"
#include "SheetPainter.h"
#include "StageSelectSheets.h"
#include "ShipLifeSheets.h"
#include "ShipSheets.h"
#include "TargetSheets.h"
#include "WarningSheet.h"
#include "core/Gdat.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

void PaintSpark(Canvas& c, float cx, float cy, float r, uint32_t colour) {
    c.Disc(cx, cy, r * 0.5f, kWhite, WithAlpha(colour, 0));
    c.Line(cx - r, cy, cx + r, cy, WithAlpha(colour, 200));
    c.Line(cx, cy - r, cx, cy + r, WithAlpha(colour, 200));
}

// Slot 0: the player ship, its flames, aura and shield, the radar icons and the opaque white
// texels that panels, bars and the side panel's black ground stretch.
void PaintPlayerSheet(Canvas& c) {
    PaintPlaceholder(c, "", 0);
    const uint32_t body = 0xFFB8C8E0u, trim = 0xFF30D0FFu;
    // The ship's own cells come from ShipSheets.
    // The ship icon of the ship counter.
    c.Clear(128, 160, 160, 192);
    PaintShip(c, 144.0f, 176.0f, 0.9f, 1.0f, body, trim);
    // Small sparks and puffs of the effect pools.
    c.Clear(128, 304, 512, 320);
    for (int f = 0; f < 24; ++f) {
        PaintSpark(c, 136.0f + 16.0f * f, 312.0f, 3.0f + static_cast<float>(f % 4), TintColour(f));
    }
    c.Clear(0, 336, 96, 351);
    for (int f = 0; f < 8; ++f) {
        c.Disc(12.0f * f + 6.0f, 343.5f, 3.0f + 0.4f * f, 0xE0E0E0E0u, 0x00808080u);
    }
    c.Clear(448, 96, 512, 112);
    for (int f = 0; f < 4; ++f) {
        PaintSpark(c, 456.0f + 16.0f * f, 104.0f, 4.0f + f, 0xFFFFC040u);
    }
    // Radar: the ship icon and the centre marker.
    c.Clear(32, 416, 64, 464);
    PaintShip(c, 48.0f, 440.0f, 1.2f, 1.0f, kWhite, 0xFF40FF40u);
    c.Clear(64, 384, 128, 448);
    c.Ring(96.0f, 416.0f, 28.0f, 2.0f, 0xFF40FF40u);
    c.Line(96.0f, 392.0f, 96.0f, 440.0f, 0xA040FF40u);
    c.Line(72.0f, 416.0f, 120.0f, 416.0f, 0xA040FF40u);
    // Opaque white texels that panels, bars, the radar dots and the side panel's ground stretch
    // (among them (8, 500), (136, 456), (128, 448)-(148, 468), (144, 464)-(176, 496), (150, 500)).
    c.Fill(96, 448, 192, 512, kWhite);
    c.Fill(0, 480, 192, 512, kWhite);
}

void PaintGlyphs(Canvas& c) {
    for (int ch = PixelFont::kFirst; ch <= PixelFont::kLast; ++ch) {
        const int cellX = ((ch - 32) % 16) * 16, cellY = ((ch - 32) / 16) * 24;
        // 5 x 7 font pixels at 2 x 3: a 10 x 21 glyph, centred in the 16 x 24 cell.
        const int ox = cellX + 3, oy = cellY + 1;
        for (int pass = 0; pass < 2; ++pass) {
            for (int col = 0; col < PixelFont::kWidth; ++col) {
                for (int row = 0; row < PixelFont::kHeight; ++row) {
                    if (!PixelFont::Pixel(ch, col, row)) {
                        continue;
                    }
                    const int x0 = ox + col * 2, y0 = oy + row * 3;
                    if (pass == 0) {
                        // A dark edge keeps white text readable over bright ground; it stays
                        // inside the cell.
                        for (int y = std::max(y0 - 1, cellY); y < std::min(y0 + 4, cellY + 24); ++y) {
                            for (int x = std::max(x0 - 1, cellX); x < std::min(x0 + 3, cellX + 16); ++x) {
                                if ((c.At(x, y) >> 24) < 0x90) {
                                    c.Fill(x, y, x + 1, y + 1, 0x90000000u);
                                }
                            }
                        }
                    } else {
                        c.Fill(x0, y0, x0 + 2, y0 + 3, kWhite);
                    }
                }
            }
        }
    }
}

// Slot 12: title pieces; the fade's black cell (0, 96)-(32, 128) must be opaque black.
void PaintTitleSheet(Canvas& c) {
    PaintPlaceholder(c, "", 12);
    // The caption (0, 0)-(256, 64): the title's demo shows it in the lower letterbox and the
    // opening's first scene under its picture, and a button ends either, so it says only that.
    c.Clear(0, 0, 256, 64);
    const std::string push = "PUSH ANY BUTTON";
    const int pushX = (256 - Canvas::TextWidth(push, 2)) / 2;
    c.Text(pushX + 1, 23, push, 0xFF101010u, 2, 3);
    c.Text(pushX, 22, push, 0xFFC0E0FFu, 2, 3);
    c.Fill(pushX, 48, pushX + Canvas::TextWidth(push, 2), 50, 0xC0C0E0FFu);
    c.Fill(0, 96, 32, 128, kBlack);
    // Eight frames of the scan-line tile that the speaker panels lay over the screen.
    c.Clear(0, 128, 256, 160);
    for (int f = 0; f < 8; ++f) {
        const int x = 32 * f;
        for (int y = 0; y < 32; y += 4) {
            c.Fill(x, 128 + (y + 4 * f) % 32, x + 32, 128 + (y + 4 * f) % 32 + 1, 0xFFFFFFFFu);
        }
        c.Outline(x, 128, x + 32, 160, 0x80FFFFFFu);
    }
    // The light streak: bright in the middle, fading to both ends.
    c.Clear(192, 240, 224, 256);
    for (int y = 240; y < 256; ++y) {
        for (int x = 192; x < 224; ++x) {
            const float dx = std::fabs(static_cast<float>(x) + 0.5f - 208.0f) / 16.0f;
            const float dy = std::fabs(static_cast<float>(y) + 0.5f - 248.0f) / 8.0f;
            const float a = std::max(0.0f, 1.0f - dx) * std::max(0.0f, 1.0f - dy * dy);
            c.Fill(x, y, x + 1, y + 1, WithAlpha(kWhite, static_cast<int>(255 * a)));
        }
    }
}

// Slot 17: gauge fill and label frames, the pause menu's frame, the radar panel, sparks.
void PaintGaugeSheet(Canvas& c) {
    PaintPlaceholder(c, "", 17);
    // Row 0: the fill, white so the bar's colour shows as it is.
    c.Fill(0, 0, 512, 24, kWhite);
    // Rows 1..4: label frames (transparent inside, so the fill shows through), two per row.
    static const char* const kLabels[4][2] = {
        {"SHIP", "ENERGY"}, {"BOSS", "MOTHER"}, {"SHIELD", "LEVEL"}, {"GAUGE", "GAUGE"}};
    for (int row = 0; row < 4; ++row) {
        for (int half = 0; half < 2; ++half) {
            const int x = 256 * half, y = 24 + 24 * row;
            c.Clear(x, y, x + 256, y + 24);
            c.Outline(x, y, x + 256, y + 24, 0xFFE0E0E0u, 2);
            c.Fill(x + 2, y + 2, x + 60, y + 22, 0xC0202040u);
            c.Text(x + 6, y + 8, kLabels[row][half], kWhite);
        }
    }
    // The pause menu frame.
    c.Clear(304, 128, 512, 224);
    c.Outline(304, 128, 512, 224, 0xFFE0E8FFu, 3);
    c.Outline(308, 132, 508, 220, 0xFF6080C0u, 1);
    // The radar panel: an opaque round screen and its translucent rim.
    c.Clear(0, 320, 384, 512);
    c.Disc(96.0f, 416.0f, 94.0f, 0xFF0A3020u, 0xFF06180Fu);
    for (int r = 30; r < 95; r += 30) {
        c.Ring(96.0f, 416.0f, static_cast<float>(r), 1.0f, 0xFF30A060u);
    }
    c.Line(2.0f, 416.0f, 190.0f, 416.0f, 0xFF30A060u);
    c.Line(96.0f, 322.0f, 96.0f, 510.0f, 0xFF30A060u);
    c.Ring(288.0f, 416.0f, 95.0f, 10.0f, 0xFFA0C0FFu);
    // Spark, smoke puff and two glows of the effect pools.
    c.Clear(352, 224, 384, 256);
    PaintSpark(c, 368.0f, 240.0f, 14.0f, 0xFFFFE080u);
    c.Clear(256, 256, 272, 272);
    c.Disc(264.0f, 264.0f, 7.5f, 0xD0D0D0D0u, 0x00909090u);
    c.Clear(384, 448, 512, 512);
    c.Disc(416.0f, 480.0f, 31.0f, 0xFFFFFFFFu, 0x0040A0FFu);
    c.Disc(480.0f, 480.0f, 31.0f, 0xFFFFFFFFu, 0x00FF8040u);
}

// Slot 20: counter glyphs, 32 x 40: digits 0-9, the time separator, the run-out mark, the date
// separator.
void PaintCounterSheet(Canvas& c) {
    PaintPlaceholder(c, "", 20);
    c.Clear(0, 0, 512, 40);
    const char glyphs[] = "0123456789:X/";
    for (int cell = 0; cell < 13; ++cell) {
        // 5 x 7 font pixels at 5 x 5: 25 x 35, centred in the cell.
        c.Text(32 * cell + 4, 3, std::string(1, glyphs[cell]), 0xFF000000u | 0x404040u, 5, 5);
        c.Text(32 * cell + 3, 2, std::string(1, glyphs[cell]), kWhite, 5, 5);
    }
}

} // namespace

void PaintGlyphSheet(Canvas& canvas) {
    PaintGlyphs(canvas);
}

void WriteStartupSheets(DataWriter& out) {
    for (const StartupSheet& sheet : StartupSheets()) {
        const int size = static_cast<int>(sheet.size);
        Canvas c(size, size);
        std::string label = sheet.name;
        label = label.substr(0, label.find('.'));
        switch (sheet.slot) {
        case 0:
            PaintPlayerSheet(c);
            PaintEffectCellsOnPlayerSheet(c);
            break;
        case 1:
        case 4:
        case 18:
        case 21:
            PaintEffectSheet(c, sheet.slot, label);
            break;
        case 3:
            PaintSmallBulletSheet(c);
            break;
        case 7:
            PaintBulletSheet16(c);
            break;
        case 10:
            PaintGlyphs(c);
            break;
        case 12:
            PaintTitleSheet(c);
            break;
        case 17:
            PaintGaugeSheet(c);
            PaintLargeBulletCells(c);
            break;
        case 20:
            PaintCounterSheet(c);
            break;
        case 25:
            PaintWarningSheet(c);
            break;
        default:
            PaintPlaceholder(c, label, sheet.slot);
            break;
        }
        PaintShipCells(c, sheet.slot);
        PaintPlayerShotCells(c, sheet.slot);
        PaintHudCells(c, sheet.slot);
        PaintEnemyHCells(c, sheet.slot);
        PaintEnemyCells(c, sheet.slot);
        PaintGroundForceCells(c, sheet.slot);
        PaintSceneryEffectCells(c, sheet.slot);
        PaintShipLifeCells(c, sheet.slot);
        PaintBossCells(c, sheet.slot);
        PaintMissileCells(c, sheet.slot);
        PaintSmallTurretCells(c, sheet.slot);
        PaintPanelBoardCells(c, sheet.slot);
        PaintEnemyMCells(c, sheet.slot);
        PaintBossPartCells(c, sheet.slot);
        PaintBoss4Cells(c, sheet.slot);
        PaintBoss78Cells(c, sheet.slot);
        PaintBoss56Cells(c, sheet.slot);
        PaintOpeningCells(c, sheet.slot);
        PaintStageSelectCells(c, sheet.slot);
        PaintLaterEnemyHCells(c, sheet.slot);
        PaintEnemyXCells(c, sheet.slot);
        PaintFleetTargetCells(c, sheet.slot);
        PaintBossRiderCells(c, sheet.slot);
        PaintAirBattleCells(c, sheet.slot);
        PaintEndingCells(c, sheet.slot);
        out.Scrambled(std::string("DATA/GDAT/") + sheet.name, PngBytes(c));
    }
}
