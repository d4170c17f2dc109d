// The boss of each stage, made when the stage asks for it: one table of objects per stage (kind,
// position, the class's own arguments, priority), each object on a block of the one boss size with
// the next serial once its block is had. The phase moves on to 13 even when every allocation of a
// set fails.
#include <new>

#include "ControlEnemy.h"
#include "ControlEnemyPartners.h"
#include "bosses/Boss.h"
#include "bosses/Boss0.h"
#include "bosses/Boss1.h"
#include "bosses/Boss2.h"
#include "bosses/Boss3.h"
#include "bosses/Boss4.h"
#include "bosses/Boss5.h"
#include "bosses/Boss6.h"
#include "bosses/Boss7.h"
#include "bosses/Boss8.h"
#include "bosses/Boss9.h"
#include "bosses/BossA.h"
#include "bosses/BossB.h"
#include "bosses/BossC.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"

namespace {

// Values compared against the global difficulty; kEasy and kHard match the values placerows uses.
constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;

// How RunSet turns a row's x and y into the position it hands the maker.
enum Where : uint8_t {
    kFixed,    // (x, y) as written
    kCamera,   // (cameraX + x, cameraY + y)
    kCameraX,  // x = cameraX + x; the class takes y from the camera itself
    kAtCamera, // the class places the object at the camera itself
};

// One object of a stage's boss: priority goes to AllocTask, where picks the position rule, and
// notEasy drops the row on EASY.
struct BossRow {
    int32_t kind;
    float x, y;
    int32_t a, b; // the class's own arguments: param, link kind, index, flag (as the class takes them)
    float priority;
    Where where;
    bool notEasy;
};

// A sentinel in a: RunSet replaces it with 0 on EASY and 1 otherwise before the maker runs; any
// other value of a passes through unchanged.
constexpr int32_t kCoreFlagUnlessEasy = -77; // BossC's core: flag 1, or 0 on EASY

using Maker = void (*)(void* block, const BossRow& row, float x, float y, int32_t serial);

// Each maker builds its class in place in the block AllocTask returned and forwards its own subset
// of the row, so a set's maker must match its table: a and b mean different things to each class.
void MakeBoss0(void* block, const BossRow& row, float x, float y, int32_t serial) {
    new (block) Boss0(row.kind, x, y, serial, row.a);
}

// Boss1 takes no class argument; the row's a and b are ignored.
void MakeBoss1(void* block, const BossRow& row, float x, float y, int32_t serial) {
    new (block) Boss1(row.kind, x, y, serial);
}

void MakeBoss2(void* block, const BossRow& row, float x, float y, int32_t serial) {
    new (block) Boss2(row.kind, x, y, serial, row.a);
}

void MakeBoss3(void* block, const BossRow& row, float x, float y, int32_t serial) {
    new (block) Boss3(row.kind, x, y, serial, row.a);
}

void MakeBoss4(void* block, const BossRow& row, float x, float y, int32_t serial) {
    new (block) Boss4(row.kind, x, y, serial, row.a);
}

// Boss8 receives both a and b; the stage-8 rows put the index in a.
void MakeBoss8(void* block, const BossRow& row, float x, float y, int32_t serial) {
    new (block) Boss8(row.kind, x, y, serial, row.a, row.b);
}

void MakeBoss7(void* block, const BossRow& row, float x, float y, int32_t serial) {
    new (block) Boss7(row.kind, x, y, serial, row.a, row.b);
}

// BossC takes no y; the kCameraX rows offset only x and leave the vertical placement to the class.
void MakeBossC(void* block, const BossRow& row, float x, float, int32_t serial) {
    new (block) BossC(row.kind, x, serial, row.a, row.b);
}

// Boss9 stands at the camera and is always its core: the row's kind is not passed.
void MakeBoss9(void* block, const BossRow&, float, float, int32_t serial) {
    // kStage9's single row therefore supplies only its priority.
    new (block) Boss9(serial);
}

// BossA and BossB place every object at the camera themselves.
void MakeBossA(void* block, const BossRow& row, float, float, int32_t serial) {
    new (block) BossA(row.kind, serial);
}

void MakeBossB(void* block, const BossRow& row, float, float, int32_t serial) {
    new (block) BossB(row.kind, serial);
}

void MakeBoss5(void* block, const BossRow& row, float x, float y, int32_t serial) {
    // b is not forwarded; the float argument is fixed at 0.
    new (block) Boss5(row.kind, x, y, serial, row.a, 0.0f);
}

void MakeBoss6(void* block, const BossRow& row, float x, float y, int32_t serial) {
    new (block) Boss6(row.kind, x, y, serial, row.a);
}

// One stage's table with its maker; count 0 marks a stage that has no boss.
struct BossSet {
    const char* className;
    Maker make;
    const BossRow* rows;
    int32_t count;
};

// Rows are made in table order, so serials follow that order rather than priority. A kind may
// repeat with a different a, as the four 1010 rows with a = 0, 90, 180 and 270 do; each becomes
// its own object.
constexpr BossRow kStage0[] = {
    {10001, 320, 96, 0, 0, 0.6552f, kFixed, false},    {99999, 320, 96, 0, 0, 0.65525f, kFixed, false},
    {1000, 320, 96, 0, 0, 0.655251f, kFixed, false},   {1001, 320, 96, 0, 0, 0.655251f, kFixed, false},
    {1004, 320, 96, 0, 0, 0.65524f, kFixed, false},    {1005, 320, 96, 0, 0, 0.65521f, kFixed, false},
    {1006, 320, 96, 0, 0, 0.65521f, kFixed, false},    {1010, 320, 96, 0, 0, 0.655252f, kFixed, false},
    {1010, 320, 96, 90, 0, 0.655252f, kFixed, false},  {1010, 320, 96, 180, 0, 0.655252f, kFixed, false},
    {1010, 320, 96, 270, 0, 0.655252f, kFixed, false},
};

// Boss1 ignores a and b, so only kind, point and priority tell these rows apart.
constexpr BossRow kStage1[] = {
    {10002, 320, 96, 0, 0, 0.655f, kFixed, false},   {1005, 320, 96, 0, 0, 0.65521f, kFixed, false},
    {1006, 320, 96, 0, 0, 0.65522f, kFixed, false},  {1010, 272, 108, 0, 0, 0.6551f, kFixed, false},
    {1011, 368, 108, 0, 0, 0.6551f, kFixed, false},  {1012, 320, 60, 0, 0, 0.6551f, kFixed, false},
    {1013, 320, 156, 0, 0, 0.6551f, kFixed, false},  {1000, 272, 108, 0, 0, 0.65511f, kFixed, false},
    {1001, 368, 108, 0, 0, 0.65511f, kFixed, false}, {1002, 320, 60, 0, 0, 0.65511f, kFixed, false},
    {1003, 320, 156, 0, 0, 0.65511f, kFixed, false}, {1020, 272, 108, 0, 0, 0.655f, kFixed, false},
    {1021, 368, 108, 0, 0, 0.655f, kFixed, false},   {1022, 320, 60, 0, 0, 0.655f, kFixed, false},
    {1023, 320, 156, 0, 0, 0.655f, kFixed, false},   {9999, 0, 0, 0, 0, 0.6553f, kFixed, false},
};

// Kinds 2006 and 2007 are notEasy: on EASY they take no block and no serial, so the serials of the
// four rows after them come out two lower.
constexpr BossRow kStage2[] = {
    {10003, 320, 96, 0, 0, 0.5509f, kFixed, false}, {2000, 272, 108, 0, 0, 0.551f, kFixed, false},
    {2001, 368, 108, 0, 0, 0.551f, kFixed, false},  {2002, 320, 96, 0, 0, 0.5512f, kFixed, false},
    {2003, 320, 96, 0, 0, 0.5512f, kFixed, false},  {2004, 0, 0, 0, 0, 0.5513f, kFixed, false},
    {2005, 0, 0, 0, 0, 0.5513f, kFixed, false},     {2006, 0, 0, 0, 0, 0.5513f, kFixed, true},
    {2007, 0, 0, 0, 0, 0.5513f, kFixed, true},      {2008, 0, 0, 0, 0, 0.5505f, kFixed, false},
    {2009, 0, 0, 0, 0, 0.5505f, kFixed, false},     {2010, 0, 0, 0, 0, 0.5512f, kFixed, false},
    {2011, 0, 0, 0, 0, 0.5512f, kFixed, false},
};

// A kCamera row with offset (0, 0) places the boss exactly at the camera point at the moment it is
// made.
constexpr BossRow kStage3[] = {{10004, 0, 0, 0, 0, 0.6552f, kCamera, false}};

// Every row is kFixed with a = 0, so Boss4 receives 0 as its argument throughout; the negative y
// values are passed on as written.
constexpr BossRow kStage4[] = {
    {10005, 320, 96, 0, 0, 0.6551f, kFixed, false},   {99999, 320, 96, 0, 0, 0.6552f, kFixed, false},
    {10006, 0, 108, 0, 0, 0.65517f, kFixed, false},   {1014, 272, 108, 0, 0, 0.65521f, kFixed, false},
    {1015, 272, 108, 0, 0, 0.655191f, kFixed, false}, {1016, 272, 108, 0, 0, 0.655191f, kFixed, false},
    {1000, 272, 108, 0, 0, 0.65519f, kFixed, false},  {1001, 272, 108, 0, 0, 0.65519f, kFixed, false},
    {1002, 272, 108, 0, 0, 0.65518f, kFixed, false},  {1003, 272, 108, 0, 0, 0.65518f, kFixed, false},
    {1010, 272, 108, 0, 0, 0.65518f, kFixed, false},  {1011, 272, 108, 0, 0, 0.65518f, kFixed, false},
    {1004, 272, 108, 0, 0, 0.65518f, kFixed, false},  {1005, 272, 108, 0, 0, 0.65518f, kFixed, false},
    {1021, 272, 108, 0, 0, 0.65518f, kFixed, false},  {1022, 272, 108, 0, 0, 0.65518f, kFixed, false},
    {1006, 272, 108, 0, 0, 0.65517f, kFixed, false},  {1007, 272, 108, 0, 0, 0.65517f, kFixed, false},
    {1030, 0, 108, 0, 0, 0.65516f, kFixed, false},    {1042, 0, -96, 0, 0, 0.6551794f, kFixed, false},
    {1040, 0, -160, 0, 0, 0.6551793f, kFixed, false}, {1041, 0, -180, 0, 0, 0.6551572f, kFixed, false},
    {1041, 0, -190, 0, 0, 0.6551571f, kFixed, false}, {1012, 272, 108, 0, 0, 0.65516f, kFixed, false},
    {1013, 272, 108, 0, 0, 0.65516f, kFixed, false},  {1017, 272, 108, 0, 0, 0.65515f, kFixed, false},
    {1018, 272, 108, 0, 0, 0.65515f, kFixed, false},  {1019, 272, 108, 0, 0, 0.65515f, kFixed, false},
    {1020, 272, 108, 0, 0, 0.65515f, kFixed, false},  {1008, 272, 108, 0, 0, 0.65511f, kFixed, false},
    {1009, 272, 108, 0, 0, 0.65511f, kFixed, false},
};

// Boss5: a is the link kind (the float parameter is 0 throughout).
constexpr BossRow kStage6[] = {
    {10007, 320, 96, 0, 0, 0.6551f, kFixed, false},       {1000, 320, 96, 10007, 0, 0.65511f, kFixed, false},
    {1001, 320, 96, 10007, 0, 0.65511f, kFixed, false},   {1002, 320, 96, 10007, 0, 0.65512f, kFixed, false},
    {1003, 320, 96, 10007, 0, 0.65512f, kFixed, false},   {1004, 144, 128, 10007, 0, 0.65521f, kFixed, false},
    {1004, 144, -128, 10007, 0, 0.65521f, kFixed, false}, {1005, 0, 160, 10007, 0, 0.65521f, kFixed, false},
};

// Boss6: a is the link kind; its parts pass 10007, not their own core's kind.
constexpr BossRow kStage7[] = {
    {10009, 192, 3360, 0, 0, 0.77455103f, kFixed, false},
    {99999, 192, 3360, 0, 0, 0.77455205f, kFixed, false},
    {100, 320, 96, 10007, 0, 0.77456206f, kFixed, false},
    {101, 320, 96, 10007, 0, 0.77456206f, kFixed, false},
    {1000, 320, 96, 10007, 0, 0.77455115f, kFixed, false},
    {1001, 320, 96, 10007, 0, 0.77455115f, kFixed, false},
    {1002, 320, 96, 10007, 0, 0.77455115f, kFixed, false},
    {1003, 320, 96, 10007, 0, 0.77455115f, kFixed, false},
    {1004, 320, 96, 10007, 0, 0.7745512f, kFixed, false},
    {1005, 320, 96, 10007, 0, 0.7745512f, kFixed, false},
    {1006, 320, 96, 10007, 0, 0.7745512f, kFixed, false},
    {1007, 320, 96, 10007, 0, 0.7745512f, kFixed, false},
    {1009, 320, 96, 10007, 0, 0.77455133f, kFixed, false},
    {1010, 320, 96, 10007, 0, 0.77455133f, kFixed, false},
    {1011, 320, 96, 10007, 0, 0.77455145f, kFixed, false},
    {1012, 320, 96, 10007, 0, 0.77455145f, kFixed, false},
    {1008, 320, 96, 10007, 0, 0.7745519f, kFixed, false},
    {1050, 320, 96, 10007, 0, 0.7745521f, kFixed, false},
};

// Boss8: a is the index (link kind 0 throughout).
constexpr BossRow kStage8[] = {
    {10011, 0, 0, 0, 0, 0.65523f, kCamera, false}, {1002, 0, 0, 0, 0, 0.65521f, kCamera, false},
    {1003, 0, 0, 0, 0, 0.65522f, kCamera, false},  {1004, 0, 0, 0, 0, 0.65522f, kCamera, false},
    {1004, 0, 0, 1, 0, 0.65522f, kCamera, false},  {1004, 0, 0, 2, 0, 0.65522f, kCamera, false},
    {1004, 0, 0, 3, 0, 0.65522f, kCamera, false},  {1005, 0, 0, 0, 0, 0.65522f, kCamera, false},
    {1005, 0, 0, 1, 0, 0.65522f, kCamera, false},  {1005, 0, 0, 2, 0, 0.65522f, kCamera, false},
    {1005, 0, 0, 3, 0, 0.65522f, kCamera, false},
};

// Boss9's maker reads only the serial, so the kind of 0 and kAtCamera here only fill the row.
constexpr BossRow kStage9[] = {{0, 0, 0, 0, 0, 0.6552f, kAtCamera, false}};

// Boss7: a is the link kind, b the index the object keeps.
constexpr BossRow kStage10[] = {
    {10010, 1000, 1000, 0, 0, 0.655f, kFixed, false}, {99999, 1000, 1000, 0, 0, 0.6554f, kFixed, false},
    {1000, 0, 0, 1005, 1, 0.6553f, kCamera, false},   {1000, 0, 0, 1005, 2, 0.6553f, kCamera, false},
    {1000, 0, 0, 1005, 3, 0.6553f, kCamera, false},   {1005, 0, 0, 10010, 0, 0.6552f, kCamera, false},
    {1001, 0, 0, 10010, 0, 0.6552f, kCamera, false},  {1002, 0, 0, 10010, 1, 0.6553f, kCamera, false},
    {1002, 0, 0, 10010, 2, 0.6553f, kCamera, false},  {1002, 0, 0, 10010, 3, 0.6553f, kCamera, false},
    {1003, 0, 0, 10010, 1, 0.6551f, kCamera, false},  {1003, 0, 0, 10010, 3, 0.6551f, kCamera, false},
    {1003, 0, 0, 10010, 5, 0.6551f, kCamera, false},  {1003, 0, 0, 10010, 7, 0.6551f, kCamera, false},
};

// kAtCamera rows pass their (0, 0) unchanged and BossB ignores them; only kind and priority
// differ, the priority falling from 0.6552 to 0.6548.
constexpr BossRow kStage11[] = {
    {10014, 0, 0, 0, 0, 0.6552f, kAtCamera, false}, {1000, 0, 0, 0, 0, 0.6551f, kAtCamera, false},
    {1001, 0, 0, 0, 0, 0.655f, kAtCamera, false},   {1002, 0, 0, 0, 0, 0.6549f, kAtCamera, false},
    {1003, 0, 0, 0, 0, 0.6548f, kAtCamera, false},  {1004, 0, 0, 0, 0, 0.6548f, kAtCamera, false},
};

// BossA, like BossB, reads only the kind and serial from these rows.
constexpr BossRow kStage12[] = {
    {10013, 0, 0, 0, 0, 0.6552f, kAtCamera, false},
    {200, 0, 0, 0, 0, 0.6551f, kAtCamera, false},
    {201, 0, 0, 0, 0, 0.6552001f, kAtCamera, false},
};

// BossC: a is the armed flag, b the link id.
constexpr BossRow kStage13[] = {
    {10015, 200, 0, kCoreFlagUnlessEasy, -1, 0.655f, kCameraX, false},
    {111, 200, 0, 0, 0, 0.659f, kCameraX, false},
    {1000, 200, 0, 0, 0, 0.656f, kCameraX, false},
    {1001, 200, 0, 0, 0, 0.6558f, kCameraX, false},
    {1010, 200, 0, 0, 0, 0.6557f, kCameraX, false},
    {1025, 200, 0, 0, 0, 0.6559f, kCameraX, false},
    {1002, 200, 0, 0, 0, 0.6565f, kCameraX, false},
    {1003, 200, 0, 0, 0, 0.6565f, kCameraX, false},
    {1004, 200, 0, 0, 0, 0.6566f, kCameraX, false},
    {1005, 200, 0, 0, 0, 0.6566f, kCameraX, false},
    {1026, 200, 0, 0, 0, 0.6567f, kCameraX, false},
    {140, 200, 0, 0, 0, 0.6567f, kCameraX, false},
    {141, -200, 0, 0, 0, 0.6567f, kCameraX, false},
    {122, 200, 0, 0, 0, 0.6591f, kCameraX, true},
    {120, 200, 0, 0, 0, 0.6591f, kCameraX, true},
    {121, 200, 0, 0, 0, 0.6591f, kCameraX, true},
    {127, 200, 0, 0, 0, 0.6591f, kCameraX, true},
    {125, 200, 0, 0, 0, 0.6591f, kCameraX, true},
    {126, 200, 0, 0, 0, 0.6591f, kCameraX, true},
};

// N comes from the array reference, so count always matches its table's length.
template <size_t N> constexpr BossSet Set(const char* name, Maker make, const BossRow (&rows)[N]) {
    return {name, make, rows, static_cast<int32_t>(N)};
}

// By stage id; stage 5 has no boss (no rows).
const BossSet kSets[14] = {
    Set("Boss0", MakeBoss0, kStage0),  Set("Boss1", MakeBoss1, kStage1),  Set("Boss2", MakeBoss2, kStage2),
    Set("Boss3", MakeBoss3, kStage3),  Set("Boss4", MakeBoss4, kStage4),  {"", nullptr, nullptr, 0},
    Set("Boss5", MakeBoss5, kStage6),  Set("Boss6", MakeBoss6, kStage7),  Set("Boss8", MakeBoss8, kStage8),
    Set("Boss9", MakeBoss9, kStage9),  Set("Boss7", MakeBoss7, kStage10), Set("BossB", MakeBossB, kStage11),
    Set("BossA", MakeBossA, kStage12), Set("BossC", MakeBossC, kStage13),
};

// Makes every kept row of one set in table order, each on its own block of the same size.
void RunSet(const BossSet& set) {
    // Stage 5's entry has count 0 and a null maker; returning here keeps that maker from ever
    // being called.
    if (set.count == 0) {
        return;
    }
    for (int32_t n = 0; n < set.count; ++n) {
        const BossRow& row = set.rows[n];
        // Skipped rows take neither a block nor a serial.
        if (row.notEasy && difficulty == kEasy) {
            continue;
        }
        void* block = AllocTask(Boss::kObjectSize, row.priority);
        if (block == nullptr) {
            continue; // no serial for an object that could not be made
        }
        // The serial is taken only after the block exists: if the third block of a set fails, the
        // fourth object gets the serial the third would have had.
        const int32_t serial = objectSerial;
        objectSerial += 1;
        float x = row.x, y = row.y;
        // kCamera adds both offsets to the camera; kCameraX adds only x, so x = 200 with cameraX =
        // 1000 gives 1200 and y stays the row's 0. kFixed and kAtCamera pass the row's point as
        // written.
        if (row.where == kCamera) {
            x = cameraX + row.x;
            y = cameraY + row.y;
        } else if (row.where == kCameraX) {
            x = cameraX + row.x;
        }
        // The tables are constexpr, so the sentinel is resolved on a copy and the table stays
        // unchanged for the next run.
        BossRow r = row;
        if (r.a == kCoreFlagUnlessEasy) {
            // On EASY stage 13's core receives 0; on any other difficulty it receives 1.
            r.a = difficulty == kEasy ? 0 : 1;
        }
        set.make(block, r, x, y, serial);
    }
}

// The stage-7 boss's escort: nine large objects around the core, each drawing its offset (y, then
// x) once its block is had.
void Stage7Escort() {
    // One escort's ranges: each coordinate is a draw reduced modulo n plus a base.
    struct Offset {
        int32_t nx, bx, ny, by; // x = r(nx) + bx, y = r(ny) + by
    };
    // The first entry gives x = rx % 256 - 384, so x lies in [-384, -128) for a non-negative draw,
    // and y likewise.
    static constexpr Offset kOffsets[] = {
        {256, -384, 256, -384}, {256, -256, 256, -256}, {256, -384, 256, 128},
        {192, -256, 128, 64},   {256, 128, 256, -384},  {128, 64, 192, -256},
        {256, 128, 256, 128},   {128, 96, 128, 96},     {64, -32, 64, -32},
    };
    for (const Offset& o : kOffsets) {
        // Escorts come from the M pool at priority 0.78; a failed block is skipped with no serial
        // and no draws.
        void* block = ControlEnemyPartners::Get().AllocEnemyM(0.78f);
        if (block == nullptr) {
            continue;
        }
        const int32_t serial = objectSerial;
        objectSerial += 1;
        // y is drawn before x, the reverse of the placerows forms.
        const int32_t ry = GameRand();
        const float y = static_cast<float>(ry % o.ny + o.by);
        const int32_t rx = GameRand();
        const float x = static_cast<float>(rx % o.nx + o.bx);
        // Each escort is kind 500 and is passed 10009, the kind of stage 7's core row.
        ControlEnemyPartners::Get().MakeEnemyM(block, 500, x, y, 0.0f, serial, 10009, 1.0f, 0);
    }
}

// The stage-4 escort: kind-1 fighters around the boss, 3 always, 2 more on NORMAL, 5 more on HARD.
void Stage4Escort(TaskEx* enemyH) {
    // With no H pool, no fighters are added, and no serials or draws are taken.
    if (enemyH == nullptr) {
        return;
    }
    // Each fighter lands below and to the left of (2400, 1400): with range 500 and non-negative
    // draws, y lies in (900, 1400] and x in (1900, 2400].
    auto add = [enemyH](int32_t count, int32_t range) {
        for (int32_t n = 0; n < count; ++n) {
            const int32_t serial = objectSerial;
            objectSerial += 1;
            const int32_t ry = GameRand();
            // The serial is taken before the draws and without any allocation check here, so every
            // fighter uses one serial whether or not AddEnemyH succeeds.
            const float y = static_cast<float>(1400 - ry % range);
            const int32_t rx = GameRand();
            const float x = static_cast<float>(2400 - rx % range);
            ControlEnemyPartners::Get().AddEnemyH(enemyH, 1, x, y, 0.0f, serial, 0);
        }
    };
    add(3, 500);
    // The totals are 3 on EASY, 5 on NORMAL and 8 on HARD; any other difficulty value also gets 3.
    if (difficulty == kNormal) {
        add(2, 1000);
    } else if (difficulty == kHard) {
        add(5, 1000);
    }
}

} // namespace

void ControlEnemy::SpawnBoss() {
    // Acts only while the boss is requested; once the phase moves on, later calls do nothing, so
    // one request makes one set.
    if (gamePhase != kPhaseBossRequested) {
        return;
    }
    const int32_t s = capturedStageId;
    if (s < 0 || s > 13) {
        return; // no boss set: the request stays open
    }
    // kSets is indexed by stage id, and the classes do not follow the ids: stage 8 uses Boss8's
    // maker and stage 10 uses Boss7's. Stage 5's empty entry makes nothing, but the phase still
    // moves on below.
    RunSet(kSets[s]);
    // The escort follows the boss set, so its serials come after the boss's.
    if (s == 7) {
        Stage7Escort();
    }
    gamePhase = kPhaseBossPlaced;
    if (s == 4) {
        // The stage-4 fighters are added after the phase change, from the H pool the partners
        // hold.
        Stage4Escort(ControlEnemyPartners::Get().EnemyHPool());
    }
}
