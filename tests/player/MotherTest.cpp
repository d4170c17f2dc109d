// The mother ship: the hull and the parts it builds, arrival, cruise and departure, the parts that
// follow the hull, the bullets its boxes absorb, the dock, the box test, the turrets, the fire and
// the final blast, and the draw.
#include "player/mother.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/KeyGet.h"
#include "core/Random.h"
#include "effects/Efect2.h"
#include "effects/Explosion.h"
#include "enemies/h/EnemyH.h"
#include "harness/DigestCoverage.h"
#include "hud/LifeBar.h"
#include "player/ShipLifeFixture.h"

namespace MotherTest_file {

namespace {

using shiplife::ShipLifeTest;

// 3π/2 rad added to a heading gives the direction that hull velocity and part offsets are computed
// along.
constexpr float kBehind = 4.712389f;

// Replays the game random generator from a copied state: each Next sets state = state·214013 +
// 2531011 modulo 2^32 and returns bits 16 to 30, 0 to 32767, so a test can predict each draw in
// order and skip the ones other code takes.
struct Reference {
    uint32_t state;
    int32_t Next() {
        state = state * 214013u + 2531011u;
        return static_cast<int32_t>((state >> 16) & 0x7fff);
    }
};

class MotherTest : public ShipLifeTest {
  protected:
    // Creates a hull at priority 0.5 with level 0; creating it also builds its parts and one life
    // bar.
    static mother* Hull(float x = 1000.0f, float y = 900.0f, float a = 0.0f) {
        return CreateTask<mother>(0.5f, mother::kHull, x, y, a, 1.0f, 0);
    }
    // Walks the Mother group by index until FindTaskByGroup returns null, so the list is in
    // task-list order, the order that decides which hull the parts follow.
    static std::vector<mother*> Parts() {
        std::vector<mother*> parts;
        for (int32_t n = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Mother, n); ++n) {
            parts.push_back(static_cast<mother*>(t));
        }
        return parts;
    }
    // First part of that kind in list order, or nullptr once none is left, which is how tests see
    // that a part deleted itself.
    static mother* Part(int32_t kind) {
        for (mother* m : Parts()) {
            if (m->kind == kind) {
                return m;
            }
        }
        return nullptr;
    }
    // Updates each part once from a list taken before the pass, so a task created during it waits
    // for the next pass.
    static void UpdateAll() {
        for (mother* m : Parts()) {
            m->Update();
        }
    }
    // A stand-in for the ship control: its state and motion code are all the hull reads.
    static TaskEx* Keys(int32_t keyState, int32_t motion) {
        TaskEx* k = CreateTask<TaskEx>(0.1f);
        k->groupId = TaskGroup::KeyGet;
        k->state = keyState;
        k->subState = motion;
        return k;
    }
    // An empty task that only has to exist in a group; the hull's bullet boxes and the turrets
    // look for such groups before acting.
    static TaskEx* Marker(int32_t group, float priority = 0.7f) {
        TaskEx* t = CreateTask<TaskEx>(priority);
        t->groupId = group;
        return t;
    }
};

TEST_F(MotherTest, TheHullBuildsItsPartsByStage) {
    // Parts come out in list order, which follows priority: at stage 13 the parts sit below 0.5
    // and come before the hull, at the others after it. Stage 9 equals stage 0 but for shadow 0
    // and speed 0.01; stage 13 has one part fewer, scale 0.75, size class 501 and no speed.
    struct Case {
        int32_t stage;
        std::vector<std::pair<int32_t, float>> parts; // kind and priority, in list order
        float scale, shadow;
        int32_t sizeClass;
        float speed;
    } cases[] = {
        {0, {{0, 0.5f}, {2, 0.5065f}, {1, 0.5572f}, {3, 0.5573f}, {3, 0.5573f}}, 1.25f, 48.0f, 75, 0.1f},
        {6, {{0, 0.5f}, {2, 0.7811f}, {1, 0.7912f}, {3, 0.7913f}, {3, 0.7913f}}, 1.75f, 48.0f, 77, 0.1f},
        {9, {{0, 0.5f}, {2, 0.5065f}, {1, 0.5572f}, {3, 0.5573f}, {3, 0.5573f}}, 1.25f, 0.0f, 75, 0.01f},
        {13, {{3, 0.2023f}, {3, 0.2023f}, {1, 0.202512f}, {0, 0.5f}}, 0.75f, 0.0f, 501, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // KillOtherTasks keeps only the throwaway task passed to it, so each stage starts from an
        // empty list.
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        stageId = c.stage;
        mother* hull = Hull(100.0f, 200.0f, 0.5f);
        std::vector<std::pair<int32_t, float>> parts;
        for (mother* m : Parts()) {
            parts.emplace_back(m->kind, m->priority);
            EXPECT_EQ(m->level, 0);
            if (m->kind == mother::kTurret) {
                // Every turret starts 180 px from the hull's centre.
                EXPECT_FLOAT_EQ(m->hitDist[0], 180.0f);
            }
        }
        EXPECT_EQ(parts, c.parts);
        EXPECT_EQ(hull->scaleX, c.scale);
        EXPECT_EQ(hull->shadowX, c.shadow);
        EXPECT_EQ(hull->sizeClass, c.sizeClass);
        // For heading 0.5 and speed 0.1, velX = 0.1·cos(0.5 + 3π/2).
        EXPECT_FLOAT_EQ(hull->velX, c.speed * std::cos(0.5f + kBehind));
        // Attach 4 is the arriving state; the arrival test below sees it turn to 2.
        EXPECT_EQ(hull->attach, 4);
        EXPECT_EQ(hull->hp, 64.0f);
        // Each hull brings exactly one life bar of the mother kind at priority 0.911.
        ASSERT_EQ(CountTasksOfGroup(TaskGroup::LifeBar), 1);
        EXPECT_EQ(FindTaskByGroup(TaskGroup::LifeBar, 0)->kind, LifeBar::kMother);
        EXPECT_EQ(FindTaskByGroup(TaskGroup::LifeBar, 0)->priority, 0.911f);
    }
    // After the loop only the stage 13 parts are left; their two turrets stand at 310° and 230°,
    // turned into radians by π/180.
    std::vector<float> turretAngles;
    for (mother* m : Parts()) {
        if (m->kind == mother::kTurret) {
            turretAngles.push_back(m->hitAngle[0]);
        }
    }
    EXPECT_EQ(turretAngles, (std::vector<float>{310.0f * 0.017453292f, 230.0f * 0.017453292f}));
}

TEST_F(MotherTest, TheHullsHitPointsFollowTheTechnicalLevel) {
    // Hit points are 64·(level + 1): word 0 gives 64, word 2 gives 192, and word -1 stands for
    // level 5, 64·6 = 384.
    const struct {
        int32_t word;
        float hp;
    } cases[] = {{0, 64.0f}, {2, 192.0f}, {-1, 384.0f}};
    for (const auto& c : cases) {
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        Ship()->loadout[14] = c.word;
        const mother* hull = Hull();
        EXPECT_EQ(hull->hp, c.hp) << c.word;
        EXPECT_EQ(hull->maxHp, c.hp);
        EXPECT_EQ(Part(mother::kTurret)->level, c.word == -1 ? 5 : c.word);
    }
    KillOtherTasks(CreateTask<TaskEx>(0.0f));
    // With the ship gone the constructor's last argument is the level: 3 gives 64·4 = 256.
    EXPECT_EQ(CreateTask<mother>(0.5f, mother::kHull, 0.0f, 0.0f, 0.0f, 1.0f, 3)->hp, 256.0f)
        << "without a ship the given level stays";
}

TEST_F(MotherTest, TheHullArrivesShrinkingAndCruises) {
    mother* hull = Hull(1000.0f, 900.0f, 0.0f);
    // From scale 1.25, a shrink of 0.001 per frame reaches 1.0 after 250 frames, the point where
    // attach leaves 4 for 2; the hull moves 0.1 per frame all the while, so after 251 frames
    // worldY = 900 − 25.1.
    for (int f = 1; f <= 251; ++f) {
        hull->Update();
        if (f == 249) {
            EXPECT_EQ(hull->attach, 4);
        }
    }
    EXPECT_EQ(hull->attach, 2);
    EXPECT_EQ(hull->scaleX, 1.0f);
    EXPECT_NEAR(hull->worldY, 900.0f - 251 * 0.1f, 0.01f) << "heading 0 cruises up the world";
}

TEST_F(MotherTest, ADockedShipStopsOrCarriesTheHull) {
    // Undocked (2) the hull moves and forwardSpeed stays 5; docked (80) it stops unless a
    // key-control task is there, stops again for motion 64, and with state and motion 8 it moves
    // and writes 0.1 into forwardSpeed.
    const struct {
        int32_t dock, keyState, motion;
        bool keys, moves;
        float forward;
    } cases[] = {
        {2, 0, 0, false, true, 5.0f},   {80, 2, 2, false, false, 5.0f}, {80, 2, 2, true, true, 5.0f},
        {80, 2, 64, true, false, 5.0f}, {80, 8, 8, true, true, 0.1f},
    };
    for (const auto& c : cases) {
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        playerDockState = c.dock;
        forwardSpeed = 5.0f;
        if (c.keys) {
            Keys(c.keyState, c.motion);
        }
        mother* hull = Hull();
        hull->Update();
        EXPECT_EQ(hull->worldY != 900.0f, c.moves) << c.dock << " " << c.keyState << " " << c.motion;
        EXPECT_EQ(forwardSpeed, c.forward);
    }
}

TEST_F(MotherTest, TheBossSendsTheCarrierAwayAndItsPartsGoQuietly) {
    mother* hull = Hull();
    UpdateAll();
    // Phase 13 starts the departure; sounds are cleared so only departure sounds would be counted.
    gamePhase = 13;
    h.Audio().ClearCalls();
    for (int f = 1; f <= 127; ++f) {
        UpdateAll();
        if (f == 126) {
            // Alpha is down to 3 by frame 126.
            ASSERT_EQ(hull->alpha, 3);
            // Still arriving: it shrinks by 0.001 and rises by 0.002 in the same frame.
            EXPECT_NEAR(hull->scaleX, 1.249f + 126 * 0.001f, 0.001f);
        }
    }
    UpdateAll();
    // One pass after frame 127 every part has deleted itself quietly: no explosion and no sound,
    // as a part without its hull also ends in phase 13.
    EXPECT_TRUE(Parts().empty());
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Explosion), 0);
    EXPECT_TRUE(Sounds().empty());

    KillOtherTasks(CreateTask<TaskEx>(0.0f));
    // gamePhase is still 13 here; on stage 8 all five parts live through 200 passes.
    stageId = 8;
    Hull();
    for (int f = 0; f < 200; ++f) {
        UpdateAll();
    }
    EXPECT_EQ(Parts().size(), 5u) << "stage 8 keeps its carrier through the boss fight";
}

TEST_F(MotherTest, PartsFollowTheLastHullInTheList) {
    mother* hull = Hull(1000.0f, 900.0f, 0.5f);
    // Alpha and state are set by hand so that copying them to the parts shows.
    hull->alpha = 77;
    hull->state = 3;
    mother* stern = Part(mother::kStern);
    mother* light = Part(mother::kDockLight);
    stern->Update();
    light->Update();
    // The stern sits 174 px astern: hull position minus 174 along heading + 3π/2, with attach 6.
    EXPECT_EQ(stern->attach, 6);
    EXPECT_NEAR(stern->worldX, 1000.0f - 174.0f * std::cos(0.5f + kBehind), 0.01f);
    EXPECT_NEAR(stern->worldY, 900.0f - 174.0f * std::sin(0.5f + kBehind), 0.01f);
    EXPECT_EQ(stern->alpha, 77);
    EXPECT_EQ(stern->state, 3) << "the stern flashes with the hull";
    EXPECT_EQ(stern->scaleX, hull->scaleY);
    // The dock light sits twice as far astern, 352 px.
    EXPECT_NEAR(light->worldX, 1000.0f - 352.0f * std::cos(0.5f + kBehind), 0.01f);
    EXPECT_NE(light->alpha, 77) << "the dock light keeps its own pulse";
    for (mother* m : Parts()) {
        if (m->kind == mother::kTurret) {
            m->Update();
            // Each turret sits 180 px from the hull along heading + its own start angle and takes
            // the hull's alpha.
            EXPECT_NEAR(m->worldX, 1000.0f - 180.0f * std::cos(0.5f + m->hitAngle[0]), 0.01f);
            EXPECT_EQ(m->alpha, 77);
        }
    }
    // A second hull at priority 0.45 lies before the first in the list, so the stern keeps
    // following the first.
    CreateTask<mother>(0.45f, mother::kHull, 3000.0f, 3000.0f, 0.0f, 1.0f, 0);
    stern->Update();
    EXPECT_NEAR(stern->worldY, 900.0f - 174.0f * std::sin(0.5f + kBehind), 0.01f)
        << "the new hull lies earlier in the list";
}

TEST_F(MotherTest, WithoutTheirHullPartsBlowUpOrGo) {
    const struct {
        int32_t phase;
        int sterns, turrets;
    } cases[] = {{2, 2, 2}, {13, 0, 0}};
    for (const auto& c : cases) {
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        h.Audio().ClearCalls();
        gamePhase = c.phase;
        CreateTask<mother>(0.5f, mother::kStern, 0.0f, 0.0f, 0.0f, 1.0f, 0)->Update();
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::Explosion), c.sterns);
        EXPECT_EQ(Sounds().size(), c.sterns > 0 ? 1u : 0u);
        CreateTask<mother>(0.5f, mother::kTurret, 180.0f, 310.0f, 0.0f, 1.0f, 0)->Update();
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::Explosion), c.sterns + c.turrets);
        EXPECT_EQ(Sounds().size(), c.sterns > 0 ? 1u : 0u) << "the turret's end is silent";
        CreateTask<mother>(0.5f, mother::kDockLight, 0.0f, 0.0f, 0.0f, 1.0f, 0)->Update();
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::Explosion), c.sterns + c.turrets);
        EXPECT_TRUE(Parts().empty());
    }
}

TEST_F(MotherTest, TheDockLightPulsesAnimatesAndGoesWhenTheTargetsAreDone) {
    Hull();
    mother* light = Part(mother::kDockLight);
    std::vector<int32_t> alphas;
    for (int f = 0; f < 24; ++f) {
        light->Update();
        alphas.push_back(light->alpha);
    }
    // The pulse falls 6 per frame from 249, 249 − 20·6 = 129 at frame 20 and 123 at 21, then turns
    // back up to 129 at frame 22.
    EXPECT_EQ(alphas[0], 249);
    EXPECT_EQ(alphas[20], 129);
    EXPECT_EQ(alphas[21], 123);
    EXPECT_EQ(light->state, -1);
    EXPECT_EQ(alphas[22], 129);
    EXPECT_EQ(light->frame, 1) << "two cell steps in 24 frames: 2 -> 0 -> 1";
    EXPECT_EQ(light->srcTop, 192.0f);
    // In phase 11 a single update deletes the dock light.
    gamePhase = 11;
    light->Update();
    EXPECT_EQ(Part(mother::kDockLight), nullptr);
}

TEST_F(MotherTest, TheHullsBoxesAbsorbBulletsAndTakeDamage) {
    cameraX = 1000.0f;
    cameraY = 1000.0f;
    mother* hull = Hull(1000.0f, 1000.0f, 0.0f);
    hull->scaleX = hull->scaleY = 1.0f;
    hull->attach = 2;
    hull->hp = hull->maxHp = 100.0f;
    // The EnemyShot2 pool at 0.799 is what makes the hull send its three boxes to the partners.
    Marker(TaskGroup::EnemyShot2, 0.799f);
    hull->Update();
    // Each box is 128 px square, centre ± 64.
    ASSERT_EQ(partners.rects.size(), 3u);
    EXPECT_EQ(partners.rects[0].mode, 0);
    // Box 1 is the centre of the hull; box 0 lies 134 px toward the bow.
    EXPECT_FLOAT_EQ(partners.rects[1].left, hull->hitScreenX[1] - 64.0f);
    EXPECT_FLOAT_EQ(partners.rects[1].top, hull->hitScreenY[1] - 64.0f);
    EXPECT_FLOAT_EQ(partners.rects[1].right, hull->hitScreenX[1] + 64.0f);
    EXPECT_FLOAT_EQ(partners.rects[1].bottom, hull->hitScreenY[1] + 64.0f);
    EXPECT_EQ(hull->state, 2);

    h.Audio().ClearCalls();
    const float x0 = hull->hitScreenX[0], y0 = hull->hitScreenY[0];
    partners.bullets = {
        {x0, y0, 100.0f}, {x0 + 1.0f, y0, 30.0f}, {hull->hitScreenX[2], hull->hitScreenY[2], 8.0f}};
    hull->Update();
    // Box 0 takes 100 + 30, capped at 64 and divided by 8, giving 8; box 2 takes 8, giving 1;
    // total 9.
    EXPECT_FLOAT_EQ(hull->hp, 100.0f - 8.0f - 1.0f) << "64 at most per box, an eighth of it";
    EXPECT_EQ(hull->state, 3);
    // Sound 62 plays once per box hit: twice for three bullets on two boxes.
    EXPECT_EQ(Sounds(), (std::vector<int>{62, 62}));
    hull->Update();
    EXPECT_EQ(hull->state, 2) << "the flash lasts one frame";

    // Below zero the hull burns: hp falls 1 per update as in the fire test, the 40-damage bullet
    // adds nothing, and the flash still shows.
    hull->hp = -10.0f;
    Ship();
    partners.bullets = {{hull->hitScreenX[1], hull->hitScreenY[1], 40.0f}};
    hull->Update();
    EXPECT_FLOAT_EQ(hull->hp, -11.0f) << "a burning hull takes bullets without damage";
    EXPECT_EQ(hull->state, 3);
}

TEST_F(MotherTest, TheDockLightDocksTheShipInFreeFlightOnly) {
    const struct {
        int32_t phase, dock, shipState, hitState;
        bool docks;
    } cases[] = {
        {2, 2, 2, 2, true},   {2, 81, 2, 2, true},  {11, 2, 2, 2, false}, {13, 2, 2, 2, false},
        {2, 80, 2, 2, false}, {2, 2, 47, 2, false}, {2, 2, 45, 2, false}, {2, 2, 2, 62, false},
    };
    for (const auto& c : cases) {
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        h.Audio().ClearCalls();
        // Phase 2 while the parts are built so every case starts from the same hull; the tested
        // phase is set just before the light's update.
        gamePhase = 2;
        Ship()->state = c.shipState;
        mother* light = CreateTask<mother>(0.5f, mother::kDockLight, 0.0f, 0.0f, 0.0f, 1.0f, 0);
        // A hull whose dock point lies on the ship: 352 + 64 px astern of it.
        CreateTask<mother>(0.4f, mother::kHull, cameraX, cameraY - 416.0f, 0.0f, 1.0f, 0);
        gamePhase = c.phase;
        playerDockState = c.dock;
        playerHitState = c.hitState;
        light->Update();
        // In phase 11 the light deletes itself on this update, so its box is not checked.
        if (c.phase != 11) {
            EXPECT_NEAR(light->hitScreenY[0], viewAnchorY, 0.01f);
        }
        // A dock shows as the dock state turning to 80; a case that already starts at 80 cannot
        // show it and counts as no dock.
        EXPECT_EQ(playerDockState == 80 && c.dock != 80, c.docks) << c.phase << " " << c.dock;
        EXPECT_EQ(Sounds(), c.docks ? std::vector<int>{53} : std::vector<int>{});
    }
}

TEST_F(MotherTest, TheBoxTestSkipsBoxesNeverPlaced) {
    mother* hull = Hull(cameraX, cameraY, 0.0f);
    mother* turret = Part(mother::kTurret);
    mother* light = Part(mother::kDockLight);
    // HitTestRect answers 6 for an overlap and 1 for none.
    EXPECT_EQ(hull->HitTestRect(-10.0f, -10.0f, 10.0f, 10.0f), 1) << "no box placed before the first update";
    EXPECT_EQ(turret->HitTestRect(-10.0f, -10.0f, 10.0f, 10.0f), 1);
    UpdateAll();
    EXPECT_EQ(turret->HitTestRect(-10.0f, -10.0f, 10.0f, 10.0f), 1) << "a turret has no box at the origin";
    EXPECT_EQ(light->HitTestRect(-10.0f, -10.0f, 10.0f, 10.0f), 1);
    const float x = hull->hitScreenX[2], y = hull->hitScreenY[2];
    // Box 2 spans x − 64 to x + 64: a rectangle from x + 63 overlaps it by 1, one from x + 64 only
    // touches.
    EXPECT_EQ(hull->HitTestRect(x + 63.0f, y, x + 70.0f, y + 1.0f), 6);
    EXPECT_EQ(hull->HitTestRect(x + 64.0f, y, x + 70.0f, y + 1.0f), 1) << "strict: touching is no overlap";
    const float lx = light->hitScreenX[0], ly = light->hitScreenY[0];
    EXPECT_EQ(light->HitTestRect(lx - 1.0f, ly - 1.0f, lx + 1.0f, ly + 1.0f), 6);
}

TEST_F(MotherTest, TheHullRepairsByItsLevel) {
    mother* hull = Hull();
    hull->hp = 50.0f;
    hull->Update();
    // Level 0 repairs nothing.
    EXPECT_EQ(hull->hp, 50.0f) << "level 0 never repairs";
    hull->level = 5;
    hull->hp = 383.97f;
    hull->maxHp = 384.0f;
    hull->Update();
    // Level 5 adds 0.05 in one frame, 383.97 → 384.02; the next update sets it back to maxHp.
    EXPECT_FLOAT_EQ(hull->hp, 384.02f) << "one frame may overshoot";
    hull->Update();
    EXPECT_EQ(hull->hp, 384.0f);
}

TEST_F(MotherTest, TheFireDrawsItsBlastsInOrder) {
    // Counts the random draws an Explosion of kind 2 makes when built, so the reference can skip
    // exactly those.
    const uint64_t before = GameRandCount();
    DeleteTask(CreateTask<Explosion>(0.5f, 2, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f));
    const int ownDraws = static_cast<int>(GameRandCount() - before);
    Ship();
    mother* hull = Hull(1000.0f, 900.0f, 0.0f);
    hull->Update();
    // Only the hull is kept, so no other task's update takes draws during the fire frame.
    KillOtherTasks(hull);
    Ship();
    hull->hp = 0.0f;
    // A seed whose first fire draw picks box 0..2.
    uint32_t seed = 1;
    for (;; ++seed) {
        GameSrand(seed);
        // The draw % 9 is the box choice, and only a value below 3 indexes one of the three boxes.
        if (GameRand() % 9 < 3) {
            break;
        }
    }
    GameSrand(seed);
    // The reference starts from the seeded state and replays the fire's draws in the same order.
    Reference ref{GameRandState()};
    float boxX[3], boxY[3]; // the fire uses the boxes of the last frame
    for (int i = 0; i < 3; ++i) {
        boxX[i] = hull->hitWorldX[i];
        boxY[i] = hull->hitWorldY[i];
    }
    hull->Update();
    // Order: box choice, y offset before x, the burst's own draws, then the spray's y and x
    // velocities.
    const int32_t r = ref.Next() % 9;
    const int32_t ry = ref.Next(), rx = ref.Next();
    for (int k = 0; k < ownDraws; ++k) {
        ref.Next();
    }
    const int32_t vy = ref.Next(), vx = ref.Next();
    ASSERT_EQ(CountTasksOfGroup(TaskGroup::Explosion), 2);
    const auto* burst = static_cast<const Explosion*>(FindTaskByGroup(TaskGroup::Explosion, 0));
    const auto* spray = static_cast<const Explosion*>(FindTaskByGroup(TaskGroup::Explosion, 1));
    EXPECT_EQ(burst->kind, 2);
    // The offset rx % 64 − 32 lies in −32 to 31 around the chosen box.
    EXPECT_FLOAT_EQ(burst->worldX, boxX[r] + static_cast<float>(rx % 64 - 32));
    EXPECT_FLOAT_EQ(burst->worldY, boxY[r] + static_cast<float>(ry % 64 - 32));
    EXPECT_EQ(spray->kind, 3);
    // Spray velocity (v % 80) / 10 − 4 lies in −4.0 to 3.9.
    EXPECT_EQ(spray->velocityX, static_cast<float>(vx % 80) / 10.0f - 4.0f);
    EXPECT_EQ(spray->velocityY, static_cast<float>(vy % 80) / 10.0f - 4.0f);
    // The burst draws just above the hull, at its priority + 0.1.
    EXPECT_EQ(burst->priority, hull->priority + 0.1f);
    // hp started at exactly 0; the first burning frame takes it to −1.
    EXPECT_EQ(hull->hp, -1.0f);
    EXPECT_EQ(Sounds(), std::vector<int>{1});
}

TEST_F(MotherTest, TheFinalBlastTakesADockedShipAndMarksTheRespawnPoint) {
    const struct {
        int32_t dock;
        int32_t shipState;
    } cases[] = {{80, 45}, {2, 2}};
    for (const auto& c : cases) {
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        gamePhase = 2;
        Player* ship = Ship();
        int32_t loadout[20] = {};
        // A recording key-control task is where the hull leaves its last position and angle as the
        // respawn point.
        auto* keys = CreateTask<KeyGet>(KeyGet::kPriority, loadout, KeyGet::kModeRecord, 3, 100, 0);
        mother* hull = Hull(1234.0f, 900.0f, 0.75f);
        hull->hp = 0.0f;
        playerDockState = c.dock;
        int frames = 0;
        while (Part(mother::kHull) != nullptr && frames < 400) {
            // At frame 100, 50 extra updates run with the ship destroyed; the fire stands still
            // during them, so the counted updates still come to 301.
            if (frames == 100) {
                ship->state = PlayerState::Destroyed; // the fire waits while the ship is gone
                for (int i = 0; i < 50; ++i) {
                    hull->Update();
                }
                ship->state = PlayerState::Flying;
            }
            hull->Update();
            ++frames;
        }
        EXPECT_EQ(frames, 301) << "301 frames from exactly 0";
        // A docked ship (80) ends in state 45; an undocked one stays flying.
        EXPECT_EQ(ship->state, c.shipState);
        EXPECT_EQ(keys->lastMotherX, hull->worldX);
        EXPECT_EQ(keys->lastMotherY, hull->worldY);
        EXPECT_EQ(keys->lastMotherAngle, 0.75f);
    }
}

TEST_F(MotherTest, TurretsTurnTheShortestWayByNumberAndFireWhenAimed) {
    Hull(cameraX, cameraY, 0.0f);
    mother* turret = Part(mother::kTurret);
    turret->level = 5;
    turret->Update();
    Marker(TaskGroup::EnemyH);
    Marker(TaskGroup::MyShot2);
    partners.nearest = 4;
    partners.targetKind = 1;
    partners.targetX = turret->worldX + 100.0f;
    partners.targetY = turret->worldY;
    sceneFrame = 60; // 60 mod 50 = 10: level 5 looks for a target
    // The target lies 100 px to the right; atan2 of (0, −100), turret minus target, gives a = π,
    // and the turret faces a + π/2.
    const float a = std::atan2(0.0f, -100.0f);
    const float target = a + 1.5707963f;
    // Starting 0.35 short, a turn of 0.1 per update leaves 0.25 after the first and 0.15 after the
    // second, inside the 0.2 that firing needs.
    turret->angle = target - 0.35f;
    // A seed whose first draw fires at level 5 (1 in 10).
    uint32_t seed = 1;
    for (;; ++seed) {
        GameSrand(seed);
        // A draw of 2 out of 10 is the firing draw at level 5.
        if (GameRand() % 10 == 2) {
            break;
        }
    }
    GameSrand(seed);
    turret->Update();
    EXPECT_EQ(partners.Count("FindNearest"), 1);
    EXPECT_EQ(turret->turretTarget, 4);
    EXPECT_FLOAT_EQ(turret->angle, target - 0.25f);
    EXPECT_TRUE(partners.shots.empty()) << "not yet within 0.2";
    // Reseeded so the second update makes the same firing draw.
    GameSrand(seed);
    sceneFrame = 61;
    turret->Update();
    EXPECT_EQ(partners.Count("FindNearest"), 1) << "every 50 frames only";
    ASSERT_EQ(partners.shots.size(), 1u);
    const auto& shot = partners.shots[0];
    EXPECT_EQ(shot.type, 200);
    // The shot flies along a at speed −16 and leaves 12 px ahead along the turret's angle + π/2.
    EXPECT_EQ(shot.speed, -16.0f);
    EXPECT_EQ(shot.target, 0);
    EXPECT_FLOAT_EQ(shot.angle, a);
    EXPECT_FLOAT_EQ(shot.x, turret->worldX + 12.0f * std::cos(turret->angle + 1.5707963f));

    // T is about pi / 2; from 6.0 the short way is up through a full turn, the plain comparison
    // turns down the long way.
    turret->angle = 6.0f;
    turret->Update();
    EXPECT_FLOAT_EQ(turret->angle, 5.9f);
}

TEST_F(MotherTest, TurretsReadTheirTargetFromTheEnemyPool) {
    // Clearing the override lets EnemyHEntry read the EnemyH pool itself: entry 3's kind and
    // position, and 9999 for an index below 0 or at kEntries.
    LifePartners::SetOverride(nullptr);
    auto* pool = CreateTask<EnemyH>(0.675f);
    pool->e.kind[3] = 5;
    pool->e.worldX[3] = 123.0f;
    pool->e.worldY[3] = 456.0f;
    float x = 0.0f, y = 0.0f;
    EXPECT_EQ(LifePartners::Get().EnemyHEntry(pool, 3, x, y), 5);
    EXPECT_EQ(x, 123.0f);
    EXPECT_EQ(y, 456.0f);
    EXPECT_EQ(LifePartners::Get().EnemyHEntry(pool, EnemyH::kEntries, x, y), 9999) << "out of the pool: gone";
    EXPECT_EQ(LifePartners::Get().EnemyHEntry(pool, -1, x, y), 9999);
}

TEST_F(MotherTest, TheBurningShipSmokesWithItsDrawsInOrder) {
    stageId = 13;
    Ship();
    auto* smoke = CreateTask<Efect2>(0.206f);
    // The draws of a kind 7 blast and of a kind 5 puff are counted first so the reference can skip
    // them.
    uint64_t before = GameRandCount();
    DeleteTask(CreateTask<Explosion>(0.5f, 7, cameraX, cameraY, 0.1f, 0.75f, 0.75f, 0.0f));
    const int blastDraws = static_cast<int>(GameRandCount() - before);
    before = GameRandCount();
    smoke->AddEntry(5, cameraX, cameraY, 0.1f, 0.1f, 0.0f, 0.75f, 0); // entry 0, measured only
    const int puffDraws = static_cast<int>(GameRandCount() - before);
    mother* hull = Hull(cameraX, cameraY, 0.0f);
    hull->Update();
    const float boxX[3] = {hull->hitWorldX[0], hull->hitWorldX[1], hull->hitWorldX[2]};
    const float boxY[3] = {hull->hitWorldY[0], hull->hitWorldY[1], hull->hitWorldY[2]};
    // Removes the explosions of the first update, leaving only this frame's blast to count.
    KillTasksOfGroup(hull, TaskGroup::Explosion);
    const int32_t puffsBefore = smoke->usedCount();
    uint32_t seed = 1;
    for (;; ++seed) {
        GameSrand(seed);
        // A draw below 3 of % 10 picks a box for this frame's blast and puff.
        if (GameRand() % 10 < 3) {
            break;
        }
    }
    GameSrand(seed);
    Reference ref{GameRandState()};
    hull->Update();
    // Order: box, blast scale (n % 500) / 1000 in 0 to 0.499, blast y then x, the blast's own
    // draws, puff angle, y, x, the puff's own draws, then the glow frame % 4.
    const int32_t r = ref.Next() % 10;
    const float f = static_cast<float>(ref.Next() % 500) / 1000.0f;
    const int32_t by = ref.Next(), bx = ref.Next();
    for (int k = 0; k < blastDraws; ++k) {
        ref.Next();
    }
    const int32_t pa = ref.Next(), py = ref.Next(), px = ref.Next();
    for (int k = 0; k < puffDraws; ++k) {
        ref.Next();
    }
    const int32_t glow = ref.Next() % 4;
    // Matching the reference state shows that no draw in the frame was left out or added.
    EXPECT_EQ(GameRandState(), ref.state);
    EXPECT_EQ(hull->glowFrame, glow);
    ASSERT_EQ(CountTasksOfGroup(TaskGroup::Explosion), 1);
    const auto* blast = static_cast<const Explosion*>(FindTaskByGroup(TaskGroup::Explosion, 0));
    EXPECT_EQ(blast->kind, 7);
    EXPECT_FLOAT_EQ(blast->worldX, boxX[r] + static_cast<float>(bx % 64 - 32));
    EXPECT_FLOAT_EQ(blast->worldY, boxY[r] + static_cast<float>(by % 64 - 32));
    EXPECT_EQ(blast->scaleX, f);
    EXPECT_EQ(blast->depthFactor, 0.75f);
    ASSERT_EQ(smoke->usedCount(), puffsBefore + 1);
    const int32_t i = puffsBefore;
    EXPECT_EQ(smoke->e.kind[i], 5);
    // The puff lies −32 + (p % 64)·0.75 from the box, −32 to 15.25.
    EXPECT_FLOAT_EQ(smoke->e.worldX[i], boxX[r] - 32.0f + static_cast<float>(px % 64) * 0.75f);
    EXPECT_FLOAT_EQ(smoke->e.worldY[i], boxY[r] - 32.0f + static_cast<float>(py % 64) * 0.75f);
    EXPECT_EQ(smoke->e.scaleX[i], f);
    // Integer division leaves 0 to 3.
    EXPECT_EQ(smoke->e.angle[i], static_cast<float>(pa % 314 / 100)) << "whole radians";
    EXPECT_EQ(smoke->e.depthFactor[i], 0.75f);
}

TEST_F(MotherTest, TheBurningShipOfTheLastStageNeitherDocksNorFires) {
    stageId = 13;
    mother* hull = Hull(cameraX, cameraY, 0.0f);
    Marker(TaskGroup::EnemyH);
    Marker(TaskGroup::MyShot2);
    partners.nearest = 1;
    sceneFrame = 10;
    // Markers and a nearest answer are ready, yet in 300 passes the turrets never call FindNearest
    // and the hull keeps place and scale.
    for (int f = 0; f < 300; ++f) {
        UpdateAll();
    }
    EXPECT_EQ(Part(mother::kDockLight), nullptr);
    EXPECT_EQ(hull->worldY, cameraY) << "it does not move";
    EXPECT_EQ(hull->scaleX, 0.75f);
    EXPECT_EQ(partners.Count("FindNearest"), 0);
}

TEST_F(MotherTest, DrawsShadowGlowsAndBodyAndNothingAtScaleZero) {
    texttest::DrawProbe probe;
    probe.GiveSlot(mother::kSheetSlot, 512, 512);
    mother* hull = Hull(cameraX, cameraY - 100.0f, 0.0f);
    // One update puts the hull on screen and sets glowFrame before drawing.
    hull->Update();
    hull->Draw(probe.Sprite());
    ASSERT_EQ(probe.Log().size(), 8u) << "shadow, six glows, body";
    EXPECT_EQ(probe.Log()[0].firstQuad.color, 0x55000000u) << "the shadow: black at a third";
    EXPECT_EQ(probe.Log()[1].firstQuad.color, 0x7FFFFFFFu) << "a glow at half";
    const platform::RectI glow = texttest::DrawProbe::Source(probe.Log()[1], 512, 512);
    EXPECT_EQ(glow.left, 256);
    // Glow cells are 32 texels high from row 12 of the sheet's right half: glowFrame 0 gives top
    // 384.
    EXPECT_EQ(glow.top, 32 * (hull->glowFrame + 12));
    EXPECT_EQ(probe.Log()[7].firstQuad.color, 0xFFFFFFFFu);
    const platform::RectI body = texttest::DrawProbe::Source(probe.Log()[7], 512, 512);
    // The body's cell ends at column 256 and at the sheet's bottom edge.
    EXPECT_EQ(body.right, 256);
    EXPECT_EQ(body.bottom, 512);
    hull->state = 3;
    probe.Clear();
    hull->Draw(probe.Sprite());
    EXPECT_EQ(probe.Log().back().firstQuad.color, 0xFFFF0000u) << "hit: opaque red";

    probe.Clear();
    mother* stern = Part(mother::kStern);
    // The stern never updated, so its scale 0 draws nothing even at the anchor.
    stern->drawX = viewAnchorX;
    stern->Draw(probe.Sprite());
    EXPECT_TRUE(probe.Log().empty()) << "a stern that never found its hull has scale 0";
    // drawY 5000 is far below the screen, so the hull is skipped.
    hull->drawY = 5000.0f;
    hull->Draw(probe.Sprite());
    EXPECT_TRUE(probe.Log().empty()) << "off the screen";
}

TEST_F(MotherTest, HandsEveryFieldToTheDigest) {
    // Fails if any field of a fresh hull is left out of its digest.
    ExpectDigestCoversFields(*Hull());
}

} // namespace

} // namespace MotherTest_file
