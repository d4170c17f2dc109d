// Steps of the boss frame a class can take over: the turning rule (aligned inside 0.01 of the
// heading, else 0.01 the short way round, the angle kept in 0 .. 6.283), the destruction's first
// step, burst and explosion priority, and a behaviour that ends the update.
#include "BossFixture.h"
#include "effects/Efect2.h"
#include "effects/Efect3.h"
#include "effects/Explosion.h"
#include "harness/Draws.h"
#include "hud/LifeBar.h"

namespace BossStepsTest_file {

namespace {

using namespace boss_test;

class Turner : public Boss {
  public:
    Turner() : Boss(BossClass::Boss2, 1, 0.0f, 0.0f, 1) {}
    using Boss::TurnToward;
};

// A class that takes every step over and notes it.
class Hooked : public Boss {
  public:
    Hooked(std::vector<std::string>* log) : Boss(BossClass::Boss2, 2000, cameraX, cameraY, 1), log_(log) {
        hp = maxHp = 10.0f;
        hitBoxCount = 1;
        FinishConstruction();
    }
    bool endUpdate = false;

  protected:
    void OnDestructionStart() override { log_->push_back("start"); }
    void DestructionBurst(float x, float y) override {
        log_->push_back("burst");
        if (void* block = AllocExplosion()) {
            new (block) Explosion(0, x, y, 1.0f, 1.0f, 0.0f, 0.0f);
        }
    }
    float ExplosionPriority() const override { return 0.676f; }
    void OnDestroyed() override { log_->push_back("destroyed"); }
    void DyingStep() override {}
    void Behave() override {
        attackPattern = 3;
        fireFlag = 1;
        worldX += 50.0f;
        if (endUpdate) {
            EndUpdate();
        }
    }
    bool FirePattern(int32_t) override {
        log_->push_back("fire");
        return true;
    }

  private:
    std::vector<std::string>* log_;
};

using BossStepsTest = BossFixture;

TEST_F(BossStepsTest, TheDestructionStartsWithTheClassStepAndBurstsTheClassWay) {
    AddStandIn(TaskGroup::Item);
    std::vector<std::string> log;
    Hooked* b = CreateBoss<Hooked>(0.55f, &log);
    b->hp = -100.0f;
    b->Update();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "start");
    EXPECT_EQ(links.log, std::vector<std::string>{"item"});
    EXPECT_EQ(log[1], "burst");
    EXPECT_EQ(log[2], "destroyed");
    ASSERT_EQ(CountTasksOfGroup(TaskGroup::Explosion), 1) << "the class's own burst only";
    EXPECT_FLOAT_EQ(FindTaskByGroup(TaskGroup::Explosion, 0)->priority, 0.676f);
}

TEST_F(BossStepsTest, ABehaviourThatEndsTheUpdateSkipsTheFireGateAndTheProjection) {
    struct Case {
        bool end;
        bool fired;
        bool projected;
    };
    for (const Case c : {Case{false, true, true}, Case{true, false, false}}) {
        std::vector<std::string> log;
        Hooked* b = CreateBoss<Hooked>(0.55f, &log);
        b->endUpdate = c.end;
        const float before = b->screenX;
        b->Update();
        EXPECT_EQ(!log.empty(), c.fired) << c.end;
        EXPECT_EQ(b->screenX != before, c.projected) << c.end;
        b->endUpdate = false;
        log.clear();
        b->Update();
        EXPECT_EQ(log.size(), 1u) << "the next update runs whole again";
        ReleaseTask(b);
    }
}

// A class whose end of a destroyed object may end the update, as a part does when it cannot finish
// the walk it makes there; every later step notes itself.
class EndsInItsDestruction : public Boss {
  public:
    EndsInItsDestruction(std::vector<std::string>* log, bool ends)
        : Boss(BossClass::Boss7, 1002, cameraX, cameraY, 1), ends_(ends), log_(log) {
        hp = maxHp = 10.0f;
        hitBoxCount = 1;
        FinishConstruction();
    }

  protected:
    void OnDestroyed() override {
        log_->push_back("destroyed");
        if (ends_) {
            EndUpdate();
        }
    }
    void DyingStep() override { log_->push_back("dying"); }
    void Behave() override {
        log_->push_back("behave");
        worldX += 50.0f;
        attackPattern = 3;
        fireFlag = 1;
    }
    bool FirePattern(int32_t) override {
        log_->push_back("fire");
        return true;
    }

  private:
    bool ends_;
    std::vector<std::string>* log_;
};

TEST_F(BossStepsTest, AnUpdateEndedInTheDestructionSkipsTheBurningTheBehaviourAndTheRest) {
    struct Case {
        bool ends;
        std::vector<std::string> steps;
        bool projected;
    };
    const Case cases[] = {
        {false, {"destroyed", "dying", "behave", "fire"}, true},
        {true, {"destroyed"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ends);
        std::vector<std::string> log;
        EndsInItsDestruction* b = CreateBoss<EndsInItsDestruction>(0.55f, &log, c.ends);
        b->hp = -96.0f;
        const float before = b->screenX;
        b->Update();
        EXPECT_EQ(log, c.steps);
        EXPECT_EQ(b->screenX != before, c.projected);
        log.clear();
        b->hp = -1.0f; // burning, above its threshold
        b->Update();
        EXPECT_EQ(log, (std::vector<std::string>{"dying", "behave", "fire"})) << "the next update runs whole";
        ReleaseTask(b);
    }
}

TEST_F(BossStepsTest, TurnsTheShortWayAndWraps) {
    struct Case {
        float angle, target;
        bool aligned;
        float after;
    };
    const Case cases[] = {
        {1.0f, 1.0f, true, 1.0f},        {1.0f, 1.0099f, true, 1.0f},     {1.0f, 0.9901f, true, 1.0f},
        {1.0f, 1.0101f, false, 1.01f},   {1.0f, 0.9899f, false, 0.99f},   {1.0f, 4.0f, false, 1.01f},
        {1.0f, 4.2f, false, 0.99f},      {0.005f, 6.28f, false, 6.278f},  {6.28f, 0.001f, false, 0.007f},
        {3.1415f, 3.2f, false, 3.1515f}, {3.1416f, 3.0f, false, 3.1316f}, {6.0f, 1.0f, false, 6.01f},
        {6.0f, 5.0f, false, 5.99f},      {0.0f, 3.1415f, false, 6.273f},  {0.0f, 3.1f, false, 0.01f},
    };
    Turner* t = CreateBoss<Turner>(0.5f);
    for (const Case& c : cases) {
        t->angle = c.angle;
        EXPECT_EQ(t->TurnToward(c.target), c.aligned) << c.angle << " toward " << c.target;
        EXPECT_NEAR(t->angle, c.after, 1e-5f) << c.angle << " toward " << c.target;
    }
}

// A core that runs the shared entry, burn and chase steps as its behaviour and notes its hooks.
class Stepper : public Boss {
  public:
    Stepper() : Boss(BossClass::Boss7, 10010, 2048.0f, 2048.0f, 1) {
        hp = maxHp = 100.0f;
        state = kEntering;
        scaleX = scaleY = 1.5f;
        speed = 5.0f;
        FinishConstruction();
    }
    using Boss::BurningSmoke;
    using Boss::ChaseApproach;
    using Boss::ChaseStep;
    using Boss::EntryStep;
    double floor = 1.0;
    int entryEnds = 0;
    int lifeBarsAtEntryEnd = -1;
    int flashesCleared = 0;

  protected:
    void Behave() override { EntryStep(floor); }
    void OnEntryEnd() override {
        entryEnds += 1;
        lifeBarsAtEntryEnd = CountTasksOfGroup(TaskGroup::LifeBar);
    }
    void OnFlashCleared() override { flashesCleared += 1; }
    void DyingStep() override {}
};

TEST_F(BossStepsTest, TheEntryShrinksToItsFloorThenEndsOnceBeforeTheLifeBar) {
    // The entry's length as the float scale falls by 0.005 a frame from 1.5: the last step leaves it
    // at 0.995 (0.795), just under its floor, and the next update ends the entry.
    struct Case {
        double floor;
        int frames; // updates until in play, the last one included
    };
    for (const Case c : {Case{1.0, 102}, Case{0.8, 142}}) {
        Stepper* b = CreateBoss<Stepper>(0.5f);
        b->floor = c.floor;
        const float y0 = b->worldY;
        int frames = 0;
        while (b->state != Boss::kInPlay && frames < 400) {
            b->Update();
            frames += 1;
            if (frames == 1) {
                EXPECT_EQ(b->state, Boss::kEntryGlow) << "it glows from its first frame";
            }
        }
        EXPECT_EQ(frames, c.frames) << c.floor;
        EXPECT_EQ(b->entryEnds, 1);
        EXPECT_EQ(b->lifeBarsAtEntryEnd, 0) << "the class step runs before the life bar is made";
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::LifeBar), 1);
        EXPECT_FLOAT_EQ(b->scaleX, static_cast<float>(c.floor));
        EXPECT_FLOAT_EQ(b->scaleY, static_cast<float>(c.floor));
        EXPECT_NEAR(b->worldY, y0 - 5.0f * static_cast<float>(frames), 1e-2f);
        b->Update();
        EXPECT_EQ(b->entryEnds, 1) << "an entry ends once";
        EXPECT_FALSE(b->EntryStep(c.floor));
        ReleaseTask(b);
        while (LifeBar* bar = static_cast<LifeBar*>(FindTaskByGroup(TaskGroup::LifeBar, 0))) {
            ReleaseTask(bar);
        }
    }
}

TEST_F(BossStepsTest, TheClassHearsWhenItsHitFlashIsCleared) {
    Stepper* b = CreateBoss<Stepper>(0.5f);
    b->state = Boss::kInPlay;
    b->Update();
    EXPECT_EQ(b->flashesCleared, 0);
    b->state = Boss::kHitFlash;
    b->Update();
    EXPECT_EQ(b->flashesCleared, 1);
    EXPECT_EQ(b->state, Boss::kInPlay);
    b->Update();
    EXPECT_EQ(b->flashesCleared, 1);
}

// A seed whose first draws meet `want`, so a case picks its path by the values it will draw.
template <class Pred> uint32_t SeedWhere(Pred want) {
    for (uint32_t seed = 1; seed < 100000; ++seed) {
        if (want(Draws(seed, 6))) {
            return seed;
        }
    }
    ADD_FAILURE() << "no seed found";
    return 0;
}

TEST_F(BossStepsTest, BurningSmokeDrawsItsSecondChanceOnlyWhenTheFirstFails) {
    // No pools: the draws alone show the path taken.
    struct Case {
        float hp;
        int first;  // the first draw % 3
        int second; // the second draw % 6 (-1: any)
        uint64_t draws;
    };
    const Case cases[] = {
        {-80.0f, 1, -1, 2}, // first chance: the coin, then no smoke pool to take a puff
        {-80.0f, 0, 2, 2},  // first fails on its draw; the second's range misses
        {-60.0f, 1, 2, 3},  // first's range misses; the second holds: the coin
        {-60.0f, 1, 3, 2},  // neither holds
        {-95.0f, 1, 2, 2},  // past both ranges
        {-70.0f, 1, 2, 2},  // both ranges are open at -70
    };
    Stepper* b = CreateBoss<Stepper>(0.5f);
    for (const Case& c : cases) {
        const uint32_t seed = SeedWhere([&](const std::vector<int32_t>& v) {
            return v[0] % 3 == c.first && (c.second < 0 || v[1] % 6 == c.second) &&
                   v[c.second < 0 ? 1 : 2] % 2 == 0;
        });
        Draws(seed, 0);
        b->hp = c.hp;
        EXPECT_EQ(DrawsMadeBy([&] { b->BurningSmoke(); }), c.draws) << c.hp << " " << c.first;
    }
}

TEST_F(BossStepsTest, BurningSmokeTakesItsScaleAndAngleInEachPoolsOrder) {
    Efect2* sparks = CreateTask<Efect2>(0.2f);
    Efect3* smoke = CreateTask<Efect3>(0.2f);
    Stepper* b = CreateBoss<Stepper>(0.5f);
    b->hp = -80.0f;
    // Coin 1: the spark pool, scale first, then the angle.
    uint32_t seed = SeedWhere([](const std::vector<int32_t>& v) { return v[0] % 3 == 1 && v[1] % 2 == 1; });
    std::vector<int32_t> v = Draws(seed, 4);
    b->BurningSmoke();
    ASSERT_EQ(sparks->usedCount(), 1);
    EXPECT_EQ(sparks->e.kind[0], 4);
    EXPECT_FLOAT_EQ(sparks->e.scaleX[0], static_cast<float>((v[2] % 100) / 100.0 + 2.0));
    EXPECT_FLOAT_EQ(sparks->e.angle[0], static_cast<float>((v[3] % 628) / 100.0));
    EXPECT_EQ(smoke->usedCount(), 0);
    // Coin 0: the smoke pool, angle first, then the scale.
    seed = SeedWhere([](const std::vector<int32_t>& v) { return v[0] % 3 == 1 && v[1] % 2 == 0; });
    v = Draws(seed, 4);
    b->BurningSmoke();
    ASSERT_EQ(smoke->usedCount(), 1);
    EXPECT_EQ(smoke->e.kind[0], 13);
    EXPECT_FLOAT_EQ(smoke->e.angle[0], static_cast<float>((v[2] % 628) / 100.0));
    EXPECT_FLOAT_EQ(smoke->e.scale[0], static_cast<float>((v[3] % 100) / 100.0 + 2.0));
    // Coin 1 without the spark pool: the scale is still drawn, the angle is not.
    ReleaseTask(sparks);
    seed = SeedWhere([](const std::vector<int32_t>& v) { return v[0] % 3 == 1 && v[1] % 2 == 1; });
    Draws(seed, 0);
    EXPECT_EQ(DrawsMadeBy([&] { b->BurningSmoke(); }), 3u);
}

TEST_F(BossStepsTest, TheChaseCoastsTurnsAndClosesInByItsRow) {
    const Boss::ChaseRow fast{.farAccel = 0.04f, .farCap = 4.0f, .turnOffset = 1.5708};
    const Boss::ChaseRow slow{.farAccel = 0.02f, .farCap = 2.0f, .turnOffset = 1.5707964f};
    Stepper* b = CreateBoss<Stepper>(0.5f);
    b->state = Boss::kInPlay;
    float heading = 0.0f;

    // Coasting: the speed falls by 0.02 while over 0, then the mode turns; it moves by the speed.
    b->moveMode = 8;
    b->speed = 0.01f;
    b->ChaseStep(fast, heading);
    EXPECT_EQ(b->moveMode, 8);
    EXPECT_NEAR(b->speed, -0.01f, 1e-6f);
    const float y = b->worldY;
    b->ChaseStep(fast, heading);
    EXPECT_EQ(b->moveMode, 551);
    EXPECT_NEAR(b->worldY, y + 0.01f, 1e-4f);

    // Turning: the countdown running out draws the chase's countdown.
    b->worldX = cameraX + 300.0f;
    b->worldY = cameraY;
    b->angle = 0.0f;
    b->counter = 1;
    b->speed = 1.0f;
    heading = 0.0f;
    b->ChaseStep(fast, heading);
    EXPECT_EQ(b->moveMode, 551);
    EXPECT_NEAR(b->angle, 0.01f, 1e-6f) << "toward the bearing plus a quarter turn";
    EXPECT_NEAR(b->speed, 0.98f, 1e-6f);
    EXPECT_NEAR(b->worldX, cameraX + 300.0f - 0.98f, 1e-3f) << "drifting on its old heading";
    std::vector<int32_t> v = Draws(777u, 1);
    b->ChaseStep(fast, heading);
    EXPECT_EQ(b->moveMode, 550);
    EXPECT_EQ(b->counter, v[0] % 200 + 100);

    // Chasing from afar: each row's acceleration up to its cap; heading toward the ship.
    struct Far {
        const Boss::ChaseRow* row;
        float from, to;
    };
    for (const Far f : {Far{&fast, 1.0f, 1.04f}, Far{&fast, 3.99f, 4.03f}, Far{&fast, 4.0f, 4.0f},
                        Far{&slow, 1.0f, 1.02f}, Far{&slow, 2.0f, 2.0f}}) {
        b->moveMode = 550;
        b->worldX = cameraX + 1000.0f;
        b->worldY = cameraY;
        b->speed = f.from;
        b->ChaseStep(*f.row, heading);
        EXPECT_NEAR(b->speed, f.to, 1e-5f) << f.from;
        EXPECT_NEAR(b->worldX, cameraX + 1000.0f - f.to, 1e-3f) << "closing in";
        EXPECT_NEAR(heading, 0.0f, 1e-6f);
    }

    // Near the ship, in the settled band, the countdown sends it back to turning (or not).
    for (const bool switches : {true, false}) {
        b->moveMode = 550;
        b->worldX = cameraX;
        b->worldY = cameraY + 200.0f;
        b->speed = 1.2f;
        b->counter = 0;
        v = Draws(4242u, 1);
        b->ChaseApproach(slow, heading, switches);
        EXPECT_EQ(b->moveMode, switches ? 551 : 550);
        EXPECT_EQ(b->counter, v[0] % 500 + 100);
        EXPECT_FLOAT_EQ(b->speed, 0.1f);
        EXPECT_NEAR(heading, 1.5707964f, 1e-6f);
    }
    // Near and slow it gains, near and fast it loses, without a draw.
    b->speed = 0.5f;
    EXPECT_EQ(DrawsMadeBy([&] { b->ChaseStep(slow, heading); }), 0u);
    EXPECT_NEAR(b->speed, 0.52f, 1e-6f);
    b->speed = 1.8f;
    b->ChaseStep(slow, heading);
    EXPECT_NEAR(b->speed, 1.78f, 1e-6f);
}

} // namespace

} // namespace BossStepsTest_file
