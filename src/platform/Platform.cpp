/*
 * Holds one process-wide Platform; SetCurrent copies its pointers in.
 */
#include "Platform.h"

namespace platform {

namespace {
Platform g_current;
}

Platform& Current() {
    return g_current;
}

void SetCurrent(const Platform& p) {
    g_current = p;
}

} // namespace platform
