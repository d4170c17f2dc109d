#pragma once
// A run around one parts pool on the headless game (so sounds can be counted): the globals of a stage
// in play, the pool's calls into the bullet, item and large-enemy pools recorded, a block-field stage
// with a small overlay map, a fake boss and a fake spoke owner, and the arena filled on demand.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bosses/Boss.h"
#include "core/Random.h"
#include "harness/Draws.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Explosion.h"
#include "enemies/m/EnemyM.h"
#include "enemies/pool/EnemyPartners.h"
#include "enemies/x/EnemyX.h"
#include "hud/Score.h"
#include "player/Player.h"
#include "stages/StageGrid.h"
#include "text/TextFixtures.h"

namespace xtest {

struct Call {
    std::string what;
    int32_t kind;
    float x, y, angle, speed;
    int32_t a, b; // timer and extra of a bullet; value of an item; serial and link of a large enemy
    float scale;
};
inline std::vector<Call> calls;
inline int enemyMRoom = -1; // how many more large enemies the fake arena takes (-1: any number)

class Partners : public EnemyPartners {
  public:
    void AddEnemyShot(TaskEx*, int32_t type, float x, float y, float angle, float speed, int32_t timer,
                      float scale, int32_t extra) override {
        calls.push_back({"shot", type, x, y, angle, speed, timer, extra, scale});
    }
    void CancelAllShots(TaskEx*) override {}
    void AddMyShot(TaskEx*, int32_t, float, float, float, int32_t, float, float, int32_t) override {}
    void AddLowShot(TaskEx*, int32_t, float, float, float, int32_t, float, float, float, int32_t) override {}
    void AddItem(TaskEx*, int32_t type, float x, float y, float, int32_t value) override {
        calls.push_back({"item", type, x, y, 0.0f, 0.0f, value, 0, 0.0f});
    }
    void AddEnemyH(TaskEx*, int32_t, float, float, float, int32_t, int32_t) override {}
    void DestroyOwnedEnemyH(TaskEx*, int32_t) override {}
    bool AddEnemyM(float priority, int32_t kind, float x, float y, float angle, int32_t serial, int32_t link,
                   float size, int32_t) override {
        if (enemyMRoom == 0) {
            return false;
        }
        if (enemyMRoom > 0) {
            --enemyMRoom;
        }
        calls.push_back({"enemym", kind, x, y, angle, priority, serial, link, size});
        return true;
    }
};

inline std::vector<Call> Named(const char* what) {
    std::vector<Call> out;
    for (const Call& c : calls) {
        if (c.what == what) {
            out.push_back(c);
        }
    }
    return out;
}

// The first seed whose first n numbers pass the test (the test states the property it needs).
template <class Pred> uint32_t SeedWhere(int n, Pred ok) {
    for (uint32_t seed = 1; seed < 2000000; ++seed) {
        if (ok(Draws(seed, n))) {
            return seed;
        }
    }
    ADD_FAILURE() << "no seed found";
    return 1;
}

inline float SwingStepOf(int32_t r) {
    return static_cast<float>(r % 3000) / 1000000.0f + 0.001f;
}

// The block field: a 16 x 16 overlay map of 32 px cells.
class FieldStage : public StageGrid<16, true> {
  public:
    FieldStage() {
        objectMapCols = objectMapRows = 16;
        mapCols = mapRows = 16;
    }
    void Update() override {}
    int32_t& Cell(float x, float y) {
        const int32_t col = static_cast<int32_t>(x / 32.0f) % 16;
        const int32_t row = static_cast<int32_t>(y / 32.0f) % 16;
        return objectMap[row * 16 + col];
    }
    int32_t& Tile(float x, float y) {
        const int32_t col = static_cast<int32_t>(x / 32.0f) % 16;
        const int32_t row = static_cast<int32_t>(y / 32.0f) % 16;
        return cells[row * 16 + col];
    }
};

class EnemyXTest : public texttest::SoundTest {
  protected:
    void SetUp() override {
        texttest::SoundTest::SetUp();
        runState = 2;
        stageId = 12;
        cameraX = cameraY = 5000.0f;
        worldWidth = worldHeight = 8192.0f;
        viewAngle = 0.0f;
        viewAnchorX = 400.0f;
        viewAnchorY = 512.0f;
        fieldLeft = 0.0f;
        fieldRight = 800.0f;
        fieldTop = 0.0f;
        fieldBottom = 768.0f;
        sceneFrame = 1000;
        difficulty = 2;
        gamePhase = 2;
        objectSerial = 10000;
        escortKillCount = 0;
        playerHitState = 2;
        calls.clear();
        enemyMRoom = -1;
        EnemyPartners::SetOverride(&partners_);
        GameSrand(1);
        pool = CreateTask<EnemyX>(0.65f);
        ASSERT_NE(pool, nullptr);
    }
    void TearDown() override {
        ReleaseFiller();
        EnemyPartners::SetOverride(nullptr);
    }

    // Adds an entry at (dx, dy) from the camera with the next serial; answers the index it took.
    int32_t Put(int32_t kind, float dx, float dy, int32_t owner = 0, int32_t param = 0, float angle = 0.0f) {
        int32_t free = 0;
        while (free < EnemyX::kEntries && pool->e.kind[free] != kFreeEntryKind) {
            ++free;
        }
        const int32_t s = objectSerial;
        objectSerial += 1;
        pool->AddEntry(kind, cameraX + dx, cameraY + dy, angle, s, owner, param);
        return free;
    }
    static TaskEx* Partner(int32_t group) {
        TaskEx* t = CreateTask<TaskEx>(0.5f);
        t->groupId = group;
        return t;
    }
    // The ship at the view anchor (box 6 x 6 each side), hurt but never destroyed below 99990.
    static Player* Ship() {
        const int32_t loadout[Player::kLoadoutWords] = {};
        Player* p = CreateTask<Player>(0.67f, 2, loadout);
        p->state = PlayerState::Flying;
        p->shield = p->shieldMax = 1.0e6f;
        p->shieldWorking = 1;
        p->hitThisFrame = -1;
        p->worldX = cameraX;
        p->worldY = cameraY;
        p->screenX = viewAnchorX;
        p->screenY = viewAnchorY;
        p->hitHalfW = p->hitHalfH = 6.0f;
        return p;
    }
    // A group-7 record standing for the stage-12 boss.
    static Boss* FakeBoss(int32_t kind = 10013) {
        Boss* b = CreateTask<Boss>(0.6f);
        b->kind = kind;
        b->worldX = cameraX;
        b->worldY = cameraY - 300.0f;
        b->angle = 0.0f;
        b->scaleX = b->scaleY = 1.0f;
        b->hp = 5000.0f;
        b->alpha = 255;
        b->state = 2;
        b->hitLayer = 76;
        b->moveMode = 2;
        return b;
    }
    // A group-1 record standing for a spoke owner.
    static EnemyM* FakeOwner(int32_t serial, float turnRate) {
        EnemyM* m = CreateTask<EnemyM>(0.6f);
        m->serial = serial;
        m->worldX = cameraX;
        m->worldY = cameraY - 200.0f;
        m->scaleX = m->scaleY = 1.0f;
        m->turnRate = turnRate;
        m->hp = 100.0f;
        m->alpha = 255;
        m->state = 2;
        m->hitLayer = 76;
        return m;
    }
    static FieldStage* Field() { return CreateTask<FieldStage>(0.2f); }
    static int ExplosionCount() { return CountTasksOfGroup(TaskGroup::Explosion); }
    // Takes every block the arena has left, down to the size of one explosion.
    void FillArena() {
        const uint32_t smallest = sizeof(Explosion);
        for (uint32_t size = 1024u * 1024u; size >= smallest;
             size = size / 2 > smallest ? size / 2 : smallest) {
            while (void* block = AllocTask(size, 0.9f)) {
                filler.push_back(block);
            }
            if (size == smallest) {
                break;
            }
        }
    }
    void ReleaseFiller() {
        for (void* block : filler) {
            ReleaseTask(static_cast<Task*>(block));
        }
        filler.clear();
    }

    Partners partners_;
    EnemyX* pool = nullptr;
    std::vector<void*> filler;
};

} // namespace xtest
