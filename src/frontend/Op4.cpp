/*
 * Builds and plays the tactical display scene. On frame 0 it fills the effect pool with fixed
 * sprite tables and starts a clock task. Script then adds course dots, target icons, a contact
 * icon and a message at set values of sceneFrame. DrawScene paints only the faint grid; everything
 * else is drawn by the pool and the other tasks. Each pool or message step is skipped when
 * EffectPool or MessageWindow finds no task, so the scene still runs without them.
 */
#include "Op4.h"

#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect4.h"
#include "hud/TimeCount.h"
#include "text/ControlMessage.h"

namespace {

constexpr float kClockPriority = 0.9f;
constexpr int32_t kCourseDot = 9030;

// The display's sprites as they stand at the start, after the bars, the frame and the clock.
struct Sprite {
    // Fields map one to one, in the same order, onto the arguments of Efect4::AddEntry through Add
    // below.
    int32_t kind;
    float x, y, scale, angle;
    int32_t link;
};
constexpr Sprite kFrameSprites[] = {
    {.kind = 9990, .x = 512.0f, .y = 384.0f, .scale = 1.0f, .angle = 0.0f, .link = -1},
    {.kind = 9991, .x = 512.0f, .y = 384.0f, .scale = 1.0f, .angle = 0.0f, .link = -1},
    {.kind = 9800, .x = 870.0f, .y = 590.0f, .scale = 1.2f, .angle = 0.0f, .link = -1},
};
// The pointers' angles are the single-precision arc tangents of the offsets, y first.
constexpr Sprite kLayout[] = {
    {.kind = 9000, .x = 512.0f, .y = 384.0f, .scale = 1.2f, .angle = 0.0f, .link = -1},
    {.kind = 9001, .x = 512.0f, .y = 384.0f, .scale = 1.0f, .angle = 0.0f, .link = -1},
    {.kind = 9002, .x = 512.0f, .y = 384.0f, .scale = 1.0f, .angle = 0.0f, .link = -1},
    {.kind = 9003, .x = 512.0f, .y = 384.0f, .scale = 1.0f, .angle = 0.0f, .link = -1},
    {.kind = 9005, .x = 128.0f, .y = 384.0f, .scale = 1.0f, .angle = 0.0f, .link = -1},
    {.kind = 9006, .x = 124.0f, .y = 384.0f, .scale = 1.0f, .angle = 0.0f, .link = -1},
    {.kind = 9007, .x = 64.0f, .y = 400.0f, .scale = 1.0f, .angle = 0.0f, .link = 0},
    {.kind = 9005, .x = 508.0f, .y = 384.0f, .scale = 1.0f, .angle = 3.1415f, .link = -1},
    {.kind = 9006, .x = 512.0f, .y = 384.0f, .scale = 1.0f, .angle = 0.0f, .link = -1},
    {.kind = 9007, .x = 448.0f, .y = 400.0f, .scale = 1.0f, .angle = 0.0f, .link = 1},
    {.kind = 9010, .x = 820.0f, .y = 210.0f, .scale = 1.0f, .angle = 0.0f, .link = -1},
    {.kind = 9020, .x = 756.0f, .y = 226.0f, .scale = 1.0f, .angle = 0.0f, .link = 0},
    {.kind = 9025, .x = 820.0f, .y = 186.0f, .scale = 1.0f, .angle = 0.0f, .link = 1},
    {.kind = 9022, .x = 740.0f, .y = 246.0f, .scale = 1.0f, .angle = 0.0f, .link = 0},
    {.kind = 9992, .x = 760.0f, .y = 297.0f, .scale = 6.0f, .angle = 2.1745f, .link = 0},
    {.kind = 9010, .x = 910.0f, .y = 420.0f, .scale = 1.0f, .angle = 0.0f, .link = -1},
    {.kind = 9020, .x = 846.0f, .y = 436.0f, .scale = 1.0f, .angle = 0.0f, .link = 1},
    {.kind = 9022, .x = 830.0f, .y = 456.0f, .scale = 1.0f, .angle = 0.0f, .link = 0},
    {.kind = 9992, .x = 805.0f, .y = 402.0f, .scale = 6.0f, .angle = -2.9718f, .link = 0},
    {.kind = 9010, .x = 780.0f, .y = 560.0f, .scale = 1.0f, .angle = 0.0f, .link = -1},
    {.kind = 9020, .x = 716.0f, .y = 576.0f, .scale = 1.0f, .angle = 0.0f, .link = 2},
    {.kind = 9022, .x = 700.0f, .y = 596.0f, .scale = 1.0f, .angle = 0.0f, .link = 0},
    {.kind = 9992, .x = 740.0f, .y = 472.0f, .scale = 6.0f, .angle = -1.9974f, .link = 0},
    {.kind = 9010, .x = 700.0f, .y = 384.0f, .scale = 1.0f, .angle = 0.0f, .link = 9999},
    {.kind = 9020, .x = 636.0f, .y = 400.0f, .scale = 1.0f, .angle = 0.0f, .link = 3},
    {.kind = 9025, .x = 700.0f, .y = 360.0f, .scale = 1.0f, .angle = 0.0f, .link = 0},
    {.kind = 9021, .x = 620.0f, .y = 420.0f, .scale = 1.0f, .angle = 0.0f, .link = 0},
    {.kind = 9035, .x = 300.0f, .y = 384.0f, .scale = 2.4f, .angle = 0.0f, .link = 0},
    {.kind = 9993, .x = 80.0f, .y = 600.0f, .scale = 1.5f, .angle = 0.0f, .link = 0},
};
// Frame 350 marks the target; frame 430 a new contact.
constexpr Sprite kTarget[] = {
    {.kind = 9035, .x = 528.0f, .y = 180.0f, .scale = 1.2f, .angle = 0.0f, .link = 0},
    {.kind = 9023, .x = 420.0f, .y = 180.0f, .scale = 1.2f, .angle = 0.0f, .link = 0},
};
// Placed at 820, 210, the same spot as the first 9010 entry of kLayout.
constexpr Sprite kContact = {
    .kind = 9011, .x = 820.0f, .y = 210.0f, .scale = 1.0f, .angle = 0.0f, .link = -1};

// Forwards one table row to the pool; each caller checks the pool for null first.
void Add(Efect4* pool, const Sprite& s) {
    pool->AddEntry(s.kind, s.x, s.y, s.scale, s.angle, s.link);
}

} // namespace

Op4::Op4() {
    kind = kOp4;
    frame = 0;
    // Speed 2.0 and the camera at 400, 400. HandOverToNext later starts this scene with 2.0 as
    // well, from the Op5 row of kRows.
    SetSceneGlobals(2.0f, true);
}

// Only frames that are multiples of 10 add a dot, and both ranges share the step k = (frameNo -
// 100) / 10. Frames 110 to 210 take the first branch (k 1 to 11), so frame 210, which lies in both
// ranges, is handled there. Frames 220 to 410 take the second branch (k 12 to 31). The two
// branches join: k 11 ends at 304, 208 and k 12 starts at 40 + 24 * 12 = 328, 208, one 24 px step
// on.
bool Op4::CourseStep(int32_t frameNo, float& x, float& y) {
    if (frameNo % 10 != 0) {
        return false;
    }
    const int32_t k = (frameNo - 100) / 10;
    if (frameNo > 100 && frameNo < 220) {
        // Up and to the right from the start.
        x = 128.0f + 16.0f * static_cast<float>(k);
        y = 384.0f - 16.0f * static_cast<float>(k);
        return true;
    }
    if (frameNo > 200 && frameNo < 420) {
        x = 40.0f + 24.0f * static_cast<float>(k);
        y = 208.0f;
        return true;
    }
    return false;
}

void Op4::Script() {
    ControlMessage* window = MessageWindow();
    Efect4* pool = EffectPool();
    // FirstFrame runs before the dot check of the same frame; frame 0 is outside both course
    // ranges, so it adds no dot.
    if (sceneFrame == 0) {
        FirstFrame();
    }
    float x = 0.0f, y = 0.0f;
    if (pool != nullptr && CourseStep(sceneFrame, x, y)) {
        pool->AddEntry(kCourseDot, x, y, 1.0f, 0.0f, 0);
    }
    if (pool != nullptr && sceneFrame == 350) {
        for (const Sprite& s : kTarget) {
            Add(pool, s);
        }
    }
    if (pool != nullptr && sceneFrame == 430) {
        Add(pool, kContact);
    }
    // Only the first task of the ControlMessage group is used; without one, no message appears.
    if (window != nullptr && sceneFrame == 500) {
        window->slideOffset = 0.0f;
        window->slideMode = 0;
        window->OpenMessage(23, 2002, 558.0f, 192.0f, 1000, 0, -1);
    }
}

void Op4::FirstFrame() {
    Efect4* pool = EffectPool();
    // The calls run in the order the sprite tables' comment gives: bars, kFrameSprites, the clock
    // task, then kLayout.
    AddBars();
    if (pool != nullptr) {
        for (const Sprite& s : kFrameSprites) {
            Add(pool, s);
        }
    }
    // The clock stands still at the time of the report, pool or not.
    CreateTask<TimeCount>(kClockPriority, TimeCount::kCountdown, 48, 32, 12);
    if (pool != nullptr) {
        for (const Sprite& s : kLayout) {
            Add(pool, s);
        }
    }
}

void Op4::DrawScene(platform::Sprite* sprite) {
    // Every column is drawn, though only the first 32 fall inside the window.
    const int32_t left = 32 * frame;
    for (int32_t j = 0; j < kGridRows; ++j) {
        for (int32_t i = 0; i < kGridColumns; ++i) {
            DrawPicture(sprite, {.slot = 12,
                                 .left = left,
                                 .top = 128,
                                 .right = left + 32,
                                 .bottom = 160,
                                 .anchorX = 16.0f,
                                 .anchorY = 16.0f,
                                 .x = 32.0f * static_cast<float>(i) + 8.0f,
                                 .y = 32.0f * static_cast<float>(j) + 8.0f,
                                 .colour = 0x40FFFFFFu});
        }
    }
}
