// Entry creation: the lowest free entry (two turret kinds search from higher up), the defaults every
// entry starts from, the kind's setup, then the tail that places it by the camera, files it, reports
// it to the tallies, gives it a ground shadow and scales its rewards by difficulty.
#include "enemies/pool/EnemyEntryAdd.h"
#include "enemies/l/EnemyL.h"
#include "enemies/l/EnemyLKinds.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Shadow.h"

int32_t EnemyL::AddEntry(int32_t entryKind, float x, float y, float entryAngle, int32_t entrySerial,
                         int32_t owner, int32_t param) {
    (void)param; // read by the setups of the kinds that take one
    const int32_t lowest = EntryCore::FindFree(e);
    if (lowest < 0) {
        return -1; // full: nothing is written
    }
    int32_t j = lowest;
    if (entryKind == 401) {
        j = EntryCore::FindFree(e, lowest + 400);
    } else if (entryKind == 403) {
        j = EntryCore::FindFree(e, lowest + 410);
    }
    if (j < 0) {
        return -1;
    }
    EntryCore::Claim(counter, j);

    EnemyEntryAdd::Begin(e, j, entryKind, x, y, entryAngle, entrySerial, owner, true);
    cellSlot[j] = kNotFiled;
    // What neither the defaults nor the kind's setup writes (velocity, target angle, speed, score
    // and item values, draw layer) stays as the slot's last occupant left it; a slot not used since
    // the pool's reset holds the reset values.

    // The kinds' own setups come here; a kind without one goes straight on to the tail.
    EnemyLKinds::SetUp(*this, j, param); // the ground families

    EnemyEntryAdd::Place(e, j);
    if (e.kind[j] == kKindCellFiled) {
        FileInCell(EntryIndex(j));
    } else if (e.kind[j] == kKindSolidListed) {
        UpdateSolidList(EntryIndex(j));
    }
    EnemyEntryAdd::ReportTarget(e, j);
    if (e.shadowMode[j] == 99) {
        if (Shadow* shadows = static_cast<Shadow*>(FindTaskByGroup(TaskGroup::Shadow, 0))) {
            shadows->AddEntry(Shadow::kSourceEnemyL, j, e.worldX[j], e.worldY[j], e.scaleX[j], e.scaleY[j],
                              e.angle[j], e.textureSlot[j], e.srcLeft[j], e.srcRight[j], e.srcTop[j],
                              e.srcBottom[j]);
        }
    }
    EnemyEntryAdd::ScaleRewards(e, j);
    return j;
}
