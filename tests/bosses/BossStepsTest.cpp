// Steps of the boss frame a class can take over: the turning rule (aligned inside 0.01 of the
// heading, else 0.01 the short way round, the angle kept in 0 .. 6.283), the destruction's first
// step, burst and explosion priority, and a behaviour that ends the update.
#include "BossFixture.h"
#include "effects/Explosion.h"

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

} // namespace
