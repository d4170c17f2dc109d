#pragma once
// The pieces the enemy placer's stage sets are built from: serials, the difficulty and loadout
// tests, rows of fixed points, and the random position forms (a cell of the map, a point kept away
// from the camera, a point in the far or near quarter of the world kept away from or near to it).
// Every form draws x before y unless its name says otherwise, and takes one draw per coordinate.
#include <cstdint>
#include <vector>

class TaskEx;

namespace placerows {

constexpr int32_t kEasy = 29, kHard = 28, kLocked = 99;
// A quarter turn as the sets write it (not pi / 2).
constexpr float kQuarterTurn = 1.57075f;
// A redraw loop gives up after this many pairs and keeps the last one.
constexpr int32_t kMaxTries = 10000;

struct Spot {
    float x, y;
};

// One row of entries at fixed points, all alike but for the point.
struct FixedRow {
    int32_t kind;
    float angle = 0.0f;
    int32_t owner = 0;
    int32_t param = 9999;
    bool notEasy = false; // left out on EASY
    std::vector<Spot> spots;
};

int32_t TakeSerial();
bool NotEasy();
// Without a ship nothing counts as locked.
bool Locked(const TaskEx* player, int32_t code);

// One draw reduced modulo n; 0 (the draw still made) when n is 0.
int32_t R(int32_t n);
// A heading of r(628) / 100 radians.
float Heading();
// The world's size truncated to whole pixels.
int32_t WorldW();
int32_t WorldH();
// Straight-line distance to the camera in single precision, without wrapping.
float CameraDistance(float x, float y);

// x = r(W), y = r(H), drawn again while closer to the camera than `radius`.
Spot AwayFromCamera(float radius);
// x = worldWidth / 2 + r(W / 2), y likewise, drawn again while closer than `radius`.
Spot FarQuarterAway(float radius);
// x = r(W / 2), y = r(H / 2), drawn again while farther than `radius`.
Spot NearQuarterNear(float radius);

// Each entry takes its serial, then draws its heading, y and x: (32 r(n) + dx, 32 r(n) + dy).
void AddAtRandomCells(TaskEx* enemyL, int32_t kind, int32_t count, int32_t n, float dx, float dy);
// Each point of each row that the difficulty keeps takes its serial and is added in order.
void AddFixedRowsL(TaskEx* enemyL, const std::vector<FixedRow>& rows);
void AddFixedRowH(TaskEx* enemyH, const FixedRow& row);

} // namespace placerows
