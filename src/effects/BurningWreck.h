#pragma once
// A burning wreck, as the effect pool (Efect1) and the spark pool (Efect2) both keep one: only while
// its screen point is on the field it flickers through eight cells of 64 px and, for its first 1000
// such frames, may send a smoke cloud or a flame into the first spark pool.
#include <cstdint>

namespace BurningWreck {

// The entry's own fields are passed in: its screen point, the countdown to the next cell, the cell
// number, the cell's left and right edges, the frames it has smoked, and where and how it lies.
void Step(float screenX, float screenY, int32_t& cellTimer, int32_t& frame, float& srcLeft, float& srcRight,
          int32_t& smokedFrames, float worldX, float worldY, float angle);

} // namespace BurningWreck
