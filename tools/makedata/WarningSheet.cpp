#include "WarningSheet.h"

#include <string>
#include <vector>

#include "Canvas.h"
#include "SheetPainter.h"

namespace {

constexpr uint32_t kYellow = 0xFFFFC828u;
constexpr uint32_t kBlack = 0xFF101010u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kDarkRed = 0xB0500000u; // the see-through ground of the banner
constexpr int kTint = 25;

// Diagonal stripes of two colours over a rectangle; `phase` shifts them along.
void Stripes(Canvas& c, int x0, int y0, int x1, int y1, uint32_t a, uint32_t b, int width, int phase) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const bool first = ((x - x0 + y - y0 + phase) / width) % 2 == 0;
            c.Fill(x, y, x + 1, y + 1, first ? a : b);
        }
    }
}

// Text centred in a rectangle, with a one-step dark drop so it reads over any ground.
void CentredText(Canvas& c, int x0, int y0, int x1, int y1, const std::string& text, uint32_t colour, int sx,
                 int sy) {
    const int x = x0 + (x1 - x0 - Canvas::TextWidth(text, sx)) / 2;
    const int y = y0 + (y1 - y0 - 7 * sy) / 2;
    c.Text(x + sx / 2 + 1, y + sy / 2 + 1, text, kBlack, sx, sy);
    c.Text(x, y, text, colour, sx, sy);
}

// (448, 0)-(512, 64): stretched ten times across and three and a half down behind the banner, so
// a thin red rim becomes its frame.
void PaintBackdrop(Canvas& c) {
    c.Fill(448, 0, 512, 64, kDarkRed);
    c.Outline(448, 0, 512, 64, kWarningRed, 3);
}

// (0, 0)-(448, 64) and (0, 64)-(448, 128): two ticker strips that run side by side.
void PaintTicker(Canvas& c) {
    const char* const texts[2] = {">> WARNING >> WARNING", ">> BOSS APPROACHING"};
    for (int strip = 0; strip < 2; ++strip) {
        const int y0 = 64 * strip;
        c.Fill(0, y0, 448, y0 + 64, 0xD0200000u);
        c.Fill(0, y0 + 2, 448, y0 + 8, kWarningRed);
        c.Fill(0, y0 + 56, 448, y0 + 62, kWarningRed);
        CentredText(c, 0, y0 + 8, 448, y0 + 56, texts[strip], strip == 0 ? kWarningRed : kYellow, 3, 4);
    }
}

// (0, 128)-(512, 160): the blinking caption.
void PaintCaption(Canvas& c) {
    c.Clear(0, 128, 512, 160);
    CentredText(c, 0, 128, 512, 160, "LARGE ENEMY APPROACHING", kWarningRed, 3, 3);
}

// The frame's cells: code k is (32 (k mod 7), 32 (k / 7 + 5)), shown 32 x 16.
void FrameCell(Canvas& c, int code, int& x, int& y) {
    x = 32 * (code % 7);
    y = 32 * (code / 7 + 5);
    c.Clear(x, y, x + 32, y + 32);
}

void PaintFrame(Canvas& c) {
    int x = 0, y = 0;
    // Top and bottom rows: hazard stripes alternating in phase, edged red towards the inside.
    for (int code : {3, 1, 29, 30}) {
        FrameCell(c, code, x, y);
        const int phase = code == 1 || code == 30 ? 8 : 0;
        Stripes(c, x, y, x + 32, y + 32, kYellow, kBlack, 8, phase);
        if (code < 7) {
            c.Fill(x, y + 24, x + 32, y + 32, kWarningRed);
        } else {
            c.Fill(x, y, x + 32, y + 8, kWarningRed);
        }
    }
    // The rows inside the borders: a red rule across the see-through ground.
    for (int code : {10, 24}) {
        FrameCell(c, code, x, y);
        c.Fill(x, y, x + 32, y + 32, kDarkRed);
        c.Fill(x, y + 12, x + 32, y + 20, kWarningRed);
    }
    // The sides: outer edge, fill and inner edge, banded so the rows show.
    FrameCell(c, 15, x, y);
    c.Fill(x, y, x + 32, y + 32, kDarkRed);
    c.Fill(x, y + 28, x + 32, y + 32, kWarningRed);
    struct Edge {
        int code, from, to;
    } edges[] = {{14, 0, 8}, {16, 26, 32}, {18, 0, 6}, {20, 24, 32}};
    for (const Edge& e : edges) {
        FrameCell(c, e.code, x, y);
        c.Fill(x, y, x + 32, y + 32, kDarkRed);
        c.Fill(x + e.from, y, x + e.to, y + 32, kWarningRed);
        c.Fill(x, y + 28, x + 32, y + 32, WithAlpha(kWarningRed, 160));
    }
}

// (192, 320)-(512, 384): the sign that stays in the middle of the field: a warning triangle and
// the word on black, in a yellow and red frame.
void PaintSign(Canvas& c) {
    c.Fill(192, 320, 512, 384, kBlack);
    c.Outline(192, 320, 512, 384, kYellow, 3);
    c.Outline(195, 323, 509, 381, kWarningRed, 3);
    c.Polygon({{232.0f, 330.0f}, {258.0f, 374.0f}, {206.0f, 374.0f}}, kYellow);
    c.Fill(229, 342, 235, 362, kBlack);
    c.Fill(229, 366, 235, 371, kBlack);
    CentredText(c, 264, 320, 508, 384, "WARNING", kWarningRed, 5, 6);
}

// (0, 384)-(512, 480): the banner's title, red letters outlined in white.
void PaintTitle(Canvas& c) {
    c.Clear(0, 384, 512, 480);
    const std::string word = "WARNING";
    const int sx = 10, sy = 11;
    const int x = (512 - Canvas::TextWidth(word, sx)) / 2, y = 384 + (96 - 7 * sy) / 2;
    for (int dy = -3; dy <= 3; dy += 3) {
        for (int dx = -3; dx <= 3; dx += 3) {
            c.Text(x + dx, y + dy, word, kWhite, sx, sy);
        }
    }
    c.Text(x, y, word, kWarningRed, sx, sy);
}

// (0, 480)-(480, 512): the bars that run across above and below the title.
void PaintBars(Canvas& c) {
    c.Clear(480, 480, 512, 512);
    Stripes(c, 0, 480, 480, 512, kWarningRed, 0xE0000000u, 16, 0);
}

} // namespace

void PaintWarningSheet(Canvas& canvas) {
    PaintPlaceholder(canvas, "", kTint);
    PaintTicker(canvas);
    PaintBackdrop(canvas);
    PaintCaption(canvas);
    PaintFrame(canvas);
    PaintSign(canvas);
    PaintTitle(canvas);
    PaintBars(canvas);
}

void PaintWarningSceneSheet(Canvas& canvas, const std::string& stem) {
    if (stem == "a-warning2") {
        PaintWarningSheet(canvas);
    }
}
