/*
 * Third opening scene, a battle seen from above, driven frame by frame by Script. Frame 0 makes
 * the streaks, a caption, the message, two pieces and the sliding ship state. Frames 50, 100, 112
 * and 124 launch the missile waves in kWaves. While the ship exists and is not gone, the camera
 * drifts, effects are scattered at random and two backdrop copies scroll and wrap. On frame 1000
 * the ship is set to leave.
 */
#include "Op3.h"

#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Explosion.h"
#include "effects/Object.h"
#include "enemies/demo/Enemy.h"
#include "shots/EnemyShot.h"
#include "text/ControlMessage.h"
#include "text/message.h"

namespace {

constexpr float kStreakPriority = 0.35f, kSparkPriority = 0.39f, kExplosionPriority = 0.41f;
constexpr float kMissilePriority = 0.66f, kPiecePriority = 0.75f;
constexpr int32_t kShipSliding = 2, kShipGone = 7, kShipLeaving = 53;

struct Wave {
    int32_t frame;
    int32_t count;
    float x[4], y[4];
};
// Each wave is launched on its frame; count says how many of the four x/y pairs are used.
constexpr Wave kWaves[] = {
    {50, 3, {110.0f, 124.0f, -32.0f}, {-32.0f, -12.0f, 100.0f}},
    {100, 4, {210.0f, 64.0f, 114.0f, -32.0f}, {-52.0f, -100.0f, -10.0f, 30.0f}},
    {112, 2, {-210.0f, -134.0f}, {-12.0f, -20.0f}},
    {124, 3, {310.0f, 134.0f, -32.0f}, {-12.0f, -20.0f, 130.0f}},
};

// Speeds of the streaks: 0.0 to 1.9 faster than the scroll.
float StreakSpeed() {
    const int32_t r = GameRand() % 20;
    return static_cast<float>(r) / 10.0f + forwardSpeed;
}

} // namespace

Op3::Op3() {
    kind = kOp3;
    scrollA = 384.0f;
    scrollB = -384.0f;
    scaleX = 1.0f;
    scaleY = 1.5f;
    grey = 255;
    screenX = 256.0f;
    alpha = 255;
    angle = 0.0f;
    SetSceneGlobals(2.0f, true);
}

void Op3::Script() {
    // The ship is looked up on every call as the first Player task. It may be null, and every use
    // of it checks for that.
    TaskEx* ship = FindTaskByGroup(TaskGroup::Player, 0);
    if (sceneFrame == 0) {
        FirstFrame(ship);
    }
    LaunchWave();
    if (ship != nullptr && ship->state != kShipGone) {
        cameraX += 0.4f;
        ScatterEffects();
        // The backdrop: a copy that has gone below the screen jumps up above the other one.
        if (scrollA >= kWrapAt) {
            // The copies start at 384 and -384 and move together, so they stay 768 apart. When A
            // reaches 984, B is at 216, and A jumps to -552, which is 768 above B.
            scrollA -= kWrapBy;
        }
        if (scrollB >= kWrapAt) {
            scrollB -= kWrapBy;
        }
        if (forwardSpeed != 0.0f) {
            scrollA += forwardSpeed;
            scrollB += forwardSpeed;
        }
    }
    // On the last frame the ship is switched to its leaving state.
    if (sceneFrame == kLastFrame && ship != nullptr) {
        ship->state = kShipLeaving;
    }
}

void Op3::FirstFrame(TaskEx* ship) {
    // Five streaks at random points are built in the task arena with AllocTask and placement new;
    // a failed allocation just skips that streak.
    for (int i = 0; i < 5; ++i) {
        void* block = AllocTask(sizeof(EnemyShot), kStreakPriority);
        if (block == nullptr) {
            continue;
        }
        const float speed = StreakSpeed();
        const int32_t y = GameRand() % 500;
        // The draws run in the order speed, y, x, which fixes which random value each one gets.
        const int32_t x = GameRand() % 320;
        new (block) EnemyShot(SingleShotKind::Ember, static_cast<float>(x), static_cast<float>(y), 0.0f,
                              speed, 0, 0.0f);
    }
    CreateTask<message>(0.9999f, 1000, "Details Information", 14, 64.0f, 580.0f, -1, 0.75f, 0.0f);
    if (ControlMessage* window = MessageWindow()) {
        window->slideOffset = 0.0f;
        window->slideMode = -1; // the text drifts up while it is shown
        window->OpenMessage(3, 2000, 542.0f, 224.0f, 950, 0, -1);
    }
    CreateTask<Object>(kPiecePriority, 2, 300.0f, 300.0f, 0.0f, 1.0f);
    CreateTask<Object>(kPiecePriority, 3, 300.0f, 600.0f, 0.0f, 1.0f);
    // The ship is set sliding only if it exists on frame 0.
    if (ship != nullptr) {
        ship->state = kShipSliding;
    }
    AddBars();
}

void Op3::LaunchWave() {
    for (const Wave& w : kWaves) {
        if (w.frame != sceneFrame) {
            continue;
        }
        for (int32_t i = 0; i < w.count; ++i) {
            CreateTask<Enemy>(kMissilePriority, Enemy::kMissile, w.x[i], w.y[i], 0.0f);
        }
    }
}

void Op3::ScatterEffects() {
    // A single draw r below 50 picks the effects, and more than one can fire in a frame. r > 40 (9
    // of 50 values) makes a streak at the top edge; r % 10 == 2 makes an explosion; r < 5 makes a
    // spark. For example, r = 42 gives a streak and an explosion, and r = 2 gives an explosion and
    // a spark.
    const int32_t r = GameRand() % 50;
    if (r > 40) {
        if (void* block = AllocTask(sizeof(EnemyShot), kStreakPriority)) {
            const float speed = StreakSpeed();
            const int32_t x = GameRand() % 320;
            new (block) EnemyShot(SingleShotKind::Ember, static_cast<float>(x), 0.0f, 0.0f, speed, 0, 0.0f);
        }
    }
    if (r % 10 == 2) {
        if (void* block = AllocTask(sizeof(Explosion), kExplosionPriority)) {
            const int32_t y = GameRand() % 600;
            const int32_t x = GameRand() % 320;
            new (block) Explosion(0, static_cast<float>(x), static_cast<float>(y), 0.2f, 0.2f, 0.0f, 0.0f);
        }
    }
    if (r < 5) {
        if (void* block = AllocTask(sizeof(EnemyShot), kSparkPriority)) {
            const int32_t turn = GameRand() % 10; // whole radians
            const int32_t y = GameRand() % 600;
            const int32_t x = GameRand() % 320;
            new (block) EnemyShot(SingleShotKind::Flicker, static_cast<float>(x), static_cast<float>(y),
                                  static_cast<float>(turn), 8.0f, 0, 0.0f);
        }
    }
}

void Op3::DrawScene(platform::Sprite* sprite) {
    // Two copies 768 apart make one band over the left half that runs down the screen.
    const uint32_t g = static_cast<uint32_t>(grey & 255);
    // The colour packs alpha into the top byte and grey into each colour channel, as in Op2.
    const uint32_t colour = static_cast<uint32_t>(alpha & 255) << 24 | g << 16 | g << 8 | g;
    // The two copies differ only in y, and both turn and scale about the fixed point (256, 256).
    for (float y : {scrollA, scrollB}) {
        DrawPicture(sprite, {.slot = 15,
                             .left = 0,
                             .top = 0,
                             .right = 512,
                             .bottom = 512,
                             .anchorX = 256.0f,
                             .anchorY = 256.0f,
                             .x = screenX,
                             .y = y,
                             .scaleX = scaleX,
                             .scaleY = scaleY,
                             .rotation = angle,
                             .pivotX = 256.0f,
                             .pivotY = 256.0f,
                             .transformed = true,
                             .colour = colour});
    }
}
