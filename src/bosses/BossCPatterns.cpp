// The final boss's volleys: one run of a pattern each time the fire gate finds the flag set.
#include <cmath>

#include "BossC.h"
#include "BossLinks.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/globals.h"

namespace {

constexpr float kRightAngle = 1.5707963705f;
constexpr float kDegree = 0.01745329238f;

// Up to `range` whole degrees either side, as the gun's spread is drawn: (r % (2 range + 1) - range),
// in radians with the divisor given.
double Spread(int32_t r, int32_t range, double divisor) {
    return static_cast<double>(r % (2 * range + 1) - range) * 3.1415927 / divisor;
}

float FastSpeed(float own) {
    const int32_t r = GameRand();
    return static_cast<float>(static_cast<double>(r % 7000) / 1000.0 + 5.0 + static_cast<double>(own));
}

} // namespace

bool BossC::FirePattern(int32_t pattern) {
    switch (pattern) {
    case 3:
        FirePatternHatchGun();
        break;
    case 4:
        FirePatternGun();
        break;
    case 5:
        FirePatternCannon();
        break;
    case 15:
        FirePatternCharge();
        break;
    case 28:
        FirePatternLaser();
        break;
    case 29:
        FirePatternSpread();
        break;
    case 30:
        FirePatternStream();
        break;
    default:
        break;
    }
    return true;
}

// A flash at the hatch gun's muzzle and one fast bullet up to 45 degrees off its side.
void BossC::FirePatternHatchGun() {
    PlaySe(107);
    const float mx = worldX - std::cos(angle - 1.57f) * 32.0f;
    const float my = worldY - std::sin(angle - 1.57f) * 32.0f;
    const int32_t r = GameRand();
    const float d = static_cast<float>(static_cast<double>(angle + kRightAngle) + Spread(r, 45, 180.0));
    if (!BossLinks::HasShotPool()) {
        return;
    }
    BossLinks::AddShot(995, mx, my, d, 0.0f, 0, 1.0f, 0);
    BossLinks::AddShot(31, mx, my, d, FastSpeed(speed), 0, 1.5f, 0);
}

// The small gun: the same pair, up to 30 degrees off.
void BossC::FirePatternGun() {
    PlaySe(23);
    const float mx = worldX - std::cos(angle - 1.57f) * 8.0f;
    const float my = worldY - std::sin(angle - 1.57f) * 8.0f;
    const int32_t r = GameRand();
    const float d = static_cast<float>(static_cast<double>(angle + kRightAngle) + Spread(r, 45, 270.0));
    if (!BossLinks::HasShotPool()) {
        return;
    }
    BossLinks::AddShot(995, mx, my, d, 0.0f, 0, 1.0f, 0);
    BossLinks::AddShot(3, mx, my, d, FastSpeed(speed), 0, 1.5f, 0);
}

// A cannon's fan of five, 70 to 110 degrees off the barrel.
void BossC::FirePatternCannon() {
    const float mx = worldX + std::cos(angle - kRightAngle) * (scaleX * -10.0f);
    const float my = worldY + std::sin(angle - kRightAngle) * (scaleX * -10.0f);
    for (int32_t i = 0; i < 5; ++i) {
        BossLinks::AddShot(31, mx, my, angle + static_cast<float>(i * 10 + 70) * kDegree, 8.0f, 0, 1.0f, 0);
    }
}

// The charge's ring: 24 degrees on per frame of the scene.
void BossC::FirePatternCharge() {
    const uint32_t turn = static_cast<uint32_t>(sceneFrame) * 24u;
    BossLinks::AddShot(31, worldX, worldY, static_cast<float>(turn) * kDegree, 6.0f, 0, 1.0f, 0);
}

void BossC::FirePatternLaser() {
    PlaySe(32);
    const float mx = worldX + std::cos(angle - kRightAngle) * (scaleX * -40.0f);
    const float my = worldY + std::sin(angle - kRightAngle) * (scaleX * -40.0f);
    BossLinks::AddShot(15, mx, my, angle + kRightAngle, 16.0f, 0, 1.0f, 0);
}

// One slow heavy bullet up to a radian either side of the ship; the pool takes the angle negated.
void BossC::FirePatternSpread() {
    float d = std::atan2(cameraY - worldY, cameraX - worldX) - 1.0f;
    const int32_t r = GameRand();
    d = static_cast<float>(static_cast<double>(d) + static_cast<double>(r % 2000) / 1000.0);
    PlaySe(32);
    BossLinks::AddShot(39, worldX, worldY, -d, speed + 1.0f, 0, 2.0f, 0);
}

void BossC::FirePatternStream() {
    const float d = angle + kRightAngle;
    const int32_t r = GameRand() % 4;
    if (r == 2) {
        PlaySe(94);
    }
    BossLinks::AddShot(37, worldX, worldY, d, speed + 3.0f, -1, 0.2f, -1);
}
