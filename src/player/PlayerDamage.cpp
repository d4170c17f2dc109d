// The ship's damage: the one way to hurt it, gauge refills and the terrain test.
#include "LifePartners.h"
#include "Player.h"
#include "Shield.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Explosion.h"
#include "hud/Score.h"
#include "stages/StageBase.h"
#include "text/message.h"

namespace {

// Tally indexes passed to Score::BumpTally: heavy hits (kind 1) use kTallyFullHit and the other
// non-enemy kinds use kTallyLightHit.
constexpr int32_t kTallyFullHit = 2, kTallyLightHit = 5;
// Damage at or above this passes the protected and docking gates of TakeDamage. Damage above it
// skips the shield and destroys the ship.
constexpr float kOverwhelming = 99990.0f;

// The sound of a hit the shield absorbs, by damage kind (0 none).
int32_t AbsorbSound(int32_t damageKind) {
    switch (damageKind) {
    case 0:
        return 62;
    case 1:
        return 41;
    case 2:
        return 87;
    default:
        return 0;
    }
}

void ShieldBanner(const char* text) {
    // The banner is centred 40 pixels below the view anchor.
    CreateTask<message>(0.99f, 0, text, 5, viewAnchorX, viewAnchorY + 40.0f, 1, 1.0f, 0.0f);
}

void SetGaugeState(int32_t gaugeState) {
    // The gauge task's state is set to -1 when the shield system goes down and to 1 when it
    // recovers; nothing happens if the task is absent.
    if (TaskEx* gauge = FindTaskByGroup(TaskGroup::Shield, 0)) {
        gauge->state = gaugeState;
    }
}

struct HarmfulCell {
    int32_t stage, cell;
    float damage;
};

// Each entry holds a stage, a tile id and the damage for touching that tile. On stages 7 and 13
// the damage exceeds kOverwhelming, so the tile destroys the ship even with the shield up.
constexpr HarmfulCell kHarmfulCells[] = {
    {7, 7, 987654.0f},
    {10, 32, 10.0f},
    {11, 125, 128.0f},
    {13, 7, 987654.0f},
};

} // namespace

void Player::TakeDamage(int32_t damageKind, float damage) {
    // The gates run in order: ignored states first; then the Protected state, or a dock state
    // other than 2, which lets only overwhelming damage through; then phases 9 and 11, hit state
    // 62, zero damage or a hit already taken this frame.
    if (state == PlayerState::Docked || state == PlayerState::Destroyed || state == PlayerState::Blinking ||
        state == PlayerState::Leaving) {
        return;
    }
    if ((state == PlayerState::ShieldDown || playerDockState != 2) && damage < kOverwhelming) {
        return;
    }
    if (gamePhase == 9 || gamePhase == 11 || playerHitState == 62 || damage == 0.0f || hitThisFrame == 1) {
        return;
    }
    if (damageKind != 2) {
        if (auto* score = static_cast<Score*>(FindTaskByGroup(TaskGroup::Score, 0))) {
            score->BumpTally(damageKind == 1 ? kTallyFullHit : kTallyLightHit, 0);
        }
    }
    // Explosions are placed just above the ship's own priority.
    const float effectPriority = priority + 0.001f;
    if (damage <= kOverwhelming) {
        if (shieldWorking != -1) {
            // The shield floors at 0. Shield 40 hit for 30 leaves 10 and is absorbed; hit for 50
            // it drops to 0 and the system goes down.
            shield = damage >= shield ? 0.0f : shield - damage;
            protectActive = 1;
            protectTimer = 0;
            if (shield >= 1.0f) {
                if (const int32_t sound = AbsorbSound(damageKind)) {
                    PlaySe(sound);
                }
                hitThisFrame = 1;
                return;
            }
            // A hit that breaks the shield does not destroy the ship. The shield is left at 0.1
            // and the state becomes Protected, so only overwhelming damage can follow.
            PlaySe(41);
            shield = 0.1f;
            shieldWorking = -1;
            SetGaugeState(-1);
            state = PlayerState::ShieldDown;
            ShieldBanner("SHIELD SYSTEM DOWN");
            PlaySe(44);
            return;
        }
        // The shield system is down: the ship breaks up.
        const int32_t pieces = GameRand() % 5;
        for (int32_t i = 0; i < pieces; ++i) {
            const int32_t rs = GameRand();
            const float s = static_cast<float>(rs % 30) / 100.0f + 0.5f;
            void* block = AllocTask(sizeof(Explosion), effectPriority);
            if (block == nullptr) {
                continue;
            }
            const int32_t ry = GameRand();
            const float vy = static_cast<float>(ry % 80) / 10.0f - 4.0f;
            const int32_t rx = GameRand();
            const float vx = static_cast<float>(rx % 80) / 10.0f - 4.0f;
            new (block) Explosion(3, worldX, worldY, s, s, vx, vy);
        }
    }
    // This point is reached only with the shield system down or with damage above kOverwhelming.
    CreateTask<Explosion>(effectPriority, 0, worldX, worldY, 1.5f, 1.5f, 0.0f, 0.0f);
    PlaySe(21);
    state = PlayerState::Destroyed;
    if (TaskEx* shots = FindTaskByGroup(TaskGroup::MyShot2, 0)) {
        LifePartners::Get().MyShot2ExplodeAllShots(shots);
    }
}

int32_t Player::RefillGauge(int32_t gauge, int32_t amount) {
    switch (gauge) {
    case 0:
        // Each "already full" test is exact equality. An hp refill stops at maxHp − 0.1, so hp 60
        // of 64 plus 10 gives 63.9, and a later refill still returns 1.
        if (hp == maxHp) {
            return 0;
        }
        hp += static_cast<float>(amount);
        if (hp >= maxHp) {
            hp = maxHp - 0.1f; // the charging completes the gauge, with its banners
        }
        return 1;
    case 1:
        if (shield == shieldMax) {
            return 0;
        }
        shield += static_cast<float>(amount);
        // The shield clamps at its maximum. Only a refill that reaches full brings a downed shield
        // system back, with the chime timer, sound, gauge state and banner.
        if (shield >= shieldMax) {
            shield = shieldMax;
            if (shieldWorking == -1) {
                shieldWorking = 1;
                chimeTimer = 30;
                PlaySe(38);
                SetGaugeState(1);
                ShieldBanner("SHIELD RECOVERY");
            }
        }
        return 1;
    case 2:
        if (energy == energyMax) {
            return 0;
        }
        energy += static_cast<float>(amount);
        if (energy > energyMax) {
            energy = energyMax;
        }
        return 1;
    default:
        // Unknown gauge numbers change nothing and still return 1.
        return 1;
    }
}

int32_t Player::HitTestTerrain(float x, float y) {
    // The first entry whose stage matches decides the result. Every path returns 1. Damage is
    // dealt only in the Flying state and outside hit state 62, as a light hit (kind 0).
    for (const HarmfulCell& h : kHarmfulCells) {
        if (h.stage != stageId) {
            continue;
        }
        auto* stage = static_cast<StageBase*>(FindTaskByGroup(TaskGroup::Stage, 0));
        if (stage == nullptr) {
            return 1;
        }
        if (stage->TileAt(x, y) == h.cell && state == PlayerState::Flying && playerHitState != 62) {
            TakeDamage(0, h.damage);
        }
        return 1;
    }
    return 1;
}
