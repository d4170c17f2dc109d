/*
 * Supplies the shared helpers the enemy placer's stage sets draw on: a serial counter, difficulty
 * and loadout checks, a game-random draw reduced modulo n, and redraw loops that pick spawn points
 * relative to the camera. Every random value comes from R, which always consumes one GameRand draw
 * even when n is 0, so the number of draws per entry never depends on n. The Add functions take
 * each entry's serial before its draws and hand the entry to the ControlEnemyPartners singleton:
 * the L pool through AddEnemyL, the H pool through AddEnemyH.
 */
#include "ControlEnemyRows.h"

#include <cmath>

#include "ControlEnemyPartners.h"
#include "core/Random.h"
#include "core/globals.h"
#include "player/Player.h"

namespace placerows {

// Returns the current global objectSerial and advances it by one; callers take one per object they
// add.
int32_t TakeSerial() {
    const int32_t s = objectSerial;
    objectSerial += 1;
    return s;
}

bool NotEasy() {
    return difficulty != kEasy;
}

bool Locked(const TaskEx* player, int32_t code) {
    // The loadout is read through a downcast to Player, so a non-null pointer must really be a
    // Player; a slot holding kLocked counts as locked.
    return player != nullptr && static_cast<const Player*>(player)->loadout[code] == kLocked;
}

int32_t R(int32_t n) {
    // The draw is taken before the zero test so a zero range still consumes a random number. The
    // result keeps the sign of the draw under C++ %, so it lies in [0, n) only for non-negative
    // draws.
    const int32_t r = GameRand();
    return n == 0 ? 0 : r % n;
}

float Heading() {
    // Steps of 0.01 radian: r = 314 gives 3.14, so headings run from 0 to 6.27, just under a full
    // turn.
    const int32_t r = R(628);
    return static_cast<float>(static_cast<double>(r) / 100.0);
}

int32_t WorldW() {
    // Truncates toward zero: a width of 640.7 gives 640.
    return static_cast<int32_t>(worldWidth);
}

int32_t WorldH() {
    return static_cast<int32_t>(worldHeight);
}

float CameraDistance(float x, float y) {
    // No wraparound: a point just across the world's edge from the camera counts as far away.
    const float dx = cameraX - x;
    const float dy = cameraY - y;
    return std::sqrt(dx * dx + dy * dy);
}

namespace {

// Draws pairs with `draw` until `keep` accepts one or the tries run out (then the last pair).
template <typename Draw, typename Keep> Spot DrawUntil(Draw draw, Keep keep) {
    // The first pair is always drawn; the loop makes at most kMaxTries draws in all and returns
    // the last pair even if it fails the test.
    Spot s = draw();
    for (int32_t tries = 1; tries < kMaxTries && !keep(s); ++tries) {
        s = draw();
    }
    return s;
}

Spot FarQuarter() {
    const int32_t rx = R(WorldW() / 2);
    // With a width of 640, rx lies in [0, 320), so x lies in [320, 640): the quarter with the
    // larger coordinates. x is drawn before y.
    const float x = static_cast<float>(0.5 * static_cast<double>(worldWidth) + static_cast<double>(rx));
    const int32_t ry = R(WorldH() / 2);
    const float y = static_cast<float>(0.5 * static_cast<double>(worldHeight) + static_cast<double>(ry));
    return {x, y};
}

Spot NearQuarter() {
    const int32_t rx = R(WorldW() / 2);
    const int32_t ry = R(WorldH() / 2);
    // Both coordinates lie in the lower half of each axis, e.g. x in [0, 320) for a width of 640.
    return {static_cast<float>(rx), static_cast<float>(ry)};
}

} // namespace

Spot AwayFromCamera(float radius) {
    return DrawUntil(
        [] {
            // Any point of the whole world, x drawn before y.
            const int32_t rx = R(WorldW());
            const int32_t ry = R(WorldH());
            return Spot{static_cast<float>(rx), static_cast<float>(ry)};
        },
        [radius](Spot s) { return CameraDistance(s.x, s.y) >= radius; });
}

Spot FarQuarterAway(float radius) {
    return DrawUntil(FarQuarter, [radius](Spot s) { return CameraDistance(s.x, s.y) >= radius; });
}

Spot NearQuarterNear(float radius) {
    // The test is <=, so this loop keeps points within the radius, the reverse of the two loops
    // above.
    return DrawUntil(NearQuarter, [radius](Spot s) { return CameraDistance(s.x, s.y) <= radius; });
}

void AddAtRandomCells(TaskEx* enemyL, int32_t kind, int32_t count, int32_t n, float dx, float dy) {
    for (int32_t k = 0; k < count; ++k) {
        const int32_t serial = TakeSerial();
        // The order of draws is heading, then y, then x; changing it changes which random number
        // lands where.
        const float a = Heading();
        const int32_t ry = R(n);
        // Cells are 32 pixels: r(n) = 3 and dy = 16 give y = 112.
        const float y = static_cast<float>(32.0 * static_cast<double>(ry) + static_cast<double>(dy));
        const int32_t rx = R(n);
        const float x = static_cast<float>(32.0 * static_cast<double>(rx) + static_cast<double>(dx));
        ControlEnemyPartners::Get().AddEnemyL(enemyL, kind, x, y, a, serial, 0, 9999);
    }
}

void AddFixedRowsL(TaskEx* enemyL, const std::vector<FixedRow>& rows) {
    for (const FixedRow& row : rows) {
        // A row marked notEasy is skipped only on EASY; every other difficulty keeps it.
        if (row.notEasy && !NotEasy()) {
            continue;
        }
        for (const Spot& s : row.spots) {
            // One serial per point, taken in row order and then point order.
            const int32_t serial = TakeSerial();
            ControlEnemyPartners::Get().AddEnemyL(enemyL, row.kind, s.x, s.y, row.angle, serial, row.owner,
                                                  row.param);
        }
    }
}

void AddFixedRowH(TaskEx* enemyH, const FixedRow& row) {
    // The same difficulty filter as the L rows; AddEnemyH takes no param, so row.param is not
    // passed here.
    if (row.notEasy && !NotEasy()) {
        return;
    }
    for (const Spot& s : row.spots) {
        const int32_t serial = TakeSerial();
        ControlEnemyPartners::Get().AddEnemyH(enemyH, row.kind, s.x, s.y, row.angle, serial, row.owner);
    }
}

} // namespace placerows
