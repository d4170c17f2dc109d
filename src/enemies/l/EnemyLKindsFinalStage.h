#pragma once
// The final stage's obstacles in the smaller-enemy pool: the conveyor emitter (417) and receiver
// (420) with the blocks they carry (419), the shuttle block (421), the rotating bar (435) and beam
// (436) crosses, the rotor fortress (430) with its outer and inner rings (431, 432), the grey
// scenery block (2000) and the beam shot the fortress fires (2500). The pool's kind switches call
// SetUp and Step; each answers false for a kind it does not hold.
#include <cstdint>

class EnemyL;

namespace EnemyLKinds::FinalStage {

constexpr int32_t kEmitter = 417, kBlock = 419, kReceiver = 420, kShuttle = 421, kBar = 435, kBarBeam = 436;
constexpr int32_t kFortress = 430, kOuterRing = 431, kInnerRing = 432;
constexpr int32_t kScenery = 2000, kBeam = 2500;
constexpr int32_t kStandingSprite = 1550; // the EnemyH entry an emitter and a receiver leave
constexpr int32_t kBlockCap = 320;        // a receiver emits only while fewer blocks exist

bool SetUp(EnemyL& pool, int32_t i, int32_t param);
bool Step(EnemyL& pool, int32_t i);

// The fortress family, in its own file.
bool SetUpFortress(EnemyL& pool, int32_t i);
bool StepFortress(EnemyL& pool, int32_t i);

} // namespace EnemyLKinds::FinalStage
