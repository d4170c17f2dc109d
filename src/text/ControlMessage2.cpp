#include "ControlMessage2.h"

#include "core/StateSink.h"

#include "GlyphSheet.h"
#include "core/SoundBank.h"
#include "core/globals.h"
#include "effects/EntryPool.h"
#include "platform/Graphics.h"

namespace {

constexpr int32_t kLogBeep = 13;
constexpr int32_t kQuietStage = 9999; // menus and story scenes: the log makes no sound
// Line states: a staff-roll line waits, then runs; a caption fades in, holds, fades out.
constexpr int32_t kWaiting = 8, kRunning = 4;
constexpr int32_t kFadingIn = 4, kHolding = 8, kFadingOut = 7;
// Staff-roll lines fade in below this height and out above it.
constexpr float kRollTop = 192.0f;

} // namespace

ControlMessage2::ControlMessage2() {
    groupId = TaskGroup::ControlMessage2;
    counter = 0;
    for (int32_t i = 0; i < kLines; ++i) {
        ResetLine(i);
    }
}

void ControlMessage2::ResetLine(int32_t i) {
    l.kind[i] = EntryPool::kFreeKind;
    for (char& c : l.text[i]) {
        c = '\0';
    }
    l.x[i] = l.y[i] = l.riseSpeed[i] = 0.0f;
    l.scaleX[i] = l.scaleY[i] = l.angle[i] = 0.0f;
    l.alpha[i] = 255;
    l.textRed[i] = l.textGreen[i] = l.textBlue[i] = 255;
    l.frames[i] = l.timeLeft[i] = l.lineState[i] = 0;
    l.drawLayer[i] = 0;
}

void ControlMessage2::AddTextLine(int32_t type, const char* text, int32_t centre, float x, float y,
                                  float scaleX, float scaleY, float angle, float riseSpeed, int32_t frames) {
    // A line of any other type would never be updated, so it would hold its place for good.
    if (type != kStaffRoll && type != kCaption && type != kLog) {
        return;
    }
    const int32_t i = EntryPool::FindFree(l.kind);
    if (i < 0) {
        return;
    }
    EntryPool::Cover(counter, i);
    l.x[i] = x;
    l.y[i] = y;
    l.scaleX[i] = scaleX;
    l.scaleY[i] = scaleY;
    l.angle[i] = angle;
    l.riseSpeed[i] = riseSpeed;
    l.frames[i] = frames;
    l.kind[i] = type;
    l.alpha[i] = 0;
    l.textRed[i] = l.textGreen[i] = l.textBlue[i] = 255;
    l.timeLeft[i] = 0;
    l.drawLayer[i] = 0;
    for (char& c : l.text[i]) {
        c = '\0';
    }

    // Copy what the glyph sheet can show, cut to the field; a space counts a little over half.
    float width = 0.0f;
    int32_t n = 0;
    for (const char* p = text; p != nullptr && *p != '\0' && n < kTextSize - 1; ++p) {
        const uint8_t c = static_cast<uint8_t>(*p);
        if (!GlyphSheet::HasCell(c)) {
            continue;
        }
        l.text[i][n++] = static_cast<char>(c);
        width += c == ' ' ? 0.5f : 0.85f;
    }
    if (centre == 1) {
        l.x[i] -= 8.0f * scaleX + 8.0f * scaleX * width;
    }

    if (type == kStaffRoll) {
        l.lineState[i] = kWaiting;
    } else if (type == kCaption) {
        l.lineState[i] = kFadingIn;
    } else {
        if (stageId != kQuietStage) {
            PlaySe(kLogBeep);
        }
        l.timeLeft[i] = frames - 100 < 0 ? 50 : frames - 100;
        l.alpha[i] = 1;
        l.y[i] += StackOffset(scaleY);
    }
}

// Each log line in use (the new one included) pushes the new one 20 x its scale down; a line that
// is sliding out gives back the part of its place it has already given up.
float ControlMessage2::StackOffset(float scaleY) const {
    int32_t shown = 0, slidOut = 0;
    for (int32_t j = 0; j < counter; ++j) {
        if (l.kind[j] != kLog) {
            continue;
        }
        ++shown;
        if (l.timeLeft[j] < 0) {
            slidOut += static_cast<int32_t>(static_cast<float>(20 - (l.alpha[j] - 15) / 6) * scaleY);
        }
    }
    return 20.0f * scaleY * static_cast<float>(shown) - static_cast<float>(slidOut);
}

void ControlMessage2::FreeLine(int32_t index) {
    EntryPool::Free(counter, l.kind, index);
}

void ControlMessage2::Update() {
    if (EntryPool::Paused()) {
        return;
    }
    for (int32_t i = 0; i < counter; ++i) {
        switch (l.kind[i]) {
        case kStaffRoll:
            UpdateStaffRoll(i);
            break;
        case kCaption:
            UpdateCaption(i);
            break;
        case kLog:
            UpdateLog(i);
            break;
        default:
            break;
        }
    }
}

// A roll line starts on exactly its frame (one whose frame has passed never starts) and moves in
// that same update.
bool ControlMessage2::UpdateStaffRoll(int32_t i) {
    if (l.lineState[i] == kWaiting && sceneFrame == l.frames[i]) {
        l.lineState[i] = kRunning;
    }
    if (l.lineState[i] != kRunning) {
        return true;
    }
    if (l.y[i] > kRollTop) {
        l.alpha[i] = l.alpha[i] + 4 > 255 ? 255 : l.alpha[i] + 4;
    } else {
        if (l.alpha[i] == 0) {
            FreeLine(i);
            return false;
        }
        l.alpha[i] = l.alpha[i] - 4 < 0 ? 0 : l.alpha[i] - 4;
        if (l.scaleY[i] > 0.0f) {
            l.scaleY[i] -= 0.01f;
        }
    }
    l.y[i] -= l.riseSpeed[i];
    return true;
}

bool ControlMessage2::UpdateCaption(int32_t i) {
    switch (l.lineState[i]) {
    case kFadingIn:
        l.alpha[i] += 4;
        if (l.alpha[i] > 255) {
            l.alpha[i] = 255;
            l.lineState[i] = kHolding;
        }
        break;
    case kHolding:
        l.frames[i] -= 1;
        if (l.frames[i] < 0) {
            l.lineState[i] = kFadingOut;
        }
        break;
    case kFadingOut:
        if (l.alpha[i] == 0) {
            FreeLine(i);
            return false;
        }
        l.alpha[i] = l.alpha[i] - 4 < 0 ? 0 : l.alpha[i] - 4;
        break;
    default:
        break;
    }
    return true;
}

bool ControlMessage2::UpdateLog(int32_t i) {
    l.timeLeft[i] -= 1;
    if (l.timeLeft[i] > 0) {
        if (l.alpha[i] < 239) {
            l.alpha[i] += 16;
            l.y[i] -= 1.0f;
        } else {
            l.alpha[i] = 255;
        }
        return true;
    }
    if (l.timeLeft[i] == 0) {
        return true;
    }
    if (l.alpha[i] <= 16) {
        l.alpha[i] = 0;
        FreeLine(i);
        return false;
    }
    // The oldest line goes: the whole log slides up by its scale, the line itself twice as fast.
    l.alpha[i] -= 12;
    const float step = l.scaleY[i];
    l.y[i] -= step;
    for (int32_t j = 0; j < counter; ++j) {
        if (l.kind[j] == kLog) {
            l.y[j] -= step;
        }
    }
    return true;
}

void ControlMessage2::Draw(platform::Sprite* sprite) {
    if (counter == 0) {
        return;
    }
    // Menus and story scenes show lines well outside the play field.
    const float margin = stageId > 9900 ? 500.0f : 50.0f;
    EntryPool::DrawLayers(counter, l.drawLayer, [&](int32_t i) {
        if (l.kind[i] != EntryPool::kFreeKind && EntryPool::InField(l.x[i], l.y[i], margin, margin)) {
            DrawLine(sprite, i);
        }
    });
}

void ControlMessage2::DrawLine(platform::Sprite* sprite, int32_t i) {
    const float sx = l.scaleX[i], sy = l.scaleY[i];
    const platform::Vec2 scaling{sx, sy};
    const platform::Vec2 pivot{l.x[i], l.y[i]};
    sprite->SetTransform(
        platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, &pivot, l.angle[i], nullptr));
    const platform::Texture* sheet = textureSlots[GlyphSheet::kSlot];
    const platform::Vec3 centre = GlyphSheet::Centre();
    const uint32_t colour = EntryPool::Argb(l.alpha[i], l.textRed[i], l.textGreen[i], l.textBlue[i]);
    // A line shrunk to no height covers no pixel: its glyphs are counted but not handed to the
    // sprite, which would divide by the zero scale.
    const bool visible = sx != 0.0f && sy != 0.0f;
    float offset = 0.0f;
    for (int32_t k = 0; k < kTextSize && l.text[i][k] != '\0'; ++k) {
        const uint8_t c = static_cast<uint8_t>(l.text[i][k]);
        offset += sx * (c == ' ' ? 8.0f : 13.6f);
        if (visible) {
            const platform::RectI cell = GlyphSheet::Cell(c);
            const platform::Vec3 position{(l.x[i] + offset) / sx, l.y[i] / sy, 0.0f};
            sprite->Draw(sheet, &cell, &centre, &position, colour);
        }
        drawCount += 1;
    }
    sprite->SetTransform(platform::Matrix2D::Identity());
}

void ControlMessage2::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("kind", l.kind), s.Add("text", l.text), s.Add("x", l.x), s.Add("y", l.y);
    s.Add("riseSpeed", l.riseSpeed), s.Add("scaleX", l.scaleX), s.Add("scaleY", l.scaleY);
    s.Add("angle", l.angle), s.Add("alpha", l.alpha), s.Add("textRed", l.textRed);
    s.Add("textGreen", l.textGreen), s.Add("textBlue", l.textBlue), s.Add("frames", l.frames);
    s.Add("timeLeft", l.timeLeft), s.Add("lineState", l.lineState), s.Add("drawLayer", l.drawLayer);
}

int32_t ControlMessage2::LiveEntryCount() const {
    return EntryPool::CountLive(counter, l.kind);
}
