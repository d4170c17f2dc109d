// The stage-8 boss: what one boss request builds and what the core makes as its entry ends, the
// waves that each open the next phase, the core's firing cycle, the guards' patterns, the stage
// clock's time-out, and how the plates and pods leave with the core.
#include <cmath>

#include "BossFixture.h"
#include "bosses/Boss8.h"
#include "enemies/h/EnemyH.h"
#include "harness/DigestCoverage.h"
#include "harness/Draws.h"
#include "hud/TimeCount.h"
#include "stages/ControlEnemy.h"

namespace Boss8Test_file {

namespace {

using namespace boss_test;

constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;

// Scans seeds upward from 1 and returns the first one whose first n draws satisfy want. For
// example, SeedWhere(1, v[0] % 150 == 7) returns the lowest seed whose opening draw is 7 mod 150.
// The scan stops below 400000.
template <class Pred> uint32_t SeedWhere(int n, Pred want) {
    for (uint32_t seed = 1; seed < 400000; ++seed) {
        if (want(Draws(seed, n))) {
            return seed;
        }
    }
    // This is a non-fatal failure, so the test goes on with seed 0. The expectations that depend
    // on the seed then fail, instead of the search aborting the test.
    ADD_FAILURE() << "no seed found";
    return 0;
}

// The fixture's recorder, also noting the EnemyH entries the boss asks for.
class Boss8Links : public RecordingLinks {
  public:
    // The arguments of one AddEnemyH call, kept as the boss passed them.
    struct Entry {
        int32_t kind;
        float x, y, angle;
        int32_t serial, owner;
    };
    // Records the request and also appends "enemyH" to the shared log, so escort and lance
    // requests keep their order relative to the other recorded calls. It does not call the base's
    // AddEnemyH.
    void AddEnemyH(int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner) override {
        enemyH.push_back({kind, x, y, angle, serial, owner});
        log.push_back("enemyH");
    }
    // Kept in call order, so index i is the i-th request. As a fixture member it survives SetUp,
    // so tests that read it after earlier calls clear it first.
    std::vector<Entry> enemyH;
};

class Boss8Test : public BossFixture {
  protected:
    // The base SetUp runs first, then this sets stage 8 and points the boss links at links8. Tests
    // that loop through TearDown/SetUp get both again each pass, but links8 itself is not emptied.
    void SetUp() override {
        BossFixture::SetUp();
        stageId = 8;
        BossLinks::SetRecorder(&links8);
    }
    // Puts the game in the boss-requested phase, then has a fresh placer spawn the stage boss.
    // After this, the tests see gamePhase 13 and eleven Boss tasks.
    static void Spawn() {
        ControlEnemy* placer = CreateTask<ControlEnemy>(0.9f);
        gamePhase = ControlEnemy::kPhaseBossRequested;
        placer->SpawnBoss();
    }
    static Boss8* Find(int32_t kind) { return BossOfKind<Boss8>(kind); }
    // Takes the current objectSerial and advances it by one, so consecutive Makes get consecutive
    // serials. Tests pass their own priority where a piece's place among the core's tasks matters.
    static Boss8* Make(int32_t kind, float x, float y, int32_t index = 0, int32_t link = 0,
                       float priority = 0.65523f) {
        const int32_t s = objectSerial;
        objectSerial += 1;
        return CreateBoss<Boss8>(priority, kind, x, y, s, index, link);
    }
    // A core past its entry, coasting to a stop at (x, y), with no draws of its own.
    static Boss8* FightingCore(float x, float y) {
        // The fields match what the entry leaves behind: scale 0.8 and moveMode 8, as the entry
        // test checks. Most tests then zero the speed so the core stays put.
        Boss8* c = Make(Boss8::kCore, x, y);
        c->state = Boss::kInPlay;
        c->alpha = 255;
        c->scaleX = c->scaleY = 0.8f;
        c->moveMode = 8;
        c->speed = 5.0f;
        return c;
    }
    // Not reset by SetUp. Each test clears the vectors it reads.
    Boss8Links links8;
};

TEST_F(Boss8Test, OneRequestBuildsCorePlatesAndPodsWithADrawEachButTheCore) {
    for (const int32_t d : {kEasy, kNormal, kHard}) {
        SCOPED_TRACE(d);
        // TearDown and SetUp give each difficulty fresh tasks and globals before objectSerial is
        // set back to 700.
        TearDown();
        SetUp();
        difficulty = d;
        objectSerial = 700;
        // The first ten draws from seed 2024. The timer check below holds only if the spawn's ten
        // draws are exactly these, in this order.
        const std::vector<int32_t> v = Draws(2024u, 10);
        EXPECT_EQ(DrawsMadeBy([] { Spawn(); }), 10u);
        EXPECT_EQ(gamePhase, 13);
        // Eleven serials, 700 to 710: the core takes 700 and the ten parts take 701 to 710.
        EXPECT_EQ(objectSerial, 711);
        std::vector<int32_t> kinds;
        for (int32_t n = 0; n < CountTasksOfGroup(TaskGroup::Boss); ++n) {
            kinds.push_back(FindTaskByGroup(TaskGroup::Boss, n)->kind);
        }
        // Group order puts the ten parts first and the 10011 piece last.
        EXPECT_EQ(kinds,
                  (std::vector<int32_t>{1002, 1003, 1004, 1004, 1004, 1004, 1005, 1005, 1005, 1005, 10011}));
        Boss8* core = Find(Boss8::kCore);
        EXPECT_EQ(core->serial, 700);
        // The core's timer is fixed at 100, not drawn, which is why the spawn makes ten draws for
        // eleven pieces.
        EXPECT_EQ(core->actionTimer, 100);
        EXPECT_EQ(core->scoreAward, d == kNormal ? 36000 : d == kHard ? 45000 : 30000);
        // The core is immune while entering; its real hit points are set in phase 3.
        EXPECT_FLOAT_EQ(core->hp, Boss::kImmune);
        EXPECT_EQ(core->state, Boss::kEntering);
        EXPECT_EQ(core->moveMode, 551);
        EXPECT_EQ(core->textureSlot, 16);
        EXPECT_FLOAT_EQ(core->scaleX, 1.5f);
        EXPECT_FLOAT_EQ(core->worldX, cameraX);
        // Each part in creation order draws its kept timer.
        for (int32_t n = 0; n < 10; ++n) {
            const Boss8* p = static_cast<const Boss8*>(FindTaskByGroup(TaskGroup::Boss, n));
            // The serial gives the part's place in creation order and therefore which draw it
            // took. For example, serial 705 took v[4], so its timer is v[4] % 100 + 200, somewhere
            // in 200 to 299.
            const int32_t made = p->serial - 701;
            EXPECT_EQ(p->actionTimer, v[made] % 100 + 200) << p->kind;
        }
        // The fourth piece in group order is the second 1004 part (counter 1). Its angle is twice
        // 1.57075, and its pattern angle starts at that same value.
        const Boss8* inner = static_cast<const Boss8*>(FindTaskByGroup(TaskGroup::Boss, 3));
        EXPECT_EQ(inner->counter, 1);
        EXPECT_FLOAT_EQ(inner->angle, 1.57075f + 1.57075f);
        EXPECT_FLOAT_EQ(inner->patternAngle, inner->angle);
    }
}

TEST_F(Boss8Test, TheEntryTakes142FramesThenMakesGuardsEscortsAndTheBarInOrder) {
    CreateTask<EnemyH>(0.5f);
    difficulty = kEasy; // no riders while it glides in
    objectSerial = 700;
    Spawn();
    Boss8* core = Find(Boss8::kCore);
    const float y0 = core->worldY;
    int frames = 0;
    uint64_t draws = 0;
    // The cap of 400 frames makes a stuck entry fail the test instead of hanging it.
    while (core->state != Boss::kInPlay && frames < 400) {
        // The scale falls by about 0.005 a frame from 1.5: (1.5 − 0.795) / 141 = 0.005. So the
        // last few frames all pass this test, and draws ends up holding only the count of the
        // frame that ends the entry.
        if (core->scaleX <= 0.805f) {
            // The last frame: the guards' twelve draws, in creation order.
            draws = DrawsMadeBy([] { UpdateAllTasks(); });
        } else {
            UpdateAllTasks();
        }
        frames += 1;
    }
    // The float scale stands at 0.795 after 141 steps; the next update ends the entry.
    EXPECT_EQ(frames, 142);
    // At least twelve, because other tasks may draw in the same frame.
    EXPECT_GE(draws, 12u);
    EXPECT_FLOAT_EQ(core->scaleX, 0.8f);
    EXPECT_EQ(core->moveMode, 8);
    // The core climbs 5 a frame for all 142 frames, which is 710 units. The tolerance allows for
    // float drift.
    EXPECT_NEAR(core->worldY, y0 - 5.0f * 142.0f, 0.5f);
    EXPECT_EQ(CountBossesOfKind(Boss8::kLargeGuard), 4);
    EXPECT_EQ(CountBossesOfKind(Boss8::kSmallGuard), 8);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::LifeBar), 1);
    // Serials: large guards 711-714, small guards 715-722, then the sixteen escorts.
    int32_t large = 0, small = 0;
    for (int32_t n = 0; n < CountTasksOfGroup(TaskGroup::Boss); ++n) {
        const Boss8* p = static_cast<const Boss8*>(FindTaskByGroup(TaskGroup::Boss, n));
        if (p->kind == Boss8::kLargeGuard) {
            // counter is the guard's index within its kind, so its serial is the base for that
            // kind plus its index.
            EXPECT_EQ(p->serial, 711 + p->counter);
            // 10011 is also the owner every escort carries, as checked below.
            EXPECT_EQ(p->linkId, 10011);
            large += 1;
        } else if (p->kind == Boss8::kSmallGuard) {
            EXPECT_EQ(p->serial, 715 + p->counter);
            small += 1;
        }
    }
    EXPECT_EQ(large + small, 12);
    ASSERT_EQ(links8.enemyH.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(links8.enemyH[i].kind, 24);
        EXPECT_EQ(links8.enemyH[i].serial, 723 + i);
        EXPECT_EQ(links8.enemyH[i].owner, 10011);
        // The sixteen escorts are 0.3926 rad apart; 16 × 0.3926 ≈ 6.28, one full turn.
        EXPECT_FLOAT_EQ(links8.enemyH[i].angle, static_cast<float>(i) * 0.3926f);
    }
    // 723 plus the sixteen escorts gives 739.
    EXPECT_EQ(objectSerial, 739);
}

TEST_F(Boss8Test, WithoutGuardsTwoPhasesPassInOneFrameAndTheCoreOpensTheNextWithTheWideRing) {
    CreateTask<EnemyH>(0.5f); // the recorder keeps it empty of escorts
    AddStandIn(TaskGroup::EnemyShot2);
    difficulty = kNormal;
    Boss8* core = FightingCore(cameraX, cameraY);
    core->speed = 0.0f;
    // With no escorts and no guards, one update moves the core from phase 0 to 1 and from 1 to 2.
    // The step to 3 waits for the next update.
    core->Update();
    EXPECT_FLOAT_EQ(core->Phase(), 2.0f) << "0 to 1 and 1 to 2 in one frame, not 2 to 3";
    // Still immune in phase 2; the shot list stays empty until phase 3.
    EXPECT_FLOAT_EQ(core->maxHp, Boss::kImmune);
    EXPECT_TRUE(links8.shots.empty());
    core->Update();
    EXPECT_FLOAT_EQ(core->Phase(), 3.0f);
    // On normal, phase 3 gives the core 2000 hit points, the same figure the run test expects.
    EXPECT_FLOAT_EQ(core->hp, 2000.0f);
    EXPECT_FLOAT_EQ(core->maxHp, 2000.0f);
    // The core's texture slot moves from 16 (set at the spawn) to 15.
    EXPECT_EQ(core->textureSlot, 15);
    // The first volley of phase 3 is the wide ring, in its first frame: the timer still held 100.
    ASSERT_EQ(links8.shots.size(), 12u);
    EXPECT_FLOAT_EQ(links8.shots[0].speed, 6.0f);
    EXPECT_FLOAT_EQ(links8.shots[0].scale, 3.0f);
    EXPECT_EQ(links8.shots[0].type, 31);
    // The wide ring empties the timer, which starts the next cycle.
    EXPECT_EQ(core->actionTimer, 0);
}

TEST_F(Boss8Test, EachWaveOfGuardsOpensInItsPhaseAndItsLossAdvancesTheCore) {
    CreateTask<EnemyH>(0.5f);
    struct Case {
        int32_t difficulty;
        float small, large;
    };
    // The guards' hit points by difficulty: small 64, 96 and 128; large 128, 160 and 192.
    for (const Case c :
         {Case{kEasy, 64.0f, 128.0f}, Case{kNormal, 96.0f, 160.0f}, Case{kHard, 128.0f, 192.0f}}) {
        SCOPED_TRACE(c.difficulty);
        difficulty = c.difficulty;
        Boss8* core = FightingCore(cameraX, cameraY);
        core->speed = 0.0f;
        Boss8* large = Make(Boss8::kLargeGuard, cameraX, cameraY, 0, 10011, 0.6551f);
        Boss8* small = Make(Boss8::kSmallGuard, cameraX, cameraY, 0, 10011, 0.6550f);
        UpdateAllTasks(); // the guards read phase 0; the core goes to 1
        EXPECT_FLOAT_EQ(core->Phase(), 1.0f);
        // The guards read phase 0 on the first update, so the small guard is still immune. Its hit
        // points come one update later.
        EXPECT_FLOAT_EQ(small->maxHp, Boss::kImmune);
        UpdateAllTasks();
        EXPECT_FLOAT_EQ(small->hp, c.small);
        EXPECT_FLOAT_EQ(small->maxHp, c.small);
        // The large guard stays immune through phase 1.
        EXPECT_FLOAT_EQ(large->maxHp, Boss::kImmune);
        // Negative hit points mark the guard as destroyed for its next update.
        small->hp = -24.0f;
        UpdateAllTasks(); // destroyed before the core looks
        EXPECT_FLOAT_EQ(core->Phase(), 2.0f);
        UpdateAllTasks();
        EXPECT_FLOAT_EQ(large->hp, c.large);
        large->hp = -48.0f;
        UpdateAllTasks();
        EXPECT_FLOAT_EQ(core->Phase(), 3.0f);
        // Removes every core so the next difficulty's FightingCore is the only one.
        while (Boss* b = Boss::FindBossByKind(Boss8::kCore)) {
            ReleaseTask(b);
        }
    }
}

TEST_F(Boss8Test, EscortsLeftInThePoolHoldPhaseZeroAndNoPoolHoldsItForever) {
    Boss8* core = FightingCore(cameraX, cameraY);
    core->speed = 0.0f;
    core->Update();
    // Without a pool, the escort count can never reach zero, so the core stays in phase 0.
    EXPECT_FLOAT_EQ(core->Phase(), 0.0f) << "no pool: phase 0 never ends";
    // With the recorder cleared, the kind-24 entry (the escort kind) is added to the pool itself.
    // The recorder is restored before the core's update.
    BossLinks::SetRecorder(nullptr);
    EnemyH* pool = CreateTask<EnemyH>(0.5f);
    pool->AddEntry(24, cameraX + 300.0f, cameraY, 0.0f, 1, 10011);
    BossLinks::SetRecorder(&links8);
    core->Update();
    // One escort left in the pool is enough to hold phase 0.
    EXPECT_FLOAT_EQ(core->Phase(), 0.0f);
}

TEST_F(Boss8Test, TheCoresCycleIsTwoPPlusOneFramesByDifficulty) {
    struct Case {
        int32_t difficulty;
        int cycle, ringAt;
    };
    // The cycle is 2P + 1 with P equal to ringAt: 101 = 2·50 + 1, 61 = 2·30 + 1, 41 = 2·20 + 1.
    for (const Case c : {Case{kEasy, 101, 50}, Case{kNormal, 61, 30}, Case{kHard, 41, 20}}) {
        SCOPED_TRACE(c.difficulty);
        TearDown();
        SetUp();
        difficulty = c.difficulty;
        AddStandIn(TaskGroup::EnemyShot2);
        Boss8* core = FightingCore(cameraX, cameraY);
        core->speed = 0.0f;
        // spin 3 with real hit points sets the core up as phase 3 leaves it; the guard tests set
        // spin 1 and 2 for their waves.
        core->moveMode = 0;
        core->spin = 3.0f;
        core->hp = core->maxHp = 2000.0f;
        // The timer starts at 0, so frame numbers count from the first update.
        core->actionTimer = 0;
        std::vector<std::pair<int, size_t>> volleys;
        for (int frame = 1; frame <= 2 * c.cycle; ++frame) {
            links8.shots.clear();
            core->Update();
            if (!links8.shots.empty()) {
                volleys.push_back({frame, links8.shots.size()});
            }
        }
        // Each cycle has an 18-shot volley at P and the 12-shot wide ring at its end. On normal
        // this gives {30,18}, {61,12}, {91,18}, {122,12}.
        const std::vector<std::pair<int, size_t>> want = {
            {c.ringAt, 18u}, {c.cycle, 12u}, {c.cycle + c.ringAt, 18u}, {2 * c.cycle, 12u}};
        EXPECT_EQ(volleys, want);
    }
}

TEST_F(Boss8Test, TheWideRingsRiderChanceDependsOnTheDifficulty) {
    struct Case {
        int32_t difficulty;
        int mod, hit;
    };
    for (const Case c : {Case{kEasy, 5, 2}, Case{kNormal, 10, 7}, Case{kHard, 15, 7}}) {
        SCOPED_TRACE(c.difficulty);
        TearDown();
        SetUp();
        difficulty = c.difficulty;
        CreateTask<EnemyH>(0.5f);
        Boss8* core = FightingCore(cameraX, cameraY);
        core->speed = 0.0f;
        core->moveMode = 0;
        core->spin = 3.0f;
        core->hp = core->maxHp = 2000.0f;
        for (const bool hit : {false, true}) {
            // A timer of 1000 leaves one draw in the update, checked below; the test reads that
            // draw as the rider's chance.
            core->actionTimer = 1000;
            // Picks a seed whose first draw meets the rider test (or misses it, when hit is
            // false). A rider comes when draw % mod == hit: 1 in 5 on easy, and 1 in 10 or 1 in 15
            // on normal and hard.
            const uint32_t seed = SeedWhere(1, [&](auto v) { return (v[0] % c.mod == c.hit) == hit; });
            GameSrand(seed);
            links8.enemyH.clear();
            EXPECT_EQ(DrawsMadeBy([&] { core->Update(); }), 1u);
            ASSERT_EQ(links8.enemyH.size(), hit ? 1u : 0u);
            if (hit) {
                // A rider is a kind-2130 entry owned by the core's serial.
                EXPECT_EQ(links8.enemyH[0].kind, 2130);
                EXPECT_EQ(links8.enemyH[0].owner, core->serial);
            }
        }
    }
}

TEST_F(Boss8Test, RidersComeWhileTheCoreHuntsUnhurtButNotOnEasyNorWhileCoasting) {
    CreateTask<EnemyH>(0.5f);
    struct Case {
        int32_t difficulty;
        int32_t mode;
        uint64_t draws;
    };
    // A seed whose first draw is 7 mod 150, the value that brings a rider in the hunting modes
    // below.
    const uint32_t seven = SeedWhere(1, [](auto v) { return v[0] % 150 == 7; });
    for (const Case c :
         {Case{kNormal, 551, 1}, Case{kHard, 550, 1}, Case{kEasy, 551, 0}, Case{kNormal, 8, 0}}) {
        difficulty = c.difficulty;
        Boss8* core = FightingCore(cameraX, cameraY);
        core->moveMode = c.mode;
        core->speed = 1.2f; // no chase draw near the ship
        core->counter = 50;
        links8.enemyH.clear();
        GameSrand(seven);
        EXPECT_EQ(DrawsMadeBy([&] { core->Update(); }), c.draws) << c.difficulty << " " << c.mode;
        EXPECT_EQ(links8.enemyH.size(), c.draws);
        // No TearDown runs between cases, so each core is released before the next one is made.
        ReleaseTask(core);
    }
}

// A small guard's orbit: out by one a frame to 400, a frame at 400 to turn, in by one to 96, a frame
// at 96 to turn, and out again; its place is that far from the core.
TEST_F(Boss8Test, ASmallGuardSwingsOutTo400AndBackTo96) {
    struct Case {
        float spin;
        int32_t mode;
        std::vector<float> spins; // after each update
        int32_t modeAfter;
    };
    // Each row is a start radius and direction with the radius after each update. For example,
    // from 398 heading out: 399, then 400, then 400 again on the turning frame as subMode becomes
    // 501, then 399.
    const Case cases[] = {
        {0.0f, 500, {1.0f, 2.0f}, 500},
        {398.0f, 500, {399.0f, 400.0f, 400.0f, 399.0f}, 501},
        {98.0f, 501, {97.0f, 96.0f, 96.0f, 97.0f}, 500},
        {95.0f, 501, {95.0f, 96.0f}, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spin);
        TearDown();
        SetUp();
        Boss8* core = FightingCore(cameraX, cameraY);
        Boss8* guard = Make(Boss8::kSmallGuard, cameraX, cameraY, 0, 10011, 0.6550f);
        guard->spin = c.spin;
        guard->subMode = c.mode;
        std::vector<float> spins;
        for (size_t f = 0; f < c.spins.size(); ++f) {
            guard->Update();
            spins.push_back(guard->spin);
            const float dx = guard->worldX - core->worldX, dy = guard->worldY - core->worldY;
            // The radius is the guard's distance from the core, to 0.01.
            EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), guard->spin, 1e-2f) << f;
        }
        EXPECT_EQ(spins, c.spins);
        EXPECT_EQ(guard->subMode, c.modeAfter);
    }
}

TEST_F(Boss8Test, SmallGuardPatternsDrawInTheirOrder) {
    AddStandIn(TaskGroup::EnemyShot2);
    AddStandIn(TaskGroup::Player);
    Boss8* core = FightingCore(cameraX, cameraY + 200.0f);
    core->speed = 0.0f;
    // spin 1 puts the core in the small guards' phase.
    core->spin = 1.0f;
    Boss8* guard = Make(Boss8::kSmallGuard, cameraX, cameraY, 0, 10011, 0.6550f);
    // Real hit points make the guard open to fire; without them it keeps kImmune.
    guard->hp = guard->maxHp = 96.0f;
    difficulty = kNormal;
    // Timer out: its new value, the pattern's coin, then the pattern's own draws.
    {
        // An even second draw chooses pattern 22 and an odd one pattern 26. The draws are taken in
        // this order: timer (v[0] % 12, 0 to 11), coin, speed, spread.
        const uint32_t seed = SeedWhere(4, [](auto v) { return v[1] % 2 == 0; });
        const std::vector<int32_t> v = Draws(seed, 4);
        guard->actionTimer = 0;
        links8.shots.clear();
        guard->Update();
        EXPECT_EQ(guard->actionTimer, v[0] % 12);
        EXPECT_EQ(guard->attackPattern, 22);
        ASSERT_EQ(links8.shots.size(), 1u);
        // The speed is 2 plus v[2] % 2500 / 1000, so 2.0 to 4.499. The spread is e − 45 degrees
        // around the aim, so e = 45 fires straight at the camera point.
        const double f = (v[2] % 2500) / 1000.0;
        const int32_t e = v[3] % 91;
        const double aim = std::atan2(static_cast<double>(cameraY - guard->worldY),
                                      static_cast<double>(cameraX - guard->worldX));
        EXPECT_NEAR(links8.shots[0].angle, aim + (e - 45) * 3.1415927 / 180.0, 1e-5);
        EXPECT_NEAR(links8.shots[0].speed, 2.0 + f, 1e-5);
        EXPECT_EQ(links8.shots[0].type, 31);
        EXPECT_FLOAT_EQ(links8.shots[0].scale, 1.5f);
    }
    {
        const uint32_t seed = SeedWhere(5, [](auto v) { return v[1] % 2 == 1; });
        const std::vector<int32_t> v = Draws(seed, 5);
        guard->actionTimer = 0;
        links8.shots.clear();
        // Pattern 26 takes five draws: timer, coin, angle (v[2] % 360 degrees), one unused draw,
        // then speed.
        EXPECT_EQ(DrawsMadeBy([&] { guard->Update(); }), 5u);
        EXPECT_EQ(guard->attackPattern, 26);
        ASSERT_EQ(links8.shots.size(), 1u);
        EXPECT_NEAR(links8.shots[0].angle, (v[2] % 360) * 3.1415927 / 180.0, 1e-5);
        EXPECT_NEAR(links8.shots[0].speed, 2.0 + (v[4] % 2500) / 1000.0, 1e-5)
            << "the draw before it is unused";
    }
}

TEST_F(Boss8Test, ALargeGuardLaunchesALanceEntryAtTheShip) {
    AddStandIn(TaskGroup::Player);
    CreateTask<EnemyH>(0.5f);
    Boss8* core = FightingCore(cameraX, cameraY + 200.0f);
    core->speed = 0.0f;
    // spin 2 puts the core in the large guards' phase.
    core->spin = 2.0f;
    Boss8* guard = Make(Boss8::kLargeGuard, cameraX, cameraY, 0, 10011, 0.6551f);
    guard->hp = guard->maxHp = 160.0f;
    difficulty = kHard;
    // The update's first draw; the large guard reloads its timer with it mod 60, giving 0 to 59.
    const std::vector<int32_t> v = Draws(77u, 1);
    guard->actionTimer = 0;
    guard->Update();
    EXPECT_EQ(guard->actionTimer, v[0] % 60);
    ASSERT_EQ(links8.enemyH.size(), 1u);
    // The lance is a kind-212 entry with serial 0, and no bullet goes with it.
    EXPECT_EQ(links8.enemyH[0].kind, 212);
    EXPECT_EQ(links8.enemyH[0].serial, 0);
    EXPECT_TRUE(links8.shots.empty());
}

TEST_F(Boss8Test, TheStageClockTimesTheCoreOutWithAPenaltyOnlyOver20000) {
    // The two scores on each side of the penalty threshold.
    for (const uint32_t score : {20000u, 20001u}) {
        TearDown();
        SetUp();
        AddScore(score);
        TimeCount* clock = CreateTask<TimeCount>(0.2f, TimeCount::kStageLimit, 0, 1, 0);
        // A zeroed stage clock means the limit is already reached, so one core update times out.
        clock->minutes = clock->seconds = clock->fraction = 0;
        Boss8* core = FightingCore(cameraX, cameraY);
        core->Update();
        EXPECT_LT(core->hp, 0.0f);
        // A timed-out core drops no item.
        EXPECT_EQ(core->itemDropFlag, -1);
        // The penalty is −10000 only above 20000; at exactly 20000 the award is 0.
        EXPECT_EQ(core->scoreAward, score > 20000u ? -10000 : 0) << score;
        EXPECT_EQ(clock->state, 8) << "the burning core stops the clock";
    }
}

TEST_F(Boss8Test, PodsBurnAfterTheCoreAndVanishUnscoredWithThePlates) {
    Score* score = AddScore(0);
    Spawn();
    Boss8* core = Find(Boss8::kCore);
    core->state = Boss::kInPlay;
    core->scaleX = core->scaleY = 0.8f;
    core->moveMode = 0;
    core->spin = 3.0f;
    core->hp = core->maxHp = 2000.0f;
    // One update in phase 3 turns the plates to texture 15.
    UpdateAllTasks();
    const Boss8* lower = Find(Boss8::kLowerPlate);
    EXPECT_EQ(lower->counter2, Boss8::kPlatesTurned);
    EXPECT_EQ(lower->textureSlot, 15);
    // Hit points below zero start the plates burning on the next update.
    core->hp = -1.0f;
    UpdateAllTasks();
    EXPECT_EQ(lower->counter2, Boss8::kPlatesBurn);
    UpdateAllTasks();
    for (int32_t n = 0; n < CountTasksOfGroup(TaskGroup::Boss); ++n) {
        const TaskEx* t = FindTaskByGroup(TaskGroup::Boss, n);
        if (t->kind == Boss8::kInnerPod || t->kind == Boss8::kOuterPod) {
            EXPECT_LT(t->hp, 0.0f) << "a pod burns once the plate signals";
        }
    }
    // At −96 the core is removed and the fight ends with gamePhase 30, as in the run test.
    core->hp = -96.0f;
    UpdateAllTasks();
    EXPECT_EQ(Find(Boss8::kCore), nullptr);
    EXPECT_EQ(gamePhase, 30);
    // The score and item count are taken after the core goes, so the next update can be shown to
    // add neither for the plates and pods.
    const uint32_t after = score->score;
    const size_t items = links8.items.size();
    UpdateAllTasks();
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), 0) << "plates and pods leave with the core";
    EXPECT_EQ(score->score, after);
    EXPECT_EQ(links8.items.size(), items);
}

TEST_F(Boss8Test, APodBurnsByItsSecondDraw) {
    Spawn();
    Boss8* pod = Find(Boss8::kInnerPod);
    pod->hp = -1.0f;
    // Its first draw would burn any other piece; the pod goes by the second.
    const uint32_t seed = SeedWhere(2, [](auto v) { return v[0] % 20 == 7 && v[1] % 100 == 50; });
    GameSrand(seed);
    EXPECT_EQ(DrawsMadeBy([&] { pod->Update(); }), 2u);
    // The update makes exactly two draws and leaves the pod's hit points at −1.
    EXPECT_FLOAT_EQ(pod->hp, -1.0f);
}

TEST_F(Boss8Test, EveryFieldIsInTheDigest) {
    const Boss8* b = Make(Boss8::kCore, cameraX, cameraY);
    // Checks the Boss8 fields against the digest, with Boss as the base type.
    ExpectDigestCoversFields<Boss8, Boss>(*b);
}

} // namespace

} // namespace Boss8Test_file
