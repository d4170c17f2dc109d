#include "EnemyHHooks.h"

#include <cstdio>

#include "EnemyM.h"
#include "EnemyX.h"
#include "core/Task.h"
#include "player/Player.h"

namespace {

EnemyHHooks builtIn;
EnemyHHooks* overrideCalls = nullptr;
bool saidUnlisted = false;
bool saidFeed = false;
bool saidPartWord = false;

// A word the parts pool does not keep yet: said once, answered with `fallback`.
template <class T> T NotKept(int32_t code, T fallback) {
    if (!saidPartWord) {
        saidPartWord = true;
        std::fprintf(stderr, "EnemyH: the parts pool keeps no word of code %d yet\n", static_cast<int>(code));
    }
    return fallback;
}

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
    saidPartWord = false;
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

// The core that takes the feed has no code-9 call yet: the feed is skipped, said once.
void EnemyHHooks::FeedCore(TaskEx* core, int32_t amount) {
    (void)core;
    if (!saidFeed) {
        saidFeed = true;
        std::fprintf(stderr, "EnemyH: the core takes no feed yet (amount %d skipped)\n",
                     static_cast<int>(amount));
    }
}

float EnemyHHooks::PartParamFloat(const TaskEx* parts, int32_t index, int32_t code) {
    if (parts == nullptr || index < 0 || index >= EnemyX::kEntries) {
        return 0.0f;
    }
    const auto& e = static_cast<const EnemyX*>(parts)->e;
    switch (code) {
    case 3:
        return e.worldX[index];
    case 4:
        return e.worldY[index];
    case 5:
        return e.angle[index];
    case 6:
        return e.scaleX[index];
    case 7:
        return e.scaleY[index];
    case 1:
    case 2:
        return NotKept(code, 0.0f);
    default:
        return 0.0f;
    }
}

// The opacity word is not kept by the parts pool yet: a part reads as fully opaque.
int32_t EnemyHHooks::PartParamInt(const TaskEx* parts, int32_t index, int32_t code) {
    if (parts == nullptr || index < 0 || index >= EnemyX::kEntries) {
        return 0;
    }
    const auto& e = static_cast<const EnemyX*>(parts)->e;
    switch (code) {
    case 1:
        return e.kind[index];
    case 2:
        return NotKept(code, 255);
    case 3:
        return e.hitLayer[index];
    case 10:
        return e.state[index];
    case 11:
        return e.mode[index];
    case 12:
    case 13:
        return NotKept(code, 0);
    default:
        return 0;
    }
}
