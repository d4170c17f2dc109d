/*
 * Shows one line of text as an arena task whose kind decides how it moves, grows, fades and ends.
 * The constructor keeps only the characters the glyph sheet can show, shifts the start left when
 * centring is asked for, and sets each kind's starting values. Kind 100 also projects its world
 * position onto the screen. Update sends each kind to its own step, and each step deletes the task
 * when its life ends. Draw lays the glyphs left to right and colours them by kind and alpha.
 */
#include "message.h"

#include "core/StateSink.h"

#include <cmath>

#include "GlyphSheet.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "platform/Graphics.h"

namespace {

// Caption fades (kinds 9, 13, 17): how fast they come and go, and how opaque they get.
struct CaptionFade {
    // `in` and `out` are the alpha change per update while fading in and out, and `top` is the
    // alpha held in between.
    int32_t in, out, top;
};

// Only UpdateCaption calls this, so only kinds 9, 13 and 17 reach it; any other kind gets the
// default.
CaptionFade CaptionFadeOf(int32_t kind) {
    switch (kind) {
    case 13:
        return {4, 4, 192};
    case 17:
        return {1, 2, 255};
    default: // 9
        return {4, 4, 255};
    }
}

} // namespace

message::message(int32_t param, const char* text_, int32_t kind_, float x, float y, int32_t centre,
                 float scale, float extra) {
    kind = kind_;
    groupId = TaskGroup::Message;
    worldX = screenX = x;
    worldY = screenY = y;
    targetScale = scale;

    // Copy what the glyph sheet can show, cut to the field; a space counts half a place.
    float width = 0.0f;
    int32_t n = 0;
    // `n` counts only the bytes kept, so skipped bytes take no room; the loop stops at kTextSize -
    // 1 kept bytes, leaving room for the terminator.
    for (const char* p = text_; p != nullptr && *p != '\0' && n < kTextSize - 1; ++p) {
        const uint8_t c = static_cast<uint8_t>(*p);
        if (!GlyphSheet::HasCell(c)) {
            continue;
        }
        text[n++] = static_cast<char>(c);
        width += c == ' ' ? 0.5f : 1.0f;
    }
    text[n] = '\0';

    // Example: "AB C" at scale 1 has a width of 3.5, so this is 8 + 8 * 3.5 = 36.
    const float halfWidth = 8.0f + 8.0f * scale * width;
    if (centre == 1) {
        // Kind 100 shifts along the view direction in world space. Kinds below 100 shift on the
        // screen, kind 9 by 85% of the amount. Kinds above 100 other than 100 are not shifted.
        if (kind == 100) {
            worldX -= std::cos(viewAngle) * halfWidth;
            worldY += std::sin(viewAngle) * halfWidth;
        } else if (kind < 100) {
            screenX -= kind == 9 ? 0.85f * halfWidth : halfWidth;
        }
    }
    // The projection comes last so it sees the world position after the centring shift.
    StartValues(param, scale, extra);
    if (kind == 100) {
        ProjectWorldPosition();
    }
}

// Only the fields named in a case are set; a kind that grows toward targetScale, such as kinds 0,
// 1, 2 and 100, leaves that axis to its update.
void message::StartValues(int32_t param, float scale, float extra) {
    switch (kind) {
    case 2:
        counter = param;
        scaleX = scale;
        alpha = 0;
        break;
    case 0:
    case 100:
        // UpdateRising takes 4 from this each update, so a life of 500 lasts 125 updates.
        counter = 500;
        counter2 = param;
        scaleX = scale;
        alpha = 0;
        break;
    case 1:
        counter = param;
        counter2 = param;
        alpha = 0;
        break;
    case 5:
        counter = 500;
        counter2 = param;
        scaleX = scaleY = 0.5f;
        alpha = 0;
        break;
    case 7:
        counter = 500;
        counter2 = param;
        alpha = 0;
        break;
    case 9:
    case 14:
    case 17:
        counter = param;
        scaleX = scaleY = scale;
        alpha = 0;
        // State 4 is UpdateCaption's fade-in stage. Kind 9 reaches its top in 64 updates (4 * 64 =
        // 256 > 255), and kind 17, stepping by 1, takes 256.
        state = 4;
        break;
    case 10:
        speed = 1.0f;
        // The drift is a unit step per update in direction `extra`.
        driftX = std::cos(extra);
        driftY = std::sin(extra);
        counter = 500;
        counter2 = param;
        scaleX = scaleY = 0.5f;
        break;
    case 13:
        counter = param;
        scaleX = scaleY = scale;
        // Kind 13 starts half faded toward its top of 192, so it clamps on the 17th update (128 +
        // 68 = 196).
        alpha = 128;
        state = 4;
        break;
    case 15:
        counter2 = param;
        scaleX = scaleY = scale;
        break;
    default:
        break;
    }
}

// The world position is taken to the copy nearest the camera, then turned with the view about
// the view anchor.
void message::ProjectWorldPosition() {
    // The world wraps, and the copy chosen lies in the window one world size wide centred on the
    // camera. Only one shift is made. Example: height 1000 and camera 900 give a window of
    // 400..1400, so worldY 100 becomes 1100.
    if (worldY - (cameraY - worldHeight / 2.0f) > worldHeight) {
        worldY -= worldHeight;
    } else if (worldY - (cameraY - worldHeight / 2.0f) < 0.0f) {
        worldY += worldHeight;
    }
    if (worldX - (cameraX - worldWidth / 2.0f) > worldWidth) {
        worldX -= worldWidth;
    } else if (worldX - (cameraX - worldWidth / 2.0f) < 0.0f) {
        worldX += worldWidth;
    }
    // This converts to distance and angle from the camera, adds the view angle, and measures the
    // result out from the view anchor.
    const float dx = worldX - cameraX, dy = worldY - cameraY;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float a = std::atan2(dy, dx) + viewAngle;
    screenX = viewAnchorX + d * std::cos(a);
    screenY = viewAnchorY + d * std::sin(a);
}

// From 0 this takes 16 calls: after 15 steps alpha is 240 (>= 239), and the 16th call snaps it to
// 255. The line rises 15 pixels on the way.
void message::FadeInStep() {
    if (alpha >= 239) {
        alpha = 255;
    } else {
        alpha += 16;
        screenY -= 1.0f;
    }
}

// From 255 this takes 16 calls: 15 steps leave 15, and the next call sets 0.
void message::FadeOutStep() {
    if (alpha > 16) {
        alpha -= 16;
        screenY -= 1.0f;
    } else {
        alpha = 0;
    }
}

// Kinds without a case neither change nor delete themselves.
void message::Update() {
    switch (kind) {
    case 0:
    case 2:
    case 100:
        // `this` is used only while the task is alive. The projection rewrites screenX and screenY
        // from the world position, so for kind 100 the rise steps do not add up.
        if (UpdateRising() && kind == 100) {
            ProjectWorldPosition();
        }
        break;
    case 1:
        UpdateNotice();
        break;
    case 5:
    case 7:
        UpdateStatus();
        break;
    case 9:
    case 13:
    case 17:
        UpdateCaption();
        break;
    case 10:
        UpdateDrift();
        break;
    case 14:
        UpdateFlicker();
        break;
    case 15:
        UpdateMenuRow();
        break;
    default:
        break;
    }
}

// With a life of 500: the fade-in runs while the counter is above 300 (updates 1 to 49), the
// shrink and fade start at update 93 (counter 128), and the task is deleted at update 125.
bool message::UpdateRising() {
    counter -= 4;
    if (counter > 300) {
        FadeInStep();
    }
    if (counter < 130) {
        if (scaleY > 0.0f) {
            scaleY -= 0.05f;
        }
        if (alpha > 8) {
            alpha -= 8;
            screenY -= 0.25f;
        } else {
            alpha = 0;
        }
    } else if (scaleY < targetScale) {
        scaleY += 0.2f;
    }
    if (counter <= 0) {
        DeleteTask(this);
        return false;
    }
    return true;
}

// The notice grows and stays while the dock state is not 81 and the phase is not 9. Once either
// holds, it waits param + 1 updates, then fades and deletes itself.
bool message::UpdateNotice() {
    if (playerDockState != 81 && gamePhase != 9) {
        if (scaleX < targetScale) {
            scaleX += 0.25f;
            scaleY += 0.25f;
        }
        FadeInStep();
        return true;
    }
    // The ship launched or went down: after the delay the notice fades away.
    counter -= 1;
    if (counter < 0) {
        if (alpha > 16) {
            alpha -= 16;
            screenY -= 1.0f;
        } else {
            alpha = 0;
            DeleteTask(this);
            return false;
        }
    }
    return true;
}

// For a life of 500, the fade-out starts at update 101 (counter 96) and finishes 16 updates later,
// before the deletion at update 125. Kind 5 fades in 8 per update and reaches 255 on update 32.
bool message::UpdateStatus() {
    counter -= 4;
    if (kind == 5) {
        if (scaleY <= 1.0f) {
            scaleX += 0.05f;
            scaleY += 0.05f;
        }
        if (counter > 300) {
            alpha = alpha >= 247 ? 255 : alpha + 8;
        }
    } else {
        if (scaleX < targetScale) {
            scaleX += 0.25f;
            scaleY += 0.25f;
        }
        if (counter > 300) {
            FadeInStep();
        }
    }
    if (counter < 100) {
        FadeOutStep();
    }
    if (counter <= 0) {
        DeleteTask(this);
        return false;
    }
    return true;
}

// State 4 fades in, state 64 holds for param + 1 updates, and state 7 fades out. Kind 13 scrolls
// in every state.
bool message::UpdateCaption() {
    const CaptionFade fade = CaptionFadeOf(kind);
    if (kind == 13) {
        screenY -= forwardSpeed; // the profile lines scroll with the scene
    }
    switch (state) {
    case 4:
        alpha += fade.in;
        if (alpha > fade.top) {
            alpha = fade.top;
            state = 64;
        }
        break;
    case 64:
        counter -= 1;
        if (counter < 0) {
            state = 7;
        }
        break;
    case 7:
        alpha -= fade.out;
        // The test is below zero, not zero, so a fade from 255 by 4 takes 64 updates (255 - 256 =
        // -1).
        if (alpha < 0) {
            alpha = 0;
            DeleteTask(this);
            return false;
        }
        break;
    default:
        break;
    }
    return true;
}

bool message::UpdateDrift() {
    screenX += driftX;
    screenY += driftY;
    if (alpha > 4) {
        alpha -= 4;
        scaleX += 0.01f;
        scaleY += 0.02f;
        return true;
    }
    alpha = 0;
    DeleteTask(this);
    return false;
}

// Alpha is 0, 120 or 240 by the remainder of GameRand() divided by 3. The line lives param + 1
// updates.
bool message::UpdateFlicker() {
    const int32_t r = GameRand();
    alpha = (r % 3) * 120;
    counter -= 1;
    if (counter < 0) {
        DeleteTask(this);
        return false;
    }
    return true;
}

// A menu row is red while the replay list's cursor stands on it.
void message::UpdateMenuRow() {
    // Only the first Replay task is asked. Without one, `state` keeps its value. `counter2` holds
    // this row's index.
    const TaskEx* list = FindTaskByGroup(TaskGroup::Replay, 0);
    if (list == nullptr) {
        return;
    }
    TaskInfo info;
    GetTaskInfo(&info, list);
    state = info.counter2 == counter2 ? 1 : -1;
}

// Alpha's low byte becomes the top byte: for example, kind 13 with alpha 128 gives 0x80C0C0C0.
uint32_t message::Colour() const {
    const uint32_t a = static_cast<uint32_t>(alpha & 0xFF) << 24;
    switch (kind) {
    case 13:
        return a | 0xC0C0C0u;
    case 14:
        return a | 0xFF0000u;
    case 15:
        return a | (state == 1 ? 0xFF0000u : 0xFFFFFFu);
    default:
        return a | 0xFFFFFFu;
    }
}

void message::Draw(platform::Sprite* sprite) {
    const platform::Vec2 scaling{scaleX, scaleY};
    const platform::Vec2 anchor{viewAnchorX, viewAnchorY};
    sprite->SetTransform(platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, &anchor, angle, nullptr));
    const platform::Texture* sheet = textureSlots[GlyphSheet::kSlot];
    const platform::Vec3 centre = GlyphSheet::Centre();
    const uint32_t colour = Colour();
    // A line with no height or width yet (a growing banner's first frame) covers no pixel: its
    // glyphs are counted but not handed to the sprite, which would divide by the zero scale.
    const bool visible = scaleX != 0.0f && scaleY != 0.0f;
    float offset = 0.0f;
    for (int32_t i = 0; i < kTextSize && text[i] != '\0'; ++i) {
        const uint8_t c = static_cast<uint8_t>(text[i]);
        // The advance is added before drawing, so the first glyph sits one advance right of
        // screenX. At scale 1, "A." puts A at +13.6 and '.' at +24.8.
        offset += scaleX * (c == '.' ? 11.2f : 13.6f);
        if (visible) {
            const platform::RectI cell = GlyphSheet::Cell(c);
            // Positions are divided by the scale so that the transform's scaling multiplies them
            // back to screen coordinates.
            const platform::Vec3 position{(screenX + offset) / scaleX, screenY / scaleY, 0.0f};
            sprite->Draw(sheet, &cell, &centre, &position, colour);
        }
        // drawCount grows for every glyph, drawn or not.
        drawCount += 1;
    }
    // The identity is restored so the sprite's later draws are untransformed.
    sprite->SetTransform(platform::Matrix2D::Identity());
}

// The base fields are added first, then this class's own fields under their names.
void message::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("text", text), s.Add("scaleX", scaleX), s.Add("scaleY", scaleY), s.Add("targetScale", targetScale);
    s.Add("driftX", driftX), s.Add("driftY", driftY);
}
