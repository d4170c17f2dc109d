/*
 * A yes/no confirmation box run as a task. OpenAtCell places it at a map cell and shows it. Update
 * then polls the first input device each frame, moves a cursor between the two answers, and closes
 * the box when a confirm button is pressed on one. Draw paints the backdrop, the title, both
 * answers and a pointer at the cursor. Latches on the buttons and on up/down make each press count
 * once.
 */
#include "YesNo.h"

#include "TitleSprite.h"
#include "core/InputDevices.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/globals.h"

namespace {

constexpr int32_t kSeOpen = 66, kSeDecline = 54, kSeCursor = 22;
constexpr int kPatchSlot = 0, kFrameSlot = 17, kMenuSlot = 27;
constexpr uint32_t kBackdrop = 0xC4003C50u, kWhite = 0xFFFFFFFFu, kRed = 0xFFFF0000u;

bool AnyButton(const InputEntry& e) {
    for (int b = 0; b < 20; ++b) {
        if (e.buttons[b] != 0) {
            return true;
        }
    }
    return false;
}

} // namespace

YesNo::YesNo() {
    groupId = TaskGroup::YesNo;
    buttonLatch = 0;
    directionLatch = 0;
    row = 0;
    state = kHidden;
}

void YesNo::OpenAtCell(int32_t column, int32_t row_) {
    PlaySe(kSeOpen);
    // Both latches start set, so a button or direction still held from opening is ignored until it
    // is released.
    buttonLatch = 1;
    directionLatch = 1;
    yesNoResult = kPending;
    state = kShown;
    counter2 = kNone;
    counter = column;
    row = row_;
}

void YesNo::Update() {
    if (runState == kRunPaused) {
        return;
    }
    if (state == kHidden) {
        // The answer set on closing survives only until this next Update resets it, so it can be
        // read for one update cycle.
        yesNoResult = kPending;
        return;
    }
    PollInput();
    if (inputDevices == nullptr) {
        return;
    }
    const InputEntry& e = inputDevices->entries[0];
    if (!AnyButton(e)) {
        buttonLatch = 0;
    } else if (buttonLatch == 0) {
        buttonLatch = 1;
        // A press while the cursor is still on kNone, as it is right after opening, only sets the
        // latch and answers nothing.
        if (counter2 == kYes) {
            yesNoResult = kAnswerYes;
            state = kHidden;
        } else if (counter2 == kNo) {
            state = kHidden;
            yesNoResult = kAnswerNo;
            PlaySe(kSeDecline);
        }
    }
    // The direction is read even in the frame the box closed.
    if (e.up != 0) {
        // Up moves kNo to kYes and does nothing from kYes or kNone; down moves kNone to kYes and
        // kYes to kNo.
        if (counter2 >= 2 && directionLatch == 0) {
            counter2 -= 1;
            PlaySe(kSeCursor);
            directionLatch = 1;
        }
    } else if (e.down != 0) {
        if (counter2 < 2 && directionLatch == 0) {
            counter2 += 1;
            directionLatch = 1;
            PlaySe(kSeCursor);
        }
    } else {
        directionLatch = 0;
    }
}

void YesNo::Draw(platform::Sprite* sprite) {
    if (state == kHidden) {
        return;
    }
    using title_sprite::PutScaled;
    // Row moves the box across and column moves it up: row 1, column 2 puts it at (864, 448).
    const float bx = 784.0f + 80.0f * static_cast<float>(row);
    const float by = 608.0f - 80.0f * static_cast<float>(counter);
    PutScaled(sprite, kPatchSlot, {150, 500, 152, 502}, bx, by, 61.2f, 36.8f, kBackdrop);
    PutScaled(sprite, kFrameSlot, {304, 128, 512, 224}, bx + 1.0f, by, 0.61f, 0.81f, kWhite);
    PutScaled(sprite, kMenuSlot, {0, 352, 96, 384}, bx + 1.0f, by - 20.0f, 0.75f, 0.75f, kWhite);
    PutScaled(sprite, kMenuSlot, {96, 352, 160, 384}, bx + 1.0f, by, 0.75f, 0.75f,
              counter2 == kYes ? kRed : kWhite);
    PutScaled(sprite, kMenuSlot, {160, 352, 256, 384}, bx + 1.0f, by + 20.0f, 0.75f, 0.75f,
              counter2 == kNo ? kRed : kWhite);
    // The pointer moves 20 px down per cursor step from the title line, so kYes lands on the yes
    // line at by and kNo on the no line at by + 20.
    if (counter2 > 0) {
        PutScaled(sprite, kMenuSlot, {240, 224, 264, 256}, bx - 45.0f,
                  by - 20.0f + 20.0f * static_cast<float>(counter2), 0.75f, 0.75f, kWhite);
    }
}

void YesNo::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("buttonLatch", buttonLatch);
    s.Add("directionLatch", directionLatch);
    s.Add("row", row);
}
