/*
 * Runs stage 4, which starts directly in the boss sequence. ConstructTail places the ground guns
 * before setting the boss state, phase 11 and frame 0. The boss steps show the title at clear
 * count 775; once the boss is down, they clear the escorts and move to phase 31.
 */
#include "Stage4.h"

#include "StagePartners.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "player/Player.h"

Stage4::Stage4(int32_t mode) {
    Construct(mode);
}

void Stage4::ConstructTail() {
    PlaceGuns();
    state = kStateBoss;
    gamePhase = 11;
    sceneFrame = 0;
}

void Stage4::PlaceGuns() {
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyL, 0);
    // Drawn whether or not there is a pool to place into.
    const int32_t r = GameRand() % 190;
    if (pool == nullptr) {
        return;
    }
    const auto* player = static_cast<const Player*>(FindTaskByGroup(TaskGroup::Player, 0));
    const bool optionLocked = player != nullptr && player->loadout[kOptionCode] == 99;
    StagePartners& parts = StagePartners::Get();
    int32_t k = 0;
    // Gun cells are counted column by column. The r-th one gets the hidden item when the option
    // pods are locked, and nothing otherwise. When there are only r or fewer gun cells, every cell
    // gets a gun.
    for (int32_t col = 0; col < mapCols; ++col) {
        for (int32_t row = 0; row < mapRows; ++row) {
            if (cells[row * kCapacity + col] != kGunCell) {
                continue;
            }
            const float x = static_cast<float>(col * 32 + 16), y = static_cast<float>(row * 32 + 16);
            if (k != r) {
                parts.AddEnemyL(pool, kGunKind, x, y, 0.0f, objectSerial++, 0, 9999);
            } else if (optionLocked) {
                parts.AddEnemyL(pool, kHiddenItemKind, x, y, 0.0f, objectSerial++, 0, 9999);
            }
            ++k;
        }
    }
}

void Stage4::OnBossStep(int32_t clearCount) {
    if (clearCount == 775) {
        ShowLine(Params().titleText, viewAnchorX, 328.0f, 1, 1.25f, 0.9f, 1000);
    }
}

void Stage4::BossDownStep() {
    // The escorts left die with the boss; each still counts in bossFrame.
    if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0)) {
        StagePartners::Get().ClearEnemyH(pool, 2);
    }
    gamePhase = 31;
}

int32_t Stage4::TileFor(int32_t value, int32_t& underlay) const {
    underlay = -1;
    // Holes give -1 and every other value is kept; no underlay is ever given.
    return value == kHole ? -1 : value;
}
