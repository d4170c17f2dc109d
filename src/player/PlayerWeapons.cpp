// The ship's weapons: the main weapon into the shot pool, the special weapons' energy and the bomb
// with its gauge.
#include <cmath>

#include "Player.h"
#include "ShipPartners.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect4.h"
#include "text/message.h"

namespace {

// Bit masks tested against keyBits: the main weapon fires only while bit 5 is set, and bit 6
// chooses between dropping a bomb and charging the gauge in SubWeapon.
constexpr uint32_t kMainKey = 1u << 5, kSubKey = 1u << 6;
constexpr float kDegree = 0.0174532924f;
// Indices into the ship's loadout words. A -1 in word 9 turns every Drain into a no-op. A -1 in
// word 5 makes a lost weapon fall back to main weapon 5 instead of the default gun.
constexpr int32_t kEternalWord = 9, kSmartGunWord = 5;
// While rollTimer holds exactly this value, FireMainWeapon returns before any shot.
constexpr int32_t kDiving = 9999;

// One shot: angle A = D - viewAngle, spawned r px along the shot's own flight from the camera.
struct Shot {
    int32_t type;
    float degrees; // the screen direction D
    // Added after the degree conversion, so a spread such as the ±0.75 in the tail shot is given
    // in radians.
    float extraRadians;
    float speed;
    float r;
    float scale;
};

void AddShot(TaskEx* pool, const Shot& s) {
    // Worked case: degrees 90, extraRadians 0, viewAngle 0 gives a ≈ 1.5708. With r 8 the shot
    // spawns at about (cameraX, cameraY - 8).
    const float a = s.degrees * kDegree + s.extraRadians - viewAngle;
    const float x = cameraX - s.r * std::cos(a);
    const float y = cameraY - s.r * std::sin(a);
    // The position is computed either way; without a shot pool task nothing is added.
    if (pool != nullptr) {
        ShipPartners::Get().MyShot2AddShot(pool, s.type, x, y, s.speed, 0, a, s.scale, 0);
    }
}

} // namespace

float Player::EnergyFactor() const {
    // A par of 0 (the attract run's) never needs the factor; it stays 1 rather than dividing by 0.
    if (energyPar == 0) {
        return 1.0f;
    }
    // The factor grows linearly with the scene frame: with a par of 3600, frame 1800 gives 1.5, so
    // every drain is half as large again.
    return static_cast<float>(static_cast<uint32_t>(sceneFrame)) / static_cast<float>(energyPar) + 1.0f;
}

void Player::Drain(float amount) {
    // The ETERNAL word at -1 makes every drain, per shot or per call of DrainAndLoseWeapon, leave
    // energy untouched.
    if (loadout[kEternalWord] != -1) {
        energy -= amount;
    }
}

void Player::FireMainWeapon() {
    TaskEx* pool = FindTaskByGroup(TaskGroup::MyShot2, 0);
    // Three gates: the main key is held, the ship is not diving, and fireCooldown has reached
    // fireInterval. Zeroing it on a shot restarts the wait, so fireInterval (65 or 80 as set in
    // DrainAndLoseWeapon) paces the gun.
    if ((keyBits & kMainKey) == 0 || rollTimer == kDiving || fireCooldown < fireInterval) {
        return;
    }
    fireCooldown = 0;
    const float fs = forwardSpeed;
    switch (mainWeapon) {
    case kDefaultGun: {
        const int32_t r = GameRand();
        // For a non-negative r the direction is 86 to 95 degrees: r = 1234 gives 4, so 90 degrees,
        // straight along the view.
        const float d = static_cast<float>(86 + r % 10);
        if (pool != nullptr) {
            AddShot(pool, {0, d, 0.0f, -(24.0f + fs), 8.0f, 1.0f});
            // Here the sound needs a pool; in cases 0 to 4 the sound plays and energy drains even
            // when no pool exists.
            PlaySe(2);
        }
        return;
    }
    case 5: {
        const int32_t r = GameRand();
        const float d = static_cast<float>(86 + r % 10);
        const float a = d * kDegree - viewAngle;
        // Two parallel shots, moved 8 px sideways: the right one first.
        for (float side : {1.57075f, -1.57075f}) {
            const float x = cameraX - 8.0f * std::cos(a + side);
            const float y = cameraY - 8.0f * std::sin(a + side);
            if (pool != nullptr) {
                ShipPartners::Get().MyShot2AddShot(pool, 0, x, y, -(24.0f + fs), 0, a, 1.0f, 0);
            }
        }
        PlaySe(2);
        return;
    }
    case 0:
        AddShot(pool, {1, 90.0f, 0.0f, -(24.0f + fs), 8.0f, 1.0f});
        PlaySe(55);
        Drain(1.0f * EnergyFactor());
        return;
    case 1:
        // The laser passes the current energy in the speed slot and spawns 267 px out; it drains a
        // tenth of the wide shot's amount.
        AddShot(pool, {10, 90.0f, 0.0f, energy, 267.0f, 1.0f});
        PlaySe(56);
        Drain(0.1f * EnergyFactor());
        return;
    case 2:
        // Three shots go backwards at 270 degrees (one straight, two at ±0.75 rad and slower at
        // 20), plus one forwards. An r of 0 spawns all of them at the camera.
        AddShot(pool, {4, 270.0f, 0.0f, -(24.0f + fs), 0.0f, 1.0f});
        AddShot(pool, {4, 270.0f, 0.75f, -(20.0f + fs), 0.0f, 1.0f});
        AddShot(pool, {4, 270.0f, -0.75f, -(20.0f + fs), 0.0f, 1.0f});
        AddShot(pool, {4, 90.0f, 0.0f, -(24.0f + fs), 0.0f, 1.0f});
        PlaySe(43);
        Drain(0.2f * EnergyFactor());
        return;
    case 3: {
        AddShot(pool, {5, 90.0f, 0.0f, -(24.0f + fs), 16.0f, 1.0f});
        const int32_t r1 = GameRand();
        // For non-negative random values these shots spread over 90–179, 135–224, 0–89 and -45–44
        // degrees, around the one fixed forward shot.
        AddShot(pool, {5, static_cast<float>(90 + r1 % 90), 0.0f, -(24.0f + fs), 0.0f, 1.0f});
        const int32_t r2 = GameRand();
        AddShot(pool, {5, static_cast<float>(135 + r2 % 90), 0.0f, -(24.0f + fs), 0.0f, 1.0f});
        const int32_t r3 = GameRand();
        AddShot(pool, {5, static_cast<float>(r3 % 90), 0.0f, -(24.0f + fs), 0.0f, 1.0f});
        const int32_t r4 = GameRand();
        AddShot(pool, {5, static_cast<float>(r4 % 90 - 45), 0.0f, -(24.0f + fs), 0.0f, 1.0f});
        PlaySe(32);
        Drain(1.0f * EnergyFactor());
        return;
    }
    case 4:
        AddShot(pool, {6, 90.0f, 0.0f, -(24.0f + fs), 8.0f, 0.25f});
        PlaySe(82);
        Drain(2.0f * EnergyFactor());
        return;
    default:
        return; // 6-76 fire nothing
    }
}

void Player::DrainAndLoseWeapon() {
    // Only main weapons 0 to 4 drain per call; the default gun and weapon 5 never run out.
    if (mainWeapon < 0 || mainWeapon > 4) {
        return;
    }
    Drain(0.05f * EnergyFactor());
    // The weapon is lost only once energy is at or below 0. For example, 0.03 minus a drain of
    // 0.05 leaves -0.02, and the weapon goes.
    if (energy > 0.0f) {
        return;
    }
    // A word of 0 makes the board show this weapon's price again, so it must be developed anew.
    loadout[mainWeapon] = 0;
    // The energy is refilled for whatever weapon the ship is given next.
    energy = energyMax;
    PlaySe(27);
    int32_t icon = 10;
    if (loadout[kSmartGunWord] == -1) {
        fireInterval = 80;
        mainWeapon = 5;
        icon = 0;
    } else {
        fireInterval = 65;
        mainWeapon = kDefaultGun;
    }
    SetWeaponIcon(icon);
}

void Player::SubWeapon() {
    if ((keyBits & kSubKey) != 0) {
        // A bomb needs the gauge at the level-1 mark of 64. Below it the refusal sound plays only
        // after the key was released since the last bomb, when the latch is -1.
        if (hp >= 64.0f) {
            DropBomb();
        } else if (bombKeyLatch == -1) {
            PlaySe(25);
        }
        return;
    }
    // The latch of 1 set by DropBomb turns to -1 on the first frame the sub key is up.
    if (bombKeyLatch == 1) {
        bombKeyLatch = -1;
    }
    // The gauge charges only on frames the sub key is not held.
    ChargeBombGauge();
}

void Player::DropBomb() {
    // Level 0 gives a radius of 96, level 3 gives 288 and level 4 gives 352.
    const float radius = 96.0f + 64.0f * static_cast<float>(bombLevel);
    PlaySe(34);
    if (auto* rings = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0))) {
        // The ring scale is radius / 64, for example 1.5 for a level-0 bomb.
        rings->AddEntry(50, cameraX, cameraY, radius / 64.0f, 0.0f, 0);
    }
    ShipPartners& partners = ShipPartners::Get();
    if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyL, 0)) {
        // Each enemy group takes 64 damage inside the circle around the ship's screen position;
        // enemy shots inside it are cancelled instead of damaged.
        partners.EnemyLDamageInCircle(pool, screenX, screenY, radius, 64.0f);
    }
    if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0)) {
        partners.EnemyHDamageInCircle(pool, screenX, screenY, radius, 64.0f);
    }
    if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyShot2, 0)) {
        partners.EnemyShot2CancelShotsInCircle(pool, screenX, screenY, radius);
    }
    if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyX, 0)) {
        partners.EnemyXDamageInCircle(pool, screenX, screenY, radius, 64.0f);
    }
    // A bomb spends the whole gauge and level. A latch of 1 keeps the refusal sound quiet until
    // the key is released.
    hp = 0.0f;
    bombLevel = 0;
    bombKeyLatch = 1;
}

void Player::BombBanner(const char* text) {
    CreateTask<message>(0.99f, counter2, text, 7, 924.0f, 522.0f, 1, 0.75f, 0.0f);
}

void Player::ChargeBombGauge() {
    if (hp >= maxHp) {
        return;
    }
    // At 0.2 per frame, an empty gauge reaches the level-1 mark of 64 after 320 frames.
    hp += 0.2f;
    int32_t level = -1;
    // Levels rise one step at a time, each only from the level before it. Passing 64 with
    // bombLevel 0 gives level 1, but the same hp at level 2 gives nothing.
    if (hp >= 64.0f && hp < 128.0f && bombLevel == 0) {
        level = 1;
    } else if (hp > 128.0f && hp < 192.0f && bombLevel == 1) {
        level = 2;
    } else if (hp > 192.0f && hp < 255.0f && bombLevel == 2) {
        level = 3;
    } else if (hp > 255.0f && bombLevel >= 3) {
        bombLevel = 4;
        hp = maxHp;
        PlaySe(26);
        BombBanner("LV4 COMPLETION");
        return;
    }
    if (level == -1) {
        // A step that reaches no new level still stops at the full mark: a gauge left just short
        // of it (the 0.1 a dock takes on entry, when the ship leaves before the resupply) would
        // otherwise end up over its maximum.
        if (hp > maxHp) {
            hp = maxHp;
        }
        return;
    }
    bombLevel = level;
    // Index 0 is never read, because level is 1 to 3 when this line runs.
    static const char* const kBanners[] = {"", "LV1 COMPLETION", "LV2 COMPLETION", "LV3 COMPLETION"};
    BombBanner(kBanners[level]);
    // The sound tells a gauge clamped to maxHp (26) apart from one still below it (16).
    if (hp > maxHp) {
        hp = maxHp;
        PlaySe(26);
    } else {
        PlaySe(16);
    }
}
