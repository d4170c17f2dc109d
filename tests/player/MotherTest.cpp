#include "player/mother.h"

#include <gtest/gtest.h>

#include "core/TaskArena.h"
#include "core/globals.h"
#include "hud/LifeBar.h"

namespace {

TEST(MotherTest, TheHullBringsItsSidePanelBarAndThePartsDoNot) {
    InitGameGlobals();
    InitTaskArena();
    CreateTask<mother>(0.5f, mother::kStern, 100.0f, 200.0f, 0.0f, 0.0f, 0);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::LifeBar), 0);
    CreateTask<mother>(0.5f, mother::kHull, 100.0f, 200.0f, 0.0f, 0.0f, 0);
    ASSERT_EQ(CountTasksOfGroup(TaskGroup::LifeBar), 1);
    TaskEx* bar = FindTaskByGroup(TaskGroup::LifeBar, 0);
    EXPECT_EQ(bar->kind, LifeBar::kMother);
    EXPECT_EQ(bar->priority, 0.911f);
    ShutdownTaskArena();
}

} // namespace
