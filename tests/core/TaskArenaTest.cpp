/*
 * Tests the task arena, which carves task blocks out of one fixed buffer, keeps live tasks in a
 * circular list sorted by priority, runs update and draw passes over that list, and compacts live
 * blocks down to the buffer's base. ProbeTask writes each update, draw and destruction into a
 * shared log and can change the list from inside its own update, so most tests run a pass and
 * compare the log with the expected order. Each test gets a fresh arena from SetUp and loses it in
 * TearDown, so no task outlives a test.
 */
#include "core/TaskArena.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/globals.h"
#include "platform/NullGraphics.h"

namespace TaskArenaTest_file {

namespace {

// Entries are a letter and the task's kind: "u3" is an update of kind 3, "d7" a draw of kind 7,
// "~2" the destruction of kind 2.
std::vector<std::string> g_log;

void Log(const char* what, int id) {
    g_log.push_back(std::string(what) + std::to_string(id));
}

// Walks the circular list once from the head and returns the first task of that kind, or null on
// an empty list or when no task matches.
Task* FindKind(int32_t kind) {
    Task* t = taskListHead;
    if (t == nullptr) {
        return nullptr;
    }
    // A do-while, because the head is the first task to check and meeting the head again means the
    // walk has gone all the way round.
    do {
        if (static_cast<TaskEx*>(t)->kind == kind) {
            return t;
        }
        t = t->next;
    } while (t != taskListHead);
    return nullptr;
}

// What a ProbeTask does during its next update; Update clears it afterwards, so each action
// happens in only one pass.
enum Action : int32_t { None, DeleteKind, DeleteSelf, SceneChange, Spawn, ResortSelf, ResortKind };

// A task that logs its updates, draws and destruction and can act on the list during its update.
class ProbeTask : public TaskEx {
  public:
    // Only kind and groupId are set here; every other header field keeps what the arena wrote
    // before the constructor ran.
    explicit ProbeTask(int32_t id, int32_t group = 100) {
        kind = id;
        groupId = group;
    }
    ~ProbeTask() override { Log("~", kind); }
    void Update() override {
        // Logged before the action, so the update still shows in the log when the task then
        // deletes itself.
        Log("u", kind);
        switch (action) {
        case DeleteKind:
            DeleteTask(FindKind(arg));
            break;
        case DeleteSelf:
            DeleteTask(this);
            break;
        // The order matters: the others are killed first, then the new scene's task is created,
        // and deleting the caller last ends the pass.
        case SceneChange:
            KillOtherTasks(this);
            CreateTask<ProbeTask>(argPriority, arg);
            DeleteTask(this);
            break;
        case Spawn:
            CreateTask<ProbeTask>(argPriority, arg);
            break;
        case ResortSelf:
            SetTaskPriority(this, argPriority);
            break;
        case ResortKind:
            SetTaskPriority(FindKind(arg), argPriority);
            break;
        default:
            break;
        }
        action = None;
    }
    void Draw(platform::Sprite*) override { Log("d", kind); }

    int32_t action = None;
    int32_t arg = 0;
    float argPriority = 0.0f;
    // Left without an initialiser, so any zero found in these bytes came from the arena's own
    // fill.
    uint8_t payload[40];
};

class TaskArenaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_log.clear();
        // Cleared before each test because the compaction tests read this global's value directly.
        compactionRequest = 0;
        InitTaskArena();
        // The global sprite points at a sprite over the null backend; TearDown clears it again
        // before the members are destroyed.
        d3dSprite = &sprite_;
    }
    void TearDown() override {
        ShutdownTaskArena();
        d3dSprite = nullptr;
    }
    // The id becomes the task's kind, the value that appears in the log and in ListKinds.
    ProbeTask* Make(int32_t id, float priority, int32_t group = 100) {
        return CreateTask<ProbeTask>(priority, id, group);
    }
    // Clears the log first, so the vector holds only what this one pass logged.
    static std::vector<std::string> Pass() {
        g_log.clear();
        UpdateAllTasks();
        return g_log;
    }
    // Kinds in list order from the head, which is also the order of updates and draws.
    static std::vector<int32_t> ListKinds() {
        std::vector<int32_t> kinds;
        Task* t = taskListHead;
        if (t != nullptr) {
            do {
                kinds.push_back(static_cast<TaskEx*>(t)->kind);
                t = t->next;
            } while (t != taskListHead);
        }
        return kinds;
    }

    // Declared before sprite_ so it is constructed first; sprite_ keeps its address.
    platform::NullGraphics null_;
    platform::Sprite sprite_{&null_};
};

using Strings = std::vector<std::string>;

// ProbeTask sets only kind and groupId, so the remaining values are the arena's common defaults,
// and the payload stays zero.
TEST_F(TaskArenaTest, NewBlockStartsZeroedWithTheCommonDefaults) {
    ProbeTask* t = Make(1, 0.5f);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->alive, 1);
    EXPECT_EQ(t->size, sizeof(ProbeTask));
    EXPECT_EQ(t->groupId, 100);
    EXPECT_EQ(t->frame, 2);
    EXPECT_EQ(t->state, 2);
    EXPECT_EQ(t->alpha, 255);
    EXPECT_EQ(t->tag, -1);
    EXPECT_EQ(t->hitLayer, 76);
    EXPECT_EQ(t->linkId, 999999);
    EXPECT_EQ(t->srcLeft, 0.0f);
    for (uint8_t b : t->payload) {
        ASSERT_EQ(b, 0);
    }
}

// A class with no constructor of its own.
class PlainTask : public TaskEx {
  public:
    int32_t extra;
};

// Without a constructor of its own, groupId keeps the arena's default of 999 instead of
// ProbeTask's 100; the first task makes sure the new one is linked into a list that is not empty.
TEST_F(TaskArenaTest, ClassWithoutItsOwnConstructorKeepsItsHeader) {
    Make(1, 0.2f);
    PlainTask* t = CreateTask<PlainTask>(0.5f);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->alive, 1);
    EXPECT_EQ(t->size, sizeof(PlainTask));
    EXPECT_EQ(t->priority, 0.5f);
    EXPECT_EQ(t->extra, 0);
    EXPECT_EQ(t->groupId, 999);
    EXPECT_EQ(ListKinds().size(), 2u);
}

// Kind 3 at 0.2 comes first, then 1, 2 and 4 at 0.5 in the order they were created, then 5 at 0.9;
// drawing follows the same order.
TEST_F(TaskArenaTest, EqualPrioritiesRunInCreationOrderLowestFirst) {
    Make(1, 0.5f);
    Make(2, 0.5f);
    Make(3, 0.2f);
    Make(4, 0.5f);
    Make(5, 0.9f);
    EXPECT_EQ(Pass(), (Strings{"u3", "u1", "u2", "u4", "u5"}));
    g_log.clear();
    DrawAllTasks();
    EXPECT_EQ(g_log, (Strings{"d3", "d1", "d2", "d4", "d5"}));
}

TEST_F(TaskArenaTest, ReprioritisedTaskGoesAfterTasksOfEqualPriority) {
    Make(1, 0.2f);
    Make(2, 0.5f);
    ProbeTask* t3 = Make(3, 0.7f);
    SetTaskPriority(t3, 0.2f); // the head's priority: after the head
    EXPECT_EQ(ListKinds(), (std::vector<int32_t>{1, 3, 2}));
    SetTaskPriority(t3, 0.1f); // below the head: becomes the head
    EXPECT_EQ(ListKinds(), (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(taskListHead, t3);
    SetTaskPriority(t3, 0.9f); // the head moves away: its successor is the head
    EXPECT_EQ(ListKinds(), (std::vector<int32_t>{1, 2, 3}));
}

// Task 1 deletes task 3 during its update: the destructor runs at once, logged as "~3" before
// "u2", and 3 gets no update.
TEST_F(TaskArenaTest, TaskDeletedEarlierInThePassGetsNoUpdate) {
    ProbeTask* a = Make(1, 0.1f);
    Make(2, 0.2f);
    Make(3, 0.3f);
    a->action = DeleteKind;
    a->arg = 3;
    EXPECT_EQ(Pass(), (Strings{"u1", "~3", "u2"}));
    EXPECT_EQ(ListKinds(), (std::vector<int32_t>{1, 2}));
}

TEST_F(TaskArenaTest, TaskDeletingItselfLetsThePassContinue) {
    Make(1, 0.1f);
    ProbeTask* b = Make(2, 0.2f);
    Make(3, 0.3f);
    b->action = DeleteSelf;
    EXPECT_EQ(Pass(), (Strings{"u1", "u2", "~2", "u3"}));
}

// The head kills 2, creates 7 at 0.3 and deletes itself, and the pass stops there, so 7 is drawn
// this frame but not updated until the next pass.
TEST_F(TaskArenaTest, HeadDeletingItselfEndsThePassButNewTasksAreDrawn) {
    ProbeTask* scene = Make(1, 0.1f);
    Make(2, 0.5f);
    scene->action = SceneChange;
    scene->arg = 7;
    scene->argPriority = 0.3f;
    EXPECT_EQ(Pass(), (Strings{"u1", "~2", "~1"}));
    g_log.clear();
    DrawAllTasks();
    EXPECT_EQ(g_log, (Strings{"d7"}));
    EXPECT_EQ(Pass(), (Strings{"u7"}));
}

// Task 8 at 0.9 is linked after 1 and is updated in the same pass; task 9 at 0.4 is linked ahead
// of 1, becomes the head and gets no update until the next pass.
TEST_F(TaskArenaTest, TaskCreatedDuringThePassIsUpdatedOnlyWhenLinkedAfterTheCurrentOne) {
    ProbeTask* a = Make(1, 0.5f);
    a->action = Spawn;
    a->arg = 8;
    a->argPriority = 0.9f;
    EXPECT_EQ(Pass(), (Strings{"u1", "u8"}));
    ProbeTask* a2 = static_cast<ProbeTask*>(FindKind(1));
    a2->action = Spawn;
    a2->arg = 9;
    a2->argPriority = 0.4f; // linked before the current task (and so the new head)
    EXPECT_EQ(Pass(), (Strings{"u1", "u8"}));
    EXPECT_EQ(ListKinds(), (std::vector<int32_t>{9, 1, 8}));
}

// Tasks 1 to 5 get priorities 0.1 to 0.5. `pass` is the log of the pass in which the mover acts,
// `next` the log of the pass after it. When task 2 moves itself forward to 0.35, the walk goes on
// from its new place after 3, so 3 misses that pass.
TEST_F(TaskArenaTest, ATaskResortedInThePassRunsOnceAndTakesItsPlaceFromTheNextPass) {
    struct Case {
        const char* what;
        int32_t mover, action, arg;
        float priority;
        Strings pass, next;
        std::vector<int32_t> list;
    };
    const Case cases[] = {
        {"itself back past two",
         4,
         ResortSelf,
         0,
         0.15f,
         {"u1", "u2", "u3", "u4", "u5"},
         {"u1", "u4", "u2", "u3", "u5"},
         {1, 4, 2, 3, 5}},
        {"itself back before the head",
         3,
         ResortSelf,
         0,
         0.05f,
         {"u1", "u2", "u3", "u4", "u5"},
         {"u3", "u1", "u2", "u4", "u5"},
         {3, 1, 2, 4, 5}},
        {"itself onto its own place",
         3,
         ResortSelf,
         0,
         0.3f,
         {"u1", "u2", "u3", "u4", "u5"},
         {"u1", "u2", "u3", "u4", "u5"},
         {1, 2, 3, 4, 5}},
        // Another task moved ahead of its turn runs in its new place, as before.
        {"another forward",
         1,
         ResortKind,
         2,
         0.45f,
         {"u1", "u3", "u4", "u2", "u5"},
         {"u1", "u3", "u4", "u2", "u5"},
         {1, 3, 4, 2, 5}},
        {"another back behind the walk",
         4,
         ResortKind,
         5,
         0.15f,
         {"u1", "u2", "u3", "u4"},
         {"u1", "u5", "u2", "u3", "u4"},
         {1, 5, 2, 3, 4}},
        // A forward move of its own still hands the walk the tasks after its new place.
        {"itself forward",
         2,
         ResortSelf,
         0,
         0.35f,
         {"u1", "u2", "u4", "u5"},
         {"u1", "u3", "u2", "u4", "u5"},
         {1, 3, 2, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh arena, and TEST_F runs SetUp and TearDown only once per test, so
        // the loop calls them itself.
        TearDown();
        SetUp();
        for (int32_t id = 1; id <= 5; ++id) {
            Make(id, 0.1f * static_cast<float>(id));
        }
        auto* mover = static_cast<ProbeTask*>(FindKind(c.mover));
        mover->action = c.action;
        mover->arg = c.arg;
        mover->argPriority = c.priority;
        EXPECT_EQ(Pass(), c.pass);
        EXPECT_EQ(ListKinds(), c.list);
        g_log.clear();
        DrawAllTasks();
        std::vector<int32_t> drawn;
        for (const std::string& d : g_log) {
            // Drops the leading "d" and keeps the kind.
            drawn.push_back(std::stoi(d.substr(1)));
        }
        EXPECT_EQ(drawn, c.list) << "the new order holds from the frame's draw";
        EXPECT_EQ(Pass(), c.next);
    }
}

TEST_F(TaskArenaTest, TheRunMarkLivesInTheHeadersPaddingAndCompactionKeepsIt) {
    ProbeTask* gap = Make(2, 0.4f);
    ProbeTask* t = Make(1, 0.5f);
    const auto* alive = reinterpret_cast<const uint8_t*>(&t->alive);
    const auto* size = reinterpret_cast<const uint8_t*>(&t->size);
    // The mark needs two spare bytes between alive and size, and a header of exactly 40 bytes
    // shows it added no field.
    ASSERT_GE(size - alive, 4) << "two spare bytes after the alive flag";
    EXPECT_EQ(sizeof(Task), 40u) << "no block grew";
    // Passes around a compaction that moves the task down still run it exactly once each.
    DeleteTask(gap);
    // Deleting the task created earlier leaves a gap below t, so the compaction requested here,
    // which the pass carries out, moves t down.
    compactionRequest = 1;
    EXPECT_EQ(Pass(), (Strings{"u1"}));
    EXPECT_NE(FindKind(1), static_cast<Task*>(t)) << "the compaction moved it";
    EXPECT_EQ(Pass(), (Strings{"u1"}));
}

TEST_F(TaskArenaTest, AllocationBoundaryAtTheArenaEnd) {
    // Fill up to 8 MB - 100 bytes with raw blocks.
    uint32_t used = 0;
    const uint32_t chunk = 1024 * 1024;
    // Adds 1 MB blocks for as long as one more block still fits below 100 bytes short of the end;
    // the next call fills that space exactly.
    while (used + chunk <= kTaskArenaSize - 100 - chunk) {
        ASSERT_NE(AllocTask(chunk, 0.5f), nullptr);
        used += chunk;
    }
    ASSERT_NE(AllocTask(kTaskArenaSize - 100 - used, 0.5f), nullptr);
    // With 100 bytes left, a 100-byte block would end exactly at the arena's end and is refused; a
    // 99-byte block fits, and then a 1-byte block is refused, because it too would end at the end.
    EXPECT_EQ(AllocTask(100, 0.5f), nullptr); // would end exactly at the arena's end
    EXPECT_NE(AllocTask(99, 0.5f), nullptr);
    EXPECT_EQ(AllocTask(1, 0.5f), nullptr);
    // Raw blocks have no destructor to run: unlink them before the arena goes.
    while (taskListHead != nullptr) {
        // ReleaseTask unlinks a block without running a destructor.
        ReleaseTask(taskListHead);
    }
}

TEST_F(TaskArenaTest, NoArenaMeansNoTasksAndNoPasses) {
    ShutdownTaskArena();
    EXPECT_EQ(AllocTask(64, 0.5f), nullptr);
    UpdateAllTasks(); // nothing to do, must not crash
    EXPECT_EQ(taskListHead, nullptr);
}

TEST_F(TaskArenaTest, CompactionKeepsLinksOrderContentsAndGroups) {
    for (int i = 0; i < 10; ++i) {
        // Priorities cycle 0.9, 0.85, 0.8, 0.75 and groups cycle 200 to 202, so list order differs
        // from creation order.
        ProbeTask* t = Make(i, 0.9f - 0.05f * static_cast<float>(i % 4), 200 + i % 3);
        t->worldX = static_cast<float>(i) * 10.0f;
        std::memset(t->payload, i + 1, sizeof t->payload);
    }
    for (int id : {0, 3, 4, 8}) {
        DeleteTask(FindKind(id));
    }
    const std::vector<int32_t> orderBefore = ListKinds();
    const int32_t group1Count = CountTasksOfGroup(201);
    CompactTaskArena();

    EXPECT_EQ(ListKinds(), orderBefore);
    // Ten tasks minus the four deleted leave six blocks, and the top sits right after them.
    EXPECT_EQ(taskArenaTop - taskArenaBase, static_cast<ptrdiff_t>(6 * sizeof(ProbeTask)));
    // Blocks back to back from the base in their old address order (ids ascending).
    int expectedId[] = {1, 2, 5, 6, 7, 9};
    for (int k = 0; k < 6; ++k) {
        auto* t = reinterpret_cast<ProbeTask*>(taskArenaBase + k * sizeof(ProbeTask));
        EXPECT_EQ(t->alive, 1);
        EXPECT_EQ(t->kind, expectedId[k]);
        EXPECT_EQ(t->worldX, static_cast<float>(expectedId[k]) * 10.0f);
        EXPECT_EQ(t->payload[39], expectedId[k] + 1);
        EXPECT_EQ(t->next->prev, t);
        EXPECT_EQ(t->prev->next, t);
    }
    // Samples one byte per 4 KiB to check that the freed space above the top was zeroed again.
    for (uint8_t* p = taskArenaTop; p < taskArenaBase + kTaskArenaSize; p += 4096) {
        ASSERT_EQ(*p, 0);
    }
    EXPECT_EQ(CountTasksOfGroup(201), group1Count);
    for (int32_t group = 200; group <= 202; ++group) {
        for (int n = 0; n < CountTasksOfGroup(group); ++n) {
            TaskEx* t = FindTaskByGroup(group, n);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->groupId, group);
        }
    }
    // The list still works: updates reach every task once.
    EXPECT_EQ(Pass().size(), 6u);
}

TEST_F(TaskArenaTest, KillOtherTasksByTheOnlyTaskStillCompacts) {
    Make(1, 0.5f);
    ProbeTask* only = Make(2, 0.6f);
    DeleteTask(FindKind(1));
    KillOtherTasks(only);
    // KillOtherTasks requests a compaction, and the next UpdateAllTasks carries it out and sets
    // the request to -1.
    EXPECT_EQ(compactionRequest, 1);
    UpdateAllTasks();
    EXPECT_EQ(compactionRequest, -1);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(taskListHead), taskArenaBase);
    EXPECT_EQ(taskListHead->next, taskListHead);
    EXPECT_EQ(static_cast<TaskEx*>(taskListHead)->kind, 2);
}

TEST_F(TaskArenaTest, CompactionRunsWhenLessThanTwoMegabytesAreLeft) {
    Make(1, 0.5f);
    // The top now sits one ProbeTask above the threshold's distance from the end, leaving less
    // than the threshold free; releasing the block does not lower the top, so the next pass
    // compacts.
    void* big = AllocTask(kTaskArenaSize - kCompactionThreshold, 0.4f);
    ASSERT_NE(big, nullptr);
    ReleaseTask(static_cast<Task*>(big));
    UpdateAllTasks();
    EXPECT_EQ(compactionRequest, -1);
    EXPECT_EQ(taskArenaTop - taskArenaBase, static_cast<ptrdiff_t>(sizeof(ProbeTask)));
}

TEST_F(TaskArenaTest, KillTasksOfGroupSparesTheCallerAndOtherGroups) {
    ProbeTask* caller = Make(1, 0.1f, 5);
    Make(2, 0.2f, 5);
    Make(3, 0.3f, 6);
    Make(4, 0.4f, 5);
    KillTasksOfGroup(caller, 5);
    EXPECT_EQ(ListKinds(), (std::vector<int32_t>{1, 3}));
    // Unlike KillOtherTasks, killing a group requests no compaction.
    EXPECT_EQ(compactionRequest, 0);
}

TEST_F(TaskArenaTest, FindAndCountSeeOnlyLiveTasksOfTheGroup) {
    Make(1, 0.1f, 5);
    Make(2, 0.2f, 6);
    Make(3, 0.3f, 5);
    EXPECT_EQ(CountTasksOfGroup(5), 2);
    // Index n counts only tasks of that group, in list order: index 1 of group 5 is task 3,
    // because task 2 is in group 6.
    EXPECT_EQ(FindTaskByGroup(5, 1)->kind, 3);
    EXPECT_EQ(FindTaskByGroup(6, 1), nullptr);
    DeleteTask(FindKind(3));
    EXPECT_EQ(CountTasksOfGroup(5), 1);
    EXPECT_EQ(FindTaskByGroup(5, 1), nullptr);
}

// A loop through a group by index goes on from the previous answer; every change of the list in
// the middle of such a loop must be seen by the next look-up and count.
TEST_F(TaskArenaTest, LookUpsByIndexSeeEveryChangeOfTheListMadeBetweenThem) {
    Make(1, 0.1f, 5);
    Make(2, 0.2f, 6);
    Make(3, 0.3f, 5);
    Make(4, 0.4f, 5);
    auto kindAt = [](int32_t n) {
        const TaskEx* t = FindTaskByGroup(5, n);
        return t != nullptr ? t->kind : -1;
    };
    EXPECT_EQ(kindAt(0), 1);
    EXPECT_EQ(kindAt(1), 3);
    EXPECT_EQ(CountTasksOfGroup(5), 3);
    // Task 1 sat before the last answer (task 3), so task 4 now has index 1 and index 2 is past
    // the end.
    DeleteTask(FindKind(1)); // before the last answer: the indices move down
    EXPECT_EQ(kindAt(2), -1);
    EXPECT_EQ(kindAt(1), 4);
    EXPECT_EQ(CountTasksOfGroup(5), 2);
    Make(5, 0.05f, 5); // linked first
    EXPECT_EQ(kindAt(2), 4);
    EXPECT_EQ(CountTasksOfGroup(5), 3);
    EXPECT_EQ(kindAt(0), 5);
    SetTaskPriority(FindKind(5), 0.5f); // re-sorted to the end
    EXPECT_EQ(kindAt(1), 4);
    EXPECT_EQ(kindAt(2), 5);
    CompactTaskArena(); // tasks move
    EXPECT_EQ(kindAt(0), 3);
    EXPECT_EQ(kindAt(1), 4);
    EXPECT_EQ(kindAt(2), 5);
    EXPECT_EQ(kindAt(3), -1);
    EXPECT_EQ(kindAt(1), 4); // asked again, and backwards
    EXPECT_EQ(kindAt(0), 3);
    EXPECT_EQ(FindTaskByGroup(6, 0)->kind, 2);
    EXPECT_EQ(kindAt(1), 4);
}

TEST_F(TaskArenaTest, GetTaskInfoCopiesCommonFieldsButNotTheSourceRectangle) {
    ProbeTask* t = Make(1, 0.1f, 42);
    t->worldX = 12.5f;
    t->hp = 3.0f;
    t->linkId = 77;
    t->srcLeft = 5.0f;
    TaskInfo info;
    // Filled with 0xAB so that any field GetTaskInfo does not write keeps that pattern.
    std::memset(&info, 0xAB, sizeof info);
    GetTaskInfo(&info, t);
    EXPECT_EQ(info.kind, 1);
    EXPECT_EQ(info.groupId, 42);
    EXPECT_EQ(info.worldX, 12.5f);
    EXPECT_EQ(info.hp, 3.0f);
    EXPECT_EQ(info.linkId, 77);
    uint32_t untouched;
    std::memcpy(&untouched, &info.srcLeft, 4);
    EXPECT_EQ(untouched, 0xABABABABu);
    GetTaskInfo(nullptr, t); // does nothing
}

// Destruction follows list order from the head: 2 at 0.1, 3 at 0.4, 1 at 0.7.
TEST_F(TaskArenaTest, ShutdownDestroysLowestPriorityFirst) {
    Make(1, 0.7f);
    Make(2, 0.1f);
    Make(3, 0.4f);
    g_log.clear();
    ShutdownTaskArena();
    EXPECT_EQ(g_log, (Strings{"~2", "~3", "~1"}));
    EXPECT_EQ(taskArenaBase, nullptr);
    EXPECT_EQ(taskListHead, nullptr);
}

TEST_F(TaskArenaTest, ReleasedTaskKeepsItsLinksAndIsIgnoredTwice) {
    ProbeTask* a = Make(1, 0.1f);
    ProbeTask* b = Make(2, 0.2f);
    ProbeTask* c = Make(3, 0.3f);
    // The deleted block keeps its next and prev pointers, and the ReleaseTask on it that follows
    // leaves the list as it was.
    DeleteTask(b);
    EXPECT_EQ(b->alive, 0);
    EXPECT_EQ(b->next, c);
    EXPECT_EQ(b->prev, a);
    ReleaseTask(b);
    EXPECT_EQ(ListKinds(), (std::vector<int32_t>{1, 3}));
}

} // namespace

} // namespace TaskArenaTest_file
