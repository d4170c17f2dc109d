/*
 * Advances one wreck entry by a frame, working on the entry's fields by reference so that the
 * caller's pool keeps the state; off the field nothing changes at all.
 */
#include "BurningWreck.h"

#include "Efect2.h"
#include "EntryPool.h"
#include "core/Random.h"
#include "core/TaskArena.h"

namespace BurningWreck {

void Step(float screenX, float screenY, int32_t& cellTimer, int32_t& frame, float& srcLeft, float& srcRight,
          int32_t& smokedFrames, float worldX, float worldY, float angle) {
    if (!EntryPool::InField(screenX, screenY, 50.0f, 50.0f)) {
        return;
    }
    // The cell moves every 7 frames (the timer runs from 6 down to -1) and wraps after cell 7;
    // frame 3 gives source edges 192 and 256.
    if (--cellTimer < 0) {
        frame = frame >= 7 ? 0 : frame + 1;
        cellTimer = 6;
        srcLeft = 64.0f * frame;
        srcRight = 64.0f * frame + 64.0f;
    }
    if (smokedFrames >= 1000) {
        return;
    }
    smokedFrames += 1;
    const int32_t chance = GameRand() % 6;
    if (chance != 1) {
        return;
    }
    const int32_t cloud = GameRand() % 2;
    Efect2* sparks = static_cast<Efect2*>(FindTaskByGroup(TaskGroup::Efect2, 0));
    if (sparks == nullptr) {
        return;
    }
    // The arguments are drawn last one first: y offset, x offset, then the kind.
    const int32_t dy = GameRand() % 16;
    const int32_t dx = GameRand() % 16;
    const int32_t pick = GameRand() % 2;
    // Offsets of 0..15 less 8 scatter the puff from -8 to +7 px around the wreck.
    const float x = worldX - 8.0f + static_cast<float>(dx);
    const float y = worldY - 8.0f + static_cast<float>(dy);
    if (cloud == 0) {
        sparks->AddEntry(13 + pick, x, y, 0.5f, 0.5f, angle, 1.0f, 0);
    } else {
        sparks->AddEntry(pick, x, y, 2.0f, 2.0f, angle, 1.0f, 0);
    }
}

} // namespace BurningWreck
