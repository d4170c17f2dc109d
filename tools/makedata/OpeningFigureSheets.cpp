#include "OpeningFigureSheets.h"

#include <cmath>
#include <vector>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kLight = 0xFFE0E0E0u;

// ---- "a-op7": the fleet, the lights, the fortress and the flash ----

// A ship's hull seen from above, nose to the right, filling the cell.
void Hull(Canvas& c, int x0, int y0, int w, int h, uint32_t body, uint32_t deck) {
    const float x = static_cast<float>(x0), y = static_cast<float>(y0);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    c.Polygon({{x + 4, y + fh * 0.35f},
               {x + fw * 0.7f, y + fh * 0.2f},
               {x + fw - 4, y + fh * 0.5f},
               {x + fw * 0.7f, y + fh * 0.8f},
               {x + 4, y + fh * 0.65f}},
              body);
    c.Fill(x0 + w / 5, y0 + h * 2 / 5, x0 + w * 3 / 5, y0 + h * 3 / 5, deck);
    c.Fill(x0 + w / 2, y0 + h * 3 / 10, x0 + w / 2 + w / 12, y0 + h * 7 / 10, 0xFF505868u);
    for (int k = 0; k < 10; ++k) {
        const int lx = x0 + w / 6 + k * w / 16;
        c.Fill(lx, y0 + h / 2 - 1, lx + 3, y0 + h / 2 + 2, 0xFFFFE080u);
    }
}

void PaintFleet(Canvas& c) {
    Hull(c, 0, 0, 512, 128, 0xFF8890A0u, 0xFFB0B8C8u);
    Hull(c, 0, 416, 288, 96, 0xFF708090u, 0xFF98A8B8u);
    // The engines' six frames: a flame that flickers.
    for (int f = 0; f < 6; ++f) {
        const int x = 80 * f;
        c.Clear(x, 352, x + 80, 384);
        const float len = 24.0f + 6.0f * static_cast<float>((f * 5) % 6);
        c.Disc(x + 40.0f, 368.0f, len / 2.0f, 0xFFFFFFFFu, 0x004080FFu);
        c.Disc(x + 40.0f, 368.0f, 6.0f, 0xFFFFFFFFu, 0xFFA0D0FFu);
    }
    // The drifting lights: four frames of a soft glow that breathes.
    for (int f = 0; f < 4; ++f) {
        const int x = 96 * f;
        c.Clear(x, 384, x + 96, 416);
        c.Disc(x + 48.0f, 400.0f, 12.0f + 3.0f * static_cast<float>(f), 0xFFFFF0D0u, 0x00FF9040u);
    }
    // The flash's streak.
    c.Clear(480, 352, 512, 388);
    c.Disc(496.0f, 370.0f, 16.0f, kWhite, 0x00FFFFFFu);
}

void PaintFortress(Canvas& c) {
    // The hull: a dark crescent with a glowing heart.
    c.Clear(0, 128, 192, 288);
    c.Polygon({{96, 132}, {188, 200}, {160, 284}, {96, 250}, {32, 284}, {4, 200}}, 0xFF403050u);
    c.Polygon({{96, 150}, {170, 204}, {96, 236}, {22, 204}}, 0xFF604878u);
    c.Disc(96.0f, 206.0f, 18.0f, 0xFFFFC0FFu, 0xFF8040A0u);
    // The core's five frames: a pulsing eye.
    for (int f = 0; f < 5; ++f) {
        const int x = 192 + 64 * f;
        c.Clear(x, 128, x + 64, 192);
        c.Disc(x + 32.0f, 160.0f, 14.0f + 3.0f * static_cast<float>(f), 0xFFFFFFFFu, 0x00C060FFu);
        c.Ring(x + 32.0f, 160.0f, 26.0f, 2.0f, 0xFFE0A0FFu);
    }
    // The main beam's cell: a hot glow the beam is stretched from.
    c.Clear(192, 192, 288, 288);
    c.Disc(240.0f, 240.0f, 46.0f, kWhite, 0x00FFFFFFu);
    // The spine's seven frames; the later ones lit up.
    for (int f = 0; f < 7; ++f) {
        const int x = 288 + 32 * f;
        c.Clear(x, 192, x + 32, 288);
        c.Fill(x + 10, 196, x + 22, 284, 0xFF504060u);
        const uint32_t light = f >= 3 ? 0xFFFF80FFu : 0xFF806090u;
        for (int k = 0; k < 5; ++k) {
            const int y = 204 + 16 * k + (f % 3) * 4;
            c.Fill(x + 13, y, x + 19, y + 6, light);
        }
    }
    // The wings' eight frames: a blade with a light that runs along it.
    for (int f = 0; f < 8; ++f) {
        const int x = 64 * f;
        c.Clear(x, 288, x + 64, 352);
        c.Polygon({{static_cast<float>(x + 4), 320.0f},
                   {static_cast<float>(x + 60), 296.0f},
                   {static_cast<float>(x + 60), 344.0f}},
                  0xFF483858u);
        c.Disc(x + 10.0f + 6.0f * static_cast<float>(f), 320.0f, 5.0f, 0xFFFFD0FFu, 0x00A040FFu);
    }
    // The core's glow and the ring of the flash: one round light, tinted by who draws it.
    c.Clear(384, 384, 512, 512);
    c.Disc(448.0f, 448.0f, 62.0f, kWhite, 0x00FFFFFFu);
    c.Ring(448.0f, 448.0f, 56.0f, 3.0f, 0xC0FFFFFFu);
    // The wing beams' eight cells, three to a row.
    for (int f = 0; f < 8; ++f) {
        const int x = 288 + 32 * (f % 3), y = 416 + 32 * (f / 3);
        c.Clear(x, y, x + 32, y + 32);
        c.Disc(x + 16.0f, y + 16.0f, 10.0f + static_cast<float>(f % 4), kWhite, 0x00FFFFFFu);
    }
}

// ---- "a-op8": the pilots' portraits and name plates ----

void Portrait(Canvas& c, int x0, uint32_t hair, uint32_t suit) {
    c.Fill(x0, 0, x0 + 128, 128, 0xFF182838u);
    c.Outline(x0, 0, x0 + 128, 128, 0xFF80C0E0u, 2);
    c.Polygon({{x0 + 24.0f, 128.0f}, {x0 + 64.0f, 92.0f}, {x0 + 104.0f, 128.0f}}, suit);
    c.Disc(x0 + 64.0f, 60.0f, 28.0f, 0xFFF0D0B0u, 0xFFC09878u);
    c.Fill(x0 + 36, 28, x0 + 92, 46, hair);
    c.Fill(x0 + 52, 56, x0 + 58, 62, 0xFF202020u);
    c.Fill(x0 + 70, 56, x0 + 76, 62, 0xFF202020u);
}

void Plate(Canvas& c, int row, const std::string& name) {
    const int y = 32 * row;
    c.Fill(0, y, 96, y + 32, 0xFF303840u);
    c.Outline(0, y, 96, y + 32, kWhite, 2);
    c.Text(6, y + 9, name, kWhite, 2, 2);
}

void PaintRecordSheet(Canvas& c) {
    c.Clear(0, 0, 512, 512);
    Portrait(c, 0, 0xFF503820u, 0xFF405878u);
    Portrait(c, 128, 0xFFC0C8D8u, 0xFF704060u);
    Plate(c, 14, "SLAINE");
    Plate(c, 15, "ZEVIVO");
}

// ---- "a-op6": the tactical display, light grey so the teal tint reads ----

void Label(Canvas& c, int x0, int y0, int x1, int y1, const std::string& text) {
    c.Clear(x0, y0, x1, y1);
    c.Outline(x0, y0, x1, y1, kLight);
    c.Text(x0 + 3, y0 + (y1 - y0 - 7) / 2, text, kWhite);
}

void PaintDisplaySheet(Canvas& c) {
    c.Clear(0, 0, 512, 512);
    // The disc with its rings and ticks.
    for (float r : {124.0f, 90.0f, 56.0f}) {
        c.Ring(128.0f, 128.0f, r, 2.0f, kLight);
    }
    for (int k = 0; k < 36; ++k) {
        const float a = static_cast<float>(k) * 0.174533f;
        c.Line(128.0f + std::cos(a) * 112.0f, 128.0f + std::sin(a) * 112.0f, 128.0f + std::cos(a) * 124.0f,
               128.0f + std::sin(a) * 124.0f, kWhite);
    }
    c.Line(128.0f, 8.0f, 128.0f, 248.0f, 0x80FFFFFFu);
    c.Line(8.0f, 128.0f, 248.0f, 128.0f, 0x80FFFFFFu);
    // The outer ring, broken in segments.
    for (int k = 0; k < 12; k += 2) {
        const float a0 = static_cast<float>(k) * 0.5236f;
        for (float t = 0.0f; t < 0.45f; t += 0.01f) {
            c.Disc(384.0f + std::cos(a0 + t) * 118.0f, 128.0f + std::sin(a0 + t) * 118.0f, 3.0f, kWhite,
                   kLight);
        }
    }
    // The inner sight.
    c.Ring(64.0f, 320.0f, 48.0f, 3.0f, kWhite);
    c.Line(64.0f, 264.0f, 64.0f, 376.0f, kLight);
    c.Line(8.0f, 320.0f, 120.0f, 320.0f, kLight);
    // The status panel.
    c.Fill(128, 256, 256, 384, 0x60FFFFFFu);
    c.Outline(128, 256, 256, 384, kWhite, 2);
    c.Text(140, 268, "STATUS", kWhite, 2, 2);
    for (int k = 0; k < 5; ++k) {
        c.Fill(140, 300 + 14 * k, 140 + 40 + 17 * k, 308 + 14 * k, kLight);
    }
    // A pulse ring, a pointer, the unit icons.
    c.Clear(0, 384, 64, 448);
    c.Ring(32.0f, 416.0f, 28.0f, 3.0f, kWhite);
    c.Clear(128, 384, 160, 412);
    c.Polygon({{130, 390}, {158, 398}, {130, 406}}, kWhite);
    c.Clear(64, 384, 96, 416);
    c.Polygon({{80, 388}, {92, 412}, {68, 412}}, kWhite);
    c.Clear(160, 384, 192, 416);
    c.Polygon({{176, 386}, {190, 400}, {176, 414}, {162, 400}}, kWhite);
    // The two lines the frame is stretched from: one across, one down.
    c.Clear(64, 416, 128, 448);
    c.Fill(64, 431, 96, 433, kLight);
    c.Fill(111, 416, 113, 448, kLight);
    // The course dot, the target mark, the pointer stem.
    c.Clear(128, 416, 160, 448);
    c.Disc(144.0f, 432.0f, 6.0f, kWhite, kLight);
    Label(c, 160, 416, 224, 448, "TARGET");
    c.Clear(224, 416, 256, 448);
    c.Fill(224, 431, 256, 433, kWhite);
    c.Polygon({{248, 426}, {256, 432}, {248, 438}}, kWhite);
    // Captions of the groups and the marks.
    Label(c, 256, 432, 384, 448, "OBJECTIVE");
    for (int k = 0; k < 4; ++k) {
        Label(c, 0, 448 + 16 * k, 112, 464 + 16 * k, std::string("GROUP ") + static_cast<char>('A' + k));
    }
    Label(c, 128, 448, 240, 480, "FLEET 1");
    Label(c, 128, 480, 240, 512, "FLEET 2");
    Label(c, 240, 448, 320, 464, "ENEMY");
    Label(c, 240, 464, 320, 480, "ALLY");
    Label(c, 320, 448, 448, 480, "JUMP POINT");
    Label(c, 384, 480, 512, 512, "ETA 00:48");
    c.Clear(320, 480, 384, 512);
    c.Ring(352.0f, 496.0f, 14.0f, 2.0f, kWhite);
    c.Polygon({{352, 484}, {362, 504}, {342, 504}}, kLight);
}

// ---- "a-op11": the backdrop behind the records ----

void PaintRecordBackdrop(Canvas& c) {
    c.Fill(0, 0, 512, 512, 0xFF0A1830u);
    for (int y = 0; y < 512; y += 32) {
        c.Fill(0, y, 512, y + 1, 0xFF2A4870u);
    }
    for (int x = 0; x < 512; x += 32) {
        c.Fill(x, 0, x + 1, 512, 0xFF2A4870u);
    }
    c.Ring(256.0f, 256.0f, 180.0f, 8.0f, 0xFF5090D0u);
    c.Ring(256.0f, 256.0f, 120.0f, 4.0f, 0xFF80C0FFu);
    c.Polygon({{256, 120}, {380, 330}, {132, 330}}, 0xFF305880u);
    c.Text(156, 400, "SERVICE RECORD", 0xFFB0D8FFu, 3, 3);
}

} // namespace

void PaintOpeningFigureSheet(Canvas& canvas, const std::string& stem) {
    if (stem == "a-op7") {
        canvas.Clear(0, 0, canvas.Width(), canvas.Height());
        PaintFleet(canvas);
        PaintFortress(canvas);
    } else if (stem == "a-op8") {
        PaintRecordSheet(canvas);
    } else if (stem == "a-op6") {
        PaintDisplaySheet(canvas);
    } else if (stem == "a-op11") {
        PaintRecordBackdrop(canvas);
    }
}
