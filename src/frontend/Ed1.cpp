/*
 * A scripted ending scene of a computer taking control, opening a "time hole" and rolling the
 * staff credits. Each frame Script runs by sceneFrame: it queues the staff roll at frame 500,
 * eases forwardSpeed, sideSpeed and panOffset, adds effect entries, log lines and captions on set
 * frames, and adds random flashes late in the scene. Motion scrolls eight tunnel layers and steps
 * seven cell animations. DrawScene then draws ten tile strips from those layers, shifted by
 * panOffset or sideSpeed. Effect pools that cannot be found are skipped without error.
 */
#include "Ed1.h"

#include "core/Random.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect1.h"
#include "effects/Efect2.h"
#include "effects/Efect4.h"
#include "text/ControlMessage2.h"

namespace {

constexpr int32_t kTunnelSlot = 30;
// The roll is queued at frame 500, the slowdown starts at 850, and flashes begin after 5150.
constexpr int32_t kRollFrame = 500, kSlowFrom = 850, kFlashesAfter = 5150;
// panOffset grows by 0.6 while below this, so from 0 it stops at about 128.4 after 214 frames.
constexpr float kPanLimit = 128.0f;

// Layer scroll factors and wrap periods; animation frames per cell and cells.
constexpr float kLayerFactor[Ed1::kLayers] = {1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.8f};
constexpr float kLayerPeriod[Ed1::kLayers] = {32, 32, 32, 32, 32, 32, 64, 352};
// Animation k moves one cell every kAnimHold[k] frames; animation 0, for example, runs through its
// 8 cells in 72 frames.
constexpr int32_t kAnimHold[Ed1::kAnimations] = {9, 10, 11, 12, 13, 14, 15};
constexpr int32_t kAnimCells[Ed1::kAnimations] = {8, 8, 8, 8, 6, 4, 4};

// A display part of the break-in: angle 0, its scale as the float parameter, no link.
void AddPart(Efect1* pool, int32_t type, float x, float y, float scale, int32_t variant) {
    // A missing pool adds nothing.
    if (pool != nullptr) {
        pool->AddEntry(type, x, y, scale, 0.0f, scale, -1, variant);
    }
}

} // namespace

Ed1::Ed1() : EndingScene(kEd1) {
    panOffset = 0.0f;
    for (float& l : layerScroll) {
        l = 0.0f;
    }
    for (int32_t k = 0; k < kAnimations; ++k) {
        animTick[k] = 0;
        animFrame[k] = 0;
    }
    scaleX = scaleY = 1.0f;
}

void Ed1::Script() {
    // Queued once only, on the exact frame.
    if (sceneFrame == kRollFrame) {
        QueueRoll();
    }
    SceneMotion();
    Events();
    Flashes();
}

void Ed1::QueueRoll() {
    ControlMessage2* lines = static_cast<ControlMessage2*>(FindTaskByGroup(TaskGroup::ControlMessage2, 0));
    if (lines == nullptr) {
        return;
    }
    const RollLine* roll = Roll();
    // Every line starts at (512, 600), with its own scale and start value taken from Roll().
    for (int32_t i = 0; i < kRollLines; ++i) {
        lines->AddTextLine(ControlMessage2::kStaffRoll, roll[i].text, 1, 512.0f, 600.0f, roll[i].scale,
                           roll[i].scale, 0.0f, 0.4f, roll[i].start);
    }
}

void Ed1::SceneMotion() {
    if (sceneFrame >= kSlowFrom) {
        // From frame 850, forwardSpeed falls by 0.005 per frame; from 1.0, for example, it reaches
        // 0 after 200 frames. The negated test also clamps a value below zero, or a NaN, to
        // exactly 0.
        if (forwardSpeed > 0.0f) {
            forwardSpeed -= 0.005f;
        }
        if (!(forwardSpeed > 0.0f)) {
            forwardSpeed = 0.0f;
        }
    }
    // A negative sideSpeed eases back by 1.2 per frame and stops at 0: -3 goes to -1.8, then -0.6,
    // then 0.
    if (sideSpeed < 0.0f) {
        sideSpeed += 1.2f;
        if (sideSpeed > 0.0f) {
            sideSpeed = 0.0f;
        }
    }
    if (panOffset < kPanLimit) {
        panOffset += 0.6f;
    }
}

void Ed1::Events() {
    // Frames before 1000 go to the early table and the rest to the late one, so each frame is
    // checked against one table only.
    if (sceneFrame < 1000) {
        EarlyEvents();
    } else {
        LateEvents();
    }
}

void Ed1::AddGrid() {
    Efect1* pool = Pool1();
    if (pool == nullptr) {
        return;
    }
    // Ten rows by fourteen entries (column 7 is left empty), 140 in all. Within a row, f goes from
    // 0.79 to 1.35 and spreads the columns wider; it starts again at 0.75 on each row.
    for (int32_t i = 0; i < 10; ++i) {
        float f = 0.75f;
        for (int32_t j = 0; j < 15; ++j) {
            f += 0.04f; // grows before the empty column too
            if (j == 7) {
                continue;
            }
            // The column is passed in the seventh argument and ten times the row as the variant.
            pool->AddEntry(1020, 700.0f + 16.0f * f * static_cast<float>(j),
                           384.0f + 24.0f * f * static_cast<float>(i), f, 0.0f, f, j, 10 * i);
        }
    }
}

void Ed1::EarlyEvents() {
    switch (sceneFrame) {
    case 1:
        if (auto* bars = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0))) {
            // Two bars mirrored about y 384, one at the top (80) and one at the bottom (688).
            bars->AddEntry(9998, 512.0f, 80.0f, 1.0f, 0.0f, 9990);
            bars->AddEntry(9998, 512.0f, 688.0f, 1.0f, 0.0f, 9990);
        }
        if (Efect2* pool = Pool2()) {
            pool->AddEntry(2000, 612.0f, 530.0f, 2.0f, 2.0f, 0.0f, 2.0f, -1);
        }
        break;
    case 49:
        Log(">POWER GAIN DISPLAY OPEN");
        AddGrid();
        break;
    case 50:
        AddPart(Pool1(), 1021, 288.0f, 460.0f, 1.2f, 2);
        Log(">LV-3 POWER METER DISPLAY OPEN");
        break;
    case 70:
        AddPart(Pool1(), 1021, 168.0f, 550.0f, 1.5f, 0);
        Log(">LV-1 POWER METER DISPLAY OPEN");
        break;
    case 90:
        AddPart(Pool1(), 1021, 48.0f, 500.0f, 0.8f, 1);
        Log(">LV-2 POWER METER DISPLAY OPEN");
        break;
    case 300:
        Log(">ALL COMMUNICATION LINES WITH OUTSIDE ARE CUT");
        break;
    case 400:
        Log(">SHIFT TO A STAND ALONE MODE");
        break;
    case 630:
        if (Efect1* pool = Pool1()) {
            pool->AddEntry(1010, 512.0f, -1000.0f, 1.0f, 0.0f, 1.0f, -1, 0);
        }
        break;
    default:
        break;
    }
}

void Ed1::LateEvents() {
    struct Panel {
        float x, y;
    };
    // A 3 × 3 layout: columns 128, 512 and 896, rows 512, 1024 and 1536. The variants run 0-5,
    // then 0-2 again for the right column.
    static constexpr Panel kPanels[9] = {{512, 512},  {512, 1024}, {512, 1536}, {128, 512}, {128, 1024},
                                         {128, 1536}, {896, 512},  {896, 1024}, {896, 1536}};
    static constexpr int32_t kPanelVariant[9] = {0, 1, 2, 3, 4, 5, 0, 1, 2};
    switch (sceneFrame) {
    case 1000:
        Log(">REACH AN OBJECTIVE");
        break;
    case 1050:
        AddPart(Pool1(), 1004, 640.0f, 470.0f, 0.8f, 2);
        break;
    case 1100:
        AddPart(Pool1(), 1004, 448.0f, 410.0f, 1.2f, 1);
        Log(">WALL GETE 3 SET CONFIRMATION");
        break;
    case 1150:
        AddPart(Pool1(), 1004, 544.0f, 300.0f, 1.5f, 0);
        break;
    case 1250:
        Caption("SPATIOTEMPORAL GRAVITY GENERATOR", 558.0f);
        break;
    case 1270:
        Caption("CONTROL SYSTEM", 578.0f);
        break;
    case 1450:
        Log(">SYSTEM HACK PAHSE 901 START");
        break;
    case 1500:
        AddPart(Pool1(), 1001, 128.0f, 256.0f, 2.0f, 0);
        Log(">DECOY-01 STAND BY");
        break;
    case 1520:
        AddPart(Pool1(), 1001, 760.0f, 320.0f, 1.0f, 3);
        Log(">DECOY-04 STAND BY");
        break;
    case 1550:
        AddPart(Pool1(), 1001, 192.0f, 384.0f, 1.0f, 1);
        Log(">DECOY-02 STAND BY");
        break;
    case 1580:
        AddPart(Pool1(), 1001, 256.0f, 256.0f, 1.2f, 2);
        Log(">DECOY-03 STAND BY");
        break;
    case 1600:
        AddPart(Pool1(), 1001, 900.0f, 212.0f, 1.8f, 4);
        Log(">DECOY-05 STAND BY");
        break;
    case 4200:
        Log(">MAINFRAME CONTROL COMPLETION");
        break;
    case 4300:
        Log(">THE WHOLE CONTROL POWER IS CONTROLLED");
        break;
    case 4400:
        Log(">ARTIFICIAL GRAVITATIONAL FIELD GENERATE PROGRAM LOAD START");
        if (Efect2* pool = Pool2()) {
            for (int32_t n = 0; n < 9; ++n) {
                pool->AddEntry(2103, kPanels[n].x, kPanels[n].y, 1.0f, 1.0f, 0.0f, 1.0f, kPanelVariant[n]);
            }
        }
        break;
    case 4680:
        Log(">PROGRAM LOAD COMPLETED");
        break;
    case 4700:
        Log(">PROGRAM INITIATION STARTING");
        break;
    case 4720:
        Log(">POWER SLAVE LV1 100% OVER");
        break;
    case 4740:
        Log(">POWER SLAVE LV3 100% OVER");
        break;
    case 4750:
        Log(">PULSE REVERSE");
        break;
    case 4760:
        Log(">POWER SLAVE LV2 100% OVER");
        break;
    case 4900:
        Log(">POWER GAIN OPENING");
        break;
    case 5000:
        Log(">TIME HOLE GENERATION STARTING");
        break;
    case 5100:
        if (Efect2* pool = Pool2()) {
            // Three entries at the same point, variants 0, 1 and 2.
            for (int32_t v = 0; v < 3; ++v) {
                pool->AddEntry(2101, 512.0f, 384.0f, 2.0f, 2.0f, 0.0f, 2.0f, v);
            }
        }
        break;
    case 5400:
        Log(">TIME HOLE GENERATION COMPLETED");
        break;
    case 5430:
        Log(">ALL PHASE COMPLETED");
        break;
    default:
        break;
    }
    // The bounds are strict, so this fires on frames 4920 to 5190, ten entries in all.
    if (sceneFrame > 4900 && sceneFrame < 5200 && sceneFrame % 30 == 0) {
        if (Efect2* pool = Pool2()) {
            pool->AddEntry(2102, 512.0f, 384.0f, 2.0f, 2.0f, 0.0f, 2.0f, 0);
        }
    }
}

void Ed1::Flashes() {
    if (sceneFrame <= kFlashesAfter) {
        return;
    }
    const int32_t r = GameRand(); // drawn every frame, with or without the pool
    // A flash is added on frames where the draw modulo 10 is 5 or 7.
    if (r % 10 == 5 || r % 10 == 7) {
        if (Efect1* pool = Pool1()) {
            pool->AddEntry(1101, 512.0f, 384.0f, 0.0f, 0.0f, 1.0f, -1, 0);
        }
    }
}

// The tunnel's step: one wrap at most, the scroll, the cell animations.
void Ed1::Motion() {
    // At most one layer wraps per frame, the first one at or past its period; any others wrap on
    // later frames. The scroll is added after the wrap, so a layer can sit past its period for a
    // frame.
    for (int32_t l = 0; l < kLayers; ++l) {
        if (layerScroll[l] >= kLayerPeriod[l]) {
            layerScroll[l] -= kLayerPeriod[l];
            break;
        }
    }
    if (forwardSpeed != 0.0f) {
        for (int32_t l = 0; l < kLayers; ++l) {
            layerScroll[l] += forwardSpeed * kLayerFactor[l];
        }
    }
    for (int32_t k = 0; k < kAnimations; ++k) {
        animTick[k] += 1;
    }
    for (int32_t k = 0; k < kAnimations; ++k) {
        // The tick is counted before the test, so with hold 9 the cell moves on every ninth call.
        // The cell wraps to 0 at kAnimCells.
        if (animTick[k] > kAnimHold[k] - 1) {
            animTick[k] = 0;
            animFrame[k] = animFrame[k] + 1 >= kAnimCells[k] ? 0 : animFrame[k] + 1;
        }
    }
}

void Ed1::DrawScene(platform::Sprite* sprite) {
    SetIdentity(sprite); // scaleX by scaleY, no turn: the identity at 1.0
    // Strips 1 to 10 are drawn in order. Entry 0 of kStrips is a blank that keeps the strip
    // numbers as direct indexes.
    for (int32_t strip = 1; strip <= 10; ++strip) {
        DrawStrip(sprite, strip);
    }
    SetIdentity(sprite);
}

void Ed1::DrawStrip(platform::Sprite* sprite, int32_t strip) {
    struct Strip {
        int32_t layer;
        float x, mirrorX; // mirrorX < -9000: none
        float divisor;    // of panOffset for x; 0: strips that follow sideSpeed or stand
        float baseY;
        int32_t tiles;
        float step;
        int32_t grey;
    };
    constexpr float kNone = -9999.0f;
    static constexpr Strip kStrips[11] = {
        {},
        {0, 512, kNone, 0, 128, 16, 32, 0},
        {1, 464, 560, 7, 128, 16, 32, 143},
        {2, 424, 600, 6, 128, 16, 32, 159},
        {3, 368, 656, 5, 128, 16, 32, 175},
        {4, 324, 700, 4, 128, 16, 32, 191},
        {5, 260, 764, 3, 128, 16, 32, 191},
        {6, 112, 912, 2, 80, 9, 64, 223},
        {7, 0, kNone, 2, -200, 4, 352, 223},
        {6, 448, 576, 0, 112, 16, 32, 255},
        {6, 512, kNone, 0, 48, 10, 64, 255},
    };
    const Strip& s = kStrips[strip];
    // Layer 7 has no animation of its own, so it reads animation 0; strip 8 uses a fixed cell
    // anyway.
    const float f = static_cast<float>(animFrame[s.layer < kAnimations ? s.layer : 0]);
    Tile t{};
    t.slot = kTunnelSlot;
    t.scaleX = scaleX;
    t.scaleY = scaleY;
    float x = s.x, mirrorX = s.mirrorX, baseY = s.baseY;
    const int32_t g = s.grey;
    // The grey is packed into an opaque colour, so 143 gives 0xFF8F8F8F.
    t.colour = 0xFF000000u | static_cast<uint32_t>(g) << 16 | static_cast<uint32_t>(g) << 8 |
               static_cast<uint32_t>(g);
    switch (strip) {
    case 1:
        baseY += panOffset / 8.0f;
        t.colour = 0xFF7F8F7Fu;
        t = {kTunnelSlot, 64 * f, 0, 64, 32, 32, 16, 0, 0, t.colour};
        break;
    case 6:
        t = {kTunnelSlot, 96 * f, 160, 96, 32, 48, 16, 0, 0, t.colour};
        break;
    case 7: {
        // Animation 6 picks a cell from two columns of 256: frame 3, for example, is at x 256, y
        // 256.
        const int32_t a = animFrame[6];
        t = {kTunnelSlot,
             256.0f * static_cast<float>(a % 2),
             192.0f + 64.0f * static_cast<float>(a / 2),
             256,
             64,
             128,
             32,
             0,
             0,
             t.colour};
        break;
    }
    case 8:
        t = {kTunnelSlot, 160, 352, 352, 160, 64, 64, 0, 0, t.colour};
        // Strip 8 is turned about a quarter turn, and the identity is set after its tiles so the
        // mirrored pass does not inherit the turn.
        t.turned = true;
        t.rotation = 1.57075f;
        break;
    case 9:
        x += sideSpeed;
        mirrorX += sideSpeed;
        t = {kTunnelSlot, 32 * f, 384, 32, 64, 16, 32, 0, 0, t.colour};
        break;
    case 10:
        x += sideSpeed;
        t = {kTunnelSlot, 0, 320, 128, 64, 64, 32, 0, 0, t.colour};
        break;
    default: // strips 2 to 5: rows of 64 x 32 cells
        t = {kTunnelSlot, 64 * f, 32.0f * static_cast<float>(strip - 1), 64, 32, 32, 16, 0, 0, t.colour};
        break;
    }
    // Strips with a divisor pan with panOffset: at 128 with divisor 4, the strip and its mirror
    // both move 32 pixels.
    if (s.divisor > 0.0f) {
        x += panOffset / s.divisor;
        mirrorX += panOffset / s.divisor;
    }
    // The brace assignments above replace all of t, so the scales are written again after them.
    t.scaleX = scaleX;
    t.scaleY = scaleY;
    const float scroll = layerScroll[s.layer];
    for (int32_t n = 0; n < s.tiles; ++n) {
        t.x = x;
        // Tile n goes at baseY + n × step + scroll. For strip 2 with scroll 10, tile 3 is at 128 +
        // 96 + 10 = 234.
        t.y = baseY + static_cast<float>(n) * s.step + scroll;
        DrawTile(sprite, t);
    }
    if (strip == 8) {
        SetIdentity(sprite);
    }
    // The mirror column is drawn only when mirrorX is not kNone, turned about half a turn, and the
    // transform is reset after it.
    if (mirrorX > kNone + 1.0f) {
        t.turned = true;
        t.rotation = 3.1415f;
        for (int32_t n = 0; n < s.tiles; ++n) {
            t.x = mirrorX;
            t.y = baseY + static_cast<float>(n) * s.step + scroll;
            DrawTile(sprite, t);
        }
        SetIdentity(sprite);
    }
}

void Ed1::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    // The tunnel's pan, scroll and animation state goes into the digest after the base task's
    // fields.
    s.Add("panOffset", panOffset);
    s.Add("layerScroll", layerScroll);
    s.Add("animTick", animTick);
    s.Add("animFrame", animFrame);
    s.Add("scaleX", scaleX);
    s.Add("scaleY", scaleY);
}
