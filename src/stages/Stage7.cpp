#include "Stage7.h"

#include "StagePartners.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "hud/Score.h"
#include "hud/ScoreInfo.h"
#include "player/Player.h"

namespace {

constexpr int32_t kWaveOwner = 99999;
constexpr int32_t kItemOwner = 2;
constexpr float kItemX = 3088.0f, kItemY = 1520.0f;
constexpr int32_t kPlayerDestroyed = 45;
constexpr int32_t kLocked = 99;

// An offset at least 200 px from the camera: [-399, -201] or [200, 400].
float RoamingOffset() {
    const int32_t r = GameRand();
    const int32_t d = 200 - r % 400;
    return static_cast<float>(d >= 0 ? d + 200 : d - 200);
}

bool TailShotLocked(const TaskEx* player) {
    return player != nullptr && static_cast<const Player*>(player)->loadout[Stage7::kTailShotCode] == kLocked;
}

} // namespace

Stage7::Stage7(int32_t mode) {
    hitLayer = -1; // the secret cells look deadly until the ship stands on one
    Construct(mode);
}

int32_t Stage7::ObjectKind(int32_t value, bool secrets) {
    if (value >= 40 && value <= 63) {
        return 700 + 5 * (63 - value);
    }
    if (value >= 36 && value <= 39) {
        return 850 + 5 * (39 - value);
    }
    if (secrets && value == 30) {
        return 850;
    }
    if (secrets && value == 23) {
        return 805;
    }
    return -1;
}

void Stage7::ConstructTail() {
    // With TAIL SHOT developed already the secret has nothing to give.
    const TaskEx* player = FindTaskByGroup(TaskGroup::Player, 0);
    if (player != nullptr && !TailShotLocked(player)) {
        hiddenItemCount = kNothingHidden;
    }
}

bool Stage7::PlaceObject(int32_t row, int32_t col, int32_t value) {
    const int32_t k = ObjectKind(value, true);
    if (k < 0) {
        return false;
    }
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyL, 0);
    if (pool == nullptr) {
        return false; // the cell stays free for a later scan
    }
    const bool secretCode = value == 23 || value == 30;
    const int32_t owner = secretCode && hiddenItemCount == kNothingHidden ? 9999 : value;
    // A full pool drops the entry; the cell is raised and the serial taken all the same.
    StagePartners::Get().AddEnemyL(pool, k, static_cast<float>(col * 32), static_cast<float>(row * 32), 0.0f,
                                   objectSerial++, owner, 9999);
    return true;
}

void Stage7::OnScript() {
    if (sceneFrame == 0) {
        PlaceObjectsNearCamera(4);
        OpenWindowMessage(Params().startMessage, 1, 336.0f, 400, 1);
        StartClouds();
    }
    if (difficulty != 29) {
        Waves();
    }
}

void Stage7::Waves() {
    StagePartners& parts = StagePartners::Get();
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0);
    if (sceneFrame > 200 && spawnTimer == 0 && pool != nullptr &&
        parts.CountEnemyHKind(pool, kWaveKind) == 0) {
        spawnTimer = 1;
    }
    if (spawnTimer == 0) {
        return;
    }
    if (playerDockState == 2) {
        ++spawnTimer;
    }
    if (spawnTimer <= 400) {
        return;
    }
    // Drawn in every frame of the wave, whether or not a fighter comes in it.
    const float dx = RoamingOffset();
    const float dy = RoamingOffset();
    if (spawnTimer % 30 == 0) {
        const int32_t serial = objectSerial++;
        if (pool != nullptr) {
            parts.AddEnemyH(pool, kWaveKind, cameraX + dx, cameraY + dy, 0.0f, serial, kWaveOwner);
        }
    }
    if (spawnTimer > 490) {
        spawnTimer = 0;
    }
    ++timedSpawnCount;
}

void Stage7::AfterScroll() {
    SecretCell();
}

void Stage7::SecretCell() {
    const int32_t v = TileAt(cameraX, cameraY);
    if (v != kSecret) {
        hitLayer = -1;
        return;
    }
    const TaskEx* player = FindTaskByGroup(TaskGroup::Player, 0);
    TaskInfo info{};
    if (player != nullptr) {
        GetTaskInfo(&info, player);
    }
    if (player != nullptr && info.state == kPlayerDestroyed) {
        return; // a wreck on the cell changes nothing
    }
    hitLayer = 1;
    if (hiddenItemCount != 0) {
        return;
    }
    hiddenItemCount = kItemPlaced;
    PlaySe(kItemSound);
    if (TailShotLocked(player)) {
        const int32_t serial = objectSerial++;
        if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0)) {
            StagePartners::Get().AddEnemyH(pool, kHiddenItemKind, kItemX, kItemY, 0.0f, serial, kItemOwner);
        }
    } else {
        hiddenItemCount = kNothingHidden;
    }
}

int32_t Stage7::TileFor(int32_t value, int32_t& underlay) const {
    underlay = -1;
    return value == kSecret && hitLayer != 1 ? kDeadly : value;
}

void Stage7::RankingSum(const Score* score, const ScoreInfo& info) {
    // No target term, no clamp and no bound on the score part.
    if (score != nullptr) {
        rankingPoints += static_cast<int32_t>(score->score) / 2000;
    }
    rankingPoints += 10 * info.overBreakCount + 40;
    if (difficulty == 29) {
        rankingPoints += 70;
    }
}
