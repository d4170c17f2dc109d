#include "Op4.h"

Op4::Op4() {
    kind = kOp4;
    frame = 0;
    SetSceneGlobals(2.0f, true);
}
