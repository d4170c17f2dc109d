// The starting populations of stages 8, 9, 11 and 12: large objects as targets (stage 8 in the far
// quarter of its world, stage 9 at fixed points, stage 12 on a grid with random offsets) or pool
// targets at fixed points (stage 11), with the pool enemies scattered around them. The order of the
// rows is the order of the serials and of the random draws.
#include "ControlEnemy.h"
#include "ControlEnemyPartners.h"
#include "ControlEnemyRows.h"
#include "core/globals.h"

using namespace placerows;

namespace {

// Stage 8.
constexpr int32_t kStage8Target = 0, kLargeObject = 1, kNamedFighter = 0, kFarFighter = 25;
constexpr int32_t kNamedFighters = 120, kFarFighters = 120, kLargeObjects = 12;
struct NearObject {
    float dx, dy; // from the camera
    float size;
    float priority;
};
constexpr NearObject kNearObjects[] = {
    {.dx = -712.0f, .dy = 128.0f, .size = 0.5f, .priority = 0.4f},
    {.dx = 256.0f, .dy = 256.0f, .size = 0.4f, .priority = 0.39f},
    {.dx = -320.0f, .dy = 512.0f, .size = 0.3f, .priority = 0.38f},
};

// Stage 9.
constexpr int32_t kStage9Target = 200, kStage9Flyer = 1002, kStage9Hull = 200;
const FixedRow kStage9Targets[] = {
    {.kind = kStage9Target,
     .spots = {{640, 640}, {4096, 1056}, {4416, 2720}, {2208, 3008}, {2208, 4544}, {5440, 4416}}},
    {.kind = kStage9Target, .notEasy = true, .spots = {{2048, 768}, {5760, 2688}, {3680, 4736}}},
};

// Stage 11.
const std::vector<FixedRow> kStage11Targets = {
    {.kind = 410,
     .param = 0,
     .spots = {{0, 2624}, {768, 1856}, {2688, 1696}, {5664, 736}, {4416, 5408}, {4416, 3520}, {4960, 1920}}},
    {.kind = 410, .param = 0, .notEasy = true, .spots = {{2784, 6208}, {5600, 4960}, {4192, 4320}}},
};
constexpr int32_t kStage11Flyer = 17, kStage11Escort = 18;

// Stage 12.
constexpr int32_t kStage12Target = 205, kStage12Flyer = 1500, kStage12Swarm = 1501;

constexpr float kObjectPriority = 0.66f;

// A size of r(1000) / 4000 and the priority that goes with it.
float DrawSize() {
    const int32_t r = R(1000);
    return static_cast<float>(static_cast<double>(r) / 4000.0);
}
float SizedPriority(float size) {
    return size / 10.0f + 0.35f;
}

// r(2000) / 10000 + offset, the offset a single-precision constant.
float TurnNear(float offset) {
    const int32_t r = R(2000);
    return static_cast<float>(static_cast<double>(r) / 10000.0 + static_cast<double>(offset));
}

// An object row's tail: the block at that priority, then the serial and the heading; a failed
// allocation takes neither.
void MakeObject(int32_t kind, Spot at, float size, float priority, float headingOffset) {
    ControlEnemyPartners& p = ControlEnemyPartners::Get();
    void* const block = p.AllocEnemyM(priority);
    if (block == nullptr) {
        return;
    }
    const int32_t serial = TakeSerial();
    const float a = TurnNear(headingOffset);
    p.MakeEnemyM(block, kind, at.x, at.y, a, serial, 0, size, 0);
}

// An object facing angle 0 at the usual priority.
void MakeUnturnedObject(int32_t kind, Spot at) {
    ControlEnemyPartners& p = ControlEnemyPartners::Get();
    void* const block = p.AllocEnemyM(kObjectPriority);
    if (block == nullptr) {
        return;
    }
    const int32_t serial = TakeSerial();
    p.MakeEnemyM(block, kind, at.x, at.y, 0.0f, serial, 0, 0.0f, 0);
}

void AddAwayH(TaskEx* enemyH, int32_t kind, int32_t count, float radius, int32_t owner) {
    for (int32_t n = 0; n < count; ++n) {
        const int32_t serial = TakeSerial();
        const Spot s = AwayFromCamera(radius);
        ControlEnemyPartners::Get().AddEnemyH(enemyH, kind, s.x, s.y, 0.0f, serial, owner);
    }
}

int32_t Stage8Targets() {
    return difficulty == kEasy ? 14 : (difficulty == kHard ? 25 : 20);
}

} // namespace

void ControlEnemy::PlaceStage8() {
    ControlEnemyPartners& p = ControlEnemyPartners::Get();
    TaskEx* const enemyL = p.EnemyLPool();
    if (enemyL == nullptr) {
        return;
    }
    // Nothing before the named fighters may take an EnemyL entry: they and their markers fill the
    // pool's first 240 entries, which the stage reads by index.
    for (int32_t n = Stage8Targets(); n > 0; --n) {
        const Spot at = FarQuarterAway(3000.0f);
        const float size = DrawSize();
        MakeObject(kStage8Target, at, size, SizedPriority(size), 1.47075f);
    }
    for (int32_t i = 0; i < kLargeObjects; ++i) {
        if (i < 3) {
            const NearObject& o = kNearObjects[i];
            const Spot at = {static_cast<float>(static_cast<double>(cameraX) + static_cast<double>(o.dx)),
                             static_cast<float>(static_cast<double>(cameraY) + static_cast<double>(o.dy))};
            MakeObject(kLargeObject, at, o.size, o.priority, -2.47075f);
        } else {
            const Spot at = NearQuarterNear(3000.0f);
            const float size = DrawSize();
            MakeObject(kLargeObject, at, size, SizedPriority(size), -2.47075f);
        }
    }
    for (int32_t k = 0; k < kNamedFighters; ++k) {
        const int32_t serial = TakeSerial();
        const Spot at = NearQuarterNear(k <= 20 ? 2000.0f : 5000.0f);
        p.AddEnemyL(enemyL, kNamedFighter, at.x, at.y, -viewAngle, serial, -1, 9999);
    }
    for (int32_t k = 0; k < kFarFighters; ++k) {
        const int32_t serial = TakeSerial();
        const Spot at = FarQuarterAway(1000.0f);
        p.AddEnemyL(enemyL, kFarFighter, at.x, at.y, 0.0f, serial, -1, 9999);
    }
}

void ControlEnemy::PlaceStage9() {
    ControlEnemyPartners& p = ControlEnemyPartners::Get();
    TaskEx* const enemyL = p.EnemyLPool();
    TaskEx* const enemyH = p.EnemyHPool();
    for (const FixedRow& row : kStage9Targets) {
        if (row.notEasy && !NotEasy()) {
            continue;
        }
        for (const Spot& s : row.spots) {
            MakeUnturnedObject(row.kind, s);
        }
    }
    if (NotEasy() && enemyH != nullptr) {
        AddAwayH(enemyH, kStage9Flyer, 1, 800.0f, 0);
    }
    if (enemyL != nullptr) {
        // Scattered at any whole pixel: x drawn first, then y.
        for (int32_t n = NotEasy() ? 20 : 10; n > 0; --n) {
            const int32_t serial = TakeSerial();
            const int32_t rx = R(WorldW());
            const float x = static_cast<float>(static_cast<double>(rx) + 16.0);
            const int32_t ry = R(WorldH());
            const float y = static_cast<float>(static_cast<double>(ry) - 16.0);
            p.AddEnemyL(enemyL, kStage9Hull, x, y, 0.0f, serial, 0, 9999);
        }
    }
}

void ControlEnemy::PlaceStage11() {
    ControlEnemyPartners& p = ControlEnemyPartners::Get();
    TaskEx* const enemyL = p.EnemyLPool();
    TaskEx* const enemyH = p.EnemyHPool();
    if (enemyL != nullptr) {
        AddFixedRowsL(enemyL, kStage11Targets);
    }
    if (enemyH != nullptr) {
        AddAwayH(enemyH, kStage11Flyer, 150, 800.0f, -1);
        AddAwayH(enemyH, kStage11Escort, 50, 800.0f, -1);
    }
}

void ControlEnemy::PlaceStage12() {
    ControlEnemyPartners& p = ControlEnemyPartners::Get();
    TaskEx* const enemyH = p.EnemyHPool();
    // A grid of cells 1000 x 1300 px, each point within 200 px of its corner; the cells (2, 1) and
    // (2, 2) make their draws and stay empty.
    const int32_t columns = NotEasy() ? 4 : 3;
    for (int32_t i = 0; i < columns; ++i) {
        for (int32_t j = 0; j < 3; ++j) {
            const int32_t rx = R(400);
            const float x = static_cast<float>(1000.0 * i + static_cast<double>(rx) - 200.0);
            const int32_t ry = R(400);
            const float y = static_cast<float>(1300.0 * j + static_cast<double>(ry) - 200.0);
            if (i == 2 && j >= 1) {
                continue;
            }
            MakeUnturnedObject(kStage12Target, {x, y});
        }
    }
    if (enemyH != nullptr) {
        AddAwayH(enemyH, kStage12Flyer, 20, 1000.0f, -1);
        AddAwayH(enemyH, kStage12Swarm, 300, 1000.0f, -1);
    }
}
