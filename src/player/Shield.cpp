#include "Shield.h"

Shield::Shield(int32_t kind_, int32_t variant) {
    kind = kind_;
    groupId = TaskGroup::Shield;
    state = 1;
    fill = 0.0f;
    barRed = barGreen = barBlue = 0;
    frameAlpha = 0;
    appearTimer = 0;
    appearMode = variant == 1 ? 1 : 0;
}
