#pragma once
// The small-enemy kinds that ride a boss or are let go by one: the guard that circles a boss (15),
// the ring satellites (24), the blocks of the turning wall (25), the launcher on a large enemy's
// part (26), the armour plates (30), the last boss's small creatures (36), the gun pods and hatches
// on the stage-4 boss's parts (2000-2002), and the orbs and the flash (2130-2133). Every one finds
// its owner again each frame (a boss by kind or serial, a part by index) and keeps no pointer.
// The pool calls SetUp from its creation and Step from its update.
#include <cstdint>

class EnemyH;
class TaskEx;

namespace EnemyHBossKinds {

constexpr int32_t kGuard = 15, kRingSatellite = 24, kWallBlock = 25, kLauncher = 26, kPlate = 30,
                  kLastCreature = 36, kGunPod = 2000, kShotHatch = 2001, kSlowHatch = 2002, kRingOrb = 2130,
                  kChargedOrb = 2131, kFlash = 2132, kPartOrb = 2133;
// The owners found by kind alone: the wall's core and the core that charges its orb.
constexpr int32_t kWallCoreKind = 10012, kChargingCoreKind = 10014;
// The large enemy's part signals the launcher to let its two enemies go.
constexpr int32_t kReleaseSignal = 4444;

// What a step asks of the rest of the entry's turn.
enum class Turn { NotMine, GoOn, EndTurn };

// x and y are the creation's position arguments (offsets from the owner for the wall, the plates
// and the pods). False for a kind of another family.
bool SetUp(EnemyH& pool, int32_t i, float x, float y);
Turn Step(EnemyH& pool, int32_t i, TaskEx* ship);

// The wall block's speed by its resting distance: a band boundary belongs to the upper band.
float WallSpeed(float distance);
// The wall block's first cell by its place p (1-225, row by row): corners, edges, inner blocks.
int32_t WallCell(int32_t place);

namespace detail {
// The two halves of the family, each answering NotMine for the other's kinds.
bool SetUpRiders(EnemyH& pool, int32_t i, float x, float y);
Turn StepRiders(EnemyH& pool, int32_t i, TaskEx* ship);
bool SetUpReleases(EnemyH& pool, int32_t i, float x, float y);
Turn StepReleases(EnemyH& pool, int32_t i, TaskEx* ship);
} // namespace detail

} // namespace EnemyHBossKinds
