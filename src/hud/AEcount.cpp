/*
 * Draws a panel with two counts. Four fixed frame pieces are drawn with the identity transform.
 * Then come seven digit cells, three for each count with a separator between, scaled by digitScale
 * and turned by angle about (screenX, screenY). The counts are read straight from the fields on
 * each draw, so any write to firstCount or secondCount shows on the next frame, while Update does
 * nothing.
 */
#include "AEcount.h"

#include "core/StateSink.h"

#include "core/TaskArena.h"
#include "core/globals.h"
#include "platform/Graphics.h"

namespace {

// Source texels, pivot within them and screen position of one piece of the frame.
struct FramePiece {
    platform::RectI src;
    platform::Vec3 centre;
    platform::Vec3 position;
};

constexpr FramePiece kFrame[4] = {
    {{320, 448, 416, 480}, {86.0f, 15.0f, 0.0f}, {542.0f, 610.0f, 0.0f}},
    {{320, 480, 416, 512}, {86.0f, 15.0f, 0.0f}, {732.0f, 610.0f, 0.0f}},
    {{0, 448, 160, 512}, {86.0f, 30.0f, 0.0f}, {505.0f, 700.0f, 0.0f}},
    {{160, 448, 320, 512}, {86.0f, 30.0f, 0.0f}, {694.0f, 700.0f, 0.0f}},
};

constexpr float kCellWidth = 32.0f;

} // namespace

AEcount::AEcount(int32_t second) {
    groupId = TaskGroup::AEcount;
    screenX = 450.0f;
    screenY = 650.0f;
    alpha = 255;
    angle = 0.0f;
    digitScaleX = 1.5f;
    digitScaleY = 1.5f;
    secondCount = second;
    firstCount = 132;
}

int32_t AEcount::Shown(int32_t count) {
    // For example, 1234 shows as 999 and -7 as 000.
    return count < 0 ? 0 : count > 999 ? 999 : count;
}

void AEcount::Draw(platform::Sprite* sprite) {
    sprite->SetTransform(platform::Matrix2D::Identity());
    for (const FramePiece& piece : kFrame) {
        sprite->Draw(textureSlots[kFrameSlot], &piece.src, &piece.centre, &piece.position, 0xFFFFFFFFu);
        drawCount += 2; // the frame pieces have always counted double
    }

    const platform::Vec2 scaling{digitScaleX, digitScaleY};
    const platform::Vec2 pivot{screenX, screenY};
    sprite->SetTransform(platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, &pivot, angle, nullptr));
    const int32_t first = Shown(firstCount), second = Shown(secondCount);
    // Digit d is read from texels 32d..32d+32 of the digit strip, and the separator from cell 10
    // (texels 320..352); counts 132 and 45 give cells 1 3 2 10 0 4 5.
    const int32_t cells[7] = {first / 100,  first % 100 / 10,  first % 10, kSeparatorCell,
                              second / 100, second % 100 / 10, second % 10};
    const platform::Vec3 centre{16.0f, 20.0f, 0.0f};
    for (int k = 0; k < 7; ++k) {
        const int32_t left = static_cast<int32_t>(kCellWidth) * cells[k];
        const platform::RectI src{left, 0, left + 32, 40};
        // Dividing by the scale before the scaling about the origin puts cell k at screenX + 1.5 ×
        // 32 × k on screen, 450 for the first and 738 for the seventh, before the turn by angle
        // about (screenX, screenY).
        const platform::Vec3 at{screenX / digitScaleX + kCellWidth * static_cast<float>(k),
                                screenY / digitScaleY, 0.0f};
        sprite->Draw(textureSlots[kDigitSlot], &src, &centre, &at, 0xFFFFFFFFu);
        drawCount += 1;
    }
    // Resetting to identity keeps the digit scaling and turn out of later draws on this sprite.
    sprite->SetTransform(platform::Matrix2D::Identity());
}

void AEcount::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("digitScaleX", digitScaleX), s.Add("digitScaleY", digitScaleY);
    s.Add("secondCount", secondCount), s.Add("firstCount", firstCount);
}
