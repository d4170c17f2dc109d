#pragma once
// The tall ground structures of the EnemyL pool (stages 6, 7 and 10) and of the final stage's EnemyZ
// pool, written once for both: the layered structures with their ruins and smoke (600-624), the long
// structures, towers, wall segments and mirrors (650-655) and the map structures with their two
// companions (700-896). A structure is a body entry, layer or companion entries drawn over it and
// pushed away from the camera by their height, and one EnemyM object linked to the body, which takes
// the hits and puts the body into state 63 when it falls. The pool calls SetUp between its defaults
// and its tail and Step before its common step; each answers false for a kind it does not hold.
#include <cstdint>

class EnemyL;
class EnemyZ;

namespace StructureKinds {

// Whether the kind is one of these structures in the pool (the final stage's pool holds a few more).
bool Holds(int32_t kind, bool finalStagePool);

template <class Pool> bool SetUp(Pool& pool, int32_t i, int32_t param);
template <class Pool> bool Step(Pool& pool, int32_t i);

extern template bool SetUp<EnemyL>(EnemyL&, int32_t, int32_t);
extern template bool SetUp<EnemyZ>(EnemyZ&, int32_t, int32_t);
extern template bool Step<EnemyL>(EnemyL&, int32_t);
extern template bool Step<EnemyZ>(EnemyZ&, int32_t);

} // namespace StructureKinds
