/*
 * Draws a clock of three two-digit fields and advances it in one of five ways chosen by the mode.
 * The constructor sets each mode's fields, scale and position. Update then dispatches by mode. The
 * time limits count thousandths down in fraction and call RunOut when minutes go below zero, which
 * changes gamePhase. The countdown keeps thousandths in counter2 and sixtieths in fraction. The
 * date run subtracts steps that grow every frame. Draw lays out the cells right to left, one
 * 32-texel cell per place, under a per-mode transform.
 */
#include "TimeCount.h"

#include "core/StateSink.h"

#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "platform/Graphics.h"
#include "player/Player.h"

namespace {

constexpr int kCounterSlot = 20;
constexpr int32_t kTimeSeparator = 10, kRunOutMark = 11, kDateSeparator = 12;
constexpr int32_t kTickSound = 81;

// A two-digit field shows 00..99: a larger one (the play time past 99 hours) stays at 99 and a
// negative one at 00, so a digit never picks a cell past the digits of the sheet.
int32_t TwoDigits(int32_t value) {
    return value < 0 ? 0 : value > 99 ? 99 : value;
}

} // namespace

TimeCount::TimeCount(int32_t mode, int32_t minutes_, int32_t seconds_, int32_t sub) {
    kind = mode;
    groupId = TaskGroup::TimeCount;
    SetColour(255, 255, 255);
    switch (mode) {
    case kStageLimit:
    case kHardLimit:
        minutes = minutes_;
        seconds = seconds_;
        // Limit clocks keep thousandths in fraction, so sub 50 hundredths becomes 500.
        fraction = sub * 10;
        scaleX = scaleY = 0.6f;
        // This places the clock 70.8 right of the panel's middle.
        screenX = fieldRight + (1024.0f - fieldRight) / 2.0f + 70.8f;
        screenY = 220.0f;
        break;
    case kPlayTime:
        minutes = playTimeHours;
        seconds = playTimeMinutes;
        fraction = playTimeSeconds;
        scaleX = scaleY = 1.0f;
        screenX = 912.0f + 96.0f;
        screenY = viewAnchorY - centerOffsetY + 300.0f;
        break;
    default: // 3 and 4: the reference point is taken through the scale
        minutes = minutes_;
        seconds = seconds_;
        fraction = sub;
        scaleX = 0.5f;
        scaleY = 0.6f;
        // Draw scales the whole display about the origin for these modes, so the stored point is
        // pre-divided. For example, 990 / 0.5 = 1980, which is drawn back at 990.
        screenX = 990.0f / scaleX;
        screenY = 580.0f / scaleY;
        if (mode == kCountdown) {
            // counter2 is a thousandths accumulator that loses 17 per frame. Starting at 1000, it
            // first goes negative on frame 59 and lowers fraction there.
            counter2 = 1000;
            SetColour(0, 167, 153);
        } else if (mode == kDateRun) {
            month = 11;
            day = 44;
            // counter is what UpdateDateRun adds to elapsed each frame; elapsed starts at one full
            // step.
            counter = 500;
            elapsed = 1000;
        }
        break;
    }
}

void TimeCount::SetColour(int32_t r, int32_t g, int32_t b) {
    colourRed = r;
    colourGreen = g;
    colourBlue = b;
}

int32_t TimeCount::GetTimeValue() const {
    // Thousandths become hundredths, and a fraction of 1000 or more counts as 0. For example, 1:05
    // with fraction 430 gives 65*100+43 = 6543.
    const int32_t hundredths = fraction / 10 >= 100 ? 0 : fraction / 10;
    return (minutes * 60 + seconds) * 100 + hundredths;
}

void TimeCount::AddTime(int32_t addMinutes, int32_t addSeconds) {
    // Carrying happens only upward. For example, 0:50 plus 20 seconds gives seconds 70, which
    // becomes minutes+1 and seconds 10.
    seconds += addSeconds;
    if (seconds >= 60) {
        minutes += seconds / 60;
        seconds %= 60;
    }
    minutes += addMinutes;
    SetColour(255, 255, 255);
}

void TimeCount::Update() {
    switch (kind) {
    case kStageLimit:
    case kHardLimit:
        UpdateLimit();
        break;
    case kPlayTime:
        // Outside the counting state the play-time display stays frozen at its last copy.
        if (state == kCounting) {
            minutes = playTimeHours;
            seconds = playTimeMinutes;
            fraction = playTimeSeconds;
        }
        break;
    case kCountdown:
        UpdateCountdown();
        break;
    case kDateRun:
        UpdateDateRun();
        break;
    default:
        break;
    }
}

void TimeCount::UpdateLimit() {
    // The stage limit runs only in phase 2; the hard limit also runs in phases 11, 12 and 13.
    const bool counting = kind == kStageLimit
                              ? gamePhase == 2
                              : gamePhase == 2 || gamePhase == 11 || gamePhase == 12 || gamePhase == 13;
    if (!counting) {
        return;
    }
    // Once run out, every counting frame repaints the clock red and changes nothing else.
    if (state == kRunOut) {
        SetColour(255, 0, 0);
        return;
    }
    // A frame is 17 thousandths; the stage limit runs at about half speed while the ship is not
    // in free flight.
    const int32_t step = kind == kStageLimit && playerDockState != 2 ? 8 : 17;
    fraction -= step;
    // This borrows one second. For example, fraction 10 minus 17 gives -7, which becomes 993 with
    // seconds-1.
    if (fraction < 0) {
        fraction += 1000;
        seconds -= 1;
        if (seconds < 0) {
            minutes -= 1;
            seconds = 59;
        }
        // These checks run only on the frame a second rolls over, so colours change as the clock
        // enters 0:29 and 0:09.
        if (minutes < 0) {
            RunOut();
        } else if (minutes == 0 && seconds == 29) {
            SetColour(255, 255, 0);
        } else if (minutes == 0 && seconds == 9) {
            SetColour(255, 0, 0);
        }
    }
    // A tick about once a second through the last ten seconds, ten at most in the clock's life.
    if (minutes == 0 && seconds >= 2 && seconds <= 10) {
        // counter2 counts frames spent showing 0:02 to 0:10. A tick plays every 60th such frame,
        // and only up to frame 600.
        counter2 += 1;
        if (counter2 <= 600 && counter2 % 60 == 0) {
            PlaySe(kTickSound);
        }
    }
}

void TimeCount::RunOut() {
    minutes = seconds = fraction = 0;
    state = kRunOut;
    // The stage limit only moves on to phase 11; the hard limit goes further, but only in stages 4
    // and 13.
    if (kind == kStageLimit) {
        gamePhase = 11; // on to the boss
        return;
    }
    if (stageId == 4 || stageId == 13) {
        gamePhase = 13;
        if (Player* player = static_cast<Player*>(FindTaskByGroup(TaskGroup::Player, 0))) {
            // The player takes 1 with a second argument of 99999.
            player->TakeDamage(1, 99999.0f);
        }
    }
}

void TimeCount::UpdateCountdown() {
    if (state != kCounting) {
        return;
    }
    counter2 -= 17;
    if (counter2 >= 0) {
        return;
    }
    counter2 += 1000;
    fraction -= 1;
    if (fraction < 0) {
        // Here fraction wraps in sixtieths (0..59), unlike the limit clocks' thousandths.
        fraction = 59;
        seconds -= 1;
        if (seconds < 0) {
            seconds = 59;
            minutes -= 1;
            if (minutes < 0) {
                // The display clamps at 0:00:00 and counting stops.
                minutes = seconds = fraction = 0;
                state = kRunOut;
            }
        }
    }
}

void TimeCount::UpdateDateRun() {
    if (state != kCounting) {
        return;
    }
    // Kept unsigned: the run only grows, and a long scene must not overflow it.
    const uint32_t run = static_cast<uint32_t>(elapsed) + static_cast<uint32_t>(counter);
    elapsed = static_cast<int32_t>(run);
    // Each frame elapsed grows by counter, and counter itself grows on some rollovers, so q =
    // elapsed/1000 keeps rising. For example, 1000 + 500 gives q 1 on the first frame.
    DateRunStep(run / 1000u);
}

void TimeCount::DateRunStep(uint32_t q) {
    // There are three regimes. Under 60, q is taken from the lowest field. From 60 up, fraction is
    // randomised and q/60 is taken from seconds. At q/60 of 59 or more, seconds is randomised too
    // and q/3600 is taken from minutes. For example, q 150 gives m 2.
    if (q < 60) {
        fraction -= static_cast<int32_t>(q);
        if (fraction < 0) {
            fraction = 59 - fraction; // may show 60 or more for a frame
            seconds -= 1;
            if (seconds < 0) {
                seconds = 59;
                minutes -= 1;
                if (minutes < 0) {
                    // Only this first regime ever sets the run-out state; it then shows 23:59:59.
                    state = kRunOut;
                    minutes = 23;
                    seconds = 59;
                    fraction = 59;
                }
            }
        }
        return;
    }
    const int32_t r1 = GameRand();
    fraction = r1 % 60;
    const uint32_t m = q / 60u;
    if (m < 59) {
        seconds -= static_cast<int32_t>(m);
        if (seconds < 0) {
            // Each minute borrow here adds 200 to the per-frame step, so the clock speeds up.
            counter += 200;
            minutes -= 1;
            seconds = 59;
            if (minutes < 0) {
                day -= 1;
                if (day < 0) {
                    month -= 1;
                    day = 31;
                }
                minutes = 23;
                seconds = 59;
                fraction = 59;
            }
        }
        return;
    }
    const int32_t r2 = GameRand();
    fraction = r2 % 60;
    const int32_t r3 = GameRand();
    seconds = r3 % 60;
    minutes -= static_cast<int32_t>(m / 60u);
    if (minutes < 0) {
        // A day borrow in this regime adds 500 to the per-frame step.
        counter += 500;
        day -= 1;
        if (day < 0) {
            month -= 1;
            day = 76;
        }
        minutes += 23;
    }
}

void TimeCount::Draw(platform::Sprite* sprite) {
    const platform::Vec2 scaling{scaleX, scaleY};
    const platform::Vec2 reference{screenX, screenY};
    sprite->SetTransform(
        platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, &reference, angle, nullptr));
    // The colour is packed as alpha, red, green, blue, taking the low byte of each.
    const uint32_t colour =
        static_cast<uint32_t>(alpha & 0xFF) << 24 | static_cast<uint32_t>(colourRed & 0xFF) << 16 |
        static_cast<uint32_t>(colourGreen & 0xFF) << 8 | static_cast<uint32_t>(colourBlue & 0xFF);
    const bool limit = kind == kStageLimit || kind == kHardLimit;
    // The time limits place each digit through their scale; the other modes scale the whole
    // display, reference point included, about the origin.
    const float sx = limit ? scaleX : 1.0f, sy = limit ? scaleY : 1.0f;
    const platform::Texture* sheet = textureSlots[kCounterSlot];
    const platform::Vec3 centre{16.0f, 20.0f, 0.0f};
    const auto glyph = [&](int32_t cell, float offset) {
        // Cells are 32 texels wide and 40 tall, side by side along the top of the counter sheet.
        // Cells 0 to 9 are used for digits, and 10 to 12 for the marks named above.
        const platform::RectI src{32 * cell, 0, 32 * cell + 32, 40};
        // offset is the distance left of screenX, one 32-texel place per cell, divided by sx so
        // the transform spaces the places correctly.
        const platform::Vec3 position{(screenX - offset * sx) / sx, screenY / sy, 0.0f};
        sprite->Draw(sheet, &src, &centre, &position, colour);
        drawCount += 1;
    };
    // The limit clocks show hundredths; the other modes show fraction as it is.
    const int32_t low = TwoDigits(limit ? fraction / 10 : fraction);
    const int32_t mid = TwoDigits(seconds), high = TwoDigits(minutes);
    // Drawing goes right to left: the low field's ones digit sits at screenX and each following
    // place is 32 further left.
    glyph(low % 10, 0.0f);
    glyph(low / 10, 32.0f);
    glyph(kTimeSeparator, 64.0f);
    glyph(mid % 10, 96.0f);
    glyph(mid / 10, 128.0f);
    glyph(kTimeSeparator, 160.0f);
    glyph(high % 10, 192.0f);
    glyph(high / 10, 224.0f);
    // The run-out mark takes the place just left of the minutes.
    if (state == kRunOut) {
        glyph(kRunOutMark, 256.0f);
    }
    if (kind == kDateRun) {
        const int32_t d = TwoDigits(day), mo = TwoDigits(month);
        glyph(d % 10, 288.0f);
        glyph(d / 10, 320.0f);
        glyph(kDateSeparator, 352.0f);
        glyph(mo % 10, 384.0f);
        glyph(mo / 10, 416.0f);
        glyph(kDateSeparator, 448.0f);
        const int32_t year[] = {1, 0, 0, 3}; // 3001, ones first
        for (int32_t i = 0; i < 4; ++i) {
            glyph(year[i], 480.0f + 32.0f * static_cast<float>(i));
        }
    }
    // Resetting the transform keeps this clock's scale off later sprites.
    sprite->SetTransform(platform::Matrix2D::Identity());
}

void TimeCount::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("elapsed", elapsed), s.Add("colourRed", colourRed), s.Add("colourGreen", colourGreen);
    s.Add("colourBlue", colourBlue), s.Add("scaleX", scaleX), s.Add("scaleY", scaleY), s.Add("month", month);
    s.Add("day", day), s.Add("minutes", minutes), s.Add("seconds", seconds), s.Add("fraction", fraction);
}
