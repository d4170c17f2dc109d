#pragma once
// The task arena: one 8 MB block from which every task is allocated, one circular task list sorted
// by ascending priority, the update and draw passes, and compaction of released blocks.
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "Task.h"

namespace platform {
class Sprite;
}

constexpr uint32_t kTaskArenaSize = 8u * 1024u * 1024u;
constexpr uint32_t kCompactionThreshold = 2u * 1024u * 1024u;

extern uint8_t* taskArenaBase;
extern uint8_t* taskArenaTop;
extern Task* taskListHead;
extern int32_t compactionRequest;

void InitTaskArena();
void ShutdownTaskArena();
void* AllocTask(uint32_t size, float priority);
void ReleaseTask(Task* task);
// Deletes a task: its destructor body, then ReleaseTask. The memory stays until compaction.
void DeleteTask(Task* task);
void SetTaskPriority(Task* task, float priority);
void UpdateAllTasks();
void DrawAllTasks();
void DrawMusicTasks();
void CompactTaskArena();
void KillOtherTasks(Task* caller);
void KillTasksOfGroup(Task* caller, int32_t group);
int32_t CountTasksOfGroup(int32_t group);
TaskEx* FindTaskByGroup(int32_t group, int32_t n);
void GetTaskInfo(TaskInfo* info, const Task* task);

// Allocates a block for T at `priority` and constructs T in it; null when the arena is full.
template <class T, class... Args> T* CreateTask(float priority, Args&&... args) {
    void* block = AllocTask(static_cast<uint32_t>(sizeof(T)), priority);
    if (block == nullptr) {
        return nullptr;
    }
    if constexpr (sizeof...(Args) == 0) {
        // Default-initialised, never value-initialised: T() would zero the block, header included,
        // for a class whose constructor is not user-provided.
        return new (block) T;
    } else {
        return new (block) T(std::forward<Args>(args)...);
    }
}
