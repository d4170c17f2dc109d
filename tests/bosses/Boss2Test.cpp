// The third stage's boss: the formation the spawn makes, the core's course, the lost drive pods,
// the fire timers, the turrets' range, the missile salvo, contact and the end of the fight.
#include <cmath>
#include <set>

#include "BossFixture.h"
#include "bosses/Boss2.h"
#include "core/KeyGet.h"
#include "harness/DigestCoverage.h"
#include "stages/ControlEnemy.h"

namespace Boss2Test_file {

namespace {

using namespace boss_test;

// The recorder, also watching the enemy pools and the EnemyM objects.
class FormationLinks : public RecordingLinks {
  public:
    struct Entry {
        int32_t kind;
        float x, y, angle;
        int32_t serial, owner;
    };
    void AddEnemyL(int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner,
                   int32_t) override {
        enemyL.push_back({kind, x, y, angle, serial, owner});
    }
    void AddEnemyH(int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner) override {
        enemyH.push_back({kind, x, y, angle, serial, owner});
    }
    bool AddEnemyM(float, int32_t kind, float x, float y, float angle, int32_t serial, int32_t link, float,
                   int32_t) override {
        enemyM.push_back({kind, x, y, angle, serial, link});
        return true;
    }
    std::vector<Entry> enemyL, enemyH, enemyM;
};

class Boss2Test : public BossFixture {
  protected:
    static float OnTorus(float d) {
        while (d >= 2048.0f) {
            d -= 4096.0f;
        }
        while (d < -2048.0f) {
            d += 4096.0f;
        }
        return d;
    }
    void SetUp() override {
        BossFixture::SetUp();
        formation = {};
        BossLinks::SetRecorder(&formation);
    }
    // A fresh fixture on another difficulty, for one row of a table.
    void Restart(int32_t difficultyCode) {
        TearDown();
        SetUp();
        difficulty = difficultyCode;
    }
    static Boss2* Find(int32_t kind) { return static_cast<Boss2*>(Boss::FindBossByKind(kind)); }
    // The whole formation, through the stage's boss request.
    void Spawn() {
        stageId = 2;
        ControlEnemy* placer = CreateTask<ControlEnemy>(0.9f);
        gamePhase = ControlEnemy::kPhaseBossRequested;
        placer->SpawnBoss();
    }
    // A core past its entry, on its course at the given step, 300 px ahead of the ship.
    Boss2* CourseCore(int32_t step, float speed) {
        Boss2* core = CreateBoss<Boss2>(0.5509f, Boss2::kCore, cameraX, cameraY - 300.0f, 1, 0);
        core->state = Boss::kInPlay;
        core->hitLayer = 76;
        core->alpha = 255;
        core->scaleX = core->scaleY = 1.0f;
        core->counter = -1;
        core->counter2 = step;
        core->speed = speed;
        return core;
    }
    KeyGet* Keys(float topSpeed) {
        int32_t loadout[KeyGet::kLoadoutWords] = {};
        KeyGet* keys = CreateTask<KeyGet>(KeyGet::kPriority, loadout, KeyGet::kModeGarage, 3, 100, 0);
        keys->maxHp = topSpeed;
        return keys;
    }

    FormationLinks formation;
};

TEST_F(Boss2Test, SpawnMakesTheFormationPerDifficulty) {
    struct Case {
        int32_t difficulty;
        int32_t objects; // group-7 tasks
        bool missilePods;
        float coreHp;
        int32_t coreAward;
    };
    const Case cases[] = {
        {29, 19, false, 700.0f, 15000},
        {2, 21, true, 900.0f, 18000},
        {28, 21, true, 1200.0f, 22500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Restart(c.difficulty);
        AddStandIn(TaskGroup::EnemyL);
        objectSerial = 500;
        Spawn();
        EXPECT_EQ(gamePhase, ControlEnemy::kPhaseBossPlaced);
        ASSERT_EQ(CountTasksOfGroup(TaskGroup::Boss), c.objects);
        EXPECT_EQ(Find(Boss2::kMissilePod) != nullptr, c.missilePods);
        EXPECT_EQ(Find(Boss2::kMissilePodOpposite) != nullptr, c.missilePods);
        const Boss2* core = Find(Boss2::kCore);
        ASSERT_NE(core, nullptr);
        EXPECT_EQ(core->serial, 500);
        EXPECT_EQ(core->hp, c.coreHp);
        EXPECT_EQ(core->scoreAward, c.coreAward);
        // Six decorations on each arm's pool, one on each drive pod; one object on each arm.
        ASSERT_EQ(formation.enemyL.size(), 8u);
        ASSERT_EQ(formation.enemyM.size(), 2u);
        // Every object and decoration took its own serial, in one run with no gap.
        std::set<int32_t> serials;
        for (int32_t n = 0; n < CountTasksOfGroup(TaskGroup::Boss); ++n) {
            serials.insert(Nth<Boss>(TaskGroup::Boss, n)->serial);
        }
        for (const auto& e : formation.enemyL) {
            serials.insert(e.serial);
        }
        for (const auto& e : formation.enemyM) {
            serials.insert(e.serial);
        }
        const size_t total = static_cast<size_t>(c.objects) + 10u;
        EXPECT_EQ(serials.size(), total);
        EXPECT_EQ(*serials.begin(), 500);
        EXPECT_EQ(*serials.rbegin(), 500 + static_cast<int32_t>(total) - 1);
        EXPECT_EQ(objectSerial, 500 + static_cast<int32_t>(total));
    }
}

TEST_F(Boss2Test, AnArmCarriesItsTurretsAndDecorationsOnItsOwnSerials) {
    AddStandIn(TaskGroup::EnemyL);
    objectSerial = 40;
    const Boss2* arm = CreateBossPart<Boss2>(0.551f, Boss2::kArmOpposite, 368.0f, 108.0f, 0);
    EXPECT_EQ(arm->serial, 40);
    EXPECT_EQ(objectSerial, 49);
    // The four small turrets come first, each with the next serial, mirrored for this arm.
    const float turretX[4] = {176.0f, 112.0f, -16.0f, -80.0f};
    int32_t turrets = 0;
    for (int32_t n = 0; n < CountTasksOfGroup(TaskGroup::Boss); ++n) {
        const Boss2* t = Nth<Boss2>(TaskGroup::Boss, n);
        if (t->kind != Boss2::kSubTurret) {
            continue;
        }
        EXPECT_EQ(t->serial, 41 + turrets);
        EXPECT_EQ(t->mountX, turretX[turrets]);
        EXPECT_EQ(t->mountY, 12.0f);
        EXPECT_EQ(t->linkId, Boss2::kArmOpposite);
        ++turrets;
    }
    EXPECT_EQ(turrets, 4);
    const float decorX[3] = {-144.0f, -80.0f, 32.0f};
    const float decorY[3] = {152.0f, 160.0f, 160.0f};
    ASSERT_EQ(formation.enemyL.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(formation.enemyL[i].kind, 3000);
        EXPECT_EQ(formation.enemyL[i].x, decorX[i]);
        EXPECT_EQ(formation.enemyL[i].y, decorY[i]);
        EXPECT_EQ(formation.enemyL[i].serial, 45 + i);
        EXPECT_EQ(formation.enemyL[i].owner, Boss2::kArmOpposite);
    }
    ASSERT_EQ(formation.enemyM.size(), 1u);
    EXPECT_EQ(formation.enemyM[0].x, -236.0f);
    EXPECT_EQ(formation.enemyM[0].y, 112.0f);
    EXPECT_EQ(formation.enemyM[0].serial, 48);
    EXPECT_EQ(formation.enemyM[0].owner, Boss2::kArmOpposite);
}

TEST_F(Boss2Test, WithoutAnEnemyPoolTheArmMakesNoDecorationsAndTakesNoSerialForThem) {
    objectSerial = 40;
    CreateBossPart<Boss2>(0.551f, Boss2::kArm, 272.0f, 108.0f, 0);
    EXPECT_TRUE(formation.enemyL.empty());
    EXPECT_EQ(objectSerial, 46) << "the arm, four turrets and the one object";
}

TEST_F(Boss2Test, TheCoursePinnedAtItsTurns) {
    // From the course's start at 4.0 px per frame: 199 frames right, 400 left, 200 right, then the
    // dash, which turns the core and (with no keys) keeps its speed.
    Boss2* core = CourseCore(0, 4.0f);
    const float x0 = core->worldX, y0 = core->worldY;
    const float along = std::cos(1.0f - 1.5707964f) * 4.0f, down = std::sin(1.0f - 1.5707964f) * 4.0f;
    struct Mark {
        int32_t step;
        float dx;   // the course's own sideways steps so far
        float turn; // the angle by then
    };
    const Mark marks[] = {{200, 199.0f - 1.0f, 1.0f},
                          {600, 199.0f - 400.0f + 1.0f, 1.0f},
                          {800, 199.0f - 400.0f + 200.0f, 1.001f}};
    int32_t frame = 0;
    for (const Mark& m : marks) {
        while (frame < m.step) {
            core->Update();
            ++frame;
            ASSERT_EQ(core->counter2, frame);
        }
        SCOPED_TRACE(m.step);
        // Compared on the torus: the core may have gone round the 4096 px world.
        EXPECT_NEAR(OnTorus(core->worldX - x0 - (m.dx + along * static_cast<float>(frame))), 0.0f, 0.25f);
        EXPECT_NEAR(OnTorus(core->worldY - y0 - down * static_cast<float>(frame)), 0.0f, 0.25f);
        EXPECT_FLOAT_EQ(core->angle, m.turn);
        EXPECT_FLOAT_EQ(core->speed, 4.0f);
    }
    while (frame < 1099) {
        core->Update();
        ++frame;
    }
    EXPECT_NEAR(core->angle, 1.1f, 1e-4f) << "up 200 steps, down 100";
    EXPECT_FLOAT_EQ(core->speed, 4.0f);
    core->Update();
    EXPECT_EQ(core->counter2, 0) << "the loop starts again";
}

TEST_F(Boss2Test, TheDashStaysFurtherBelowTheShipsTopSpeedWithEachLostDrivePod) {
    struct Case {
        int32_t subMode;
        float top; // the highest speed the dash reaches with a top speed of 8.0
    };
    const Case cases[] = {{77, 6.5f}, {76, 6.0f}, {75, 5.5f}, {2, 8.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subMode);
        TearDown();
        SetUp();
        Keys(8.0f);
        Boss2* core = CourseCore(799, 4.0f);
        core->subMode = c.subMode;
        float highest = 0.0f;
        for (int f = 0; f < 300; ++f) {
            core->Update();
            highest = std::max(highest, core->speed);
        }
        EXPECT_GT(highest, c.top - 0.06f);
        EXPECT_LE(highest, c.top + 0.05f);
    }
}

TEST_F(Boss2Test, ALostDrivePodStepsTheCoreDownOnce) {
    struct Case {
        int32_t before, after;
    };
    const Case cases[] = {{77, 76}, {76, 75}, {75, 75}, {2, 2}};
    for (const Case& c : cases) {
        Boss2* core = CourseCore(0, 4.0f);
        core->subMode = c.before;
        EXPECT_EQ(core->StepSubMode(), c.after) << c.before;
        EXPECT_EQ(core->subMode, c.after);
        core->hp = -200.0f;
        core->Update(); // gone
    }
    // Through the pods' own destruction: each destroyed pod steps the core one down.
    Boss2* core = CourseCore(0, 4.0f);
    for (int32_t k : {Boss2::kDrivePod, Boss2::kDrivePodOpposite}) {
        Boss2* pod = CreateBoss<Boss2>(0.5505f, k, cameraX, cameraY, 9, 0);
        pod->hp = -100.0f;
        pod->Update();
        EXPECT_EQ(pod->moveMode, Boss2::kPodWrecked);
        EXPECT_EQ(pod->hitBoxCount, 0);
        EXPECT_EQ(pod->maxHp, Boss::kImmune);
    }
    EXPECT_EQ(core->subMode, 75);
    EXPECT_FLOAT_EQ(core->GetParam(2, 0), core->scaleX) << "the shared accessor's code 2 stays the scale";
}

TEST_F(Boss2Test, TheCoreAndChargePodsFireInTheFirstCountingFrameThenByDifficulty) {
    struct Case {
        int32_t difficulty;
        int32_t coreGap, podGap; // frames from one volley to the next
    };
    const Case cases[] = {{29, 81, 101}, {2, 31, 41}, {28, 21, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Restart(c.difficulty);
        AddStandIn(TaskGroup::EnemyShot2);
        Boss2* core = CourseCore(0, 0.0f); // slow: the whole formation stays on the screen
        Boss2* pod = CreateBoss<Boss2>(0.5512f, Boss2::kChargePod, cameraX, cameraY, 2, 0);
        std::vector<int> coreFrames, podFrames;
        for (int f = 1; f <= 140; ++f) {
            formation.shots.clear();
            UpdateAllTasks();
            for (const auto& s : formation.shots) {
                ASSERT_EQ(s.type, 990);
                (s.last == Boss2::kCore ? coreFrames : podFrames).push_back(f);
            }
        }
        (void)core;
        (void)pod;
        ASSERT_GE(coreFrames.size(), 2u);
        ASSERT_GE(podFrames.size(), 2u);
        EXPECT_EQ(coreFrames[0], 1);
        EXPECT_EQ(coreFrames[1], 1 + c.coreGap);
        EXPECT_EQ(podFrames[0], 1);
        EXPECT_EQ(podFrames[1], 1 + c.podGap);
    }
}

TEST_F(Boss2Test, TheCoreHoldsItsFireWhileDashing) {
    AddStandIn(TaskGroup::EnemyShot2);
    Boss2* core = CourseCore(0, 5.0f);
    core->counter2 = 950; // late in the dash its speed no longer falls
    for (int f = 0; f < 10; ++f) {
        core->speed = 5.0f;
        core->Update();
    }
    EXPECT_TRUE(formation.shots.empty());
    EXPECT_EQ(core->actionTimer, 120) << "the timer does not run";
}

TEST_F(Boss2Test, AnAimedTurretFiresOnlyBetween96And1024PxFromTheShip) {
    AddStandIn(TaskGroup::EnemyShot2);
    fieldTop = -2000.0f; // the far cases lie above the play field
    struct Case {
        float distance;
        bool fires;
    };
    const Case cases[] = {{96.0f, false}, {96.5f, true}, {600.0f, true}, {1023.5f, true}, {1024.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // A mount of scale 0 straight above the ship carries the turret exactly at its own place.
        Boss2* mount = CreateBoss<Boss2>(0.5512f, Boss2::kMount, cameraX, cameraY - c.distance, 3, 0);
        mount->scaleX = mount->scaleY = 0.0f;
        mount->state = Boss::kInPlay;
        Boss2* turret = CreateBoss<Boss2>(0.5513f, Boss2::kTurret, 0.0f, 0.0f, 4, 0);
        turret->scaleX = turret->scaleY = 0.0f;
        turret->angle = 0.0f; // already facing the ship
        turret->actionTimer = 0;
        turret->drawX = 400.0f; // last drawn on the play field
        turret->drawY = 0.0f;
        formation.shots.clear();
        GameSrand(5u);
        ReferenceRand ref(5u);
        turret->Update();
        EXPECT_EQ(turret->worldY, cameraY - c.distance);
        EXPECT_EQ(turret->actionTimer, 100 + ref.Next() % 50) << "a new timer either way";
        ASSERT_EQ(formation.shots.size(), c.fires ? 1u : 0u);
        if (c.fires) {
            EXPECT_EQ(formation.shots[0].type, 21);
            EXPECT_EQ(formation.shots[0].speed, 6.0f);
            EXPECT_EQ(formation.shots[0].scale, 2.0f);
        }
        ReleaseTask(turret);
        ReleaseTask(mount);
    }
}

TEST_F(Boss2Test, AnAimedTurretCountsOnlyWhileFacingTheShip) {
    Boss2* mount = CreateBoss<Boss2>(0.5512f, Boss2::kMount, cameraX, cameraY - 200.0f, 3, 0);
    mount->scaleX = mount->scaleY = 0.0f;
    Boss2* turret = CreateBoss<Boss2>(0.5513f, Boss2::kTurret, 0.0f, 0.0f, 4, 0);
    turret->scaleX = turret->scaleY = 0.0f;
    turret->angle = 0.505f; // 50 steps of 0.01 short of facing the ship (heading 0)
    for (int f = 0; f < 50; ++f) {
        turret->Update();
    }
    EXPECT_EQ(turret->actionTimer, 120);
    turret->Update();
    EXPECT_EQ(turret->actionTimer, 119) << "aligned from the 51st update on";
    EXPECT_NEAR(turret->angle, 0.005f, 1e-4f);
}

// A small arm turret counts down while it faces the ship; when its timer falls below 0 it fires its
// aimed pair and draws its next timer below the difficulty's limit.
TEST_F(Boss2Test, ASmallArmTurretFiresWhenItsTimerFallsBelowZeroAndRedrawsByDifficulty) {
    struct Case {
        int32_t difficulty, limit;
    };
    const Case cases[] = {{29, 100}, {2, 30}, {28, 20}, {7, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Restart(c.difficulty);
        AddStandIn(TaskGroup::EnemyShot2);
        CreateBoss<Boss2>(0.551f, Boss2::kArm, cameraX, cameraY, 1, 0);
        Boss2* turret = Find(Boss2::kSubTurret);
        ASSERT_NE(turret, nullptr);
        turret->Update(); // placed on its arm; no ship yet, so it neither turns nor counts
        TaskEx* ship = AddStandIn(TaskGroup::Player);
        ship->worldX = turret->worldX - 300.0f; // straight to its left: heading a quarter turn
        ship->worldY = turret->worldY;
        turret->angle = 1.5707964f;
        turret->actionTimer = 1;
        turret->Update();
        EXPECT_EQ(turret->actionTimer, 0);
        EXPECT_TRUE(formation.shots.empty()) << "0 is not below 0";
        GameSrand(17u);
        ReferenceRand ref(17u);
        turret->Update();
        EXPECT_EQ(turret->actionTimer, ref.Next() % c.limit);
        ASSERT_EQ(formation.shots.size(), 2u);
        EXPECT_EQ(formation.shots[0].type, 995);
        EXPECT_EQ(formation.shots[1].type, 3);
        // Turned away it holds its timer; a wreck never counts.
        formation.shots.clear();
        const int32_t held = turret->actionTimer;
        turret->angle = 3.0f;
        turret->Update();
        EXPECT_EQ(turret->actionTimer, held);
        turret->angle = 1.5707964f;
        turret->hp = turret->maxHp = Boss::kImmune;
        turret->Update();
        EXPECT_EQ(turret->actionTimer, held);
        EXPECT_TRUE(formation.shots.empty());
    }
}

// Each part hangs off its anchor at its distance times its own scale of the last frame and takes
// the anchor's scale only afterwards; a small arm turret takes its arm's scale first.
TEST_F(Boss2Test, PartsHangAtTheirOwnLastScaleAndTakeTheAnchorsAfterwards) {
    struct Case {
        int32_t kind;
        float reach;
    };
    const Case cases[] = {
        {Boss2::kArm, 384.0f},        {Boss2::kMount, 144.0f},    {Boss2::kMountOpposite, -144.0f},
        {Boss2::kMissilePod, 432.0f}, {Boss2::kDrivePod, 250.0f}, {Boss2::kChargePodOpposite, 376.0f},
        {Boss2::kTurret, -32.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TearDown();
        SetUp();
        BossLinks::SetRecorder(&formation);
        Boss2* core = CourseCore(0, 0.0f);
        core->scaleX = core->scaleY = 1.25f;
        const Boss2* anchor = core;
        if (c.kind == Boss2::kTurret) {
            Boss2* mount = CreateBoss<Boss2>(0.5511f, Boss2::kMount, cameraX, cameraY, 2, 0);
            mount->Update();
            anchor = mount;
        }
        Boss2* part = CreateBoss<Boss2>(0.5512f, c.kind, cameraX, cameraY, 3, 0);
        ASSERT_FLOAT_EQ(part->scaleX, 1.5f);
        for (const float last : {1.5f, 1.25f}) {
            part->Update();
            const float dx = part->worldX - anchor->worldX, dy = part->worldY - anchor->worldY;
            EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), std::fabs(c.reach) * last, 1e-3f) << last;
            EXPECT_FLOAT_EQ(part->scaleX, 1.25f);
        }
        if (c.kind == Boss2::kArm) {
            Boss2* small = Find(Boss2::kSubTurret);
            small->scaleX = small->scaleY = 0.5f;
            small->Update();
            const float mx = small->mountX * 1.25f, my = small->mountY * 1.25f;
            const float dx = small->worldX - part->worldX, dy = small->worldY - part->worldY;
            EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), std::sqrt(mx * mx + my * my), 1e-3f);
        }
    }
}

TEST_F(Boss2Test, TheMissileSalvoFlies25FramesApartFromThePodsBehaviour) {
    AddStandIn(TaskGroup::EnemyH);
    Boss2* core = CourseCore(0, 4.0f);
    core->angle = 0.5f;
    core->counter2 = 850; // the dash turns the core; the missiles follow its angle
    Boss2* pod = CreateBoss<Boss2>(0.5513f, Boss2::kMissilePod, 0.0f, 0.0f, 2, 0);
    objectSerial = 300;
    GameSrand(9u);
    ReferenceRand ref(9u);
    std::vector<int> frames;
    for (int f = 1; f <= 125; ++f) {
        const size_t before = formation.enemyH.size();
        core->Update();
        pod->Update();
        if (formation.enemyH.size() > before) {
            frames.push_back(f);
            const auto& e = formation.enemyH.back();
            EXPECT_EQ(e.kind, 203);
            EXPECT_FLOAT_EQ(e.angle, core->angle + 3.1415f);
            EXPECT_EQ(e.x, pod->worldX);
            EXPECT_EQ(e.owner, 0);
        }
        if (f == 121) {
            EXPECT_EQ(pod->actionTimer, 400 + ref.Next() % 200) << "the pause after the fourth";
        }
    }
    EXPECT_EQ(frames, (std::vector<int>{45, 70, 95, 120}));
    EXPECT_EQ(objectSerial, 304);
    ASSERT_EQ(formation.enemyH.size(), 4u);
    EXPECT_EQ(formation.enemyH[0].serial, 300);
    EXPECT_EQ(formation.enemyH[3].serial, 303);
    EXPECT_TRUE(formation.shots.empty()) << "not through the fire gate";
}

TEST_F(Boss2Test, ContactHurtsOnlyOnHardWithUnscaledBoxes) {
    struct Case {
        int32_t difficulty;
        int contacts;
    };
    const Case cases[] = {{29, 0}, {2, 0}, {28, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Restart(c.difficulty);
        Boss2* core = CourseCore(0, 0.0f);
        core->scaleX = core->scaleY = 0.25f; // scaled, the box's half size would be 16
        core->Update();
        TaskEx* ship = AddStandIn(TaskGroup::Player);
        ship->screenX = core->boxScreenX[0] + 60.0f;
        ship->screenY = core->boxScreenY[0];
        ship->hitHalfW = ship->hitHalfH = 8.0f;
        core->Update();
        EXPECT_EQ(formation.contacts, c.contacts);
    }
}

TEST_F(Boss2Test, TheEndArmsBurstFirstTheRestGoWithTheCoreAndTheDrivePodsAFrameLater) {
    difficulty = 2;
    AddStandIn(TaskGroup::EnemyShot2);
    Spawn();
    Boss2* core = Find(Boss2::kCore);
    core->hp = -97.5f;
    core->hitLayer = 76;
    int endFrame = -1;
    for (int f = 1; f <= 2000 && endFrame < 0; ++f) {
        UpdateAllTasks();
        const Boss2* c = Find(Boss2::kCore);
        if (c == nullptr) {
            endFrame = f;
            break;
        }
        SCOPED_TRACE(c->hp);
        EXPECT_EQ(Find(Boss2::kArmOpposite) == nullptr, c->hp < -98.0f);
        EXPECT_EQ(Find(Boss2::kArm) == nullptr, c->hp < -99.0f);
        EXPECT_NE(Find(Boss2::kMount), nullptr);
        EXPECT_EQ(formation.cancels, f) << "the dying core cancels the bullets every frame";
    }
    ASSERT_GT(endFrame, 0);
    EXPECT_EQ(gamePhase, 30);
    // In the core's last frame everything after it went; the drive pods, before it, are still there.
    for (int32_t n = 0; n < CountTasksOfGroup(TaskGroup::Boss); ++n) {
        const int32_t k = Nth<Boss>(TaskGroup::Boss, n)->kind;
        EXPECT_TRUE(k == Boss2::kDrivePod || k == Boss2::kDrivePodOpposite) << k;
    }
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), 2);
    UpdateAllTasks();
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), 0);
}

TEST_F(Boss2Test, ADestroyedPartStaysAsAWreckAndScoresOnce) {
    Score* score = AddScore(0);
    AddStandIn(TaskGroup::Item);
    Boss2* core = CourseCore(0, 4.0f);
    (void)core;
    Boss2* mount = CreateBoss<Boss2>(0.5512f, Boss2::kMount, cameraX, cameraY, 3, 0);
    mount->hp = -100.0f;
    mount->Update();
    EXPECT_EQ(mount->wrecked, 1);
    EXPECT_EQ(mount->hp, Boss::kImmune);
    EXPECT_EQ(mount->srcLeft, 0.0f);
    EXPECT_EQ(mount->srcBottom, 256.0f);
    EXPECT_EQ(score->score, 2500u);
    ASSERT_EQ(formation.items.size(), 1u);
    EXPECT_EQ(formation.items[0].value, 10000);
    for (int f = 0; f < 30; ++f) {
        mount->Update();
    }
    EXPECT_EQ(score->score, 2500u);
    EXPECT_EQ(formation.items.size(), 1u);
    EXPECT_EQ(DamageBoss(mount, 5.0f), Boss::kRefused);
}

TEST_F(Boss2Test, DigestCoversTheFormationsFields) {
    const Boss2* core = CreateBoss<Boss2>(0.5509f, Boss2::kCore, 320.0f, 96.0f, 1, 0);
    ExpectDigestCoversFields(*core);
}

} // namespace

} // namespace Boss2Test_file
