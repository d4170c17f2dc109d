// Efect4 panel kinds: the teal sprites of the tactical display (a turning disc and a group of small
// sprites that slide together by the pool's own screenX/screenY) and the bars that frame every
// story scene at the top and the bottom of the screen. Positions are screen px; the pool neither
// wraps nor projects them.
#include <cstdint>

#include "Efect4.h"
#include "core/globals.h"

namespace {

constexpr int32_t kDisc = 9000;
constexpr int32_t kSceneBar = 9998;
constexpr int32_t kLastEndingScene = 9997; // stageId of the ending's last scene
constexpr uint32_t kBarsCloseAfter = 18100;
constexpr uint32_t kGroupSlidesAfter = 120;
constexpr int32_t kPanelSheet = 22;
constexpr int32_t kNoLink = -9999; // the row's cell does not depend on the link

// One panel sprite's set-up. Cells whose rows step with the link name the step in `rowStep`;
// `altLink` picks the second cell and scale.
struct PanelRow {
    int32_t kind;
    float left, top, right, bottom;
    float rowStep;
    int32_t alpha, layer, mode;
    float scaleX, scaleY; // a negative scale takes the add's scale argument
    bool frameIsLink;
    int32_t altLink;
    float altLeft = 0, altTop = 0, altRight = 0, altBottom = 0, altScale = 0;
};

constexpr float kArg = -1.0f;

constexpr PanelRow kPanelRows[] = {
    {.kind = 9000,
     .left = 0,
     .top = 0,
     .right = 256,
     .bottom = 256,
     .rowStep = 0,
     .alpha = 128,
     .layer = 4,
     .mode = -1,
     .scaleX = 2.2f,
     .scaleY = 2.2f,
     .frameIsLink = false,
     .altLink = kNoLink},
    {.kind = 9001,
     .left = 0,
     .top = 256,
     .right = 128,
     .bottom = 384,
     .rowStep = 0,
     .alpha = 128,
     .layer = 4,
     .mode = -1,
     .scaleX = 1,
     .scaleY = 1,
     .frameIsLink = false,
     .altLink = kNoLink},
    {.kind = 9002,
     .left = 256,
     .top = 0,
     .right = 512,
     .bottom = 256,
     .rowStep = 0,
     .alpha = 128,
     .layer = 4,
     .mode = -1,
     .scaleX = 1,
     .scaleY = 1,
     .frameIsLink = false,
     .altLink = kNoLink},
    {.kind = 9003,
     .left = 0,
     .top = 0,
     .right = 256,
     .bottom = 256,
     .rowStep = 0,
     .alpha = 128,
     .layer = 4,
     .mode = -1,
     .scaleX = 4,
     .scaleY = 4,
     .frameIsLink = false,
     .altLink = kNoLink},
    {.kind = 9005,
     .left = 128,
     .top = 384,
     .right = 160,
     .bottom = 412,
     .rowStep = 0,
     .alpha = 192,
     .layer = 4,
     .mode = 5,
     .scaleX = 1,
     .scaleY = 1,
     .frameIsLink = false,
     .altLink = kNoLink},
    {.kind = 9006,
     .left = 0,
     .top = 384,
     .right = 64,
     .bottom = 448,
     .rowStep = 0,
     .alpha = 255,
     .layer = 4,
     .mode = 5,
     .scaleX = 0.5f,
     .scaleY = 0.5f,
     .frameIsLink = false,
     .altLink = kNoLink},
    {.kind = 9007,
     .left = 128,
     .top = 448,
     .right = 240,
     .bottom = 480,
     .rowStep = 32,
     .alpha = 255,
     .layer = 4,
     .mode = 5,
     .scaleX = 1,
     .scaleY = 1,
     .frameIsLink = true,
     .altLink = kNoLink},
    {.kind = 9010,
     .left = 64,
     .top = 384,
     .right = 96,
     .bottom = 416,
     .rowStep = 0,
     .alpha = 192,
     .layer = 3,
     .mode = 5,
     .scaleX = 1,
     .scaleY = 1,
     .frameIsLink = false,
     .altLink = 9999,
     .altLeft = 160,
     .altTop = 384,
     .altRight = 192,
     .altBottom = 416,
     .altScale = 1.25f},
    {.kind = 9011,
     .left = 64,
     .top = 384,
     .right = 96,
     .bottom = 416,
     .rowStep = 0,
     .alpha = 192,
     .layer = 4,
     .mode = 5,
     .scaleX = 1,
     .scaleY = 1,
     .frameIsLink = false,
     .altLink = 9999,
     .altLeft = 160,
     .altTop = 384,
     .altRight = 192,
     .altBottom = 416,
     .altScale = 1.25f},
    {.kind = 9020,
     .left = 0,
     .top = 448,
     .right = 112,
     .bottom = 464,
     .rowStep = 16,
     .alpha = 192,
     .layer = 4,
     .mode = 5,
     .scaleX = 1,
     .scaleY = 1,
     .frameIsLink = true,
     .altLink = kNoLink},
    {.kind = 9021,
     .left = 320,
     .top = 448,
     .right = 448,
     .bottom = 480,
     .rowStep = 0,
     .alpha = 192,
     .layer = 4,
     .mode = 5,
     .scaleX = 1,
     .scaleY = 1,
     .frameIsLink = true,
     .altLink = kNoLink},
    {.kind = 9022,
     .left = 384,
     .top = 480,
     .right = 512,
     .bottom = 512,
     .rowStep = 0,
     .alpha = 192,
     .layer = 4,
     .mode = 5,
     .scaleX = 1,
     .scaleY = 1,
     .frameIsLink = true,
     .altLink = kNoLink},
    {.kind = 9023,
     .left = 256,
     .top = 432,
     .right = 384,
     .bottom = 448,
     .rowStep = 0,
     .alpha = 192,
     .layer = 4,
     .mode = 5,
     .scaleX = 1,
     .scaleY = 1,
     .frameIsLink = true,
     .altLink = kNoLink},
    {.kind = 9025,
     .left = 240,
     .top = 448,
     .right = 320,
     .bottom = 464,
     .rowStep = 16,
     .alpha = 192,
     .layer = 4,
     .mode = 5,
     .scaleX = 1,
     .scaleY = 1,
     .frameIsLink = true,
     .altLink = kNoLink},
    {.kind = 9030,
     .left = 128,
     .top = 416,
     .right = 160,
     .bottom = 448,
     .rowStep = 0,
     .alpha = 192,
     .layer = 4,
     .mode = 5,
     .scaleX = 1,
     .scaleY = 1,
     .frameIsLink = true,
     .altLink = kNoLink},
    {.kind = 9035,
     .left = 160,
     .top = 416,
     .right = 224,
     .bottom = 448,
     .rowStep = 0,
     .alpha = 192,
     .layer = 4,
     .mode = 5,
     .scaleX = 1,
     .scaleY = 1,
     .frameIsLink = true,
     .altLink = kNoLink},
    {.kind = 9800,
     .left = 128,
     .top = 256,
     .right = 256,
     .bottom = 384,
     .rowStep = 0,
     .alpha = 192,
     .layer = 5,
     .mode = -1,
     .scaleX = 1,
     .scaleY = 1,
     .frameIsLink = false,
     .altLink = kNoLink},
    {.kind = 9990,
     .left = 96,
     .top = 416,
     .right = 128,
     .bottom = 448,
     .rowStep = 0,
     .alpha = 255,
     .layer = 0,
     .mode = -1,
     .scaleX = 1,
     .scaleY = 30,
     .frameIsLink = false,
     .altLink = kNoLink},
    {.kind = 9991,
     .left = 64,
     .top = 416,
     .right = 96,
     .bottom = 448,
     .rowStep = 0,
     .alpha = 255,
     .layer = 0,
     .mode = -1,
     .scaleX = 40,
     .scaleY = 1,
     .frameIsLink = false,
     .altLink = kNoLink},
    {.kind = 9992,
     .left = 224,
     .top = 416,
     .right = 256,
     .bottom = 448,
     .rowStep = 0,
     .alpha = 255,
     .layer = 0,
     .mode = 5,
     .scaleX = kArg,
     .scaleY = 1,
     .frameIsLink = false,
     .altLink = kNoLink},
    {.kind = 9993,
     .left = 320,
     .top = 480,
     .right = 384,
     .bottom = 512,
     .rowStep = 0,
     .alpha = 255,
     .layer = 10,
     .mode = -1,
     .scaleX = kArg,
     .scaleY = kArg,
     .frameIsLink = false,
     .altLink = kNoLink},
};

const PanelRow* PanelRowOf(int32_t k) {
    for (const PanelRow& row : kPanelRows) {
        if (row.kind == k) {
            return &row;
        }
    }
    return nullptr;
}

// A pulse: fades out while it swells, then starts again at full alpha and its first size.
void Pulse(int32_t& alpha, float& scaleX, float& scaleY, float grow, float restart) {
    alpha -= 4;
    scaleX += grow;
    scaleY += grow;
    if (alpha < 0) {
        alpha = 255;
        scaleX = scaleY = restart;
    }
}

} // namespace

void Efect4::SetUpPanelKind(int32_t i) {
    if (e.kind[i] == kSceneBar) {
        // One texel of the shared sheet stretched to 1280 x 160; the sheet holds the bar colour
        // there. The mode stays whatever the slot held.
        e.textureSlot[i] = 0;
        SetCell(i, 8.0f, 500.0f, 9.0f, 501.0f);
        e.drawX[i] = e.worldX[i];
        e.drawY[i] = e.worldY[i];
        e.alpha[i] = 255;
        e.drawLayer[i] = 98;
        e.scaleX[i] = 1280.0f;
        e.scaleY[i] = 160.0f;
        return;
    }
    const PanelRow* row = PanelRowOf(e.kind[i]);
    if (row == nullptr) {
        return;
    }
    const int32_t k = e.link[i];
    e.textureSlot[i] = kPanelSheet;
    e.drawX[i] = e.worldX[i];
    e.drawY[i] = e.worldY[i];
    const float step = row->rowStep * static_cast<float>(k);
    SetCell(i, row->left, row->top + step, row->right, row->bottom + step);
    e.scaleX[i] = row->scaleX < 0.0f ? e.scale[i] : row->scaleX;
    e.scaleY[i] = row->scaleY < 0.0f ? e.scale[i] : row->scaleY;
    if (k == row->altLink) {
        SetCell(i, row->altLeft, row->altTop, row->altRight, row->altBottom);
        e.scaleX[i] = e.scaleY[i] = row->altScale;
    }
    e.alpha[i] = row->alpha;
    e.drawLayer[i] = row->layer;
    e.mode[i] = row->mode;
    if (row->frameIsLink) {
        e.frame[i] = k;
    }
}

void Efect4::StepPanelKind(int32_t i) {
    switch (e.kind[i]) {
    case kDisc:
        e.angle[i] += 0.01f;
        // After a while the group slides left and down until each axis reaches its stop.
        if (static_cast<uint32_t>(sceneFrame) > kGroupSlidesAfter) {
            if (screenX > -306.0f) {
                screenX -= 1.05f;
            }
            if (screenY < 174.0f) {
                screenY += 0.6f;
            }
        }
        break;
    case 9001:
        e.angle[i] -= 0.01f;
        break;
    case 9002:
        e.angle[i] += 0.005f;
        break;
    case 9006:
        Pulse(e.alpha[i], e.scaleX[i], e.scaleY[i], 0.01f, 0.5f);
        break;
    case 9011:
        Pulse(e.alpha[i], e.scaleX[i], e.scaleY[i], 0.02f, 1.0f);
        break;
    case 9035:
        // Four fades, then it stays.
        if (e.timer[i] < 4) {
            e.alpha[i] -= 6;
            if (e.alpha[i] < 0) {
                e.alpha[i] = 192;
                e.timer[i] += 1;
            }
        }
        break;
    case kSceneBar:
        // In the ending's last scene the two bars close in on the middle of the screen.
        if (stageId == kLastEndingScene && static_cast<uint32_t>(sceneFrame) > kBarsCloseAfter) {
            e.scaleY[i] += 0.7f;
        }
        break;
    default:
        break;
    }
}
