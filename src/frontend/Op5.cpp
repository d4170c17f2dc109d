#include "Op5.h"

Op5::Op5() {
    kind = kOp5;
    angle = 0.0f;
    alpha = 255;
    scrollA = 384.0f;
    scaleX = scaleY = 1.0f;
    grey = 255;
    SetSceneGlobals(0.02f, true);
}
