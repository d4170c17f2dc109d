/*
 * Forwards to LoadGdat with the sheet size fixed at 512 by 512.
 */
#include "LoadGdat512.h"

#include "core/Gdat.h"

void LoadGdat512(const char* path, int slot) {
    LoadGdat(path, 512, 512, slot);
}
