#include "Op1.h"

#include "core/StateSink.h"

#include <cmath>

#include "core/FadeInOut.h"
#include "core/Ogg_music.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "platform/Geometry.h"
#include "platform/Graphics.h"

namespace {

constexpr int kCardSize = 128;

// Colour bars over a grey frame: a picture that shows at once whether drawing, colours, alpha and
// rotation work.
platform::Image MakeTestCard() {
    static constexpr uint32_t kBars[8] = {0xFFFFFFFFu, 0xFFFFFF00u, 0xFF00FFFFu, 0xFF00FF00u,
                                          0xFFFF00FFu, 0xFFFF0000u, 0xFF0000FFu, 0xFF000000u};
    platform::Image img;
    img.width = kCardSize;
    img.height = kCardSize;
    img.pixels.resize(static_cast<size_t>(kCardSize) * kCardSize);
    for (int y = 0; y < kCardSize; ++y) {
        for (int x = 0; x < kCardSize; ++x) {
            const bool frame = x < 6 || y < 6 || x >= kCardSize - 6 || y >= kCardSize - 6;
            uint32_t c = kBars[x * 8 / kCardSize];
            if (y >= kCardSize * 3 / 4) {
                c = (c & 0x00FFFFFFu) | (static_cast<uint32_t>(255 - x * 2) << 24); // alpha ramp
            }
            img.At(x, y) = frame ? 0xFF808080u : c;
        }
    }
    return img;
}

} // namespace

Op1::Op1() {
    kind = kKind;
    groupId = TaskGroup::Title;
    titlePhase = 1;
    playerHitState = 62;
    stageId = 9999;
    gamePhase = 4;
    sceneFrame = 0;
    forwardSpeed = 1.0f;
    sideSpeed = 0.0f;
    viewAngle = 0.0f;
    if (d3dDevice != nullptr) {
        if (textureSlots[kTestCardSlot] != nullptr) {
            d3dDevice->ReleaseTexture(textureSlots[kTestCardSlot]);
        }
        textureSlots[kTestCardSlot] = d3dDevice->CreateTexture(MakeTestCard());
    }
    CreateTask<FadeInOut>(0.999f, FadeInOut::kFadingIn);
    CreateTask<Ogg_music>(0.999991f);
}

void Op1::Update() {
    ++counter;
}

void Op1::Draw(platform::Sprite* sprite) {
    const platform::Texture* card = textureSlots[kTestCardSlot];
    const platform::RectI src{0, 0, kCardSize, kCardSize};
    const platform::Vec3 centre{kCardSize / 2.0f, kCardSize / 2.0f, 0.0f};
    // The card turns slowly about the view anchor, drawn at three scales.
    static constexpr float kScales[3] = {3.0f, 1.5f, 0.75f};
    for (int i = 0; i < 3; ++i) {
        const float s = kScales[i];
        const platform::Vec2 scaling{s, s};
        const platform::Vec2 at{viewAnchorX, 384.0f};
        const float turn = static_cast<float>(counter) * 0.01f * static_cast<float>(i + 1);
        sprite->SetTransform(platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, &at, turn, nullptr));
        const platform::Vec3 pos{at.x / s, at.y / s, 0.0f};
        sprite->Draw(card, &src, &centre, &pos, i == 0 ? 0x60FFFFFFu : 0xFFFFFFFFu);
        ++drawCount;
    }
    sprite->SetTransform(platform::Matrix2D::Identity());
}

void Op1::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    // No fields of its own.
}
