// The starting populations of the first two stages: stage 0's emplacements, tanks, gun hulls and
// carriers with its rows of scenery, and stage 1's hangars, gun posts, hulls and the carrier of the
// wide-shot item. The order of the rows is the order of the serials and of the random draws.
#include <cmath>

#include "ControlEnemy.h"
#include "ControlEnemyPartners.h"
#include "core/Random.h"
#include "core/globals.h"
#include "player/Player.h"

namespace {

// Difficulty value treated as easy; any other value adds the not-easy groups.
constexpr int32_t kEasy = 29;
// Loadout value that Locked compares against.
constexpr int32_t kLocked = 99;
constexpr float kQuarterTurn = 1.5707963705f;

struct Spot {
    float x, y;
};

// Stage 0.
constexpr int32_t kEmplacement = 302, kGunHull = 502, kTankHull = 504, kCapsuleCarrier = 150, kCarrierH = 8;
constexpr Spot kEmplacementsFirst[] = {{688, 4336}};
constexpr Spot kEmplacementsNotEasy[] = {{1040, 3664}, {1040, 3504}, {1040, 3344}};
constexpr Spot kEmplacementsRest[] = {{1392, 4624}, {1648, 4624}, {1968, 3312},
                                      {3056, 2864}, {2640, 1776}, {2416, 2864}};
constexpr Spot kCapsuleCarrierSpot = {2704, 944};

// Stage 1.
constexpr int32_t kHangar = 300, kMissilePost = 100, kGunPost = 102, kWanderingHull = 200,
                  kItemCarrier = 5002;
constexpr Spot kHangars[] = {{1728, 832},  {608, 608},  {3520, 2048}, {3600, 3984},
                             {1392, 4240}, {496, 4240}, {304, 2704}};
constexpr Spot kHangarsNotEasy[] = {{1040, 2192}, {2384, 1840}, {2224, 1840}};
constexpr Spot kMissilePosts[] = {{2512, 1872}, {2576, 1872}, {2640, 1872}, {2704, 1872},
                                  {2288, 3152}, {3936, 1664}, {3680, 384},  {3312, 4352}};
constexpr Spot kGunPosts[] = {
    {3536, 4272}, {3600, 4272}, {3664, 4272}, {3728, 4272}, {3792, 4272}, {4048, 4272}, {4112, 4272},
    {4176, 4272}, {4240, 4272}, {4304, 4272}, {4496, 4240}, {4560, 4240}, {4624, 4240}, {4496, 4272},
    {4560, 4272}, {4624, 4272}, {4496, 4304}, {4560, 4304}, {4624, 4304}, {4560, 2416}, {4560, 2480},
    {4560, 2544}, {4560, 2608}, {4560, 2992}, {4560, 3056}, {4560, 3536}, {4560, 3600}, {4560, 3664},
    {4560, 3728}, {4560, 3792}, {4528, 2160}, {4528, 2096}, {4592, 2160}, {4592, 2096}};
constexpr Spot kWanderingHulls[] = {{1776, 2544}, {3312, 4368}, {2416, 2384}, {4560, 2128}, {4560, 4272}};

// Post-increments the global objectSerial, so each placed enemy consumes exactly one serial in
// call order.
int32_t TakeSerial() {
    const int32_t s = objectSerial;
    objectSerial += 1;
    return s;
}

bool NotEasy() {
    return difficulty != kEasy;
}

// Without a ship nothing counts as locked, so no reward carrier is placed.
bool Locked(const TaskEx* player, int32_t code) {
    return player != nullptr && static_cast<const Player*>(player)->loadout[code] == kLocked;
}

// Places every spot in array order with heading 0; the trailing 0 and 9999 go to AddEnemyL
// unchanged.
template <size_t N> void AddFixed(TaskEx* pool, int32_t kind, const Spot (&spots)[N]) {
    for (const Spot& s : spots) {
        const int32_t serial = TakeSerial();
        ControlEnemyPartners::Get().AddEnemyL(pool, kind, s.x, s.y, 0.0f, serial, 0, 9999);
    }
}

// A random cell of the 100 x 100 map: x = 32 r(100) + 16, y = 32 r(100) - 16.
float CellX(int32_t r) {
    // r % 100 gives cell 0..99 for non-negative r; r 1234 gives cell 34, so x = 1104 and y = 1072.
    // A negative r yields a negative remainder and a position left of or above the map.
    return static_cast<float>(32.0 * static_cast<double>(r % 100) + 16.0);
}
float CellY(int32_t r) {
    return static_cast<float>(32.0 * static_cast<double>(r % 100) - 16.0);
}

// Each entry takes its serial, then draws its heading, y and x in that order.
void AddAtRandomCells(TaskEx* pool, int32_t kind, int32_t count) {
    for (int32_t n = 0; n < count; ++n) {
        const int32_t serial = TakeSerial();
        const int32_t ra = GameRand();
        // Heading in radians from 0.00 to 6.27 in steps of 0.01; ra 1000 gives 1000 % 628 = 372,
        // so 3.72.
        const float a = static_cast<float>(static_cast<double>(ra % 628) / 100.0);
        const int32_t ry = GameRand();
        const float y = CellY(ry);
        const int32_t rx = GameRand();
        const float x = CellX(rx);
        ControlEnemyPartners::Get().AddEnemyL(pool, kind, x, y, a, serial, 0, 9999);
    }
}

// The same without a heading: y, then x.
void AddCarriersAtRandomCells(TaskEx* pool, int32_t count) {
    for (int32_t n = 0; n < count; ++n) {
        const int32_t serial = TakeSerial();
        const int32_t ry = GameRand();
        const float y = CellY(ry);
        const int32_t rx = GameRand();
        const float x = CellX(rx);
        // Carriers go into the EnemyH pool as kCarrierH with heading 0.
        ControlEnemyPartners::Get().AddEnemyH(pool, kCarrierH, x, y, 0.0f, serial, 0);
    }
}

} // namespace

void ControlEnemy::PlaceStage0() {
    ControlEnemyPartners& p = ControlEnemyPartners::Get();
    TaskEx* const enemyL = p.EnemyLPool();
    TaskEx* const enemyH = p.EnemyHPool();
    TaskEx* const efect1 = p.Efect1Pool();
    if (enemyL != nullptr) {
        if (efect1 != nullptr) {
            // Two rows of scenery, above and below the start.
            for (int32_t i = 0; i < 3200; i += 320) {
                const float x =
                    static_cast<float>(static_cast<double>(cameraX) + 256.0 + static_cast<double>(i));
                p.AddEfect1(efect1, 112, x, cameraY - 512.0f, 1.0f, 0.0f, 1.0f, -1, -1);
                p.AddEfect1(efect1, 112, x, cameraY + 1424.0f, 1.0f, 0.0f, 1.0f, -1, -1);
            }
        }
        AddFixed(enemyL, kEmplacement, kEmplacementsFirst);
        if (NotEasy()) {
            // On easy these three are skipped, so every later emplacement takes a serial three
            // lower than on other difficulties.
            AddFixed(enemyL, kEmplacement, kEmplacementsNotEasy);
        }
        AddFixed(enemyL, kEmplacement, kEmplacementsRest);
        AddAtRandomCells(enemyL, kGunHull, 4);
        // Easy gets 4 gun hulls and 3 tank hulls; other difficulties get 9 and 6, with the extra
        // tanks drawn before the common three.
        if (NotEasy()) {
            AddAtRandomCells(enemyL, kGunHull, 5);
            AddAtRandomCells(enemyL, kTankHull, 3);
        }
        AddAtRandomCells(enemyL, kTankHull, 3);
        // With loadout slot 5 locked, one capsule carrier goes at a fixed spot after all the
        // random draws above, so it takes no draw of its own.
        if (Locked(p.Ship(), 5)) {
            const int32_t serial = TakeSerial();
            p.AddEnemyL(enemyL, kCapsuleCarrier, kCapsuleCarrierSpot.x, kCapsuleCarrierSpot.y, 0.0f, serial,
                        0, 9999);
        }
    }
    // Carriers are placed even when the EnemyL pool is missing: 5 on easy, 10 otherwise.
    if (enemyH != nullptr) {
        AddCarriersAtRandomCells(enemyH, 5);
        if (NotEasy()) {
            AddCarriersAtRandomCells(enemyH, 5);
        }
    }
}

void ControlEnemy::PlaceStage1() {
    ControlEnemyPartners& p = ControlEnemyPartners::Get();
    TaskEx* const enemyL = p.EnemyLPool();
    TaskEx* const enemyH = p.EnemyHPool();
    if (enemyL != nullptr) {
        AddFixed(enemyL, kHangar, kHangars);
        if (NotEasy()) {
            AddFixed(enemyL, kHangar, kHangarsNotEasy);
            AddFixed(enemyL, kMissilePost, kMissilePosts);
        }
        AddFixed(enemyL, kGunPost, kGunPosts);
        if (NotEasy()) {
            AddFixed(enemyL, kWanderingHull, kWanderingHulls);
        }
    }
    // When slot 0 is not locked or there is no EnemyH pool, the function returns before taking any
    // serial or random draw.
    if (!Locked(p.Ship(), 0) || enemyH == nullptr) {
        return;
    }
    // The wide-shot carrier drifts in some 500 px straight up the screen from the ship.
    const float t1 = kQuarterTurn - viewAngle;
    // cos(π/2 − a) is sin a and sin(a + π/2) is cos a, so the base is (cameraX − 500 sin a,
    // cameraY − 500 cos a); at viewAngle 0 it sits 500 px above the camera.
    const float bx = cameraX - std::cos(t1) * 500.0f;
    const float t2 = viewAngle + kQuarterTurn;
    const float by = cameraY - std::sin(t2) * 500.0f;
    const int32_t serial = TakeSerial();
    const int32_t ra = GameRand();
    // Heading from about 0.41 to 0.80: ra % 40 gives 0.00 to 0.39, then 0.21 and 0.2 are added; ra
    // 57 gives 0.17 + 0.41, about 0.58.
    const float a = static_cast<float>(static_cast<double>(ra % 40) / 100.0 + static_cast<double>(0.21f) +
                                       static_cast<double>(0.2f));
    const int32_t ry = GameRand();
    // For non-negative draws this offsets the base by −200 to +199 in y and, below, −300 to +299
    // in x; the draws go heading, then y, then x.
    const float y = static_cast<float>(static_cast<double>(ry % 400) + static_cast<double>(by) - 200.0);
    const int32_t rx = GameRand();
    const float x = static_cast<float>(static_cast<double>(rx % 600) + static_cast<double>(bx) - 300.0);
    p.AddEnemyH(enemyH, kItemCarrier, x, y, a, serial, 0);
}
