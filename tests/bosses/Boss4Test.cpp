// The fifth stage's boss, the flying fortress: what one boss request builds, the centre's flight and
// its speed from the thrusters, the events that follow the kills, how the fight ends and the parts
// drop away, the triggers and patterns of the firing parts, and the draw.
#include <unistd.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "BossFixture.h"
#include "audio/RecordedSounds.h"
#include "bosses/Boss4.h"
#include "core/KeyGet.h"
#include "core/SoundBank.h"
#include "effects/Efect3.h"
#include "effects/Efect4.h"
#include "effects/Explosion.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "harness/DigestCoverage.h"
#include "hud/TimeCount.h"
#include "platform/HeadlessAudio.h"
#include "platform/Platform.h"
#include "stages/ControlEnemy.h"
#include "text/ControlMessage.h"

namespace Boss4Test_file {

namespace {

using namespace boss_test;

// The three difficulty settings as the game stores them in `difficulty`; the tests use these codes
// directly, not positions 0, 1, 2.
constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;

// The spawn priorities of the kinds a test makes by hand.
float PriorityOf(int32_t kind) {
    // Every part a test makes by hand is created at this task priority, so it lands in the task
    // list where the spawned fortress would put it; any kind not named here, rotors, plates and
    // decks among them, shares the last value.
    switch (kind) {
    case Boss4::kCentre:
        return 0.6551f;
    case Boss4::kHull:
    case Boss4::kTurret:
        return 0.6552f;
    case Boss4::kWeakPoint:
        return 0.65517f;
    case Boss4::kBeacon:
        return 0.6551794f;
    case Boss4::kHatch:
        return 0.6551793f;
    case Boss4::kSparA:
    case Boss4::kSparB:
        return 0.65511f;
    default:
        return 0.65518f;
    }
}

// Each test runs on stage 4 with the fortress's recorded sounds installed, so every PlayEffect
// call is logged by its id and can be counted.
class Boss4Test : public BossFixture {
  protected:
    void SetUp() override {
        BossFixture::SetUp();
        stageId = 4;
        // A failed install stops SetUp here; the tests that loop call TearDown and SetUp
        // themselves, so every case starts from the same globals and an empty task list.
        ASSERT_TRUE(sounds.Install("boss4", {1, 9, 23, 32, 35, 79}));
    }
    void TearDown() override {
        sounds.Uninstall();
        BossFixture::TearDown();
    }
    // The ids of all PlayEffect calls logged since the last ClearCalls, in call order.
    std::vector<int> Played() const {
        std::vector<int> ids;
        for (const auto& c : audio.CallsNamed("PlayEffect")) {
            ids.push_back(c.id);
        }
        return ids;
    }
    // Counts one sound id among those calls; the tests clear the log just before an update to
    // count only that frame's sounds.
    int PlayedCount(int id) const {
        int n = 0;
        for (int played : Played()) {
            n += played == id ? 1 : 0;
        }
        return n;
    }
    // The new part takes the current serial, and objectSerial moves on before the constructor
    // runs, so riders and turrets the constructor creates take the serials after it: a deck made
    // at serial 40 has its turrets at 41 and 42.
    static Boss4* Make(int32_t kind, float x, float y, int32_t param = 0) {
        const int32_t s = objectSerial;
        objectSerial += 1;
        return CreateBoss<Boss4>(PriorityOf(kind), kind, x, y, s, param);
    }
    // Returns nullptr once no boss of that kind is left, which is how the departure tests see a
    // part go.
    static Boss4* Find(int32_t kind) { return BossOfKind<Boss4>(kind); }
    // The centre at the camera, through its entrance: in the fight, cruising.
    static Boss4* CruisingCentre() {
        // Setting the fields directly skips the entrance: a centre from Make starts entering, on
        // hit layer 77 and growing from a small scale, while this one is already in play at scale
        // 1.5.
        Boss4* c = Make(Boss4::kCentre, cameraX, cameraY);
        c->moveMode = Boss4::kCruise;
        c->scaleX = c->scaleY = 1.5f;
        c->state = Boss::kInPlay;
        c->hitLayer = 76;
        c->alpha = 255;
        return c;
    }
    // SpawnBoss is called with the game phase already at the boss-request value; the first test
    // expects the phase to be 13 afterwards.
    static void Spawn() {
        ControlEnemy* placer = CreateTask<ControlEnemy>(0.9f);
        gamePhase = ControlEnemy::kPhaseBossRequested;
        placer->SpawnBoss();
    }

    // `audio` below is a reference into this member, so `sounds` must stay declared first for the
    // reference to bind to a constructed object.
    audiotest::RecordedSounds sounds;
    platform::HeadlessAudio& audio = sounds.audio;
};

// ---- What the boss request builds ----

TEST_F(Boss4Test, OneRequestBuildsTheFortressItsRidersAndEscortsPerDifficulty) {
    // Per difficulty: how many escorts come with the fortress, the first side cannon's hp, the
    // weak point's score award and the centre's item value.
    struct Case {
        int32_t difficulty;
        int32_t escorts;
        float cannonHp;
        int32_t weakAward, centreItem;
    };
    const Case cases[] = {
        {kEasy, 3, 128.0f, 2500, 15000}, {kNormal, 5, 320.0f, 3000, 18000}, {kHard, 8, 384.0f, 3750, 22500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        // A full reset per case, so one difficulty's tasks, pools and serial counter never leak
        // into the next.
        TearDown();
        SetUp();
        difficulty = c.difficulty;
        // The pools exist before the request so the riders and escorts have somewhere to go;
        // without them no rider serials are used at all.
        auto* enemyH = CreateTask<EnemyH>(0.5f);
        auto* enemyL = CreateTask<EnemyL>(0.5f);
        // A fixed start makes the serial checks below absolute: the centre gets 500.
        objectSerial = 500;
        Spawn();
        EXPECT_EQ(gamePhase, 13);
        ASSERT_EQ(CountTasksOfGroup(TaskGroup::Boss), 35);
        EXPECT_EQ(CountBossesOfKind(Boss4::kTurret), 4);
        EXPECT_EQ(CountBossesOfKind(Boss4::kLamps), 2);
        // Serials: the objects, then every rider and escort, each once.
        std::set<int32_t> serials;
        std::map<int32_t, Boss4*> bySerial;
        for (int32_t n = 0; n < 35; ++n) {
            Boss4* b = Nth<Boss4>(TaskGroup::Boss, n);
            EXPECT_TRUE(serials.insert(b->serial).second) << "serial " << b->serial;
            bySerial[b->serial] = b;
        }
        std::map<int32_t, int32_t> ridersOf, riderKinds;
        int32_t escorts = 0;
        // Kind 1 entries are counted as escorts and must have owner 0; every other entry counts as
        // a rider of the part whose kind is its owner id.
        for (int32_t i = 0; i < enemyH->counter; ++i) {
            if (enemyH->e.kind[i] == 9999) {
                continue;
            }
            EXPECT_TRUE(serials.insert(enemyH->e.serial[i]).second) << "rider serial " << enemyH->e.serial[i];
            if (enemyH->e.kind[i] == 1) {
                ++escorts;
                EXPECT_EQ(enemyH->e.ownerId[i], 0);
                continue;
            }
            ridersOf[enemyH->e.ownerId[i]] += 1;
            riderKinds[enemyH->e.kind[i]] += 1;
        }
        EXPECT_EQ(escorts, c.escorts);
        // 8 + 12 + 22 = 42 riders by kind, and the per-owner counts 3+3+4+4+2+2+8+8+4+4 give the
        // same 42.
        EXPECT_EQ(riderKinds, (std::map<int32_t, int32_t>{{2000, 8}, {2001, 12}, {2002, 22}}));
        EXPECT_EQ(ridersOf, (std::map<int32_t, int32_t>{{1002, 3},
                                                        {1003, 3},
                                                        {1004, 4},
                                                        {1005, 4},
                                                        {1006, 2},
                                                        {1007, 2},
                                                        {1010, 8},
                                                        {1011, 8},
                                                        {1012, 4},
                                                        {1013, 4}}));
        // The centre's fifteen: three rear flames, then flame / thruster pairs; each thruster keeps
        // the index of the flame before it.
        std::vector<int32_t> lKinds;
        // Every live entry of the L pool belongs to the centre and takes a fresh serial; a
        // thruster's partner is the index just before it, always a flame.
        for (int32_t i = 0; i < enemyL->counter; ++i) {
            if (enemyL->e.kind[i] == 9999) {
                continue;
            }
            lKinds.push_back(enemyL->e.kind[i]);
            EXPECT_EQ(enemyL->e.ownerId[i], Boss4::kCentre);
            EXPECT_TRUE(serials.insert(enemyL->e.serial[i]).second);
            if (enemyL->e.kind[i] == Boss4::kThruster) {
                EXPECT_EQ(enemyL->e.partner[i], i - 1);
                EXPECT_EQ(enemyL->e.kind[i - 1], Boss4::kFlame);
            }
        }
        // Three rear flames and six flame/thruster pairs make the fifteen.
        EXPECT_EQ(lKinds, (std::vector<int32_t>{3005, 3005, 3005, 3000, 3002, 3000, 3002, 3000, 3002, 3000,
                                                3002, 3000, 3002, 3000, 3002}));
        // Every object, rider, L entry and escort holds a distinct serial, and the counter ends
        // just past them: on Easy 35 + 42 + 15 + 3 = 95, so objectSerial ends at 595.
        EXPECT_EQ(static_cast<int32_t>(serials.size()), 35 + 42 + 15 + c.escorts);
        EXPECT_EQ(objectSerial, 500 + 35 + 42 + 15 + c.escorts);
        // The centre is first; its riders take the serials right after it.
        EXPECT_EQ(bySerial[500]->kind, Boss4::kCentre);
        EXPECT_EQ(bySerial[516]->kind, Boss4::kHull);
        // Each deck's turrets are made inside its constructor and take the next serials.
        for (int32_t deck : {Boss4::kTurretDeckA, Boss4::kTurretDeckB}) {
            const Boss4* d = Find(deck);
            ASSERT_NE(d, nullptr);
            for (int32_t k = 1; k <= 2; ++k) {
                ASSERT_EQ(bySerial.count(d->serial + k), 1u);
                EXPECT_EQ(bySerial[d->serial + k]->kind, Boss4::kTurret);
                EXPECT_EQ(bySerial[d->serial + k]->linkId, deck);
            }
        }
        // Only the first side cannon's hp changes with difficulty; the second is 384 on all three.
        EXPECT_EQ(Find(Boss4::kCannonA)->hp, c.cannonHp);
        EXPECT_EQ(Find(Boss4::kCannonB)->hp, 384.0f);
        EXPECT_EQ(Find(Boss4::kWeakPoint)->scoreAward, c.weakAward);
        EXPECT_EQ(Find(Boss4::kCentre)->itemValue, c.centreItem);
    }
}

// Each case builds one part on an empty pool and checks its riders in pool order: kind, owner,
// serial and the stored position and angle.
TEST_F(Boss4Test, RidersGoOnTheirPartsAtTheirOffsetsFacingOutward) {
    auto* enemyH = CreateTask<EnemyH>(0.5f);
    struct Case {
        int32_t part;
        int32_t riderKind;
        std::vector<std::array<float, 3>> xyAngle;
    };
    const Case cases[] = {
        {1002, 2002, {{-112, 112, 0}, {112, 112, 3.1415f}, {-112, 192, 0}}},
        {1003, 2002, {{-112, 112, 0}, {112, 112, 3.1415f}, {112, 192, 3.1415f}}},
        {1006, 2001, {{112, -112, 3.1415f}, {-112, -112, 0}}},
        {1012, 2000, {{144, -160, 0}, {144, -64, 0}, {144, 32, 0}, {144, 128, 0}}},
        {1013, 2000, {{-144, -160, 0}, {-144, -64, 0}, {-144, 32, 0}, {-144, 128, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        // Emptied per case so the new part's riders start at index 0.
        enemyH->ResetPool();
        // The part then takes 70 and its riders 71, 72 and on, as Make advances the counter first.
        objectSerial = 70;
        const Boss4* part = Make(c.part, 272.0f, 108.0f);
        // Exactly one rider per listed offset.
        ASSERT_EQ(enemyH->counter, static_cast<int32_t>(c.xyAngle.size()));
        for (int32_t i = 0; i < enemyH->counter; ++i) {
            EXPECT_EQ(enemyH->e.kind[i], c.riderKind);
            EXPECT_EQ(enemyH->e.ownerId[i], c.part);
            EXPECT_EQ(enemyH->e.serial[i], part->serial + 1 + i);
            // The pool keeps the offset wrapped into the world.
            EXPECT_EQ(enemyH->e.worldX[i], std::fmod(c.xyAngle[i][0] + worldWidth, worldWidth));
            EXPECT_EQ(enemyH->e.worldY[i], std::fmod(c.xyAngle[i][1] + worldHeight, worldHeight));
            EXPECT_EQ(enemyH->e.angle[i], c.xyAngle[i][2]);
        }
        // The part was kept through a const pointer for the checks; releasing it needs the cast
        // back.
        ReleaseTask(const_cast<Boss4*>(part));
    }
}

// With no EnemyH or EnemyL task the same request still builds all 35 boss tasks.
TEST_F(Boss4Test, WithoutThePoolsThePartsAreBuiltAndTakeNoRiderSerials) {
    objectSerial = 10;
    Spawn();
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), 35);
    // From 10 to 45 is 35 serials, one per boss task, so riders and escorts take none without
    // their pools.
    EXPECT_EQ(objectSerial, 45) << "31 objects and 4 turrets, no riders, no escorts";
}

// The same seed in the game and in ReferenceRand lets the test replay the sequence: because the
// deck draws nothing, the first turret's two draws are the first two numbers of the seed.
TEST_F(Boss4Test, ATurretStartsFromItsDecksArgumentsAndItsTwoDraws) {
    objectSerial = 40;
    GameSrand(77u);
    ReferenceRand ref(77u);
    Boss4* deck = Make(Boss4::kTurretDeckA, 272.0f, 108.0f);
    EXPECT_EQ(deck->actionTimer, 120) << "the deck itself draws nothing";
    const Boss4* first = BossOfKind<Boss4>(Boss4::kTurret);
    ASSERT_NE(first, nullptr);
    // The deck took 40, so its first turret is 41 and the second 42, leaving the counter at 43.
    EXPECT_EQ(first->serial, 41);
    // counter from the first draw mod 20, actionTimer from the second mod 50, in that order.
    EXPECT_EQ(first->counter, ref.Next() % 20);
    EXPECT_EQ(first->actionTimer, ref.Next() % 50);
    EXPECT_EQ(first->offsetX, -88.0f);
    EXPECT_EQ(first->offsetY, -32.0f);
    EXPECT_EQ(first->frame, 162);
    EXPECT_EQ(first->hitBoxCount, -1);
    EXPECT_EQ(first->tag, -9999);
    EXPECT_EQ(first->alpha, 255);
    // The deck is made fully transparent while its turret is opaque.
    EXPECT_EQ(deck->alpha, 0);
    EXPECT_EQ(objectSerial, 43);
}

// ---- The centre's flight ----

TEST_F(Boss4Test, TheCruisingSpeedFollowsTheThrustersAndTheShipsTopSpeed) {
    // Each case pairs a thruster count and a top speed with the expected target; with no thrusters
    // both top speeds give 1.0, the value the patrol test waits for.
    struct Case {
        int32_t thrusters;
        float topSpeed;
        float v;
    };
    const Case cases[] = {{6, 8.0f, 5.8f},  {1, 8.0f, 2.4666667f}, {0, 8.0f, 1.0f},
                          {6, 13.0f, 6.3f}, {12, 13.0f, 9.0f},     {0, 13.0f, 1.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Boss4::TargetSpeed(c.thrusters, c.topSpeed), c.v, 1e-5f)
            << c.thrusters << " " << c.topSpeed;
    }
}

TEST_F(Boss4Test, TheLastThrusterGoneStartsThePatrolWithMessageTenOnce) {
    // The ship's key task is needed by the centre's update; with its maxHp at 8.0 the expectations
    // below match TargetSpeed(6, 8.0) = 5.8.
    const int32_t loadout[KeyGet::kLoadoutWords] = {};
    KeyGet* keys = CreateTask<KeyGet>(KeyGet::kPriority, loadout, KeyGet::kModeGarage, 3, 100, 0);
    keys->maxHp = 8.0f;
    auto* pool = CreateTask<EnemyL>(0.5f);
    auto* window = CreateTask<ControlMessage>(0.995f);
    window->messageNumber = -1;
    Boss4* c = CruisingCentre();
    for (int i = 0; i < 6; ++i) {
        // Six thrusters owned by the centre, serials 900 to 905.
        pool->AddEntry(Boss4::kThruster, 0.0f, 0.0f, 0.0f, 900 + i, Boss4::kCentre, -1);
    }
    // Six thrusters: the centre gains toward 5.8 by 0.02 a frame and keeps cruising.
    c->speed = 5.0f;
    // One update from 5.0 steps 0.02 toward the target and counts one frame of cruise in counter2.
    c->Update();
    EXPECT_FLOAT_EQ(c->speed, 5.02f);
    EXPECT_EQ(c->moveMode, Boss4::kCruise);
    EXPECT_EQ(c->counter2, 1);
    // All of them shot off: toward 1.0, and once there the patrol starts.
    for (int32_t i = 0; i < pool->counter; ++i) {
        // With subState 62 on every entry the centre counts no thrusters, so its target falls to
        // 1.0.
        pool->e.subState[i] = 62;
    }
    // From 1.15 the speed falls by 0.02 a frame, to 1.13, 1.11 and 1.09; the switch to patrol
    // comes on the update after the speed is within 0.1 of the target, not on the one that gets it
    // there.
    c->speed = 1.15f;
    const float y = c->worldY;
    c->Update();
    EXPECT_FLOAT_EQ(c->speed, 1.13f);
    EXPECT_EQ(c->moveMode, Boss4::kCruise);
    c->Update(); // 1.11
    c->Update(); // 1.09: within 0.1 of 1.0
    EXPECT_EQ(c->moveMode, Boss4::kCruise);
    const float boxY = c->boxWorldY[0];
    const float yBefore = c->worldY;
    c->worldX += 0.0f;
    c->Update();
    EXPECT_EQ(c->moveMode, Boss4::kPatrol);
    EXPECT_EQ(c->counter2, 0);
    // The switching update returns before moving or placing boxes, while the cruise frames before
    // it moved the centre down: yBefore is greater than y.
    EXPECT_EQ(c->worldY, yBefore) << "the frame the patrol starts does not move";
    EXPECT_EQ(c->boxWorldY[0], boxY) << "nor places the boxes";
    EXPECT_GT(yBefore, y);
    // Message ten goes to the window, which starts sliding from offset 0, and linkMode becomes 1.
    EXPECT_EQ(window->messageNumber, 10);
    EXPECT_EQ(window->slideMode, 1);
    EXPECT_EQ(window->slideOffset, 0.0f);
    EXPECT_EQ(c->linkMode, 1);
    // Back to cruise later: straight into the patrol again, without a second message.
    window->messageNumber = -1;
    // Forcing cruise again at speed 1.0 switches straight back to patrol, but messageNumber stays
    // -1: the message is sent only the first time.
    c->moveMode = Boss4::kCruise;
    c->speed = 1.0f;
    c->Update();
    EXPECT_EQ(c->moveMode, Boss4::kPatrol);
    EXPECT_EQ(window->messageNumber, -1);
}

// With no ControlMessage task the patrol still starts, but linkMode is set to -1 and the update
// ends before projecting.
TEST_F(Boss4Test, WithoutTheMessageWindowThePatrolFrameEndsTheUpdate) {
    Boss4* c = CruisingCentre();
    c->speed = 1.0f;
    // Marker values: had the update projected the centre, drawX would have changed.
    c->drawX = c->drawY = -5.0f; // not projected in this frame
    c->Update();
    EXPECT_EQ(c->moveMode, Boss4::kPatrol);
    EXPECT_EQ(c->linkMode, -1);
    EXPECT_EQ(c->drawX, -5.0f);
}

// Make leaves the centre entering on hit layer 77; one update moves it to the glow stage, grown by
// 0.001 to 0.401, with alpha 2.
TEST_F(Boss4Test, TheEntranceGrowsTheFortressIntoTheFight) {
    Boss4* c = Make(Boss4::kCentre, cameraX, cameraY);
    ASSERT_EQ(c->state, Boss::kEntering);
    ASSERT_EQ(c->hitLayer, 77);
    c->Update();
    EXPECT_EQ(c->state, Boss::kEntryGlow);
    EXPECT_FLOAT_EQ(c->scaleX, 0.401f);
    EXPECT_EQ(c->alpha, 2);
    // Jumping the scale to 1.2505 and the centre to the camera lets the next update finish the
    // entrance: in play on layer 76, one life bar made and sound 35 played once.
    c->scaleX = c->scaleY = 1.2505f;
    c->worldY = cameraY;
    c->Update();
    EXPECT_EQ(c->state, Boss::kInPlay);
    EXPECT_EQ(c->hitLayer, 76);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::LifeBar), 1);
    EXPECT_EQ(PlayedCount(35), 1);
    // At 1.5 the scale stays put and the centre cruises; a second in-play update makes no second
    // life bar.
    c->scaleX = c->scaleY = 1.5f;
    c->Update();
    EXPECT_EQ(c->scaleX, 1.5f);
    EXPECT_EQ(c->moveMode, Boss4::kCruise);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::LifeBar), 1) << "one life bar";
}

// A patrol 1200 below the camera turns to braking, but the patrol step of that frame still counts
// counter2 from 150 to 151.
TEST_F(Boss4Test, ThePatrolFarFromTheShipBrakesAndComesBack) {
    Boss4* c = CruisingCentre();
    c->moveMode = Boss4::kPatrol;
    c->worldY = cameraY + 1200.0f;
    c->speed = 1.2f;
    c->counter2 = 150;
    c->Update();
    EXPECT_EQ(c->moveMode, Boss4::kBrake);
    EXPECT_EQ(c->counter2, 151) << "the patrol of this frame still ran";
    c->Update();
    // Braking takes 0.05 a frame: 1.2 to 1.15.
    EXPECT_FLOAT_EQ(c->speed, 1.15f);
    // At 1.0 the brake gives way to the return, which closes the distance to the camera each
    // frame; within 300 below the camera the centre cruises again.
    c->speed = 1.0f;
    c->Update();
    EXPECT_EQ(c->moveMode, Boss4::kReturn);
    const float d0 = c->worldY - cameraY;
    c->Update();
    EXPECT_LT(c->worldY - cameraY, d0) << "it flies back toward the ship";
    c->worldY = cameraY + 300.0f;
    c->Update();
    EXPECT_EQ(c->moveMode, Boss4::kCruise);
}

// ---- The events that follow the kills ----

TEST_F(Boss4Test, FromTheFortyFifthKillTheArmsBurnAndTheWeakPointAndHatchTakeHits) {
    // bossFrame counts the kills; each part is checked at 44 and again, freshly made, at 45: the
    // arms start burning at -1, the weak point and the hatch become hittable at 512 and 128, and
    // the lamps stay at 99999.
    CruisingCentre();
    struct Case {
        int32_t kind;
        float hpAt44, hpAt45;
    };
    const Case cases[] = {{Boss4::kArmA, 77777.0f, -1.0f},
                          {Boss4::kArmB, 77777.0f, -1.0f},
                          {Boss4::kWeakPoint, 99999.0f, 512.0f},
                          {Boss4::kHatch, 99999.0f, 128.0f},
                          {Boss4::kLamps, 99999.0f, 99999.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        for (int32_t frameCount : {44, 45}) {
            // The hatch hangs at -160 like in the spawned fortress; every other part here at 108.
            Boss4* part = Make(c.kind, 272.0f, c.kind == Boss4::kHatch ? -160.0f : 108.0f);
            bossFrame = frameCount;
            part->Update();
            EXPECT_EQ(part->hp, frameCount == 44 ? c.hpAt44 : c.hpAt45) << frameCount;
            // A part given real hp also gets it as maxHp; the 99999 value and burning hp are left
            // out of this check.
            if (part->hp != 99999.0f && part->hp > 0.0f) {
                EXPECT_EQ(part->maxHp, part->hp);
            }
            ReleaseTask(part);
        }
    }
}

// Below 45 kills the beacon's counter stays at 0; from 45 it counts one a frame.
TEST_F(Boss4Test, TheBeaconCountsFromTheFortyFifthKill) {
    CruisingCentre();
    auto* window = CreateTask<ControlMessage>(0.995f);
    window->messageNumber = -1;
    Boss4* beacon = Make(Boss4::kBeacon, 0.0f, -96.0f);
    bossFrame = 44;
    beacon->Update();
    EXPECT_EQ(beacon->counter, 0);
    bossFrame = 45;
    std::vector<int> alarms;
    int messageAt = -1;
    // Frames 1 to 199 after the 45th kill: message eleven appears on the fifth, sound 79 every 40
    // frames, and the beacon is still alive after them.
    for (int f = 1; f <= 199; ++f) {
        audio.ClearCalls();
        beacon->Update();
        if (PlayedCount(79) > 0) {
            alarms.push_back(f);
        }
        if (messageAt < 0 && window->messageNumber == 11) {
            messageAt = f;
        }
    }
    EXPECT_EQ(messageAt, 5);
    EXPECT_EQ(alarms, (std::vector<int>{40, 80, 120, 160}));
    EXPECT_EQ(beacon->alive, 1);
    // The 200th frame removes the beacon.
    beacon->Update();
    EXPECT_EQ(Find(Boss4::kBeacon), nullptr) << "gone at 200";
}

// The beacon scales itself 1.4 by 1.8 and pulses its alpha by 2, from 190 to 192 and back to 190,
// whatever the centre's scale of 1.0.
TEST_F(Boss4Test, TheBeaconHasItsOwnScaleAndAlphaPulse) {
    Boss4* c = CruisingCentre();
    c->scaleX = c->scaleY = 1.0f;
    Boss4* beacon = Make(Boss4::kBeacon, 0.0f, -96.0f);
    beacon->alpha = 190;
    beacon->Update();
    EXPECT_FLOAT_EQ(beacon->scaleX, 1.4f);
    EXPECT_FLOAT_EQ(beacon->scaleY, 1.8f);
    EXPECT_EQ(beacon->alpha, 192);
    // On its first update it hangs 96 below the centre at its constructor scale of 0.5, 48 px; on
    // the next at its own 1.8, 172.8 px.
    EXPECT_FLOAT_EQ(beacon->worldY, c->worldY + 96.0f * 0.5f) << "the far side, at its own last scale";
    beacon->Update();
    EXPECT_FLOAT_EQ(beacon->worldY, c->worldY + 96.0f * 1.8f) << "then at its own scale";
    EXPECT_EQ(beacon->moveMode, -1);
    beacon->Update();
    EXPECT_EQ(beacon->alpha, 190);
}

// The distance at which each hanging part sits from the centre, in units of its own scale of the
// last frame: a part made at 0.5 hangs at half its distance in its first update, whatever the
// centre's scale, and takes the centre's scale only after it has placed itself.
TEST_F(Boss4Test, EachPartHangsAtItsDistanceTimesItsOwnLastScale) {
    struct Case {
        int32_t kind;
        float distance;
    };
    const Case cases[] = {{1000, 192.0f}, {1001, 192.0f},  {1008, 600.0f},  {1009, 600.0f}, {1002, 256.0f},
                          {1003, 256.0f}, {1004, 1089.0f}, {1005, 1089.0f}, {1006, 288.0f}, {1007, 288.0f},
                          {1010, 655.0f}, {1011, 655.0f},  {1012, 350.0f},  {1013, 350.0f}, {1030, 160.0f},
                          {1014, 160.0f}, {1015, 200.0f},  {1016, 200.0f},  {10006, 128.0f}};
    Boss4* c = CruisingCentre();
    // A centre scale of 1.25, unlike the constructor's 0.5, keeps the two placements apart.
    c->scaleX = c->scaleY = 1.25f;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        Boss4* part = Make(k.kind, 0.0f, 0.0f);
        ASSERT_FLOAT_EQ(part->scaleX, 0.5f);
        // patternAngle, read before the update, is the direction of the hanging: the part sits at
        // the centre minus (cos a, sin a) times distance times scale, so the 1089 px deck at scale
        // 1.25 ends up 1361.25 px out.
        const float a = part->patternAngle;
        part->Update();
        EXPECT_NEAR(part->worldX, c->worldX - std::cos(a) * k.distance * 0.5f, 1e-3f);
        EXPECT_NEAR(part->worldY, c->worldY - std::sin(a) * k.distance * 0.5f, 1e-3f);
        EXPECT_FLOAT_EQ(part->scaleX, 1.25f) << "the centre's scale, taken afterwards";
        part->Update();
        EXPECT_NEAR(part->worldX, c->worldX - std::cos(a) * k.distance * 1.25f, 1e-3f);
        EXPECT_NEAR(part->worldY, c->worldY - std::sin(a) * k.distance * 1.25f, 1e-3f);
        ReleaseTask(part);
    }
}

// While the fortress grows in its entrance (0.001 a frame) every part runs one frame behind the
// centre's scale: a deck 1089 px out sits about a pixel short of where the centre's own scale
// would put it. The side cannons and the turret decks do the same; only the turrets take their
// carrier's scale before they place themselves.
TEST_F(Boss4Test, InTheEntranceThePartsRunOneFrameBehindTheCentresScale) {
    // A centre straight from Make is in its entrance and grows each frame, which is what puts the
    // parts a frame behind.
    Boss4* c = Make(Boss4::kCentre, cameraX, cameraY);
    ASSERT_EQ(c->moveMode, Boss4::kEntrance);
    Boss4* deck = Make(Boss4::kDeckA, 0.0f, 0.0f);
    Boss4* cannon = Make(Boss4::kCannonC, 0.0f, 0.0f);
    // 842 is the reach the test expects of this cannon, set so it is already fully out.
    cannon->spin = 842.0f; // out at its full reach
    Boss4* turretDeck = Make(Boss4::kTurretDeckA, 0.0f, 0.0f);
    Boss4* hatch = Make(Boss4::kHatch, 0.0f, -160.0f);
    Boss4* turret = Make(Boss4::kTurret, 40.0f, -30.0f, Boss4::kTurretDeckA);
    // In this first frame every part goes from its constructor scale of 0.5 to the centre's, so
    // the lag is checked from the second frame on.
    UpdateAllTasks(); // the first frame: from the constructors' 0.5 to the centre's scale
    struct Placed {
        const Boss4* part;
        const Boss4* anchor;
        float reach; // times the part's scale
    };
    for (int f = 2; f <= 6; ++f) {
        SCOPED_TRACE(f);
        // Each part's scale from before the frame, the one it places itself with.
        const float deckLast = deck->scaleX, cannonLast = cannon->scaleX, turretDeckLast = turretDeck->scaleX,
                    hatchLast = hatch->scaleX;
        UpdateAllTasks();
        ASSERT_GT(c->scaleX, deckLast) << "the centre grows";
        // The turret deck hangs from the deck rather than from the centre, and the deck and cannon
        // reach out from the centre; a negative reach is compared by its size.
        const Placed placed[] = {{deck, c, 1089.0f * deckLast},
                                 {cannon, c, 842.0f * cannonLast},
                                 {turretDeck, deck, -192.0f * turretDeckLast},
                                 {hatch, c, -160.0f * hatchLast}};
        for (const Placed& p : placed) {
            SCOPED_TRACE(p.part->kind);
            const float dx = p.anchor->worldX - p.part->worldX, dy = p.anchor->worldY - p.part->worldY;
            const float r = std::sqrt(dx * dx + dy * dy);
            EXPECT_NEAR(r, std::fabs(p.reach), 1e-2f);
            EXPECT_FLOAT_EQ(p.part->scaleX, p.anchor->scaleX) << "copied after the placement";
        }
        // At 0.001 a frame the lag is 1089 × 0.001 ≈ 1.09 px, inside the bounds of one and two.
        const float behind = 1089.0f * (c->scaleX - deckLast);
        EXPECT_GT(behind, 1.0f);
        EXPECT_LT(behind, 2.0f);
        // The turret takes the turret deck's scale of this frame first.
        const float ox = 40.0f * turretDeck->scaleX, oy = -30.0f * turretDeck->scaleY;
        const float tx = turretDeck->worldX - turret->worldX, ty = turretDeck->worldY - turret->worldY;
        EXPECT_NEAR(std::sqrt(tx * tx + ty * ty), std::sqrt(ox * ox + oy * oy), 1e-3f);
    }
}

// ---- The end of the fight ----

TEST_F(Boss4Test, TheWeakPointStopsTheClockOnceAndSetsTheCentreBurning) {
    AddStandIn(TaskGroup::EnemyShot2);
    Boss4* c = CruisingCentre();
    // The clock starts in state 2, the running state the run test also expects.
    TimeCount* clock = CreateTask<TimeCount>(0.9f, 2, 3, 0, 0);
    Boss4* weak = Make(Boss4::kWeakPoint, 0.0f, 108.0f);
    // The first update places the weak point; it is then opened at 512, and one update below 0
    // moves the clock to 8 and the weak point's subMode to 8.
    weak->Update();
    weak->hp = weak->maxHp = 512.0f;
    weak->hp = -2.0f;
    weak->Update();
    EXPECT_EQ(clock->state, 8);
    EXPECT_EQ(weak->subMode, 8);
    // Set back to 2 by hand, the clock stays there: the weak point stops it only once.
    clock->state = 2;
    weak->Update();
    EXPECT_EQ(clock->state, 2) << "only the first drop below 0 stops the clock";
    // Below -50 the centre starts burning (its hp -1) in its next update.
    weak->hp = -50.0f;
    // The centre starts burning only once the weak point is below -50; exactly -50 leaves it at
    // 99999.
    c->Update();
    EXPECT_EQ(c->hp, 99999.0f);
    weak->hp = -50.5f;
    c->Update();
    EXPECT_EQ(c->hp, -1.0f);
    EXPECT_EQ(links.cancels, 0) << "the burning begins in the next frame";
    // In its burning update the hp drops by at most one, the player's hit state goes to 62, enemy
    // fire is disabled and the bullets are cancelled.
    c->Update();
    EXPECT_LE(c->hp, -1.0f);
    EXPECT_GE(c->hp, -2.0f);
    EXPECT_EQ(playerHitState, 62);
    EXPECT_EQ(enemyFireEnabled, -1);
    EXPECT_GE(links.cancels, 1) << "the burning centre cancels the bullets";
}

// Every hanging kind is made; each case sets the centre's hp and updates each part once, and the
// set lists who has left by then. Each set holds the one before it, so the parts go in waves as
// the centre burns down.
TEST_F(Boss4Test, PartsLeaveAsTheCentresHpPassesTheirThresholds) {
    const int32_t kinds[] = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010,
                             1011, 1012, 1013, 1014, 1015, 1016, 1030, 1040, 1041, 1042, 10006};
    struct Case {
        float centreHp;
        std::set<int32_t> gone;
    };
    // Nothing leaves at -5.0, so the first wave, 1008 and 1009, goes at some value between -5.0
    // and -5.5.
    const Case cases[] = {
        {-5.0f, {}},
        {-5.5f, {1008, 1009}},
        {-60.5f, {1008, 1009, 1040, 1041, 1042}},
        {-62.5f, {1008, 1009, 1040, 1041, 1042, 1004, 1005}},
        {-64.5f, {1008, 1009, 1040, 1041, 1042, 1004, 1005, 1010, 1011}},
        {-75.5f, {1008, 1009, 1040, 1041, 1042, 1004, 1005, 1010, 1011, 1002, 1003, 1006, 1013}},
        {-85.5f,
         {1008, 1009, 1040, 1041, 1042, 1004, 1005, 1010, 1011, 1002, 1003, 1006, 1013, 1007, 1030, 1012,
          1014}},
        {-93.5f, {1008, 1009, 1040, 1041, 1042, 1004, 1005, 1010, 1011, 1002,
                  1003, 1006, 1013, 1007, 1030, 1012, 1014, 1000, 1001, 1016}},
        {-99.5f, {1008, 1009, 1040, 1041, 1042, 1004, 1005, 1010, 1011, 1002, 1003,
                  1006, 1013, 1007, 1030, 1012, 1014, 1000, 1001, 1016, 1015, 10006}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.centreHp);
        TearDown();
        SetUp();
        Boss4* c = CruisingCentre();
        for (int32_t kind : kinds) {
            Make(kind, 272.0f, 108.0f);
        }
        c->hp = k.centreHp;
        // Backwards, because an update can release its part and shift the later indexes of the
        // group; the centre is skipped so its hp stays where the case set it.
        for (int32_t n = CountTasksOfGroup(TaskGroup::Boss) - 1; n >= 0; --n) {
            Boss4* b = Nth<Boss4>(TaskGroup::Boss, n);
            if (b->kind != Boss4::kCentre) {
                b->Update();
            }
        }
        for (int32_t kind : kinds) {
            EXPECT_EQ(Find(kind) == nullptr, k.gone.count(kind) == 1) << kind;
        }
    }
}

// Each part is made and placed twice, on the field and with the centre 1500 px to the right of the
// camera; the effect tasks are there to receive the marks.
TEST_F(Boss4Test, APartLeavingOffTheFieldMakesOnlyItsSound) {
    CreateTask<Efect3>(0.8f);
    CreateTask<Efect4>(0.8f);
    Boss4* c = CruisingCentre();
    struct Case {
        int32_t kind;
        float centreHp;
        bool sound;
    };
    const Case cases[] = {{Boss4::kBayA, -70.0f, true},
                          {Boss4::kRotor, -86.0f, true},
                          {Boss4::kHatch, -61.0f, false},
                          {Boss4::kSparA, -6.0f, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        for (bool onField : {true, false}) {
            c->worldX = onField ? cameraX : cameraX + 1500.0f;
            c->hp = k.centreHp;
            Boss4* part = Make(k.kind, 272.0f, 108.0f);
            // Two updates at centre hp 0 place and project the part without it leaving; back at
            // the case's hp the third update removes it.
            c->hp = 0.0f;
            part->Update(); // placed and projected
            part->Update();
            c->hp = k.centreHp;
            audio.ClearCalls();
            const int32_t explosions = CountTasksOfGroup(TaskGroup::Explosion);
            part->Update();
            EXPECT_EQ(Find(k.kind), nullptr);
            // Sound 9 plays on and off the field alike for every kind but the hatch, which never
            // plays it.
            EXPECT_EQ(PlayedCount(9), k.sound ? 1 : 0);
            // Off the field the part adds no explosion, except the spar, which adds one in both
            // places.
            if (!onField && k.kind != Boss4::kSparA) {
                EXPECT_EQ(CountTasksOfGroup(TaskGroup::Explosion), explosions) << "silent off the field";
            } else {
                EXPECT_GT(CountTasksOfGroup(TaskGroup::Explosion), explosions);
            }
        }
    }
}

TEST_F(Boss4Test, TheCentresDestructionEndsTheFightOnceAndNeverWhenThePlayerIsDown) {
    for (int32_t phase : {13, 9}) {
        SCOPED_TRACE(phase);
        TearDown();
        SetUp();
        AddScore(0);
        AddStandIn(TaskGroup::Item);
        links.items.clear();
        Boss4* c = CruisingCentre();
        Make(Boss4::kHull, cameraX, cameraY);
        gamePhase = phase;
        bossFrame = 60;
        // One update at -100 releases the centre, counts a kill from 60 to 61, drops one item
        // worth 15000 and adds 10000 to the score, in both phases; only in phase 13 does the fight
        // move on to phase 30.
        c->hp = -100.0f;
        c->Update();
        EXPECT_EQ(gamePhase, phase == 13 ? 30 : 9);
        EXPECT_EQ(bossFrame, 61);
        EXPECT_EQ(Find(Boss4::kCentre), nullptr);
        ASSERT_EQ(links.items.size(), 1u);
        EXPECT_EQ(links.items[0].value, 15000);
        EXPECT_EQ(Nth<Score>(TaskGroup::Score, 0)->score, 10000u);
        // The hull goes when the first boss object is no longer the centre.
        Boss4* hull = Find(Boss4::kHull);
        ASSERT_NE(hull, nullptr);
        // Phase 31 here shows the hull's own update does not change the game phase while it
        // removes itself.
        gamePhase = 31;
        hull->Update();
        EXPECT_EQ(Find(Boss4::kHull), nullptr);
        EXPECT_EQ(gamePhase, 31);
    }
}

TEST_F(Boss4Test, ADestroyedPartCountsAKillAndEndsByItsKind) {
    CreateTask<Efect3>(0.8f);
    // The deck is made first because the turret deck copies its carrier's state.
    Make(Boss4::kDeckA, 272.0f, 108.0f); // the turret deck's carrier
    struct Case {
        int32_t kind;
        bool stays;
        float hp, maxHp;
        float left;
    };
    // Per kind: whether it stays as wreckage, the hp and maxHp it is left with, and the source
    // rectangle's left edge it switches to (0 means not checked).
    const Case cases[] = {
        {Boss4::kArmA, true, 99999.0f, 99999.0f, 0.0f},
        {Boss4::kCannonB, true, 128.0f, 99998.0f, 384.0f},
        {Boss4::kTurretDeckA, true, 99999.0f, 99999.0f, 256.0f},
        {Boss4::kHatch, true, 99999.0f, 99999.0f, 0.0f},
        {Boss4::kWeakPoint, false, 0, 0, 0},
        {Boss4::kPlateA, false, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        Boss4* part = Make(k.kind, 272.0f, 108.0f);
        bossFrame = 10;
        part->hp = -100.0f;
        // Every destroyed part counts one kill, yet the phase stays 13.
        part->Update();
        EXPECT_EQ(bossFrame, 11);
        EXPECT_EQ(gamePhase, 13) << "only the centre ends the fight";
        if (!k.stays) {
            EXPECT_EQ(part->alive, 0);
            continue;
        }
        EXPECT_EQ(part->alive, 1);
        EXPECT_EQ(part->hp, k.hp);
        EXPECT_EQ(part->maxHp, k.maxHp);
        // Parts that stay are marked wrecked and, except the turret deck, stay in play.
        EXPECT_EQ(part->wrecked, 1);
        if (k.kind != Boss4::kTurretDeckA) {
            EXPECT_EQ(part->state, Boss::kInPlay); // the turret deck copies its carrier's
        }
        if (k.left != 0.0f) {
            EXPECT_EQ(part->srcLeft, k.left);
        }
        if (k.kind == Boss4::kHatch) {
            // The destroyed hatch stands open: no hit height and the sprite source moved to 128,
            // the same open hatch the gun test sets by hand.
            EXPECT_EQ(part->hitHalfH, 0.0f);
            EXPECT_EQ(part->srcTop, 128.0f);
        }
        if (k.kind == Boss4::kCannonB) {
            // The first kill leaves this cannon at 128 hp with maxHp 99998; killing it again
            // removes it.
            part->hp = -100.0f;
            part->Update();
            EXPECT_EQ(part->alive, 0) << "a damaged cannon destroyed again goes";
            continue;
        }
        ReleaseTask(part);
    }
}

// A burning plate in one update: hp from -1 to -2, dying, and one explosion whose place and scale
// follow fixed draws; the Efect3 mark is added only when that task exists.
TEST_F(Boss4Test, BurningDrawsItsExplosionOnlyWithABlockAndItsMarkOnlyWithThePool) {
    struct Case {
        bool marks;
        // Minimum draw counts: 4 without the mark, 7 with it.
        uint64_t draws; // on a frame whose first draw is 1 (mod 3)
    };
    for (const Case& c : {Case{false, 4}, Case{true, 7}}) {
        SCOPED_TRACE(c.marks);
        TearDown();
        SetUp();
        if (c.marks) {
            CreateTask<Efect3>(0.8f);
        }
        Boss4* plate = Make(Boss4::kPlateA, cameraX, cameraY);
        plate->hp = -1.0f;
        // Find a seed whose first draw gives 1 mod 3.
        uint32_t seed = 1;
        // ReferenceRand(seed).Next() is the seed's first draw; seeds are tried from 1 until it
        // leaves 1 mod 3.
        while (ReferenceRand(seed).Next() % 3 != 1) {
            ++seed;
        }
        GameSrand(seed);
        ReferenceRand ref(seed);
        // The explosion and the mark draw their own numbers after these.
        const uint64_t draws = DrawsMadeBy([&] { plate->Update(); });
        EXPECT_GE(draws, c.draws);
        EXPECT_EQ(Nth<Efect3>(TaskGroup::Efect3, 0) != nullptr, c.marks);
        EXPECT_EQ(plate->hp, -2.0f);
        EXPECT_EQ(plate->state, Boss::kDying);
        // The first draw is skipped; the second gives the scale from 0.5 to 1.49, then one for y
        // and one for x, in that order.
        ref.Next();
        const float s = static_cast<float>(ref.Next() % 100) / 100.0f + 0.5f;
        const int32_t ry = ref.Next(), rx = ref.Next();
        const auto* e = Nth<Explosion>(TaskGroup::Explosion, 0);
        ASSERT_NE(e, nullptr);
        // Each axis lands from 128 before to 127 past the plate: r % 256 runs 0 to 255.
        EXPECT_FLOAT_EQ(e->worldX, plate->worldX - 128.0f + static_cast<float>(rx % 256));
        EXPECT_FLOAT_EQ(e->worldY, plate->worldY - 128.0f + static_cast<float>(ry % 256));
        EXPECT_FLOAT_EQ(e->scaleX, s);
        EXPECT_FLOAT_EQ(e->priority, 0.676f);
    }
}

// One update at hp -1 for each kind and difficulty; only the listed ones cancel the bullets, once.
TEST_F(Boss4Test, OnEasyTheBurningGunBlocksToTurretDecksCancelTheBullets) {
    struct Case {
        int32_t kind, difficulty;
        bool cancels;
    };
    const Case cases[] = {{1012, kEasy, true},  {1022, kEasy, true},    {1017, kEasy, true},
                          {1011, kEasy, false}, {1017, kNormal, false}, {10006, kEasy, false},
                          {10005, kHard, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        if (FindTaskByGroup(TaskGroup::EnemyShot2, 0) == nullptr) {
            AddStandIn(TaskGroup::EnemyShot2);
        }
        difficulty = c.difficulty;
        Boss4* part = Make(c.kind, cameraX, cameraY);
        part->hp = -1.0f;
        links.cancels = 0;
        part->Update();
        EXPECT_EQ(links.cancels, c.cancels ? 1 : 0);
        ReleaseTask(part);
    }
}

// ---- Triggers and patterns ----

class PatternProbe : public Boss4 {
  public:
    using Boss4::Boss4;
    using Boss4::FirePattern;
};

// Each pattern is fired with and without the bullet pool: without it no shot is recorded and fewer
// numbers are drawn, yet the sound of the pattern, if any, plays both times.
TEST_F(Boss4Test, PatternsDrawTheirNumbersInOrderAndOnlyWithThePool) {
    struct Case {
        int32_t pattern;
        uint64_t drawsWithPool, drawsWithout;
        size_t shots;
        int sound;
    };
    const Case cases[] = {{3, 2, 1, 2, 0},   {12, 4, 2, 2, 0},  {24, 2, 1, 1, 0}, {25, 0, 0, 1, 32},
                          {28, 0, 0, 1, 32}, {31, 0, 0, 1, 32}, {0, 0, 0, 1, 23}, {999, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        for (bool pool : {true, false}) {
            TearDown();
            SetUp();
            TaskEx* shots = pool ? AddStandIn(TaskGroup::EnemyShot2) : nullptr;
            // The probe is a gun placed 300 above the camera at scale 1.5; the pattern alone
            // decides the shot.
            auto* probe = CreateBoss<PatternProbe>(0.6f, Boss4::kGun, cameraX, cameraY - 300.0f, 5, 0);
            probe->scaleX = probe->scaleY = 1.5f;
            audio.ClearCalls();
            links.shots.clear();
            const uint64_t draws = DrawsMadeBy([&] { probe->FirePattern(c.pattern); });
            EXPECT_EQ(draws, pool ? c.drawsWithPool : c.drawsWithout) << pool;
            EXPECT_EQ(links.shots.size(), pool ? c.shots : 0u);
            // For patterns with no sound the check reduces to 0 against 0.
            EXPECT_EQ(c.sound == 0 ? 0 : PlayedCount(c.sound), c.sound == 0 ? 0 : 1) << "sound always";
            (void)shots;
        }
    }
}

// The muzzles sit 64 to either side and 16 below the centre; each bullet draws its own two
// numbers, spread then speed.
TEST_F(Boss4Test, TheCentresSpreadAimsEachBulletFromItsOwnMuzzle) {
    AddStandIn(TaskGroup::EnemyShot2);
    auto* probe = CreateBoss<PatternProbe>(0.6f, Boss4::kCentre, cameraX, cameraY - 400.0f, 5, 0);
    GameSrand(321u);
    ReferenceRand ref(321u);
    probe->FirePattern(12);
    ASSERT_EQ(links.shots.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const float x = probe->worldX + (i == 0 ? -64.0f : 64.0f), y = probe->worldY + 16.0f;
        const int32_t r = ref.Next(), q = ref.Next();
        // Aimed at the camera from its own muzzle plus r % 31 - 15 degrees, so -15 to +15: a
        // remainder of 20 adds 5 degrees.
        const double want = std::atan2(cameraY - y, cameraX - x) + (r % 31 - 15) * 3.1415927 / 180.0;
        EXPECT_EQ(links.shots[i].type, 12);
        EXPECT_EQ(links.shots[i].x, x);
        EXPECT_EQ(links.shots[i].y, y);
        EXPECT_FLOAT_EQ(links.shots[i].angle, static_cast<float>(want));
        // Speed 4, 5 or 6 from q % 3.
        EXPECT_EQ(links.shots[i].speed, static_cast<float>(q % 3) + 4.0f);
    }
}

TEST_F(Boss4Test, TheSideCannonsMuzzlesAndTheDecksShot) {
    AddStandIn(TaskGroup::EnemyShot2);
    // At (1000, 2000) and scale 1.5, patterns 25 to 27 fire type 18 from the left at angle 3.1415,
    // and 28 to 30 type 19 from the right at angle 0, each from its own muzzle height.
    auto* probe = CreateBoss<PatternProbe>(0.6f, Boss4::kCannonA, 1000.0f, 2000.0f, 5, 0);
    probe->scaleX = probe->scaleY = 1.5f;
    struct Case {
        int32_t pattern, type;
        float x, y, angle;
    };
    const Case cases[] = {{25, 18, 936, 1928, 3.1415f}, {26, 18, 936, 2000, 3.1415f},
                          {27, 18, 936, 2072, 3.1415f}, {28, 19, 1064, 2072, 0.0f},
                          {29, 19, 1064, 2000, 0.0f},   {30, 19, 1064, 1928, 0.0f}};
    for (const Case& c : cases) {
        links.shots.clear();
        probe->FirePattern(c.pattern);
        ASSERT_EQ(links.shots.size(), 1u);
        EXPECT_EQ(links.shots[0].type, c.type) << c.pattern;
        EXPECT_EQ(links.shots[0].x, c.x) << c.pattern;
        EXPECT_EQ(links.shots[0].y, c.y) << c.pattern;
        EXPECT_EQ(links.shots[0].angle, c.angle) << c.pattern;
        EXPECT_EQ(links.shots[0].speed, 6.5f);
        EXPECT_EQ(links.shots[0].scale, 1.5f);
    }
    links.shots.clear();
    // With the part's angle at 0, pattern 31's shot starts 16 along +y and flies at 16.
    probe->angle = 0.0f;
    probe->FirePattern(31);
    ASSERT_EQ(links.shots.size(), 1u);
    EXPECT_EQ(links.shots[0].type, 30);
    EXPECT_NEAR(links.shots[0].y, 2016.0f, 1e-3f) << "along +y";
    EXPECT_EQ(links.shots[0].speed, 16.0f);
}

TEST_F(Boss4Test, TheTurretsShotAddsItsTrailEvenWithoutTheBulletPool) {
    auto* enemyH = CreateTask<EnemyH>(0.5f);
    // The turret is linked to deck kind 1021 and sits 300 above the camera.
    auto* probe = CreateBoss<PatternProbe>(0.6f, Boss4::kTurret, cameraX, cameraY - 300.0f, 5, 1021);
    probe->counter2 = 4;
    objectSerial = 88;
    // Pattern 0 puts a trail in the EnemyH pool, serial 88 and owner 0, and records no bullet
    // though no bullet pool exists.
    probe->FirePattern(0);
    ASSERT_EQ(enemyH->counter, 1);
    EXPECT_EQ(enemyH->e.kind[0], Boss4::kTurretTrail);
    EXPECT_EQ(enemyH->e.serial[0], 88);
    EXPECT_EQ(enemyH->e.ownerId[0], 0);
    // Straight down to the camera, atan2(300, 0), plus ten steps of one degree in radians.
    const double want = std::atan2(300.0, 0.0) + 10 * 0.01745329238474369;
    EXPECT_FLOAT_EQ(enemyH->e.angle[0], static_cast<float>(want));
    EXPECT_TRUE(links.shots.empty());
    EXPECT_EQ(objectSerial, 89);
}

TEST_F(Boss4Test, TheArmsLaunchMissilesOnlyStrictlyInsideTheirBand) {
    auto* enemyH = CreateTask<EnemyH>(0.5f);
    AddStandIn(TaskGroup::Player);
    Boss4* c = CruisingCentre();
    // At scale 0 the arm sits on the centre, so the centre's distance below the camera is the
    // arm's.
    c->scaleX = c->scaleY = 0.0f; // the arm sits on the centre
    Boss4* arm = Make(Boss4::kArmA, 0.0f, 0.0f);
    struct Case {
        float distance;
        bool counts;
    };
    // Only distances strictly between 2500 and 5000 count the timer down; at either edge, or
    // outside, it is reset to 160.
    const Case cases[] = {{2500.0f, false}, {2501.0f, true}, {4999.0f, true}, {5000.0f, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.distance);
        c->worldX = cameraX;
        c->worldY = cameraY + k.distance;
        arm->actionTimer = 120;
        arm->Update();
        EXPECT_EQ(arm->actionTimer, k.counts ? 119 : 160);
    }
    // Inside the band: a missile at 75, 50, 25 and 0 below 100, then a new timer.
    c->worldY = cameraY + 3000.0f;
    // From 101 the timer falls one a frame; a missile goes on the frames it reaches 75, 50, 25 and
    // 0, and the 102nd update draws the new timer.
    arm->actionTimer = 101;
    objectSerial = 600;
    std::vector<int32_t> at;
    for (int f = 0; f < 102; ++f) {
        const int32_t before = enemyH->counter;
        arm->Update();
        if (enemyH->counter > before) {
            at.push_back(arm->actionTimer);
        }
    }
    EXPECT_EQ(at, (std::vector<int32_t>{75, 50, 25, 0}));
    // The missiles draw numbers of their own; the new timer is one of 400 .. 599.
    EXPECT_GE(arm->actionTimer, 400);
    EXPECT_LT(arm->actionTimer, 600);
    for (int32_t i = 0; i < 4; ++i) {
        // The four missiles take serials 600 to 603 and have owner 0.
        EXPECT_EQ(enemyH->e.serial[i], 600 + i);
        EXPECT_EQ(enemyH->e.ownerId[i], 0);
    }
}

TEST_F(Boss4Test, TheGunFiresOnlyBehindAnOpenHatchAndBelowTwo) {
    AddStandIn(TaskGroup::EnemyShot2);
    Boss4* c = CruisingCentre();
    Boss4* hatch = Make(Boss4::kHatch, 0.0f, -160.0f);
    Boss4* gun = Make(Boss4::kGun, 0.0f, 108.0f);
    struct Case {
        float speed;
        bool hatchOpen;
        bool counts;
    };
    // The gun's timer counts only while the hatch is open (hit height 0) and the centre is below
    // 2.0: 1.99 counts, 2.0 does not.
    const Case cases[] = {{1.5f, false, false}, {1.5f, true, true}, {2.0f, true, false}, {1.99f, true, true}};
    for (const Case& k : cases) {
        c->speed = k.speed;
        hatch->hitHalfH = k.hatchOpen ? 0.0f : 64.0f;
        gun->actionTimer = 60;
        gun->Update();
        EXPECT_EQ(gun->actionTimer, k.counts ? 59 : 60) << k.speed << " " << k.hatchOpen;
    }
    // Five shots a cycle (two bullets each), then a new timer of 100 .. 149.
    hatch->hitHalfH = 0.0f;
    c->speed = 1.0f;
    // From 50 across 51 updates: five firings of two bullets each, then a new timer of 100 to 149.
    gun->actionTimer = 50;
    links.shots.clear();
    for (int f = 0; f < 51; ++f) {
        gun->Update();
    }
    EXPECT_EQ(links.shots.size(), 10u);
    EXPECT_GE(gun->actionTimer, 100);
    EXPECT_LT(gun->actionTimer, 150);
}

TEST_F(Boss4Test, ASideCannonWaitsForTheSlowFortressThenFiresThreeAVolley) {
    AddStandIn(TaskGroup::EnemyShot2);
    Boss4* c = CruisingCentre();
    // Scale 0.2 keeps the cannon close to the centre and on the field.
    c->scaleX = c->scaleY = 0.2f; // near the centre, on the field
    Boss4* cannon = Make(Boss4::kCannonB, 272.0f, 108.0f);
    c->speed = 3.0f;
    // At 3.0 the cannon neither counts nor moves its spin from 400.
    for (int f = 0; f < 5; ++f) {
        cannon->Update();
    }
    EXPECT_EQ(cannon->counter, 0) << "silent at 3.0";
    EXPECT_EQ(cannon->spin, 400.0f);
    c->speed = 2.9f;
    // At 2.9 it counts each frame and turns out by 0.5 a frame: 400 + 201 × 0.5 = 500.5; it also
    // takes the centre's state.
    for (int f = 0; f < 201; ++f) {
        cannon->Update();
    }
    EXPECT_EQ(cannon->counter, 201);
    EXPECT_EQ(cannon->spin, 500.5f);
    EXPECT_EQ(cannon->state, c->state);
    // From 21, one volley of three shots fires within 22 updates; the patterns recorded are those
    // set when each shot left, 26, 27 and 28.
    cannon->actionTimer = 21;
    std::vector<int32_t> patterns;
    GameSrand(3u);
    ReferenceRand ref(3u);
    for (int f = 0; f < 22; ++f) {
        links.shots.clear();
        cannon->Update();
        if (!links.shots.empty()) {
            patterns.push_back(cannon->attackPattern);
        }
    }
    EXPECT_EQ(patterns, (std::vector<int32_t>{26, 27, 28})) << "the first volley counts on from 25";
    // The first draw after the seed sets the next wait, 150 to 249, and the pattern goes back to
    // 24.
    EXPECT_EQ(cannon->actionTimer, ref.Next() % 100 + 150) << "EASY";
    EXPECT_EQ(cannon->attackPattern, 24);
    // With maxHp at kDamaged the timer stays at 10.
    cannon->maxHp = Boss4::kDamaged;
    cannon->actionTimer = 10;
    cannon->Update();
    EXPECT_EQ(cannon->actionTimer, 10) << "a damaged cannon never fires again";
}

// The turret deck's countdown: a shot at every value below 50 that divides by 10, a new timer
// when it falls below 0, nothing from wreckage.
TEST_F(Boss4Test, ATurretDeckFiresBelowFiftyAtEachTenthThenRedrawsItsTimer) {
    AddStandIn(TaskGroup::EnemyShot2);
    Boss4* carrier = Make(Boss4::kDeckA, cameraX, cameraY);
    // At scale 0 the deck sits on the carrier at the camera, on hit layer 76.
    carrier->scaleX = carrier->scaleY = 0.0f; // the deck sits on its carrier, in the field
    carrier->hitLayer = 76;
    Boss4* deck = Make(Boss4::kTurretDeckA, 0.0f, 0.0f);
    deck->actionTimer = 52;
    const uint32_t seed = 77u;
    GameSrand(seed);
    ReferenceRand ref(seed);
    std::vector<int> fired;
    std::vector<int32_t> timers;
    // The carrier is updated before the deck each frame, the order the task list would run them.
    for (int f = 1; f <= 54; ++f) {
        links.shots.clear();
        carrier->Update();
        deck->Update();
        timers.push_back(deck->actionTimer);
        if (!links.shots.empty()) {
            EXPECT_EQ(links.shots[0].type, 30);
            fired.push_back(f);
        }
    }
    // Timer 51 at frame 1, 50 at frame 2 (no shot), 40 at frame 12 ... 0 at frame 52, -1 redraws.
    EXPECT_EQ(timers[1], 50);
    // Timers 40, 30, 20, 10 and 0 fall on frames 12, 22, 32, 42 and 52, each firing one type-30
    // shot; 50 at frame 2 fires nothing.
    EXPECT_EQ(fired, (std::vector<int>{12, 22, 32, 42, 52}));
    // timers[52] is frame 53, where -1 draws the new timer from the seed's first number: 100 to
    // 299.
    EXPECT_EQ(timers[52], ref.Next() % 200 + 100);
    // A wreck, hp and maxHp at kImmune, neither fires nor counts.
    deck->maxHp = deck->hp = Boss4::kImmune;
    deck->actionTimer = 10;
    deck->Update();
    EXPECT_EQ(deck->actionTimer, 10) << "wreckage holds its timer";
}

TEST_F(Boss4Test, ATurretCountsDownOnlyWhileAimedAndFansItsBurst) {
    AddStandIn(TaskGroup::EnemyShot2);
    TaskEx* player = AddStandIn(TaskGroup::Player);
    Boss4* deck = Make(Boss4::kTurretDeckA, 272.0f, 108.0f);
    deck->hitLayer = 76;
    // At scale 0 the turret sits on the deck; the player straight below gives an aim of 0.
    deck->scaleX = deck->scaleY = 0.0f;
    Boss4* turret = Make(Boss4::kTurret, 0.0f, -32.0f, Boss4::kTurretDeckA);
    player->worldX = deck->worldX;
    player->worldY = deck->worldY + 300.0f; // straight down: aim 0 after the quarter turn
    // Off by 0.05, the turret spends these frames turning and holds its timer at 60.
    turret->angle = 0.05f;
    turret->actionTimer = 60;
    for (int f = 0; f < 4; ++f) {
        turret->Update();
    }
    EXPECT_EQ(turret->actionTimer, 60) << "still turning";
    // Aimed, from 50, counter2 counts the shots of the burst: 1 after the fifth update, 10 after
    // the fiftieth, and 0 after the 52nd, once the new timer is drawn.
    turret->angle = 0.0f;
    turret->actionTimer = 50;
    std::vector<int32_t> shots;
    for (int f = 0; f < 52; ++f) {
        turret->Update();
        turret->fireFlag = -1;
        shots.push_back(turret->counter2);
    }
    EXPECT_EQ(shots[4], 1);
    EXPECT_EQ(shots[49], 10);
    EXPECT_EQ(shots[51], 0) << "the burst count starts over with the new timer";
}

// ---- Draw ----

TEST_F(Boss4Test, TheDrawColoursAndTheGlowTurn) {
    // Shrinking the log to 0 then back to 100 empties it before each draw.
    auto clearLog = [this] {
        graphics.SetDrawLogSize(0);
        graphics.SetDrawLogSize(100);
    };
    // The length of the first quad's top edge; 0 means the quad has no size on screen.
    auto width = [](const platform::SpriteQuad& q) {
        return std::hypot(q.pos[1].x - q.pos[0].x, q.pos[1].y - q.pos[0].y);
    };
    // The centre's own cell is empty: in play it shows nothing at all.
    Boss4* c = Make(Boss4::kCentre, cameraX, cameraY);
    c->state = Boss::kInPlay;
    c->alpha = 255;
    c->scaleX = c->scaleY = 1.0f;
    clearLog();
    c->Draw(sprite.get());
    for (const auto& r : graphics.DrawLog()) {
        EXPECT_EQ(width(r.firstQuad), 0.0f) << "an empty cell drew something";
    }
    // Entering, it shows its glow, which turns a little at every draw.
    c->state = Boss::kEntryGlow;
    // The glow's spin goes up 0.02 at each draw in this state.
    const float spin0 = c->spin;
    clearLog();
    c->Draw(sprite.get());
    ASSERT_FALSE(graphics.DrawLog().empty());
    EXPECT_GT(width(graphics.DrawLog().back().firstQuad), 0.0f) << "the glow";
    c->Draw(sprite.get());
    EXPECT_FLOAT_EQ(c->spin, spin0 + 0.02f) << "every glow draw turns it";
    // The beacon: alpha and a green of its tint; dying, red with its alpha.
    Boss4* beacon = Make(Boss4::kBeacon, 0.0f, -96.0f);
    beacon->alpha = 150;
    beacon->tint = 200;
    beacon->state = Boss::kInPlay;
    beacon->scaleX = beacon->scaleY = 1.0f;
    clearLog();
    beacon->Draw(sprite.get());
    ASSERT_EQ(graphics.DrawLog().size(), 1u) << "no shadow";
    // Alpha in the top byte and the tint in the green byte: 150 and 200 give 0x9600C800, and dying
    // keeps alpha 150 with full red, 0x96FF0000.
    EXPECT_EQ(graphics.DrawLog().back().firstQuad.color, (150u << 24) | (200u << 8));
    beacon->state = Boss::kDying;
    clearLog();
    beacon->Draw(sprite.get());
    EXPECT_EQ(graphics.DrawLog().back().firstQuad.color, (150u << 24) | 0xFF0000u);
}

TEST_F(Boss4Test, IsInFieldLeavesTheLeftEdgeToItsCaller) {
    struct Case {
        float x, y, m;
        int32_t want;
    };
    // With margin 64 a point is inside below x 864, above y -64 and below y 832; any x to the
    // left, even -5000, is inside.
    const Case cases[] = {{-5000, 300, 0, 1}, {863.9f, 300, 64, 1}, {864, 300, 64, -1}, {100, -63.9f, 64, 1},
                          {100, -64, 64, -1}, {100, 831.9f, 64, 1}, {100, 832, 64, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Boss4::IsInField(c.x, c.y, c.m), c.want) << c.x << "," << c.y;
    }
}

TEST_F(Boss4Test, DigestCoversTheFortresssFields) {
    Boss4* c = Make(Boss4::kCentre, cameraX, cameraY);
    // Runs the harness check that the state digest of a fresh centre takes in the fortress's
    // fields on top of Boss's own.
    ExpectDigestCoversFields<Boss4, Boss>(*c);
}

} // namespace

} // namespace Boss4Test_file
