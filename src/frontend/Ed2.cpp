/*
 * Plays the second ending scene with effect pools, text lines and a clock task, and no picture of
 * its own. Because its row asks for a start block, StartBlock runs once on the first Update after
 * Start. Script then runs every frame: before frame 6700 it adds bursts at the centre, and from
 * 6700 to 7299 it adds them at random x along the top. OnBlack runs once the fade reaches black.
 */
#include "Ed2.h"

#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect1.h"
#include "effects/Efect2.h"
#include "hud/TimeCount.h"

namespace {
constexpr float kClockPriority = 0.7f;
constexpr int32_t kCentreUntil = 6700, kTopUntil = 7300;
} // namespace

void Ed2::StartBlock() {
    struct Label {
        const char* text;
        float x;
    };
    // Six labels at y 562 and scale 0.5, each kept for 1200 frames.
    static constexpr Label kLabels[6] = {{"YEAR", 694}, {"MON", 774}, {"DAY", 822},
                                         {"HOU", 872},  {"MIN", 918}, {"SEC", 964}};
    for (const Label& l : kLabels) {
        Text(l.text, -1, l.x, 562.0f, 0.5f, 1200);
    }
    if (Efect2* pool = Pool2()) {
        for (int32_t i = 3; i <= 5; ++i) {
            pool->AddEntry(2101, 512.0f, 384.0f, 2.0f, 2.0f, 0.0f, 2.0f, i);
        }
    }
    CreateTask<TimeCount>(kClockPriority, TimeCount::kDateRun, 15, 21, 54);
    if (Efect2* pool = Pool2()) {
        pool->AddEntry(2002, 512.0f, 512.0f, 2.5f, 2.5f, 0.0f, 2.5f, 0);
    }
}

void Ed2::Script() {
    // Drawn every frame, whichever branch runs. In the first phase values 1 or 3 (two chances in
    // five) add a centre burst. In the second phase only 2 counts, and the x draw follows it.
    const int32_t r = Pick(5);
    if (sceneFrame < kCentreUntil) {
        if (r == 1 || r == 3) {
            if (Efect1* pool = Pool1()) {
                pool->AddEntry(1101, 512.0f, 384.0f, 0.0f, 0.0f, 1.0f, -1, 0);
            }
        }
    } else if (sceneFrame < kTopUntil && r == 2) {
        if (Efect1* pool = Pool1()) {
            const int32_t x = Pick(1024);
            pool->AddEntry(1101, static_cast<float>(x), 0.0f, 0.0f, 0.0f, 1.0f, -1, 2);
        }
    }
}

void Ed2::OnBlack() {
    Text("ASD-2998 NOV.57", 1, 512.0f, 336.0f, 0.75f, 600);
    Text("AM 11:28   AREA G-05 BELSHAZZAR", 1, 512.0f, 356.0f, 0.75f, 600);
}

void Ed2::DrawScene(platform::Sprite* sprite) {
    SetIdentity(sprite);
}
