/*
 * Plays the third ending scene: four picture layers in two pairs scrolling down under effects
 * drawn from the pools. The constructor starts layers 1 and 3 at 512 so that each pair sits one
 * 512-px tile apart. StartBlock seeds the pools once. Script adds flakes, falling bits, debris,
 * block bands and the two ships by ranges of the shared sceneFrame. Motion scrolls and wraps the
 * layers, and DrawScene draws each layer as two tiles side by side under the scene transform.
 */
#include "Ed3.h"

#include "core/globals.h"
#include "effects/Efect1.h"
#include "effects/Efect2.h"

namespace {
// Texture slots: layers 0 and 1 use kLowerSlot, layers 2 and 3 use kUpperSlot.
constexpr int32_t kLowerSlot = 38, kUpperSlot = 45;
// The ships are added on exactly one frame, the first after debris stops.
constexpr int32_t kFlakesUntil = 9500, kDebrisUntil = 12000, kShipsAt = 12001;
constexpr int32_t kBandsFrom = 9601, kBandsTo = 11999;
constexpr int32_t kNormal = 2;

float Real(int32_t v) {
    return static_cast<float>(v);
}
} // namespace

Ed3::Ed3() : EndingPictureScene(kEd3) {
    layerY[1] = 512.0f;
    layerY[3] = 512.0f;
}

// Spawn values are drawn in the order they are named, then the call's own, y before x.
void Ed3::StartBlock() {
    if (Efect1* pool = Pool1()) {
        pool->AddEntry(1102, 128.0f, 128.0f, 1.0f, 1.0f, 1.5f, -1, -1);
    }
    Efect2* pool = Pool2();
    if (pool == nullptr) {
        return;
    }
    pool->AddEntry(2004, 512.0f, 500.0f, 1.0f, 1.0f, 0.0f, 1.0f, -1);
    for (int32_t n = 0; n < 5; ++n) {
        const int32_t y = Pick(768);
        const int32_t x = Pick(1024);
        pool->AddEntry(3100, Real(x), Real(y), 0.0f, 0.0f, 1.0f, -1.0f, -1);
    }
    for (int32_t k = 0; k <= 8; ++k) {
        // Gives a scale from 0.75 to 1.24995, since Pick(10000) yields 0 to 9999 and is halved
        // into 0 to 0.49995.
        const float s = 0.75f + Real(Pick(10000)) / 20000.0f;
        const int32_t y = Pick(400);
        // Even k place their entry in the left half (x 0 to 511), odd k in the right half (x 512
        // to 1023).
        const int32_t x = k % 2 == 0 ? Pick(512) : Pick(512) + 512;
        pool->AddEntry(2052, Real(x), Real(y), s, s, 0.0f, 0.0f, k);
    }
    for (int32_t k = 0; k <= 4; ++k) {
        const float s = 0.1f + Real(Pick(1100)) / 1000.0f;
        // Gives a drift between -0.0005 and +0.000499.
        const float a = Real(Pick(1000)) / 1000000.0f - 0.0005f;
        const int32_t y = 100 + Pick(300);
        const int32_t x = Pick(1024);
        pool->AddEntry(2053, Real(x), Real(y), s, s, 0.0f, a, k);
    }
}

void Ed3::Script() {
    // Drawn before the other checks on every frame, so the random sequence moves on even when no
    // entry is added.
    const int32_t r = Pick(10);
    Efect1* pool1 = Pool1();
    Efect2* pool2 = Pool2();
    if (sceneFrame < kFlakesUntil && Pick(20) == 5 && pool2 != nullptr) {
        const int32_t x = Pick(1024);
        pool2->AddEntry(3100, Real(x), 0.0f, 0.0f, 0.0f, 1.0f, -1.0f, -1);
    }
    if (state == kRunning && r == 7 && pool1 != nullptr) {
        const float s = 0.1f + Real(Pick(1000)) / 1000.0f;
        // 9999 on the kNormal difficulty, -1 otherwise.
        const int32_t v = difficulty == kNormal ? 9999 : -1;
        const int32_t x = Pick(1024);
        pool1->AddEntry(1000, Real(x), 0.0f, 0.0f, s, 1.0f, -1, v);
    }
    if (sceneFrame < kDebrisUntil) {
        const int32_t q = Pick(60);
        if (q == 30 && pool2 != nullptr) {
            const int32_t v = Pick(8);
            const float sx = 0.1f + Real(Pick(1100)) / 1000.0f;
            const float sy = 0.1f + Real(Pick(1100)) / 1000.0f;
            const float a = Real(Pick(1000)) / 1000000.0f - 0.0005f;
            const int32_t x = Pick(1024);
            pool2->AddEntry(2051, Real(x), 64.0f, sx, sy, 0.0f, a, v);
        } else if (q == 20 && pool2 != nullptr) {
            const int32_t v = Pick(10);
            const float s = 0.1f + Real(Pick(1100)) / 1000.0f;
            const float a = Real(Pick(1000)) / 1000000.0f - 0.0005f;
            const int32_t x = Pick(1024);
            pool2->AddEntry(2053, Real(x), 64.0f, s, s, 0.0f, a, v);
        }
    }
    if (sceneFrame == kShipsAt && pool2 != nullptr) {
        pool2->AddEntry(2054, 488.0f, 64.0f, 0.65f, 0.65f, 0.0f, 0.65f, -1);
        pool2->AddEntry(2055, 597.0f, 0.0f, 0.75f, 0.75f, 0.0f, 0.75f, -1);
    }
    // The first qualifying frame is 9664, the first multiple of 64 at or after 9601, and the last
    // is 11968. Each of these frames has a one-in-three chance of adding a band.
    if (sceneFrame >= kBandsFrom && sceneFrame <= kBandsTo && sceneFrame % 64 == 0 && Pick(3) == 2) {
        AddBlockBand();
    }
}

// A band of 25 columns of three blocks; a drawn 14 leaves a gap.
void Ed3::AddBlockBand() {
    // The scale runs from 0.5 to 1.499 and the left edge from -128 to 383. Columns are spaced 32*s
    // apart, so a band is 800*s wide.
    const float s = 0.5f + Real(Pick(1000)) / 1000.0f;
    const float x0 = Real(Pick(512) - 128);
    Efect2* pool = Pool2();
    for (int32_t j = 0; j < 25; ++j) {
        const float rows[3] = {0.0f, 32.0f * s, 64.0f * s};
        for (float y : rows) {
            const int32_t q = Pick(15);
            if (q <= 13 && pool != nullptr) {
                // Draws 0 to 12 give the last argument 1, and 13 gives 0.
                pool->AddEntry(2050, x0 + 32.0f * s * Real(j), y, s, s, 0.0f, s, q <= 12 ? 1 : 0);
            }
        }
    }
}

void Ed3::Motion() {
    for (int32_t l = 0; l < 4; ++l) {
        // At most one layer wraps per frame because of the break. A layer that reaches 900 jumps
        // up by 1024, which keeps each pair 512 apart modulo 1024; for example, layer 1 at 900
        // moves to -124.
        if (layerY[l] >= 900.0f) {
            layerY[l] -= 1024.0f;
            break;
        }
    }
    layerY[0] += forwardSpeed;
    layerY[1] += forwardSpeed;
    // The upper pair moves 1.2 times as fast as the lower pair.
    layerY[2] += 1.2f * forwardSpeed;
    layerY[3] += 1.2f * forwardSpeed;
}

void Ed3::DrawScene(platform::Sprite* sprite) {
    SetSceneTransform(sprite);
    Tile t{};
    t.width = t.height = 512.0f;
    t.pointX = t.pointY = 256.0f;
    const uint32_t grey = static_cast<uint32_t>(brightness & 255);
    // The colour is packed as alpha in the top byte and the same grey in red, green and blue.
    t.colour = static_cast<uint32_t>(alpha & 255) << 24 | grey << 16 | grey << 8 | grey;
    for (int32_t l = 0; l < 4; ++l) {
        t.slot = l < 2 ? kLowerSlot : kUpperSlot;
        t.y = layerY[l];
        t.x = 256.0f;
        DrawTile(sprite, t);
        t.x = 768.0f;
        DrawTile(sprite, t);
    }
    SetIdentity(sprite);
}
