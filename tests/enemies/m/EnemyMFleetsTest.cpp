// The stage-8 fleets: the order of an enemy ship's steps, its burning hull, the shell exchange and
// its roll windows, the beam call-in, the friendly ships' fires, and the decks with their missiles.
#include <cmath>

#include "enemies/m/EnemyMFixture.h"

namespace enemym_test {
namespace EnemyMFleetsTest_file {
namespace {

class EnemyMFleetsTest : public EnemyMTestBase {
  public:
    void SetUp() override {
        EnemyMTestBase::SetUp();
        stageId = 8;
    }
    // A ship of the fleet `kind` at (dx, dy) from the camera, angle 0, with its deck.
    static EnemyM* Ship(int32_t kind, float dx, float dy, int32_t serial, float size = 0.2f) {
        // Priority 0.37, angle 0 and the trailing zero arguments are fixed for every ship; the
        // check is non-fatal, so a null result is still returned to the caller.
        auto* m = CreateTask<EnemyM>(0.37f, kind, cameraX + dx, cameraY + dy, 0.0f, serial, 0, size, 0);
        EXPECT_NE(m, nullptr);
        return m;
    }
    // Finds the first object of kind 2 or 3 whose linkId equals the ship's serial, so it relies on
    // creating a ship also creating its deck; returns null when none matches.
    static EnemyM* DeckOf(int32_t serial) {
        for (int32_t k = 0; k < CountTasksOfGroup(TaskGroup::EnemyM); ++k) {
            auto* m = static_cast<EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, k));
            if ((m->kind == 2 || m->kind == 3) && m->linkId == serial) {
                return m;
            }
        }
        return nullptr;
    }
    // Counts every object in the EnemyM group whose kind equals `kind`, reading the group afresh
    // on each call so it sees objects the last update made.
    static int CountKind(int32_t kind) {
        int n = 0;
        for (int32_t k = 0; k < CountTasksOfGroup(TaskGroup::EnemyM); ++k) {
            n += FindTaskByGroup(TaskGroup::EnemyM, k)->kind == kind ? 1 : 0;
        }
        return n;
    }
    // Draws one frame of `m` makes.
    static uint64_t DrawsOf(EnemyM* m) {
        // The draw counter is read either side of one update, so the result is exactly the number
        // of random draws that frame made.
        const uint64_t before = GameRandCount();
        m->Update();
        return GameRandCount() - before;
    }
};

TEST_F(EnemyMFleetsTest, AnEnemyShipsFrameRunsCallInThenAirShellThenExchange) {
    Ship(1, 2000.0f, 0.0f, 20001);
    EnemyM* ship = Ship(0, 0.0f, 0.0f, 10001);
    // A first update is needed before the frame under test so the ship is already placed on the
    // screen.
    ship->Update(); // placed on the screen
    sceneFrame = 600;
    ship->fireFlag = 1; // a call-in under way
    ship->fireTimer = 0;
    ship->kindParam = 1; // a salvo chosen
    ship->partnerSerial = 20001;
    ship->counter2 = 0;
    // The first draw must be 7 modulo 30; the second and third then give the shot's angle and the
    // low shell's speed, as checked below.
    const uint32_t seed = SeedWhere([](const std::vector<int32_t>& r) { return r[0] % 30 == 7; }, 3);
    // Draws leaves the generator at this seed, so the update below makes the same three draws
    // listed here.
    const std::vector<int32_t> r = Draws(seed, 3);
    rec.calls.clear();
    ship->Update();
    // Order lists the recorded calls in the order they were made, which is the order of the steps
    // this test fixes.
    EXPECT_EQ(rec.Order(), (std::vector<std::string>{"sound 85", "shot 700", "lowshot 24"}));
    const Call shot = rec.Named("shot")[0];
    // The angle is r[1] % 6283 thousandths, from 0 to 6.282; for example r[1] = 10000 gives 3717
    // and an angle of 3.717.
    EXPECT_EQ(shot.a, static_cast<float>(r[1] % 6283) / 1000.0f);
    EXPECT_FLOAT_EQ(shot.b, 24.0f * ship->scaleX);
    EXPECT_EQ(shot.i, 250);
    const Call shell = rec.Named("lowshot")[0];
    // Speed is 8 plus a thousandth-step fraction, so it lies between 8.000 and 8.999.
    EXPECT_EQ(shell.b, 8.0f + static_cast<float>(r[2] % 1000) / 1000.0f);
    EXPECT_EQ(shell.i, 20001); // flies at the chosen ship
    EXPECT_EQ(shell.j, 0);
    EXPECT_FLOAT_EQ(shell.c, 0.5f * ship->scaleX);
    // The frame advances the call-in timer from 0 to 1.
    EXPECT_EQ(ship->fireTimer, 1);
}

TEST_F(EnemyMFleetsTest, ABurningShipShowsItsHullOnlyOnceItComesWithin256) {
    // Difficulty 28 starts the ship at 1024 hit points and 29 at 512, as the next check shows.
    for (const int32_t d : {29, 28}) {
        SCOPED_TRACE(d);
        InitTaskArena();
        rec.calls.clear();
        difficulty = d;
        sceneFrame = 350; // no roll of the exchange, no call-in
        targetsDestroyed = 0;
        EnemyM* ship = Ship(0, 4000.0f, 0.0f, 10001);
        EXPECT_EQ(ship->maxHp, d == 28 ? 1024.0f : 512.0f);
        ship->hp = -1.0f;
        // Off screen: counted at once, but no effect yet.
        const uint32_t quiet = SeedWhere([](const std::vector<int32_t>& r) { return r[0] % 3 != 1; }, 1);
        GameSrand(quiet);
        ship->Update();
        ship->Update();
        // The ship is counted on its first burning frame even though it is off screen and shows no
        // effect.
        EXPECT_EQ(targetsDestroyed, 1);
        // HARD's 1024 drops to 512 once the ship burns, so both difficulties end with the same
        // budget.
        EXPECT_EQ(ship->maxHp, 512.0f); // on HARD lowered once it burns
        EXPECT_EQ(ship->textureSlot, 8);
        EXPECT_TRUE(rec.Named("item").empty());

        ship->worldX = cameraX;
        ship->Update(); // projected on the screen
        rec.calls.clear();
        // The first draw again misses the self-damage roll; the later draws feed the explosions'
        // scales and velocities checked below.
        const uint32_t seed = SeedWhere([](const std::vector<int32_t>& r) { return r[0] % 3 != 1; }, 8);
        const std::vector<int32_t> r = Draws(seed, 8);
        ship->Update();
        EXPECT_EQ(rec.Order(), (std::vector<std::string>{"sound 9", "explosion 8", "explosion 9",
                                                         "explosion 9", "explosion 9", "item 0"}));
        const std::vector<Call> ex = rec.Named("explosion");
        const float s = ship->scaleX;
        // Each scale is the ship's scale plus 0 to 0.495; r[1] = 1234 gives 34 and adds 0.17.
        EXPECT_EQ(ex[0].a, s + static_cast<float>(r[1] % 100) / 200.0f);
        EXPECT_EQ(ex[1].a, s + static_cast<float>(r[2] % 100) / 200.0f);
        // Each velocity is -8.00 to 7.99 in hundredths, and the kind-9 explosions take their
        // scale, vy and vx in that order.
        EXPECT_EQ(ex[1].d, static_cast<float>(r[3] % 1600) / 100.0f - 8.0f); // vy drawn first
        EXPECT_EQ(ex[1].c, static_cast<float>(r[4] % 1600) / 100.0f - 8.0f);
        EXPECT_EQ(ex[2].a, s + static_cast<float>(r[5] % 100) / 200.0f);
        EXPECT_EQ(rec.Named("item")[0].i, 1000);
        // After the burst the texture slot changes from 8 to 29 and the source left edge moves to
        // 384.
        EXPECT_EQ(ship->textureSlot, 29);
        EXPECT_EQ(ship->srcLeft, 384.0f);
        rec.calls.clear();
        // Reseeding with the quiet seed keeps the self-damage roll missing, so the next frame is
        // compared only on whether the reward repeats.
        GameSrand(quiet);
        ship->Update();
        EXPECT_TRUE(rec.Named("item").empty()); // once only
        EXPECT_EQ(targetsDestroyed, 1);
    }
}

TEST_F(EnemyMFleetsTest, OnHardABurningShipIsDestroyedAtAThirdOf512) {
    difficulty = 28;
    EnemyM* ship = Ship(0, 4000.0f, 0.0f, 10001);
    ASSERT_EQ(ship->maxHp, 1024.0f);
    // -170 is just above -512/3 = -170.67, so the ship keeps kind 0 on this frame even after its
    // budget drops to 512.
    ship->hp = -170.0f;
    ship->Update();
    EXPECT_EQ(ship->maxHp, 512.0f);
    EXPECT_EQ(ship->kind, 0);
    // -171 is at or below -170.67, so the ship is destroyed and turns into a watcher.
    ship->hp = -171.0f;
    ship->Update();
    EXPECT_EQ(ship->kind, EnemyM::kWatcher);
}

TEST_F(EnemyMFleetsTest, TheExchangeRollsOnlyInsideItsWindows) {
    struct Case {
        int32_t kind;
        int32_t sceneFrame;
        uint64_t rolls;
        bool fires; // the roll chose a ship of the other fleet
    } cases[] = {
        {0, 299, 1, true}, {0, 300, 0, false}, {0, 400, 0, false}, {0, 401, 1, false},
        {1, 99, 1, true},  {1, 100, 0, false}, {1, 101, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 1000 + c.sceneFrame);
        InitTaskArena();
        rec.calls.clear();
        // The early window is 200 frames for kind 0 and 100 for kind 1, so a roll there chooses
        // when it is 77 modulo the window.
        const int32_t window = c.kind == 0 ? 200 : 100;
        // The other fleet's ship gives the roll a ship to choose.
        Ship(1 - c.kind, 3000.0f, 3000.0f, 20001);
        EnemyM* ship = Ship(c.kind, 3000.0f, 0.0f, 10001); // off screen: no air shells
        sceneFrame = c.sceneFrame;
        // Kind 1 rolls for a fire on board first; that roll must miss.
        const bool friendly = c.kind == 1;
        const uint32_t seed = SeedWhere(
            [&](const std::vector<int32_t>& r) {
                const int32_t roll = r[friendly ? 1 : 0];
                // The roll hits 77 modulo the early window but misses 77 modulo 1000, so it
                // chooses a ship only in the early frames; after frame 400 a choice needs 77
                // modulo 1000, as the test with no ship of the other fleet uses.
                return (!friendly || r[0] % 50 != 7) && roll % window == 77 && roll % 1000 != 77;
            },
            2);
        GameSrand(seed);
        // A roll that chooses a ship fires the first shell at once, with its speed drawn.
        EXPECT_EQ(DrawsOf(ship), c.rolls + (friendly ? 1u : 0u) + (c.fires ? 1u : 0u));
        // partnerSerial is set to the other ship's serial only when the roll chose it.
        EXPECT_EQ(ship->partnerSerial == 20001, c.fires);
        EXPECT_EQ(rec.Named("lowshot").size(), c.fires ? 1u : 0u);
    }
}

TEST_F(EnemyMFleetsTest, ASalvoIsThreeShellsTenFramesApartFromBoxesTwoFourAndSix) {
    Ship(0, 3000.0f, 3000.0f, 10001);
    EnemyM* ship = Ship(1, 3000.0f, 0.0f, 20001);
    sceneFrame = 350;
    ship->fireFlag = 1;
    ship->fireTimer = 0;
    ship->partnerSerial = 10001;
    std::vector<int> at;
    std::vector<float> along;
    // Twenty-five frames cover shells at frames 1, 11 and 21, with frames to spare to show no
    // fourth shell comes.
    for (int n = 1; n <= 25; ++n) {
        rec.calls.clear();
        ship->Update();
        for (const Call& c : rec.Named("lowshot")) {
            at.push_back(n);
            EXPECT_EQ(c.j, 1); // the friendly fleet's shells
            EXPECT_EQ(c.i, 10001);
            // The shell's start is measured along y from the ship's centre after the frame.
            along.push_back(c.y - ship->worldY);
        }
    }
    EXPECT_EQ(at, (std::vector<int>{1, 11, 21}));
    // After the third shell the flag drops to -1 and the timer goes back to 0, ending the salvo.
    EXPECT_EQ(ship->fireFlag, -1);
    EXPECT_EQ(ship->fireTimer, 0);
    ASSERT_EQ(along.size(), 3u);
    // Angle 0: the hull runs along y, the boxes 48 px apart around box 3 at the centre.
    EXPECT_NEAR(along[0], -48.0f, 1e-2f);
    EXPECT_NEAR(along[1], 48.0f, 1e-2f);
    EXPECT_NEAR(along[2], 144.0f, 1e-2f);
}

TEST_F(EnemyMFleetsTest, WithNoShipOfTheOtherFleetTheExchangeStopsForGood) {
    EnemyM* ship = Ship(0, 3000.0f, 0.0f, 10001);
    sceneFrame = 401;
    // At frame 401 a roll of 77 modulo 1000 chooses a salvo.
    const uint32_t seed = SeedWhere([](const std::vector<int32_t>& r) { return r[0] % 1000 == 77; }, 1);
    GameSrand(seed);
    ship->Update();
    EXPECT_EQ(ship->kindParam, 1);
    // With no ship of the other fleet the choice finds no target, so partnerSerial stays -1.
    EXPECT_EQ(ship->partnerSerial, -1);
    for (int n = 0; n < 5; ++n) {
        // No further frame draws, so the exchange neither rolls nor fires again.
        EXPECT_EQ(DrawsOf(ship), 0u);
    }
    EXPECT_TRUE(rec.Named("lowshot").empty());
}

TEST_F(EnemyMFleetsTest, ACallInMakesAColumnOnlyInPhaseTwo) {
    struct Case {
        int32_t phase;
        int columns;
    } cases[] = {{2, 1}, {11, 0}, {13, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        InitTaskArena();
        rec.calls.clear();
        EnemyM* ship = Ship(0, 3000.0f, 0.0f, 10001);
        sceneFrame = 350;
        ship->fireFlag = 1;
        ship->fireTimer = 40;
        // kindParam 5 keeps the exchange out of this frame, so the only draws are the call-in's.
        ship->kindParam = 5; // no exchange
        gamePhase = c.phase;
        sceneFrame = 600;
        // With seed 4 the column's three draws are its y offset first, then its x offset, then its
        // angle.
        const std::vector<int32_t> r = Draws(4, 3);
        ship->Update();
        EXPECT_EQ(CountKind(100), c.columns);
        EXPECT_EQ(ship->fireFlag, -1);
        // In every phase the flag drops and the timer ends at 1; only the column depends on the
        // phase.
        EXPECT_EQ(ship->fireTimer, 1);
        if (c.columns == 1) {
            const TaskEx* column = nullptr;
            // The scan keeps the last kind-100 object, and exactly one is expected here.
            for (int32_t k = 0; k < CountTasksOfGroup(TaskGroup::EnemyM); ++k) {
                if (FindTaskByGroup(TaskGroup::EnemyM, k)->kind == 100) {
                    column = FindTaskByGroup(TaskGroup::EnemyM, k);
                }
            }
            // Each offset is -200 to 199 around the camera.
            EXPECT_EQ(column->worldY, cameraY - 200.0f + static_cast<float>(r[0] % 400));
            EXPECT_EQ(column->worldX, cameraX - 200.0f + static_cast<float>(r[1] % 400));
            EXPECT_EQ(column->angle, static_cast<float>(r[2] % 6283) / 1000.0f);
            EXPECT_EQ(column->priority, 0.68f);
        }
    }
}

TEST_F(EnemyMFleetsTest, TheCallInRollsOnlyBetween1800And2500Away) {
    struct Case {
        float distance;
        uint64_t draws;
    } cases[] = {{1700.0f, 0}, {2000.0f, 1}, {2600.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        InitTaskArena();
        EnemyM* ship = Ship(0, 0.0f, c.distance, 10001, 0.0f); // off screen at depth 0.3
        // kindParam 5 keeps the exchange silent, so any draw here is the call-in's roll.
        ship->kindParam = 5;
        sceneFrame = 600;
        // Only the 2000 case falls inside the range and draws once.
        EXPECT_EQ(DrawsOf(ship), c.draws);
    }
}

TEST_F(EnemyMFleetsTest, AfterTheBossTheEnemyShipWaitsThenFadesAndGoes) {
    EnemyM* ship = Ship(0, 3000.0f, 0.0f, 10001);
    sceneFrame = 350;
    ship->counter = 3;
    gamePhase = 30;
    const float x = ship->worldX;
    int frames = 0;
    std::vector<int32_t> alphas;
    // The 400-frame cap ends the loop if the ship never goes.
    while (Alive(ship) && frames < 400) {
        ship->Update();
        alphas.push_back(ship->alpha);
        ++frames;
    }
    EXPECT_EQ(frames, 4 + 128); // wait counter + 1 frames, then 2 alpha a frame
    // The first four frames keep full alpha: the wait of counter + 1.
    EXPECT_EQ(alphas[3], 255);
    // From the fifth frame alpha falls by 2, so 255 reaches below zero after 128 frames.
    EXPECT_EQ(alphas[4], 253);
    EXPECT_NEAR(ship->worldX, x + ship->velX + ship->velY, 1e-3f); // moved only on the first frame
}

TEST_F(EnemyMFleetsTest, AFriendlyShipCatchesFireWithItsDrawsInOrder) {
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full);
        InitTaskArena();
        rec.calls.clear();
        rec.arenaFull = full;
        // At frame 100 a kind-1 ship makes no exchange roll, so the draws here are the fire's.
        sceneFrame = 100; // no roll of the exchange
        EnemyM* ship = Ship(1, 3000.0f, 0.0f, 20001);
        const float hp = ship->hp;
        // A first draw of 7 modulo 50 sets the ship on fire.
        const uint32_t seed = SeedWhere([](const std::vector<int32_t>& r) { return r[0] % 50 == 7; }, 6);
        const std::vector<int32_t> r = Draws(seed, 6);
        const float x = ship->worldX, y = ship->worldY;
        // With a full arena the last two draws, the explosion's offsets, are skipped: 6 becomes 4.
        EXPECT_EQ(DrawsOf(ship), full ? 4u : 6u);
        // The fire costs the ship 1 hit point whether or not the explosion could be made.
        EXPECT_EQ(ship->hp, hp - 1.0f);
        if (!full) {
            const Call ex = rec.Named("explosion")[0];
            // r[2] % 7 - 3 picks a box from -3 to 3 around the centre; r[2] = 10 gives 3 - 3 = 0,
            // the centre box.
            const float k = static_cast<float>(r[2] % 7 - 3);
            // Angle 0: the hull runs along y.
            const float px = (x - ship->velX - ship->velY) + 48.0f * k * std::cos(1.5707963705f);
            const float py = y + 48.0f * k * std::sin(1.5707963705f);
            EXPECT_EQ(ex.kind, 7);
            // The explosion lands within 32 px either way of the chosen box.
            EXPECT_NEAR(ex.y, py - 32.0f + static_cast<float>(r[4] % 64), 1e-2f);
            EXPECT_NEAR(ex.x, px - 32.0f + static_cast<float>(r[5] % 64), 1e-2f);
            EXPECT_FLOAT_EQ(ex.a, ship->scaleX - 0.3f);
        }
    }
}

TEST_F(EnemyMFleetsTest, ADeckFollowsItsShipAndBecomesAWatcherWhenTheShipIsDestroyed) {
    EnemyM* ship = Ship(0, 200.0f, 0.0f, 10001);
    EnemyM* deck = DeckOf(10001);
    ASSERT_NE(deck, nullptr);
    ship->worldX += 10.0f;
    ship->alpha = 100;
    ship->hp = 300.0f;
    deck->Update();
    // At angle 0 the cosine term is near zero and the sine term near -1, so the deck sits about 80
    // px further along y than the ship.
    EXPECT_NEAR(deck->worldX, ship->worldX - 80.0f * std::cos(-1.57075f), 1e-3f);
    EXPECT_NEAR(deck->worldY, ship->worldY - 80.0f * std::sin(-1.57075f), 1e-3f);
    // The deck copies its ship's alpha and hp on each update.
    EXPECT_EQ(deck->alpha, 100);
    EXPECT_EQ(deck->hp, 300.0f);
    ship->kind = EnemyM::kWatcher;
    // Once its ship is a watcher the deck becomes one too but stays alive.
    deck->Update();
    EXPECT_EQ(deck->kind, EnemyM::kWatcher);
    EXPECT_TRUE(Alive(deck));
}

TEST_F(EnemyMFleetsTest, ADeckWhoseShipWasDeletedDeletesItself) {
    for (const int32_t kind : {0, 1}) {
        InitTaskArena();
        EnemyM* ship = Ship(kind, 200.0f, 0.0f, 10001);
        EnemyM* deck = DeckOf(10001);
        ASSERT_NE(deck, nullptr);
        // Deleting the ship directly, rather than destroying it, leaves the deck with no ship to
        // follow.
        DeleteTask(ship);
        deck->Update();
        EXPECT_FALSE(Alive(deck)) << kind;
    }
}

TEST_F(EnemyMFleetsTest, ADeckSkipsACycleWhenElevenMissilesFly) {
    struct Case {
        int32_t deckMissiles, armMissiles;
        int32_t timer; // after the frame at 5
    } cases[] = {{6, 5, 200}, {5, 5, 5}, {11, 0, 200}, {0, 10, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deckMissiles * 100 + c.armMissiles);
        InitTaskArena();
        rec.missilesInFlight[0] = c.deckMissiles;
        rec.missilesInFlight[1] = c.armMissiles;
        Ship(0, 0.0f, 0.0f, 10001);
        EnemyM* deck = DeckOf(10001);
        deck->fireTimer = 4;
        deck->Update();
        EXPECT_EQ(deck->fireTimer, c.timer);
        if (c.timer == 200) {
            const std::vector<int32_t> r = Draws(6, 1);
            deck->Update();
            // The next frame restarts the cycle at -100 - r % 300, from -100 to -399; r[0] = 1234
            // gives -134.
            EXPECT_EQ(deck->fireTimer, -100 - r[0] % 300);
        }
    }
}

TEST_F(EnemyMFleetsTest, AnOpenDeckLaunchesALockOnMissileFromEitherSide) {
    // Size 0.5 and angle 0.5 give the missile a non-zero base angle to check.
    EnemyM* ship = Ship(0, 0.0f, 0.0f, 10001, 0.5f);
    EnemyM* deck = DeckOf(10001);
    ship->angle = 0.5f;
    deck->Update();       // placed and projected
    deck->fireTimer = 64; // 65 % 15 == 5 on EASY
    const std::vector<int32_t> r = Draws(8, 2);
    rec.calls.clear();
    // The apparent position is read before the frame, and the missile starts there.
    const float ax = deck->apparentX, ay = deck->apparentY;
    deck->Update();
    const std::vector<Call> missiles = rec.Named("missile");
    ASSERT_EQ(missiles.size(), 1u);
    // An even first draw launches from the far side, adding 3.1415 to the ship's angle.
    const float base = r[0] % 2 == 0 ? 0.5f + 3.1415f : 0.5f;
    // The second draw spreads the angle from -0.5 to 0.49 around the side's base.
    EXPECT_FLOAT_EQ(missiles[0].a, base - 0.5f + static_cast<float>(r[1] % 100) / 100.0f);
    EXPECT_EQ(missiles[0].kind, 208);
    EXPECT_EQ(missiles[0].i, 10000); // the next serial
    EXPECT_EQ(missiles[0].j, 5);     // depth step: (0.8 - 0.25) x 10, truncated
    EXPECT_EQ(missiles[0].x, ax);
    EXPECT_EQ(missiles[0].y, ay);
    // The launch uses serial 10000 and moves objectSerial one past it.
    EXPECT_EQ(objectSerial, 10001);

    // Outside the phases of the fight it launches nothing, with the same draws.
    gamePhase = 30;
    deck->fireTimer = 79; // 80 % 15 == 5
    rec.calls.clear();
    // Outside the fight the deck still makes the same two draws, so the random sequence does not
    // depend on the phase.
    EXPECT_EQ(DrawsOf(deck), 2u);
    EXPECT_TRUE(rec.Named("missile").empty());
}

} // namespace
} // namespace EnemyMFleetsTest_file
} // namespace enemym_test

