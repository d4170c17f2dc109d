#pragma once
// Aiming shared by the enemy pools: the turn toward a heading the short way round, and the heading
// from a point toward the camera (0 points up the screen, angles run 0..6.283).
#include <cmath>

#include "core/globals.h"

namespace EnemyAim {

constexpr float kHalfTurn = 3.1415f;
constexpr float kFullTurn = 6.283f;
constexpr float kQuarterTurn = 1.57079637f;

// Turns `angle` one step toward t the short way (3.1415 the half turn), without the wrap.
inline void TurnShortWay(float& angle, float t, float step) {
    if (angle <= kHalfTurn) {
        angle += (angle < t && t < angle + kHalfTurn) ? step : -step;
    } else {
        angle += (angle - kHalfTurn < t && t < angle) ? -step : step;
    }
}

// Brings an angle that has just left 0..6.283 back by one full turn.
inline void WrapTurn(float& angle) {
    if (angle > kFullTurn) {
        angle -= kFullTurn;
    } else if (angle < 0.0f) {
        angle += kFullTurn;
    }
}

// Turns `angle` one step toward t the short way, then back into 0..6.283.
inline void TurnToward(float& angle, float t, float step) {
    TurnShortWay(angle, t, step);
    WrapTurn(angle);
}

// The heading from (x, y) toward the camera, in 0..6.283.
inline float AimAtCamera(float x, float y) {
    float t = std::atan2(cameraY - y, cameraX - x) - kQuarterTurn;
    if (t < 0.0f) {
        t += kFullTurn;
    }
    return t;
}

} // namespace EnemyAim
