// The final stage's boss: what one boss request builds, the core's entry, facing, distance band,
// movement modes over the terrain and attack cycle, the parts' placement, falling away and attack
// rules, the cannons that hold the cycle back, the volleys, and the core's end.
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "BossFixture.h"
#include "audio/AudioFixtures.h"
#include "bosses/BossC.h"
#include "core/SoundBank.h"
#include "effects/Efect1.h"
#include "effects/Efect4.h"
#include "effects/Explosion.h"
#include "enemies/h/EnemyH.h"
#include "harness/Draws.h"
#include "hud/LifeBar.h"
#include "platform/HeadlessAudio.h"
#include "platform/Platform.h"
#include "shots/MyShot2.h"
#include "stages/ControlEnemy.h"
#include "stages/StageBase.h"

namespace BossCTest_file {

namespace {

using namespace boss_test;

// The three difficulty values the tables set; a few tables also use 5, which the request builds
// like Normal and Hard, and whose entry leaves the core immune.
constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;

// A stage that answers one terrain value everywhere and notes where it was asked.
class TerrainStage : public StageBase {
  public:
    // Answers `answer` wherever it is asked and keeps the last point and a count, so a test can
    // check the exact point the core asked about and can refuse every step by changing `answer`.
    int32_t TileAt(float x, float y) override {
        askedX = x;
        askedY = y;
        asked += 1;
        return answer;
    }
    void Update() override {}
    void Draw(platform::Sprite* sprite) override { (void)sprite; }
    // Starts as the boss's ground, so a core steps freely until a test sets another value (16 in
    // the step test).
    int32_t answer = BossC::kBossGround;
    float askedX = 0.0f, askedY = 0.0f;
    int32_t asked = 0;
};

// Opens the class's protected steps to the tests.
class BossCProbe : public BossC {
  public:
    using BossC::BossC;
    using BossC::FirePattern;
    using BossC::SpriteCentre;
};

// Each test runs with headless audio, so sound effects are counted through `PlayEffect` calls
// rather than heard. The table tests call SetUp and TearDown themselves around each case and end
// with one more SetUp, so the framework's own TearDown still has a set-up to undo.
class BossCTest : public BossFixture {
  protected:
    void SetUp() override {
        BossFixture::SetUp();
        stageId = 13;
        // A table test sets up again inside the test: the recorder starts empty each time, and the
        // platform kept for the tear-down stays the one from before the first set-up.
        links.log.clear();
        links.shots.clear();
        links.items.clear();
        links.wreckItems.clear();
        links.cancels = links.contacts = links.knockBacks = 0;
        // Only the first SetUp of a test saves the platform. A table test's first manual SetUp
        // comes while the fixture's own set-up is still in force, and saving then would keep the
        // swapped audio as the platform to restore.
        if (!swapped) {
            saved = platform::Current();
            swapped = true;
        }
        // A copy of the saved platform with only its audio replaced, so each set-up swaps the
        // audio against the same base.
        platform::Platform p = saved;
        p.audio = &audio;
        platform::SetCurrent(p);
        ASSERT_EQ(InitSound(), 1);
        // The process id keeps the sound files of parallel test runs apart in the shared temp
        // directory.
        const std::string dir = ::testing::TempDir() + "bossc_wav_" + std::to_string(getpid()) + "/";
        // These are the effect ids the tests count, among them 9, 35, 97, 101 to 104, 107 and 108.
        // Each gets a short generated WAV, and a load that fails stops the set-up.
        for (int id : {1, 9, 23, 32, 35, 94, 97, 101, 102, 103, 104, 107, 108}) {
            const std::string path = dir + std::to_string(id) + ".wav";
            audiotest::WriteFile(path, audiotest::MakeWav(10));
            ASSERT_EQ(LoadSe(id, path.c_str()), 1);
        }
        // Loading the sounds makes calls of its own; clearing them means PlayedCount sees only
        // what the boss plays.
        audio.ClearCalls();
    }
    void TearDown() override {
        // The sound system is shut down while the headless audio is still the current platform's,
        // and only then is the saved platform restored. The flag is cleared so the next SetUp
        // saves afresh.
        ShutdownSound();
        platform::SetCurrent(saved);
        swapped = false;
        BossFixture::TearDown();
    }
    int PlayedCount(int id) const {
        // Counts `PlayEffect` calls with this id since the last ClearCalls; a test clears the
        // calls itself when it wants to count from a later point.
        int n = 0;
        for (const auto& c : audio.CallsNamed("PlayEffect")) {
            n += c.id == id ? 1 : 0;
        }
        return n;
    }
    // The boss as the stage's boss request builds it.
    static void Spawn() {
        // Builds the boss the way a stage's request does: a ControlEnemy placer, the requested
        // phase set, then SpawnBoss. The placer is released at once, so it is not counted among
        // the group's tasks afterwards; the request test expects gamePhase 13 after it.
        ControlEnemy* placer = CreateTask<ControlEnemy>(0.9f);
        gamePhase = ControlEnemy::kPhaseBossRequested;
        placer->SpawnBoss();
        ReleaseTask(placer);
    }
    static BossC* Find(int32_t kind) { return BossOfKind<BossC>(kind); }
    // A core alone at (cameraX + dx, cameraY + dy), in the fight, facing along its facing target.
    // Armed, its attack cycle is held as while both cannons stand, so that an update draws only for
    // its motion.
    static BossC* FightingCore(float dx, float dy, int32_t armed = 1) {
        // The position is taken relative to the camera so that the facing computed below follows
        // from dx and dy alone. The life, the 1.5 scale and full alpha are the state in which the
        // entry would leave the core.
        BossC* c = CreateBoss<BossC>(0.655f, BossC::kCore, cameraX + dx, 7, armed, -1);
        c->worldY = cameraY + dy;
        c->state = Boss::kInPlay;
        c->scaleX = c->scaleY = 1.5f;
        c->alpha = 255;
        c->hp = c->maxHp = 1200.0f;
        c->speed = 0.0f;
        // Gives the facing target as the angle of the offset plus a quarter turn, wrapped into [0,
        // 6.283). For example, (0, -300) gives atan2 = -pi/2, so the angle is 0; (300, 0) gives
        // pi/2, the target the turn test starts from.
        float t = std::atan2(dy, dx) + 1.5707963705f;
        c->angle = t < 0.0f ? t + 6.283f : t;
        return c;
    }
    static TaskEx* Ship(float x, float y) {
        // The world position is what aiming reads. Moving the screen position far away keeps the
        // ship clear of every hit box, so no contact interferes.
        TaskEx* p = AddStandIn(TaskGroup::Player);
        p->worldX = x;
        p->worldY = y;
        p->screenX = p->screenY = -5000.0f; // far from every box: no contact
        return p;
    }
    // Runs the spawned boss until the core is in the fight; the frames it took.
    static int RunEntry() { return RunBossEntry(BossC::kCore); }
    // What the partners draw of their own when the boss makes one of them, measured on scratch
    // objects that go again at once: an explosion, a smoke entry, a ring entry.
    static uint64_t ExplosionDraws(int32_t kind = 0) {
        // Counts the draws that making one explosion of this kind takes, so tests can add that
        // number to their expected totals. Deleting it again keeps it out of later counts of the
        // explosion group.
        Explosion* e = nullptr;
        const uint64_t n =
            DrawsMadeBy([&] { e = CreateTask<Explosion>(0.1f, kind, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f); });
        DeleteTask(e);
        return n;
    }
    static uint64_t SmokeEntryDraws() {
        Efect4* pool = CreateTask<Efect4>(0.1f);
        // Uses kind 11, the kind the drifting-part test finds in its smoke entries, so the count
        // matches what a smoke puff costs.
        const uint64_t n = DrawsMadeBy([&] { pool->AddEntry(11, cameraX, cameraY, 1.0f, 0.0f, 0); });
        DeleteTask(pool);
        return n;
    }
    static uint64_t RingEntryDraws() {
        Efect1* pool = CreateTask<Efect1>(0.1f);
        // Uses kind 2, the kind the core's end leaves in its ring entries.
        const uint64_t n = DrawsMadeBy([&] { pool->AddEntry(2, cameraX, cameraY, 1.0f, 0.0f, 1.0f, -1, 0); });
        DeleteTask(pool);
        return n;
    }
    // How many volleys the recorder has taken, a volley being `perVolley` bullets.
    size_t Volleys(size_t perVolley) const { return links.shots.size() / perVolley; }

    platform::HeadlessAudio audio;
    platform::Platform saved;
    bool swapped = false;
};

// ---- What the boss request builds ----

TEST_F(BossCTest, TheRequestBuildsNineteenObjectsInPriorityOrderAndThirteenOnEasy) {
    // One case for each difficulty. `order` is the expected kind at each index of the boss group,
    // and the core's attack mode shows whether the cycle starts held.
    struct Case {
        int32_t difficulty;
        std::vector<int32_t> order; // group-7 list order: priority, then creation
        int32_t coreAttackMode;
    };
    // The thirteen objects an Easy request builds, in list order.
    const std::vector<int32_t> easy = {10015, 1010, 1001, 1025, 1000, 1002, 1003,
                                       1004,  1005, 1026, 140,  141,  111};
    // Off Easy the same thirteen come first, followed by six more kinds, nineteen in all; the six
    // appear at the end of the group's list.
    std::vector<int32_t> full = easy;
    for (int32_t k : {122, 120, 121, 127, 125, 126}) {
        full.push_back(k);
    }
    const Case cases[] = {{kEasy, easy, BossC::kReady},
                          {kNormal, full, BossC::kHeld},
                          {kHard, full, BossC::kHeld},
                          {5, full, BossC::kHeld}};
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.difficulty);
        difficulty = c.difficulty;
        // With the serial starting at 500, the core must take 500, and each object built must take
        // one more, so the serial ends at 500 plus the object count.
        objectSerial = 500;
        // The test reads r[k] as the k-th value the spawn draws, which holds only if the spawn
        // makes exactly these 13 draws, as the next check requires.
        const std::vector<int32_t> r = Draws(77u, 13);
        const uint64_t used = DrawsMadeBy([] { Spawn(); });
        EXPECT_EQ(used, 13u) << "none for the arm pieces";
        EXPECT_EQ(gamePhase, 13);
        ASSERT_EQ(CountTasksOfGroup(TaskGroup::Boss), static_cast<int32_t>(c.order.size()));
        for (size_t n = 0; n < c.order.size(); ++n) {
            EXPECT_EQ(FindTaskByGroup(TaskGroup::Boss, static_cast<int32_t>(n))->kind, c.order[n]) << n;
        }
        EXPECT_EQ(objectSerial, 500 + static_cast<int32_t>(c.order.size()));
        EXPECT_EQ(Find(BossC::kCore)->serial, 500);
        EXPECT_EQ(Find(BossC::kCore)->attackMode, c.coreAttackMode);
        EXPECT_EQ(Find(BossC::kCore)->linkId, -1);
        EXPECT_EQ(Find(BossC::kGun)->linkId, 0);
        EXPECT_EQ(Find(BossC::kLaserB)->worldX, cameraX - 200.0f);
        EXPECT_EQ(Find(BossC::kLaserA)->worldX, cameraX + 200.0f);
        EXPECT_EQ(Find(BossC::kLaserA)->worldY, cameraY);
        // The draws, in the order the objects are made: timer, then speed.
        EXPECT_EQ(Find(BossC::kLauncher)->actionTimer, r[0] % 10);
        EXPECT_EQ(Find(BossC::kShield)->actionTimer, r[1] % 100 + 200);
        EXPECT_EQ(Find(BossC::kLight)->actionTimer, r[2] % 100 + 200);
        // Each of these five kinds makes two draws, a timer and then a speed, after the first
        // three single draws. So hatch i = 0 reads r[3] and r[4], and the hatch gun i = 4 reads
        // r[11] and r[12], the last of the thirteen.
        const int32_t drawn[] = {BossC::kHatch, BossC::kBay, BossC::kLampL, BossC::kLampR, BossC::kHatchGun};
        for (int32_t i = 0; i < 5; ++i) {
            const BossC* b = Find(drawn[i]);
            EXPECT_EQ(b->actionTimer, r[3 + 2 * i] % 100 + 200) << drawn[i];
            // The speed falls in [2, 3): for example, a draw of 2000 gives 2 + 2000/4000 = 2.5.
            EXPECT_FLOAT_EQ(b->speed, 2.0f + static_cast<float>(r[4 + 2 * i] % 4000) / 4000.0f) << drawn[i];
        }
        // Tears down before the next case's SetUp. The SetUp after the loop pairs with the
        // framework's own TearDown.
        TearDown();
    }
    SetUp();
}

TEST_F(BossCTest, AwardsAndItemsFollowTheDifficulty) {
    struct Case {
        int32_t difficulty;
        int32_t coreAward, coreItem, cannonAward, cannonItem, laserAward, laserItem;
    };
    // Cannons are built only off Easy, so their award and item are zero there and are checked only
    // on the other two. The light gives neither an award nor an item on any of the three.
    const Case cases[] = {{kEasy, 30000, 50000, 0, 0, 300, 500},
                          {kNormal, 36000, 60000, 3600, 6000, 360, 600},
                          {kHard, 45000, 75000, 4500, 7500, 450, 750}};
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.difficulty);
        difficulty = c.difficulty;
        Spawn();
        EXPECT_EQ(Find(BossC::kCore)->scoreAward, c.coreAward);
        EXPECT_EQ(Find(BossC::kCore)->itemValue, c.coreItem);
        if (c.difficulty != kEasy) {
            EXPECT_EQ(Find(BossC::kCannonA)->scoreAward, c.cannonAward);
            EXPECT_EQ(Find(BossC::kCannonB)->itemValue, c.cannonItem);
            EXPECT_EQ(Find(BossC::kUpperArmA)->scoreAward, c.cannonAward);
        } else {
            // On Easy the cannons are not built at all, which matches the thirteen-object list.
            EXPECT_EQ(Find(BossC::kCannonA), nullptr);
        }
        EXPECT_EQ(Find(BossC::kLaserA)->scoreAward, c.laserAward);
        EXPECT_EQ(Find(BossC::kLaserA)->itemValue, c.laserItem);
        EXPECT_EQ(Find(BossC::kLight)->scoreAward, 0);
        EXPECT_EQ(Find(BossC::kLight)->itemValue, 0);
        TearDown();
    }
    SetUp();
}

TEST_F(BossCTest, KindValuesAsMade) {
    // Checks the values each kind takes as made, before any update. The core starts held back,
    // invisible and immune; its life and scale come later from the entry.
    difficulty = kNormal;
    Spawn();
    const BossC* core = Find(BossC::kCore);
    EXPECT_EQ(core->state, Boss::kHeldBack);
    EXPECT_EQ(core->alpha, 0);
    EXPECT_EQ(core->maxHp, Boss::kImmune);
    EXPECT_EQ(core->hitBoxCount, 1);
    EXPECT_EQ(core->hitHalfW, 16.0f);
    EXPECT_EQ(core->scaleX, 0.5f);
    EXPECT_EQ(core->speed, 5.0f);
    EXPECT_EQ(core->moveMode, BossC::kIdle);
    EXPECT_EQ(core->pulseMode, BossC::kSpeedingUp);
    EXPECT_EQ(core->auxValue, 20.0f);
    EXPECT_EQ(core->attackPattern, 16);
    EXPECT_EQ(core->textureSlot, 24);
    EXPECT_EQ(core->shadowMode, 99.0f);
    EXPECT_EQ(core->srcLeft, 480.0f);
    const BossC* gun = Find(BossC::kGun);
    EXPECT_EQ(gun->shadowMode, 1.0f) << "the one object with a drop shadow";
    EXPECT_EQ(gun->attackMode, 503);
    const BossC* cannon = Find(BossC::kCannonA);
    EXPECT_EQ(cannon->hitBoxCount, 4);
    EXPECT_EQ(cannon->hp, 256.0f);
    EXPECT_EQ(cannon->actionTimer, 90);
    EXPECT_EQ(Find(BossC::kCannonB)->actionTimer, 180);
    const BossC* arm = Find(BossC::kUpperArmB);
    EXPECT_EQ(arm->angle, 1.57075f);
    EXPECT_EQ(arm->auxValue, 3.1415f);
    EXPECT_EQ(arm->moveAngle, 3.1415f);
    EXPECT_EQ(arm->moveMode, 502);
    EXPECT_EQ(Find(BossC::kBay)->subMode, BossC::kClosed);
    EXPECT_EQ(Find(BossC::kHatch)->attackMode, 8);
    EXPECT_EQ(Find(BossC::kLight)->alpha, 192);
    EXPECT_EQ(Find(BossC::kLauncher)->hitBoxCount, 1);
    EXPECT_EQ(Find(BossC::kLaserB)->speed, 2.5f);
}

// ---- The turn rule ----

TEST_F(BossCTest, TurnRuleAcrossZeroAndTheHalfTurn) {
    // Each case starts at `angle`, takes one turn step of 0.0425 rad toward `target`, and gives
    // the expected result.
    struct Case {
        float angle, target, expected;
    };
    const Case cases[] = {
        {1.0f, 1.04f, 1.04f},                    // within 0.05: snapped
        {1.0f, 0.951f, 0.951f},                  // just within below
        {1.0f, 2.0f, 1.0425f},                   // ahead the short way
        {1.0f, 4.2f, 0.9575f},                   // more than a half turn ahead: back
        {0.01f, 6.0f, 0.01f - 0.0425f + 6.283f}, // back across 0, wrapped
        {6.27f, 0.1f, 6.27f + 0.0425f - 6.283f}, // on across 6.283, wrapped
        {4.0f, 3.0f, 3.9575f},                   // above the half turn, target behind
        {3.1415f, 6.2f, 3.184f},                 // exactly the half turn counts as the lower side
        {3.1415f, 0.0f, 3.099f},
        {3.2f, 0.05f, 3.2425f}, // below angle - 3.1415: the short way is on
        {3.2f, 0.06f, 3.1575f},
    };
    for (const Case& c : cases) {
        float a = c.angle;
        // Turn moves the angle the short way round and wraps it into [0, 6.283). For example, 1.0
        // toward 2.0 is 1.0 ahead, less than a half turn, so the result is 1.0425. 1.0 toward 4.2
        // is 3.2 ahead, more than 3.1415, so it goes back to 0.9575. A difference within 0.05
        // snaps, as with 1.0 toward 1.04.
        BossC::Turn(a, c.target, 0.0425f);
        EXPECT_NEAR(a, c.expected, 1e-5f) << c.angle << " -> " << c.target;
    }
}

// ---- The core ----

TEST_F(BossCTest, DistanceBandAndItsKeptValueBeyond500) {
    struct Case {
        float d;
        int32_t before, band;
    };
    // Below 200 the band is 3, from 200 it is 2, from 300 it is 1, and at 450 and 499.9 it is 0.
    // At 500 and beyond, the band keeps whatever `frame` held before.
    const Case cases[] = {{199.9f, 0, 3}, {200.0f, 0, 2}, {299.0f, 0, 2}, {300.0f, 3, 1},
                          {450.0f, 3, 0}, {499.9f, 3, 0}, {500.0f, 2, 2}, {520.0f, 1, 1}};
    for (const Case& c : cases) {
        SetUp();
        BossC* core = FightingCore(0.0f, -c.d);
        // Below 500 the value held before differs from the expected band, so a pass shows the band
        // was written. At 500 and 520 it equals the band, showing that it was kept.
        core->frame = c.before;
        core->speed = 1.0f; // braking: no choice drawn
        core->moveMode = BossC::kBrake;
        core->Update();
        EXPECT_EQ(core->frame, c.band) << c.d;
        TearDown();
    }
    SetUp();
}

TEST_F(BossCTest, TheCoreTurnsTowardItsFacingTargetOnlyWhileItHasHitPoints) {
    // The core sits 300 to the right of the camera, which gives a facing target of pi/2.
    BossC* core = FightingCore(300.0f, 0.0f);
    core->moveMode = BossC::kBrake;
    core->speed = 1.0f;
    core->angle = 1.0f; // the target is pi/2
    core->Update();
    EXPECT_FLOAT_EQ(core->angle, 1.0425f);
    // pi/2 + 1.37075 is about 2.94155. Since 2.92 lies within 0.05 of that, the angle snaps
    // straight to the target instead of stepping.
    core->attackMode = BossC::kSwingBay; // the target moves on by 1.37 rad
    core->angle = 2.92f;
    core->Update();
    EXPECT_FLOAT_EQ(core->angle, 2.941592738f);
    // With fire off, the target goes back to pi/2. From 2.92 that lies behind, so the angle steps
    // back by 0.0425 to 2.8775.
    enemyFireEnabled = -1;
    core->angle = 2.92f;
    core->Update();
    EXPECT_FLOAT_EQ(core->angle, 2.8775f) << "with enemy fire off the usual target holds";
    enemyFireEnabled = 1;
    core->attackMode = BossC::kHeld;
    // With no hit points left, the angle stays exactly where it was.
    core->hp = 0.0f;
    core->angle = 1.0f;
    core->Update();
    EXPECT_EQ(core->angle, 1.0f);
}

TEST_F(BossCTest, TheStoppedCoreChoosesItsModeByDistance) {
    // Near and far choose without the five-way draw.
    {
        // FightingCore leaves the speed at 0, so the core is stopped and chooses a mode in this
        // update. Below 100 it pulses away with one draw, r[0] % 300 + 100.
        BossC* core = FightingCore(0.0f, -99.9f);
        core->moveMode = BossC::kBrake;
        const std::vector<int32_t> r = Draws(3u, 2);
        EXPECT_EQ(DrawsMadeBy([&] { core->Update(); }), 1u);
        EXPECT_EQ(core->moveMode, BossC::kPulseAway);
        EXPECT_EQ(core->counter, r[0] % 300 + 100);
        TearDown();
        SetUp();
        // Just beyond 500, the same single draw gives a charge with the same counter.
        core = FightingCore(0.0f, -500.1f);
        core->moveMode = BossC::kBrake;
        Draws(3u, 1); // the set-up seeded the generator afresh
        EXPECT_EQ(DrawsMadeBy([&] { core->Update(); }), 1u);
        EXPECT_EQ(core->moveMode, BossC::kCharge);
        EXPECT_EQ(core->counter, r[0] % 300 + 100);
        TearDown();
    }
    // From 100 to 500 both included: one of five.
    for (float d : {100.0f, 500.0f}) {
        for (int32_t pick = 0; pick < 5; ++pick) {
            SetUp();
            // Searches for the first seed whose first draw modulo 5 is `pick`, so that each of the
            // five branches is reached with a known sequence. `r` then gives that seed's following
            // draws for the counters and targets.
            uint32_t seed = 1;
            while (Draws(seed, 1)[0] % 5 != pick) {
                ++seed;
            }
            const std::vector<int32_t> r = Draws(seed, 3);
            BossC* core = FightingCore(0.0f, -d);
            core->moveMode = BossC::kBrake;
            // A nonzero velocity makes it visible whether the choosing frame rewrites it.
            core->velX = 0.25f;
            const uint64_t used = DrawsMadeBy([&] { core->Update(); });
            SCOPED_TRACE(std::to_string(d) + " pick " + std::to_string(pick));
            EXPECT_EQ(core->velX, 0.25f) << "the velocity is left in the choosing frame";
            switch (pick) {
            // Pick 0 charges: r[0] chose the mode and r[1] sets a counter in [200, 700).
            case 0:
                EXPECT_EQ(core->moveMode, BossC::kCharge);
                EXPECT_EQ(core->counter, r[1] % 500 + 200);
                EXPECT_EQ(used, 2u);
                break;
            case 1:
            // Picks 1 and 2 pulse sideways, to one side or the other, and set auxValue to 160 with
            // a counter in [200, 400).
            case 2:
                EXPECT_EQ(core->moveMode, pick == 1 ? BossC::kPulseOtherSide : BossC::kPulseSide);
                EXPECT_EQ(core->auxValue, 160.0f);
                EXPECT_EQ(core->counter, r[1] % 200 + 200);
                EXPECT_EQ(used, 2u);
                break;
            // Pick 3 wanders: a third draw sets the direction in [0, 6.283). For example, a draw
            // of 31415 gives 3.1415.
            case 3:
                EXPECT_EQ(core->moveMode, BossC::kWander);
                EXPECT_EQ(core->counter, r[1] % 500 + 200);
                EXPECT_FLOAT_EQ(core->moveAngle, static_cast<float>(r[2] % 62830) / 10000.0f);
                EXPECT_EQ(used, 3u);
                break;
            // Pick 4 travels to a column times 32 on row 3648 / 32 = 114. For example, r[2] % 160
            // = 10 gives targetX 320.
            default:
                EXPECT_EQ(core->moveMode, BossC::kTravel);
                EXPECT_EQ(core->counter, r[1] % 500 + 200);
                EXPECT_EQ(core->targetX, static_cast<float>(r[2] % 160) * 32.0f);
                EXPECT_EQ(core->targetY, 3648.0f);
                EXPECT_EQ(used, 3u);
                break;
            }
            TearDown();
        }
    }
    SetUp();
}

TEST_F(BossCTest, BrakingSlowsByTheSpeedStepsAlongMoveAngle) {
    BossC* core = FightingCore(0.0f, -300.0f);
    core->moveMode = BossC::kBrake;
    core->moveAngle = 0.5f;
    // Each pair gives a speed before and after one braking step. The step is 0.06 from 5.5, 0.04
    // at 5.0 and 2.6, and 0.02 at 2.5 and at 0.01. The last case shows the speed may go below zero
    // within the frame.
    const float speeds[][2] = {{5.5f, 5.44f}, {5.0f, 4.96f}, {2.6f, 2.56f}, {2.5f, 2.48f}, {0.01f, -0.01f}};
    for (const auto& s : speeds) {
        core->speed = s[0];
        const uint64_t used = DrawsMadeBy([&] { core->Update(); });
        EXPECT_FLOAT_EQ(core->speed, s[1]);
        // The velocity is recomputed from the new speed along moveAngle, and braking makes no draw
        // and keeps the mode.
        EXPECT_FLOAT_EQ(core->velX, std::cos(0.5f) * s[1]);
        EXPECT_EQ(used, 0u);
        EXPECT_EQ(core->moveMode, BossC::kBrake);
    }
}

TEST_F(BossCTest, ThePulseSpeedsUpToEightThenSlowsToOneAndStartsAgain) {
    // A sideways pulse from rest with a long counter, run until the pulse has sped up, slowed and
    // begun to speed up again.
    BossC* core = FightingCore(300.0f, 0.0f);
    core->moveMode = BossC::kPulseSide;
    core->counter = 1000;
    core->speed = 0.0f;
    std::vector<float> speeds;
    bool slowed = false, again = false;
    for (int f = 0; f < 200 && !again; ++f) {
        core->Update();
        speeds.push_back(core->speed);
        if (core->pulseMode == BossC::kSlowingDown) {
            slowed = true;
        } else if (slowed) {
            again = true;
            EXPECT_EQ(core->auxValue, 20.0f);
        }
        // Sideways: the velocity along the facing, stored as the direction.
        EXPECT_FLOAT_EQ(core->moveAngle, core->angle);
        EXPECT_FLOAT_EQ(core->velX, std::cos(core->angle) * core->speed);
    }
    ASSERT_TRUE(again);
    // From 0 the first frame sets 1.0. The next multiplies by 21/20 (auxValue being 20), giving
    // 1.05, and so on until at least 8.
    EXPECT_FLOAT_EQ(speeds[0], 1.0f);
    EXPECT_FLOAT_EQ(speeds[1], 21.0f / 20.0f);
    float top = 0.0f;
    for (float s : speeds) {
        top = std::max(top, s);
    }
    EXPECT_GE(top, 8.0f);
    // The top stays below one more step past 8 (8 × 1.05, with a small margin), so the speed-up
    // stops at the first value reaching 8.
    EXPECT_LT(top, 8.0f * 1.05f + 0.01f);
    // The counter falls by one on each frame the pulse ran.
    EXPECT_EQ(core->counter, 1000 - static_cast<int32_t>(speeds.size()));
}

TEST_F(BossCTest, TheWanderingPulseDrawsANewDirectionAtEachNewPulseOnly) {
    BossC* core = FightingCore(300.0f, 0.0f);
    core->moveMode = BossC::kWander;
    core->counter = 1000;
    // Slowing down at speed 1.0 is the state in which the next update begins a new pulse.
    core->pulseMode = BossC::kSlowingDown;
    core->speed = 1.0f;
    core->moveAngle = 0.3f;
    const std::vector<int32_t> r = Draws(11u, 1);
    // The new pulse makes exactly one draw, which becomes the direction. The velocity then runs
    // along that direction added to the facing, so it is relative to where the core faces.
    EXPECT_EQ(DrawsMadeBy([&] { core->Update(); }), 1u);
    EXPECT_FLOAT_EQ(core->moveAngle, static_cast<float>(r[0] % 62830) / 10000.0f);
    EXPECT_EQ(core->pulseMode, BossC::kSpeedingUp);
    EXPECT_FLOAT_EQ(core->velX, std::cos(core->moveAngle + core->angle) * core->speed);
    // Mid-pulse, no further direction is drawn.
    EXPECT_EQ(DrawsMadeBy([&] { core->Update(); }), 0u);
}

TEST_F(BossCTest, PulsedModesLeaveForBrakingWhenTheCountRunsOutOrBeyond500) {
    for (float d : {300.0f, 500.5f}) {
        SetUp();
        BossC* core = FightingCore(0.0f, -d);
        core->moveMode = BossC::kPulseAway;
        // At 300 the count has run out (0). At 500.5 the count is still 50, but the distance alone
        // ends the pulse.
        core->counter = d > 500.0f ? 50 : 0;
        core->speed = 3.0f;
        core->Update();
        EXPECT_EQ(core->moveMode, BossC::kBrake) << d;
        EXPECT_EQ(core->speed, 3.0f) << "the pulse is not advanced";
        TearDown();
    }
    SetUp();
}

TEST_F(BossCTest, AChargeFiresEveryOtherFrameAndCutsAnAttackModeShort) {
    AddStandIn(TaskGroup::EnemyShot2);
    BossC* core = FightingCore(0.0f, -450.0f);
    core->moveMode = BossC::kCharge;
    core->counter = 100;
    core->speed = 1.0f;
    core->attackMode = BossC::kSwingBay;
    core->actionTimer = 100;
    // The scene frame is set because the core's volley takes its pattern from it. The kept
    // attackPattern 15 below matches this value.
    sceneFrame = 15;
    core->Update();
    // The charge's count, 101, passed 1: a volley and the timer back to 0, which the attack-mode
    // step then counts below 0.
    EXPECT_EQ(core->attackMode, BossC::kRecover);
    EXPECT_EQ(core->actionTimer, 200);
    // A charge speeds up by 0.04 per frame, 1.0 to 1.04.
    EXPECT_FLOAT_EQ(core->speed, 1.04f);
    ASSERT_EQ(links.shots.size(), 1u);
    EXPECT_EQ(core->attackPattern, 15) << "kept after the volley";
    EXPECT_EQ(core->fireFlag, -1);
    sceneFrame = 16;
    core->Update();
    EXPECT_EQ(core->attackMode, BossC::kReady) << "the recovery cut short the same way";
    ASSERT_EQ(links.shots.size(), 2u);
    // The toward-the-ship direction: the core moves against it.
    EXPECT_FLOAT_EQ(core->moveAngle, std::atan2(core->worldY - cameraY, core->worldX - cameraX));
    // The recovery left its count at -1: from there the charge fires on every second frame, 48
    // degrees on each time.
    EXPECT_EQ(core->actionTimer, -1);
    core->attackMode = BossC::kHeld;
    std::vector<size_t> volleys;
    for (int f = 0; f < 6; ++f) {
        sceneFrame += 1;
        core->Update();
        volleys.push_back(links.shots.size());
    }
    // With the timer starting at -1, a volley comes on every second update: two, two, three,
    // three, four, four.
    EXPECT_EQ(volleys, (std::vector<size_t>{2, 2, 3, 3, 4, 4}));
    // Two frames apart at 24 degrees a frame, as in pattern 15's case below, the direction moves
    // on 48 degrees between volleys.
    EXPECT_NEAR(links.shots[3].angle - links.shots[2].angle, 48.0f * 0.01745329238f, 1e-4f);
    // Within 384 the charge ends.
    TearDown();
    SetUp();
    // At exactly 384 from the camera the charge already gives way to braking, without changing the
    // speed.
    core = FightingCore(0.0f, -384.0f);
    core->moveMode = BossC::kCharge;
    core->counter = 100;
    core->speed = 3.0f;
    core->Update();
    EXPECT_EQ(core->moveMode, BossC::kBrake);
    EXPECT_EQ(core->speed, 3.0f);
}

TEST_F(BossCTest, TravelSpeedsUpFarFromItsPointAndStopsNearIt) {
    BossC* core = FightingCore(0.0f, -300.0f);
    core->moveMode = BossC::kTravel;
    core->counter = 100;
    core->speed = 1.5f;
    // The target lies 400 ahead along +x.
    core->targetX = core->worldX + 400.0f;
    core->targetY = core->worldY;
    core->Update();
    // Far from its point, travel speeds up by 0.05. The direction pi points the velocity away from
    // the point, and the core moves against its velocity, so it moves toward the point.
    EXPECT_FLOAT_EQ(core->speed, 1.55f);
    EXPECT_FLOAT_EQ(core->moveAngle, 3.1415927f);
    // At 300 from the point, the speed instead falls by 0.05.
    core->targetX = core->worldX + 300.0f;
    core->Update();
    EXPECT_FLOAT_EQ(core->speed, 1.45f);
    // At speed 1.0 and this close, travel ends in braking.
    core->speed = 1.0f;
    core->Update();
    EXPECT_EQ(core->moveMode, BossC::kBrake);
}

TEST_F(BossCTest, TheCoreStepsOnlyOntoBossGroundElseItTravels) {
    TerrainStage* stage = CreateTask<TerrainStage>(0.2f);
    BossC* core = FightingCore(0.0f, -300.0f);
    core->moveMode = BossC::kBrake;
    core->speed = 3.0f;
    core->moveAngle = 0.0f; // velocity +x: the core moves toward -x
    const float x0 = core->worldX;
    core->Update();
    // Braked from 3.0 to 2.96 and moved against the +x velocity. The terrain is asked at the new
    // position.
    EXPECT_FLOAT_EQ(core->worldX, x0 - 2.96f);
    EXPECT_FLOAT_EQ(stage->askedX, x0 - 2.96f);
    EXPECT_EQ(core->boxWorldX[0], x0) << "the box is set before the step";
    // Any value other than the boss's ground refuses the step.
    stage->answer = 16;
    const std::vector<int32_t> r = Draws(21u, 2);
    const float x1 = core->worldX;
    // The refused step draws twice, a counter and a column. The core stays where it was, enters
    // travel at speed 1 with auxValue 160, and aims for row 3648.
    EXPECT_EQ(DrawsMadeBy([&] { core->Update(); }), 2u);
    EXPECT_EQ(core->worldX, x1);
    EXPECT_EQ(core->moveMode, BossC::kTravel);
    EXPECT_EQ(core->speed, 1.0f);
    EXPECT_EQ(core->auxValue, 160.0f);
    EXPECT_EQ(core->counter, r[0] % 500 + 200);
    EXPECT_EQ(core->targetX, static_cast<float>(r[1] % 160) * 32.0f);
    EXPECT_EQ(core->targetY, 3648.0f);
}

TEST_F(BossCTest, TheTerrainIsAskedAtTheWrappedCandidatePoint) {
    TerrainStage* stage = CreateTask<TerrainStage>(0.2f);
    // With the camera at 100 and dx of -90, the core starts at world x 10.
    cameraX = 100.0f;
    BossC* core = FightingCore(-90.0f, -300.0f); // world x 10
    core->moveMode = BossC::kBrake;
    core->speed = 20.0f;
    core->moveAngle = 0.0f;
    core->Update();
    // The brake takes 20 to 19.94, so the candidate is 10 - 19.94 = -9.94. The terrain sees it
    // wrapped by +4096.
    EXPECT_FLOAT_EQ(stage->askedX, 10.0f - 19.94f + 4096.0f);
    EXPECT_FLOAT_EQ(core->worldX, 10.0f - 19.94f) << "the position itself is wrapped by the epilogue only";
}

TEST_F(BossCTest, WithoutAStageTheCoreStaysPut) {
    // No TerrainStage exists in this test, so no step is taken even though the velocity is set.
    BossC* core = FightingCore(0.0f, -300.0f);
    core->moveMode = BossC::kBrake;
    core->speed = 3.0f;
    const float x0 = core->worldX, y0 = core->worldY;
    core->Update();
    EXPECT_EQ(core->worldX, x0);
    EXPECT_EQ(core->worldY, y0);
    EXPECT_NE(core->velX, 0.0f);
}

TEST_F(BossCTest, TheEntryGrowsAndFadesInThenOpensTheFightWithHitPointsByDifficulty) {
    struct Case {
        int32_t difficulty;
        float hp;
    };
    // Hit points by difficulty, 800, 1200 and 1600; with difficulty 5 the core stays immune.
    const Case cases[] = {{kEasy, 800.0f}, {kNormal, 1200.0f}, {kHard, 1600.0f}, {5, Boss::kImmune}};
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.difficulty);
        difficulty = c.difficulty;
        BossC* core = CreateBoss<BossC>(0.655f, BossC::kCore, cameraX + 200.0f, 1, 1, -1);
        int frames = 0;
        // The 400-frame cap stops a broken entry from looping forever; a good run needs 202.
        while (core->state != Boss::kInPlay && frames < 400) {
            core->Update();
            ++frames;
            if (frames == 1) {
                EXPECT_EQ(core->state, Boss::kEntryGlow);
                EXPECT_EQ(core->alpha, 4);
                // The facing turns first (toward pi/2 from 0); the entry's velocity follows the new angle.
                EXPECT_FLOAT_EQ(core->angle, 0.0425f);
                EXPECT_FLOAT_EQ(core->velX, std::cos(0.0425f) * 5.0f)
                    << "(cos, sin) of the angle times the speed";
                EXPECT_FLOAT_EQ(core->velY, std::sin(0.0425f) * 5.0f);
            }
            // Alpha starts at 4 after one frame and is full by frame 64.
            if (frames == 64) {
                EXPECT_EQ(core->alpha, 255);
            }
            // A life bar exists exactly from the frame the core enters play, never during the
            // entry.
            EXPECT_EQ(CountTasksOfGroup(TaskGroup::LifeBar), core->state == Boss::kInPlay ? 1 : 0);
        }
        EXPECT_EQ(frames, 202);
        EXPECT_EQ(core->scaleX, 1.5f);
        EXPECT_EQ(core->hp, c.hp);
        EXPECT_EQ(core->maxHp, c.hp);
        // The fight opens braking with a zero count, so motion choices begin once the core is
        // stopped. Sound 35 plays once, and the cycle is held off Easy.
        EXPECT_EQ(core->moveMode, BossC::kBrake);
        EXPECT_EQ(core->counter, 0);
        EXPECT_EQ(PlayedCount(35), 1);
        EXPECT_EQ(core->attackMode, BossC::kHeld);
        TearDown();
    }
    SetUp();
}

TEST_F(BossCTest, OnEasyTheFirstAttackModeMayComeInTheFrameTheEntryEnds) {
    difficulty = kEasy;
    uint32_t seed = 1;
    // The first seed whose first draw modulo 50 is 5, the pick that opens the hatch in the
    // attack-cycle table.
    while (Draws(seed, 1)[0] % 50 != 5) {
        ++seed;
    }
    const std::vector<int32_t> r = Draws(seed, 2);
    // On Easy the core is built with the cycle already ready. Starting it in the entry glow at
    // full scale puts it one update from play.
    BossC* core = CreateBoss<BossC>(0.655f, BossC::kCore, cameraX + 200.0f, 1, 0, -1);
    core->state = Boss::kEntryGlow;
    core->scaleX = core->scaleY = 1.5f;
    GameSrand(seed);
    core->Update();
    EXPECT_EQ(core->state, Boss::kInPlay);
    EXPECT_EQ(core->attackMode, BossC::kOpenHatch);
    // The second draw sets the hatch mode's timer, r[1] % 50 + 100, in [100, 150).
    EXPECT_EQ(core->actionTimer, r[1] % 50 + 100);
}

TEST_F(BossCTest, TheAttackCycleChoosesRunsDownRecoversAndIsReadyAgain) {
    struct Case {
        int32_t pick, mode, span, base;
    };
    // Each case maps a pick modulo 50 to an attack mode and its timer range. Pick 5 gives mode 89
    // in [100, 150); picks 10 to 20 give 90 to 92 in [150, 200); picks 25 and 30 give 93 and 94 in
    // [150, 300).
    const Case cases[] = {{5, 89, 50, 100},  {10, 90, 50, 150},  {15, 91, 50, 150},
                          {20, 92, 50, 150}, {25, 93, 150, 150}, {30, 94, 150, 150}};
    for (const Case& c : cases) {
        SetUp();
        uint32_t seed = 1;
        while (Draws(seed, 1)[0] % 50 != c.pick) {
            ++seed;
        }
        const std::vector<int32_t> r = Draws(seed, 2);
        BossC* core = FightingCore(0.0f, -300.0f);
        core->moveMode = BossC::kBrake;
        // A speed of 100 keeps the core braking for the whole test, so every draw counted belongs
        // to the attack cycle.
        core->speed = 100.0f; // braking all along: no draws of the motion
        core->attackMode = BossC::kReady;
        core->Update();
        ASSERT_EQ(core->attackMode, c.mode);
        // For example, pick 25 with r[1] = 460 gives 460 % 150 + 150 = 160.
        const int32_t timer = r[1] % c.span + c.base;
        EXPECT_EQ(core->actionTimer, timer);
        // With fire off the count does not move, so the loop below still needs timer + 1 frames.
        enemyFireEnabled = -1;
        core->Update();
        EXPECT_EQ(core->actionTimer, timer) << "held while enemy fire is off";
        enemyFireEnabled = 1;
        // Counting the timer below zero ends the mode, which becomes the recovery with a count of
        // 200.
        for (int f = 0; f <= timer; ++f) {
            core->Update();
        }
        EXPECT_EQ(core->attackMode, BossC::kRecover);
        EXPECT_EQ(core->actionTimer, 200);
        for (int f = 0; f < 200; ++f) {
            core->Update();
        }
        EXPECT_EQ(core->attackMode, BossC::kRecover);
        // After 200 more frames the recovery gives way to the ready mode (4) without a draw; the
        // next choice comes a frame later.
        EXPECT_EQ(DrawsMadeBy([&] { core->Update(); }), 0u) << "back to 4, chosen from the next frame";
        EXPECT_EQ(core->attackMode, BossC::kReady);
        TearDown();
    }
    SetUp();
}

// ---- The parts ----

TEST_F(BossCTest, PartsTakeTheirPlacesOnTheCoreAndCopyItsState) {
    difficulty = kNormal;
    Spawn();
    BossC* core = Find(BossC::kCore);
    // One update of every task: the core moves first, then each part places itself from the core's
    // new position, angle and scale.
    UpdateAllTasks();
    const float px = core->worldX, py = core->worldY, pa = core->angle;
    // dp is the core's distance from the camera, which several parts use to spread out. At dp =
    // 300 the hatch leans 300 / 2000 = 0.15 rad ahead of the core's angle.
    const float dp = std::sqrt((px - cameraX) * (px - cameraX) + (py - cameraY) * (py - cameraY));
    const BossC* carrier = Find(BossC::kCarrier);
    EXPECT_EQ(carrier->worldX, px);
    EXPECT_EQ(carrier->state, Boss::kEntryGlow);
    EXPECT_EQ(carrier->scaleX, core->scaleX);
    // The launcher uses its own scale of before the copy (1.0), then takes the core's less 0.1.
    const BossC* launcher = Find(BossC::kLauncher);
    // The launcher is offset along the perpendicular by -0.03 × dp; at dp = 300 that is -9 px.
    EXPECT_FLOAT_EQ(launcher->worldX, px - std::cos(pa + 1.57075f) * (-0.03f * dp * 1.0f));
    EXPECT_FLOAT_EQ(launcher->scaleX, core->scaleX - 0.1f);
    EXPECT_EQ(launcher->boxWorldX[0], launcher->worldX);
    // The light uses the copied scale.
    const BossC* light = Find(BossC::kLight);
    EXPECT_FLOAT_EQ(light->worldY, py + std::sin(pa - 1.57075f) * 32.0f * core->scaleX);
    EXPECT_EQ(light->state, Boss::kInPlay) << "the light keeps its own state";
    const BossC* hatch = Find(BossC::kHatch);
    // The hatch and the right lamp lean opposite ways by the same distance-driven angle.
    EXPECT_FLOAT_EQ(hatch->angle, pa + dp / 2000.0f);
    const BossC* lamp = Find(BossC::kLampR);
    EXPECT_FLOAT_EQ(lamp->angle, pa - dp / 2000.0f);
    EXPECT_FLOAT_EQ(lamp->worldX, px + std::cos(lamp->angle) * 32.0f * core->scaleX);
    // The upper arm hangs at its swing angle; the first swing step comes after the placement.
    const BossC* upper = Find(BossC::kUpperArmA);
    EXPECT_FLOAT_EQ(upper->angle, 0.0f + pa);
    EXPECT_FLOAT_EQ(upper->auxValue, 0.01f);
    // The gun hangs on the carrier (updated before it), a little larger.
    const BossC* gun = Find(BossC::kGun);
    EXPECT_FLOAT_EQ(gun->scaleX, carrier->scaleX + 0.2f);
    // The cannon was updated before its arm: it read the arm's place of the frame before.
    const BossC* lower = Find(BossC::kLowerArmA);
    const BossC* cannon = Find(BossC::kCannonA);
    const float lowerX = lower->worldX;
    UpdateAllTasks();
    EXPECT_FLOAT_EQ(cannon->worldX, lowerX - std::cos(cannon->angle + 4.71225f) * 60.0f * 0.5f);
}

// The light flickers each frame: first its alpha (64 .. 191), then its cell (0 .. 3), two draws
// in that order.
TEST_F(BossCTest, TheLightDrawsItsAlphaThenItsCell) {
    FightingCore(0.0f, 0.0f);
    // The light is made after a fighting core exists, and its first update below happens before
    // the draws are measured.
    BossC* light = CreateBoss<BossC>(0.6559f, BossC::kLight, cameraX + 200.0f, 8, 0, 0);
    light->Update();
    int tried = 0;
    // Only seeds whose two draws give a different alpha and cell in the other order are used, so
    // the order of the two draws is tested; three such seeds are tried.
    for (uint32_t seed = 1; tried < 3; ++seed) {
        ReferenceRand r(seed);
        const int32_t a = r.Next(), f = r.Next();
        // Only seeds on which the other order would show a different alpha and cell.
        if (a % 4 == f % 4 || a % 128 == f % 128) {
            continue;
        }
        SCOPED_TRACE(seed);
        ++tried;
        GameSrand(seed);
        EXPECT_EQ(DrawsMadeBy([&] { light->Update(); }), 2u);
        // The alpha is a % 128 + 64, in 64 to 191. The cell picks one of four 64-px columns from x
        // 256; for example, cell 2 starts at 384.
        EXPECT_EQ(light->alpha, a % 128 + 64);
        EXPECT_EQ(light->frame, f % 4);
        EXPECT_EQ(light->srcLeft, static_cast<float>(f % 4 * 64 + 256));
        EXPECT_EQ(light->srcRight, light->srcLeft + 64.0f);
    }
}

TEST_F(BossCTest, ThePartsFallAwayAsTheCoreBurnsDown) {
    struct Case {
        int32_t kind;
        float coreHp;
        bool explodes;
        float speedLoss = 0.0f, scaleLoss = 0.0f; // drifting
    };
    // Each part lets go when the core's life falls to its own threshold, for example -76.5 for the
    // shield. The shield, launcher and carrier explode; the others drift off, losing speed and
    // scale each frame by the amounts listed.
    const Case cases[] = {{BossC::kShield, -76.5f, true},
                          {BossC::kLauncher, -80.5f, true},
                          {BossC::kCarrier, -84.5f, true},
                          {BossC::kLaserB, -80.5f, false, 0.025f, 0.025f},
                          {BossC::kHatch, -86.5f, false, 0.07f, 0.043f},
                          {BossC::kLaserA, -90.5f, false, 0.04f, 0.035f},
                          {BossC::kLampL, -91.5f, false, 0.042f, 0.04f},
                          {BossC::kBay, -95.5f, false, 0.025f, 0.023f},
                          {BossC::kLampR, -95.5f, false, 0.065f, 0.03f}};
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.kind);
        difficulty = kNormal;
        Spawn();
        const uint64_t explosionDraws = ExplosionDraws();
        Efect4* flashes = CreateTask<Efect4>(0.1f);
        Score* score = AddScore(0);
        AddStandIn(TaskGroup::Item);
        BossC* core = Find(BossC::kCore);
        // A core burning down after its entry: full size, dying.
        core->scaleX = core->scaleY = 1.5f;
        core->state = Boss::kDying;
        BossC* part = Find(c.kind);
        // Half a point above the threshold the part still hangs on and only copies the core's
        // dying state.
        core->hp = c.coreHp + 0.5f;
        part->Update();
        ASSERT_NE(Find(c.kind), nullptr) << "at the threshold the part still hangs on";
        EXPECT_EQ(part->state, Boss::kDying) << "it takes its core's state";
        const float speed0 = part->speed, scale0 = part->scaleX, x0 = part->worldX;
        core->hp = c.coreHp;
        audio.ClearCalls();
        const int32_t flashes0 = flashes->LiveEntryCount();
        if (c.explodes) {
            const uint64_t used = DrawsMadeBy([&] { part->Update(); });
            EXPECT_EQ(Find(c.kind), nullptr);
            // An exploding part makes one draw it does not use, then the explosion's own draws. It
            // plays sound 9 and adds one flash, but gives no award or item.
            EXPECT_EQ(used, 1u + explosionDraws) << "the unused draw, then the explosion's own";
            EXPECT_EQ(PlayedCount(9), 1);
            EXPECT_EQ(flashes->LiveEntryCount(), flashes0 + 1);
            ASSERT_EQ(CountTasksOfGroup(TaskGroup::Explosion), 1);
            const Explosion* blast = Nth<Explosion>(TaskGroup::Explosion, 0);
            EXPECT_EQ(blast->kind, 0);
            EXPECT_EQ(blast->scaleX, scale0) << "at the part's own scale";
            EXPECT_EQ(score->score, 0u) << "no award";
            EXPECT_TRUE(links.items.empty()) << "no item";
        } else {
            // A drifting part loses its speed and scale step, then moves by the velocity along its
            // own angle at the new speed.
            part->Update();
            ASSERT_NE(Find(c.kind), nullptr) << "drifts";
            EXPECT_FLOAT_EQ(part->speed, speed0 - c.speedLoss);
            EXPECT_FLOAT_EQ(part->scaleX, scale0 - c.scaleLoss);
            EXPECT_FLOAT_EQ(part->velX, std::cos(part->angle) * part->speed);
            EXPECT_FLOAT_EQ(part->worldX, x0 + part->velX);
            EXPECT_EQ(PlayedCount(9), 0);
        }
        TearDown();
    }
    SetUp();
}

TEST_F(BossCTest, ADriftingPartSmokesOnTwoOfFourUntilItGoesOff) {
    difficulty = kNormal;
    Spawn();
    const uint64_t smokeDraws = SmokeEntryDraws();
    const uint64_t explosionDraws = ExplosionDraws();
    Efect4* smoke = CreateTask<Efect4>(0.1f);
    BossC* core = Find(BossC::kCore);
    BossC* lamp = Find(BossC::kLampL);
    // -92 is past the left lamp's -91.5, so the lamp drifts from the first update.
    core->hp = -92.0f;
    lamp->scaleX = lamp->scaleY = 1.0f;
    lamp->speed = 2.5f;
    lamp->angle = 0.0f;
    // Lamp 1004: speed -0.042, scale -0.04 per frame, off below 0.5. Each frame above the limit
    // draws the smoke's chance; a smoke entry then makes its own draws.
    GameSrand(9u);
    // ref mirrors the game's generator from the same seed, so each frame's expected draws can be
    // worked out ahead.
    ReferenceRand ref(9u);
    int smokes = 0;
    int frames = 0;
    float x = lamp->worldX;
    while (Find(BossC::kLampL) != nullptr && frames < 20) {
        // Each frame above the scale limit draws one chance; a result of 2 modulo 4 also adds a
        // smoke entry with its own draws.
        const uint64_t used = DrawsMadeBy([&] { lamp->Update(); });
        if (Find(BossC::kLampL) == nullptr) {
            EXPECT_EQ(used, explosionDraws) << "no smoke draw below the limit, only the explosion's own";
            ref.Skip(explosionDraws);
            break;
        }
        // The smoke takes the lamp's current scale and position.
        const bool smokes2 = ref.Next() % 4 == 2;
        if (smokes2) {
            ref.Skip(smokeDraws);
        }
        EXPECT_EQ(used, 1u + (smokes2 ? smokeDraws : 0u)) << frames;
        ASSERT_EQ(smoke->LiveEntryCount(), smokes + (smokes2 ? 1 : 0)) << frames;
        if (smokes2) {
            EXPECT_EQ(smoke->e.kind[smokes], 11);
            EXPECT_EQ(smoke->e.scale[smokes], lamp->scaleX);
            EXPECT_EQ(smoke->e.worldX[smokes], lamp->worldX);
            smokes += 1;
        }
        x += lamp->velX;
        EXPECT_FLOAT_EQ(lamp->worldX, x);
        ++frames;
    }
    // The scale runs 1.0 - 0.04 × 12 = 0.52, still above 0.5. On the thirteenth update it reaches
    // 0.48 and the lamp explodes with no smoke draw.
    EXPECT_EQ(frames, 12) << "1.0 less 0.04 a frame goes below 0.5 on the thirteenth";
    EXPECT_GT(smokes, 0);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Explosion), 1);
    EXPECT_EQ(GameRand(), ref.Next()) << "nothing more was drawn";
}

TEST_F(BossCTest, APartWithoutItsParentIsDeletedUnlessItDrifts) {
    difficulty = kNormal;
    Spawn();
    BossC* core = Find(BossC::kCore);
    // -999 would pass every threshold. Releasing the core means the parts' behaviour comes from
    // the missing parent, not from the life.
    core->hp = -999.0f; // would be far past every threshold
    ReleaseTask(core);
    // The light and the upper arm go at their next update without an explosion, while a laser pod
    // drifts on.
    Find(BossC::kLight)->Update();
    EXPECT_EQ(Find(BossC::kLight), nullptr);
    Find(BossC::kUpperArmA)->Update();
    EXPECT_EQ(Find(BossC::kUpperArmA), nullptr);
    BossC* laser = Find(BossC::kLaserA);
    laser->Update();
    EXPECT_NE(Find(BossC::kLaserA), nullptr) << "drifts on";
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Explosion), 0) << "deleted silently";
}

TEST_F(BossCTest, TheGunDriftsOnceItsCarrierIsGone) {
    difficulty = kNormal;
    Spawn();
    BossC* core = Find(BossC::kCore);
    // -85 is below the carrier's -84.5, so the carrier explodes at its update.
    core->hp = -85.0f;
    BossC* carrier = Find(BossC::kCarrier);
    carrier->Update();
    EXPECT_EQ(Find(BossC::kCarrier), nullptr);
    BossC* gun = Find(BossC::kGun);
    const float scale = gun->scaleX;
    gun->Update();
    // With its carrier gone, the gun drifts, shrinking by 0.03 a frame.
    EXPECT_FLOAT_EQ(gun->scaleX, scale - 0.03f);
}

TEST_F(BossCTest, TheCarrierLaunchesAtMostTenCreaturesOneEveryFifteenFrames) {
    EnemyH* pool = CreateTask<EnemyH>(0.5f);
    difficulty = kNormal;
    Spawn();
    BossC* core = Find(BossC::kCore);
    core->state = Boss::kInPlay;
    core->attackMode = BossC::kLaunchCreatures;
    BossC* carrier = Find(BossC::kCarrier);
    std::vector<int32_t> at;
    // Records the carrier's timer at each launch. 260 frames reach well past the tenth launch at
    // 150.
    for (int f = 1; f <= 260; ++f) {
        const int32_t before = pool->CountKind(36);
        carrier->Update();
        if (pool->CountKind(36) > before) {
            at.push_back(carrier->actionTimer);
        }
    }
    ASSERT_EQ(at.size(), 10u);
    for (size_t k = 0; k < at.size(); ++k) {
        // Launches come at 15, 30 and so on up to 150, and stop at ten live creatures. Each plays
        // sound 104 and records the carrier as its owner.
        EXPECT_EQ(at[k], 15 * static_cast<int32_t>(k + 1));
    }
    EXPECT_EQ(PlayedCount(104), 10);
    EXPECT_EQ(pool->e.ownerId[0], BossC::kCarrier);
    EXPECT_EQ(pool->e.serial[0], 0);
    // One gone: the next multiple of 15 below 250 launches again.
    pool->RemoveEntry(EntryIndex(0));
    carrier->actionTimer = 0;
    GameSrand(4u);
    const std::vector<int32_t> r = Draws(4u, 1);
    for (int f = 0; f < 15; ++f) {
        carrier->Update();
    }
    EXPECT_EQ(pool->CountKind(36), 10);
    EXPECT_FLOAT_EQ(pool->e.angle[0], static_cast<float>(r[0] % 6280) / 1000.0f);
    // Enemy fire off: the timer is held at 0.
    enemyFireEnabled = -1;
    // With fire off the timer does not count up.
    carrier->Update();
    EXPECT_EQ(carrier->actionTimer, 0);
}

TEST_F(BossCTest, TheCarrierFiresItsTwoPatternsUpToTheLimitOfTheDifficulty) {
    struct Case {
        int32_t difficulty, mode, pattern;
        std::vector<int32_t> firedAt;
    };
    // Every even count below the limit, then 2 and 4 again: the count went from 301 back to 0.
    auto evensBelow = [](int32_t limit) {
        std::vector<int32_t> v;
        for (int32_t t = 2; t < limit; t += 2) {
            v.push_back(t);
        }
        v.push_back(2);
        v.push_back(4);
        return v;
    };
    const std::vector<int32_t> evens100 = evensBelow(100), evens200 = evensBelow(200),
                               evens300 = evensBelow(300);
    // Mode 93 fires pattern 29 at multiples of 50, up to 100, 150 or 200 by difficulty. Mode 94
    // fires pattern 30 on every even count below 100, 200 or 300. The two patterns show as bullet
    // types 39 and 37.
    const Case cases[] = {
        {kEasy, 93, 29, {50, 100}}, {kNormal, 93, 29, {50, 100, 150}}, {kHard, 93, 29, {50, 100, 150, 200}},
        {kEasy, 94, 30, evens100},  {kNormal, 94, 30, evens200},       {kHard, 94, 30, evens300},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(std::to_string(c.difficulty) + " mode " + std::to_string(c.mode));
        difficulty = c.difficulty;
        Spawn();
        AddStandIn(TaskGroup::EnemyShot2);
        BossC* core = Find(BossC::kCore);
        core->attackMode = c.mode;
        BossC* carrier = Find(BossC::kCarrier);
        // The fire gate runs the volley in the same update: the bullets show when it fired.
        std::vector<int32_t> at;
        // 305 updates carry the count past 301, where it goes back to 0, so 2 and 4 fire again and
        // the run ends at 4.
        for (int f = 0; f < 305; ++f) {
            const size_t before = links.shots.size();
            carrier->Update();
            if (links.shots.size() > before) {
                ASSERT_EQ(links.shots.size(), before + 1);
                EXPECT_EQ(links.shots.back().type, c.pattern == 29 ? 39 : 37);
                EXPECT_EQ(carrier->attackPattern, c.pattern);
                EXPECT_EQ(carrier->fireFlag, -1);
                at.push_back(carrier->actionTimer);
            }
        }
        EXPECT_EQ(at, c.firedAt);
        EXPECT_EQ(carrier->actionTimer, 4) << "301 went back to 0";
        TearDown();
    }
    SetUp();
}

TEST_F(BossCTest, TheLauncherAnswersBossMissilesOnlyInTheReadyAndRecoveryModes) {
    EnemyH* enemies = CreateTask<EnemyH>(0.5f);
    MyShot2* shots = CreateTask<MyShot2>(0.4f);
    difficulty = kNormal;
    Spawn();
    BossC* core = Find(BossC::kCore);
    BossC* launcher = Find(BossC::kLauncher);
    launcher->Update();
    // A boss missile is placed by hand in the next free entry of the player's shot pool, 100 px to
    // the launcher's right.
    const int32_t slot = shots->usedCount();
    shots->e.shotType[slot] = ShotType::MissileBoss;
    shots->e.worldX[slot] = launcher->worldX + 100.0f;
    shots->e.worldY[slot] = launcher->worldY;
    shots->usedCount() = slot + 1;
    // In these modes, which include the attack modes 89 to 94, the launcher leaves its timer at 0
    // and launches nothing.
    for (int32_t mode : {8, 666, 89, 90, 91, 92, 93, 94}) {
        core->attackMode = mode;
        launcher->actionTimer = 0;
        launcher->Update();
        EXPECT_EQ(launcher->actionTimer, 0) << mode;
    }
    EXPECT_EQ(enemies->CountKind(2132), 0);
    // In modes 4 and 7 a timer of 1 counts to 0. The next update launches one kind-2132 enemy,
    // plays sound 108, and draws a new timer in [0, 10).
    for (int32_t mode : {4, 7}) {
        core->attackMode = mode;
        launcher->actionTimer = 1;
        launcher->Update();
        EXPECT_EQ(launcher->actionTimer, 0);
        const std::vector<int32_t> r = Draws(8u, 1);
        launcher->Update();
        EXPECT_EQ(launcher->actionTimer, r[0] % 10);
    }
    EXPECT_EQ(enemies->CountKind(2132), 2);
    EXPECT_EQ(enemies->e.ownerId[0], BossC::kLauncher);
    EXPECT_EQ(enemies->e.serial[0], -1);
    EXPECT_EQ(PlayedCount(108), 2);
    // Out of the square: nothing.
    shots->e.worldX[slot] = launcher->worldX + 128.0f;
    launcher->actionTimer = 0;
    launcher->Update();
    EXPECT_EQ(launcher->actionTimer, 0);
}

TEST_F(BossCTest, TheHatchOpensItsGunOpensAndFires) {
    difficulty = kNormal;
    Spawn();
    AddStandIn(TaskGroup::EnemyShot2);
    BossC* core = Find(BossC::kCore);
    core->attackMode = BossC::kOpenHatch;
    BossC* hatch = Find(BossC::kHatch);
    BossC* gun = Find(BossC::kHatchGun);
    int f = 0;
    for (; f < 100 && gun->attackMode != BossC::kOpen; ++f) {
        hatch->Update();
        gun->Update();
    }
    EXPECT_EQ(f, 22) << "three steps of seven frames, then open";
    EXPECT_EQ(hatch->frame, 3);
    EXPECT_EQ(hatch->srcLeft, 3 * 32 + 128.0f);
    for (f = 0; f < 100 && gun->frame < 7; ++f) {
        hatch->Update();
        gun->Update();
    }
    EXPECT_EQ(gun->frame, 7);
    EXPECT_EQ(gun->srcLeft, 7 * 32.0f);
    // Open, from its 31st frame on: one chance in three a frame, and a volley (fired by the gate in
    // the same update) draws its direction and then its fast bullet's speed.
    GameSrand(5u);
    ReferenceRand ref(5u);
    int fired = 0;
    for (f = 0; f < 60; ++f) {
        hatch->Update();
        const size_t before = links.shots.size();
        const uint64_t used = DrawsMadeBy([&] { gun->Update(); });
        bool fires = false;
        uint64_t expected = 0;
        // From the gun's 31st open frame it draws a one-in-three chance each frame; 1 modulo 3
        // fires.
        if (gun->actionTimer > 30) {
            fires = ref.Next() % 3 == 1;
            expected = 1;
        }
        if (fires) {
            const int32_t dir = ref.Next();
            const int32_t fast = ref.Next();
            expected += 2;
            ASSERT_EQ(links.shots.size(), before + 2) << f;
            // The direction is the gun's angle plus a quarter turn, spread by ±45 degrees. For
            // example, a draw of 90 gives 90 % 91 - 45 = +45 degrees.
            const float d = static_cast<float>(static_cast<double>(gun->angle + 1.5707963705f) +
                                               static_cast<double>(dir % 91 - 45) * 3.1415927 / 180.0);
            EXPECT_FLOAT_EQ(links.shots[before].angle, d);
            // The fast bullet's speed is 5 plus up to 6.999 plus the gun's own speed.
            EXPECT_FLOAT_EQ(links.shots[before + 1].speed,
                            static_cast<float>((fast % 7000) / 1000.0 + 5.0 + gun->speed));
            fired += 1;
        } else {
            EXPECT_EQ(links.shots.size(), before) << f;
        }
        EXPECT_EQ(used, expected) << f;
    }
    EXPECT_GT(fired, 0);
    EXPECT_EQ(PlayedCount(107), fired);
    // Recovery closes the hatch; the gun follows its cell.
    core->attackMode = BossC::kRecover;
    // Thirty frames of recovery close the hatch to cell 0, and the gun follows to its first cell.
    for (f = 0; f < 30; ++f) {
        hatch->Update();
        gun->Update();
    }
    EXPECT_EQ(hatch->frame, 0);
    EXPECT_EQ(gun->frame, 0);
    EXPECT_EQ(gun->srcLeft, 0.0f);
}

TEST_F(BossCTest, TheBaySwingsOutReleasesUnitsAndSwingsBack) {
    EnemyH* enemies = CreateTask<EnemyH>(0.5f);
    difficulty = kNormal;
    Spawn();
    BossC* core = Find(BossC::kCore);
    core->attackMode = BossC::kSwingBay;
    BossC* bay = Find(BossC::kBay);
    int f = 0;
    for (; f < 100 && bay->subMode != BossC::kOpen; ++f) {
        bay->Update();
    }
    // After 28 frames the bay is open, swung out by 1.37075 rad behind the core's angle.
    EXPECT_EQ(f, 28);
    EXPECT_FLOAT_EQ(bay->moveAngle, 1.37075f);
    EXPECT_FLOAT_EQ(bay->angle, core->angle - 1.37075f);
    // Within 61 more frames it releases one kind-2133 unit owned by the bay's serial and plays
    // sound 97.
    for (f = 0; f < 61; ++f) {
        bay->Update();
    }
    EXPECT_EQ(enemies->CountKind(2133), 1);
    EXPECT_EQ(enemies->e.ownerId[0], bay->serial);
    EXPECT_EQ(PlayedCount(97), 1);
    core->attackMode = BossC::kRecover;
    // The recovery swings the bay back until it is closed, its swing returning to exactly 0.
    for (f = 0; f < 100 && bay->subMode != BossC::kClosed; ++f) {
        bay->Update();
    }
    EXPECT_EQ(bay->moveAngle, 0.0f);
}

TEST_F(BossCTest, TheLaserPodsOpenWithTheirSoundsAndFireEveryEighthFrame) {
    difficulty = kNormal;
    Spawn();
    AddStandIn(TaskGroup::EnemyShot2);
    BossC* core = Find(BossC::kCore);
    core->attackMode = BossC::kOpenLasers;
    BossC* a = Find(BossC::kLaserA);
    BossC* b = Find(BossC::kLaserB);
    int f = 0;
    for (; f < 200 && a->frame < 15; ++f) {
        a->Update();
        b->Update();
    }
    // Opening plays 102, 101 and 103 once each along the way and ends on cell 15, at x 256 + 15 ×
    // 16.
    EXPECT_EQ(f, 105) << "fifteen steps of seven frames";
    EXPECT_EQ(a->srcLeft, 15 * 16 + 256.0f);
    EXPECT_EQ(PlayedCount(102), 1);
    EXPECT_EQ(PlayedCount(101), 1);
    EXPECT_EQ(PlayedCount(103), 1);
    std::vector<int32_t> at;
    // Once open, pod A fires a type-15 bullet every eighth frame, at counts 8, 16 and 24, playing
    // sound 32 each time.
    for (f = 0; f < 24; ++f) {
        const size_t before = links.shots.size();
        a->Update();
        if (links.shots.size() > before) {
            EXPECT_EQ(links.shots.back().type, 15);
            at.push_back(a->actionTimer);
        }
    }
    EXPECT_EQ(at, (std::vector<int32_t>{8, 16, 24}));
    EXPECT_EQ(PlayedCount(32), 3);
    core->attackMode = BossC::kRecover;
    // Recovery cuts the pod back to cell 7 in one update rather than stepping it down.
    a->Update();
    EXPECT_EQ(a->frame, 7) << "cut to 7 at once";
}

TEST_F(BossCTest, TheUpperArmsSwingWithinTheirRangesOneDrawAFrame) {
    difficulty = kNormal;
    Spawn();
    BossC* arm = Find(BossC::kUpperArmA);
    arm->auxValue = 3.14f;
    arm->moveMode = 502;
    // A draw of 100 modulo 300 would turn the swing over. The search finds a seed that avoids it,
    // so that only the range limit turns the arm.
    uint32_t seed = 1;
    while (Draws(seed, 1)[0] % 300 == 100) {
        ++seed;
    }
    Draws(seed, 1);
    EXPECT_EQ(DrawsMadeBy([&] { arm->Update(); }), 1u);
    // Mode 502 swings up by 0.01 a frame; past 3.1415 it turns to 503.
    EXPECT_FLOAT_EQ(arm->auxValue, 3.15f);
    EXPECT_EQ(arm->moveMode, 503) << "over 3.1415";
    // The other arm swings in [3.1415, 6.283].
    BossC* other = Find(BossC::kUpperArmB);
    other->auxValue = 3.145f;
    other->moveMode = 503;
    while (Draws(seed, 1)[0] % 300 == 100) {
        ++seed;
    }
    Draws(seed, 1);
    other->Update();
    // Mode 503 swings down by 0.01; below 3.1415 the other arm turns back to 502.
    EXPECT_FLOAT_EQ(other->auxValue, 3.135f);
    EXPECT_EQ(other->moveMode, 502);
    // A draw of 100 turns the swing over.
    seed = 1;
    // Here the first draw is exactly 100, which turns the swing over far inside the range.
    while (Draws(seed, 1)[0] % 300 != 100) {
        ++seed;
    }
    Draws(seed, 1);
    arm->auxValue = 1.0f;
    arm->moveMode = 502;
    arm->Update();
    EXPECT_EQ(arm->moveMode, 503);
}

TEST_F(BossCTest, ACannonAlignedWithTheShipFiresByItsTimer) {
    struct Case {
        int32_t difficulty;
        std::vector<int32_t> firedAt; // actionTimer after the step
    };
    // Normal fires once as the timer reaches 0. Hard also fires at 60 and 30.
    const Case cases[] = {{kNormal, {0}}, {kHard, {60, 30, 0}}};
    for (const Case& c : cases) {
        SetUp();
        difficulty = c.difficulty;
        AddStandIn(TaskGroup::EnemyShot2);
        BossC* cannon = CreateBoss<BossC>(0.6591f, BossC::kCannonA, cameraX + 200.0f, 3, 0, 0);
        cannon->state = Boss::kInPlay;
        Ship(cameraX + 200.0f, cameraY + 300.0f); // straight below: target 0
        cannon->angle = 0.0f;
        // The cannon has no parent here: run its rules through the probe path.
        std::vector<int32_t> at;
        for (int f = 0; f < 100; ++f) {
            // The timer is set to 90 only on the first frame; after that the cannon's own count is
            // left alone.
            cannon->actionTimer = f == 0 ? 90 : cannon->actionTimer;
            // A lower arm at the cannon's place keeps it attached.
            if (Find(BossC::kLowerArmA) == nullptr) {
                BossC* arm = CreateBoss<BossC>(0.659f, BossC::kLowerArmA, cameraX + 200.0f, 4, 0, 0);
                arm->state = Boss::kInPlay;
                arm->alpha = 255;
                arm->scaleX = arm->scaleY = 0.5f;
            }
            BossC* arm = Find(BossC::kLowerArmA);
            // Keeping the arm and the cannon at angle 0 holds the cannon aligned with the ship
            // directly below.
            arm->angle = 0.0f;
            const size_t before = links.shots.size();
            cannon->Update();
            if (links.shots.size() > before) {
                // A volley is five bullets. The timer recorded is its value after the firing
                // update.
                EXPECT_EQ(links.shots.size(), before + 5) << "a fan of five";
                at.push_back(cannon->actionTimer);
            }
        }
        EXPECT_EQ(at, c.firedAt) << c.difficulty;
        EXPECT_EQ(cannon->actionTimer, 171) << "-1 became 180, then nine more frames";
        // Box 0 lies 30 px (times the scale) behind along the barrel.
        EXPECT_FLOAT_EQ(cannon->boxWorldX[0], cannon->worldX + 30.0f * cannon->scaleX);
        EXPECT_FLOAT_EQ(cannon->boxWorldX[3], cannon->worldX - 30.0f * cannon->scaleX);
        TearDown();
    }
    SetUp();
}

TEST_F(BossCTest, ACannonNotAlignedOrStillEnteringHoldsItsTimer) {
    // The arm is still entering and points 1.0 rad away, so the cannon hangs far from its target.
    BossC* arm = CreateBoss<BossC>(0.659f, BossC::kLowerArmA, cameraX + 200.0f, 4, 0, 0);
    arm->state = Boss::kEntryGlow;
    arm->angle = 1.0f;
    BossC* cannon = CreateBoss<BossC>(0.6591f, BossC::kCannonA, cameraX + 200.0f, 3, 0, 0);
    const TaskEx* ship = Ship(cameraX + 190.0f, cameraY + 300.0f);
    cannon->Update();
    EXPECT_EQ(cannon->angle, 1.0f) << "it hangs at its arm's angle, far from its target: no turn";
    EXPECT_EQ(cannon->actionTimer, 90);
    // At 0.04 the arm brings the cannon within 0.05 of the ship's direction.
    arm->angle = 0.04f;
    cannon->Update();
    // The target toward the ship from where the cannon hangs now, 30 px down the arm.
    float t = std::atan2(ship->worldY - cannon->worldY, ship->worldX - cannon->worldX) - 1.5707963705f;
    t = t < 0.0f ? t + 6.283f : t;
    // The real target must lie within 0.05 but differ from 0.04, so a snap can be told apart from
    // a copy of the arm's angle.
    ASSERT_LT(std::fabs(t - 0.04f), 0.05f);
    ASSERT_NE(t, 0.04f);
    EXPECT_FLOAT_EQ(cannon->angle, t) << "snapped";
    EXPECT_EQ(cannon->actionTimer, 90) << "entering";
    arm->state = Boss::kInPlay;
    cannon->Update();
    EXPECT_EQ(cannon->actionTimer, 89) << "in play the aligned cannon counts";
}

// ---- The cannons hold the attack cycle back ----

TEST_F(BossCTest, CannonDeathsTakeTheirArmsAndReleaseTheAttackCycle) {
    difficulty = kNormal;
    Score* score = AddScore(0);
    AddStandIn(TaskGroup::Item);
    Spawn();
    // The entry must end before the checks; a count of 0 or less means it did not.
    ASSERT_GT(RunEntry(), 0);
    BossC* core = Find(BossC::kCore);
    EXPECT_EQ(core->attackMode, BossC::kHeld);
    // 300 frames of fighting with both cannons up leave the cycle held.
    for (int f = 0; f < 300; ++f) {
        UpdateAllTasks();
    }
    EXPECT_EQ(core->attackMode, BossC::kHeld) << "no attack while both cannons stand";
    const uint32_t before = score->score;
    // -96 finishes the cannon. Its arms go with it: three objects, each giving 3600 points and a
    // 6000 item on Normal.
    Find(BossC::kCannonA)->hp = -96.0f;
    links.items.clear();
    UpdateAllTasks();
    EXPECT_EQ(core->attackMode, BossC::kHeldOneCannon);
    EXPECT_EQ(Find(BossC::kCannonA), nullptr);
    EXPECT_EQ(Find(BossC::kUpperArmA), nullptr);
    EXPECT_EQ(Find(BossC::kLowerArmA), nullptr);
    EXPECT_EQ(score->score - before, 3u * 3600u);
    ASSERT_EQ(links.items.size(), 3u);
    for (const auto& item : links.items) {
        EXPECT_EQ(item.value, 6000);
    }
    EXPECT_NE(Find(BossC::kCannonB), nullptr);
    // With the second cannon gone the cycle is ready. Thirteen objects remain, the same count as
    // an Easy build.
    Find(BossC::kCannonB)->hp = -96.0f;
    UpdateAllTasks();
    EXPECT_EQ(core->attackMode, BossC::kReady);
    EXPECT_EQ(Find(BossC::kUpperArmB), nullptr);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), 13);
    bool attacked = false;
    // Once released, an attack mode between the hatch and the stream must come within 600 frames.
    for (int f = 0; f < 600 && !attacked; ++f) {
        UpdateAllTasks();
        attacked = core->attackMode >= BossC::kOpenHatch && core->attackMode <= BossC::kFireStream;
    }
    EXPECT_TRUE(attacked);
}

// ---- Volleys ----

TEST_F(BossCTest, EachPatternsVolley) {
    struct Case {
        int32_t pattern, kind;
        float angle, speed, scale;
        int sound;
        int32_t draws;
        std::vector<int32_t> types;
    };
    // Per pattern: the kind fired from, its angle, speed and scale, the sound (0 for none, -1 for
    // a chance), the draws made with a pool, and the bullet types.
    const Case cases[] = {
        {3, BossC::kHatchGun, 0.5f, 2.5f, 1.0f, 107, 2, {995, 31}},
        {4, BossC::kGun, 0.5f, 5.0f, 0.7f, 23, 2, {995, 3}},
        {5, BossC::kCannonA, 0.5f, 0.0f, 0.5f, 0, 0, {31, 31, 31, 31, 31}},
        {15, BossC::kCore, 0.5f, 3.0f, 1.5f, 0, 0, {31}},
        {28, BossC::kLaserA, 0.5f, 4.0f, 0.5f, 32, 0, {15}},
        {29, BossC::kCarrier, 0.5f, 1.5f, 1.0f, 32, 1, {39}},
        {30, BossC::kCarrier, 0.5f, 1.5f, 1.0f, -1, 1, {37}},
    };
    for (const Case& c : cases) {
        for (bool pool : {true, false}) {
            SetUp();
            SCOPED_TRACE(std::to_string(c.pattern) + (pool ? " with pool" : " without"));
            if (pool) {
                AddStandIn(TaskGroup::EnemyShot2);
            }
            // The probe opens FirePattern, so each pattern can be fired directly from a fresh
            // part.
            BossCProbe* b = CreateBoss<BossCProbe>(0.66f, c.kind, cameraX + 100.0f, 5, 0, 0);
            b->worldY = cameraY + 50.0f;
            b->angle = c.angle;
            b->speed = c.speed;
            b->scaleX = b->scaleY = c.scale;
            sceneFrame = 15;
            const std::vector<int32_t> r = Draws(31u, 3);
            const uint64_t used = DrawsMadeBy([&] { EXPECT_TRUE(b->FirePattern(c.pattern)); });
            // Pattern 30 plays sound 94 only when its first draw is 2 modulo 4.
            const bool silentOnThisDraw = c.sound == -1 && r[0] % 4 != 2;
            if (c.sound > 0) {
                EXPECT_EQ(PlayedCount(c.sound), 1);
            } else if (c.sound == -1) {
                EXPECT_EQ(PlayedCount(94), silentOnThisDraw ? 0 : 1);
            }
            // The fast bullets' speeds are drawn only when a pool takes them.
            const int32_t expectDraws = c.draws - (!pool && c.draws == 2 ? 1 : 0);
            EXPECT_EQ(used, static_cast<uint64_t>(expectDraws));
            if (!pool) {
                EXPECT_TRUE(links.shots.empty());
                TearDown();
                continue;
            }
            ASSERT_EQ(links.shots.size(), c.types.size());
            for (size_t i = 0; i < c.types.size(); ++i) {
                EXPECT_EQ(links.shots[i].type, c.types[i]) << i;
            }
            const auto& s = links.shots;
            switch (c.pattern) {
            case 3:
            case 4: {
                // The spread is ±45 scaled by pi over the range: ±45 degrees for pattern 3 and ±30
                // degrees (45 × 180 / 270) for pattern 4.
                const double range = c.pattern == 3 ? 180.0 : 270.0;
                const float d = static_cast<float>(0.5 + 1.5707963705 + (r[0] % 91 - 45) * 3.1415927 / range);
                EXPECT_NEAR(s[0].angle, d, 1e-5f);
                EXPECT_EQ(s[1].angle, s[0].angle);
                EXPECT_EQ(s[0].speed, 0.0f);
                EXPECT_NEAR(s[1].speed, (r[1] % 7000) / 1000.0 + 5.0 + c.speed, 1e-4);
                EXPECT_EQ(s[1].scale, 1.5f);
                // The slow bullet leaves from a muzzle 32 px out for the hatch gun and 8 px out
                // for the gun.
                const float muzzle = c.pattern == 3 ? 32.0f : 8.0f;
                EXPECT_NEAR(s[0].x, b->worldX - std::cos(0.5f - 1.57f) * muzzle, 1e-3f);
                break;
            }
            case 5:
                for (int i = 0; i < 5; ++i) {
                    // Five bullets fan from 70 to 110 degrees past the angle in 10-degree steps,
                    // all at speed 8.
                    EXPECT_NEAR(s[i].angle, 0.5f + (i * 10 + 70) * 0.01745329238f, 1e-5f);
                    EXPECT_EQ(s[i].speed, 8.0f);
                }
                EXPECT_NEAR(s[0].x, b->worldX + std::cos(0.5f - 1.5707963705f) * -5.0f, 1e-3f);
                break;
            case 15:
                EXPECT_NEAR(s[0].angle, 6.2831853f, 1e-5f) << "15 frames of 24 degrees";
                EXPECT_EQ(s[0].speed, 6.0f);
                EXPECT_EQ(s[0].x, b->worldX);
                break;
            case 28:
                EXPECT_NEAR(s[0].angle, 0.5f + 1.5707963705f, 1e-6f);
                EXPECT_EQ(s[0].speed, 16.0f);
                EXPECT_NEAR(s[0].y, b->worldY + std::sin(0.5f - 1.5707963705f) * -20.0f, 1e-3f);
                break;
            case 29: {
                // Pattern 29 aims at the camera point with a random offset in [-1, 1) rad. The
                // recorder sees the direction negated.
                const float d = std::atan2(cameraY - b->worldY, cameraX - b->worldX) - 1.0f +
                                static_cast<float>(r[0] % 2000) / 1000.0f;
                EXPECT_NEAR(s[0].angle, -d, 1e-5f) << "handed over negated";
                EXPECT_EQ(s[0].speed, 2.5f);
                EXPECT_EQ(s[0].scale, 2.0f);
                break;
            }
            case 30:
                EXPECT_NEAR(s[0].angle, 0.5f + 1.5707963705f, 1e-6f);
                EXPECT_EQ(s[0].speed, 4.5f);
                EXPECT_EQ(s[0].timer, -1);
                EXPECT_EQ(s[0].last, -1);
                EXPECT_EQ(s[0].scale, 0.2f);
                break;
            default:
                break;
            }
            TearDown();
        }
    }
    SetUp();
}

TEST_F(BossCTest, TheFireGateSilencesAPartFarOffTheField) {
    AddStandIn(TaskGroup::EnemyShot2);
    BossC* core = FightingCore(0.0f, -300.0f);
    core->moveMode = BossC::kCharge;
    core->counter = 100;
    core->actionTimer = 1;
    // The x puts the core 128.5 px past the field's right edge in the view.
    core->worldX = cameraX + (fieldRight + 128.5f - viewAnchorX);
    core->worldY = cameraY - 450.0f;
    core->Update(); // projected this frame; the gate reads the last projection
    // The second firing update runs with the projection made by the first, so the gate sees the
    // core off the field and no bullet is recorded.
    core->actionTimer = 1;
    links.shots.clear();
    core->Update();
    EXPECT_TRUE(links.shots.empty());
}

// ---- The end ----

TEST_F(BossCTest, TheCoresEndLeavesTwelveRingEntriesAndEndsTheFightUnlessThePlayerIsDown) {
    // Phase 13 becomes 30 as the fight ends; phase 9, the player down, is left as it was.
    for (int32_t phase : {13, 9}) {
        SetUp();
        SCOPED_TRACE(phase);
        const uint64_t blastDraws = ExplosionDraws(0), fragmentDraws = ExplosionDraws(4);
        const uint64_t ringDraws = RingEntryDraws();
        Efect1* ring = CreateTask<Efect1>(0.1f);
        Score* score = AddScore(0);
        BossC* core = FightingCore(0.0f, -300.0f);
        core->moveMode = BossC::kBrake;
        core->speed = 1.0f;
        core->angle = 0.75f;
        core->hp = -96.0f;
        gamePhase = phase;
        const float x0 = core->worldX, y0 = core->worldY;
        // Before the ring: the burst's scale and its explosion's own draws, then two kind-4
        // fragments (scale, vy, vx and the explosion's own each).
        GameSrand(17u);
        ReferenceRand ref(17u);
        // Skips the draws made before the ring: the burst's scale and its explosion's draws, then
        // two fragments at 3 draws plus their own.
        ref.Skip(1 + blastDraws + 2 * (3 + fragmentDraws));
        core->Update();
        EXPECT_EQ(gamePhase, phase == 13 ? 30 : 9);
        ASSERT_EQ(ring->LiveEntryCount(), 12);
        EXPECT_EQ(score->score, 30000u);
        EXPECT_GE(CountTasksOfGroup(TaskGroup::Explosion), 3);
        // Each entry's scale is drawn before the entry makes its own draws (type 2 also takes a
        // direction of its own in place of the one handed over).
        for (int32_t n = 0; n < 12; ++n) {
            // Ring scales are 1.0, 1.5 or 2.0 plus a draw in [0, 1.5). For example, entry 7 with a
            // draw of 600 is 1.5 + 0.6 = 2.1.
            const float base = n < 6 ? 1.0f : n < 9 ? 1.5f : 2.0f;
            EXPECT_FLOAT_EQ(ring->e.scaleX[n], base + static_cast<float>(ref.Next() % 1500) / 1000.0f) << n;
            ref.Skip(ringDraws);
            EXPECT_EQ(ring->e.kind[n], 2);
        }
        // The twelve entries cycle through six offsets of 32 px around the core's place.
        const float ox[6] = {32.0f, -32.0f, 0.0f, 0.0f, 32.0f, -32.0f};
        const float oy[6] = {0.0f, 0.0f, 32.0f, -32.0f, 32.0f, -32.0f};
        for (int32_t n = 0; n < 12; ++n) {
            EXPECT_FLOAT_EQ(ring->e.worldX[n], x0 + ox[n % 6]) << n;
            EXPECT_FLOAT_EQ(ring->e.worldY[n], y0 + oy[n % 6]) << n;
        }
        TearDown();
    }
    SetUp();
}

TEST_F(BossCTest, TheDyingCoreHoldsTheFightSlowsAndShrinks) {
    AddStandIn(TaskGroup::EnemyShot2);
    BossC* core = FightingCore(0.0f, -300.0f);
    core->hp = -10.0f;
    core->speed = 2.0f;
    core->moveAngle = 1.0f;
    core->angle = 0.3f;
    core->scaleX = core->scaleY = 1.5f;
    // One update below zero life holds the fight: the player state 62, fire off, one cancel of the
    // enemy shots.
    core->Update();
    EXPECT_EQ(playerHitState, 62);
    EXPECT_EQ(enemyFireEnabled, -1);
    EXPECT_EQ(core->state, Boss::kDying);
    EXPECT_EQ(links.cancels, 1);
    // Dying slows the core by 0.05 and shrinks it by 0.001 a frame, moving along moveAngle.
    EXPECT_FLOAT_EQ(core->speed, 1.95f);
    EXPECT_FLOAT_EQ(core->velY, std::sin(1.0f) * 1.95f);
    EXPECT_FLOAT_EQ(core->scaleX, 1.499f);
    EXPECT_EQ(core->angle, 0.3f) << "no turning while dying";
}

TEST_F(BossCTest, WrecksStayAndTheDrawCentresFollowTheKind) {
    difficulty = kNormal;
    Spawn();
    BossC* hatch = Find(BossC::kHatch);
    hatch->hp = -96.0f;
    // A finished hatch stays as an immune wreck, drawn from the cell of its first open frame.
    hatch->Update();
    ASSERT_NE(Find(BossC::kHatch), nullptr);
    EXPECT_EQ(hatch->hp, Boss::kImmune);
    EXPECT_EQ(hatch->maxHp, Boss::kImmune);
    EXPECT_EQ(hatch->srcLeft, 128.0f);
    EXPECT_EQ(hatch->srcRight, 160.0f);
    BossC* bay = Find(BossC::kBay);
    bay->hp = -96.0f;
    bay->Update();
    // The bay's wreck is drawn from rows 320 to 448 of the sheet.
    EXPECT_EQ(bay->srcTop, 320.0f);
    EXPECT_EQ(bay->srcBottom, 448.0f);
    struct Case {
        int32_t kind;
        float cx, cy;
    };
    // For a 32 × 64 cell the draw centre is (16, 16) for the hatch and the bay, (16, 8) for the
    // arms and (16, 32) for the core.
    const Case cases[] = {{BossC::kHatch, 16.0f, 16.0f},
                          {BossC::kBay, 16.0f, 16.0f},
                          {BossC::kUpperArmA, 16.0f, 8.0f},
                          {BossC::kLowerArmB, 16.0f, 8.0f},
                          {BossC::kCore, 16.0f, 32.0f}};
    for (const Case& c : cases) {
        BossCProbe* p = CreateBoss<BossCProbe>(0.7f, c.kind, cameraX, 9, 0, 0);
        float cx = 0.0f, cy = 0.0f;
        p->SpriteCentre(32.0f, 64.0f, cx, cy);
        EXPECT_EQ(cx, c.cx) << c.kind;
        EXPECT_EQ(cy, c.cy) << c.kind;
    }
}

} // namespace

} // namespace BossCTest_file
