// The run of an id with no stage (5, or one outside 0-13): it still hands every field to the digest.
#include "stages/EmptyStage.h"
#include "StageFixture.h"
#include "harness/DigestCoverage.h"
#include "stages/CreateStage.h"

namespace EmptyStageTest_file {

namespace {

using EmptyStageTest = stagetest::StageTest;

TEST_F(EmptyStageTest, DigestCoversEveryField) {
    EmptyStage* s = CreateTask<EmptyStage>(0.2f, 5);
    ASSERT_NE(s, nullptr);
    ExpectDigestCoversFields<EmptyStage, TaskEx>(*s);
    EXPECT_EQ(s->groupId, TaskGroup::Stage);
}

} // namespace

namespace {

using CreateStageTest = stagetest::StageTest;

TEST_F(CreateStageTest, EachIdGetsItsClassAtItsPriority) {
    const struct {
        int32_t id;
        float priority;
        int32_t capacity;
    } cases[] = {{0, 0.2f, 100},  {1, 0.2f, 150},  {2, 0.2f, 200},  {7, 0.2f, 160},  {8, 0.2f, 600},
                 {9, 0.31f, 160}, {10, 0.2f, 160}, {11, 0.2f, 200}, {12, 0.2f, 125}, {13, 0.21f, 160}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        StageBase* s = CreateStage(c.id, StageBase::kModePlay);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->priority, c.priority);
        EXPECT_EQ(s->groupId, TaskGroup::Stage);
        EXPECT_EQ(s->capacity, c.capacity);
        if (const StageParams* row = StageParamsFor(c.id)) {
            EXPECT_EQ(row->capacity, s->capacity); // the row and the grid agree
            EXPECT_EQ(stageId, c.id);
        }
        DeleteTask(s);
    }
}

} // namespace

} // namespace EmptyStageTest_file
