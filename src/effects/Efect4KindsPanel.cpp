// Efect4 panel kinds: the bars that frame every story scene at the top and the bottom of the
// screen. Positions are screen px; the pool neither wraps nor projects them.
#include <cstdint>

#include "Efect4.h"
#include "core/globals.h"

namespace {

constexpr int32_t kSceneBar = 9998;
constexpr int32_t kLastEndingScene = 9997; // stageId of the ending's last scene
constexpr uint32_t kBarsCloseAfter = 18100;

} // namespace

void Efect4::SetUpPanelKind(int32_t i) {
    switch (e.kind[i]) {
    case kSceneBar:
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
        break;
    default:
        break;
    }
}

void Efect4::StepPanelKind(int32_t i) {
    switch (e.kind[i]) {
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
