// The title screen's picture: the letterbox, the ring menu with the logo and its captions, and the
// overlays of the attract demo.
#include "Title.h"

#include "TitleSprite.h"
#include "core/globals.h"

namespace {

using platform::RectI;
using title_sprite::PutAt;
using title_sprite::PutAtTurned;
using title_sprite::PutScaled;
using title_sprite::PutTurned;
using title_sprite::Red;
using title_sprite::White;

// Indices into textureSlots.
constexpr int kCardSlot = 15, kLogoSlot = 16, kFrameSlot = 22, kLabelSlot = 24, kMenuSlot = 27,
              kSheetSlot = 12;
// Centre of the ring, used as the pivot for the menu labels and the ring frame.
constexpr float kRingX = 640.0f, kRingY = 460.0f;
constexpr uint32_t kOpaque = 0xFFFFFFFFu;

// One label cell per menu item, indexed by item number, in two 256-wide columns of 128-high cells.
constexpr RectI kLabels[6] = {{0, 0, 256, 128},   {0, 128, 256, 256}, {0, 256, 256, 384},
                              {0, 384, 256, 512}, {256, 0, 512, 128}, {256, 128, 512, 256}};
// Ordered easy, normal, hard, and indexed by difficultyIndex + 1.
constexpr RectI kDifficultyNames[3] = {{0, 288, 128, 320}, {128, 288, 256, 320}, {256, 288, 384, 320}};
constexpr RectI kPointer{240, 224, 264, 256};

// Caption row of an item, 32 px high: item 2 gives y 64 to 96.
RectI Caption(int item) {
    return RectI{0, 32 * item, 512, 32 * item + 32};
}

// Digit cell on row 224: 7 gives x 168 to 192.
RectI Digit(int n) {
    return RectI{24 * n, 224, 24 * n + 24, 256};
}

} // namespace

// The letterbox is always drawn; states not listed, such as kFresh, show nothing else.
void Title::Draw(platform::Sprite* sprite) {
    DrawLetterbox(sprite);
    switch (state) {
    case kMenu:
    case kLeaving:
    case kIntro:
        DrawMenu(sprite);
        break;
    case kDemoCard:
    case kDemoLogo:
        DrawDemo(sprite);
        break;
    default:
        break;
    }
}

void Title::DrawLetterbox(platform::Sprite* sprite) {
    // Three tile rows at the top and three at the bottom, each of 25 tiles, 32 px wide.
    static constexpr float kRows[6] = {-8.0f, 24.0f, 56.0f, 672.0f, 704.0f, 736.0f};
    for (float y : kRows) {
        for (int i = 0; i < 25; ++i) {
            PutAt(sprite, kSheetSlot, {0, 96, 32, 128}, 32.0f * static_cast<float>(i), y, 0xC0FFFFFFu);
        }
    }
}

void Title::DrawLogo(platform::Sprite* sprite, float x, int32_t a) {
    PutTurned(sprite, kLogoSlot, {0, 0, 512, 128}, x, screenY, 1.0f, 1.0f, x, screenY, angle, White(a));
}

void Title::DrawStreak(platform::Sprite* sprite) {
    PutTurned(sprite, kSheetSlot, {192, 240, 224, 256}, streakX, streakY - 32.0f, streakScaleX, streakScaleY,
              streakX, streakY, angle, White(streakAlpha));
}

void Title::DrawMenu(platform::Sprite* sprite) {
    for (int k = 0; k < 6; ++k) {
        // Each label is rotated by ringAngle plus (k - 1) item steps, so item 1 has no offset.
        // Item 1 alone is drawn at depth 0.5.
        const float turn = ringAngle + static_cast<float>(k - 1) * kItemStep;
        PutAtTurned(sprite, kLabelSlot, kLabels[k], 320.0f, 396.0f, kRingX, kRingY, turn, White(menuAlpha),
                    k == 1 ? 0.5f : 0.0f);
    }
    // A 32 px cell drawn opaque and scaled; at 20 x 9 it spans 640 x 288 about (640, 260).
    const RectI mask{480, 480, 512, 512};
    PutScaled(sprite, kLabelSlot, mask, 640.0f, 260.0f, 20.0f, 9.0f, kOpaque);
    PutScaled(sprite, kLabelSlot, mask, 640.0f, 646.0f, 20.0f, 8.0f, kOpaque);
    PutScaled(sprite, kLabelSlot, mask, 1024.0f, 471.0f, 20.0f, 8.0f, kOpaque);
    PutAt(sprite, kFrameSlot, {0, 0, 512, 256}, 256.0f, 332.0f, White(menuAlpha));
    PutTurned(sprite, kFrameSlot, {256, 256, 512, 512}, kRingX, kRingY, 1.0f, 1.0f, kRingX, kRingY, ringAngle,
              White(menuAlpha));
    // animFrameA selects a 32 px column; animFrameB selects a 16 px row counted from row 22, which
    // is y 352.
    PutAt(sprite, kFrameSlot, {32 * animFrameA, 256, 32 * animFrameA + 32, 320}, 304.0f, 412.0f,
          White(menuAlpha));
    PutAt(sprite, kFrameSlot, {0, 16 * (animFrameB + 22), 128, 16 * (animFrameB + 23)}, 304.0f, 540.0f,
          White(menuAlpha));
    DrawLogo(sprite, screenX, logoAlpha);
    DrawStreak(sprite);
    // Captions are left out during the intro.
    if (state == kMenu || state == kLeaving) {
        DrawCaptions(sprite);
    }
    PutAt(sprite, kMenuSlot, {0, 480, 512, 512}, 394.0f, 664.0f, White(menuAlpha));
}

void Title::DrawCaptions(platform::Sprite* sprite) {
    const uint32_t white = White(menuAlpha);
    // difficultyIndex + 1 clamped to 0..2: easy (-1) gives 0.
    const int named = difficultyIndex + 1 < 0 ? 0 : (difficultyIndex + 1 > 2 ? 2 : difficultyIndex + 1);
    switch (counter2) {
    case kItemStart:
        PutAt(sprite, kMenuSlot, Caption(1), 224.0f, 574.0f, white);
        PutAt(sprite, kMenuSlot, {384, 288, 512, 320}, 244.0f, 604.0f, white);
        PutAt(sprite, kMenuSlot, kDifficultyNames[named], 308.0f, 604.0f, white);
        break;
    case kItemVolume: {
        // The tens digit is skipped when it is 0, and a negative units value is drawn as 0.
        int32_t t = soundVolume / 10, u = soundVolume % 10;
        if (soundVolume >= 100) {
            t = 9, u = 9; // two digits only: 100 reads 99
        }
        PutAt(sprite, kMenuSlot, {0, 192, 512, 224}, 256.0f, 604.0f, white);
        if (t != 0) {
            PutAt(sprite, kMenuSlot, Digit(t), 366.0f, 604.0f, white);
        }
        PutAt(sprite, kMenuSlot, Digit(u < 0 ? 0 : u), 382.0f, 604.0f, white);
        PutAt(sprite, kMenuSlot, Caption(2), 224.0f, 574.0f, white);
        break;
    }
    case kItemDifficulty: {
        PutAt(sprite, kMenuSlot, Caption(5), 224.0f, 574.0f, white);
        static constexpr float kNameX[3] = {372.0f, 500.0f, 652.0f};
        for (int n = 0; n < 3; ++n) {
            PutAt(sprite, kMenuSlot, kDifficultyNames[n], kNameX[n], 604.0f,
                  n == named ? Red(menuAlpha) : white);
        }
        // Pointer x is 480 + 128 × index, plus 24 for the hard code: index 1 with kHard gives 632.
        const float px =
            480.0f + 128.0f * static_cast<float>(difficultyIndex) + (difficultyCode == kHard ? 24.0f : 0.0f);
        PutAt(sprite, kMenuSlot, kPointer, px, 604.0f, white);
        break;
    }
    default:
        PutAt(sprite, kMenuSlot, Caption(counter2), 224.0f, 574.0f, white);
        break;
    }
}

// The card is drawn only in its own phase; the caption uses logoAlpha, pulsed by PulseCaption.
void Title::DrawDemo(platform::Sprite* sprite) {
    if (state == kDemoCard) {
        PutAt(sprite, kCardSlot, {0, 0, 512, 512}, 32.0f, 94.0f, White(alpha));
    }
    PutAt(sprite, kSheetSlot, {0, 0, 256, 64}, 522.0f, 684.0f, kOpaque);
    PutAt(sprite, kMenuSlot, {0, 256, 512, 288}, 228.0f, 584.0f, White(logoAlpha));
    if (state == kDemoLogo) {
        DrawLogo(sprite, 400.0f, demoLogoAlpha);
        DrawStreak(sprite);
    }
}
