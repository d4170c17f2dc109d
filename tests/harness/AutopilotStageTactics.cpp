// The stages whose ground or fire asks for tactics of their own, before the pilot's usual flight.
#include <cmath>
#include <iterator>

#include "Autopilot.h"
#include "core/KeyGet.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/h/EnemyH.h"
#include "player/Player.h"
#include "player/mother.h"

namespace {

using namespace KeyBit;

// Stage 11's crawlers come over the blocks and cling to it, draining the shield a frame at a time,
// and its fighters follow.
constexpr int32_t kStage11Threats[] = {1, 17, 18};
constexpr float kThreatReach = 320.0f; // shot down before they reach the ship

} // namespace

uint32_t Autopilot::StageTactics() {
    if (playerDockState != 2 || FindTaskByGroup(TaskGroup::SelectWeapon, 0) != nullptr) {
        return 0; // docked, launching, on the board: the usual keys
    }
    if (stageId == 9 || stageId == 11) {
        ShieldByTheHangar();
    }
    switch (stageId) {
    case 6:
        return HeavyFireKeys();
    case 7:
        return gamePhase == 13 ? Stage7BossKeys() : 0;
    case 9:
        if (const uint32_t fire = HeavyFireKeys(); fire != 0) {
            return fire;
        }
        return Stage9Keys(dodge_);
    case 11:
        if (const uint32_t solid = SolidBlockKeys(); solid != 0) {
            return solid;
        }
        if (const uint32_t shake = ShakeOffKeys(); shake != 0) {
            return shake;
        }
        if (const uint32_t orb = OrbKeys(); orb != 0) {
            return orb;
        }
        if (const uint32_t threats =
                dockWanted_ ? 0u : CloseThreatKeys(kStage11Threats, std::size(kStage11Threats));
            threats != 0) {
            return threats;
        }
        return BlockKeys();
    case 12:
        return Stage12Keys();
    default:
        return 0;
    }
}

// The nearest enemy of the kinds given coming within reach: turned to and shot, the ship backing
// off while it turns.
uint32_t Autopilot::CloseThreatKeys(const int32_t* kinds, size_t count) {
    const auto* hp = static_cast<const EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
    if (hp == nullptr || !dodging_ || playerDockState != 2 ||
        FindTaskByGroup(TaskGroup::SelectWeapon, 0) != nullptr) {
        return 0;
    }
    float best = kThreatReach, bx = 0.0f, by = 0.0f;
    for (int32_t i = 0; i < hp->usedCount() && i < EnemyH::kEntries; ++i) {
        bool listed = false;
        for (size_t k = 0; k < count; ++k) {
            listed = listed || hp->e.kind[i] == kinds[k];
        }
        if (!listed || hp->e.hitLayer[i] != 76 || hp->e.hp[i] <= 0.0f || hp->e.hp[i] >= 9999.0f) {
            continue;
        }
        const float dx = hp->e.boxX[i] - viewAnchorX, dy = hp->e.boxY[i] - viewAnchorY;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d < best) {
            best = d, bx = dx, by = dy;
        }
    }
    if (best >= kThreatReach) {
        return 0;
    }
    aim_ = Aim::Enemy;
    aimX = bx, aimY = by;
    uint32_t keys = FlyToward(bx, by, 200.0f, false);
    if (std::fabs(std::atan2(bx, -by)) < 0.3f) {
        keys |= MainWeapon;
    }
    return keys;
}

// With the shield half gone, back to the mother ship: docked, the shield fills again at once (the
// usual flight docks once it sees the dock light; from afar the ship first flies toward the hull).
void Autopilot::ShieldByTheHangar() {
    const auto* ship = static_cast<const Player*>(FindTaskByGroup(TaskGroup::Player, 0));
    if (ship == nullptr || playerDockState != 2 || gamePhase != 2 || dockWanted_ || !dodging_) {
        return;
    }
    if (ship->shieldWorking == -1 || ship->shield < ship->shieldMax * 0.5f) {
        dockWanted_ = true;
    }
}

// The hull of the mother ship, from the ship on the screen, while a visit is wanted.
bool Autopilot::TowardTheHull(float& dx, float& dy) const {
    if (!dockWanted_ || (stageId != 9 && stageId != 11)) {
        return false;
    }
    const int32_t n = CountTasksOfGroup(TaskGroup::Mother);
    for (int32_t k = 0; k < n; ++k) {
        const auto* part = static_cast<const mother*>(FindTaskByGroup(TaskGroup::Mother, k));
        if (part != nullptr && part->kind == mother::kHull) {
            dx = part->screenX - viewAnchorX, dy = part->screenY - viewAnchorY;
            return true;
        }
    }
    return false;
}
