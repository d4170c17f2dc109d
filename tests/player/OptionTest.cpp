// Option pods and the missile carrier.
#include <cmath>

#include "ShipFixture.h"
#include "harness/DigestCoverage.h"

namespace shiptest {
namespace OptionTest_file {
namespace {

class OptionTest : public ShipTest {
  protected:
    // Runs the base set-up first and then Partners(50), so each test here starts with the ship
    // fixture's globals and its partner tasks already made.
    void SetUp() override {
        ShipTest::SetUp();
        Partners(50);
    }
    // Builds a zeroed 20-word loadout with only word 6 set to pods, makes the ship from it and
    // puts it in free flight at scale 1. A pods of -1 yields five pods, as the first test asserts,
    // and the default 0 yields none.
    Player* FlyingShip(int32_t pods = 0) {
        int32_t loadout[20] = {};
        loadout[6] = pods;
        Player* p = Ship(loadout);
        p->state = PlayerState::Flying;
        p->scale = 1.0f;
        return p;
    }
    // Returns the n-th task of the Option group in list order as an option, or nullptr when there
    // is none; the unknown-kind test relies on that null.
    static option* Unit(int n) { return static_cast<option*>(FindTaskByGroup(TaskGroup::Option, n)); }
};

TEST_F(OptionTest, FivePodsFollowTheTrailAtTheirSteps) {
    Player* p = FlyingShip(-1);
    ASSERT_EQ(Pods(), 5);
    // The trail holds one place everywhere: every pod sits on the ship.
    for (int i = 0; i < 5; ++i) {
        Unit(i)->Update();
        EXPECT_NEAR(Unit(i)->screenX, viewAnchorX, 1e-3f);
        EXPECT_NEAR(Unit(i)->screenY, viewAnchorY, 1e-3f);
    }
    // A trail with a distinct point per entry: pod i reads 12 (i + 1) entries back.
    for (int k = 0; k < Player::kTrailLength; ++k) {
        p->trailX[k] = cameraX + static_cast<float>(k);
        p->trailY[k] = cameraY;
    }
    // With trailX[k] = cameraX + k and the index at 70, pod i should land at 70 - 12 (i + 1):
    // cameraX + 58 for pod 0, down to cameraX + 10 for pod 4.
    p->trailIndex = 70;
    // A held key with trailLock set to 1 keeps each pod reading the trail in this update. With no
    // keys, the chase test shows the lock dropping to -1.
    keyBits = KeyBit::Up;
    for (int i = 0; i < 5; ++i) {
        option* pod = Unit(i);
        pod->trailLock = 1;
        pod->Update();
        EXPECT_FLOAT_EQ(pod->worldX, cameraX + static_cast<float>(70 - 12 * (i + 1))) << i;
    }
    // The orbit phases of the preview spread over the five.
    EXPECT_EQ(Unit(0)->counter, 0);
    EXPECT_EQ(Unit(4)->counter, 288);
}

TEST_F(OptionTest, APodIndexOutsideTheTrailReadsNothing) {
    Player* p = FlyingShip();
    for (int k = 0; k < Player::kTrailLength; ++k) {
        // Filling the whole trail with -5000 makes any read from it show up in worldX.
        p->trailX[k] = -5000.0f;
    }
    // Made directly with 40 as its second argument. It is the only Option task here, since
    // FlyingShip() left word 6 at 0.
    option* pod = CreateTask<option>(0.671f, 40, option::kPod, 0.0f, 0.0f);
    pod->trailLock = 1;
    keyBits = KeyBit::Up;
    pod->Update();
    EXPECT_FLOAT_EQ(pod->worldX, cameraX); // keyed on the ship, not on memory past the trail
    p->trailIndex = 1000;                  // a broken index as well
    pod->Update();
    EXPECT_FLOAT_EQ(pod->worldX, cameraX);
}

TEST_F(OptionTest, AChasingPodAcceleratesLocksOnAndHoldsItsOffsetWhenTheKeysGo) {
    Player* p = FlyingShip(1);
    // The whole trail sits 100 below the camera on y, so the pod, starting on the ship, has to
    // chase that point.
    for (int k = 0; k < Player::kTrailLength; ++k) {
        p->trailX[k] = cameraX;
        p->trailY[k] = cameraY + 100.0f;
    }
    option* pod = Unit(0);
    keyBits = KeyBit::Up | KeyBit::Right;
    forwardSpeed = 2.0f;
    sideSpeed = 1.0f;
    // One frame of chasing with both keys held: the expected speed is 0.25, written as two pairs
    // of terms. The pod moves that far toward the trail on y.
    pod->Update();
    EXPECT_FLOAT_EQ(pod->speed, (0.05f + 0.05f) + (0.1f + 0.05f));
    EXPECT_NEAR(pod->worldY, cameraY + pod->speed, 1e-4f);
    // Bounded at 100 frames, so a pod that never locks fails the next check instead of looping
    // forever. On lock, the speed is zeroed and the next update puts it exactly on the trail
    // point.
    for (int i = 0; i < 100 && pod->trailLock == -1; ++i) {
        pod->Update();
    }
    EXPECT_EQ(pod->trailLock, 1);
    EXPECT_FLOAT_EQ(pod->speed, 0.0f);
    pod->Update();
    EXPECT_FLOAT_EQ(pod->worldY, cameraY + 100.0f);
    // Keys released: it holds its place relative to the camera as the camera moves.
    keyBits = 0;
    pod->Update();
    EXPECT_EQ(pod->trailLock, -1);
    // Moving only the camera by 30 checks that a released pod keeps its camera-relative offset:
    // worldX follows the camera and screenY stays 100 below the anchor.
    cameraX += 30.0f;
    pod->Update();
    EXPECT_FLOAT_EQ(pod->worldX, cameraX);
    EXPECT_NEAR(pod->worldY, cameraY + 100.0f, 1e-3f);
    EXPECT_NEAR(pod->screenY, viewAnchorY + 100.0f, 1e-3f);
}

TEST_F(OptionTest, PodsGrowInShrinkWhenDockedAndOnlyTestHitsAtFullSize) {
    FlyingShip(1);
    // A PoolStandIn task in the EnemyShot2 group gives the pod's hit test a partner to act on.
    // Each clear it requests lands in partners.clearRects.
    CreateTask<PoolStandIn>(0.799f, TaskGroup::EnemyShot2);
    option* pod = Unit(0);
    EXPECT_FLOAT_EQ(pod->scaleX, 0.0f);
    // Dock state 81 is the shrinking case: one update sets scale 0.02 and kShrunk and runs no hit
    // test, so no clear rect is logged.
    playerDockState = 81;
    pod->Update();
    EXPECT_FLOAT_EQ(pod->scaleX, 0.02f);
    EXPECT_EQ(pod->state, option::kShrunk);
    EXPECT_TRUE(partners.clearRects.empty());
    // Back in flight at dock state 2, the pod jumps to the ship's scale, enters state 2 and
    // requests one clear rect in mode 2.
    playerDockState = 2;
    pod->Update();
    EXPECT_FLOAT_EQ(pod->scaleX, 1.0f); // the ship's scale in free flight
    EXPECT_EQ(pod->state, 2);
    EXPECT_EQ(partners.clearRects.size(), 1u);
    EXPECT_EQ(partners.clearRects[0].mode, 2);
    // Sixty frames at dock state 80 take it down to scale 0.1 with alpha 0.
    playerDockState = 80;
    for (int i = 0; i < 60; ++i) {
        pod->Update();
    }
    EXPECT_FLOAT_EQ(pod->scaleX, 0.1f);
    EXPECT_EQ(pod->alpha, 0);
}

TEST_F(OptionTest, BulletsWearThePodDownUntilItIsLostWithItsLevel) {
    Player* p = FlyingShip(2);
    CreateTask<PoolStandIn>(0.799f, TaskGroup::EnemyShot2);
    option* pod = Unit(0);
    // Forced to full size and state 2 so the bullet test runs on the first update, with a bullet
    // value of 600 against the 512 the pod starts with.
    pod->scaleX = pod->scaleY = 1.0f;
    pod->state = 2;
    partners.bulletValue = 600.0f;
    // The hit takes hp to -88 and plays sound 37 once. The next update switches to kShotDown with
    // a red tint and plays sound 27.
    pod->Update();
    EXPECT_FLOAT_EQ(pod->hp, 512.0f - 600.0f);
    EXPECT_EQ(Played(37), 1);
    pod->Update();
    EXPECT_EQ(pod->state, option::kShotDown);
    EXPECT_EQ(pod->tintR, 255);
    EXPECT_EQ(pod->tintG, 0);
    EXPECT_EQ(Played(27), 1);
    // Counts updates until the pod removes itself, capped at 100. The shot-down pod lasts 32
    // frames and takes one level off word 6, from 2 to 1.
    int frames = 0;
    while (Pods() == 2 && frames < 100) {
        Unit(0)->Update();
        ++frames;
    }
    EXPECT_EQ(frames, 32);
    EXPECT_EQ(p->loadout[6], 1);
}

TEST_F(OptionTest, TintFromHitPoints) {
    FlyingShip(1);
    option* pod = Unit(0);
    struct Case {
        float hp;
        int32_t r, g;
    };
    // Four points on the hp scale: red rises from 0 at 512 to 183 at 400 while green stays 255. At
    // 100, red is 255 and green has fallen to 49, reaching 0 at 1.
    const Case cases[] = {{512.0f, 0, 255}, {400.0f, 183, 255}, {100.0f, 255, 49}, {1.0f, 255, 0}};
    playerDockState = 80; // keep it still and out of the hit tests
    for (const Case& c : cases) {
        pod->hp = c.hp - 0.2f; // it regrows 0.2 first
        pod->state = 2;
        pod->Update();
        EXPECT_EQ(pod->tintR, c.r) << c.hp;
        EXPECT_EQ(pod->tintG, c.g) << c.hp;
        EXPECT_EQ(pod->tintB, 0);
    }
}

TEST_F(OptionTest, RammingDealsPointTwoAFrameToTheFirstTargetFound) {
    FlyingShip(1);
    // A PoolStandIn in the EnemyH group is what the pod rams. partners.ramAnswer is the value it
    // gets back, and partners.rams logs each amount dealt.
    CreateTask<PoolStandIn>(0.5f, TaskGroup::EnemyH);
    option* pod = Unit(0);
    pod->scaleX = pod->scaleY = 1.0f;
    partners.ramAnswer = 12;
    // Sixty frames at 0.2 a frame sum to 12 within float error, with sound 3 on every frame.
    for (int i = 0; i < 60; ++i) {
        pod->Update();
    }
    float dealt = 0.0f;
    for (float d : partners.rams) {
        dealt += d;
    }
    EXPECT_NEAR(dealt, 12.0f, 1e-3f);
    EXPECT_EQ(Played(3), 60);
    // A ram answer of 62 instead plays sound 14 once.
    partners.ramAnswer = 62;
    pod->Update();
    EXPECT_EQ(Played(14), 1);
}

TEST_F(OptionTest, ContactBoxTest) {
    FlyingShip(1);
    option* pod = Unit(0);
    pod->screenX = 100.0f;
    pod->screenY = 100.0f;
    // A shrunk pod returns -1 even for a rectangle that overlaps it.
    pod->state = option::kShrunk;
    EXPECT_EQ(pod->HitTestRect(128.0f, 95.0f, 95.0f, 105.0f, 105.0f), -1);
    pod->state = 2;
    // In state 2, the same rectangle, 95..105 around the pod at (100, 100), returns 6 and takes
    // the first argument, 128, off the 512 hit points, leaving 384.
    EXPECT_EQ(pod->HitTestRect(128.0f, 95.0f, 95.0f, 105.0f, 105.0f), 6);
    EXPECT_FLOAT_EQ(pod->hp, 384.0f);
    EXPECT_EQ(pod->HitTestRect(128.0f, 108.0f, 95.0f, 120.0f, 105.0f), -1); // touching edges miss
    // A margin of 32 still leaves x -40 off screen, while x 100 is on it.
    EXPECT_EQ(pod->IsOnScreen(32.0f), 1);
    pod->screenX = -40.0f;
    EXPECT_EQ(pod->IsOnScreen(32.0f), -1);
}

TEST_F(OptionTest, PodsGoWithTheShip) {
    Player* p = FlyingShip(3);
    // One update of the first pod with the ship destroyed removes only that pod, leaving two of
    // three. The loadout keeps its level, unlike a shot-down pod.
    p->state = PlayerState::Destroyed;
    Unit(0)->Update();
    EXPECT_EQ(Pods(), 2);
    EXPECT_EQ(p->loadout[6], 3); // no level lost
}

TEST_F(OptionTest, TheCarrierFliesInDocksSuppliesAndBreaksAway) {
    Player* p = FlyingShip();
    LockOn* l = Lock();
    // Counter 0 and carrierConnecting 1 give the carrier an empty lock-on to supply. It starts 300
    // to the right of the origin.
    l->counter = 0;
    l->carrierConnecting = 1;
    option* c = CreateTask<option>(0.671f, 50, option::kCarrier, 300.0f, 0.0f);
    int frames = 0;
    // Counts frames until the phase leaves kApproaching, capped at 400 so a carrier that never
    // arrives fails the check instead of hanging.
    while (c->carrierPhase == option::kApproaching && frames < 400) {
        c->Update();
        ++frames;
    }
    EXPECT_NEAR(frames, 175, 1); // 2.5 down to 0.75 by 0.01, give or take the float steps
    EXPECT_EQ(p->carrierLinked, 1);
    EXPECT_FLOAT_EQ(c->scaleX, 0.75f);
    EXPECT_EQ(Played(39), 1);
    // Supplying: one missile per five frames.
    l->reloadCountdown = 0;
    for (int i = 0; i < 50; ++i) {
        c->Update();
    }
    EXPECT_EQ(l->counter, 10);
    EXPECT_EQ(l->carrierConnecting, 1);
    for (int i = 0; i < 10; ++i) {
        c->Update();
    }
    EXPECT_EQ(l->counter, 12);
    EXPECT_EQ(l->carrierConnecting, -1);
    // Leaving when the ship docks: linked until 30 frames into the leave.
    playerDockState = 80;
    c->Update();
    EXPECT_EQ(c->carrierPhase, option::kLeaving);
    for (int i = 0; i < 29; ++i) {
        c->Update();
    }
    EXPECT_EQ(p->carrierLinked, -1);
    EXPECT_EQ(Played(38), 1);
    frames = 0;
    // It keeps updating until no Option task is left, which must happen within 200 frames.
    while (FindTaskByGroup(TaskGroup::Option, 0) != nullptr && frames < 200) {
        c->Update();
        ++frames;
    }
    EXPECT_LT(frames, 200);
}

TEST_F(OptionTest, TheCarrierExplodesInTheWorldUnderItWhenTheShipIsLost) {
    Player* p = FlyingShip();
    // 1.57075 is a quarter turn within float error, which is why the blast is checked only to
    // 0.05.
    viewAngle = 1.57075f;
    option* c = CreateTask<option>(0.671f, 50, option::kCarrier, viewAnchorX + 100.0f, viewAnchorY);
    // The carrier is linked when the ship is destroyed: one update must unlink it, spawn an
    // explosion and remove the carrier.
    p->carrierLinked = 1;
    p->state = PlayerState::Destroyed;
    c->Update();
    EXPECT_EQ(p->carrierLinked, -1);
    const TaskEx* blast = FindTaskByGroup(TaskGroup::Explosion, 0);
    ASSERT_NE(blast, nullptr);
    // 100 px right on the screen with the view turned a quarter: 100 px up the world's y.
    EXPECT_NEAR(blast->worldX, cameraX, 0.05f);
    EXPECT_NEAR(blast->worldY, cameraY - 100.0f, 0.05f);
    EXPECT_EQ(FindTaskByGroup(TaskGroup::Option, 0), nullptr);
}

TEST_F(OptionTest, AnUnknownKindRemovesItself) {
    // Kind 12 is this test's unknown kind. One update deletes the task, so Unit(0) then finds
    // nothing.
    CreateTask<option>(0.671f, 0, 12, 0.0f, 0.0f);
    Unit(0)->Update();
    EXPECT_EQ(Unit(0), nullptr);
}

TEST_F(OptionTest, ANewPodAtScaleZeroDrawsNothingThenItsTintedCell) {
    texttest::DrawProbe probe;
    // Slot 0 gets a 512 x 512 texture, the same size Source() is given to map the logged quad
    // back.
    probe.GiveSlot(0, 512, 512);
    FlyingShip(1);
    option* pod = Unit(0);
    // A freshly made pod is at scale 0 and draws nothing.
    pod->Draw(probe.Sprite());
    EXPECT_TRUE(probe.Log().empty());
    pod->scaleX = pod->scaleY = 1.0f;
    pod->frame = 2;
    pod->tintR = 200;
    pod->srcLeft = 48.0f;
    pod->srcRight = 72.0f;
    // At full scale one quad is logged. Its colour 0xFFC8FF00 carries tintR 200 as C8 between full
    // alpha and full green, and its source starts at srcLeft 48 and top 288 for frame 2.
    pod->Draw(probe.Sprite());
    ASSERT_EQ(probe.Log().size(), 1u);
    EXPECT_EQ(probe.Log()[0].firstQuad.color, 0xFFC8FF00u);
    EXPECT_EQ(texttest::DrawProbe::Source(probe.Log()[0], 512, 512).left, 48);
    EXPECT_EQ(texttest::DrawProbe::Source(probe.Log()[0], 512, 512).top, 288);
}

TEST_F(OptionTest, DigestCoversEveryField) {
    FlyingShip(1);
    ExpectDigestCoversFields(*Unit(0));
}

} // namespace
} // namespace OptionTest_file
} // namespace shiptest

