#include "Op7.h"

Op7::Op7() {
    kind = kOp7;
    angle = 0.0f;
    alpha = 0;
    scrollA = 0.0f;
    scaleX = scaleY = 2.0f;
    grey = 255;
    SetSceneGlobals(0.02f, true);
}
