#pragma once
// Image archives: image files stored with the data addend subtracted from every byte.
#include <cstdint>
#include <span>

// One sheet that start-up loads: its texture slot, its file under "DATA/GDAT/" and its side.
struct StartupSheet {
    int slot;
    const char* name;
    uint32_t size;
};

// Loads one archive into one texture slot at width x height (resampled with a linear filter).
// A slot that already holds a texture gives it back to the device once the new one exists.
void LoadGdat(const char* path, uint32_t width, uint32_t height, int slot);
// The sheets start-up loads, in load order (the data tool makes them from the same table).
std::span<const StartupSheet> StartupSheets();
void LoadStartupArchives();
