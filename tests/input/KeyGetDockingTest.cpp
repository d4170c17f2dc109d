// The last steps of the docking run: aligned with the mother ship, the ship creeps to the berth and
// the weapon board opens with its gauges.
#include "KeyGetFixture.h"
#include "hud/LifeBar.h"
#include "player/mother.h"

namespace KeyGetDockingTest_file {

namespace {

class KeyGetDockingTest : public KeyGetFixture {};

TEST_F(KeyGetDockingTest, AlignedRunOpensTheBoardWithItsGaugesAtTheTwentiethFrame) {
    KeyGet* k = MakeRun();
    ASSERT_NE(k, nullptr);
    viewAngle = 0.5f;
    cameraY = 100.0f;
    CreateTask<mother>(0.6f, mother::kHull, 0.0f, 0.0f, -0.5f, 0.0f, 0); // heading matches the view
    for (int32_t n = 0; TaskEx* part = FindTaskByGroup(TaskGroup::Mother, n); ++n) {
        if (part->kind == mother::kStern) {
            part->worldY = -5000.0f; // the hull's own stern: berth far ahead
        }
    }
    playerDockState = 80;
    k = Recorder();
    k->state = KeyGet::kStateDockRun;
    k->approachPhase = 1;
    k->approachDone = 1;
    const int32_t barsBefore = CountTasksOfGroup(TaskGroup::LifeBar); // the hull's own bar
    for (int i = 0; i < 19; ++i) {
        Hold({});
    }
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::SelectWeapon), 0);
    Hold({});
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::SelectWeapon), 1);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Shield), 1);
    ASSERT_EQ(CountTasksOfGroup(TaskGroup::LifeBar), barsBefore + 5);
    int32_t kinds[5];
    for (int n = 0; n < 5; ++n) {
        kinds[n] = FindTaskByGroup(TaskGroup::LifeBar, n)->kind; // at 0.9, before the hull's bar
    }
    EXPECT_EQ(std::vector<int32_t>(kinds, kinds + 5), (std::vector<int32_t>{3000, 11, 12, 13, 14}));
    EXPECT_EQ(Recorder()->state, KeyGet::kStateDockAligned);
    EXPECT_GT(forwardSpeed, 0.0f) << "creeping toward the berth";
    Hold({});
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::SelectWeapon), 1) << "the board opens once";
}

} // namespace

} // namespace KeyGetDockingTest_file
