/*
 * Shows a warning that slides up through the field: a banner of scrolling strips, a title, moving
 * bars, a blinking line and a tiled frame, plus a sign that grows, then widens, flattens and
 * fades. Update advances every animated field, plays the alarms and calls Slide. Draw only reads
 * these fields. kSignOnly draws just the sign. Every piece goes through Part, which sets its own
 * transform and resets it afterwards. The task deletes itself from Update once the sign's alpha
 * falls below zero.
 */
#include "Warning.h"

#include "core/StateSink.h"

#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "platform/Graphics.h"

namespace {

constexpr int kWarningSlot = 25;
constexpr int32_t kAlarmA = 33, kAlarmB = 79;
constexpr int32_t kEmpty = 99;

uint32_t White(int32_t alpha) {
    return static_cast<uint32_t>(alpha & 0xFF) << 24 | 0xFFFFFFu;
}

// One cell of the warning sheet with its centre at screen point (x, y), scaled by (sx, sy) about
// the origin and turned by `angle` about that point.
void Part(platform::Sprite* sprite, const platform::RectI& src, float cx, float cy, float x, float y,
          float sx, float sy, float angle, int32_t alpha) {
    const platform::Vec2 scaling{sx, sy};
    const platform::Vec2 pivot{x, y};
    sprite->SetTransform(platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, &pivot, angle, nullptr));
    const platform::Vec3 centre{cx, cy, 0.0f};
    // The position is divided by the scale so that after scaling the cell's centre lands on (x,
    // y).
    const platform::Vec3 position{x / sx, y / sy, 0.0f};
    sprite->Draw(textureSlots[kWarningSlot], &src, &centre, &position, White(alpha));
    drawCount += 1;
    // Resetting here means each Part starts from the identity transform.
    sprite->SetTransform(platform::Matrix2D::Identity());
}

// The frame's cell code at a row and column: borders top and bottom, sides with the middle left
// open.
int32_t FrameCode(int32_t row, int32_t column) {
    if (row == 0) {
        // The top row alternates between two cells, and so does the bottom row.
        return column % 2 == 0 ? 3 : 1;
    }
    if (row == 1) {
        return 10;
    }
    if (row == 15) {
        return 24;
    }
    if (row == 16) {
        return column % 2 == 0 ? 29 : 30;
    }
    static const int32_t kSide[25] = {14,     15,     15,     15,     16,     kEmpty, kEmpty, kEmpty, kEmpty,
                                      kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,
                                      kEmpty, kEmpty, 18,     15,     15,     15,     20};
    // Columns 5 to 19 of rows 2 to 14 are empty, which leaves the middle open. The row must be in
    // 0..16 and the column in 0..24.
    return kSide[column];
}

} // namespace

Warning::Warning(int32_t kind_, float x, float y) {
    kind = kind_;
    groupId = TaskGroup::Warning;
    screenX = x;
    screenY = y + 40.0f;
    speed = 12.0f;
    state = 1;
    // counter drives Slide's speed. The first frame gives 750/25 = 30.
    counter = 750;
    stripScaleX = stripScaleY = 0.5f;
    titleX = 400.0f;
    titleY = 188.0f;
    titleScaleX = titleScaleY = 1.0f;
    // The four strips alternate between two sheet rows. Together with the 1024 wrap in Update,
    // they scroll endlessly.
    stripX[0] = 700.0f;
    stripX[1] = 924.0f;
    stripX[2] = 1212.0f;
    stripX[3] = 1436.0f;
    signX = viewAnchorX - 16.0f;
    // In stage 4 the sign sits 50 lower.
    signY = stageId == 4 ? 276.0f : 226.0f;
    signScaleX = 2.0f;
    barsA = 550.0f;
    barsB = 300.0f;
    blinkAlpha = 255;
    bannerAlpha = 255;
    slide = 832.0f;
}

void Warning::Update() {
    for (float& x : stripX) {
        // Each strip moves 4 left per frame. Past -224 it jumps 1024 right instead of moving that
        // frame.
        if (x <= -224.0f) {
            x += 1024.0f;
        } else {
            x -= 4.0f;
        }
    }
    frameCount += 1;
    barsA += 2.0f;
    barsB -= 2.0f;
    // Before frame 650 the sign gains 0.01 height up to 1 and 2 alpha up to 255. After that it
    // loses 4 alpha per frame and the task ends once alpha goes negative.
    if (frameCount < 650) {
        signScaleY = signScaleY + 0.01f > 1.0f ? 1.0f : signScaleY + 0.01f;
        signAlpha = signAlpha + 2 > 255 ? 255 : signAlpha + 2;
    } else {
        signAlpha -= 4;
        signScaleX += 0.01f;
        signScaleY -= 0.0175f;
        if (signAlpha < 0) {
            // The return skips the blink, the alarms and Slide on the deleting frame.
            DeleteTask(this);
            return;
        }
    }
    // blinkAlpha ramps between 0 and 255 in steps of 8. state holds the direction and starts
    // rising.
    if (state == 1) {
        blinkAlpha += 8;
        if (blinkAlpha > 255) {
            blinkAlpha = 255;
            state = -1;
        }
    } else {
        blinkAlpha -= 8;
        if (blinkAlpha < 0) {
            blinkAlpha = 0;
            state = 1;
        }
    }
    counter2 += 1;
    // Alarms play only in the first 250 frames: A at multiples of 49 and B at multiples of 50.
    if (counter2 <= 250) {
        if (counter2 % 49 == 0) {
            PlaySe(kAlarmA);
        }
        if (counter2 % 50 == 0) {
            PlaySe(kAlarmB);
        }
    }
    Slide();
}

// Rushes up from below and slows down near the middle of the field, creeps, then from frame 350
// on speeds up and off the screen.
void Warning::Slide() {
    if (slide <= -450.0f) {
        return;
    }
    // Within the first 200 frames, speed = counter/25 and counter falls by its integer part, for
    // example 30 then 28.8. Once counter is under 25 the integer step is 0, so counter stops
    // falling. The next frame pins speed at 0.75, which holds until frame 350.
    if (frameCount < 200) {
        if (speed > 1.0f) {
            speed = static_cast<float>(counter) / 25.0f;
            counter -= static_cast<int32_t>(speed);
        } else {
            speed = 0.75f;
        }
    }
    // After frame 350, counter grows by the integer part of counter/20, so speed accelerates until
    // it reaches 15.
    if (frameCount > 350 && speed < 15.0f) {
        speed = static_cast<float>(counter) / 20.0f;
        counter += static_cast<int32_t>(speed);
    }
    slide -= speed;
}

void Warning::Draw(platform::Sprite* sprite) {
    if (kind != kSignOnly) {
        DrawBanner(sprite);
        DrawFrame(sprite);
    }
    DrawSign(sprite);
}

void Warning::DrawBanner(platform::Sprite* sprite) {
    Part(sprite, {448, 0, 512, 64}, 32.0f, 32.0f, 400.0f, slide + 200.0f, 10.0f, 3.5f, angle, bannerAlpha);
    for (int32_t i = 0; i < 4; ++i) {
        const platform::RectI strip =
            i % 2 == 0 ? platform::RectI{0, 0, 448, 64} : platform::RectI{0, 64, 448, 128};
        Part(sprite, strip, 224.0f, 32.0f, stripX[i], slide + 284.0f, stripScaleX, stripScaleY, angle,
             bannerAlpha);
    }
    // Title position and scale are rewritten on every draw, so setting them elsewhere has no
    // lasting effect.
    titleX = 400.0f;
    titleY = 188.0f;
    titleScaleX = titleScaleY = 1.0f;
    Part(sprite, {0, 384, 512, 480}, 256.0f, 48.0f, titleX, slide + titleY + 12.0f, titleScaleX, titleScaleY,
         angle, bannerAlpha);
    for (int32_t i = 0; i < 6; ++i) {
        const float step = 240.0f * static_cast<float>(i);
        Part(sprite, {0, 480, 480, 512}, 240.0f, 16.0f, barsA - step, slide + 260.0f, 0.5f, 0.5f, angle,
             bannerAlpha);
    }
    for (int32_t i = 0; i < 6; ++i) {
        const float step = 240.0f * static_cast<float>(i);
        Part(sprite, {0, 480, 480, 512}, 240.0f, 16.0f, barsB + step, slide + 136.0f, 0.5f, 0.5f, angle,
             bannerAlpha);
    }
    // This line uses blinkAlpha instead of bannerAlpha, so it is the only banner piece that
    // blinks.
    Part(sprite, {0, 128, 512, 160}, 256.0f, 16.0f, 400.0f, slide + 112.0f, 0.75f, 0.75f, angle, blinkAlpha);
}

void Warning::DrawFrame(platform::Sprite* sprite) {
    for (int32_t row = 0; row < 17; ++row) {
        for (int32_t column = 0; column < 25; ++column) {
            const int32_t code = FrameCode(row, column);
            if (code == kEmpty) {
                continue;
            }
            // A code picks a 32-texel cell: column code%7 and row code/7+5. For example, code 24
            // gives x 96, y 256.
            const int32_t x = 32 * (code % 7), y = 32 * (code / 7 + 5);
            // The y scale of 0.5 makes each tile 32 wide and 16 high on screen, so the 25 columns
            // span 16 to 784.
            Part(sprite, {x, y, x + 32, y + 32}, 16.0f, 16.0f, 16.0f + 32.0f * static_cast<float>(column),
                 72.0f + 16.0f * static_cast<float>(row) + slide, 1.0f, 0.5f, angle, bannerAlpha);
        }
    }
}

// The sign grows from no height: it is scaled about its own point, so a zero scale needs no
// division.
void Warning::DrawSign(platform::Sprite* sprite) {
    const platform::Vec2 scaling{signScaleX, signScaleY};
    const platform::Vec2 point{signX, signY};
    sprite->SetTransform(platform::MatrixTransformation2D(&point, 0.0f, &scaling, &point, angle, nullptr));
    const platform::RectI src{192, 320, 512, 384};
    const platform::Vec3 centre{144.0f, 32.0f, 0.0f};
    const platform::Vec3 position{signX, signY, 0.0f};
    // Alpha is clamped because it can fall below zero during the fade.
    sprite->Draw(textureSlots[kWarningSlot], &src, &centre, &position, White(signAlpha < 0 ? 0 : signAlpha));
    drawCount += 1;
    sprite->SetTransform(platform::Matrix2D::Identity());
}

void Warning::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("stripScaleX", stripScaleX), s.Add("stripScaleY", stripScaleY), s.Add("titleX", titleX);
    s.Add("titleY", titleY), s.Add("titleScaleX", titleScaleX), s.Add("titleScaleY", titleScaleY);
    s.Add("stripX", stripX), s.Add("signX", signX), s.Add("signY", signY), s.Add("signScaleX", signScaleX);
    s.Add("signScaleY", signScaleY), s.Add("signAlpha", signAlpha), s.Add("frameCount", frameCount);
    s.Add("barsA", barsA), s.Add("barsB", barsB), s.Add("blinkAlpha", blinkAlpha);
    s.Add("bannerAlpha", bannerAlpha), s.Add("slide", slide);
}
