/*
 * A full-screen fade task: a 32 x 32 black cell is scaled over the screen centre, Update moves its
 * alpha by `counter` each frame, and Draw paints the cell with that alpha. A fade-in ends in
 * kClear at alpha 0, where Draw paints nothing. A fade-out ends in kBlack at alpha 255 and raises
 * compactionRequest. Restart leaves alpha as it is, so a new fade goes on from the present
 * opacity.
 */
#include "FadeInOut.h"

#include "StateSink.h"

#include "TaskArena.h"
#include "globals.h"
#include "platform/Geometry.h"
#include "platform/Graphics.h"

namespace {
constexpr int kFadeSlot = 12;
// The 32 x 32 black cell of the shared sheet.
constexpr platform::RectI kBlackCell{0, 96, 32, 128};
} // namespace

FadeInOut::FadeInOut(int32_t mode) {
    groupId = TaskGroup::FadeInOut;
    Centre();
    // A fade-out starts from clear (alpha 0); every other mode starts from black (alpha 255).
    alpha = mode == kFadingOut ? 0 : 255;
    counter = kDefaultStep;
    state = mode;
}

void FadeInOut::Centre() {
    kind = 1;
    screenX = 512.0f;
    screenY = 384.0f;
    // 32 x 33 = 1056 and 32 x 25 = 800, so the scaled cell covers the 1024 x 768 screen with a
    // margin on every side.
    scaleX = 33.0f;
    scaleY = 25.0f;
    textureSlot = kFadeSlot;
}

void FadeInOut::Restart(int32_t mode, int32_t step) {
    state = mode;
    counter = step;
    Centre();
}

void FadeInOut::Update() {
    if (state == kFadingIn) {
        // With step 4, a fade-in from 255 reaches 3 after 63 frames and clears on the 64th,
        // because 3 is not greater than 4.
        if (alpha > counter) {
            alpha -= counter;
        } else {
            state = kClear;
            alpha = 0;
        }
    } else if (state == kFadingOut) {
        if (alpha < 255 - counter) {
            alpha += counter;
        } else {
            compactionRequest = 1; // a scene change follows
            state = kBlack;
            alpha = 255;
        }
    }
}

void FadeInOut::Draw(platform::Sprite* sprite) {
    if (state == kClear || sprite == nullptr) {
        return;
    }
    const platform::Texture* texture =
        textureSlot >= 0 && textureSlot < kTextureSlotCount ? textureSlots[textureSlot] : nullptr;
    const platform::Vec2 scaling{scaleX, scaleY};
    sprite->SetTransform(platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, nullptr, 0.0f, nullptr));
    // The cell's centre lands on the screen centre once scaled about the origin.
    const platform::Vec3 centre{16.0f, 16.0f, 0.0f};
    const platform::Vec3 position{screenX / scaleX, screenY / scaleY, 0.0f};
    sprite->Draw(texture, &kBlackCell, &centre, &position, static_cast<uint32_t>(alpha) << 24 | 0x00FFFFFFu);
    ++drawCount;
    sprite->SetTransform(platform::Matrix2D::Identity());
}

void FadeInOut::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("textureSlot", textureSlot), s.Add("scaleX", scaleX), s.Add("scaleY", scaleY);
}
