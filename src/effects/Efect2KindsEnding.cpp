// Efect2 kinds of the ending scenes, all on the screen: the ships and figures with their flames,
// gates, halos and glows; the launch figure with its parts; the caption strip, the banner, falling
// pieces, debris, the two facing ships, discs, panels, flakes and lights. A part follows its parent
// by index and keeps doing so after the parent is freed; an index outside the pool frees the part.
#include <cmath>

#include "Efect2.h"
#include "EntryPool.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "text/ControlMessage2.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr int32_t kNormal = 2;

// Ships and their flames use texture slot 48 on difficulty kNormal and slot 0 otherwise.
int32_t ShipSlot() {
    return difficulty == kNormal ? 48 : 0;
}

void Report(const char* text) {
    // Appends the line to the log of the first ControlMessage2 task; without that task the call
    // does nothing.
    if (auto* lines = static_cast<ControlMessage2*>(FindTaskByGroup(TaskGroup::ControlMessage2, 0))) {
        lines->AddTextLine(ControlMessage2::kLog, text, -1, 32.0f, 192.0f, 0.75f, 0.75f, 0.0f, 1.0f, 300);
    }
}

// The layer of a piece by its scale: the first limit it stays below, else `beyond`.
int32_t LayerByScale(float scale, float first, int32_t firstLayer, int32_t count, int32_t beyond) {
    // The limits run from first up in steps of 0.1, count of them: LayerByScale(0.95, 0.8, 1, 6,
    // 0) fails 0.8 and 0.9, stops at 1.0 and returns 3, and a scale of 1.3 or more gets beyond.
    for (int32_t n = 0; n < count; ++n) {
        if (scale < first + 0.1f * static_cast<float>(n)) {
            return firstLayer + n;
        }
    }
    return beyond;
}

// The large parts of the launch figure: cell, layer, offset, the flame and when it is added.
struct LaunchPart {
    float left, top, right, bottom;
    int32_t layer;
    float offsetX, offsetY;
    int32_t flameKind; // 0: none
    // Stored as the flame's worldX and worldY, an offset that StepLaunch scales by the part's
    // scale.
    float flameX, flameY;
    int32_t flameAt;
};
constexpr LaunchPart kLaunchParts[10] = {
    {0, 0, 80, 128, 17, -56, 28, 2019, -8, 52, 16220}, {80, 0, 160, 128, 17, 56, 28, 2019, 8, 52, 16220},
    {0, 128, 80, 256, 16, 0, 40, 2019, 0, 52, 16200},  {160, 0, 240, 192, 8, -40, 18, 2019, -8, 84, 16240},
    {240, 0, 320, 192, 8, 40, 18, 2019, 8, 84, 16240}, {320, 112, 368, 208, 17, -36, 96, 0, 0, 0, 0},
    {368, 112, 416, 208, 17, 40, 96, 0, 0, 0, 0},      {80, 128, 160, 208, 17, -96, 80, 0, 0, 0, 0},
    {80, 208, 160, 288, 17, 96, 80, 0, 0, 0, 0},       {448, 0, 512, 256, 9, 0, 0, 2018, 0, 96, 16850},
};

} // namespace

// Callers return at once on -1, so an entry freed here does no more work that step.
int32_t Efect2::ParentOf(int32_t i) {
    const int32_t p = e.intParam[i];
    if (p < 0 || p >= kEntries) {
        FreeEntry(i);
        return -1;
    }
    return p;
}

// left and right come from the caller, top and bottom from the field; StepDebris widens the sides
// to fieldLeft - 128 and 1152.
bool Efect2::OffScreen(int32_t i, float left, float right) const {
    return e.drawY[i] > fieldBottom || e.drawY[i] < fieldTop || e.drawX[i] < left || e.drawX[i] > right;
}

void Efect2::SetUpEndingKind(int32_t i, int32_t intParam) {
    const int32_t k = e.kind[i];
    // Screen kinds are placed by the x and y given to AddEntry, copied once here; later steps move
    // only drawX and drawY, which frees worldX and worldY for other uses.
    e.drawX[i] = e.worldX[i];
    e.drawY[i] = e.worldY[i];
    // Kinds below 2030 and the gates 2110 to 2112 are figures and all others are overlays, so 2111
    // goes to SetUpFigure and 2050 to SetUpOverlay.
    if (k < 2030 || (k >= 2110 && k <= 2112)) {
        SetUpFigure(i, intParam);
    } else {
        SetUpOverlay(i, intParam);
    }
}

void Efect2::SetUpFigure(int32_t i, int32_t intParam) {
    const int32_t k = e.kind[i];
    // The caller's values are kept here before any case changes them; most children are added with
    // them.
    const float x = e.drawX[i], y = e.drawY[i], sx = e.scaleX[i], sy = e.scaleY[i], a = e.angle[i];
    const float f = e.depthFactor[i];
    e.timer[i] = 0;
    e.frame[i] = 0;
    switch (k) {
    case 2000:
        e.textureSlot[i] = 0, e.alpha[i] = 255, e.drawLayer[i] = 5;
        SetCell(i, 0, 0, 32, 32);
        // The child gets this slot as its intParam, and its set-up runs inside this AddEntry,
        // before the parent's set-up ends.
        AddEntry(2001, x, y, sx, sy, a, f, i);
        break;
    case 2001:
    case 2005:
        e.intParam[i] = intParam;
        e.textureSlot[i] = k == 2001 ? 0 : ShipSlot();
        e.alpha[i] = 192;
        e.drawLayer[i] = k == 2001 ? 4 : 20;
        SetCell(i, 0, 32, 24, 48);
        break;
    case 2002:
        e.textureSlot[i] = 0, e.alpha[i] = 128, e.drawLayer[i] = 5;
        SetCell(i, 192, 192, 224, 224);
        // The angle is set before the children are added, so 2003 and 2020 also start at -0.6 rad.
        e.angle[i] = -0.6f;
        AddEntry(2003, x, y, sx, sy, e.angle[i], f, i);
        AddEntry(2020, x, y, sx, sy, e.angle[i], f, i);
        break;
    case 2003:
        e.intParam[i] = intParam;
        e.textureSlot[i] = 0, e.alpha[i] = 64, e.drawLayer[i] = 6;
        SetCell(i, 256, 192, 288, 224);
        break;
    case 2004:
        e.textureSlot[i] = ShipSlot(), e.alpha[i] = 0, e.drawLayer[i] = 51;
        e.frame[i] = 4;
        SetCell(i, 128, 0, 160, 32);
        AddEntry(2005, x, y, sx, sy, a, f, i);
        break;
    case 2006:
        e.textureSlot[i] = 0, e.alpha[i] = 255, e.drawLayer[i] = 15;
        SetCell(i, 352, 224, 384, 256);
        // The starting speed for the launch; StepLaunch multiplies it by 1.2 per step while the
        // figure accelerates.
        e.speed[i] = 0.001f;
        // Each of the ten parts gets this slot as its parent and adds its own strips in its
        // set-up.
        for (int32_t part = 2007; part <= 2016; ++part) {
            AddEntry(part, x, y, sx, sy, a, f, i);
        }
        break;
    case 2017:
        SetUpStrip(i, intParam);
        break;
    case 2018:
    case 2019: {
        e.intParam[i] = intParam;
        // An out-of-range parent falls back to this entry's own layer; in range, the flame goes
        // one layer below its part, with a floor of 0.
        const int32_t p = intParam >= 0 && intParam < kEntries ? intParam : i;
        e.textureSlot[i] = 0, e.alpha[i] = 192;
        SetCell(i, 0, 288, 32, 320);
        e.drawLayer[i] = e.drawLayer[p] > 0 ? e.drawLayer[p] - 1 : 0; // under its part
        if (k == 2018) {
            e.scaleX[i] = 2.5f;
            e.scaleY[i] = 0.0f;
        }
        break;
    }
    case 2020:
        e.intParam[i] = intParam;
        e.textureSlot[i] = 31, e.alpha[i] = 0, e.drawLayer[i] = 6;
        SetCell(i, 256, 256, 384, 384);
        break;
    case 2110:
    case 2111:
    case 2112:
        e.intParam[i] = intParam;
        e.textureSlot[i] = 33, e.alpha[i] = 0, e.drawLayer[i] = 5;
        if (k == 2110) {
            SetCell(i, 0, 384, 64, 512);
        } else if (k == 2111) {
            SetCell(i, 64, 384, 128, 512);
        } else {
            SetCell(i, 128, 384, 256, 512);
        }
        break;
    default:
        if (k >= 2007 && k <= 2016) { // the large parts of the launch figure
            SetUpLaunchPart(i, intParam);
        }
        break;
    }
}

void Efect2::SetUpLaunchPart(int32_t i, int32_t intParam) {
    const LaunchPart& part = kLaunchParts[e.kind[i] - 2007];
    e.intParam[i] = intParam;
    e.textureSlot[i] = 41, e.alpha[i] = 255;
    SetCell(i, part.left, part.top, part.right, part.bottom);
    // The layer is set before the strips are added, since SetUpStrip reads it to put each strip
    // one layer above its part.
    e.drawLayer[i] = part.layer;
    // The animated strips: offset, cell origin, cell width and height (the parent's kind fixes the
    // strip of the last part and the frame counts).
    switch (e.kind[i]) {
    case 2010:
    case 2011: {
        const float side = e.kind[i] == 2010 ? -8.0f : 8.0f;
        AddEntry(2017, side, -88.0f, 0.0f, 336.0f, 32.0f, 16.0f, i);
        AddEntry(2017, side, -64.0f, 160.0f, 256.0f, 32.0f, 32.0f, i);
        break;
    }
    case 2012:
        AddEntry(2017, -16.0f, 24.0f, 256.0f, 288.0f, 16.0f, 48.0f, i);
        break;
    case 2013:
        AddEntry(2017, 16.0f, 24.0f, 384.0f, 288.0f, 16.0f, 48.0f, i);
        break;
    case 2014:
        AddEntry(2017, -32.0f, 16.0f, 0.0f, 288.0f, 16.0f, 48.0f, i);
        break;
    case 2015:
        AddEntry(2017, 32.0f, 16.0f, 128.0f, 288.0f, 16.0f, 48.0f, i);
        break;
    case 2016:
        AddEntry(2017, 0.0f, -32.0f, 160.0f, 192.0f, 32.0f, 64.0f, i);
        break;
    default:
        break;
    }
}

void Efect2::SetUpStrip(int32_t i, int32_t intParam) {
    e.intParam[i] = intParam;
    e.textureSlot[i] = 41;
    // The arguments arrive in scaleX, scaleY, angle and depthFactor and are moved to the cell
    // origin and to velocityX and velocityY, which strips use as cell width and height; the angle
    // goes back to 0.
    e.cellOriginX[i] = e.scaleX[i];
    e.cellOriginY[i] = e.scaleY[i];
    e.velocityX[i] = e.angle[i];
    e.velocityY[i] = e.depthFactor[i];
    // lastFrame is the last frame index, with frames cycling from 0 to lastFrame: 5 frames by
    // default and 8 under parts 2010 to 2015.
    e.lastFrame[i] = 4;
    e.angle[i] = 0.0f;
    const int32_t p = intParam >= 0 && intParam < kEntries ? intParam : i;
    e.drawLayer[i] = e.drawLayer[p] + 1;
    const int32_t parentKind = e.kind[p];
    if (parentKind >= 2010 && parentKind <= 2015) {
        e.lastFrame[i] = 7;
    } else if (parentKind == 2016) {
        e.cellOriginX[i] = 160.0f;
        e.cellOriginY[i] = 192.0f;
        e.velocityX[i] = 32.0f;
        e.velocityY[i] = 64.0f;
        e.lastFrame[i] = 4;
    }
}

void Efect2::SetUpOverlay(int32_t i, int32_t intParam) {
    const int32_t k = e.kind[i];
    switch (k) {
    case 2030:
        e.textureSlot[i] = 28, e.alpha[i] = 0, e.frame[i] = 0, e.drawLayer[i] = 99;
        e.timer[i] = intParam; // the age at which it starts to fade out
        e.intParam[i] = 0;     // its age
        SetCell(i, 0, 408, 480, 440);
        break;
    case 2040:
        e.phase[i] = 4, e.intParam[i] = 0, e.drawLayer[i] = 10, e.alpha[i] = 0, e.textureSlot[i] = 51;
        SetCell(i, 0, 0, 512, 64);
        e.frame[i] = 0, e.timer[i] = 0;
        break;
    case 2050:
        SetUpPiece(i, intParam);
        break;
    case 2051:
    case 2052:
    case 2053:
        SetUpDebris(i, intParam);
        break;
    case 2054:
    case 2055:
    case 2056:
        SetUpFacingShip(i, intParam);
        break;
    case 2101:
        e.timer[i] = 0, e.textureSlot[i] = 35, e.alpha[i] = 0, e.frame[i] = 0;
        SetCell(i, 0, 0, 512, 512);
        // Values from 3 on pick texture slot 40 and count from 0 again, so 4 gives slot 40,
        // variant 1 and scale 2.4; any value still above 2 gets scale 2.6, while StepDisc treats
        // it as variant 0.
        if (intParam > 2) {
            e.textureSlot[i] = 40;
            intParam -= 3;
        }
        e.intParam[i] = intParam;
        e.scaleX[i] = e.scaleY[i] = intParam == 0 ? 2.2f : (intParam == 1 ? 2.4f : 2.6f);
        e.drawLayer[i] = 3;
        break;
    case 2102:
        e.red[i] = 255, e.green[i] = 255, e.blue[i] = 0;
        e.timer[i] = 0, e.textureSlot[i] = 36, e.alpha[i] = 0, e.frame[i] = 0;
        SetCell(i, 0, 0, 512, 512);
        e.intParam[i] = intParam;
        // The depth factor is the starting scale; StepDisc shrinks it by 0.01 per step, so 1.0
        // lasts about 100 steps.
        e.scaleX[i] = e.scaleY[i] = e.depthFactor[i];
        e.drawLayer[i] = 5;
        break;
    case 2103: {
        e.timer[i] = 0, e.textureSlot[i] = 37, e.alpha[i] = 0, e.frame[i] = 0;
        e.intParam[i] = intParam;
        static constexpr float kCells[6][4] = {{0, 256, 384, 512}, {0, 0, 384, 512}, {0, 0, 384, 512},
                                               {0, 0, 384, 384},   {0, 0, 352, 512}, {0, 32, 384, 512}};
        const int32_t v = intParam >= 0 && intParam < 6 ? intParam : 0;
        SetCell(i, kCells[v][0], kCells[v][1], kCells[v][2], kCells[v][3]);
        e.scaleX[i] = e.depthFactor[i];
        e.scaleY[i] = e.depthFactor[i] - 0.2f;
        e.drawLayer[i] = 5;
        break;
    }
    case 3100:
        SetUpFlake(i);
        break;
    case 6000:
    case 6002: {
        if (k == 6000) {
            e.speed[i] = static_cast<float>(GameRand() % 3000); // drawn, not used
            e.red[i] = 255, e.green[i] = 0, e.blue[i] = 0;
            e.phase[i] = 4;
            SetCell(i, 32, 480, 64, 512);
            e.drawLayer[i] = 15;
        } else {
            SetCell(i, 64, 480, 96, 512);
            e.drawLayer[i] = 1;
        }
        // Stored as computed; the draw takes the low byte.
        int32_t a = 32 * intParam + static_cast<int32_t>(e.depthFactor[i] * 255.0f);
        if (a > 255) {
            a -= 255;
        }
        e.alpha[i] = a;
        e.textureSlot[i] = 41;
        break;
    }
    default:
        break; // a screen kind without a set-up of its own keeps the common values
    }
}

void Efect2::SetUpPiece(int32_t i, int32_t intParam) {
    e.frame[i] = GameRand() % 8;
    // The first limit the scale stays below, from 0.6 in steps of 0.1 to 1.5, picks the layer:
    // 0.55 gets 14 and 0.65 gets 12, while 1.5 or more keeps layer 0.
    static constexpr int32_t kLayers[10] = {14, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    int32_t layer = 0;
    for (int32_t n = 0; n < 10; ++n) {
        if (e.scaleX[i] < 0.6f + 0.1f * static_cast<float>(n)) {
            layer = kLayers[n];
            break;
        }
    }
    e.drawLayer[i] = layer;
    float top = 0.0f, bottom = 0.0f;
    // Only variants 0 and 1 get a row and a grey of 128; any other keeps a zero-height cell and
    // the white set by AddEntry.
    if (intParam == 0 || intParam == 1) {
        top = intParam == 0 ? 480.0f : 448.0f;
        bottom = top + 32.0f;
        e.red[i] = e.green[i] = e.blue[i] = 128;
    }
    e.intParam[i] = intParam;
    const float x = 32.0f * static_cast<float>(e.frame[i]);
    SetCell(i, x, top, x + 32.0f, bottom);
    e.angle[i] = 0.0f;
    // The cosine of 1.57075 is nearly 0 and its sine nearly 1, so the piece falls straight down at
    // depthFactor + 1 px per step; a depthFactor of 0.5 gives 1.5.
    e.speed[i] = e.depthFactor[i] + 1.0f;
    e.velocityX[i] = e.speed[i] * std::cos(1.57075f);
    e.velocityY[i] = e.speed[i] * std::sin(1.57075f);
    e.alpha[i] = 255;
    e.textureSlot[i] = 43;
}

void Efect2::SetUpDebris(int32_t i, int32_t variant) {
    const int32_t k = e.kind[i];
    e.frame[i] = GameRand() % 4;
    e.red[i] = e.green[i] = e.blue[i] = 128;
    e.intParam[i] = variant;
    const float sx = e.scaleX[i];
    if (k == 2052) {
        static constexpr float kCells[9][4] = {
            {0, 0, 128, 96},    {0, 96, 128, 192},    {0, 192, 128, 256},
            {128, 0, 224, 128}, {224, 0, 320, 160},   {320, 0, 416, 256},
            {416, 0, 512, 256}, {128, 128, 224, 256}, {224, 160, 320, 256}};
        if (variant >= 0 && variant < 9) {
            SetCell(i, kCells[variant][0], kCells[variant][1], kCells[variant][2], kCells[variant][3]);
        }
        // Limits 0.8 to 1.3 give layers 1 to 6; a scale of 1.3 or more gets layer 0.
        e.drawLayer[i] = LayerByScale(sx, 0.8f, 1, 6, 0);
        e.textureSlot[i] = 43;
        // The turn per step runs from -0.00001 to just under 0.00019 rad.
        e.rate[i] = static_cast<float>(GameRand() % 2000) / 10000000.0f - 0.00001f;
    } else {
        if (k == 2051) {
            struct Cell {
                float left, top, right, bottom, step, origin;
            };
            static constexpr Cell kCells[8] = {{0, 256, 48, 320, 48, 0},      {0, 320, 48, 384, 48, 0},
                                               {0, 384, 48, 448, 16, 0},      {64, 384, 128, 448, 64, 64},
                                               {192, 256, 224, 288, 32, 192}, {192, 288, 224, 320, 32, 192},
                                               {192, 320, 224, 352, 32, 192}, {192, 352, 224, 384, 32, 192}};
            const Cell& c = kCells[variant >= 0 && variant < 8 ? variant : 0];
            SetCell(i, c.left, c.top, c.right, c.bottom);
            // 2051 keeps its cell step in worldX and its strip's left edge in worldY, which
            // StepDebris reads to move the cell.
            e.worldX[i] = c.step;
            e.worldY[i] = c.origin;
            e.textureSlot[i] = 43;
        } else {
            const float fx = 384.0f + 32.0f * static_cast<float>(e.frame[i]);
            const float vy = 32.0f * static_cast<float>(variant);
            SetCell(i, fx, vy, fx + 32.0f, vy + 32.0f);
            e.textureSlot[i] = 37;
        }
        // Limits 0.2 to 1.2 give layers 11 to 21; anything larger gets layer 0.
        e.drawLayer[i] = LayerByScale(sx, 0.2f, 11, 11, 0);
        e.rate[i] = static_cast<float>(GameRand() % 2000) / 1000000.0f - 0.0001f;
    }
    // The angle spans -1.07075 to about 0.928 rad; the velocity points at angle + 1.57075, which
    // lies between 0.5 and about 2.5 rad.
    e.angle[i] = static_cast<float>(GameRand() % 2000) / 1000.0f - 1.57075f + 0.5f;
    if (k == 2052) {
        e.speed[i] = sx / 5.0f;
    } else {
        // 2052 moves at a fifth of its scale and the others at half, never below 0.2: sx = 0.3
        // gives 0.2 and sx = 1.0 gives 0.5.
        e.speed[i] = sx / 2.0f < 0.2f ? 0.2f : sx / 2.0f;
    }
    e.velocityX[i] = e.speed[i] * std::cos(e.angle[i] + 1.57075f);
    e.velocityY[i] = e.speed[i] * std::sin(e.angle[i] + 1.57075f);
    e.alpha[i] = 255;
}

void Efect2::SetUpFacingShip(int32_t i, int32_t intParam) {
    const int32_t k = e.kind[i];
    if (k == 2056) {
        // This scale lasts only until the first step; StepFacingShip sets the flame's scale from
        // its ship on every step.
        e.scaleX[i] += 1.0f;
        e.scaleY[i] += 1.0f;
        e.frame[i] = GameRand() % 4;
        SetCell(i, 256, 288, 288, 320);
        e.drawLayer[i] = 0;
        e.red[i] = e.green[i] = e.blue[i] = 164;
        e.alpha[i] = 255;
        e.intParam[i] = intParam;
        e.textureSlot[i] = ShipSlot();
        return;
    }
    e.frame[i] = GameRand() % 4;
    if (k == 2054) {
        SetCell(i, 352, 224, 384, 256);
    } else {
        SetCell(i, 384, 192, 412, 224);
    }
    e.drawLayer[i] = 1;
    e.red[i] = e.green[i] = e.blue[i] = 96;
    // Velocity is fixed here from the starting angle; StepFacingShip later turns the angle but
    // never changes the velocity.
    e.speed[i] = k == 2054 ? 0.25f : 0.275f;
    e.velocityX[i] = e.speed[i] * std::cos(e.angle[i] + 1.57075f);
    e.velocityY[i] = e.speed[i] * std::sin(e.angle[i] + 1.57075f);
    e.alpha[i] = 255;
    e.textureSlot[i] = ShipSlot();
    // 2054 adds its flame 2056 with this slot as parent; 2055 turns by 3.1415 only after its
    // velocity is set, so its heading and its motion differ.
    if (k == 2054) {
        AddEntry(2056, e.drawX[i], e.drawY[i], e.scaleX[i], e.scaleY[i], e.angle[i], e.depthFactor[i], i);
    } else {
        e.angle[i] -= 3.1415f;
    }
}

void Efect2::SetUpFlake(int32_t i) {
    // Falls 1 to 3.999 px per step; the cell is picked from 16 the same way as for scenery kind
    // 100.
    e.speed[i] = static_cast<float>(GameRand() % 3000) / 1000.0f + 1.0f;
    const int32_t k = GameRand() % 16;
    if (k < 8) {
        SetCell(i, 64.0f * static_cast<float>(k), 128, 64.0f * static_cast<float>(k) + 64.0f, 192);
    } else {
        const float x = 64.0f * static_cast<float>(k / 2);
        SetCell(i, x, 192, x + 64.0f, 256);
    }
    const int32_t grey = 50 + GameRand() % 100;
    e.red[i] = e.green[i] = e.blue[i] = grey;
    e.alpha[i] = 255;
    const float s = static_cast<float>(GameRand() % 200) / 1000.0f + 0.1f;
    e.scaleX[i] = e.scaleY[i] = s;
    e.angle[i] = static_cast<float>(GameRand() % 628) / 100.0f;
    e.depthFactor[i] = static_cast<float>(GameRand() % 1000); // drawn, not used by this kind
    e.drawLayer[i] = 21;
    e.textureSlot[i] = 39;
    e.rate[i] = static_cast<float>(GameRand() % 1000) / 100000.0f - 0.005f;
}

void Efect2::StepEndingKind(int32_t i) {
    const int32_t k = e.kind[i];
    // Kinds up to 2005, the halo 2020 and the gates step as ships; 2006 to 2019 step as the launch
    // figure; all others, from 2021 on, step as overlays.
    if (k <= 2005 || k == 2020 || (k >= 2110 && k <= 2112)) {
        StepShip(i);
    } else if (k <= 2019) {
        StepLaunch(i);
    } else {
        StepOverlay(i);
    }
}

// A flame's cell row flickers among four; its cell follows its ship's frame.
void Efect2::FollowShipFrame(int32_t i, int32_t p) {
    const int32_t pf = e.frame[p];
    // Ship frames 0 and 1 map to flame column 0, frames 2 and 3 to column 1, and frame 4 on to
    // column 2, each 24 px wide.
    e.frame[i] = pf <= 1 ? 0 : (pf <= 3 ? 1 : 2);
    const float x = 24.0f * static_cast<float>(e.frame[i]);
    // The flame is taller when forwardSpeed is higher: a forwardSpeed of 0.5 and a ship scaleY of
    // 1.0 give 1.5.
    e.scaleY[i] = (forwardSpeed + 1.0f) * e.scaleY[p];
    const float top = 32.0f + 16.0f * static_cast<float>(GameRand() % 4);
    SetCell(i, x, top, x + 24.0f, top + 16.0f);
}

void Efect2::StepShip(int32_t i) {
    const int32_t k = e.kind[i];
    if (k == 2000) {
        StepFirstShip(i);
        return;
    }
    if (k == 2002) {
        // 2002 turns 0.0012 rad per step, shrinks 0.002 per step down to 0.1 and rises 0.08 px per
        // step until its y is 384 or less.
        e.angle[i] += 0.0012f;
        e.scaleX[i] = e.scaleX[i] > 0.1f ? e.scaleX[i] - 0.002f : 0.1f;
        e.scaleY[i] = e.scaleY[i] > 0.1f ? e.scaleY[i] - 0.002f : 0.1f;
        if (e.drawY[i] > 384.0f) {
            e.drawY[i] -= 0.08f;
        }
        return;
    }
    if (k == 2004) {
        // 2004 fades in by 1 per step up to 64 in phase 4, then in phase 5 flickers among 32, 64,
        // 96 and 128.
        if (e.phase[i] == 4) {
            if (e.alpha[i] < 64) {
                e.alpha[i] += 1;
            } else {
                e.phase[i] = 5;
            }
        } else if (e.phase[i] == 5) {
            e.alpha[i] = 32 * (1 + GameRand() % 4);
        }
        return;
    }
    const int32_t p = ParentOf(i);
    if (p < 0) {
        return;
    }
    switch (k) {
    case 2001:
        e.drawX[i] = e.drawX[p];
        // Before sceneFrame 5400 the flame follows the ship's frame; afterwards it sits lower,
        // shrinks with the ship and takes the ship's alpha less 31, which is 1 to 97 while the
        // ship flickers.
        if (sceneFrame < 5400) {
            e.drawY[i] = e.drawY[p] + 2.0f;
            e.scaleX[i] = e.scaleX[p] - 0.2f;
            FollowShipFrame(i, p);
        } else {
            e.drawY[i] = e.drawY[p] + 6.0f;
            e.scaleX[i] = e.scaleX[p] - 0.2f;
            e.scaleY[i] = e.scaleY[p] - 0.2f;
            e.alpha[i] = e.alpha[p] - 31;
        }
        break;
    case 2003: {
        e.drawX[i] = e.drawX[p], e.drawY[i] = e.drawY[p];
        e.scaleX[i] = e.scaleX[p], e.scaleY[i] = e.scaleY[p];
        e.frame[i] = e.frame[p];
        e.angle[i] = e.angle[p];
        // The glow copies its ship on every step and flickers: alpha 64 to 191 and one of four 32
        // px columns from 256.
        e.alpha[i] = 64 + GameRand() % 128;
        const float x = 256.0f + 32.0f * static_cast<float>(GameRand() % 4);
        SetCell(i, x, e.srcTop[i], x + 32.0f, e.srcBottom[i]);
        break;
    }
    case 2005:
        e.drawX[i] = e.drawX[p];
        e.drawY[i] = e.drawY[p] + 20.0f * e.scaleY[p];
        e.scaleX[i] = e.scaleX[p];
        FollowShipFrame(i, p);
        e.alpha[i] = e.alpha[p];
        break;
    case 2020:
        // The halo turns on every step; before sceneFrame 4200 it follows its parent and fades in
        // to 128, then stays where it is and fades out by 1 per step until it is freed.
        e.angle[i] -= 0.004f;
        if (sceneFrame < 4200) {
            e.drawX[i] = e.drawX[p], e.drawY[i] = e.drawY[p];
            e.scaleX[i] = e.scaleX[p], e.scaleY[i] = e.scaleY[p];
            if (e.alpha[i] < 128) {
                e.alpha[i] += 1;
            }
        } else {
            e.alpha[i] -= 1;
            if (e.alpha[i] <= 0) {
                FreeEntry(i);
            }
        }
        break;
    default: { // the gates 2110-2112
        // worldX and worldY hold the offset passed by StepFirstShip, added to the ship's point on
        // every step.
        e.drawX[i] = e.drawX[p] + e.worldX[i];
        e.drawY[i] = e.drawY[p] + e.worldY[i];
        if (k != 2112 && e.alpha[i] < 255) {
            e.alpha[i] += 1;
        }
        // Before its closing frame a gate flickers from 0 to 128 in steps of 32, which overrides
        // the rise above. After it, alpha falls 4 per step (a net 3 for 2110 and 2111, because of
        // the rise), and the gate is freed at 4 or less.
        const int32_t closing = k == 2110 ? 4100 : (k == 2111 ? 3600 : 3100);
        if (sceneFrame < closing) {
            e.alpha[i] = 32 * (GameRand() % 5);
        } else if (e.alpha[i] > 4) {
            e.alpha[i] -= 4;
        } else {
            e.alpha[i] = 0;
            FreeEntry(i);
        }
        break;
    }
    }
}

void Efect2::StepFirstShip(int32_t i) {
    struct Gate {
        int32_t at, kind;
        float x, y, sx, sy;
        const char* line;
    };
    // Each gate is added on the one sceneFrame equal to its at, with the ship's slot as parent and
    // its x and y as an offset; the 2112 gate also gets a 2020 halo.
    static constexpr Gate kGates[3] = {{1500, 2112, 76, -64, 0.85f, 1.0f, ">GATE LV3 CONNECT SUCCESSFUL"},
                                       {1550, 2111, -40, -64, 0.8f, 0.8f, ">GATE LV2 CONNECT SUCCESSFUL"},
                                       {1600, 2110, 32, -120, 0.8f, 1.6f, ">GATE LV1 CONNECT SUCCESSFUL"}};
    for (const Gate& g : kGates) {
        if (sceneFrame == g.at) {
            AddEntry(g.kind, g.x, g.y, g.sx, g.sy, 0.0f, 1.0f, i);
            if (g.kind == 2112) {
                AddEntry(2020, g.x, g.y, g.sx, g.sy, 0.0f, 1.0f, i);
            }
            Report(g.line);
        }
    }
    if (sceneFrame < 5400) {
        // Until sceneFrame 5400 the ship shrinks 0.006 per step down to 0.75 and slides left 0.45
        // px per step until its x is 512 or less.
        e.scaleX[i] = e.scaleX[i] > 0.75f ? e.scaleX[i] - 0.006f : 0.75f;
        e.scaleY[i] = e.scaleY[i] > 0.75f ? e.scaleY[i] - 0.006f : 0.75f;
        if (e.drawX[i] > 512.0f) {
            e.drawX[i] -= 0.45f;
        }
        e.timer[i] += 1;
        // The first limit the timer stays below picks the frame, so timer 190 gives frame 2; from
        // 210 on no limit matches and frame 4 stays.
        static constexpr int32_t kFrameUntil[5] = {178, 186, 194, 202, 210};
        for (int32_t f = 0; f < 5; ++f) {
            if (e.timer[i] < kFrameUntil[f]) {
                e.frame[i] = f;
                break;
            }
        }
        const float x = 32.0f * static_cast<float>(e.frame[i]);
        SetCell(i, x, 0, x + 32.0f, 32);
    } else {
        e.drawY[i] -= 0.2f;
        e.alpha[i] = 32 * (1 + GameRand() % 4);
    }
}

void Efect2::StepLaunch(int32_t i) {
    const int32_t k = e.kind[i];
    if (k == 2006) {
        // The figure sinks 0.1 px per step from 16771 through 16869; sceneFrames 16870 and 16920
        // change nothing.
        if (sceneFrame >= 16771 && sceneFrame <= 16869) {
            e.drawY[i] += 0.1f;
        } else if (sceneFrame >= 16871 && sceneFrame <= 16919) {
            // Starting from 0.001, 49 steps at 1.2 times raise the speed to about 7.6 px per step;
            // after that it grows by 0.01 per step.
            e.speed[i] *= 1.2f;
            e.drawY[i] -= e.speed[i];
        } else if (sceneFrame >= 16921) {
            e.drawY[i] -= e.speed[i];
            e.speed[i] += 0.01f;
            if (e.drawY[i] < -256.0f) {
                FreeEntry(i);
                return;
            }
            e.scaleX[i] -= 0.0025f;
            e.scaleY[i] -= 0.0025f;
        }
        return;
    }
    const int32_t p = ParentOf(i);
    if (p < 0) {
        return;
    }
    if (k == 2017) {
        // A strip takes its part's scale and sits at its offset, times that scale, from the part's
        // point.
        e.scaleX[i] = e.scaleX[p], e.scaleY[i] = e.scaleY[p];
        e.drawX[i] = e.worldX[i] * e.scaleX[i] + e.drawX[p];
        e.drawY[i] = e.worldY[i] * e.scaleY[i] + e.drawY[p];
        e.timer[i] += 1;
        // The frame changes every ninth step and wraps after lastFrame; each cell is origin +
        // frame * width, so origin 0, width 32 and frame 3 give 96 to 128.
        if (e.timer[i] > 8) {
            e.timer[i] = 0;
            e.frame[i] = e.frame[i] >= e.lastFrame[i] ? 0 : e.frame[i] + 1;
            const float f = static_cast<float>(e.frame[i]);
            SetCell(i, e.cellOriginX[i] + f * e.velocityX[i], e.cellOriginY[i],
                    e.cellOriginX[i] + (f + 1.0f) * e.velocityX[i], e.cellOriginY[i] + e.velocityY[i]);
        }
        e.alpha[i] = e.alpha[p];
        return;
    }
    if (k == 2018 || k == 2019) {
        if (k == 2018) {
            // 2018 sits at its offset scaled by the part's scale and is 3.5 wide; its height grows
            // 0.1 per step from 0 to 6, in about 60 steps.
            e.drawX[i] = e.scaleX[p] * e.worldX[i] + e.drawX[p];
            e.drawY[i] = e.scaleY[p] * e.worldY[i] + e.drawY[p];
            e.scaleX[i] = 3.5f;
            if (e.scaleY[i] < 6.0f) {
                e.scaleY[i] += 0.1f;
            }
        } else {
            // 2019 places itself by the part's scale, then widens to its depth factor + 0.75 and
            // stretches its height by 0.25 * forwardSpeed + 1.
            e.scaleX[i] = e.scaleX[p], e.scaleY[i] = e.scaleY[p];
            e.drawX[i] = e.worldX[i] * e.scaleX[i] + e.drawX[p];
            e.drawY[i] = e.worldY[i] * e.scaleY[i] + e.drawY[p];
            e.scaleX[i] = e.depthFactor[i] + 0.75f;
            e.scaleY[i] *= 0.25f * forwardSpeed + 1.0f;
        }
        e.frame[i] = GameRand() % 5;
        const float x = 256.0f + 32.0f * static_cast<float>(e.frame[i]);
        SetCell(i, x, 288, x + 32.0f, 320);
        e.alpha[i] = 127 + 32 * (GameRand() % 4);
        return;
    }
    // The large parts: on the figure's point at a fixed offset, with its scales and alpha.
    const LaunchPart& part = kLaunchParts[k - 2007];
    e.drawX[i] = e.drawX[p] + part.offsetX;
    e.drawY[i] = e.drawY[p] + part.offsetY;
    e.scaleX[i] = k == 2016 ? e.scaleX[p] - 0.25f : e.scaleX[p];
    e.scaleY[i] = e.scaleY[p];
    e.alpha[i] = e.alpha[p];
    if (part.flameKind != 0 && sceneFrame == part.flameAt) {
        // The flame is added once, at sceneFrame flameAt, with this part as its parent; 2018 gets
        // depth 2.5 and 2019 gets the part's own depth factor.
        const float f = part.flameKind == 2018 ? 2.5f : e.depthFactor[i];
        AddEntry(part.flameKind, part.flameX, part.flameY, e.scaleX[i], e.scaleY[i], e.angle[i], f, i);
    }
}

void Efect2::StepOverlay(int32_t i) {
    const int32_t k = e.kind[i];
    switch (k) {
    case 2030:
        // intParam is the age: below 256, alpha rises 2 per step and snaps to 255 from 253; once
        // the age passes timer it falls 2 per step and the entry is freed at 2 or less. With a
        // timer of 600 the strip holds from age 256 to 600.
        e.intParam[i] += 1;
        if (e.intParam[i] < 256) {
            e.alpha[i] += 2;
            if (e.alpha[i] >= 253) {
                e.alpha[i] = 255;
            }
        } else if (e.intParam[i] > e.timer[i]) {
            e.alpha[i] -= 2;
            if (e.alpha[i] <= 2) {
                e.alpha[i] = 0;
                FreeEntry(i);
            }
        }
        break;
    case 2040:
        // The banner fades in by 1 per step in phase 4. In phase 2 it moves down one 64 px row
        // every seventh step. After the eighth row it enters phase 7, fades out and is freed.
        if (e.phase[i] == 4) {
            if (e.alpha[i] < 255) {
                e.alpha[i] += 1;
            } else {
                e.phase[i] = 2;
            }
        } else if (e.phase[i] == 2) {
            e.timer[i] += 1;
            if (e.timer[i] > 6) {
                e.timer[i] = 0;
                if (e.frame[i] < 7) {
                    e.frame[i] += 1;
                } else {
                    e.phase[i] = 7;
                }
                const float y = 64.0f * static_cast<float>(e.frame[i]);
                SetCell(i, 0, y, 512, y + 64.0f);
            }
        } else if (e.phase[i] == 7) {
            if (e.alpha[i] > 0) {
                e.alpha[i] -= 1;
            }
            if (e.alpha[i] <= 0) {
                FreeEntry(i);
            }
        }
        break;
    case 2050:
        // Pieces move by their velocity and change among eight frames every eighth step; they are
        // freed past the field's top, bottom or left edge, or past x 1024.
        e.timer[i] += 1;
        e.drawX[i] += e.velocityX[i];
        e.drawY[i] += e.velocityY[i];
        if (e.timer[i] > 7) {
            e.timer[i] = 0;
            e.frame[i] = e.frame[i] >= 7 ? 0 : e.frame[i] + 1;
            const float x = 32.0f * static_cast<float>(e.frame[i]);
            SetCell(i, x, e.srcTop[i], x + 32.0f, e.srcBottom[i]);
        }
        if (OffScreen(i, fieldLeft, 1024.0f)) {
            FreeEntry(i);
        }
        break;
    case 2051:
    case 2052:
    case 2053:
        StepDebris(i);
        break;
    case 2054:
    case 2055:
    case 2056:
        StepFacingShip(i);
        break;
    case 2101:
    case 2102:
        StepDisc(i);
        break;
    case 2103:
        e.drawY[i] -= 4.0f;
        if (e.drawY[i] < -256.0f) {
            FreeEntry(i);
        } else if (e.alpha[i] < 128) {
            e.alpha[i] += 1;
        }
        break;
    case 3100:
        // Falls by speed, spins by rate and grows by speed / 2000 per step, so a speed of 2 adds
        // 0.001; freed below the field.
        e.drawY[i] += e.speed[i];
        e.angle[i] += e.rate[i];
        e.scaleX[i] += e.speed[i] / 2000.0f;
        e.scaleY[i] += e.speed[i] / 2000.0f;
        if (e.drawY[i] > fieldBottom) {
            FreeEntry(i);
        }
        break;
    case 6000:
    case 6002:
        e.drawY[i] += e.depthFactor[i] * forwardSpeed;
        if (e.drawY[i] > 1024.0f) {
            FreeEntry(i);
            break;
        }
        // 6002 drops 8 per step and wraps to 255 below 0. 6000 falls 6 per step to 0 in phase 4,
        // then rises 6 per step in phase 5 and restarts at 128 once past 255.
        if (k == 6002) {
            e.alpha[i] -= 8;
            if (e.alpha[i] < 0) {
                e.alpha[i] = 255;
            }
        } else if (e.phase[i] == 4) {
            e.alpha[i] -= 6;
            if (e.alpha[i] < 0) {
                e.alpha[i] = 0;
                e.phase[i] = 5;
            }
        } else {
            e.alpha[i] += 6;
            if (e.alpha[i] > 255) {
                e.alpha[i] = 128;
                e.phase[i] = 4;
            }
        }
        break;
    default:
        break;
    }
}

void Efect2::StepDebris(int32_t i) {
    const int32_t k = e.kind[i];
    e.drawX[i] += e.velocityX[i];
    e.drawY[i] += e.velocityY[i];
    e.angle[i] += e.rate[i];
    // Scale changes by depthFactor each step; once it is below 0.1, alpha falls 2 per step and the
    // entry is freed below 2.
    e.scaleX[i] += e.depthFactor[i];
    e.scaleY[i] += e.depthFactor[i];
    if (e.scaleX[i] < 0.1f) {
        e.alpha[i] -= 2;
        if (e.alpha[i] < 2) {
            FreeEntry(i);
            return;
        }
    }
    if (OffScreen(i, fieldLeft - 128.0f, 1152.0f)) {
        FreeEntry(i);
        return;
    }
    if (k != 2052) {
        e.timer[i] += 1;
        if (e.timer[i] > 7) {
            e.timer[i] = 0;
            e.frame[i] = e.frame[i] >= 3 ? 0 : e.frame[i] + 1;
            const float f = static_cast<float>(e.frame[i]);
            if (k == 2051) {
                // x = worldY + worldX * frame, so variant 3, with step 64 and origin 64, gives 192
                // to 256 at frame 2.
                const float x = e.worldY[i] + e.worldX[i] * f;
                SetCell(i, x, e.srcTop[i], x + e.worldX[i], e.srcBottom[i]);
            } else {
                SetCell(i, 384.0f + 32.0f * f, e.srcTop[i], 416.0f + 32.0f * f, e.srcBottom[i]);
            }
        }
    }
    // After sceneFrame 12000, on one draw in ten, each channel of 2053 that is above 32 darkens by
    // 1.
    if (k == 2053 && sceneFrame > 12000 && GameRand() % 10 == 8) {
        for (int32_t* c : {&e.red[i], &e.green[i], &e.blue[i]}) {
            if (*c > 32) {
                *c -= 1;
            }
        }
    }
}

void Efect2::StepFacingShip(int32_t i) {
    const int32_t k = e.kind[i];
    if (k == 2056) {
        const int32_t p = ParentOf(i);
        if (p < 0) {
            return;
        }
        // The flame follows its ship 0.25 smaller, placed 30 px times its scaleY along angle + kPi
        // / 2 from the ship; a scaleY of 1.0 gives 30 px.
        e.scaleX[i] = e.scaleX[p] - 0.25f;
        e.scaleY[i] = e.scaleY[p] - 0.25f;
        e.frame[i] = e.frame[p];
        e.angle[i] = e.angle[p];
        const float d = e.scaleY[i] * 30.0f;
        e.drawX[i] = e.drawX[p] + std::cos(e.angle[i] + kPi / 2.0f) * d;
        e.drawY[i] = e.drawY[p] + std::sin(e.angle[i] + kPi / 2.0f) * d;
        e.alpha[i] = 160;
        const float x = 256.0f + 32.0f * static_cast<float>(GameRand() % 5);
        SetCell(i, x, e.srcTop[i], x + 32.0f, e.srcBottom[i]);
        return;
    }
    e.drawY[i] += e.velocityY[i];
    e.drawX[i] += e.velocityX[i] + (k == 2054 ? 0.04f : 0.0f);
    const int32_t other = k == 2054 ? 2055 : 2054;
    // Each ship faces the first entry of the other kind found below counter, with 2054 adding a
    // further 0.1 rad; if there is none, the angle stays as it was.
    for (int32_t j = 0; j < counter && j < kEntries; ++j) {
        if (e.kind[j] == other) {
            const float turn = std::atan2(e.drawY[j] - e.drawY[i], e.drawX[j] - e.drawX[i]) + kPi / 2.0f;
            e.angle[i] = turn + (k == 2054 ? 0.1f : 0.0f);
            break;
        }
    }
    if (sceneFrame > 12900) {
        for (int32_t* c : {&e.red[i], &e.green[i], &e.blue[i]}) {
            if (*c < 255) {
                *c += 1;
            }
        }
    }
    if (OffScreen(i, fieldLeft, 1024.0f)) {
        FreeEntry(i);
    }
}

void Efect2::StepDisc(int32_t i) {
    if (e.kind[i] == 2102) {
        if (e.scaleX[i] <= 0.0f) {
            FreeEntry(i);
            return;
        }
        e.scaleX[i] -= 0.01f;
        e.scaleY[i] -= 0.01f;
    }
    // Per variant, these give the turn per step and the alpha ceiling; alpha rises 1 every fifth
    // step, so variant 1 turns 0.0025 rad per step and takes 640 steps to reach 128 from 0.
    static constexpr float kTurn[3] = {0.01f, 0.0025f, 0.005f};
    static constexpr int32_t kMost[3] = {192, 128, 96};
    const int32_t v = e.intParam[i] >= 0 && e.intParam[i] < 3 ? e.intParam[i] : 0;
    e.timer[i] += 1;
    e.angle[i] += kTurn[v];
    if (e.timer[i] > 4) {
        e.timer[i] = 0;
        if (e.alpha[i] < kMost[v]) {
            e.alpha[i] += 1;
        }
    }
}
