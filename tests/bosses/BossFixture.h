#pragma once
// A small running fight for the boss tests: a fresh task arena, a 4096 px square world with the
// camera in its middle, plain textures, a sprite that logs its draws, and a recorder in place of
// the bullet pool, the item pickups and the ship's damage.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bosses/Boss.h"
#include "bosses/BossLinks.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "hud/Score.h"
#include "platform/Graphics.h"
#include "platform/NullGraphics.h"

namespace boss_test {

// Counts the generator's draws made by `fn`.
template <class Fn> uint64_t DrawsMadeBy(Fn fn) {
    const uint64_t before = GameRandCount();
    fn();
    return GameRandCount() - before;
}

// The calls a boss makes into other subsystems, in order; `log` is shared with the probes.
class RecordingLinks : public BossLinks::Recorder {
  public:
    struct Shot {
        int32_t type;
        float x, y, angle, speed;
        int32_t timer;
        float scale;
        int32_t last;
    };
    struct Item {
        int32_t type;
        float x, y;
        int32_t value;
    };
    void AddShot(int32_t type, float x, float y, float angle, float speed, int32_t timer, float scale,
                 int32_t last) override {
        shots.push_back({type, x, y, angle, speed, timer, scale, last});
        log.push_back("shot");
    }
    void CancelAllShots() override {
        cancels += 1;
        log.push_back("cancel");
    }
    void AddItem(int32_t type, float x, float y, float, int32_t value) override {
        items.push_back({type, x, y, value});
        log.push_back("item");
    }
    void DropWreckItem(int32_t kind, float x, float y, float) override {
        wreckItems.push_back({kind, x, y, 0});
        log.push_back("wreck item");
    }
    void TakeDamage(TaskEx*, int32_t kind, float damage) override {
        damageKind = kind;
        damageTaken = damage;
        contacts += 1;
        log.push_back("contact");
    }
    void KnockBack(float x, float y, float limit, int32_t flag) override {
        knockX = x;
        knockY = y;
        knockLimit = limit;
        knockFlag = flag;
        knockBacks += 1;
    }

    std::vector<std::string> log;
    std::vector<Shot> shots;
    std::vector<Item> items;
    std::vector<Item> wreckItems;
    int cancels = 0;
    int contacts = 0;
    int knockBacks = 0;
    int32_t damageKind = 0, knockFlag = 0;
    float damageTaken = 0.0f, knockX = 0.0f, knockY = 0.0f, knockLimit = 0.0f;
};

// The generator's numbers, worked out apart from the game's own, to pin what a step draws.
class ReferenceRand {
  public:
    explicit ReferenceRand(uint32_t seed) : state_(seed) {}
    int32_t Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int32_t>((state_ >> 16) & 0x7fffu);
    }
    void Skip(uint64_t n) {
        for (uint64_t i = 0; i < n; ++i) {
            Next();
        }
    }

  private:
    uint32_t state_;
};

// The first boss object of `kind` as its class (null when there is none), and how many there are.
template <class B> B* BossOfKind(int32_t kind) {
    return static_cast<B*>(Boss::FindBossByKind(kind));
}
inline int32_t CountBossesOfKind(int32_t kind) {
    int32_t c = 0;
    for (int32_t n = 0; n < CountTasksOfGroup(TaskGroup::Boss); ++n) {
        c += FindTaskByGroup(TaskGroup::Boss, n)->kind == kind ? 1 : 0;
    }
    return c;
}
// Runs a spawned boss through its entry: the frames until its core was in the fight, -1 when it never
// was within 400.
inline int RunBossEntry(int32_t coreKind) {
    for (int frame = 1; frame <= 400; ++frame) {
        UpdateAllTasks();
        if (Boss::FindBossByKind(coreKind)->state == Boss::kInPlay) {
            return frame;
        }
    }
    return -1;
}

class BossFixture : public ::testing::Test {
  protected:
    // Plain white 512 px textures for every slot, made once for the whole test program: nothing
    // writes into them, and making 60 of them for each test was most of a test's time. A device of
    // their own keeps them; the draws go to each test's own device.
    static platform::Texture* const* PlainTextures() {
        static platform::NullGraphics owner;
        static std::vector<platform::Texture*> textures = [] {
            platform::Image img;
            img.width = img.height = 512;
            img.pixels.assign(512 * 512, 0xFFFFFFFFu);
            std::vector<platform::Texture*> made(kTextureSlotCount);
            for (auto& t : made) {
                t = owner.CreateTexture(img);
            }
            return made;
        }();
        return textures.data();
    }

    void SetUp() override {
        InitGameGlobals();
        InitTaskArena();
        runState = kRunRunning;
        stageId = 0;
        worldWidth = worldHeight = 4096.0f;
        cameraX = cameraY = 2048.0f;
        viewAngle = 0.0f;
        difficulty = 29;
        bossFrame = 0;
        gamePhase = 13;
        playerHitState = 2;
        enemyFireEnabled = 1;
        playerDockState = 2;
        drawCount = 0;
        hitTestCount = 0;
        for (int s = 0; s < kTextureSlotCount; ++s) {
            textureSlots[s] = PlainTextures()[s];
        }
        graphics.SetDrawLogSize(100000);
        sprite = std::make_unique<platform::Sprite>(&graphics);
        BossLinks::SetRecorder(&links);
        GameSrand(12345u);
    }
    void TearDown() override {
        BossLinks::SetRecorder(nullptr);
        for (auto& t : textureSlots) {
            t = nullptr;
        }
        ShutdownTaskArena();
    }

    // A task that only stands for a pool or a partner of that group.
    static TaskEx* AddStandIn(int32_t group, float priority = 0.1f) {
        TaskEx* t = CreateTask<TaskEx>(priority);
        t->groupId = group;
        return t;
    }
    static Score* AddScore(uint32_t points) {
        Score* s = CreateTask<Score>(0.1f, Score::kModeRun, 0);
        s->score = points;
        s->stageBest = 0;
        return s;
    }
    // The n-th task of a group, as its class.
    template <class T> static T* Nth(int32_t group, int32_t n) {
        return static_cast<T*>(FindTaskByGroup(group, n));
    }
    // A world point that projects onto the given screen point (view angle 0).
    static float WorldX(float screenX) { return cameraX + (screenX - viewAnchorX); }
    static float WorldY(float screenY) { return cameraY + (screenY - viewAnchorY); }

    RecordingLinks links;
    platform::NullGraphics graphics;
    std::unique_ptr<platform::Sprite> sprite;
};

// A boss of any class's row with one 16 px box at its position and a behaviour that records the
// frame's steps; the behaviour can be told to fire or to move.
class ProbeBoss : public Boss {
  public:
    ProbeBoss(BossClass c, int32_t probeKind, float x, float y, std::vector<std::string>* log)
        : Boss(c, probeKind, x, y, 7), log_(log) {
        hitBoxCount = 1;
        hitHalfW = hitHalfH = 16.0f;
        scaleX = scaleY = 1.0f;
        hp = maxHp = 100.0f;
        boxWorldX[0] = x;
        boxWorldY[0] = y;
        FinishConstruction();
    }
    using Boss::Burst;
    using Boss::DeleteSelf;
    void DyingStep() override {
        Note("dying");
        Boss::DyingStep();
    }
    void OnDestroyed() override {
        Note("destroyed");
        Boss::OnDestroyed();
    }
    using Boss::FinishConstruction;
    using Boss::Project;

    int32_t fireOnBehave = 0; // pattern to fire from the behaviour, 0 none
    float moveOnBehave = 0.0f;

  protected:
    void Behave() override {
        Note("behave state " + std::to_string(state));
        worldX += moveOnBehave;
        boxWorldX[0] = worldX;
        boxWorldY[0] = worldY;
        if (fireOnBehave != 0) {
            attackPattern = fireOnBehave;
            fireFlag = 1;
        }
    }
    bool FirePattern(int32_t pattern) override {
        Note("fire " + std::to_string(pattern));
        return true;
    }

  private:
    void Note(const std::string& what) {
        if (log_ != nullptr) {
            log_->push_back(what);
        }
    }
    std::vector<std::string>* log_; // the test's log, outside the arena
};

} // namespace boss_test
