/*
 * Holds the record side of the small-enemy pool: constructing and resetting its entries, cell
 * lists and solid list, reading single values, counting entries, picking call-signs and partners,
 * and the per-entry helpers that the kinds' steps call. Entries are indexed by EntryIndex and
 * checked with EntryCore::InRange before any field is touched. Scans stop at the used counter,
 * clamped to kEntries. Most helpers answer 1 or -1 rather than a bool. The range helpers answer -1
 * or 0 for an index out of range.
 */
#include "enemies/l/EnemyL.h"

#include <cmath>
#include <initializer_list>

#include "core/Random.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "stages/StageBase.h"

namespace {

// Subtracting this from an angle makes angle 0 point along -y: cos(-pi/2) = 0 and sin(-pi/2) = -1.
constexpr float kHalfPi = 1.57079637f;

const char* const kCallSignTable[EnemyL::kCallSigns] = {
    "ALDER",    "BRAMBLE", "CINDER",   "DUSKWING",  "EMBER",    "FALCONER",    "GALE",     "HALYARD",
    "ISOBAR",   "JACKDAW", "KESTREL",  "LANTERN",   "MARAUDER", "NIGHTJAR",    "OSPREY",   "PALADIN",
    "QUARRY",   "RAVEN",   "SABLE",    "TEMPEST",   "UMBRA",    "VESPER",      "WARDEN",   "XANTHE",
    "YARROW",   "ZEPHYR",  "ASHCROFT", "BLACKWOOD", "CALDER",   "DRAKE",       "ELDRIDGE", "FENWICK",
    "GARROW",   "HOLLIS",  "IRVING",   "JAGGER",    "KELLAND",  "LARKIN",      "MERRICK",  "NORCROSS",
    "OAKLEY",   "PENROSE", "QUILLON",  "RADCLIFFE", "SELWYN",   "THORNE",      "UPTON",    "VANCE",
    "WHITLOCK", "YATES",   "ZELLER",   "ABBOT",     "BECKETT",  "CORBIN",      "DALTON",   "EVERETT",
    "FLETCHER", "GRAYSON", "HARLAN",   "INGRAM",    "JARVIS",   "KENDRICK",    "LOWELL",   "MADDOX",
    "NASH",     "ORWIN",   "PRESCOTT", "QUINLAN",   "ROWAN",    "SUTTON",      "TALBOT",   "UNDERHILL",
    "VICKERS",  "WINSLOW", "YORKE",    "ZANE",      "ARDEN",    "BARLOW",      "CROFT",    "DENHAM",
    "ELLISON",  "FAIRFAX", "GODWIN",   "HASTINGS",  "IVES",     "JENNER",      "KIRBY",    "LINDLEY",
    "MORLEY",   "NEVILLE", "OSBORNE",  "PELHAM",    "RAINE",    "STANTON",     "TREVOR",   "VALE",
    "WALSH",    "WYATT",   "YARDLEY",  "ZOLA",      "ACE-ONE",  "BLUE LEADER", "COBALT",   "DAGGER",
    "ECHO",     "FOXTROT", "GRIFFIN",  "HAMMER",    "ICEMAN",   "JAVELIN",     "KNIGHT",   "LANCER",
    "MAVERICK", "NOMAD",   "ORBIT",    "PHANTOM",   "RAPIER",   "SPECTRE",     "TALON",    "VIPER",
};

// Answers the first task of the stage group, or null when there is none. ProbeTerrain turns a null
// into -1.
StageBase* RunningStage() {
    return static_cast<StageBase*>(FindTaskByGroup(TaskGroup::Stage, 0));
}

// Once into 0..size: a size at or above loses one size, a negative value gains one.
float WrapOnce(float v, float size) {
    if (v >= size) {
        return v - size;
    }
    if (v < 0.0f) {
        return v + size;
    }
    return v;
}

} // namespace

// Every cell member and solid slot starts at -1 and every cellSlot at kNotFiled, so the cell and
// list code never meets an uninitialised index.
EnemyL::EnemyL() {
    kind = 0;
    groupId = TaskGroup::EnemyL;
    counter = 0;
    counter2 = 0;
    for (int c = 0; c < kCells; ++c) {
        cellCount[c] = 0;
        for (int m = 0; m < kCellMembers; ++m) {
            cellMembers[c][m] = -1;
        }
    }
    for (int s = 0; s < kSolidSlots; ++s) {
        solidList[s] = -1;
    }
    solidCount = 0;
    shotSpeed = 8.0f;
    for (int i = 0; i < kEntries; ++i) {
        cellSlot[i] = kNotFiled;
    }
    e.ResetAll();
}

// The final stage resets the pool between its sections; the cell lists and the solid list are
// emptied too, so no stale index of the last section can block a placement in the next.
void EnemyL::ResetPool() {
    // counter2 (the call-sign counter) and shotSpeed are left untouched, so call-signs keep
    // counting across sections.
    counter = 0;
    for (int i = 0; i < kEntries; ++i) {
        cellSlot[i] = kNotFiled;
    }
    for (int c = 0; c < kCells; ++c) {
        cellCount[c] = 0;
        for (int m = 0; m < kCellMembers; ++m) {
            cellMembers[c][m] = -1;
        }
    }
    for (int s = 0; s < kSolidSlots; ++s) {
        solidList[s] = -1;
    }
    solidCount = 0;
    e.ResetAll();
}

void EnemyL::DigestFields(StateSink& s) const {
    // The base task's fields go first, then the pool's own, then the entry table's. The sink
    // receives them in this call order.
    TaskEx::DigestFields(s);
    s.Add("shotSpeed", shotSpeed);
    s.Add("cellMembers", cellMembers);
    s.Add("cellCount", cellCount);
    s.Add("cellSlot", cellSlot);
    s.Add("solidList", solidList);
    s.Add("solidCount", solidCount);
    e.DigestFields(s);
}

// Counts entries below the used counter whose kind is not the free kind. The counter can therefore
// cover freed entries.
int32_t EnemyL::LiveEntryCount() const {
    int32_t n = 0;
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        n += e.kind[i] != kFreeEntryKind ? 1 : 0;
    }
    return n;
}

void EnemyL::GetEntryInfo(EntryInfo* record, EntryIndex index) const {
    EntryCore::FillInfo(e, record, index.value);
}

float EnemyL::GetParam(EntryIndex index, int32_t code) const {
    // An index out of range reads as 0, the same as an unknown code or a field that holds 0.
    if (!EntryCore::InRange(kPolicy, index)) {
        return 0.0f;
    }
    const int32_t i = index.value;
    switch (code) {
    case 1:
        return e.worldY[i];
    case 3:
        return static_cast<float>(e.colorR[i]);
    case 4:
        return static_cast<float>(e.colorG[i]);
    case 5:
        return static_cast<float>(e.colorB[i]);
    case 6:
        return e.scaleX[i];
    case 7:
        return e.scaleY[i];
    case 8:
        return e.worldX[i];
    default:
        return 0.0f;
    }
}

void EnemyL::ReleaseLock(EntryIndex index) {
    if (EntryCore::InRange(kPolicy, index)) {
        EntryCore::ReleaseLock(e.lockCount[index.value]);
    }
}

void EnemyL::MarkEntryDead(EntryIndex index) {
    if (!EntryCore::InRange(kPolicy, index)) {
        return;
    }
    // Only the kinds kept in the cell index (110) or the solid list are unfiled. UnfileEntry
    // decides by the kind and cellSlot, so it runs before the removal.
    switch (e.kind[index.value]) {
    case 110:
    case 419:
    case 421:
    case 435:
    case 654:
    case 655:
        UnfileEntry(index);
        break;
    default:
        break;
    }
    EntryCore::Remove(kPolicy, e, counter, index.value);
}

int32_t EnemyL::CountKind(int32_t entryKind) const {
    int32_t n = 0;
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        n += e.kind[i] == entryKind ? 1 : 0;
    }
    return n;
}

int32_t EnemyL::CountOwner(int32_t owner) const {
    int32_t n = 0;
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        n += e.ownerId[i] == owner ? 1 : 0;
    }
    return n;
}

int32_t EnemyL::CountLiveKind3002() const {
    int32_t n = 0;
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        // Counts armour parts whose subState is anything but 62.
        n += e.kind[i] == kKindArmourPart && e.subState[i] != 62 ? 1 : 0;
    }
    return n;
}

const char* EnemyL::CallSign(int32_t n) {
    // C++ keeps the sign of the dividend in %, so a negative remainder is moved up by one table
    // length. For example, n = -1 gives k = -1, then 119, and n = 125 gives 5.
    const int32_t k = n % kCallSigns;
    return kCallSignTable[k < 0 ? k + kCallSigns : k];
}

// Partner search: the candidates are counted first and the chosen one found by a second pass, so any
// number of candidates is fine; one candidate draws no random number.
int32_t EnemyL::EM_Serch() {
    // The candidate test runs again in the second pass, so the chosen n is the pick-th candidate
    // in group order.
    const int32_t tasks = CountTasksOfGroup(TaskGroup::EnemyM);
    auto isCandidate = [](int32_t n) {
        const TaskEx* t = FindTaskByGroup(TaskGroup::EnemyM, n);
        if (t == nullptr) {
            return false;
        }
        TaskInfo info;
        GetTaskInfo(&info, t);
        return info.kind == 0;
    };
    int32_t count = 0;
    int32_t only = -1;
    for (int32_t n = 0; n < tasks; ++n) {
        if (isCandidate(n)) {
            only = count == 0 ? n : only;
            ++count;
        }
    }
    if (count <= 1) {
        return only;
    }
    int32_t pick = GameRand() % count;
    for (int32_t n = 0; n < tasks; ++n) {
        if (isCandidate(n) && pick-- == 0) {
            return n;
        }
    }
    return -1;
}

int32_t EnemyL::EL_Serch(int32_t start, int32_t end, int32_t type) const {
    // The range is clamped to [max(start, 0), min(end, counter, kEntries)), so it cannot run past
    // the used entries. For example, with matches at 4, 9 and 20 and GameRand() % 3 = 1, the
    // second pass returns 9. No match gives -1, and a single match returns without drawing a
    // random number.
    const int32_t from = start < 0 ? 0 : start;
    int32_t to = end < counter ? end : counter;
    to = to < kEntries ? to : kEntries;
    int32_t count = 0;
    int32_t only = -1;
    for (int32_t i = from; i < to; ++i) {
        if (e.kind[i] == type) {
            only = count == 0 ? i : only;
            ++count;
        }
    }
    if (count <= 1) {
        return only;
    }
    int32_t pick = GameRand() % count;
    for (int32_t i = from; i < to; ++i) {
        if (e.kind[i] == type && pick-- == 0) {
            return i;
        }
    }
    return -1;
}

int32_t EnemyL::ProbeTerrain(float x, float y, float probeAngle, float dist, int32_t entryKind) {
    StageBase* stage = RunningStage();
    if (stage == nullptr) {
        return -1;
    }
    // The probe point lies dist pixels along the angle, wrapped once into the world. For example,
    // angle 0 and dist 16 probe (x, y - 16). A probe more than one world size out is not fully
    // wrapped.
    const float aheadX = WrapOnce(x + std::cos(probeAngle - kHalfPi) * dist, worldWidth);
    const float aheadY = WrapOnce(y + std::sin(probeAngle - kHalfPi) * dist, worldHeight);
    // Answers 1 when the tile is in the passable list and -1 otherwise.
    auto oneOf = [](int32_t tile, std::initializer_list<int32_t> passable) {
        for (int32_t p : passable) {
            if (tile == p) {
                return 1;
            }
        }
        return -1;
    };
    switch (stageId) {
    case 1:
        return oneOf(stage->TileAt(aheadX, aheadY), {0, 8, 41, 60});
    case 2:
        if (entryKind == 200) {
            return oneOf(stage->TileAt(aheadX, aheadY), {30, 38});
        }
        if (entryKind == 500) {
            // For kind 500, any tile below 16 is passable.
            return stage->TileAt(aheadX, aheadY) < 16 ? 1 : -1;
        }
        return -1;
    case 6: {
        // Kinds 50 to 53 probe straight left, right, up or down by dist. Kind 2 probes the angled
        // point, and any other kind probes its own position. Tile 3 answers 5 rather than 1.
        float px = x;
        float py = y;
        switch (entryKind) {
        case 50:
            px = WrapOnce(x - dist, worldWidth);
            break;
        case 51:
            px = WrapOnce(x + dist, worldWidth);
            break;
        case 52:
            py = WrapOnce(y - dist, worldHeight);
            break;
        case 53:
            py = WrapOnce(y + dist, worldHeight);
            break;
        case 2:
            px = aheadX;
            py = aheadY;
            break;
        default:
            break;
        }
        const int32_t tile = stage->TileAt(px, py);
        if (tile == 3) {
            return 5;
        }
        return oneOf(tile, {27, 28});
    }
    case 7:
        return oneOf(stage->TileAt(aheadX, aheadY), {0});
    case 9:
        return oneOf(stage->TileAt(aheadX, aheadY), {18, 22, 25, 26, 27, 34});
    case 13:
        // This stage returns the raw tile number, not 1 or -1.
        return stage->TileAt(aheadX, aheadY);
    default:
        return -1;
    }
}

int32_t EnemyL::IsOnScreen(EntryIndex index, float margin) const {
    if (!EntryCore::InRange(kPolicy, index)) {
        return -1;
    }
    // The test uses the sprite (screen) position, not the world position.
    return EntryCore::InField(e.spriteX[index.value], e.spriteY[index.value], margin) ? 1 : -1;
}

float EnemyL::DistanceToCamera(EntryIndex index) const {
    if (!EntryCore::InRange(kPolicy, index)) {
        // An index out of range reads as distance 0.
        return 0.0f;
    }
    return EntryCore::DistanceToCamera(e.worldX[index.value], e.worldY[index.value]);
}

void EnemyL::StepAnimation(EntryIndex index, int32_t hold, int32_t mode) {
    if (!EntryCore::InRange(kPolicy, index)) {
        return;
    }
    const int32_t i = index.value;
    // The frame advances once every hold + 1 calls. For example, with hold 3 the tick runs 1 to 4,
    // then resets and moves the frame. Mode 0 jumps back to baseFrame when the frame reaches a
    // multiple of 8. Mode 1 jumps back at a remainder of 5 mod 8, and mode 2 at a multiple of 4.
    if (mode == 0 || mode == 1 || mode == 2) {
        e.animTick[i] += 1;
        if (e.animTick[i] > hold) {
            e.animTick[i] = 0;
            e.frame[i] += 1;
        }
        const bool wraps = mode == 0   ? e.frame[i] % 8 == 0
                           : mode == 1 ? e.frame[i] % 8 == 5
                                       : e.frame[i] % 4 == 0;
        if (wraps) {
            e.frame[i] = e.baseFrame[i];
        }
        return;
    }
    if (mode == 11) {
        // Mode 11 picks the frame from the bank value instead of time. For example, b = -10 gives
        // offset 1 and b = 5 gives offset 5. Modes other than 0, 1, 2 and 11 change nothing.
        const int32_t b = e.bank[i];
        const int32_t offset = b < -12   ? 0
                               : b <= -9 ? 1
                               : b <= -5 ? 2
                               : b <= 3  ? 3
                               : b <= 7  ? 5
                               : b <= 11 ? 6
                                         : 7;
        e.frame[i] = e.baseFrame[i] + offset;
    }
}

int32_t EnemyL::ArriveStep(EntryIndex index, float startScale, float step) {
    // Answers -1 for an index out of range, otherwise the core's own result.
    if (!EntryCore::InRange(kPolicy, index)) {
        return -1;
    }
    return EntryCore::ArriveStep(e, index.value, startScale, step);
}
