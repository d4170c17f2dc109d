/*
 * Tests for enemy shots and their effect kinds. The fixture's At spawns a shot, and each test
 * drives Update frame by frame. It then reads back the shot's fields, the score's damage, the
 * number of tasks of a kind, the sounds played and the draw calls. Tests that need aiming or hits
 * call Ship() first; with no ship, turning shots keep their heading. Random draws are predicted by
 * reseeding GameSrand with the same seed before the shot is built.
 */
#include "shots/EnemyShot.h"

#include <cmath>
#include <vector>

#include "ShotFixture.h"
#include "core/Random.h"
#include "harness/DigestCoverage.h"

namespace EnemyShotTest_file {

namespace {

using shottest::ShotTest;
using namespace SingleShotKind;

class EnemyShotTest : public ShotTest {
  protected:
    // A shot at a screen point (world for the projected kinds), at priority 0.5.
    static EnemyShot* At(int32_t kind, float sx, float sy, float angle = 0.0f, float speed = 0.0f,
                         int32_t param = 0, float fparam = 1.0f) {
        // Fragment and ShipShot are placed at the screen point as given; every other kind goes
        // through WorldX/WorldY, so later screen checks see it at (sx, sy).
        const bool screenKind = kind == Fragment || kind == ShipShot;
        return CreateTask<EnemyShot>(0.5f, kind, screenKind ? sx : WorldX(sx), screenKind ? sy : WorldY(sy),
                                     angle, speed, param, fparam);
    }
    // Loops stop on this test, so a shot's death shows as the frame count at which alive leaves 1.
    static bool Alive(const EnemyShot* s) { return s->alive == 1; }
    // New seekers and puffs may land in either group, so both are scanned.
    static int Count(int32_t kind) {
        int n = 0;
        for (int32_t group : {TaskGroup::EnemyShot, TaskGroup::Object}) {
            // Group indices are walked upward until FindTaskByGroup returns null.
            for (int32_t i = 0;; ++i) {
                const TaskEx* t = FindTaskByGroup(group, i);
                if (t == nullptr) {
                    break;
                }
                n += t->kind == kind ? 1 : 0;
            }
        }
        return n;
    }
};

TEST_F(EnemyShotTest, DigestTakesItsOwnFields) {
    EnemyShot* s = At(Homing, 300, 300);
    ExpectDigestCoversFields(*s);
}

TEST_F(EnemyShotTest, ShotsAndEffectsTakeTheirGroups) {
    struct Case {
        int32_t kind, group, slot;
        float left, top, right, bottom, halfW, halfH, scale, hp;
        int32_t alpha;
    } cases[] = {
        {Needle, 44, 3, 0, 16, 8, 32, 2, 2, 2.0f, 5.0f, 255},
        {Pellet, 44, 3, 32, 0, 40, 16, 2, 2, 1.0f, 1.0f, 255},
        {Homing, 44, 7, 0, 16, 16, 32, 4, 4, 1.0f, 1.0f, 255},
        {Orb, 44, 7, 0, 0, 16, 16, 4, 4, 1.0f, 1.0f, 255},
        {Seeker, 44, 7, 32, 50, 40, 59, 2, 2, 1.0f, 9999.0f, 0},
        {Star, 44, 7, 64, 32, 80, 48, 4, 4, 1.0f, 1.0f, 255},
        {Flicker, 18, 3, 0, 48, 8, 64, 2, 4, 0.6f, 1.0f, 255},
        {Charge, 18, 7, 0, 64, 16, 80, 2, 4, 10.0f, 1.0f, 0},
        {SeekerPuff, 18, 7, 32, 50, 40, 59, 2, 2, 0.7f, 1.0f, 255},
        {Fragment, 18, 0, 128, 304, 144, 320, 2, 4, 0.7f, 1.0f, 0},
        {Bloom, 18, 18, 0, 0, 128, 128, 2, 4, 0.5f, 1.0f, 96},
        {ShipShot, 18, 1, 0, 0, 8, 24, 2, 4, 0.7f, 1.0f, 255},
    };
    // Every kind is built with fparam 0.7; the 0.7 scales in the SeekerPuff, Fragment and ShipShot
    // rows match that value.
    for (const Case& c : cases) {
        const EnemyShot* s = At(c.kind, 300, 300, 0.0f, 1.0f, 0, 0.7f);
        EXPECT_EQ(s->groupId, c.group) << c.kind;
        EXPECT_EQ(s->textureSlot, c.slot) << c.kind;
        EXPECT_EQ(s->srcLeft, c.left) << c.kind;
        EXPECT_EQ(s->srcTop, c.top) << c.kind;
        EXPECT_EQ(s->srcRight, c.right) << c.kind;
        EXPECT_EQ(s->srcBottom, c.bottom) << c.kind;
        EXPECT_EQ(s->hitHalfW, c.halfW) << c.kind;
        EXPECT_EQ(s->hitHalfH, c.halfH) << c.kind;
        EXPECT_FLOAT_EQ(s->scale, c.scale) << c.kind;
        EXPECT_EQ(s->hp, c.hp) << c.kind;
        EXPECT_EQ(s->alpha, c.alpha) << c.kind;
    }
}

TEST_F(EnemyShotTest, ADrifterDrawsItsSizeThenItsWait) {
    // Two draws are taken from seed 555 and then the seed is reset, so the constructor sees the
    // same r1 (size) and r2 (wait).
    GameSrand(555);
    const int32_t r1 = GameRand();
    const int32_t r2 = GameRand();
    GameSrand(555);
    const EnemyShot* s = At(Drifter, 300, 300, 0.5f, 3.0f);
    // For example, r1 % 5 == 3 gives scale 0.8, speed -0.8 and velX cos(0.5) × -0.8, whatever
    // speed At was given.
    const float scale = 0.5f + static_cast<float>(r1 % 5) / 10.0f;
    EXPECT_FLOAT_EQ(s->scale, scale);
    EXPECT_FLOAT_EQ(s->speed, -scale);
    EXPECT_FLOAT_EQ(s->velX, std::cos(0.5f) * -scale);
    EXPECT_EQ(s->counter2, 50 + r2 % 300);
    EXPECT_EQ(s->groupId, TaskGroup::Object);
}

// Each hit takes one hp and adds 0.25 to the damage. A Needle (hp 5) dies after 5 hits, giving
// 1.25. A Seeker (hp 9999) survives all 12 frames at 9987 and adds 3.0.
TEST_F(EnemyShotTest, HowOftenAShotHurtsTheShip) {
    Player* ship = Ship();
    Score* score = Tally();
    struct Case {
        int32_t kind;
        int hits; // -1: passes through
    } cases[] = {{Needle, 5}, {Pellet, 1}, {Orb, 1}, {Seeker, -1}};
    for (const Case& c : cases) {
        score->damageTaken = 0.0f;
        EnemyShot* s = At(c.kind, 400, 512);
        // Its first test is at the world point it was made at; the projection follows.
        s->Update();
        ASSERT_TRUE(Alive(s));
        EXPECT_EQ(DamageTaken(score), 0.0f);
        int frames = 0;
        while (Alive(s) && frames < 12) {
            // hitThisFrame is reset so that every frame can register its own hit.
            ship->hitThisFrame = -1; // as the ship's own update leaves it
            s->Update();
            ++frames;
        }
        if (c.hits < 0) {
            EXPECT_TRUE(Alive(s)) << c.kind;
            EXPECT_FLOAT_EQ(s->hp, 9999.0f - 12.0f) << c.kind;
            DeleteTask(s);
        } else {
            // Frames are counted only after the first update, so the count equals the hits that
            // killed the shot.
            EXPECT_EQ(frames, c.hits) << c.kind;
        }
        // Every hit is a light one of 25 points.
        EXPECT_FLOAT_EQ(DamageTaken(score), 0.25f * static_cast<float>(c.hits < 0 ? 12 : c.hits)) << c.kind;
    }
}

// Ship states 45, 46 and 47 with hit state 2, and ship state 2 with hit state 62, each keep a
// Needle at the ship's point at hp 5 over two updates.
TEST_F(EnemyShotTest, AShipThatCannotBeHitTakesNothingAndTheShotKeepsItsHits) {
    Player* ship = Ship();
    Score* score = Tally();
    struct Case {
        int32_t shipState, hitState;
    } cases[] = {{45, 2}, {46, 2}, {47, 2}, {2, 62}};
    for (const Case& c : cases) {
        ship->state = c.shipState;
        playerHitState = c.hitState;
        EnemyShot* s = At(Needle, 400, 512);
        s->Update();
        s->Update();
        EXPECT_TRUE(Alive(s)) << c.shipState;
        EXPECT_EQ(s->hp, 5.0f) << c.shipState;
        DeleteTask(s);
    }
    EXPECT_EQ(DamageTaken(score), 0.0f);
}

// Each effect sits on the ship's point; the second update runs only if the first left the effect
// alive.
TEST_F(EnemyShotTest, EffectsNeverHurtTheShip) {
    Ship();
    Score* score = Tally();
    for (int32_t kind : {Drifter, Ember, Flicker, Charge, SeekerPuff, Fragment, Bloom, ShipShot}) {
        EnemyShot* s = At(kind, 400, 512, 0.0f, 0.0f, 0, 1.0f);
        s->Update();
        if (Alive(s)) {
            s->Update();
        }
    }
    EXPECT_EQ(DamageTaken(score), 0.0f);
}

// Param 1 for the first Homing shot and param 2 for the Aimed one read as timers. Param 10 for the
// second Homing shot gives it turns that are still left once the ship appears.
TEST_F(EnemyShotTest, TimersOfTheTurningAndAimedShots) {
    // The ship lies below the shots (screen), which fly right.
    EnemyShot* once = At(Homing, 100, 200, 0.0f, 3.0f, 1);
    EnemyShot* never = At(Aimed, 100, 250, 0.0f, 3.0f, 0);
    EnemyShot* turns = At(Homing, 100, 300, 0.0f, 3.0f, 10);
    EnemyShot* aims = At(Aimed, 100, 350, 0.0f, 3.0f, 2);
    for (int n = 0; n < 3; ++n) {
        for (EnemyShot* s : {once, never, turns, aims}) {
            s->Update();
        }
    }
    EXPECT_FLOAT_EQ(once->velX, 3.0f);
    EXPECT_FLOAT_EQ(once->velY, 0.0f);
    EXPECT_FLOAT_EQ(never->velY, 0.0f);
    // With no ship yet, none of the four may change heading during the first three frames.
    EXPECT_FLOAT_EQ(turns->velY, 0.0f) << "no ship: no turn";
    Ship();
    for (int n = 0; n < 3; ++n) {
        for (EnemyShot* s : {once, never, turns, aims}) {
            s->Update();
        }
    }
    // The one-turn Homing shot stays level even after the ship appears below it.
    EXPECT_FLOAT_EQ(once->velY, 0.0f);
    EXPECT_FLOAT_EQ(never->velY, 0.0f);
    EXPECT_GT(turns->velY, 0.0f);
    EXPECT_GT(aims->velY, 0.0f);
    // The Aimed shot's timer has run down to 0 after it turned toward the ship.
    EXPECT_EQ(aims->counter2, 0);
}

// Over 20 updates the Charge dies, plays sound 23 once and leaves exactly one Seeker. The Seeker
// keeps the charge's angle of 0.4, with speed 8, counter2 250 and priority 0.6.
TEST_F(EnemyShotTest, AChargeFiresItsSeekerOnItsTwentiethUpdate) {
    Ship();
    EnemyShot* charge = At(Charge, 300, 300, 0.4f, 0.0f, 0, 0.0f);
    int n = 0;
    while (Alive(charge) && n < 40) {
        charge->Update();
        ++n;
    }
    EXPECT_EQ(n, 20);
    EXPECT_EQ(Played(23), 1);
    ASSERT_EQ(Count(Seeker), 1);
    // Since the Seeker is the only one counted, index 0 of the shot group is taken to be it.
    const auto* seeker = static_cast<const EnemyShot*>(FindTaskByGroup(TaskGroup::EnemyShot, 0));
    EXPECT_EQ(seeker->counter2, 250);
    EXPECT_FLOAT_EQ(seeker->speed, 8.0f);
    EXPECT_FLOAT_EQ(seeker->angle, 0.4f);
    EXPECT_EQ(seeker->priority, 0.6f);
    // The seeker leaves a puff behind every frame.
    const_cast<EnemyShot*>(seeker)->Update();
    EXPECT_EQ(Count(SeekerPuff), 1);
}

TEST_F(EnemyShotTest, TheOpeningShipsShotGoesOnceAboveTheScreen) {
    Ship();
    // An angle of -π/2 moves the shot straight up the screen by 16 per frame.
    EnemyShot* s = At(ShipShot, 400, 100, -1.57079637f, 16.0f);
    int n = 0;
    while (Alive(s) && n < 20) {
        s->Update();
        ++n;
    }
    EXPECT_EQ(n, 9); // 100 - 16 x 9 = -44, the first below -32
}

TEST_F(EnemyShotTest, TheScreenEdgeTestIsStrictByOnePixel) {
    // The kill edge lies between these two x values one pixel apart; 828.5 survives its update and
    // 829.5 does not.
    EnemyShot* stays = At(Pellet, 828.5f, 300);
    EnemyShot* goes = At(Pellet, 829.5f, 300);
    stays->Update();
    goes->Update();
    EXPECT_TRUE(Alive(stays));
    EXPECT_FALSE(Alive(goes));
}

// Drawn position is worldX + drawX. It is sampled after the first update, because the world kinds
// are projected then, and must stay fixed through five held frames.
TEST_F(EnemyShotTest, TheOpeningsPiecesHoldStillWhileTheShipIsHeld) {
    Player* ship = Ship();
    ship->state = PlayerState::Ordeal;
    std::vector<EnemyShot*> pieces = {At(Ember, 300, 300, 0.0f, 2.0f), At(Flicker, 300, 300, 0.0f, 2.0f),
                                      At(Fragment, 300, 300, 0.0f, 2.0f, 0, 1.0f),
                                      At(ShipShot, 300, 300, 0.0f, 2.0f, 0, 1.0f)};
    std::vector<float> x, y;
    for (EnemyShot* p : pieces) {
        p->Update(); // the world kinds are projected even while held
        x.push_back(p->worldX + p->drawX);
        y.push_back(p->worldY + p->drawY);
    }
    for (int n = 0; n < 5; ++n) {
        for (EnemyShot* p : pieces) {
            p->Update();
        }
    }
    for (size_t k = 0; k < pieces.size(); ++k) {
        EXPECT_TRUE(Alive(pieces[k])) << pieces[k]->kind;
        EXPECT_FLOAT_EQ(pieces[k]->worldX + pieces[k]->drawX, x[k]) << pieces[k]->kind;
        EXPECT_FLOAT_EQ(pieces[k]->worldY + pieces[k]->drawY, y[k]) << pieces[k]->kind;
    }
    ship->state = PlayerState::Flying;
    for (EnemyShot* p : pieces) {
        p->Update();
    }
    // Only the Flicker, index 1, is checked for moving once the ship is Flying again.
    EXPECT_NE(pieces[1]->worldX + pieces[1]->drawX, x[1]);
}

TEST_F(EnemyShotTest, NothingHappensWhilePaused) {
    Ship();
    EnemyShot* s = At(Needle, 400, 512, 0.0f, 2.0f);
    // Paused, an update neither moves the shot nor lets it hit the ship standing on it.
    runState = kRunPaused;
    s->Update();
    EXPECT_EQ(s->hp, 5.0f);
    EXPECT_EQ(s->worldX, WorldX(400));
}

TEST_F(EnemyShotTest, AShotAtScaleZeroIsNotDrawn) {
    texttest::DrawProbe probe;
    // Slot 7 is the texture slot the SeekerPuff row uses, given a 128×128 size here.
    probe.GiveSlot(7, 128, 128);
    // An fparam of 0 gives the puff scale 0, and Draw then logs nothing.
    EnemyShot* s = At(SeekerPuff, 300, 300, 0.0f, 0.0f, 0, 0.0f);
    s->Update();
    s->Draw(probe.Sprite());
    EXPECT_TRUE(probe.Log().empty());
    s->scale = 1.0f;
    s->Draw(probe.Sprite());
    ASSERT_EQ(probe.Log().size(), 1u);
    // At scale 1 one sprite is drawn, centred on the screen x of 300 the shot was made at.
    EXPECT_NEAR(texttest::DrawProbe::Centre(probe.Log()[0]).x, 300.0f, 0.01f);
}

} // namespace

} // namespace EnemyShotTest_file
