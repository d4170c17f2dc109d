#include "TitleSheets.h"

#include <cmath>
#include <string>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kShadow = 0xFF101010u;
constexpr uint32_t kGold = 0xFFFFC828u;
constexpr uint32_t kSteel = 0xFF5A6A80u;
constexpr uint32_t kNavy = 0xFF142038u;
constexpr float kPi = 3.14159265f;

// Text centred in a box, with a one-pixel shadow so it reads over anything.
void CentredText(Canvas& c, int x0, int y0, int x1, int y1, const std::string& text, uint32_t colour, int s) {
    const int x = x0 + (x1 - x0 - Canvas::TextWidth(text, s)) / 2;
    const int y = y0 + (y1 - y0 - 7 * s) / 2;
    c.Text(x + 1, y + 1, text, kShadow, s, s);
    c.Text(x, y, text, colour, s, s);
}

void LeftText(Canvas& c, int x, int y0, int y1, const std::string& text, uint32_t colour, int s) {
    const int y = y0 + (y1 - y0 - 7 * s) / 2;
    c.Text(x + 1, y + 1, text, kShadow, s, s);
    c.Text(x, y, text, colour, s, s);
}

// A digit 10 x 21 pixels, centred in its 24 x 32 cell at (x, y): the title draws the tens and units
// 16 pixels apart.
void NarrowDigit(Canvas& c, int x, int y, int digit, uint32_t colour) {
    const std::string text = std::to_string(digit);
    const int left = x + (24 - Canvas::TextWidth(text, 2)) / 2, top = y + (32 - 7 * 3) / 2;
    c.Text(left + 1, top + 1, text, kShadow, 2, 3);
    c.Text(left, top, text, colour, 2, 3);
}

// ---- "a-op1": the opening's first picture ----

void PaintOpeningSheet(Canvas& c) {
    c.Fill(0, 0, 512, 512, 0xFF02040Cu);
    for (int i = 0; i < 120; ++i) {
        const int x = (i * 97) % 512, y = (i * 61 + i * i) % 512;
        c.Fill(x, y, x + 2, y + 2, 0xFFC0C8FFu);
    }
    c.Disc(256.0f, 300.0f, 150.0f, 0xFF4080C0u, 0xFF102040u);
    c.Ring(256.0f, 300.0f, 150.0f, 3.0f, 0xFF80C0FFu);
    CentredText(c, 0, 40, 512, 90, "OPENING", kWhite, 5);
}

// ---- "a-sousa": how to play ----

// The demo lays its caption over the card's last rows (the card from y 94, the caption from 584):
// the card ends above them.
constexpr int kCardBottom = 480;

void PaintCardSheet(Canvas& c) {
    c.Clear(0, 0, 512, 512);
    c.Fill(0, 0, 512, kCardBottom, 0xE0101828u);
    c.Outline(0, 0, 512, kCardBottom, kGold, 4);
    CentredText(c, 0, 16, 512, 64, "HOW TO PLAY", kGold, 4);
    const char* lines[] = {
        "UP / DOWN     SPEED", "LEFT / RIGHT  TURN", "X  LOCK-ON MODE", "C  MAIN WEAPON",
        "V  SUB WEAPON",       "Z  LOCK-ON CANCEL",  "Q  PAUSE",        "DESTROY THE TARGETS,",
        "THEN THE BOSS"};
    int y = 96;
    for (const char* line : lines) {
        LeftText(c, 48, y, y + 36, line, kWhite, 3);
        y += 42;
    }
}

// ---- "a-title_c2": the logo ----

void PaintLogoSheet(Canvas& c) {
    // A swept wing behind the name.
    c.Polygon({{40.0f, 110.0f}, {256.0f, 18.0f}, {472.0f, 110.0f}, {256.0f, 84.0f}}, 0xC0304870u);
    CentredText(c, 0, 24, 512, 104, "OSTREVANE", kGold, 8);
    c.Fill(64, 112, 448, 116, kGold);
}

// ---- "a-menu1": the menu frame, the wheel and two lamp animations ----

void PaintMenuFrameSheet(Canvas& c) {
    // The frame (0, 0)-(512, 256): a bracket that opens on the label window at its left.
    c.Outline(8, 64, 448, 192, kSteel, 6);
    c.Fill(8, 64, 64, 192, 0xC0202A3Au);
    c.Fill(448, 112, 512, 144, kSteel);
    for (int x = 80; x < 440; x += 40) {
        c.Fill(x, 60, x + 20, 66, kGold);
        c.Fill(x, 190, x + 20, 196, kGold);
    }
    // The wheel (256, 256)-(512, 512): a rim with eight spokes, one per ring step.
    c.Ring(384.0f, 384.0f, 120.0f, 10.0f, kSteel);
    c.Ring(384.0f, 384.0f, 60.0f, 6.0f, kSteel);
    for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * kPi / 4.0f;
        c.Line(384.0f + 60.0f * std::cos(a), 384.0f + 60.0f * std::sin(a), 384.0f + 118.0f * std::cos(a),
               384.0f + 118.0f * std::sin(a), kGold);
    }
    c.Disc(384.0f, 384.0f, 20.0f, kGold, 0xFF806010u);
    // Lamp A, 8 frames of 32 x 64 at (32 a, 256): a light that climbs the lamp.
    for (int a = 0; a < 8; ++a) {
        const int x = 32 * a;
        c.Fill(x + 10, 256, x + 22, 320, 0xFF202830u);
        c.Fill(x + 10, 312 - 7 * a, x + 22, 320 - 7 * a, 0xFF40FF80u);
    }
    // Lamp B, 8 frames of 128 x 16 from (0, 352): a bar whose lit part runs left to right.
    for (int b = 0; b < 8; ++b) {
        const int y = 16 * (b + 22);
        c.Fill(0, y + 4, 128, y + 12, 0xFF202830u);
        c.Fill(16 * b, y + 4, 16 * b + 16, y + 12, 0xFFFF8040u);
    }
}

// ---- "a-menu2": the ring labels and the opaque mask ----

void PaintLabelSheet(Canvas& c) {
    const char* names[6] = {"EXIT", "START", "SOUND", "CONFIG", "REPLAY", "LEVEL"};
    for (int k = 0; k < 6; ++k) {
        const int x0 = k < 4 ? 0 : 256, y0 = k < 4 ? 128 * k : 128 * (k - 4);
        c.Fill(x0 + 4, y0 + 24, x0 + 252, y0 + 104, 0xD0182840u);
        c.Outline(x0 + 4, y0 + 24, x0 + 252, y0 + 104, TintColour(k * 7 + 3), 4);
        // Left-aligned: the wheel covers the label's right end.
        LeftText(c, x0 + 16, y0 + 24, y0 + 104, names[k], kWhite, 5);
    }
    // The mask cell: opaque, the colour of the panel around the window.
    c.Fill(480, 480, 512, 512, kNavy);
}

// ---- "a-menu3": captions, digits, names, box words and banners ----

void PaintCaptionSheet(Canvas& c) {
    const char* captions[6] = {"EXIT THE GAME",     "START A NEW GAME", "MUSIC AND SOUND VOLUME",
                               "KEY CONFIGURATION", "WATCH A REPLAY",   "CHOOSE THE DIFFICULTY"};
    for (int i = 0; i < 6; ++i) {
        LeftText(c, 8, 32 * i, 32 * i + 32, captions[i], kWhite, 3);
    }
    // The volume line: the heading from x 256, its digits from 366 and 382. The heading keeps to the
    // cell's first 108 pixels and the digits are narrow, so that "VOLUME", the tens and the units
    // stand apart.
    LeftText(c, 2, 192, 224, "VOLUME", kGold, 3);
    for (int n = 0; n < 10; ++n) {
        NarrowDigit(c, 24 * n, 224, n, kWhite);
    }
    // The pointer (240, 224)-(264, 256): a solid arrow pointing right.
    c.Polygon({{242.0f, 228.0f}, {262.0f, 240.0f}, {242.0f, 252.0f}}, kWhite);
    // The demo's pulsing caption; the demo label of the start-up sheet tells which button ends it.
    CentredText(c, 0, 256, 512, 288, "DEMO PLAY", kWhite, 3);
    const char* levels[3] = {"EASY", "NORMAL", "HARD"};
    for (int i = 0; i < 3; ++i) {
        CentredText(c, 128 * i, 288, 128 * i + 128, 320, levels[i], kWhite, 3);
    }
    // Shown just left of the difficulty's name, so it keeps to the cell's first 64 pixels.
    LeftText(c, 388, 288, 320, "LV.", kGold, 3);
    const char* columns[4] = {"FILE", "STAGE", "LEVEL", "SCORE"};
    for (int i = 0; i < 4; ++i) {
        CentredText(c, 128 * i, 320, 128 * i + 128, 352, columns[i], kGold, 3);
    }
    CentredText(c, 0, 352, 96, 384, "START?", kWhite, 2);
    CentredText(c, 96, 352, 160, 384, "YES", kWhite, 3);
    CentredText(c, 160, 352, 256, 384, "NO", kWhite, 3);
    CentredText(c, 0, 448, 512, 480, "PUSH A BUTTON", kWhite, 3);
    CentredText(c, 0, 480, 512, 512, "OSTREVANE", kSteel, 3);
}

} // namespace

void PaintTitleSheet(Canvas& canvas, const std::string& stem) {
    if (stem == "a-op1") {
        PaintOpeningSheet(canvas);
    } else if (stem == "a-sousa") {
        PaintCardSheet(canvas);
    } else if (stem == "a-title_c2" || stem == "a-menu1" || stem == "a-menu2" || stem == "a-menu3") {
        // Transparent around the pictures, so only the drawn cells show.
        canvas.Clear(0, 0, canvas.Width(), canvas.Height());
        if (stem == "a-title_c2") {
            PaintLogoSheet(canvas);
        } else if (stem == "a-menu1") {
            PaintMenuFrameSheet(canvas);
        } else if (stem == "a-menu2") {
            PaintLabelSheet(canvas);
        } else {
            PaintCaptionSheet(canvas);
        }
    }
}
