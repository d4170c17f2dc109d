#include "TaskArena.h"

#include <cstdlib>
#include <cstring>

#include "globals.h"
#include "platform/Graphics.h"

// Block sizes are never rounded, so a block of an odd size leaves the next header unaligned. The
// machines we run on read unaligned words; the sanitizer's alignment check is off for the arena code.
#define ARENA_CODE __attribute__((no_sanitize("alignment")))

uint8_t* taskArenaBase = nullptr;
uint8_t* taskArenaTop = nullptr;
Task* taskListHead = nullptr;
int32_t compactionRequest = 0;

namespace {

// The number of the update pass under way; 0 is never a pass, so a new block never looks updated.
uint16_t updatePass = 0;

// Changes whenever the list does: a task linked, unlinked or re-sorted, or the arena compacted.
uint64_t listVersion = 0;

// Where the last FindTaskByGroup found its task. The per-group loops ask for task 0, 1, 2, ... of a
// group in turn; while the list is unchanged the next answer lies after the last one, so the walk
// goes on from there instead of from the head, and such a loop walks the list once, not once per
// task. (A task's group is set where it is made, right after it is linked, so an unchanged list
// keeps every task's group.)
struct GroupCursor {
    uint64_t version = 0;
    int32_t group = 0;
    int32_t n = -1;
    Task* task = nullptr;
};
GroupCursor groupCursor;

// The last count of CountTasksOfGroup, good while the list is unchanged (a pool's entries count the
// same group's objects once per entry).
struct GroupCount {
    uint64_t version = 0;
    int32_t group = 0;
    int32_t count = -1;
};
GroupCount groupCount;

// The pass that last ran a task sits in the header's padding, the two bytes after the alive flag's
// own and before the block size (no block grows, and compaction moves it with the block). Only the
// arena reads or writes it.
ARENA_CODE uint8_t* PassMarkOf(Task* task) {
    return reinterpret_cast<uint8_t*>(&task->alive) + 2;
}

ARENA_CODE uint16_t PassOf(Task* task) {
    uint16_t pass = 0;
    std::memcpy(&pass, PassMarkOf(task), sizeof pass);
    return pass;
}

ARENA_CODE void MarkPass(Task* task, uint16_t pass) {
    std::memcpy(PassMarkOf(task), &pass, sizeof pass);
}

// Links `task` after every task of equal or lower priority.
ARENA_CODE void LinkByPriority(Task* task) {
    ++listVersion;
    if (taskListHead == nullptr) {
        task->prev = task;
        task->next = task;
        taskListHead = task;
        return;
    }
    Task* before = taskListHead;
    if (taskListHead->priority > task->priority) {
        taskListHead = task;
    } else {
        Task* t = taskListHead->next;
        while (t != taskListHead && !(t->priority > task->priority)) {
            t = t->next;
        }
        before = t; // the first task of greater priority, or the head: link last
    }
    task->next = before;
    task->prev = before->prev;
    before->prev->next = task;
    before->prev = task;
}

// Walks the list from the head, calling `fn` on each task; steps on through the `next` a task holds
// once the call has returned, and stops on the task that is the head at that moment.
template <class Fn> ARENA_CODE void WalkTasks(Fn fn) {
    Task* t = taskListHead;
    if (t == nullptr) {
        return;
    }
    for (;;) {
        fn(t);
        t = t->next;
        if (taskListHead == nullptr || t == taskListHead) {
            return;
        }
    }
}

// The same walk from the caller's successor back round to the caller, deleting what `match` picks.
template <class Match> ARENA_CODE void KillAround(Task* caller, Match match) {
    if (caller == nullptr) {
        return;
    }
    Task* t = caller->next;
    while (t != caller) {
        if (match(t)) {
            DeleteTask(t); // a deleted task keeps its links and still leads on
        }
        t = t->next;
    }
}

} // namespace

ARENA_CODE void InitTaskArena() {
    ShutdownTaskArena();
    taskArenaBase = static_cast<uint8_t*>(std::malloc(kTaskArenaSize));
    if (taskArenaBase == nullptr) {
        return;
    }
    std::memset(taskArenaBase, 0, kTaskArenaSize);
    taskArenaTop = taskArenaBase;
    taskListHead = nullptr;
    ++listVersion;
}

ARENA_CODE void ShutdownTaskArena() {
    if (taskArenaBase == nullptr) {
        return;
    }
    while (taskListHead != nullptr) {
        DeleteTask(taskListHead);
    }
    taskArenaTop = nullptr;
    std::free(taskArenaBase);
    taskArenaBase = nullptr;
}

ARENA_CODE void* AllocTask(uint32_t size, float priority) {
    if (taskArenaBase == nullptr) {
        return nullptr;
    }
    // A block that would end exactly at the arena's end is refused too.
    if (static_cast<size_t>(taskArenaTop - taskArenaBase) + size >= kTaskArenaSize) {
        return nullptr;
    }
    Task* task = reinterpret_cast<Task*>(taskArenaTop);
    taskArenaTop += size;
    task->alive = 1;
    MarkPass(task, 0);
    task->size = size;
    task->priority = priority;
    LinkByPriority(task);
    return task;
}

ARENA_CODE void ReleaseTask(Task* task) {
    if (task == nullptr || task->alive == 0) {
        return;
    }
    task->alive = 0;
    ++listVersion;
    if (task == taskListHead) {
        if (task->next == task) {
            taskListHead = nullptr;
            return;
        }
        taskListHead = task->next;
    }
    task->prev->next = task->next;
    task->next->prev = task->prev;
}

ARENA_CODE void DeleteTask(Task* task) {
    if (task == nullptr) {
        return;
    }
    task->~Task();
    ReleaseTask(task);
}

ARENA_CODE void SetTaskPriority(Task* task, float priority) {
    task->priority = priority;
    if (task->next == task) {
        return;
    }
    if (task == taskListHead) {
        taskListHead = task->next;
    }
    task->prev->next = task->next;
    task->next->prev = task->prev;
    LinkByPriority(task);
}

ARENA_CODE void UpdateAllTasks() {
    if (taskArenaBase == nullptr) {
        return;
    }
    updatePass = updatePass == 0xFFFFu ? 1u : static_cast<uint16_t>(updatePass + 1u);
    // A task that sorts itself back into the part of the list already run hands the walk a `next`
    // in that part: those tasks are stepped over, not run twice, and the walk still ends on the head.
    // Its new place counts from the draw of this frame on.
    WalkTasks([](Task* t) {
        if (PassOf(t) == updatePass) {
            return;
        }
        MarkPass(t, updatePass);
        t->Update();
    });
    const size_t freeBytes = kTaskArenaSize - static_cast<size_t>(taskArenaTop - taskArenaBase);
    if (freeBytes < kCompactionThreshold || compactionRequest == 1) {
        CompactTaskArena();
        compactionRequest = -1;
    }
}

ARENA_CODE void DrawAllTasks() {
    if (d3dSprite == nullptr) {
        return;
    }
    WalkTasks([](Task* t) { static_cast<TaskEx*>(t)->Draw(d3dSprite); });
}

ARENA_CODE void DrawMusicTasks() {
    if (d3dSprite == nullptr) {
        return;
    }
    WalkTasks([](Task* t) {
        TaskEx* ex = static_cast<TaskEx*>(t);
        if (ex->groupId == TaskGroup::OggMusic) {
            ex->Draw(d3dSprite);
        }
    });
}

ARENA_CODE void CompactTaskArena() {
    if (taskArenaBase == nullptr) {
        return;
    }
    ++listVersion; // tasks move
    uint8_t* oldTop = taskArenaTop;
    uint8_t* dest = taskArenaBase;
    if (taskListHead == nullptr) {
        std::memset(taskArenaBase, 0, kTaskArenaSize);
        taskArenaTop = taskArenaBase;
        return;
    }
    for (uint8_t* p = taskArenaBase; p < oldTop;) {
        Task* block = reinterpret_cast<Task*>(p);
        const uint32_t size = block->size;
        if (block->alive != 0) {
            Task* moved = reinterpret_cast<Task*>(dest);
            if (dest != p) {
                const bool wasHead = block == taskListHead;
                const bool alone = block->next == block;
                // Tasks hold only scalars, arrays and plain structs and no pointer into
                // themselves, so a byte move relocates them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wclass-memaccess"
                std::memmove(dest, p, size);
#pragma GCC diagnostic pop
                if (alone) {
                    moved->prev = moved;
                    moved->next = moved;
                } else {
                    moved->prev->next = moved;
                    moved->next->prev = moved;
                }
                if (wasHead) {
                    taskListHead = moved;
                }
            }
            dest += size;
        }
        p += size;
    }
    if (dest < oldTop) {
        std::memset(dest, 0, static_cast<size_t>(oldTop - dest));
    }
    taskArenaTop = dest;
}

ARENA_CODE void KillOtherTasks(Task* caller) {
    KillAround(caller, [](Task*) { return true; });
    compactionRequest = 1;
}

ARENA_CODE void KillTasksOfGroup(Task* caller, int32_t group) {
    KillAround(caller, [group](Task* t) { return static_cast<TaskEx*>(t)->groupId == group; });
}

ARENA_CODE int32_t CountTasksOfGroup(int32_t group) {
    if (groupCount.version == listVersion && groupCount.group == group && groupCount.count >= 0) {
        return groupCount.count;
    }
    int32_t n = 0;
    WalkTasks([&](Task* t) {
        if (static_cast<TaskEx*>(t)->groupId == group) {
            ++n;
        }
    });
    groupCount = GroupCount{listVersion, group, n};
    return n;
}

ARENA_CODE TaskEx* FindTaskByGroup(int32_t group, int32_t n) {
    Task* t = taskListHead;
    if (t == nullptr) {
        return nullptr;
    }
    int32_t seen = 0;
    const GroupCursor& c = groupCursor;
    if (c.version == listVersion && c.group == group && c.task != nullptr && c.n >= 0 && n >= c.n &&
        static_cast<TaskEx*>(c.task)->groupId == group) {
        if (n == c.n) {
            return static_cast<TaskEx*>(c.task);
        }
        t = c.task->next;
        seen = c.n + 1;
        if (t == taskListHead) {
            return nullptr; // the last task of the list was the group's last
        }
    }
    do {
        TaskEx* ex = static_cast<TaskEx*>(t);
        if (ex->groupId == group) {
            if (seen == n) {
                groupCursor = GroupCursor{listVersion, group, n, t};
                return ex;
            }
            ++seen;
        }
        t = t->next;
    } while (t != taskListHead);
    return nullptr;
}

ARENA_CODE void GetTaskInfo(TaskInfo* info, const Task* task) {
    if (info == nullptr || task == nullptr) {
        return;
    }
    const TaskEx* t = static_cast<const TaskEx*>(task);
    info->kind = t->kind;
    info->groupId = t->groupId;
    info->serial = t->serial;
    info->worldX = t->worldX;
    info->worldY = t->worldY;
    info->screenX = t->screenX;
    info->screenY = t->screenY;
    info->hitHalfW = t->hitHalfW;
    info->hitHalfH = t->hitHalfH;
    info->speed = t->speed;
    info->subState = t->subState;
    info->frame = t->frame;
    info->state = t->state;
    info->hp = t->hp;
    info->maxHp = t->maxHp;
    info->angle = t->angle;
    info->alpha = t->alpha;
    info->counter = t->counter;
    info->counter2 = t->counter2;
    info->tag = t->tag;
    info->hitLayer = t->hitLayer;
    info->linkId = t->linkId;
}
