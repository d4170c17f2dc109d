/*
 * Plays the fleet scene. FirstFrame fills the effect pool with 50 randomly placed escorts followed
 * by the fixed ships of kShips. Each Script call then creates captions on their listed frames,
 * adds one flash at frame 150, scatters random streaks, sparks and explosions, and advances
 * scrollA. DrawScene tiles the backdrop with scrollA as its vertical offset. All placement comes
 * from GameRand, so the number and order of draws decide the scene.
 */
#include "Op5.h"

#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect4.h"
#include "effects/Explosion.h"
#include "shots/EnemyShot.h"
#include "text/message.h"

namespace {

constexpr float kStreakPriority = 0.35f, kSparkPriority = 0.39f, kExplosionPriority = 0.41f;
constexpr float kCaptionPriority = 0.9999f; // over the fade
constexpr int32_t kCaption = 9;
constexpr int32_t kFlagship = 1000, kEscort = 1010, kFlash = 2001;

// The ships that stand where the story wants them, after the random ones.
struct Ship {
    int32_t kind;
    float x, y, scale, angle;
    int32_t layer;
};
constexpr Ship kShips[] = {
    {.kind = kEscort, .x = 120.0f, .y = 254.0f, .scale = 0.35f, .angle = 0.12f, .layer = 4},
    {.kind = kEscort, .x = 280.0f, .y = 274.0f, .scale = 0.25f, .angle = 0.1f, .layer = 4},
    {.kind = kEscort, .x = 510.0f, .y = 434.0f, .scale = 0.35f, .angle = 0.11f, .layer = 4},
    {.kind = kEscort, .x = 1000.0f, .y = 464.0f, .scale = 0.3f, .angle = 0.08f, .layer = 4},
    {.kind = kEscort, .x = 930.0f, .y = 484.0f, .scale = 0.32f, .angle = 0.15f, .layer = 4},
    {.kind = kEscort, .x = 412.0f, .y = 184.0f, .scale = 1.25f, .angle = 0.17f, .layer = 8},
    {.kind = kFlagship, .x = 562.0f, .y = 434.0f, .scale = 2.0f, .angle = -0.025f, .layer = 11},
};

struct Caption {
    int32_t frame;
    float y;
    int32_t hold;
    const char* text;
};
constexpr Caption kCaptions[] = {
    {40, 542.0f, 300, "A.G.F.E  MAIN FORCE FLEET OF 291st GALAXY DISTRICT SUBDUAL."},
    {50, 570.0f, 280, "30223 SHIPS HEREINAFTER OF FLAGSHIP 'LUCIMIENTO'"},
    {690, 334.0f, 300, "ASD-3001 NOV.43"},
    {770, 359.0f, 230, "A.G.F.E ALL MILITARY POWER 77.89% WAS LOST..."},
};

} // namespace

Op5::Op5() {
    kind = kOp5;
    angle = 0.0f;
    alpha = 255;
    scrollA = 384.0f;
    scaleX = scaleY = 1.0f;
    grey = 255;
    // 0.02 holds only until HandOverToNext starts this scene with nextSpeed 0.25 from the Op6 row
    // of kRows.
    SetSceneGlobals(0.02f, true);
}

void Op5::Script() {
    if (sceneFrame == 0) {
        FirstFrame();
    }
    Captions();
    if (sceneFrame == 150) {
        if (Efect4* pool = EffectPool()) {
            pool->AddEntry(kFlash, 400.0f, 300.0f, 1.0f, 0.0f, -1);
        }
    }
    ScatterEffects();
    if (forwardSpeed != 0.0f) {
        // scrollA starts at 384 and grows by forwardSpeed each frame. At 0.25 it reaches about 384
        // + 262 = 646 by frame 1050, close to the bound that the DrawScene comment gives.
        scrollA += forwardSpeed;
    }
}

void Op5::FirstFrame() {
    AddBars();
    Efect4* pool = EffectPool();
    if (pool == nullptr) {
        return; // no pool, no fleet: its numbers are not drawn either
    }
    // Each escort takes three draws, in the order scale, y, x. x runs 112 to 1011, y runs 300 to
    // 399, and scale s / 10000 + 0.05 runs 0.05 to 0.1499. Reordering the draws moves every
    // escort.
    for (int32_t n = 0; n < 50; ++n) {
        const int32_t s = GameRand() % 1000;
        const int32_t y = GameRand() % 100;
        const int32_t x = GameRand() % 900;
        pool->AddEntry(kEscort, static_cast<float>(x + 112), static_cast<float>(y + 300),
                       static_cast<float>(s) / 10000.0f + 0.05f, 0.05f, 2);
    }
    // The pool holds what fits; the rest of the fleet is dropped.
    for (const Ship& ship : kShips) {
        pool->AddEntry(ship.kind, ship.x, ship.y, ship.scale, ship.angle, ship.layer);
    }
}

void Op5::Captions() {
    for (const Caption& c : kCaptions) {
        if (c.frame == sceneFrame) {
            CreateTask<message>(kCaptionPriority, c.hold, c.text, kCaption, 512.0f, c.y, 1, 0.75f, 0.0f);
        }
    }
}

void Op5::ScatterEffects() {
    // One number a frame decides what appears.
    const int32_t r = GameRand() % 50;
    // r runs 0 to 49, so values 41 to 49 (9 in 50) add a streak. Its speed is step / 10 +
    // forwardSpeed, which is 0.25 to 2.15 at a forwardSpeed of 0.25.
    if (r > 40) {
        // When AllocTask gives no block the effect is skipped and its inner GameRand draws are not
        // made, which shifts every later draw.
        if (void* block = AllocTask(sizeof(EnemyShot), kStreakPriority)) {
            const int32_t step = GameRand() % 20;
            const float speed = static_cast<float>(step) / 10.0f + forwardSpeed;
            const int32_t x = GameRand() % 1024;
            new (block) EnemyShot(SingleShotKind::Ember, static_cast<float>(x), 0.0f, 0.0f, speed, 0, 0.0f);
        }
    }
    if (sceneFrame >= kScatterUntil) {
        return;
    }
    // r values 2, 12, 22, 32 and 42 add an explosion and 0 to 4 add a spark. So r 2 gives both,
    // and r 42 gives an explosion together with a streak.
    if (r % 10 == 2) {
        if (void* block = AllocTask(sizeof(Explosion), kExplosionPriority)) {
            const int32_t y = GameRand() % 768;
            const int32_t x = GameRand() % 1024;
            new (block) Explosion(0, static_cast<float>(x), static_cast<float>(y), 0.2f, 0.2f, 0.0f, 0.0f);
        }
    }
    if (r < 5) {
        if (void* block = AllocTask(sizeof(EnemyShot), kSparkPriority)) {
            const int32_t turn = GameRand() % 10; // whole radians
            const int32_t y = GameRand() % 768;
            const int32_t x = GameRand() % 1024;
            new (block) EnemyShot(SingleShotKind::Flicker, static_cast<float>(x), static_cast<float>(y),
                                  static_cast<float>(turn), 8.0f, 0, 0.0f);
        }
    }
}

void Op5::DrawScene(platform::Sprite* sprite) {
    // Two columns of three rows 512 apart: with scrollA below about 650 they cover the screen.
    const uint32_t g = static_cast<uint32_t>(grey & 255);
    const uint32_t colour = static_cast<uint32_t>(alpha & 255) << 24 | g << 16 | g << 8 | g;
    for (int32_t i = 0; i < 2; ++i) {
        for (int32_t j = 0; j < 3; ++j) {
            // Before scrollA, tile centres sit at x 256 and 768 and at y 128, -384 and -896. With
            // scrollA at 384 they land at 512, 0 and -512, so together the tiles cover y -768 to
            // 768.
            screenX = 256.0f + 512.0f * static_cast<float>(i);
            screenY = 128.0f - 512.0f * static_cast<float>(j);
            DrawPicture(sprite, {.slot = 15,
                                 .left = 0,
                                 .top = 0,
                                 .right = 512,
                                 .bottom = 512,
                                 .anchorX = 256.0f,
                                 .anchorY = 256.0f,
                                 .x = screenX,
                                 .y = screenY + scrollA,
                                 .scaleX = scaleX,
                                 .scaleY = scaleY,
                                 .rotation = angle,
                                 .pivotX = 256.0f,
                                 .pivotY = 256.0f,
                                 .transformed = true,
                                 .colour = colour});
        }
    }
}
