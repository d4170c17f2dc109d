/*
 * Makes the five ending scenes waiting and starts the first; StartEnding finds nothing to start
 * unless a task of kind kEd1 is already in the Ending group.
 */
#include "EndingScenes.h"

#include "Ed1.h"
#include "Ed2.h"
#include "Ed3.h"
#include "Ed4.h"
#include "Ed6.h"
#include "core/TaskArena.h"

bool CreateEndingScenes() {
    bool all = true;
    // The creation sits before && so one failed scene never skips the creation of the later ones.
    all = CreateTask<Ed1>(0.3011f) != nullptr && all;
    all = CreateTask<Ed2>(0.3011f) != nullptr && all;
    all = CreateTask<Ed3>(0.3012f) != nullptr && all;
    all = CreateTask<Ed4>(0.3013f) != nullptr && all;
    all = CreateTask<Ed6>(0.3014f) != nullptr && all;
    return all;
}

bool StartEnding() {
    const int32_t scenes = CountTasksOfGroup(TaskGroup::Ending);
    for (int32_t n = 0; n < scenes; ++n) {
        TaskEx* t = FindTaskByGroup(TaskGroup::Ending, n);
        if (t != nullptr && t->kind == EndingScene::kEd1) {
            static_cast<EndingScene*>(t)->Start();
            return true;
        }
    }
    return false;
}
