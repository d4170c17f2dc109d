// Efect1 kinds of the first and third ending scenes, all on the screen: the gates and decoys of the
// break-in with their rings and labels, the main frame with its wings, lamps, lights and core, the
// digit grid, the counter panels, the particles, the backdrop and the falling bits. A part follows
// its parent by index; an index outside the pool frees the part.
#include <cmath>
#include <cstdio>

#include "Efect1.h"
#include "EntryPool.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "text/ControlMessage2.h"

namespace {

// Kinds 1011 to 1019 have no names here: 1011 to 1013 are the frame's lamps, 1014 and 1015 its
// wings, 1016 and 1017 the wings' lights, and 1018 and 1019 the frame's other lights. Set-up sends
// 1001 to 1006 to SetUpBreakIn and 1007 to 1022 to SetUpMainFrame. Every other kind (1000, 1101,
// 1102) goes to SetUpDrift.
constexpr int32_t kDecoy = 1001, kDecoyRing = 1002, kDecoyLabel = 1003, kGate = 1004, kGateRing = 1005,
                  kLabel = 1006, kCore = 1007, kCoreRing = 1008, kCoreLabel = 1009, kFrame = 1010,
                  kDigit = 1020, kPanel = 1021, kPanelDigit = 1022;
// These are state values kept in e.state. kClosing is never reached by a decoy on its own;
// StepGate sets it on every decoy when gate 0 is freed.
constexpr int32_t kAppearing = 4, kStanding = 64, kEroding = 46, kEroded = 47, kBroken = 7, kClosing = 4700;

// A log line of the break-in into the text-line pool; nothing without the pool.
void Report(const char* format, int32_t number, const char* tail = "") {
    auto* lines = static_cast<ControlMessage2*>(FindTaskByGroup(TaskGroup::ControlMessage2, 0));
    if (lines == nullptr) {
        return;
    }
    char text[256];
    // The number is formatted first and the tail is appended in a second pass, so a tail such as
    // "50% OVER" is never read as a format. For example, ">DECOY-%02d EROSION RATE " with 3 gives
    // ">DECOY-03 EROSION RATE 50% OVER".
    std::snprintf(text, sizeof text, format, number);
    char line[256];
    std::snprintf(line, sizeof line, "%s%s", text, tail);
    lines->AddTextLine(ControlMessage2::kLog, line, -1, 32.0f, 192.0f, 0.75f, 0.75f, 0.0f, 1.0f, 300);
}

// Adds and clamps at most; a value already above most is pulled down to it. For example, 249
// raised by 1 with most 250 gives 250, and a second raise leaves it at 250.
void Raise(int32_t& v, int32_t by, int32_t most) {
    v = v + by > most ? most : v + by;
}
void Lower(int32_t& v, int32_t by, int32_t least) {
    v = v - by < least ? least : v - by;
}

// Returns one of 64, 124, 184 or 244, picked at random each call.
int32_t Flicker() {
    return 64 + 60 * (GameRand() % 4);
}

} // namespace

// The range is inclusive, so the falling bits (1000) and the counter-panel digits (1022) both
// count.
bool Efect1::IsEndingKind(int32_t entryKind) {
    return (entryKind >= 1000 && entryKind <= 1022) || entryKind == 1101 || entryKind == 1102;
}

// Counts slots of that kind among the first counter entries, whatever their state. The gates use
// it to wait for five decoys, and the decoy labels use it to ask whether any gate is left.
int32_t Efect1::CountOfKind(int32_t entryKind) const {
    int32_t n = 0;
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        n += e.kind[i] == entryKind ? 1 : 0;
    }
    return n;
}

// A linkId outside the pool frees entry i and returns -1, so every caller must stop stepping i at
// once. Only the index range is checked, not what the parent slot now holds.
int32_t Efect1::ParentOf(int32_t i) {
    const int32_t p = e.linkId[i];
    if (p < 0 || p >= kEntries) {
        FreeEntry(i);
        return -1;
    }
    return p;
}

void Efect1::SetUpEndingKind(int32_t i, int32_t variant) {
    // The screen position starts at the world position; the step functions then move only the
    // screen copy, except for the frame.
    e.screenX[i] = e.worldX[i];
    e.screenY[i] = e.worldY[i];
    const int32_t k = e.kind[i];
    if (k >= kDecoy && k <= kLabel) {
        SetUpBreakIn(i, variant);
    } else if (k > kLabel && k <= kPanelDigit) {
        SetUpMainFrame(i, variant);
    } else {
        SetUpDrift(i, variant);
    }
}

// Decoys and gates with their rings and labels; each keeps its number in entryId.
void Efect1::SetUpBreakIn(int32_t i, int32_t variant) {
    const int32_t k = e.kind[i];
    // These are read before any field changes. Each part is added with the same position, param
    // and angle, and with i as its parent index, which ParentOf later reads back from linkId.
    const float x = e.worldX[i], y = e.worldY[i], p = e.param[i], a = e.angle[i];
    e.textureSlot[i] = 31;
    e.drawLayer[i] = 5;
    e.entryId[i] = variant;
    e.state[i] = kAppearing;
    switch (k) {
    case kDecoy:
    case kGate: {
        e.speed[i] = 0.0f;
        e.scaleX[i] = e.scaleY[i] = 0.0f;
        // A decoy stands for 60 to 179 frames before it goes online. For a gate the tick counts
        // down only while its alpha is below 192.
        const int32_t r = GameRand() % 120;
        e.tick[i] = 60 + r;
        e.alpha[i] = 0;
        if (k == kDecoy) {
            e.SetCell(i, 0, 0, 128, 128);
            // The decoy timer is the divisor of its erosion chance. For example, number 5 gives 5
            // % 4 + 3 = 4, so each frame has a one-in-four chance of a colour step.
            e.timer[i] = variant % 4 + 3;
            e.red[i] = 0, e.green[i] = 192, e.blue[i] = 0;
            AddEntry(kDecoyRing, x, y, p, a, p, i, variant);
            AddEntry(kDecoyLabel, x, y, p, a, p, i, variant);
        } else {
            e.SetCell(i, 128, 128, 256, 256);
            // The gate timer is the reload value of a countdown. Gate 0 changes colour every 5
            // frames and gate 2 every 3, so the later gates erode faster.
            e.timer[i] = 4 - variant;
            e.red[i] = 0, e.green[i] = 80, e.blue[i] = 112;
            AddEntry(kGateRing, x, y, p, a, p, i, variant);
            AddEntry(kLabel, x, y, p, a, p, i, variant);
        }
        break;
    }
    case kDecoyRing:
    case kGateRing:
        e.alpha[i] = 128;
        e.red[i] = 0, e.green[i] = 40, e.blue[i] = 56;
        e.timer[i] = 0;
        if (k == kDecoyRing) {
            e.SetCell(i, 256, 0, 512, 256);
            // The scale and param are set together, so a decoy ring sits 0.1 smaller than its
            // decoy and a gate ring 0.5 larger.
            e.scaleX[i] = e.scaleY[i] = e.param[i] = p - 0.1f;
        } else {
            e.SetCell(i, 128, 128, 256, 256);
            e.scaleX[i] = e.scaleY[i] = e.param[i] = p + 0.5f;
        }
        break;
    case kDecoyLabel: {
        // Labels are 80 by 16 cells, six to a row from y 384. For example, number 7 gives column 1
        // (x 80 to 160) and row 1 (y 400 to 416).
        e.SetCell(i, 80.0f * static_cast<float>(variant % 6),
                  384.0f + 16.0f * static_cast<float>(variant / 6),
                  80.0f * static_cast<float>(variant % 6) + 80.0f,
                  400.0f + 16.0f * static_cast<float>(variant / 6));
        e.frame[i] = variant;
        e.alpha[i] = 0;
        e.SetGrey(i, 255);
        e.scaleX[i] = e.scaleY[i] = e.param[i] = p - 0.1f;
        break;
    }
    default: // kLabel: a gate's (numbers 0-2) or a counter panel's (3-5)
        // Labels are 64 by 16 cells on the row at y 448; number 4 gives x 256 to 320.
        e.SetCell(i, 64.0f * static_cast<float>(variant), 448, 64.0f * static_cast<float>(variant) + 64.0f,
                  464);
        e.frame[i] = variant;
        e.alpha[i] = 0;
        if (variant > 2) {
            e.SetGrey(i, 255);
        } else {
            e.red[i] = 192, e.green[i] = 0, e.blue[i] = 0;
        }
        e.scaleX[i] = e.scaleY[i] = e.param[i] = p - 0.1f;
        break;
    }
}

// The main frame and what hangs on it; the grid digits, the counter panels and their digits.
void Efect1::SetUpMainFrame(int32_t i, int32_t variant) {
    const int32_t k = e.kind[i];
    const float x = e.worldX[i], y = e.worldY[i], p = e.param[i], a = e.angle[i];
    e.entryId[i] = variant;
    switch (k) {
    case kCore:
        e.textureSlot[i] = 31, e.drawLayer[i] = 5;
        e.SetCell(i, 384, 256, 512, 384);
        e.state[i] = kAppearing;
        // The core's entryId is forced to 0 whatever variant is passed.
        e.entryId[i] = 0;
        e.alpha[i] = 0;
        e.SetGrey(i, 128);
        e.scaleX[i] = e.scaleY[i] = 0.0f;
        // speed is the core's turn per frame; its rings turn by a multiple of it in StepCore.
        e.speed[i] = 0.004f;
        // The three rings differ only in their sixth argument and in their variant 0 to 2. The
        // variant picks each ring's turn factor in StepCore.
        AddEntry(kCoreRing, x, y, p, a, p, i, 0);
        AddEntry(kCoreRing, x, y, p, a, p + 1.0f, i, 1);
        AddEntry(kCoreRing, x, y, p, a, p + 2.5f, i, 2);
        AddEntry(kCoreLabel, x, y, p, a, p, i, 0);
        break;
    case kCoreRing:
        e.textureSlot[i] = 31, e.drawLayer[i] = 5;
        e.SetCell(i, 0, 128, 128, 256);
        e.alpha[i] = 128;
        e.red[i] = 0, e.green[i] = 40, e.blue[i] = 56;
        e.state[i] = kAppearing;
        e.timer[i] = 0;
        e.scaleX[i] = e.scaleY[i] = e.param[i] = p + 0.5f;
        break;
    case kCoreLabel:
        e.textureSlot[i] = 31, e.drawLayer[i] = 5;
        e.SetCell(i, 0, 464, 96, 480);
        e.alpha[i] = 0;
        e.red[i] = 192, e.green[i] = 0, e.blue[i] = 0;
        e.scaleX[i] = e.scaleY[i] = e.param[i] = p - 0.1f;
        e.state[i] = kAppearing;
        break;
    case kFrame:
        SetUpFrame(i);
        break;
    case 1011:
    case 1012:
    case 1013: {
        e.textureSlot[i] = 32, e.drawLayer[i] = 2;
        e.alpha[i] = 255; // the lamps are lit from the start, as the lights are
        if (k == 1011) {
            e.SetCell(i, 0, 384, 32, 416);
        } else if (k == 1012) {
            e.SetCell(i, 256, 384, 288, 416);
        } else {
            e.SetCell(i, 0, 448, 32, 480);
        }
        // These are angles in radians: three quarters of a turn, a quarter turn, and plus and
        // minus an eighth. Variant 0 keeps the angle it was added with. Lamps 1011 use variants 1
        // to 4, lamps 1012 only 1 and 2, and lamps 1013 never turn.
        static constexpr float kTurn[5] = {0.0f, 4.71225f, 1.57075f, 0.785375f, -0.785375f};
        const int32_t most = k == 1011 ? 4 : 2;
        if (k != 1013 && variant >= 1 && variant <= most) {
            e.angle[i] = kTurn[variant];
        }
        break;
    }
    case 1014:
    case 1015:
        SetUpWing(i, variant);
        break;
    case 1016:
    case 1017:
    case 1018:
    case 1019: {
        e.textureSlot[i] = k <= 1017 ? 34 : 32;
        e.drawLayer[i] = k <= 1017 ? 3 : 2;
        const float v = static_cast<float>(variant);
        if (k == 1016) {
            // Each light number is a 32-pixel row; number 8 gives y 256 to 288. StepFramePart
            // keeps stepping along this row through srcTop.
            e.SetCell(i, 128, 32 * v, 160, 32 * v + 32);
        } else if (k == 1017) {
            e.SetCell(i, 256, 32 * v, 288, 32 * v + 32);
        } else if (k == 1018) {
            e.SetCell(i, 128, 448, 160, 480);
        } else {
            e.SetCell(i, 256, 448, 288, 480);
            if (variant == 1) {
                e.angle[i] = 4.71225f;
            }
        }
        e.frame[i] = variant;
        e.alpha[i] = 255;
        e.SetGrey(i, 255);
        break;
    }
    case kDigit:
    case kPanelDigit: {
        e.textureSlot[i] = 10, e.drawLayer[i] = 4;
        // The digit starts as a random 16 by 24 glyph. Grid digits start hidden; panel digits
        // start opaque but copy their panel's alpha once stepped.
        const float d = static_cast<float>(GameRand() % 10);
        e.SetCell(i, 16 * d, 24, 16 * d + 16, 48);
        e.alpha[i] = k == kDigit ? 0 : 255;
        break;
    }
    default: // kPanel
        SetUpPanel(i, variant);
        break;
    }
}

void Efect1::SetUpFrame(int32_t i) {
    const float x = e.worldX[i], y = e.worldY[i], p = e.param[i], a = e.angle[i];
    e.textureSlot[i] = 32, e.drawLayer[i] = 1;
    e.SetCell(i, 0, 0, 512, 384);
    e.alpha[i] = 255;
    e.SetGrey(i, 255);
    e.scaleX[i] = e.scaleY[i] = p;
    // The five lamps of kind 1011 take variants 0 to 4; StepFramePart turns each variant into an
    // offset from the frame.
    for (int32_t v = 0; v < 5; ++v) {
        AddEntry(1011, x, y, p, a, p, i, v);
    }
    // For kinds 1018 and 1019 the x and y are offsets, which StepFramePart adds to the frame's
    // screen position.
    AddEntry(1018, -184.0f, 112.0f, p, a, p, i, 0);
    AddEntry(1018, 184.0f, 112.0f, p, a, p, i, 0);
    AddEntry(1019, -112.0f, 112.0f, p, a, p, i, 0);
    AddEntry(1019, 112.0f, 112.0f, p, a, p, i, 1);
    for (int32_t v = 0; v < 3; ++v) {
        AddEntry(1012, x, y, p, a, p, i, v);
    }
    AddEntry(1013, x, y, p, a, p, i, 0);
    // Wing offsets are subtracted in x when stepped. The left table's positive numbers therefore
    // place wings left of the frame, and the right table's negative numbers place them to its
    // right.
    static constexpr float kLeft[4][2] = {{412, 96}, {457, 351}, {502, 606}, {483, 861}};
    static constexpr float kRight[4][2] = {{-460, 96}, {-505, 351}, {-550, 606}, {-531, 861}};
    for (int32_t n = 0; n < 4; ++n) {
        // The last of each four is the tail piece (variant 1); the others are main pieces.
        AddEntry(1014, kLeft[n][0], kLeft[n][1], p, a, p, i, n == 3 ? 1 : 0);
    }
    for (int32_t n = 0; n < 4; ++n) {
        AddEntry(1015, kRight[n][0], kRight[n][1], p, a, p, i, n == 3 ? 1 : 0);
    }
    AddEntry(kCore, x, y, p, a, p, i, 0);
}

// Picks the wing's picture and a table of lights from its kind and variant. Each light is added as
// a child of the wing with offsets, so it follows the wing. Its number becomes the light's
// variant, which gives its row and, in StepFramePart, whether it has four or eight cells.
void Efect1::SetUpWing(int32_t i, int32_t variant) {
    const int32_t k = e.kind[i];
    const float p = e.param[i], a = e.angle[i];
    e.textureSlot[i] = 34, e.drawLayer[i] = 2;
    e.alpha[i] = 255; // drawn with the frame
    struct Light {
        float x, y;
        int32_t number;
        bool smaller;
    };
    static constexpr Light kLeftMain[6] = {{-32, -64, 8, true}, {-32, -32, 8, true},  {-32, 0, 8, true},
                                           {32, 16, 12, false}, {32, -32, 12, false}, {32, -80, 12, false}};
    static constexpr Light kLeftTail[3] = {{16, 112, 9, false}, {32, 64, 14, false}, {48, -80, 13, false}};
    static constexpr Light kRightMain[5] = {{-32, -16, 10, false},
                                            {-32, -48, 10, false},
                                            {-32, -80, 10, false},
                                            {48, -64, 11, false},
                                            {48, 0, 11, false}};
    static constexpr Light kRightTail[3] = {
        {-16, 112, 15, false}, {-32, 64, 14, false}, {-48, -80, 13, false}};
    const Light* lights = nullptr;
    int32_t count = 0;
    if (k == 1014) {
        if (variant == 0) {
            e.SetCell(i, 0, 0, 256, 255);
            lights = kLeftMain, count = 6;
        } else {
            e.SetCell(i, 0, 257, 128, 512);
            lights = kLeftTail, count = 3;
        }
    } else if (variant == 0) {
        e.SetCell(i, 256, 0, 512, 255);
        lights = kRightMain, count = 5;
    } else {
        e.SetCell(i, 384, 257, 512, 512);
        lights = kRightTail, count = 3;
    }
    const int32_t lightKind = k == 1014 ? 1016 : 1017;
    for (int32_t n = 0; n < count; ++n) {
        // Lights marked smaller are added with p - 0.5 for both size arguments.
        const float s = lights[n].smaller ? p - 0.5f : p;
        AddEntry(lightKind, lights[n].x, lights[n].y, s, a, s, i, lights[n].number);
    }
}

void Efect1::SetUpPanel(int32_t i, int32_t variant) {
    const float x = e.worldX[i], y = e.worldY[i], p = e.param[i], a = e.angle[i];
    e.textureSlot[i] = 33, e.drawLayer[i] = 4;
    e.alpha[i] = 0;
    e.SetGrey(i, 255);
    // A random frame 0 to 3 picks one of the 128-pixel cells on the top row. StepReadout starts
    // counting from this frame once the panel settles.
    e.frame[i] = GameRand() % 4;
    e.SetCell(i, 128.0f * static_cast<float>(e.frame[i]), 0, 128.0f * static_cast<float>(e.frame[i]) + 128.0f,
              128);
    e.entryId[i] = variant;
    // A label number of variant + 3 is always above 2, which makes it white and makes
    // StepBreakInPart pin it above the panel. Panel 0, for example, gets label 3 at x 192.
    AddEntry(kLabel, x, y, p, a, p, i, variant + 3);
    // The three digits sit at -6p, +6p and +18p from the panel; places 0, 1 and 2 are read by
    // StepReadout.
    AddEntry(kPanelDigit, x - 6.0f * p, y, p, a, p, i, 0);
    AddEntry(kPanelDigit, x + 6.0f * p, y, p, a, p, i, 1);
    AddEntry(kPanelDigit, x + 18.0f * p, y, p, a, p, i, 2);
}

// The falling bits, the particles and the backdrop.
void Efect1::SetUpDrift(int32_t i, int32_t variant) {
    switch (e.kind[i]) {
    case 1000: {
        e.textureSlot[i] = 3, e.drawLayer[i] = 2;
        const float f = static_cast<float>(GameRand() % 4);
        // Variant 9999 picks one fixed cell; any other variant picks one of four 8-pixel cells at
        // random.
        if (variant == 9999) {
            e.SetCell(i, 56, 48, 64, 56);
        } else {
            e.SetCell(i, 32 + 8 * f, 48, 40 + 8 * f, 56);
        }
        // The angle argument is taken as the fall speed in pixels per frame.
        e.speed[i] = e.angle[i];
        e.alpha[i] = 255;
        e.scaleX[i] = e.scaleY[i] = 2.0f;
        break;
    }
    case 1101: {
        e.textureSlot[i] = 7, e.drawLayer[i] = 2;
        if (variant == 0) {
            e.SetCell(i, 0, 80, 16, 96);
        } else {
            e.SetCell(i, 0, 64, 16, 80);
        }
        // The angle is random in 0 to 6.279, and spin is the speed gained each frame. That gain is
        // 0.03 to 0.04999, or 0.01 to 0.02999 for variant 2.
        e.angle[i] = static_cast<float>(GameRand() % 6280) / 1000.0f;
        e.speed[i] = 0.0f;
        const float spin = static_cast<float>(GameRand() % 2000) / 100000.0f;
        e.spin[i] = spin + (variant == 2 ? 0.01f : 0.03f);
        e.param[i] = 0.01f;
        if (variant == 2) {
            // Variant 2 grows more slowly: from 0.0025 to 0.003499 per frame instead of 0.01.
            e.param[i] = static_cast<float>(GameRand() % 1000) / 1000000.0f + 0.0025f;
        }
        e.alpha[i] = 0;
        e.scaleX[i] = e.scaleY[i] = 0.0f;
        break;
    }
    default: // 1102
        e.textureSlot[i] = 44, e.drawLayer[i] = 4;
        e.SetCell(i, 0, 0, 512, 512);
        e.scaleX[i] = e.scaleY[i] = e.param[i];
        e.SetGrey(i, 64);
        e.alpha[i] = 255;
        // The angle is random in -1.07075 to about 0.928.
        e.angle[i] = static_cast<float>(GameRand() % 2000) / 1000.0f - 1.07075f;
        break;
    }
}

// The default branch handles kinds 1011 to 1019, all of which are stepped by StepFramePart.
void Efect1::StepEndingKind(int32_t i) {
    switch (e.kind[i]) {
    case kDecoy:
        StepDecoy(i);
        break;
    case kGate:
        StepGate(i);
        break;
    case kDecoyRing:
    case kGateRing:
    case kDecoyLabel:
    case kLabel:
        StepBreakInPart(i);
        break;
    case kFrame:
        // The frame moves its world and screen positions together. After scene frame 4900 its
        // screen copy shakes by -2 to +1 pixels around the world position on each axis.
        e.screenY[i] += forwardSpeed;
        e.worldY[i] += forwardSpeed;
        if (sceneFrame > 4900) {
            const int32_t dx = GameRand() % 4;
            e.screenX[i] = e.worldX[i] + static_cast<float>(dx) - 2.0f;
            const int32_t dy = GameRand() % 4;
            e.screenY[i] = e.worldY[i] + static_cast<float>(dy) - 2.0f;
        }
        break;
    case kCore:
    case kCoreRing:
    case kCoreLabel:
        StepCore(i);
        break;
    case kDigit:
    case kPanel:
    case kPanelDigit:
        StepReadout(i);
        break;
    case 1000:
        e.screenY[i] += e.speed[i];
        if (e.screenY[i] > fieldBottom) {
            FreeEntry(i);
        }
        break;
    case 1101:
        StepParticle(i);
        break;
    case 1102:
        // The backdrop drifts slowly down and left and is never freed here.
        e.screenY[i] += 0.04f;
        e.screenX[i] -= 0.075f;
        break;
    default:
        StepFramePart(i);
        break;
    }
}

void Efect1::StepDecoy(int32_t i) {
    // The number in the log is entryId + 1, so decoy 0 is logged as DECOY-01.
    const int32_t number = e.entryId[i] + 1;
    const int32_t divisor = e.timer[i] > 0 ? e.timer[i] : 1; // a decoy numbered below 0 would divide by 0
    e.angle[i] += 0.01f;
    switch (e.state[i]) {
    case kAppearing:
        // Both alpha 160 and full scale must be reached before the decoy stands. From alpha 0,
        // that takes 40 frames at +4 per frame.
        if (e.alpha[i] < 160) {
            e.alpha[i] += 4;
        }
        if (e.scaleX[i] < e.param[i]) {
            e.scaleX[i] += 0.1f;
        }
        if (e.scaleY[i] < e.param[i]) {
            e.scaleY[i] += 0.1f;
        }
        if (e.alpha[i] >= 160 && e.scaleX[i] >= e.param[i]) {
            e.state[i] = kStanding;
            Report(">DECOY-%02d OPEN", number);
        }
        break;
    case kStanding:
        e.tick[i] -= 1;
        if (e.tick[i] == 0) {
            e.SetCell(i, 128, 0, 256, 128);
            e.alpha[i] = 192;
            Report(">DECOY-%02d ONLINE", number);
            e.state[i] = kEroding;
        }
        break;
    case kEroding:
        // A remainder of 2 needs a divisor of at least 3, which the setup gives for numbers from
        // 0. Red starts at 0, so it needs 250 successful steps to reach 250.
        if (GameRand() % divisor == 2) {
            Raise(e.red[i], 1, 250);
            Raise(e.green[i], 1, 250);
            Lower(e.blue[i], 1, 0);
        }
        // Red and green are clamped at 250, so this test becomes true once both have climbed all
        // the way.
        if (e.red[i] >= 250 && e.green[i] >= 250) {
            Report(">DECOY-%02d EROSION RATE ", number, "50% OVER");
            e.state[i] = kEroded;
        }
        break;
    case kEroded:
        if (GameRand() % divisor == 2) {
            Raise(e.red[i], 1, 255);
            Lower(e.green[i], 1, 0);
            Lower(e.blue[i], 1, 0);
        }
        // Green falls one step at a time from 250 to 0, and the decoy flickers for its last 40
        // steps.
        if (e.green[i] < 1) {
            e.state[i] = kBroken;
            Report(">DECOY-%02d BROKEN", number);
        }
        if (e.green[i] < 40) {
            e.alpha[i] = Flicker();
        }
        break;
    case kBroken:
    case kClosing:
        e.alpha[i] = Flicker();
        // The decoy stretches in x and squashes in y until its scaleY is spent; it is then
        // reported and freed.
        e.scaleX[i] += 0.1f;
        if (e.scaleY[i] > 0.0f) {
            e.scaleY[i] -= 0.1f;
        }
        if (e.scaleY[i] <= 0.0f) {
            if (e.state[i] == kBroken) {
                // Broken decoys log the number after the highest decoy id, written as id + 1 like
                // the other lines.
                Report(">DECOY-%02d STAND BY", MaxIdOfType(kDecoy) + 2);
            } else {
                Report(">DECOY-%02d CLOSE", number);
            }
            FreeEntry(i);
        }
        break;
    default:
        break;
    }
}

void Efect1::StepGate(int32_t i) {
    // Gates are numbered 0 to 2 and logged one higher.
    const int32_t number = e.entryId[i];
    e.angle[i] += 0.01f;
    switch (e.state[i]) {
    case kAppearing:
        if (e.alpha[i] < 160) {
            e.alpha[i] += 2;
        }
        if (e.scaleX[i] < e.param[i]) {
            e.scaleX[i] += 0.1f;
        }
        if (e.scaleY[i] < e.param[i]) {
            e.scaleY[i] += 0.1f;
        }
        if (e.alpha[i] >= 160 && e.scaleX[i] >= e.param[i]) {
            e.state[i] = kStanding;
        }
        break;
    case kStanding:
        // While alpha sits between 160 and 191, the tick counts down and then snaps alpha to 192.
        if (e.alpha[i] < 192) {
            e.tick[i] -= 1;
            if (e.tick[i] == 0) {
                e.alpha[i] = 192;
            }
        }
        // Erosion starts only when exactly five decoys are in the pool.
        if (CountOfKind(kDecoy) == 5) {
            e.state[i] = kEroding;
        }
        break;
    case kEroding:
    case kEroded:
        e.timer[i] -= 1;
        // The countdown reloads with 4 - number, so one colour step happens every 5 - number
        // frames.
        if (e.timer[i] < 0) {
            e.timer[i] = 4 - number;
            if (e.state[i] == kEroding) {
                Raise(e.red[i], 1, 250);
                Raise(e.green[i], 1, 250);
            } else {
                Raise(e.red[i], 1, 255);
                Lower(e.green[i], 1, 0);
            }
            Lower(e.blue[i], 1, 0);
        }
        if (e.state[i] == kEroding) {
            if (e.red[i] >= 250 && e.green[i] >= 250) {
                Report(">GATE-%02d EROSION RATE ", number + 1, "50% OVER");
                e.state[i] = kEroded;
            }
            // While eroding, the gate only checks whether red and green are full; green starts to
            // fall only after it is eroded.
            break;
        }
        if (e.green[i] < 1) {
            e.state[i] = kBroken;
            Report(">GATE-%02d BREAK THROUGH", number + 1);
        }
        if (e.green[i] < 40) {
            e.alpha[i] = Flicker();
        }
        break;
    case kBroken:
        e.alpha[i] = Flicker();
        if (e.scaleY[i] > 0.0f) {
            e.scaleY[i] -= 0.05f;
        }
        // The gate squashes y, then x, by 0.05 per frame and is freed when x is spent. Freeing
        // gate 0 moves every decoy into kClosing.
        if (e.scaleX[i] <= 0.0f) {
            if (number == 0) {
                for (int32_t d = 0; d < counter && d < kEntries; ++d) {
                    if (e.kind[d] == kDecoy) {
                        e.state[d] = kClosing;
                    }
                }
                // These formats have no conversion, so the 0 passed in is not printed.
                Report(">ALL GATE BREAK THROUGH", 0);
                Report(">MAIN FRAME ACCESS START", 0);
            }
            FreeEntry(i);
        } else {
            e.scaleX[i] -= 0.05f;
        }
        break;
    default:
        break;
    }
}

// Rings and labels read their decoy or gate by index; a label of a counter panel reads the panel.
void Efect1::StepBreakInPart(int32_t i) {
    const int32_t k = e.kind[i];
    const int32_t p = ParentOf(i);
    if (p < 0) {
        return;
    }
    const int32_t parentState = e.state[p];
    if (k == kDecoyRing || k == kGateRing) {
        e.angle[i] -= 0.02f;
        // Rings copy their parent's colour every frame, so they show its erosion.
        e.red[i] = e.red[p], e.green[i] = e.green[p], e.blue[i] = e.blue[p];
        // Only Broken, and for decoy rings also Closing, passes down to the ring. A decoy ring
        // then fades from 128 in 32 frames; a gate ring also shrinks.
        if (parentState == kBroken || (k == kDecoyRing && parentState == kClosing)) {
            e.state[i] = parentState;
        }
        if (e.state[i] == kBroken || e.state[i] == kClosing) {
            if (k == kGateRing) {
                if (e.scaleX[i] > 0.0f) {
                    e.scaleX[i] -= 0.05f;
                }
                if (e.scaleY[i] > 0.0f) {
                    e.scaleY[i] -= 0.05f;
                }
            }
            e.alpha[i] -= 4;
            if (e.alpha[i] <= 0) {
                FreeEntry(i);
            }
        }
        return;
    }
    // A panel label sits 16 × scaleY above its panel, copies its alpha and never fades on its own.
    if (k == kLabel && e.entryId[i] >= 3) {
        e.screenX[i] = e.screenX[p];
        e.screenY[i] = e.screenY[p] - 16.0f * e.scaleY[i];
        e.alpha[i] = e.alpha[p];
        return;
    }
    if (parentState == kBroken || (k == kDecoyLabel && parentState == kClosing)) {
        e.state[i] = parentState;
    }
    if (e.state[i] != kBroken && e.state[i] != kClosing) {
        // A living label is 32 brighter than its parent; a decoy at 160 gives 192.
        e.alpha[i] = e.alpha[p] + 32;
        return;
    }
    e.alpha[i] -= 4;
    if (e.alpha[i] > 0) {
        return;
    }
    // When a broken decoy's label has faded and any gate is left, a new decoy appears. It is
    // placed at x 100 to 999 and y 100 to 399 with scale 0.5 to 1.499, has no parent, and takes
    // the next id. The scale, y and x are drawn in that order.
    if (k == kDecoyLabel && e.state[i] == kBroken && CountOfKind(kGate) > 0) {
        const float s = static_cast<float>(GameRand() % 1000) / 1000.0f + 0.5f;
        const int32_t y = 100 + GameRand() % 300;
        const int32_t x = 100 + GameRand() % 900;
        AddEntry(kDecoy, static_cast<float>(x), static_cast<float>(y), s, 0.0f, s, -1,
                 MaxIdOfType(kDecoy) + 1);
    }
    FreeEntry(i);
}

void Efect1::StepCore(int32_t i) {
    const int32_t k = e.kind[i];
    const int32_t p = ParentOf(i);
    if (p < 0) {
        return;
    }
    // The core follows the frame, and its rings and label follow the core.
    e.screenX[i] = e.screenX[p];
    e.screenY[i] = e.screenY[p];
    if (k == kCore) {
        e.angle[i] += e.speed[i];
        if (e.state[i] == kAppearing) {
            if (e.alpha[i] < 160) {
                e.alpha[i] += 4;
            }
            if (e.scaleX[i] < e.param[i]) {
                e.scaleX[i] += 0.1f;
            }
            if (e.scaleY[i] < e.param[i]) {
                e.scaleY[i] += 0.1f;
            }
            if (e.alpha[i] >= 160 && e.scaleX[i] >= e.param[i]) {
                e.state[i] = kStanding;
            }
        } else if (e.state[i] == kStanding) {
            // Before scene frame 4701 the core pulses: alpha drops by 4 per frame and jumps back
            // to 192 below 0. After that, its turn slows and reverses towards -0.05, which takes
            // 540 frames from 0.004, while red and green rise to 255 and blue falls to 1.
            if (sceneFrame < 4701) {
                e.alpha[i] -= 4;
                if (e.alpha[i] < 0) {
                    e.alpha[i] = 192;
                }
            } else {
                if (e.speed[i] > -0.05f) {
                    e.speed[i] -= 0.0001f;
                }
                Raise(e.red[i], 1, 255);
                Raise(e.green[i], 1, 255);
                Lower(e.blue[i], 1, 1);
                e.alpha[i] = 192;
            }
        }
        return;
    }
    if (k == kCoreRing) {
        e.alpha[i] = e.alpha[p];
        e.red[i] = e.red[p], e.green[i] = e.green[p], e.blue[i] = e.blue[p];
        static constexpr float kTurn[3] = {-2.0f, 1.0f, -4.0f};
        // Rings 0, 1 and 2 turn at -2, 1 and -4 times the core's speed. Any other entryId uses
        // ring 0's factor.
        e.angle[i] += kTurn[e.entryId[i] >= 0 && e.entryId[i] < 3 ? e.entryId[i] : 0] * e.speed[p];
        // After scene frame 4800 the rings shrink by 0.02 per frame to a floor of 0.1 and are
        // freed when they reach it.
        if (sceneFrame > 4800) {
            e.scaleX[i] = e.scaleX[i] - 0.02f < 0.1f ? 0.1f : e.scaleX[i] - 0.02f;
            e.scaleY[i] = e.scaleY[i] - 0.02f < 0.1f ? 0.1f : e.scaleY[i] - 0.02f;
            if (e.scaleY[i] <= 0.1f) {
                FreeEntry(i);
            }
        }
        return;
    }
    // The core's label.
    if (e.state[p] == kBroken) {
        e.state[i] = kBroken;
    }
    if (e.state[i] == kBroken) {
        e.alpha[i] -= 4;
        if (e.alpha[i] <= 0) {
            FreeEntry(i);
        }
    } else if (e.alpha[i] < 254) {
        e.alpha[i] += 1;
    }
}

// Lamps, wings and lights follow the frame (lights their wing) and step through their cells.
void Efect1::StepFramePart(int32_t i) {
    const int32_t k = e.kind[i];
    const int32_t p = ParentOf(i);
    if (p < 0) {
        return;
    }
    const float px = e.screenX[p], py = e.screenY[p];
    const float f = static_cast<float>(e.frame[i]);
    switch (k) {
    case 1011: {
        static constexpr float kAt[5][2] = {{0, 110}, {110, 0}, {-110, 0}, {-80, 80}, {80, 80}};
        // Each 1011 lamp sits at the offset its variant picks, for example 110 pixels below the
        // frame for variant 0. After scene frame 4750 it steps along the next row down, at y 416.
        const int32_t n = e.entryId[i] >= 0 && e.entryId[i] < 5 ? e.entryId[i] : 0;
        e.screenX[i] = px + kAt[n][0];
        e.screenY[i] = py + kAt[n][1];
        const float top = sceneFrame > 4750 ? 416.0f : 384.0f;
        StepCells(i, 6, 8, 0.0f, top);
        break;
    }
    case 1012: {
        static constexpr float kAt[3][2] = {{0, 62}, {62, 0}, {-62, 0}};
        const int32_t n = e.entryId[i] >= 0 && e.entryId[i] < 3 ? e.entryId[i] : 0;
        e.screenX[i] = px + kAt[n][0];
        e.screenY[i] = py + kAt[n][1];
        const float top = sceneFrame > 4770 ? 416.0f : 384.0f;
        StepCells(i, 5, 8, 256.0f, top);
        break;
    }
    case 1013:
        e.screenX[i] = px;
        e.screenY[i] = py;
        if (sceneFrame > 4780) {
            // The lamp stays on its current cell, now taken from the row at y 480.
            e.SetCell(i, 32 * f, 480, 32 * f + 32, 512); // and there it stays
        } else {
            StepCells(i, 9, 4, 0.0f, 448.0f);
        }
        break;
    case 1014:
        // Wings subtract their x offset and add their y offset.
        e.screenX[i] = px - e.worldX[i];
        e.screenY[i] = py + e.worldY[i];
        break;
    case 1015:
        e.screenX[i] = px - e.worldX[i];
        e.screenY[i] = py + e.worldY[i];
        break;
    case 1016:
    case 1017: {
        e.screenX[i] = px + e.worldX[i];
        e.screenY[i] = py + e.worldY[i];
        const int32_t v = e.entryId[i];
        // Lights 1016 numbered 8, 12 or 15 and lights 1017 numbered 8 to 11 cycle eight cells; the
        // rest cycle four. An eight-cell 1017 light steps from x 128, although it was set up at x
        // 256.
        const bool eight = k == 1016 ? (v == 8 || v == 12 || v == 15) : (v >= 8 && v <= 11);
        const float left = eight || k == 1016 ? 128.0f : 256.0f;
        StepCells(i, 9, eight ? 8 : 4, left, e.srcTop[i]);
        break;
    }
    default: { // 1018, 1019
        e.screenX[i] = px + e.worldX[i];
        e.screenY[i] = py + e.worldY[i];
        // Lights 1018 switch from row 448 to row 480 after scene frame 4760, and lights 1019 after
        // 4780.
        const bool late = sceneFrame > (k == 1018 ? 4760 : 4780);
        StepCells(i, 7, k == 1018 ? 4 : 5, k == 1018 ? 128.0f : 256.0f, late ? 480.0f : 448.0f);
        break;
    }
    }
}

// Every `hold` frames the next of `cells` 32 x 32 cells along the row that starts at (left, top).
void Efect1::StepCells(int32_t i, int32_t hold, int32_t cells, float left, float top) {
    // With hold 6 and 8 cells, each cell shows for 6 frames and the loop lasts 48 frames. A frame
    // outside 0 to cells - 1 is drawn as cell 0.
    e.tick[i] += 1;
    if (e.tick[i] >= hold) {
        e.tick[i] = 0;
        e.frame[i] = e.frame[i] + 1 >= cells ? 0 : e.frame[i] + 1;
    }
    const float f = static_cast<float>(e.frame[i] >= 0 && e.frame[i] < cells ? e.frame[i] : 0);
    e.SetCell(i, left + 32.0f * f, top, left + 32.0f * f + 32.0f, top + 32.0f);
}

// The digit grid, the counter panels and their digits settle when the program starts.
void Efect1::StepReadout(int32_t i) {
    const int32_t k = e.kind[i];
    if (k == kDigit) {
        Raise(e.alpha[i], 1, 255);
        int32_t d = 9;
        // Grid digits show random glyphs until scene frame 4700 + 2 × entryId; digit 10, for
        // example, settles at 4720. They then show 9, or a random 7 to 9 when their linkId is 6 or
        // 14.
        if (sceneFrame < 4700 + 2 * e.entryId[i]) {
            d = GameRand() % 10;
        } else if (e.linkId[i] == 6 || e.linkId[i] == 14) {
            d = 7 + GameRand() % 3;
        }
        const float x = 16.0f * static_cast<float>(d);
        e.SetCell(i, x, 24, x + 16, 48);
        return;
    }
    if (k == kPanel) {
        Raise(e.alpha[i], 1, 255);
        // A broken panel shows random cells from the row at y 256 for good.
        if (e.state[i] == kBroken) {
            e.frame[i] = GameRand() % 4;
            const float x = 128.0f * static_cast<float>(e.frame[i]);
            e.SetCell(i, x, 256, x + 128, 384);
        } else if (sceneFrame < 4700 + 10 * e.entryId[i]) {
            e.frame[i] = GameRand() % 4;
            const float x = 128.0f * static_cast<float>(e.frame[i]);
            e.SetCell(i, x, 0, x + 128, 128);
        } else {
            e.tick[i] += 1;
            if (e.tick[i] >= 5) {
                e.tick[i] = 0;
                if (e.frame[i] >= 11) {
                    e.state[i] = kBroken;
                } else {
                    e.frame[i] += 1;
                }
            }
            const float x = 128.0f * static_cast<float>(e.frame[i] % 4);
            const float y = 128.0f * static_cast<float>(e.frame[i] / 4);
            e.SetCell(i, x, y, x + 128, y + 128);
        }
        return;
    }
    const int32_t p = ParentOf(i);
    if (p < 0) {
        return;
    }
    e.alpha[i] = e.alpha[p];
    int32_t d = 0;
    const int32_t digit = e.entryId[i];
    // Before scene frame 4700 the three places show 0, a random 0 or 1, and a random digit. After
    // that they show 1, 0 and a random digit.
    if (sceneFrame < 4700) {
        d = digit == 0 ? 0 : (digit == 1 ? GameRand() % 2 : GameRand() % 10);
    } else {
        d = digit == 0 ? 1 : (digit == 1 ? 0 : GameRand() % 10);
    }
    const float x = 16.0f * static_cast<float>(d);
    e.SetCell(i, x, 24, x + 16, 48);
}

void Efect1::StepParticle(int32_t i) {
    if (GameRand() % 3 == 0 && e.alpha[i] < 255) {
        e.alpha[i] += 1;
    }
    // spin is added to the speed every frame, so particles speed up. They move along angle plus a
    // quarter turn and grow by param on both axes.
    e.speed[i] += e.spin[i];
    e.screenX[i] += std::cos(e.angle[i] + 1.57075f) * e.speed[i];
    e.screenY[i] += std::sin(e.angle[i] + 1.57075f) * e.speed[i];
    e.scaleX[i] += e.param[i];
    e.scaleY[i] += e.param[i];
    // A particle is freed once it leaves the field; the right edge is fixed at x 1024.
    if (e.screenY[i] > fieldBottom || e.screenY[i] < fieldTop || e.screenX[i] < fieldLeft ||
        e.screenX[i] > 1024.0f) {
        FreeEntry(i);
    }
}
