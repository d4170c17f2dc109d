#pragma once
// The final stage's floor elevators and the shield that closes them, entries of the EnemyZ pool: the
// floor elevator (3020) with its frame (3021) and light ring (3022), the arrival elevator (3025) with
// its frame (3026), and the barrier (660) with its two glowing layers (661) and its plate (662). The
// elevators drive the section change through gamePhase and playerHitState and shrink with the
// ship's sprite; the barrier kills the ship on contact until the stage releases it. The pool calls
// SetUp between its defaults and its tail and Step before its common step; each answers false for a
// kind it does not hold.
#include <cstdint>

class EnemyZ;

namespace FloorKinds {

constexpr int32_t kFloorElevator = 3020, kElevatorFrame = 3021, kLightRing = 3022, kArrivalElevator = 3025,
                  kArrivalFrame = 3026;
constexpr int32_t kBarrier = 660, kBarrierLayer = 661, kBarrierPlate = 662;

bool SetUp(EnemyZ& pool, int32_t i, int32_t param);
bool Step(EnemyZ& pool, int32_t i);

} // namespace FloorKinds
