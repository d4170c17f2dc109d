// The pool's draw: the shared layered draw of the enemy pools, with a culling margin by stage: the
// stages of tall structures keep large sprites longer.
#include "enemies/pool/EnemyEntryDraw.h"
#include "enemies/l/EnemyL.h"
#include "core/globals.h"

void EnemyL::Draw(platform::Sprite* sprite) {
    EnemyEntryDraw::DrawPool(sprite, kPolicy, counter, e, [](float m) {
        if (stageId == 6 || stageId == 7 || stageId == 10) {
            return m + 128.0f;
        }
        if (stageId == 13) {
            return m + 192.0f;
        }
        return 64.0f;
    });
}
