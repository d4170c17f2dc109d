#include "enemies/h/EnemyHHooks.h"

#include <cstdio>

#include "enemies/m/EnemyM.h"
#include "enemies/x/EnemyX.h"
#include "bosses/BossB.h"
#include "core/Task.h"
#include "player/Player.h"

namespace {

EnemyHHooks builtIn;
EnemyHHooks* overrideCalls = nullptr;
bool saidUnlisted = false;
bool saidFeed = false;

} // namespace

EnemyHHooks& EnemyHHooks::Get() {
    return overrideCalls != nullptr ? *overrideCalls : builtIn;
}

void EnemyHHooks::SetOverride(EnemyHHooks* fake) {
    overrideCalls = fake;
}

void EnemyHHooks::ResetReports() {
    saidUnlisted = false;
    saidFeed = false;
}

int32_t EnemyHHooks::ObjectBoxes(const TaskEx* object, float* centreX, float* centreY, int32_t max) {
    const auto* m = static_cast<const EnemyM*>(object);
    int32_t n = m->boxCount < max ? m->boxCount : max;
    n = n < EnemyM::kMaxBoxes ? n : EnemyM::kMaxBoxes;
    for (int32_t j = 0; j < n; ++j) {
        centreX[j] = m->boxX[j];
        centreY[j] = m->boxY[j];
    }
    return n < 0 ? 0 : n;
}

int32_t EnemyHHooks::ObjectSideMark(const TaskEx* object) {
    return static_cast<const EnemyM*>(object)->modeWord;
}

void EnemyHHooks::SetObjectSideMark(TaskEx* object, int32_t mark) {
    static_cast<EnemyM*>(object)->modeWord = mark;
}

// The ship shows the missile warning as its blinking aura: 1 near (red), 2 (yellow), 3 far (cyan),
// -1 none.
void EnemyHHooks::SetMissileAlert(TaskEx* ship, int32_t level) {
    if (ship != nullptr && ship->groupId == TaskGroup::Player) {
        static_cast<Player*>(ship)->auraColour = level;
    }
}

// A message box in the middle of a frame would stall the run; one line on stderr says it instead.
void EnemyHHooks::ReportUnlistedKind(int32_t kind) {
    if (!saidUnlisted) {
        saidUnlisted = true;
        std::fprintf(stderr, "ENEMY_H　該当なし (kind %d)\n", static_cast<int>(kind));
    }
}

// The stage-11 core eats the feeder. Any other task found under its kind takes no feed (said once).
void EnemyHHooks::FeedCore(TaskEx* core, int32_t amount) {
    if (core != nullptr && core->groupId == TaskGroup::Boss &&
        static_cast<Boss*>(core)->Class() == BossClass::BossB) {
        static_cast<BossB*>(core)->Feed(amount);
        return;
    }
    if (!saidFeed) {
        saidFeed = true;
        std::fprintf(stderr, "EnemyH: no core here takes a feed (amount %d skipped)\n",
                     static_cast<int>(amount));
    }
}

float EnemyHHooks::PartParamFloat(const TaskEx* parts, int32_t index, int32_t code) {
    return parts != nullptr ? static_cast<const EnemyX*>(parts)->GetParamFloat(EntryIndex(index), code)
                            : 0.0f;
}

int32_t EnemyHHooks::PartParamInt(const TaskEx* parts, int32_t index, int32_t code) {
    return parts != nullptr ? static_cast<const EnemyX*>(parts)->GetParamInt(EntryIndex(index), code) : 0;
}
