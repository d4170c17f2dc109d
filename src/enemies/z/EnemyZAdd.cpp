// Entry creation in the final stage's pool: the lowest free entry (one removed in this frame is not
// free yet), the shared defaults without clearing the sub-box points, the kind's setup, then the tail:
// placed by the camera, reported to the tallies, rewards scaled by difficulty.
#include "enemies/pool/EnemyEntryAdd.h"
#include "enemies/z/EnemyZ.h"
#include "enemies/structures/FloorKinds.h"
#include "enemies/structures/StructureKinds.h"

int32_t EnemyZ::AddEntry(int32_t entryKind, float x, float y, float entryAngle, int32_t entrySerial,
                         int32_t owner, int32_t param) {
    const int32_t j = EntryCore::FindFree(e);
    if (j < 0) {
        return -1; // full: nothing is written
    }
    EntryCore::Claim(counter, j);
    // Every field the defaults leave (scores, hit points, draw layer, speed, velocity, the sub-box
    // points, ...) keeps what the slot's previous occupant left until the kind's setup writes it.
    EnemyEntryAdd::Begin(e, j, entryKind, x, y, entryAngle, entrySerial, owner, false);
    StructureKinds::SetUp(*this, j, param);
    FloorKinds::SetUp(*this, j, param); // elevators and their shield
    EnemyEntryAdd::Place(e, j);
    EnemyEntryAdd::ReportTarget(e, j);
    EnemyEntryAdd::ScaleRewards(e, j);
    return j;
}
