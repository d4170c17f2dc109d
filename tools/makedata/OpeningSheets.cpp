#include "OpeningSheets.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kShadow = 0xFF101010u;

void CentredText(Canvas& c, int x0, int y0, int x1, int y1, const std::string& text, uint32_t colour, int s) {
    const int x = x0 + (x1 - x0 - Canvas::TextWidth(text, s)) / 2;
    const int y = y0 + (y1 - y0 - 7 * s) / 2;
    c.Text(x + 1, y + 1, text, kShadow, s, s);
    c.Text(x, y, text, colour, s, s);
}

// ---- "a-op2": a planet seen from orbit over a city of lights ----

void PaintOrbitPicture(Canvas& c) {
    c.Fill(0, 0, 512, 512, 0xFF03060Eu);
    for (int i = 0; i < 160; ++i) {
        const int x = (i * 131) % 512, y = (i * 47 + i * i * 3) % 512;
        c.Fill(x, y, x + 2, y + 2, 0xFFD0D8FFu);
    }
    c.Disc(256.0f, 620.0f, 360.0f, 0xFF3070B0u, 0xFF0C2040u);
    c.Ring(256.0f, 620.0f, 360.0f, 6.0f, 0xFF90D0FFu);
    for (int i = 0; i < 60; ++i) {
        const int x = 96 + (i * 53) % 320, y = 380 + (i * 29) % 110;
        c.Fill(x, y, x + 3, y + 3, 0xFFFFD060u);
    }
    CentredText(c, 0, 40, 512, 100, "ORBIT", kWhite, 5);
}

// ---- "a-parsonal": the file card that drifts up, a face and lines of text ----

void PaintFileCard(Canvas& c) {
    c.Clear(0, 0, 512, 512);
    c.Fill(64, 64, 448, 448, 0xC0102030u);
    c.Outline(64, 64, 448, 448, 0xFF60C0FFu, 3);
    c.Fill(88, 96, 216, 240, 0xFF203850u);
    c.Disc(152.0f, 150.0f, 36.0f, 0xFFF0C8A0u, 0xFFC09070u);
    c.Fill(112, 196, 192, 240, 0xFF406080u);
    CentredText(c, 232, 96, 432, 128, "PERSONAL", kWhite, 3);
    CentredText(c, 232, 136, 432, 168, "FILE 0417", 0xFF90E0FFu, 3);
    for (int row = 0; row < 6; ++row) {
        const int y = 272 + row * 26;
        c.Fill(96, y, 96 + 300 - (row * 37) % 120, y + 8, 0xFF80A0C0u);
    }
}

// ---- "a-Op3", rows 0-95: a band of light the second scene sweeps across ----

void PaintBand(Canvas& c) {
    c.Clear(0, 0, 512, 96);
    for (int y = 0; y < 96; ++y) {
        const float t = 1.0f - std::fabs(static_cast<float>(y) - 64.0f) / 64.0f;
        const int a = static_cast<int>(std::max(0.0f, t) * 255.0f);
        c.Fill(0, y, 512, y + 1, Argb(a, 120, 200, 255));
    }
    CentredText(c, 0, 40, 512, 88, "OSTREVANE", kWhite, 4);
}

// ---- "a-op5-1": the ground the battle flies over, seamless top to bottom ----

void PaintBattleGround(Canvas& c) {
    c.Fill(0, 0, 512, 512, 0xFF2C3A24u);
    for (int y = 0; y < 512; y += 64) {
        c.Fill(0, y, 512, y + 2, 0xFF3E5030u);
    }
    for (int x = 0; x < 512; x += 64) {
        c.Fill(x, 0, x + 2, 512, 0xFF3E5030u);
    }
    // A river and a road, so the scroll reads.
    for (int y = 0; y < 512; ++y) {
        const int x = 180 + static_cast<int>(40.0f * std::sin(static_cast<float>(y) * 6.2831853f / 512.0f));
        c.Fill(x, y, x + 36, y + 1, 0xFF285080u);
    }
    c.Fill(380, 0, 396, 512, 0xFF807860u);
    for (int i = 0; i < 12; ++i) {
        const int x = 40 + (i * 71) % 420, y = (i * 97) % 480;
        c.Fill(x, y, x + 28, y + 20, 0xFF605848u);
        c.Outline(x, y, x + 28, y + 20, 0xFFA09070u);
    }
}

// ---- "a-op4": the speaker's large image behind the tactical display's message window ----

// The whole sheet is drawn faintly and half again as large: a head and shoulders in a helmet,
// looking left, on a dark ground with scan lines.
void PaintSpeakerPortrait(Canvas& c) {
    c.Fill(0, 0, 512, 512, 0xFF0A1420u);
    for (int y = 0; y < 512; y += 4) {
        c.Fill(0, y, 512, y + 1, 0xFF142838u);
    }
    const uint32_t suit = 0xFF3C5A78u, skin = 0xFFD8B090u, helmet = 0xFF8C9CB0u, visor = 0xFF60D0FFu;
    c.Polygon({{96.0f, 512.0f}, {140.0f, 380.0f}, {372.0f, 380.0f}, {416.0f, 512.0f}}, suit);
    c.Fill(220, 330, 292, 390, skin); // the neck
    c.Disc(256.0f, 250.0f, 112.0f, helmet, 0xFF5C6C80u);
    c.Disc(248.0f, 268.0f, 72.0f, skin, 0xFFB08868u);
    c.Fill(180, 222, 312, 254, visor); // the visor over the eyes
    c.Fill(180, 222, 312, 226, 0xFFE0F8FFu);
    c.Fill(222, 300, 262, 306, 0xFF804838u); // the mouth
    c.Ring(256.0f, 250.0f, 112.0f, 4.0f, 0xFFC8D4E0u);
    c.Fill(140, 420, 200, 440, 0xFFFFC828u); // a rank badge
    CentredText(c, 0, 460, 512, 500, "COMMANDER", kWhite, 3);
}

// ---- slot 2, cell (480, 480)-(512, 512): the demo missile, nose down ----

void PaintMissile(Canvas& c) {
    c.Clear(480, 480, 512, 512);
    c.Fill(493, 484, 499, 506, 0xFFD0D0D8u);
    c.Polygon({{493.0f, 506.0f}, {499.0f, 506.0f}, {496.0f, 511.0f}}, 0xFFFF4020u);
    c.Polygon({{493.0f, 484.0f}, {487.0f, 481.0f}, {493.0f, 490.0f}}, 0xFF8090A0u);
    c.Polygon({{499.0f, 484.0f}, {505.0f, 481.0f}, {499.0f, 490.0f}}, 0xFF8090A0u);
    c.Fill(494, 480, 498, 484, 0xFFFFC040u);
}

} // namespace

void PaintOpeningSheet(Canvas& canvas, const std::string& stem) {
    if (stem == "a-op2") {
        PaintOrbitPicture(canvas);
    } else if (stem == "a-parsonal") {
        PaintFileCard(canvas);
    } else if (stem == "a-Op3") {
        PaintBand(canvas);
    } else if (stem == "a-op5-1") {
        PaintBattleGround(canvas);
    } else if (stem == "a-op4") {
        PaintSpeakerPortrait(canvas);
    }
}

void PaintOpeningCells(Canvas& canvas, int slot) {
    if (slot == 0) {
        // The story bars stretch the texel at (8, 500): black.
        canvas.Fill(0, 496, 16, 504, kBlack);
    } else if (slot == 2) {
        PaintMissile(canvas);
    }
}
