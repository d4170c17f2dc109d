#include "mother.h"

#include "core/TaskArena.h"
#include "hud/LifeBar.h"

mother::mother(int32_t kind_, float x, float y, float angle_, float partValue_, int32_t level_) {
    kind = kind_;
    groupId = TaskGroup::Mother;
    worldX = drawX = screenX = projX = radarX = x;
    worldY = drawY = screenY = projY = radarY = y;
    angle = angle_;
    partValue = partValue_;
    level = level_;
    velX = velY = 0.0f;
    scaleX = scaleY = 1.0f;
    state = 2;
    attach = 2;
    sizeClass = 76;
    turretTarget = -1;
    if (kind != kHull) {
        hp = maxHp = 9999.0f; // only the hull takes damage
    }
    alpha = 255;
    counter = 0;
    counter2 = 0;
    if (kind == kHull) {
        CreateTask<LifeBar>(0.911f, LifeBar::kMother, 0); // the side panel's mother-ship bar
    }
}
