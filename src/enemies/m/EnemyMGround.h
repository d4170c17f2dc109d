#pragma once
// What the structures and the wall segments standing on pool entries share: the pool they stand on
// (EnemyZ in the final stage, EnemyL elsewhere), the read of their entry, the parallax place of
// their upper part and box layouts given as data: runs of boxes in a line, and bends that move
// single boxes off the line.
#include <cstdint>

#include "enemies/pool/EntryInfo.h"

class EnemyM;

namespace EnemyMGround {

// A coordinate of a layout: c + v·s + w·dy, where s is -32 for the first kind of a mirrored pair
// and +32 for the second, and dy the segment's own step.
struct Coord {
    float c = 0.0f;
    float v = 0.0f;
    float w = 0.0f;
};

// Where a run's offsets start: the shifted point (entry + dx, dy), the entry's ground point, or
// the ground x with the shifted y.
enum class Anchor : uint8_t { Shifted, Ground, GroundX };

// Boxes first .. first + count - 1 at origin + step·(i - first).
struct Run {
    int8_t first = 0;
    int8_t count = 0;
    Coord x, y;
    float stepX = 0.0f, stepY = 0.0f;
    Anchor anchor = Anchor::Shifted;
};

// When a bend applies, by the segment's kindParam (the map code that placed it).
enum class When : uint8_t { Always, ParamIs, ParamIsNot };

// One box moved off its run.
struct Bend {
    int8_t box = -1; // -1 ends the list
    Coord x, y;
    When when = When::Always;
    int32_t param = 0;
};

constexpr int kMaxRuns = 8;
constexpr int kMaxBends = 4;

struct Layout {
    int32_t count = 0; // boxes placed; also the object's hitBoxCount
    Run runs[kMaxRuns];
    Bend bends[kMaxBends];
};

// The entry an object stands on.
struct Linked {
    bool pool = false;    // false: no pool task in this stage
    bool inRange = false; // false: linkId lies outside the pool (the record reads as free)
    EntryInfo info{};
};

Linked ReadLinkedEntry(int32_t linkId);

// The wall segments made from the stage maps (702 .. 797, 802 .. 817, 852 .. 897).
bool IsWallKind(int32_t kind);

// The entry's screen point lies strictly inside the play field widened by `margin`, or the player
// is respawning (then every object places its boxes).
bool InView(const EntryInfo& info, float margin);

// The upper part's place: the entry's ground point pushed away from the camera by 1/divisor.
void PlaceWithParallax(EnemyM& m, const EntryInfo& info);

// The layout's boxes around the ground point (ex, ey), with the segment's (dx, dy), mirror sign and
// kindParam, into xs, ys (room for EnemyM::kMaxBoxes).
void PlaceBoxes(const Layout& layout, float ex, float ey, float dx, float dy, float sign, int32_t kindParam,
                float* xs, float* ys);

// What a wall kind shows in a stage: its cell and sheet, and its box offsets from its base's
// ground point with its own step (the art painter draws each wall along them). False for a kind
// that is no wall segment.
struct WallArt {
    float left, top, right, bottom;
    int32_t slot;
    int32_t boxes;
    float xs[50], ys[50];
};
bool DescribeWall(int32_t kind, int32_t stage, int32_t kindParam, WallArt& out);

} // namespace EnemyMGround
