#include "EnemyHHooks.h"

#include <cstdio>

#include "core/Task.h"

namespace {

bool saidBoxes = false, saidMark = false, saidAlert = false, saidUnlisted = false;

void SayOnce(bool& said, const char* what) {
    if (!said) {
        said = true;
        std::fprintf(stderr, "%s: not in the game yet, call dropped\n", what);
    }
}

int32_t ObjectBoxes(const TaskEx*, float*, float*, int32_t) {
    SayOnce(saidBoxes, "EnemyM hit boxes");
    return 0;
}

int32_t ObjectSideMark(const TaskEx*) {
    SayOnce(saidMark, "EnemyM side mark");
    return 0;
}

void SetObjectSideMark(TaskEx*, int32_t) {
    SayOnce(saidMark, "EnemyM side mark");
}

void SetMissileAlert(TaskEx*, int32_t) {
    SayOnce(saidAlert, "Player::missileAlert");
}

// A message box in the middle of a frame would stall the run; one line on stderr says it instead.
void ReportUnlistedKind(int32_t kind) {
    if (!saidUnlisted) {
        saidUnlisted = true;
        std::fprintf(stderr, "ENEMY_H　該当なし (kind %d)\n",
                     static_cast<int>(kind));
    }
}

constexpr EnemyHHooks kGameRoutes{ObjectBoxes, ObjectSideMark, SetObjectSideMark, SetMissileAlert,
                                  ReportUnlistedKind};

} // namespace

EnemyHHooks enemyHHooks = kGameRoutes;

void ResetEnemyHHooks() {
    enemyHHooks = kGameRoutes;
    saidUnlisted = false;
}
