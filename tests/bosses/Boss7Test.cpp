// The stage-10 boss, the ring fortress: what one boss request builds, the guns' bursts and their
// wreckage, the ring's spin, the core's coast, turn and chase, the map cells it cannot cross, and
// the order in which the pieces go as the burning core's hit points sink.
#include <cmath>
#include <utility>

#include "BossFixture.h"
#include "bosses/Boss7.h"
#include "effects/Efect4.h"
#include "effects/EntryPool.h"
#include "harness/DigestCoverage.h"
#include "harness/Draws.h"
#include "stages/ControlEnemy.h"
#include "stages/StageBase.h"

namespace Boss7Test_file {

namespace {

using namespace boss_test;

// The three difficulty values every per-difficulty case runs through; each case table keys its
// expected hit points, award and item value on one of them.
constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;

// A seed whose first draws meet `want`.
template <class Pred> uint32_t SeedWhere(int n, Pred want) {
    // Seeds are tried from 1 upward and the first whose opening n draws satisfy `want` wins, so
    // the same predicate always gives the same seed; after Draws the tests expect the game's next
    // draws to be exactly those values.
    for (uint32_t seed = 1; seed < 200000; ++seed) {
        if (want(Draws(seed, n))) {
            return seed;
        }
    }
    // The search is capped, so a predicate that no seed meets fails the test instead of looping
    // forever.
    ADD_FAILURE() << "no seed found";
    return 0;
}

// A stage whose map holds value-32 cells in one rectangle of world px.
class BlockingStage : public StageBase {
  public:
    // The blocking rectangle is half-open: left and top are inside, right and bottom are not; left
    // at its zero default, no cell blocks.
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    // Every lookup is recorded, so a test can check how many cells the core read and at which
    // wrapped position.
    std::vector<std::pair<float, float>> asked;
    void Update() override {}
    void Draw(platform::Sprite*) override {}
    int32_t TileAt(float x, float y) override {
        asked.push_back({x, y});
        return x >= left && x < right && y >= top && y < bottom ? 32 : 0;
    }
};

class Boss7Test : public BossFixture {
  protected:
    void SetUp() override {
        BossFixture::SetUp();
        stageId = 10;
    }
    // Like the game, the boss request needs the phase set before SpawnBoss; afterwards the first
    // test expects phase 13.
    static void Spawn() {
        ControlEnemy* placer = CreateTask<ControlEnemy>(0.9f);
        gamePhase = ControlEnemy::kPhaseBossRequested;
        placer->SpawnBoss();
    }
    static Boss7* Find(int32_t kind) { return BossOfKind<Boss7>(kind); }
    // Each hand-made piece takes the next objectSerial, so serials follow creation order; pieces
    // tied to a core pass link 10010, the link a spawned ring carries.
    static Boss7* Make(int32_t kind, float x, float y, int32_t link = 0, int32_t index = 0) {
        const int32_t s = objectSerial;
        objectSerial += 1;
        return CreateBoss<Boss7>(0.655f, kind, x, y, s, link, index);
    }
    // A core in the fight at (x, y): in play, opaque, at its fighting scale.
    static Boss7* FightingCore(float x, float y) {
        Boss7* c = Make(Boss7::kCore, x, y);
        c->state = Boss::kInPlay;
        c->alpha = 255;
        c->scaleX = c->scaleY = 1.0f;
        c->moveMode = 0; // holds still unless a test gives it a mode
        return c;
    }
    // Every piece of a spawned fortress in the fight, the core at (x, y).
    static void IntoTheFight(float x, float y) {
        // Only the core is changed; speed 5 keeps it at or above 1.0, where its fan is never drawn
        // or fired.
        Boss7* core = Find(Boss7::kCore);
        core->worldX = x;
        core->worldY = y;
        core->state = Boss::kInPlay;
        core->alpha = 255;
        core->scaleX = core->scaleY = 1.0f;
        core->speed = 5.0f;
        core->moveMode = 0;
    }
    // The pieces in list order, as (kind, index).
    static std::vector<std::pair<int32_t, int32_t>> ListPieces() {
        std::vector<std::pair<int32_t, int32_t>> k;
        // Indexing the boss group from 0 walks the list in update and draw order; each piece's
        // counter is reported as its index.
        for (int32_t n = 0; n < CountTasksOfGroup(TaskGroup::Boss); ++n) {
            const TaskEx* t = FindTaskByGroup(TaskGroup::Boss, n);
            k.push_back({t->kind, t->counter});
        }
        return k;
    }
    static std::vector<std::pair<int32_t, int32_t>> ExpectedOrder() {
        // Fourteen entries, the count the stage run expects in the boss group; within one kind the
        // indices rise.
        return {{10010, 0}, {1003, 1}, {1003, 3}, {1003, 5}, {1003, 7}, {1005, 0}, {1001, 0},
                {1000, 1},  {1000, 2}, {1000, 3}, {1002, 1}, {1002, 2}, {1002, 3}, {99999, 0}};
    }
    struct Cell {
        int slot;
        int left, top, right, bottom;
        // The defaulted equality lets whole vectors of cells be compared field by field.
        bool operator==(const Cell&) const = default;
    };
    // What one draw pass puts on the screen, in order: each draw's texture slot and texel
    // rectangle; the core and the guard draw nothing (their cells are empty).
    std::vector<Cell> DrawnCells() {
        graphics.SetDrawLogSize(0);
        graphics.SetDrawLogSize(100);
        // The fixture's sprite is wired in only for this pass and cleared again afterwards.
        d3dSprite = sprite.get();
        DrawAllTasks();
        d3dSprite = nullptr;
        std::vector<Cell> cells;
        for (const auto& r : graphics.DrawLog()) {
            int slot = -1;
            // The last slot holding the draw's texture wins; a texture in no slot leaves -1.
            for (int k = 0; k < kTextureSlotCount; ++k) {
                slot = textureSlots[k] == r.texture ? k : slot;
            }
            // UVs are turned into texels of a 512-wide sheet: u = 0.75 gives 384. uv[0] and uv[2]
            // are the quad's opposite corners.
            const auto px = [](float u) { return static_cast<int>(std::lround(u * 512.0f)); };
            const Cell c{slot, px(r.firstQuad.uv[0].x), px(r.firstQuad.uv[0].y), px(r.firstQuad.uv[2].x),
                         px(r.firstQuad.uv[2].y)};
            // Zero-area rectangles are dropped, which is how the core's and the guard's empty
            // cells vanish from the list.
            if (c.right > c.left && c.bottom > c.top) {
                cells.push_back(c);
            }
        }
        return cells;
    }
    static std::vector<Cell> ExpectedCells() {
        // Thirteen draws: four 128-square pods, the 384-square ring twice, three segments and
        // three guns, then the core's sprite; only the guns come from slot 23.
        const Cell pod{13, 384, 64, 512, 192}, ring{13, 0, 0, 384, 384}, segment{13, 384, 0, 416, 32},
            gun{23, 0, 224, 32, 256}, coreSprite{13, 0, 448, 64, 512};
        // The ring alone draws a drop shadow, under itself.
        return {pod, pod, pod, pod, ring, ring, segment, segment, segment, gun, gun, gun, coreSprite};
    }
};

TEST_F(Boss7Test, OneRequestBuildsTheFortressInItsOrderWithItsDrawsPerDifficulty) {
    struct Case {
        int32_t difficulty;
        float coreHp;
        int32_t award, item;
    };
    for (const Case c : {Case{kEasy, 32.0f, 15000, 10000}, Case{kNormal, 64.0f, 18000, 12000},
                         Case{kHard, 128.0f, 22500, 15000}}) {
        SCOPED_TRACE(c.difficulty);
        // Tearing down and setting up again gives each difficulty an empty task list and fresh
        // globals.
        TearDown();
        SetUp();
        difficulty = c.difficulty;
        // Starting serials at 500 makes them predictable: the fortress takes 500 to 513, leaving
        // 514.
        objectSerial = 500;
        // The six draws the spawn makes: the first three go to the segments, the last three to the
        // guns, each in index order.
        const std::vector<int32_t> v = Draws(99u, 6);
        EXPECT_EQ(DrawsMadeBy([] { Spawn(); }), 6u);
        EXPECT_EQ(gamePhase, 13);
        EXPECT_EQ(objectSerial, 514);
        // Update and draw order: core, pods, ring and guard, segments and guns, the core's sprite;
        // among equal priorities the earlier made goes first (segments before the guns).
        EXPECT_EQ(ListPieces(), ExpectedOrder());
        EXPECT_EQ(DrawnCells(), ExpectedCells());
        Boss7* core = Find(Boss7::kCore);
        EXPECT_EQ(core->serial, 500);
        EXPECT_EQ(Find(Boss7::kCoreSprite)->serial, 501);
        EXPECT_EQ(Find(Boss7::kRing)->serial, 505);
        EXPECT_EQ(Find(Boss7::kGuard)->serial, 506);
        EXPECT_FLOAT_EQ(core->hp, c.coreHp);
        EXPECT_FLOAT_EQ(core->maxHp, c.coreHp);
        EXPECT_EQ(core->scoreAward, c.award);
        EXPECT_EQ(core->itemValue, c.item);
        EXPECT_EQ(core->state, Boss::kEntering);
        EXPECT_EQ(core->alpha, 0);
        EXPECT_FLOAT_EQ(core->worldX, 1000.0f);
        EXPECT_FLOAT_EQ(core->speed, 5.0f);
        EXPECT_EQ(Find(Boss7::kRing)->linkId, 10010);
        // Segments draw first (kept, unused), then the guns their fire timers, by index.
        for (int32_t n = 0; n < CountTasksOfGroup(TaskGroup::Boss); ++n) {
            const Boss7* p = static_cast<const Boss7*>(FindTaskByGroup(TaskGroup::Boss, n));
            if (p->kind == Boss7::kSegment) {
                // Segments have indices 1 to 3, so they hold serials 502 to 504, right after the
                // core sprite's 501.
                EXPECT_EQ(p->serial, 501 + p->counter);
                // A segment's timer is its draw mod 100 plus 200: a draw of 457 gives 257.
                EXPECT_EQ(p->actionTimer, v[p->counter - 1] % 100 + 200);
                EXPECT_FLOAT_EQ(p->worldX, cameraX);
            } else if (p->kind == Boss7::kGun) {
                EXPECT_EQ(p->serial, 506 + p->counter);
                EXPECT_EQ(p->counter2, p->counter);
                // Guns use draws 3 to 5; a draw of 457 gives 457 % 200 + 200 = 257.
                EXPECT_EQ(p->actionTimer, v[2 + p->counter] % 200 + 200);
                EXPECT_EQ(p->textureSlot, 23);
            } else if (p->kind == Boss7::kPod) {
                // Pods carry odd indices 1, 3, 5 and 7, so halving them gives serials 510 to 513.
                EXPECT_EQ(p->serial, 510 + p->counter / 2);
                EXPECT_FLOAT_EQ(p->patternAngle, 4.71225f);
            }
        }
    }
}

TEST_F(Boss7Test, AGunFiresAtFortyThirtyTwentyTenAndZeroThenRedrawsItsTimer) {
    Boss7* core = FightingCore(cameraX, cameraY);
    core->speed = 5.0f; // too fast to fire itself
    Boss7* gun = Make(Boss7::kGun, cameraX, cameraY, 10010, 1);
    // With a shot pool present the gun's bursts are recorded in links.shots; without one, they are
    // not.
    AddStandIn(TaskGroup::EnemyShot2);
    gun->actionTimer = 45;
    std::vector<int32_t> fired;
    std::vector<int32_t> v;
    // From 45 the timer fires on frames 5, 15, 25, 35 and 45, when it reads 40, 30, 20, 10 and 0.
    for (int frame = 1; frame <= 47; ++frame) {
        if (frame == 46) {
            // Seeding just before frame 46 makes v[0] the draw that refills the timer once it
            // drops below 0.
            v = Draws(31337u, 4); // the frame the timer goes below 0
        }
        const size_t before = links.shots.size();
        UpdateAllTasks();
        if (links.shots.size() > before) {
            EXPECT_EQ(links.shots.size() - before, 2u);
            fired.push_back(45 - frame);
        }
        if (frame == 46) {
            // The refill is 100 to 299, unlike the 200 to 399 of a freshly spawned gun.
            EXPECT_EQ(gun->actionTimer, v[0] % 200 + 100);
        }
    }
    EXPECT_EQ(fired, (std::vector<int32_t>{40, 30, 20, 10, 0}));
    // The pair: a slow marker and a fast bullet along one aim.
    const auto& s = links.shots;
    EXPECT_EQ(s[0].type, 995);
    EXPECT_FLOAT_EQ(s[0].speed, 1.0f);
    EXPECT_FLOAT_EQ(s[0].scale, 0.5f);
    EXPECT_EQ(s[1].type, 3);
    EXPECT_GE(s[1].speed, 6.0f);
    EXPECT_LE(s[1].speed, 8.0f);
    EXPECT_FLOAT_EQ(s[0].angle, s[1].angle);

    // Shot down, it stays as wreckage that neither counts down nor fires.
    gun->hp = -96.0f;
    UpdateAllTasks();
    ASSERT_EQ(Find(Boss7::kGun), gun);
    EXPECT_FLOAT_EQ(gun->hp, Boss::kImmune);
    EXPECT_FLOAT_EQ(gun->maxHp, Boss::kImmune);
    EXPECT_EQ(gun->wrecked, 1);
    EXPECT_GE(gun->srcLeft, 128.0f);
    // A timer of 40 would fire a live gun on its next count, so an unchanged timer and no shots
    // show the wreck is idle.
    gun->actionTimer = 40;
    const size_t shots = links.shots.size();
    for (int i = 0; i < 60; ++i) {
        UpdateAllTasks();
    }
    EXPECT_EQ(links.shots.size(), shots);
    EXPECT_EQ(gun->actionTimer, 40);
    // The wreck's sheet column follows its animation frame: frame 2 reads from 192.
    EXPECT_FLOAT_EQ(gun->srcLeft, 128.0f + 32.0f * static_cast<float>(gun->frame));
}

TEST_F(Boss7Test, TheGunPairDrawsItsSpreadWithoutAPoolAndItsSpeedOnlyWithOne) {
    Boss7* core = FightingCore(cameraX, cameraY);
    core->speed = 5.0f;
    Boss7* gun = Make(Boss7::kGun, cameraX, cameraY, 10010, 1);
    for (const bool pool : {false, true}) {
        TaskEx* shots = pool ? AddStandIn(TaskGroup::EnemyShot2) : nullptr;
        // One update brings 41 to 40, a firing value.
        gun->actionTimer = 41; // fires in the next update
        const std::vector<int32_t> v = Draws(555u, 2);
        // The spread draw is always made; the speed draw comes second and only when a pool can
        // take the shots.
        EXPECT_EQ(DrawsMadeBy([] { UpdateAllTasks(); }), pool ? 2u : 1u);
        if (pool) {
            const auto& s = links.shots;
            ASSERT_EQ(s.size(), 2u);
            const double aim = std::atan2(static_cast<double>(cameraY - gun->worldY),
                                          static_cast<double>(cameraX - gun->worldX));
            // The spread is v[0] % 31 - 15 degrees around the aim at the camera: v[0] = 40 gives 9
            // - 15, six degrees clockwise.
            EXPECT_NEAR(s[1].angle, aim + (v[0] % 31 - 15) * 3.1415927 / 180.0, 1e-5);
            // Bullet speed is 6, 7 or 8 by v[1] % 3.
            EXPECT_FLOAT_EQ(s[1].speed, 6.0f + static_cast<float>(v[1] % 3));
            // The pool is released so it does not outlive this pass.
            ReleaseTask(shots);
        }
    }
}

TEST_F(Boss7Test, TheRingSpinsUpAndDownAndPausesByItsDraws) {
    Boss7* core = FightingCore(cameraX, cameraY);
    core->speed = 5.0f;
    Boss7* ring = Make(Boss7::kRing, cameraX, cameraY, 10010);
    struct Case {
        int32_t mode;
        float spin;
        uint32_t seed; // 0: no draw may be made
        int32_t modeAfter;
        float spinAfter;
    };
    // Entering a pause takes two draws: the first starts it, the second is the wake test, which
    // must not wake it in the same frame.
    const uint32_t pauses =
        SeedWhere(2, [](auto v) { return v[0] % 3 == 1 && v[1] % 100 != 20 && v[1] % 100 != 40; });
    const uint32_t spinsOn = SeedWhere(1, [](auto v) { return v[0] % 3 != 1; });
    const uint32_t wakesUp = SeedWhere(1, [](auto v) { return v[0] % 100 == 20; });
    const uint32_t wakesDown = SeedWhere(1, [](auto v) { return v[0] % 100 == 40; });
    // Mode 502 adds 0.001 a frame and 503 subtracts it; passing ±0.1 flips the mode, so 0.0995
    // becomes 0.1005 in 503. Only at spin 0 is a draw made: mod 3 == 1 pauses (mode 64), and in a
    // pause mod 100 of 20 or 40 wakes it to 502 or 503.
    const Case cases[] = {
        {502, 0.05f, 0, 502, 0.051f},   {502, 0.0995f, 0, 503, 0.1005f},  {503, -0.0995f, 0, 502, -0.1005f},
        {503, 0.05f, 0, 503, 0.049f},   {502, 0.0f, pauses, 64, 0.0f},    {502, 0.0f, spinsOn, 502, 0.001f},
        {64, 0.0f, wakesUp, 502, 0.0f}, {64, 0.0f, wakesDown, 503, 0.0f},
    };
    for (const Case& c : cases) {
        ring->moveMode = c.mode;
        ring->spin = c.spin;
        ring->angle = 1.0f;
        GameSrand(c.seed);
        const uint64_t draws = DrawsMadeBy([&] { ring->Update(); });
        EXPECT_EQ(ring->moveMode, c.modeAfter) << c.mode << " " << c.spin;
        EXPECT_NEAR(ring->spin, c.spinAfter, 1e-6f) << c.mode << " " << c.spin;
        // The angle moves by the spin after the update, not before.
        EXPECT_NEAR(ring->angle, 1.0f + c.spinAfter, 1e-6f);
        if (c.seed == 0) {
            EXPECT_EQ(draws, 0u);
        }
    }
    // A hit flash on the ring wakes a pause into either spin by one draw.
    for (const int32_t want : {502, 503}) {
        const uint32_t seed =
            SeedWhere(2, [&](auto v) { return (v[0] % 2 == 1) == (want == 502) && v[1] % 3 != 1; });
        ring->moveMode = 64;
        ring->spin = 0.0f;
        ring->state = Boss::kHitFlash;
        GameSrand(seed);
        EXPECT_EQ(DrawsMadeBy([&] { ring->Update(); }), 2u) << "the flash's draw, then the pause test's";
        EXPECT_EQ(ring->moveMode, want);
    }
}

TEST_F(Boss7Test, TheRingCarriesItsBoxesAndItsGapsStayOnItsCentre) {
    // A fortress near the world's origin: a shot or the ship there meets nothing.
    cameraX = cameraY = 100.0f;
    Spawn();
    IntoTheFight(500.0f, 500.0f);
    TaskEx* ship = AddStandIn(TaskGroup::Player);
    // The ship's box is 16 px square about the point where world (0, 0) lands on screen, far from
    // the fortress at (500, 500).
    ship->hitHalfW = ship->hitHalfH = 8.0f;
    float ox = 0.0f, oy = 0.0f;
    UpdateAllTasks();
    float zx = 0.0f, zy = 0.0f;
    // The projection is read after one update, once the camera has settled.
    EntryPool::WrapAndProject(zx, zy, 1.0f, ox, oy);
    ship->screenX = ox;
    ship->screenY = oy;
    UpdateAllTasks();
    Boss7* ring = Find(Boss7::kRing);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->hitBoxCount, 20);
    // Four of the twenty boxes, every fifth, sit on the ring's centre and leave the gaps in the
    // band.
    for (int i : {0, 5, 10, 15}) {
        EXPECT_FLOAT_EQ(ring->boxWorldX[i], ring->worldX) << i;
        EXPECT_FLOAT_EQ(ring->boxWorldY[i], ring->worldY) << i;
    }
    const float r = 168.0f * ring->scaleX;
    for (int i : {1, 7, 19}) {
        // The others lie on the 168 px rim, scaled, at the ring's angle plus i steps of 0.31415;
        // twenty steps go once round.
        const float a = ring->angle + 0.31415f * static_cast<float>(i);
        EXPECT_NEAR(ring->boxWorldX[i], ring->worldX - std::cos(a) * r, 1e-3f);
        EXPECT_NEAR(ring->boxWorldY[i], ring->worldY - std::sin(a) * r, 1e-3f);
    }
    for (int32_t n = 0; n < CountTasksOfGroup(TaskGroup::Boss); ++n) {
        const Boss* b = static_cast<const Boss*>(FindTaskByGroup(TaskGroup::Boss, n));
        // No piece's boxes meet a box 8 px wide about that point, and the ship made no contact.
        EXPECT_EQ(HitTestBossBoxes(b, 0, ox - 4.0f, ox + 4.0f, oy - 4.0f, oy + 4.0f), -1) << b->kind;
    }
    EXPECT_EQ(links.contacts, 0);
}

TEST_F(Boss7Test, TheCoreCoastsTurnsChasesAndTurnsAgainWithItsDrawsInOrder) {
    Boss7* core = FightingCore(cameraX, cameraY + 300.0f);
    core->moveMode = 8;
    core->speed = 0.05f;
    core->counter = 0;
    // Each frame below speed 1.0 draws the fire chance first; none of them may fire here.
    const uint32_t seed = SeedWhere(7, [](auto v) {
        return v[0] % 20 != 7 && v[1] % 20 != 7 && v[2] % 20 != 7 && v[3] % 20 != 7 && v[4] % 20 != 7;
    });
    const std::vector<int32_t> v = Draws(seed, 7);
    std::vector<int32_t> modes;
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(DrawsMadeBy([&] { core->Update(); }), 1u);
        modes.push_back(core->moveMode);
    }
    // Coasting in mode 8 lasts three frames; the fourth turns it into 551.
    EXPECT_EQ(modes, (std::vector<int32_t>{8, 8, 8, 551}));
    // Turning with its countdown at 0: the fire chance, then the chase's countdown.
    EXPECT_EQ(DrawsMadeBy([&] { core->Update(); }), 2u);
    EXPECT_EQ(core->moveMode, 550);
    // The fifth frame's second draw sets the chase countdown to 100 to 299.
    EXPECT_EQ(core->counter, v[5] % 200 + 100);
    // Chasing near the ship in the settled band, its countdown out: back to turning, slowed.
    core->speed = 1.2f;
    core->counter = 0;
    EXPECT_EQ(DrawsMadeBy([&] { core->Update(); }), 1u) << "no fire chance at 1.2";
    EXPECT_EQ(core->moveMode, 551);
    // At 1.2 no fire chance is drawn, so v[6] gives the turn's countdown of 100 to 599, and the
    // speed drops to 0.1.
    EXPECT_EQ(core->counter, v[6] % 500 + 100);
    EXPECT_FLOAT_EQ(core->speed, 0.1f);
    // Far away it closes in by 0.04 a frame up to 4.0.
    core->moveMode = 550;
    core->worldY = cameraY + 1000.0f;
    core->speed = 3.98f;
    core->Update();
    // The 4.0 cap is checked before the 0.04 step, so 3.98 becomes 4.02 and then stays there.
    EXPECT_NEAR(core->speed, 4.02f, 1e-5f);
    EXPECT_NEAR(core->worldY, cameraY + 1000.0f - 4.02f, 1e-3f);
    core->Update();
    EXPECT_NEAR(core->speed, 4.02f, 1e-5f);
}

TEST_F(Boss7Test, TheCoreFiresItsFanOnlyBelowSpeedOneAndNeverWhileEntering) {
    AddStandIn(TaskGroup::EnemyShot2);
    Boss7* core = FightingCore(cameraX, cameraY);
    core->angle = 0.5f;
    // The first draw of 7 mod 20 fires; the next three give the bullets' timers.
    const uint32_t fires = SeedWhere(4, [](auto v) { return v[0] % 20 == 7; });
    const std::vector<int32_t> v = Draws(fires, 4);
    core->speed = 0.5f;
    core->Update();
    ASSERT_EQ(links.shots.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(links.shots[k].type, 2);
        // Three bullets at the core's angle and 20 degrees to either side, at speed 4.
        EXPECT_NEAR(links.shots[k].angle, 0.5 + (k - 1) * 20.0 * 3.1415927 / 180.0, 1e-5);
        EXPECT_FLOAT_EQ(links.shots[k].speed, 4.0f);
        EXPECT_EQ(links.shots[k].timer, 50 + v[1 + k] % 150) << "a timer per bullet, in order";
    }
    core->speed = 1.0f;
    GameSrand(fires);
    // At exactly 1.0 not even the fire chance is drawn.
    EXPECT_EQ(DrawsMadeBy([&] { core->Update(); }), 0u);
    core->state = Boss::kEntering;
    core->scaleX = core->scaleY = 1.5f;
    core->speed = 5.0f;
    for (int i = 0; i < 20; ++i) {
        core->Update();
    }
    EXPECT_EQ(links.shots.size(), 3u);
}

TEST_F(Boss7Test, AValue32CellUndoesTheCoresStepAndIsReadAtTheWrappedPosition) {
    BlockingStage* stage = CreateTask<BlockingStage>(0.2f);
    Boss7* core = FightingCore(cameraX + 1000.0f, cameraY);
    core->moveMode = 550;
    core->speed = 2.0f;
    // In mode 550 the core closes on the camera, so its x drops below the start.
    core->Update();
    const float free = core->worldX;
    EXPECT_LT(free, cameraX + 1000.0f);
    // The rectangle now covers the whole 4096 world, so every cell reads 32 and the step is
    // undone.
    stage->left = 0.0f;
    stage->right = 4096.0f;
    stage->top = 0.0f;
    stage->bottom = 4096.0f;
    core->Update();
    EXPECT_FLOAT_EQ(core->worldX, free) << "blocked: the step is undone";
    // Off the world's low edge the cell is looked up one world further on.
    stage->asked.clear();
    core->worldX = -10.0f;
    core->worldY = 4100.0f;
    core->moveMode = 0;
    core->Update();
    ASSERT_EQ(stage->asked.size(), 1u);
    // Positions are wrapped by 4096 before the lookup: -10 becomes 4086 and 4100 becomes 4.
    EXPECT_FLOAT_EQ(stage->asked[0].first, 4086.0f);
    EXPECT_FLOAT_EQ(stage->asked[0].second, 4.0f);
}

TEST_F(Boss7Test, TheBurningCoreTakesThePiecesWithItInOrderAndEndsTheFight) {
    AddScore(0);
    AddStandIn(TaskGroup::Item);
    Spawn();
    IntoTheFight(cameraX, cameraY);
    UpdateAllTasks();
    auto count = [](int32_t kind) { return CountBossesOfKind(kind); };
    auto podIndices = [] {
        std::vector<int32_t> idx;
        for (int32_t n = 0; n < CountTasksOfGroup(TaskGroup::Boss); ++n) {
            const TaskEx* t = FindTaskByGroup(TaskGroup::Boss, n);
            if (t->kind == Boss7::kPod) {
                idx.push_back(t->counter);
            }
        }
        return idx;
    };
    Boss7* core = Find(Boss7::kCore);
    // Each step sets the core's hp half a point past a line; its own burn may take one more.
    core->hp = -0.5f;
    UpdateAllTasks();
    EXPECT_EQ(playerHitState, 62);
    EXPECT_EQ(enemyFireEnabled, -1);
    EXPECT_EQ(count(Boss7::kGuard), 0) << "the guard goes at once";
    for (int32_t n = 0; n < CountTasksOfGroup(TaskGroup::Boss); ++n) {
        const TaskEx* t = FindTaskByGroup(TaskGroup::Boss, n);
        if (t->kind == Boss7::kSegment) {
            EXPECT_LT(t->hp, 0.0f) << "the segments burn with the core";
        }
    }
    EXPECT_EQ(podIndices(), (std::vector<int32_t>{1, 3, 5, 7}));
    // -81.5 is past pod 1's line of -81 only.
    core->hp = -81.5f;
    UpdateAllTasks();
    EXPECT_EQ(podIndices(), (std::vector<int32_t>{3, 5, 7}));
    // -85.5 is past pod 3's -83 and pod 5's -85, but not pod 7's -87.
    core->hp = -85.5f;
    UpdateAllTasks();
    EXPECT_EQ(podIndices(), (std::vector<int32_t>{7}));
    core->hp = -87.5f;
    UpdateAllTasks();
    EXPECT_TRUE(podIndices().empty());
    EXPECT_EQ(count(Boss7::kGun), 3);
    // -90.5 passes the guns' line of -90 while the ring, at -94, stays.
    core->hp = -90.5f;
    UpdateAllTasks();
    EXPECT_EQ(count(Boss7::kGun), 0);
    EXPECT_EQ(count(Boss7::kRing), 1);
    core->hp = -94.5f;
    const int32_t explosions = CountTasksOfGroup(TaskGroup::Explosion);
    UpdateAllTasks();
    EXPECT_EQ(count(Boss7::kRing), 0);
    // Each of the ring's 20 boxes gives at least two explosions.
    EXPECT_GE(CountTasksOfGroup(TaskGroup::Explosion), explosions + 40) << "two on each of its 20 boxes";
    EXPECT_EQ(gamePhase, 13);
    // At -96 the core itself goes, the phase turns to 30 and one item drops.
    core->hp = -96.0f;
    UpdateAllTasks();
    EXPECT_EQ(count(Boss7::kCore), 0);
    EXPECT_EQ(gamePhase, 30);
    EXPECT_EQ(links.items.size(), 1u);
    // The core sprite leaves one frame later, once no core is found.
    UpdateAllTasks();
    EXPECT_EQ(count(Boss7::kCoreSprite), 0) << "the sprite goes once it finds no core";
}

// Each piece goes in the frame in which the burning core's hit points are strictly below its line:
// a pod below -80 less its index, the guns below -90, the ring below -94.
TEST_F(Boss7Test, ThePiecesBreakUpStrictlyBelowTheirLines) {
    struct Case {
        int32_t kind, index;
        float coreHp;
        bool gone;
    };
    const Case cases[] = {
        {Boss7::kPod, 1, -80.0f, false}, {Boss7::kPod, 1, -81.0f, false},  {Boss7::kPod, 1, -82.0f, true},
        {Boss7::kPod, 3, -83.0f, false}, {Boss7::kPod, 3, -84.0f, true},   {Boss7::kPod, 5, -85.0f, false},
        {Boss7::kPod, 5, -86.0f, true},  {Boss7::kPod, 7, -86.0f, false},  {Boss7::kPod, 7, -87.0f, false},
        {Boss7::kPod, 7, -88.0f, true},  {Boss7::kGun, 2, -89.0f, false},  {Boss7::kGun, 2, -90.0f, false},
        {Boss7::kGun, 2, -91.0f, true},  {Boss7::kRing, 0, -93.0f, false}, {Boss7::kRing, 0, -94.0f, false},
        {Boss7::kRing, 0, -95.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind << " " << c.index << " at " << c.coreHp);
        TearDown();
        SetUp();
        Boss7* core = FightingCore(cameraX, cameraY);
        // Only the piece is updated, so the core's hit points stay where the case sets them, as
        // the check below shows.
        core->hp = c.coreHp; // held there: only the piece runs
        if (c.kind != Boss7::kRing) {
            Make(Boss7::kRing, cameraX, cameraY, 10010);
        }
        Boss7* piece = Make(c.kind, cameraX, cameraY, 10010, c.index);
        piece->Update();
        // Lines are strict: pod 3 stays at -83 and goes at -84, the ring stays at -94 and goes at
        // -95.
        EXPECT_EQ(piece->alive == 0, c.gone);
        EXPECT_EQ(core->hp, c.coreHp);
    }
}

TEST_F(Boss7Test, ACoreDestroyedWhileTheShipIsDownLeavesThePhase) {
    Boss7* core = FightingCore(cameraX, cameraY);
    // Phase 9 is kept when the core is destroyed instead of turning to 30.
    gamePhase = 9;
    core->hp = -96.0f;
    core->Update();
    EXPECT_EQ(gamePhase, 9);
}

TEST_F(Boss7Test, PodsAndGunsStayAsSmokingWreckage) {
    Boss7* core = FightingCore(cameraX, cameraY);
    core->speed = 5.0f;
    Boss7* pod = Make(Boss7::kPod, cameraX, cameraY, 10010, 3);
    Efect4* smoke = CreateTask<Efect4>(0.2f);
    pod->hp = -96.0f;
    pod->Update();
    ASSERT_EQ(Find(Boss7::kPod), pod);
    EXPECT_FLOAT_EQ(pod->maxHp, Boss::kImmune);
    // The wreck reads from sheet rows 320 to 448 and is worth no score.
    EXPECT_FLOAT_EQ(pod->srcTop, 320.0f);
    EXPECT_FLOAT_EQ(pod->srcBottom, 448.0f);
    EXPECT_EQ(pod->scoreAward, 0);
    // A wreck smokes on a 7 in ten, drawing its y offset first, then its x offset.
    const int32_t used = smoke->usedCount();
    const uint32_t still = SeedWhere(1, [](auto v) { return v[0] % 10 != 7; });
    GameSrand(still);
    // Idle frames of a wreck make one draw, the smoke chance.
    EXPECT_EQ(DrawsMadeBy([&] { pod->Update(); }), 1u);
    EXPECT_EQ(smoke->usedCount(), used);
    const uint32_t smokes = SeedWhere(3, [](auto v) { return v[0] % 10 == 7; });
    const std::vector<int32_t> v = Draws(smokes, 3);
    pod->Update();
    ASSERT_EQ(smoke->usedCount(), used + 1);
    int i = 0;
    // The search stops at the last entry, so the assert below fails if no smoke of kind 13 was
    // added.
    while (i < Efect4::kEntries - 1 && smoke->e.kind[i] != 13) {
        ++i;
    }
    ASSERT_EQ(smoke->e.kind[i], 13);
    // The x offset comes from the third draw and the y offset from the second, each -8 to +7 px
    // about the pod.
    EXPECT_FLOAT_EQ(smoke->e.worldX[i], pod->worldX - 8.0f + static_cast<float>(v[2] % 16));
    EXPECT_FLOAT_EQ(smoke->e.worldY[i], pod->worldY - 8.0f + static_cast<float>(v[1] % 16));
}

TEST_F(Boss7Test, EveryFieldIsInTheDigest) {
    const Boss7* b = Make(Boss7::kRing, cameraX, cameraY, 10010);
    // A ring suffices: the check runs over Boss7's fields beyond those of Boss.
    ExpectDigestCoversFields<Boss7, Boss>(*b);
}

} // namespace

} // namespace Boss7Test_file
