// Efect0 screen kinds of the last ending scene: rising figures with their flames and second
// stages, descending figures with theirs, falling pieces and the scrolling backdrop.
#include <cmath>

#include "Efect0.h"
#include "EntryPool.h"
#include "core/Random.h"
#include "core/globals.h"

namespace {

// kUp and kDown are near 3π/2 and π/2 radians, so cos of either is near 0 and sin near -1 or +1; a
// velocity built from them points almost straight up or down the screen, where kind 1000 leaves
// past Y -256 and kind 1100 past Y 1024.
constexpr float kUp = 4.71225f;
constexpr float kDown = 1.57075f;

// Larger figures are nearer: drawn over the smaller ones. A figure of scale s gets the layer of the
// first limit it stays below, or the last layer when it reaches them all.
template <int N> int32_t LayerBySize(float s, const float (&limits)[N], const int32_t (&layers)[N + 1]) {
    // The limits are listed in rising order and the test is strict, so a scale equal to a limit
    // goes to the next band: with the rising limits, s = 0.4 passes 0.2 and 0.4 and stops at 0.5,
    // giving layer 25.
    for (int32_t n = 0; n < N; ++n) {
        if (s < limits[n]) {
            return layers[n];
        }
    }
    // Only a scale at or above the last limit gets here, for example 0.8 or more gives 45 for
    // rising figures and 12 for descending ones.
    return layers[N];
}

// Rising figures take layers 15 to 45 and descending ones 2 to 12, so the two groups never share a
// layer.
int32_t RisingLayer(float s) {
    return LayerBySize(s, {0.2f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f}, {15, 20, 25, 30, 35, 40, 45});
}

int32_t DescendingLayer(float s) {
    return LayerBySize(s, {0.4f, 0.5f, 0.6f, 0.7f, 0.8f}, {2, 4, 6, 8, 10, 12});
}

} // namespace

// Runs after the entry's common start, so scaleX, worldX and worldY already hold the adder's
// values; variant only matters to the picture kinds and parent is stored as the link of the child
// kinds.
void Efect0::SetUpScreenKind(int32_t i, int32_t variant, int32_t parent) {
    // Read once before the switch; kind 1200 later overwrites scaleX with 2, but it does not use
    // this copy.
    const float scale = e.scaleX[i];
    switch (e.kind[i]) {
    case 1000:
        e.textureSlot[i] = 0;
        SetCell(i, 352.0f, 256.0f, 384.0f, 288.0f);
        e.screenX[i] = e.worldX[i];
        e.screenY[i] = e.worldY[i];
        e.alpha[i] = 255;
        e.angle[i] = 3.1415f;
        // Speed grows with size: scale 0.5 gives 2.5 px per frame, so velY is about -2.5 and velX
        // about 0.
        e.speed[i] = 5.0f * scale;
        e.velX[i] = std::cos(kUp) * e.speed[i];
        e.velY[i] = std::sin(kUp) * e.speed[i];
        e.drawLayer[i] = RisingLayer(scale);
        // The flame's offset (0, 30) is in the parent's units; PlaceChild multiplies it by the
        // parent's scale.
        AddChild(1001, 0.0f, 30.0f, i);
        {
            // One draw in four (d == 2) gives the figure a second stage, which adds two flames of
            // its own.
            const int32_t d = GameRand() % 4;
            if (d == 2) {
                AddChild(1010, 0.0f, 0.0f, i);
            }
        }
        break;
    case 1001: {
        e.textureSlot[i] = 0;
        SetCell(i, 256.0f, 288.0f, 288.0f, 320.0f);
        e.screenX[i] = e.worldX[i];
        e.screenY[i] = e.worldY[i];
        e.alpha[i] = 255;
        e.angle[i] = 0.0f;
        e.frame[i] = GameRand() % 5;
        e.linkId[i] = parent;
        const int32_t p = Parent(i);
        // The flame sits one layer below its parent: a parent on layer 15 gives 14; a layer that
        // would drop below 0, or a missing parent, gives 0.
        const int32_t under = p >= 0 ? e.drawLayer[p] - 1 : 0;
        e.drawLayer[i] = under > 0 ? under : 0;
        PlaceChild(i, p);
        break;
    }
    case 1010: {
        e.textureSlot[i] = 41;
        SetCell(i, 320.0f, 0.0f, 448.0f, 112.0f);
        e.alpha[i] = 255;
        e.angle[i] = 0.0f;
        e.frame[i] = GameRand() % 4;
        e.linkId[i] = parent;
        const int32_t p = Parent(i);
        // The second stage is drawn one layer above its figure, and its two flames then land one
        // below the second stage.
        e.drawLayer[i] = p >= 0 ? e.drawLayer[p] + 1 : 0;
        PlaceChild(i, p);
        // Both flames are placed relative to the second stage, not the figure, so they follow it
        // at (-40, 72) and (40, 72) scaled by its scale.
        AddChild(1001, -40.0f, 72.0f, i);
        AddChild(1001, 40.0f, 72.0f, i);
        break;
    }
    case 1100:
        e.textureSlot[i] = 42;
        SetCell(i, 0.0f, 0.0f, 128.0f, 320.0f);
        e.screenX[i] = e.worldX[i];
        e.screenY[i] = e.worldY[i];
        e.alpha[i] = 255;
        e.angle[i] = 0.0f;
        // Descending figures are ten times slower than rising ones: scale 0.6 gives 0.3 px per
        // frame.
        e.speed[i] = 0.5f * scale;
        e.frame[i] = GameRand() % 4;
        e.velX[i] = std::cos(kDown) * e.speed[i];
        e.velY[i] = std::sin(kDown) * e.speed[i];
        e.drawLayer[i] = DescendingLayer(scale);
        SetGrey(i, 192);
        AddChild(1101, 0.0f, 0.0f, i);
        {
            const int32_t unused = GameRand();
            (void)unused;
        }
        break;
    case 1101: {
        e.textureSlot[i] = 42;
        SetCell(i, 0.0f, 320.0f, 64.0f, 512.0f);
        e.alpha[i] = 255;
        e.angle[i] = 0.0f;
        e.speed[i] = scale;
        SetGrey(i, 192);
        e.linkId[i] = parent;
        const int32_t p = Parent(i);
        e.drawLayer[i] = p >= 0 ? e.drawLayer[p] + 1 : 0;
        PlaceChild(i, p);
        break;
    }
    case 1200: {
        e.screenX[i] = e.worldX[i];
        e.screenY[i] = e.worldY[i];
        e.speed[i] = e.angle[i]; // the angle argument is its fall speed, and stays its angle
        e.frame[i] = GameRand() % 4;
        e.textureSlot[i] = 3;
        const float f = static_cast<float>(e.frame[i]);
        // The random frame picks one of four 8-px cells along the row: frame 2 gives left 48 and
        // right 56.
        SetCell(i, 32.0f + 8.0f * f, 48.0f, 40.0f + 8.0f * f, 56.0f);
        e.alpha[i] = 255;
        e.drawLayer[i] = 3;
        // Scale and param are forced to 2 whatever the adder passed.
        e.scaleX[i] = e.scaleY[i] = e.param[i] = 2.0f;
        break;
    }
    case 2000:
    case 2001:
    case 2002:
        // Only the picture kinds use variant.
        SetUpScreenPicture(i, variant);
        break;
    default:
        break; // keeps the common start
    }
}

// The full-screen pictures of the ending scenes.
void Efect0::SetUpScreenPicture(int32_t i, int32_t variant) {
    switch (e.kind[i]) {
    case 2000:
        if (variant == 1) {
            e.textureSlot[i] = 50;
            e.drawLayer[i] = 1;
        } else {
            e.textureSlot[i] = 38;
            e.drawLayer[i] = 0;
        }
        SetCell(i, 0.0f, 0.0f, 512.0f, 512.0f);
        e.screenX[i] = e.worldX[i];
        e.screenY[i] = e.worldY[i];
        e.alpha[i] = 255;
        // param is the scroll speed in px per frame, added to screenY by each step.
        e.speed[i] = e.param[i];
        break;
    case 2001:
        e.textureSlot[i] = 47;
        // Kinds 2001 and 2002 share texture 47: 2002 draws its top 64 rows at alpha 64, 2001 the
        // rows below.
        SetCell(i, 0.0f, 64.0f, 1024.0f, 1024.0f);
        e.screenX[i] = e.worldX[i];
        e.screenY[i] = e.worldY[i];
        e.alpha[i] = 255;
        e.speed[i] = e.param[i];
        e.drawLayer[i] = 2;
        break;
    case 2002:
        e.textureSlot[i] = 47;
        SetCell(i, 0.0f, 0.0f, 1024.0f, 64.0f);
        e.screenX[i] = e.worldX[i];
        e.screenY[i] = e.worldY[i];
        e.alpha[i] = 64;
        e.speed[i] = e.param[i];
        e.drawLayer[i] = 1;
        break;
    default:
        break;
    }
}

// A child added after this frame's update would otherwise be drawn once at its bare offset or at
// whatever its slot last held; it starts where its first update will put it.
void Efect0::PlaceChild(int32_t i, int32_t p) {
    // With no parent the child keeps the position its set-up gave it.
    if (p < 0) {
        return;
    }
    switch (e.kind[i]) {
    case 1001:
        // Worked: a parent at (400, 600) with scale 0.5 puts a flame with offset (0, 30) at (400,
        // 615).
        e.screenX[i] = e.worldX[i] * e.scaleX[p] + e.screenX[p];
        e.screenY[i] = e.worldY[i] * e.scaleY[p] + e.screenY[p];
        break;
    case 1010:
        e.screenX[i] = e.screenX[p];
        // The child's own offset is ignored; it hangs 8 px (scaled by the parent) under the
        // parent's centre, and kind 1101 hangs 48 px under.
        e.screenY[i] = e.screenY[p] + 8.0f * e.scaleY[p];
        break;
    case 1101:
        e.screenX[i] = e.screenX[p];
        e.screenY[i] = e.screenY[p] + 48.0f * e.scaleY[p];
        break;
    default:
        break;
    }
}

// Called every step, so a child copies both position and scale from its parent each frame;
// PlaceChild runs first and uses the parent's scale, not the child's.
void Efect0::FollowParent(int32_t i, int32_t p) {
    PlaceChild(i, p);
    e.scaleX[i] = e.scaleX[p];
    e.scaleY[i] = e.scaleY[p];
}

void Efect0::StepScreenKind(int32_t i) {
    // Looked up once for all kinds; only the child kinds use it, and each frees itself once it
    // comes back negative.
    const int32_t p = Parent(i);
    switch (e.kind[i]) {
    case 1000:
        e.screenX[i] += e.velX[i];
        e.screenY[i] += e.velY[i];
        // A rising figure is freed 256 px above the top edge; its flames are freed earlier, at Y
        // 128, by their own test.
        if (e.screenY[i] < -256.0f) {
            FreeEntry(i);
        }
        break;
    case 1001: {
        if (p < 0) {
            FreeEntry(i);
            break;
        }
        FollowParent(i, p);
        // A new cell and alpha every frame make the flame flicker: flicker 0 to 3 gives alpha 127,
        // 159, 191 or 223, and frame 4 moves the source to 384..416.
        e.frame[i] = GameRand() % 5;
        const int32_t flicker = GameRand() % 4;
        e.alpha[i] = 127 + 32 * flicker;
        e.srcLeft[i] = 256.0f + 32.0f * static_cast<float>(e.frame[i]);
        e.srcRight[i] = 288.0f + 32.0f * static_cast<float>(e.frame[i]);
        if (e.screenY[i] < 128.0f) {
            FreeEntry(i);
        }
        break;
    }
    case 1010:
        if (p < 0) {
            FreeEntry(i);
            break;
        }
        FollowParent(i, p);
        // The second stage leaves at Y 64, while its figure lives on until Y -256.
        if (e.screenY[i] < 64.0f) {
            FreeEntry(i);
        }
        break;
    case 1100:
        e.screenX[i] += e.velX[i];
        e.screenY[i] += e.velY[i];
        e.AdvanceStrip(i, 8, 0.0f, 128.0f);
        // The descending figure goes at Y 1024, and its child already leaves at Y 768.
        if (e.screenY[i] > 1024.0f) {
            FreeEntry(i);
        }
        break;
    case 1101:
        if (p < 0) {
            FreeEntry(i);
            break;
        }
        FollowParent(i, p);
        e.AdvanceStrip(i, 8, 0.0f, 64.0f);
        if (e.screenY[i] > 768.0f) {
            FreeEntry(i);
        }
        break;
    case 1200:
        e.screenY[i] += e.speed[i];
        // Falling pieces are freed below the field's bottom edge, read from a global.
        if (e.screenY[i] > fieldBottom) {
            FreeEntry(i);
        }
        break;
    case 2000:
        e.screenY[i] += e.speed[i];
        // Backdrop 2000 wraps instead of being freed: at speed 3, Y 1023 becomes 1026 and then
        // -254.
        if (e.screenY[i] > 1024.0f) {
            e.screenY[i] -= 1280.0f;
        }
        break;
    case 2001:
    case 2002:
        // These two only scroll; nothing in this step frees them.
        e.screenY[i] += e.speed[i];
        break;
    default:
        break;
    }
}
