#include "GroundForceSheets.h"

#include <cmath>

namespace {

// Sprites face down their cell: an entry's nose is the bottom edge.
constexpr uint32_t kDark = 0xFF30343Au, kSteel = 0xFFB0B4BCu, kWhite = 0xFFFFFFFFu, kRed = 0xFFFF3020u;
constexpr uint32_t kConcrete = 0xFF8C8C84u, kScorch = 0xFF2A2420u;

// A hangar: a hall whose two doors slide apart over frames 4-7; a light runs round it while idle.
void Hangar(Canvas& c, int x, int y, int frame, bool broken) {
    c.Clear(x, y, x + 64, y + 64);
    c.Fill(x + 4, y + 6, x + 60, y + 60, broken ? kScorch : 0xFF6E7468u);
    c.Outline(x + 4, y + 6, x + 60, y + 60, kDark, 2);
    const int open = frame >= 4 ? (frame - 3) * 6 : 0; // 6..24 px each side
    c.Fill(x + 10, y + 40, x + 54, y + 60, 0xFF101010u);
    c.Fill(x + 10, y + 40, x + 32 - open, y + 60, broken ? 0xFF403830u : kSteel);
    c.Fill(x + 32 + open, y + 40, x + 54, y + 60, broken ? 0xFF403830u : kSteel);
    if (broken) {
        c.Disc(x + 22.0f, y + 22.0f, 10.0f, 0xFF201810u, 0x00201810u);
        c.Disc(x + 44.0f, y + 30.0f, 8.0f, 0xFF201810u, 0x00201810u);
        c.Line(x + 8.0f, y + 10.0f, x + 56.0f, y + 36.0f, 0xFF605040u);
        return;
    }
    const float lx = x + 10.0f + 11.0f * static_cast<float>(frame % 4);
    c.Disc(lx, y + 14.0f, 3.0f, kRed, WithAlpha(kRed, 0));
    c.Text(x + 22, y + 20, "H", kWhite);
}

// An emplacement: a round gun pit whose cover opens over frames 4-7 to show the gun.
void Emplacement(Canvas& c, int x, int y, int frame, bool broken) {
    c.Clear(x, y, x + 64, y + 64);
    c.Fill(x + 6, y + 6, x + 58, y + 58, broken ? kScorch : kConcrete);
    c.Outline(x + 6, y + 6, x + 58, y + 58, kDark, 2);
    c.Disc(x + 32.0f, y + 32.0f, 20.0f, 0xFF202020u, 0xFF404040u);
    if (broken) {
        c.Line(x + 14.0f, y + 14.0f, x + 50.0f, y + 50.0f, 0xFF806040u);
        c.Line(x + 50.0f, y + 14.0f, x + 14.0f, y + 50.0f, 0xFF806040u);
        return;
    }
    const float open = frame >= 4 ? static_cast<float>(frame - 3) * 4.0f : 0.0f;
    if (frame >= 4) {
        c.Fill(x + 30, y + 32, x + 34, y + 32 + static_cast<int>(open * 4.0f), kDark);
        c.Disc(x + 32.0f, y + 32.0f, 8.0f, kSteel, 0xFF606870u);
    }
    c.Fill(x + 12, y + 12, x + 32 - static_cast<int>(open * 4.0f), y + 52, 0xFF9A9A90u);
    c.Fill(x + 32 + static_cast<int>(open * 4.0f), y + 12, x + 52, y + 52, 0xFF9A9A90u);
    c.Disc(x + 10.0f + 12.0f * static_cast<float>(frame % 4), y + 58.0f, 2.0f, kRed, kRed);
}

// The installation: a plant with four stacks whose lights run over four 128-px frames.
void Installation(Canvas& c, int x, int y, int frame) {
    c.Clear(x, y, x + 128, y + 128);
    c.Fill(x + 8, y + 8, x + 120, y + 120, 0xFF5A5E58u);
    c.Outline(x + 8, y + 8, x + 120, y + 120, kDark, 3);
    for (int s = 0; s < 4; ++s) {
        const float cx = x + 36.0f + 56.0f * (s % 2), cy = y + 36.0f + 56.0f * (s / 2);
        c.Disc(cx, cy, 16.0f, 0xFF909890u, 0xFF404440u);
        c.Disc(cx, cy, 6.0f, s == frame ? 0xFFFFE040u : 0xFF202020u, kDark);
    }
}

// A gun post of the fixed-gun family: square base, long barrel toward the nose.
void FixedGun(Canvas& c, int x, int y, int frame) {
    c.Clear(x, y, x + 32, y + 32);
    c.Fill(x + 4, y + 4, x + 28, y + 24, 0xFF6A6A7Au);
    c.Outline(x + 4, y + 4, x + 28, y + 24, kDark, 1);
    c.Fill(x + 14, y + 14, x + 18, y + 32, kDark);
    c.Disc(x + 16.0f, y + 14.0f, 6.0f, kSteel, 0xFF505860u);
    c.Disc(x + 8.0f, y + 8.0f, 1.5f, frame % 2 == 0 ? kRed : 0xFF801010u, kRed);
}

// A tank: tracks down both sides, a turret with its gun toward the nose; the tracks run with the frame.
void Tank(Canvas& c, int x, int y, int frame, uint32_t body) {
    c.Clear(x, y, x + 32, y + 32);
    c.Fill(x + 4, y + 3, x + 10, y + 29, kDark);
    c.Fill(x + 22, y + 3, x + 28, y + 29, kDark);
    for (int k = 0; k < 4; ++k) {
        const int ty = y + 4 + (k * 7 + frame * 2) % 25;
        c.Fill(x + 4, ty, x + 10, ty + 1, 0xFF707070u);
        c.Fill(x + 22, ty, x + 28, ty + 1, 0xFF707070u);
    }
    c.Fill(x + 10, y + 5, x + 22, y + 27, body);
    c.Disc(x + 16.0f, y + 14.0f, 5.0f, Mix(body, kWhite, 0.3f), body);
    c.Fill(x + 15, y + 16, x + 17, y + 30, kDark);
}

// The armoured carrier's wreck, eight looks: the burnt hull with its tracks torn, a scorch mark
// around it and the turret ring open; the look number moves the tears and the smoke.
void CarrierWreck(Canvas& c, int x, int y, int look) {
    c.Clear(x, y, x + 32, y + 32);
    c.Disc(x + 16.0f, y + 16.0f, 15.0f, 0x90201810u, 0x00201810u);
    const int tear = 6 + (look * 5) % 14;
    c.Fill(x + 4, y + 3, x + 10, y + 3 + tear, 0xFF2A2A2Au);
    c.Fill(x + 4, y + 6 + tear, x + 10, y + 29, 0xFF2A2A2Au);
    c.Fill(x + 22, y + 3, x + 28, y + 26 - tear / 2, 0xFF2A2A2Au);
    c.Fill(x + 22, y + 29 - tear / 2, x + 28, y + 29, 0xFF2A2A2Au);
    c.Fill(x + 10, y + 5, x + 22, y + 27, 0xFF4A4C40u);
    c.Outline(x + 10, y + 5, x + 22, y + 27, 0xFF26241Eu, 1);
    c.Disc(x + 16.0f, y + 14.0f, 5.0f, 0xFF141210u, 0xFF3A3026u);
    c.Line(x + 11.0f, y + 8.0f + look % 4, x + 21.0f, y + 24.0f - look % 3, 0xFF26241Eu);
    const float sx = x + 8.0f + static_cast<float>((look * 3) % 16);
    const float sy = y + 8.0f + static_cast<float>((look * 7) % 16);
    c.Disc(sx, sy, 3.0f, 0xC0FF8020u, 0x40802010u);
}

// The pop-up turret: frames 48-55 a hatch opening, 56-63 the raised gun turning its light.
void PopUp(Canvas& c, int x, int y, int frame) {
    c.Clear(x, y, x + 32, y + 32);
    c.Fill(x + 3, y + 3, x + 29, y + 29, kConcrete);
    c.Outline(x + 3, y + 3, x + 29, y + 29, kDark, 1);
    if (frame < 8) {
        const int open = frame * 12 / 8;
        c.Fill(x + 6, y + 6, x + 16 - open, y + 26, 0xFF606060u);
        c.Fill(x + 16 + open, y + 6, x + 26, y + 26, 0xFF606060u);
        return;
    }
    c.Disc(x + 16.0f, y + 15.0f, 9.0f, kSteel, 0xFF505860u);
    c.Fill(x + 15, y + 18, x + 17, y + 31, kDark);
    c.Disc(x + 16.0f, y + 15.0f, 2.5f, (frame % 2) == 0 ? kRed : 0xFFFFC040u, kRed);
}

// A gun post on the second enemy sheet: a dome on a round pad.
void Dome(Canvas& c, int x, int y, int frame, uint32_t body) {
    c.Clear(x, y, x + 32, y + 32);
    c.Disc(x + 16.0f, y + 16.0f, 13.0f, 0xFF707868u, 0xFF505848u);
    c.Disc(x + 16.0f, y + 14.0f, 7.0f, body, Mix(body, kDark, 0.5f));
    c.Fill(x + 15, y + 18, x + 17, y + 29, kDark);
    c.Disc(x + 8.0f + static_cast<float>(frame % 8) * 2.0f, y + 26.0f, 1.5f, kRed, kRed);
}

// A radar dish, the decoration and the equipment carrier's look: it turns with the frame.
void Dish(Canvas& c, int x, int y, int frame) {
    c.Clear(x, y, x + 32, y + 32);
    c.Fill(x + 12, y + 18, x + 20, y + 30, 0xFF606060u);
    const float a = static_cast<float>(frame) * 0.785f;
    c.Line(x + 16.0f - std::cos(a) * 12.0f, y + 12.0f - std::sin(a) * 5.0f, x + 16.0f + std::cos(a) * 12.0f,
           y + 12.0f + std::sin(a) * 5.0f, 0xFFE0E0E0u);
    c.Disc(x + 16.0f, y + 12.0f, 4.0f, kWhite, kSteel);
}

// The item carrier: a small craft with a yellow pod, its rotor blurring over six frames.
void ItemCarrier(Canvas& c, int x, int y, int frame) {
    c.Clear(x, y, x + 32, y + 32);
    c.Polygon({{x + 16.0f, y + 30.0f}, {x + 8.0f, y + 10.0f}, {x + 24.0f, y + 10.0f}}, 0xFF90A0B0u);
    c.Disc(x + 16.0f, y + 16.0f, 6.0f, 0xFFFFE040u, 0xFFC09000u);
    const float a = static_cast<float>(frame) * 0.5236f;
    c.Line(x + 16.0f - std::cos(a) * 14.0f, y + 12.0f - std::sin(a) * 14.0f, x + 16.0f + std::cos(a) * 14.0f,
           y + 12.0f + std::sin(a) * 14.0f, 0xC0FFFFFFu);
}

// A hull with tracks and a turret ring, bow at the bottom; 48 px wide cells.
void Hull(Canvas& c, int x, int y, int w, int h, int frame, uint32_t body) {
    c.Clear(x, y, x + w, y + h);
    c.Fill(x + 3, y + 4, x + 11, y + h - 4, kDark);
    c.Fill(x + w - 11, y + 4, x + w - 3, y + h - 4, kDark);
    for (int k = 0; k < 5; ++k) {
        const int ty = y + 5 + (k * 8 + frame * 2) % (h - 10);
        c.Fill(x + 3, ty, x + 11, ty + 1, 0xFF808080u);
        c.Fill(x + w - 11, ty, x + w - 3, ty + 1, 0xFF808080u);
    }
    c.Polygon({{x + 11.0f, y + 5.0f},
               {x + w - 11.0f, y + 5.0f},
               {x + w - 11.0f, y + h - 12.0f},
               {x + w / 2.0f, y + h - 4.0f},
               {x + 11.0f, y + h - 12.0f}},
              body);
    c.Ring(x + w / 2.0f, y + h / 2.0f - 2.0f, 8.0f, 2.0f, Mix(body, kDark, 0.5f));
}

// A riding turret, 32 x 64: intact, or its wreck (dark, bent barrel).
void RidingTurret(Canvas& c, int x, int y, int h, bool wreck, uint32_t body) {
    c.Clear(x, y, x + 32, y + h);
    const float cy = y + h / 2.0f;
    if (wreck) {
        c.Line(x + 16.0f, cy, x + 24.0f, cy + h * 0.35f, kDark);
        c.Disc(x + 16.0f, cy, 9.0f, 0xFF403830u, kScorch);
        return;
    }
    c.Fill(x + 15, static_cast<int>(cy), x + 17, y + h - 2, kDark);
    c.Disc(x + 16.0f, cy, 9.0f, body, Mix(body, kDark, 0.5f));
}

// The river vessel: a long boat with a wake, four frames of 32 x 64.
void Vessel(Canvas& c, int x, int y, int frame) {
    c.Clear(x, y, x + 32, y + 64);
    c.Polygon({{x + 6.0f, y + 4.0f},
               {x + 26.0f, y + 4.0f},
               {x + 26.0f, y + 48.0f},
               {x + 16.0f, y + 62.0f},
               {x + 6.0f, y + 48.0f}},
              0xFF7A8088u);
    c.Fill(x + 10, y + 14, x + 22, y + 34, 0xFFC8C8C0u);
    c.Line(x + 8.0f, y + 2.0f + frame, x + 24.0f, y + 2.0f + frame, 0xC0FFFFFFu);
}

void Enemy3Cells(Canvas& c) {
    for (int f = 0; f < 8; ++f) {
        FixedGun(c, 32 * f, 64, f);                // frames 32-39
        Tank(c, 256 + 32 * f, 64, f, 0xFF6A7A4Au); // frames 40-47 (tank and carrier)
        PopUp(c, 32 * f, 96, f);                   // frames 48-55, the hatch
        PopUp(c, 256 + 32 * f, 96, 8 + f);         // frames 56-63, raised
        CarrierWreck(c, 32 * f, 160, f);           // frames 80-87, the armoured carrier's wreck
    }
}

void Enemy2Cells(Canvas& c) {
    for (int f = 0; f < 8; ++f) {
        Dome(c, 32 * f, 0, f, 0xFF90A070u);   // frames 0-7
        Dish(c, 256 + 32 * f, 0, f);          // frames 8-15
        Dome(c, 32 * f, 320, f, 0xFFC0A060u); // frames 160-167, guard posts
    }
    for (int f = 0; f < 6; ++f) {
        ItemCarrier(c, 32 * f, 416, f);
    }
}

void HullCells(Canvas& c) {
    const uint32_t light = 0xFFE8E8E8u; // tinted by the entries' colour
    for (int f = 0; f < 4; ++f) {
        Hull(c, 48 * f, 64, 48, 48, f, light);             // 502
        Hull(c, 256 + 48 * f, 64, 48, 48, f, 0xFF8A9A6Au); // 504
        Hull(c, 48 * f, 128, 48, 48, f, 0xFF6A8AA0u);      // 506
        Vessel(c, 256 + 32 * f, 192, f);                   // 500
    }
    RidingTurret(c, 192, 64, 64, false, light);
    RidingTurret(c, 224, 64, 64, true, light);
    RidingTurret(c, 448, 64, 64, false, kSteel);
    RidingTurret(c, 480, 64, 64, true, kSteel);
    RidingTurret(c, 192, 128, 64, false, 0xFF90B0C8u);
    RidingTurret(c, 224, 128, 64, true, 0xFF90B0C8u);
}

} // namespace

void PaintGroundForceStageCells(Canvas& canvas, const std::string& stem) {
    const bool stage0 = stem == "a-stage0";
    if (!stage0 && stem != "a-stage1") {
        return;
    }
    for (int f = 0; f < 8; ++f) {
        for (int broken = 0; broken < 2; ++broken) {
            if (stage0) {
                Emplacement(canvas, 64 * f, 64 * broken, f, broken == 1);
            } else {
                Hangar(canvas, 64 * f, 64 * broken, f, broken == 1);
            }
        }
    }
    for (int f = 0; f < 4; ++f) {
        Installation(canvas, 128 * f, 256, f);
        if (stage0) {
            // The ground installation's body draws its four frames from the row above and turns
            // to the row below once destroyed: standing above, scorched below.
            Installation(canvas, 128 * f, 128, f);
            canvas.FillBlend(128 * f + 8, 264, 128 * f + 120, 376, 0x90201008u);
            canvas.Line(128 * f + 20.0f, 270.0f, 128 * f + 100.0f, 370.0f, kDark);
        }
    }
}

void PaintGroundForceCells(Canvas& canvas, int slot) {
    switch (slot) {
    case 8: // a-Mboss1: the hulls' sheet in the first stages
        HullCells(canvas);
        break;
    case 23:
        Enemy2Cells(canvas);
        break;
    case 26:
        Enemy3Cells(canvas);
        break;
    default:
        break;
    }
}
