#include "Op6.h"

Op6::Op6() {
    kind = kOp6;
    angle = 0.0f;
    alpha = 255;
    scrollA = 0.0f;
    scaleX = scaleY = 1.0f;
    grey = 255;
    SetSceneGlobals(0.02f, true);
}
