// The starting populations of stages 2, 3, 10, 6 and 7: mission targets at fixed points, the
// enemies around them at fixed or random points, and stage 3's layer of clouds. The order of the
// rows is the order of the serials and of the random draws.
#include "ControlEnemy.h"
#include "ControlEnemyPartners.h"
#include "ControlEnemyRows.h"

using namespace placerows;

namespace {

// Stage 2.
const std::vector<FixedRow> kStage2Targets = {
    {.kind = 301, .notEasy = true, .spots = {{1872, 624}, {2608, 5840}, {5072, 4400}}}, // row 5
    {.kind = 301,
     .spots = {{5584, 7696},
               {5776, 2480},
               {5776, 5104},
               {2736, 3024},
               {2224, 3024},
               {4336, 2064},
               {2432, 2160}}}, // row 6
};
// Kind numbers for PlaceStage2: both hulls go to the EnemyL pool through AddAtRandomCells, and the
// flyer goes to the EnemyH pool.
constexpr int32_t kHullWithTurret = 200, kCarrierHull = 500, kStage2Flyer = 1;

// Stage 3.
constexpr int32_t kCloud = 0, kHoverTarget = 400, kStage3Flyer = 10;

// Stage 10.
const std::vector<FixedRow> kStage10Platforms = {
    {.kind = 304, .param = 0, .spots = {{2016, 1728}, {2800, 1712}}},                             // row 1
    {.kind = 304, .param = 2, .spots = {{2784, 2704}, {2016, 2720}}},                             // row 2
    {.kind = 304, .param = 0, .spots = {{3680, 1376}}},                                           // row 3
    {.kind = 304, .param = 3, .spots = {{448, 576}, {448, 192}}},                                 // row 4
    {.kind = 304, .param = 1, .notEasy = true, .spots = {{1408, 320}, {1408, 640}, {1408, 960}}}, // row 5
};
// A single row, unlike the platform table, because PlaceStage10 hands it to AddFixedRowH for the
// EnemyH pool instead of to EnemyL. Its nine spots form two lines: five at y = 2200 from x = 1700
// to 3700 in steps of 500, then four at x = 4000 from y = 3500 to 5000.
const FixedRow kStage10Fortresses = {.kind = 1001,
                                     .notEasy = true,
                                     .spots = {{1700, 2200},
                                               {2200, 2200},
                                               {2700, 2200},
                                               {3200, 2200},
                                               {3700, 2200},
                                               {4000, 3500},
                                               {4000, 4000},
                                               {4000, 4500},
                                               {4000, 5000}}};
// The kind given to every flyer that AddBand makes; stage 10's two bands differ only in owner and
// area.
constexpr int32_t kBandFlyer = 14;

// Stage 6.
const std::vector<FixedRow> kStage6 = {
    {.kind = 401,
     .spots = {{2736, 1904},
               {720, 4560},
               {1648, 4368},
               {1808, 3536},
               {464, 2128},
               {3824, 720},
               {3632, 3632}}},                                                        // row 1
    {.kind = 401, .notEasy = true, .spots = {{80, 3376}, {1744, 624}, {3696, 2128}}}, // row 2
    {.kind = 600, .spots = {{3840, 288}, {3648, 3840}}},                              // row 3
    {.kind = 605,
     .angle = kQuarterTurn,
     .spots = {{4000, 2720}, {4000, 3232}, {4000, 3552}, {4000, 3872}}},              // row 4
    {.kind = 600, .spots = {{2688, 4384}, {1792, 3744}, {2144, 3744}, {2688, 3360}}}, // row 5
    {.kind = 605, .angle = kQuarterTurn, .spots = {{2336, 3328}}},                    // row 6
    {.kind = 600,
     .spots = {{1888, 4384},
               {2240, 4384},
               {1856, 4768},
               {2176, 4768},
               {2464, 4768},
               {1824, 5088},
               {2144, 5088},
               {2464, 5088}}},                                                 // row 7
    {.kind = 605, .angle = kQuarterTurn, .spots = {{704, 4768}, {704, 5088}}}, // row 8
    {.kind = 600, .spots = {{4832, 4384}, {5152, 4384}}},                      // row 9
    {.kind = 615, .spots = {{224, 4768}, {224, 5088}, {160, 5568}}},           // row 10
    {.kind = 610, .spots = {{576, 5568}}},                                     // row 11
    {.kind = 615, .spots = {{192, 2752}}},                                     // row 12
    {.kind = 600, .spots = {{160, 3136}, {160, 3584}}},                        // row 13
    {.kind = 615, .spots = {{224, 3872}}},                                     // row 14
    {.kind = 600,
     .spots = {{1376, 1120}, {1376, 832}, {1376, 288}, {1792, 1120}, {2176, 1120}, {2688, 1120}}}, // row 15
    {.kind = 600, .owner = 62, .spots = {{3712, 1120}}},                                           // row 16
    {.kind = 600, .spots = {{960, 992}, {960, 704}, {960, 288}}},                                  // row 17
    {.kind = 615, .spots = {{480, 1120}}},                                                         // row 18
    {.kind = 600, .spots = {{96, 1120}, {512, 1664}, {192, 1664}, {256, 2144}}},                   // row 19
    {.kind = 605, .angle = kQuarterTurn, .spots = {{608, 2144}}},                                  // row 20
    {.kind = 605, .spots = {{480, 2368}}},                                                         // row 21
    {.kind = 600, .spots = {{1344, 1632}}},                                                        // row 22
    {.kind = 615, .angle = kQuarterTurn, .spots = {{1344, 2080}}},                                 // row 23
    {.kind = 600,
     .spots = {{1344, 2592},
               {1376, 2944},
               {1376, 3360},
               {1376, 3776},
               {1376, 4384},
               {1376, 4768},
               {960, 1632},
               {960, 1952},
               {960, 2272},
               {896, 2720}}},                                                    // row 24
    {.kind = 615, .angle = kQuarterTurn, .spots = {{896, 3232}}},                // row 25
    {.kind = 600, .spots = {{960, 3648}, {960, 4384}, {960, 4768}}},             // row 26
    {.kind = 615, .spots = {{1792, 1632}}},                                      // row 27
    {.kind = 600, .spots = {{2208, 1664}, {2624, 1632}}},                        // row 28
    {.kind = 605, .angle = kQuarterTurn, .spots = {{3168, 1632}}},               // row 29
    {.kind = 600, .spots = {{3648, 1632}}},                                      // row 30
    {.kind = 605, .angle = kQuarterTurn, .spots = {{3872, 1632}}},               // row 31
    {.kind = 610, .spots = {{1664, 1888}, {1824, 1888}}},                        // row 32
    {.kind = 605, .spots = {{2208, 1888}}},                                      // row 33
    {.kind = 605, .angle = kQuarterTurn, .spots = {{2560, 1888}}},               // row 34
    {.kind = 610, .spots = {{3584, 1984}, {3744, 1984}, {1664, 2208}}},          // row 35
    {.kind = 600, .spots = {{1920, 2208}}},                                      // row 36
    {.kind = 605, .spots = {{2208, 2208}}},                                      // row 37
    {.kind = 600, .spots = {{2560, 2368}}},                                      // row 38
    {.kind = 605, .angle = kQuarterTurn, .spots = {{2784, 2368}, {3168, 2336}}}, // row 39
    {.kind = 610, .spots = {{3584, 2304}, {3744, 2304}}},                        // row 40
    {.kind = 605, .angle = kQuarterTurn, .spots = {{2208, 2560}}},               // row 41
    {.kind = 605, .spots = {{2624, 2624}}},                                      // row 42
    {.kind = 610, .spots = {{3584, 2464}, {3744, 2464}}},                        // row 43
    {.kind = 600, .spots = {{3648, 2720}, {1792, 2912}, {2080, 2944}}},          // row 44
    {.kind = 615, .spots = {{2592, 2912}}},                                      // row 45
    {.kind = 600, .spots = {{1760, 3328}, {2080, 3328}}},                        // row 46
};
// PlaceStage6 adds the kind-5000 carrier only when Locked(ship, kNapalmCode) holds. The owner it
// passes is a literal 4, so changing kNapalmCode changes the check but not the owner.
constexpr int32_t kNapalmCarrier = 5000, kNapalmCode = 4;
// The same point as the single spot of row 16 in kStage6, so the carrier starts on that entry;
// moving one without the other separates them.
constexpr Spot kNapalmCarrierSpot = {3712, 1120}; // the depot given owner 62

// Stage 7.
const std::vector<FixedRow> kStage7 = {
    {.kind = 405,
     .spots = {{1136, 3216},
               {1008, 2064},
               {1968, 4400},
               {2288, 432},
               {4336, 4656},
               {4304, 1104},
               {3888, 2448}}},                                                           // row 1
    {.kind = 405, .notEasy = true, .spots = {{3792, 1104}, {3728, 3248}, {3056, 3248}}}, // row 2
    {.kind = 650, .spots = {{1408, 3456}}},                                              // row 3
    {.kind = 650,
     .angle = kQuarterTurn,
     .spots = {{1536, 2304}, {2240, 4416}, {2912, 5920}, {1792, 6176}}}, // row 4
    {.kind = 650, .spots = {{2048, 6368}}},                              // row 5
    {.kind = 650,
     .angle = kQuarterTurn,
     .spots = {{3552, 2464}, {3328, 2048}, {3904, 1664}, {4224, 1664}}}, // row 6
    {.kind = 650, .spots = {{4352, -32}}},                               // row 7
    {.kind = 652,
     .spots = {{3744, 3520},
               {4064, 3232},
               {3392, 3200},
               {3072, 2944},
               {2752, 3328},
               {2592, 3616},
               {4192, 3520},
               {3968, 3744},
               {3616, 3744},
               {384, 3680},
               {352, 2656},
               {320, 2144},
               {384, 3680},
               {320, 4768},
               {384, 6560},
               {64, 320},
               {416, -160},
               {5024, 3328}}}, // row 8
};
// Constants for PlaceStage7: the kind-9990 carrier depends on Locked(ship, kTailCode), and
// kScattered is the kind used by both AddAtRandomCells calls at the end.
constexpr int32_t kTailCarrier = 9990, kTailCode = 2, kScattered = 506;
constexpr Spot kTailCarrierSpot = {3088, 1520};

} // namespace

// EnemyL and EnemyH are filled independently. A missing EnemyL pool skips every hull and target,
// along with whatever serials and draws those calls take, but the flyers are still added.
void ControlEnemy::PlaceStage2() {
    ControlEnemyPartners& p = ControlEnemyPartners::Get();
    TaskEx* const enemyL = p.EnemyLPool();
    TaskEx* const enemyH = p.EnemyHPool();
    if (enemyL != nullptr) {
        if (NotEasy()) {
            // On normal and hard the extra five come before the base five, so they take the
            // earlier serials and draws. Easy gets 5 of kind 200 and 7 of kind 500; the other
            // levels get 10 and 15.
            AddAtRandomCells(enemyL, kHullWithTurret, 5, 200, -16.0f, -16.0f);
        }
        AddAtRandomCells(enemyL, kHullWithTurret, 5, 200, -16.0f, -16.0f);
        if (NotEasy()) {
            AddAtRandomCells(enemyL, kCarrierHull, 8, 200, 16.0f, 16.0f);
        }
        AddAtRandomCells(enemyL, kCarrierHull, 7, 200, 16.0f, 16.0f);
        // The fixed targets follow the scattered hulls, so their serials depend on how many hulls
        // the difficulty added first.
        AddFixedRowsL(enemyL, kStage2Targets);
    }
    if (enemyH != nullptr) {
        // Three flyers near (2400, 2400): y drawn first, then x.
        for (int32_t n = 0; n < 3; ++n) {
            const int32_t serial = TakeSerial();
            // Each axis is 2400 minus a draw. A y draw of 50 and an x draw of 120 place the flyer
            // at (2280, 2350).
            const int32_t ry = R(200);
            const float y = static_cast<float>(2400.0 - static_cast<double>(ry));
            const int32_t rx = R(200);
            const float x = static_cast<float>(2400.0 - static_cast<double>(rx));
            // Unlike stage 3's flyers, these pass owner 0 rather than -1.
            p.AddEnemyH(enemyH, kStage2Flyer, x, y, 0.0f, serial, 0);
        }
    }
}

// Clouds, hover targets and flyers share one sequence of draws. When the Efect0 pool is missing,
// the clouds' draws are skipped, so every target and flyer position shifts.
void ControlEnemy::PlaceStage3() {
    ControlEnemyPartners& p = ControlEnemyPartners::Get();
    TaskEx* const enemyL = p.EnemyLPool();
    TaskEx* const enemyH = p.EnemyHPool();
    TaskEx* const efect0 = p.Efect0Pool();
    if (efect0 != nullptr) {
        // The clouds take no serial; each draws y, then x, then the pool makes its own draws.
        for (int32_t n = 0; n < 200; ++n) {
            const int32_t ry = R(3200);
            const int32_t rx = R(3200);
            // Passed as (x, y) although y was drawn first; swapping the two R calls would mirror
            // the cloud layer across the diagonal. Scale 1, angle 0, param 1, variant -1 and link
            // -1 are the same for every cloud.
            p.AddEfect0(efect0, kCloud, static_cast<float>(rx), static_cast<float>(ry), 1.0f, 0.0f, 1.0f, -1,
                        -1);
        }
    }
    // One count sizes both loops below: 7 hover targets and 7 flyers on easy, 10 of each
    // otherwise.
    const int32_t count = NotEasy() ? 10 : 7;
    if (enemyL != nullptr) {
        for (int32_t n = 0; n < count; ++n) {
            // Each serial is taken before its position is drawn, and all targets come before any
            // flyer, so the flyers' serials start right after the last target's.
            const int32_t serial = TakeSerial();
            const Spot s = AwayFromCamera(256.0f);
            // Owner -1 and param 9999, the same values stage 8's fighters pass to the EnemyL pool.
            p.AddEnemyL(enemyL, kHoverTarget, s.x, s.y, 0.0f, serial, -1, 9999);
        }
    }
    if (enemyH != nullptr) {
        for (int32_t n = 0; n < count; ++n) {
            const int32_t serial = TakeSerial();
            const Spot s = AwayFromCamera(800.0f);
            p.AddEnemyH(enemyH, kStage3Flyer, s.x, s.y, 0.0f, serial, -1);
        }
    }
}

namespace {

// Kind-14 flyers in a band: each takes its serial, then draws y and x.
void AddBand(TaskEx* enemyH, int32_t owner, int32_t nx, double dx, int32_t ny, double dy) {
    // Always twelve flyers per call. Each serial is taken before the two draws, and y is drawn
    // before x, so reordering these lines changes both the numbering and the placement.
    for (int32_t n = 0; n < 12; ++n) {
        const int32_t serial = TakeSerial();
        const int32_t ry = R(ny);
        // Example with stage 10's first band (ny = 40, dy = 1600): a draw of 5 gives y = 32 * 5 +
        // 1600 = 1760, so the flyers sit at multiples of 32 past the offset.
        const float y = static_cast<float>(32.0 * static_cast<double>(ry) + dy);
        const int32_t rx = R(nx);
        const float x = static_cast<float>(32.0 * static_cast<double>(rx) + dx);
        ControlEnemyPartners::Get().AddEnemyH(enemyH, kBandFlyer, x, y, 0.0f, serial, owner);
    }
}

} // namespace

// Platforms go to EnemyL. Everything else needs EnemyH, and without it the method stops after the
// platforms. The fortress row comes before both bands, so any serials it takes come before theirs.
void ControlEnemy::PlaceStage10() {
    ControlEnemyPartners& p = ControlEnemyPartners::Get();
    TaskEx* const enemyL = p.EnemyLPool();
    TaskEx* const enemyH = p.EnemyHPool();
    if (enemyL != nullptr) {
        AddFixedRowsL(enemyL, kStage10Platforms);
    }
    if (enemyH == nullptr) {
        return;
    }
    AddFixedRowH(enemyH, kStage10Fortresses);
    // The first band has owner 1, nx = 100 from x = 16 and ny = 40 from y = 1600; draws of 10 and
    // 5 put a flyer at (336, 1760). The second band has owner 0, nx = 22 from x = 800 and ny = 100
    // from y = 16.
    AddBand(enemyH, 1, 100, 16.0, 40, 1600.0);
    AddBand(enemyH, 0, 22, 800.0, 100, 16.0);
}

// The carrier is added last, so its serial follows every serial the rows take. Without the EnemyH
// pool, or when Locked fails, it takes no serial at all.
void ControlEnemy::PlaceStage6() {
    ControlEnemyPartners& p = ControlEnemyPartners::Get();
    TaskEx* const enemyL = p.EnemyLPool();
    TaskEx* const enemyH = p.EnemyHPool();
    if (enemyL != nullptr) {
        AddFixedRowsL(enemyL, kStage6);
    }
    if (enemyH != nullptr && Locked(p.Ship(), kNapalmCode)) {
        const int32_t serial = TakeSerial();
        p.AddEnemyH(enemyH, kNapalmCarrier, kNapalmCarrierSpot.x, kNapalmCarrierSpot.y, 0.0f, serial, 4);
    }
}

// Returns at once when there is no EnemyL pool, which also skips the tail carrier even if EnemyH
// exists.
void ControlEnemy::PlaceStage7() {
    ControlEnemyPartners& p = ControlEnemyPartners::Get();
    TaskEx* const enemyL = p.EnemyLPool();
    TaskEx* const enemyH = p.EnemyHPool();
    if (enemyL == nullptr) {
        return;
    }
    AddFixedRowsL(enemyL, kStage7);
    // The carrier sits between the fixed rows and the scattered kind-506 entries. Whatever serials
    // the scattered entries take are therefore the same whether or not the carrier is added.
    if (enemyH != nullptr && Locked(p.Ship(), kTailCode)) {
        // This carrier passes serial 0 and leaves objectSerial as it is.
        p.AddEnemyH(enemyH, kTailCarrier, kTailCarrierSpot.x, kTailCarrierSpot.y, 0.0f, 0, 0);
    }
    // On normal and hard, 25 extra come before the base 25, for 50 in all; easy gets 25. Both
    // calls pass the offsets 16 and -16, unlike stage 2's pairs, whose two offsets match.
    if (NotEasy()) {
        AddAtRandomCells(enemyL, kScattered, 25, 100, 16.0f, -16.0f);
    }
    AddAtRandomCells(enemyL, kScattered, 25, 100, 16.0f, -16.0f);
}
