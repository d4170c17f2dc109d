#pragma once
// The scene kinds 1000-8999 of the general effect pool: the figures of the opening's later scenes
// (the fleet, the drifting lights, the fortress and its beams, the flash, the record labels). The
// pool calls these from its add and its update pass.
#include <cstdint>

class Efect4;

namespace Efect4Scene {

// The kind's own set-up of entry i, after the add's common values; bodies add their parts here.
void SetUp(Efect4& pool, int32_t i);
// The kind's step of entry i in the update pass.
void Step(Efect4& pool, int32_t i);

} // namespace Efect4Scene
