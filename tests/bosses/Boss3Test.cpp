// The fourth stage's boss: the chain one constructor call makes, the trail the body follows, the
// hit layer by scale, the wrecks' toll on the head, the break-up after the head's death, the
// attack patterns and the contact rule.
#include <cmath>
#include <map>
#include <set>

#include "BossFixture.h"
#include "bosses/Boss3.h"
#include "effects/Shadow.h"
#include "harness/DigestCoverage.h"
#include "stages/ControlEnemy.h"

namespace Boss3Test_file {

namespace {

using namespace boss_test;

// Stands in for the boss links while a test runs. Each AddEnemyL and AddEnemyH call is kept as one
// Entry, so a test can count side parts, lights and missiles by kind, serial and owner.
// AddEnemyL's last argument is dropped.
class ChainLinks : public RecordingLinks {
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
    std::vector<Entry> enemyL, enemyH;
};

// A piece whose patterns a test can fire by hand.
class PatternProbe : public Boss3 {
  public:
    using Boss3::Boss3;
    using Boss3::FirePattern;
};

// Every test here reads what the pieces asked of the links from `chain`, so SetUp must install the
// recorder before anything spawns.
class Boss3Test : public BossFixture {
  protected:
    void SetUp() override {
        BossFixture::SetUp();
        // Tests that loop over cases call TearDown and SetUp again, and this reset is what keeps
        // one case's records out of the next.
        chain = {};
        BossLinks::SetRecorder(&chain);
    }
    // The whole chain, through the stage's boss request.
    void Spawn() {
        stageId = 3;
        ControlEnemy* placer = CreateTask<ControlEnemy>(0.9f);
        // The placer spawns the boss only from this phase, so the phase is set before SpawnBoss
        // runs.
        gamePhase = ControlEnemy::kPhaseBossRequested;
        placer->SpawnBoss();
    }
    // A plain static_cast: a null from the lookup passes through unchanged, and any boss found is
    // taken to be a Boss3.
    static Boss3* Find(int32_t kind) { return static_cast<Boss3*>(Boss::FindBossByKind(kind)); }
    static Boss3* BySerial(int32_t s) { return static_cast<Boss3*>(Boss::FindBossBySerial(s)); }
    // The segments in chain order, head first.
    static std::vector<Boss3*> Chain() {
        // Walks the links from the head. For each piece it scans every Boss task for a non-turret,
        // non-head whose linkId is that piece's serial. If several match, the last one in task
        // order is taken. The walk stops at the first piece nothing points to.
        std::vector<Boss3*> out;
        Boss3* piece = Find(Boss3::kHead);
        while (piece != nullptr) {
            out.push_back(piece);
            Boss3* next = nullptr;
            for (int32_t n = 0; n < CountTasksOfGroup(TaskGroup::Boss); ++n) {
                Boss3* t = Nth<Boss3>(TaskGroup::Boss, n);
                if (t->kind != Boss3::kTurret && t->kind != Boss3::kHead && t->linkId == piece->serial) {
                    next = t;
                }
            }
            piece = next;
        }
        return out;
    }
    // A lone tail: it makes nothing, so it stands for any follower (and for a leader).
    static Boss3* Lone(int32_t linkTo, int32_t serial) {
        return CreateBoss<Boss3>(0.65521f, Boss3::kTail, cameraX, cameraY, serial, linkTo);
    }

    ChainLinks chain;
};

// The three difficulties differ only in the head's hp and award, each segment's award and each
// turret's item value. The shape of the chain is the same for all three.
TEST_F(Boss3Test, OneSpawnMakesTheWholeChainPerDifficulty) {
    struct Case {
        int32_t difficulty;
        float headHp;
        int32_t headAward, segmentAward, turretItem;
    };
    const Case cases[] = {
        {29, 640.0f, 5000, 500, 100}, {2, 700.0f, 6000, 600, 120}, {28, 800.0f, 7500, 750, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        // Both calls run for the first case too, so each case starts from a fresh world with an
        // empty recorder.
        TearDown();
        SetUp();
        difficulty = c.difficulty;
        CreateTask<Shadow>(0.5f);
        AddStandIn(TaskGroup::EnemyL);
        objectSerial = 1000;
        Spawn();
        ASSERT_EQ(CountTasksOfGroup(TaskGroup::Boss), 60);
        // 120 serials are used: 60 Boss tasks (31 links and 29 turrets) plus 60 EnemyL side parts
        // (2 on the head and 2 lights on each of the 29 segments).
        EXPECT_EQ(objectSerial, 1120);
        ASSERT_EQ(chain.enemyL.size(), 60u);
        // The task order: head, segments, tail, then the turrets last segment first.
        std::map<int32_t, int32_t> kinds;
        std::set<int32_t> serials;
        for (int32_t n = 0; n < 60; ++n) {
            const Boss3* b = Nth<Boss3>(TaskGroup::Boss, n);
            kinds[b->kind] += 1;
            serials.insert(b->serial);
            // Index 0 is the head, 1 to 29 are segments, 30 is the tail, and 31 to 59 are the
            // turrets.
            const int32_t want = n == 0    ? Boss3::kHead
                                 : n <= 29 ? Boss3::kSegment
                                 : n == 30 ? Boss3::kTail
                                           : Boss3::kTurret;
            EXPECT_EQ(b->kind, want) << n;
        }
        EXPECT_EQ(kinds[Boss3::kSegment], 29);
        EXPECT_EQ(kinds[Boss3::kTurret], 29);
        for (const auto& e : chain.enemyL) {
            serials.insert(e.serial);
        }
        // The 60 task serials and the 60 side-part serials are pooled, so a clash between a task
        // and a side part is caught too.
        EXPECT_EQ(serials.size(), 120u) << "no serial twice";
        const Boss3* head = Find(Boss3::kHead);
        EXPECT_EQ(head->serial, 1000);
        EXPECT_EQ(head->hp, c.headHp);
        EXPECT_EQ(head->scoreAward, c.headAward);
        EXPECT_EQ(head->frame, 2);
        EXPECT_EQ(head->worldX, cameraX) << "made where the ship is";
        EXPECT_EQ(head->boxWorldX[0], head->worldX) << "its box goes with it from the start";
        EXPECT_EQ(head->boxWorldY[0], head->worldY);
        // One chain from the head through 29 segments to the tail; each segment carries one turret.
        const std::vector<Boss3*> links = Chain();
        // 31 links means the head, 29 segments and the tail. The loop below skips index 0 and
        // index 30.
        ASSERT_EQ(links.size(), 31u);
        EXPECT_EQ(links.back()->kind, Boss3::kTail);
        for (size_t k = 1; k < 30; ++k) {
            EXPECT_EQ(links[k]->kind, Boss3::kSegment);
            EXPECT_EQ(links[k]->scoreAward, c.segmentAward);
            int32_t turrets = 0;
            for (int32_t n = 0; n < 60; ++n) {
                const Boss3* t = Nth<Boss3>(TaskGroup::Boss, n);
                if (t->kind == Boss3::kTurret && t->linkId == links[k]->serial) {
                    ++turrets;
                    EXPECT_EQ(t->itemValue, c.turretItem);
                }
            }
            EXPECT_EQ(turrets, 1) << k;
        }
        // The side parts: two on the head by its kind, two lights on each segment by its serial.
        int32_t onHead = 0;
        std::map<int32_t, int32_t> lights;
        for (const auto& e : chain.enemyL) {
            // A head part records the head's kind as its owner, while a light records its
            // segment's serial. That is why the two are checked differently.
            if (e.kind == 3000) {
                EXPECT_EQ(e.owner, Boss3::kHead);
                ++onHead;
            } else {
                EXPECT_EQ(e.kind, 3010);
                lights[e.owner] += 1;
            }
        }
        EXPECT_EQ(onHead, 2);
        EXPECT_EQ(lights.size(), 29u);
        for (const auto& [owner, n] : lights) {
            EXPECT_EQ(BySerial(owner)->kind, Boss3::kSegment);
            EXPECT_EQ(n, 2);
        }
    }
}

// 300 updates are more than the 240 the tail lags behind, so every link's expected heading is in
// range. For link 30, for example, the index is 299 - 240 = 59.
TEST_F(Boss3Test, TheBodyRunsTheHeadsPathEightUpdatesPerLink) {
    CreateTask<Shadow>(0.5f);
    Spawn();
    Boss3* head = Find(Boss3::kHead);
    std::vector<float> headings; // the head's heading after each update
    const int updates = 300;
    for (int u = 0; u < updates; ++u) {
        UpdateAllTasks();
        headings.push_back(head->heading);
    }
    const std::vector<Boss3*> links = Chain();
    ASSERT_EQ(links.size(), 31u);
    for (size_t k = 1; k <= 30; ++k) {
        SCOPED_TRACE(k);
        const Boss3* piece = links[k];
        // trailIndex is held as a float. Here it points at the slot the piece wrote on the last
        // update.
        const int32_t i = static_cast<int32_t>(piece->trailIndex);
        // The link's own heading of this update is the head's of 8k updates earlier.
        EXPECT_EQ(piece->trailAngle[i], headings[updates - 1 - 8 * k]);
    }
}

TEST_F(Boss3Test, TheTrailIndexWrapsAt128) {
    CreateTask<Shadow>(0.5f);
    struct Case {
        float before, after;
    };
    const Case cases[] = {{0.0f, 1.0f}, {126.0f, 127.0f}, {127.0f, 0.0f}};
    for (const Case& c : cases) {
        // Serials 70 and 71 are used again in every case, so both pieces are released at the end
        // of each case.
        Boss3* leader = Lone(0, 70);
        Boss3* piece = Lone(70, 71);
        piece->trailIndex = c.before;
        piece->Update();
        EXPECT_EQ(piece->trailIndex, c.after) << c.before;
        ReleaseTask(piece);
        ReleaseTask(leader);
    }
}

TEST_F(Boss3Test, AFollowerReadsItsLeadersTrailEightBackWrappingBelowZero) {
    CreateTask<Shadow>(0.5f);
    Boss3* leader = Lone(0, 70);
    // A distinct ramp in every slot means the slot read back identifies itself. Slot 12, for
    // example, holds angle 0.12 and scale 0.512.
    for (int i = 0; i < Boss3::kTrailLength; ++i) {
        leader->trailAngle[i] = 0.01f * static_cast<float>(i);
        leader->trailScale[i] = 0.5f + 0.001f * static_cast<float>(i);
    }
    struct Case {
        float leaderIndex;
        int32_t read;
    };
    // The read index is the leader's index minus 8, taken modulo 128: 20 gives 12, 8 gives 0, and
    // 3 gives -5 + 128 = 123.
    const Case cases[] = {{20.0f, 12}, {8.0f, 0}, {3.0f, 123}};
    for (const Case& c : cases) {
        leader->trailIndex = c.leaderIndex;
        Boss3* piece = Lone(70, 71);
        piece->Update();
        EXPECT_EQ(piece->scaleX, leader->trailScale[c.read]) << c.leaderIndex;
        // The piece's own angle is the trail angle turned back by a quarter turn.
        EXPECT_FLOAT_EQ(piece->angle, leader->trailAngle[c.read] - 1.5707964f) << c.leaderIndex;
        ReleaseTask(piece);
    }
}

TEST_F(Boss3Test, TheHitLayerChangesOnlyPastThreeQuarterScale) {
    CreateTask<Shadow>(0.5f);
    Boss3* leader = Lone(0, 70);
    struct Case {
        float scale;
        int32_t before, after;
    };
    // Above 0.75 the layer is 76 and below it is 75. At exactly 0.75 the layer is kept, which is
    // why that scale is tried from both layers.
    const Case cases[] = {{0.74f, 76, 75}, {0.75f, 76, 76}, {0.75f, 75, 75}, {0.76f, 75, 76}, {0.5f, 75, 75}};
    for (const Case& c : cases) {
        // Every slot is filled, so the result does not depend on which slot the follower reads.
        for (float& s : leader->trailScale) {
            s = c.scale;
        }
        Boss3* piece = Lone(70, 71);
        piece->hitLayer = c.before;
        piece->Update();
        EXPECT_EQ(piece->hitLayer, c.after) << c.scale << " from " << c.before;
        ReleaseTask(piece);
    }
}

TEST_F(Boss3Test, EachWreckTakesTenFromTheHeadWhileItHasMoreThan64) {
    CreateTask<Shadow>(0.5f);
    Spawn();
    Boss3* head = Find(Boss3::kHead);
    // 70 lies just above the 64 line, so exactly one toll can land.
    head->hp = 70.0f;
    const std::vector<Boss3*> links = Chain();
    struct Step {
        size_t link;
        float headAfter;
    };
    // The first wreck takes 70 to 60. By the second wreck the head is at 60, which is not above
    // 64, so it keeps 60.
    const Step steps[] = {{3, 60.0f}, {4, 60.0f}};
    for (const Step& s : steps) {
        Boss3* piece = links[s.link];
        piece->hp = -32.0f;
        piece->Update();
        // A wreck is made immune and redrawn from the wreck cell on the same update its hp goes
        // negative.
        EXPECT_EQ(piece->maxHp, Boss::kImmune);
        EXPECT_EQ(piece->srcTop, 256.0f) << "the wreck cell";
        EXPECT_EQ(head->hp, s.headAfter);
    }
}

TEST_F(Boss3Test, AfterTheHeadsDeathTheChainComesApartFromTheFront) {
    CreateTask<Shadow>(0.5f);
    AddStandIn(TaskGroup::Item);
    Spawn();
    UpdateAllTasks();
    const std::vector<Boss3*> links = Chain();
    std::vector<int32_t> serials;
    for (const Boss3* b : links) {
        serials.push_back(b->serial);
    }
    Find(Boss3::kHead)->hp = -100.0f;
    // goneAt[k] records the first update after which link k's serial no longer resolves, or stays
    // -1 if it never goes.
    std::vector<int> goneAt(serials.size(), -1);
    for (int f = 1; f <= 200; ++f) {
        UpdateAllTasks();
        for (size_t k = 0; k < serials.size(); ++k) {
            if (goneAt[k] < 0 && BySerial(serials[k]) == nullptr) {
                goneAt[k] = f;
            }
        }
    }
    EXPECT_EQ(goneAt[0], 1);
    for (size_t k = 1; k < serials.size(); ++k) {
        // Four updates held, away on the fifth, counted from the update that found no leader.
        EXPECT_EQ(goneAt[k], 1 + 4 * static_cast<int>(k)) << k;
    }
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), 0) << "the turrets went with their segments";
    EXPECT_EQ(gamePhase, 30);
    // The head's item, then 200 for each segment and 500 for the tail.
    ASSERT_EQ(chain.items.size(), 31u);
    EXPECT_EQ(chain.items[1].value, 200);
    EXPECT_EQ(chain.items[30].value, 500);
}

TEST_F(Boss3Test, BrokenLinksDropNothingFromFrame7500) {
    CreateTask<Shadow>(0.5f);
    AddStandIn(TaskGroup::Item);
    // The same setup with a pool present does drop items at an earlier frame. At 7500 a broken
    // link still takes five updates to go, but it leaves nothing.
    bossFrame = 7500;
    // Serial 999 names no task, so the piece finds no leader from its first update.
    Boss3* piece = Lone(999, 71); // its leader is gone
    for (int u = 0; u < 4; ++u) {
        piece->Update();
        ASSERT_NE(BySerial(71), nullptr);
    }
    piece->Update();
    EXPECT_EQ(BySerial(71), nullptr);
    EXPECT_TRUE(chain.items.empty());
}

TEST_F(Boss3Test, PatternsByTable) {
    AddStandIn(TaskGroup::EnemyShot2);
    AddStandIn(TaskGroup::EnemyH);
    struct Case {
        int32_t pattern;
        // A turret-kind probe is placed left of the ship. The missile it fires then points
        // straight at the ship, recorded as angle 0.
        float dx;              // the piece sits this far left of the ship
        int32_t missileSerial; // -1 no missile
        int32_t shots;
    };
    // Pattern 4 at 100 px records 12 in the missile's serial slot, pattern 5 records 50, and
    // pattern 4 at 7 px still fires one missile but records 0. Pattern 3 makes two shots, and
    // patterns 26 and 28 make one each.
    const Case cases[] = {{4, 100.0f, 12, 0}, {5, 100.0f, 50, 0},  {4, 7.0f, 0, 0},
                          {3, 100.0f, -1, 2}, {26, 100.0f, -1, 1}, {28, 100.0f, -1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        PatternProbe* p = CreateBoss<PatternProbe>(0.6553f, Boss3::kTurret, cameraX - c.dx, cameraY, 5, 0);
        // The fixture is not reset between these cases, so the records from the previous firing
        // are cleared by hand.
        chain.enemyH.clear();
        chain.shots.clear();
        p->FirePattern(c.pattern);
        if (c.missileSerial >= 0) {
            ASSERT_EQ(chain.enemyH.size(), 1u);
            EXPECT_EQ(chain.enemyH[0].kind, 202);
            EXPECT_EQ(chain.enemyH[0].serial, c.missileSerial);
            EXPECT_EQ(chain.enemyH[0].owner, 0);
            EXPECT_FLOAT_EQ(chain.enemyH[0].angle, 0.0f) << "straight at the ship";
        } else {
            EXPECT_TRUE(chain.enemyH.empty());
        }
        ASSERT_EQ(static_cast<int32_t>(chain.shots.size()), c.shots);
        ReleaseTask(p);
    }
}

// ---- Fire timers ----

// A seed whose first draw r makes (r % mod + add) a multiple of 8, or not.
uint32_t SeedForRedraw(int32_t mod, int32_t add, bool multipleOf8) {
    // Tries seeds from 1 upward and returns the first one whose first draw fits. With mod 300 and
    // add 100 the timer lands in 100 to 399, and a result such as 104 counts as a multiple of 8.
    // If no seed in range fits, the test fails and 0 is returned.
    for (uint32_t seed = 1; seed < 100000; ++seed) {
        if (((ReferenceRand(seed).Next() % mod + add) % 8 == 0) == multipleOf8) {
            return seed;
        }
    }
    ADD_FAILURE() << "no seed";
    return 0;
}

// The head counts down each update; below 30 it takes its pattern by its hit layer and fires at
// each multiple of 8 (24, 16, 8 and 0); below 0 it draws a new timer, and fires at once when that
// is a multiple of 8 too.
TEST_F(Boss3Test, TheHeadTakesItsPatternBelowThirtyAndFiresAtEachEighth) {
    for (const bool extra : {false, true}) {
        SCOPED_TRACE(extra);
        TearDown();
        SetUp();
        AddStandIn(TaskGroup::EnemyShot2);
        Boss3* head = CreateBoss<Boss3>(0.6553f, Boss3::kHead, cameraX, cameraY, 1, 0);
        // Layer 76 at full scale is the case that makes the head choose the lance.
        head->hitLayer = 76;
        head->scaleX = head->scaleY = 1.0f;
        head->attackPattern = 0;
        // From 33 the timer reads 30 after update 3 and 29 after update 4. It reaches 24, 16, 8
        // and 0 on updates 9, 17, 25 and 33, and -1 on update 34.
        head->actionTimer = 33;
        const uint32_t seed = SeedForRedraw(300, 100, extra);
        std::vector<int> fired;
        std::vector<int32_t> patterns;
        for (int f = 1; f <= 34; ++f) {
            if (f == 34) {
                // Seeding just before update 34 lets the test predict the redraw, because no
                // earlier draw in that update would shift the sequence.
                GameSrand(seed); // the redraw is the update's first draw
            }
            chain.shots.clear();
            head->Update();
            patterns.push_back(head->attackPattern);
            if (!chain.shots.empty()) {
                EXPECT_EQ(chain.shots[0].type, 15);
                fired.push_back(f);
            }
        }
        EXPECT_EQ(patterns[2], 0) << "timer 30: not yet";
        EXPECT_EQ(patterns[3], Boss3::kPatternLance) << "timer 29";
        std::vector<int> want = {9, 17, 25, 33};
        if (extra) {
            want.push_back(34);
        }
        EXPECT_EQ(fired, want);
        // The new timer is stored as drawn, with no count taken off on the update that draws it.
        EXPECT_EQ(head->actionTimer, ReferenceRand(seed).Next() % 300 + 100);
    }
}

// The tail counts down only while it is drawn large; below 60 it fires at each multiple of 20
// (40, 20 and 0, never at 60), and below 0 it draws a new timer.
TEST_F(Boss3Test, TheTailFiresAtFortyTwentyAndZeroThenRedrawsItsTimer) {
    AddStandIn(TaskGroup::EnemyShot2);
    CreateTask<Shadow>(0.5f);
    // A leader drawn at scale 1 in every slot puts the tail on layer 76. Only on that layer does
    // its timer run.
    Boss3* leader = Lone(0, 71);
    for (float& sc : leader->trailScale) {
        sc = 1.0f; // drawn large
    }
    leader->state = Boss::kInPlay;
    Boss3* tail = Lone(71, 72);
    // From 62 the timer passes 60 on update 2 without firing. It fires at 40, 20 and 0 on updates
    // 22, 42 and 62, and falls to -1 on update 63, which draws the new timer.
    tail->actionTimer = 62;
    GameSrand(5u);
    ReferenceRand ref(5u);
    std::vector<int> fired;
    std::vector<int32_t> timers;
    for (int f = 1; f <= 64; ++f) {
        chain.shots.clear();
        tail->Update();
        ASSERT_EQ(tail->hitLayer, 76);
        timers.push_back(tail->actionTimer);
        if (!chain.shots.empty()) {
            EXPECT_EQ(chain.shots[0].type, 989);
            fired.push_back(f);
        }
    }
    EXPECT_EQ(timers[1], 60);
    EXPECT_EQ(fired, (std::vector<int>{22, 42, 62}));
    // timers[62] is the value after update 63. It matches the first draw after seeding, so the
    // tail's updates before that make no draws.
    EXPECT_EQ(timers[62], ref.Next() % 100 + 100) << "drawn at -1";
    // Drawn small it holds its timer.
    for (float& sc : leader->trailScale) {
        sc = 0.5f;
    }
    const int32_t held = tail->actionTimer;
    tail->Update();
    EXPECT_EQ(tail->hitLayer, 75);
    EXPECT_EQ(tail->actionTimer, held);
}

// A turret counts down on either layer; when its timer falls below 0 it fires (a missile drawn
// small, an aimed pair drawn large) and draws its next timer from its layer and the difficulty.
TEST_F(Boss3Test, ATurretFiresWhenItsTimerFallsBelowZeroAndRedrawsByLayerAndDifficulty) {
    struct Case {
        int32_t layer, difficulty;
        int32_t pattern, modulus;
    };
    // On layer 75 the modulus is 200 for both difficulties tried. On layer 76 it depends on
    // difficulty: 300 for 29, 100 for 2, and 200 for 28 and 7.
    const Case cases[] = {{75, 29, 4, 200}, {75, 28, 4, 200}, {76, 29, 3, 300},
                          {76, 2, 3, 100},  {76, 28, 3, 200}, {76, 7, 3, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.layer << " " << c.difficulty);
        TearDown();
        SetUp();
        AddStandIn(TaskGroup::EnemyShot2);
        AddStandIn(TaskGroup::EnemyH);
        difficulty = c.difficulty;
        Boss3* segment = Lone(0, 71);
        segment->hitLayer = c.layer;
        // The turret's linkId is the segment's serial, 71, which is where it reads its layer from.
        Boss3* turret = CreateBoss<Boss3>(0.65621f, Boss3::kTurret, 0.0f, 0.0f, 73, 71);
        turret->actionTimer = 1;
        GameSrand(9u);
        ReferenceRand ref(9u);
        turret->Update();
        EXPECT_EQ(turret->actionTimer, 0);
        EXPECT_TRUE(chain.shots.empty() && chain.enemyH.empty()) << "0 is not below 0";
        turret->Update();
        EXPECT_EQ(turret->attackPattern, c.pattern);
        // The timer equals the seed's first draw with no offset. So the redraw comes before any
        // draws the firing itself makes (the aimed pair makes two), and the first update makes
        // none.
        EXPECT_EQ(turret->actionTimer, ref.Next() % c.modulus);
        EXPECT_EQ(chain.enemyH.size(), c.pattern == 4 ? 1u : 0u);
        EXPECT_EQ(chain.shots.size(), c.pattern == 3 ? 2u : 0u);
        ReleaseTask(turret);
        ReleaseTask(segment);
    }
}

TEST_F(Boss3Test, TheLanceLeaves64PxAheadAndFliesOnReversed) {
    AddStandIn(TaskGroup::EnemyShot2);
    PatternProbe* head = CreateBoss<PatternProbe>(0.6553f, Boss3::kTurret, cameraX, cameraY, 5, 0);
    // With angle 0 the shot starts 64 px straight up from the piece. It is given angle pi/2 and a
    // negative speed, so it flies on reversed along that line.
    head->angle = 0.0f; // moving along -pi/2: up the screen
    head->FirePattern(Boss3::kPatternLance);
    ASSERT_EQ(chain.shots.size(), 1u);
    const auto& s = chain.shots[0];
    EXPECT_EQ(s.type, 15);
    EXPECT_NEAR(s.x, cameraX, 1e-3f);
    EXPECT_NEAR(s.y, cameraY - 64.0f, 1e-3f);
    EXPECT_FLOAT_EQ(s.angle, 1.5707964f);
    EXPECT_EQ(s.speed, -14.0f);
    EXPECT_EQ(s.scale, 1.5f);
}

TEST_F(Boss3Test, TheAimedPairDrawsItsSpeedOnlyWithAPool) {
    PatternProbe* p = CreateBoss<PatternProbe>(0.6553f, Boss3::kTurret, cameraX - 100.0f, cameraY, 5, 0);
    // Without an EnemyShot2 pool the pair still makes one draw but records no shot. With the pool
    // it makes two draws and records two shots.
    EXPECT_EQ(DrawsMadeBy([&] { p->FirePattern(Boss3::kPatternAimed); }), 1u);
    EXPECT_TRUE(chain.shots.empty());
    AddStandIn(TaskGroup::EnemyShot2);
    GameSrand(31u);
    ReferenceRand ref(31u);
    EXPECT_EQ(DrawsMadeBy([&] { p->FirePattern(Boss3::kPatternAimed); }), 2u);
    ASSERT_EQ(chain.shots.size(), 2u);
    // The spread lies in -15 to 15 degrees and is turned to radians for the first shot. Since the
    // piece sits directly left of the ship, the spread is that shot's whole angle.
    const int32_t spread = ref.Next() % 31 - 15;
    // The second shot's speed is 8 plus a tenth of the draw, from 8.0 to 8.9. A draw ending in 3,
    // for example, gives 8.3.
    const int32_t speed = ref.Next() % 10;
    EXPECT_EQ(chain.shots[0].type, 995);
    EXPECT_NEAR(chain.shots[0].angle, static_cast<float>(spread) * 3.1415927f / 180.0f, 1e-5f);
    EXPECT_EQ(chain.shots[1].type, 3);
    EXPECT_FLOAT_EQ(chain.shots[1].speed, 8.0f + static_cast<float>(speed) / 10.0f);
}

TEST_F(Boss3Test, TouchingAPieceHurtsExceptOnEasy) {
    CreateTask<Shadow>(0.5f);
    struct Case {
        int32_t difficulty;
        int contacts;
    };
    const Case cases[] = {{29, 0}, {2, 1}, {28, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        difficulty = c.difficulty;
        chain.contacts = 0;
        Boss3* piece = Lone(0, 71); // no leader: it holds still
        // Put in play at full scale on layer 76 so that its hit box is live. The first Update then
        // places the box, and the ship is set on it before the second.
        piece->state = Boss::kInPlay;
        piece->hitLayer = 76;
        piece->scaleX = piece->scaleY = 1.0f;
        piece->Update();
        // The ship is added after the first update and released with each case, so each count
        // comes from the second update alone.
        TaskEx* ship = AddStandIn(TaskGroup::Player);
        ship->screenX = piece->boxScreenX[0];
        ship->screenY = piece->boxScreenY[0];
        ship->hitHalfW = ship->hitHalfH = 8.0f;
        piece->Update();
        EXPECT_EQ(chain.contacts, c.contacts);
        ReleaseTask(ship);
        ReleaseTask(piece);
    }
}

TEST_F(Boss3Test, AHeadThatTimesOutDiesWithoutAnItem) {
    CreateTask<Shadow>(0.5f);
    AddStandIn(TaskGroup::Item);
    AddScore(1000);
    Spawn();
    Boss3* head = Find(Boss3::kHead);
    // One frame past 7200 is enough: a single update sets the head's hp below zero, marks it to
    // drop no item and clears its score award.
    bossFrame = 7201;
    UpdateAllTasks();
    EXPECT_LT(head->hp, 0.0f);
    EXPECT_EQ(head->itemDropFlag, -1);
    EXPECT_EQ(head->scoreAward, 0);
}

// A lone piece is enough, since each kind in the chain uses the same fields.
TEST_F(Boss3Test, DigestCoversTheChainsFields) {
    const Boss3* piece = Lone(0, 5);
    ExpectDigestCoversFields(*piece);
}

} // namespace

} // namespace Boss3Test_file
